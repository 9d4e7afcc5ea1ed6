/*
 * Decodes the packed bytes of phrase banks and recorded-piece groups into layout structs of counts
 * and byte offsets. The read functions check that a record fits its bytes before returning a
 * layout, and return nothing when it does not. The position and element helpers index straight
 * into the bytes, so they need a layout from a successful read and an index below its count.
 * Walking a bank goes from bank to phrase to variant to slot to attribute, each offset found
 * through the record before it. The two check functions make such walks over a whole bank or
 * group, and no state is kept between calls.
 */
#include "audio/talk/phrase_records.h"

namespace audio {

namespace {

constexpr uint32_t kAvailabilityHeaderBytes = 1;
constexpr uint32_t kHistoryHeaderBytes = 1;
constexpr uint32_t kPresenceWordBytes = 4;
constexpr uint32_t kFollowUpHeaderBytes = 2;
constexpr uint32_t kConditionRecordBytes = 3;
constexpr uint32_t kKeyFieldBytes = 3;
constexpr uint32_t kUnitStepBytes = 256;

// The length is compared with the room left rather than added to the position, so a huge position
// or length cannot wrap round and pass. A zero length at the very end fits.
[[nodiscard]] bool Fits(std::span<const uint8_t> bytes, uint64_t at, uint64_t length)
{
    return at <= bytes.size() && length <= bytes.size() - at;
}

[[nodiscard]] uint32_t Byte(SpchBankByte field)
{
    return static_cast<uint32_t>(field);
}

}  // namespace

uint16_t SpchRead16(std::span<const uint8_t> bytes, uint32_t at)
{
    // Low byte first, unlike the element starts of a group, which SpchElementStart reads high byte
    // first.
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t SpchRead32(std::span<const uint8_t> bytes, uint32_t at)
{
    // Each byte is widened before its shift, since a top byte of 0x80 or more would otherwise be
    // shifted into the sign bit of an int.
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void SpchWrite32(std::span<uint8_t> bytes, uint32_t at, uint32_t value)
{
    for (uint32_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::optional<SpchBankLayout> SpchReadBank(std::span<const uint8_t> bank)
{
    if (bank.size() < kSpchBankHeaderBytes)
        return std::nullopt;
    SpchBankLayout layout;
    layout.phraseCount = SpchRead16(bank, Byte(SpchBankByte::PhraseCount));
    layout.memoryCount = bank[Byte(SpchBankByte::MemoryCount)];
    // The memory bytes follow the 16-bit phrase offsets, padded to four: 3 phrases take 6 bytes,
    // so the area starts 8 after the header.
    layout.memoryAt = kSpchBankHeaderBytes + SpchAlign4(2u * layout.phraseCount);
    layout.bindingAt = static_cast<int32_t>(SpchRead32(bank, Byte(SpchBankByte::BindingOffset)));
    layout.bankNumber = bank[Byte(SpchBankByte::BankNumber)];
    layout.groupNumber = bank[Byte(SpchBankByte::GroupNumber)];
    layout.durationCap = SpchRead16(bank, Byte(SpchBankByte::DurationCap));
    layout.priorityThreshold = SpchRead16(bank, Byte(SpchBankByte::PriorityThreshold));
    // Passing this also proves that the phrase offset table in front of the memory bytes lies
    // inside the bank, which SpchPhraseAt relies on.
    if (!Fits(bank, layout.memoryAt, layout.memoryCount))
        return std::nullopt;
    return layout;
}

// Sections follow the header in a fixed order, each starting where the padded previous one ends,
// so a wrong count shifts everything after it. The optional sections take no room when their flag
// is clear.
std::optional<SpchPhraseLayout> SpchReadPhrase(std::span<const uint8_t> bank, uint32_t at)
{
    if (!Fits(bank, at, kSpchPhraseHeaderBytes))
        return std::nullopt;
    SpchPhraseLayout p;
    p.at = at;
    p.number = static_cast<int16_t>(SpchRead16(bank, at));
    p.lifetime = SpchRead16(bank, at + 2);
    p.priority = SpchRead16(bank, at + 4);
    p.variantCount = bank[at + 6];
    p.conditionCount = bank[at + 7];
    // One byte holds two counts: 0x23 gives a repeat limit of 3 and 2 key fields.
    p.repeatLimit = bank[at + 8] & 0x0F;
    p.keyFieldCount = bank[at + 8] >> 4;
    p.chance = static_cast<int8_t>(bank[at + 9]);
    p.flags = bank[at + 10];
    p.argumentCount = static_cast<int8_t>(bank[at + 11]);
    p.variantOffsets = at + kSpchPhraseHeaderBytes;
    p.conditions = p.variantOffsets + SpchAlign4(2u * p.variantCount);
    p.conditionTables = p.conditions + SpchAlign4(kConditionRecordBytes * p.conditionCount);
    p.keyFields = p.conditionTables + SpchAlign4(2u * p.variantCount * p.ConditionRowBytes());
    uint32_t next = p.keyFields + SpchAlign4(kKeyFieldBytes * p.keyFieldCount);
    if ((p.flags & kSpchKeyedByPresence) != 0) {
        p.presence = next;
        // Two bytes per variant plus one four-byte word, padded together: 3 variants take 10
        // bytes, rounded up to 12.
        next += SpchAlign4(2u * p.variantCount + kPresenceWordBytes);
    }
    if ((p.flags & kSpchHasFollowUps) != 0) {
        p.followUps = next;
        // The count byte must be known to lie inside the bank before it is read to size the list.
        if (!Fits(bank, next, kFollowUpHeaderBytes))
            return std::nullopt;
        next += kFollowUpHeaderBytes + 2u * bank[next];
    }
    p.end = next;
    if (!Fits(bank, at, next - at))
        return std::nullopt;
    return p;
}

std::optional<SpchVariantLayout> SpchReadVariant(std::span<const uint8_t> bank, uint32_t at)
{
    if (!Fits(bank, at, kSpchVariantHeaderBytes))
        return std::nullopt;
    SpchVariantLayout v;
    v.at = at;
    v.weightCode = bank[at];
    v.chance = bank[at + 1];
    // The slot count shares its byte with the mode rule: 0x0E means 3 slots and rule 2, and 63
    // slots is the most it can hold.
    v.slotCount = bank[at + 2] >> 2;
    v.modeRule = static_cast<SpchModeRule>(bank[at + 2] & 0x03);
    v.variableCount = bank[at + 3];
    v.keyMaskCount = bank[at + 4];
    v.slotOffsets = at + kSpchVariantHeaderBytes;
    // Slot offsets are single bytes, padded so that the four-byte masks and variable words after
    // them keep their alignment relative to the variant: 5 slots occupy 8 bytes.
    v.keyMasks = v.slotOffsets + SpchAlign4(v.slotCount);
    v.variables = v.keyMasks + 4u * v.keyMaskCount;
    v.end = v.variables + 4u * v.variableCount;
    if (!Fits(bank, at, v.end - at))
        return std::nullopt;
    return v;
}

std::optional<SpchSlotLayout> SpchReadSlot(std::span<const uint8_t> bank, uint32_t at)
{
    if (!Fits(bank, at, kSpchSlotHeaderBytes))
        return std::nullopt;
    SpchSlotLayout s;
    s.at = at;
    s.groupId = static_cast<int16_t>(SpchRead16(bank, at));
    s.argument = bank[at + 2];
    s.selection = bank[at + 3];
    s.attributeCount = static_cast<int8_t>(bank[at + 4]);
    s.records = at + kSpchSlotHeaderBytes;
    // The count is a signed byte, so 0x80 and above is refused here, before the cast below would
    // turn it into a huge size.
    if (s.attributeCount < 0)
        return std::nullopt;
    s.end = s.records + kSpchAttributeRecordBytes * static_cast<uint32_t>(s.attributeCount);
    if (!Fits(bank, at, s.end - at))
        return std::nullopt;
    return s;
}

// Makes no bounds check: the slot must come from SpchReadSlot on the same bank, and the index must
// be from 0 to one below its attribute count.
SpchAttributeRecord SpchReadAttribute(std::span<const uint8_t> bank, const SpchSlotLayout& slot, int index)
{
    const uint32_t at = slot.records + kSpchAttributeRecordBytes * static_cast<uint32_t>(index);
    return {SpchRead32(bank, at), bank[at + 4], bank[at + 5], bank[at + 6]};
}

uint32_t SpchPhraseAt(std::span<const uint8_t> bank, uint32_t position)
{
    // Offsets are stored in four-byte units from the start of the bank, so a stored 10 means byte
    // 40 and the furthest reach is byte 262140.
    return 4u * SpchRead16(bank, Byte(SpchBankByte::PhraseOffsets) + 2 * position);
}

uint32_t SpchVariantAt(std::span<const uint8_t> bank, const SpchPhraseLayout& phrase, int index)
{
    // Counted from the phrase's own start, not the bank's.
    return phrase.at + 4u * SpchRead16(bank, phrase.variantOffsets + 2u * static_cast<uint32_t>(index));
}

uint32_t SpchSlotAt(std::span<const uint8_t> bank, const SpchVariantLayout& variant, int index)
{
    // Counted from the variant's start in a single byte, so a slot begins at most 1020 bytes after
    // its variant.
    return variant.at + 4u * bank[variant.slotOffsets + static_cast<uint32_t>(index)];
}

namespace {

[[nodiscard]] bool CheckVariant(std::span<const uint8_t> bank, const SpchPhraseLayout& phrase, uint32_t at)
{
    const auto variant = SpchReadVariant(bank, at);
    // A variant carries one mask for each key field of its phrase, so unequal counts refuse the
    // bank.
    if (!variant || variant->keyMaskCount != phrase.keyFieldCount)
        return false;
    for (int s = 0; s < variant->slotCount; ++s) {
        if (!SpchReadSlot(bank, SpchSlotAt(bank, *variant, s)))
            return false;
    }
    return true;
}

[[nodiscard]] bool CheckBindingNames(std::span<const uint8_t> bank, const SpchBankLayout& layout)
{
    // Offset 0 means the bank binds no messages, which is valid; a negative offset is refused
    // below.
    if (layout.bindingAt == 0)
        return true;
    const uint64_t entries = kSpchBindingEntryBytes * uint64_t{layout.phraseCount};
    if (layout.bindingAt < 0 || !Fits(bank, static_cast<uint32_t>(layout.bindingAt), entries))
        return false;
    const uint64_t names = static_cast<uint64_t>(layout.bindingAt) + entries;
    for (uint32_t i = 0; i < layout.phraseCount; ++i) {
        // The first word of an entry is its name's offset, counted from the end of the entry
        // table. The sum is 64-bit, so a large offset lands past the bank, skips the scan and is
        // refused.
        const uint64_t name = names + SpchRead32(bank, static_cast<uint32_t>(layout.bindingAt) + i * 32u);
        bool terminated = false;
        for (uint64_t c = name; c < bank.size() && !terminated; ++c)
            terminated = bank[c] == 0;
        if (!terminated)
            return false;
    }
    return true;
}

}  // namespace

bool SpchCheckBank(std::span<const uint8_t> bank)
{
    // A bank with no phrases passes if its header, memory bytes and binding names do.
    const auto layout = SpchReadBank(bank);
    if (!layout)
        return false;
    for (uint32_t i = 0; i < layout->phraseCount; ++i) {
        const auto phrase = SpchReadPhrase(bank, SpchPhraseAt(bank, i));
        if (!phrase || phrase->variantCount > kSpchMaxVariants)
            return false;
        for (int v = 0; v < phrase->variantCount; ++v) {
            if (!CheckVariant(bank, *phrase, SpchVariantAt(bank, *phrase, v)))
                return false;
        }
    }
    return CheckBindingNames(bank, *layout);
}

std::optional<SpchGroupLayout> SpchReadGroup(std::span<const uint8_t> group)
{
    if (group.size() < kSpchGroupHeaderBytes)
        return std::nullopt;
    SpchGroupLayout g;
    g.id = SpchRead16(group, 0);
    g.subId = SpchRead16(group, 2);
    // The low seven bits count attributes and the top bit marks an availability section: 0x83
    // means 3 attributes with availability.
    g.attributeCount = group[4] & 0x7F;
    g.hasAvailability = (group[4] & 0x80) != 0;
    g.elementCount = group[5];
    g.historyLength = group[6];
    // Stored as one less than the number of 256-byte steps: 0 gives units of 256 bytes, 255 gives
    // 65536.
    g.unitBytes = (group[7] + 1u) * kUnitStepBytes;
    g.endUnits = SpchRead16(group, 8);
    g.sectionCount = SpchRead16(group, 10);
    g.masks = SpchAlign4(kSpchGroupHeaderBytes + g.ElementBytes() * g.elementCount);
    uint64_t next = g.masks + 4ull * g.attributeCount;
    if (g.hasAvailability) {
        g.availability = static_cast<uint32_t>(next);
        // One bit per element after a header byte, with no padding: 10 elements take 1 + 2 bytes.
        // The history may therefore start at an odd offset.
        next += kAvailabilityHeaderBytes + (g.elementCount + 7u) / 8u;
    }
    if (g.historyLength > 0) {
        g.history = static_cast<uint32_t>(next);
        next += kHistoryHeaderBytes + g.historyLength;
    }
    // Set even when no map follows, so the section count must be tested before this offset is
    // used.
    g.sectionMap = static_cast<uint32_t>(next);
    // One bit for each pair of section and element, packed without row padding: 3 sections of 10
    // elements are 30 bits, 4 bytes.
    if (g.sectionCount != kSpchNoSections)
        next += (uint64_t{g.sectionCount} * g.elementCount + 7u) / 8u;
    if (next > group.size())
        return std::nullopt;
    g.end = static_cast<uint32_t>(next);
    return g;
}

uint32_t SpchElementStart(std::span<const uint8_t> group, const SpchGroupLayout& layout, int element)
{
    const uint32_t at = layout.elements + layout.ElementBytes() * static_cast<uint32_t>(element);
    // High byte first, in the group's units rather than bytes.
    return static_cast<uint32_t>(group[at] << 8 | group[at + 1]);
}

uint8_t SpchElementValue(std::span<const uint8_t> group, const SpchGroupLayout& layout, int element, int attribute)
{
    return group[layout.elements + layout.ElementBytes() * static_cast<uint32_t>(element) + 2u +
                 static_cast<uint32_t>(attribute)];
}

uint32_t SpchElementEnd(std::span<const uint8_t> group, const SpchGroupLayout& layout, int element)
{
    // No lengths are stored: a piece ends where the next begins, and the last at the group's end
    // mark.
    return element + 1 < layout.elementCount ? SpchElementStart(group, layout, element + 1) : layout.endUnits;
}

bool SpchCheckGroup(std::span<const uint8_t> group)
{
    const auto layout = SpchReadGroup(group);
    if (!layout)
        return false;
    for (int e = 0; e < layout->elementCount; ++e) {
        // Starts may repeat, giving an empty piece, but never go back, so end minus start cannot
        // wrap as an unsigned length.
        if (SpchElementEnd(group, *layout, e) < SpchElementStart(group, *layout, e))
            return false;
    }
    return true;
}

}  // namespace audio
