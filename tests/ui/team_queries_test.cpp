// What the menus read of a team, on the starter league's franchise and with no database at all.
#include <gtest/gtest.h>

#include "support/franchise/franchise_fixture.h"
#include "ui/team_queries.h"

namespace {

// A plain TEST opens no franchise, so each expected value here has to come from the queries' own
// fallback.
TEST(TeamQueries, WithNoDatabaseTheStockValuesAnswer)
{
    const ui::TeamColours colours = ui::QueryTeamColors(241);
    EXPECT_EQ(colours.primary, (std::array<int32_t, 3>{11, 52, 102}));
    EXPECT_EQ(colours.secondary, (std::array<int32_t, 3>{220, 220, 220}));
    EXPECT_EQ(ui::QueryTeamColors(2000).third, (std::array<int32_t, 3>{143, 0, 22})) << "an id no team can have";
    EXPECT_EQ(ui::QueryTeamData(1023).displayName, "Halvex");
}

constexpr int32_t kFirstTeam = 1;

// The fixture adds nothing but a suite name of its own: GoogleTest refuses TEST and TEST_F cases
// under one suite name.
class TeamQueriesOnTheLeague : public test::FranchiseTest {};

TEST_F(TeamQueriesOnTheLeague, StandInIdsReadAsTheDefaultTeamAndLeagueTeamsAsThemselves)
{
    const ui::TeamData first = ui::QueryTeamData(kFirstTeam);
    EXPECT_FALSE(first.displayName.empty());
    // The stock name from the test without a database would mean that the row was not read.
    EXPECT_NE(first.displayName, "Halvex") << "a league team reads its own row";
    // Each id is compared with what 1009 returns, not with a literal, so the check holds whatever
    // name and colour the league gives that team.
    for (int32_t standIn : {1015, 1023, -1}) {
        const ui::TeamData data = ui::QueryTeamData(standIn);
        const ui::TeamData fallback = ui::QueryTeamData(1009);
        EXPECT_EQ(data.displayName, fallback.displayName) << standIn;
        EXPECT_EQ(data.colour, fallback.colour) << standIn;
    }
    const ui::TeamColours colours = ui::QueryTeamColors(kFirstTeam);
    EXPECT_EQ(colours.primary, first.colour) << "both reads take the first colour from the same fields";
}

}  // namespace
