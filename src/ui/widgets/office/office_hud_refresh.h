// What the office and the season flow ask of the office bar as the day goes on: its task line and icon counts, the
// refresh of its date and clock that the office screen runs every frame, and the question, once the running task
// has nothing left to do, whether the user is done with it. The question is asked once after each arming: a task
// that begins arms it. Answering yes ends the task, for the kinds of task that may end at the user's word; the
// others tell him so. Once every goal of the part of the year is met, a refresh also asks, once until the goals are
// measured anew, whether to run ahead to the next part or to the owner's next meeting. Every call is safe while no
// bar exists. Main thread only.
#pragma once

#include "franchise/records/goals/weekly_goals.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

/// The task line: the running task's name and the focused object's caption stand in for what is not given.
void OfficeHudUpdateTask(std::optional<std::string_view> name, std::optional<std::string_view> detail);
/// The count of one icon: 0 talk, 1 computer (unread mail), 2 phone, 3 reports.
void OfficeHudShowActions(int32_t kind);
/// The task line's detail, from a text id.
void OfficeHudShowTaskDetails(std::string_view textId);

/// What a refresh brings up to date.
enum class HudRefresh : int32_t {
    Date = 1,            ///< the date
    DateOutOfMatch = 2,  ///< the date, but neither while the skivor is made nor in a match
    Everything = 3,      ///< the date, the clock and the icons, as the office screen does each frame
};
/// Refreshes the bar and then asks the end-of-task question when it is due.
void OfficeHudRefresh(HudRefresh kind);
/// The running task has changed: its task line, then everything.
void OfficeHudRefreshTask();

/// Allows the end-of-task question to be asked once more (allow), or holds it back.
void OfficeTaskPromptArm(bool allow);
[[nodiscard]] bool OfficeTaskPromptShown();
/// Asks the end-of-task question at the running task's own moment (the draft's day is over), with its texts.
void OfficeOfferTaskEnd(std::string_view title, std::string_view body);
/// The user's yes to the end-of-task question: a task of open time, a staff or an owner meeting, or a draft day
/// outside its picks, ends; any other is told that it cannot.
void OfficeTaskEndHandle();
/// Once every goal of the part of the year is met, asks (once until the goals are measured anew) whether to run
/// ahead to the next part or to the owner's next meeting; true when the question came up now.
bool OfficeAskPeriodQuestion();
/// Whether the running task counts its work and has done it.
[[nodiscard]] bool OfficeCountedTaskMayEnd();
/// Whether the user may end the running task at his word while its work is short: a task that counts its work.
[[nodiscard]] bool OfficeTaskEndsAtUsersWord();
/// Whether the office has put its end-of-task question to the running task with all of it done, and the user said NO:
/// the question may then be put again at his word.
[[nodiscard]] bool OfficeTaskEndDeclined();
/// The period question's text for a part of the year: its name, the next part's name and the day that one begins.
[[nodiscard]] std::string OfficePeriodQuestionText(franchise::GoalCategory category);

}  // namespace ui
