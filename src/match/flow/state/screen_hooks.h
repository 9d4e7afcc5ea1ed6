// What the match's flow asks of the screen above it: a full-screen transition (the fade into a line-up or a kick-off,
// the white flash between the steps of the game end's ceremony), the closing of the screen on a level (an overlay
// once it is answered, whatever is up as the ceremony takes the screen) and the generic popup that asks the user (the
// half time's break, a challenge, a foul's accept or decline). The shell binds them to the renderer's screen
// transitions, the screen manager and the generic popup; unbound, as in a headless match, nothing shows, nothing
// closes and no popup is answered.
#pragma once

#include <cstdint>
#include <string_view>

namespace match {

struct MatchScreenHooks {
    /// Starts a full-screen transition of that type (1 to 6) over the frames; `colour` is the colour that the fades
    /// from a colour start from.
    void (*transition)(int32_t type, int32_t frames, uint32_t colour) = nullptr;
    /// Closes the screen on that level, when one is up.
    void (*closeLevel)(int32_t level) = nullptr;
    /// Asks the generic popup of that kind, with its title, body and button texts joined by '|'; the listener hears
    /// the index of the button chosen (0 the first).
    void (*popup)(int32_t kind, std::string_view title, std::string_view body, std::string_view buttons,
                  void (*listener)(int32_t button)) = nullptr;
};
/// The generic popup's kinds: one button, two buttons, and the yes-or-no family.
enum class MatchPopupKind : int32_t { OneButton = 0, TwoButtons = 1, YesNo = 2 };
/// Binds the hooks; a default-made set unbinds them.
void SetMatchScreenHooks(const MatchScreenHooks& hooks);

void MatchScreenTransitionStart(int32_t type, int32_t frames, uint32_t colour);
void ScreenLevelClose(int32_t level);
void MatchPopupRequest(MatchPopupKind kind, std::string_view title, std::string_view body, std::string_view buttons,
                       void (*listener)(int32_t button));

}  // namespace match
