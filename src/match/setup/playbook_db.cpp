#include "match/setup/playbook_db.h"

#include "match/setup/playbook_records.h"
#include "tdb/database.h"
#include "tdb/image.h"
#include "tdb/query.h"
#include "tdb/rows.h"
#include "tdb/tables.h"

#include <algorithm>
#include <string>

namespace match {
namespace {

using namespace core::literals;
using namespace tdb::literals;
using tdb::DbResult;

constexpr uint32_t kRowCallbackBase = 0;

struct PlaybookDbState {
    bool callbacksRegistered = false;
    int32_t idCounter = 0;
    FourCc target = kNoTargetPlaybook;
};
PlaybookDbState state;

/// Row callbacks are registered under four-character ids; the two numbers are the ids' values.
constexpr FourCc CallbackCode(int32_t id)
{
    return FourCc{static_cast<uint32_t>(id) + kRowCallbackBase};
}

/// The process-wide values that the row callbacks read, set just before a statement runs them: the play record
/// and player slot that the read callback fills, and the commands that the write callback puts into the rows.
struct AssignmentRowContext {
    PlayRecord* play = nullptr;
    uint8_t slot = 0;
    std::array<AssignmentCommand, kPlayListCommands> commands{};
    int32_t writeCount = 0;  ///< the commands to write
    int32_t readCount = 0;   ///< the commands the read callback has stored
};
AssignmentRowContext rowContext;

/// Stores each row whose code is not the list's end as command number `step` of the slot's list, and counts it.
/// The rows themselves are left as they were.
bool ReadAssignmentRow(tdb::DbValueList* row, int32_t)
{
    if (row == nullptr || rowContext.play == nullptr || rowContext.slot >= kFormationPositions)
        return false;
    const int32_t code = row->Int("code"_cc);
    const int32_t s = row->Int("step"_cc);
    // A step past the record's ten commands has no place to go; the row is passed over.
    if (code == kAssignmentListEnd || s < 0 || s >= static_cast<int32_t>(kPlayListCommands))
        return false;
    rowContext.play->players[rowContext.slot].commands[static_cast<size_t>(s)].bytes = {
        static_cast<uint8_t>(code), static_cast<uint8_t>(row->Int("val1"_cc)),
        static_cast<uint8_t>(row->Int("val2"_cc)), static_cast<uint8_t>(row->Int("val3"_cc))};
    ++rowContext.readCount;
    return false;
}

/// Rewrites the rows whose step is below the count, which the caller passes as the user value.
bool WriteAssignmentRow(tdb::DbValueList* row, int32_t count)
{
    if (row == nullptr || !row->Has("step"_cc))
        return false;
    const int32_t s = row->Int("step"_cc);
    if (s < 0 || s >= count || s >= static_cast<int32_t>(rowContext.commands.size()))
        return false;
    const std::array<uint8_t, 4>& command = rowContext.commands[static_cast<size_t>(s)].bytes;
    row->Set("code"_cc, uint32_t{static_cast<uint8_t>(command[0] & 0x7F)});
    row->Set("val1"_cc, uint32_t{command[1]});
    row->Set("val2"_cc, uint32_t{command[2]});
    row->Set("val3"_cc, uint32_t{command[3]});
    return true;
}

DbResult RegisterCallbacks()
{
    if (state.callbacksRegistered)
        return DbResult::Ok;
    DB_TRY(tdb::DbRegisterUpdateCallback(ReadAssignmentRow, CallbackCode(kReadAssignmentsCallback)));
    const DbResult second = tdb::DbRegisterUpdateCallback(WriteAssignmentRow, CallbackCode(kWriteAssignmentsCallback));
    if (second != DbResult::Ok) {
        // Taking back the first registration leaves the engine as it was; the second's failure is the one told.
        (void)tdb::DbUnregisterUpdateCallback(CallbackCode(kReadAssignmentsCallback));
        return second;
    }
    state.callbacksRegistered = true;
    return DbResult::Ok;
}

int32_t CountWhere(FourCc database, FourCc table, FourCc field, int32_t value)
{
    int32_t count = 0;
    if (tdb::DbCountRows({database, table}, tdb::DbCol(field) == value, count) != DbResult::Ok)
        return 0;
    return count;
}

bool HasRoom(FourCc database, FourCc table, int32_t n)
{
    int32_t capacity = 0;
    int32_t rows = 0;
    if (tdb::DbTableCapacity({database, table}, capacity) != DbResult::Ok)
        return false;
    if (CountRows(database, table, rows) != DbResult::Ok)
        return false;
    return capacity >= rows + n;
}

constexpr std::array<std::array<FourCc, 3>, 5> kIndexes = {{
    {"ixAL"_cc, "ARTL"_cc, "ARTL"_cc},
    {"ixPB"_cc, "PBAI"_cc, "PBPL"_cc},
    {"ixSG"_cc, "SETG"_cc, "SETG"_cc},
    {"ixPA"_cc, "PSAL"_cc, "PSAL"_cc},
    {"ixPL"_cc, "PLYS"_cc, "PLYL"_cc},
}};

DbResult RenumberFamilies()
{
    tdb::DbUseScope use(state.target);
    DB_TRY(use.Result());
    int32_t family = 0;
    std::string name;
    int32_t order = 0;
    int32_t specialFamily = 0;
    bool hasSpecial = false;
    {
        tdb::DbScan families("select PBFM into ?, name into ? from PBFM where FTYP = 1 or FTYP = 11 order by ord_"_q,
                             &family, &name);
        while (families.Next()) {
            if (name == kSpecialTeamsFamily) {
                specialFamily = family;
                hasSpecial = true;
                continue;
            }
            DB_TRY(tdb::DbExec("update PBFM set ord_ = ? where PBFM = ?"_q, ++order, family));
        }
        DB_TRY(families.Result());
    }
    if (!hasSpecial)
        return DbResult::Ok;
    const int32_t last = tdb::DbCount("select * from PBFM where FTYP = 1 or FTYP = 11"_q);
    return tdb::DbExec("update PBFM set ord_ = ? where PBFM = ?"_q, last, specialFamily);
}

/// Orders 1, 2, ... within each parent, in the cursor's order.
template <size_t N>
DbResult RenumberChildren(tdb::DbQuery<N> query, FourCc table, FourCc idField)
{
    tdb::DbUseScope use(state.target);
    DB_TRY(use.Result());
    int32_t parent = 0;
    int32_t id = 0;
    int32_t previousParent = -1;
    int32_t order = 0;
    tdb::DbScan rows(query, &parent, &id);
    while (rows.Next()) {
        order = parent == previousParent ? order + 1 : 1;
        previousParent = parent;
        DB_TRY(tdb::DbExec("update ? set ord_ = ? where ? = ?"_q, table, order, idField, id));
    }
    return rows.Result();
}

}  // namespace

DbResult OpenGameDataFile(FourCc database, int32_t item)
{
    DB_TRY(RegisterCallbacks());
    if (tdb::DbIsOpen(database))
        return DbResult::DatabaseCodeInUse;
    DB_TRY(tdb::DbAttach(database));
    const DbResult loaded = tdb::DbOpenFromResource(database, kGameDataFile, item, tdb::DbLoadMode::Replace);
    // A book that did not load is detached again: nothing of it was read, and the load's failure is the one told.
    if (loaded != DbResult::Ok)
        (void)tdb::DbClose(database);
    return loaded;
}

DbResult CloseGameDataFile(FourCc database)
{
    if (state.callbacksRegistered) {
        // An id that is no longer registered is as good as unregistered; the next open registers both again.
        (void)tdb::DbUnregisterUpdateCallback(CallbackCode(kReadAssignmentsCallback));
        (void)tdb::DbUnregisterUpdateCallback(CallbackCode(kWriteAssignmentsCallback));
        state.callbacksRegistered = false;
    }
    return tdb::DbClose(database);
}

int32_t NextPlaybookId(int32_t bound, FourCc field, FourCc table)
{
    if (bound <= 1)
        return 0;
    tdb::DbUseScope use(state.target);
    // A table whose every id below the bound is taken is full: after bound - 1 tries the answer is 0, not a loop.
    for (int32_t tries = 0; tries < bound - 1; ++tries) {
        state.idCounter = (state.idCounter + 1) % bound;
        if (state.idCounter == 0)
            state.idCounter = 1;
        if (!tdb::DbExists("select * from ? where ? = ?"_q, table, field, state.idCounter))
            return state.idCounter;
    }
    return 0;
}

void SetPlaybookIdCounter(int32_t counter)
{
    state.idCounter = counter;
}

FourCc SetTargetPlaybookDb(FourCc code)
{
    const FourCc previous = state.target;
    state.target = code;
    return previous;
}

FourCc TargetPlaybookDb()
{
    return state.target;
}

DbResult DeleteTableRows(FourCc table, FourCc field, int32_t value)
{
    return tdb::DbDelete({state.target, table}, tdb::DbCol(field) == value);
}

DbResult CountRows(FourCc database, FourCc table, int32_t& count)
{
    count = 0;
    return tdb::DbCountRows({database, table}, {}, count);
}

bool PlaybookHasRoomForPlays(FourCc database, int32_t n)
{
    return HasRoom(database, "PBPL"_cc, n);
}

bool PlaybookHasRoomForFormations(FourCc database, int32_t n)
{
    return HasRoom(database, "PBFM"_cc, n) && HasRoom(database, "PBST"_cc, n) && HasRoom(database, "SETL"_cc, n);
}

bool FormationFamilyNameExists(std::string_view name)
{
    int32_t count = 0;
    if (tdb::DbCountRows({state.target, "PBFM"_cc}, tdb::DbCol("name"_cc) == std::string(name), count) != DbResult::Ok)
        return false;
    return count > 0;
}

int32_t CountFamilies(FourCc database, int32_t kind)
{
    return CountWhere(database, "PBFM"_cc, "FTYP"_cc, kind);
}

int32_t CountFormations(FourCc database, int32_t family)
{
    return CountWhere(database, "PBST"_cc, "PBFM"_cc, family);
}

int32_t CountPlays(FourCc database, int32_t formation)
{
    return CountWhere(database, "PBPL"_cc, "PBST"_cc, formation);
}

int32_t SelectFieldWhere2(FourCc database, FourCc table, FourCc field, FourCc fieldA, int32_t valueA, FourCc fieldB,
                          int32_t valueB)
{
    const std::optional<int32_t> value =
        tdb::DbSelectOneValue({database, table}, tdb::DbCol(fieldA) == valueA && tdb::DbCol(fieldB) == valueB, field);
    return value.value_or(0);
}

DbResult UpdateFieldWhere(FourCc database, FourCc table, FourCc setField, int32_t value, FourCc whereField,
                          int32_t whereValue)
{
    return tdb::DbUpdateOneValue({database, table}, tdb::DbCol(whereField) == whereValue, setField, value);
}

DbResult RenumberPlaybookOrders()
{
    // A failing update ends only its own step; the next steps still run, and the first failure is the one told.
    DbResult result = RenumberFamilies();
    result =
        tdb::FirstFailure(result, RenumberChildren("select PBFM into ?, PBST into ? from PBST order by PBFM, PBST"_q,
                                                   "PBST"_cc, "PBST"_cc));
    return tdb::FirstFailure(result, RenumberChildren("select PBST into ?, PBPL into ? from PBPL order by PBST, ord_"_q,
                                                      "PBPL"_cc, "PBPL"_cc));
}

int32_t OrdinalOfPlay(FourCc database, int32_t formation, int32_t play)
{
    const int32_t order = SelectFieldWhere2(database, "PBPL"_cc, "ord_"_cc, "PBST"_cc, formation, "PBPL"_cc, play);
    return order > 0 ? order - 1 : 0;
}

int32_t OrdinalOfFormation(FourCc database, int32_t family, int32_t formation)
{
    const int32_t order = SelectFieldWhere2(database, "PBST"_cc, "ord_"_cc, "PBFM"_cc, family, "PBST"_cc, formation);
    return order > 0 ? order - 1 : 0;
}

int32_t OrdinalOfFamily(FourCc database, int32_t kind, int32_t family)
{
    const int32_t order = SelectFieldWhere2(database, "PBFM"_cc, "ord_"_cc, "FTYP"_cc, kind, "PBFM"_cc, family);
    return order > 0 ? order - 1 : 0;
}

int32_t NextOrder(FourCc database, FourCc table, FourCc parentField, int32_t parent)
{
    int32_t count = 0;
    if (tdb::DbCountRows({database, table}, tdb::DbCol(parentField) == parent, count) != DbResult::Ok)
        return 1;
    // At most count + 1 numbers can be tried before one is free.
    for (int32_t n = 1; n <= count + 1; ++n) {
        int32_t found = 0;
        if (tdb::DbCountRows({database, table}, tdb::DbCol(parentField) == parent && tdb::DbCol("ord_"_cc) == n,
                             found) != DbResult::Ok ||
            found == 0)
            return n;
    }
    return count + 1;
}

DbResult EnsurePlaybookIndexes(FourCc database)
{
    for (const auto& [index, table, key] : kIndexes) {
        if (tdb::DbIndexExists({database, table}, index))
            continue;
        tdb::DbOrder order = {{key, tdb::DbDirection::Ascending}};
        if (table == "PSAL"_cc)
            order.push_back({"step"_cc, tdb::DbDirection::Ascending});
        DB_TRY(tdb::DbCreateIndex({database, table}, index, order));
    }
    return DbResult::Ok;
}

DbResult DropPlaybookIndexes(FourCc database)
{
    DbResult result = DbResult::Ok;
    for (const auto& [index, table, key] : kIndexes) {
        if (tdb::DbIndexExists({database, table}, index))
            result = tdb::FirstFailure(result, tdb::DbDropIndex({database, table}, index));
    }
    return result;
}

DbResult WritePlayerAssignmentList(FourCc database, uint8_t slot, const PlayRecord& play)
{
    if (slot >= kFormationPositions)
        return DbResult::BadArgument;
    tdb::DbUseScope use(database);
    DB_TRY(use.Result());
    int32_t list = 0;
    DB_TRY(
        tdb::DbExec("select PSAL into ? from PLYS where PLYL = ? and poso = ?"_q, &list, play.designId, int32_t{slot}));
    const int32_t sharing = tdb::DbCount("select * from PLYS where PSAL = ?"_q, list);

    // The player's commands: up to and with the first that carries the end mark, never past an empty one.
    const PlayerPlayEntry& entry = play.players[slot];
    int32_t n = 0;
    while (n < static_cast<int32_t>(kPlayListCommands) && !entry.commands[static_cast<size_t>(n)].Empty()) {
        rowContext.commands[static_cast<size_t>(n)] = entry.commands[static_cast<size_t>(n)];
        ++n;
        if ((entry.commands[static_cast<size_t>(n - 1)].bytes[0] & kAssignLastMark) != 0)
            break;
    }
    rowContext.writeCount = n;

    int32_t written = 0;
    if (sharing > 1) {
        tdb::DbSummary largest;
        DB_TRY(tdb::AllowNoRow(tdb::DbTotals({database, "PSAL"_cc}, {}, "PSAL"_cc, largest)));
        list = largest.largest.Int() + 1;
        DB_TRY(
            tdb::DbExec("update PLYS set PSAL = ? where PLYL = ? and poso = ?"_q, list, play.designId, int32_t{slot}));
    } else {
        tdb::DbStatus status;
        DB_TRY(tdb::AllowNoRow(tdb::DbUpdateByCallback(
            {database, "PSAL"_cc}, tdb::DbCol("PSAL"_cc) == list, CallbackCode(kWriteAssignmentsCallback),
            {"step"_cc, "code"_cc, "val1"_cc, "val2"_cc, "val3"_cc}, n, &status)));
        written = std::min(status.rows, n);
    }
    int32_t rows = 0;
    DB_TRY(CountRows(database, "PSAL"_cc, rows));
    int32_t capacity = 0;
    DB_TRY(tdb::DbTableCapacity({database, "PSAL"_cc}, capacity));
    if (rows + (n - written) > capacity)
        DB_TRY(tdb::DbTableReserve({database, "PSAL"_cc}, rows + (n - written)));
    for (int32_t step = written; step < n; ++step) {
        const std::array<uint8_t, 4>& c = rowContext.commands[static_cast<size_t>(step)].bytes;
        DB_TRY(tdb::DbExec("insert into PSAL set PSAL = ?, step = ?, code = ?, val1 = ?, val2 = ?, val3 = ?"_q, list,
                           step, c[0], c[1], c[2], c[3]));
    }
    // A list that held more rows than the commands ends where they end.
    if (sharing <= 1)
        DB_TRY(tdb::AllowNoRow(tdb::DbExec("update PSAL set code = 255 where PSAL = ? and step = ?"_q, list, n)));
    return DbResult::Ok;
}

void SetAssignmentRowTarget(PlayRecord* play, uint8_t slot)
{
    rowContext.play = play;
    rowContext.slot = slot;
    rowContext.readCount = 0;
}

int32_t AssignmentRowsRead()
{
    return rowContext.readCount;
}

DbResult UpdateAssignmentRows(FourCc database, int32_t listId, int32_t callbackId)
{
    return tdb::DbUpdateByCallback({database, "PSAL"_cc}, tdb::DbCol("PSAL"_cc) == listId, CallbackCode(callbackId),
                                   {"step"_cc, "code"_cc, "val1"_cc, "val2"_cc, "val3"_cc}, rowContext.writeCount);
}

}  // namespace match
