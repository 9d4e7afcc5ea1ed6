// The office's module work after the head skivor is made: the kind-0 command table that the office's people use
// outside a match, and the load prompt's answer, which the set-up spends.
#include "match/assign/assign_script.h"
#include "shell/app/glue_services.h"
#include "shell/modules/module_catalogue.h"
#include "shell/modules/office_bindings.h"

#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

class OfficeModulesTest : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        match::AssignTablesCreate(match::kAssignKindCount);
    }
    void TearDown() override
    {
        match::AssignTablesDestroy();
        LoadAnswerSet(4);
        test::FranchiseTest::TearDown();
    }
};

TEST_F(OfficeModulesTest, PostSkivorCreateInstallsAnEmptyKindZeroTableAndRemovesItAtItsStop)
{
    ASSERT_EQ(match::AssignTableOf(match::AssignKind::Player), nullptr);
    ASSERT_TRUE(RunOfficeModuleWork(ModuleId::OFPostSkivorCreate, ModulePhase::Start));
    const match::AssignTable* table = match::AssignTableOf(match::AssignKind::Player);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->opcodes, 0);
    EXPECT_EQ(table->slots, 10);
    EXPECT_EQ(table->rows, nullptr);
    EXPECT_EQ(match::AssignTableOf(match::AssignKind::Staff), nullptr) << "only kind 0 gets a table";

    ASSERT_TRUE(RunOfficeModuleWork(ModuleId::OFPostSkivorCreate, ModulePhase::Stop));
    EXPECT_EQ(match::AssignTableOf(match::AssignKind::Player), nullptr);
}

TEST_F(OfficeModulesTest, PostSkivorCreateSpendsEveryLoadAnswer)
{
    for (const int32_t answer : {0, 1, 2, 3, 4}) {
        LoadAnswerSet(answer);
        ASSERT_TRUE(RunOfficeModuleWork(ModuleId::OFPostSkivorCreate, ModulePhase::Start));
        EXPECT_EQ(LoadAnswerGet(), 4) << "answer " << answer;
        ASSERT_TRUE(RunOfficeModuleWork(ModuleId::OFPostSkivorCreate, ModulePhase::Stop));
    }
}

}  // namespace
}  // namespace shell
