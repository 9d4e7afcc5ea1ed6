// The animation interface of the on-field people: the start and stop of the animation system and its banks for a
// match or the front end, the locomotion animation choosers, alignment to animations, turn animations, reactions, and
// one motion tick of a person. Animation drives rules here (clip events end commands, bones place the ball), so all of
// it runs headless.
#pragma once

#include <array>
#include <cstddef>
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

inline constexpr float kAnimFrameRate = 60.0f;
inline constexpr uint32_t kAnimStopErrorCode = 0x1D0002;

/// An alignment of a person to an animation's end point.
struct AnimAlign {
    float dx = 0;
    float dy = 0;
    int32_t angle = 0;
    float frames = 0;
    float elapsed = 0;
    uint8_t active = 0;
};

/// The animation system and banks (module start); false, with the fault in AnimBanksFault, when a bank does not load
/// or lacks a clip that the code starts.
[[nodiscard]] bool AnimintfStart();
/// The event handlers and callbacks; sets the animation system up on "animdata.dat" when nothing else has.
void AnimSystemStart(bool inGame);
/// Loads the bank items of a match or of the front end; false when a bank lacks a clip the code starts.
[[nodiscard]] bool AnimBanksLoad(bool inGame);
[[nodiscard]] bool AnimBanksLoadMatch();
/// Frees the banks (and the animation system when the start set it up); the last error is 0x1D0002 unless the clean
/// stop was asked for.
void AnimintfStop();
void SetAnimCleanStop(bool clean);
/// With style request 5 the target heading turns to the ball.
void LookAtBall(FieldEntity& person);
/// Locomotion choosers by the steer request: moving (1-3), standing (0), turning in place (6, 7).
void MoveAnimPick(FieldEntity& person);
void StandAnimPick(FieldEntity& person);
void TurnInPlace(FieldEntity& person);
/// The free mover's choice: turns and cuts by the angle to the target heading, else the run cycle; looking: toward
/// the ball.
void FreeMoveAnim(FieldEntity& person, bool looking);
/// The ball carrier's choice: a blocking animation or cut that runs on, else the run cycle or a stop or turn.
void CarrierAnimPick(FieldEntity& person);
/// The align item of the animation and key in the person's current variant, placed by the reference person.
void AlignTargetFromAnim(FieldEntity& person, AnimAlign& align, uint16_t animation, uint16_t key,
                         const FieldEntity* reference);
void AlignStep(FieldEntity& person, AnimAlign& align);
void PairTurnApply(FieldEntity& person, float dx, float dy, int32_t angle, uint16_t animation);
/// Picks a turn animation of the list for the wanted turn; its angle, playback factor and rate.
[[nodiscard]] uint16_t TurnAnimPick(FieldEntity& person, const anim::BlendSourceList& turns, uint16_t animation,
                                    int32_t& angle, float& factor, float& rate);
void TurnAnimCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                      std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void TurnLinkBytes(FieldEntity& person);
/// What a reaction that is drawn leaves for its asker: the track it plays, the chosen entry's code and whether it
/// holds its pose. It lies in the asker's work area with the code at kReactionCodeByte, where the huddle's query reads
/// it.
struct ReactionState {
    uint8_t held = 0;
    uint8_t code = 1;
    int16_t track = -1;
};
inline constexpr size_t kReactionCodeByte = 9;
/// The event with which a reaction may start mirrored, on a coin flip.
inline constexpr int32_t kReactionMirrorEvent = 4;
/// The weight of a variant of the list as a reaction for the person: its kind's weight, none when its condition's
/// bit is not in `mask`, scaled by its condition (a tired player's reaction counts double, and only for him), and
/// none when the player lacks the equipment it needs. Variants whose attribute bytes do not fit his link bytes, and
/// variants with no reaction entry, weigh nothing.
[[nodiscard]] int32_t ReactionWeight(const anim::BlendSourceList& list, uint16_t index, FieldEntity& person,
                                     uint32_t mask);
/// Draws one variant of the list by the weights and plays it: the state takes its code and hold, the reaction that
/// played before fades out over 10 ticks while the new one fades in over 16. The chosen index, or -1 (nothing
/// changed) when every weight is 0 or no track is free.
int32_t ReactionPick(const anim::BlendSourceList& list, FieldEntity& person, int32_t event,
                     anim::AnimTrackList& trackList, std::span<anim::AnimTrack> tracks, uint16_t animId,
                     ReactionState& state, uint32_t mask);
[[nodiscard]] bool ReactionEquipmentAllows(FieldPlayer& player, int32_t kind);
/// The idle set: link byte 1 unless any, else by play phase.
[[nodiscard]] uint8_t IdleSetOf(FieldEntity& person);
[[nodiscard]] uint8_t AnimByteOfTackleAnim(FieldEntity& person);
[[nodiscard]] uint8_t HuddleAnimParam(FieldEntity& person);
/// One motion tick of a person other than a player, and of a player.
void MotionTickOther(FieldEntity& person);
/// The position step that ends a motion tick: the person's mover steered by the steering input when a controller
/// gives one, else falling and stepping freely.
void PersonPositionStep(FieldEntity& person);
/// The clean-up after a motion update: the steer mode, steer request, motion style and style request, and the
/// requested locomotion mode, are spent.
void MotionRequestsSpend(FieldEntity& person);
void MotionTickPlayer(FieldPlayer& player);
/// The animation event handler of the people (clip events: ends, gates, hits, hand poses, layers).
uint8_t AnimEventHandler(void* owner, uint16_t eventWord, uint16_t animId);
/// Reads the operands of the event word being stepped; false for a code that is not the people's.
bool AnimEventOperandsConsume(uint16_t eventWord);

}  // namespace match
