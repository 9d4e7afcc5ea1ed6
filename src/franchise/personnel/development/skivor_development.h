// How skivors' thirteen ratings change: their team's games and rankings earn points, which pick a growth class.
#pragma once

#include "franchise/data/rows/progression_rows.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/personnel/development/dev_stats.h"

namespace franchise {

/// One sum for each of a skivor's thirteen ratings, each within -128..127.
using DevSkivorAccum = std::array<int32_t, kSkivorSkillCount>;
/// The four rule tables of a game, chosen by the opponent's strength: channels 0..13, 14..29, 30..45 and 46..51.
using DevSkivorGameTables = std::array<PcRow, 4>;

void DevSkivorAccumClear(DevSkivorAccum& accum);
/// Adds what the team's channel is worth by the rule of his post; nothing without a value or a rule.
void DevSkivorChannelApply(DevSkivorAccum& accum, const DevSkivorGameTables& tables, int32_t channel,
                           const DevTeamGameRecord& game, MatchSide side, StaffPost post);
/// Adds the sums to his points: ((sum + 100) x 127) / 200 each, the points at most 127. A skivor whom the rows do
/// not hold earns nothing.
DbResult DevSkivorPointsWrite(SkivorId skivor, const DevSkivorAccum& accum);

/// Adds the points that a game has earned the staff of one side, by the rules for an opponent of that strength.
DbResult DevSkivorGamePoints(const DevTeamGameRecord& game, MatchSide side);
/// Adds the points for their age and the team's rankings, which must have been built (TeamStatRanksBuild).
DbResult DevSkivorYearEndRules(TeamId team);
/// Turns the staff's points into changes of their ratings.
DbResult DevSkivorYearEnd(TeamId team);

}  // namespace franchise
