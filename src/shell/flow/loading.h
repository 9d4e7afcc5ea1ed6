// Loading screens and full-screen movies. A loading screen is chosen by its kind, which names a range of pictures
// of "loaddata.dat"; while it runs, the renderer's loading thread keeps it moving. A movie plays from its resource
// file and then puts back the menu music and the office scene it interrupted. A loading-screen file that is damaged
// names itself and ends the run; a missing one, like a missing movie, is skipped with a note.
#pragma once

#include "ui/shell_hooks.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace shell {

inline constexpr std::string_view kLoadingFile = "loaddata.dat";
inline constexpr int32_t kLoadingKinds = 28;
inline constexpr int32_t kNoLoadingScreen = -1;

/// The first item of a kind's range and the item past it; an empty range shows its first item.
struct ItemRange {
    int32_t first;
    int32_t end;
};
[[nodiscard]] ItemRange LoadingItems(int32_t kind);
/// A random item of the kind's range, from a generator made for this one draw.
[[nodiscard]] int32_t PickLoadingItem(int32_t kind, uint32_t seed);

void StartLoadingScreen(int32_t kind);
void StopLoadingScreen();
[[nodiscard]] int32_t LoadingScreenKind();

using ui::MovieSkip;
/// Takes in the taps of every input device so far, as a movie begins: the press that led to it (an answer, a choice)
/// must not cut it short at its first frame.
void MovieSkipArm();
/// The movie player's test each frame: false, noting the movie as skipped, once a button or key of any input device
/// is down; always true when not enabled.
[[nodiscard]] bool MovieSkipCheck(bool enabled);
/// Whether the last movie was cut short by a key.
[[nodiscard]] bool MovieWasSkipped();
/// Plays a movie to its end, or until a key is pressed when it is skippable, streaming it through the buffer (1 MB
/// of its own when none is given); the menu music, the franchise's indexes and the office scene are put back after
/// it, and it returns once no key is down. False in every case.
bool PlayMovie(std::string_view file, int32_t userValue, MovieSkip skip, std::span<std::byte> buffer = {});

/// Turns on the on-screen meters that the command line asks for.
void ApplyMeterSwitches();
[[nodiscard]] bool MetersAllowed();
void ReleaseMeters();
/// Draws the meter list's current line (the frame meter's line index) in white at the meter column, its top at y,
/// in the UI's first font; the height used, 0 when there is no such line or no font.
float DrawMeterLine(float y);
/// Walks the shown meters' lines up the screen from the list's start, one `DrawMeterLine` each.
void DrawMeters();

}  // namespace shell
