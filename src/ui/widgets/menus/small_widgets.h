// The small widgets of the front end and the office that carry little logic: the credits roll, the skivor's attribute
// fields while his profile is built in conversation, the plain button and the back button. None keeps state beyond
// its controller; the credits' lines are content, in table CRDT.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kiv/values/objects.h"
#include "tdb/result.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_controller.h"

namespace ui {

/// Loads table CRDT for the widget's life and reads its roll, in line order, into the controller. A roll that can't be
/// read stays empty, and the failure is returned.
tdb::DbResult CreditsLoadRoll(CreditsController& credits);
/// The roll's line at the position, which then moves on: past the last line 51 empty lines follow, and then the first
/// line again.
[[nodiscard]] CreditsLine CreditsNextLine(const std::vector<CreditsLine>& roll, int32_t& position);

/// The handler of one of these widgets' natives; null for any other.
[[nodiscard]] kiv::KivHostFunction SmallWidgetNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
