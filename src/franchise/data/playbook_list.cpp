/*
 * Answers questions about one side's playbooks by opening a shared cursor over PLAB, reading from
 * it and closing it again. The queries that deal in places go through OpenPlaybookCursor and leave
 * through ResetCursor whether or not they succeed, because a cursor left open would be reused for
 * the other side. Those that read or write one row by its id skip the cursor and run a single
 * statement in the database that PlaybookDatabase picks. The career functions empty and refill the
 * franchise database's own table, which the queries prefer when that database is current.
 */
#include "franchise/data/playbook_list.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/on_demand.h"

#include <algorithm>
#include <optional>

namespace franchise {

namespace {

constexpr FourCc kPlaybookTable = "PLAB"_cc;

/// The one cursor of the queries, over one side's playbooks in their order, with the row that it read last.
struct PlaybookCursor {
    std::optional<OnDemandTable> loaded;  ///< the conversation data's table, while the cursor reads it from there
    // Declared after the table so that it is destroyed first, the same order that ResetCursor
    // keeps.
    DbScan rows;
    int32_t rowCount = 0;
    // The scan writes its columns straight into id and name, so they mean something only after a
    // successful fetch.
    uint32_t id = 0;
    std::string name;
};
PlaybookCursor cursor;

/// The table of the current database, when it has one; else the conversation data's.
FourCc PlaybookDatabase()
{
    const FourCc current = DbCurrentDatabase();
    return DbTableExists({current, kPlaybookTable}) ? current : kConversationDb;
}

void ResetCursor()
{
    // The scan closes before the table is let go, since it may be reading from it.
    cursor.rows.Close();
    cursor.loaded.reset();
    cursor.rowCount = 0;
}

/// Opens the cursor over the side's playbooks; a cursor already open is kept, whatever its side.
DbResult OpenPlaybookCursor(PlaybookSide side)
{
    if (cursor.rows.IsOpen())
        return DbResult::Ok;
    const FourCc database = PlaybookDatabase();
    if (database == kConversationDb) {
        // Held in the cursor and not in a local, because rows are fetched after this function has
        // returned.
        cursor.loaded.emplace(DbTableId{database, kPlaybookTable}, DataFile::Conversation);
        if (const DbResult loaded = cursor.loaded->Result(); loaded != DbResult::Ok) {
            ResetCursor();
            return loaded;
        }
    }
    // The statement names no database, so the chosen one has to be current while the scan opens.
    const DbUseScope use(database);
    DB_TRY(use.Result());
    cursor.rows = DbScan("select BGID into ?, BNAM into ? from PLAB where BOFF = ? order by BROD asc"_q, &cursor.id,
                         &cursor.name, static_cast<uint32_t>(side));
    if (!cursor.rows.IsOpen()) {
        // Taken before the reset closes the scan. A scan that is not open yet reports Ok would
        // pass for success, so it is answered as NoSuchTable.
        const DbResult failed = cursor.rows.Result();
        ResetCursor();
        return failed == DbResult::Ok ? DbResult::NoSuchTable : failed;
    }
    cursor.rowCount = cursor.rows.RowCount();
    return DbResult::Ok;
}

/// Reads the row at that place; false beyond the list or when it cannot be read.
bool FetchPlaybook(int32_t index)
{
    return index >= 0 && index < cursor.rowCount && cursor.rows.Fetch(index);
}

}  // namespace

int32_t GetPlaybookId(int32_t index, PlaybookSide side)
{
    // A real row can have id 0 too, the one that stands for a team's own playbook, so 0 alone does
    // not prove that the place is empty.
    int32_t id = 0;
    if (OpenPlaybookCursor(side) == DbResult::Ok && FetchPlaybook(index))
        id = static_cast<int32_t>(cursor.id);
    ResetCursor();
    return id;
}

int32_t FindPlaybookIndex(int32_t id, PlaybookSide side)
{
    // 155 is looked up as 0, while 12 stays 12.
    const int32_t wanted = id == kTeamsOwnPlaybookId ? 0 : id;
    int32_t index = kNoPlaybookIndex;
    if (OpenPlaybookCursor(side) == DbResult::Ok) {
        cursor.rows.Rewind();
        // Counts the steps of a scan in BROD order, so the result is a place that GetPlaybookId
        // accepts: with ids 0, 4, 9 in that order, 9 gives 2.
        for (int32_t row = 0; row < cursor.rowCount && cursor.rows.Next(); ++row) {
            if (static_cast<int32_t>(cursor.id) == wanted) {
                index = row;
                break;
            }
        }
    }
    ResetCursor();
    return index;
}

int32_t CountPlaybooks(PlaybookSide side)
{
    const int32_t count = OpenPlaybookCursor(side) == DbResult::Ok ? cursor.rowCount : 0;
    ResetCursor();
    return count;
}

void GetPlaybookName(int32_t index, std::span<char> destination, PlaybookSide side)
{
    std::ranges::fill(destination, '\0');
    if (OpenPlaybookCursor(side) == DbResult::Ok && FetchPlaybook(index) && !destination.empty()) {
        // One byte is kept for the closing zero that the fill has put there: a name of 20
        // characters in a buffer of 16 is cut to 15. The check for an empty destination keeps the
        // subtraction from wrapping.
        const size_t length = std::min(cursor.name.size(), destination.size() - 1);
        std::copy_n(cursor.name.begin(), length, destination.begin());
    }
    ResetCursor();
}

DbResult GetPlaybookNameById(int32_t id, std::string& name, PlaybookSide side)
{
    const FourCc database = PlaybookDatabase();
    // Declared outside the branch so that the table stays loaded until the statement has run.
    std::optional<OnDemandTable> loaded;
    if (database == kConversationDb) {
        loaded.emplace(DbTableId{database, kPlaybookTable}, DataFile::Conversation);
        DB_TRY(loaded->Result());
    }
    const DbUseScope use(database);
    DB_TRY(use.Result());
    // A missing row is not turned into Ok here, unlike in GetPlaybookThreeFour.
    return DbExec("select BNAM into ? from PLAB where BGID = ? and BOFF = ?"_q, &name, static_cast<uint32_t>(id),
                  static_cast<uint32_t>(side));
}

DbResult GetPlaybookThreeFour(int32_t id, bool& threeFour, PlaybookSide side)
{
    threeFour = false;
    const FourCc database = PlaybookDatabase();
    std::optional<OnDemandTable> loaded;
    if (database == kConversationDb) {
        loaded.emplace(DbTableId{database, kPlaybookTable}, DataFile::Conversation);
        DB_TRY(loaded->Result());
    }
    const DbUseScope use(database);
    DB_TRY(use.Result());
    uint32_t front = 0;
    const DbResult read = DbExec("select PI34 into ? from PLAB where BGID = ? and BOFF = ?"_q, &front,
                                 static_cast<uint32_t>(id), static_cast<uint32_t>(side));
    // No row counts as an answer, and the false set at the start stands.
    if (IsNoRow(read))
        return DbResult::Ok;
    DB_TRY(read);
    threeFour = front == 1;
    return DbResult::Ok;
}

DbResult SetPlaybookNameById(int32_t id, std::string_view name, PlaybookSide side)
{
    const FourCc database = PlaybookDatabase();
    // Also the case when the conversation data is itself the current database.
    if (database == kConversationDb)
        return DbResult::NoSuchTable;
    const DbUseScope use(database);
    DB_TRY(use.Result());
    return DbExec("update PLAB set BNAM = ? where BGID = ? and BOFF = ?"_q, std::string(name),
                  static_cast<uint32_t>(id), static_cast<uint32_t>(side));
}

DbResult CareerPlaybookListClear()
{
    const DbTableId list{kFranchiseDb, kPlaybookTable};
    if (!DbTableExists(list))
        return DbResult::Ok;
    // No scan may stay open over rows that are about to go.
    ResetCursor();
    return tdb::DbDelete(tdb::DbTableList(kFranchiseDb, kPlaybookTable), {});
}

DbResult CareerPlaybookListFill()
{
    const DbTableId list{kFranchiseDb, kPlaybookTable};
    if (!DbTableExists(list))
        return DbResult::Ok;
    int32_t rows = 0;
    DB_TRY(tdb::DbCountRows(list, {}, rows));
    // A single row is enough to keep the list; the shared rows are not merged into it.
    if (rows > 0)
        return DbResult::Ok;
    const DbTableId shared{kConversationDb, kPlaybookTable};
    const OnDemandTable loaded(shared, DataFile::Conversation);
    DB_TRY(loaded.Result());
    return tdb::DbCopyRows(shared, list);
}

DbResult ClosePlaybookCursor()
{
    ResetCursor();
    return DbResult::Ok;
}

}  // namespace franchise
