// The match's option cache: 45 settings that match code reads many times a frame, copied once from the settings
// database when a match is set up and then read by index. Also the pad filter that holds game keys back while text
// is being typed, and the counters of the frame steps.
#pragma once

#include <cstdint>

namespace shell {

inline constexpr int32_t kMatchOptionCount = 45;

/// Reads all 45 options into the cache and marks it loaded.
void UserOptLoadAll();
/// The option's value in the database now; 0 for an index with no column, or outside the table.
[[nodiscard]] uint16_t UserOptRead(int32_t index);
[[nodiscard]] uint16_t UserOptGet(int32_t index);
void UserOptClearLoaded();
[[nodiscard]] bool UserOptIsLoaded();

/// Text entry counts up while a screen takes typed text; game keys are held back meanwhile.
void TextEntryBegin();
void TextEntryEnd();
[[nodiscard]] bool IsTextEntryActive();
void SetInputBlocked(bool blocked);
/// Whether the screen flow holds the game's input back while it leaves its screens.
[[nodiscard]] bool InputBlocked();
/// Whether an event may go on to its context.
[[nodiscard]] bool PadEventFilter(uint32_t type);

}  // namespace shell
