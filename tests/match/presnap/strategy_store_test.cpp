// The game-long strategy instructions kept from one match to the next: a practice keeps its player and group
// instructions (the player by his lasting number) and drops the per-play ones, and the next match adds them back,
// game-long, for the side the user plays.
#include "franchise/data/game_state.h"
#include "match/world/presnap/strategies.h"
#include "pending/match.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace match {
namespace {

/// A practice drill that runs; which one does not matter to these rules.
constexpr int32_t kAnyDrill = 1;

using namespace tdb::literals;
using franchise::DbExec;
using tdb::DbResult;

constexpr int32_t kMatchPlayer = 5;
constexpr int32_t kLastingPlayer = 4321;
constexpr int32_t kGame = static_cast<int32_t>(StrategyDuration::Game);

class StrategyStore : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        pending::MatchField() = {};
        ASSERT_EQ(tdb::AllowNoRow(DbExec("update MOIN set MTYP = 1"_q)), DbResult::Ok);  // season play
        franchise::ResetGameStateCaches();
        ASSERT_EQ(DbExec("insert into PLGA set PGID = ?, POID = ?"_q, kMatchPlayer, kLastingPlayer), DbResult::Ok);
    }
    void TearDown() override
    {
        pending::MatchField() = {};
        FranchiseTest::TearDown();
    }
    static int32_t Rows()
    {
        int32_t rows = 0;
        EXPECT_EQ(DbExec("select count(*) into ? from STGY"_q, &rows), DbResult::Ok);
        return rows;
    }
};

TEST_F(StrategyStore, APracticeKeepsItsGameLongInstructionsForTheUsersSideOfTheNextMatch)
{
    pending::SetActivePracticeDrill(kAnyDrill);
    pending::MatchField().firstController = {0, 255};
    ASSERT_EQ(StrategyModuleInit(), DbResult::Ok);
    ASSERT_TRUE(StrategyAddPlayer(0, kGame, kMatchPlayer, 23));
    ASSERT_TRUE(StrategyAddGroup(0, kGame, 3, 35));
    ASSERT_TRUE(StrategyAddPlayer(0, static_cast<int32_t>(StrategyDuration::ThisPlay), kMatchPlayer, 25));
    ASSERT_EQ(StrategyTableClear(), DbResult::Ok);
    EXPECT_EQ(StrategyDurationOfGroup(0, 35, 3), 255) << "the table is cleared";
    EXPECT_EQ(Rows(), 2) << "the per-play instruction is not kept";
    int32_t kept = 0;
    ASSERT_EQ(DbExec("select STPD into ? from STGY where STRT = 0"_q, &kept), DbResult::Ok);
    EXPECT_EQ(kept, kLastingPlayer);

    pending::MatchField().firstController = {255, 1};  // the user now plays side 1
    ASSERT_EQ(StrategyModuleInit(), DbResult::Ok);
    EXPECT_EQ(StrategyDurationOfPlayer(3, kMatchPlayer, 1, 23), kGame);
    EXPECT_EQ(StrategyDurationOfGroup(1, 35, 3), kGame);
    EXPECT_EQ(StrategyDurationOfPlayer(3, kMatchPlayer, 1, 25), 255);
    EXPECT_EQ(StrategyDurationOfGroup(0, 35, 3), 255) << "only the user's side";

    pending::SetActivePracticeDrill(0);
    ASSERT_EQ(StrategyTableClear(), DbResult::Ok);
    EXPECT_EQ(Rows(), 0) << "outside a practice nothing is kept";
}

}  // namespace
}  // namespace match
