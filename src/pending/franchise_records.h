// Stand-ins for what the league records will give the office screens and the game day and that no design gives a
// working yet: the league web pages' navigation data, the office bar's help texts, and the closing of a game's
// statistics.
#pragma once

#include "tdb/result.h"

#include <cstdint>
#include <string>

namespace pending {

/// The league web pages' navigation data, set up when a web navigation widget is made; the pages are not written.
void WebNavDataSetUp();

/// The office bar's help titles and texts by help id, which the league texts will hold; none is written yet.
[[nodiscard]] std::string HudHelpTitle(int32_t helpId);
[[nodiscard]] std::string HudHelpText(int32_t helpId);
/// Sends the bar's waiting help text, of which none is kept yet.
void HudTextRequestFlush();

/// The two closing steps of a finished game's statistics, which act only on a game that has its result (status 2 to
/// 4); the game statistics keep no per-game record to close yet.
tdb::DbResult GameStatsClose(int32_t week, int32_t game);

}  // namespace pending
