// The quick-access fly-outs of the office HUD: the hub that tells the HUD a fly-out is open, the fly-up with the
// current and next task and the action that moves on, the fly-down with the week's goals and the phase, and the
// user skivor's status values. The gameday popups of a match are served by the match's HUD.
#pragma once

#include <array>
#include <string>

#include "kiv/objects.h"
#include "ui/widgets/widget_classes.h"

namespace ui {

/// The natives of the office's fly-outs; null for the others.
[[nodiscard]] kiv::KivHostFunction QaiNative(WidgetClass widgetClass, std::string_view native);

/// [the "current" label, its task, its date and time, the "next" label, the next task, its date and time].
[[nodiscard]] std::array<std::string, 6> QaiOfficeTasks();
/// Moves on to the current task when it may be begun from here, else tells why not; nothing while a popup is up or
/// on its way.
void QaiAdvanceTask();
/// Whether the advance would move the day on now rather than tell the user why not: the office's bar offers its key
/// only then.
[[nodiscard]] bool QaiAdvanceOpen();

/// How the user goes on from the task in hand, as the panel and the bar tell him: with the advance, by doing the
/// task's work (after which the advance moves on), through the calendar's run ahead (the only way on after the
/// draft), or on the draft's second day with the advance's board, which runs the picks up to the user's turn, and by
/// his own pick or the board that is up.
enum class AdvanceRoad { NextTask, TaskWork, Calendar, DraftBoard, DraftPicks };
[[nodiscard]] AdvanceRoad QaiAdvanceRoad();

}  // namespace ui
