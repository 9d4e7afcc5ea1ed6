// What the franchise keeps of a match as it starts and ends: at the start the franchise learns where to read the
// match's quarter, score by quarter and weather, and a franchise game arms its quarter-score record; at the end the
// armed record completes the game's quarter rows and the game log is written, while the match is still there to
// read. Both the watched match and the headless one run these at their start and their end.
#pragma once

#include "tdb/result.h"

namespace match {

/// Binds the franchise's readings of the match and arms the quarter-score record of a franchise game.
void MatchRecordsStart();
/// What the end kept: the quarter rows, whose loss is the game's, and the game log, whose loss costs the user only
/// the log, so that the match's end goes on without it.
struct MatchRecordsKept {
    tdb::DbResult quarters = tdb::DbResult::Ok;
    tdb::DbResult log = tdb::DbResult::Ok;
};
/// The quarter-score record when armed, then the game log.
[[nodiscard]] MatchRecordsKept MatchRecordsEnd();

}  // namespace match
