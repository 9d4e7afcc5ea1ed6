// The front end's skivor figures on the starter franchise: one head skivor for each side, the user's skivor back in
// his warm-weather match outfit, and nothing left once the module stops.
#include "shell/modules/office_skivors.h"

#include "core/math/matrix_stack.h"
#include "franchise/data/people_queries.h"
#include "render/figures/skivor_figures.h"
#include "render/figures/skivor_looks.h"
#include "render/scene/game_objects.h"
#include "support/franchise/franchise_fixture.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

#include <vector>

namespace shell {
namespace {

using namespace tdb::literals;

// Builds on the starter franchise: SetUp readies the matrix stacks and game objects the figures
// need and marks one head skivor as the user's, keeping his ID in user_ for the tests.
class FrontEndSkivors : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(core::MatStacksInit(2), core::ErrorCode::Ok);
        ASSERT_EQ(core::MatStackCreate(0, 8), core::ErrorCode::Ok);
        ASSERT_EQ(core::MatStackCreate(1, 8), core::ErrorCode::Ok);
        core::MatStackSelect(0);
        ASSERT_EQ(render::GameObjInit(render::kGameObjTypeCount), core::ErrorCode::Ok);
        tdb::DbScan heads("select CCID into ? from SKVR where TGID < 32 and COPS = 0"_q, &user_);
        ASSERT_TRUE(heads.Next()) << "a league team has a head skivor";
        // The flag is cleared on every row first, so no other skivor still counts as the user's
        // once the next update marks this one.
        ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 0"_q), tdb::DbResult::Ok);
        ASSERT_EQ(tdb::DbExec("update SKVR set CFUC = 1 where CCID = ?"_q, user_), tdb::DbResult::Ok);
        franchise::FranUserSkivorReset();
    }
    // Undoes SetUp in reverse. The figures are stopped here too, because a failed ASSERT may leave
    // the test before its own stop.
    void TearDown() override
    {
        (void)StopFrontEndSkivors();
        franchise::FranUserSkivorReset();
        (void)render::GameObjShutdown();
        (void)core::MatStacksShutdown();
        FranchiseTest::TearDown();
    }
    int32_t Shirt() const
    {
        int32_t shirt = -1;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(tdb::DbExec("select COSH into ? from SKVR where CCID = ?"_q, &shirt, user_), tdb::DbResult::Ok);
        return shirt;
    }
    int32_t user_ = -1;
};

TEST_F(FrontEndSkivors, EachSideShowsItsHeadSkivorAndTheUserWearsHisMatchOutfit)
{
    ASSERT_TRUE(franchise::FranHasUserSkivor());
    const int32_t matchShirt = Shirt();
    // The outfit must be stored before the shirt is changed below; the other way round, the
    // changed shirt would be the stored one.
    ASSERT_EQ(render::SkivorStyleStore(user_, render::SkivorStyle::WarmMatch), tdb::DbResult::Ok);
    // One above the stored number is sure to differ, so the check after the start cannot pass by
    // itself.
    ASSERT_EQ(tdb::DbExec("update SKVR set COSH = ? where CCID = ?"_q, matchShirt + 1, user_), tdb::DbResult::Ok);

    EXPECT_EQ(StartFrontEndSkivors(), 0);
    EXPECT_EQ(Shirt(), matchShirt) << "the stored match outfit is put back on";
    ASSERT_TRUE(render::SkivorFiguresRunning());
    std::vector<int32_t> sides;
    for (uint32_t i = 0; i < render::SkivorFigureCount(); ++i) {
        if (const render::SkivorFigure* figure = render::SkivorFigureAt(i)) {
            EXPECT_EQ(figure->role, 0) << "only head skivors stand in the front end";
            sides.push_back(figure->side);
        }
    }
    // Comparing the whole list also settles the count and the order: one figure for side 0, then
    // one for side 1.
    EXPECT_EQ(sides, (std::vector<int32_t>{0, 1}));

    EXPECT_EQ(StopFrontEndSkivors(), 0);
    EXPECT_FALSE(render::SkivorFiguresRunning());
    EXPECT_EQ(render::SkivorFigureCount(), 0u);
}

}  // namespace
}  // namespace shell
