/*
 * Keeps a fixed table of slots, each describing a texture or palette whose pixel data belongs to
 * the caller. Allocation only fills in a slot's description; VramLoad then builds the
 * TextureRecord or ClutRecord from it, and release deletes that record after giving back its
 * device objects. All functions share one state, whose hint is the lowest free slot, or the slot
 * count when the table is full. Slots can be used only between VramInit and VramShutdown.
 */
#include "render/textures/vram_slots.h"

#include <array>
#include <vector>

namespace render {
namespace {

using core::ErrorCode;

// Indexed by VramFormat's value. VramLoad passes the result on as a texture's type code, or as the
// base of a palette's format bits.
constexpr std::array<int32_t, kVramFormatCount> kRendererFormats = {5, 9, 144, 4, 32};
constexpr uint8_t kAllocatedMark = 255;
constexpr int32_t kPaletteFlag = 2;
constexpr int32_t kPaletteRecordCount = 16;
constexpr int32_t kTextureLevels = 1;

struct PaletteShape {
    VramKind kind;
    int16_t height;
    int16_t width;
};
// Indexed by a palette description's paletteKind: 2 x 8 gives 16 entries, 16 x 16 gives 256.
constexpr PaletteShape kPaletteShapes[] = {{VramKind::Palette16, 2, 8}, {VramKind::Palette256, 16, 16}};
// A palette description's format word 1, 2 or 3 names the slot formats from Argb1555 on.
constexpr VramFormat kPaletteFormats[] = {VramFormat::Argb1555, VramFormat::RendererType4, VramFormat::Argb8888};

struct VramState {
    std::vector<VramSlotRecord> slots;
    int32_t hint = kNoVramSlot;
    bool started = false;
};

VramState& State()
{
    static VramState state;
    return state;
}

bool IsSlot(int32_t slot)
{
    const VramState& s = State();
    return s.started && slot >= 0 && slot < static_cast<int32_t>(s.slots.size());
}

bool IsPalette(VramKind kind)
{
    return kind == VramKind::Palette16 || kind == VramKind::Palette256;
}

// Hands out the hint and moves it to the next free slot above, or to the slot count.
int32_t TakeFreeSlot()
{
    VramState& s = State();
    int32_t count = static_cast<int32_t>(s.slots.size());
    if (!s.started || s.hint < 0 || s.hint >= count)
        return kNoVramSlot;
    int32_t taken = s.hint;
    int32_t next = taken + 1;
    while (next < count && s.slots[static_cast<size_t>(next)].kind != VramKind::Free)
        ++next;
    s.hint = next;
    return taken;
}

// The records and their device objects go back.
void ReleaseObjects(VramSlotRecord& slot)
{
    if (slot.texture != nullptr) {
        // Device objects go first, because the record holds the only number that finds them.
        TextureReleaseSlot(*slot.texture);
        delete slot.texture;
    }
    if (slot.palette != nullptr) {
        ClutReleaseSlot(*slot.palette);
        delete slot.palette;
    }
    slot.texture = nullptr;
    slot.palette = nullptr;
}

// Needs the kind set beforehand, since it selects the palette shape; a texture matches none and
// keeps its width and height. The pointers are dropped without a delete, so the slot must hold no
// records.
void ResetSlot(VramSlotRecord& slot)
{
    slot.texture = nullptr;
    slot.palette = nullptr;
    for (const PaletteShape& shape : kPaletteShapes) {
        if (shape.kind == slot.kind) {
            slot.height = shape.height;
            slot.width = shape.width;
        }
    }
    slot.user = 0;
}

}  // namespace

ErrorCode VramInit(uint16_t slotCount)
{
    VramState& s = State();
    if (s.started)
        return core::SetLastErrorCode(ErrorCode::ViewAlreadyStarted);
    s.slots.assign(slotCount, VramSlotRecord{});
    s.hint = 0;
    s.started = true;
    return core::SetLastErrorCode(ErrorCode::Ok);
}

// The releases must run while started is still true, as IsSlot refuses every index afterwards.
ErrorCode VramShutdown()
{
    VramState& s = State();
    if (!s.started)
        return core::SetLastErrorCode(ErrorCode::ViewNotStarted);
    // Records still held go with the table rather than leak.
    for (int32_t i = 0; i < static_cast<int32_t>(s.slots.size()); ++i)
        VramRelease(i);
    s.slots.clear();
    s.hint = kNoVramSlot;
    s.started = false;
    return ErrorCode::Ok;
}

int32_t VramAllocTexture(uint16_t owner, const VramImageDesc& image)
{
    // Only the low byte counts, so 0x0102 selects format 2. Checking it before a slot is taken
    // keeps a refused image from moving the hint.
    auto format = static_cast<uint8_t>(image.formatWord & 0xFF);
    if (format >= kVramFormatCount)
        return kNoVramSlot;
    int32_t index = TakeFreeSlot();
    if (index == kNoVramSlot)
        return kNoVramSlot;
    VramSlotRecord& slot = State().slots[static_cast<size_t>(index)];
    slot.kind = VramKind::Texture;
    slot.mark = kAllocatedMark;
    slot.pixels = image.pixels;
    slot.width = static_cast<int16_t>(image.width);
    slot.height = static_cast<int16_t>(image.height);
    slot.format = static_cast<VramFormat>(format);
    slot.owner = owner;
    slot.textureMark = 1;
    ResetSlot(slot);
    return index;
}

int32_t VramAllocPalette(uint16_t owner, const VramPaletteDesc& palette)
{
    if (palette.paletteKind >= std::size(kPaletteShapes) || palette.format < 1 ||
        palette.format > std::size(kPaletteFormats))
        return kNoVramSlot;
    int32_t index = TakeFreeSlot();
    if (index == kNoVramSlot)
        return kNoVramSlot;
    VramSlotRecord& slot = State().slots[static_cast<size_t>(index)];
    slot.kind = kPaletteShapes[palette.paletteKind].kind;
    slot.mark = kAllocatedMark;
    slot.pixels = palette.data;
    slot.owner = owner;
    slot.format = kPaletteFormats[palette.format - 1];
    ResetSlot(slot);
    return index;
}

// The format is not range-checked, so it must be below kVramFormatCount.
int32_t VramRendererFormat(VramFormat format)
{
    return kRendererFormats[static_cast<size_t>(format)];
}

bool VramLoad(int32_t index)
{
    if (!IsSlot(index))
        return false;
    VramSlotRecord& slot = State().slots[static_cast<size_t>(index)];
    int32_t value = VramRendererFormat(slot.format);
    // Loading again replaces the earlier records instead of leaking them.
    ReleaseObjects(slot);
    if (slot.kind == VramKind::Texture) {
        slot.texture = new TextureRecord;
        TextureInit(*slot.texture, slot.pixels, static_cast<uint16_t>(slot.width), static_cast<uint16_t>(slot.height),
                    static_cast<uint32_t>(value), kTextureLevels);
        return true;
    }
    if (IsPalette(slot.kind)) {
        slot.palette = new ClutRecord;
        // The flag leaves the entry bits alone: 32 becomes 34, which under kClutBitsMask still
        // reads 32.
        ClutInit(*slot.palette, slot.pixels, value | kPaletteFlag, kPaletteRecordCount);
        return true;
    }
    return false;
}

// An index outside the table also counts as unloaded.
bool VramIsUnloaded(int32_t index)
{
    const VramSlotRecord* slot = VramSlot(index);
    return slot == nullptr || (slot->texture == nullptr && slot->palette == nullptr);
}

void VramRelease(int32_t index)
{
    if (!IsSlot(index))
        return;
    VramState& s = State();
    VramSlotRecord& slot = s.slots[static_cast<size_t>(index)];
    // A second release must not touch a slot that is already free.
    if (slot.kind == VramKind::Free)
        return;
    ReleaseObjects(slot);
    slot.kind = VramKind::Free;
    if (index < s.hint)
        s.hint = index;
}

// Free slots are returned too; the pointer holds until VramShutdown clears the table.
VramSlotRecord* VramSlot(int32_t index)
{
    return IsSlot(index) ? &State().slots[static_cast<size_t>(index)] : nullptr;
}

// Gives the address of the slot's texture field, so a valid index yields a non-null result even
// when no texture is loaded.
TextureRecord** VramSlotObject(int32_t index)
{
    VramSlotRecord* slot = VramSlot(index);
    return slot != nullptr ? &slot->texture : nullptr;
}

}  // namespace render
