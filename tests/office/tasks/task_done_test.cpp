// The office hands the office back to the user once the task at hand is complete: the interaction in his hands is
// ended once for each completion, however often the office asks.
#include "office/interaction/office_views.h"

#include "office/interaction/hotspot_handlers.h"
#include "office/interaction/hotspots.h"
#include "office/rooms/environment.h"
#include "office/tasks/todo_tree.h"

#include "franchise/data/people_queries.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/office_task.h"
#include "franchise/season/tasks/task_defs.h"
#include "render/screen/screen_transitions.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace office {
namespace {

using franchise::DbResult;
using franchise::TaskType;
using namespace tdb::literals;

// The test moves a counted task to its goal, back below it and up again, and counts how often the
// office ends the interaction. One counting handler receives the calls, while the room, the season
// and the task object are shared state outside the fixture, so SetUp builds them in order and
// TearDown puts them back. The handlers and scene come before the room is entered, and the
// season's current task is chosen before the task object begins on its row.
struct EndCounter : InteractionHandler {
    void OnFocus(int32_t) override {}
    bool Activate(int32_t) override { return true; }
    int32_t Pending(int32_t) override { return 0; }
    bool End(int32_t) override { return ++ended, true; }
    int ended = 0;
};

class TaskDone : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(franchise::LeagueStructureLoad(), DbResult::Ok);
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheTeam(franchise::LeagueTeamIdAt(0)));
        OfficeSetScreenHooks({});
        // The same counter fills all ten places, so the count holds whichever object has the
        // focus.
        OfficeSetHandlers({&handler_, &handler_, &handler_, &handler_, &handler_, &handler_, &handler_, &handler_,
                           &handler_, &handler_});
        OfficeHotspotsReset();
        OfficeTodoCreate();
        OfficeEnvironment& room = Office();
        room.Scene().clear();
        for (std::string_view name : {"SELECT_PC", "SELECT_INBOX", "SELECT_PHONE", "SELECT_TV"}) {
            SceneEntry& entry = room.Scene().emplace_back();
            entry.name = name;
            entry.object = std::make_unique<OfficeSceneObject>();
        }
        // Entering comes after the handlers and the four named objects are in place, since the
        // check below needs an object in focus with a handler behind it.
        room.Enter();
        ASSERT_NE(room.CurrentHotspotHandler(), nullptr) << "the office's objects are in focus";
        ASSERT_EQ(franchise::Season().Start(), DbResult::Ok);
        ASSERT_EQ(franchise::Season().NewFranchiseCalendar(), DbResult::Ok);
        // The current task is replaced first, so that the row given to Begin is the open-time
        // task's and Task() is the object whose progress decides completion.
        ASSERT_EQ(franchise::Season().ReplaceCurrentTask(TaskType::OpenTime), DbResult::Ok);
        ASSERT_EQ(Task().Begin(franchise::Season().GetCurrentTaskRow()), DbResult::Ok);
        ASSERT_TRUE(Task().IsCounted());
        // A goal above zero leaves room for an incomplete state: even with a goal of 1, one less
        // is 0 and still short of it.
        ASSERT_GT(Task().Goal(), 0);
    }
    void TearDown() override
    {
        Task().Reset();
        (void)franchise::Season().Shutdown();
        franchise::Season().Reset();
        Office().Leave();
        Office().Scene().clear();
        OfficeTodoDestroy();
        // The handlers point into the fixture, so they are taken out before handler_ is destroyed
        // with it.
        OfficeSetHandlers({});
        render::ScreenTransitionRelease();
        franchise::FranUserSkivorReset();
        test::FranchiseTest::TearDown();
    }
    static OfficeEnvironment& Office() { return OfficeRoomAt(RoomIndex::Office); }
    static franchise::OfficeTask& Task() { return franchise::TaskObjectOf(TaskType::OpenTime); }

    EndCounter handler_;
};

TEST_F(TaskDone, TheInteractionEndsOnceForEachCompletionOfTheTask)
{
    Office().SetInteractionState(1);
    OfficeEndWhenTaskDone();
    EXPECT_EQ(handler_.ended, 0) << "the task is not complete";
    EXPECT_EQ(Office().InteractionState(), 1);

    Task().SetProgress(Task().Goal());
    ASSERT_TRUE(franchise::CurrentTaskIsComplete());
    OfficeEndWhenTaskDone();
    EXPECT_EQ(handler_.ended, 1);
    EXPECT_EQ(Office().InteractionState(), 0);
    Office().SetInteractionState(1);  // the user takes up an object again while the task stays complete
    OfficeEndWhenTaskDone();
    EXPECT_EQ(handler_.ended, 1) << "once for the completion";
    EXPECT_EQ(Office().InteractionState(), 1);

    // The office is asked once while the task is one short of its goal, so reaching the goal again
    // counts as new and takes the count from 1 to 2. The interaction state is still 1 from above,
    // which gives this second ending something to end.
    Task().SetProgress(Task().Goal() - 1);
    OfficeEndWhenTaskDone();
    Task().SetProgress(Task().Goal());
    OfficeEndWhenTaskDone();
    EXPECT_EQ(handler_.ended, 2) << "a task complete again is another completion";
    EXPECT_EQ(Office().InteractionState(), 0);
}

}  // namespace
}  // namespace office
