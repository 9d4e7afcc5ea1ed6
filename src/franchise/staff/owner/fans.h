// The fans of each team: what they expect of a season, how much they support the team week by week, and how they
// vote on public money for a stadium. Figures are percentages from 1 to 99.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

/// At that moment of the year: the season's average outside the weeks of games, the week before's figure during
/// them, and at a season's first week what last season leaves, changed by a move, a new stadium and new faces.
DbResult OwnerFanSupport(TeamId team, int32_t season, int32_t week, int32_t& support);
/// The running season's record blended with the team's rating.
DbResult OwnerTeamFormRating(TeamId team, int32_t& rating);
/// The season's average of a weekly figure (OTIW) over the weeks in which it reached the threshold, into OTIS.
DbResult OwnerSeasonAverage(FourCc field, int32_t threshold);
/// Whether the public would pay the rest of a stadium's cost: 1 or more carries the vote.
DbResult OwnerPublicVoteRatio(TeamId team, int64_t totalCost, int64_t teamShare, int64_t sponsorShare, float& ratio);

}  // namespace franchise
