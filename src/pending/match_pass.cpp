/*
 * Refuses each stance or set request with false, leaving the player untouched.
 */
#include "pending/match_pass.h"

namespace match {

bool SpotStanceAccepted(FieldPlayer& player, core::Vec2T spot, int32_t heading, int32_t mode)
{
    (void)player;
    (void)spot;
    (void)heading;
    (void)mode;
    return false;
}

}  // namespace match
