// A game outside the schedule on the starter franchise: finishing it when the franchise comes back restores the
// franchise's mode, options, week and match slots, and with no such game under way changes nothing.
#include "franchise/data/databases/databases.h"
#include "franchise/personnel/league/week_engine.h"
#include "franchise/records/setup/setup_slots.h"
#include "franchise/records/setup/special_game.h"
#include "franchise/season/phases.h"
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

TEST_F(SpecialGames, AnExhibitionIsAddedToTheWeekAndPlayedByTheTwoSlotTeams)
{
    const auto before = State();
    const int32_t week = DbValueOr(-1, "select SEWN from SEAI"_q);
    const int32_t homePlayers = DbValueOr(-1, "select count(*) from PLAY where TGID = ?"_q, kHome);
    const SpecialGame game{.gameType = 1, .modeType = 0, .weekType = WeekType::LastSpecial, .seasonStage = 5};
    ASSERT_EQ(SpecialGameBegin(game), DbResult::Ok);
    ASSERT_EQ(DbExec("update GINF set GHUN = 3, GAUN = 255"_q), DbResult::Ok);
    ASSERT_EQ(ExhibitionGameSetup({.team = kAway}, {.team = kHome}), DbResult::Ok);

    // The game is the week's last, between the two teams that stand in for the chosen ones.
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    int32_t status = 0;
    ASSERT_EQ(DbExec("select GHTG into ?, GATG into ?, GSTA into ? from SCHD where SEWN = ? and SEWT = ?"_q, &home,
                     &away, &status, week, game.weekType),
              DbResult::Ok);
    EXPECT_EQ(home, kHomeSlotTeam);
    EXPECT_EQ(away, kAwaySlotTeam);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(DbValueOr(-1, "select SEST from SEAI"_q), game.seasonStage);
    EXPECT_EQ(DbValueOr(-1, "select SEST from MTGI"_q), stage);
    EXPECT_EQ(DbValueOr(-1, "select SEWT from MTGI"_q), weekType);
    // Each slot names its stand-in, the team it comes from and that team's place.
    EXPECT_EQ(DbValueOr(-1, "select TOID from STTM where SLNU = 0 and TGID = ?"_q, kHomeSlotTeam), kHome);
    EXPECT_EQ(DbValueOr(-1, "select TOID from STTM where SLNU = 1 and TGID = ?"_q, kAwaySlotTeam), kAway);
    EXPECT_EQ(DbValueOr(-1, "select CGID from STTM where SLNU = 1"_q),
              DbValueOr(-2, "select CGID from TEAM where TGID = ?"_q, kAway));
    EXPECT_EQ(DbValueOr(-1, "select count(*) from PLIA where TGID = ?"_q, kHomeSlotTeam), homePlayers);
    // The chosen uniform outlives the reset of the game's row; the one not chosen is the reset's.
    EXPECT_EQ(DbValueOr(-1, "select GHUN from GINF"_q), 3);
    EXPECT_EQ(DbValueOr(-1, "select GAUN from GINF"_q), 255);

    // Coming back takes the game, its stand-ins and their listings away again.
    EXPECT_EQ(SpecialGameFinish(), DbResult::Ok);
    EXPECT_EQ(State(), before);
    EXPECT_FALSE(DbExists("select * from SCHD where SEWT = ?"_q, game.weekType));
    EXPECT_FALSE(DbExists("select * from PLIA where TGID = ? or TGID = ?"_q, kHomeSlotTeam, kAwaySlotTeam));
}

// From the team select's ready to the match: the stand-ins are built from the chosen teams, so the match is set up
// and plays with those teams' players; once the game is over the stand-ins leave the franchise again.
TEST_F(SpecialGames, AQuickGamePlaysWithTheChosenTeamsPlayers)
{
    const auto count = [](TeamId team, FourCc table) {
        return DbValueOr(-1, "select count(*) from ? where TGID = ?"_q, table, team);
    };
    const int32_t homePlayers = count(kHome, "PLAY"_cc);
    const int32_t awayPlayers = count(kAway, "PLAY"_cc);
    ASSERT_GT(homePlayers, 0);
    ASSERT_GT(awayPlayers, 0);
    const SpecialGame game{.gameType = 1, .modeType = 0, .weekType = WeekType::LastSpecial, .seasonStage = 5};
    ASSERT_EQ(SpecialGameBegin(game), DbResult::Ok);
    ASSERT_EQ(PhaseEnter(Phase::MatchSetup), DbResult::Ok);
    ASSERT_EQ(ExhibitionGameSetup({.team = kAway}, {.team = kHome}), DbResult::Ok);
    ASSERT_EQ(PhaseAdvance(), DbResult::Ok);

    EXPECT_EQ(count(kHomeSlotTeam, "TEAM"_cc), 1);
    EXPECT_EQ(count(kAwaySlotTeam, "TEAM"_cc), 1);
    EXPECT_EQ(count(kHomeSlotTeam, "PLGA"_cc), homePlayers);
    EXPECT_EQ(count(kAwaySlotTeam, "PLGA"_cc), awayPlayers);
    EXPECT_GT(count(kHomeSlotTeam, "DCGA"_cc), 0);
    // The chosen teams keep their own players.
    EXPECT_EQ(count(kHome, "PLAY"_cc), homePlayers);

    ASSERT_EQ(SpecialGameFinish(), DbResult::Ok);
    for (const FourCc table : {"TEAM"_cc, "PLAY"_cc, "DCHT"_cc, "SKVR"_cc}) {
        EXPECT_EQ(count(kHomeSlotTeam, table), 0) << core::ToString(table);
        EXPECT_EQ(count(kAwaySlotTeam, table), 0) << core::ToString(table);
    }
}

// A team chosen from the league file is the league's team of that id, which the franchise's team of the same id is
// not: the slot takes the league team's place and the stand-in the league team's players.
TEST_F(SpecialGames, ATeamFromTheLeagueFileStandsInWithTheLeaguesRowAndPlayers)
{
    if (!DbIsOpen(kLeagueDb)) {
        ASSERT_EQ(LeagDbAttach(core::MemHeapId::Main), DbResult::Ok);
    }
    DbValueList leagueTeam{"CGID"_cc};
    ASSERT_EQ(DbSelectFirst(DbTableList(kLeagueDb, "TEAM"_cc), DbCol("TGID"_cc) == kAway, leagueTeam), DbResult::Ok);
    const int32_t leagueConference = leagueTeam.Int("CGID"_cc);
    int32_t leaguePlayers = 0;
    ASSERT_EQ(DbCountRows({kLeagueDb, "PLAY"_cc}, DbCol("TGID"_cc) == kAway, leaguePlayers), DbResult::Ok);
    ASSERT_GE(leagueConference, 0);
    ASSERT_GT(leaguePlayers, 0);
    // The franchise's own team of that id is told apart from the league's.
    ASSERT_EQ(DbExec("update TEAM set CGID = ? where TGID = ?"_q, leagueConference + 1, kAway), DbResult::Ok);
    ASSERT_EQ(DbExec("delete from PLAY where TGID = ? and PPOS = 0"_q, kAway), DbResult::Ok);
    ASSERT_NE(DbValueOr(-1, "select count(*) from PLAY where TGID = ?"_q, kAway), leaguePlayers);

    const SpecialGame game{.gameType = 1, .modeType = 0, .weekType = WeekType::LastSpecial, .seasonStage = 5};
    ASSERT_EQ(SpecialGameBegin(game), DbResult::Ok);
    ASSERT_EQ(ExhibitionGameSetup({.team = kAway, .fromLeagueFile = true}, {.team = kHome}), DbResult::Ok);
    EXPECT_EQ(DbValueOr(-1, "select CGID from STTM where SLNU = 1"_q), leagueConference);
    EXPECT_EQ(DbValueOr(-1, "select TLLD from STTM where SLNU = 1"_q), 1);
    EXPECT_EQ(DbValueOr(-1, "select count(*) from PLAY where TGID = ?"_q, kAwaySlotTeam), leaguePlayers);
    EXPECT_EQ(SpecialGameFinish(), DbResult::Ok);
    EXPECT_EQ(LeagDbClose(), DbResult::Ok);
}

}  // namespace
}  // namespace franchise
