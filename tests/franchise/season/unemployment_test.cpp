// The days of a skivor out of work: the next three days off become days of looking for a job and the fourth the end
// of his career, for as long as the career says that he is looking; taking a job, or staying, gives them back.
#include "franchise/data/people_queries.h"
#include "franchise/data/session_ctl.h"
#include "franchise/season/season_manager.h"
#include "support/franchise/calendar_rows.h"
#include "support/franchise/franchise_fixture.h"

#include <vector>

namespace franchise {
namespace {

class Unemployment : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheFirstTeam());
        ASSERT_EQ(Season().Start(), DbResult::Ok);
        ASSERT_EQ(Season().NewFranchiseCalendar(), DbResult::Ok);
        Session() = SessionCtl{};
    }
    void TearDown() override
    {
        Session() = SessionCtl{};
        EXPECT_EQ(Season().Shutdown(), DbResult::Ok);
        Season().Reset();
        test::FranchiseTest::TearDown();
    }

    /// The task calendar's types, in slot order.
    static std::vector<TaskType> Types()
    {
        std::vector<TaskType> types;
        for (const TaskRow& row : test::CalendarTasks())
            types.push_back(row.type);
        return types;
    }
    /// The slots of the rows of a type after now.
    static std::vector<Slot> SlotsOf(TaskType type)
    {
        std::vector<Slot> slots;
        for (const TaskRow& row : test::CalendarTasks())
            if (row.type == type && row.slot > Season().CurrentSlot() && row.slot != kNoSlot)
                slots.push_back(row.slot);
        return slots;
    }
};

TEST_F(Unemployment, TheNextDaysOffAreMarkedWhileHeLooksForAJobAndGivenBackWhenHeStops)
{
    const std::vector<TaskType> before = Types();
    const std::vector<Slot> daysOff = SlotsOf(TaskType::DayOff);
    ASSERT_GE(daysOff.size(), 5u);
    ASSERT_TRUE(SlotsOf(TaskType::Unemployed).empty());

    // Not looking: nothing to mark.
    ASSERT_EQ(Season().RefreshPendingEvents(), DbResult::Ok);
    EXPECT_EQ(Types(), before);

    Session().SetMode(CareerMode::Searching);
    ASSERT_EQ(Season().RefreshPendingEvents(), DbResult::Ok);
    EXPECT_EQ(SlotsOf(TaskType::Unemployed), std::vector<Slot>(daysOff.begin(), daysOff.begin() + 3));
    const std::vector<Slot> ends = SlotsOf(TaskType::GameOver);
    ASSERT_FALSE(ends.empty());
    EXPECT_EQ(ends.front(), daysOff[3]) << "the fourth day off ends the career";
    EXPECT_EQ(SlotsOf(TaskType::DayOff).front(), daysOff[4]);
    // Refreshed again while he is still looking, the days stay as they are.
    const std::vector<TaskType> marked = Types();
    ASSERT_EQ(Season().RefreshPendingEvents(), DbResult::Ok);
    EXPECT_EQ(Types(), marked);

    // He stays with his team after all: the days are days off again.
    Session().RecordOwnTeam(CareerMode::Leaving);
    ASSERT_EQ(Season().RefreshPendingEvents(), DbResult::Ok);
    EXPECT_EQ(Types(), before);
}

TEST_F(Unemployment, ACalendarWithTooFewDaysOffLeftIsNotMarkedAtAll)
{
    // Only three days off are left: every later one is made free time.
    std::vector<Slot> daysOff = SlotsOf(TaskType::DayOff);
    ASSERT_GE(daysOff.size(), 4u);
    for (const TaskRow& row : test::CalendarTasks())
        if (row.type == TaskType::DayOff && row.slot > daysOff[2]) {
            TaskRow changed = row;
            changed.type = TaskType::FreeTime;
            ASSERT_EQ(Season().UpdateTaskRow(changed), DbResult::Ok);
        }
    const std::vector<TaskType> before = Types();
    EXPECT_EQ(Season().MarkUnemployment(), DbResult::NoRow);
    EXPECT_EQ(Types(), before) << "no day is marked unless all four are there";
}

TEST_F(Unemployment, TakingAJobNotesHisTeamForTheStaffOfficeAndGivesTheDaysBack)
{
    const std::vector<TaskType> before = Types();
    Session().SetMode(CareerMode::Searching);
    ASSERT_EQ(Season().RefreshPendingEvents(), DbResult::Ok);
    ASSERT_NE(Types(), before);

    EXPECT_EQ(Session().StaffOfficeTeamRefresh(), DbResult::Ok);
    EXPECT_EQ(Session().StaffOfficeTeam(), FranUserTeamId());
    EXPECT_EQ(Session().StaffOfficeKind(), 2);
    EXPECT_EQ(Types(), before) << "the days out of work and the career's end are days off again";
}

}  // namespace
}  // namespace franchise
