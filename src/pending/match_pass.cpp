#include "pending/match_pass.h"

namespace match {

void PlayInfoResetWord(uint16_t value)
{
    (void)value;
}

void SetDownfieldPassTarget(const FieldPlayer& receiver)
{
    (void)receiver;
}

core::Angle GameCameraHeading()
{
    return core::kQuarterTurn;
}

bool VisionConeClears(const FieldPlayer& receiver)
{
    (void)receiver;
    return true;
}

void VisionConeSelect(const FieldPlayer& receiver)
{
    (void)receiver;
}

void VisionConeNoteThrow(const FieldPlayer& receiver)
{
    (void)receiver;
}

void VisionConeRunState() {}

void VisionConeInputReset() {}

bool SpotStanceAccepted(FieldPlayer& player, core::Vec2T spot, int32_t heading, int32_t mode)
{
    (void)player;
    (void)spot;
    (void)heading;
    (void)mode;
    return false;
}

}  // namespace match
