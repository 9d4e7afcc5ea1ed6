// Stand-ins for what the people's animation asks of parts of the match that are not built yet: the user's steering
// of a person by hand, the hands and heads of the drawn figures, and the commentary lines cued by a clip. Until they
// land an event is consumed and acts on nothing here.
#pragma once

#include <cstdint>

#include "match/world/contact/tackle_measures.h"

#include <optional>

namespace match {
struct FieldEntity;
}  // namespace match

namespace pending {

/// The steering input (turn and wanted velocity) that a controller gives the person this tick, which the position
/// step then follows in place of his own step; no person is steered by hand until the user's control of players is
/// built, so there is none and every person steps by himself.
[[nodiscard]] std::optional<match::MoverInput> PersonSteeringInput(const match::FieldEntity& person);
/// A hand pose (0-based, 255 none) for one hand of a figure's render model over that many frames; figures have no
/// hands yet.
void FigureHandPoseRequest(uint16_t figure, uint8_t pose, int32_t frames, int32_t hand);
/// A commentary line cued by a clip.
void CommentaryLineFromAnimation(const match::FieldEntity& person, int32_t line);
/// Marks a figure's head model as driven by its second-layer animation (or not); figures have no head model yet.
void FigureHeadAnimatedSet(uint16_t figure, bool animated);
/// Marks a figure's head as looking (or not) through the look layer's animation in one of its look slots; figures
/// have no head model yet.
void FigureHeadLookSet(uint16_t figure, uint16_t slot, bool looking);
/// Rebuilds a figure's head model from its resting face once no second-layer animation plays on it.
void FigureHeadRefresh(uint16_t figure);
/// Clears the commentary's cue of the line that a finished gesture went with.
void CommentaryCueReset();

/// Carries out the animation-bank releases that the frame's people asked for, at the end of their updates; the
/// scene's deferred bank releases are not built, so none is waiting.
void AnimBankReleasesCarryOut();

}  // namespace pending
