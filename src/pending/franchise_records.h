// Stand-ins for the team records, schedule archive and team data cache steps that the phase changes run and that
// the league records code does not offer yet. Each succeeds without doing anything.
#pragma once

#include "tdb/result.h"

#include <cstdint>
#include <optional>

namespace pending {

/// Every team's cached data is written back and dropped before a match loads its own.
tdb::DbResult TeamDataCacheFree();
tdb::DbResult TeamDataCacheLoad();
/// The season's totals of every team, when the season is over.
tdb::DbResult TeamSeasonTotals();
tdb::DbResult TeamSeasonFieldReset(int32_t first, int32_t second);
/// The steps of setting a new league up.
tdb::DbResult TeamFlagsReset();
tdb::DbResult TeamStatsClearActive(uint32_t mask);
tdb::DbResult TeamStatsClearFlagged(uint32_t mask);

/// The day's stories of the league.
tdb::DbResult DailyStories();

/// The open steps of a franchise that the league records code does not offer yet.
tdb::DbResult TeamSetupStart();
tdb::DbResult StandingsCacheLoad();
tdb::DbResult MailStateReload();
/// Copies the league's team data into a new franchise.
tdb::DbResult TeamDataImport(int32_t team, uint32_t mask);

}  // namespace pending

#include "franchise/records/news/story_events.h"

namespace pending {

/// A player's value as a team sees him, by its strength and his years in the league, for the evaluation table's team
/// view: unchanged for now, as the draft-day trade offers have not been weighed against the real values.
[[nodiscard]] int32_t OverallAgeAdjust(franchise::TeamId team, franchise::Position position, int32_t age,
                                       int32_t yearsPro, int32_t overall);

}  // namespace pending

namespace pending {

/// A statistics run of the league records: it walks the teams of the set-up slots and gives each team's flags to
/// its row handler, which may change them.
struct StatRun;
using StatRowHandler = void (*)(int32_t team, int32_t teamType, uint32_t& flags, uint32_t& flags2);

/// Ok and the new run in `run`, or a status with `run` cleared.
tdb::DbResult StatRunCreate(StatRowHandler handler, StatRun*& run);
void StatRunFree(StatRun* run);
/// The statistics pass over every set-up slot with the run; none is kept yet.
tdb::DbResult StatRunPassAll(StatRun* run, uint32_t mask, int32_t kind);

}  // namespace pending

namespace pending {

/// The week's standings and statistics snapshots, the season's standings update, and their reset for a new year.
tdb::DbResult WeekStatSnapshots();
tdb::DbResult StatSnapshotsReset();

/// The league records' steps of the year that the lists of a stage's start and end run: the teams' records of the
/// year, the year's stories and standings, and the season-best tables. None keeps anything yet.
tdb::DbResult TeamYearRecordsStep(int32_t season);
tdb::DbResult StoryYearStep(int32_t season);
tdb::DbResult StandingsYearStep(int32_t season);
tdb::DbResult SeasonBestTablesClear();

}  // namespace pending

namespace pending {

/// The preseason games of a later season, placed into their weeks. The league records code does not place them yet,
/// so the ready-made preseason of that season stands in.
tdb::DbResult PreseasonScheduleBuild(int32_t season);

/// The league web pages' navigation data, set up when a web navigation widget is made; the pages are not written.
void WebNavDataSetUp();

}  // namespace pending
