// The process-wide table of palettes: counted records of 32-bit entries (red in the lowest byte), made from a
// description in any channel layout, given back when the last user lets go, enumerable for device resets, and
// read by the image converter. Ids start at 1; 0 and -1 name no palette. Records and the usual entry buffers come
// from fixed pools while they last, so that a run's palettes cost no heap traffic.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace render {

/// The layout and data of palette entries: entry i starts at byte i x ((bits + 7) / 8), read as a little-endian
/// word.
struct PaletteDesc {
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;  ///< 0 when the entries have no alpha
    int32_t count = 0;
    int32_t bits = 0;
    const void* data = nullptr;
};

constexpr int32_t kNoPalette = -1;
constexpr int32_t kPaletteSlots = 1024;

/// A second start gives back what the first held.
void PaletteTableInit();
/// Every palette still in the table is given back.
void PaletteTableFree();

/// Fixed pools of records and of 256- and 16-entry buffers, used before the heap; other counts always take the heap.
/// False, with nothing changed, while items of the old pools are in use.
bool PalettePoolsCreate(uint32_t records, uint32_t largeBuffers, uint32_t smallBuffers);
/// False while items of the pools are in use; they stay then.
bool PalettePoolsFree();
struct PalettePoolCounts {
    uint32_t records = 0;
    uint32_t largeBuffers = 0;
    uint32_t smallBuffers = 0;
    friend bool operator==(const PalettePoolCounts&, const PalettePoolCounts&) = default;
};
/// The items of each pool not handed out.
[[nodiscard]] PalettePoolCounts PalettePoolsLeft();
/// The id, or kNoPalette when the table is full or not started. With no data the entries are zero.
int32_t PaletteCreate(const PaletteDesc& desc);
int32_t PaletteCreateEmpty(int32_t count);
void PaletteAddRef(int32_t id);
/// True when the id named a palette; the last release frees it.
bool PaletteRelease(int32_t id);
/// The entries as a description (RGBA masks, 32 bits), or null for an unknown id.
const PaletteDesc* PaletteData(int32_t id);
bool PaletteRead(int32_t id, int32_t first, int32_t count, std::span<uint32_t> out);
bool PaletteWrite(int32_t id, int32_t first, int32_t count, const PaletteDesc& desc);
/// Every id in use, lowest first.
void PaletteForEach(const std::function<void(int32_t id)>& callback);
/// The sum of all entry bytes when made from data, 0 when empty, -1 when free.
[[nodiscard]] int32_t PaletteChecksum(int32_t id);
/// Entries of a description as RGBA words, and the sum of their bytes.
std::vector<uint32_t> BuildPaletteEntries(const PaletteDesc& desc, int32_t& checksum);

}  // namespace render
