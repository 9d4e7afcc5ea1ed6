/*
 * Holds one list of weekly goals in `prep` and turns its entries into the plain values that a
 * screen shows. Creation loads the list, the count and the entry lookup read it, and freeing drops
 * it; both readers answer 0 or nothing while it is absent.
 */
#include "office/tasks/game_prep.h"

#include "franchise/records/goals/weekly_goals.h"

namespace office {
namespace {

constexpr auto kShownSide = static_cast<uint32_t>(franchise::GoalSide::Current);

struct GamePrepState {
    std::optional<franchise::WeeklyGoalList> goals;
};
GamePrepState prep;

}  // namespace

tdb::DbResult GamePrepDataCreate()
{
    if (prep.goals)
        return tdb::DbResult::Ok;
    // The list is put in place before the load, so a failed load leaves it present but cleared,
    // and later calls return Ok without reading again until GamePrepDataFree.
    franchise::WeeklyGoalList& goals = prep.goals.emplace();
    franchise::WeeklyGoalsClear(goals);
    const tdb::DbResult loaded = franchise::WeeklyGoalsLoad(goals);
    if (loaded != tdb::DbResult::Ok)
        franchise::WeeklyGoalsClear(goals);
    return loaded;
}

void GamePrepDataFree()
{
    prep.goals.reset();
}

bool GamePrepDataExists()
{
    return prep.goals.has_value();
}

int32_t GamePrepGoalCount()
{
    return prep.goals ? static_cast<int32_t>(franchise::WeeklyGoalsCount(*prep.goals, kShownSide)) : 0;
}

std::optional<GamePrepGoal> GamePrepGoalAt(int32_t index)
{
    // The sign is tested before the cast below: -1 would become 4294967295.
    if (!prep.goals || index < 0 || index >= GamePrepGoalCount())
        return std::nullopt;
    const auto at = static_cast<uint32_t>(index);
    const franchise::WeeklyGoal* goal = franchise::WeeklyGoalsEntry(*prep.goals, at, kShownSide);
    if (goal == nullptr)
        return std::nullopt;
    GamePrepGoal shown;
    shown.text = franchise::WeeklyGoalText(*prep.goals, at, kShownSide);
    shown.valued = !franchise::WeeklyGoalsIsTransaction(*prep.goals, at, kShownSide);
    shown.done = goal->achieved == 1;
    shown.value = goal->progress;
    return shown;
}

std::string GamePrepPeriodName()
{
    return franchise::WeeklyGoalCategoryTitle();
}

}  // namespace office
