// The meetings of the meeting room by the arrows, on the starter franchise and the compiled room: whoever the
// meeting seats waits in his chair from its start, and the arrows from the computer reach every one of them, as the
// pointer does.
#include "office/interaction/hotspot_handlers.h"
#include "office/interaction/hotspots.h"
#include "office/people/meeting_cast.h"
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
#include "../room_files.h"

#include <gtest/gtest.h>

#include <set>

namespace office {
namespace {

using franchise::ConversationHooks;
using franchise::DbResult;
using franchise::TaskType;

constexpr int32_t kComputer = 0;

class MeetingRoomKeys : public MeetingOfficeTest {
protected:
    void SetUp() override
    {
        MeetingOfficeTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenMeetingOffice());
        ASSERT_NO_FATAL_FAILURE(files_.Open());
        ASSERT_TRUE(OfficeLoadRooms(kEnvOffice | kEnvMeetingRoom, files_.objects, files_.dressings));
        OfficeSwitchRoom(RoomIndex::MeetingRoom);
        ASSERT_EQ(OfficeCurrentRoomIndex(), RoomIndex::MeetingRoom);
        ASSERT_EQ(franchise::Season().Start(), DbResult::Ok);
        ASSERT_EQ(franchise::Season().NewFranchiseCalendar(), DbResult::Ok);
        // A meeting that another test began and never ended may have left the goals' texts loaded.
        ASSERT_EQ(franchise::GoalStateLeave(), DbResult::Ok);
    }
    void TearDown() override
    {
        if (task_ != nullptr) {
            EXPECT_EQ(task_->End(franchise::Season().GetCurrentTaskRow()), DbResult::Ok);
        }
        StopMeetingSeason();
        OfficeSwitchRoom(RoomIndex::Office);
        GetCurrentOfficeEnv().SetHotspots({}, 0);
        ReleaseMeetingOffice();
        OfficeShutdownRooms();
        files_.Close();
        franchise::FranUserSkivorReset();
        MeetingOfficeTest::TearDown();
    }

    /// The meeting begins in the room, its focus on the computer as the room was entered.
    void Begin(TaskType type)
    {
        task_ = &franchise::TaskObjectOf(type);
        ASSERT_EQ(franchise::Season().ReplaceCurrentTask(type), DbResult::Ok);
        ASSERT_EQ(task_->Begin(franchise::Season().GetCurrentTaskRow()), DbResult::Ok);
        ASSERT_EQ(Room().CurrentHotspot(), kComputer);
    }
    static OfficeEnvironment& Room() { return GetCurrentOfficeEnv(); }
    static const Hotspot& Focused() { return Room().Hotspots()[static_cast<size_t>(Room().CurrentHotspot())]; }

    RoomFiles files_;
    franchise::OfficeTask* task_ = nullptr;
};

// The owner sits in his chair as his meeting begins, and the first arrow from the computer reaches it: the chair names
// him and Enter there starts his talk.
TEST_F(MeetingRoomKeys, TheOwnersChairIsTheFirstThatTheArrowsReachAndSpeaksToHimFromTheStart)
{
    ASSERT_NO_FATAL_FAILURE(Begin(TaskType::OwnerMeeting));
    OfficeMoveFocus(Room(), 1);
    EXPECT_EQ(Focused().handlerId, static_cast<int32_t>(HandlerId::Chair));
    EXPECT_EQ(Focused().argument, ConversationHooks::kOwnerParticipant) << "the chair speaks to the owner";
    EXPECT_EQ(Focused().helpContext, kTalkHelp);
    EXPECT_GT(OfficeGameHandlers().chair->Pending(Focused().argument), 0) << "he has something to say";

    OfficeRoomInput(Room(), RoomAction::Select, 1.0f);
    EXPECT_TRUE(franchise::TheConversation().IsBusy()) << "Enter on his chair starts the talk";
}

// At the weekly staff meeting the arrows, pressed one way from the computer, reach every skivor who waits in a chair,
// each of whom the pointer picks.
TEST_F(MeetingRoomKeys, TheArrowsReachEverySkivorAtTheWeeklyStaffMeeting)
{
    ASSERT_NO_FATAL_FAILURE(Begin(TaskType::WeeklyStaffMeeting));
    std::set<int32_t> waiting;
    for (size_t i = 0; i < Room().Hotspots().size(); ++i)
        if (Room().Hotspots()[i].handlerId == static_cast<int32_t>(HandlerId::Chair) &&
            Room().Hotspots()[i].argument != 0)
            waiting.insert(static_cast<int32_t>(i));
    ASSERT_GT(waiting.size(), 1u) << "the premise: the staff sit in several chairs";

    std::set<int32_t> reached;
    for (size_t move = 0; move < Room().Hotspots().size(); ++move) {
        OfficeMoveFocus(Room(), 1);
        reached.insert(Room().CurrentHotspot());
    }
    for (const int32_t chair : waiting)
        EXPECT_TRUE(reached.contains(chair)) << "the chair of hotspot " << chair;
}

}  // namespace
}  // namespace office
