// A new year for the players: a year older, a year deeper into the career and the contract.
#include "franchise/data/on_demand.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/career_phase.h"
#include "franchise/personnel/players/player_records.h"
#include "franchise/personnel/players/year_end.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace franchise {
namespace {

class PlayerYearTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(PosSchemesLoad(), DbResult::Ok);
        ASSERT_EQ(CareerSpansLoad(), DbResult::Ok);
        DbScan rows("select PGID into ? from PLAY where PPOS = ? and TGID <= ? order by PGID"_q, &found,
                    static_cast<int32_t>(Position::QB), kLastLeagueTeam);
        for (PlayerId* player : {&veteran, &expiring, &prospect}) {
            ASSERT_TRUE(rows.Next());
            *player = found;
        }
    }
    void TearDown() override
    {
        CareerSpansFree();
        test::FranchiseTest::TearDown();
    }

    static void Set(PlayerId player, const DbValueList& values)
    {
        ASSERT_EQ(DbUpdate(DbTableList("PLAY"_cc), DbCol("PGID"_cc) == player, values), DbResult::Ok);
    }
    static int32_t Get(PlayerId player, FourCc field)
    {
        return DbSelectOneValue(DbTableList("PLAY"_cc), DbCol("PGID"_cc) == player, field).value_or(-1);
    }

    PlayerId found = 0;
    PlayerId veteran = 0;
    PlayerId expiring = 0;
    PlayerId prospect = 0;
};

TEST_F(PlayerYearTest, TheCapFigureOfTheSeasonThatEndedIsKeptForTheNext)
{
    Set(veteran, {{"PCON"_cc, 4}, {"PCYL"_cc, 3}, {"PCSA"_cc, 410}, {"PSA2"_cc, 500}, {"PSB2"_cc, 20}, {"LYCP"_cc, 7}});
    Set(expiring, {{"PCON"_cc, 3}, {"PCYL"_cc, 1}, {"PCSA"_cc, 300}, {"LYCP"_cc, 280}});
    Set(prospect, {{"TGID"_cc, kFreeAgentTeam}, {"PCON"_cc, 0}, {"PCYL"_cc, 0}, {"PCSA"_cc, 0}, {"LYCP"_cc, 150}});
    ASSERT_EQ(PlayerYearAdvance(), DbResult::Ok);
    struct Case {
        PlayerId player;
        int32_t lastSeason;
        int32_t thisSeason;
    };
    const Case cases[] = {
        {veteran, 410, 520},  // under contract: last season's figure, and the next year's
        {expiring, 300, 0},   // the contract ran out: what he was paid stays on record
        {prospect, 0, 0},     // unsigned all season: nothing to remember
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Get(c.player, "LYCP"_cc), c.lastSeason) << c.player;
        EXPECT_EQ(Get(c.player, "PCSA"_cc), c.thisSeason) << c.player;
    }
}

TEST_F(PlayerYearTest, AgesCareersAndContractsMoveOnAYear)
{
    Set(veteran, {{"PAGE"_cc, 30},
                  {"PYRP"_cc, 6},
                  {"PYWT"_cc, 2},
                  {"PCON"_cc, 4},
                  {"PCYL"_cc, 4},
                  {"PSA1"_cc, 500},
                  {"PSB1"_cc, 120},
                  {"PSA0"_cc, 1},
                  {"PSB0"_cc, 1}});
    Set(expiring,
        {{"PCON"_cc, 3}, {"PCYL"_cc, 1}, {"PTSA"_cc, 900}, {"PSBO"_cc, 90}, {"PCSA"_cc, 300}, {"PFHO"_cc, 1}});
    Set(prospect, {{"TGID"_cc, kDraftPoolTeam}, {"PAGE"_cc, 21}, {"PYRP"_cc, 0}, {"PYWT"_cc, 0}});
    ASSERT_EQ(PlayerYearAdvance(), DbResult::Ok);

    EXPECT_EQ(Get(veteran, "PAGE"_cc), 31);
    EXPECT_EQ(Get(veteran, "PYRP"_cc), 7);
    EXPECT_EQ(Get(veteran, "PYWT"_cc), 3);
    EXPECT_EQ(Get(veteran, "PCYL"_cc), 3);
    EXPECT_EQ(Get(veteran, "PCSA"_cc), 620);  // the second year of four
    // 31 with 7 years: he counts 7 either way; the phase follows the position's spans.
    const std::optional<int32_t> improving =
        DbSelectOneValue(DbTableList("PLCP"_cc), DbCol("PDRP"_cc) == RosterPosition::QB, "PCIY"_cc);
    const std::optional<int32_t> peak =
        DbSelectOneValue(DbTableList("PLCP"_cc), DbCol("PDRP"_cc) == RosterPosition::QB, "PCPY"_cc);
    ASSERT_TRUE(improving && peak);
    constexpr int32_t kYears = 7;
    EXPECT_EQ(Get(veteran, "PCPH"_cc), kYears < *improving ? 0 : kYears < *improving + *peak ? 1 : 2);

    EXPECT_EQ(Get(expiring, "PCYL"_cc), 0);
    EXPECT_EQ(Get(expiring, "PCON"_cc), 3);
    for (const FourCc field : {"PTSA"_cc, "PSBO"_cc, "PCSA"_cc, "PFHO"_cc})
        EXPECT_EQ(Get(expiring, field), 0) << core::ToString(field);

    EXPECT_EQ(Get(prospect, "PAGE"_cc), 21);
    EXPECT_EQ(Get(prospect, "PYRP"_cc), 0);
    EXPECT_EQ(Get(prospect, "PYWT"_cc), 0);
}

// Who retires: the position's retirement age and rate against age, years and rating, and the player's pride.
TEST_F(PlayerYearTest, RetirementsFollowAgeYearsRatingAndPride)
{
    ASSERT_EQ(RetirementAgesLoad(), DbResult::Ok);
    const OnDemandTable ages("PLRP"_cc);
    ASSERT_EQ(ages.Result(), DbResult::Ok);
    // A position at which a player can decline by 100 per cent or more before his 18th year.
    int32_t position = -1;
    int32_t age = 0;
    int32_t rate = 0;
    {
        int32_t each = 0;
        int32_t eachAge = 0;
        int32_t eachRate = 0;
        DbScan rows("select PPOS into ?, PAGE into ?, RERA into ? from PLRP order by PPOS"_q, &each, &eachAge,
                    &eachRate);
        while (rows.Next())
            if (position < 0 && eachRate > 0 && eachAge - 1 + (99 + eachRate) / eachRate - 24 < 18 &&
                IsPlayerPosition(static_cast<Position>(each))) {
                position = each;
                age = eachAge;
                rate = eachRate;
            }
        ASSERT_EQ(rows.Result(), DbResult::Ok);
    }
    ASSERT_GE(position, 0) << "no position of the starter tables allows the case";
    ASSERT_EQ(DbExec("update PLAY set PCPH = 0"_q), DbResult::Ok);
    ASSERT_EQ(AllowNoRow(DbExec("delete from INJY"_q)), DbResult::Ok);

    // Old enough that his decline takes 100 per cent or more, yet short of 18 years: his rating counts for nothing.
    const int32_t oldAge = age - 1 + (99 + rate) / rate;
    Set(veteran,
        {{"PPOS"_cc, position}, {"PCPH"_cc, 2}, {"PAGE"_cc, oldAge}, {"PYRP"_cc, 0}, {"POVR"_cc, 99}, {"PLPL"_cc, 50}});
    // A year short of the age keeps anybody, whatever his years.
    Set(expiring, {{"PPOS"_cc, position},
                   {"PCPH"_cc, 2},
                   {"PAGE"_cc, age - 1},
                   {"PYRP"_cc, 30},
                   {"POVR"_cc, 10},
                   {"PLPL"_cc, 0}});
    // Eighteen years are enough at the age.
    Set(prospect,
        {{"PPOS"_cc, position}, {"PCPH"_cc, 2}, {"PAGE"_cc, age}, {"PYRP"_cc, 18}, {"POVR"_cc, 99}, {"PLPL"_cc, 0}});
    ASSERT_EQ(RetirementChoose(), DbResult::Ok);

    std::vector<PlayerId> listed;
    PlayerId player = kNoPlayer;
    int32_t slots = 0;
    DbScan rows("select PGID into ?, RTDS into ? from PRTS order by PGID"_q, &player, &slots);
    while (rows.Next()) {
        listed.push_back(player);
        EXPECT_TRUE(slots == 48 || slots == 96 || slots == 144) << slots;  // one to three days
    }
    ASSERT_EQ(rows.Result(), DbResult::Ok);
    std::vector<PlayerId> expected{veteran, prospect};
    std::ranges::sort(expected);
    EXPECT_EQ(listed, expected);

    // A second choice replaces the first list; a player of more pride (87: 86 after scaling) goes only on a draw.
    Set(veteran, {{"PLPL"_cc, 87}});
    int32_t kept = 0;
    constexpr int32_t kTries = 40;
    for (int32_t i = 0; i < kTries; ++i) {
        ASSERT_EQ(RetirementChoose(), DbResult::Ok);
        kept += DbExists("select * from PRTS where PGID = ?"_q, veteran) ? 0 : 1;
        EXPECT_EQ(DbCount("select * from PRTS where PGID = ?"_q, prospect), 1);
    }
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, kTries);
}

TEST_F(PlayerYearTest, RetiredPlayersGoAndThePoolIsTrimmedToSize)
{
    ASSERT_EQ(DbExec("insert into PLRT set PGID = ?, TOID = ?"_q, veteran, kFreeAgentTeam), DbResult::Ok);
    ASSERT_EQ(RetiredPlayersRemove(), DbResult::Ok);
    EXPECT_FALSE(DbExists("select * from PLAY where PGID = ?"_q, veteran));
    EXPECT_EQ(DbCount("select * from PLRT"_q), 0);

    const int32_t players = DbCount("select * from PLAY"_q);
    const int32_t full = LeagueTeamCount() * 55;
    const int32_t freeAgents = DbCount("select * from PLAY where TGID = ?"_q, kFreeAgentTeam);
    ASSERT_GT(freeAgents, 4);
    // A pool as large as there are players beyond full rosters: nobody goes.
    ASSERT_EQ(DbExec("update MOPT set MMFA = ?"_q, players - full), DbResult::Ok);
    ASSERT_EQ(FreeAgentPoolTrim(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from PLAY"_q), players);

    // Four too many: four unsigned players go, and a created player is never one of them.
    PlayerId created = kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = ? order by POVR"_q, &created, kFreeAgentTeam),
              DbResult::Ok);
    Set(created, {{"POID"_cc, kFirstCreatedIdentity}, {"POVR"_cc, 0}});
    ASSERT_EQ(DbExec("update MOPT set MMFA = ?"_q, players - full - 4), DbResult::Ok);
    ASSERT_EQ(FreeAgentPoolTrim(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from PLAY"_q), players - 4);
    EXPECT_EQ(DbCount("select * from PLAY where TGID = ?"_q, kFreeAgentTeam), freeAgents - 4);
    EXPECT_TRUE(DbExists("select * from PLAY where PGID = ?"_q, created));
}

}  // namespace
}  // namespace franchise
