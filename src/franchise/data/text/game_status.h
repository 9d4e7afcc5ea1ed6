// The texts that tell where a game stands: the down and distance with the ball's yard line, the period of the season,
// a team's record, the salary-cap figures of the cap screens, a player's position and college. Each reads the
// franchise tables as they are when it is asked; nothing is kept between calls.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/text/display_format.h"
#include "franchise/season/phases.h"
#include "franchise/season/weeks.h"

namespace franchise {

struct DownAndDistance {
    std::string down;  ///< "3rd AND 8", "1st & GOAL", "Kickoff"
    std::string yard;  ///< "22", "IN.", or one blank for a kick
    int32_t half = 0;  ///< -1 the half of the side in possession, 1 the other, 0 midfield or a kick
};

/// `down` is 1 to 5, 0 a kick-off and 6 the try; `lineToGain` and `ballY` are yards from midfield, negative in the half
/// of the side in possession.
[[nodiscard]] DownAndDistance FormatDownAndDistance(int32_t down, float lineToGain, float ballY,
                                                    KickoffKind kickoff = KickoffKind::Ordinary);

/// "Preseason, Week 2", "Week 7", "Wild Card", "Re-sign Players": the period that the phase, week type and 0-based
/// week number name; the week counts come from SEAI.
[[nodiscard]] std::string FormatSeasonWeek(Phase phase, WeekType type, int32_t week);
/// The name of the period before the one that SEAI and MOIN stand in now.
[[nodiscard]] std::string FormatPreviousSeasonWeek();

struct TeamRecord {
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t ties = 0;
};

/// Outside a franchise the team's stored record; in a franchise the finished games of the schedule.
DbResult GetTeamRecord(TeamId team, TeamRecord& record);

/// The team's salary total (TMSA) as money, and the amount; one blank for no team.
[[nodiscard]] std::string FormatTeamSalaryTotal(TeamId team, int32_t& amount);
/// The player's position abbreviation, "ALL" for a position beyond the scheme; one blank for no player.
[[nodiscard]] std::string CopyPlayerPosition(PlayerId player);
/// The player's college name and its id (-1 and one blank for no player).
[[nodiscard]] std::string CopyPlayerCollege(PlayerId player, int32_t& college);

/// In a franchise, whether its salary cap is on; every other mode has one.
[[nodiscard]] bool IsSalaryCapOn();
/// The franchise's season index, week number and week type; 0, 0 and Unknown outside a franchise.
[[nodiscard]] int32_t GetFranchiseYear();
[[nodiscard]] int32_t GetFranchiseWeek();
[[nodiscard]] WeekType GetFranchiseWeekType();

/// The cap as money and its amount, or "No Cap" while the cap is off.
[[nodiscard]] std::string FormatSalaryCap(int32_t& cap);

enum class CapFigureKind : int32_t { TeamDeadMoney = 0, PlayerCapPenalty = 1 };
/// This season's dead money of a team, or the cap penalty that cutting a player would leave; "None" unless a franchise
/// counts cap penalties. `amount` is 0 when there is none.
[[nodiscard]] std::string FormatCapFigure(CapFigureKind kind, int32_t id, int32_t& amount);

/// The code of the database that the game mode plays in: EXHI, FRAN, ROST or LEAG.
[[nodiscard]] FourCc GetModeDatabaseCode();

}  // namespace franchise
