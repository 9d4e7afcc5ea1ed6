// Writes the commentary's phrase banks and groups in the layout that the game reads in place: a bank of phrases,
// each with its wordings and the positions of each wording, and groups of recorded pieces with attribute values.
// The descriptions here say what each record holds; the writer lays the bytes out, aligned as the reader expects.
#pragma once

#include <cstdint>
#include <vector>

namespace content::talk {

struct AttributeSpec {
    uint32_t allowed = 0xFFFFFFFF;  ///< bit v allows attribute value v
    uint8_t source = 0;             ///< 0 none, 1..253 an argument, 254 define, 255 use
    uint8_t condition = 255;
    uint8_t target = 255;
};

struct SlotSpec {
    int16_t group = 0;
    uint8_t argument = 0;
    uint8_t selection = 0;  ///< 0 first with the id, 1 by sub id = argument, 2 by section = argument
    std::vector<AttributeSpec> attributes;
};

struct VariantSpec {
    uint8_t weightCode = 1;
    uint8_t chance = 100;
    uint8_t modeRule = 0;
    uint8_t variables = 0;
    std::vector<uint32_t> keyMasks;  ///< one for each key field of the phrase
    std::vector<SlotSpec> slots;
};

struct ConditionSpec {
    uint8_t tag = 0;
    uint8_t argument = 0;
    uint8_t announce = 1;
};

struct PhraseSpec {
    int16_t number = 0;
    uint16_t lifetime = 0;
    uint16_t priority = 0;
    uint8_t repeatLimit = 0;
    int8_t chance = 100;
    uint8_t flags = 0;
    int8_t arguments = 0;
    std::vector<ConditionSpec> conditions;
    /// For each variant, the required values and the care mask of the conditions, condition c at bit 31 - c.
    std::vector<uint32_t> required;
    std::vector<uint32_t> care;
    std::vector<uint8_t> keyFields;  ///< the argument index of each key field
    uint32_t presenceCodes = 0;
    std::vector<uint16_t> presenceKeys;  ///< one for each variant, with flag 0x08
    std::vector<int16_t> followUps;      ///< with flag 0x10
    std::vector<VariantSpec> variants;
};

struct BankSpec {
    uint8_t bank = 0;
    uint8_t group = 0;
    uint8_t memoryBytes = 0;
    uint16_t durationCap = 0;
    uint16_t priorityThreshold = 0;
    std::vector<PhraseSpec> phrases;
};

struct ElementSpec {
    uint16_t startUnits = 0;
    std::vector<uint8_t> values;  ///< one for each attribute
};

struct GroupSpec {
    uint16_t id = 0;
    uint16_t subId = 0;
    uint8_t attributes = 0;
    uint8_t unitCode = 0;  ///< offsets count (code + 1) x 256 bytes
    uint16_t endUnits = 0;
    uint16_t sections = 0xFFFF;
    uint8_t history = 0;
    uint8_t partitions = 0;  ///< 0: no availability bitmap
    std::vector<ElementSpec> elements;
    std::vector<bool> sectionMap;  ///< bit section x elements + element, with sections
};

/// The bank's bytes, version 3.18, with no binding table.
[[nodiscard]] std::vector<uint8_t> WriteBank(const BankSpec& bank);
/// The group's bytes; its attribute masks are computed from the elements.
[[nodiscard]] std::vector<uint8_t> WriteGroup(const GroupSpec& group);

}  // namespace content::talk
