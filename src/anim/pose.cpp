/*
 * Turns the bytes of animation key frames into poses, mixes poses and builds bone matrices from
 * them. PoseEvaluate is the main path: it decodes the first track into the context's pose and each
 * later one into the scratch pose, dequantises packed values, then folds the scratch into the pose
 * by that track's weight. PoseLerp and PoseBlend mix two decoded poses, straight or along a curve
 * as one file-wide switch says. The bone matrix functions walk a skeleton with parents before
 * children. Rotations are wrapping 16-bit angles, while headings carry eight more low bits, so
 * values shift by kWiden when they pass between the two.
 */
#include "anim/pose.h"

#include "anim/figure_skeleton.h"

#include "core/byte_view.h"
#include "core/containers/bit_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace anim {
namespace {

constexpr uint32_t kHeaderBaseBytes = 10;
constexpr uint32_t kAnchorBytes = 6;
constexpr int kWiden = 8;
// Weights are whole numbers in 1/4096 steps, but a weight of 1.0 becomes 4095, so a lerp at full
// weight can end one unit short of its target.
constexpr int kLaneShift = 12;
constexpr float kLaneScale = 4095.0f;
constexpr int kDequantiseShift = 15;
constexpr int kChannelBits = 16;
constexpr uint32_t kChannelGroup = 5;
constexpr uint32_t kWideRootBits = 16;
constexpr int32_t kWideRootSign = ~0x3FFFF;
// In 16-bit angle units, where 32768 is half a turn, this is about ten degrees.
constexpr int32_t kCubicThreshold = 1821;
constexpr float kRadiansPerUnit = std::numbers::pi_v<float> / 32768;
constexpr float kUnitsPerRadian = 10430.378f;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr uint32_t kMorphNumberMask = 0x3F;
constexpr int kMorphWeightShift = 6;
constexpr float kMorphWeightScale = 1.0f / 512;
constexpr float kMorphWeightBias = 0.5f;
constexpr uint32_t kPackedWords = 64;  // room for every channel of a layout: 255 channels of 16 bits

// The anchors: their bones, and the default when a frame has neither.
constexpr uint32_t kAnchorABone = kBoneRightHold;
constexpr uint32_t kAnchorBBone = kBoneLeftHold;
constexpr core::Vec3T kDefaultAnchor{-0.111f, 0.0527f, -0.00534f};
constexpr std::array<int32_t, 3> kDefaultAnchorRotation = {-188603 * 256, -472325 * 256, 7731779 * 256};

// One setting for the whole process: PoseSetCubicKeys writes it and PoseBlend reads it.
struct {
    bool cubicKeys = true;
} state;

int16_t Lerp16(int16_t from, int16_t to, int32_t w12)
{
    // From 32000 to -32000 the plain difference is -64000, which wraps to 1536, so the angle
    // crosses the half turn instead of going all the way back.
    const auto difference = static_cast<int16_t>(to - from);  // wraps: the short way between angles
    // The shift rounds down: a difference of 100 at weight 4095 gives 99, one of -100 gives -100.
    // The product stays within 32 bits for weights up to 4096.
    return static_cast<int16_t>(from + ((w12 * difference) >> kLaneShift));
}

int32_t Weight12(float w)
{
    return static_cast<int32_t>(w * kLaneScale);
}

int16_t Dequantise(int16_t value, int16_t base, int16_t range)
{
    // The stored value is a signed fraction of the range, in 1/32768 steps: 16384 with a range of
    // 1000 adds 500 to the base.
    return static_cast<int16_t>(base + ((static_cast<int32_t>(value) * range) >> kDequantiseShift));
}

int32_t AngleToward(int32_t from, int32_t to, float w)
{
    // Binary angles wrap: the difference and the sum are taken modulo 2^32, where a signed overflow would be undefined.
    auto d = static_cast<int32_t>((static_cast<uint32_t>(to) - static_cast<uint32_t>(from)) & core::kAngleMask);
    // A masked difference of half a turn or more is shorter the other way round. Exactly half a
    // turn therefore goes in the negative direction.
    if (d >= core::kHalfTurn)
        d -= core::kFullTurn;
    // The result is not masked back to one turn, so at w = 1 it equals the target only up to whole
    // turns.
    return static_cast<int32_t>(static_cast<uint32_t>(from) +
                                static_cast<uint32_t>(static_cast<int32_t>(w * static_cast<float>(d))));
}

/// An 18-bit root coordinate from its low 16 bits and the extension byte's two high bits and sign.
int32_t WideRoot(uint16_t low, uint32_t high, bool negative)
{
    int32_t value = static_cast<int32_t>(high << kWideRootBits) | low;
    // The sign bits are filled in above bit 17: low 0xFFFF with high 3 gives -1, low 0 with high 1
    // gives -196608. A zero with the sign set stays zero instead of becoming -262144.
    if (negative && value != 0)
        value |= kWideRootSign;
    return value;
}

/// FigureMirror of every bone a pose can hold, looked up once for each of a frame's values.
constexpr std::array<uint8_t, kMaxBones> kMirrorOf = [] {
    std::array<uint8_t, kMaxBones> mirror{};
    for (uint32_t bone = 0; bone < kMaxBones; ++bone)
        mirror[bone] = FigureMirror(bone);
    return mirror;
}();

/// The value a mirrored pose takes each of its values from: the same axis of the mirror bone.
constexpr std::array<uint8_t, kPoseValues> kMirrorSource = [] {
    std::array<uint8_t, kPoseValues> source{};
    for (uint32_t index = 0; index < kPoseValues; ++index) {
        const uint32_t bone = index / 3;
        // Values past the last bone have no mirror partner and keep their own index. The table
        // holds bytes, so an index has to fit in eight bits.
        source[index] = static_cast<uint8_t>(bone < kMaxBones ? kMirrorOf[bone] * 3 + index % 3 : index);
    }
    return source;
}();

/// How many of a raw frame's values the first n values of a mirrored pose reach: one past the furthest they read.
constexpr std::array<uint32_t, kPoseValues + 1> kMirrorReach = [] {
    std::array<uint32_t, kPoseValues + 1> reach{};
    // A running maximum: a value that reads index 21 lifts the reach to 22 for itself and for
    // every longer prefix. StoreFirst can then check a whole mirrored read with one comparison.
    for (uint32_t n = 1; n <= kPoseValues; ++n)
        reach[n] = std::max<uint32_t>(reach[n - 1], kMirrorSource[n - 1] + 1u);
    return reach;
}();

/// What a frame's rotations are read as: the final angle of each value of the pose.
class FrameValues {
public:
    FrameValues(std::span<const std::byte> frame, uint32_t at, const ChannelLayout* layout, bool mirrored)
        : frame_(frame), view_(core::ByteView::ReadOnly(frame)), at_(at), layout_(layout), mirrored_(mirrored)
    {
        // A raw frame's values are read from its bytes, so only a packed one needs them unpacked here.
        if (layout_) {
            quantised_.fill(0);
            // The channels go to their target values, not to their order in the stream, so Final
            // and StoreFirst can index them like raw ones. A frame that ends at or before its
            // header gives an empty span and zeros.
            ChannelsRead(frame.size() > at ? frame.subspan(at) : std::span<const std::byte>(), quantised_, *layout_,
                         true);
        }
    }

    /// The value of the pose at that index, as the frame gives it (mirrored and dequantised).
    int16_t Final(uint32_t index) const
    {
        const uint32_t bone = index / 3;
        const uint32_t axis = index % 3;
        // The index is where the value goes in the pose, the source is where it lies in the frame.
        // They differ only for mirrored frames.
        const uint32_t source = mirrored_ && bone < kMaxBones ? kMirrorOf[bone] * 3 + axis : index;
        if (layout_) {
            const auto& base = mirrored_ ? layout_->mirrorBase : layout_->base;
            const auto& range = mirrored_ ? layout_->mirrorRange : layout_->range;
            const int16_t q = quantised_[source];
            // The tables are indexed by destination, the quantised value by source. No sign is
            // changed here for a packed frame: its mirroring lies in the mirror tables. A value
            // beyond the tables is returned as stored.
            return index < base.size() ? Dequantise(q, base[index], range[index]) : q;
        }
        const auto raw = static_cast<int16_t>(view_.U16(at_ + 2ull * source));
        // A mirror keeps the turn about the first axis and reverses the other two. Negating -32768
        // wraps back to -32768, which is the same half turn.
        return mirrored_ && axis != 0 ? static_cast<int16_t>(-raw) : raw;
    }

    /// What the decode leaves in the first n values of the pose, into out: the final values for raw frames, the
    /// moved stored values for packed ones. A raw frame whose bytes hold every value asked for is read without a
    /// check for each; one that falls short reads each value checked, as zero past its end.
    void StoreFirst(std::span<int16_t> out, uint32_t n) const
    {
        n = std::min<uint32_t>({n, kPoseValues, static_cast<uint32_t>(out.size())});
        if (layout_) {
            for (uint32_t i = 0; i < n; ++i)
                out[i] = quantised_[mirrored_ ? kMirrorSource[i] : i];
            return;
        }
        // Whole 16-bit values after the header; an odd last byte does not count.
        const size_t available = frame_.size() > at_ ? (frame_.size() - at_) / 2 : 0;
        if ((mirrored_ ? kMirrorReach[n] : n) > available) {
            for (uint32_t i = 0; i < n; ++i)
                out[i] = Final(i);
            return;
        }
        // The frame's values are little-endian, as the byte view reads them.
        const std::byte* values = frame_.data() + at_;
        if (!mirrored_) {
            std::memcpy(out.data(), values, n * sizeof(int16_t));
            return;
        }
        for (uint32_t i = 0; i < n; ++i) {
            uint16_t raw = 0;
            std::memcpy(&raw, values + 2 * kMirrorSource[i], sizeof(raw));
            const auto value = static_cast<int16_t>(raw);
            // The same sign rule as in Final, so the quick path and the checked path give equal
            // values.
            out[i] = i % 3 != 0 ? static_cast<int16_t>(-value) : value;
        }
    }

private:
    std::span<const std::byte> frame_;
    core::ByteView view_;
    uint32_t at_;
    const ChannelLayout* layout_;
    bool mirrored_;
    std::array<int16_t, kPoseValues> quantised_;
};

void Decode(PoseRecord& pose, PoseBlendEntry& entry, float heightScale, AnchorMode mode, const ChannelLayout* layout,
            bool mirrored)
{
    KeyFrameHeaderT header;
    // Gives the offset where the rotations start, which depends on how many anchors the header
    // holds.
    const std::optional<uint32_t> at = KeyFrameHeader(header, entry.frame);
    if (!at)
        return;  // no frame: the pose stays as it was
    const FrameValues values(entry.frame, *at, layout, mirrored);
    const float side = mirrored ? -1.0f : 1.0f;
    const float x = static_cast<float>(header.x) * kPositionUnit;
    const float z = static_cast<float>(header.z) * kPositionUnit;
    const float height = static_cast<float>(header.height) * kPositionUnit;
    // With the shift taken out, the pose keeps only its height and the entry receives the ground
    // movement, with z first. The pose's heading is not written in this case; the entry's
    // rootAngles still carry the frame's heading.
    if ((entry.flags & kTrackRootShiftOut) != 0) {
        pose.root = {0, height, 0};
        entry.rootPosition = {z, side * x};
    } else {
        pose.root = {side * x, height, z};
        pose.heading = (mirrored ? -header.heading : header.heading) << kWiden;
    }
    // Applied after both branches, so the height is scaled whether or not the ground movement was
    // taken out.
    pose.root.y = HeightScale(pose.root.y, heightScale);

    // The anchor: A sits at the right ball bone, B at the left; a mirrored frame swaps which stored anchor is which.
    bool useA = mode == AnchorMode::AnchorA;
    bool useB = mode == AnchorMode::AnchorB;
    // The track's flags choose the anchor here. A wins when both are set, and with neither the
    // default anchor below is used.
    if (mode == AnchorMode::FromFrame) {
        useA = (entry.flags & kTrackAnchorA) != 0;
        useB = !useA && (entry.flags & kTrackAnchorB) != 0;
    }
    // For a mirrored frame, anchor A of the pose comes from stored anchor B with x reversed, so
    // the presence bit tested must be that of the stored one.
    const bool storedA = mirrored ? useB : useA;
    const uint8_t presentBit = storedA ? kFrameHasAnchorA : kFrameHasAnchorB;
    if ((useA || useB) && (header.flags & presentBit) != 0) {
        const auto& stored = storedA ? header.anchorA : header.anchorB;
        pose.anchor = {side * stored[0] * kAnchorUnit, stored[1] * kAnchorUnit, stored[2] * kAnchorUnit};
        // The bone follows the wanted anchor, not the stored one, because Final already looks up
        // the mirror bone. Choosing by storedA would swap the sides twice.
        const uint32_t bone = useA ? kAnchorABone : kAnchorBBone;
        for (uint32_t axis = 0; axis < 3; ++axis)
            pose.anchorRotation[axis] = values.Final(bone * 3 + axis) << kWiden;
    } else {
        pose.anchor = {side * kDefaultAnchor.x, kDefaultAnchor.y, kDefaultAnchor.z};
        pose.anchorRotation = kDefaultAnchorRotation;
        // The default gets the same treatment as a frame's values: x and the last two rotations
        // change sign.
        if (mirrored) {
            pose.anchorRotation[1] = -pose.anchorRotation[1];
            pose.anchorRotation[2] = -pose.anchorRotation[2];
        }
    }

    // A packed frame fills every value of the pose. A raw one fills only the bones that the frame,
    // the raw limit and the pose's boneCount allow, so boneCount must be set before decoding; the
    // values beyond stay as they were.
    const uint32_t count = layout ? kPoseValues
                                  : std::min<uint32_t>({static_cast<uint32_t>(header.flags & kFrameBoneCountMask),
                                                        kMaxRawBones, pose.boneCount}) *
                                        3;
    values.StoreFirst(pose.rotations, count);
    // Read through Final, so these are finished angles even while the rotations of a packed frame
    // are still quantised. The middle one is the header's heading, not the root bone's second
    // value.
    entry.rootAngles = {values.Final(0) << kWiden, (mirrored ? -header.heading : header.heading) << kWiden,
                        values.Final(2) << kWiden};
}

void DequantiseAll(PoseRecord& pose, const ChannelLayout& layout, bool mirrored)
{
    const auto& base = mirrored ? layout.mirrorBase : layout.base;
    const auto& range = mirrored ? layout.mirrorRange : layout.range;
    const size_t n = std::min(base.size(), pose.rotations.size());
    // Input and output are the same values, which works because each lane is read before it is
    // written.
    LanesDequantise(std::span(pose.rotations).first(n), std::span(pose.rotations).first(n), std::span(base).first(n),
                    std::span(range).first(n));
}

/// Hermite interpolation of one angle from the current key (s = 0) to the target (s = 1), with its neighbours.
int16_t Cubic(const int16_t* previous, int16_t current, const int16_t* next, int16_t target, float s)
{
    float c = current * kRadiansPerUnit;
    float t = target * kRadiansPerUnit;
    // A missing neighbour is set to zero only to have a value; the tangents below do not use it.
    float p = previous ? *previous * kRadiansPerUnit : 0;
    float n = next ? *next * kRadiansPerUnit : 0;
    auto unwrap = [](float& value, float reference) {
        while (value - reference > std::numbers::pi_v<float>)
            value -= kTwoPi;
        while (reference - value > std::numbers::pi_v<float>)
            value += kTwoPi;
    };
    // The order matters: the target is moved to within half a turn of the current key first, and
    // the next key is then lined up with the moved target. With keys at 3.0 and -3.0 radians the
    // target becomes about 3.28, a step of 0.28 and not -6.
    unwrap(t, c);
    unwrap(p, c);
    unwrap(n, t);
    float m0 = previous ? (t - p) / 2 : 0;
    float m1 = next ? (n - c) / 2 : 0;
    // At an end of the track the missing tangent is chosen so that the curve has no bend there (a
    // second derivative of zero), which needs the tangent of the other side first.
    if (!previous)
        m0 = (3 * (t - c) - m1) / 2;
    if (!next)
        m1 = (3 * (t - c) - m0) / 2;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float value = (2 * s3 - 3 * s2 + 1) * c + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * t + (s3 - s2) * m1;
    // The unwrapped value may lie beyond half a turn, so it goes through 32 bits and then wraps:
    // 3.2 radians is 33377 units and becomes -32159. A direct conversion of such a float to 16
    // bits would be undefined.
    return static_cast<int16_t>(static_cast<int32_t>(value * kUnitsPerRadian));
}

// The root's turn about the second axis comes from the heading; the second value of the rotations
// is not used.
core::QuatT RootQuat(const PoseRecord& pose)
{
    return core::QuatFromEuler(pose.rotations[2] << kWiden, pose.heading, pose.rotations[0] << kWiden);
}

}  // namespace

// The length is 10, 16 or 22 bytes: the fixed part, plus six bytes for each anchor present.
uint32_t KeyFrameHeaderLength(uint8_t flags)
{
    return kHeaderBaseBytes + ((flags & kFrameHasAnchorA) != 0 ? kAnchorBytes : 0) +
           ((flags & kFrameHasAnchorB) != 0 ? kAnchorBytes : 0);
}

// Returns the offset of the first rotation value, or nothing when the frame is shorter than its
// own header. Flags and extension are already overwritten in that case; the other fields are not.
std::optional<uint32_t> KeyFrameHeader(KeyFrameHeaderT& out, std::span<const std::byte> frame)
{
    const core::ByteView view = core::ByteView::ReadOnly(frame);
    out.flags = view.U8(0);
    out.extension = view.U8(1);
    const uint32_t length = KeyFrameHeaderLength(out.flags);
    if (!view.Holds(0, length))
        return std::nullopt;
    out.heading = static_cast<int16_t>(view.U16(2));
    const uint16_t x = view.U16(4);
    out.height = static_cast<int16_t>(view.U16(6));
    const uint16_t z = view.U16(8);
    if ((out.extension & kExtWideRoot) != 0) {
        out.x = WideRoot(x, out.extension & kExtXHighMask, (out.extension & kExtXNegative) != 0);
        out.z = WideRoot(z, (out.extension >> kExtZHighShift) & kExtXHighMask, (out.extension & kExtZNegative) != 0);
    } else {
        out.x = static_cast<int16_t>(x);
        out.z = static_cast<int16_t>(z);
    }
    uint32_t at = kHeaderBaseBytes;
    // The anchors are packed with A first, so a B without an A lies directly after the fixed part,
    // at byte 10. An absent anchor's field is not written, which is why Decode tests the flag
    // before using it.
    for (auto [bit, anchor] : {std::pair{kFrameHasAnchorA, &out.anchorA}, std::pair{kFrameHasAnchorB, &out.anchorB}}) {
        if ((out.flags & bit) == 0)
            continue;
        for (uint32_t axis = 0; axis < 3; ++axis)
            (*anchor)[axis] = static_cast<int16_t>(view.U16(at + 2 * axis));
        at += kAnchorBytes;
    }
    return at;
}

// Unpacks the channels' bits into 16-bit values that are still quantised. With indexed set each
// one goes to its channel's target, otherwise they are written in stream order.
void ChannelsRead(std::span<const std::byte> data, std::span<int16_t> values, const ChannelLayout& layout, bool indexed)
{
    // The copy into a zeroed buffer lets short data read as zero bits and gives the bit stream
    // whole words. Data beyond the buffer's 512 bytes is ignored.
    std::array<uint64_t, kPackedWords> words{};
    std::memcpy(words.data(), data.data(), std::min(data.size(), sizeof(words)));
    core::BitStreamT stream = core::BitStreamOpen(words);
    const auto place = [&](size_t channel, uint64_t bits) {
        const ChannelLayout::Channel& c = layout.channels[channel];
        const size_t index = indexed ? c.target : channel;
        // A channel without a place in the output is dropped, but its bits have been consumed, so
        // the channels after it stay aligned.
        if (index < values.size())
            values[index] = c.bits == 0 ? 0 : static_cast<int16_t>(bits << (kChannelBits - c.bits));
    };
    size_t i = 0;
    const size_t count = layout.channels.size();
    // Five channels are fetched with one read and then split. The group sits in one 64-bit word,
    // which bounds the sum of its widths.
    for (; i + kChannelGroup <= count; i += kChannelGroup) {
        unsigned total = 0;
        for (size_t k = 0; k < kChannelGroup; ++k)
            total += layout.channels[i + k].bits;
        uint64_t group = total == 0 ? 0 : core::BitStreamRead(stream, total);
        for (size_t k = 0; k < kChannelGroup; ++k) {
            const unsigned bits = layout.channels[i + k].bits;
            // The first channel lies in the lowest bits: with widths 3 and 5, the first is the
            // group's low three bits and the second is the five above them.
            place(i + k, bits == 0 ? 0 : group & ((1ull << bits) - 1));
            group = bits == 0 ? group : group >> bits;
        }
    }
    // The channels left over when the count is not a multiple of five are read one by one.
    for (; i < count; ++i) {
        const unsigned bits = layout.channels[i].bits;
        place(i, bits == 0 ? 0 : core::BitStreamRead(stream, bits));
    }
}

// With a layout, the pose's rotations come out still quantised, while the anchor rotation and the
// entry's root angles are final. PoseEvaluate dequantises the rotations right after this step.
void KeyFrameDecode(PoseRecord& pose, PoseBlendEntry& entry, float heightScale, AnchorMode mode,
                    const ChannelLayout* layout)
{
    Decode(pose, entry, heightScale, mode, layout, false);
}

void KeyFrameDecodeMirrored(PoseRecord& pose, PoseBlendEntry& entry, float heightScale, AnchorMode mode,
                            const ChannelLayout* layout)
{
    Decode(pose, entry, heightScale, mode, layout, true);
}

// Each later track's keyWeight is its share against everything mixed so far; the first track's
// weight is not used. With weights 0.5 and 0.25 for the second and third track, the shares end as
// 0.375, 0.375 and 0.25. An empty list leaves the pose alone.
void PoseEvaluate(PoseContext& context, PoseBlendList& list)
{
    if (list.count == 0)
        return;
    for (uint16_t i = 0; i < list.count; ++i) {
        PoseBlendEntry& entry = list.entries[i];
        const bool mirrored = (entry.flags & kTrackMirrored) != 0;
        PoseRecord& target = i == 0 ? context.pose : context.scratch;
        // The decode limits a raw frame to the target's boneCount, so the scratch needs the pose's
        // count first.
        if (i != 0)
            context.scratch.boneCount = context.pose.boneCount;
        Decode(target, entry, context.heightScale, context.anchorMode, entry.layout, mirrored);
        // This must come before the mixing: tracks may have different layouts, and only finished
        // angles share one scale.
        if (entry.layout)
            DequantiseAll(target, *entry.layout, mirrored);
        if (i == 0)
            continue;
        const float w = entry.keyWeight;
        PoseRecord& pose = context.pose;
        pose.root = core::Vec3Lerp(context.scratch.root, pose.root, w);
        pose.anchor = core::Vec3Lerp(context.scratch.anchor, pose.anchor, w);
        // Angles take the short way round, from the pose towards the new track, so w = 1 gives the
        // new track.
        for (size_t axis = 0; axis < 3; ++axis)
            pose.anchorRotation[axis] = AngleToward(pose.anchorRotation[axis], context.scratch.anchorRotation[axis], w);
        pose.heading = AngleToward(pose.heading, context.scratch.heading, w);
        LanesLerp(pose.rotations, context.scratch.rotations, pose.rotations, w);
    }
    // The last track decides which hand the anchor belongs to. Without an A flag, or in mode
    // AnchorB, it is the left one.
    const bool lastA = (list.entries[list.count - 1].flags & kTrackAnchorA) != 0;
    if (context.anchorMode == AnchorMode::AnchorA || (context.anchorMode == AnchorMode::FromFrame && lastA))
        context.pose.anchorBone = kBoneRightHand;
    else
        context.pose.anchorBone = kBoneLeftHand;
}

void PoseSetCubicKeys(bool on)
{
    // Takes effect from the next PoseBlend, and so PoseLerp too. KeyInterpolateCubic does not look
    // at it when called directly.
    state.cubicKeys = on;
}

// Here w is the destination's own share: 1 keeps the destination and 0 takes the source. On the
// curve the destination is the current key and the source the target, with previous before the one
// and next after the other.
void PoseBlend(const PoseRecord& source, PoseRecord& destination, const PoseRecord* previous, const PoseRecord* next,
               float w)
{
    // The root is mixed as one rotation, because its heading and its two other angles lie in
    // different fields and only together make the turn. The second value of the rotations is left
    // untouched.
    const core::QuatT q = core::QuatSlerp(RootQuat(destination), RootQuat(source), w);
    const core::EulerAngles e = core::QuatToEuler(q);
    destination.heading = e.y;
    destination.rotations[0] = static_cast<int16_t>(e.x >> kWiden);
    destination.rotations[2] = static_cast<int16_t>(e.z >> kWiden);
    // The root's three values are done, so both ways below start at 3. The straight way needs a
    // boneCount of at least 1, since it takes values - 3.
    const uint32_t values = std::min<uint32_t>(destination.boneCount, kMaxBones) * 3;
    if (!state.cubicKeys) {
        LanesLerp(std::span(destination.rotations).subspan(3, values - 3),
                  std::span(destination.rotations).subspan(3, values - 3),
                  std::span(source.rotations).subspan(3, values - 3), w);
        return;
    }
    for (uint32_t at = 3; at < values; at += 3) {
        if (previous || next) {
            // KeyInterpolateCubic overwrites its target, so it gets a copy and the source stays
            // unchanged.
            std::array<int16_t, 3> target = {source.rotations[at], source.rotations[at + 1], source.rotations[at + 2]};
            KeyInterpolateCubic(previous ? &previous->rotations[at] : nullptr, &destination.rotations[at],
                                next ? &next->rotations[at] : nullptr, target.data(), w);
            std::copy(target.begin(), target.end(), destination.rotations.begin() + at);
        } else {
            // With no neighbour on either side there is nothing to curve by, so the bone is mixed
            // straight even while cubic keys are on.
            for (uint32_t k = 0; k < 3; ++k)
                destination.rotations[at + k] =
                    Lerp16(source.rotations[at + k], destination.rotations[at + k], Weight12(w));
        }
    }
}

void PoseLerp(PoseRecord& destination, const PoseRecord& source, const PoseRecord* previous, const PoseRecord* next,
              float w)
{
    // As in PoseBlend, w is the destination's share. This function adds the root position and the
    // anchor; PoseBlend does the heading and the bones. The destination's anchorBone is not
    // changed.
    destination.root = core::Vec3Lerp(destination.root, source.root, w);
    destination.anchor = core::Vec3Lerp(destination.anchor, source.anchor, w);
    for (size_t axis = 0; axis < 3; ++axis)
        destination.anchorRotation[axis] =
            AngleToward(source.anchorRotation[axis], destination.anchorRotation[axis], w);
    PoseBlend(source, destination, previous, next, w);
}

void KeyInterpolateCubic(const int16_t* previous, const int16_t* current, const int16_t* next, int16_t* target, float w)
{
    for (uint32_t k = 0; k < 3; ++k) {
        const int16_t c = current[k];
        const int16_t t = target[k];
        // Each axis chooses for itself: a small step takes the straight line and ignores the
        // neighbours, a larger one takes the curve.
        if (std::abs(static_cast<int16_t>(c - t)) < kCubicThreshold) {
            target[k] = static_cast<int16_t>(t + ((c - t) * Weight12(w)) / 4096);
            continue;
        }
        // The curve runs from the current key at 0 to the target at 1, while w is the current
        // key's share, hence 1 - w.
        target[k] = Cubic(previous ? previous + k : nullptr, c, next ? next + k : nullptr, t, 1 - w);
    }
}

void PoseHeadingBlend(PoseContext& context, std::span<const HeadingSource> sources, float animationValue)
{
    float total = 0;
    std::array<int32_t, 3> angles{};
    for (const HeadingSource& source : sources) {
        // Only enabled sources whose weight is zero take part; their part is set by sourceWeight.
        if (!source.enabled || source.weight != 0)
            continue;
        const float contribution = source.sourceWeight * animationValue;
        total += contribution;
        if (total == 0)
            continue;
        // A running mean: contributions of 1 and 3 give ratios 1 and then 3/4, so the sources end
        // with 1/4 and 3/4. The animation value cancels out of the ratio. If it is zero, the total
        // stays zero and so do the angles.
        for (size_t axis = 0; axis < 3; ++axis)
            angles[axis] = AngleToward(angles[axis], source.angles[axis], contribution / total);
    }
    PoseRecord& pose = context.pose;
    // With no source taking part, this sets the heading and root angles to zero. The second
    // rotation is cleared because the heading holds that turn.
    pose.heading = angles[1];
    pose.rotations[0] = static_cast<int16_t>(angles[0] >> kWiden);
    pose.rotations[1] = 0;
    pose.rotations[2] = static_cast<int16_t>(angles[2] >> kWiden);
    if ((context.flags & kPoseKeepFingers) != 0)
        return;
    // The loop relies on the bone numbering: everything from the left fingers up to the right
    // thumb is straightened, or the left finger bone alone.
    const uint32_t last = (context.flags & kPoseOneFingerBone) != 0 ? kBoneLeftFingers : kBoneRightThumb;
    for (uint32_t bone = kBoneLeftFingers; bone <= last && bone < pose.boneCount; ++bone)
        for (uint32_t axis = 0; axis < 3; ++axis)
            pose.rotations[bone * 3 + axis] = 0;
}

void HandPoseApply(std::span<const std::span<const int16_t>> poses, const HandPoseList& list, PoseRecord& pose,
                   uint32_t firstValue)
{
    const bool mirrored = (list.flags & HandPoseList::kMirrored) != 0;
    std::array<int16_t, kPoseValues> scratch{};
    for (size_t i = 0; i < list.entries.size(); ++i) {
        const HandPoseList::Entry& entry = list.entries[i];
        // An entry without a pose is passed over. If that is the first one, the next entry is
        // mixed onto whatever the pose already holds.
        if (entry.pose >= poses.size())
            continue;
        const std::span<const int16_t> values = poses[entry.pose];
        // Limits the copy so that it ends within the pose's values, however long the hand pose is.
        const size_t n = std::min<size_t>(values.size(), kPoseValues - std::min(firstValue, kPoseValues));
        // Mirroring changes signs only; it does not move values to the other hand, so firstValue
        // decides which hand is set. The axis is counted from the start of the hand pose, which
        // must therefore begin with a bone's first axis.
        for (size_t v = 0; v < n; ++v)
            scratch[v] = mirrored && v % 3 != 0 ? static_cast<int16_t>(-values[v]) : values[v];
        const std::span<int16_t> target = std::span(pose.rotations).subspan(firstValue, n);
        // The first entry replaces the values and its weight is not used. A later entry's weight
        // is the share kept of what is there: 0.25 moves three quarters of the way to the new
        // pose.
        if (i == 0)
            std::copy_n(scratch.begin(), n, target.begin());
        else
            LanesLerp(target, std::span(scratch).first(n), target, 1 - entry.weight);
    }
}

void MorphWeightsRead(std::span<const uint16_t> source, std::span<float, kMorphCount> out)
{
    if (source.empty())
        return;
    // The first word is the number of entries that follow, cut to what the source really holds.
    const size_t count = std::min<size_t>(source[0], source.size() - 1);
    for (size_t i = 1; i <= count; ++i) {
        const uint32_t morph = source[i] & kMorphNumberMask;
        // The upper ten bits run from -0.5 in steps of 1/512: 0 is -0.5, 256 is no weight, 768 is
        // 1.0 and 1023 is just under 1.5.
        const float weight = static_cast<float>(source[i] >> kMorphWeightShift) * kMorphWeightScale - kMorphWeightBias;
        if (morph + 1 < kMorphCount)  // the last morph number has no place among the 64 weights
            out[morph + 1] = weight;
    }
}

void MorphWeightsMix(std::span<float, kMorphCount> out, std::span<const MorphSource> list)
{
    if (list.empty())
        return;
    // The first source is written straight into the output and its factor is not used. Morphs it
    // does not list keep their old weights, so an output with old weights needs MorphWeightsClear
    // first.
    MorphWeightsRead(list[0].source, out);
    for (size_t i = 1; i < list.size(); ++i) {
        // Starts from zeros, so a morph that this source does not list is drawn towards zero by
        // the factor.
        std::array<float, kMorphCount> weights{};
        MorphWeightsRead(list[i].source, weights);
        FloatsLerp(out, weights, list[i].factor);
    }
}

void MorphWeightsClear(std::span<float, kMorphCount> out)
{
    std::fill(out.begin(), out.end(), 0.0f);
}

void FloatsLerp(std::span<float> values, std::span<const float> targets, float t)
{
    for (size_t i = 0; i < values.size() && i < targets.size(); ++i)
        values[i] += (targets[i] - values[i]) * t;
}

float HeightScale(float height, float scale)
{
    // Only the part above the threshold is scaled, so heights pass the threshold without a jump: 2
    // above it at scale 0.5 becomes 1 above it.
    if (scale != 1.0f && height > kHeightThreshold)
        return kHeightThreshold + (height - kHeightThreshold) * scale;
    return height;
}

void BoneMatricesFromAngles(std::span<core::QuatT> quaternions, std::span<core::Mat4> world, const Skeleton& skeleton,
                            uint32_t count, std::span<const int16_t> angles, const core::Mat4& transform)
{
    const uint32_t n =
        std::min<uint32_t>({count, static_cast<uint32_t>(skeleton.bones.size()), static_cast<uint32_t>(world.size()),
                            static_cast<uint32_t>(angles.size() / 3)});
    // A bone reads its parent's finished matrix from the same array, so the skeleton must list
    // each parent before its children.
    for (uint32_t i = 0; i < n; ++i) {
        const SkeletonBone& bone = skeleton.bones[i];
        core::Mat4 local = EulerToMatrix({angles[i * 3], angles[i * 3 + 1], angles[i * 3 + 2]});
        core::Mat4SetRow(local, core::kRowPosition, bone.offset);
        const core::Mat4& parent = bone.parent < 0 ? transform : world[static_cast<size_t>(bone.parent)];
        world[i] = core::Mat4Mul(parent, local);
        if (i < quaternions.size()) {
            const core::QuatT own =
                core::QuatFromEuler(angles[i * 3 + 2] << kWiden, angles[i * 3 + 1] << kWiden, angles[i * 3] << kWiden);
            // The quaternions start from the identity at a root bone, so they do not include the
            // transform's rotation, whereas the matrices do.
            const core::QuatT above =
                bone.parent < 0 ? core::QuatIdentity() : quaternions[static_cast<size_t>(bone.parent)];
            quaternions[i] = core::QuatNormalize(core::QuatMul(above, own));
        }
    }
}

// Gives the same matrices as BoneMatricesFromAngles but rebuilds a bone's rotation only when its
// angles have changed. Bones before `first` are not written, so their world matrices must already
// be right for the children that read them.
void BoneMatricesFromAnglesKept(std::span<core::Mat4> world, const Skeleton& skeleton, uint32_t count,
                                std::span<const int16_t> angles, const core::Mat4& transform, BoneLocalsKept& kept,
                                uint32_t first)
{
    const uint32_t n =
        std::min<uint32_t>({count, static_cast<uint32_t>(skeleton.bones.size()), static_cast<uint32_t>(world.size()),
                            static_cast<uint32_t>(angles.size() / 3)});
    if (kept.locals.size() < n) {
        // Room for more bones: the kept ones stay as they were made, and each new one is made at once from the angles
        // it now has. A mark that only differs from today's angles would not do: a bone before `first` keeps it
        // unmade until a later pose, whose angles may then equal the mark and take the empty matrix as made.
        const auto had = static_cast<uint32_t>(kept.locals.size());
        kept.angles.resize(n);
        kept.locals.resize(n);
        for (uint32_t i = had; i < n; ++i) {
            kept.angles[i] = {angles[i * 3], angles[i * 3 + 1], angles[i * 3 + 2]};
            kept.locals[i] = EulerToMatrix(kept.angles[i]);
        }
    }
    for (uint32_t i = first; i < n; ++i) {
        const SkeletonBone& bone = skeleton.bones[i];
        const std::array<int16_t, 3> own = {angles[i * 3], angles[i * 3 + 1], angles[i * 3 + 2]};
        core::Mat4& local = kept.locals[i];
        if (own != kept.angles[i]) {
            local = EulerToMatrix(own);
            kept.angles[i] = own;
        }
        // Set on every call, because the kept matrices are made from angles alone and the offset
        // belongs to the skeleton passed in.
        core::Mat4SetRow(local, core::kRowPosition, bone.offset);
        const core::Mat4& parent = bone.parent < 0 ? transform : world[static_cast<size_t>(bone.parent)];
        world[i] = core::Mat4Mul(parent, local);
    }
}

void BoneMatricesFromAnglesQ(std::span<core::QuatT> quaternions, std::span<core::Mat4> world, const Skeleton& skeleton,
                             uint32_t count, std::span<const int16_t> angles, const core::Mat4& transform)
{
    std::array<core::QuatT, kMaxBones> last{};
    const size_t n = std::min<size_t>(quaternions.size(), kMaxBones);
    // On entry the quaternions hold the previous result, which must be saved before the call below
    // overwrites it.
    std::copy_n(quaternions.begin(), n, last.begin());
    BoneMatricesFromAngles(quaternions, world, skeleton, count, angles, transform);
    for (size_t i = 0; i < n && i < count; ++i) {
        const core::QuatT& q = quaternions[i];
        const core::QuatT& p = last[i];
        // A quaternion and its negative are the same rotation. Keeping the sign that is nearer to
        // the last result stops later interpolation from taking the long way round.
        if (q.x * p.x + q.y * p.y + q.z * p.z + q.w * p.w < 0)
            quaternions[i] = {-q.x, -q.y, -q.z, -q.w};
    }
}

void BoneMatricesFromPose(std::span<core::Mat4> matrices, const Skeleton& skeleton, const PoseRecord& pose,
                          const core::Mat4& transform)
{
    // The output holds two blocks, world matrices and then local ones. The second starts at the
    // bone count, not at the middle of the span: with 20 bones and 50 matrices, the locals are 20
    // to 39.
    const auto bones = static_cast<uint32_t>(std::min<size_t>(skeleton.bones.size(), matrices.size() / 2));
    BoneMatricesFromAngles({}, matrices.first(bones), skeleton, bones, pose.rotations, transform);
    for (uint32_t i = 0; i < bones; ++i) {
        core::Mat4 local = EulerToMatrix({pose.rotations[i * 3], pose.rotations[i * 3 + 1], pose.rotations[i * 3 + 2]});
        core::Mat4SetRow(local, core::kRowPosition, skeleton.bones[i].offset);
        matrices[bones + i] = local;
    }
}

void LanesLerp(std::span<int16_t> out, std::span<const int16_t> to, std::span<const int16_t> from, float w)
{
    const int32_t w12 = Weight12(w);
    const size_t n = std::min({out.size(), to.size(), from.size()});
    // Each lane is read before it is written, so the output may be the same span as either input,
    // as callers here rely on.
    for (size_t i = 0; i < n; ++i)
        out[i] = Lerp16(from[i], to[i], w12);
}

void LanesDequantise(std::span<int16_t> out, std::span<const int16_t> in, std::span<const int16_t> base,
                     std::span<const int16_t> range)
{
    const size_t n = std::min({out.size(), in.size(), base.size(), range.size()});
    for (size_t i = 0; i < n; ++i)
        out[i] = Dequantise(in[i], base[i], range[i]);
}

void LanesDequantiseLerp(std::span<int16_t> out, std::span<const int16_t> in, std::span<const int16_t> base,
                         std::span<const int16_t> range, float w)
{
    const int32_t w12 = Weight12(w);
    const size_t n = std::min({out.size(), in.size(), base.size(), range.size()});
    // Moves the output's present values towards the dequantised ones in one pass, so no second
    // pose is needed to hold them.
    for (size_t i = 0; i < n; ++i)
        out[i] = Lerp16(out[i], Dequantise(in[i], base[i], range[i]), w12);
}

// The weight is already in 1/4096 units, so unlike the float versions it can be 4096, which gives
// b exactly.
void ShortsLerp(std::span<const int16_t> a, std::span<const int16_t> b, std::span<int16_t> out, int32_t w)
{
    const size_t n = std::min({a.size(), b.size(), out.size()});
    for (size_t i = 0; i < n; ++i)
        out[i] = Lerp16(a[i], b[i], w);
}

}  // namespace anim
