// The gestures of a speaking player (second-layer animation 0): short one-shots of the head and arms that a line of
// speech carries, picked by the variant number the line names. Each is played on the head and upper-body layers, ends
// on its own and leaves the figure as it found it.
#pragma once

#include "content/anim/clip_template.h"

namespace content {

void AddGestureClips(ClipBook& book);

}  // namespace content
