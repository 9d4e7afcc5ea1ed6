/*
 * Lists the positions that the running task's class watches, and shares a team's open scouting
 * places over the positions of a class. The two list functions ask for the running class on each
 * call, while AllocateByWeight is told its class and works from the weights, levels and open slots
 * it reads for the team. Nothing is kept here between calls.
 */
#include "franchise/office/combine_board.h"

#include "franchise/data/position_ids.h"
#include "franchise/office/office_countdown.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/records/services/franchise_services.h"
#include "franchise/season/season_manager.h"
#include "franchise/staff/draft/draft_choice.h"

#include <algorithm>
#include <span>

namespace franchise {
namespace {

constexpr int32_t kEndOfList = static_cast<int32_t>(Position::None);
constexpr size_t kMostEntries = 8;

/// A class's list is the position group of its day of the combine; the classes before and after the combine see
/// the first and the last day's.
std::span<const int32_t> ClassList()
{
    const std::span<const int32_t> positions = CombineGroupPositions(CurrentTaskClass());
    return positions.first(std::min(positions.size(), kMostEntries));
}

int32_t CeilDiv(int64_t numerator, int64_t denominator)
{
    // Rounds up for a numerator of zero or more and a denominator above zero: 16 / 3 gives 6.
    return static_cast<int32_t>((numerator + denominator - 1) / denominator);
}

}  // namespace

int32_t TaskClassEntryCount()
{
    return static_cast<int32_t>(ClassList().size());
}

int32_t TaskClassEntry(int32_t index)
{
    const std::span<const int32_t> list = ClassList();
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return kEndOfList;
    return list[static_cast<size_t>(index)];
}

DbResult AllocateByWeight(TeamId team, int32_t taskClass, int32_t& added)
{
    added = 0;
    const std::span<const int32_t> positions = CombineGroupPositions(taskClass);
    if (positions.empty())
        return DbResult::Ok;
    PositionWeights wants;
    DB_TRY(TeamPositionWeights(team, wants));
    // A position that no roster position holds (the schemes not loaded) is wanted nowhere.
    const auto wanted = [&wants](int32_t position) -> std::optional<size_t> {
        const auto at = static_cast<size_t>(RosterPositionOf(static_cast<Position>(position)));
        if (at >= kRosterPositionCount || wants.levels[at] >= kNoNeedLevel)
            return std::nullopt;
        return at;
    };
    // Sums just the positions that will take part, so that the last of them can claim all that is
    // left.
    int64_t weightLeft = 0;
    for (const int32_t position : positions)
        if (const std::optional<size_t> at = wanted(position))
            weightLeft += wants.weights[*at];
    int64_t amountLeft = CombineOpenSlots(team, taskClass);
    for (const int32_t position : positions) {
        const std::optional<size_t> wantedAt = wanted(position);
        if (!wantedAt)
            continue;
        const size_t at = *wantedAt;
        // The test of the weight also keeps the division below from a zero denominator.
        if (amountLeft <= 0 || weightLeft <= 0)
            break;
        const int64_t weight = wants.weights[at];
        // With weights 3, 2, 1 and 10 places the first share is 30 / 6 = 5. If 2 prospects are
        // found, 8 places and weight 3 remain, so the second share is 16 / 3, rounded up to 6, and
        // the third gets the last 2.
        const int32_t share = CeilDiv(weight * amountLeft, weightLeft);
        int32_t given = 0;
        DB_TRY(CombineAddProspects(team, static_cast<Position>(position), wants.levels[at], share, given));
        added += given;
        amountLeft -= given;
        weightLeft -= weight;
    }
    return DbResult::Ok;
}

std::optional<int32_t> RunningCombineDay()
{
    if (!IsCombine(Season().GetTaskType()))
        return std::nullopt;
    return CurrentTaskClass();
}

}  // namespace franchise
