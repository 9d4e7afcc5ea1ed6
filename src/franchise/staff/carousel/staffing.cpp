#include "franchise/staff/carousel/staffing.h"

#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/season/fran_random.h"
#include "franchise/staff/carousel/staff_offers.h"
#include "franchise/staff/skivors/skivor_contracts.h"
#include "franchise/staff/skivors/skivor_preferences.h"
#include "franchise/staff/skivors/staff_model.h"

#include <array>
#include <vector>

namespace franchise {
namespace {

/// COTY.
enum class SkivorKind : int32_t { League, FormerPlayer, UserMade };

/// A uniformly random one of the skivors that the statement selects; kNoSkivor when there are none.
template <size_t N, class... Args>
DbResult RandomOf(SkivorId& chosen, DbQuery<N> query, const Args&... args)
{
    chosen = kNoSkivor;
    std::vector<SkivorId> matches;
    SkivorId skivor = kNoSkivor;
    DbScan rows(query, &skivor, args...);
    while (rows.Next())
        matches.push_back(skivor);
    DB_TRY(AllowNoRow(rows.Result()));
    if (!matches.empty())
        chosen = matches[static_cast<size_t>(FranRandom(0, static_cast<int32_t>(matches.size())))];
    return DbResult::Ok;
}

int32_t StandardLength(StaffPost post)
{
    return SkivorContractYearsRange(post).standard;
}

/// The team's best-paid assistant, salaries of nothing included; kNoSkivor when it has none.
DbResult HighestPaidAssistant(TeamId team, SkivorId& skivor)
{
    skivor = kNoSkivor;
    SkivorId candidate = kNoSkivor;
    int32_t post = 0;
    DbScan staff("select CCID into ?, COPS into ? from SKVR where TGID = ? order by CSAL desc"_q, &candidate, &post,
                 team);
    while (staff.Next())
        if (IsAssistantPost(static_cast<StaffPost>(post))) {
            skivor = candidate;
            break;
        }
    return AllowNoRow(staff.Result());
}

/// What the skivor would cost the team in a season of the post's standard contract.
DbResult SeasonCost(SkivorId skivor, TeamId team, StaffPost post, int64_t& cost)
{
    cost = 0;
    if (skivor == kNoSkivor)
        return DbResult::Ok;
    int32_t demand = 0;
    DB_TRY(SkivorDemandPerSeason(skivor, team, post, demand));
    cost = static_cast<uint32_t>(demand);
    return DbResult::Ok;
}

/// A new head skivor's standing with his owner: the weaker his team among the league's, the more credit he has.
DbResult HireStartRating(TeamId team, int32_t& rating)
{
    rating = 0;
    const OnDemandTable tuning("COIN"_cc);
    DB_TRY(tuning.Result());
    int32_t atBest = 0;
    int32_t atWorst = 0;
    DB_TRY(DbExec("select CRIB into ?, CRIR into ? from COIN"_q, &atBest, &atWorst));
    int32_t lowest = 0;
    int32_t highest = 0;
    int32_t own = 0;
    DB_TRY(DbExec("select min(TROV) into ?, max(TROV) into ? from TEAM where TGID <= ?"_q, &lowest, &highest,
                  kLastLeagueTeam));
    DB_TRY(DbExec("select TROV into ? from TEAM where TGID = ?"_q, &own, team));
    rating = lowest == highest ? atBest : atWorst - (atWorst - atBest) * (own - lowest) / (highest - lowest);
    return DbResult::Ok;
}

/// The fresh start of a head skivor's standing and of the running figures that his new team keeps on him.
DbResult HireFiguresReset(SkivorId skivor, TeamId team, int32_t rating)
{
    DB_TRY(DbExec("update SKVR set CRAT = ?, CRWS = 0, CWWS = 0, CDWS = 0, CPWS = 0, CSBS = 0 where CCID = ?"_q, rating,
                  skivor));
    return SkivorRunningBackShare(team, BackShareUpdate::Always);
}

}  // namespace

DbResult SkivorCandidatePick(TeamId team, StaffPost post, CandidateRole role, SkivorId& candidate)
{
    // Available: in the pool, or on a league team at the end of his contract (never one of the retired). Conditions
    // group from the right, so the last `or` takes only what follows the pool's test.
    if (role == CandidateRole::Any)
        return RandomOf(candidate,
                        "select CCID into ? from SKVR where CFUC = 0 and TGID = ? or CCYL = 0 and TGID <= ?"_q,
                        kFreeAgentTeam, kLastLeagueTeam);
    DB_TRY(RandomOf(candidate,
                    "select CCID into ? from SKVR where CLTF != ? and CFUC = 0 and COTY = ? and COPS = ? and "
                    "TGID = ? or CCYL = 0 and TGID <= ?"_q,
                    team, SkivorKind::League, post, kFreeAgentTeam, kLastLeagueTeam));
    if (candidate == kNoSkivor)
        DB_TRY(RandomOf(
            candidate,
            "select CCID into ? from SKVR where COTY = ? and COPS = ? and TGID = ? or CCYL = 0 and TGID <= ?"_q,
            SkivorKind::FormerPlayer, post, kFreeAgentTeam, kLastLeagueTeam));
    if (candidate == kNoSkivor)
        DB_TRY(RandomOf(
            candidate,
            "select CCID into ? from SKVR where CLTF != ? and CFUC = 0 and TGID = ? or CCYL = 0 and TGID <= ?"_q, team,
            kFreeAgentTeam, kLastLeagueTeam));
    return DbResult::Ok;
}

DbResult StaffHire(StaffTerms terms, bool& hired)
{
    hired = false;
    int32_t ownerMode = 0;
    DB_TRY(DbExec("select OOWN into ? from GOPT"_q, &ownerMode));
    int32_t rating = 0;
    DB_TRY(HireStartRating(terms.team, rating));
    if (ownerMode == 0) {
        // Without the owner's money there is no contract: he only joins the team, in the post that he is hired for.
        DB_TRY(DbExec("update SKVR set TGID = ?, COPS = ? where CCID = ?"_q, terms.team, terms.post, terms.skivor));
    } else {
        if (IsAssistantPost(terms.post)) {
            bool affordable = false;
            DB_TRY(SkivorAffordable(terms.team, terms.skivor, terms.post, affordable));
            if (!affordable)
                return HireFiguresReset(terms.skivor, terms.team, rating);
        }
        if (terms.length == 0)
            terms.length = StandardLength(terms.post);
        if (terms.salary == 0) {
            SkivorDemand demand;
            DB_TRY(SkivorSalaryDemand(terms.skivor, terms.team, terms.post, terms.length, demand));
            terms.salary = demand.salary;
        }
        bool poolOpen = false;
        DB_TRY(StaffPoolIsOpen(poolOpen));
        // A failed signing is no hire: its status is passed on.
        if (poolOpen) {
            // While the carousel runs a hire is an offer that can't be refused, signed at once.
            StaffReply reply = StaffReply::Failed;
            DB_TRY(StaffOfferMake(terms, StaffOfferKind::First, OfferForce::Forced, reply));
            if (!IsAccepted(reply))
                return DbResult::NoRow;
            DB_TRY(StaffOfferSign(terms));
        } else {
            DB_TRY(SkivorSign(terms));
        }
    }
    hired = true;
    return HireFiguresReset(terms.skivor, terms.team, rating);
}

DbResult StaffEnsurePost(TeamId team, StaffPost post, SkivorId& holder)
{
    DB_TRY(StaffPostHolder(team, post, holder));
    if (holder != kNoSkivor)
        return DbResult::Ok;
    SkivorId candidate = kNoSkivor;
    DB_TRY(SkivorCandidatePick(team, post, CandidateRole::Matching, candidate));
    if (candidate == kNoSkivor)
        return DbResult::Ok;
    bool hired = false;
    DB_TRY(StaffHire({candidate, team, post, 0, 0}, hired));
    holder = hired ? candidate : kNoSkivor;
    return DbResult::Ok;
}

DbResult StaffHireForPosition(TeamId team, StaffPost post, SkivorId& holder)
{
    DB_TRY(StaffEnsurePost(team, post, holder));
    if (holder != kNoSkivor)
        return DbResult::Ok;
    std::array<bool, kStaffPostCount> open{};
    std::array<SkivorId, kStaffPostCount> candidates{};
    candidates.fill(kNoSkivor);
    open[static_cast<size_t>(post)] = true;
    const int64_t budget = FranOwnerSalaryBudget(team).plain;
    // The post could not be filled as the staff stands: the dearest assistants go one by one, each leaving his post
    // open too, until the estimate for every open post fits the budget. When it still does not fit after all of them
    // have gone, the estimated candidates are hired anyway: StaffHire refuses those whom the team cannot pay, and an
    // empty staff helps nobody.
    for (;;) {
        SkivorId dearest = kNoSkivor;
        DB_TRY(HighestPaidAssistant(team, dearest));
        if (dearest == kNoSkivor)
            break;
        int32_t dearestPost = 0;
        DB_TRY(DbExec("select COPS into ? from SKVR where CCID = ?"_q, &dearestPost, dearest));
        open[static_cast<size_t>(dearestPost)] = true;
        DB_TRY(SkivorFire(dearest));
        // With staff changes switched off the firing changes nothing, and nothing can be made to fit.
        if (FranSkivorTeam(dearest) == team)
            break;
        bool fits = true;
        int64_t total = FranTeamTcsa(team);
        for (const StaffPost openPost : kStaffPosts) {
            const auto i = static_cast<size_t>(openPost);
            if (!open[i])
                continue;
            DB_TRY(SkivorCandidatePick(team, openPost, CandidateRole::Matching, candidates[i]));
            int64_t cost = 0;
            DB_TRY(SeasonCost(candidates[i], team, openPost, cost));
            total += cost;
            if (total > budget) {
                fits = false;
                break;
            }
        }
        if (fits)
            break;
    }
    for (const StaffPost openPost : kStaffPosts) {
        const auto i = static_cast<size_t>(openPost);
        if (!open[i] || candidates[i] == kNoSkivor)
            continue;
        bool hired = false;
        DB_TRY(StaffHire({candidates[i], team, openPost, 0, 0}, hired));
        if (openPost == post && hired)
            holder = candidates[i];
    }
    return DbResult::Ok;
}

DbResult StaffReplaceHighestPaid(TeamId team)
{
    SkivorId dearest = kNoSkivor;
    DB_TRY(HighestPaidAssistant(team, dearest));
    if (dearest == kNoSkivor)
        return DbResult::NoRow;
    int32_t post = 0;
    DB_TRY(DbExec("select COPS into ? from SKVR where CCID = ?"_q, &post, dearest));
    DB_TRY(SkivorFire(dearest));
    SkivorId holder = kNoSkivor;
    return StaffHireForPosition(team, static_cast<StaffPost>(post), holder);
}

DbResult HeadSkivorsEnsure()
{
    std::vector<TeamId> teams;
    TeamId listed = kNoTeam;
    DbScan league("select TGID into ? from TEAM where TGID <= ?"_q, &listed, kLastLeagueTeam);
    while (league.Next())
        teams.push_back(listed);
    DB_TRY(AllowNoRow(league.Result()));
    league.Close();
    DbResult result = DbResult::Ok;
    for (const TeamId team : teams) {
        if (DbCount("select * from SKVR where TGID = ? and COPS = ?"_q, team, StaffPost::Head) != 0)
            continue;
        SkivorId candidate = kNoSkivor;
        DB_TRY(SkivorCandidatePick(team, StaffPost::Head, CandidateRole::Matching, candidate));
        // A team for which the pool has nobody keeps its vacancy, and the call says so.
        if (candidate == kNoSkivor) {
            result = DbResult::NoRow;
            continue;
        }
        bool hired = false;
        DB_TRY(StaffHire({candidate, team, StaffPost::Head, 0, 0}, hired));
        if (!hired)
            result = DbResult::NoRow;
    }
    return result;
}

}  // namespace franchise
