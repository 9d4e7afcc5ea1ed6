// The weekly news run's looks at the league as a whole: results, records, offense and defense ranks, contracts and
// the draft. Each offers its candidates; a maker whose read fails offers no more, and what it offered stands.
#pragma once

#include "franchise/data/db.h"
#include "franchise/records/league/league_period.h"
#include "franchise/season/phases.h"
#include "franchise/season/weeks.h"

namespace franchise {

/// A team's yards of two kinds, by which the offense and defense stories rank the league, with its three ranks.
struct TeamRankRecord {
    TeamId team;
    int32_t first;
    int32_t second;
    int32_t firstRank = 0;
    int32_t secondRank = 0;
    int32_t sumRank = 0;
    [[nodiscard]] int32_t Sum() const { return first + second; }
};
enum class RankKey { First, Second, Sum };
enum class RankOrder { MostFirst, FewestFirst };
/// Below 0 when a ranks before b by that value, 0 when they stand level.
[[nodiscard]] int32_t StoryRankCompare(const TeamRankRecord& a, const TeamRankRecord& b, RankKey key, RankOrder order);

DbResult StoryGamePreviews(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
DbResult StoryTeamRatings(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
DbResult StoryMakeFreeAgents(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
DbResult StoryMakeGameResults(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
/// The week's players of the week in the regular season, the season's winners during the play-offs.
DbResult StoryMakeAwards(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
DbResult StoryTeamRecords(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
DbResult StoryOffenceRanks(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
DbResult StoryDefenceRanks(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
DbResult StoryMakeContractYear(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
DbResult StoryMakeFillers(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
DbResult StoryMakeRookieContracts(WeekType type, int32_t week, Phase phase, LeaguePeriod period);
DbResult StoryDraftGrades(WeekType type, int32_t week, Phase phase, LeaguePeriod period);

}  // namespace franchise
