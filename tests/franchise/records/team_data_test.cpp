// Whole teams copied between databases: ids given anew stay consistent across a team's tables and apart between
// target teams, special ids are kept, and when the free ids run out the copy fails with nothing copied.
#include "content/database/builder.h"
#include "content/database/schema.h"
#include "franchise/data/databases/databases.h"
#include "franchise/records/setup/team_data.h"
#include "support/franchise/franchise_fixture.h"
#include "support/source_tree.h"

#include <map>
#include <set>

namespace franchise {
namespace {

// The first test gives this id to a player by hand. It has to lie in the range the copy treats as
// special, otherwise the copy would replace it and the counts of it below would fail.
constexpr int32_t kSpecialPlayerId = 32600;

// Tests copy from the franchise database, kFranchiseDb, into a second database that is built anew
// from the schema for each test.
class TeamData : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        schema = std::make_unique<content::Schema>(::test::SourceTree() / "content" / "schema");
        target = std::make_unique<content::DatabaseBuilder>(*schema, content::Place::Franchise);
        // No order is asked for, so tests take their expected counts from the source by query
        // instead of assuming a particular team. A failed assertion here keeps the test body from
        // running.
        ASSERT_EQ(DbExec("select TGID into ? from TEAM where TGID <= ?"_q, &team, kLastLeagueTeam), DbResult::Ok);
    }
    void TearDown() override
    {
        // The builder was made from the schema, so it goes first, and before the base fixture is
        // torn down.
        target.reset();
        test::FranchiseTest::TearDown();
    }

    // Repeated ids stay in the list, so a caller can find duplicates by comparing its size with
    // that of a set.
    [[nodiscard]] std::vector<PlayerId> TargetPlayers(TeamId of) const
    {
        std::vector<PlayerId> players;
        DbScan rows(DbTableList(target->Database(), "PLAY"_cc), DbCol("TGID"_cc) == of);
        while (rows.Next())
            players.push_back(rows.Int("PGID"_cc));
        return players;
    }

    std::unique_ptr<content::Schema> schema;
    std::unique_ptr<content::DatabaseBuilder> target;
    TeamId team = kNoTeam;
};

TEST_F(TeamData, NewPlayerIdsAgreeAcrossTablesAndDifferBetweenTargetTeams)
{
    // One of the team's players has a special id, which no copy replaces.
    const PlayerId special = DbValueOr(kNoPlayer, "select PGID from PLAY where TGID = ?"_q, team);
    ASSERT_EQ(DbExec("update PLAY set PGID = ? where PGID = ?"_q, kSpecialPlayerId, special), DbResult::Ok);
    // The depth chart has to follow the renamed player, or its lines would name an id that no
    // player has. He may have no line there, which is accepted.
    ASSERT_EQ(AllowNoRow(DbExec("update DCHT set PGID = ? where PGID = ?"_q, kSpecialPlayerId, special)), DbResult::Ok);
    const int32_t players = DbValueOr(0, "select count(*) from PLAY where TGID = ?"_q, team);

    // Both copies below share this context, so the second is also tested against ids the first
    // gave out.
    TeamCopyContext* context = nullptr;
    ASSERT_EQ(TeamCopyContextOpen(target->Database(), context), DbResult::Ok);
    const TeamCopyMasks masks{kTeamPlayers | kTeamDepthChart, kNewPlayerIds};
    ASSERT_EQ(TeamDataCopy(*context, team, team, kFranchiseDb, masks), DbResult::Ok);
    const std::vector<PlayerId> first = TargetPlayers(team);
    ASSERT_EQ(first.size(), static_cast<size_t>(players));
    EXPECT_EQ(std::set<PlayerId>(first.begin(), first.end()).size(), first.size());
    EXPECT_EQ(std::ranges::count(first, kSpecialPlayerId), 1);

    // Every depth chart entry copied names a player copied with it.
    const std::set<PlayerId> copied(first.begin(), first.end());
    DbScan lines(DbTableList(target->Database(), "DCHT"_cc), DbCond{});
    int32_t lineCount = 0;
    while (lines.Next()) {
        EXPECT_TRUE(copied.contains(lines.Int("PGID"_cc))) << lines.Int("PGID"_cc);
        ++lineCount;
    }
    // The loop also ends when a scan fails, so the result tells a full pass from a broken one.
    EXPECT_EQ(lines.Result(), DbResult::Ok);
    // The default of -1 can't equal a count, so a failed query fails the test.
    EXPECT_EQ(lineCount, DbValueOr(-1, "select count(*) from DCHT where TGID = ?"_q, team));
    // Without a lower bound, an empty depth chart would pass the loop above unchecked.
    EXPECT_GT(lineCount, 20);

    // The same players copied as another team go to that team under other ids, but the special one.
    const TeamId other = team + 1;
    ASSERT_EQ(TeamDataCopy(*context, team, other, kFranchiseDb, {kTeamPlayers, kNewTeamIds | kNewPlayerIds}),
              DbResult::Ok);
    EXPECT_EQ(TargetPlayers(other).size(), first.size());
    // The empty condition takes in the players of both teams. With 50 players a team, the map
    // should hold 99 ids: 98 used once and the special one used twice.
    DbScan rows(DbTableList(target->Database(), "PLAY"_cc), DbCond{});
    std::map<PlayerId, int32_t> uses;
    while (rows.Next())
        ++uses[rows.Int("PGID"_cc)];
    EXPECT_EQ(uses[kSpecialPlayerId], 2);
    for (const auto& [id, count] : uses) {
        if (id != kSpecialPlayerId) {
            EXPECT_EQ(count, 1) << id;
        }
    }
    TeamCopyContextFree(context);
}

TEST_F(TeamData, CopyFailsWithNothingCopiedWhenTheFreeIdsRunOut)
{
    // Every skivor id below the special ones is taken in the target.
    for (int32_t id = 0; id < 497; ++id)
        ASSERT_EQ(DbInsertRow({target->Database(), "SKVR"_cc}, {{"CCID"_cc, id}, {"TGID"_cc, kRetiredTeam}}),
                  DbResult::Ok);
    TeamCopyContext* context = nullptr;
    ASSERT_EQ(TeamCopyContextOpen(target->Database(), context), DbResult::Ok);
    EXPECT_EQ(TeamDataCopy(*context, team, team, kFranchiseDb, {kTeamStaff, kNewSkivorIds}), DbResult::TableFull);
    TeamCopyContextFree(context);
    int32_t rows = 0;
    ASSERT_EQ(DbCountRows({target->Database(), "SKVR"_cc}, {}, rows), DbResult::Ok);
    // The count is unchanged, so the failed copy left no staff rows behind.
    EXPECT_EQ(rows, 497);
}

TEST_F(TeamData, MissingTablesArePassedOverAndDeletingAllEmptiesTheTables)
{
    ASSERT_EQ(DbDropTable({target->Database(), "PLAY"_cc}), DbResult::Ok);
    ASSERT_EQ(TeamCopy(team, kFranchiseDb, target->Database(), {kTeamPlayers, kKeepIds}), DbResult::Ok);
    // As the source team, kNoTeam means all teams, which the count of the whole TEAM table
    // confirms.
    ASSERT_EQ(TeamCopy(kNoTeam, kFranchiseDb, target->Database(), {kTeamRow, kKeepIds}), DbResult::Ok);
    int32_t teams = 0;
    ASSERT_EQ(DbCountRows({target->Database(), "TEAM"_cc}, {}, teams), DbResult::Ok);
    EXPECT_EQ(teams, DbValueOr(0, "select count(*) from TEAM"_q));
    // Players are asked for although their table was dropped, so deleting must pass over a missing
    // table too.
    ASSERT_EQ(TeamDataDelete(kNoTeam, target->Database(), kTeamRow | kTeamPlayers), DbResult::Ok);
    ASSERT_EQ(DbCountRows({target->Database(), "TEAM"_cc}, {}, teams), DbResult::Ok);
    EXPECT_EQ(teams, 0);
}

TEST_F(TeamData, FreeTeamIdsFillTheGapsFirst)
{
    std::vector<int32_t> ids;
    ASSERT_EQ(FreeTeamIds(target->Database(), "TEAM"_cc, 3, ids), DbResult::Ok);
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2}));
    for (const int32_t id : {0, 1, 2, 3, 5})
        ASSERT_EQ(DbInsertRow({target->Database(), "TEAM"_cc}, {{"TGID"_cc, id}}), DbResult::Ok);
    ASSERT_EQ(FreeTeamIds(target->Database(), "TEAM"_cc, 3, ids), DbResult::Ok);
    // Ids 0 to 3 and 5 are taken, so 4 fills the gap and 6 and 7 follow. The list still held three
    // ids from the first call, so the call must replace its contents and not append.
    EXPECT_EQ(ids, (std::vector<int32_t>{4, 6, 7}));
}

}  // namespace
}  // namespace franchise
