// Where skivors worked in which season, who came out of whose staff, and the bounded archive of retired skivors.
#include "franchise/season/weeks.h"
#include "franchise/staff/skivors/staff_history.h"
#include "support/franchise/franchise_fixture.h"

#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// Brings the staff history, the lineage table and the archive of retired skivors to a known state
// with plain SQL, runs one operation on it and reads the rows back. For each bounded store the
// test fills it up to its limit, so that the next write or prune has to make room. The row limits
// of OCIS and CHLI are asked from the database, while the archive's fifty is written into its
// test. The tests lean on the fixture's league, for example on teams 2 and 3 having a head skivor.
TEST_F(FranchiseTest, ASnapshotRecordsEveryLeagueStaffAndAFullHistoryLosesItsOldestSeason)
{
    constexpr int32_t kSeason = 9;
    ASSERT_EQ(DbExec("delete from OCIS"_q), DbResult::Ok);
    ASSERT_EQ(StaffHistorySnapshot(kSeason), DbResult::Ok);
    // Team ids below the free agent pool's count as league staff here. The number is used twice
    // more: as the rows already taken when the table is filled, and as the size of the second
    // snapshot.
    const int32_t staffed = DbCount("select * from SKVR where TGID < ?"_q, kFreeAgentTeam);
    EXPECT_EQ(DbCount("select * from OCIS where SEYR = ?"_q, kSeason), staffed);

    SkivorId head = kNoSkivor;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = 2 and COPS = 0"_q, &head), DbResult::Ok);
    StaffSeason held;
    ASSERT_EQ(StaffHistoryOf(head, kSeason, held), DbResult::Ok);
    EXPECT_EQ(held.team, 2);
    EXPECT_EQ(held.post, StaffPost::Head);
    // A season without a record has to come back as "no row", which a caller can tell from a
    // failed query.
    EXPECT_TRUE(IsNoRow(StaffHistoryOf(head, kSeason + 1, held)));

    // Fill the table with older seasons, the oldest of them only partly.
    int32_t capacity = 0;
    ASSERT_EQ(DbTableCapacity("OCIS"_cc, capacity), DbResult::Ok);
    // The snapshot already takes the first staffed rows, so counting from there fills the table
    // exactly. Even rows go to season 0 and odd ones to season 1: row 300 would be season 0, row
    // 301 season 1.
    for (int32_t row = staffed; row < capacity; ++row)
        ASSERT_EQ(DbExec("insert into OCIS set CCID = ?, TGID = 1, COPS = 1, SEYR = ?"_q, row % 1000, row % 2),
                  DbResult::Ok);
    // No row is free now, so this snapshot succeeds only if older rows are deleted first.
    ASSERT_EQ(StaffHistorySnapshot(kSeason + 1), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from OCIS where SEYR = 0"_q), 0) << "the oldest season goes whole";
    EXPECT_GT(DbCount("select * from OCIS where SEYR = 1"_q), 0);
    EXPECT_EQ(DbCount("select * from OCIS where SEYR = ?"_q, kSeason + 1), staffed);
}

TEST_F(FranchiseTest, AFullLineageForgetsItsTenOldestAndNumbersOn)
{
    ASSERT_EQ(DbExec("delete from CHLI"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SEAI set SEWT = ?"_q, WeekType::Regular), DbResult::Ok);
    SkivorId head = kNoSkivor;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = 3 and COPS = 0"_q, &head), DbResult::Ok);
    ASSERT_EQ(SkivorLineageAdd(3, 500), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select LHID from CHLI where CLIO = 1"_q), head);
    EXPECT_EQ(DbValueOr(-1, "select LAID from CHLI where CLIO = 1"_q), 500);

    int32_t capacity = 0;
    ASSERT_EQ(DbTableCapacity("CHLI"_cc, capacity), DbResult::Ok);
    // Number 1 was written by the call above, so the filler starts at 2 and leaves the table
    // exactly full.
    for (int32_t number = 2; number <= capacity; ++number)
        ASSERT_EQ(DbExec("insert into CHLI set CLIO = ?, LHID = 1, LAID = 2"_q, number), DbResult::Ok);
    ASSERT_EQ(SkivorLineageAdd(3, 501), DbResult::Ok);
    // Ten rows go and one comes. With a capacity of 100 that leaves 91 rows, numbered 11 to 101;
    // the freed numbers 1 to 10 are not used again, so the lowest number stays the oldest entry.
    EXPECT_EQ(DbCount("select * from CHLI"_q), capacity - 10 + 1);
    EXPECT_EQ(DbValueOr(-1, "select min(CLIO) from CHLI"_q), 11);
    EXPECT_EQ(DbValueOr(-1, "select LAID from CHLI where CLIO = ?"_q, capacity + 1), 501);

    ASSERT_EQ(DbExec("update SKVR set TGID = ? where TGID = 3 and COPS = 0"_q, kFreeAgentTeam), DbResult::Ok);
    const int32_t before = DbCount("select * from CHLI"_q);
    ASSERT_EQ(SkivorLineageAdd(3, 502), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from CHLI"_q), before) << "a team without a head skivor writes nothing";
}

TEST_F(FranchiseTest, TheArchiveMakesRoomOnlyWhenItHoldsFifty)
{
    std::vector<SkivorId> skivors;
    SkivorId skivor = kNoSkivor;
    DbScan all("select CCID into ? from SKVR where TGID != ?"_q, &skivor, kRetiredTeam);
    while (all.Next())
        skivors.push_back(skivor);
    ASSERT_EQ(AllowNoRow(all.Result()), DbResult::Ok);
    const int32_t retired = DbCount("select * from SKVR where TGID = ?"_q, kRetiredTeam);
    ASSERT_GE(static_cast<int32_t>(skivors.size()) + retired, 50);
    // Tops the archive up to 49. With 10 already retired, i runs from 0 to 38 and moves 39
    // skivors.
    for (size_t i = 0; retired + static_cast<int32_t>(i) < 49; ++i)
        ASSERT_EQ(DbExec("update SKVR set TGID = ? where CCID = ?"_q, kRetiredTeam, skivors[i]), DbResult::Ok);
    ASSERT_EQ(DbCount("select * from SKVR where TGID = ?"_q, kRetiredTeam), 49);
    ASSERT_EQ(RetiredArchivePrune(kNoSkivor), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from SKVR where TGID = ?"_q, kRetiredTeam), 49) << "49 is not pruned";

    // The check for at least 50 skivors guarantees that the last in the list was not among those
    // moved above.
    const SkivorId arriving = skivors.back();
    ASSERT_EQ(DbExec("update SKVR set TGID = ? where CCID = ?"_q, kRetiredTeam, arriving), DbResult::Ok);
    ASSERT_EQ(RetiredArchivePrune(arriving), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from SKVR where TGID = ?"_q, kRetiredTeam), 49);
    EXPECT_TRUE(DbExists("select * from SKVR where CCID = ?"_q, arriving)) << "the one arriving stays";
}

TEST_F(FranchiseTest, PastSkivorsHistoriesFollowTheTeamsToTheirFranchiseIds)
{
    TeamId team = kNoTeam;
    TeamId leagueId = kNoTeam;
    ASSERT_EQ(DbExec("select TGID into ?, TOID into ? from TEAM where TGID = 4"_q, &team, &leagueId), DbResult::Ok);
    // Team 4 now answers to league id 900, which the history rows below use in place of its
    // franchise id.
    ASSERT_EQ(DbExec("update TEAM set TOID = 900 where TGID = 4"_q), DbResult::Ok);
    SkivorId past = kNoSkivor;
    SkivorId working = kNoSkivor;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = 6 and COPS = 3"_q, &past), DbResult::Ok);
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = 7 and COPS = 3"_q, &working), DbResult::Ok);
    // Taking his team away is what makes this skivor one of the past; the other keeps his post at
    // team 7.
    ASSERT_EQ(DbExec("update SKVR set TGID = ? where CCID = ?"_q, kNoTeam, past), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from OCIS where CCID = ? or CCID = ?"_q, past, working), DbResult::Ok);
    const auto add = [](SkivorId skivor, TeamId where, int32_t season) {
        return DbExec("insert into OCIS set CCID = ?, TGID = ?, COPS = 3, SEYR = ?"_q, skivor, where, season);
    };
    ASSERT_EQ(add(past, 900, 1), DbResult::Ok);
    ASSERT_EQ(add(past, kFreeAgentTeam, 2), DbResult::Ok);
    ASSERT_EQ(add(past, 950, 3), DbResult::Ok);
    // The same team and season as the first row, so the two differ just in whether the skivor
    // still has a team.
    ASSERT_EQ(add(working, 900, 1), DbResult::Ok);

    ASSERT_EQ(StaffHistoryTeamIdsFix(), DbResult::Ok);
    const auto teamIn = [](SkivorId skivor, int32_t season) {
        return DbValueOr(-1, "select TGID from OCIS where CCID = ? and SEYR = ?"_q, skivor, season);
    };
    EXPECT_EQ(teamIn(past, 1), team);
    EXPECT_EQ(teamIn(past, 2), kFreeAgentTeam) << "the pool stays the pool";
    EXPECT_EQ(teamIn(past, 3), kNoTeam) << "a team that the franchise lacks";
    EXPECT_EQ(teamIn(working, 1), 900) << "only the skivors of the past";
}

}  // namespace
