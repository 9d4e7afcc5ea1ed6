// The man in motion's block: it starts with nobody in motion and motion available, a player is at a spot within half
// a yard of it, and no candidate is found without a formation that names the motion spots.
#include "match/flow/scrimmage.h"
#include "match/people/players_block.h"
#include "match/world/man_in_motion.h"

#include "world_fixture.h"

namespace match {
namespace {

class ManInMotionTest : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_NE(ScrimmageInit(), nullptr);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(MotionManRegister());
    }
    void TearDown() override
    {
        ForgetPlayers();
        WorldFixture::TearDown();
    }
};

TEST_F(ManInMotionTest, NobodyIsInMotionAtFirstAndAPlayerIsAtASpotWithinHalfAYard)
{
    EXPECT_EQ(MotionManHandle(), 0u);
    ScrimSetBallSpot(2, 10);
    FieldPlayer& player = *PlayerRecordAt(0, 3);
    const float offsets[2] = {-4, -1};
    player.position = {-1.7f, 9.2f, 0};
    EXPECT_TRUE(PlayerAtSpot(offsets, player));
    player.position = {-1.5f, 9.0f, 0};
    EXPECT_FALSE(PlayerAtSpot(offsets, player));
    MotionCandidatesBuild();
    MotionDefaultPick();
    EXPECT_EQ(MotionManHandle(), 0u);
    EXPECT_FALSE(MotionCandidateAt(player.Handle(), 0, 0));
    EXPECT_TRUE(MotionGroupFree(player));
}

}  // namespace
}  // namespace match
