/*
 * Keeps palettes in a fixed table of slots, each with a reference count, and hands out the slot
 * index as the id. Whatever bit layout a source has, its entries are converted on the way in to
 * one 32-bit form with red in the lowest byte and alpha in the highest, so reads are plain copies.
 * A byte sum is kept beside each slot and renewed by every write. Until PaletteTableInit, and
 * again after PaletteTableFree, lookups find nothing and creation fails.
 */
#include "render/palette_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace render {
namespace {

constexpr uint32_t kRgbaRed = 0x000000FF;
constexpr uint32_t kRgbaGreen = 0x0000FF00;
constexpr uint32_t kRgbaBlue = 0x00FF0000;
constexpr uint32_t kRgbaAlpha = 0xFF000000;
constexpr int32_t kFreeChecksum = -1;
constexpr uint8_t kOpaque = 0xFF;

struct PaletteRecord {
    int32_t references = 0;
    std::vector<uint32_t> entries;
    PaletteDesc desc;
};

struct TableState {
    bool started = false;
    std::vector<std::unique_ptr<PaletteRecord>> slots;  // slot 0 is never used
    std::vector<int32_t> checksums;
    // Highest id handed out since the init. Releases do not lower it, so it is only an upper bound
    // for walks.
    int32_t highest = -1;
};

TableState& Table()
{
    static TableState state;
    return state;
}

PaletteRecord* Find(int32_t id)
{
    TableState& t = Table();
    if (!t.started || id <= 0 || id >= static_cast<int32_t>(t.slots.size()))
        return nullptr;
    return t.slots[static_cast<size_t>(id)].get();
}

// The byte of a channel: the mask's highest bit lands on bit 7.
uint8_t Channel(uint32_t value, uint32_t mask)
{
    if (mask == 0)
        return 0;
    // Mask 0xF800 has its top bit at 15, so the shift is 8 and 0xF800 becomes 0xF8; mask 0x1F
    // gives a shift of -3, and 0x1F becomes 0xF8 too. The low bits stay zero, so a full 5-bit
    // channel reads 0xF8, not 0xFF.
    int shift = 31 - std::countl_zero(mask) - 7;
    uint32_t bits = value & mask;
    return static_cast<uint8_t>(shift >= 0 ? bits >> shift : bits << -shift);
}

uint32_t ReadEntry(const PaletteDesc& desc, int32_t index)
{
    // Bits round up to whole bytes: 15 and 16 both step by 2.
    size_t stride = static_cast<size_t>((desc.bits + 7) / 8);
    uint32_t value = 0;
    std::memcpy(&value, static_cast<const uint8_t*>(desc.data) + static_cast<size_t>(index) * stride,
                std::min<size_t>(stride, sizeof value));
    return value;
}

// The order of the entries does not count. The entry 0xFF0000FF adds 255 + 0 + 0 + 255 = 510.
int32_t Sum(std::span<const uint32_t> entries)
{
    int32_t sum = 0;
    for (uint32_t e : entries)
        sum += static_cast<int32_t>((e & 0xFF) + (e >> 8 & 0xFF) + (e >> 16 & 0xFF) + (e >> 24));
    return sum;
}

}  // namespace

void PaletteTableInit()
{
    TableState& t = Table();
    t.slots.clear();
    t.slots.resize(kPaletteSlots);
    t.checksums.assign(kPaletteSlots, kFreeChecksum);
    t.highest = -1;
    t.started = true;
}

void PaletteTableFree()
{
    TableState& t = Table();
    t.slots.clear();
    t.checksums.clear();
    t.started = false;
}

std::vector<uint32_t> BuildPaletteEntries(const PaletteDesc& desc, int32_t& checksum)
{
    std::vector<uint32_t> entries(static_cast<size_t>(std::max(desc.count, 0)));
    // Without data the loop is skipped, so the entries stay zero and the checksum is 0.
    for (int32_t i = 0; i < desc.count && desc.data != nullptr; ++i) {
        uint32_t v = ReadEntry(desc, i);
        uint8_t alpha = desc.alphaMask == 0 ? kOpaque : Channel(v, desc.alphaMask);
        entries[static_cast<size_t>(i)] = uint32_t{Channel(v, desc.redMask)} |
                                          uint32_t{Channel(v, desc.greenMask)} << 8 |
                                          uint32_t{Channel(v, desc.blueMask)} << 16 | uint32_t{alpha} << 24;
    }
    checksum = Sum(entries);
    return entries;
}

int32_t PaletteCreate(const PaletteDesc& desc)
{
    TableState& t = Table();
    if (!t.started || desc.count <= 0)
        return kNoPalette;
    auto free = std::find_if(t.slots.begin() + 1, t.slots.end(), [](const auto& slot) { return slot == nullptr; });
    if (free == t.slots.end())
        return kNoPalette;
    auto record = std::make_unique<PaletteRecord>();
    int32_t checksum = 0;
    record->entries = BuildPaletteEntries(desc, checksum);
    record->references = 1;
    // The stored description points into the record's own entries, which must therefore keep their
    // size while the record lives. Its masks are those of the stored form, so it can itself be the
    // source of another create or write.
    record->desc = {kRgbaRed, kRgbaGreen, kRgbaBlue, kRgbaAlpha, desc.count, 32, record->entries.data()};
    auto id = static_cast<int32_t>(free - t.slots.begin());
    *free = std::move(record);
    t.checksums[static_cast<size_t>(id)] = desc.data != nullptr ? checksum : 0;
    t.highest = std::max(t.highest, id);
    return id;
}

int32_t PaletteCreateEmpty(int32_t count)
{
    return PaletteCreate({0, 0, 0, 0, count, 32, nullptr});
}

void PaletteAddRef(int32_t id)
{
    if (PaletteRecord* record = Find(id))
        ++record->references;
}

bool PaletteRelease(int32_t id)
{
    PaletteRecord* record = Find(id);
    if (record == nullptr)
        return false;
    // The last reference destroys the record, and with it the description that PaletteData
    // returned.
    if (--record->references == 0) {
        Table().slots[static_cast<size_t>(id)].reset();
        Table().checksums[static_cast<size_t>(id)] = kFreeChecksum;
    }
    return true;
}

const PaletteDesc* PaletteData(int32_t id)
{
    PaletteRecord* record = Find(id);
    return record != nullptr ? &record->desc : nullptr;
}

bool PaletteRead(int32_t id, int32_t first, int32_t count, std::span<uint32_t> out)
{
    PaletteRecord* record = Find(id);
    if (record == nullptr || first < 0 || count < 0 || first + count > record->desc.count ||
        out.size() < static_cast<size_t>(count))
        return false;
    std::copy_n(record->entries.begin() + first, count, out.begin());
    return true;
}

bool PaletteWrite(int32_t id, int32_t first, int32_t count, const PaletteDesc& desc)
{
    PaletteRecord* record = Find(id);
    if (record == nullptr || first < 0 || count < 0 || first + count > record->desc.count || count > desc.count)
        return false;
    int32_t ignored = 0;
    // The whole source is converted although only its first count entries are used. Null data
    // writes zeros.
    std::vector<uint32_t> entries = BuildPaletteEntries(desc, ignored);
    std::copy_n(entries.begin(), count, record->entries.begin() + first);
    Table().checksums[static_cast<size_t>(id)] = Sum(record->entries);
    return true;
}

void PaletteForEach(const std::function<void(int32_t)>& callback)
{
    TableState& t = Table();
    // The start flag, the bound and the slot are read again at each step, so the callback may
    // release palettes or free the table.
    for (int32_t id = 1; t.started && id <= t.highest; ++id)
        if (t.slots[static_cast<size_t>(id)] != nullptr)
            callback(id);
}

int32_t PaletteChecksum(int32_t id)
{
    TableState& t = Table();
    if (!t.started || id <= 0 || id >= static_cast<int32_t>(t.checksums.size()))
        return kFreeChecksum;
    return t.checksums[static_cast<size_t>(id)];
}

}  // namespace render
