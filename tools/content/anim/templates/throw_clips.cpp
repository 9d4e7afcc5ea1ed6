#include "content/anim/templates/throw_clips.h"

#include <array>

namespace content {
namespace {

constexpr uint16_t kThrowClip = 69;
/// The end of the release window: the ball leaves the hand here, and the passer's turn toward the aim is over.
constexpr uint16_t kClipReleaseWindow = 0x03;
constexpr uint32_t kThrowKeys = 40;   // one key a tick at the default period
constexpr uint32_t kReleaseKey = 18;  // well past the first five ticks, so the release window has room
constexpr float kTurnWindowDegrees = 120.0f;
constexpr uint8_t kSpikeVariant = 1;
constexpr uint8_t kStandingVariant = 2;
constexpr uint8_t kAny = anim::kClipAnyAttribute;

/// A throwing variant: the link byte it answers to, how far the passer moves through it and how he leans.
struct ThrowShape {
    uint8_t variant;
    float forward;  ///< yards a second
    float side;     ///< yards a second to his left
    float lean;     ///< degrees of the torso toward the throw
    float crouch;
};
// 1 spike, 2 standing in the pocket, 3 backpedalling, 4 tucked on the move, 6 rolling downfield, 7 and 8 on the
// move across (throwing and non-throwing side), 9 falling back out of the pocket.
constexpr std::array<ThrowShape, 8> kShapes = {{
    {1, 0.0f, 0.0f, 35.0f, 0.3f},
    {2, 0.0f, 0.0f, 20.0f, 0.1f},
    {3, -2.0f, 0.0f, 10.0f, 0.1f},
    {4, 3.0f, 0.0f, 15.0f, 0.15f},
    {6, 4.0f, 0.0f, 25.0f, 0.1f},
    {7, 1.0f, 3.0f, 20.0f, 0.1f},
    {8, 1.0f, -3.0f, 20.0f, 0.1f},
    {9, -3.0f, 0.0f, 5.0f, 0.2f},
}};

/// The kinds of throw that each motion variant offers: the long ball, the standard throw, the lofted touch throw and
/// the regular quarterback's throw; the standing passer also has the throw to the sideline.
constexpr std::array<uint8_t, 4> kKinds = {1, 5, 6, 9};
constexpr uint8_t kSidelineKind = 13;
constexpr uint8_t kSpikeKind = 3;
/// The aim angles of the entries, degrees to the passer's left of his facing.
constexpr std::array<float, 3> kAimAngles = {-50.0f, 0.0f, 50.0f};
/// The turn window, in ticks: the passer turns toward the aim from here to the release.
constexpr float kTurnWindowStart = 4.0f;

ClipVariant ThrowVariant(const ThrowShape& shape, uint8_t kind, float aimDegrees)
{
    ClipVariant v;
    v.keys = kThrowKeys;
    v.forward = shape.forward;
    v.side = shape.side;
    v.height = 0.98f - 0.1f * shape.crouch;
    v.heightTo = 0.98f;
    AddCrouch(v, shape.crouch);
    // Wind up behind the head, then whip the arm through over the release; the shoulders square to the aim.
    v.curves.push_back({"rshoulder", 0, CurveShape::Ease, -210.0f, -30.0f});
    v.curves.push_back({"relbow", 0, CurveShape::Ease, -50.0f, -10.0f});
    v.curves.push_back({"lshoulder", 0, CurveShape::Ease, -60.0f, 20.0f});
    v.curves.push_back({"up_torso", 1, CurveShape::Ease, -shape.lean + aimDegrees / 2, shape.lean + aimDegrees / 2});
    // The entry's record: motion variant, kind, travel (its lean), aim angle and the turn window up to the release.
    v.data.attributes = {shape.variant, kind, 0, kAny};
    v.data.stepX = shape.forward;
    v.data.stepY = shape.side;
    v.data.endAngle = BinaryAngle(aimDegrees);
    v.data.ownTurn = 0;
    v.data.points = {{kTurnWindowStart, static_cast<float>(kReleaseKey)}};
    v.data.turnMin = -BinaryAngle(kTurnWindowDegrees);
    v.data.turnMax = BinaryAngle(kTurnWindowDegrees);
    v.events.push_back(Event(kReleaseKey, kClipActNow));
    v.events.push_back(Event(kReleaseKey, kClipReleaseWindow));
    v.events.push_back(Event(kThrowKeys - 1, kClipEnd));
    return v;
}

}  // namespace

void AddThrowClips(ClipBook& book)
{
    ClipDef& clip = book.Add(ClipSet::Players, kThrowClip, "throw");
    for (const ThrowShape& shape : kShapes) {
        if (shape.variant == kSpikeVariant) {
            clip.variants.push_back(ThrowVariant(shape, kSpikeKind, 0.0f));
            continue;
        }
        for (const uint8_t kind : kKinds)
            for (const float aim : kAimAngles)
                clip.variants.push_back(ThrowVariant(shape, kind, aim));
        if (shape.variant == kStandingVariant)
            for (const float aim : kAimAngles)
                clip.variants.push_back(ThrowVariant(shape, kSidelineKind, aim));
    }
}

}  // namespace content
