/*
 * Rebuilds the pose of a clip variant at one key and reads off where its bones are. The curves
 * give the bones' angles, VariantRootAt gives the body's place, and both go with the turn made so
 * far into the matrices from which the points are taken. Keys count from 0 to `keys - 1`; a
 * variant needs at least two, because that span is a divisor.
 */
#include "content/anim/pose_measure.h"

#include "anim/pose.h"
#include "anim/skeleton.h"
#include "content/anim/bank_writer.h"
#include "core/math/angle.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace content {
namespace {

// Binary angle units, 65536 to the full turn: 90 degrees are 16384.
constexpr float kUnitsPerDegree16 = 65536.0f / 360;
// A period of 16 is thus one tick a key, a sixtieth of a second.
constexpr float kSixteenthsPerTick = 16;

/// The shared figure skeleton, decoded once from the image the content writes.
const anim::Skeleton& FigureSkeleton()
{
    // Decoded at the first call and kept; if that throws, the next call tries again.
    static const std::unique_ptr<anim::Skeleton> skeleton = [] {
        const std::vector<std::byte> image = WriteFigureSkeleton();
        std::unique_ptr<anim::Skeleton> loaded = anim::SkelLoad(image);
        if (loaded == nullptr)
            throw std::runtime_error("the figure skeleton does not decode");
        return loaded;
    }();
    return *skeleton;
}

// `t` runs from 0 at the first key to 1 at the last. A Wave of half a cycle and no phase starts
// and ends at 0 with its full degrees midway; an Ease has gone about 15 percent of its way at a
// quarter of the time.
float CurveAt(const BoneCurve& c, float t)
{
    switch (c.shape) {
    case CurveShape::Hold:
        return c.degrees;
    case CurveShape::Wave:
        return c.degrees * std::sin(2 * std::numbers::pi_v<float> * (c.cycles * t + c.phase));
    case CurveShape::Ease:
        return c.degrees + (c.to - c.degrees) * (1 - std::cos(std::numbers::pi_v<float> * t)) / 2;
    }
    return 0;
}

}  // namespace

// Remembers whether this object's own init succeeded, so that a nested holder whose init was
// refused does not shut down the tables under the outer one.
AngleTablesHeld::AngleTablesHeld() : started_(core::AngleMathInit() == core::ErrorCode::Ok) {}

AngleTablesHeld::~AngleTablesHeld()
{
    if (started_)
        (void)core::AngleMathShutdown();
}

uint8_t FigureBoneOf(std::string_view name)
{
    for (size_t b = 0; b < anim::kFigureBones.size(); ++b) {
        if (anim::kFigureBones[b].name == name)
            return static_cast<uint8_t>(b);
    }
    throw std::runtime_error("no bone \"" + std::string(name) + "\" in the figure skeleton");
}

core::Vec3T VariantRootAt(const ClipVariant& v, uint32_t key)
{
    const float stepSeconds = static_cast<float>(v.period) / kSixteenthsPerTick / 60.0f;
    const float turnPerKey = v.turnDegrees / static_cast<float>(v.keys - 1);
    float left = 0;
    float forward = 0;
    for (uint32_t i = 1; i <= key; ++i) {
        // Each step is taken along the facing midway through it: a 90 degree turn over 10 keys
        // moves at 5 degrees in the first step and 85 in the last. Key 0 takes no step and stays
        // at the origin.
        const float mid = (turnPerKey * static_cast<float>(i) - turnPerKey / 2) * std::numbers::pi_v<float> / 180;
        forward += (v.forward * std::cos(mid) - v.side * std::sin(mid)) * stepSeconds;
        left += (v.forward * std::sin(mid) + v.side * std::cos(mid)) * stepSeconds;
    }
    const float t = static_cast<float>(key) / static_cast<float>(v.keys - 1);
    const float eased = v.height + (v.heightTo - v.height) * (1 - std::cos(std::numbers::pi_v<float> * t)) / 2;
    // Zero at both ends and deepest midway, so the dip leaves the first and last heights as they
    // are.
    const float dip = v.heightDip * std::sin(std::numbers::pi_v<float> * t);
    return {left, eased - dip, forward};
}

std::array<core::Vec3T, anim::kFigureBoneCount> VariantBonePointsAt(const ClipVariant& v, uint32_t key)
{
    anim::PoseRecord pose;
    pose.rotations.fill(0);
    const float t = static_cast<float>(key) / static_cast<float>(v.keys - 1);
    for (const BoneCurve& c : v.curves) {
        int16_t& value = pose.rotations[FigureBoneOf(c.bone) * 3u + c.axis];
        // Curves on the same bone and axis add up. The cast wraps by whole turns, so 270 degrees
        // become -90, the same rotation.
        value = static_cast<int16_t>(value + std::lround(CurveAt(c, t) * kUnitsPerDegree16));
    }
    const core::Vec3T root = VariantRootAt(v, key);
    core::Mat4 transform = core::Mat4Identity();
    const float turn = v.turnDegrees * t * std::numbers::pi_v<float> / 180;
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    // A positive turn carries the figure's forward axis toward +X, its left, as the travel in
    // VariantRootAt does; the two signs must change together.
    transform[0][0] = c;
    transform[0][2] = -s;
    transform[2][0] = s;
    transform[2][2] = c;
    core::Mat4SetRow(transform, core::kRowPosition, root);
    // Room for two matrices a bone, of which only the first `kFigureBoneCount` are read for the
    // points.
    std::array<core::Mat4, anim::kFigureBoneCount * 2> matrices{};
    anim::BoneMatricesFromPose(matrices, FigureSkeleton(), pose, transform);
    std::array<core::Vec3T, anim::kFigureBoneCount> points{};
    for (size_t b = 0; b < points.size(); ++b)
        points[b] = core::Mat4Row(matrices[b], core::kRowPosition);
    return points;
}

}  // namespace content
