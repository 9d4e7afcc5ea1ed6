// The people of a meeting in the office: the start-of-year meeting seats the owner at the visitor's chair, the chair
// speaks to him and spins while he has something to say, and the meeting's end empties the chair again.
#include "office/people/meeting_cast.h"

#include "office/interaction/hotspot_handlers.h"
#include "office/people/task_cast.h"
#include "office/tasks/todo_tree.h"

#include "franchise/data/people_queries.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/goals/yearly_goals.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/office_task.h"
#include "franchise/season/tasks/task_defs.h"
#include "render/screen/screen_transitions.h"
#include "support/franchise/franchise_fixture.h"

#include "../meeting_office.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace office {
namespace {

using namespace tdb;
using franchise::ConversationHooks;
using franchise::DbResult;
using franchise::TaskType;

constexpr int32_t kChair = 2;
constexpr int32_t kTalkTree = 0;
constexpr int32_t kTalkNode = 4;

class MeetingCast : public MeetingOfficeTest {
protected:
    void SetUp() override
    {
        MeetingOfficeTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenMeetingOffice());
        // The office with every select object of its table in the scene, entered at the desk.
        OfficeEnvironment& room = Office();
        room.Scene().clear();
        for (std::string_view name :
             {"SELECT_PC", "SELECT_INBOX", "select_Conver", "SELECT_PHONE", "SELECT_TROPHY", "SELECT_TV"}) {
            SceneEntry& entry = room.Scene().emplace_back();
            entry.name = name;
            entry.object = std::make_unique<OfficeSceneObject>();
        }
        room.Enter();
        ASSERT_EQ(franchise::Season().Start(), DbResult::Ok);
        ASSERT_EQ(franchise::Season().NewFranchiseCalendar(), DbResult::Ok);
    }
    void TearDown() override
    {
        franchise::TaskObjectOf(TaskType::StartOfYearMeeting).Reset();
        // A meeting left running keeps the goals' texts loaded, and the next meeting could not load them again.
        EXPECT_EQ(franchise::GoalStateLeave(), DbResult::Ok);
        StopMeetingSeason();
        Office().Leave();
        Office().Scene().clear();
        ReleaseMeetingOffice();
        franchise::FranUserSkivorReset();
        MeetingOfficeTest::TearDown();
    }
    static OfficeEnvironment& Office() { return OfficeRoomAt(RoomIndex::Office); }
    static const Hotspot& Chair() { return Office().Hotspots()[kChair]; }
    static franchise::OfficeTask& Meeting() { return franchise::TaskObjectOf(TaskType::StartOfYearMeeting); }
};

TEST_F(MeetingCast, TheStartOfYearMeetingSeatsTheOwnerWhoWaitsAtTheChairUntilItEnds)
{
    const int32_t emptyHelp = Chair().helpContext;
    ASSERT_EQ(franchise::Season().ReplaceCurrentTask(TaskType::StartOfYearMeeting), DbResult::Ok);
    ASSERT_EQ(Meeting().Begin(franchise::Season().GetCurrentTaskRow()), DbResult::Ok);

    EXPECT_EQ(Chair().argument, ConversationHooks::kOwnerParticipant) << "the chair speaks to the owner";
    EXPECT_EQ(Chair().helpContext, kTalkHelp);
    const std::optional<franchise::CastMember> seated = OfficeSlotMember(1);
    ASSERT_TRUE(seated.has_value());
    EXPECT_EQ(seated->kind, franchise::CastMember::Kind::Owner);
    // His welcome to a first season, the year's goals and the meeting's closing word wait for the user, on the
    // chair and the bar.
    InteractionHandler* chair = OfficeGameHandlers().chair;
    EXPECT_EQ(chair->Pending(Chair().argument), 3);
    EXPECT_EQ(OfficeTodoCount8(kTalkTree, kTalkNode), 3);

    ASSERT_TRUE(chair->Activate(Chair().argument));
    EXPECT_TRUE(franchise::TheConversation().IsBusy());
    EXPECT_EQ(franchise::TheConversation().CurrentTopic(), 13);
    franchise::TheConversation().End(ConversationHooks::Ending::Close);
    EXPECT_EQ(chair->Pending(Chair().argument), 2);

    ASSERT_EQ(Meeting().End(franchise::Season().GetCurrentTaskRow()), DbResult::Ok);
    EXPECT_EQ(Chair().argument, 0) << "nobody is left in the chair";
    EXPECT_EQ(Chair().helpContext, emptyHelp);
    EXPECT_FALSE(OfficeSlotMember(1).has_value());
}

// A trip to the hall and back enters the office anew, with its objects as they were first made: the owner who waits
// sits down in his chair again, and the chair speaks to him as before.
TEST_F(MeetingCast, TheOwnerStillWaitsAtHisChairWhenTheUserComesBackToTheOffice)
{
    ASSERT_EQ(franchise::Season().ReplaceCurrentTask(TaskType::StartOfYearMeeting), DbResult::Ok);
    ASSERT_EQ(Meeting().Begin(franchise::Season().GetCurrentTaskRow()), DbResult::Ok);
    ASSERT_EQ(Chair().argument, ConversationHooks::kOwnerParticipant);

    Office().Leave();
    Office().Enter();

    EXPECT_EQ(Chair().argument, ConversationHooks::kOwnerParticipant);
    EXPECT_EQ(Chair().helpContext, kTalkHelp);
    EXPECT_EQ(OfficeGameHandlers().chair->Pending(Chair().argument), 3) << "his talks still wait for the user";
    const std::optional<franchise::CastMember> seated = OfficeSlotMember(1);
    ASSERT_TRUE(seated.has_value());
    EXPECT_EQ(seated->kind, franchise::CastMember::Kind::Owner);
    EXPECT_EQ(Meeting().End(franchise::Season().GetCurrentTaskRow()), DbResult::Ok);
}

/// What the maker of the office's people saw when it was told that a task's scene opens.
struct PeopleCall {
    std::array<uint8_t, kStaffRoles> staff{};
    bool seatsFree = false;
};
std::vector<PeopleCall> peopleCalls;

void NotePeopleCall()
{
    PeopleCall call{.staff = OfficeTaskStaffCounts(), .seatsFree = true};
    for (int32_t slot = 0; slot < kSceneSeats; ++slot)
        call.seatsFree = call.seatsFree && !OfficeSlotMember(slot).has_value();
    peopleCalls.push_back(call);
}

// An office made while no task ran has nobody but the head skivor: the meeting's scene asks for its own people, with
// every seat free, before it seats the owner.
TEST_F(MeetingCast, TheMeetingAsksForItsPeopleBeforeItSeatsThem)
{
    ASSERT_TRUE(OfficePlaceCharacter(Office(), 1, {.kind = franchise::CastMember::Kind::Owner, .role = 15}));
    peopleCalls.clear();
    OfficeSetTaskPeopleHook(NotePeopleCall);
    ASSERT_EQ(franchise::Season().ReplaceCurrentTask(TaskType::StartOfYearMeeting), DbResult::Ok);
    ASSERT_EQ(Meeting().Begin(franchise::Season().GetCurrentTaskRow()), DbResult::Ok);
    OfficeSetTaskPeopleHook(nullptr);

    ASSERT_EQ(peopleCalls.size(), 1u);
    EXPECT_TRUE(peopleCalls[0].seatsFree) << "a seat left over from before is freed first";
    EXPECT_EQ(peopleCalls[0].staff[0], 1) << "the head skivor";
    EXPECT_EQ(peopleCalls[0].staff[kOwnerRole], 1) << "the owner comes to the meeting";
    EXPECT_TRUE(OfficeSlotMember(1).has_value()) << "and is seated once his people are made";
}

TEST_F(MeetingCast, AMeetingAskedForTurnsTheOfficeToTheChairOfWhoAskedUnlessAnObjectIsInUse)
{
    ASSERT_TRUE(OfficePlaceCharacter(Office(), 1, {.kind = franchise::CastMember::Kind::Owner, .role = 15}));
    constexpr int32_t kComputer = 0;
    constexpr int32_t kNobodysParticipant = 13;
    ASSERT_TRUE(Office().FocusHotspot(kComputer, true));
    OfficeLookAtParticipant(kNobodysParticipant);
    EXPECT_EQ(Office().CurrentHotspot(), kComputer) << "nobody sits for him";
    Office().SetInteractionState(1);
    OfficeLookAtParticipant(ConversationHooks::kOwnerParticipant);
    EXPECT_EQ(Office().CurrentHotspot(), kComputer) << "the computer is in use";
    Office().SetInteractionState(0);
    OfficeLookAtParticipant(ConversationHooks::kOwnerParticipant);
    EXPECT_EQ(Office().CurrentHotspot(), kChair);
    EXPECT_EQ(Office().FocusedStop(), Chair().cameraStop) << "the camera looks at him";
}

// The scene of a task that opens in another room frees the seats of the last one: the chair's index there names
// another object (the office's visitor's chair is the war room's computer), which keeps what it says and holds.
TEST_F(MeetingCast, SeatsFreedInAnotherRoomLeaveThatRoomsObjectsAsTheyAre)
{
    ASSERT_TRUE(OfficePlaceCharacter(Office(), 1, {.kind = franchise::CastMember::Kind::Owner, .role = 15}));
    Office().Leave();
    OfficeEnvironment& warRoom = OfficeRoomAt(RoomIndex::WarRoom);
    warRoom.Enter();
    ASSERT_GT(warRoom.Hotspots().size(), static_cast<size_t>(kChair));
    const Hotspot before = warRoom.Hotspots()[kChair];
    ASSERT_NE(before.handlerId, Chair().handlerId) << "another object than a chair";

    OfficeFreeAllSlots(warRoom);
    EXPECT_FALSE(OfficeSlotMember(1).has_value()) << "the owner has left his seat";
    EXPECT_EQ(warRoom.Hotspots()[kChair].helpContext, before.helpContext);
    EXPECT_EQ(warRoom.Hotspots()[kChair].argument, before.argument);
    warRoom.Leave();
    Office().Enter();
}

TEST_F(MeetingCast, APersonWithoutASeatInTheRoomIsNotPlaced)
{
    const franchise::CastMember visitor{.kind = franchise::CastMember::Kind::Visitor, .role = 3};
    EXPECT_EQ(OfficeFindCastEntry(Office(), visitor), nullptr);
    EXPECT_FALSE(OfficePlaceCharacter(Office(), 1, visitor));
    EXPECT_FALSE(franchise::Meeting().FindPlace(visitor).has_value());
    const franchise::CastMember owner{.kind = franchise::CastMember::Kind::Owner, .role = 15};
    EXPECT_FALSE(OfficePlaceCharacter(Office(), kSceneSeats, owner)) << "past the last seat";
    EXPECT_EQ(Chair().argument, 0);
}

}  // namespace
}  // namespace office
