// The office hours' choice of the week's practice focus: a position skivor comes to talk about the part of practice
// of this week's least advanced goal, passes over the part that was asked for last, and without a fitting goal the
// inside drills are talked about.
#include "franchise/data/databases/databases.h"
#include "franchise/data/people_queries.h"
#include "franchise/records/goals/weekly_goals.h"
#include "franchise/season/calendar.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/practice.h"
#include "support/franchise/franchise_fixture.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace franchise {
namespace {

class OfficeHours : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheFirstTeam());
        ASSERT_EQ(Season().Start(), DbResult::Ok);
        ASSERT_EQ(Season().NewFranchiseCalendar(), DbResult::Ok);
        const std::optional<PeerTaskRow> game = Season().FindPeerTaskAt(FranUserTeamId());
        ASSERT_TRUE(game) << "the user's team has a game ahead";
        // The day before the game: no drill is left to count, and every part of practice may be asked for.
        dayBefore = static_cast<Slot>(game->slot - kSlotsPerDay);
        CalSetClockSource([] { return dayBefore; });
    }
    void TearDown() override
    {
        PracticeFocusSet(kNoPracticeFocus, 0);
        CalSetClockSource(nullptr);
        EXPECT_EQ(Season().Shutdown(), DbResult::Ok);
        Season().Reset();
        test::FranchiseTest::TearDown();
    }

    /// This week's goals, each of a kind and a progress.
    static void SetGoals(const std::vector<std::pair<GoalKind, uint8_t>>& goals)
    {
        WeeklyGoalList list;
        WeeklyGoalsClear(list);
        constexpr auto kThisWeek = static_cast<size_t>(GoalSide::Current);
        for (const auto& [kind, progress] : goals) {
            WeeklyGoal& goal = list.slots[kThisWeek][list.counts[kThisWeek]++];
            goal.kind = kind;
            goal.progress = progress;
            goal.achieved = progress == 100 ? 1 : 0;
        }
        ASSERT_EQ(WeeklyGoalsSave(list), DbResult::Ok);
    }

    static inline Slot dayBefore = 0;
};

GoalKind Kind(uint32_t number)
{
    return static_cast<GoalKind>(number);
}

TEST_F(OfficeHours, TheLeastAdvancedGoalOfAPartOfPracticeChoosesTheFocus)
{
    struct Case {
        const char* what;
        std::vector<std::pair<GoalKind, uint8_t>> goals;
        int32_t category;
    };
    const std::vector<Case> cases = {
        {"no goals: the inside drills", {}, 0},
        {"the least advanced", {{Kind(8), 50}, {Kind(3), 20}, {Kind(20), 70}}, 1},
        {"the first of two as far", {{Kind(14), 10}, {Kind(16), 10}}, 6},
        {"a goal reached is not talked about", {{Kind(14), 100}}, 0},
        {"a goal that no part of practice serves is passed over", {{Kind(0), 0}, {Kind(20), 50}}, 4},
        {"nor one of the kinds after the matchups", {{Kind(29), 0}, {Kind(27), 40}}, 8},
    };
    for (const Case& c : cases) {
        PracticeFocusSet(kNoPracticeFocus, 0);
        SetGoals(c.goals);
        EXPECT_EQ(OfficeHoursPickCategory(), c.category) << c.what;
        EXPECT_EQ(PracticeFocusCategory(), c.category) << c.what << ": the focus is asked for";
    }
}

TEST_F(OfficeHours, TheFocusAskedForLastIsPassedOverNextTime)
{
    SetGoals({{Kind(3), 10}, {Kind(8), 30}});
    EXPECT_EQ(OfficeHoursPickCategory(), 1);
    EXPECT_EQ(OfficeHoursPickCategory(), 3) << "the next least advanced goal";
    EXPECT_EQ(OfficeHoursPickCategory(), 1) << "and back, once the focus has moved on";
}

/// The focus travels with a saved career: its evaluation at the week's end still finds it waiting, and moves the
/// trust of the skivor it was asked for.
TEST_F(OfficeHours, TheFocusComesBackWithALoadedCareerAndIsEvaluatedThere)
{
    SetGoals({{Kind(3), 10}});
    ASSERT_EQ(OfficeHoursPickCategory(), 1);
    const std::vector<std::byte> record = PracticeFocusSave();
    EXPECT_EQ(record.size(), kPracticeFocusRecordSize);

    PracticeFocusReset();
    ASSERT_EQ(PracticeFocusCategory(), kNoPracticeFocus);
    ASSERT_EQ(PracticeFocusLoad(record), DbResult::Ok);
    EXPECT_EQ(PracticeFocusCategory(), 1);

    SkivorId skivor = kNoSkivor;
    int32_t before = 0;
    ASSERT_EQ(DbExec("select CCID into ?, TRUS into ? from SKVR where TGID = ? and COPS = ?"_q, &skivor, &before,
                     FranUserTeamId(), PracticeFocusPost(1)),
              DbResult::Ok);
    ASSERT_EQ(EvaluatePracticeFocus(), DbResult::Ok);
    int32_t after = 0;
    ASSERT_EQ(DbExec("select TRUS into ? from SKVR where CCID = ?"_q, &after, skivor), DbResult::Ok);
    EXPECT_EQ(after, std::max(before - 5, 0)) << "no drill was added for him";
}

TEST_F(OfficeHours, ADamagedFocusRecordIsRefusedAndLeavesNoFocus)
{
    SetGoals({{Kind(3), 10}});
    ASSERT_EQ(OfficeHoursPickCategory(), 1);
    std::vector<std::byte> record = PracticeFocusSave();
    const std::vector<std::byte> shorter(record.begin(), record.end() - 1);
    EXPECT_NE(PracticeFocusLoad(shorter), DbResult::Ok);
    EXPECT_EQ(PracticeFocusCategory(), kNoPracticeFocus);

    record.front() = std::byte{kPracticeCategoryCount};
    EXPECT_NE(PracticeFocusLoad(record), DbResult::Ok) << "a category that is none of the nine";
    EXPECT_EQ(PracticeFocusCategory(), kNoPracticeFocus);
}

}  // namespace
}  // namespace franchise
