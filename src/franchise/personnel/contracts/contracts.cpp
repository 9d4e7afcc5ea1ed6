/*
 * Spreads a contract's total and signing bonus over its seasons, moves the result to and from PLAY
 * rows, and derives payroll, cap room and dead money from it. Terms go through the two splits into
 * a PlayerContract, which is stored field by field; later reads take the stored seasons as they
 * are and do not split again. The current season is not stored: it is the length minus the seasons
 * left, so those two must stay in step. Functions that write a player's row leave the team's
 * stored payroll alone.
 */
#include "franchise/personnel/contracts/contracts.h"

#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/season/calendar.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace franchise {
namespace {

/// The share of the total above which a bonus no longer steepens the salaries.
constexpr float kEscalationBonusShare = 0.2f;
/// A bonus share of r raises each season's salary by r x 5 x 0.3 over the one before it.
constexpr float kEscalationPerShare = 5.0f;
constexpr float kEscalationScale = 0.3f;
constexpr float kRoundingHalf = 0.5f;
constexpr int32_t kPercent = 100;

/// The contract season that is `yearsAhead` from now, or none when the contract has ended by then. Seasons are
/// counted in bytes, as they are stored, and never read past the seven that a contract can have.
std::optional<size_t> SeasonIndex(int32_t years, int32_t yearsLeft, int32_t yearsAhead)
{
    // Five seasons with three left, looked at one year ahead, give 5 - 3 + 1 = 3, the fourth
    // season. If more seasons are left than the contract has, as with 3 and 5, the difference of
    // -2 wraps to 254 and the length check below rejects it.
    const auto left = static_cast<uint8_t>(yearsLeft);
    if (left <= yearsAhead)
        return std::nullopt;
    const auto season = static_cast<uint8_t>(years - yearsLeft + yearsAhead);
    if (season >= kMaxContractYears)
        return std::nullopt;
    return season;
}

// Adds the seasons from first up to, not including, end. Both bounds are clipped to the array, so
// a negative start counts from season 0 and an empty range gives 0.
int32_t SumFrom(const YearlyAmounts& amounts, int32_t first, int32_t end)
{
    int32_t sum = 0;
    for (int32_t season = std::max(first, 0); season < std::min(end, kMaxContractYears); ++season)
        sum += amounts[static_cast<size_t>(season)];
    return sum;
}

}  // namespace

YearlyAmounts ContractSplitEscalating(const ContractTerms& terms)
{
    YearlyAmounts amounts{};
    if (!IsContractLength(terms.years))
        return amounts;
    using core::Real24;
    // A total of 0 gets a flat split instead of a division by zero.
    const Real24 share =
        terms.total != 0 ? std::min(Real24(terms.bonus) / terms.total, Real24(kEscalationBonusShare)) : Real24(0);
    // The capped share of 0.2 gives the steepest rise, a factor of 1.3 a season. A total of 1000
    // with a bonus of 100 has a share of 0.1 and a factor of 1.15.
    const Real24 escalation = 1 + share * kEscalationPerShare * kEscalationScale;
    std::array<Real24, kMaxContractYears> weights{};
    weights[0] = 1;
    Real24 weightSum = 1;
    for (int32_t season = 1; season < terms.years; ++season) {
        weights[static_cast<size_t>(season)] = escalation * weights[static_cast<size_t>(season - 1)];
        weightSum += weights[static_cast<size_t>(season)];
    }
    const int32_t base = terms.total - terms.bonus;
    const size_t last = static_cast<size_t>(terms.years - 1);
    // The last season starts with the whole base and gives up what each earlier one takes, so
    // rounding never changes the sum. With 1000, 100 and three years, the base of 900 over weights
    // 1, 1.15 and 1.3225 gives 259, 298 and the remaining 343.
    amounts[last] = base;
    const Real24 perWeight = Real24(base) / weightSum;
    for (size_t season = 0; season < last; ++season) {
        amounts[season] = (perWeight * weights[season] + kRoundingHalf).Truncate();
        amounts[last] -= amounts[season];
    }
    return amounts;
}

YearlyAmounts ContractSplitEven(int32_t amount, int32_t years)
{
    YearlyAmounts amounts{};
    if (!IsContractLength(years))
        return amounts;
    for (int32_t season = 0; season < years; ++season)
        amounts[static_cast<size_t>(season)] = amount / years;
    // 100 over three years becomes 33, 33 and 34.
    amounts[static_cast<size_t>(years - 1)] += amount % years;
    return amounts;
}

int32_t ContractSeasonCharge(const ContractTerms& terms, int32_t season)
{
    if (season < 1 || season > kMaxContractYears)
        return 0;
    const size_t index = static_cast<size_t>(season - 1);
    return ContractSplitEscalating(terms)[index] + ContractSplitEven(terms.bonus, terms.years)[index];
}

int32_t PlayerContract::RemainingSalary() const
{
    // The difference is the index of the current season, so the seasons already played are left
    // out.
    return SumFrom(salaries, terms.years - yearsLeft, terms.years);
}

int32_t PlayerContract::RemainingBonus() const
{
    return SumFrom(bonuses, terms.years - yearsLeft, terms.years);
}

int32_t PlayerContract::ChargeIn(int32_t yearsAhead) const
{
    const auto season = SeasonIndex(terms.years, yearsLeft, yearsAhead);
    return season ? salaries[*season] + bonuses[*season] : 0;
}

PlayerContract ContractFromTerms(const ContractTerms& terms)
{
    PlayerContract contract;
    contract.terms = terms;
    // An impossible length leaves no seasons and all amounts 0, though the terms are kept as
    // given.
    contract.yearsLeft = IsContractLength(terms.years) ? terms.years : 0;
    contract.salaries = ContractSplitEscalating(terms);
    contract.bonuses = ContractSplitEven(terms.bonus, terms.years);
    contract.capFigure = contract.salaries[0] + contract.bonuses[0];
    return contract;
}

DbValueList ContractFields(const PlayerContract& contract)
{
    DbValueList fields;
    fields.Add("PTSA"_cc, contract.terms.total);
    fields.Add("PSBO"_cc, contract.terms.bonus);
    fields.Add("PCON"_cc, contract.terms.years);
    fields.Add("PCYL"_cc, contract.yearsLeft);
    fields.Add("PCSA"_cc, contract.capFigure);
    for (size_t season = 0; season < kMaxContractYears; ++season) {
        fields.Add(kSalaryFields[season], contract.salaries[season]);
        fields.Add(kBonusFields[season], contract.bonuses[season]);
    }
    return fields;
}

PlayerContract ContractOf(const DbValueList& row)
{
    PlayerContract contract;
    contract.terms = {row.Int("PTSA"_cc), row.Int("PSBO"_cc), row.Int("PCON"_cc)};
    contract.yearsLeft = row.Int("PCYL"_cc);
    // The cap figure is taken as stored, because it can differ from the current season's salary
    // plus bonus.
    contract.capFigure = row.Int("PCSA"_cc);
    for (size_t season = 0; season < kMaxContractYears; ++season) {
        contract.salaries[season] = row.Int(kSalaryFields[season]);
        contract.bonuses[season] = row.Int(kBonusFields[season]);
    }
    return contract;
}

DbResult PlayerContractRead(PlayerId player, PlayerContract& contract)
{
    // Cleared first, so that a failed read leaves an empty contract and not the caller's old
    // values.
    contract = {};
    // The empty contract serves here as the list of fields to select.
    DbValueList row = ContractFields();
    DB_TRY(DbSelectFirst("PLAY"_cc, DbCol("PGID"_cc) == player, row));
    contract = ContractOf(row);
    return DbResult::Ok;
}

DbResult PlayerContractStore(PlayerId player, const PlayerContract& contract)
{
    return DbUpdate("PLAY"_cc, DbCol("PGID"_cc) == player, ContractFields(contract));
}

DbResult PlayerContractClear(PlayerId player)
{
    // A default contract writes 0 to every contract field, the terms included.
    DbValueList fields = ContractFields();
    fields.Add("PFHO"_cc, 0);
    return DbUpdate("PLAY"_cc, DbCol("PGID"_cc) == player, fields);
}

DbResult ContractRowsRebuild(PlayerId player)
{
    PlayerContract stored;
    DB_TRY(PlayerContractRead(player, stored));
    PlayerContract rebuilt = ContractFromTerms(stored.terms);
    // ContractFromTerms starts at the first season, so the stored progress has to be put back
    // before ChargeIn, which finds the current season by it. The stored cap figure is replaced.
    rebuilt.yearsLeft = stored.yearsLeft;
    rebuilt.capFigure = rebuilt.ChargeIn(0);
    return PlayerContractStore(player, rebuilt);
}

DbResult ContractRowsRebuildAll()
{
    PlayerId player = 0;
    // The players are collected before any is rewritten, because each rebuild updates the table
    // that the scan walks. The first failure stops the run and leaves the earlier players rebuilt.
    std::vector<PlayerId> players;
    DbScan signedPlayers("select PGID into ? from PLAY where PCYL > 0"_q, &player);
    while (signedPlayers.Next())
        players.push_back(player);
    DB_TRY(signedPlayers.Result());
    for (const PlayerId each : players)
        DB_TRY(ContractRowsRebuild(each));
    return DbResult::Ok;
}

DbResult TeamSalaryInYear(TeamId team, int32_t yearsAhead, PlayerId leftOut, int32_t& salary)
{
    salary = 0;
    DbScan players("select * from PLAY where TGID = ?"_q, team);
    // Summed apart from the result, which stays 0 if the scan fails midway.
    int32_t sum = 0;
    while (players.Next()) {
        if (players.Int("PGID"_cc) == leftOut)
            continue;
        const auto season = SeasonIndex(players.Int("PCON"_cc), players.Int("PCYL"_cc), yearsAhead);
        if (season)
            sum += players.Int(kSalaryFields[*season]) + players.Int(kBonusFields[*season]);
    }
    DB_TRY(players.Result());
    salary = sum;
    return DbResult::Ok;
}

DbResult TeamSalaryInYearAll(TeamId team, int32_t yearsAhead, int32_t& salary)
{
    return TeamSalaryInYear(team, yearsAhead, kNoPlayer, salary);
}

DbResult TeamCapRoomPercent(TeamId team, int32_t& percent)
{
    percent = 0;
    int32_t cap = 0;
    DB_TRY(SalaryCapUnits(cap));
    int32_t payroll = 0;
    // This is the payroll kept on the team's row, not a sum over its contracts.
    DB_TRY(DbExec("select TMSA into ? from TEAM where TGID = ?"_q, &payroll, team));
    // A league without a cap leaves every team all of its room.
    if (cap <= 0) {
        percent = kPercent;
        return DbResult::Ok;
    }
    // Widened to 64 bits because the product with 100 could overflow. A cap of 1000 and a payroll
    // of 1100 give -10; fractions are cut toward zero.
    percent = static_cast<int32_t>((int64_t{cap} - payroll) * kPercent / cap);
    return DbResult::Ok;
}

bool CalBeforeJuneFirst()
{
    return CalNow() < CalDateToSlot(CalCalendarYear(), kJune, 1);
}

DbResult PlayerDeadMoney(PlayerId player, DeadMoney& dead)
{
    dead = {};
    PlayerContract contract;
    DB_TRY(PlayerContractRead(player, contract));
    if (contract.yearsLeft <= 0)
        return DbResult::Ok;
    // With five seasons and three left, current is 2: before June 1 the third season's bonus is
    // near and the last two are far, and afterwards all three are near.
    const int32_t current = contract.terms.years - contract.yearsLeft;
    const int32_t end = contract.terms.years;
    if (CalBeforeJuneFirst())
        dead = {SumFrom(contract.bonuses, current, current + 1), SumFrom(contract.bonuses, current + 1, end)};
    else
        dead = {SumFrom(contract.bonuses, current, end), 0};
    return DbResult::Ok;
}

}  // namespace franchise
