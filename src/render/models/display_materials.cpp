#include "render/models/display_materials.h"

#include "render/textures/texture_upload.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

namespace render {
namespace {

constexpr const char* kBaseLayer = "base";
constexpr const char* kOverLayer = "over";
constexpr const char* kTexXform = "texxform";
constexpr uint16_t kNullTextureSide = 8;
constexpr uint32_t kTexelBytes = 4;
constexpr uint8_t kOpaqueWhite = 0xFF;

/// The text whose address marks a texture record as blended.
constexpr char kBlendedTextureName[] = "DMBlendedTexture";
constexpr uint32_t kUploadStage = 0;

/// A blended texture and the composed pixels it is made from.
struct BlendedTexture {
    TextureRecord record;
    std::vector<uint8_t> pixels;
};

struct DisplayState {
    // 8 x 8 texels of 4 bytes, 256 in all. The pixels sit beside nullTexture because that record
    // is initialised with a pointer to them, so both need the same lifetime.
    std::array<uint8_t, size_t{kNullTextureSide} * kNullTextureSide * kTexelBytes> nullPixels{};
    TextureRecord nullTexture;
    // True between init and shutdown; it makes a repeated init or shutdown do nothing and decides
    // whether DisplayNullTexture has a texture to give.
    bool up = false;
    /// Every blended texture; those past the registry's capacity are held too, so that none is ever lost.
    std::vector<std::unique_ptr<BlendedTexture>> blended;
    /// The blended textures that the registry knows, up to its capacity; it exists while the module is up.
    std::optional<std::vector<const TextureRecord*>> registry;
};
DisplayState& State()
{
    static DisplayState state;
    return state;
}

// The names have to agree with the enum's numeric values: setters find a layer by name, while
// MaterialKeepPalette uses the value as an index into the material's slots (base 0, over 1).
const char* LayerName(MaterialLayer layer)
{
    return layer == MaterialLayer::Base ? kBaseLayer : kOverLayer;
}

/// Edits the slot, with an empty material made for an empty slot; null past the list.
Material* EditSlot(MaterialList& list, size_t slot)
{
    return MaterialListEdit(list, slot);
}

// An empty pack gives null, which is how an entry whose item was missing ends up with a null
// found.
ModelPart* FirstPart(Model& pack)
{
    return pack.parts.empty() ? nullptr : &pack.parts[0];
}

/// Builds the entry's own pack over its image; an image that does not open gives an empty pack.
void BuildPack(TextureSetEntry& entry)
{
    // The pack reads entry.image, so the image must be filled before this call and left unchanged
    // for as long as the pack lives.
    entry.pack = std::make_unique<Model>();
    if (!ModelInit(*entry.pack, entry.image))
        (void)ModelInit(*entry.pack, {});  // an empty set always opens
}

using BlendedList = std::vector<std::unique_ptr<BlendedTexture>>;

// Finds the owner of a record by its address. The mark is tested first, so ordinary textures cost
// no search; that test reads the record, so the pointer must still be live. The iterator holds
// only until the list next changes.
BlendedList::iterator BlendedOf(const TextureRecord* texture)
{
    BlendedList& all = State().blended;
    if (!TextureIsBlended(texture))
        return all.end();
    return std::ranges::find_if(all, [&](const auto& each) { return &each->record == texture; });
}

// A palettized texture holds indices, which have no colours to blend until a palette is given;
// other types need none.
bool Composable(const TextureRecord* texture, const ClutRecord* palette)
{
    return texture != nullptr && (!IsPalettizedType(texture->type) || palette != nullptr);
}

}  // namespace

TextureSetEntry* TextureSetFind(TextureSetSpan set, std::string_view name)
{
    for (TextureSetEntry& entry : set) {
        // This test has to precede the comparison, since comparing with a null name would build a
        // string_view from a null pointer.
        if (entry.name == nullptr)
            return nullptr;
        if (name == entry.name)
            return &entry;
    }
    return nullptr;
}

void TextureSetLoadEach(core::ResFileT* file, TextureSetSpan set)
{
    for (TextureSetEntry& entry : set) {
        if (entry.name == nullptr)
            return;
        entry.file = file;
        entry.image.clear();
        // A null file counts as size 0, so each named entry still gets a pack, an empty one, and a
        // null found.
        const uint32_t size = file != nullptr ? core::ResGetItemSize(file, entry.item) : 0;
        entry.image.resize(size);
        if (size != 0 && core::ResReadItem(file, entry.item, entry.image) != core::ErrorCode::Ok)
            entry.image.clear();  // a missing item builds an empty pack
        entry.ownedImage = false;
        BuildPack(entry);
        entry.found = FirstPart(*entry.pack);
    }
}

// Only the first entry owns a pack; the found pointers of the others point into it and become
// invalid once the first entry is released. A name that the pack lacks leaves that entry's found
// null.
void TextureSetAttach(std::span<const std::byte> image, TextureSetSpan set)
{
    if (set.empty() || set[0].name == nullptr)
        return;
    TextureSetEntry& first = set[0];
    first.image.assign(image.begin(), image.end());
    first.ownedImage = true;
    BuildPack(first);
    for (TextureSetEntry& entry : set) {
        if (entry.name == nullptr)
            return;
        entry.found = ModelFindPart(first.pack.get(), entry.name);
    }
}

// Found pointers of later entries are left as they were, unlike in TextureSetAttach.
void TextureSetAttachFirst(std::span<const std::byte> image, TextureSetSpan set)
{
    if (set.empty() || set[0].name == nullptr)
        return;
    TextureSetEntry& first = set[0];
    first.image.assign(image.begin(), image.end());
    first.ownedImage = true;
    BuildPack(first);
    first.found = FirstPart(*first.pack);
}

bool TextureSetReload(std::span<const std::byte> image, TextureSetSpan set)
{
    if (set.empty() || set[0].pack == nullptr)
        return false;
    // The refresh works from a temporary copy; the entry's own image member is not replaced.
    std::vector<std::byte> copy(image.begin(), image.end());
    return ModelRefresh(*set[0].pack, copy);
}

// Overwrites the pixels inside the existing record, so materials already bound to the texture need
// no rebinding. The source model exists only for the duration of the call.
bool TextureSetRefill(std::span<const std::byte> image, TextureSetSpan set, uint32_t item, uint32_t paletteBase)
{
    if (set.empty() || set[0].name == nullptr || *set[0].name == '\0')
        return false;
    TextureRecord* target = ModelPartTexture(set[0].found);
    if (target == nullptr)
        return false;
    std::vector<std::byte> copy(image.begin(), image.end());
    Model source;
    if (!ModelInit(source, copy))
        return false;
    uint32_t width = 0;
    uint32_t height = 0;
    size_t bytes = 0;
    // An item number past the image's textures gives null here and ends as a false result, not as
    // an out-of-range read.
    const uint8_t* pixels =
        item < source.textures.size() ? ModelTextureInfo(source, item, &width, &height, &bytes) : nullptr;
    // The fit is judged by byte count and checked before anything is written, so a refusal leaves
    // both the pixels and the palettes alone.
    const bool fits = pixels != nullptr && bytes == TexturePixelBytes(*target);
    if (fits) {
        TextureReplacePixels(*target, {pixels, bytes}, nullptr);
        const int32_t palettes = set[0].found->paletteCount;
        // The target's palette count sets the number of copies. With paletteBase 5 and three
        // palettes, image palettes 5, 6 and 7 go to palettes 0, 1 and 2.
        for (int32_t n = 0; n < palettes; ++n)
            // A palette that the image lacks leaves the one the texture has.
            (void)TextureSetRefillPalette(image, paletteBase + static_cast<uint32_t>(n), set, n);
    }
    // Comes after the copying because the pixel pointer was obtained from this model.
    ModelFreeArrays(source);
    return fits;
}

// Parses the image anew on each call, so it also works without TextureSetRefill. Only the first
// entry's palettes can be the target.
bool TextureSetRefillPalette(std::span<const std::byte> image, uint32_t paletteIndex, TextureSetSpan set, int32_t n)
{
    if (set.empty())
        return false;
    ClutRecord* target = ModelPartClut(set[0].found, n);
    if (target == nullptr)
        return false;
    std::vector<std::byte> copy(image.begin(), image.end());
    Model source;
    if (!ModelInit(source, copy))
        return false;
    size_t bytes = 0;
    const uint8_t* entries =
        paletteIndex < source.palettes.size() ? ModelClutInfo(source, paletteIndex, &bytes) : nullptr;
    size_t targetBytes = 0;
    (void)ClutInfo(*target, &targetBytes);
    const bool copied = entries != nullptr;
    // The shorter of the two lengths is copied: a 1024-byte source over a 64-byte target writes 64
    // bytes, and a shorter source supplies only its own length.
    if (copied)
        ClutReplaceEntries(*target, {entries, std::min(bytes, targetBytes)});
    ModelFreeArrays(source);
    return copied;
}

void TextureSetReleaseEntries(TextureSetSpan set)
{
    for (TextureSetEntry& entry : set) {
        if (entry.name == nullptr)
            return;
        // The pack is freed before its image is cleared, because it reads those bytes. Entries
        // that shared the first entry's pack have none of their own and just lose their found
        // pointer.
        if (entry.pack != nullptr)
            ModelFree(*entry.pack);
        entry.pack.reset();
        entry.image.clear();
        entry.ownedImage = false;
        entry.found = nullptr;
    }
}

void MaterialSlotSetPass(MaterialList& list, size_t slot, const char* passPath)
{
    if (EditSlot(list, slot) != nullptr)
        MaterialSetPassByName(passPath);
    // Runs even when the slot could not be opened, so no material stays open for the next setter
    // to change by accident.
    MaterialEdit(nullptr);
}

// Compares the new palette with the one the layer still holds, so it must run before the new one
// is bound; afterwards the two would be equal and the device copy would keep the old colours.
void MaterialKeepPalette(MaterialLayer layer, const ClutRecord* palette, MaterialList& list, size_t slot)
{
    if (palette == nullptr || PalettizedTexturesInUse())
        return;  // the device draws palettes itself: nothing was built for the old one
    const Material* material = MaterialListAt(list, slot);
    const auto index = static_cast<uint32_t>(layer);
    if (material == nullptr || material->slots == nullptr || index >= material->slotCount)
        return;
    // The enum value is the slot index, which the check above has shown to be below slotCount.
    const MaterialSlot& held = material->slots[index];
    if (held.texture != nullptr && held.clut != palette)
        TextureClutChanged(*held.texture, *palette);
}

void MaterialBindLayer(MaterialList& list, size_t slot, MaterialLayer layer, const ModelPart* texture,
                       const ModelPart* palette, int32_t n)
{
    ClutRecord* clut = ModelPartClut(palette, n);
    MaterialKeepPalette(layer, clut, list, slot);
    if (EditSlot(list, slot) == nullptr)
        return;
    // A base bind leaves the pass of an existing material alone, so a two-pass slot keeps its over
    // layer.
    if (layer == MaterialLayer::Base) {
        if (MaterialEdited()->slotCount == 0)
            MaterialSetPassByName(kOnePassPath);  // a new material: one layer to bind to
        MaterialSetTextureAndClut(kBaseLayer, ModelPartTexture(texture), clut);
    } else if (texture == nullptr) {
        MaterialSetPassByName(kOnePassPath);
        if (MaterialEdited()->slotCount > 1)
            MaterialSetSlot(1, nullptr, nullptr);  // nothing is left over the base
    } else {
        // The two-pass material is chosen first so that there is an "over" layer for the next call
        // to bind to.
        MaterialSetPassByName(kTwoPassPath);
        MaterialSetTextureAndClut(kOverLayer, ModelPartTexture(texture), clut);
    }
    MaterialEdit(nullptr);
}

// The entry supplies both the texture and its palette 0. A null entry on the over layer therefore
// turns the slot back into a one-pass material.
void MaterialBindEntry(MaterialList& list, size_t slot, MaterialLayer layer, const ModelPart* entry)
{
    MaterialBindLayer(list, slot, layer, entry, entry, 0);
}

void MaterialBindLayerPalette(MaterialList& list, size_t slot, MaterialLayer layer, const ModelPart* entry, int32_t n)
{
    ClutRecord* clut = ModelPartClut(entry, n);
    MaterialKeepPalette(layer, clut, list, slot);
    if (EditSlot(list, slot) != nullptr)
        MaterialSetClut(LayerName(layer), clut);
    MaterialEdit(nullptr);
}

// The halves are independent: a missing texture or palette is skipped and the other is still
// released.
void MaterialReleasePair(const ModelPart* texture, const ModelPart* palette, int32_t n)
{
    if (TextureRecord* record = ModelPartTexture(texture))
        TextureReleaseSlot(*record);
    if (ClutRecord* clut = ModelPartClut(palette, n))
        ClutReleaseSlot(*clut);
}

void MaterialSetTexXform(MaterialList& list, size_t slot, int32_t su, int32_t sv, int32_t ou, int32_t ov)
{
    // Divides by 4096 and passes on the float's bit pattern: 4096 becomes 1.0f, word 0x3F800000,
    // and 2048 becomes 0.5f, word 0x3F000000.
    const auto word = [](int32_t value) { return std::bit_cast<uint32_t>(static_cast<float>(value) / kTexXformOne); };
    MaterialSetTexXformRaw(list, slot, {word(su), word(sv), word(ou), word(ov)});
}

void MaterialSetTexXformRaw(MaterialList& list, size_t slot, const std::array<uint32_t, 4>& words)
{
    if (EditSlot(list, slot) != nullptr)
        MaterialSetValue4(kTexXform, words);
    MaterialEdit(nullptr);
}

void MaterialSlotClone(MaterialList& list, size_t slot)
{
    if (slot >= list.materials.size())
        return;
    // An empty slot has nothing to copy, so opening it for editing gives it a new material of its
    // own instead.
    if (list.materials[slot] == nullptr) {
        (void)EditSlot(list, slot);
        MaterialEdit(nullptr);
        return;
    }
    MaterialListClone(list, slot);
}

void MaterialSetShareAll(MaterialList& destination, const MaterialList& source)
{
    // With 6 destination and 4 source slots, slots 0 to 3 are shared while 4 and 5 keep what they
    // had.
    const size_t count = std::min(destination.materials.size(), source.materials.size());
    for (size_t i = 0; i < count; ++i)
        MaterialListShare(destination, i, source, i);
}

void MaterialSetShareList(MaterialList& destination, const MaterialList& source, std::span<const int16_t> slots)
{
    for (const int16_t slot : slots) {
        // A negative number ends the list rather than being skipped: {0, 2, -1, 5} shares slots 0
        // and 2 only.
        if (slot < 0)
            return;
        MaterialListShare(destination, static_cast<size_t>(slot), source, static_cast<size_t>(slot));
    }
}

void MaterialSetClearTexture(MaterialList& list, const TextureRecord* texture)
{
    // Without this return, a null argument would match each layer that is already empty.
    if (texture == nullptr)
        return;
    for (Material* material : list.materials) {
        if (material == nullptr || material->slots == nullptr)
            continue;
        for (uint32_t i = 0; i < material->slotCount; ++i) {
            // Matches by record address. Only the reference goes; the layer's palette and the
            // texture's device copy stay.
            if (material->slots[i].texture == texture)
                material->slots[i].texture = nullptr;
        }
    }
}

bool TextureIsBlended(const TextureRecord* texture)
{
    return texture != nullptr && texture->reserved == static_cast<const void*>(kBlendedTextureName);
}

size_t BlendedTextureCount()
{
    const DisplayState& s = State();
    return s.registry ? s.registry->size() : 0;
}

// Duplicates are not filtered: a texture registered twice takes two places, and one unregister
// removes one of them.
void BlendedTextureRegister(const TextureRecord* texture)
{
    DisplayState& s = State();
    if (!s.registry || s.registry->size() >= kBlendedTextureCapacity)
        return;
    s.registry->push_back(texture);
}

void BlendedTextureUnregister(const TextureRecord* texture)
{
    DisplayState& s = State();
    if (!s.registry)
        return;
    if (const auto found = std::ranges::find(*s.registry, texture); found != s.registry->end())
        s.registry->erase(found);
}

// Composes first and changes the slot only on success, so a failed composition leaves both layers
// bound. The result is owned by the module's list, while the material and the registry hold bare
// pointers to its record.
void MaterialFlattenLayers(MaterialList& list, size_t slot)
{
    const Material* material = MaterialListAt(list, slot);
    if (material == nullptr || material->slots == nullptr || material->slotCount < 2)
        return;
    TextureRecord* base = material->slots[0].texture;
    ClutRecord* basePalette = material->slots[0].clut;
    TextureRecord* over = material->slots[1].texture;
    ClutRecord* overPalette = material->slots[1].clut;
    if (!Composable(base, basePalette) || !Composable(over, overPalette))
        return;
    std::optional<UploadPixels> composed = TextureCompose(*base, basePalette, *over, overPalette);
    if (!composed)
        return;
    // Must follow the composition: the reset may destroy a blended texture that is itself the base
    // read above. From here on, base and the material pointer are not used again.
    MaterialSlotReset(list, slot);

    // A separate heap object keeps the record's address fixed when the owning list grows; the
    // material and the registry both depend on that address.
    auto blended = std::make_unique<BlendedTexture>();
    // The bytes move in before TextureInit, which is handed the address of their final home.
    blended->pixels = std::move(composed->bytes);
    TextureInit(blended->record, blended->pixels.data(), static_cast<uint16_t>(composed->width),
                static_cast<uint16_t>(composed->height), static_cast<uint32_t>(TextureType::Argb32),
                static_cast<uint8_t>(composed->levels));
    // Without this mark BlendedOf would not recognise the texture, and MaterialReleaseBlended
    // would leave it in place.
    blended->record.reserved = const_cast<char*>(kBlendedTextureName);
    // The device copy is made now; with no device yet it is made at the first draw, from the pixels kept.
    (void)TextureBind(kUploadStage, blended->record, nullptr);
    (void)TextureBindWithClut(kUploadStage, nullptr, nullptr);

    if (EditSlot(list, slot) != nullptr) {
        MaterialSetTextureAndClut(kBaseLayer, &blended->record, nullptr);
        MaterialSetPassByName(kOnePassPath);
        if (MaterialEdited()->slotCount > 1)
            MaterialSetSlot(1, nullptr, nullptr);
    }
    MaterialEdit(nullptr);
    BlendedTextureRegister(&blended->record);
    // Ownership passes to the list last, since the lines above still reach the record through the
    // local pointer. A full registry does not stop this step.
    State().blended.push_back(std::move(blended));
}

void MaterialReleaseBlended(MaterialList& list, size_t slot)
{
    Material* material = MaterialListAt(list, slot);
    if (material == nullptr || material->slots == nullptr || material->slotCount == 0)
        return;
    const auto blended = BlendedOf(material->slots[0].texture);
    if (blended == State().blended.end())
        return;
    // The order matters: the layer and the registry drop their pointers and the device copy is
    // released while the record still exists, then the erase destroys record and pixels together.
    material->slots[0].texture = nullptr;
    BlendedTextureUnregister(&(*blended)->record);
    TextureReleaseSlot((*blended)->record);
    State().blended.erase(blended);
}

void MaterialSlotReset(MaterialList& list, size_t slot)
{
    // Comes before the base is unbound, because the blended texture is found through the base
    // layer's pointer.
    MaterialReleaseBlended(list, slot);
    MaterialKeepPalette(MaterialLayer::Base, nullptr, list, slot);
    if (EditSlot(list, slot) != nullptr)
        MaterialSetTextureAndClut(kBaseLayer, nullptr, nullptr);
    MaterialEdit(nullptr);
}

void DisplayMaterialInit()
{
    DisplayState& s = State();
    if (s.up)
        return;
    // 0xFF in each byte gives full colour and full alpha whatever the channel order.
    s.nullPixels.fill(kOpaqueWhite);
    s.registry.emplace();
    // Reserving the full capacity means registering a texture never has to reallocate, as
    // BlendedTextureRegister stops at the same limit.
    s.registry->reserve(kBlendedTextureCapacity);
    TextureInit(s.nullTexture, s.nullPixels.data(), kNullTextureSide, kNullTextureSide,
                static_cast<uint32_t>(TextureType::Argb32), 1);
    s.up = true;
}

void DisplayMaterialShutdown()
{
    DisplayState& s = State();
    if (!s.up)
        return;
    TextureReleaseSlot(s.nullTexture);
    // The registry's textures go with it, and so do those past its capacity, which nothing else would give back.
    for (const std::unique_ptr<BlendedTexture>& blended : s.blended)
        TextureReleaseSlot(blended->record);
    // Destroys the records, so it has to follow the loop that releases their device copies.
    // Materials are not visited here.
    s.blended.clear();
    s.registry.reset();
    s.up = false;
}

TextureRecord* DisplayNullTexture()
{
    return State().up ? &State().nullTexture : nullptr;
}

}  // namespace render
