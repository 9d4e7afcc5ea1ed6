// The match's soak: seeded matches of the starter league's first two teams, one-minute quarters, played one after
// another until a thousand plays have been snapped. Every frame every player and the ball must stand at finite
// coordinates, and no player may keep one command through a minute of live play: a command that refuses to be
// interrupted and never ends holds its play for ever. The first match is played twice and must give the same plays.
// STRANDEL_SOAK_PLAYS and STRANDEL_SOAK_SEED change the count and the first seed.
#include "match/flow/phases/play_phase.h"
#include "match/flow/standalone/headless_match.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/world/ball/ball.h"

#include "support/match/soak_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace match {
namespace {

/// Frames of live play (two ticks each) through which one player may keep one command: a minute.
constexpr int32_t kStuckFrames = 1800;
constexpr int32_t kDefaultPlays = 1000;

/// What one play was, as its snap and its whistle left the match.
struct PlayRecord {
    int64_t snapFrame = 0;
    int32_t down = 0;
    float spotY = 0;
    int32_t offense = 0;
    std::array<uint16_t, 2> score{};

    bool operator==(const PlayRecord&) const = default;
};

/// The faults the soak looks for, as they are found.
struct SoakWatch {
    std::vector<PlayRecord> plays;
    std::vector<std::string> faults;
    std::array<uint8_t, kFieldPlayerCount> heads{};
    std::array<int32_t, kFieldPlayerCount> liveFrames{};
    PlayPhase phase = PlayPhase::None;

    void Frame(int64_t frame)
    {
        const PlayPhase now = CurrentPlayPhase();
        if (now == PlayPhase::DuringPlay && phase != PlayPhase::DuringPlay)
            plays.push_back(
                {frame, ScrimDown(), ScrimBallSpot().y, ScrimOffenseSide(), {ScrimScore(0), ScrimScore(1)}});
        phase = now;
        CheckFinite(frame);
        CheckStuck(frame, now == PlayPhase::DuringPlay);
    }

    void Fault(int64_t frame, const std::string& what)
    {
        if (faults.size() < 20)
            faults.push_back("frame " + std::to_string(frame) + ": " + what);
    }

    void CheckFinite(int64_t frame)
    {
        for (uint8_t i = 0; i < kFieldPlayerCount; ++i) {
            const FieldPlayer* p = PlayerRecordAt(i / kPlayersPerSide, i % kPlayersPerSide);
            if (p != nullptr && !(std::isfinite(p->position.x) && std::isfinite(p->position.y) &&
                                  std::isfinite(p->position.z) && std::isfinite(p->speed)))
                Fault(frame, "player " + std::to_string(i) + " stands at a coordinate that is not a number");
        }
        if (const BallRecord* ball = CurrentBall())
            if (!(std::isfinite(ball->position.x) && std::isfinite(ball->position.y) &&
                  std::isfinite(ball->position.z)))
                Fault(frame, "the ball stands at a coordinate that is not a number");
    }

    void CheckStuck(int64_t frame, bool live)
    {
        for (uint8_t i = 0; i < kFieldPlayerCount; ++i) {
            const FieldPlayer* p = PlayerRecordAt(i / kPlayersPerSide, i % kPlayersPerSide);
            if (p == nullptr)
                continue;
            const uint8_t head = p->script[0].Opcode();
            if (!live || head != heads[i] || head == 0) {
                heads[i] = head;
                liveFrames[i] = 0;
                continue;
            }
            if (++liveFrames[i] == kStuckFrames)
                Fault(frame, "player " + std::to_string(i) + " has kept command " + std::to_string(head) +
                                 " through a minute of live play");
        }
    }
};

class MatchSoak : public soak::MatchSoakTest {
protected:
    static HeadlessMatchOutcome Play(uint32_t seed, SoakWatch& watch)
    {
        HeadlessMatchOptions options;
        options.homeTeam = 1;
        options.awayTeam = 2;
        options.seed = seed;
        options.quarterOption = 0;
        options.observer = [&watch](int64_t frame) { watch.Frame(frame); };
        return PlayHeadlessMatch(options);
    }
};

TEST_F(MatchSoak, AThousandPlaysStayFiniteNeverHangAndRepeatForTheirSeed)
{
    const int32_t wanted = soak::SettingOr("STRANDEL_SOAK_PLAYS", kDefaultPlays);
    const auto first = static_cast<uint32_t>(soak::SettingOr("STRANDEL_SOAK_SEED", 1));
    int32_t plays = 0;
    std::vector<std::string> unfinished;
    std::vector<PlayRecord> firstPlays;
    for (uint32_t seed = first; plays < wanted; ++seed) {
        SoakWatch watch;
        const HeadlessMatchOutcome outcome = Play(seed, watch);
        plays += static_cast<int32_t>(watch.plays.size());
        for (const std::string& fault : watch.faults)
            ADD_FAILURE() << "seed " << seed << ", " << fault;
        if (!outcome.finished)
            unfinished.push_back("seed " + std::to_string(seed) + ": " + outcome.stopReason);
        if (seed == first)
            firstPlays = watch.plays;
        std::printf("seed %u: %zu plays, %lld frames, %d-%d%s\n", seed, watch.plays.size(),
                    static_cast<long long>(outcome.frames), outcome.finalScore[0], outcome.finalScore[1],
                    outcome.finished ? "" : " (unfinished)");
    }
    for (const std::string& match : unfinished)
        ADD_FAILURE() << match;
    SoakWatch again;
    (void)Play(first, again);
    EXPECT_EQ(again.plays, firstPlays) << "seed " << first << " gave other plays when played again";
}

}  // namespace
}  // namespace match
