/*
 * Copies and deletes whole teams by walking one list of tables, kTables, whose positions are also
 * the bits of the table masks. A copy needs an open TeamCopyContext: the rows are extracted into
 * working tables, their ids are rewritten there through the context's Ids, and only then are they
 * appended to the target. A delete walks the list in the opposite direction and finds its rows
 * through RowsOf, as an extract does. Open contexts sit in one list shared by all callers, and
 * those on the same database share one Ids object.
 */
#include "franchise/records/setup/team_data.h"

#include "franchise/personnel/players/player_records.h"
#include "franchise/records/league/team_lookups.h"
#include "franchise/season/progress_pump.h"

#include <algorithm>
#include <list>
#include <map>

namespace franchise {
namespace {

// Where a table has no TGID of its own, its rows find their team through the parent: the PGID of a
// PSOF row leads to a PLAY row, whose TGID names the team. The order fields only sort extracts.
struct TeamDataTable {
    FourCc table;
    FourCc parent;  ///< the table that tells which team a row belongs to
    FourCc key;     ///< joins the two
    FourCc firstOrder = FourCc::None;
    FourCc secondOrder = FourCc::None;
};

// The table is its own parent here, so it has to have a TGID field; the join in RowsOf is not
// meant for it.
constexpr TeamDataTable OfTeam(FourCc table, FourCc firstOrder = FourCc::None, FourCc secondOrder = FourCc::None)
{
    return {table, table, "TGID"_cc, firstOrder, secondOrder};
}

constexpr TeamDataTable OfPlayers(FourCc table, FourCc secondOrder = FourCc::None)
{
    return {table, "PLAY"_cc, "PGID"_cc, "PGID"_cc, secondOrder};
}

/// Parents come after their children: rows are copied from the end of the list and deleted from its start.
constexpr std::array<TeamDataTable, kTeamDataTableCount> kTables{{
    OfTeam("OCIS"_cc, "CCID"_cc),
    OfTeam("OTGO"_cc, "OWGT"_cc),
    OfTeam("OTRS"_cc, "SEYR"_cc),
    OfTeam("DCHT"_cc, "PGID"_cc, "PPOS"_cc),
    OfTeam("INJY"_cc, "PGID"_cc),
    OfPlayers("PLSU"_cc, "PLFO"_cc),
    OfPlayers("PSOF"_cc),
    OfPlayers("PSDE"_cc),
    OfPlayers("PSOL"_cc),
    OfPlayers("PSKI"_cc),
    OfPlayers("PSKP"_cc),
    OfPlayers("PSNG"_cc),
    OfPlayers("PCOF"_cc),
    OfPlayers("PCDE"_cc),
    OfPlayers("PCOL"_cc),
    OfPlayers("PCKI"_cc),
    OfPlayers("PCKP"_cc),
    OfPlayers("PCNG"_cc),
    OfTeam("CTMU"_cc, "TUCO"_cc),
    OfTeam("CTMP"_cc),
    OfTeam("TUNI"_cc, "TUCO"_cc),
    {"STAD"_cc, "TEAM"_cc, "SGID"_cc, "SGID"_cc},
    {"CITY"_cc, "TEAM"_cc, "CYID"_cc, "CYID"_cc},
    OfTeam("SKVR"_cc, "CCID"_cc),
    OfTeam("PLAY"_cc, "PGID"_cc),
    OfTeam("TEAM"_cc),
}};

// The position of an entry is at once its bit in the id masks and its index in Ids::kinds, so all
// three must keep one order. With a limit of 113, stadium ids 0 to 112 can be replaced and given
// out, while 113 stays as it is.
struct TeamIdKind {
    FourCc field;
    FourCc table;
    int32_t limit;  ///< ids from here on are special, and are never replaced
};

/// In the order of TeamIdKinds.
constexpr std::array<TeamIdKind, 5> kIdKinds{{
    {"TGID"_cc, "TEAM"_cc, kLastLeagueTeam + 1},
    {"PGID"_cc, "PLAY"_cc, kLastPlayerId + 1},
    {"CCID"_cc, "SKVR"_cc, 497},
    {"CYID"_cc, "CITY"_cc, 254},
    {"SGID"_cc, "STAD"_cc, 113},
}};
constexpr size_t kTeamKind = 0;
constexpr size_t kStadiumKind = 4;

constexpr bool HasBit(uint32_t mask, size_t bit)
{
    return (mask >> bit & 1) != 0;
}

// Marks the ids in use, then collects the gaps from 0 upwards: with 0, 1 and 3 taken and a count
// of 2, the result is 2 and 4. When the gaps run out, fewer ids come back without an error.
DbResult ListFreeIds(DbTableId table, const TeamIdKind& kind, size_t count, std::vector<int32_t>& ids)
{
    std::vector<bool> used(kind.limit);
    DbScan rows(table, DbCol(kind.field) < kind.limit);
    while (rows.Next()) {
        // An id below 0 in a damaged table is no id that could be given out.
        if (const int32_t id = rows.Int(kind.field); id >= 0)
            used[static_cast<size_t>(id)] = true;
    }
    // Emptied before the scan's result is checked, so a failed read yields no ids; rows that were
    // not reached would otherwise look free.
    ids.clear();
    DB_TRY(rows.Result());
    for (int32_t id = 0; id < kind.limit && ids.size() < count; ++id) {
        if (!used[id])
            ids.push_back(id);
    }
    return DbResult::Ok;
}

struct TeamRows {
    DbTableList tables;
    DbCond where;
};

TeamRows RowsOf(const TeamDataTable& data, TeamId team, FourCc database)
{
    TeamRows rows{{database, data.table}, {}};
    // The condition stays empty, so kNoTeam selects every row of the table and not none.
    if (team == kNoTeam)
        return rows;
    // A TGID in the table itself goes before the join, as it also finds rows whose parent row is
    // gone.
    if (DbFieldExists({database, data.table}, "TGID"_cc)) {
        rows.where = DbCol("TGID"_cc) == team;
    } else {
        rows.tables.Join(data.parent, DbCol(data.parent, data.key) == DbCol(data.table, data.key));
        rows.where = DbCol(data.parent, "TGID"_cc) == team;
    }
    return rows;
}

DbResult DeleteTeamsWhere(const DbCond& where, uint32_t tables)
{
    DbScan rows("TEAM"_cc, where);
    return TeamDataDeleteForCursor(rows, tables);
}

// A list and not a vector, because callers hold pointers to their contexts while others are opened
// and freed.
struct TeamCopyContexts {
    std::list<TeamCopyContext> open;  ///< in the order they were opened
};
TeamCopyContexts contexts;

DbCond IsUserOrRelocatedTeam()
{
    return DbCol("TTYP"_cc) == kRelocatedTeamType || DbCol("TFET"_cc) == 1;
}

}  // namespace

// The free ids are listed once, when the first context on a database opens, and are used from the
// front. Rows that other code adds to the target later are not noticed.
struct TeamCopyContext::Ids {
    struct OfKind {
        std::vector<int32_t> free;
        std::map<std::pair<TeamId, int32_t>, int32_t> given;  ///< by target team and old id
    };

    /// Nothing when the free ids have run out.
    std::optional<int32_t> NewId(size_t kind, TeamId team, int32_t oldId)
    {
        if (oldId >= kIdKinds[kind].limit)
            return oldId;
        // Team ids come from no free list. Each one becomes the target team, or stays when rows of
        // all teams are copied together.
        if (kind == kTeamKind)
            return team == kNoTeam ? oldId : team;
        auto& [free, given] = kinds[kind];
        // The number of ids given is also the index of the next free one, so nothing may be erased
        // from `given`. With 3 and 7 free, player 50 gets 3, player 60 gets 7, another row of
        // player 50 gets 3 again, and player 70 gets nothing.
        if (!given.contains({team, oldId}) && given.size() < free.size())
            given.emplace(std::pair(team, oldId), free[given.size()]);
        const auto entry = given.find({team, oldId});
        return entry == given.end() ? std::nullopt : std::optional(entry->second);
    }

    // A row left without a free id is set to 0 and the update goes on; TableFull follows at the
    // end. The 0 stays in the working table, since TeamDataCopy appends nothing until every
    // replacement has succeeded.
    DbResult Replace(DbTableId table, size_t kind, TeamId team)
    {
        bool ranOut = false;
        DB_TRY(AllowNoRow(DbUpdateByCallback(table, {}, {kIdKinds[kind].field}, [&](DbValueList& row) {
            const auto id = NewId(kind, team, row[0].Int());
            ranOut = ranOut || !id;
            row[0] = id.value_or(0);
            return true;
        })));
        return ranOut ? DbResult::TableFull : DbResult::Ok;
    }

    std::array<OfKind, kIdKinds.size()> kinds;
};

FourCc TeamDataTableCode(size_t index)
{
    return kTables.at(index).table;
}

int32_t TeamCopyContextFreeId()
{
    for (int32_t id = 0; id < kTeamCopyContextIdEnd; ++id) {
        if (!TeamCopyContextFind(id))
            return id;
    }
    return kNoTeamCopyContext;
}

TeamCopyContext* TeamCopyContextFind(int32_t id)
{
    for (TeamCopyContext& context : contexts.open) {
        if (context.id == id)
            return &context;
    }
    return nullptr;
}

TeamCopyContext* TeamCopyContextFindByDatabase(FourCc database)
{
    for (TeamCopyContext& context : contexts.open) {
        if (context.database == database)
            return &context;
    }
    return nullptr;
}

DbResult TeamCopyContextOpen(FourCc targetDatabase, TeamCopyContext*& context)
{
    context = nullptr;
    const int32_t id = TeamCopyContextFreeId();
    if (id == kNoTeamCopyContext)
        return DbResult::OutOfMemory;
    // The default is resolved at once, so that this context can be matched with others on the same
    // database and keeps its target if the current database changes.
    const FourCc database = targetDatabase == kDefaultDb ? DbCurrentDatabase() : targetDatabase;
    std::shared_ptr<TeamCopyContext::Ids> ids;
    // With a list of its own, a second context on this database could give out ids that the first
    // has given but not yet appended.
    if (const TeamCopyContext* sharing = TeamCopyContextFindByDatabase(database))
        ids = sharing->ids;
    if (!ids) {
        ids = std::make_shared<TeamCopyContext::Ids>();
        // Begins after the team kind, which needs no free ids. A kind whose table the target lacks
        // keeps an empty list, and TeamDataCopy passes over that kind.
        for (size_t kind = kTeamKind + 1; kind < kIdKinds.size(); ++kind) {
            if (const DbTableId table{database, kIdKinds[kind].table}; DbTableExists(table))
                DB_TRY(ListFreeIds(table, kIdKinds[kind], kMaxCapacity, ids->kinds[kind].free));
        }
    }
    // Listed last, so that a failure above leaves no half-built context behind.
    context = &contexts.open.emplace_back(TeamCopyContext{id, database, std::move(ids)});
    return DbResult::Ok;
}

DbResult TeamCopyContextOpenId(FourCc targetDatabase, int32_t& id)
{
    TeamCopyContext* context = nullptr;
    const DbResult result = TeamCopyContextOpen(targetDatabase, context);
    id = context ? context->id : kNoTeamCopyContext;
    return result;
}

void TeamCopyContextFree(TeamCopyContext* context)
{
    // Contexts are compared by address, so null matches none. The caller's pointer must not be
    // used afterwards.
    contexts.open.remove_if([context](const TeamCopyContext& open) { return &open == context; });
}

void TeamCopyContextClose(int32_t id)
{
    TeamCopyContextFree(TeamCopyContextFind(id));
}

DbResult TeamDataExtract(size_t index, TeamId team, FourCc database, WorkingTable& rows)
{
    const TeamDataTable& data = kTables.at(index);
    DbValueList fields;
    DB_TRY(DbBuildValueList({database, data.table}, fields));
    DbOrder order;
    for (const FourCc field : {data.firstOrder, data.secondOrder}) {
        if (field != FourCc::None)
            order.push_back({field});
    }
    const TeamRows selection = RowsOf(data, team, database);
    return rows.Fill(selection.tables, selection.where, fields, order);
}

DbResult TeamDataCopy(TeamCopyContext& context, TeamId sourceTeam, TeamId targetTeam, FourCc sourceDatabase,
                      TeamCopyMasks masks)
{
    if (!context.ids)
        return DbResult::BadArgument;

    // All is extracted before anything is added, since the source may be the target.
    std::vector<std::pair<FourCc, WorkingTable>> extracts;
    // Runs from the last table to the first, so that TEAM and PLAY are extracted, and later
    // appended, ahead of the rows that refer to them.
    for (size_t index = kTables.size(); index-- > 0;) {
        const FourCc table = kTables[index].table;
        if (HasBit(masks.tables, index) && DbTableExists({sourceDatabase, table}) &&
            DbTableExists({context.database, table}))
            DB_TRY(TeamDataExtract(index, sourceTeam, sourceDatabase,
                                   extracts.emplace_back(table, WorkingTable()).second));
    }
    // Every extract that has the field is rewritten from the same Ids, so a player's new PGID in
    // PLAY matches the one in his other rows.
    for (size_t kind = 0; kind < kIdKinds.size(); ++kind) {
        if (!HasBit(masks.ids, kind) || !DbTableExists({context.database, kIdKinds[kind].table}))
            continue;
        for (const auto& [table, rows] : extracts) {
            if (DbFieldExists(rows.Id(), kIdKinds[kind].field))
                DB_TRY(context.ids->Replace(rows.Id(), kind, targetTeam));
        }
    }
    // An empty extract is no failure. A real one ends the loop, and tables appended before it are
    // not taken back here.
    for (const auto& [table, rows] : extracts)
        DB_TRY(AllowNoRow(DbCopyRows(rows.Id(), {context.database, table})));
    return DbResult::Ok;
}

DbResult TeamCopy(TeamId team, FourCc sourceDatabase, FourCc targetDatabase, TeamCopyMasks masks)
{
    TeamCopyContext* context = nullptr;
    DB_TRY(TeamCopyContextOpen(targetDatabase, context));
    // The result is held back, not passed to DB_TRY, because the context has to be freed after a
    // failed copy too.
    const DbResult result = TeamDataCopy(*context, team, team, sourceDatabase, masks);
    TeamCopyContextFree(context);
    return result;
}

DbResult TeamDataDelete(TeamId team, FourCc database, uint32_t tables)
{
    DbResult result = DbResult::Ok;
    // Children go first because RowsOf may need their parents: once a team's PLAY rows are
    // deleted, a player table without a TGID can no longer be tied to that team.
    for (size_t index = 0; index < kTables.size(); ++index) {
        if (HasBit(tables, index) && DbTableExists({database, kTables[index].table})) {
            const TeamRows rows = RowsOf(kTables[index], team, database);
            result = FirstFailure(result, DbDelete(rows.tables, rows.where));
        }
    }
    return result;
}

DbResult TeamDataDeleteForCursor(DbScan& teams, uint32_t tables)
{
    std::vector<TeamId> listed;
    while (teams.Next())
        listed.push_back(teams.Int("TGID"_cc));
    DB_TRY(teams.Result());
    // Closed before the deleting begins, since the cursor may stand on TEAM, which is about to
    // lose rows.
    teams.Close();
    for (const TeamId team : listed)
        DB_TRY(Pumped(TeamDataDelete(team, kDefaultDb, tables)));
    return DbResult::Ok;
}

DbResult TeamDataDeleteUnused(uint32_t tables)
{
    return DeleteTeamsWhere(DbCol("TFLO"_cc) == 0, tables);
}

// Goes by TFLO as it is stored, so TeamMarkInUse has to run first if the slots have changed.
DbResult TeamDataDeleteUnusedSpecial(uint32_t tables)
{
    return DeleteTeamsWhere(DbCol("TFLO"_cc) == 0 && IsUserOrRelocatedTeam(), tables);
}

DbResult TeamMarkInUse()
{
    // TGID is among the fields only so that the callback can look the team up in STTM. Having no
    // such team at all is no failure.
    return AllowNoRow(
        DbUpdateByCallback("TEAM"_cc, IsUserOrRelocatedTeam(), {"TGID"_cc, "TFLO"_cc}, [](DbValueList& team) {
            team.Set("TFLO"_cc, DbExists("select * from STTM where TGID = ?"_q, team.Int("TGID"_cc)));
            return true;
        }));
}

DbResult FreeTeamIds(FourCc database, FourCc table, size_t count, std::vector<int32_t>& ids)
{
    // The table is read afresh, so ids that an open context has given out but not yet appended
    // still count as free.
    return ListFreeIds({database, table}, kIdKinds[kTeamKind], count, ids);
}

DbResult StadiumFreeIds(FourCc database, FourCc table, size_t count, std::vector<int32_t>& ids)
{
    return ListFreeIds({database, table}, kIdKinds[kStadiumKind], count, ids);
}

}  // namespace franchise
