// Statistics of games, seasons and careers. A statistic's code says all about it: the first letter is its scope (g, s,
// c; t for a team), the second its group and so its table, and the case of the last how it adds up: a small letter
// sums and a capital keeps the largest.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/calendar.h"

#include <span>

namespace franchise {

enum class StatScope : int32_t { Game, Season, Career };
enum class StatGroup : int32_t { Offence, Line, Defence, Kicking, Returns, Games };
enum class StatAccumulation : int32_t { Add = 0, Refused = 1, Replace = 2, Maximum = 3, None = 255 };

inline constexpr size_t kStatGroupCount = 6;

/// The statistics' own statuses, past the engine's.
inline constexpr DbResult kStatRuleRefused = static_cast<DbResult>(130);
inline constexpr DbResult kStatNoGroup = static_cast<DbResult>(131);
inline constexpr DbResult kStatNoRow = static_cast<DbResult>(132);
/// In place of a season year: any season.
inline constexpr int32_t kAnySeason = 63;

[[nodiscard]] constexpr StatAccumulation StatRule(FourCc code)
{
    const auto last = static_cast<char>(static_cast<uint32_t>(code));
    if (last >= 'a' && last <= 'z')
        return StatAccumulation::Add;
    if (last >= 'A' && last <= 'Z')
        return StatAccumulation::Maximum;
    if (last == '0')
        return StatAccumulation::Replace;
    return last == '1' ? StatAccumulation::Refused : StatAccumulation::None;
}

/// The player table that holds the statistic, or FourCc::None.
[[nodiscard]] FourCc StatCodeTable(FourCc code);
[[nodiscard]] FourCc StatGroupTable(StatScope scope, StatGroup group);
/// TSGA for a game, else TSSE.
[[nodiscard]] FourCc StatTeamTable(StatScope scope);

// Writes make the row if it is missing. Reads of a missing row give 0 and fail. The first letter of a player
// statistic's code is taken from the operation, and kAnySeason stands for any season.

DbResult StatSetGameValue(PlayerId player, FourCc code, int32_t value);
DbResult StatGetGameValue(PlayerId player, FourCc code, int32_t& value);
DbResult StatAddGameValue(PlayerId player, FourCc code, int32_t value);
DbResult StatSetSeasonValue(PlayerId player, int32_t season, FourCc code, int32_t value);
DbResult StatGetSeasonValue(PlayerId player, int32_t season, FourCc code, int32_t& value);
DbResult StatSetCareerValue(PlayerId player, FourCc code, int32_t value);
DbResult StatGetCareerValue(PlayerId player, FourCc code, int32_t& value);

DbResult StatSetTeamGameValue(TeamId team, FourCc code, int32_t value);
DbResult StatGetTeamGameValue(TeamId team, FourCc code, int32_t& value);
DbResult StatAddTeamGameValue(TeamId team, FourCc code, int32_t value);
DbResult StatSetTeamSeasonValue(TeamId team, FourCc code, int32_t value);
DbResult StatGetTeamSeasonValue(TeamId team, FourCc code, int32_t& value);

enum class PassOutcome : int32_t { Incomplete, Complete };

/// Counts a play in the third of the field's width that `position`, in yards from the middle, lies in.
DbResult StatAddTeamPassZone(TeamId team, PassOutcome outcome, int32_t position, int32_t yards);
DbResult StatAddTeamRushZone(TeamId team, int32_t position, int32_t yards);

/// Appends a row of one statistic to the table of that scope and group: the key, the season unless kAnySeason, and
/// the value. A full season table gives up its oldest season first.
DbResult StatInsertRow(int32_t season, StatGroup group, StatScope scope, PlayerId player, FourCc code, int32_t value);

/// Empties the tables of the current game.
DbResult StatClearGame();
/// Deletes the player's seasons and career.
DbResult StatDeletePlayer(PlayerId player);

/// Indexes this season's and the career rows by player, where they are not yet.
DbResult StatIndexesBuild();
/// Drops the indexes built above.
DbResult StatIndexesDrop();

/// What a game is added to.
struct StatRollup {
    bool season = false;
    bool career = false;
    bool team = false;
};

/// Adds the current game to the totals, which stop at the bounds of their fields, and reports milestones to the news.
DbResult StatRollupGame(StatRollup targets);
DbResult StatPlayerRollup(StatRollup targets);
DbResult StatTeamSeasonRollup();
/// Notes in this season's rows which team each player belongs to.
DbResult StatStampSeasonTeam(std::span<const PlayerId> players);

}  // namespace franchise
