#include "pending/match_read.h"

namespace pending {

void MatchPopupRequest(std::string_view, std::string_view, std::string_view, void (*)(int32_t)) {}

void CloseOverlayLevel(int32_t) {}

void PenaltyDecisionUpNotice() {}

bool MatchControllerLost()
{
    return false;
}

uint8_t ActorSceneStart(uint8_t, match::FieldEntity&, bool)
{
    constexpr uint8_t kNoSlot = 255;
    return kNoSlot;
}

int32_t SharedPresentationValue()
{
    return 0;
}

}  // namespace pending
