// The plays that a match's sides play from, in the state block 'plbk', so that every part of the match reads the
// same play and a replay brings back the selections of its snap: for each side the current selection, the previous
// one, a further one of the play engine and the five candidates of the play-call screen, each with its formation
// data and its play record, and a few words of the play calling. The block is registered and reset as the match's
// playbook module or the front end's starts, and forgotten as it stops; filling the selections is play calling's.
// Without the block every accessor reads empty.
#pragma once

#include "core/four_cc.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace core {
struct StateBlock;
}

namespace match {

inline constexpr int32_t kPlayCandidates = 5;
inline constexpr size_t kPlayPlayers = 11;
/// The formation data of the eleven players of a selection, whose layout the play loading code fixes.
inline constexpr size_t kFormationBytes = kPlayPlayers * 512;

/// A play as a side plays it: its header, each player's assignment entry, its type code and its name.
struct PlayRecord {
    std::array<std::byte, 40> header;
    std::array<std::array<std::byte, 44>, kPlayPlayers> players;
    int32_t typeCode;
    std::array<char, 32> name;
};

/// One selection: the set, formation and play identifiers (and two more words), the formation, the play.
struct PlaybookSelection {
    std::array<int32_t, 5> head;
    std::array<std::byte, kFormationBytes> formation;
    PlayRecord play;
};

/// Registers the block and commits it; null when there is no state group to hold it.
[[nodiscard]] core::StateBlock* PlaybookBlockInit();
/// Empties the block and takes the first playbook databases that are attached.
void PlaybookBlockReset();
/// Forgets the block and clears the override of the playbook database code.
void PlaybookBlockRelease();
[[nodiscard]] bool PlaybookBlockExists();

/// The team-copy (T) and plain (D) playbook databases in use: PBT1 and PBD1 when attached at the reset, else none.
[[nodiscard]] std::optional<core::FourCc> PlaybookTeamDatabase();
[[nodiscard]] std::optional<core::FourCc> PlaybookPlainDatabase();
/// A database code that stands for every playbook of the match while it is set; cleared by the release.
void PlaybookSetOverrideCode(std::optional<core::FourCc> code);
[[nodiscard]] std::optional<core::FourCc> PlaybookOverrideCode();

[[nodiscard]] uint32_t PlaybookFlags();
void PlaybookFlagsSet(uint32_t bits);
void PlaybookFlagsClear(uint32_t bits);
/// -1 after a reset.
[[nodiscard]] int32_t PlaybookTrailerValue();

/// The current selection (0), the previous one (1), the play engine's further one (2), the candidates (3 to 7);
/// null for a side other than 0 and 1, or without the block.
[[nodiscard]] PlaybookSelection* PlaybookSelectionOf(int32_t side, int32_t entry);
/// Candidate n's play identifier.
[[nodiscard]] int32_t PlaybookCandidateId(int32_t side, int32_t candidate);
/// 1 for the fifth candidate, whatever the block holds; else the candidate's flag byte.
[[nodiscard]] uint8_t PlaybookCandidateFlag(int32_t side, int32_t candidate);
[[nodiscard]] int32_t PlaybookSideValueB(int32_t side);

/// The current formation becomes the previous one.
void PlaybookSaveCurrent(int32_t side);
/// The current selection becomes the previous one, and the new one's identifiers are set.
void PlaybookPushSelection(int32_t side, int32_t valueB, int32_t set, int32_t formation, int32_t play);

}  // namespace match
