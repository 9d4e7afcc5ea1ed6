#include "franchise/staff/skivors/staff_model.h"

#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/season/range_tables.h"

namespace franchise {
namespace {

constexpr float kPercentScale = 0.01F;
/// A bound of 0 in the league's table stands for these.
constexpr int32_t kDefaultShortest = 1;
constexpr int32_t kDefaultLongest = 5;
/// The skivors under contract of a full staff.
constexpr int32_t kFullStaff = static_cast<int32_t>(kStaffPostCount);

struct StaffModelState {
    StaffConstants constants;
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

}  // namespace franchise
