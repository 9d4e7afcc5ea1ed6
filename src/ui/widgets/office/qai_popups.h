// The quick-access fly-outs of the office HUD: the hub that tells the HUD a fly-out is open, the fly-up with the
// current and next task and the action that moves on, the fly-down with the week's goals and the phase, and the
// user skivor's status values; and the gameday popup of a match, whose actions move the user's side to another
// control state, which names the team's most tired players, and whose fly-up kind follows whether the ball may be
// snapped.
#pragma once

#include <array>
#include <string>

#include "kiv/values/objects.h"
#include "match/control/side_control.h"
#include "ui/script/frame_listeners.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_controller.h"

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

/// Switches the user's side of the match to the control state through the match's side-control message, which a
/// linked match hears too.
void QaiSendSideControlChange(match::SideControlType type);

/// The gameday popup's fly-up, the snap button: it follows whether the user may snap the ball now, and tells its
/// widget as that changes ("VisOnSnapValid" or "VisOnSnapInvalid").
class QaiGamedayFlyUpController final : public WidgetController, public UiMovieTarget, public UiFrameListener {
public:
    /// Learns the snap's state at once and tells the widget.
    QaiGamedayFlyUpController(ControllerKind kind, std::string path);
    [[nodiscard]] bool WantsUpdate() override;
    void Update() override;
    /// A snap may be called outside a linked match before the play, on a down other than a kick-off or when the
    /// user's side has the ball.
    [[nodiscard]] static bool SnapValid();

private:
    void Tell();
    bool valid_ = false;
};

/// How the user goes on from the task in hand, as the panel and the bar tell him: with the advance, by doing the
/// task's work (after which the advance moves on), through the calendar's run ahead (the only way on after the
/// draft), or on the draft's second day with the advance's board, which runs the picks up to the user's turn, and by
/// his own pick or the board that is up.
enum class AdvanceRoad { NextTask, TaskWork, Calendar, DraftBoard, DraftPicks };
[[nodiscard]] AdvanceRoad QaiAdvanceRoad();

}  // namespace ui
