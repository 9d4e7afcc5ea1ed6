// The cascade that separates teams of equal winning percentage, and its steps that look at single games.
// A step puts the best of the tied teams first and tells how many share that best value.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/tie_breaks.h"
#include "franchise/season/weeks.h"

#include <map>
#include <vector>

namespace franchise {

struct FinalGame {
    TeamId home;
    TeamId away;
    GameStatus status;
    int32_t homeScore;
    int32_t awayScore;
};

/// What the steps know of the season so far.
struct SeasonResults {
    std::vector<FinalGame> games;
    std::map<TeamId, int32_t> percentages;  ///< TWPC
};

DbResult SeasonResultsRead(SeasonResults& results);

enum class TieKind { SameDivision, Other };

/// Puts the team that wins the tie first.
void TieBreakResolve(std::span<StandingsEntry> tied, TieKind kind, const SeasonResults& results);

/// Within a division by the record among them; otherwise only beating all the others, or losing to all, counts.
[[nodiscard]] size_t TieBreakHeadToHead(std::span<StandingsEntry> tied, TieKind kind, const SeasonResults& results);

enum class CommonGamesBy { NetPoints, Record };

/// By the games against the opponents that all of them have played.
[[nodiscard]] size_t TieBreakCommonGames(std::span<StandingsEntry> tied, CommonGamesBy measure,
                                         const SeasonResults& results);

enum class StrengthOf { Schedule, Victory };

/// By the sum of the winning percentages of the teams played, or of those beaten.
[[nodiscard]] size_t TieBreakStrength(std::span<StandingsEntry> tied, StrengthOf measure, const SeasonResults& results);

}  // namespace franchise
