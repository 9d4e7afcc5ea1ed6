/*
 * Runs one contract talk at a time, with a player or a skivor. Begin reads the person's data and
 * sets a demand, an ask and an opening offer; ChangeTerm moves the offer, Evaluate judges it, and
 * Commit signs it and resets the session. Player talks branch on their situation, and some resume
 * from a stored record. Patience counts up to a limit for players but down to zero for skivors.
 * The first failed read or rule is kept in the session and makes Commit and OfferToPlayer refuse.
 */
#include "franchise/office/contract_negotiation.h"

#include "core/random/random_streams.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/session_ctl.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/office/negotiation_record.h"
#include "franchise/personnel/contracts/asking_terms.h"
#include "franchise/personnel/contracts/contract_write.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/market/free_agency.h"
#include "franchise/personnel/market/resigning.h"
#include "franchise/personnel/market/restricted.h"
#include "franchise/records/money/agents.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/staff/carousel/staff_offers.h"
#include "franchise/staff/carousel/staffing.h"
#include "franchise/staff/draft/rookie_contracts.h"
#include "franchise/staff/skivors/skivor_value.h"
#include "franchise/staff/skivors/staff_model.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

namespace franchise {
namespace {

// Owns the one session; it is null before ContractNegotiationCreate and after
// ContractNegotiationDestroy.
struct SessionState {
    std::unique_ptr<NegotiationSession> session;
};
SessionState state;

constexpr int32_t kMaxPlayerLength = 7;
constexpr int32_t kMaxSkivorLength = 5;
// Over the whole contract and not for each season: a skivor's offered salary is divided by its
// length when he is asked or hired.
constexpr int32_t kMaxSkivorSalary = 2000;
// The largest part of the offered salary that a bonus may come to, before MaxBonusFor fits it to
// the length.
constexpr int32_t kMaxBonusPercent = 40;
constexpr int32_t kPercent = 100;
constexpr int32_t kPatienceLimit = 6;  ///< a player's bad offers that end the talk
constexpr int32_t kAcceptScore = 100;
constexpr int32_t kMaxAskJitter = 6;   ///< a new inflation adds 0..5 points
constexpr int32_t kInflationDrop = 3;  ///< points an offer that came close takes off the ask
constexpr int32_t kScoreCeiling = 150;
constexpr int32_t kAgentMidpoint = 50;
constexpr int32_t kAgentStep = 10;
constexpr float kAgentInflationFactor = 0.2F;
constexpr float kSkivorAskSpread = 0.3F;
constexpr float kSkivorDemandDrop = 0.1F;
// The rejections a skivor of rating 1 puts up with; the product is cut to a whole number, so a
// rating of 0.5 gives 3.
constexpr int32_t kSkivorPatienceScale = 7;
constexpr int32_t kMaxYearsProRow = 18;
constexpr int32_t kFirstAssistantRole = 1;
constexpr int32_t kLastAssistantRole = 11;
constexpr int32_t kNoRole = 15;

// The texts of the status line.
constexpr std::string_view kYearTextId = "SC25";
constexpr std::string_view kYearsTextId = "SC05";
constexpr std::string_view kReSigningTextId = "RO41";
constexpr std::string_view kRestrictedTextId = "TU63";
constexpr std::string_view kExtensionTextId = "SC04";
constexpr std::string_view kFreeAgentTextId = "TU64";

// Topics of the contract talks, as the conversation computes them.
constexpr int32_t kTopicResignNoTag = 844;
constexpr int32_t kTopicResignTagged = 845;
constexpr int32_t kTopicTender = 846;
constexpr int32_t kTopicTenderAgain = 849;
constexpr int32_t kTopicNewContract = 847;
constexpr int32_t kTopicNewContractLate = 1213;
constexpr int32_t kTopicExtension = 848;
constexpr int32_t kTopicPending = 1086;
constexpr int32_t kRookieYearsPro = 3;
constexpr int32_t kRookieLength = 3;

// Skivor answer codes.
constexpr int32_t kSkivorCodeAgrees = 1;
constexpr int32_t kSkivorCodeAgreesToo = 2;
constexpr int32_t kSkivorCodeWantsFewerYears = 4;
constexpr int32_t kSkivorCodeWantsMoreMoney = 6;
constexpr int32_t kSkivorCodeWantsMoreYears = 8;

// Codes from 7 to 25 of an offer check count as a refusal by rule. The callers ask this together
// with the score, so a rule blocks just those offers that the player would have taken.
[[nodiscard]] bool IsRuleCode(int32_t code)
{
    constexpr int32_t kFirstRuleCode = 7;
    constexpr int32_t kLastRuleCode = 25;
    return code >= kFirstRuleCode && code <= kLastRuleCode;
}

[[nodiscard]] bool IsIn(NegotiationSituation situation, std::initializer_list<NegotiationSituation> set)
{
    return std::find(set.begin(), set.end(), situation) != set.end();
}

/// The demand inflated by `percent`; the bonus rounded down to a multiple of the length when asked.
enum class BonusRounding { ToLength, None };
// A demand of 1000 with a bonus of 203 over 4 seasons, inflated by 10, asks for 1100 and 223, and
// the bonus drops to 220 so that each season carries an equal 55. The demand itself stays as it
// was, which lets the ask be worked out again later.
void Inflate(NegotiationSession& s, BonusRounding rounding)
{
    s.askedSalary = s.demandSalary + s.demandSalary * s.askInflation / kPercent;
    s.askedBonus = s.demandBonus + s.demandBonus * s.askInflation / kPercent;
    if (rounding == BonusRounding::ToLength && s.demandLength > 0)
        s.askedBonus -= s.askedBonus % s.demandLength;
    s.askedLength = s.demandLength;
}

void OfferTheAsk(NegotiationSession& s)
{
    s.offerSalary = s.askedSalary;
    s.offerBonus = s.askedBonus;
    s.offerLength = s.askedLength;
}

// A player without an agent has a negative id and counts as trust 0, the value that inflates his
// ask the most.
[[nodiscard]] int32_t AgentValue(int32_t agent)
{
    return agent >= 0 ? AgentTrust(agent) : 0;
}

// The less the agent trusts the user, the more is added: trust 50 gives 10 to 15 points, trust 100
// gives 0 to 5. The draw comes from the game's random stream, so an extra call here shifts the
// draws that follow it.
[[nodiscard]] int32_t NewInflation(int32_t agentValue)
{
    const int32_t base = static_cast<int32_t>(static_cast<float>(kPercent - agentValue) * kAgentInflationFactor);
    return base + core::RandomInRange(core::RandomStream::Game, kMaxAskJitter);
}

// The session keeps salary and bonus apart, while the total of ContractTerms holds both: 1000 and
// 200 over 4 seasons become a total of 1200 with a bonus of 200. SetDemand goes the other way.
[[nodiscard]] ContractTerms TermsOf(int32_t salary, int32_t bonus, int32_t length)
{
    return ContractTerms{salary + bonus, bonus, length};
}

/// Whether terms fit under the cap: the team's payroll with this player's charge replaced by the new one.
[[nodiscard]] bool FitsUnderCap(const NegotiationSession& s, int32_t salary, int32_t bonus, int32_t length)
{
    bool enforced = false;
    // Without a cap, or when the rule can't be read, everything fits. Once the cap is known to
    // hold, a failed read of the cap or of the payroll counts as not fitting.
    if (SalaryCapEnforced(enforced) != DbResult::Ok || !enforced)
        return true;
    int32_t cap = 0;
    int32_t payroll = 0;
    if (SalaryCapUnits(cap) != DbResult::Ok)
        return false;
    if (DbExec("select TMSA into ? from TEAM where TGID = ?"_q, &payroll, s.team) != DbResult::Ok)
        return false;
    PlayerContract current;
    TeamId playerTeam = kNoTeam;
    playerTeam = DbValueOr(playerTeam, "select TGID from PLAY where PGID = ?"_q, s.person);
    // A player's present charge is taken off when he is already on this team, since the payroll
    // holds it. With a cap of 1000, a payroll of 950 and a present charge of 60, a new charge of
    // 100 makes 990 and fits; for a player from elsewhere it makes 1050 and does not.
    const int32_t currentCharge =
        playerTeam == s.team && PlayerContractRead(s.person, current) == DbResult::Ok ? current.capFigure : 0;
    // The salary of the terms is paid beside the bonus, as the contract they would sign is written.
    const int32_t newCharge = ContractSeasonCharge(TermsOf(salary, bonus, length));
    return cap >= payroll + newCharge - currentCharge;
}

/// After the asking terms are set: falls back to the demand when only that fits.
void CapCheck(NegotiationSession& s)
{
    // The flag tells of the terms left in the ask. When the demand fits in place of the ask, the
    // inflation goes to 0 as well, so that the stored record and the ask agree.
    s.fitsUnderCap = FitsUnderCap(s, s.askedSalary, s.askedBonus, s.askedLength);
    if (s.fitsUnderCap)
        return;
    if (FitsUnderCap(s, s.demandSalary, s.demandBonus, s.demandLength)) {
        s.askedSalary = s.demandSalary;
        s.askedBonus = s.demandBonus;
        s.askedLength = s.demandLength;
        s.askInflation = 0;
        s.fitsUnderCap = true;
    }
}

void SetDemand(NegotiationSession& s, const ContractTerms& terms)
{
    s.demandSalary = terms.total - terms.bonus;
    s.demandBonus = terms.bonus;
    s.demandLength = terms.years;
}

void RestoreDemand(NegotiationSession& s, const NegotiationRecord& record)
{
    s.demandSalary = record.salary;
    s.demandBonus = record.bonus;
    s.demandLength = record.length;
}

// Stores the demand and the inflation rather than the ask, because ResumeFresh rebuilds the ask
// from the two with the same whole-number arithmetic. Terms that don't fit are not stored, so the
// next opening works out a new demand.
void StoreIfFits(const NegotiationSession& s, NegotiationRecordState recordState)
{
    if (s.fitsUnderCap)
        CheckConsistency(NegotiationRecordStore(s.person, recordState, s.demandSalary, s.demandBonus, s.demandLength,
                                                s.askInflation) == DbResult::Ok,
                         "NEGOTIATION NOT STORED");
}

/// A fresh record of the state restores the demand and the inflation and inflates them.
[[nodiscard]] bool ResumeFresh(NegotiationSession& s, const std::optional<NegotiationRecord>& record,
                               NegotiationRecordState wanted)
{
    // A missing record, one no longer fresh or one of another state returns false before anything
    // in the session changes, and the caller then goes on to make a new demand.
    if (!record || !record->fresh || record->state != static_cast<int32_t>(wanted))
        return false;
    RestoreDemand(s, *record);
    s.askInflation = record->inflation;
    Inflate(s, BonusRounding::ToLength);
    OfferTheAsk(s);
    return true;
}

/// A demand that is new: inflated by a fresh draw, checked against the cap, and stored when it fits.
void FreshDemand(NegotiationSession& s, const ContractTerms& demand, NegotiationRecordState recordState)
{
    // The order matters: the inflation needs the demand, the cap check needs the ask, and the
    // storing looks at the flag and the inflation that the cap check leaves.
    SetDemand(s, demand);
    s.askInflation = NewInflation(AgentValue(s.agent));
    Inflate(s, BonusRounding::ToLength);
    OfferTheAsk(s);
    CapCheck(s);
    StoreIfFits(s, recordState);
}

void ReadYearsPro(NegotiationSession& s)
{
    s.yearsPro = DbValueOr(s.yearsPro, "select PYRP from PLAY where PGID = ?"_q, s.person);
}

void ReadLeagueLimits(NegotiationSession& s)
{
    int32_t minimum = 0;
    int32_t maximum = 0;
    // The minimum salary depends on the years played, so ReadYearsPro must have run before. The
    // lookup goes no higher than 18 years, and a longer career is paid by that entry.
    s.Keep(SalaryMinUnits(std::min(s.yearsPro, kMaxYearsProRow), minimum));
    s.Keep(SalaryMaxUnits(maximum));
    s.minSalaryPerYear = minimum;
    s.maxSalaryPerYear = maximum;
}

// Must follow a change of the offer's length or salary. With a yearly minimum of 50 and a maximum
// of 1500, an offer over 4 seasons may run from 200 to 6000.
void RecomputeLimits(NegotiationSession& s)
{
    s.maxSalaryTotal = s.maxSalaryPerYear * s.offerLength;
    s.minSalaryTotal = s.minSalaryPerYear * s.offerLength;
    s.maxBonus = s.MaxBonusFor(s.offerSalary, s.offerLength);
}

// The offered bonus contains what the running contract still owes. That part is no new money, so
// it is taken out before the salary is split, while the shown yearly bonuses spread the full
// amount. Outside an extension minBonus is 0 and the two are equal.
void SplitOffer(NegotiationSession& s)
{
    const int32_t newBonus = s.offerBonus - s.minBonus;
    s.yearlySalaries = ContractSplitEscalating(TermsOf(s.offerSalary, newBonus, s.offerLength));
    s.yearlyBonuses = ContractSplitEven(s.offerBonus, s.offerLength);
}

// Three ways in: a fresh record of a running talk is inflated again; a record in one of the states
// 4 to 9 brings back its exact terms with nothing added; anything else starts from a newly
// computed demand.
void OpenResign(NegotiationSession& s, const std::optional<NegotiationRecord>& record)
{
    constexpr int32_t kFirstPendingState = 4;
    constexpr int32_t kLastPendingState = 9;
    if (ResumeFresh(s, record, NegotiationRecordState::Negotiating)) {
    } else if (record && record->state >= kFirstPendingState && record->state <= kLastPendingState) {
        RestoreDemand(s, *record);
        s.askedSalary = s.demandSalary;
        s.askedBonus = s.demandBonus;
        s.askedLength = s.demandLength;
        OfferTheAsk(s);
    } else {
        ContractTerms demand;
        s.Keep(ResignAskingTerms(s.person, s.team, {}, SalaryFloor::Applied, demand));
        FreshDemand(s, demand, NegotiationRecordState::Negotiating);
    }
    int32_t position = 0;
    int32_t currentSalary = 0;
    s.Keep(DbExec("select PPOS into ?, PYRP into ?, PCSA into ? from PLAY where PGID = ?"_q, &position, &s.yearsPro,
                  &currentSalary, s.person));
    // The tag amount rests on the position and the current salary, so it comes after the read
    // above. In the other situations it stays 0, as Reset left it.
    if (s.situation == NegotiationSituation::ResignNoTag) {
        if (TagAmountsLoad() == DbResult::Ok)
            s.franchiseTagAmount = FranchiseTagAmount(static_cast<Position>(position), currentSalary);
    }
}

void SetCompensation(NegotiationSession& s, TeamId team, int32_t amount)
{
    const CompensationRounds rounds = RfaCompensationRounds(s.person, team, amount);
    s.firstCompensation = rounds.first;
    s.secondCompensation = rounds.second;
}

void OpenTender(NegotiationSession& s)
{
    TenderAmounts amounts{};
    if (RfaTenderAmounts(amounts) == DbResult::Ok) {
        // Tender levels count from 1 and the amounts read count from 0, so level 1 takes amount 0.
        // Entry 0 of the session's array stays unused.
        for (int32_t level = 1; level <= kTenderLevels; ++level)
            s.tenderAmounts[static_cast<size_t>(level)] = amounts[static_cast<size_t>(level - 1)];
    }
    ContractTerms demand;
    s.Keep(RfaTenderFor(s.person, demand));
    SetDemand(s, demand);
    s.demandSalary = demand.total;  // a tender is one season's salary, with no bonus
    s.demandBonus = 0;
    // The last level is the fallback when no lower one has the demanded amount. If two levels cost
    // the same, the lower number wins, because the loop stops at its first match.
    s.tenderLevel = kTenderLevels;
    for (int32_t level = 1; level < kTenderLevels; ++level) {
        if (s.demandSalary == s.tenderAmounts[static_cast<size_t>(level)]) {
            s.tenderLevel = level;
            break;
        }
    }
    // His own team owes no compensation for him, so the screen opens without picks.
    SetCompensation(s, s.team, s.tenderAmounts[static_cast<size_t>(s.tenderLevel)]);
    s.askedSalary = s.demandSalary;
    s.askedBonus = s.demandBonus;
    s.askedLength = s.demandLength;
    OfferTheAsk(s);
    ReadYearsPro(s);
    CapCheck(s);
}

void OpenRestricted(NegotiationSession& s, const std::optional<NegotiationRecord>& record)
{
    if (!ResumeFresh(s, record, NegotiationRecordState::Negotiating)) {
        ContractTerms demand;
        s.Keep(RfaAskingTerms(s.person, {}, AskBasis::Fresh, demand));
        FreshDemand(s, demand, NegotiationRecordState::Negotiating);
    }
    // A player missing from the pool reads as no tender, which owes no compensation; only a failing read leaves the
    // rounds as they are.
    int32_t tender = 0;
    if (const DbResult read = DbExec("select PTSA into ? from RFPL where PGID = ?"_q, &tender, s.person);
        AllowNoRow(read) == DbResult::Ok)
        SetCompensation(s, s.team, tender);
}

void OpenRookie(NegotiationSession& s, const std::optional<NegotiationRecord>& record)
{
    // Whether the team drafted him decides how his offers are judged, so a resumed talk needs it as much as a new one.
    TeamId drafter = kNoTeam;
    s.draftedByTeam = DbExec("select DRTM into ? from DRPL where PGID = ?"_q, &drafter, s.person) == DbResult::Ok &&
                      drafter == s.team;
    if (ResumeFresh(s, record, NegotiationRecordState::RookieNegotiating))
        return;
    ContractTerms demand;
    // A drafted player's demand comes from the rookie rules and another's from the free agent
    // rules. EvaluateRookie makes the same choice by draftedByTeam, so demand and judgment rest on
    // the same rules.
    if (s.draftedByTeam) {
        RookieTerms rookie;
        s.Keep(RookieContractDemand(s.person, std::nullopt, std::nullopt, true, rookie));
        // The rookie salary goes in as the total, bonus included; SetDemand then takes the bonus
        // out of it.
        demand = ContractTerms{rookie.salary, rookie.bonus, rookie.years};
    } else {
        s.Keep(FaAskingTerms(s.person, {}, AskBasis::Fresh, SalaryFloor::Applied, demand));
    }
    FreshDemand(s, demand, NegotiationRecordState::RookieNegotiating);
}

/// The running contract's bonus parts of the seasons still to come.
[[nodiscard]] int32_t RunningBonusLeft(PlayerId player)
{
    PlayerContract contract;
    if (PlayerContractRead(player, contract) != DbResult::Ok || contract.yearsLeft == 0)
        return 0;
    // A contract of 5 seasons with 2 left adds up the bonuses at places 3 and 4. The range check
    // keeps a length beyond the array from being read.
    int32_t left = 0;
    for (int32_t year = contract.terms.years - contract.yearsLeft; year < contract.terms.years; ++year) {
        if (year >= 0 && year < kMaxContractYears)
            left += contract.bonuses[static_cast<size_t>(year)];
    }
    return left;
}

// An extension can't offer less bonus than the running contract still owes, so both ways in set
// minBonus. A new demand is also bent to the bonus and salary limits, which is why the yearly
// limits are read before anything else.
void OpenExtension(NegotiationSession& s, const std::optional<NegotiationRecord>& record)
{
    ReadYearsPro(s);
    ReadLeagueLimits(s);
    if (record && record->fresh && record->state == static_cast<int32_t>(NegotiationRecordState::Negotiating)) {
        RestoreDemand(s, *record);
        s.askInflation = record->inflation;
        s.minBonus = RunningBonusLeft(s.person);
        Inflate(s, BonusRounding::ToLength);
        OfferTheAsk(s);
        return;
    }
    ContractTerms demand;
    s.Keep(ResignAskingTerms(s.person, s.team, {}, SalaryFloor::Applied, demand));
    SetDemand(s, demand);
    s.minBonus = RunningBonusLeft(s.person);
    s.demandBonus = std::max(s.demandBonus, s.minBonus);
    // When the bonus is too large for the salary, the salary is raised until the bonus makes up 40
    // percent of it: an owed bonus of 400 lifts the salary to 1000.
    if (s.MaxBonusFor(s.demandSalary, s.demandLength) < s.demandBonus)
        s.demandSalary = s.demandBonus * kPercent / kMaxBonusPercent;
    // A salary over the yearly maximum is met by more seasons. With a maximum of 300, a salary of
    // 1300 over 3 seasons becomes one over 4, and the length stops at 7.
    if (s.maxSalaryPerYear > 0 && s.maxSalaryPerYear * s.demandLength < s.demandSalary)
        s.demandLength = std::min(s.demandSalary / s.maxSalaryPerYear, kMaxPlayerLength);
    s.askInflation = NewInflation(AgentValue(s.agent));
    Inflate(s, BonusRounding::None);
    // Inflation may push the ask past the limits again. The salary is cut first, because the bonus
    // limit is worked out from it.
    s.askedSalary = std::min(s.askedSalary, s.maxSalaryPerYear * s.askedLength);
    s.askedBonus = std::min(s.askedBonus, s.MaxBonusFor(s.askedSalary, s.askedLength));
    OfferTheAsk(s);
    CapCheck(s);
    StoreIfFits(s, NegotiationRecordState::Negotiating);
}

// Gathers what NegotiationSituationFor decides by, so that the choice itself needs no database.
// The answer call is left false here and is filled in by OpenPlayer.
[[nodiscard]] SituationFacts ReadFacts(NegotiationSession& s)
{
    SituationFacts facts;
    facts.answerCallRunning = false;
    facts.teamHasTagRow = DbExists("select * from PFTA where TGID = ?"_q, s.team);
    s.Keep(DbExec("select PCYL into ?, PYRP into ?, PCON into ? from PLAY where PGID = ?"_q, &facts.contractYearsLeft,
                  &facts.yearsPro, &facts.contractLength, s.person));
    facts.tenderPeriod = CalNowInPeriod(Period::OfferSheets);
    facts.offerPeriod = CalNowInPeriod(Period::Matching);
    facts.hasTenderRecord = RfaIsTenderCurrent(s.person);
    return facts;
}

// The situation must be known before an opening is picked, and the years before the limits. A talk
// with no situation returns early and has no terms. A pending one takes the recorded terms as they
// stand, without inflation.
void OpenPlayer(NegotiationSession& s, int32_t topic, bool answerCallRunning)
{
    s.agent = PlayerGetAgentId(s.person);
    SituationFacts facts = ReadFacts(s);
    facts.answerCallRunning = answerCallRunning;
    s.situation = NegotiationSituationFor(topic, facts);
    const std::optional<NegotiationRecord> record = NegotiationRecordRead(s.person);
    ReadYearsPro(s);
    ReadLeagueLimits(s);
    switch (s.situation) {
    case NegotiationSituation::ResignNoTag:
    case NegotiationSituation::ResignTagged:
        OpenResign(s, record);
        break;
    case NegotiationSituation::Tender:
        OpenTender(s);
        break;
    case NegotiationSituation::OfferSheet:
    case NegotiationSituation::RfaLate:
        OpenRestricted(s, record);
        break;
    case NegotiationSituation::Rookie:
        OpenRookie(s, record);
        break;
    case NegotiationSituation::Extension:
        OpenExtension(s, record);
        break;
    case NegotiationSituation::Pending:
        if (record) {
            RestoreDemand(s, *record);
            s.askedSalary = s.demandSalary;
            s.askedBonus = s.demandBonus;
            s.askedLength = s.demandLength;
            OfferTheAsk(s);
        }
        break;
    case NegotiationSituation::None:
        return;
    }
    if (s.situation != NegotiationSituation::Pending)
        SplitOffer(s);
    // Comes last, since the limits follow from the length and salary that the chosen opening has
    // put into the offer.
    RecomputeLimits(s);
}

/// The vacant posts of the team: its assistant posts whose seat is empty or whose holder's contract has run out.
[[nodiscard]] int32_t VacantRoles(TeamId team, std::array<int32_t, kMaxRoleCount>& roles)
{
    int32_t count = 0;
    for (int32_t role = kFirstAssistantRole; role <= kLastAssistantRole; ++role) {
        int32_t yearsLeft = 0;
        const DbResult seat =
            DbExec("select CCYL into ? from SKVR where TGID = ? and COPS = ?"_q, &yearsLeft, team, role);
        // No row means that nobody holds the post. Any other failed read is not taken for a
        // vacancy, so a database error doesn't offer a post that is filled.
        if (seat == DbResult::NoRow || (seat == DbResult::Ok && yearsLeft == 0))
            roles[static_cast<size_t>(count++)] = role;
    }
    return count;
}

// Turns the chosen place into a post. An index of -1, an empty list or a place past its end gives
// kNoRole, which callers must test before they use the post.
[[nodiscard]] int32_t OfferedRole(const NegotiationSession& s)
{
    return s.positionIndex >= 0 && s.positionIndex < s.roleCount ? s.roles[static_cast<size_t>(s.positionIndex)]
                                                                 : kNoRole;
}

/// Step 3 of a skivor's opening: his demand and ask for the offered role.
void SkivorDemandForRole(NegotiationSession& s)
{
    const int32_t role = OfferedRole(s);
    if (role == kNoRole)
        return;
    // The demand function works with a salary for one season, the session with the sum over the
    // contract. If a demand of 100 is asked up to 120 over 3 seasons, the session holds a demand
    // of 300 and an ask and offer of 360.
    const int32_t length = SkivorContractYearsRange(static_cast<StaffPost>(role)).standard;
    SkivorDemand demand;
    s.Keep(SkivorSalaryDemand(s.person, s.team, static_cast<StaffPost>(role), length, demand));
    const float spread = core::RandomUnit(core::RandomStream::Game);
    const int32_t asked = static_cast<int32_t>((1.0F + kSkivorAskSpread * spread) * static_cast<float>(demand.salary));
    s.demandLength = length;
    s.demandSalary = demand.salary * length;
    s.askedSalary = asked * length;
    s.offerSalary = s.askedSalary;
    s.askedLength = length;
    s.offerLength = length;
}

// Settles the posts first, then picks the one he is rated best at, and from it works out demand
// and ask. With no post to offer the index stays -1 and no terms are set.
void OpenSkivor(NegotiationSession& s)
{
    int32_t ownRole = kNoRole;
    ownRole = DbValueOr(ownRole, "select COPS from SKVR where CCID = ?"_q, s.person);
    // A meeting booked to renegotiate his contract offers no other post than his own.
    if (Session().HasPendingFlag1(s.person)) {
        s.roles[0] = ownRole;
        s.roleCount = 1;
    } else {
        s.roleCount = VacantRoles(s.team, s.roles);
    }
    s.positionIndex = -1;
    // Starts below zero, so that a rating of 0 is still enough to choose a post.
    int32_t best = -1;
    const SkvrRow skivors;
    for (int32_t i = 0; i < s.roleCount; ++i) {
        const int32_t rating =
            skivors.OverallForRole(s.person, static_cast<StaffPost>(s.roles[static_cast<size_t>(i)]));
        if (rating >= best) {  // on a tie the later role wins
            best = rating;
            s.positionIndex = i;
        }
    }
    s.skivorRating = SkivorRating01(s.person);
    SkivorDemandForRole(s);
    s.patience = static_cast<int32_t>(s.skivorRating * kSkivorPatienceScale);
    s.roleLocked = false;
}

}  // namespace

// A running answer call goes before any topic. The result depends on the arguments alone, so the
// cases can be tried without a database.
NegotiationSituation NegotiationSituationFor(int32_t topic, const SituationFacts& facts)
{
    if (facts.answerCallRunning)
        return NegotiationSituation::Pending;
    switch (topic) {
    case kTopicResignNoTag:
        return NegotiationSituation::ResignNoTag;
    case kTopicResignTagged:
        return NegotiationSituation::ResignTagged;
    case kTopicTender:
    case kTopicTenderAgain:
        return NegotiationSituation::Tender;
    case kTopicNewContract:
    case kTopicNewContractLate:
        // The Rookie situation takes in more than its name says: whoever is not at exactly 0 years
        // left, 3 years played and a contract of 3 lands here, so a free agent of 8 years does
        // too.
        if (facts.contractYearsLeft != 0 || facts.yearsPro != kRookieYearsPro || facts.contractLength != kRookieLength)
            return NegotiationSituation::Rookie;
        // In the tender period he can be talked to if a tender is on record; in the matching
        // period that follows in the test, if none is.
        if (facts.tenderPeriod)
            return facts.hasTenderRecord ? NegotiationSituation::OfferSheet : NegotiationSituation::None;
        if (facts.offerPeriod && !facts.hasTenderRecord)
            return NegotiationSituation::RfaLate;
        return NegotiationSituation::None;
    case kTopicExtension:
        return NegotiationSituation::Extension;
    case kTopicPending:
        return NegotiationSituation::Pending;
    default:
        return NegotiationSituation::None;
    }
}

// Remembers the first failure and ignores later ones, so that the cause is what gets reported. A
// missing row is no failure. The openings can thus go on to their end, and the refusal comes at
// the signing.
void NegotiationSession::Keep(DbResult result)
{
    if (failure == DbResult::Ok && !IsNoRow(result))
        failure = result;
}

// Leaves no talk open: with the kind at None, ChangeTerm does nothing and Evaluate gives no
// outcome. The person is cleared too, so a later Begin for the same one opens anew.
void NegotiationSession::Reset()
{
    failure = DbResult::Ok;
    kind = NegotiationKind::None;
    situation = NegotiationSituation::None;
    person = kNoNegotiationParty;
    team = kNoNegotiationParty;
    agent = kNoNegotiationParty;
    fitsUnderCap = true;
    draftedByTeam = false;
    offerLength = offerBonus = offerSalary = 0;
    askedLength = askedBonus = askedSalary = 0;
    demandLength = demandBonus = demandSalary = 0;
    maxBonus = maxSalaryTotal = maxSalaryPerYear = minSalaryTotal = minSalaryPerYear = 0;
    roleLocked = false;
    franchiseTagAmount = 0;
    tenderLevel = 1;
    tenderAmounts = {};
    firstCompensation = kNoCompensationRound;
    secondCompensation = kNoCompensationRound;
    askInflation = 0;
    yearsPro = 0;
    minBonus = 0;
    patience = 0;
    skivorRating = 0.0F;
}

// A repeated call for the same person leaves offer and patience as they are. Another person, or
// kind None, wipes the session first, so an offer that was not committed is lost.
void NegotiationSession::Begin(NegotiationKind newKind, TeamId newTeam, int32_t newPerson)
{
    // Player and skivor ids share their numbers; only the same person of the same kind resumes.
    if (newPerson == person && newKind == kind && newKind != NegotiationKind::None)
        return;
    Reset();
    if (newKind == NegotiationKind::None)
        return;
    kind = newKind;
    person = newPerson;
    team = newTeam;
    // A player's talk takes its topic from PlayerTalkTopic, and a running agent callback task
    // makes it a pending one.
    if (kind == NegotiationKind::Skivor)
        OpenSkivor(*this);
    else
        OpenPlayer(*this, PlayerTalkTopic(person), CurrentTaskType() == TaskType::AgentCallback);
}

// Locking narrows the talk to a coordinator's post picked by his present post: 4 to 8 lead to the
// offensive one, 9 to 11 to the defensive one. Any other post gives kNoRole, and the demand is
// then left unchanged. Unlocking just lets the post be changed again.
void NegotiationSession::LockRole(bool locked)
{
    if (kind != NegotiationKind::Skivor)
        return;
    roleLocked = locked;
    if (!locked)
        return;
    constexpr int32_t kFirstOffensiveRole = 4;
    constexpr int32_t kLastOffensiveRole = 8;
    constexpr int32_t kFirstDefensiveRole = 9;
    constexpr int32_t kLastDefensiveRole = 11;
    const int32_t own = DbValueOr(kNoRole, "select COPS from SKVR where CCID = ?"_q, person);
    int32_t coordinator = kNoRole;
    if (own >= kFirstOffensiveRole && own <= kLastOffensiveRole)
        coordinator = static_cast<int32_t>(StaffPost::OffensiveCoordinator);
    else if (own >= kFirstDefensiveRole && own <= kLastDefensiveRole)
        coordinator = static_cast<int32_t>(StaffPost::DefensiveCoordinator);
    roles[0] = coordinator;
    roleCount = std::max(roleCount, 1);
    positionIndex = 0;
    SkivorDemandForRole(*this);
}

// The bonus may be 40 percent of the salary, rounded to the nearest unit, and must leave the
// minimum salary for each season; the result is a multiple of the length. A salary of 1000 over 4
// seasons allows 400 at a minimum of 30. At a minimum of 200 there is room for 200, so 200 is the
// limit.
int32_t NegotiationSession::MaxBonusFor(int32_t salary, int32_t length) const
{
    // Guards the divisions below as well.
    if (length <= 0)
        return 0;
    const int32_t ceiling = (salary * kMaxBonusPercent + kPercent / 2) / kPercent;
    const int32_t room = salary - minSalaryPerYear * length;
    if (room >= ceiling)
        return length * (ceiling / length);
    if (room > 0)
        return length * (room / length);
    return 0;
}

namespace {

constexpr int32_t kPlayerSalaryStep = 5;
constexpr int32_t kPlayerSalaryBigStep = 500;
// A bonus moves by one unit for each season, or ten in a big step: 4 or 40 over 4 seasons. A bonus
// divisible by the length stays so.
constexpr int32_t kBonusBigStepFactor = 10;
constexpr int32_t kSkivorSalaryBigStep = 100;

enum class Term : int32_t { First = 0, Second = 1, Third = 2 };

// The salary stays between the minimum and the maximum for the offered length. Since it sets the
// bonus limit, a lower salary may pull the bonus down with it.
void ChangeSalary(NegotiationSession& s, bool up, bool bigStep)
{
    const int32_t step = bigStep ? kPlayerSalaryBigStep : kPlayerSalaryStep;
    const int32_t before = s.offerSalary;
    if (up)
        s.offerSalary = std::min(s.offerSalary + step, s.maxSalaryTotal);
    else
        s.offerSalary = s.offerSalary > s.minSalaryTotal + step ? s.offerSalary - step : s.minSalaryTotal;
    s.maxBonus = s.MaxBonusFor(s.offerSalary, s.offerLength);
    if (s.offerBonus <= s.maxBonus)
        return;
    s.offerBonus = s.maxBonus;
    // The owed bonus can't shrink, so the step is taken back instead. With 400 owed over 4
    // seasons, going from 1000 to 995 would allow 396, and the salary returns to 1000.
    if (s.minBonus > s.maxBonus) {
        s.offerBonus = s.minBonus;
        s.offerSalary = before;
        s.maxBonus = s.MaxBonusFor(s.offerSalary, s.offerLength);
    }
}

// Stops at the bonus limit on the way up and at what the running contract still owes on the way
// down.
void ChangeBonus(NegotiationSession& s, bool up, bool bigStep)
{
    const int32_t step = bigStep ? kBonusBigStepFactor * s.offerLength : s.offerLength;
    if (up)
        s.offerBonus = std::min(s.offerBonus + step, s.maxBonus);
    else
        s.offerBonus = s.offerBonus >= s.minBonus + step ? s.offerBonus - step : s.minBonus;
}

// Changes the length by one season and keeps the yearly money about the same. The limits depend on
// the length and are worked out again on every path that changes it.
void ChangeLength(NegotiationSession& s, bool up)
{
    const int32_t old = s.offerLength;
    if (up) {
        if (old < 1 || old + 1 > kMaxPlayerLength)
            return;
        // Adds one average season: 12000 over 3 seasons become 16000 over 4. The division uses the
        // old length, so it must be done before the length is stored.
        s.offerSalary += s.offerSalary / old;
        s.offerBonus += s.offerBonus / old;
        s.offerLength = old + 1;
        RecomputeLimits(s);
        return;
    }
    if (old < 2 || old > kMaxPlayerLength + 1)
        return;
    const int32_t oldSalary = s.offerSalary;
    s.offerLength = old - 1;
    s.maxSalaryTotal = s.maxSalaryPerYear * s.offerLength;
    s.minSalaryTotal = s.minSalaryPerYear * s.offerLength;
    // The shares are taken by the old length, and each amount then drops by one share, but not
    // below the minimum for the shorter contract or the owed bonus.
    const int32_t salaryShare = s.offerSalary / old;
    const int32_t bonusShare = s.offerBonus / old;
    s.offerSalary = s.offerSalary > s.minSalaryTotal + salaryShare ? s.offerSalary - salaryShare : s.minSalaryTotal;
    s.offerBonus = s.offerBonus > s.minBonus + bonusShare ? s.offerBonus - bonusShare : s.minBonus;
    s.maxBonus = s.MaxBonusFor(s.offerSalary, s.offerLength);
    if (s.offerBonus <= s.maxBonus)
        return;
    s.offerBonus = s.maxBonus;
    if (s.minBonus > s.maxBonus) {
        // The bonus still owed does not fit the shorter contract: the change is undone.
        s.offerLength = old;
        s.offerSalary = oldSalary;
        s.offerBonus = s.minBonus;
        RecomputeLimits(s);
    }
}

// The first term moves the level between 1 and the highest and does not wrap. The other terms
// leave it alone. The offer then takes the level's amount, and the compensation is worked out from
// it.
void ChangeTender(NegotiationSession& s, Term term, bool up)
{
    if (term == Term::First)
        s.tenderLevel = up ? std::min(s.tenderLevel + 1, kTenderLevels) : std::max(s.tenderLevel - 1, 1);
    s.offerSalary = s.tenderAmounts[static_cast<size_t>(s.tenderLevel)];
    constexpr TeamId kAnyTeam = 0;
    SetCompensation(s, kAnyTeam, s.offerSalary);
}

// Salary runs from 0 to 2000 and length from 1 to 5, each stopping at its ends, while the post
// wraps around at both ends of the list. A change of length leaves the total salary alone, so the
// pay for a season changes with it.
void ChangeSkivorTerm(NegotiationSession& s, Term term, bool up, bool bigStep)
{
    switch (term) {
    case Term::First: {
        const int32_t step = bigStep ? kSkivorSalaryBigStep : 1;
        if (up)
            s.offerSalary = std::min(s.offerSalary + step, kMaxSkivorSalary);
        else
            s.offerSalary = s.offerSalary > step ? s.offerSalary - step : 0;
        break;
    }
    case Term::Second:
        s.offerLength = up ? std::min(s.offerLength + 1, kMaxSkivorLength) : std::max(s.offerLength - 1, 1);
        break;
    case Term::Third:
        if (s.roleLocked || s.roleCount <= 0)
            return;
        if (up)
            s.positionIndex = s.positionIndex + 1 >= s.roleCount ? 0 : s.positionIndex + 1;
        else
            s.positionIndex = s.positionIndex <= 0 ? s.roleCount - 1 : s.positionIndex - 1;
        break;
    }
}

/// The asking terms again from the demand, `drop` points less inflated.
void LowerAsk(NegotiationSession& s, int32_t drop)
{
    // Works from the untouched demand, so repeated drops don't add up rounding errors. At 0 the
    // ask has come down to the demand, apart from the rounding of the bonus.
    s.askInflation = std::max(s.askInflation - drop, 0);
    Inflate(s, BonusRounding::ToLength);
}

// Shifts a score by the agent's trust, one point for each full ten away from 50: trust 70 gives 2,
// trust 45 gives 0, and a player without an agent gets -5. Scores are bounded by 0 and 150.
[[nodiscard]] ScoreScale PlayerScale(const NegotiationSession& s)
{
    return ScoreScale{(AgentValue(s.agent) - kAgentMidpoint) / kAgentStep, 0, kScoreCeiling};
}

[[nodiscard]] ContractTerms OfferTerms(const NegotiationSession& s)
{
    return TermsOf(s.offerSalary, s.offerBonus, s.offerLength);
}

/// Where the open time lies in which a player who wants to think it over could call back: it must start later than a
/// day from now, and one from the re-signing period's end on is late.
enum class LaterAnswerSlot { None, BeforeLateSeason, LateSeason };

LaterAnswerSlot LaterAnswerSlotNow()
{
    const std::optional<TaskRow> open =
        Season().FindTaskAfter(TaskType::OpenTime, static_cast<Slot>(CalNow() + kSlotsPerDay));
    if (!open)
        return LaterAnswerSlot::None;
    return open->slot >= CalEventSlot(Milestone::ResigningEnd) ? LaterAnswerSlot::LateSeason
                                                               : LaterAnswerSlot::BeforeLateSeason;
}

// Scores the offer, checks it against the rules, and then makes sure that a player with no time
// left to call back is not left undecided. JudgeResignScore turns both values into the outcome.
[[nodiscard]] NegotiationOutcome EvaluateResign(NegotiationSession& s)
{
    int32_t score = 0;
    s.Keep(ResignOfferScore(s.person, s.team, OfferTerms(s), PlayerScale(s), score));
    OfferStatus status = OfferStatus::Acceptable;
    s.Keep(ResignOfferCheck(s.person, s.team, OfferTerms(s), ResignCheck::Offer, status));
    // Without a day left on which he could answer later he must answer now.
    constexpr int32_t kHesitantLow = 97;
    constexpr int32_t kHesitantHigh = 101;
    constexpr int32_t kForcedNo = 96;
    constexpr int32_t kForcedYes = 103;
    const LaterAnswerSlot slot = LaterAnswerSlotNow();
    const bool hesitant = score >= kHesitantLow && score <= kHesitantHigh;
    // The forced values lie just outside the band from 97 to 101 that means a later answer: 98
    // turns into 96 and 100 into 103. Late in the season this is done to scores within the band,
    // and with no open time to every score.
    if (slot == LaterAnswerSlot::None || (slot == LaterAnswerSlot::LateSeason && hesitant))
        score = score < kAcceptScore ? kForcedNo : kForcedYes;
    return s.JudgeResignScore(score, static_cast<int32_t>(status));
}

// Decided by his overall rating and the level, without a score or patience. Above 90 he accepts at
// each level, from 86 to 90 at all but the highest, from 81 to 85 at level 1, and otherwise he
// declines.
[[nodiscard]] NegotiationOutcome EvaluateTender(const NegotiationSession& s)
{
    constexpr int32_t kRatingCap = 99;
    constexpr int32_t kAnyLevelRating = 90;
    constexpr int32_t kLowerLevelsRating = 85;
    constexpr int32_t kFirstLevelRating = 80;
    int32_t overall = 0;
    overall = DbValueOr(overall, "select POVR from PLAY where PGID = ?"_q, s.person);
    overall = std::min(overall, kRatingCap);
    const bool accepts = overall > kAnyLevelRating || (overall > kLowerLevelsRating && s.tenderLevel < kTenderLevels) ||
                         (overall > kFirstLevelRating && s.tenderLevel == 1);
    return accepts ? NegotiationOutcome::TenderAccepted : NegotiationOutcome::TenderDeclined;
}

[[nodiscard]] NegotiationOutcome EvaluateRestricted(NegotiationSession& s)
{
    constexpr int32_t kCloseScore = 90;
    int32_t score = 0;
    s.Keep(RfaOfferScore(s.person, OfferTerms(s), RfaOfferType::OfferSheet, PlayerScale(s), score));
    OfferStatus status = OfferStatus::Acceptable;
    const ContractOffer offer{s.person, s.team, OfferTerms(s), OfferKind::User};
    s.Keep(RfaOfferCheck(offer, status));
    const int32_t code = static_cast<int32_t>(status);
    // A rule is looked at once the score would have won him over, and such an offer costs no
    // patience. A lower score is judged as a plain refusal, whatever the rules say.
    if (IsRuleCode(code) && score >= kAcceptScore)
        return status == OfferStatus::NoCompensation || status == OfferStatus::TooManyPicks
                   ? NegotiationOutcome::RuleBlocked
                   : NegotiationOutcome::CapBlocked;
    // An offer below 90 costs two points of patience and one from 90 to 99 costs one, so three bad
    // offers or six close ones end the talk.
    if (score < kCloseScore) {
        s.patience += 2;
        return s.patience >= kPatienceLimit ? NegotiationOutcome::BrokenOff : NegotiationOutcome::Insulted;
    }
    if (score >= kAcceptScore)
        return s.situation == NegotiationSituation::OfferSheet ? NegotiationOutcome::SheetSigned
                                                               : NegotiationOutcome::Accepted;
    s.patience += 1;
    if (s.patience >= kPatienceLimit)
        return NegotiationOutcome::BrokenOff;
    LowerAsk(s, kInflationDrop);
    return NegotiationOutcome::Closer;
}

// The record is marked before the reset, because the reset clears the person whom the mark is for.
// Callers must not rely on the session's terms afterwards.
[[nodiscard]] NegotiationOutcome BreakOff(NegotiationSession& s)
{
    CheckConsistency(NegotiationRecordMark(s.person, NegotiationRecordState::BrokenOff) == DbResult::Ok,
                     "BROKEN-OFF NEGOTIATION NOT MARKED");
    s.Reset();
    return NegotiationOutcome::BrokenOff;
}

[[nodiscard]] NegotiationOutcome EvaluateRookie(NegotiationSession& s)
{
    constexpr int32_t kCloseScore = 90;
    int32_t score = 0;
    if (s.draftedByTeam) {
        // The rookie rules take the salary with the bonus in it, the same form in which the demand
        // came from them.
        const RookieTerms offer{s.offerSalary + s.offerBonus, s.offerBonus, s.offerLength};
        const ScoreScale scale = PlayerScale(s);
        s.Keep(RookieOfferScore(s.person, offer, scale.base, scale.lowest, scale.highest, score));
    } else {
        s.Keep(FaOfferScore(s.person, OfferTerms(s), PlayerScale(s), score));
    }
    if (score >= kAcceptScore)
        return NegotiationOutcome::Accepted;
    if (score >= kCloseScore) {
        s.patience += 1;
        if (s.patience >= kPatienceLimit)
            return BreakOff(s);
        constexpr int32_t kMinRookieDrop = 1;
        constexpr int32_t kMaxRookieDrop = 3;
        const int32_t drop = core::RandomBetween(core::RandomStream::Game, kMinRookieDrop, kMaxRookieDrop);
        s.askInflation = std::max(s.askInflation - drop, 0);
        return NegotiationOutcome::Closer;
    }
    s.patience += 2;
    return s.patience >= kPatienceLimit ? BreakOff(s) : NegotiationOutcome::Insulted;
}

[[nodiscard]] NegotiationOutcome EvaluateSkivor(NegotiationSession& s)
{
    const int32_t role = OfferedRole(s);
    // An offer with no role or no length can't be judged; it is refused without costing patience.
    if (role == kNoRole || s.offerLength <= 0 || s.demandLength <= 0)
        return NegotiationOutcome::None;
    // A reply that can't be worked out comes back as StaffReply::Failed, which judges as no outcome.
    StaffReply reply = StaffReply::Failed;
    s.Keep(
        StaffOfferReply({s.person, s.team, static_cast<StaffPost>(role), s.offerSalary / s.offerLength, s.offerLength},
                        OfferForce::Normal, reply));
    // A reply is passed on as a plain number, so that the judging needs no query of its own.
    return s.JudgeSkivorCode(static_cast<int32_t>(reply));
}

}  // namespace

// Term 0 to 2 means salary, bonus and length for a player, but salary, length and post for a
// skivor. Other numbers are ignored.
void NegotiationSession::ChangeTerm(int32_t term, bool up, bool bigStep)
{
    constexpr int32_t kTermCount = 3;
    if (term < 0 || term >= kTermCount)
        return;
    const Term which = static_cast<Term>(term);
    // Leaves before the split and the cap check, which serve player contracts.
    if (kind == NegotiationKind::Skivor) {
        ChangeSkivorTerm(*this, which, up, bigStep);
        return;
    }
    if (kind != NegotiationKind::Player)
        return;
    if (situation == NegotiationSituation::Tender)
        ChangeTender(*this, which, up);
    else if (which == Term::First)
        ChangeSalary(*this, up, bigStep);
    else if (which == Term::Second)
        ChangeBonus(*this, up, bigStep);
    else
        ChangeLength(*this, up);
    // Split and cap flag are derived from the offer, so they are renewed after each change, even
    // one that a limit has stopped.
    SplitOffer(*this);
    fitsUnderCap = FitsUnderCap(*this, offerSalary, offerBonus, offerLength);
}

// Above 101 he signs at once, and from 97 to 101 he answers later. From 90 to 96 he comes closer,
// and below that he is insulted. Scores of 100 and over blocked by a rule come first, so that no
// later answer is booked for terms that can't be signed.
NegotiationOutcome NegotiationSession::JudgeResignScore(int32_t score, int32_t ruleCode)
{
    constexpr int32_t kSureYes = 101;
    constexpr int32_t kHesitantLow = 97;
    constexpr int32_t kCloseScore = 90;
    constexpr int32_t kWillAcceptAbove = 99;
    if (IsRuleCode(ruleCode) && score >= kAcceptScore)
        return NegotiationOutcome::CapBlocked;
    if (score > kSureYes)
        return NegotiationOutcome::Accepted;
    if (score >= kHesitantLow) {
        // The answer is settled now and stored with the offered terms, for the call to carry out:
        // 99 will decline, 100 will accept.
        const NegotiationRecordState answer =
            score > kWillAcceptAbove ? NegotiationRecordState::WillAccept : NegotiationRecordState::WillDecline;
        CheckConsistency(NegotiationRecordStore(person, answer, offerSalary, offerBonus, offerLength, askInflation) ==
                             DbResult::Ok,
                         "LATER ANSWER NOT STORED");
        // His answer call goes into the user's open time from a day from now on; the evaluation has made sure that
        // there is some.
        const DbResult call = Season().ScheduleTaskInOpenTime(TaskType::AgentCallback, 0, person,
                                                              static_cast<Slot>(CalNow() + kSlotsPerDay));
        CheckConsistency(call == DbResult::Ok, "ANSWER CALL NOT SCHEDULED");
        return NegotiationOutcome::AnswerLater;
    }
    // Three offers below 90, or six from 90 to 96, use up the six points. The test comes before
    // the ask is lowered, as a talk that breaks off has no further ask.
    patience += score >= kCloseScore ? 1 : 2;
    if (patience >= kPatienceLimit)
        return BreakOff(*this);
    if (score >= kCloseScore) {
        LowerAsk(*this, kInflationDrop);
        return NegotiationOutcome::Closer;
    }
    return NegotiationOutcome::Insulted;
}

// Codes 1 and 2 agree, 4 to 11 decline, and any other code gives no outcome and costs nothing. A
// decline can still end in agreement if his lowered demand is met.
NegotiationOutcome NegotiationSession::JudgeSkivorCode(int32_t code)
{
    struct CodeOutcome {
        int32_t code;
        NegotiationOutcome outcome;
    };
    static constexpr std::array<CodeOutcome, 8> kDeclines{{
        {kSkivorCodeWantsFewerYears, NegotiationOutcome::SkivorWantsFewerYears},
        {5, NegotiationOutcome::SkivorPrefersOthers},
        {kSkivorCodeWantsMoreMoney, NegotiationOutcome::SkivorWantsMoreMoney},
        {7, NegotiationOutcome::SkivorNotInterested},
        {kSkivorCodeWantsMoreYears, NegotiationOutcome::SkivorWantsMoreYears},
        {9, NegotiationOutcome::SkivorWantsOtherRole},
        {10, NegotiationOutcome::SkivorLowOffer},
        {11, NegotiationOutcome::SkivorNoRoom},
    }};
    if (code == kSkivorCodeAgrees || code == kSkivorCodeAgreesToo)
        return NegotiationOutcome::Accepted;
    const auto found =
        std::find_if(kDeclines.begin(), kDeclines.end(), [code](const CodeOutcome& row) { return row.code == code; });
    if (found == kDeclines.end())
        return NegotiationOutcome::None;
    // A refusal over money or years softens him by up to a tenth, more for a higher rating: at
    // rating 0.5 a demand of 1000 drops to 950. The new demand is kept, so further refusals of
    // this sort lower it again.
    if (code == kSkivorCodeWantsFewerYears || code == kSkivorCodeWantsMoreMoney || code == kSkivorCodeWantsMoreYears)
        demandSalary =
            static_cast<int32_t>((1.0F - kSkivorDemandDrop * skivorRating) * static_cast<float>(demandSalary));
    // Looked at after the demand has dropped, so the very offer he refused may now be enough. The
    // length has to match exactly.
    if (offerLength == demandLength && offerSalary >= demandSalary)
        return NegotiationOutcome::Accepted;
    const NegotiationOutcome outcome = found->outcome;
    const bool severe = outcome == NegotiationOutcome::SkivorWantsOtherRole ||
                        outcome == NegotiationOutcome::SkivorPrefersOthers ||
                        outcome == NegotiationOutcome::SkivorNotInterested;
    // The count of rejections left never runs below zero.
    patience = std::max(patience - (severe ? 2 : 1), 0);
    // The next round starts from his ask and not from the refused offer.
    offerSalary = askedSalary;
    offerLength = askedLength;
    return patience == 0 ? NegotiationOutcome::BrokenOff : outcome;
}

// May change the session: patience and ask move with the outcome, and a talk broken off can leave
// it reset. Each call is a new offer and not a mere query.
NegotiationOutcome NegotiationSession::Evaluate()
{
    if (kind == NegotiationKind::Skivor)
        return EvaluateSkivor(*this);
    if (kind != NegotiationKind::Player)
        return NegotiationOutcome::None;
    switch (situation) {
    case NegotiationSituation::ResignNoTag:
    case NegotiationSituation::ResignTagged:
    case NegotiationSituation::Extension:
        return EvaluateResign(*this);
    case NegotiationSituation::Tender:
        return EvaluateTender(*this);
    case NegotiationSituation::OfferSheet:
    case NegotiationSituation::RfaLate:
        return EvaluateRestricted(*this);
    case NegotiationSituation::Rookie:
        return EvaluateRookie(*this);
    default:
        return NegotiationOutcome::None;
    }
}

// Signs the offer by the way that suits the situation. The session is reset on success and on
// failure alike, so a caller gets one try and must take what it needs from the session before.
DbResult NegotiationSession::Commit()
{
    DbResult result = failure;
    if (result != DbResult::Ok) {
        // The terms rest on a rule or a read that failed: nothing is signed on them.
    } else if (kind == NegotiationKind::Player) {
        // The owed bonus is left out, because the running contract already carries it; SplitOffer
        // treats it the same way.
        const ContractTerms terms = TermsOf(offerSalary, offerBonus - minBonus, offerLength);
        if (!IsContractLength(offerLength)) {
            result = DbResult::BadArgument;
        } else if (IsIn(situation, {NegotiationSituation::ResignNoTag, NegotiationSituation::ResignTagged,
                                    NegotiationSituation::Extension, NegotiationSituation::Pending})) {
            result = ContractSign(person, team, terms);
        } else if (IsIn(situation, {NegotiationSituation::Tender, NegotiationSituation::OfferSheet,
                                    NegotiationSituation::RfaLate})) {
            OfferStatus status = OfferStatus::Failed;
            result = RfaOfferSubmit(ContractOffer{person, team, terms, OfferKind::User}, status);
        } else if (situation == NegotiationSituation::Rookie) {
            // A player of another pool (a free agent, a prospect nobody drafted) moves to the team with his
            // contract; one drafted by the team is on its roster already.
            const bool onTeam = DbValueOr(kNoTeam, "select TGID from PLAY where PGID = ?"_q, person) == team;
            result = onTeam ? ContractSign(person, team, terms) : FaSign(person, team, terms);
            if (result == DbResult::Ok)
                result = DbExec("update PLAY set SCRG = 0 where PGID = ?"_q, person);
        }
        // The record is settled whatever the signing gave. The signing's own error goes before an
        // error in marking.
        const DbResult marked = NegotiationRecordMark(person, NegotiationRecordState::Settled);
        if (result == DbResult::Ok)
            result = marked;
    } else if (kind == NegotiationKind::Skivor) {
        const int32_t role = OfferedRole(*this);
        // An offer with no role or no length can't be signed.
        if (role == kNoRole || offerLength <= 0) {
            result = DbResult::BadArgument;
        } else {
            bool hired = false;
            // The total is turned into pay for one season by whole-number division, so 1000 over 3
            // seasons is hired at 333. The length was checked above, which rules out a division by
            // zero.
            result = StaffHire(
                StaffTerms{person, team, static_cast<StaffPost>(role), offerSalary / offerLength, offerLength}, hired);
            // A team that can't pay him hires nobody, which is no agreement written.
            if (result == DbResult::Ok && !hired)
                result = DbResult::NoRow;
        }
    }
    Reset();
    return result;
}

// Submits an offer without ending the talk: the session is not reset. The restricted pool is
// looked at before the free agents, and a player in neither gives NoRow. The status stays Failed
// unless a submission fills it.
DbResult NegotiationSession::OfferToPlayer(OfferStatus& status)
{
    status = OfferStatus::Failed;
    DB_TRY(failure);
    if (kind != NegotiationKind::Player || !IsContractLength(offerLength))
        return DbResult::BadArgument;
    const ContractOffer offer{person, team, TermsOf(offerSalary, offerBonus - minBonus, offerLength), OfferKind::User};
    if (DbExists("select * from RFPL where PGID = ?"_q, person))
        return RfaOfferSubmit(offer, status);
    if (DbExists("select * from FAPL where PGID = ?"_q, person))
        return FaOfferSubmit(offer, std::nullopt, status);
    return DbResult::NoRow;
}

DbResult NegotiationSession::SignSkivor()
{
    // The check keeps a player's talk from being signed and reset by a call meant for skivors.
    return kind == NegotiationKind::Skivor ? Commit() : DbResult::BadArgument;
}

DbResult NegotiationSession::ApplyFranchiseTag()
{
    if (kind != NegotiationKind::Player)
        return DbResult::Ok;
    // Uses the amount that OpenResign worked out, and person and team, so it must run before the
    // reset.
    const DbResult result = FranchiseTagSign(person, team, franchiseTagAmount);
    const DbResult marked = NegotiationRecordMark(person, NegotiationRecordState::Settled);
    Reset();
    return result != DbResult::Ok ? result : marked;
}

DbResult NegotiationSession::WithdrawTender()
{
    if (kind != NegotiationKind::Player || situation != NegotiationSituation::Tender)
        return DbResult::Ok;
    // Leaves the session open, unlike the signing calls.
    return RfaRemoveOffer(person, team);
}

// One unit is ten thousand dollars, so amounts below 100 get a zero appended: 75 gives "$750K".
// From 100 units on the rest is shown with two digits, as in "$2.50M" for 250 and "$3.05M" for
// 305, where the 0 before a single digit is put in by hand.
std::string NegotiationMoneyText(int32_t units)
{
    constexpr int32_t kThousandsBelow = 100;
    constexpr int32_t kCents = 100;
    constexpr int32_t kOneDigit = 9;
    char text[32]{};
    if (units == 0)
        std::snprintf(text, sizeof text, "$%dK", units);
    else if (units > 0 && units < kThousandsBelow)
        std::snprintf(text, sizeof text, "$%d0K", units);
    else if (units % kCents > kOneDigit)
        std::snprintf(text, sizeof text, "$%d.%dM", units / kCents, units % kCents);
    else
        std::snprintf(text, sizeof text, "$%d.0%dM", units / kCents, units % kCents);
    return text;
}

std::string NegotiationYearsText(int32_t years)
{
    return std::to_string(years) + (years == 1 ? " YEAR" : " YEARS");
}

// Empty while no post is offered, because kNoRole must not be looked up as a post.
std::string NegotiationSession::RoleText() const
{
    const int32_t role = OfferedRole(*this);
    return role == kNoRole ? std::string{} : std::string(StaffPostAbbreviation(static_cast<StaffPost>(role)));
}

// The rows follow the numbering of ChangeTerm, so the text in a row belongs to the term that the
// same number changes. Unknown rows, and a session without a talk, give an empty text.
std::string NegotiationSession::TermValueText(int32_t row) const
{
    constexpr int32_t kThirdRow = 2;
    if (kind == NegotiationKind::Skivor) {
        if (row == 0)
            return NegotiationMoneyText(offerSalary);
        if (row == 1)
            return NegotiationYearsText(offerLength);
        return row == kThirdRow ? RoleText() : std::string{};
    }
    if (kind != NegotiationKind::Player)
        return {};
    if (row == 0)
        return NegotiationMoneyText(offerSalary);
    if (row == 1)
        return NegotiationMoneyText(offerBonus);
    return row == kThirdRow ? NegotiationYearsText(offerLength) : std::string{};
}

// Read anew on each call. A player's talk, a missing row and a failed read all give 0.
int32_t NegotiationSession::ContractYearsLeft() const
{
    int32_t yearsLeft = 0;
    if (kind != NegotiationKind::Skivor ||
        DbExec("select CCYL into ? from SKVR where CCID = ?"_q, &yearsLeft, person) != DbResult::Ok)
        return 0;
    return yearsLeft;
}

std::string NegotiationSession::StatusText() const
{
    if (kind == NegotiationKind::Skivor) {
        const int32_t left = ContractYearsLeft();
        return "CONTRACT REMAINING:\n" + std::to_string(left) + " " +
               LookupUiText(left == 1 ? kYearTextId : kYearsTextId);
    }
    if (kind != NegotiationKind::Player)
        return {};
    // Free agent is the text for every situation not named below, Rookie and Pending among them.
    std::string_view id = kFreeAgentTextId;
    if (IsIn(situation, {NegotiationSituation::ResignNoTag, NegotiationSituation::ResignTagged}))
        id = kReSigningTextId;
    else if (IsIn(situation,
                  {NegotiationSituation::Tender, NegotiationSituation::OfferSheet, NegotiationSituation::RfaLate}))
        id = kRestrictedTextId;
    else if (situation == NegotiationSituation::Extension)
        id = kExtensionTextId;
    // The text is the database's own, so it goes in as a value, never as a format.
    return "STATUS:  " + LookupUiText(id);
}

// Rounds are stored from 0 and shown from 1: a first round of 0 and a second of 2 read "COMP:  R1
// & R3".
std::string NegotiationSession::CompensationText() const
{
    if (kind != NegotiationKind::Player)
        return {};
    if (firstCompensation == kNoCompensationRound)
        return "COMP:  NONE";
    if (secondCompensation == kNoCompensationRound)
        return "COMP:  R" + std::to_string(firstCompensation + 1);
    return "COMP:  R" + std::to_string(firstCompensation + 1) + " & R" + std::to_string(secondCompensation + 1);
}

bool NegotiationSession::ShowsCompensation() const
{
    return kind == NegotiationKind::Player &&
           IsIn(situation,
                {NegotiationSituation::Tender, NegotiationSituation::OfferSheet, NegotiationSituation::RfaLate});
}

void ContractNegotiationCreate()
{
    if (state.session)
        return;
    // The allocation gives null instead of throwing when memory is short, and then no session
    // exists. The reset comes before the session is stored, so nobody meets one that is half set
    // up.
    std::unique_ptr<NegotiationSession> session(new (std::nothrow) NegotiationSession);
    if (!session)
        return;
    session->Reset();
    state.session = std::move(session);
}

void ContractNegotiationDestroy()
{
    state.session.reset();
}

// The pointer stays the property of this file and ends with ContractNegotiationDestroy. It is null
// when no session was created, so callers must test it.
NegotiationSession* ContractNegotiationCurrent()
{
    return state.session.get();
}

}  // namespace franchise
