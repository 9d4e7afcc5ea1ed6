// The contract that a player asks for as a restricted free agent, as a free agent, and of his own team, and the score
// that measures an offer against it. Amounts are money units. An operation that fails leaves zeros.
#pragma once

#include "franchise/personnel/contracts/contract_amounts.h"
#include "franchise/personnel/players/career_phase.h"

#include <optional>

namespace franchise {

/// In seasons.
struct LengthPreference {
    int32_t preferred = 1;
    int32_t shortest = 1;
    int32_t longest = kMaxContractYears;
};

/// By the league's table alone: the better the player, the shorter the contract that he likes.
[[nodiscard]] LengthPreference ContractLengthFromTable(Position position, int32_t overall, CareerStage stage);
[[nodiscard]] LengthPreference ContractLengthPreference(CareerStage stage, int32_t overall, Position position);
/// The percentage by which a player raises his ask for a contract of that length; an ageing one may lower it.
[[nodiscard]] int32_t ContractLengthSurcharge(CareerStage stage, const LengthPreference& preference, int32_t years);

/// The terms that are already settled; the player chooses the others.
struct AskRequest {
    std::optional<int32_t> bonus;
    std::optional<int32_t> years;
};

enum class AskBasis {
    AboveBestOffer,  ///< a little more than he has been offered; his value when he has no offer
    Fresh,           ///< his value
};

/// The tender amount that suits a restricted free agent: one season, no bonus.
DbResult RfaTenderFor(PlayerId player, ContractTerms& ask);
DbResult RfaAskingTerms(PlayerId player, AskRequest request, AskBasis basis, ContractTerms& ask);
DbResult FaAskingTerms(PlayerId player, AskRequest request, AskBasis basis, SalaryFloor floor, ContractTerms& ask);
DbResult ResignAskingTerms(PlayerId player, TeamId team, AskRequest request, SalaryFloor floor, ContractTerms& ask);

/// A score is `base` plus the mean of the offer's total and bonus as percentages of the ask (the total's alone when the
/// ask has no bonus), kept within the bounds.
struct ScoreScale {
    int32_t base = 0;
    int32_t lowest = 0;
    int32_t highest = 1000;
};

enum class RfaOfferType { OfferSheet, Tender };

DbResult RfaOfferScore(PlayerId player, const ContractTerms& offer, RfaOfferType type, ScoreScale scale,
                       int32_t& score);
DbResult FaOfferScore(PlayerId player, const ContractTerms& offer, ScoreScale scale, int32_t& score);
DbResult ResignOfferScore(PlayerId player, TeamId team, const ContractTerms& offer, ScoreScale scale, int32_t& score);

}  // namespace franchise
