/*
 * Writes designed plays and their formations into the tables of the target playbook database, and
 * loads, copies, matches and deletes them there. A save runs from the general to the particular:
 * set, formation, positions and alignments, then design, play, player slots, type data and
 * computer weight, each step passing on the id that the next one stores. The insert functions that
 * return an id answer 0 when they have none. One static scratch context is shared by saving and
 * copying, and a static snapping switch changes how loaded and compared positions are rounded.
 */
#include "match/setup/custom_plays.h"

#include "core/real24.h"
#include "franchise/season/fran_random.h"
#include "match/flow/state/match_playbooks.h"
#include "match/setup/playbook_db.h"
#include "match/setup/playbook_loader.h"
#include "pending/match_flow.h"
#include "pending/match_people.h"
#include "tdb/database.h"
#include "tdb/query.h"
#include "tdb/rows.h"
#include "tdb/tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace match {
namespace {

using namespace core::literals;
using namespace tdb::literals;
using tdb::DbResult;

/// The rows that one saved play needs of each table.
constexpr int32_t kSlotRows = static_cast<int32_t>(kFormationPositions);
// The most a set can need, one alignment for each slot in each variant; the room check asks for it
// even when the formation has fewer variants.
constexpr int32_t kGeometryRows = kSlotRows * static_cast<int32_t>(kFormationVariants);
constexpr int32_t kVariantRows = static_cast<int32_t>(kFormationVariants);
constexpr int32_t kStoredCommands = 9;
// Ten rows a slot are asked for although at most nine are written, so the room check is a little
// stricter than the insert.
constexpr int32_t kListRows = kSlotRows * 10;

/// The computer groups a new play joins, by its type, and the weight it has there.
constexpr uint8_t kRunGroup = 17;
constexpr uint8_t kPassGroup = 20;
constexpr uint8_t kOtherGroup = 0;
constexpr uint8_t kNewPlayWeight = 50;

constexpr size_t kLongestCopyName = 23;
constexpr std::string_view kUnnamedVariant = "no_name";
constexpr std::string_view kGoalLineVariant = "New Goal Line";

/// The design grid: 1.5 yards a step, a defender's spot half a step off the line.
constexpr float kGridStep = 1.5f;
constexpr float kHalfStep = 0.75f;
constexpr float kDefenceRowOffset = 1.625f;
constexpr float kMatchDistance = 1.0f;  ///< yards by which a saved position may stand off and still match

// Stored for any stance number outside 1 to 6.
constexpr uint8_t kStanceNone = 7;
// Angles count 2^24 units to the turn, and the tables keep them in 256 steps.
constexpr int64_t kFullTurn = int64_t{1} << 24;
constexpr int64_t kFacingSteps = 256;

struct CustomPlayState {
    // Overwritten by each save and each copy, so nothing in it outlives the next call of either.
    DesignerContext scratch{};
    bool gridSnapping = false;
};
CustomPlayState state;

// Asked for anew on each use, so a change of target, as in DeleteCustomPlay, reaches the helpers
// at once.
FourCc Target()
{
    return TargetPlaybookDb();
}

/// The table can take `rows` more.
bool Room(FourCc table, int32_t rows)
{
    int32_t capacity = 0;
    int32_t count = 0;
    // A table whose capacity or row count can't be read is treated as full.
    if (tdb::DbTableCapacity({Target(), table}, capacity) != DbResult::Ok ||
        CountRows(Target(), table, count) != DbResult::Ok)
        return false;
    return capacity >= count + rows;
}

std::string NameOf(std::span<const char> text)
{
    // The fixed name fields may be filled to the last character without a terminator, so the
    // length is bounded by the field.
    return std::string(text.data(), strnlen(text.data(), text.size()));
}

uint8_t FacingByte(core::Angle angle)
{
    // A quarter turn of 4194304 becomes 64. The product needs 64 bits, because a full turn times
    // 256 is already 2^32.
    return static_cast<uint8_t>(static_cast<int64_t>(angle) * kFacingSteps / kFullTurn);
}

uint8_t StanceOfAnim(uint8_t animId)
{
    const int32_t number = StanceNumber(animId);
    return number > 0 && number < kStanceNone ? static_cast<uint8_t>(number) : kStanceNone;
}

/// The list index of the variant that the record marks as its default; none when no variant is marked.
std::optional<size_t> DefaultListIndex(const FormationRecord& record)
{
    // The stored count is capped by the array's size, so a record with a larger count can't lead
    // the loop past its end.
    for (size_t i = 0; i < std::min<size_t>(record.variantCount, kFormationVariants); ++i) {
        if (record.variants[i].isDefault != 0)
            return i;
    }
    return std::nullopt;
}

/// The grid variant of the slot that the default variant aligns, else the base alignment.
size_t DefaultGridVariant(const FormationRecord& record, uint8_t slot)
{
    // The variant list and the grid are ordered separately and meet only through the variant id:
    // the default's list index gives the id, and the id is then looked for among this slot's
    // alignments.
    const std::optional<size_t> listIndex = DefaultListIndex(record);
    if (!listIndex)
        return 0;
    const uint16_t id = record.variants[*listIndex].id;
    for (size_t k = 0; k < kAlignmentVariants; ++k) {
        if (record.grid[k][slot].variantId == id)
            return k;
    }
    return 0;
}

/// The list index whose variant the entry aligns; an entry of no variant takes the first.
size_t ListIndexOf(const FormationRecord& record, const AlignmentEntry& entry)
{
    // Must come before the search, so that the marker for no variant is not compared with real
    // ids.
    if (entry.variantId == kNoAlignmentVariant)
        return 0;
    for (size_t i = 0; i < std::min<size_t>(record.variantCount, kFormationVariants); ++i) {
        if (record.variants[i].id == entry.variantId)
            return i;
    }
    return 0;
}

// Fills ids in step with the record's variant list, so a list index found by ListIndexOf leads to
// the new row's id. Entries past the last variant stay 0.
DbResult InsertVariants(int32_t set, const FormationRecord& record, std::array<int32_t, kFormationVariants>& ids)
{
    ids.fill(0);
    for (size_t i = 0; i < std::min<size_t>(record.variantCount, kFormationVariants); ++i) {
        const FormationVariant& variant = record.variants[i];
        ids[i] = NextPlaybookId(kListIdBound, "SGF_"_cc, kVariantTable);
        DB_TRY(tdb::DbExec("insert into ? set SGF_ = ?, SETL = ?, name = ?, dflt = ?"_q, kVariantTable, ids[i], set,
                           NameOf(variant.name), int32_t{variant.isDefault}));
    }
    return DbResult::Ok;
}

DbResult InsertAlignment(int32_t setPosition, int32_t variant, const AlignmentEntry& entry)
{
    // Each alignment gets its own SETG id; the position and variant ids tie it to the rows written
    // before it.
    const int32_t id = NextPlaybookId(kDesignIdBound, "SETG"_cc, "SETG"_cc);
    return tdb::DbExec("insert into SETG set SETG = ?, SETP = ?, SGF_ = ?, x___ = ?, y___ = ?, fx__ = ?, fy__ = ?, "
                       "dir_ = ?, fdir = ?, anm_ = ?, fanm = ?, SF__ = ?"_q,
                       id, setPosition, variant, entry.x, entry.y, entry.mirroredX, entry.mirroredY,
                       int32_t{FacingByte(entry.facing)}, int32_t{FacingByte(entry.mirroredFacing)},
                       int32_t{StanceOfAnim(entry.stanceAnim)}, int32_t{StanceOfAnim(entry.secondStanceAnim)},
                       int32_t{entry.spotFlags});
}

/// The room that step of a save needs, and the answer when it is missing.
struct RoomNeed {
    FourCc table;
    int32_t rows;
};

bool RoomFor(std::initializer_list<RoomNeed> needs)
{
    return std::ranges::all_of(needs, [](const RoomNeed& need) { return Room(need.table, need.rows); });
}

struct TypeData {
    std::optional<FourCc> table;  ///< the table of the type's data, none for a type without
    uint8_t group;
};

// The same choice fixes both the table that needs room and the computer group the play joins. A
// type that is neither run nor pass needs no table and lands in group 0.
TypeData TypeDataOf(const PlayRecord& play)
{
    if (PlayIsRunType(play))
        return {"PLRD"_cc, kRunGroup};
    if (PlayIsPassType(play))
        return {"PLPD"_cc, kPassGroup};
    return {std::nullopt, kOtherGroup};
}

/// Every delete of a removal: a row that is not there, or a table that refuses, leaves the rest to be removed.
void Remove(FourCc table, FourCc field, int32_t value)
{
    // The removal goes on whatever one delete answers; the renumbering at its end leaves the book in order.
    (void)DeleteTableRows(table, field, value);
}

/// The variant ids and the slot lists of what is to be removed, read before anything is deleted.
std::vector<int32_t> VariantsOfSet(int32_t set)
{
    std::vector<int32_t> variants;
    int32_t variant = 0;
    tdb::DbScan rows("select SGF_ into ? from ? where SETL = ?"_q, &variant, kVariantTable, set);
    // The cap comes before Next, so no more variants are read than a formation can hold.
    while (variants.size() < kFormationVariants && rows.Next())
        variants.push_back(variant);
    return variants;
}

struct SlotRows {
    std::vector<int32_t> lists;
    std::vector<int32_t> art;
};

// The PLYS rows are what links a design to its assignment lists and route art, so this must run
// before they are deleted. Both vectors grow together, one entry a slot.
SlotRows SlotsOfDesign(int32_t design)
{
    SlotRows slots;
    int32_t list = 0;
    int32_t art = 0;
    tdb::DbScan rows("select PSAL into ?, ARTL into ? from PLYS where PLYL = ?"_q, &list, &art, design);
    while (slots.lists.size() < kFormationPositions && rows.Next()) {
        slots.lists.push_back(list);
        slots.art.push_back(art);
    }
    return slots;
}

/// The set's positions in slot order, eleven to a set.
struct SetPositionRow {
    int32_t set;
    int32_t slot;
    int32_t position;
};

// The sort by set is needed by FindMatchingFormationSet, which takes a run of neighbouring rows
// with one set number as the whole set.
std::vector<SetPositionRow> AllSetPositions()
{
    std::vector<SetPositionRow> positions;
    SetPositionRow row{};
    tdb::DbScan rows("select SETL into ?, poso into ?, SETP into ? from SETP order by SETL, poso"_q, &row.set,
                     &row.slot, &row.position);
    while (rows.Next())
        positions.push_back(row);
    return positions;
}

// Goes from the set to its family id and from there to the name. Both queries run on the database
// in use, so the caller must have opened a scope. A missing row counts as no match.
bool SetBelongsToFamily(int32_t set, std::string_view familyName)
{
    int32_t family = 0;
    if (tdb::DbExec("select PBFM into ? from PBST where SETL = ?"_q, &family, set) != DbResult::Ok)
        return false;
    std::string name;
    return tdb::DbExec("select name into ? from PBFM where PBFM = ?"_q, &name, family) == DbResult::Ok &&
           name == familyName;
}

}  // namespace

bool PlayIsRunType(const PlayRecord& play)
{
    return play.typeCode >= 11 && play.typeCode <= 19;
}

bool PlayIsSpecialType(const PlayRecord& play)
{
    return play.typeCode == 21 || (play.typeCode >= 31 && play.typeCode <= 38) || play.typeCode == 42;
}

// The three type tests do not overlap, and some codes, such as 7 to 10, pass none of them.
bool PlayIsPassType(const PlayRecord& play)
{
    return play.typeCode >= 1 && play.typeCode <= 6;
}

// The set is the root of a saved formation: its id is stored by the formation, the variants, the
// positions and the play design, so it has to be written first.
int32_t InsertFormationSet(const FormationRecord& record)
{
    const int32_t id = NextPlaybookId(kSetIdBound, "SETL"_cc, "SETL"_cc);
    if (id == 0)
        return 0;
    tdb::DbUseScope use(Target());
    const DbResult inserted = tdb::DbExec("insert into SETL set SETL = ?, SLF_ = ?, SETT = ?, poso = ?"_q, id,
                                          record.setFlags, record.setType, int32_t{record.setPositionByte});
    // Both results count: a database that could not be taken into use makes the insert a failure
    // too.
    return use.Result() == DbResult::Ok && inserted == DbResult::Ok ? id : 0;
}

// A nonzero formation id is used as given, and 0 asks for a new one. The row takes the family's
// name from the context.
int32_t InsertFormation(int32_t formation, int32_t family, int32_t set, const DesignerContext& context)
{
    const int32_t id = formation != 0 ? formation : NextPlaybookId(kDesignIdBound, "PBST"_cc, "PBST"_cc);
    if (id == 0)
        return 0;
    // Worked out before the insert, so the new row is not yet among those of its family.
    const int32_t order = NextOrder(Target(), "PBST"_cc, "PBFM"_cc, family);
    tdb::DbUseScope use(Target());
    const DbResult inserted = tdb::DbExec("insert into PBST set PBFM = ?, SETL = ?, name = ?, PBST = ?, ord_ = ?"_q,
                                          family, set, NameOf(context.formation.familyName), id, order);
    return use.Result() == DbResult::Ok && inserted == DbResult::Ok ? id : 0;
}

int32_t InsertSetPosition(size_t variant, int32_t set, uint8_t slot, const DesignerContext& context)
{
    // The variant indexes the alignment grid, not the longer list of variant rows, and so is held
    // to the grid's own bound.
    if (variant >= kAlignmentVariants || slot >= kFormationPositions)
        return 0;
    const int32_t id = NextPlaybookId(kListIdBound, "SETP"_cc, "SETP"_cc);
    if (id == 0)
        return 0;
    const AlignmentEntry& entry = context.formation.grid[variant][slot];
    const RouteArtBlock& art = context.art[slot];
    // The diagram's start point is kept to a whole number's low byte.
    const auto startX = static_cast<uint8_t>(core::TruncateTo(art.originX));
    const auto startY = static_cast<uint8_t>(core::TruncateTo(art.originY));
    tdb::DbUseScope use(Target());
    const DbResult inserted =
        tdb::DbExec("insert into SETP set SETP = ?, SETL = ?, DPos = ?, EPos = ?, tabo = ?, flas = ?, poso = ?, "
                    "artx = ?, arty = ?"_q,
                    id, set, int32_t{entry.depth}, int32_t{entry.position}, int32_t{entry.order}, int32_t{entry.flags},
                    int32_t{slot}, int32_t{startX}, int32_t{startY});
    return use.Result() == DbResult::Ok && inserted == DbResult::Ok ? id : 0;
}

DbResult InsertSetGeometry(int32_t set, const DesignerContext& context)
{
    const FormationRecord& record = context.formation;
    tdb::DbUseScope use(Target());
    DB_TRY(use.Result());
    std::array<int32_t, kFormationVariants> variantIds{};
    // The variants go in first because every alignment row below stores one of their new ids.
    DB_TRY(InsertVariants(set, record, variantIds));
    for (uint8_t slot = 0; slot < kFormationPositions; ++slot) {
        // A slot has one position row, taken from the alignment of the default variant, and below
        // it one row for each alignment.
        const int32_t position = InsertSetPosition(DefaultGridVariant(record, slot), set, slot, context);
        if (position == 0)
            return DbResult::TableFull;
        for (size_t k = 0; k < kAlignmentVariants; ++k) {
            const AlignmentEntry& entry = record.grid[k][slot];
            // Alignments are packed from the front, so the first empty one ends the slot. The base
            // at 0 is written even without a variant and then takes the first variant's id: a base
            // and one variant give two rows.
            if (k > 0 && entry.variantId == kNoAlignmentVariant)
                break;
            DB_TRY(InsertAlignment(position, variantIds[ListIndexOf(record, entry)], entry));
        }
    }
    return DbResult::Ok;
}

int32_t InsertPlayDesign(int32_t set, const DesignerContext& context)
{
    const int32_t id = NextPlaybookId(kDesignIdBound, "PLYL"_cc, "PLYL"_cc);
    if (id == 0)
        return 0;
    const PlayRecord& play = context.play;
    tdb::DbUseScope use(Target());
    const DbResult inserted = tdb::DbExec(
        "insert into PLYL set PLYL = ?, name = ?, motn = ?, vpos = ?, PLF_ = ?, PLYT = ?, SETL = ?"_q, id,
        NameOf(play.name), int32_t{play.hasMotion}, int32_t{play.verticalPosition}, play.flags, play.typeCode, set);
    return use.Result() == DbResult::Ok && inserted == DbResult::Ok ? id : 0;
}

// Places an existing design in a formation's list. Design and listing are separate rows, and it is
// the listing's id that the computer weights refer to.
int32_t InsertPlaybookPlay(int32_t design, int32_t formation, const DesignerContext& context)
{
    const int32_t id = NextPlaybookId(kPlayIdBound, "PBPL"_cc, "PBPL"_cc);
    if (id == 0)
        return 0;
    const int32_t order = NextOrder(Target(), "PBPL"_cc, "PBST"_cc, formation);
    tdb::DbUseScope use(Target());
    const DbResult inserted =
        tdb::DbExec("insert into PBPL set PBPL = ?, PLYL = ?, ord_ = ?, PBST = ?, Flag = ?, name = ?"_q, id, design,
                    order, formation, context.play.listFlags, NameOf(context.play.name));
    return use.Result() == DbResult::Ok && inserted == DbResult::Ok ? id : 0;
}

int32_t InsertAssignmentList(uint8_t slot, const DesignerContext& context)
{
    if (slot >= kFormationPositions)
        return 0;
    const int32_t id = NextPlaybookId(kListIdBound, "PSAL"_cc, "PSAL"_cc);
    if (id == 0)
        return 0;
    tdb::DbUseScope use(Target());
    if (use.Result() != DbResult::Ok)
        return 0;
    const auto& commands = context.play.players[slot].commands;
    for (int32_t step = 0; step < kStoredCommands; ++step) {
        const std::array<uint8_t, 4>& bytes = commands[static_cast<size_t>(step)].bytes;
        // The mark for the last command is stripped from the stored code, so the end of a list
        // shows only in its number of rows. A list whose third command is marked gives steps 0, 1
        // and 2.
        const auto code = static_cast<uint8_t>(bytes[0] & ~kAssignLastMark);
        if (tdb::DbExec("insert into PSAL set PSAL = ?, step = ?, code = ?, val1 = ?, val2 = ?, val3 = ?"_q, id, step,
                        int32_t{code}, int32_t{bytes[1]}, int32_t{bytes[2]}, int32_t{bytes[3]}) != DbResult::Ok)
            break;
        // Tested after the insert, so the marked command is itself stored.
        if ((bytes[0] & kAssignLastMark) != 0)
            break;
    }
    return id;
}

int32_t InsertRouteArt(uint8_t slot, const DesignerContext& context)
{
    if (slot >= kFormationPositions)
        return 0;
    const int32_t id = NextPlaybookId(kListIdBound, "ARTL"_cc, "ARTL"_cc);
    if (id == 0)
        return 0;
    const RouteArtBlock& art = context.art[slot];
    const size_t count = std::min<size_t>(art.count, kStoredRoutePoints);
    {
        tdb::DbUseScope use(Target());
        // The row must exist before the points, because SetArtPoints only updates a row found by
        // its id. The braces end the scope before that call, which names its database itself.
        if (use.Result() != DbResult::Ok ||
            tdb::DbExec("insert into ARTL set ARTL = ?, acnt = ?"_q, id, static_cast<int32_t>(count)) != DbResult::Ok)
            return 0;
    }
    // A point that could not be written is drawn at the start; the art row itself stands.
    (void)SetArtPoints(id, std::span(art.points).first(count));
    return id;
}

// Builds one update with nine columns for each point and writes them together, so a row is not
// touched point by point.
DbResult SetArtPoints(int32_t art, std::span<const RouteArtPoint> points)
{
    constexpr uint8_t kNibble = 0x0F;
    constexpr int kHighNibble = 4;
    const auto column = [](char a, char b, size_t n) {
        // Column names are two letters and a two-digit number counted from 1: the first point's x
        // goes to ax01, and a twelfth would go to ax12.
        const char text[] = {a, b, static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
        return core::ParseFourCc({text, sizeof text}).value();
    };
    tdb::DbValueList values;
    for (size_t i = 0; i < std::min(points.size(), kRouteArtPoints); ++i) {
        const RouteArtPoint& point = points[i];
        const size_t n = i + 1;
        values.Add(column('a', 'x', n), int32_t{core::TruncateTo<int16_t>(point.x)});
        values.Add(column('a', 'y', n), int32_t{core::TruncateTo<int8_t>(point.y)});
        values.Add(column('a', 't', n), int32_t{static_cast<int8_t>(point.kind)});
        values.Add(column('a', 'u', n), int32_t{core::TruncateTo<int16_t>(point.u)});
        values.Add(column('a', 'v', n), int32_t{core::TruncateTo<int8_t>(point.v)});
        values.Add(column('s', 'p', n), int32_t{point.link});
        values.Add(column('c', 't', n), int32_t{point.endKind});
        // One style byte is split over two columns: 0x52 stores 2 in the lt column and 5 in the ls
        // column.
        values.Add(column('l', 't', n), int32_t{static_cast<uint8_t>(point.style & kNibble)});
        values.Add(column('l', 's', n), int32_t{static_cast<uint8_t>(point.style >> kHighNibble)});
    }
    // Without points there is no column to set, so no update is sent and the row keeps what its
    // insert gave it.
    if (values.empty())
        return DbResult::Ok;
    return tdb::DbUpdate({Target(), "ARTL"_cc}, tdb::DbCol("ARTL"_cc) == art, values);
}

DbResult InsertPlayerSlots(const DesignerContext& context, int32_t design)
{
    tdb::DbUseScope use(Target());
    DB_TRY(use.Result());
    for (uint8_t slot = 0; slot < kFormationPositions; ++slot) {
        // List and art are written before the slot's row, which stores both of their ids.
        const int32_t list = InsertAssignmentList(slot, context);
        const int32_t art = InsertRouteArt(slot, context);
        DB_TRY(tdb::DbExec("insert into PLYS set PLYL = ?, poso = ?, ARTL = ?, PSAL = ?"_q, design, int32_t{slot}, art,
                           list));
    }
    return DbResult::Ok;
}

DbResult InsertPlayTypeData(const DesignerContext& context, int32_t design)
{
    const PlayRecord& play = context.play;
    // The data lies in groups of four bytes, of which the first two are stored: the third receiver
    // column takes t[8] and its partner t[9].
    const auto& t = play.typeData;
    tdb::DbUseScope use(Target());
    DB_TRY(use.Result());
    if (PlayIsPassType(play)) {
        DB_TRY(tdb::DbExec("insert into PLPD set rcv1 = ?, per1 = ?, rcv2 = ?, per2 = ?, rcv3 = ?, per3 = ?, rcv4 = ?, "
                           "per4 = ?, rcv5 = ?, per5 = ?, PLYL = ?"_q,
                           int32_t{t[0]}, int32_t{t[1]}, int32_t{t[4]}, int32_t{t[5]}, int32_t{t[8]}, int32_t{t[9]},
                           int32_t{t[12]}, int32_t{t[13]}, int32_t{t[16]}, int32_t{t[17]}, design));
    } else if (PlayIsRunType(play)) {
        DB_TRY(tdb::DbExec("insert into PLRD set hole = ?, PLYL = ?"_q, int32_t{play.RunHole()}, design));
    }
    // Motion does not depend on the type: a run, a pass or any other play gets the PLCM row when
    // it has motion, and no play gets it without.
    if (play.hasMotion == 0)
        return DbResult::Ok;
    const auto& m = play.motionChoices;
    return tdb::DbExec("insert into PLCM set ply1 = ?, per1 = ?, dir1 = ?, ply2 = ?, per2 = ?, dir2 = ?, ply3 = ?, "
                       "per3 = ?, dir3 = ?, ply4 = ?, per4 = ?, dir4 = ?, ply5 = ?, per5 = ?, dir5 = ?, PLYL = ?"_q,
                       int32_t{m[0][0]}, int32_t{m[0][1]}, int32_t{m[0][2]}, int32_t{m[1][0]}, int32_t{m[1][1]},
                       int32_t{m[1][2]}, int32_t{m[2][0]}, int32_t{m[2][1]}, int32_t{m[2][2]}, int32_t{m[3][0]},
                       int32_t{m[3][1]}, int32_t{m[3][2]}, int32_t{m[4][0]}, int32_t{m[4][1]}, int32_t{m[4][2]},
                       design);
}

// Asks for room just before each write rather than for everything at the start. The answer tells
// which half stopped: up to the set geometry it is the formation's, and from the design on it is
// the play's.
SaveResult SavePlayWithNewFormation(const DesignerContext& context)
{
    // Works from a copy, so the save reads the scratch context from here on and replaces whatever
    // an earlier save or copy left there.
    state.scratch = context;
    const DesignerContext& saved = state.scratch;
    // A save is not rolled back: what was written before a check or a write fails stays. A write that fails is told
    // as its part's lack of room, never as a save.
    constexpr SaveResult kFormation = SaveResult::NoFormationRoom;
    constexpr SaveResult kPlay = SaveResult::NoPlayRoom;
    if (!RoomFor({{"SETL"_cc, 1}}))
        return kFormation;
    const int32_t set = InsertFormationSet(saved.formation);
    if (set == 0 || !RoomFor({{"PBST"_cc, 1}}))
        return kFormation;
    const int32_t formation = InsertFormation(0, saved.formation.familyId, set, saved);
    // Covers all three tables that InsertSetGeometry fills, since one call writes to them in turn.
    if (formation == 0 || !RoomFor({{"SETP"_cc, kSlotRows}, {"SETG"_cc, kGeometryRows}, {kVariantTable, kVariantRows}}))
        return kFormation;
    if (InsertSetGeometry(set, saved) != DbResult::Ok)
        return kFormation;
    if (!RoomFor({{"PLYL"_cc, 1}}))
        return kPlay;
    const int32_t design = InsertPlayDesign(set, saved);
    if (design == 0 || !RoomFor({{"PBPL"_cc, 1}}))
        return kPlay;
    const int32_t play = InsertPlaybookPlay(design, formation, saved);
    if (play == 0 || !RoomFor({{"PLYS"_cc, kSlotRows}, {"PSAL"_cc, kListRows}, {"ARTL"_cc, kSlotRows}}))
        return kPlay;
    if (InsertPlayerSlots(saved, design) != DbResult::Ok)
        return kPlay;
    const TypeData type = TypeDataOf(saved.play);
    // A play without a type table passes this test, as there is no row to make room for.
    const bool typeRoom = !type.table || Room(*type.table, 1);
    // Room in PLCM is asked for even when the play has no motion, so a full table stops those
    // saves too.
    if (!typeRoom || !Room("PLCM"_cc, 1) || InsertPlayTypeData(saved, design) != DbResult::Ok)
        return kPlay;
    // The weight comes last because its row refers to the finished play.
    if (!RoomFor({{"PBAI"_cc, 1}}) || AddComputerWeight(play, type.group, kNewPlayWeight) != DbResult::Ok)
        return kPlay;
    return SaveResult::Saved;
}

// Removes everything a save wrote, in an order set by what must still be read: ids are collected
// from a table before that table's own rows are deleted. The target is switched to the given
// database for the work and put back at the end.
void DeleteCustomPlay(FourCc database, int32_t design, int32_t set, int32_t play)
{
    const FourCc previous = SetTargetPlaybookDb(database);
    {
        tdb::DbUseScope use(database);
        Remove("SETL"_cc, "SETL"_cc, set);
        Remove("PBST"_cc, "SETL"_cc, set);
        Remove("SETP"_cc, "SETL"_cc, set);
        // The whole list of ids is read before the loop starts, so deleting variant rows inside it
        // does not disturb the walk.
        for (const int32_t variant : VariantsOfSet(set)) {
            Remove(kVariantTable, "SGF_"_cc, variant);
            // An id of 0 names no variant. Deleting by it would take alignment rows carrying 0
            // from any set, not just this one.
            if (variant != 0)
                Remove("SETG"_cc, "SGF_"_cc, variant);
        }
        Remove("PLYL"_cc, "PLYL"_cc, design);
        Remove("PBPL"_cc, "PLYL"_cc, design);
        // Must stay above the next delete, which removes the rows that hold these ids.
        const SlotRows slots = SlotsOfDesign(design);
        Remove("PLYS"_cc, "PLYL"_cc, design);
        for (const int32_t list : slots.lists)
            Remove("PSAL"_cc, "PSAL"_cc, list);
        for (const int32_t art : slots.art)
            Remove("ARTL"_cc, "ARTL"_cc, art);
        Remove("PLCM"_cc, "PLYL"_cc, design);
        Remove("PLRD"_cc, "PLYL"_cc, design);
        Remove("PLPD"_cc, "PLYL"_cc, design);
        // A play of no computer group repairs the game plan from group 0.
        int32_t group = 0;
        // The group is in the row that the next delete removes, so it is read first.
        group = tdb::DbValueOr(group, "select AIGR from PBAI where PBPL = ?"_q, play);
        Remove("PBAI"_cc, "PBPL"_cc, play);
        // Runs after the play has lost its group row, so the play can't be drawn as its own
        // replacement.
        RebalanceGamePlan(static_cast<uint8_t>(group), database, play);
    }
    // An order that can't be renumbered stays as it was; the play is gone either way.
    (void)RenumberPlaybookOrders();
    SetTargetPlaybookDb(previous);
}

// Takes the play out of every game plan situation that holds it. A situation left with other plays
// is done; an emptied one gets a random play of the same group.
void RebalanceGamePlan(uint8_t group, FourCc database, int32_t removedPlay)
{
    for (int32_t situation = 0; situation < pending::kGamePlanSituations; ++situation) {
        if (!pending::GamePlanSlotHasPlay(situation, removedPlay))
            continue;
        pending::GamePlanRemovePlay(situation, removedPlay);
        if (pending::GamePlanSlotCount(situation) != 0)
            continue;
        tdb::DbUseScope use(database);
        const int32_t count = tdb::DbCount("select * from PBAI where AIGR = ?"_q, int32_t{group});
        const int32_t n = franchise::FranRandom(0, count);
        int32_t play = 0;
        tdb::DbScan rows("select PBPL into ? from PBAI where AIGR = ?"_q, &play, int32_t{group});
        // When no row can be fetched, as with a group that has no plays, the situation stays
        // empty.
        if (rows.Fetch(n))
            pending::GamePlanAddPlay(situation, play, group != 0);
    }
}

// Loads the formation and, when n is not negative, the play and its route art as well. Nothing
// returns between changing the loader flags and restoring them, so a failed load restores them
// too.
DbResult LoadPlayIntoDesigner(FourCc database, int32_t formation, int32_t n, DesignerContext& context,
                              DesignerLoad load)
{
    const uint32_t saved = PlaybookFlags();
    // A load that is not full adds no bits, but flags the caller had already set still apply to
    // it.
    const uint32_t bits = load == DesignerLoad::Full ? kLoadAllVariants | kLoadAssignments : 0u;
    PlaybookFlagsSet(bits);
    DbResult result = LoadFormationById(database, formation, context.formation);
    if (result == DbResult::Ok && n >= 0) {
        result = LoadPlay(database, formation, n, context.play);
        // Cleared first, so art from a play loaded earlier can't remain in slots that the new one
        // leaves unfilled.
        context.art = {};
        pending::ReadRouteArtCounts(0, database, context.play.designId, context.art,
                                    static_cast<int32_t>(kFormationPositions));
    }
    PlaybookFlagsClear(bits);
    // The clear also takes off bits that were on before the call, so the saved flags are set again
    // after it.
    PlaybookFlagsSet(saved);
    return result;
}

DbResult LoadDesignerContextForPlay(FourCc database, int32_t formation, int32_t n, DesignerContext& context)
{
    int32_t family = 0;
    int32_t order = 0;
    int32_t kind = 0;
    std::string name;
    {
        tdb::DbUseScope use(database);
        DB_TRY(use.Result());
        DB_TRY(tdb::DbExec("select PBFM into ?, ord_ into ? from PBST where PBST = ?"_q, &family, &order, formation));
        DB_TRY(tdb::DbExec("select name into ?, FTYP into ? from PBFM where PBFM = ?"_q, &name, &kind, family));
    }
    context.formation.familyId = family;
    context.formation.offense = FamilyKindIsOffense(kind) ? 1 : 0;
    context.formation.familyName = {};
    // Copies at most one character less than the field holds; with the field cleared first, the
    // name is always terminated.
    std::memcpy(context.formation.familyName.data(), name.data(),
                std::min(name.size(), context.formation.familyName.size() - 1));
    DB_TRY(LoadPlayIntoDesigner(database, formation, n, context, DesignerLoad::Full));
    // Only the base alignments are snapped; the other variants keep their stored positions.
    for (AlignmentEntry& entry : context.formation.grid[0]) {
        const DesignPoint spot = SnapToDesignGrid({entry.x, entry.y});
        entry.x = spot.x;
        entry.y = spot.y;
    }
    return DbResult::Ok;
}

// Reads the source from the given database but inserts into the target one, under a set and
// formation that must already exist. Unlike a save, it gives the copy the source's own computer
// group and weight.
DbResult CopyPlayToFormation(FourCc database, int32_t targetFormation, int32_t targetSet, int32_t sourceFormation,
                             int32_t n, std::string_view name)
{
    if (name.size() > kLongestCopyName)
        return DbResult::Ok;
    DesignerContext& copy = state.scratch;
    copy = {};
    DB_TRY(LoadPlayIntoDesigner(database, sourceFormation, n, copy, DesignerLoad::Full));
    // Kept because the weight lookup below needs the source play's id, while the copy gets a new
    // one.
    const int32_t source = copy.play.playId;
    copy.play.name = {};
    std::memcpy(copy.play.name.data(), name.data(), std::min(name.size(), copy.play.name.size() - 1));
    const int32_t design = InsertPlayDesign(targetSet, copy);
    const int32_t play = InsertPlaybookPlay(design, targetFormation, copy);
    if (design == 0 || play == 0)
        return DbResult::TableFull;
    DB_TRY(InsertPlayerSlots(copy, design));
    DB_TRY(InsertPlayTypeData(copy, design));
    int32_t group = 0;
    int32_t weight = 0;
    DbResult weighted = DbResult::Ok;
    {
        tdb::DbUseScope use(database);
        weighted = tdb::DbExec("select AIGR into ?, prct into ? from PBAI where PBPL = ?"_q, &group, &weight, source);
    }
    // A source without a weight row is no error: the copy is complete and simply has no weight
    // either.
    if (tdb::IsNoRow(weighted))
        return DbResult::Ok;
    DB_TRY(weighted);
    return AddComputerWeight(play, static_cast<uint8_t>(group), static_cast<uint8_t>(weight));
}

bool PositionMatchesSet(int32_t set, const FormationRecord& record, uint8_t slot, int32_t setPosition)
{
    if (slot >= kFormationPositions)
        return false;
    tdb::DbUseScope use(Target());
    int32_t variant = 0;
    float x = 0;
    float y = 0;
    if (use.Result() != DbResult::Ok ||
        tdb::DbExec("select SGF_ into ? from ? where SETL = ? and dflt = 1"_q, &variant, kVariantTable, set) !=
            DbResult::Ok ||
        tdb::DbExec("select x___ into ?, y___ into ? from SETG where SETP = ? and SGF_ = ?"_q, &x, &y, setPosition,
                    variant) != DbResult::Ok)
        return false;
    // Default is compared with default: the stored set's marked variant against the alignment that
    // the record's marked variant gives this slot.
    const AlignmentEntry& entry = record.grid[DefaultGridVariant(record, slot)][slot];
    // Both points pass through the same snapping, so they are compared in the same mode. Without
    // grid snapping, x values of 0 and 0.75 still match, while 0.75 and 2.25 do not.
    const DesignPoint stored = SnapToDesignGrid({x, y});
    const DesignPoint wanted = SnapToDesignGrid({entry.x, entry.y});
    return std::fabs(stored.x - wanted.x) < kMatchDistance && std::fabs(stored.y - wanted.y) < kMatchDistance;
}

// Walks the positions one set at a time and returns the first set whose slots all match the
// record, or 0 for none. Without a family name a set of any family will do.
int32_t FindMatchingFormationSet(std::optional<std::string_view> familyName, const FormationRecord& record)
{
    std::vector<SetPositionRow> positions;
    {
        tdb::DbUseScope use(Target());
        if (use.Result() != DbResult::Ok)
            return 0;
        // Read in full before any comparison, as each comparison opens a scope and runs queries of
        // its own.
        positions = AllSetPositions();
    }
    for (size_t first = 0; first < positions.size();) {
        const int32_t set = positions[first].set;
        size_t end = first;
        while (end < positions.size() && positions[end].set == set)
            ++end;
        // A set with too few or too many rows is ruled out before its positions are queried.
        const bool complete = end - first == kFormationPositions;
        const bool matches =
            complete &&
            std::all_of(positions.begin() + static_cast<ptrdiff_t>(first),
                        positions.begin() + static_cast<ptrdiff_t>(end), [&](const SetPositionRow& row) {
                            return row.slot >= 0 && row.slot < kSlotRows &&
                                   PositionMatchesSet(set, record, static_cast<uint8_t>(row.slot), row.position);
                        });
        if (matches) {
            tdb::DbUseScope use(Target());
            // The family is checked last, so its two queries run only for a set whose positions
            // already match.
            if (!familyName || SetBelongsToFamily(set, *familyName))
                return set;
        }
        first = end;
    }
    return 0;
}

void CopyArtPoints(RouteArtBlock& block, uint8_t count, std::span<const RouteArtPoint> points)
{
    // The smallest of the asked count, the points given and the block's size wins: asked for 10
    // with 6 given, the block counts 6. Older points past the count are left as they are.
    block.count = static_cast<uint8_t>(std::min<size_t>({count, points.size(), kRouteArtPoints}));
    std::copy_n(points.begin(), block.count, block.points.begin());
}

size_t TrimTrailingChar(std::string& text, char c)
{
    while (!text.empty() && text.back() == c)
        text.pop_back();
    return text.size();
}

std::string FormationDisplayName(std::string_view formation, std::string_view variant)
{
    // The two placeholder variant names are compared exactly and never shown; "Ace" with "no_name"
    // stays "Ace", while "Ace" with "Twins" becomes "Ace-Twins".
    const bool named = !variant.empty() && variant != kUnnamedVariant && variant != kGoalLineVariant;
    if (!named || formation == kSpecialTeamsFamily)
        return std::string(formation);
    return std::string(formation) + "-" + std::string(variant);
}

// The switch stays in force until the next call and also changes LoadDesignerContextForPlay and
// PositionMatchesSet, which both snap through SnapToDesignGrid.
void SetDesignGridSnapping(bool on)
{
    state.gridSnapping = on;
}

DesignPoint SnapToDesignGrid(DesignPoint point)
{
    // With snapping on, x drops toward 0 to a whole step and y is left alone: 2.9 becomes 1.5 and
    // -2.9 becomes -1.5.
    if (state.gridSnapping)
        return {std::trunc(point.x / kGridStep) * kGridStep, point.y};
    // Here x lands on 0 or half a step short of a whole one: 2.9 gives 3.65 / 1.5, cut to 2 steps
    // or 3.0, then 2.25. Working with the sign of x keeps left and right mirrored.
    float x = std::trunc((point.x + std::copysign(kHalfStep, point.x)) / kGridStep) * kGridStep;
    // An x of 0 must stay in the middle; subtracting here would push it three quarters of a yard
    // to one side.
    if (x != 0)
        x -= std::copysign(kHalfStep, x);
    // Rows are 1.5 apart with a fixed offset: a y of 5 gives 4.25 / 1.5, cut to 2 steps or 3.0,
    // and then 4.625.
    const float y = std::trunc((point.y - kHalfStep) / kGridStep) * kGridStep + kDefenceRowOffset;
    return {x, y};
}

}  // namespace match
