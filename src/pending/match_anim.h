// Stand-ins for what the people's clip events call into and nobody has built yet: the engagement
// bytes that a hit leaves for the tackle code, the rules events and play-flow steps that a clip can raise, the
// tackled command's fumble factor, and the commentary lines cued by a clip. Until they land an event is consumed
// and acts on nothing here.
#pragma once

#include <cstdint>

#include "match/world/tackle_measures.h"

#include <optional>

namespace match {
struct FieldEntity;
struct FieldPlayer;
}  // namespace match

namespace pending {

/// The steering input a controller gives the person this tick; a person steered by hand has none yet.
[[nodiscard]] std::optional<match::MoverInput> PersonSteeringInput(const match::FieldEntity& person);
/// One of the three engagement bytes of a hit (index 0 to 2), which the tackle and injury code will read.
void EngagementByteSet(match::FieldPlayer& player, int32_t index, int32_t value);
/// A rules event that a clip raises with its operand.
void RulesEventFromAnimation(int32_t operand);
/// One of three clock or play-flow steps (operand 1 to 3).
void PlayFlowStepFromAnimation(int32_t operand);
/// The fumble factor of the player's tackled command scaled by the percent.
void TackleScaleFumble(match::FieldPlayer& player, int32_t percent);
/// A hand pose (0-based, 255 none) for one hand of a figure's render model over that many frames; figures have no
/// hands yet.
void FigureHandPoseRequest(uint16_t figure, uint8_t pose, int32_t frames, int32_t hand);
/// A commentary line cued by a clip.
void CommentaryLineFromAnimation(const match::FieldEntity& person, int32_t line);

}  // namespace pending
