// The small widgets of the front end and the office that carry little logic: the credits roll, the skivor's attribute
// fields while his profile is built in conversation, the plain button and the back button. None keeps state beyond
// its controller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kiv/objects.h"
#include "ui/widgets/widget_classes.h"

namespace ui {

/// The credits' line (style 0 empty, 1 body, 2 heading) at the roll's position, which then moves on: past the last
/// line 51 empty lines follow, and then the first line again.
struct CreditsLine {
    int32_t style = 0;
    std::string text;
};
[[nodiscard]] CreditsLine CreditsNextLine(int32_t& position);

/// The handler of one of these widgets' natives; null for any other.
[[nodiscard]] kiv::KivHostFunction SmallWidgetNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
