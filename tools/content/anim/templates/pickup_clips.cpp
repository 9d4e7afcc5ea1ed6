#include "content/anim/templates/pickup_clips.h"

#include <array>

namespace content {
namespace {

constexpr uint16_t kScoop = 48;
constexpr uint32_t kScoopKeys = 26;
/// The key at which the forearms are lowest: the ball is taken here, about a quarter second in.
constexpr uint32_t kContactKey = 15;
constexpr uint8_t kAny = anim::kClipAnyAttribute;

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
    v.events.push_back(Event(kContactKey, kClipActNow));
    v.events.push_back(Event(kScoopKeys - 1, kClipEnd));
    return v;
}

}  // namespace

void AddPickupClips(ClipBook& book)
{
    ClipDef& clip = book.Add(ClipSet::Players, kScoop, "scoop");
    for (const ScoopShape& shape : kShapes)
        clip.variants.push_back(ScoopVariant(shape));
}

}  // namespace content
