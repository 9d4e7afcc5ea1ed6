// The statistics of the game just played, as the numbered channels for which the development rules are written.
#pragma once

#include "franchise/personnel/league/game_info.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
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
    /// Gives each field its value, as the look-ups one after the other would. The entries come in the order of their
    /// codes, each code once: they go into the block in one merge, which is how a table's row of fields comes.
    void Merge(std::span<const Entry> sorted)
    {
        const size_t kept = entries_.size();
        size_t same = 0;
        for (size_t i = 0, j = 0; i < kept && j < sorted.size();) {
            if (entries_[i].first < sorted[j].first) {
                ++i;
            } else if (sorted[j].first < entries_[i].first) {
                ++j;
            } else {
                ++same;
                ++i;
                ++j;
            }
        }
        if (same != 0) {
            // A field that he has already takes the new value in place; rare enough for one look-up each.
            for (const Entry& entry : sorted)
                Insert(entry.first, 0) = entry.second;
            return;
        }
        // From the back, so that each entry moves once.
        entries_.resize(kept + sorted.size());
        size_t i = kept;
        size_t j = sorted.size();
        size_t k = entries_.size();
        while (j > 0) {
            if (i > 0 && sorted[j - 1].first < entries_[i - 1].first)
                entries_[--k] = entries_[--i];
            else
                entries_[--k] = sorted[--j];
        }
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
