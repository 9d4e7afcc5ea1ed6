/*
 * Moves the player list screens along each mode's chain, refreshes their rows and acts on the
 * player picked. The chain's place, row count and refresh countdown live in `flows`, and the
 * chosen formation and any depth move awaiting an answer in `depth`. An action that needs
 * confirming first stores its subject there and opens a popup; the answer callback, which receives
 * only a button number, takes the subject out again. Roster actions leave the subject to the
 * roster screen's selection instead. Rows must be counted before a drill down, because an empty
 * list refuses to go deeper.
 */
#include "franchise/data/game_state.h"
#include "match/setup/match_teams.h"
#include "ui/screens/screen_flows.h"
#include "ui/trade/trade_flow.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/player_side_rows.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/office/negotiation_record.h"
#include "franchise/personnel/injuries/injured_reserve.h"
#include "franchise/records/roster/depth_fill.h"
#include "franchise/records/services/franchise_services.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/draft_day.h"
#include "franchise/staff/draft/draft.h"
#include "pending/match.h"
#include "tdb/query.h"
#include "ui/roster/depth_chart.h"
#include "ui/roster/formation_depth.h"
#include "ui/roster/roster_actions.h"
#include "ui/roster/roster_providers.h"
#include "ui/roster/roster_screen.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_flows_internal.h"
#include "ui/screens/screen_manager.h"
#include "ui/shell_hooks.h"

namespace ui {

namespace {

using namespace tdb::literals;

constexpr int32_t kStatsScreen = 24;
constexpr int32_t kNoPlayer = 0x7FFF;
constexpr int32_t kAvailable = static_cast<int32_t>(franchise::DraftPickKind::None);

struct PlayerListFlows {
    PlayerListNavigation list;
    // Subject of the open draft question, as `reservePlayer` is for injured reserve; `kNoPlayer`
    // means that no question waits.
    int32_t draftPlayer = kNoPlayer;
    int32_t reservePlayer = kNoPlayer;
    // Has meaning only while `refreshArmed` is set; `RebuildRows` reloads it too, without starting
    // a count.
    int32_t refreshCountdown = 0;
    bool refreshArmed = false;
};
PlayerListFlows flows;

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// One row per mode, from the first list to the deepest screen; 0 ends the chain. Mode 1 goes from
// 31 to 89 and stops there, while mode 11 has no screens.
constexpr std::array<std::array<int32_t, 3>, kPlayerListModes> kPlayerListScreens{{
    {50, 84, 83},  // substitutions
    {31, 89, 0},   // injury report
    {18, 81, 80},  // depth chart
    {29, 82, 0},   // player roster
    {25, 101, 0},  // salary cap
    {90, 0, 0},    // roster breakdown
    {18, 81, 80},  // depth chart, as a variant
    {18, 81, 80},  // depth chart, as another
    {96, 97, 0},   // combine player select
    {94, 111, 0},  // draft notebook
    {29, 82, 0},   // trade and negotiation roster
    {0, 0, 0},     // none
    {98, 97, 99},  // combine report
}};
// Stepping back onto one of these puts the selection on the first row again.
constexpr std::array<int32_t, 3> kRowResetScreens{25, 29, 31};
// Stepping back onto these clears the pool that was rebuilt on entering the screens of
// `kSlotBuildScreens`, one step deeper in the same chains.
constexpr std::array<int32_t, 2> kSlotClearScreens{81, 84};
constexpr std::array<int32_t, 2> kSlotBuildScreens{80, 83};
constexpr int32_t kLastStatsMode = 4;

bool ValidMode(int32_t mode)
{
    return mode >= 0 && mode < kPlayerListModes;
}

bool Contains(std::span<const int32_t> screens, int32_t screen)
{
    return std::find(screens.begin(), screens.end(), screen) != screens.end();
}

/// The trade screen opened the list to pick a player for its proposal.
bool InTradeSelection()
{
    return RosterExitState() == static_cast<int32_t>(LeaveState::FromTrade);
}

}  // namespace

PlayerListNavigation& PlayerListState()
{
    return flows.list;
}

// A mode outside the table yields three zeros, which callers treat as an empty chain.
std::array<int32_t, 3> PlayerListScreens(int32_t mode)
{
    return ValidMode(mode) ? kPlayerListScreens[static_cast<size_t>(mode)] : std::array<int32_t, 3>{};
}

bool PlayerListOnScreen(int32_t screen)
{
    // Zero has to be ruled out first, since the unused places of a chain hold 0 and would match
    // it.
    return screen != 0 && Contains(PlayerListScreens(flows.list.mode), screen);
}

// Goes one step along the mode's chain and returns whether it did. Forward needs a further screen
// and at least one row; back needs an earlier screen. In mode 0, forward from 84 requests 83, and
// back from 84 returns to 50.
bool PlayerListDrillDown(bool forward)
{
    PlayerListNavigation& list = flows.list;
    const std::array<int32_t, 3> row = PlayerListScreens(list.mode);
    ScreenLevelManager* manager = GetScreenLevelManager();
    if (!manager)
        return false;
    // Once the screens have settled, the chain's place is the screen that is shown: one left by the movie's own way
    // back leaves no count behind.
    const int32_t shown = manager->PendingScreen(kScreenLevel) ? 0 : manager->ScreenIdOfLevel(kScreenLevel);
    // With mode 0 and a stored position of 2, finding screen 84 shown corrects the position to 1.
    // A screen outside the chain leaves the position as it was.
    for (size_t i = 0; i < row.size(); ++i)
        if (shown != 0 && row[i] == shown)
            list.position = static_cast<int32_t>(i);
    if (forward) {
        const int32_t next = list.position + 1;
        const int32_t screen = next < static_cast<int32_t>(row.size()) ? row[static_cast<size_t>(next)] : 0;
        if (!screen)
            return false;
        if (list.rowCount == 0) {
            GenPopShowInfo("DP12");
            return false;
        }
        // A trade selection swaps screens without saving a layout, so its way back must also be a
        // plain request. Otherwise each push here is matched by a pop on the way back.
        if (InTradeSelection())
            Request(screen, kScreenLevel);
        else if (!manager->PushAndRequestScreen(screen, kScreenLevel, RequestMode::Normal, nullptr))
            return false;
        // Changed only after a refused push has returned, so a failed step doesn't move the
        // chain's place.
        list.position = next;
        if (Contains(kSlotBuildScreens, screen))
            DepthRebuildPool();
        return true;
    }
    const int32_t previous = list.position - 1;
    // At position 0 the previous index is -1, which gives screen 0 and ends the step without
    // touching the layout stack.
    const int32_t screen = previous >= 0 ? row[static_cast<size_t>(previous)] : 0;
    if (!screen)
        return false;
    if (InTradeSelection())
        Request(screen, kScreenLevel);
    else if (!manager->PopScreens(RequestMode::CloseOthers))
        return false;
    list.position = previous;
    if (Contains(kRowResetScreens, screen))
        list.selectedRow = 0;
    if (Contains(kSlotClearScreens, screen))
        DepthClearPool();
    return true;
}

// Opens the statistics screen for modes 0 to 4, outside a match only. The list's position stays
// untouched, and screen 24 belongs to no chain, so `PlayerListCloseStats` can still find the
// screen to return to.
void PlayerListOpenStats(int32_t player)
{
    if (Shell().IsInGameRunning()) {
        GenPopShowInfo("SP00");
        return;
    }
    if (player == kNoPlayer || flows.list.mode < 0 || flows.list.mode > kLastStatsMode)
        return;
    flows.list.statsPlayer = player;
    Request(kStatsScreen, kScreenLevel);
}

void PlayerListCloseStats()
{
    const std::array<int32_t, 3> row = PlayerListScreens(flows.list.mode);
    // The clamp keeps a stray position inside the three places of the row. Mode 3 at position 1
    // goes back to screen 82; a place holding 0 requests nothing.
    const int32_t position = std::clamp(flows.list.position, 0, static_cast<int32_t>(row.size()) - 1);
    if (const int32_t screen = row[static_cast<size_t>(position)])
        Request(screen, kScreenLevel);
}

namespace {

/// Button 0 of the draft question is "yes"; only it drafts, so that the order of the buttons can never make a
/// "no" take the player.
constexpr uint8_t kDraftYes = 0;

void DraftAnswer(uint8_t answer)
{
    const int32_t player = flows.draftPlayer;
    // Cleared before the answer is judged, so a "no" leaves no player behind and a repeated answer
    // finds nothing to draft.
    flows.draftPlayer = kNoPlayer;
    if (answer != kDraftYes || player == kNoPlayer)
        return;
    // The draft's day takes the pick: it asks the commissioner, records it and puts the next team on the clock.
    if (franchise::DraftDay().UserPicks(player) != franchise::DbResult::Ok) {
        std::fprintf(stderr, "The draft could not take the user's pick of player %d.\n", player);
        GenPopShowInfo("DRF3");
    }
}

}  // namespace

// Asks for confirmation only when the user's team is on the clock and the player's pick entry
// still says he is available. A failed read counts as a refusal in both checks. The pick itself is
// made in `DraftAnswer`.
void DraftPickAsk(int32_t player)
{
    int32_t onClock = franchise::kNoTeam;
    const franchise::DbResult clock = tdb::DbExec("select TGID into ? from DRIN"_q, &onClock);
    if (clock != franchise::DbResult::Ok || onClock != franchise::FranUserTeamId()) {
        GenPopShowInfo("DRF4");
        return;
    }
    int32_t pickKind = 0;
    const franchise::DbResult row = tdb::DbExec("select DRPN into ? from DRPL where PGID = ?"_q, &pickKind, player);
    if (row != franchise::DbResult::Ok || pickKind != kAvailable) {
        GenPopShowInfo("DRF3");
        return;
    }
    // Must be set before the popup opens, as this is the only way `DraftAnswer` learns which
    // player was meant.
    flows.draftPlayer = player;
    const std::string name =
        Upper(franchise::CopyPlayerFirstName(player) + " " + franchise::CopyPlayerLastName(player));
    const std::string body = franchise::FormatUiText("DRF1", name.c_str());
    // The order matters: the first caption belongs to button 0, which `DraftAnswer` takes as
    // "yes".
    const std::string buttons = franchise::LookupUiText("GN03") + "|" + franchise::LookupUiText("GN04");
    GenPopShowCustom(GenPopKind::YesNo, franchise::LookupUiText("PE26"), body, buttons, DraftAnswer, 0, 0);
}

namespace {

constexpr int32_t kRefreshTicks = 60;
constexpr int32_t kInjuryReportMode = 1;
constexpr int32_t kRosterMode = 3;
constexpr int32_t kSalaryCapMode = 4;
constexpr int32_t kDraftNotebookMode = 9;
constexpr int32_t kCombineSelectMode = 8;
constexpr int32_t kSubstitutionsMode = 0;
constexpr int32_t kTradeProposalScreen = 37;
constexpr uint8_t kNoYesYes = 1;  ///< a no-then-yes question answers 1 for yes
constexpr uint8_t kFirstButton = 0;

// Reloads the rows of the current mode at once and redraws the list.
void RebuildRows()
{
    PlayerListNavigation& list = flows.list;
    list.rowCount = RosterRebuildRows(list.mode);
    // Keeps the selection inside a list that may have shrunk: row 12 of a list now 10 long becomes
    // row 9. The inner maximum makes the upper bound 0 for an empty list, where it would otherwise
    // be -1 and below the lower bound.
    list.selectedRow = std::clamp(list.selectedRow, 0, std::max(list.rowCount - 1, 0));
    flows.refreshCountdown = kRefreshTicks;
    RosterListRedraw();
}

void ReserveAnswer(uint8_t answer)
{
    const int32_t player = flows.reservePlayer;
    flows.reservePlayer = kNoPlayer;
    // Here "yes" is button 1, unlike the draft question, because the question was asked through
    // `GenPopAskNoYes`.
    if (answer != kNoYesYes || player == kNoPlayer)
        return;
    if (franchise::InjReservePlaceNotify(player, franchise::FranUserTeamId()) != franchise::DbResult::Ok) {
        GenPopShowInfo("IR04");
        return;
    }
    RosterListRedraw();
}

void SubstitutionsAnswer(uint8_t answer)
{
    if (answer != kFirstButton)
        return;
    pending::MatchSaveLineup();
    RosterListRedraw();
}

}  // namespace

// Refuses to go deeper while a refresh is armed, because the row count then still describes the
// rows from before it.
bool PlayerListDrillDownIfIdle()
{
    return !flows.refreshArmed && PlayerListDrillDown(true);
}

// Takes over the roster screen's mode before drilling down. A changed mode starts its chain at
// position 0, since the old position belongs to another row of the table. The fresh player count
// decides whether the drill down may go ahead.
bool DepthSelectSlot()
{
    PlayerListNavigation& list = flows.list;
    const int32_t shown = RosterState().mode;
    if (list.mode != shown) {
        list.mode = shown;
        list.position = 0;
    }
    list.rowCount = RosterPlayerCount();
    return PlayerListDrillDownIfIdle();
}

// Calling this again while armed starts the full count over, so a burst of requests ends in one
// rebuild after the last of them.
void PlayerListArmRefresh()
{
    flows.refreshArmed = true;
    flows.refreshCountdown = kRefreshTicks;
}

// Rebuilds at once when nothing is under way; otherwise arms the countdown and shows the list as
// waiting.
void PlayerListRefresh()
{
    // A whole-league list in the office waits for its source; the build that follows keeps the frames coming.
    const bool delayed = RosterDelayedRefreshDue();
    if (flows.refreshArmed || RosterListBuilding() || delayed) {
        if (delayed)
            RosterState().refreshDelayed = true;
        PlayerListArmRefresh();
        RosterListWait();
        return;
    }
    RebuildRows();
}

// Counts one step per call while armed. From 60, the first 59 calls only count down and the 60th
// rebuilds the rows.
void PlayerListRefreshTick()
{
    if (!flows.refreshArmed)
        return;
    if (--flows.refreshCountdown > 0)
        return;
    // Disarmed before the rebuild, because `RebuildRows` sets the countdown back to 60; with the
    // flag off, `PlayerListRefreshCountdown` reports 0 all the same.
    flows.refreshArmed = false;
    RebuildRows();
    // Cleared only after the rebuild, so the rows are built while the delay is still marked.
    RosterState().refreshDelayed = false;
}

int32_t PlayerListRefreshCountdown()
{
    return flows.refreshArmed ? flows.refreshCountdown : 0;
}

// Acts on the player picked in the list. A trade selection comes before the mode, so that the pick
// fills the proposal instead of starting the mode's own action; modes without a case do nothing.
void PlayerListItemAction(int32_t player)
{
    PlayerListNavigation& list = flows.list;
    if (InTradeSelection()) {
        TradeProposalPlace(player);
        list.mode = kNoPlayerListMode;
        // Ends the trade selection, so later drill downs save layouts again.
        RosterSetExitState(static_cast<int32_t>(LeaveState::Left));
        Request(kTradeProposalScreen, kScreenLevel);
        return;
    }
    switch (list.mode) {
    case kInjuryReportMode:
        InjuryReserveAsk(player);
        break;
    case kRosterMode:
    case kSalaryCapMode:
        RosterAction(player);
        break;
    case kDraftNotebookMode:
        DraftPickAsk(player);
        break;
    case kCombineSelectMode:
        CombineBoardToggle(player);
        break;
    default:
        break;
    }
}

// Removes a listed player from the combine board, or adds one who isn't listed. Adding needs a
// position that belongs to a group and an open slot in that group for the user's team; removing
// needs neither.
void CombineBoardToggle(int32_t player)
{
    const std::string name = franchise::UpperCased(franchise::FormatPlayerShortName(player));
    const std::string title = franchise::LookupUiText("CB00");
    if (franchise::FranScoutingListed(player)) {
        if (franchise::FranScoutingRemove(player) != franchise::DbResult::Ok) {
            GenPopShowInfo("CB04");
            return;
        }
        GenPopShowCustom(GenPopKind::OneButton, title, franchise::FormatUiText("CB02", name), "OK", nullptr, 0, 0);
        RosterListRedraw();
        return;
    }
    const franchise::PlayRow players;
    const int32_t group = franchise::CombineGroupOf(static_cast<int32_t>(players.Position(player)));
    // Group 0 is refused before the slots are counted, and gets the same message as a full group.
    if (group == 0 || franchise::CombineOpenSlots(franchise::FranUserTeamId(), group) <= 0) {
        GenPopShowCustom(GenPopKind::OneButton, title, franchise::FormatUiText("CB03", name), "OK", nullptr, 0, 0);
        return;
    }
    if (!franchise::FranScoutingAdd(player)) {
        GenPopShowInfo("CB04");
        return;
    }
    GenPopShowCustom(GenPopKind::OneButton, title, franchise::FormatUiText("CB01", name), "OK", nullptr, 0, 0);
    RosterListRedraw();
}

void InjuryReserveAsk(int32_t player)
{
    if (!franchise::InjReserveMovesAllowed()) {
        GenPopShowInfo("IR02", "GN01");
        return;
    }
    // Starts as a failure, so only a status written by the eligibility check can lead to the
    // question.
    franchise::ReserveStatus status = franchise::ReserveStatus::Failed;
    if (franchise::InjReserveEligibility(player, franchise::ReserveCheck::Checked, status) != franchise::DbResult::Ok) {
        GenPopShowInfo("IR04");
        return;
    }
    switch (status) {
    case franchise::ReserveStatus::Eligible:
        // Stored for `ReserveAnswer`, and only for an eligible player; the other results just show
        // their message.
        flows.reservePlayer = player;
        GenPopAskNoYes(ReserveAnswer, "IR01");
        return;
    case franchise::ReserveStatus::NotInjured:
        GenPopShowInfo("IR03");
        return;
    default:
        GenPopShowInfo("IR04");
        return;
    }
}

void DepthChartReorder(int32_t team)
{
    const bool inMatch = Shell().IsInGameRunning();
    // In an online match a player may re-sort only his own side's team.
    if (inMatch && franchise::IsOnlineMatchMode() && team != match::UserSideTeamId())
        return;
    // A match sorts its own set of depth tables, the office those of the franchise.
    const franchise::DepthTables tables = inMatch ? franchise::kMatchDepth : franchise::kFranchiseDepth;
    if (franchise::DepthChartRebuild(team, tables, franchise::DepthOrder::Overall) != franchise::DbResult::Ok) {
        std::fprintf(stderr, "The depth chart of team %d could not be sorted.\n", team);
        return;
    }
    RebuildRows();
    DepthRebuildPool();
    // Sorting counts towards the office task, so progress is ticked outside a match only.
    if (!inMatch)
        (void)franchise::Season().TickTaskProgress();
}

void SubstitutionsLeave()
{
    if (flows.list.mode != kSubstitutionsMode || !pending::MatchLineupEditable())
        return;
    GenPopShowTypedFn("PE26", "SU01", SubstitutionsAnswer, static_cast<int32_t>(GenPopKind::YesNo), 1,
                      RequestMode::Deferred);
}

// Without button captions this is a plain notice: a popup already showing just gets new texts and
// no second request is made. With captions the popup has a receiver, so an earlier popup is closed
// before the new one is prepared.
void OnlineMessagePopup(std::string_view title, std::string_view text, std::string_view buttons,
                        GenPopResultListener* listener)
{
    if (franchise::IsOnlineMatchMode()) {
        pending::MatchMessageBox(title, text, buttons);
        return;
    }
    ScreenLevelManager* manager = GetScreenLevelManager();
    if (buttons.empty()) {
        if (GenPopIsShowing()) {
            GenPopChangeTexts(title, text, buttons);
            return;
        }
        GenPopPrepare(GenPopKind::OneButton, title, text, buttons, nullptr, 0, 0, 0);
    } else {
        if (manager && (GenPopIsShowing() || manager->LevelScreen(kPopupLevel)))
            (void)manager->CloseLevel(kPopupLevel, nullptr);
        // The captions come joined by "|", so finding one means that there are at least two
        // buttons.
        const bool several = buttons.find('|') != std::string_view::npos;
        GenPopPrepareTo(several ? GenPopKind::YesNo : GenPopKind::OkCancel, title, text, buttons, listener, 0, 0, 0);
    }
    if (manager)
        manager->SubmitRequest({ScreenTableEntry(kGenericPopupScreen), kPopupRequest, nullptr, nullptr}, kPopupLevel,
                               false);
}

namespace {

constexpr int32_t kScoutingPool = 1015;
constexpr int32_t kCallPool = 1022;
constexpr int32_t kFullRoster = 55;

using RosterKind = RosterTaskKind;

int32_t PlayerTeam(int32_t player)
{
    int32_t team = franchise::kNoTeam;
    return tdb::DbExec("select TGID into ? from PLAY where PGID = ?"_q, &team, player) == franchise::DbResult::Ok
               ? team
               : franchise::kNoTeam;
}

/// The one number that a statement reads; 0 when it reads none.
int32_t ReadInt(tdb::DbQuery<2> query, int32_t value)
{
    // A count that can't be read becomes 0, so callers see "no rows" or "not full" instead of an
    // error.
    int32_t count = 0;
    return tdb::DbExec(query, &count, value) == franchise::DbResult::Ok ? count : 0;
}

/// Asks the question about the player, who becomes the roster screen's selected player; the answer acts on him.
void Ask(GenPopResultCallback answer, int32_t player, std::string_view body)
{
    // The selection has to come first: the answer function gets only the button number and finds
    // the player through it.
    RosterSelectPlayer(player);
    GenPopAskYesNo(answer, body);
}

// Tests run from the general to the particular, and the first that applies decides: wrong place,
// watch list pool, player under contract, call possible. What remains is a call that can't be
// made, and the rest only picks the message giving the reason.
void CallAction(RosterKind kind, int32_t player, bool office)
{
    const int32_t mode = flows.list.mode;
    if (!office || mode != kSalaryCapMode) {
        GenPopShowInfo(office ? (kind == RosterKind::CallOthers ? "RO69" : "RO70") : "RO57");
        return;
    }
    const int32_t team = PlayerTeam(player);
    if (kind == RosterKind::CallOthers && team == kCallPool) {
        if (franchise::FranWatchListed(player))
            GenPopShowInfo("RO61");
        else
            Ask(RosterWatchResult, player, "RO62");
        return;
    }
    // A player still under contract has nothing to negotiate: the call is not placed, so it costs the task no time
    // and is none of its work, and the user is told why.
    if (franchise::AgentCallPossible(player) &&
        franchise::PlayerTalkTopic(player) == franchise::kPlayerUnderContractTopic) {
        GenPopShowInfo("RO73");
        return;
    }
    if (franchise::AgentCallPossible(player)) {
        Ask(RosterReleaseConfirmed, player, "RO58");
        return;
    }
    if (kind == RosterKind::CallOwn) {
        GenPopShowInfo("RO60");
        return;
    }
    const int32_t user = franchise::FranUserTeamId();
    const bool full = ReadInt("select count(*) into ? from PLAY where TGID = ?"_q, user) >= kFullRoster;
    // With 55 players on the user's team, a player from elsewhere gives RO72; with 54, or for one
    // of the user's own players, it is RO59.
    GenPopShowInfo(full && team != user ? "RO72" : "RO59");
}

}  // namespace

// The office task's kind decides what picking a player means. Each case first checks the place and
// list mode, then the player, and asks its question only when both fit; otherwise it shows the
// message for the first check that failed.
void RosterAction(int32_t player)
{
    const RosterKind kind = RosterOfficeTaskKind();
    // A task already complete counts as being out of the office, so it can't be worked on again
    // from here.
    const bool office = Shell().IsOffFieldRunning() && !franchise::CurrentTaskIsComplete();
    const bool rosterMode = flows.list.mode == kRosterMode;
    const int32_t team = PlayerTeam(player);
    const bool own = team == franchise::FranUserTeamId();
    switch (kind) {
    case RosterKind::ScoutPick:
        if (!office || !rosterMode) {
            GenPopShowInfo(office ? "RO67" : "RO56");
        } else if (own) {
            GenPopShowInfo("RO54");
        } else if (ReadInt("select SCRG into ? from PLAY where PGID = ?"_q, player) != 0) {
            Ask(RosterPickForTaskResult, player, "RO55");
        } else {
            GenPopShowInfo("RO66");
        }
        return;
    case RosterKind::ScoutList:
        if (!office || !rosterMode) {
            GenPopShowInfo(office ? "RO68" : "RO56");
        } else if (team != kScoutingPool) {
            GenPopShowInfo("RO53");
        } else if (ReadInt("select count(*) into ? from PTBS where PGID = ?"_q, player) > 0) {
            Ask(RosterUnscoutResult, player, "RO52");
        } else {
            Ask(RosterPickForTaskResult, player, "RO51");
        }
        return;
    case RosterKind::CallOthers:
    case RosterKind::CallOwn:
        CallAction(kind, player, office);
        return;
    case RosterKind::SpecialTask:
        if (!office || !rosterMode)
            GenPopShowInfo(office ? "RO71" : "RO57");
        else if (!own)
            GenPopShowInfo("RO65");
        else
            Ask(RosterReleaseConfirmed, player, franchise::NegotiationRecordOpen(player) ? "RO63" : "RO64");
        return;
    case RosterKind::None:
        GenPopShowInfo("RO65");
        return;
    }
}

namespace {

constexpr size_t kShortFormationName = 15;
constexpr int32_t kOffenceBook = 0;
constexpr int32_t kDefenceBook = 1;
constexpr std::array<int32_t, 3> kDepthChartModes{2, 6, 7};

// With `exchangeSlot` set, the two slots trade players and `player` isn't used for the writing;
// without it, `player` is put into `slot`. A slot of -1 marks that no move is waiting.
struct DepthMove {
    int32_t slot = -1;
    int32_t player = kNoPlayer;
    std::optional<int32_t> exchangeSlot;
};

struct DepthState {
    FormationChoice formation;
    DepthMove asked;
};
DepthState depth;

void ApplyMove(const DepthMove& move)
{
    if (move.exchangeSlot) {
        // The other slot's player is read before it is overwritten. If slot 4 holds A and slot 7
        // holds B, then 7 receives A and 4 receives the saved B.
        const int32_t other = DepthEntryPlayer(*move.exchangeSlot);
        DepthEntryStore(*move.exchangeSlot, DepthEntryPlayer(move.slot));
        DepthEntryStore(move.slot, other);
    } else {
        DepthEntryStore(move.slot, move.player);
    }
    // A failed write doesn't stop here: the rows are still rebuilt below.
    if (DepthChartUpdate() != franchise::DbResult::Ok)
        std::fprintf(stderr, "The depth chart could not be written; it shows what the table holds.\n");
    if (!Shell().IsInGameRunning())
        (void)franchise::Season().TickTaskProgress();
    RebuildRows();
}

void DepthMoveAnswer(uint8_t answer)
{
    const DepthMove move = depth.asked;
    // Emptied before the move is applied, so a second answer finds slot -1 and changes nothing.
    depth.asked = DepthMove{};
    if (answer == kFirstButton && move.slot >= 0)
        ApplyMove(move);
}

}  // namespace

// Starts a cascade: choosing a book selects its first formation, which in turn selects that
// formation's first set. The old choice is wiped first, so none of it survives if a later step is
// refused.
void PlayerListSelectBook(int32_t side)
{
    if (side != kOffenceBook && side != kDefenceBook)
        return;
    depth.formation = FormationChoice{};
    depth.formation.side = side;
    (void)FormationOpenSide(side);
    PlayerListSelectFormation(0);
}

void PlayerListSelectFormation(int32_t index)
{
    FormationChoice& choice = depth.formation;
    if (!FormationSelectIndex(index))
        return;
    choice.formation = index;
    choice.formationId = FormationFamilyId(index);
    choice.formationName = FormationFamilyName(index);
    // A name of 15 characters still counts as short, one of 16 doesn't.
    choice.shortNames = choice.formationName.size() <= kShortFormationName;
    // Stays -1 unless `PlayerListSelectSet` accepts the first set, so the previous formation's set
    // is never kept.
    choice.set = -1;
    PlayerListSelectSet(0);
}

void PlayerListSelectSet(int32_t index)
{
    if (!FormationSelectSet(index))
        return;
    depth.formation.set = index;
}

const FormationChoice& PlayerListFormation()
{
    return depth.formation;
}

// Returns true only when the move was applied at once. False covers refusals and also the case
// where a question was opened, after which `DepthMoveAnswer` may still apply the move.
bool DepthChartMove(int32_t slot, int32_t player, std::optional<int32_t> exchangeSlot)
{
    const bool inMatch = Shell().IsInGameRunning();
    if (DepthEditBlocked())
        return false;
    if (!DepthPlayerFits(player, slot)) {
        GenPopShowInfo("SU00", "GN01");
        return false;
    }
    const DepthMove move{slot, player, exchangeSlot};
    const int32_t mode = flows.list.mode;
    // Substitutions are applied straight away, before the chart's lock and the question about a
    // displaced player are considered.
    if (mode == kSubstitutionsMode) {
        ApplyMove(move);
        return true;
    }
    if (std::find(kDepthChartModes.begin(), kDepthChartModes.end(), mode) == kDepthChartModes.end())
        return false;
    if (DepthChartLocked()) {
        GenPopShowInfo("SU00", "GN01");
        return false;
    }
    const int32_t displaced = DepthEntryPlayer(slot);
    // An empty slot, or one that already holds this player, displaces nobody, so no question is
    // needed.
    if (displaced == kNoPlayer || displaced == player) {
        ApplyMove(move);
        return true;
    }
    if (inMatch) {
        FormationSetNamePopup();
        return false;
    }
    // Saved before the popup opens, since the move is carried out from this copy when the first
    // button is answered.
    depth.asked = move;
    // The names are data: each is an argument of the question's text, never part of its format.
    const std::string body =
        Upper(franchise::FormatUiText("DP07", DepthTeamText(), franchise::CopyPlayerLastName(displaced),
                                      DepthPlayerPositionText(displaced), DepthEntrySlotText(slot)));
    const std::string buttons = franchise::LookupUiText("GN03") + "|" + franchise::LookupUiText("GN04");
    GenPopShowCustom(GenPopKind::OkCancel, franchise::LookupUiText("CP01"), body, buttons, DepthMoveAnswer, 0, 0);
    return false;
}

}  // namespace ui
