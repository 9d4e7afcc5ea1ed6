// Stand-ins for the steps of the league records that the season flow runs and that no design gives a working yet:
// the team data cache around a match, the day's stories, the reset after a season's schedules are built, and two
// year steps of the stage lists. Each succeeds without doing anything.
#pragma once

#include "tdb/result.h"

#include <cstdint>
#include <string>

namespace pending {

/// Every team's cached data is written back and dropped before a match loads its own.
tdb::DbResult TeamDataCacheFree();
tdb::DbResult TeamDataCacheLoad();

/// The day's stories of the league.
tdb::DbResult DailyStories();

/// What the standings keep of a season, set back once a new season's schedules are built.
tdb::DbResult StatSnapshotsReset();

/// The league records' steps of the year that the lists of a stage's start and end run: the year's stories and
/// standings. Neither keeps anything yet.
tdb::DbResult StoryYearStep(int32_t season);
tdb::DbResult StandingsYearStep(int32_t season);

/// The two refreshes of the open game mode's record that the front end runs as it starts; the mode records are
/// not kept yet.
tdb::DbResult ModeRecordRefresh();
tdb::DbResult ModeRecordSave();

}  // namespace pending

namespace pending {

/// The league web pages' navigation data, set up when a web navigation widget is made; the pages are not written.
void WebNavDataSetUp();

/// The two refreshes of the open game mode's record that the front end runs as it starts; the mode records are
/// not kept yet.
tdb::DbResult ModeRecordRefresh();
tdb::DbResult ModeRecordSave();

/// The office bar's help titles and texts by help id, which the league texts will hold; none is written yet.
[[nodiscard]] std::string HudHelpTitle(int32_t helpId);
[[nodiscard]] std::string HudHelpText(int32_t helpId);
/// Sends the bar's waiting help text, of which none is kept yet.
void HudTextRequestFlush();

}  // namespace pending
