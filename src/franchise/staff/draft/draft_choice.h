// Whom a computer-run team drafts, how a pick is graded against that choice, and what a team needs most.
// The choice looks at the roster and the draftees per roster position, at where the team ranks in the league at
// each position, and at the prospects' draft value; a head skivor of little knowledge passes over top candidates.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"
#include "franchise/records/roster/group_ranks.h"
#include "franchise/staff/draft/draft.h"

#include <array>
#include <vector>

namespace franchise {

/// Refreshes the undrafted prospects for the team on the clock and lays them out best draft value first, for the
/// scans below. Every opening is closed by its caller.
DbResult DraftPoolOpen();
void DraftPoolClose();

/// The team's draftees of the running draft, and how many it has at each roster position.
struct DraftTeamPicks {
    std::vector<PlayerId> players;
    std::vector<Position> positions;
    std::array<int32_t, kRosterPositionCount> counts{};
};
DbResult DraftTeamPicksList(TeamId team, DraftTeamPicks& picks);

/// Where the team ranks in the bottom 70 per cent of the league, other than the excluded positions.
DbResult DraftWeakPositions(TeamId team, int32_t pick, RosterPositionMask excluded, RosterPositionMask& mask);

/// The candidates of a scan: at a position of need and weakness, of need, of weakness (only prospects who would
/// rival the starters), or for depth.
enum class DraftScanType : int32_t { NeedAndWeak, Need, Weak, Depth };

/// One walk of the open pool; kNoPlayer when it finds nobody.
DbResult DraftCandidateScan(TeamId team, RosterPositionMask mask, int32_t pick, int32_t knowledge, DraftScanType type,
                            PlayerId& player);
DbResult DraftScanBestAvailable(RosterPositionMask mask, int32_t pick, int32_t knowledge, PlayerId& player);

struct DraftChoice {
    DraftPickKind kind = DraftPickKind::None;
    PlayerId player = kNoPlayer;
    RosterPositionMask weak;
    RosterPositionMask need;
};
/// The choice of the team on the clock, from the open pool. `reset` keeps the head skivor's knowledge for a
/// choice that the counts of the last one can answer; without it such a choice takes every first candidate.
DbResult DraftCpuChoice(bool reset, DraftChoice& choice);

/// The choice of the team on the clock; kNoPlayer and None when there is nobody to take.
DbResult DraftClockChoice(PlayerId& player, DraftPickKind& kind);

/// 0 (best) for the computer's own choice, 12 for a pick that misses the need the choice was made for, 14 when
/// there was no choice to compare with.
DbResult DraftGradePick(TeamId team, int32_t pick, PlayerId player, int32_t& grade, int32_t& points);

using RosterPositionValues = std::array<int32_t, kRosterPositionCount>;

struct TeamNeeds {
    RosterPositionValues shortfalls{};  ///< how far the team's starters are below the benchmark
    RosterPositionValues benchmarks{};  ///< the league's level, set higher the more the position matters
};

DbResult TeamNeedsReport(TeamId team, TeamNeeds& needs);
/// Each position's rank, 0 for the greatest need.
[[nodiscard]] RosterPositionValues NeedRankOrder(const TeamNeeds& needs);

/// The level of a roster position at which the team's starters reach the league's benchmark: one past every rank.
inline constexpr int32_t kNoNeedLevel = static_cast<int32_t>(kRosterPositionCount);

/// What a team wants at each roster position, by which its scouts share out their work. The weight is how far its
/// starters fall short of the benchmark (0 where they reach it); the level is the position's rank of need (0 the
/// greatest), or kNoNeedLevel where there is no shortfall.
struct PositionWeights {
    RosterPositionValues weights{};
    RosterPositionValues levels{};
};
DbResult TeamPositionWeights(TeamId team, PositionWeights& out);

}  // namespace franchise
