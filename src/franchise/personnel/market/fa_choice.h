// How a team that the computer runs picks the free agent to bid for on a market day: its own draft picks first,
// then positions that are short and weak, short, weak with a clear upgrade on offer, and last those below their need.
#pragma once

#include "franchise/personnel/market/free_agency.h"

#include <span>

namespace franchise {

/// Why the computer chose a player: the kind of the offer that it makes him.
enum class FaAttempt : int32_t {
    ShortAndWeak = 0,
    Short = 1,
    WeakUpgrade = 2,
    OwnDraftPick = 4,
    Failed = 7,
};

struct FaChoice {
    FaAttempt attempt = FaAttempt::Failed;
    PlayerId player = kNoPlayer;
    int32_t score = -1;
};

/// Positions less important than `threshold` (in percent) are passed over. `listing` is the team's view of the pool.
DbResult FaCpuChoose(TeamId team, int32_t threshold, std::span<const FreeAgent> listing, FaChoice& choice);
/// The first listed player who suits the attempt at one of the positions; a weak position without a clear upgrade
/// leaves the mask.
DbResult FaCpuScan(RosterPositionMask& positions, TeamId team, FaAttempt attempt, std::span<const FreeAgent> listing,
                   FaChoice& choice);

}  // namespace franchise
