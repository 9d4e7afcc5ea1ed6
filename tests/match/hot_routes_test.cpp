// Audibles and hot routes: a stored audible keeps at most ten commands and ends after the one marked last, a hot
// route set again only changes its kind, and a sixth user route of a play is ignored.
#include "match/people/field_player.h"
#include "match/world/hot_routes.h"

#include "world_fixture.h"

namespace match {
namespace {

class HotRoutes : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_TRUE(HotRtModuleStart());
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            players_[i].kind = EntityKind::Player;
            players_[i].team = 0;
            players_[i].index = i;
        }
    }
    void TearDown() override
    {
        HotRtModuleStop();
        WorldFixture::TearDown();
    }
    std::array<FieldPlayer, kPlayersPerSide> players_{};
};

TEST_F(HotRoutes, AnAudibleKeepsTenCommandsAndEndsAfterTheMarkedOne)
{
    std::array<CommandBytes, 12> script{};
    for (size_t i = 0; i < script.size(); ++i)
        script[i] = {static_cast<uint8_t>(30 + i), 1, 2, 3};
    AudibleStore(players_[4], script.data(), static_cast<int32_t>(script.size()));
    const StoredScript* stored = DefenseHotRouteScriptOf(players_[4]);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ((*stored)[9][0], 39) << "ten commands kept, none beyond";
    EXPECT_EQ(AudibleScriptIfTouched(players_[4]), nullptr);

    script[2][0] |= 0x80;
    AudibleStore(players_[4], script.data(), static_cast<int32_t>(script.size()));
    EXPECT_EQ((*stored)[2][0], 32) << "the mark is cleared";
    EXPECT_EQ((*stored)[3][0], 0) << "and the script ends after it";
    EXPECT_EQ(DefenseHotRouteScriptOf(players_[5]), nullptr);
}

TEST_F(HotRoutes, AHotRouteSetAgainChangesItsKindAndASixthIsIgnored)
{
    HotRouteSet(&players_[0], 3);
    HotRouteSet(&players_[0], 7);
    for (uint8_t i = 1; i < 6; ++i)
        HotRouteSet(&players_[i], 1);
    HotRouteSet(&players_[6], 11);
    EXPECT_NE(HotRouteOf(players_[0]), nullptr);
    EXPECT_NE(HotRouteOf(players_[4]), nullptr);
    EXPECT_EQ(HotRouteOf(players_[5]), nullptr) << "only five user routes a play";
    EXPECT_EQ(HotRouteOf(players_[6]), nullptr) << "kind 11 is none";
    HotRoutesClear();
    EXPECT_EQ(HotRouteOf(players_[0]), nullptr);
}

}  // namespace
}  // namespace match
