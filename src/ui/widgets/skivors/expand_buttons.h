// The expand button: a list of categories whose options the user changes with left and right. The head-skivor kind
// shows the editor's current option list (the creation list while the head skivor is made, else the edit list).
#pragma once

#include <string_view>

#include "kiv/values/objects.h"
#include "ui/widgets/framework/widget_classes.h"

namespace ui {

/// The expand button's natives; null for the others.
[[nodiscard]] kiv::KivHostFunction ExpandButtonNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
