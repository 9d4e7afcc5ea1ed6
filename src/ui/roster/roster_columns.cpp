/*
 * Turns a column number of the roster screen into an attribute code, then into the name, value,
 * scouted range or development outlook shown for a player, and grades contract rows by their sort.
 * The column list follows from the mode, sub-view and filter row in RosterState and is rebuilt on
 * each lookup, so a column number holds only while that state stands. Column ratings pass through
 * ViewOf, which settles the position a player is rated for. Outlooks are cached per list row, and
 * DevelopmentCacheFree drops them together with the rule tables they came from.
 */
#include "ui/roster/roster_columns.h"

#include "franchise/data/rows/play_row.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/season/season_manager.h"
#include "match/engine/players/fatigue.h"
#include "ui/roster/depth_chart.h"
#include "ui/roster/roster_outlook.h"
#include "ui/roster/roster_providers.h"
#include "ui/roster/roster_screen.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace ui {
namespace {

using franchise::PlayerId;

// The column sets, each for the depth positions it serves.
struct ColumnSet {
    // The spans own nothing: they point at the constexpr arrays below, which live as long as the
    // program.
    std::span<const int32_t> positions;
    std::span<const int32_t> columns;
};
// Depth positions 0 to 25 each stand in exactly one of the position lists below.
// AttributeColumnsForPosition takes the first match, so a position entered twice would only ever
// show the earlier set.
constexpr std::array<int32_t, 1> kQb{0};
// A column number is an index into such a list: here column 0 is code 33, the overall, and column
// 1 is code 7. Reordering a list therefore moves the columns.
constexpr std::array<int32_t, 14> kQbColumns{33, 7, 23, 24, 25, 4, 2, 18, 27, 1, 31, 32, 30, 10};
constexpr std::array<int32_t, 1> kHb{1};
constexpr std::array<int32_t, 15> kHbColumns{33, 2, 10, 1, 4, 6, 3, 5, 12, 0, 15, 14, 31, 32, 30};
constexpr std::array<int32_t, 2> kFb{2, 25};
constexpr std::array<int32_t, 16> kFbColumns{33, 2, 10, 6, 0, 5, 4, 13, 12, 1, 3, 26, 16, 31, 32, 30};
constexpr std::array<int32_t, 1> kWr{3};
constexpr std::array<int32_t, 15> kWrColumns{33, 2, 5, 4, 16, 26, 1, 3, 14, 0, 22, 15, 31, 32, 30};
constexpr std::array<int32_t, 1> kTe{4};
constexpr std::array<int32_t, 16> kTeColumns{33, 2, 5, 13, 12, 0, 4, 10, 1, 3, 16, 26, 22, 31, 32, 30};
constexpr std::array<int32_t, 6> kLine{5, 6, 7, 8, 9, 24};
constexpr std::array<int32_t, 11> kLineColumns{33, 12, 13, 0, 4, 2, 1, 3, 31, 32, 30};
constexpr std::array<int32_t, 2> kEnds{10, 11};
constexpr std::array<int32_t, 11> kEndColumns{33, 11, 2, 0, 3, 4, 19, 1, 31, 32, 30};
constexpr std::array<int32_t, 1> kTackle{12};
constexpr std::array<int32_t, 11> kTackleColumns{33, 0, 11, 4, 19, 3, 2, 1, 31, 32, 30};
constexpr std::array<int32_t, 2> kOutside{13, 15};
constexpr std::array<int32_t, 14> kOutsideColumns{33, 11, 2, 0, 4, 19, 1, 3, 28, 17, 5, 31, 32, 30};
constexpr std::array<int32_t, 1> kMiddle{14};
constexpr std::array<int32_t, 14> kMiddleColumns{33, 0, 4, 11, 19, 1, 3, 28, 2, 17, 5, 31, 32, 30};
constexpr std::array<int32_t, 3> kBacks{16, 17, 18};
constexpr std::array<int32_t, 17> kBackColumns{33, 2, 11, 4, 19, 17, 28, 21, 5, 1, 14, 3, 0, 15, 31, 32, 30};
constexpr std::array<int32_t, 3> kKickers{19, 20, 23};
constexpr std::array<int32_t, 10> kKickerColumns{33, 8, 9, 11, 2, 1, 3, 31, 32, 30};
constexpr std::array<int32_t, 2> kReturners{21, 22};
constexpr std::array<int32_t, 11> kReturnerColumns{33, 15, 2, 1, 3, 10, 6, 4, 31, 32, 30};

constexpr std::array<ColumnSet, 13> kColumnSets{{
    {kQb, kQbColumns},
    {kHb, kHbColumns},
    {kFb, kFbColumns},
    {kWr, kWrColumns},
    {kTe, kTeColumns},
    {kLine, kLineColumns},
    {kEnds, kEndColumns},
    {kTackle, kTackleColumns},
    {kOutside, kOutsideColumns},
    {kMiddle, kMiddleColumns},
    {kBacks, kBackColumns},
    {kKickers, kKickerColumns},
    {kReturners, kReturnerColumns},
}};

// Column labels by attribute code; 33 is the overall.
constexpr std::array<std::string_view, 34> kShortNames{
    "GA35", "GA43", "GA34", "GA42", "GA36", "GA58", "GA55", "GA61", "GA65", "GA41", "GA47", "GA44",
    "GA63", "GA39", "GA59", "GA40", "GA48", "GA51", "GA62", "GA45", "GA52", "GA60", "GA64", "GA37",
    "GA46", "GA54", "GA56", "GA38", "GA50", "GA67", "GA53", "GA49", "GA57", "GA33"};
// Indexed by the same codes as the short names, so the two tables must grow together; NameOf gives
// an empty text for a code at or past a table's size.
constexpr std::array<std::string_view, 34> kFullNames{
    "GA03", "GA06", "GA02", "GA05", "GA04", "GA13", "GA16", "GA12", "GA66", "GA30", "GA15", "GA23",
    "GA17", "GA18", "GA14", "GA29", "GA19", "GA26", "GA10", "GA24", "GA27", "GA22", "GA21", "GA07",
    "GA08", "GA09", "GA20", "GA11", "GA25", "GA68", "GA28", "GA31", "GA32", "GA01"};

constexpr int32_t kOverallCode = kRosterOverallCode;
// Takes the place of a position in a Look to ask for each player's own one; it lies outside the
// depth positions 0 to 25.
constexpr int32_t kOwnPosition = 31;
constexpr int32_t kLowestShown = 0;
constexpr int32_t kHighestShown = 99;

// The screens that rate the list for a depth position, and those that show one position's players.
constexpr std::array<int32_t, 2> kDepthSubViews{80, 83};
// Holds 80 and 83 from the list above as well, so the screens whose columns follow a depth
// position also rate the players for one.
constexpr std::array<int32_t, 6> kPositionViews{18, 50, 80, 81, 83, 84};

// Condition runs over a signed byte, 0 being a player at his norm; the adjustment spans about -99..+99 across it.
constexpr int32_t kConditionSpan = 198;
// The width of a signed byte, from -128 to 127. The span is multiplied in before this division,
// because 198 / 255 alone is 0 in integers.
constexpr int32_t kConditionScale = 255;

// A mode or sub-view out of range gives 0, which is in neither screen list, so such a state falls
// back to rating players at their own positions.
[[nodiscard]] int32_t ShownScreen()
{
    const RosterScreenState& state = RosterState();
    if (state.mode < 0 || state.mode >= kRosterModeCount || state.subView < 0 || state.subView >= kRosterSubViews)
        return 0;
    // The table is flat, one run of kRosterSubViews screens per mode: mode 2, sub-view 1 reads
    // entry 2 * kRosterSubViews + 1.
    return state.subViewScreens[state.mode * kRosterSubViews + state.subView];
}

template <size_t N>
[[nodiscard]] bool Contains(const std::array<int32_t, N>& list, int32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

[[nodiscard]] std::vector<int32_t> AllAttributes()
{
    return RosterSortKindList(true, FilterRowKind::All);
}

[[nodiscard]] std::optional<int32_t> ColumnCode(int32_t column)
{
    // Each call builds the whole column list again, so a loop over the columns pays for one build
    // per column.
    const std::vector<int32_t> columns = AttributeColumns();
    if (column < 0 || column >= static_cast<int32_t>(columns.size()))
        return std::nullopt;
    return columns[column];
}

/// The development outlooks of the listed players, by list row and attribute code, worked out on first use.
struct DevelopmentRow {
    PlayerId player = franchise::kNoPlayer;
    // One slot for each code from 0 to 33. The zeros set here are never read as outlooks, since
    // DevelopmentValue overwrites them with 127 when a player takes the row.
    std::array<int32_t, kRosterOverallCode + 1> byCode{};
};
struct DevelopmentCache {
    const RosterListEntry* list = nullptr;  ///< the list the rows belong to; a rebuilt list starts afresh
    std::vector<DevelopmentRow> rows;
};
DevelopmentCache developmentCache;

/// The screens that show one position's players rate them for the selected spot's position, the main depth screens
/// as much as their line-up views; the others rate each player at his own position.
[[nodiscard]] franchise::PlayRow::Look ViewLook()
{
    const int32_t position = Contains(kPositionViews, ShownScreen()) ? DepthSelectedPosition() : kOwnPosition;
    return {static_cast<franchise::Position>(position), franchise::InjuryEffect::Ignored};
}

[[nodiscard]] int32_t ViewOf(PlayerId player, int32_t code, franchise::RatingMode mode)
{
    franchise::PlayRow rows;
    const franchise::PlayRow::Look look = ViewLook();
    const franchise::TeamId viewer = RosterShownTeam();
    // The overall has a call of its own for each mode and returns from here, so the lookup below
    // is left with the plain attribute codes.
    if (code == kOverallCode) {
        switch (mode) {
        case franchise::RatingMode::Exact:
            return rows.ExactOverall(player, viewer, look);
        case franchise::RatingMode::Low:
            return rows.LowOverall(player, viewer, look);
        case franchise::RatingMode::High:
            return rows.HighOverall(player, viewer, look);
        }
    }
    const std::optional<franchise::PlayerRatingView> view =
        rows.RatingView({player, mode, {}, look.position, look.injury});
    // A player without a rating view reads 127, the same marker as no player at all.
    return view ? view->attributes[static_cast<size_t>(code)] : kNoRatingValue;
}

[[nodiscard]] std::string NameOf(PlayerId player, int32_t column, std::span<const std::string_view> names)
{
    // Tested before the column, so no player reads "127" even for a column past the list.
    // Otherwise the player has no part in the name.
    if (player == franchise::kNoPlayer)
        return std::to_string(kNoRatingValue);
    const std::optional<int32_t> code = ColumnCode(column);
    if (!code || *code < 0 || *code >= static_cast<int32_t>(names.size()))
        return {};
    return franchise::LookupUiText(names[*code]);
}

}  // namespace

std::vector<int32_t> AttributeColumnsForPosition(int32_t position)
{
    for (const ColumnSet& set : kColumnSets)
        if (std::find(set.positions.begin(), set.positions.end(), position) != set.positions.end())
            return {set.columns.begin(), set.columns.end()};
    return {};
}

std::vector<int32_t> AttributeColumns()
{
    const RosterScreenState& state = RosterState();
    switch (static_cast<RosterMode>(state.mode)) {
    case RosterMode::FormationDepth:
    case RosterMode::DepthChart:
    case RosterMode::GameDayDepth:
    case RosterMode::DrillDepth:
        // Of the depth modes' sub-views only screens 80 and 83 take the columns of their own
        // position; the rest list all attributes.
        if (Contains(kDepthSubViews, ShownScreen()))
            return AttributeColumnsForPosition(DepthSubViewPosition(state.subView));
        return AllAttributes();
    case RosterMode::SinglePlayer:
        return AttributeColumnsForPosition(RosterColumnsPlayerPosition());
    default:
        break;
    }
    // The kind must be checked as well as the index: a filter row's value is a position only for
    // OnePosition. The row for all positions carries 0, which would otherwise read as depth
    // position 0, and the group rows carry 31.
    if (state.filterRow >= 0 && state.filterRow < static_cast<int32_t>(state.filterRows.size()) &&
        state.filterRows[state.filterRow].kind == FilterRowKind::OnePosition)
        return AttributeColumnsForPosition(state.filterRows[state.filterRow].value);
    return AllAttributes();
}

int32_t AttributeColumnCount()
{
    return static_cast<int32_t>(AttributeColumns().size());
}

std::string AttributeShortName(PlayerId player, int32_t column)
{
    return NameOf(player, column, kShortNames);
}

std::string AttributeFullName(PlayerId player, int32_t column)
{
    return NameOf(player, column, kFullNames);
}

// The division cuts towards zero, so a condition of 1 or -1 moves nothing. A condition of 20 gives
// 20 * 198 / 255 = 15, which lifts 70 to 85 and 90 to 99 after the clamp; -20 takes 70 down to 55.
int32_t MatchAdjustedValue(int32_t value, int32_t condition)
{
    // Centred on 0, so that a player at his norm reads his own value and not 99 on every attribute.
    const int32_t shift = condition * kConditionSpan / kConditionScale;
    return std::clamp(value + shift, kLowestShown, kHighestShown);
}

int32_t AttributeValue(PlayerId player, int32_t column)
{
    const std::optional<int32_t> code = ColumnCode(column);
    if (player == franchise::kNoPlayer || !code)
        return kNoRatingValue;
    const int32_t value = ViewOf(player, *code, franchise::RatingMode::Exact);
    // The adjustment comes last, on the finished rating, and is left out when there is no match
    // condition for the player. AttributeRange has no such step, so its bounds are the unadjusted
    // ones.
    const std::optional<int32_t> condition = match::PlayerMatchCondition(player);
    return condition ? MatchAdjustedValue(value, *condition) : value;
}

AttributeBounds AttributeRange(PlayerId player, int32_t column)
{
    const std::optional<int32_t> code = ColumnCode(column);
    if (player == franchise::kNoPlayer || !code)
        return {};
    return {ViewOf(player, *code, franchise::RatingMode::Low), ViewOf(player, *code, franchise::RatingMode::High)};
}

bool ShowsDevelopment(int32_t column, bool skipOverall)
{
    if (static_cast<RosterMode>(RosterState().mode) != RosterMode::Development)
        return false;
    const franchise::SeasonManager& season = franchise::Season();
    if (season.GetTaskType() != franchise::TaskType::PlayerProgression && !season.IsSpecialTask())
        return false;
    // An empty code compares unequal to the overall, so this does not test whether the column
    // exists; DevelopmentValue checks that itself before it asks.
    return !(skipOverall && ColumnCode(column) == kRosterOverallCode);
}

void DevelopmentCacheFree()
{
    // The values and the rule tables go together, since values kept from dropped tables would mix
    // with those worked out from newly read ones.
    developmentCache = DevelopmentCache{};
    RosterOutlookFree();
}

int32_t DevelopmentValue(PlayerId player, int32_t column)
{
    if (player == franchise::kNoPlayer)
        return kNoRatingValue;
    const std::optional<int32_t> code = ColumnCode(column);
    // The overall is skipped here and reads 0, so code 33 reaches neither the cache nor
    // PlayerAttributeOutlook.
    if (!code || !ShowsDevelopment(column, true))
        return 0;
    const auto& list = RosterState().list;
    const auto listed = std::find_if(list.begin(), list.end(),
                                     [player](const RosterListEntry& entry) { return entry.player == player; });
    if (listed == list.end())
        return 0;
    auto& cache = developmentCache.rows;
    const auto row = static_cast<size_t>(listed - list.begin());
    // Another size or storage address means a rebuilt list, and all rows are dropped. A list
    // refilled in place at the same size passes this test; the player check below then catches the
    // rows that changed hands.
    if (cache.size() != list.size() || developmentCache.list != list.data()) {
        cache.assign(list.size(), {});
        developmentCache.list = list.data();
    }
    auto& values = cache[row];
    // A fresh row holds kNoPlayer, which was turned away above, so the first use of a row always
    // lands here and marks all its codes as not worked out.
    if (values.player != player) {
        values.player = player;
        values.byCode.fill(kNoRatingValue);
    }
    int32_t& value = values.byCode[static_cast<size_t>(*code)];
    // 127 marks a value still to be worked out; 0 could not, because it is a proper outlook of no
    // change.
    if (value == kNoRatingValue)
        value = PlayerAttributeOutlook(player, *code);
    return value;
}

namespace {

using namespace core::literals;

constexpr int32_t kUngraded = 3;
// The salary sort's eight details in roster_lists.cpp rest on this number: one for the whole
// contract and one for each season.
constexpr int32_t kContractSeasons = 7;

/// 2, 1 or 0 by the first of the three amounts that the value reaches; -1 below them all.
int32_t AmountGrade(int32_t value, const std::array<int32_t, 3>& bands)
{
    // The bands must run from high to low. With 150, 75 and 0, a value of 160 grades 2, 75 grades
    // 1, 10 grades 0 and -5 grades -1.
    constexpr int32_t kTopGrade = 2;
    for (size_t i = 0; i < bands.size(); ++i)
        if (value >= bands[i])
            return kTopGrade - static_cast<int32_t>(i);
    return -1;
}

int32_t SeasonsSum(const franchise::PlayRow& row, PlayerId player, bool bonus)
{
    int32_t sum = 0;
    for (int32_t year = 0; year < kContractSeasons; ++year)
        sum += bonus ? row.BonusForYear(player, year) : row.SalaryForYear(player, year);
    return sum;
}

// A list of steps must run from the highest threshold down, since Stepped stops at the first one
// reached.
struct StepGrade {
    int32_t from;
    int32_t grade;
};
/// The grade of the first step, from the top, that the value reaches.
int32_t Stepped(int32_t value, std::span<const StepGrade> steps, int32_t below)
{
    for (const StepGrade& step : steps)
        if (value >= step.from)
            return step.grade;
    return below;
}

// Three or more years left grade 2, one or two grade 1, none 0. Ages from 29 up grade 0, 25 to 28
// grade 1, 21 to 24 grade 2 and younger ones -1. Seven or more years as a professional grade 2,
// four to six 1, one to three 0.
constexpr StepGrade kYearsLeftSteps[] = {{3, 2}, {1, 1}};
constexpr StepGrade kAgeSteps[] = {{29, 0}, {25, 1}, {21, 2}};
constexpr StepGrade kYearsProSteps[] = {{7, 2}, {4, 1}, {1, 0}};
// The same number as kUngraded, so a caller of RowGrade can't tell the two apart by the grade
// alone.
constexpr int32_t kRookieGrade = 3;

}  // namespace

int32_t RowGrade(PlayerId player)
{
    const RosterScreenState& state = RosterState();
    const franchise::PlayRow row;
    // The order is that of the sort kinds 0 to 6, which also index kContractSortDetails. With its
    // fixed underlying type the enum can hold any stored number, and one outside the list ends at
    // the last return as ungraded.
    enum class Sort : int32_t { Salary, Bonus, YearsLeft, Overall, Age, YearsPro, Status };
    switch (static_cast<Sort>(state.sortKind)) {
    case Sort::Salary: {
        // Detail 0 is the sum of all seasons and detail n is year n - 1, so detail 3 reads year 2.
        // Both are held against the same bands.
        const int32_t salary =
            state.sortDetail == 0 ? SeasonsSum(row, player, false) : row.SalaryForYear(player, state.sortDetail - 1);
        return AmountGrade(salary, state.salaryBands);
    }
    case Sort::Bonus:
        return AmountGrade(SeasonsSum(row, player, true), state.bonusBands);
    case Sort::YearsLeft:
        return Stepped(row.ContractYearsLeft(player), kYearsLeftSteps, 0);
    case Sort::Overall: {
        // Any scout state but 0 leaves the row ungraded before the exact overall is read, so the
        // colour does not give the rating away.
        if (RosterPlayerScoutState(player) != 0)
            return kUngraded;
        constexpr int32_t kTopGrade = 2;
        // The band is turned round: band 0 becomes grade 2 and band 2 becomes grade 0.
        return kTopGrade - RatingBand3(row.ExactOverall(player, RosterShownTeam()));
    }
    case Sort::Age:
        return Stepped(row.Age(player), kAgeSteps, -1);
    case Sort::YearsPro: {
        const int32_t yearsPro = row.YearsPro(player);
        // Zero years are taken out first; they lie below every step and would otherwise share
        // grade 0 with years one to three.
        return yearsPro == 0 ? kRookieGrade : Stepped(yearsPro, kYearsProSteps, 0);
    }
    case Sort::Status:
        return row.Field(player, "PFHO"_cc) == 1 ? 2 : kUngraded;
    }
    return kUngraded;
}

}  // namespace ui
