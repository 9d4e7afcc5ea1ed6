/*
 * Draws a text field line by line: DrawLayoutText works out the colour once, has each line laid
 * out at the origin, finds its left edge from the alignment and hands the glyphs to DrawGlyphs,
 * which moves them into place and batches them as textured quads. Only the texture is bound here,
 * so the caller sets the movie drawing states first.
 */
#include "ui/movie/movie_text.h"

#include <algorithm>
#include <vector>

#include "render/device/device_layer.h"
#include "render/screen/primitive_batcher.h"

namespace ui {

namespace {

constexpr uint32_t kAlignRight = 1;
constexpr uint32_t kAlignCentre = 2;
constexpr float kChannelMax = 255.0f;
constexpr uint32_t kOutlineColour = 0xFF000000;

uint32_t Pack(float a, float r, float g, float b)
{
    // Rounds to the nearest step: 0.5 gives 128.
    const auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * kChannelMax + 0.5f); };
    return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

void DrawGlyphs(const render::FontInstance& font, const render::FontTexture& texture,
                const std::vector<render::GlyphQuad>& quads, float x, float y, const ShapeTransform& transform,
                StageSize stage, uint32_t argb)
{
    if (!texture.texture)
        return;
    render::SetTextureCached(0, texture.texture);
    const auto clip = [&](float px, float py) {
        const ShapePoint p = TransformPoint(transform, px, py);
        return render::BatchPoint{p.x * 2 / stage.width - 1, 1 - p.y * 2 / stage.height, 0};
    };
    for (const render::GlyphQuad& q : quads) {
        const float left = x + static_cast<float>(q.x);
        const float top = y + static_cast<float>(q.y);
        const float right = left + static_cast<float>(q.width);
        const float bottom = top + static_cast<float>(q.height);
        // The inverse sizes turn texels into texture coordinates: texel 64 with an inverse width
        // of 1/256 gives 0.25.
        const float u0 = static_cast<float>(q.u) * font.inverseWidth;
        const float u1 = static_cast<float>(q.u + q.width) * font.inverseWidth;
        const float v0 = static_cast<float>(q.v) * font.inverseHeight;
        const float v1 = static_cast<float>(q.v + q.height) * font.inverseHeight;
        render::PrimQuadTextured(clip(left, top), {u0, v0}, clip(right, top), {u1, v0}, clip(right, bottom), {u1, v1},
                                 clip(left, bottom), {u0, v1}, argb);
    }
    // Sent before the next call binds another texture, as the inner glyphs do after the outline.
    render::PrimBatchFlush();
}

}  // namespace

uint32_t TextColour(const UiTextLayout& layout, const ColourTransform& t)
{
    // The layout's colours already run from 0 to 1, so the offset is not scaled by 255 here.
    const float alphaOffset = t[4] != 0 ? t[4] - 1 : 0;
    return Pack(layout.colour[3] * t[0] + alphaOffset, layout.colour[0] * t[1] + t[5], layout.colour[1] * t[2] + t[6],
                layout.colour[2] * t[3] + t[7]);
}

void DrawLayoutText(const UiTextLayout& layout, render::FontInstance& font, const ShapeTransform& transform,
                    const ColourTransform& colour, StageSize stage)
{
    if (!(stage.width > 0) || !(stage.height > 0) || !font.font)
        return;
    const uint32_t argb = TextColour(layout, colour);
    const bool outline = (font.font->flags & render::kFontOutline) != 0;
    const float lineHeight = static_cast<float>(render::LLFontLineHeight(font));
    float y = layout.top;
    // Advancing y in the loop header lets empty lines, which are skipped, still take up their
    // height.
    for (size_t i = 0; i < layout.lineCount; ++i, y += lineHeight) {
        const std::string& line = layout.lines[i];
        if (line.empty())
            continue;
        std::vector<render::GlyphQuad> quads;
        if (render::LLFontLayout(font, line, 0, 0, quads) == 0)
            continue;
        const auto width = static_cast<float>(render::LLFontMeasure(font, line, 0));
        float x = layout.left;
        if (layout.align == kAlignRight)
            x = layout.right - width;
        else if (layout.align == kAlignCentre)
            x = (layout.left + layout.right - width) / 2;
        if (outline) {
            // Drawn first, so that the inner glyphs cover it. The mask keeps the text's alpha and
            // blackens the rest: 0x80FF0000 gives 0x80000000.
            DrawGlyphs(font, font.outline, quads, x, y, transform, stage, kOutlineColour & (argb | 0x00FFFFFF));
            DrawGlyphs(font, font.inner, quads, x, y, transform, stage, argb);
        } else {
            DrawGlyphs(font, font.main, quads, x, y, transform, stage, argb);
        }
    }
}

}  // namespace ui
