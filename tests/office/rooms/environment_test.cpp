// The rooms' shared machinery: the room table and its environment bits, moving between rooms, hotspots found by
// name in a room's scene, camera stops that wait for the camera to settle, the seating table and the task prompts.
#include "office/interaction/help_hints.h"
#include "office/rooms/environment.h"

#include <gtest/gtest.h>

namespace office {
namespace {

// Bits 1, 2, 4, 64 and 128 each have a room; 256, 8 and 0 have none and fall back to the office.
// Since bit 1 is the office as well, its own entry cannot be told from the fallback by the result.
TEST(OfficeRooms, EnvironmentBitsNameTheirRoomsAndUnknownBitsTheOffice)
{
    const std::pair<uint32_t, RoomIndex> cases[] = {
        {1, RoomIndex::Office},     {2, RoomIndex::MeetingRoom}, {4, RoomIndex::WarRoom}, {64, RoomIndex::Hall},
        {128, RoomIndex::Corridor}, {256, RoomIndex::Office},    {8, RoomIndex::Office},  {0, RoomIndex::Office}};
    for (const auto& [bit, room] : cases)
        EXPECT_EQ(OfficeRoomForEnv(bit), room) << "bit " << bit;
    EXPECT_EQ(OfficeRoomAt(RoomIndex::Hall).ClassName(), "HallOfLegends");
    EXPECT_EQ(OfficeRoomAt(RoomIndex::Office).Descriptor().objectSet, 57);
    EXPECT_EQ(OfficeRoomAt(RoomIndex::WarRoom).Descriptor().objectSet, 129);
}

TEST(OfficeRooms, ARoomThatIsNotLoadedCannotBeEntered)
{
    // The rooms live in a table shared by the whole program, so this must hold first: with the war
    // room loaded, the switch below would be no test of a refusal.
    ASSERT_FALSE(OfficeRoomAt(RoomIndex::WarRoom).IsLoaded());
    const RoomIndex before = OfficeCurrentRoomIndex();
    // The switch reports nothing here; its refusal shows in the unchanged index and in a war room
    // that did not become active.
    OfficeSwitchRoom(RoomIndex::WarRoom);
    EXPECT_EQ(OfficeCurrentRoomIndex(), before);
    EXPECT_FALSE(OfficeRoomAt(RoomIndex::WarRoom).IsActive());
}

TEST(OfficeRooms, TheActiveRoomNamesItsSoundsAndNoneWhileItIsLeft)
{
    // This is the shared current room, not a copy. The Leave at the end gives it back inactive, as
    // the assertion below needs when the tests are repeated in one process.
    OfficeEnvironment& room = GetCurrentOfficeEnv();
    ASSERT_FALSE(room.IsActive());
    EXPECT_EQ(OfficeActiveSoundRoom(), -1);
    room.Enter();
    EXPECT_EQ(OfficeActiveSoundRoom(), static_cast<int32_t>(OfficeCurrentRoomIndex()));
    EXPECT_TRUE(room.Leave());
    EXPECT_EQ(OfficeActiveSoundRoom(), -1);
}

TEST(OfficeRooms, TaskPromptsFollowTheirTable)
{
    // Each row is kind, task and expected prompt. Within kind 0 the prompt changes from task to
    // task without a pattern: 12 gives 23, 13 gives 8 and 14 gives 23 again.
    const std::tuple<int32_t, int32_t, int32_t> cases[] = {{1, 0, 6},   {2, 7, 5},   {3, 0, 23}, {0, 0, 21}, {0, 1, 9},
                                                           {0, 11, 19}, {0, 12, 23}, {0, 13, 8}, {0, 14, 23}};
    for (const auto& [kind, task, prompt] : cases)
        EXPECT_EQ(PromptForTask(kind, task), prompt) << kind << "/" << task;
}

// Gives each test an entered room of its own with three named scene objects, three hotspots and
// two camera stops. Only the office camera is shared with other tests.
class RoomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        room_.Enter();
        room_.Scene().resize(3);
        const char* names[] = {"SELECT_PHONE", "ICON_PHONE", "SELECT_PC"};
        for (size_t i = 0; i < 3; ++i) {
            room_.Scene()[i].name = names[i];
            room_.Scene()[i].object = std::make_unique<OfficeSceneObject>();
        }
        // The lower-case name differs on purpose from the scene's SELECT_PHONE, to show that case
        // is ignored.
        spots_[0] = {.selectName = "select_phone", .iconName = "ICON_PHONE", .handler = &phone_, .cameraStop = 0};
        spots_[1] = {.selectName = "SELECT_PC", .handler = &computer_, .cameraStop = 1};
        // No scene object is called SELECT_TV, so this hotspot's object stays null, the case of a
        // spot that cannot be focused.
        spots_[2] = {.selectName = "SELECT_TV", .handler = nullptr, .cameraStop = 1};
        // A stop holds the camera's position, a second triple, the field of view and a mode; mode
        // 1 reads the second triple as angles, with the heading last.
        room_.SetCameraStops({{{0, -10, 5}, {0, 0, 5}, 60, 0}, {{5, -5, 5}, {0, 0, 0}, 45, 0}});
        // The camera is global, so speed or a goal left by one test would otherwise decide whether
        // the next one's stops are accepted.
        OfficeCameraState() = OfficeCamera{};
    }

    struct Handler : InteractionHandler {
        void OnFocus(int32_t) override {}
        bool Activate(int32_t) override { return true; }
        bool End(int32_t) override { return true; }
        int32_t Pending(int32_t) override { return 0; }
    };
    class Room : public OfficeEnvironment {
    public:
        Room() : OfficeEnvironment({0, kEnvOffice, 0, -1, -1, 3, 0, {}}) {}
    };
    Room room_;
    // other_ belongs to no hotspot and serves the search that must return -1.
    Handler phone_, computer_, other_;
    // The room works on this array itself: the objects it finds and the disabled marks are written
    // here, where the tests read them.
    std::array<Hotspot, 3> spots_{};
};

TEST_F(RoomTest, HotspotsResolveTheirObjectsByNameAndHighlightTheCurrentOne)
{
    room_.SetHotspots(spots_, 0);
    EXPECT_EQ(spots_[0].select, room_.Scene()[0].object.get()) << "names match in any case";
    EXPECT_EQ(spots_[0].icon, room_.Scene()[1].object.get());
    EXPECT_EQ(spots_[2].select, nullptr);
    EXPECT_TRUE(spots_[0].select->highlighted);
    EXPECT_EQ(room_.InteractionState(), 0);
    EXPECT_EQ(room_.CurrentHotspotHandler(), &phone_);
    EXPECT_EQ(room_.FindHotspotIndex(&computer_), 1);
    EXPECT_EQ(room_.FindHotspotIndex(&other_), -1);

    EXPECT_FALSE(room_.FocusHotspot(2, true)) << "a hotspot without its object cannot be focused";
    // Focusing moves three things together: the current hotspot becomes 1, the camera goes to that
    // spot's stop 1, and the highlight passes from the phone's object to the computer's.
    EXPECT_TRUE(room_.FocusHotspotByHandler(&computer_));
    EXPECT_EQ(room_.CurrentHotspot(), 1);
    EXPECT_EQ(room_.FocusedStop(), 1);
    EXPECT_FALSE(spots_[0].select->highlighted);
    EXPECT_TRUE(spots_[1].select->highlighted);

    // The arguments are the hotspot, then kind and task as PromptForTask takes them. Kind 0 with
    // task 12 leaves hotspot 1 without a prompt, while task 4 gives it prompt 12.
    room_.SetPromptForTask(1, 0, 12);
    EXPECT_EQ(room_.CurrentHotspotPrompt(), kNoPrompt);
    room_.SetPromptForTask(1, 0, 4);
    EXPECT_EQ(room_.CurrentHotspotPrompt(), 12);
    // Only the index range counts here: hotspot 2 is accepted although it has no object, while 3
    // and -1 lie outside the array.
    EXPECT_TRUE(room_.DisableHotspot(2));
    EXPECT_TRUE(room_.EnableHotspot(2));
    EXPECT_FALSE(room_.DisableHotspot(3));
    EXPECT_FALSE(room_.EnableHotspot(-1));
    room_.DisableAllHotspots();
    EXPECT_EQ(spots_[0].disabled + spots_[1].disabled + spots_[2].disabled, 3);
    EXPECT_TRUE(room_.Leave());
    EXPECT_FALSE(spots_[1].select->highlighted) << "leaving ends the highlight";
}

TEST_F(RoomTest, AFocusedHotspotShowsWhatEnterDoesOnTheHelpLine)
{
    constexpr int32_t kComputerContext = 1;
    constexpr int32_t kPhoneContext = 2;
    spots_[0].helpContext = kPhoneContext;
    spots_[1].helpContext = kComputerContext;
    room_.SetHotspots(spots_, 0);
    OfficeHudHelpSetExists(true);
    // Without a prompt from the running task the object's own hint shows; with one, the prompt's.
    ASSERT_TRUE(room_.FocusHotspot(1, true));
    EXPECT_EQ(OfficeHudHelp().main, "HD82");
    room_.SetPromptForTask(1, 0, 1);
    // Focusing is what writes the help line, so the hotspot is focused again after its prompt has
    // changed.
    ASSERT_TRUE(room_.FocusHotspot(1, true));
    EXPECT_EQ(OfficeHudHelp().main, "HD90") << "the prompt of the task: pick a day";
    // The prompt was given to hotspot 1 alone, so the phone still shows the hint of its own
    // context.
    ASSERT_TRUE(room_.FocusHotspot(0, true));
    EXPECT_EQ(OfficeHudHelp().main, "HD83");
    // Without a HUD nothing is kept.
    OfficeHudHelpSetExists(false);
    ASSERT_TRUE(room_.FocusHotspot(1, true));
    EXPECT_EQ(OfficeHudHelp().main, "");
}

TEST_F(RoomTest, ACameraStopWaitsForTheCameraToSettleUnlessForced)
{
    room_.Enter();
    room_.SetCameraStops({{{0, -10, 5}, {0, 0, 5}, 60, 0}, {{5, -5, 5}, {0, 0, 0}, 45, 0}});
    OfficeCamera& camera = OfficeCameraState();
    camera.snap = false;
    // Moving and turning are tried one after the other: first a speed of 2.5, then 2.0 with a turn
    // of 10001. A refused move leaves the focused stop at 0.
    camera.velocity = {0, 2.5f, 0};
    EXPECT_FALSE(room_.GoToCameraStop(1, false));
    EXPECT_EQ(room_.FocusedStop(), 0);
    camera.velocity = {0, 2.0f, 0};
    camera.angularVelocity = {0, 0, 10001};
    EXPECT_FALSE(room_.GoToCameraStop(1, false)) << "turning too fast";
    // The camera is still turning at 10001; forcing skips the wait, but not the check that the
    // stop exists, as stop 2 shows below.
    EXPECT_TRUE(room_.GoToCameraStop(1, true));
    EXPECT_EQ(room_.FocusedStop(), 1);
    EXPECT_EQ(camera.goal, (std::array<float, 3>{5, -5, 5}));
    EXPECT_EQ(camera.fieldOfView, 45);
    EXPECT_FALSE(room_.GoToCameraStop(2, true)) << "no such stop";

    // The camera then closes on its goal a share at a time, or at once while snapping.
    camera.velocity = {};
    camera.angularVelocity = {};
    camera.position = {};
    OfficeCameraUpdate();
    // From the origin towards x = 5, one update covers 0.15 of the way, which is 0.75.
    EXPECT_FLOAT_EQ(camera.position[0], 5 * 0.15f);
    camera.snap = true;
    OfficeCameraUpdate();
    EXPECT_EQ(camera.position, camera.goal);
    EXPECT_FALSE(camera.snap);
}

TEST_F(RoomTest, AnAngleModeStopAimsByItsHeadingAndPitch)
{
    // Heading 90 and pitch 0: the heading angle is minus a quarter turn, the pitch a quarter turn down.
    room_.SetCameraStops({{{1, 2, 3}, {0, 0, 90}, 50, 1}});
    ASSERT_TRUE(room_.GoToCameraStop(0, true));
    const OfficeCamera& camera = OfficeCameraState();
    // Angles are kept in 24 bits, a full turn being 0x1000000. A quarter is 0x400000, so minus a
    // quarter wraps to 0xC00000.
    EXPECT_EQ(camera.angles[1], 0xC00000);
    EXPECT_EQ(camera.angles[0], 0xC00000);
    // The look point is set 10 units ahead of the camera: heading 90 faces -x, so (1, 2, 3) looks
    // at (-9, 2, 3).
    EXPECT_NEAR(camera.lookGoal[0], 1 - 10, 1e-4);
    EXPECT_NEAR(camera.lookGoal[1], 2, 1e-4);
    EXPECT_NEAR(camera.lookGoal[2], 3, 1e-4);
}

TEST_F(RoomTest, SeatsAreFoundByCharacterAndByValue)
{
    EXPECT_EQ(room_.SeatLookup(1, 2, 0), kNoSeat) << "an empty table places nobody";
    // The first three numbers are the key, the fourth is the seat and the fifth the value searched
    // for. Rows 0 and 2 share a key, and rows 1 and 2 share value 8, so both searches must stop at
    // the first match.
    const SeatRow rows[] = {{1, 2, 0, 4, 9}, {1, 2, 1, 5, 8}, {1, 2, 0, 6, 8}};
    room_.SetSeatTable(rows);
    EXPECT_EQ(room_.SeatLookup(1, 2, 0), 4) << "the first row wins";
    EXPECT_EQ(room_.SeatLookup(1, 2, 1), 5);
    EXPECT_EQ(room_.SeatLookup(2, 2, 1), kNoSeat);
    // The result points into the caller's array, so the rows must outlive the room's use of them.
    EXPECT_EQ(room_.SeatFindByValue(8), &rows[1]);
    EXPECT_EQ(room_.SeatFindByValue(7), nullptr);
    // The return value is not the variant: 2 is stored and 3 comes back.
    EXPECT_EQ(room_.SetDressingVariant(2), 3);
    EXPECT_EQ(room_.DressingVariant(), 2);
    (void)room_.SetDressingVariant(3);
    EXPECT_EQ(room_.DressingVariant(), 0) << "a variant past the count falls back to 0";
}

TEST_F(RoomTest, TheTelevisionAndThePhoneHaveTheirZoomAndOthersNone)
{
    std::array<float, 3> point{};
    float distance = 0;
    // The television keeps the given point, and 12 gives a distance of 2. The phone below lowers
    // the point from z = 3 to 1, and 18 gives 1.5.
    ASSERT_TRUE(room_.ZoomTarget("M_Television", {1, 2, 3}, 12, point, distance));
    EXPECT_EQ(point, (std::array<float, 3>{1, 2, 3}));
    EXPECT_FLOAT_EQ(distance, 2);
    ASSERT_TRUE(room_.ZoomTarget("SELECT_PHONE", {1, 2, 3}, 18, point, distance));
    EXPECT_FLOAT_EQ(point[2], 1);
    EXPECT_FLOAT_EQ(distance, 1.5f);
    EXPECT_FALSE(room_.ZoomTarget("lamp", {}, 1, point, distance));
}

}  // namespace
}  // namespace office
