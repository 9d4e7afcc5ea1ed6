// The commentary's data as it lies in memory: phrase banks (phrases, their wordings and the positions of each
// wording) and groups (recorded pieces with attribute values). Both are read in place from the bytes that the host
// gives, little-endian except the big-endian element starts of a group. The layouts here are computed from those
// bytes, and every offset and count is checked against the image when a bank or group is registered
// (`SpchCheckBank`, `SpchCheckGroup`), so that the builder later reads nothing outside it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace audio {

inline constexpr uint8_t kSpchVersionMajor = 3;
inline constexpr uint8_t kSpchVersionMinor = 18;
inline constexpr uint32_t kSpchBankHeaderBytes = 24;
inline constexpr uint32_t kSpchPhraseHeaderBytes = 12;
inline constexpr uint32_t kSpchVariantHeaderBytes = 8;
inline constexpr uint32_t kSpchSlotHeaderBytes = 8;
inline constexpr uint32_t kSpchAttributeRecordBytes = 8;
inline constexpr uint32_t kSpchGroupHeaderBytes = 12;
inline constexpr uint32_t kSpchBindingEntryBytes = 32;
inline constexpr int kSpchMaxVariants = 100;
inline constexpr int kSpchMaxSlots = 12;
inline constexpr uint8_t kSpchMemoryUnset = 255;
inline constexpr uint16_t kSpchNoSections = 0xFFFF;

/// Bank bytes that the library reads or writes by position.
enum class SpchBankByte : uint32_t {
    VersionMajor = 0,
    VersionMinor = 1,
    BindingOffset = 4,
    BankNumber = 8,
    GroupNumber = 9,
    BindingsDone = 11,
    PhraseCount = 16,
    MemoryCount = 18,
    DurationCap = 20,
    PriorityThreshold = 22,
    PhraseOffsets = 24,
};

/// Flags of a phrase (its byte 10).
enum SpchPhraseFlag : uint8_t {
    kSpchMayUseDurationCap = 0x01,
    kSpchHeldBelowThreshold = 0x02,
    kSpchNotCancelled = 0x04,
    kSpchKeyedByPresence = 0x08,
    kSpchHasFollowUps = 0x10,
    kSpchUrgent = 0x20,
};

/// Which modes a wording may be spoken in (bits 0..1 of a variant's byte 2).
enum class SpchModeRule : uint8_t { AnyMode = 0, OnlyAlternate = 1, NotAlternate = 2, Never = 3 };

/// How a position finds its group (byte 3 of a slot).
enum class SpchGroupSelection : uint8_t { FirstWithId = 0, BySubId = 1, BySection = 2 };

/// Where an attribute record's test comes from (byte 4 of the record): 0, an argument index, or these two.
inline constexpr uint8_t kSpchSourceNone = 0;
inline constexpr uint8_t kSpchSourceDefine = 254;
inline constexpr uint8_t kSpchSourceUse = 255;
inline constexpr uint8_t kSpchNone = 255;  ///< no condition, no target
inline constexpr uint8_t kSpchVariableTarget = 0x80;

/// Announce kinds of a condition that announce the argument's value once its sentence is spoken.
inline constexpr uint8_t kSpchAnnounceValue = 0;
inline constexpr uint8_t kSpchAnnounceValueToo = 3;

[[nodiscard]] constexpr uint32_t SpchAlign4(uint32_t x)
{
    return (x + 3) & ~3u;
}

/// Little-endian reads and writes inside a span; the caller has checked the range.
[[nodiscard]] uint16_t SpchRead16(std::span<const uint8_t> bytes, uint32_t at);
[[nodiscard]] uint32_t SpchRead32(std::span<const uint8_t> bytes, uint32_t at);
void SpchWrite32(std::span<uint8_t> bytes, uint32_t at, uint32_t value);

struct SpchBankLayout {
    uint16_t phraseCount = 0;
    uint8_t memoryCount = 0;
    uint32_t memoryAt = 0;  ///< first memory byte
    int32_t bindingAt = 0;  ///< 0 = no binding table
    uint8_t bankNumber = 0;
    uint8_t groupNumber = 0;
    uint16_t durationCap = 0;
    uint16_t priorityThreshold = 0;
};

/// One phrase: its header and where each of its tables starts, as offsets from the bank start.
struct SpchPhraseLayout {
    uint32_t at = 0;
    int16_t number = 0;
    uint16_t lifetime = 0;
    uint16_t priority = 0;
    uint8_t variantCount = 0;
    uint8_t conditionCount = 0;
    uint8_t repeatLimit = 0;
    uint8_t keyFieldCount = 0;
    int8_t chance = 0;
    uint8_t flags = 0;
    int8_t argumentCount = 0;
    uint32_t variantOffsets = 0;
    uint32_t conditions = 0;
    uint32_t conditionTables = 0;
    uint32_t keyFields = 0;
    uint32_t presence = 0;   ///< 0 without flag 0x08
    uint32_t followUps = 0;  ///< 0 without flag 0x10
    uint32_t end = 0;        ///< one past the last byte of the phrase's own tables
    [[nodiscard]] uint32_t ConditionRowBytes() const { return (conditionCount + 7u) / 8u; }
};

struct SpchVariantLayout {
    uint32_t at = 0;
    uint8_t weightCode = 0;
    uint8_t chance = 0;
    uint8_t slotCount = 0;
    SpchModeRule modeRule = SpchModeRule::AnyMode;
    uint8_t variableCount = 0;
    uint8_t keyMaskCount = 0;
    uint32_t slotOffsets = 0;
    uint32_t keyMasks = 0;
    uint32_t variables = 0;
    uint32_t end = 0;
};

struct SpchAttributeRecord {
    uint32_t allowed = 0;
    uint8_t source = 0;
    uint8_t condition = kSpchNone;
    uint8_t target = kSpchNone;
};

struct SpchSlotLayout {
    uint32_t at = 0;
    int16_t groupId = 0;
    uint8_t argument = 0;
    uint8_t selection = 0;
    int8_t attributeCount = 0;
    uint32_t records = 0;
    uint32_t end = 0;
};

struct SpchGroupLayout {
    uint16_t id = 0;
    uint16_t subId = 0;
    uint8_t attributeCount = 0;
    bool hasAvailability = false;
    uint8_t elementCount = 0;
    uint8_t historyLength = 0;
    uint32_t unitBytes = 256;
    uint16_t endUnits = 0;
    uint16_t sectionCount = kSpchNoSections;
    uint32_t elements = kSpchGroupHeaderBytes;
    uint32_t masks = 0;
    uint32_t availability = 0;  ///< the partition count byte; 0 without a bitmap
    uint32_t history = 0;       ///< the write position byte; 0 without a ring
    uint32_t sectionMap = 0;
    uint32_t end = 0;
    [[nodiscard]] uint32_t ElementBytes() const { return 2u + attributeCount; }
};

// Layouts, or none when the record does not fit in the bytes.
[[nodiscard]] std::optional<SpchBankLayout> SpchReadBank(std::span<const uint8_t> bank);
[[nodiscard]] std::optional<SpchPhraseLayout> SpchReadPhrase(std::span<const uint8_t> bank, uint32_t at);
[[nodiscard]] std::optional<SpchVariantLayout> SpchReadVariant(std::span<const uint8_t> bank, uint32_t at);
[[nodiscard]] std::optional<SpchSlotLayout> SpchReadSlot(std::span<const uint8_t> bank, uint32_t at);
[[nodiscard]] SpchAttributeRecord SpchReadAttribute(std::span<const uint8_t> bank, const SpchSlotLayout& slot,
                                                    int index);
[[nodiscard]] std::optional<SpchGroupLayout> SpchReadGroup(std::span<const uint8_t> group);

/// Where the phrase at offset-table position `position` starts.
[[nodiscard]] uint32_t SpchPhraseAt(std::span<const uint8_t> bank, uint32_t position);
/// Where variant `index` of a phrase starts, and slot `index` of a variant.
[[nodiscard]] uint32_t SpchVariantAt(std::span<const uint8_t> bank, const SpchPhraseLayout& phrase, int index);
[[nodiscard]] uint32_t SpchSlotAt(std::span<const uint8_t> bank, const SpchVariantLayout& variant, int index);

/// Every record of a bank lies inside it: its offset table, memory, phrases, wordings, positions, attribute records
/// and binding table with its names. A bank that fails is never registered.
[[nodiscard]] bool SpchCheckBank(std::span<const uint8_t> bank);
/// Every table of a group lies inside it and its element starts never pass its end.
[[nodiscard]] bool SpchCheckGroup(std::span<const uint8_t> group);

// Group contents.
[[nodiscard]] uint32_t SpchElementStart(std::span<const uint8_t> group, const SpchGroupLayout& layout, int element);
[[nodiscard]] uint8_t SpchElementValue(std::span<const uint8_t> group, const SpchGroupLayout& layout, int element,
                                       int attribute);
/// Start and end of an element in units: it ends where the next one starts, the last at the group's end.
[[nodiscard]] uint32_t SpchElementEnd(std::span<const uint8_t> group, const SpchGroupLayout& layout, int element);

}  // namespace audio
