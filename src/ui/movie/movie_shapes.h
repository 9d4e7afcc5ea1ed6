// The shapes of the menu movies, drawn by the host. Each shape character is a data item of its movie's data file:
// groups of elements, each a fill (solid, bitmap or not drawn) over a list of triangles. The runtime decides what is
// drawn where, and hands the host its transform and colour transform before each shape; the triangles go to the
// renderer's batcher with their colour through the colour transform. Masks are one level deep: a begin while a mask
// is active is ignored.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/device.h"

namespace ui {

/// How an element is filled: a solid colour or a clamped bitmap, a repeating bitmap, or not at all.
enum class ShapeFill : uint32_t { SolidOrClamped = 0, Repeating = 1, RepeatingSmooth = 2, NotDrawn = 3 };

struct ShapeVertex {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
};

struct ShapeElement {
    ShapeFill fill = ShapeFill::SolidOrClamped;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;
    /// The image character of a bitmap fill; none is bound to it until the movie binds its images.
    uint32_t imageId = 0;
    std::array<float, 6> fillMatrix{};
    /// Three vertices a triangle.
    std::vector<ShapeVertex> vertices;

    /// The element's colour as 0xAARRGGBB.
    [[nodiscard]] uint32_t Colour() const;
};

struct UiShape {
    uint32_t id = 0;
    std::vector<std::vector<ShapeElement>> groups;
    /// Over every vertex; all 0 for a shape without triangles.
    float minX = 0;
    float minY = 0;
    float maxX = 0;
    float maxY = 0;

    /// The shape of character `id` from its data item; nothing when the item ends before what it counts, or a
    /// coordinate is not finite.
    [[nodiscard]] static std::optional<UiShape> Parse(uint32_t id, std::span<const std::byte> item);
};

/// The colour transform as the runtime sends it: alpha, red, green, blue multipliers, then the alpha offset field
/// (the offset plus 1; 0 for none) and the red, green, blue offsets in 0..1.
using ColourTransform = std::array<float, 8>;
inline constexpr ColourTransform kIdentityColour{1, 1, 1, 1, 0, 0, 0, 0};

/// A fill colour through the transform, each channel kept within 0..255.
[[nodiscard]] uint32_t TransformColour(uint32_t argb, const ColourTransform& transform);

/// The 2D transform as the runtime sends it: a, b, c, d, tx, ty.
using ShapeTransform = std::array<float, 6>;
struct ShapePoint {
    float x = 0;
    float y = 0;
};
[[nodiscard]] ShapePoint TransformPoint(const ShapeTransform& m, float x, float y);

/// What a draw of a shape does to the single mask level.
enum class ShapeDrawMode : int32_t { Draw = 0, BeginMask = 1, EndMask = 2 };
struct MaskState {
    bool active = false;
    bool pending = false;  ///< a mask is written and not cleared yet
};
/// Moves the mask state for a draw; true when the shape is to be drawn (as fill, or into the mask). A begin over a
/// mask still pending clears that mask first.
bool StepMask(MaskState& mask, ShapeDrawMode mode);
/// Clears a mask that was written and ended, before an external object is drawn; nothing while one is active.
void FlushPendingMask(MaskState& mask);

/// Draws a shape's triangles through the batcher, the stage (of that size in pixels) filling the screen; elements
/// that are not drawn or have no triangles draw nothing.
void DrawShapeFill(const UiShape& shape, const ShapeTransform& transform, const ColourTransform& colour,
                   float stageWidth, float stageHeight);

/// The texture coordinates of a picture's left, top, right and bottom edges.
struct ImageEdges {
    float u0 = 0;
    float v0 = 0;
    float u1 = 1;
    float v1 = 1;
};
/// Draws a picture as one textured rectangle over a shape's bounding box, in that colour (which modulates it),
/// depth-tested against a mask that is being drawn under; then depth writes go on and the depth test is "less".
void DrawShapeImage(const UiShape& shape, platform::gfx::Texture* texture, const ImageEdges& edges, uint32_t argb,
                    const ShapeTransform& transform, float stageWidth, float stageHeight, bool maskActive);

/// The render states of movie drawing, and those of the game's 3D drawing that follow it.
void SetDrawState2D();
void SetDrawState3D();
/// Movie drawing over which an external object (a game picture, a 3D view) is drawn, depth-tested against a
/// mask; set only when the last state set was another. `RestoreAfterExternal` undoes what such an object changed.
void SetDrawStateExternal();
void RestoreAfterExternal();
/// Makes the next switch of draw state run whatever was set before, as after others drew with the device.
void ForgetDrawStateMode();
/// Puts the runtime's current 2D transform on the view's matrix stack and into the vertex shader's first four
/// constant registers, as the external objects and masks are drawn under it.
void LoadRuntimeMatrix(const ShapeTransform& transform);

}  // namespace ui
