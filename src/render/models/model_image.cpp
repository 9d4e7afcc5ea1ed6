/*
 * Checks the chunks of a model resource, decodes them into the image and hands them out through
 * contexts of plain pointers. The handler registry must be made first; ResolveModelImage then
 * matches the chunk table to it by tag and version and runs the checks. Contexts point into the
 * image, so the image must outlive them. Level-of-detail sets build on this: they load images,
 * pick a level from a box's screen area and remap materials to a shared table. The registry and
 * the two clip matrices are program-wide state with no lock around them.
 */
#include "render/models/model_image.h"

#include "core/byte_view.h"
#include "core/math/matrix_stack.h"
#include "render/textures/textures.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

namespace render {
namespace {

using core::ByteView;

// The made flag tells a registry that was never created from one created with capacity 0:
// registering gives NoRegistry for the first and RegistryFull for the second.
struct RegistryState {
    std::vector<ChunkHandler> handlers;
    uint32_t capacity = 0;
    bool made = false;
};

RegistryState& Registry()
{
    static RegistryState state;
    return state;
}

// Both matrices are copies. A later change to the matrix stack or to the projection slot has no
// effect on clipping until the matching ClipSet function is called again.
struct ClipState {
    core::Mat4 projection = core::Mat4Identity();
    core::Mat4 modelView = core::Mat4Identity();
};

ClipState& Clip()
{
    static ClipState state;
    return state;
}

// The projection's place among the named matrix slots.
constexpr size_t kProjectionSlot = 4;
constexpr float kBigCoordinate = 3.4028235e38f;

// Keys of vertex sources for the geometry cache: never reused while the program runs.
uint64_t NextSource()
{
    // Counting starts at 1, so 0 is not handed out. The atomic increment gives two threads that
    // resolve images at the same time different keys.
    static std::atomic<uint64_t> next{1};
    return next++;
}

int16_t I16(const ByteView& view, uint64_t offset)
{
    // The cast keeps the bits, so a stored 0xFFFF reads as -1, the value that stands for no
    // material or no parent elsewhere in this code.
    return static_cast<int16_t>(view.U16(offset));
}

float F32(const ByteView& view, uint64_t offset)
{
    const uint32_t bits = view.U32(offset);
    float value;
    // Copying the bits through memcpy reads the float without breaking the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A stored offset that names bytes of a known length: 0 (none) or a range inside the image.
bool RangeInside(const ByteView& image, uint32_t offset, uint64_t length)
{
    // Zero passes whatever the length, so a caller that goes on to read count entries must also
    // refuse a zero offset with a non-zero count. The length is 64 bits wide so that a count times
    // an entry size cannot wrap to a small number before the test.
    return offset == 0 || image.Holds(offset, length);
}

// A stored offset of a record whose length this layer does not know: 0 or a byte inside the image.
bool PointerInside(const ByteView& image, uint32_t offset)
{
    return offset == 0 || offset < image.Size();
}

// A zero-terminated name; absent (offset 0) reads as empty.
std::optional<std::string> NameAt(const ByteView& image, uint32_t offset)
{
    // Two different empty outcomes: an absent name gives an empty string and the chunk is still
    // good, while nullopt means a damaged offset or a missing terminator and makes the caller
    // refuse the chunk.
    if (offset == 0)
        return std::string();
    // This test must come before the subspan below, whose behaviour is undefined for an offset
    // past the end.
    if (offset >= image.Size())
        return std::nullopt;
    const std::span<const std::byte> rest = image.Bytes().subspan(offset);
    const auto end = std::find(rest.begin(), rest.end(), std::byte{0});
    if (end == rest.end())
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(rest.data()), static_cast<size_t>(end - rest.begin()));
}

// Both views are needed because the fields are read relative to the chunk, while the offsets
// stored in those fields mostly count from the start of the image.
struct ChunkView {
    ByteView image;
    ByteView chunk;
};

ChunkView ViewOf(const ModelImage& image, uint32_t offset, uint32_t size)
{
    ByteView whole = ByteView::ReadOnly(image.Bytes());
    return {whole, whole.Sub(offset, size)};
}

bool CheckLite(ModelImage& image, uint32_t offset, uint32_t size)
{
    const ChunkView v = ViewOf(image, offset, size);
    const bool ok = PointerInside(v.image, v.chunk.U32(4)) && PointerInside(v.image, v.chunk.U32(12));
    // The reference is stored even when the result is false; ResolveModelImage clears it again
    // through ForgetDecoded on failure.
    image.lights = ChunkRef{offset, size};
    return ok && !v.chunk.Failed();
}

// Places inside one material entry, mostly counted in 4-byte words: two name offsets, a signed
// 16-bit texture count at byte 8, the texture name offsets from word 3, and one more offset in
// word 11. Texture 2, for example, has its name offset in word 5, at byte 20.
constexpr uint32_t kMatlNameWord = 0;
constexpr uint32_t kMatlPassWord = 1;
constexpr uint32_t kMatlCountOffset = 8;
constexpr uint32_t kMatlFirstTextureWord = 3;
constexpr uint32_t kMatlLastWord = 11;

bool CheckMatl(ModelImage& image, uint32_t offset, uint32_t size)
{
    const ChunkView v = ViewOf(image, offset, size);
    const uint32_t count = v.chunk.U32(0);
    const uint32_t array = v.chunk.U32(4);
    // The header words are read first and Failed is asked once for the lot, before anything is
    // sized or addressed with them.
    if (v.chunk.Failed() || !RangeInside(v.image, array, uint64_t{count} * kMaterialEntryBytes))
        return false;
    if (array == 0 && count != 0)
        return false;
    std::vector<MaterialEntry> entries;
    for (uint32_t i = 0; i < count; ++i) {
        const ByteView entry = v.image.Sub(array + uint64_t{i} * kMaterialEntryBytes, kMaterialEntryBytes);
        // The count is signed in the file, so a negative value is refused along with one above the
        // number of name slots. Without the upper limit the loop below would take the entry's last
        // word, or bytes beyond it, for a texture name.
        const int16_t textures = I16(entry, kMatlCountOffset);
        if (textures < 0 || textures > static_cast<int16_t>(kMaterialTextureNames))
            return false;
        const auto name = NameAt(v.image, entry.U32(kMatlNameWord * 4));
        const auto pass = NameAt(v.image, entry.U32(kMatlPassWord * 4));
        if (!name || !pass || !PointerInside(v.image, entry.U32(kMatlLastWord * 4)))
            return false;
        MaterialEntry material{*name, *pass, {}};
        for (int16_t t = 0; t < textures; ++t) {
            const auto texture = NameAt(v.image, entry.U32((kMatlFirstTextureWord + t) * 4));
            if (!texture)
                return false;
            material.textures.push_back(*texture);
        }
        entries.push_back(std::move(material));
    }
    // Entries are gathered in a local vector and moved in at the end, so a refusal halfway leaves
    // no partial material table in the image.
    image.materials = std::move(entries);
    return true;
}

// The skeleton layout, wherever it lies: bone count, then the offsets of the bone records, the extra records, the
// names and an optional further block.
constexpr uint32_t kSkelRecordsWord = 4;
constexpr uint32_t kSkelExtrasWord = 8;
constexpr uint32_t kSkelNamesWord = 12;
constexpr uint32_t kSkelFurtherWord = 16;
constexpr uint32_t kSkelHeaderBytes = 20;
constexpr uint32_t kMaxBones = 255;  // bone references are bytes, and 255 means none

// Used both for the Skel chunk and for a skeleton embedded in the Inst chunk, so it takes the
// header as a view of its own and looks up the stored offsets in the whole image.
std::optional<SkeletonChunk> DecodeSkeleton(const ByteView& image, const ByteView& skel)
{
    const uint32_t count = skel.U32(0);
    const uint32_t records = skel.U32(kSkelRecordsWord);
    const uint32_t extras = skel.U32(kSkelExtrasWord);
    const uint32_t names = skel.U32(kSkelNamesWord);
    if (skel.Failed() || count > kMaxBones || !PointerInside(image, skel.U32(kSkelFurtherWord)))
        return std::nullopt;
    // RangeInside accepts offset 0, so bones without records or extras are refused here; otherwise
    // the copies below would read from the start of the image. Names may be absent, and then the
    // name list stays empty.
    if (count != 0 && (records == 0 || extras == 0))
        return std::nullopt;
    if (!RangeInside(image, records, uint64_t{count} * kBoneRecordBytes) ||
        !RangeInside(image, extras, uint64_t{count} * kBoneExtraBytes) ||
        !RangeInside(image, names, uint64_t{count} * kBoneNameBytes))
        return std::nullopt;
    SkeletonChunk skeleton;
    for (uint32_t i = 0; i < count; ++i) {
        SkeletonChunk::Bone bone;
        std::memcpy(bone.record.data(), image.Address() + records + i * kBoneRecordBytes, kBoneRecordBytes);
        std::memcpy(bone.extra.data(), image.Address() + extras + i * kBoneExtraBytes, kBoneExtraBytes);
        int16_t parent;
        std::memcpy(&parent, bone.record.data() + kBoneParentOffset, sizeof parent);
        // An index at or past the bone count is refused, while negative values pass and stand for
        // no parent. With 3 bones, parents -1 to 2 are accepted and 3 is not.
        if (parent >= static_cast<int32_t>(count))
            return std::nullopt;
        bone.parent = parent;
        skeleton.bones.push_back(bone);
        if (names != 0) {
            const char* name = reinterpret_cast<const char*>(image.Address() + names + i * kBoneNameBytes);
            // A name that fills its whole field has no terminator, so strnlen stops at the field
            // width rather than running into the next name.
            skeleton.names.emplace_back(name, strnlen(name, kBoneNameBytes));
        }
    }
    return skeleton;
}

bool CheckSkel(ModelImage& image, uint32_t offset, uint32_t size)
{
    const ChunkView v = ViewOf(image, offset, size);
    if (v.chunk.Size() < kSkelHeaderBytes)
        return false;
    image.skeleton = DecodeSkeleton(v.image, v.chunk);
    return image.skeleton.has_value();
}

constexpr uint32_t kClusterCountOffset = 4;
constexpr uint32_t kClusterMaterialOffset = 6;
constexpr uint32_t kClusterBufferOffset = 10;
constexpr uint32_t kClusterPrimitiveOffset = 14;
constexpr uint32_t kClusterTargetsOffset = 15;
constexpr uint32_t kClusterMorphFlagOffset = 16;

// Guards the draw calls: with 10 vertices in the buffer, indices 0 to 9 pass and 10 makes the
// whole Geom chunk damaged. It must run after the cluster's index range has been checked, because
// ClusterIndexBytes does no bounds test itself.
bool ClusterIndicesValid(const ModelImage& image, const GeomCluster& cluster, const GeomVertexBuffer& buffer)
{
    if (buffer.layout == static_cast<uint16_t>(VertexLayout::MorphDelta))
        return true;  // a morph target's indices are never drawn
    const std::span<const std::byte> bytes = image.ClusterIndexBytes(cluster);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        uint16_t index;
        std::memcpy(&index, bytes.data() + i, sizeof index);
        if (index >= buffer.count)
            return false;
    }
    return true;
}

bool CheckGeom(ModelImage& image, uint32_t offset, uint32_t size)
{
    const ChunkView v = ViewOf(image, offset, size);
    const uint32_t clusters = v.chunk.U32(0);
    const uint32_t clusterCount = v.chunk.U32(4);
    const uint32_t buffers = v.chunk.U32(8);
    const uint32_t bufferCount = v.chunk.U32(12);
    if (v.chunk.Failed() || !RangeInside(v.image, clusters, uint64_t{clusterCount} * kGeomClusterBytes) ||
        !RangeInside(v.image, buffers, uint64_t{bufferCount} * kGeomVertexBufferBytes))
        return false;
    if ((clusters == 0 && clusterCount != 0) || (buffers == 0 && bufferCount != 0))
        return false;
    GeomChunk geom;
    for (uint32_t i = 0; i < bufferCount; ++i) {
        const ByteView entry = v.image.Sub(buffers + uint64_t{i} * kGeomVertexBufferBytes, kGeomVertexBufferBytes);
        // A fresh key per buffer, even when the same model is loaded twice, so the geometry cache
        // treats the two copies as separate sources.
        GeomVertexBuffer buffer{entry.U32(0), entry.U16(4), entry.U16(6), NextSource()};
        const uint32_t stride = VertexLayoutBytes(buffer.layout);
        // A stride of 0 means a layout that VertexLayoutBytes does not know. Refusing it here lets
        // VertexBytes compute its span later without testing again.
        if (stride == 0 || buffer.dataOffset == 0 || !v.image.Holds(buffer.dataOffset, uint64_t{stride} * buffer.count))
            return false;
        geom.buffers.push_back(buffer);
    }
    for (uint32_t i = 0; i < clusterCount; ++i) {
        const ByteView entry = v.image.Sub(clusters + uint64_t{i} * kGeomClusterBytes, kGeomClusterBytes);
        GeomCluster cluster{entry.U32(0),
                            entry.U16(kClusterCountOffset),
                            I16(entry, kClusterMaterialOffset),
                            entry.U16(kClusterBufferOffset),
                            entry.U8(kClusterPrimitiveOffset),
                            entry.U8(kClusterTargetsOffset),
                            entry.U8(kClusterMorphFlagOffset)};
        // The cluster that lies morphTargets places further on must still exist. With 4 clusters,
        // cluster 1 may name 2 targets (1 + 2 = 3) but not 3. The 64-bit sum keeps a large cluster
        // number from wrapping.
        if (cluster.vertexBuffer >= bufferCount || uint64_t{i} + cluster.morphTargets >= clusterCount)
            return false;
        // The offset is tested only when there are indices. A cluster with none may carry any
        // offset, which is why ClusterIndexBytes returns early for it.
        if (cluster.indexCount != 0 && !v.image.Holds(cluster.indexOffset, uint64_t{cluster.indexCount} * 2))
            return false;
        if (cluster.indexCount != 0 && cluster.indexOffset == 0)
            return false;
        geom.clusters.push_back(cluster);
    }
    image.geom = std::move(geom);
    // The index values are checked in a second pass, once the ranges of all clusters and buffers
    // are known to be good.
    for (const GeomCluster& cluster : image.geom->clusters)
        if (!ClusterIndicesValid(image, cluster, image.geom->buffers[cluster.vertexBuffer]))
            return false;
    return true;
}

constexpr uint32_t kBoxBytes = 32;
constexpr uint32_t kBoxMaxOffset = 16;

bool CheckExtn(ModelImage& image, uint32_t offset, uint32_t size)
{
    const ChunkView v = ViewOf(image, offset, size);
    const uint32_t count = v.chunk.U32(0);
    const uint32_t array = v.chunk.U32(4);
    // The 64-bit product matters here: 0x08000000 boxes of 32 bytes make 0x100000000, which would
    // wrap to 0 in 32 bits and pass. Once this test holds, the count is bounded by the image size,
    // so the vector below cannot be made absurdly large by a damaged count.
    if (v.chunk.Failed() || !RangeInside(v.image, array, uint64_t{count} * kBoxBytes) || (array == 0 && count != 0))
        return false;
    std::vector<BoundingBox> boxes(count);
    for (uint32_t i = 0; i < count; ++i)
        for (int axis = 0; axis < 3; ++axis) {
            // A box is 32 bytes: three floats for the minimum at 0 and three for the maximum at
            // 16. Box 1 therefore has its minimum y at byte 36 and its maximum y at byte 52 of the
            // array.
            boxes[i].min[axis] = F32(v.image, array + uint64_t{i} * kBoxBytes + axis * 4);
            boxes[i].max[axis] = F32(v.image, array + uint64_t{i} * kBoxBytes + kBoxMaxOffset + axis * 4);
        }
    image.extents = std::move(boxes);
    return true;
}

constexpr uint32_t kSwapRecordBytes = 20;
constexpr uint32_t kSwapFirstOffset = 16;
constexpr uint32_t kSwapCountOffset = 18;

// The chunk stores no totals for its choices or its cluster list, so both are derived: the groups
// show how many choices must exist, and the choices show how long the list must be. Each array is
// range-checked with its derived length before it is read.
bool CheckSwap(ModelImage& image, uint32_t offset, uint32_t size)
{
    const ChunkView v = ViewOf(image, offset, size);
    const uint32_t count = v.chunk.U32(0);
    const uint32_t groups = v.chunk.U32(4);
    const uint32_t choices = v.chunk.U32(8);
    const uint32_t list = v.chunk.U32(12);
    if (v.chunk.Failed() || !RangeInside(v.image, groups, uint64_t{count} * kSwapRecordBytes) ||
        (groups == 0 && count != 0))
        return false;
    SwapChunk swap;
    uint32_t choiceCount = 0;
    for (uint32_t g = 0; g < count; ++g) {
        const ByteView group = v.image.Sub(groups + uint64_t{g} * kSwapRecordBytes, kSwapRecordBytes);
        swap.groups.push_back({group.U16(kSwapFirstOffset), group.U8(kSwapCountOffset)});
        // The furthest choice that a group reaches sets the total. Groups (first 0, count 2) and
        // (first 2, count 3) give 5. The members are widened to 32 bits before the sum, so it does
        // not wrap at 65536.
        choiceCount =
            std::max<uint32_t>(choiceCount, uint32_t{swap.groups.back().firstChoice} + swap.groups.back().choiceCount);
    }
    if (choiceCount != 0 && (choices == 0 || !v.image.Holds(choices, uint64_t{choiceCount} * kSwapRecordBytes)))
        return false;
    uint32_t listCount = 0;
    for (uint32_t c = 0; c < choiceCount; ++c) {
        const ByteView choice = v.image.Sub(choices + uint64_t{c} * kSwapRecordBytes, kSwapRecordBytes);
        swap.choices.push_back({choice.U16(kSwapFirstOffset), choice.U16(kSwapCountOffset)});
        listCount =
            std::max<uint32_t>(listCount, uint32_t{swap.choices.back().firstEntry} + swap.choices.back().entryCount);
    }
    if (listCount != 0 && (list == 0 || !v.image.Holds(list, uint64_t{listCount} * 2)))
        return false;
    // Cluster numbers are kept as stored and not compared with the geometry; the drawing side
    // documents that a swap choice listing a cluster past the geometry draws nothing.
    for (uint32_t e = 0; e < listCount; ++e)
        swap.clusterList.push_back(v.image.U16(list + uint64_t{e} * 2));
    image.swap = std::move(swap);
    return true;
}

constexpr uint32_t kClusterRecordBytes = 4;

bool CheckClst(ModelImage& image, uint32_t offset, uint32_t size)
{
    const ChunkView v = ViewOf(image, offset, size);
    const uint32_t records = v.chunk.U32(0);
    const uint32_t count = v.chunk.U32(4);
    if (v.chunk.Failed() || !RangeInside(v.image, records, uint64_t{count} * kClusterRecordBytes) ||
        (records == 0 && count != 0))
        return false;
    std::vector<anim::ReducedBone> bones(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t record = records + uint64_t{i} * kClusterRecordBytes;
        bones[i] = {v.image.U8(record), v.image.U8(record + 1), v.image.U16(record + 2)};
    }
    image.clusterBones = std::move(bones);
    return true;
}

constexpr uint32_t kTxfmEntryBytes = 24;

bool CheckTxfm(ModelImage& image, uint32_t offset, uint32_t size)
{
    const ChunkView v = ViewOf(image, offset, size);
    const uint32_t count = v.chunk.U32(0);
    // The entries follow the count inside the chunk itself, from byte 4 on, so the test is against
    // the chunk and not the image.
    if (v.chunk.Failed() || !v.chunk.Holds(4, uint64_t{count} * kTxfmEntryBytes))
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!PointerInside(v.image, v.chunk.U32(4 + uint64_t{i} * kTxfmEntryBytes)))
            return false;
    image.transforms = ChunkRef{offset, size};
    return true;
}

bool CheckInst(ModelImage& image, uint32_t offset, uint32_t size)
{
    const ChunkView v = ViewOf(image, offset, size);
    const uint32_t record = v.chunk.U32(12);
    const uint32_t skeleton = v.chunk.U32(16);
    if (v.chunk.Failed() || !PointerInside(v.image, v.chunk.U32(8)) || !PointerInside(v.image, v.chunk.U32(4)) ||
        !RangeInside(v.image, record, 8))
        return false;
    if (record != 0 && !PointerInside(v.image, v.image.U32(record + 4)))
        return false;
    // The embedded skeleton is decoded just to prove that it is sound; the result is dropped and
    // the image keeps a reference to the chunk.
    if (skeleton != 0 && !DecodeSkeleton(v.image, v.image.Sub(skeleton, kSkelHeaderBytes)))
        return false;
    image.instances = ChunkRef{offset, size};
    return true;
}

constexpr uint32_t kRintEntryBytes = 64;
constexpr uint32_t kRintCountsOffset = 32;
constexpr uint32_t kRintPointersOffset = 48;
constexpr uint32_t kRintSlots = 4;

bool CheckRint(ModelImage& image, uint32_t offset, uint32_t size)
{
    const ChunkView v = ViewOf(image, offset, size);
    const uint32_t count = v.chunk.U32(0);
    const uint32_t array = v.chunk.U32(4);
    const uint32_t words = v.chunk.U32(8);
    if (v.chunk.Failed() || !RangeInside(v.image, array, uint64_t{count} * kRintEntryBytes) ||
        (array == 0 && count != 0) || !v.chunk.Holds(12, uint64_t{words} * 4))
        return false;
    for (uint32_t i = 0; i < count; ++i)
        for (uint32_t k = 0; k < kRintSlots; ++k) {
            const uint64_t entry = array + uint64_t{i} * kRintEntryBytes;
            // Counts and offsets lie in two parallel groups of four words: slot 2 has its count at
            // byte 40 and its offset at byte 56. An offset whose count is 0 is ignored, so it may
            // hold any value.
            if (v.image.U32(entry + kRintCountsOffset + 4 * k) != 0 &&
                !PointerInside(v.image, v.image.U32(entry + kRintPointersOffset + 4 * k)))
                return false;
        }
    for (uint32_t w = 0; w < words; ++w)
        if (!PointerInside(v.image, v.chunk.U32(12 + uint64_t{w} * 4)))
            return false;
    image.rint = ChunkRef{offset, size};
    return true;
}

bool CheckDInf(ModelImage& image, uint32_t offset, uint32_t size)
{
    // Its offsets count from the chunk's own start.
    const ChunkView v = ViewOf(image, offset, size);
    const uint32_t first = v.chunk.U32(0);
    const uint32_t second = v.chunk.U32(8);
    if (v.chunk.Failed())
        return false;
    // The word at 4 decides whether the offset at 0 is in use, and the word at 12 does the same
    // for the offset at 8. A chunk at 1000 whose first offset is 24 names image byte 1024.
    if (v.chunk.U32(4) != 0 && !PointerInside(v.image, offset + first))
        return false;
    if (v.chunk.U32(12) != 0 && !PointerInside(v.image, offset + second))
        return false;
    image.dinf = ChunkRef{offset, size};
    return true;
}

bool CheckMAnm(ModelImage& image, uint32_t offset, uint32_t size)
{
    const ChunkView v = ViewOf(image, offset, size);
    const uint32_t lists = v.chunk.U32(0);
    if (v.chunk.Failed() || !v.chunk.Holds(4, uint64_t{lists} * 4))
        return false;
    // Two levels of offsets: the chunk holds offsets of lists, and a list holds a count followed
    // by that many offsets. A list at 200 with count 3 has its offsets at 204, 208 and 212. A zero
    // list offset is an empty place in the table and is skipped.
    for (uint32_t i = 0; i < lists; ++i) {
        const uint32_t list = v.chunk.U32(4 + uint64_t{i} * 4);
        if (list == 0)
            continue;
        const uint32_t count = v.image.U32(list);
        if (v.image.Failed() || !v.image.Holds(uint64_t{list} + 4, uint64_t{count} * 4))
            return false;
        for (uint32_t k = 0; k < count; ++k)
            if (!PointerInside(v.image, v.image.U32(uint64_t{list} + 4 + uint64_t{k} * 4)))
                return false;
    }
    image.anims = ChunkRef{offset, size};
    return true;
}

// Info, Fade and Text have no content checks: their handlers record where the chunk lies, and
// ResolveModelImage has already made sure that it is inside the image.
bool KeepInfo(ModelImage& image, uint32_t offset, uint32_t size)
{
    image.info = ChunkRef{offset, size};
    return true;
}

bool KeepFade(ModelImage& image, uint32_t offset, uint32_t size)
{
    image.fade = ChunkRef{offset, size};
    return true;
}

bool KeepText(ModelImage& image, uint32_t offset, uint32_t size)
{
    image.textures = ChunkRef{offset, size};
    return true;
}

// The version must equal the one stored in the file, or the chunk reads as absent. Changing what a
// check expects of the layout therefore goes together with changing its version.
struct StockHandler {
    const char* tag;
    uint32_t version;
    ChunkCheck check;
};

// The stock handlers, in the order of registration.
constexpr std::array<StockHandler, 15> kStockHandlers{{
    {"Info", 1, KeepInfo},
    {"Lite", 0, CheckLite},
    {"Matl", 1, CheckMatl},
    {"Text", 0, KeepText},
    {"Skel", 1, CheckSkel},
    {"Geom", 2, CheckGeom},
    {"Extn", 0, CheckExtn},
    {"Swap", 0, CheckSwap},
    {"Clst", 0, CheckClst},
    {"Txfm", 1, CheckTxfm},
    {"Inst", 1, CheckInst},
    {"Rint", 1, CheckRint},
    {"Fade", 0, KeepFade},
    {"DInf", 1, CheckDInf},
    {"MAnm", 1, CheckMAnm},
}};

const ChunkHandler* FindHandler(uint32_t tag)
{
    // The first handler registered for a tag wins, so a second one for the same tag is never
    // reached while the first is there.
    for (const ChunkHandler& handler : Registry().handlers)
        if (handler.tag == tag)
            return &handler;
    return nullptr;
}

// Called when a check fails, since the chunks before the damaged one have already stored their
// results in the image. A refused image thus offers nothing decoded, and a new resolve starts from
// an empty state.
void ForgetDecoded(ModelImage& image)
{
    image.geom.reset();
    image.clusterBones.reset();
    image.swap.reset();
    image.materials.reset();
    image.extents.reset();
    image.skeleton.reset();
    for (auto* ref : {&image.info, &image.transforms, &image.instances, &image.rint, &image.dinf, &image.fade,
                      &image.lights, &image.anims, &image.textures, &image.locations})
        ref->reset();
}

}  // namespace

std::string_view ModelResultText(ModelResult result)
{
    switch (result) {
    case ModelResult::Ok:
        return "ok";
    case ModelResult::NoItem:
        return "the resource item could not be had";
    case ModelResult::TooShort:
        return "the model image is shorter than its header";
    case ModelResult::TableOutside:
        return "the model image's chunk table reaches past its end";
    case ModelResult::ChunkOutside:
        return "a chunk of the model image reaches past its end";
    case ModelResult::ChunkDamaged:
        return "a chunk of the model image is damaged";
    case ModelResult::RegistryFull:
        return "the chunk handler registry is full";
    case ModelResult::NoRegistry:
        return "no chunk handler registry was made";
    }
    // There is no default case above, so a compiler that warns about unhandled enumerators can
    // point out a result added without a text. A value outside the enumeration ends up here.
    return "unknown";
}

uint32_t VertexLayoutBytes(uint16_t layout)
{
    switch (static_cast<VertexLayout>(layout)) {
    case VertexLayout::Plain:
        return kPlainVertexBytes;
    case VertexLayout::Skinned:
        return kSkinnedVertexBytes;
    case VertexLayout::MorphDelta:
        return kMorphDeltaBytes;
    }
    return 0;
}

void CreateChunkRegistry(uint32_t capacity)
{
    // Making the registry again drops the handlers registered so far.
    RegistryState& r = Registry();
    r.handlers.clear();
    // The room is reserved up front and RegisterChunkHandler stops at the capacity, so the vector
    // does not reallocate while handlers are added and pointers to its entries stay valid.
    r.handlers.reserve(capacity);
    r.capacity = capacity;
    r.made = true;
}

void FreeChunkRegistry()
{
    Registry() = RegistryState{};
}

ModelResult RegisterChunkHandler(uint32_t tag, ChunkCheck check, uint32_t version)
{
    RegistryState& r = Registry();
    if (!r.made)
        return ModelResult::NoRegistry;
    if (r.handlers.size() >= r.capacity)
        return ModelResult::RegistryFull;
    r.handlers.push_back({tag, version, check});
    return ModelResult::Ok;
}

ModelResult RegisterStockChunkHandlers(uint32_t capacity)
{
    // This empties the registry first, so handlers of other kinds have to be registered
    // afterwards. The capacity must leave room for them as well: with 15, the stock handlers fill
    // it, and with 10 the call returns RegistryFull with the first ten registered.
    CreateChunkRegistry(capacity);
    for (const StockHandler& stock : kStockHandlers)
        if (ModelResult result = RegisterChunkHandler(ChunkTag(stock.tag), stock.check, stock.version);
            result != ModelResult::Ok)
            return result;
    return ModelResult::Ok;
}

ModelImage::ModelImage(std::span<const std::byte> bytes) : bytes_(bytes.begin(), bytes.end()) {}

std::span<const std::byte> ModelImage::ClusterIndexBytes(const GeomCluster& cluster) const
{
    // An empty cluster may hold an offset that CheckGeom did not test, and passing that to subspan
    // would be undefined.
    if (cluster.indexCount == 0)
        return {};
    return std::span(bytes_).subspan(cluster.indexOffset, size_t{cluster.indexCount} * 2);
}

std::span<const std::byte> ModelImage::VertexBytes(const GeomVertexBuffer& buffer) const
{
    // No bounds test here: the buffer must be one that CheckGeom accepted for this same image.
    return std::span(bytes_).subspan(buffer.dataOffset, size_t{VertexLayoutBytes(buffer.layout)} * buffer.count);
}

ModelResult ResolveModelImage(ModelImage& image)
{
    // A second call on a resolved image returns at once. This matters because decoding again would
    // replace the vectors that contexts point into and give the buffers new source keys.
    if (image.resolved_)
        return ModelResult::Ok;
    if (!Registry().made)
        return ModelResult::NoRegistry;
    const ByteView view = ByteView::ReadOnly(image.bytes_);
    if (view.Size() < kModelHeaderBytes)
        return ModelResult::TooShort;
    const uint16_t count = view.U16(kModelChunkCountOffset);
    const uint16_t table = view.U16(kModelChunkTableOffset);
    // The table is bounded before the loop so that the entry views below lie inside the image.
    if (count != 0 && !view.Holds(table, uint64_t{count} * kChunkEntryBytes))
        return ModelResult::TableOutside;

    std::vector<ChunkEntry> chunks;
    for (uint32_t i = 0; i < count; ++i) {
        const ByteView entry = view.Sub(table + uint64_t{i} * kChunkEntryBytes, kChunkEntryBytes);
        ChunkEntry chunk{entry.U32(0), entry.U32(4), entry.U32(8), entry.U8(12), true};
        const ChunkHandler* handler = FindHandler(chunk.tag);
        // An empty chunk is let through whatever its version, as it has no content to misread;
        // FindChunk passes over it because of its zero size.
        if (handler == nullptr || (chunk.size != 0 && chunk.version != handler->version)) {
            chunk.offset = 0;  // a chunk this build does not understand reads as absent
        } else if (chunk.size != 0 && chunk.offset != 0) {
            if (!view.Holds(chunk.offset, chunk.size)) {
                ForgetDecoded(image);
                return ModelResult::ChunkOutside;
            }
            if (handler->check != nullptr && !handler->check(image, chunk.offset, chunk.size)) {
                ForgetDecoded(image);
                return ModelResult::ChunkDamaged;
            }
        }
        // Unknown chunks stay in the table with offset 0 instead of being dropped, so positions
        // here match the file's table and the index given by FindChunk can be used with it.
        chunks.push_back(chunk);
    }
    // The table is published last. An image that failed to resolve has no chunks, so FindChunk
    // finds nothing in it and no context can be pointed at it.
    image.chunks_ = std::move(chunks);
    image.resolved_ = true;
    return ModelResult::Ok;
}

std::unique_ptr<ModelImage> LoadModelImage(core::ResFileT* file, uint32_t item, ModelResult* why)
{
    const uint32_t size = core::ResGetItemSize(file, item);
    std::byte* data = core::ResGetItem(file, item, core::MemHeapId::Main);
    ModelResult result = ModelResult::NoItem;
    std::unique_ptr<ModelImage> image;
    if (data != nullptr) {
        image = std::make_unique<ModelImage>(std::span<const std::byte>(data, size));
        result = ResolveModelImage(*image);
        // On failure the item is released here, so a null return leaves the caller nothing to
        // undo. On success it stays held until ReleaseModelImage, which ModelLodSetFree calls for
        // its levels.
        if (result != ModelResult::Ok) {
            image.reset();
            (void)core::ResReleaseItem(file, item);
        }
    }
    if (why != nullptr)
        *why = result;
    return image;
}

void ReleaseModelImage(core::ResFileT* file, uint32_t item)
{
    (void)core::ResReleaseItem(file, item);
}

const ChunkEntry* FindChunk(const ModelImage& image, uint32_t tag, size_t* index)
{
    const std::span<const ChunkEntry> chunks = image.Chunks();
    // Size and offset must both be non-zero: an empty chunk has size 0, and one that was not
    // understood had its offset zeroed during the resolve.
    for (size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i].tag == tag && chunks[i].size != 0 && chunks[i].offset != 0) {
            if (index != nullptr)
                *index = i;
            return &chunks[i];
        }
    if (index != nullptr)
        *index = chunks.size();
    return nullptr;
}

ModelContext::ModelContext(const ModelContext& other)
{
    *this = other;
}

ModelContext& ModelContext::operator=(const ModelContext& other)
{
    // Without this test, assigning a context to itself would throw away its own overrides below.
    if (this == &other)
        return *this;
    image = other.image;
    info = other.info;
    extents = other.extents;
    geom = other.geom;
    clusters = other.clusters;
    skeleton = other.skeleton;
    swap = other.swap;
    materials = other.materials;
    // Overrides belong to one context and are not copied. The destination loses the ones it had
    // and reads the base buffers until it allocates its own.
    overrides.reset();
    transforms = other.transforms;
    instances = other.instances;
    rint = other.rint;
    dinf = other.dinf;
    fade = other.fade;
    return *this;
}

bool ModelContextSetChunk(ModelContext& context, ModelImage& image, uint32_t tag)
{
    // Finding the chunk comes first because it shows that the resolve accepted it; the optional
    // members are dereferenced below without another test.
    if (FindChunk(image, tag) == nullptr)
        return false;
    context.image = &image;
    if (tag == ChunkTag("Info"))
        context.info = &*image.info;
    else if (tag == ChunkTag("Extn"))
        context.extents = &*image.extents;
    else if (tag == ChunkTag("Geom"))
        context.geom = &*image.geom;
    else if (tag == ChunkTag("Clst"))
        context.clusters = &*image.clusterBones;
    else if (tag == ChunkTag("Skel"))
        context.skeleton = &*image.skeleton;
    else if (tag == ChunkTag("Swap"))
        context.swap = &*image.swap;
    else if (tag == ChunkTag("Matl"))
        context.materials = &*image.materials;
    else if (tag == ChunkTag("Txfm"))
        context.transforms = &*image.transforms;
    else if (tag == ChunkTag("Inst"))
        context.instances = &*image.instances;
    else if (tag == ChunkTag("Rint"))
        context.rint = &*image.rint;
    else if (tag == ChunkTag("DInf"))
        context.dinf = &*image.dinf;
    else if (tag == ChunkTag("Fade"))
        context.fade = &*image.fade;
    // True means that the chunk is present, also for a tag that has no pointer in the context,
    // such as Lite or Text; for those only the image pointer is set.
    return true;
}

void ModelContextFill(ModelContext& context, ModelImage& image)
{
    // These two are cleared before the fill; the other pointers keep their earlier value when the
    // image lacks their chunk. Clear a context before filling it from a different image, as
    // ModelLodSetLoad does.
    context.dinf = nullptr;
    context.fade = nullptr;
    context.image = &image;
    for (const char* tag :
         {"Info", "Extn", "Geom", "Clst", "Skel", "Swap", "Matl", "Txfm", "Inst", "Rint", "DInf", "Fade"})
        (void)ModelContextSetChunk(context, image, ChunkTag(tag));
}

void ModelContextClear(ModelContext& context)
{
    // The image pointer is saved across the reset, so a cleared context still knows its image. A
    // caller that wants that gone too must null it itself.
    const ModelImage* image = context.image;
    context = ModelContext{};
    context.image = image;
}

void ModelContextCopy(ModelContext& destination, const ModelContext& source)
{
    destination = source;
}

void ModelContextAllocOverrides(ModelContext& context)
{
    if (context.geom == nullptr)
        return;
    // One slot per vertex buffer, at the same index. Each slot gets a key of its own, so the
    // geometry cache keeps overridden vertices apart from those of the base buffer.
    auto overrides = std::make_unique<std::vector<ModelContext::Override>>(context.geom->buffers.size());
    for (ModelContext::Override& slot : *overrides)
        slot.source = NextSource();
    context.overrides = std::move(overrides);
}

void ModelContextClearOverrides(ModelContext& context)
{
    if (context.overrides)
        for (ModelContext::Override& slot : *context.overrides)
            slot.vertices = {};
}

void ModelContextFreeOverrides(ModelContext& context)
{
    context.overrides.reset();
}

const BoundingBox* ExtnBox(const std::vector<BoundingBox>* extents, int32_t index)
{
    if (extents == nullptr || extents->empty())
        return nullptr;
    // Index -1 asks for the last box, which the culling and the level choice take as the bounds of
    // the whole model. Other negative values give null, like an index past the end.
    if (index == -1)
        return &extents->back();
    if (index < 0 || static_cast<size_t>(index) >= extents->size())
        return nullptr;
    return &(*extents)[static_cast<size_t>(index)];
}

void ClipSetProjection(const core::Mat4* matrix)
{
    Clip().projection = matrix != nullptr ? *matrix : core::MatSlotGet(kProjectionSlot);
}

void ClipSetModelView(const core::Mat4* matrix)
{
    if (matrix != nullptr) {
        Clip().modelView = *matrix;
        return;
    }
    const core::Mat4* top = core::MatStackTop();
    Clip().modelView = top != nullptr ? *top : core::Mat4Identity();
}

void ClipRotateModelViewY(core::Angle angle)
{
    // The rotation is done on the shared matrix stack, between a push and a pop so that the
    // caller's top matrix is back in place afterwards.
    core::MatStackPush();
    core::MatStackLoad(Clip().modelView);
    core::MatStackRotY(angle);
    core::MatStackStore(Clip().modelView);
    core::MatStackPop();
}

void ClipSetModelViewProduct(const core::Mat4* a, const core::Mat4* b, const core::Mat4* c)
{
    // Each matrix is multiplied in front of the product so far, giving Mul(c, Mul(b, a)). Null
    // arguments are skipped, and three nulls leave the identity.
    core::Mat4 product = core::Mat4Identity();
    for (const core::Mat4* m : {a, b, c})
        if (m != nullptr)
            product = core::Mat4Mul(*m, product);
    Clip().modelView = product;
}

void ClipPoint(core::Vec3T* normalised, core::Vec4T* clip, core::Vec3T point)
{
    const core::Vec4T eye = core::Mat4TransformVec4(Clip().modelView, {point.x, point.y, point.z, 1});
    const core::Vec4T projected = core::Mat4TransformVec4(Clip().projection, eye);
    if (clip != nullptr)
        *clip = projected;
    if (normalised != nullptr) {
        // A w of exactly 0 is replaced by the smallest normal float to avoid a division by zero;
        // the results then become very large or infinite. The clip output keeps the real w.
        const float w = projected.w != 0 ? projected.w : std::numeric_limits<float>::min();
        *normalised = {projected.x / w, projected.y / w, projected.z / w};
    }
}

uint32_t ClipCodes(core::Vec4T p)
{
    uint32_t codes = 0;
    // The view volume is -w to w in x and y but 0 to w in z. With w = 2, the point (3, 0, 1) gets
    // kClipRight alone, and a z of exactly 0 already counts as near.
    if (p.x < -p.w)
        codes |= kClipLeft;
    else if (p.x > p.w)
        codes |= kClipRight;
    if (p.y < -p.w)
        codes |= kClipBottom;
    else if (p.y > p.w)
        codes |= kClipTop;
    if (p.z <= 0)
        codes |= kClipNear;
    else if (p.z > p.w)
        codes |= kClipFar;
    return codes;
}

void BoxInitEmpty(ScreenBox& box)
{
    for (int axis = 0; axis < 3; ++axis) {
        // An inverted box: the first point added becomes both minimum and maximum. Without this
        // start, the old contents would stretch the result.
        box.min[axis] = kBigCoordinate;
        box.max[axis] = -kBigCoordinate;
    }
}

uint32_t ClipPoints(std::span<const core::Vec3T> points, ScreenBox* screen)
{
    // Starting from all bits means that an empty list reports every point outside, so callers
    // treat it as culled.
    uint32_t all = kClipAll;
    uint32_t any = 0;
    for (const core::Vec3T& point : points) {
        core::Vec4T clip;
        core::Vec3T normalised;
        ClipPoint(&normalised, &clip, point);
        const uint32_t codes = ClipCodes(clip);
        all &= codes;
        any |= codes;
        // The box is grown and not reset here, so several calls can gather into one box once
        // BoxInitEmpty has been called.
        if (screen != nullptr) {
            const float values[3] = {normalised.x, normalised.y, normalised.z};
            for (int axis = 0; axis < 3; ++axis) {
                screen->min[axis] = std::min(screen->min[axis], values[axis]);
                screen->max[axis] = std::max(screen->max[axis], values[axis]);
            }
        }
    }
    // The low bits hold the planes that all points lie beyond, the shifted bits those that at
    // least one lies beyond. One point off to the left and one off to the right give 0 in the low
    // bits, so the set is not culled, but both planes show in the high bits.
    return all | any << kClipOrShift;
}

std::array<core::Vec3T, 8> BoxCorners(const BoundingBox& b)
{
    // The bits of the corner number choose the sides: bit 0 takes the maximum x, bit 1 the maximum
    // y, bit 2 the maximum z. Corner 5 is maximum x, minimum y, maximum z.
    return {{{b.min[0], b.min[1], b.min[2]},
             {b.max[0], b.min[1], b.min[2]},
             {b.min[0], b.max[1], b.min[2]},
             {b.max[0], b.max[1], b.min[2]},
             {b.min[0], b.min[1], b.max[2]},
             {b.max[0], b.min[1], b.max[2]},
             {b.min[0], b.max[1], b.max[2]},
             {b.max[0], b.max[1], b.max[2]}}};
}

uint32_t ClipBox(const BoundingBox& box, ScreenBox* screen)
{
    if (screen != nullptr)
        BoxInitEmpty(*screen);
    const std::array<core::Vec3T, 8> corners = BoxCorners(box);
    return ClipPoints(corners, screen);
}

bool ModelBoundsCulled(const ModelContext& context, uint32_t* codes, bool skip)
{
    if (skip)
        return false;
    const BoundingBox* box = ExtnBox(context.extents, -1);
    // Without bounds nothing can be proved, so the model counts as visible and codes is left
    // untouched.
    if (box == nullptr)
        return false;
    const uint32_t result = ClipBox(*box, nullptr);
    if (codes != nullptr)
        *codes = result;
    // Culling requires one plane that all eight corners lie beyond. A box outside the view whose
    // corners fail different planes is still drawn.
    return (result & kClipAll) != 0;
}

bool ModelLodSetLoad(ModelLodSet& set, std::span<ModelLodEntry> entries, std::string_view name, int32_t value,
                     core::ResFileT* file)
{
    set.name = name;
    set.value = value;
    set.file = file;
    set.count = 0;
    set.box = nullptr;
    bool loaded = false;
    size_t walked = 0;
    for (ModelLodEntry& entry : entries) {
        // The list ends at this marker or at the end of the span, whichever comes first; entries
        // after the marker are left as they were.
        if (entry.item == kLodListEnd)
            break;
        // The context is emptied before the image it points into is destroyed, and its image
        // pointer separately, because ModelContextClear keeps it.
        ModelContextClear(entry.context);
        entry.context.image = nullptr;
        entry.image.reset();
        if (entry.item != kLodPlaceholder) {
            entry.image = LoadModelImage(file, static_cast<uint32_t>(entry.item));
            if (entry.image) {
                ModelContextFill(entry.context, *entry.image);
                // The bounds come from the first level that loads, even when it has no box. The
                // pointer leads into that level's image and is valid until the set is freed or
                // loaded again.
                if (!loaded)
                    set.box = ExtnBox(entry.context.extents, -1);
                loaded = true;
            }
        }
        ++walked;
    }
    // Levels that failed to load stay in the set with an empty image, so level numbers keep
    // matching the caller's list. The set refers to the caller's entries, which must outlive it.
    set.levels = entries.first(walked);
    set.count = static_cast<uint32_t>(walked);
    return loaded;
}

void ModelLodSetFree(ModelLodSet& set)
{
    for (ModelLodEntry& entry : set.levels) {
        if (entry.image) {
            // The item is released while entry.image still shows that this level holds one. The
            // context is then reset because its pointers led into the destroyed image, and
            // emptying levels makes a second call do nothing.
            ReleaseModelImage(set.file, static_cast<uint32_t>(entry.item));
            entry.image.reset();
        }
        entry.context = ModelContext{};
    }
    set.levels = {};
    set.count = 0;
    set.box = nullptr;
}

ModelLodEntry* ModelLodSetEntry(ModelLodSet& set, uint32_t index)
{
    return index < set.count ? &set.levels[index] : nullptr;
}

void ModelLodInstanceInit(ModelLodInstance& instance, ModelLodSet* set)
{
    instance = {0, 0, set};
}

uint32_t ModelLodPickByCoverage(const ModelLodSet& set, float coverage)
{
    for (uint32_t i = 0; i < set.count; ++i) {
        // The first level whose threshold lies below the coverage is taken, so thresholds should
        // fall from level to level. With 0.5, 0.1 and 0, a coverage of 0.2 picks level 1, and a
        // coverage of 0 picks none and returns the count, for which ModelLodSetEntry gives null.
        if (set.levels[i].threshold < coverage) {
            // A placeholder has no image of its own and borrows the nearest earlier level that is
            // not one; the walk stops at level 0 in any case.
            while (i > 0 && set.levels[i].item == kLodPlaceholder)
                --i;
            return i;
        }
    }
    return set.count;
}

bool ModelLodSetPick(ModelLodInstance& instance, uint32_t* codes)
{
    // True means that there is nothing to draw. A set without a box returns false and leaves the
    // instance's level and coverage as they were.
    if (instance.set == nullptr)
        return true;
    if (instance.set->box == nullptr)
        return false;
    ScreenBox screen;
    const uint32_t result = ClipBox(*instance.set->box, &screen);
    if (codes != nullptr)
        *codes = result;
    if ((result & kClipAll) != 0)
        return true;
    // The area is measured in normalised coordinates, where the view is 2 by 2. A box of 0.5 by
    // 0.4 gives 0.2, and one that fills a quarter of the view already gives 1, where the clamp
    // holds it.
    const float coverage = (screen.max[1] - screen.min[1]) * (screen.max[0] - screen.min[0]);
    instance.coverage = std::clamp(coverage, 0.0f, 1.0f);
    instance.level = ModelLodPickByCoverage(*instance.set, instance.coverage);
    return false;
}

void ModelRemapMaterials(ModelContext& context, const MaterialTable& table)
{
    if (context.materials != nullptr && context.geom != nullptr) {
        std::vector<int32_t> map;
        for (const MaterialEntry& own : *context.materials) {
            const auto found = std::find_if(table.begin(), table.end(),
                                            [&](const MaterialEntry& shared) { return shared.name == own.name; });
            // With own materials a, b and shared materials b, c the map is -1, 0: clusters using b
            // move to index 0 and clusters using a lose their material.
            map.push_back(found == table.end() ? -1 : static_cast<int32_t>(found - table.begin()));
        }
        for (GeomCluster& cluster : context.geom->clusters) {
            const bool inside = cluster.material >= 0 && static_cast<size_t>(cluster.material) < map.size();
            // The cluster is rewritten in the image's own geometry, so other contexts on the same
            // image see the new numbers too.
            cluster.material = static_cast<int16_t>(inside ? map[static_cast<size_t>(cluster.material)] : -1);
        }
    }
    // Set after the clusters, and needed with them: the new numbers make sense only against this
    // table, which must outlive the context.
    context.materials = &table;
}

void ModelLodSetRemapMaterials(ModelLodSet& set, const MaterialTable& table)
{
    for (ModelLodEntry& entry : set.levels)
        if (entry.image)
            ModelRemapMaterials(entry.context, table);
}

uint32_t ModelLodSetBuildMaterials(ModelLodSet& set, Model& textures, MaterialTable& shared)
{
    if (set.count == 0)
        return 0;
    const ModelContext& first = set.levels[0].context;
    // The first level's table is copied before the remap points the levels at the copy. A material
    // that a later level has and the first lacks becomes -1 there.
    shared = first.materials != nullptr ? *first.materials : MaterialTable{};
    // The materials find their textures by paths into the set named "model"; a full directory leaves them to the
    // sets it already names.
    if (first.materials != nullptr)
        (void)ModelDirectoryAdd(kModelSetName, &textures);
    ModelLodSetRemapMaterials(set, shared);
    return set.count;
}

int32_t SkelFindBone(const SkeletonChunk& skeleton, std::string_view name)
{
    for (size_t i = 0; i < skeleton.names.size(); ++i)
        if (skeleton.names[i] == name)
            return static_cast<int32_t>(i);
    return -1;
}

void ModelRemapSkeleton(ModelContext& context, const SkeletonChunk& shared)
{
    // Empty names mean that there is nothing to match by, which is also the state this function
    // leaves behind, so a second call on the same skeleton does not remap twice.
    if (context.skeleton == nullptr || context.clusters == nullptr || context.skeleton->names.empty())
        return;
    SkeletonChunk& own = *context.skeleton;
    std::vector<int32_t> map;
    for (const std::string& name : own.names)
        map.push_back(SkelFindBone(shared, name));
    constexpr uint8_t kNoBone = 255;
    for (anim::ReducedBone& entry : *context.clusters) {
        int32_t walk = entry.bone;
        // A bone that the shared skeleton lacks falls back to the nearest lower-numbered bone that
        // it has; the parent links are not followed. With the map 4, -1, 7, bone 1 becomes 4 and
        // bone 2 becomes 7.
        while (walk >= 0 && (static_cast<size_t>(walk) >= map.size() || map[static_cast<size_t>(walk)] < 0))
            --walk;
        entry.bone = walk < 0 ? kNoBone : static_cast<uint8_t>(map[static_cast<size_t>(walk)]);
    }
    int32_t highest = -1;
    for (int32_t target : map)
        highest = std::max(highest, target);
    // Sized by the highest shared index in use, so a bone can be stored at its shared number.
    // Places that no own bone maps to keep a default record, and no match at all gives an empty
    // list.
    std::vector<SkeletonChunk::Bone> reordered(static_cast<size_t>(highest + 1));
    for (size_t i = 0; i < own.bones.size() && i < map.size(); ++i) {
        if (map[i] < 0)
            continue;
        SkeletonChunk::Bone bone = own.bones[i];
        const bool parentMapped = bone.parent >= 0 && static_cast<size_t>(bone.parent) < map.size();
        bone.parent = static_cast<int16_t>(parentMapped ? map[static_cast<size_t>(bone.parent)] : -1);
        // The parent is held twice, in the field and inside the raw record, and both must change
        // together or readers of the record would follow the old numbering.
        std::memcpy(bone.record.data() + kBoneParentOffset, &bone.parent, sizeof bone.parent);
        reordered[static_cast<size_t>(map[i])] = bone;
    }
    own.bones = std::move(reordered);
    // The names follow the old order and no longer match the bones, so they are dropped. A
    // skeleton treated this way cannot serve as the shared one later, since SkelFindBone would
    // find nothing in it.
    own.names.clear();
}

}  // namespace render
