// The props block: every prop starts off the field, a marker let go in flight comes down and stops where it lands,
// a prop put down leaves its place alone, and with nothing asked for every prop counts as loaded.
#include "match/setup/props.h"

#include "world_fixture.h"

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

}  // namespace
}  // namespace match
