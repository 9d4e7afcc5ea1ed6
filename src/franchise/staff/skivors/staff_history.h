// Who worked where in which season (OCIS), which head skivors came out of whose staff (CHLI), and the archive of
// retired skivors. All three are bounded, and make room by forgetting.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/skivors/staff_posts.h"

namespace franchise {

/// A row of OCIS.
struct StaffSeason {
    TeamId team = kNoTeam;
    StaffPost post = StaffPost::None;
};

/// NoRow when he was on no staff in that season.
DbResult StaffHistoryOf(SkivorId skivor, int32_t season, StaffSeason& held);
/// Records this season's staffs.
DbResult StaffHistorySnapshot(int32_t season);
/// In a new franchise: turns the league data's team ids in the history of past skivors into the franchise's.
DbResult StaffHistoryTeamIdsFix();

/// The skivor has become a head skivor, coming from that team's staff.
DbResult SkivorLineageAdd(TeamId lastTeam, SkivorId skivor);
/// Makes room in a full archive by deleting its lowest-ranked member other than `keep`.
DbResult RetiredArchivePrune(SkivorId keep);
/// Notes every skivor's present team as his last.
DbResult StaffYearStartMark();

}  // namespace franchise
