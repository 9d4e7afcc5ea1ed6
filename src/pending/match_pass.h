// Stand-ins for what the passer's play asks of parts of the match that are not built yet: the play-info word and
// downfield target of a release, the user's passing input (the camera's heading and the vision cone), and the
// interaction layer's stance and set at a spot. The owner that writes one deletes it here; a second definition does not
// link.
#pragma once

#include "core/math/angle.h"
#include "core/math/vector.h"

#include <cstdint>

namespace match {

struct FieldPlayer;

/// Writes the play-info word that the pass release resets; the flow does not say yet which word that is, so
/// nothing is written.
void PlayInfoResetWord(uint16_t value);
/// Records the play's downfield pass target; the world keeps none yet.
void SetDownfieldPassTarget(const FieldPlayer& receiver);
/// The game camera's heading, against which a person's stick points; until the user's passing reads the camera,
/// the stick reads as seen from behind the offense.
[[nodiscard]] core::Angle GameCameraHeading();
/// The vision cone's part of the passing input: whether the cone clears a receiver for a throw, selecting him with
/// a first press, noting a throw, the run state when the passer runs and the reset of its input flags. The cone's
/// input handling is not built, so every receiver is cleared and the rest does nothing.
[[nodiscard]] bool VisionConeClears(const FieldPlayer& receiver);
void VisionConeSelect(const FieldPlayer& receiver);
void VisionConeNoteThrow(const FieldPlayer& receiver);
void VisionConeRunState();
void VisionConeInputReset();
/// Whether the interaction layer accepts a stance (mode 0) or a set (modes 1 and 2) of the player at the spot with
/// the heading, and starts it; the layer's stance and set interactions are not built, so none is accepted and the
/// player walks onto the spot.
bool SpotStanceAccepted(FieldPlayer& player, core::Vec2T spot, int32_t heading, int32_t mode);

}  // namespace match
