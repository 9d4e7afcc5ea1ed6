/*
 * Keeps the device textures behind texture records and reads whole texture sets from packages. A
 * record holds a handle into a slot table, and its slot holds variants, one device texture per
 * palette key. Binding looks for the variant, builds it through the upload code when it is absent
 * and stores it for the next time; replacing pixels releases the slot, so the next bind builds
 * anew. Models own arrays of records, palettes and named parts, and a directory of model name
 * tables allows lookup by path. The slot table, pool, settings and directory live in one shared
 * state, and TextureSystemInit must run before slots are used.
 */
#include "render/textures/textures.h"

#include "core/image/image_record.h"

#include "core/image/memory_image.h"
#include "core/memory/heap.h"
#include "pending/render.h"
#include "render/device/device_layer.h"
#include "render/textures/palette_table.h"
#include "render/textures/texture_upload.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace render {
namespace gfx = platform::gfx;

namespace {

// The bits of a record's type that give its bits per texel, as the size calculations below use
// them.
constexpr uint32_t kTypeBitsMask = 0x3C;
// SlotAlloc fills a new record with this byte and sets no variant keys itself, so the variants
// count as free only because the filled key equals kFreeVariantKey. The two constants must be
// changed together.
constexpr uint8_t kFreshSlotByte = 0xEE;
constexpr uint32_t kWhiteTexel = 0xFFFFFFFF;
constexpr size_t kClutEntryBytes = 4;
// A package palette whose length is below this gets 16 entries, otherwise 256: a length of 64
// gives 16 and a length of 256 gives 256.
constexpr uint32_t kSmallPaletteLimit = 128;
constexpr int32_t kSmallPalette = 16;
constexpr int32_t kLargePalette = 256;
constexpr std::array<AddressMode, 3> kAddressByIndex{AddressMode::Wrap, AddressMode::Mirror, AddressMode::Clamp};

enum class SlotOrigin : uint8_t { Pool, Heap, System };

// table and origins run in parallel and are indexed by handle. The table and the free list hold
// pointers into pool, so pool must not be resized while the system is running.
struct TextureSystem {
    bool started = false;
    uint32_t growStep = kSlotGrowStep;
    std::vector<TextureSlot> pool;
    std::vector<TextureSlot*> poolFree;
    std::vector<TextureSlot*> table{nullptr};           // handle 0 never names a slot
    std::vector<SlotOrigin> origins{SlotOrigin::Pool};  // where each handle's record came from
    // Can be changed while slots are live, because a record is given back by its stored origin and
    // not by the present choice.
    std::optional<core::MemHeapId> heap;                // for records past the pool; none: the system's memory
    uint32_t live = 0;
    // Counts the records taken past the pool, from the chosen heap and the system's memory alike.
    uint32_t fromHeap = 0;
    int32_t highWater = 0;
    bool palettesOnDevice = false;
    int32_t levelBias = 0;
    NameTable directory;
    // Shared by the records that TextureInitDefault sets up, so writing through the pixels of one
    // changes the others too.
    std::array<uint32_t, kDefaultTextureSide * kDefaultTextureSide> whitePixels{};
};

TextureSystem& System()
{
    static TextureSystem state;
    return state;
}

/// The pool first; past it the chosen heap, or the system's memory when none is chosen. Null when the heap is full.
TextureSlot* TakeSlotRecord(SlotOrigin& origin)
{
    TextureSystem& s = System();
    if (!s.poolFree.empty()) {
        TextureSlot* record = s.poolFree.back();
        s.poolFree.pop_back();
        origin = SlotOrigin::Pool;
        return record;
    }
    TextureSlot* record = nullptr;
    if (s.heap) {
        record = core::MemNewInHeap<TextureSlot>(*s.heap);
        origin = SlotOrigin::Heap;
    } else {
        record = new TextureSlot;
        origin = SlotOrigin::System;
    }
    if (record != nullptr)
        ++s.fromHeap;
    return record;
}

// The origin must be the one TakeSlotRecord reported. Pool records return to the free list and
// were never part of fromHeap, hence the early return before the count is lowered.
void GiveSlotRecord(TextureSlot* record, SlotOrigin origin)
{
    TextureSystem& s = System();
    switch (origin) {
    case SlotOrigin::Pool:
        s.poolFree.push_back(record);
        return;
    case SlotOrigin::Heap:
        core::MemDelete(record);
        break;
    case SlotOrigin::System:
        delete record;
        break;
    }
    --s.fromHeap;
}

/// The table grows a step at a time so that handles stay small and stable. kNoSlot when no record can be had.
int32_t SlotAlloc()
{
    TextureSystem& s = System();
    SlotOrigin origin = SlotOrigin::Pool;
    // The record is taken before the table is touched, so a full heap leaves the table and the
    // counts as they were.
    TextureSlot* record = TakeSlotRecord(origin);
    if (record == nullptr)
        return kNoSlot;
    // The lowest free handle is used, which means a released handle soon names another record's
    // slot. Whoever releases a slot therefore has to forget its handle, as TextureReleaseSlot
    // does.
    auto free = std::find(s.table.begin() + 1, s.table.end(), nullptr);
    if (free == s.table.end()) {
        const size_t used = s.table.size();
        // With a step of 64, a full table of 65 entries grows to 129 and the new record gets
        // handle 65. The step must be at least 1, which TextureSystemInit ensures; otherwise there
        // would be no entry to write to.
        s.table.resize(used + s.growStep, nullptr);
        s.origins.resize(s.table.size(), SlotOrigin::Pool);
        free = s.table.begin() + static_cast<std::ptrdiff_t>(used);
    }
    s.origins[static_cast<size_t>(free - s.table.begin())] = origin;
    // A raw fill over the whole record, so TextureSlot must stay a type of plain values: a member
    // that owns something would be overwritten. The count of used variants has to be zeroed after
    // it.
    std::memset(static_cast<void*>(record), kFreshSlotByte, sizeof(TextureSlot));
    record->used = 0;
    *free = record;
    ++s.live;
    const auto handle = static_cast<int32_t>(free - s.table.begin());
    s.highWater = std::max(s.highWater, handle);
    return handle;
}

// Zero, negative handles and handles past the table all give null, so callers can pass the handle
// of a record that has no slot yet.
TextureSlot* SlotOf(int32_t handle)
{
    const auto& table = System().table;
    if (handle <= 0 || static_cast<size_t>(handle) >= table.size())
        return nullptr;
    return table[static_cast<size_t>(handle)];
}

// Gives up the variant's reference and marks it free, so a second call does nothing. The slot's
// used count is not lowered here; a caller that keeps the slot must do that.
void ReleaseVariant(TextureVariant& variant)
{
    if (variant.key == kFreeVariantKey)
        return;
    if (variant.texture != nullptr)
        (void)ReleaseTextureCounted(variant.texture);
    variant.texture = nullptr;
    variant.key = kFreeVariantKey;
}

// An empty handle is ignored, which lets TextureSystemShutdown run over the whole table. The
// record's handle is not reset here.
void SlotRelease(int32_t handle)
{
    TextureSlot* record = SlotOf(handle);
    if (record == nullptr)
        return;
    for (TextureVariant& variant : record->variants)
        ReleaseVariant(variant);
    System().table[static_cast<size_t>(handle)] = nullptr;
    --System().live;
    GiveSlotRecord(record, System().origins[static_cast<size_t>(handle)]);
}

// The low 16 bits of the palette slot serve as the key, so a texture bound with palettes 5 and 9
// gets two variants, keyed 5 and 9.
uint16_t KeyOf(const ClutRecord* clut)
{
    return clut == nullptr ? kNoPaletteKey : static_cast<uint16_t>(clut->paletteSlot);
}

// Called with kFreeVariantKey it finds an unused place instead, which is how StoreVariant picks
// one.
TextureVariant* FindVariant(TextureSlot* record, uint16_t key)
{
    if (record == nullptr)
        return nullptr;
    for (TextureVariant& variant : record->variants)
        if (variant.key == key)
            return &variant;
    return nullptr;
}

/// Stores a device texture as a new variant of the record; the variant takes its own reference.
TextureVariant* StoreVariant(TextureRecord& record, gfx::Texture* texture, uint16_t key, uint16_t format)
{
    // A slot is allocated only when the first variant is stored. If none can be had the handle is
    // kNoSlot, the lookups below give null and the call fails.
    if (SlotOf(record.slot) == nullptr)
        record.slot = SlotAlloc();
    TextureSlot* slot = SlotOf(record.slot);
    TextureVariant* variant = FindVariant(slot, kFreeVariantKey);
    if (variant == nullptr)
        return nullptr;
    // Added only after a place has been found, so a failed call leaves the reference count alone.
    // The caller still holds its own reference and has to release it.
    texture->AddRef();
    *variant = TextureVariant{texture, key, format};
    ++slot->used;
    return variant;
}

// Palettes are uploaded again on the call that does not announce an invalidation.
void OnDeviceReset(bool invalidate)
{
    if (!invalidate)
        ClutUploadAll();
}

// Sides halve but never fall below 1: 64 x 32 with 2 levels gives 2048 + 512 = 2560. Zero levels
// give 0, so callers that want at least the top level must pass 1.
size_t LevelPixels(uint32_t width, uint32_t height, uint32_t levels)
{
    size_t total = 0;
    for (uint32_t level = 0; level < levels; ++level) {
        total += size_t{width} * height;
        width = std::max(width >> 1, 1u);
        height = std::max(height >> 1, 1u);
    }
    return total;
}

}  // namespace

// --- records ---

void TextureInit(TextureRecord& record, uint8_t* pixels, uint16_t width, uint16_t height, uint32_t type, uint8_t levels)
{
    // The whole record is overwritten, its slot handle included, without releasing anything. A
    // record that already has a slot must go through TextureReleaseSlot first, or its device
    // textures stay held until shutdown. The pixels are not copied and have to outlive the
    // record's use.
    record = TextureRecord{};
    record.pixels = pixels;
    record.width = width;
    record.height = height;
    record.type = type;
    record.levels = levels;
}

void TextureInitDefault(TextureRecord& record)
{
    auto& white = System().whitePixels;
    white.fill(kWhiteTexel);
    TextureInit(record, reinterpret_cast<uint8_t*>(white.data()), kDefaultTextureSide, kDefaultTextureSide,
                static_cast<uint32_t>(TextureType::Argb32), 1);
}

void TextureApplyAddressModes(uint32_t stage, const TextureRecord& record)
{
    SetSamplerStateCached(stage, static_cast<uint32_t>(gfx::SamplerState::AddressU), record.addressU);
    SetSamplerStateCached(stage, static_cast<uint32_t>(gfx::SamplerState::AddressV), record.addressV);
}

// Takes small indices: 0 wraps, 1 mirrors and 2 clamps. A larger index leaves its direction as it
// was, so (2, 7) clamps U and does not touch V.
void TextureSetAddressing(TextureRecord& record, uint32_t uIndex, uint32_t vIndex)
{
    if (uIndex < kAddressByIndex.size())
        record.addressU = static_cast<uint32_t>(kAddressByIndex[uIndex]);
    if (vIndex < kAddressByIndex.size())
        record.addressV = static_cast<uint32_t>(kAddressByIndex[vIndex]);
}

// Unlike TextureSetAddressing, this stores the device's own mode values unchecked; they reach the
// sampler when TextureApplyAddressModes runs.
void TextureSetAddressModes(TextureRecord* record, uint32_t u, uint32_t v)
{
    if (record == nullptr)
        return;
    record->addressU = u;
    record->addressV = v;
}

void TextureCopyAddressModes(TextureRecord* record, const std::array<uint32_t, 2>& modes)
{
    TextureSetAddressModes(record, modes[0], modes[1]);
}

void ModelSetAddressing(Model& model, uint32_t uIndex, uint32_t vIndex)
{
    for (TextureRecord& record : model.textures)
        TextureSetAddressing(record, uIndex, vIndex);
}

void ModelSetAddressModes(Model& model, uint32_t u, uint32_t v)
{
    for (TextureRecord& record : model.textures)
        TextureSetAddressModes(&record, u, v);
}

void ModelCopyAddressModes(Model& model, const std::array<uint32_t, 2>& modes)
{
    ModelSetAddressModes(model, modes[0], modes[1]);
}

void TextureSetDropLimit(TextureRecord& record, uint8_t limit)
{
    record.dropLimit = limit;
}

size_t TexturePixelBytes(const TextureRecord& record)
{
    // Covers the whole chain, and a level count of 0 is read as 1. Multiplying before dividing by
    // 8 keeps 4-bit types right: 64 x 64 texels give 4096 * 4 / 8 = 2048 bytes.
    return LevelPixels(record.width, record.height, std::max<uint32_t>(record.levels, 1)) *
           (record.type & kTypeBitsMask) / 8;
}

uint8_t* TextureInfo(const TextureRecord& record, uint32_t* width, uint32_t* height, size_t* bytes)
{
    if (width != nullptr)
        *width = record.width;
    if (height != nullptr)
        *height = record.height;
    // The size of the top level alone, unlike TexturePixelBytes: 64 x 64 at 8 bits with 2 levels
    // reports 4096 here and 5120 there. Outputs passed as null are skipped.
    if (bytes != nullptr)
        *bytes = LevelPixels(record.width, record.height, 1) * (record.type & kTypeBitsMask) / 8;
    return record.pixels;
}

uint8_t* ClutInfo(const ClutRecord& clut, size_t* bytes)
{
    // A negative count is read as 0, so it cannot turn into a huge size; 256 entries give 1024
    // bytes.
    if (bytes != nullptr)
        *bytes = static_cast<size_t>(std::max(clut.count, 0)) * kClutEntryBytes;
    return clut.entries;
}

uint8_t* ModelTextureInfo(const Model& model, size_t index, uint32_t* width, uint32_t* height, size_t* bytes)
{
    return index < model.textures.size() ? TextureInfo(model.textures[index], width, height, bytes) : nullptr;
}

uint8_t* ModelClutInfo(const Model& model, size_t index, size_t* bytes)
{
    return index < model.palettes.size() ? ClutInfo(model.palettes[index], bytes) : nullptr;
}

void ClutInit(ClutRecord& clut, uint8_t* entries, int32_t format, int32_t count)
{
    // Keeps the pointer to the entries without copying them. The slot starts unset, so the device
    // palette is made at the first TextureBindWithClut.
    clut = ClutRecord{entries, count, format, kNoPaletteSlot};
}

void ClutReleaseSlot(ClutRecord& clut)
{
    if (clut.paletteSlot == kNoPaletteSlot)
        return;
    (void)PaletteRelease(static_cast<int32_t>(clut.paletteSlot));
    clut.paletteSlot = kNoPaletteSlot;
}

// Forgets the palette without releasing it, for a slot number that this record does not own or
// that is no longer valid. To give a palette back, use ClutReleaseSlot.
void ClutResetSlot(ClutRecord& clut)
{
    clut.paletteSlot = kNoPaletteSlot;
}

void TextureReleaseSlot(TextureRecord& record)
{
    SlotRelease(record.slot);
    record.slot = kNoSlot;
}

void TextureAndClutRelease(TextureRecord* record, ClutRecord* clut)
{
    if (record != nullptr)
        TextureReleaseSlot(*record);
    if (clut != nullptr)
        ClutReleaseSlot(*clut);
}

void TextureReplacePixels(TextureRecord& record, std::span<const uint8_t> source, ClutRecord* clut)
{
    // The device texture built from the old pixels goes first, so the next bind builds from the
    // new ones. The record keeps its buffer and size.
    TextureAndClutRelease(&record, clut);
    // Limited by both sides: a shorter source leaves the tail of the old pixels in place and a
    // longer one is cut. The two buffers must not overlap.
    const size_t bytes = std::min(TexturePixelBytes(record), source.size());
    if (record.pixels != nullptr && bytes > 0)
        std::memcpy(record.pixels, source.data(), bytes);
}

void ClutReplaceEntries(ClutRecord& clut, std::span<const uint8_t> source)
{
    // Dropped so that the next TextureBindWithClut makes a palette from the new entries.
    ClutReleaseSlot(clut);
    size_t bytes = 0;
    (void)ClutInfo(clut, &bytes);
    bytes = std::min(bytes, source.size());
    if (clut.entries != nullptr && bytes > 0)
        std::memcpy(clut.entries, source.data(), bytes);
}

// The record gets no pixels of its own, so this texture cannot be rebuilt: once its slot is
// released, a later bind fails. It is stored under the key for no palette and is found only by
// binds without a clut. The slot takes its own reference and the caller keeps theirs.
TextureResult TextureAdoptDevice(TextureRecord& record, gfx::Texture* texture, uint16_t width, uint16_t height,
                                 uint32_t type, uint8_t levels)
{
    TextureInit(record, nullptr, width, height, type, levels);
    if (texture == nullptr)
        return TextureResult::NoTexture;
    return StoreVariant(record, texture, kNoPaletteKey, 0) != nullptr ? TextureResult::Ok
                                                                      : TextureResult::NoVariantFree;
}

gfx::Result TextureMakeNormalMap(TextureRecord& record, float amplitude)
{
    // The height texture must already be in the slot under the key for no palette; nothing is
    // built here. The pointer is borrowed from the slot.
    gfx::Texture* heights = TextureSlotFind(record.slot, kNoPaletteKey);
    if (heights == nullptr)
        return gfx::Result::InvalidCall;
    const gfx::SurfaceDesc desc = heights->LevelDesc(0);
    if (desc.format == gfx::Format::Unknown)
        return gfx::Result::InvalidCall;
    gfx::Texture* normals =
        CreateTextureCounted(desc.width, desc.height, record.levels, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
    if (normals == nullptr)
        return gfx::Result::OutOfVideoMemory;
    const gfx::Result filled = ComputeNormalMap(normals, heights, amplitude);
    if (filled != gfx::Result::Ok) {
        (void)ReleaseTextureCounted(normals);
        return filled;
    }
    // Only now may the old slot go, because the heights were read through it. Until this point a
    // failure leaves the record unchanged.
    TextureReleaseSlot(record);
    record.type = static_cast<uint32_t>(TextureType::Argb32);
    const TextureVariant* stored =
        StoreVariant(record, normals, kNoPaletteKey, static_cast<uint16_t>(TextureType::Argb32));
    (void)ReleaseTextureCounted(normals);  // the slot holds the only reference now, or none when it could not be had
    return stored != nullptr ? gfx::Result::Ok : gfx::Result::Failed;
}

// --- binding ---

bool PalettizedTexturesInUse()
{
    // Worked out afresh at each call, so a change of depth mode or compression shows at once. The
    // upload code, the binding and the palette uploads all ask this, which keeps indexed textures
    // and device palettes in step.
    return System().palettesOnDevice && TextureDepthModeSetting() == TextureDepthMode::Automatic &&
           !TextureCompression();
}

TextureResult TextureBindWithClut(uint32_t stage, TextureRecord* record, ClutRecord* clut)
{
    if (record == nullptr) {
        SetTextureCached(stage, nullptr);
        return TextureResult::Ok;
    }
    // The palette has to exist before TextureBind, since its slot is both the variant key and the
    // palette id used in the conversion.
    if (clut != nullptr && clut->paletteSlot == kNoPaletteSlot) {
        ClutCreate(*clut);
        if (clut->paletteSlot != kNoPaletteSlot)
            ClutUpload(clut->paletteSlot);
    }
    return TextureBind(stage, *record, clut);
}

TextureResult TextureBind(uint32_t stage, TextureRecord& record, ClutRecord* clut)
{
    const uint16_t key = KeyOf(clut);
    TextureResult result = TextureResult::Ok;
    TextureVariant* variant = FindVariant(SlotOf(record.slot), key);
    if (variant == nullptr) {
        uint16_t format = 0;
        gfx::Texture* built = TextureCreateDevice(record, format, clut);
        // Nothing is stored for a failed build, so later binds try again; meanwhile the stage is
        // emptied so that it does not show the previous texture.
        if (built == nullptr) {
            SetTextureCached(stage, nullptr);
            result = TextureResult::BuildFailed;
        } else {
            // The new texture arrives with one reference and the variant adds its own. Releasing
            // the first leaves the slot as the owner, or frees the texture when no place was
            // found.
            variant = StoreVariant(record, built, key, format);
            (void)ReleaseTextureCounted(built);
            if (variant == nullptr)
                return TextureResult::NoVariantFree;
        }
    }
    if (variant != nullptr)
        SetTextureCached(stage, variant->texture);
    // Indexed textures take their colours from the device's current palette, so it is selected at
    // each bind, even when the variant was found. A key other than the one for no palette also
    // means that clut is not null here.
    if (key != kNoPaletteKey && PalettizedTexturesInUse())
        (void)DevSetCurrentTexturePalette(clut->paletteSlot);
    return result;
}

void TextureClutChanged(TextureRecord& record, const ClutRecord& clut)
{
    // While device palettes are in use the texture holds only indices, so new colours do not make
    // it stale. Otherwise the colours are part of the converted pixels and the variant made with
    // this palette must go; variants for other palettes stay.
    if (PalettizedTexturesInUse())
        return;
    TextureSlot* slot = SlotOf(record.slot);
    TextureVariant* variant = FindVariant(slot, KeyOf(&clut));
    if (variant == nullptr)
        return;
    ReleaseVariant(*variant);
    --slot->used;
}

// Does nothing while device palettes are not in use, so callers need not check. A negative count
// is sent as an empty span.
void ClutUpload(uint32_t paletteSlot)
{
    if (!PalettizedTexturesInUse())
        return;
    const PaletteDesc* desc = PaletteData(static_cast<int32_t>(paletteSlot));
    if (desc == nullptr || desc->data == nullptr)
        return;
    (void)DevSetPaletteEntries(paletteSlot, std::span(static_cast<const uint32_t*>(desc->data),
                                                      static_cast<size_t>(std::max(desc->count, 0))));
}

void ClutUploadAll()
{
    PaletteForEach([](int32_t id) { ClutUpload(static_cast<uint32_t>(id)); });
}

// The pointer is borrowed: no reference is added, and it is good only while the slot keeps that
// variant.
gfx::Texture* TextureSlotFind(int32_t slot, uint16_t key)
{
    const TextureVariant* variant = FindVariant(SlotOf(slot), key);
    return variant != nullptr ? variant->texture : nullptr;
}

const TextureSlot* TextureSlotAt(int32_t slot)
{
    return SlotOf(slot);
}

uint32_t TextureSlotsLive()
{
    return System().live;
}

uint32_t TextureSlotsFromHeap()
{
    return System().fromHeap;
}

// The highest handle given out since the system was started. Releasing slots does not lower it.
int32_t TextureSlotHighWater()
{
    return System().highWater;
}

std::optional<core::MemHeapId> TextureSlotHeap(std::optional<core::MemHeapId> heap)
{
    // Gives back the previous choice so that the caller can restore it. Records already taken are
    // unaffected.
    return std::exchange(System().heap, heap);
}

// --- texture sets ---

namespace {

/// A package's palette format as a palette record's: a package keeps 32-bit entries as 0xAARRGGBB words.
int32_t ClutFormatOf(uint16_t packageFormat)
{
    // Formats that are not 32-bit pass through unchanged; unless the value is 0, ClutCreate then
    // makes no palette for them.
    constexpr uint32_t kWordBits = 32;
    if (core::PaletteEntryBits(packageFormat) == kWordBits)
        return kClutBits32 | kClutArgbWords;
    return packageFormat;
}

// Serves two purposes. With allocate set, the arrays are made anew and the records point at the
// bytes the opened image hands out, so the package must outlive the model. Without it, the new
// bytes are copied into the buffers the model already uses, and the package is needed only during
// the call.
bool ReadPackage(Model& model, std::span<std::byte> package, bool allocate)
{
    const core::ByteView block(package);
    // A package that fails its check is refused by the opening below, which checks every offset again.
    (void)core::RelocateMemoryImage(block);
    const std::optional<core::MemoryImage> image = core::MemoryImage::Open(block);
    if (!image)
        return false;
    const size_t pictures = image->TextureCount();
    const size_t palettes = image->PaletteCount();
    // There is one part per picture. A refresh demands the same counts as before and is refused
    // here, before anything has been changed.
    if (allocate)
        ModelAlloc(model, pictures, pictures, palettes);
    else if (pictures != model.textures.size() || palettes != model.palettes.size())
        return false;
    for (size_t i = 0; i < palettes; ++i) {
        const std::optional<core::MemImagePalette> palette = image->Palette(static_cast<uint32_t>(i));
        if (!palette)
            return false;
        auto* entries = reinterpret_cast<uint8_t*>(palette->data.MutableBytes().data());
        const int32_t count = palette->length < kSmallPaletteLimit ? kSmallPalette : kLargePalette;
        if (allocate)
            ClutInit(model.palettes[i], entries, ClutFormatOf(palette->paletteFormat), count);
        else
            ClutReplaceEntries(model.palettes[i], std::span(entries, palette->data.Size()));
    }
    for (size_t i = 0; i < pictures; ++i) {
        const std::optional<core::MemImageTexture> picture = image->Texture(static_cast<uint32_t>(i));
        // Only the picture's first entry is read, for the size, the format and the start of the
        // pixels; a picture without one ends the reading.
        const std::optional<core::MemImageEntry> entry =
            picture ? image->Entry(picture->firstEntry) : std::optional<core::MemImageEntry>{};
        if (!entry)
            return false;
        auto* pixels = reinterpret_cast<uint8_t*>(entry->data.MutableBytes().data());
        if (!allocate) {
            // A refresh replaces pixels only; names, parts, sizes and formats stay as they were
            // first read.
            ModelRefreshTexture(model, i, std::span(pixels, entry->data.Size()));
            continue;
        }
        ModelPart& part = model.parts[i];
        // A texture is named by the image's names block, or else by its 16-byte record, whose name fills the 16
        // bytes without a terminator; the set keeps terminated copies.
        if (const std::optional<std::string_view> named = image->TextureName(static_cast<uint32_t>(i))) {
            std::memcpy(model.nameText[i].data(), named->data(), std::min(named->size(), kModelNameLength));
            part.name = model.nameText[i].data();
        } else if (const std::optional<core::ByteView> name = image->Record16(static_cast<uint32_t>(i))) {
            const std::span<const std::byte> text = name->Bytes();
            std::memcpy(model.nameText[i].data(), text.data(), std::min(text.size(), kModelNameLength));
            part.name = model.nameText[i].data();
        }
        part.texture = static_cast<int16_t>(i);
        part.firstPalette = static_cast<int16_t>(picture->paletteIndex);
        // With a count of 0, ModelPartClut returns null and the palette index stored above is not
        // used.
        part.paletteCount = picture->hasPalette ? 1 : 0;
        // The table stores the address of the part, so the parts array must not be resized after
        // this.
        NameTableSetAt(model.names, static_cast<int32_t>(i), part.name, &part);
        TextureInit(model.textures[i], pixels, entry->width, entry->height, entry->pixelFormat,
                    static_cast<uint8_t>(std::max<uint16_t>(picture->levelCount, 1)));
    }
    return true;
}

}  // namespace

bool ModelInit(Model& model, std::span<std::byte> package)
{
    // Starts from empty arrays, so an empty package succeeds and gives a set without textures.
    // After a failed reading the arrays are freed, and no half-filled set is left.
    ModelAlloc(model, 0, 0, 0);
    if (package.empty())
        return true;
    if (ReadPackage(model, package, true))
        return true;
    ModelFreeArrays(model);
    return false;
}

bool ModelRefresh(Model& model, std::span<std::byte> package)
{
    return ReadPackage(model, package, false);
}

bool ModelBuildFromImage(Model& model, ModelImage& image)
{
    // Only the arrays are emptied; device textures of an earlier set are not released here, so
    // ModelFree has to come first for a set that has been bound.
    ModelClear(model);
    if (!image.textures)
        return true;
    // Empties the shared directory, so sets registered before this are no longer found by path. An
    // image without a texture chunk returns earlier and leaves the directory alone.
    ModelDirectoryReset();
    const std::span<std::byte> bytes = image.MutableBytes();
    const ChunkRef chunk = *image.textures;
    // The offset is tested first so that the subtraction cannot wrap: in 100 bytes, a chunk at 90
    // with size 20 is refused because only 10 remain.
    if (chunk.offset > bytes.size() || chunk.size > bytes.size() - chunk.offset)
        return false;
    return ModelInit(model, bytes.subspan(chunk.offset, chunk.size));
}

void ModelAlloc(Model& model, size_t parts, size_t textures, size_t palettes)
{
    NameTableInit(model.names, static_cast<int32_t>(parts), false, false);
    model.textures.assign(textures, TextureRecord{});
    model.palettes.assign(palettes, ClutRecord{});
    model.parts.assign(parts, ModelPart{});
    model.nameText.assign(parts, {});
    // Parts point back at their model, so a model must stay at the same address once this has run.
    for (ModelPart& part : model.parts)
        part.model = &model;
}

void ModelClear(Model& model)
{
    NameTableReset(model.names);
    model.textures.clear();
    model.palettes.clear();
    model.parts.clear();
    model.nameText.clear();
}

// Frees no device textures or palettes; ModelFree does that before calling this.
void ModelFreeArrays(Model& model)
{
    NameTableFree(model.names);
    model.textures = {};
    model.palettes = {};
    model.parts = {};
    model.nameText = {};
}

void ModelFree(Model& model)
{
    // The slots are released while the records still exist, since the handles are stored in them
    // and would be lost with the arrays.
    for (TextureRecord& record : model.textures)
        TextureReleaseSlot(record);
    for (ClutRecord& clut : model.palettes)
        ClutReleaseSlot(clut);
    ModelFreeArrays(model);
}

void ModelRefreshTexture(Model& model, size_t index, std::span<const uint8_t> source)
{
    // An index out of range is ignored. No clut is passed, so the palette keeps its slot.
    if (index < model.textures.size())
        TextureReplacePixels(model.textures[index], source, nullptr);
}

void ModelRefreshClut(Model& model, size_t index, std::span<const uint8_t> source)
{
    if (index < model.palettes.size())
        ClutReplaceEntries(model.palettes[index], source);
}

TextureRecord* ModelPartTexture(const ModelPart* part)
{
    // A negative index means that the part has no texture. The pointer returned leads into the
    // model's array and ends with it.
    if (part == nullptr || part->model == nullptr || part->texture < 0 ||
        static_cast<size_t>(part->texture) >= part->model->textures.size())
        return nullptr;
    return &part->model->textures[static_cast<size_t>(part->texture)];
}

ClutRecord* ModelPartClut(const ModelPart* part, int32_t n)
{
    if (part == nullptr || part->model == nullptr || n < 0 || n >= part->paletteCount)
        return nullptr;
    // With a first palette of 3, n = 1 names palette 4. A negative sum becomes a very large
    // unsigned number and fails the range test.
    const auto index = static_cast<size_t>(part->firstPalette + n);
    return index < part->model->palettes.size() ? &part->model->palettes[index] : nullptr;
}

ModelPart* ModelFindPart(const Model* model, NameRef name)
{
    // A given model is searched by plain name. Without one, the name is looked up as a path
    // through the directory, whose values are the models' own name tables.
    if (model != nullptr)
        return static_cast<ModelPart*>(NameTableLookup(model->names, name));
    return static_cast<ModelPart*>(NameTableLookupPath(System().directory, name));
}

TextureRecord* ModelFindTexture(const Model* model, NameRef name)
{
    return ModelPartTexture(ModelFindPart(model, name));
}

ClutRecord* ModelFindClut(const Model* model, NameRef name, int32_t n)
{
    return ModelPartClut(ModelFindPart(model, name), n);
}

void ModelDirectoryInit(int32_t capacity)
{
    NameTableInit(System().directory, capacity, true, true);
}

bool ModelDirectoryAdd(const char* name, Model* model)
{
    if (model == nullptr)
        return true;
    // Only the address of the model's name table is kept, so the model must be removed from the
    // directory before it is destroyed or moved. A null model counts as success and adds nothing.
    return NameTableAdd(System().directory, name, &model->names);
}

void ModelDirectoryRemove(const Model* model)
{
    // Found by the address of its table, so the name it was added under is not needed.
    if (model != nullptr)
        (void)NameTableRemoveValue(System().directory, &model->names);
}

void ModelDirectoryReset()
{
    NameTableReset(System().directory);
}

void ModelDirectoryFree()
{
    NameTableFree(System().directory);
}

// --- start and stop ---

void TextureSystemInit(uint32_t growStep, uint32_t poolRecords)
{
    TextureSystem& s = System();
    // A second start first releases the slots of the first. The chosen heap and the model
    // directory are not touched by either call.
    if (s.started)
        TextureSystemShutdown();
    s.growStep = std::max(growStep, 1u);
    s.pool.assign(poolRecords, TextureSlot{});
    s.poolFree.clear();
    // Filled from the back because TakeSlotRecord takes the last element: three records are pushed
    // as 2, 1, 0 and handed out as 0, 1, 2.
    for (auto it = s.pool.rbegin(); it != s.pool.rend(); ++it)
        s.poolFree.push_back(&*it);
    s.table.assign(1, nullptr);
    s.origins.assign(1, SlotOrigin::Pool);
    s.live = 0;
    s.fromHeap = 0;
    s.highWater = 0;
    // Asked once, so the device layer must be able to answer by now, and the answer holds until
    // the next start.
    s.palettesOnDevice = TextureFormatSupported(kFormatIndexP8);
    s.levelBias = 0;
    DeviceResetCallbackAdd(OnDeviceReset);
    s.started = true;
}

void TextureSystemShutdown()
{
    TextureSystem& s = System();
    if (!s.started)
        return;
    DeviceResetCallbackRemove(OnDeviceReset);
    // Slots are released while the pool still exists, since pool records go back to its free list
    // and records from elsewhere must be freed by their origin. Texture records keep their old
    // handle numbers, which are meaningless after this.
    for (size_t handle = 1; handle < s.table.size(); ++handle)
        SlotRelease(static_cast<int32_t>(handle));
    s.table.assign(1, nullptr);
    s.origins.assign(1, SlotOrigin::Pool);
    s.poolFree.clear();
    s.pool = {};
    s.started = false;
}

void TextureSetLevelBias(int32_t bias)
{
    // Read when a texture is built: a bias of 2 drops up to two top levels, within the record's
    // drop limit. Textures already on the device do not change until they are rebuilt, and a new
    // start sets the bias to 0.
    System().levelBias = bias;
}

int32_t TextureLevelBias()
{
    return System().levelBias;
}

}  // namespace render
