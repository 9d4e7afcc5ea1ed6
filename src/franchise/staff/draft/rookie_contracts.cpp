/*
 * Works out what a rookie asks for from the pick he was taken with, and carries a team's offer to
 * him from submission to signing. SharesOf turns the pick into percentages of salary and bonus,
 * and RookieContractDemand applies them to the contract valuation and corrects for the length.
 * That demand is the yardstick for both RookieOfferScore and RookieOfferEvaluate. An accepted
 * offer is kept as a DROS row under player and team; RookieOfferExecute signs from that row, so
 * RookieOfferSubmit has to come first. Submitting, withdrawing and signing are reported to the
 * offer observer, if one is set.
 */
#include "franchise/staff/draft/rookie_contracts.h"

#include "franchise/personnel/contracts/contract_amounts.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/market/free_agency.h"
#include "franchise/staff/draft/draft_state.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace franchise {
namespace {

constexpr int32_t kPercent = 100;
constexpr int32_t kRookieYearsPro = 0;
constexpr int32_t kMostYears = 7;
// The limit includes the rookie himself: a team with 54 players can still take him, one with 55
// can't.
constexpr int32_t kMostPlayers = 55;

// Salary and bonus are percentages handed to the contract valuation. The other four are changes in
// per cent of the yearly demand, chosen by how the contract's length compares with the shortest,
// standard and longest. A negative one makes that length cheaper for the team.
struct ScaleRow {
    int32_t salary;
    int32_t bonus;
    int32_t belowShortest;
    int32_t belowDefault;
    int32_t aboveDefault;
    int32_t aboveLongest;
};

/// By draft slot: the first pick, picks 2 to 5, 6 to 10, the rest of round 1, then one row for each later round.
constexpr std::array<ScaleRow, 10> kRookieScale{{
    {175, 200, 40, 30, 20, 25},
    {145, 150, 35, 30, 16, 20},
    {120, 135, 25, 20, 14, 17},
    {110, 120, 25, 20, 12, 15},
    {100, 100, 20, 15, 10, 13},
    {90, 90, 20, 15, 10, 12},
    {80, 80, 15, 13, 5, 8},
    {70, 70, 15, 13, -5, 0},
    {60, 60, 12, 10, -5, -8},
    {50, 50, 12, 10, -8, -12},
}};
constexpr size_t kLastScaleRow = kRookieScale.size() - 1;
constexpr int32_t kFirstPickRows = 3;  ///< the rows before the first round's rest
// A player without a pick is priced with the row that the fourth round uses.
constexpr int32_t kWithoutPickRow = 6;
// Rounds are counted from 0 here, so the first six slide towards the next row and later ones keep
// their row's figures.
constexpr int32_t kLastInterpolatedRound = 6;

// A lastShare of 0 marks a rule that goes by pick number; the others go by the share of the draft
// gone and ignore lastPick.
struct LengthRule {
    int32_t lastPick;   ///< for the first two rules
    int32_t lastShare;  ///< of the draft gone, for the later picks
    RookieLengths lengths;
};
constexpr int32_t kFirstFive = 4;
constexpr int32_t kFirstTen = 9;
// Searched from the top, so the order matters. With seven rounds, the rest of the first round has
// a share of 14 and gets the third rule, rounds two to four (28, 42 and 57) the fourth, and later
// rounds the last.
constexpr std::array<LengthRule, 5> kLengthRules{{
    {kFirstFive, 0, {6, 5, 7}},
    {kFirstTen, 0, {5, 4, 7}},
    {kNoPick, 15, {4, 4, 6}},
    {kNoPick, 58, {3, 3, 3}},
    {kNoPick, kPercent, {1, 1, 7}},
}};
// Doubles as a marker. Lengths equal to these mean that the player has no preference, and the
// demand is then not corrected for length. The last rule above must keep the same values for that
// to work.
constexpr RookieLengths kAnyLength{1, 1, 7};

bool AnyLength(const RookieLengths& lengths)
{
    return lengths.standard == kAnyLength.standard && lengths.shortest == kAnyLength.shortest &&
           lengths.longest == kAnyLength.longest;
}

// Leaves kNoPick for a player without a DRPL row, which the callers treat as undrafted and not as
// an error.
DbResult PickOf(PlayerId player, int32_t& pick)
{
    pick = kNoPick;
    return AllowNoRow(DbExec("select DPNM into ? from DRPL where PGID = ?"_q, &pick, player));
}

// The row is kept beside the shares because the length corrections are looked up in the same row.
struct Shares {
    int32_t salary = 0;
    int32_t bonus = 0;
    size_t row = 0;
};

// Finds the row for the pick, then slides from its figures towards the next row by the place in
// the round. With 32 teams, pick 4 has row 1 and place 5: salary 145 - 25 * 5 / 32 = 142, bonus
// 150 - 15 * 5 / 32 = 148. The last pick of round 1 slides all the way from 110 to 100, which is
// where round 2 begins.
Shares SharesOf(int32_t pick, int32_t rounds)
{
    const int32_t teams = DraftTeamCount();
    const bool none = pick == kNoPick;
    size_t row = kWithoutPickRow;
    if (!none) {
        if (pick == 0)
            row = 0;
        else if (pick <= kFirstFive)
            row = 1;
        else if (pick <= kFirstTen)
            row = 2;
        else
            row = std::min(static_cast<size_t>(pick / teams + kFirstPickRows), kLastScaleRow);
    }
    // Without a pick the last round is assumed. In a draft of seven rounds that is round 6, so the
    // figures stay at 80 and 80; in a shorter one they move fully to the next row.
    const int32_t round = none ? rounds - 1 : pick / teams;
    Shares shares{kRookieScale[row].salary, kRookieScale[row].bonus, row};
    // The second test keeps row + 1 inside the table.
    if (round < kLastInterpolatedRound && row < kLastScaleRow) {
        const int32_t place = none ? teams : pick % teams + 1;
        const ScaleRow& next = kRookieScale[row + 1];
        shares.salary -= (shares.salary - next.salary) * place / teams;
        shares.bonus -= (shares.bonus - next.bonus) * place / teams;
    }
    return shares;
}

/// The row's change of the yearly demand for a contract of that length, in percent.
int32_t LengthAdjustment(const ScaleRow& row, const RookieLengths& lengths, int32_t years)
{
    // The outer limits are tested before the standard length, since a length below the shortest is
    // also below the standard. With 5, 6 and 7 as shortest, standard and longest, the first row
    // gives 40 for four years, 30 for five, 0 for six and 20 for seven.
    if (years < lengths.shortest)
        return row.belowShortest;
    if (years < lengths.standard)
        return row.belowDefault;
    if (years > lengths.longest)
        return row.aboveLongest;
    if (years > lengths.standard)
        return row.aboveDefault;
    return 0;
}

// Rounds the yearly amount and multiplies it back, so the result always divides evenly by the
// years. An amount of 1000 over 3 years raised by 10 per cent is 366.67 a year, rounded to 367,
// and 1101 in total. The years must not be 0.
int32_t Adjusted(int32_t amount, int32_t years, int32_t adjustment)
{
    const double yearly = static_cast<double>(amount) / years * (kPercent + adjustment) / kPercent;
    return years * static_cast<int32_t>(std::lround(yearly));
}

}  // namespace

// Gives the standard, shortest and longest contract for a pick. The first ten picks go by number,
// the rest by how much of the draft is gone at the end of their round.
DbResult RookieContractLengths(int32_t pick, RookieLengths& lengths)
{
    lengths = {};
    int32_t rounds = 0;
    DB_TRY(DraftRoundCount(rounds));
    // A player without a pick, or a draft without rounds, counts as the very end, which leads to
    // the last rule. The second case also avoids a division by zero.
    const int32_t share = pick == kNoPick || rounds <= 0 ? kPercent : (pick / DraftTeamCount() + 1) * kPercent / rounds;
    for (const LengthRule& rule : kLengthRules) {
        const bool byPick = rule.lastShare == 0;
        if ((byPick && pick <= rule.lastPick) || (!byPick && pick > kFirstTen && share <= rule.lastShare)) {
            lengths = rule.lengths;
            return DbResult::Ok;
        }
    }
    // Reached by picks past the last round: with 32 teams and seven rounds, pick 224 has a share
    // of 114, which no rule covers.
    lengths = kAnyLength;
    return DbResult::Ok;
}

DbResult RookieScaleShares(int32_t pick, RookieShares& shares)
{
    shares = {};
    int32_t rounds = 0;
    DB_TRY(DraftRoundCount(rounds));
    const Shares found = SharesOf(pick, rounds);
    shares = {found.salary, found.bonus};
    return DbResult::Ok;
}

// Values the contract a rookie would ask for. A bonus or length passed in is taken as fixed and
// the salary is worked out around it; what is left open comes from the pick's scale and standard
// length. The flag decides whether the salary floor applies.
DbResult RookieContractDemand(PlayerId player, std::optional<int32_t> bonus, std::optional<int32_t> years, bool flag,
                              RookieTerms& demand)
{
    demand = {};
    int32_t overall = 0;
    int32_t position = 0;
    DB_TRY(DbExec("select POVR into ?, PPOS into ? from PLAY where PGID = ?"_q, &overall, &position, player));
    int32_t pick = kNoPick;
    DB_TRY(PickOf(player, pick));
    int32_t rounds = 0;
    DB_TRY(DraftRoundCount(rounds));
    const Shares shares = SharesOf(pick, rounds);
    RookieLengths lengths;
    DB_TRY(RookieContractLengths(pick, lengths));
    // A length outside 1 to 7 is brought into range without an error, so the demand returned may
    // be for other years than those asked about.
    const int32_t length = std::clamp(years.value_or(lengths.standard), 1, kMostYears);
    int32_t askedBonus = bonus.value_or(0);
    if (!bonus)
        DB_TRY(ContractValueBonus(static_cast<Position>(position), overall, length, shares.bonus, askedBonus));
    ContractValuation valuation;
    valuation.position = static_cast<Position>(position);
    valuation.overall = overall;
    valuation.yearsPro = kRookieYearsPro;
    valuation.bonus = askedBonus;
    valuation.years = length;
    valuation.floor = flag ? SalaryFloor::Applied : SalaryFloor::Ignored;
    valuation.bonusPercent = shares.bonus;
    valuation.salaryPercent = shares.salary;
    int32_t total = 0;
    DB_TRY(ContractValue(valuation, total));
    // Corrects the demand for an unusual length. A bonus given by the caller is left alone,
    // because it is the figure on the table and not the player's wish.
    if (length != lengths.standard && !AnyLength(lengths)) {
        const int32_t adjustment = LengthAdjustment(kRookieScale[shares.row], lengths, length);
        total = Adjusted(total, length, adjustment);
        if (!bonus)
            askedBonus = Adjusted(askedBonus, length, adjustment);
    }
    // The demand is read from the terms only after the bonus has been fitted and the total
    // clamped, so it can differ from the valuation above.
    ContractTerms terms{total, askedBonus, length};
    DB_TRY(ContractFitBonus(kRookieYearsPro, terms));
    DB_TRY(ContractClampTotal(kRookieYearsPro, terms));
    demand = {terms.total, terms.bonus, terms.years};
    return DbResult::Ok;
}

// Scores an offer as the mean of its salary and bonus percentages of the demand, added to the base
// and held between the limits. With a base of 10, 90 per cent of the salary and 50 per cent of the
// bonus give 10 + 140 / 2 = 80. The demand is made for the offer's own bonus and length.
DbResult RookieOfferScore(PlayerId player, const RookieTerms& offer, int32_t base, int32_t lowest, int32_t highest,
                          int32_t& score)
{
    score = 0;
    RookieTerms demand;
    DB_TRY(RookieContractDemand(player, offer.bonus, offer.years, true, demand));
    // A demand of nothing is met by any offer: a rookie who asks no bonus scores the bonus as met, or his own asking
    // terms would score him half of what he wants.
    int32_t points = demand.salary > 0 ? offer.salary * kPercent / demand.salary : kPercent;
    points += demand.bonus > 0 ? offer.bonus * kPercent / demand.bonus : kPercent;
    score = std::clamp(base + points / 2, lowest, highest);
    return DbResult::Ok;
}

// Tests in a fixed order and reports the first obstacle: the length, the cap, the roster, then the
// salary. Without check the offer is accepted unseen, whatever its years. A refusal is an Ok
// result with its reason in the state.
DbResult RookieOfferEvaluate(PlayerId player, TeamId team, const RookieTerms& offer, bool check,
                             RookieOfferState& state)
{
    state = RookieOfferState::Failed;
    if (!check) {
        state = RookieOfferState::Accepted;
        return DbResult::Ok;
    }
    // Must come before the splits, which spread money over the years, and before the demand, which
    // would quietly bring the length into range.
    if (offer.years < 1 || offer.years > kMostYears)
        return DbResult::BadArgument;
    bool capped = false;
    DB_TRY(SalaryCapEnforced(capped));
    if (capped) {
        const ContractTerms terms{offer.salary, offer.bonus, offer.years};
        // Only the first entry of each split is charged, one for the terms and one for the bonus.
        // A payroll that lands exactly on the cap still passes.
        const int32_t charge = ContractSplitEscalating(terms)[0] + ContractSplitEven(offer.bonus, offer.years)[0];
        int32_t payroll = 0;
        int32_t cap = 0;
        DB_TRY(DbExec("select TMSA into ? from TEAM where TGID = ?"_q, &payroll, team));
        DB_TRY(SalaryCapUnits(cap));
        if (payroll + charge > cap) {
            state = RookieOfferState::OverCap;
            return DbResult::Ok;
        }
    }
    int32_t players = 0;
    DB_TRY(DbExec("select count(*) into ? from PLAY where TGID = ?"_q, &players, team));
    if (players + 1 > kMostPlayers) {
        state = RookieOfferState::RosterFull;
        return DbResult::Ok;
    }
    RookieTerms demand;
    // The demand already takes the offered bonus and length into account, so comparing the salary
    // is enough. The salary floor is ignored here, unlike in RookieOfferScore.
    DB_TRY(RookieContractDemand(player, offer.bonus, offer.years, false, demand));
    if (offer.salary >= demand.salary) {
        state = RookieOfferState::Accepted;
        return DbResult::Ok;
    }
    int32_t pick = kNoPick;
    DB_TRY(PickOf(player, pick));
    RookieLengths lengths;
    DB_TRY(RookieContractLengths(pick, lengths));
    int32_t rounds = 0;
    DB_TRY(DraftRoundCount(rounds));
    const ScaleRow& row = kRookieScale[SharesOf(pick, rounds).row];
    state = RookieOfferState::Rejected;
    // Gives the refusal a hint when a contract one year longer or shorter would lower the demand,
    // which a negative correction means. The longer one is tried first and wins if both would. A
    // player without a preferred length gets the plain refusal.
    if (!AnyLength(lengths)) {
        if (offer.years + 1 <= kMostYears && LengthAdjustment(row, lengths, offer.years + 1) < 0)
            state = RookieOfferState::LongerIsCheaper;
        else if (offer.years - 1 >= 1 && LengthAdjustment(row, lengths, offer.years - 1) < 0)
            state = RookieOfferState::ShorterIsCheaper;
    }
    return DbResult::Ok;
}

DbResult RookieOfferSubmit(PlayerId player, TeamId team, const RookieTerms& offer, bool check, RookieOfferState& state)
{
    state = RookieOfferState::Failed;
    // The team's earlier offer to this player goes first, so a refused new offer leaves none
    // behind, and an accepted one can't stand beside the old row.
    DB_TRY(AllowNoRow(DbExec("delete from DROS where PGID = ? and TGID = ?"_q, player, team)));
    RookieOfferState evaluated = RookieOfferState::Failed;
    DB_TRY(RookieOfferEvaluate(player, team, offer, check, evaluated));
    if (evaluated == RookieOfferState::Accepted)
        DB_TRY(DbExec("insert into DROS set PGID = ?, TGID = ?, PTSA = ?, PSBO = ?, PCON = ?, PSIS = 0"_q, player, team,
                      offer.salary, offer.bonus, offer.years));
    state = evaluated;
    // The observer hears of refusals too, after the row of an accepted offer is written. Its
    // result becomes the result of the submission.
    if (const DraftRequestObserver& observer = DraftOfferObserver()) {
        const DbResult observed = observer(player, team, static_cast<int32_t>(evaluated));
        if (observed != DbResult::Ok)
            state = RookieOfferState::Failed;
        return observed;
    }
    return DbResult::Ok;
}

// Tells the observer first; if that fails, the offer stays in DROS. Withdrawing an offer that does
// not exist is no error.
DbResult RookieOfferWithdraw(PlayerId player, TeamId team)
{
    constexpr int32_t kWithdrawn = 27;
    if (const DraftRequestObserver& observer = DraftOfferObserver())
        DB_TRY(observer(player, team, kWithdrawn));
    return AllowNoRow(DbExec("delete from DROS where PGID = ? and TGID = ?"_q, player, team));
}

DbResult RookieOfferExecute(PlayerId player, TeamId team)
{
    constexpr int32_t kSigned = 28;
    ContractTerms terms;
    // A missing offer is not excused with AllowNoRow here, so there is no signing without a stored
    // row.
    DB_TRY(DbExec("select PTSA into ?, PSBO into ?, PCON into ? from DROS where PGID = ? and TGID = ?"_q, &terms.total,
                  &terms.bonus, &terms.years, player, team));
    DbResult result = FaSign(player, team, terms);
    if (const DraftRequestObserver& observer = DraftOfferObserver())
        result = observer(player, team, kSigned);
    // The row is deleted only after success, so that after a failure the offer is still there to
    // be executed again or withdrawn.
    if (result != DbResult::Ok)
        return result;
    return DbExec("delete from DROS where PGID = ? and TGID = ?"_q, player, team);
}

DbResult RookieOfferStatus(PlayerId player, TeamId team, int32_t& status)
{
    // Set beforehand, so that a player and team without an offer report Failed together with an Ok
    // result.
    status = static_cast<int32_t>(RookieOfferState::Failed);
    return AllowNoRow(DbExec("select PSIS into ? from DROS where PGID = ? and TGID = ?"_q, &status, player, team));
}

// Removes the row without telling the observer, which is the difference from RookieOfferWithdraw;
// the database's answer for a missing row is passed on as it is.
DbResult RookieOfferDelete(PlayerId player, TeamId team)
{
    return DbExec("delete from DROS where PGID = ? and TGID = ?"_q, player, team);
}

}  // namespace franchise
