// Simulated games against the real engine: every game's figures must agree with one another, whatever the draws.
#include "franchise/office/quick_sim/quick_sim.h"
#include "franchise/records/stats/scoring.h"
#include "franchise/season/fran_random.h"
#include "platform/clock.h"
#include "support/franchise/random_streams_scope.h"
#include "support/franchise/sim_league.h"

#include <gtest/gtest.h>

#include <map>

namespace franchise {
namespace {

// Plays whole simulated games and reads back the tables they wrote, checking the figures against
// one another instead of against fixed scores. Play clears the last game, sets the next one,
// restarts the random sources from one seed, runs QuickSimDriver and returns what ReadGame
// collected. Other tests compare a strong roster with a weak one, break the setup in three ways
// and check the passer rating. The order of seeding matters, because a game must depend on its
// seed and not on the games before it.
constexpr TeamId kHome = 1;
constexpr TeamId kAway = 2;
constexpr int32_t kRegularWeek = 5;
// SetGame takes this beside the game's own week, so a game in week 17 is a playoff game and one in
// week 5 is not.
constexpr int32_t kFirstPlayoffWeek = 17;

struct GameFigures {
    int32_t homeScore = 0;
    int32_t awayScore = 0;
    int32_t quarter = 0;
    bool overtime = false;
    // Home at 0 and away at 1, added up from the rows of TWQS.
    std::array<int32_t, 2> periodSums{};
    int32_t periods = 0;
    // Points worked out again from the scoring summary. A team that never scored has no entry.
    std::map<TeamId, int32_t> summaryPoints;
    std::map<TeamId, std::map<FourCc, int32_t>> team;
    std::map<FourCc, int32_t> players;  ///< sums over all players
};

int32_t SumOf(FourCc table, FourCc field)
{
    // Holds the value of the current row only, since each Next overwrites it; the sum builds up in
    // total.
    int32_t sum = 0;
    DbScan rows("select ? into ? from ?"_q, field, &sum, table);
    int32_t total = 0;
    while (rows.Next())
        total += sum;
    // Next also ends the loop on an error, so only the result tells a complete scan from a broken
    // one.
    EXPECT_EQ(rows.Result(), DbResult::Ok);
    return total;
}

GameFigures ReadGame()
{
    GameFigures g;
    int32_t overtime = 0;
    // There is no where clause, so the figures are those of the intended game only while GINF
    // holds a single row.
    EXPECT_EQ(DbExec("select GHSC into ?, GASC into ?, GQTR into ?, GFOT into ? from GINF"_q, &g.homeScore,
                     &g.awayScore, &g.quarter, &overtime),
              DbResult::Ok);
    g.overtime = overtime != 0;
    int32_t home = 0;
    int32_t away = 0;
    DbScan periods("select GHSC into ?, GASC into ? from TWQS"_q, &home, &away);
    while (periods.Next()) {
        g.periodSums[0] += home;
        g.periodSums[1] += away;
        ++g.periods;
    }
    TeamId team = kNoTeam;
    int32_t kind = 0;
    int32_t tryResult = 0;
    DbScan scores("select TGID into ?, SSTY into ?, SSPT into ? from SCOS"_q, &team, &kind, &tryResult);
    while (scores.Next()) {
        // The summary stores the kind of score, not its points. Kinds without a case of their own
        // count as touchdowns, and the try is added after the switch: 6 and 1 make 7 with a good
        // kick, 6 and 2 make 8 with a good two-point try.
        switch (static_cast<ScoreKind>(kind)) {
        case ScoreKind::FieldGoal:
            g.summaryPoints[team] += 3;
            break;
        case ScoreKind::Safety:
            g.summaryPoints[team] += 2;
            break;
        default:
            g.summaryPoints[team] += 6;
            break;
        }
        if (tryResult == static_cast<int32_t>(ScoreKind::ExtraPointGood))
            g.summaryPoints[team] += 1;
        if (tryResult == static_cast<int32_t>(ScoreKind::TwoPointGood))
            g.summaryPoints[team] += 2;
    }
    for (const TeamId id : {kHome, kAway}) {
        for (const FourCc code : {"tspt"_cc, "tsop"_cc, "tsor"_cc, "tsoy"_cc, "tspa"_cc, "tspc"_cc, "tsra"_cc,
                                  "tssk"_cc, "tspi"_cc, "tsDi"_cc, "tsfl"_cc, "tsfr"_cc, "tsga"_cc, "tsta"_cc}) {
            int32_t value = 0;
            EXPECT_EQ(DbExec("select ? into ? from TSGA where TGID = ?"_q, code, &value, id), DbResult::Ok);
            g.team[id][code] = value;
        }
    }
    for (const FourCc code :
         {"gaat"_cc, "gacm"_cc, "gaya"_cc, "gcca"_cc, "gcya"_cc, "guat"_cc, "guya"_cc, "gatd"_cc, "gctd"_cc, "gain"_cc})
        g.players[code] = SumOf("PGOF"_cc, code);
    // Interceptions made are read from the defensive table, so that they can be held against those
    // thrown, which come from PGOF.
    g.players["gsin"_cc] = SumOf("PGDE"_cc, "gsin"_cc);
    return g;
}

class QuickSimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        league_.AddTeam({kHome, 70, 11});
        league_.AddTeam({kAway, 70, 12});
    }
    void TearDown() override
    {
        // Undoes the fixed cycle count, so that the last game's seed does not reach into later
        // tests.
        QuickSimRandomClose();
        platform::FixCycles(std::nullopt);
    }

    GameFigures Play(uint64_t seed, int32_t week = kRegularWeek)
    {
        league_.ClearGame();
        league_.SetGame(kHome, kAway, week, kFirstPlayoffWeek);
        // The generator is closed, the cycle count fixed and only then the generator opened again,
        // so that it opens on this game's count. Before the first game nothing is open, and the
        // close must do no harm then.
        QuickSimRandomClose();
        platform::FixCycles(seed);
        QuickSimRandomOpen();
        FranRandomReseed(static_cast<uint32_t>(seed));
        streams_.Open(static_cast<uint32_t>(seed));
        EXPECT_EQ(QuickSimDriver(), DbResult::Ok);
        return ReadGame();
    }

    test::SimLeague league_;
    ::test::RandomStreamsScope streams_;
};

TEST_F(QuickSimTest, EveryGameAgreesWithItself)
{
    constexpr int32_t kGames = 1000;
    constexpr int32_t kRegulation = 4 * 900;
    int32_t overtimeGames = 0;
    for (int32_t game = 0; game < kGames; ++game) {
        // Games 3, 7, 11 and so on are playoff games, 250 of the 1000.
        const bool playoff = game % 4 == 3;
        const GameFigures g = Play(1000 + game, playoff ? kFirstPlayoffWeek : kRegularWeek);
        SCOPED_TRACE(game);
        // A finished game leaves 6 here, with or without overtime.
        ASSERT_EQ(g.quarter, 6);
        EXPECT_EQ(g.periodSums[0], g.homeScore);
        EXPECT_EQ(g.periodSums[1], g.awayScore);
        // The lookup with [] adds a 0 for a team that has no scores, which the constant g would
        // not allow.
        GameFigures recount = g;
        EXPECT_EQ(recount.summaryPoints[kHome], g.homeScore);
        EXPECT_EQ(recount.summaryPoints[kAway], g.awayScore);
        if (playoff) {
            EXPECT_NE(g.homeScore, g.awayScore);
        }
        // Each period has its own row, so a fifth row means overtime.
        EXPECT_EQ(g.overtime, g.periods > 4);
        overtimeGames += g.overtime;
        // Passing is receiving, and the teams' counts are the players' sums.
        EXPECT_EQ(g.players.at("gacm"_cc), g.players.at("gcca"_cc));
        EXPECT_EQ(g.players.at("gaya"_cc), g.players.at("gcya"_cc));
        EXPECT_EQ(g.players.at("gatd"_cc), g.players.at("gctd"_cc));
        EXPECT_EQ(g.players.at("gain"_cc), g.players.at("gsin"_cc));
        const auto& home = g.team.at(kHome);
        const auto& away = g.team.at(kAway);
        EXPECT_EQ(home.at("tspa"_cc) + away.at("tspa"_cc), g.players.at("gaat"_cc));
        EXPECT_EQ(home.at("tspc"_cc) + away.at("tspc"_cc), g.players.at("gacm"_cc));
        EXPECT_EQ(home.at("tsra"_cc) + away.at("tsra"_cc), g.players.at("guat"_cc));
        EXPECT_EQ(home.at("tsor"_cc) + away.at("tsor"_cc), g.players.at("guya"_cc));
        // What one team gives away the other must have taken, so these pairs are read crosswise.
        EXPECT_EQ(home.at("tspi"_cc), away.at("tsDi"_cc));
        EXPECT_EQ(home.at("tsfl"_cc), away.at("tsfr"_cc));
        EXPECT_EQ(home.at("tsga"_cc), away.at("tsta"_cc));
        EXPECT_EQ(home.at("tsoy"_cc), home.at("tsop"_cc) + home.at("tsor"_cc));
        // Possession adds up to the time played: all of regulation, and some of each overtime period.
        const int32_t possession = home.at("tspt"_cc) + away.at("tspt"_cc);
        if (g.overtime) {
            EXPECT_GT(possession, kRegulation);
            // With five periods the total lies above 3600 and at most at 4500, as an overtime
            // period may end early.
            EXPECT_LE(possession, kRegulation + 900 * (g.periods - 4));
        } else {
            EXPECT_EQ(possession, kRegulation);
        }
        // Stops at the first bad game, so that one fault does not report itself up to a thousand
        // times.
        if (HasFailure())
            break;
    }
    // Without an overtime game among the seeds, the overtime checks above would pass without
    // having run.
    EXPECT_GT(overtimeGames, 0);
}

TEST_F(QuickSimTest, OneSeedPlaysOneGame)
{
    const GameFigures first = Play(77);
    // The second run follows directly on the first, so anything the first game left behind in a
    // random source would show as a difference.
    const GameFigures again = Play(77);
    EXPECT_EQ(first.homeScore, again.homeScore);
    EXPECT_EQ(first.awayScore, again.awayScore);
    EXPECT_EQ(first.team, again.team);
    EXPECT_EQ(first.players, again.players);
}

TEST(QuickSimStrength, TheStrongerRosterWinsMore)
{
    test::SimLeague league;
    league.AddTeam({kHome, 85, 21});
    league.AddTeam({kAway, 55, 22});
    int32_t strongWins = 0;
    int32_t weakWins = 0;
    ::test::RandomStreamsScope streams;
    constexpr int32_t kGames = 200;
    for (int32_t game = 0; game < kGames; ++game) {
        league.ClearGame();
        // The stronger side plays away half the time.
        const bool strongAtHome = game % 2 == 0;
        // Each roster is at home in 100 games, so an advantage of the home side can't decide the
        // outcome.
        league.SetGame(strongAtHome ? kHome : kAway, strongAtHome ? kAway : kHome, kRegularWeek, kFirstPlayoffWeek);
        QuickSimRandomClose();
        platform::FixCycles(5000 + game);
        QuickSimRandomOpen();
        FranRandomReseed(5000 + game);
        streams.Open(5000 + game);
        ASSERT_EQ(QuickSimDriver(), DbResult::Ok);
        const GameFigures g = ReadGame();
        const int32_t strong = strongAtHome ? g.homeScore : g.awayScore;
        const int32_t weak = strongAtHome ? g.awayScore : g.homeScore;
        // A tie counts for neither side.
        strongWins += strong > weak;
        weakWins += weak > strong;
    }
    QuickSimRandomClose();
    platform::FixCycles(std::nullopt);
    // Without ties this takes at least 134 wins of 200, since 134 is more than twice 66 but 133 is
    // not more than twice 67.
    EXPECT_GT(strongWins, 2 * weakWins);
}

TEST(QuickSimDriver, AGameThatCantBeSetUpIsAFailureAndLeavesNoTrace)
{
    enum class Fault { NoRandomStream, NoGameRow, NoAwayTeam };
    struct Case {
        Fault fault;
        DbResult expected;
    };
    constexpr std::array kCases{
        Case{Fault::NoRandomStream, DbResult::ResourceMissing},
        Case{Fault::NoGameRow, DbResult::NoRow},
        Case{Fault::NoAwayTeam, DbResult::BadArgument},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        // Each case builds its own league, so the damage done for one fault does not carry over to
        // the next.
        test::SimLeague league;
        league.AddTeam({kHome, 70, 1});
        league.AddTeam({kAway, 70, 2});
        league.SetGame(kHome, kAway, kRegularWeek, kFirstPlayoffWeek);
        QuickSimRandomClose();
        ::test::RandomStreamsScope streams;
        // These streams are open in all three cases, which leaves the simulation's own generator
        // as the only thing absent in the first.
        streams.Open(1);
        if (c.fault != Fault::NoRandomStream)
            QuickSimRandomOpen();
        if (c.fault == Fault::NoGameRow) {
            ASSERT_EQ(DbExec("delete from GINF"_q), DbResult::Ok);
        }
        if (c.fault == Fault::NoAwayTeam) {
            ASSERT_EQ(DbExec("update GINF set GATG = ?"_q, kNoTeam), DbResult::Ok);
        }
        EXPECT_EQ(QuickSimDriver(), c.expected);
        QuickSimRandomClose();
        EXPECT_EQ(DbCount("select * from TWQS"_q), 0);
        // The deleted row can't be read for its quarter.
        if (c.fault == Fault::NoGameRow)
            continue;
        int32_t quarter = 0;
        ASSERT_EQ(DbExec("select GQTR into ? from GINF"_q, &quarter), DbResult::Ok);
        // A game played to its end would show 6.
        EXPECT_EQ(quarter, 15);
    }
}

TEST(PasserRating, AgreesWithThePublicFormula)
{
    struct Case {
        int32_t attempts, yards, completions, touchdowns, interceptions;
        float rating;
    };
    // Perfect, empty, and two ordinary lines worked by hand from the published formula.
    constexpr Case kCases[]{
        {20, 400, 20, 5, 0, 158.3f},
        {0, 0, 0, 0, 0, 0.0f},
        {30, 240, 20, 2, 1, 99.3f},  // c 1.8333, y 1.25, t 1.3305, i 1.5417 -> 99.26
        {40, 200, 18, 0, 4, 20.8f},  // c 0.75, y 0.5, t 0, i below 0 counts 0 -> 20.83
    };
    for (const Case& c : kCases) {
        const float r = StatPasserRating(c.attempts, c.yards, c.completions, c.touchdowns, c.interceptions);
        // The result is expected at a tenth plus 0.005, within 0.0015. The last row sums to 1.25,
        // and 1.25 / 6 * 100 is 20.83, so the function should return about 20.805. Without
        // attempts it must be 0 with nothing added.
        EXPECT_NEAR(r, c.rating + (c.attempts ? 0.005f : 0.0f), 0.0015f) << c.attempts << " " << c.yards;
        EXPECT_LE(r, 158.31f);
    }
}

}  // namespace
}  // namespace franchise
