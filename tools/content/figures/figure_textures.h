// The skivor figures' textures, painted from content/figures/textures.toml and the looks tables: small indexed
// pictures whose palettes hold the bands that the colour recipes recolour per person, written as "skivor_tx.dat"
// (skin, eyes, clothes, hats, decals and the shared extras) and "skivface.dat" (faces, hair and eyebrows). Every
// item is one picture of one side, so that a slot's memory, sized by its first item, holds any other of its items.
#pragma once

#include "content/common/job.h"
#include "content/common/texture_image.h"

#include <string_view>

namespace content {

/// One picture of a pattern, in its neutral palette; `seed` varies the patterns that draw features.
[[nodiscard]] Picture PaintFigureTexture(std::string_view pattern, uint32_t side, uint32_t seed);

void CompileFigureTextures(const Job& job);

}  // namespace content
