/*
 * Finds the entries of a project table by path hash and loads their items out of pack files,
 * keeping both in memory by counts. Read fills the table; LoadEntry opens the pack, extracts the
 * item on the first load and counts the load on entry and pack, and ReleaseEntry takes one load
 * back. A pin is a load that is counted a second time as a pin, so unpinning ends in the same
 * release. An open pack has one count of its own besides those of its users.
 */
#include "ui/movie/project_table.h"

#include <algorithm>

#include "core/resource/resource_file.h"

namespace ui {

namespace {

constexpr uint32_t kFnvOffsetBasis = 0x811C9DC5u;
constexpr uint32_t kFnvPrime = 0x01000193u;
/// A tail holds at most three components: the first two separators met from the end are passed over.
constexpr uint8_t kSeparatorsPassed = 2;
constexpr size_t kHeaderBytes = 12;
constexpr size_t kPackBytes = 12;
constexpr size_t kEntryBytes = 24;
constexpr uint8_t kHashColumns = 3;

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Makes "UI/Menu" and "ui\menu" hash alike.
char Folded(char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c - 'A' + 'a');
    return c == '/' ? '\\' : c;
}

class ItemReader {
public:
    explicit ItemReader(std::span<const std::byte> item) : item_(item) {}
    bool Has(uint64_t at, uint64_t bytes) const { return at <= item_.size() && bytes <= item_.size() - at; }
    uint32_t Word(size_t at, size_t bytes) const
    {
        uint32_t value = 0;
        for (size_t i = 0; i < bytes; ++i)
            value |= static_cast<uint32_t>(item_[at + i]) << (8 * i);
        return value;
    }
    /// A terminated text inside the item; none when it runs to the end.
    std::optional<std::string> Text(uint32_t at) const
    {
        std::string text;
        for (size_t i = at; i < item_.size(); ++i) {
            const auto c = static_cast<char>(item_[i]);
            if (c == '\0')
                return text;
            text += c;
        }
        return std::nullopt;
    }

private:
    std::span<const std::byte> item_;
};

/// One item of a resource file in memory; empty when the file or the item cannot be read.
std::vector<std::byte> ItemOf(std::span<std::byte> file, uint32_t item, std::string_view name)
{
    std::vector<std::byte> bytes;
    core::ResFileT* opened = core::ResOpenMemory(file, name);
    if (!opened)
        return bytes;
    // An item number past the end counts as size 0, so it gives the empty result and the file is
    // still closed below.
    const uint32_t size = item < core::ResItemCount(opened) ? core::ResGetItemSize(opened, item) : 0;
    bytes.resize(size);
    if (size == 0 || !core::ResLoadItemInto(opened, item, bytes))
        bytes.clear();
    (void)core::ResClose(opened);
    return bytes;
}

}  // namespace

// Hashes the tail of a path and counts the separators passed on the way: "a\b\c\d" gives the hash
// of "b\c\d" with depth 2, and a bare "d" has depth 0.
UiNameHash UiPathHash(std::string_view name)
{
    UiNameHash result;
    size_t start = 0;
    for (size_t i = name.size(); i-- > 0;) {
        if (IsSeparator(name[i])) {
            if (result.depth == kSeparatorsPassed) {
                start = i + 1;
                break;
            }
            ++result.depth;
        } else if (name[i] == '.') {
            // Starts past the dot and the character after it, so "..\a\b" gives "a\b" with depth
            // 2. The minimum serves a name that ends in a dot, where substr would otherwise throw.
            start = std::min(i + 2, name.size());
            break;
        }
    }
    uint32_t hash = kFnvOffsetBasis;
    for (const char c : name.substr(start)) {
        // Multiplying before the exclusive or is the FNV-1 order; the other order gives different
        // hashes, which would not match a table made with this one.
        hash *= kFnvPrime;
        hash ^= static_cast<uint8_t>(Folded(c));
    }
    result.hash = hash;
    return result;
}

bool UiProjectTable::Read(std::span<const std::byte> item)
{
    // The old table goes first and the new one is built aside, so a failed read leaves the table
    // empty, not half filled.
    packs_.clear();
    entries_.clear();
    const ItemReader reader(item);
    if (!reader.Has(0, kHeaderBytes))
        return false;
    const uint32_t packCount = reader.Word(0, 2);
    const uint32_t entryCount = reader.Word(2, 2);
    const uint32_t packTable = reader.Word(4, 4);
    const uint32_t entryTable = reader.Word(8, 4);
    if (!reader.Has(packTable, uint64_t{packCount} * kPackBytes) ||
        !reader.Has(entryTable, uint64_t{entryCount} * kEntryBytes))
        return false;
    std::vector<UiProjectPack> packs;
    for (uint32_t p = 0; p < packCount; ++p) {
        std::optional<std::string> name = reader.Text(reader.Word(packTable + p * kPackBytes, 4));
        if (!name)
            return false;
        packs.push_back({std::move(*name)});
    }
    std::vector<UiProjectEntry> entries;
    for (uint32_t e = 0; e < entryCount; ++e) {
        const size_t at = entryTable + e * kEntryBytes;
        UiProjectEntry entry;
        for (size_t column = 0; column < kHashColumns; ++column)
            entry.hashes[column] = reader.Word(at + 4 * column, 4);
        entry.pack = static_cast<uint16_t>(reader.Word(at + 12, 2));
        entry.item = static_cast<uint16_t>(reader.Word(at + 14, 2));
        // Refused here because LoadEntry and LowerPack later index the packs with this number
        // directly.
        if (entry.pack >= packCount)
            return false;
        entries.push_back(entry);
    }
    packs_ = std::move(packs);
    entries_ = std::move(entries);
    return true;
}

const UiProjectEntry* UiProjectTable::Find(uint32_t hash, uint8_t column) const
{
    if (column >= kHashColumns)
        return nullptr;
    for (const UiProjectEntry& entry : entries_) {
        if (entry.hashes[column] == hash)
            return &entry;
    }
    return nullptr;
}

const UiProjectEntry* UiProjectTable::FindByName(std::string_view name) const
{
    const UiNameHash hashed = UiPathHash(name);
    // The depth picks the column: a name of two plain components has depth 1 and is compared only
    // with the second hashes.
    return Find(hashed.hash, hashed.depth);
}

// Turns a pointer that Find gave out into a writable one by its index. Null, or a pointer outside
// the present entries, gives null.
UiProjectEntry* UiProjectTable::Mutable(const UiProjectEntry* entry)
{
    if (!entry || entries_.empty() || entry < entries_.data() || entry >= entries_.data() + entries_.size())
        return nullptr;
    return &entries_[static_cast<size_t>(entry - entries_.data())];
}

bool UiProjectTable::OpenPack(uint16_t pack)
{
    if (pack >= packs_.size())
        return false;
    UiProjectPack& record = packs_[pack];
    if (record.openCount != 0)
        return true;
    std::optional<std::vector<std::byte>> bytes = reader_ ? reader_(record.fileName) : std::nullopt;
    if (!bytes)
        return false;
    record.bytes = std::move(bytes);
    // This count stands for the opening itself. A failed read leaves it at 0, so the next call
    // tries again.
    record.openCount = 1;
    return true;
}

// After an opening and two loads the count is 3; the releases take it to 2 and then to 1, where
// the pack is closed and its bytes are freed.
void UiProjectTable::LowerPack(uint16_t pack)
{
    UiProjectPack& record = packs_[pack];
    if (record.openCount > 0)
        --record.openCount;
    // Only the opening's own count is left: no entry and no pinning needs the pack any more.
    if (record.openCount == 1) {
        record.openCount = 0;
        record.bytes.reset();
    }
}

std::span<const std::byte> UiProjectTable::LoadEntry(const UiProjectEntry* found)
{
    UiProjectEntry* entry = Mutable(found);
    if (!entry || !OpenPack(entry->pack))
        return {};
    UiProjectPack& pack = packs_[entry->pack];
    if (entry->loadCount == 0)
        entry->file = ItemOf(*pack.bytes, entry->item, pack.fileName);
    // Counted even when the item came out empty, so such a load has to be released too. PinEntry
    // therefore compares load counts and does not look at the bytes.
    ++entry->loadCount;
    ++pack.openCount;
    // A view of the entry's own bytes, good until its last release or until SetEntryFile replaces
    // them.
    return entry->file;
}

std::span<const std::byte> UiProjectTable::LoadByName(std::string_view name)
{
    return LoadEntry(FindByName(name));
}

void UiProjectTable::ReleaseEntry(const UiProjectEntry* found)
{
    UiProjectEntry* entry = Mutable(found);
    if (!entry || entry->loadCount == 0)
        return;
    if (--entry->loadCount == 0)
        entry->file = {};
    LowerPack(entry->pack);
}

void UiProjectTable::ReleaseByHash(uint32_t hash, uint8_t column)
{
    ReleaseEntry(Find(hash, column));
}

bool UiProjectTable::IsPinned(uint32_t hash, uint8_t column) const
{
    const UiProjectEntry* entry = Find(hash, column);
    return entry && entry->pinCount > 0;
}

void UiProjectTable::SetEntryFile(std::vector<std::byte> file, std::string_view name)
{
    UiProjectEntry* entry = Mutable(FindByName(name));
    // An entry that is not loaded has no count by which the bytes would be freed again, so it is
    // left alone.
    if (entry && entry->loadCount > 0)
        entry->file = std::move(file);
}

void UiProjectTable::PinEntry(UiProjectEntry& entry)
{
    const int16_t loadsBefore = entry.loadCount;
    (void)LoadEntry(&entry);
    if (entry.loadCount != loadsBefore)
        ++entry.pinCount;
}

void UiProjectTable::UnpinEntry(UiProjectEntry& entry)
{
    if (entry.pinCount == 0)
        return;
    --entry.pinCount;
    ReleaseEntry(&entry);
}

void UiProjectTable::Pin(uint32_t hash)
{
    if (UiProjectEntry* entry = Mutable(Find(hash, kPinColumn)))
        PinEntry(*entry);
}

void UiProjectTable::Unpin(uint32_t hash)
{
    if (UiProjectEntry* entry = Mutable(Find(hash, kPinColumn)))
        UnpinEntry(*entry);
}

void UiProjectTable::OpenPackEntries(uint16_t pack)
{
    if (!OpenPack(pack))
        return;
    UiProjectPack& record = packs_[pack];
    ++record.pinnedCount;
    ++record.openCount;  // the pack itself is held, whether or not it has entries
    for (UiProjectEntry& entry : entries_) {
        if (entry.pack == pack)
            PinEntry(entry);
    }
}

void UiProjectTable::ClosePackEntries(uint16_t pack)
{
    if (pack >= packs_.size() || packs_[pack].pinnedCount == 0)
        return;
    // Entries whose pins were already taken back one by one are passed over by UnpinEntry. The
    // pack's own hold is lowered last, so its bytes outlast this loop.
    for (UiProjectEntry& entry : entries_) {
        if (entry.pack == pack)
            UnpinEntry(entry);
    }
    --packs_[pack].pinnedCount;
    LowerPack(pack);
}

// Takes back pins only: loads made through LoadEntry keep their counts, and their packs stay open.
void UiProjectTable::ReleaseAll()
{
    for (uint16_t pack = 0; pack < packs_.size(); ++pack) {
        while (packs_[pack].pinnedCount > 0)
            ClosePackEntries(pack);
    }
    for (UiProjectEntry& entry : entries_) {
        while (entry.pinCount > 0)
            UnpinEntry(entry);
    }
}

// Drops everything whatever the counts say, so spans given out earlier are no longer valid. A
// release that comes later finds no entries and does nothing.
void UiProjectTable::Close()
{
    for (UiProjectEntry& entry : entries_) {
        entry.loadCount = 0;
        entry.pinCount = 0;
        entry.file = {};
    }
    for (UiProjectPack& pack : packs_) {
        pack.openCount = 0;
        pack.pinnedCount = 0;
        pack.bytes.reset();
    }
    packs_.clear();
    entries_.clear();
}

}  // namespace ui
