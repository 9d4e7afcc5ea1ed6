// The pass rush command on the real engine: a rusher coming at the passer keeps an even pace from one update to the
// next, asks the motion code for it through the steer request, keeps the paired steering of the block he is locked
// in, and the angle techniques turn him the way their lane says.
#include "match/steps/line/pass_rush.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/command_state.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/rush/pass_rush.h"
#include "match/assign/rush/rush_steps.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/coverage/pursuit.h"
#include "match/engine/players/player_flags.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/steps/check_handlers.h"
#include "match/world/ball/ball.h"
#include "match/world/people/motion.h"

#include "../engine_fixture.h"

#include <array>
#include <cmath>
#include <vector>

namespace match {
namespace {

constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * static_cast<float>(core::kFullTurn) / 360.0f);
}

constexpr uint8_t kPassRush = 2;

class PassRushSteps : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        (void)core::AngleMathInit();  // a test before may have left the tables up
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(BallArrayRegister(1));
        RegisterBlockState();
        PursuitRegister(kPlayersPerSide);
        ScrimSetOffenseSide(0);
        ScrimSetBallSpot(0.0f, 0.0f);
        passer_ = PlayerRecordAt(0, 0);
        passer_->playingPosition = static_cast<uint8_t>(PositionCode::QB);
        passer_->position = {0.0f, -6.0f, 0};
        passer_->heading = core::kQuarterTurn;
        passer_->movementDirection = core::kQuarterTurn;
        BallGiveTo(*CurrentBall(), *passer_);
        rusher_ = PlayerRecordAt(1, 2);
        rusher_->playingPosition = static_cast<uint8_t>(PositionCode::LE);
        rusher_->ratings.fill(120);
        rusher_->position = {-4.0f, 1.0f, 0};
        rusher_->heading = Degrees(270.0f);
        rusher_->speed = 0.1f;
        rusher_->script[0] = AssignmentCommand{{kPassRush, 0, 0, 0}};
        StartLivePlay();
    }
    void TearDown() override
    {
        StopLivePlay();
        PursuitUnregister();
        ForgetPlayers();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    AssignEntity Entity() const { return AssignEntity{rusher_->script.data(), rusher_->team, rusher_->index, rusher_}; }

    FieldPlayer* passer_ = nullptr;
    FieldPlayer* rusher_ = nullptr;
};

TEST_F(PassRushSteps, AnEarlyRushAtThePasserKeepsItsPaceBetweenReaims)
{
    AssignEntity entity = Entity();
    ASSERT_EQ(RushStart(entity), 0);
    ASSERT_EQ(RushUpdate(entity), 0);  // the first update re-aims
    const RushWork& rush = rusher_->work.rush;
    const float kept = rush.rushSpeed;
    ASSERT_GT(kept, 0.0f);
    // Early in the rush the request asks for a share of the rush speed; the share must not be taken again on every
    // update until the next re-aim, or the rusher would crawl in waves.
    for (int update = 0; update < 8 && rush.reaimCounter > kStepTicks; ++update) {
        ASSERT_EQ(RushUpdate(entity), 0);
        EXPECT_FLOAT_EQ(rush.rushSpeed, kept) << "update " << update;
        EXPECT_NEAR(rusher_->request.speed, kept * 0.85f, 1e-5f) << "update " << update;
    }
}

TEST_F(PassRushSteps, TheCloseInComesTwiceAsOftenOnAPasserOutOfThePocketOrAboutToCrossTheLine)
{
    // Rusher ratings 120: the close-in restarts at 21 - 240 / 32 = 14 updates' worth, halved to 7. The passer stands
    // off to the rusher's side, so that no dive or reach is tried at the restart.
    rusher_->heading = Degrees(0.0f);
    passer_->position = {0.0f, -3.0f, 0.0f};
    struct Case {
        uint32_t flags;
        float velocityY;  ///< yards a tick; 40 ticks of it carry him this far from the line
        int8_t restart;
        const char* what;
    };
    constexpr std::array<Case, 4> kCases = {{
        {0, 0.0f, 14, "standing in the pocket"},
        {kPlayerOutOfPocket, 0.0f, 7, "out of the pocket"},
        {0, -0.12f, 7, "dropping back, 40 ticks on he is more than 6 yards behind the line"},
        {0, -0.02f, 14, "drifting back, still within 6 yards of the line"},
    }};
    for (const Case& c : kCases) {
        passer_->flags = c.flags;
        passer_->motion.velocity = {0.0f, c.velocityY, 0.0f};
        passer_->speed = c.velocityY == 0.0f ? 0.0f : 0.1f;  // a speed fraction above 0.46 either way it moves
        rusher_->work.rush = {};
        rusher_->work.rush.closeInCounter = 1;
        RushCloseIn(*rusher_, passer_);
        EXPECT_EQ(rusher_->work.rush.closeInCounter, c.restart) << c.what;
    }
}

TEST_F(PassRushSteps, TheRushRequestReachesTheMotionCode)
{
    AssignEntity entity = Entity();
    ASSERT_EQ(RushStart(entity), 0);
    ASSERT_EQ(RushUpdate(entity), 0);
    EXPECT_EQ(rusher_->request.mode, static_cast<uint8_t>(RequestMode::Strafe));
    EXPECT_EQ(MotionBytesOf(*rusher_).steerRequest, static_cast<uint8_t>(RequestMode::Strafe))
        << "a request mode that the steer request does not carry leaves the rusher to the last mode's motion";
}

TEST_F(PassRushSteps, APursuerSprintsAfterACarrierPastTheLineButNotAtThePasser)
{
    AssignEntity entity = Entity();
    ASSERT_EQ(RushStart(entity), 0);
    ASSERT_EQ(RushUpdate(entity), 0);
    EXPECT_EQ(RequestedStyle(*rusher_), 0) << "the rush at a passer behind the line keeps the plain style";

    FieldPlayer* receiver = PlayerRecordAt(0, 3);
    receiver->position = {5.0f, 12.0f, 0};
    receiver->heading = core::kQuarterTurn;
    receiver->movementDirection = core::kQuarterTurn;
    receiver->speed = 0.15f;
    BallGiveTo(*CurrentBall(), *receiver);
    ASSERT_EQ(RushUpdate(entity), 0);
    EXPECT_EQ(RequestedStyle(*rusher_), 1) << "the plain style's cap of 0.8 would leave him behind the catch";

    // The style outlasts the tick, so the sprint must end with its reason: back at a passer behind the line (as on
    // the next play) the rusher is capped again.
    BallGiveTo(*CurrentBall(), *passer_);
    ASSERT_EQ(RushUpdate(entity), 0);
    EXPECT_EQ(RequestedStyle(*rusher_), 0) << "a sprint once asked would carry into his rush at the pocket";
}

TEST_F(PassRushSteps, APursuerSprintsAfterAReturnerStillShortOfTheOtherSidesLine)
{
    // A kick-off returned from deep: the side that snapped (0) has lost the ball, and the returner runs up the field
    // from far behind the spot, which lies upfield of him for most of his return.
    ScrimNewPlay();
    ScrimSetOffenseSide(1);
    FieldPlayer& returner = *PlayerRecordAt(1, 8);
    returner.position = {2.0f, -30.0f, 0};
    returner.heading = core::kQuarterTurn;
    returner.movementDirection = core::kQuarterTurn;
    returner.speed = 0.15f;
    BallGiveTo(*CurrentBall(), returner);
    FieldPlayer& coverage = *PlayerRecordAt(0, 4);
    coverage.playingPosition = static_cast<uint8_t>(PositionCode::KOS);
    coverage.ratings.fill(120);
    coverage.position = {-3.0f, -8.0f, 0};
    coverage.heading = Degrees(270.0f);
    coverage.speed = 0.1f;
    coverage.script[0] = AssignmentCommand{{kPassRush, 0, 0, 0}};
    AssignEntity entity{coverage.script.data(), coverage.team, coverage.index, &coverage};
    ASSERT_EQ(RushStart(entity), 0);
    ASSERT_EQ(RushUpdate(entity), 0);
    ASSERT_EQ(coverage.script[0].Opcode(), kPassRush);
    EXPECT_EQ(RequestedStyle(coverage), 1) << "capped at 0.8 of his top speed the coverage never closes on him";
}

TEST_F(PassRushSteps, ALockedRusherKeepsThePairedSteeringOfHisBlock)
{
    // Locked with his blocker, the rusher must not run on round him toward the passer, nor straight into him: he
    // takes the paired steering of the engagement, facing his man at their spacing and pushing as the contest says.
    FieldPlayer& blocker = *PlayerRecordAt(0, 5);
    blocker.position = {-3.0f, -0.5f, 0};
    EngagePlayer(*rusher_, blocker, EngagementState::Engaged);
    EngagePlayer(blocker, *rusher_, EngagementState::Engaged);
    BlockEngagement& work = EngagementOf(*rusher_);
    work.pushAngle = static_cast<int32_t>(Degrees(200.0f));
    work.engageFacing = static_cast<int32_t>(Degrees(225.0f));
    work.advantage = 0.3f;
    rusher_->request.direction = Degrees(300.0f);
    RushContact(passer_, *rusher_, 7.0f);
    constexpr uint8_t kPairedSteering = 5;
    EXPECT_EQ(MotionBytesOf(*rusher_).steerRequest, kPairedSteering);
    EXPECT_EQ(rusher_->request.direction, Degrees(200.0f));
    EXPECT_EQ(rusher_->request.facing, Degrees(225.0f));
    EXPECT_FLOAT_EQ(rusher_->request.speed, 0.3f);
}

TEST_F(PassRushSteps, APursuerLeadsACarrierWhoRunsStraightUpTheFieldAsOneWhoRunsAlmostStraight)
{
    // A carrier past the line runs straight up the field, at exactly 90 degrees, with a pursuer behind him and to his
    // left. The re-aim keeps a predicted heading up the field and squares the others off to a sideline's; a carrier
    // on exactly 90 must be led as the one a hair inside it is, up the field, or every pursuer aims at the far
    // sideline and runs beside the carrier who breaks into the open. The pursuer's technique leaves the intercept
    // heading as it is.
    constexpr float kCarrierSpeed = 0.16f;
    PursuitBlock()->roles[rusher_->index] = PursuitRole::BreakawayRest;
    passer_->position = {0.0f, 10.0f, 0};
    passer_->script[0] = AssignmentCommand{{1, 0, 0, 0}};
    rusher_->position = {-3.0f, 5.0f, 0};
    rusher_->heading = Degrees(60.0f);
    rusher_->movementDirection = Degrees(60.0f);
    const auto rushHeadingFor = [&](float carrierHeading) {
        const core::Angle way = Degrees(carrierHeading);
        passer_->heading = way;
        passer_->movementDirection = way;
        passer_->speed = kCarrierSpeed;
        passer_->motion.velocity = {kCarrierSpeed * core::AngleCos(way), kCarrierSpeed * core::AngleSin(way), 0};
        rusher_->work = {};
        AssignEntity entity = Entity();
        EXPECT_EQ(RushStart(entity), 0);
        EXPECT_EQ(RushUpdate(entity), 0);
        return static_cast<core::Angle>(rusher_->work.rush.rushHeading);
    };
    const core::Angle almostStraight = rushHeadingFor(89.5f);
    const core::Angle straight = rushHeadingFor(90.0f);
    EXPECT_LE(core::AngleDistance(straight, almostStraight), Degrees(3.0f));
    const core::Angle toCarrier =
        core::AngleAtan2(passer_->position.y - rusher_->position.y, passer_->position.x - rusher_->position.x);
    EXPECT_LE(core::AngleDistance(straight, toCarrier), Degrees(45.0f)) << "the lead turns toward the carrier's path";
}

TEST_F(PassRushSteps, TheAngleTechniquesTurnTheRushTheWayTheirLaneSays)
{
    // The passer stands ten yards short of a rusher on the left of the field: the contain angle turns by the depth,
    // clockwise for lane 5 and counter-clockwise for lane 6, and the by-field lane by the side of the field he is on.
    rusher_->position = {-4.0f, 4.0f, 0};
    const int32_t intercept = static_cast<int32_t>(Degrees(250.0f));
    const float distance = 10.0f;
    struct Case {
        RushTechnique technique;
        int32_t sign;  ///< -1 turned clockwise, +1 counter-clockwise
    };
    for (const Case c : {Case{RushTechnique::AngleInside, -1}, Case{RushTechnique::AngleOutside, +1},
                         Case{RushTechnique::AngleByField, +1}}) {
        PursuitBlock()->roles[rusher_->index] = static_cast<PursuitRole>(c.technique);
        RushWork rush{};
        rush.rushSpeed = 1.0f;
        const int32_t heading = RushTechniqueHeading(*rusher_, rush, passer_, passer_->position, intercept, distance);
        const int32_t turn = static_cast<int32_t>(static_cast<uint32_t>(heading - intercept) << 8) >> 8;
        EXPECT_EQ(turn > 0 ? 1 : (turn < 0 ? -1 : 0), c.sign) << static_cast<int>(c.technique);
    }
}

TEST_F(PassRushSteps, ASpyHoldsHisSpotBeforeTheLineAndChasesACarrierPastIt)
{
    // The spy stands on his spot, four yards beyond the line, in the carrier's lane. While the carrier is behind the
    // line the spy eases to a stop there; once the ball is carried past it he runs at the carrier.
    PursuitBlock()->roles[rusher_->index] = static_cast<PursuitRole>(RushTechnique::Spy);
    rusher_->position = {-4.0f, 4.0f, 0};
    rusher_->heading = Degrees(90.0f);
    rusher_->movementDirection = Degrees(90.0f);
    struct Case {
        float carrierY;
        bool chases;
    };
    for (const Case c : {Case{-6.0f, false}, Case{9.0f, true}}) {
        passer_->position = {-4.0f, c.carrierY, 0};
        const core::Angle toCarrier =
            core::AngleAtan2(passer_->position.y - rusher_->position.y, passer_->position.x - rusher_->position.x);
        RushWork rush{};
        rush.rushSpeed = 1.0f;
        const float distance = std::fabs(c.carrierY - rusher_->position.y);
        const auto heading = static_cast<core::Angle>(RushTechniqueHeading(*rusher_, rush, passer_, passer_->position,
                                                                           static_cast<int32_t>(toCarrier), distance));
        if (c.chases) {
            EXPECT_GT(rush.rushSpeed, 0.5f) << "carrier at " << c.carrierY;
            EXPECT_LE(core::AngleDistance(heading, toCarrier), Degrees(45.0f)) << "carrier at " << c.carrierY;
        } else {
            EXPECT_LT(rush.rushSpeed, 0.1f) << "carrier at " << c.carrierY;
        }
    }
}

TEST_F(PassRushSteps, TheRushBendsRoundABlockerMovingPastOrTrailingButMeetsTheOneComingToBlockHim)
{
    // The rusher's blocker runs four yards in front of him, out of the traffic reach, on the run cycle. They meet when
    // the blocker comes at him (a pass blocker within 45 degrees of the line between them, any other within 90) and
    // the rusher heads into him within the same cone, or is still slow off the ball: then the rusher keeps his heading
    // for the blocking start to decide. A blocker moving across or away is bent round, and so is one the rusher
    // slants away from, who could only trail him.
    constexpr uint16_t kRunCycle = 74;
    FieldPlayer& blocker = *PlayerRecordAt(0, 5);
    blocker.position = {-4.0f, -3.0f, 0};
    anim::AnimLayersInit(blocker.layers);
    blocker.parts.layers = EntityPartOffset(blocker, &blocker.layers);
    blocker.layers.layers[0].animId = kRunCycle;
    blocker.layers.layers[0].state = anim::LayerState::Pending;
    ASSERT_EQ(blocker.CurrentAnimId(), kRunCycle);
    EngagePlayer(*rusher_, blocker, EngagementState::HasBlocker);
    struct Case {
        float heading;  ///< of the blocker; 90 degrees is straight at the rusher
        BlockMode mode;
        float rusherHeading;  ///< 270 degrees is straight at the blocker
        float rusherSpeed;
        bool bent;
    };
    const std::vector<Case> cases = {
        {90.0f, BlockMode::RunBlock, 270.0f, 1.0f, false},  {150.0f, BlockMode::RunBlock, 270.0f, 1.0f, false},
        {150.0f, BlockMode::PassBlock, 270.0f, 1.0f, true}, {90.0f, BlockMode::PassBlock, 270.0f, 1.0f, false},
        {0.0f, BlockMode::RunBlock, 270.0f, 1.0f, true},    {210.0f, BlockMode::PassBlock, 270.0f, 1.0f, true},
        {90.0f, BlockMode::RunBlock, 350.0f, 1.0f, false},  {90.0f, BlockMode::RunBlock, 20.0f, 1.0f, true},
        {90.0f, BlockMode::PassBlock, 330.0f, 1.0f, true},  {90.0f, BlockMode::RunBlock, 20.0f, 0.3f, false},
    };
    RushWork& rush = rusher_->work.rush;
    for (const Case& c : cases) {
        SetPlayerBlockMode(blocker, c.mode);
        blocker.request.direction = Degrees(c.heading);
        blocker.previous.direction = blocker.request.direction;
        blocker.request.speed = 1.0f;
        rush.rushHeading = static_cast<int32_t>(Degrees(c.rusherHeading));
        rush.rushFacing = rush.rushHeading;
        rush.rushSpeed = c.rusherSpeed;
        RushPlainStep(*rusher_, rush, 7.0f, nullptr);
        const bool bent = core::AngleDistance(rusher_->request.direction, Degrees(c.rusherHeading)) > Degrees(1.0f);
        EXPECT_EQ(bent, c.bent) << "blocker heading " << c.heading << ", mode " << static_cast<int>(c.mode)
                                << ", rusher heading " << c.rusherHeading << " at " << c.rusherSpeed;
    }
}

}  // namespace
}  // namespace match

namespace match {
namespace {

TEST_F(PassRushSteps, AKickComingDownNearTheRusherIsHisOnlyWhileItCrossesTheGoalLineInsideTheField)
{
    BallRecord& ball = *CurrentBall();
    BallSetState(ball, static_cast<int32_t>(BallState::Punt), 0);
    struct Case {
        core::Vec3T position, velocity, aim, rusher;
        bool his;
        const char* what;
    };
    const std::vector<Case> cases = {
        {{0, -20, 8}, {0, -0.4f, 0}, {0, -40, 0}, {1, -41, 0}, true, "coming down short of the goal line"},
        {{0, -20, 8}, {0, -0.4f, 0}, {0, -34, 0}, {1, -35, 0}, false, "aim not deep enough"},
        {{0, -20, 8}, {0, -0.4f, 0}, {0, -55, 0}, {1, -54, 0}, false, "aim beyond the end line band"},
        {{0, -20, 8}, {0, -0.4f, 0}, {0, -40, 0}, {4, -40, 0}, false, "rusher 4 yards off"},
        {{0, -20, 8}, {0, 0.4f, 0}, {0, -40, 0}, {1, -41, 0}, false, "ball moving up the field"},
        {{20, -20, 8}, {0.3f, -0.4f, 0}, {25, -40, 0}, {25, -41, 0}, false, "crossing the goal line out of bounds"},
    };
    for (const Case& c : cases) {
        ball.position = c.position;
        ball.velocity = c.velocity;
        ball.aimPoint = c.aim;
        rusher_->position = c.rusher;
        EXPECT_EQ(KickCrossesGoalLine(*rusher_, CurrentBallIndex()), c.his) << c.what;
    }
    ball.aimPoint = {0, -40, 0};
    rusher_->position = {1, -41, 0};
    ball.position = {0, -20, 8};
    ball.velocity = {0, -0.4f, 0};
    passer_->position = {0, -44.5f, 0};
    EXPECT_FALSE(KickCrossesGoalLine(*rusher_, CurrentBallIndex())) << "an offense player within 5 yards of the aim";
}

}  // namespace
}  // namespace match
