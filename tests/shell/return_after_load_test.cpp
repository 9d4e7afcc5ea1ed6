// The way back to the career from the menus: a career that is open stays open and untouched, while the menus'
// franchise, or none, gives way to a fresh one from its template.
#include "shell/app/glue_services.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/people_queries.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/phases.h"
#include "match/flow/standalone/front_end_db.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace tdb::literals;
using franchise::DbResult;

class ReturnAfterLoad : public test::GameDatabasesTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the test seeds its own
    void SetUp() override
    {
        GameDatabasesTest::SetUp();
        streams.emplace(29);
        ASSERT_TRUE(streams->Ready());
    }
    void TearDown() override
    {
        if (match::FrontEndDbIsOpen()) {
            EXPECT_EQ(match::FrontEndDbClose(), DbResult::Ok);
        }
        if (franchise::FranGetOpenMode() != franchise::FranOpenMode::Closed) {
            EXPECT_EQ(franchise::FranModeEnd(), DbResult::Ok);
        }
        shell::LoadAnswerSet(0);
        streams.reset();
        GameDatabasesTest::TearDown();
    }

    /// A new franchise grades its draft prospects from the game's stream, which the menus hold.
    std::optional<test::GameRandomStreams> streams;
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

/// The starter league open as a career that is running, so that the way back leaves it as it is.
class UserSkivorAfterLoad : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        franchise::FranSetOpenMode(franchise::FranOpenMode::Resume);
    }
    void TearDown() override
    {
        franchise::FranSetOpenMode(franchise::FranOpenMode::Closed);
        franchise::FranUserSkivorReset();
        shell::LoadAnswerSet(0);
        test::FranchiseTest::TearDown();
    }
};

TEST_F(UserSkivorAfterLoad, ACoordinatorAnswerReadsTheUsersSkivorAfreshAndAnotherKeepsWhatWasRead)
{
    std::vector<int32_t> skivors;
    {
        int32_t id = 0;
        tdb::DbScan rows("select CCID into ? from SKVR order by CCID"_q, &id);
        while (rows.Next() && skivors.size() < 2)
            skivors.push_back(id);
    }
    ASSERT_EQ(skivors.size(), 2u);
    // The loaded career names another user than the one remembered from before the load.
    const auto makeUser = [](int32_t skivor) {
        ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = ?"_q, 0), DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = ? where CCID = ?"_q, 1, skivor), DbResult::Ok);
    };
    struct Case {
        int32_t answer;
        int32_t returned;
        bool readAfresh;
    };
    constexpr Case kCases[] = {{0, 0, true}, {1, 0, true}, {2, 1, false}};
    for (const Case& c : kCases) {
        makeUser(skivors[0]);
        franchise::FranUserSkivorReset();
        ASSERT_EQ(franchise::FranUserSkivorId(), skivors[0]);
        makeUser(skivors[1]);
        shell::LoadAnswerSet(c.answer);
        EXPECT_EQ(shell::ReturnAfterLoad(), c.returned) << c.answer;
        EXPECT_EQ(franchise::FranUserSkivorId(), c.readAfresh ? skivors[1] : skivors[0]) << c.answer;
    }
}

// The menus' franchise, which has no user's skivor, gives way to a fresh copy of its template for the career that
// begins; once the career has its skivor, the same franchise is the career and stays as it is.
TEST_F(ReturnAfterLoad, TheMenusFranchiseIsOpenedAfreshAndACareerInItIsKept)
{
    ASSERT_EQ(franchise::LeagDbAttach(core::MemHeapId::Db), DbResult::Ok);
    ASSERT_EQ(match::FrontEndDbOpen(match::FrontEndDbMode::Resume), DbResult::Ok);
    ASSERT_FALSE(franchise::FranHasUserSkivor()) << "the template has no user's skivor";
    int32_t team = -1;
    std::string templateName;
    ASSERT_EQ(tdb::DbExec("select TGID into ?, TLNA into ? from TEAM"_q, &team, &templateName), DbResult::Ok);
    const auto teamName = [&] {
        std::string name;
        EXPECT_EQ(tdb::DbExec("select TLNA into ? from TEAM where TGID = ?"_q, &name, team), DbResult::Ok);
        return name;
    };
    ASSERT_EQ(tdb::DbExec("update TEAM set TLNA = ? where TGID = ?"_q, std::string("Menutouched"), team), DbResult::Ok);

    shell::LoadAnswerSet(3);
    (void)shell::ReturnAfterLoad();
    EXPECT_TRUE(match::FrontEndDbIsOpen());
    EXPECT_EQ(franchise::FranGetOpenMode(), franchise::FranOpenMode::Resume);
    EXPECT_EQ(teamName(), templateName) << "opened afresh from the template";

    franchise::SkivorId user = -1;
    ASSERT_EQ(tdb::DbExec("select CCID into ? from SKVR"_q, &user), DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = ? where CCID = ?"_q, 1, user), DbResult::Ok);
    franchise::FranUserSkivorReset();
    ASSERT_EQ(tdb::DbExec("update TEAM set TLNA = ? where TGID = ?"_q, std::string("Careerteam"), team), DbResult::Ok);
    shell::LoadAnswerSet(3);
    (void)shell::ReturnAfterLoad();
    EXPECT_TRUE(match::FrontEndDbIsOpen());
    EXPECT_EQ(franchise::FranUserSkivorId(), user);
    EXPECT_EQ(teamName(), "Careerteam") << "the career's own rows are still there";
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
