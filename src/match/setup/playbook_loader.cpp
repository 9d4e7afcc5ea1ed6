/*
 * Turns rows of an attached playbook database into formation and play records, and picks, locates
 * and checks the plays of a book. A formation is built in stages: a menu entry fills the family
 * fields, a PBST row gives the set id, and that id leads to the set's fields, positions, geometry
 * and variants. A play goes from its PBPL row to its design, then to the data its type code
 * selects and, if the playbook flags ask, to the assignment lists. Loaders that take an index n
 * count from 0 while the order columns count from 1, hence the n + 1 in their queries. AddAudible,
 * AddComputerWeight and SetComputerWeight write to the target playbook, so that must be set before
 * they are called.
 */
#include "match/setup/playbook_loader.h"

#include "core/random/random_streams.h"
#include "franchise/personnel/players/positions.h"
#include "match/assign/commands/command_tables.h"
#include "match/flow/state/match_playbooks.h"
#include "match/setup/match_teams.h"
#include "match/setup/playbook_db.h"
#include "tdb/database.h"
#include "tdb/query.h"
#include "tdb/rows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace match {
namespace {

using namespace core::literals;
using namespace tdb::literals;
using tdb::DbResult;

constexpr uint8_t kEndOfList = 255;
// This is 2^24 / 360 rounded to two places, so a full turn is about 16777216 angle units and 90
// degrees comes to 4194304.
constexpr double kDegreesToAngle = 46603.38;
constexpr int32_t kFilteredSteps = 3;

// State of the whole process, not of one book: a filter set here acts on computer play choices
// from every database until it is replaced. Null means that no filter runs.
struct LoaderState {
    CandidateFilter filter = nullptr;
};
LoaderState state;

/// An alignment facing of 1/256 turns: whole degrees, then the binary angle.
core::Angle FacingFromByte(int32_t value)
{
    // The shift drops the fraction of a degree before the conversion: 64 gives exactly 90 degrees,
    // while 255 gives 91800 >> 8 = 358, not 358.6. Converting straight from the byte would give
    // slightly different facings.
    const int32_t degrees = (value * 360) >> 8;
    return static_cast<core::Angle>(static_cast<double>(degrees) * kDegreesToAngle);
}

// The array is zeroed first and at most N - 1 characters are copied, so the result always ends in
// a zero byte; a longer name is cut without notice.
template <size_t N>
void CopyName(std::array<char, N>& out, const std::string& text)
{
    out.fill('\0');
    std::memcpy(out.data(), text.data(), std::min(text.size(), N - 1));
}

/// Statuses that only say that a cursor had no more rows.
DbResult EndOfRows(DbResult result)
{
    return tdb::IsNoRow(result) ? DbResult::Ok : result;
}

// The three family fields are copied out before the reset and put back after it. This lets a
// caller fill the family once through PlaybookTableMenuItem and then load one formation after
// another into the same record, with nothing of the previous formation left behind.
void ClearUpToFamily(FormationRecord& record)
{
    const int32_t family = record.familyId;
    const uint8_t offense = record.offense;
    const std::array<char, kPlaybookNameRoom> familyName = record.familyName;
    record = FormationRecord{};
    record.familyId = family;
    record.offense = offense;
    record.familyName = familyName;
}

// Stance numbers in the book start at 1, so number 1 is table entry 0. Zero, negative and too
// large numbers give an empty entry instead of reading outside the table. StanceNumber goes the
// other way.
StanceEntry StanceOf(int32_t number)
{
    if (number < 1 || number > static_cast<int32_t>(kStanceTable.size()))
        return {};
    return kStanceTable[static_cast<size_t>(number - 1)];
}

// Reads the set's own fields, positions and variants; despite the name, no family row is touched.
// A set id of 0 counts as success and leaves those parts of the record as they were.
DbResult ReadSetAndFamily(FourCc database, FormationRecord& record)
{
    if (record.setId == 0)
        return DbResult::Ok;
    DB_TRY(LoadSetFields(record, database, record.setId));
    DB_TRY(LoadSetPositions(database, record.setId, record));
    return LoadSetVariants(database, record.setId, record);
}

/// The PBST row of the family at order n + 1, into the record's formation fields.
DbResult ReadFormationRow(FourCc database, int32_t family, int32_t n, FormationRecord& record)
{
    tdb::DbUseScope use(database);
    DB_TRY(use.Result());
    std::string name;
    DB_TRY(tdb::DbExec("select name into ?, PBST into ?, SETL into ? from PBST where PBFM = ? and ord_ = ?"_q, &name,
                       &record.formationId, &record.setId, family, n + 1));
    CopyName(record.name, name);
    return DbResult::Ok;
}

/// The commands of one PSAL list: up to ten, ending at a code of 255; the last one copied carries the end mark.
DbResult ReadAssignmentList(int32_t list, bool filtered, PlayerPlayEntry& entry)
{
    // No scope is opened here, so the query runs on the database that the caller's scope selected;
    // LoadAssignmentLists holds one open around the call. Clearing the commands first leaves zeros
    // after the last command copied.
    entry.commands = {};
    int32_t code = 0;
    int32_t val1 = 0;
    int32_t val2 = 0;
    int32_t val3 = 0;
    int32_t step = 0;
    tdb::DbScan rows("select step into ?, code into ?, val1 into ?, val2 into ?, val3 into ? from PSAL where PSAL = ? "
                     "order by step"_q,
                     &step, &code, &val1, &val2, &val3, list);
    size_t copied = 0;
    while (copied < kPlayListCommands && rows.Next()) {
        // Rows come in step order, so the first step of 3 or more ends the filtered read for good:
        // a list with steps 1, 2, 3, 4 yields its first two commands.
        if (filtered && step >= kFilteredSteps)
            break;
        if (code == kEndOfList)
            break;
        entry.commands[copied].bytes = {static_cast<uint8_t>(code), static_cast<uint8_t>(val1),
                                        static_cast<uint8_t>(val2), static_cast<uint8_t>(val3)};
        ++copied;
    }
    // The end code itself isn't stored; the mark is merged into the code byte of the last real
    // command. Codes 5, 9, 255, 7 give two commands, with the mark on the 9, and the 7 is never
    // read. An empty list has no command to carry the mark and stays all zeros.
    if (copied > 0)
        entry.commands[copied - 1].bytes[0] |= kAssignLastMark;
    return rows.Result();
}

// Orders the candidates from heaviest to lightest. The comparison is strict, which is what keeps
// equal weights in place: 10, 30, 30 becomes 30, 30, 10 in the first pass, and the second pass
// exchanges nothing and returns.
void SortByWeight(std::span<CandidatePlay> candidates)
{
    // Adjacent exchanges until a pass exchanges nothing, so that equal weights keep the cursor's order.
    for (size_t pass = 0; pass < candidates.size(); ++pass) {
        bool exchanged = false;
        for (size_t i = 0; i + 1 < candidates.size(); ++i) {
            if (candidates[i].weight < candidates[i + 1].weight) {
                std::swap(candidates[i], candidates[i + 1]);
                exchanged = true;
            }
        }
        if (!exchanged)
            return;
    }
}

}  // namespace

// The family argument selects the row but isn't written into the record, whose family fields stay
// as the caller left them. The clearing comes first, so when no formation has that order the
// record holds an empty formation, not the previous one.
DbResult LoadFormation(FourCc database, int32_t family, int32_t n, FormationRecord& record)
{
    ClearUpToFamily(record);
    DB_TRY(ReadFormationRow(database, family, n, record));
    return ReadSetAndFamily(database, record);
}

// Nothing is cleared here: the formation id, the name and the family fields keep their old values,
// and just the parts that belong to the set are read over them.
DbResult LoadFormationBySet(FourCc database, int32_t set, FormationRecord& record)
{
    record.setId = set;
    return ReadSetAndFamily(database, record);
}

DbResult LoadFormationById(FourCc database, int32_t formation, FormationRecord& record)
{
    ClearUpToFamily(record);
    int32_t family = 0;
    int32_t order = 0;
    {
        tdb::DbUseScope use(database);
        DB_TRY(use.Result());
        DB_TRY(tdb::DbExec("select PBFM into ?, ord_ into ? from PBST where PBST = ?"_q, &family, &order, formation));
    }
    // LoadFormation takes a zero-based index and adds 1 again, so a stored order of 3 is passed as
    // 2 and looked up as 3. The scope above has ended by now, as the loaders open their own.
    return LoadFormation(database, family, order - 1, record);
}

// SETL columns whose record fields are narrower than 32 bits are read into locals and then cut
// down, while the flags and the type go straight into the record. When the row is missing, the
// early return leaves form, motion and the position byte unchanged.
DbResult LoadSetFields(FormationRecord& record, FourCc database, int32_t set)
{
    tdb::DbUseScope use(database);
    DB_TRY(use.Result());
    int32_t form = 0;
    int32_t motion = 0;
    int32_t poso = 0;
    DB_TRY(
        tdb::DbExec("select FORM into ?, MOTN into ?, poso into ?, SLF_ into ?, SETT into ? from SETL where SETL = ?"_q,
                    &form, &motion, &poso, &record.setFlags, &record.setType, set));
    record.form = static_cast<uint16_t>(form);
    record.motion = static_cast<uint16_t>(motion);
    record.setPositionByte = static_cast<uint8_t>(poso);
    return DbResult::Ok;
}

DbResult LoadSetPositions(FourCc database, int32_t set, FormationRecord& record)
{
    int32_t setPosition = 0;
    int32_t dpos = 0;
    int32_t epos = 0;
    int32_t group = 0;
    int32_t order = 0;
    int32_t slot = 0;
    int32_t flags = 0;
    // Slot and set position id are collected here so that the geometry can be read once this
    // cursor and its scope have ended; LoadPositionGeometry opens a scope and a cursor of its own
    // for each position.
    std::vector<std::pair<uint8_t, int32_t>> positions;
    {
        tdb::DbUseScope use(database);
        DB_TRY(use.Result());
        tdb::DbScan rows("select SETP into ?, DPos into ?, EPos into ?, SGT_ into ?, tabo into ?, poso into ?, "
                         "flas into ? from SETP where SETL = ?"_q,
                         &setPosition, &dpos, &epos, &group, &order, &slot, &flags, set);
        // Without the flag, the position's own fields go into variant 0 alone. The geometry loader
        // doesn't look at this flag and adds coordinates to as many variants as SETG has rows for,
        // so later variants may then have a spot but no depth or position.
        const bool allVariants = (PlaybookFlags() & kLoadAllVariants) != 0;
        while (rows.Next()) {
            // A slot past the eleven positions names nobody of the record; such a row is passed over.
            if (slot < 0 || slot >= static_cast<int32_t>(kFormationPositions))
                continue;
            const size_t variants = allVariants ? kAlignmentVariants : 1;
            for (size_t v = 0; v < variants; ++v) {
                AlignmentEntry& entry = record.grid[v][static_cast<size_t>(slot)];
                entry.setPosition = static_cast<uint16_t>(setPosition);
                entry.depth = static_cast<uint8_t>(dpos);
                entry.position = static_cast<uint8_t>(epos);
                // The second depth and position start as copies of the first pair, because SETP
                // has one DPos and one EPos for the slot.
                entry.depth2 = entry.depth;
                entry.position2 = entry.position;
                entry.group = static_cast<uint16_t>(group);
                entry.order = static_cast<uint8_t>(order);
                entry.flags = static_cast<uint8_t>(flags);
                entry.spot = static_cast<uint8_t>(slot);
                entry.mirroredSpot = static_cast<uint8_t>(slot);
            }
            positions.emplace_back(static_cast<uint8_t>(slot), setPosition);
        }
        DB_TRY(EndOfRows(rows.Result()));
    }
    for (const auto& [position, id] : positions)
        DB_TRY(LoadPositionGeometry(database, position, id, record));
    return DbResult::Ok;
}

// Fills one slot across the alignment variants, one SETG row per variant. It can be called by
// itself to reread a slot's geometry, but it doesn't supply the fields that come from SETP.
DbResult LoadPositionGeometry(FourCc database, uint8_t slot, int32_t setPosition, FormationRecord& record)
{
    if (slot >= kFormationPositions)
        return DbResult::BadArgument;
    // Every variant of the slot is marked as having no alignment before the rows are read. With
    // two SETG rows, variants 0 and 1 get real ids and the rest keep the mark, so a reader can
    // tell unfilled entries from a spot at 0, 0.
    for (auto& variant : record.grid)
        variant[slot].variantId = kNoAlignmentVariant;
    tdb::DbUseScope use(database);
    DB_TRY(use.Result());
    float x = 0;
    float y = 0;
    float fx = 0;
    float fy = 0;
    int32_t dir = 0;
    int32_t fdir = 0;
    int32_t anm = 0;
    int32_t fanm = 0;
    int32_t spotFlags = 0;
    int32_t variant = 0;
    tdb::DbScan rows("select x___ into ?, y___ into ?, fx__ into ?, fy__ into ?, dir_ into ?, fdir into ?, anm_ into "
                     "?, fanm into ?, SF__ into ?, SGF_ into ? from SETG where SETP = ? order by SETG"_q,
                     &x, &y, &fx, &fy, &dir, &fdir, &anm, &fanm, &spotFlags, &variant, setPosition);
    size_t k = 0;
    // The row's place in SETG id order decides its variant, so changing the ids of a position's
    // rows can move an alignment to another variant. Rows beyond the grid's depth aren't read.
    while (k < kAlignmentVariants && rows.Next()) {
        // The set position's own fields are in the variants that the position loader filled; this adds the spot.
        AlignmentEntry& entry = record.grid[k][slot];
        entry.x = x;
        entry.y = y;
        entry.mirroredX = fx;
        entry.mirroredY = fy;
        entry.facing = FacingFromByte(dir);
        entry.mirroredFacing = FacingFromByte(fdir);
        entry.spotFlags = static_cast<uint16_t>(spotFlags);
        entry.variantId = static_cast<uint16_t>(variant);
        const StanceEntry stance = StanceOf(anm);
        entry.stanceAnim = stance.animId;
        entry.stanceSecond = stance.second;
        entry.secondStanceAnim = StanceOf(fanm).animId;
        ++k;
    }
    return EndOfRows(rows.Result());
}

// Reads the named variants of a set, up to the room in the record. The query gives no order, so an
// entry should be found by its id and not by its place.
DbResult LoadSetVariants(FourCc database, int32_t set, FormationRecord& record)
{
    tdb::DbUseScope use(database);
    DB_TRY(use.Result());
    int32_t id = 0;
    int32_t isDefault = 0;
    std::string name;
    // The variant table's code ends in a zero byte, so it is bound as a parameter; the column SGF_
    // is a different code, with an underscore, and is spelled out in the text.
    tdb::DbScan rows("select SGF_ into ?, dflt into ?, name into ? from ? where SETL = ?"_q, &id, &isDefault, &name,
                     kVariantTable, set);
    uint16_t count = 0;
    while (count < kFormationVariants && rows.Next()) {
        FormationVariant& variant = record.variants[count];
        variant.id = static_cast<uint16_t>(id);
        variant.isDefault = static_cast<uint8_t>(isDefault);
        CopyName(variant.name, name);
        ++count;
    }
    // The count is what bounds the valid entries. Entries past it aren't cleared and may still
    // hold variants of a set loaded earlier into the same record.
    record.variantCount = count;
    return EndOfRows(rows.Result());
}

// A light form of LoadFormation that reads just the two ids, without name, positions or geometry,
// and leaves the rest of the record as it was.
DbResult ReadFormationOfFamily(FourCc database, int32_t family, int32_t n, FormationRecord& record)
{
    tdb::DbUseScope use(database);
    DB_TRY(use.Result());
    return tdb::DbExec("select SETL into ?, PBST into ? from PBST where PBFM = ? and ord_ = ?"_q, &record.setId,
                       &record.formationId, family, n + 1);
}

// The whole record is reset, so this has to come before the formation loaders and not after them.
// Kinds 1 to 3 set the offense mark and other kinds clear it; index 0 is the family with order 1.
DbResult PlaybookTableMenuItem(FourCc database, int32_t kind, int32_t n, FormationRecord& record)
{
    record = FormationRecord{};
    tdb::DbUseScope use(database);
    DB_TRY(use.Result());
    std::string name;
    DB_TRY(tdb::DbExec("select PBFM into ?, name into ? from PBFM where FTYP = ? and ord_ = ?"_q, &record.familyId,
                       &name, kind, n + 1));
    CopyName(record.familyName, name);
    record.offense = FamilyKindIsOffense(kind) ? 1 : 0;
    return DbResult::Ok;
}

DbResult LoadPlay(FourCc database, int32_t formation, int32_t n, PlayRecord& record)
{
    record = PlayRecord{};
    {
        tdb::DbUseScope use(database);
        DB_TRY(use.Result());
        DB_TRY(tdb::DbExec("select PLYL into ?, PBPL into ?, ord_ into ?, Flag into ? from PBPL where PBST = ? and "
                           "ord_ = ?"_q,
                           &record.designId, &record.playId, &record.order, &record.listFlags, formation, n + 1));
    }
    // The order matters: the PBPL row gives the design id, the design gives the type code, and the
    // type code decides which table holds the type data.
    DB_TRY(LoadPlayDesign(database, record.designId, record));
    DB_TRY(LoadPlayTypeData(record, database, record.designId, record.typeCode));
    const uint32_t flags = PlaybookFlags();
    // The eligible-only flag has an effect only together with the assignments flag; without the
    // latter the player entries stay empty.
    if ((flags & kLoadAssignments) != 0)
        return LoadAssignmentLists(database, record.designId, record, (flags & kLoadEligibleOnly) != 0);
    return DbResult::Ok;
}

DbResult LoadPlayDesign(FourCc database, int32_t design, PlayRecord& record)
{
    tdb::DbUseScope use(database);
    DB_TRY(use.Result());
    int32_t motion = 0;
    int32_t vpos = 0;
    int32_t special = 0;
    // The status is kept and returned at the end, so that the name lookup below can't change it.
    // If the design is missing, the three narrow fields are set to 0 from their locals and the
    // caller still gets the failure.
    const DbResult result =
        tdb::DbExec("select motn into ?, vpos into ?, SITT into ?, PLF_ into ?, PLYT into ? from PLYL where PLYL = ?"_q,
                    &motion, &vpos, &special, &record.flags, &record.typeCode, design);
    record.hasMotion = static_cast<uint8_t>(motion);
    record.verticalPosition = static_cast<uint8_t>(vpos);
    record.specialCode = static_cast<uint16_t>(special);
    std::string name;
    // A design that no listed play names keeps an empty name; the design itself was read.
    (void)tdb::DbExec("select name into ? from PBPL where PLYL = ?"_q, &name, design);
    CopyName(record.name, name);
    return result;
}

// Fills the bytes whose meaning depends on the type code, then the motion choices, which are read
// for every type. A design without a row in these tables isn't an error: its values stay 0.
DbResult LoadPlayTypeData(PlayRecord& record, FourCc database, int32_t design, int32_t type)
{
    record.typeData = {};
    tdb::DbUseScope use(database);
    DB_TRY(use.Result());
    if (type >= 1 && type <= 6) {
        std::array<int32_t, 10> v{};
        const DbResult result = tdb::DbExec(
            "select rcv1 into ?, per1 into ?, rcv2 into ?, per2 into ?, rcv3 into ?, per3 into ?, rcv4 into ?, per4 "
            "into ?, rcv5 into ?, per5 into ? from PLPD where PLYL = ?"_q,
            &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], design);
        DB_TRY(tdb::AllowNoRow(result));
        // Each receiver takes four bytes of which two are filled, the rcv value and the per value.
        // Receiver 2 takes v[4] and v[5] into bytes 8 and 9, and bytes 10 and 11 stay 0. The ten
        // values read bound kReceiverSlots at 5.
        for (size_t i = 0; i < kReceiverSlots; ++i) {
            record.typeData[i * 4] = static_cast<uint8_t>(v[i * 2]);
            record.typeData[i * 4 + 1] = static_cast<uint8_t>(v[i * 2 + 1]);
        }
    } else if ((type >= 11 && type <= 19) || type == 41) {
        int32_t hole = 0;
        DB_TRY(tdb::AllowNoRow(tdb::DbExec("select hole into ? from PLRD where PLYL = ?"_q, &hole, design)));
        record.typeData[0] = static_cast<uint8_t>(hole);
    }
    std::array<int32_t, 15> m{};
    const DbResult motion = tdb::DbExec(
        "select ply1 into ?, per1 into ?, dir1 into ?, ply2 into ?, per2 into ?, dir2 into ?, ply3 into ?, per3 into "
        "?, dir3 into ?, ply4 into ?, per4 into ?, dir4 into ?, ply5 into ?, per5 into ?, dir5 into ? from PLCM where "
        "PLYL = ?"_q,
        &m[0], &m[1], &m[2], &m[3], &m[4], &m[5], &m[6], &m[7], &m[8], &m[9], &m[10], &m[11], &m[12], &m[13], &m[14],
        design);
    DB_TRY(tdb::AllowNoRow(motion));
    // The columns come in threes of player, per and direction, so choice 1 is m[3], m[4], m[5].
    // Fifteen values allow at most five choices; a larger kMotionChoices would need more columns
    // and a larger array.
    for (size_t i = 0; i < kMotionChoices; ++i)
        record.motionChoices[i] = {static_cast<uint8_t>(m[i * 3]), static_cast<uint8_t>(m[i * 3 + 1]),
                                   static_cast<uint8_t>(m[i * 3 + 2])};
    return DbResult::Ok;
}

// Reads the assignment list and role of each slot in the play. Entries that are passed over aren't
// cleared, so the record should come in fresh, as LoadPlay and CheckPlaybook hand it over. The
// flag both restricts the slots and shortens the lists.
DbResult LoadAssignmentLists(FourCc database, int32_t design, PlayRecord& record, bool eligibleOnly)
{
    tdb::DbUseScope use(database);
    DB_TRY(use.Result());
    int32_t set = 0;
    DB_TRY(tdb::AllowNoRow(tdb::DbExec("select SETL into ? from PLYL where PLYL = ?"_q, &set, design)));
    for (int32_t slot = 0; slot < static_cast<int32_t>(kFormationPositions); ++slot) {
        PlayerPlayEntry& entry = record.players[static_cast<size_t>(slot)];
        if (eligibleOnly) {
            // Declared inside the loop so that it is 0 again for each slot. A failed read then
            // can't inherit an accepted value from the slot before.
            int32_t epos = 0;
            // A slot whose position can't be read is not an eligible one, and is passed over as such.
            (void)tdb::DbExec("select EPos into ? from SETP where SETL = ? and poso = ?"_q, &epos, set, slot);
            if (epos != 1 && epos != 2 && epos != 4)
                continue;
        }
        int32_t list = 0;
        uint32_t role = 0;
        const DbResult row = tdb::DbExec("select PSAL into ?, PLRR into ? from PLYS where PLYL = ? and poso = ?"_q,
                                         &list, &role, design, slot);
        if (tdb::IsNoRow(row))
            continue;
        DB_TRY(row);
        // The eligible-only flag is passed on as the filter, so the slots that pass the test above
        // also lose their commands from step 3 on.
        DB_TRY(ReadAssignmentList(list, eligibleOnly, entry));
        entry.role = role;
    }
    return DbResult::Ok;
}

// Returns the type code and leaves the play's ids, order, flags, design fields and name in the
// record; type data, motion choices and assignments stay empty. A 0 stands for a failed read as
// well as for a stored type of 0.
int32_t PlayTypeOfListedPlay(FourCc database, int32_t formation, int32_t n, PlayRecord& record)
{
    record = PlayRecord{};
    {
        tdb::DbUseScope use(database);
        if (use.Result() != DbResult::Ok)
            return 0;
        if (tdb::DbExec("select PLYL into ?, PBPL into ?, ord_ into ?, Flag into ? from PBPL where PBST = ? and ord_ "
                        "= ?"_q,
                        &record.designId, &record.playId, &record.order, &record.listFlags, formation,
                        n + 1) != DbResult::Ok)
            return 0;
    }
    if (LoadPlayDesign(database, record.designId, record) != DbResult::Ok)
        return 0;
    return record.typeCode;
}

// The order is handed back as stored, counting from 1, unlike the indexes in a PlayLocation.
DbResult ReadPlayFormationAndOrder(FourCc database, int32_t play, int32_t& formation, int32_t& order)
{
    tdb::DbUseScope use(database);
    DB_TRY(use.Result());
    return tdb::DbExec("select PBST into ?, ord_ into ? from PBPL where PBPL = ?"_q, &formation, &order, play);
}

// Climbs from the play to its formation and on to its family, since each row names just its
// parent. The location is emptied first and written once all three rows are read, so a failure
// leaves it empty. Play 3 of formation 2 in family 1 becomes indexes 0, 1, 2 plus the family's
// kind.
DbResult LocatePlay(FourCc database, int32_t play, PlayLocation& location)
{
    location = {};
    tdb::DbUseScope use(database);
    DB_TRY(use.Result());
    int32_t formation = 0;
    int32_t playOrder = 0;
    DB_TRY(tdb::DbExec("select PBST into ?, ord_ into ? from PBPL where PBPL = ?"_q, &formation, &playOrder, play));
    int32_t family = 0;
    int32_t formationOrder = 0;
    DB_TRY(
        tdb::DbExec("select PBFM into ?, ord_ into ? from PBST where PBST = ?"_q, &family, &formationOrder, formation));
    int32_t kind = 0;
    int32_t familyOrder = 0;
    DB_TRY(tdb::DbExec("select FTYP into ?, ord_ into ? from PBFM where PBFM = ?"_q, &kind, &familyOrder, family));
    location = {familyOrder - 1, formationOrder - 1, playOrder - 1, kind};
    return DbResult::Ok;
}

// Resolves the family's audible set ids to the formation and family that own each set. An entry
// that can't be resolved doesn't fail the call, so callers must test its valid field. The orders
// are left counting from 1, unlike those of LocatePlay, and entries past the fourth aren't
// touched.
DbResult ReadFamilyAudibleFormations(FourCc database, int32_t family, std::span<AudibleFormation> entries)
{
    constexpr std::array<FourCc, 4> kAudibleFields = {"FAU1"_cc, "FAU2"_cc, "FAU3"_cc, "FAU4"_cc};
    constexpr int32_t kNoAudibleSet = 255;
    tdb::DbUseScope use(database);
    DB_TRY(use.Result());
    const size_t count = std::min(entries.size(), kAudibleFields.size());
    for (size_t i = 0; i < count; ++i) {
        AudibleFormation& entry = entries[i];
        entry = {};
        int32_t set = kNoAudibleSet;
        if (tdb::DbExec("select ? into ? from PBFM where PBFM = ?"_q, kAudibleFields[i], &set, family) != DbResult::Ok)
            continue;
        entry.setId = set;
        if (set == kNoAudibleSet)
            continue;
        int32_t owner = 0;
        if (tdb::DbExec("select PBFM into ?, ord_ into ? from PBST where SETL = ?"_q, &owner, &entry.formationOrder,
                        set) != DbResult::Ok)
            continue;
        if (tdb::DbExec("select FTYP into ?, ord_ into ? from PBFM where PBFM = ?"_q, &entry.kind, &entry.familyOrder,
                        owner) != DbResult::Ok)
            continue;
        // Set only when every lookup succeeded. An entry without the mark may still hold a set id
        // or a formation order from the steps that did.
        entry.valid = 1;
    }
    return DbResult::Ok;
}

// Returns 0 when the book can't be used or has no play of that name. Names aren't checked for
// being unique, so with duplicates the result is just one of the plays.
int32_t FindPlayByName(FourCc database, std::string_view name)
{
    tdb::DbUseScope use(database);
    if (use.Result() != DbResult::Ok)
        return 0;
    int32_t play = 0;
    play = tdb::DbValueOr(play, "select PBPL from PBPL where name = ?"_q, std::string(name));
    return play;
}

// Picks a play of the group at random in proportion to its weight. The candidates are gathered,
// sorted and filtered before the one draw, so a change to any of these steps can change which play
// the same random number selects.
int32_t ChooseComputerPlay(int32_t context, FourCc database, uint8_t group)
{
    std::vector<CandidatePlay> candidates;
    {
        tdb::DbUseScope use(database);
        if (use.Result() != DbResult::Ok)
            return 0;
        int32_t play = 0;
        int32_t weight = 0;
        int32_t type = 0;
        uint32_t flags = 0;
        uint32_t listFlags = 0;
        tdb::DbScan rows("select PBPL into ?, prct into ?, PLYL.PLYT into ?, PLYL.PLF_ into ?, PBPL.Flag into ? from "
                         "PBAI inner join PBPL on PBPL.PBPL = PBAI.PBPL inner join PLYL on PLYL.PLYL = PBPL.PLYL "
                         "where AIGR = ?"_q,
                         &play, &weight, &type, &flags, &listFlags, int32_t{group});
        // The limit applies in cursor order, before the sort, so in a group with more plays than
        // fit, a heavy one may be among those left out.
        while (candidates.size() < kMaxCandidatePlays && rows.Next())
            candidates.push_back({play, static_cast<uint16_t>(flags), static_cast<uint16_t>(listFlags),
                                  static_cast<uint16_t>(weight), static_cast<uint16_t>(type)});
        const DbResult result = EndOfRows(rows.Result());
        if (result != DbResult::Ok)
            return static_cast<int32_t>(result);
    }
    constexpr int32_t kNoTeam = 1023;
    if (!candidates.empty()) {
        SortByWeight(candidates);
        // The filter runs only when both sides have a real team id. It sees the candidates
        // heaviest first, and the weights are summed after it, so the draw covers what the filter
        // leaves.
        if (state.filter != nullptr && TeamDbTeamId(0) != kNoTeam && TeamDbTeamId(1) != kNoTeam)
            state.filter(context, candidates);
    }
    int32_t sum = 0;
    for (const CandidatePlay& candidate : candidates)
        sum += candidate.weight;
    // The draw is spent even when every weight is 0 or the group has no play (it then reads 0), so that the rules'
    // stream keeps its order whatever the book holds.
    const int32_t r = core::RandomInRange(core::RandomStream::Game, sum);
    int32_t running = 0;
    for (const CandidatePlay& candidate : candidates) {
        running += candidate.weight;
        // Walks the running total until it reaches the draw. With weights 50, 30, 20 and a draw of
        // 65, the first play stops at 50 and the second reaches 80 and is chosen. A draw of 0
        // takes the first candidate even if its weight is 0.
        if (running >= r)
            return candidate.playId;
    }
    return 0;
}

int32_t ChooseComputerPlayAndLocate(int32_t context, FourCc database, uint8_t group, PlayLocation& location)
{
    const int32_t play = ChooseComputerPlay(context, database, group);
    if (play > 0)
        (void)LocatePlay(database, play, location);  // a play that can't be located keeps the location it had
    return play;
}

// Replaces the single filter for later choices; null turns filtering off.
void SetCandidateFilter(CandidateFilter filter)
{
    state.filter = filter;
}

bool PlayInComputerGroup(FourCc database, uint8_t group, int32_t play)
{
    tdb::DbUseScope use(database);
    return use.Result() == DbResult::Ok &&
           tdb::DbExists("select * from PBAI where AIGR = ? and PBPL = ?"_q, int32_t{group}, play);
}

// Returns 0 both when the book can't be used and when no formation has the set.
int32_t FamilyOfSet(FourCc database, int32_t set)
{
    tdb::DbUseScope use(database);
    int32_t family = 0;
    if (use.Result() == DbResult::Ok)
        family = tdb::DbValueOr(family, "select PBFM from PBST where SETL = ?"_q, set);
    return family;
}

DbResult FormationSetName(FourCc database, int32_t set, std::string& name)
{
    tdb::DbUseScope use(database);
    DB_TRY(use.Result());
    return tdb::DbExec("select name into ? from SETL where SETL = ?"_q, &name, set);
}

// The inverse of StanceOf: table entry 0 is number 1. If several entries share an animation the
// lowest number is returned, so going from number to animation and back may not give the number it
// began with.
int32_t StanceNumber(uint8_t animId)
{
    for (size_t i = 0; i < kStanceTable.size(); ++i) {
        if (kStanceTable[i].animId == animId)
            return static_cast<int32_t>(i) + 1;
    }
    return kNoStanceNumber;
}

std::string_view DepthPositionName(int32_t slot)
{
    return franchise::PosAbbrev({franchise::PosScheme::Player, slot});
}

int32_t CountAudibles(FourCc database, int32_t kind)
{
    tdb::DbUseScope use(database);
    return use.Result() == DbResult::Ok ? tdb::DbCount("select * from PBAU where FTYP = ?"_q, kind) : 0;
}

// The slot counts from 0 and PBAU from 1. If the slot has no audible, the function returns before
// LocatePlay is reached and the location keeps its old value.
DbResult LocateAudible(FourCc database, int32_t kind, int32_t slot, PlayLocation& location)
{
    int32_t play = 0;
    {
        tdb::DbUseScope use(database);
        DB_TRY(use.Result());
        DB_TRY(tdb::DbExec("select PBPL into ? from PBAU where FTYP = ? and PBAU = ?"_q, &play, kind, slot + 1));
    }
    return LocatePlay(database, play, location);
}

// Puts the play in the audible slot of its own family's kind. The kind isn't an argument: it is
// found through LocatePlay, so a play that can't be traced up to its family is refused before
// anything is written.
DbResult SetAudible(FourCc database, int32_t slot, int32_t play)
{
    constexpr int32_t kNoPlay = 0xFFFF;
    // The value 0xFFFF means that there is no play to set: the call succeeds and an audible
    // already in the slot stays.
    if (play == kNoPlay)
        return DbResult::Ok;
    PlayLocation location;
    DB_TRY(LocatePlay(database, play, location));
    tdb::DbUseScope use(database);
    DB_TRY(use.Result());
    const DbResult updated =
        tdb::DbExec("update PBAU set PBPL = ? where FTYP = ? and PBAU = ?"_q, play, location.kind, slot + 1);
    // An update that matches no row means the slot is still empty, so the row is inserted instead.
    // Any other status, success included, is final.
    if (!tdb::IsNoRow(updated))
        return updated;
    return tdb::DbExec("insert into PBAU set PBAU = ?, FTYP = ?, PBPL = ?"_q, slot + 1, location.kind, play);
}

// Adds the play under the lowest audible number the kind doesn't use yet: with 1, 2 and 4 taken it
// becomes 3. The caller supplies the kind, and it isn't compared with the play's family.
DbResult AddAudible(int32_t kind, int32_t play)
{
    constexpr int32_t kAudibleSlots = 5;
    tdb::DbUseScope use(TargetPlaybookDb());
    DB_TRY(use.Result());
    int32_t n = 1;
    while (n <= kAudibleSlots && tdb::DbExists("select * from PBAU where FTYP = ? and PBAU = ?"_q, kind, n))
        ++n;
    return tdb::DbExec("insert into PBAU set PBAU = ?, FTYP = ?, PBPL = ?"_q, n, kind, play);
}

// Inserts without looking for an existing row. For a play already in the group, SetComputerWeight
// is the one that changes its weight.
DbResult AddComputerWeight(int32_t play, uint8_t group, uint8_t weight)
{
    tdb::DbUseScope use(TargetPlaybookDb());
    DB_TRY(use.Result());
    return tdb::DbExec("insert into PBAI set AIGR = ?, prct = ?, PBPL = ?"_q, int32_t{group}, int32_t{weight}, play);
}

// Changes existing rows and never adds one, so the play must have been put in the group before.
DbResult SetComputerWeight(int32_t play, uint8_t group, uint8_t weight)
{
    tdb::DbUseScope use(TargetPlaybookDb());
    DB_TRY(use.Result());
    return tdb::DbExec("update PBAI set prct = ? where AIGR = ? and PBPL = ?"_q, int32_t{weight}, int32_t{group}, play);
}

// Runs every play of the book through the same loaders that a match uses and stops at the first
// problem, which the error text names by file, item and play. It reads type data and all
// assignments whatever the playbook flags say.
PlaybookCheck CheckPlaybook(FourCc database, std::string_view fileName, int32_t item)
{
    PlaybookCheck check;
    const auto fail = [&](DbResult result, const std::string& what) {
        check.result = result;
        check.error = std::string(fileName) + " item " + std::to_string(item) + ": " + what;
        return check;
    };
    // The play list is read to its end before any play is checked, so no cursor stays open while
    // the loaders run their own queries.
    std::vector<std::pair<int32_t, std::string>> plays;
    {
        tdb::DbUseScope use(database);
        if (use.Result() != DbResult::Ok)
            return fail(use.Result(), "the book is not attached");
        int32_t play = 0;
        std::string name;
        tdb::DbScan rows("select PBPL into ?, name into ? from PBPL order by PBPL"_q, &play, &name);
        while (rows.Next())
            plays.emplace_back(play, name);
        if (EndOfRows(rows.Result()) != DbResult::Ok)
            return fail(rows.Result(), "its plays cannot be read");
    }
    for (const auto& [play, name] : plays) {
        int32_t formation = 0;
        int32_t order = 0;
        if (ReadPlayFormationAndOrder(database, play, formation, order) != DbResult::Ok)
            return fail(DbResult::NoRow, "play \"" + name + "\" has no formation");
        // A new record for each play matters here: slots without a PLYS row aren't written by the
        // loader and would otherwise be checked with the previous play's commands.
        PlayRecord record;
        record.designId = 0;
        {
            tdb::DbUseScope use(database);
            record.designId = tdb::DbValueOr(record.designId, "select PLYL from PBPL where PBPL = ?"_q, play);
        }
        if (LoadPlayDesign(database, record.designId, record) != DbResult::Ok)
            return fail(DbResult::NoRow, "play \"" + name + "\" has no design");
        if (LoadPlayTypeData(record, database, record.designId, record.typeCode) != DbResult::Ok ||
            LoadAssignmentLists(database, record.designId, record, false) != DbResult::Ok)
            return fail(DbResult::NoRow, "play \"" + name + "\" cannot be read");
        for (size_t slot = 0; slot < kFormationPositions; ++slot) {
            const auto& commands = record.players[slot].commands;
            const AssignLoadCheck verdict = AssignCheckStoredAssignment(commands);
            if (verdict != AssignLoadCheck::Ok)
                return fail(DbResult::BadArgument, "play \"" + name + "\", player " + std::to_string(slot) +
                                                       ": assignment refused (" +
                                                       std::to_string(static_cast<int>(verdict)) + ")");
        }
        // The same type range as in LoadPlayTypeData, since for other types these bytes don't hold
        // receivers. The value for no receiver is accepted although it names no position.
        if (record.typeCode >= 1 && record.typeCode <= 6) {
            for (size_t n = 0; n < kReceiverSlots; ++n) {
                const uint8_t spot = record.ReceiverSpot(n);
                if (spot != kNoReceiverSpot && spot >= kFormationPositions)
                    return fail(DbResult::BadArgument, "play \"" + name + "\": receiver " + std::to_string(n) +
                                                           " names spot " + std::to_string(spot));
            }
        }
        for (const auto& choice : record.motionChoices) {
            // A choice whose second byte is 0 counts as unused, so its player number isn't judged.
            // With eleven positions, 11, 0, 0 passes while 11, 40, 0 is refused.
            if (choice[1] != 0 && choice[0] >= kFormationPositions)
                return fail(DbResult::BadArgument,
                            "play \"" + name + "\": a motion choice names player " + std::to_string(choice[0]));
        }
    }
    return check;
}

}  // namespace match
