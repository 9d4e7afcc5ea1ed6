// The plays that a match's sides play from, in the state block 'plbk', so that every part of the match reads the
// same play and a replay brings back the selections of its snap: for each side the current selection, the previous
// one, a further one of the play engine and the five candidates of the play-call screen, each with its formation
// data and its play record, and a few words of the play calling. The block is registered and reset as the match's
// playbook module or the front end's starts, and forgotten as it stops; filling the selections is play calling's.
// Without the block every accessor reads empty.
#pragma once

#include "core/four_cc.h"
#include "match/setup/playbook_records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace core {
struct StateBlock;
}

namespace match {

inline constexpr int32_t kPlayCandidates = 5;
inline constexpr size_t kPlayPlayers = 11;

/// One selection: the set, formation and play identifiers (and two more words), the formation, the play.
struct PlaybookSelection {
    std::array<int32_t, 5> head;
    FormationRecord formation;
    PlayRecord play;
};

inline constexpr int32_t kPlaybookSelections = 8;
inline constexpr int32_t kPlaybookFlaggedCandidates = 4;
inline constexpr size_t kPlaybookCandidateTailBytes = 20;

/// After a side's selections: an area of the play calling, the first four candidates' records (a flag byte first),
/// two values and four small ones.
struct SideTail {
    std::array<std::byte, 16> area;
    std::array<std::array<uint8_t, kPlaybookCandidateTailBytes>, kPlaybookFlaggedCandidates> candidates;
    int32_t valueA;
    int32_t valueB;
    std::array<uint16_t, 4> values;
};

/// A side's record in the block: its eight selections (entry 0's head first), then its tail.
struct SidePlaybook {
    std::array<PlaybookSelection, kPlaybookSelections> selections;
    SideTail tail;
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
void SetPlaybookOverride(std::optional<core::FourCc> code);
[[nodiscard]] std::optional<core::FourCc> PlaybookOverrideCode();

[[nodiscard]] uint32_t PlaybookFlags();
void PlaybookFlagsSet(uint32_t bits);
void PlaybookFlagsClear(uint32_t bits);
/// -1 after a reset.
[[nodiscard]] int32_t PlaybookTrailerValue();

/// Null for a side other than 0 and 1, or without the block.
[[nodiscard]] SidePlaybook* PlaybookSideRecord(int32_t side);
/// The current selection (0), the previous one (1), the play engine's further one (2), the candidates (3 to 7);
/// null for a side other than 0 and 1, or without the block.
[[nodiscard]] PlaybookSelection* PlaybookSelectionOf(int32_t side, int32_t entry);
/// Candidate n's play identifier.
[[nodiscard]] int32_t PlaybookCandidateId(int32_t side, int32_t candidate);
/// 1 for the fifth candidate, whatever the block holds; else the candidate's flag byte.
[[nodiscard]] uint8_t PlaybookCandidateFlag(int32_t side, int32_t candidate);
[[nodiscard]] int32_t PlaybookSideValueB(int32_t side);

/// The formation block and the play record of the current selection (entry 0), the previous one (1) and the play
/// engine's further one (2); null for a side other than 0 and 1, or without the block.
[[nodiscard]] FormationRecord* TeamPlaybook(int32_t side);
[[nodiscard]] PlayRecord* TeamPlayList(int32_t side);
[[nodiscard]] FormationRecord* PlaybookPrevious(int32_t side);
[[nodiscard]] PlayRecord* PlaybookPreviousPlay(int32_t side);
[[nodiscard]] FormationRecord* PlaybookEntry2(int32_t side);
[[nodiscard]] PlayRecord* PlaybookEntry2Play(int32_t side);
[[nodiscard]] PlayRecord* PlaybookCandidatePlay(int32_t side, int32_t candidate);
/// The name of candidate n of side 0's play-call screen; empty without one.
[[nodiscard]] std::string PlaybookCandidateName(int32_t candidate);
/// The word in the last four bytes of a player's assignment entry (the entry itself is PlayListEntry); 0 past the
/// eleventh.
[[nodiscard]] int32_t PlayRecordEntryTail(const PlayRecord& play, int32_t player);

/// The database of a playbook (0 or 1), its team copy with the T flag; an override wins; none for others.
enum class PlaybookTable : uint8_t { Plain, TeamCopy };
[[nodiscard]] std::optional<core::FourCc> PlaybookTableCode(int32_t playbook, PlaybookTable table);
/// Which playbook serves a side by the game mode: 0, 1, or -1 for none.
[[nodiscard]] int32_t PlaybookForSide(int32_t side);
/// Chooses the database that play names are read from, before the play-call screen shows them.
void PlaybookNameSource();
/// The play's name in the chosen database; a single blank when none is chosen.
[[nodiscard]] std::string PlayName(int32_t play);
[[nodiscard]] bool SkvrUsesSecondFront(int32_t side);
/// The play code of a side's current selection: the set layout (SETL) of its formation block, by which the officials
/// place themselves and the coverage tells a tight offense from a spread one; 0 without a selection.
[[nodiscard]] int32_t PlaybookPlayCode(int32_t side);
/// The fixed lists of play codes that a formation block's code is tested against: A the defensive category (a
/// defence outside it may be a blitz call), B the offensive one.
[[nodiscard]] bool PlayNumberInSetA(const FormationRecord& block);
[[nodiscard]] bool PlayNumberInSetB(const FormationRecord& block);
/// The resource item that holds a playbook; `resolved` receives the playbook id after the team's own is chosen.
enum class PlaybookSideKind : uint8_t { Offense, Defense };
[[nodiscard]] int32_t PlaybookItemNumber(int32_t playbook, PlaybookSideKind kind, int32_t team, int32_t& resolved);

/// The current formation becomes the previous one.
void PlaybookSaveCurrent(int32_t side);
/// The current selection becomes the previous one, and the new one's identifiers are set.
void PlaybookPushSelection(int32_t side, int32_t valueB, int32_t set, int32_t formation, int32_t play);

}  // namespace match
