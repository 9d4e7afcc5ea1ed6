/*
 * Keeps reference-counted palettes under small ids, with their entries converted to 32-bit RGBA
 * words on creation. PaletteCreate finds a free slot, takes a record and entry storage from the
 * pools or the heap, and fills them through BuildPaletteEntries; the last PaletteRelease returns
 * both through GiveBack. The table functions share one static TableState, and PaletteTableInit
 * must run before palettes can be made. The pools are set up separately and can be replaced or
 * dropped only while no palette holds one of their items.
 */
#include "render/textures/palette_table.h"

#include <algorithm>
#include <array>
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

constexpr size_t kLargeEntries = 256;
constexpr size_t kSmallEntries = 16;

/// Where a record or its entries came from, so that each goes back there.
enum class Source : uint8_t { Pool, Heap };

// entries views either a pool buffer or heapEntries, and desc.data points at the same memory, so
// heapEntries must not be resized once the record is filled.
struct PaletteRecord {
    int32_t references = 0;
    std::span<uint32_t> entries;
    std::vector<uint32_t> heapEntries;  ///< the entries when no pool buffer held them
    Source entrySource = Source::Heap;
    Source recordSource = Source::Heap;
    PaletteDesc desc;
};

/// Fixed buffers of one entry count, handed out before the heap is touched.
template <size_t Entries>
struct EntryPool {
    std::vector<std::array<uint32_t, Entries>> buffers;
    // These point into buffers, so buffers must not be resized while one of them is handed out.
    std::vector<uint32_t*> free;

    void Create(uint32_t count)
    {
        buffers.assign(count, {});
        free.clear();
        for (auto& buffer : buffers)
            free.push_back(buffer.data());
    }
    [[nodiscard]] uint32_t* Take()
    {
        if (free.empty())
            return nullptr;
        uint32_t* buffer = free.back();
        free.pop_back();
        return buffer;
    }
    [[nodiscard]] bool InUse() const { return free.size() != buffers.size(); }
};

// slots and checksums run in parallel, indexed by id. highest is the largest id used since the
// table was started and does not drop when palettes are released.
struct TableState {
    bool started = false;
    std::vector<PaletteRecord*> slots;  // slot 0 is never used
    std::vector<int32_t> checksums;
    int32_t highest = -1;
    std::vector<PaletteRecord> recordPool;
    std::vector<PaletteRecord*> freeRecords;
    EntryPool<kLargeEntries> large;
    EntryPool<kSmallEntries> small;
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
    return t.slots[static_cast<size_t>(id)];
}

PaletteRecord* TakeRecord()
{
    TableState& t = Table();
    if (t.freeRecords.empty()) {
        auto* record = new PaletteRecord;
        record->recordSource = Source::Heap;
        return record;
    }
    PaletteRecord* record = t.freeRecords.back();
    t.freeRecords.pop_back();
    *record = PaletteRecord{};
    record->recordSource = Source::Pool;
    return record;
}

/// The pool buffer of the count when one is left, else entries of the record's own.
void TakeEntries(PaletteRecord& record, int32_t count)
{
    TableState& t = Table();
    uint32_t* pooled = count == static_cast<int32_t>(kLargeEntries)   ? t.large.Take()
                       : count == static_cast<int32_t>(kSmallEntries) ? t.small.Take()
                                                                      : nullptr;
    // A pooled buffer may still hold what its last user wrote; PaletteCreate overwrites every
    // entry, so it is not cleared here.
    if (pooled != nullptr) {
        record.entries = {pooled, static_cast<size_t>(count)};
        record.entrySource = Source::Pool;
        return;
    }
    record.heapEntries.assign(static_cast<size_t>(count), 0);
    record.entries = record.heapEntries;
    record.entrySource = Source::Heap;
}

void GiveBack(PaletteRecord* record)
{
    TableState& t = Table();
    // The entries go back first, because resetting or deleting the record loses the pointer to
    // them. The two sources are independent: a pooled record may hold heap entries, and the
    // reverse.
    if (record->entrySource == Source::Pool) {
        if (record->entries.size() == kLargeEntries)
            t.large.free.push_back(record->entries.data());
        else
            t.small.free.push_back(record->entries.data());
    }
    if (record->recordSource == Source::Pool) {
        *record = PaletteRecord{};
        t.freeRecords.push_back(record);
    } else {
        delete record;
    }
}

// The byte of a channel: the mask's highest bit lands on bit 7.
uint8_t Channel(uint32_t value, uint32_t mask)
{
    if (mask == 0)
        return 0;
    // Mask 0x7C00 has its top bit at 14, which gives shift 7, and a full field becomes 0xF8; mask
    // 0x1F gives shift -3 and also 0xF8. The low bits are not filled in, so a full 5-bit channel
    // reads as 248, not 255.
    int shift = 31 - std::countl_zero(mask) - 7;
    uint32_t bits = value & mask;
    return static_cast<uint8_t>(shift >= 0 ? bits >> shift : bits << -shift);
}

uint32_t ReadEntry(const PaletteDesc& desc, int32_t index)
{
    size_t stride = static_cast<size_t>((desc.bits + 7) / 8);
    // Starting from zero leaves the upper bytes clear when an entry is shorter than four bytes; a
    // 15-bit entry, for example, has a stride of 2. Copying bytes also puts no demand on the
    // alignment of the data.
    uint32_t value = 0;
    std::memcpy(&value, static_cast<const uint8_t*>(desc.data) + static_cast<size_t>(index) * stride,
                std::min<size_t>(stride, sizeof value));
    return value;
}

int32_t Sum(std::span<const uint32_t> entries)
{
    int32_t sum = 0;
    // An opaque white entry adds 4 x 255 = 1020.
    for (uint32_t e : entries)
        sum += static_cast<int32_t>((e & 0xFF) + (e >> 8 & 0xFF) + (e >> 16 & 0xFF) + (e >> 24));
    return sum;
}

}  // namespace

void PaletteTableInit()
{
    TableState& t = Table();
    if (t.started)
        PaletteTableFree();
    t.slots.assign(kPaletteSlots, nullptr);
    t.checksums.assign(kPaletteSlots, kFreeChecksum);
    t.highest = -1;
    t.started = true;
}

void PaletteTableFree()
{
    TableState& t = Table();
    // Palettes are given back whatever their reference count, so ids still held elsewhere stop
    // naming anything. The pools themselves stay.
    for (PaletteRecord* record : t.slots)
        if (record != nullptr)
            GiveBack(record);
    t.slots.clear();
    t.checksums.clear();
    t.started = false;
}

std::vector<uint32_t> BuildPaletteEntries(const PaletteDesc& desc, int32_t& checksum)
{
    std::vector<uint32_t> entries(static_cast<size_t>(std::max(desc.count, 0)));
    // Without data every entry stays zero, alpha included; with data but no alpha mask each entry
    // becomes opaque.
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
    // Skipping slot 0 leaves 1023 usable ones. The lowest free id is taken, so released ids come
    // back into use.
    auto free = std::find_if(t.slots.begin() + 1, t.slots.end(), [](const auto& slot) { return slot == nullptr; });
    if (free == t.slots.end())
        return kNoPalette;
    // Nothing is taken before a slot is certain, so the failures above have nothing to give back.
    PaletteRecord* record = TakeRecord();
    TakeEntries(*record, desc.count);
    int32_t checksum = 0;
    const std::vector<uint32_t> entries = BuildPaletteEntries(desc, checksum);
    std::copy(entries.begin(), entries.end(), record->entries.begin());
    record->references = 1;
    // The stored description tells of the converted entries, not of the caller's layout, and
    // points at the record's own memory; the caller's data is not needed afterwards.
    record->desc = {kRgbaRed, kRgbaGreen, kRgbaBlue, kRgbaAlpha, desc.count, 32, record->entries.data()};
    auto id = static_cast<int32_t>(free - t.slots.begin());
    *free = record;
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
    // The slot is cleared along with the record, so that Find cannot return it again.
    if (--record->references == 0) {
        GiveBack(record);
        Table().slots[static_cast<size_t>(id)] = nullptr;
        Table().checksums[static_cast<size_t>(id)] = kFreeChecksum;
    }
    return true;
}

const PaletteDesc* PaletteData(int32_t id)
{
    PaletteRecord* record = Find(id);
    // The pointer leads into the record and holds only until the palette's last release.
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
    // The range must fit the palette, and the description must supply at least count entries. A
    // count of 0 succeeds and changes nothing.
    if (record == nullptr || first < 0 || count < 0 || first + count > record->desc.count || count > desc.count)
        return false;
    int32_t ignored = 0;
    std::vector<uint32_t> entries = BuildPaletteEntries(desc, ignored);
    std::copy_n(entries.begin(), count, record->entries.begin() + first);
    // The sum covers the whole palette, not just the written range, so a palette created empty
    // gets a real checksum here.
    Table().checksums[static_cast<size_t>(id)] = Sum(record->entries);
    return true;
}

void PaletteForEach(const std::function<void(int32_t)>& callback)
{
    TableState& t = Table();
    // Both conditions are read again each round, so a callback may release the palette it is
    // given, and the walk ends if it frees the table.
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

bool PalettePoolsCreate(uint32_t records, uint32_t largeBuffers, uint32_t smallBuffers)
{
    TableState& t = Table();
    if (!PalettePoolsFree())
        return false;
    t.recordPool.assign(records, PaletteRecord{});
    for (PaletteRecord& record : t.recordPool)
        t.freeRecords.push_back(&record);
    t.large.Create(largeBuffers);
    t.small.Create(smallBuffers);
    return true;
}

bool PalettePoolsFree()
{
    TableState& t = Table();
    // Palettes held entirely on the heap do not block this; only outstanding pool items do, since
    // the palettes point into that storage.
    if (t.freeRecords.size() != t.recordPool.size() || t.large.InUse() || t.small.InUse())
        return false;
    t.recordPool.clear();
    t.freeRecords.clear();
    t.large.Create(0);
    t.small.Create(0);
    return true;
}

PalettePoolCounts PalettePoolsLeft()
{
    const TableState& t = Table();
    return {static_cast<uint32_t>(t.freeRecords.size()), static_cast<uint32_t>(t.large.free.size()),
            static_cast<uint32_t>(t.small.free.size())};
}

}  // namespace render
