// The menus' project table: every movie data file of the interface, found by hashing the tail of its name. Item 0
// of the project file holds a count of packs and of entries and the offsets of their tables; each entry holds the
// hashes of its name's last one, two and three components and the pack and item that store it. The reader checks
// every offset and count against the item before it keeps anything. A pack is read when an entry of it is first
// loaded and let go when the last is released; an entry stays loaded while a movie uses it or while it is pinned,
// so that pinned movies stay resident across screen changes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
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
    /// 1 for the opening itself, plus one for each loaded entry and each pinning of the whole pack.
    uint16_t openCount = 0;
    uint16_t pinnedCount = 0;
    /// The pack's bytes while it is open.
    std::optional<std::vector<std::byte>> bytes;
};

struct UiProjectEntry {
    std::array<uint32_t, 3> hashes{};
    uint16_t pack = 0;
    uint16_t item = 0;
    int16_t loadCount = 0;
    int16_t pinCount = 0;
    /// The entry's movie data file while it is loaded.
    std::vector<std::byte> file;
};

/// Reads a whole file of the game; none when it is missing.
using UiPackReader = std::function<std::optional<std::vector<std::byte>>(std::string_view)>;

inline constexpr uint8_t kPinColumn = 2;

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

    /// How packs are read; none reads nothing, so every entry loads empty.
    void SetReader(UiPackReader reader) { reader_ = std::move(reader); }
    /// Reads the pack when it is not open, counting that opening once; false when it cannot be read.
    bool OpenPack(uint16_t pack);
    /// Raises the entry's load count (reading its pack and its item on the first) and hands back its movie data
    /// file; empty for no entry, or when the pack or item cannot be read.
    std::span<const std::byte> LoadEntry(const UiProjectEntry* entry);
    /// The entry of that name, loaded as `LoadEntry` does.
    std::span<const std::byte> LoadByName(std::string_view name);
    /// Undoes one `LoadEntry`: the entry's file goes at its last release, the pack when only its opening is left.
    void ReleaseEntry(const UiProjectEntry* entry);
    void ReleaseByHash(uint32_t hash, uint8_t column);
    [[nodiscard]] bool IsPinned(uint32_t hash, uint8_t column) const;
    /// Replaces a loaded entry's movie data file.
    void SetEntryFile(std::vector<std::byte> file, std::string_view name);
    /// Loads the entry whose three-component hash that is and keeps it loaded until `Unpin`; an unknown hash is
    /// ignored, as is an unpin of an entry not pinned.
    void Pin(uint32_t hash);
    void Unpin(uint32_t hash);
    /// Pins every entry of the pack, and holds the pack open, until `ClosePackEntries`.
    void OpenPackEntries(uint16_t pack);
    void ClosePackEntries(uint16_t pack);
    /// Undoes every pinning, of whole packs first and then of single entries.
    void ReleaseAll();
    /// Lets every entry and pack go, whatever their counts, and empties the table.
    void Close();

private:
    UiProjectEntry* Mutable(const UiProjectEntry* entry);
    void LowerPack(uint16_t pack);
    void PinEntry(UiProjectEntry& entry);
    void UnpinEntry(UiProjectEntry& entry);

    UiPackReader reader_;
    std::vector<UiProjectPack> packs_;
    std::vector<UiProjectEntry> entries_;
};

}  // namespace ui
