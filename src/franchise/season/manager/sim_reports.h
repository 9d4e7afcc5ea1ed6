// The lines that the simulation reports as it goes: the task that stops a run, game results, signings of the user's
// team, and the weekly mails about the trust of his owner and staff.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/task_types.h"

#include <string>

namespace franchise {

/// The run stops at a task that needs the user: tells him why.
void SimInterruptionLines(const TaskRow& task);

/// The result of a simulated game as a line, and for a game of the user's team his mails about it. Nothing for
/// kNoWeek or kNoGameNumber.
DbResult SimGameResultLine(int32_t week, int32_t game);

/// A player who joins the user's team while the day passes without him: his ratings are seen afresh, and the
/// simulation screen tells of him, his pay and his years. Nothing for another team.
DbResult SimSigningNotice(PlayerId player, TeamId team);

/// What a simulated game's start tells when a side's roster is not ready; nothing when both are. It fits 120
/// characters.
[[nodiscard]] std::string SimStartFailureText(TeamId home, TeamId away, int32_t homeStatus, int32_t awayStatus);

/// The week's mails to the user: in the middle of the month one from his owner, at its start one about a member of
/// his staff, each after how far that one trusts him. None in the quiet weeks of summer, nor for a team of the game's.
DbResult WeeklyTrustMails();

}  // namespace franchise
