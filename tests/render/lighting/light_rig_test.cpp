// The light rig's evaluation against values worked out by hand.
#include "core/math/angle.h"
#include "render/lighting/light_rig.h"

#include <gtest/gtest.h>

namespace {

using namespace render;

// Builds small rigs in memory and compares what the module works out from them with numbers that
// can be checked by hand. A rig holds lights, and its sets and shadows refer to those lights by
// index, so the order of the lights matters. LightRigSet puts a rig into effect, after which the
// light states, shadow matrices and packed colours are asked for by number.
RigLight Light(RigLightType type, core::Vec3T vector, float colour)
{
    RigLight light;
    light.type = type;
    light.vector = vector;
    light.colour = {colour, colour, colour, colour};
    return light;
}

class LightRigTest : public ::testing::Test {
protected:
    void SetUp() override { (void)core::AngleMathInit(); }
    void TearDown() override
    {
        // Takes the rig out of effect, so that the next test does not begin with this one's.
        LightRigSet(nullptr);
        (void)core::AngleMathShutdown();
    }
};

TEST_F(LightRigTest, ALightSetTakesTheLastAmbientAndAtMostThreeLightsWithTheFirstDirectionalAsMain)
{
    LightRig rig;
    rig.lights = {Light(RigLightType::Ambient, {}, 128),
                  Light(RigLightType::Ambient, {}, 64),
                  Light(RigLightType::Point, {0, 0, 2}, 128),
                  Light(RigLightType::Directional, {0, 0, -3}, 128),
                  Light(RigLightType::Directional, {1, 0, 0}, 128),
                  Light(RigLightType::Directional, {0, 1, 0}, 128)};
    rig.channelScales = {1, 1, 0.5f, 1};
    RigLightSet set;
    // Each entry is a light's index and its four channel factors. Lights 0 and 1 are both ambient:
    // red comes from the second alone, 0.5 x 1 x 64 / 128 = 0.25, where a sum would give 1.25.
    // Ambient entries take no slot, which leaves two for lights 2 and 3.
    set.entries = {{{0, {1, 1, 1, 1}}, {1, {0.5f, 1, 1, 1}}, {2, {1, 1, 1, 1}}, {3, {1, 1, 1, 1}}}};
    RigLightSet four;
    // Lights 3, 4 and 5 fill the three slots, so the repeated light 3 at the end is dropped.
    four.entries = {{{3, {1, 1, 1, 1}}, {4, {1, 1, 1, 1}}, {5, {1, 1, 1, 1}}, {3, {1, 1, 1, 1}}}};
    rig.sets = {set, four};
    LightRigSet(&rig);

    const LightState* state = LightRigState(0);
    ASSERT_NE(state, nullptr);
    EXPECT_FLOAT_EQ(state->ambient[0], 0.25f) << "the second ambient entry: 0.5 x 64 / 128";
    EXPECT_FLOAT_EQ(state->ambient[2], 0.25f) << "the blue scale halves 64 / 128";
    EXPECT_EQ(state->used, 2u);
    EXPECT_FLOAT_EQ(state->slots[0].vector.z, 1.0f) << "the point light, its position normalised";
    EXPECT_FLOAT_EQ(state->slots[1].vector.z, -1.0f);
    // The direction at length one, times 10000.
    EXPECT_FLOAT_EQ(state->slots[1].scaled.z, -10000.0f);
    EXPECT_FLOAT_EQ(state->specular[3], 1.0f);
    EXPECT_FLOAT_EQ(state->specularPower, 12.0f);

    const LightState* full = LightRigState(1);
    EXPECT_EQ(full->used, 3u) << "a fourth light finds no slot";
    EXPECT_EQ(LightRigMainSlot(), 0);
    EXPECT_EQ(LightRigState(2), nullptr);
}

TEST_F(LightRigTest, ShadowsShearAlongTheirLightOrDirectionAndPackTheirColour)
{
    LightRig rig;
    rig.lights = {Light(RigLightType::Directional, {1, 0, -1}, 128),
                  Light(RigLightType::Directional, {1, 1, -0.01f}, 128)};
    RigShadow follow{RigShadowType::FollowLight, 0, 0, 0, {1, 0.5f, 0, 2}};
    // Follows light 1, whose -x / z and -y / z are both 100; that shear of about 141 is shortened
    // to 1.5.
    RigShadow flat{RigShadowType::FollowLight, 1, 0, 0, {}};
    // An angle of 90 degrees and a length of 2 give the shear (2 cos 90, 2 sin 90) = (0, 2).
    RigShadow fixed{RigShadowType::FixedDirection, 0, 90, 2, {}};
    rig.shadows = {follow, flat, fixed};
    LightRigSet(&rig);
    ASSERT_EQ(LightRigShadowCount(), 3u);
    const core::Mat4& first = *LightRigShadowMatrix(0);
    EXPECT_FLOAT_EQ(first[2][0], 1.0f) << "-x / z of the light";
    EXPECT_FLOAT_EQ(first[2][1], 0.0f);
    EXPECT_FLOAT_EQ(first[2][2], 0.0f) << "flattened onto the ground";
    EXPECT_FLOAT_EQ(first[0][0], 1.0f);
    const core::Mat4& second = *LightRigShadowMatrix(1);
    EXPECT_NEAR(std::hypot(second[2][0], second[2][1]), 1.5f, 1e-5f) << "an almost flat light is held at 1.5";
    const core::Mat4& third = *LightRigShadowMatrix(2);
    EXPECT_NEAR(third[2][0], 0.0f, 1e-3f);
    EXPECT_NEAR(third[2][1], 2.0f, 1e-3f);
    // The first channel is the lowest byte: 1 x 128 = 0x80, 0.5 x 128 = 0x40, 0, and 2 x 128 = 256
    // cut to 0xFF at the top.
    EXPECT_EQ(LightRigShadowColour(0), 0xFF004080u) << "x 128 a byte, 2.0 held at 255";
}

TEST_F(LightRigTest, WithoutARigNothingIsEvaluated)
{
    LightRigSet(nullptr);
    EXPECT_FALSE(LightRigEvaluate());
    EXPECT_EQ(LightRigShadowCount(), 0u);
    EXPECT_EQ(LightRigLight(0), nullptr);
    EXPECT_EQ(LightRigSelectSet(3), 0);
    EXPECT_EQ(LightRigSelectedSet(), 3);
}

}  // namespace
