// Key frames decoded from hand-built bytes, poses mixed from blend lists, and the root motion of the people clips.

#include "anim/blend_list.h"
#include "anim/figure_skeleton.h"
#include "anim/people_clips.h"
#include "anim/pose.h"
#include "anim_data.h"
#include "anim_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace anim {
namespace {

using testing::AnimFixture;

/// A key frame as bytes: header fields, then anchors and raw rotations.
std::vector<std::byte> Frame(uint8_t flags, uint8_t extension, uint16_t heading, uint16_t x, uint16_t height,
                             uint16_t z, std::vector<int16_t> rest)
{
    // The header is five 16-bit words, ten bytes in all. The first word has the flags in its low
    // byte and the extension in its high byte; the heading, x, height and z follow. Whatever is
    // passed in rest therefore begins at byte 10, which the packed-channel test relies on.
    std::vector<uint16_t> words = {static_cast<uint16_t>(flags | extension << 8), heading, x, height, z};
    for (int16_t v : rest)
        words.push_back(static_cast<uint16_t>(v));
    std::vector<std::byte> bytes(words.size() * 2);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

// Only the frame, the flags and the key weight are filled in. The layout keeps its default, which
// leaves the rotations to be read as raw 16-bit values; a test with packed channels sets it
// afterwards.
PoseBlendEntry Entry(const std::vector<std::byte>& frame, uint8_t flags = 0, float keyWeight = 1.0f)
{
    PoseBlendEntry entry;
    entry.frame = frame;
    entry.flags = flags;
    entry.keyWeight = keyWeight;
    return entry;
}

TEST(KeyFrame, RootCoordinatesOfSixteenAndEighteenBits)
{
    struct Case {
        uint8_t extension;
        uint16_t low;
        int32_t x;
    };
    // The low two extension bits are bits 16 and 17 of x. With the negative flag a value other
    // than zero has 0x40000 taken off: 0x3FFFF becomes -1 and 0x20000 becomes -0x20000.
    const Case cases[] = {
        {0, 0xFFF0, -16},                                   // plain signed 16 bits
        {kExtWideRoot | 0x01, 0x0000, 0x10000},             // bit 16 from the extension
        {kExtWideRoot | kExtXNegative | 0x03, 0xFFFF, -1},  // all 18 bits set, negative
        {kExtWideRoot | kExtXNegative, 0x0000, 0},          // a negative zero stays zero
        {kExtWideRoot | kExtXNegative | 0x02, 0x0000, -0x20000},
    };
    for (const Case& c : cases) {
        KeyFrameHeaderT header;
        const std::vector<std::byte> frame = Frame(0, c.extension, 0, c.low, 0, 0, {});
        ASSERT_EQ(KeyFrameHeader(header, frame), 10u);
        EXPECT_EQ(header.x, c.x) << std::hex << int(c.extension) << " " << c.low;
    }
    // Each anchor adds three 16-bit words, so the length goes from 10 to 16 and then to 22 bytes.
    EXPECT_EQ(KeyFrameHeaderLength(kFrameHasAnchorA), 16u);
    EXPECT_EQ(KeyFrameHeaderLength(kFrameHasAnchorA | kFrameHasAnchorB), 22u);
    KeyFrameHeaderT header;
    // The flag promises an anchor but the frame is only ten bytes long, so the read gives no value
    // instead of running past the end.
    EXPECT_FALSE(KeyFrameHeader(header, Frame(kFrameHasAnchorA, 0, 0, 0, 0, 0, {})).has_value());
}

TEST(KeyFrame, HeightsAboveTheThresholdScale)
{
    // Only the part above 1.159353 is scaled: a height of 2 at factor 0.5 gives 1.159353 +
    // 0.840647 * 0.5 = 1.5796765.
    EXPECT_NEAR(HeightScale(1.2f, 1.1f), 1.159353f + (1.2f - 1.159353f) * 1.1f, 1e-6f);
    EXPECT_NEAR(HeightScale(2.0f, 0.5f), 1.5796765f, 1e-6f);
    // Compared exactly: a factor of 1, or a height below the threshold, must return the input
    // unchanged and not a rounded copy of it.
    EXPECT_EQ(HeightScale(1.2f, 1.0f), 1.2f);
    EXPECT_EQ(HeightScale(1.0f, 1.5f), 1.0f);
}

class PoseTest : public ::testing::Test {
protected:
    void SetUp() override { (void)core::AngleMathInit(); }
    PoseContext context_;
};

TEST_F(PoseTest, ASingleEntryGivesExactlyTheDecodedKey)
{
    // The low flag bits hold the bone count, here 2. Root coordinates are in 4096ths, so 6144 is
    // 1.5 and -8192 is -2, and the heading is shifted up by 8 bits, from 0x0100 to 0x10000.
    const std::vector<std::byte> frame =
        Frame(2, 0, 0x0100, 4096, 4096 + 2048, static_cast<uint16_t>(-8192), {10, 20, 30, -40, 50, -60});
    // The 7 marks values the decode leaves alone: two bones are six values, so the seventh must
    // still be 7.
    context_.pose.rotations.fill(7);
    PoseBlendList list;
    list.count = 1;
    list.entries[0] = Entry(frame);
    PoseEvaluate(context_, list);
    const PoseRecord& pose = context_.pose;
    EXPECT_EQ(pose.root.x, 1.0f);
    EXPECT_EQ(pose.root.y, 1.5f);
    EXPECT_EQ(pose.root.z, -2.0f);
    EXPECT_EQ(pose.heading, 0x10000);
    EXPECT_EQ(std::vector<int16_t>(pose.rotations.begin(), pose.rotations.begin() + 7),
              (std::vector<int16_t>{10, 20, 30, -40, 50, -60, 7}));  // only the frame's two bones are written
    // The middle angle is the frame's heading, not the 20 of the first bone's rotation; the outer
    // two do come from that bone.
    EXPECT_EQ(list.entries[0].rootAngles, (std::array<int32_t, 3>{10 << 8, 0x10000, 30 << 8}));
    EXPECT_EQ(pose.anchorBone, kBoneLeftHand);
}

TEST_F(PoseTest, TakenOutRootMotionGoesToTheEntry)
{
    const std::vector<std::byte> frame = Frame(0, 0, 0x0100, 4096, 4096, 2048, {});
    PoseBlendList list;
    list.count = 1;
    list.entries[0] = Entry(frame, kTrackRootShiftOut);
    PoseEvaluate(context_, list);
    EXPECT_EQ(context_.pose.root.x, 0);
    EXPECT_EQ(context_.pose.root.z, 0);
    // The order is z before x: 2048 / 4096 = 0.5 comes first and the 1.0 from x second.
    EXPECT_EQ(list.entries[0].rootPosition, (std::array<float, 2>{0.5f, 1.0f}));
}

TEST_F(PoseTest, MirroringSwapsSidesAndTwiceRestoresTheFrame)
{
    std::vector<int16_t> rotations(kFigureBoneCount * 3);
    // Each value is different, so a component taken from the wrong bone or axis cannot match by
    // chance.
    for (size_t i = 0; i < rotations.size(); ++i)
        rotations[i] = static_cast<int16_t>(100 + i);
    const std::vector<std::byte> frame = Frame(kFigureBoneCount, 0, 0x0200, 4096, 0, 0, rotations);
    PoseBlendEntry entry = Entry(frame);
    PoseRecord once;
    KeyFrameDecodeMirrored(once, entry, 1.0f, AnchorMode::FromFrame, nullptr);
    EXPECT_EQ(once.root.x, -1.0f);
    EXPECT_EQ(once.heading, -0x20000);
    // The left knee gets the right knee's rotation. The first component keeps its sign while the
    // second and third are negated; a bone in the middle, such as the head, stays in place and
    // changes only its signs.
    EXPECT_EQ(once.rotations[kBoneLeftKnee * 3], rotations[kBoneRightKnee * 3]);
    EXPECT_EQ(once.rotations[kBoneLeftKnee * 3 + 1], -rotations[kBoneRightKnee * 3 + 1]);
    EXPECT_EQ(once.rotations[kBoneHead * 3 + 2], -rotations[kBoneHead * 3 + 2]);

    const std::vector<int16_t> mirrored(once.rotations.begin(), once.rotations.begin() + rotations.size());
    // The mirrored rotations go into a new frame with the first frame's root and heading, so only
    // the rotations are compared after the second pass.
    const std::vector<std::byte> again = Frame(kFigureBoneCount, 0, 0x0200, 4096, 0, 0, mirrored);
    PoseBlendEntry second = Entry(again);
    PoseRecord twice;
    KeyFrameDecodeMirrored(twice, second, 1.0f, AnchorMode::FromFrame, nullptr);
    EXPECT_EQ(std::vector<int16_t>(twice.rotations.begin(), twice.rotations.begin() + rotations.size()), rotations);
}

TEST_F(PoseTest, AnchorsFollowTheModeAndTheFrame)
{
    std::vector<int16_t> rest = {1024, 512, -1024, 2048, 0, 0};  // anchor A, anchor B
    rest.resize(6 + kFigureBoneCount * 3);
    // The anchors fill the first six values, so the rotations start at index 6. In the AnchorA
    // mode the anchor takes its rotation from the right hold bone, which is the only one set.
    rest[6 + kBoneRightHold * 3] = 300;
    const std::vector<std::byte> frame =
        Frame(static_cast<uint8_t>(kFigureBoneCount) | kFrameHasAnchorA | kFrameHasAnchorB, 0, 0, 0, 0, 0, rest);
    PoseBlendEntry entry = Entry(frame);
    PoseRecord pose;
    KeyFrameDecode(pose, entry, 1.0f, AnchorMode::AnchorA, nullptr);
    // Anchor coordinates are in 1024ths, unlike the root's 4096ths: 1024 is 1.0 and 512 is 0.5.
    EXPECT_EQ(pose.anchor.x, 1.0f);
    EXPECT_EQ(pose.anchor.y, 0.5f);
    EXPECT_EQ(pose.anchorRotation[0], 300 << 8);
    KeyFrameDecode(pose, entry, 1.0f, AnchorMode::AnchorB, nullptr);
    EXPECT_EQ(pose.anchor.x, 2.0f);
    // Both anchors are present in the bytes, yet their presence alone does not select one in this
    // mode.
    KeyFrameDecode(pose, entry, 1.0f, AnchorMode::FromFrame, nullptr);  // neither flag: the default anchor
    EXPECT_NEAR(pose.anchor.x, -0.111f, 1e-6f);
    EXPECT_EQ(pose.anchorRotation[2], 7731779 * 256);
}

TEST_F(PoseTest, PackedChannelsDequantiseThroughTheLayout)
{
    ChannelLayout layout;
    // Each pair is a rotation index and its width in bits. Index 6 has width 0: it takes no bits
    // from the stream, so the channel after it starts where index 5 ended.
    layout.channels = {{3, 4}, {4, 8}, {5, 16}, {6, 0}, {7, 4}, {8, 12}};
    const size_t values = 12;
    layout.base.assign(values, 0);
    layout.range.assign(values, 0);
    layout.base[3] = 100;
    layout.range[3] = 16384;  // half: a value v of the top bits becomes 100 + v / 2
    layout.range[4] = 32767;
    layout.range[5] = -32768;
    layout.base[7] = -5;
    layout.range[7] = 32767;
    layout.range[8] = 8192;
    layout.mirrorBase = layout.base;
    layout.mirrorRange = layout.range;
    // Channel values from the low end of the stream: 0x9 (4 bits), 0x80 (8), 0xFFFF (16), none, 0x7 (4), 0xABC (12).
    const uint64_t bits = 0x9ull | 0x80ull << 4 | 0xFFFFull << 12 | 0x7ull << 28 | 0xABCull << 32;
    std::vector<std::byte> rest(8);
    std::memcpy(rest.data(), &bits, 8);
    std::vector<std::byte> frame = Frame(0, 0, 0, 0, 0, 0, {});
    // The stream starts right after the ten header bytes. Its channels use 4 + 8 + 16 + 0 + 4 + 12
    // = 44 of the 64 bits.
    frame.insert(frame.end(), rest.begin(), rest.end());

    std::array<int16_t, 12> raw{};
    ChannelsRead(std::span(frame).subspan(10), raw, layout, true);
    // A channel lands in the top bits of its 16-bit value, whatever its width: the 4-bit 0x9
    // becomes 0x9000 and the 12-bit 0xABC becomes 0xABC0.
    EXPECT_EQ(static_cast<uint16_t>(raw[3]), 0x9000);
    EXPECT_EQ(static_cast<uint16_t>(raw[4]), 0x8000);
    EXPECT_EQ(static_cast<uint16_t>(raw[5]), 0xFFFF);
    EXPECT_EQ(static_cast<uint16_t>(raw[7]), 0x7000);
    EXPECT_EQ(static_cast<uint16_t>(raw[8]), 0xABC0);

    PoseBlendList list;
    list.count = 1;
    list.entries[0] = Entry(frame);
    list.entries[0].layout = &layout;
    PoseEvaluate(context_, list);
    // The value is read as signed before scaling. For index 3, 0x9000 is -28672, times 16384 and
    // shifted down by 15 it is -14336, and with the base of 100 the result is -14236. The product
    // of two 16-bit numbers stays within 32 bits.
    const auto expect = [](int16_t base, int16_t range, uint16_t value) {
        return static_cast<int16_t>(base + ((static_cast<int32_t>(static_cast<int16_t>(value)) * range) >> 15));
    };
    EXPECT_EQ(context_.pose.rotations[3], expect(100, 16384, 0x9000));
    EXPECT_EQ(context_.pose.rotations[4], expect(0, 32767, 0x8000));
    EXPECT_EQ(context_.pose.rotations[5], expect(0, -32768, 0xFFFF));
    EXPECT_EQ(context_.pose.rotations[7], expect(-5, 32767, 0x7000));
    EXPECT_EQ(context_.pose.rotations[8], expect(0, 8192, 0xABC0));
}

TEST_F(PoseTest, LaterEntriesMixInByTheirFactors)
{
    const std::vector<std::byte> a = Frame(1, 0, 0, 0, 4096, 0, {0, 1000, 32000});
    const std::vector<std::byte> b = Frame(1, 0, 0, 4096, 4096, 0, {4000, -1000, -32000});
    PoseBlendList list;
    list.count = 2;
    list.entries[0] = Entry(a);
    // The second entry's factor is its key weight, while the first entry is the pose that the
    // others are mixed into.
    list.entries[1] = Entry(b, 0, 0.5f);
    PoseEvaluate(context_, list);
    EXPECT_EQ(context_.pose.root.x, 0.5f);
    // Rotations mix in integers: 0.5 becomes 2047 of 4096, so 4000 gives 1999 and not 2000. The
    // root mixes in floats and hits 0.5 exactly.
    EXPECT_EQ(context_.pose.rotations[0], (4000 * 2047) >> 12);
    EXPECT_EQ(context_.pose.rotations[1], 1000 + ((-2000 * 2047) >> 12));
    // 32000 to -32000 is a short step across the half turn, not a long way back through 0.
    EXPECT_EQ(context_.pose.rotations[2], 32000 + ((1536 * 2047) >> 12));
}

TEST_F(PoseTest, HandPosesMorphsAndTheHeadingBlendMixAsWeighted)
{
    const std::vector<int16_t> fist = {100, 200, 300};
    const std::vector<int16_t> open = {1100, 200, -700};
    const std::array<std::span<const int16_t>, 2> hands = {fist, open};
    // Each entry is a pose's index and its weight. The first pose is taken whole although its
    // weight is 0; the second is then mixed in by half.
    const std::array<HandPoseList::Entry, 2> entries = {{{0, 0}, {1, 0.5f}}};
    HandPoseList list{HandPoseList::kMirrored, entries};
    PoseRecord& pose = context_.pose;
    HandPoseApply(hands, list, pose, kBoneLeftFingers * 3);
    const int32_t w = static_cast<int32_t>(0.5f * 4095);
    EXPECT_EQ(pose.rotations[kBoneLeftFingers * 3], 100 + ((w * 1000) >> 12));
    EXPECT_EQ(pose.rotations[kBoneLeftFingers * 3 + 1], -200);  // mirrored: second and third negated
    // Mirroring comes before the mix: the third values become -300 and 700, hence a step of 1000
    // upward.
    EXPECT_EQ(pose.rotations[kBoneLeftFingers * 3 + 2], -300 + ((w * 1000) >> 12));

    std::array<float, kMorphCount> morphs{};
    // The first word is the number of entries. Each entry has the morph's number in its low 6 bits
    // and the weight in the 10 bits above.
    const std::vector<uint16_t> smile = {2, static_cast<uint16_t>(5 | 768 << 6), static_cast<uint16_t>(63 | 1023 << 6)};
    const std::vector<uint16_t> frown = {1, static_cast<uint16_t>(5 | 256 << 6)};
    MorphWeightsRead(smile, morphs);
    EXPECT_EQ(morphs[6], 1.0f);  // 768 / 512 - 0.5, at the morph's number plus one
    const std::array<MorphSource, 2> mix = {{{smile, 0}, {frown, 0.25f}}};
    MorphWeightsMix(morphs, mix);
    // The frown's 256 reads as 256 / 512 - 0.5 = 0, so a quarter of the way from 1 toward 0 leaves
    // 0.75.
    EXPECT_FLOAT_EQ(morphs[6], 1.0f + (0.0f - 1.0f) * 0.25f);
    MorphWeightsClear(morphs);
    EXPECT_EQ(morphs[6], 0);

    // Another marker fill: the heading blend also clears the bones from the left fingers to the
    // right thumb, and the tuck bone checked last must keep its 9.
    pose.rotations.fill(9);
    const std::array<HeadingSource, 3> sources = {{{true, 0, 1, {0, 0x100000, 0}},
                                                   {true, 0, 1, {0, 0x200000, 0}},
                                                   {true, 0.5f, 1, {0, 0x700000, 0}}}};  // weighted: left out
    PoseHeadingBlend(context_, sources, 1.0f);
    // The mean of 0x100000 and 0x200000; counting the third source as well would pull it higher.
    EXPECT_EQ(pose.heading, 0x180000);
    for (uint32_t bone = kBoneLeftFingers; bone <= kBoneRightThumb; ++bone)
        EXPECT_EQ(pose.rotations[bone * 3], 0) << bone;
    EXPECT_EQ(pose.rotations[kBoneLeftTuck * 3], 9);
}

TEST(CubicKeys, FarTargetsFollowTheCurveAndNearOnesAStraightLine)
{
    (void)core::AngleMathInit();
    const int16_t previous[3] = {-6000, 0, 0};
    const int16_t next[3] = {9000, 0, 0};
    // The two values sit on either side of the limit: a difference of 1820 still follows the
    // straight line, 1821 already takes the curve. The uneven neighbours make the curve differ
    // from the line.
    for (int16_t apart : {int16_t{1820}, int16_t{1821}}) {
        const int16_t current[3] = {apart, 0, 0};
        // The target goes in as the key to mix with and comes back as the result, so each call
        // needs a fresh one.
        int16_t target[3] = {0, 0, 0};
        KeyInterpolateCubic(previous, current, next, target, 0.5f);
        const int16_t straight = static_cast<int16_t>((apart * 2047) / 4096);
        if (apart == 1820)
            EXPECT_EQ(target[0], straight);
        else
            EXPECT_NE(target[0], straight);
        int16_t kept[3] = {0, 0, 0};
        KeyInterpolateCubic(previous, current, next, kept, 1.0f);
        EXPECT_NEAR(kept[0], apart, 2);  // w = 1 keeps the current key
    }
}

class BlendListTest : public AnimFixture {
protected:
    void SetUp() override
    {
        AnimFixture::SetUp();
        slot_ = static_cast<uint8_t>(Register({testing::kTestSet, 0, Frames(8), {Keys(0, 8)}, {{5, {0}}}}));
        AnimTrackListSet(list_, 0, testing::kTestSet, static_cast<uint16_t>(tracks_.size()));
        AnimTrackListInit(list_, tracks_);
        AnimLayersInit(layers_);
        // The layer is put straight into Playing with a constant weight of 1, so no fade enters
        // the expected weights.
        layers_.layers[0].animId = 5;
        layers_.layers[0].state = LayerState::Playing;
        RampSet(layers_.layers[0].ramp, 1, 1, static_cast<int32_t>(RampKind::Constant), nullptr);
    }

    uint8_t slot_ = 0;
    AnimTrackList list_;
    // One track more than a blend list takes, so the list can overflow, and can still be full with
    // one track delayed.
    std::array<AnimTrack, 13> tracks_{};
    AnimLayers layers_;
};

TEST_F(BlendListTest, OneTrackGivesItsNextKeyThenItsCurrentKey)
{
    AnimTrackStart(list_, tracks_, slot_, 0, 1.0f, 5, nullptr);
    AnimTracksAdvance(list_, tracks_, 1.25f, nullptr);
    const PoseBlendList& blend = AnimBuildBlendList(list_, tracks_, layers_);
    ASSERT_EQ(blend.count, 2);
    // After 1.25 keys the track is a quarter of the way from key 1 to key 2. Key 2 goes in whole
    // as the base, and key 1 is mixed over it with 1 - 0.25 = 0.75.
    EXPECT_EQ(blend.entries[0].key, 2);
    EXPECT_EQ(blend.entries[1].key, 1);
    EXPECT_EQ(blend.entries[0].keyWeight, 1.0f);
    EXPECT_FLOAT_EQ(blend.entries[1].keyWeight, 0.75f);
    EXPECT_FALSE(blend.entries[0].frame.empty());
}

TEST_F(BlendListTest, TheListHoldsTwelveTracksAndSkipsDelayedOnes)
{
    for (size_t i = 0; i < tracks_.size(); ++i)
        AnimTrackStart(list_, tracks_, slot_, 0, 1.0f, 5, nullptr);
    AnimTracksAdvance(list_, tracks_, 0.5f, nullptr);
    EXPECT_EQ(AnimBuildBlendList(list_, tracks_, layers_).count, PoseBlendList::kCapacity);
    tracks_[0].delay = 3;
    const PoseBlendList& blend = AnimBuildBlendList(list_, tracks_, layers_);
    EXPECT_EQ(blend.count, PoseBlendList::kCapacity);
    // With track 0 delayed, the thirteenth track gets the place it frees, so the list stays full
    // and now begins with track 1.
    EXPECT_EQ(blend.entries[0].track, 1);
}

TEST_F(BlendListTest, AYawJustBelowAFullTurnIsASmallTurnBack)
{
    const int32_t index = AnimTrackStart(list_, tracks_, slot_, 0, 1.0f, 5, nullptr);
    tracks_[static_cast<size_t>(index)].flags |= kTrackRootYawOut;
    PoseBlendList blend;
    blend.count = 1;
    blend.entries[0].trackWeight = 1;
    blend.entries[0].track = static_cast<uint8_t>(index);
    // A full turn is 0x1000000, so 0xFFFFF0 is 16 units short of one and must come out as -16.
    blend.entries[0].rootAngles = {0, 0xFFFFF0, 0};
    int32_t yaw = 99;
    EXPECT_EQ(AnimBlendRootYaw(list_, tracks_, blend, yaw, 5, false), 1);
    EXPECT_EQ(yaw, -16);
    EXPECT_EQ(AnimBlendRootYaw(list_, tracks_, blend, yaw, 6, false), 0);  // another animation: nothing written
    EXPECT_EQ(yaw, -16);

    // A rotation mark takes the list's heading once, and the turn counts from there.
    list_.heading = 0x123456;
    tracks_[static_cast<size_t>(index)].cursor.flags |= kCursorYawMark;
    // The mark makes the turn count from zero. Counted from the previous angle of 0xFFFFF0 it
    // would be 0x110 instead of 0x100.
    blend.entries[0].rootAngles = {0, 0x100, 0};
    EXPECT_EQ(AnimBlendRootYaw(list_, tracks_, blend, yaw, 5, false), 1);
    EXPECT_EQ(tracks_[static_cast<size_t>(index)].heading, 0x123456);
    EXPECT_EQ(yaw, 0x100);
    blend.entries[0].rootAngles = {0, 0x180, 0};
    // With no new mark the yaw is the change since the last call, 0x180 - 0x100 = 0x80, and the
    // track keeps the heading it took; clearing the list's heading shows that it is not read
    // again.
    list_.heading = 0;
    AnimBlendRootYaw(list_, tracks_, blend, yaw, 5, false);
    EXPECT_EQ(yaw, 0x80);
    EXPECT_EQ(tracks_[static_cast<size_t>(index)].heading, 0x123456);
}

TEST(AngleBlend, NearTriplesGoTheShortWayAndFarOnesThroughQuaternions)
{
    (void)core::AngleMathInit();
    std::array<int32_t, 3> out{};
    // 0x10 and 0xFFFFF0 are 16 units either side of zero, so halfway is 0; a plain average would
    // give 0x800000, half a turn away.
    AnimAngleBlend({0x10, 0, 0xFFFFF0}, {0xFFFFF0, 0, 0x10}, out, 0.5f);
    EXPECT_EQ(out, (std::array<int32_t, 3>{0, 0, 0}));
    AnimAngleBlend({0, core::kQuarterTurn, 0}, {0, 0, 0}, out, 0.5f);
    EXPECT_NEAR(out[1], core::kQuarterTurn / 2, 64);
    // Fixed point with 24 fraction bits: 2.0 times 0.5 is 1.0. The raw product is 2^48, so it
    // needs more than 32 bits before the shift down.
    EXPECT_EQ(AnimFixMul(0x2000000, 0x800000), 0x1000000);
}

TEST(PeopleClips, WalkingCarriesTheFigureTheAuthoredDistance)
{
    // The parts are started one by one here instead of through AnimSetupStart: system, ramp kinds,
    // bank table, entry cache and then the bank. The end of the test takes them down in the
    // reverse order.
    testing::AnimData data;
    (void)core::AngleMathInit();
    (void)AnimSystemStart(BankFormat::Plain);
    ASSERT_EQ(RampKindsInit(kBuiltInRampKinds), core::ErrorCode::Ok);
    BankTableConfig config;
    config.file = data.File();
    config.bankSlots = 2;
    ASSERT_EQ(AnimBankTableInit(config), core::ErrorCode::Ok);
    ASSERT_EQ(AnimEntryCacheInit(kPeopleSet + 1), core::ErrorCode::Ok);
    ASSERT_EQ(AnimBankLoad(kPeopleBankItem, nullptr), core::ErrorCode::Ok);

    std::array<AnimSourcePair, kMaxSources> sources;
    ASSERT_EQ(AnimCollectSources(sources, kAnimWalk, kPeopleSet), 1u);
    AnimBank& bank = *AnimBankAt(static_cast<uint32_t>(sources[0].slot));
    // The way to a script goes from the animation to a slot and a row, and from the row's first
    // source to the entry in the bank.
    const uint16_t entry = bank.rows[static_cast<size_t>(sources[0].row)].sources[0].entry;
    const AnimScript& script = *AnimBankScript(bank, entry);
    const uint16_t keys = AnimScriptFrameCount(&script);
    ASSERT_EQ(keys, 32);
    // The authored travel: the last key's root, in 4096ths of a yard.
    KeyFrameHeaderT last;
    // The script's last word is its closing command, so the last key is the word before it.
    ASSERT_TRUE(KeyFrameHeader(last, AnimBankKeyFrameAny(bank, 0, 0, script.words[script.words.size() - 2])));
    const float distance = static_cast<float>(last.z) / 4096;
    // Thirty-two keys have 31 steps of two ticks between them; the step back to the first key
    // carries no distance.
    EXPECT_NEAR(distance, 1.4f * 31 * 2 / 60, 1e-3f);

    AnimTrackList list;
    std::array<AnimTrack, 2> tracks{};
    AnimTrackListSet(list, 0, kPeopleSet, 2);
    AnimTrackListInit(list, tracks);
    AnimLayers layers;
    AnimLayersInit(layers);
    layers.layers[0] = {kAnimWalk, LayerState::Playing};
    RampSet(layers.layers[0].ramp, 1, 1, static_cast<int32_t>(RampKind::Constant), nullptr);
    ASSERT_GE(AnimTrackStart(list, tracks, static_cast<uint8_t>(sources[0].slot), static_cast<int16_t>(entry), 1.0f,
                             kAnimWalk, nullptr),
              0);
    PoseContext context;
    core::Vec2T travelled{};
    const float cycle = static_cast<float>(keys) * tracks[0].cursor.period;  // with the step back to the first key
    const auto frames = static_cast<int>(cycle);
    for (int cycleNumber = 1; cycleNumber <= 2; ++cycleNumber) {
        for (int frame = 0; frame < frames; ++frame) {
            AnimTracksAdvance(list, tracks, 1.0f, nullptr);
            PoseBlendList& blend = AnimBuildBlendList(list, tracks, layers);
            // Evaluating the pose has to come before AnimBlendRootShift, because decoding the
            // frames is what writes the root positions into the blend entries that the shift is
            // worked out from.
            PoseEvaluate(context, blend);
            core::Vec2T shift{};
            if (AnimBlendRootShift(list, tracks, blend, shift, kAnimWalk, false))
                travelled = core::Vec2Add(travelled, shift);
        }
        // The shift's x is the way forward, the frames' z, as in an entry's root position. The
        // second cycle must add the same distance again, so the jump back to the first key may not
        // undo any of it.
        EXPECT_NEAR(travelled.x, distance * cycleNumber, 1e-4f) << "cycle " << cycleNumber;
        EXPECT_NEAR(travelled.y, 0, 1e-6f);
        // Only the horizontal motion is taken out of the pose; the height stays in it.
        EXPECT_NEAR(context.pose.root.y, 0.98f, 1e-3f);
    }
    AnimEntryCacheFree();
    AnimBankTableShutdown();
    RampKindsFree();
    (void)AnimSystemStop();
}

}  // namespace
}  // namespace anim
