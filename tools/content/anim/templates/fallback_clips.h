// The last template: a plain one-shot (act now at its middle, the end at its last key) for every clip that the
// match starts and that no template before it gave, so that a clip still waiting for its own template never leaves
// a person in a command that waits for its end.
#pragma once

#include "content/anim/clip_template.h"

namespace content {

void AddFallbackClips(ClipBook& book);

}  // namespace content
