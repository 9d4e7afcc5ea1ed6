// The box score archive on the starter franchise: a game's tables copied with the season, week and game stamped on,
// each player's rows carrying the team he belongs to when the game is archived, and only that game's periods kept.
#include "franchise/records/stats/box_scores.h"
#include "support/franchise/franchise_fixture.h"

namespace franchise {
namespace {

// Each test starts with one player whose current team differs between PLAY and PLGA, and with GINF
// naming a single game. The tests add the match's statistics themselves and then archive them.
class BoxScores : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(DbExec("select SEYR into ?, SEWN into ? from SEAI"_q, &season, &week), DbResult::Ok);
        ASSERT_EQ(DbExec("select PGID into ?, TGID into ? from PLAY where TGID = 2"_q, &player, &team), DbResult::Ok);
        // The match's copy of the player says where he is now.
        ASSERT_EQ(DbInsertRow("PLGA"_cc, {{"PGID"_cc, player}, {"TGID"_cc, team + 1}}), DbResult::Ok);
        // The archived game's number is taken from GINF, so the starter row goes first and kGame
        // is the one number left to find.
        ASSERT_EQ(DbDelete("GINF"_cc, {}), DbResult::Ok);
        ASSERT_EQ(DbInsertRow("GINF"_cc, {{"SGNM"_cc, kGame}}), DbResult::Ok);
    }

    static constexpr int32_t kGame = 4;
    int32_t season = 0;
    int32_t week = 0;
    PlayerId player = kNoPlayer;
    TeamId team = kNoTeam;
};

TEST_F(BoxScores, AnArchivedGameIsStampedAndItsPlayersCarryTheirTeamOfNow)
{
    ASSERT_EQ(DbInsertRow("PGOF"_cc, {{"PGID"_cc, player}, {"gaat"_cc, 31}, {"gacm"_cc, 19}}), DbResult::Ok);
    // Periods of games 4 and 5 lie side by side, so an archive that copied the whole table would
    // show two rows in BQTR instead of one.
    for (const int32_t game : {kGame, kGame + 1})
        ASSERT_EQ(DbInsertRow("TWQS"_cc, {{"SGNM"_cc, game}, {"GQTR"_cc, 1}, {"GHSC"_cc, 7}}), DbResult::Ok);
    // Both archives are emptied so that the row read and the rows counted below can come from this
    // game alone.
    ASSERT_EQ(DbDelete("BOFF"_cc, {}), DbResult::Ok);
    ASSERT_EQ(DbDelete("BQTR"_cc, {}), DbResult::Ok);
    std::vector<FourCc> tablesBefore;
    ASSERT_EQ(DbListTables(DbCurrentDatabase(), tablesBefore), DbResult::Ok);

    ASSERT_EQ(BoxScoreArchiveGame(), DbResult::Ok);
    int32_t attempts = 0;
    int32_t archivedTeam = 0;
    int32_t stampedSeason = 0;
    int32_t stampedWeek = 0;
    int32_t stampedGame = 0;
    ASSERT_EQ(
        DbExec("select gaat into ?, TGID into ?, SEYR into ?, SEWN into ?, SGNM into ? from BOFF where PGID = ?"_q,
               &attempts, &archivedTeam, &stampedSeason, &stampedWeek, &stampedGame, player),
        DbResult::Ok);
    EXPECT_EQ(attempts, 31);
    // PLAY says team 2 and PLGA says team 3. The archived 3 shows that the match's copy decides.
    EXPECT_EQ(archivedTeam, team + 1);
    EXPECT_EQ(stampedSeason, season);
    EXPECT_EQ(stampedWeek, week);
    EXPECT_EQ(stampedGame, kGame);
    EXPECT_EQ(DbValueOr(-1, "select count(*) from BQTR"_q), 1) << "only the archived game's periods";
    EXPECT_EQ(DbValueOr(-1, "select SGNM from BQTR"_q), kGame);

    bool archived = false;
    ASSERT_EQ(BoxScoreArchived(week, kGame, archived), DbResult::Ok);
    EXPECT_TRUE(archived);
    // Game 5 has a period row in TWQS but was not the game archived, so the answer must turn
    // false; the flag still holds true from the call before.
    ASSERT_EQ(BoxScoreArchived(week, kGame + 1, archived), DbResult::Ok);
    EXPECT_FALSE(archived);

    std::vector<FourCc> tablesAfter;
    ASSERT_EQ(DbListTables(DbCurrentDatabase(), tablesAfter), DbResult::Ok);
    EXPECT_EQ(tablesAfter, tablesBefore) << "every stamped copy is dropped";
}

TEST_F(BoxScores, AStampedCopyAddsTheMissingFieldsAndKeepsEveryRow)
{
    for (const int32_t game : {1, 2, 3})
        ASSERT_EQ(DbInsertRow("TWQS"_cc, {{"SGNM"_cc, game}, {"GQTR"_cc, 2}, {"GASC"_cc, 3 * game}}), DbResult::Ok);
    // Counted rather than taken as three, since the table may hold rows from before the test.
    const int32_t rows = DbValueOr(-1, "select count(*) from TWQS"_q);
    FourCc copy = FourCc::None;
    ASSERT_EQ(StatTableStampedCopy("TWQS"_cc, copy), DbResult::Ok);
    ASSERT_NE(copy, FourCc::None);
    // TWQS has SGNM and GASC already, as the inserts above use them. A field that is present must
    // survive beside the stamped ones without making the copy fail.
    for (const FourCc field : {"SEYR"_cc, "SEWN"_cc, "SGNM"_cc, "TGID"_cc, "GASC"_cc})
        EXPECT_TRUE(DbFieldExists(DbTableId{copy}, field));
    int32_t copied = 0;
    ASSERT_EQ(DbCountRows(DbTableId{copy}, {}, copied), DbResult::Ok);
    EXPECT_EQ(copied, rows);
    int32_t capacity = 0;
    int32_t sourceCapacity = 0;
    ASSERT_EQ(DbTableCapacity(DbTableId{copy}, capacity), DbResult::Ok);
    ASSERT_EQ(DbTableCapacity("TWQS"_cc, sourceCapacity), DbResult::Ok);
    EXPECT_EQ(capacity, sourceCapacity);
    // The copy belongs to the caller, who has to drop it. BoxScoreArchiveGame does the same with
    // its own copies, which the table lists in the test above confirm.
    ASSERT_EQ(DbDropTable(DbTableId{copy}), DbResult::Ok);

    // The variable still holds the dropped copy's name here, so the check below proves that a
    // failure resets it to None.
    EXPECT_NE(StatTableStampedCopy("ZZZZ"_cc, copy), DbResult::Ok);
    EXPECT_EQ(copy, FourCc::None);
}

/// Fills an archive table to its capacity with rows of an earlier week.
void FillArchive(FourCc archive)
{
    int32_t capacity = 0;
    ASSERT_EQ(DbDelete(archive, {}), DbResult::Ok);
    // Filling to the exact capacity, read from the table itself, leaves no room for even one more
    // row whatever size the starter database gives it.
    ASSERT_EQ(DbTableCapacity(DbTableId{archive}, capacity), DbResult::Ok);
    for (int32_t i = 0; i < capacity; ++i)
        ASSERT_EQ(DbInsertRow(archive, {{"SEWN"_cc, 0}, {"SGNM"_cc, i % 16}}), DbResult::Ok);
}

TEST_F(BoxScores, AFullPlayerArchiveSkipsItsRowsWhileAFullTeamArchiveIsReported)
{
    // One row each for offence, defence and the team, so that a full table in one group can be
    // told from its effect on the others.
    ASSERT_EQ(DbInsertRow("PGOF"_cc, {{"PGID"_cc, player}, {"gaat"_cc, 12}}), DbResult::Ok);
    ASSERT_EQ(DbInsertRow("PGDE"_cc, {{"PGID"_cc, player}, {"gdta"_cc, 5}}), DbResult::Ok);
    ASSERT_EQ(DbInsertRow("TSGA"_cc, {{"TGID"_cc, team}, {"ts1d"_cc, 17}}), DbResult::Ok);
    ASSERT_EQ(DbDelete("BDEF"_cc, {}), DbResult::Ok);
    FillArchive("BOFF"_cc);
    ASSERT_EQ(BoxScoreArchiveGame(), DbResult::Ok);
    // The filler rows carry week 0, so a row under the current week could only have come from the
    // game just archived.
    EXPECT_EQ(DbValueOr(-1, "select count(*) from BOFF where SEWN = ?"_q, week), 0);
    EXPECT_EQ(DbValueOr(-1, "select gdta from BDEF where PGID = ?"_q, player), 5) << "the other groups go on";

    // The first archiving may have left rows in BTES; filling empties it first. The team's row
    // then finds no place, and unlike the offence row before, this reaches the caller as
    // TableFull.
    FillArchive("BTES"_cc);
    EXPECT_EQ(BoxScoreArchiveGame(), DbResult::TableFull);
    EXPECT_EQ(faults.size(), 2u) << "each full archive was met";
    faults.clear();
}

}  // namespace
}  // namespace franchise
