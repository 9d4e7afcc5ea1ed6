// The owners' business through a week and around a game. The callers have checked that owner mode is on.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

namespace franchise {

enum class OverallRange;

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

/// Both teams' takings and advertising of the week are forgotten.
DbResult OwnerWeekIncomeClear(int32_t week, TeamId first, TeamId second);

/// Points of attendance by the stadium's rating, drawn away from zero; 0 when they cannot be read.
[[nodiscard]] int32_t StadiumRatingAttendance(TeamId team);
/// How keen the stadium's city is; 1 when it cannot be read.
[[nodiscard]] float CityAttendanceFactor(TeamId team);
/// Points of attendance that one kind of the team's advertising brings.
[[nodiscard]] int32_t AdEffect(TeamId team, int32_t kind);

/// At the start of a regular week: computer owners short of fans but not of cash book a promotion for their home game.
DbResult PromotionComputerStart(int32_t week);

/// The length of the run of equal results that the team's last game ended; a tie counts as a loss and ends a run.
DbResult TeamResultStreak(TeamId team, int32_t& length);
/// One week's move of the fans' support, by their expectation, the team's form and the result; with a null support
/// it only checks that its figures can be read.
DbResult FanSupportChange(int32_t expectation, TeamId team, int32_t form, int32_t week, int32_t streak, bool won,
                          int32_t* support);

/// OADI: the weekly spending of an advertising kind, and the level that computer owners take as the middle.
struct AdBounds {
    int64_t lowest = 0;
    int64_t highest = 0;
    int64_t middle = 0;
};
DbResult AdSpendBounds(int32_t kind, AdBounds& bounds);
DbResult AdSpendSet(TeamId team, int32_t kind, int64_t spending);
/// No kind of advertising has run for any week.
DbResult AdWeeksResetAll();

/// At a season's start: a year off every media deal, and a new deal of the team's bracket where one has run out.
enum class MediaRenewal { None, Renew };
DbResult TvContractsSeason(MediaRenewal renewal);
DbResult TvNewFlagsClear();

/// At a week's start: every team's clean row of the week, then the computer's promotions in a regular week.
DbResult OwnerWeekRowsThenPromotions(int32_t week, WeekType type);
/// At a week's end: the week's advertising is booked where games are counted, then the computer's levels are set.
DbResult OwnerWeekAdvertising(int32_t week, WeekType type);

/// The owners' remark condition 80 on its own: it holds when both figures are 0.
[[nodiscard]] bool OwnerCommentCondition80(int32_t condition, int32_t first, int32_t second);
/// Recomputes a player's overall rating (POVR) at his position from his PLAY row, with the usual philosophy of the
/// position, and writes it into his row of `table`; a player without rows is no failure.
DbResult PlayerOverallRefresh(FourCc table, PlayerId player, OverallRange range);

/// After a week's games, in this order.
DbResult AdWeekBook(int32_t week);
DbResult AdComputerPolicy(WeekType type, int32_t week);
DbResult FanSupportWeek();
DbResult OwnerCommentsWeekly();

}  // namespace franchise
