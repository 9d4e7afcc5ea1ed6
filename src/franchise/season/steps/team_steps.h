// Small steps over teams that the week and phase changes share.
#pragma once

#include "franchise/data/db.h"

#include <array>

namespace franchise {

/// kNoPlayer marks an empty place.
using CaptainSlots = std::array<PlayerId, 3>;

enum class StoreCaptains { No, Yes };

/// Gives each empty place to the best candidate who holds no other.
DbResult TeamCaptainsFill(TeamId team, CaptainSlots& captains, StoreCaptains store);
/// Replaces injured captains for one match.
DbResult TeamCaptainsCheckInjured(TeamId team, CaptainSlots& captains);

struct ConferencePair {
    int32_t first;   ///< the conference of kFirstAllStarTeam
    int32_t second;  ///< of kSecondAllStarTeam
};

/// The conferences take turns as the all-star game's host.
[[nodiscard]] ConferencePair ConferenceOrderOf(int32_t season);

/// Copies two teams into the two set-up slots of a one-off game, as kHomeSlotTeam and kAwaySlotTeam.
DbResult AllStarTeamsSet(TeamId home, TeamId away, bool homeFlag, bool awayFlag);

/// Takes everybody off injured reserve and recomputes the payrolls.
DbResult InjuryReportReset();
/// Stores again, for every team of the league, which jersey numbers its players wear.
DbResult TeamNamesRefresh();

/// Fills in what the coming match's row (GINF) leaves open, and tells its teams.
DbResult GameInfoDefaults(TeamId& home, TeamId& away);

}  // namespace franchise
