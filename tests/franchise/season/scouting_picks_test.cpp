// The players whom the user hands the scouting task from the roster: each taken once, up to what the list holds, and
// kept with the task when it is saved; and the draft's scouting list of the weeks before the combine, which outlasts
// each scouting day and counts towards the task only while a prospect is on it.
#include "franchise/data/rows/player_side_rows.h"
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

Slot scoutingNow = 0;
Slot ScoutingClock()
{
    return scoutingNow;
}

/// The scouting task of a day in the weeks before the combine, begun and ended on the calendar of the year.
class CombineList : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        CalSetClockSource(ScoutingClock);
    }
    void TearDown() override
    {
        CalSetClockSource(nullptr);
        FranchiseTest::TearDown();
    }
    static TaskRow DayAt(Slot slot) { return {.id = 1, .type = TaskType::ScoutPlayers, .slot = slot, .length = 8}; }
};

TEST_F(CombineList, AProspectListedBeforeTheCombineWeekStaysOnTheList)
{
    // The second week of the year, then the week before the combine.
    const auto firstDay = static_cast<Slot>(CalEventSlot(Milestone::TendersStart) + kSlotsPerDay);
    const auto weekBefore = static_cast<Slot>(CalEventSlot(Milestone::CombineStart) - kSlotsPerWeek + kSlotsPerHour);
    ASSERT_FALSE(CalEventInWindow(Milestone::CombineStart, kSlotsPerWeek, firstDay)) << "outside the combine's week";
    const PlayerId prospect = DbValueOr(kNoPlayer, "select PGID from PLAY where TGID = ?"_q, kDraftPoolTeam);
    ASSERT_NE(prospect, kNoPlayer);

    scoutingNow = firstDay;
    const TaskPtr first = MakeScoutPlayersTask(TaskDefOf(TaskType::ScoutPlayers));
    ASSERT_EQ(first->Begin(DayAt(scoutingNow)), DbResult::Ok);
    EXPECT_TRUE(Pick(*first, prospect));
    scoutingNow += 8;
    ASSERT_EQ(first->End(DayAt(firstDay)), DbResult::Ok);
    EXPECT_TRUE(FranScoutingListed(prospect)) << "the first day's list outlasts it";

    // The day of the week before the combine counts him towards its list; taken off, he is no step of it.
    scoutingNow = weekBefore;
    const TaskPtr second = MakeScoutPlayersTask(TaskDefOf(TaskType::ScoutPlayers));
    ASSERT_EQ(second->Begin(DayAt(scoutingNow)), DbResult::Ok);
    EXPECT_EQ(second->Progress(), 1);
    ASSERT_EQ(FranScoutingRemove(prospect), DbResult::Ok);
    ASSERT_EQ(second->RefreshScoutingList(), DbResult::Ok);
    EXPECT_EQ(second->Progress(), 0);
    EXPECT_FALSE(second->IsComplete());
    scoutingNow += 8;
    ASSERT_EQ(second->End(DayAt(weekBefore)), DbResult::Ok);
}

}  // namespace
