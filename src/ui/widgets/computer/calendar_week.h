// The office calendar's week strip: seven days of a month, each with the phase of the franchise year it falls in and
// a mark when the user's team plays, with the score once the game is over. The calendar widget computes the week of
// a date or of the shared day; the e-mail box's calendar mode shows its cursor's week in the same layout.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "kiv/values/objects.h"
#include "ui/widgets/framework/widget_classes.h"

namespace ui {

/// A day of the calendar.
struct CalendarDate {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

/// The first day of week `week` (from 1) of a month, which may lie in the month before or after.
[[nodiscard]] CalendarDate CalendarWeekStart(int32_t year, int32_t month, int32_t week);
/// The week (1 to 6) of its month that holds the date; 0 when none does.
[[nodiscard]] int32_t CalendarWeekOfDate(const CalendarDate& date);

/// The date in the arguments of a calendar native, at the indexes given. None, with the fault reported under the
/// native's name, when one of them is missing or not a whole number, or when they name no date of the calendar.
[[nodiscard]] std::optional<CalendarDate> CalendarDateParams(std::string_view native, int32_t yearAt, int32_t monthAt,
                                                             int32_t dayAt);

/// The week natives of the calendar widget, the e-mail box and the fly-up's shortcut; null for the others.
[[nodiscard]] kiv::KivHostFunction CalendarWeekNative(WidgetClass widgetClass, std::string_view native);

}  // namespace ui
