// The preset results that a franchise opened as new takes in place of playing its first season.
#pragma once

#include "content/league/rows.h"
#include "content/league/schedule.h"
#include "content/league/setting.h"

namespace content::league {

/// SCRE in `tables`: a result for every regular-season game, the stronger team (by `strengths`, each slot's TROV)
/// and the home team more often the winner; a tie goes to overtime and is settled by a field goal.
void AddPresetResults(const Setting& figures, std::span<const Game> schedule, std::span<const int> strengths,
                      Dice& dice, Tables& tables);

}  // namespace content::league
