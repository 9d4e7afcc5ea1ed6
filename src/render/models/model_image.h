// Model images: every drawn object comes from one block of bytes, an item of a resource file, that holds a table of
// tagged chunks (geometry, clusters, materials, skeleton, bounding boxes, swaps and more), each with a layout
// version. A registry of chunk handlers says which tags and versions this build understands. Resolving an image
// checks every chunk it understands against the image's bounds, chunk kind by chunk kind, and decodes the chunks
// the renderer reads into native records; a chunk of an unknown tag or another version reads as absent. An image
// whose stored offsets, counts or indices reach outside it is refused whole, so the draw code never meets one.
//
// Beside the image: the model context (the chunks the draw code works with), the clip test of a bounding box
// against the current projection, and sets of levels of detail chosen by how much of the screen a model covers.
#pragma once

#include "anim/skin_pose.h"
#include "core/math/matrix.h"
#include "core/resource/resource_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace render {

/// A chunk tag: four ASCII letters in file order, read as a little-endian word.
constexpr uint32_t ChunkTag(std::string_view letters)
{
    uint32_t tag = 0;
    for (size_t i = 0; i < 4 && i < letters.size(); ++i)
        tag |= static_cast<uint32_t>(static_cast<uint8_t>(letters[i])) << (8 * i);
    return tag;
}

/// The image header and the chunk table entry, as stored.
constexpr uint32_t kModelHeaderBytes = 16;
/// The image's tag and layout version, at its start; a static mesh carries another tag and is never bound.
constexpr uint32_t kModelImageTag = ChunkTag("TMdl");
constexpr uint32_t kStaticMeshTag = ChunkTag("SMF ");
constexpr uint32_t kModelVersionOffset = 4;
constexpr uint32_t kModelImageVersion = 3;
constexpr uint32_t kModelChunkCountOffset = 8;
constexpr uint32_t kModelChunkTableOffset = 10;
constexpr uint32_t kChunkEntryBytes = 16;

/// Why an image was refused.
enum class ModelResult : uint8_t {
    Ok,
    NoItem,        ///< the resource library did not supply the item
    TooShort,      ///< shorter than its header
    TableOutside,  ///< the chunk table reaches past the end
    ChunkOutside,  ///< a chunk's data reaches past the end
    ChunkDamaged,  ///< an offset, count or index inside a chunk reaches outside what it names
    RegistryFull,  ///< a handler could not be registered
    NoRegistry,    ///< no chunk registry was made
};
[[nodiscard]] std::string_view ModelResultText(ModelResult result);

class ModelImage;

/// Checks one chunk's stored offsets against the image and decodes what the renderer reads; false refuses the image.
using ChunkCheck = bool (*)(ModelImage& image, uint32_t chunkOffset, uint32_t chunkSize);

struct ChunkHandler {
    uint32_t tag = 0;
    uint32_t version = 0;
    ChunkCheck check = nullptr;  ///< none: the chunk holds no offsets
};

/// The registry does not grow: a handler past its capacity is refused.
void CreateChunkRegistry(uint32_t capacity);
void FreeChunkRegistry();
[[nodiscard]] ModelResult RegisterChunkHandler(uint32_t tag, ChunkCheck check, uint32_t version);
/// Makes the registry and the fifteen stock handlers; the renderer adds "Loca" after them.
[[nodiscard]] ModelResult RegisterStockChunkHandlers(uint32_t capacity);
constexpr uint32_t kRendererChunkCapacity = 16;

// Native records of the chunks that the draw code reads.

/// Vertex layouts of a "Geom" vertex buffer.
enum class VertexLayout : uint16_t {
    Plain = 1,         ///< 40 bytes: position, normal, two coordinate pairs
    Skinned = 0x6000,  ///< 64 bytes: the plain fields, four bone weights, four bone indices, 4 spare bytes
    MorphDelta = 33,   ///< 12-byte morph delta records
};
constexpr uint32_t kPlainVertexBytes = 40;
constexpr uint32_t kSkinnedVertexBytes = 64;
constexpr uint32_t kMorphDeltaBytes = 12;
/// Where the fields of the 64-byte skinned vertex lie.
constexpr uint32_t kSkinnedWeightsOffset = 40;
constexpr uint32_t kSkinnedBonesOffset = 56;
/// 0 for a layout that has no known size.
[[nodiscard]] uint32_t VertexLayoutBytes(uint16_t layout);

struct GeomCluster {
    uint32_t indexOffset = 0;  ///< of the uint16 indices, in the image
    uint16_t indexCount = 0;
    int16_t material = 0;  ///< into the model's material list; -1 after a failed remap
    uint16_t vertexBuffer = 0;
    uint8_t primitive = 0;
    uint8_t morphTargets = 0;  ///< the clusters that follow this one and are its morph targets
    uint8_t morphFlag = 0;     ///< 1: may be morphed
};
constexpr uint32_t kGeomClusterBytes = 32;
constexpr uint32_t kGeomVertexBufferBytes = 12;

struct GeomVertexBuffer {
    uint32_t dataOffset = 0;
    uint16_t count = 0;
    uint16_t layout = 0;
    uint64_t source = 0;  ///< the geometry cache's key of these vertices, unique for the process's life
};

struct GeomChunk {
    std::vector<GeomCluster> clusters;
    std::vector<GeomVertexBuffer> buffers;
};

struct SwapGroup {
    uint16_t firstChoice = 0;
    uint8_t choiceCount = 0;
};
struct SwapChoice {
    uint16_t firstEntry = 0;
    uint16_t entryCount = 0;
};
struct SwapChunk {
    std::vector<SwapGroup> groups;
    std::vector<SwapChoice> choices;
    std::vector<uint16_t> clusterList;
};

/// One 32-byte bounding box: min x, y, z, pad, max x, y, z, pad.
struct BoundingBox {
    float min[3] = {0, 0, 0};
    float max[3] = {0, 0, 0};
};

struct MaterialEntry {
    std::string name;
    std::string pass;
    std::vector<std::string> textures;
};
constexpr uint32_t kMaterialEntryBytes = 48;
constexpr uint32_t kMaterialTextureNames = 8;

/// The skeleton: per bone a 16-byte record (with its parent at byte 12), a 6-byte record, and a 16-byte name.
struct SkeletonChunk {
    struct Bone {
        std::array<std::byte, 16> record{};
        std::array<std::byte, 6> extra{};
        int16_t parent = -1;
    };
    std::vector<Bone> bones;
    std::vector<std::string> names;  ///< empty once remapped onto a shared skeleton
};
constexpr uint32_t kBoneNameBytes = 16;
constexpr uint32_t kBoneRecordBytes = 16;
constexpr uint32_t kBoneExtraBytes = 6;
constexpr uint32_t kBoneParentOffset = 12;

/// A chunk the draw code needs only by place: its offset and size in the image.
struct ChunkRef {
    uint32_t offset = 0;
    uint32_t size = 0;
};

/// A chunk table entry after resolution.
struct ChunkEntry {
    uint32_t tag = 0;
    uint32_t offset = 0;  ///< 0 when the chunk reads as absent
    uint32_t size = 0;
    uint8_t version = 0;
    bool resolved = false;
};

/// One model image: its bytes (an item of a resource file, or bytes the caller hands over) and what resolving found.
class ModelImage {
public:
    /// Keeps its own copy of the bytes.
    explicit ModelImage(std::span<const std::byte> bytes);

    [[nodiscard]] std::span<const std::byte> Bytes() const { return bytes_; }
    /// For chunks that are used in place and marked as read (the texture package).
    [[nodiscard]] std::span<std::byte> MutableBytes() { return bytes_; }
    [[nodiscard]] bool Resolved() const { return resolved_; }
    [[nodiscard]] std::span<const ChunkEntry> Chunks() const { return chunks_; }
    /// The indices of a cluster, checked at resolution to lie inside the image and below its buffer's count.
    [[nodiscard]] std::span<const std::byte> ClusterIndexBytes(const GeomCluster& cluster) const;
    [[nodiscard]] std::span<const std::byte> VertexBytes(const GeomVertexBuffer& buffer) const;

    // Decoded chunks; empty optionals for chunks that are absent.
    std::optional<GeomChunk> geom;
    std::optional<std::vector<anim::ReducedBone>> clusterBones;  ///< "Clst": bone, parent entry, 4096ths weight
    std::optional<SwapChunk> swap;
    std::optional<std::vector<MaterialEntry>> materials;
    std::optional<std::vector<BoundingBox>> extents;
    std::optional<SkeletonChunk> skeleton;
    std::optional<ChunkRef> info, transforms, instances, rint, dinf, fade, lights, anims, textures, locations;

    friend ModelResult ResolveModelImage(ModelImage& image);

private:
    std::vector<std::byte> bytes_;
    std::vector<ChunkEntry> chunks_;
    bool resolved_ = false;
};

/// Once: a resolved image returns at once. A refused image keeps no decoded chunk.
[[nodiscard]] ModelResult ResolveModelImage(ModelImage& image);

/// The item, resolved; null with the reason when the library cannot supply it or the image is refused.
[[nodiscard]] std::unique_ptr<ModelImage> LoadModelImage(core::ResFileT* file, uint32_t item,
                                                         ModelResult* why = nullptr);
void ReleaseModelImage(core::ResFileT* file, uint32_t item);

/// The first entry of that tag whose size is not 0 and that resolved as present; its index, or the table's length.
[[nodiscard]] const ChunkEntry* FindChunk(const ModelImage& image, uint32_t tag, size_t* index = nullptr);

/// The material list a context draws with: the model's own entries or a shared table.
using MaterialTable = std::vector<MaterialEntry>;

/// The chunks the draw code works with. Slots of absent chunks are null.
struct ModelContext {
    const ModelImage* image = nullptr;
    const ChunkRef* info = nullptr;
    const std::vector<BoundingBox>* extents = nullptr;
    GeomChunk* geom = nullptr;
    std::vector<anim::ReducedBone>* clusters = nullptr;
    SkeletonChunk* skeleton = nullptr;
    const SwapChunk* swap = nullptr;
    const MaterialTable* materials = nullptr;
    /// Per vertex buffer: vertices that replace the buffer's own when drawn (morphed or rewritten ones).
    struct Override {
        std::span<const std::byte> vertices;
        uint64_t source = 0;  ///< the cache key of this slot, given when the array is made
    };
    std::unique_ptr<std::vector<Override>> overrides;
    const ChunkRef* transforms = nullptr;
    const ChunkRef* instances = nullptr;
    const ChunkRef* rint = nullptr;
    const ChunkRef* dinf = nullptr;
    const ChunkRef* fade = nullptr;

    ModelContext() = default;
    /// A copy shares every chunk but has no override array.
    ModelContext(const ModelContext& other);
    ModelContext& operator=(const ModelContext& other);
};

/// Fills every chunk slot that the image has; "DInf" and "Fade" are cleared first, other slots of absent chunks
/// keep their value. The image must outlive the context; the context may change its decoded chunks (remapping).
void ModelContextFill(ModelContext& context, ModelImage& image);
void ModelContextClear(ModelContext& context);
void ModelContextCopy(ModelContext& destination, const ModelContext& source);
/// True when the image has the chunk; a tag with no slot in the context stores nothing.
bool ModelContextSetChunk(ModelContext& context, ModelImage& image, uint32_t tag);
/// One empty override per vertex buffer, each with a cache key of its own; nothing without geometry.
void ModelContextAllocOverrides(ModelContext& context);
void ModelContextClearOverrides(ModelContext& context);
void ModelContextFreeOverrides(ModelContext& context);

/// Index -1 is the last box; null without boxes or outside them.
[[nodiscard]] const BoundingBox* ExtnBox(const std::vector<BoundingBox>* extents, int32_t index);

// The clip test: boxes and points against the current model-view and projection (rows, p x M).

/// Clip code bits: one per side of the view volume.
enum ClipCode : uint32_t {
    kClipRight = 1,
    kClipLeft = 2,
    kClipTop = 4,
    kClipBottom = 8,
    kClipFar = 16,
    kClipNear = 32,
    kClipAll = 63,
};
/// How ClipPoints packs its result: the AND of the codes in bits 0-5, their OR from bit 8.
constexpr uint32_t kClipOrShift = 8;

struct ScreenBox {
    float min[3];
    float max[3];
};

/// Null takes the projection of the matrix slot, or the top of the matrix stack, as the view code keeps them.
void ClipSetProjection(const core::Mat4* matrix);
void ClipSetModelView(const core::Mat4* matrix);
void ClipRotateModelViewY(core::Angle angle);
/// The identity multiplied by those given, in that order.
void ClipSetModelViewProduct(const core::Mat4* a, const core::Mat4* b, const core::Mat4* c);
/// The point by the model-view, then the projection; the normalised point is x/w, y/w, z/w.
void ClipPoint(core::Vec3T* normalised, core::Vec4T* clip, core::Vec3T point);
[[nodiscard]] uint32_t ClipCodes(core::Vec4T clip);
/// AND | OR << 8 of the points' codes; the screen box grows by each point's x/w, y/w, z/w.
[[nodiscard]] uint32_t ClipPoints(std::span<const core::Vec3T> points, ScreenBox* screen);
[[nodiscard]] uint32_t ClipBox(const BoundingBox& box, ScreenBox* screen);
[[nodiscard]] std::array<core::Vec3T, 8> BoxCorners(const BoundingBox& box);
void BoxInitEmpty(ScreenBox& box);
/// True when the last box of the model's "Extn" lies wholly outside one side; false without a box or with skip set.
[[nodiscard]] bool ModelBoundsCulled(const ModelContext& context, uint32_t* codes, bool skip);

// Levels of detail.

constexpr int32_t kLodListEnd = -1;
constexpr int32_t kLodPlaceholder = -2;

struct ModelLodEntry {
    int32_t item = kLodListEnd;  ///< resource item, or kLodPlaceholder for a level without an image
    float threshold = 0;         ///< the coverage above which this level is drawn
    std::unique_ptr<ModelImage> image;
    ModelContext context;
};

struct ModelLodSet {
    const BoundingBox* box = nullptr;  ///< the last box of the first level that loaded
    std::string name;
    int32_t value = 0;
    core::ResFileT* file = nullptr;
    uint32_t count = 0;
    std::span<ModelLodEntry> levels;  ///< the caller's entries
};

struct ModelLodInstance {
    uint32_t level = 0;
    float coverage = 0;
    ModelLodSet* set = nullptr;
};

/// Walks the entries up to an item of kLodListEnd; true when at least one level loaded.
bool ModelLodSetLoad(ModelLodSet& set, std::span<ModelLodEntry> entries, std::string_view name, int32_t value,
                     core::ResFileT* file);
void ModelLodSetFree(ModelLodSet& set);
[[nodiscard]] ModelLodEntry* ModelLodSetEntry(ModelLodSet& set, uint32_t index);
void ModelLodInstanceInit(ModelLodInstance& instance, ModelLodSet* set);
/// True when culled; otherwise the level for the coverage is chosen (one past the last draws nothing).
bool ModelLodSetPick(ModelLodInstance& instance, uint32_t* codes);
[[nodiscard]] uint32_t ModelLodPickByCoverage(const ModelLodSet& set, float coverage);
struct Model;
/// The first level's materials become the shared list, onto which every loaded level is remapped, and the texture
/// set that the materials name is entered into the directory as "model"; the count.
uint32_t ModelLodSetBuildMaterials(ModelLodSet& set, Model& textures, MaterialTable& shared);
void ModelLodSetRemapMaterials(ModelLodSet& set, const MaterialTable& table);

/// Material indices of the geometry follow the names into the table (-1 for names it lacks).
void ModelRemapMaterials(ModelContext& context, const MaterialTable& table);
/// Bone references and bone records follow the names onto the shared skeleton's; a second remap changes nothing.
void ModelRemapSkeleton(ModelContext& context, const SkeletonChunk& shared);
[[nodiscard]] int32_t SkelFindBone(const SkeletonChunk& skeleton, std::string_view name);

}  // namespace render
