/*
 * Reads a native's argument by its value type and leaves `out` untouched when it refuses, so a
 * caller can preset a default.
 */
#include "ui/script/script_params.h"

#include <cmath>
#include <limits>

#include "kiv/runtime/extension.h"
#include "kiv/values/value.h"

namespace ui {

bool IntegerParam(int32_t index, int32_t& out)
{
    kiv::KivValue* value = kiv::KivExtObject::GetParam(index);
    if (!value)
        return false;
    if (value->getVtblIndex() == kiv::KivValueType::Integer) {
        out = value->ToInteger();
        return true;
    }
    if (value->getVtblIndex() != kiv::KivValueType::Float)
        return false;
    const double number = value->ToNumber();
    // NaN fails the first comparison and infinities the range, so the cast below fits: 3.0 gives
    // 3, while 2.5 is refused.
    if (std::trunc(number) != number || number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(number);
    return true;
}

}  // namespace ui
