// The letterings drawn onto models at run time, from content/lettering/lettering.toml, as "lettering.dat": a
// resource file whose item 0 is a texture image of one 8-bit indexed picture for each lettering, named for it, and
// whose item n (from 1, in recipe order, named for the lettering too) is that lettering's description, as text:
//     the characters in atlas order
//     row height, space width, spacing, border index, alignment (1 from the left edge, 0 centred)
// Glyphs are rasterised with FreeType and stand side by side in bands of the row height; index 0 is clear and is
// the border, indices 1 to 15 are white at rising coverage.
#pragma once

#include "content/common/job.h"

namespace content {

void CompileLettering(const Job& job);

}  // namespace content
