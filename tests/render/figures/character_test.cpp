// The character core: rest positions, world matrices on plain and mirrored fields, bone and attachment points,
// blinks and eye looks.
#include "core/math/angle.h"
#include "core/math/matrix_stack.h"
#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "render/figures/character.h"

#include <gtest/gtest.h>

namespace {

using namespace render;

// A full turn is 0x1000000 in these angle units, so a quarter is 0x400000 and a half is 0x800000.
constexpr core::Angle kQuarter = 0x400000;

// The hooks are lambdas without captures, so what they return has to live outside the fixture.
// SetUp resets both values because they outlast a test.
bool gMirrored = false;
int32_t gTicks = 1;

// Brings up the core services a character uses, namely memory, matrix stacks, state blocks and
// random streams, and gives each test a skeleton of three bones.
class CharacterTest : public testing::Test {
protected:
    void SetUp() override
    {
        (void)core::AngleMathInit();
        // The heap comes before the stacks, state blocks and streams, and TearDown shuts it down
        // after the blocks and stacks are gone.
        ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 1 << 20}), core::ErrorCode::Ok);
        ASSERT_EQ(core::MatStacksInit(2), core::ErrorCode::Ok);
        ASSERT_EQ(core::MatStackCreate(0, 8), core::ErrorCode::Ok);
        ASSERT_EQ(core::MatStackCreate(1, 8), core::ErrorCode::Ok);
        core::MatStackSelect(0);
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group = core::CreateStateBlockGroup(core::kMatchGroup, 4,
                                            {"STATE", core::MemHeapId::State, core::SystemMemory{}, 64 << 10, 16});
        ASSERT_NE(group, nullptr);
        core::OpenStateBlockGroup(*group);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 99), nullptr);
        gMirrored = false;
        gTicks = 1;
        // The lambdas read the globals at each call, so a test can change the mirroring or the
        // tick count halfway through.
        CharacterSetHooks({[] { return gMirrored; }, [] { return gTicks; }, nullptr});

        // The offsets are exact multiples of a sixteenth, so the fixed-point rest positions can be
        // compared without rounding.
        skeleton.bones.resize(3);
        skeleton.bones[0].offset = {0.0f, 0.0f, 0.0f};
        skeleton.bones[1].offset = {0.5f, 1.25f, -2.0f};
        skeleton.bones[2].offset = {0.0f, 0.0625f, 3.0f};
    }
    void TearDown() override
    {
        CharacterSetHooks({});
        // TearDown runs even when SetUp stopped at a failed ASSERT, so the group may still be
        // null.
        if (group != nullptr) {
            core::DestroyStateBlockGroup(*group);
            core::DestroyStateBlockRegistry();
        }
        (void)core::MatStacksShutdown();
        core::MemShutdown();
        (void)core::AngleMathShutdown();
    }

    /// The world matrix built by explicit axis turns, in the order that the character's is made.
    static core::Mat4 Expected(core::Vec3T position, core::Angle heading)
    {
        core::MatStackSelect(0);
        // Works on a pushed identity and pops it at the end, so the stack's earlier contents
        // neither affect the result nor are changed by it.
        core::MatStackPushIdentity();
        core::MatStackTranslate(position);
        // The extra quarter is part of the expected matrix: a heading of 0 still gives a turn of
        // 0x400000 about z, followed by a quarter about x.
        core::MatStackRotateAxis({0, 0, 1}, heading + kQuarter);
        core::MatStackRotateAxis({1, 0, 0}, kQuarter);
        core::Mat4 m{};
        core::MatStackStore(m);
        core::MatStackPop();
        return m;
    }

    // Compares element by element and prints the row and column, since matrices built by different
    // routes may differ in the last bits.
    static void ExpectMatrixNear(const core::Mat4& a, const core::Mat4& b)
    {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(a[r][c], b[r][c], 1e-5f) << r << "," << c;
    }

    core::StateBlockGroup* group = nullptr;
    anim::Skeleton skeleton;
};

TEST_F(CharacterTest, InitKeepsRestPositionsInSixteenthsAndAttachmentsAsGiven)
{
    Character character;
    // The flag is set beforehand on purpose: initialising without a second attachment has to clear
    // it, not merely leave it alone.
    character.flags = kCharacterSecondAttachment;
    CharacterInit(character, &skeleton, &skeleton, nullptr);
    EXPECT_NE(character.flags & kCharacterShown, 0u);
    EXPECT_EQ(character.flags & kCharacterSecondAttachment, 0u);
    EXPECT_EQ(character.pose.boneSlots, 4u);
    EXPECT_EQ(character.pose.first, 256);
    EXPECT_EQ(character.pose.second, 514);
    ASSERT_EQ(character.pose.restPositions.size(), 3u);
    // Each offset is multiplied by 16: 0.5 gives 8, 1.25 gives 20 and -2 gives -32. For the next
    // bone, 0.0625 gives 1, the smallest step that can be kept.
    EXPECT_EQ(character.pose.restPositions[1], (std::array<int16_t, 3>{8, 20, -32}));
    EXPECT_EQ(character.pose.restPositions[2], (std::array<int16_t, 3>{0, 1, 48}));
    EXPECT_EQ(character.boneMatrices.size(), 6u);
    EXPECT_TRUE(character.attachments[0].enabled);
    EXPECT_EQ(character.attachments[0].boneCount, 3u);
    EXPECT_FALSE(character.attachments[1].enabled);
    CharacterFree(character);
    EXPECT_TRUE(character.boneMatrices.empty());
}

TEST_F(CharacterTest, PlacementTurnsOverOnAMirroredField)
{
    struct Case {
        bool mirrored;
        core::Vec3T position;
        core::Angle heading;
        core::Vec3T placed;
        core::Angle placedHeading;
    };
    // Mirroring negates x and y, keeps z and adds a half turn to the heading. 0x900000 + 0x800000
    // passes the full turn and wraps to 0x100000. Without mirroring, everything is stored as
    // given.
    const Case cases[] = {
        {false, {3, 4, 5}, 0x100000, {3, 4, 5}, 0x100000},
        {true, {3, 4, 5}, 0x100000, {-3, -4, 5}, 0x900000},
        {true, {-1, 2, 0}, 0x900000, {1, -2, 0}, 0x100000},
        {true, {0, 0, 0}, 0, {0, 0, 0}, 0x800000},
    };
    for (const Case& c : cases) {
        gMirrored = c.mirrored;
        Character character;
        CharacterInit(character, &skeleton, nullptr, nullptr);
        FigureSetPlacement(character, c.position, c.heading);
        EXPECT_EQ(character.heading, c.placedHeading);
        EXPECT_FLOAT_EQ(character.position.x, c.placed.x);
        EXPECT_FLOAT_EQ(character.position.y, c.placed.y);
        EXPECT_FLOAT_EQ(character.position.z, c.placed.z);
        // Setting the placement also rebuilds the world matrix, and it does so from the
        // turned-over values, not from the arguments.
        ExpectMatrixNear(character.world, Expected(c.placed, c.placedHeading));
    }
}

TEST_F(CharacterTest, CarriedCharactersTakeTheirOffset)
{
    Character character;
    CharacterInit(character, &skeleton, nullptr, nullptr);
    character.flags |= kCharacterCarried;
    character.carriedOffset = {0, 2, 0};
    FigureSetPlacement(character, {10, 0, 0}, 0);
    // the offset is taken in the turned frame: its y is the model's up, which the turns carry to the world's z
    const core::Vec3T origin = core::Mat4TransformPoint(character.world, {0, 0, 0});
    EXPECT_NEAR(origin.x, 10.0f, 1e-5f);
    // Accepts the 2 units along world y or z and in either direction. The check on x shows that
    // none of the offset went sideways.
    EXPECT_NEAR(std::abs(origin.z) + std::abs(origin.y), 2.0f, 1e-5f);
}

TEST_F(CharacterTest, BonePointsFollowScaleAndWorld)
{
    Character character;
    CharacterInit(character, &skeleton, nullptr, nullptr);
    character.scale[0] = 2.0f;
    // The bone matrix is filled in by hand, so no animation has to run to give the bone a known
    // position.
    core::Mat4SetRow(character.boneMatrices[1], core::kRowPosition, {1, 2, 3});
    FigureSetPlacement(character, {100, 0, 0}, 0);

    const std::optional<BonePoint> local = CharacterBoneMatrixPoint(character, 1);
    ASSERT_TRUE(local.has_value());
    // The scale multiplies the bone's position: (1, 2, 3) becomes (2, 4, 6), so y is 4. The world
    // point further down starts from the same scaled position.
    EXPECT_FLOAT_EQ(local->point.y, 4.0f);
    // Three bones have indices 0 to 2, so 3 is the first one out of range and gives an empty
    // result.
    EXPECT_FALSE(CharacterBoneMatrixPoint(character, 3).has_value());
    const std::optional<BonePoint> world = CharacterBoneWorldPoint(character, 1);
    ASSERT_TRUE(world.has_value());
    const core::Vec3T expected = core::Mat4TransformPoint(Expected({100, 0, 0}, 0), {2, 4, 6});
    EXPECT_NEAR(world->point.x, expected.x, 1e-4f);
    EXPECT_NEAR(world->point.y, expected.y, 1e-4f);
    EXPECT_NEAR(world->point.z, expected.z, 1e-4f);

    // Bone -1 means no bone. The answer is the origin with no turn, and the given offset and
    // angles are ignored.
    const BonePoint none = CharacterAttachPoint(character, {-1, {5, 5, 5}, {1, 2, 3}});
    EXPECT_FLOAT_EQ(none.point.x, 0.0f);
    ExpectMatrixNear(none.orientation, core::Mat4Identity());
    const BonePoint site = CharacterAttachPoint(character, {1, {0, 0, 1}, {0, 0, 0}});
    // The site's own offset is added after scaling and is not scaled itself: 3 * 2 + 1 = 7.
    EXPECT_NEAR(site.point.z, 7.0f, 1e-5f);  // the bone's point, moved along its own (unturned) z
}

TEST_F(CharacterTest, BlinksRunSevenStepsThenWaitThirtyToFiveHundredTicks)
{
    Character still;
    CharacterInit(still, &skeleton, nullptr, nullptr);
    still.blinkTimer = 3;
    for (int i = 0; i < 50; ++i)
        CharacterFrame(still);
    // After fifty frames the timer has not moved, so it does not count down at all unless a blink
    // bone is set.
    EXPECT_EQ(still.blinkTimer, 3);  // no blink bone

    // The character writes its blink into this array, so the array has to outlive the calls that
    // use it.
    std::array<float, 3> scales{};
    Character character;
    CharacterInit(character, &skeleton, nullptr, nullptr);
    character.blinkBone = 2;
    character.boneScales = scales;
    CharacterBlinkNow(character);
    // Indexed by the step still to run, from 6 down to 0. The values rise to 1.0 at step 3 and
    // fall again the same way.
    const std::array<float, 7> expected = {0.75f, 0.9f, 0.95f, 1.0f, 0.95f, 0.9f, 0.75f};
    for (int step = 6; step >= 0; --step) {
        CharacterBlinkScale(character);
        EXPECT_FLOAT_EQ(scales[2], expected[static_cast<size_t>(step)]) << step;
        // The scale is read before the frame advances the timer. The frame after step 0 draws the
        // next wait.
        CharacterFrame(character);
    }
    EXPECT_GE(character.blinkTimer, 30);
    EXPECT_LT(character.blinkTimer, 510);
    CharacterBlinkScale(character);
    // Between blinks the scale is written as 0, so the 0.75 of the last step does not remain.
    EXPECT_FLOAT_EQ(scales[2], 0.0f);

    // The wait is random, so one draw proves little. Setting the timer to 0 forces a new draw on
    // each of the 200 passes.
    for (int i = 0; i < 200; ++i) {
        character.blinkTimer = 0;
        CharacterFrame(character);
        ASSERT_GE(character.blinkTimer, 30);
        ASSERT_LT(character.blinkTimer, 510);
    }

    character.blinkTimer = 5;
    CharacterBlinkDelay(character);
    // A timer this low is lifted to 8, whatever the tick count. From 9 upwards the ticks are added
    // instead, so 20 with 2 ticks gives 22.
    EXPECT_EQ(character.blinkTimer, 8);
    gTicks = 2;
    CharacterBlinkDelay(character);
    EXPECT_EQ(character.blinkTimer, 8);  // still below 9
    character.blinkTimer = 20;
    CharacterBlinkDelay(character);
    EXPECT_EQ(character.blinkTimer, 22);

    // With this flag set, neither starting a blink nor writing the scale may touch the array, so
    // the 0.5 put there must survive.
    character.flags |= kCharacterNoBlink;
    scales[2] = 0.5f;
    CharacterBlinkNow(character);
    CharacterBlinkScale(character);
    EXPECT_FLOAT_EQ(scales[2], 0.5f);
}

TEST_F(CharacterTest, EyeLooksMapTurnsToTextureOffsets)
{
    // The arguments are the input, then two pairs of input edge and output. The edges may run
    // downwards, as here: halfway between 45.619 and -45.619 gives 0, and inputs past an edge take
    // that edge's output.
    EXPECT_FLOAT_EQ(LinearMapClamped(0.0f, 45.619f, -0.2f, -45.619f, 0.2f), 0.0f);
    EXPECT_FLOAT_EQ(LinearMapClamped(50.0f, 45.619f, -0.2f, -45.619f, 0.2f), -0.2f);
    EXPECT_FLOAT_EQ(LinearMapClamped(-50.0f, 45.619f, -0.2f, -45.619f, 0.2f), 0.2f);
    EXPECT_FLOAT_EQ(LinearMapClamped(5.0f, 10.0f, 1.0f, 0.0f, 0.0f), 0.5f);
    // Both edges are the same, which would divide by zero; the result is 0 instead.
    EXPECT_FLOAT_EQ(LinearMapClamped(3.0f, 3.0f, 1.0f, 3.0f, 2.0f), 0.0f);

    // 40 units are 56.25 degrees, past the yaw's edge; -10 units are -14.0625 degrees
    const std::array<EyeAngles, 2> eyes = {{{40, 0}, {-10, -10}}};
    const EyeLook look = EyeLookOffsetsOf(0x80, eyes);
    EXPECT_FLOAT_EQ(look.u[0], -0.2f);
    EXPECT_FLOAT_EQ(look.v[0], 0.0f);
    // The offset has the opposite sign to the turn: -14.0625 degrees of yaw gives about +0.0617.
    // The pitch uses its own range, 47.028 degrees for 0.1, and gives about +0.0299.
    EXPECT_NEAR(look.u[1], 14.0625f * 0.2f / 45.619f, 1e-6f);
    EXPECT_NEAR(look.v[1], 14.0625f * 0.1f / 47.028f, 1e-6f);
    // 0x7F has every lower bit set but not 0x80, so that one bit switches the looks on. Without it
    // the offsets are 0 although the angles are the same.
    const EyeLook off = EyeLookOffsetsOf(0x7F, eyes);
    EXPECT_FLOAT_EQ(off.u[0], 0.0f);
    EXPECT_FLOAT_EQ(off.v[1], 0.0f);
}

TEST_F(CharacterTest, FaceStateMixesMorphsOnlyForModelsThatHaveThem)
{
    std::array<float, 3> scales{};
    Character character;
    CharacterInit(character, &skeleton, nullptr, nullptr);
    character.blinkBone = 1;
    character.boneScales = scales;
    CharacterBlinkNow(character);

    // The second entry packs two numbers into 16 bits: 3 in the low six and 512 in the ten above.
    // The cast is needed because the shift is done in a wider type.
    const std::array<uint16_t, 2> source = {1, static_cast<uint16_t>(3 | (512u << 6))};
    FaceExpression smile{4, 1, {{source, 1.0f}}, {1, 2, 3}, {4, 5, 6}};
    CharacterFaceState(character, smile);
    // The selector is taken over even without morph targets, while the values stay at 0.
    EXPECT_EQ(character.face.selector, 4);
    EXPECT_FLOAT_EQ(character.face.values[0], 0.0f);  // no morph targets
    EXPECT_FLOAT_EQ(scales[1], 0.75f);                // the blink is written all the same

    character.morphWeights.emplace();
    // All weights start at 0, so any other number found afterwards must come from the mix.
    character.morphWeights->fill(0.0f);
    CharacterFaceState(character, smile);
    EXPECT_FLOAT_EQ(character.face.values[2], 3.0f);
    EXPECT_FLOAT_EQ(character.face.moreValues[0], 0.0f);  // kind 1 has no further values
    EXPECT_TRUE(std::ranges::any_of(*character.morphWeights, [](float w) { return w != 0.0f; }));
    // Only the kind changes, so the further values that now arrive are due to it alone.
    smile.kind = 2;
    CharacterFaceState(character, smile);
    EXPECT_FLOAT_EQ(character.face.moreValues[2], 6.0f);
}

}  // namespace
