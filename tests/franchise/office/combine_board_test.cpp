// The office's part in the draft combine on the starter league: the positions of the running day, and the user's
// board filled by what his team wants.
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/player_side_rows.h"
#include "franchise/office/combine_board.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/personnel/roster/depth_tables.h"
#include "franchise/personnel/roster/team_evaluation.h"
#include "franchise/records/services/franchise_services.h"
#include "franchise/season/season_manager.h"
#include "franchise/staff/draft/draft_choice.h"
#include "support/franchise/franchise_fixture.h"

#include <map>
#include <vector>

namespace franchise {
namespace {

// Gives each test a user's team, loaded position and depth tables, and an empty board. The set-up
// must run in its order, because the team is read only after it has been handed over, and the
// teardown releases things roughly in reverse.
class CombineBoard : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        ASSERT_EQ(DepthTablesOpen(), DbResult::Ok);
        // A fatal assertion inside a helper returns from that helper alone. The wrapper makes its
        // failure stop the set-up too, so that the team isn't read from a half-made state.
        ASSERT_NO_FATAL_FAILURE(HandTheUserTheFirstTeam());
        team = FranUserTeamId();
        ASSERT_EQ(DbExec("delete from PTBS"_q), DbResult::Ok);
        // Puts the whole draft pool on the same SCRG value, so that differences in it can't affect
        // the results.
        ASSERT_EQ(DbExec("update PLAY set SCRG = 10 where TGID = ?"_q, kDraftPoolTeam), DbResult::Ok);
        // The list is reached through a function and outlives the fixture, so prospects from an
        // earlier test would otherwise count as already on the board.
        CombineProspectList().players.clear();
    }
    void TearDown() override
    {
        // Only a test that started the season has one to shut down. The checks here are EXPECT and
        // not ASSERT, so that a failure still lets the remaining tables be released.
        if (Season().IsActive()) {
            EXPECT_EQ(Season().Shutdown(), DbResult::Ok);
        }
        Season().Reset();
        EXPECT_EQ(TmevClear(), DbResult::Ok);
        DepthTablesClose();
        PosSchemesReset();
        test::FranchiseTest::TearDown();
    }

    /// The prospects on the board, counted by their position.
    std::map<Position, int32_t> BoardByPosition() const
    {
        // A position gets an entry only when a prospect is counted for it, so walking the map
        // visits just the positions that are really on the board.
        std::map<Position, int32_t> counts;
        const PlayRow rows;
        for (const PlayerId player : CombineProspectList().players)
            ++counts[rows.Position(player)];
        return counts;
    }

    // The user's team, read in the set-up once he has been given one.
    TeamId team = kNoTeam;
};

TEST_F(CombineBoard, TheRunningDayListsItsPositionsAndEndsTheList)
{
    SeasonManager& season = Season();
    ASSERT_EQ(season.Start(), DbResult::Ok);
    ASSERT_EQ(season.NewFranchiseCalendar(), DbResult::Ok);
    struct Day {
        int32_t firstType;
        int32_t day;
        std::vector<Position> positions;
    };
    using enum Position;
    // Each row pairs a task type with the day it stands for and that day's positions in list
    // order. The order matters, since the entries are compared index by index.
    const Day days[] = {{87, 1, {K, P, WR, QB}},
                        {118, 2, {HB, FB, LT, LG, C, RG, RT}},
                        {119, 3, {LE, RE, DT, TE}},
                        {150, 4, {LOLB, MLB, ROLB, CB, FS, SS}}};
    for (const Day& day : days) {
        ASSERT_EQ(season.ReplaceCurrentTask(static_cast<TaskType>(day.firstType)), DbResult::Ok);
        EXPECT_EQ(RunningCombineDay(), day.day) << "task type " << day.firstType;
        ASSERT_EQ(TaskClassEntryCount(), static_cast<int32_t>(day.positions.size()));
        for (size_t i = 0; i < day.positions.size(); ++i)
            EXPECT_EQ(TaskClassEntry(static_cast<int32_t>(i)), static_cast<int32_t>(day.positions[i]));
        // The index just past the end and the one before the start both give None, so a caller may
        // walk the list until None without asking for its length.
        EXPECT_EQ(TaskClassEntry(TaskClassEntryCount()), static_cast<int32_t>(Position::None));
        EXPECT_EQ(TaskClassEntry(-1), static_cast<int32_t>(Position::None));
    }
    ASSERT_EQ(season.ReplaceCurrentTask(TaskType::ScoutPlayers), DbResult::Ok);
    EXPECT_EQ(RunningCombineDay(), std::nullopt) << "a scouting day is no day of the combine";
}

TEST_F(CombineBoard, OpenPlacesGoToTheDaysPositionsOfNeedAndNoneElse)
{
    ASSERT_EQ(DbExec("update SKVR set CETH = 86 where TGID = ? and COPS = 0"_q, team), DbResult::Ok);
    PositionWeights wants;
    ASSERT_EQ(TeamPositionWeights(team, wants), DbResult::Ok);
    // Level and weight must agree on what no need means, because the board is later checked by
    // level and the shares by weight.
    for (size_t i = 0; i < kRosterPositionCount; ++i)
        EXPECT_EQ(wants.levels[i] == kNoNeedLevel, wants.weights[i] == 0) << "roster position " << i;
    // The day of the most needy positions shows the sharing out best.
    int32_t day = 0;
    // Starting below zero makes the first group win even with a weight of 0, so the day always
    // ends up between 1 and 4.
    int64_t mostWeight = -1;
    for (int32_t group = 1; group <= 4; ++group) {
        int64_t weight = 0;
        // The groups list player positions while the weights are indexed by roster position, so
        // each one has to be converted before the lookup.
        for (const int32_t position : CombineGroupPositions(group))
            weight += wants.weights[static_cast<size_t>(RosterPositionOf(static_cast<Position>(position)))];
        if (weight > mostWeight) {
            mostWeight = weight;
            day = group;
        }
    }
    ASSERT_GT(mostWeight, 0) << "the starter team falls short somewhere";
    const int32_t open = CombineOpenSlots(team, day);
    ASSERT_EQ(open, 11);

    int32_t added = 0;
    ASSERT_EQ(AllocateByWeight(team, day, added), DbResult::Ok);
    EXPECT_EQ(added, open) << "the draft class has prospects enough at every position";
    EXPECT_EQ(static_cast<int32_t>(CombineProspectList().players.size()), added);
    EXPECT_EQ(CombineOpenSlots(team, day), 0) << "the board's places for the day are used up";
    const std::map<Position, int32_t> board = BoardByPosition();
    const std::span<const int32_t> dayPositions = CombineGroupPositions(day);
    Position neediest = Position::None;
    int32_t neediestWeight = -1;
    for (const auto& [position, count] : board) {
        // Guards both promises of the sharing: a prospect's position belongs to the chosen day,
        // and the team has a need there.
        ASSERT_NE(std::ranges::find(dayPositions, static_cast<int32_t>(position)), dayPositions.end());
        const size_t roster = static_cast<size_t>(RosterPositionOf(position));
        EXPECT_LT(wants.levels[roster], kNoNeedLevel) << "no prospect where the team lacks nothing";
        if (wants.weights[roster] > neediestWeight) {
            neediestWeight = wants.weights[roster];
            neediest = position;
        }
    }
    // The neediest position's share, rounded up, is at least its part of the whole.
    ASSERT_NE(neediest, Position::None);
    // The comparison is multiplied out to avoid a division that would round. With a weight of 30
    // in a total of 100 and 11 places, the exact share is 3.3: four prospects pass, as 400 is at
    // least 330, and three fail with 300. The casts widen the products before they are formed.
    EXPECT_GE(static_cast<int64_t>(board.at(neediest)) * mostWeight, static_cast<int64_t>(neediestWeight) * open);

    // A second sharing finds no places left; a class outside the combine's days has none.
    ASSERT_EQ(AllocateByWeight(team, day, added), DbResult::Ok);
    // The count still held the first sharing's result, so a 0 here shows that the call writes it
    // even when it adds nobody.
    EXPECT_EQ(added, 0);
    ASSERT_EQ(AllocateByWeight(team, 5, added), DbResult::Ok);
    EXPECT_EQ(added, 0);
}

}  // namespace
}  // namespace franchise
