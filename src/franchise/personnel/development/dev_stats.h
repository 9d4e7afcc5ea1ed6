// The statistics of the game just played, as the numbered channels for which the development rules are written.
#pragma once

#include "franchise/personnel/league/game_info.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <iterator>
#include <optional>
#include <span>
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
    /// Gives each field its value, as the look-ups one after the other would, the later of equal codes last: the
    /// fields that it lacks go into the block together, which a row of a table's fields mostly are.
    void Set(std::span<const FourCc> fields, std::span<const int32_t> values)
    {
        const size_t kept = entries_.size();
        for (size_t i = 0; i < fields.size() && i < values.size(); ++i) {
            const auto found = std::lower_bound(entries_.begin(), entries_.begin() + static_cast<ptrdiff_t>(kept),
                                                fields[i], [](const Entry& entry, FourCc code) {
                                                    return entry.first < code;
                                                });
            if (found != entries_.begin() + static_cast<ptrdiff_t>(kept) && found->first == fields[i])
                found->second = values[i];
            else
                entries_.emplace_back(fields[i], values[i]);
        }
        const auto added = entries_.begin() + static_cast<ptrdiff_t>(kept);
        // Of equal new codes the later one stands, as it would have written over the earlier.
        std::stable_sort(added, entries_.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
        const auto last = std::unique(std::make_reverse_iterator(entries_.end()), std::make_reverse_iterator(added),
                                      [](const Entry& a, const Entry& b) { return a.first == b.first; });
        entries_.erase(added, last.base());
        std::inplace_merge(entries_.begin(), entries_.begin() + static_cast<ptrdiff_t>(kept), entries_.end(),
                           [](const Entry& a, const Entry& b) { return a.first < b.first; });
    }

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
