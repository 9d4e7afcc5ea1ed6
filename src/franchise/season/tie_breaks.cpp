/*
 * Reorders a group of tied teams in place, best first, and returns how many share the top value.
 * The steps that compare results differ only in the key they hand to one shared sort-and-count
 * helper; the coin toss shuffles instead.
 */
#include "franchise/season/tie_breaks.h"

#include "franchise/season/fran_random.h"

#include <algorithm>
#include <map>

namespace franchise {
namespace {

/// Orders by descending key and counts the entries that share the highest.
template <typename Key>
size_t KeepHighest(std::span<StandingsEntry> entries, Key key)
{
    // The sort is stable, so teams with equal keys keep the order that they came in. An empty span
    // gives 0, since entries[0] is read only while an entry is being counted.
    std::ranges::stable_sort(entries, std::greater(), key);
    return static_cast<size_t>(
        std::ranges::count_if(entries, [&](const StandingsEntry& entry) { return key(entry) == key(entries[0]); }));
}

}  // namespace

size_t TieBreakBestRecord(std::span<StandingsEntry> entries, GameScope scope)
{
    // Doubling the wins keeps the half for a tie in integers: 9 wins and 1 tie give 19, ahead of
    // 18 for 9 wins and none.
    return KeepHighest(entries,
                       [=](const StandingsEntry& entry) { return 2 * entry.In(scope).wins + entry.In(scope).ties; });
}

size_t TieBreakBestNetPoints(std::span<StandingsEntry> entries, GameScope scope)
{
    return KeepHighest(entries, [=](const StandingsEntry& entry) {
        return entry.In(scope).pointsFor - entry.In(scope).pointsAgainst;
    });
}

size_t TieBreakBestCombinedRank(std::span<StandingsEntry> entries, GameScope scope)
{
    std::map<TeamId, int32_t> combinedRank;
    const auto addRanksBy = [&](auto key) {
        KeepHighest(entries, key);
        for (int32_t rank = 0; const StandingsEntry& entry : entries)
            combinedRank[entry.team] += rank++;
    };
    addRanksBy([=](const StandingsEntry& entry) { return entry.In(scope).pointsFor; });
    addRanksBy([=](const StandingsEntry& entry) { return -entry.In(scope).pointsAgainst; });
    // The lowest sum is best, hence the minus sign. Sums of 1, 1 and 4 become -1, -1 and -4, and
    // the result is 2.
    return KeepHighest(entries, [&](const StandingsEntry& entry) { return -combinedRank[entry.team]; });
}

size_t TieBreakCoinToss(std::span<StandingsEntry> entries)
{
    const auto count = static_cast<int32_t>(entries.size());
    for (int32_t place = 0; place < count - 1; ++place) {
        int32_t drawn = 0;
        // Draws below the current place are thrown away, so that a team already settled is not
        // moved again.
        do
            drawn = FranRandom(0, count);
        while (drawn < place);
        std::swap(entries[place], entries[drawn]);
    }
    return 1;
}

DbResult TieBreakModuleInit()
{
    return DbResult::Ok;
}

void TieBreakModuleShutdown() {}

}  // namespace franchise
