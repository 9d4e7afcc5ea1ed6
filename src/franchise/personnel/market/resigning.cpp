/*
 * Runs a team's dealings with its own players. An offer is judged against the cap and the player's
 * asking terms, stored in PLRS if it stands, and turned into a contract or a tag by ResignAccept.
 * Opening the period reads the tag prices, clears old offers and picks the holdouts; the
 * computer's tag pass looks through each team's expiring players on a working copy. Hooks and tag
 * prices share one module state, and until the prices are read FranchiseTagAmount rests on the
 * player's salary alone.
 */
#include "franchise/personnel/market/resigning.h"

#include "franchise/data/people_queries.h"
#include "franchise/personnel/contracts/asking_terms.h"
#include "franchise/personnel/contracts/contract_write.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/market/cpu_contracts.h"
#include "franchise/personnel/market/market_teams.h"
#include "franchise/personnel/market/restricted.h"
#include "franchise/records/money/agents.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/progress_pump.h"

#include <algorithm>

namespace franchise {
namespace {

constexpr int32_t kPercent = 100;
/// A tag pays at least this share of the player's current cap figure.
constexpr int32_t kTagSalaryPercent = 120;
constexpr int32_t kChanceDrawEnd = 101;

// Holdouts.
constexpr int32_t kHoldoutMinYearsPro = 4;
constexpr int32_t kHoldoutMostYearsLeft = 2;
constexpr int32_t kHoldoutChance = 38;
constexpr int32_t kUserHoldoutChance = 50;
constexpr float kAgentDampingShare = 0.25f;
/// Seasons between two holdouts of one player.
constexpr int32_t kSeasonsBetweenHoldouts = 4;
/// A player who expects this much to play and earn, less one, holds out.
constexpr int32_t kHoldoutPride = 75;
constexpr int32_t kMostInactivePerTeam = 4;
/// An inactive-list entry that lasts until further notice.
constexpr int32_t kUntilFurtherNotice = 31;

// Computer tags.
constexpr int32_t kTagAlwaysImportance = 84;
constexpr int32_t kTagYoungSeasons = 2;
constexpr int32_t kTagOverall = 87;

// Lives as long as the program; closing the module drops the two hooks but keeps the tag prices.
struct ResignModule {
    OfferHook hook;
    ContractDecisionHook decisionHook;
    PerRosterPosition<int32_t> tagAmounts{};
    bool offersUnranked = false;
};

ResignModule& State()
{
    static ResignModule state;
    return state;
}

DbResult ReadUnranked()
{
    uint8_t unranked = 0;
    DB_TRY(DbExec("select OSFS into ? from MOPT"_q, &unranked));
    State().offersUnranked = unranked != 0;
    return DbResult::Ok;
}

DbResult TagAmountsRead()
{
    // Filled apart from the shared prices and copied over only after a full scan, so a failure
    // keeps the earlier ones. A position without a row gets 0.
    PerRosterPosition<int32_t> amounts{};
    uint32_t position = 0;
    uint32_t money = 0;
    DbScan rows("select PDRP into ?, SFAT into ? from SADP where SRRI = 0"_q, &position, &money);
    while (rows.Next())
        if (position < amounts.size())
            amounts[position] = static_cast<int32_t>(money);
    DB_TRY(rows.Result());
    State().tagAmounts = amounts;
    return DbResult::Ok;
}

// What the cap check and the asking check need to know of the player, read once for both.
struct ResignFacts {
    Position position = Position::None;
    int32_t overall = 0;
    CareerStage stage = CareerStage::Unknown;
    int32_t yearsPro = 0;
    PlayerContract contract;
};

DbResult FactsRead(PlayerId player, ResignFacts& facts)
{
    DB_TRY(DbExec("select PPOS into ?, POVR into ?, PCPH into ?, PYRP into ? from PLAY where PGID = ?"_q,
                  &facts.position, &facts.overall, &facts.stage, &facts.yearsPro, player));
    return PlayerContractRead(player, facts.contract);
}

/// The old contract's unpaid bonus of the seasons left, which the new one takes over.
int32_t UnpaidOldBonus(const PlayerContract& contract)
{
    int32_t unpaid = 0;
    // With 5 contract years and 2 left, this adds the bonuses at indexes 3 and 4. The range test
    // covers a yearsLeft greater than the contract's years, which would start below 0.
    for (int32_t season = contract.terms.years - contract.yearsLeft; season < contract.terms.years; ++season)
        if (season >= 0 && season < kMaxContractYears)
            unpaid += contract.bonuses[static_cast<size_t>(season)];
    return unpaid;
}

DbResult CapCheck(TeamId team, const ResignFacts& facts, const ContractTerms& terms, bool& fits)
{
    fits = true;
    bool enforced = false;
    DB_TRY(SalaryCapEnforced(enforced));
    if (!enforced)
        return DbResult::Ok;
    int32_t cap = 0;
    DB_TRY(SalaryCapUnits(cap));
    int32_t payroll = 0;
    DB_TRY(DbExec("select TMSA into ? from TEAM where TGID = ?"_q, &payroll, team));
    int32_t first = ContractSeasonCharge(terms);
    // The old bonus is spread evenly over the new contract's seasons. The division relies on
    // ResignOfferCheck having turned away a length that is not valid.
    if (facts.contract.yearsLeft > 0)
        first += UnpaidOldBonus(facts.contract) / terms.years;
    // His present cap figure comes off because the new charge replaces it. With a cap of 1000, a
    // payroll of 980 and a present figure of 50, a first season of 70 just fits and 71 does not.
    fits = cap >= payroll + first - facts.contract.capFigure;
    return DbResult::Ok;
}

/// Whether a contract of that length would make him ask for less.
bool LowersAsk(CareerStage stage, const LengthPreference& range, int32_t years)
{
    // The length is tested first, so that the surcharge is asked only for lengths a contract can
    // have; a negative surcharge is a discount.
    return IsContractLength(years) && ContractLengthSurcharge(stage, range, years) < 0;
}

DbResult AskCheck(PlayerId player, TeamId team, const ResignFacts& facts, const ContractTerms& terms,
                  OfferStatus& status)
{
    LengthPreference range = ContractLengthPreference(facts.stage, facts.overall, facts.position);
    ContractTerms ask;
    // He is asked for his terms at the offered bonus and length, which leaves the totals as the
    // one thing to compare.
    DB_TRY(ResignAskingTerms(player, team, {terms.bonus, terms.years}, SalaryFloor::Ignored, ask));
    int32_t maxYearly = 0;
    DB_TRY(SalaryMaxUnits(maxYearly));
    const int32_t most = maxYearly * terms.years;
    // Raising the ask by one makes an offer of exactly the maximum fall short. The preferred
    // length moves up to the old contract's if that is longer, so the answer can become a wish for
    // more years.
    if (ask.total == most && ask.total == facts.contract.terms.total) {
        // Already at the most that he can earn: the same total again is not a raise.
        range.preferred =
            terms.years < kMaxContractYears ? std::max(facts.contract.terms.years, terms.years) : terms.years;
        ++ask.total;
    }
    // A longer contract is tried before a shorter one, so if both would lower his ask he wants the
    // longer. He answers TooLow when neither neighbouring length would help.
    if (terms.total >= ask.total)
        status = OfferStatus::Acceptable;
    else if (terms.years + 1 <= kMaxContractYears && LowersAsk(facts.stage, range, terms.years + 1))
        status = OfferStatus::WantsLonger;
    else if (terms.years > 1 && LowersAsk(facts.stage, range, terms.years - 1))
        status = OfferStatus::WantsShorter;
    else
        status = OfferStatus::TooLow;
    return DbResult::Ok;
}

struct HoldoutCandidate {
    PlayerId player = kNoPlayer;
    TeamId team = kNoTeam;
    int32_t pride = 0;
    int32_t lastHoldout = 0;
};

// Players of other teams have a fixed chance of 38. On the user's team the agent's trust takes a
// quarter of itself off 50: a trust of 40 leaves 40, and one of 50 leaves 37.5, cut to 37.
int32_t HoldoutChance(PlayerId player, TeamId team)
{
    if (team != FranUserTeamId())
        return kHoldoutChance;
    const core::Real24 damping = core::Real24(kAgentDampingShare) * AgentTrust(PlayerGetAgentId(player));
    return (core::Real24(kUserHoldoutChance) - damping).Truncate();
}

// Puts him on the inactive list, marks him and flags his team. The season written to PLHY is what
// HoldoutsChoose later reads to keep his holdouts apart.
DbResult HoldoutStart(const HoldoutCandidate& c, int32_t season)
{
    DB_TRY(DbExec("insert into PLIA set TGID = ?, PGID = ?, PIRE = ?, PITC = 1, PIPW = ?, PISW = ?"_q, c.team, c.player,
                  InactiveReason::Holdout, kUntilFurtherNotice, kUntilFurtherNotice));
    DB_TRY(DbExec("update PLAY set PFHO = 1, PLHY = ? where PGID = ?"_q, season, c.player));
    return DbExec("update TEAM set TFCA = 1 where TGID = ?"_q, c.team);
}

}  // namespace

DbResult ResignPeriodStart()
{
    // If MOPT can't be read the period still opens, with the tag prices as they were.
    if (ReadUnranked() == DbResult::Ok)
        DB_TRY(TagAmountsRead());
    DB_TRY(DbExec("update REIN set ROST = 1"_q));
    DB_TRY(DbExec("delete from PLRS"_q));
    return HoldoutsChoose();
}

DbResult ResignReset()
{
    DB_TRY(DbExec("delete from PLRS"_q));
    DB_TRY(DbExec("update REIN set ROST = 0"_q));
    return ReadUnranked();
}

DbResult ResignPeriodReopen()
{
    uint8_t running = 0;
    // An empty REIN counts as a period that isn't running, and nothing is read.
    DB_TRY(AllowNoRow(DbExec("select ROST into ? from REIN"_q, &running)));
    if (running == 1 && ReadUnranked() == DbResult::Ok)
        return TagAmountsRead();
    return DbResult::Ok;
}

void ResignModuleClose()
{
    State().hook = nullptr;
    State().decisionHook = nullptr;
}

DbResult ResignState(bool& running)
{
    uint8_t value = 0;
    running = false;
    // Unlike on reopening, a missing row is passed on to the caller as a result, with running left
    // false.
    DB_TRY(DbExec("select ROST into ? from REIN"_q, &value));
    running = value == 1;
    return DbResult::Ok;
}

// Handing back the earlier hook lets a caller put its own in for a while and restore the other.
OfferHook ResignSetNotify(OfferHook hook)
{
    return std::exchange(State().hook, std::move(hook));
}

void TagSetNotify(ContractDecisionHook hook)
{
    State().decisionHook = std::move(hook);
}

DbResult ContractDecisionNotify(ContractDecision decision, PlayerId player)
{
    return State().decisionHook ? State().decisionHook(decision, player) : DbResult::Ok;
}

DbResult ResignOfferCheck(PlayerId player, TeamId team, const ContractTerms& terms, ResignCheck check,
                          OfferStatus& status)
{
    // Set before any query, so that a caller who gets an error also finds a status that is not
    // standing.
    status = OfferStatus::Failed;
    // Without a check the offer stands whatever its length or cost. The cap holds for offers and
    // tags alike, but a tag is never measured against what the player asks.
    if (check == ResignCheck::None) {
        status = OfferStatus::Acceptable;
        return DbResult::Ok;
    }
    if (!IsContractLength(terms.years))
        return DbResult::BadArgument;
    ResignFacts facts;
    DB_TRY(FactsRead(player, facts));
    bool fits = true;
    DB_TRY(CapCheck(team, facts, terms, fits));
    if (!fits) {
        status = OfferStatus::OverCap;
        return DbResult::Ok;
    }
    if (check == ResignCheck::Tag) {
        status = OfferStatus::Tagged;
        return DbResult::Ok;
    }
    return AskCheck(player, team, facts, terms, status);
}

DbResult ResignOfferSubmit(PlayerId player, TeamId team, const ContractTerms& terms, ResignCheck check,
                           OfferStatus& status)
{
    // The earlier offer goes before the new one is judged, so a refused offer leaves the team with
    // none stored for him. The hook hears of the outcome either way.
    DB_TRY(ResignRemoveOffer(player, team));
    DB_TRY(ResignOfferCheck(player, team, terms, check, status));
    if (IsStanding(status))
        DB_TRY(DbExec("insert into PLRS set PGID = ?, TGID = ?, PTSA = ?, PSBO = ?, PCON = ?, PSIS = ?"_q, player, team,
                      terms.total, terms.bonus, terms.years, status));
    return OfferNotify(State().hook, player, team, status);
}

DbResult ResignAccept(PlayerId player, TeamId team)
{
    ContractTerms terms;
    OfferStatus status = OfferStatus::Failed;
    DB_TRY(DbExec("select PTSA into ?, PSBO into ?, PCON into ?, PSIS into ? from PLRS where PGID = ? and TGID = ?"_q,
                  &terms.total, &terms.bonus, &terms.years, &status, player, team));
    // The stored status tells a tag from an ordinary offer; a tag uses only the total. The hook is
    // told of the signing while the offer is still in PLRS.
    if (status == OfferStatus::Tagged)
        DB_TRY(FranchiseTagSign(player, team, terms.total));
    else
        DB_TRY(ContractSign(player, team, terms));
    DB_TRY(OfferNotify(State().hook, player, team, OfferStatus::Signed));
    return ResignRemoveOffer(player, team);
}

DbResult ResignRemoveOffer(PlayerId player, TeamId team)
{
    return DbExec("delete from PLRS where PGID = ? and TGID = ?"_q, player, team);
}

DbResult TagAmountsLoad()
{
    DB_TRY(ReadUnranked());
    return TagAmountsRead();
}

int32_t FranchiseTagAmount(Position position, int32_t salary)
{
    const auto roster = IndexOf(RosterPositionOf(position));
    const int32_t tag = roster < State().tagAmounts.size() ? State().tagAmounts[roster] : 0;
    // For a salary of 500 and a position price of 550 the tag costs 600. The product is taken in
    // 64 bits because 120 times a salary above about 17.8 million would overflow 32.
    return std::max(tag, static_cast<int32_t>(int64_t{salary} * kTagSalaryPercent / kPercent));
}

DbResult HoldoutsChoose()
{
    int32_t season = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    std::vector<HoldoutCandidate> candidates;
    {
        HoldoutCandidate c;
        // Takes players with at least five seasons and one or two contract years left; kickers and
        // punters don't hold out.
        DbScan players("select PGID into ?, TGID into ?, PLPL into ?, PLHY into ? from PLAY where TGID <= ? and "
                       "PYRP > ? and PCYL > 0 and PCYL <= ? and PPOS != ? and PPOS != ?"_q,
                       &c.player, &c.team, &c.pride, &c.lastHoldout, kLastLeagueTeam, kHoldoutMinYearsPro,
                       kHoldoutMostYearsLeft, Position::K, Position::P);
        while (players.Next())
            candidates.push_back(c);
        DB_TRY(players.Result());
    }
    for (const HoldoutCandidate& c : candidates) {
        const int32_t chance = HoldoutChance(c.player, c.team);
        // In season 10 a last holdout in season 7 still rules him out, and one in season 6 no
        // longer does.
        if (c.lastHoldout > season - kSeasonsBetweenHoldouts || c.pride + 1 < kHoldoutPride)
            continue;
        if (FranRandom(1, kChanceDrawEnd) > chance)
            continue;
        // Counted afresh for each player, since HoldoutStart adds rows as the loop goes on.
        // Entries made for other reasons fill the team's four places too.
        if (DbCount("select * from PLIA where TGID = ?"_q, c.team) >= kMostInactivePerTeam)
            continue;
        DB_TRY(HoldoutStart(c, season));
    }
    return DbResult::Ok;
}

// In preseason an entry goes only if it has no regular season weeks to serve; in the regular
// season PISW alone decides. Holdouts carry 31 in both, so they stay through week 30. Other kinds
// of week leave the list alone.
DbResult InactiveListExpire(int32_t week, WeekType type)
{
    if (type == WeekType::Preseason)
        return DbExec("delete from PLIA where PIPW <= ? and PISW = 0"_q, week);
    if (type == WeekType::Regular)
        return DbExec("delete from PLIA where PISW <= ?"_q, week);
    return DbResult::Ok;
}

// The computer's tags.

DbResult FranchiseTagCpu()
{
    // Teams without a head skivor are left out. A team the user runs is still handled if its flag
    // is set, but under the rules for User.
    for (const TeamId team : TeamsWithHeadFlag("CFRP"_cc)) {
        const bool userRun = HeadSkivorFlag(team, "CFUC"_cc).value_or(false);
        DB_TRY(FranchiseTagCpuTeam(team, userRun ? TeamRunBy::User : TeamRunBy::Computer));
    }
    return DbResult::Ok;
}

DbResult FranchiseTagCpuTeam(TeamId team, TeamRunBy runBy)
{
    // A team that already has a tag in PFTA is done, which makes a second call harmless to it.
    if (DbExists("select * from PFTA where TGID = ?"_q, team))
        return DbResult::Ok;
    bool enforced = false;
    int32_t cap = 0;
    DB_TRY(SalaryCapEnforced(enforced));
    DB_TRY(SalaryCapUnits(cap));
    int32_t payroll = 0;
    DB_TRY(DbExec("select TMSA into ? from TEAM where TGID = ?"_q, &payroll, team));
    WorkingTable copy;
    DB_TRY(TeamPlayersCopy(team, CopyRating::Overall, copy));
    struct Candidate {
        PlayerId player;
        int32_t importance;
        int32_t yearsPro;
        int32_t pride;
        int32_t stage;
        int32_t years;
        Position position;
        int32_t capFigure;
    };
    std::vector<Candidate> candidates;
    {
        Candidate c{};
        // Only expired contracts, the most important player first: the first who meets the
        // conditions gets the team's one tag and ends the search.
        DbScan rows("select PGID into ?, PIMP into ?, PYRP into ?, PLPL into ?, PCPH into ?, PCON into ?, PPOS into ?, "
                    "PCSA into ? from ? where PCYL = 0 order by PIMP desc"_q,
                    &c.player, &c.importance, &c.yearsPro, &c.pride, &c.stage, &c.years, &c.position, &c.capFigure,
                    copy.Id().table);
        while (rows.Next())
            if (!IsRestrictedFreeAgent(c.yearsPro, c.years, 0))
                candidates.push_back(c);
        DB_TRY(rows.Result());
    }
    for (const Candidate& c : candidates) {
        const ContractClassRule& rule = ContractClassRuleOf(c.stage);
        int32_t overall = 0;
        DB_TRY(DbExec("select POVR into ? from PLAY where PGID = ?"_q, &overall, c.player));
        // On a user's team, or with fewer than two seasons, a player skips the tests of pride and
        // chance.
        bool considered = runBy == TeamRunBy::User || c.yearsPro < kTagYoungSeasons;
        // Above 84 in importance no draw is made, and he is dropped only if both his pride and his
        // rating are under the rule's limits. The others face the same test after a draw: with a
        // letGoChance of 30, draws of 1 to 29 let him go.
        if (!considered && c.importance > kTagAlwaysImportance)
            considered = !(c.pride < rule.keepPride && overall < rule.keepOverall);
        else if (!considered)
            considered = FranRandom(1, kChanceDrawEnd) >= rule.letGoChance &&
                         !(c.pride < rule.keepPride && overall < rule.keepOverall);
        if (considered) {
            ContractTerms ask;
            DB_TRY(ResignAskingTerms(c.player, team, {}, SalaryFloor::Applied, ask));
            const int32_t first = ContractSeasonCharge(ask);
            const int32_t tag = FranchiseTagAmount(c.position, c.capFigure);
            // A tag must be cheaper than the first season of what he asks. The cap is tested with
            // that season, the dearer of the two: at a payroll of 9000, an ask of 900 and a tag of
            // 800 need a cap of 9900.
            if (overall > kTagOverall && tag < first && (!enforced || cap >= first + payroll)) {
                DB_TRY(FranchiseTagSign(c.player, team, tag));
                return ContractDecisionNotify(ContractDecision::Signed, c.player);
            }
        }
        ProgressPump();
    }
    return DbResult::Ok;
}

}  // namespace franchise
