// The scoop of a ball off the ground (48): the player bends and reaches so that his forearms meet a ball lying a
// stride in front of his feet at the contact moment, one-handed to either side or with both hands straight ahead.
// The contact is where the forearm pocket is lowest, and each variant's rule record says where and when that is.
#pragma once

#include "content/anim/clip_template.h"

namespace content {

void AddPickupClips(ClipBook& book);

}  // namespace content
