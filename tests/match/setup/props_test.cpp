// The props block: every prop starts off the field, a marker let go in flight comes down and stops where it lands,
// a prop put down leaves its place alone, and with nothing asked for every prop counts as loaded. The scene objects
// show a prop only while it flies or lies placed, on the drawn field's side when the field is mirrored.
#include "match/setup/props.h"

#include "../world_fixture.h"
#include "match/flow/state/scrimmage.h"

#include <cmath>

namespace match {
namespace {

class Props : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_TRUE(PropBlockCreate());
        PropStart();
    }
    void TearDown() override
    {
        PropStop();
        WorldFixture::TearDown();
    }
};

TEST_F(Props, EveryPropStartsOffTheFieldAndNothingAskedForIsLoaded)
{
    for (int32_t prop = 0; prop < kPropCount; ++prop) {
        core::Vec3T at{};
        PropGetPosition(PropAt(prop), at);
        EXPECT_FLOAT_EQ(at.x, 1000.0f) << prop;
        EXPECT_FLOAT_EQ(at.y, 1000.0f) << prop;
        EXPECT_EQ(PropModeOf(PropAt(prop)), static_cast<int32_t>(PropMode::Free));
    }
    EXPECT_TRUE(PropsLoaded());
    EXPECT_EQ(PropIndexOf(PropAt(4)), 4);
    EXPECT_EQ(PropIndexOf(nullptr), kPropCount);
}

TEST_F(Props, AMarkerInFlightStopsWhereItComesDown)
{
    PropRecord& marker = *PropAt(2);
    marker.prevPosition = {5, 10, 1.05f};
    marker.position = {5.02f, 10, 1.0f};  // the last frame's motion: 0.02 across and 0.05 down a tick
    PropSetMode(&marker, static_cast<int32_t>(PropMode::InFlight));
    int32_t frames = 0;
    while (PropModeOf(&marker) == static_cast<int32_t>(PropMode::InFlight) && frames < 100) {
        PropsUpdate();
        ++frames;
    }
    EXPECT_EQ(PropModeOf(&marker), static_cast<int32_t>(PropMode::Placed));
    EXPECT_EQ(frames, 20) << "from 1.0 down to 0.04 or below at 0.05 a frame";
    EXPECT_NEAR(marker.position.z, 0.04f, 1e-4f) << "it rests at the rest height, not where the last step took it";
    EXPECT_NEAR(marker.position.x, 5.42f, 1e-4f);
    EXPECT_FLOAT_EQ(marker.velocity.x, 0.0f);

    // Let go by nobody's hand, it stays where it is.
    PropAttach(&marker, nullptr);
    EXPECT_EQ(PropModeOf(&marker), static_cast<int32_t>(PropMode::Free));
    EXPECT_NEAR(marker.position.x, 5.42f, 1e-4f);
}

TEST_F(Props, TheSceneObjectShowsAPropOnlyInFlightOrPlacedAndOnTheMirroredSide)
{
    PropRecord& marker = *PropAt(1);
    ASSERT_NE(PropObjectOf(1), nullptr);
    const auto visible = [] { return (PropObjectOf(1)->flags & kPropObjectVisible) != 0; };
    PropSetVisible(1, true);
    PropsUpdate();
    EXPECT_FALSE(visible()) << "a free prop is hidden on the next frame";

    marker.position = {12, -3, 0.04f};
    PropSetMode(&marker, static_cast<int32_t>(PropMode::Placed));
    PropsUpdate();
    EXPECT_TRUE(visible());
    EXPECT_FLOAT_EQ(PropObjectOf(1)->position.x, 12.0f);

    ScrimBlock()->live.mirrored = 1;
    PropsUpdate();
    EXPECT_FLOAT_EQ(PropObjectOf(1)->position.x, -12.0f) << "the object is drawn on the mirrored field";
    EXPECT_FLOAT_EQ(PropObjectOf(1)->position.y, 3.0f);
    EXPECT_FLOAT_EQ(marker.position.x, 12.0f) << "the record keeps the rules' coordinates";
    ScrimBlock()->live.mirrored = 0;

    // Held by nobody, the prop is hidden; the switch for all touches only props that have an object.
    PropSetMode(&marker, static_cast<int32_t>(PropMode::Held));
    PropsUpdate();
    EXPECT_FALSE(visible());
    PropsSetVisibleAll(true);
    EXPECT_TRUE(visible());
    EXPECT_EQ(PropObjectOf(kFirstRequestProp), nullptr) << "a prop on request has no object until it is loaded";
    PropSetVisible(kPropCount, true);
}

TEST_F(Props, AnglesGoInAndOutAndALandedPropLiesFlatTurnedTheWayItWasHeading)
{
    PropRecord& marker = *PropAt(3);
    constexpr core::Angle kHeading = core::kQuarterTurn / 2;
    PropSetAngles(&marker, {0, core::kQuarterTurn / 3, kHeading});
    core::EulerAngles angles{};
    PropGetAngles(&marker, angles);
    EXPECT_NEAR(static_cast<double>(angles.z), kHeading, 64.0);
    EXPECT_NEAR(static_cast<double>(angles.x), 0.0, 64.0);

    // Tumbling down, it keeps its heading and is laid flat on the turf, whatever its tilt in the air.
    marker.prevPosition = {0, 0, 0.1f};
    marker.position = {0, 0, 0.05f};
    marker.velocity = {0, 0, -0.02f};
    marker.prevOrientation = marker.orientation;
    PropSetMode(&marker, static_cast<int32_t>(PropMode::InFlight));
    PropsUpdate();
    ASSERT_EQ(PropModeOf(&marker), static_cast<int32_t>(PropMode::Placed));
    EXPECT_FLOAT_EQ(marker.position.z, 0.04f);
    EXPECT_FLOAT_EQ(marker.velocity.z, 0.0f);
    const core::QuatT flat = core::QuatFromEuler(kHeading, core::kHalfTurn, 0);
    EXPECT_GT(std::fabs(core::QuatCosAngle(marker.orientation, flat)), 0.9999f);
}

// A snapshot taken while the trophy was bound, restored after it was given back, leaves it without an object, and the
// standing props keep theirs.
TEST_F(Props, ARestoredBlockLeavesEachPropItsOwnObject)
{
    constexpr int32_t kTrophy = 8;
    ASSERT_TRUE(PropRequest(kTrophy));
    ASSERT_TRUE(PropsLoaded());
    PropAt(2)->position = {7, 8, 0.04f};
    ASSERT_TRUE(core::AllocStateBlockSnapshot(*group_, core::MemHeapId::Main));
    PropRelease(kTrophy);
    PropAt(2)->position = {1, 1, 1};
    core::RestoreStateBlockGroup(*group_);
    EXPECT_EQ(PropAt(kTrophy)->object, 0u);
    EXPECT_EQ(PropAt(2)->object, 3u);
    EXPECT_FLOAT_EQ(PropAt(2)->position.x, 7.0f);
}

// A scene asks for the trophy and the board: the loader binds both, and only then reports every request bound; a prop
// that is not one to ask for is refused. Given back, the trophy has no object again, and the board is untouched.
TEST_F(Props, APropAskedForIsBoundOnceLoadedAndLosesItsObjectWhenGivenBack)
{
    constexpr int32_t kTrophy = 8;
    constexpr int32_t kBoard = 10;
    EXPECT_FALSE(PropRequest(kLooseHelmetProp)) << "the loose helmet is made at the start, not asked for";
    EXPECT_FALSE(PropRequest(kPropCount));
    ASSERT_TRUE(PropRequest(kTrophy));
    ASSERT_TRUE(PropRequest(kBoard));
    EXPECT_EQ(PropAt(kTrophy)->object, 0u);
    EXPECT_TRUE(PropsLoaded());
    EXPECT_NE(PropAt(kTrophy)->object, 0u);
    EXPECT_NE(PropAt(kBoard)->object, 0u);
    EXPECT_EQ(PropAt(9)->object, 0u) << "the bucket was not asked for";
    PropRelease(kTrophy);
    EXPECT_EQ(PropAt(kTrophy)->object, 0u);
    EXPECT_NE(PropAt(kBoard)->object, 0u);
    EXPECT_TRUE(PropsLoaded()) << "nothing is left to wait for";
}

}  // namespace
}  // namespace match
