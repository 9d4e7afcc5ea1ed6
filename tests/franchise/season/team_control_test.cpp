// The list of controllers that drive the teams of a match stays numbered 0, 1, 2, ... in its order.
#include "franchise/season/team_control.h"
#include "season_tables.h"

#include <algorithm>
#include <vector>

namespace franchise {
namespace {

using TeamControl = SeasonTables;

/// The places of the controllers in order of controller, and whether they are 0, 1, 2, ... in some order.
std::vector<int32_t> Places()
{
    std::vector<int32_t> places;
    int32_t place = 0;
    DbScan rows("select lslo into ? from TMCO order by lgid asc"_q, &place);
    while (rows.Next())
        places.push_back(place);
    EXPECT_EQ(rows.Result(), DbResult::Ok);
    return places;
}

bool Numbered(std::vector<int32_t> places)
{
    std::ranges::sort(places);
    for (size_t i = 0; i < places.size(); ++i)
        if (places[i] != static_cast<int32_t>(i))
            return false;
    return true;
}

TEST_F(TeamControl, AddingAndRemovingKeepsOnePlaceForEachController)
{
    // Two controllers that share a place, as a list left part way would hold them.
    Tables().AddRow("TMCO"_cc, {{"SLNU"_cc, 0}, {"lgid"_cc, 1}, {"lslo"_cc, 2}});
    Tables().AddRow("TMCO"_cc, {{"SLNU"_cc, 1}, {"lgid"_cc, 2}, {"lslo"_cc, 2}});
    ASSERT_EQ(TeamControlAdd(1, 3), DbResult::Ok);
    EXPECT_TRUE(Numbered(Places()));
    EXPECT_EQ(Places().back(), 2) << "the newcomer takes the last place";
    ASSERT_EQ(TeamControlRemove(1), DbResult::Ok);
    EXPECT_TRUE(Numbered(Places()));
    EXPECT_EQ(Places().size(), 2U);
}

}  // namespace
}  // namespace franchise
