// The pass release's arithmetic: a tired passer's ball is slower and short, a passer on the run loses arm, a receiver
// coming back to the line gets the ball where he stands, and a ball that cannot catch its receiver, or a release
// window too short for touch, falls back to no lead and the bottom of the range.
#include "match/steps/passing/pass_release.h"

#include "core/math/angle.h"
#include "match/engine/players/fatigue.h"
#include "match/engine/players/steering.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/world/ball/ball.h"

#include "../engine_fixture.h"

namespace match {
namespace {

constexpr float kDegree = 46603.38f;

class PassRelease : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        (void)core::AngleMathInit();  // a test before may have left the tables up
        FatigueRegister();
        FatigueState& state = *GetFatigueState();
        state.count = 1;
        state.records[0] = {};
        state.records[0].playerId = 9;
        passer_.kind = EntityKind::Player;
        passer_.playerId = 9;
        passer_.ratings[static_cast<size_t>(Rating::ThrowPower)] = 200;
        passer_.ratings[static_cast<size_t>(Rating::ThrowingRun)] = 0;
        receiver_.kind = EntityKind::Player;
        receiver_.ratings[static_cast<size_t>(Rating::Speed)] = 255;
        ScrimSetBallSpot(0.0f, 0.0f);
    }
    void TearDown() override
    {
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    static void Strain(float strain) { GetFatigueState()->records[0].strain = strain; }

    FieldPlayer passer_{};
    FieldPlayer receiver_{};
};

TEST_F(PassRelease, ATiredPasserThrowsTwentyPercentShort)
{
    passer_.position = {0.0f, -5.0f, 0.0f};
    struct Case {
        float strain;
        float underThrow;
        float length;
    };
    const Case cases[] = {{0.0f, 0.0f, 20.0f}, {1.0f, 0.0f, 16.0f}, {0.0f, 0.4f, 18.0f}, {0.0f, 8.0f, 0.0f}};
    for (const Case& c : cases) {
        Strain(c.strain);
        core::Vec3T aim{12.0f, 11.0f, 1.3f};  // 20 yards from the passer
        PassShortening(passer_, aim, c.underThrow);
        EXPECT_NEAR(std::hypot(aim.x - passer_.position.x, aim.y - passer_.position.y), c.length, 1e-4f)
            << c.strain << " " << c.underThrow;
    }
}

TEST_F(PassRelease, ATiredPassersBallIsSlowerButNeverBelowTheFloor)
{
    // Full arm and full touch: the range is 0.41 to 0.51 times a draw from 0.88 to 1.02, and he takes its top.
    passer_.ratings[static_cast<size_t>(Rating::ThrowPower)] = 255;
    receiver_.position = {0.0f, 20.0f, 0.0f};
    for (int throwNumber = 0; throwNumber < 20; ++throwNumber) {
        Strain(0.0f);
        int16_t touch = 20;
        const float fresh = PassSpeed(passer_, receiver_, 1.0f, touch, 20);
        EXPECT_GE(fresh, 0.51f * 0.88f - 1e-5f);
        EXPECT_LE(fresh, 0.51f * 1.02f + 1e-5f);
        Strain(1.0f);
        touch = 20;
        const float tired = PassSpeed(passer_, receiver_, 1.0f, touch, 20);
        EXPECT_GE(tired, 0.31f) << "never below the floor";
        EXPECT_LE(tired, 0.51f * 1.02f - 0.14f + 1e-5f) << "0.14 slower";
    }
}

TEST_F(PassRelease, AReleaseWindowTooShortForTouchTakesTheBottomOfTheRange)
{
    receiver_.position = {0.0f, 20.0f, 0.0f};
    // Below five ticks no touch is left; at five the touch sits on the floor of five and picks nothing.
    for (const auto& [window, expected] : {std::pair<int16_t, int16_t>{0, 0}, {3, 0}, {5, 5}}) {
        int16_t touch = 12;
        const float speed = PassSpeed(passer_, receiver_, 1.0f, touch, window);
        EXPECT_EQ(touch, expected) << window;
        EXPECT_TRUE(std::isfinite(speed)) << window;
        EXPECT_GT(speed, 0.0f);
    }
}

TEST_F(PassRelease, APasserOnTheRunLosesArm)
{
    EXPECT_EQ(EffectiveThrowPower(passer_), 200);
    passer_.speed = 0.17723578f;  // full speed, no throwing-on-the-run skill
    EXPECT_EQ(EffectiveThrowPower(passer_), 100);
    passer_.ratings[static_cast<size_t>(Rating::ThrowingRun)] = 255;
    EXPECT_EQ(EffectiveThrowPower(passer_), 200);
    passer_.ratings[static_cast<size_t>(Rating::ThrowPower)] = 50;
    passer_.ratings[static_cast<size_t>(Rating::ThrowingRun)] = 0;
    EXPECT_EQ(EffectiveThrowPower(passer_), 1) << "never below 1";
}

TEST_F(PassRelease, TheLeadPointOfAReceiverComingBackOrOutOfReachIsWhereHeIs)
{
    BallRecord ball{};
    ball.position = {0.0f, -6.0f, 2.0f};
    core::Vec3T point{};
    // Coming back toward the line inside 13 yards of the spot: no lead.
    PassLeadPoint(ball, {4.0f, 10.0f, 0.0f}, {0.0f, -0.1f}, 0.1f, static_cast<int32_t>(270 * kDegree), 0.3f, point,
                  receiver_, false);
    EXPECT_NEAR(point.x, 4.0f, 1e-5f);
    EXPECT_NEAR(point.y, 10.0f, 1e-5f);
    EXPECT_NEAR(point.z, 1.3f, 1e-5f);
    // Running across, faster than the ball: the ball could never meet him, so it goes to where he is.
    PassLeadPoint(ball, {4.0f, 20.0f, 0.0f}, {0.5f, 0.0f}, 0.5f, 0, 0.3f, point, receiver_, false);
    EXPECT_NEAR(point.x, 4.0f, 1e-5f);
    EXPECT_NEAR(point.y, 20.0f, 1e-5f);
    // A catchable receiver running away up the field is led.
    PassLeadPoint(ball, {4.0f, 20.0f, 0.0f}, {0.0f, 0.1f}, 0.1f, static_cast<int32_t>(90 * kDegree), 0.3f, point,
                  receiver_, false);
    EXPECT_GT(point.y, 20.5f);
    EXPECT_NEAR(point.x, 4.0f, 1e-5f);
}

TEST_F(PassRelease, TheCatchPointStaysOnTheFieldAndTheAnswerIsTheReceiversDistance)
{
    passer_.position = {0.0f, -5.0f, 0.0f};
    receiver_.position = {30.0f, 70.0f, 0.0f};
    receiver_.movementDirection = core::kQuarterTurn;
    receiver_.speed = 0.15f;
    receiver_.motion.velocity = {0.0f, 0.15f, 0.0f};
    core::Vec3T point{};
    const float distance = PassCatchPoint(point, passer_, receiver_, 12);
    EXPECT_NEAR(distance, std::hypot(30.0f, 75.0f), 1e-3f);
    EXPECT_LE(point.x, 26.666666f);
    EXPECT_LE(point.y, 60.0f);
}

TEST_F(PassRelease, AReceiverRunningAcrossBehindThePasserIsAimedAheadOfHisRun)
{
    passer_.position = {0.0f, -5.0f, 0.0f};
    receiver_.position = {-4.0f, -9.0f, 0.0f};
    receiver_.movementDirection = 0;  // toward +x
    receiver_.script[0].bytes = {19, 40, 0, 255};
    BallRecord ball{};
    ball.position = {0.0f, -5.0f, 2.0f};
    core::Vec3T point{};
    uint8_t type = static_cast<uint8_t>(PassType::ToMotion);
    PassAimPoint(ball, passer_, receiver_, 0.3f, point, type);
    EXPECT_GT(point.x, -1.0f) << "three yards toward his running side, then led";
    EXPECT_NEAR(point.y, -9.0f, 1e-3f);
}

}  // namespace
}  // namespace match
