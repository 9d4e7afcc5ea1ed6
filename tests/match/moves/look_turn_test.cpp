// The look turn: a turn of exactly 30 degrees stays and 31 becomes 30, the quarterback's second slot reaches 35, and
// the scale shortens the wanted turn; the applied turn that the rules read follows the wanted one at the slot's rate.
#include "match/people/entity_ik.h"
#include "match/people/field_player.h"
#include "match/world/people/anim_services.h"

#include <gtest/gtest.h>

namespace match {
namespace {

constexpr int32_t kDegree = 46603;
constexpr int32_t kWhole = 1 << 24;

TEST(LookTurn, TheTurnStaysWithinItsSlotsLimit)
{
    FieldPlayer player;
    player.kind = EntityKind::Player;
    player.playingPosition = 3;
    player.heading = 0x400000;
    PlayerSetLookTurn(player, 0x400000 + kLookTurnLimit, kWhole, 7, 0);
    EXPECT_EQ(PlayerLookValue(player, 2), kLookTurnLimit);
    EXPECT_EQ(PlayerLookValue(player, 3), 7);
    PlayerSetLookTurn(player, 0x400000 + 31 * kDegree, kWhole, 1, 0);
    EXPECT_EQ(PlayerLookValue(player, 2), kLookTurnLimit);
    PlayerSetLookTurn(player, 0x400000 - 50 * kDegree, kWhole / 2, 1, 1);
    EXPECT_EQ(PlayerLookValue(player, 4), -(kLookTurnLimit + 1) / 2) << "half of it, shifted back toward minus";
    player.playingPosition = 0;
    PlayerSetLookTurn(player, 0x400000 + 40 * kDegree, kWhole, 1, 1);
    EXPECT_EQ(PlayerLookValue(player, 4), kQuarterbackLookLimit);
}

TEST(LookTurn, TheAppliedTurnFollowsTheWantedOneAtItsRateAndComesBackOnceTheLookRests)
{
    FieldPlayer player;
    player.kind = EntityKind::Player;
    player.playingPosition = 3;
    player.heading = 0;
    constexpr int32_t kTurn = 20 * kDegree;
    // Slot 0 at rate 2 halves its gap each frame; slot 1 at rate 1 takes its turn at once.
    PlayerSetLookTurn(player, kTurn, kWhole, 2, 0);
    PlayerSetLookTurn(player, -kTurn, kWhole, 1, 1);
    EXPECT_EQ(PlayerLookValue(player, 0), 0) << "the applied turn moves only in the look update";
    EntityIkUpdate(player);
    EXPECT_EQ(PlayerLookValue(player, 0), kTurn / 2);
    EXPECT_EQ(PlayerLookValue(player, 1), -kTurn);
    EntityIkUpdate(player);
    EXPECT_EQ(PlayerLookValue(player, 0), kTurn / 2 + (kTurn - kTurn / 2) / 2);

    // A new frame puts the look at rest without moving the head: the rules of that frame still read where it is,
    // and with no rule asking again it comes straight back to the facing.
    const int32_t applied = PlayerLookValue(player, 0);
    EntityLookInit(player);
    EXPECT_EQ(PlayerLookValue(player, 0), applied);
    EXPECT_EQ(PlayerLookValue(player, 2), 0);
    EXPECT_EQ(PlayerLookValue(player, 3), 1);
    EntityIkUpdate(player);
    EXPECT_EQ(PlayerLookValue(player, 0), 0);
    EXPECT_EQ(PlayerLookValue(player, 1), 0);
}

}  // namespace
}  // namespace match
