// A player's contract, and how its total and its signing bonus are spread over the seasons. Amounts are money units.
#pragma once

#include "franchise/data/db.h"

#include <array>

namespace franchise {

inline constexpr int32_t kMaxContractYears = 7;

struct ContractTerms {
    int32_t total = 0;  ///< the bonus included
    int32_t bonus = 0;
    int32_t years = 0;

    /// 0 without a length.
    [[nodiscard]] constexpr int32_t YearlyTotal() const { return years > 0 ? total / years : 0; }
    [[nodiscard]] constexpr int32_t YearlyBonus() const { return years > 0 ? bonus / years : 0; }

    bool operator==(const ContractTerms&) const = default;
};

[[nodiscard]] constexpr bool IsContractLength(int32_t years)
{
    return years >= 1 && years <= kMaxContractYears;
}

/// An amount for each season of a contract; 0 past its end.
using YearlyAmounts = std::array<int32_t, kMaxContractYears>;

inline constexpr std::array<FourCc, kMaxContractYears> kSalaryFields{"PSA0"_cc, "PSA1"_cc, "PSA2"_cc, "PSA3"_cc,
                                                                     "PSA4"_cc, "PSA5"_cc, "PSA6"_cc};
inline constexpr std::array<FourCc, kMaxContractYears> kBonusFields{"PSB0"_cc, "PSB1"_cc, "PSB2"_cc, "PSB3"_cc,
                                                                    "PSB4"_cc, "PSB5"_cc, "PSB6"_cc};

/// The base salaries, which rise the faster the larger the bonus is. Both splits are all 0 for an impossible length.
[[nodiscard]] YearlyAmounts ContractSplitEscalating(const ContractTerms& terms);
/// The last season takes the remainder.
[[nodiscard]] YearlyAmounts ContractSplitEven(int32_t amount, int32_t years);
/// The cap figure of a season, from 1.
[[nodiscard]] int32_t ContractSeasonCharge(const ContractTerms& terms, int32_t season = 1);

/// The contract fields of a row of PLAY.
struct PlayerContract {
    ContractTerms terms;
    int32_t yearsLeft = 0;
    int32_t capFigure = 0;  ///< of this season
    YearlyAmounts salaries{};
    YearlyAmounts bonuses{};

    /// Of this season and those after it.
    [[nodiscard]] int32_t RemainingSalary() const;
    [[nodiscard]] int32_t RemainingBonus() const;
    /// What the season that many years from now costs; 0 when the contract has ended by then.
    [[nodiscard]] int32_t ChargeIn(int32_t yearsAhead) const;
};

/// A contract that begins now.
[[nodiscard]] PlayerContract ContractFromTerms(const ContractTerms& terms);

/// The fields of a contract, and the way between them and a PlayerContract.
[[nodiscard]] DbValueList ContractFields(const PlayerContract& contract = {});
[[nodiscard]] PlayerContract ContractOf(const DbValueList& row);

DbResult PlayerContractRead(PlayerId player, PlayerContract& contract);
/// Writes the player's own fields only; the team's payroll is the caller's affair.
DbResult PlayerContractStore(PlayerId player, const PlayerContract& contract);
/// Also ends a holdout.
DbResult PlayerContractClear(PlayerId player);

/// Spreads the contract's terms over its seasons anew.
DbResult ContractRowsRebuild(PlayerId player);
/// The same for everybody who has seasons left.
DbResult ContractRowsRebuildAll();

/// What the team's contracts cost that many seasons from now.
DbResult TeamSalaryInYear(TeamId team, int32_t yearsAhead, PlayerId leftOut, int32_t& salary);
DbResult TeamSalaryInYearAll(TeamId team, int32_t yearsAhead, int32_t& salary);
/// How much of the cap is still free; negative over the cap.
DbResult TeamCapRoomPercent(TeamId team, int32_t& percent);

/// The unpaid bonus that stays with a team when the player leaves it.
struct DeadMoney {
    int32_t near = 0;  ///< goes to TEAM.TCP1
    int32_t far = 0;   ///< to TCP2
};

[[nodiscard]] bool CalBeforeJuneFirst();
/// Before June 1 only this season's share is near; from then on all of it is.
DbResult PlayerDeadMoney(PlayerId player, DeadMoney& dead);

}  // namespace franchise
