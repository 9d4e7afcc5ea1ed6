// Pass plays in bulk: seeded headless matches of starter teams in which the offense calls a pass play on every down,
// until some 500 pass plays have been run. Their completions, sacks, interceptions and yards an attempt must fall
// within wide ranges of a real professional season; the table of figures is printed either way, with where the sacks
// came from.
#include "match/engine/blocking/block_state.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/standalone/headless_match.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"
#include "support/match/soak_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace match {
namespace {

constexpr int32_t kWantedPassPlays = 500;
constexpr uint32_t kMostSeeds = 600;
/// Five-minute quarters: many downs a match; a match that stands still or runs long is left where it stands.
constexpr int32_t kQuarterOption = 4;
constexpr int64_t kFrameLimit = 120'000;
/// The starter book's pass plays, called in turn.
constexpr std::array<const char*, 8> kPassPlays = {"Slants",  "Curl Flats",     "Gun Smash",  "Gun Mesh",
                                                   "PA Post", "Four Verticals", "Out and Up", "Deep Cross"};

/// The passer's commands that tell how a sack found him.
constexpr uint8_t kRunWithBall = 1;
constexpr uint8_t kPassAction = 15;

/// What the plays of the matches add up to.
struct PassFigures {
    int32_t attempts = 0;
    int32_t completions = 0;
    int32_t interceptions = 0;
    int32_t sacks = 0;
    float passYards = 0;
    /// The distance from each catcher to the nearest defender as he catches: how tight the coverage is.
    float catchSeparation = 0;
    int32_t catchesMeasured = 0;
    int32_t matches = 0;
    /// Where the sacks came from: the passer had turned runner, was in his throwing motion, or stood in the pocket.
    int32_t sacksAfterScramble = 0;
    int32_t sacksWhileThrowing = 0;
    /// Sacks made by a defender whom no blocker engaged at any frame of the play.
    int32_t sacksByUnblocked = 0;

    [[nodiscard]] int32_t PassPlays() const { return attempts + sacks; }
};

/// Follows one play from its snap to its end through the events and the ball.
class PlayWatcher {
public:
    explicit PlayWatcher(PassFigures& figures) : figures_(figures) {}

    void Frame()
    {
        const PlayPhase phase = CurrentPlayPhase();
        if (phase == PlayPhase::DuringPlay && last_ != PlayPhase::DuringPlay)
            Snap();
        if (phase == PlayPhase::DuringPlay && scrimmage_)
            ReadEvents();
        if (phase != PlayPhase::DuringPlay && last_ == PlayPhase::DuringPlay && scrimmage_)
            End();
        last_ = phase;
    }

private:
    void Snap()
    {
        const int32_t down = ScrimDown();
        scrimmage_ = down >= 1 && down <= 4;
        thrown_ = false;
        completed_ = false;
        intercepted_ = false;
        seen_ = 0;
        scrambled_ = false;
        throwing_ = false;
        engaged_ = {};
        line_ = ScrimBallSpot().y;
    }

    void ReadEvents()
    {
        const int32_t count = IGStateEventCount();
        for (int32_t e = seen_; e < count; ++e) {
            const uint16_t code = IGStateEventAt(e)->code;
            thrown_ |= code == static_cast<uint16_t>(EventCode::PassThrown);
            if (code == static_cast<uint16_t>(EventCode::Completion) && !completed_)
                MeasureSeparation();
            completed_ |= code == static_cast<uint16_t>(EventCode::Completion);
            intercepted_ |= code == static_cast<uint16_t>(EventCode::Interception);
        }
        seen_ = count;
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* defender = PlayerRecordAt(static_cast<uint8_t>(ScrimDefenseSide()), index);
            engaged_[index] = engaged_[index] || (defender != nullptr && IsPlayerEngaged(defender));
        }
        // The carrier at the end of a play that threw nothing: a passer brought down behind his line is sacked.
        const BallRecord* ball = CurrentBall();
        const FieldPlayer* holder = ball != nullptr ? AsPlayer(EntityFromHandle(ball->holder)) : nullptr;
        passerHolds_ = holder != nullptr && holder->playingPosition == static_cast<uint8_t>(PositionCode::QB);
        if (passerHolds_) {
            scrambled_ = scrambled_ || holder->script[0].Opcode() == kRunWithBall;
            throwing_ = throwing_ || holder->script[0].Opcode() == kPassAction;
        }
        ballY_ = ball != nullptr ? ball->position.y : line_;
    }

    /// The catcher holds the ball as the completion is posted; the defenders are the side without it.
    void MeasureSeparation()
    {
        const BallRecord* ball = CurrentBall();
        const FieldPlayer* catcher = ball != nullptr ? AsPlayer(EntityFromHandle(ball->holder)) : nullptr;
        if (catcher == nullptr)
            return;
        float nearest = -1.0f;
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* defender = PlayerRecordAt(static_cast<uint8_t>(ScrimDefenseSide()), index);
            if (defender == nullptr)
                continue;
            const float dx = defender->position.x - catcher->position.x;
            const float dy = defender->position.y - catcher->position.y;
            const float distance = std::sqrt(dx * dx + dy * dy);
            if (nearest < 0 || distance < nearest)
                nearest = distance;
        }
        if (nearest < 0)
            return;
        figures_.catchSeparation += nearest;
        ++figures_.catchesMeasured;
    }

    void End()
    {
        if (thrown_) {
            ++figures_.attempts;
            if (intercepted_) {
                ++figures_.interceptions;
            } else if (completed_) {
                ++figures_.completions;
                figures_.passYards += ballY_ - line_;
            }
        } else if (passerHolds_ && ballY_ < line_) {
            ++figures_.sacks;
            figures_.sacksAfterScramble += scrambled_ ? 1 : 0;
            figures_.sacksWhileThrowing += !scrambled_ && throwing_ ? 1 : 0;
            figures_.sacksByUnblocked += SackerWasUnblocked() ? 1 : 0;
        }
        scrimmage_ = false;
    }

    /// The tackle is posted as the play ends, so the whole list is read for it.
    [[nodiscard]] bool SackerWasUnblocked() const
    {
        EntityHandle tackler = kNoEntity;
        for (int32_t e = 0; e < IGStateEventCount(); ++e)
            if (IGStateEventAt(e)->code == static_cast<uint16_t>(EventCode::Tackled))
                tackler = IGStateEventAt(e)->detailA;
        const FieldPlayer* sacker = AsPlayer(EntityFromHandle(tackler));
        return sacker != nullptr && sacker->index < kPlayersPerSide && !engaged_[sacker->index];
    }

    PassFigures& figures_;
    PlayPhase last_ = PlayPhase::None;
    bool scrimmage_ = false;
    bool thrown_ = false;
    bool completed_ = false;
    bool intercepted_ = false;
    bool passerHolds_ = false;
    bool scrambled_ = false;
    bool throwing_ = false;
    std::array<bool, kPlayersPerSide> engaged_{};
    int32_t seen_ = 0;
    float line_ = 0;
    float ballY_ = 0;
};

class PassPlaySoak : public soak::MatchSoakTest {};

TEST_F(PassPlaySoak, FiveHundredPassPlaysOfStarterTeamsFallInTheRangesOfARealSeason)
{
    PassFigures figures;
    uint32_t call = 0;
    // STRANDEL_SOAK_SEEDS plays fewer seeds for a quick look; the figures are then printed from what was played.
    const char* seedsOption = std::getenv("STRANDEL_SOAK_SEEDS");
    const uint32_t mostSeeds =
        seedsOption != nullptr ? static_cast<uint32_t>(std::strtoul(seedsOption, nullptr, 10)) : kMostSeeds;
    // STRANDEL_SOAK_FIRST_SEED starts the run elsewhere, to see how far the figures move by chance.
    const char* firstSeedOption = std::getenv("STRANDEL_SOAK_FIRST_SEED");
    const uint32_t firstSeed =
        firstSeedOption != nullptr ? static_cast<uint32_t>(std::strtoul(firstSeedOption, nullptr, 10)) : 1;
    for (uint32_t seed = firstSeed; seed < firstSeed + mostSeeds && figures.PassPlays() < kWantedPassPlays; ++seed) {
        HeadlessMatchOptions options;
        options.homeTeam = static_cast<int32_t>(1 + seed % 8);
        options.awayTeam = static_cast<int32_t>(1 + (seed + 3) % 8);
        options.seed = seed;
        options.quarterOption = kQuarterOption;
        options.frameLimit = kFrameLimit;
        options.offenseCall = [&call](int32_t down) {
            return down >= 1 && down <= 4 ? std::string(kPassPlays[call++ % kPassPlays.size()]) : std::string();
        };
        PlayWatcher watcher(figures);
        options.observer = [&watcher](int64_t) { watcher.Frame(); };
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        ++figures.matches;
        if (std::getenv("STRANDEL_SOAK_TRACE") != nullptr)
            std::printf("seed %u: %d plays, %d pass plays so far; %s\n", seed, outcome.plays, figures.PassPlays(),
                        outcome.finished ? "finished" : outcome.stopReason.c_str());
    }
    const float attempts = static_cast<float>(std::max(figures.attempts, 1));
    const float plays = static_cast<float>(std::max(figures.PassPlays(), 1));
    const float completionRate = 100.0f * static_cast<float>(figures.completions) / attempts;
    const float sackRate = 100.0f * static_cast<float>(figures.sacks) / plays;
    const float interceptionRate = 100.0f * static_cast<float>(figures.interceptions) / attempts;
    const float yardsPerAttempt = figures.passYards / attempts;
    std::printf("%d matches, %d pass plays: %d attempts, %d completions (%.1f %%), %d sacks (%.1f %% of pass plays), "
                "%d interceptions (%.1f %%), %.1f yards an attempt, %.1f yards a completion, nearest defender at the "
                "catch %.1f yards\n",
                figures.matches, figures.PassPlays(), figures.attempts, figures.completions, completionRate,
                figures.sacks, sackRate, figures.interceptions, interceptionRate, yardsPerAttempt,
                figures.passYards / static_cast<float>(std::max(figures.completions, 1)),
                figures.catchSeparation / static_cast<float>(std::max(figures.catchesMeasured, 1)));
    std::printf("sacks: %d after the passer turned runner, %d in his throwing motion, %d in the pocket; %d by a "
                "defender no blocker engaged\n",
                figures.sacksAfterScramble, figures.sacksWhileThrowing,
                figures.sacks - figures.sacksAfterScramble - figures.sacksWhileThrowing, figures.sacksByUnblocked);
    EXPECT_GE(figures.PassPlays(), kWantedPassPlays) << "too few pass plays were run";
    EXPECT_TRUE(completionRate >= 50.0f && completionRate <= 72.0f) << completionRate;
    EXPECT_TRUE(sackRate >= 3.0f && sackRate <= 12.0f) << sackRate;
    EXPECT_TRUE(interceptionRate >= 1.0f && interceptionRate <= 5.0f) << interceptionRate;
    EXPECT_TRUE(yardsPerAttempt >= 5.0f && yardsPerAttempt <= 8.5f) << yardsPerAttempt;
}

}  // namespace
}  // namespace match
