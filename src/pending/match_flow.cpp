#include "pending/match_flow.h"

namespace pending {

bool SideHasController(int32_t)
{
    return false;
}

int32_t UserControllerSide()
{
    return 255;
}

int32_t ControllerPlayerSide(int32_t)
{
    return -1;
}

void ExchangeClockFlag(bool) {}

bool MatchPaused()
{
    return false;
}

void HudInterruptShow(int32_t, int32_t) {}

void HudInterruptHide(int32_t) {}

void HudRefresh() {}

void MatchSoundEvent(int32_t) {}

}  // namespace pending
