/*
 * Puts the scouting summary together in three layers: natives that a script calls, the controller
 * they look up by the script's first parameter, and the queries and text helpers that build a
 * page. The controller's constructor settles the mode, the opponent and, in normal mode, the key
 * players, so those stay fixed for its life. Names, positions and reports are read again at each
 * page call. A report runs from the position to its list of ratings, then to one sentence a rating
 * with the player's names filled in, and is put in capitals and cut at the very end.
 */
#include "ui/widgets/computer/team_summary.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>

#include "franchise/data/game_state.h"
#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/player_side_rows.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/text_format.h"
#include "franchise/personnel/players/attributes.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/records/league/schedule_support.h"
#include "franchise/season/calendar.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "tdb/query.h"
#include "ui/roster/roster_providers.h"
#include "ui/screens/screen_flows.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_script_object.h"
#include "ui/widgets/framework/widget_registry.h"

namespace ui {

namespace {

using franchise::Attribute;
using franchise::PlayerId;
using franchise::Position;
using franchise::TeamId;
using namespace core::literals;
using namespace tdb::literals;

constexpr size_t kPathLimit = 256;
constexpr size_t kNameLimit = 18;
constexpr size_t kDraftNameLimit = 24;
constexpr size_t kPositionLimit = 30;
constexpr size_t kReportLimit = 2055;
constexpr size_t kSentenceLimit = 128;  // as long as a sentence of the table may be
constexpr int32_t kOverallRating = 44;
constexpr franchise::Slot kDraftModeSpan = 336;  ///< a week of half hours
constexpr franchise::Milestone kCombineEnd = franchise::Milestone::CombineEnd;
constexpr franchise::TaskType kScoutingTask = franchise::TaskType::ScoutingReportMeeting;
constexpr int32_t kScoutingScreen = 26;
constexpr int32_t kScreenLevel = 2;

/// The ratings that the report speaks of, by position code; the last row serves every other position.
struct ReportRatings {
    // Both spans point into the constant arrays below, which live as long as the program, so a row
    // owns nothing and may be copied freely.
    std::span<const int32_t> positions;
    std::span<const int32_t> ratings;
};
constexpr int32_t kQb[] = {0};
constexpr int32_t kHb[] = {1};
constexpr int32_t kFb[] = {2};
constexpr int32_t kWr[] = {3};
constexpr int32_t kTe[] = {4};
constexpr int32_t kEnds[] = {10, 11};
constexpr int32_t kDt[] = {12};
constexpr int32_t kOutsideLb[] = {13, 15};
constexpr int32_t kMlb[] = {14};
constexpr int32_t kCb[] = {16};
constexpr int32_t kFs[] = {17};
constexpr int32_t kSs[] = {18};
constexpr int32_t kKickers[] = {19, 20};
// The order inside each ratings list is the order of the sentences in the report, because
// ScoutingReport walks the list from front to back. Reordering a list therefore changes the text,
// and a new number must be a valid Attribute code, since it is cast to one.
constexpr int32_t kQbRatings[] = {7, 23, 24, 25, 2, 27, 18};
constexpr int32_t kHbRatings[] = {4, 2, 1, 3, 10, 6, 30};
constexpr int32_t kFbRatings[] = {13, 10, 2};
constexpr int32_t kWrRatings[] = {4, 5, 26, 16, 22, 2, 14};
constexpr int32_t kTeRatings[] = {4, 2, 5, 26, 14};
constexpr int32_t kEndRatings[] = {4, 2, 3, 0};
constexpr int32_t kDtRatings[] = {4, 0, 3};
constexpr int32_t kOutsideLbRatings[] = {4, 2, 3, 11, 17};
constexpr int32_t kMlbRatings[] = {19, 2, 3, 11, 17};
constexpr int32_t kCbRatings[] = {2, 21, 17, 28, 11, 5};
constexpr int32_t kFsRatings[] = {2, 4, 28, 11, 5};
constexpr int32_t kSsRatings[] = {11, 4, 2, 5};
constexpr int32_t kKickerRatings[] = {8, 9};
constexpr int32_t kBlockerRatings[] = {12, 13};
// The size is written out: one row too many does not compile, while one too few leaves a row with
// empty spans, which matches no position.
constexpr std::array<ReportRatings, 13> kReportRatings{{
    {kQb, kQbRatings},
    {kHb, kHbRatings},
    {kFb, kFbRatings},
    {kWr, kWrRatings},
    {kTe, kTeRatings},
    {kEnds, kEndRatings},
    {kDt, kDtRatings},
    {kOutsideLb, kOutsideLbRatings},
    {kMlb, kMlbRatings},
    {kCb, kCbRatings},
    {kFs, kFsRatings},
    {kSs, kSsRatings},
    {kKickers, kKickerRatings},
}};

std::span<const int32_t> RatingsOf(int32_t position)
{
    // The first row that lists the position wins. Position 15 is found in the row of 13 and 15 and
    // gets the ratings 4, 2, 3, 11, 17.
    for (const ReportRatings& row : kReportRatings)
        if (std::ranges::find(row.positions, position) != row.positions.end())
            return row.ratings;
    // Reached by the codes that no row lists, which between 0 and 20 are 5 to 9. This fallback
    // stands outside the table, so a new row for one of them takes over without a change here.
    return kBlockerRatings;
}

/// The sentence tokens and what each stands for.
struct Token {
    // Written without the percent signs and compared exactly, case included.
    std::string_view name;
    enum class Part : uint8_t { Last, Full, First } part;
};
constexpr std::array<Token, 3> kTokens{{
    {"plyr_last_name-2", Token::Part::Last},
    {"plyr_full_name-2", Token::Part::Full},
    {"plyr_first_name-2", Token::Part::First},
}};

/// The sentence with its tokens between '%' signs replaced by the player's names; an unknown token stays as it is.
std::string FillSentence(std::string_view sentence, std::string_view first, std::string_view last)
{
    std::string out;
    size_t at = 0;
    while (at < sentence.size()) {
        const size_t open = sentence.find('%', at);
        const size_t close = open == std::string_view::npos ? open : sentence.find('%', open + 1);
        // Without an opening sign or without its closing partner there is no token left, so the
        // rest of the sentence is copied unchanged and a lone percent sign survives.
        if (close == std::string_view::npos) {
            out += sentence.substr(at);
            break;
        }
        out += sentence.substr(at, open - at);
        const std::string_view name = sentence.substr(open + 1, close - open - 1);
        const auto token = std::ranges::find(kTokens, name, &Token::name);
        if (token == kTokens.end()) {
            // Copies the opening sign and the text after it but leaves the second sign, which may
            // open a real token. In "50% of %plyr_last_name-2%" the first pair encloses " of ";
            // scanning resumes at the second sign and then finds the last name's token.
            out += sentence.substr(open, close - open);
            at = close;
            continue;
        }
        switch (token->part) {
        case Token::Part::Last:
            out += last;
            break;
        case Token::Part::Full:
            out += std::string(first) + " " + std::string(last);
            break;
        case Token::Part::First:
            out += first;
            break;
        }
        // A known token consumes both of its signs, so the closing one cannot open another.
        at = close + 1;
    }
    return out;
}

/// The starters of the team at the positions, each with his overall, in depth order.
struct Starter {
    PlayerId player;
    int32_t overall;
};
// Runs one depth chart query for each position code, both ends included, so the result is grouped
// by position and by ddep within it. A player who starts at two positions appears twice; FillSlots
// passes over the second appearance.
std::vector<Starter> Starters(TeamId team, int32_t firstPosition, int32_t lastPosition)
{
    const franchise::PlayRow players;
    std::vector<Starter> starters;
    for (int32_t position = firstPosition; position <= lastPosition; ++position) {
        const int32_t count = franchise::DepthSlotStarters(static_cast<Position>(position));
        PlayerId player = franchise::kNoPlayer;
        // Each step of the scan writes the row's id into `player`, which is why the loop copies it
        // into the list before going on. The bound is exclusive: with a count of 2, ddep 0 and 1
        // pass.
        tdb::DbScan depth("select PGID into ? from DCHT where TGID = ? and PPOS = ? and ddep < ? order by ddep"_q,
                          &player, team, position, count);
        while (depth.Next())
            starters.push_back({player, players.Field(player, "POVR"_cc)});
    }
    return starters;
}

// Searches all fourteen slots. Unfilled ones hold 0, the mark that Page also reads as an empty
// slot.
bool Chosen(const std::array<PlayerId, kKeyPlayers>& chosen, PlayerId player)
{
    return std::ranges::find(chosen, player) != chosen.end();
}

/// Fills the slots from `first` with the starters not chosen yet, the strongest first or the weakest first.
enum class Order : uint8_t { Strongest, Weakest };
// Takes its own copy of the list because it sorts it, so the caller can pass the same starters for
// both orders. Too few candidates leave the remaining slots at 0.
void FillSlots(std::vector<Starter> starters, Order order, size_t first, size_t count,
               std::array<PlayerId, kKeyPlayers>& chosen)
{
    // The stable sort keeps equal overalls in the order of Starters, by position and then depth,
    // so the choice is repeatable.
    std::ranges::stable_sort(starters, [order](const Starter& a, const Starter& b) {
        return order == Order::Strongest ? a.overall > b.overall : a.overall < b.overall;
    });
    size_t slot = first;
    for (const Starter& starter : starters) {
        // Ends the group before it runs into the next one: with `first` 4 and `count` 2, slots 4
        // and 5 are filled and 6 is left alone.
        if (slot == first + count)
            break;
        if (Chosen(chosen, starter.player))
            continue;
        chosen[slot++] = starter.player;
    }
}

// Lays the slots out in fixed groups: 0 to 3 the leaders, 4 and 5 the strongest and 6 and 7 the
// weakest of the offence, 8 to 11 the strongest and 12 and 13 the weakest of the defence. These
// add up to kKeyPlayers, so a change to one group must move the others and that constant.
std::array<PlayerId, kKeyPlayers> FindKeyPlayers(TeamId team)
{
    std::array<PlayerId, kKeyPlayers> keys{};
    keys.fill(0);
    // Position codes in page order: quarterback, halfback, receiver, middle linebacker.
    constexpr std::array<int32_t, 4> kLeaders{0, 1, 3, 14};
    for (size_t slot = 0; slot < kLeaders.size(); ++slot) {
        std::vector<Starter> best = Starters(team, kLeaders[slot], kLeaders[slot]);
        // Of two equal overalls the one higher on the depth chart comes first, since the sort is
        // stable.
        std::ranges::stable_sort(best, [](const Starter& a, const Starter& b) { return a.overall > b.overall; });
        if (!best.empty())
            keys[slot] = best.front().player;
    }
    // The kickers' codes 19 and 20 fall in neither range, so no kicker becomes a key player.
    constexpr int32_t kLastOffence = 9;
    constexpr int32_t kFirstDefence = 10;
    constexpr int32_t kLastDefence = 18;
    const std::vector<Starter> offence = Starters(team, 0, kLastOffence);
    const std::vector<Starter> defence = Starters(team, kFirstDefence, kLastDefence);
    // The order of these calls matters: each passes over whoever is already in the array. The
    // strongest are placed before the weakest, so when a side has few starters left, the weakest
    // slots are the ones that stay empty.
    FillSlots(offence, Order::Strongest, 4, 2, keys);
    FillSlots(offence, Order::Weakest, 6, 2, keys);
    FillSlots(defence, Order::Strongest, 8, 4, keys);
    FillSlots(defence, Order::Weakest, 12, 2, keys);
    return keys;
}

// Page numbers count the rows of PTBS in the order in which the scan yields them; the query asks
// for no sorting. PageCount counts the same table, so the two must go on reading the same set of
// rows.
std::optional<PlayerId> BoardPlayer(int32_t page)
{
    PlayerId player = franchise::kNoPlayer;
    tdb::DbScan board("select PGID into ? from PTBS"_q, &player);
    if (page < 0 || !board.Fetch(page))
        return std::nullopt;
    return player;
}

// Joins the parts first and puts the whole in capitals once. Each part becomes a string of its
// own, so literals and strings mix; a call without parts does not compile.
template <class... Args>
std::string Upper(const Args&... parts)
{
    return franchise::UpperCased((std::string(parts) + ...));
}

std::string Cut(std::string text, size_t limit)
{
    // The check is needed because resize on a shorter text would lengthen it with zero characters.
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

/// The first name as both pages show it: whole when first and last name fit 18 characters with a blank, else its
/// initial and a period when that fits, else nothing.
std::string ShortFirstName(std::string_view first, std::string_view last)
{
    // Counts the blank between the names: 8 and 9 letters make exactly 18 and stay whole. With 8
    // and 10 the first name becomes an initial, as 10 + 3 fits; with a last name of 16 it is
    // dropped, as 16 + 3 is 19. An empty first name returns here, so front() below has a character
    // to read.
    if (first.empty() || first.size() + 1 + last.size() <= kNameLimit)
        return std::string(first);
    constexpr size_t kInitialAndBlank = 3;
    if (last.size() + kInitialAndBlank <= kNameLimit)
        return std::string(1, first.front()) + ".";
    return {};
}

// Null when the instance is not found or its controller is of another type, so each native that
// uses it checks the result and has an answer ready for that case.
TeamSummaryController* Calling()
{
    return dynamic_cast<TeamSummaryController*>(
        WidgetInstanceController(WidgetClass::SkivorTeamSummary, TextParam(0, kPathLimit)));
}

kiv::KivValue* NativeLogo(kiv::KivValue*, int32_t)
{
    const TeamSummaryController* summary = Calling();
    return GameScriptObject::MakeInteger(summary ? summary->Logo() : franchise::kNoLogo);
}

kiv::KivValue* NativeOpponent(kiv::KivValue*, int32_t)
{
    const TeamSummaryController* summary = Calling();
    return GameScriptObject::MakeInteger(summary ? summary->Opponent() : franchise::kNoTeam);
}

// Needs no instance: the answer comes from the calendar at the moment of the call, not from a
// controller's stored mode.
kiv::KivValue* NativeMode(kiv::KivValue*, int32_t)
{
    return GameScriptObject::MakeInteger(static_cast<int32_t>(TeamSummaryMode()));
}

kiv::KivValue* NativePage(kiv::KivValue*, int32_t count)
{
    const TeamSummaryController* summary = Calling();
    // Parameter 0 names the instance and parameter 1 is the page, so a call with fewer than two
    // has no page to show.
    if (!summary || count < 2)
        return GameScriptObject::Undefined();
    std::vector<kiv::KivValue*> texts;
    // The page number reaches the controller cut to a byte.
    const auto page = static_cast<uint8_t>(GameScriptObject::GetParamInt(1));
    // After the cut, page 256 reads as 0 and -1 as 255; in normal mode 255 lies past the fourteen
    // slots and gives blank texts.
    for (const std::string& text : summary->Page(page))
        texts.push_back(GameScriptObject::MakeString(text));
    return kiv::KivNewArray(texts);
}

kiv::KivValue* NativePageCount(kiv::KivValue*, int32_t)
{
    const TeamSummaryController* summary = Calling();
    return GameScriptObject::MakeInteger(summary ? summary->PageCount() : 0);
}

kiv::KivValue* NativeLeave(kiv::KivValue*, int32_t)
{
    franchise::SeasonManager& season = franchise::Season();
    // The task row is read only while the season is active. During the scouting meeting the user
    // returns to that task's screen; at other times the focused office view takes over. A refused
    // request is merely reported, and the script gets Undefined on every path.
    if (season.IsActive() && season.GetCurrentTaskRow().type == kScoutingTask) {
        ScreenLevelManager* manager = GetScreenLevelManager();
        if (!manager || !manager->RequestScreen(kScoutingScreen, kScreenLevel, RequestMode::Normal, 0, nullptr))
            std::fprintf(stderr, "The scouting reports could not be brought back up.\n");
        return GameScriptObject::Undefined();
    }
    OfficeActivateFocusedView();
    return GameScriptObject::Undefined();
}

struct SummaryNative {
    std::string_view native;
    kiv::KivHostFunction handler;
};
// Scripts reach the handlers by these exact spellings, so renaming an entry cuts off the scripts
// that ask for it.
constexpr SummaryNative kNatives[] = {
    {"RetrieveTeamLogoID", NativeLogo}, {"RetrieveOpponentID", NativeOpponent}, {"GetCurrentReportMode", NativeMode},
    {"GetReportPage", NativePage},      {"GetNumPages", NativePageCount},       {"LeaveScreen", NativeLeave},
};

}  // namespace

SummaryMode TeamSummaryMode()
{
    const franchise::Slot now = franchise::CalNow();
    const franchise::Slot combineEnd = franchise::CalEventSlot(kCombineEnd);
    // The window includes its start and excludes its end: with the combine ending at slot 1000,
    // slots 1000 to 1335 are draft mode and 1336 is normal again. The first comparison keeps
    // earlier slots, whose difference would be negative, out of the second.
    return combineEnd <= now && now - combineEnd < kDraftModeSpan ? SummaryMode::Draft : SummaryMode::Normal;
}

TeamSummaryController::TeamSummaryController(ControllerKind kind, std::string path)
    : WidgetController(kind, std::move(path)), mode_(TeamSummaryMode()), logo_(franchise::kNoLogo)
{
    keyPlayers_.fill(0);
    // Each early return leaves the members at their empty values: no opponent, no logo and every
    // key player 0. Draft pages work even then, because they come from the board and not from the
    // opponent.
    const TeamId user = franchise::FranUserTeamId();
    if (user == franchise::kNoTeam)
        return;
    opponent_ = franchise::NextOpponent(user);
    if (opponent_ == franchise::kNoTeam)
        return;
    logo_ = franchise::GetTeamLogo(opponent_);
    // Skipped in draft mode, where no page reads the key players and the depth chart queries would
    // be wasted.
    if (mode_ == SummaryMode::Normal)
        keyPlayers_ = FindKeyPlayers(opponent_);
}

int32_t TeamSummaryController::PageCount() const
{
    // Fixed at fourteen even when some slots are empty; those show as blank pages. Draft mode
    // counts the board at each call, so the number follows the table.
    if (mode_ == SummaryMode::Normal)
        return kKeyPlayers;
    return tdb::DbCount("select * from PTBS"_q);
}

std::vector<std::string> TeamSummaryController::Page(int32_t page) const
{
    // Stays empty for a page out of range or an empty slot. The texts below then become blank, but
    // their number still depends on the mode alone, three or four, so a script can rely on their
    // places.
    std::optional<PlayerId> player;
    if (mode_ == SummaryMode::Draft)
        player = BoardPlayer(page);
    else if (page >= 0 && page < kKeyPlayers && keyPlayers_[static_cast<size_t>(page)] != 0)
        player = keyPlayers_[static_cast<size_t>(page)];
    const franchise::PlayRow players;
    const std::string first = player ? players.FirstName(*player) : std::string();
    const std::string last = player ? players.LastName(*player) : std::string();
    const std::string position =
        player ? Cut(Upper(RosterPositionText(static_cast<int32_t>(players.Position(*player)))), kPositionLimit)
               : std::string();
    const std::string report = player ? ScoutingReport(*player) : std::string();
    if (mode_ == SummaryMode::Normal)
        return {player ? Upper(SummaryName(first, last)) : std::string(), position, report};
    std::string college;
    if (player) {
        const franchise::OnDemandTable colleges("COLL"_cc);
        // A failed lookup clears the text, so whatever it may have left there is not shown.
        if (franchise::CollegeName(players.College(*player), college) != tdb::DbResult::Ok)
            college.clear();
    }
    // The fit is measured with a blank, while the page writes a comma and a blank, so a shown
    // first name gives at most 19 characters. The cut at 24 therefore matters for a long last name
    // standing alone.
    const std::string shortFirst = ShortFirstName(first, last);
    const std::string name = !player              ? std::string()
                             : shortFirst.empty() ? Cut(Upper(last), kDraftNameLimit)
                                                  : Cut(Upper(last, ", ", shortFirst), kDraftNameLimit);
    return {Upper(college), name, position, report};
}

// Only the first name gives way; the last name is passed on whole, whatever its length.
std::string SummaryName(std::string_view first, std::string_view last)
{
    const std::string shown = ShortFirstName(first, last);
    return shown.empty() ? std::string(last) : shown + " " + std::string(last);
}

std::string ScoutingReport(PlayerId player)
{
    franchise::PrctRow sentences;
    const franchise::PlayRow players;
    const int32_t position = static_cast<int32_t>(players.Position(player));
    // Read once for the whole report: position and phase pick the sentences together with each
    // rating and the standing that the user's team is given for it.
    const int32_t phase = players.Field(player, "PCPH"_cc);
    const TeamId viewer = franchise::FranUserTeamId();
    const std::string first = players.FirstName(player);
    const std::string last = players.LastName(player);
    std::string report;
    for (const int32_t rating : RatingsOf(position)) {
        const int32_t standing = rating == kOverallRating
                                     ? players.HighOverall(player, viewer)
                                     : players.HighAttribute(static_cast<Attribute>(rating), player, viewer);
        std::string sentence;
        if (!sentences.RangeText(position, rating, phase, standing, sentence, kSentenceLimit))
            continue;  // a rating without a sentence adds nothing
        // Two blanks follow every sentence, the last one included.
        report += FillSentence(sentence, first, last) + "  ";
    }
    // Capitals have to wait until the tokens are replaced, since their names are matched in lower
    // case. The cut comes last, so the limit holds for the finished text.
    return Cut(franchise::UpperCased(report), kReportLimit);
}

kiv::KivHostFunction TeamSummaryNative(WidgetClass widgetClass, std::string_view native)
{
    if (widgetClass != WidgetClass::SkivorTeamSummary)
        return nullptr;
    for (const SummaryNative& row : kNatives)
        if (row.native == native)
            return row.handler;
    return nullptr;
}

}  // namespace ui
