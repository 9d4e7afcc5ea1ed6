// The game class that each game-mode type plays its matches under.
#include "franchise/data/game_state.h"
#include "franchise/season/franchise_open.h"
#include "match/flow/state/game_class.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

namespace match {
namespace {

using namespace franchise;

class GameClassTest : public test::FranchiseTest {};

TEST_F(GameClassTest, EachModeTypeHasItsClass)
{
    struct Case {
        int32_t modeType;
        GameClass* expected;
    };
    const Case cases[] = {
        {0, &DefaultGameClass()},
        {1, &DefaultGameClass()},
        {3, &DefaultGameClass()},
        {4, &DefaultGameClass()},
        // Practice has no class, and the drills' mode has none while no drill of the practice field is chosen.
        {2, nullptr},
        {5, nullptr},
        {static_cast<int32_t>(GameModeType::None), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modeType);
        ASSERT_EQ(DbExec("update MOIN set MTYP = ?"_q, c.modeType), DbResult::Ok);
        EXPECT_EQ(GameClassForMode(), c.expected);
        // A mode without a class starts and stops nothing, and fails at neither.
        GameClassModuleStart();
        GameClassModuleStop();
    }
    EXPECT_EQ(DefaultGameClass().PlayersPerSide(1), GameClass::kDefaultPlayersPerSide);
}

}  // namespace
}  // namespace match
