// The statistics of the game just played, as the numbered channels for which the development rules are written.
#pragma once

#include "franchise/personnel/league/game_info.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace franchise {

inline constexpr int32_t kDevPlayerChannelCount = 84;
inline constexpr int32_t kDevTeamChannelCount = 52;

/// The statistics that somebody has, by field: one block in the order of the codes, since every player of every game
/// has a few dozen and they are read far more often than made.
class DevStats {
public:
    using Entry = std::pair<FourCc, int32_t>;

    DevStats() = default;
    /// The first of equal codes counts.
    DevStats(std::initializer_list<Entry> entries)
    {
        for (const Entry& entry : entries)
            Insert(entry.first, entry.second);
    }

    [[nodiscard]] std::vector<Entry>::const_iterator find(FourCc field) const
    {
        const auto found = Place(field);
        return found != entries_.end() && found->first == field ? found : entries_.end();
    }
    [[nodiscard]] std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    [[nodiscard]] bool contains(FourCc field) const { return find(field) != end(); }
    /// The value of the field, made 0 when there is none.
    int32_t& operator[](FourCc field) { return Insert(field, 0); }

private:
    [[nodiscard]] std::vector<Entry>::const_iterator Place(FourCc field) const
    {
        return std::lower_bound(entries_.begin(), entries_.end(), field,
                                [](const Entry& entry, FourCc code) { return entry.first < code; });
    }
    int32_t& Insert(FourCc field, int32_t value)
    {
        const auto place = entries_.begin() + (Place(field) - entries_.cbegin());
        if (place != entries_.end() && place->first == field)
            return place->second;
        return entries_.insert(place, {field, value})->second;
    }

    std::vector<Entry> entries_;
};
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
