#include "content/anim/templates/upper_body_clips.h"

#include <array>
#include <string_view>

namespace content {
namespace {

constexpr uint8_t kAny = anim::kClipAnyAttribute;
constexpr uint16_t kWaitGestures = 2;
constexpr uint16_t kTalk = 3;
constexpr uint16_t kRest = 4;
constexpr uint16_t kOtherWaitGestures = 5;
constexpr uint16_t kHeldPoses = 6;
/// The rest's variants: the face at rest (any kind but 1) and a table of mouth shapes (kind 1).
constexpr uint8_t kBaseTalkKind = 2;
constexpr uint8_t kMouthTableKind = 1;
constexpr uint32_t kMouthShapes = 13;

/// A swing of one bone out and back over a one-shot that ends on its last key.
ClipVariant Swing(std::string_view bone, float degrees, uint32_t keys)
{
    ClipVariant v;
    v.keys = keys;
    v.rootMotion = false;
    v.curves.push_back({bone, 0, CurveShape::Wave, degrees, 0, 0.5f, 0});
    v.events.push_back(Event(keys - 1, kClipEnd));
    return v;
}

/// A pose held as long as it plays: the bone at the angle through a loop.
ClipVariant Hold(std::string_view bone, float degrees)
{
    ClipVariant v;
    v.keys = 16;
    v.loop = true;
    v.rootMotion = false;
    v.curves.push_back({bone, 0, CurveShape::Hold, degrees});
    return v;
}

void AddWaitGestures(ClipBook& book, uint16_t id, std::string_view name)
{
    ClipDef& clip = book.Add(ClipSet::Players, id, name);
    clip.variants.push_back(Swing("rshoulder", -40, 36));
    clip.variants.push_back(Swing("lshoulder", -30, 30));
    clip.variants.push_back(Swing("neckhi", 12, 28));
}

void AddTalk(ClipBook& book)
{
    ClipDef& clip = book.Add(ClipSet::Players, kTalk, "talk");
    // Calm, pointing, arguing: the first attribute byte picks the manner.
    constexpr std::array<std::pair<std::string_view, float>, 3> kManners = {
        {{"head", 8}, {"rshoulder", -60}, {"lshoulder", -70}}};
    for (uint8_t manner = 0; manner < kManners.size(); ++manner) {
        ClipVariant v = Swing(kManners[manner].first, kManners[manner].second, 40);
        v.data.attributes = {static_cast<uint8_t>(manner + 1), kAny, kAny, kAny};
        clip.variants.push_back(v);
    }
}

void AddRest(ClipBook& book)
{
    ClipDef& clip = book.Add(ClipSet::Players, kRest, "head at rest");
    ClipVariant face = Hold("head", 0);
    face.data.attributes = {kBaseTalkKind, kAny, kAny, kAny};
    clip.variants.push_back(face);
    ClipVariant table = Hold("head", 0);
    table.data.attributes = {kMouthTableKind, 0, 0, 0};
    clip.variants.push_back(table);
    // The shapes open the mouth a little more each: the head tips back by a degree a shape.
    for (uint32_t shape = 0; shape < kMouthShapes; ++shape) {
        ClipVariant v = Hold("head", -static_cast<float>(shape));
        v.data.attributes = {0, 0, 0, 0};
        const auto index = static_cast<uint16_t>(clip.variants.size());
        clip.variants[1].data.blend.push_back({index, 1, 1.0f, 0.0f});
        clip.variants.push_back(v);
    }
}

void AddHeldPoses(ClipBook& book)
{
    ClipDef& clip = book.Add(ClipSet::Players, kHeldPoses, "held upper-body pose");
    struct Pose {
        uint8_t variant;
        std::string_view bone;
        float degrees;
    };
    // The variant numbers that the rules ask for: 0 a break, 2 a catch, 3 a kick, 4 a dive, 5 a brace, 6 a throw.
    constexpr std::array<Pose, 6> kPoses = {{{0, "low_torso", 15},
                                             {2, "rshoulder", -90},
                                             {3, "lshoulder", -50},
                                             {4, "rshoulder", -160},
                                             {5, "up_torso", 20},
                                             {6, "rshoulder", -140}}};
    for (const Pose& pose : kPoses) {
        ClipVariant v = Hold(pose.bone, pose.degrees);
        v.data.attributes = {pose.variant, 0, kAny, kAny};
        clip.variants.push_back(v);
    }
}

}  // namespace

void AddUpperBodyClips(ClipBook& book)
{
    AddWaitGestures(book, kWaitGestures, "waiting gesture");
    AddTalk(book);
    AddRest(book);
    AddWaitGestures(book, kOtherWaitGestures, "other waiting gesture");
    AddHeldPoses(book);
}

}  // namespace content
