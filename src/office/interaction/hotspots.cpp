#include "office/interaction/hotspots.h"

#include "office/rooms/free_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace office {
namespace {

using H = HandlerId;

// Which of the ten handlers a record of a static table calls.
enum class Use : uint8_t {
    None,
    Computer,
    Phone,
    Television,
    InTray,
    TrophyCase,
    FirstDayInTray,
    FirstDayPhone,
    FirstDayComputer,
    Chair,
    Clipboard
};

struct HotspotRow {
    std::string_view select;
    std::string_view icon;
    float size;
    HandlerId id;
    Use use;
    uint8_t stop;
    uint8_t closeUp;
    int32_t disabled;
    int32_t previous;
    int32_t next;
    int32_t help;
};

constexpr HotspotRow kOfficeRows[] = {
    {"SELECT_PC", "ICON_COMPUTER", 2.25f, H::Computer, Use::Computer, 4, 8, 0, 5, 1, 1},
    {"SELECT_INBOX", "ICON_INBOX", 2.0f, H::InTray, Use::InTray, 4, 255, 0, 0, 2, 4},
    {"select_Conver", "icon_conver", 2.0f, H::Chair, Use::Chair, 4, 7, 0, 1, 3, 23},
    {"SELECT_PHONE", "ICON_PHONE", 2.0f, H::Phone, Use::Phone, 4, 8, 0, 2, -1, 2},
    {"SELECT_TROPHY", "SELECT_TROPHY", 2.0f, H::TrophyCase, Use::TrophyCase, 6, 255, 0, -1, 5, 0},
    {"SELECT_TV", "ICON_TV", 3.5f, H::Television, Use::Television, 5, 8, 0, 4, 0, 3},
};

// On the first day every object gives the office's own help, which tells the newcomer what the room holds and how
// to move about it; the objects' own help comes with the days after.
constexpr int32_t kOfficeHelp = 0;
constexpr HotspotRow kFirstDayRows[] = {
    {"SELECT_PC", "ICON_COMPUTER", 2.25f, H::Computer, Use::FirstDayComputer, 4, 8, 0, 5, 1, kOfficeHelp},
    {"SELECT_INBOX", "ICON_INBOX", 2.0f, H::InTray, Use::FirstDayInTray, 4, 8, 0, 0, 2, kOfficeHelp},
    {"NOTHING", "NOTHING", 2.0f, H::Nothing, Use::None, 4, 255, 1, 1, 3, kOfficeHelp},
    {"SELECT_PHONE", "ICON_PHONE", 2.0f, H::Phone, Use::FirstDayPhone, 4, 8, 0, 2, -1, kOfficeHelp},
    {"NOTHING", "NOTHING", 2.0f, H::Nothing, Use::None, 6, 255, 1, -1, 5, kOfficeHelp},
    {"NOTHING", "NOTHING", 3.5f, H::Nothing, Use::None, 5, 255, 1, 4, 0, kOfficeHelp},
};

constexpr HotspotRow kWarRoomRows[] = {
    {"select_Phone", "ICON_PHONE", 4.0f, H::Phone, Use::Phone, 0, 0, 0, 2, 3, 2},
    {"clipboard", "ICON_INBOX", 4.0f, H::InTray, Use::Clipboard, 0, 0, 0, -1, 2, 7},
    {"select_PC", "ICON_COMPUTER", 4.0f, H::Computer, Use::Computer, 0, 4, 0, 1, 0, 1},
    {"Sel_Chair_01", "CONV_CHAIR_01", 4.0f, H::Chair, Use::Chair, 1, 2, 0, 0, -1, 8},
};

// The meeting room's objects make one ring, so that the arrows pressed one way visit every one of them and come
// back: from the computer along the chairs of one side of the table, the television, the chairs of the other side,
// and the in-tray beside the computer. Each link is answered by the way back, as in the other rooms' tables.
constexpr HotspotRow kMeetingRows[] = {
    {"Select_PC", "ICON_COMPUTER", 4.0f, H::Computer, Use::Computer, 4, 3, 0, 1, 2, 1},
    {"Select_Inbox", "ICON_INBOX", 4.0f, H::InTray, Use::InTray, 4, 2, 0, 14, 0, 4},
    {"Sel_Chair_01", "CONV_CHAIR_01", 4.0f, H::Chair, Use::Chair, 0, 0, 0, 0, 3, 23},
    {"Sel_Chair_02", "CONV_CHAIR_02", 4.0f, H::Chair, Use::Chair, 0, 0, 0, 2, 4, 23},
    {"Sel_Chair_03", "Conv_Chair_03", 4.0f, H::Chair, Use::Chair, 0, 0, 0, 3, 5, 23},
    {"Sel_Chair_04", "Conv_Chair_04", 4.0f, H::Chair, Use::Chair, 0, 0, 0, 4, 6, 23},
    {"Sel_Chair_05", "Conv_Chair_05", 4.0f, H::Chair, Use::Chair, 0, 0, 0, 5, 7, 23},
    {"Sel_Chair_06", "Conv_Chair_06", 4.0f, H::Chair, Use::Chair, 0, 0, 0, 6, 8, 23},
    {"M_Television", "ICON_TV", 8.0f, H::Television, Use::Television, 4, 3, 0, 7, 9, 3},
    {"Sel_Chair_07", "Conv_Chair_07", 4.0f, H::Chair, Use::Chair, 1, 1, 0, 8, 10, 23},
    {"Sel_Chair_08", "Conv_Chair_08", 4.0f, H::Chair, Use::Chair, 1, 1, 0, 9, 11, 23},
    {"Sel_Chair_09", "Conv_Chair_09", 4.0f, H::Chair, Use::Chair, 1, 1, 0, 10, 12, 23},
    {"Sel_Chair_10", "Conv_Chair_10", 4.0f, H::Chair, Use::Chair, 1, 1, 0, 11, 13, 23},
    {"Sel_Chair_11", "Conv_Chair_11", 4.0f, H::Chair, Use::Chair, 1, 1, 0, 12, 14, 23},
    {"Sel_Chair_12", "Conv_Chair_12", 4.0f, H::Chair, Use::Chair, 1, 1, 0, 13, 1, 23},
};

constexpr std::string_view kConver = "select_Conver";
constexpr SeatRow kOfficeSeats[] = {
    {0, 0, 0, 0, 0, "NOTHING", 0}, {0, 1, 0, 1, 11, kConver, 2},  {0, 4, 0, 1, 2, kConver, 2},
    {0, 5, 0, 1, 3, kConver, 2},   {0, 6, 0, 1, 4, kConver, 2},   {0, 8, 0, 1, 6, kConver, 2},
    {0, 7, 0, 1, 5, kConver, 2},   {0, 3, 0, 1, 13, kConver, 2},  {0, 11, 0, 1, 9, kConver, 2},
    {0, 9, 0, 1, 7, kConver, 2},   {0, 10, 0, 1, 8, kConver, 2},  {0, 2, 0, 1, 12, kConver, 2},
    {0, 12, 0, 1, 10, kConver, 2}, {0, 13, 0, 1, 14, kConver, 2}, {1, 15, 0, 1, 1, kConver, 2},
    {2, 15, 0, 1, 20, kConver, 2}, {0, 0, 1, 1, 17, kConver, 2},  {2, 15, 0, 1, 20, kConver, 2},
    {2, 15, 0, 1, 20, kConver, 2}, {2, 15, 0, 1, 20, kConver, 2}, {2, 15, 0, 1, 20, kConver, 2},
    {2, 15, 0, 1, 20, kConver, 2}, {2, 15, 0, 1, 20, kConver, 2}, {2, 15, 0, 1, 20, kConver, 2},
    {2, 15, 0, 1, 20, kConver, 2},
};
constexpr SeatRow kOfficeAlternateSeats[] = {{0, 0, 0, 0, 0, "NOTHING", 0}, {0, 0, 1, 1, 17, kConver, 2}};

constexpr std::string_view kWarChair = "Sel_Chair_01";
constexpr SeatRow kWarRoomSeats[] = {
    {0, 0, 0, 0, 0, kWarChair, 3},  {0, 13, 0, 1, 14, kWarChair, 3}, {0, 1, 0, 1, 11, kWarChair, 3},
    {0, 4, 0, 1, 2, kWarChair, 3},  {0, 5, 0, 1, 3, kWarChair, 3},   {0, 6, 0, 1, 4, kWarChair, 3},
    {0, 8, 0, 1, 6, kWarChair, 3},  {0, 7, 0, 1, 5, kWarChair, 3},   {0, 3, 0, 1, 13, kWarChair, 3},
    {0, 11, 0, 1, 9, kWarChair, 3}, {0, 9, 0, 1, 7, kWarChair, 3},   {0, 10, 0, 1, 8, kWarChair, 3},
    {0, 2, 0, 1, 12, kWarChair, 3}, {0, 12, 0, 1, 10, kWarChair, 3}, {1, 15, 0, 1, 1, kWarChair, 3},
};

constexpr SeatRow kMeetingSeats[] = {
    {0, 0, 0, 0, 0, "Sel_Chair_01", 2},   {0, 1, 0, 1, 11, "Sel_Chair_01", 2},    {0, 4, 0, 2, 2, "Sel_Chair_02", 3},
    {0, 5, 0, 3, 3, "Sel_Chair_03", 4},   {0, 6, 0, 4, 4, "Sel_Chair_04", 5},     {0, 8, 0, 5, 6, "Sel_Chair_05", 6},
    {0, 7, 0, 6, 5, "Sel_Chair_06", 7},   {0, 3, 0, 8, 13, "Sel_Chair_08", 10},   {0, 11, 0, 9, 9, "Sel_Chair_09", 11},
    {0, 9, 0, 10, 7, "Sel_Chair_10", 12}, {0, 10, 0, 11, 8, "Sel_Chair_11", 13},  {0, 2, 0, 12, 12, "Sel_Chair_12", 14},
    {0, 12, 0, 2, 10, "Sel_Chair_02", 3}, {0, 13, 0, 12, 14, "Sel_Chair_12", 14}, {1, 15, 0, 1, 1, "Sel_Chair_01", 2},
};
constexpr SeatRow kHallSeats[] = {{0, 0, 0, 14, 17, "HOL_Statue", 0}};

constexpr int32_t kWarRoomStops[] = {89, 90, 91, 92, 41};
constexpr int32_t kMeetingStops[] = {84, 85, 86, 87, 88};
constexpr int32_t kHallStops[] = {80, 81, 82, 94, 83};
constexpr int32_t kOfficeStops[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                    17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
constexpr int32_t kOfficeGrade2Stops[] = {33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49,
                                          50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 29, 30, 31, 32};
constexpr int32_t kCorridorStops[] = {62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75};

constexpr float kPickDrop = 6.0f;
constexpr float kPickRadius = 12.0f;
/// The room's chairs stand on the floor; a person waiting in one fills it up to his head, and the pointer on him
/// picks the chair.
constexpr float kSeatedHeight = 1.4f;
constexpr float kSeatedRadius = 0.35f;
constexpr int32_t kLeftEdgeStop = 5;
constexpr int32_t kRightEdgeStop = 6;
constexpr float kEdgeBand = 100.0f;
constexpr float kDegreesPerTurn = 360.0f;

struct HotspotsState {
    OfficeHandlers handlers;
    std::array<Hotspot, std::size(kOfficeRows)> office{};
    std::array<Hotspot, std::size(kFirstDayRows)> firstDay{};
    std::array<Hotspot, std::size(kMeetingRows)> meeting{};
    std::array<Hotspot, std::size(kWarRoomRows)> warRoom{};
    int32_t cooldown = 0;
    float spin = 0;
    bool selectPressed = false;
    bool pickRequested = false;
};
HotspotsState hot;

InteractionHandler* HandlerFor(Use use)
{
    const OfficeHandlers& h = hot.handlers;
    InteractionHandler* const byUse[] = {nullptr,      h.computer,       h.phone,         h.television,       h.inTray,
                                         h.trophyCase, h.firstDayInTray, h.firstDayPhone, h.firstDayComputer, h.chair,
                                         h.clipboard};
    return byUse[static_cast<size_t>(use)];
}

template <size_t N>
std::span<Hotspot> Fill(std::array<Hotspot, N>& out, const HotspotRow (&rows)[N])
{
    for (size_t i = 0; i < N; ++i) {
        const HotspotRow& r = rows[i];
        out[i] = Hotspot{.selectName = r.select,
                         .iconName = r.icon,
                         .size = r.size,
                         .handlerId = static_cast<int32_t>(r.id),
                         .handler = HandlerFor(r.use),
                         .cameraStop = r.stop,
                         .closeUp = r.closeUp,
                         .disabled = r.disabled,
                         .previous = r.previous,
                         .next = r.next,
                         .helpContext = r.help};
    }
    return out;
}

int32_t Link(const Hotspot& spot, int32_t direction)
{
    return direction < 0 ? spot.previous : spot.next;
}

bool Usable(const Hotspot& spot)
{
    return spot.select != nullptr && spot.disabled == 0;
}

const SceneEntry* EntryOf(const OfficeEnvironment& room, const OfficeSceneObject* object)
{
    for (const SceneEntry& entry : room.Scene())
        if (object != nullptr && entry.object.get() == object)
            return &entry;
    return nullptr;
}

std::array<float, 3> Normalised(std::array<float, 3> v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length > 0)
        for (float& c : v)
            c /= length;
    return v;
}

std::array<float, 3> Cross(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float Dot(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Whether the ray, from its start on, passes within the radius of the upright segment that rises height from low.
bool RayHitsUpright(const Ray& ray, const std::array<float, 3>& low, float height, float radius)
{
    const std::array<float, 3> d = Normalised(ray.direction);
    const std::array<float, 3> w{low[0] - ray.origin[0], low[1] - ray.origin[1], low[2] - ray.origin[2]};
    const auto onSegment = [&](float t) {
        return height > 0 ? std::clamp((t * d[2] - w[2]) / height, 0.0f, 1.0f) : 0.0f;
    };
    // The closest points of the two lines, the segment's share clamped to it and the ray's to its start on; a ray
    // along the vertical starts from the segment's foot.
    const float level = 1 - d[2] * d[2];
    const float first =
        height > 0 && level > 0 ? std::clamp((d[2] * Dot(w, d) - w[2]) / (height * level), 0.0f, 1.0f) : 0.0f;
    const float t = std::max(0.0f, Dot(w, d) + first * height * d[2]);
    const float up = onSegment(t);
    const std::array<float, 3> gap{w[0] - t * d[0], w[1] - t * d[1], w[2] + up * height - t * d[2]};
    return Dot(gap, gap) <= radius * radius;
}

/// A conversation chair names its participant while somebody sits in it to talk.
bool SomebodyWaitsIn(const Hotspot& spot)
{
    return spot.handlerId == static_cast<int32_t>(H::Chair) && spot.argument != 0;
}

}  // namespace

void OfficeSetHandlers(const OfficeHandlers& handlers)
{
    hot.handlers = handlers;
}

std::span<Hotspot> OfficeHotspotTable(HotspotTable table)
{
    switch (table) {
    case HotspotTable::Office:
        return Fill(hot.office, kOfficeRows);
    case HotspotTable::OfficeFirstDay:
        return Fill(hot.firstDay, kFirstDayRows);
    case HotspotTable::MeetingRoom:
        return Fill(hot.meeting, kMeetingRows);
    case HotspotTable::WarRoom:
        return Fill(hot.warRoom, kWarRoomRows);
    }
    return {};
}

std::span<const SeatRow> OfficeSeatTable(SeatTable table)
{
    switch (table) {
    case SeatTable::Office:
        return kOfficeSeats;
    case SeatTable::OfficeAlternate:
        return kOfficeAlternateSeats;
    case SeatTable::MeetingRoom:
        return kMeetingSeats;
    case SeatTable::WarRoom:
        return kWarRoomSeats;
    case SeatTable::Hall:
        return kHallSeats;
    }
    return {};
}

std::span<const int32_t> OfficeStopIds(StopList list)
{
    switch (list) {
    case StopList::Office:
        return kOfficeStops;
    case StopList::OfficeGrade2:
        return kOfficeGrade2Stops;
    case StopList::MeetingRoom:
        return kMeetingStops;
    case StopList::WarRoom:
        return kWarRoomStops;
    case StopList::Hall:
        return kHallStops;
    case StopList::Corridor:
        return kCorridorStops;
    }
    return {};
}

std::optional<CameraRecord> CameraStopFromScene(const SceneList& scene, int32_t id, int32_t fieldOfView)
{
    const std::string at = "CAM_" + std::to_string(id);
    const std::string look = "CAMT_" + std::to_string(id);
    const SceneEntry* from = nullptr;
    const SceneEntry* to = nullptr;
    for (const SceneEntry& entry : scene) {
        if (from == nullptr && LocatorNameEquals(entry.name, at))
            from = &entry;
        if (to == nullptr && LocatorNameEquals(entry.name, look))
            to = &entry;
    }
    if (from == nullptr || to == nullptr)
        return std::nullopt;
    return CameraRecord{from->position, to->position, fieldOfView, 0};
}

bool OfficeLoadCameraStops(OfficeEnvironment& room, std::span<const int32_t> ids, int32_t first)
{
    constexpr int32_t kOfficeFieldOfView = 60;
    std::vector<CameraRecord> stops(ids.size());
    bool all = true;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (std::optional<CameraRecord> stop = CameraStopFromScene(room.Scene(), ids[i], kOfficeFieldOfView))
            stops[i] = *stop;
        else
            all = false;
    }
    room.SetCameraStops(std::move(stops));
    OfficeCameraState().snap = true;
    (void)room.GoToCameraStop(first, false);
    return all;
}

void OfficeSetFocus(OfficeEnvironment& room, int32_t i)
{
    if (i == room.CurrentHotspot() || !room.FocusHotspot(i, false))
        return;
    const Hotspot& spot = room.Hotspots()[static_cast<size_t>(i)];
    if (spot.handler != nullptr)
        spot.handler->OnFocus(spot.argument);
    hot.cooldown = kFocusCooldown;
}

void OfficeMoveFocus(OfficeEnvironment& room, int32_t direction)
{
    const std::span<Hotspot> spots = room.Hotspots();
    const int32_t count = static_cast<int32_t>(spots.size());
    auto valid = [count](int32_t i) { return i >= 0 && i < count; };
    int32_t from = room.CurrentHotspot();
    if (!valid(from))
        return;
    int32_t at = Link(spots[static_cast<size_t>(from)], direction);
    if (!valid(at))
        return;
    for (int32_t step = 1; step < count; ++step) {
        if (Usable(spots[static_cast<size_t>(at)]))
            break;
        int32_t next = Link(spots[static_cast<size_t>(at)], direction);
        if (next == from) {
            direction = -direction;
            next = Link(spots[static_cast<size_t>(at)], direction);
        }
        if (!valid(next))
            break;
        from = at;
        at = next;
    }
    OfficeSetFocus(room, at);
}

namespace {

/// A press starts the focused object's interaction once it was selected, by a key or by the pointer's pick.
void UseFocused(OfficeEnvironment& room, float value)
{
    const int32_t i = room.CurrentHotspot();
    if (value != 1.0f || !hot.selectPressed || i < 0 || static_cast<size_t>(i) >= room.Hotspots().size())
        return;
    const Hotspot& spot = room.Hotspots()[static_cast<size_t>(i)];
    if (spot.handler != nullptr && spot.cameraStop == room.FocusedStop() && spot.disabled == 0)
        (void)OfficeStartInteraction(room);  // a refused press leaves the room's input as it stood
}

}  // namespace

void OfficeRoomInput(OfficeEnvironment& room, RoomAction action, float value)
{
    if (room.Hotspots().empty())
        return;
    switch (action) {
    case RoomAction::Select:
        hot.selectPressed = true;
        UseFocused(room, value);
        return;
    case RoomAction::Confirm:
        // The click picks the object under the pointer first, not at the next draw: one click both focuses the
        // object under the pointer and uses it, as a click after a hover does. It picks even when the pointer has
        // not moved since its last pick: an interaction begun and ended since (a call that ended at once) has
        // forgotten that pick, and the object under a resting pointer is still the one clicked.
        if (value == 1.0f) {
            hot.pickRequested = true;
            OfficePickUnderPointer(room);
        }
        UseFocused(room, value);
        return;
    case RoomAction::Move:
        if (hot.cooldown == 0 && value != 0)
            OfficeMoveFocus(room, value > 0 ? 1 : -1);
        return;
    case RoomAction::Pick:
        if (value == 1.0f)
            hot.pickRequested = true;
        return;
    }
}

void OfficeClearSelect()
{
    hot.selectPressed = false;
}

void OfficeArmSelect()
{
    hot.selectPressed = true;
}

Ray OfficePointerRay(const OfficeCamera& camera, float x, float y, float width, float height)
{
    constexpr std::array<float, 3> kUp{0, 0, 1};
    // The ray goes through the view that is drawn: in the modes whose view comes from the camera's angles (the free
    // one among them, which is not aimed at the look point) from those angles, as the view is built.
    const bool byAngles = OfficeCameraViewsByAngles(camera);
    const std::array<float, 3> forward =
        byAngles ? OfficeCameraForward(camera)
                 : Normalised({camera.look[0] - camera.position[0], camera.look[1] - camera.position[1],
                               camera.look[2] - camera.position[2]});
    const std::array<float, 3> right = byAngles ? OfficeCameraRight(camera) : Normalised(Cross(forward, kUp));
    const std::array<float, 3> up = Cross(right, forward);
    const float halfHeight = std::tan(static_cast<float>(camera.fieldOfView) * std::numbers::pi_v<float> / 360.0f);
    const float halfWidth = height > 0 ? halfHeight * width / height : halfHeight;
    const float across = width > 0 ? (2 * x / width - 1) * halfWidth : 0;
    const float down = height > 0 ? (1 - 2 * y / height) * halfHeight : 0;
    Ray ray{camera.position, {}};
    for (size_t axis = 0; axis < 3; ++axis)
        ray.direction[axis] = forward[axis] + right[axis] * across + up[axis] * down;
    ray.direction = Normalised(ray.direction);
    return ray;
}

int32_t OfficeHotspotOnRay(const OfficeEnvironment& room, const Ray& ray)
{
    const std::span<const Hotspot> spots = room.Hotspots();
    for (size_t i = 0; i < spots.size(); ++i) {
        const SceneEntry* entry = EntryOf(room, spots[i].select);
        if (entry == nullptr)
            continue;
        // The pick reaches from its centre, lowered by size / 6, as far above the object's place: the room's
        // objects stand on their places, so that an object is picked where it is seen, down to a low in-tray.
        std::array<float, 3> low = entry->position;
        low[2] -= spots[i].size / kPickDrop;
        const bool onObject = RayHitsUpright(ray, low, 2 * spots[i].size / kPickDrop, spots[i].size / kPickRadius);
        if (!onObject &&
            !(SomebodyWaitsIn(spots[i]) && RayHitsUpright(ray, entry->position, kSeatedHeight, kSeatedRadius)))
            continue;
        if (spots[i].disabled != 0)
            continue;
        return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t OfficePickHotspot(OfficeEnvironment& room, const Ray& ray)
{
    const int32_t hit = OfficeHotspotOnRay(room, ray);
    if (hit >= 0) {
        // The object in focus while the view rests elsewhere (a meeting's view of the room) is brought into view
        // from its own stop, from which the click then uses it.
        const std::span<Hotspot> spots = room.Hotspots();
        if (hit == room.CurrentHotspot() && spots[static_cast<size_t>(hit)].cameraStop != room.FocusedStop())
            (void)room.FocusHotspot(hit, false);
        OfficeSetFocus(room, hit);
        hot.selectPressed = true;
        return hit;
    }
    // A pointer over nothing of the room (or over the bars drawn on it) leaves the focus where it was, but a click
    // there must not use the object in focus: only a pick, or Enter, arms the next click.
    hot.selectPressed = false;
    return -1;
}

/// The pointer at a screen edge turns the view toward the next hotspot at the two side stops; elsewhere it picks.
int32_t OfficePickAt(OfficeEnvironment& room, float x, float y, float width, float height)
{
    const Ray ray = OfficePointerRay(OfficeCameraState(), x, y, width, height);
    (void)room.PickAt(ray.origin, ray.direction);  // the room's own objects first; the hotspots are tried after it
    if (x <= kEdgeBand - 1 && room.FocusedStop() == kLeftEdgeStop) {
        OfficeMoveFocus(room, -1);
        return room.CurrentHotspot();
    }
    if (x > width - kEdgeBand && room.FocusedStop() == kRightEdgeStop) {
        OfficeMoveFocus(room, 1);
        return room.CurrentHotspot();
    }
    return OfficePickHotspot(room, ray);
}

void OfficeRoomFrame()
{
    if (hot.cooldown > 0)
        --hot.cooldown;
    if (hot.spin >= 1.0f)
        hot.spin -= 1.0f;
    hot.spin += kSpinStep;
}

int32_t OfficeDrawHeading(const OfficeEnvironment& room, const SceneEntry& entry)
{
    if (entry.object == nullptr || (entry.object->flags & kRenderHighlight) == 0)
        return entry.heading;
    for (const Hotspot& spot : room.Hotspots()) {
        if (spot.select != entry.object.get() || spot.handler == nullptr || spot.handler->Pending(spot.argument) == 0)
            continue;
        const auto turn = static_cast<int32_t>(hot.spin * kDegreesPerTurn * kBinaryAnglePerDegree);
        return (entry.heading + turn) & kBinaryAngleMask;
    }
    return entry.heading;
}

int32_t OfficeFocusCooldown()
{
    return hot.cooldown;
}

float OfficeSpinPhase()
{
    return hot.spin;
}

void OfficeHotspotsReset()
{
    const OfficeHandlers handlers = hot.handlers;
    hot = HotspotsState{};
    hot.handlers = handlers;
}

bool OfficePickRequested()
{
    return std::exchange(hot.pickRequested, false);
}

}  // namespace office
