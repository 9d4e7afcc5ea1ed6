// The office computer's e-mail box and calendar list: one widget class whose newest instance sets the mode for all.
// In mail mode it lists the user's inbox, newest first, shows a mail, marks it read and asks before deleting it; in
// calendar mode it lists up to 18 half-hour slots of the task calendar from a cursor, describes a task and lets the
// user jump or fast-forward to it. The inbox lives from the first count in mail mode until the user leaves the box.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "franchise/season/calendar.h"
#include "kiv/values/objects.h"

namespace ui {

/// The e-mail box's natives that need more than a fixed answer; null for the others.
[[nodiscard]] kiv::KivHostFunction EmailBoxNative(std::string_view native);

/// The slot from which the calendar list reads; the week strip moves it.
[[nodiscard]] franchise::Slot EmailCalendarCursor();
void SetEmailCalendarCursor(franchise::Slot slot);

/// The entry that the last successful calendar choice selected.
struct CalendarChoice {
    int32_t value = 0;
    franchise::Slot slot = 0;
};
[[nodiscard]] std::optional<CalendarChoice> EmailCalendarChoice();

/// What the entry's action menu calls: jump to the chosen task, or with `saveFirst` offer to save before the jump.
void EmailCalendarAct(bool saveFirst);
/// Calls a script function of the last e-mail box with the chosen entry's slot as its text argument; false when no
/// box or no entry is there.
bool EmailCalendarCallWidget(const char* function);

/// The description of the task at a slot, as the calendar list shows it.
[[nodiscard]] std::string CalendarTaskDescription(franchise::Slot slot);

}  // namespace ui
