// The match's own phase objects, which the phase machine installs as the defaults of their phases.
#pragma once

#include "match/flow/phases/play_phase.h"

namespace match {

[[nodiscard]] PlayPhaseObject& DefaultPreGameObject();
[[nodiscard]] PlayPhaseObject& DefaultPrePlayObject();
[[nodiscard]] PlayPhaseObject& DefaultDuringPlayObject();
[[nodiscard]] PlayPhaseObject& DefaultPostPlayObject();
[[nodiscard]] PlayPhaseObject& DefaultPlayCallObject();
[[nodiscard]] PlayPhaseObject& DefaultGameEndObject();

}  // namespace match
