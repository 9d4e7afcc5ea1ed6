/*
 * Makes up a final score for each regular-season game whose two teams are known and adds it to
 * SCRE. Points draws one side's score from the rating gap and the dice, and AddPresetResults calls
 * it for both sides and breaks ties.
 */
#include "content/league/results.h"

#include <algorithm>

namespace content::league {
namespace {

constexpr int kTouchdown = 7;
constexpr int kFieldGoal = 3;

int Points(const Setting& results, int strength, int rival, bool home, Dice& dice)
{
    const double touchdowns =
        results["touchdowns"].Real() + results["touchdowns_per_rating"].Real() * (strength - rival) +
        (home ? results["home_touchdowns"].Real() : 0.0) + dice.Bell(results["touchdown_spread"].Real());
    // A low draw can make the touchdowns negative, so they stop at 0: -1 touchdowns and 2 field
    // goals give 6 points.
    return std::max(Round(touchdowns), 0) * kTouchdown + dice.Between(results["field_goals"]) * kFieldGoal;
}

}  // namespace

void AddPresetResults(const Setting& figures, std::span<const Game> schedule, std::span<const int> strengths,
                      Dice& dice, Tables& tables)
{
    const Setting& results = figures["results"];
    for (const Game& game : schedule) {
        if (game.round != WeekType::Regular || game.home == kUnknownSlot || game.away == kUnknownSlot)
            continue;
        const int home = strengths[static_cast<size_t>(game.home)];
        const int away = strengths[static_cast<size_t>(game.away)];
        // Separate statements fix the order of the draws, home before away.
        int homePoints = Points(results, home, away, true, dice);
        int awayPoints = Points(results, away, home, false, dice);
        const bool overtime = homePoints == awayPoints;
        // A coin toss picks who scores: 17-17 ends as 20-17 or 17-20.
        if (overtime)
            (dice.Between(0, 1) == 0 ? homePoints : awayPoints) += kFieldGoal;
        tables["SCRE"_cc].push_back({{"SEWN"_cc, game.week},
                                     {"SGNM"_cc, game.number},
                                     {"GHSC"_cc, homePoints},
                                     {"GASC"_cc, awayPoints},
                                     {"GFOT"_cc, overtime}});
    }
}

}  // namespace content::league
