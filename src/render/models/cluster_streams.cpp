/*
 * Turns the source vertices of a cluster into device vertices, moving them by one bone matrix
 * each. The three streams share one path: ReadInput checks the arguments and finds the destination
 * in the current vertex shader object, BoneWalk picks the bone of a vertex, and the result is
 * written in source order. The lit and bump streams also turn the normal and compute a grey from
 * the moved position, while the shadow stream uses one colour throughout. The count of matrix
 * loads is shared by the streams and grows until it is cleared.
 */
#include "render/models/cluster_streams.h"

#include "core/math/matrix_library.h"
#include "render/lighting/light_map.h"
#include "render/lighting/scene_lights.h"
#include "render/models/mesh_drawing.h"
#include "render/models/model_image.h"
#include "render/pipelines/shader_registry.h"
#include "render/pipelines/stock_pipelines.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace render {
namespace {

constexpr uint32_t kGreyMax = 255;
constexpr uint32_t kColourBits = 0x00FFFFFF;
// Bone indices come from single bytes, so no real bone has this value and the first Select of a
// walk loads a matrix.
constexpr uint32_t kNoBone = 0xFFFFFFFF;

struct StreamState {
    uint32_t matrixLoads = 0;
};

StreamState& Streams()
{
    static StreamState state;
    return state;
}

// What every stream needs before it writes: a destination, its vertices and its bones.
struct StreamInput {
    const GeomVertexBuffer* buffer = nullptr;
    const std::byte* vertices = nullptr;
    const ClusterBoneSet* bones = nullptr;
    std::byte* destination = nullptr;
    uint32_t stride = 0;
};

// Fails on an empty matrix list, which guarantees that bone 0, the fallback of BoneWalk, exists.
// The room at the destination is not checked here: the caller must have reserved enough for the
// buffer's whole vertex count.
bool ReadInput(const void* entry, const void* source, const void* bones, StreamInput& in)
{
    const PassObject* object = VertexShaderCurrent();
    if (object == nullptr || object->streamDestination == nullptr || entry == nullptr || source == nullptr ||
        bones == nullptr)
        return false;
    in.buffer = static_cast<const GeomVertexBuffer*>(entry);
    in.vertices = static_cast<const std::byte*>(source);
    in.bones = static_cast<const ClusterBoneSet*>(bones);
    in.destination = static_cast<std::byte*>(object->streamDestination);
    // Only the bump layout has 64-byte vertices; any other layout word is read as 40 bytes. The
    // fields the two share lie at the same offsets, so the lit and shadow streams can read both.
    in.stride = in.buffer->layout == kBumpClusterLayout ? kBumpClusterVertexBytes : kClusterVertexBytes;
    return !in.bones->matrices.empty();
}

bool LitLightMode()
{
    LightMode mode = CurrentLightMode();
    return mode == LightMode::FixedFunction || mode == LightMode::VertexConstants;
}

vektal::Vec3T ReadVec3(const std::byte* at)
{
    vektal::Vec3T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// Makes the vertex's bone current when it is not the one of the vertex before.
class BoneWalk {
public:
    explicit BoneWalk(const ClusterBoneSet& bones) : bones_(bones), vek_(core::Vek()) {}
    // Has to run before Point and Direction, which use whichever matrix was loaded last. A
    // reference of 12 with a byte offset of 2 reads index byte 14; if that holds 7, matrix 7 is
    // loaded, or matrix 0 when fewer than 8 were given.
    void Select(const std::byte* vertex)
    {
        uint32_t reference = 0;
        std::memcpy(&reference, vertex + kClusterBoneRefOffset, sizeof reference);
        // Added in 64 bits, so a large reference cannot wrap round to a valid index.
        uint64_t at = uint64_t{reference} + bones_.byteOffset;
        uint32_t bone = at < bones_.boneIndices.size() ? bones_.boneIndices[at] : 0;
        if (bone >= bones_.matrices.size())
            bone = 0;
        // Neighbouring vertices on the same bone share one load, so the load count depends on the
        // order of the vertices.
        if (bone == current_)
            return;
        current_ = bone;
        vek_.VekLoad(&bones_.matrices[bone]);
        ++Streams().matrixLoads;
    }
    vektal::Vec3T Point(const vektal::Vec3T& v) const
    {
        vektal::Vec3T out;
        vek_.VekVec34Mul(&out, &v);
        return out;
    }
    vektal::Vec3T Direction(const vektal::Vec3T& v) const
    {
        vektal::Vec3T out;
        vek_.VekVec33Mul(&out, &v);
        return out;
    }

private:
    const ClusterBoneSet& bones_;
    const vektal::Exports& vek_;
    uint32_t current_ = kNoBone;
};

// The position takes the full transform, the normal only its 3x3 part, so the bone's translation
// does not bend it. The normal is not brought back to unit length.
LitVertex LitFromSource(const BoneWalk& walk, const std::byte* vertex)
{
    vektal::Vec3T position = walk.Point(ReadVec3(vertex));
    vektal::Vec3T normal = walk.Direction(ReadVec3(vertex + sizeof(vektal::Vec3T)));
    LitVertex out{position.x, position.y, position.z, normal.x, normal.y, normal.z, ClusterVertexColour(position),
                  0,          0};
    // One copy fills both coordinates from byte 24 of the source, which relies on v following u
    // directly in LitVertex.
    std::memcpy(&out.u, vertex + 2 * sizeof(vektal::Vec3T), sizeof out.u + sizeof out.v);
    return out;
}

}  // namespace

uint32_t ClusterVertexColour(const vektal::Vec3T& position)
{
    uint32_t grey = 0;
    if (GetLightMapShading() != 0) {
        // The lift is added before the limit: a map value of 100 gives 138 and the colour
        // 0x8A8A8A, while 230 would give 268 and is held at 255.
        grey = std::min<uint32_t>(LightMapValueAt({position.x, position.y, position.z}) + kLightMapLift, kGreyMax);
        grey = grey << 16 | grey << 8 | grey;
    } else {
        grey = GreyColor(GetSceneLightLevel());
    }
    return grey | GetGlobalAlpha();
}

uint32_t ClusterStream(const void* entry, const void* source, const void* bones)
{
    StreamInput in;
    if (!LitLightMode() || !ReadInput(entry, source, bones, in))
        return 0;
    BoneWalk walk(*in.bones);
    auto* out = reinterpret_cast<LitVertex*>(in.destination);
    for (uint32_t v = 0; v < in.buffer->count; ++v) {
        const std::byte* vertex = in.vertices + size_t{v} * in.stride;
        walk.Select(vertex);
        out[v] = LitFromSource(walk, vertex);
    }
    return in.buffer->count;
}

uint32_t BumpClusterStream(const void* entry, const void* source, const void* bones)
{
    StreamInput in;
    if (!ReadInput(entry, source, bones, in))
        return 0;
    BoneWalk walk(*in.bones);
    auto* out = reinterpret_cast<BumpVertex*>(in.destination);
    for (uint32_t v = 0; v < in.buffer->count; ++v) {
        // Steps by 64 bytes whatever the buffer's layout says, so the source has to be in the bump
        // layout.
        const std::byte* vertex = in.vertices + size_t{v} * kBumpClusterVertexBytes;
        walk.Select(vertex);
        LitVertex lit = LitFromSource(walk, vertex);
        vektal::Vec3T tangent = walk.Direction(ReadVec3(vertex + kBumpTangentOffset));
        vektal::Vec3T binormal = walk.Direction(ReadVec3(vertex + kBumpBinormalOffset));
        out[v] = {lit.x, lit.y,     lit.z,     lit.nx,    lit.ny,     lit.nz,     lit.diffuse, lit.u,
                  lit.v, tangent.x, tangent.y, tangent.z, binormal.x, binormal.y, binormal.z};
    }
    return in.buffer->count;
}

uint32_t ShadowClusterStream(const void* entry, const void* source, const void* bones)
{
    StreamInput in;
    if (!ReadInput(entry, source, bones, in))
        return 0;
    BoneWalk walk(*in.bones);
    // The mask clears the alpha byte: 0x80102030 becomes 0x00102030.
    const uint32_t colour = GetShadowColor() & kColourBits;
    auto shadowVertex = [&](uint32_t v) {
        const std::byte* vertex = in.vertices + size_t{v} * in.stride;
        walk.Select(vertex);
        vektal::Vec3T position = walk.Point(ReadVec3(vertex));
        LitVertex out{position.x, position.y, position.z, 0, 0, 0, colour, 0, 0};
        // Normal and coordinates are passed on as they are in the source; the normal is not turned
        // by the bone.
        std::memcpy(&out.nx, vertex + sizeof(vektal::Vec3T), 3 * sizeof(float));
        std::memcpy(&out.u, vertex + 2 * sizeof(vektal::Vec3T), 2 * sizeof(float));
        return out;
    };
    auto* out = reinterpret_cast<LitVertex*>(in.destination);
    const uint32_t count = in.buffer->count;
    uint32_t v = 0;
    // Whole groups go through a staging block, so the ring is written in runs.
    std::array<LitVertex, kShadowStagingVertices> staging;
    // 20 vertices make two groups, 0 to 7 and 8 to 15, and the loop below writes 16 to 19 one by
    // one. A buffer of fewer than 8 vertices goes through that loop alone.
    for (; v + kShadowStagingVertices <= count; v += kShadowStagingVertices) {
        for (uint32_t k = 0; k < kShadowStagingVertices; ++k)
            staging[k] = shadowVertex(v + k);
        std::memcpy(out + v, staging.data(), sizeof staging);
    }
    for (; v < count; ++v)
        out[v] = shadowVertex(v);
    return count;
}

uint32_t ClusterMatrixLoads()
{
    return Streams().matrixLoads;
}

void ClearClusterMatrixLoads()
{
    Streams().matrixLoads = 0;
}

}  // namespace render
