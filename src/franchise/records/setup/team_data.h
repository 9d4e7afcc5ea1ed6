// A team's data lies in 26 tables. Here whole teams are copied between databases, if need be under new ids, and
// deleted.
#pragma once

#include "franchise/data/db.h"
#include "franchise/records/working_table.h"

#include <memory>
#include <span>
#include <vector>

namespace franchise {

inline constexpr size_t kTeamDataTableCount = 26;

/// Sets of the tables, one bit each.
enum TeamTables : uint32_t {
    kTeamStaffHistory = 1u << 0,
    kTeamOwnerGoals = 1u << 1,
    kTeamPastSeasons = 1u << 2,
    kTeamDepthChart = 1u << 3,
    kTeamInjuries = 1u << 4,
    kTeamDesignations = 1u << 5,
    kTeamSeasonStats = 0x3Fu << 6,
    kTeamCareerStats = 0x3Fu << 12,
    kTeamCustomUniforms = 1u << 18,
    kTeamCustomLook = 1u << 19,
    kTeamUniforms = 1u << 20,
    kTeamStadium = 1u << 21,
    kTeamCity = 1u << 22,
    kTeamStaff = 1u << 23,
    kTeamPlayers = 1u << 24,
    kTeamRow = 1u << 25,
    kAllTeamTables = (1u << kTeamDataTableCount) - 1,
};

/// The kinds of id that a copy can replace by free ones.
enum TeamIdKinds : uint32_t {
    kKeepIds = 0,
    kNewTeamIds = 1u << 0,  ///< the copy takes the target team's id
    kNewPlayerIds = 1u << 1,
    kNewSkivorIds = 1u << 2,
    kNewCityIds = 1u << 3,
    kNewStadiumIds = 1u << 4,
};

struct TeamCopyMasks {
    uint32_t tables = 0;  ///< TeamTables
    uint32_t ids = kKeepIds;
};

/// The table of that bit.
[[nodiscard]] FourCc TeamDataTableCode(size_t index);

inline constexpr int32_t kNoTeamCopyContext = 0xFFFF;
/// Context ids are handed out below this.
inline constexpr int32_t kTeamCopyContextIdEnd = 0xFFFE;

/// The target of a run of copies, and the ids handed out in it: an old id of one team always gets the same new one.
/// Contexts that are open on one database at the same time share their ids. Open contexts are kept in one list, each
/// under an id of its own, until they are freed.
struct TeamCopyContext {
    struct Ids;

    int32_t id = kNoTeamCopyContext;
    FourCc database{};
    std::shared_ptr<Ids> ids;
};

/// Opens a context on the target database (kDefaultDb: the current one) under the smallest free id. A database error
/// or a full list leaves `context` null.
DbResult TeamCopyContextOpen(FourCc targetDatabase, TeamCopyContext*& context);
/// The same, giving the context's id, kNoTeamCopyContext on a failure.
DbResult TeamCopyContextOpenId(FourCc targetDatabase, int32_t& id);
/// Null when no open context has that id.
[[nodiscard]] TeamCopyContext* TeamCopyContextFind(int32_t id);
/// The first open context on that database, or null.
[[nodiscard]] TeamCopyContext* TeamCopyContextFindByDatabase(FourCc database);
/// The smallest id that no open context uses; kNoTeamCopyContext when every id is in use.
[[nodiscard]] int32_t TeamCopyContextFreeId();
/// Takes the context off the list; its ids go with the last context that shares them. Null is ignored.
void TeamCopyContextFree(TeamCopyContext* context);
void TeamCopyContextClose(int32_t id);

/// Copies a team's rows, or with kNoTeam all rows, of the table of that bit.
DbResult TeamDataExtract(size_t index, TeamId team, FourCc database, WorkingTable& rows);
/// Appends a team's rows, or with kNoTeam all rows. Tables that either database lacks are passed over.
DbResult TeamDataCopy(TeamCopyContext& context, TeamId sourceTeam, TeamId targetTeam, FourCc sourceDatabase,
                      TeamCopyMasks masks);
/// One copy in a context of its own.
DbResult TeamCopy(TeamId team, FourCc sourceDatabase, FourCc targetDatabase, TeamCopyMasks masks);

/// Deletes a team's rows, or with kNoTeam all rows. A failure does not stop the other tables.
DbResult TeamDataDelete(TeamId team, FourCc database, uint32_t tables);
/// Deletes, from the current database, the teams whose TGID the open cursor yields: all of them are read first, and
/// nothing is deleted when the reading fails. Stops at the first failing team.
DbResult TeamDataDeleteForCursor(DbScan& teams, uint32_t tables);
/// Deletes the teams that no set-up slot uses (TFLO).
DbResult TeamDataDeleteUnused(uint32_t tables);
/// The same, for relocated and user-made teams only.
DbResult TeamDataDeleteUnusedSpecial(uint32_t tables);
/// Works out TFLO of the relocated and user-made teams.
DbResult TeamMarkInUse();

/// The lowest ids that no row of the table has, at most `count` of them.
DbResult FreeTeamIds(FourCc database, FourCc table, size_t count, std::vector<int32_t>& ids);
DbResult StadiumFreeIds(FourCc database, FourCc table, size_t count, std::vector<int32_t>& ids);

}  // namespace franchise
