// The create and destroy functions of the widget classes: which controller a class and its instance's kind get,
// how the new controller is announced to the class's descriptor (so that the class's script object exists) and
// entered in the script object's list, and how it is taken apart again. One frame serves every class; the classes
// differ only in the rows of the tables in the source.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kiv/values/value.h"
#include "ui/widgets/framework/instance_list.h"
#include "ui/widgets/framework/widget_classes.h"

namespace ui {

/// Called by the class's instance map only when it has no controller for the key. The controller, or null for a
/// kind that the class builds nothing for (which still holds a use of the class) or an early exit (which holds
/// none).
[[nodiscard]] WidgetController* CreateController(WidgetClass widgetClass, std::string_view instancePath,
                                                 InstanceKey key, kiv::KivValue* kindValue);
/// Called by the class's instance map with the controller it holds for the key, never null.
void DestroyController(WidgetClass widgetClass, InstanceKey key, WidgetController* controller);

/// The most recently created controller of the five classes that keep one for code without an instance path
/// (null for any other class, and after it was cleared).
[[nodiscard]] WidgetController* CurrentWidgetInstance(WidgetClass widgetClass);
/// The path of the phone caller card's message field, when a "Message" instance stored one.
[[nodiscard]] std::optional<std::string> PhoneMessageFieldPath();

/// The text of a spawn's kind value as the factories read it: at most 31 characters, empty when absent.
[[nodiscard]] std::string KindText(const kiv::KivValue* kindValue);

}  // namespace ui
