// The owners' tables of a game day: loaded once for the games settled, each dropped again, also one that was there.
#include "franchise/data/on_demand.h"
#include "franchise/season/year/game_day.h"
#include "support/franchise/franchise_fixture.h"

#include <array>

namespace franchise {
namespace {

using GameDayTables = test::FranchiseTest;

constexpr std::array<FourCc, 4> kSomeGameDayTables{"OWSP"_cc, "OWFI"_cc, "OTVI"_cc, "OACI"_cc};

TEST_F(GameDayTables, AreLoadedWhenMissingAndAllDropped)
{
    for (const FourCc table : kSomeGameDayTables)
        ASSERT_FALSE(DbTableExists(table)) << "the franchise opens without its reference tables";
    ASSERT_EQ(DbLoadTable("OTVI"_cc), DbResult::Ok);
    const int32_t deals = DbCount("select * from OTVI"_q);
    ASSERT_GT(deals, 0);

    ASSERT_EQ(LoadGameDayTables(), DbResult::Ok);
    for (const FourCc table : kSomeGameDayTables)
        EXPECT_TRUE(DbTableExists(table));
    EXPECT_EQ(DbCount("select * from OTVI"_q), deals) << "a table already there is not loaded twice";
    EXPECT_EQ(LoadGameDayTables(), DbResult::Ok);

    ASSERT_EQ(UnloadGameDayTables(), DbResult::Ok);
    for (const FourCc table : kSomeGameDayTables)
        EXPECT_FALSE(DbTableExists(table));
    EXPECT_EQ(UnloadGameDayTables(), DbResult::Ok) << "nothing left to drop";
}

}  // namespace
}  // namespace franchise
