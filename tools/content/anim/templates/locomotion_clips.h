// The players' locomotion: standing, the run cycle with its blend list of speeds, starts, stops, turns in place,
// shuffles and turn blends.
#pragma once

#include "content/anim/clip_template.h"

namespace content {

void AddLocomotionClips(ClipBook& book);

}  // namespace content
