// The stadium set-up of the home team's match: the stadium and sky items by the time of day (an open stadium's art
// must exist, a dome's is taken as it is), the ground from the weather, the team's art, the scene counts, the sky pair
// fallbacks, and the stored colours spread into colour words.
#include "match/setup/crowd.h"
#include "match/setup/match_teams.h"
#include "match/setup/stadium_statics.h"

#include "franchise/data/game_state.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace match {
namespace {

// Each five-bit channel gets a byte of its own and is multiplied by four, so a full channel of 31
// becomes 124, or 0x7C. The channel in the lowest bits ends up in the highest of the three colour
// bytes. The lowest bit alone sets 0x80 in the top byte.
TEST(StadiumColours, AStoredColourSpreadsItsChannelsOverTheWordsBytes)
{
    struct Case {
        uint16_t stored;
        uint32_t word;
    };
    constexpr Case kCases[] = {
        {0x0000, 0x00000000},
        {0x0001, 0x80000000},
        {0xFFFF, 0x807C7C7C},
        // Channels 3, 2 and 1 from the low end, with and without the intensity bit.
        {(1 << 11) | (2 << 6) | (3 << 1), 0x000C0804},
        {(1 << 11) | (2 << 6) | (3 << 1) | 1, 0x800C0804},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(StadiumColourWord(c.stored), c.word) << std::hex << c.stored;
}

using namespace franchise;

/// The items that the stadium data file holds, for the test at hand.
std::set<int32_t> storedItems;
// A plain function has no set of its own to look in, so it reads the one above; a test fills that
// before it builds, and an empty set means that no art is stored.
bool Stored(int32_t item)
{
    return storedItems.contains(item);
}

// One team is both home and away in the only game row, and its art numbers are fixed, so the tests
// of the build vary just the stadium, the weather and the stored items.
class StadiumSetupTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(DbExec("select TGID into ? from TEAM where TTYP = 0"_q, &team_), DbResult::Ok);
        ASSERT_EQ(DbExec("update TEAM set TTYP = 0, TEZ1 = 5, TEZ2 = 0, TMFL = 2, TCRP = 7, TGPT = 3 where TGID = ?"_q,
                         team_),
                  DbResult::Ok);
        ASSERT_EQ(DbExec("delete from GINF"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into GINF set SGID = ?, GHTG = ?, GATG = ?"_q, kStadium, team_, team_), DbResult::Ok);
        // An exhibition: no season week changes the art.
        ASSERT_EQ(AllowNoRow(DbExec("update MOIN set MTYP = 0"_q)), DbResult::Ok);
        ResetGameStateCaches();
        // The set outlives the test object, so without this the previous test's items would still
        // count as stored.
        storedItems.clear();
    }
    void TearDown() override
    {
        ResetGameStateCaches();
        FranchiseTest::TearDown();
    }
    // Type 0 is an open stadium and 1 a dome. The two colours are easy to find again: the 0xFFFF
    // comes back as 0x807C7C7C in stadiumColours[0], the 1 as 0x80000000 in stadiumColours[11].
    void SetStadium(int32_t number, int32_t type)
    {
        ASSERT_EQ(DbExec("update STAD set SRES = ?, STYP = ?, SGRT = 1, ST35 = 4, STfc = 0xFFFF, stcr = 1 "
                         "where SGID = ?"_q,
                         number, type, kStadium),
                  DbResult::Ok);
    }

    static constexpr int32_t kStadium = 3;
    int32_t team_ = 0;
};

TEST_F(StadiumSetupTest, AnOpenStadiumAtNightInTheRainShowsItsNightArtAndAWetField)
{
    SetStadium(33, 0);
    // Lighting phase 3 is night: it adds 8 to the day's stadium item, 33 * 12 = 396, and takes the
    // second of the two sky items. All of that is stored here, so no fallback applies and the
    // results are 404 and 715.
    storedItems = {33 * 12 + 8, 648 + 66, 648 + 67};
    StadiumWeather weather;
    weather.temperature = 40;
    weather.precipitation = 0.5f;
    weather.lightingPhase = 3;
    StadiumSetup setup;
    ASSERT_EQ(StadiumSetupBuild(setup, team_, weather, Stored), DbResult::Ok);

    EXPECT_EQ(setup.stadiumNumber, 33);
    EXPECT_EQ(setup.stadiumItem, 404);
    EXPECT_EQ(setup.skyItem, 715);
    EXPECT_EQ(setup.groundKind, 1);
    EXPECT_EQ(setup.groundCode, 52);
    EXPECT_EQ(setup.turfItem, 27 + 4);  // artificial turf, wet and warm
    EXPECT_EQ(setup.surfaceItemA, 770);
    EXPECT_EQ(setup.surfaceItemB, 770);
    EXPECT_EQ(setup.endZoneItem1, 5);
    EXPECT_EQ(setup.endZoneItem2, 5);  // no second end zone: the first on both
    EXPECT_EQ(setup.midfieldItem, 320);
    EXPECT_EQ(setup.tcrp, 7);
    EXPECT_EQ(setup.st35Item, 631);
    EXPECT_EQ(setup.goalPostItem, 647);
    EXPECT_EQ(setup.fixedItem, 761);
    EXPECT_EQ(setup.countA, 15);
    EXPECT_EQ(setup.countB, 0);
    EXPECT_EQ(setup.teamId, team_);
    EXPECT_EQ(setup.domed, 0);
    EXPECT_EQ(setup.fixedColours[2], 0x8000FFFFu);
    EXPECT_EQ(setup.stadiumColours[0], 0x807C7C7Cu);
    EXPECT_EQ(setup.stadiumColours[11], 0x80000000u);
    int32_t first = 0;
    int32_t second = 0;
    // The call is given neither the set-up nor the weather: it answers for the stadium built last,
    // so it has to follow StadiumSetupBuild.
    StadiumSkyPair(first, second);
    EXPECT_EQ(first, 714);
    EXPECT_EQ(second, 715);
}

TEST_F(StadiumSetupTest, MissingNightArtKeepsTheDayAndAMissingSkyTakesTheOther)
{
    SetStadium(33, 0);
    // Only the day's sky, 714, is stored. The night stadium 404 is missing, so the item goes back
    // to 396, which is taken although the set does not hold it either. Sky 715 is missing too, so
    // 714 stands in for it, in the set-up and in both halves of the pair.
    storedItems = {648 + 66};
    StadiumWeather weather;
    weather.temperature = 50;
    weather.lightingPhase = 3;
    StadiumSetup setup;
    ASSERT_EQ(StadiumSetupBuild(setup, team_, weather, Stored), DbResult::Ok);
    EXPECT_EQ(setup.stadiumItem, 396);
    EXPECT_EQ(setup.skyItem, 714);
    EXPECT_EQ(setup.groundKind, 0);
    EXPECT_EQ(setup.groundCode, 51);
    EXPECT_EQ(setup.surfaceItemA, 769);
    int32_t first = 0;
    int32_t second = 0;
    StadiumSkyPair(first, second);
    EXPECT_EQ(first, 714);
    EXPECT_EQ(second, 714);
}

TEST_F(StadiumSetupTest, ADomeTakesItsLightingWithoutLookingAndCoveredWeatherTintsTheField)
{
    // The same number 33 now gives stadium 212, which is multiplied by three instead of twelve.
    // The stored set stays empty, yet the night's 8 is still added: 212 * 3 + 8 = 644.
    SetStadium(33, 1);
    StadiumWeather weather;
    weather.kind = 2;
    weather.temperature = 20;
    weather.lightingPhase = 3;
    StadiumSetup setup;
    ASSERT_EQ(StadiumSetupBuild(setup, team_, weather, Stored), DbResult::Ok);
    EXPECT_EQ(setup.domed, 1);
    EXPECT_EQ(setup.stadiumNumber, 212);
    EXPECT_EQ(setup.stadiumItem, 212 * 3 + 8);
    EXPECT_EQ(setup.skyItem, 648 + 103);
    EXPECT_EQ(setup.groundKind, 5);
    EXPECT_EQ(setup.turfItem, 47);
    EXPECT_EQ(setup.groundCode, 55);
    EXPECT_EQ(setup.countA, 0);
    for (const uint32_t colour : setup.fixedColours)
        EXPECT_EQ(colour, 0x80141B24u);
    int32_t first = 0;
    int32_t second = 0;
    StadiumSkyPair(first, second);
    // Nothing is stored, and the pair comes out as 760 twice, not as the set-up's own skyItem of
    // 751.
    EXPECT_EQ(first, 760);
    EXPECT_EQ(second, 760);
}

TEST_F(StadiumSetupTest, TheStaticsStartKeepsTheHomeTeamsStadiumForTheMatchAndItsStopForgetsIt)
{
    SetStadium(33, 1);
    const StadiumWeather fair = StadiumWeatherOfMatch();
    EXPECT_EQ(fair.kind, 0) << "no weather record: a fair day";
    EXPECT_EQ(fair.precipitation, 0.0f);
    CrowdLevelClear();
    ASSERT_EQ(StadiumStaticsSetup(), DbResult::Ok);
    EXPECT_EQ(MatchStadiumSetup().teamId, team_) << "GINF's home team";
    EXPECT_GE(CrowdLevel(), 35) << "the start computes the match's crowd";
    EXPECT_LE(CrowdLevel(), 100);
    EXPECT_EQ(MatchStadiumSetup().domed, 1);
    EXPECT_EQ(MatchStadiumSetup().stadiumNumber, 212);
    EXPECT_EQ(MatchStadiumSetup().endZoneItem1, 5);
    StaticsRelease();
    EXPECT_EQ(MatchStadiumSetup().teamId, 0);

    ASSERT_EQ(DbExec("delete from GINF"_q), DbResult::Ok);
    EXPECT_NE(StadiumStaticsSetup(), DbResult::Ok) << "no game to set the stadium up for";
    EXPECT_EQ(MatchStadiumSetup().stadiumNumber, 0);
}

TEST_F(StadiumSetupTest, TheMatchTeamsReadBothRowsAndAMissingRowLeavesItsTeamWithoutATOID)
{
    constexpr int32_t kTeamWithoutRow = 1000;
    int32_t toid = 0;
    ASSERT_EQ(DbExec("select TOID into ? from TEAM where TGID = ?"_q, &toid, team_), DbResult::Ok);
    // Only the home side changes; the away side keeps team_ from SetUp, whose row exists.
    ASSERT_EQ(DbExec("update GINF set GHTG = ?"_q, kTeamWithoutRow), DbResult::Ok);
    EXPECT_EQ(TeamDbLoad(), DbResult::Ok) << "a team without a row is no failure";
    EXPECT_EQ(TeamDbToid(0), kNoTeam);
    EXPECT_EQ(TeamDbToid(1), toid) << "the away team is read after the home team's missing row";
    // The team ids decide this, not the TOIDs: slot 0 holds team 1000 while its TOID is kNoTeam.
    EXPECT_TRUE(TeamDbBothSet());
    EXPECT_EQ(TeamDbSlotOfTeam(kTeamWithoutRow), 0);
    EXPECT_EQ(TeamDbSlotOfTeam(team_), 1);
    // A team in neither slot gives 2, one past the last slot, so the result must be checked before
    // it serves as an index.
    EXPECT_EQ(TeamDbSlotOfTeam(kTeamWithoutRow + 1), 2);

    TeamDbClear();
    EXPECT_EQ(TeamDbTeamId0(), kNoTeam);
    EXPECT_EQ(TeamDbToid(1), kNoTeam);
    EXPECT_FALSE(TeamDbBothSet());
}

}  // namespace
}  // namespace match
