/*
 * Keeps one template for each kind of database and passes attach, load, save and close on to the
 * table engine. An Init call only stores a template, so it must come before the attach that reads
 * it; a Shutdown call only forgets it and closes nothing. Functions that open something for their
 * own use close it again on failure too, and return the first error rather than that of the
 * clean-up. The shared state also remembers which heap the league lives in.
 */
#include "franchise/data/databases/databases.h"

#include "core/resource/resource_file.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/data/stat_run.h"
#include "franchise/data/text/name_cache.h"
#include "franchise/data/tick_hook.h"
#include "franchise/data/work_section.h"
#include "franchise/season/fran_random.h"
#include "tdb/query.h"

namespace franchise {
namespace {

/// The three indexes that the franchise's hottest look-ups walk.
struct FranchiseIndex {
    FourCc table;
    // Names both the index and the single column that it sorts by.
    FourCc id;
};
constexpr FranchiseIndex kFranchiseIndexes[] = {
    {"TEAM"_cc, "TGID"_cc},
    {"PLAY"_cc, "PGID"_cc},
    {"PLAY"_cc, "TGID"_cc},
};

constexpr FourCc kTableList = "TABL"_cc;
constexpr FourCc kCopiedFlag = "TFLS"_cc;

struct DatabaseState {
    // Used while the indexes are built; FranDbSetSectionHeap changes it.
    core::MemHeapId franchiseSectionHeap = core::MemHeapId::Main;
    DbTemplate standard;
    DbTemplate settings;
    DbTemplate schedule;
    DbTemplate league;
    DbTemplate conversation;
    core::MemHeapId leagueHeap = core::MemHeapId::Default;  ///< Default: not attached
};

DatabaseState state;

/// A copy of a standard table keeps its rows and columns, and is never saved with the database that gets it.
DbResult CopyStandardTable(FourCc database, FourCc table)
{
    // The cursor has no condition, so it takes every row. AllowNoRow lets an empty table through
    // as well.
    DbCursorId cursor = kNoCursor;
    const DbResult opened = AllowNoRow(DbOpenCursor(DbTableList(kStandardDb, table), {}, {}, cursor));
    if (opened != DbResult::Ok) {
        // The result of this close is dropped, so that the caller gets the reason why the opening
        // failed.
        static_cast<void>(DbCursorClose(cursor));
        return opened;
    }
    DbValueList columns;
    DbResult result = DbBuildValueList({kStandardDb, table}, columns);
    if (result == DbResult::Ok)
        result = AllowNoRow(DbCursorToTable({database, table}, cursor, columns));
    // Closed whether or not the copy worked. The save flag is set only on a table that was really
    // copied.
    result = FirstFailure(result, DbCursorClose(cursor));
    if (result == DbResult::Ok)
        result = DbTableSetSaveFlag({database, table}, DbSaveFlag::NotSaved);
    return result;
}

}  // namespace

DbResult DbTemplate::ReadInto(FourCc database, DbLoadMode mode) const
{
    // Leaves the attached database empty, and keeps the -1 of None from being used as an item
    // number.
    if (item == TemplateItem::None)
        return DbResult::Ok;
    return DbOpenFromResource(database, file, static_cast<int32_t>(item), mode);
}

DbResult DbTemplate::Attach(FourCc database, DbLoadMode mode) const
{
    DB_TRY(DbAttach(database));
    const DbResult result = ReadInto(database, mode);
    // The database was attached just above, so a failed read has to undo that. The read's error is
    // returned, not the close's.
    if (result != DbResult::Ok)
        static_cast<void>(DbClose(database));
    return result;
}

DbResult FranDbAttach(const DbTemplate& source)
{
    DB_TRY(source.Attach(kFranchiseDb, DbLoadMode::ReplaceRows));
    // What was remembered belongs to the rows of the former franchise.
    FranDataForget();
    // The list of tables to copy is part of the franchise itself. A database without one, such as
    // an empty one, is complete here.
    if (!DbTableExists({kFranchiseDb, kTableList}))
        return DbResult::Ok;
    return StdaCopyListedTables(kFranchiseDb, kTableList, kCopiedFlag);
}

DbResult FranDbLoad(DbIoOps& source)
{
    const DbResult result = DbLoadIntoOpen(kFranchiseDb, source, DbLoadMode::ReplaceRows);
    // Done whatever the load returned, because a load that fails may already have changed rows.
    FranDataForget();
    return result;
}

DbResult FranDbSave(DbIoOps& target)
{
    return DbSave(kFranchiseDb, target);
}

DbResult FranDbCreateIndexes()
{
    const WorkSection section("FranDb", state.franchiseSectionHeap, core::MemFlags::HighEnd);
    // Stops at the first failure and leaves the indexes made so far. FranDbDropIndexes skips those
    // that don't exist, so it can clear up a partial set.
    for (const FranchiseIndex& index : kFranchiseIndexes)
        DB_TRY(DbCreateIndex({kFranchiseDb, index.table}, index.id, {{index.id, DbDirection::Ascending}}));
    return DbResult::Ok;
}

DbResult FranDbDropIndexes()
{
    for (const FranchiseIndex& index : kFranchiseIndexes) {
        if (DbIndexExists({kFranchiseDb, index.table}, index.id))
            DB_TRY(DbDropIndex({kFranchiseDb, index.table}, index.id));
    }
    return DbResult::Ok;
}

void FranDbSetSectionHeap(core::MemHeapId heap)
{
    state.franchiseSectionHeap = heap;
}

void FranDataForget()
{
    FranUserSkivorReset();
    PlayRow::RatingViewReset();
    InvalidateTextCaches();
    FranRoleWeightsInvalidate();
    FranSkivorRankingReset();
}

void FranDataInit()
{
    FranRandomStart();
    FranTickReset();
}

void FranDataShutdown()
{
    StatRunClose();
    FranClearTickHook();
    FranDataForget();
}

void StdaDbInit(DbTemplate source)
{
    state.standard = std::move(source);
}

void StdaDbShutdown()
{
    state.standard = {};
}

DbResult StdaDbAttach()
{
    const WorkSection section({}, core::MemHeapId::Main, core::MemFlags::HighEnd);
    return state.standard.Attach(kStandardDb, DbLoadMode::Replace);
}

DbResult StdaDbClose()
{
    return DbClose(kStandardDb);
}

DbResult StdaCopyTable(FourCc database, FourCc table)
{
    return CopyStandardTable(database, table);
}

DbResult StdaCopyListedTables(FourCc database, FourCc list, FourCc flagField)
{
    // A caller that already has the standard database attached keeps it. Otherwise it is attached
    // for this call alone and closed below, even when a copy has failed.
    const bool attachedHere = !DbIsOpen(kStandardDb);
    if (attachedHere)
        DB_TRY(StdaDbAttach());

    DbResult result = DbResult::Ok;
    {
        DbScan listed(DbTableList(database, list), DbCol(flagField) == 1);
        while (result == DbResult::Ok && listed.Next()) {
            const auto table = static_cast<FourCc>(listed.Get<uint32_t>("TREF"_cc));
            // A table that the database already has is left as it is, rows included, so a second
            // call copies only what is still missing.
            if (!DbTableExists({database, table}))
                result = AllowNoRow(StdaCopyTable(database, table));
        }
        // The loop also ends when Next() returns false, which alone doesn't tell a failed scan
        // from a finished one.
        result = FirstFailure(result, listed.Result());
    }
    if (attachedHere)
        result = FirstFailure(result, StdaDbClose());
    return result;
}

void SettDbInit(DbTemplate source)
{
    state.settings = std::move(source);
}

void SettDbShutdown()
{
    state.settings = {};
}

DbResult SettDbAttach()
{
    return state.settings.Attach(kSettingsDb, DbLoadMode::Replace);
}

DbResult SettDbLoad(DbIoOps& source)
{
    return DbLoadIntoOpen(kSettingsDb, source, DbLoadMode::Replace);
}

DbResult SettDbSave(DbIoOps& target)
{
    return DbSave(kSettingsDb, target);
}

DbResult SettDbClose()
{
    return DbClose(kSettingsDb);
}

DbResult SettCopyGopt(FourCc database)
{
    return DbCopyRows({kSettingsDb, "GOPT"_cc}, {database, "GOPT"_cc});
}

DbResult SettCopyUopt(FourCc database)
{
    return DbCopyRows({kSettingsDb, "UOPT"_cc}, {database, "UOPT"_cc});
}

void ScheDbInit(DbTemplate source)
{
    state.schedule = std::move(source);
}

void ScheDbShutdown()
{
    state.schedule = {};
}

DbResult ScheCopySchedule(FourCc database, int32_t stage, int32_t variant)
{
    // The schedule database exists only during this call. Attach cleans up after itself, so the
    // early return leaves nothing open; from here on each path reaches the close at the end.
    DB_TRY(state.schedule.Attach(kScheduleDb, DbLoadMode::Replace));
    DbValueList columns;
    DbResult result = DbBuildValueList({kScheduleDb, "SCHD"_cc}, columns);
    if (result == DbResult::Ok) {
        const DbCond games = DbCol("SEST"_cc) == stage && DbCol("SESI"_cc) == static_cast<uint32_t>(variant);
        // A stage and variant without games count as success, and nothing is appended.
        result = AllowNoRow(DbCopySelect(DbTableList(kScheduleDb, "SCHD"_cc), games, columns, {database, "SCHD"_cc}));
    }
    return FirstFailure(result, DbClose(kScheduleDb));
}

void LeagDbInit(DbTemplate source)
{
    state.league = std::move(source);
}

void LeagDbShutdown()
{
    state.league = {};
}

DbResult LeagDbAttach(core::MemHeapId heap)
{
    const WorkSection section("LeagueDb", heap, core::MemFlags::BestFit);
    DB_TRY(state.league.Attach(kLeagueDb, DbLoadMode::Replace));
    // Recorded only once the attach has worked, so a failed one does not change what LeagDbHeap
    // reports.
    state.leagueHeap = heap;
    return DbResult::Ok;
}

DbResult LeagDbLoad(DbIoOps& source)
{
    // Loads with the heap in which the league was attached, so its new contents don't move
    // elsewhere.
    const WorkSection section("LeagueDb", LeagDbHeap(), core::MemFlags::HighEnd);
    return DbLoadIntoOpen(kLeagueDb, source, DbLoadMode::Replace);
}

DbResult LeagDbLoadFrom(std::span<const uint8_t> image)
{
    const WorkSection section("LeagueDb", LeagDbHeap(), core::MemFlags::LowEnd);
    return DbLoadFromMemory(kLeagueDb, image, DbLoadMode::Replace);
}

DbResult LeagDbReattach()
{
    const WorkSection section("LeagueDb", LeagDbHeap(), core::MemFlags::HighEnd);
    // ReadInto rather than Attach, as the database is already open. A failed read doesn't close
    // it.
    return state.league.ReadInto(kLeagueDb, DbLoadMode::Replace);
}

DbResult LeagDbSave(DbIoOps& target)
{
    return DbSave(kLeagueDb, target);
}

DbResult LeagDbClose()
{
    // Reset before the close, and so even when the close fails.
    state.leagueHeap = core::MemHeapId::Default;
    return DbClose(kLeagueDb);
}

core::MemHeapId LeagDbHeap()
{
    return state.leagueHeap;
}

uint32_t LeagDbTemplateSize()
{
    // A file that was open beforehand is left open for whoever uses it.
    const bool wasOpen = core::ResIsFileOpen(state.league.file);
    core::ResFileT* file = core::ResOpen(state.league.file, core::kFsDefaultDevice);
    if (file == nullptr)
        return 0;
    // None, which is -1, becomes 4294967295 here, fails the test against the item count and gives
    // a size of 0.
    const auto item = static_cast<uint32_t>(state.league.item);
    const uint32_t size = item < core::ResItemCount(file) ? core::ResGetItemSize(file, item) : 0;
    if (!wasOpen)
        static_cast<void>(core::ResClose(file));
    return size;
}

DbResult LeagDbRebuildHeap2(uint32_t mask)
{
    // The old league moves to a spare code, so that both can be open while tables are copied from
    // one to the other. A failure in these two steps returns with no new league attached.
    FourCc oldLeague = FourCc::None;
    DB_TRY(DbFreeDatabaseCode(oldLeague));
    DB_TRY(DbRename(kLeagueDb, oldLeague));

    const WorkSection section("LeagueDb", core::MemHeapId::Db, core::MemFlags::HighEnd);
    // The new league starts as the plain template; the tables in the mask then come from the old
    // one. Both are in memory until the old one closes.
    DbResult result = state.league.Attach(kLeagueDb, DbLoadMode::Replace);
    if (result == DbResult::Ok)
        result = DbCopyTablesByMask(oldLeague, kLeagueDb, mask);
    // The old league goes even when the copy failed. If the attach had failed too, no league would
    // be left, so the last branch tries the template once more. The first error is still returned,
    // even if that second try works.
    result = FirstFailure(result, DbClose(oldLeague));
    if (result == DbResult::Ok)
        state.leagueHeap = core::MemHeapId::Db;
    else if (!DbIsOpen(kLeagueDb))
        result = FirstFailure(result, state.league.Attach(kLeagueDb, DbLoadMode::Replace));
    return result;
}

void GodaDbInit(DbTemplate source)
{
    state.conversation = std::move(source);
}

void GodaDbShutdown()
{
    // Only the template goes. GodaDbClose doesn't need it, so it works before or after this call.
    state.conversation = {};
}

DbResult GodaDbAttach()
{
    return state.conversation.Attach(kConversationDb, DbLoadMode::ReplaceRows);
}

DbResult GodaDbClose()
{
    return DbClose(kConversationDb);
}

}  // namespace franchise
