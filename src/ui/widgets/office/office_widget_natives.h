// The natives of the office's small widgets that serve one instance: the computer's buttons, the HUD bar and its
// icon buttons, the phone's caller card, the league schedule widget and the game preparation goals. Each finds its
// controller by the instance path of its first argument.
#pragma once

#include <cstdint>
#include <string_view>

#include "kiv/values/objects.h"
#include "kiv/values/value.h"
#include "ui/widgets/framework/widget_classes.h"

namespace ui {

/// The handler of an office widget's native; null for a native that is not one of these.
[[nodiscard]] kiv::KivHostFunction OfficeWidgetNative(WidgetClass widgetClass, std::string_view native);

/// What the computer's last selection answered, and which button (its flag) made it.
struct ComputerSelection {
    int32_t code = 0;
    uint32_t button = 0;
};
[[nodiscard]] const ComputerSelection& LastComputerSelection();

/// Sends the conversation's current line to the phone's message field, when one was spawned.
void PhoneMessageRefresh();

}  // namespace ui
