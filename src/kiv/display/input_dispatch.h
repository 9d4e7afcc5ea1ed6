// Input dispatch and the running of deferred script work. Each frame the queued input event words go through the
// pointer pass (mouse events of the clips that have mouse handlers) and the listener pass (Key and Mouse listener
// objects), which queue handler calls; the action queue then runs them oldest first, each with the event word of
// the input that caused it as the current event, so that Key queries answer for that input.
#pragma once

#include <cstdint>
#include <vector>

#include "kiv/display/cih.h"
#include "kiv/display/movie_image.h"

namespace kiv {

/// Clip event bits of the handlers that input and the timeline fire.
namespace kiv_clip_event {
inline constexpr uint32_t kLoad = 0x1;
inline constexpr uint32_t kEnterFrame = 0x2;
inline constexpr uint32_t kUnload = 0x4;
inline constexpr uint32_t kMouseMove = 0x8;
inline constexpr uint32_t kMouseDown = 0x10;
inline constexpr uint32_t kMouseUp = 0x20;
inline constexpr uint32_t kKeyDown = 0x40;
inline constexpr uint32_t kKeyUp = 0x80;
inline constexpr uint32_t kPress = 0x400;
inline constexpr uint32_t kRelease = 0x800;
inline constexpr uint32_t kReleaseOutside = 0x1000;
inline constexpr uint32_t kRollOver = 0x2000;
inline constexpr uint32_t kRollOut = 0x4000;
inline constexpr uint32_t kDragOver = 0x8000;
inline constexpr uint32_t kDragOut = 0x10000;
inline constexpr uint32_t kMouseWheel = 0x80000;
}  // namespace kiv_clip_event

/// One frame's input: the drag step, then every queued event word through the pointer and listener passes; the
/// input queue is emptied.
void KivProcessInput();
/// Moves the dragged clip to the pointer within its constraints.
void KivDragMovieClip();
/// Runs the action queue oldest first, then processes the new-clip list; the queue ends empty.
void KivRunActionQueue();
/// Whether a clip event reaches the script handler too, or only the placement's clip actions.
enum class KivEventReach : uint8_t { ActionsAndHandler, ActionsOnly };

/// Runs or queues the placement's clip actions bound to the event, then queues the handler of the event (own
/// properties, then prototypes); the unload handler runs at once. Text fields fire nothing.
void KivFireClipEvent(KivCIH& clip, uint32_t eventBit, uint32_t eventWord,
                      KivEventReach reach = KivEventReach::ActionsAndHandler);
/// Whether input has been given that the movies have not acted on yet: input events not yet read, or handlers that
/// they queued and that have not run.
[[nodiscard]] bool KivInputPending();
/// Whether the menus cover a point of the stage where it is drawn: a shown shape, or a shown clip that takes the
/// mouse, of any level's movie lies over it (text alone does not cover). What lies beneath, the game's own view,
/// must not take a click there.
[[nodiscard]] bool KivCoversPoint(float x, float y);
/// Where a click reaches the menus' buttons and rows: the stage rectangles of the shown clips that take the mouse and
/// lie within the input scope, in no particular order. A rectangle may be covered by another clip drawn above it.
[[nodiscard]] std::vector<KivBounds> KivPointerTargets();
/// Runs one clip action now, with the clip as target.
void KivRunClipAction(KivCIH& clip, const KivClipAction& action);

}  // namespace kiv
