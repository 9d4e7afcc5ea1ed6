// The shed lock and the ground a beaten blocker gives: a pair whose shed attempt failed may not try again until the
// blocking clock has run the lock down, and a blocker beaten from behind is driven straight off his man.
#include "match/assign/coverage/spy_turn_getoff.h"

#include "core/math/angle.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/players/player_flags.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"

#include "../engine_fixture.h"

namespace match {
namespace {

class ShedLock : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        (void)core::AngleMathInit();  // a test before may have left the tables up
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        RegisterBlockState();
        ScrimSetOffenseSide(0);
        blocker_ = PlayerRecordAt(0, 3);
        rusher_ = PlayerRecordAt(1, 2);
        blocker_->position = {0.0f, -1.0f, 0};
        rusher_->position = {0.0f, 0.0f, 0};
        EngagePlayer(*blocker_, *rusher_, EngagementState::Engaged);
        EngagePlayer(*rusher_, *blocker_, EngagementState::Engaged);
        StartLivePlay();
    }
    void TearDown() override
    {
        StopLivePlay();
        ForgetPlayers();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    FieldPlayer* blocker_ = nullptr;
    FieldPlayer* rusher_ = nullptr;
};

TEST_F(ShedLock, ALockedPairMayNotShedUntilTheBlockingClockRunsItDown)
{
    // A user's rusher skips the coin toss of the shed gate, so a refusal here is the lock's alone.
    rusher_->flags |= kEntityControlled;
    rusher_->controller = 0;
    EngagementLockSet(*rusher_, 30);
    const float before = EngagementOf(*rusher_).biases[2];
    EXPECT_FALSE(ShedBlockAttempt(*rusher_, 4));
    EXPECT_EQ(EngagementOf(*rusher_).biases[2], before) << "no contest was fought";
    for (int32_t tick = 0; tick < 14; ++tick)
        BlockTick();
    EXPECT_TRUE(EngagementLocked(*rusher_)) << "two half-ticks short";
    BlockTick();
    EXPECT_FALSE(EngagementLocked(*rusher_));
    BlockTick();
    EXPECT_EQ(EngagementOf(*rusher_).shedLock, 0) << "never below 0";

    EXPECT_FALSE(ShedBlockAttempt(*rusher_, 4)) << "no shed clip in this fixture, so the pair start fails";
    EXPECT_NE(EngagementOf(*rusher_).biases[2], before) << "the contest was fought and shifted the balance";
    EXPECT_EQ(EngagementOf(*rusher_).shedLock, 15) << "a user's rusher is locked for the shorter time";
    EXPECT_EQ(EngagementOf(*blocker_).shedLock, 15);
    EXPECT_EQ(EngagementOf(*blocker_).contested, 1);
    EngagePlayer(*blocker_, *rusher_, EngagementState::Engaged);
    EXPECT_EQ(EngagementOf(*blocker_).contested, 0) << "a new engagement clears the mark";
}

TEST_F(ShedLock, ABeatenBlockerGivesGroundStraightAwayFromHisMan)
{
    rusher_->position = {1.0f, 0.0f, 0};
    blocker_->position = {-2.0f, -4.0f, 0};
    GiveGround(*blocker_, 0.5f);
    EXPECT_NEAR(blocker_->position.x, -2.3f, 1e-5f);
    EXPECT_NEAR(blocker_->position.y, -4.4f, 1e-5f);

    ClearEngagement(*blocker_);
    GiveGround(*blocker_, 1.0f);
    EXPECT_NEAR(blocker_->position.y, -5.4f, 1e-5f) << "with no man, the offense gives ground toward its own goal";
    ClearEngagement(*rusher_);
    GiveGround(*rusher_, 1.0f);
    EXPECT_NEAR(rusher_->position.y, 1.0f, 1e-5f) << "and the defense toward its own";
}

}  // namespace
}  // namespace match
