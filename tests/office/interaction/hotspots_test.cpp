// Hotspots as the rooms use them: focus moves along each table's links, select only from the hotspot's own camera
// stop, picking with the pointer through the office camera, and objects that spin while work waits.
#include "office/interaction/hotspots.h"
#include "office/rooms/free_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace office {
namespace {

struct CountingHandler : InteractionHandler {
    void OnFocus(int32_t) override { ++focused; }
    bool Activate(int32_t) override { return ++activated, accept; }
    bool End(int32_t) override { return true; }
    int32_t Pending(int32_t) override { return pending; }
    int focused = 0;
    int activated = 0;
    bool accept = true;
    int32_t pending = 0;
};

class HotspotTest : public ::testing::Test {
protected:
    class Room : public OfficeEnvironment {
    public:
        Room() : OfficeEnvironment({0, kEnvOffice, 0, -1, -1, 0, 0, {}}) {}
    };

    void SetUp() override
    {
        OfficeSetHandlers(
            {&computer_, &phone_, &tv_, &tray_, &trophy_, &tray_, &phone_, &computer_, &chair_, &clipboard_});
        OfficeHotspotsReset();
        OfficeCameraState() = OfficeCamera{};
        room_.Enter();
    }
    void TearDown() override { OfficeSetHandlers({}); }

    // A scene with every select object of the table, one metre apart along x, at desk height.
    void Install(HotspotTable which, int32_t first)
    {
        spots_ = OfficeHotspotTable(which);
        room_.Scene().clear();
        for (size_t i = 0; i < spots_.size(); ++i) {
            if (OfficeFindEntry(room_.Scene(), spots_[i].selectName) != nullptr)
                continue;
            SceneEntry& entry = room_.Scene().emplace_back();
            entry.name = spots_[i].selectName;
            entry.position = {static_cast<float>(i) * 1.0f, 0, 1};
            entry.object = std::make_unique<OfficeSceneObject>();
        }
        std::vector<CameraRecord> stops(8, CameraRecord{{0, -5, 1}, {0, 0, 1}, 60, 0});
        room_.SetCameraStops(stops);
        room_.SetHotspots(spots_, first);
    }

    Room room_;
    CountingHandler computer_, phone_, tv_, tray_, trophy_, chair_, clipboard_;
    std::span<Hotspot> spots_;
};

TEST_F(HotspotTest, OfficeFocusMovesFollowTheLinksAndStopAtTheEnds)
{
    Install(HotspotTable::Office, 3);  // the phone
    OfficeMoveFocus(room_, 1);
    EXPECT_EQ(room_.CurrentHotspot(), 3) << "the phone has no next hotspot";
    OfficeMoveFocus(room_, -1);
    EXPECT_EQ(room_.CurrentHotspot(), 2);
    EXPECT_EQ(chair_.focused, 1) << "the newly focused handler is told";
    EXPECT_EQ(OfficeFocusCooldown(), kFocusCooldown);

    room_.SetHotspots(spots_, 4);  // the trophy case
    OfficeMoveFocus(room_, -1);
    EXPECT_EQ(room_.CurrentHotspot(), 4) << "the trophy case has no previous hotspot";
}

TEST_F(HotspotTest, WithEveryMeetingChairDisabledAMoveFromTheComputerReachesTheTelevision)
{
    Install(HotspotTable::MeetingRoom, 0);
    for (int32_t i = 2; i < 15; ++i) {
        if (i != 8) {
            ASSERT_TRUE(room_.DisableHotspot(i));
        }
    }
    OfficeMoveFocus(room_, 1);
    EXPECT_EQ(room_.CurrentHotspot(), 8);
    EXPECT_EQ(tv_.focused, 1);
}

// The meeting room's objects are one ring: the arrows pressed one way visit each of them once and come back to the
// computer, whichever way they go.
TEST_F(HotspotTest, TheArrowsOneWayWalkTheWholeMeetingRoomAndComeBack)
{
    for (const int32_t direction : {1, -1}) {
        Install(HotspotTable::MeetingRoom, 0);
        std::set<int32_t> seen;
        for (size_t move = 0; move < spots_.size(); ++move) {
            OfficeMoveFocus(room_, direction);
            seen.insert(room_.CurrentHotspot());
        }
        EXPECT_EQ(seen.size(), spots_.size()) << "direction " << direction;
        EXPECT_EQ(room_.CurrentHotspot(), 0) << "back at the computer, direction " << direction;
    }
}

TEST_F(HotspotTest, AMissingObjectIsSkippedByFocusMoves)
{
    Install(HotspotTable::WarRoom, 1);               // the clipboard; next is the computer
    room_.Scene().erase(room_.Scene().begin() + 2);  // "select_PC"
    room_.SetHotspots(spots_, 1);
    OfficeMoveFocus(room_, 1);
    EXPECT_EQ(room_.CurrentHotspot(), 0) << "past the computer to the phone";
}

TEST_F(HotspotTest, SelectStartsAnInteractionOnlyFromTheHotspotsOwnStop)
{
    Install(HotspotTable::Office, 0);  // the computer, used from stop 4
    ASSERT_TRUE(room_.GoToCameraStop(0, true));
    OfficeRoomInput(room_, RoomAction::Select, 1.0f);
    EXPECT_EQ(computer_.activated, 0);
    ASSERT_TRUE(room_.GoToCameraStop(4, true));
    OfficeRoomInput(room_, RoomAction::Select, 1.0f);
    EXPECT_EQ(computer_.activated, 1);
    EXPECT_EQ(room_.InteractionState(), 1);
    EXPECT_EQ(room_.RememberedStop(), 4);
    EXPECT_TRUE(OfficeEnvActivateFocus(room_));
    EXPECT_EQ(room_.InteractionState(), 0);

    computer_.accept = false;
    OfficeRoomInput(room_, RoomAction::Select, 1.0f);
    EXPECT_EQ(room_.InteractionState(), 0) << "a refused start leaves the room as it was";
}

TEST_F(HotspotTest, APointerOverAnObjectPicksItsHotspotThroughTheCamera)
{
    Install(HotspotTable::Office, 0);
    OfficeCamera& camera = OfficeCameraState();
    camera.position = {3, -6, 3};
    camera.fieldOfView = 60;
    // The phone stands at x = 3; its pick sphere is lowered by size / 6.
    const SceneEntry* phone = OfficeFindEntry(room_.Scene(), "SELECT_PHONE");
    ASSERT_NE(phone, nullptr);
    camera.look = {3, 0, phone->position[2] - 2.0f / 6};
    OfficeCameraAim(camera);
    EXPECT_EQ(OfficePickHotspot(room_, OfficePointerRay(camera, 400, 300, 800, 600)), 3);
    EXPECT_EQ(room_.CurrentHotspot(), 3);

    EXPECT_EQ(OfficePickHotspot(room_, OfficePointerRay(camera, 10, 10, 800, 600)), -1) << "a corner hits nothing";
    EXPECT_EQ(room_.CurrentHotspot(), 3);
    const Ray behind{{3, 6, phone->position[2] - 2.0f / 6}, {0, 1, 0}};
    EXPECT_EQ(OfficePickHotspot(room_, behind), -1) << "an object behind the ray's start is not hit";
}

// The free view is not aimed at the look point: the pointer's ray goes where the steered angles look.
TEST_F(HotspotTest, APickInTheFreeModeHitsWhatTheFreeViewCentres)
{
    Install(HotspotTable::Office, 0);
    const SceneEntry* phone = OfficeFindEntry(room_.Scene(), "SELECT_PHONE");
    ASSERT_NE(phone, nullptr);
    const std::array<float, 3> phoneCentre{phone->position[0], phone->position[1], phone->position[2] - 2.0f / 6};
    OfficeCameraSetMode(kCameraFree);
    OfficeCamera& camera = OfficeCameraState();
    camera.fieldOfView = 60;
    camera.position = {3, -6, 3};
    camera.look = {3, -6, 3 + 10};  // straight up, where no object is
    camera.angles = OfficeAimAngles(camera.position, phoneCentre);
    EXPECT_EQ(OfficePickHotspot(room_, OfficePointerRay(camera, 400, 300, 800, 600)), 3);

    // Steered away from the phone, with the look point left on it, the centre picks nothing.
    camera.look = phoneCentre;
    OfficeFreeCameraInput(0, 18, 1);  // the turn stick: heading +4 degrees a sample
    for (int turn = 0; turn < 10; ++turn)
        OfficeFreeCameraInput(0, 18, 1);
    EXPECT_EQ(OfficePickHotspot(room_, OfficePointerRay(camera, 400, 300, 800, 600)), -1);
    OfficeCameraSetMode(kCameraNormal);
}

// The visitor's chair stands on the floor: the pointer on the chest of the person who waits in it picks the chair,
// and the same point above an empty chair picks nothing.
TEST_F(HotspotTest, APointerOnThePersonWaitingInAChairPicksTheChair)
{
    Install(HotspotTable::Office, 0);
    SceneEntry* chair = OfficeFindEntry(room_.Scene(), "select_Conver");
    ASSERT_NE(chair, nullptr);
    chair->position[2] = 0;
    OfficeCamera& camera = OfficeCameraState();
    camera.position = {chair->position[0], -6, 1.1f};
    camera.look = {chair->position[0], chair->position[1], 1.1f};
    camera.fieldOfView = 60;
    OfficeCameraAim(camera);
    const Ray chest = OfficePointerRay(camera, 400, 300, 800, 600);

    EXPECT_EQ(OfficePickHotspot(room_, chest), -1) << "nobody waits: the empty chair is not as tall as a person";
    EXPECT_EQ(room_.CurrentHotspot(), 0);

    spots_[2].argument = 1;  // the owner sits down to talk
    EXPECT_EQ(OfficePickHotspot(room_, chest), 2);
    EXPECT_EQ(room_.CurrentHotspot(), 2);
    EXPECT_EQ(chair_.focused, 1);
    const Ray overHead = OfficePointerRay(camera, 400, 100, 800, 600);
    EXPECT_EQ(OfficePickHotspot(room_, overHead), -1) << "the wall above his head is not him";

    // A meeting shows its own view of the room, from which the chair in focus cannot be used: a click on the person
    // brings the chair's own stop back and uses it.
    ASSERT_TRUE(room_.GoToCameraStop(2, true));
    OfficeCameraState().position = camera.position;
    OfficeCameraState().look = camera.look;
    OfficeCameraAim(OfficeCameraState());
    OfficeSetPointer(400, 300, 800, 600);
    OfficeRoomInput(room_, RoomAction::Pick, 1.0f);
    OfficeRoomInput(room_, RoomAction::Confirm, 1.0f);
    EXPECT_EQ(room_.FocusedStop(), spots_[2].cameraStop);
    EXPECT_EQ(chair_.activated, 1) << "the one click talked to him";
}

// A click brings the pointer's move and its press in one frame, before the room is drawn: the press uses the object
// under the pointer, even one that the focus was not on, and a press over bare floor uses nothing.
TEST_F(HotspotTest, OneClickOnAnObjectOutOfFocusFocusesAndUsesIt)
{
    Install(HotspotTable::Office, 0);  // the computer has the focus
    OfficeCamera& camera = OfficeCameraState();
    camera.position = {3, -6, 3};
    camera.fieldOfView = 60;
    const SceneEntry* phone = OfficeFindEntry(room_.Scene(), "SELECT_PHONE");
    ASSERT_NE(phone, nullptr);
    camera.look = {3, 0, phone->position[2] - 2.0f / 6};
    OfficeCameraAim(camera);

    OfficeSetPointer(10, 10, 800, 600);
    OfficeRoomInput(room_, RoomAction::Pick, 1.0f);
    OfficeRoomInput(room_, RoomAction::Confirm, 1.0f);
    EXPECT_EQ(room_.InteractionState(), 0) << "a click on nothing uses nothing";
    EXPECT_EQ(computer_.activated, 0);

    OfficeSetPointer(400, 300, 800, 600);
    OfficeRoomInput(room_, RoomAction::Pick, 1.0f);
    OfficeRoomInput(room_, RoomAction::Confirm, 1.0f);
    EXPECT_EQ(room_.CurrentHotspot(), 3);
    EXPECT_EQ(phone_.activated, 1) << "the one click used the phone";
    EXPECT_EQ(room_.InteractionState(), 1);
    EXPECT_EQ(computer_.activated, 0);

    // The call ends at once; the pointer rests where it was, and the next click picks up the phone again.
    EXPECT_TRUE(OfficeEnvActivateFocus(room_));
    OfficeRoomInput(room_, RoomAction::Confirm, 1.0f);
    EXPECT_EQ(phone_.activated, 2) << "a click with the pointer at rest";
}

TEST_F(HotspotTest, ASpinningObjectTurnsOnceEveryFortyFramesWhileWorkWaits)
{
    Install(HotspotTable::Office, 0);
    SceneEntry* pc = OfficeFindEntry(room_.Scene(), "SELECT_PC");
    ASSERT_NE(pc, nullptr);
    pc->object->flags = kRenderHighlight;
    pc->heading = 100;
    for (int frame = 0; frame < 10; ++frame)
        OfficeRoomFrame();
    EXPECT_EQ(OfficeDrawHeading(room_, *pc), 100) << "no work waits";
    computer_.pending = 1;
    EXPECT_NEAR(OfficeDrawHeading(room_, *pc), 100 + 0x400000, 2) << "a quarter turn after ten frames";
    pc->object->flags = 0;
    EXPECT_EQ(OfficeDrawHeading(room_, *pc), 100) << "only highlight objects spin";
}

// A move and the move back return to where the focus was, in every room: each link of a table is answered by the
// opposite link of the object it leads to.
TEST(OfficeTables, EveryLinkIsAnsweredByTheWayBack)
{
    for (const HotspotTable table :
         {HotspotTable::Office, HotspotTable::OfficeFirstDay, HotspotTable::MeetingRoom, HotspotTable::WarRoom}) {
        const std::span<const Hotspot> spots = OfficeHotspotTable(table);
        for (size_t i = 0; i < spots.size(); ++i) {
            const auto at = [&](int32_t link) { return spots[static_cast<size_t>(link)]; };
            if (spots[i].next >= 0) {
                EXPECT_EQ(at(spots[i].next).previous, static_cast<int32_t>(i))
                    << "table " << static_cast<int>(table) << ", the next of " << i;
            }
            if (spots[i].previous >= 0) {
                EXPECT_EQ(at(spots[i].previous).next, static_cast<int32_t>(i))
                    << "table " << static_cast<int>(table) << ", the previous of " << i;
            }
        }
    }
}

TEST(OfficeTables, SeatingAndStopListsHaveTheirRows)
{
    EXPECT_EQ(OfficeSeatTable(SeatTable::Office).size(), 25u);
    EXPECT_EQ(OfficeSeatTable(SeatTable::WarRoom).size(), 15u);
    EXPECT_EQ(OfficeSeatTable(SeatTable::MeetingRoom).size(), 15u);
    EXPECT_EQ(OfficeStopIds(StopList::Office).size(), 33u);
    EXPECT_EQ(OfficeStopIds(StopList::OfficeGrade2).back(), 32);
    EXPECT_EQ(OfficeStopIds(StopList::Corridor).size(), 14u);
}

}  // namespace
}  // namespace office
