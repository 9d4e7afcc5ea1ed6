// The display side of the runtime's frame step: advancing the level roots' timelines, input, the action queue,
// the render walk and collection, as the hooks that the runtime's update and render call.
#pragma once

#include "kiv/runtime/runtime.h"

namespace kiv {

/// Advances every level root that shows a timeline, lowest level first, parents before children.
void KivAdvanceLevels();
/// Gives a target the timeline of the movie attached to it, reading the movie's image the first time a target
/// shows it; a movie whose image is refused leaves the target without a timeline, and the refusal is traced.
void KivAttachLoadedMovie(KivCIH& target, KivMovieEntry& entry);
/// The hooks to hand to `KivSetFrameStepHooks`.
[[nodiscard]] KivFrameStepHooks KivDisplayFrameStepHooks();

}  // namespace kiv
