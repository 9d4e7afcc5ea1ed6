#include "franchise/personnel/players/leader_lists.h"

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

struct Leader {
    PlayerId player = kNoPlayer;
    int32_t value = 0;
    int32_t rank = 0;
    bool tied = false;
};

using List = std::array<Leader, kListLength>;

struct LeaderState {
    std::optional<std::array<List, kListCount>> lists;
};

LeaderState& State()
{
    static LeaderState state;
    return state;
}

/// A list that ends early leaves no rows of an earlier build behind: every entry starts empty.
DbResult ListBuild(const Category& category, List& list)
{
    list = {};
    PlayerId player = kNoPlayer;
    int32_t value = 0;
    DbScan rows("select PGID into ?, ? into ? from ? order by ? ?"_q, &player, category.field, &value, category.table,
                category.field, category.order);
    int32_t previous = std::numeric_limits<int32_t>::min();
    for (size_t i = 0; i < kListLength && rows.Next(); ++i) {
        const bool tied = i > 0 && value == previous;
        const int32_t rank = tied ? list[i - 1].rank : static_cast<int32_t>(i + 1);
        list[i] = {player, value, rank, tied};
        previous = value;
    }
    return rows.Result();
}

}  // namespace

DbResult LeaderListsBuild()
{
    State().lists.reset();
    std::array<List, kListCount> lists{};
    for (size_t i = 0; i < kListCount; ++i) {
        if (kCategories[i].field != FourCc::None)
            DB_TRY(ListBuild(kCategories[i], lists[i]));
    }
    State().lists = lists;
    return DbResult::Ok;
}

void LeaderListsFree()
{
    State().lists.reset();
}

bool LeaderListsReady()
{
    return State().lists.has_value();
}

std::optional<int32_t> LeaderRank(PlayerId player, LeaderList list)
{
    const auto index = static_cast<size_t>(list);
    if (!State().lists || index >= kListCount)
        return std::nullopt;
    for (const Leader& leader : (*State().lists)[index])
        if (leader.player == player && leader.rank != 0)
            return leader.rank;
    return std::nullopt;
}

}  // namespace franchise
