/*
 * Feeds the legend ranking to the menu, the info panels, the office's quick panel and the
 * three-line caption. Script calls enter through LegendStatusNative; the menu and info natives
 * find their controller by the path in parameter 0, while the quick panel's data is worked out
 * afresh for the user skivor. The rank figures come from one shared ranking, which a RankingHold
 * builds, sorts by a category and releases, so they must be read while a hold lives. The HUD
 * panels also push: they watch the hall's or the corridor's choice and tell their clip when it
 * changes.
 */
#include "ui/widgets/skivors/legend_status.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/skivors/career_history.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/office_countdown.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/calendar.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/task_defs.h"
#include "office/rooms/environment.h"
#include "office/tours/corridor_tour.h"
#include "office/tours/hall_tour.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_script_object.h"
#include "ui/widgets/framework/widget_registry.h"

namespace ui {

namespace {

using franchise::CareerCount;
using franchise::RankColumn;
using franchise::SkivorId;

constexpr size_t kPathLimit = 256;
constexpr size_t kTextIdLimit = 32;  ///< a text looked up as a format
constexpr size_t kCategoryLimit = 32;
constexpr size_t kNameLimit = 28;
// Each part of a name may take 24 characters, but NativeSkivorInfo cuts the joined name again to
// 28, so two long parts (24 + 1 + 24 = 49) lose most of the last name there.
constexpr size_t kNamePartLimit = 24;
constexpr size_t kLabelLimit = 31;
constexpr size_t kTaskNameLimit = 47;
constexpr size_t kLineLimit = 255;
constexpr int32_t kPercent = 100;

/// The menu's category names, by category.
constexpr std::array<std::string_view, kLegendCategories> kCategoryNames{"HL07", "HL03", "HL02", "HL01", "HL06"};

/// The leading achievements, by the ranking component that earned most: the text, the counters whose sum is shown
/// and the plural ending. The lineage components show his lineage points instead of a count.
struct AchievementRow {
    std::string_view text;
    // An empty first entry marks a lineage row. The second entry is optional and is added to the
    // first.
    std::array<std::optional<CareerCount>, 2> counts;
    std::string_view plural;
};
// Indexed by the number of the best ranking component, so the rows must stay in the order of those
// numbers. Some rows for losses add the wins too: one final won and two lost show as 3.
constexpr std::array<AchievementRow, 13> kAchievements{{
    {"HL31", {CareerCount::RegularWins, std::nullopt}, "S"},
    {"HL50", {CareerCount::RegularLosses, std::nullopt}, "S"},
    {"HL51", {CareerCount::RegularTies, std::nullopt}, "S"},
    {"HL26", {CareerCount::PlayoffWins, std::nullopt}, "S"},
    {"HL52", {CareerCount::PlayoffLosses, std::nullopt}, "ES"},
    {"HL22", {CareerCount::ChampionshipWins, std::nullopt}, "S"},
    {"HL53", {CareerCount::ChampionshipLosses, CareerCount::ChampionshipWins}, "ES"},
    {"HL33", {CareerCount::OldTitleWins, std::nullopt}, "S"},
    {"HL34", {CareerCount::OldTitleLosses, CareerCount::OldTitleWins}, "S"},
    {"HL35", {CareerCount::RivalTitleWins, std::nullopt}, "S"},
    {"HL36", {CareerCount::RivalTitleLosses, CareerCount::RivalTitleWins}, "S"},
    {"HL54", {std::nullopt, std::nullopt}, ""},
    {"HL54", {std::nullopt, std::nullopt}, ""},
}};
// Shown when no component earned anything that has a row, and also by FinalsText for a career
// without finals.
constexpr std::string_view kNoAchievement = "HL66";

/// The title finals of a career in four pairs of won and lost: the championship game, the conference finals, and the
/// finals of the two leagues before this one.
struct FinalsPair {
    // With twoFields false only the first entry counts. The second is then just the zero value of
    // CareerCount, which would add a foreign counter if it were read.
    std::array<CareerCount, 2> won;
    std::array<CareerCount, 2> lost;
    bool twoFields;
};
// FinalsText relies on this order: pairs 0 and 1 can be shown by themselves, while a figure in
// pair 2 or 3 switches to the wider text.
constexpr std::array<FinalsPair, 4> kFinals{{
    {{CareerCount::ChampionshipWins}, {CareerCount::ChampionshipLosses}, false},
    {{CareerCount::FirstConferenceWins, CareerCount::SecondConferenceWins},
     {CareerCount::FirstConferenceLosses, CareerCount::SecondConferenceLosses},
     true},
    {{CareerCount::OldTitleWins}, {CareerCount::OldTitleLosses}, false},
    {{CareerCount::RivalTitleWins}, {CareerCount::RivalTitleLosses}, false},
}};

/// The quick panel's categories in its order, with their labels.
struct StatusCategory {
    RankColumn column;
    std::string_view label;
};
// The position here is also the index into the labels and percentages of LegendStatusData, so a
// new order changes what script receives.
constexpr std::array<StatusCategory, 4> kStatusCategories{{
    {RankColumn::Titles, "LS05"},
    {RankColumn::Playoffs, "LS06"},
    {RankColumn::RegularSeason, "LS07"},
    {RankColumn::Lineage, "LS03"},
}};

constexpr std::string_view kTaskTransition = "TaskTransition";
constexpr std::string_view kErrorLine = "ERROR";
constexpr franchise::TaskType kMorningTask = franchise::TaskType::DraftDay;
// The type alone does not make a task undated; ThreeLineText also asks for task id 0.
constexpr franchise::TaskType kUndatedTask = franchise::TaskType::NextSeason;
constexpr std::string_view kMorningTime = "10:00 AM";

// The category is the column's number, the reverse of the cast in ActiveLegendCategory. Clamping
// keeps a stray number on a real column: -1 becomes 0.
RankColumn ColumnOf(int32_t category)
{
    return static_cast<RankColumn>(std::clamp(category, 0, kLegendCategories - 1));
}

std::string Cut(std::string text, size_t limit)
{
    // The test matters because resize would pad a shorter text with null characters.
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

/// A text of the table used as a format; its specifiers take only the values given, whatever the text holds.
template <class... Args>
std::string FormatLooked(std::string_view id, const Args&... args)
{
    return franchise::FormatText(franchise::LookupUiText(id, kTextIdLimit), args...);
}

// A zero target gives 0 instead of a division by zero. Fractions are dropped, so 3 of 8 gives 300
// / 8 = 37, and nothing caps the result at 100.
int32_t Percent(int32_t figure, int32_t target)
{
    return target == 0 ? 0 : figure * kPercent / target;
}

// Finds the controller that script speaks for, and checks its type: a path to nothing or to
// another kind of controller gives null, which the natives answer with undefined.
template <class Controller>
Controller* Calling(WidgetClass widgetClass)
{
    return dynamic_cast<Controller*>(WidgetInstanceController(widgetClass, TextParam(0, kPathLimit)));
}

kiv::KivValue* Undefined()
{
    return GameScriptObject::Undefined();
}

// Script gets a list holding one true here, not a bare boolean.
kiv::KivValue* TrueList()
{
    return kiv::KivNewArray(std::vector<kiv::KivValue*>{GameScriptObject::MakeBoolean(true)});
}

kiv::KivValue* NativeCategoryName(kiv::KivValue*, int32_t)
{
    const auto* menu = Calling<LegendMenuController>(WidgetClass::SkivorLegendStatusRPMenu);
    return menu ? GameScriptObject::MakeString(menu->CategoryName()) : Undefined();
}

kiv::KivValue* NativeYearsEnabled(kiv::KivValue*, int32_t)
{
    const auto* menu = Calling<LegendMenuController>(WidgetClass::SkivorLegendStatusRPMenu);
    return menu ? GameScriptObject::MakeBoolean(menu->YearsEnabled()) : Undefined();
}

// Needs no menu instance, so it answers whatever path script passes.
kiv::KivValue* NativeMySkivor(kiv::KivValue*, int32_t)
{
    return GameScriptObject::MakeInteger(franchise::FranUserSkivorId());
}

kiv::KivValue* NativeSkivorList(kiv::KivValue*, int32_t count)
{
    const auto* menu = Calling<LegendMenuController>(WidgetClass::SkivorLegendStatusRPMenu);
    // Script must pass a second argument, although its value is not used: the length of the list
    // comes from kLegendListLimit.
    if (!menu || count < 2)
        return Undefined();
    std::vector<kiv::KivValue*> ids;
    // The ids keep the order of the ranking, so an id's position in the array shows its standing.
    for (const SkivorId skivor : menu->SkivorIds(kLegendListLimit))
        ids.push_back(GameScriptObject::MakeInteger(skivor));
    return kiv::KivNewArray(ids);
}

kiv::KivValue* NativeSkivorInfo(kiv::KivValue*, int32_t count)
{
    const auto* info = Calling<LegendInfoController>(WidgetClass::SkivorLegendStatusRPSkivorInfo);
    if (!info || count < 2)
        return Undefined();
    const SkivorId skivor = GameScriptObject::GetParamInt(1);
    // Script reads these by position: name, place, category text, team, common value. InfoText is
    // virtual in effect, so a HUD panel gives its achievement line where the plain panel gives its
    // category's figures.
    return kiv::KivNewArray(std::vector<kiv::KivValue*>{
        GameScriptObject::MakeString(Cut(info->Name(skivor), kNameLimit)),
        GameScriptObject::MakeInteger(info->Place(skivor)),
        GameScriptObject::MakeString(Cut(info->InfoText(skivor), kCategoryLimit)),
        GameScriptObject::MakeInteger(info->Team(skivor)),
        GameScriptObject::MakeInteger(info->CommonValue()),
    });
}

// Answers for both the chosen and the highest number of years, so the range that script sees is
// the single value 1.
kiv::KivValue* NativeOne(kiv::KivValue*, int32_t)
{
    return GameScriptObject::MakeInteger(1);
}

// Raising and lowering the years both report success and change nothing.
kiv::KivValue* NativeTrue(kiv::KivValue*, int32_t)
{
    return GameScriptObject::MakeBoolean(true);
}

kiv::KivValue* NativeStatusData(kiv::KivValue*, int32_t)
{
    const LegendStatusData data = LegendStatusFor(franchise::FranUserSkivorId());
    // One flat list in a fixed order: the place, the labels, the record percentages, then the
    // ranking percentages. Script has to count its way through, so an added item shifts those
    // after it.
    std::vector<kiv::KivValue*> items{GameScriptObject::MakeInteger(data.place)};
    for (const std::string& label : data.labels)
        items.push_back(GameScriptObject::MakeString(label));
    for (const int32_t percent : data.recordPercent)
        items.push_back(GameScriptObject::MakeInteger(percent));
    for (const int32_t percent : data.rankingPercent)
        items.push_back(GameScriptObject::MakeInteger(percent));
    return kiv::KivNewArray(items);
}

// The answer is the same list whether the hall was loaded and the switch asked for, or nothing was
// done.
kiv::KivValue* NativeEnterDetailView(kiv::KivValue*, int32_t)
{
    // The panel that asks is one of the screens that leaving the office closes: the move waits for the next step.
    if (office::OfficeRoomAt(office::RoomIndex::Hall).IsLoaded())
        office::OfficeRequestSwitchRoom(office::RoomIndex::Hall);
    return TrueList();
}

/// Parameter 0 is the caption's own path, as for every widget; the kind of text follows it.
kiv::KivValue* NativeThreeLines(kiv::KivValue*, int32_t count)
{
    if (count < 2)
        return Undefined();
    std::vector<kiv::KivValue*> lines;
    for (const std::string& line : ThreeLineText(GameScriptObject::GetParamText(1)))
        lines.push_back(GameScriptObject::MakeString(line));
    return kiv::KivNewArray(lines);
}

struct StatusNative {
    WidgetClass widgetClass;
    std::string_view native;
    kiv::KivHostFunction handler;
};
// A handler that serves two names, such as NativeOne, cannot tell which of them was called.
constexpr StatusNative kNatives[] = {
    {WidgetClass::SkivorLegendStatusRPMenu, "RetrieveCategoryName", NativeCategoryName},
    {WidgetClass::SkivorLegendStatusRPMenu, "RetrieveYearsEnabled", NativeYearsEnabled},
    {WidgetClass::SkivorLegendStatusRPMenu, "RetrieveMySkivorId", NativeMySkivor},
    {WidgetClass::SkivorLegendStatusRPMenu, "RetrieveSkivorIdList", NativeSkivorList},
    {WidgetClass::SkivorLegendStatusRPSkivorInfo, "RetrieveSkivorInfo", NativeSkivorInfo},
    {WidgetClass::SkivorLegendStatusRPYears, "RetrieveYears", NativeOne},
    {WidgetClass::SkivorLegendStatusRPYears, "RetrieveMaxYears", NativeOne},
    {WidgetClass::SkivorLegendStatusRPYears, "IncrementYears", NativeTrue},
    {WidgetClass::SkivorLegendStatusRPYears, "DecrementYears", NativeTrue},
    {WidgetClass::QAILegendStatus, "GetData", NativeStatusData},
    {WidgetClass::QAILegendStatus, "EnterDetailView", NativeEnterDetailView},
    {WidgetClass::SkivorThreeLineText, "OnInit", NativeThreeLines},
};

int32_t CareerSum(SkivorId skivor, CareerCount count)
{
    return franchise::FranCareerSum(skivor, count);
}

// Picks the text by which finals the career has. Example: championship 1 won and 2 lost,
// conference 2 and 1, gives HL64 with 3 and 3; one more win in pair 2 turns it into HL65 with 4
// and 3.
std::string FinalsText(SkivorId skivor)
{
    const franchise::SkivorCareerRecord career = franchise::FranCareerRecordSum(skivor);
    std::array<std::array<int32_t, 2>, kFinals.size()> pairs{};
    for (size_t i = 0; i < kFinals.size(); ++i) {
        // Keeps the loop off the second entry of the pairs that have only one counter.
        const size_t fields = kFinals[i].twoFields ? 2 : 1;
        for (size_t f = 0; f < fields; ++f) {
            pairs[i][0] += career[kFinals[i].won[f]];
            pairs[i][1] += career[kFinals[i].lost[f]];
        }
    }
    // A pair counts once it holds a win or a loss, so a career of lost finals alone still gets its
    // line.
    const auto any = [&](size_t i) { return pairs[i][0] != 0 || pairs[i][1] != 0; };
    // Asked first because the older leagues need the other text; the totals then cover the four
    // pairs, not just the older two.
    if (any(2) || any(3)) {
        int32_t won = 0;
        int32_t lost = 0;
        for (const std::array<int32_t, 2>& pair : pairs) {
            won += pair[0];
            lost += pair[1];
        }
        return FormatLooked("HL65", won, lost);
    }
    if (any(0) || any(1))
        return FormatLooked("HL64", pairs[0][0] + pairs[1][0], pairs[0][1] + pairs[1][1]);
    return franchise::LookupUiText(kNoAchievement, kTextIdLimit);
}

}  // namespace

// The hall comes before the corridor, the same order in which the status panel's natives choose
// their legend.
LegendScreen ActiveLegendScreen()
{
    if (office::HallActive())
        return LegendScreen::Hall;
    if (office::CorridorActive())
        return LegendScreen::Corridor;
    return LegendScreen::None;
}

int32_t ActiveLegendCategory()
{
    switch (ActiveLegendScreen()) {
    case LegendScreen::Hall:
        return static_cast<int32_t>(office::HallRankColumn());
    case LegendScreen::Corridor:
        return static_cast<int32_t>(office::CorridorRankColumn());
    case LegendScreen::None:
        break;
    }
    // With neither place active the category falls back to 0, the one whose line is the leading
    // achievement.
    return 0;
}

// The build has to come before the sort, which orders what the build made. A failure is only
// logged, so the hold exists either way and its readers must cope with an unbuilt ranking.
RankingHold::RankingHold(int32_t category)
{
    const SkivorId user = franchise::FranUserSkivorId();
    franchise::DbResult result = franchise::FranSkivorRankingBuild(user);
    // Set from the build alone: if the sort fails afterwards, the built ranking must still be
    // released.
    held_ = result == franchise::DbResult::Ok;
    if (held_)
        result = franchise::FranSkivorRankingSort(ColumnOf(category), user);
    // The name of the result is printed with an explicit length, as a string view need not end in
    // a null character.
    if (result != franchise::DbResult::Ok)
        std::fprintf(stderr, "The skivor ranking could not be built (%.*s).\n",
                     static_cast<int>(tdb::ToString(result).size()), tdb::ToString(result).data());
}

RankingHold::~RankingHold()
{
    // Released only after a build that succeeded, so each release answers exactly one build.
    if (held_)
        (void)franchise::FranSkivorRankingRelease();  // a hold that ends has nobody to tell
}

// The category is taken once, when the menu is made, from the place that is active at that moment.
LegendMenuController::LegendMenuController(ControllerKind kind, std::string path)
    : WidgetController(kind, std::move(path)), category_(ActiveLegendCategory())
{}

std::string LegendMenuController::CategoryName() const
{
    // Unlike ColumnOf, which clamps, a category out of range gets no name at all.
    if (category_ < 0 || category_ >= kLegendCategories)
        return {};
    return franchise::LookupUiText(kCategoryNames[static_cast<size_t>(category_)], kCategoryLimit);
}

// The menu makes no hold of its own and reads the ranking as it stands, so it depends on one built
// elsewhere, such as an info controller's, and sorted by the same category.
std::vector<SkivorId> LegendMenuController::SkivorIds(size_t limit) const
{
    const RankColumn column = ColumnOf(category_);
    const std::span<const SkivorId> ranked = franchise::FranSkivorRankedIds();
    std::vector<SkivorId> ids;
    // Asking a span for more items than it has is undefined, hence the smaller of limit and size.
    for (const SkivorId skivor : ranked.first(std::min(limit, ranked.size()))) {
        // Stopping at the first skivor without points is right only because the ranking is sorted
        // from best to worst: points of 40, 12, 0, 0 give two ids.
        if (franchise::FranSkivorRankColumn(skivor, column) <= 0)
            break;
        ids.push_back(skivor);
    }
    return ids;
}

// The hold is a member, so the ranking stays built for as long as this controller lives.
LegendInfoController::LegendInfoController(ControllerKind kind, std::string path, int32_t category)
    : WidgetController(kind, std::move(path)), category_(category), hold_(category)
{}

std::string LegendInfoController::Name(SkivorId skivor) const
{
    const franchise::SkvrRow row;
    return Cut(row.FirstName(skivor), kNamePartLimit) + " " + Cut(row.LastName(skivor), kNamePartLimit);
}

// Gives the present team if it is one of the league's, else the first entry of the career's teams.
// With no history the present value is returned, so the caller may get an id that is no league
// team.
franchise::TeamId LegendInfoController::Team(SkivorId skivor) const
{
    const franchise::TeamId team = franchise::FranSkivorTeam(skivor);
    if (franchise::TeamIsLeagueType(team))
        return team;
    const std::vector<franchise::TeamId> history = franchise::FranCareerTeamsByYear(skivor);
    return history.empty() ? team : history.front();
}

int32_t LegendInfoController::Place(SkivorId skivor) const
{
    // The ranking counts from 0 and the panel from 1, so index 0 is shown as place 1.
    return static_cast<int32_t>(franchise::FranSkivorRankIndexOf(skivor)) + 1;
}

std::string LegendInfoController::InfoText(SkivorId skivor) const
{
    return LegendCategoryText(category_, skivor);
}

// The path goes to both bases by copy; moving it into the first would leave the second with an
// emptied string.
LegendHudInfoController::LegendHudInfoController(ControllerKind kind, std::string path)
    : LegendInfoController(kind, path, 0), UiMovieTarget(path)
{}

LegendHudInfoController::~LegendHudInfoController() = default;

// Gives the leading achievement without looking at the category, unlike the base class.
std::string LegendHudInfoController::InfoText(SkivorId skivor) const
{
    return LegendAchievementText(skivor);
}

// The kind of controller decides whom to follow, not which place is active, so each HUD panel
// stays with its own room.
SkivorId LegendHudInfoController::Followed() const
{
    return Kind() == ControllerKind::RPSkivorInfoCorridor ? office::CorridorSelectedSkivor()
                                                          : office::HallSelectedSkivor();
}

bool LegendHudInfoController::WantsUpdate()
{
    // A change made while the screen levels are busy is not lost: the id still differs from the
    // last one reported, so the update follows once they are idle.
    return ScreenLevelsIdle() && Followed() != lastReported_;
}

void LegendHudInfoController::Update()
{
    // Recorded before the clip is called, so WantsUpdate turns false whatever comes of the call
    // and the same choice is not sent over and over.
    lastReported_ = Followed();
    std::array<kiv::KivValue*, 2> arguments{GameScriptObject::MakeInteger(lastReported_),
                                            GameScriptObject::MakeInteger(0)};
    (void)CallValues("SetSkivorIdAndYears", arguments);
}

// Turns a category number into its line of figures. Wins are passed before losses, so the
// looked-up formats must take them in that order. A number without a case gives an empty text.
std::string LegendCategoryText(int32_t category, SkivorId skivor)
{
    switch (category) {
    case 0:
        return LegendAchievementText(skivor);
    case 1:
        return FormatLooked("HL62", CareerSum(skivor, CareerCount::RegularWins),
                            CareerSum(skivor, CareerCount::RegularLosses));
    case 2:
        return FormatLooked("HL63", CareerSum(skivor, CareerCount::PlayoffWins),
                            CareerSum(skivor, CareerCount::PlayoffLosses));
    case 3:
        return FinalsText(skivor);
    case 4:
        return FormatLooked("HL54", franchise::FranSkivorRankColumn(skivor, RankColumn::Lineage));
    default:
        return {};
    }
}

std::string LegendAchievementText(SkivorId skivor)
{
    const std::optional<franchise::RankComponent> best = franchise::FranSkivorBestComponent(skivor, RankColumn::Total);
    // The component's number becomes an index, so it is checked against both ends of the table
    // before use.
    if (!best || best->number < 0 || best->number >= static_cast<int32_t>(kAchievements.size()))
        return franchise::LookupUiText(kNoAchievement, kTextIdLimit);
    const AchievementRow& row = kAchievements[static_cast<size_t>(best->number)];
    // A lineage row has no counters, so his lineage points take the place of the sum.
    if (!row.counts[0])
        return FormatLooked(row.text, franchise::FranSkivorRankColumn(skivor, RankColumn::Lineage));
    int32_t n = 0;
    for (const std::optional<CareerCount>& count : row.counts)
        if (count)
            n += CareerSum(skivor, *count);
    // Only exactly 1 drops the plural ending: 1 lost and 1 won final make n = 2, which gets "ES",
    // and 0 gets the ending too.
    return FormatLooked(row.text, n, n == 1 ? std::string_view{} : row.plural);
}

LegendStatusData LegendStatusFor(SkivorId skivor)
{
    // Must live to the end of the function, because the rank calls below read the ranking it
    // holds. Having its own hold, this works with no legend widget up.
    const RankingHold hold(0);
    LegendStatusData data;
    data.place = franchise::FranSkivorRankPosition(skivor);
    for (size_t i = 0; i < kStatusCategories.size(); ++i) {
        const RankColumn column = kStatusCategories[i].column;
        // Both percentages are measured against the column's best. With a best of 200, a maximum
        // of 150 gives 75 and 90 points give 45.
        const int32_t target = franchise::FranSkivorRankingColumnMax(column);
        data.labels[i] = franchise::LookupUiText(kStatusCategories[i].label, kLabelLimit);
        data.recordPercent[i] = Percent(franchise::FranSkivorMaximum(skivor, column), target);
        data.rankingPercent[i] = Percent(franchise::FranSkivorRankPoints(skivor, column), target);
    }
    return data;
}

std::array<std::string, 3> ThreeLineText(std::string_view kind)
{
    // Only the start of the kind is compared, so a longer name that begins this way is accepted
    // too. Any other kind fills the three lines with the error word.
    if (!kind.starts_with(kTaskTransition))
        return {std::string(kErrorLine), std::string(kErrorLine), std::string(kErrorLine)};
    const franchise::TaskRow& task = franchise::Season().GetCurrentTaskRow();
    // Both conditions are needed: a task of this type with another id still shows its date.
    const bool undated = task.type == kUndatedTask && task.id == 0;
    const franchise::DateTimeText when = franchise::CalFormatSlot(task.slot, franchise::ClockStyle::AmPm);
    // The draft day's own slot time is replaced by the fixed morning hour, while its date still
    // comes from the slot. An undated task gets blanks for both, so its second line stays there
    // but looks empty.
    const std::string time = task.type == kMorningTask ? std::string(kMorningTime) : undated ? " " : when.time;
    const std::string date = undated ? " " : when.date;
    // The task name is cut to 47 first, which makes the general cut to 255 matter only for the
    // other two lines.
    return {Cut(Cut(franchise::TaskTypeName(task.type), kTaskNameLimit), kLineLimit),
            Cut(time + " " + date, kLineLimit), Cut(franchise::FormatNextEventCountdown(), kLineLimit)};
}

// Null tells the caller that this table has no handler for that class and name together.
kiv::KivHostFunction LegendStatusNative(WidgetClass widgetClass, std::string_view native)
{
    for (const StatusNative& row : kNatives)
        if (row.widgetClass == widgetClass && row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
