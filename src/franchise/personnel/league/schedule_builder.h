// The regular season of 32 teams: 256 pairings by a rotation over divisions and last season's places, put into
// 17 weeks and written into the time slots of SCHD. Any other league fails with BadArgument.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

#include <span>
#include <vector>

namespace franchise {

/// Replaces SCHD.
DbResult ScheduleBuildNew(int32_t season);
/// Keeps what SCHD holds already.
DbResult ScheduleBuildReuse(int32_t season);

/// Orders teams of one conference by their rank in it.
DbResult ScheduleTeamsSortedByTscs(std::span<TeamId> teams);
/// The best `count` of the conference's division leaders, or of its other teams, best first.
DbResult ScheduleConfTeamsFirstTier(int32_t conference, size_t count, std::vector<TeamId>& teams);
DbResult ScheduleConfTeamsSecondTier(int32_t conference, size_t count, std::vector<TeamId>& teams);
/// At most `count` winners of the conference's games of that round, best first.
DbResult ScheduleWeekWinners(WeekType type, int32_t conference, size_t count, std::vector<TeamId>& teams);

/// A change of morale in steps of 5: from -20 to 15 for the kinds 0 and 2, else from -10 to 5.
[[nodiscard]] int32_t MoraleChangeDraw(int32_t kind);

}  // namespace franchise
