// The release of a pass: its speed from the thrower's power and touch, the aim point that leads the receiver
// (along his route or his current motion), the pressure and skill penalties, the throwing style and animation, and
// the release itself.
#pragma once

#include "anim/layers.h"
#include "core/math/vector.h"

#include <cstdint>

namespace match {

struct FieldPlayer;
struct BallRecord;
struct PassChoice;
struct PassPlayState;

/// Pass types of the pass choice.
enum class PassType : uint8_t {
    ToMotion = 0,
    AlongRoute = 1,
    Spike = 2,
    ThrowAway = 3,
    StyleOnlyA = 4,
    StyleOnlyB = 5,
    ToMotionOther = 6,
    AlongRouteOther = 7,
    EndZoneHeave = 8,
};

void ThrowPass(FieldPlayer& passer);
void ReleaseWeakPass(FieldPlayer& passer);
/// Ball speed in yards per tick.
[[nodiscard]] float PassSpeed(const FieldPlayer& passer, const FieldPlayer& receiver, float aimQuality, int16_t& touch,
                              int16_t window);
void PassSpeedRange(const FieldPlayer& passer, float& high, float& low, float touchFraction, float distance,
                    bool slowReceiver);
[[nodiscard]] int32_t EffectiveThrowPower(const FieldPlayer& passer);
void PassLeadPoint(const BallRecord& ball, core::Vec3T receiverPosition, core::Vec2T receiverVelocity,
                   float receiverSpeed, int32_t receiverHeading, float ballSpeed, core::Vec3T& point,
                   const FieldPlayer& receiver, bool flag);
bool RouteLeadAim(const FieldPlayer& receiver, const FieldPlayer& passer, const BallRecord& ball, float ballSpeed,
                  core::Vec3T& point, bool flag);
void PassAimPoint(const BallRecord& ball, const FieldPlayer& passer, const FieldPlayer& receiver, float ballSpeed,
                  core::Vec3T& point, uint8_t& passType);
void PassAwayFromDefender(const FieldPlayer& passer, core::Vec3T& aim, const FieldPlayer& receiver, float ballSpeed);
/// Shortens the aim by the passer's fatigue and the choice's under-throw.
void PassShortening(const FieldPlayer& passer, core::Vec3T& aim, float underThrow);
void PassPressureBySkill(const FieldPlayer& passer, float& aimQuality, float& releaseQuality);
void PassPressure(const FieldPlayer& passer, float& aimQuality, float& releaseQuality);
/// Posts the near-passer event for the first defender within 2.5 yards.
bool DefenderNearPasser(const FieldPlayer& passer);
/// The turn from the passer's facing to where the pass goes, by its type; the aim point it turns to.
void ThrowAimAngle(int32_t& angle, core::Vec3T& point, const PassChoice& choice, FieldPlayer& passer);
/// The passer's throw-style byte for the throw: by pass type, or by the aim's length and the target's lane.
void ThrowStyleFor(core::Vec2T aim, FieldPlayer& passer, uint8_t passType);
/// Style 5 becomes the halfback throw on a screen, or the sideline throw to a wide receiver heading out.
void ThrowStyleRefine(FieldPlayer& passer);
/// The entry of the throwing animation's variants that fits the passer's motion variant, style and aim angle best;
/// -1 when none fits.
[[nodiscard]] int32_t PickThrowAnim(const FieldPlayer& passer, const anim::BlendSourceList& sources, int32_t aimAngle);
/// The ticks from the throwing track's time to its release event, 0 to 20.
void ThrowReleaseWindow(int32_t track, const FieldPlayer& passer, PassChoice& choice);
/// The handler of the throwing animation: as it starts, the aim, the style and the entry, the turn window and the
/// release window; on each of its ticks inside the turn window, the passer's turn toward the aim.
void ThrowAnimCallback(anim::BlendSourceList& sources, uint16_t animId, anim::AnimTrackList& list,
                       anim::AnimTracks tracks, void* owner, anim::HandlerCode code);
void FarFromPasserFatigue(const FieldPlayer& receiver, FieldPlayer& passer);
/// Whether a route cut of this kind ends with the receiver standing at its target.
[[nodiscard]] bool IsStoppingCut(uint8_t kind);

}  // namespace match
