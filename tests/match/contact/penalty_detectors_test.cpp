// The foul detectors on the real players' block and penalty block: a defender who jumps before the snap is called
// for encroachment, one whose hand reaches across the ball at the snap is offside, and neither is called when the
// defender keeps his side.
#include "match/assign/commands/assign_script.h"
#include "match/assign/contact/static_collision.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/setup/game_options.h"
#include "match/steps/passing/pass_action.h"
#include "match/world/ball/ball.h"

#include "../engine_fixture.h"
#include "core/math/angle.h"

namespace match {
namespace {

constexpr int32_t kPenaltiesOption = 63;
constexpr uint8_t kOpDefensiveSet = 42;

// Side 0 has the ball at the origin and side 1 defends from y = 2, so at the start nobody has
// committed a foul. Each test then brings in one offence, runs its detector directly and reads the
// result from the penalty block. Live play is already started; tests that depend on the phase set
// it themselves.
class PenaltyDetectors : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        (void)core::AngleMathInit();  // a test before may have left the tables up
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(BallArrayRegister(1));
        ASSERT_NE(PenaltyInit(), nullptr);
        OptgSet(kPenaltiesOption, 1);
        ScrimSetOffenseSide(0);
        RulesSetDown(1);
        ScrimSetBallSpot(0, 0);
        ScrimNewPlay();
        // Every defender stands two yards off the ball on his own side.
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            FieldPlayer* defender = PlayerRecordAt(1, i);
            // Index 3, the man Defender() returns, gets x = 3 - 5 = -2 and y = 2.
            defender->position = {static_cast<float>(i) - 5.0f, 2.0f, 0.0f};
            // The offside check reads his bones, which his world matrix places on the field.
            EntityUpdateMatrices(*defender);
            defender->script = {};
        }
        ASSERT_NO_FATAL_FAILURE(StartLivePlay());
    }
    void TearDown() override
    {
        StopLivePlay();
        PenaltyRelease();
        ForgetPlayers();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    static FieldPlayer& Defender() { return *PlayerRecordAt(1, 3); }
};

TEST_F(PenaltyDetectors, ADefenderWhoJumpsBeforeTheSnapIsCalledForEncroachmentOnlyWhileTheBallIsSet)
{
    SetPlayPhase(0, PlayPhase::PrePlay);
    // The phase and the ball's state are both put right first, so the first check can stay silent
    // only because of the defender himself.
    BallSetState(*CurrentBall(), static_cast<int32_t>(BallState::Spotted), 0);
    FieldPlayer& defender = Defender();
    defender.script[0] = AssignmentCommand{{kOpDefensiveSet, 0, 0, 0}};
    PenaltyCheckEarlyAll();
    EXPECT_EQ(PenaltyCount(), 0) << "a defender in his set who has not jumped";
    defender.work.align.jumpFlag = 1;
    // The jump flag stays raised while the ball is held. The count of 0 therefore shows the effect
    // of the ball's state alone, and setting the ball back to Spotted is enough to bring the call.
    BallSetState(*CurrentBall(), static_cast<int32_t>(BallState::Held), 0);
    PenaltyCheckEarlyAll();
    EXPECT_EQ(PenaltyCount(), 0) << "the ball is not set for the snap";
    BallSetState(*CurrentBall(), static_cast<int32_t>(BallState::Spotted), 0);
    PenaltyCheckEarlyAll();
    ASSERT_EQ(PenaltyCount(), 1);
    EXPECT_TRUE(PenaltyIsCalled(static_cast<int32_t>(PenaltyKind::Encroachment)));
    EXPECT_EQ(PenaltyPlayer(0), &defender);
    // The foul is on side 1, so the benefit goes to side 0, the offense chosen in SetUp.
    EXPECT_EQ(PenaltyBenefitSide(), 0);
}

TEST_F(PenaltyDetectors, ADefenderAcrossTheBallAtTheSnapIsOffside)
{
    OffsideAtSnapCheck();
    EXPECT_EQ(PenaltyCount(), 0) << "every defender keeps his side";
    // His position is still 0.1 short of the spot at y = 0, so this is a case of reach rather than
    // of a man standing past the ball.
    Defender().position.y = 0.1f;
    // The matrices must be rebuilt after the move, or his bones would still be placed from y = 2
    // and the check would see him onside.
    EntityUpdateMatrices(Defender());
    OffsideAtSnapCheck();
    ASSERT_EQ(PenaltyCount(), 1);
    EXPECT_TRUE(PenaltyIsCalled(static_cast<int32_t>(PenaltyKind::Offside)));
    EXPECT_EQ(PenaltyPlayer(0), &Defender());
}

TEST_F(PenaltyDetectors, AThrowAwayIsGroundingUnlessItLeavesTheField)
{
    // The line is at y = 10, and the last two cases are measured from it: an aim at y = 18 is 8
    // past it, one at y = 2 is 8 behind it.
    ScrimSetBallSpot(0, 10);
    FieldPlayer& passer = *PlayerRecordAt(0, 0);
    // One throw: outOfPocket becomes the passer's flag, aim becomes the ball's position, and
    // grounding is the call expected.
    struct Case {
        const char* what;
        bool outOfPocket;
        core::Vec3T aim;
        bool grounding;
    };
    const Case cases[] = {
        {"from the pocket, to nobody", false, {27, 20, 0}, true},
        {"from the pocket, out of the back of the end zone", false, {0, 55, 0}, false},
        {"outside the pocket, past the line", true, {27, 18, 0}, false},
        {"outside the pocket, well behind the line", true, {10, 2, 0}, true},
    };
    for (const Case& c : cases) {
        // A new penalty block for each case, since a call left from the case before would be read
        // as this one's.
        PenaltyRelease();
        ASSERT_NE(PenaltyInit(), nullptr);
        // Assigns the whole flag word, so the pocket flag of one case does not carry over to the
        // next.
        passer.flags = c.outOfPocket ? kPlayerOutOfPocket : 0u;
        CurrentBall()->position = c.aim;
        PassGroundingCheck(passer);
        EXPECT_EQ(PenaltyIsCalled(static_cast<int32_t>(PenaltyKind::IntentionalGrounding)), c.grounding) << c.what;
    }
}

TEST_F(PenaltyDetectors, ALateHitIsCalledOnlyOnAPlayerWithoutTheBallInLivePlay)
{
    FieldPlayer& hitter = Defender();
    hitter.ratings[static_cast<size_t>(Rating::Awareness)] = 0;  // a careless player: chance 1.2, always called
    SetPlayPhase(0, PlayPhase::PostPlay);
    // The silent phase is tried first. A call made in live play would stay in the block and spoil
    // the count of 0.
    LateHitCheck(hitter);
    EXPECT_EQ(PenaltyCount(), 0) << "after the whistle";
    SetPlayPhase(0, PlayPhase::DuringPlay);
    LateHitCheck(hitter);
    EXPECT_TRUE(PenaltyIsCalled(static_cast<int32_t>(PenaltyKind::UnnecessaryRoughness)));
}

TEST_F(PenaltyDetectors, AHitThatTheCollisionsBookOnAPasserAfterHisReleaseIsJudgedForALateHit)
{
    // The fixture does not create the play info, so this test makes it and releases it after the
    // last case.
    ASSERT_NE(PlayInfoInit(), nullptr);
    constexpr uint8_t kOpPassAction = 15;
    constexpr uint8_t kOpDive = 12;
    constexpr uint8_t kBodyContact = 0;
    constexpr uint8_t kOtherContact = 2;
    FieldPlayer& passer = *PlayerRecordAt(0, 0);
    FieldPlayer& hitter = Defender();
    hitter.ratings[static_cast<size_t>(Rating::Awareness)] = 0;  // always called when judged
    // One hit on the passer. The second and third cases each change one value of the first, the
    // frames since release or the contact kind, so each shows that value alone stopping the call.
    struct Case {
        const char* what;
        uint8_t contactKind;
        int16_t framesSinceRelease;  // before this frame's step
        bool called;
    };
    const std::array<Case, 3> cases = {{
        {"a diving hit on the body well after the release", kBodyContact, 8, true},
        {"the same hit as the ball leaves his hand", kBodyContact, 0, false},
        {"a hit of another contact kind", kOtherContact, 8, false},
    }};
    for (const Case& c : cases) {
        PenaltyRelease();
        ASSERT_NE(PenaltyInit(), nullptr);
        passer.script = {};
        passer.script[0].bytes = {kOpPassAction, 0, 1, 0};
        // Clears the state left by the previous case's update before the frame count is set.
        passer.work.passAction = {};
        passer.work.passAction.framesSinceRelease = c.framesSinceRelease;
        hitter.script = {};
        hitter.script[0].bytes = {kOpDive, 0, 0, 0};
        // This is a reference to the passer's own record, so the hit is booked by writing it here,
        // without running the collisions.
        CldContactRecord& contact = ContactRecordOf(passer);
        contact = {};
        contact.strongestOpponent = hitter.Handle();
        // Both entries of the pair get the same kind, so the result does not depend on which of
        // them is read.
        contact.kinds = {c.contactKind, c.contactKind};
        // The entity points at the passer's own script and record, so the update works on the
        // state prepared above.
        AssignEntity entity{passer.script.data(), passer.team, passer.index, &passer};
        (void)PassActionUpdate(entity);
        EXPECT_EQ(PenaltyIsCalled(static_cast<int32_t>(PenaltyKind::UnnecessaryRoughness)), c.called) << c.what;
    }
    PlayInfoRelease();
}

TEST_F(PenaltyDetectors, ABlockersHoldIsCalledOnlyInLivePlayAndOnAKickOnlyOnceTheBallIsTouched)
{
    FieldPlayer& blocker = *PlayerRecordAt(0, 5);
    // With awareness at 0 and the heavy weight below, the roll is as good as certain, which leaves
    // the phase to decide between the first two rolls.
    blocker.ratings[static_cast<size_t>(Rating::Awareness)] = 0;
    constexpr float kSureWeight = 200.0f;  // the risk reaches its top: every draw but 0 calls it
    SetPlayPhase(0, PlayPhase::PostPlay);
    EXPECT_FALSE(BlockPenaltyRoll(blocker, kSureWeight)) << "after the whistle";
    SetPlayPhase(0, PlayPhase::DuringPlay);
    EXPECT_TRUE(BlockPenaltyRoll(blocker, kSureWeight));
    EXPECT_TRUE(PenaltyIsCalled(static_cast<int32_t>(PenaltyKind::OffensiveHolding)));
    // The same roll that succeeded a moment ago now fails, because the foul it called is still in
    // the penalty block.
    EXPECT_FALSE(BlockPenaltyRoll(blocker, kSureWeight)) << "one foul a play";
}

}  // namespace
}  // namespace match
