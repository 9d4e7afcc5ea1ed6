#include "franchise/personnel/market/signing_sweeps.h"

#include "franchise/data/people_queries.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/market/cap_relief.h"
#include "franchise/personnel/market/free_agency.h"
#include "franchise/personnel/market/market_teams.h"
#include "franchise/personnel/roster/team_ratings.h"
#include "franchise/records/money/payroll.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/progress_pump.h"

#include <algorithm>

namespace franchise {
namespace {

/// A team with more players makes room before it signs one.
constexpr int32_t kRosterRoomLimit = 54;
/// The weak positions of an upgrade are those ranked in the league's last 70 percent.
constexpr int32_t kWeakRankPercent = 30;
constexpr int32_t kPercent = 100;
constexpr int32_t kUpgradePercent = 110;
/// What the user hears of a roster that had to be filled for him, and what it costs him with his staff.
constexpr auto kRosterFilledMail = static_cast<MailType>(74);
constexpr int32_t kRosterFixTrustLoss = 3;

CpuRosterHook& Hook()
{
    static CpuRosterHook hook;
    return hook;
}

DbResult HookCall(PlayerId player, TeamId team, SweepEvent event)
{
    return Hook() ? Hook()(player, team, event) : DbResult::Ok;
}

/// Whether anything lists the pool between its building and its cleaning up.
enum class PoolUse : uint8_t { Listed, Unread };

/// Builds the pool as a sweep needs it, and leaves it as it found it. A running period's pool, with its offers,
/// is used as it stands.
class PoolForSweep {
public:
    PoolForSweep(FaPoolOptions wanted, PoolUse use) : wanted_(wanted), use_(use) {}
    PoolForSweep(const PoolForSweep&) = delete;
    PoolForSweep& operator=(const PoolForSweep&) = delete;

    DbResult Prepare()
    {
        if (DbValueOr(0, "select SOST from FAIN"_q) == 1)
            return DbResult::Ok;
        if (FaPoolActive() && FaFlags() == wanted_)
            return DbResult::Ok;
        if (FaPoolActive()) {
            saved_ = FaFlags();
            savedMode_ = FaPoolMode();
            DB_TRY(FaCleanup());
        }
        built_ = true;
        // A sweep with no team to serve reads nothing, and a full pool would cost an ask for every free agent
        // before every game.
        if (use_ == PoolUse::Unread)
            return FaBuildUnreadPool(FaMode::OneDay, wanted_);
        return FaBuildPool(FaMode::OneDay, wanted_);
    }

    /// Every step runs.
    DbResult Restore()
    {
        if (!built_)
            return DbResult::Ok;
        built_ = false;
        DbResult result = FaCleanup();
        if (saved_)
            result = FirstFailure(result, FaBuildPool(savedMode_, *saved_));
        return result;
    }

private:
    FaPoolOptions wanted_;
    PoolUse use_;
    std::optional<FaPoolOptions> saved_;
    FaMode savedMode_ = FaMode::OneDay;
    bool built_ = false;
};

DbResult InjuredFreeAgents(std::vector<PlayerId>& players)
{
    players.clear();
    PlayerId player = kNoPlayer;
    DbScan rows("select PGID into ? from INJY inner join PLAY on INJY.PGID = PLAY.PGID where PLAY.TGID = ?"_q, &player,
                kFreeAgentTeam);
    while (rows.Next())
        players.push_back(player);
    return rows.Result();
}

int32_t Payroll(TeamId team)
{
    return DbValueOr(0, "select TMSA from TEAM where TGID = ?"_q, team);
}

struct SweepTeam {
    TeamId team = kNoTeam;
    bool done = false;
    bool userRun = false;
    RosterPositionMask tried;
    int32_t signings = 0;  ///< no team signs more than a whole roster in one sweep
};

struct SweepRules {
    RosterMeasure measure = RosterMeasure::All;
    bool capOn = false;
    int32_t cap = 0;
};

RosterPositionMask NeedMask(const SweepTeam& t, const RosterCounts& counts, const SweepRules& rules)
{
    RosterPositionMask mask;
    for (const RosterPosition position : kRosterPositions) {
        const auto i = IndexOf(position);
        mask[i] = counts.players[i] < PositionStarterDemand(PosScheme::Roster, static_cast<int32_t>(i)) && !t.tried[i];
    }
    if (mask.any())
        return mask;
    for (const RosterPosition position : kRosterPositions) {
        const auto i = IndexOf(position);
        const bool short_ = rules.measure == RosterMeasure::All
                                ? counts.players[i] < PosRosterNeed(position)
                                : counts.players[i] - counts.unavailable[i] < PosActiveNeed(position);
        mask[i] = short_ && !t.tried[i];
    }
    return mask;
}

DbResult Candidate(const SweepTeam& t, const SweepRules& rules, RosterPositionMask mask,
                   std::span<const PlayerId> excluded, std::optional<FreeAgent>& found)
{
    FaSearch search;
    search.positions = mask;
    search.excluded = excluded;
    if (!rules.capOn) {
        search.order = DbOrderKey{"PWRA"_cc, DbDirection::Descending};
        return FaBestAvailable(t.team, search, found);
    }
    // Room under the cap is signed: a team over it has none.
    const int32_t room = rules.cap - Payroll(t.team);
    if (room > 0) {
        search.order = DbOrderKey{"PSRR"_cc, DbDirection::Descending};
        search.budget = room;
        DB_TRY(FaBestAvailable(t.team, search, found));
        if (found)
            return DbResult::Ok;
    }
    search.order = DbOrderKey{"PECS"_cc, DbDirection::Ascending};
    search.budget.reset();
    return FaBestAvailable(t.team, search, found);
}

/// Makes room for him on the roster and under the cap; false when it can't.
DbResult MakeRoom(const SweepTeam& t, const SweepRules& rules, const FreeAgent& agent, bool& room)
{
    room = false;
    if (rules.capOn && t.userRun && agent.askCapFigure > rules.cap - Payroll(t.team))
        return DbResult::Ok;
    RosterCounts counts;
    DB_TRY(RosterCountByPosition(t.team, PosScheme::Roster, counts, RosterMeasure::All));
    if (counts.total > kRosterRoomLimit) {
        int32_t released = 0;
        DB_TRY(RosterSurplusRelease(t.team, PosScheme::Roster, 1, released));
        if (released == 0)
            return DbResult::Ok;
    }
    const int32_t over = agent.askCapFigure + Payroll(t.team) - rules.cap;
    if (rules.capOn && over > 0) {
        int32_t freed = 0;
        DB_TRY(CpuCapRelief(t.team, PosScheme::Roster, static_cast<int32_t>(agent.rosterPosition), over, freed));
        if (freed < over)
            return DbResult::Ok;
    }
    room = true;
    return DbResult::Ok;
}

/// One visit: the team signs one player for a hole, or is done.
DbResult SweepVisit(SweepTeam& t, const SweepRules& rules)
{
    RosterCounts counts;
    DB_TRY(RosterCountByPosition(t.team, PosScheme::Roster, counts, rules.measure));
    std::vector<PlayerId> excluded;
    DB_TRY(InjuredFreeAgents(excluded));
    while (true) {
        const RosterPositionMask mask = NeedMask(t, counts, rules);
        if (mask.none()) {
            t.done = true;
            return DbResult::Ok;
        }
        std::optional<FreeAgent> found;
        DB_TRY(Candidate(t, rules, mask, excluded, found));
        if (!found) {
            t.tried |= mask;
            continue;
        }
        bool room = false;
        DB_TRY(MakeRoom(t, rules, *found, room));
        if (!room) {
            excluded.push_back(found->player);
            continue;
        }
        DB_TRY(FaSign(found->player, t.team, found->ask));
        t.done = ++t.signings >= kMaxRosterSize;
        return HookCall(found->player, t.team, SweepEvent::HoleFilled);
    }
}

DbResult SweepPasses(std::vector<SweepTeam>& teams, const SweepRules& rules)
{
    while (std::ranges::any_of(teams, [](const SweepTeam& t) { return !t.done; })) {
        for (SweepTeam& t : teams) {
            if (t.done)
                continue;
            DB_TRY(SweepVisit(t, rules));
            ProgressPump();
        }
        std::ranges::reverse(teams);
    }
    return DbResult::Ok;
}

DbResult SweepRulesRead(SweepRules& rules)
{
    DB_TRY(SalaryCapUnits(rules.cap));
    return SalaryCapEnforced(rules.capOn);
}

/// Runs the passes with the pool prepared, and leaves the pool as it was whatever happens.
template <class Team>
PoolUse UseOf(const std::vector<Team>& teams)
{
    return teams.empty() ? PoolUse::Unread : PoolUse::Listed;
}

template <class Passes>
DbResult WithPool(FaPoolOptions options, PoolUse use, Passes passes)
{
    DB_TRY(HookCall(kNoPlayer, kNoTeam, SweepEvent::Started));
    // The pool is listed and relisted many times over; the pay scales stand still meanwhile.
    const SalaryTiersHold tiers;
    // A hook may look at the pool, so only a sweep without teams and without a hook leaves it unread.
    PoolForSweep pool(options, Hook() ? PoolUse::Listed : use);
    DbResult result = pool.Prepare();
    if (result == DbResult::Ok)
        result = passes();
    result = FirstFailure(result, pool.Restore());
    DB_TRY(result);
    return HookCall(kNoPlayer, kNoTeam, SweepEvent::Ended);
}

bool RosterComplete(const RosterCounts& counts)
{
    for (const RosterPosition position : kRosterPositions) {
        const auto i = IndexOf(position);
        if (counts.players[i] < PosRosterNeed(position) ||
            counts.players[i] - counts.unavailable[i] < PosActiveNeed(position))
            return false;
    }
    return true;
}

/// One visit of the upgrade signings; `leaves` when the team has nothing more to buy.
DbResult UpgradeVisit(TeamId team, const SweepRules& rules, int32_t weakRank, bool& leaves)
{
    leaves = true;
    RosterCounts counts;
    DB_TRY(RosterCountByPosition(team, PosScheme::Roster, counts, RosterMeasure::Available));
    RosterPositionMask weak;
    // A league whose teams are not yet ranked shows no weak position.
    DB_TRY(AllowNoRow(TeamWeakGroupsFromRank(team, weakRank, {}, weak)));
    if (!RosterComplete(counts) || weak.none())
        return DbResult::Ok;
    const int32_t payroll = Payroll(team);
    // A team at or over the cap buys nobody.
    if (payroll >= rules.cap)
        return DbResult::Ok;
    PerRosterPosition<int32_t> strength{};
    DB_TRY(TeamRosterPositionStrength(team, StarterRules{}, strength));
    FaSearch search;
    search.order = DbOrderKey{"PWRA"_cc, DbDirection::Descending};
    search.positions = weak;
    for (size_t i = 0; i < strength.size(); ++i)
        search.lowestOveralls[i] = strength[i] * kUpgradePercent / kPercent;
    search.budget = rules.cap - payroll;
    std::vector<PlayerId> excluded;
    DB_TRY(InjuredFreeAgents(excluded));
    while (true) {
        search.excluded = excluded;
        std::optional<FreeAgent> found;
        DB_TRY(FaBestAvailable(team, search, found));
        if (!found)
            return DbResult::Ok;
        if (counts.total > kRosterRoomLimit) {
            excluded.push_back(found->player);
            continue;
        }
        DB_TRY(FaSign(found->player, team, found->ask));
        leaves = false;
        return HookCall(found->player, team, SweepEvent::Upgraded);
    }
}

DbResult TeamSweepsBoth(TeamId team)
{
    const std::array teams{team};
    DB_TRY(CpuFreeAgentSweep(teams, RosterMeasure::All));
    return CpuFreeAgentSweep(teams, RosterMeasure::Available);
}

/// Both sweeps, and once more after the team's dead money is forgiven.
DbResult TeamFill(TeamId team, bool& forgiven)
{
    forgiven = false;
    if (TeamSweepsBoth(team) == DbResult::Ok)
        return DbResult::Ok;
    forgiven = true;
    DB_TRY(CapChargesClear(team));
    return TeamSweepsBoth(team);
}

}  // namespace

void CpuRosterHookSet(CpuRosterHook hook)
{
    Hook() = std::move(hook);
}

DbResult CpuFreeAgentSweep(std::span<const TeamId> list, RosterMeasure measure)
{
    std::vector<SweepTeam> teams;
    for (const TeamId team : list)
        teams.push_back({team, false, false, {}, 0});
    const auto count = static_cast<int32_t>(teams.size());
    for (int32_t i = 0; i < count; ++i)
        std::swap(teams[static_cast<size_t>(i)], teams[static_cast<size_t>(FranRandom(0, count))]);
    for (SweepTeam& t : teams)
        t.userRun = HeadSkivorFlag(t.team, "CFUC"_cc).value_or(false);
    SweepRules rules;
    rules.measure = measure;
    DB_TRY(SweepRulesRead(rules));
    return WithPool({.weighByPosition = true, .oneSeason = true}, UseOf(teams),
                    [&] { return SweepPasses(teams, rules); });
}

DbResult CpuFreeAgentSweepBoth(std::span<const TeamId> teams)
{
    DB_TRY(CpuFreeAgentSweep(teams, RosterMeasure::All));
    return CpuFreeAgentSweep(teams, RosterMeasure::Available);
}

DbResult CpuUpgradeSignings()
{
    std::vector<TeamId> teams = TeamsWithHeadFlag("CFFA"_cc, MissingHead::Counted);
    const auto weakRank = static_cast<int32_t>(teams.size()) * kWeakRankPercent / kPercent;
    SweepRules rules;
    DB_TRY(SweepRulesRead(rules));
    return WithPool({.weighByPosition = false, .oneSeason = true}, UseOf(teams), [&]() -> DbResult {
        while (!teams.empty()) {
            const auto count = static_cast<int32_t>(teams.size());
            for (int32_t i = 0; i < count; ++i)
                std::swap(teams[static_cast<size_t>(i)], teams[static_cast<size_t>(FranRandom(0, count))]);
            std::vector<TeamId> staying;
            for (const TeamId team : teams) {
                bool leaves = true;
                DB_TRY(UpgradeVisit(team, rules, weakRank, leaves));
                if (!leaves)
                    staying.push_back(team);
                ProgressPump();
            }
            teams = std::move(staying);
        }
        return DbResult::Ok;
    });
}

DbResult UserRosterAutoFix(RosterFix fix)
{
    const TeamId team = FranUserTeamId();
    if (!IsLeagueTeamId(team))
        return DbResult::Ok;
    if (RosterIsLegal(team))
        return TeamRosterFixFlagSet(team, false);
    if (fix == RosterFix::CheckOnly)
        return DbResult::Ok;
    bool forgiven = false;
    DB_TRY(TeamFill(team, forgiven));
    if (!forgiven) {
        DB_TRY(MailInbox::Send(kRosterFilledMail, CalNowPlusWeek()));
        if (fix == RosterFix::FillAndLoseTrust)
            DB_TRY(FranSkivorSubTrust(FranUserSkivorId(), kRosterFixTrustLoss));
    }
    return TeamRosterFixFlagSet(team, false);
}

DbResult TeamRosterAutoFix(TeamId team, bool& wasComplete)
{
    wasComplete = RosterIsLegal(team);
    if (wasComplete)
        return DbResult::Ok;
    bool forgiven = false;
    const DbResult filled = TeamFill(team, forgiven);
    DB_TRY(TeamRosterFixFlagSet(team, filled != DbResult::Ok));
    return filled;
}

DbResult TeamRosterFixFlagSet(TeamId team, bool waiting)
{
    return DbExec("update TEAM set TFRI = ? where TGID = ?"_q, waiting ? 1 : 0, team);
}

DbResult TeamRosterFixFlagGet(TeamId team, bool& waiting)
{
    uint8_t value = 0;
    waiting = false;
    DB_TRY(DbExec("select TFRI into ? from TEAM where TGID = ?"_q, &value, team));
    waiting = value != 0;
    return DbResult::Ok;
}

}  // namespace franchise
