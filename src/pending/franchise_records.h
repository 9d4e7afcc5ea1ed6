// Stand-ins for the steps of the league records that the season flow runs and that no design gives a working yet:
// the team data cache around a match, the day's stories, the reset after a season's schedules are built, and two
// year steps of the stage lists. Each succeeds without doing anything.
#pragma once

#include "core/four_cc.h"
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

/// The exhibition's match set-up passes over the team set-ups, and the copy of the league's teams into a mode's
/// database; the team set-up rules are not written, so each succeeds with nothing to do.
tdb::DbResult TeamSetupCountPass();
tdb::DbResult TeamPass(uint32_t mask);
tdb::DbResult LeagueTeamCopy(int32_t teamSet, core::FourCc target, uint32_t flags);
/// A team-data transfer from the league, which hands out a handle and copies one team at a time; none is kept yet.
tdb::DbResult TeamTransferOpen(int32_t teamSet, uint32_t flags, int32_t& handle);
tdb::DbResult TeamTransferCopyTeam(int32_t handle, int32_t team, core::FourCc target, uint32_t flags);
void TeamTransferClose(int32_t handle);
/// The records' mode flag, which the news rules will read; the previous value comes back.
int32_t NewsModeFlagSet(int32_t value);

}  // namespace pending
