// How players' attributes change. Practices and games move development points; each week, after each game and at the
// year's end the points pick a growth class, and the class a change, within the attribute's range and 0..99.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

/// The numbers are those of the practice tasks' drills.
enum class PracticeKind : int32_t { WithoutEffect = 5, Last = 7 };
enum class PracticeIntensity { Light, Intense };

/// Moves the team's development points by the statistics of the practice that has just ended.
DbResult DevPracticePoints(TeamId team, PracticeKind kind, PracticeIntensity intensity);

/// A week's development: by chance on the computer's teams, by the points earned on the user's.
DbResult DevWeeklyCpuTeam(TeamId team);
DbResult DevWeeklyUserTeam(TeamId team);
/// For the computer's teams of a game that has not been set up yet.
DbResult DevWeeklyForGame(int32_t week, int32_t game);

/// WithoutGame: in the preseason and the regular season only.
enum class DevTeams { WithoutGame, All };
DbResult DevWeeklyAllTeams(DevTeams teams);

/// Develops both teams by the statistics of a game, if it is finished.
DbResult DevAfterGame(int32_t week, int32_t game);

/// After a season, in this order; neither does anything in the preseason.
DbResult DevYearEnd();
DbResult DevReset();

}  // namespace franchise
