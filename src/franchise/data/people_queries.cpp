/*
 * Answers questions about skivors, owners and staff money by short statements on tables such as
 * SKVR, OWNR, SLRI and TEAM, with a fallback value where a single value can't be read. The user's
 * own skivor is the one answer kept in memory, until FranUserSkivorReset. Staff budgets are
 * computed on each call from the owner's OWNF and the limits in SLRI, then set against the payroll
 * stored in TEAM.TCSA. That payroll is only as fresh as the last FranUpdateTeamStaffPayroll, so
 * run it before asking what is left of a budget.
 */
#include "franchise/data/people_queries.h"

#include "franchise/data/session_ctl.h"
#include "franchise/personnel/league/league_structure.h"

#include <algorithm>

namespace franchise {
namespace {

constexpr uint32_t kOwnerTeamMask = 0xFF;
constexpr int32_t kLowestTrust = 0;
constexpr int32_t kHighTrust = 70;
constexpr int32_t kLowTrust = 40;
constexpr float kTrustScale = 0.01010101F;  ///< 1/99: full trust is 1
/// An owner pays a quarter of the band between the lowest and the highest staff budget for each step of funding.
constexpr float kFundingStepShare = 0.25F;
constexpr float kRaisedBudget = 1.1F;
constexpr int32_t kMostFunding = 5;

/// The skivor whose CFUC is set, once asked for; the cache stays empty until there is one.
struct UserSkivorCache {
    SkivorId skivor = -1;
    TeamId team = -1;
    bool cigm = false;
};

struct PeopleState {
    UserSkivorCache user;
};

PeopleState state;

/// SKVR.EVPL and EVSM are eight bits wide.
constexpr int32_t kMostEventCount = 255;

const UserSkivorCache& UserSkivor()
{
    // The row is read into a local and copied only on success, so a failed read leaves the cache
    // empty and the next call asks again. Once a skivor is found, later changes to its row go
    // unseen until the reset.
    if (state.user.skivor == -1) {
        UserSkivorCache found;
        int32_t cigm = 0;
        if (DbExec("select CCID into ?, TGID into ?, CIGM into ? from SKVR where CFUC = 1"_q, &found.skivor,
                   &found.team, &cigm) == DbResult::Ok) {
            found.cigm = cigm != 0;
            state.user = found;
        }
    }
    return state.user;
}

int32_t SkivorByte(FourCc field, SkivorId skivor, int32_t fallback)
{
    // The value comes back as a full int32_t, not cut to a byte: TGID is read through here too,
    // with 1023 as its fallback.
    return DbValueOr(fallback, "select ? from SKVR where CCID = ?"_q, field, skivor);
}

DbResult SetSkivorField(FourCc field, SkivorId skivor, int32_t value)
{
    return DbExec("update SKVR set ? = ? where CCID = ?"_q, field, value, skivor);
}

/// The pay of the team's assistants; with `RunningOnly`, of those whose contracts have years left.
enum class Contracts { All, RunningOnly };
// Goes post by post, so a vacant post simply adds nothing. The sum is in the units of CSAL, the
// same that ToSalaryUnits gives for budgets.
int32_t AssistantPay(TeamId team, Contracts contracts)
{
    int32_t sum = 0;
    for (const StaffPost post : kStaffPosts) {
        if (!IsAssistantPost(post))
            continue;
        const std::optional<SkivorId> skivor = FranSkivorByTeamRole(team, post);
        if (!skivor)
            continue;
        // Zero is also what FranSkivorYearsLeft gives when the years can't be read, so such a
        // skivor is left out as well.
        if (contracts == Contracts::RunningOnly && FranSkivorYearsLeft(*skivor) == 0)
            continue;
        sum += FranSkivorSalary(*skivor);
    }
    return sum;
}

int32_t ToSalaryUnits(int64_t amount, int32_t unit)
{
    // Adding half a unit rounds to the nearest: 1,250,000 in units of 100,000 is 1,300,000 /
    // 100,000 = 13. A unit of 0 gives 0 instead of a division by zero.
    return unit > 0 ? static_cast<int32_t>((amount + unit / 2) / unit) : 0;
}

/// The budget in dollars, before it is put in money units.
struct DollarBudget {
    int64_t plain = 0;
    int64_t raised = 0;
    int32_t unit = 0;
};

// The plain budget is the lowest plus a quarter of the band for each step of OWNF. With limits of
// 10 and 18 million, funding 3 gives 10 + 3 * 0.25 * 8 = 16 million, and about 17.6 million
// raised. Funding 4 reaches the highest budget, and 5 goes a quarter of the band beyond it.
DollarBudget OwnerBudgetDollars(TeamId team)
{
    const OwnerId owner = FranOwnerOfTeam(team);
    uint32_t lowest = 0;
    uint32_t highest = 0;
    DollarBudget budget;
    static_cast<void>(
        DbExec("select SSBI into ?, SSBA into ?, SAMU into ? from SLRI"_q, &lowest, &highest, &budget.unit));
    const int32_t funding = FranOwnerOwnf(owner);
    const core::Real24 share = core::Real24(funding) * kFundingStepShare * static_cast<float>(highest - lowest);
    budget.plain = core::TruncateTo<int64_t>(static_cast<float>(share)) + lowest;
    budget.raised =
        core::TruncateTo<int64_t>(static_cast<float>(core::Real24(static_cast<float>(budget.plain)) * kRaisedBudget));
    return budget;
}

}  // namespace

bool FranHasUserSkivor()
{
    return UserSkivor().skivor != -1;
}

bool FranUserHasLeagueTeam()
{
    const UserSkivorCache& user = UserSkivor();
    // The unsigned comparison also turns away a team of -1, which becomes a huge number; what
    // passes is 0 to 1008.
    return user.skivor != -1 && static_cast<uint32_t>(user.team) <= static_cast<uint32_t>(kLastLeagueTeam);
}

SkivorId FranUserSkivorId()
{
    return UserSkivor().skivor;
}

TeamId FranUserTeamId()
{
    return UserSkivor().team;
}

bool FranUserCigm()
{
    return UserSkivor().cigm;
}

void FranUserSkivorReset()
{
    // Call this after a change to which skivor has CFUC set, or to that skivor's TGID or CIGM.
    state.user = {};
}

OwnerId FranOwnerOfTeam(TeamId team)
{
    // Only the low eight bits of the team are looked up, so kNoTeam (1023) asks for team 255.
    return DbValueOr(kNoOwner, "select OWID from OWNR where TGID = ?"_q, static_cast<uint32_t>(team) & kOwnerTeamMask);
}

int32_t FranOwnerTrust(OwnerId owner)
{
    return DbValueOr(0, "select TRUS from OWNR where OWID = ?"_q, owner);
}

DbResult FranSetOwnerTrust(OwnerId owner, int32_t trust)
{
    // Trust is a byte: what is stored is what decides.
    const uint8_t stored = static_cast<uint8_t>(trust);
    DB_TRY(DbExec("update OWNR set TRUS = ? where OWID = ?"_q, stored, owner));
    // A trust of 256 is stored as 0 and so counts as zero here. The session hears of it only after
    // the update has succeeded, and only for the owner of the user's team.
    if (stored == 0 && FranOwnerOfTeam(FranUserTeamId()) == owner)
        Session().ModeFromZero();
    return DbResult::Ok;
}

int32_t FranOwnerOwnm(OwnerId owner)
{
    return DbValueOr(kUnknownOwnerTrait, "select OWNM from OWNR where OWID = ?"_q, owner);
}

int32_t FranOwnerOwnf(OwnerId owner)
{
    return DbValueOr(kUnknownOwnerTrait, "select OWNF from OWNR where OWID = ?"_q, owner);
}

DbResult FranSetOwnerOwnf(OwnerId owner, int32_t funding)
{
    return DbExec("update OWNR set OWNF = ? where OWID = ?"_q, funding, owner);
}

bool FranOwnerAllowsAction(TeamId team)
{
    int32_t userControlled = 0;
    int32_t sells = 0;
    // A team without an owner's row reads as one that neither the user runs nor is for sale: it allows the action.
    static_cast<void>(
        DbExec("select CFUC into ?, OFSI into ? from OWNR where TGID = ?"_q, &userControlled, &sells, team));
    // Only a team that the user runs and that has OFSI at 0 is refused.
    return userControlled == 0 || sells != 0;
}

DbResult FranRaiseOwnerFunding()
{
    for (const TeamId team : LeagueTeams()) {
        const int32_t payroll = AssistantPay(team, Contracts::All);
        const OwnerId owner = FranOwnerOfTeam(team);
        // The budget is computed from OWNF, so OWNF is what is raised.
        int32_t funding = FranOwnerOwnf(owner);
        // The budget reads OWNF back from the table, so each step must be written before the next
        // test. With limits of 10 and 18 million, a unit of 100,000 and a payroll of 150, funding
        // 2 gives 140 and is raised; funding 3 gives 160 and ends the loop. At kMostFunding it
        // ends even if the payroll is still not covered.
        while (FranOwnerSalaryBudget(team).plain < payroll && funding < kMostFunding) {
            DB_TRY(FranSetOwnerOwnf(owner, ++funding));
        }
    }
    return DbResult::Ok;
}

TeamId FranSkivorTeam(SkivorId skivor)
{
    return SkivorByte("TGID"_cc, skivor, kNoTeam);
}

TeamId FranSkivorCltf(SkivorId skivor)
{
    return SkivorByte("CLTF"_cc, skivor, kNoTeam);
}

int32_t FranSkivorSalary(SkivorId skivor)
{
    return SkivorByte("CSAL"_cc, skivor, 0);
}

int32_t FranSkivorContractValue(SkivorId skivor)
{
    int32_t length = 0;
    int32_t salary = 0;
    if (DbExec("select CCLN into ?, CSAL into ? from SKVR where CCID = ?"_q, &length, &salary, skivor) != DbResult::Ok)
        return 0;
    // Uses the whole length in CCLN, not the years left in CCYL: 4 years at 12 are worth 48 even
    // in the last year.
    return length * salary;
}

int32_t FranSkivorYearsLeft(SkivorId skivor)
{
    return SkivorByte("CCYL"_cc, skivor, 0);
}

DbResult FranSetSkivorYearsLeft(SkivorId skivor, int32_t years)
{
    return SetSkivorField("CCYL"_cc, skivor, years);
}

int32_t FranSkivorCrat(SkivorId skivor)
{
    return SkivorByte("CRAT"_cc, skivor, kNeutralTrust);
}

std::optional<SkivorId> FranSkivorByTeamRole(TeamId team, StaffPost post)
{
    SkivorId skivor = kNoSkivor;
    // A vacant post and a failed read look alike to the caller: both give nullopt.
    if (DbExec("select CCID into ? from SKVR where TGID = ? and COPS = ?"_q, &skivor, team, post) != DbResult::Ok)
        return std::nullopt;
    return skivor;
}

int32_t FranSkivorTrust(SkivorId skivor)
{
    return SkivorByte("TRUS"_cc, skivor, kNeutralTrust);
}

core::Real24 FranSkivorTrustFraction(SkivorId skivor)
{
    return core::Real24(FranSkivorTrust(skivor)) * kTrustScale;
}

DbResult FranSetSkivorTrust(SkivorId skivor, int32_t trust)
{
    // The cast keeps the low eight bits, so a value outside 0 to 255 wraps instead of being
    // clamped. Callers that do sums limit the result first, as the two functions below do.
    return SetSkivorField("TRUS"_cc, skivor, static_cast<uint8_t>(trust));
}

DbResult FranSkivorAddTrust(SkivorId skivor, int32_t amount)
{
    // Only the upper end is limited here, so the amount should not be negative; use
    // FranSkivorSubTrust to lower trust.
    return FranSetSkivorTrust(skivor, std::min(FranSkivorTrust(skivor) + amount, kFullTrust));
}

DbResult FranSkivorSubTrust(SkivorId skivor, int32_t amount)
{
    // Taking 45 from a trust of 30 gives 0; without the limit, -15 would be stored as 241.
    return FranSetSkivorTrust(skivor, std::max(FranSkivorTrust(skivor) - amount, kLowestTrust));
}

TrustBand FranTrustBand(int32_t trust)
{
    // Cut to a byte as the setters do, so the band is that of the value as stored: 70 and up is
    // High, 40 to 69 Middling, below 40 Low.
    const int32_t value = static_cast<uint8_t>(trust);
    if (value >= kHighTrust)
        return TrustBand::High;
    return value < kLowTrust ? TrustBand::Low : TrustBand::Middling;
}

TrustBand FranSkivorTrustClass(SkivorId skivor)
{
    return FranTrustBand(FranSkivorTrust(skivor));
}

// The counts are bytes: a full one stays full rather than wrap to none.
DbResult FranSkivorIncEvsm(SkivorId skivor)
{
    // A full count fails the condition, so no row matches, and AllowNoRow is there to accept that.
    // An unknown skivor therefore passes without an error too.
    return AllowNoRow(DbExec("update SKVR set EVSM = EVSM + 1 where CCID = ? and EVSM < ?"_q, skivor, kMostEventCount));
}

DbResult FranSkivorIncEvpl(SkivorId skivor)
{
    return AllowNoRow(DbExec("update SKVR set EVPL = EVPL + 1 where CCID = ? and EVPL < ?"_q, skivor, kMostEventCount));
}

DbResult FranSkivorClearEvsm(SkivorId skivor)
{
    return SetSkivorField("EVSM"_cc, skivor, 0);
}

DbResult FranSkivorClearEvpl(SkivorId skivor)
{
    return SetSkivorField("EVPL"_cc, skivor, 0);
}

DbResult FranSkivorEvplEvsm(SkivorId skivor, int32_t& evpl, int32_t& evsm)
{
    return DbExec("select EVPL into ?, EVSM into ? from SKVR where CCID = ?"_q, &evpl, &evsm, skivor);
}

int32_t FranSkivorCareerRows(SkivorId skivor)
{
    return DbCount("select * from CHCA where CCID = ?"_q, skivor);
}

int32_t FranChliCount(SkivorId mentor)
{
    return DbCount("select * from CHLI where LHID = ?"_q, mentor);
}

StaffPost SkvrRoleFromAbbrev(std::string_view abbreviation)
{
    // Compares the abbreviation of each post in turn; text that matches none gives
    // StaffPost::None.
    const auto found = std::ranges::find(kStaffPosts, abbreviation, StaffPostAbbreviation);
    return found == kStaffPosts.end() ? StaffPost::None : *found;
}

int32_t FranTeamCount()
{
    return DbCount("select * from TEAM"_q);
}

int32_t FranTeamTcsa(TeamId team)
{
    return DbValueOr(0, "select TCSA from TEAM where TGID = ?"_q, team);
}

int32_t FranTeamStaffSalary(TeamId team)
{
    // Summed afresh and with expired contracts included, so it can be higher than the TCSA that
    // FranTeamTcsa reads.
    return AssistantPay(team, Contracts::All);
}

DbResult FranUpdateTeamStaffPayroll(TeamId team)
{
    // The budget checks below read this stored total, so it has to be written again after a change
    // of staff, salary or years left.
    return DbExec("update TEAM set TCSA = ? where TGID = ?"_q, AssistantPay(team, Contracts::RunningOnly), team);
}

DbResult FranUpdateAllTeamsStaffPayroll()
{
    // The first failure ends the pass; teams before it keep their new totals.
    for (const TeamId team : LeagueTeams())
        DB_TRY(FranUpdateTeamStaffPayroll(team));
    return DbResult::Ok;
}

StaffBudget FranOwnerSalaryBudget(TeamId team)
{
    const DollarBudget budget = OwnerBudgetDollars(team);
    return {ToSalaryUnits(budget.plain, budget.unit), ToSalaryUnits(budget.raised, budget.unit)};
}

StaffBudget FranStaffBudgetLeft(TeamId team)
{
    const StaffBudget budget = FranOwnerSalaryBudget(team);
    const int32_t payroll = FranTeamTcsa(team);
    // An overspent budget shows as 0, not as a negative amount. With budgets of 160 and 176 and a
    // payroll of 170, 0 is left of the plain one and 6 of the raised one.
    return {std::max(budget.plain - payroll, 0), std::max(budget.raised - payroll, 0)};
}

bool FranTeamOverBudget(TeamId team)
{
    // Only the plain budget counts, and a payroll equal to it is not over.
    return FranOwnerSalaryBudget(team).plain < FranTeamTcsa(team);
}

DbResult FranPtbsClear()
{
    return DbExec("delete from PTBS"_q);
}

DbResult FranPbotClear()
{
    return DbExec("delete from PBOT"_q);
}

DbResult FranPbotDecay()
{
    // Rows at 1 go before the halving. In the other order, a row at 2 or 3 would drop to 1 and be
    // deleted in the same call; this way a 5 goes to 2, then 1, and is deleted by the third call.
    DB_TRY(DbExec("delete from PBOT where BOOT = 1"_q));
    return AllowNoRow(DbExec("update PBOT set BOOT = BOOT / 2"_q));
}

}  // namespace franchise
