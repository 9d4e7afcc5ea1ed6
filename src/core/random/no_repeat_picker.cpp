/*
 * Takes one draw, then steps upward with wrap-around to a value not yet given.
 */
#include "core/random/no_repeat_picker.h"

namespace core {

int32_t NoRepeatPick(NoRepeatPicker& picker)
{
    const auto count = static_cast<int32_t>(picker.given.size());
    const int32_t drawn = RandomInRange(picker.stream, count);
    int32_t value = drawn;
    while (picker.given.at(value)) {
        value = (value + 1) % count;
        // After a full circle, clearing the marks also ends the loop at the drawn value.
        if (value == drawn)
            picker.given.assign(picker.given.size(), false);
    }
    picker.given[value] = true;
    return value;
}

}  // namespace core
