#include "pending/match_read.h"

namespace pending {

void PenaltyDecisionUpNotice() {}

bool MatchControllerLost()
{
    return false;
}

int32_t SharedPresentationValue()
{
    return 0;
}

}  // namespace pending
