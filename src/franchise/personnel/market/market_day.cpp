/*
 * Plays days of the bidding period. Each day first settles the offers that stand from earlier
 * days, then lets the computer's teams make new ones, and last counts the day down, so a new offer
 * waits at least until the next day's settling. The steps share their state through the database:
 * FAPL holds a player's current best offer and its hold count, PSTA the offers by player and team,
 * FATM the teams' margins and done marks, and FAIN the days left. DayRules carries the figures
 * that are common to a day's steps.
 */
#include "franchise/personnel/market/market_day.h"

#include "franchise/personnel/contracts/asking_terms.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/market/cap_relief.h"
#include "franchise/personnel/market/fa_choice.h"
#include "franchise/personnel/market/free_agency.h"
#include "franchise/personnel/market/market_teams.h"
#include "franchise/records/roster/roster_counts.h"
#include "franchise/season/progress_pump.h"

#include <algorithm>

namespace franchise {
namespace {

constexpr int32_t kPercent = 100;
/// An offer this much above his yearly ask is taken at once.
constexpr int32_t kRichOfferPercent = 133;
/// So is one that meets the total and pays a fifth more bonus.
constexpr float kRichBonusShare = 1.2f;
/// A team with more players makes room before it signs one.
constexpr int32_t kRosterRoomLimit = 54;
// Offers that are turned down count too, which bounds the loop in TeamBids.
constexpr int32_t kOffersPerTeamAndDay = 5;
/// The most that a team bids above an ask; the richest team bids the least.
constexpr float kMostSpendingMargin = 33.0f;

/// How far the period has gone decides how important a position must be to be bid for.
struct Stage {
    // Lowest percentage of days left at which the stage applies; it falls as the period runs.
    int32_t fromProgress;
    int32_t threshold;
};
// Must stay in descending order of fromProgress, as the first match wins; the closing 0 entry
// catches the rest.
constexpr std::array<Stage, 3> kStages{{{76, 76}, {26, 51}, {0, 0}}};

struct DayRules {
    int32_t cap = 0;
    bool capOn = false;
    int32_t daysLeft = 0;
    int32_t periodDays = 0;
};

// A key copied out of PSTA; Settle reads the rest afresh, since earlier settlements can change it.
struct StandingOffer {
    PlayerId player = kNoPlayer;
    TeamId team = kNoTeam;
};

DbResult RulesRead(DayRules& rules)
{
    DB_TRY(SalaryCapUnits(rules.cap));
    DB_TRY(SalaryCapEnforced(rules.capOn));
    DB_TRY(DbExec("select PSOD into ? from FAIN"_q, &rules.daysLeft));
    return DbExec("select OPFD into ? from MOPT"_q, &rules.periodDays);
}

// A hold of 1 or less takes any offer. Otherwise yearly averages are compared in whole numbers: an
// ask of 3000 over 3 years gives 1000, so the offer must average more than 1330. The length checks
// come first because they guard the divisions against zero years.
bool AcceptsNow(int32_t hold, const ContractTerms& ask, const ContractTerms& offer)
{
    if (hold - 1 <= 0)
        return true;
    if (IsContractLength(offer.years) && IsContractLength(ask.years) &&
        static_cast<uint32_t>(offer.total / offer.years) >
            static_cast<uint32_t>(ask.total / ask.years) * kRichOfferPercent / kPercent)
        return true;
    return offer.total >= ask.total && offer.bonus >= (core::Real24(ask.bonus) * kRichBonusShare).Truncate();
}

/// Whether the team can take him on: a team that the computer runs makes room, the user's must have it.
DbResult RoomFor(TeamId team, RosterPosition position, const ContractTerms& offer, const DayRules& rules, bool& room)
{
    // Stays false on the early returns below: lack of room is an answer, not an error.
    room = false;
    const int32_t payroll = DbValueOr(0, "select TMSA from TEAM where TGID = ?"_q, team);
    // Positive when the first season's charge would lift the payroll over the cap, and then it is
    // the amount to free. With the cap off it is 0 and no relief is sought.
    const int32_t over = rules.capOn ? ContractSeasonCharge(offer) + payroll - rules.cap : 0;
    const int32_t players = DbCount("select * from PLAY where TGID = ?"_q, team);
    // A team for which the flag can't be read is treated like the user's, so nobody is released on
    // its behalf.
    if (!HeadSkivorFlag(team, "CFFA"_cc).value_or(false)) {
        room = over <= 0 && players <= kRosterRoomLimit;
        return DbResult::Ok;
    }
    if (over > 0) {
        int32_t freed = 0;
        DB_TRY(CpuCapRelief(team, PosScheme::Roster, static_cast<int32_t>(position), over, freed));
        if (freed < over)
            return DbResult::Ok;
    }
    // Counted again, because the cap relief above may already have shortened the roster. The limit
    // applies before the signing: a team with 54 players may still add one.
    if (DbCount("select * from PLAY where TGID = ?"_q, team) > kRosterRoomLimit) {
        int32_t released = 0;
        DB_TRY(RosterSurplusRelease(team, PosScheme::Roster, 1, released));
        if (released == 0)
            return DbResult::Ok;
    }
    room = true;
    return DbResult::Ok;
}

DbResult Settle(const StandingOffer& standing, const DayRules& rules)
{
    // An earlier signing or withdrawal today may have settled this one already.
    if (!DbExists("select * from PSTA where PGID = ? and TGID = ?"_q, standing.player, standing.team))
        return DbResult::Ok;
    int32_t hold = 0;
    ContractTerms ask;
    ContractTerms offer;
    TeamId bidder = kNoTeam;
    RosterPosition position = RosterPosition::None;
    const DbResult read = DbExec("select FAHD into ?, PESA into ?, PEBO into ?, PECL into ?, PTSA into ?, PSBO into ?, "
                                 "PCON into ?, FABD into ?, PDRP into ? from FAPL where PGID = ?"_q,
                                 &hold, &ask.total, &ask.bonus, &ask.years, &offer.total, &offer.bonus, &offer.years,
                                 &bidder, &position, standing.player);
    if (IsNoRow(read))
        return DbResult::Ok;
    DB_TRY(read);
    // Only the best offer, the one in the pool row, is settled; the player's other offers are left
    // as they are.
    if (bidder != standing.team)
        return DbResult::Ok;
    // An offer not taken yet costs a day of hold: from 3 it goes to 2, then 1, and the third pass
    // accepts it.
    if (!AcceptsNow(hold, ask, offer))
        return DbExec("update FAPL set FAHD = ? where PGID = ?"_q, hold - 1, standing.player);
    bool room = false;
    DB_TRY(RoomFor(standing.team, position, offer, rules, room));
    // The refused offer must go, or it would keep blocking the player; withdrawing it lets his
    // next best offer move up.
    if (!room)
        return FaOfferWithdraw(standing.player, standing.team);
    DB_TRY(FaCompleteSigning(standing.player, standing.team));
    return DbExec("update FAPL set FAHD = 0 where PGID = ?"_q, standing.player);
}

DbResult SettleOffers(const DayRules& rules)
{
    // The offers are copied before any is settled, because settling removes rows from the table
    // being scanned.
    std::vector<StandingOffer> offers;
    {
        StandingOffer offer;
        OfferStatus status = OfferStatus::Failed;
        DbScan rows("select PGID into ?, TGID into ?, PSIS into ? from PSTA"_q, &offer.player, &offer.team, &status);
        while (rows.Next())
            if (IsStanding(status))
                offers.push_back(offer);
        DB_TRY(rows.Result());
    }
    for (const StandingOffer& offer : offers)
        DB_TRY(Settle(offer, rules));
    return DbResult::Ok;
}

// Works with the share of days left, so the threshold drops with time. In a 30-day period the span
// is 29: 29 days left give 100 and threshold 76, 10 give 34 and 51, 7 give 24 and 0. Days left
// must not be negative here, since the unsigned cast would make them huge; the caller bids only
// when they are above 0.
int32_t ImportanceThreshold(const DayRules& rules)
{
    // A period of a single day has no progress to speak of: every position counts.
    const int32_t span = rules.periodDays - 1;
    const int32_t progress =
        span > 0 ? static_cast<int32_t>(static_cast<uint32_t>(rules.daysLeft) * kPercent / static_cast<uint32_t>(span))
                 : 0;
    for (const Stage& stage : kStages)
        if (progress >= stage.fromProgress)
            return stage.threshold;
    return 0;
}

/// The richest team first; each gets its spending margin on the way.
DbResult BiddingOrder(std::vector<TeamId>& order)
{
    order.clear();
    TeamId team = kNoTeam;
    DbScan teams("select TGID into ? from TEAM where TGID <= ? order by TMSA desc"_q, &team, kLastLeagueTeam);
    while (teams.Next())
        order.push_back(team);
    DB_TRY(teams.Result());
    // Also keeps the division below from dividing by zero.
    if (order.empty())
        return DbResult::Ok;
    // The margin grows by equal steps down the order, which is by the same TMSA that RoomFor takes
    // as payroll. Four teams would get 8, 16, 24 and 33.
    const core::Real24 step = core::Real24(kMostSpendingMargin) / static_cast<int32_t>(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        const int32_t margin = (step * static_cast<int32_t>(k + 1)).Truncate();
        DB_TRY(AllowNoRow(DbExec("update FATM set FASP = ? where TGID = ?"_q, margin, order[k])));
    }
    return DbResult::Ok;
}

// The listing is opened once and then kept up to date in memory, so each choice takes account of
// the offers made before it in this loop.
DbResult TeamBids(TeamId team, int32_t threshold)
{
    std::vector<FreeAgent> listing;
    DB_TRY(FaListingOpen(team, std::nullopt, listing));
    int32_t made = 0;
    while (made < kOffersPerTeamAndDay) {
        FaChoice choice;
        DB_TRY(FaCpuChoose(team, threshold, listing, choice));
        // With nobody left to choose, the team is marked done, and ComputerBids passes over it
        // while the mark stands.
        if (choice.player == kNoPlayer)
            return DbExec("update FATM set STDO = 1 where TGID = ?"_q, team);
        // The choice must be a player from the listing, as the result of the search is used
        // directly.
        const auto agent = std::ranges::find(listing, choice.player, &FreeAgent::player);
        ContractTerms terms = agent->ask;
        // Without a rival bid his plain ask is offered; otherwise the terms are worked out anew to
        // top the best offer.
        if (agent->bidder != kNoTeam)
            DB_TRY(FaAskingTerms(choice.player, {}, AskBasis::AboveBestOffer, SalaryFloor::Applied, terms));
        OfferStatus status = OfferStatus::Failed;
        DB_TRY(
            FaOfferSubmit({choice.player, team, terms, static_cast<OfferKind>(choice.attempt)}, choice.score, status));
        // The listing follows the offer, so that the team does not bid for him again today.
        if (IsStanding(status)) {
            agent->bidder = team;
            agent->offer = terms;
            agent->offerScore = choice.score;
        } else {
            // Dropped so that he can't be chosen again in this loop. This invalidates the
            // iterator, which is not used afterwards.
            listing.erase(agent);
        }
        ++made;
        ProgressPump();
    }
    return DbResult::Ok;
}

DbResult ComputerBids(const DayRules& rules)
{
    const int32_t threshold = ImportanceThreshold(rules);
    std::vector<TeamId> order;
    DB_TRY(BiddingOrder(order));
    for (const TeamId team : order) {
        // A team without a FATM row counts as done and makes no bids.
        if (DbValueOr(1, "select STDO from FATM where TGID = ?"_q, team) != 0)
            continue;
        if (!HeadSkivorFlag(team, "CFFA"_cc).value_or(false))
            continue;
        DB_TRY(TeamBids(team, threshold));
    }
    return DbResult::Ok;
}

}  // namespace

DbResult FaMarketDay(bool& ended)
{
    ended = false;
    DayRules rules;
    DB_TRY(RulesRead(rules));
    DB_TRY(AllowNoRow(DbExec("update FAPL set SCWB = 0"_q)));
    // On the last day every longer hold is cut to 1, which makes AcceptsNow take the offer; there
    // is no later day to wait for.
    if (rules.daysLeft == 0)
        DB_TRY(AllowNoRow(DbExec("update FAPL set FAHD = 1 where FAHD > 1"_q)));
    // Must come before the bidding, or today's new offers would lose a day of hold at once.
    DB_TRY(SettleOffers(rules));
    DB_TRY(DbExec("select PSOD into ? from FAIN"_q, &rules.daysLeft));
    // No bids on day 0, as no settling would follow them.
    if (rules.daysLeft > 0)
        DB_TRY(ComputerBids(rules));
    return FaDayCountdown(ended);
}

DbResult FaMarketDays(int32_t days, bool& ended)
{
    ended = false;
    int32_t daysLeft = 0;
    DB_TRY(DbExec("select PSOD into ? from FAIN"_q, &daysLeft));
    // A negative count means there is no day to play, while 0 still stands for the last one.
    if (daysLeft < 0)
        return DbResult::Ok;
    for (int32_t day = 0; day < days && !ended; ++day)
        DB_TRY(FaMarketDay(ended));
    return DbResult::Ok;
}

DbResult FaCompleteSigning(PlayerId player, TeamId team)
{
    // The terms must be read before the signing, and the offer row is removed last. Without such a
    // row this fails and nothing is signed.
    ContractTerms terms;
    DB_TRY(DbExec("select PTSA into ?, PSBO into ?, PCON into ? from PSTA where PGID = ? and TGID = ?"_q, &terms.total,
                  &terms.bonus, &terms.years, player, team));
    TeamId previous = kNoTeam;
    DB_TRY(DbExec("select PPTI into ? from PLAY where PGID = ?"_q, &previous, player));
    // The old PPTI is kept only for a player found in DRPL; any other gets the free agent team. It
    // is written after FaSign so that this value is the one that remains.
    if (!DbExists("select * from DRPL where PGID = ?"_q, player))
        previous = kFreeAgentTeam;
    DB_TRY(FaSign(player, team, terms));
    DB_TRY(DbExec("update PLAY set PPTI = ? where PGID = ?"_q, previous, player));
    DB_TRY(FaNotify(player, team, OfferStatus::Signed));
    return FaRemoveOffer(player, team);
}

}  // namespace franchise
