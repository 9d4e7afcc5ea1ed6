/*
 * Works through contracts one day at a time, keeping no progress in memory: each day's candidates
 * are read from the database again. CpuContractDaily turns the calendar into a number of days
 * left, and CpuContractDay takes the teams in turn. For a team, CpuCapRestructure handles
 * contracts that still run, then CpuResignExpiring handles expired ones and holdouts, each taking
 * only a share of its candidates. Once the window has closed, CpuReleaseAllExpiring lets go the
 * expired players who remain.
 */
#include "franchise/personnel/market/cpu_contracts.h"

#include "franchise/personnel/contracts/asking_terms.h"
#include "franchise/personnel/contracts/contract_amounts.h"
#include "franchise/personnel/contracts/contract_write.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/market/market_teams.h"
#include "franchise/personnel/market/releases.h"
#include "franchise/personnel/market/restricted.h"
#include "franchise/season/calendar.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/milestones.h"
#include "franchise/season/progress_pump.h"

#include <algorithm>

namespace franchise {
namespace {

constexpr int32_t kPercent = 100;
constexpr int32_t kRounding = 50;
constexpr int32_t kChanceDrawEnd = 101;
/// A contract is worth reworking while at least half of it is left.
constexpr int32_t kReworkShareLeft = 50;
/// Players this important, or holding out, are never let go by chance.
constexpr int32_t kKeepImportance = 85;
constexpr int32_t kLetGoFromYearsPro = 2;
/// Work is done on the first four days of each week of the window.
constexpr std::array<int32_t, 3> kRestDays{0, 5, 6};

/// How many of `count` candidates one day handles when the rest of the work is spread over `days`.
int32_t DailyShare(int32_t count, int32_t days)
{
    // The last day takes everybody, and a zero or negative day count never reaches the division.
    if (days <= 1)
        return count;
    // Rounds to the nearest whole player: 10 over 4 days is 250, plus 50 is 300, so 3. One player
    // over 4 days gives 75 and so 0; he waits until two days are left, when 50 plus 50 gives 1.
    return (count * kPercent / days + kRounding) / kPercent;
}

PlayerId TaggedPlayer(TeamId team)
{
    return DbValueOr(kNoPlayer, "select PGID from PFTA where TGID = ?"_q, team);
}

// HolderRead leaves `importance` at 0. CpuResignExpiring fills it in from its working copy before
// LetsGo needs it, and Restructure does without it.
struct Holder {
    PlayerId player = kNoPlayer;
    int32_t overall = 0;
    int32_t pride = 0;
    int32_t stage = 0;
    int32_t yearsPro = 0;
    int32_t importance = 0;
    int32_t holdout = 0;
    PlayerContract contract;
};

DbResult HolderRead(PlayerId player, Holder& holder)
{
    holder.player = player;
    DB_TRY(DbExec("select POVR into ?, PLPL into ?, PCPH into ?, PYRP into ?, PFHO into ? from PLAY where PGID = ?"_q,
                  &holder.overall, &holder.pride, &holder.stage, &holder.yearsPro, &holder.holdout, player));
    return PlayerContractRead(player, holder.contract);
}

// Either measure is enough: in phase 1 a pride of 50 misses the 59, but an overall of 80 still
// keeps him.
bool WorthKeeping(const Holder& holder)
{
    const ContractClassRule& rule = ContractClassRuleOf(holder.stage);
    return holder.pride >= rule.keepPride || holder.overall >= rule.keepOverall;
}

// The hook hears of the release only after it has succeeded, so a failing hook returns its error
// with the release already made.
DbResult Release(PlayerId player, TeamId team)
{
    DB_TRY(PlayerRelease(player, team));
    return ContractDecisionNotify(ContractDecision::Released, player);
}

DbResult Renew(PlayerId player, TeamId team, const ContractTerms& terms)
{
    DB_TRY(ContractSign(player, team, terms));
    return ContractDecisionNotify(ContractDecision::Signed, player);
}

/// Rewrites a contract that a new one would make cheaper this season, or lets go a player who costs more than the
/// market would ask of him. `acted` when it did either.
DbResult Restructure(TeamId team, const Holder& holder, bool tagged, bool bonusStays, bool& acted)
{
    acted = false;
    const PlayerContract& old = holder.contract;
    // The length is checked before it divides. With 2 of 5 years left the share is 40 and the
    // contract is left alone; with 3 of 5 it is 60 and goes on.
    if (!IsContractLength(old.terms.years) || old.yearsLeft * kPercent / old.terms.years < kReworkShareLeft)
        return DbResult::Ok;
    if (ContractBonusHeavy(old.terms) && !CalBeforeJuneFirst())
        return DbResult::Ok;
    if (WorthKeeping(holder) || tagged) {
        ContractTerms ask;
        DB_TRY(ResignAskingTerms(holder.player, team, {}, SalaryFloor::Applied, ask));
        // An untagged player is signed again only for a real saving, so equal figures change
        // nothing. A tagged one is signed again even without a saving, and never reaches the
        // release below.
        if (old.capFigure - RenewedCapFigure(old, ask) > 0 || tagged) {
            DB_TRY(Renew(holder.player, team, ask));
            acted = true;
        }
        return DbResult::Ok;
    }
    ContractTerms market;
    DB_TRY(FaAskingTerms(holder.player, {}, AskBasis::Fresh, SalaryFloor::Applied, market));
    DeadMoney dead;
    if (bonusStays)
        DB_TRY(PlayerDeadMoney(holder.player, dead));
    // What he still costs after leaving counts against the release. A figure of 1000 with dead
    // money of 300 and a market charge of 600 saves 100, so he goes; at a charge of 700 he stays.
    if (old.capFigure - dead.far - dead.near - ContractSeasonCharge(market) > 0) {
        DB_TRY(Release(holder.player, team));
        acted = true;
    }
    return DbResult::Ok;
}

struct ExpiringRules {
    bool userRun = false;
    bool capOn = false;
    int32_t cap = 0;
    bool valueTest = false;  ///< REIN.ROST
};

bool LetsGo(const ExpiringRules& rules, const Holder& holder)
{
    const ContractClassRule& rule = ContractClassRuleOf(holder.stage);
    // The draw comes last, so a random number is used up only for a player who can really be let
    // go by chance.
    if (!rules.userRun && holder.yearsPro >= kLetGoFromYearsPro && holder.importance < kKeepImportance &&
        holder.holdout == 0 && FranRandom(1, kChanceDrawEnd) < rule.letGoChance)
        return true;
    // Unlike the draw, this test holds for the user's team too, and he must fall short on both
    // measures.
    return rules.valueTest && holder.pride < rule.keepPride && holder.overall < rule.keepOverall;
}

DbResult ResignOne(TeamId team, const ExpiringRules& rules, const Holder& holder, int32_t& payroll)
{
    if (LetsGo(rules, holder))
        return Release(holder.player, team);
    ContractTerms ask;
    // Failing to get terms is not passed on as an error: he is released as if no agreement had
    // been reached.
    if (ResignAskingTerms(holder.player, team, {}, SalaryFloor::Applied, ask) != DbResult::Ok ||
        !IsContractLength(ask.years))
        return Release(holder.player, team);
    if (rules.capOn) {
        // His old figure is already in the payroll, so only the difference is added: 9000 with 700
        // replacing 500 gives 9200. Landing exactly on the cap is allowed, and `payroll` moves
        // only after a signing, so the next player is measured against it.
        const int32_t projected = payroll + RenewedCapFigure(holder.contract, ask) - holder.contract.capFigure;
        if (rules.cap < projected)
            return Release(holder.player, team);
        DB_TRY(Renew(holder.player, team, ask));
        payroll = projected;
        return DbResult::Ok;
    }
    return Renew(holder.player, team, ask);
}

}  // namespace

DbResult CpuContractDaily()
{
    const Slot now = CalNow();
    const Slot start = CalEventSlot(Milestone::ResigningStart);
    const Slot end = CalEventSlot(Milestone::ResigningEnd);
    if (!CalNowInPeriod(Period::Resigning)) {
        // Holds for one day after the window's end, and is tested before the rest days, so the
        // weekday can't hold up the final releases.
        if (CalNowInPeriod(Period::Restricted) && end < now && now <= end + kSlotsPerDay)
            return CpuReleaseAllExpiring();
        return DbResult::Ok;
    }
    const int32_t weekday = now / kSlotsPerDay % kDaysPerWeek;
    if (std::ranges::find(kRestDays, weekday) != kRestDays.end())
        return DbResult::Ok;
    // After the first day the share is reckoned from the time left, never below one day. Rest days
    // count among the days left.
    if (now - start > kSlotsPerDay)
        return CpuContractDay(end - now <= kSlotsPerDay ? 1 : (end - now) / kSlotsPerDay);
    return CpuContractDay((end - start) / kSlotsPerDay);
}

DbResult CpuContractDay(int32_t daysLeft)
{
    for (const TeamId team : LeagueTeams()) {
        const bool userRun = HeadSkivorFlag(team, "CFUC"_cc).value_or(false);
        if (!HeadSkivorFlag(team, "CFRP"_cc).value_or(false))
            continue;
        DB_TRY(CpuCapRestructure(team, daysLeft));
        // `and` binds tighter than `or`, so the team has to be named in both halves.
        if (DbExists("select * from PLAY where TGID = ? and PFHO = 1 or TGID = ? and PCYL = 0"_q, team, team))
            DB_TRY(CpuResignExpiring(team, userRun ? TeamRunBy::User : TeamRunBy::Computer, daysLeft));
    }
    return DbResult::Ok;
}

DbResult CpuCapRestructure(TeamId team, int32_t daysLeft)
{
    bool capOn = false;
    DB_TRY(SalaryCapEnforced(capOn));
    if (!capOn) {
        ProgressPump();
        return DbResult::Ok;
    }
    const PlayerId tagged = TaggedPlayer(team);
    const bool bonusStays = DbValueOr(0, "select OSCP from GOPT"_q) == 1;
    // The candidates are counted as the share of the day's work is taken from them: a player in the first season
    // of his contract is none.
    std::vector<PlayerId> candidates;
    {
        PlayerId player = kNoPlayer;
        int32_t yearsLeft = 0;
        int32_t years = 0;
        // Holdouts and expired contracts are left to CpuResignExpiring. Shutting out kNoPlayer
        // also means that a team without a tag, whose `tagged` is kNoPlayer, matches no candidate.
        DbScan rows("select PGID into ?, PCYL into ?, PCON into ? from PLAY where TGID = ? and PCPH != 0 and PCYL != 0 "
                    "and PFHO = 0 and PGID != ?"_q,
                    &player, &yearsLeft, &years, team, kNoPlayer);
        while (rows.Next())
            if (yearsLeft != years)
                candidates.push_back(player);
        DB_TRY(rows.Result());
    }
    int32_t allowed = DailyShare(static_cast<int32_t>(candidates.size()), daysLeft);
    for (const PlayerId player : candidates) {
        if (allowed <= 0)
            break;
        Holder holder;
        DB_TRY(HolderRead(player, holder));
        bool acted = false;
        DB_TRY(Restructure(team, holder, player == tagged, bonusStays, acted));
        // Only a rework or release uses up the share; players with nothing to gain are passed over
        // and the next is tried.
        allowed -= acted ? 1 : 0;
    }
    ProgressPump();
    return DbResult::Ok;
}

DbResult CpuResignExpiring(TeamId team, TeamRunBy runBy, int32_t daysLeft)
{
    ExpiringRules rules;
    rules.userRun = runBy == TeamRunBy::User;
    DB_TRY(SalaryCapUnits(rules.cap));
    DB_TRY(SalaryCapEnforced(rules.capOn));
    int32_t payroll = 0;
    DB_TRY(DbExec("select TMSA into ? from TEAM where TGID = ?"_q, &payroll, team));
    rules.valueTest = DbValueOr(0, "select ROST from REIN"_q) == 1;

    std::vector<std::pair<PlayerId, int32_t>> candidates;
    {
        WorkingTable copy;
        DB_TRY(TeamPlayersCopy(team, CopyRating::TeamView, copy));
        PlayerId player = kNoPlayer;
        int32_t importance = 0;
        int32_t holdout = 0;
        int32_t yearsLeft = 0;
        int32_t yearsPro = 0;
        int32_t years = 0;
        // Holdouts come first, then shorter contracts, then the more important players, so these
        // get the cap room before the rest.
        DbScan rows("select PGID into ?, PIMP into ?, PFHO into ?, PCYL into ?, PYRP into ?, PCON into ? from ? "
                    "order by PFHO desc, PCON, PIMP desc"_q,
                    &player, &importance, &holdout, &yearsLeft, &yearsPro, &years, copy.Id().table);
        // A holdout qualifies even with years left on his contract.
        while (rows.Next())
            if (holdout == 1 || (yearsLeft == 0 && !IsRestrictedFreeAgent(yearsPro, years, yearsLeft)))
                candidates.emplace_back(player, importance);
        DB_TRY(rows.Result());
    }
    const int32_t allowed = DailyShare(static_cast<int32_t>(candidates.size()), daysLeft);
    // Here each player handled uses up the share, whether signed or released.
    for (int32_t i = 0; i < allowed && i < std::ssize(candidates); ++i) {
        Holder holder;
        DB_TRY(HolderRead(candidates[static_cast<size_t>(i)].first, holder));
        holder.importance = candidates[static_cast<size_t>(i)].second;
        DB_TRY(ResignOne(team, rules, holder, payroll));
    }
    ProgressPump();
    return DbResult::Ok;
}

DbResult CpuReleaseExpiring(TeamId team)
{
    std::vector<PlayerId> expiring;
    {
        PlayerId player = kNoPlayer;
        int32_t yearsPro = 0;
        int32_t years = 0;
        DbScan rows("select PGID into ?, PYRP into ?, PCON into ? from PLAY where TGID = ? and PCYL = 0"_q, &player,
                    &yearsPro, &years, team);
        // The query picks only PCYL = 0, hence the fixed 0 for the years left.
        while (rows.Next())
            if (!IsRestrictedFreeAgent(yearsPro, years, 0))
                expiring.push_back(player);
        DB_TRY(rows.Result());
    }
    for (const PlayerId player : expiring)
        DB_TRY(Release(player, team));
    return DbResult::Ok;
}

// Covers the league's teams without asking for the CFRP flag that CpuContractDay requires. The
// first failure stops it, leaving later teams untouched.
DbResult CpuReleaseAllExpiring()
{
    for (const TeamId team : LeagueTeams())
        DB_TRY(CpuReleaseExpiring(team));
    return DbResult::Ok;
}

}  // namespace franchise
