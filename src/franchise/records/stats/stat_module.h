// The statistics' part in a franchise: its opening and closing, each game, and each new season.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

/// What the game mode does around each game; either may be missing.
struct StatHooks {
    DbResult (*beforeGame)(TeamId home, TeamId away) = nullptr;
    DbResult (*afterGame)(TeamId home, TeamId away, int32_t homeScore, int32_t awayScore) = nullptr;
};

/// Describes the statistics tables that exist, makes the queries ready and loads the milestones.
DbResult StatTablesOpen(const StatHooks& hooks);
void StatModuleStop();

/// A match that is under way keeps the statistics that it has.
enum class GameStart { Fresh, UnderWay };

DbResult StatGameHook(TeamId home, TeamId away, GameStart start);
/// Archives the box score, if the league keeps them, and calls the game mode's hook.
DbResult StatPostGameHook(TeamId home, TeamId away, int32_t homeScore, int32_t awayScore);
/// Clears the season's totals. A new franchise then takes its history from the data file.
DbResult StatNewSeason(int32_t season);

}  // namespace franchise
