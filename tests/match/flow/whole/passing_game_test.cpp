// The passing game on the real engine: starter teams whose offense calls a pass play on every down. The receivers'
// route legs and cuts end where the route prediction put them, a pass flies at least its 30 ticks and is caught by
// the man it was thrown to, his side is credited with the attempt and the completion, and a passer brought down
// behind his line before he throws is sacked and the defense credited with it.
#include "core/state/state_blocks.h"
#include "franchise/records/stats/game_stats.h"
#include "match/assign/contact/static_collision.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/standalone/headless_match.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/steps/receiving/routes.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace match {
namespace {

using namespace core::literals;

/// The starter book's pass plays, called in turn.
constexpr std::array<const char*, 8> kPassPlays = {"Slants",  "Curl Flats",     "Gun Smash",  "Gun Mesh",
                                                   "PA Post", "Four Verticals", "Out and Up", "Deep Cross"};

class PassingGame : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the match's group holds them
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
    }
    void TearDown() override
    {
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }
};

constexpr uint8_t kRouteLeg = 19;
constexpr uint8_t kRouteCut = 20;
constexpr uint8_t kRouteWait = 51;

/// Each receiver's route step under way: its command and where the route prediction said it ends.
struct RouteStep {
    uint8_t opcode = 0;
    core::Vec2T predicted{};
    bool bumped = false;  ///< an opponent's body touched him while the step ran
};

/// What the pass plays of a match came to, read from the events of each live play and the ball as it ends.
struct PassWatch {
    int32_t thrown = 0;
    int32_t completions = 0;
    int32_t caughtByTarget = 0;  ///< the catcher was the man the pass was thrown to, not a teammate near him
    int32_t sacks = 0;           ///< the passer was down behind his line at the end of a play with no throw
    int32_t shortestFlight = 0;  ///< frames from the throw to the catch of the quickest caught pass
    /// Completions of the plays that were over by the next snap; the game tables credit a play after it ends, and a
    /// match stopped at its frame limit may stop between a catch and its credit.
    std::array<int32_t, 2> completionsBySide{};
    int32_t playCompletions = 0;
    bool playPenalty = false;  ///< an accepted penalty takes the play's completion off the books, a declined one not
    /// Sacks of the plays whose results were credited, by the side that was sacked. A play is credited as its
    /// result is applied after the live play, which also clears its events; a match stopped at its frame limit in
    /// between leaves its last sack seen here but never in the game tables.
    std::array<int32_t, 2> sacksOfSide{};
    int32_t pendingSackOf = -1;  ///< the side sacked on the play just over, until its result is credited
    int32_t eventsLastFrame = 0;
    int32_t seen = 0;
    bool live = false;
    bool threw = false;
    uint8_t offense = 0;
    float line = 0;
    uint32_t target = 0;
    int32_t frame = 0;
    int32_t thrownAt = 0;
    bool passerHeld = false;
    float ballY = 0;
    std::array<RouteStep, kPlayersPerSide> routes{};
    int32_t legEnds = 0;
    int32_t cutEnds = 0;
    float legMisses = 0;  ///< yards from the predicted ends of the legs that ran into the next step of their route
    float cutMisses = 0;
    float worstLegEnd = 0;
    float worstCutEnd = 0;

    /// A leg or a cut that gives way to the next step of its route has run to its end: it ends where the prediction
    /// made as it started said. One that gives way to anything else (the ball in the air, a block) was cut short, and
    /// one on which a defender's body bumped him was knocked off the path the prediction knew.
    void WatchRoutes()
    {
        const auto offense = static_cast<uint8_t>(ScrimOffenseSide());
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            FieldPlayer* player = PlayerRecordAt(offense, index);
            if (player == nullptr)
                continue;
            RouteStep& step = routes[index];
            step.bumped = step.bumped || ContactRecordOf(*player).opponentCount != 0;
            const uint8_t opcode = player->script[0].Opcode();
            if (opcode == step.opcode)
                continue;
            const float off = std::hypot(player->position.x - step.predicted.x, player->position.y - step.predicted.y);
            if (step.opcode == kRouteLeg && (opcode == kRouteCut || opcode == kRouteWait) && !step.bumped) {
                ++legEnds;
                legMisses += off;
                worstLegEnd = std::max(worstLegEnd, off);
            }
            if (step.opcode == kRouteCut && (opcode == kRouteLeg || opcode == kRouteWait) && !step.bumped) {
                ++cutEnds;
                cutMisses += off;
                worstCutEnd = std::max(worstCutEnd, off);
            }
            step.opcode = opcode;
            step.bumped = false;
            if (opcode == kRouteLeg || opcode == kRouteCut) {
                float ticks = 0;
                int32_t heading = 0;
                RoutePredict(*player, 0, ticks, step.predicted, heading);
            }
        }
    }

    void Frame()
    {
        ++frame;
        const bool nowLive = CurrentPlayPhase() == PlayPhase::DuringPlay;
        if (nowLive && !live)
            Snap();
        if (!nowLive && live)
            End();
        live = nowLive;
        if (IGStateEventCount() < eventsLastFrame)
            SackCredited();
        eventsLastFrame = IGStateEventCount();
        // A play's result is posted as its live play ends, so its events are read until the next snap.
        for (; seen < IGStateEventCount(); ++seen) {
            const IGStateEvent& event = *IGStateEventAt(seen);
            if (event.code == static_cast<uint16_t>(EventCode::PassThrown)) {
                threw = true;
                ++thrown;
                thrownAt = frame;
                target = CurrentBall() != nullptr ? CurrentBall()->target : 0;
            }
            if (event.code == static_cast<uint16_t>(EventCode::Penalty))
                playPenalty = true;
            if (event.code == static_cast<uint16_t>(EventCode::Completion)) {
                ++completions;
                ++playCompletions;
                caughtByTarget += event.subject == target;
                const int32_t flight = frame - thrownAt;
                shortestFlight = completions == 1 ? flight : std::min(shortestFlight, flight);
            }
        }
        if (!live)
            return;
        WatchRoutes();
        const BallRecord* ball = CurrentBall();
        const FieldPlayer* holder = ball != nullptr ? AsPlayer(EntityFromHandle(ball->holder)) : nullptr;
        passerHeld = holder != nullptr && holder->playingPosition == static_cast<uint8_t>(PositionCode::QB);
        ballY = ball != nullptr ? ball->position.y : line;
    }

    void SackCredited()
    {
        if (pendingSackOf >= 0)
            ++sacksOfSide[pendingSackOf];
        pendingSackOf = -1;
    }

    void Snap()
    {
        SackCredited();  // a play's result is always applied before the next snap
        // The tables must hold at least the completions of the plays without a flag.
        if (!playPenalty)
            completionsBySide[offense] += playCompletions;
        playCompletions = 0;
        playPenalty = false;
        routes = {};
        seen = IGStateEventCount();
        threw = false;
        offense = static_cast<uint8_t>(ScrimOffenseSide());
        line = ScrimBallSpot().y;
    }

    void End()
    {
        // The ball's y grows toward the end zone that the offense attacks in the match's own frame of play. A tackled
        // carrier is marked down at his forward progress, which may lie ahead of where the ball came to rest.
        float downY = ballY;
        for (int32_t e = 0; e < IGStateEventCount(); ++e)
            if (IGStateEventAt(e)->code == static_cast<uint16_t>(EventCode::Tackled))
                downY = IGStateEventAt(e)->y;
        if (!threw && passerHeld && downY < line) {
            ++sacks;
            pendingSackOf = offense;
        }
    }
};

TEST_F(PassingGame, RoutesEndWhereTheyArePredictedAPassIsCaughtByItsTargetAndASackedPasserIsCredited)
{
    // Matches of five-minute quarters whose offenses pass on every down, until between them passes were thrown,
    // caught by their targets and passers sacked; every match's game tables hold what its plays were credited with.
    // Which seed first shows a catch moves with every change of the engine, so several are played in turn.
    constexpr std::array<uint32_t, 4> kSeeds = {2, 3, 4, 5};
    PassWatch total;
    int32_t played = 0;
    for (const uint32_t seed : kSeeds) {
        HeadlessMatchOptions options;
        options.homeTeam = 1;
        options.awayTeam = 2;
        options.seed = seed;
        options.quarterOption = 4;
        options.frameLimit = 40'000;
        uint32_t call = 0;
        options.offenseCall = [&call](int32_t down) {
            return down >= 1 && down <= 4 ? std::string(kPassPlays[call++ % kPassPlays.size()]) : std::string();
        };
        PassWatch watch;
        options.observer = [&watch](int64_t) { watch.Frame(); };
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        ++played;
        ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
        // A frame is two ticks; no pass reaches its man in fewer than 30.
        if (watch.completions > 0) {
            EXPECT_GE(watch.shortestFlight * 2, 30) << "a pass flew " << watch.shortestFlight << " frames";
        }
        // Side 0 is the home team.
        const std::array<int32_t, 2> teams = {options.homeTeam, options.awayTeam};
        for (size_t side = 0; side < 2; ++side) {
            int32_t attempts = 0;
            int32_t completed = 0;
            int32_t sacksMade = 0;
            ASSERT_EQ(franchise::StatGetTeamGameValue(teams[side], "tspa"_cc, attempts), franchise::DbResult::Ok);
            ASSERT_EQ(franchise::StatGetTeamGameValue(teams[side], "tspc"_cc, completed), franchise::DbResult::Ok);
            ASSERT_EQ(franchise::StatGetTeamGameValue(teams[side], "tssk"_cc, sacksMade), franchise::DbResult::Ok);
            EXPECT_GE(completed, watch.completionsBySide[side]) << "seed " << seed << ", side " << side;
            EXPECT_GE(attempts, completed) << "seed " << seed << ", side " << side;
            EXPECT_GE(sacksMade, std::min(watch.sacksOfSide[1 - side], 1))
                << "seed " << seed << ", the defense of side " << side;
        }
        total.thrown += watch.thrown;
        total.completions += watch.completions;
        total.caughtByTarget += watch.caughtByTarget;
        total.sacks += watch.sacks;
        total.legEnds += watch.legEnds;
        total.cutEnds += watch.cutEnds;
        total.legMisses += watch.legMisses;
        total.cutMisses += watch.cutMisses;
        total.worstLegEnd = std::max(total.worstLegEnd, watch.worstLegEnd);
        total.worstCutEnd = std::max(total.worstCutEnd, watch.worstCutEnd);
        if (total.thrown >= 10 && total.caughtByTarget >= 1 && total.sacks >= 1)
            break;
    }
    ASSERT_GE(total.thrown, 10) << "too few passes in " << played << " matches";
    ASSERT_GE(total.completions, 1) << "no pass of " << total.thrown << " was caught";
    EXPECT_GE(total.caughtByTarget, 1) << "a pass is caught by the man it was thrown to";
    EXPECT_GE(total.sacks, 1);
    // A leg stops within a stride of its end point on the whole, a cut, whose clip turns him on its own path, within
    // a yard; a receiver bumped on his way by a defender ends a little off, never yards away.
    ASSERT_GE(total.legEnds, 20);
    ASSERT_GE(total.cutEnds, 20);
    EXPECT_LT(total.legMisses / static_cast<float>(total.legEnds), 0.6f) << total.legEnds << " legs";
    EXPECT_LT(total.cutMisses / static_cast<float>(total.cutEnds), 1.0f) << total.cutEnds << " cuts";
    EXPECT_LT(total.worstLegEnd, 2.5f);
    EXPECT_LT(total.worstCutEnd, 3.0f);
}

}  // namespace
}  // namespace match
