// The players' other head and upper-body animations (second-layer animations 2 to 6): random gestures while a player
// waits (2, 5), the talk (3, picked by its first attribute byte), the head at rest with the mouth shapes of speech
// (4), and the held upper-body poses that the rules start with a variant number (6: a break, a catch, a kick, a
// dive, a brace, a throw). Each keeps its root in place: the body's own layers move the player.
#pragma once

#include "content/anim/clip_template.h"

namespace content {

void AddUpperBodyClips(ClipBook& book);

}  // namespace content
