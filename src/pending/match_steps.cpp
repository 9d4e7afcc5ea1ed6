#include "pending/match_steps.h"

#include "match/engine/player_flags.h"
#include "match/people/field_player.h"
#include "pending/match.h"

namespace match {
namespace {

uint8_t buttonLatch = 1;

bool StickCentred(const UserControlInput& input)
{
    return input.Byte(0) == 0 && input.Byte(1) == 0 && input.Byte(2) == 0 && input.Byte(3) == 0 && input.Byte(4) == 0 &&
           input.Byte(5) == 0 && input.Byte(6) == 0 && input.Byte(7) == 0;
}

}  // namespace

void ReadUserControlInput(FieldPlayer& player, UserControlInput& input)
{
    (void)player;
    input = {};
}

uint8_t ReceiverInputCheck(FieldPlayer& player, const UserControlInput& input)
{
    UserSteering(player, input);
    return 0;
}

void UserSteering(FieldPlayer& player, const UserControlInput& input)
{
    if (StickCentred(input) && (player.flags & kPlayerInPocket) != 0)
        player.request.speed = 0;
}

bool SpecialMoveTriggers(FieldPlayer& player, const UserControlInput& input)
{
    (void)player;
    (void)input;
    return false;
}

bool BlockShedInputTest(const UserControlInput& input, const BallRecord* ball, FieldPlayer& player)
{
    (void)input;
    (void)ball;
    (void)player;
    return false;
}

void ControllerSwitch(uint8_t controller)
{
    (void)controller;
}

uint8_t PctlSideController(int32_t side)
{
    return pending::PlayerControlFirstController(side);
}

uint8_t PctlButtonLatch()
{
    return buttonLatch;
}

void SetPctlButtonLatch(uint8_t latch)
{
    buttonLatch = latch;
}

int32_t OnlineSetting(int32_t index)
{
    (void)index;
    return 0;
}

int32_t PeerLinkState()
{
    return -1;
}

}  // namespace match

namespace match {

__attribute__((weak)) int32_t ScrimOffenseSide()
{
    return 0;
}

__attribute__((weak)) int32_t ScrimDefenseSide()
{
    return 1;
}

}  // namespace match
