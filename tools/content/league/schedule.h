// The first year's schedule, which is also the template that later years' schedules are poured into.
// Teams are known here by their set-up slot: conference x 16 + division x 4 + place in the division's list.
#pragma once

#include "content/league/dice.h"
#include "content/league/players.h"

namespace content::league {

inline constexpr int kDivisionSize = 4;
inline constexpr int kConferenceSize = 16;
inline constexpr int kRegularWeeks = 17;
inline constexpr int kUnknownSlot = franchise::kNoTeam;

constexpr int DivisionOf(int slot)
{
    return slot / kDivisionSize;
}

constexpr int ConferenceOf(int slot)
{
    return slot / kConferenceSize;
}

constexpr franchise::TeamId TeamOf(int slot)
{
    return slot + 1;
}

enum class WeekType {
    Preseason = 0,
    Regular = 25,
    WildCard = 50,
    Divisional = 75,
    Conference = 100,
    Final = 125,
    AllStar = 150
};
enum class Day { Thursday, Friday, Saturday, Sunday, Monday };

struct Game {
    /// The fields of SCHD that say when it is played.
    [[nodiscard]] Row TimeCells() const;

    WeekType round = WeekType::Regular;
    int week = 0;
    int number = 0;
    int home = kUnknownSlot;
    int away = kUnknownSlot;
    Day day = Day::Sunday;
    int kickoff = 0;  ///< minutes after midnight
    bool holiday = false;
};

/// Four preseason weeks, 256 games in 17 weeks and the post-season's games without their teams, in the order of play.
/// `zones` holds each slot's time zone.
[[nodiscard]] std::vector<Game> MakeSchedule(std::span<const int> zones, Dice& dice);

/// The rows of the schedule database.
[[nodiscard]] std::vector<Row> TemplateRows(std::span<const Game> schedule);

/// The fields of SEAI that count the schedule's weeks and games.
[[nodiscard]] Row WeekCountCells(std::span<const Game> schedule);

}  // namespace content::league
