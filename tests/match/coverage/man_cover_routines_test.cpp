// The man defender's reaction to a break, the turn he answers a route with, the turn-and-run steering and the
// limits on the offset he keeps. The ball spot is the field's centre here.
#include "match/assign/commands/assign_script.h"
#include "match/assign/coverage/man_coverage.h"
#include "match/engine_fixture.h"

#include "core/math/angle.h"
#include "match/people/field_player.h"

#include <gtest/gtest.h>

#include <vector>

namespace match {
namespace {

constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * static_cast<float>(core::kFullTurn) / 360.0f);
}

class ManCoverRoutines : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();  // the scrimmage situation that the coverage reads
        ownsAngleMath = core::AngleMathInit() == core::ErrorCode::Ok;
        defender.kind = receiver.kind = EntityKind::Player;
    }
    void Awareness(int16_t own, int16_t theirs)
    {
        defender.ratings[static_cast<size_t>(Rating::Awareness)] = own;
        receiver.ratings[static_cast<size_t>(Rating::Awareness)] = theirs;
    }
    FieldPlayer defender{};
    FieldPlayer receiver{};
    void TearDown() override
    {
        if (ownsAngleMath)
            (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    bool ownsAngleMath = false;
};

TEST_F(ManCoverRoutines, ReactionDelayByAwarenessAndRelease)
{
    struct Case {
        int16_t own, theirs;
        int32_t release;
        uint8_t delay, late, technique;
    };
    // The delay is capped at 30 ticks before the skill level lengthens it: at the match's default level, 2, by two
    // fifths of itself, truncated.
    const std::vector<Case> cases = {
        {127, 255, 0, 42, 1, 7},   // the slowest read against the sharpest receiver: capped at 30, then 30 + 12
        {100, 255, 0, 42, 1, 7},   // awareness below 127 counts as 127
        {183, 210, 0, 35, 1, 7},   // 10 + (-56 x 30 / 112) + 30 + 30 x 25 / 75 - 10 = 25, then 25 + 10
        {239, 180, 200, 0, 0, 2},  // a full release against the best read: no delay, and the break is followed
    };
    for (const Case& c : cases) {
        Awareness(c.own, c.theirs);
        receiver.script[0] = {{20, 0, 1, 0}};
        ManCoverWork state{};
        state.release = c.release;
        state.hold = 1;
        ManReactionDelay(state, defender, receiver);
        EXPECT_EQ(state.reactionDelay, c.delay) << c.own << " " << c.theirs;
        EXPECT_EQ(state.late, c.late) << c.own << " " << c.theirs;
        EXPECT_EQ(state.technique, c.technique) << c.own << " " << c.theirs;
        EXPECT_EQ(state.release, 0);
        EXPECT_EQ(state.hold, c.delay != 0 ? 0 : 1);
    }
    // a running counter only counts down
    ManCoverWork state{};
    state.reactionDelay = 3;
    state.technique = 5;
    ManReactionDelay(state, defender, receiver);
    EXPECT_EQ(state.reactionDelay, 2);
    EXPECT_EQ(state.technique, 5);
}

TEST_F(ManCoverRoutines, TurnCommandAnswersTheRouteBreak)
{
    defender.heading = Degrees(90);
    defender.movementDirection = Degrees(90);
    receiver.movementDirection = Degrees(90);  // facing and motion agree: facing code 1
    receiver.position = {0.0f, 5.0f, 0.0f};
    struct Case {
        uint8_t route;
        float turn;  // counter-clockwise of the facing
        bool built;
        uint8_t type, side;
    };
    const std::vector<Case> cases = {
        {1, 5, false, 0, 0},    {1, 20, true, 3, 1}, {1, 40, true, 1, 1},  {4, -100, true, 2, 2},
        {14, 170, true, 12, 1},  // type 12 near the ball: the side towards the receiver
        {5, 60, true, 5, 1},    {7, 60, true, 2, 1}, {9, -60, true, 2, 2}, {6, 60, false, 0, 0},
    };
    for (const Case& c : cases) {
        receiver.script[0] = {{20, 0, c.route, 0}};
        AssignmentCommand out{};
        EXPECT_EQ(ManTurnCommand(defender, receiver, Degrees(90 + c.turn) & core::kAngleMask, out), c.built)
            << int{c.route} << " " << c.turn;
        if (!c.built) {
            EXPECT_EQ(out.Opcode(), 0);
            continue;
        }
        EXPECT_EQ(out.bytes[0], 91);
        EXPECT_EQ(out.bytes[1], c.type) << int{c.route} << " " << c.turn;
        EXPECT_EQ(out.bytes[2], c.side) << int{c.route} << " " << c.turn;
        EXPECT_EQ(out.bytes[3], 1);
    }
    // a defender running away from his receiver's path (code 9) turns the other way
    defender.movementDirection = Degrees(270);
    receiver.script[0] = {{20, 0, 1, 0}};
    AssignmentCommand out{};
    ASSERT_TRUE(ManTurnCommand(defender, receiver, Degrees(130), out));
    EXPECT_EQ(out.bytes[1], 3);
    EXPECT_EQ(out.bytes[2], 2);
    EXPECT_EQ(out.bytes[3], 9);
    // no break, no turn
    receiver.script[0] = {{19, 0, 1, 0}};
    EXPECT_FALSE(ManTurnCommand(defender, receiver, Degrees(130), out));
}

TEST_F(ManCoverRoutines, TurnAndRunAtTheSidelineAndAgainstAStandingReceiver)
{
    CoverSteering out{};
    out.cleared = 7;
    defender.position = {20.0f, 10.0f, 0.0f};
    receiver.movementDirection = 0;  // running at the near sideline
    receiver.speed = 0.2f;
    ASSERT_TRUE(CoverTurnAndRun({2.0f, 2.0f}, {1.0f, 0.0f}, out, defender, receiver, {0.0f, 3.0f}));
    EXPECT_EQ(out.target, core::AngleAtan2(0.0f, 1.0f));  // x halved, y dropped
    EXPECT_FLOAT_EQ(out.speed, (3.0f - 1.5f) * 0.75f * 0.2857143f + 0.25f);
    EXPECT_EQ(out.wanted, Degrees(90));
    EXPECT_EQ(out.cleared, 0);

    defender.position = {0.0f, 10.0f, 0.0f};  // in the open a running receiver leaves it to the technique
    EXPECT_FALSE(CoverTurnAndRun({2.0f, 2.0f}, {1.0f, 0.0f}, out, defender, receiver, {0.0f, 3.0f}));

    receiver.speed = 0;  // a standing receiver right beside him: back off, holding still when already facing him
    receiver.position = {1.0f, 10.0f, 0.0f};
    defender.heading = 0;
    ASSERT_TRUE(CoverTurnAndRun({0.0f, 0.0f}, {1.0f, 0.0f}, out, defender, receiver, {0.0f, 0.0f}));
    EXPECT_EQ(out.target, core::kHalfTurn);
    EXPECT_FLOAT_EQ(out.speed, 0.0f);
    receiver.position = {3.0f, 10.0f, 0.0f};  // farther: close at half speed
    ASSERT_TRUE(CoverTurnAndRun({0.0f, 0.0f}, {1.0f, 0.0f}, out, defender, receiver, {0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(out.speed, 0.5f);
    EXPECT_EQ(out.target, 0);
}

TEST_F(ManCoverRoutines, OffsetsStayOnTheFieldAndDropSmallParts)
{
    defender.position = {20.0f, 50.0f, 0.0f};
    Vec2 offset{5.0f, 10.0f};
    ClampCoverOffset(defender, offset);
    EXPECT_NEAR(offset.x, 2.666666f, 1e-4f);
    EXPECT_NEAR(offset.y, 5.0f, 1e-4f);

    defender.position = {22.666666f, 55.0f, 0.0f};
    defender.movementDirection = Degrees(90);
    offset = {3.0f, 3.0f};  // nothing left: the unit vector of his motion
    ClampCoverOffset(defender, offset);
    EXPECT_NEAR(offset.x, 0.0f, 1e-5f);
    EXPECT_NEAR(offset.y, 1.0f, 1e-5f);

    offset = {0.29f, -0.31f};
    ZeroSmallOffset(offset);
    EXPECT_EQ(offset.x, 0.0f);
    EXPECT_EQ(offset.y, -0.31f);

    defender.position = {0.0f, 10.0f, 0.0f};
    receiver.position = {-3.0f, 10.0f, 0.0f};
    CoverMirrorX(2.0f, defender, receiver, offset);
    EXPECT_EQ(offset.x, 3.0f);
    CoverMirrorX(-2.0f, defender, receiver, offset);
    EXPECT_EQ(offset.x, -3.0f);
}

TEST_F(ManCoverRoutines, DepthOffsetUnderneathOrTrailing)
{
    struct Case {
        uint8_t byte2;
        float aimY, receiverY;
        float offsetY;
    };
    defender.position = {0.0f, 10.0f, 0.0f};
    const std::vector<Case> cases = {
        {0, -2.0f, 12.0f, -10.0f},  // aim short of the spot: + 2
        {0, 8.0f, 12.0f, -1.0f},    // aim short of the defender: + 1
        {0, 14.0f, 11.0f, 3.0f},    // close and stacked: - 1
        {2, 10.5f, 11.0f, 0.0f},    // trailing within a yard: hold
        {2, 14.0f, 11.0f, 3.0f},    // trailing deeper: - 1
        {2, 8.0f, 11.0f, -1.0f},    // trailing, aim behind, close: + 1
    };
    for (const Case& c : cases) {
        defender.script[0] = {{22, 1, c.byte2, 0}};
        receiver.position = {0.0f, c.receiverY, 0.0f};
        Vec2 offset{};
        CoverDepthOffset({0.0f, c.aimY}, defender, receiver, offset);
        EXPECT_FLOAT_EQ(offset.y, c.offsetY) << int{c.byte2} << " " << c.aimY;
    }
}

}  // namespace
}  // namespace match

namespace match {
namespace {

class ManChaseRead : public ManCoverRoutines {};

TEST_F(ManChaseRead, AChasingCornerFollowsAReceiverWhoStuttersAcrossBeforeHisRoute)
{
    constexpr uint8_t kChase = 3;
    constexpr uint8_t kLeg = 19;
    constexpr uint8_t kOneYard = 8;         // whole yards in the top five bits
    constexpr uint8_t kThirtyDegrees = 11;  // 11/128 of a turn, within 3 degrees of 30
    constexpr uint8_t kAcross = 0;          // toward +x
    constexpr uint8_t kDownfield = 32;
    receiver.playingPosition = 3;
    receiver.position = {-8, -2, 0};
    receiver.movementDirection = Degrees(180);
    receiver.speed = 0.1f;
    defender.playingPosition = 16;
    defender.position = {0, 15, 0};
    defender.heading = Degrees(270);
    struct Case {
        uint8_t thirdLeg;
        bool stutter;
    };
    for (const Case c : {Case{kAcross, true}, Case{kDownfield, false}}) {
        receiver.script = {};
        receiver.script[0] = {{kLeg, kOneYard, kThirtyDegrees, 0}};
        receiver.script[1] = {{kLeg, kOneYard, kThirtyDegrees, 0}};
        receiver.script[2] = {{kLeg, 40, c.thirdLeg, 0}};
        defender.work.manCover = {};
        defender.work.manCover.technique = kChase;
        ManTechniqueRun(defender, receiver);
        const ManCoverWork& work = defender.work.manCover;
        if (c.stutter) {
            EXPECT_EQ(work.moveHeading & core::kAngleMask, Degrees(180)) << "he follows the receiver's heading";
            EXPECT_FLOAT_EQ(work.coverageSpeed, 0.5f);
        } else {
            EXPECT_FLOAT_EQ(work.coverageSpeed, 1.0f) << "a plain route is chased at full speed";
        }
    }
}

}  // namespace
}  // namespace match
