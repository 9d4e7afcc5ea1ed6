// The starter league's tables of stadiums and cities: every team rating and market size finds what it is worth to a
// city and what a city offers, every city and stadium has its keenness and upkeep, and upgrades and sponsors are there
// to be had.
#include "franchise/data/on_demand.h"
#include "support/franchise/franchise_fixture.h"

namespace {

using namespace franchise;
using test::FranchiseTest;

constexpr int32_t kSmallestMarket = 1;
constexpr int32_t kLargestMarket = 100;
constexpr int32_t kHighestRating = 127;

TEST_F(FranchiseTest, EveryTeamRatingAndMarketFindsOneWorthAndOneOfferOfEachKind)
{
    const OnDemandTable worth("ORCA"_cc);
    const OnDemandTable offers("ORPI"_cc);
    ASSERT_EQ(worth.Result(), DbResult::Ok);
    ASSERT_EQ(offers.Result(), DbResult::Ok);
    for (int32_t market = kSmallestMarket; market <= kLargestMarket; ++market) {
        for (int32_t rating = 0; rating <= kHighestRating; ++rating) {
            EXPECT_EQ(DbCount("select * from ORCA where TROM <= ? and TROX >= ? and CTDI <= ? and CTDX >= ?"_q, rating,
                              rating, market, market),
                      1)
                << rating << " " << market;
        }
        uint32_t plainYears = 0;
        uint32_t plainIncome = 0;
        uint32_t courtingYears = 0;
        uint32_t courtingIncome = 0;
        ASSERT_EQ(DbExec("select OWRY into ?, OWRC into ? from ORPI where CTDI <= ? and CTDX >= ? and ORCO = 0"_q,
                         &plainYears, &plainIncome, market, market),
                  DbResult::Ok)
            << market;
        ASSERT_EQ(DbExec("select OWRY into ?, OWRC into ? from ORPI where CTDI <= ? and CTDX >= ? and ORCO = 1"_q,
                         &courtingYears, &courtingIncome, market, market),
                  DbResult::Ok)
            << market;
        EXPECT_GT(plainYears, 0u) << market;
        // A city that courts a team never offers less than one that doesn't.
        EXPECT_GE(courtingIncome, plainIncome) << market;
    }
}

TEST_F(FranchiseTest, EveryCityAndStadiumHasItsKeennessAndUpkeep)
{
    const OnDemandTable keenness("OWCI"_cc);
    const OnDemandTable upkeep("OWSM"_cc);
    ASSERT_EQ(keenness.Result(), DbResult::Ok);
    ASSERT_EQ(upkeep.Result(), DbResult::Ok);
    ASSERT_GT(DbCount("select * from CITY"_q), 0);
    uint32_t id = 0;
    DbScan cities("select CYID into ? from CITY"_q, &id);
    while (cities.Next()) {
        float factor = 0;
        ASSERT_EQ(DbExec("select CIAA into ? from OWCI where CYID = ?"_q, &factor, id), DbResult::Ok) << id;
        EXPECT_GT(factor, 0.5f) << id;
        EXPECT_LT(factor, 2.0f) << id;
    }
    EXPECT_EQ(cities.Result(), DbResult::Ok);
    DbScan stadiums("select SGID into ? from STAD"_q, &id);
    while (stadiums.Next()) {
        uint32_t cost = 0;
        ASSERT_EQ(DbExec("select OWEM into ? from OWSM where SGID = ?"_q, &cost, id), DbResult::Ok) << id;
        EXPECT_GT(cost, 0u) << id;
    }
    EXPECT_EQ(stadiums.Result(), DbResult::Ok);
}

TEST_F(FranchiseTest, UpgradesSponsorsAndPromotionsAreThereToBeHad)
{
    const OnDemandTable upgrades("OSUI"_cc);
    const OnDemandTable sponsors("OSSI"_cc);
    const OnDemandTable promotions("OWFI"_cc);
    for (const OnDemandTable* table : {&upgrades, &sponsors, &promotions})
        ASSERT_EQ(table->Result(), DbResult::Ok);
    // Something can be bought in the first season, and each costs money and gives rating.
    EXPECT_GT(DbCount("select * from OSUI where STUF = 0"_q), 0);
    EXPECT_EQ(DbCount("select * from OSUI where STUC = 0 or STUB = 0"_q), 0);
    // The easiest sponsor's goal is on offer, and every deal names its sponsor and pays for some years.
    EXPECT_GT(DbCount("select * from OSSI where SSWC = 0"_q), 0);
    EXPECT_EQ(DbCount("select * from OSSI where SSYL = 0 or SSIC = 0 or SSNE = ?"_q, std::string()), 0);
    EXPECT_GT(DbCount("select * from OWFI where CYID = 255 and OFAA > 0 and OWFC > 0"_q), 0);
}

}  // namespace
