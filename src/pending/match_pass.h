// Stand-ins for what the passer's play asks of parts of the match that are not built yet: the stance and set at a
// spot that the walk to a spot asks for. The owner that writes one deletes it here; a second definition does not
// link.
#pragma once

#include "core/math/vector.h"

#include <cstdint>

namespace match {

struct FieldPlayer;

/// Whether a positioning move fits the player's way onto the spot with the heading, as a stance (mode 0) or a set
/// (modes 1 and 2), and starts it; the walk then waits for the move's animation to end. This is the positioning-move
/// search and start of the on-field world, whose table and clips are not made yet (see PositioningMoveFind), so no
/// move is accepted and the player walks onto the spot.
bool SpotStanceAccepted(FieldPlayer& player, core::Vec2T spot, int32_t heading, int32_t mode);

}  // namespace match
