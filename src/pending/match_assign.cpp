/*
 * Gives fixed answers without reading an argument or keeping state: an empty collidable list,
 * false for each query, no effect otherwise.
 */
#include "pending/match_assign.h"

namespace pending {

std::vector<uint16_t> CollidableSceneObjects()
{
    return {};
}

bool CameraOverrideHoldsCelebration()
{
    return false;
}

void OnlineReportPlayChoices() {}

bool UserBallAction(const match::UserControlInput&, match::FieldPlayer&)
{
    return false;
}

void ChainMarkerDisplay(uint16_t, uint8_t) {}

bool UserControllerSnaps()
{
    return false;
}

}  // namespace pending
