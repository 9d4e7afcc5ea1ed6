// Second-layer animations, hand poses and mouth shapes of the on-field people: one-shot and held animations on the
// second layer set, the animation-script events that drive them, the hand pose slots with their transitions and blends,
// the mouth shapes of the talking person, and the carrying arm.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace anim {
struct AnimTrackList;
struct AnimTrack;
struct AnimLayers;
struct BlendSourceList;
enum class HandlerCode : uint8_t;
}  // namespace anim

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

inline constexpr int32_t kHandPoseCount = 14;
inline constexpr int32_t kHandPoseCountOther = 26;

/// One hand's pose slot: model kind, transition state, from and to poses, duration and timer.
struct HandSlot {
    uint8_t modelKind = 0;
    uint8_t state = 0;
    uint8_t fromPose = 0;
    uint8_t toPose = 0;
    float duration = 1.0f;
    float timer = 0;
};
using HandSlots = std::array<HandSlot, 2>;

/// One entry of a blend list: a pose and its weight.
struct HandBlendEntry {
    uint16_t pose = 0;
    float weight = 0;
};
struct HandBlendList {
    std::array<HandBlendEntry, 8> entries{};
    uint8_t count = 0;
};

void PlayerPlayAnimWith(FieldEntity& person, uint16_t animation, uint16_t variant);
void PlayerPlayOneShot(FieldEntity& person, uint16_t animation, uint16_t variant);
[[nodiscard]] int32_t PlayerLayerTrackCount(FieldEntity& person);
void PersonLayerPlay(FieldEntity& person, uint8_t set, uint16_t variant);
/// The script events of the second layers and hand poses; false when the event is not one of them.
bool SecondLayerEvent(FieldEntity& person, uint16_t eventWord);
void HandSlotInit(const FieldEntity* source, HandSlot& slot, bool active);
void HandPoseRequest(HandSlots& slots, uint8_t pose, float frames, int32_t hand);
void HandPoseRequestFor(FieldEntity& person, int32_t poseNumber, float frames, int32_t hand);
/// One frame of the slot's transition; whether it still runs.
bool HandPoseStep(HandSlots& slots, int32_t hand);
[[nodiscard]] HandBlendList HandPoseBlend(const HandSlots& slots, int32_t hand);
[[nodiscard]] HandBlendList HandPoseBlendPair(const HandSlot& a, const HandSlot& b, float weight, int32_t hand);
void HandPoseBlendAdd(HandBlendList& list, const HandSlot& slot, int32_t hand, float weight);
[[nodiscard]] uint8_t HandShapeClass(const HandSlots& slots, int32_t hand);
void HandPoseTablesBuild();
void MouthShapeTablesBuild();
[[nodiscard]] HandBlendList MouthBlend(int32_t cue);
[[nodiscard]] FieldEntity* TalkingPersonGet();
void TalkingPersonSet(FieldEntity* person);
/// The arm (1 or 2, 0 none) of the playing tracks of that animation.
[[nodiscard]] uint8_t CarryHandFromTracks(FieldEntity& person, uint16_t animation);
void PlayerChooseCarryStyle(FieldEntity& person);
void CarryStyleKeep(FieldEntity& person);
[[nodiscard]] bool StanceChosenGroupTwo(FieldEntity& person);
[[nodiscard]] uint16_t StanceChosenKind(FieldEntity& person);

}  // namespace match
