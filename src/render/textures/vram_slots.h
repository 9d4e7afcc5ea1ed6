// The texture slot table: a fixed table of slots that describe images and palettes already in memory and the
// renderer records made from them. Fonts, the loading screen and similar screens take a slot for their pixels, have
// its record made, and give the slot back when done.
//
// A free-slot hint always names a free slot, or the slot count when none is left: allocation hands out the hint and
// moves it to the next free slot above; a release lowers it to the released slot. -1 is never a slot: the operations
// that take one refuse it, and every index outside the table, and do nothing.
#pragma once

#include "core/last_error.h"
#include "render/textures/textures.h"

#include <cstdint>

namespace render {

enum class VramKind : uint8_t { Texture = 0, Palette16 = 1, Palette256 = 2, Free = 255 };

/// The pixel layouts a slot may hold; RendererType4 is handed on as the renderer's type 4, which no loader of ours
/// writes.
enum class VramFormat : uint8_t { Palettized4 = 0, Palettized8 = 1, Argb1555 = 2, RendererType4 = 3, Argb8888 = 4 };
constexpr int32_t kVramFormatCount = 5;

struct VramSlotRecord {
    uint8_t* pixels = nullptr;
    int16_t height = 0;
    int16_t width = 0;
    VramKind kind = VramKind::Free;
    uint8_t mark = 0;  ///< 255 from allocation on
    VramFormat format = VramFormat::Palettized4;
    uint16_t owner = 0;
    uint8_t textureMark = 0;           ///< 1 once allocated as a texture
    TextureRecord* texture = nullptr;  ///< made by VramLoad for textures, the slot's own
    ClutRecord* palette = nullptr;     ///< made by VramLoad for palettes, the slot's own
    uint32_t user = 0;
};

/// An image to take a slot for.
struct VramImageDesc {
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t unused = 0;
    uint32_t formatWord = 0;  ///< the low byte is the VramFormat
    uint8_t* pixels = nullptr;
};

/// A palette to take a slot for.
struct VramPaletteDesc {
    uint32_t first = 0;
    uint32_t second = 0;
    uint32_t paletteKind = 0;  ///< 0: 16 colours, 1: 256
    uint32_t fourth = 0;
    uint32_t format = 0;  ///< 1, 2, 3: Argb1555, RendererType4, Argb8888
    uint8_t* data = nullptr;
};

constexpr int32_t kNoVramSlot = -1;

/// A table of the given slot count, every slot free.
[[nodiscard]] core::ErrorCode VramInit(uint16_t slotCount);
[[nodiscard]] core::ErrorCode VramShutdown();
/// kNoVramSlot when the table is full or not started.
[[nodiscard]] int32_t VramAllocTexture(uint16_t owner, const VramImageDesc& image);
/// kNoVramSlot also for a palette kind or format that is none of the listed ones.
[[nodiscard]] int32_t VramAllocPalette(uint16_t owner, const VramPaletteDesc& palette);
/// Makes the slot's renderer record; false when the slot holds nothing to make or the record could not be made.
[[nodiscard]] bool VramLoad(int32_t slot);
/// True for a slot with neither record (and for an index that is no slot).
[[nodiscard]] bool VramIsUnloaded(int32_t slot);
/// Releases the slot's records and frees the slot.
void VramRelease(int32_t slot);
/// Null for an index that is no slot.
[[nodiscard]] VramSlotRecord* VramSlot(int32_t slot);
[[nodiscard]] TextureRecord** VramSlotObject(int32_t slot);
/// The value the renderer's records take for a slot format.
[[nodiscard]] int32_t VramRendererFormat(VramFormat format);

}  // namespace render
