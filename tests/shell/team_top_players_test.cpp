// The preview's best players of a team against the team's players read plainly and sorted here.
#include "franchise/data/ids.h"
#include "franchise/data/rows/skivor_row.h"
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

// Adds nothing to the franchise fixture but a suite name of its own.
class TeamTopPlayers : public test::FranchiseTest {};

TEST_F(TeamTopPlayers, TheBestByOverallInCapitals)
{
    int32_t team = -1;
    // The id is read from a player's row, so the team has at least one player; ids of 1000 and
    // above are passed over.
    ASSERT_EQ(tdb::DbExec("select TGID into ? from PLAY where TGID < 1000"_q, &team), tdb::DbResult::Ok);
    struct Player {
        int32_t overall = 0;
        std::string name;
    };
    std::vector<Player> roster;
    Player row;
    std::string first;
    std::string last;
    // The scan writes each row into these same variables, so they must outlive it, and the name
    // has to be put together anew after each Next.
    tdb::DbScan players("select POVR into ?, PFNA into ?, PLNA into ? from PLAY where TGID = ?"_q, &row.overall, &first,
                        &last, team);
    while (players.Next()) {
        row.name = first + " " + last;
        // The character goes in as unsigned because toupper is undefined for a negative value
        // other than EOF.
        std::ranges::transform(row.name, row.name.begin(),
                               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        roster.push_back(row);
    }
    ASSERT_EQ(players.Result(), tdb::DbResult::Ok);
    // With more than five players the five names asked for are a real choice and not the whole
    // roster.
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
    // The last argument limits the length of a name: with 3, a name such as TOM SMITH comes back
    // as TOM.
    const std::vector<std::string> cut = shell::TeamTopPlayers(team, 1, 3);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0], top[0].substr(0, 3));
    EXPECT_TRUE(shell::TeamTopPlayers(team, 0, 64).empty());
}

}  // namespace

namespace {

class StaffRatingsTest : public test::FranchiseTest {};

TEST_F(StaffRatingsTest, CoordinatorsByTheirPostsAndTheAssistantsAveragedOverThoseInPost)
{
    using franchise::StaffPost;
    int32_t team = -1;
    ASSERT_EQ(tdb::DbExec("select TGID into ? from SKVR where TGID < 1000 and COPS = 1"_q, &team), tdb::DbResult::Ok);
    // The team's posts and each holder's overall for his post, read plainly.
    std::vector<int32_t> assistants;
    int32_t offense = 0;
    int32_t skivor = 0;
    int32_t post = 0;
    tdb::DbScan staff("select CCID into ?, COPS into ? from SKVR where TGID = ?"_q, &skivor, &post, team);
    franchise::SkvrRow rows;
    while (staff.Next()) {
        const int32_t overall = rows.OverallForRole(skivor, static_cast<StaffPost>(post));
        // Every other post is read and passed over, so it counts neither as the offensive
        // coordinator nor towards the average.
        if (post == static_cast<int32_t>(StaffPost::OffensiveCoordinator))
            offense = overall;
        else if (post >= static_cast<int32_t>(StaffPost::SpecialTeams) &&
                 post <= static_cast<int32_t>(StaffPost::DefensiveBacks))
            assistants.push_back(overall);
    }
    ASSERT_EQ(staff.Result(), tdb::DbResult::Ok);
    // An empty list would make the division below a division by zero.
    ASSERT_FALSE(assistants.empty());
    int32_t sum = 0;
    for (int32_t overall : assistants)
        sum += overall;
    const shell::StaffRatings ratings = shell::TeamStaffRatings(team);
    EXPECT_EQ(ratings.offensiveCoordinator, offense);
    // The divisor is the number of assistants found, not the number of posts, and the division
    // drops the fraction: overalls of 70 and 75 give 145 / 2 = 72.
    EXPECT_EQ(ratings.assistantsAverage, sum / static_cast<int32_t>(assistants.size()));

    // With every assistant gone the average is 0, and the coordinators keep theirs.
    ASSERT_EQ(tdb::DbExec("update SKVR set TGID = ? where TGID = ? and COPS >= 3 and COPS <= 11"_q,
                          franchise::kFreeAgentTeam, team),
              tdb::DbResult::Ok);
    // The ratings are asked for a second time, so the 0 also shows that the first answer was not
    // kept. The rows still exist, under the free agents' team.
    const shell::StaffRatings alone = shell::TeamStaffRatings(team);
    EXPECT_EQ(alone.assistantsAverage, 0);
    EXPECT_EQ(alone.offensiveCoordinator, offense);
}

}  // namespace
