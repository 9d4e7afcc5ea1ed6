// The game week on the calendar while the user is elsewhere: a league game that falls due is settled by the quick
// simulation, a side whose roster still waits for its fill is told to the consistency check before the game is played,
// and the week's summary meeting readies the user's depth chart for his game.
#include "franchise/data/people_queries.h"
#include "franchise/office/quick_sim/quick_sim.h"
#include "franchise/personnel/league/week_engine.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/hooks.h"
#include "franchise/season/schedule.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/office_task.h"
#include "franchise/season/tasks/task_defs.h"
#include "franchise/season/year/game_day.h"
#include "support/franchise/calendar_rows.h"
#include "support/franchise/franchise_fixture.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace franchise {
namespace {

class NotedInconsistencies final : public ShellHooks {
public:
    void ReportInconsistency(std::string_view text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

class GameHandler : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        FranRandomReseed(21);
        QuickSimRandomOpen();
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheFirstTeam());
        ASSERT_EQ(Season().Start(), DbResult::Ok);
        ASSERT_EQ(Season().NewFranchiseCalendar(), DbResult::Ok);
        // The starter league stands after its season; its calendar begins with the preseason's first week.
        ASSERT_EQ(SeasonSetWeek(0), DbResult::Ok);
        saved_ = BoundHooks().shell;
        BoundHooks().shell = &noted;
    }
    void TearDown() override
    {
        BoundHooks().shell = saved_;
        EXPECT_EQ(Season().Shutdown(), DbResult::Ok);
        Season().Reset();
        SchedHooksClear();
        QuickSimRandomClose();
        test::FranchiseTest::TearDown();
    }

    /// A game of the calendar that the user's team does not play, after `skip` others.
    static PeerTaskRow OthersGame(int32_t skip = 0)
    {
        for (const PeerTaskRow& row : test::CalendarGames()) {
            if (row.type == PeerTaskKind::Game && !row.Involves(FranUserTeamId()) && skip-- == 0)
                return row;
        }
        ADD_FAILURE() << "the calendar has games of other teams";
        return {};
    }

    static GameStatus StatusOf(const PeerTaskRow& game)
    {
        GameStatus status = GameStatus::NoGame;
        EXPECT_EQ(DbExec("select GSTA into ? from SCHD where SEWN = ? and SGNM = ?"_q, &status, game.week, game.game),
                  DbResult::Ok);
        return status;
    }

    static bool StartCheckTold(const std::vector<std::string>& texts)
    {
        return std::ranges::any_of(
            texts, [](const std::string& text) { return text.find("SIM START CHECK FAIL") != std::string::npos; });
    }

    NotedInconsistencies noted;

private:
    ShellHooks* saved_ = nullptr;
};

TEST_F(GameHandler, ASideWhoseRosterWaitsIsToldAndTheGameIsPlayedAllTheSame)
{
    const PeerTaskRow game = OthersGame();
    ASSERT_EQ(DbExec("update TEAM set TFRI = 1 where TGID = ?"_q, game.home), DbResult::Ok);

    ASSERT_EQ(GameHandlerRun(game), DbResult::Ok);
    EXPECT_TRUE(IsFinal(StatusOf(game)));
    const std::string expected = "HOMETEAM:" + std::to_string(game.home) + "  AWAYTEAM:" + std::to_string(game.away) +
                                 " \nHOMESTATUS:1  AWAYSTATUS:0\n SIM START CHECK FAIL";
    EXPECT_EQ(std::ranges::count(noted.texts, expected), 1) << "the start check tells the waiting side once";
}

TEST_F(GameHandler, SidesWhoseRostersStandTellNothingAndTheCheckIsRemovedAfterTheGame)
{
    const PeerTaskRow game = OthersGame();
    ASSERT_EQ(GameHandlerRun(game), DbResult::Ok);
    EXPECT_TRUE(IsFinal(StatusOf(game)));
    EXPECT_FALSE(StartCheckTold(noted.texts));

    // Once the handler is done, a game that the week plays by itself has no check to tell.
    ASSERT_EQ(DbExec("update TEAM set TFRI = 1"_q), DbResult::Ok);
    const PeerTaskRow next = OthersGame(1);
    SchedHooksSet({&QuickSimDriver, nullptr});
    ASSERT_EQ(ScheduledGamePlay(next.week, next.game), DbResult::Ok);
    EXPECT_TRUE(IsFinal(StatusOf(next)));
    EXPECT_FALSE(StartCheckTold(noted.texts));
}

/// What a match on the field found of its teams as it began: the match-up rows beside the players' game rows.
struct FieldSetUpSeen {
    int32_t gameRows = -1;
    int32_t matchupRows = -1;
};
FieldSetUpSeen fieldSetUpSeen;

/// Stands for the match: notes the set-up it was handed, then settles the game as the quick simulation does.
DbResult NotingFieldDriver()
{
    fieldSetUpSeen = {DbCount("select * from PLGA"_q), DbCount("select * from MLAS"_q)};
    return QuickSimDriver();
}

TEST_F(GameHandler, AGamePlayedOnTheFieldIsSetUpWithTheMatchUpsThatAMatchReads)
{
    const PeerTaskRow game = OthersGame();
    ASSERT_EQ(AllowNoRow(DbExec("delete from MLAS"_q)), DbResult::Ok);
    SetFieldGameDriver(NotingFieldDriver, FieldGames::All);
    const DbResult played = GameHandlerRun(game);
    SetFieldGameDriver(nullptr, FieldGames::None);
    ASSERT_EQ(played, DbResult::Ok);
    EXPECT_TRUE(IsFinal(StatusOf(game)));
    EXPECT_GT(fieldSetUpSeen.gameRows, 0);
    EXPECT_EQ(fieldSetUpSeen.matchupRows, fieldSetUpSeen.gameRows) << "every player of the match has his match-up row";
}

/// The week's summary meeting, simulated on a week in which the user's team plays, fills the places of its depth chart
/// that are empty for the game, and leaves the players' development to the game's day.
TEST_F(GameHandler, TheWeeksSummaryFillsTheUsersDepthChartAndLeavesThePlayersDevelopmentAlone)
{
    ASSERT_EQ(DepthTablesOpen(), DbResult::Ok);
    const TeamId user = FranUserTeamId();
    ASSERT_GT(DbCount("select * from DCHT where TGID = ? and PPOS = 0"_q, user), 0);
    ASSERT_EQ(DbExec("delete from DCHT where TGID = ? and PPOS = 0"_q, user), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set PP01 = 40 where TGID = ?"_q, user), DbResult::Ok);

    const TaskRow row{.id = 1, .type = TaskType::WeeklySummaryMeeting, .slot = CalNow(), .length = 8};
    ASSERT_EQ(TaskObjectOf(TaskType::WeeklySummaryMeeting).Simulate(row), DbResult::Ok);
    EXPECT_GT(DbCount("select * from DCHT where TGID = ? and PPOS = 0"_q, user), 0) << "the empty places are filled";
    EXPECT_EQ(DbCount("select * from PLAY where TGID = ? and PP01 != 40"_q, user), 0)
        << "the points wait for the game's day";
}

}  // namespace
}  // namespace franchise
