// What a simulated practice tells on the simulation screen of the players whom it leaves hurt.
#include "franchise/data/text/ui_text.h"
#include "franchise/personnel/injuries/injury_model.h"
#include "franchise/season/hooks.h"
#include "franchise/season/tasks/practice.h"
#include "support/franchise/franchise_fixture.h"
#include "support/franchise/sim_line_bodies.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// Puts a recorder in place of the bound screens, so that the lines a practice tells can be read as
// text, and picks the quarterback of team 1 as the player to tell of.
class PracticeLines : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(SetUiTextTable(UiTextTable::FrontEnd), DbResult::Ok);
        saved_ = BoundHooks().screens;
        BoundHooks().screens = &screens;
        ASSERT_EQ(DbExec("select PGID into ?, PLNA into ? from PLAY where TGID = 1 and PPOS = 0"_q, &player, &last),
                  DbResult::Ok);
    }
    void TearDown() override
    {
        // The recorder is a member of this fixture, so the earlier binding must be back before it
        // is destroyed.
        BoundHooks().screens = saved_;
        (void)UnloadUiTextTable();
        FranchiseTest::TearDown();
    }

    test::SimLineBodies screens;
    PlayerId player = kNoPlayer;
    std::string last;

private:
    ScreenHooks* saved_ = nullptr;
};

TEST_F(PracticeLines, AnInjuredPlayerIsToldWithHisInjuryAndAHealthyOneIsNot)
{
    // Clears any injury the starter data may hold for him, so that the first call has nothing to
    // tell.
    ASSERT_EQ(DbExec("delete from INJY where PGID = ?"_q, player), DbResult::Ok);
    PracticeInjuryLine(player);
    EXPECT_TRUE(screens.bodies.empty());

    constexpr int32_t kKneeSprain = 120;
    constexpr int32_t kThreeWeeks = 84;
    ASSERT_EQ(DbExec("insert into INJY set PGID = ?, TGID = 1, INJT = ?, INJL = ?, INIR = 0"_q, player, kKneeSprain,
                     kThreeWeeks),
              DbResult::Ok);
    // The call gets only the player's id; the injury it tells comes from the row just inserted.
    PracticeInjuryLine(player);
    ASSERT_EQ(screens.bodies.size(), 1u);
    const std::string& line = screens.bodies.front();
    // The line is expected to carry the name in capitals. The unsigned char parameter matters, as
    // toupper is undefined for negative values.
    std::ranges::transform(last, last.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    EXPECT_NE(line.find(last), std::string::npos) << line;
    EXPECT_NE(line.find("QB"), std::string::npos) << line;
    EXPECT_NE(line.find(InjTypeName(kKneeSprain)), std::string::npos) << line;
}

}  // namespace
