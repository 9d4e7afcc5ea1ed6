/*
 * Moves a person's two hands from pose to pose and works out which arm carries the ball. A request
 * gives a hand's slot a target and a length, HandPoseStep advances the timer until the target
 * becomes the current pose, and the blend functions read the slots without changing them. The
 * carry functions read the arm from the strongest track of an animation and keep it in sideMarker;
 * the pending animation noted in actionWord tells them when to choose again.
 */
#include "match/assign/anim/second_layers.h"

#include "core/math/angle.h"
#include "match/people/entity.h"
#include "match/world/ball/ball.h"

#include <algorithm>

namespace match {
namespace {

// The timer counts sixteenths of a frame, so a blend of 255 frames ends at 4080, well inside the
// int16 timer.
constexpr int32_t kStepsPerFrame = 16;
constexpr float kUnitsPerDegree = 46603.379f;

bool WideTable(uint8_t kind)
{
    return kind == 2 || kind == 5;
}

/// The number of poses of a model kind's table; 0 for a kind that takes none.
int32_t PoseCount(uint8_t kind)
{
    if (kind == 0)
        return kHandPoseCount;
    return WideTable(kind) ? kHandPoseCountOther : 0;
}

HandSlot* SlotOf(HandSlots& slots, int32_t hand)
{
    return hand == 0 || hand == 1 ? &slots[static_cast<size_t>(hand)] : nullptr;
}

}  // namespace

// An active slot starts in a one-frame blend: the first HandPoseStep takes the timer to 16 and the
// second settles the slot into state 0.
void HandSlotInit(uint8_t modelKind, HandSlot& slot, bool active)
{
    slot = HandSlot{};
    if (!active)
        return;
    slot.modelKind = modelKind;
    slot.state = 1;
    slot.duration = 1;
}

void HandPoseRequest(HandSlots& slots, int32_t pose, int32_t frames, int32_t hand)
{
    HandSlot* slot = SlotOf(slots, hand);
    if (slot == nullptr)
        return;
    // The length is never 0, because HandPoseStep and HandPoseBlendAdd read a duration of 0 as a
    // hand at rest.
    const auto duration = static_cast<uint8_t>(std::clamp(frames == 0 ? 1 : frames, 1, 255));
    if (pose < 0 || pose >= PoseCount(slot->modelKind))
        return;
    if (slot->state == 0) {
        if (pose == slot->current)
            return;
    } else if (slot->state == 1) {
        if (pose == slot->target)
            return;
        // A request during a blend starts from the target that blend was heading for, whether or
        // not it was reached.
        slot->current = slot->target;
    } else {
        return;
    }
    slot->target = static_cast<int8_t>(pose);
    slot->duration = duration;
    slot->timer = 0;
}

bool HandPoseStep(HandSlots& slots, int32_t hand)
{
    HandSlot* slot = SlotOf(slots, hand);
    if (slot == nullptr || slot->duration == 0)
        return false;
    if (slot->timer / kStepsPerFrame < slot->duration) {
        slot->timer = static_cast<int16_t>(slot->timer + kStepsPerFrame);
        return true;
    }
    // The pose settles one call after the timer fills: with a duration of 2 the timer goes to 16,
    // then 32, and the third call settles it and answers false.
    slot->current = slot->target;
    slot->timer = kStepsPerFrame;
    slot->duration = 0;
    slot->state = 0;
    return false;
}

void HandPoseBlendAdd(HandBlendList& list, const HandSlot& slot, int32_t hand, float weight)
{
    // Both entries go in or neither does, so the list never holds half of a hand's blend.
    if (size_t{list.count} + 2 > list.entries.size())
        return;
    // At rest the blend shows the current pose alone.
    float eased = 0.0f;
    if (slot.duration != 0) {
        const float t = std::clamp(
            static_cast<float>(slot.timer) / (kStepsPerFrame * static_cast<float>(slot.duration)), 0.0f, 1.0f);
        // Eases in and out: t = 0.25 gives (1 - 0.707) / 2 = 0.146, and halfway gives 0.5.
        eased = (1.0f - core::AngleCos(static_cast<core::Angle>(t * 180.0f * kUnitsPerDegree))) / 2.0f;
    }
    const bool wide = WideTable(slot.modelKind);
    const uint8_t flag = hand == 0 ? 1 : 0;
    list.entries[list.count++] = {static_cast<uint16_t>(std::max<int8_t>(slot.current, 0)), (1.0f - eased) * weight,
                                  flag, wide};
    list.entries[list.count++] = {static_cast<uint16_t>(std::max<int8_t>(slot.target, 0)), eased * weight, flag, wide};
}

HandBlendList HandPoseBlend(const HandSlots& slots, int32_t hand)
{
    HandBlendList list{};
    if (hand == 0 || hand == 1)
        HandPoseBlendAdd(list, slots[static_cast<size_t>(hand)], hand, 1.0f);
    return list;
}

HandBlendList HandPoseBlendPair(const HandSlot& a, const HandSlot& b, float weight, int32_t hand)
{
    HandBlendList list{};
    HandPoseBlendAdd(list, a, hand, 1.0f - weight);
    HandPoseBlendAdd(list, b, hand, weight);
    return list;
}

uint8_t HandShapeClass(const HandSlots& slots, int32_t hand)
{
    constexpr std::array<uint8_t, kHandPoseCount> kClass = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 1, 11, 12};
    if (hand != 0 && hand != 1)
        return 0;
    const int8_t pose = slots[static_cast<size_t>(hand)].current;
    return pose >= 0 && pose < kHandPoseCount ? kClass[static_cast<size_t>(pose)] : 0;
}

uint8_t CarryHandFromTracks(FieldEntity& person, uint16_t animation)
{
    constexpr uint8_t kTrackMirroredCarry = 0x10;
    const anim::AnimTrack* best = nullptr;
    for (const anim::AnimTrack& track : person.Tracks())
        if (track.animId == animation && track.state == anim::TrackState::Active &&
            (best == nullptr || track.ramp.value > best->ramp.value))
            best = &track;
    if (best == nullptr)
        return 0;
    return (best->flags & kTrackMirroredCarry) != 0 ? 1 : 2;
}

bool IsCarryingAnimation(uint16_t animation)
{
    constexpr uint16_t kRunCycle = 74;
    return animation == kRunCycle;
}

void PlayerChooseCarryStyle(FieldEntity& person)
{
    anim::AnimLayers* layers = person.Layers();
    const uint16_t pending = layers != nullptr ? anim::AnimLayersPendingAnim(*layers) : anim::kNoPending;
    if (BallHeldBy(&person) == nullptr) {
        person.sideMarker = 0;
        person.sideMarker2 = 0;
    } else if (person.sideMarker == 0 || pending != person.actionWord) {
        // The arm is read again for a new pending animation or while none is marked; otherwise it
        // stays, even when the strengths of the tracks change.
        const uint8_t arm = CarryHandFromTracks(person, pending);
        person.sideMarker = arm;
        person.sideMarker2 = arm;
    }
    person.actionWord = pending;
}

void CarryStyleKeep(FieldEntity& person)
{
    anim::AnimLayers* layers = person.Layers();
    // Noting the pending animation without reading the tracks lets a marked arm outlast the change
    // at the next PlayerChooseCarryStyle.
    person.actionWord = layers != nullptr ? anim::AnimLayersPendingAnim(*layers) : anim::kNoPending;
}

void PlayerPlayAnimWith(FieldEntity& person, uint16_t animation, uint16_t variant)
{
    anim::AnimLayers* layers = person.SecondLayers();
    anim::AnimTrackList* list = person.SecondTrackList();
    if (layers == nullptr || list == nullptr)
        return;
    const std::array<uint8_t, 4> kept = person.links;
    // The variant travels in the link bytes, low byte first: 0x0102 becomes {2, 1, 0, kept[3]}.
    // The person carries them only during AnimLayersPlay and gets his own bytes back afterwards.
    person.links = {static_cast<uint8_t>(variant & 0xFF), static_cast<uint8_t>(variant >> 8), 0, kept[3]};
    (void)anim::AnimLayersPlay(*layers, *list, person.SecondTracks(), animation, 1.0f, &person);
    person.links = kept;
}

}  // namespace match
