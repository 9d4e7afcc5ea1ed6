/*
 * Checks a rule table's header once, then reads rows straight out of the caller's bytes, which
 * must outlive the table. A search tests a situation against each row's keys in turn, and the row
 * index it returns is then used to read that row's values. The later reads do no bounds checks of
 * their own, so they rely on the opening checks.
 */
#include "audio/front/crowd.h"

#include "core/random/random_streams.h"

#include <cstring>

namespace audio {

namespace {

constexpr uint32_t kHeaderWords = 5;
constexpr uint32_t kHeaderBytes = kHeaderWords * sizeof(uint32_t);
constexpr uint16_t kOperatorMask = 0xE000;
constexpr uint16_t kValueMask = 0x1FFF;
constexpr uint16_t kValueSign = 0x1000;

uint32_t ReadWord(std::span<const std::byte> bytes, uint32_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

int16_t ReadShort(std::span<const std::byte> bytes, size_t at)
{
    int16_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

/// The 13-bit signed value of a key.
int16_t KeyValue(uint16_t key)
{
    // The key's low 13 bits hold -4096..4095: 0x1FFF is 8191, and less 8192 gives -1.
    const auto raw = static_cast<int16_t>(key & kValueMask);
    return (key & kValueSign) != 0 ? static_cast<int16_t>(raw - 2 * kValueSign) : raw;
}

size_t RowOffset(const CrowdRuleTable& table, uint32_t row)
{
    // With rows at 20, 12 values and 22 keys, row 2 starts at 20 + 2 * 34 * 2 = 156.
    return table.firstRow + static_cast<size_t>(row) * (table.valuesPerRow + table.keysPerRow) * sizeof(int16_t);
}

}  // namespace

std::optional<CrowdRuleTable> CrowdRuleTableOpen(std::span<const std::byte> bytes)
{
    if (bytes.size() < kHeaderBytes)
        return std::nullopt;
    CrowdRuleTable table{bytes, ReadWord(bytes, 4), ReadWord(bytes, 8), ReadWord(bytes, 12), ReadWord(bytes, 16)};
    // Extra columns are accepted: the row stride counts them, but matching stops after the
    // situation's fields.
    if (table.keysPerRow < kSituationFields || table.valuesPerRow < kRuleValuesRead || table.firstRow < kHeaderBytes)
        return std::nullopt;
    // Bounded before it is multiplied, so that a hostile count cannot wrap the size.
    constexpr uint32_t kMostShortsPerRow = 1024;
    if (table.keysPerRow + table.valuesPerRow > kMostShortsPerRow || table.firstRow > bytes.size())
        return std::nullopt;
    const size_t rowBytes = (table.valuesPerRow + table.keysPerRow) * sizeof(int16_t);
    if (table.rows > (bytes.size() - table.firstRow) / rowBytes)
        return std::nullopt;
    return table;
}

bool CrowdRuleKeyHolds(uint16_t key, int16_t value)
{
    const int16_t k = KeyValue(key);
    switch (static_cast<RuleOperator>(key & kOperatorMask)) {
    case RuleOperator::Equal:
    case RuleOperator::EqualOrCallerTest:
        return value == k;
    case RuleOperator::Greater:
        return value > k;
    case RuleOperator::Less:
        return value < k;
    case RuleOperator::NotEqual:
        return value != k;
    case RuleOperator::Chance:
        // The situation's value is the size of the draw and the key its threshold: value 100 with
        // key 25 holds about one time in four. A value of zero or less fails without drawing.
        return value > 0 && core::RandomInRange(core::RandomStream::Scene, value) < k;
    case RuleOperator::Never:
        return false;
    case RuleOperator::Always:
        return true;
    }
    return false;
}

std::optional<uint32_t> CrowdRuleFind(const CrowdRuleTable& table, const CrowdSituation& situation)
{
    for (uint32_t row = 0; row < table.rows; ++row) {
        const size_t keys = RowOffset(table, row) + table.valuesPerRow * sizeof(int16_t);
        bool holds = true;
        // Stopping at the first failed key also skips the draws of later chance keys, so column
        // order affects the scene stream.
        for (size_t field = 0; field < kSituationFields && holds; ++field)
            holds = CrowdRuleKeyHolds(static_cast<uint16_t>(ReadShort(table.bytes, keys + field * sizeof(int16_t))),
                                      situation[field]);
        if (holds)
            return row;
    }
    return std::nullopt;
}

int16_t CrowdRuleValue(const CrowdRuleTable& table, uint32_t row, RuleValue value)
{
    // The enumerator is the column index, so its order must match the row layout; the row must be
    // below the table's count.
    return ReadShort(table.bytes, RowOffset(table, row) + static_cast<size_t>(value) * sizeof(int16_t));
}

}  // namespace audio
