// A much better team wins most of its matches. One starter team's players all get ratings near the top of the scale,
// and it plays fifty seeded matches of three-minute quarters against another starter team, at home in half of them
// and away in the rest. It must win more than half and lose fewer than a quarter; every match must reach its final
// whistle. STRANDEL_SOAK_SEEDS sets how many seeds are played.
#include "match/flow/standalone/headless_match.h"

#include "support/match/soak_fixture.h"
#include "tdb/query.h"
#include "tdb/result.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace match {
namespace {

using namespace tdb::literals;

constexpr int32_t kDefaultSeeds = 50;
constexpr int32_t kStrongTeam = 1;
constexpr int32_t kOtherTeam = 2;
/// Three-minute quarters: the quarter option is the length in minutes less one.
constexpr int32_t kShortQuarters = 2;
/// The attributes of every player of the strong team, on the database's scale of 0 to 99.
constexpr int32_t kStrongRating = 97;

class StrengthSoak : public soak::MatchSoakTest {};

TEST_F(StrengthSoak, AMuchBetterTeamWinsMostOfItsMatches)
{
    const int32_t r = kStrongRating;
    ASSERT_EQ(tdb::DbExec("update PLAY set PSTR = ?, PAGI = ?, PSPD = ?, PACC = ?, PAWR = ?, PCTH = ?, PCAR = ?, "
                          "PTHP = ?, PKPR = ?, PKAC = ?, PBTK = ?, PTAK = ?, PPBK = ?, PRBK = ?, PJMP = ?, PKRT = ?, "
                          "PRTA = ?, IZIF = ? where TGID = ?"_q,
                          r, r, r, r, r, r, r, r, r, r, r, r, r, r, r, r, r, r, kStrongTeam),
              tdb::DbResult::Ok);
    const int32_t seeds = soak::SettingOr("STRANDEL_SOAK_SEEDS", kDefaultSeeds);
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t played = 0;
    for (int32_t seed = 1; seed <= seeds; ++seed) {
        const bool strongAtHome = seed % 2 == 0;
        // Every match here is the same game of the same week: the week's points by quarter start empty for each,
        // as they would for a game of a new week.
        ASSERT_EQ(tdb::AllowNoRow(tdb::DbExec("delete from TWQS"_q)), tdb::DbResult::Ok);
        HeadlessMatchOptions options;
        options.homeTeam = strongAtHome ? kStrongTeam : kOtherTeam;
        options.awayTeam = strongAtHome ? kOtherTeam : kStrongTeam;
        options.seed = static_cast<uint32_t>(seed);
        options.quarterOption = kShortQuarters;
        options.betweenPlays = BetweenPlaysClock::RunsOn;
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        if (!outcome.finished) {
            ADD_FAILURE() << "seed " << seed << ": " << outcome.stopReason;
            continue;
        }
        const int32_t strong = outcome.finalScore[strongAtHome ? 0 : 1];
        const int32_t other = outcome.finalScore[strongAtHome ? 1 : 0];
        std::printf("seed %d: strong team %s, %d-%d\n", seed, strongAtHome ? "at home" : "away", strong, other);
        ++played;
        wins += strong > other;
        losses += strong < other;
    }
    std::printf("strong team: %d won, %d lost, %d tied of %d\n", wins, losses, played - wins - losses, played);
    EXPECT_GT(wins * 2, seeds) << "the stronger team won " << wins << " of " << seeds;
    EXPECT_LT(losses * 4, seeds) << "the stronger team lost " << losses << " of " << seeds;
}

}  // namespace
}  // namespace match
