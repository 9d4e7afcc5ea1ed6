// Whole matches as strandel-sim plays them: the starter league's first two teams, 15-minute quarters, the clock
// running on while the computers huddle. Each seeded match must reach its final whistle, its score must be the sum
// of its quarters and the last line of its scoring log, and its plays from scrimmage must number as many as a
// professional game's; the same seed must give the same match. STRANDEL_SOAK_SEEDS
// sets how many seeds are played, STRANDEL_SOAK_SEED the first.
#include "match/flow/records/box_score.h"
#include "match/flow/standalone/headless_match.h"

#include "support/match/scoring_log_check.h"
#include "support/match/soak_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>

namespace match {
namespace {

constexpr int32_t kDefaultSeeds = 5;
/// Both teams' plays from scrimmage in a professional game (runs, passes and sacks): some 110 to 145, rarely more
/// than 160. Kick-offs, punts, place kicks and tries are not counted, for their number follows the points.
constexpr int32_t kFewestPlays = 100;
constexpr int32_t kMostPlays = 160;
constexpr int32_t kHomeTeam = 1;
constexpr int32_t kAwayTeam = 2;

class WholeMatchSoak : public soak::MatchSoakTest {
protected:
    static HeadlessMatchOutcome Play(uint32_t seed)
    {
        HeadlessMatchOptions options;
        options.homeTeam = kHomeTeam;
        options.awayTeam = kAwayTeam;
        options.seed = seed;
        options.betweenPlays = BetweenPlaysClock::RunsOn;
        return PlayHeadlessMatch(options);
    }
};

TEST_F(WholeMatchSoak, MatchesOfFifteenMinuteQuartersReachTheFinalWhistleInTheirPlaysAndRepeat)
{
    const auto first = static_cast<uint32_t>(soak::SettingOr("STRANDEL_SOAK_SEED", 1));
    const auto seeds = static_cast<uint32_t>(soak::SettingOr("STRANDEL_SOAK_SEEDS", kDefaultSeeds));
    HeadlessMatchOutcome firstOutcome;
    for (uint32_t seed = first; seed < first + seeds; ++seed) {
        const HeadlessMatchOutcome outcome = Play(seed);
        const int32_t plays = TeamPlaysFromScrimmage(kHomeTeam) + TeamPlaysFromScrimmage(kAwayTeam);
        std::printf("seed %u: %d plays from scrimmage, %d live balls, %lld frames, %d-%d%s\n", seed, plays,
                    outcome.plays, static_cast<long long>(outcome.frames), outcome.finalScore[0], outcome.finalScore[1],
                    outcome.finished ? "" : (" (" + outcome.stopReason + ")").c_str());
        if (seed == first)
            firstOutcome = outcome;
        if (!outcome.finished) {
            ADD_FAILURE() << "seed " << seed << ": " << outcome.stopReason;
            continue;
        }
        EXPECT_GE(plays, kFewestPlays) << "seed " << seed;
        EXPECT_LE(plays, kMostPlays) << "seed " << seed;
        for (size_t side = 0; side < 2; ++side) {
            const auto& quarters = outcome.quarterPoints[side];
            EXPECT_EQ(std::accumulate(quarters.begin(), quarters.end(), 0), outcome.finalScore[side])
                << "seed " << seed << ", side " << side;
        }
        EXPECT_EQ(score_check::ScoringLogMismatch(outcome, score_check::SideByMatchCopy(kHomeTeam, kAwayTeam)), "")
            << "seed " << seed;
        if (!outcome.scoring.empty()) {
            EXPECT_EQ(outcome.scoring.back().scoreSide0, outcome.finalScore[0]) << "seed " << seed;
            EXPECT_EQ(outcome.scoring.back().scoreSide1, outcome.finalScore[1]) << "seed " << seed;
        }
    }
    const HeadlessMatchOutcome again = Play(first);
    EXPECT_EQ(again.checksum, firstOutcome.checksum) << "seed " << first << " gave another match when played again";
    EXPECT_EQ(again.frames, firstOutcome.frames);
}

}  // namespace
}  // namespace match
