// The display side of the runtime's frame step: advancing the level roots' timelines, input, the action queue,
// the render walk and collection, as the hooks that the runtime's update and render call.
#pragma once

#include "kiv/runtime.h"

namespace kiv {

/// Advances every level root that shows a timeline, lowest level first, parents before children.
void KivAdvanceLevels();
/// The hooks to hand to `KivSetFrameStepHooks`.
[[nodiscard]] KivFrameStepHooks KivDisplayFrameStepHooks();

}  // namespace kiv
