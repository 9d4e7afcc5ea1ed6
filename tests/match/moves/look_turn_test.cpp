// The look turn: a turn of exactly 30 degrees stays and 31 becomes 30, the quarterback's second slot reaches 35, and
// the scale shortens the wanted turn.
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

}  // namespace
}  // namespace match
