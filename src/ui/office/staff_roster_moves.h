// The staff roster's moves on the office computer: promoting an assistant, meeting one about a new contract,
// releasing one and swapping two posts. Each checks that the day's task lets the staff be managed, tells the user
// why not in a notice, and asks before what cannot be undone. Promotions and renegotiations become meetings on the
// calendar, booked in the session's meeting places; a release and a swap happen at the user's yes.
#pragma once

#include <cstdint>
#include <utility>

#include "kiv/values/value.h"

namespace ui {

/// Whether open time for another staff meeting is left: in the staff week before it ends, otherwise before the user
/// team's next game.
enum class MeetingTime : uint8_t { Fits, StaffWeekOver, GameTooClose, NoGame };
[[nodiscard]] MeetingTime StaffMeetingTime();

/// The natives "SkivorRosterPromoteSkivor", "SkivorRosterRenegotiateSkivor", "SkivorRosterTerminateSkivor" and
/// "SkivorRosterSwapSkivores" of the office's game-mode object.
[[nodiscard]] kiv::KivValue* NativeSkivorRosterPromote(kiv::KivValue* self, int32_t count);
[[nodiscard]] kiv::KivValue* NativeSkivorRosterRenegotiate(kiv::KivValue* self, int32_t count);
[[nodiscard]] kiv::KivValue* NativeSkivorRosterTerminate(kiv::KivValue* self, int32_t count);
[[nodiscard]] kiv::KivValue* NativeSkivorRosterSwap(kiv::KivValue* self, int32_t count);

/// The skivor that a question waits on (-1 none), and the two posts of a swap that waits (15 none).
[[nodiscard]] int32_t StaffMoveWaitingSkivor();
[[nodiscard]] std::pair<int32_t, int32_t> StaffMoveWaitingSwap();

}  // namespace ui
