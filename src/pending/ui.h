// Stand-in for the texts that the screens keep about a game: its previews before and its story after. The screens
// are not built yet, so there is nothing to prepare.
#pragma once

#include "tdb/result.h"

#include <cstdint>

namespace pending {

tdb::DbResult GameTextsPrepare(int32_t week, int32_t game, int32_t weekType);
tdb::DbResult GameTextsFinish(int32_t week, int32_t game, int32_t weekType);

/// The combine's prospects of that day, graded for the user's team; `board` also takes them off the draft board.
tdb::DbResult CombineScoutDay(int32_t day, bool board);

}  // namespace pending
