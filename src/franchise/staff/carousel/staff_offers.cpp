/*
 * Takes a staff offer from its terms through the skivor's reply to a signed contract, with the
 * database tables as working state. StaffMayApproach and StaffCpuOfferTerms settle whether and at
 * what price a computer team bids; StaffOfferMake gets the reply and, while the pool is open,
 * records an accepted offer; StaffOfferSign turns it into a contract and clears its rows. OWSC
 * holds a skivor's standing offer, with kNoTeam in SCOT for none, and OCSS keeps the offers by
 * skivor and team. An offer that displaces another skivor's sets off StaffOfferInterestRenew for
 * him, which can lead back into StaffOfferMake.
 */
#include "franchise/staff/carousel/staff_offers.h"

#include "franchise/data/people_queries.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/league/team_lookups.h"
#include "franchise/staff/carousel/staff_pool.h"
#include "franchise/staff/skivors/skivor_contracts.h"
#include "franchise/staff/skivors/staff_model.h"

#include "core/real24.h"

#include <cstdio>
#include <vector>

namespace franchise {
namespace {

/// Below this share of his demand an offer is far too low.
constexpr float kNearDemand = 0.8F;
/// A computer team does not bid where his price has run this far above what he is worth.
constexpr float kMostOverBase = 1.75F;
/// Outbidding a standing offer adds a fifth to it.
constexpr float kOutbidRaise = 1.2F;
/// The bounds of the offer score by which two offers are compared.
constexpr int32_t kLowestScore = 0;
constexpr int32_t kHighestScore = 1000;
/// The posts for which his former suitors try again, in this order.
constexpr std::array kRenewedPosts{StaffPost::Head, StaffPost::OffensiveCoordinator, StaffPost::DefensiveCoordinator,
                                   StaffPost::SpecialTeams};

/// OWSC has a flag for each of the first 32 teams of the league's list.
constexpr int32_t kSuitorFlags = 32;

struct OffersState {
    OfferEventObserver observer;
};

// Shared by the whole file, so one observer hears the events of all offers, and setting another
// replaces it.
OffersState state;

int32_t StandardLength(StaffPost post)
{
    return SkivorContractYearsRange(post).standard;
}

// Without an observer the event counts as delivered. An observer's failure goes back to the
// caller, which then stops before its remaining steps.
DbResult Notify(SkivorId skivor, TeamId team, StaffReply event)
{
    return state.observer ? state.observer(skivor, team, event) : DbResult::Ok;
}

/// OWSC.TFnn: the team has made him an offer. NoRow for a team outside the league's list.
DbResult SuitorField(TeamId team, FourCc& field)
{
    const std::optional<int32_t> index = LeagueTeamIndexOf(team);
    // The bound also keeps the number to two digits, so that the name built below fits its four
    // characters and the terminator; index 7 gives TF07.
    if (!index || *index < 0 || *index >= kSuitorFlags)
        return DbResult::NoRow;
    std::array<char, 5> code{};
    std::snprintf(code.data(), code.size(), "TF%02d", *index);
    const std::optional<FourCc> parsed = core::ParseFourCc({code.data(), 4});
    if (!parsed)
        return DbResult::NoRow;
    field = *parsed;
    return DbResult::Ok;
}

/// Whether a team's owner is the user's, and whether he lets the head skivor act for him.
struct OwnerFlags {
    bool user = false;
    bool headActs = false;
};

// The flags are assigned only after a successful read, so on a failure the caller's values stay as
// they were.
DbResult OwnerFlagsOf(TeamId team, OwnerFlags& flags)
{
    int32_t user = 0;
    int32_t acts = 0;
    DB_TRY(DbExec("select CFUC into ?, OFSI into ? from OWNR where TGID = ?"_q, &user, &acts, team));
    flags = {user != 0, acts != 0};
    return DbResult::Ok;
}

// Where he works now according to SKVR, as opposed to the offer that he holds in OWSC.
struct SkivorPlace {
    TeamId team = kNoTeam;
    StaffPost post = StaffPost::None;
    int32_t yearsLeft = 0;
    bool user = false;
};

DbResult PlaceOf(SkivorId skivor, SkivorPlace& place)
{
    int32_t user = 0;
    DB_TRY(DbExec("select TGID into ?, COPS into ?, CCYL into ?, CFUC into ? from SKVR where CCID = ?"_q, &place.team,
                  &place.post, &place.yearsLeft, &user, skivor));
    place.user = user == 1;
    return DbResult::Ok;
}

/// The reply by the money and the length alone; Accepted when neither is amiss.
StaffReply TermsReply(const StaffTerms& offer, int32_t demand, int32_t expected)
{
    // Money and length are compared as unsigned numbers, so they must not be negative: a negative
    // amount would count as a huge one.
    const auto salary = static_cast<uint32_t>(offer.salary);
    const auto length = static_cast<uint32_t>(offer.length);
    const auto standard = static_cast<uint32_t>(StandardLength(offer.post));
    // Nearness is measured against the demand in all the branches below, even where the salary
    // itself is held against the expected sum. With a demand of 1000, an offer of 850 is near and
    // one of 700 is not.
    const bool near = core::Real24(kNearDemand) * core::Real24(static_cast<uint32_t>(demand)) <= core::Real24(salary);
    // At the standard length the demand alone decides: with a demand of 1000, 900 is Low and 700
    // is FarTooLow.
    if (salary < static_cast<uint32_t>(demand) && length == standard)
        return near ? StaffReply::Low : StaffReply::FarTooLow;
    // From here on an offer of standard length is known to meet the demand, so the expected sum
    // matters only to the other lengths.
    if (salary < static_cast<uint32_t>(expected)) {
        if (length < standard)
            return near ? StaffReply::LowAndShort : StaffReply::FarTooLowAndShort;
        if (length > standard)
            return near ? StaffReply::LowAndLong : StaffReply::FarTooLowAndLong;
        return StaffReply::Accepted;
    }
    // The length cannot be the standard one here, because that case has returned above. With a
    // demand of 1000 and 900 expected, 950 is turned down for its length, while 1000 is accepted
    // at any length.
    if (salary < static_cast<uint32_t>(demand))
        return length < standard ? StaffReply::TooShort : StaffReply::TooLong;
    return StaffReply::Accepted;
}

/// His standing offer; none for a skivor who is not in the pool, as one whose offer was signed.
DbResult StandingOfferIfAny(SkivorId skivor, StaffTerms& standing)
{
    const DbResult read = StaffStandingOffer(skivor, standing);
    if (IsNoRow(read)) {
        standing.team = kNoTeam;
        return DbResult::Ok;
    }
    return read;
}

/// Weighs the offer against the one that he holds: Outbid when it is no better, and the rival marked when it is.
DbResult StandingOfferReply(const StaffTerms& offer, StaffReply& reply)
{
    StaffTerms standing;
    // NoRow is passed on as a failure here, so while the pool is open an offer to a skivor without
    // a pool row fails instead of being accepted.
    DB_TRY(StaffStandingOffer(offer.skivor, standing));
    // The reply is left as the caller set it, which is Accepted at this point.
    if (standing.team == kNoTeam)
        return DbResult::Ok;
    int32_t offered = 0;
    int32_t held = 0;
    // Both offers go through the same scoring with the same bounds, which makes the two numbers
    // comparable.
    DB_TRY(SkivorOfferScore(offer, 0, kLowestScore, kHighestScore, offered));
    DB_TRY(SkivorOfferScore(standing, 0, kLowestScore, kHighestScore, held));
    // A tie goes to the offer that he holds: 640 against 640 is Outbid.
    if (offered <= held) {
        reply = StaffReply::Outbid;
        return DbResult::Ok;
    }
    // StaffOfferMake has already reset the team's offer for the same post, so on that path this is
    // a better offer from the same team for another post. Its old OCSS rows with a reply are
    // dropped, and the reply stays Accepted.
    if (standing.team == offer.team)
        return AllowNoRow(
            DbExec("delete from OCSS where CCID = ? and TGID = ? and PSIS != 0"_q, offer.skivor, offer.team));
    // Only the rival's OCSS row is marked here. His offer stays in OWSC until OfferRecord writes
    // the new one over it.
    const DbResult marked = AllowNoRow(DbExec("update OCSS set PSIS = ? where CCID = ? and TGID = ?"_q,
                                              StaffReply::Outbid, offer.skivor, standing.team));
    reply = marked == DbResult::Ok ? StaffReply::AcceptedOverRival : StaffReply::Outbid;
    return DbResult::Ok;
}

// The checks run from the post to the money, the standing offer and the contract. Each later one
// is reached only while the reply is still acceptance, so the first objection is the one reported.
DbResult ReplyWorkedOut(const StaffTerms& offer, StaffReply& reply)
{
    SkivorPlace place;
    DB_TRY(PlaceOf(offer.skivor, place));
    int32_t ownerActs = 0;
    DB_TRY(DbExec("select OFSI into ? from OWNR where TGID = ?"_q, &ownerActs, offer.team));
    bool poolOpen = false;
    DB_TRY(StaffPoolIsOpen(poolOpen));
    StaffPost considered = StaffPost::None;
    DB_TRY(SkivorEvaluationPosition(offer.skivor, considered));
    SkivorDemand demand;
    DB_TRY(SkivorSalaryDemand(offer.skivor, offer.team, offer.post, offer.length, demand));
    int32_t expected = 0;
    // OfferRecord writes the salary of an accepted offer into this row, so a later offer for the
    // same post is measured against what he last accepted.
    const DbResult read =
        DbExec("select CESL into ? from OSCE where CCID = ? and COPS = ?"_q, &expected, offer.skivor, offer.post);
    if (IsNoRow(read)) {
        SkivorDemand standard;
        // With no expected terms on record, his demand at the standard length takes their place,
        // whatever length is offered.
        DB_TRY(SkivorSalaryDemand(offer.skivor, offer.team, offer.post, StandardLength(offer.post), standard));
        expected = standard.salary;
    } else {
        DB_TRY(read);
    }
    // Decided before the terms are looked at, so no salary changes this reply.
    if (considered == StaffPost::Head && offer.post == StaffPost::SpecialTeams) {
        reply = StaffReply::BeneathHim;
        return DbResult::Ok;
    }
    reply = TermsReply(offer, demand.salary, expected);
    if (reply != StaffReply::Accepted)
        return DbResult::Ok;
    if (poolOpen) {
        DB_TRY(StandingOfferReply(offer, reply));
        if (reply != StaffReply::Accepted)
            return DbResult::Ok;
    }
    // An assistant under contract elsewhere is not to be had, except as a head skivor.
    if (place.team != kFreeAgentTeam && place.yearsLeft > 0 && place.team != offer.team &&
        place.post != StaffPost::Head && offer.post != StaffPost::Head)
        reply = StaffReply::UnderContract;
    return DbResult::Ok;
}

/// Records an accepted offer: in OCSS, as his standing offer with the team's mark, and in his expected terms.
DbResult OfferRecord(const StaffTerms& offer, StaffOfferKind kind, OfferForce force)
{
    const TeamId user = FranUserTeamId();
    SkivorPlace place;
    DB_TRY(PlaceOf(offer.skivor, place));
    // A skivor under contract to the user's team is released as soon as he accepts, before the
    // offer is written down, and not first when it is signed.
    if (place.team == user && place.yearsLeft > 0) {
        DB_TRY(SkivorRelease(user, offer.skivor));
        if (offer.team != user)
            DB_TRY(MailInbox::Send(MailType::SkivorLeavesForOffer, CalNowPlusWeek(), offer.skivor));
    }
    DB_TRY(DbExec(
        "insert into OCSS set CCID = ?, TGID = ?, COPS = ?, CSAL = ?, CCLN = ?, FARE = ?, PSIS = 0, SFSI = ?"_q,
        offer.skivor, offer.team, offer.post, offer.salary, offer.length, kind, force == OfferForce::Forced ? 1 : 0));
    // The pool row has room for one offer, so this overwrites whatever a rival had there.
    DB_TRY(DbExec("update OWSC set SCOT = ?, FARE = ?, CSAL = ?, CCLN = ?, COPS = ? where CCID = ?"_q, offer.team, kind,
                  offer.salary, offer.length, offer.post, offer.skivor));
    // A team without a flag still gets its offer recorded; it merely leaves no mark for
    // StaffOfferInterestRenew to find.
    FourCc suitor = FourCc::None;
    if (SuitorField(offer.team, suitor) == DbResult::Ok)
        DB_TRY(DbExec("update OWSC set ? = 1 where CCID = ?"_q, suitor, offer.skivor));
    return AllowNoRow(DbExec("update OSCE set CESL = ?, CECL = ? where CCID = ? and COPS = ?"_q, offer.salary,
                             offer.length, offer.skivor, offer.post));
}

}  // namespace

void OfferEventObserverSet(OfferEventObserver observer)
{
    state.observer = std::move(observer);
}

DbResult StaffStandingOffer(SkivorId skivor, StaffTerms& offer)
{
    // The terms are cleared first, so nothing of an earlier read survives. NoRow means that he is
    // not in the pool, while Ok with kNoTeam means that he is in it without an offer.
    offer = {};
    offer.skivor = skivor;
    return DbExec("select SCOT into ?, COPS into ?, CSAL into ?, CCLN into ? from OWSC where CCID = ?"_q, &offer.team,
                  &offer.post, &offer.salary, &offer.length, skivor);
}

DbResult StaffOfferedFor(TeamId team, StaffPost post, SkivorId& skivor)
{
    // No such offer is not a failure: the result is Ok and the id stays kNoSkivor, which is what
    // callers test.
    skivor = kNoSkivor;
    return AllowNoRow(DbExec("select CCID into ? from OWSC where SCOT = ? and COPS = ?"_q, &skivor, team, post));
}

DbResult StaffOfferReply(const StaffTerms& offer, OfferForce force, StaffReply& reply)
{
    reply = StaffReply::Failed;
    StaffReply worked = StaffReply::Failed;
    DB_TRY(ReplyWorkedOut(offer, worked));
    // Relies on the order of StaffReply: the replies that force can overrule must lie between
    // these two, ends included. A new enumerator placed among them becomes one that force
    // overrules.
    const bool refusal = worked >= StaffReply::UnderContract && worked <= StaffReply::BeneathHim;
    // Force changes nothing outside that range; such a reply is passed on as worked out.
    reply = force == OfferForce::Forced && refusal ? StaffReply::Accepted : worked;
    return DbResult::Ok;
}

DbResult StaffCpuOfferTerms(const StaffApproach& approach, int32_t& length, int32_t& salary, bool& allowed)
{
    allowed = false;
    length = 0;
    salary = 0;
    int32_t room = 0;
    DB_TRY(StaffBudgetRoom(approach.team, room));
    TeamId firedBy = kNoTeam;
    DB_TRY(DbExec("select CLTF into ? from SKVR where CCID = ?"_q, &firedBy, approach.skivor));
    // The team that his record names in CLTF makes no bid, and returns with zero terms and no
    // permission.
    if (firedBy == approach.team)
        return DbResult::Ok;
    StaffTerms standing;
    const DbResult read = StaffStandingOffer(approach.skivor, standing);
    if (!IsNoRow(read))
        DB_TRY(read);
    // From here on the tests can only take the permission away. Length and salary are filled in
    // even when it is gone, so callers must look at allowed before using them.
    allowed = true;
    if (IsNoRow(read) || standing.team == kNoTeam) {
        length = StandardLength(approach.post);
        SkivorDemand demand;
        DB_TRY(SkivorSalaryDemand(approach.skivor, approach.team, approach.post, length, demand));
        salary = demand.salary;
        // The test of the base guards the division. With a base of 400, a demand of 600 gives 1.5
        // and passes, while 700 gives 1.75 and is already too much.
        if (demand.base > 0 && core::Real24(static_cast<uint32_t>(demand.salary)) / core::Real24(demand.base) >=
                                   core::Real24(kMostOverBase))
            allowed = false;
    } else {
        // A standing offer for a more senior post is not to be outbid with a lesser one.
        if (standing.post < approach.post)
            allowed = false;
        // Length and demand are worked out for the post of the standing offer, the ceiling below
        // for the post that the team wants to fill.
        length = StandardLength(standing.post);
        SkivorDemand demand;
        DB_TRY(SkivorSalaryDemand(approach.skivor, approach.team, standing.post, length, demand));
        SalaryRange range;
        DB_TRY(SkivorSalaryRange(approach.post, range));
        const auto held = static_cast<uint32_t>(standing.salary);
        const auto most = static_cast<uint32_t>(range.highest);
        const bool pricey =
            demand.base > 0 && core::Real24(held) / core::Real24(demand.base) >= core::Real24(kMostOverBase);
        // An offer already at the top of the range leaves no room for a raise, so equality is
        // enough to refuse.
        if (pricey || held >= most || held > static_cast<uint32_t>(room) ||
            static_cast<uint32_t>(demand.salary) > static_cast<uint32_t>(room))
            allowed = false;
        // While the standing salary is no higher than the base, his demand is offered. Above it
        // the raise applies: with a base of 400 and 500 standing, about 600 is offered, cut to a
        // whole number and capped at the range's highest.
        salary = held <= static_cast<uint32_t>(demand.base)
                     ? demand.salary
                     : static_cast<int32_t>(
                           std::min((core::Real24(kOutbidRaise) * core::Real24(held)).Truncate<uint32_t>(), most));
    }
    // A skivor under contract can be had only from the user's team, which must let him go.
    if (approach.yearsLeft > 0) {
        OwnerFlags owner;
        const DbResult ownerRead = OwnerFlagsOf(approach.hisTeam, owner);
        allowed = allowed && (ownerRead != DbResult::Ok || owner.user);
    }
    return DbResult::Ok;
}

// Every refusal returns Ok with allowed still false, and so does a read that fails, so a skivor
// whose data cannot be read is passed over without stopping the caller's search.
DbResult StaffMayApproach(const StaffApproach& approach, bool& allowed)
{
    allowed = false;
    const bool fits =
        StaffRoleFits(approach.hisPost, approach.post) ||
        (approach.fallback == ApproachFallback::Yes && StaffFallbackExists(approach.hisPost, approach.post));
    if (!fits)
        return DbResult::Ok;
    OwnerFlags rival;
    // Without a standing offer the rival's flags stay false, and the tests below then see no
    // rival.
    if (approach.offerTeam != kNoTeam && OwnerFlagsOf(approach.offerTeam, rival) != DbResult::Ok)
        return DbResult::Ok;
    OwnerFlags own;
    bool userRuns = false;
    SkivorPlace place;
    if (OwnerFlagsOf(approach.team, own) != DbResult::Ok ||
        StaffGetMemberField(approach.team, userRuns) != DbResult::Ok || PlaceOf(approach.skivor, place) != DbResult::Ok)
        return DbResult::Ok;
    // A standing offer is contested only when it is the user's, made by himself.
    const bool rivalIsUser = approach.offerTeam != kNoTeam && rival.user && !rival.headActs;
    // This also turns away a team whose own standing offer he holds, unless that team is the
    // user's and he acts for himself.
    if (approach.offerTeam != kNoTeam && !rivalIsUser)
        return DbResult::Ok;
    // Worked out from a fresh read of SKVR, not from the place that the caller put into the
    // approach.
    const bool employed = place.team != kFreeAgentTeam && place.yearsLeft > 0;
    if (place.user && place.post == StaffPost::Head)
        return DbResult::Ok;
    if (approach.outbidUser == OutbidUser::No && rivalIsUser)
        return DbResult::Ok;
    // A team does not bid for its own man while his contract runs, but may do so once no years are
    // left.
    if (approach.hisTeam == approach.team && approach.yearsLeft > 0)
        return DbResult::Ok;
    // The same rule by which ReplyWorkedOut answers UnderContract: a man under contract moves only
    // if he is a head skivor or is to become one.
    if (employed && place.post != StaffPost::Head && approach.post != StaffPost::Head)
        return DbResult::Ok;
    // With both flags set, the team is limited to skivors who are out of work or out of contract.
    if (userRuns && own.headActs && employed)
        return DbResult::Ok;
    allowed = true;
    return DbResult::Ok;
}

DbResult StaffOfferMake(const StaffTerms& offer, StaffOfferKind kind, OfferForce force, StaffReply& reply)
{
    reply = StaffReply::Failed;
    // The team's earlier offer for the post gives way to this one.
    SkivorId replaced = kNoSkivor;
    DB_TRY(StaffOfferedFor(offer.team, offer.post, replaced));
    if (replaced != kNoSkivor) {
        // This comes before the reply is known, so the earlier offer is gone even if the new one
        // is refused. When both are for the same skivor, the new offer is therefore not weighed
        // against the old one.
        DB_TRY(StaffPoolOfferReset(replaced));
        DB_TRY(AllowNoRow(DbExec("delete from OCSS where CCID = ? and TGID = ?"_q, replaced, offer.team)));
    }
    bool poolOpen = false;
    DB_TRY(StaffPoolIsOpen(poolOpen));
    DB_TRY(StaffOfferReply(offer, force, reply));
    // The reply is held back as Failed until the records are written and the observer has been
    // told, so a caller that gets an error never sees an acceptance with it.
    const StaffReply given = reply;
    reply = StaffReply::Failed;
    // With the pool closed an acceptance is only reported; nothing is written, and the caller has
    // to sign it himself.
    if (IsAccepted(given) && poolOpen)
        DB_TRY(OfferRecord(offer, kind, force));
    // Must follow the recording: the suitors of the displaced skivor may include this same team,
    // and StaffOfferRenew has to find the new offer to compare him with.
    if (replaced != kNoSkivor)
        DB_TRY(StaffOfferInterestRenew(replaced));
    DB_TRY(Notify(offer.skivor, offer.team, given));
    reply = given;
    return DbResult::Ok;
}

DbResult StaffOfferRenew(SkivorId skivor, StaffPost post, TeamId team, bool& done)
{
    done = false;
    int32_t score = 0;
    DB_TRY(SkivorFitForTeam(skivor, team, post, score));
    SkivorId rival = kNoSkivor;
    DB_TRY(StaffOfferedFor(team, post, rival));
    // A renewal only pushes out a weaker candidate; a post for which the team has no offer out is
    // left alone.
    if (rival == kNoSkivor || rival == skivor)
        return DbResult::Ok;
    int32_t rivalScore = 0;
    DB_TRY(SkivorFitForTeam(rival, team, post, rivalScore));
    // The newcomer must be strictly better, so 70 against 70 changes nothing. Without this, two
    // equal skivors could displace each other in turn, since each displacement starts a renewal
    // for the loser.
    if (rivalScore >= score)
        return DbResult::Ok;
    SkivorPlace place;
    StaffTerms standing;
    const DbResult read = FirstFailure(PlaceOf(skivor, place), StaffStandingOffer(skivor, standing));
    if (IsNoRow(read))
        return DbResult::Ok;
    DB_TRY(read);
    // The values go in by position, so this line depends on the order of the fields in
    // StaffApproach.
    const StaffApproach approach{place.post, standing.team,         team,           skivor, place.team, place.yearsLeft,
                                 post,       ApproachFallback::Yes, OutbidUser::Yes};
    bool mayApproach = false;
    DB_TRY(StaffMayApproach(approach, mayApproach));
    StaffTerms terms{skivor, team, post, 0, 0};
    bool affordable = false;
    DB_TRY(StaffCpuOfferTerms(approach, terms.length, terms.salary, affordable));
    if (!mayApproach || !affordable)
        return DbResult::Ok;
    StaffReply reply = StaffReply::Failed;
    DB_TRY(StaffOfferMake(terms, StaffOfferKind::Renewed, OfferForce::Normal, reply));
    // Done means that an offer was made, not that he accepted it.
    done = true;
    return DbResult::Ok;
}

DbResult StaffOfferInterestRenew(SkivorId skivor)
{
    for (const TeamId team : LeagueTeams()) {
        StaffTerms standing;
        // Read again for each team, because a renewal may have given him an offer in the meantime;
        // the first one that stands ends the search.
        DB_TRY(StaffStandingOffer(skivor, standing));
        if (standing.team != kNoTeam)
            return DbResult::Ok;
        OwnerFlags owner;
        DB_TRY(OwnerFlagsOf(team, owner));
        FourCc suitor = FourCc::None;
        // The user's teams are skipped even when the head skivor acts for the owner; no offer is
        // renewed in their name.
        if (owner.user || SuitorField(team, suitor) != DbResult::Ok)
            continue;
        int32_t offered = 0;
        // The column itself is a parameter here: the flag that OfferRecord set when this team's
        // offer was accepted.
        DB_TRY(DbExec("select ? into ? from OWSC where CCID = ?"_q, suitor, &offered, skivor));
        if (offered != 1)
            continue;
        for (const StaffPost post : kRenewedPosts) {
            bool done = false;
            DB_TRY(StaffOfferRenew(skivor, post, team, done));
            // One renewed offer ends the whole search, whatever the reply to it was.
            if (done)
                return DbResult::Ok;
        }
    }
    return DbResult::Ok;
}

DbResult StaffOfferWithdraw(SkivorId skivor, TeamId team)
{
    bool poolOpen = false;
    DB_TRY(StaffPoolIsOpen(poolOpen));
    // With the pool closed nothing is deleted and the observer hears nothing.
    if (!poolOpen)
        return DbResult::Ok;
    StaffTerms standing;
    DB_TRY(StandingOfferIfAny(skivor, standing));
    // If another team has outbid this one, the rival's offer must stay. The event and the clearing
    // of this team's OCSS rows follow in either case.
    if (standing.team == team)
        DB_TRY(StaffPoolOfferReset(skivor));
    DB_TRY(Notify(skivor, team, StaffReply::Withdrawn));
    return AllowNoRow(DbExec("delete from OCSS where CCID = ? and TGID = ? and PSIS >= ? and PSIS <= ?"_q, skivor, team,
                             StaffReply::Closed, StaffReply::Signed));
}

DbResult StaffOfferSign(const StaffTerms& offer)
{
    SkivorPlace place;
    DB_TRY(PlaceOf(offer.skivor, place));
    // Signing comes before any row is deleted, so if it fails the offer still stands in the pool.
    DB_TRY(SkivorSign(offer));
    // The observer is told while the pool row still exists, and can still read the offer there.
    DB_TRY(Notify(offer.skivor, offer.team, StaffReply::Signed));
    DB_TRY(AllowNoRow(DbExec("delete from OCSS where CCID = ? and TGID = ? and PSIS >= ? and PSIS <= ?"_q, offer.skivor,
                             offer.team, StaffReply::Closed, StaffReply::Signed)));
    // After this a read of his standing offer gives NoRow, which StandingOfferIfAny and
    // StaffOffersSignAll take as nothing left to do.
    DB_TRY(AllowNoRow(DbExec("delete from OWSC where CCID = ?"_q, offer.skivor)));
    return AllowNoRow(DbExec("delete from OSCE where CCID = ?"_q, offer.skivor));
}

DbResult StaffOffersSignAll()
{
    // The ids are gathered before anything is signed, because signing deletes rows from the very
    // table that is being scanned.
    std::vector<SkivorId> holders;
    SkivorId skivor = kNoSkivor;
    DbScan rows("select CCID into ? from OWSC where SCOT != ? order by COPS"_q, &skivor, kNoTeam);
    while (rows.Next())
        holders.push_back(skivor);
    DB_TRY(AllowNoRow(rows.Result()));
    rows.Close();
    for (const SkivorId holder : holders) {
        StaffTerms standing;
        // Read afresh, since signing an earlier skivor and the observer's part in it may have
        // changed or removed this offer.
        const DbResult read = StaffStandingOffer(holder, standing);
        if (IsNoRow(read))
            continue;
        DB_TRY(read);
        if (standing.team != kNoTeam)
            DB_TRY(StaffOfferSign(standing));
    }
    return DbResult::Ok;
}

// The row and its team flags stay, so he remains in the pool and StaffOfferInterestRenew can still
// find his former suitors.
DbResult StaffPoolOfferReset(SkivorId skivor)
{
    return DbExec("update OWSC set SCOT = ?, FARE = ?, CSAL = 0, CCLN = 0, COPS = ? where CCID = ?"_q, kNoTeam,
                  StaffOfferKind::None, StaffPost::None, skivor);
}

DbResult StaffOffersDeleteClosed(TeamId team, SkivorId skivor)
{
    return AllowNoRow(DbExec("delete from OCSS where CCID = ? and TGID = ? and PSIS >= ? and PSIS <= ?"_q, skivor, team,
                             StaffReply::Closed, StaffReply::Signed));
}

// All the terms must match, so an offer that has since been raised, replaced or recorded under
// another kind does not count as standing.
bool StaffPoolOfferStands(const StaffTerms& offer, StaffOfferKind kind)
{
    return DbCount("select * from OWSC where CCID = ? and SCOT = ? and COPS = ? and CSAL = ? and CCLN = ? and "
                   "FARE = ?"_q,
                   offer.skivor, offer.team, offer.post, offer.salary, offer.length, kind) != 0;
}

DbResult StaffOfferSignAndClear(const StaffTerms& offer)
{
    DB_TRY(StaffOfferSign(offer));
    // Signing has taken him out of the pool unless the observer kept him there; then his offer is spent.
    return DbCount("select * from OWSC where CCID = ?"_q, offer.skivor) != 0 ? StaffPoolOfferReset(offer.skivor)
                                                                             : DbResult::Ok;
}

}  // namespace franchise
