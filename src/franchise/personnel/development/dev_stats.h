// The statistics of the game just played, as the numbered channels for which the development rules are written.
#pragma once

#include "franchise/personnel/league/game_info.h"

#include <array>
#include <map>
#include <optional>

namespace franchise {

inline constexpr int32_t kDevPlayerChannelCount = 84;
inline constexpr int32_t kDevTeamChannelCount = 52;

/// The statistics that somebody has, by field.
using DevStats = std::map<FourCc, int32_t>;
using DevStatCache = std::map<PlayerId, DevStats>;

DbResult DevStatCacheLoad(DevStatCache& cache);
/// Lets the statistics of the game go once its pass has run.
void DevStatCacheFree(DevStatCache& cache);

struct DevTeamGame {
    TeamId team = kNoTeam;
    int32_t score = 0;
    int32_t offenceRating = 0;
    int32_t defenceRating = 0;
    DevStats stats;
};

struct DevTeamGameRecord {
    std::array<DevTeamGame, 2> sides;

    [[nodiscard]] const DevTeamGame& Own(MatchSide side) const { return sides[side == MatchSide::Home ? 0 : 1]; }
    [[nodiscard]] const DevTeamGame& Opponent(MatchSide side) const { return sides[side == MatchSide::Home ? 1 : 0]; }
};

/// Nothing unless that game of the schedule is finished.
DbResult DevTeamGameRecordLoad(int32_t week, int32_t game, std::optional<DevTeamGameRecord>& record);
void DevTeamGameRecordFree(std::optional<DevTeamGameRecord>& record);

/// Nothing where the channel has no value for him. Without a game, as in a practice, the teams' channels have none.
[[nodiscard]] std::optional<int32_t> DevPlayerChannel(int32_t channel, const DevStats& player,
                                                      const DevTeamGameRecord* game, MatchSide side);
[[nodiscard]] std::optional<int32_t> DevTeamChannel(int32_t channel, const DevTeamGameRecord& game, MatchSide side);

}  // namespace franchise
