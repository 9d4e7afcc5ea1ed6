/*
 * Checks the building blocks of a season's schedule and standings on small hand-made data, without
 * a database. The solver takes a descriptor, refuses one that cannot work, and then lets games be
 * placed in weeks, removed and asked for conflicts. The tie breaks reorder the entries they are
 * given, bring the best to the front and return how many share that place. The shuffle and the
 * coin toss draw at random, so their tests seed the generator first and check only what holds for
 * every order.
 */
#include "franchise/season/fran_random.h"
#include "franchise/season/tie_breaks.h"
#include "franchise/season/week_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace franchise {
namespace {

/// Every team meets the next two, so that each plays four games.
std::vector<SolverGame> RoundRobinSlice(int32_t teams)
{
    // The opponents wrap round: of 8 teams, team 7 hosts 0 and 1. It takes at least five teams for
    // no pair to meet twice; with four, 0 hosts 2 and 2 hosts 0.
    std::vector<SolverGame> games;
    for (int32_t team = 0; team < teams; ++team) {
        games.push_back({.home = team, .away = (team + 1) % teams});
        games.push_back({.home = team, .away = (team + 2) % teams});
    }
    return games;
}

TEST(WeekSolver, RefusesDescriptorsThatCannotBeSolved)
{
    const std::vector<SolverGame> games = RoundRobinSlice(8);  // 16 games
    // These add up to 15 places for 16 games, one too few.
    const std::vector<uint8_t> tooSmall = {4, 4, 4, 3};
    const std::vector<uint8_t> enough = {4, 4, 4, 4};
    WeekSolver solver;
    EXPECT_FALSE(solver.SolverSetup({.games = games, .weekCount = 4, .teamCount = 8, .capacities = tooSmall}));
    EXPECT_TRUE(solver.SolverSetup({.games = games, .weekCount = 4, .teamCount = 8, .capacities = enough}));

    std::vector<SolverGame> selfGame = games;
    // A team cannot be its own opponent.
    selfGame[3].away = selfGame[3].home;
    EXPECT_FALSE(solver.SolverSetup({.games = selfGame, .weekCount = 4, .teamCount = 8, .capacities = enough}));

    std::vector<SolverGame> pinnedPast = games;
    pinnedPast[0].week = 4;  // one past the last week
    EXPECT_FALSE(solver.SolverSetup({.games = pinnedPast, .weekCount = 4, .teamCount = 8, .capacities = enough}));
    // A refused descriptor still leaves a whole state behind for the tear-down.
    EXPECT_EQ(solver.Games().size(), games.size());
    EXPECT_EQ(solver.WeekCount(), 4);
    // Week 3 is the last valid week, and nothing has been placed in it.
    EXPECT_FALSE(solver.SolverWeekFull(3));
    solver.SolverTeardown();
    EXPECT_TRUE(solver.Games().empty());
    EXPECT_EQ(solver.WeekCount(), 0);
}

TEST(WeekSolver, TheRegularSeasonFitsItsWeeksExactly)
{
    // Two weeks of 16, eight of 14 and seven of 16 make 32 + 112 + 112 = 256, exactly the number
    // of games, so setup must accept a calendar without a spare place.
    const std::vector<uint8_t> capacities = {16, 16, 14, 14, 14, 14, 14, 14, 14, 14, 16, 16, 16, 16, 16, 16, 16};
    EXPECT_EQ(std::accumulate(capacities.begin(), capacities.end(), 0), 256);
    std::vector<SolverGame> games;
    // Each team hosts the next eight and visits the eight before it. That makes 16 games a team,
    // and no pair meets twice.
    for (int32_t round = 0; round < 8; ++round) {
        for (int32_t team = 0; team < 32; ++team)
            games.push_back({.home = team, .away = (team + 1 + round) % 32});
    }
    ASSERT_EQ(games.size(), 256u);
    WeekSolver solver;
    EXPECT_TRUE(solver.SolverSetup({.games = games, .weekCount = 17, .teamCount = 32, .capacities = capacities}));
}

TEST(WeekSolver, ReportsWhyAGameDoesNotFit)
{
    // Teams 0 and 1 share a stadium.
    const std::vector<uint8_t> groups = {1, 1, 0, 0};
    std::vector<SolverGame> games = {
        {.home = 0, .away = 2}, {.home = 1, .away = 3}, {.home = 1, .away = 3}, {.home = 2, .away = 3}};
    WeekSolver solver;
    // No capacities are given, so the default of two games applies to each of the three weeks.
    ASSERT_TRUE(solver.SolverSetup({.games = games,
                                    .weekCount = 3,
                                    .teamCount = 4,
                                    .defaultCapacity = 2,
                                    .teamGroups = groups,
                                    .highestGroup = 1}));
    // The calls below take games from the solver's own list, which keeps the order given above.
    std::span<SolverGame> placed = solver.Games();
    solver.Place(placed[0], 1);
    solver.Place(placed[1], 0);

    EXPECT_EQ(solver.SolverConflicts(placed[3], 1), kConflictHomeBusy);  // its home team 2 plays in week 1
    EXPECT_EQ(solver.SolverConflicts(placed[3], 2), 0u);
    // In week 1: team 1's group is at home (team 0), and 1 v 3 met in week 0. The group rule hides the rematch.
    EXPECT_EQ(solver.SolverConflicts(placed[2], 1), kConflictGroupUsed);
    // Week 2 has no game at home for the shared stadium, and it does not directly follow the first
    // meeting in week 0.
    EXPECT_EQ(solver.SolverConflicts(placed[2], 2), 0u);

    // Place takes the game although team 2 already plays in week 1, as the conflict above
    // reported. Asking SolverConflicts first is up to the caller. Two games reach the capacity of
    // 2.
    solver.Place(placed[3], 1);
    EXPECT_TRUE(solver.SolverWeekFull(1));
    solver.Remove(placed[3], 1);
    EXPECT_FALSE(solver.SolverWeekFull(1));
    // Team 3 had no other game in week 1, so removing this one leaves it with none.
    EXPECT_EQ(solver.GameOf(3, 1), nullptr);
}

TEST(ByteList, AShuffleHoldsEachNumberOnce)
{
    FranRandomReseed(99);
    ByteList single;
    single.ByteListShuffle(1);
    EXPECT_EQ(single.ByteListNext(), 0);
    EXPECT_EQ(single.ByteListNext(), ByteList::kEnd);
    single.ByteListPush(7);
    // Reading had already run to the end, so the list is rewound to show that the pushed 7 stands
    // behind the shuffled 0.
    single.ByteListRewind();
    EXPECT_EQ(single.ByteListNext(), 0);
    EXPECT_EQ(single.ByteListNext(), 7);
    single.ByteListInit();
    EXPECT_EQ(single.ByteListNext(), ByteList::kEnd);

    ByteList list;
    list.ByteListShuffle(20);
    std::vector<uint8_t> entries(list.Entries().begin(), list.Entries().end());
    // The order is random, so the entries are sorted and compared with 0 to 19. A missing or
    // doubled number would show.
    std::ranges::sort(entries);
    std::vector<uint8_t> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(entries, expected);
}

StandingsEntry Entry(TeamId team, int32_t wins, int32_t ties, int32_t scored, int32_t allowed)
{
    StandingsEntry entry{.team = team};
    // Only the scope of all games is filled in, so the tests below have to ask for that scope.
    entry.results[static_cast<size_t>(GameScope::All)] = {
        .wins = wins, .ties = ties, .pointsFor = scored, .pointsAgainst = allowed};
    return entry;
}

TEST(TieBreaks, TheBestComeFirstWithTheirCount)
{
    // Keys 2 x wins + ties: 1, 3 and 2.
    std::vector<StandingsEntry> record = {Entry(10, 0, 1, 0, 0), Entry(11, 1, 1, 0, 0), Entry(12, 1, 0, 0, 0)};
    EXPECT_EQ(TieBreakBestRecord(record, GameScope::All), 1u);
    EXPECT_EQ(record[0].team, 11);

    std::vector<StandingsEntry> net = {Entry(1, 0, 0, 20, 30), Entry(2, 0, 0, 40, 20), Entry(3, 0, 0, 30, 10)};
    // The nets are -10, 20 and 20. Two teams tie for the best, and either may come first.
    EXPECT_EQ(TieBreakBestNetPoints(net, GameScope::All), 2u);
    EXPECT_TRUE((net[0].team == 2 && net[1].team == 3) || (net[0].team == 3 && net[1].team == 2));

    // Scored ranks: 5 -> 0, 6 -> 1, 7 -> 2; allowed ranks: 7 -> 0, 5 -> 1, 6 -> 2. Sums 1, 3, 2.
    std::vector<StandingsEntry> combined = {Entry(5, 0, 0, 90, 20), Entry(6, 0, 0, 80, 30), Entry(7, 0, 0, 10, 10)};
    EXPECT_EQ(TieBreakBestCombinedRank(combined, GameScope::All), 1u);
    // The lowest sum of ranks wins: team 5 leads with 1 although team 7 allowed the fewest points.
    EXPECT_EQ(combined[0].team, 5);
}

TEST(TieBreaks, ACoinTossLeavesOneAndLosesNobody)
{
    FranRandomReseed(3);
    std::vector<StandingsEntry> entries;
    for (TeamId team = 0; team < 6; ++team)
        entries.push_back(Entry(team, 1, 0, 0, 0));
    // One winner is counted, but the five losers must stay in the list behind it, which the sorted
    // team numbers below confirm.
    EXPECT_EQ(TieBreakCoinToss(entries), 1u);
    std::vector<TeamId> teams;
    for (const StandingsEntry& entry : entries)
        teams.push_back(entry.team);
    std::ranges::sort(teams);
    EXPECT_EQ(teams, (std::vector<TeamId>{0, 1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace franchise
