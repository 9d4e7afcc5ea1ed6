// The animation choice callbacks of the on-field people: when an animation starts, its callback picks the variant
// whose attribute bytes best match the person's link bytes and situation, and some keep per-frame work (blends, turns,
// the run cycle). Every callback answers through the animation layers' handler contract.
#pragma once

#include "core/math/angle.h"

#include <array>
#include <cstdint>
#include <span>

namespace anim {
struct AnimTrackList;
struct AnimTrack;
struct AnimLayers;
struct BlendSourceList;
struct AnimHandlerSet;
enum class HandlerCode : uint8_t;
}  // namespace anim

namespace match {

struct AssignEntity;
struct FieldEntity;
struct FieldPlayer;
struct AssignmentCommand;

/// The scene animation of every kind of person: its clip is the one that the actor slot's scene gives him.
inline constexpr uint16_t kSceneTrackAnim = 10;
void SceneTrackCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                        std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);

/// Installs the players' callbacks, and the officials' and staff callbacks, in their handler tables; ids with no
/// callback of their own start their best-matching variant.
void PlayerAnimCallbacksInstall(anim::AnimHandlerSet& table);
void PeopleAnimCallbacksInstall(anim::AnimHandlerSet& table);
/// The second-layer tables of the head and upper body (seven ids), and the players' look layer (six look slots).
void PlayerLayerCallbacksInstall(anim::AnimHandlerSet& table);
void PeopleLayerCallbacksInstall(anim::AnimHandlerSet& table);
void PlayerLookCallbacksInstall(anim::AnimHandlerSet& table);
/// The key of the start-to-run animation: ball, current direction, move direction and speed class bytes.
[[nodiscard]] std::array<uint8_t, 4> StartRunKey(FieldEntity& person);
/// The wet-field slide of a clip that puts a person down or into contact: its strength (0 on a dry field) and its
/// window, in ticks since the clip started, within which a falling person keeps sliding on.
struct SlideWork {
    float strength;
    float start;
    float end;
    float elapsed;
};
/// Sets the slide up from the weather as the clip starts.
void SlideStart(SlideWork& slide);
/// One frame of the slide: within its window a falling person (flag bit 11, not in a paired action) moves on with his
/// velocity scaled by the strength, fading to nothing at the window's end.
void SlideStep(FieldEntity& person, SlideWork& slide);
/// The current direction that the start-to-run animation (33) playing on the person kept when it started; the
/// current direction itself when none plays.
[[nodiscard]] core::Angle StartRunDirection(FieldEntity& person);
/// The key of a stop blend: ball, direction class, 1, agility class.
[[nodiscard]] std::array<uint8_t, 4> StopBlendKey(FieldEntity& person, uint16_t animId);
/// The mirror byte of the engagement animation pending on the person's layers (the paired animations 49 to 51, 53,
/// 57 to 59, 66, 106 and 108), which the block sheds play their releases to; 0 when none of them is pending.
[[nodiscard]] uint8_t PendingMoveMirror(FieldEntity& person);
/// The direction class that the sharp turn (218) playing on the person chose its variant by; 0 when none plays.
[[nodiscard]] uint8_t SharpTurnPlayingClass(FieldEntity& person);
/// Starts the variant whose four attribute bytes best match the person's link bytes, on a free track at full weight;
/// nothing for an empty list.
void StartBestVariant(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                      std::span<anim::AnimTrack> tracks, FieldEntity& person);
/// The handler of every animation without one of its own: the best variant when the animation is queued, and again
/// when a looping one falls due with no track.
void DefaultAnimHandler(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                        std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);

/// The officials' animation 50: a random variant, played a little slower (1 / 1.09).
void RefereeRandomVariant(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                          std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void GetUpVariant(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                  std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void StaggerVariant(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                    std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void IdleReactionCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                          std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void SpotFacingCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                        std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void ShuffleCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                     std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void PlaybookSideCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                          std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void OffsetMoveCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                        std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
/// The closing turn of a defender's reaction (animation 155): the turn entry that fits his requested turn, and the
/// rest of the turn spread over the clip.
void ReactionTurnAnimCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                              std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void TurnInPlaceCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                         std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void BallSideCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                      std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void HitReactionCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                         std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void StanceCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                    std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void BallHandCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                      std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void StartRunCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                      std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void TurnBlendCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                       std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void StopBlendCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                       std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void RunCycleCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                      std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void PairedActionCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                          std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void LayerOneShotCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                          std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void LayerRandomCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                         std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void LayerTalkCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                       std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void LayerRestCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                       std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void LayerIdleCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                       std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void LayerLookCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                       std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);
void FieldingAnimCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                          std::span<anim::AnimTrack> tracks, void* owner, anim::HandlerCode code);

}  // namespace match
