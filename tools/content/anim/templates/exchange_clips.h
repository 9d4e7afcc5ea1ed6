// The exchange of the ball between two backs: the hand-off clip that giver and taker play together, the runner's own
// take of the ball, and the catalogue class whose entries pair the two for every exchange type, a real hand-off or
// a fake, with the giver beside, ahead of or behind the runner.
#pragma once

#include "content/anim/clip_template.h"

namespace content {

void AddExchangeClips(ClipBook& book);

}  // namespace content
