// Who a team has at each position, and whether that is enough. Arrays and masks are indexed in the scheme asked for.
// A player is unavailable when his contract has run out, he is too hurt to play, or he is on the inactive list.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/position_ids.h"

#include <array>
#include <bitset>
#include <optional>
#include <span>
#include <vector>

namespace franchise {

/// Large enough for every scheme.
using PositionCounts = std::array<int32_t, kPlayerPositionCount>;
using PositionMask = std::bitset<kPlayerPositionCount>;

struct RosterCounts {
    PositionCounts players{};
    PositionCounts unavailable{};
    std::vector<PlayerId> unavailablePlayers;
    int32_t total = 0;
};

/// Which players count: all against a position's roster need, or the available ones against its active need.
enum class RosterMeasure { All, Available };

/// With RosterMeasure::All the unavailable players are not looked for.
DbResult RosterCountByPosition(TeamId team, PosScheme scheme, RosterCounts& counts,
                               RosterMeasure measure = RosterMeasure::Available);
/// Whether the position meets its need with `extra` more players (or fewer, when negative).
DbResult RosterPositionFull(TeamId team, PosScheme scheme, int32_t position, int32_t extra, RosterMeasure measure,
                            bool& full);

struct RosterShortage {
    PositionMask players;    ///< short of the roster need
    PositionMask available;  ///< short of the active need
    std::optional<int32_t> firstOfPlayers;
    std::optional<int32_t> firstOfAvailable;
};

/// `extra` is empty, or holds players to add at each position.
DbResult RosterShortages(TeamId team, PosScheme scheme, std::span<const int32_t> extra, RosterShortage& shortage);
/// True when no roster position is short; false for the special teams and when the roster cannot be read.
[[nodiscard]] bool RosterIsLegal(TeamId team, std::span<const int32_t> extra = {}, RosterShortage* shortage = nullptr);

/// The starting places that a position of the scheme has to fill.
[[nodiscard]] int32_t PositionStarterDemand(PosScheme scheme, int32_t position);
/// The positions, other than the `satisfied` ones, that have fewer players than `percent` of their starting places.
[[nodiscard]] PositionMask RosterShortageMask(PosScheme scheme, int32_t percent, const PositionCounts& counts,
                                              PositionMask satisfied = {});
/// The same against the roster need or, with `unavailable` taken off the counts, the active need.
[[nodiscard]] PositionMask RosterShortageMaskBy(PosScheme scheme, int32_t percent, const PositionCounts& counts,
                                                const PositionCounts* unavailable, PositionMask satisfied = {});

}  // namespace franchise
