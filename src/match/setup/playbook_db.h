// The playbook databases: a playbook is a small database of formation families, the formations under them, the
// plays under each formation, the play designs (each player's assignment list and route art), the formation
// geometry, the computer's play-choice weights and the audible slots. "gamedata.dat" is a resource file whose items
// are playbook images; a match attaches an offense and a defense book for each side under fixed codes. This file
// binds a book, allocates ids, renumbers orders and checks room; reading plays is the loader's.
//
// The target playbook is one process-wide database code on which the writers and the renumbering act; callers save
// the previous code and restore it when done. Main thread only.
#pragma once

#include "core/four_cc.h"
#include "tdb/result.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace match {

using core::FourCc;
using core::operator""_cc;

inline constexpr FourCc kOffenseBookSide0 = "PBT1"_cc;
inline constexpr FourCc kOffenseBookSide1 = "PBT2"_cc;
inline constexpr FourCc kDefenseBookSide0 = "PBD1"_cc;
inline constexpr FourCc kDefenseBookSide1 = "PBD2"_cc;
/// The target playbook before one is set.
inline constexpr FourCc kNoTargetPlaybook = "DAED"_cc;
inline constexpr std::string_view kGameDataFile = "gamedata.dat";
inline constexpr std::string_view kSpecialTeamsFamily = "Special Teams";
/// The variant table's code is three letters and a zero byte, "SGF"; the schema writes it so.
inline constexpr FourCc kVariantTable = FourCc{0x53474600};
/// Row callbacks that move assignment commands between PSAL rows and a play record.
inline constexpr int32_t kReadAssignmentsCallback = 0xAAAA;
inline constexpr int32_t kWriteAssignmentsCallback = 0xAAAB;
/// The command that ends a PSAL list early.
inline constexpr uint8_t kAssignmentListEnd = 255;

/// Formation family kinds (FTYP).
enum class FamilyKind : int32_t {
    Offense = 1,
    OffenseKickoff = 2,
    OffenseKickoffAfterMarker = 3,
    Defense = 11,
    DefenseKickoff = 12,
    DefenseKickoffAfterMarker = 13,
};
[[nodiscard]] constexpr bool FamilyKindIsOffense(int32_t kind)
{
    return kind >= 1 && kind <= 3;
}

/// Id bounds of the tables whose ids NextPlaybookId allocates.
inline constexpr int32_t kSetIdBound = 255;
inline constexpr int32_t kListIdBound = 2047;    ///< PSAL, ARTL, SETP, SGF_
inline constexpr int32_t kDesignIdBound = 4095;  ///< PLYL, PBST, SETG
inline constexpr int32_t kPlayIdBound = 32767;   ///< PBPL

/// The sixteen tables every playbook has, and the five indexes it may carry.
inline constexpr std::array<FourCc, 16> kPlaybookTables = {
    "PBFM"_cc, "PBST"_cc, "PBPL"_cc, "PBAI"_cc, "PBAU"_cc, "PLYL"_cc, "PLYS"_cc,     "PSAL"_cc,
    "ARTL"_cc, "PLRD"_cc, "PLPD"_cc, "PLCM"_cc, "SETL"_cc, "SETP"_cc, kVariantTable, "SETG"_cc,
};

/// Attaches a book under the code and loads it from the item of "gamedata.dat"; the first call registers the row
/// callbacks. DatabaseCodeInUse when the code is attached already, ResourceMissing without the file.
tdb::DbResult OpenGameDataFile(FourCc database, int32_t item);
/// Closes the book, unregistering the row callbacks so that the next open registers them again.
tdb::DbResult CloseGameDataFile(FourCc database);

/// The next free id of the table below the bound, from the one rolling counter; 0 when every id is taken.
[[nodiscard]] int32_t NextPlaybookId(int32_t bound, FourCc field, FourCc table);
/// Sets the rolling counter, for the renumbering of a fresh book.
void SetPlaybookIdCounter(int32_t counter);

FourCc SetTargetPlaybookDb(FourCc code);
[[nodiscard]] FourCc TargetPlaybookDb();

tdb::DbResult DeleteTableRows(FourCc table, FourCc field, int32_t value);
tdb::DbResult CountRows(FourCc database, FourCc table, int32_t& count);
[[nodiscard]] bool PlaybookHasRoomForPlays(FourCc database, int32_t n);
[[nodiscard]] bool PlaybookHasRoomForFormations(FourCc database, int32_t n);
[[nodiscard]] bool FormationFamilyNameExists(std::string_view name);
[[nodiscard]] int32_t CountFamilies(FourCc database, int32_t kind);
[[nodiscard]] int32_t CountFormations(FourCc database, int32_t family);
[[nodiscard]] int32_t CountPlays(FourCc database, int32_t formation);
/// The 32-bit value of the field in the first row where both fields equal their values; 0 when none.
[[nodiscard]] int32_t SelectFieldWhere2(FourCc database, FourCc table, FourCc field, FourCc fieldA, int32_t valueA,
                                        FourCc fieldB, int32_t valueB);
tdb::DbResult UpdateFieldWhere(FourCc database, FourCc table, FourCc setField, int32_t value, FourCc whereField,
                               int32_t whereValue);
/// Families 1, 2, ... with "Special Teams" last; formations and plays 1, 2, ... within their parents.
tdb::DbResult RenumberPlaybookOrders();
[[nodiscard]] int32_t OrdinalOfPlay(FourCc database, int32_t formation, int32_t play);
[[nodiscard]] int32_t OrdinalOfFormation(FourCc database, int32_t family, int32_t formation);
[[nodiscard]] int32_t OrdinalOfFamily(FourCc database, int32_t kind, int32_t family);
/// The first order number that no row of the table under the parent has.
[[nodiscard]] int32_t NextOrder(FourCc database, FourCc table, FourCc parentField, int32_t parent);

tdb::DbResult EnsurePlaybookIndexes(FourCc database);
tdb::DbResult DropPlaybookIndexes(FourCc database);
/// Writes one player's commands of the play back into its design's list: a list that other slots share is copied to
/// a new one first; rows are rewritten in place, added, or ended with code 255.
tdb::DbResult WritePlayerAssignmentList(FourCc database, uint8_t slot, const struct PlayRecord& play);
/// Runs a row callback over the list's PSAL rows: the read callback copies them into the target set below, the
/// write callback rewrites them from the commands WritePlayerAssignmentList last took.
tdb::DbResult UpdateAssignmentRows(FourCc database, int32_t listId, int32_t callbackId);
/// The play record and player slot that the read callback fills; its count starts again. Null clears the target.
void SetAssignmentRowTarget(struct PlayRecord* play, uint8_t slot);
/// The commands that the read callback has stored since the target was set.
[[nodiscard]] int32_t AssignmentRowsRead();

}  // namespace match
