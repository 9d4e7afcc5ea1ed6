// The tests before the snap: an offense is set when all are ready, and not with an unready lineman, two unready
// backs or one moving upfield; a defense is still when its unready players stand still; the snap event names the
// centre except on a kick-off.
#include "match/flow/state/scrimmage.h"
#include "match/people/players_block.h"
#include "match/world/events/event_list.h"
#include "match/world/presnap/pre_snap.h"

#include "../world_fixture.h"

namespace match {
namespace {

// Both sides start ready and on opposite sides of the ball, so the offense passes its set test
// before a test spoils anything. Each predicate test then changes one player's ready flag or
// velocity in the shared player records and asks again. The snap test instead reads back the event
// list that the setup creates.
class PreSnap : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_NE(ScrimmageInit(), nullptr);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(IGStateCreateList());
        ScrimSetOffenseSide(0);
        ScrimSetBallSpot(0, 0);
        // The tests pick men by index, so this order matters: 1 and 2 are backs, 9 is a lineman,
        // and 7 is the man the snap event must name.
        constexpr std::array<uint8_t, kPlayersPerSide> kRoles = {0, 1, 2, 3, 3, 5, 6, 7, 8, 9, 4};
        for (uint8_t side = 0; side < 2; ++side)
            for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
                FieldPlayer& player = *PlayerRecordAt(side, i);
                player.playingPosition = side == 0 ? kRoles[i] : static_cast<uint8_t>(10 + i % 9);
                player.flags |= kPlayerReadyFlag;
                player.position = {static_cast<float>(i * 2 - 10), side == 0 ? -3.0f : 3.0f, 0};
            }
    }
    void TearDown() override
    {
        IGStateFreeList();
        ForgetPlayers();
        WorldFixture::TearDown();
    }
    static FieldPlayer& Offense(uint8_t i) { return *PlayerRecordAt(0, i); }
};

TEST_F(PreSnap, AReadyOffenseIsSetAndUnreadyBacksMovingUpfieldOrTwoOfThemAreNot)
{
    EXPECT_TRUE(OffenseSet());
    Offense(1).flags &= ~kPlayerReadyFlag;
    // Positive y runs from the offense at -3 towards the defense at 3. One unready back is
    // allowed, so the movement alone fails this check.
    Offense(1).motion.velocity = {0, 0.01f, 0};
    EXPECT_FALSE(OffenseSet()) << "moving upfield";
    // He stands still again but stays unready, so the next man makes it two.
    Offense(1).motion.velocity = {};
    Offense(2).flags &= ~kPlayerReadyFlag;
    EXPECT_FALSE(OffenseSet()) << "two unready backs";
}

TEST_F(PreSnap, AnUnreadyLinemanKeepsTheOffenseUnset)
{
    Offense(9).flags &= ~kPlayerReadyFlag;
    EXPECT_FALSE(OffenseSet());
    EXPECT_FALSE(OffenseAllPlayersSet());
    EXPECT_TRUE(OffenseAnyPlayerSet());
}

TEST_F(PreSnap, ADefenseIsStillWhenItsUnreadyPlayersStandStill)
{
    FieldPlayer& defender = *PlayerRecordAt(1, 4);
    defender.flags &= ~kPlayerReadyFlag;
    EXPECT_TRUE(DefenseStill());
    // Sideways movement as small as 0.001 already counts.
    defender.motion.velocity = {0.001f, 0, 0};
    EXPECT_FALSE(DefenseStill());
    defender.flags |= kPlayerReadyFlag;
    EXPECT_TRUE(DefenseStill()) << "a ready defender may sway";
}

TEST_F(PreSnap, TheSnapEventNamesTheCentreExceptOnAKickOff)
{
    RulesSetDown(2);
    SnapEventPost();
    ASSERT_EQ(IGStateEventCount(), 1);
    EXPECT_EQ(IGStateEventAt(0)->code, 3);
    EXPECT_EQ(IGStateEventAt(0)->subject, Offense(7).Handle());
    // The list is not cleared between the two posts, so the kick-off's event is read at index 1.
    RulesSetDown(kDownKickOff);
    SnapEventPost();
    EXPECT_EQ(IGStateEventAt(1)->subject, 0u);
}

}  // namespace
}  // namespace match
