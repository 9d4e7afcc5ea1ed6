#include "content/anim/templates/gesture_clips.h"

#include <array>

namespace content {
namespace {

constexpr uint16_t kGestureClip = 0;
constexpr uint32_t kGestureKeys = 40;

/// One gesture: a bone's swing out and back, with an optional nod of the head.
struct Gesture {
    std::string_view bone;
    uint8_t axis;
    float degrees;
    float nod;
};
/// A nod, a point of the right arm down the field, and a raised left fist.
constexpr std::array<Gesture, 3> kGestures = {{
    {"neckhi", 0, 0, 18},
    {"rshoulder", 0, -75, 6},
    {"lshoulder", 0, -110, 0},
}};

}  // namespace

void AddGestureClips(ClipBook& book)
{
    ClipDef& clip = book.Add(ClipSet::Players, kGestureClip, "speaking gesture");
    for (const Gesture& g : kGestures) {
        ClipVariant v;
        v.keys = kGestureKeys;
        v.rootMotion = false;
        if (g.degrees != 0)
            v.curves.push_back({g.bone, g.axis, CurveShape::Wave, g.degrees, 0, 0.5f, 0});
        if (g.nod != 0)
            v.curves.push_back({"head", 0, CurveShape::Wave, g.nod, 0, 1.0f, 0});
        v.events.push_back(Event(kGestureKeys - 1, kClipEnd));
        clip.variants.push_back(v);
    }
}

}  // namespace content
