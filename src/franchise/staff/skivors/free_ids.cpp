/*
 * Finds unused ids by reading all the ids a table holds, sorting them, and walking up from 0
 * beside the sorted list. The two public functions differ only in the column they read and in the
 * highest id they may give out. A caller can get fewer ids than it wanted, or none, once the range
 * is full.
 */
#include "franchise/staff/skivors/free_ids.h"

#include <algorithm>

namespace franchise {
namespace {

constexpr int32_t kHighestSkivorId = 496;
constexpr int32_t kHighestCityId = 253;

/// The ids from 0 to `highest` that are not in `used`, lowest first: the gaps, then those above the highest used.
std::vector<int32_t> Unused(std::vector<int32_t> used, int32_t highest, size_t wanted)
{
    // The walk below moves one cursor forward only, so it needs ascending order; duplicates are
    // stepped over. With 0, 1, 1 and 3 used and two wanted, it gives 2 and 4.
    std::ranges::sort(used);
    std::vector<int32_t> ids;
    auto next = used.begin();
    for (int32_t id = 0; id <= highest && ids.size() < wanted; ++id) {
        while (next != used.end() && *next < id)
            ++next;
        if (next == used.end() || *next != id)
            ids.push_back(id);
    }
    return ids;
}

template <size_t N>
DbResult FreeIds(DbQuery<N> query, FourCc table, int32_t highest, size_t wanted, std::vector<int32_t>& ids)
{
    ids.clear();
    std::vector<int32_t> used;
    int32_t id = 0;
    DbScan rows(query, &id, table);
    while (rows.Next())
        used.push_back(id);
    // An empty table counts as success and makes every id free. On any other failure `ids` stays
    // empty.
    DB_TRY(AllowNoRow(rows.Result()));
    ids = Unused(std::move(used), highest, wanted);
    return DbResult::Ok;
}

}  // namespace

DbResult FreeSkivorIds(FourCc table, size_t wanted, std::vector<int32_t>& ids)
{
    return FreeIds("select CCID into ? from ?"_q, table, kHighestSkivorId, wanted, ids);
}

DbResult FreeCityIds(FourCc table, size_t wanted, std::vector<int32_t>& ids)
{
    return FreeIds("select CYID into ? from ?"_q, table, kHighestCityId, wanted, ids);
}

}  // namespace franchise
