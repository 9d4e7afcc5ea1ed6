// What games, weeks and the end of a season do to the skivors: their records, ratings and trust, and the remark that
// each head skivor gets from his owner.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

namespace franchise {

/// Counts a result in both head skivors' records and moves their ratings. Preseason and all-star games do not count.
DbResult SkivorGameRecord(GameStatus status, TeamId home, TeamId away, int32_t homeScore, int32_t awayScore);

/// After a game of the user's team: moves the owner's and the staff's trust. Does nothing for another team.
DbResult GameTrustUpdate(TeamId team, int32_t score, int32_t opponentScore);

/// After a week's games: the remarks on a bye, on the end of a stage and on having missed the play-offs.
DbResult SkivorWeekStatus(WeekType type, int32_t week);
/// The same, after the play-off bonus of the last regular week has been given.
DbResult SkivorWeekStatusAtEnd(int32_t week, WeekType type);
/// At the end of a season: each head skivor's approval, and the farewell remark after a franchise's last.
DbResult SkivorPhaseStatus(int32_t season);

/// Creates an unemployed skivor; a new id is drawn when `skivor` is kNoSkivor.
DbResult SkivorCreate(SkivorId& skivor);
/// Makes a skivor the head of a team, outside the staff market; kNoTeam takes him off his team.
DbResult SkivorMoveTeam(SkivorId skivor, TeamId team);

/// Inducts the year's best candidate into the hall of fame, if it is a year for that and he is good enough.
DbResult SkivorHallOfFameCheck();
/// Opens this calendar year's career row, with nothing counted yet, for the head skivor of every league team; a team
/// without one is passed over, and a row that exists already is kept.
DbResult NewSeasonCareerRows();

}  // namespace franchise
