// The shapes of the menu movies, drawn by the host. A compiled movie's shape is a rectangle with a solid fill; the
// runtime decides what is drawn where, and hands the host its transform and colour transform before each shape.
// The fill goes to the renderer's batcher as one quad, its colour through the colour transform. Masks are one level
// deep: a begin while a mask is active is ignored.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace ui {

struct UiShape {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    uint32_t colour = 0;  ///< 0xAARRGGBB
};

/// The shape record of character `index` in a movie image whose root record is at `rootOffset`; nothing when the
/// character is not a shape or any offset falls outside the image.
[[nodiscard]] std::optional<UiShape> ReadMovieShape(std::span<const uint8_t> image, uint32_t rootOffset,
                                                    uint32_t index);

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

/// Draws a shape's fill through the batcher, the stage (of that size in pixels) filling the screen.
void DrawShapeFill(const UiShape& shape, const ShapeTransform& transform, const ColourTransform& colour,
                   float stageWidth, float stageHeight);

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
