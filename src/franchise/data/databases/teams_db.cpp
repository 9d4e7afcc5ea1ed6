#include "franchise/data/databases/teams_db.h"

#include "franchise/data/work_section.h"
#include "tdb/image.h"
#include "tdb/streams.h"

namespace franchise {
namespace {

struct TeamsDbState {
    std::string file;
    bool open = false;
    FourCc database = FourCc::None;
    int32_t item = kNoTeamItem;
};

TeamsDbState state;

}  // namespace

void TeamsDbInit(std::string_view fileName)
{
    state.file = fileName;
}

void TeamsDbShutdown()
{
    if (state.open)
        static_cast<void>(TeamsDbClose());
    state.file.clear();
}

DbResult TeamsDbOpen()
{
    if (state.open)
        return DbResult::DatabaseCodeInUse;
    // The file is there when its first item can be read.
    const std::unique_ptr<DbIoOps> probe = DbResourceStream(state.file, 0);
    if (probe->Open(tdb::DbAccess::Read, 0) != DbResult::Ok)
        return DbResult::ResourceMissing;
    DB_TRY(probe->Close());

    FourCc database = FourCc::None;
    DB_TRY(DbFreeDatabaseCode(database));
    DB_TRY(DbAttach(database));
    state.database = database;
    state.open = true;
    state.item = kNoTeamItem;
    return DbResult::Ok;
}

bool TeamsDbIsOpen()
{
    return state.open;
}

DbResult TeamsDbLoadTeam(int32_t item, FourCc& database)
{
    database = FourCc::None;
    if (item == kNoTeamItem)
        return DbResult::Ok;
    if (!state.open)
        return DbResult::DatabaseNotOpen;
    const WorkSection section({}, core::MemHeapId::Main, core::MemFlags::HighEnd);
    const std::unique_ptr<DbIoOps> stream = DbResourceStream(state.file, item);
    DB_TRY(DbLoadIntoOpen(state.database, *stream, DbLoadMode::Replace));
    state.item = item;
    database = state.database;
    return DbResult::Ok;
}

DbResult TeamsDbClose()
{
    if (!state.open)
        return DbResult::Ok;
    const DbResult result = DbClose(state.database);
    state.open = false;
    state.database = FourCc::None;
    state.item = kNoTeamItem;
    return result;
}

}  // namespace franchise
