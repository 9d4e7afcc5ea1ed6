// Stand-ins for what the running game asks of the animation data and the actor scenes that their owners have not
// declared yet.
#pragma once

#include "core/math/vector.h"

#include <cstdint>
#include <span>

namespace pending {

/// One variant of the scoop animation as the pick-up plan reads it: the hand it scoops with (1, 2 or 3), the tick of
/// its contact event, and where the hands meet the ball relative to the player facing along +x.
struct ScoopVariant {
    uint8_t hand = 0;
    float contactTime = 0;
    core::Vec3T contactOffset;
};

/// The variants of the scoop animation. The animation library does not hand out its variants' attribute records
/// yet, so this answers the three variants that the clip generator makes, one for each hand.
[[nodiscard]] std::span<const ScoopVariant> ScoopVariants();

}  // namespace pending

namespace match {
struct FieldPlayer;
struct UserControlInput;
}  // namespace match

namespace pending {

/// The player-control code's note of a user's input for the player (the people's control block is not built yet):
/// nothing is noted.
void NoteUserInput(match::FieldPlayer& player, const match::UserControlInput& input);

}  // namespace pending

namespace pending {

/// The per-play presentation flags of the match's sound, on which the commentary cues of a run mark what they have
/// said; the match's sound, which clears the word at each play's start, is not built, so the word lives here and
/// is never cleared: each cue is heard once a program run.
[[nodiscard]] uint32_t PresentationFlagsGet();
void PresentationFlagsSet(uint32_t flags);

}  // namespace pending
