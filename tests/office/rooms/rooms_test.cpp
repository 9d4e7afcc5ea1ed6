// The five rooms built from the compiled "envobjs.dat" and "dynobjs.dat": every room loads with its dressed
// objects and camera stops, the office's hotspots find their objects and are picked through the office camera,
// and going in and out of the office many times gives back all the memory it took.
#include "office/interaction/hotspot_handlers.h"
#include "office/interaction/hotspots.h"
#include "office/rooms/room_dressing.h"
#include "office/tours/hall_tour.h"

#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/resource/resource_file.h"
#include "core/state/state_blocks.h"
#include "pending/audio.h"
#include "render/lighting/scene_light_sets.h"
#include "render/models/model_image.h"
#include "render/screen/screen_transitions.h"

#include "../room_files.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace office {
namespace {

class RoomsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        constexpr uint32_t kHeapBytes = 16 << 20;
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}),
                  core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({4, 0}), core::ErrorCode::Ok);
        // The meeting room draws its dressing from the scene's stream.
        ASSERT_NO_FATAL_FAILURE(files_.Open());
    }
    void TearDown() override
    {
        render::ScreenTransitionRelease();
        OfficeShutdownRooms();
        files_.Close();
        (void)core::ResShutdown();
        core::MemShutdown();
    }

    RoomFiles files_;
};

/// A camera's place, the point it looks at and its field of view.
struct View {
    std::array<float, 3> position;
    std::array<float, 3> look;
    int32_t fieldOfView;
};

/// Where a point of the office falls on an 800 x 600 screen, by the camera's own axes.
std::pair<float, float> ScreenPoint(const View& camera, const std::array<float, 3>& point)
{
    std::array<float, 3> f{}, d{};
    for (size_t a = 0; a < 3; ++a) {
        f[a] = camera.look[a] - camera.position[a];
        d[a] = point[a] - camera.position[a];
    }
    const float fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (float& c : f)
        c /= fl;
    const std::array<float, 3> right = {f[1], -f[0], 0};  // forward x up
    const float rl = std::hypot(right[0], right[1]);
    const std::array<float, 3> r = {right[0] / rl, right[1] / rl, 0};
    const std::array<float, 3> u = {r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0]};
    const float depth = d[0] * f[0] + d[1] * f[1] + d[2] * f[2];
    const float half = std::tan(static_cast<float>(camera.fieldOfView) * 3.14159265f / 360.0f);
    const float x = 400 + 400 * (d[0] * r[0] + d[1] * r[1] + d[2] * r[2]) / depth / (half * 800.0f / 600.0f);
    const float y = 300 - 300 * (d[0] * u[0] + d[1] * u[1] + d[2] * u[2]) / depth / half;
    return {x, y};
}

std::pair<float, float> ScreenPoint(const OfficeCamera& camera, const std::array<float, 3>& point)
{
    return ScreenPoint(View{camera.position, camera.look, camera.fieldOfView}, point);
}

TEST_F(RoomsTest, EveryRoomLoadsDressedAndEveryStopOfItsListIsInItsScene)
{
    ASSERT_TRUE(OfficeLoadRooms(kEnvAllRooms, files_.objects, files_.dressings));
    EXPECT_FALSE(DynObjsLoaded()) << "the dressing documents are open for the load only";
    struct Room {
        RoomIndex index;
        StopList stops;
        const char* shell;
    };
    const Room rooms[] = {{RoomIndex::Office, StopList::Office, "OFFICE_SHELL"},
                          {RoomIndex::MeetingRoom, StopList::MeetingRoom, "MEETING_SHELL"},
                          {RoomIndex::WarRoom, StopList::WarRoom, "WAR_SHELL"},
                          {RoomIndex::Hall, StopList::Hall, "HALL_SHELL"},
                          {RoomIndex::Corridor, StopList::Corridor, "CORRIDOR_SHELL"}};
    const OfficeSceneObject* firstShell = nullptr;
    for (const auto& [index, stops, shell] : rooms) {
        OfficeEnvironment& room = OfficeRoomAt(index);
        ASSERT_TRUE(room.IsLoaded()) << room.ClassName();
        const SceneEntry* walls = OfficeFindEntry(room.Scene(), shell);
        ASSERT_NE(walls, nullptr) << room.ClassName();
        ASSERT_NE(walls->object, nullptr) << room.ClassName();
        if (firstShell == nullptr)
            firstShell = walls->object.get();
        else
            EXPECT_NE(walls->object->model, firstShell->model) << room.ClassName() << " has walls of its own";
        for (int32_t id : OfficeStopIds(stops))
            EXPECT_TRUE(CameraStopFromScene(room.Scene(), id, 60)) << room.ClassName() << " stop " << id;
        // Entries without an object come first, then by render order.
        bool seenObject = false;
        for (const SceneEntry& entry : room.Scene()) {
            EXPECT_FALSE(seenObject && entry.object == nullptr) << entry.name;
            seenObject = seenObject || entry.object != nullptr;
        }
    }
    SceneList& office = OfficeRoomAt(RoomIndex::Office).Scene();
    EXPECT_EQ(OfficeFindEntry(office, "ICON_PHONE")->object, nullptr) << "a locator no document dresses stays empty";
    const OfficeSceneObject* phone = OfficeFindEntry(office, "SELECT_PHONE")->object.get();
    ASSERT_NE(phone, nullptr);
    EXPECT_NE(phone->flags & kRenderHighlight, 0u) << "selectable objects spin while work waits";
    ASSERT_NE(phone->model, nullptr);
    EXPECT_EQ(phone->model->Bytes().size(),
              core::ResGetItemSize(files_.objects, static_cast<uint32_t>(phone->resource)));

    // One chair model serves the office's chairs and all twelve of the meeting room's.
    const OfficeSceneObject* officeChair = OfficeFindEntry(office, "select_Conver")->object.get();
    const OfficeSceneObject* meetingChair =
        OfficeFindEntry(OfficeRoomAt(RoomIndex::MeetingRoom).Scene(), "Sel_Chair_12")->object.get();
    ASSERT_NE(officeChair, nullptr);
    ASSERT_NE(meetingChair, nullptr);
    EXPECT_EQ(officeChair->model, meetingChair->model);
}

// The Hall of Legends has a numbered case for each of the 25 legends, dressed with its case, helmet, bust base and
// selection frame, a picture behind from the second on, and empty places for the trophy and the bust that the hall
// chooses (no franchise is open, so no legend earned a trophy); the
// documents it makes them from are there by name.
TEST_F(RoomsTest, TheHallHasAPlaceOfEachKindForEveryLegendAndTheDocumentsOfItsTable)
{
    ASSERT_TRUE(OfficeLoadRooms(kEnvAllRooms, files_.objects, files_.dressings));
    SceneList& hall = OfficeRoomAt(RoomIndex::Hall).Scene();
    struct Kind {
        const char* prefix;
        int first;
        bool dressed;
    };
    constexpr Kind kKinds[] = {{"HOL_Case_", 1, true}, {"HOL_helmet_", 1, true},  {"HOL_BustBase_", 1, true},
                               {"HOL_BG_", 2, true},   {"HOL_trophy_", 1, false}, {"HOL_bust_", 1, false},
                               {"HOL_sel_", 1, true}};
    constexpr int kLegends = 25;
    for (const Kind& kind : kKinds) {
        for (int k = 1; k <= kLegends; ++k) {
            char name[kLocatorNameLength + 1];
            std::snprintf(name, sizeof name, "%s%02d", kind.prefix, k);
            const SceneEntry* entry = OfficeFindEntry(hall, name);
            if (k < kind.first) {
                EXPECT_EQ(entry, nullptr) << name;
                continue;
            }
            ASSERT_NE(entry, nullptr) << name;
            EXPECT_EQ(entry->object != nullptr, kind.dressed) << name;
        }
    }
    // Cases stand apart: no two in one place.
    for (int a = 1; a <= kLegends; ++a)
        for (int b = a + 1; b <= kLegends; ++b) {
            char first[16];
            char second[16];
            std::snprintf(first, sizeof first, "HOL_Case_%02d", a);
            std::snprintf(second, sizeof second, "HOL_Case_%02d", b);
            EXPECT_NE(OfficeFindEntry(hall, first)->position, OfficeFindEntry(hall, second)->position) << a << b;
        }

    ASSERT_TRUE(DynObjsLoad(files_.objects, files_.dressings));
    for (const char* document : {"HOL_Case", "HOL_Helmet", "HOL_BG", "Trophy_ConfB", "Trophy_ConfA", "Trophy_Final",
                                 "Trophy_KGL", "Trophy_Other", "HOL_selection", "HOL_selectionOn"})
        EXPECT_TRUE(DynObjsChoose(document).has_value()) << document;
    DynObjsFree();
}

// Choosing a case in the hall moves its camera stops by that case's place: for every case the case view stands in
// front of it inside the hall, on the side it faces, and looks at it; the group view stands inside the hall too.
TEST_F(RoomsTest, EveryHallCaseIsViewedFromInsideTheHallOnTheSideItFaces)
{
    ASSERT_TRUE(OfficeLoadRooms(kEnvAllRooms, files_.objects, files_.dressings));
    OfficeSwitchRoom(RoomIndex::Hall);
    OfficeEnvironment& hall = GetCurrentOfficeEnv();
    ASSERT_EQ(hall.Descriptor().identity, kEnvHall);
    // The hall's floor, in the office's axes (x, then the file's -z, with z up), as the shell's first part lays it.
    constexpr float kMinX = -0.4f;
    constexpr float kMaxX = 9.0f;
    constexpr float kMinY = -22.0f;
    constexpr float kMaxY = 15.0f;
    constexpr int32_t kCaseStop = 1;
    constexpr int32_t kGroupStop = 0;
    constexpr float kAngleToRadians = 2 * 3.14159265f / 16777216.0f;
    for (int32_t n = 1; n < 25; ++n) {
        for (int step = 0; step < 600 && !OfficeCameraIsSettled(); ++step)
            OfficeCameraUpdate();
        SelectCase(n);
        ASSERT_EQ(HallSelectedCase(), n);
        char name[16];
        std::snprintf(name, sizeof name, "HOL_Case_%02d", n + 1);
        const SceneEntry* showcase = OfficeFindEntry(hall.Scene(), name);
        ASSERT_NE(showcase, nullptr) << name;
        const CameraRecord& view = hall.CameraStops()[kCaseStop];
        const CameraRecord& group = hall.CameraStops()[kGroupStop];
        for (const CameraRecord* stop : {&view, &group}) {
            EXPECT_GT(stop->position[0], kMinX) << name;
            EXPECT_LT(stop->position[0], kMaxX) << name;
            EXPECT_GT(stop->position[1], kMinY) << name;
            EXPECT_LT(stop->position[1], kMaxY) << name;
        }
        // The case faces along its heading; the camera stands on that side and looks back at the case.
        const float angle = static_cast<float>(showcase->heading) * kAngleToRadians;
        const std::array<float, 2> facing{std::sin(angle), std::cos(angle)};
        const std::array<float, 2> out{view.position[0] - showcase->position[0],
                                       view.position[1] - showcase->position[1]};
        EXPECT_GT(out[0] * facing[0] + out[1] * facing[1], 1.0f) << name << " is seen from the side it faces";
        EXPECT_NEAR(view.look[0], showcase->position[0], 0.3f) << name;
        EXPECT_NEAR(view.look[1], showcase->position[1], 0.3f) << name;
    }
}

TEST_F(RoomsTest, TheOfficeHotspotsFindTheirObjectsAndThePhoneIsPickedWhereItIsSeen)
{
    ASSERT_TRUE(OfficeLoadRooms(kEnvOffice, files_.objects, files_.dressings));
    OfficeSwitchRoom(RoomIndex::Office);
    OfficeEnvironment& room = GetCurrentOfficeEnv();
    ASSERT_TRUE(room.IsActive());
    // Entering set the room up: its stops with the desk's current, its hotspots and its seats.
    EXPECT_EQ(room.FocusedStop(), 4);
    EXPECT_EQ(room.SeatLookup(0, 13, 0), 1);
    std::span<Hotspot> spots = room.Hotspots();
    ASSERT_EQ(spots.size(), 6u);
    EXPECT_EQ(room.CurrentHotspot(), 0);
    for (const Hotspot& spot : spots)
        EXPECT_NE(spot.select, nullptr) << spot.selectName;
    OfficeCameraUpdate();  // the first move after entering jumps to the stop
    const OfficeCamera& camera = OfficeCameraState();

    // Where the phone's pick centre falls on an 800 x 600 screen, by the camera's own axes.
    const SceneEntry* phone = OfficeFindEntry(room.Scene(), "SELECT_PHONE");
    std::array<float, 3> centre = phone->position;
    centre[2] -= spots[3].size / 6;
    const auto [x, y] = ScreenPoint(camera, centre);
    ASSERT_GT(x, 0);
    ASSERT_LT(x, 800);
    EXPECT_EQ(OfficePickAt(room, x, y, 800, 600), 3);
    EXPECT_EQ(room.CurrentHotspot(), 3);
    EXPECT_EQ(OfficePickAt(room, 5, 5, 800, 600), -1) << "the ceiling corner holds no hotspot";

    // The visitor's chair is seen from the stop its hotspot keeps, left of the task panel that covers the right
    // third, and whoever sits there is seen at his seat.
    EXPECT_EQ(spots[2].selectName, "select_Conver");
    EXPECT_EQ(spots[2].cameraStop, 4);
    const SceneEntry* seat = OfficeFindEntry(room.Scene(), "Chair_01");
    ASSERT_NE(seat, nullptr);
    std::array<float, 3> head = seat->position;
    head[2] += 1.2f;
    const auto [headX, headY] = ScreenPoint(camera, head);
    EXPECT_GT(headX, 40);
    EXPECT_LT(headX, 520);
    EXPECT_GT(headY, 60);
    EXPECT_LT(headY, 540);
    std::array<float, 3> chairCentre = OfficeFindEntry(room.Scene(), "select_Conver")->position;
    chairCentre[2] -= spots[2].size / 6;
    const auto [chairX, chairY] = ScreenPoint(camera, chairCentre);
    EXPECT_EQ(OfficePickAt(room, chairX, chairY, 800, 600), 2);

    // The objects stand on their places: a pointer on the low in-tray, just above its place on the desk, picks it.
    std::array<float, 3> tray = OfficeFindEntry(room.Scene(), "SELECT_INBOX")->position;
    tray[2] += 0.04f;
    const auto [trayX, trayY] = ScreenPoint(camera, tray);
    EXPECT_EQ(OfficePickAt(room, trayX, trayY, 800, 600), 1);
}

// Whoever a room's seating places sits at a place of its scene, beside the chair that speaks to him; the head
// skivor has his own place in every room where people sit down with him, and stands there clear of every chair.
TEST_F(RoomsTest, EveryRoomHasThePlacesThatItsSeatingSitsPeopleAt)
{
    ASSERT_TRUE(OfficeLoadRooms(kEnvAllRooms, files_.objects, files_.dressings));
    constexpr int32_t kHeadSeat = 0;
    constexpr float kNearTheChair = 0.5f;
    constexpr float kClearOfTheChair = 0.4f;
    const int32_t chairModel =
        OfficeFindEntry(OfficeRoomAt(RoomIndex::Office).Scene(), "select_Conver")->object->resource;
    struct Seating {
        RoomIndex room;
        SeatTable table;
        bool headSits;
    };
    constexpr Seating kSeatings[] = {{RoomIndex::Office, SeatTable::Office, true},
                                     {RoomIndex::MeetingRoom, SeatTable::MeetingRoom, true},
                                     {RoomIndex::WarRoom, SeatTable::WarRoom, true},
                                     {RoomIndex::Hall, SeatTable::Hall, false}};
    for (const Seating& seating : kSeatings) {
        SceneList& scene = OfficeRoomAt(seating.room).Scene();
        const std::string name(OfficeRoomAt(seating.room).ClassName());
        if (seating.headSits) {
            const std::optional<Placement> head = OfficeSeatPlacement(scene, kHeadSeat);
            ASSERT_TRUE(head) << name << ": the head skivor's place";
            for (const SceneEntry& entry : scene) {
                if (entry.object == nullptr || entry.object->resource != chairModel)
                    continue;
                EXPECT_GT(std::hypot(head->position[0] - entry.position[0], head->position[1] - entry.position[1]),
                          kClearOfTheChair)
                    << name << ": the head skivor stands in " << entry.name;
            }
        }
        for (const SeatRow& row : OfficeSeatTable(seating.table)) {
            if (row.seat == kHeadSeat)
                continue;
            const std::optional<Placement> seat = OfficeSeatPlacement(scene, row.seat);
            ASSERT_TRUE(seat) << name << ": seat " << row.seat;
            const SceneEntry* chair = OfficeFindEntry(scene, row.chair);
            ASSERT_NE(chair, nullptr) << name << ": " << row.chair;
            if (seating.headSits) {
                EXPECT_LT(std::hypot(seat->position[0] - chair->position[0], seat->position[1] - chair->position[1]),
                          kNearTheChair)
                    << name << ": seat " << row.seat << " at " << row.chair;
            }
        }
    }
}

// Whoever sits in a conversation chair, and whatever stands at a hotspot to be looked at, is seen from the camera
// stop of its hotspot: face on, from the side it faces, left of the task panel that covers the right third, with no
// other seated or standing head near the camera or in the line of sight.
TEST_F(RoomsTest, EachHotspotsStopSeesWhatSitsOrStandsThereFaceOnAndClearOfEveryHead)
{
    ASSERT_TRUE(OfficeLoadRooms(kEnvAllRooms, files_.objects, files_.dressings));
    constexpr float kSeatedHead = 1.2f;
    constexpr float kStandingHead = 1.75f;
    constexpr float kHeadClearance = 0.3f;
    constexpr float kCameraClearance = 1.0f;
    constexpr float kAngleToRadians = 2 * 3.14159265f / 16777216.0f;
    constexpr int32_t kHeadSeat = 0;
    struct Target {
        std::string name;  ///< the seat or the object
        std::array<float, 3> point;
        int32_t heading;
        int32_t stop;
    };
    struct Seating {
        RoomIndex room;
        SeatTable table;
        std::vector<std::pair<std::string_view, float>> objects;  ///< a hotspot's object and the height seen
    };
    const Seating kSeatings[] = {
        {RoomIndex::Office, SeatTable::Office, {{"SELECT_TV", 0.4f}, {"SELECT_TROPHY", 1.0f}}},
        {RoomIndex::MeetingRoom, SeatTable::MeetingRoom, {{"M_Television", 0.4f}}},
        {RoomIndex::WarRoom, SeatTable::WarRoom, {}},
    };
    for (const Seating& seating : kSeatings) {
        OfficeSwitchRoom(seating.room);
        OfficeEnvironment& room = GetCurrentOfficeEnv();
        const std::string roomName(room.ClassName());
        const std::span<const Hotspot> spots = room.Hotspots();
        const std::span<const CameraRecord> stops = room.CameraStops();
        std::vector<Target> targets;
        std::vector<std::array<float, 3>> heads;
        const std::optional<Placement> standing = OfficeSeatPlacement(room.Scene(), kHeadSeat);
        ASSERT_TRUE(standing) << roomName;
        heads.push_back({standing->position[0], standing->position[1], standing->position[2] + kStandingHead});
        for (const SeatRow& row : OfficeSeatTable(seating.table)) {
            if (row.seat == kHeadSeat)
                continue;
            const std::optional<Placement> seat = OfficeSeatPlacement(room.Scene(), row.seat);
            ASSERT_TRUE(seat) << roomName << " seat " << row.seat;
            // The sitter faces the way his chair does.
            const SceneEntry* chair = OfficeFindEntry(room.Scene(), row.chair);
            ASSERT_NE(chair, nullptr) << roomName << " " << row.chair;
            const std::array<float, 3> head{seat->position[0], seat->position[1], seat->position[2] + kSeatedHead};
            heads.push_back(head);
            ASSERT_LT(static_cast<size_t>(row.hotspot), spots.size()) << roomName;
            targets.push_back({chair->name, head, chair->heading, spots[static_cast<size_t>(row.hotspot)].cameraStop});
        }
        for (const auto& [name, height] : seating.objects) {
            const auto spot = std::ranges::find(spots, name, &Hotspot::selectName);
            ASSERT_NE(spot, spots.end()) << roomName << " " << name;
            const SceneEntry* object = OfficeFindEntry(room.Scene(), name);
            ASSERT_NE(object, nullptr) << roomName << " " << name;
            targets.push_back({object->name,
                               {object->position[0], object->position[1], object->position[2] + height},
                               object->heading,
                               spot->cameraStop});
        }
        for (const Target& target : targets) {
            ASSERT_LT(static_cast<size_t>(target.stop), stops.size()) << roomName << " " << target.name;
            const CameraRecord& stop = stops[static_cast<size_t>(target.stop)];
            const std::string where = roomName + " " + target.name + " from stop " + std::to_string(target.stop);
            const auto [x, y] = ScreenPoint(View{stop.position, stop.look, stop.fieldOfView}, target.point);
            EXPECT_GT(x, 40) << where;
            EXPECT_LT(x, 540) << where;
            EXPECT_GT(y, 60) << where;
            EXPECT_LT(y, 540) << where;
            const float angle = static_cast<float>(target.heading) * kAngleToRadians;
            // A heading of 0 faces the description's +z, which is the office's -y.
            const std::array<float, 2> facing{std::sin(angle), -std::cos(angle)};
            const std::array<float, 3> sight{target.point[0] - stop.position[0], target.point[1] - stop.position[1],
                                             target.point[2] - stop.position[2]};
            EXPECT_LT(sight[0] * facing[0] + sight[1] * facing[1], 0) << where << ": seen from the side it faces";
            const float length = std::sqrt(sight[0] * sight[0] + sight[1] * sight[1] + sight[2] * sight[2]);
            for (const std::array<float, 3>& head : heads) {
                const std::array<float, 3> to{head[0] - stop.position[0], head[1] - stop.position[1],
                                              head[2] - stop.position[2]};
                const float reach = std::sqrt(to[0] * to[0] + to[1] * to[1] + to[2] * to[2]);
                EXPECT_GT(reach, kCameraClearance) << where << ": a head at the camera";
                const float along = (to[0] * sight[0] + to[1] * sight[1] + to[2] * sight[2]) / length;
                if (head == target.point || along <= 0 || along >= length - kHeadClearance)
                    continue;
                EXPECT_GT(std::sqrt(reach * reach - along * along), kHeadClearance) << where << ": a head in the way";
            }
        }
    }
}

// The task panel covers the right third of the screen over the rooms; in the meeting room, where every chair may be
// taken, nothing that is in view from a stop of the room's objects (a chair's, the computer's at the head of the
// table, and the close views of the computer, the in-tray and the television at the table's foot) stands behind it:
// no chair, no seated head and not the head skivor standing at the table's head.
TEST_F(RoomsTest, NobodyInTheMeetingRoomIsSeenBehindTheTaskPanel)
{
    ASSERT_TRUE(OfficeLoadRooms(kEnvAllRooms, files_.objects, files_.dressings));
    OfficeSwitchRoom(RoomIndex::MeetingRoom);
    OfficeEnvironment& room = GetCurrentOfficeEnv();
    constexpr float kSeatedHead = 1.2f;
    constexpr float kStandingHead = 1.75f;
    constexpr float kChairBack = 1.0f;
    constexpr float kPanelLeft = 540;
    constexpr int32_t kHeadSeat = 0;
    constexpr uint8_t kNoCloseUp = 255;
    struct Seen {
        std::string what;
        std::array<float, 3> point;
    };
    std::vector<Seen> seen;
    for (const SeatRow& row : OfficeSeatTable(SeatTable::MeetingRoom)) {
        const std::optional<Placement> seat = OfficeSeatPlacement(room.Scene(), row.seat);
        ASSERT_TRUE(seat) << "seat " << row.seat;
        const float height = row.seat == kHeadSeat ? kStandingHead : kSeatedHead;
        seen.push_back(
            {"seat " + std::to_string(row.seat), {seat->position[0], seat->position[1], seat->position[2] + height}});
    }
    for (const SceneEntry& entry : room.Scene())
        if (entry.name.starts_with("Sel_Chair_"))
            seen.push_back({entry.name, {entry.position[0], entry.position[1], entry.position[2] + kChairBack}});
    const std::span<const CameraRecord> stops = room.CameraStops();
    std::set<size_t> roomStops;
    for (const Hotspot& spot : room.Hotspots()) {
        roomStops.insert(spot.cameraStop);
        if (spot.closeUp != kNoCloseUp)
            roomStops.insert(spot.closeUp);
    }
    ASSERT_EQ(roomStops, (std::set<size_t>{0, 1, 2, 3, 4})) << "every view of the room is looked through";
    for (const size_t stop : roomStops) {
        ASSERT_LT(stop, stops.size());
        const View view{stops[stop].position, stops[stop].look, stops[stop].fieldOfView};
        for (const auto& [what, point] : seen) {
            std::array<float, 3> sight{};
            for (size_t a = 0; a < 3; ++a)
                sight[a] = point[a] - view.position[a];
            const float depth = sight[0] * (view.look[0] - view.position[0]) +
                                sight[1] * (view.look[1] - view.position[1]) +
                                sight[2] * (view.look[2] - view.position[2]);
            const auto [x, y] = ScreenPoint(view, point);
            if (depth <= 0 || x < 0 || x > 800 || y < 0 || y > 600)
                continue;
            EXPECT_LT(x, kPanelLeft) << what << " from stop " << stop;
        }
    }
}

// A look at the trophy case goes from cell to cell through the office's stops 11 to 28: each stands in front of the
// case, on the side it faces, and looks at a point inside it.
TEST_F(RoomsTest, EveryTrophyCellsStopLooksIntoTheCaseFromItsFront)
{
    ASSERT_TRUE(OfficeLoadRooms(kEnvOffice, files_.objects, files_.dressings));
    OfficeSwitchRoom(RoomIndex::Office);
    OfficeEnvironment& room = GetCurrentOfficeEnv();
    const SceneEntry* trophyCase = OfficeFindEntry(room.Scene(), "SELECT_TROPHY");
    ASSERT_NE(trophyCase, nullptr);
    constexpr int32_t kFirstCellStop = 11;
    constexpr int32_t kLastCellStop = 28;
    constexpr float kHalfWidth = 1.0f;
    constexpr float kHeight = 2.0f;
    constexpr float kAngleToRadians = 2 * 3.14159265f / 16777216.0f;
    const float angle = static_cast<float>(trophyCase->heading) * kAngleToRadians;
    const std::array<float, 2> facing{std::sin(angle), -std::cos(angle)};
    for (int32_t i = kFirstCellStop; i <= kLastCellStop; ++i) {
        ASSERT_LT(static_cast<size_t>(i), room.CameraStops().size());
        const CameraRecord& stop = room.CameraStops()[static_cast<size_t>(i)];
        const std::array<float, 2> out{stop.position[0] - trophyCase->position[0],
                                       stop.position[1] - trophyCase->position[1]};
        EXPECT_GT(out[0] * facing[0] + out[1] * facing[1], 0.5f) << "stop " << i << " stands in front of the case";
        const std::array<float, 2> look{stop.look[0] - trophyCase->position[0], stop.look[1] - trophyCase->position[1]};
        EXPECT_LT(std::fabs(look[0] * facing[1] - look[1] * facing[0]), kHalfWidth) << "stop " << i;
        EXPECT_GT(stop.look[2], trophyCase->position[2]) << "stop " << i;
        EXPECT_LT(stop.look[2], trophyCase->position[2] + kHeight) << "stop " << i;
    }
}

TEST_F(RoomsTest, EnteringAndLeavingTheOfficeTwentyTimesGivesBackItsMemory)
{
    const core::MemHeapStats before = core::MemStats(core::MemHeapId::Main);
    for (int visit = 0; visit < 20; ++visit) {
        ASSERT_TRUE(OfficeLoadRooms(kEnvAllRooms, files_.objects, files_.dressings));
        OfficeSwitchRoom(RoomIndex::Office);
        ASSERT_EQ(GetCurrentOfficeEnv().Hotspots().size(), 6u);
        OfficeSwitchRoom(RoomIndex::MeetingRoom);
        ASSERT_EQ(GetCurrentOfficeEnv().Hotspots().size(), 15u);
        OfficeSwitchRoom(RoomIndex::Hall);
        OfficeSwitchRoom(RoomIndex::Corridor);
        OfficeSwitchRoom(RoomIndex::WarRoom);
        OfficeShutdownRooms();
        for (int32_t r = 0; r < kRoomCount; ++r)
            ASSERT_FALSE(OfficeRoomAt(static_cast<RoomIndex>(r)).IsLoaded());
    }
    const core::MemHeapStats after = core::MemStats(core::MemHeapId::Main);
    EXPECT_EQ(after.usedBlocks, before.usedBlocks);
    EXPECT_EQ(after.usedBytes, before.usedBytes);
}

int32_t OfficeEvening()
{
    return OfficeLightSet(2, 1);
}

// Each room lights the scene with its own set as it is entered: the office by its grade and hour, the meeting room
// by the dressing it falls on, the others one set each.
TEST_F(RoomsTest, EachRoomPutsItsLightSetOnTheSceneAsItIsEntered)
{
    ASSERT_TRUE(OfficeLoadRooms(kEnvAllRooms, files_.objects, files_.dressings));
    const auto lit = [](RoomIndex index, int32_t set) {
        OfficeSwitchRoom(index);
        const OfficeEnvironment& room = GetCurrentOfficeEnv();
        EXPECT_EQ(room.LightSet(), set) << room.ClassName();
        EXPECT_EQ(render::SceneLights().sun.colour, render::RoomLightSetData(set)->sun.colour) << room.ClassName();
    };
    lit(RoomIndex::Office, OfficeLightSet(1, 0));
    lit(RoomIndex::WarRoom, 19);
    lit(RoomIndex::Hall, 15);
    lit(RoomIndex::Corridor, 12);
    OfficeSetLightChoice(OfficeEvening);
    lit(RoomIndex::Office, 9);
    OfficeSetLightChoice(nullptr);
    std::array<bool, 3> seen{};
    for (int visit = 0; visit < 40; ++visit) {
        OfficeSwitchRoom(RoomIndex::MeetingRoom);
        const OfficeEnvironment& meeting = GetCurrentOfficeEnv();
        ASSERT_EQ(meeting.LightSet(), 16 + meeting.DressingVariant());
        seen[static_cast<size_t>(meeting.DressingVariant())] = true;
        OfficeSwitchRoom(RoomIndex::Office);
    }
    EXPECT_EQ(seen, (std::array<bool, 3>{true, true, true})) << "the meeting room is seen in all three lights";
}

std::vector<std::pair<std::string, int32_t>> drawn;

TEST_F(RoomsTest, TheDrawPassesDrawOpaqueObjectsFirstAndAPointerPressPicksAtTheFirstPass)
{
    drawn.clear();
    ASSERT_TRUE(OfficeLoadRooms(kEnvOffice, files_.objects, files_.dressings));
    OfficeSwitchRoom(RoomIndex::Office);
    OfficeEnvironment& room = GetCurrentOfficeEnv();
    OfficeFindEntry(room.Scene(), "MUG_1")->object->flags |= kRenderAlpha;
    OfficeSetObjectDraw([](const OfficeSceneObject& object, const std::array<float, 3>&, int32_t) {
        drawn.emplace_back(object.model != nullptr ? "model" : "none", object.resource);
    });
    size_t dressed = 0;
    for (const SceneEntry& entry : room.Scene())
        dressed += entry.object != nullptr ? 1 : 0;
    EXPECT_EQ(OfficeDrawPass1(0, 0), 1);
    EXPECT_EQ(drawn.size(), dressed - 1) << "every object but the mug";
    drawn.clear();
    EXPECT_EQ(OfficeDrawPass3(0, 0), 1);
    EXPECT_EQ(drawn.size(), 1u) << "the mug, drawn with alpha";

    // A press at the screen's middle from the desk: the pick waits for the next opaque pass.
    OfficeCameraUpdate();
    OfficeSetPointer(400, 300, 800, 600);
    const int32_t before = room.CurrentHotspot();
    OfficeRoomInput(room, RoomAction::Pick, 1.0f);
    EXPECT_EQ(room.CurrentHotspot(), before);
    OfficeSetObjectDraw(nullptr);
    EXPECT_EQ(OfficeDrawPass1(0, 0), 1);
    EXPECT_FALSE(OfficePickRequested()) << "the pass took the request";
}

struct TvHandler : InteractionHandler {
    void OnFocus(int32_t) override {}
    bool Activate(int32_t) override { return true; }
    bool End(int32_t) override { return true; }
    int32_t Pending(int32_t) override { return 0; }
};
int viewShown = 0;
std::vector<int32_t> directorPhases;

TEST_F(RoomsTest, ACameraLandingMovesTheCameraOnceAndOpensTheTelevisionsCloseUp)
{
    viewShown = 0;
    directorPhases.clear();
    TvHandler tv;
    OfficeSetHandlers({.television = &tv});
    OfficeSetCloseUpHandlers(&tv, nullptr);
    OfficeSetTransitionHooks(
        {[](int32_t phase) { directorPhases.push_back(phase); }, [] { return true; }, [] { ++viewShown; }});
    ASSERT_TRUE(OfficeLoadRooms(kEnvOffice, files_.objects, files_.dressings));
    OfficeSwitchRoom(RoomIndex::Office);
    OfficeEnvironment& room = GetCurrentOfficeEnv();
    ASSERT_EQ(room.FocusedStop(), 4);

    // A landing on the television's stop: remembered at once, reached when the transition says so.
    room.RequestCameraStop(5, 2, nullptr);
    EXPECT_EQ(room.RememberedStop(), 5);
    directorPhases.clear();  // what the renderer's transition itself reported
    OfficeTransitionCallback(1, 0.5f);
    EXPECT_EQ(room.FocusedStop(), 4) << "not before the transition's end";
    OfficeTransitionCallback(1, 1.0f);
    EXPECT_EQ(room.FocusedStop(), 5);
    EXPECT_TRUE(OfficeCameraMoved());
    EXPECT_TRUE(OfficeArrivalHandled());
    EXPECT_EQ(viewShown, 1) << "no interaction runs: back to the office view";
    EXPECT_EQ(directorPhases.size(), 2u) << "the director hears every call";

    // The next landing request only clears the handled arrival.
    room.RequestCameraStop(4, 2, nullptr);
    EXPECT_FALSE(OfficeArrivalHandled());
    EXPECT_EQ(room.FocusedStop(), 5);

    ASSERT_TRUE(room.FocusHotspot(5, true));  // the television
    ASSERT_TRUE(OfficeStartInteraction(room));
    OfficeTransitionCallback(1, 1.0f);
    EXPECT_TRUE(OfficeCloseUpOpen());

    // Straight moves need no transition.
    room.RequestCameraStop(6, 0, nullptr);
    EXPECT_EQ(room.FocusedStop(), 6);
    OfficeSetTransitionHooks({});
    OfficeSetCloseUpHandlers(nullptr, nullptr);
    OfficeSetHandlers({});
}

int musicWaits = 0;
int levelWaits = 0;
int televisionEnds = 0;
std::array<bool, 4> soundFlags{};
struct CountingTelevision : TvHandler {
    bool End(int32_t) override
    {
        ++televisionEnds;
        return true;
    }
};

// Leaving a room ends the object in use, fades the music and closes every screen, waiting for both; the meeting
// room lets its sound flag go as it is left.
TEST_F(RoomsTest, LeavingARoomEndsTheObjectInUseAndWaitsForTheMusicAndTheScreens)
{
    musicWaits = 0;
    levelWaits = 0;
    televisionEnds = 0;
    soundFlags = {};
    CountingTelevision tv;
    OfficeSetHandlers({.television = &tv});
    OfficeScreenHooks hooks;
    hooks.musicFadeOutAndWait = [] { ++musicWaits; };
    hooks.closeAllLevelsAndWait = [] { ++levelWaits; };
    hooks.soundFlag = [](int32_t index, bool on) { soundFlags.at(static_cast<size_t>(index)) = on; };
    OfficeSetScreenHooks(hooks);
    ASSERT_TRUE(OfficeLoadRooms(kEnvOffice | kEnvMeetingRoom, files_.objects, files_.dressings));
    OfficeSwitchRoom(RoomIndex::Office);
    OfficeEnvironment& office = GetCurrentOfficeEnv();
    ASSERT_TRUE(office.FocusHotspot(5, true));  // the television
    ASSERT_TRUE(OfficeStartInteraction(office));
    ASSERT_EQ(office.InteractionState(), 1);

    OfficeSwitchRoom(RoomIndex::MeetingRoom);
    EXPECT_EQ(televisionEnds, 1) << "the television was in use";
    EXPECT_EQ(office.InteractionState(), 0);
    EXPECT_EQ(musicWaits, 1);
    EXPECT_EQ(levelWaits, 1);

    soundFlags[kOfficeSoundFlagMeeting] = true;
    OfficeSwitchRoom(RoomIndex::Office);
    EXPECT_FALSE(soundFlags[kOfficeSoundFlagMeeting]) << "the meeting room's flag";
    EXPECT_EQ(televisionEnds, 1) << "nothing was in use in the meeting room";
    EXPECT_EQ(musicWaits, 2);
    EXPECT_EQ(levelWaits, 2);
    OfficeSetScreenHooks({});
    OfficeSetHandlers({});
}

// A move asked for from a screen's script waits for the office's next step: the screens that the leave closes are
// not closed under the script that asked.
TEST_F(RoomsTest, AMoveAskedForFromAScreenIsMadeAtTheNextStep)
{
    levelWaits = 0;
    OfficeScreenHooks hooks;
    hooks.closeAllLevelsAndWait = [] { ++levelWaits; };
    OfficeSetScreenHooks(hooks);
    ASSERT_TRUE(OfficeLoadRooms(kEnvOffice | kEnvHall, files_.objects, files_.dressings));
    OfficeSwitchRoom(RoomIndex::Office);
    const int waitsBefore = levelWaits;

    OfficeRequestSwitchRoom(RoomIndex::Hall);
    EXPECT_EQ(OfficeCurrentRoomIndex(), RoomIndex::Office);
    EXPECT_EQ(levelWaits, waitsBefore) << "nothing is closed yet";
    OfficeSwitchPending();
    EXPECT_EQ(OfficeCurrentRoomIndex(), RoomIndex::Hall);
    EXPECT_EQ(levelWaits, waitsBefore + 1);
    OfficeSwitchPending();
    EXPECT_EQ(levelWaits, waitsBefore + 1) << "one request, one move";
    OfficeSwitchRoom(RoomIndex::Office);
    OfficeSetScreenHooks({});
}

// The office's people are bound to rows by the room they stand in (the hall shows its best skivor), before the
// next office's rooms come up: a session that ended in the hall must not leave the next one in it.
TEST_F(RoomsTest, ANewOfficeStartsInTheOfficeButARoomThatIsUpKeepsItsState)
{
    ASSERT_TRUE(OfficeLoadRooms(kEnvOffice | kEnvHall, files_.objects, files_.dressings));
    OfficeSwitchRoom(RoomIndex::Hall);
    ASSERT_EQ(OfficeCurrentRoomIndex(), RoomIndex::Hall);
    OfficeCameraState().goal = {1, 2, 3};
    EXPECT_FALSE(OfficeRoomsReset()) << "the hall is entered";
    EXPECT_EQ(OfficeCurrentRoomIndex(), RoomIndex::Hall);
    EXPECT_EQ(OfficeCameraState().goal, (std::array<float, 3>{1, 2, 3}));

    OfficeShutdownRooms();
    ASSERT_EQ(OfficeCurrentRoomIndex(), RoomIndex::Hall) << "the premise: the rooms' shutdown keeps the index";
    EXPECT_TRUE(OfficeRoomsReset());
    EXPECT_EQ(OfficeCurrentRoomIndex(), RoomIndex::Office);
    EXPECT_FALSE(OfficeArrivalHandled());
    EXPECT_FALSE(OfficeCameraMoved());
    EXPECT_TRUE(OfficeCameraState().snap);
}

}  // namespace
}  // namespace office
