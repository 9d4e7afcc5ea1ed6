// The teams' trainers (OWTS). A free trainer has no team.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

/// Frees every trainer and gives each league team one of them, drawn at random, for 2 or 3 years at today's salary.
/// NoRow when there are fewer trainers than teams.
DbResult TrainersDealOut();
/// At the start of the first preseason: deals the trainers out to the teams.
DbResult TrainersSeasonStart(int32_t season);
/// On leaving the owner phase: the computer's owners hire one where they have none.
DbResult TrainersComputerHire();
/// Takes a year off the contracts; a trainer whose contract ends is free.
DbResult TrainerContractYearRoll();
/// The old trainer is paid off.
DbResult TrainerReplace(TeamId team, int32_t trainer, int32_t years);

}  // namespace franchise
