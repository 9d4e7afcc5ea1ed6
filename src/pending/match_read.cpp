/*
 * Drops popup requests without ever calling the listener; the shared value is 0, not the holding
 * -1.
 */
#include "pending/match_read.h"

namespace pending {

void MatchPopupRequest(std::string_view, std::string_view, std::string_view, void (*)(int32_t)) {}

void CloseOverlayLevel(int32_t) {}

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
