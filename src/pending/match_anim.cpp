/*
 * Answers the animation code's requests with nothing: the calls that return no value have empty
 * bodies, and the steering query yields an empty optional.
 */
#include "pending/match_anim.h"

#include "match/world/contact/interaction.h"

namespace pending {

std::optional<match::MoverInput> PersonSteeringInput(const match::FieldEntity&)
{
    return std::nullopt;
}

void FigureHandPoseRequest(uint16_t, uint8_t, int32_t, int32_t) {}
void CommentaryLineFromAnimation(const match::FieldEntity&, int32_t) {}
void FigureHeadAnimatedSet(uint16_t, bool) {}
void FigureHeadLookSet(uint16_t, uint16_t, bool) {}
void FigureHeadRefresh(uint16_t) {}
void CommentaryCueReset() {}

void AnimBankReleasesCarryOut() {}

}  // namespace pending
