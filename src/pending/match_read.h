// Stand-ins for what a foul's announcement asks of the match's screens, which are not built yet. They would show the
// accept or decline popup of a called foul: with no screen the user never answers, so the decision's countdown runs
// out and the computer decides for him. They also share a presentation value that holds an official's signal back
// while they show the foul; with no screen nothing holds it.
#pragma once

#include <cstdint>
#include <string_view>

namespace match {
struct PlayResult;
}  // namespace match

namespace pending {

/// Requests a popup of the match's screens with a title, a body and its buttons' captions joined by '|'; the
/// listener is told the button chosen. The match has no screens yet, so nothing shows and nobody answers.
void MatchPopupRequest(std::string_view title, std::string_view body, std::string_view buttons,
                       void (*listener)(int32_t button));
/// Closes the screen on an overlay level when one is up; none is.
void CloseOverlayLevel(int32_t level);
/// Tells the match's presentation interrupts that the penalty decision is up; the HUD is not built yet.
void PenaltyDecisionUpNotice();
/// Whether a controller of the user was lost, which holds the popups' time; no controller plays yet.
[[nodiscard]] bool MatchControllerLost();

/// The presentation value that the screens share; -1 while one holds the official's signal back (none does yet).
[[nodiscard]] int32_t SharedPresentationValue();

}  // namespace pending
