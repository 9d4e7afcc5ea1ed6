// Animation set data: for the game's scripted actors, which bank entries make up each of their animation sets, with
// the thresholds that choose among them, extra and action records, and groups of key-frame records. The file keeps
// its bytes; decoding checks every offset and count and reads them into the records below, so that the accessors
// never reach outside it.
#pragma once

#include "core/last_error.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace anim {

inline constexpr uint32_t kSetEntryBytes = 48;
inline constexpr uint32_t kSetExtraBytes = 48;
inline constexpr uint32_t kSetActionBytes = 20;
inline constexpr uint32_t kGroupItemBytes = 252;  ///< a key-frame record
inline constexpr uint16_t kNoDefaultEntry = 0xFFFF;

struct SetThreshold {
    float threshold = 0;
    uint8_t value = 0;
};

struct SetEntry {
    int32_t id = 0;
    uint16_t bankNumber = 0;
    uint16_t setKey = 0;
    std::vector<SetThreshold> thresholds;  ///< ascending
    std::span<const std::byte> bytes;      ///< the whole 48-byte record
};

struct SetGroup {
    struct Element {
        int16_t id = 0;
        std::vector<std::span<const std::byte>> items;
    };
    int16_t id = 0;
    std::vector<Element> elements;
};

struct AnimSet {
    int32_t id = 0;
    std::optional<SetEntry> defaultEntry;
    std::vector<SetEntry> entries;  ///< after the default, which counts as entry 0
    std::vector<std::span<const std::byte>> extras;
    std::vector<std::span<const std::byte>> actions;
    std::vector<SetGroup> groups;
};

struct AnimSetData {
    std::vector<std::byte> bytes;
    std::vector<AnimSet> sets;
};

/// Decodes a copy of the file; null with AnimBankDamaged as the last error when it does not hold together.
[[nodiscard]] std::unique_ptr<AnimSetData> AnimSetDataRelocate(std::span<const std::byte> file);
/// The set's entries, the default first when it has one.
[[nodiscard]] uint32_t AnimSetEntryCount(const AnimSet& set);
[[nodiscard]] const SetEntry* AnimSetEntry(const AnimSet& set, uint32_t n);
[[nodiscard]] const SetEntry* AnimSetDefault(const AnimSet& set);
/// The index of the entry with that id; the entry count when none has it.
[[nodiscard]] uint32_t AnimSetFindEntry(const AnimSet& set, int32_t id);
[[nodiscard]] std::span<const std::byte> AnimSetExtra(const AnimSet& set, uint32_t n);
[[nodiscard]] std::span<const std::byte> AnimSetAction(const AnimSet& set, uint32_t n);
/// The value of the last threshold that x reaches; 0 below the first.
[[nodiscard]] uint8_t AnimEntryThreshold(const SetEntry& entry, float x);
/// The longest first-script duration, in seconds, of the entries' banks among the container's sub-banks.
[[nodiscard]] float AnimSetLongestSeconds(const AnimSet& set, uint32_t parentSlot);
/// A table of a byte 1, a byte 0 and a count: its offsets, each checked against the file; empty otherwise.
[[nodiscard]] std::vector<uint32_t> AnimOffsetsRelocate(std::span<const std::byte> table, size_t fileBytes);

[[nodiscard]] std::span<const SetGroup> AnimSetGroups(const AnimSet& set);
[[nodiscard]] const SetGroup* AnimGroupFind(const AnimSet& set, int16_t id);
[[nodiscard]] const SetGroup::Element* AnimGroupFindElement(const AnimSet& set, int16_t group, int16_t element);
[[nodiscard]] uint32_t AnimGroupElements(const AnimSet& set, int16_t group);
[[nodiscard]] uint32_t AnimGroupItems(const AnimSet& set, int16_t group, int16_t element);
/// Empty when n is not below the item count.
[[nodiscard]] std::span<const std::byte> AnimGroupItem(const AnimSet& set, int16_t group, int16_t element, uint32_t n);

/// A walk over every item of every element of every group of a set.
struct GroupIterator {
    uint32_t group = 0;
    uint32_t element = 0;
    uint32_t item = 0;
};
void AnimGroupIterReset(GroupIterator& at);
void AnimGroupIterSet(GroupIterator& at, uint32_t group, uint32_t element, uint32_t item);
[[nodiscard]] std::span<const std::byte> AnimGroupIterFirst(GroupIterator& at, const AnimSet& set);
/// At the end: with wrap the walk starts again at the first item, else it ends (empty) and starts over next time.
[[nodiscard]] std::span<const std::byte> AnimGroupIterNext(GroupIterator& at, const AnimSet& set, bool wrap);

/// Counted records: a count in the low 15 bits of the word at 14, a flag in its top bit, and 16-byte elements at the
/// offset at 20, read in the file that holds the record.
inline constexpr uint32_t kCountedRecordBytes = 24;
inline constexpr uint32_t kCountedElementBytes = 16;
[[nodiscard]] uint16_t AnimCountedCount(std::span<const std::byte> file, uint32_t record);
[[nodiscard]] bool AnimCountedFlag(std::span<const std::byte> file, uint32_t record);
[[nodiscard]] std::span<const std::byte> AnimCountedAt(std::span<const std::byte> file, uint32_t record, uint32_t n);
[[nodiscard]] std::span<const std::byte> AnimCountedFirst(std::span<const std::byte> file, uint32_t record);

}  // namespace anim
