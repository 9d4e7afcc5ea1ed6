// A new contract between a player and the team that he is on: it is spread over its seasons, takes over the unpaid
// bonus of the old one, is booked on the team's payroll, ends a holdout and makes the news.
#pragma once

#include "franchise/personnel/contracts/contracts.h"

namespace franchise {

enum class ContractKind {
    Ordinary,
    KeepBonus,  ///< the old bonus weighs on this season's cap figure only
    FranchiseTag,
};

/// BadArgument for a length outside 1..7.
DbResult ContractWrite(PlayerId player, TeamId team, const ContractTerms& terms, ContractKind kind);
DbResult ContractSign(PlayerId player, TeamId team, const ContractTerms& terms);
DbResult ContractSignKeepBonus(PlayerId player, TeamId team, const ContractTerms& terms);
/// One season without a bonus; the team's tag is used up.
DbResult FranchiseTagSign(PlayerId player, TeamId team, int32_t salary);

/// What the first season of a new contract costs, with its share of the old one's unpaid bonus.
[[nodiscard]] int32_t RenewedCapFigure(const PlayerContract& old, const ContractTerms& terms);

/// Rewrites the team's contracts that pay far more than their players asked for.
DbResult TeamContractsCorrect(TeamId team);

}  // namespace franchise
