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

void ReadUserControlInput(match::FieldPlayer&) {}

bool UserBallAction(match::FieldPlayer&)
{
    return false;
}

void ChainMarkerDisplay(uint16_t, uint8_t) {}

bool OffenseSteeredByUser()
{
    return false;
}

bool UserControllerSnaps()
{
    return false;
}

bool StaffFigureHidden(const match::FieldEntity&)
{
    return false;
}

}  // namespace pending
