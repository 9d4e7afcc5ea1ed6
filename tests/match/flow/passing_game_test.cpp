// The passing game on the real engine: starter teams whose offense calls a pass play on every down. A pass flies at
// least its 30 ticks and is caught by the man it was thrown to, his side is credited with the attempt and the
// completion, and a passer brought down behind his line before he throws is sacked and the defense credited with it.
#include "core/state/state_blocks.h"
#include "franchise/records/stats/game_stats.h"
#include "match/flow/headless_match.h"
#include "match/flow/play_phase.h"
#include "match/flow/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/world/ball/ball.h"
#include "match/world/event_list.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

/// What the pass plays of a match came to, read from the events of each live play and the ball as it ends.
struct PassWatch {
    int32_t thrown = 0;
    int32_t completions = 0;
    int32_t caughtByTarget = 0;  ///< the catcher was the man the pass was thrown to, not a teammate near him
    int32_t sacks = 0;           ///< the passer held the ball behind his line at the end of a play with no throw
    int32_t shortestFlight = 0;  ///< frames from the throw to the catch of the quickest caught pass
    std::array<int32_t, 2> completionsBySide{};
    std::array<int32_t, 2> sacksOfSide{};  ///< by the side that was sacked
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

    void Frame()
    {
        ++frame;
        const bool nowLive = CurrentPlayPhase() == PlayPhase::DuringPlay;
        if (nowLive && !live)
            Snap();
        if (!nowLive && live)
            End();
        live = nowLive;
        // A play's result is posted as its live play ends, so its events are read until the next snap.
        for (; seen < IGStateEventCount(); ++seen) {
            const IGStateEvent& event = *IGStateEventAt(seen);
            if (event.code == static_cast<uint16_t>(EventCode::PassThrown)) {
                threw = true;
                ++thrown;
                thrownAt = frame;
                target = CurrentBall() != nullptr ? CurrentBall()->target : 0;
            }
            if (event.code == static_cast<uint16_t>(EventCode::Completion)) {
                ++completions;
                ++completionsBySide[offense];
                caughtByTarget += event.subject == target;
                const int32_t flight = frame - thrownAt;
                shortestFlight = completions == 1 ? flight : std::min(shortestFlight, flight);
            }
        }
        if (!live)
            return;
        const BallRecord* ball = CurrentBall();
        const FieldPlayer* holder = ball != nullptr ? AsPlayer(EntityFromHandle(ball->holder)) : nullptr;
        passerHeld = holder != nullptr && holder->playingPosition == static_cast<uint8_t>(PositionCode::QB);
        ballY = ball != nullptr ? ball->position.y : line;
    }

    void Snap()
    {
        seen = IGStateEventCount();
        threw = false;
        offense = static_cast<uint8_t>(ScrimOffenseSide());
        line = ScrimBallSpot().y;
    }

    void End()
    {
        // The ball's y grows toward the end zone that the offense attacks in the match's own frame of play.
        if (!threw && passerHeld && ballY < line) {
            ++sacks;
            ++sacksOfSide[offense];
        }
    }
};

TEST_F(PassingGame, APassIsCaughtByItsTargetAndASackedPasserIsCreditedToTheDefense)
{
    HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    // A seed whose match of five-minute quarters has passes caught and passers sacked on both sides' downs.
    options.seed = 1;
    options.quarterOption = 4;
    options.frameLimit = 40'000;
    uint32_t call = 0;
    options.offenseCall = [&call](int32_t down) {
        return down >= 1 && down <= 4 ? std::string(kPassPlays[call++ % kPassPlays.size()]) : std::string();
    };
    PassWatch watch;
    options.observer = [&watch](int64_t) { watch.Frame(); };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    ASSERT_GE(watch.thrown, 10) << "too few passes in " << outcome.plays << " plays";
    ASSERT_GE(watch.completions, 1) << "no pass of " << watch.thrown << " was caught";
    EXPECT_GE(watch.caughtByTarget, 1) << "a pass is caught by the man it was thrown to";
    // A frame is two ticks; no pass reaches its man in fewer than 30.
    EXPECT_GE(watch.shortestFlight * 2, 30) << "a pass flew " << watch.shortestFlight << " frames";
    ASSERT_GE(watch.sacks, 1);
    // Side 0 is the home team. The game tables hold what the plays were credited with.
    const std::array<int32_t, 2> teams = {options.homeTeam, options.awayTeam};
    for (size_t side = 0; side < 2; ++side) {
        int32_t attempts = 0;
        int32_t completed = 0;
        int32_t sacksMade = 0;
        ASSERT_EQ(franchise::StatGetTeamGameValue(teams[side], "tspa"_cc, attempts), franchise::DbResult::Ok);
        ASSERT_EQ(franchise::StatGetTeamGameValue(teams[side], "tspc"_cc, completed), franchise::DbResult::Ok);
        ASSERT_EQ(franchise::StatGetTeamGameValue(teams[side], "tssk"_cc, sacksMade), franchise::DbResult::Ok);
        EXPECT_GE(completed, watch.completionsBySide[side]) << "side " << side;
        EXPECT_GE(attempts, completed) << "side " << side;
        EXPECT_GE(sacksMade, std::min(watch.sacksOfSide[1 - side], 1)) << "the defense of side " << side;
    }
}

}  // namespace
}  // namespace match
