// The positioning moves that bring a player onto his spot before the snap: the step in (277), the turn and set (278,
// a variant for each side of the turn) and the shuffle to the spot (279, a variant for each side). The match's
// handler carries the player, so each clip keeps its root in place, settles in a set pose over its last keys and
// ends the command that waits on it.
#pragma once

#include "content/anim/clip_template.h"

namespace content {

void AddPositioningClips(ClipBook& book);

}  // namespace content
