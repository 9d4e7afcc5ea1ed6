// The save offered before the office's calendar jumps ahead to a task: while it waits it is the one pending save
// prompt. With auto-save on it saves the career at once; otherwise it asks, and a yes opens the saved files, where
// the user saves. The jump is made once the save has succeeded, or at once when the user declines to save; leaving
// the saved files without saving, or cancelling, makes no jump.
#pragma once

#include <cstdint>

#include "franchise/season/season_manager.h"

namespace ui {

/// How the prompt makes the jump once it may.
using TaskJump = void (*)(franchise::RowId task);

/// Starts the prompt for the task; false, and nothing started, while no career runs (the caller jumps itself).
bool JumpSavePromptStart(franchise::RowId task, TaskJump jump);
[[nodiscard]] bool JumpSavePromptPending();

/// The ends of a pending prompt's save that the saved files report.
inline constexpr int32_t kJumpSaveDone = 0;
inline constexpr int32_t kJumpSaveListGone = 3;
/// Ends the pending prompt: after a successful save it jumps; with any other code it only lets go.
void JumpSavePromptFinish(int32_t code);

}  // namespace ui
