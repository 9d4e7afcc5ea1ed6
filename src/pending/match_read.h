// Stand-ins for what a foul's announcement asks of the match's HUD and screens and of the user's control, which are
// not built yet: the HUD's notice that the decision is up, whether a controller was lost (which holds the popup's
// time), and the presentation value that the screens share, which holds an official's signal back while they show
// the foul; with no HUD nothing is noticed, no controller is lost and nothing holds the signal.
#pragma once

#include <cstdint>

namespace match {
struct PlayResult;
}  // namespace match

namespace pending {

/// Tells the match's presentation interrupts that the penalty decision is up; the HUD is not built yet.
void PenaltyDecisionUpNotice();
/// Whether a controller of the user was lost, which holds the popups' time; no controller plays yet.
[[nodiscard]] bool MatchControllerLost();

/// The presentation value that the screens share; -1 while one holds the official's signal back (none does yet).
[[nodiscard]] int32_t SharedPresentationValue();

}  // namespace pending
