/*
 * Carries out what the user confirms on the roster screen, and answers the questions that the
 * screen asks about tasks, releases and refreshes. The methods that take an answer read the
 * selected player anew, do nothing without a yes and a player, and then call the franchise code.
 * An action that succeeds usually ends in ActionDone, which steps the office task before it
 * redraws the progress bar and the list. A separate frame step keeps background progress going
 * while the roster waits for a delayed refresh.
 */
#include "ui/roster/roster_actions.h"

#include "core/system.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/player_side_rows.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/records/roster/roster_counts.h"
#include "franchise/season/milestones.h"
#include "franchise/season/progress_pump.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/office_task.h"
#include "tdb/query.h"
#include "ui/roster/roster_lists.h"
#include "ui/roster/roster_providers.h"
#include "ui/roster/roster_screen.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_manager.h"
#include "ui/shell_hooks.h"
#include "ui/widgets/office/office_hud.h"

#include <cstdio>

namespace ui {
namespace {

using namespace tdb::literals;
using franchise::TaskType;

/// The calendar period in which the scouting task fills the draft's scouting list.
constexpr franchise::Period kScoutingListPeriod = franchise::Period::Tenders;
// The popup's yes is 0, so an answer must be compared with this constant and not tested as a truth
// value.
constexpr uint8_t kYes = 0;
constexpr int32_t kWholeLeagueEntry = 3;

struct PumpState {
    uint32_t lastPump = 0;
};
// Holds the tick of the last pump between frames.
PumpState pump;

/// The bar above the roster shows the task's progress as it stands: it is refreshed by the office view, which the
/// roster covers, so a step taken here is shown at once.
void ShowTaskProgress()
{
    if (const OfficeHud* bar = CurrentOfficeHud())
        bar->UpdateProgress();
}

/// A step of the office task and a redraw, after an action that was carried out.
void ActionDone()
{
    (void)franchise::Season().TickTaskProgress();
    // Drawn after the task's step, so that the bar shows the new state.
    ShowTaskProgress();
    RosterListRedraw();
}

// Only writes a message; the caller decides whether to go on after a failure.
void Report(franchise::DbResult result, const char* what)
{
    if (result != franchise::DbResult::Ok)
        std::fprintf(stderr, "The roster action could not %s (result %d).\n", what, static_cast<int>(result));
}

}  // namespace

RosterTaskKind RosterOfficeTaskKind()
{
    const franchise::SeasonManager& season = franchise::Season();
    switch (season.GetTaskType()) {
    case TaskType::ScoutPlayers:
        // One task type gives two kinds: within the scouting list period players are gathered on a
        // list, and outside it the task is a single pick.
        return franchise::CalNowInPeriod(kScoutingListPeriod) ? RosterTaskKind::ScoutList : RosterTaskKind::ScoutPick;
    case TaskType::SignPlayers:
        return RosterTaskKind::CallOthers;
    case TaskType::ResignPlayers:
        return RosterTaskKind::CallOwn;
    default:
        break;
    }
    // Reached only for the task types not handled above, so a scouting or signing task keeps its
    // own kind even if it also counts as special.
    return season.IsSpecialTask() ? RosterTaskKind::SpecialTask : RosterTaskKind::None;
}

bool RosterTask9Running()
{
    // The same test that yields ScoutList above, but false throughout a match.
    return !Shell().IsInGameRunning() && franchise::Season().GetTaskType() == TaskType::ScoutPlayers &&
           franchise::CalNowInPeriod(kScoutingListPeriod);
}

franchise::DbResult RosterCanRelease(franchise::PlayerId player, franchise::TeamId team, bool& keepsMinimum)
{
    constexpr int32_t kOnePlayerFewer = -1;
    // Set before any early return, so with no player, or with a position that is not a player's,
    // the answer is that the minimum is kept. The returned status tells only whether the question
    // could be worked out, so callers need both.
    keepsMinimum = true;
    if (player == franchise::kNoPlayer)
        return franchise::DbResult::Ok;
    const franchise::PlayRow rows(team);
    const franchise::Position position = rows.Position(player);
    if (!franchise::IsPlayerPosition(position))
        return franchise::DbResult::Ok;
    // The count is taken as if one player had already left the position, hence the -1.
    return franchise::RosterPositionFull(team, franchise::PosScheme::Player, static_cast<int32_t>(position),
                                         kOnePlayerFewer, franchise::RosterMeasure::All, keepsMinimum);
}

void RosterPickForTaskResult(uint8_t answer)
{
    const franchise::PlayerId player = RosterSelectedPlayer();
    // The task type is checked again when the answer arrives, because the pick is handed to
    // whatever task is current then.
    if (answer != kYes || player == franchise::kNoPlayer || franchise::Season().GetTaskType() != TaskType::ScoutPlayers)
        return;
    bool taken = false;
    const franchise::DbResult result = franchise::CurrentTaskObject().PickPlayer(player, taken);
    Report(result, "hand the player to the scout");
    // The call can succeed without the task taking the player; only a player taken counts as a
    // step.
    if (result == franchise::DbResult::Ok && taken)
        ActionDone();
}

void RosterUnscoutResult(uint8_t answer)
{
    const franchise::PlayerId player = RosterSelectedPlayer();
    if (answer != kYes || player == franchise::kNoPlayer)
        return;
    franchise::DbResult result = franchise::FranScoutingRemove(player);
    Report(result, "take the player off the scouting list");
    if (result != franchise::DbResult::Ok)
        return;
    // A prospect taken off is no step of the task: the task counts its list again.
    result = franchise::CurrentTaskObject().RefreshScoutingList();
    Report(result, "count the scouting list again");
    // Shown even when the recount failed, since the player is already off the list by then.
    ShowTaskProgress();
    RosterListRedraw();
}

void RosterWatchResult(uint8_t answer)
{
    const franchise::PlayerId player = RosterSelectedPlayer();
    if (answer != kYes || player == franchise::kNoPlayer)
        return;
    // The question is asked only for a player not yet watched; one watched meanwhile is left as he is.
    if (franchise::FranWatchAdd(player))
        ActionDone();
}

namespace {

/// A call made from one of the computer's player lists goes back to that list when it ends.
void NoteCallOrigin()
{
    struct Origin {
        int32_t screen;
        int32_t callState;
    };
    // Pairs a list's screen with the state that leads back to it: with screen 82 on level 2, the
    // call state becomes 3. When neither screen is there, the state is left as it was.
    constexpr Origin kOrigins[] = {{101, 2}, {82, 3}};
    constexpr int32_t kListLevel = 2;
    const ScreenLevelManager* levels = GetScreenLevelManager();
    if (levels == nullptr)
        return;
    for (const Origin& origin : kOrigins)
        if (levels->IsScreenOnLevel(origin.screen, kListLevel))
            franchise::TheConversation().SetCallScreenState(origin.callState);
}

}  // namespace

void RosterReleaseConfirmed(uint8_t answer)
{
    const franchise::PlayerId player = RosterSelectedPlayer();
    if (answer != kYes || player == franchise::kNoPlayer)
        return;
    // The origin is noted before the call is made, so that the state is in place when the call
    // starts. This method removes nobody from the team itself; it only opens the call about him.
    NoteCallOrigin();
    if (!franchise::TheConversation().AgentCallAboutPlayer(player)) {
        // No call came about, so the noted origin is cleared and cannot carry over to a later
        // call.
        franchise::TheConversation().SetCallScreenState(0);
        GenPopShowInfo("RO65");
        return;
    }
    ActionDone();
}

bool PlayerIsInjured(franchise::PlayerId player)
{
    return RosterPlayerInjury(player) != 0;
}

std::string SlotOptionText(int32_t position)
{
    const std::string_view abbreviation = franchise::PosAbbrev(static_cast<franchise::Position>(position));
    // The abbreviation serves as a text id; an empty one is not looked up and gives an empty
    // label.
    return abbreviation.empty() ? std::string() : franchise::LookupUiText(abbreviation);
}

bool RosterDelayedRefreshDue()
{
    const auto mode = static_cast<RosterMode>(RosterState().mode);
    const bool waitingMode =
        mode == RosterMode::Development || mode == RosterMode::Contracts || mode == RosterMode::DraftBoard;
    const RosterScreenState& state = RosterState();
    // The index is checked against the list before the entry is read, so an unset or outdated
    // choice counts as not the whole league.
    const bool wholeLeague = state.teamEntry >= 0 && state.teamEntry < static_cast<int32_t>(state.teamEntries.size()) &&
                             state.teamEntries[static_cast<size_t>(state.teamEntry)].kind == kWholeLeagueEntry;
    return Shell().IsOffFieldRunning() && waitingMode && wholeLeague;
}

void RosterFramePump()
{
    if (!RosterState().refreshDelayed)
        return;
    const uint32_t now = core::SysTicks60();
    // At least two ticks must lie between pumps: after one at tick 100, tick 101 is skipped and
    // tick 102 pumps. The unsigned subtraction stays right when the tick counter wraps to 0.
    if (now - pump.lastPump <= 1)
        return;
    // Noted before the pump runs, so the time it takes counts towards the wait.
    pump.lastPump = now;
    franchise::ProgressPump();
}

}  // namespace ui
