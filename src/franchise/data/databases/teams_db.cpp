/*
 * Keeps one database for team data and fills it from a resource file, one team at a time.
 * TeamsDbInit names the file, TeamsDbOpen takes the resource and a free database code, and
 * TeamsDbClose gives both back. Each load replaces the team before it under the same code.
 */
#include "franchise/data/databases/teams_db.h"

#include "core/resource/resource_file.h"
#include "franchise/data/work_section.h"
#include "tdb/image.h"
#include "tdb/streams.h"

namespace franchise {
namespace {

struct TeamsDbState {
    std::string file;
    core::ResFileT* resource = nullptr;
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
    // A close with nothing open would also be harmless, as TeamsDbClose returns Ok then.
    if (state.open)
        static_cast<void>(TeamsDbClose());
    state.file.clear();
}

DbResult TeamsDbOpen()
{
    if (state.open)
        return DbResult::DatabaseCodeInUse;
    state.resource = core::ResOpen(state.file, core::kFsDefaultDevice);
    if (state.resource == nullptr)
        return DbResult::ResourceMissing;
    FourCc database = FourCc::None;
    DbResult result = DbFreeDatabaseCode(database);
    if (result == DbResult::Ok)
        result = DbAttach(database);
    // Gives the resource back, so that a failed open can simply be tried again.
    if (result != DbResult::Ok) {
        static_cast<void>(core::ResClose(state.resource));
        state.resource = nullptr;
        return result;
    }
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
    // Set first, so that the caller gets None on every path but a successful load.
    database = FourCc::None;
    if (item == kNoTeamItem)
        return DbResult::Ok;
    if (!state.open)
        return DbResult::DatabaseNotOpen;
    const WorkSection section({}, core::MemHeapId::Main, core::MemFlags::HighEnd);
    const std::unique_ptr<DbIoOps> stream = DbResourceStream(state.file, item);
    // A code kept from an earlier load now shows the new team's rows.
    DB_TRY(DbLoadIntoOpen(state.database, *stream, DbLoadMode::Replace));
    state.item = item;
    database = state.database;
    return DbResult::Ok;
}

DbResult TeamsDbClose()
{
    if (!state.open)
        return DbResult::Ok;
    DbResult result = DbClose(state.database);
    // Both are released even if the first close fails, and the state is cleared regardless.
    if (core::ResClose(state.resource) != core::ErrorCode::Ok)
        result = FirstFailure(result, DbResult::ResourceCloseFailed);
    state.resource = nullptr;
    state.open = false;
    state.database = FourCc::None;
    state.item = kNoTeamItem;
    return result;
}

}  // namespace franchise
