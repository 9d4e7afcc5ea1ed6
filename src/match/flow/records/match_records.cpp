/*
 * Hands the franchise the functions through which it reads the match, and at the end gathers the
 * results of the quarter record and the game log. The quarters are recorded only when armed, which
 * MatchRecordsStart does for a franchise game.
 */
#include "match/flow/records/match_records.h"

#include "match/engine/environment.h"
#include "match/flow/records/scoring_log.h"
#include "match/flow/rules/game_clock.h"

#include "franchise/data/game_state.h"
#include "franchise/records/reports/game_log.h"

#include <optional>

namespace match {
namespace {

std::optional<franchise::GameWeatherFigures> WeatherOfMatch()
{
    const GameWeather* weather = GameWeatherRecord();
    if (weather == nullptr)
        return std::nullopt;
    // The record keeps the temperature as a byte; the log reads it as a signed one.
    return franchise::GameWeatherFigures{.windSpeed = weather->windSpeed,
                                         .temperature = static_cast<int8_t>(weather->temperature)};
}

}  // namespace

void MatchRecordsStart()
{
    // The functions themselves are passed, not their values, so a reading gives the match as it
    // stands when asked.
    franchise::SetFieldMatchReadings(
        {.clockQuarter = ClockQuarter, .scoreAfterQuarter = ScoreAfterQuarter, .weather = WeatherOfMatch});
    if (franchise::GetGameModeType() == franchise::GameModeType::Franchise)
        franchise::MatchQuarterScoresArm();
}

MatchRecordsKept MatchRecordsEnd()
{
    MatchRecordsKept kept;
    // When the record is not armed, quarters stays Ok and the skipped step does not count as a
    // failure.
    if (franchise::MatchQuarterScoresArmed())
        kept.quarters = franchise::MatchQuarterScoresRecord();
    kept.log = franchise::GameLogWrite();
    return kept;
}

}  // namespace match
