// The game log: a record of one finished game for the user to read outside the game, as text or HTML, with the
// score by quarter and both teams' statistics. In a franchise the logs are filed by season and week, beside the
// weekly franchise logs that link to them.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

#include <string>
#include <string_view>

namespace franchise {

/// Writes the log of the game that GINF holds, if the option is on (GOPT.OGLG) and no practice drill runs. The first
/// failure, or Ok.
[[nodiscard]] DbResult GameLogWrite();
/// The option is on and no practice drill runs.
[[nodiscard]] bool GameLogEnabled();

/// A franchise match keeps its points by quarter (TWQS) when it ends; arming says that the coming match does.
void MatchQuarterScoresArm();
[[nodiscard]] bool MatchQuarterScoresArmed();
/// Writes quarters 1 to 4 and overtime (points of none when there was none) of a match played to its end, and
/// disarms in every case; the first failed row stops the rest.
[[nodiscard]] DbResult MatchQuarterScoresRecord();

/// The file name of a franchise game's log, relative to the game-log folder: year, season part and week folders,
/// then "away at home". Team names are made safe as file names.
[[nodiscard]] std::string GameLogSeasonName(std::string_view home, std::string_view away, int32_t season, int32_t week,
                                            WeekType type);

/// "Rookie" .. "All Brastow" by the skill level option; empty for any other value.
[[nodiscard]] std::string_view SkillLevelName();
/// The quarter length option as "N minute(s)".
[[nodiscard]] std::string QuarterLengthText();

}  // namespace franchise
