#include "franchise/staff/skivors/staff_model.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/range_tables.h"

#include "core/memory/heap.h"
#include "tdb/memory.h"

#include <array>

namespace franchise {
namespace {

constexpr float kPercentScale = 0.01F;
/// A bound of 0 in the league's table stands for these.
constexpr int32_t kDefaultShortest = 1;
constexpr int32_t kDefaultLongest = 5;
/// The skivors under contract of a full staff.
constexpr int32_t kFullStaff = static_cast<int32_t>(kStaffPostCount);

/// What the carousel looks skivors, pool rows and expected terms up by.
struct StaffIndex {
    FourCc table;
    FourCc key;
};

constexpr std::array<StaffIndex, 4> kStaffIndexes{{
    {"SKVR"_cc, "CCID"_cc},
    {"SKVR"_cc, "TGID"_cc},
    {"OSCE"_cc, "CCID"_cc},
    {"OWSC"_cc, "CCID"_cc},
}};

struct StaffModelState {
    StaffConstants constants;
    bool indexesMade = false;
};

StaffModelState state;

}  // namespace

DbResult StaffConstantsLoad()
{
    state.constants = {};
    const OnDemandTable table("OCIN"_cc);
    DB_TRY(table.Result());
    float title = 0;
    float lostFinal = 0;
    float playoffs = 0;
    int32_t recent = 0;
    int32_t retirement = 0;
    DB_TRY(DbExec("select CSAP into ?, CCAP into ?, CPAP into ?, CMSS into ?, CRAG into ? from OCIN"_q, &title,
                  &lostFinal, &playoffs, &recent, &retirement));
    state.constants.valuePerTitle = core::Real24(title) * core::Real24(kPercentScale);
    state.constants.valuePerLostFinal = core::Real24(lostFinal) * core::Real24(kPercentScale);
    state.constants.valuePerPlayoffSeason = core::Real24(playoffs) * core::Real24(kPercentScale);
    state.constants.recentSeasons = recent;
    state.constants.retirementAge = retirement;
    return DbResult::Ok;
}

void StaffConstantsClear()
{
    state.constants = {};
}

const StaffConstants& StaffConstantsGet()
{
    return state.constants;
}

StaffContractYears SkivorContractYearsRange(StaffPost post)
{
    const YearRange range = StaffRange(static_cast<int32_t>(post));
    const int32_t shortest = range.low == 0 ? kDefaultShortest : range.low;
    const int32_t longest = range.high == 0 ? kDefaultLongest : range.high;
    return {shortest + (longest - shortest) / 2, shortest, longest};
}

int32_t SkivorHeadContractYearsRandom()
{
    const StaffContractYears range = SkivorContractYearsRange(StaffPost::Head);
    return FranRandom(range.shortest, range.longest + 1);
}

DbResult SkivorSetContractYears(SkivorId skivor, int32_t years)
{
    return DbExec("update SKVR set CCLN = ?, CCYL = ? where CCID = ?"_q, years, years, skivor);
}

DbResult StaffPostHolder(TeamId team, StaffPost post, SkivorId& holder)
{
    holder = kNoSkivor;
    return AllowNoRow(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = ?"_q, &holder, team, post));
}

DbResult StaffPostHolderUnderContract(TeamId team, StaffPost post, SkivorId& holder)
{
    holder = kNoSkivor;
    return AllowNoRow(
        DbExec("select CCID into ? from SKVR where TGID = ? and COPS = ? and CCYL > 0"_q, &holder, team, post));
}

bool StaffSlotOpen(TeamId team, StaffPost post)
{
    // The team's own standing offer for the post is the post's answer until the carousel signs it.
    if (DbExists("select * from OWSC where SCOT = ? and COPS = ?"_q, team, post))
        return false;
    SkivorId holder = kNoSkivor;
    if (StaffPostHolderUnderContract(team, post, holder) != DbResult::Ok)
        return false;
    if (holder == kNoSkivor)
        return true;
    // A holder whom another team's standing offer is taking away leaves the post to be filled.
    TeamId suitor = kNoTeam;
    return DbExec("select SCOT into ? from OWSC where CCID = ?"_q, &suitor, holder) == DbResult::Ok &&
           suitor != kNoTeam;
}

bool SkivorStaffIncomplete(TeamId team)
{
    return DbCount("select * from SKVR where TGID = ? and CCYL > 0"_q, team) != kFullStaff;
}

DbResult StaffBudgetRoom(TeamId team, int32_t& room)
{
    room = FranStaffBudgetLeft(team).plain;
    return DbResult::Ok;
}

DbResult StaffPoolIsOpen(bool& open)
{
    int32_t running = 0;
    open = false;
    // Without its row the carousel has never run.
    DB_TRY(AllowNoRow(DbExec("select SCSS into ? from OCSI"_q, &running)));
    open = running == 1;
    return DbResult::Ok;
}

DbResult StaffIndexesCreate()
{
    if (state.indexesMade || FranOpenedAsNew())
        return DbResult::Ok;
    // Kept at the top of the heap, away from the tables that come and go.
    const uint32_t savedFlags = DbSetAllocFlags(static_cast<uint32_t>(core::MemFlags::HighEnd));
    DbResult result = DbResult::Ok;
    for (const StaffIndex& index : kStaffIndexes) {
        const DbTableId table{kFranchiseDb, index.table};
        if (DbIndexExists(table, index.key))
            continue;
        result = DbCreateIndex(table, index.key, {{index.key, DbDirection::Ascending}});
        if (result != DbResult::Ok)
            break;
    }
    // The call hands back the flags it replaces, which were set here; it can't fail.
    static_cast<void>(DbSetAllocFlags(savedFlags));
    // Marked even after a failure, so that a later call does not try again.
    state.indexesMade = true;
    return result;
}

DbResult StaffIndexesDrop()
{
    if (!state.indexesMade)
        return DbResult::Ok;
    DbResult result = DbResult::Ok;
    for (const StaffIndex& index : kStaffIndexes) {
        const DbTableId table{kFranchiseDb, index.table};
        if (DbIndexExists(table, index.key))
            result = FirstFailure(result, DbDropIndex(table, index.key));
    }
    state.indexesMade = false;
    return result;
}

}  // namespace franchise
