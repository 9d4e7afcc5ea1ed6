// Tackle measures, the sideline lists and the movers: the strength terms keep their floors, momentum averages over
// the samples taken, a full sideline list refuses a person, and a mover in the air falls by gravity.
#include "match/people/field_player.h"
#include "match/world/contact/tackle_measures.h"

#include "core/math/angle.h"

#include <gtest/gtest.h>

namespace match {
namespace {

FieldPlayer Player(uint8_t side, uint8_t index, int16_t strength, float weight)
{
    FieldPlayer player;
    player.kind = EntityKind::Player;
    player.team = side;
    player.index = index;
    player.ratings[static_cast<size_t>(Rating::Strength)] = strength;
    player.weight = weight;
    player.motion.weight = weight;
    return player;
}

TEST(TackleMeasures, TheCarriersStanceStrengthStaysBetweenTenAndTwelve)
{
    struct Case {
        int16_t carrier, tackler;
        int32_t strength;
    };
    for (const Case c : {Case{100, 255, 10}, Case{200, 0, 12}, Case{160, 200, 10}, Case{200, 200, 12}}) {
        const FieldPlayer carrier = Player(0, 0, c.carrier, 200);
        const FieldPlayer tackler = Player(1, 0, c.tackler, 200);
        EXPECT_EQ(CarrierStanceStrength(carrier, tackler), c.strength) << c.carrier << " " << c.tackler;
    }
}

TEST(TackleMeasures, MomentumAveragesOverTheSamplesTakenSoFar)
{
    FieldPlayer first = Player(0, 3, 100, 200);
    FieldPlayer second = Player(1, 4, 100, 100);
    first.speed = 0.5f;   // momentum 100
    second.speed = 0.5f;  // momentum 50
    EXPECT_EQ(MomentumDiff(first, second, 0), -50);
    second.speed = 1.5f;  // momentum 150: the average of 50 and 150 is 100
    EXPECT_EQ(MomentumDiff(first, second, 0), 0);
    PushRecordClear(first);
    PushRecordClear(second);
}

TEST(TackleMeasures, AContactCountsOnlyAboveThePushOfTheLastOneAndEachPlayerKeepsHisOwn)
{
    FieldPlayer first = Player(1, 2, 100, 200);
    EXPECT_TRUE(ContactForceOk(first, 5.0f));
    EXPECT_FALSE(ContactForceOk(first, 3.0f)) << "a weaker contact while the last push holds";
    // A fresh record of the same seat, as in the next match or a restored one, carries no push.
    FieldPlayer fresh = Player(1, 2, 100, 200);
    EXPECT_TRUE(ContactForceOk(fresh, 3.0f));
}

TEST(TackleMeasures, AFullSidelineListRefusesThePerson)
{
    SideAvoidReset();
    FieldPlayer person = Player(0, 0, 100, 200);
    for (int32_t i = 0; i < kSidelineListCapacity; ++i)
        ASSERT_TRUE(SideAvoidAdd(person, 0, 0, 1));
    EXPECT_FALSE(SideAvoidAdd(person, 0, 0, 1));
    EXPECT_FALSE(SideAvoidAdd(person, 0, 0, 3));
    EXPECT_EQ(SideAvoidCount(1), kSidelineListCapacity);
    SideAvoidReset();
    EXPECT_EQ(SideAvoidCount(1), 0);
}

TEST(TackleMeasures, AMoverInTheAirFallsByGravityEachSubStep)
{
    (void)core::AngleMathInit();
    Mover mover;
    MoverClear(mover);
    MoverInit(mover);
    mover.position = {0, 0, 2};
    MoverStep(mover);
    EXPECT_NEAR(mover.velocity.z, -2 * 0.0029814816f, 1e-9f);
    EXPECT_NEAR(mover.position.z, 2 - 3 * 0.0029814816f, 1e-6f);
    mover.position.z = 0;
    MoverLand(mover);
    EXPECT_EQ(mover.velocity.z, 0);
    (void)core::AngleMathShutdown();
}

TEST(TackleMeasures, AMoverOnTheGroundLosesItsSpeedFloorEachSubStep)
{
    (void)core::AngleMathInit();
    Mover mover;
    MoverClear(mover);
    MoverInit(mover);
    mover.speed = 0.1f;
    mover.maxSpeed = 1.0f;
    MoverStep(mover);
    EXPECT_NEAR(mover.speed, 0.08f, 1e-6f);
    EXPECT_NEAR(mover.position.x, 0.09f + 0.08f, 1e-6f);
    EXPECT_NEAR(mover.position.y, 0.0f, 1e-6f);
    (void)core::AngleMathShutdown();
}

}  // namespace
}  // namespace match
