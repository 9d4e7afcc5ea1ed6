// Measures by which players of different positions and pay can be compared.
#pragma once

#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/contracts/salary_tables.h"

namespace franchise {

/// Writes PIMP of the matching rows: how far each stands above his position and above all of them together.
DbResult PlayerImportanceCompute(FourCc table, const DbCond& where = {});

/// The overall corrected for his age and for how cheap his contract is, 0..127.
[[nodiscard]] int32_t PlayerValueOverall(int32_t overall, const ContractTerms& contract, int32_t age,
                                         const PayTiers& tiers, int32_t cap);
/// Replaces POVR by that value in every row of a working table, if the league has a cap.
DbResult PlayerValueOverallAll(FourCc table);

enum class PlayerStanding : int32_t { Star, AwardWinner, Captain, Valued, Ordinary };

DbResult PlayerStandingCode(PlayerId player, PlayerStanding& standing);

/// Stars whose overall has fallen below 75 lose the mark.
DbResult PlayerStarFlagsClear();

}  // namespace franchise
