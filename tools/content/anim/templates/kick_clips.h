// The kicking game's clips: the kicker's set and gestures (26, also the returner's fair-catch wave), the quarterback's
// and long snapper's snap (32), the kick with its run-up and the foot's contact (39) and the holder of a place kick
// (41).
#pragma once

#include "content/anim/clip_template.h"

namespace content {

void AddKickClips(ClipBook& book);

}  // namespace content
