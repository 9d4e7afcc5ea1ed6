/*
 * Ranks the leading players of a season by statistic and answers from memory where a player
 * stands. LeaderListsBuild creates one flat block for all the lists and has LeaderListBuild fill
 * them one at a time from the database; LeaderRank then searches the block. Writer and reader both
 * find their entries through LeaderEntryIndex, so the layout is defined there alone. A missing
 * block means that nothing was built, or that a build failed or was freed.
 */
#include "franchise/personnel/players/leader_lists.h"

#include <algorithm>
#include <array>
#include <limits>

namespace franchise {
namespace {

constexpr size_t kListLength = 30;
constexpr size_t kCategoriesPerGroup = 9;
constexpr size_t kListCount = 2 * kCategoriesPerGroup;

struct Category {
    FourCc table;
    FourCc field;  ///< None: no list
    DbDirection order;
};

// The row number is the value of LeaderList: Sacks, 11, reads row 11. Rows without a field hold
// their place so that the later numbers stay right.
constexpr std::array<Category, kListCount> kCategories{{
    {"PSOF"_cc, "suya"_cc, DbDirection::Descending},
    {"PSOF"_cc, "sutd"_cc, DbDirection::Descending},
    {"PSOF"_cc, "saya"_cc, DbDirection::Descending},
    {"PSOF"_cc, "satd"_cc, DbDirection::Descending},
    {"PSOF"_cc, "scya"_cc, DbDirection::Descending},
    {"PSOF"_cc, "sctd"_cc, DbDirection::Descending},
    {"PSOF"_cc, FourCc::None, DbDirection::Descending},
    {"PSOF"_cc, "sain"_cc, DbDirection::Ascending},
    {"PSOF"_cc, "sufu"_cc, DbDirection::Ascending},
    {"PSDE"_cc, "ssin"_cc, DbDirection::Descending},
    {"PSDE"_cc, "sdta"_cc, DbDirection::Descending},
    {"PSDE"_cc, "slsk"_cc, DbDirection::Descending},
    {"PSDE"_cc, FourCc::None, DbDirection::Descending},
    {"PSDE"_cc, FourCc::None, DbDirection::Descending},
    {"PSDE"_cc, FourCc::None, DbDirection::Descending},
    {"PSDE"_cc, FourCc::None, DbDirection::Descending},
    {"PSDE"_cc, FourCc::None, DbDirection::Descending},
    {"PSDE"_cc, FourCc::None, DbDirection::Descending},
}};

// Rank 0 marks an empty entry, since real ranks start at 1. Of several players who are level, the
// first has `tied` false and the others true.
struct Leader {
    PlayerId player = kNoPlayer;
    int32_t value = 0;
    int32_t rank = 0;
    bool tied = false;
};

constexpr size_t kEntryCount = kListCount * kListLength;

struct LeaderState {
    std::optional<std::array<Leader, kEntryCount>> entries;
};

LeaderState& State()
{
    static LeaderState state;
    return state;
}

}  // namespace

// Group 1, category 2, position 3 gives 270 + 60 + 2 = 332; the last entry of the block is 539.
// Group and category are not checked here, so the callers have to do it first.
size_t LeaderEntryIndex(int32_t group, int32_t category, int32_t position)
{
    const int32_t first = std::max(position, 1);
    return static_cast<size_t>(group) * kCategoriesPerGroup * kListLength +
           static_cast<size_t>(category) * kListLength + static_cast<size_t>(first - 1);
}

DbResult LeaderListBuild(int32_t group, int32_t category)
{
    const size_t list = static_cast<size_t>(group) * kCategoriesPerGroup + static_cast<size_t>(category);
    // The cast above wraps negative numbers, so the signs are tested on the arguments. The
    // category needs its own limit too: group 0 with category 12 would otherwise land in list 12,
    // which belongs to group 1. All these cases count as Ok, which lets the full build run past
    // rows without a field.
    if (!State().entries || group < 0 || category < 0 || static_cast<size_t>(category) >= kCategoriesPerGroup ||
        list >= kListCount || kCategories[list].field == FourCc::None)
        return DbResult::Ok;
    const Category& of = kCategories[list];
    PlayerId player = kNoPlayer;
    int32_t value = 0;
    // There is no second sort key, so this query does not settle the order of players who are
    // level, nor which of them gets the last place.
    DbScan rows("select PGID into ?, ? into ? from ? order by ? ?"_q, &player, of.field, &value, of.table, of.field,
                of.order);
    int32_t previous = std::numeric_limits<int32_t>::min();
    int32_t previousRank = 0;
    // The position is tested before Next, so no row is fetched beyond the thirtieth.
    for (int32_t position = 1; position <= static_cast<int32_t>(kListLength) && rows.Next(); ++position) {
        const bool tied = position > 1 && value == previous;
        // Values 12, 10, 10, 9 get the ranks 1, 2, 2, 4: the place after a tie is counted by
        // position.
        const int32_t rank = tied ? previousRank : position;
        (*State().entries)[LeaderEntryIndex(group, category, position)] = {player, value, rank, tied};
        previous = value;
        previousRank = rank;
    }
    return rows.Result();
}

DbResult LeaderListsBuild()
{
    // Entries that a short list does not reach stay empty, so that they match no player.
    State().entries.emplace();
    for (int32_t group = 0; group < static_cast<int32_t>(kListCount / kCategoriesPerGroup); ++group) {
        for (int32_t category = 0; category < static_cast<int32_t>(kCategoriesPerGroup); ++category) {
            const DbResult built = LeaderListBuild(group, category);
            if (built != DbResult::Ok) {
                // Dropping the whole block makes LeaderListsReady answer false, instead of leaving
                // some lists filled and others empty.
                State().entries.reset();
                return built;
            }
        }
    }
    return DbResult::Ok;
}

void LeaderListsFree()
{
    State().entries.reset();
}

bool LeaderListsReady()
{
    return State().entries.has_value();
}

std::optional<int32_t> LeaderRank(PlayerId player, LeaderList list)
{
    // A negative list number wraps to a huge index and fails the range check below.
    const auto index = static_cast<size_t>(list);
    if (!State().entries || index >= kListCount)
        return std::nullopt;
    const auto group = static_cast<int32_t>(index / kCategoriesPerGroup);
    const auto category = static_cast<int32_t>(index % kCategoriesPerGroup);
    for (int32_t position = 1; position <= static_cast<int32_t>(kListLength); ++position) {
        const Leader& leader = (*State().entries)[LeaderEntryIndex(group, category, position)];
        // The rank test keeps a search for kNoPlayer from matching an empty entry.
        if (leader.player == player && leader.rank != 0)
            return leader.rank;
    }
    return std::nullopt;
}

}  // namespace franchise
