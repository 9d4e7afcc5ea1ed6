// Drawing the laid-out lines of a movie's text field with the menus' bitmap fonts: each glyph a textured quad
// through the batcher, placed by the field's alignment, under the movie's transform and colour transform, the stage
// filling the screen as for shapes.
#pragma once

#include "render/screen/bitmap_font.h"
#include "ui/movie/movie_shapes.h"
#include "ui/movie/text_layout.h"

namespace ui {

struct StageSize {
    float width = 0;
    float height = 0;
};

/// The layout's colour through the colour transform, as ARGB; each channel kept within 0..255.
[[nodiscard]] uint32_t TextColour(const UiTextLayout& layout, const ColourTransform& colour);

/// Draws the stored lines; nothing when the font has no textures (no device to make them on).
void DrawLayoutText(const UiTextLayout& layout, render::FontInstance& font, const ShapeTransform& transform,
                    const ColourTransform& colour, StageSize stage);

}  // namespace ui
