// Makes the user's goals of a new week, and measures them whenever something has changed that can move them.
// A measure is a goal's progress in percent: a player's place in the range that the user's scouting shows, the share
// of a roster target met, or all or nothing for a deal that is done. Below three quarters of the way (half for a
// position group) a goal is measured in proportion; from there on it is achieved.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"
#include "franchise/records/goals/weekly_goals.h"

#include <functional>

namespace franchise {

enum class GoalNotice : int32_t { Gained = 1, Lost = 2, AllAchieved = 3 };

/// Binds what tells the user that goals were gained or lost.
void WeeklyGoalsSetNoticeHook(std::function<void(GoalNotice)> hook);

/// Measures last week's goals a last time, keeps them as last week's and makes those that suit the time of the
/// year. Outside those times nothing is stored, and `made` (when given) is false.
DbResult WeeklyGoalsNewWeek(bool* made = nullptr);

enum class GoalNotices { Quiet, Shown };

/// Measures this week's goals again and stores them; with notices the user hears of goals gained or lost. Nothing
/// happens while the season simulates or waits between two tasks.
DbResult WeeklyGoalsUpdate(GoalNotices notices = GoalNotices::Shown);
/// With notices only while the staff is being hired.
DbResult WeeklyGoalsUpdateIfStaffPeriod();
/// With notices in every part of the year but the staff week.
DbResult WeeklyGoalsUpdateUnlessStaffPeriod();
/// Only in a game week, and only during the draft.
DbResult WeeklyGoalsUpdateIfGameWeek();
DbResult WeeklyGoalsUpdateIfDraft();
/// Without notices, and only while the user has a team.
DbResult WeeklyGoalsUpdateQuiet();

/// Posts a calendar event of that kind at each moment when new goals are due.
DbResult WeeklyGoalsPostEvents(int32_t eventKind);

/// Measures every goal of this week, then orders the week by progress, lowest first. A goal whose rows cannot be read
/// measures nothing, and the first such failure is returned.
DbResult WeeklyGoalsMeasureAll(WeeklyGoalList& list);
/// Sets the goal's progress and whether it is achieved.
void WeeklyGoalMeasure(WeeklyGoal& goal);

/// Where the player's true overall at the depth slot lies in the range that the user's scouting shows, in percent:
/// 100 when the range is a point, 0 below it or for a player who cannot be found.
[[nodiscard]] uint8_t PlayerRangeProgress(PlayerId player, Position slot);
[[nodiscard]] uint8_t PlayerOwnRangeProgress(PlayerId player);

/// The office may show its prompt that every goal is achieved; not while the clothing is being chosen.
[[nodiscard]] bool WeeklyGoalsPromptAllowed();
/// The office has shown that prompt; a new week, or a goal lost, allows it again.
void WeeklyGoalsPromptShown();
[[nodiscard]] bool WeeklyGoalsPromptWasShown();

/// The user's available players at a roster position while goals are measured; 0 at any other time.
[[nodiscard]] int32_t RosterAvailableAt(uint32_t rosterPosition);

}  // namespace franchise
