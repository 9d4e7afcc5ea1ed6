/*
 * Builds the office's line about the next event. Milestones, tasks and the user's next game
 * compete in that order for the fewest days, and the order matters because it settles ties. Slots
 * are cut to the start of their day before they are compared, so an event earlier today still
 * counts as today's.
 */
#include "franchise/office/office_countdown.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace franchise {
namespace {

/// The milestones that the countdown looks for, in the order in which a tie goes to the earlier.
constexpr int32_t kCountdownMilestones[] = {63, 63, 43, 51, 13, 19, 21, 23, 25, 7, 5, 1, 54, 57};
constexpr int32_t kCountdownTasks[] = {82, 83, 15, 73};

struct Name {
    int32_t number;
    std::string_view textId;
};
// Each number in the countdown lists needs an entry in its name table; one without it is shown as
// "INVALID".
constexpr Name kMilestoneNames[] = {{1, "CL08"},  {3, "DT01"},  {4, "DT02"},  {5, "DDY1"},  {7, "CR13"},  {13, "DT08"},
                                    {19, "DT09"}, {21, "DT10"}, {23, "DT11"}, {25, "DT12"}, {43, "CL02"}, {48, "DT07"},
                                    {51, "DT03"}, {54, "NS03"}, {57, "NS01"}, {63, "DT13"}};
constexpr Name kTaskNames[] = {{15, "DDY1"}, {30, "TU03"}, {73, "DT14"}, {82, "DT05"}, {83, "DT06"}};
constexpr int32_t kGameTaskKind = 30;
constexpr int32_t kDraftMilestone = 5;
constexpr size_t kNameLength = 50;

// The bounds are inclusive: type 102 is class 1, 103 is class 2, 119 is class 3, and 135 or above
// is class 4.
constexpr int32_t kLastFirstClassTask = 102;
constexpr int32_t kLastSecondClassTask = 118;
constexpr int32_t kLastThirdClassTask = 134;

enum class Kind { Milestone, Task, Game };

struct Candidate {
    int32_t days;
    Kind kind;
    int32_t number;
};

std::string NameOf(std::span<const Name> names, int32_t number)
{
    const auto found = std::ranges::find(names, number, &Name::number);
    return found == names.end() ? std::string("INVALID") : LookupUiText(found->textId, kNameLength - 1);
}

int32_t DaysFrom(Slot today, Slot day)
{
    return CalDaysBetween(today, day);
}

}  // namespace

// The season manager's slot goes first; the calendar's clock serves only when the manager has
// none.
Slot GetOfficeDay()
{
    const Slot managed = Season().CurrentSlot();
    return CalDayStart(managed != kNoSlot ? managed : CalNow());
}

int32_t CurrentTaskClass()
{
    const auto type = static_cast<int32_t>(Season().GetTaskType());
    if (type <= kLastFirstClassTask)
        return 1;
    if (type <= kLastSecondClassTask)
        return 2;
    if (type <= kLastThirdClassTask)
        return 3;
    return 4;
}

std::string FormatNextEventCountdown()
{
    const Slot today = GetOfficeDay();
    std::optional<Candidate> best;
    for (const int32_t milestone : kCountdownMilestones) {
        const Slot at = CalEventSlot(static_cast<Milestone>(milestone));
        // Milestones without a usable slot and those of past days are left out, so the day counts
        // below are never negative.
        if (at == kNoSlot || at == 0 || CalDayStart(at) < today)
            continue;
        const int32_t days = DaysFrom(today, CalDayStart(at));
        if (!best || days < best->days)
            best = Candidate{days, Kind::Milestone, milestone};
    }
    for (const int32_t type : kCountdownTasks) {
        // The search starts from the calendar's clock, which need not fall on the office's day,
        // hence the separate check against today.
        const std::optional<TaskRow> task = Season().FindTaskAfter(static_cast<TaskType>(type), CalNow());
        if (!task || CalDayStart(task->slot) < today)
            continue;
        const int32_t days = DaysFrom(today, CalDayStart(task->slot));
        if (!best || days < best->days)
            best = Candidate{days, Kind::Task, type};
    }
    if (const std::optional<PeerTaskRow> game = Season().FindPeerTaskAt(FranUserTeamId());
        game && CalDayStart(game->slot) >= today) {
        const int32_t days = DaysFrom(today, CalDayStart(game->slot));
        // Unlike the loops above, `<=` lets the game win a tie. With a milestone and a task both 3
        // days off, the milestone stays, but a game 3 days off replaces it.
        if (!best || days <= best->days)
            best = Candidate{days, Kind::Game, kGameTaskKind};
    }
    // With nothing ahead, the line is a single space, not an empty string.
    if (!best)
        return " ";
    std::string text;
    // Four days off gives "4 DAYS UNTIL " and the name. On the day itself, milestones other than
    // kDraftMilestone get "START OF ", while tasks and games show the bare name.
    if (best->days == 1)
        text = "1 DAY UNTIL ";
    else if (best->days >= 2)
        text = std::to_string(best->days) + " DAYS UNTIL ";
    else if (best->kind == Kind::Milestone && best->number != kDraftMilestone)
        text = "START OF ";
    // A game takes its name from the task table, under kGameTaskKind.
    text += best->kind == Kind::Milestone ? NameOf(kMilestoneNames, best->number) : NameOf(kTaskNames, best->number);
    return text;
}

}  // namespace franchise
