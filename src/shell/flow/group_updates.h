// What each module group does once a frame and around its state changes. The group objects call these; the flow of
// the whole game (front end to office, office to match, and back) is written here.
#pragma once

#include "franchise/season/game_mode_type.h"
#include "shell/flow/groups.h"

namespace shell {

void RunGroupUpdate(Group group, State state);
/// CONTINUE with no career open: lists the saved careers and loads the newest, after which the office opens on it;
/// with none saved the user is told so on the main menu. False when the listing could not begin.
bool ContinueSavedCareer();
/// After the new state's modules have started, before it becomes current.
bool RunGroupChange(Group group, State oldState, State newState);
void RunGroupBeginChange(Group group, State newState);

/// The game mode of the match being played or just ended.
void SetGameModeType(franchise::GameModeType type);
[[nodiscard]] franchise::GameModeType GetGameModeType();

}  // namespace shell
