// The immediate-mode batcher: overlays, debug shapes, screen rectangles, simple textured quads, lines and short
// strips are written vertex by vertex into one buffer and drawn from memory when something changes. One batch is
// open at a time: a primitive type and two stage flags (textured, modulated by the vertex colour). Adding a
// primitive of another kind, or running out of room, draws what was collected and starts again. The texture on
// stage 0 and every other state are the caller's, who flushes before changing them.
#pragma once

#include "platform/graphics/device.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace render {

/// The batcher's vertex, in memory order.
struct BatchVertex {
    float x, y, z;
    uint32_t diffuse;
    float tu0, tv0;
    float tu1, tv1;
};
static_assert(sizeof(BatchVertex) == 32);
constexpr uint32_t kBatchVertexFvf =
    platform::gfx::fvf::kXyz | platform::gfx::fvf::kDiffuse | (2u << platform::gfx::fvf::kTexCountShift);
constexpr uint32_t kBatchBufferBytes = 256 * 1024;
constexpr uint32_t kBatchCapacity = kBatchBufferBytes / sizeof(BatchVertex);

struct BatchPoint {
    float x, y, z;
};
struct BatchUv {
    float u, v;
};

/// The stage flags of a batch, as arguments.
enum class BatchTexture : uint8_t { Off = 0, On = 1 };
enum class BatchModulate : uint8_t { Off = 0, On = 1 };

void PrimBatchInit();
void PrimBatchShutdown();
/// The stock vertex-shader object made current at each flush; empty leaves the shader stack alone.
void PrimBatchSetShader(std::string_view name);
/// Draws and empties the batch; an empty one sets nothing and draws nothing.
void PrimBatchFlush();
/// Makes the open batch this kind (flushing when it was another) and sets stage 0 for it.
void PrimBatchBegin(platform::gfx::Primitive type, BatchModulate modulate, BatchTexture textured);
/// Room for n vertices of the open batch, flushing first when they do not fit; null when they never can.
BatchVertex* PrimBatchReserve(uint32_t n);
/// Flushes and sets stage 0 back to modulate.
void PrimBatchEnd();
/// The vertices collected and not drawn yet.
[[nodiscard]] uint32_t PrimBatchPending();

void PrimQuad(BatchPoint p0, BatchPoint p1, BatchPoint p2, BatchPoint p3, uint32_t colour);
void PrimQuadColours(BatchPoint p0, uint32_t c0, BatchPoint p1, uint32_t c1, BatchPoint p2, uint32_t c2, BatchPoint p3,
                     uint32_t c3);
void PrimTriangle(BatchPoint p0, BatchPoint p1, BatchPoint p2, uint32_t colour);
void PrimTriangleColours(BatchPoint p0, uint32_t c0, BatchPoint p1, uint32_t c1, BatchPoint p2, uint32_t c2);
void PrimQuadTextured(BatchPoint p0, BatchUv uv0, BatchPoint p1, BatchUv uv1, BatchPoint p2, BatchUv uv2, BatchPoint p3,
                      BatchUv uv3, uint32_t colour);
/// Both coordinate sets per corner: the first of each pair is set 0.
void PrimQuadTextured2(BatchPoint p0, BatchUv uv0, BatchUv uv0b, BatchPoint p1, BatchUv uv1, BatchUv uv1b,
                       BatchPoint p2, BatchUv uv2, BatchUv uv2b, BatchPoint p3, BatchUv uv3, BatchUv uv3b,
                       uint32_t colour);
void PrimTriangleTextured(BatchPoint p0, BatchUv uv0, BatchPoint p1, BatchUv uv1, BatchPoint p2, BatchUv uv2,
                          uint32_t colour);
void PrimRect(float x0, float x1, float y0, float y1, uint32_t colour);
/// Colours at (x0,y0), (x1,y0), (x1,y1) and (x0,y1).
void PrimRectColours(float x0, float x1, float y0, float y1, uint32_t c00, uint32_t c10, uint32_t c11, uint32_t c01);
void PrimRectTextured(float x0, float x1, float y0, float y1, float tu0, float tu1, float tv0, float tv1,
                      uint32_t colour);
void PrimRectTexturedColours(float x0, float x1, float y0, float y1, float tu0, float tu1, float tv0, float tv1,
                             uint32_t c00, uint32_t c10, uint32_t c11, uint32_t c01);
void PrimLine(BatchPoint p0, uint32_t c0, BatchPoint p1, uint32_t c1);
/// Strips and fans continue the open one until a flush or a change of batch.
void PrimStrip(std::span<const BatchPoint> points, uint32_t colour);
void PrimStripTextured(std::span<const BatchPoint> points, std::span<const BatchUv> uvs, uint32_t colour,
                       BatchModulate modulate);
BatchVertex* PrimStripReserve(uint32_t count, BatchModulate modulate);
BatchVertex* PrimStripReserveFlat(uint32_t count);
BatchVertex* PrimFanReserveFlat(uint32_t count);

}  // namespace render
