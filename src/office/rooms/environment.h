// The office's five rooms and what they share: the room table, the current room, loading and unloading the rooms'
// scenes, the move from room to room, and each room's camera stops, hotspots, seating table and lighting. The five
// room objects live for the whole run; a room is entered only while it is loaded, and only the current room gets
// drawing and input. Main thread only.
#pragma once

#include "office/rooms/scene_data.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace office {

inline constexpr int32_t kRoomCount = 5;
enum class RoomIndex : int32_t { Office = 0, MeetingRoom = 1, WarRoom = 2, Hall = 3, Corridor = 4 };

/// The environment bits under which the office manager asks for a room.
inline constexpr uint32_t kEnvOffice = 1;
inline constexpr uint32_t kEnvMeetingRoom = 2;
inline constexpr uint32_t kEnvWarRoom = 4;
inline constexpr uint32_t kEnvHall = 64;
inline constexpr uint32_t kEnvCorridor = 128;
inline constexpr uint32_t kEnvOfficeAlternate = 256;
inline constexpr uint32_t kEnvAllRooms = kEnvOffice | kEnvMeetingRoom | kEnvWarRoom | kEnvHall | kEnvCorridor;

/// The HUD prompt kind of a hotspot that has none.
inline constexpr int32_t kNoPrompt = 23;
/// A seat locator outside every room's seat list: nobody is placed there.
inline constexpr int32_t kNoSeat = 16;
inline constexpr int32_t kNoStop = -1;

/// One stop of a room's camera: a look-at stop, or with `angleMode` a stop whose look holds pitch, unused, heading.
struct CameraRecord {
    std::array<float, 3> position{};
    std::array<float, 3> look{};
    int32_t fieldOfView = 0;
    int32_t angleMode = 0;
};

/// What a hotspot's interaction does; each room's hotspot table points at one of these.
class InteractionHandler {
public:
    virtual ~InteractionHandler() = default;
    virtual void OnFocus(int32_t argument) = 0;
    /// True when the interaction started.
    virtual bool Activate(int32_t argument) = 0;
    /// True when it ended.
    virtual bool End(int32_t argument) = 0;
    /// Non-zero when work waits, which makes the object spin.
    [[nodiscard]] virtual int32_t Pending(int32_t argument) = 0;
    uint8_t busy = 0;
};

struct Hotspot {
    std::string_view selectName;
    OfficeSceneObject* select = nullptr;  ///< resolved by name; a hotspot without it cannot be focused
    std::string_view iconName;
    OfficeSceneObject* icon = nullptr;
    float size = 0;
    int32_t handlerId = 0;
    InteractionHandler* handler = nullptr;
    uint8_t cameraStop = 0;
    uint8_t closeUp = 255;
    int32_t disabled = 0;
    int32_t previous = -1;
    int32_t next = -1;
    int32_t argument = 0;
    int32_t helpContext = kNoPrompt;
    int32_t prompt = kNoPrompt;
};

/// A row of a room's seating table: who sits where.
struct SeatRow {
    int32_t kind = 0;
    int32_t key = 0;
    int32_t group = 0;
    int32_t seat = 0;
    int32_t value = 0;  ///< handed to the conversation code
    std::string_view chair;
    int32_t hotspot = 0;
};

/// The eight values a room's constructor sets.
struct RoomDescriptor {
    int32_t objectSet = 0;
    uint32_t identity = 0;
    int32_t reserved = 0;
    int32_t materialTable = -1;
    int32_t secondMaterialTable = -1;
    int32_t lightmapVariants = 0;
    int32_t lightmapBase = 0;
    std::string_view lightmapObject;
};

/// How fast the camera may follow its goal on each axis: two turn limits in binary-angle units and two smoothing
/// factors.
struct CameraSmoothing {
    std::array<int32_t, 3> turnLimit{};
    std::array<int32_t, 3> fastTurnLimit{};
    std::array<float, 3> factor{};
    std::array<float, 3> lookFactor{};
};
inline constexpr CameraSmoothing kNormalSmoothing{
    {0x133333, 0x133333, 0x133333}, {0x1FFFFF, 0x1FFFFF, 0x1FFFFF}, {0.15f, 0.15f, 0.15f}, {0.25f, 0.25f, 0.25f}};
inline constexpr CameraSmoothing kFreeSmoothing{
    {0x200000, 0x200000, 0x200000}, {0x400000, 0x400000, 0x400000}, {0.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f}};

/// Receives the input events of one port: (port, event type, value).
using PortCallback = void (*)(int32_t port, uint32_t type, float value);

inline constexpr int32_t kCameraNormal = 0;
inline constexpr int32_t kCameraFree = 1;

/// The one office camera: where it is, where it is going, and how fast it moves.
struct OfficeCamera {
    std::array<float, 3> position{};
    std::array<float, 3> look{};
    std::array<float, 3> goal{};
    std::array<float, 3> lookGoal{};
    std::array<int32_t, 3> angles{};  ///< pitch, heading, roll as binary angles
    std::array<float, 3> velocity{};
    std::array<int32_t, 3> angularVelocity{};
    std::array<int32_t, 3> goalAngles{};  ///< pitch, heading, roll as binary angles
    int32_t fieldOfView = 0;
    int32_t mode = kCameraNormal;
    bool snap = true;
    CameraSmoothing normalSmoothing = kNormalSmoothing;
    CameraSmoothing freeSmoothing = kFreeSmoothing;
    /// The port whose input steers the free camera, and the callback that the free camera's input stands in for
    /// there (installed tells whether it stands in now).
    int32_t freePort = 0;
    PortCallback keptCallback = nullptr;
    bool installed = false;
    /// The free camera's channels turn it instead of moving it.
    bool turnSet = false;
};

/// Moves below these on every axis count as settled.
inline constexpr float kSettledSpeed = 2.0f;
inline constexpr int32_t kSettledTurn = 10000;

class OfficeEnvironment {
public:
    explicit OfficeEnvironment(const RoomDescriptor& descriptor) : descriptor_(descriptor) {}
    virtual ~OfficeEnvironment() = default;
    OfficeEnvironment(const OfficeEnvironment&) = delete;
    OfficeEnvironment& operator=(const OfficeEnvironment&) = delete;

    virtual bool Load();
    /// True when the room is no longer loaded.
    virtual bool Unload();
    virtual bool LoadScene();
    virtual bool FreeScene();
    /// Makes the materials of the room's models from the office's material sets.
    virtual void BindTextures();
    virtual void AfterUnload() {}
    /// Pass 1 runs the frame's hotspot bookkeeping and a pointer pick when one was asked for, then draws the
    /// opaque objects; pass 3 draws those with alpha.
    virtual void Draw(int32_t pass);
    /// The two dry-erase boards picked for the day, then, in a room with lightmap variants, its stadium pictures
    /// and its lightmap for the dressing variant.
    virtual void Redress();
    virtual void Enter();
    [[nodiscard]] virtual bool IsActive() const { return active_; }
    virtual void OnAction(int32_t, int32_t, float) {}
    virtual void Update() {}
    virtual bool Leave();
    [[nodiscard]] virtual std::string_view ClassName() const { return "OFEnvironment"; }
    /// A pointer's ray, before the hotspots are tried: the office picks its trophy case's cells; true on a hit.
    virtual bool PickAt(const std::array<float, 3>& /*origin*/, const std::array<float, 3>& /*direction*/)
    {
        return false;
    }
    /// Where the camera zooms on an object and from how far; false for objects it does not zoom on.
    virtual bool ZoomTarget(std::string_view object, const std::array<float, 3>& at, float size,
                            std::array<float, 3>& point, float& distance) const;

    // Hotspots.
    void SetHotspots(std::span<Hotspot> records, int32_t first);
    bool DisableHotspot(int32_t i);
    bool EnableHotspot(int32_t i);
    void DisableAllHotspots();
    void SetHotspotPrompt(int32_t i, int32_t kind);
    [[nodiscard]] int32_t CurrentHotspotPrompt() const;
    [[nodiscard]] InteractionHandler* CurrentHotspotHandler() const;
    [[nodiscard]] int32_t FindHotspotIndex(const InteractionHandler* handler) const;
    /// Moves the camera to the hotspot's stop when it is another; false when the camera may not move yet.
    bool FocusHotspot(int32_t i, bool force);
    bool FocusHotspotByHandler(const InteractionHandler* handler);
    void SetPromptForTask(int32_t i, int32_t kind, int32_t task);
    [[nodiscard]] std::span<Hotspot> Hotspots() const { return hotspots_; }
    [[nodiscard]] int32_t CurrentHotspot() const { return current_; }

    // Seating.
    void SetSeatTable(std::span<const SeatRow> rows) { seats_ = rows; }
    /// The seat locator index of the first row for that character, or kNoSeat.
    [[nodiscard]] int32_t SeatLookup(int32_t kind, int32_t key, int32_t group) const;
    [[nodiscard]] const SeatRow* SeatFind(int32_t group, int32_t kind, int32_t key) const;
    [[nodiscard]] const SeatRow* SeatFindByValue(int32_t value) const;

    // Camera stops.
    void SetCameraStops(std::vector<CameraRecord> stops) { stops_ = std::move(stops); }
    /// The stops themselves, for a room that moves its stops along with what it shows.
    [[nodiscard]] std::vector<CameraRecord>& CameraStops() { return stops_; }
    /// False, with nothing changed, when the stop does not exist or the camera still moves and force is off.
    bool GoToCameraStop(int32_t i, bool force);
    /// Moves the camera to a stop: how 2 behind a screen transition that lands it (with `done` told), how 1 after a
    /// grey cross-fade, other values straight away.
    void RequestCameraStop(int32_t i, int32_t how, void (*done)(int32_t phase, float progress));
    /// Turns the focused stop's position about its look point and makes that the camera's goal.
    void OrbitCameraStop(int32_t angle);
    [[nodiscard]] int32_t FocusedStop() const { return focusedStop_; }
    [[nodiscard]] int32_t RememberedStop() const { return rememberedStop_; }
    void RememberStop(int32_t stop) { rememberedStop_ = stop; }

    /// The room's light set n goes onto the scene's lights, which are refreshed; a number the light data lacks
    /// changes nothing.
    void ApplyLightSet(int32_t n);
    [[nodiscard]] int32_t LightSet() const { return lightSet_; }
    /// The dressing variant becomes v when below the variant count, else 0; returns the count.
    int32_t SetDressingVariant(int32_t v);
    [[nodiscard]] int32_t DressingVariant() const { return dressing_; }
    [[nodiscard]] bool IsLoaded() const { return loaded_; }
    [[nodiscard]] int32_t InteractionState() const { return interaction_; }
    void SetInteractionState(int32_t state) { interaction_ = state; }
    [[nodiscard]] const RoomDescriptor& Descriptor() const { return descriptor_; }
    [[nodiscard]] SceneList& Scene() { return scene_; }
    [[nodiscard]] const SceneList& Scene() const { return scene_; }

protected:
    void EndHighlight();
    void Highlight();
    [[nodiscard]] bool ValidHotspot(int32_t i) const;

    RoomDescriptor descriptor_;
    SceneList scene_;
    std::span<Hotspot> hotspots_;
    std::span<const SeatRow> seats_;
    std::vector<CameraRecord> stops_;
    int32_t current_ = -1;
    int32_t focusedStop_ = 0;
    int32_t rememberedStop_ = kNoStop;
    int32_t interaction_ = -1;
    int32_t lightSet_ = 0;
    int32_t dressing_ = 0;
    bool active_ = false;
    bool loaded_ = false;
};

/// The current room; the season flow, the office tasks and the screens reach it through this.
[[nodiscard]] OfficeEnvironment& GetCurrentOfficeEnv();
[[nodiscard]] OfficeEnvironment& OfficeRoomAt(RoomIndex index);
[[nodiscard]] RoomIndex OfficeCurrentRoomIndex();
/// The current room's place in the room table (each room has sounds of its own) while it is active; -1 while none is.
[[nodiscard]] int32_t OfficeActiveSoundRoom();
/// The room of an environment bit; an unknown bit gives the office.
[[nodiscard]] RoomIndex OfficeRoomForEnv(uint32_t bit);
/// Whether the room stands entered without the objects that it takes now: the office entered while the user chose his
/// clothes, which a task that follows in the same room must enter again to have them.
[[nodiscard]] bool OfficeRoomLacksItsObjects(RoomIndex index);
/// Dresses the current room again, as something that changes its looks (the date, the hour) has happened; nothing
/// while it is not loaded and entered.
void OfficeRoomsRefresh();
/// The current room's OnAction: the office's input as its rules route it.
void OfficeForwardAction(int32_t port, int32_t action, float value);
/// Dresses every entry of the room's scene list with the object its dressing documents choose for the entry's name
/// (entries that no document dresses stay empty), then puts the list in drawing order.
void OfficeCreateSceneObjects(OfficeEnvironment& room);
/// Leaves the current room and enters the target; nothing when the target is not loaded. Between the two the
/// room-people hook is told of the target, so that the people it shows are there when its entry places them.
void OfficeSwitchRoom(RoomIndex index);
/// The move to another room asked for from inside a screen's own script: leaving a room closes every screen, the
/// asking one among them, so the move is made by OfficeSwitchPending at the office's next step, outside the screens.
void OfficeRequestSwitchRoom(RoomIndex index);
/// Makes the move that was asked for, if one waits; run once an office step, before the room's update.
void OfficeSwitchPending();
/// Who stands in the rooms is the shell's affair: the hook makes the people of the room about to be entered when they
/// are not those of the room left (the hall's legends, the corridor's head skivors). None unbinds it.
void OfficeSetRoomPeopleHook(void (*peopleForRoom)(RoomIndex room));
/// Loads every room whose bit is in the mask, in table order, with the dressing documents open for the load.
bool OfficeLoadRooms(uint32_t mask, core::ResFileT* models, core::ResFileT* documents);
/// Unloads every loaded room, then frees the office's material sets.
void OfficeUnloadRooms();
/// Leaves the current room when it is active and unloads every room; the rooms go back to their first state.
void OfficeShutdownRooms();
/// The rooms' shared state as a fresh office finds it: the office current, the camera at rest with no goal, no
/// transition or remembered stop pending, the close-up closed. The bindings that the shell made stay. While a room
/// is loaded or entered the state is its own, and nothing is reset (false).
bool OfficeRoomsReset();
/// The shared model of a resource that some room's scene already holds, searched in room order.
[[nodiscard]] const OfficeSceneObject* OfficeFindSharedModel(int32_t resource);

/// The light set of the user's office now, by its grade and the hour; the shell binds it. Unbound, the office
/// takes its plain daylight set.
void OfficeSetLightChoice(int32_t (*lightSet)());
/// The grade of the user's office now (0 to 2); the shell binds it. Unbound, the office is of the plain grade.
void OfficeSetGradeChoice(int32_t (*grade)());
/// The art index of an office dressed for no team: the window keeps the office's own pictures.
inline constexpr int32_t kNoTeamArt = -1;
/// The office is dressed for a team of that art index (its logo number): the stadium pictures follow it from now on,
/// and the current room, when it is loaded and entered, shows them and its lightmap at once.
void OfficeRoomDressTeam(int32_t art);

/// Sends the office camera to the current room's stored view of that index (a camera stop); without force only when
/// the camera has settled. True when it switched.
bool OfficeCameraToView(int32_t view, bool force);

/// The one office camera.
[[nodiscard]] OfficeCamera& OfficeCameraState();
[[nodiscard]] bool OfficeCameraIsSettled();
/// Moves toward the goal by the smoothing factors of the camera's mode, or jumps there while snap is set; then snap
/// is cleared. The normal mode then aims at the look point; the free mode first puts its input on its port.
void OfficeCameraUpdate();

/// What the office's camera transitions ask of the rest of the game: the animation director's share of each call,
/// whether the screens leave the office view idle, and the move back to that view.
struct OfficeTransitionHooks {
    void (*director)(int32_t phase) = nullptr;
    bool (*officeViewIdle)() = nullptr;
    void (*showOfficeView)() = nullptr;
};
void OfficeSetTransitionHooks(const OfficeTransitionHooks& hooks);
/// Set one part of the hooks each, and keep the others: the office's animations, whose director is set anew each
/// time their module starts, and the room's own screen, which the shell binds once for the program's run.
void OfficeSetTransitionDirector(void (*director)(int32_t phase));
void OfficeSetTransitionViews(bool (*officeViewIdle)(), void (*showOfficeView)());
/// The callback of the office's camera transitions.
void OfficeTransitionCallback(int32_t phase, float progress);
/// Sends the camera back to the room's remembered stop, when it has one.
void OfficeRefocus();
/// Whether the close-up of the television or the phone is open: the user's head skivor is then the only one of his
/// staff group on show.
[[nodiscard]] bool OfficeCloseUpOpen();
/// Whether the last landing moved the camera, and whether a landing's arrival has been handled.
[[nodiscard]] bool OfficeCameraMoved();
[[nodiscard]] bool OfficeArrivalHandled();
/// The handlers whose hotspots open the close-up when their interaction lands.
void OfficeSetCloseUpHandlers(const InteractionHandler* television, const InteractionHandler* phone);

/// How the renderer draws one office object at its place and heading; none is bound while nothing draws.
using OfficeObjectDraw = void (*)(const OfficeSceneObject& object, const std::array<float, 3>& position,
                                  int32_t heading);
void OfficeSetObjectDraw(OfficeObjectDraw draw);
inline constexpr int32_t kOpaquePass = 1;
inline constexpr int32_t kAlphaPass = 3;
/// The office's two draw layers: the current room's Draw with pass 1 or 3; both return 1.
int32_t OfficeDrawPass1(int32_t, int32_t);
int32_t OfficeDrawPass3(int32_t, int32_t);
/// Where the pointer is on a screen of that size, for the pick that a pointer press asks for.
void OfficeSetPointer(float x, float y, float width, float height);
/// Runs the pick that a pointer move asked for, if one waits: the room's draw does it, and so does a click that comes
/// before the next draw, so that the click acts on the object under the pointer.
void OfficePickUnderPointer(OfficeEnvironment& room);

/// The HUD prompt for an interaction kind and task number.
[[nodiscard]] int32_t PromptForTask(int32_t kind, int32_t task);

}  // namespace office
