// Second-layer animations, hand poses and mouth shapes of the on-field people: one-shot and held animations on the
// second layer set, the animation-script events that drive them, the hand pose slots with their transitions and blends,
// the mouth shapes of the talking person, and the carrying arm.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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

/// One hand's pose slot of a render model: the transition from the current pose to the target over a duration.
struct HandSlot {
    uint8_t state = 0;      ///< 0 at rest; 1 from the init, and while requests arrive before a rest
    uint8_t modelKind = 0;  ///< 0 the 14-pose table; 2 and 5 the 26-pose table; any other kind takes no pose
    int8_t current = 0;
    int8_t target = 0;
    uint8_t duration = 0;  ///< frames, 1 to 255; 0 no transition
    int16_t timer = 0;     ///< sixteenths of a frame
};
using HandSlots = std::array<HandSlot, 2>;

/// One entry of a blend list: a pose of the model's table, its weight, and 1 for hand 0 (0 for hand 1).
struct HandBlendEntry {
    uint16_t pose = 0;
    float weight = 0;
    uint8_t flag = 0;
    bool wideTable = false;  ///< the pose is of the 26-pose table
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
/// Clears the slot; when active, the model kind is the source's kind byte and the slot starts in state 1.
void HandSlotInit(uint8_t modelKind, HandSlot& slot, bool active);
/// A new target pose over the frames (1 to 255); poses outside the model kind's table change nothing.
void HandPoseRequest(HandSlots& slots, int32_t pose, int32_t frames, int32_t hand);
void HandPoseRequestFor(FieldEntity& person, int32_t poseNumber, int32_t frames, int32_t hand);
/// One frame of the slot's transition; whether it still runs.
bool HandPoseStep(HandSlots& slots, int32_t hand);
[[nodiscard]] HandBlendList HandPoseBlend(const HandSlots& slots, int32_t hand);
[[nodiscard]] HandBlendList HandPoseBlendPair(const HandSlot& a, const HandSlot& b, float weight, int32_t hand);
void HandPoseBlendAdd(HandBlendList& list, const HandSlot& slot, int32_t hand, float weight);
[[nodiscard]] uint8_t HandShapeClass(const HandSlots& slots, int32_t hand);
void HandPoseTablesBuild();
/// An animation of the banks as a track starts it: its bank slot and entry.
struct LayerAnimRef {
    uint16_t slot = 0;
    uint16_t entry = 0;
};
/// Reads the mouth shapes from the variants of the second layer's rest animation: each variant of kind 1 gives a
/// table of up to 13 shapes (the variants its blend list names), and the first variant of another kind is the base
/// talk animation. The talking person is cleared.
void MouthShapeTablesBuild();
/// The face at rest that a talking person's mouth shapes play over; none when the banks have none.
[[nodiscard]] std::optional<LayerAnimRef> BaseTalkAnimation();
/// The count of mouth tables read (0 to 2) and one shape of one, none past the table's shapes.
[[nodiscard]] size_t MouthTableCount();
[[nodiscard]] std::optional<LayerAnimRef> MouthShape(size_t table, size_t shape);
[[nodiscard]] HandBlendList MouthBlend(int32_t cue);
[[nodiscard]] FieldEntity* TalkingPersonGet();
/// Stores the speaker only while the speech's gesture counters agree; storing none then also resets them.
void TalkingPersonSet(FieldEntity* person);
/// The end of a speaking person's one-shot gesture: the end is counted, and the speaker is cleared, which only takes
/// while the counters then agree.
void SpeakingGestureEnded();
/// The arm (1 or 2, 0 none) of the playing tracks of that animation.
[[nodiscard]] uint8_t CarryHandFromTracks(FieldEntity& person, uint16_t animation);
/// Whether the animation is a carrying one: the run cycle, in which a ball holder runs with the ball tucked under
/// the arm that its tracks' mirroring gives (the carrier's starts and turns hand over to it).
[[nodiscard]] bool IsCarryingAnimation(uint16_t animation);
void PlayerChooseCarryStyle(FieldEntity& person);
void CarryStyleKeep(FieldEntity& person);
[[nodiscard]] bool StanceChosenGroupTwo(FieldEntity& person);
[[nodiscard]] uint16_t StanceChosenKind(FieldEntity& person);

}  // namespace match
