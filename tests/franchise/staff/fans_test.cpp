// What the fans expect at the start of a season, and the season's averages at its end.
#include "franchise/staff/owner/fans.h"
#include "franchise/staff/owner/owner_model.h"
#include "franchise/staff/owner/owner_season.h"
#include "franchise/staff/owner/owner_tasks.h"
#include "support/franchise/franchise_fixture.h"

#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// Clears OTIS and sets SEST to 1 before each test, so an expectation read back comes from a
// statement or a season start in the test itself. Tests pick teams by their position in the scan,
// not by fixed identifiers.
class FansTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        TeamId team = kNoTeam;
        // Next puts each TGID into the bound variable, overwriting the one before, so it is copied
        // into the list on each pass.
        DbScan rows("select TGID into ? from TEAM where TGID < ?"_q, &team, kFreeAgentTeam);
        while (rows.Next())
            teams.push_back(team);
        // The loop ends on an error as well as after the last row, so the result is checked here,
        // with running out of rows accepted.
        ASSERT_EQ(AllowNoRow(rows.Result()), DbResult::Ok);
        // The tests index up to teams[2].
        ASSERT_GE(teams.size(), 3U);
        ASSERT_EQ(DbExec("delete from OTIS"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update SEAI set SEST = 1"_q), DbResult::Ok);
    }

    // A missing row gives -1, which lies outside the 1 to 99 range of an expectation and so cannot
    // pass for a real one.
    int32_t Expectation(TeamId team, int32_t season)
    {
        return DbValueOr(-1, "select OWFE from OTIS where TGID = ? and SEYR = ?"_q, team, season);
    }

    int32_t Rating(TeamId team) { return DbValueOr(-1, "select TROV from TEAM where TGID = ?"_q, team); }

    std::vector<TeamId> teams;
};

TEST_F(FansTest, InTheFirstSeasonEachTeamIsJudgedByItsOwnRecord)
{
    const TeamId unproven = teams[0];
    // The team with a record is taken from behind two without one, so state left over from a team
    // lacking a record would show up in its result.
    const TeamId proven = teams[2];
    // Season 0 looks one year back, to SEYR -1. With these rows gone, the insert below leaves a
    // single team with a record to be judged by.
    ASSERT_EQ(DbExec("delete from OTRS where SEYR = -1"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into OTRS set TGID = ?, SEYR = -1, TSRW = 13, TSRO = 3, TSRI = 0"_q, proven),
              DbResult::Ok);
    ASSERT_EQ(OwnerSeasonStartFans(0), DbResult::Ok);
    // Without a record, three quarters of the rating is expected, rounded down and kept within 1
    // to 99: a rating of 70 gives 52, and a rating of 1 gives 1 instead of 0.
    EXPECT_EQ(Expectation(unproven, 0), std::clamp(Rating(unproven) * 75 / 100, 1, 99));
    EXPECT_EQ(Expectation(teams[1], 0), std::clamp(Rating(teams[1]) * 75 / 100, 1, 99));
    EXPECT_EQ(Expectation(proven, 0), OwnerRecordRating(13, 3, 0, Rating(proven)))
        << "a team without a record before it does not spoil those after it";
    EXPECT_EQ(DbCount("select * from OTIW"_q), 0);
    EXPECT_EQ(DbValueOr(-1, "select OWFI from TEAM where TGID = ?"_q, proven), kNoPromotion);
    EXPECT_EQ(DbValueOr(-1, "select ONFD from TEAM where TGID = ?"_q, proven), 1);

    // Outside the preseason nothing happens.
    ASSERT_EQ(DbExec("update SEAI set SEST = 0"_q), DbResult::Ok);
    // The 7 is a marker: a start that still did its work with SEST at 0 would write the
    // expectation anew and replace it.
    ASSERT_EQ(DbExec("update OTIS set OWFE = 7"_q), DbResult::Ok);
    ASSERT_EQ(OwnerSeasonStartFans(0), DbResult::Ok);
    EXPECT_EQ(Expectation(proven, 0), 7);
}

TEST_F(FansTest, LaterSeasonsAddWhatIsNewAboutTheTeam)
{
    constexpr int32_t kSeason = 3;
    const TeamId team = teams[1];
    ASSERT_EQ(DbExec("update TEAM set TPSW = 8, TPSL = 8, TPST = 0, TROV = 60 where TGID = ?"_q, team), DbResult::Ok);
    // This is the part of the expectation that comes from the record alone. Subtracting it below
    // leaves what the novelties add.
    const int32_t record = OwnerRecordRating(8, 8, 0, 60);
    SkivorId head = kNoSkivor;
    ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = 0"_q, &head, team), DbResult::Ok);
    // Three novelties are controlled here: the head skivor loses his past rows, the players get
    // PYWT 1 so that none is a rookie, and the plans in OTRL are removed. The first run therefore
    // measures the head skivor by himself.
    ASSERT_EQ(DbExec("delete from OCIS where CCID = ?"_q, head), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set PYWT = 1 where TGID = ?"_q, team), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from OTRL where TGID = ?"_q, team), DbResult::Ok);

    ASSERT_EQ(OwnerSeasonStartFans(kSeason), DbResult::Ok);
    const int32_t newHeadSkivor = Expectation(team, kSeason) - record;
    EXPECT_GT(newHeadSkivor, 0) << "a head skivor who led no team last season excites the fans";

    // A row for the season before, with the same team, makes the head skivor a familiar face and
    // removes his bonus from the next run.
    ASSERT_EQ(DbExec("insert into OCIS set CCID = ?, TGID = ?, COPS = 0, SEYR = ?"_q, head, team, kSeason - 1),
              DbResult::Ok);
    PlayerId rookie = kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = ?"_q, &rookie, team), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set PYWT = 0, PDRO = 1, PDPI = 1 where PGID = ?"_q, rookie), DbResult::Ok);
    // The start is repeated for the same season, so its new result has to take the place of the
    // earlier one.
    ASSERT_EQ(OwnerSeasonStartFans(kSeason), DbResult::Ok);
    const int32_t firstPick = Expectation(team, kSeason) - record;
    EXPECT_GT(firstPick, 0) << "so does the first pick of the draft";

    ASSERT_EQ(DbExec("insert into OTRL set TGID = ?, ORPS = 3, OBPS = 0"_q, team), DbResult::Ok);
    ASSERT_EQ(OwnerSeasonStartFans(kSeason), DbResult::Ok);
    // The rookie is still in place, so the strict comparison holds only if the plan adds something
    // on top of him.
    EXPECT_GT(Expectation(team, kSeason) - record, firstPick) << "and a new home";
}

TEST_F(FansTest, TheAttendanceAverageLeavesOutWeeksWithoutAHomeGame)
{
    const TeamId team = teams[0];
    // The averages take no season argument. The year set here is the one whose OTIS rows are read
    // below.
    ASSERT_EQ(DbExec("update SEAI set SEST = 0, SEYR = 4"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from OTIW"_q), DbResult::Ok);
    // Each pair is support, then attendance. Support averages over the four weeks: 221 / 4 =
    // 55.25, stored as 55. Attendance of 0 and 5 counts as no home game, leaving (60 + 80) / 2 =
    // 70; counting the 5 would give 48.
    constexpr std::array<std::pair<int32_t, int32_t>, 4> kWeeks = {{{40, 0}, {50, 5}, {60, 60}, {71, 80}}};
    for (size_t week = 0; week < kWeeks.size(); ++week)
        ASSERT_EQ(DbExec("insert into OTIW set TGID = ?, SEWN = ?, OWFS = ?, OWFA = ?"_q, team, week,
                         kWeeks[week].first, kWeeks[week].second),
                  DbResult::Ok);
    std::vector<OwnerEvent> events;
    // The lambda refers to the local vector, so the hook must be cleared before the vector goes
    // out of scope.
    OwnerEventHookSet([&](OwnerEvent event, int32_t, TeamId, StadiumId, CityId) { events.push_back(event); });
    ASSERT_EQ(OwnerSeasonFanAverages(), DbResult::Ok);
    OwnerEventHookClear();
    EXPECT_EQ(DbValueOr(-1, "select OWFS from OTIS where TGID = ? and SEYR = 4"_q, team), 55);
    EXPECT_EQ(DbValueOr(-1, "select OWFA from OTIS where TGID = ? and SEYR = 4"_q, team), 70);
    // The expected 0 differs from the fallback of -1, so a team without weeks must still get a
    // row.
    EXPECT_EQ(DbValueOr(-1, "select OWFA from OTIS where TGID = ? and SEYR = 4"_q, teams[1]), 0) << "no games";
    // Each event is expected once for the whole run, not once per team, with support ahead of
    // attendance.
    EXPECT_EQ(events, (std::vector{OwnerEvent::FanSupportAverages, OwnerEvent::AttendanceAverages}));
}

// Adds a known past to the base fixture: support of 60 in season 2, a head skivor who was already
// there and no rookies. What changes the support in season 3 is then the plan a test sets.
class FanSupportTest : public FansTest {
protected:
    void SetUp() override
    {
        // The base must run first because it fills the list that the team is taken from.
        FansTest::SetUp();
        team = teams[1];
        ASSERT_EQ(DbExec("update MOIN set MCSA = 4"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("update MOPT set OMRE = 1"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from OTIW"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from OWMI"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into OWMI set OWRI = 0, OWOI = 1.0"_q), DbResult::Ok);
        // No new faces: last season's head skivor, and no rookies.
        SkivorId head = kNoSkivor;
        ASSERT_EQ(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = 0"_q, &head, team), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into OCIS set CCID = ?, TGID = ?, COPS = 0, SEYR = ?"_q, head, team, kSeason - 1),
                  DbResult::Ok);
        ASSERT_EQ(DbExec("update PLAY set PYWT = 1 where TGID = ?"_q, team), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into OTIS set TGID = ?, SEYR = ?, OWFS = 60"_q, team, kSeason - 1), DbResult::Ok);
    }

    // The old row is deleted first, so a team has one plan at a time and successive calls in a
    // test do not add up.
    void Plan(int32_t move, int32_t stadium)
    {
        ASSERT_EQ(DbExec("delete from OTRL where TGID = ?"_q, team), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into OTRL set TGID = ?, ORPS = ?, OBPS = ?, ORSC = 0"_q, team, move, stadium),
                  DbResult::Ok);
    }

    // Uses EXPECT because ASSERT returns without a value and cannot be used in a function that
    // returns one. The starting -1 makes an unwritten result stand out.
    int32_t Support(int32_t season, int32_t week)
    {
        int32_t support = -1;
        EXPECT_EQ(OwnerFanSupport(team, season, week, support), DbResult::Ok);
        return support;
    }

    static constexpr int32_t kSeason = 3;
    TeamId team = kNoTeam;
};

TEST_F(FanSupportTest, BeforeItsFirstGameATeamIsSupportedByItsRating)
{
    // The values fit 30 plus half the rating, rounded down: 99 gives 30 + 49 = 79, 50 gives 55 and
    // 0 gives 30.
    constexpr std::array<std::pair<int32_t, int32_t>, 3> kRatings = {{{99, 79}, {50, 55}, {0, 30}}};
    for (const auto& [rating, support] : kRatings) {
        ASSERT_EQ(DbExec("update TEAM set TROV = ? where TGID = ?"_q, rating, team), DbResult::Ok);
        EXPECT_EQ(Support(0, 0), support) << "rating " << rating;
        EXPECT_EQ(Support(0, 4), support) << "a week without the one before falls back on the rating";
    }
    // Week 4 looks at week 3, so this row now takes precedence over the rating.
    ASSERT_EQ(DbExec("insert into OTIW set TGID = ?, SEWN = 3, OWFS = 64"_q, team), DbResult::Ok);
    EXPECT_EQ(Support(0, 4), 64);
    ASSERT_EQ(DbExec("update MOIN set MCSA = 7"_q), DbResult::Ok);
    // The row of 64 for week 3 is still there, but with MCSA at 7 the season's 60 from OTIS is
    // used instead.
    EXPECT_EQ(Support(kSeason - 1, 4), 60) << "outside the weeks of games, the season's average";
}

TEST_F(FanSupportTest, AMoveOrANewStadiumChangesWhatLastSeasonLeaves)
{
    Plan(0, 0);
    EXPECT_EQ(Support(kSeason, 0), 60);
    Plan(1, 0);
    EXPECT_EQ(Support(kSeason, 0), 30) << "an approved move halves it";
    Plan(2, 0);
    EXPECT_EQ(Support(kSeason, 0), 45);
    ASSERT_EQ(DbExec("update OTIS set OWFS = 30 where TGID = ?"_q, team), DbResult::Ok);
    // Doubling last season's 30 would give only 60. The expected 99 shows that this plan starts
    // from 50 here: 2.0 x 50 = 100, cut to 99.
    Plan(3, 0);
    EXPECT_EQ(Support(kSeason, 0), 99) << "2.0 x 50, kept at 99";
    Plan(0, 3);
    // 30 x 1.25 = 37.5, rounded down.
    EXPECT_EQ(Support(kSeason, 0), 37) << "a new stadium adds a quarter to 30 when the sponsor pays nothing";

    float ratio = 0;
    // 600 and 400 cover the whole 1000. In the second call 300 and 200 leave 500 open, so the
    // ratio must fall strictly between the two ends.
    ASSERT_EQ(OwnerPublicVoteRatio(team, 1000, 600, 400, ratio), DbResult::Ok);
    EXPECT_EQ(ratio, 100.0F) << "nothing is left for the public to pay";
    ASSERT_EQ(OwnerPublicVoteRatio(team, 1000, 300, 200, ratio), DbResult::Ok);
    EXPECT_GT(ratio, 0.0F);
    EXPECT_LT(ratio, 100.0F);
}

}  // namespace
