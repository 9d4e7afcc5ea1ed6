// Stand-ins for what the people's clip events call into and nobody has built yet: the rules events and play-flow
// steps that a clip can raise, and the commentary lines cued by a clip. Until they land an event is consumed
// and acts on nothing here.
#pragma once

#include <cstdint>

#include "match/world/contact/tackle_measures.h"

#include <optional>

namespace match {
struct FieldEntity;
struct FieldPlayer;
}  // namespace match

namespace pending {

/// The steering input a controller gives the person this tick; a person steered by hand has none yet.
[[nodiscard]] std::optional<match::MoverInput> PersonSteeringInput(const match::FieldEntity& person);
/// A rules event that a clip raises with its operand.
void RulesEventFromAnimation(int32_t operand);
/// One of three clock or play-flow steps (operand 1 to 3).
void PlayFlowStepFromAnimation(int32_t operand);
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

/// Whether the entry of that animation on the player's layers is marked locked, which holds a stance against a
/// realign. The layers keep no lock marks yet, so no entry is locked.
[[nodiscard]] bool LayerEntryLocked(const match::FieldPlayer& player, uint16_t animId);

}  // namespace pending
