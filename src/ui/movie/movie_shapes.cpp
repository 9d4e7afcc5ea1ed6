/*
 * Parses shape items into groups of triangles, draws them as colour fills or as one textured
 * rectangle, and switches the device between the render states of movies, external objects and 3D
 * drawing. UiShape::Parse builds the shape that both draw functions read; each takes its points
 * through the runtime's transform and then from stage pixels to clip space. DrawShapeFill sets no
 * render states itself, so the caller switches first, while DrawShapeImage switches on its own.
 * The mask state belongs to the caller, but the memo of the last state switch is shared by every
 * switch here.
 */
#include "ui/movie/movie_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/math/matrix_stack.h"
#include "platform/graphics/device.h"
#include "render/device/device_layer.h"
#include "render/device/graphics.h"
#include "render/scene/views.h"
#include "render/screen/primitive_batcher.h"

namespace ui {

namespace {

constexpr float kChannelMax = 255.0f;

// The negated comparison sends NaN to 0 as well, which matters because converting NaN to an
// integer is undefined. Fractions are cut off, not rounded: 127.5 gives 127.
uint8_t Channel(float value)
{
    // Negative results (from negative offsets) become 0, not the 255 that a wrapped unsigned value would give.
    if (!(value > 0))
        return 0;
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
// Only a repeated external switch is skipped on the strength of this memo; the 2D and 3D switches
// reset it and run in full each time.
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
    // Reset because the table below puts ZFunc back to Always: the next external switch must run
    // again to get its depth test.
    drawStateMemo.mode = DrawStateMode::NotSet;
    Apply(kDrawState2D);
    render::SetSamplerStateCached(0, Value(gfx::SamplerState::AddressU), Value(gfx::AddressMode::Clamp));
    render::SetSamplerStateCached(0, Value(gfx::SamplerState::AddressV), Value(gfx::AddressMode::Clamp));
    render::PrimBatchSetShader("screenspace");
}

void SetDrawState3D()
{
    drawStateMemo.mode = DrawStateMode::NotSet;
    // What is still batched was meant for the states set before, so it goes out before the 3D
    // states replace them.
    render::PrimBatchFlush();
    // This table has no ColorWriteEnable entry, so the channel mask stays as it was last set.
    Apply(kDrawState3D);
    render::SetSamplerStateCached(0, Value(gfx::SamplerState::AddressU), Value(gfx::AddressMode::Clamp));
    render::SetSamplerStateCached(0, Value(gfx::SamplerState::AddressV), Value(gfx::AddressMode::Clamp));
}

void SetDrawStateExternal()
{
    if (drawStateMemo.mode == DrawStateMode::External)
        return;
    // The 2D states are the base, and the changes after them replace ZFunc and set stage 0, so
    // this call has to come first. It also resets the memo, which is why the mode is stored last.
    SetDrawState2D();
    render::SetRenderStateCached(Value(gfx::RenderState::ZFunc), Value(gfx::Compare::GreaterEqual));
    render::SetTextureStageStateCached(0, Value(gfx::StageState::ColorOp), Value(gfx::TextureOp::Modulate));
    render::SetTextureStageStateCached(0, Value(gfx::StageState::AlphaOp), Value(gfx::TextureOp::Modulate));
    drawStateMemo.mode = DrawStateMode::External;
}

void RestoreAfterExternal()
{
    ClampAndModulateStage0();
    // The external switch tests depth against the scene, and a figure drawn into its box writes depth and culls;
    // what the movies draw after it (a popup over a screen with a figure box) must draw over the scene again, as
    // every movie shape does.
    Apply(kDrawState2D);
    // The 2D states are back, so an external object that follows has to switch again.
    drawStateMemo.mode = DrawStateMode::NotSet;
}

void ForgetDrawStateMode()
{
    drawStateMemo.mode = DrawStateMode::NotSet;
}

void LoadRuntimeMatrix(const ShapeTransform& transform)
{
    core::Mat4 matrix = core::Mat4Identity();
    // Laid out for row vectors: a, b in the first row, c, d in the second and the translation in
    // the fourth. A point then comes out as in TransformPoint, x' = a * x + c * y + tx.
    matrix[0][0] = transform[0];
    matrix[0][1] = transform[1];
    matrix[1][0] = transform[2];
    matrix[1][1] = transform[3];
    matrix[3][0] = transform[4];
    matrix[3][1] = transform[5];
    (void)core::MatStackSelect(render::ViewMatrixStack());
    // When the stack gives no top matrix there is nothing to load into, and the shader constants
    // are taken from the local matrix instead.
    const core::Mat4* top = core::MatStackTop();
    if (top)
        core::MatStackLoad(matrix);
    (void)render::DevSetVertexShaderConstantF(kMatrixRegister, std::span<const float>((top ? top : &matrix)->m));
}

namespace {

/// Little-endian reads that refuse to run past the item.
class ItemReader {
public:
    explicit ItemReader(std::span<const std::byte> item) : item_(item) {}
    // Compares with what is left instead of adding, so a huge count cannot overflow; the first
    // test keeps the subtraction from wrapping. At position 10 of a 12-byte item, 2 bytes are
    // there and 3 are not.
    [[nodiscard]] bool Has(size_t bytes) const { return at_ <= item_.size() && bytes <= item_.size() - at_; }
    // The caller asks Has first, since the item is indexed directly here. The first byte is the
    // lowest: bytes 0x34, 0x12 read as two give 0x1234. More than 4 bytes do not fit the result.
    uint32_t Unsigned(size_t bytes)
    {
        uint32_t value = 0;
        for (size_t i = 0; i < bytes; ++i)
            value |= static_cast<uint32_t>(item_[at_ + i]) << (8 * i);
        at_ += bytes;
        return value;
    }
    uint8_t Byte() { return static_cast<uint8_t>(Unsigned(1)); }
    float Real()
    {
        const uint32_t bits = Unsigned(4);
        float value = 0;
        // Copies the bit pattern, since reading the integer through a float pointer would break
        // the language's aliasing rules.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    std::span<const std::byte> item_;
    size_t at_ = 0;
};

// Made up of 2 bytes of triangle count, 2 passed over, 4 of fill kind, 4 passed over, 4 colour
// bytes, 4 of image id and six 4-byte floats of the fill matrix. ReadElement tests for the whole
// header once, so a field added there has to be added here too.
constexpr size_t kElementHeaderBytes = 44;
// Three vertices of two 4-byte floats. The item holds no u and v, so those keep their default of
// 0.
constexpr size_t kTriangleBytes = 24;
constexpr size_t kTriangleVertices = 3;
constexpr uint32_t kLastFill = static_cast<uint32_t>(ShapeFill::NotDrawn);

// Reads one element and leaves the reader at the next. Its length is known only from its own
// triangle count, so after a failure the position of what follows is unknown and the caller gives
// up the whole shape.
std::optional<ShapeElement> ReadElement(ItemReader& reader)
{
    if (!reader.Has(kElementHeaderBytes))
        return std::nullopt;
    ShapeElement element;
    const uint32_t triangles = reader.Unsigned(2);
    (void)reader.Unsigned(2);  // not used
    const uint32_t fill = reader.Unsigned(4);
    // Kinds past "not drawn" mean nothing to the host, which then draws nothing, as for "not drawn".
    element.fill = fill <= kLastFill ? static_cast<ShapeFill>(fill) : ShapeFill::NotDrawn;
    (void)reader.Unsigned(4);  // kept, not used by the host
    element.red = reader.Byte();
    element.green = reader.Byte();
    element.blue = reader.Byte();
    element.alpha = reader.Byte();
    element.imageId = reader.Unsigned(4);
    for (float& value : element.fillMatrix)
        value = reader.Real();
    // Tested before the resize, so that memory is only taken for triangles the item really holds.
    // The product is formed in size_t and is at most 65535 * 24 = 1572840 bytes.
    if (!reader.Has(size_t{triangles} * kTriangleBytes))
        return std::nullopt;
    element.vertices.resize(size_t{triangles} * kTriangleVertices);
    for (ShapeVertex& vertex : element.vertices) {
        vertex.x = reader.Real();
        vertex.y = reader.Real();
        // A NaN or an infinity would spoil the bounding box and the clip coordinates, so a single
        // one refuses the shape.
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y))
            return std::nullopt;
    }
    return element;
}

void ExtendBounds(UiShape& shape, bool& first, const ShapeVertex& vertex)
{
    // The first vertex replaces the zeros the box starts with; otherwise a shape lying between x =
    // 50 and x = 80 would get a minX of 0. The caller keeps one flag for all groups, so this
    // happens once a shape.
    if (first) {
        shape.minX = shape.maxX = vertex.x;
        shape.minY = shape.maxY = vertex.y;
        first = false;
        return;
    }
    shape.minX = std::min(shape.minX, vertex.x);
    shape.maxX = std::max(shape.maxX, vertex.x);
    shape.minY = std::min(shape.minY, vertex.y);
    shape.maxY = std::max(shape.maxY, vertex.y);
}

}  // namespace

uint32_t ShapeElement::Colour() const
{
    return (uint32_t{alpha} << 24) | (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
}

// The item is a 2-byte group count, then for each group a 2-byte element count and its elements,
// back to back. A count of 0 groups gives a valid, empty shape, and bytes after the last group are
// ignored.
std::optional<UiShape> UiShape::Parse(uint32_t id, std::span<const std::byte> item)
{
    ItemReader reader(item);
    if (!reader.Has(2))
        return std::nullopt;
    UiShape shape;
    shape.id = id;
    const uint32_t groups = reader.Unsigned(2);
    bool first = true;
    for (uint32_t g = 0; g < groups; ++g) {
        if (!reader.Has(2))
            return std::nullopt;
        const uint32_t elements = reader.Unsigned(2);
        std::vector<ShapeElement>& group = shape.groups.emplace_back();
        for (uint32_t e = 0; e < elements; ++e) {
            std::optional<ShapeElement> element = ReadElement(reader);
            if (!element)
                return std::nullopt;
            // Elements that are not drawn extend the box too, so a shape made only of those still
            // has a rectangle for DrawShapeImage to fill.
            for (const ShapeVertex& vertex : element->vertices)
                ExtendBounds(shape, first, vertex);
            group.push_back(std::move(*element));
        }
    }
    return shape;
}

uint32_t TransformColour(uint32_t argb, const ColourTransform& t)
{
    const auto byte = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFF); };
    // The field holds the offset plus 1 so that 0 can mean none. A field of 0.5 is an offset of
    // -0.5, or -127.5 in channel units, and takes an opaque fill to alpha 127; a field of 1
    // changes nothing.
    const float alphaOffset = t[4] != 0 ? (t[4] - 1) * kChannelMax : 0;
    const uint8_t a = Channel(byte(24) * t[0] + alphaOffset);
    const uint8_t r = Channel(byte(16) * t[1] + t[5] * kChannelMax);
    // The offsets are fractions of the full range, so they are scaled before the sum: red 200 with
    // multiplier 0.5 and offset 0.25 gives 100 + 63.75, stored as 163.
    const uint8_t g = Channel(byte(8) * t[2] + t[6] * kChannelMax);
    const uint8_t b = Channel(byte(0) * t[3] + t[7] * kChannelMax);
    return (uint32_t{a} << 24) | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

ShapePoint TransformPoint(const ShapeTransform& m, float x, float y)
{
    return {m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
}

// Ending a mask only makes it inactive: it stays pending, and its depth clear waits for the next
// begin or for FlushPendingMask. In the sequence begin, end, begin, the second begin finds it
// pending and queues the clear before its own shape is drawn.
bool StepMask(MaskState& mask, ShapeDrawMode mode)
{
    switch (mode) {
    case ShapeDrawMode::Draw:
        return true;
    case ShapeDrawMode::BeginMask:
        // The begin is ignored and its shape is not drawn either, so the mask already active stays
        // as it was written.
        if (mask.active)
            return false;
        if (mask.pending)
            render::GfxQueueDepthClear();
        mask.active = true;
        mask.pending = true;
        return true;
    case ShapeDrawMode::EndMask:
        mask.active = false;
        return false;
    }
    // Reached only by a value that is none of the enumerators, as a cast from an integer can give;
    // nothing is drawn for it.
    return false;
}

void FlushPendingMask(MaskState& mask)
{
    // An active mask is still being tested against, so its depth must stay until it has ended.
    if (mask.active || !mask.pending)
        return;
    render::GfxQueueDepthClear();
    mask.pending = false;
}

void DrawShapeFill(const UiShape& shape, const ShapeTransform& transform, const ColourTransform& colour,
                   float stageWidth, float stageHeight)
{
    // Written as negated comparisons so that NaN is refused along with 0 and negative sizes,
    // before clip divides by them.
    if (!(stageWidth > 0) || !(stageHeight > 0))
        return;
    // Stage pixels, y down, to the screen's clip space, y up.
    const auto clip = [&](const ShapeVertex& vertex) {
        const ShapePoint p = TransformPoint(transform, vertex.x, vertex.y);
        // On a 640 by 480 stage the corner (0, 0) becomes (-1, 1), and the point (320, 120)
        // becomes (0, 0.5).
        return render::BatchPoint{p.x * 2 / stageWidth - 1, 1 - p.y * 2 / stageHeight, 0};
    };
    for (const std::vector<ShapeElement>& group : shape.groups) {
        for (const ShapeElement& element : group) {
            if (element.fill == ShapeFill::NotDrawn || element.vertices.empty())
                continue;
            // No bitmap is ever bound to an element here, so a bitmap fill draws with its vertex colour alone.
            const uint32_t argb = TransformColour(element.Colour(), colour);
            // The bound looks two vertices ahead, so a list whose length is not a multiple of
            // three loses its spare vertices instead of being read past its end.
            for (size_t v = 0; v + 2 < element.vertices.size(); v += kTriangleVertices)
                render::PrimTriangle(clip(element.vertices[v]), clip(element.vertices[v + 1]),
                                     clip(element.vertices[v + 2]), argb);
        }
    }
    // Sent before returning, so the triangles are drawn under the states that are set now, not
    // those of whatever draws next.
    render::PrimBatchFlush();
}

void DrawShapeImage(const UiShape& shape, platform::gfx::Texture* texture, const ImageEdges& edges, uint32_t argb,
                    const ShapeTransform& transform, float stageWidth, float stageHeight, bool maskActive)
{
    if (texture == nullptr || !(stageWidth > 0) || !(stageHeight > 0))
        return;
    const auto clip = [&](float x, float y) {
        const ShapePoint p = TransformPoint(transform, x, y);
        return render::BatchPoint{p.x * 2 / stageWidth - 1, 1 - p.y * 2 / stageHeight, 0};
    };
    // Sets ZFunc to Always, so the mask's depth test has to be set after it.
    SetDrawState2D();
    if (maskActive)
        render::SetRenderStateCached(Value(gfx::RenderState::ZFunc), Value(gfx::Compare::GreaterEqual));
    render::SetTextureCached(0, texture);
    render::SetTextureStageStateCached(0, Value(gfx::StageState::ColorOp), Value(gfx::TextureOp::Modulate));
    render::SetTextureStageStateCached(0, Value(gfx::StageState::AlphaOp), Value(gfx::TextureOp::Modulate));
    // The corners run from top left through top right and bottom right to bottom left, each
    // transformed on its own, so a turned or skewed picture keeps its texture edges on the right
    // sides.
    render::PrimQuadTextured(clip(shape.minX, shape.minY), {edges.u0, edges.v0}, clip(shape.maxX, shape.minY),
                             {edges.u1, edges.v0}, clip(shape.maxX, shape.maxY), {edges.u1, edges.v1},
                             clip(shape.minX, shape.maxY), {edges.u0, edges.v1}, argb);
    // Has to come before the texture is taken off the stage below, since the batched quad is drawn
    // with whatever is bound at that time.
    render::PrimBatchFlush();
    render::SetTextureCached(0, nullptr);
    // These two differ from the 2D table, so movie drawing after a picture needs its states set
    // again. The memo is still reset from SetDrawState2D above, so an external switch that follows
    // runs in full.
    render::SetRenderStateCached(Value(gfx::RenderState::ZWriteEnable), 1);
    render::SetRenderStateCached(Value(gfx::RenderState::ZFunc), Value(gfx::Compare::Less));
}

}  // namespace ui
