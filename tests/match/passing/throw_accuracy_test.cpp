// The throw accuracy model: the arm's range, the accuracy rating that blends by distance, the cost of throwing on
// the run, a ball that never lands beyond reach, and a perfect passer's misses that fall straight behind his man.
#include "match/steps/passing/pass_action.h"
#include "match/steps/passing/pass_release.h"

#include "core/math/angle.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"

#include "../engine_fixture.h"

#include <cmath>

namespace match {
namespace {

// Puts one passer at the origin, standing still and facing a quarter turn, then calls the throw
// functions directly and compares their results with hand-worked numbers. Each test changes just
// the ratings, speed or receiver it needs, so the values from the setup are part of the expected
// results. The passer pointer comes from the player records and is used only between their
// registration and release.
class ThrowAccuracy : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        (void)core::AngleMathInit();  // a test before may have left the tables up
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        passer_ = PlayerRecordAt(0, 0);
        passer_->position = {0.0f, 0.0f, 0.0f};
        passer_->speed = 0.0f;
        passer_->heading = core::kQuarterTurn;
        // Three different ratings let a blended result show which two distances were mixed.
        passer_->ratings[static_cast<size_t>(Rating::ShortAccuracy)] = 100;
        passer_->ratings[static_cast<size_t>(Rating::MidAccuracy)] = 150;
        passer_->ratings[static_cast<size_t>(Rating::DeepAccuracy)] = 200;
        passer_->ratings[static_cast<size_t>(Rating::Awareness)] = 255;
        passer_->ratings[static_cast<size_t>(Rating::ThrowingRun)] = 0;
    }
    void TearDown() override
    {
        ForgetPlayers();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    // The setup leaves arm power alone, so a test whose result depends on it calls this first.
    void Power(int16_t power) { passer_->ratings[static_cast<size_t>(Rating::ThrowPower)] = power; }

    FieldPlayer* passer_ = nullptr;
};

TEST_F(ThrowAccuracy, TheArmGivesFortyToEightyYards)
{
    struct Case {
        int16_t power;
        float range;
    };
    // The range stays at 40 up to 180, then climbs by 40 yards over the next 75 points: 217 is 37
    // points up, giving about 59.73.
    const Case cases[] = {{100, 40.0f}, {180, 40.0f}, {217, 40.0f + 37.0f * 40.0f / 75.0f}, {255, 80.0f}};
    for (const Case& c : cases) {
        Power(c.power);
        EXPECT_NEAR(ThrowRange(*passer_, 1.0f, false), c.range, 1e-4f) << c.power;
    }
    Power(255);
    EXPECT_NEAR(ThrowRange(*passer_, 0.5f, true), 40.0f, 1e-4f) << "a pending throw scales by the aim quality";
}

TEST_F(ThrowAccuracy, TheAccuracyRatingBlendsByDistance)
{
    struct Case {
        float distance;
        int32_t rating;
    };
    // Short 100, Mid 150, Deep 200.
    const Case cases[] = {{10, 100}, {15, 130}, {12, 130}, {20, 150}, {24, 150}, {30, 175}, {36, 200}, {201, 1}};
    // The blend moves in bands: 12 and 15 yards both give 130, three fifths of the way from 100 to
    // 150, and 30 yards gives 175, halfway from 150 to 200.
    for (const Case& c : cases)
        EXPECT_EQ(PassAccuracyRating(*passer_, c.distance), c.rating) << c.distance;
}

TEST_F(ThrowAccuracy, ThrowingOnTheRunCostsAHundredPointsOfArmAndAccuracy)
{
    Power(200);
    EXPECT_EQ(EffectiveThrowPower(*passer_), 200);
    // Taken before the speed is set, as the baseline for the last comparison.
    const float standing = PassAccuracyFactor(*passer_, 36.0f);
    passer_->speed = 0.17723578f;
    EXPECT_NEAR(RunThrowPenalty(*passer_), 1.0f, 1e-5f);
    EXPECT_EQ(EffectiveThrowPower(*passer_), 100);
    // The penalty comes off both ratings: 100 / 2 + 155 = 205, times 0.002617801, is about 0.537.
    EXPECT_NEAR(PassAccuracyFactor(*passer_, 36.0f), ((200 - 100) / 2.0f + (255 - 100)) * 0.002617801f, 1e-5f);
    EXPECT_LT(PassAccuracyFactor(*passer_, 36.0f), standing);
}

TEST_F(ThrowAccuracy, ABallNeverLandsBeyondReach)
{
    Power(180);  // a 40-yard arm: reach at most 42.4
    for (int throwNumber = 0; throwNumber < 30; ++throwNumber) {
        // Rebuilt for each throw because the call moves the target in place.
        core::Vec3T target{0.0f, 70.0f, 1.3f};
        float release = 1.0f;
        float aim = 1.0f;
        PlaceThrow(*passer_, target, {0.0f, 0.0f, 0.0f}, release, aim, nullptr, false);
        EXPECT_LE(std::hypot(target.x, target.y), 40.0f * 1.06f + 1e-3f);
    }
}

TEST_F(ThrowAccuracy, APerfectPassersMissFallsStraightBehindHisMan)
{
    passer_->ratings[static_cast<size_t>(Rating::ShortAccuracy)] = 255;
    FieldPlayer& receiver = *PlayerRecordAt(0, 3);
    receiver.position = {0.0f, 10.0f, 0.0f};
    receiver.movementDirection = core::kQuarterTurn;
    // By the formula of the running test, 382.5 x 0.002617801 would be 1.0013, so the factor is
    // capped at 1.
    EXPECT_FLOAT_EQ(PassAccuracyFactor(*passer_, 10.0f), 1.0f);
    // Repeated draws must agree: three quarter turns is exactly opposite to the receiver's
    // movement.
    for (int draw = 0; draw < 5; ++draw)
        EXPECT_EQ(MissDirection(*passer_, 10.0f, &receiver), static_cast<int32_t>(core::kQuarterTurn * 3));
}

}  // namespace
}  // namespace match
