// The preview's best players of a team against the team's players read plainly and sorted here.
#include "shell/app/glue_services.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace tdb::literals;

class TeamTopPlayers : public test::FranchiseTest {};

TEST_F(TeamTopPlayers, TheBestByOverallInCapitals)
{
    int32_t team = -1;
    ASSERT_EQ(tdb::DbExec("select TGID into ? from PLAY where TGID < 1000"_q, &team), tdb::DbResult::Ok);
    struct Player {
        int32_t overall = 0;
        std::string name;
    };
    std::vector<Player> roster;
    Player row;
    std::string first;
    std::string last;
    tdb::DbScan players("select POVR into ?, PFNA into ?, PLNA into ? from PLAY where TGID = ?"_q, &row.overall, &first,
                        &last, team);
    while (players.Next()) {
        row.name = first + " " + last;
        std::ranges::transform(row.name, row.name.begin(),
                               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        roster.push_back(row);
    }
    ASSERT_EQ(players.Result(), tdb::DbResult::Ok);
    ASSERT_GT(roster.size(), 5u);
    std::ranges::stable_sort(roster, [](const Player& a, const Player& b) { return a.overall > b.overall; });

    const std::vector<std::string> top = shell::TeamTopPlayers(team, 5, 64);
    ASSERT_EQ(top.size(), 5u);
    for (size_t i = 0; i < top.size(); ++i) {
        // Players of equal rating may come in either order; the rating at each place must match.
        const auto same = std::ranges::find(roster, top[i], &Player::name);
        ASSERT_NE(same, roster.end()) << top[i];
        EXPECT_EQ(same->overall, roster[i].overall) << "place " << i;
    }
    const std::vector<std::string> cut = shell::TeamTopPlayers(team, 1, 3);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0], top[0].substr(0, 3));
    EXPECT_TRUE(shell::TeamTopPlayers(team, 0, 64).empty());
}

}  // namespace
