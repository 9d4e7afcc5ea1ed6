// The tie-break cascade on worked cases: who comes first, and at which step the tie is settled.
#include "franchise/records/league/tie_break.h"
#include "franchise/season/fran_random.h"

#include <gtest/gtest.h>

namespace franchise {
namespace {

constexpr TeamId kA = 1;
constexpr TeamId kB = 2;
constexpr TeamId kC = 3;
constexpr TeamId kD = 4;
constexpr TeamId kE = 5;  ///< an opponent outside the tie
constexpr TeamId kF = 6;

/// A final game: the first team won, unless the scores say a tie.
FinalGame Won(TeamId winner, TeamId loser, int32_t winnerScore = 21, int32_t loserScore = 14)
{
    return {winner, loser, winnerScore == loserScore ? GameStatus::Tied : GameStatus::HomeWon, winnerScore, loserScore};
}

StandingsEntry Team(TeamId id, int32_t conferenceWins = 0, int32_t divisionWins = 0)
{
    StandingsEntry entry{id, 0, 0};
    entry.results[static_cast<size_t>(GameScope::Conference)].wins = conferenceWins;
    entry.results[static_cast<size_t>(GameScope::Division)].wins = divisionWins;
    return entry;
}

struct Case {
    const char* name;
    std::vector<StandingsEntry> tied;
    std::vector<FinalGame> games;
    std::map<TeamId, int32_t> percentages;
    TieKind kind;
    TeamId first;
};

TEST(TieBreak, WorkedCases)
{
    const std::vector<Case> cases{
        {"one beat both others: outside a division a sweep settles it at once",
         {Team(kB, 5), Team(kC, 6), Team(kA, 1)},
         {Won(kA, kB), Won(kA, kC), Won(kB, kC)},
         {},
         TieKind::Other,
         kA},
        {"within a division the best head-to-head record wins",
         {Team(kB, 5, 3), Team(kC, 6, 4), Team(kA, 1, 1)},
         {Won(kA, kB), Won(kA, kC), Won(kC, kB), Won(kB, kC)},
         {},
         TieKind::SameDivision,
         kA},
        {"a team that met nobody counts as perfect, so a division tie goes on: the division record decides",
         {Team(kA, 0, 2), Team(kD, 0, 5)},
         {Won(kA, kE)},
         {},
         TieKind::SameDivision,
         kD},
        {"split series: the division record decides",
         {Team(kA, 4, 2), Team(kB, 4, 3)},
         {Won(kA, kB), Won(kB, kA)},
         {},
         TieKind::SameDivision,
         kB},
        {"three tied, one swept by both: the two left start again at head to head",
         {Team(kA, 9), Team(kB, 2), Team(kC, 9)},
         {Won(kA, kC), Won(kB, kC), Won(kB, kA)},
         {},
         TieKind::Other,
         kB},
        {"never met: the conference record decides outside a division",
         {Team(kA, 3), Team(kB, 7)},
         {Won(kA, kE), Won(kB, kF)},
         {},
         TieKind::Other,
         kB},
        {"the record in common games: both played E and F",
         {Team(kA, 5), Team(kB, 5)},
         {Won(kA, kE), Won(kA, kF), Won(kB, kE), Won(kF, kB), Won(kB, kD), Won(kB, kC)},
         {},
         TieKind::Other,
         kA},
        {"strength of victory: the better beaten opponent",
         {Team(kA, 5), Team(kB, 5)},
         {Won(kA, kE), Won(kF, kA), Won(kB, kF), Won(kE, kB)},
         {{kE, 300}, {kF, 700}},
         TieKind::Other,
         kB},
    };
    for (const Case& c : cases) {
        SeasonResults results{c.games, c.percentages};
        std::vector<StandingsEntry> tied = c.tied;
        TieBreakResolve(tied, c.kind, results);
        EXPECT_EQ(tied.front().team, c.first) << c.name;
    }
}

TEST(TieBreak, HeadToHeadTellsHowManyStayTied)
{
    // Never met: all perfect, all still tied.
    SeasonResults none{{Won(kA, kE), Won(kB, kE), Won(kC, kE)}, {}};
    std::vector<StandingsEntry> tied{Team(kA), Team(kB), Team(kC)};
    EXPECT_EQ(TieBreakHeadToHead(tied, TieKind::SameDivision, none), 3u);
    EXPECT_EQ(TieBreakHeadToHead(tied, TieKind::Other, none), 3u);

    // No common opponent: every record in common games is perfect.
    SeasonResults apart{{Won(kA, kE), Won(kB, kF)}, {}};
    std::vector<StandingsEntry> pair{Team(kA), Team(kB)};
    EXPECT_EQ(TieBreakCommonGames(pair, CommonGamesBy::Record, apart), 2u);

    // A tie counts half: A and B tied each other and beat C, 3 points of 4 each (750), C none.
    SeasonResults halves{{Won(kA, kB, 10, 10), Won(kA, kC), Won(kB, kC)}, {}};
    std::vector<StandingsEntry> three{Team(kC), Team(kB), Team(kA)};
    EXPECT_EQ(TieBreakHeadToHead(three, TieKind::SameDivision, halves), 2u);
    EXPECT_EQ(three.back().team, kC);
}

TEST(TieBreak, BeforeAnyGameTheOrderOfTheRowsDecides)
{
    // Every step up to the combined ranking keeps identical teams tied, and that ranking gives equal totals
    // consecutive places in the order it finds them: no coin is tossed.
    FranRandomReseed(3);
    for (const TieKind kind : {TieKind::SameDivision, TieKind::Other}) {
        for (int32_t round = 0; round < 20; ++round) {
            std::vector<StandingsEntry> tied{Team(kC), Team(kA), Team(kB)};
            TieBreakResolve(tied, kind, {});
            EXPECT_EQ(tied.front().team, kC);
        }
    }
}

TEST(TieBreak, TeamsEqualInEverythingGoToTheCoin)
{
    // A scored more and B allowed less, so their combined places are equal, as is everything else.
    StandingsEntry a = Team(kA);
    StandingsEntry b = Team(kB);
    for (StandingsEntry* entry : {&a, &b}) {
        for (ResultBlock& block : entry->results)
            block = {1, 1, 0, 20, 20};
    }
    a.results[static_cast<size_t>(GameScope::Conference)] = {1, 1, 0, 30, 25};
    b.results[static_cast<size_t>(GameScope::Conference)] = {1, 1, 0, 25, 20};
    a.results[static_cast<size_t>(GameScope::All)] = a.results[static_cast<size_t>(GameScope::Conference)];
    b.results[static_cast<size_t>(GameScope::All)] = b.results[static_cast<size_t>(GameScope::Conference)];
    FranRandomReseed(5);
    std::map<TeamId, int32_t> firsts;
    for (int32_t toss = 0; toss < 100; ++toss) {
        std::vector<StandingsEntry> tied{a, b};
        TieBreakResolve(tied, TieKind::Other, {});
        ++firsts[tied.front().team];
    }
    EXPECT_EQ(firsts.size(), 2u);
    EXPECT_GT(firsts[kA], 25);
    EXPECT_GT(firsts[kB], 25);
}

}  // namespace
}  // namespace franchise
