/*
 * Fills the current database with the data of the teams in the set-up slots and keeps account of
 * it. A slot's row says which team it holds, where the data comes from and, as a bit mask, which
 * tables are in already. The copy reads the row, takes the missing tables from the league
 * database, the per-team file or the current database, and writes the new mask back. Removal works
 * from the same mask, so it has to run before a slot's team is changed. The id mode and one mask
 * hook are shared by all copies.
 */
#include "franchise/records/setup/setup_slots.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/databases/teams_db.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/progress_pump.h"

#include <algorithm>

namespace franchise {
namespace {

constexpr int32_t kNoTeamImage = -1;
constexpr int32_t kNoUser = -1;
constexpr int32_t kNoNetworkId = -1;
constexpr int32_t kNeverAppliedType = 5;
constexpr int32_t kRandomStadiumType = 3;
constexpr int32_t kNotListedType = 2;
// The bit of the id mask that asks for new team ids.
constexpr size_t kNewTeamIdsBit = 0;

struct SlotState {
    SetupIdMode idMode = SetupIdMode::AsAsked;
    SetupMaskHook maskHook = nullptr;
};
SlotState slotState;

DbCond OfSlot(int32_t slot)
{
    return DbCol("SLNU"_cc) == slot;
}

// The values mean no team, no user and the team's own place, with nothing copied and the league as
// the source. A new slot and a cleared one both get them, so a clear also drops the marks by which
// SetupSlotsRemoveData finds the slot's data.
DbValueList EmptySlot(int32_t slot)
{
    const SetupTeam team;
    const SetupPlace place;
    return {
        {"SLNU"_cc, slot},           {"TGID"_cc, team.team},   {"TOID"_cc, team.source},
        {"TTYP"_cc, team.type},      {"TDRI"_cc, team.image},  {"CGID"_cc, place.conference},
        {"DGID"_cc, place.division}, {"DISN"_cc, place.place}, {"UGID"_cc, kNoUser},
        {"UNID"_cc, kNoNetworkId},   {"TDMA"_cc, 0},           {"TLLD"_cc, static_cast<int32_t>(SetupSource::League)}};
}

DbResult UpdateSlot(int32_t slot, const DbValueList& values)
{
    return DbUpdate("STTM"_cc, OfSlot(slot), values);
}

/// The tables of the mask that the league database has, and those it lacks.
struct SplitTables {
    uint32_t inLeague = 0;
    uint32_t elsewhere = 0;
};

SplitTables SplitByLeague(uint32_t tables)
{
    SplitTables split;
    for (size_t index = 0; index < kTeamDataTableCount; ++index) {
        const uint32_t bit = 1u << index;
        if ((tables & bit) == 0)
            continue;
        if (DbTableExists({kLeagueDb, TeamDataTableCode(index)}))
            split.inLeague |= bit;
        else
            split.elsewhere |= bit;
    }
    return split;
}

/// The per-team file, opened for an apply when it was not open already.
class TeamFileOpen {
public:
    // Whether the file was closed is noted once, here; it decides both whether Open does anything
    // and whether the destructor closes.
    TeamFileOpen() : opened_(!TeamsDbIsOpen()) {}
    ~TeamFileOpen()
    {
        // Open may have failed, hence the second test.
        if (opened_ && TeamsDbIsOpen())
            (void)TeamsDbClose();  // only the copies matter; a failed close changes none of them
    }
    TeamFileOpen(const TeamFileOpen&) = delete;
    TeamFileOpen& operator=(const TeamFileOpen&) = delete;
    DbResult Open() { return opened_ ? TeamsDbOpen() : DbResult::Ok; }

private:
    bool opened_;
};

struct SlotRow {
    int32_t slot = kNoSetupSlot;
    TeamId team = kNoTeam;
    TeamId source = kNoTeam;
    int32_t type = 0;
    int32_t image = kNoTeamImage;
    uint32_t copied = 0;
    bool fromLeague = false;
    SetupPlace place;
};

DbResult ReadSlot(int32_t slot, SlotRow& row)
{
    DbValueList fields{"TGID"_cc, "TOID"_cc, "TTYP"_cc, "TDRI"_cc, "TDMA"_cc,
                       "TLLD"_cc, "CGID"_cc, "DGID"_cc, "DISN"_cc};
    DB_TRY(DbSelectFirst("STTM"_cc, OfSlot(slot), fields));
    row = {.slot = slot,
           .team = fields.Int("TGID"_cc),
           .source = fields.Int("TOID"_cc),
           .type = fields.Int("TTYP"_cc),
           .image = fields.Int("TDRI"_cc),
           .copied = static_cast<uint32_t>(fields.Int("TDMA"_cc)),
           .fromLeague = fields.Int("TLLD"_cc) == static_cast<int32_t>(SetupSource::League),
           .place = {fields.Int("CGID"_cc), fields.Int("DGID"_cc), fields.Int("DISN"_cc)}};
    return DbResult::Ok;
}

/// What an apply needs besides the slot: the context, the masks, and the team ids still to be given.
struct Apply {
    TeamCopyContext* context = nullptr;
    SetupMaskHook handleHook = nullptr;
    TeamCopyMasks masks;
    SplitTables split;
    std::vector<int32_t> freeTeamIds;
    size_t nextTeamId = 0;
};

/// Copies from the team's image in the per-team file.
DbResult CopyFromImage(Apply& apply, const SlotRow& row, uint32_t tables, uint32_t ids)
{
    FourCc image = FourCc::None;
    DB_TRY(TeamsDbLoadTeam(row.image, image));
    if (image == FourCc::None)
        return DbResult::NoRow;
    return TeamDataCopy(*apply.context, row.source, row.team, image, {tables, ids});
}

// Chooses the source. A slot not marked for the league copies within the current database; a team
// missing from the league comes wholly from its image; otherwise the two share the work. For
// tables 0110 in binary with only 0010 in the league, 0010 is copied from there and 0100 from the
// image.
DbResult CopyTables(Apply& apply, const SlotRow& row, uint32_t tables, uint32_t ids)
{
    if (!row.fromLeague)
        return TeamDataCopy(*apply.context, row.source, row.team, DbCurrentDatabase(), {tables, ids});
    DbValueList leagueTeam{"TGID"_cc};
    const DbResult inLeague =
        DbSelectFirst(DbTableList(kLeagueDb, "TEAM"_cc), DbCol("TGID"_cc) == row.source, leagueTeam);
    // Tested before DB_TRY, because a missing row picks another source here and isn't a failure.
    if (inLeague == DbResult::NoRow)
        return CopyFromImage(apply, row, tables, ids);
    DB_TRY(inLeague);
    if (const uint32_t fromLeague = tables & apply.split.inLeague; fromLeague != 0)
        DB_TRY(TeamDataCopy(*apply.context, row.source, row.team, kLeagueDb, {fromLeague, ids}));
    if (const uint32_t fromImage = tables & ~apply.split.inLeague; fromImage != 0)
        DB_TRY(CopyFromImage(apply, row, fromImage, ids));
    return DbResult::Ok;
}

/// The defaults of a slot's place mean the team's own; the place is written into both tables.
DbResult SettlePlace(SlotRow& row)
{
    DbValueList own{"CGID"_cc, "DGID"_cc, "DISN"_cc};
    // The team's row must exist by now, copied in or there before; without it the apply fails
    // here.
    DB_TRY(DbSelectFirst("TEAM"_cc, DbCol("TGID"_cc) == row.team, own));
    const SetupPlace defaults;
    // Each part is settled alone: a slot of 3, 15, 2 for a team at 1, 5, 0 becomes 1, 5, 2. The
    // result is stored in the slot too, so a later apply starts from these numbers.
    if (row.place.conference == defaults.conference)
        row.place.conference = own.Int("CGID"_cc);
    if (row.place.division == defaults.division)
        row.place.division = own.Int("DGID"_cc);
    if (row.place.place == defaults.place)
        row.place.place = own.Int("DISN"_cc);
    const DbValueList place{
        {"CGID"_cc, row.place.conference}, {"DGID"_cc, row.place.division}, {"DISN"_cc, row.place.place}};
    DB_TRY(UpdateSlot(row.slot, place));
    return DbUpdate("TEAM"_cc, DbCol("TGID"_cc) == row.team, place);
}

DbResult ApplySlot(Apply& apply, int32_t slot)
{
    SlotRow row;
    DB_TRY(ReadSlot(slot, row));
    int32_t userMade = 0;  // a team with no row, or no mark, is not one the user made
    DB_TRY(AllowNoRow(DbExec("select TFET into ? from TEAM where TGID = ?"_q, &userMade, row.team)));
    // Teams that fail this test skip the copy but still have their place settled below.
    if (row.type != kNeverAppliedType && userMade == 0) {
        // Tables already in are taken out: asked for 1110 in binary with 0110 copied, 1000 is
        // left. A repeated apply copies nothing twice unless a hook puts a table back.
        TeamCopyMasks masks{apply.masks.tables & ~row.copied, apply.masks.ids};
        // The shared hook replaces the handle's own; the two never both run. It sees the reduced
        // masks and can clear the tables to keep the team from being copied.
        if (const SetupMaskHook hook = slotState.maskHook ? slotState.maskHook : apply.handleHook)
            hook(row.team, row.type, masks);
        if (masks.tables != 0) {
            // A slot whose team differs from its source already has another id and keeps it, so
            // later tables join the same team. Free ids are gathered only when the masks of the
            // whole run have this bit; a hook that sets it alone meets an empty list and
            // TableFull.
            if ((masks.ids & (1u << kNewTeamIdsBit)) != 0 && row.team == row.source) {
                if (apply.nextTeamId >= apply.freeTeamIds.size())
                    return DbResult::TableFull;
                row.team = apply.freeTeamIds[apply.nextTeamId++];
            }
            DB_TRY(CopyTables(apply, row, masks.tables, masks.ids));
            row.copied |= masks.tables;
            // Written after the copy, id and mask in one update: the mask doesn't claim tables
            // whose copy failed, and removal finds the data under the new id.
            DB_TRY(UpdateSlot(slot, {{"TGID"_cc, row.team}, {"TDMA"_cc, static_cast<int32_t>(row.copied)}}));
        }
    }
    return SettlePlace(row);
}

// Collects the numbers before any work is done, so callers can update STTM with no scan of their
// own open on it.
DbResult AllSlots(std::vector<int32_t>& slots)
{
    slots.clear();
    DbScan rows("select * from STTM order by SLNU"_q);
    while (rows.Next())
        slots.push_back(rows.Int("SLNU"_cc));
    return rows.Result();
}

}  // namespace

DbResult SetupSlotsReset(int32_t count)
{
    DB_TRY(DbDelete("STTM"_cc, {}));
    for (int32_t slot = 0; slot < count; ++slot)
        DB_TRY(SetupSlotAddEmpty(slot));
    return DbResult::Ok;
}

DbResult SetupSlotsFromLeague()
{
    std::vector<SetupTeam> teams;
    DbScan rows(DbTableList(kLeagueDb, "TEAM"_cc), {}, {{"TGID"_cc}});
    while (rows.Next()) {
        const TeamId team = rows.Int("TGID"_cc);
        teams.push_back({team, team, rows.Int("TTYP"_cc), rows.Int("TDRI"_cc)});
    }
    // A scan that failed midway also ends the loop, so this is checked before the old slots are
    // deleted.
    DB_TRY(rows.Result());
    DB_TRY(SetupSlotsReset(static_cast<int32_t>(teams.size())));
    // These writes leave TLLD at the League value of an empty slot, which makes the teams copy
    // from the league database.
    for (size_t slot = 0; slot < teams.size(); ++slot)
        DB_TRY(SetupSlotWriteTeam(static_cast<int32_t>(slot), teams[slot]));
    return DbResult::Ok;
}

DbResult SetupSlotAddEmpty(int32_t slot)
{
    return DbInsertRow("STTM"_cc, EmptySlot(slot));
}

DbResult SetupSlotAdd(int32_t& slot)
{
    slot = kNoSetupSlot;
    int32_t highest = 0;
    // The highest number comes first in this order: after slots 0, 1 and 3 the new one is 4, and
    // the gap at 2 stays.
    DB_TRY(DbExec("select SLNU into ? from STTM order by SLNU desc"_q, &highest));
    DB_TRY(SetupSlotAddEmpty(highest + 1));
    slot = highest + 1;
    return DbResult::Ok;
}

DbResult SetupSlotDelete(int32_t slot)
{
    return DbDelete("STTM"_cc, OfSlot(slot));
}

DbResult SetupSlotClear(int32_t slot)
{
    return UpdateSlot(slot, EmptySlot(slot));
}

DbResult SetupSlotFindFree(int32_t& slot)
{
    slot = kNoSetupSlot;
    const DbResult result = DbExec("select SLNU into ? from STTM where TGID = ? order by SLNU"_q, &slot, kNoTeam);
    if (result == DbResult::NoRow) {
        slot = kNoSetupSlot;
        return kNoFreeSetupSlot;
    }
    return result;
}

DbResult SetupSlotWriteTeam(int32_t slot, const SetupTeam& team)
{
    return UpdateSlot(
        slot, {{"TGID"_cc, team.team}, {"TOID"_cc, team.source}, {"TTYP"_cc, team.type}, {"TDRI"_cc, team.image}});
}

DbResult SetupSlotClearTeam(int32_t slot)
{
    const SetupTeam empty;
    return UpdateSlot(slot, {{"TGID"_cc, empty.team}, {"TOID"_cc, empty.source}, {"TTYP"_cc, empty.type}});
}

DbResult SetupSlotSetLoadFlag(int32_t slot, SetupSource source)
{
    return UpdateSlot(slot, {{"TLLD"_cc, static_cast<int32_t>(source)}});
}

DbResult SetupSlotSetPlace(int32_t slot, const SetupPlace& place)
{
    return UpdateSlot(slot, {{"CGID"_cc, place.conference}, {"DGID"_cc, place.division}, {"DISN"_cc, place.place}});
}

DbResult SetupSlotClearPlace(int32_t slot)
{
    return SetupSlotSetPlace(slot, SetupPlace{});
}

DbResult SetupSlotSetUnid(int32_t slot, int32_t networkId)
{
    return UpdateSlot(slot, {{"UNID"_cc, networkId}});
}

DbResult SetupSlotClearUnid(int32_t slot)
{
    return SetupSlotSetUnid(slot, kNoNetworkId);
}

DbResult TeamCopyHandleOpen(SetupMaskHook maskHook, TeamCopyHandle& handle)
{
    handle = {kNoTeamCopyContext, maskHook};
    return TeamCopyContextOpenId(kDefaultDb, handle.context);
}

void TeamCopyHandleClose(TeamCopyHandle& handle)
{
    TeamCopyContextClose(handle.context);
    handle = {};
}

SetupIdMode SetupSlotsSetIdMode(SetupIdMode mode)
{
    return std::exchange(slotState.idMode, mode);
}

SetupMaskHook SetupSlotsSetMaskHook(SetupMaskHook hook)
{
    return std::exchange(slotState.maskHook, hook);
}

// What the slots have in common is prepared once: the free ids, the split of the tables and the
// open team file. The slots are then applied in the given order, and the first failure ends the
// run.
DbResult SetupSlotCopy(TeamCopyHandle& handle, std::span<const int32_t> slots, TeamCopyMasks masks)
{
    Apply apply{.context = TeamCopyContextFind(handle.context), .handleHook = handle.maskHook, .masks = masks};
    if (!apply.context)
        return DbResult::BadArgument;
    // Overrides the ids the caller asked for, and has to come before the test below, which goes by
    // the masks as changed.
    if (slotState.idMode == SetupIdMode::KeepAll)
        apply.masks.ids = kKeepIds;
    if ((apply.masks.ids & (1u << kNewTeamIdsBit)) != 0)
        DB_TRY(FreeTeamIds(DbCurrentDatabase(), "TEAM"_cc, slots.size(), apply.freeTeamIds));
    apply.split = SplitByLeague(apply.masks.tables);
    TeamFileOpen teamFile;
    DB_TRY(teamFile.Open());
    for (const int32_t slot : slots)
        DB_TRY(Pumped(ApplySlot(apply, slot)));
    return DbResult::Ok;
}

DbResult SetupSlotCopyBySlot(TeamCopyHandle& handle, int32_t slot, TeamCopyMasks masks)
{
    if (!DbExists("select * from STTM where SLNU = ?"_q, slot))
        return DbResult::Ok;  // a cursor over a missing slot yields nothing to apply
    const int32_t slots[] = {slot};
    return SetupSlotCopy(handle, slots, masks);
}

DbResult SetupSlotCopyEvery(TeamCopyHandle& handle, TeamCopyMasks masks)
{
    std::vector<int32_t> slots;
    DB_TRY(AllSlots(slots));
    return SetupSlotCopy(handle, slots, masks);
}

DbResult SetupSlotReplaceTeam(TeamCopyHandle& handle, int32_t slot, TeamId team, int32_t teamType, TeamCopyMasks masks)
{
    // Done while the slot still names the old team, since the rows are deleted under that id.
    DB_TRY(SetupSlotClearMarks(slot, masks.tables));
    // Team and source are set alike, which lets the copy give a new id when one is asked for.
    DB_TRY(UpdateSlot(slot, {{"TGID"_cc, team}, {"TOID"_cc, team}, {"TTYP"_cc, teamType}}));
    return SetupSlotCopyBySlot(handle, slot, masks);
}

/// Runs one apply with a handle of its own, closed on every path.
template <typename Run>
DbResult WithHandle(Run run)
{
    TeamCopyHandle handle;
    DB_TRY(TeamCopyHandleOpen(nullptr, handle));
    const DbResult result = run(handle);
    TeamCopyHandleClose(handle);
    return result;
}

DbResult SetupSlotCopyWithContext(std::span<const int32_t> slots, TeamCopyMasks masks)
{
    return WithHandle([&](TeamCopyHandle& handle) { return SetupSlotCopy(handle, slots, masks); });
}

DbResult SetupSlotCopyOne(int32_t slot, TeamCopyMasks masks)
{
    return WithHandle([&](TeamCopyHandle& handle) { return SetupSlotCopyBySlot(handle, slot, masks); });
}

DbResult SetupSlotCopyAll(TeamCopyMasks masks)
{
    return WithHandle([&](TeamCopyHandle& handle) { return SetupSlotCopyEvery(handle, masks); });
}

DbResult SetupSlotAssign(int32_t slot, TeamId team, int32_t teamType, int32_t image, TeamCopyMasks masks)
{
    DB_TRY(SetupSlotClearMarks(slot, masks.tables));
    // Unlike SetupSlotReplaceTeam, this also sets the image, the source of tables that the league
    // lacks.
    DB_TRY(UpdateSlot(slot, {{"TGID"_cc, team}, {"TOID"_cc, team}, {"TTYP"_cc, teamType}, {"TDRI"_cc, image}}));
    return SetupSlotCopyOne(slot, masks);
}

DbResult SetupSlotsRemoveData(std::span<const int32_t> slots, uint32_t tables)
{
    for (const int32_t slot : slots) {
        SlotRow row;
        DB_TRY(ReadSlot(slot, row));
        // Only marked tables are deleted: with 0101 copied and 0111 asked for, 0101 goes and the
        // unmarked table is left alone.
        if (const uint32_t copied = row.copied & tables; copied != 0)
            DB_TRY(TeamDataDelete(row.team, kDefaultDb, copied));
        // Comes after the delete, so a failed one leaves the marks for another try.
        DB_TRY(UpdateSlot(slot, {{"TDMA"_cc, static_cast<int32_t>(row.copied & ~tables)}}));
    }
    return DbResult::Ok;
}

// Deletes the copied rows too, not the marks alone.
DbResult SetupSlotClearMarks(int32_t slot, uint32_t tables)
{
    const int32_t slots[] = {slot};
    return SetupSlotsRemoveData(slots, tables);
}

DbResult SetupSlotsRemoveAllData(uint32_t tables)
{
    std::vector<int32_t> slots;
    DB_TRY(AllSlots(slots));
    return SetupSlotsRemoveData(slots, tables);
}

DbResult SetupSlotsRestoreIds()
{
    std::vector<int32_t> slots;
    DB_TRY(AllSlots(slots));
    for (const int32_t slot : slots) {
        SlotRow row;
        DB_TRY(ReadSlot(slot, row));
        // An empty slot, or a team still under its first id, has nothing to rename.
        if (row.source == kNoTeam || row.source == row.team)
            continue;
        // The old id stays in row while the slot is changed: with team 40 and source 7, the tables
        // are searched for 40 and rewritten to 7. Those that don't exist, have no TGID or hold no
        // row of the team are passed over.
        DB_TRY(UpdateSlot(slot, {{"TGID"_cc, row.source}}));
        for (size_t index = 0; index < kTeamDataTableCount; ++index) {
            const DbTableId table{DbCurrentDatabase(), TeamDataTableCode(index)};
            if (DbTableExists(table) && DbFieldExists(table, "TGID"_cc))
                DB_TRY(AllowNoRow(DbUpdate(table, DbCol("TGID"_cc) == row.team, {{"TGID"_cc, row.source}})));
        }
    }
    return DbResult::Ok;
}

DbResult NewFranchiseOptionReset()
{
    if (!FranOpenedAsNew())
        return DbResult::Ok;
    return DbExec("update MOPT set OIMR = 0"_q);
}

DbResult StadiumSetUsable(int32_t stadium, StadiumUse use)
{
    return DbExec("update STAD set SUTf = ? where SGID = ?"_q, use == StadiumUse::Usable ? 1 : 0, stadium);
}

DbResult StadiumForTeam(TeamId team, int32_t& stadium)
{
    int32_t group = 0;
    int32_t type = 0;
    int32_t own = 0;
    DB_TRY(
        DbExec("select TGRP into ?, TTYP into ?, SGID into ? from TEAM where TGID = ?"_q, &group, &type, &own, team));
    // Type 3 goes straight to the draw, even with a usable stadium of its own.
    if (type != kRandomStadiumType) {
        if (DbExists("select * from STAD where SGID = ? and SUTf = 1"_q, own)) {
            stadium = own;
            return DbResult::Ok;
        }
        const DbResult listed = DbExec("select SGID into ? from TEAM where TGRP = ? and TVIS = 1 and TTYP != ?"_q,
                                       &stadium, group, kNotListedType);
        // Only NoRow goes on to the draw; a stadium found and a real failure both end here.
        if (listed != DbResult::NoRow)
            return listed;
    }
    std::vector<int32_t> usable;
    DbScan stadiums("select SGID from STAD where SUTf = 1 order by SGID"_q);
    while (stadiums.Next())
        usable.push_back(stadiums.Int("SGID"_cc));
    DB_TRY(stadiums.Result());
    if (usable.empty())
        return DbResult::NoRow;
    stadium = usable[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(usable.size())))];
    return DbResult::Ok;
}

}  // namespace franchise
