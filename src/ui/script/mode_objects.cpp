/*
 * Answers calls that the interface scripts make for the running mode: for each mode a table pairs
 * script names with functions, and one GameModeObject carries that table to the runtime. A native
 * reads its parameters by position, asks the franchise, office, match or screen code, and hands
 * back a script value, undefined where there is nothing to tell. What must last between calls,
 * such as the chosen roster, the statistics category and the sim log, sits in the single
 * modeState. Sim-log lines run the other way, from game code to the script: they are queued until
 * the screen has registered its path and are sent to that path afterwards. The screen must
 * therefore register before completion and button notices can reach it.
 */
#include "ui/script/mode_objects.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "franchise/data/databases/databases.h"
#include "franchise/data/game_state.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/contract_negotiation.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/goals/weekly_goals.h"
#include "franchise/records/league/schedule_support.h"
#include "franchise/records/setup/special_game.h"
#include "franchise/season/calendar.h"
#include "franchise/season/tasks/draft_day.h"
#include "franchise/season/team_control.h"
#include "franchise/staff/skivors/staff_posts.h"
#include "match/setup/match_teams.h"
#include "office/interaction/hotspot_handlers.h"
#include "office/interaction/hotspots.h"
#include "office/interaction/office_views.h"
#include "office/rooms/environment.h"
#include "pending/match.h"
#include "tdb/database.h"
#include "tdb/query.h"
#include "ui/office/draft_ticker.h"
#include "ui/office/negotiation_natives.h"
#include "ui/office/phone_directory.h"
#include "ui/office/staff_roster_moves.h"
#include "ui/roster/roster_columns.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_flows.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/game_script_object.h"
#include "ui/script/script_params.h"
#include "ui/shell_hooks.h"
#include "ui/widgets/framework/widget_natives.h"
#include "ui/widgets/office/office_hud.h"
#include "ui/widgets/office/office_hud_notices.h"
#include "ui/widgets/office/office_widget_natives.h"

namespace ui {

namespace {

using namespace tdb::literals;
using namespace core::literals;

// Bounds the lines that wait for the log screen, not the lines sent: while the screen is
// registered nothing is counted.
constexpr size_t kSimLogCapacity = 16;
constexpr size_t kSimLineSent = 255;
constexpr size_t kPathLimit = 32;
constexpr size_t kDraftScreenPathLimit = 128;
// Doubles as the answer for "no such team" and as the 16-bit mask on a found index, so an index
// below 65535 passes unchanged and can't be mistaken for the mark.
constexpr int32_t kNoTeamIndex = 0xFFFF;
// Matched letter for letter against the abbreviations of the loaded league; a league without one
// of them makes that entry answer kNoTeamIndex.
constexpr std::array<std::string_view, 2> kDefaultTeams{"ALD", "BRK"};
constexpr int32_t kTeamSelectBackground = 63;
constexpr int32_t kTeamSelectScreen = 4;
constexpr int32_t kForeground = 110;
// Levels, unlike the screen numbers above, say where a screen goes: background 1, the screen
// itself 2, foreground 3. Both kinds are plain integers and stand side by side in
// ScreenRequestSubmit, so swapped arguments would still compile.
constexpr int32_t kBackgroundLevel = 1;
constexpr int32_t kScreenLevel = 2;
constexpr int32_t kForegroundLevel = 3;
// The two roster kinds are compared whole, not tested as bits; any other value counts as no
// roster.
constexpr int32_t kPositionSkivorRoster = 8;
constexpr int32_t kCoordinatorSkivorRoster = 16;
// The mark that the roster script sees for an empty place, and hands back when such a place is
// selected. The database lookup uses franchise::kNoSkivor for its own missing rows.
constexpr int32_t kNoSkivor = -1;
constexpr int32_t kDetailedStatsScreen = 122;
constexpr int32_t kStatsLeftScreen = 95;
constexpr int32_t kOfficeComputerScreen = 17;
constexpr int32_t kTrophyLevel = 2;

// One progress line with the number it was given; both are passed on to the script's AddSimLine.
struct SimLine {
    int32_t number = 0;
    std::string text;
};

// Everything the natives remember between script calls. It belongs to no mode object, so a value
// outlives the object under which it was set unless some function here resets it.
struct ModeState {
    GameMode mode = GameMode::None;
    // Points at the object last built here. Nothing in this code deletes it; forgetting it merely
    // drops the pointer.
    GameScriptObject* object = nullptr;
    // Target of the calls into the log's script; it has meaning only while simLogRegistered is
    // true.
    std::string simLogPath;
    bool simLogRegistered = false;
    // Lines in the order they came, filled only while no log screen is registered and emptied as
    // soon as they are sent.
    std::vector<SimLine> simLines;
    uint8_t scoutingReport = 0;
    // Holds 0, 8 or 16. Title, list of posts and display data all follow from it, so it has to be
    // set before the roster screen asks for them.
    int32_t skivorRosterKind = 0;
    // The category the detailed statistics open on; it stays when they are entered without a
    // parameter.
    int32_t statCategory = 0;
};
ModeState modeState;

kiv::KivValue* Undefined()
{
    return kiv::KivExtObject::GetUndefinedValue();
}

// Works byte by byte on a copy. The cast to unsigned char matters because std::toupper is
// undefined for negative values, which a plain char above 127 can be.
std::string Upper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// The front end.

kiv::KivValue* NativeGetDefaultTeam(kiv::KivValue*, int32_t)
{
    if (!kiv::KivExtObject::GetParam(0))
        return Undefined();
    // The parameter picks one of the default teams, 0 or 1, and the answer is that team's place in
    // the league's order, not its team id. With 1 the search is for "BRK"; if that team stands at
    // index 4, the script receives 4.
    const int32_t entry = GameScriptObject::GetParamInt(0);
    // The negative test comes first because the cast would turn -1 into a huge size. Entry 2 is
    // already past the table and answers 65535.
    if (entry < 0 || static_cast<size_t>(entry) >= kDefaultTeams.size())
        return kiv::KivNewInteger(kNoTeamIndex);
    for (int32_t index = 0; index < franchise::LeagueTeamCount(); ++index)
        if (franchise::CopyTeamAbbrev(franchise::LeagueTeamIdAt(index)) == kDefaultTeams[static_cast<size_t>(entry)])
            return kiv::KivNewInteger(index & kNoTeamIndex);
    return kiv::KivNewInteger(kNoTeamIndex);
}

// Leaves team selection in a fixed order: team choices, quick game's mode rows, league database,
// then the screens. A step that fails is reported on stderr and the rest still run, so the user
// gets back to the earlier screen in any case.
kiv::KivValue* NativeTeamSelectGoBack(kiv::KivValue*, int32_t)
{
    if (franchise::TeamControlClear() != franchise::DbResult::Ok)
        std::fprintf(stderr, "The team choices could not be cleared.\n");
    // The quick game's set-up is undone: the mode rows take back what the game stored, and the league goes.
    // With no game stored there is nothing to take back.
    if (const franchise::DbResult reset = franchise::SpecialGameEnd();
        reset != franchise::DbResult::Ok && reset != franchise::DbResult::NoRow)
        std::fprintf(stderr, "The quick game's mode rows could not be reset (%d).\n", static_cast<int>(reset));
    // The league may not be open at this point, so closing is tried only when it is; that keeps an
    // ordinary return from printing an error.
    if (tdb::DbIsOpen(franchise::kLeagueDb))
        if (const franchise::DbResult closed = franchise::LeagDbClose(); closed != franchise::DbResult::Ok)
            std::fprintf(stderr, "The league could not be closed (%d).\n", static_cast<int>(closed));
    (void)ScreenRequestSubmit(kTeamSelectBackground, kBackgroundLevel, RequestMode::CloseOthers, kOrdinaryRequest,
                              nullptr);
    (void)ScreenRequestSubmit(kTeamSelectScreen, kScreenLevel, RequestMode::Normal, kOrdinaryRequest, nullptr);
    (void)ScreenRequestSubmit(kForeground, kForegroundLevel, RequestMode::Normal, kOrdinaryRequest, nullptr);
    // Background and foreground are marked as kept while level 2, which holds the screen itself,
    // is not. The manager can be absent, hence the test.
    if (ScreenLevelManager* manager = GetScreenLevelManager()) {
        (void)manager->KeepLevel(kBackgroundLevel);
        (void)manager->KeepLevel(kForegroundLevel);
    }
    return Undefined();
}

// Each native table ends in a null pair, which GameModeObject leaves out of its count. New entries
// go before that pair, and the names must match the script's spelling.
constexpr NativeEntry kFrontEndNatives[] = {
    {"TeamSelect_GetDefaultTeam", NativeGetDefaultTeam},
    {"TeamSelect_GoBack", NativeTeamSelectGoBack},
    {nullptr, nullptr},
};

// A match.

kiv::KivValue* NativePracticeIsActive(kiv::KivValue*, int32_t)
{
    return kiv::KivNewBoolean(pending::PracticeDrillActive());
}

kiv::KivValue* NativeIsGameOnline(kiv::KivValue*, int32_t)
{
    return kiv::KivNewBoolean(franchise::IsOnlineMatchMode());
}

kiv::KivValue* NativeCurrentUserTeam(kiv::KivValue*, int32_t)
{
    return kiv::KivNewInteger(match::UserSideTeamId());
}

/// The practice screens' families of drills, by drill id; -1 without a drill or for an id past the table.
constexpr std::array<int32_t, 8> kDrillFamilies{2, 1, 3, 2, 3, 1, 1, 3};

kiv::KivValue* NativePracticeMode(kiv::KivValue*, int32_t)
{
    constexpr int32_t kNoDrill = 0;
    // Drill 0 means that none is running and is turned away before the lookup. Drill 3 reads the
    // fourth entry and gives family 2; drill 8 is past the eight entries and gives -1.
    const int32_t drill = pending::ActivePracticeDrillId();
    if (drill == kNoDrill || drill < 0 || static_cast<size_t>(drill) >= kDrillFamilies.size())
        return kiv::KivNewInteger(-1);
    return kiv::KivNewInteger(kDrillFamilies[static_cast<size_t>(drill)]);
}

kiv::KivValue* NativeEnterDetailedStats(kiv::KivValue*, int32_t)
{
    // Without a parameter the category chosen earlier stays, so the screen opens where it was
    // last. The value is stored before the screen is requested, since NativeDefaultStatCategory
    // reads it back for the screen.
    if (kiv::KivExtObject::GetParam(0))
        modeState.statCategory = GameScriptObject::GetParamInt(0);
    (void)ScreenRequestSubmit(kDetailedStatsScreen, kScreenLevel, RequestMode::Normal, kOrdinaryRequest, nullptr);
    return kiv::KivNewBoolean(true);
}

kiv::KivValue* NativeDefaultStatCategory(kiv::KivValue*, int32_t)
{
    return kiv::KivNewInteger(modeState.statCategory);
}

/// Leaving the statistics: 0 back to the match, 1 to the screen before them.
kiv::KivValue* NativeExitStatsScreen(kiv::KivValue*, int32_t)
{
    const int32_t choice = GameScriptObject::GetParamInt(0);
    // Going back to the match ends the visit, so the category returns to 0. Choice 1 leaves it
    // alone, and a later entry without a parameter finds it again. Any other choice changes
    // nothing, yet still answers true.
    if (choice == 0) {
        pending::MatchLeaveStatsScreen();
        modeState.statCategory = 0;
    } else if (choice == 1) {
        (void)ScreenRequestSubmit(kStatsLeftScreen, kScreenLevel, RequestMode::Normal, kOrdinaryRequest, nullptr);
    }
    return kiv::KivNewBoolean(true);
}

// Several names share the one function pending::MatchModeNative; the others are answered by the
// functions above.
constexpr NativeEntry kOnFieldNatives[] = {
    {"GetStatsSummaryData", pending::MatchModeNative},
    {"EnterDetailedStats", NativeEnterDetailedStats},
    {"GetGameStatSummaryCategories", pending::MatchModeNative},
    {"GetDefaultStatCategory", NativeDefaultStatCategory},
    {"ExitStatsScreen", NativeExitStatsScreen},
    {"GetCurrentUserTeamId", NativeCurrentUserTeam},
    {"ExitGamedayQAIPopup", pending::MatchModeNative},
    {"PlayCallActionMenuSetActive", pending::MatchModeNative},
    {"Practice_GetPracticeMode", NativePracticeMode},
    {"PracticeHUDRegister", pending::MatchModeNative},
    {"OnlineStatusHUDRegister", pending::MatchModeNative},
    {"GetIsGameOnlineType", NativeIsGameOnline},
    {"PracticeIsActive", NativePracticeIsActive},
    {nullptr, nullptr},
};

// The office.

kiv::KivValue* NativeGenPopIsActive(kiv::KivValue*, int32_t)
{
    return kiv::KivNewBoolean(GenPopBusy());
}

// Declared ahead because registering the log sends the queue, while the definition stands further
// down beside the sender it uses.
void SendWaitingSimLines();

kiv::KivValue* NativeSimLogRegister(kiv::KivValue*, int32_t)
{
    // Path and flag are set before the queue is sent: SendSimLine addresses the script by this
    // path, and with the old or empty one the waiting lines would go astray and then be cleared.
    modeState.simLogPath = TextParam(0, kPathLimit);
    modeState.simLogRegistered = true;
    // What the run wrote before the log was up is the log's to show now, whether or not more comes.
    SendWaitingSimLines();
    return Undefined();
}

// From here on new lines are queued again, up to the capacity, until a screen registers;
// completion and button notices are dropped meanwhile.
kiv::KivValue* NativeSimLogUnregister(kiv::KivValue*, int32_t)
{
    modeState.simLogPath.clear();
    modeState.simLogRegistered = false;
    return Undefined();
}

/// The draft keeps the ticker's path: its picks and its clock are sent to the ticker's screen there.
kiv::KivValue* NativeDraftTickerRegister(kiv::KivValue*, int32_t)
{
    franchise::DraftSetScreenPath(TextParam(0, kDraftScreenPathLimit));
    return Undefined();
}

kiv::KivValue* NativeScoutingSetViewed(kiv::KivValue*, int32_t)
{
    // Only the low eight bits are kept: 3 comes back as 3, but 256 would come back as 0.
    modeState.scoutingReport = static_cast<uint8_t>(GameScriptObject::GetParamInt(0));
    return Undefined();
}

kiv::KivValue* NativeScoutingGetViewed(kiv::KivValue*, int32_t)
{
    return kiv::KivNewInteger(modeState.scoutingReport);
}

kiv::KivValue* NativeUpcomingOpponent(kiv::KivValue*, int32_t)
{
    // Looks from the user's own team, so the script passes no team.
    return kiv::KivNewInteger(franchise::NextOpponent(franchise::FranUserTeamId()));
}

kiv::KivValue* NativeKeysTeamName(kiv::KivValue*, int32_t)
{
    constexpr size_t kTeamNameLimit = 17;
    const franchise::TeamId team = franchise::FranUserTeamId();
    // A user without a team gets undefined instead of a name looked up for the no-team id.
    if (team == franchise::kNoTeam)
        return Undefined();
    std::string name = franchise::CopyTeamLongName(team);
    // The minimum keeps resize from lengthening the name, which would pad it with null characters.
    // A name of 20 characters is cut to 17; one of 9 stays as it is.
    name.resize(std::min(name.size(), kTeamNameLimit));
    return kiv::KivNewString(name);
}

kiv::KivValue* NativeSkivorRosterTitle(kiv::KivValue*, int32_t)
{
    // The title depends on the kind alone. Kind 0, the state before a list is chosen and after the
    // roster is left, gives "ERROR".
    if (modeState.skivorRosterKind == kPositionSkivorRoster)
        return kiv::KivNewString("POSITION SKIVOR ROSTER");
    if (modeState.skivorRosterKind == kCoordinatorSkivorRoster)
        return kiv::KivNewString("COORDINATOR SKIVOR ROSTER");
    return kiv::KivNewString("ERROR");
}

kiv::KivValue* NativeEndInteraction(kiv::KivValue*, int32_t)
{
    // While a popup is busy the request is ignored, so the object behind the popup stays in use
    // until the script asks again.
    if (office::OfficeAvailable() && !GenPopBusy())
        office::OfficeEndInteraction();
    return Undefined();
}

kiv::KivValue* NativeLeaveReport(kiv::KivValue*, int32_t)
{
    office::OfficeEndInteraction();
    return Undefined();
}

/// The player card's small module: his short name, position, overall (exact only once he needs no scouting, else -1)
/// and the range the user's team sees, height, weight and age.
kiv::KivValue* NativePlayerMiniModule(kiv::KivValue*, int32_t)
{
    // The row holds weight as an amount above 160, so a stored 45 is shown as 205. Code that needs
    // the real weight has to add the base too.
    constexpr int32_t kWeightBase = 160;
    const auto player = static_cast<franchise::PlayerId>(GameScriptObject::GetParamInt(0));
    const franchise::PlayRow rows;
    const franchise::TeamId viewer = franchise::FranUserTeamId();
    // A nonzero scouting grade hides the exact overall behind -1, while the low and high bounds
    // below are always sent; the script can show a range in its place.
    const int32_t exact = rows.ScoutingGrade(player) != 0 ? -1 : rows.ExactOverall(player, viewer);
    // The script receives these eight values by position, without names, so a changed order
    // changes what it shows in each place.
    return kiv::KivNewArray(std::vector<kiv::KivValue*>{
        kiv::KivNewString(Upper(rows.ShortName(player))), kiv::KivNewString(std::string(rows.PositionAbbrev(player))),
        kiv::KivNewInteger(exact), kiv::KivNewInteger(rows.LowOverall(player, viewer)),
        kiv::KivNewInteger(rows.HighOverall(player, viewer)), kiv::KivNewInteger(rows.Height(player)),
        kiv::KivNewInteger(rows.Weight(player) + kWeightBase), kiv::KivNewInteger(rows.Age(player))});
}

/// The office's selection steps through the objects that can take the focus, and the selected one can be used.
void SelectionStep(int32_t direction)
{
    // Outside the office there is no focus to move, so the step is dropped. Direction is +1 for
    // the next object and -1 for the previous one.
    if (office::OfficeAvailable())
        office::OfficeMoveFocus(office::GetCurrentOfficeEnv(), direction);
}

kiv::KivValue* NativeSelectNext(kiv::KivValue*, int32_t)
{
    SelectionStep(+1);
    return Undefined();
}

kiv::KivValue* NativeSelectPrevious(kiv::KivValue*, int32_t)
{
    SelectionStep(-1);
    return Undefined();
}

kiv::KivValue* NativeBeginObjectInteraction(kiv::KivValue*, int32_t)
{
    // Starts on whatever view has the focus at this moment, which SelectionStep may have moved,
    // and passes on the answer of OfficeBeginInteraction as a boolean.
    return kiv::KivNewBoolean(office::OfficeBeginInteraction(office::OfficeFocusedView()));
}

/// Back from a trophy seen close up to the case; without one only the level goes.
kiv::KivValue* NativeTrophyZoomOut(kiv::KivValue*, int32_t)
{
    // Two stages of going back: the close-up is left first, and a second request, with no close-up
    // open, closes the level.
    if (office::OfficeTrophySubViewOpen())
        office::OfficeTrophySubView(0);
    else
        (void)ScreenCloseLevel(kTrophyLevel, nullptr);
    return Undefined();
}

kiv::KivValue* NativeClosePlayerStats(kiv::KivValue*, int32_t)
{
    PlayerListCloseStats();
    return kiv::KivNewInteger(1);
}

kiv::KivValue* NativePlayerStatsPlayer(kiv::KivValue*, int32_t)
{
    return kiv::KivNewInteger(PlayerListState().statsPlayer);
}

/// The posts that a skivor roster lists: the coordinators and the special teams' skivor, or the eight position
/// skivors; none for any other kind.
std::pair<franchise::StaffPost, franchise::StaffPost> SkivorRosterPosts(int32_t kind)
{
    using franchise::StaffPost;
    // Both ends of the pair belong to the roster. The caller walks the numbers between them, so
    // the order of StaffPost decides which posts are listed.
    if (kind == kCoordinatorSkivorRoster)
        return {StaffPost::OffensiveCoordinator, StaffPost::SpecialTeams};
    if (kind == kPositionSkivorRoster)
        return {StaffPost::Quarterbacks, StaffPost::DefensiveBacks};
    return {StaffPost::None, StaffPost::None};
}

/// The user team's skivors of the roster's posts, in post order, as pairs of id and post abbreviation, centred among
/// blank pairs so that the screen always has its eight places: an odd blank goes after them.
kiv::KivValue* NativeSkivorRosterDisplayData(kiv::KivValue*, int32_t)
{
    constexpr size_t kPlaces = 8;
    const auto [first, last] = SkivorRosterPosts(modeState.skivorRosterKind);
    std::vector<std::pair<int32_t, std::string>> listed;
    // Without a roster kind no query is made, the list stays empty and the screen gets eight blank
    // pairs.
    if (first != franchise::StaffPost::None) {
        const franchise::TeamId team = franchise::FranUserTeamId();
        for (auto post = static_cast<int32_t>(first); post <= static_cast<int32_t>(last); ++post) {
            // One query for each post. A post without a skivor is passed over, so a vacancy leaves
            // no gap between the names but adds one more blank at the ends.
            const franchise::SkivorId skivor =
                tdb::DbValueOr(franchise::kNoSkivor, "select CCID from SKVR where TGID = ? and COPS = ?"_q, team, post);
            if (skivor != franchise::kNoSkivor)
                listed.emplace_back(
                    skivor, std::string(franchise::StaffPostAbbreviation(static_cast<franchise::StaffPost>(post))));
        }
    }
    // The comparison guards the unsigned subtraction, which would wrap to a huge number if more
    // than eight were listed.
    const size_t blanks = listed.size() < kPlaces ? kPlaces - listed.size() : 0;
    std::vector<kiv::KivValue*> items;
    // A blank takes two values, like a real entry, so that the script can go on reading the array
    // in pairs.
    const auto blank = [&items] {
        items.push_back(kiv::KivNewInteger(kNoSkivor));
        items.push_back(kiv::KivNewString(" "));
    };
    // Half the blanks, rounded down, go in front. With three skivors there are five blanks: two
    // before and three after, making eight pairs or sixteen values.
    for (size_t i = 0; i < blanks / 2; ++i)
        blank();
    for (const auto& [skivor, abbreviation] : listed) {
        items.push_back(kiv::KivNewInteger(skivor));
        items.push_back(kiv::KivNewString(abbreviation));
    }
    for (size_t i = 0; i < blanks - blanks / 2; ++i)
        blank();
    return kiv::KivNewArray(items);
}

/// What the user team's assistants are paid, and what the owner's budget for them leaves, in money.
kiv::KivValue* NativeSkivorRosterBudget(kiv::KivValue*, int32_t)
{
    const franchise::TeamId team = franchise::FranUserTeamId();
    // Turns salary units into money. A failed conversion is reported but still yields a number, so
    // the array keeps its two entries.
    const auto money = [](int32_t units) {
        int32_t amount = 0;
        if (franchise::SalaryToMoney(units, amount) != franchise::DbResult::Ok)
            std::fprintf(stderr, "A skivor salary of %d units has no money figure.\n", units);
        return amount;
    };
    // The first figure is what is paid, the second what is left; the script tells them apart by
    // position alone.
    return kiv::KivNewArray(
        std::vector<kiv::KivValue*>{kiv::KivNewInteger(money(franchise::FranTeamTcsa(team))),
                                    kiv::KivNewInteger(money(franchise::FranStaffBudgetLeft(team).plain))});
}

/// The chosen skivor of the roster: his overall and his thirteen skills, his names, what he is paid (or, without a
/// contract, whether an assistant's post or another is meant) and his contract years; dashes while nobody is chosen.
kiv::KivValue* NativeSkivorRosterSelectedStats(kiv::KivValue*, int32_t)
{
    // Must equal the length of the filled answer: fourteen ratings (the overall and thirteen
    // skills), two names, the pay and the years make 18. A field added below has to be counted
    // here, or the dashes no longer cover every place.
    constexpr size_t kStatsFields = 18;
    constexpr size_t kFirstNameLimit = 11;
    constexpr size_t kLastNameLimit = 14;
    const int32_t skivor = GameScriptObject::GetParamInt(0);
    std::vector<kiv::KivValue*> items;
    // Selecting a blank place hands in -1, which is an ordinary case and gets dashes. An id that
    // is in no row is answered with undefined further down.
    if (skivor == kNoSkivor) {
        for (size_t i = 0; i < kStatsFields; ++i)
            items.push_back(kiv::KivNewString("--"));
        return kiv::KivNewArray(items);
    }
    const franchise::SkvrRow row;
    if (!row.Exists(skivor))
        return Undefined();
    for (const int32_t value : row.RatingSummary(skivor))
        items.push_back(kiv::KivNewInteger(value));
    // Shortens only; the minimum keeps resize from padding a shorter name with null characters.
    const auto cut = [](std::string text, size_t limit) {
        text.resize(std::min(text.size(), limit));
        return text;
    };
    items.push_back(kiv::KivNewString(cut(row.FirstName(skivor), kFirstNameLimit)));
    items.push_back(kiv::KivNewString(cut(row.LastName(skivor), kLastNameLimit)));
    const int32_t years = row.Field(skivor, "CCYL"_cc);
    const bool assistant = franchise::IsAssistantPost(row.Role(skivor));
    // The pay place holds a number only for an assistant with contract years left. Otherwise it
    // holds a text, so the script has to accept both kinds there.
    if (assistant && years > 0) {
        int32_t salary = 0;
        // A failed conversion is reported and a figure is still pushed, because leaving it out
        // would move the years into the pay's place.
        if (franchise::SalaryToMoney(row.Field(skivor, "CSAL"_cc), salary) != franchise::DbResult::Ok)
            std::fprintf(stderr, "The salary of skivor %d has no money figure.\n", skivor);
        items.push_back(kiv::KivNewInteger(salary));
    } else {
        items.push_back(kiv::KivNewString(franchise::LookupUiText(assistant ? "SC55" : "SC53")));
    }
    items.push_back(kiv::KivNewInteger(years));
    return kiv::KivNewArray(items);
}

kiv::KivValue* NativeWeeklyCalendarSelectSlot(kiv::KivValue*, int32_t)
{
    // The slot is kept as 16 bits, so -1 from the script is stored as 65535.
    CalendarSelectionState().selected = static_cast<uint16_t>(GameScriptObject::GetParamInt(0));
    return Undefined();
}

kiv::KivValue* NativeSkivorRosterExit(kiv::KivValue*, int32_t)
{
    // A busy popup blocks leaving; the kind is kept too, so the roster behind the popup can still
    // be drawn.
    if (GenPopBusy())
        return Undefined();
    // Clearing the kind means that the roster needs a new SkivorRosterSetList before it is opened
    // again; without one it shows the "ERROR" title and blank places.
    modeState.skivorRosterKind = 0;
    (void)ScreenRequestSubmit(kOfficeComputerScreen, kScreenLevel, RequestMode::Normal, kOrdinaryRequest, nullptr);
    return Undefined();
}

kiv::KivValue* NativeShowDevelopmentAttribute(kiv::KivValue*, int32_t)
{
    if (!kiv::KivExtObject::GetParam(0))
        return Undefined();
    // Names the bare boolean at the call below; it has no other use.
    constexpr bool kSkipOverall = true;
    return kiv::KivNewBoolean(ShowsDevelopment(GameScriptObject::GetParamInt(0), kSkipOverall));
}

kiv::KivValue* NativeHudContextHelpExpanded(kiv::KivValue*, int32_t)
{
    // A missing parameter counts as false and collapses the help. The test on the left also keeps
    // GetParamBool from being called without one.
    const bool expanded = kiv::KivExtObject::GetParam(0) && GameScriptObject::GetParamBool(0);
    SetHudContextHelpExpanded(expanded ? HudHelpState::Expanded : HudHelpState::Collapsed);
    return Undefined();
}

kiv::KivValue* NativeDraftTicker(kiv::KivValue*, int32_t)
{
    // No text and an empty text are different answers: the first becomes undefined, the second an
    // empty string.
    const std::optional<std::string> text = DraftTickerText(GameScriptObject::GetParamInt(0));
    return text ? kiv::KivNewString(*text) : Undefined();
}

kiv::KivValue* NativeNegotiationId(kiv::KivValue*, int32_t)
{
    const franchise::NegotiationSession* negotiation = franchise::ContractNegotiationCurrent();
    // A session can exist with no negotiation in it, so both the pointer and the kind are tested,
    // in that order.
    if (!negotiation || negotiation->kind == franchise::NegotiationKind::None)
        return Undefined();
    return kiv::KivNewInteger(negotiation->person);
}

/// The offer's columns: what is offered, what it means, and the calendar year of the column's contract year.
kiv::KivValue* NativeNegotiationHeadings(kiv::KivValue*, int32_t)
{
    int32_t contractYear = 0;
    // The value is read first and its range tested after, from left to right. Contract years count
    // from 0, so kMaxContractYears itself is already refused.
    if (!IntegerParam(0, contractYear) || contractYear < 0 || contractYear >= franchise::kMaxContractYears) {
        std::fprintf(stderr, "Negotiation_GetColumnHeadings was handed no contract year; it gives no headings.\n");
        return Undefined();
    }
    // Year 0 of the contract is the current calendar year: in 2030 a contract year of 2 is headed
    // "2032".
    const int32_t year = franchise::CalCalendarYear() + contractYear;
    const std::array<kiv::KivValue*, 3> headings{kiv::KivNewString(franchise::LookupUiText("SC02")),
                                                 kiv::KivNewString(franchise::LookupUiText("SC30")),
                                                 kiv::KivNewString(std::to_string(year))};
    return kiv::KivNewArray(headings);
}

kiv::KivValue* NativeNegotiationRowLabels(kiv::KivValue*, int32_t)
{
    // Handed to the lookup with each label, so the labels, unlike the headings, are limited to 11
    // characters.
    constexpr size_t kRowLabelLimit = 11;
    const std::array<kiv::KivValue*, 3> labels{kiv::KivNewString(franchise::LookupUiText("SC32", kRowLabelLimit)),
                                               kiv::KivNewString(franchise::LookupUiText("SC10", kRowLabelLimit)),
                                               kiv::KivNewString(franchise::LookupUiText("ST18", kRowLabelLimit))};
    return kiv::KivNewArray(labels);
}

/// This week's goals as the keys to victory list them, at most 255 characters each.
kiv::KivValue* NativeAllGoals(kiv::KivValue*, int32_t)
{
    constexpr size_t kGoalTextLimit = 255;
    franchise::WeeklyGoalList goals;
    std::vector<kiv::KivValue*> texts;
    // A failed read gives an empty array, not undefined, so the script can treat it like a week
    // without goals.
    if (franchise::WeeklyGoalsLoad(goals) != franchise::DbResult::Ok) {
        std::fprintf(stderr, "The week's goals could not be read.\n");
        return kiv::KivNewArray(texts);
    }
    const auto side = static_cast<uint32_t>(franchise::GoalSide::Current);
    // The count is capped at the goals one side can have, so a larger stored count can't lead the
    // loop past them.
    const uint32_t count = std::min<uint32_t>(franchise::WeeklyGoalsCount(goals, side), franchise::kGoalsPerSide);
    for (uint32_t i = 0; i < count; ++i) {
        std::string text = franchise::WeeklyGoalText(goals, i, side);
        text.resize(std::min(text.size(), kGoalTextLimit));
        texts.push_back(kiv::KivNewString(text));
    }
    return kiv::KivNewArray(texts);
}

kiv::KivValue* NativeTrophyTitle(kiv::KivValue*, int32_t)
{
    return kiv::KivNewString(office::OfficeTrophyTitle());
}

kiv::KivValue* NativeTrophyText(kiv::KivValue*, int32_t)
{
    return kiv::KivNewString(office::OfficeTrophyText());
}

/// What the computer's last button press answered, and which button it was, so that the computer's menu comes back
/// as the user left it.
kiv::KivValue* NativeComputerWindowState(kiv::KivValue*, int32_t)
{
    // Only reads the last selection, so asking again gives the same pair: the code first, then the
    // button.
    const ComputerSelection& last = LastComputerSelection();
    const std::array<kiv::KivValue*, 2> pair{kiv::KivNewInteger(last.code),
                                             kiv::KivNewInteger(static_cast<int32_t>(last.button))};
    return kiv::KivNewArray(pair);
}

// Lets a name be called without effect. The script gets undefined, which the names that ask a
// question return as well.
kiv::KivValue* NativeNothing(kiv::KivValue*, int32_t)
{
    return Undefined();
}

// Natives defined elsewhere, such as the negotiation, phone directory and roster moves, stand here
// beside the ones above, since the office's scripts find them all on this one object.
constexpr NativeEntry kOffFieldNatives[] = {
    {"EndInteraction", NativeEndInteraction},
    {"GenPopIsActive", NativeGenPopIsActive},
    {"GetTrophyTitle", NativeTrophyTitle},
    {"GetTrophyText", NativeTrophyText},
    {"RequestTrophyZoomOut", NativeTrophyZoomOut},
    {"Negotiation_GetId", NativeNegotiationId},
    {"Negotiation_SubmitChanges", NativeNegotiationSubmit},
    {"Negotiation_GetToggleValue", NativeNegotiationToggleValue},
    {"Negotiation_ToggleChange", NativeNegotiationToggleChange},
    {"Negotiation_GetStatus", NativeNegotiationStatus},
    {"Negotiation_GetCompensation", NativeNegotiationCompensation},
    {"Negotiation_ShowCompensation", NativeNegotiationShowCompensation},
    {"Negotiation_BackPressed", NativeNegotiationBack},
    {"Negotiation_GetContractYearsLeft", NativeNegotiationYearsLeft},
    {"Negotiation_GetColumnHeadings", NativeNegotiationHeadings},
    {"Negotiation_GetRowLabels", NativeNegotiationRowLabels},
    {"Negotiation_GetCurrentBudgetInfo", NativeNegotiationBudget},
    {"Negotiation_GetProjectedBudgetInfo", NativeNegotiationProjectedBudget},
    {"GetPlayerMiniModuleInfo", NativePlayerMiniModule},
    {"Negotiation_GetCurrentPlayerOfferData", NativeNegotiationPlayerOffer},
    {"Negotiation_GetCurrentSkivorOfferData", NativeNegotiationSkivorOffer},
    {"Negotiation_GetSkivorInfo", NativeNegotiationSkivorInfo},
    {"KeysToVictory_RetrieveAllGoals", NativeAllGoals},
    {"KeysToVictory_GetTeamName", NativeKeysTeamName},
    {"OBJComputer_GetWindowState", NativeComputerWindowState},
    {"PhoneDirectory_WarnDisabled", NativePhoneDirectoryWarn},
    {"PhoneDirectory_EmulateInitialSelection", NativePhoneDirectoryStart},
    {"ClosePlayerStatsScreen", NativeClosePlayerStats},
    {"RetrievePlayerStatsPlayerID", NativePlayerStatsPlayer},
    {"SkivorRosterGetTitle", NativeSkivorRosterTitle},
    {"SkivorRosterGetSelectedSkivorStats", NativeSkivorRosterSelectedStats},
    {"SkivorRosterGetSkivorDisplayData", NativeSkivorRosterDisplayData},
    {"SkivorRosterPromoteSkivor", NativeSkivorRosterPromote},
    {"SkivorRosterRenegotiateSkivor", NativeSkivorRosterRenegotiate},
    {"SkivorRosterTerminateSkivor", NativeSkivorRosterTerminate},
    {"SkivorRosterSwapSkivores", NativeSkivorRosterSwap},
    {"SkivorRosterExitScreen", NativeSkivorRosterExit},
    {"SkivorRosterGetBudgetData", NativeSkivorRosterBudget},
    {"ShowDevelopmentAttribute", NativeShowDevelopmentAttribute},
    {"WeeklyCalendar_SetSelectedTimeSlot", NativeWeeklyCalendarSelectSlot},
    {"ObjectSelection_SelectNext", NativeSelectNext},
    {"ObjectSelection_SelectPrevious", NativeSelectPrevious},
    {"ObjectSelection_BeginObjectInteraction", NativeBeginObjectInteraction},
    {"QAIOffice_SetHUDContextHelpExpanded", NativeHudContextHelpExpanded},
    {"DraftTicker_RetrieveString", NativeDraftTicker},
    {"DraftTicker_RegisterScreen", NativeDraftTickerRegister},
    {"DraftTicker_UpdateScreen", NativeNothing},
    {"SimLog_RegisterScreen", NativeSimLogRegister},
    {"SimLog_UnregisterScreen", NativeSimLogUnregister},
    {"ScoutingGetUpcomingOpponentTeamID", NativeUpcomingOpponent},
    {"ScoutingSetNextReportViewed", NativeScoutingSetViewed},
    {"ScoutingGetPreviousReportViewed", NativeScoutingGetViewed},
    {"LeaveReportObject", NativeLeaveReport},
    {"DebugNewsIsDebuggingEnabled", NativeNothing},
    {"DebugNewsEnableDebugging", NativeNothing},
    {"DebugNewsDisableDebugging", NativeNothing},
    {"DebugNewsCycleLeft", NativeNothing},
    {"DebugNewsCycleRight", NativeNothing},
    {"DebugNewsGetDebugText", NativeNothing},
    {"ForcePlayArtToUpdate", pending::MatchModeNative},
    {nullptr, nullptr},
};

// One class serves all three modes; they differ only in the name and table handed in. Both are
// held as views, so they must outlive the object, as the string literals and constant tables used
// here do.
class GameModeObject final : public GameScriptObject {
public:
    // The count passed to the base leaves out the closing null pair: the front end's three rows
    // give 2. An empty table would wrap around, so the closing pair is required.
    GameModeObject(std::string_view name, std::span<const NativeEntry> natives)
        : GameScriptObject(static_cast<uint32_t>(natives.size() - 1)), name_(name), natives_(natives)
    {}
    std::string_view GetClassName() const override { return name_; }
    void InstallNatives() override { RegisterNatives(natives_); }

private:
    std::string_view name_;
    std::span<const NativeEntry> natives_;
};

GameMode RunningMode()
{
    // The first group that reports itself running decides, so the order settles the answer should
    // more than one do so.
    if (Shell().IsOffFieldRunning())
        return GameMode::OffField;
    if (Shell().IsMainFERunning())
        return GameMode::FrontEnd;
    if (Shell().IsInGameRunning())
        return GameMode::OnField;
    return GameMode::None;
}

void SendSimLine(const SimLine& line)
{
    // Cut first, then put in capitals, so at most 255 bytes are converted. The queued line itself
    // is not altered.
    const std::string text = Upper(line.text.substr(0, std::min(line.text.size(), kSimLineSent)));
    // An empty text goes out as undefined with its number, so the script still hears of the line.
    const std::array<kiv::KivValue*, 2> arguments{kiv::KivNewInteger(line.number),
                                                  text.empty() ? Undefined() : kiv::KivNewString(text)};
    (void)kiv::KivCallFunctionValues("AddSimLine", {}, modeState.simLogPath.c_str(), arguments);
}

void SendWaitingSimLines()
{
    // Sends oldest first and clears only after the loop, so each line goes out once and in order.
    // With an empty queue it does nothing, which lets SimLogAddLine call it every time.
    for (const SimLine& waiting : modeState.simLines)
        SendSimLine(waiting);
    modeState.simLines.clear();
}

}  // namespace

void CreateGameModeObject()
{
    CreateGameModeObjectFor(RunningMode());
}

void CreateGameModeObjectFor(GameMode mode)
{
    // Recorded before the switch, so that None is stored as well and GameModeObjectMode then
    // reports that no object was built.
    modeState.mode = mode;
    switch (modeState.mode) {
    case GameMode::OffField:
        modeState.object = new GameModeObject("OffField_GS", kOffFieldNatives);
        break;
    case GameMode::FrontEnd:
        modeState.object = new GameModeObject("FrontEnd_GS", kFrontEndNatives);
        break;
    case GameMode::OnField:
        modeState.object = new GameModeObject("OnField_GS", kOnFieldNatives);
        break;
    // Returns early because there is no object to register.
    case GameMode::None:
        modeState.object = nullptr;
        return;
    }
    // Reached only with a newly built object, after its name and table are in place.
    kiv::KivExtObjectRegister(modeState.object);
}

void ForgetGameModeObject()
{
    // Only the object, the mode and the roster kind are reset. The log's path and queue, the
    // scouting report and the statistics category carry over to the next object.
    modeState.object = nullptr;
    modeState.mode = GameMode::None;
    // The staff list that the office chose goes with the office's object: the next one has chosen none.
    modeState.skivorRosterKind = 0;
}

GameMode GameModeObjectMode()
{
    return modeState.mode;
}

void SimLogAddLine(int32_t number, std::string_view text)
{
    // A registered screen gets the line at once, empty or not. Any waiting lines go first, so that
    // a newer line can't overtake them.
    if (modeState.simLogRegistered) {
        SendWaitingSimLines();
        SendSimLine({number, std::string(text)});
        return;
    }
    // While nobody listens, empty lines are dropped, and so is the newest line once sixteen wait:
    // the seventeenth is lost and the first sixteen stay.
    if (!text.empty() && modeState.simLines.size() < kSimLogCapacity)
        // A line that waits for the screen is kept whole, as a line sent at once is: a pick's line names the player.
        modeState.simLines.push_back({number, std::string(text.substr(0, std::min(text.size(), kSimLineSent)))});
}

void SimLogNotifyComplete(bool autoSave)
{
    // The notice is not queued as lines are: if no screen is registered at this moment, one that
    // registers later is not told.
    if (!modeState.simLogRegistered)
        return;
    const std::array<kiv::KivValue*, 1> arguments{kiv::KivNewBoolean(autoSave)};
    (void)kiv::KivCallFunctionValues("OnSimComplete", {}, modeState.simLogPath.c_str(), arguments);
}

void SimLogNotifyButton()
{
    // Passes no arguments, and like the completion notice is lost without a registered screen.
    if (modeState.simLogRegistered)
        (void)kiv::KivCallFunctionValues("OnButtonPressedSuccessfully", {}, modeState.simLogPath.c_str(), {});
}

int32_t SimLogWaitingLines()
{
    // Drops to 0 once a screen registers, since registering sends and clears the queue.
    return static_cast<int32_t>(modeState.simLines.size());
}

std::string SimLogWaitingLine(size_t index)
{
    // Returns a copy and leaves the line waiting, so reading it does not count as showing it.
    return index < modeState.simLines.size() ? modeState.simLines[index].text : std::string();
}

bool SimLogRegistered()
{
    return modeState.simLogRegistered;
}

int32_t SkivorRosterKind()
{
    return modeState.skivorRosterKind;
}

void SkivorRosterSetList(int32_t list)
{
    constexpr int32_t kPositionList = 1;
    constexpr int32_t kCoordinatorList = 2;
    // List numbers and kinds are separate scales: list 2 becomes kind 16, which the roster's title
    // and posts are chosen by. An unknown list stores 0 and so clears an earlier choice.
    modeState.skivorRosterKind = list == kPositionList      ? kPositionSkivorRoster
                                 : list == kCoordinatorList ? kCoordinatorSkivorRoster
                                                            : 0;
}

}  // namespace ui
