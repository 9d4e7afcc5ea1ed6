/*
 * Ties resolved model images to slots and instances, and gathers their clusters into one batch for
 * drawing. A slot owns an image together with the textures and materials built from it, while an
 * instance only points at an image and at the part list it draws with. Clusters go from an
 * instance or a level of detail through ClusterAddList into ClusterAdd, which appends to a single
 * batch shared by the whole process. A frame resets the batch, adds to it, sorts it and then
 * applies its records one by one. Records and instances hold plain pointers, so what they name
 * must live until the drawing is done.
 */
#include "render/models/model_instances.h"

#include "core/math/matrix_stack.h"
#include "pending/render.h"
#include "render/models/mesh_drawing.h"
#include "render/pipelines/vertex_fill.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace render {
namespace {

constexpr uint32_t kSmallPaletteBytes = 128;
constexpr uint32_t kSmallPaletteEntries = 16;
constexpr uint32_t kLargePaletteEntries = 256;
constexpr uint32_t kPaletteEntryBytes = 4;

/// Draw kinds by instance flags; later rows win over earlier ones.
struct DrawKindRow {
    uint32_t bits;
    int32_t kind;
};
// Bits({5, 6}) gives 0x60. Numbers must stay below 32, the width of the mask.
constexpr uint32_t Bits(std::initializer_list<uint32_t> numbers)
{
    uint32_t mask = 0;
    for (uint32_t n : numbers)
        mask |= 1u << n;
    return mask;
}
// The order of the rows is the priority. Flags 0x81 match the row of bit 7 (kind 7) and then the
// row of bit 0, so the result is kind 4; moving a row changes the outcome for instances with
// several flags set.
constexpr std::array<DrawKindRow, 8> kDrawKinds = {{
    {Bits({9, 10, 11, 12, 13}), 5},
    {Bits({14, 15}), 1},
    {Bits({5, 6, 16, 23, 27}), 6},
    {Bits({7}), 7},
    {Bits({0}), 4},
    {Bits({25}), 2},
    {Bits({26}), 3},
    {Bits({31}), 9},
}};

// The flag is not part of a batch's contents: ClusterBatchReset empties the records but leaves it
// as last set.
struct BatchState {
    std::vector<ClusterRecord> records;
    bool missingAsFirst = false;
};
BatchState& Batch()
{
    static BatchState state;
    return state;
}

// Reads 0 when the word does not fit, which equals neither image tag, so a short image fails the
// tag tests below. The copy through memcpy allows any alignment of the bytes.
uint32_t ImageWord(std::span<const std::byte> image, size_t at)
{
    uint32_t word = 0;
    if (image.size() >= at + sizeof(word))
        std::memcpy(&word, image.data() + at, sizeof(word));
    return word;
}

// Orders like strcmp but without regard to case; when one name is a prefix of the other the
// shorter comes first, so "rock" sorts before "Rock2". The casts to unsigned char are needed
// because tolower is undefined for negative values.
int32_t CompareNoCase(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Compares addresses as integers, since < on pointers to unrelated objects has no specified order.
// The order only serves to bring equal pointers together and can differ from run to run.
template <typename T>
int32_t ComparePointers(const T* a, const T* b)
{
    const auto x = reinterpret_cast<uintptr_t>(a);
    const auto y = reinterpret_cast<uintptr_t>(b);
    return x == y ? 0 : (x < y ? -1 : 1);
}

// Must hold before slots[0] may be read.
bool HasLayers(const Material& material)
{
    return material.slotCount != 0 && material.slots != nullptr;
}

// Needs geometry and a subMesh within its clusters; ClusterAddList checks both first. A negative
// index, as a failed remap leaves it, gives null, or the list's first material while
// missingAsFirst is set.
const Material* SubMeshMaterial(const MaterialList* materials, const ModelContext& parts, uint32_t subMesh)
{
    int32_t index = parts.geom->clusters[subMesh].material;
    if (index < 0 && Batch().missingAsFirst)
        index = 0;
    return index < 0 ? nullptr : MaterialListAt(*materials, static_cast<size_t>(index));
}

// Null parameters leave the template at its defaults.
ClusterTemplate TemplateFrom(const ClusterParameters* parameters)
{
    ClusterTemplate look;
    if (parameters != nullptr) {
        look.brightness = parameters->brightness;
        look.second = parameters->second;
        look.flags = parameters->flags;
        look.block = parameters->block;
        look.pixelShader = parameters->pixelShader;
    }
    return look;
}

}  // namespace

bool ModelIsCurrent(std::span<const std::byte> image)
{
    return ImageWord(image, 0) == kModelImageTag && ImageWord(image, kModelVersionOffset) == kModelImageVersion;
}

bool ModelIsStaticMesh(std::span<const std::byte> image)
{
    return ImageWord(image, 0) == kStaticMeshTag;
}

// An image with another tag or version is left untouched and still gives Ok, so Ok alone does not
// mean that chunks were decoded; Resolved() tells.
ModelResult ModelFixup(ModelImage& image)
{
    return ModelIsCurrent(image.Bytes()) ? ResolveModelImage(image) : ModelResult::Ok;
}

// The image should be resolved first, because the place of the texture package and the materials
// come from its decoded chunks. In place, or without a texture chunk, the set is built from the
// image itself; otherwise it gets a private copy of the package.
bool TextureSetBuild(ModelImage& image, TextureSet& set, TextureSetPlace place)
{
    TextureSetRelease(set);
    bool built = false;
    if (place == TextureSetPlace::InPlace || !image.textures) {
        built = ModelBuildFromImage(set.textures, image);
    } else {
        const std::span<const std::byte> package = image.Bytes().subspan(image.textures->offset, image.textures->size);
        set.copy.assign(package.begin(), package.end());
        built = ModelInit(set.textures, set.copy);
    }
    if (!built) {
        TextureSetRelease(set);
        return false;
    }
    set.built = true;
    // Materials are made against the textures just built, so they come last. Their absence or
    // failure does not fail the call: the set stays usable with hasMaterials false.
    set.hasMaterials = image.materials.has_value() && MaterialListFromImage(image, set.textures, set.materials);
    return true;
}

// Takes things down in reverse order of building: materials, then the textures they were made
// with, then the copied bytes under those textures. The two flags make a repeated call harmless.
void TextureSetRelease(TextureSet& set)
{
    if (set.hasMaterials)
        MaterialListFree(set.materials);
    if (set.built)
        ModelFree(set.textures);
    set.copy.clear();
    set.built = false;
    set.hasMaterials = false;
}

// The target changes only when both textures hold the same number of bytes; otherwise it is left
// alone and the result is false.
bool TextureReplace(TextureSet& set, size_t index, const Model& source, size_t sourceIndex)
{
    if (index >= set.textures.textures.size() || sourceIndex >= source.textures.size())
        return false;
    uint32_t width = 0;
    uint32_t height = 0;
    size_t bytes = 0;
    const uint8_t* from = ModelTextureInfo(source, sourceIndex, &width, &height, &bytes);
    uint32_t targetWidth = 0;
    uint32_t targetHeight = 0;
    size_t targetBytes = 0;
    const uint8_t* to = ModelTextureInfo(set.textures, index, &targetWidth, &targetHeight, &targetBytes);
    if (from == nullptr || to == nullptr || bytes != targetBytes)
        return false;
    ModelRefreshTexture(set.textures, index, {from, bytes});
    return true;
}

// Writes the source palette over part of the target, with offset counted in 4-byte entries. A
// 64-byte source at offset 16 in a 1024-byte target replaces bytes 64 to 127; the rest keep their
// values.
bool PaletteReplace(TextureSet& set, size_t index, const Model& source, size_t sourceIndex, uint32_t offset)
{
    if (index >= set.textures.palettes.size() || sourceIndex >= source.palettes.size())
        return false;
    size_t sourceBytes = 0;
    const uint8_t* from = ModelClutInfo(source, sourceIndex, &sourceBytes);
    size_t targetBytes = 0;
    const uint8_t* to = ModelClutInfo(set.textures, index, &targetBytes);
    if (from == nullptr || to == nullptr)
        return false;
    // A source under 128 bytes counts as 16 entries, so at most 64 bytes of it are used; a larger
    // one counts as 256 entries, limited by its real size below.
    const uint32_t entries = sourceBytes < kSmallPaletteBytes ? kSmallPaletteEntries : kLargePaletteEntries;
    const size_t start = size_t{offset} * kPaletteEntryBytes;
    // Also keeps targetBytes - start from wrapping around below.
    if (start >= targetBytes)
        return false;
    // The smallest of three limits wins: a 1024-byte source at offset 240 of a 1024-byte target
    // starts at byte 960 and copies only 64 bytes.
    const size_t length = std::min({size_t{entries} * kPaletteEntryBytes, sourceBytes, targetBytes - start});
    std::vector<uint8_t> merged(to, to + targetBytes);
    std::copy_n(from, length, merged.begin() + static_cast<std::ptrdiff_t>(start));
    ModelRefreshClut(set.textures, index, merged);
    return true;
}

// The slot must already be a constructed object, since releasing reads its flags.
void ModelSlotInit(ModelSlot& slot)
{
    ModelSlotRelease(slot);
}

// The textures go before the image because a set built in place works on the image's bytes.
void ModelSlotRelease(ModelSlot& slot)
{
    TextureSetRelease(slot.textures);
    slot.image.reset();
    slot.id = kNoModel;
    slot.loaded = false;
    slot.marks = {0xFF, 0xFF};
}

// The new image is copied and resolved before the slot is touched, but a refusal still empties the
// slot, so the former model does not stay behind. A successful load destroys the former image, so
// instances that point at it must be given a new model.
ModelResult ModelSlotLoad(ModelSlot& slot, std::span<const std::byte> image, int32_t id)
{
    auto loaded = std::make_unique<ModelImage>(image);
    const ModelResult result = ResolveModelImage(*loaded);
    if (result != ModelResult::Ok) {
        ModelSlotRelease(slot);
        return result;
    }
    TextureSetRelease(slot.textures);
    slot.image = std::move(loaded);
    (void)TextureSetBuild(*slot.image, slot.textures, TextureSetPlace::InPlace);  // an image without textures has none
    slot.id = id;
    slot.loaded = true;
    return ModelResult::Ok;
}

// An offset of 0 marks a chunk that reads as absent. The span points into the slot's image and
// ends with it at the next load or release.
std::optional<std::span<const std::byte>> ModelSlotFirstEntry(const ModelSlot& slot)
{
    if (slot.image == nullptr || slot.image->Chunks().empty())
        return std::nullopt;
    const ChunkEntry& first = slot.image->Chunks().front();
    if (first.offset == 0 || first.size == 0)
        return std::nullopt;
    return slot.image->Bytes().subspan(first.offset, first.size);
}

void InstanceInit(ModelInstance& instance)
{
    instance = ModelInstance{};
    instance.flags = kInstanceCreated;
}

// Null, a static mesh or the model already set changes nothing, so a part list chosen by the
// caller survives setting the same model again. Afterwards parts points into the instance itself,
// which therefore has to stay at its address.
void InstanceSetModel(ModelInstance& instance, ModelImage* model)
{
    if (model == nullptr || model == instance.model || ModelIsStaticMesh(model->Bytes()))
        return;
    instance.model = model;
    // Filling keeps most slots of absent chunks as they were, so without the clear, chunks of the
    // former model would remain.
    ModelContextClear(instance.ownParts);
    ModelContextFill(instance.ownParts, *model);
    // parts may already point at ownParts, and InstanceSetPartList would then return early; null
    // forces it to reset the cached indices and mark the parts dirty.
    instance.parts = nullptr;
    InstanceSetPartList(instance, &instance.ownParts);
}

void InstanceSetPartList(ModelInstance& instance, const ModelContext* parts)
{
    if (parts == instance.parts)
        return;
    instance.parts = parts;
    instance.cachedIndex = {-1, -1};
    InstanceMarkDirty(instance, kDirtyParts);
}

void InstanceSetFlags(ModelInstance& instance, uint32_t bits)
{
    instance.flags |= bits;
}

void InstanceClearFlags(ModelInstance& instance, uint32_t bits)
{
    instance.flags &= ~bits;
}

void InstanceMarkDirty(ModelInstance& instance, uint32_t bits)
{
    instance.dirty[0] |= bits;
    instance.dirty[1] |= bits;
}

// Runs through the whole table without stopping, so the last matching row decides; 0 when none
// matches.
int32_t InstanceDrawKind(uint32_t flags)
{
    int32_t kind = 0;
    for (const DrawKindRow& row : kDrawKinds) {
        if ((flags & row.bits) != 0)
            kind = row.kind;
    }
    return kind;
}

// With no top matrix the instance keeps the one it has.
void InstanceSetMatrix(ModelInstance& instance)
{
    if (const core::Mat4* top = core::MatStackTop())
        instance.matrix = *top;
}

// Only the pointer is compared: changed contents behind the same pointer do not mark the instance
// dirty.
void InstanceSetState(ModelInstance& instance, const void* state)
{
    if (state == instance.state)
        return;
    instance.state = state;
    InstanceMarkDirty(instance, kDirtyState);
}

void InstanceSetExtra(ModelInstance& instance, size_t slot, const void* pointer)
{
    if (slot < instance.extra.size())
        instance.extra[slot] = pointer;
}

void InstanceSetTint(ModelInstance& instance, float tint, const std::array<float, 3>& values)
{
    instance.tint = tint;
    instance.tintValues = values;
    instance.flags |= kInstanceTinted;
}

// Tests against the current model-view and projection, not instance.matrix, so the caller sets
// those first. An instance without parts counts as visible.
bool InstanceCulled(const ModelInstance& instance)
{
    if (instance.parts == nullptr)
        return false;
    uint32_t codes = 0;
    return ModelBoundsCulled(*instance.parts, &codes, false);
}

const RenderStateSet& DefaultClusterStates()
{
    static const RenderStateSet states;
    return states;
}

// Call before the first add. The reserve, with the limit in ClusterAdd, means the vector does not
// reallocate while filling, so pointers returned by ClusterAdd hold until the next reset or sort.
void ClusterBatchReset()
{
    Batch().records.clear();
    Batch().records.reserve(kClusterBatchRecords);
}

std::span<ClusterRecord> ClusterBatchRecords()
{
    return Batch().records;
}

void ClusterSetMissingMaterialsAsFirst(bool on)
{
    Batch().missingAsFirst = on;
}

// Null when the batch is full, geometry or the material list is missing, or subMesh is out of
// range. The look is copied, everything else is kept by pointer. The returned record lets the
// caller set further fields, such as the pose.
ClusterRecord* ClusterAdd(const ClusterStateSet* states, const ModelContext* parts, const MaterialList* materials,
                          uint32_t subMesh, const Material* material, const ModelInstance* instance,
                          const ClusterTemplate& look, uint32_t sortKey)
{
    std::vector<ClusterRecord>& records = Batch().records;
    if (records.size() >= kClusterBatchRecords || parts == nullptr || materials == nullptr || parts->geom == nullptr ||
        subMesh >= parts->geom->clusters.size())
        return nullptr;
    ClusterRecord& record = records.emplace_back();
    record.look = look;
    record.sortKey = sortKey;
    record.states = states != nullptr ? states : &DefaultClusterStates();
    record.parts = parts;
    record.materials = materials;
    record.subMesh = subMesh;
    record.material = material;
    record.instance = instance;
    return &record;
}

// Indices past the geometry's clusters are skipped, and adds refused by a full batch are not
// counted, so the result can be less than the length of the list.
uint32_t ClusterAddList(const MaterialList* materials, const ModelContext* parts, const ModelInstance* instance,
                        const ClusterTemplate& look, const ClusterStateSet* states, std::span<const uint16_t> subMeshes,
                        uint32_t sortKey)
{
    if (materials == nullptr || parts == nullptr || parts->geom == nullptr)
        return 0;
    uint32_t added = 0;
    for (const uint16_t subMesh : subMeshes) {
        if (subMesh >= parts->geom->clusters.size())
            continue;
        const Material* material = SubMeshMaterial(materials, *parts, subMesh);
        if (ClusterAdd(states, parts, materials, subMesh, material, instance, look, sortKey) != nullptr)
            ++added;
    }
    return added;
}

// A negative group takes every cluster of the level; otherwise the clusters of the group's choice
// 0 are taken, and without a swap chunk nothing is added. The instance is required because it
// supplies the materials.
uint32_t ClusterAddLod(const ModelLodEntry& level, int32_t group, const ModelInstance* instance,
                       const ClusterTemplate& look, const ClusterStateSet* states, uint32_t sortKey)
{
    const ModelContext& parts = level.context;
    if (parts.geom == nullptr || instance == nullptr)
        return 0;
    const MaterialList* materials = instance->materials;
    std::vector<uint16_t> subMeshes;
    if (group < 0) {
        subMeshes.resize(parts.geom->clusters.size());
        for (size_t i = 0; i < subMeshes.size(); ++i)
            subMeshes[i] = static_cast<uint16_t>(i);
    } else if (parts.swap != nullptr) {
        constexpr size_t kRoom = 256;
        std::array<uint16_t, kRoom> listed{};
        const uint32_t count = SwapChoiceClusters(parts.swap, listed, static_cast<uint32_t>(group), 0);
        // The count is capped at the array's room, so the copy stays inside it whatever count came
        // back.
        subMeshes.assign(listed.begin(), listed.begin() + std::min<size_t>(count, kRoom));
    }
    return ClusterAddList(materials, &parts, instance, look, states, subMeshes, sortKey);
}

uint32_t ClusterSubmit(const ClusterParameters* parameters, const ModelInstance* instance,
                       const ClusterStateSet* states, const ModelLodEntry& level, int32_t group, uint32_t sortKey)
{
    return ClusterAddLod(level, group, instance, TemplateFrom(parameters), states, sortKey);
}

uint32_t ClusterAddInstance(const ModelInstance& instance, const ClusterTemplate& look, const ClusterStateSet* states,
                            uint32_t sortKey)
{
    if (instance.parts == nullptr || instance.parts->geom == nullptr)
        return 0;
    std::vector<uint16_t> subMeshes(instance.parts->geom->clusters.size());
    for (size_t i = 0; i < subMeshes.size(); ++i)
        subMeshes[i] = static_cast<uint16_t>(i);
    return ClusterAddList(instance.materials, instance.parts, &instance, look, states, subMeshes, sortKey);
}

// Sort key first, then material, so that records sharing a material or texture end up adjacent.
// Null materials come first; then names without regard to case, materials without layers before
// those with them, and finally the first layer's texture and clut addresses. "Brick" and "brick"
// tie by name and are parted only by what follows.
int32_t ClusterCompare(const ClusterRecord& a, const ClusterRecord& b)
{
    if (a.sortKey != b.sortKey)
        return a.sortKey < b.sortKey ? -1 : 1;
    if (a.material == b.material)
        return 0;
    if (a.material == nullptr || b.material == nullptr)
        return a.material == nullptr ? -1 : 1;
    const std::string_view nameA = a.material->source != nullptr ? a.material->source->name : std::string_view{};
    const std::string_view nameB = b.material->source != nullptr ? b.material->source->name : std::string_view{};
    if (const int32_t byName = CompareNoCase(nameA, nameB); byName != 0)
        return byName;
    const bool layersA = HasLayers(*a.material);
    const bool layersB = HasLayers(*b.material);
    if (!layersA || !layersB)
        return layersA == layersB ? 0 : (layersA ? 1 : -1);
    if (const int32_t byTexture = ComparePointers(a.material->slots[0].texture, b.material->slots[0].texture);
        byTexture != 0)
        return byTexture;
    return ComparePointers(a.material->slots[0].clut, b.material->slots[0].clut);
}

// Stable, so records that compare equal are drawn in the order they were added. Sorting moves
// records, so a pointer from ClusterAdd may name another record afterwards.
void ClusterBatchSort()
{
    std::ranges::stable_sort(Batch().records,
                             [](const ClusterRecord& a, const ClusterRecord& b) { return ClusterCompare(a, b) < 0; });
}

// Brightness, model and material list are set as shared drawing state and must be in place before
// the draw call. parts and subMesh are used unchecked because ClusterAdd verified them. The pose
// is passed on as an address, so it must still be alive here.
platform::gfx::Result ClusterApply(const ClusterRecord& record)
{
    SetVertexFillBrightness(record.look.brightness, record.look.flags[0] != 0);
    ContextSetModel(record.parts);
    ContextSetMaterialList(record.materials);
    if (record.pose != nullptr)
        ContextSetUserValue(reinterpret_cast<uintptr_t>(record.pose));
    return DrawClusterWith(*record.parts, record.subMesh);
}

}  // namespace render
