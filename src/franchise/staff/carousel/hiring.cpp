#include "franchise/staff/carousel/hiring.h"

#include "franchise/data/on_demand.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/progress_pump.h"
#include "franchise/staff/carousel/staff_offers.h"
#include "franchise/staff/carousel/staff_pool.h"
#include "franchise/staff/skivors/skivor_value.h"
#include "franchise/staff/skivors/staff_model.h"

#include <cstdlib>
#include <numeric>
#include <vector>

namespace franchise {
namespace {

/// Two candidates this close in score are as good as each other, and the team keeps its former holder.
constexpr int32_t kFormerHolderMargin = 10;
/// A coordinator moves up when his score as head skivor reaches this share of the best.
constexpr float kPromotionShare = 0.75F;
constexpr float kPerScorePoint = 0.01010101F;
/// No carousel needs more rounds than this; past it the rounds go in circles and are stopped.
constexpr int32_t kMostPasses = 64;
constexpr std::string_view kCpuSignFailed = "Failed to sign CPU skivor.";
constexpr std::string_view kTeamSignFailed = "Failed to sign Team skivor.";
constexpr std::string_view kPoolExhausted = "No skivor of the pool can be had for a post that is still open.";

struct HiringState {
    HiringDiagnostic diagnostic;
};

HiringState state;

void Diagnose(std::string_view text)
{
    if (state.diagnostic)
        state.diagnostic(text);
}

/// The teams whose staff the computer handles: its own, and the user's when he leaves that to it.
DbResult ComputerHandledTeams(std::vector<TeamId>& teams)
{
    teams.clear();
    for (const TeamId team : LeagueTeams()) {
        int32_t user = 0;
        int32_t headActs = 0;
        DB_TRY(DbExec("select CFUC into ?, OFSI into ? from OWNR where TGID = ?"_q, &user, &headActs, team));
        if (user == 0 || headActs == 1)
            teams.push_back(team);
    }
    return DbResult::Ok;
}

template <class T>
void Shuffle(std::vector<T>& items)
{
    const auto count = static_cast<int32_t>(items.size());
    for (int32_t i = 0; i < count; ++i)
        std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(FranRandom(0, count))]);
}

/// A pool row in the order of the search.
struct PoolCandidate {
    SkivorId skivor = kNoSkivor;
    TeamId offerTeam = kNoTeam;
    int32_t score = 0;
};

DbResult ScoredPool(TeamId team, StaffPost post, bool everyPost, bool lowestFirst, std::vector<PoolCandidate>& pool)
{
    pool.clear();
    DB_TRY(StaffCandidatesScore(team, post, everyPost));
    PoolCandidate row;
    // The candidates are the pool's skivors who are to be had: out of work, or at the end of a league team's
    // contract. A coordinator put into the pool for his promotion stays under contract and is nobody's candidate.
    DbScan rows(lowestFirst ? "select CCID into ?, SCOT into ?, COWR into ? from OWSC inner join SKVR on SKVR.CCID = "
                              "OWSC.CCID where SKVR.TGID = ? or SKVR.CCYL = 0 and SKVR.TGID <= ? order by COWR"_q
                            : "select CCID into ?, SCOT into ?, COWR into ? from OWSC inner join SKVR on SKVR.CCID = "
                              "OWSC.CCID where SKVR.TGID = ? or SKVR.CCYL = 0 and SKVR.TGID <= ? order by COWR desc"_q,
                &row.skivor, &row.offerTeam, &row.score, kFreeAgentTeam, kLastLeagueTeam);
    while (rows.Next())
        pool.push_back(row);
    return AllowNoRow(rows.Result());
}

/// Where a skivor stands for an approach to him.
DbResult ApproachOf(SkivorId skivor, TeamId team, StaffPost post, ApproachFallback fallback, OutbidUser outbid,
                    StaffApproach& approach, TeamId& firedBy)
{
    approach = {};
    approach.skivor = skivor;
    approach.team = team;
    approach.post = post;
    approach.fallback = fallback;
    approach.outbidUser = outbid;
    DB_TRY(DbExec("select TGID into ?, CCYL into ?, COPS into ?, CLTF into ? from SKVR where CCID = ?"_q,
                  &approach.hisTeam, &approach.yearsLeft, &approach.hisPost, &firedBy, skivor));
    return AllowNoRow(DbExec("select SCOT into ? from OWSC where CCID = ?"_q, &approach.offerTeam, skivor));
}

/// The terms on which the team may have him, if it may.
DbResult TryCandidate(const StaffApproach& approach, StaffCandidateQuery& query, bool& taken)
{
    taken = false;
    bool may = false;
    DB_TRY(StaffMayApproach(approach, may));
    if (!may)
        return DbResult::Ok;
    int32_t length = 0;
    int32_t salary = 0;
    bool affordable = false;
    DB_TRY(StaffCpuOfferTerms(approach, length, salary, affordable));
    if (!affordable)
        return DbResult::Ok;
    query.candidate = approach.skivor;
    query.salary = salary;
    query.length = length;
    taken = true;
    return DbResult::Ok;
}

/// The team's former holder of the post and his score for it, when he is to be had; 0 otherwise.
DbResult FormerHolder(TeamId team, StaffPost post, SkivorId& former, int32_t& score)
{
    former = kNoSkivor;
    score = 0;
    TeamId hisTeam = kNoTeam;
    int32_t yearsLeft = 0;
    const DbResult read = DbExec("select CCID into ?, TGID into ?, CCYL into ? from SKVR where CLCT = ? and COPS = ?"_q,
                                 &former, &hisTeam, &yearsLeft, team, post);
    if (IsNoRow(read)) {
        former = kNoSkivor;
        return DbResult::Ok;
    }
    DB_TRY(read);
    if (hisTeam == kFreeAgentTeam || yearsLeft == 0)
        DB_TRY(SkivorFitForTeam(former, team, post, score));
    return DbResult::Ok;
}

DbResult SearchAttempt(StaffCandidateQuery& query, StaffPost searched, bool& found)
{
    found = false;
    const bool fallback = searched != query.post;
    std::vector<PoolCandidate> pool;
    DB_TRY(ScoredPool(query.team, searched, query.anyPost, query.retry, pool));
    SkivorId former = kNoSkivor;
    int32_t formerScore = 0;
    DB_TRY(FormerHolder(query.team, query.post, former, formerScore));
    const ApproachFallback fallbackFlag = fallback ? ApproachFallback::Yes : ApproachFallback::No;
    for (const PoolCandidate& row : pool) {
        StaffApproach approach;
        TeamId firedBy = kNoTeam;
        DB_TRY(ApproachOf(row.skivor, query.team, query.post, fallbackFlag, query.outbidUser, approach, firedBy));
        // On a fallback attempt only the unemployed are looked at.
        if (row.score == 0 || firedBy == query.team || (fallback && approach.hisTeam != kFreeAgentTeam))
            continue;
        DB_TRY(TryCandidate(approach, query, found));
        if (!found)
            continue;
        if (former != kNoSkivor && former != row.skivor && std::abs(row.score - formerScore) < kFormerHolderMargin) {
            StaffApproach again;
            DB_TRY(ApproachOf(former, query.team, query.post, fallbackFlag, query.outbidUser, again, firedBy));
            StaffCandidateQuery formerQuery = query;
            bool formerFound = false;
            DB_TRY(TryCandidate(again, formerQuery, formerFound));
            if (formerFound)
                query = formerQuery;
        }
        return DbResult::Ok;
    }
    return DbResult::Ok;
}

/// One team's attempts at one post: a second, forced, offer after a failed first.
DbResult FillPostOnce(TeamId team, StaffPost post, OutbidUser outbid, bool anyPost, bool& retry, bool& stood,
                      DbResult& status, std::string_view failure)
{
    stood = false;
    for (;;) {
        StaffCandidateQuery query{team, post};
        query.retry = retry;
        query.outbidUser = outbid;
        query.anyPost = anyPost;
        const DbResult searched = StaffCandidateSearch(query);
        StaffReply reply = StaffReply::Failed;
        DbResult offered = DbResult::Ok;
        if (searched == DbResult::Ok && query.candidate != kNoSkivor)
            offered = StaffOfferMake({query.candidate, team, post, query.salary, query.length}, StaffOfferKind::First,
                                     retry ? OfferForce::Forced : OfferForce::Normal, reply);
        if (searched != DbResult::Ok || offered != DbResult::Ok) {
            status = searched != DbResult::Ok ? searched : offered;
            return DbResult::Ok;
        }
        if (query.candidate != kNoSkivor &&
            StaffPoolOfferStands({query.candidate, team, post, query.salary, query.length}, StaffOfferKind::First)) {
            retry = false;
            stood = true;
            return DbResult::Ok;
        }
        if (!retry) {
            retry = true;
            continue;
        }
        Diagnose(failure);
        return DbResult::Ok;
    }
}

/// The rounds of bidding over the teams, until none needs anybody or a round gets no offer to stand.
DbResult HiringRounds(std::vector<TeamId> teams, OutbidUser outbid, bool anyPost, std::string_view failure)
{
    const OnDemandTable values("OCSA"_cc);
    DB_TRY(values.Result());
    Shuffle(teams);
    std::vector<StaffPost> posts(kStaffPosts.begin(), kStaffPosts.end());
    Shuffle(posts);
    DbResult status = DbResult::Ok;
    bool retry = false;
    for (int32_t pass = 0; pass < kMostPasses; ++pass) {
        bool needed = false;
        bool anyStood = false;
        for (const StaffPost post : posts) {
            ProgressPump();
            for (const TeamId team : teams) {
                if (TeamNeedsPost(team, post)) {
                    needed = true;
                    bool stood = false;
                    DB_TRY(FillPostOnce(team, post, outbid, anyPost, retry, stood, status, failure));
                    anyStood = anyStood || stood;
                    continue;
                }
                SkivorId surplus = kNoSkivor;
                if (TeamSurplusOffer(surplus, team, post))
                    status = FirstFailure(StaffOfferWithdraw(surplus, team), status);
            }
        }
        if (!needed)
            return status;
        // A post that nobody in the pool can fill would keep the rounds going for ever.
        if (!anyStood)
            break;
    }
    Diagnose(kPoolExhausted);
    return status == DbResult::Ok ? DbResult::NoRow : status;
}

/// The number of skivors under contract that the team lacks, or has too many.
int32_t StaffShortfall(TeamId team)
{
    return std::abs(static_cast<int32_t>(kStaffPostCount) -
                    DbCount("select * from SKVR where TGID = ? and CCYL > 0"_q, team));
}

}  // namespace

void HiringDiagnosticSet(HiringDiagnostic diagnostic)
{
    state.diagnostic = std::move(diagnostic);
}

bool TeamNeedsPost(TeamId team, StaffPost post)
{
    // An offer of the team's that stands already covers the post.
    if (DbCount("select * from OWSC where SCOT = ? and COPS = ?"_q, team, post) != 0)
        return false;
    SkivorId holder = kNoSkivor;
    if (StaffPostHolderUnderContract(team, post, holder) != DbResult::Ok || holder == kNoSkivor)
        return true;
    // A holder who has accepted another team's offer is as good as gone.
    return DbCount("select * from OWSC where CCID = ? and SCOT != ?"_q, holder, kNoTeam) != 0;
}

bool TeamSurplusOffer(SkivorId& offered, TeamId team, StaffPost post)
{
    offered = kNoSkivor;
    SkivorId holder = kNoSkivor;
    if (StaffPostHolderUnderContract(team, post, holder) != DbResult::Ok || holder == kNoSkivor)
        return false;
    if (DbCount("select * from OWSC where CCID = ? and SCOT != ?"_q, holder, kNoTeam) != 0)
        return false;
    SkivorId other = kNoSkivor;
    if (StaffOfferedFor(team, post, other) != DbResult::Ok || other == kNoSkivor)
        return false;
    offered = other;
    return true;
}

DbResult StaffCandidateSearch(StaffCandidateQuery& query)
{
    query.candidate = kNoSkivor;
    query.salary = 0;
    query.length = 0;
    for (int32_t attempt = 0;; ++attempt) {
        const std::optional<StaffPost> searched = attempt == 0 ? query.post : StaffFallbackPost(query.post, attempt);
        if (!searched)
            return DbResult::Ok;
        bool found = false;
        DB_TRY(SearchAttempt(query, *searched, found));
        if (found)
            return DbResult::Ok;
    }
}

DbResult StaffHiringPass(OutbidUser outbid, bool anyPost)
{
    std::vector<TeamId> teams;
    DB_TRY(ComputerHandledTeams(teams));
    return HiringRounds(std::move(teams), outbid, anyPost, kCpuSignFailed);
}

DbResult TeamHiringPass(TeamId team, OutbidUser outbid)
{
    return HiringRounds({team}, outbid, false, kTeamSignFailed);
}

DbResult CoordinatorPromote(StaffPost post, TeamId team)
{
    SkivorId coordinator = kNoSkivor;
    DB_TRY(StaffPostHolder(team, post, coordinator));
    if (coordinator == kNoSkivor)
        return DbResult::NoRow;
    DB_TRY(StaffPoolAdd(coordinator));
    StaffTerms terms{coordinator, team, StaffPost::Head, 0, SkivorContractYearsRange(StaffPost::Head).standard};
    SkivorDemand demand;
    DB_TRY(SkivorSalaryDemand(coordinator, team, StaffPost::Head, terms.length, demand));
    terms.salary = demand.salary;
    StaffReply reply = StaffReply::Failed;
    DB_TRY(StaffOfferMake(terms, StaffOfferKind::First, OfferForce::Normal, reply));
    return IsAccepted(reply) ? StaffOfferSign(terms) : DbResult::Ok;
}

DbResult CoordinatorPromotions()
{
    for (const TeamId team : LeagueTeams()) {
        if (!TeamNeedsPost(team, StaffPost::Head))
            continue;
        int32_t offence = 0;
        int32_t defence = 0;
        SkivorId holder = kNoSkivor;
        if (!TeamNeedsPost(team, StaffPost::OffensiveCoordinator)) {
            DB_TRY(StaffPostHolder(team, StaffPost::OffensiveCoordinator, holder));
            DB_TRY(SkivorFitForTeam(holder, team, StaffPost::Head, offence));
        }
        if (!TeamNeedsPost(team, StaffPost::DefensiveCoordinator)) {
            DB_TRY(StaffPostHolder(team, StaffPost::DefensiveCoordinator, holder));
            DB_TRY(SkivorFitForTeam(holder, team, StaffPost::Head, defence));
        }
        if (offence > 0 && defence > 0) {
            const bool offenceWins = offence >= defence;
            const int32_t best = offenceWins ? offence : defence;
            if (core::Real24(best) * core::Real24(kPerScorePoint) >= core::Real24(kPromotionShare))
                DB_TRY(CoordinatorPromote(
                    offenceWins ? StaffPost::OffensiveCoordinator : StaffPost::DefensiveCoordinator, team));
        }
        ProgressPump();
    }
    return DbResult::Ok;
}

DbResult StaffFillPasses()
{
    std::vector<TeamId> teams;
    DB_TRY(ComputerHandledTeams(teams));
    int32_t before = 0;
    for (const TeamId team : teams)
        before += StaffShortfall(team);
    while (before > 0) {
        DB_TRY(StaffHiringPass(OutbidUser::No, true));
        DB_TRY(StaffOffersSignAll());
        int32_t after = 0;
        for (const TeamId team : teams)
            after += StaffShortfall(team);
        // A round that fills no post would be followed by the same round: the pool has nobody left for them.
        if (after >= before) {
            Diagnose(kPoolExhausted);
            return DbResult::NoRow;
        }
        before = after;
    }
    return DbResult::Ok;
}

DbResult CarouselOpenStep()
{
    const OnDemandTable values("OCSA"_cc);
    DB_TRY(values.Result());
    DB_TRY(Pumped(StaffPoolOpen()));
    if (DbCount("select * from OCSI"_q) == 0)
        DB_TRY(DbExec("insert into OCSI set SCSS = 1"_q));
    else
        DB_TRY(DbExec("update OCSI set SCSS = 1"_q));
    DB_TRY(AllowNoRow(DbExec("delete from OCSS"_q)));
    DB_TRY(Pumped(CoordinatorPromotions()));
    // The posts left open for want of candidates are filled when the carousel ends, from any post.
    return Pumped(AllowNoRow(StaffHiringPass(OutbidUser::Yes, false)));
}

}  // namespace franchise
