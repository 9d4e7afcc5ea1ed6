// The office's interactive objects as the screens see them: seven view indexes (the computer, the phone, the draft
// notebook, the conversation, the in-tray, the second phone and the television) stand for the handlers behind the
// current room's hotspots. Through them the screens ask which object is in focus, move the focus to one, start its
// interaction and hand the focus back. An object is named by its handler id; a room without such a hotspot refuses
// the focus. Main thread only.
#pragma once

#include <cstdint>

namespace office {

inline constexpr int32_t kViewCount = 7;
/// The view index of an object that is none of the seven.
inline constexpr int32_t kNoView = 8;
/// The view of a talk: it is taken without moving the focus, whatever object the office has in focus.
inline constexpr int32_t kConversationView = 3;
inline constexpr int32_t kNoOfficeObject = -1;

/// Whether an office room is loaded and entered, so that its objects can be used.
[[nodiscard]] bool OfficeAvailable();
/// The object (a handler id) that stands for a view index; kNoOfficeObject past the seven.
[[nodiscard]] int32_t OfficeViewObject(int32_t view);
/// The view index of the object in focus, or kNoView.
[[nodiscard]] int32_t OfficeFocusedView();
/// Moves the focus to the first usable hotspot of the view's object; false when the room has none.
[[nodiscard]] bool OfficeFocusView(int32_t view);
/// Starts the interaction with the object in focus, unless it is running already (true then). False without an office
/// or when the object does not take the interaction: a popup is up, interactions are barred or its handler declines.
[[nodiscard]] bool OfficeBeginInteraction(int32_t view);
/// Ends the interaction with the object in focus and hands the input back to the office.
void OfficeEndInteraction();
/// Once the running task is complete, ends the interaction in hand once; a task that is no longer complete lets the
/// next completion end it again.
void OfficeEndWhenTaskDone();

}  // namespace office
