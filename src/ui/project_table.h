// The menus' project table: every movie data file of the interface, found by hashing the tail of its name. Item 0
// of the project file holds a count of packs and of entries and the offsets of their tables; each entry holds the
// hashes of its name's last one, two and three components and the pack and item that store it. The reader checks
// every offset and count against the item before it keeps anything.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

/// A name's hash and which of an entry's three hashes it is compared with (0 the last component, 1 the last two,
/// 2 the last three).
struct UiNameHash {
    uint32_t hash = 0;
    uint8_t depth = 0;
};

/// FNV-1 over the name's last three components at most, case and separator folded: "A".."Z" count as lower case
/// and "/" as "\"; a leading ".\" or "..\" of the tail is skipped. Names carry no extension.
[[nodiscard]] UiNameHash UiPathHash(std::string_view name);

struct UiProjectPack {
    std::string fileName;
};

struct UiProjectEntry {
    std::array<uint32_t, 3> hashes{};
    uint16_t pack = 0;
    uint16_t item = 0;
};

class UiProjectTable {
public:
    /// Reads item 0 of a project file; false (and an empty table) when an offset, count or name runs past the item,
    /// or an entry names a pack that is not there.
    [[nodiscard]] bool Read(std::span<const std::byte> item);
    /// The first entry whose hash in that column matches; none for a column past 2.
    [[nodiscard]] const UiProjectEntry* Find(uint32_t hash, uint8_t column) const;
    [[nodiscard]] const UiProjectEntry* FindByName(std::string_view name) const;
    [[nodiscard]] std::span<const UiProjectPack> Packs() const { return packs_; }
    [[nodiscard]] std::span<const UiProjectEntry> Entries() const { return entries_; }

private:
    std::vector<UiProjectPack> packs_;
    std::vector<UiProjectEntry> entries_;
};

}  // namespace ui
