// The league's stars: a veteran with top ratings becomes one by the record of his seasons, and a faded one is one no
// more.
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/star_players.h"
#include "franchise/season/franchise_open.h"
#include "support/franchise/franchise_fixture.h"

#include <set>
#include <utility>
#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

class StarPlayersTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_EQ(DbExec("select SEYR into ? from SEAI"_q, &season), DbResult::Ok);
        ASSERT_EQ(AllowNoRow(DbExec("update PLAY set PICN = 0"_q)), DbResult::Ok);
    }

    void TearDown() override
    {
        LeagueStructureFree();
        FranchiseTest::TearDown();
    }

    /// A free agent of that position who meets every floor and has played enough, with no seasons on record. As a
    /// free agent no team fact earns him a point.
    PlayerId Veteran(int32_t position)
    {
        PlayerId player = kNoPlayer;
        EXPECT_EQ(DbExec("select PGID into ? from PLAY where PPOS = ?"_q, &player, position), DbResult::Ok);
        EXPECT_EQ(DbExec("update PLAY set TGID = ?, PYRP = 6, POVR = 95, PAWR = 95, PTHP = 95, PCAR = 95, PBTK = 95 "
                         "where PGID = ?"_q,
                         kFreeAgentTeam, player),
                  DbResult::Ok);
        for (const auto query : {"delete from PSOF where PGID = ?"_q, "delete from AYPL where PGID = ?"_q,
                                 "delete from PCNG where PGID = ?"_q})
            EXPECT_EQ(AllowNoRow(DbExec(query, player)), DbResult::Ok);
        EXPECT_EQ(DbExec("insert into PCNG set PGID = ?, cgmp = 40, cgms = 30"_q, player), DbResult::Ok);
        return player;
    }

    bool IsStar(PlayerId player) const { return DbValueOr(0, "select PICN from PLAY where PGID = ?"_q, player) == 1; }

    int32_t season = 0;
};

TEST_F(StarPlayersTest, AHalfbackNeedsTwoRunsOfThreeStrongSeasons)
{
    struct Season {
        int32_t yards;
        int32_t touchdowns;
    };
    struct Case {
        std::vector<Season> seasons;
        bool star;
    };
    const Case cases[] = {
        {{{1000, 8}, {1100, 9}, {1200, 8}}, true},
        {{{1000, 8}, {1000, 8}, {1000, 8}, {400, 2}}, true},   // a run of three stays
        {{{1000, 8}, {1000, 8}, {400, 2}, {1000, 8}}, false},  // a run of two is broken
        {{{1000, 7}, {1000, 7}, {1000, 7}}, false},            // only the yards count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seasons.size() * 10 + (c.star ? 1 : 0));
        const PlayerId back = Veteran(1);
        ASSERT_EQ(DbExec("update PLAY set PICN = 0 where PGID = ?"_q, back), DbResult::Ok);
        // Seasons long past, so that he leads the league in none of this year's statistics.
        int32_t year = season - 10;
        for (const Season& s : c.seasons)
            ASSERT_EQ(DbExec("insert into PSOF set PGID = ?, SEYR = ?, suya = ?, sutd = ?"_q, back, year++, s.yards,
                             s.touchdowns),
                      DbResult::Ok);
        ASSERT_EQ(StarPlayersChoose(), DbResult::Ok);
        EXPECT_EQ(IsStar(back), c.star);
    }
}

TEST_F(StarPlayersTest, AQuarterbackBelowSeventyFiveAsPasserIsNeverAStar)
{
    // Four seasons of 3000 yards and 25 touchdowns; only the interceptions differ.
    for (const auto& [interceptions, star] : {std::pair{2, true}, std::pair{10, false}}) {
        SCOPED_TRACE(interceptions);
        const PlayerId passer = Veteran(0);
        ASSERT_EQ(DbExec("update PLAY set PICN = 0 where PGID = ?"_q, passer), DbResult::Ok);
        for (int32_t i = 0; i < 4; ++i)
            ASSERT_EQ(DbExec("insert into PSOF set PGID = ?, SEYR = ?, saat = 600, sacm = 300, saya = 3000, satd = 25, "
                             "sain = ?"_q,
                             passer, season - 10 + i, interceptions),
                      DbResult::Ok);
        ASSERT_EQ(StarPlayersChoose(), DbResult::Ok);
        EXPECT_EQ(IsStar(passer), star);
    }
}

TEST_F(StarPlayersTest, AStarWhoseOverallFallsBelowSeventyFiveLosesTheMark)
{
    PlayerId faded = kNoPlayer;
    PlayerId holding = kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID <= ? and PPOS = 5"_q, &faded, kLastLeagueTeam),
              DbResult::Ok);
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID <= ? and PPOS = 6"_q, &holding, kLastLeagueTeam),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set PICN = 1, POVR = 74 where PGID = ?"_q, faded), DbResult::Ok);
    ASSERT_EQ(DbExec("update PLAY set PICN = 1, POVR = 75 where PGID = ?"_q, holding), DbResult::Ok);
    ASSERT_EQ(StarPlayersChoose(), DbResult::Ok);
    EXPECT_FALSE(IsStar(faded));
    EXPECT_TRUE(IsStar(holding));
}

TEST_F(StarPlayersTest, TheYearsAwardsHaveOneWinnerForEachAwardOfTheLeagueAndOfEachConference)
{
    ASSERT_EQ(AllowNoRow(DbExec("delete from AYPL"_q)), DbResult::Ok);
    FranSetOpenMode(FranOpenMode::New);
    ASSERT_EQ(YearAwardsRecord(season), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from AYPL"_q), 0);

    FranSetOpenMode(FranOpenMode::Resume);
    ASSERT_EQ(YearAwardsRecord(season), DbResult::Ok);
    std::set<std::pair<int32_t, int32_t>> seen;
    int32_t category = 0;
    int32_t group = 0;
    int32_t year = 0;
    DbScan rows("select PAat into ?, CGID into ?, SEYR into ? from AYPL"_q, &category, &group, &year);
    while (rows.Next()) {
        EXPECT_EQ(year, season);
        EXPECT_TRUE(seen.insert({category, group}).second) << category << " " << group;
        EXPECT_LT(category, 13);
    }
    EXPECT_EQ(AllowNoRow(rows.Result()), DbResult::Ok);
    // The league's most valuable player at least is named.
    EXPECT_TRUE(seen.contains({0, 3}));
}

}  // namespace
