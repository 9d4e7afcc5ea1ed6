// The bits of a player's flag word that the step handlers and the play engine set and test. The people's own bits
// (the motion stages, collision, hand-over) are named with the entity header; these are the play's.
#pragma once

#include <cstdint>

namespace match {

enum PlayerFlag : uint32_t {
    kPlayerAnimEvent = 0x1,          ///< an animation event arrived
    kPlayerAnimDone = 0x4,           ///< the started animation reached its end; cleared by the handler that waits
    kPlayerDown = 0x800,             ///< on the ground
    kPlayerReleaseEvent = 0x1000,    ///< the release (or ball-loosening) event of the animation
    kPlayerThrowPending = 0x2000,    ///< a throw waits for its release
    kPlayerUserSteered = 0x4000,     ///< a person steers (or acted on) the player this frame
    kPlayerOutOfPocket = 0x8000,     ///< a ball holder past the line or 5 yards wide of the spot, as the play marks him
    kPlayerReactionDelay = 0x20000,  ///< in a reaction delay
    kPlayerSetPose = 0x40000,        ///< in his set pose before the snap
    kPlayerCatching = 0x100000,      ///< a catch has started
    kPlayerLeftPocketByUser = 0x400000,  ///< a person's passer left the pocket by turning his pass mode off
    kPlayerHoldPosition = 0x800000,      ///< kneeling, holding his position
    kPlayerLookedAt = 0x10000000,        ///< a receiver the passer has looked at; also an improvised leg
};

}  // namespace match
