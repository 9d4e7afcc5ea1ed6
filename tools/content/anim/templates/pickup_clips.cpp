#include "content/anim/templates/pickup_clips.h"

#include "content/anim/pose_measure.h"

#include <array>

namespace content {
namespace {

constexpr uint16_t kScoop = 48;
constexpr uint32_t kScoopKeys = 26;
constexpr uint8_t kAny = anim::kClipAnyAttribute;
constexpr uint8_t kLeftHand = 1;
constexpr uint8_t kRightHand = 3;
constexpr float kSixteenthsPerTick = 16;

/// A scoop: the hand that reaches (1 left, 2 both, 3 right) and how far the reaching side leans over.
struct ScoopShape {
    uint8_t hand;
    float leftReach;   ///< degrees the left shoulder swings forward and down
    float rightReach;  ///< the same for the right shoulder
    float lean;        ///< degrees of the torso toward the reaching side
};
constexpr std::array<ScoopShape, 3> kShapes = {{{1, 55, 20, 12}, {2, 55, 55, 0}, {3, 20, 55, -12}}};

ClipVariant ScoopVariant(const ScoopShape& shape)
{
    ClipVariant v;
    v.keys = kScoopKeys;
    v.forward = 1.0f;
    // Down into a deep knee bend with the back over the ball, then up again.
    v.height = 0.98f;
    v.heightTo = 0.98f;
    v.heightDip = 0.65f;
    v.curves.push_back({"lhip", 0, CurveShape::Wave, -60, 0, 0.5f, 0});
    v.curves.push_back({"rhip", 0, CurveShape::Wave, -60, 0, 0.5f, 0});
    v.curves.push_back({"lknee", 0, CurveShape::Wave, 90, 0, 0.5f, 0});
    v.curves.push_back({"rknee", 0, CurveShape::Wave, 90, 0, 0.5f, 0});
    v.curves.push_back({"low_torso", 0, CurveShape::Wave, 60, 0, 0.5f, 0});
    v.curves.push_back({"mid_torso", 0, CurveShape::Wave, 20, 0, 0.5f, 0});
    v.curves.push_back({"mid_torso", 2, CurveShape::Wave, shape.lean, 0, 0.5f, 0});
    v.curves.push_back({"lshoulder", 0, CurveShape::Wave, -shape.leftReach, 0, 0.5f, 0});
    v.curves.push_back({"rshoulder", 0, CurveShape::Wave, -shape.rightReach, 0, 0.5f, 0});
    v.data.attributes = {shape.hand, kAny, kAny, kAny};
    v.events.push_back(Event(kScoopKeys - 1, kClipEnd));
    return v;
}

/// The forearm pocket of the reaching hand at a key (between the two for both hands), from where the player stood as
/// the scoop started, in the figure's frame (facing +Z, left +X, up +Y).
core::Vec3T PocketAt(const ClipVariant& v, uint8_t hand, uint32_t key)
{
    const std::array<core::Vec3T, anim::kFigureBoneCount> points = VariantBonePointsAt(v, key);
    const core::Vec3T left = points[FigureBoneOf("LFOOTBALL")];
    const core::Vec3T right = points[FigureBoneOf("RFOOTBALL")];
    if (hand == kLeftHand)
        return left;
    if (hand == kRightHand)
        return right;
    return {(left.x + right.x) / 2, (left.y + right.y) / 2, (left.z + right.z) / 2};
}

/// The scoop takes the ball where its forearm pocket is lowest: that key gets the contact event, and the record's two
/// points say where and when, measured on the clip's own pose, facing along +x with the left at +y: (forward, left)
/// and (height, contact tick).
void PlaceContact(ClipVariant& v, uint8_t hand)
{
    const AngleTablesHeld tables;
    uint32_t contact = 1;
    core::Vec3T at = PocketAt(v, hand, contact);
    for (uint32_t key = 2; key + 1 < v.keys; ++key) {
        const core::Vec3T here = PocketAt(v, hand, key);
        if (here.y < at.y) {
            contact = key;
            at = here;
        }
    }
    v.events.push_back(Event(contact, kClipActNow));
    const float contactTick = static_cast<float>(contact) * static_cast<float>(v.period) / kSixteenthsPerTick;
    v.data.points = {{at.z, at.x}, {at.y, contactTick}};
}

}  // namespace

void AddPickupClips(ClipBook& book)
{
    ClipDef& clip = book.Add(ClipSet::Players, kScoop, "scoop");
    for (const ScoopShape& shape : kShapes) {
        ClipVariant& v = clip.variants.emplace_back(ScoopVariant(shape));
        PlaceContact(v, shape.hand);
    }
}

}  // namespace content
