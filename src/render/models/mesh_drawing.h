// Mesh drawing: the clusters of a model's geometry reach the device here. A cluster is one draw (an index list, a
// material, a vertex buffer); the current vertex-shader object either lets the device transform the vertices, which a
// geometry cache then keeps at a fixed place in the dynamic buffer rings for as long as they are valid, or writes
// transformed vertices itself into a shared batch that packs many clusters into one draw.
//
// Beside the draws: the pose buffer (bone matrices blended from two animation poses) and the vertex-program matrix
// buffer, both bump allocators emptied each scene; the morph pass, which writes blended copies of vertex buffers
// into an arena and points the model's override array at them; the arena itself; and the processor skinning that
// the skinned vertex programs use.
//
// The geometry cache is keyed by the source's key (GeomVertexBuffer::source, or an override slot's), which is
// never reused, so freed and refilled memory can never be mistaken for vertices already in a ring.
#pragma once

#include "core/math/matrix.h"
#include "render/models/model_image.h"

#include "platform/graphics/device.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace render {

/// The kind bit of a vertex format's ring that asks its pipeline to write into the shared batch.
constexpr uint32_t kRingSharedBatch = 0x2;

// Clusters. Each returns the result of the last draw (Ok when nothing needed drawing).

platform::gfx::Result DrawClusterWith(const ModelContext& context, uint32_t cluster);
platform::gfx::Result DrawCluster(uint32_t cluster);
platform::gfx::Result DrawClusterList(std::span<const uint16_t> clusters);
platform::gfx::Result DrawAllClusters();
/// Nothing for a group or choice out of range, or a listed cluster past the geometry.
platform::gfx::Result DrawSwapChoice(uint32_t group, uint32_t choice);
[[nodiscard]] const SwapChoice* SwapChoiceGet(const SwapChunk* swap, uint32_t group, uint32_t choice);
/// As many as fit in the output; the choice's full count.
uint32_t SwapChoiceClusters(const SwapChunk* swap, std::span<uint16_t> out, uint32_t group, uint32_t choice);

// The geometry cache.

constexpr uint32_t kGeomCacheCapacity = 2048;

/// Also asks for a rebuild at every device reset.
void GeomCacheInit();
void GeomCacheShutdown();
void GeomCacheSetRings(int32_t vertexRing, int32_t indexRing);
void GeomCacheClearRings();
void GeomCacheBegin(platform::gfx::Primitive type, uint32_t vertexSize);
/// Places the source (or finds it placed) and binds the streams; false when the rings cannot hold it.
bool GeomCacheUse(uint64_t source, std::span<const std::byte> vertices, std::span<const std::byte> indices);
platform::gfx::Result GeomCacheDraw(uint32_t vertexCount, uint32_t primitiveCount);
void GeomCacheEnd();
/// The next use copies the source's vertices again, into the same place.
void GeomCacheMarkDirty(uint64_t source);
void GeomCacheRemove(uint64_t source);
/// Removes every source key in [first, first + count).
void GeomCacheInvalidateRange(uint64_t first, uint64_t count);
void GeomCacheRequestRebuild();
/// Entries placed, and the vertex bytes copied into the rings since the start: for tests and the cost report.
[[nodiscard]] uint32_t GeomCacheEntries();
[[nodiscard]] uint64_t GeomCacheBytesCopied();

// The shared batch.

void SharedBatchInit();
void SharedBatchDisable();
/// Ignored while a batch is open.
void SharedBatchSetRings(int32_t vertexRing, int32_t indexRing);
void SharedBatchClearRings();
[[nodiscard]] bool SharedBatchIsOpen();
/// Only the outermost open locks: it must reserve room for all that is added before the matching close.
void SharedBatchOpen(platform::gfx::Primitive type, uint32_t vertexBytes, uint32_t indexBytes);
/// Null when the open batch has no room for them.
std::byte* SharedBatchReserveVertices(uint32_t count, uint32_t vertexSize);
/// Indices are added to the running vertex base; null vertices means they were reserved already.
void SharedBatchAdd(const std::byte* vertices, uint32_t count, uint32_t vertexSize, std::span<const uint16_t> indices);
void SharedBatchAdvance(uint32_t vertexCount, uint32_t primitiveCount);
platform::gfx::Result SharedBatchClose();

// Matrix buffers.

struct MatrixSpan {
    core::Mat4* matrices = nullptr;
    uint32_t count = 0;
};

constexpr uint32_t kVSMatrixCapacity = 8000;
constexpr uint32_t kVSMatrixBaseRegister = 27;
constexpr uint32_t kPoseCapacity = 14000;
/// Vertex-program registers a span may fill: 27 up to 95.
constexpr uint32_t kVSMatrixSpanLimit = 17;

void VSMatrixBufferInit(uint32_t capacity, uint32_t baseRegister);
void VSMatrixBufferFree();
void VSMatrixBufferReset();
/// False, with an empty span, when the buffer has no room.
bool VSMatrixSpanAlloc(MatrixSpan& span, uint32_t count);
void VSMatrixSpanFill(const MatrixSpan& span, std::span<const core::Mat4> first, std::span<const core::Mat4> second);
/// At most kVSMatrixSpanLimit matrices reach the registers.
void VSMatrixSpanUpload(const MatrixSpan& span);
void VSMatrixSpanUploadOne(const MatrixSpan& span, uint32_t registerOffset, uint32_t index);

void PoseBufferInit(uint32_t capacity, uint32_t halves);
void PoseBufferFree();
void PoseBufferFlip();
bool PoseSpanAlloc(MatrixSpan& span, uint32_t count);

/// One bone of a pose: the source bone in both poses (255: copy the parent), its parent, and the blend weight
/// (4096 = pose B alone; 0xFFFF leaves the output as it is).
struct PoseBone {
    uint8_t source = 0;
    uint8_t parent = 0;
    uint16_t weight = 0;
};
constexpr uint8_t kPoseCopyParent = 255;
constexpr uint16_t kPoseKeep = 0xFFFF;
constexpr float kWeightOne = 4096.0f;

/// Output 0 is the top of the matrix stack; each later bone is its blended pose times its parent's output.
void PoseBuild(const MatrixSpan& span, std::span<const core::Mat4> poseA, std::span<const PoseBone> bones,
               std::span<const core::Mat4> poseB);
void SpanClear(MatrixSpan& span);
void SpanCopy(MatrixSpan& destination, const MatrixSpan& source);
void SpanReset(MatrixSpan& span);

// The arena that morph results live in.

struct Arena {
    std::unique_ptr<std::byte[]> storage;
    std::byte* buffer = nullptr;
    uint32_t used = 0;
    uint32_t size = 0;
    uint32_t alignment = 1;
};

void ArenaInit(Arena& arena, uint32_t size, uint32_t alignment);
void ArenaFree(Arena& arena);
void ArenaReset(Arena& arena);
[[nodiscard]] uint32_t ArenaRoom(const Arena& arena);
[[nodiscard]] std::byte* ArenaPeek(const Arena& arena, uint32_t bytes);
/// Null when the bytes do not fit; the used count is raised to the next multiple of the alignment.
std::byte* ArenaAlloc(Arena& arena, uint32_t bytes);

// Morphs.

constexpr uint32_t kMorphListLimit = 128;
constexpr float kMorphPositionScale = 32768.0f;
constexpr float kMorphNormalScale = 64.0f;

/// Without an arena no morph result can be kept, so morphing does nothing.
void MorphInit(Arena* arena);
/// Sources are the write context's geometry, read through the read context's overrides when it has any.
void MorphBind(const ModelContext* read, ModelContext& write);
void MorphBindWrite(ModelContext& write);
void MorphUnbind();
void MorphSetWeights(std::span<const int16_t> weights);
/// The number of non-zero weights after the first.
uint32_t MorphSetWeightsFloat(std::span<const float> weights);
void MorphSetMaxTargets(uint32_t most);
void MorphSetBase(uint32_t index);
/// True when the cluster's group was morphed and its result now overrides the base buffer.
bool MorphCluster(uint32_t cluster);
void MorphClusters(std::span<const uint16_t> clusters);
void MorphAllClusters();

// Processor skinning.

/// The device vertex that the skinned program writes: position, normal, colour, one coordinate pair.
struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(LitVertex) == 36);
constexpr uint32_t kLitVertexFvf = platform::gfx::fvf::kXyz | platform::gfx::fvf::kNormal |
                                   platform::gfx::fvf::kDiffuse | (1u << platform::gfx::fvf::kTexCountShift);

/// What the skinning stream-out reads through the context's user value.
struct SkinningInput {
    std::span<const core::Mat4> pose;
    uint32_t diffuse = 0xFFFFFFFF;
};
/// A stream-out operation (entry: the GeomVertexBuffer, source: its vertices, bones: a SkinningInput): blends each
/// 64-byte vertex by its bones' pose matrices (the weights normalised) into LitVertex records at the current
/// vertex-shader object's destination; a bone index past the pose counts as the first bone. The count written.
uint32_t SkinnedStreamOut(const void* entry, const void* source, const void* bones);

}  // namespace render
