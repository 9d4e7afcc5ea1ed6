// Whom a computer-run team drafts, and what a team needs most.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"
#include "franchise/staff/draft/draft.h"

#include <array>

namespace franchise {

/// The choice of the team on the clock; kNoPlayer and None when there is nobody to take.
DbResult DraftClockChoice(PlayerId& player, DraftPickKind& kind);

using RosterPositionValues = std::array<int32_t, kRosterPositionCount>;

struct TeamNeeds {
    RosterPositionValues shortfalls{};  ///< how far the team's starters are below the benchmark
    RosterPositionValues benchmarks{};  ///< the league's level, set higher the more the position matters
};

DbResult TeamNeedsReport(TeamId team, TeamNeeds& needs);
/// Each position's rank, 0 for the greatest need.
[[nodiscard]] RosterPositionValues NeedRankOrder(const TeamNeeds& needs);

}  // namespace franchise
