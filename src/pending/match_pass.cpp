#include "pending/match_pass.h"

namespace match {

__attribute__((weak)) int32_t PrePlayMode()
{
    return 0;
}

__attribute__((weak)) void PlayInfoResetWord(uint16_t value)
{
    (void)value;
}

__attribute__((weak)) void SetDownfieldPassTarget(const FieldPlayer& receiver)
{
    (void)receiver;
}

__attribute__((weak)) bool PasserNearLine()
{
    return false;
}

__attribute__((weak)) void NoteCarryAnimation(FieldPlayer& player)
{
    (void)player;
}

__attribute__((weak)) void GameIntfSetPassMode() {}

__attribute__((weak)) core::Angle GameCameraHeading()
{
    return core::kQuarterTurn;
}

__attribute__((weak)) bool VisionConeClears(const FieldPlayer& receiver)
{
    (void)receiver;
    return true;
}

__attribute__((weak)) void VisionConeSelect(const FieldPlayer& receiver)
{
    (void)receiver;
}

__attribute__((weak)) void VisionConeNoteThrow(const FieldPlayer& receiver)
{
    (void)receiver;
}

__attribute__((weak)) void VisionConeRunState() {}

__attribute__((weak)) void VisionConeInputReset() {}

__attribute__((weak)) bool SpotStanceAccepted(FieldPlayer& player, core::Vec2T spot, int32_t heading, int32_t mode)
{
    (void)player;
    (void)spot;
    (void)heading;
    (void)mode;
    return false;
}

}  // namespace match
