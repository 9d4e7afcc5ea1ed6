// Small questions and answers behind the player actions of the roster screens: which actions the running office
// task offers, whether a release leaves the team short at the player's position, what a yes to one of the action
// questions does, whether a player is hurt, the option names of the roster grid's position toggles, and the frame
// pump that keeps the screen drawn while a long list is built. The player acted on is the roster screen's selected
// player (RosterSelectedPlayer).
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/ids.h"

#include <cstdint>
#include <string>

namespace ui {

/// What a roster row's action does under the office task that runs now.
enum class RosterTaskKind : int32_t {
    None = 0,
    ScoutPick = 1,    ///< the scouting task: the scout looks at the player
    ScoutList = 2,    ///< the scouting task while the draft's scouting list is kept
    CallOthers = 3,   ///< signing: a call about another team's player or one on waivers
    CallOwn = 4,      ///< re-signing: a call about one's own player
    SpecialTask = 5,  ///< one of the short tasks between the others
};
[[nodiscard]] RosterTaskKind RosterOfficeTaskKind();
/// Outside a match: whether the scouting task runs while the draft's scouting list is kept.
[[nodiscard]] bool RosterTask9Running();

/// Whether the team still holds its minimum at the player's position once he is gone; no player leaves it as it
/// is. The first failure of the count is the answer.
[[nodiscard]] franchise::DbResult RosterCanRelease(franchise::PlayerId player, franchise::TeamId team,
                                                   bool& keepsMinimum);

/// The answers of the action questions; answer 0 (the first button, yes) acts, any other does nothing. Each that
/// acts redraws the list, and each that adds counts a step of the office task.
/// The running scouting task takes the selected player: onto the draft's scouting list or its own list.
void RosterPickForTaskResult(uint8_t answer);
/// Takes the selected player off the draft's scouting list; the running task counts the list again.
void RosterUnscoutResult(uint8_t answer);
/// Puts the selected player, who is on waivers, on the user's watch list.
void RosterWatchResult(uint8_t answer);
/// Calls the selected player's agent; when no call can be placed now the user is told so.
void RosterReleaseConfirmed(uint8_t answer);

/// Out or playing hurt, by the injury code of the roster lists.
[[nodiscard]] bool PlayerIsInjured(franchise::PlayerId player);
/// The shown name of a depth position: its abbreviation's text, or the abbreviation itself where it has none.
[[nodiscard]] std::string SlotOptionText(int32_t position);

/// In the office, the development, contract and draft screens wait for their source when they show a whole-league
/// list (team entry of kind 3): their refresh is then delayed.
[[nodiscard]] bool RosterDelayedRefreshDue();
/// Called for every row of a list build: while a delayed refresh is set and more than a sixtieth of a second has
/// passed since the last pump, the host draws a frame (franchise::ProgressPump), so the screen stays alive.
void RosterFramePump();

}  // namespace ui
