// What the match's flow asks of the screen above it: a full-screen transition (the fade into a line-up or a kick-off,
// the white flash between the steps of the game end's ceremony) and the closing of the screen on a level (an overlay
// once it is answered, whatever is up as the ceremony takes the screen). The shell binds them to the renderer's
// screen transitions and to the screen manager; unbound, as in a headless match, nothing shows and nothing closes.
#pragma once

#include <cstdint>

namespace match {

struct MatchScreenHooks {
    /// Starts a full-screen transition of that type (1 to 6) over the frames; `colour` is the colour that the fades
    /// from a colour start from.
    void (*transition)(int32_t type, int32_t frames, uint32_t colour) = nullptr;
    /// Closes the screen on that level, when one is up.
    void (*closeLevel)(int32_t level) = nullptr;
};
/// Binds the hooks; a default-made set unbinds them.
void SetMatchScreenHooks(const MatchScreenHooks& hooks);

void MatchScreenTransitionStart(int32_t type, int32_t frames, uint32_t colour);
void ScreenLevelClose(int32_t level);

}  // namespace match
