// The pass lead: the stick leads a receiver running up the field sideways and chooses the ball's height with its
// forward part; the lead grows with the length of the throw up to 60 yards, and an accurate passer adds no noise.
#include "match/engine/passing/pass_lead.h"

#include "core/math/angle.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/setup/game_options.h"
#include "match/world/ball/ball.h"

#include "../engine_fixture.h"

#include <cstring>

namespace match {
namespace {

// Fixture for a noiseless throw: the passer stands at the origin holding the ball, with the
// receiver 20 yards upfield and 5 to the right. With the passer at the origin, a target point's
// coordinates are also its offset from him.
class PassLeadTest : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        (void)core::AngleMathInit();  // a test before may have left the tables up
        // The ball must be registered before CurrentBall is handed to the passer below, and the
        // players before their records are filled in.
        ASSERT_TRUE(BallArrayRegister(1));
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ScrimSetOffenseSide(0);
        passer_ = PlayerRecordAt(0, 0);
        passer_->position = {0.0f, 0.0f, 0.0f};
        passer_->ratings[static_cast<size_t>(Rating::ShortAccuracy)] = 255;
        BallGiveTo(*CurrentBall(), *passer_);
        receiver_ = PlayerRecordAt(0, 3);
        receiver_->position = {5.0f, 20.0f, 0.0f};
        // A quarter turn points up the field, the heading for which the sideways test expects
        // IsLateralOnly to be 1.
        receiver_->movementDirection = core::kQuarterTurn;
        receiver_->height = 72.0f;
        for (uint8_t index = 0; index < kPlayersPerSide; ++index)
            PlayerRecordAt(1, index)->position = {-20.0f, 50.0f, 0.0f};
        SideSettings settings{};
        settings[8] = 50;  // a scale of one for a noiseless throw
        SideSettingsStore(0, settings);
        CreatePassLead();
        ResetPassLead();
        SetLeadReceiver(receiver_);
    }
    void TearDown() override
    {
        DestroyPassLead();
        ForgetPlayers();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    // Feeds one stick reading, x in bytes 0 to 3 and y in bytes 4 to 7. The rest stays zero,
    // including the pad's byte 96, so no direction button competes with the stick.
    static void Stick(float x, float y)
    {
        std::array<uint8_t, 108> input{};
        std::memcpy(input.data(), &x, sizeof x);
        std::memcpy(input.data() + 4, &y, sizeof y);
        ReadLeadStick(input.data());
    }

    FieldPlayer* passer_ = nullptr;
    FieldPlayer* receiver_ = nullptr;
};

TEST_F(PassLeadTest, NoStickLeavesTheLeadAsItWas)
{
    Stick(0.0f, 0.0f);
    EXPECT_EQ(GetPassLead()->leadAmount, 0.0f);
    core::Vec3T point{5.0f, 20.0f, 0.0f};
    // Starts non-zero so that the zero expected below proves LeadOffset wrote it.
    core::Vec2T offset{1, 1};
    LeadOffset(point, offset);
    EXPECT_EQ(offset.x, 0.0f);
    EXPECT_EQ(point.x, 5.0f);
}

TEST_F(PassLeadTest, WithTheStickCentredThePadsDirectionsLead)
{
    struct Case {
        uint8_t bits;  ///< byte 96: up, down, left, right
        float degrees;
    };
    const Case cases[] = {{1, 90.0f}, {2, 270.0f}, {4, 180.0f}, {8, 0.0f}};
    for (const Case& c : cases) {
        // The lead outlasts a reading, so each direction starts from a reset one and the receiver
        // is set again.
        ResetPassLead();
        SetLeadReceiver(receiver_);
        std::array<uint8_t, 108> input{};
        input[96] = c.bits;
        ReadLeadStick(input.data());
        EXPECT_FLOAT_EQ(GetPassLead()->leadAmount, 1.0f) << int{c.bits};
        // Dividing by 46603.38 turns angle units into degrees: 90 degrees is about 4,194,304
        // units.
        EXPECT_NEAR(static_cast<float>(GetPassLead()->leadAngle) / 46603.38f, c.degrees, 0.01f) << int{c.bits};
    }
}

TEST_F(PassLeadTest, TheSidewaysLeadGrowsWithTheThrowUpToSixtyYards)
{
    struct Case {
        float distance;
        float lead;
    };
    // The lead is 4.25 at 60 yards and proportional below: 30 / 60 * 4.25 = 2.125. At 80 yards it
    // stays at 4.25.
    const Case cases[] = {{30.0f, 2.125f}, {60.0f, 4.25f}, {80.0f, 4.25f}};
    Stick(1.0f, 0.0f);  // straight to the right
    ASSERT_EQ(IsLateralOnly(), 1) << "a receiver running up the field";
    for (const Case& c : cases) {
        // Built afresh for each case because LeadOffset moves the point as well as filling the
        // offset.
        core::Vec3T point{0.0f, c.distance, 0.0f};
        core::Vec2T offset{};
        LeadOffset(point, offset);
        EXPECT_NEAR(offset.x, c.lead, 1e-3f) << c.distance;
        EXPECT_NEAR(offset.y, 0.0f, 1e-5f);
        EXPECT_NEAR(point.x, c.lead, 1e-3f);
    }
}

TEST_F(PassLeadTest, TheStickForwardThrowsHighAndBackThrowsLowAndAShortThrowComesDown)
{
    Stick(0.0f, 1.0f);
    // A null point gives no throw length, so nothing is taken off for a short throw.
    EXPECT_NEAR(ArrivalHeight(nullptr), 2.6f, 1e-4f) << "forward: the high height of the receiver's size";
    Stick(0.0f, -1.0f);
    EXPECT_NEAR(ArrivalHeight(nullptr), 0.18f, 1e-4f) << "back: the low height";

    Stick(0.0f, 1.0f);
    const core::Vec3T near{0.0f, 7.5f, 0.0f};
    EXPECT_NEAR(ArrivalHeight(&near), 2.6f - 1.0f, 1e-4f) << "half of 15 yards takes off half of 2";
    Stick(0.0f, -1.0f);
    // The stick is now back, yet the 1.6 from the call before is returned, not the low 0.18. The
    // checks without a point therefore have to come first.
    EXPECT_NEAR(ArrivalHeight(&near), 1.6f, 1e-4f) << "computed with a point, the height stays";
}

}  // namespace
}  // namespace match
