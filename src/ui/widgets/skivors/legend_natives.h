// The natives of the Hall of Legends' widgets: the office panel's way into the hall, and the status panel of the
// legend the hall has chosen, with his name, his career's years and the buttons that open his pages. The panel
// reads the hall's choice when it is asked, so it follows the hall while its screen is up.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "franchise/data/ids.h"
#include "kiv/values/objects.h"
#include "ui/widgets/framework/widget_classes.h"

namespace ui {

/// The status panel's buttons by code, in the order the panel shows them.
inline constexpr std::array<int32_t, 5> kHofPanelButtons{0, 1, 2, 5, 7};

/// "%s %s" of his first name (at most 11 characters) and last name (at most 14); a blank for no skivor (0).
[[nodiscard]] std::string HofSkivorName(franchise::SkivorId skivor);
/// The first and last year of his career history; the current year twice when he has none.
[[nodiscard]] std::array<int32_t, 2> HofCareerYears(franchise::SkivorId skivor);
/// The text of a button code; nothing for a code past the table.
[[nodiscard]] std::optional<std::string> HofButtonText(int32_t code);
/// The meter of a button code in percent of the ranking's best in that component; 0 for a code without a meter.
[[nodiscard]] int32_t HofButtonMeter(int32_t code, franchise::SkivorId skivor);
/// Runs a button code's action on the hall; false for a code without one.
bool HofSelectButton(int32_t code);

/// The handler of a legend widget native; null for any other.
[[nodiscard]] kiv::KivHostFunction LegendWidgetNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
