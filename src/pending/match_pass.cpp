#include "pending/match_pass.h"

namespace match {

void PlayInfoResetWord(uint16_t value)
{
    (void)value;
}

bool SpotStanceAccepted(FieldPlayer& player, core::Vec2T spot, int32_t heading, int32_t mode)
{
    (void)player;
    (void)spot;
    (void)heading;
    (void)mode;
    return false;
}

}  // namespace match
