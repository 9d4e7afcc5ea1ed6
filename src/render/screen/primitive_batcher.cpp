/*
 * Gathers vertices in one fixed buffer and sends them to the device in as few draws as the state
 * changes allow. A primitive call opens a batch through PrimBatchBegin, which flushes if the type,
 * modulation or texturing differs, then takes space from Room and writes its vertices there.
 * PrimBatchFlush picks the pipeline and draws whatever is pending. The state is one static object
 * without a lock, so calls must not overlap. Textures and other device states are not tracked:
 * flush before changing them.
 */
#include "render/screen/primitive_batcher.h"

#include "render/device/device_layer.h"
#include "render/pipelines/shader_registry.h"

#include <string>
#include <vector>

namespace render {
namespace {

using platform::gfx::Primitive;
using platform::gfx::StageState;
using platform::gfx::TextureOp;

// "None": no batch is open yet.
constexpr auto kNoPrimitive = static_cast<Primitive>(0x7FFFFFFF);
constexpr uint32_t kTriangleVertices = 3;
constexpr uint32_t kLineVertices = 2;

struct BatchState {
    std::vector<BatchVertex> buffer;
    // Vertices pending at the front of the buffer; never above kBatchCapacity.
    uint32_t used = 0;
    Primitive type = kNoPrimitive;
    BatchModulate modulate = BatchModulate::On;
    BatchTexture textured = BatchTexture::On;
    // Looked up by name at each flush that has vertices, so a pipeline registered later is picked
    // up without telling the batcher.
    std::string shader = "stock";
};

BatchState& Batch()
{
    static BatchState state;
    return state;
}

void SetStageOp(StageState type, TextureOp op)
{
    SetTextureStageStateCached(0, static_cast<uint32_t>(type), static_cast<uint32_t>(op));
}

// Six vertices make 3 lines, 2 separate triangles, or 4 triangles as a strip or fan. The test
// against 2 keeps the unsigned subtraction from wrapping.
uint32_t PrimitiveCount(Primitive type, uint32_t vertices)
{
    switch (type) {
    case Primitive::LineList:
        return vertices / 2;
    case Primitive::TriangleList:
        return vertices / kTriangleVertices;
    case Primitive::TriangleStrip:
    case Primitive::TriangleFan:
        return vertices >= 2 ? vertices - 2 : 0;
    default:
        return vertices;
    }
}

// Room for a primitive of n vertices, flushing first when it does not fit.
BatchVertex* Room(uint32_t n)
{
    BatchState& s = Batch();
    // A request larger than the whole buffer could not fit even after a flush. An empty buffer
    // means the batcher is not initialised or is shut down, and callers then draw nothing.
    if (n > kBatchCapacity || s.buffer.empty())
        return nullptr;
    // With 2 places left and n = 6, the pending vertices are drawn and the new ones start at index
    // 0. The batch's type and modes stay as they are.
    if (kBatchCapacity - s.used < n)
        PrimBatchFlush();
    BatchVertex* room = &s.buffer[s.used];
    // The space counts as used at once, so the caller must fill all n vertices before the next
    // flush.
    s.used += n;
    return room;
}

BatchVertex Vertex(BatchPoint p, uint32_t colour, BatchUv uv = {0, 0}, BatchUv uv2 = {0, 0})
{
    return {p.x, p.y, p.z, colour, uv.u, uv.v, uv2.u, uv2.v};
}

// The batch is opened before space is taken, because opening may flush and reset the write
// position. The list must hold whole triangles, three vertices each, or those that follow in the
// batch would be grouped wrongly.
void Write(BatchTexture textured, std::initializer_list<BatchVertex> vertices)
{
    PrimBatchBegin(Primitive::TriangleList, BatchModulate::On, textured);
    BatchVertex* room = Room(static_cast<uint32_t>(vertices.size()));
    if (room == nullptr)
        return;
    for (const BatchVertex& v : vertices)
        *room++ = v;
}

// Two triangles over the rectangle's corners, in the order (x0,y0) (x1,y0) (x1,y1), (x1,y1) (x0,y1) (x0,y0).
void Rect(BatchTexture textured, float x0, float x1, float y0, float y1, std::array<BatchUv, 4> uv,
          std::array<uint32_t, 4> c)
{
    // The corners go round the rectangle, and the colours and texture coordinates use the same
    // order.
    BatchVertex a = Vertex({x0, y0, 0}, c[0], uv[0]);
    BatchVertex b = Vertex({x1, y0, 0}, c[1], uv[1]);
    BatchVertex d = Vertex({x1, y1, 0}, c[2], uv[2]);
    BatchVertex e = Vertex({x0, y1, 0}, c[3], uv[3]);
    Write(textured, {a, b, d, d, e, a});
}

BatchVertex* StripRoom(Primitive type, uint32_t count, BatchModulate modulate, BatchTexture textured)
{
    PrimBatchBegin(type, modulate, textured);
    return Room(count);
}

}  // namespace

// With no type set, the first PrimBatchBegin always counts as a change and stores its own
// settings.
void PrimBatchInit()
{
    BatchState& s = Batch();
    s.buffer.assign(kBatchCapacity, BatchVertex{});
    s.used = 0;
    s.type = kNoPrimitive;
    s.modulate = BatchModulate::On;
    s.textured = BatchTexture::On;
    s.shader = "stock";
}

// Pending vertices are discarded, not drawn. Afterwards Room returns null and the primitive calls
// write nothing.
void PrimBatchShutdown()
{
    Batch().buffer = {};
    Batch().used = 0;
}

// The name is read at the flush, so vertices already pending are drawn with the new one; flush
// first if they belong to the old. An empty name makes the flush leave the current pipeline alone.
void PrimBatchSetShader(std::string_view name)
{
    Batch().shader = std::string(name);
}

void PrimBatchFlush()
{
    BatchState& s = Batch();
    if (s.used == 0)
        return;
    // A pipeline the registry does not hold yet, or whose program is not made yet, is drawn with the batch's
    // own vertex format, and for "screenspace" with positions that are already in clip space.
    PassObject* pipeline = s.shader.empty() ? nullptr : VertexShaderFind(s.shader);
    const ShaderDeviceRecord* record = pipeline != nullptr ? pipeline->definition->device : nullptr;
    // A record with neither a vertex declaration nor a vertex format cannot tell the device how to
    // read the buffer.
    bool bindable = record != nullptr && (record->declaration != nullptr || record->fvf != 0);
    if (bindable) {
        VertexShaderSetTop(s.shader.c_str());
    } else if (!s.shader.empty()) {
        VertexShaderSetTop(nullptr);
        (void)SetFVFCached(kBatchVertexFvf);
        if (s.shader == "screenspace") {
            // Identity in all three slots passes the clip-space positions through unchanged. The
            // transforms are not put back here.
            const platform::gfx::Matrix4 identity;
            DevSetTransform(platform::gfx::TransformSlot::World, identity);
            DevSetTransform(platform::gfx::TransformSlot::View, identity);
            DevSetTransform(platform::gfx::TransformSlot::Projection, identity);
        }
    }
    (void)DevDrawPrimitiveUP(s.type, PrimitiveCount(s.type, s.used), s.buffer.data(), sizeof(BatchVertex));
    // Only the count is reset; type, modes and shader name remain for the vertices that follow.
    s.used = 0;
}

void PrimBatchBegin(Primitive type, BatchModulate modulate, BatchTexture textured)
{
    BatchState& s = Batch();
    if (type != s.type || modulate != s.modulate || textured != s.textured) {
        // Has to come before the new values are stored, since the flush draws the old vertices
        // with the stored type. The stage operations further down are also still the old ones at
        // this point.
        PrimBatchFlush();
        s.type = type;
        s.modulate = modulate;
        s.textured = textured;
    }
    if (textured == BatchTexture::On) {
        // SelectArg1 takes the first colour argument alone instead of multiplying the two; alpha
        // is multiplied either way.
        SetStageOp(StageState::ColorOp, modulate == BatchModulate::On ? TextureOp::Modulate : TextureOp::SelectArg1);
        SetStageOp(StageState::AlphaOp, TextureOp::Modulate);
    } else {
        SetStageOp(StageState::ColorOp, TextureOp::Disable);
        SetStageOp(StageState::AlphaOp, TextureOp::Disable);
    }
}

// Needs a PrimBatchBegin before it to set the type. The pointer may be null and must not be kept
// past the next batcher call, which may flush and reuse the space.
BatchVertex* PrimBatchReserve(uint32_t n)
{
    return Room(n);
}

// Stage zero returns to modulate, so an untextured batch does not leave texturing off for later
// draws.
void PrimBatchEnd()
{
    PrimBatchFlush();
    SetStageOp(StageState::ColorOp, TextureOp::Modulate);
    SetStageOp(StageState::AlphaOp, TextureOp::Modulate);
}

uint32_t PrimBatchPending()
{
    return Batch().used;
}

void PrimQuad(BatchPoint p0, BatchPoint p1, BatchPoint p2, BatchPoint p3, uint32_t colour)
{
    PrimQuadColours(p0, colour, p1, colour, p2, colour, p3, colour);
}

// Split along the diagonal from p0 to p2, as p0 p1 p2 and p2 p3 p0, so the points must go round
// the outline and not zigzag.
void PrimQuadColours(BatchPoint p0, uint32_t c0, BatchPoint p1, uint32_t c1, BatchPoint p2, uint32_t c2, BatchPoint p3,
                     uint32_t c3)
{
    Write(BatchTexture::Off,
          {Vertex(p0, c0), Vertex(p1, c1), Vertex(p2, c2), Vertex(p2, c2), Vertex(p3, c3), Vertex(p0, c0)});
}

void PrimTriangle(BatchPoint p0, BatchPoint p1, BatchPoint p2, uint32_t colour)
{
    PrimTriangleColours(p0, colour, p1, colour, p2, colour);
}

void PrimTriangleColours(BatchPoint p0, uint32_t c0, BatchPoint p1, uint32_t c1, BatchPoint p2, uint32_t c2)
{
    Write(BatchTexture::Off, {Vertex(p0, c0), Vertex(p1, c1), Vertex(p2, c2)});
}

void PrimQuadTextured(BatchPoint p0, BatchUv uv0, BatchPoint p1, BatchUv uv1, BatchPoint p2, BatchUv uv2, BatchPoint p3,
                      BatchUv uv3, uint32_t colour)
{
    Write(BatchTexture::On, {Vertex(p0, colour, uv0), Vertex(p1, colour, uv1), Vertex(p2, colour, uv2),
                             Vertex(p2, colour, uv2), Vertex(p3, colour, uv3), Vertex(p0, colour, uv0)});
}

// The second coordinate set travels in the vertex alone; only stage zero is set up here, so the
// caller prepares whatever stage reads it.
void PrimQuadTextured2(BatchPoint p0, BatchUv uv0, BatchUv uv0b, BatchPoint p1, BatchUv uv1, BatchUv uv1b,
                       BatchPoint p2, BatchUv uv2, BatchUv uv2b, BatchPoint p3, BatchUv uv3, BatchUv uv3b,
                       uint32_t colour)
{
    BatchVertex a = Vertex(p0, colour, uv0, uv0b);
    BatchVertex b = Vertex(p1, colour, uv1, uv1b);
    BatchVertex c = Vertex(p2, colour, uv2, uv2b);
    BatchVertex d = Vertex(p3, colour, uv3, uv3b);
    Write(BatchTexture::On, {a, b, c, c, d, a});
}

void PrimTriangleTextured(BatchPoint p0, BatchUv uv0, BatchPoint p1, BatchUv uv1, BatchPoint p2, BatchUv uv2,
                          uint32_t colour)
{
    Write(BatchTexture::On, {Vertex(p0, colour, uv0), Vertex(p1, colour, uv1), Vertex(p2, colour, uv2)});
}

void PrimRect(float x0, float x1, float y0, float y1, uint32_t colour)
{
    Rect(BatchTexture::Off, x0, x1, y0, y1, {}, {colour, colour, colour, colour});
}

// The two digits name the corner: c10 belongs to x1 and y0, c01 to x0 and y1.
void PrimRectColours(float x0, float x1, float y0, float y1, uint32_t c00, uint32_t c10, uint32_t c11, uint32_t c01)
{
    Rect(BatchTexture::Off, x0, x1, y0, y1, {}, {c00, c10, c11, c01});
}

// Both x values come before both y values, and likewise both tu before both tv.
void PrimRectTextured(float x0, float x1, float y0, float y1, float tu0, float tu1, float tv0, float tv1,
                      uint32_t colour)
{
    PrimRectTexturedColours(x0, x1, y0, y1, tu0, tu1, tv0, tv1, colour, colour, colour, colour);
}

void PrimRectTexturedColours(float x0, float x1, float y0, float y1, float tu0, float tu1, float tv0, float tv1,
                             uint32_t c00, uint32_t c10, uint32_t c11, uint32_t c01)
{
    Rect(BatchTexture::On, x0, x1, y0, y1, {BatchUv{tu0, tv0}, {tu1, tv0}, {tu1, tv1}, {tu0, tv1}},
         {c00, c10, c11, c01});
}

// Lines use their own primitive type, so switching between lines and triangles costs a flush each
// time.
void PrimLine(BatchPoint p0, uint32_t c0, BatchPoint p1, uint32_t c1)
{
    PrimBatchBegin(Primitive::LineList, BatchModulate::On, BatchTexture::Off);
    BatchVertex* room = Room(kLineVertices);
    if (room == nullptr)
        return;
    room[0] = Vertex(p0, c0);
    room[1] = Vertex(p1, c1);
}

void PrimStrip(std::span<const BatchPoint> points, uint32_t colour)
{
    BatchVertex* room = PrimStripReserveFlat(static_cast<uint32_t>(points.size()));
    // The null test sits in the loop condition, so a refused reservation skips the writing.
    for (size_t i = 0; room != nullptr && i < points.size(); ++i)
        room[i] = Vertex(points[i], colour);
}

// Points beyond the end of uvs get the coordinate 0, 0; extra coordinates are ignored.
void PrimStripTextured(std::span<const BatchPoint> points, std::span<const BatchUv> uvs, uint32_t colour,
                       BatchModulate modulate)
{
    BatchVertex* room = PrimStripReserve(static_cast<uint32_t>(points.size()), modulate);
    for (size_t i = 0; room != nullptr && i < points.size(); ++i)
        room[i] = Vertex(points[i], colour, i < uvs.size() ? uvs[i] : BatchUv{0, 0});
}

// The caller writes the vertices itself, all count of them, after testing the pointer for null.
BatchVertex* PrimStripReserve(uint32_t count, BatchModulate modulate)
{
    return StripRoom(Primitive::TriangleStrip, count, modulate, BatchTexture::On);
}

BatchVertex* PrimStripReserveFlat(uint32_t count)
{
    return StripRoom(Primitive::TriangleStrip, count, BatchModulate::On, BatchTexture::Off);
}

// The first vertex is the centre shared by all triangles: 5 vertices give 3.
BatchVertex* PrimFanReserveFlat(uint32_t count)
{
    return StripRoom(Primitive::TriangleFan, count, BatchModulate::On, BatchTexture::Off);
}

}  // namespace render
