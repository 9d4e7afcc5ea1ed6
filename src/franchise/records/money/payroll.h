// A team's payroll, its dead money, and what a contract weighs against the salary cap. Amounts are in money units.
#pragma once

#include "franchise/personnel/contracts/contracts.h"

#include <array>

namespace franchise {

/// The most players on a roster, and so the most salaries that count against the cap.
inline constexpr int32_t kMaxRosterSize = 55;

enum class ReservePay { Counted, LeftOut };  ///< the pay of players on injured reserve
enum class CapCharge { LeftOut, Counted };   ///< this season's dead money, TEAM.TCP0

/// The sum of the team's 55 highest cap figures.
DbResult TeamPayroll(TeamId team, ReservePay reserve, CapCharge charge, int32_t& payroll);
/// Writes the payroll to TEAM.TMSA.
DbResult TeamPayrollStore(TeamId team, ReservePay reserve = ReservePay::LeftOut, CapCharge charge = CapCharge::Counted);
DbResult LeaguePayrollStore(ReservePay reserve = ReservePay::LeftOut, CapCharge charge = CapCharge::Counted);

/// How heavy a season's dead money is: up to 5, 10 and 15 percent of the cap, and more.
enum class CapChargeLevel : int32_t { None, Light, Moderate, Heavy, Crushing, Unknown = 15 };

/// This season and the next two.
using CapChargeLevelList = std::array<CapChargeLevel, 3>;

/// All None when the team has no dead money or the league does not charge any.
DbResult CapChargeLevels(TeamId team, CapChargeLevelList& levels);
/// Forgives the team's dead money and stores its payroll anew.
DbResult CapChargesClear(TeamId team);
DbResult CapChargesClearAll();
/// Moves every league team's dead money up one season.
DbResult CapChargesAdvanceYear();

struct CapFigure {
    int32_t salary = 0;
    int32_t bonus = 0;

    [[nodiscard]] int32_t Total() const { return salary + bonus; }
};

/// What the player would cost the team this season on these terms or, without a length, on the contract that he has.
/// A team that renews its own player carries his unpaid bonus along.
DbResult ContractCapFigure(TeamId team, PlayerId player, const ContractTerms& terms, CapFigure& figure);
/// Whether the team stays at or under the cap with this contract in place of the player's own. Without a cap all fit.
DbResult ContractFitsCap(TeamId team, PlayerId player, const ContractTerms& terms, bool& fits);

}  // namespace franchise
