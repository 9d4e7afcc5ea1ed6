// Bitmap fonts rasterised from an outline font of the system (the Debian font set) at the pixel size that the
// screen shows them at, so that they are sharp at 1024 x 768: glyph metrics, the face's kerning pairs, and one
// 4-bit coverage image, in the layout that the renderer's font library reads (docs/FORMATS.md).
#pragma once

#include "content/common/job.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace content {

struct FontRecipe {
    std::string name;
    std::filesystem::path face;  ///< an outline font file
    int pixels = 16;             ///< the em size in pixels
    bool outline = false;        ///< coverage ramp 8-15 for the body and 0-7 for a one-pixel outline
};

/// The characters every font holds: printable ASCII and the Latin-1 letters and signs (181 is the stand-in glyph).
[[nodiscard]] std::vector<uint16_t> FontCharacters();

/// Rasterises the face; a face that cannot be read, or a glyph too large for the format, is a fault of the recipe.
[[nodiscard]] std::vector<std::byte> CompileFont(const FontRecipe& recipe, const std::filesystem::path& where);

/// Every content/fonts/*.toml into one resource file, "fonts.dat": item 0 the directory of names and sizes, then an
/// item per font in file-name order.
void CompileFonts(const Job& job);

}  // namespace content
