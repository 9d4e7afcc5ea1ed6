// A player allowed to pick up a loose ball runs at it, slows within three yards and stops within three quarters;
// the target never leaves the field.
#include "match/assign/commands/player_routines.h"

#include "content/anim/clip_template.h"
#include "core/math/angle.h"
#include "match/assign/anim/anim_banks.h"
#include "match/people/field_player.h"
#include "match/world/ball/ball.h"

#include "../engine_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace match {
namespace {

TEST(BallPickup, ApproachSlowsNearTheBallAndStopsOnIt)
{
    const bool ownsAngleMath = core::AngleMathInit() == core::ErrorCode::Ok;
    struct Case {
        float distance;
        float speed;
    };
    for (const Case& c :
         std::vector<Case>{{5.0f, 0.8f}, {3.0f, 0.8f}, {2.0f, 2.0f / 3.0f * 0.8f}, {1.0f, 0.46f}, {0.75f, 0.0f}}) {
        FieldPlayer player{};
        player.kind = EntityKind::Player;
        player.speed = 0.1f;
        PickupPlan plan{};
        PickupApproach(plan, {c.distance, 0.0f}, player);
        EXPECT_FLOAT_EQ(plan.speed, c.speed) << c.distance;
        EXPECT_EQ(plan.direction, 0) << c.distance;
        EXPECT_FLOAT_EQ(player.speed, c.distance <= 0.75f ? 0.0f : 0.1f) << c.distance;
    }
    FieldPlayer player{};
    player.kind = EntityKind::Player;
    player.position = {26.0f, 0.0f, 0.0f};
    PickupPlan plan{};
    PickupApproach(plan, {40.0f, 0.0f}, player);  // clamped to the sideline: 0.67 yards away, so he stops
    EXPECT_FLOAT_EQ(plan.speed, 0.0f);
    if (ownsAngleMath)
        (void)core::AngleMathShutdown();
}

constexpr uint16_t kScoop = 48;

/// A player facing +x at the origin, in live play, a ball lying still on the ground, and the generated scoop.
class ScoopPlan : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        ownsAngleMath_ = core::AngleMathInit() == core::ErrorCode::Ok;
        StartLivePlay();
        player_.kind = EntityKind::Player;
        ball_.state = static_cast<int32_t>(BallState::Free);
        // The scoop's variants as the generated clips give them, which is what the banks' check reads.
        const content::ClipBook book = content::BuildMatchClips();
        const content::ClipDef* scoop = book.Find(content::ClipSet::Players, kScoop);
        ASSERT_NE(scoop, nullptr);
        std::vector<anim::ClipData> records;
        for (const content::ClipVariant& variant : scoop->variants)
            records.push_back(variant.data);
        ASSERT_TRUE(ScoopVariantsRead(records));
        records.front().points.pop_back();
        EXPECT_FALSE(ScoopVariantsRead(records)) << "a scoop without its contact is refused";
        EXPECT_TRUE(ScoopVariants().empty());
        records.front() = scoop->variants.front().data;
        ASSERT_TRUE(ScoopVariantsRead(records));
    }
    void TearDown() override
    {
        (void)ScoopVariantsRead({});
        StopLivePlay();
        if (ownsAngleMath_)
            (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    /// The first variant of the hand, and where its hands meet the ball in front of the player.
    static const ScoopVariant& VariantOf(uint8_t hand)
    {
        for (const ScoopVariant& variant : ScoopVariants())
            if (variant.hand == hand)
                return variant;
        ADD_FAILURE() << "no scoop variant for hand " << int{hand};
        return ScoopVariants().front();
    }

    bool ownsAngleMath_ = false;
    FieldPlayer player_{};
    BallRecord ball_{};
};

TEST_F(ScoopPlan, ABallJustOutOfTheHandsIsMetThreeTenthsOfAYardFromThem)
{
    const ScoopVariant& variant = VariantOf(2);
    const core::Vec3T hands{variant.contactOffset.x, variant.contactOffset.y, variant.contactOffset.z};
    ball_.position = {hands.x + 0.2f, hands.y, hands.z};  // within the two-handed reach of about 0.3 yards
    PickupPlan plan{};
    ASSERT_TRUE(PlanBallPickup(false, plan, player_, ball_, 2));
    EXPECT_EQ(plan.hand, 2);
    EXPECT_FLOAT_EQ(plan.time, variant.contactTime);
    EXPECT_NEAR(plan.target[0], hands.x + 0.3f, 1e-5f) << "the aim lies 0.3 yards from the hands toward the ball";
    EXPECT_NEAR(plan.target[1], hands.y, 1e-5f);
    EXPECT_NEAR(plan.velocity[0], 0.3f / std::max(variant.contactTime, 4.0f), 1e-5f);
    EXPECT_LT(plan.ratio, 1.0f);
}

TEST_F(ScoopPlan, NoPlanOutOfReachInTheAirOnTheHandsOrOutsideLivePlay)
{
    const ScoopVariant& variant = VariantOf(2);
    const core::Vec3T hands{variant.contactOffset.x, variant.contactOffset.y, variant.contactOffset.z};
    PickupPlan plan{};
    ball_.position = {hands.x + 0.7f, hands.y, 0};
    EXPECT_FALSE(PlanBallPickup(false, plan, player_, ball_, 2)) << "beyond even the still ball's doubled reach";
    EXPECT_EQ(plan.variant, 255);
    ball_.position = {hands.x, hands.y, hands.z};
    EXPECT_FALSE(PlanBallPickup(false, plan, player_, ball_, 2)) << "a ball right in the hands gives no step";
    ball_.position = {hands.x + 0.2f, hands.y, 0.6f};
    EXPECT_FALSE(PlanBallPickup(false, plan, player_, ball_, 2)) << "too high to scoop unless forced";
    EXPECT_TRUE(PlanBallPickup(true, plan, player_, ball_, 2));
    ball_.position = {hands.x + 0.2f, hands.y, hands.z};
    ball_.velocity = {0.1f, 0, 0};
    EXPECT_FALSE(PlanBallPickup(false, plan, player_, ball_, 2)) << "rolling too fast";
    ball_.velocity = {};
    StopLivePlay();
    EXPECT_FALSE(PlanBallPickup(true, plan, player_, ball_, 2));
    StartLivePlay();
}

}  // namespace
}  // namespace match
