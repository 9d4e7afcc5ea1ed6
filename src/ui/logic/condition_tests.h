// The tests that the screen-to-logic dispatcher runs when a screen asks whether an action applies: each takes a
// value, an operator and an operand and answers true or false. Also the two small fixed containers of ids that the
// conversation sessions keep their pending people in. Nothing here keeps state of its own.
#pragma once

#include <array>
#include <cstdint>

namespace ui {

/// The operators of a condition; a condition's operator is stored as this number.
enum class ConditionOp : int32_t {
    Equal = 1,
    NotEqual = 2,
    Greater = 3,
    GreaterOrEqual = 4,
    Less = 5,
    LessOrEqual = 6,
};

/// A yes-or-no condition: `expected` is stored as 1 for false and 2 for true; "is" (1) and "is not" (2) are the only
/// operators, and a value other than 0 or 1 never matches.
[[nodiscard]] bool ConditionBoolean(int32_t value, int32_t op, int32_t expected);
/// Compares the two as unsigned numbers; an unknown operator answers false.
[[nodiscard]] bool ConditionCompare(uint32_t a, int32_t op, uint32_t b);
/// Compares against the value that a stored code stands for (codes 3 to 19); only "is" and "is not".
[[nodiscard]] bool ConditionCode(int32_t a, int32_t op, int32_t code);
/// Compares a setting's current value (read within 0..50) with the operand.
[[nodiscard]] bool ConditionSetting(int32_t settingKind, int32_t op, int32_t operand);
/// The two tests that hold whatever they are given.
[[nodiscard]] bool ConditionAlways(int32_t, int32_t, int32_t);

/// Up to 20 ids in arrival order, with a flag that the session sets as it clears the queue.
class IdQueue20 {
public:
    static constexpr int32_t kCapacity = 20;

    void Clear();
    /// Clears the ids and raises the flag.
    void ClearAndFlag();
    /// Clears the ids and the flag.
    void ClearAll();
    [[nodiscard]] bool Flag() const { return flag_ != 0; }
    [[nodiscard]] int32_t Count() const { return count_; }
    [[nodiscard]] bool Empty() const { return count_ == 0; }
    [[nodiscard]] bool Full() const { return count_ == kCapacity; }
    /// False when the queue is full.
    bool Push(int32_t id);
    /// 0 when the queue is empty or the index names no id.
    [[nodiscard]] int32_t Item(int32_t index) const;
    [[nodiscard]] int32_t Front() const;
    /// Takes the first id off; 0 when empty.
    int32_t Pop();

private:
    std::array<int32_t, kCapacity> ids_{};
    uint8_t flag_ = 0;
    uint8_t count_ = 0;
};

/// Up to 20 distinct ids.
class IdSet20 {
public:
    static constexpr int32_t kCapacity = 20;

    /// True when the id is in the set afterwards; false when 20 others fill it.
    bool Add(int32_t id);
    [[nodiscard]] bool Contains(int32_t id) const;
    [[nodiscard]] int32_t Count() const { return count_; }

private:
    std::array<int32_t, kCapacity> ids_{};
    uint8_t count_ = 0;
};

}  // namespace ui
