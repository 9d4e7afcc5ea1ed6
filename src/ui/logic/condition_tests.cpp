/*
 * Answers yes-or-no tests on stored conditions and keeps two small id containers. Operators, codes
 * and operands arrive as stored numbers; anything unrecognised makes a test false instead of
 * raising an error, apart from ConditionAlways, which ignores its input. ConditionSetting reads
 * its value and passes it through ConditionCompare. The containers keep their ids packed at the
 * front of a fixed array, with the count marking where the valid ones end.
 */
#include "ui/logic/condition_tests.h"

#include <algorithm>

#include "franchise/data/settings/settings.h"

namespace ui {

namespace {

constexpr int32_t kIs = 1;
constexpr int32_t kIsNot = 2;
constexpr int32_t kStoredFalse = 1;  ///< a stored yes-or-no operand is the value plus one
constexpr int32_t kSettingLow = 0;
constexpr int32_t kSettingHigh = 50;

struct CodeValue {
    int32_t code;
    int32_t value;
};
// The stored codes of a code condition and the values they stand for.
constexpr CodeValue kCodeValues[] = {
    {3, 0},   {4, 1},   {5, 2},   {6, 3},   {7, 4},   {8, 5},  {9, 6},  {10, 7},  {11, 10},
    {12, 11}, {13, 12}, {14, 13}, {15, 14}, {16, 20}, {17, 9}, {18, 8}, {19, 17},
};

}  // namespace

// A value of 1 with 2 expected matches, since 1 + 1 is 2. A value outside 0 and 1 fails under both
// operators, so "is not" isn't simply the opposite of "is".
bool ConditionBoolean(int32_t value, int32_t op, int32_t expected)
{
    if (value != 0 && value != 1)
        return false;
    const bool matches = value + kStoredFalse == expected;
    if (op == kIs)
        return matches;
    if (op == kIsNot)
        return !matches;
    return false;
}

bool ConditionCompare(uint32_t a, int32_t op, uint32_t b)
{
    switch (static_cast<ConditionOp>(op)) {
    case ConditionOp::Equal:
        return a == b;
    case ConditionOp::NotEqual:
        return a != b;
    case ConditionOp::Greater:
        return a > b;
    case ConditionOp::GreaterOrEqual:
        return a >= b;
    case ConditionOp::Less:
        return a < b;
    case ConditionOp::LessOrEqual:
        return a <= b;
    }
    return false;
}

// The values don't follow the codes in order (16 stands for 20, 17 for 9), hence the search. A
// code that isn't in the table fails "is not" as well.
bool ConditionCode(int32_t a, int32_t op, int32_t code)
{
    const auto* row = std::find_if(std::begin(kCodeValues), std::end(kCodeValues),
                                   [code](const CodeValue& entry) { return entry.code == code; });
    if (row == std::end(kCodeValues))
        return false;
    if (op == kIs)
        return a == row->value;
    if (op == kIsNot)
        return a != row->value;
    return false;
}

bool ConditionSetting(int32_t settingKind, int32_t op, int32_t operand)
{
    const int32_t value =
        franchise::GetGameSettingWithin(static_cast<franchise::Setting>(settingKind), kSettingLow, kSettingHigh);
    // Both sides turn unsigned here, so an operand of -1 compares as 4294967295.
    return ConditionCompare(static_cast<uint32_t>(value), op, static_cast<uint32_t>(operand));
}

bool ConditionAlways(int32_t, int32_t, int32_t)
{
    return true;
}

void IdQueue20::Clear()
{
    ids_.fill(0);
    count_ = 0;
}

void IdQueue20::ClearAndFlag()
{
    Clear();
    flag_ = 1;
}

void IdQueue20::ClearAll()
{
    Clear();
    flag_ = 0;
}

bool IdQueue20::Push(int32_t id)
{
    if (Full())
        return false;
    ids_[count_++] = id;
    return true;
}

int32_t IdQueue20::Item(int32_t index) const
{
    if (index < 0 || index >= count_)
        return 0;
    return ids_[static_cast<size_t>(index)];
}

int32_t IdQueue20::Front() const
{
    return Item(0);
}

int32_t IdQueue20::Pop()
{
    if (Empty())
        return 0;
    const int32_t first = ids_[0];
    std::shift_left(ids_.begin(), ids_.end(), 1);
    // The shift leaves the last place unspecified or stale, so it is zeroed.
    ids_.back() = 0;
    --count_;
    return first;
}

bool IdSet20::Contains(int32_t id) const
{
    // The search ends at the count, so the zeros in unused places don't make id 0 a member.
    return std::find(ids_.begin(), ids_.begin() + count_, id) != ids_.begin() + count_;
}

bool IdSet20::Add(int32_t id)
{
    // This comes before the capacity test so that a full set still answers true for an id it
    // holds.
    if (Contains(id))
        return true;
    if (count_ == kCapacity)
        return false;
    ids_[count_++] = id;
    return true;
}

}  // namespace ui
