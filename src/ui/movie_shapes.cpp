/*
 * Sets the device states for flat movie drawing, for the game's 3D and for objects the game draws
 * inside a movie, and turns filled rectangles of a movie image into quads. A shape passes from
 * `ReadMovieShape` to `DrawShapeFill`, which transforms its colour and corners and hands them to
 * the batcher. The state switches share one memo, so a repeated external switch costs nothing, but
 * it has to be forgotten when other code touches the device. Mask progress lives in the caller's
 * `MaskState`, stepped by `StepMask` and finished by `FlushPendingMask`.
 */
#include "ui/movie_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/math/matrix_stack.h"
#include "platform/graphics/device.h"
#include "render/device_layer.h"
#include "render/graphics.h"
#include "render/primitive_batcher.h"
#include "render/views.h"

namespace ui {

namespace {

constexpr uint32_t kShapeKind = 1;
constexpr uint32_t kCharacterCountAt = 20;
constexpr uint32_t kCharacterTableAt = 24;
// Unlike the two offsets above, which count from the root, this one and the colour's count from
// the shape's own record. The colour word at 24 ends the record, hence 28 bytes.
constexpr uint32_t kBoundsAt = 8;
constexpr uint32_t kColourAt = 24;
constexpr uint32_t kShapeRecordBytes = 28;
constexpr float kChannelMax = 255.0f;

bool ReadWord(std::span<const uint8_t> image, uint32_t at, uint32_t& out)
{
    // Compares what is left instead of adding to the offset: for 0xFFFFFFFE, `at + 4` would wrap
    // to 2 and pass.
    if (at > image.size() || image.size() - at < 4)
        return false;
    // Copied bytewise because the offset need not be aligned.
    std::memcpy(&out, image.data() + at, 4);
    return true;
}

// NaN fails the comparison too and becomes 0.
uint8_t Channel(float value)
{
    // Negative results (from negative offsets) become 0, not the 255 that a wrapped unsigned value would give.
    if (!(value > 0))
        return 0;
    // Fractions are dropped, so 127.5 gives 127; the `min` brings values between 255 and 256 down
    // to 255.
    return value >= kChannelMax + 1 ? 255 : static_cast<uint8_t>(std::min(value, kChannelMax));
}

namespace gfx = platform::gfx;

struct StateValue {
    gfx::RenderState state;
    uint32_t value;
};
constexpr uint32_t Value(auto e)
{
    return static_cast<uint32_t>(e);
}
constexpr uint32_t kAllChannels = 0xF;

/// Movies draw in painter's order, blended by their alpha, with no depth or culling.
constexpr StateValue kDrawState2D[] = {
    {gfx::RenderState::Lighting, 0},
    {gfx::RenderState::FogEnable, 0},
    {gfx::RenderState::CullMode, Value(gfx::Cull::None)},
    {gfx::RenderState::ColorWriteEnable, kAllChannels},
    {gfx::RenderState::ZFunc, Value(gfx::Compare::Always)},
    {gfx::RenderState::ZWriteEnable, 0},
    {gfx::RenderState::AlphaFunc, Value(gfx::Compare::Greater)},
    {gfx::RenderState::AlphaTestEnable, 1},
    {gfx::RenderState::AlphaRef, 0},
    {gfx::RenderState::AlphaBlendEnable, 1},
    {gfx::RenderState::SrcBlend, Value(gfx::Blend::SrcAlpha)},
    {gfx::RenderState::DestBlend, Value(gfx::Blend::InvSrcAlpha)},
};
/// The game's 3D drawing, as it expects to find the device after the movies.
constexpr StateValue kDrawState3D[] = {
    {gfx::RenderState::Lighting, 0},
    {gfx::RenderState::FogEnable, 0},
    {gfx::RenderState::CullMode, Value(gfx::Cull::CounterClockwise)},
    {gfx::RenderState::ZFunc, Value(gfx::Compare::Less)},
    {gfx::RenderState::ZWriteEnable, 1},
    {gfx::RenderState::AlphaFunc, Value(gfx::Compare::Greater)},
    {gfx::RenderState::AlphaTestEnable, 0},
    {gfx::RenderState::AlphaRef, 0},
    {gfx::RenderState::AlphaBlendEnable, 0},
    {gfx::RenderState::SrcBlend, Value(gfx::Blend::SrcAlpha)},
    {gfx::RenderState::DestBlend, Value(gfx::Blend::InvSrcAlpha)},
};

/// Which of the switches that are memoised ran last.
enum class DrawStateMode : uint8_t { NotSet = 0, Text = 2, External = 3 };
struct DrawStateMemo {
    DrawStateMode mode = DrawStateMode::NotSet;
};
DrawStateMemo drawStateMemo;

constexpr uint32_t kMatrixRegister = 0;

/// What an external object leaves behind for the next: clamped addressing and modulated stage 0.
void ClampAndModulateStage0()
{
    render::SetSamplerStateCached(0, Value(gfx::SamplerState::AddressU), Value(gfx::AddressMode::Clamp));
    render::SetSamplerStateCached(0, Value(gfx::SamplerState::AddressV), Value(gfx::AddressMode::Clamp));
    render::SetTextureStageStateCached(0, Value(gfx::StageState::ColorOp), Value(gfx::TextureOp::Modulate));
    render::SetTextureStageStateCached(0, Value(gfx::StageState::AlphaOp), Value(gfx::TextureOp::Modulate));
}

void Apply(std::span<const StateValue> states)
{
    for (const StateValue& s : states)
        render::SetRenderStateCached(static_cast<uint32_t>(s.state), s.value);
}

}  // namespace

void SetDrawState2D()
{
    // A memo left at External would make the next external switch return early and keep this depth
    // test.
    drawStateMemo.mode = DrawStateMode::NotSet;
    Apply(kDrawState2D);
    render::SetSamplerStateCached(0, Value(gfx::SamplerState::AddressU), Value(gfx::AddressMode::Clamp));
    render::SetSamplerStateCached(0, Value(gfx::SamplerState::AddressV), Value(gfx::AddressMode::Clamp));
    render::PrimBatchSetShader("screenspace");
}

void SetDrawState3D()
{
    drawStateMemo.mode = DrawStateMode::NotSet;
    // Quads still waiting in the batch must go out under the movie's states, before depth and
    // blending change.
    render::PrimBatchFlush();
    Apply(kDrawState3D);
    render::SetSamplerStateCached(0, Value(gfx::SamplerState::AddressU), Value(gfx::AddressMode::Clamp));
    render::SetSamplerStateCached(0, Value(gfx::SamplerState::AddressV), Value(gfx::AddressMode::Clamp));
}

void SetDrawStateExternal()
{
    // Holds only while nobody else has changed the states since; otherwise `ForgetDrawStateMode`
    // must come first.
    if (drawStateMemo.mode == DrawStateMode::External)
        return;
    SetDrawState2D();
    // Replaces the Always of the 2D table; depth writes stay off.
    render::SetRenderStateCached(Value(gfx::RenderState::ZFunc), Value(gfx::Compare::GreaterEqual));
    render::SetTextureStageStateCached(0, Value(gfx::StageState::ColorOp), Value(gfx::TextureOp::Modulate));
    render::SetTextureStageStateCached(0, Value(gfx::StageState::AlphaOp), Value(gfx::TextureOp::Modulate));
    // Must come last, since `SetDrawState2D` resets the mode.
    drawStateMemo.mode = DrawStateMode::External;
}

void RestoreAfterExternal()
{
    ClampAndModulateStage0();
    // The external switch tests depth against the scene, and a figure drawn into its box writes depth and culls;
    // what the movies draw after it (a popup over a screen with a figure box) must draw over the scene again, as
    // every movie shape does.
    Apply(kDrawState2D);
    // Depth is back to Always, so the next external object needs the full switch again.
    drawStateMemo.mode = DrawStateMode::NotSet;
}

// Touches no device state; it just makes the next external switch run in full.
void ForgetDrawStateMode()
{
    drawStateMemo.mode = DrawStateMode::NotSet;
}

void LoadRuntimeMatrix(const ShapeTransform& transform)
{
    // The translation sits in row 3, so a row vector (x, y, 0, 1) gives the same result as
    // `TransformPoint`.
    core::Mat4 matrix = core::Mat4Identity();
    matrix[0][0] = transform[0];
    matrix[0][1] = transform[1];
    matrix[1][0] = transform[2];
    matrix[1][1] = transform[3];
    matrix[3][0] = transform[4];
    matrix[3][1] = transform[5];
    (void)core::MatStackSelect(render::ViewMatrixStack());
    // Taken before the load but read after it, so the upload relies on the load writing into this
    // same element. Without a top, the local matrix is sent instead.
    const core::Mat4* top = core::MatStackTop();
    if (top)
        core::MatStackLoad(matrix);
    (void)render::DevSetVertexShaderConstantF(kMatrixRegister, std::span<const float>((top ? top : &matrix)->m));
}

std::optional<UiShape> ReadMovieShape(std::span<const uint8_t> image, uint32_t rootOffset, uint32_t index)
{
    uint32_t count = 0;
    uint32_t table = 0;
    if (!ReadWord(image, rootOffset + kCharacterCountAt, count) ||
        !ReadWord(image, rootOffset + kCharacterTableAt, table))
        return std::nullopt;
    uint32_t record = 0;
    uint32_t kind = 0;
    // The order matters: the index is checked before its table entry is read. Table and record
    // offsets count from the start of the image, not from the root. Reading the kind proves just
    // four bytes, so the whole record is checked as well: at 980 in an image of 1000 bytes, 20
    // remain and the shape is refused.
    if (index >= count || !ReadWord(image, table + index * 4, record) || !ReadWord(image, record, kind) ||
        kind != kShapeKind || record > image.size() || image.size() - record < kShapeRecordBytes)
        return std::nullopt;
    UiShape shape;
    std::array<float, 4> bounds{};
    std::memcpy(bounds.data(), image.data() + record + kBoundsAt, sizeof(bounds));
    for (float value : bounds) {
        if (!std::isfinite(value))
            return std::nullopt;
    }
    shape.left = bounds[0];
    shape.top = bounds[1];
    shape.right = bounds[2];
    shape.bottom = bounds[3];
    std::memcpy(&shape.colour, image.data() + record + kColourAt, 4);
    return shape;
}

uint32_t TransformColour(uint32_t argb, const ColourTransform& t)
{
    const auto byte = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFF); };
    // The alpha offset is stored with 1 added, and 0 means none: 0.5 gives -127.5, which takes an
    // unscaled alpha of 255 to 127.
    const float alphaOffset = t[4] != 0 ? (t[4] - 1) * kChannelMax : 0;
    const uint8_t a = Channel(byte(24) * t[0] + alphaOffset);
    // Colour offsets are plain fractions of 255: red 100 with factor 1 and offset 0.5 gives 227.
    const uint8_t r = Channel(byte(16) * t[1] + t[5] * kChannelMax);
    const uint8_t g = Channel(byte(8) * t[2] + t[6] * kChannelMax);
    const uint8_t b = Channel(byte(0) * t[3] + t[7] * kChannelMax);
    return (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

ShapePoint TransformPoint(const ShapeTransform& m, float x, float y)
{
    // With {2, 0, 0, 2, 10, 20}, the point (3, 4) lands on (16, 28).
    return {m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
}

// The result tells whether to draw the shape. A second BeginMask before EndMask is refused.
bool StepMask(MaskState& mask, ShapeDrawMode mode)
{
    switch (mode) {
    case ShapeDrawMode::Draw:
        return true;
    case ShapeDrawMode::BeginMask:
        if (mask.active)
            return false;
        // An ended mask that was never flushed is cleared here, so that it does not mix with the
        // new one.
        if (mask.pending)
            render::GfxQueueDepthClear();
        mask.active = true;
        mask.pending = true;
        return true;
    case ShapeDrawMode::EndMask:
        // `pending` stays set, so the mask remains in force for what is drawn next, until it is
        // flushed or replaced.
        mask.active = false;
        return false;
    }
    return false;
}

void FlushPendingMask(MaskState& mask)
{
    // Does nothing while a mask is still being made, and clears just once after it ends.
    if (mask.active || !mask.pending)
        return;
    render::GfxQueueDepthClear();
    mask.pending = false;
}

void DrawShapeFill(const UiShape& shape, const ShapeTransform& transform, const ColourTransform& colour,
                   float stageWidth, float stageHeight)
{
    // Written as negations so that NaN is refused along with zero and negative sizes, before the
    // divisions below.
    if (!(stageWidth > 0) || !(stageHeight > 0))
        return;
    const uint32_t argb = TransformColour(shape.colour, colour);
    // Stage pixels, y down, to the screen's clip space, y up.
    const auto clip = [&](float x, float y) {
        const ShapePoint p = TransformPoint(transform, x, y);
        // On an 854 by 480 stage, (0, 0) becomes (-1, 1) and (427, 240) becomes (0, 0).
        return render::BatchPoint{p.x * 2 / stageWidth - 1, 1 - p.y * 2 / stageHeight, 0};
    };
    render::PrimQuad(clip(shape.left, shape.top), clip(shape.right, shape.top), clip(shape.right, shape.bottom),
                     clip(shape.left, shape.bottom), argb);
    // Sent at once, so a later change of state or mask cannot affect this shape.
    render::PrimBatchFlush();
}

}  // namespace ui
