/*
 * Reads the packed project table into memory and looks up its entries by name hash. UiPathHash
 * turns a name into a hash and a column, and Find compares that hash with the same column of each
 * entry, so a lookup works only when both sides cut and fold names alike.
 */
#include "ui/project_table.h"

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

// Folds ASCII letters only and does not depend on the locale.
char Folded(char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c - 'A' + 'a');
    return c == '/' ? '\\' : c;
}

// A bounds-aware view of the item's bytes. It does not own them, so the span must outlive the
// reader.
class ItemReader {
public:
    explicit ItemReader(std::span<const std::byte> item) : item_(item) {}
    // Subtracts instead of adding offset and length, so that a huge offset cannot wrap round and
    // pass.
    bool Has(uint64_t at, uint64_t bytes) const { return at <= item_.size() && bytes <= item_.size() - at; }
    // Puts the bytes together lowest first: 34 12 in hexadecimal reads as 0x1234. It checks no
    // bounds itself, so Has must have covered the range.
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
        // An offset past the end skips the loop and gives no text.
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

}  // namespace

UiNameHash UiPathHash(std::string_view name)
{
    UiNameHash result;
    size_t start = 0;
    // Walks back from the end and stops at the third separator. In "a/b/c/d" it passes two, stops
    // at the one after "a", and hashes "b\c\d" with depth 2.
    for (size_t i = name.size(); i-- > 0;) {
        if (IsSeparator(name[i])) {
            if (result.depth == kSeparatorsPassed) {
                start = i + 1;
                break;
            }
            ++result.depth;
        } else if (name[i] == '.') {
            // Skips the dot and the separator behind it; the minimum keeps a name that ends in a
            // dot from starting past its end.
            start = std::min(i + 2, name.size());
            break;
        }
    }
    uint32_t hash = kFnvOffsetBasis;
    for (const char c : name.substr(start)) {
        // Multiplying before the exclusive or is what makes this FNV-1; the other order gives
        // different hashes.
        hash *= kFnvPrime;
        hash ^= static_cast<uint8_t>(Folded(c));
    }
    result.hash = hash;
    return result;
}

bool UiProjectTable::Read(std::span<const std::byte> item)
{
    packs_.clear();
    entries_.clear();
    const ItemReader reader(item);
    if (!reader.Has(0, kHeaderBytes))
        return false;
    const uint32_t packCount = reader.Word(0, 2);
    const uint32_t entryCount = reader.Word(2, 2);
    const uint32_t packTable = reader.Word(4, 4);
    const uint32_t entryTable = reader.Word(8, 4);
    // The products are made in 64 bits, so a large count cannot wrap to a small size.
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
        // Entry 2 of a table at 100 starts at 100 + 2 * 24 = 148. The hashes take the first 12
        // bytes, pack and item the next 4, and the last 8 are not read.
        const size_t at = entryTable + e * kEntryBytes;
        UiProjectEntry entry;
        for (size_t column = 0; column < kHashColumns; ++column)
            entry.hashes[column] = reader.Word(at + 4 * column, 4);
        entry.pack = static_cast<uint16_t>(reader.Word(at + 12, 2));
        entry.item = static_cast<uint16_t>(reader.Word(at + 14, 2));
        if (entry.pack >= packCount)
            return false;
        entries.push_back(entry);
    }
    // Kept only after everything has been checked, so a failure part way leaves the table empty
    // rather than half filled.
    packs_ = std::move(packs);
    entries_ = std::move(entries);
    return true;
}

// Searches in file order. The pointer leads into the table's own vector and is invalid after the
// next Read.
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
    return Find(hashed.hash, hashed.depth);
}

}  // namespace ui
