// Stand-ins for what the coverage code needs of the people and the play set-up before their owners write it.
#pragma once

#include <cstdint>
#include <string_view>

namespace match {
struct FieldPlayer;
}

namespace pending {

/// Applies a named shift adjustment of the team's playbook data to the defence ("Norm", "LB_L", "Blit", ...).
void ApplyDefenceAdjustment(int32_t side, std::string_view name);
/// Lines the defence up again on its formation after its mirror byte changed.
void RealignDefenceFormation(int32_t side);
/// Both pre-snap readiness tests of the match set-up hold: the offence is set and no motion runs.
[[nodiscard]] bool PreSnapReadyForShift();
/// Whether the defender's man target is chosen again in play rather than kept from the play's numbering.
[[nodiscard]] bool ManTargetRepick(const match::FieldPlayer& defender);
/// The person's option that lets the computer throw the ball away for him.
[[nodiscard]] bool ThrowAwayOption();

}  // namespace pending
