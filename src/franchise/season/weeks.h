// The kinds of week in a season and the states of a scheduled game, as the tables SEAI, SCHD and SCCO store them.
#pragma once

#include <cstdint>

namespace franchise {

/// SEWT. The values rise through the year, so week types can be compared.
enum class WeekType : int32_t {
    Preseason = 0,
    PreseasonOver = 10,  ///< only in SEAI: the last preseason week has been closed
    Regular = 25,
    WildCard = 50,
    Divisional = 75,
    Conference = 100,
    Championship = 125,
    AllStar = 150,
    SeasonOver = 175,    ///< only in SEAI: the all-star week has been closed
    FirstSpecial = 200,  ///< FirstSpecial..LastSpecial: a match outside the schedule
    LastSpecial = 210,
    Unknown = 255,
};

/// The four rounds from the wild card to the championship game.
constexpr bool IsPlayoffWeek(WeekType type)
{
    return type >= WeekType::WildCard && type <= WeekType::Championship;
}

/// SEST. Each stage numbers its weeks from 0.
enum class ScheduleStage : int32_t {
    Season = 0,  ///< the regular season and all that follows it
    Preseason = 1,
};

/// GSTA.
enum class GameStatus : int32_t {
    Empty = 0,
    Scheduled = 1,
    AwayWon = 2,
    HomeWon = 3,
    Tied = 4,
    AwaitingOneTeam = 5,
    AwaitingBothTeams = 6,
    NoGame = 15,  ///< what a lookup answers when there is no such game
};

constexpr bool IsFinal(GameStatus status)
{
    return status >= GameStatus::AwayWon && status <= GameStatus::Tied;
}

inline constexpr int32_t kNoWeek = 31;
inline constexpr int32_t kNoGameNumber = 31;
inline constexpr int32_t kNoKickoffTime = 2047;
inline constexpr int32_t kEarlyKickoffTime = 13 * 60;  ///< GTOD counts minutes after midnight

}  // namespace franchise
