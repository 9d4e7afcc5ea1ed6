// The passer's throwing clip: one variant for each throwing variant that the pass action chooses (standing in the
// pocket, on the move, rolling out, spiking), each with the window of turns it may be chosen for and the release
// inside its window.
#pragma once

#include "content/anim/clip_template.h"

namespace content {

void AddThrowClips(ClipBook& book);

}  // namespace content
