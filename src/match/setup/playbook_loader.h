// Reading formations and plays out of an attached playbook into the records that the match, the menus and the play
// designer work on; the computer's choice of a play by weight; the audible slots. These are the only readers of the
// geometry and play tables. Every count and index that a book gives is bounded by the record it fills, and a book
// whose assignment lists hold commands that no command table has is refused when it is checked.
#pragma once

#include "core/four_cc.h"
#include "match/setup/playbook_records.h"
#include "tdb/result.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace match {

using core::FourCc;

/// The stance of an alignment's anm_ number: (animation id, second byte).
struct StanceEntry {
    uint8_t animId = 0;
    uint8_t second = 0;
};
inline constexpr std::array<StanceEntry, 6> kStanceTable = {{{85, 0}, {86, 0}, {21, 0}, {85, 1}, {91, 0}, {38, 0}}};
inline constexpr int32_t kNoStanceNumber = 7;

/// Bits of the match's playbook flags that the loaders read.
enum PlaybookLoadFlag : uint32_t {
    kLoadAllVariants = 0x1,   ///< set positions go into all 11 variants
    kLoadAssignments = 0x2,   ///< plays read their assignment lists
    kLoadEligibleOnly = 0x4,  ///< only the slots whose EPos is 1, 2 or 4, and their first three steps
};

tdb::DbResult LoadFormation(FourCc database, int32_t family, int32_t n, FormationRecord& record);
tdb::DbResult LoadFormationBySet(FourCc database, int32_t set, FormationRecord& record);
tdb::DbResult LoadFormationById(FourCc database, int32_t formation, FormationRecord& record);
tdb::DbResult LoadSetFields(FormationRecord& record, FourCc database, int32_t set);
tdb::DbResult LoadSetPositions(FourCc database, int32_t set, FormationRecord& record);
tdb::DbResult LoadPositionGeometry(FourCc database, uint8_t slot, int32_t setPosition, FormationRecord& record);
tdb::DbResult LoadSetVariants(FourCc database, int32_t set, FormationRecord& record);
tdb::DbResult ReadFormationOfFamily(FourCc database, int32_t family, int32_t n, FormationRecord& record);
tdb::DbResult PlaybookTableMenuItem(FourCc database, int32_t kind, int32_t n, FormationRecord& record);

tdb::DbResult LoadPlay(FourCc database, int32_t formation, int32_t n, PlayRecord& record);
tdb::DbResult LoadPlayDesign(FourCc database, int32_t design, PlayRecord& record);
tdb::DbResult LoadPlayTypeData(PlayRecord& record, FourCc database, int32_t design, int32_t type);
tdb::DbResult LoadAssignmentLists(FourCc database, int32_t design, PlayRecord& record, bool eligibleOnly);
/// The play's PLYT after LoadPlay's first two steps; 0 when the play cannot be read.
[[nodiscard]] int32_t PlayTypeOfListedPlay(FourCc database, int32_t formation, int32_t n, PlayRecord& record);
tdb::DbResult ReadPlayFormationAndOrder(FourCc database, int32_t play, int32_t& formation, int32_t& order);
tdb::DbResult LocatePlay(FourCc database, int32_t play, PlayLocation& location);
tdb::DbResult ReadFamilyAudibleFormations(FourCc database, int32_t family, std::span<AudibleFormation> entries);
/// The play of a design by its name, in the book's plays of that kind; 0 when none.
[[nodiscard]] int32_t FindPlayByName(FourCc database, std::string_view name);

/// The computer's play of the AI group, drawn by weight; 0 with no candidate, or the database's failure.
[[nodiscard]] int32_t ChooseComputerPlay(int32_t context, FourCc database, uint8_t group);
[[nodiscard]] int32_t ChooseComputerPlayAndLocate(int32_t context, FourCc database, uint8_t group,
                                                  PlayLocation& location);
/// A hook that may change the candidates' weights before the draw (the game plan's filter); none by default.
using CandidateFilter = void (*)(int32_t context, std::span<CandidatePlay> candidates);
void SetCandidateFilter(CandidateFilter filter);

[[nodiscard]] bool PlayInComputerGroup(FourCc database, uint8_t group, int32_t play);
[[nodiscard]] int32_t FamilyOfSet(FourCc database, int32_t set);
tdb::DbResult FormationSetName(FourCc database, int32_t set, std::string& name);
[[nodiscard]] int32_t StanceNumber(uint8_t animId);
/// The depth chart's abbreviation of a slot (0 to 25) of a set position; empty for another slot.
[[nodiscard]] std::string_view DepthPositionName(int32_t slot);

[[nodiscard]] int32_t CountAudibles(FourCc database, int32_t kind);
tdb::DbResult LocateAudible(FourCc database, int32_t kind, int32_t slot, PlayLocation& location);
tdb::DbResult SetAudible(FourCc database, int32_t slot, int32_t play);
tdb::DbResult AddAudible(int32_t kind, int32_t play);
tdb::DbResult AddComputerWeight(int32_t play, uint8_t group, uint8_t weight);
tdb::DbResult SetComputerWeight(int32_t play, uint8_t group, uint8_t weight);

/// Every play of the book read and its assignment lists checked: opcodes that the players' command table knows,
/// an end mark on each list. The error names the file and the play.
struct PlaybookCheck {
    tdb::DbResult result = tdb::DbResult::Ok;
    std::string error;  ///< empty when the book is sound
};
[[nodiscard]] PlaybookCheck CheckPlaybook(FourCc database, std::string_view fileName, int32_t item);

}  // namespace match
