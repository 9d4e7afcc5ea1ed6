#include "render/models/mesh_drawing.h"

#include "core/math/matrix_library.h"
#include "core/math/matrix_stack.h"
#include "pending/render.h"
#include "render/device/device_layer.h"
#include "render/models/render_context.h"
#include "render/pipelines/shader_registry.h"
#include "render/pipelines/vertex_formats.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace render {
namespace {

using platform::gfx::Primitive;
using platform::gfx::Result;

constexpr uint32_t kIndexBytes = 2;
constexpr uint32_t kTriangleIndices = 3;

struct CacheEntry {
    uint32_t vertexOffset = 0;
    uint32_t indexOffset = 0;
    uint64_t sizeKey = 0;  // vertex bytes << 32 | index bytes: wide enough for any ring
    bool dirty = true;
};

struct GeomCacheState {
    std::map<uint64_t, CacheEntry> entries;
    Primitive type = Primitive::TriangleList;
    uint32_t vertexSize = 0;
    int32_t vertexRing = -1;
    int32_t indexRing = -1;
    uint32_t vertexOffset = 0;
    uint32_t indexOffset = 0;
    bool hasIndices = false;
    uint32_t nesting = 0;
    bool rebuildRequested = false;
    uint64_t bytesCopied = 0;
};

struct RingLock {
    DynamicBuffer* ring = nullptr;
    std::byte* write = nullptr;
    uint32_t base = 0;
    uint32_t bytes = 0;
    uint32_t used = 0;
};

struct SharedBatchState {
    bool enabled = false;
    uint32_t nesting = 0;
    int32_t vertexRing = -1;
    int32_t indexRing = -1;
    Primitive type = Primitive::TriangleList;
    RingLock vertices;
    RingLock indices;
    uint32_t stride = 0;
    uint32_t vertexBase = 0;
    uint32_t primitives = 0;
};

struct MatrixBuffer {
    std::vector<core::Mat4> matrices;
    uint32_t used = 0;
    uint32_t baseRegister = 0;
    uint32_t halves = 1;
    uint32_t half = 0;
};

struct MorphState {
    const std::vector<ModelContext::Override>* readOverrides = nullptr;
    ModelContext* write = nullptr;
    std::vector<int16_t> weights;
    uint32_t base = 0;
    uint32_t most = 0;
    Arena* arena = nullptr;
    std::vector<std::byte> accumulator;  // sized to the buffer being morphed, so no buffer overruns it
};

struct MeshState {
    GeomCacheState cache;
    SharedBatchState batch;
    MatrixBuffer vsMatrices;
    MatrixBuffer pose;
    MorphState morph;
};

MeshState& Mesh()
{
    static MeshState state;
    return state;
}

void RebuildCache()
{
    GeomCacheState& c = Mesh().cache;
    c.entries.clear();
    c.rebuildRequested = false;
    DynamicBuffersRewind();
}

void CacheResetCallback(bool invalidate)
{
    if (invalidate)
        Mesh().cache.rebuildRequested = true;
}

// Writes bytes at a fixed place of a ring without moving its offset and without discarding what else it holds.
bool WriteAt(DynamicBuffer* ring, uint32_t offset, std::span<const std::byte> bytes)
{
    if (ring == nullptr || bytes.empty())
        return bytes.empty();
    void* data = nullptr;
    const Result locked =
        ring->vertex != nullptr
            ? ring->vertex->Lock(offset, static_cast<uint32_t>(bytes.size()), data, platform::gfx::kLockNoOverwrite)
            : (ring->index != nullptr ? ring->index->Lock(offset, static_cast<uint32_t>(bytes.size()), data,
                                                          platform::gfx::kLockNoOverwrite)
                                      : Result::InvalidCall);
    if (locked != Result::Ok || data == nullptr)
        return false;
    std::memcpy(data, bytes.data(), bytes.size());
    if (ring->vertex != nullptr)
        (void)ring->vertex->Unlock();
    else
        (void)ring->index->Unlock();
    return true;
}

DynamicBuffer* Ring(int32_t index)
{
    return index < 0 ? nullptr : DynamicBufferAt(static_cast<uint32_t>(index));
}

bool RingFull(DynamicBuffer* ring, size_t bytes)
{
    return ring == nullptr || DynamicBufferOffset(ring) + bytes >= DynamicBufferCapacity(ring);
}

}  // namespace

// Clusters.

Result DrawClusterWith(const ModelContext& context, uint32_t index)
{
    if (context.geom == nullptr || context.image == nullptr || index >= context.geom->clusters.size())
        return Result::Ok;
    const GeomCluster& cluster = context.geom->clusters[index];
    const GeomVertexBuffer& buffer = context.geom->buffers[cluster.vertexBuffer];
    std::span<const std::byte> vertices = context.image->VertexBytes(buffer);
    uint64_t source = buffer.source;
    if (context.overrides && !(*context.overrides)[cluster.vertexBuffer].vertices.empty()) {
        vertices = (*context.overrides)[cluster.vertexBuffer].vertices;
        source = (*context.overrides)[cluster.vertexBuffer].source;
    }
    MaterialApplyIndex(cluster.material);
    ShadersApply();

    PassObject* object = VertexShaderCurrent();
    const ShaderDeviceRecord* record =
        object != nullptr && object->definition != nullptr ? PassDeviceRecord(*object->definition) : nullptr;
    const VertexFormat* format = record != nullptr ? ShaderGeometryFormat(*record) : nullptr;
    const uint32_t vertexSize = GeometryFormatVertexSize(format);
    if (format == nullptr || vertexSize == 0)
        return Result::Ok;
    const auto vertexRing = static_cast<int32_t>(format->vertexRing.ring);
    const auto indexRing = static_cast<int32_t>(format->indexRing.ring);
    const uint32_t vertexBytes = uint32_t{buffer.count} * vertexSize;
    const std::span<const std::byte> indices = context.image->ClusterIndexBytes(cluster);
    const auto type = static_cast<Primitive>(cluster.primitive);
    const uint32_t primitives = cluster.indexCount / kTriangleIndices;
    const bool shared = (format->vertexRing.kind & kRingSharedBatch) != 0;
    if (shared) {
        SharedBatchSetRings(vertexRing, indexRing);
        SharedBatchOpen(type, vertexBytes, static_cast<uint32_t>(indices.size()));
        object->streamDestination = SharedBatchReserveVertices(buffer.count, vertexSize);
        if (object->streamDestination == nullptr) {
            (void)SharedBatchClose();
            return Result::OutOfVideoMemory;
        }
    }
    if (object->streamOut != nullptr)
        (void)object->streamOut(&buffer, vertices.data(), reinterpret_cast<const void*>(ContextUserValue()));
    if (shared) {
        object->streamDestination = nullptr;
        std::vector<uint16_t> list(cluster.indexCount);
        std::memcpy(list.data(), indices.data(), indices.size());
        SharedBatchAdd(nullptr, buffer.count, vertexSize, list);
        SharedBatchAdvance(buffer.count, primitives);
        return SharedBatchClose();
    }
    if (vertices.size() != vertexBytes)
        return Result::InvalidCall;  // the program's vertex size is not the buffer's
    GeomCacheSetRings(vertexRing, indexRing);
    GeomCacheBegin(type, vertexSize);
    Result result = Result::OutOfVideoMemory;
    if (GeomCacheUse(source, vertices, indices))
        result = GeomCacheDraw(buffer.count, primitives);
    GeomCacheEnd();
    return result;
}

Result DrawCluster(uint32_t cluster)
{
    const ModelContext* context = ContextModel();
    return context != nullptr ? DrawClusterWith(*context, cluster) : Result::Ok;
}

Result DrawClusterList(std::span<const uint16_t> clusters)
{
    Result result = Result::Ok;
    for (uint16_t cluster : clusters)
        result = DrawCluster(cluster);
    return result;
}

Result DrawAllClusters()
{
    const ModelContext* context = ContextModel();
    Result result = Result::Ok;
    if (context == nullptr || context->geom == nullptr)
        return result;
    for (uint32_t i = 0; i < context->geom->clusters.size(); ++i)
        result = DrawClusterWith(*context, i);
    return result;
}

const SwapChoice* SwapChoiceGet(const SwapChunk* swap, uint32_t group, uint32_t choice)
{
    if (swap == nullptr || group >= swap->groups.size() || choice >= swap->groups[group].choiceCount)
        return nullptr;
    const uint32_t at = swap->groups[group].firstChoice + choice;
    return at < swap->choices.size() ? &swap->choices[at] : nullptr;
}

uint32_t SwapChoiceClusters(const SwapChunk* swap, std::span<uint16_t> out, uint32_t group, uint32_t choice)
{
    const SwapChoice* found = SwapChoiceGet(swap, group, choice);
    if (found == nullptr)
        return 0;
    for (uint32_t i = 0; i < found->entryCount && i < out.size(); ++i)
        out[i] = swap->clusterList[found->firstEntry + i];
    return found->entryCount;
}

Result DrawSwapChoice(uint32_t group, uint32_t choice)
{
    const ModelContext* context = ContextModel();
    if (context == nullptr)
        return Result::Ok;
    const SwapChoice* found = SwapChoiceGet(context->swap, group, choice);
    if (found == nullptr)
        return Result::Ok;
    return DrawClusterList(std::span(context->swap->clusterList).subspan(found->firstEntry, found->entryCount));
}

// The geometry cache.

void GeomCacheInit()
{
    Mesh().cache = GeomCacheState{};
    DeviceResetCallbackAdd(CacheResetCallback);
}

void GeomCacheShutdown()
{
    DeviceResetCallbackRemove(CacheResetCallback);
    Mesh().cache = GeomCacheState{};
}

void GeomCacheSetRings(int32_t vertexRing, int32_t indexRing)
{
    Mesh().cache.vertexRing = vertexRing;
    Mesh().cache.indexRing = indexRing;
}

void GeomCacheClearRings()
{
    GeomCacheSetRings(-1, -1);
}

void GeomCacheBegin(Primitive type, uint32_t vertexSize)
{
    GeomCacheState& c = Mesh().cache;
    if (c.nesting == 0 && c.rebuildRequested)
        RebuildCache();
    ++c.nesting;
    c.type = type;
    c.vertexSize = vertexSize;
}

bool GeomCacheUse(uint64_t source, std::span<const std::byte> vertices, std::span<const std::byte> indices)
{
    GeomCacheState& c = Mesh().cache;
    DynamicBuffer* vertexRing = Ring(c.vertexRing);
    DynamicBuffer* indexRing = indices.empty() ? nullptr : Ring(c.indexRing);
    if (vertexRing == nullptr || (!indices.empty() && indexRing == nullptr) || c.vertexSize == 0)
        return false;
    if (vertices.size() >= DynamicBufferCapacity(vertexRing) ||
        (indexRing != nullptr && indices.size() >= DynamicBufferCapacity(indexRing)))
        return false;  // could never be placed

    // A ring that this piece would reach the end of starts the cache again, before the piece is looked up; what is
    // placed from then on starts at offset 0.
    if (RingFull(vertexRing, vertices.size()) || (indexRing != nullptr && RingFull(indexRing, indices.size())))
        RebuildCache();
    const uint64_t sizeKey = uint64_t{vertices.size()} << 32 | indices.size();
    auto found = c.entries.find(source);
    if (found != c.entries.end() && found->second.sizeKey != sizeKey) {
        c.entries.erase(found);
        found = c.entries.end();
    }
    if (found == c.entries.end()) {
        // A full table starts the cache again too.
        if (c.entries.size() >= kGeomCacheCapacity)
            RebuildCache();
        // Vertices start on a whole vertex, so that a base vertex can name them.
        uint32_t at = DynamicBufferOffset(vertexRing);
        at = (at + c.vertexSize - 1) / c.vertexSize * c.vertexSize;
        if (at + vertices.size() >= DynamicBufferCapacity(vertexRing)) {
            RebuildCache();
            at = 0;
        }
        CacheEntry entry;
        entry.vertexOffset = at;
        DynamicBufferSetOffset(vertexRing, static_cast<uint32_t>(at + vertices.size()));
        if (indexRing != nullptr) {
            entry.indexOffset = DynamicBufferOffset(indexRing);
            DynamicBufferAdvance(indexRing, static_cast<uint32_t>(indices.size()));
        }
        entry.sizeKey = sizeKey;
        found = c.entries.emplace(source, entry).first;
    }
    CacheEntry& entry = found->second;
    if (entry.dirty) {
        if (!WriteAt(vertexRing, entry.vertexOffset, vertices) ||
            (indexRing != nullptr && !WriteAt(indexRing, entry.indexOffset, indices)))
            return false;
        c.bytesCopied += vertices.size();
        entry.dirty = false;
    }
    c.vertexOffset = entry.vertexOffset;
    c.indexOffset = entry.indexOffset;
    c.hasIndices = indexRing != nullptr;
    DynamicBufferBind(vertexRing, c.vertexSize, indexRing,
                      indexRing != nullptr ? static_cast<int32_t>(entry.vertexOffset / c.vertexSize) : 0);
    return true;
}

Result GeomCacheDraw(uint32_t vertexCount, uint32_t primitiveCount)
{
    const GeomCacheState& c = Mesh().cache;
    if (primitiveCount == 0)
        return Result::Ok;
    if (c.hasIndices)
        return DevDrawIndexedPrimitive(c.type, 0, vertexCount, c.indexOffset / kIndexBytes, primitiveCount);
    return DevDrawPrimitive(c.type, c.vertexOffset / c.vertexSize, primitiveCount);
}

void GeomCacheEnd()
{
    GeomCacheState& c = Mesh().cache;
    if (c.nesting > 0)
        --c.nesting;
}

void GeomCacheMarkDirty(uint64_t source)
{
    auto found = Mesh().cache.entries.find(source);
    if (found != Mesh().cache.entries.end())
        found->second.dirty = true;
}

void GeomCacheRemove(uint64_t source)
{
    Mesh().cache.entries.erase(source);
}

void GeomCacheInvalidateRange(uint64_t first, uint64_t count)
{
    auto& entries = Mesh().cache.entries;
    entries.erase(entries.lower_bound(first),
                  count > UINT64_MAX - first ? entries.end() : entries.lower_bound(first + count));
}

void GeomCacheRequestRebuild()
{
    Mesh().cache.rebuildRequested = true;
}

uint32_t GeomCacheEntries()
{
    return static_cast<uint32_t>(Mesh().cache.entries.size());
}

uint64_t GeomCacheBytesCopied()
{
    return Mesh().cache.bytesCopied;
}

// The shared batch.

void SharedBatchInit()
{
    Mesh().batch = SharedBatchState{};
    Mesh().batch.enabled = true;
}

void SharedBatchDisable()
{
    Mesh().batch.enabled = false;
}

void SharedBatchSetRings(int32_t vertexRing, int32_t indexRing)
{
    SharedBatchState& b = Mesh().batch;
    if (b.nesting != 0)
        return;
    b.vertexRing = vertexRing;
    b.indexRing = indexRing;
}

void SharedBatchClearRings()
{
    SharedBatchSetRings(-1, -1);
}

bool SharedBatchIsOpen()
{
    return Mesh().batch.nesting != 0;
}

namespace {

RingLock LockRing(int32_t index, uint32_t bytes)
{
    RingLock lock;
    lock.ring = Ring(index);
    if (lock.ring == nullptr || bytes == 0)
        return lock;
    bool wrapped = false;
    lock.write = static_cast<std::byte*>(DynamicBufferLock(lock.ring, bytes, wrapped));
    if (lock.write == nullptr)
        return lock;
    lock.base = DynamicBufferOffset(lock.ring);
    lock.bytes = bytes;
    DynamicBufferAdvance(lock.ring, bytes);
    return lock;
}

}  // namespace

void SharedBatchOpen(Primitive type, uint32_t vertexBytes, uint32_t indexBytes)
{
    SharedBatchState& b = Mesh().batch;
    if (b.nesting++ != 0)
        return;
    b.type = type;
    b.vertices = LockRing(b.vertexRing, vertexBytes);
    b.indices = indexBytes != 0 ? LockRing(b.indexRing, indexBytes) : RingLock{};
    b.vertexBase = 0;
    b.primitives = 0;
    b.stride = 0;
}

std::byte* SharedBatchReserveVertices(uint32_t count, uint32_t vertexSize)
{
    SharedBatchState& b = Mesh().batch;
    const uint64_t bytes = uint64_t{count} * vertexSize;
    if (b.nesting == 0 || b.vertices.write == nullptr || b.vertices.used + bytes > b.vertices.bytes)
        return nullptr;
    b.stride = vertexSize;
    return b.vertices.write + b.vertices.used;
}

void SharedBatchAdd(const std::byte* vertices, uint32_t count, uint32_t vertexSize, std::span<const uint16_t> indices)
{
    SharedBatchState& b = Mesh().batch;
    if (b.nesting == 0 || b.vertices.write == nullptr)
        return;
    b.stride = vertexSize;
    if (vertices != nullptr) {
        const uint64_t bytes = uint64_t{count} * vertexSize;
        if (b.vertices.used + bytes > b.vertices.bytes)
            return;
        std::memcpy(b.vertices.write + b.vertices.used, vertices, bytes);
    }
    const uint64_t indexBytes = indices.size_bytes();
    if (!indices.empty() && b.indices.write != nullptr && b.indices.used + indexBytes <= b.indices.bytes) {
        auto* out = reinterpret_cast<uint16_t*>(b.indices.write + b.indices.used);
        for (size_t i = 0; i < indices.size(); ++i)
            out[i] = static_cast<uint16_t>(indices[i] + b.vertexBase);
        b.indices.used += static_cast<uint32_t>(indexBytes);
    }
}

void SharedBatchAdvance(uint32_t vertexCount, uint32_t primitiveCount)
{
    SharedBatchState& b = Mesh().batch;
    if (b.nesting == 0)
        return;
    b.vertices.used += vertexCount * b.stride;
    b.vertexBase += vertexCount;
    b.primitives += primitiveCount;
}

Result SharedBatchClose()
{
    SharedBatchState& b = Mesh().batch;
    if (b.nesting == 0 || --b.nesting != 0)
        return Result::Ok;
    DynamicBufferUnlock(b.vertices.ring);
    DynamicBufferUnlock(b.indices.ring);
    if (b.primitives == 0 || b.stride == 0 || b.vertices.write == nullptr)
        return Result::Ok;
    const uint32_t vertexCount = b.vertices.used / b.stride;
    if (b.indices.write != nullptr) {
        DynamicBufferBind(b.vertices.ring, b.stride, b.indices.ring, static_cast<int32_t>(b.vertices.base / b.stride));
        return DevDrawIndexedPrimitive(b.type, 0, vertexCount, b.indices.base / kIndexBytes, b.primitives);
    }
    DynamicBufferBind(b.vertices.ring, b.stride, nullptr, 0);
    return DevDrawPrimitive(b.type, b.vertices.base / b.stride, b.primitives);
}

// Matrix buffers.

void VSMatrixBufferInit(uint32_t capacity, uint32_t baseRegister)
{
    MatrixBuffer& m = Mesh().vsMatrices;
    m = MatrixBuffer{};
    m.matrices.resize(capacity);
    m.baseRegister = baseRegister;
}

void VSMatrixBufferFree()
{
    Mesh().vsMatrices = MatrixBuffer{};
}

void VSMatrixBufferReset()
{
    Mesh().vsMatrices.used = 0;
}

namespace {

bool TakeSpan(std::span<core::Mat4> room, uint32_t& used, MatrixSpan& span, uint32_t count)
{
    if (count > room.size() - used) {
        span = {};
        return false;
    }
    span = {room.data() + used, count};
    used += count;
    return true;
}

std::span<core::Mat4> PoseHalf()
{
    MatrixBuffer& p = Mesh().pose;
    const size_t half = p.matrices.size() / std::max(p.halves, 1u);
    return std::span(p.matrices).subspan(half * p.half, half);
}

}  // namespace

bool VSMatrixSpanAlloc(MatrixSpan& span, uint32_t count)
{
    MatrixBuffer& m = Mesh().vsMatrices;
    return TakeSpan(m.matrices, m.used, span, count);
}

void VSMatrixSpanFill(const MatrixSpan& span, std::span<const core::Mat4> a, std::span<const core::Mat4> b)
{
    constexpr int kTranslation = 3;
    for (uint32_t i = 0; i < span.count && i < a.size() && i < b.size(); ++i) {
        core::Mat4& out = span.matrices[i];
        for (int c = 0; c < 3; ++c) {
            out[0][c] = a[i][0][c];
            out[1][c] = a[i][1][c];
            out[2][c] = b[i][0][c];
            out[3][c] = b[i][1][c];
        }
        out[0][3] = a[i][kTranslation][0];
        out[1][3] = a[i][kTranslation][1];
        out[2][3] = a[i][kTranslation][2];
        out[3][3] = 0;
    }
}

void VSMatrixSpanUpload(const MatrixSpan& span)
{
    const uint32_t count = std::min(span.count, kVSMatrixSpanLimit);
    if (span.matrices == nullptr || count == 0)
        return;
    VSConstantsSetCommit(Mesh().vsMatrices.baseRegister,
                         std::span<const float>(span.matrices[0].m, size_t{count} * 16));
}

void VSMatrixSpanUploadOne(const MatrixSpan& span, uint32_t registerOffset, uint32_t index)
{
    if (span.matrices == nullptr || index >= span.count || registerOffset >= kVSMatrixSpanLimit * 4)
        return;
    VSConstantsSetCommit(Mesh().vsMatrices.baseRegister + registerOffset,
                         std::span<const float>(span.matrices[index].m, 16));
}

void PoseBufferInit(uint32_t capacity, uint32_t halves)
{
    MatrixBuffer& p = Mesh().pose;
    p = MatrixBuffer{};
    p.halves = std::max(halves, 1u);
    p.matrices.resize(size_t{capacity} * p.halves);
}

void PoseBufferFree()
{
    Mesh().pose = MatrixBuffer{};
}

void PoseBufferFlip()
{
    MatrixBuffer& p = Mesh().pose;
    p.half = (p.half + 1) % std::max(p.halves, 1u);
    p.used = 0;
}

bool PoseSpanAlloc(MatrixSpan& span, uint32_t count)
{
    return TakeSpan(PoseHalf(), Mesh().pose.used, span, count);
}

void PoseBuild(const MatrixSpan& span, std::span<const core::Mat4> poseA, std::span<const PoseBone> bones,
               std::span<const core::Mat4> poseB)
{
    if (span.matrices == nullptr || span.count == 0)
        return;
    const core::Mat4* top = core::MatStackTop();
    span.matrices[0] = top != nullptr ? *top : core::Mat4Identity();
    for (uint32_t i = 1; i < span.count && i < bones.size(); ++i) {
        const PoseBone& bone = bones[i];
        if (bone.parent >= i)
            continue;  // a parent must come first; anything else is a damaged bone list
        if (bone.source == kPoseCopyParent) {
            span.matrices[i] = span.matrices[bone.parent];
            continue;
        }
        if (bone.weight == kPoseKeep || bone.source >= poseA.size() || bone.source >= poseB.size())
            continue;
        core::Mat4 blended;
        core::Vek().VekBlendRot(&blended, &poseA[bone.source], &poseB[bone.source], bone.weight / kWeightOne);
        core::Vek().VekMul(&span.matrices[i], &span.matrices[bone.parent], &blended);
    }
}

void SpanClear(MatrixSpan& span)
{
    span.matrices = nullptr;
}

void SpanCopy(MatrixSpan& destination, const MatrixSpan& source)
{
    destination = source;
}

void SpanReset(MatrixSpan& span)
{
    span = {};
}

// The arena.

void ArenaInit(Arena& arena, uint32_t size, uint32_t alignment)
{
    arena.alignment = std::max(alignment, 1u);
    arena.size = (size + arena.alignment - 1) / arena.alignment * arena.alignment;
    arena.storage = std::make_unique<std::byte[]>(arena.size + arena.alignment);
    const auto address = reinterpret_cast<uintptr_t>(arena.storage.get());
    arena.buffer = arena.storage.get() + (arena.alignment - address % arena.alignment) % arena.alignment;
    arena.used = 0;
}

void ArenaFree(Arena& arena)
{
    arena = Arena{};
}

void ArenaReset(Arena& arena)
{
    arena.used = 0;
}

uint32_t ArenaRoom(const Arena& arena)
{
    return arena.size - arena.used;
}

std::byte* ArenaPeek(const Arena& arena, uint32_t bytes)
{
    return arena.buffer != nullptr && bytes <= ArenaRoom(arena) ? arena.buffer + arena.used : nullptr;
}

std::byte* ArenaAlloc(Arena& arena, uint32_t bytes)
{
    std::byte* room = ArenaPeek(arena, bytes);
    if (room == nullptr)
        return nullptr;
    const uint64_t raised = (uint64_t{arena.used} + bytes + arena.alignment - 1) / arena.alignment * arena.alignment;
    arena.used = static_cast<uint32_t>(std::min<uint64_t>(raised, arena.size));
    return room;
}

// Morphs.

void MorphInit(Arena* arena)
{
    Mesh().morph = MorphState{};
    Mesh().morph.arena = arena;
}

void MorphBind(const ModelContext* read, ModelContext& write)
{
    MorphState& m = Mesh().morph;
    m.readOverrides = read != nullptr && read->overrides ? read->overrides.get() : nullptr;
    m.write = &write;
    if (!write.overrides)
        ModelContextAllocOverrides(write);
    m.base = 0;
}

void MorphBindWrite(ModelContext& write)
{
    MorphBind(nullptr, write);
}

void MorphUnbind()
{
    MorphState& m = Mesh().morph;
    m.readOverrides = nullptr;
    m.write = nullptr;
    m.most = 0;
    m.base = 0;
}

void MorphSetWeights(std::span<const int16_t> weights)
{
    Mesh().morph.weights.assign(weights.begin(), weights.end());
}

uint32_t MorphSetWeightsFloat(std::span<const float> weights)
{
    std::vector<int16_t> converted;
    uint32_t nonZero = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        converted.push_back(static_cast<int16_t>(std::clamp(weights[i] * kWeightOne, -32768.0f, 32767.0f)));
        if (i > 0 && converted.back() != 0)
            ++nonZero;
    }
    MorphSetWeights(converted);
    return nonZero;
}

void MorphSetMaxTargets(uint32_t most)
{
    Mesh().morph.most = most;
}

void MorphSetBase(uint32_t index)
{
    Mesh().morph.base = index;
}

namespace {

struct MorphEntry {
    uint32_t cluster;
    uint16_t weight;
    uint16_t vertexBuffer;
    uint8_t flag;
};

std::vector<MorphEntry> CollectTargets(const GeomChunk& geom, uint32_t first)
{
    const MorphState& m = Mesh().morph;
    const uint32_t targets = geom.clusters[first].morphTargets;
    std::vector<MorphEntry> list;
    if (m.base > targets)
        return list;
    auto weightAt = [&](uint32_t offset) {
        return offset < m.weights.size() ? static_cast<uint16_t>(m.weights[offset]) : uint16_t{0};
    };
    const GeomCluster& base = geom.clusters[first + m.base];
    list.push_back({first + m.base, weightAt(m.base), base.vertexBuffer, base.morphFlag});
    const uint32_t end = std::min<uint32_t>(targets + 1, static_cast<uint32_t>(m.weights.size()));
    for (uint32_t j = 0; j < end && list.size() < kMorphListLimit; ++j) {
        if (j == m.base || m.weights[j] == 0)
            continue;
        const GeomCluster& target = geom.clusters[first + j];
        list.push_back({first + j, weightAt(j), target.vertexBuffer, target.morphFlag});
    }
    return list;
}

void KeepStrongest(std::vector<MorphEntry>& list, uint32_t most)
{
    while (most != 0 && list.size() > most) {
        size_t weakest = 0;
        for (size_t i = 1; i < list.size(); ++i)
            if (list[i].weight < list[weakest].weight)
                weakest = i;
        list[weakest] = list.back();
        list.pop_back();
    }
}

void AddDeltas(std::vector<std::byte>& accumulator, uint32_t stride, uint32_t vertexCount,
               std::span<const std::byte> deltas, float weight)
{
    for (size_t at = 0; at + kMorphDeltaBytes <= deltas.size(); at += kMorphDeltaBytes) {
        int16_t d[4];
        int8_t n[3];
        std::memcpy(d, deltas.data() + at, sizeof d);
        std::memcpy(n, deltas.data() + at + sizeof d, sizeof n);
        const auto vertex = static_cast<uint16_t>(d[3]);
        if (vertex >= vertexCount)
            continue;  // a delta for a vertex the base does not have
        float fields[6];
        std::byte* place = accumulator.data() + size_t{vertex} * stride;
        std::memcpy(fields, place, sizeof fields);
        for (int axis = 0; axis < 3; ++axis) {
            fields[axis] += weight * (d[axis] / kMorphPositionScale);
            fields[3 + axis] += weight * (n[axis] / kMorphNormalScale);
        }
        std::memcpy(place, fields, sizeof fields);
    }
}

}  // namespace

bool MorphCluster(uint32_t index)
{
    MorphState& m = Mesh().morph;
    if (m.write == nullptr || m.write->geom == nullptr || m.write->image == nullptr || !m.write->overrides)
        return false;
    const GeomChunk& geom = *m.write->geom;
    if (index >= geom.clusters.size() || geom.clusters[index].morphTargets == 0)
        return false;
    std::vector<MorphEntry> list = CollectTargets(geom, index);
    if (list.empty())
        return false;
    KeepStrongest(list, m.most);
    uint8_t flag = 1;
    for (const MorphEntry& entry : list)
        flag = std::min(flag, entry.flag);
    if (flag != 1 || m.arena == nullptr)
        return false;

    const uint16_t baseBuffer = list.front().vertexBuffer;
    const GeomVertexBuffer& base = geom.buffers[baseBuffer];
    if (base.layout == static_cast<uint16_t>(VertexLayout::MorphDelta))
        return false;
    std::span<const std::byte> source = m.write->image->VertexBytes(base);
    if (m.readOverrides != nullptr && baseBuffer < m.readOverrides->size() &&
        !(*m.readOverrides)[baseBuffer].vertices.empty())
        source = (*m.readOverrides)[baseBuffer].vertices;
    const uint32_t stride = VertexLayoutBytes(base.layout);
    if (source.empty())
        return false;  // a base without vertices has nothing to morph
    m.accumulator.assign(source.begin(), source.end());
    for (size_t i = 1; i < list.size(); ++i) {
        const GeomVertexBuffer& target = geom.buffers[list[i].vertexBuffer];
        if (target.layout == static_cast<uint16_t>(VertexLayout::MorphDelta))
            AddDeltas(m.accumulator, stride, base.count, m.write->image->VertexBytes(target),
                      static_cast<int16_t>(list[i].weight) / kWeightOne);
    }
    std::byte* room = ArenaAlloc(*m.arena, static_cast<uint32_t>(m.accumulator.size()));
    if (room == nullptr)
        return false;  // no room this frame: the base draws unmorphed
    std::memcpy(room, m.accumulator.data(), m.accumulator.size());
    ModelContext::Override& slot = (*m.write->overrides)[baseBuffer];
    slot.vertices = std::span<const std::byte>(room, m.accumulator.size());
    GeomCacheMarkDirty(slot.source);
    return true;
}

void MorphClusters(std::span<const uint16_t> clusters)
{
    for (uint16_t cluster : clusters)
        (void)MorphCluster(cluster);
}

void MorphAllClusters()
{
    MorphState& m = Mesh().morph;
    if (m.write == nullptr || m.write->geom == nullptr)
        return;
    const auto& clusters = m.write->geom->clusters;
    for (uint32_t i = 0; i < clusters.size();) {
        const uint32_t targets = clusters[i].morphTargets;
        if (targets != 0)
            (void)MorphCluster(i);
        i += targets + 1;
    }
}

// Processor skinning.

uint32_t SkinnedStreamOut(const void* entry, const void* source, const void* bones)
{
    const auto* buffer = static_cast<const GeomVertexBuffer*>(entry);
    const auto* input = static_cast<const SkinningInput*>(bones);
    const PassObject* object = VertexShaderCurrent();
    if (object == nullptr || object->streamDestination == nullptr || buffer == nullptr || source == nullptr ||
        input == nullptr || input->pose.empty() || buffer->layout != static_cast<uint16_t>(VertexLayout::Skinned))
        return 0;
    auto* out = static_cast<LitVertex*>(object->streamDestination);
    const auto* vertices = static_cast<const std::byte*>(source);
    for (uint32_t v = 0; v < buffer->count; ++v) {
        const std::byte* in = vertices + size_t{v} * kSkinnedVertexBytes;
        float fields[8];
        float weights[4];
        uint8_t bones[4];
        std::memcpy(fields, in, sizeof fields);
        std::memcpy(weights, in + kSkinnedWeightsOffset, sizeof weights);
        std::memcpy(bones, in + kSkinnedBonesOffset, sizeof bones);
        float total = 0;
        for (float w : weights)
            total += w;
        core::Vec3T position{}, normal{};
        for (int k = 0; k < 4; ++k) {
            if (weights[k] == 0)
                continue;
            const core::Mat4& m = input->pose[bones[k] < input->pose.size() ? bones[k] : 0];
            const float w = total != 0 ? weights[k] / total : 0;
            core::Vec3AddScaled(position, core::Mat4TransformPoint(m, {fields[0], fields[1], fields[2]}), w);
            core::Vec3AddScaled(normal, core::Mat4RotateVec(m, {fields[3], fields[4], fields[5]}), w);
        }
        normal = core::Vec3Normalize(normal);
        out[v] = {position.x, position.y,     position.z, normal.x, normal.y,
                  normal.z,   input->diffuse, fields[6],  fields[7]};
    }
    return buffer->count;
}

}  // namespace render
