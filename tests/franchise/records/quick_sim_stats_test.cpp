// The simulation's statistics in memory and their flush: sums and maxima by the code's rule, one row for each group
// a player touched, none for an untouched group or an empty game.
#include "franchise/office/quick_sim/quick_sim.h"
#include "franchise/office/quick_sim/quick_sim_state.h"
#include "support/franchise/franchise_fixture.h"

#include <algorithm>

namespace franchise {
namespace {

// Feeds single statistics into a simulated match in memory, flushes them and counts the rows that
// arrive in the database tables. AddPlayerStat takes a statistic by its index in kPlayerGameStats,
// so the fixture turns codes into indexes. A flush both writes the rows and empties the match. The
// last test covers the signed random draw by itself.
class QuickSimStats : public test::FranchiseTest {
protected:
    static size_t IndexOf(FourCc code)
    {
        // A code that is not listed gives the length of the list, one past the last index, so pass
        // listed codes only.
        return static_cast<size_t>(std::ranges::find(kPlayerGameStats, code) - kPlayerGameStats.begin());
    }
    // The fallback of -1 keeps a failed count from passing for an empty table.
    static int32_t Rows(FourCc table) { return DbValueOr(-1, "select count(*) from ?"_q, table); }
};

TEST_F(QuickSimStats, SumsAndMaximaFlushIntoTheTouchedGroupsOnly)
{
    for (const FourCc table : {"PGOF"_cc, "PGDE"_cc, "PGKI"_cc})
        ASSERT_EQ(DbDelete(table, {}), DbResult::Ok);
    auto match = std::make_unique<QuickSimMatch>();
    ASSERT_EQ(FlushPlayerStats(*match), DbResult::Ok);
    EXPECT_EQ(Rows("PGOF"_cc), 0) << "an empty game writes nothing";

    QuickSimPlayer passer;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY"_q, &passer.id), DbResult::Ok);
    // The larger amount comes last for gaya and first for galN. A rule that kept the last amount
    // would leave 12 in galN instead of 30.
    for (const auto& [code, amount] : {std::pair{"gaya"_cc, 12}, {"gaya"_cc, 30}, {"galN"_cc, 30}, {"galN"_cc, 12}})
        AddPlayerStat(*match, passer, IndexOf(code), amount);
    ASSERT_EQ(FlushPlayerStats(*match), DbResult::Ok);

    int32_t yards = 0;
    int32_t longest = 0;
    ASSERT_EQ(DbExec("select gaya into ?, galN into ? from PGOF where PGID = ?"_q, &yards, &longest, passer.id),
              DbResult::Ok);
    EXPECT_EQ(yards, 42) << "yards add up";
    EXPECT_EQ(longest, 30) << "the longest keeps the larger";
    EXPECT_EQ(Rows("PGOF"_cc), 1);
    EXPECT_EQ(Rows("PGDE"_cc), 0) << "a group that was not touched";
    EXPECT_EQ(Rows("PGKI"_cc), 0);

    ASSERT_EQ(FlushPlayerStats(*match), DbResult::Ok);
    EXPECT_EQ(Rows("PGOF"_cc), 1) << "the flush empties the game's records";
}

TEST(QuickSimSignedRandom, DrawsNothingFromZeroAndKeepsTheSign)
{
    QuickSimRandomOpen();
    EXPECT_EQ(QuickSimSignedRandom(0), 0);
    for (int draw = 0; draw < 50; ++draw) {
        // The bound itself is never drawn: 5 gives 0 to 4, and -5 gives -4 to 0.
        const int32_t up = QuickSimSignedRandom(5);
        const int32_t down = QuickSimSignedRandom(-5);
        EXPECT_TRUE(up >= 0 && up < 5) << up;
        EXPECT_TRUE(down <= 0 && down > -5) << down;
    }
    QuickSimRandomClose();
}

}  // namespace
}  // namespace franchise
