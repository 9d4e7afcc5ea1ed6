// The search that gives games their weeks: every game placed, nobody twice in a week, pins kept, impossible inputs
// given up rather than searched for ever; and the balance of home and away games.
#include "franchise/personnel/league/week_search.h"
#include "franchise/season/fran_random.h"

#include <gtest/gtest.h>

#include <set>

namespace franchise {
namespace {

/// Every pair of `teams` teams once.
std::vector<SolverGame> RoundRobin(int32_t teams)
{
    std::vector<SolverGame> games;
    for (int32_t home = 0; home < teams; ++home)
        for (int32_t away = home + 1; away < teams; ++away)
            games.push_back({home, away, 0, kNoWeek});
    return games;
}

void ExpectValid(const std::vector<SolverGame>& games, int32_t weeks, size_t capacity)
{
    std::vector<std::set<int32_t>> busy(static_cast<size_t>(weeks));
    for (const SolverGame& game : games) {
        ASSERT_GE(game.week, 0);
        ASSERT_LT(game.week, weeks);
        auto& week = busy[static_cast<size_t>(game.week)];
        EXPECT_TRUE(week.insert(game.home).second) << game.home << " twice in week " << game.week;
        EXPECT_TRUE(week.insert(game.away).second) << game.away << " twice in week " << game.week;
        EXPECT_LE(week.size(), 2 * capacity);
    }
}

TEST(WeekSearchTest, ARoundRobinFillsItsWeeksWithNobodyTwiceInAWeek)
{
    for (const uint32_t seed : {1u, 7u, 1234u}) {
        FranRandomReseed(seed);
        std::vector<SolverGame> games = RoundRobin(8);
        games[5].week = 3;  // pinned
        const std::array<uint8_t, 1> none{};
        SolverDescriptor descriptor{games, 7, 8, {}, 4, std::span(none).first(0), 0};
        std::vector<SolverGame> placed;
        ASSERT_TRUE(WeekPlanSolveAll(descriptor, placed)) << seed;
        ASSERT_EQ(placed.size(), games.size());
        ExpectValid(placed, 7, 4);
        EXPECT_TRUE(std::ranges::is_sorted(placed, {}, &SolverGame::week));
        const auto pinned = std::ranges::find_if(
            placed, [&](const SolverGame& game) { return game.home == games[5].home && game.away == games[5].away; });
        ASSERT_NE(pinned, placed.end());
        EXPECT_EQ(pinned->week, 3);
    }
}

TEST(WeekSearchTest, AnImpossibleScheduleIsGivenUp)
{
    FranRandomReseed(3);
    // Room for both games, but team 0 plays in both and there is one week.
    const std::vector<SolverGame> games{{0, 1, 0, kNoWeek}, {0, 2, 0, kNoWeek}};
    SolverDescriptor descriptor{games, 1, 4, {}, 2, {}, 0};
    std::vector<SolverGame> placed;
    EXPECT_FALSE(WeekPlanSolveAll(descriptor, placed));

    WeekSolver solver;
    ASSERT_TRUE(solver.SolverSetup(descriptor));
    EXPECT_FALSE(WeekPlanSolveWithin(solver, 500));
}

TEST(WeekSearchTest, HomeAndAwayAreBalancedToTwoEach)
{
    for (const uint32_t seed : {2u, 9u, 77u}) {
        FranRandomReseed(seed);
        std::vector<SolverGame> games = RoundRobin(5);  // four games for every team, all of team 0 at home
        ASSERT_TRUE(HomeAwayBalance(games, 5)) << seed;
        std::array<int32_t, 5> home{};
        std::array<int32_t, 5> away{};
        for (const SolverGame& game : games) {
            ++home[static_cast<size_t>(game.home)];
            ++away[static_cast<size_t>(game.away)];
        }
        for (size_t team = 0; team < home.size(); ++team) {
            EXPECT_EQ(home[team], 2) << team;
            EXPECT_EQ(away[team], 2) << team;
        }
    }
}

}  // namespace
}  // namespace franchise
