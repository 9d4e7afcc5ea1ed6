// A game outside the schedule on the starter franchise: finishing it when the franchise comes back restores the
// franchise's mode, options, week and match slots, and with no such game under way changes nothing.
#include "franchise/records/setup/setup_slots.h"
#include "franchise/records/setup/special_game.h"
#include "support/franchise/franchise_fixture.h"

namespace franchise {
namespace {

class SpecialGames : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(SetupSlotsReset(2), DbResult::Ok);
        ASSERT_EQ(SetupSlotWriteTeam(0, {.team = kHome, .source = kHome, .type = 0}), DbResult::Ok);
        ASSERT_EQ(SetupSlotWriteTeam(1, {.team = kAway, .source = kAway, .type = 0}), DbResult::Ok);
        ASSERT_EQ(DbExec("update MOIN set MTYP = ?, MCSA = ?, MPSA = ?"_q, kModeType, kPhase, kPhaseLeft),
                  DbResult::Ok);
        ASSERT_EQ(DbExec("update MOPT set OBOX = 1"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("select SEST into ?, SEWT into ? from SEAI"_q, &stage, &weekType), DbResult::Ok);
    }

    /// MOIN's three fields, MOPT.OBOX, SEAI's stage and week type, and the teams of the two match slots.
    static std::array<int32_t, 8> State()
    {
        std::array<int32_t, 8> state{};
        EXPECT_EQ(DbExec("select MTYP into ?, MCSA into ?, MPSA into ? from MOIN"_q, &state[0], &state[1], &state[2]),
                  DbResult::Ok);
        EXPECT_EQ(DbExec("select OBOX into ? from MOPT"_q, &state[3]), DbResult::Ok);
        EXPECT_EQ(DbExec("select SEST into ?, SEWT into ? from SEAI"_q, &state[4], &state[5]), DbResult::Ok);
        EXPECT_EQ(DbExec("select TGID into ? from STTM where SLNU = 0"_q, &state[6]), DbResult::Ok);
        EXPECT_EQ(DbExec("select TGID into ? from STTM where SLNU = 1"_q, &state[7]), DbResult::Ok);
        return state;
    }

    static constexpr TeamId kHome{2};
    static constexpr TeamId kAway{9};
    static constexpr int32_t kModeType = 1;
    static constexpr int32_t kPhase = 4;
    static constexpr int32_t kPhaseLeft = 3;
    int32_t stage = 0;
    int32_t weekType = 0;
};

TEST_F(SpecialGames, FinishingWithNoGameUnderWayChangesNothing)
{
    const auto before = State();
    EXPECT_EQ(SpecialGameFinish(), DbResult::Ok);
    EXPECT_EQ(State(), before);
}

TEST_F(SpecialGames, FinishingAGameBringsTheFranchiseBack)
{
    const auto before = State();
    const SpecialGame game{.gameType = 1, .modeType = 3, .weekType = WeekType::FirstSpecial, .seasonStage = 2};
    ASSERT_EQ(SpecialGameBegin(game), DbResult::Ok);
    // The week that the one-off game replaces is kept with the mode.
    ASSERT_EQ(DbExec("update MTGI set SEST = ?, SEWT = ?"_q, stage, weekType), DbResult::Ok);
    ASSERT_EQ(DbExec("update SEAI set SEST = ?, SEWT = ?"_q, game.seasonStage, game.weekType), DbResult::Ok);
    ASSERT_EQ(SetupSlotWriteTeam(0, {.team = kHomeSlotTeam, .source = kHomeSlotTeam, .type = 0}), DbResult::Ok);
    ASSERT_EQ(SetupSlotWriteTeam(1, {.team = kAwaySlotTeam, .source = kAwaySlotTeam, .type = 0}), DbResult::Ok);
    ASSERT_NE(State(), before);

    EXPECT_EQ(SpecialGameFinish(), DbResult::Ok);
    EXPECT_EQ(State(), before);
    EXPECT_FALSE(DbExists("select * from STTM where SLNU >= 497"_q));
    EXPECT_EQ(DbValueOr(-1, "select MTGT from MTGI"_q), SpecialGame{}.gameType);
    // Once finished, a second return finds nothing to undo.
    EXPECT_EQ(SpecialGameFinish(), DbResult::Ok);
    EXPECT_EQ(State(), before);
}

}  // namespace
}  // namespace franchise
