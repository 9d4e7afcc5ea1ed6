// Paired animations and their catalogue: tackles from eight approach sides, blocks and sheds, each
// with the align item that places the partner; and the catalogue classes (the pair catalogue's set) whose entries
// name a pair animation, its category codes and the roles of the two people.
#pragma once

#include "content/anim/clip_template.h"

namespace content {

void AddPairClips(ClipBook& book);

}  // namespace content
