/*
 * Serialises phrase banks and groups into flat byte vectors, with most numbers low byte first and
 * records aligned to 4 bytes. Tables of offsets are reserved as zeros and filled in when the
 * record they point to is about to be written: WriteBank does this for phrases, WritePhrase for
 * wordings and WriteVariant for positions. Each offset counts 4-byte units from the start of its
 * own enclosing record, so padding has to come before the offset is taken. An offset too large for
 * its field throws.
 */
#include "content/talk/phrase_bank_writer.h"

#include <stdexcept>
#include <string>

namespace content::talk {

namespace {

constexpr uint8_t kVersionMajor = 3;
constexpr uint8_t kVersionMinor = 18;
constexpr size_t kBankHeader = 24;
// The offset of a position is one byte counting 4-byte units, which reaches 1020 bytes into the
// wording.
constexpr size_t kMaxSlotReach = 255 * 4;

// Aligns to the start of the vector, not of the record. The two agree because each phrase, wording
// and position is itself begun on a multiple of 4.
void Pad4(std::vector<uint8_t>& out)
{
    while (out.size() % 4 != 0)
        out.push_back(0);
}

void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Overwrites two bytes that must already be there; used for header fields and reserved offset
// tables.
void Set16(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

/// A distance in 4-byte units that must fit the field it is stored in.
uint32_t Units(size_t from, size_t to, uint32_t limit, const char* what)
{
    // The division would silently drop a remainder, so callers pad first. A limit of 0xFFFF
    // reaches 262140 bytes.
    const size_t units = (to - from) / 4;
    if (units > limit)
        throw std::runtime_error(std::string("a phrase bank is too large for its ") + what);
    return static_cast<uint32_t>(units);
}

// One row of bits for each wording, condition 0 in the top bit of the first byte. With 10
// conditions a row has 2 bytes, and 0x80400000 gives 80 40, which marks conditions 0 and 9.
// Wordings without a row get zeros. Rows are packed without padding; the caller pads after both
// tables.
void PutConditionRows(std::vector<uint8_t>& out, const PhraseSpec& phrase, const std::vector<uint32_t>& rows)
{
    const size_t rowBytes = (phrase.conditions.size() + 7) / 8;
    for (size_t v = 0; v < phrase.variants.size(); ++v) {
        const uint32_t row = v < rows.size() ? rows[v] : 0;
        // A row holds 32 bits; the test keeps the shift from going negative and fills further
        // bytes with zero.
        for (size_t i = 0; i < rowBytes; ++i)
            out.push_back(i < 4 ? static_cast<uint8_t>(row >> (24 - 8 * i)) : 0);
    }
}

// Eight bytes and eight more for each attribute, so a position that starts aligned also ends
// aligned.
void WriteSlot(std::vector<uint8_t>& out, const SlotSpec& slot)
{
    Put16(out, static_cast<uint16_t>(slot.group));
    out.push_back(slot.argument);
    out.push_back(slot.selection);
    out.push_back(static_cast<uint8_t>(slot.attributes.size()));
    out.insert(out.end(), 3, 0);
    for (const AttributeSpec& attribute : slot.attributes) {
        Put32(out, attribute.allowed);
        out.push_back(attribute.source);
        out.push_back(attribute.condition);
        out.push_back(attribute.target);
        out.push_back(0);
    }
}

// An 8-byte header, one offset byte for each position, the key masks, room for the variables, then
// the positions. With three positions and neither keys nor variables, the table ends at 11 and is
// padded to 12, so the first offset is 3.
void WriteVariant(std::vector<uint8_t>& out, const PhraseSpec& phrase, const VariantSpec& variant)
{
    const size_t start = out.size();
    out.push_back(variant.weightCode);
    out.push_back(variant.chance);
    // Three positions with mode rule 2 give 3 x 4 + 2 = 14.
    out.push_back(static_cast<uint8_t>(variant.slots.size() << 2 | (variant.modeRule & 3)));
    out.push_back(variant.variables);
    out.push_back(static_cast<uint8_t>(phrase.keyFields.size()));
    out.insert(out.end(), 3, 0);
    const size_t slotTable = out.size();
    out.resize(out.size() + variant.slots.size(), 0);
    Pad4(out);
    // Follows the phrase's key fields, not the wording's own masks, so the table has the length
    // that the header announces; a missing mask is written as 0.
    for (size_t k = 0; k < phrase.keyFields.size(); ++k)
        Put32(out, k < variant.keyMasks.size() ? variant.keyMasks[k] : 0);
    out.insert(out.end(), 4 * size_t{variant.variables}, 0);
    for (size_t s = 0; s < variant.slots.size(); ++s) {
        Pad4(out);
        // Checked before the offset is narrowed to a byte, where a larger one would wrap and point
        // to the wrong place.
        if (out.size() - start > kMaxSlotReach)
            throw std::runtime_error("a wording has too many positions to reach");
        out[slotTable + s] = static_cast<uint8_t>((out.size() - start) / 4);
        WriteSlot(out, variant.slots[s]);
    }
}

// A 12-byte header and the wording offsets, then conditions, condition rows, key fields and the
// optional blocks, and last the wordings. With three wordings and nothing optional, the offsets
// end at 18, padding leads to 20, and the first offset is 5.
void WritePhrase(std::vector<uint8_t>& out, const PhraseSpec& phrase)
{
    const size_t start = out.size();
    Put16(out, static_cast<uint16_t>(phrase.number));
    Put16(out, phrase.lifetime);
    Put16(out, phrase.priority);
    out.push_back(static_cast<uint8_t>(phrase.variants.size()));
    out.push_back(static_cast<uint8_t>(phrase.conditions.size()));
    // Repeat limit 3 with two key fields gives 0x23.
    out.push_back(static_cast<uint8_t>((phrase.repeatLimit & 0x0F) | phrase.keyFields.size() << 4));
    out.push_back(static_cast<uint8_t>(phrase.chance));
    out.push_back(phrase.flags);
    out.push_back(static_cast<uint8_t>(phrase.arguments));
    const size_t variantTable = out.size();
    out.resize(out.size() + 2 * phrase.variants.size(), 0);
    Pad4(out);
    for (const ConditionSpec& condition : phrase.conditions)
        out.insert(out.end(), {condition.tag, condition.argument, condition.announce});
    Pad4(out);
    PutConditionRows(out, phrase, phrase.required);
    PutConditionRows(out, phrase, phrase.care);
    Pad4(out);
    for (uint8_t argument : phrase.keyFields)
        out.insert(out.end(), {0, argument, 0});
    Pad4(out);
    // The flag alone decides whether the block is there, not whether the lists hold anything;
    // wordings without a key get 0.
    if ((phrase.flags & 0x08) != 0) {
        Put32(out, phrase.presenceCodes);
        for (size_t v = 0; v < phrase.variants.size(); ++v)
            Put16(out, v < phrase.presenceKeys.size() ? phrase.presenceKeys[v] : 0);
        Pad4(out);
    }
    // Needs no padding at its end, since the loop below pads before each wording.
    if ((phrase.flags & 0x10) != 0) {
        out.push_back(static_cast<uint8_t>(phrase.followUps.size()));
        out.push_back(0);
        for (int16_t number : phrase.followUps)
            Put16(out, static_cast<uint16_t>(number));
    }
    for (size_t v = 0; v < phrase.variants.size(); ++v) {
        Pad4(out);
        Set16(out, variantTable + 2 * v, Units(start, out.size(), 0xFFFF, "wordings"));
        WriteVariant(out, phrase, phrase.variants[v]);
    }
}

}  // namespace

// Header bytes that are not set here stay zero. With 3 phrases and 4 memory bytes, the offset
// table ends at 30, is padded to 32, the memory reaches 36, and the first phrase has offset 9.
std::vector<uint8_t> WriteBank(const BankSpec& bank)
{
    std::vector<uint8_t> out(kBankHeader, 0);
    out[0] = kVersionMajor;
    out[1] = kVersionMinor;
    out[8] = bank.bank;
    out[9] = bank.group;
    Set16(out, 16, static_cast<uint32_t>(bank.phrases.size()));
    out[18] = bank.memoryBytes;
    Set16(out, 20, bank.durationCap);
    Set16(out, 22, bank.priorityThreshold);
    out.resize(kBankHeader + 2 * bank.phrases.size(), 0);
    Pad4(out);
    out.insert(out.end(), bank.memoryBytes, 255);
    for (size_t p = 0; p < bank.phrases.size(); ++p) {
        Pad4(out);
        Set16(out, kBankHeader + 2 * p, Units(0, out.size(), 0xFFFF, "phrases"));
        WritePhrase(out, bank.phrases[p]);
    }
    Pad4(out);
    return out;
}

// Writes a 12-byte header, the elements, one mask for each attribute and then the optional parts.
// The elements are packed without padding, each 2 bytes and one for each attribute.
std::vector<uint8_t> WriteGroup(const GroupSpec& group)
{
    std::vector<uint8_t> out;
    Put16(out, group.id);
    Put16(out, group.subId);
    // The top bit tells that a partition byte and bitmap follow the masks; the attribute count has
    // the other seven.
    out.push_back(static_cast<uint8_t>((group.attributes & 0x7F) | (group.partitions != 0 ? 0x80 : 0)));
    out.push_back(static_cast<uint8_t>(group.elements.size()));
    out.push_back(group.history);
    out.push_back(group.unitCode);
    Put16(out, group.endUnits);
    Put16(out, group.sections);
    std::vector<uint32_t> masks(group.attributes, 0);
    for (const ElementSpec& element : group.elements) {
        // High byte first, unlike Put16: a start of 0x0102 is written as 01 02.
        out.push_back(static_cast<uint8_t>(element.startUnits >> 8));
        out.push_back(static_cast<uint8_t>(element.startUnits));
        for (size_t a = 0; a < group.attributes; ++a) {
            const uint8_t value = a < element.values.size() ? element.values[a] : 0;
            out.push_back(value);
            // Collects the values in use: pieces with 3 and 5 give the mask 0x28. Shifting by 32
            // or more would be undefined, hence the test.
            if (value < 32)
                masks[a] |= 1u << value;
        }
    }
    Pad4(out);
    for (uint32_t mask : masks)
        Put32(out, mask);
    if (group.partitions != 0) {
        out.push_back(group.partitions);
        out.resize(out.size() + (group.elements.size() + 7) / 8, 0);
    }
    if (group.history > 0) {
        out.push_back(0);
        out.insert(out.end(), group.history, 255);
    }
    // 0xFFFF means no section map at all; a count of 0 is a map without bits.
    if (group.sections != 0xFFFF) {
        const size_t bits = size_t{group.sections} * group.elements.size();
        const size_t first = out.size();
        out.resize(first + (bits + 7) / 8, 0);
        for (size_t b = 0; b < bits && b < group.sectionMap.size(); ++b) {
            // Lowest bit first, the reverse of the condition rows. With 3 elements, section 1 and
            // element 2 make bit 5, which is 0x20 in the first byte.
            if (group.sectionMap[b])
                out[first + b / 8] = static_cast<uint8_t>(out[first + b / 8] | 1u << (b % 8));
        }
    }
    Pad4(out);
    return out;
}

}  // namespace content::talk
