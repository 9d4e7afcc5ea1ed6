// The players' and officials' clips that are one shape each: stances that raise the ready event, idles, one-shot
// actions that raise act-now and end, falls that raise down and leave a ground pose, get-ups that raise up, and
// staggers; and the official who places the ball.
#pragma once

#include "content/anim/clip_template.h"

namespace content {

void AddPeopleClips(ClipBook& book);

}  // namespace content
