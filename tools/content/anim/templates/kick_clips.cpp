#include "content/anim/templates/kick_clips.h"

#include <algorithm>
#include <array>

namespace content {
namespace {

constexpr uint16_t kKickerSet = 26;
constexpr uint16_t kSnap = 32;
constexpr uint16_t kSnapHandOver = 34;
constexpr uint16_t kKick = 39;
constexpr uint16_t kHolder = 41;

constexpr uint8_t kAny = anim::kClipAnyAttribute;

ClipVariant Variant(uint8_t first, uint8_t second, uint32_t keys)
{
    ClipVariant v;
    v.keys = keys;
    v.data.attributes = {first, second, kAny, kAny};
    return v;
}

/// The end of a clip that the waiting step reads as done.
void EndOnLastKey(ClipVariant& v)
{
    v.events.push_back(Event(v.keys - 1, kClipEnd));
}

// ---- the kicker's set (26): the first byte is the gesture, the second the kick's pose.

void AddKickerSet(ClipBook& book)
{
    ClipDef& clip = book.Add(ClipSet::Players, kKickerSet, "kicker set and signals");
    constexpr uint8_t kReady = 1;
    constexpr uint8_t kPose = 2;
    constexpr uint8_t kIdle = 3;
    constexpr uint8_t kWave = 4;
    {
        // The ready gesture: a raised arm to the official, then back.
        ClipVariant v = Variant(kReady, kAny, 40);
        v.rootMotion = false;
        v.curves.push_back({"rshoulder", 0, CurveShape::Ease, 0, -150});
        v.curves.push_back({"relbow", 0, CurveShape::Hold, -10});
        EndOnLastKey(v);
        clip.variants.push_back(v);
    }
    // The set pose for each kind of kick (the kick's first byte): a kicker leans in, a punter holds his hands out.
    for (const uint8_t pose : {1, 2, 3, 4}) {
        ClipVariant v = Variant(kPose, pose, 16);
        v.loop = true;
        v.rootMotion = false;
        v.curves.push_back({"low_torso", 0, CurveShape::Hold, pose == 4 ? 15.0f : 8.0f});
        v.curves.push_back({"lshoulder", 0, CurveShape::Hold, pose == 4 ? -60.0f : -10.0f});
        v.curves.push_back({"rshoulder", 0, CurveShape::Hold, pose == 4 ? -60.0f : -10.0f});
        v.curves.push_back({"mid_torso", 0, CurveShape::Wave, 1.0f, 0, 1, 0});
        clip.variants.push_back(v);
    }
    {
        // The punter's idle shake of the hands.
        ClipVariant v = Variant(kIdle, kAny, 48);
        v.rootMotion = false;
        v.curves.push_back({"lwrist", 2, CurveShape::Wave, 25, 0, 3, 0});
        v.curves.push_back({"rwrist", 2, CurveShape::Wave, 25, 0, 3, 0.5f});
        EndOnLastKey(v);
        clip.variants.push_back(v);
    }
    {
        // The returner's fair-catch signal: the right arm high and waved.
        ClipVariant v = Variant(kWave, kWave, 36);
        v.rootMotion = false;
        v.curves.push_back({"rshoulder", 0, CurveShape::Hold, -165});
        v.curves.push_back({"rshoulder", 2, CurveShape::Wave, 20, 0, 2, 0});
        EndOnLastKey(v);
        clip.variants.push_back(v);
    }
}

// ---- the snap (32): the first byte is the snap kind's variant, the second the side the back turns to.

/// The variants that a back's first step takes at the snap (the shuffle, hop and counter steps of his run) and their
/// length: a back is on his way a moment after the snap, while a blocker's set and a deep snap take their time.
constexpr std::array<uint8_t, 3> kBacksFirstSteps = {1, 3, 4};
constexpr uint32_t kBacksFirstStepKeys = 10;
constexpr uint32_t kSnapKeys = 20;

bool IsBacksFirstStep(uint8_t variant)
{
    return std::find(kBacksFirstSteps.begin(), kBacksFirstSteps.end(), variant) != kBacksFirstSteps.end();
}

void AddSnap(ClipBook& book)
{
    ClipDef& clip = book.Add(ClipSet::Players, kSnap, "snap");
    constexpr std::array<uint8_t, 12> kVariants = {1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15, 16};
    for (const uint8_t variant : kVariants) {
        ClipVariant v = Variant(variant, kAny, IsBacksFirstStep(variant) ? kBacksFirstStepKeys : kSnapKeys);
        v.rootMotion = true;
        AddCrouch(v, 0.35f);
        v.heightTo = 0.95f;
        // The hands take the ball, the ball comes up to the chest.
        v.curves.push_back({"lshoulder", 0, CurveShape::Ease, -40, -70});
        v.curves.push_back({"rshoulder", 0, CurveShape::Ease, -40, -70});
        v.curves.push_back({"lelbow", 0, CurveShape::Ease, -10, -80});
        v.curves.push_back({"relbow", 0, CurveShape::Ease, -10, -80});
        // A shotgun or a deep snap (the higher variants) ends on a drop step back.
        v.forward = variant >= 12 ? -1.5f : 0.0f;
        v.events.push_back(Event(4, kClipActNow));
        EndOnLastKey(v);
        clip.variants.push_back(v);
    }
    // Any other kind takes the plain snap.
    ClipVariant plain = Variant(kAny, kAny, 20);
    AddCrouch(plain, 0.35f);
    plain.events.push_back(Event(4, kClipActNow));
    EndOnLastKey(plain);
    clip.variants.push_back(plain);
}

// ---- the snapper's hand-over (34): variant 1 the quick hand-off under the centre, variant 2 the long snap back to a
// punter or holder. The hand lets go at the act-now key, which is also the release that sends a long snap on its way.

void AddSnapHandOver(ClipBook& book)
{
    ClipDef& clip = book.Add(ClipSet::Players, kSnapHandOver, "snap hand-over");
    struct Shape {
        uint8_t variant;
        uint32_t keys;
        uint32_t releaseKey;
        float swing;  ///< degrees the arms swing back between the legs
    };
    constexpr std::array<Shape, 2> kShapes = {{{1, 16, 5, 40}, {2, 24, 8, 110}}};
    for (const Shape& shape : kShapes) {
        ClipVariant v = Variant(shape.variant, kAny, shape.keys);
        v.rootMotion = false;
        AddCrouch(v, 0.6f);
        v.heightTo = 0.9f;
        v.curves.push_back({"lshoulder", 0, CurveShape::Ease, -70, -70 + shape.swing});
        v.curves.push_back({"rshoulder", 0, CurveShape::Ease, -70, -70 + shape.swing});
        v.events.push_back(Event(shape.releaseKey, kClipActNow));
        v.events.push_back(Event(shape.releaseKey, kClipRelease));
        EndOnLastKey(v);
        clip.variants.push_back(v);
    }
}

// ---- the kick (39): the first byte is the kick's variant, the second 2 for a real kick and 1 for a fake.

struct KickShape {
    uint8_t variant;
    uint32_t keys;
    uint32_t contactKey;
    float forward;  ///< yards a second during the run-up
    float side;     ///< yards a second to the kicker's left
    float legSwing;
    float runUpBack;  ///< yards behind the kicker that the run-up is reckoned from (the record's first point)
    const char* name;
};
// 1 a place kick from a holder, 2 a kick-off from the tee (also onside), 3 a squib behind another command,
// 4 a punt (also the free kick after a safety). The place kick's approach carries the kicker from his spot 1.2 yards
// left of and 1.5 behind the holder to the ball, so that his kicking side meets it; it starts at the snap and meets
// the ball well over a second later, once the holder has it down. A kick-off's run-up covers the whole clip while
// the foot meets the ball before its end: reckoned from behind the kicker, it brings him onto the tee at contact.
constexpr std::array<KickShape, 4> kKicks = {{
    {1, 96, 86, 1.2f, -0.9f, 24, 0.0f, "place kick"},
    {2, 72, 60, 7.0f, 0.0f, 95, 8.0f, "kick-off"},
    {3, 60, 48, 6.0f, 0.0f, 70, 8.0f, "squib"},
    {4, 48, 30, 2.5f, 0.0f, 100, 0.0f, "punt"},
}};

ClipVariant KickVariant(const KickShape& shape, bool fake)
{
    ClipVariant v = Variant(shape.variant, fake ? 1 : 2, shape.keys);
    v.forward = shape.forward;
    v.side = shape.side;
    AddStride(v, 2, 30);
    // The kicking leg swings through the ball at the contact key and follows through.
    v.curves.push_back({"rhip", 0, CurveShape::Ease, 40, -shape.legSwing});
    v.curves.push_back({"rknee", 0, CurveShape::Ease, 80, 5});
    v.curves.push_back({"low_torso", 0, CurveShape::Ease, 5, -10});
    v.data.points = {{0.0f, -shape.runUpBack}};
    if (!fake)
        v.events.push_back(Event(shape.contactKey, kClipActNow));
    EndOnLastKey(v);
    return v;
}

void AddKick(ClipBook& book)
{
    ClipDef& clip = book.Add(ClipSet::Players, kKick, "kick");
    for (const KickShape& shape : kKicks) {
        clip.variants.push_back(KickVariant(shape, false));
        clip.variants.push_back(KickVariant(shape, true));
    }
}

// ---- the holder (41): the first byte 1 for a fake and 2 for a real hold, the second the side he kneels to, the
// third 1 while he waits for the snap and 2 when he takes a missed ball and runs.

void AddHolder(ClipBook& book)
{
    ClipDef& clip = book.Add(ClipSet::Players, kHolder, "holder");
    for (const uint8_t hold : {1, 2})
        for (const uint8_t side : {1, 2}) {
            {
                ClipVariant v = Variant(hold, side, 40);
                v.data.attributes[2] = 1;
                v.rootMotion = false;
                v.mirrored = side == 2;
                // Kneeling on one knee, hands out low toward the snapper; the ball is caught and set at the contact
                // key, low before him for the kicker's foot.
                v.height = 0.55f;
                v.heightTo = 0.55f;
                v.curves.push_back({"lhip", 0, CurveShape::Hold, -90});
                v.curves.push_back({"lknee", 0, CurveShape::Hold, 90});
                v.curves.push_back({"rhip", 0, CurveShape::Hold, 0});
                v.curves.push_back({"rknee", 0, CurveShape::Hold, 100});
                v.curves.push_back({"low_torso", 0, CurveShape::Hold, 30});
                v.curves.push_back({"rshoulder", 0, CurveShape::Ease, -60, -35});
                v.curves.push_back({"lshoulder", 0, CurveShape::Ease, -60, -35});
                v.events.push_back(Event(12, kClipActNow));
                EndOnLastKey(v);
                clip.variants.push_back(v);
            }
            if (hold == 2) {
                // Taking the missed ball and getting up to run.
                ClipVariant v = Variant(2, side, 24);
                v.data.attributes[2] = 2;
                v.mirrored = side == 2;
                v.height = 0.55f;
                v.heightTo = 0.98f;
                v.forward = 1.0f;
                v.curves.push_back({"lhip", 0, CurveShape::Ease, -90, -20});
                v.curves.push_back({"lknee", 0, CurveShape::Ease, 90, 20});
                v.events.push_back(Event(6, kClipActNow));
                EndOnLastKey(v);
                clip.variants.push_back(v);
            }
        }
}

}  // namespace

void AddKickClips(ClipBook& book)
{
    AddKickerSet(book);
    AddSnap(book);
    AddSnapHandOver(book);
    AddKick(book);
    AddHolder(book);
}

}  // namespace content
