#include "pending/match_pass.h"

namespace match {

__attribute__((weak)) int32_t ReceiverReadOrder(int32_t position)
{
    return position;
}

__attribute__((weak)) int32_t PrePlayMode()
{
    return 0;
}

__attribute__((weak)) void PlayInfoResetWord(uint16_t value)
{
    (void)value;
}

__attribute__((weak)) void PassGroundingCheck(const FieldPlayer& passer)
{
    (void)passer;
}

__attribute__((weak)) void LateHitCheck(FieldPlayer& hitter)
{
    (void)hitter;
}

__attribute__((weak)) void SetDownfieldPassTarget(const FieldPlayer& receiver)
{
    (void)receiver;
}

__attribute__((weak)) bool PasserNearLine()
{
    return false;
}

__attribute__((weak)) float InteractionForce(const FieldPlayer& player)
{
    (void)player;
    return 0.0f;
}

__attribute__((weak)) void NoteCarryAnimation(FieldPlayer& player)
{
    (void)player;
}

__attribute__((weak)) void GameIntfSetPassMode() {}

}  // namespace match
