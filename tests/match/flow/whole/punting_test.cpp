// Punts on the real engine, with starter teams whose offense punts on every down: the long snapper snaps the ball
// back to the punter, the ball crosses the line only once it is kicked, and the receiving side has it after the
// play unless the kicking side got it back from a muff or a loose ball; one that dies in their end zone is a
// touchback.
#include "core/state/state_blocks.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/standalone/headless_match.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/world/events/event_list.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace match {
namespace {

class Punting : public test::FranchiseTest {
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

/// What the watched punts came to.
struct PuntWatch {
    int32_t punts = 0;
    int32_t crossedBeforeKick = 0;  ///< the ball was over the line before it was kicked
    int32_t snapperCarried = 0;     ///< the crossing named the long snapper as its carrier
    int32_t changed = 0;            ///< the receiving side had the ball when the play was over
    int32_t regained = 0;           ///< a muff, a fumble or a flag may leave the ball with the kickers
    int32_t wrongWayScores = 0;     ///< touchdowns in the end zone that the side with the ball defends
    int32_t seen = 0;
    int32_t kickingSide = 0;
    bool kicked = false;
    bool crossed = false;
    bool loose = false;
    bool crossedEarly = false;
    bool snapperEarly = false;

    void Frame()
    {
        if (CurrentPlayPhase() != PlayPhase::DuringPlay) {
            if (kicked) {
                ++punts;
                changed += ScrimOffenseSide() != kickingSide;
                regained += loose;
                crossedBeforeKick += crossedEarly;
                snapperCarried += snapperEarly;
            }
            *this = PuntWatch{punts, crossedBeforeKick, snapperCarried, changed, regained, wrongWayScores};
            return;
        }
        for (; seen < IGStateEventCount(); ++seen)
            Event(*IGStateEventAt(seen));
    }

    void Event(const IGStateEvent& event)
    {
        switch (static_cast<EventCode>(event.code)) {
        case EventCode::Snap:
            kickingSide = ScrimOffenseSide();
            break;
        case EventCode::PuntKicked:
            kicked = true;
            break;
        case EventCode::CrossedLine:
            if (!crossed && !kicked) {
                const FieldPlayer* carrier = AsPlayer(EntityFromHandle(event.subject));
                crossedEarly = true;
                snapperEarly = carrier != nullptr && carrier->playingPosition == static_cast<uint8_t>(PositionCode::LS);
            }
            crossed = true;
            break;
        case EventCode::Touchdown:
            wrongWayScores += event.y < 0;
            break;
        case EventCode::PuntMuffed:
        case EventCode::Fumble:
        case EventCode::Penalty:
        case EventCode::KickBlocked:
            loose = true;
            break;
        default:
            break;
        }
    }
};

TEST_F(Punting, ThePuntCrossesTheLineOnlyOnceKickedAndTheReceiversHaveTheBallAfterItOrATouchback)
{
    // Punts on every down, over matches of several seeds until one of them died in the end zone: which punt first
    // rolls in moves with every change of the engine, while every punt of every seed must keep the rules below.
    constexpr std::array<uint32_t, 8> kSeeds = {1, 2, 3, 4, 5, 6, 7, 8};
    PuntWatch watch;
    int32_t plays = 0;
    std::ptrdiff_t touchbacks = 0;
    for (const uint32_t seed : kSeeds) {
        HeadlessMatchOptions options;
        options.homeTeam = 1;
        options.awayTeam = 2;
        options.seed = seed;
        options.quarterOption = 0;
        options.frameLimit = 9'000;  // the kick-off and some ten punts
        options.offenseCall = [](int32_t down) { return down >= 1 && down <= 4 ? std::string("Punt") : std::string(); };
        options.observer = [&watch](int64_t) { watch.Frame(); };
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
        plays += outcome.plays;
        touchbacks += std::count_if(outcome.playByPlay.begin(), outcome.playByPlay.end(), [](const std::string& line) {
            return line.find("touchback") != std::string::npos;
        });
        if (touchbacks > 0 && watch.punts >= 5)
            break;
    }
    ASSERT_GE(watch.punts, 5) << "too few punts in " << plays << " plays";
    EXPECT_EQ(watch.crossedBeforeKick, 0) << "the snap goes back to the punter, not over the line " << watch.punts
                                          << " " << watch.changed << " " << watch.regained;
    EXPECT_EQ(watch.snapperCarried, 0);
    EXPECT_GE(watch.changed, watch.punts - watch.regained) << "every punt the kickers did not get back changed ends";
    EXPECT_GT(watch.changed, 0);
    EXPECT_EQ(watch.wrongWayScores, 0) << "a punt that dies in the receivers' end zone is a touchback, not a score";
    EXPECT_GT(touchbacks, 0) << "some of the punts die in the end zone";
}

}  // namespace
}  // namespace match
