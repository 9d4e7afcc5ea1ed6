// Single values and value lists.
#include "tdb/value.h"

#include <bit>
#include <cstdio>

namespace tdb {

namespace {

const DbValue kZero;

/// A list this short is searched from the front; one this long can't be indexed by 16-bit positions.
constexpr size_t kShortList = 12;
constexpr size_t kLongestIndexed = 0x7FFF;

/// A place in a table of `size` places, a power of two. The product's top bits are taken: they depend on every
/// letter of the code, where its low ones would depend on the last letters alone, which many codes share.
size_t Hash(FourCc code, size_t size)
{
    constexpr uint64_t kSpread = 0x9E3779B97F4A7C15u;
    constexpr int kProductBits = 64;
    return static_cast<size_t>((static_cast<uint64_t>(code) * kSpread) >> (kProductBits - std::countr_zero(size)));
}

}  // namespace

float DbValue::Float() const
{
    switch (type_) {
    case DbValueType::Float:
        return std::bit_cast<float>(bits_);
    case DbValueType::Signed:
        return static_cast<float>(static_cast<int32_t>(bits_));
    case DbValueType::Unsigned:
        return static_cast<float>(bits_);
    default:
        return 0.0f;
    }
}

std::string ToString(const DbValue& value)
{
    switch (value.Type()) {
    case DbValueType::Signed:
        return std::to_string(value.Int());
    case DbValueType::Unsigned:
        return std::to_string(value.Bits());
    case DbValueType::Float: {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value.Float()));
        return text;
    }
    case DbValueType::Bytes: {
        std::string text = "0x";
        for (const char c : value.Text()) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02X", static_cast<uint8_t>(c));
            text += digits;
        }
        return text;
    }
    default:
        return "[" + value.Text() + "]";
    }
}

size_t DbValueList::FirstOf(FourCc field) const
{
    const size_t count = entries_.size();
    if (count < kShortList || count > kLongestIndexed) {
        for (size_t i = 0; i < count; ++i)
            if (entries_[i].field.code == field)
                return i;
        return count;
    }
    if (byCode_.empty()) {
        byCode_.assign(std::bit_ceil(count * 2), 0);
        distinct_ = true;
        next_ = count;
        // Later entries of a code stay out, so that its first one answers.
        for (size_t i = 0; i < count; ++i) {
            for (size_t probe = Hash(entries_[i].field.code, byCode_.size());;
                 probe = (probe + 1) & (byCode_.size() - 1)) {
                if (byCode_[probe] == 0) {
                    byCode_[probe] = static_cast<uint16_t>(i + 1);
                    break;
                }
                if (entries_[byCode_[probe] - 1u].field.code == entries_[i].field.code) {
                    distinct_ = false;
                    break;
                }
            }
        }
    }
    // Only where no code stands twice is the entry at the position the first of its code.
    if (distinct_ && next_ < count && entries_[next_].field.code == field)
        return next_++;
    for (size_t probe = Hash(field, byCode_.size()); byCode_[probe] != 0; probe = (probe + 1) & (byCode_.size() - 1)) {
        if (entries_[byCode_[probe] - 1u].field.code == field) {
            next_ = byCode_[probe];
            return byCode_[probe] - 1u;
        }
    }
    return count;
}

void DbValueList::Set(FourCc field, DbValue value)
{
    const size_t position = FirstOf(field);
    if (position < entries_.size()) {
        entries_[position].value = std::move(value);
        return;
    }
    entries_.emplace_back(field, std::move(value));
    byCode_.clear();
}

bool DbValueList::Has(FourCc field) const
{
    return FirstOf(field) < entries_.size();
}

const DbValue& DbValueList::Value(FourCc field) const
{
    const size_t position = FirstOf(field);
    return position < entries_.size() ? entries_[position].value : kZero;
}

}  // namespace tdb
