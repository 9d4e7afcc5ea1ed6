// The way back to the career from the menus: a career that skivor creation has just opened stays open and untouched,
// while with no career open the menus' franchise comes back from its template.
#include "shell/app/glue_services.h"

#include "franchise/data/databases/databases.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/phases.h"
#include "match/flow/front_end_db.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

namespace {

using namespace tdb::literals;
using franchise::DbResult;

class ReturnAfterLoad : public test::GameDatabasesTest {
protected:
    void TearDown() override
    {
        if (match::FrontEndDbIsOpen()) {
            EXPECT_EQ(match::FrontEndDbClose(), DbResult::Ok);
        }
        if (franchise::FranGetOpenMode() != franchise::FranOpenMode::Closed) {
            EXPECT_EQ(franchise::FranModeEnd(), DbResult::Ok);
        }
        shell::LoadAnswerSet(0);
        GameDatabasesTest::TearDown();
    }
};

TEST_F(ReturnAfterLoad, ACareerJustBegunIsKeptAndTheMenusFranchiseWaits)
{
    ASSERT_EQ(franchise::LeagDbAttach(core::MemHeapId::Db), DbResult::Ok);
    franchise::FranOpenRecord record = franchise::FranOpenRecordInit();
    record.modeType = franchise::GameModeType::Franchise;
    record.templateFile = std::string(franchise::kTemplateFile);
    ASSERT_EQ(franchise::FranOpen(record, franchise::FranOpenMode::New), DbResult::Ok);
    int32_t team = -1;
    {
        tdb::DbScan teams("select TGID into ? from TEAM"_q, &team);
        ASSERT_TRUE(teams.Next()) << "the career has its teams";
    }
    ASSERT_EQ(tdb::DbExec("update TEAM set TLNA = ? where TGID = ?"_q, std::string("Newcareer"), team), DbResult::Ok);

    shell::LoadAnswerSet(3);
    EXPECT_EQ(shell::ReturnAfterLoad(), 2) << "a later button's answer, less one";
    EXPECT_EQ(franchise::FranGetOpenMode(), franchise::FranOpenMode::New);
    EXPECT_FALSE(match::FrontEndDbIsOpen());
    std::string name;
    ASSERT_EQ(tdb::DbExec("select TLNA into ? from TEAM where TGID = ?"_q, &name, team), DbResult::Ok);
    EXPECT_EQ(name, "Newcareer") << "the career's own rows are still there";
}

TEST_F(ReturnAfterLoad, WithNoCareerTheMenusFranchiseComesBack)
{
    ASSERT_EQ(franchise::LeagDbAttach(core::MemHeapId::Db), DbResult::Ok);
    shell::LoadAnswerSet(1);
    EXPECT_EQ(shell::ReturnAfterLoad(), 0) << "the coordinator posts give 0";
    EXPECT_TRUE(match::FrontEndDbIsOpen());
    EXPECT_TRUE(tdb::DbIsOpen(franchise::kSettingsDb));
    EXPECT_TRUE(tdb::DbIsOpen(franchise::kUserDb));
}

}  // namespace
