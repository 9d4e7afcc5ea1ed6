// What every office room does with its hotspots: the rooms' static hotspot tables, seating tables and camera-stop
// id lists, focus moves along a table's links, the shared input of the rooms, starting and ending an interaction,
// picking a hotspot with the pointer through the office camera, and the spin of objects whose hotspot has work
// waiting. Handlers stay the rooms' for the whole run; the tables here only point at them. Main thread only.
#pragma once

#include "office/rooms/environment.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace office {

/// The handler ids a hotspot record carries.
enum class HandlerId : int32_t {
    Chair = 0,
    InTray = 1,
    Computer = 2,
    Phone = 3,
    Television = 4,
    TrophyCase = 9,
    Nothing = 10
};

/// The room actions the shared input understands.
enum class RoomAction : int32_t { Select = 7, Move = 16, Confirm = 23, Pick = 31 };

/// Frames during which focus moves are ignored after a focus change.
inline constexpr int32_t kFocusCooldown = 15;
/// The spin phase gains this each frame: one full turn every 40 frames.
inline constexpr float kSpinStep = 0.025f;
inline constexpr int32_t kNoCloseUp = 255;

/// The ten handlers of the office; each room's table points at some of them.
struct OfficeHandlers {
    InteractionHandler* computer = nullptr;
    InteractionHandler* phone = nullptr;
    InteractionHandler* television = nullptr;
    InteractionHandler* inTray = nullptr;
    InteractionHandler* trophyCase = nullptr;
    InteractionHandler* firstDayInTray = nullptr;
    InteractionHandler* firstDayPhone = nullptr;
    InteractionHandler* firstDayComputer = nullptr;
    InteractionHandler* chair = nullptr;
    InteractionHandler* clipboard = nullptr;
};
/// Points every room's table at the handlers; a missing handler leaves its hotspots without one.
void OfficeSetHandlers(const OfficeHandlers& handlers);

enum class HotspotTable : uint8_t { Office, OfficeFirstDay, MeetingRoom, WarRoom };
/// A fresh copy of a room's static table, its objects still unresolved.
[[nodiscard]] std::span<Hotspot> OfficeHotspotTable(HotspotTable table);

enum class SeatTable : uint8_t { Office, OfficeAlternate, MeetingRoom, WarRoom, Hall };
[[nodiscard]] std::span<const SeatRow> OfficeSeatTable(SeatTable table);

enum class StopList : uint8_t { Office, OfficeGrade2, MeetingRoom, WarRoom, Hall, Corridor };
/// The camera ids of a room's stops, in stop order.
[[nodiscard]] std::span<const int32_t> OfficeStopIds(StopList list);

/// The camera record of a camera id, read from the scene's locators: the stop stands at "CAM_<id>" and looks at
/// "CAMT_<id>"; none when the scene does not hold the stop.
[[nodiscard]] std::optional<CameraRecord> CameraStopFromScene(const SceneList& scene, int32_t id, int32_t fieldOfView);
/// Reads the room's camera stops for the ids and sends the camera to stop `first` at once; false when a stop is
/// missing from the room's scene (it then stays at the origin).
bool OfficeLoadCameraStops(OfficeEnvironment& room, std::span<const int32_t> ids, int32_t first);

/// Focuses hotspot i and tells its handler; nothing when it is current already or cannot be focused.
void OfficeSetFocus(OfficeEnvironment& room, int32_t i);
/// Walks the links from the current hotspot (-1 previous, +1 next) to the first usable one.
void OfficeMoveFocus(OfficeEnvironment& room, int32_t direction);
/// The input every room shares; a move waits for the focus cooldown.
void OfficeRoomInput(OfficeEnvironment& room, RoomAction action, float value);
/// Whether starting an interaction plays its object's close-up transition. A talk that takes the conversation view
/// while another object is in focus starts that object's interaction without it: the close-up would hide the very
/// people the talk is with.
enum class CloseUpTransition : uint8_t { Play, Skip };
/// Starts the current hotspot's interaction; false when it did not start, and the room's own input is back.
[[nodiscard]] bool OfficeStartInteraction(OfficeEnvironment& room, CloseUpTransition closeUp = CloseUpTransition::Play);
/// Ends it; false while the handler will not end yet.
bool OfficeEnvActivateFocus(OfficeEnvironment& room);
/// Forgets a select press, as starting an interaction does.
void OfficeClearSelect();
/// A pick hit something: the next press uses what it picked.
void OfficeArmSelect();

/// A ray through the camera for a pointer position on a screen of that size.
struct Ray {
    std::array<float, 3> origin{};
    std::array<float, 3> direction{};
};
[[nodiscard]] Ray OfficePointerRay(const OfficeCamera& camera, float x, float y, float width, float height);
/// The first hotspot that the ray meets and that is not disabled; -1 for none.
[[nodiscard]] int32_t OfficeHotspotOnRay(const OfficeEnvironment& room, const Ray& ray);
/// The same hotspot, focused with its select flag set; -1 for none.
int32_t OfficePickHotspot(OfficeEnvironment& room, const Ray& ray);

/// The pointer at x, y: at the two side stops a press near the screen's edge moves the focus instead of picking.
int32_t OfficePickAt(OfficeEnvironment& room, float x, float y, float width, float height);
/// Whether a pick was asked for since the last call.
[[nodiscard]] bool OfficePickRequested();

/// One frame of the shared draw step's bookkeeping: the focus cooldown and the spin phase.
void OfficeRoomFrame();
/// The heading an object is drawn with this frame: turned by the spin phase while its hotspot has work waiting.
[[nodiscard]] int32_t OfficeDrawHeading(const OfficeEnvironment& room, const SceneEntry& entry);
[[nodiscard]] int32_t OfficeFocusCooldown();
[[nodiscard]] float OfficeSpinPhase();
void OfficeHotspotsReset();

}  // namespace office
