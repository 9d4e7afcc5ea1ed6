// How each team's season ended, as the owners remember it (OTRS) and as a stadium sponsor judges it.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/owner/owner_model.h"

namespace franchise {

/// Every league team's finished season into its history, which keeps the last 30; nothing in a new franchise.
DbResult OwnerSeasonRecordsWrite(int32_t season);
/// From the team's last scheduled game; None when it cannot be read.
[[nodiscard]] SeasonResult TeamSeasonResultLevel(TeamId team);
/// Adds the team's play-off wins and losses; a tie counts as a loss.
DbResult TeamPlayoffRecordAdd(int32_t& wins, int32_t& losses, TeamId team);
/// Whether the team reached a stadium deal's goal (OSSI.SSWC) this season.
DbResult TeamSeasonGoalMet(TeamId team, int32_t goal, bool& met);

}  // namespace franchise
