/*
 * Turns what each person is asked to do into a speed limit, an acceleration and new directions.
 * MotionStyleApply or MotionCapOfficial caps the speed factor, MotionLimitsPlayer or
 * MotionLimitsOfficial derives the limit and acceleration from that factor, and the handler chosen
 * by steer mode then turns the person and may scale the acceleration. The steps build on each
 * other's values in that order. WalkToPoint works at the other end and writes the requests. The
 * state lives in the person's motion and contact records, partly packed several values to a word.
 */
#include "match/world/people/motion.h"
#include "match/engine/players/player_flags.h"

#include "anim/figure_skeleton.h"
#include "core/math/angle.h"
#include "franchise/data/game_state.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/contest_factors.h"
#include "match/engine/players/steering.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"
#include "match/world/events/sound_hooks.h"

#include "pending/audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace match {
namespace {

using core::Angle;

// Angle units in one degree: a quarter turn is about 4.19 million units and a whole turn about
// 16.78 million.
constexpr float kDegree = 46603.38f;
constexpr Angle Degrees(float d)
{
    return static_cast<Angle>(d * kDegree);
}

constexpr float kSlowedSpeed = 0.03899187f;
constexpr float kHalfTopSpeed = 0.08861789f;
constexpr float kTurningSpeed = 0.14178863f;
constexpr float kTurningSlack = 0.07089432f;
constexpr float kTurningModeFactor = 0.78165138f;
constexpr float kTurningModeAccel = 0.00297f;
constexpr float kOfficialSpeed = 0.14533333f;
constexpr float kOfficialSlack = 0.07266667f;
constexpr float kOfficialAccel = 0.0027f;
constexpr float kRampStep = 0.005f;
constexpr int32_t kSlowedState = 4;
constexpr uint8_t kDriveAnimTurn = 33;
constexpr int32_t kSwitchSound = 62;
constexpr float kStandingTurnDegrees = 22.0f;
constexpr float kAirGravity = 0.005962963f;
constexpr float kStillEpsilon = 1.1920929e-7f;
constexpr float kPairReach = 2.95f;
constexpr float kPairSpacing = 1.25f;
constexpr float kPairSpacingAway = 0.45f;
constexpr float kPairPushShare = 0.2f;
constexpr float kSidestepReach = 2.0f;
constexpr float kSidestepPerAngle = 2.8610233e-7f;
constexpr uint8_t kSidestepRight = 3;
constexpr uint8_t kSidestepLeft = 4;
constexpr size_t kPoseRecordBytes = 16;
constexpr float kArrival = 0.75f;
constexpr float kWideArrival = 3.75f;
constexpr uint16_t kWideArrivalAnim = 35;
constexpr float kSlowDownReach = 2.5f;
constexpr float kWalkFloor = 0.08f;
constexpr float kSideline = 26.666666f;
constexpr float kEndLine = 60.0f;
constexpr float kAvoidClose = 1.3f;
constexpr float kAvoidReach = 5.0f;
constexpr float kAvoidStep = 5.0f;

/// The speed cap of each motion style; a style the table does not name caps at 0.8.
struct StyleCap {
    uint8_t style;
    float cap;
};
constexpr StyleCap kStyleCaps[] = {
    {0, 0.8f},   {1, 1.0f},   {2, 0.75f},  {6, 0.9f},   {7, 0.9f},   {8, 0.8f},   {9, 0.7f},   {10, 0.7f},
    {14, 0.87f}, {15, 0.87f}, {40, 0.87f}, {41, 0.87f}, {24, 0.98f}, {25, 0.82f}, {26, 0.82f}, {27, 0.95f},
    {28, 0.95f}, {30, 1.0f},  {32, 1.0f},  {34, 1.0f},  {33, 0.55f}, {43, 0.92f}, {44, 0.92f},
};
constexpr float kDefaultCap = 0.8f;
constexpr uint8_t kDefensiveRunStyles[] = {1, 9, 10, 14, 15, 24, 27, 28, 30, 32};

/// Styles 35 and 36 ease a defender.
float CapOfStyle(const FieldEntity& person, uint8_t style)
{
    // The cap of these two styles depends on the person's side, which a fixed table row cannot
    // express.
    if (style == 35 || style == 36)
        return person.team == ScrimDefenseSide() ? 0.95f : 1.0f;
    for (const StyleCap& row : kStyleCaps)
        if (row.style == style)
            return row.cap;
    return kDefaultCap;
}

// Staff and officials have no ratings, so a person who is not a player gets the stand-by value
// given by the caller.
float RatingOr(const FieldEntity& person, Rating rating, float other)
{
    const FieldPlayer* player = AsPlayer(&person);
    return player != nullptr ? static_cast<float>(player->RatingOf(rating)) : other;
}

bool AnimDriven(const FieldEntity& person)
{
    // Its own state, not the flag bit that marks an animation's end: that bit stays set until a handler that waits
    // for the end takes it, and read as this state it froze a walker's heading.
    return person.motion.animDriven != 0;
}

bool UserSteered(const FieldEntity& person)
{
    return person.kind == EntityKind::Player && (person.flags & kEntityControlled) != 0;
}

// A limit of 0 gives 0 instead of a division by zero.
float Ratio(float speed, float limit)
{
    return limit > 0 ? speed / limit : 0;
}

/// The acceleration's turn share k of the running modes.
float TurnShare(Angle d, float ratio, float scale)
{
    if (d < 1)
        return 0;
    // The share grows with the sine of the turn up to 90 degrees and is full beyond. A turn of 30
    // degrees at the speed limit with a scale of 0.6 gives 0.5 * 1 * 0.6 = 0.3.
    const float turn = d >= core::kQuarterTurn ? 1.0f : core::AngleSin(d);
    return std::min(turn * std::min(ratio, 1.0f) * scale, 1.0f);
}

// Moves the speed factor towards the requested speed by one step a call and stops exactly on it.
// The step is 0.005 at an acceleration rating of 255 and 0.003 at 0, so the best player needs 200
// calls from standing to full.
void RampSpeedFactor(FieldEntity& person)
{
    const float step = RatingFactorG(RatingOr(person, Rating::Acceleration, kOtherAcceleration)) * kRampStep;
    float& factor = MotionSpeedFactor(person);
    const float target = person.request.speed;
    factor = factor < target ? std::min(factor + step, target) : std::max(factor - step, target);
}

// The largest turn for one call. With an agility of 255 a standing person gets 22 degrees; at half
// his speed limit he gets (1 - 0.25) * 22 = 16.5.
Angle TurnRate(const FieldEntity& person)
{
    const float agility = RatingFactorG(RatingOr(person, Rating::Agility, kOtherAgility));
    if (person.speed > 0 && person.speed < person.motion.rateLimit)
        return Degrees((1 - Ratio(person.speed, person.motion.rateLimit) * 0.5f) * agility * kStandingTurnDegrees);
    return Degrees(agility * kStandingTurnDegrees);
}

// Turns the shorter way round and lands exactly on the target once it is within one step. From 350
// to 10 degrees with a step of 5, the masked difference is 20, less than half a turn, so the
// result is 355.
Angle TurnToward(Angle from, Angle to, Angle maxStep)
{
    const Angle distance = core::AngleDistance(from, to);
    if (distance <= maxStep)
        return to & core::kAngleMask;
    const Angle delta = ((to - from) & core::kAngleMask) < core::kHalfTurn ? maxStep : -maxStep;
    return (from + delta) & core::kAngleMask;
}

// Shared by the running handlers. It multiplies the acceleration in place, so the limits step has
// to set a fresh value before each call or the scaling would pile up. The defensive form measures
// the turn from the direction of movement, the other from the heading.
void RunTurning(FieldEntity& person, float ticks, bool defensive, float turnScale, bool byAgility)
{
    if (AnimDriven(person))
        return;
    const Angle d = defensive ? core::AngleDistance(person.movementDirection, person.request.direction)
                              : core::AngleDistance(person.heading, person.request.direction);
    float ratio = Ratio(person.speed, person.motion.rateLimit);
    // The sign flip makes k negative, so a defender gains acceleration in a turn. At his limit,
    // turning 90 degrees with a scale of 0.8 and one tick, k is -0.4 and the acceleration grows by
    // 1.4.
    if (defensive && person.team == ScrimDefenseSide())
        ratio = -ratio * 0.5f;
    float k = TurnShare(d, ratio, ticks * turnScale);
    if (byAgility) {
        const float agility = RatingOr(person, Rating::Agility, kOtherAgility) / 255.0f;
        const float low = ticks * 0.5f;
        // For one tick the scale runs from 0.55 at agility 0 to 0.6 at agility 255. This k
        // replaces the one above, so turnScale has no effect here.
        const float scale = low + (agility * 0.5f + 0.5f) * (ticks * 0.6f - low);
        k = d < 1 ? 0 : std::min((d >= core::kQuarterTurn ? 1.0f : core::AngleSin(d)) * ratio * scale, 1.0f);
    }
    person.motion.acceleration *= ticks - k;
    person.heading = FacingStep(person.request.facing, person, static_cast<Angle>(ticks * 5 * kDegree));
    person.motion.velocityDirection = person.request.direction;
}

// Entry n serves steer mode n, so the order matters. A mode added without an entry in both tables
// would leave a null pointer that the range check lets through.
constexpr MotionHandler kPlayerTable[kSteerModeCount] = {
    MotionStop,  MotionByStyle, MotionRunTurning,      MotionTurnToDirection,    MotionTurnToFacing, MotionPaired,
    MotionCoast, MotionCoast,   MotionTurnToDirection, MotionRunTurningPostPlay, MotionByStyle,
};
// For people who are not players, modes 3 and 4 share one handler, so they turn their movement as
// well as their facing in both.
constexpr MotionHandler kOtherTable[kSteerModeCount] = {
    MotionIdle,
    MotionIdle,
    MotionRunTurning,
    MotionTurnToDirection,
    MotionTurnToDirection,
    MotionIdle,
    MotionIdle,
    MotionIdle,
    MotionIdle,
    MotionIdle,
    MotionIdle,
};

}  // namespace

// From the lowest byte up: steer mode, motion style, requested steer mode, requested style. Mode 2
// with style 1 and no requests is 0x00000102.
MotionBytes MotionBytesOf(const FieldEntity& person)
{
    const uint32_t word = person.motion.word2;
    return {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16),
            static_cast<uint8_t>(word >> 24)};
}

// Writes all four bytes at once. A copy read earlier overwrites changes made since, so read,
// change and store without calling another writer in between.
void SetMotionBytes(FieldEntity& person, const MotionBytes& bytes)
{
    person.motion.word2 = static_cast<uint32_t>(bytes.steerMode) | static_cast<uint32_t>(bytes.motionStyle) << 8 |
                          static_cast<uint32_t>(bytes.steerRequest) << 16 |
                          static_cast<uint32_t>(bytes.styleRequest) << 24;
}

uint8_t MotionStyleOf(const FieldEntity& person)
{
    return MotionBytesOf(person).motionStyle;
}

float& MotionSpeedFactor(FieldEntity& person)
{
    return person.motion.extra[0];
}

float& MotionStyleSpeed(FieldEntity& person)
{
    return person.motion.extra[1];
}

// Hands out the stored word itself, so callers assign through it and MotionMirror can turn it in
// place.
Angle& MotionDesiredDirection(FieldEntity& person)
{
    return reinterpret_cast<Angle&>(person.motion.word);
}

// The contact word is shared: the low 16 bits hold this counter, the next 8 the turning byte that
// MotionCoast tests, and the top 8 the special state.
uint16_t MotionStyleCounter(const FieldEntity& person)
{
    return static_cast<uint16_t>(person.contact.word & 0xFFFF);
}

void SetMotionStyleCounter(FieldEntity& person, uint16_t value)
{
    // Keeps the upper half, which holds the turning byte and the special state.
    person.contact.word = (person.contact.word & 0xFFFF0000u) | value;
}

int32_t MotionSpecialState(const FieldEntity& person)
{
    return static_cast<int32_t>(person.contact.word >> 24);
}

// Maps a rating of 0 to 0.3 and 255 to 1.0, so even the worst rating leaves some speed.
float RatingFactorF(float rating)
{
    return rating / 255.0f * 0.7f + 0.3f;
}

// A narrower spread than RatingFactorF: 0 gives 0.6 and 255 gives 1.0.
float RatingFactorG(float rating)
{
    return rating / 255.0f * 0.4f + 0.6f;
}

// An unknown mode stops a player; the table for others falls back to idling instead.
MotionHandler PlayerMotionHandler(uint8_t mode)
{
    return mode < kSteerModeCount ? kPlayerTable[mode] : MotionStop;
}

MotionHandler OtherMotionHandler(uint8_t mode)
{
    return mode < kSteerModeCount ? kOtherTable[mode] : MotionIdle;
}

// The two running handlers differ in how the turn costs acceleration: styles in the list use a
// fixed scale, the others one that depends on agility.
MotionHandler MotionStyleHandler(uint8_t style)
{
    if (style == 5)
        return MotionTurnToDirection;
    if (std::ranges::find(kDefensiveRunStyles, style) != std::end(kDefensiveRunStyles))
        return MotionStyleRunDefensive;
    return MotionStyleRun;
}

void MotionRequestReset(FieldEntity& person)
{
    person.request.speed = 0;
    person.motion.acceleration = 0;
    person.motion.frameStep = kMotionTurnIncrement;
}

// Sets the speed limit and acceleration from the angle between the desired and the actual
// movement. Up to 65 degrees he runs against the top speed, beyond that against the lower turning
// speed, and in the slowed state against a small fixed limit. The asked speed and the ceiling are
// worked out apart, and the lower one holds.
void MotionLimitsPlayer(FieldEntity& player)
{
    const Angle a = core::AngleDistance(MotionDesiredDirection(player), player.movementDirection);
    const float s = MotionSpeedFactor(player);
    float base = 0;
    float limit = 0;
    float sign = 1;
    const bool slowed = MotionSpecialState(player) == kSlowedState;
    if (slowed) {
        base = s * kSlowedSpeed;
        limit = kSlowedSpeed;
    } else if (a < Degrees(65)) {
        base = s * kTopRunSpeed;
        limit = kTopRunSpeed - core::AngleSin(a) * kHalfTopSpeed;
        // A negative sign makes him lose speed: he was asked to stand during play, or his desired
        // direction is not yet the requested one.
        const bool standingInPlay = CurrentPlayPhase() == PlayPhase::DuringPlay && s == 0;
        if (standingInPlay || MotionDesiredDirection(player) != player.request.direction)
            sign = -1;
    } else {
        base = s * kTurningSpeed;
        if (BallHeldBy(&player) != nullptr && BallHolderInPocket(player)) {
            // A passer turning in his pocket keeps the pace he has: no slowing for the size of the turn.
            limit = base;
        } else {
            // At 92 degrees the sine of 122 - 92 = 30 takes off half the slack, leaving about
            // 0.106; the ceiling rises to the full turning speed as the angle nears 122. From
            // there on the reference is 181.
            const Angle reference = a >= Degrees(122) ? Degrees(181) : Degrees(122);
            limit = kTurningSpeed - core::AngleSin(reference - a) * kTurningSlack;
        }
    }
    const uint8_t mode = MotionBytesOf(player).steerMode;
    // Ratings play no part in this mode or in the slowed state, so such players of any quality
    // move alike.
    if (mode == static_cast<uint8_t>(SteerMode::RunTurning) || slowed) {
        player.motion.rateLimit = std::min(base * kTurningModeFactor, limit);
        player.motion.acceleration = sign * kTurningModeAccel;
        return;
    }
    const float speedRating = RatingFactorF(RatingOr(player, Rating::Speed, kOtherSpeed));
    const float accelRating = RatingFactorF(RatingOr(player, Rating::Acceleration, kOtherAcceleration));
    // The speed rating scales the speed asked for, not the ceiling of the turn.
    player.motion.rateLimit = std::min(base * speedRating, limit);
    if (mode == static_cast<uint8_t>(SteerMode::RunTurningPostPlay)) {
        player.motion.acceleration = sign * accelRating * 0.01f;
    } else if (mode == static_cast<uint8_t>(SteerMode::ByStyle10)) {
        // Here the ordinary acceleration is switched off and the pace goes into the style speed
        // instead.
        player.motion.rateLimit = kTopRunSpeed;
        player.motion.acceleration = 0;
        MotionStyleSpeed(player) = s * 0.01f;
    } else {
        // At an acceleration rating of 255, a speed factor of 1 gives 0.01 and a factor of 0 gives
        // 0.0036.
        player.motion.acceleration = sign * (s * 0.0064f + 0.0036f) * accelRating;
    }
}

void MotionLimitsOfficial(FieldEntity& person)
{
    const Angle a = core::AngleDistance(MotionDesiredDirection(person), person.movementDirection);
    const float s = MotionSpeedFactor(person);
    float limit = kOfficialSlack;
    float sign = 1;
    if (a < Degrees(165)) {
        limit = kOfficialSpeed - core::AngleSin(a) * kOfficialSlack;
        const bool standingInPlay = CurrentPlayPhase() == PlayPhase::DuringPlay && s == 0;
        if (standingInPlay || MotionDesiredDirection(person) != person.request.direction)
            sign = -1;
    }
    // Straight ahead the ceiling is 0.1453 * 0.75, about 0.109, so a speed factor above 0.75
    // brings nothing more.
    person.motion.rateLimit = std::min(s * kOfficialSpeed, limit * 0.75f);
    person.motion.acceleration = sign * kOfficialAccel;
}

// Runs the style counter, replaces invalid styles and caps the speed. It has to come before the
// limits step, which reads the speed factor set here.
void MotionStyleApply(FieldEntity& person, float ticks)
{
    MotionBytes bytes = MotionBytesOf(person);
    uint16_t counter = MotionStyleCounter(person);
    if (bytes.motionStyle == 43 || bytes.motionStyle == 44) {
        if (UserSteered(person) && counter > 0) {
            // Taking the larger of 0 and the difference keeps the unsigned counter from wrapping:
            // 1 left and 2 ticks gives 0, not 65535. Fractions of a tick are cut off.
            counter = static_cast<uint16_t>(std::max(0, counter - static_cast<int32_t>(ticks)));
            if (counter == 0)
                bytes.styleRequest = 0;
        }
    } else if (bytes.motionStyle == 0 && counter != 0 &&
               core::AngleDistance(person.movementDirection, person.request.direction) < Degrees(25)) {
        // The count runs in style 0 while he moves within 25 degrees of the requested direction,
        // and at its end he goes over to style 1.
        counter = static_cast<uint16_t>(std::max(0, counter - static_cast<int32_t>(ticks)));
        if (counter == 0)
            bytes.motionStyle = 1;
    } else if (counter != kStyleCounterPreset) {
        // A count already begun is dropped when its conditions end, for example by a sharper turn.
        // The preset survives, so a counter set in style 1 can wait for the change to style 0.
        counter = 0;
    }
    SetMotionStyleCounter(person, counter);
    if (bytes.motionStyle == 13 || bytes.motionStyle >= kMotionStyleCount)
        bytes.motionStyle = 0;
    const float cap = CapOfStyle(person, bytes.motionStyle);
    // Must be stored before the sidestep check, which reads the bytes again and writes its own
    // style; storing afterwards would undo the sidestep.
    SetMotionBytes(person, bytes);
    // The speed factor takes the capped target speed every tick, so a player moves at the speed his command asks for
    // from the first tick on; how fast he gets there is the acceleration that the limits step sets.
    float& factor = MotionSpeedFactor(person);
    factor = std::min(person.request.speed, cap);
    // The request is capped too, since the handlers read it after this step.
    person.request.speed = factor;
    // A sidestep sets style 3 or 4, so the check is not repeated while that style lasts.
    if (bytes.motionStyle <= 1 && BallHeldBy(&person) != nullptr)
        MotionSidestepCheck(person);
}

// Style 1 is kept with a cap of 1.0; every other style becomes 0 with a cap of 0.85. Both the
// factor and the request are lowered, as RampSpeedFactor would otherwise climb back towards the
// higher request.
void MotionCapOfficial(FieldEntity& person)
{
    MotionBytes bytes = MotionBytesOf(person);
    const float cap = bytes.motionStyle == 1 ? 1.0f : 0.85f;
    bytes.motionStyle = bytes.motionStyle == 1 ? 1 : 0;
    SetMotionBytes(person, bytes);
    MotionSpeedFactor(person) = std::min(MotionSpeedFactor(person), cap);
    person.request.speed = std::min(person.request.speed, cap);
}

// Returns the next heading without storing it. A person with no speed or no limit turns to the
// facing he was given; a moving one mostly turns to where he is going.
Angle FacingStep(Angle targetFacing, const FieldEntity& person, Angle maxStep)
{
    Angle target = targetFacing;
    if (person.speed != 0 && person.motion.rateLimit != 0) {
        // The given facing holds for a mover only if his heading is at least 65 degrees off his
        // movement while the target is less than 65 off it. With movement at 0, heading 100 and
        // target 40, he turns to 40; with heading 30 he turns to 0.
        const bool facingAlong = core::AngleDistance(person.heading, person.movementDirection) < Degrees(65);
        const bool targetAway = core::AngleDistance(target, person.movementDirection) >= Degrees(65);
        if (facingAlong || targetAway || person.CurrentAnimId() == kDriveAnimTurn)
            target = person.movementDirection;
    }
    return TurnToward(person.heading, target, maxStep);
}

float PlayerRunSpeed(const FieldEntity& player, float a, float b)
{
    return RatingFactorF(RatingOr(player, Rating::Speed, kOtherSpeed)) * std::min(a, b) * kTopRunSpeed;
}

// Leaves a running count alone and skips players steered by a user. Style 1 may be current or just
// requested.
void MotionCounterStart(FieldEntity& person)
{
    const MotionBytes bytes = MotionBytesOf(person);
    if (!UserSteered(person) && (bytes.motionStyle == 1 || bytes.styleRequest == 1) && MotionStyleCounter(person) == 0)
        SetMotionStyleCounter(person, kStyleCounterPreset);
}

void MotionCounterClear(FieldEntity& person)
{
    SetMotionStyleCounter(person, 0);
}

// Applies to a downed person off the ground. One whose position has not changed since the previous
// one gets 0.9 of the gravity, a moving one 0.7.
void PersonAirGravity(FieldEntity& person)
{
    if ((person.flags & kPlayerDown) == 0 || person.position.z == 0)
        return;
    const bool still = core::Vec3NearEqual(person.position, person.previousPosition, kStillEpsilon);
    person.motion.extra2 = kAirGravity * (still ? 0.9f : 0.7f);
}

void MotionSwitchSound()
{
    SoundEventPost(kSwitchSound);
}

uint32_t MotionPhaseFlag()
{
    constexpr uint32_t kInGamePhase = 16;
    constexpr uint32_t kOutsidePhase = 32;
    return franchise::IsInGameRunning() ? kInGamePhase : kOutsidePhase;
}

// Also clears the requested speed, unlike MotionIdle, which takes away the acceleration and leaves
// the request standing.
void MotionStop(FieldEntity& person, float)
{
    person.motion.acceleration = 0;
    person.request.speed = 0;
}

void MotionIdle(FieldEntity& person, float)
{
    person.motion.acceleration = 0;
}

void MotionByStyle(FieldEntity& person, float ticks)
{
    MotionStyleHandler(MotionStyleOf(person))(person, ticks);
}

void MotionRunTurning(FieldEntity& person, float ticks)
{
    RunTurning(person, ticks, false, 0.6f, false);
}

void MotionRunTurningPostPlay(FieldEntity& person, float ticks)
{
    RunTurning(person, ticks, false, 0.6f, false);
    const PlayPhase phase = CurrentPlayPhase();
    // After the play the pace asked for scales the acceleration again: a request of 1 halves it
    // and one of 0 removes it. This also applies when an animation drives him and RunTurning has
    // returned early.
    if (phase == PlayPhase::PostPlay || phase == PlayPhase::PlayCall)
        person.motion.acceleration *= person.request.speed * 0.5f;
}

void MotionStyleRunDefensive(FieldEntity& person, float ticks)
{
    RunTurning(person, ticks, true, 0.8f, false);
}

void MotionStyleRun(FieldEntity& person, float ticks)
{
    RunTurning(person, ticks, true, 0.8f, true);
}

void MotionTurnToDirection(FieldEntity& person, float)
{
    if (!AnimDriven(person)) {
        // He moves one way and faces another: a passer backpedalling in his drop, a blocker shuffling in his set,
        // an official walking to his spot while he watches the play. Both turn by the same step.
        const Angle step = TurnRate(person);
        person.movementDirection = TurnToward(person.movementDirection, MotionDesiredDirection(person), step);
        person.heading = TurnToward(person.heading, person.request.facing, step);
        // The velocity takes the full desired direction at once, while the movement direction and
        // heading approach their targets step by step.
        person.motion.velocityDirection = MotionDesiredDirection(person);
    }
    // The ramp goes on even while an animation holds the directions.
    RampSpeedFactor(person);
}

void MotionTurnToFacing(FieldEntity& person, float)
{
    if (!AnimDriven(person))
        person.heading = TurnToward(person.heading, person.request.facing, TurnRate(person));
    RampSpeedFactor(person);
}

void MotionPaired(FieldEntity& person, float)
{
    // Paired motion: the person faces his partner and keeps their spacing; the turn of both about their common point
    // while an animation drives them is the animation interface's.
    MotionSpeedFactor(person) = person.request.speed;
    if (!AnimDriven(person))
        person.motion.velocityDirection = MotionDesiredDirection(person);
    const FieldEntity* partner = EntityFromHandle(person.partners[0]);
    if (partner == nullptr || AnimDriven(person))
        return;
    // He squares up to the partner's chest, which an animation may carry off the partner's feet.
    core::Vec3T chest{};
    EntityBonePosition(*partner, anim::kBoneUpTorso, chest, nullptr);
    const Angle toChest = core::AngleAtan2(chest.y - person.position.y, chest.x - person.position.x);
    person.heading = TurnToward(person.heading, toChest, Degrees(10));
    if (person.request.direction != MotionDesiredDirection(person))
        person.motion.acceleration *= 10;
    const core::Vec2T apart = {person.position.x - partner->position.x, person.position.y - partner->position.y};
    const float distance = core::Vec2Length(apart);
    // Two people on the same spot have no direction to be pushed in, and the division below would
    // be by zero.
    if (distance >= kPairReach || distance <= 0)
        return;
    float spacing = kPairSpacing;
    const Angle facingApart = core::AngleDistance(partner->heading, person.heading);
    // Partners facing each other need more room: at 180 degrees the spacing is 1.25 + 0.45 = 1.7,
    // at 120 degrees 1.475, and below 90 it stays 1.25.
    if (facingApart >= core::kQuarterTurn)
        spacing += std::abs(core::AngleCos(facingApart)) * kPairSpacingAway;
    if (distance >= spacing)
        return;
    // Closes a fifth of the missing space a call. At distance 1.0 and spacing 1.25 the push is
    // 0.05, which moves this person 0.05 directly away; the partner is not moved here.
    const float push = (spacing - distance) * kPairPushShare / distance;
    person.position.x += apart.x * push;
    person.position.y += apart.y * push;
}

// Gives a ball carrier a sidestep style when an engaged opponent who is still on his feet stands
// close ahead with a clear path between them. If any condition fails, his style is left as it was.
void MotionSidestepCheck(FieldEntity& holder)
{
    FieldPlayer* carrier = AsPlayer(&holder);
    // Only headings less than 75 degrees from the quarter turn count, that is from 15 to 165
    // degrees.
    if (carrier == nullptr || core::AngleDistance(holder.heading, core::kQuarterTurn) >= Degrees(75))
        return;
    float distance = 0;
    FieldPlayer* opponent =
        NearestPlayerAhead(*carrier, 1 - carrier->team, 0, kPlayersPerSide, Degrees(75), distance, false);
    if (opponent == nullptr || (opponent->flags & kPlayerDown) != 0 || !IsPlayerEngaged(opponent))
        return;
    const Angle off = core::AngleDistance(EntityAngleTo(holder, *opponent), holder.heading);
    // The reach is 2.0 for an opponent dead ahead and shrinks to about 1.0 for one 75 degrees off
    // the heading.
    if (distance >= kSidestepReach - off * kSidestepPerAngle || !IsPathClear(*carrier, *opponent, nullptr))
        return;
    const bool opponentLeft =
        ((EntityAngleTo(holder, *opponent) - holder.heading) & core::kAngleMask) < core::kHalfTurn;
    // He steps away from the opponent's side; a nonzero handedness swaps the two styles.
    bool stepRight = opponentLeft;
    if (carrier->handedness != 0)
        stepRight = !stepRight;
    MotionBytes bytes = MotionBytesOf(holder);
    bytes.motionStyle = stepRight ? kSidestepRight : kSidestepLeft;
    SetMotionBytes(holder, bytes);
}

// Writes the requests for one step towards the point and returns true on arrival. The heading is
// the facing wanted there. It must be called again as he moves, since direction and speed are
// worked out from his present position.
bool WalkToPoint(FieldEntity& person, const float point[2], int32_t heading)
{
    float target[2] = {point[0], point[1]};
    const bool live = CurrentPlayPhase() == PlayPhase::DuringPlay;
    core::Vec2T toPoint = {target[0] - person.position.x, target[1] - person.position.y};
    float distance = core::Vec2Length(toPoint);
    const float arrival = person.CurrentAnimId() == kWideArrivalAnim ? kWideArrival : kArrival;
    if (distance < arrival)
        return true;
    // During play the target is shifted around nearby players and the distance measured anew, so
    // from here on it is the distance to the shifted target.
    if (live) {
        float offset[2] = {};
        WalkAvoidance(person, offset);
        target[0] += offset[0];
        target[1] += offset[1];
        toPoint = {target[0] - person.position.x, target[1] - person.position.y};
        distance = core::Vec2Length(toPoint);
    }
    const Angle direction = core::AngleAtan2(toPoint.y, toPoint.x);
    float g = 1;
    // When his way runs nearly along the wanted heading, he slows while he still faces elsewhere.
    // Facing 60 degrees off gives cos(30) * 0.35, about 0.3.
    if (core::AngleDistance(direction, heading) <= Degrees(25)) {
        const Angle e = core::AngleDistance(person.heading, heading);
        g = core::AngleCos(e / 2);
        if (e > Degrees(45))
            g *= 0.35f;
    }
    // Eases the speed down over the last 2.5 units and meets the full speed at the edge. With g at
    // 1 and a distance of 1.25 it gives 0.5 * 0.92 + 0.08 = 0.54.
    if (distance < kSlowDownReach)
        g = g > kWalkFloor ? distance * 0.4f * (g - kWalkFloor) + kWalkFloor : 0;
    // Raises the 0 of the line above to the floor as well, so he keeps creeping forward instead of
    // stopping short.
    g = std::max(g, kWalkFloor);
    MotionBytes bytes = MotionBytesOf(person);
    if (ScrimOffenseSideFlag() && CurrentPlayPhase() == PlayPhase::PrePlay)
        bytes.styleRequest = 1;
    // The shifted target can lie within the arrival distance although the point itself does not.
    // He then stops once his speed has fallen to 0.2 or less.
    if (distance > arrival || g > 0.2f) {
        person.request.direction = direction;
        // During play he keeps the wanted facing while he moves another way, which needs the mode
        // that turns the two apart; otherwise he simply faces where he walks.
        person.request.facing = live ? heading : direction;
        bytes.steerRequest =
            live ? static_cast<uint8_t>(SteerMode::TurnToDirection) : static_cast<uint8_t>(SteerMode::RunTurning);
        person.request.speed = g;
        SetMotionBytes(person, bytes);
        return false;
    }
    person.request.facing = person.heading;
    person.request.speed = 0;
    bytes.steerRequest = static_cast<uint8_t>(SteerMode::RunTurning);
    SetMotionBytes(person, bytes);
    return true;
}

// Averages one sideways step for each player in the way. The offset is zeroed first, so the caller
// gets no shift outside play, off the field or with nobody near.
void WalkAvoidance(FieldEntity& person, float offset[2])
{
    offset[0] = 0;
    offset[1] = 0;
    if (CurrentPlayPhase() != PlayPhase::DuringPlay || std::abs(person.position.x) >= kSideline ||
        std::abs(person.position.y) >= kEndLine)
        return;
    int32_t counted = 0;
    for (uint8_t side = 0; side < 2; ++side) {
        for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
            const FieldPlayer* player = PlayerRecordAt(side, i);
            if (player == nullptr)
                continue;
            const core::Vec2T v = {player->position.x - person.position.x, player->position.y - person.position.y};
            const Angle c = core::AngleAtan2(v.y, v.x);
            const float n = core::Vec2Length(v);
            const bool close = n < kAvoidClose;
            const bool playerComing =
                player->speed != 0 && core::AngleDistance(player->movementDirection, c) < Degrees(35);
            const bool walkingInto = core::AngleDistance(person.movementDirection, c) < Degrees(145);
            if ((close || playerComing || walkingInto) && n < kAvoidReach) {
                const bool leftOfMotion = ((c - person.movementDirection) & core::kAngleMask) < core::kHalfTurn;
                // The step is at right angles to the line towards the player, to the side he is
                // not on. One player on the left and one on the right largely cancel out.
                const Angle away = leftOfMotion ? c - core::kQuarterTurn : c + core::kQuarterTurn;
                const core::Vec2T step = core::Vec2FromAngle(away, kAvoidStep);
                offset[0] += step.x;
                offset[1] += step.y;
                ++counted;
            }
        }
    }
    // Dividing by the count keeps the shift at 5 units or less, however many players are near, and
    // the test avoids dividing by zero.
    if (counted > 0) {
        offset[0] /= static_cast<float>(counted);
        offset[1] /= static_cast<float>(counted);
    }
}

// The caller's record must have at least 16 bytes.
void MotionPoseClear(void* record16)
{
    std::memset(record16, 0, kPoseRecordBytes);
}

void HalfTurn(int32_t angles[2])
{
    angles[0] = (angles[0] + core::kHalfTurn) & core::kAngleMask;
    angles[1] = (angles[1] + core::kHalfTurn) & core::kAngleMask;
}

// Turns the person half a turn about the origin of the field: a position of (10, -20) becomes
// (-10, 20) and a heading of 30 degrees becomes 210. Height stays. The previous position is turned
// too, so that comparing the two does not show a jump, and a second call restores everything.
void MotionMirror(FieldEntity& person)
{
    const auto turn = [](Angle& angle) { angle = (angle + core::kHalfTurn) & core::kAngleMask; };
    for (core::Vec3T* point : {&person.position, &person.previousPosition, &person.motion.velocity}) {
        point->x = -point->x;
        point->y = -point->y;
    }
    for (Angle* angle :
         {&person.heading, &person.movementDirection, &person.motion.velocityDirection, &MotionDesiredDirection(person),
          &person.request.direction, &person.request.facing, &person.previous.direction, &person.previous.facing})
        turn(*angle);
}

// Lets the person run on without acceleration. While the turning byte of the contact word is set,
// each call adds the same amount to his heading, and the mask wraps it within one turn.
void MotionCoast(FieldEntity& person, float)
{
    person.motion.acceleration = 0;
    const bool turning = ((person.contact.word >> 16) & 0xFF) != 0;
    if (turning && !AnimDriven(person))
        person.heading = (person.heading + static_cast<Angle>(person.motionWord)) & core::kAngleMask;
}

}  // namespace match
