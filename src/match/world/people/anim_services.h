// Animation services of the people on the field: the turn and line-up step animations chosen from four lists, the
// look turn of the head, the locomotion mode handlers that pick a person's wanted animation, and the skipping of
// animation events (the simple animated records are in simple_anim.h, a person's IK channels in anim/ik_manager.h).
// Per-person state lives in the person records.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace anim {
struct AnimTrackList;
struct AnimTrack;
struct BlendSourceList;
struct ClipData;
struct AnimCursor;
struct AnimScript;
enum class HandlerCode : uint8_t;
}  // namespace anim

namespace match {

struct FieldEntity;
struct FieldPlayer;

/// The look turn's limits: 30 degrees, and 35 for the quarterback's second slot.
inline constexpr int32_t kLookTurnLimit = 1398101;
inline constexpr int32_t kQuarterbackLookLimit = 1631118;

/// A step animation's work in its layer: its track, the turn it adds each tick and for how many ticks, the step it
/// takes each tick and for how many ticks, and whether its entry is flagged (it turns but never steps).
struct StepRecord {
    int32_t track = -1;
    float turnPerTick = 0;
    float turnTicks = 0;
    float dx = 0;
    float dy = 0;
    float stepTicks = 0;
    uint8_t flagged = 0;
    uint8_t mirrored = 0;
};
/// Where a chosen step takes the player: his spot and facing, whether the entry plays mirrored, the rate its clip
/// plays at, and the ticks up to the clip's end event at its own rate.
struct StepGoal {
    std::array<float, 2> spot{};
    int32_t angle = 0;
    bool mirrored = false;
    float rate = 1.0f;
    float ticks = 0;
    uint8_t leanOperand = 0;  ///< the stance operand ('U' or 'V') of a line-up step
};
/// The step set-ups: each clears the record and gives it the turn onto the goal's facing, a tenth of it a tick for
/// ten ticks. The place set-up also carries him onto the spot over the clip played at the share of its step length
/// that the way to the spot is (held within 0.9 to 1.2); the settle set-up carries him at the goal's rate; the lean
/// set-up places him as the place set-up does and adds his stance's lean (LineUpLean, by his role and the goal's
/// stance operand) to the target of his forward lean channel.
void StepSetupTurn(StepRecord& record, const FieldPlayer& player, anim::AnimTrack* track, const anim::ClipData& entry,
                   const StepGoal& goal);
void StepSetupPlace(StepRecord& record, const FieldPlayer& player, anim::AnimTrack* track, const anim::ClipData& entry,
                    const StepGoal& goal);
void StepSetupSettle(StepRecord& record, const FieldPlayer& player, anim::AnimTrack* track, const anim::ClipData& entry,
                     const StepGoal& goal);
void StepSetupLean(StepRecord& record, FieldPlayer& player, anim::AnimTrack* track, const anim::ClipData& entry,
                   const StepGoal& goal);

void TurnStepListsInit();
bool ChooseTurnStep(const FieldPlayer& player, int32_t& index, const float spot[2], int32_t angle, bool excludeFlagged);
bool ChooseLineUpStep(const FieldPlayer& player, int32_t& index, const float spot[2], int32_t angle);
/// Plays the step chosen last (its list's animation type), keeping the start values handed over with it (the
/// line-up passes its shuffle flag first); nothing for an index that was not the last choice.
void StartStepAnim(FieldPlayer& player, int32_t index, const std::array<int32_t, 4>& startValues = {});
/// The handler of the step animations (140, 141, 143, 144, 145): the chosen entry, then the turn and the step to the
/// spot over the ticks up to its end event.
void StepAnimHandler(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                     std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
/// Sets a look slot's wanted turn toward the angle, limited to either side of the facing. The scale is a weight in
/// 24-bit fixed point: 1 << 24 (core::kFullTurn) is the whole turn, half of it half the turn.
void PlayerSetLookTurn(FieldPlayer& player, int32_t targetAngle, int32_t scale, int32_t value, int32_t slot);
[[nodiscard]] int32_t PlayerLookValue(const FieldPlayer& player, int32_t index);
/// Turns a player's posed torso and neck by his two applied look turns: the first spread over the three torso joints
/// (3/4, 3/8 and 3/16 of it), the second on the neck at 7/6. `rotations` holds three 16-bit angles a joint.
void ApplyLookTurns(const FieldEntity& person, std::span<int16_t> rotations);
/// Moves each look slot's applied turn (what PlayerLookValue 0 and 1 read, and ApplyLookTurns poses) toward its
/// wanted turn, once a frame: the gap closes by one over the slot's rate, so a slot at rate 1 (the rest that every
/// frame starts from) takes its wanted turn at once and one at rate 2 halves the gap. The wanted turn already keeps
/// to the slot's limits either side of the facing.
void LookTurnUpdate(FieldEntity& person);

void LocomotionStep(FieldEntity& person);
void LocoModeDefault(FieldEntity& person);
void LocoModeStand(FieldEntity& person);
/// The stance values that the hold mode reads from the previous request's stance class: a pair locked in a block,
/// whose engagement moves it keeps, and a man held down, whose tackled and held clips it keeps.
inline constexpr uint8_t kStanceLockedPair = 4;
inline constexpr uint8_t kStanceHeldDown = 5;
void LocoModeHold(FieldEntity& person);
void LocoModeStartStop(FieldEntity& person);
void LocoModeTurnOrRun(FieldEntity& person);
bool LocoStartStopCheck(FieldEntity& person);
bool LocoSettleCheck(FieldEntity& person, int32_t wanted);
bool LocoSettleCheckSimple(FieldEntity& person, int32_t wanted);
bool LocoIdleTurnCheck(FieldEntity& person, int32_t wanted, bool moving);
bool LocoTurnChoice(int32_t& animation, int32_t angle, FieldEntity& person);

/// Consumes the operands of an animation event that the person does not handle; false for an unknown code.
bool AnimEventSkip(FieldEntity& person, uint32_t eventCode);
/// Starts the event reader on the script at the first event word `eventWord` and, when the script has it, reads the
/// event's values that follow into `values` (as many as it holds); false, with `values` untouched, when the script
/// never meets the event.
bool AnimStartWithEvents(anim::AnimCursor& cursor, const anim::AnimScript* script, uint16_t eventWord,
                         std::span<int32_t> values);
/// The value that the event `eventWord` carries in the script that the track plays (a percentage, for the strip
/// clips' event); none when the script never meets the event or the track plays none.
[[nodiscard]] std::optional<int32_t> AnimEventPercent(const anim::AnimTrack& track, uint16_t eventWord);
/// How many operands an event code (0xC000 + n) carries; -1 for a code that is not the people's.
[[nodiscard]] int32_t AnimEventOperandCount(uint32_t eventCode);

}  // namespace match
