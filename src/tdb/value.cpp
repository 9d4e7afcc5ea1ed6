// Single values and value lists.
#include "tdb/value.h"

#include <cstdio>

namespace tdb {

namespace {

const DbValue kZero;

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

void DbValueList::Set(FourCc field, DbValue value)
{
    for (DbValueEntry& entry : entries_) {
        if (entry.field.code == field) {
            entry.value = std::move(value);
            return;
        }
    }
    entries_.emplace_back(field, std::move(value));
}

bool DbValueList::Has(FourCc field) const
{
    for (const DbValueEntry& entry : entries_)
        if (entry.field.code == field)
            return true;
    return false;
}

const DbValue& DbValueList::Value(FourCc field) const
{
    for (const DbValueEntry& entry : entries_)
        if (entry.field.code == field)
            return entry.value;
    return kZero;
}

}  // namespace tdb
