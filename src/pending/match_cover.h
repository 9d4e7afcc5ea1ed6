// Stand-ins for what the coverage code needs of the people and the play set-up before their owners write it.
#pragma once

#include <cstdint>

namespace match {
struct FieldPlayer;
}

namespace pending {

/// Both pre-snap readiness tests of the match set-up hold: the offence is set and no motion runs. The offence's set
/// pose is not taken yet (the line-up's set pose is itself a stand-in), so the tests are taken to hold.
[[nodiscard]] bool PreSnapReadyForShift();
/// Whether the coverage scheme asks to choose the defender's man target again in play rather than keep the play's
/// numbering; the scheme kind that decides it is not worked out yet, so it never does.
[[nodiscard]] bool ManTargetRepick(const match::FieldPlayer& defender);
/// The person's option that lets the computer throw the ball away for him, one of the user's play-calling settings,
/// which come with the user's play calling.
[[nodiscard]] bool ThrowAwayOption();

}  // namespace pending
