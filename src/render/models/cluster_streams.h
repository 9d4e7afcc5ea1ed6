// The stream-out operations of the cluster pipelines: each turns a model cluster's source vertices into lit device
// vertices at the current vertex-shader object's destination, one bone matrix a vertex. The cluster stream writes
// position, normal, a grey colour and one coordinate pair; the bump stream adds tangent and binormal; the shadow
// stream moves positions only and paints every vertex the shadow colour.
//
// A source vertex names its bone through a 32-bit offset into the bone-index bytes of its model; the bone set adds
// an offset of its own, which picks one of several bytes a vertex may have. A bone index past the matrices given
// counts as bone 0, and a byte past the index bytes as index 0, so damaged data draws wrongly but reads nothing
// outside what it was given.
#pragma once

#include "vektal/vektal.h"

#include <cstdint>
#include <span>

namespace render {

/// Source vertex: position, normal, coordinate pair, bone reference, 4 spare bytes.
constexpr uint32_t kClusterVertexBytes = 40;
constexpr uint32_t kClusterBoneRefOffset = 32;
/// The bump variant (kind word kBumpClusterLayout): the same fields, then tangent and binormal.
constexpr uint32_t kBumpClusterVertexBytes = 64;
constexpr uint32_t kBumpTangentOffset = 40;
constexpr uint32_t kBumpBinormalOffset = 52;
constexpr uint16_t kBumpClusterLayout = 0x6000;
/// Vertices of the shadow stream go to the ring in groups of this many.
constexpr uint32_t kShadowStagingVertices = 8;
/// What light-map shading adds to the map's value before it becomes the grey.
constexpr uint32_t kLightMapLift = 38;

/// The bones a stream reads: matrices in bone order and the model's bone-index bytes.
struct ClusterBoneSet {
    std::span<const vektal::VekT> matrices;
    std::span<const uint8_t> boneIndices;
    uint32_t byteOffset = 0;  ///< added to every vertex's reference
};

/// The 60-byte vertex of the bump pipelines.
struct BumpVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t diffuse;
    float u, v;
    float tx, ty, tz;
    float bx, by, bz;
};
static_assert(sizeof(BumpVertex) == 60);

/// entry: the cluster's GeomVertexBuffer; source: its vertices; bones: a ClusterBoneSet. Writes nothing and gives 0
/// outside the fixed-function and vertex-constant light modes; else the count written.
uint32_t ClusterStream(const void* entry, const void* source, const void* bones);
/// As the cluster stream, in every light mode, with tangent and binormal.
uint32_t BumpClusterStream(const void* entry, const void* source, const void* bones);
/// Positions only, every vertex in the shadow colour with alpha 0, in every light mode.
uint32_t ShadowClusterStream(const void* entry, const void* source, const void* bones);
/// The colour the cluster streams give a vertex at that (already moved) position.
[[nodiscard]] uint32_t ClusterVertexColour(const vektal::Vec3T& position);
/// How many times a stream has made a bone matrix current since the count was last cleared.
[[nodiscard]] uint32_t ClusterMatrixLoads();
void ClearClusterMatrixLoads();

}  // namespace render
