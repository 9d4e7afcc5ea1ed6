// What a player of a position and rating is worth, and the bounds that the league sets on a contract.
// Amounts are money units. An operation that fails leaves zeros.
#pragma once

#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/players/positions.h"

namespace franchise {

/// Whether a value may come out below the league's minimum salary.
enum class SalaryFloor { Ignored, Applied };

/// The largest bonus that the total allows: 40 percent, and no more than leaves the minimum salary.
DbResult ContractMaxBonus(int32_t total, int32_t years, int32_t yearsPro, int32_t& bonus);

/// `percent` of the usual signing bonus.
DbResult ContractValueBonus(Position position, int32_t overall, int32_t years, int32_t percent, int32_t& bonus);

struct ContractValuation {
    Position position = Position::None;
    int32_t overall = 0;
    int32_t yearsPro = 0;
    int32_t bonus = 0;
    int32_t years = 0;
    SalaryFloor floor = SalaryFloor::Applied;
    int32_t bonusPercent = 100;  ///< of what is usual
    int32_t salaryPercent = 100;
};

/// The total that is fair with that bonus. Each unit of bonus above or below the usual is worth two of salary.
DbResult ContractValue(const ContractValuation& valuation, int32_t& total);

/// Keeps the total between the minimum and maximum salaries, and the bonus within what that total allows.
DbResult ContractClampTotal(int32_t yearsPro, ContractTerms& terms);
/// The same, after a bonus that is too large has raised the total by its excess.
DbResult ContractFitBonus(int32_t yearsPro, ContractTerms& terms);
/// Raises the terms by a tenth of `pressure` in percent, at least 10 and at most 20.
DbResult ContractRaise(int32_t pressure, int32_t yearsPro, ContractTerms& terms);

/// A contract is fair unless it pays over 133 percent of what he asked. The terms are then those of the seasons left,
/// cut to that mark; otherwise they are the contract's own.
DbResult ContractValueCap(PlayerId player, bool& fair, ContractTerms& terms);

/// His contract as it would be with these terms, the old one's unpaid bonus carried along; without a length, as it is.
DbResult ContractRestructurePreview(PlayerId player, const ContractTerms& terms, PlayerContract& preview);

/// True when more than a third of the total is bonus.
[[nodiscard]] constexpr bool ContractBonusHeavy(const ContractTerms& terms)
{
    return terms.total / 3 < terms.bonus;
}

}  // namespace franchise
