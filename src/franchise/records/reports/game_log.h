// The game log: a record of one finished game for the user to read outside the game, as text or HTML, with the
// score by quarter and both teams' statistics. In a franchise the logs are filed by season and week, beside the
// weekly franchise logs that link to them.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace franchise {

/// What the game log tells of the weather of the match just played: the wind from 0 to 1 and the temperature in
/// degrees.
struct GameWeatherFigures {
    float windSpeed = 0;
    int8_t temperature = 0;
};

/// What the quarter-score record and the log read of the match on the field, which the match binds as it starts:
/// the clock's quarter (6 once the game is over), a side's score at the end of a quarter (side 0 home, quarter 0 the
/// kick-off) and the weather, none when the match has no weather record. Unbound, no match is on the field: quarter
/// 0 and no weather.
struct FieldMatchReadings {
    int32_t (*clockQuarter)() = nullptr;
    int32_t (*scoreAfterQuarter)(int32_t side, int32_t quarter) = nullptr;
    std::optional<GameWeatherFigures> (*weather)() = nullptr;
};
void SetFieldMatchReadings(const FieldMatchReadings& readings);

/// Writes the log of the game that GINF holds, if the option is on (GOPT.OGLG) and no practice drill runs. The first
/// failure, or Ok.
[[nodiscard]] DbResult GameLogWrite();
/// The option is on and no practice drill runs.
[[nodiscard]] bool GameLogEnabled();

/// A franchise match keeps its points by quarter (TWQS); arming says that the coming match does.
void MatchQuarterScoresArm();
[[nodiscard]] bool MatchQuarterScoresArmed();
/// Completes the quarter rows of a match played to its end, and disarms in every case. The match stores each
/// quarter's row as that quarter ends; this writes only the quarters 1 to 4 and overtime that the game has no row
/// of (overtime's points of none when there was none), so that a game has one row a quarter. The first failed row
/// stops the rest.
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
