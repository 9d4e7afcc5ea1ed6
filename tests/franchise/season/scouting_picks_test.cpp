// The players whom the user hands the scouting task from the roster: each taken once, up to what the list holds, and
// kept with the task when it is saved.
#include "franchise/season/milestones.h"
#include "franchise/season/tasks/task_classes.h"
#include "franchise/season/tasks/task_defs.h"
#include "franchise/season/tasks/task_state.h"
#include "support/franchise/franchise_fixture.h"

namespace {

using namespace franchise;
using test::FranchiseTest;

class ScoutingPicks : public FranchiseTest {};

bool Pick(OfficeTask& task, PlayerId player)
{
    bool taken = false;
    EXPECT_EQ(task.PickPlayer(player, taken), DbResult::Ok);
    return taken;
}

TEST_F(ScoutingPicks, APlayerIsTakenOnceTheListFillsAndASavedTaskKeepsIt)
{
    ASSERT_FALSE(CalNowInPeriod(Period::Tenders)) << "outside the draft's scouting list the task keeps its own";
    const TaskPtr task = MakeScoutPlayersTask(TaskDefOf(TaskType::ScoutPlayers));
    constexpr PlayerId kFirst = 100;
    constexpr int32_t kListed = 16;
    EXPECT_TRUE(Pick(*task, kFirst));
    EXPECT_FALSE(Pick(*task, kFirst)) << "already on the list";
    for (PlayerId player = kFirst + 1; player < kFirst + kListed; ++player)
        EXPECT_TRUE(Pick(*task, player)) << player;
    EXPECT_FALSE(Pick(*task, kFirst + kListed)) << "the list is full";
    EXPECT_EQ(DbCount("select * from PTBS where PGID = ?"_q, kFirst), 0) << "the draft's list is not touched";

    StateWriter out;
    task->Save(out);
    const TaskPtr loaded = MakeScoutPlayersTask(TaskDefOf(TaskType::ScoutPlayers));
    StateReader in(out.Bytes());
    loaded->Load(in);
    EXPECT_FALSE(in.Failed());
    EXPECT_FALSE(Pick(*loaded, kFirst + kListed - 1)) << "the saved list came back";

    const TaskPtr other = MakeScreenTask(TaskDefOf(TaskType::ReviewRoster));
    EXPECT_FALSE(Pick(*other, kFirst)) << "a task that takes no players";
}

}  // namespace
