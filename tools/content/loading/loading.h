// The loading screens' pictures, "loaddata.dat", drawn from the few numbers of content/loading/pictures.toml: each
// item is a package of its own whose item 0 is the layout text and item 1 a texture image of the background and the
// animation's frames.
#pragma once

#include "content/common/job.h"

namespace content {

void CompileLoadingPictures(const Job& job);

}  // namespace content
