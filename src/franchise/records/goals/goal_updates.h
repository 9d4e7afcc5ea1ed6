// Makes the user's goals of a new week, and measures them whenever something has changed that can move them.
#pragma once

#include "franchise/data/db.h"

#include <functional>

namespace franchise {

enum class GoalNotice : int32_t { Gained = 1, Lost = 2, AllAchieved = 3 };

/// Binds what tells the user that goals were gained or lost.
void WeeklyGoalsSetNoticeHook(std::function<void(GoalNotice)> hook);

/// Closes last week's goals and makes those that suit the time of the year.
DbResult WeeklyGoalsNewWeek();

enum class GoalNotices { Quiet, Shown };

DbResult WeeklyGoalsUpdate(GoalNotices notices = GoalNotices::Shown);
DbResult WeeklyGoalsUpdateIfStaffPeriod();
DbResult WeeklyGoalsUpdateUnlessStaffPeriod();
DbResult WeeklyGoalsUpdateIfGameWeek();
DbResult WeeklyGoalsUpdateIfDraft();
/// Without notices, and only while the user has a team.
DbResult WeeklyGoalsUpdateQuiet();

/// Posts a calendar event of that kind at each moment when new goals are due.
DbResult WeeklyGoalsPostEvents(int32_t eventKind);

}  // namespace franchise
