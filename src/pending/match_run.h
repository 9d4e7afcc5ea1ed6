// Stand-ins for what the running game asks of two parts not built yet: the user's control of the players, which
// notes a user's input for the player he steers, and the match's sound, which keeps the per-play presentation word
// that the commentary cues of a run mark.
#pragma once

#include <cstdint>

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
/// ORs the bits into the word.
void PresentationFlagsSet(uint32_t flags);

}  // namespace pending
