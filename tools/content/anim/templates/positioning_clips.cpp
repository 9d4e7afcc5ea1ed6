#include "content/anim/templates/positioning_clips.h"

#include <array>

namespace content {
namespace {

constexpr uint16_t kStepIn = 277;
constexpr uint16_t kTurnAndSet = 278;
constexpr uint16_t kShuffleToSpot = 279;
/// Link byte 0 of the sided moves: to the player's left (1) or right (2).
constexpr uint8_t kLeft = 1;
constexpr uint8_t kRight = 2;
constexpr uint8_t kAny = anim::kClipAnyAttribute;
/// The keys over which a clip holds its set pose before it ends; the handler has finished the carry by then.
constexpr uint32_t kSettleKeys = 4;
constexpr float kSetCrouch = 0.35f;

ClipVariant Base(uint32_t keys, std::array<uint8_t, 4> attributes)
{
    ClipVariant v;
    v.keys = keys;
    v.rootMotion = false;
    v.data.attributes = attributes;
    v.events.push_back(Event(keys - 1, kClipEnd));
    return v;
}

ClipVariant StepIn()
{
    ClipVariant v = Base(20, {kAny, kAny, kAny, kAny});
    AddStride(v, 1.0f, 20.0f);
    AddCrouch(v, kSetCrouch);
    v.height = 0.95f;
    v.heightDip = 0.03f;
    return v;
}

ClipVariant TurnAndSet(uint8_t side)
{
    ClipVariant v = Base(24, {side, kAny, kAny, kAny});
    const float lean = side == kLeft ? 15.0f : -15.0f;
    v.curves.push_back({"low_torso", 2, CurveShape::Ease, lean, 0, 0, 0});
    v.curves.push_back({side == kLeft ? "lhip" : "rhip", 0, CurveShape::Wave, -25.0f, 0, 1.0f, 0});
    AddCrouch(v, kSetCrouch);
    v.heightDip = 0.02f;
    return v;
}

ClipVariant ShuffleToSpot(uint8_t side)
{
    ClipVariant v = Base(18 + kSettleKeys, {side, kAny, kAny, kAny});
    AddCrouch(v, kSetCrouch);
    // Two quick side steps: the lead leg opens, the trail leg closes.
    const float open = side == kLeft ? 18.0f : -18.0f;
    v.curves.push_back({"lhip", 2, CurveShape::Wave, open, 0, 2.0f, 0});
    v.curves.push_back({"rhip", 2, CurveShape::Wave, open, 0, 2.0f, 0.25f});
    v.heightDip = 0.04f;
    return v;
}

}  // namespace

void AddPositioningClips(ClipBook& book)
{
    book.Add(ClipSet::Players, kStepIn, "step in to the spot").variants.push_back(StepIn());
    ClipDef& turn = book.Add(ClipSet::Players, kTurnAndSet, "turn and set");
    turn.variants.push_back(TurnAndSet(kLeft));
    turn.variants.push_back(TurnAndSet(kRight));
    ClipDef& shuffle = book.Add(ClipSet::Players, kShuffleToSpot, "shuffle to the spot");
    shuffle.variants.push_back(ShuffleToSpot(kLeft));
    shuffle.variants.push_back(ShuffleToSpot(kRight));
}

}  // namespace content
