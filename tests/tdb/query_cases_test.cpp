// The statement form on the franchise's own kinds of work: the free-agency countdown and pool, a week's games played
// in order while they leave the selection, and award candidates scored in a table made from a join.
#include "tdb/database.h"
#include "tdb/query.h"
#include "tdb/tables.h"

#include <gtest/gtest.h>

namespace {

using namespace tdb;
using namespace core::literals;

constexpr FourCc kFranchise = "FRAN"_cc;
constexpr uint32_t kFreeAgentTeam = 1009;

// Each value goes into a statement as an argument and into the 4-bit field GSTA, so a new status
// must stay at 15 or below.
enum class GameStatus : uint32_t { Pending = 1, HomeWon = 2, AwayWon = 3 };

class QueryCases : public ::testing::Test {
protected:
    // The statements in the tests name no database, so they depend on the one pushed here, which
    // must first be attached. This runs anew before each test, and a test therefore creates the
    // tables it needs itself.
    void SetUp() override
    {
        ASSERT_EQ(DbInit(), DbResult::Ok);
        ASSERT_EQ(DbAttach(kFranchise), DbResult::Ok);
        ASSERT_EQ(DbUsePush(kFranchise), DbResult::Ok);
    }
    void TearDown() override { DbShutdown(); }
};

/// Takes a day off the running free-agency period; `ended` tells when none is left.
DbResult FaDayCountdown(bool& ended)
{
    int32_t daysLeft = 0;
    DB_TRY(DbExec("select PSOD into ? from FAIN"_q, &daysLeft));
    // The decrement comes before the write, so the row and `daysLeft` agree. A stored 0 becomes
    // -1, and that same call reports the end. A stored -1 is left as it is, so further calls
    // report the end again without counting down further.
    if (daysLeft >= 0)
        DB_TRY(DbExec("update FAIN set PSOD = ?"_q, --daysLeft));
    ended = daysLeft < 0;
    return DbResult::Ok;
}

DbResult FaPoolAdd(uint32_t player)
{
    // The pool is not searched for the player first, so a caller that wants one row for each
    // player passes each player once.
    return DbExec("insert into FAPL set PGID = ?, SCOR = 0"_q, player);
}

/// Puts every unsigned player into the pool.
DbResult FillPool()
{
    uint32_t player = 0;
    // `player` is bound by address, and each step of the scan writes the next id into it. The
    // inserts go to FAPL while the scan stands on PLAY, so filling the pool does not change the
    // selection being walked.
    DbScan unsignedPlayers("select PGID into ? from PLAY where TGID = ?"_q, &player, kFreeAgentTeam);
    while (unsignedPlayers.Next())
        DB_TRY(FaPoolAdd(player));
    // The end of the loop alone does not say whether the walk was complete, so the caller gets the
    // scan's own result.
    return unsignedPlayers.Result();
}

TEST_F(QueryCases, FreeAgencyCountsItsDaysAndFillsItsPool)
{
    // The field must be signed, because the countdown ends by storing -1.
    ASSERT_EQ(DbCreateTable("FAIN"_cc, {{"PSOD"_cc, DbValueType::Signed, 8}}, 1), DbResult::Ok);
    ASSERT_EQ(
        DbCreateTable("PLAY"_cc, {{"PGID"_cc, DbValueType::Unsigned, 15}, {"TGID"_cc, DbValueType::Unsigned, 10}}, 20),
        DbResult::Ok);
    ASSERT_EQ(
        DbCreateTable("FAPL"_cc, {{"PGID"_cc, DbValueType::Unsigned, 15}, {"SCOR"_cc, DbValueType::Signed, 16}}, 20),
        DbResult::Ok);
    ASSERT_EQ(DbExec("insert into FAIN set PSOD = 2"_q), DbResult::Ok);
    int days = 0;
    // The day is also counted after the call that sets `ended`: 2 becomes 1, 1 becomes 0, 0
    // becomes -1, which makes three calls.
    for (bool ended = false; !ended; ++days)
        ASSERT_EQ(FaDayCountdown(ended), DbResult::Ok);
    EXPECT_EQ(days, 3);  // 2, 1, 0 left, then none
    // The fallback 0 differs from the expected -1, so a missing row cannot pass for a finished
    // countdown.
    EXPECT_EQ(DbValueOr(0, "select PSOD from FAIN"_q), -1);

    // Players 3, 6 and 9 are unsigned and the other six belong to team 4, so the pool must end
    // with three rows.
    for (uint32_t player = 1; player <= 9; ++player)
        ASSERT_EQ(DbExec("insert into PLAY set PGID = ?, TGID = ?"_q, player, player % 3 == 0 ? kFreeAgentTeam : 4u),
                  DbResult::Ok);
    ASSERT_EQ(FillPool(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from FAPL"_q), 3);
    EXPECT_TRUE(DbExists("select * from FAPL where PGID = ?"_q, 6u));
}

TEST_F(QueryCases, WeeksGamesArePlayedInOrderAsTheyLeaveTheSelection)
{
    ASSERT_EQ(DbCreateTable("SCHD"_cc,
                            {{"SEWN"_cc, DbValueType::Signed, 8},
                             {"SGNM"_cc, DbValueType::Unsigned, 8},
                             {"GSTA"_cc, DbValueType::Unsigned, 4},
                             {"GDAT"_cc, DbValueType::Unsigned, 4},
                             {"GTOD"_cc, DbValueType::Unsigned, 12}},
                            40),
              DbResult::Ok);
    struct Game {
        uint32_t number;
        uint32_t day;
        uint32_t time;
    };
    // The numbers follow neither day nor time, so the expected order can only come from the sort.
    // Day 5 gives 3 (1300) and 1 (2000), day 6 gives 2 (1000) and 0 (1300), and day 7 gives 4.
    constexpr Game kGames[] = {{0, 6, 1300}, {1, 5, 2000}, {2, 6, 1000}, {3, 5, 1300}, {4, 7, 2015}};
    for (const Game& game : kGames)
        ASSERT_EQ(DbExec("insert into SCHD set SEWN = 3, SGNM = ?, GSTA = ?, GDAT = ?, GTOD = ?"_q, game.number,
                         GameStatus::Pending, game.day, game.time),
                  DbResult::Ok);

    std::vector<uint32_t> played;
    uint32_t game = 0;
    DbScan games("select SGNM into ? from SCHD where GSTA = ? order by GDAT, GTOD"_q, &game, GameStatus::Pending);
    while (games.Next()) {
        played.push_back(game);
        ASSERT_EQ(DbExec("update SCHD set GSTA = ? where SGNM = ?"_q, GameStatus::HomeWon, game), DbResult::Ok);
        // The games behind the played one move up a place. Without the step back, the next call
        // would pass over game 1 after game 3 was played.
        games.StepBack();  // the played game has left the selection
    }
    ASSERT_EQ(games.Result(), DbResult::Ok);
    EXPECT_EQ(played, (std::vector<uint32_t>{3, 1, 2, 0, 4}));

    // A one-off game takes the week's highest number plus one, or 0 in a week without games.
    int32_t highest = -1;
    ASSERT_EQ(DbExec("select max(SGNM) into ? from SCHD where SEWN = ?"_q, &highest, 3), DbResult::Ok);
    EXPECT_EQ(highest, 4);
    // A maximum over no rows writes 0 and also returns NoRow. The caller has to look at the
    // result, since 0 is also the maximum of a week whose single game has number 0.
    EXPECT_EQ(DbExec("select max(SGNM) into ? from SCHD where SEWN = ?"_q, &highest, 4), DbResult::NoRow);
    EXPECT_EQ(highest, 0);
}

TEST_F(QueryCases, AwardCandidatesAreScoredInATableMadeFromAJoin)
{
    ASSERT_EQ(
        DbCreateTable("PGOF"_cc, {{"PGID"_cc, DbValueType::Unsigned, 15}, {"gaya"_cc, DbValueType::Signed, 16}}, 10),
        DbResult::Ok);
    ASSERT_EQ(
        DbCreateTable("PLGA"_cc, {{"PGID"_cc, DbValueType::Unsigned, 15}, {"TGID"_cc, DbValueType::Unsigned, 10}}, 10),
        DbResult::Ok);
    // No row is ever put into PCAW, so an inner join to it would leave no candidates. It serves
    // the join with its column alone.
    ASSERT_EQ(
        DbCreateTable("PCAW"_cc, {{"PGID"_cc, DbValueType::Unsigned, 15}, {"PCAP"_cc, DbValueType::Signed, 32}}, 0),
        DbResult::Ok);
    struct Line {
        uint32_t player;
        uint32_t team;
        int32_t yards;
    };
    constexpr Line kLines[] = {{11, 1, 120}, {12, 1, 30}, {21, 2, 95}, {22, 2, -4}};
    for (const Line& line : kLines) {
        ASSERT_EQ(DbExec("insert into PGOF set PGID = ?, gaya = ?"_q, line.player, line.yards), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into PLGA set PGID = ?, TGID = ?"_q, line.player, line.team), DbResult::Ok);
    }

    // The left outer join gives every candidate a PCAP column, which reads 0.
    FourCc candidates = FourCc::None;
    ASSERT_EQ(DbFreeTempTableCode(kFranchise, candidates), DbResult::Ok);
    ASSERT_EQ(DbExec("select into ? (PGOF.PGID, PLGA.TGID, PGOF.gaya, PCAW.PCAP) from PGOF inner join PLGA on "
                     "PLGA.PGID = PGOF.PGID left outer join PCAW on PCAW.PGID = PLGA.PGID"_q,
                     candidates),
              DbResult::Ok);
    // The division cuts towards zero before the bonus of 5 is added: 120 gives 12 + 5 = 17, 95
    // gives 9 + 5 = 14, 30 gives 8, and -4 gives 0 + 5 = 5.
    ASSERT_EQ(DbRegisterUpdateCallback(
                  [](DbValueList* row, int32_t bonus) {
                      // A call without a row is answered with false before anything is read
                      // through the pointer.
                      if (row == nullptr)
                          return false;
                      row->Set("PCAP"_cc, row->Int("gaya"_cc) / 10 + bonus);
                      return true;
                  },
                  "AWSC"_cc),
              DbResult::Ok);
    DbStatus status;
    // The empty condition selects all four candidates. The list names both the field that the
    // callback reads and the one that it sets.
    ASSERT_EQ(DbUpdateByCallback(candidates, {}, "AWSC"_cc, DbValueList{"gaya"_cc, "PCAP"_cc}, 5, &status),
              DbResult::Ok);
    EXPECT_EQ(status.rows, 4);

    std::vector<std::pair<uint32_t, int32_t>> ranked;
    uint32_t player = 0;
    int32_t score = 0;
    DbScan best("select PGID into ?, PCAP into ? from ? where PCAP > 0 order by PCAP desc"_q, &player, &score,
                candidates);
    while (best.Next())
        ranked.emplace_back(player, score);
    EXPECT_EQ(ranked, (std::vector<std::pair<uint32_t, int32_t>>{{11, 17}, {21, 14}, {12, 8}, {22, 5}}));
    // The scan is closed first, so that no cursor stands on the table when it is dropped.
    best.Close();
    EXPECT_EQ(DbDropTable(candidates), DbResult::Ok);
}

}  // namespace
