// A game outside the schedule, played from within a franchise. The franchise's mode is put aside in MTGI and its two
// match slots are parked until the game is over.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

namespace franchise {

/// By default, no such game.
struct SpecialGame {
    int32_t gameType = 7;   ///< MTGT
    int32_t modeType = 31;  ///< MTYP while it runs
    WeekType weekType = WeekType::Unknown;
    int32_t seasonStage = 15;  ///< SEST while it runs
    int32_t homeTeamType = 31;
    int32_t awayTeamType = 31;
};

DbResult SpecialGameBegin(const SpecialGame& game);
[[nodiscard]] const SpecialGame& SpecialGameValues();
/// Brings the franchise's mode and slots back. Every step runs, whichever fails.
DbResult SpecialGameEnd();
/// Brings the season's week back and deletes the game's two teams.
DbResult SpecialGameCleanup();
/// When the franchise comes back with a special game under way (MTGI holds its game type), ends it and cleans up;
/// otherwise changes nothing. Both steps run, whichever fails.
DbResult SpecialGameFinish();
DbResult SpecialGameTeamsDrop();

DbResult SetupSlotsPark();
DbResult SetupSlotsRestore();

}  // namespace franchise
