/*
 * Keeps coloured line segments in a fixed array until a flush draws them. A line is transformed
 * and coloured when it is added, so later changes to the matrix stack or the current colour leave
 * it alone. The cursor is both the next slot to write and the number of records the flush draws.
 * This state is one static object without a lock, and DebugLinesCreate has to size its arrays
 * before any line is kept.
 */
#include "render/screen/debug_lines.h"

#include "core/math/matrix_stack.h"
#include "render/device/device_layer.h"
#include "render/pipelines/shader_registry.h"

#include <vector>

namespace render {
namespace {

namespace gfx = platform::gfx;

constexpr uint32_t kRecordBytes = sizeof(DebugLineRecord);
constexpr uint32_t kOpaque = 0xFF000000;
// Position takes 12 bytes, colour 4 and two texture coordinate pairs 8 each: 32 in all, the stride
// of DebugLineVertex.
constexpr uint32_t kLineFvf = gfx::fvf::kXyz | gfx::fvf::kDiffuse | (2u << gfx::fvf::kTexCountShift);

struct LineState {
    std::vector<DebugLineRecord> lines;
    // Sized together with lines, because the flush copies up to that many records into it.
    std::vector<DebugLineRecord> drawing;
    size_t cursor = 0;
    uint32_t colour = 0;
};

LineState& Lines()
{
    static LineState state;
    return state;
}

DebugLineVertex Vertex(core::Vec3T p, uint32_t colour)
{
    DebugLineVertex v{};
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    v.colour = colour;
    return v;
}

void SetStageZero(gfx::TextureOp op)
{
    SetTextureStageStateCached(0, static_cast<uint32_t>(gfx::StageState::ColorOp), static_cast<uint32_t>(op));
    SetTextureStageStateCached(0, static_cast<uint32_t>(gfx::StageState::AlphaOp), static_cast<uint32_t>(op));
}

}  // namespace

void DebugLinesCreate(uint32_t bytes)
{
    LineState& s = Lines();
    s.lines.assign(bytes / kRecordBytes, DebugLineRecord{});
    s.drawing.assign(bytes / kRecordBytes, DebugLineRecord{});
    s.cursor = 0;
}

void DebugLinesFree()
{
    Lines().lines = {};
    Lines().drawing = {};
    Lines().cursor = 0;
}

void DebugLinesRewind()
{
    Lines().cursor = 0;
}

void DebugLineColour(uint32_t argb)
{
    Lines().colour = argb;
}

void DebugLineAdd(core::Vec3T from, core::Vec3T to)
{
    LineState& s = Lines();
    // This also keeps the modulo below from dividing by zero.
    if (s.lines.empty())
        return;
    s.lines[s.cursor] = {Vertex(core::MatStackTransformPoint(from), s.colour),
                         Vertex(core::MatStackTransformPoint(to), s.colour)};
    // A full buffer starts again at its first record, overwriting the oldest lines.
    s.cursor = (s.cursor + 1) % s.lines.size();
}

uint32_t DebugLinesPending()
{
    return static_cast<uint32_t>(Lines().cursor);
}

void DebugLinesFlush()
{
    LineState& s = Lines();
    size_t count = s.cursor;
    std::copy_n(s.lines.begin(), count, s.drawing.begin());
    s.cursor = 0;
    // With nothing pending the device states stay as they were.
    if (count == 0)
        return;
    if (VertexShaderFind("stock") != nullptr)
        VertexShaderSetTop("stock");
    else
        (void)SetFVFCached(kLineFvf);
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::Lighting), 0);
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::ZWriteEnable), 1);
    SetStageZero(gfx::TextureOp::Disable);
    for (size_t i = 0; i < count; ++i) {
        DebugLineRecord line = s.drawing[i];
        // A colour given without alpha still shows: 0x00FF0000 becomes 0xFFFF0000.
        line.from.colour |= kOpaque;
        line.to.colour |= kOpaque;
        (void)DevDrawPrimitiveUP(gfx::Primitive::LineList, 1, &line, sizeof(DebugLineVertex));
    }
    // Textured draws that follow need stage zero combining again after the lines switched it off.
    SetStageZero(gfx::TextureOp::Modulate);
}

}  // namespace render
