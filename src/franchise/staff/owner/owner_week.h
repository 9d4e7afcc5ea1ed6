// The owners' business through a week and around a game. The callers have checked that owner mode is on.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

namespace franchise {

enum class MatchStart { New, Resumed };

/// Before a match: a new one clears what an earlier attempt has booked.
DbResult OwnerGameStart(TeamId home, TeamId away, MatchStart start);
/// Before a new match: draws the crowd and books what it spends.
DbResult GameAttendance(TeamId away, TeamId home);
/// After a match: both teams' form.
DbResult OwnerGameEnd(TeamId home, TeamId away);
/// An unfinished match books no income, and no attendance.
DbResult OwnerGameAbort(TeamId home, TeamId away);
DbResult OwnerGameAttendanceReset(TeamId home, TeamId away);

/// At the start of a regular week.
DbResult PromotionComputerStart(int32_t week);

/// After a week's games, in this order.
DbResult AdWeekBook(int32_t week);
DbResult AdComputerPolicy(WeekType type, int32_t week);
DbResult FanSupportWeek();
DbResult OwnerCommentsWeekly();

}  // namespace franchise
