// The weekly news run's looks at the league as a whole: results, records, offense and defense ranks, contracts and
// the draft. Each offers its candidates; a maker whose read fails offers no more, and what it offered stands.
#pragma once

#include "franchise/data/db.h"
#include "franchise/records/league/league_period.h"
#include "franchise/season/phases.h"
#include "franchise/season/weeks.h"

namespace franchise {

DbResult StoryGamePreviews(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
DbResult StoryTeamRatings(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
DbResult StoryMakeFreeAgents(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
DbResult StoryMakeGameResults(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
DbResult StoryTeamRecords(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
DbResult StoryOffenceRanks(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
DbResult StoryDefenceRanks(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
DbResult StoryMakeContractYear(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
DbResult StoryMakeFillers(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
DbResult StoryMakeRookieContracts(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
DbResult StoryDraftGrades(WeekType type, int32_t week, Phase phase, LeaguePeriod period);

}  // namespace franchise
