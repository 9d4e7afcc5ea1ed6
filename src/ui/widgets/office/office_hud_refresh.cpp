#include "ui/widgets/office/office_hud_refresh.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "franchise/data/text/ui_text.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/records/goals/goal_updates.h"
#include "franchise/records/goals/weekly_goals.h"
#include "franchise/season/calendar.h"
#include "franchise/season/hooks.h"
#include "franchise/season/manager/task_texts.h"
#include "franchise/season/milestones.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/draft_day.h"
#include "franchise/season/tasks/office_task.h"
#include "franchise/season/tasks/task_defs.h"
#include "franchise/season/text_template.h"
#include "office/interaction/help_hints.h"
#include "office/rooms/environment.h"
#include "office/tasks/todo_tree.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_manager.h"
#include "ui/shell_hooks.h"
#include "ui/widgets/office/office_hud.h"
#include "ui/widgets/office/qai_popups.h"

namespace ui {
namespace {

using franchise::GoalMode;
using franchise::TaskType;

constexpr size_t kTaskDetailLength = 64;
/// The second button of a NO/YES question.
constexpr uint8_t kAnswerYes = 1;
constexpr int32_t kOfficeScreen = 41;
constexpr int32_t kOfficeScreenLevel = 2;
constexpr int32_t kPopupLevel = 4;
/// The hint shown as a task ends at the user's word: the calendar, where the next one waits.
constexpr int32_t kScreenHints = 1;
constexpr int32_t kCalendarHint = 27;

/// The icons' trees and the root each counts.
struct ActionIcon {
    HudIcon icon;
    int32_t tree;
    office::TodoRoot root;
};
constexpr ActionIcon kActionIcons[] = {
    {HudIcon::Talk, 0, office::TodoRoot::Talk},
    {HudIcon::Computer, 1, office::TodoRoot::Computer},
    {HudIcon::Phone, 2, office::TodoRoot::Phone},
    {HudIcon::Reports, 3, office::TodoRoot::Reports},
};

struct RefreshState {
    bool promptShown = false;
};
RefreshState refresh;

bool Creating()
{
    return franchise::InSkivorCreation();
}

bool InMatch()
{
    return Shell().IsInGameRunning();
}

int32_t RootCount(const ActionIcon& icon)
{
    return office::OfficeTodoCount8(icon.tree, static_cast<int32_t>(icon.root));
}

void UpdateDate(const OfficeHud& bar)
{
    bar.UpdateDate(Creating() ? franchise::LookupUiText("HD38") : franchise::NextTaskDate());
}

/// Whether the running task has nothing left for the user: a task of stages (the orientation's walk) once its
/// stages are gone through; a free task when nothing waits at the computer, the phone or the desk; a counted one when
/// its count is reached; any other at once. A staff's task whose time is up short of its count is not done: the
/// user may still release a skivor or look at his staff, so only he asks to end it.
bool TaskDone()
{
    const franchise::OfficeTask& task = franchise::CurrentTaskObject();
    if (task.StagesLeft() > 0)
        return false;
    switch (task.Definition().goalMode) {
    case GoalMode::Free:
        return RootCount(kActionIcons[1]) == 0 && RootCount(kActionIcons[2]) == 0 && RootCount(kActionIcons[0]) == 0;
    case GoalMode::Weighted:
    case GoalMode::Counted:
        return franchise::CurrentTaskIsComplete();
    case GoalMode::None:
        break;
    }
    return true;
}

/// The office stands as the user left it: its room is up, no object is in use and no talk is running.
bool OfficeIdle()
{
    const office::OfficeEnvironment& room = office::GetCurrentOfficeEnv();
    return room.IsLoaded() && room.IsActive() && room.InteractionState() == 0 && !franchise::TheConversation().IsBusy();
}

void EndTaskAnswered(uint8_t answer)
{
    if (answer != kAnswerYes)
        return;
    office::OfficeShowHint(kScreenHints, kCalendarHint, false);
    OfficeTaskEndHandle();
}

/// The draft's day may be left once its picks are over: before that an end would make the user's picks for him.
bool DraftMayEnd()
{
    return franchise::DraftDay().ClockState() == franchise::DraftDayTask::Clock::Done;
}

void AskEndOfTask()
{
    franchise::SeasonManager& season = franchise::Season();
    const ScreenLevelManager* levels = GetScreenLevelManager();
    if (refresh.promptShown || levels == nullptr || !season.IsActive() || season.IsSimming() || Creating())
        return;
    // Between two tasks the counts are those of neither: the question waits until the next one has begun and taken
    // its first step.
    if (!season.IsTaskInProgress() || season.GetRunState() != franchise::RunState::TaskRunning ||
        !season.TaskHasStepped())
        return;
    if (!OfficeIdle() || !TaskDone())
        return;
    // A task that is not offered to end is the user's to end: a day of reading job offers lasts until he takes one
    // or goes on, whatever its counts say.
    if (!franchise::CurrentTaskObject().Definition().completionPrompt)
        return;
    // While the draft's picks run it cannot be ended: the draft asks by itself once the day's picks are over.
    if (season.GetTaskType() == TaskType::DraftDay && !DraftMayEnd())
        return;
    if (!levels->LevelsIdle() || levels->StateOf(kPopupLevel) != LevelState::Empty ||
        !levels->IsScreenOnLevel(kOfficeScreen, kOfficeScreenLevel))
        return;
    refresh.promptShown = true;
    GenPopAskNoYes(EndTaskAnswered, "07CR", "SC18");
}

/// The period question's buttons, in the order of the answers.
enum class PeriodAnswer : uint8_t { NextPeriod = 0, NextOwnerMeeting = 1, Stay = 2 };
constexpr size_t kPeriodBodyLength = 512;
constexpr franchise::GoalCategory kLastAskedCategory = franchise::GoalCategory::TrainingCamp;

franchise::GoalCategory NextCategory(franchise::GoalCategory category)
{
    return static_cast<franchise::GoalCategory>(static_cast<int32_t>(category) + 1);
}

/// Runs the calendar ahead to the first task at or after the slot.
void RunAheadTo(franchise::Slot slot)
{
    franchise::SeasonManager& season = franchise::Season();
    const std::optional<franchise::TaskRow> aim = season.TaskAtOrAfter(slot);
    if (!aim)
        return;
    office::OfficeShowHint(kScreenHints, kCalendarHint, false);
    (void)season.SimToTask(aim->id);
}

void PeriodAnswered(uint8_t answer)
{
    const franchise::Slot periodStart = franchise::WeeklyGoalCategoryEndSlot();
    switch (static_cast<PeriodAnswer>(answer)) {
    case PeriodAnswer::NextPeriod:
        RunAheadTo(periodStart);
        return;
    case PeriodAnswer::NextOwnerMeeting: {
        // The owner's next meeting from tomorrow on, from the start of its day, unless the period begins first.
        const franchise::SeasonManager& season = franchise::Season();
        const auto tomorrow =
            static_cast<franchise::Slot>(franchise::CalDayStart(season.CurrentSlot()) + franchise::kSlotsPerDay);
        const std::optional<franchise::TaskRow> meeting = season.FindTaskAfter(TaskType::OwnerMeeting, tomorrow);
        if (!meeting)
            return;
        RunAheadTo(std::min(franchise::CalDayStart(meeting->slot), periodStart));
        return;
    }
    case PeriodAnswer::Stay:
        return;
    }
}

}  // namespace

std::string OfficePeriodQuestionText(franchise::GoalCategory category)
{
    const std::string current = franchise::WeeklyGoalCategoryTitleOf(category);
    const std::string next = franchise::WeeklyGoalCategoryTitleOf(NextCategory(category));
    const std::string start =
        franchise::CalFormatSlot(franchise::WeeklyGoalEventSlot(franchise::WeeklyGoalCategoryEvent(category)),
                                 franchise::ClockStyle::AmPm)
            .date;
    const auto fill = [&](std::string_view token) -> std::string {
        if (token == "PERIOD_NAME_NEXT")
            return next;
        if (token == "PERIOD_NAME_CURRENT")
            return current;
        if (token == "PERIOD_START")
            return start;
        return std::string(token);
    };
    std::string body;
    // A text cut at the line's length is the one shown.
    (void)franchise::SplitTokens(franchise::LookupUiText("SM02"), body, kPeriodBodyLength, fill);
    return body;
}

namespace {

/// Once every goal of the period is met, offers to run ahead to the next period or to the owner's next meeting.
bool AskPeriodQuestion()
{
    const ScreenLevelManager* levels = GetScreenLevelManager();
    if (levels == nullptr || !franchise::Season().IsActive() || franchise::Season().IsSimming() || Creating())
        return false;
    const franchise::GoalCategory category = franchise::WeeklyGoalCategory();
    if (franchise::WeeklyGoalsPromptWasShown() || !franchise::WeeklyGoalsPromptAllowed() ||
        static_cast<int32_t>(category) > static_cast<int32_t>(kLastAskedCategory) ||
        category == franchise::GoalCategory::Draft)
        return false;
    if (!OfficeIdle() || !levels->LevelsIdle() || levels->StateOf(kPopupLevel) != LevelState::Empty ||
        !levels->IsScreenOnLevel(kOfficeScreen, kOfficeScreenLevel))
        return false;
    franchise::WeeklyGoalList goals;
    if (franchise::WeeklyGoalsLoad(goals) != franchise::DbResult::Ok)
        return false;
    constexpr auto kUserSide = static_cast<uint32_t>(franchise::GoalSide::Current);
    const uint32_t count = franchise::WeeklyGoalsCount(goals, kUserSide);
    // A period that set no goals has none met.
    if (count == 0 || franchise::WeeklyGoalsAchievedCount(goals, kUserSide) != count)
        return false;
    const std::string buttons =
        franchise::LookupUiText("SM04") + "|" + franchise::LookupUiText("SM05") + "|" + franchise::LookupUiText("GN06");
    GenPopShowCustom(GenPopKind::YesNo, franchise::LookupUiText("SM03"), OfficePeriodQuestionText(category), buttons,
                     PeriodAnswered, 0, 0);
    franchise::WeeklyGoalsPromptShown();
    return true;
}

}  // namespace

bool OfficeAskPeriodQuestion()
{
    return AskPeriodQuestion();
}

void OfficeHudUpdateTask(std::optional<std::string_view> name, std::optional<std::string_view> detail)
{
    if (const OfficeHud* bar = CurrentOfficeHud())
        bar->UpdateTaskDetails(name, detail);
}

void OfficeHudShowActions(int32_t kind)
{
    const OfficeHud* bar = CurrentOfficeHud();
    if (bar == nullptr || kind < 0 || kind >= static_cast<int32_t>(std::size(kActionIcons)))
        return;
    bar->UpdateHudIcon(kActionIcons[kind].icon);
}

void OfficeHudShowTaskDetails(std::string_view textId)
{
    const OfficeHud* bar = CurrentOfficeHud();
    if (bar == nullptr)
        return;
    const std::string text = franchise::LookupUiText(textId, kTaskDetailLength);
    const std::array<const char*, 1> arguments{text.c_str()};
    (void)bar->Call("UpdateTaskDetails", arguments);
}

/// The bar's hint for the advance key, as the advance would act now.
OfficeHud::AdvanceHint AdvanceHintNow()
{
    using Hint = OfficeHud::AdvanceHint;
    if (!franchise::Season().IsActive() || !QaiAdvanceOpen())
        return Hint::Stay;
    return QaiAdvanceRoad() == AdvanceRoad::DraftBoard ? Hint::DraftBoard : Hint::NextTask;
}

void OfficeHudRefresh(HudRefresh kind)
{
    const OfficeHud* bar = CurrentOfficeHud();
    if (bar != nullptr) {
        switch (kind) {
        case HudRefresh::Date:
            UpdateDate(*bar);
            break;
        case HudRefresh::DateOutOfMatch:
            if (!Creating() && !InMatch())
                UpdateDate(*bar);
            break;
        case HudRefresh::Everything:
            if (InMatch()) {
                UpdateDate(*bar);
                bar->UpdateSelection(HudSelection::None, 0, 0);
            } else if (Shell().IsOffFieldRunning()) {
                UpdateDate(*bar);
                if (Creating()) {
                    bar->UpdateClock(std::nullopt);
                    bar->UpdateSelection(HudSelection::None, 0, 0);
                } else {
                    // The progress of the task in hand, then the clock; the draft's day keeps its fixed time, which
                    // the progress leaves out.
                    bar->UpdateProgress();
                    if (franchise::Season().GetTaskType() == TaskType::DraftDay)
                        bar->UpdateClock(franchise::NextTaskTime());
                    if (!franchise::Season().IsSimming())
                        bar->UpdateSelection(HudSelection::None, 1, 0);
                    CurrentOfficeHud()->ShowAdvanceHint(AdvanceHintNow());
                }
            }
            break;
        }
    }
    (void)AskPeriodQuestion();
    AskEndOfTask();
}

void OfficeHudRefreshTask()
{
    OfficeHudUpdateTask(std::nullopt, std::nullopt);
    OfficeHudRefresh(HudRefresh::Everything);
}

void OfficeTaskPromptArm(bool allow)
{
    refresh.promptShown = !allow;
}

bool OfficeTaskPromptShown()
{
    return refresh.promptShown;
}

bool OfficeCountedTaskMayEnd()
{
    return franchise::CurrentTaskObject().IsCounted() && TaskDone();
}

bool OfficeTaskEndsAtUsersWord()
{
    // A task that counts its work is a stretch of office time given to that work, not a quota: a user with nothing
    // more that he wants to do in it gives up the rest of its time, and what he left undone stays undone, as a run of
    // the calendar over the task leaves it. Held to its count, a day of the free agents' market (where a call turned
    // down counts nothing, only a signing) or of re-signing with nobody left to call would hold the career for good.
    return franchise::CurrentTaskObject().IsCounted();
}

bool OfficeTaskEndDeclined()
{
    const franchise::SeasonManager& season = franchise::Season();
    return refresh.promptShown && season.IsActive() && season.IsTaskInProgress() && TaskDone();
}

void OfficeOfferTaskEnd(std::string_view title, std::string_view body)
{
    // The question is put: the office does not put it a second time behind it.
    refresh.promptShown = true;
    GenPopAskNoYes(EndTaskAnswered, body, title);
}

namespace {

/// The notice for a task that is kept: once the draft is over the calendar is the user's way on, which the advance
/// tells him as well; before it the task waits for its work.
void ShowTaskKept()
{
    const franchise::Slot draftEnd = franchise::CalEventSlot(franchise::Milestone::DraftEnd);
    GenPopShowInfo(draftEnd < franchise::Season().GetCurrentTaskRow().slot ? "E302" : "E303", "E301");
}

}  // namespace

void OfficeTaskEndHandle()
{
    franchise::SeasonManager& season = franchise::Season();
    switch (season.GetTaskType()) {
    case TaskType::OpenTime:
    case TaskType::WeeklyStaffMeeting:
    case TaskType::OwnerMeeting:
    // The user may leave the orientation's walk at any stage: he is asked only once it is over or when he asks.
    case TaskType::Orientation:
        season.BeginTask();
        return;
    case TaskType::DraftDay:
        if (DraftMayEnd()) {
            season.BeginTask();
            return;
        }
        ShowTaskKept();
        return;
    default:
        // The question is asked once nothing of the task waits for the user, or at his word for a task short of its
        // count, so his YES ends it; only a task that has work left since is kept.
        if (TaskDone() || OfficeTaskEndsAtUsersWord()) {
            season.BeginTask();
            return;
        }
        ShowTaskKept();
        return;
    }
}

}  // namespace ui
