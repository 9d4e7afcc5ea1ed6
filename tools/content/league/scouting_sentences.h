// The scouts' sentences of the team summary: for each position, rating and career phase, in bands of the rating,
// one sentence about the player that the summary joins into his report.
#pragma once

#include "content/league/rows.h"
#include "content/league/setting.h"

namespace content::league {

/// PRCT in `tables`: every sentence of the figures for each of its positions and each career phase, with the
/// phase's ending where the group tells the phase for that position. A rating's bands must run without a gap from 0
/// to 99.
void AddScoutingSentences(const Setting& figures, Tables& tables);

}  // namespace content::league
