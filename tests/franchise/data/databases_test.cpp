// The databases open from the compiled content in their order, and a franchise survives a save and a load.
#include "franchise/data/databases/databases.h"
#include "franchise/data/databases/teams_db.h"
#include "franchise/data/databases/user_db.h"
#include "franchise/data/on_demand.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/image.h"
#include "tdb/streams.h"

namespace {

using namespace franchise;
using test::FranchiseTest;
using test::GameDatabasesTest;

TEST_F(GameDatabasesTest, StartAttachesTheConversationsTheSettingsAndTheUserInThatOrder)
{
    // The list gives the databases in the order in which they were attached.
    EXPECT_EQ(DbListDatabases(), (std::vector<FourCc>{kConversationDb, kSettingsDb, kUserDb}));
    EXPECT_EQ(DbDataFileName(DataFile::Stream), "strmdata.db");
    EXPECT_EQ(DbDataFileName(DataFile::Conversation), "convdata.db");
    EXPECT_EQ(DbDataFileName(DataFile::Progression), "progdata.db");
    // The three names above fill the list of data files, so one more is refused.
    EXPECT_EQ(DbAddDataFile("a fourth.db"), DbResult::OutOfMemory);

    // The profile holds the id of the one user slot.
    const UserId user = UsrCurrentUserId();
    EXPECT_NE(user, kNoUser);
    EXPECT_EQ(UsrSlotOfUser(user), std::optional<size_t>(0));
    EXPECT_EQ(DbSelectOneValue(DbTableList(kUserDb, "UINF"_cc), {}, "UGID"_cc), std::optional<int32_t>(user));
    // The single slot is taken, so no user is added and the current one stays as it was.
    EXPECT_EQ(UsrAddUserSlot(), kNoUser);
    EXPECT_EQ(UsrCurrentUserId(), user);

    for (const FourCc table : {"SOPT"_cc, "GOPT"_cc, "UOPT"_cc, "EOPT"_cc})
        EXPECT_TRUE(DbTableExists({kSettingsDb, table})) << ToString(table);
}

TEST_F(GameDatabasesTest, EveryTemplateItemOpensAndHoldsWhatItsUsersRelyOn)
{
    // One template item with the tables that must exist once it is attached.
    struct Item {
        TemplateItem item;
        std::vector<FourCc> tables;
    };
    const Item items[] = {
        {TemplateItem::League, {"TEAM"_cc, "PLAY"_cc, "SKVR"_cc, "STAD"_cc, "CITY"_cc, "TUNI"_cc, "DCHT"_cc}},
        {TemplateItem::EmptyFranchise, {"TABL"_cc, "TEAM"_cc, "PLAY"_cc}},
        {TemplateItem::ReadyFranchise, {"TABL"_cc, "TEAM"_cc, "PLAY"_cc, "SEAI"_cc, "MOIN"_cc, "SCHD"_cc}},
        {TemplateItem::Schedule, {"SCHD"_cc}},
        {TemplateItem::Standard, {"CSTF"_cc, "SPAP"_cc, "SCAP"_cc, "SATR"_cc}},
    };
    const FourCc code = "TMPL"_cc;
    for (const Item& item : items) {
        // Every item is attached under the same code and closed at the end of its pass, so the
        // tables found belong to this item alone.
        const DbTemplate source{std::string(kTemplateFile), item.item};
        ASSERT_EQ(source.Attach(code, DbLoadMode::Replace), DbResult::Ok) << static_cast<int>(item.item);
        for (const FourCc table : item.tables)
            EXPECT_TRUE(DbTableExists({code, table})) << static_cast<int>(item.item) << " " << ToString(table);
        EXPECT_EQ(DbClose(code), DbResult::Ok);
    }
    // An attach that fails must not leave an open database behind under the code.
    const DbTemplate missing{"no such file.dat", TemplateItem::League};
    EXPECT_NE(missing.Attach(code, DbLoadMode::Replace), DbResult::Ok);
    EXPECT_FALSE(DbIsOpen(code));
}

TEST_F(GameDatabasesTest, TeamImagesHoldOneTeamEach)
{
    ASSERT_EQ(TeamsDbOpen(), DbResult::Ok);
    FourCc database = FourCc::None;
    // Asking for no team is a valid request: it succeeds and leaves the code empty.
    EXPECT_EQ(TeamsDbLoadTeam(kNoTeamItem, database), DbResult::Ok);
    EXPECT_EQ(database, FourCc::None);
    // Team ids are one higher than item numbers, so item 17 holds team 18.
    for (const int32_t item : {0, 17, 31}) {
        ASSERT_EQ(TeamsDbLoadTeam(item, database), DbResult::Ok);
        int32_t teams = 0;
        ASSERT_EQ(DbCountRows({database, "TEAM"_cc}, {}, teams), DbResult::Ok);
        EXPECT_EQ(teams, 1);
        int32_t team = 0;
        int32_t players = 0;
        int32_t strangers = 0;
        // If the row is missing, -1 makes the comparison below fail instead of an empty value
        // being read.
        team = DbSelectOneValue(DbTableList(database, "TEAM"_cc), {}, "TGID"_cc).value_or(-1);
        EXPECT_EQ(team, item + 1);
        EXPECT_EQ(DbCountRows({database, "PLAY"_cc}, {}, players), DbResult::Ok);
        EXPECT_EQ(players, 53);
        // Counts the players whose team differs from the one in the image; with none, all 53
        // belong to it.
        EXPECT_EQ(DbCountRows({database, "PLAY"_cc}, DbCol("TGID"_cc) != team, strangers), DbResult::Ok);
        EXPECT_EQ(strangers, 0);
    }
    EXPECT_EQ(TeamsDbClose(), DbResult::Ok);
}

TEST_F(FranchiseTest, OpeningCopiesTheListedStandardTablesWhichAreNeverSaved)
{
    int32_t listed = 0;
    ASSERT_EQ(DbCountRows({kFranchiseDb, "TABL"_cc}, DbCol("TFLS"_cc) == 1, listed), DbResult::Ok);
    // Without this check, the loop below would pass on an empty list without testing a table.
    EXPECT_GT(listed, 0);
    uint32_t code = 0;
    DbScan tables("select TREF into ? from TABL where TFLS = 1"_q, &code);
    while (tables.Next()) {
        const FourCc table{code};
        ASSERT_TRUE(DbTableExists({kFranchiseDb, table})) << ToString(table);
        // Starts as true, so that the false expected below has to come from the call.
        bool saved = true;
        EXPECT_EQ(DbTableIsSaved({kFranchiseDb, table}, saved), DbResult::Ok);
        EXPECT_FALSE(saved) << ToString(table);
    }
    EXPECT_EQ(tables.Result(), DbResult::Ok);
    for (const auto& [table, index] : {std::pair{"TEAM"_cc, "TGID"_cc}, {"PLAY"_cc, "PGID"_cc}, {"PLAY"_cc, "TGID"_cc}})
        EXPECT_TRUE(DbIndexExists({kFranchiseDb, table}, index));
    EXPECT_EQ(FranDbDropIndexes(), DbResult::Ok);
    EXPECT_FALSE(DbIndexExists({kFranchiseDb, "PLAY"_cc}, "PGID"_cc));
    EXPECT_EQ(FranDbDropIndexes(), DbResult::Ok);  // none left is no failure
}

TEST_F(FranchiseTest, SaveAndLoadKeepTheContentButNeitherOnDemandNorStandardTables)
{
    // This on-demand table is part of the first checksum, so it has to be loaded again before the
    // second one is taken.
    ASSERT_EQ(DbLoadTable("SPNM"_cc, DataFile::Stream), DbResult::Ok);
    ASSERT_TRUE(DbTableExists({kFranchiseDb, "SPNM"_cc}));
    uint32_t before = 0;
    ASSERT_EQ(DbContentChecksum(kFranchiseDb, std::nullopt, DbRowOrder::Counts, before), DbResult::Ok);

    std::vector<uint8_t> image;
    ASSERT_EQ(DbSaveToMemory(kFranchiseDb, image), DbResult::Ok);
    ASSERT_EQ(DbUnloadTable("SPNM"_cc), DbResult::Ok);
    // The database leaves the stack of those in use before it is closed. The push after the new
    // attach restores that, so later calls that name only a table find the franchise again.
    ASSERT_EQ(DbUsePop(), DbResult::Ok);
    ASSERT_EQ(DbClose(kFranchiseDb), DbResult::Ok);

    ASSERT_EQ(FranDbAttach({}), DbResult::Ok);
    ASSERT_EQ(DbUsePush(kFranchiseDb), DbResult::Ok);
    const std::unique_ptr<DbIoOps> source = DbMemorySource(image);
    ASSERT_EQ(FranDbLoad(*source), DbResult::Ok);
    // The table was loaded when the image was made, yet the image does not bring it back.
    EXPECT_FALSE(DbTableExists({kFranchiseDb, "SPNM"_cc}));
    EXPECT_FALSE(DbTableExists({kFranchiseDb, "CSTF"_cc}));  // copied in from the standard tables, not saved
    // The standard tables count in the checksum too. They are copied in again here, so that both
    // sums cover the same set of tables.
    EXPECT_EQ(StdaCopyListedTables(kFranchiseDb, "TABL"_cc, "TFLS"_cc), DbResult::Ok);
    ASSERT_EQ(DbLoadTable("SPNM"_cc, DataFile::Stream), DbResult::Ok);

    uint32_t after = 0;
    ASSERT_EQ(DbContentChecksum(kFranchiseDb, std::nullopt, DbRowOrder::Counts, after), DbResult::Ok);
    EXPECT_EQ(after, before);
}

TEST_F(FranchiseTest, TrackedTablesGiveWayWhenFortyAreLoaded)
{
    // The setters return the former setting: tracking was off, while tables were already droppable
    // by default.
    EXPECT_FALSE(DbSetTableTracking(true));
    EXPECT_TRUE(DbSetDefaultDroppable(true));
    // The progression file has more tables than the list has room for.
    std::vector<FourCc> loaded;
    // The loop loads 45 tables, PS00 to PS44. Forty fill the list, PS40 makes room by dropping
    // PS00 to PS09, and the last four fit into the space that is left.
    for (int number = 0; number <= 44; ++number) {
        const std::string code = "PS" + std::string(number < 10 ? "0" : "") + std::to_string(number);
        const FourCc table = *core::ParseFourCc(code);
        ASSERT_EQ(DbLoadTable(table, DataFile::Progression), DbResult::Ok) << code;
        loaded.push_back(table);
    }
    // The 41st load gave up the ten oldest.
    for (size_t i = 0; i < loaded.size(); ++i)
        EXPECT_EQ(DbTableExists(loaded[i]), i >= 10) << ToString(loaded[i]);
    EXPECT_EQ(DbLoadTableIfMissing(loaded.back(), DataFile::Progression), DbResult::TableExists);

    EXPECT_FALSE(DbSetTableDroppable(loaded[0], false));  // no longer tracked
    // Unloading a table marked this way reports success but leaves it loaded. Only the call that
    // unloads all tables removes it, as seen further down.
    EXPECT_TRUE(DbSetTableDroppable(loaded[20], false));
    EXPECT_EQ(DbUnloadTable(loaded[20]), DbResult::Ok);
    EXPECT_TRUE(DbTableExists(loaded[20]));
    {
        // An open scan keeps its table in use. The call reports that, but still unloads the others
        // in the same pass, and a second call after the scan has ended removes the last one.
        DbScan reading(DbTableList(loaded[30]), {});
        EXPECT_EQ(DbUnloadAllTables(), DbResult::TableInUse);  // one pass: the table that is read stays
        EXPECT_TRUE(DbTableExists(loaded[30]));
    }
    EXPECT_FALSE(DbTableExists(loaded[20]));
    EXPECT_EQ(DbUnloadAllTables(), DbResult::Ok);
    EXPECT_FALSE(DbTableExists(loaded[30]));
    EXPECT_TRUE(DbSetTableTracking(false));
}

TEST_F(FranchiseTest, AFailedLoadIntoAFullTrackedListGivesUpNoTable)
{
    EXPECT_FALSE(DbSetTableTracking(true));
    std::vector<FourCc> loaded;
    // Exactly forty tables fill the list, so a further load that succeeded would drop the ten
    // oldest.
    for (int number = 0; number < 40; ++number) {
        const FourCc table = *core::ParseFourCc("PS" + std::string(number < 10 ? "0" : "") + std::to_string(number));
        ASSERT_EQ(DbLoadTable(table, DataFile::Progression), DbResult::Ok);
        loaded.push_back(table);
    }
    // The failure must show before any table is given up, or a wrong name would cost ten loaded
    // tables.
    EXPECT_NE(DbLoadTable("QQZZ"_cc, DataFile::Progression), DbResult::Ok);  // the file has no such table
    for (const FourCc table : loaded)
        EXPECT_TRUE(DbTableExists(table)) << ToString(table);
    EXPECT_EQ(DbUnloadAllTables(), DbResult::Ok);
    EXPECT_TRUE(DbSetTableTracking(false));
}

TEST_F(FranchiseTest, ATableInUseByAScopeStaysWhenLaterLoadsFillTheTrackedList)
{
    EXPECT_FALSE(DbSetTableTracking(true));
    const auto code = [](int number) {
        return *core::ParseFourCc("PS" + std::string(number < 10 ? "0" : "") + std::to_string(number));
    };
    // The oldest table was loaded before the scope began, the next one by the scope itself.
    ASSERT_EQ(DbLoadTable(code(0), DataFile::Progression), DbResult::Ok);
    {
        // This scope finds its table already loaded, so it only keeps it in use and does not
        // unload it at the end. The next scope loads its own table and takes it away again.
        const OnDemandTable older(code(0), DataFile::Progression);
        const OnDemandTable own(code(1), DataFile::Progression);
        ASSERT_EQ(own.Result(), DbResult::Ok);
        // These loads run past the limit of forty. The two tables in use are the oldest on the
        // list and would go first, but they are passed over.
        for (int number = 2; number <= 44; ++number)
            ASSERT_EQ(DbLoadTable(code(number), DataFile::Progression), DbResult::Ok) << number;
        EXPECT_TRUE(DbTableExists(code(0)));
        EXPECT_TRUE(DbTableExists(code(1)));
        EXPECT_FALSE(DbTableExists(code(2))) << "the oldest of the others gave way instead";
    }
    EXPECT_FALSE(DbTableExists(code(1))) << "what the scope loaded goes with it";
    // The table loaded before the scope outlives it and goes only with the call below.
    EXPECT_TRUE(DbTableExists(code(0)));
    EXPECT_EQ(DbUnloadAllTables(), DbResult::Ok);
    EXPECT_TRUE(DbSetTableTracking(false));
}

TEST_F(GameDatabasesTest, ScheduleCopyTakesOneStage)
{
    const DbTemplate empty{std::string(kTemplateFile), TemplateItem::EmptyFranchise};
    ASSERT_EQ(empty.Attach("SCDB"_cc, DbLoadMode::Replace), DbResult::Ok);
    int32_t stage0 = 0;
    {
        // The expected number is counted in a separate copy of the schedule, attached under its
        // own code and closed before the copying starts.
        const DbTemplate schedule{std::string(kTemplateFile), TemplateItem::Schedule};
        ASSERT_EQ(schedule.Attach("SCHK"_cc, DbLoadMode::Replace), DbResult::Ok);
        EXPECT_EQ(DbCountRows({"SCHK"_cc, "SCHD"_cc}, DbCol("SEST"_cc) == 0 && DbCol("SESI"_cc) == 0, stage0),
                  DbResult::Ok);
        EXPECT_EQ(DbClose("SCHK"_cc), DbResult::Ok);
    }
    EXPECT_GT(stage0, 0);
    ASSERT_EQ(ScheCopySchedule("SCDB"_cc, 0, 0), DbResult::Ok);
    int32_t copied = 0;
    // Counts all rows without a condition, so a row from another stage or week would make the
    // number too high.
    EXPECT_EQ(DbCountRows({"SCDB"_cc, "SCHD"_cc}, {}, copied), DbResult::Ok);
    EXPECT_EQ(copied, stage0);
    // The copying must not leave the schedule database open behind it.
    EXPECT_FALSE(DbIsOpen(kScheduleDb));
    EXPECT_EQ(DbClose("SCDB"_cc), DbResult::Ok);
}

}  // namespace
