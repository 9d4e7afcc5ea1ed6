/*
 * Decides when a moving person leaves the wanted animation for a stop or a sharp turn, and starts
 * the turn in place after the play. StopTurnChoice serves the live play and sends the ball holder
 * and everyone else to separate rules with their own speed and angle limits. Both rules look at
 * the pending animation first, because one that is already playing is kept on other conditions
 * than those that start it. They only return an animation number; StopTurnStart, which works in
 * the post-play phase, plays its animation itself.
 */
#include "match/assign/anim/stop_turn.h"

#include "match/assign/anim/run_cycle.h"

#include "core/math/angle.h"
#include "match/assign/anim/anim_choice.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/passing/pass_zones.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/world/ball/ball.h"
#include "match/world/people/motion.h"

namespace match {
namespace {

constexpr uint16_t kAnimRunCycle = 74;
constexpr uint16_t kAnimStop = 208;
constexpr uint16_t kAnimSharpTurn = 218;
constexpr uint16_t kAnimStartRun = 33;
constexpr uint16_t kAnimTurnInPlace = 115;
constexpr uint32_t kFlagAnimEnded = 0x4;
// Angles count 2^24 units to a full turn: 20 / 360 * 16777216 is 932067 after dropping the
// fraction. The other limits are made the same way.
constexpr core::Angle kTwentyDegrees = 932067;
constexpr core::Angle kSixtyDegrees = 2796202;
constexpr core::Angle kSixtyFiveDegrees = 3029219;
constexpr core::Angle kNinetyDegrees = core::kQuarterTurn;
constexpr core::Angle kOneTwentyFive = 5825422;
constexpr core::Angle kOneThirtyFive = 6291456;
constexpr core::Angle kOneFifty = 6990506;
constexpr float kSpeedFraction = 5.6422014f;

uint16_t PendingAnim(const FieldEntity& person)
{
    const anim::AnimLayers* layers = const_cast<FieldEntity&>(person).Layers();
    // Without layers the result is 0xFFFF, which equals none of the animation numbers compared
    // here.
    return layers != nullptr ? anim::AnimLayersPendingAnim(*layers) : 0xFFFF;
}

bool SharpTurnAllowedFor(const FieldEntity& person)
{
    FieldPlayer* player = AsPlayer(const_cast<FieldEntity*>(&person));
    return player != nullptr && SharpTurnAllowed(*player);
}

/// The direction class of the turn towards the target direction: 3 counter-clockwise, else 6; mirrored for a
/// holder who carries in arm 1.
uint8_t TurnClass(const FieldEntity& person, bool mirrorForArm)
{
    // The mask wraps the difference into one turn: from heading 350 degrees to direction 10
    // degrees, -340 becomes 20, which is class 3.
    const core::Angle turn = (person.request.direction - person.heading) & core::kAngleMask;
    uint8_t cls = turn <= core::kHalfTurn ? 3 : 6;
    // Mirroring by 9 - cls swaps the two classes: 3 becomes 6 and 6 becomes 3.
    if (mirrorForArm && person.sideMarker == 1 && cls >= 2 && cls <= 7)
        cls = static_cast<uint8_t>(9 - cls);
    return cls;
}

/// The sharp turn already playing: back to the run cycle when the target comes round, kept while the turn's class
/// still matches, else the wanted animation.
uint16_t WhileSharpTurn(FieldEntity& person, uint16_t wanted, bool mirrorForArm)
{
    const core::Angle e1 = core::AngleDistance(person.request.direction, person.heading);
    // This test comes before speed and agility, so a turn that is within 20 degrees of its target,
    // or 135 degrees or more away from it, goes to the run cycle whatever the wanted animation is.
    if (e1 >= kOneThirtyFive || e1 <= kTwentyDegrees)
        return kAnimRunCycle;
    if (person.speed <= 0 || !SharpTurnAllowedFor(person))
        return wanted;
    return TurnClass(person, mirrorForArm) == SharpTurnPlayingClass(person) ? kAnimSharpTurn : wanted;
}

}  // namespace

uint16_t StopTurnChoice(FieldEntity& person, uint16_t wanted)
{
    const uint8_t style = MotionBytesOf(person).styleRequest;
    if (CurrentPlayPhase() != PlayPhase::DuringPlay || style > 2)
        return wanted;
    return BallHeldBy(&person) != nullptr ? CarrierStopTurnChoice(person, wanted) : FreeStopTurnChoice(person, wanted);
}

// The holder's rules apply once he is neither in the pocket nor counted as having left it, and
// only while a steer request is set.
uint16_t CarrierStopTurnChoice(FieldEntity& person, uint16_t wanted)
{
    if (FieldPlayer* player = AsPlayer(&person);
        player != nullptr && (BallHolderInPocket(*player) || BallHolderLeftPocket(*player)))
        return wanted;
    const MotionBytes bytes = MotionBytesOf(person);
    if (bytes.steerRequest == 0)
        return wanted;
    const uint16_t pending = PendingAnim(person);
    // A turn under way is judged before the entry limits below; measured against those, it would
    // be dropped as soon as the speed fell to the run pace.
    if (pending == kAnimSharpTurn)
        return WhileSharpTurn(person, wanted, true);
    const float s = person.speed;
    const float runPace = PlayerRunSpeed(person, 0.4f, 1.0f);
    const core::Angle e1 = core::AngleDistance(person.request.direction, person.heading);
    const core::Angle e2 = core::AngleDistance(person.request.direction, person.movementDirection);
    const core::Angle e3 = core::AngleDistance(person.movementDirection, person.heading);
    // Entry needs speed, a body facing roughly along its movement, and a target between 90 and 135
    // degrees off that movement. Moving at 0, facing 10 and asked for 120 degrees gives e3 = 10
    // and e2 = 120, which qualifies.
    if (s > runPace && e3 < kSixtyFiveDegrees && e2 > kNinetyDegrees && e2 <= kOneThirtyFive && bytes.styleRequest != 2)
        return SharpTurnAllowedFor(person) ? kAnimSharpTurn : wanted;
    // With the fraction applied, the limit is a raw speed of about 0.115.
    if (e1 > kNinetyDegrees || s * kSpeedFraction >= 0.65f)
        return wanted;
    // Animation 208 begins while speed is rising and at most the run pace, but is kept by another
    // measure: speed must stay more than 0.015 below the previous maximum.
    if (pending == kAnimStop)
        return person.motion.previousMaxSpeed - s > 0.015f && SharpTurnAllowedFor(person) ? kAnimStop : wanted;
    return s - person.motion.previousSpeed > 0 && s <= runPace && SharpTurnAllowedFor(person) ? kAnimStop : wanted;
}

uint16_t FreeStopTurnChoice(FieldEntity& person, uint16_t wanted)
{
    if (MotionBytesOf(person).steerRequest == 0)
        return wanted;
    const uint16_t pending = PendingAnim(person);
    if (pending == kAnimSharpTurn)
        return WhileSharpTurn(person, wanted, false);
    const float s = person.speed;
    const core::Angle e1 = core::AngleDistance(person.request.direction, person.heading);
    const core::Angle e2 = core::AngleDistance(person.request.direction, person.movementDirection);
    const core::Angle e3 = core::AngleDistance(person.movementDirection, person.heading);
    // Tighter than for the holder: the pace factor is 0.7 instead of 0.4, and the target may be at
    // most 125 degrees off the movement, so 130 passes only for a holder.
    if (s > PlayerRunSpeed(person, 0.7f, 1.0f) && e3 < kSixtyFiveDegrees && e2 > kNinetyDegrees &&
        e2 <= kOneTwentyFive) {
        if (!SharpTurnAllowedFor(person))
            return wanted;
        const bool offense = static_cast<int32_t>(person.team) == ScrimOffenseSide();
        const FieldPlayer* player = AsPlayer(&person);
        // Agility and role are not enough without the ball: he must also be on offense or pass the
        // defender command check.
        return offense || (player != nullptr && IsDefenderOnCommand2Or30(*player)) ? kAnimSharpTurn : wanted;
    }
    if (e1 > kNinetyDegrees)
        return wanted;
    if (pending == kAnimStop)
        return person.motion.previousMaxSpeed - s > 0.025f && s >= 0.001f && SharpTurnAllowedFor(person) ? kAnimStop
                                                                                                         : wanted;
    return s - person.motion.previousSpeed > 0 && s <= PlayerRunSpeed(person, 0.2f, 1.0f) && SharpTurnAllowedFor(person)
               ? kAnimStop
               : wanted;
}

bool StopTurnStart(FieldEntity& person)
{
    if (CurrentPlayPhase() != PlayPhase::PostPlay)
        return false;
    const core::Angle d = core::AngleDistance(person.movementDirection, person.heading);
    const uint8_t mode = MotionBytesOf(person).steerMode;
    const float factor = person.request.speed;
    if (mode == 6 || mode == 7 || factor == 0 || person.speed < 0.14178863f)
        return false;
    core::Angle turn = 0;
    if (factor > 0.46f)
        return false;
    // Request speeds up to about 0.147 skip this block and turn at any angle with a turn value of
    // 0. From there to 0.46 the body must be more than 90 degrees off its movement; a half turn is
    // passed on only from 0.368 and beyond 150 degrees.
    if (factor > 0.14678898f) {
        if (d <= kNinetyDegrees)
            return false;
        if (factor >= 0.368f && d > kOneFifty)
            turn = core::kHalfTurn;
    }
    person.flags &= ~kFlagAnimEnded;
    // The last two links carry the upper 16 of the angle's 24 bits, high byte first: a half turn,
    // 0x800000, gives 0x80 and 0x00.
    person.links = {2, 3, static_cast<uint8_t>((turn >> 16) & 0xFF), static_cast<uint8_t>((turn >> 8) & 0xFF)};
    anim::AnimLayers* layers = person.Layers();
    anim::AnimTrackList* list = person.TrackList();
    if (layers != nullptr && list != nullptr)
        (void)anim::AnimLayersPlay(*layers, *list, person.Tracks(), kAnimTurnInPlace, 1.0f, &person);
    // True means the conditions were met; it is also returned when the person has no layers or
    // track list and nothing was played.
    return true;
}

int32_t RunCycleFrames(FieldEntity& person)
{
    return PendingAnim(person) == kAnimRunCycle ? RunCycleFrameCounter(person) : 0;
}

bool StartRunTurnedAway(FieldEntity& person)
{
    if (PendingAnim(person) != kAnimStartRun)
        return false;
    // A difference of exactly 60 degrees does not yet count as turned away.
    return core::AngleDistance(StartRunDirection(person), person.movementDirection) > kSixtyDegrees;
}

}  // namespace match
