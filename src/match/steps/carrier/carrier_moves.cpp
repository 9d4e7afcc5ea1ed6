/*
 * Runs the ball carrier's special moves as script commands: juke, spin, arm move, sideline
 * tightrope and going down. Start handlers prepare the move's record in player.work, Check
 * handlers turn user input into a choice, and Update handlers advance the move and answer 1 once
 * it is over. Juke and spin share one phase machine: phase 0 waits for a decision, phase 1 starts
 * the clip and phase 2 waits for its end. The choice travels in the front command's own bytes,
 * where the play functions read it. Spin and arm move change two ratings for their duration, so
 * both their normal end and their interrupt must write back the values saved at the start.
 */
#include "match/steps/carrier/carrier_moves.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/contact/knock_downs.h"
#include "match/engine/players/fatigue.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/steps/carrier/carrier_move_triggers.h"
#include "match/steps/check_handlers.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"
#include "match/world/people/anim_services.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

// A full turn is 2 to the 24th units: 360 times 46603.38 is about 16,777,216.
constexpr float kUnitsPerDegree = 46603.38f;
constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kUnitsPerDegree);
}

constexpr uint8_t kTightropeCommand = 59;
constexpr uint8_t kSpinCommand = 35;
/// The phase of a juke or spin whose animation plays (0 deciding, 1 starting it).
constexpr uint8_t kMovePlaying = 2;
constexpr uint16_t kAnimJuke = 22;
constexpr uint16_t kAnimSpin = 154;
constexpr uint16_t kAnimQuarterbackSlide = 103;
constexpr uint16_t kAnimSlide = 300;
constexpr uint8_t kArmSwitchQueued = 23;
constexpr uint8_t kArmMoveDone = 3;
constexpr uint8_t kTightropeRight = 9;
constexpr uint8_t kTightropeLeft = 10;
/// The pose state: standing after an action, and moving on after a get-up; every other value is a pose on the ground.
constexpr uint8_t kPoseStanding = 1;
constexpr uint8_t kPoseMovingOn = 8;
constexpr uint16_t kEventSlideDown = 32;
constexpr int32_t kBallDead = 5;
constexpr float kResumeSpeed = 0.8f;
constexpr float kTightropeMinSpeed = 0.08152846f;
constexpr float kDigitalThreshold = 1.0f;
constexpr float kChosenSideThreshold = 0.7f;

/// Offsets in the control-input record.
constexpr size_t kStickX = 0;
constexpr size_t kPressureBase = 72;
constexpr size_t kButtonsA = 96;
constexpr size_t kButtonsB = 97;

// Handlers find the player again from the entity's side and index on each call, so nothing about
// him is kept here between calls.
FieldPlayer& PlayerOf(AssignEntity& entity)
{
    return *PlayerRecordAt(entity.side, entity.index);
}

// Answers a reference into the front command, so a write changes the command itself. For juke and
// spin, byte 1 is the variant, with 0 meaning not chosen yet, and byte 2 is the side.
uint8_t& Byte(FieldPlayer& player, size_t index)
{
    return player.script[0].bytes[index];
}

// Pressures are floats packed four bytes apart from offset 72, so index 2 is read at offset 80.
float Pressure(const UserControlInput& input, int index)
{
    return input.Float(kPressureBase + 4 * static_cast<size_t>(index));
}

UserControlInput ReadInput(FieldPlayer& player)
{
    UserControlInput input;
    ReadUserControlInput(player, input);
    return input;
}

float SpeedFraction(const FieldPlayer& player)
{
    return player.speed * kSpeedToFraction;
}

// Both angles are masked here, so callers may pass a sum such as heading plus lean without
// wrapping it first.
void Request(FieldPlayer& player, core::Angle direction, core::Angle facing, float speed)
{
    player.request.mode = static_cast<uint8_t>(RequestMode::TurnAndRun);
    player.request.direction = direction & core::kAngleMask;
    player.request.facing = facing & core::kAngleMask;
    player.request.speed = speed;
}

// Turns the facing to the direction already requested and leaves that direction and its speed
// alone, so the carrier keeps running while a move is being decided.
void FaceMoveHeading(FieldPlayer& player)
{
    player.request.mode = static_cast<uint8_t>(RequestMode::TurnAndRun);
    player.request.facing = player.request.direction;
}

/// The move is over: back to the interrupted command, running on along the facing.
void Resume(FieldPlayer& player)
{
    Request(player, player.heading, player.heading, kResumeSpeed);
    RequestStyle(player, 0);
}

int16_t& RatingRef(FieldPlayer& player, Rating rating)
{
    return player.ratings[static_cast<size_t>(rating)];
}

// The values themselves are saved because the raise clamps and cannot be undone by subtraction:
// Break Tackle 240 raised by 35 stops at 255, and taking 35 off again would give 220. This must
// run before RaiseBallRatings, or the raised values would become the permanent ones.
void SaveBallRatings(FieldPlayer& player, uint16_t& breakTackle, uint16_t& carrying)
{
    breakTackle = static_cast<uint16_t>(RatingRef(player, Rating::BreakTackle));
    carrying = static_cast<uint16_t>(RatingRef(player, Rating::Carrying));
}

// Break Tackle goes up to at most 255 and Carrying down to at least 0. The changes are made in the
// player's own ratings, so they last until RestoreBallRatings is called.
void RaiseBallRatings(FieldPlayer& player, int32_t breakTackleUp, int32_t carryingDown)
{
    int16_t& breakTackle = RatingRef(player, Rating::BreakTackle);
    int16_t& carrying = RatingRef(player, Rating::Carrying);
    breakTackle = static_cast<int16_t>(std::min(breakTackle + breakTackleUp, 255));
    carrying = static_cast<int16_t>(std::max(carrying - carryingDown, 0));
}

void RestoreBallRatings(FieldPlayer& player, uint16_t breakTackle, uint16_t carrying)
{
    RatingRef(player, Rating::BreakTackle) = static_cast<int16_t>(breakTackle);
    RatingRef(player, Rating::Carrying) = static_cast<int16_t>(carrying);
}

bool LeftArm(const FieldPlayer& player)
{
    return player.sideMarker == 1;
}

bool UserSteered(const FieldPlayer& player)
{
    return (player.flags & kPlayerUserSteered) != 0;
}

/// Plays the move's animation and answers its track, or null when no track took it.
anim::AnimTrack* PlayMove(FieldPlayer& player, uint16_t animId)
{
    const anim::AnimTracks tracks{player.tracks.data(), player.tracks.size()};
    anim::AnimLayersPlay(player.layers, player.trackList, tracks, animId, 1.0f, &player);
    const uint16_t track = anim::AnimTrackFind(player.trackList, tracks, animId, 0);
    // The clip may have found no track, and the index is checked against the array before it is
    // used. Callers that tune the track must handle null.
    if (track == anim::kNoTrack || track >= player.tracks.size())
        return nullptr;
    return &player.tracks[track];
}

/// A rating's share above the 85 floor, over 170.
float AboveFloor(const FieldPlayer& player, Rating rating)
{
    const int32_t value = player.RatingOf(rating);
    return value <= 85 ? 0.0f : static_cast<float>(value - 85) / 170.0f;
}

/// The playing phase shared by the juke and the spin: the decision, the start of the animation, its end.
uint8_t MovePhaseUpdate(FieldPlayer& player, uint8_t& phase, void (*play)(FieldPlayer&), bool& finished)
{
    finished = false;
    switch (phase) {
    case 0:
        FaceMoveHeading(player);
        return 0;
    case 1:
        play(player);
        player.request.mode = static_cast<uint8_t>(RequestMode::Stand);
        phase = kMovePlaying;
        return 0;
    default:
        if ((player.flags & kPlayerAnimDone) != 0) {
            // The end flag is consumed here, so it cannot also end whatever the player does next.
            player.flags &= ~kPlayerAnimDone;
            Request(player, player.heading, player.heading, kResumeSpeed);
            finished = true;
            return 1;
        }
        // The clip's event flag is dropped on each playing tick, so a caller that needs it must
        // read it before this call, as SpinUpdate does.
        player.flags &= ~kPlayerAnimEvent;
        return 0;
    }
}

}  // namespace

// Answers 1 or 2, never 0. The stick decides once it is at least 0.1 off centre, then the two
// buttons, with bit 2 winning if both are down. A number is drawn from the game's random stream
// only when none of these decides, so the input affects how many draws are made.
uint8_t InputSideChoice(const FieldPlayer& player)
{
    UserControlInput input;
    ReadUserControlInput(const_cast<FieldPlayer&>(player), input);
    const float stick = input.Float(kStickX);
    if (stick >= 0.1f)
        return 1;
    if (stick <= -0.1f)
        return 2;
    if (input.Bit(kButtonsA, 2))
        return 2;
    if (input.Bit(kButtonsA, 3))
        return 1;
    // The draw is 0 or 1, and 0 is mapped to 2 because 0 in the side byte means that no side is
    // chosen.
    return core::RandomBetween(core::RandomStream::Game, 0, 1) == 1 ? 1 : 2;
}

// Juke (34).

uint8_t JukeStart(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    JukeWork& work = player.work.juke;
    if (Byte(player, 1) != 0) {
        work.phase = 1;
        work.decisionCountdown = -1;
    } else {
        work.phase = 0;
        work.bestPressure = 0.0f;
        const UserControlInput input = ReadInput(player);
        work.analog = Pressure(input, Byte(player, 2) == 2 ? 2 : 1) != 0.0f ? 1 : 0;
        work.decisionCountdown = work.analog != 0 ? 5 : 10;
    }
    // An end flag left from an earlier clip would finish the juke as soon as its own clip had
    // started.
    player.flags &= ~kPlayerAnimDone;
    FaceMoveHeading(player);
    AddPlayerFatigue(player, FatigueEvent::Juke);
    return 0;
}

// Chooses between variant 4, a light or short press, and variant 5, a full or long one. It does
// nothing after phase 0, so the choice is made once.
uint8_t JukeCheck(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    JukeWork& work = player.work.juke;
    if (work.phase != 0)
        return 0;
    // Held at 0 so that the test for exactly 0 below is met whatever the tick step is.
    work.decisionCountdown = static_cast<int16_t>(std::max(work.decisionCountdown - kStepTicks, 0));
    const UserControlInput input = ReadInput(player);
    int pressureIndex = 1;
    bool held = false;
    float threshold = kDigitalThreshold;
    uint8_t& side = Byte(player, 2);
    if (side == 1) {
        held = input.Bit(kButtonsB, 0);
    } else if (side == 2 || side == 3) {
        pressureIndex = 2;
        held = input.Bit(kButtonsA, 7);
    } else {
        // The side is written into the command through the reference, so a random pick is not
        // drawn again on the next check.
        side = InputSideChoice(player);
        pressureIndex = side == 2 ? 1 : 2;
        held = input.Bit(kButtonsA, 4);
        threshold = kChosenSideThreshold;
    }
    uint8_t variant = 0;
    if (work.analog != 0) {
        const float pressure = std::min(Pressure(input, pressureIndex), 1.0f);
        // A press that reaches the threshold gives 5 at once. One that starts to ease off, or runs
        // out of time, gives 4. With a threshold of 1.0, readings of 0.3, 0.6 and 0.5 choose 4 on
        // the third, because 0.5 is below the best so far.
        if (pressure >= threshold)
            variant = 5;
        else if (pressure < work.bestPressure || work.decisionCountdown == 0)
            variant = 4;
        else
            work.bestPressure = pressure;
    } else if (static_cast<float>(work.decisionCountdown) * 0.1f < 0.5f) {
        variant = 5;
    } else if (!held) {
        variant = 4;
    }
    if (variant != 0) {
        Byte(player, 1) = variant;
        work.phase = 1;
    }
    return 0;
}

uint8_t JukeUpdate(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    bool finished = false;
    return MovePhaseUpdate(player, player.work.juke.phase, JukePlay, finished);
}

// Turns the variant and side into the clip's kind and direction code, then tunes the track by
// ratings. The share a scales the effect of Acceleration on clip speed, and b that of Agility on
// distance covered.
void JukePlay(FieldPlayer& player)
{
    EntityResetAnimation(player);
    const uint8_t variant = player.script[0].bytes[1];
    const float speedFraction = SpeedFraction(player);
    const float slowShare = speedFraction < 0.14678898f ? 0.1f : 0.4f;
    uint8_t kind = 3;
    float a = 0.4f;
    float b = 0.1f;
    switch (variant) {
    case 2:
        kind = 2, a = 0.15f, b = 0.07f;
        break;
    case 3:
        kind = 4, a = 0.15f, b = 0.07f;
        break;
    case 4:
        // Variant 4 has its own clip kind only at 0.46 of full speed or more; below that it plays
        // kind 3, the same as variant 5.
        if (speedFraction < 0.46f)
            kind = 3, a = slowShare, b = 0.1f;
        else
            kind = 1, a = 0.28f, b = 0.6f;
        break;
    case 5:
        kind = 3, a = slowShare, b = 0.1f;
        break;
    default:
        break;
    }
    const uint8_t side = player.script[0].bytes[2];
    uint8_t direction = side == 2 ? 3 : (side == 3 ? 9 : 6);
    // Codes 3 and 6 are a mirrored pair and change places when sideMarker is 1, matching the
    // mirroring of the track below. Code 9 has no partner and stays.
    if (LeftArm(player) && (direction == 3 || direction == 6))
        direction = direction == 3 ? 6 : 3;
    player.work.juke.directionCode = direction;
    player.links[0] = kind;
    player.links[1] = direction;
    anim::AnimTrack* track = PlayMove(player, kAnimJuke);
    if (track == nullptr)
        return;
    if (LeftArm(player))
        track->flags ^= anim::kTrackMirrored;
    anim::AnimCursorSetSpeed(track->cursor, 1.0f / (1.09f + AboveFloor(player, Rating::Acceleration) * a));
    // Scales the ground the clip covers. With b at 0.6, Agility 170 gives 1.3 and 255 gives 1.6,
    // while 85 or less leaves the clip at its own length.
    track->positionScale = 1.0f + AboveFloor(player, Rating::Agility) * b;
}

// Spin (35).

uint8_t SpinStart(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    SpinWork& work = player.work.spin;
    if (Byte(player, 1) != 0) {
        work.phase = 1;
        work.decisionCountdown = -1;
    } else {
        work.phase = 0;
        work.decisionCountdown = 8;
        work.bestPressure = 0.0f;
        const UserControlInput input = ReadInput(player);
        work.analog = Pressure(input, 0) != 0.0f ? 1 : 0;
    }
    work.contact = 0;
    SaveBallRatings(player, work.savedBreakTackle, work.savedCarrying);
    RaiseBallRatings(player, 35, 20);
    FaceMoveHeading(player);
    player.flags &= ~kPlayerAnimDone;
    AddPlayerFatigue(player, FatigueEvent::Spin);
    return 0;
}

// Holding the button only delays the spin and leaves time to pick a side; the variant becomes 2 in
// every case. The wait goes on while the countdown was at least 3 before this step and the plain
// button is held, or the analog pressure is below 1.0 and not falling.
uint8_t SpinCheck(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    SpinWork& work = player.work.spin;
    if (work.phase != 0)
        return 0;
    const int16_t before = work.decisionCountdown;
    work.decisionCountdown = static_cast<int16_t>(before - kStepTicks);
    if (before >= 3) {
        const UserControlInput input = ReadInput(player);
        const float stick = input.Float(kStickX);
        // Any stick movement counts here, with no dead zone, and the side may change on each check
        // until the spin starts. With no input it keeps its value, and SpinPlay treats everything
        // but 1 like 2.
        uint8_t& side = Byte(player, 2);
        if (stick > 0.0f)
            side = 1;
        else if (stick < 0.0f)
            side = 2;
        else if (input.Bit(kButtonsA, 2))
            side = 2;
        else if (input.Bit(kButtonsA, 3))
            side = 1;
        if (work.analog != 0) {
            const float pressure = Pressure(input, 0);
            if (pressure < 1.0f && pressure >= work.bestPressure) {
                work.bestPressure = pressure;
                return 0;
            }
        } else if (input.Bit(kButtonsB, 2)) {
            return 0;
        }
    }
    Byte(player, 1) = 2;
    work.phase = 1;
    return 0;
}

uint8_t SpinUpdate(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    SpinWork& work = player.work.spin;
    // Must come before MovePhaseUpdate, which clears the event flag while the clip plays.
    if (work.phase == 2 && (player.flags & kPlayerAnimEvent) != 0)
        work.contact = 1;
    bool finished = false;
    const uint8_t answer = MovePhaseUpdate(player, work.phase, SpinPlay, finished);
    if (finished) {
        RestoreBallRatings(player, work.savedBreakTackle, work.savedCarrying);
        RequestStyle(player, 0);
    }
    return answer;
}

// The raised Break Tackle and lowered Carrying belong to the spin alone: a spin cut short by a hit or a new command
// must hand them back, or the carrier would keep them for the rest of the match.
uint8_t SpinInterrupt(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    const SpinWork& work = player.work.spin;
    RestoreBallRatings(player, work.savedBreakTackle, work.savedCarrying);
    RequestStyle(player, 0);
    return 1;
}

// Answers 1 only while the spin's clip plays, not while the spin is being decided. The opcode is
// tested first because the spin record has meaning only while command 35 is at the front.
uint8_t ScrambleInProgress(const FieldPlayer& player)
{
    if (player.script[0].Opcode() != kSpinCommand)
        return 0;
    return player.work.spin.phase == kMovePlaying ? 1 : 0;
}

int32_t ScrambleDirection(const FieldPlayer& player)
{
    return static_cast<int32_t>(player.heading);
}

void SpinPlay(FieldPlayer& player)
{
    EntityResetAnimation(player);
    uint8_t direction = player.script[0].bytes[2] == 1 ? 3 : 6;
    if (LeftArm(player))
        direction = direction == 3 ? 6 : 3;
    player.links[0] = 4;
    player.links[1] = direction;
    static_cast<void>(PlayMove(player, kAnimSpin));
}

// Arm move (43).

uint8_t ArmMoveStart(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    ArmMoveWork& work = player.work.armMove;
    // Saved before the early returns below, so that an interrupt after any of them writes back
    // real ratings and not leftover values.
    SaveBallRatings(player, work.savedBreakTackle, work.savedCarrying);
    if (Byte(player, 1) == kArmMoveDone)
        return 1;
    const uint8_t style = ArmMoveSide(player);
    if (style == kArmSwitchQueued)
        return 0;
    work.runStyle = style;
    // Break Tackle sets how long the move lasts: 0 gives 20 ticks and 255 gives 35. It is worked
    // out before the raise, so the bonus cannot lengthen the move.
    work.countdown = static_cast<int8_t>(player.RatingOf(Rating::BreakTackle) / 16 + 20);
    RaiseBallRatings(player, 20, 25);
    Request(player, player.movementDirection, player.movementDirection, SpeedFraction(player));
    RequestStyle(player, style);
    return 0;
}

uint8_t ArmMoveUpdate(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    ArmMoveWork& work = player.work.armMove;
    work.countdown = static_cast<int8_t>(work.countdown - kStepTicks);
    if (work.countdown < 0) {
        RestoreBallRatings(player, work.savedBreakTackle, work.savedCarrying);
        Resume(player);
        return 1;
    }
    RequestStyle(player, work.runStyle);
    // A user-steered carrier keeps the request his input made; the others are sent straight on at
    // full speed.
    if (!UserSteered(player))
        Request(player, player.heading, player.heading, 1.0f);
    return 0;
}

uint8_t ArmMoveInterrupt(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    const ArmMoveWork& work = player.work.armMove;
    RestoreBallRatings(player, work.savedBreakTackle, work.savedCarrying);
    Resume(player);
    return 1;
}

uint8_t ApplyUserInput(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    const UserControlInput input = ReadInput(player);
    UserSteering(player, input);
    return 0;
}

// Sideline tightrope (59).

bool NearSideline(const FieldPlayer& player)
{
    const float margin = player.script[0].Opcode() == kTightropeCommand ? 0.5f : 0.4f;
    return std::fabs(std::fabs(player.position.x) - kSidelineX) < margin;
}

bool PushTightrope(FieldPlayer& player)
{
    if (player.speed <= kTightropeMinSpeed || player.motion.velocity.y <= 0.0f || !NearSideline(player))
        return false;
    const core::Angle travel = player.movementDirection & core::kAngleMask;
    // 90 degrees runs along the sideline. The carrier must be within 10 degrees of it on the side
    // that leans toward his own line: at positive x, 85 degrees passes and 95 does not.
    const bool outward = player.position.x > 0.0f ? travel >= Degrees(80) && travel <= Degrees(90)
                                                  : travel >= Degrees(90) && travel <= Degrees(100);
    if (!outward)
        return false;
    AssignEntity entity{player.script.data(), player.team, player.index, &player};
    AssignPush(AssignKind::Player, player.script.data(), AssignmentCommand{{kTightropeCommand, 0, 0, 0}}, entity);
    return true;
}

uint8_t TightropeStart(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    TightropeWork& work = player.work.tightrope;
    const float x = LeftArm(player) ? -player.position.x : player.position.x;
    work.runStyle = x > 0.0f ? kTightropeRight : kTightropeLeft;
    // Better Agility shortens the run: 70 ticks at a rating of 0, 55 at 255.
    work.countdown = 70 - player.RatingOf(Rating::Agility) / 16;
    player.request.mode = static_cast<uint8_t>(RequestMode::Stand);
    RequestStyle(player, work.runStyle);
    return 0;
}

uint8_t TightropeUpdate(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    TightropeWork& work = player.work.tightrope;
    work.countdown -= kStepTicks;
    if (work.countdown >= 0 && NearSideline(player)) {
        RequestStyle(player, work.runStyle);
        if (!UserSteered(player)) {
            core::Angle heading = player.heading;
            // In the later part the heading is turned on each update by up to 5 degrees, in
            // proportion to Agility: a rating of 153 gives 3 degrees.
            if (work.countdown < 35) {
                const auto lean = static_cast<core::Angle>(static_cast<float>(player.RatingOf(Rating::Agility)) /
                                                           255.0f * static_cast<float>(Degrees(5)));
                heading += work.runStyle == kTightropeLeft ? -lean : lean;
            }
            Request(player, heading, heading, 1.0f);
        }
        return 0;
    }
    Resume(player);
    return 1;
}

uint8_t TightropeCheck(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    const UserControlInput input = ReadInput(player);
    if (input.Bit(kButtonsA, 0) && TryDive(player, 0))
        return 0;
    // The user is held straight ahead until the countdown falls to 34, the same point at which
    // TightropeUpdate begins to turn a carrier who is not user-steered. The dive button is read
    // first, so a dive can cut the run short at any time.
    if (player.work.tightrope.countdown > 34)
        Request(player, player.heading, player.heading, 1.0f);
    else
        UserSteering(player, input);
    return 0;
}

// Only the run style needs undoing, since the tightrope changes no ratings.
uint8_t TightropeInterrupt(AssignEntity& entity)
{
    RequestStyle(PlayerOf(entity), 0);
    return 1;
}

// Going down untouched (73).

uint8_t GoDownStart(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    EntityResetAnimation(player);
    player.links[0] = player.sideMarker == 2 ? 1 : 2;
    const bool quarterback = player.playingPosition == static_cast<uint8_t>(PositionCode::QB);
    static_cast<void>(PlayMove(player, quarterback ? kAnimQuarterbackSlide : kAnimSlide));
    player.flags |= quarterback ? kPlayerHoldPosition : kPlayerCatching;
    // An end left over from the clip before would end the fall on its first frame, before he is down.
    player.flags &= ~(kPlayerDown | kPlayerAnimDone);
    // Standing serves as the mark for a fall still in progress: GoDownUpdate waits until this
    // value changes or the clip ends.
    player.posture = kPoseStanding;
    player.request.mode = static_cast<uint8_t>(RequestMode::Stand);
    player.work.goDown.downEvent = 0;
    return 0;
}

// Answers 0 where the other interrupts here answer 1: the fall does not give way to a new command
// and ends only through GoDownUpdate.
uint8_t GoDownInterrupt(AssignEntity&)
{
    return 0;
}

uint8_t GoDownUpdate(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    GoDownWork& work = player.work.goDown;
    BallRecord* ball = CurrentBall();
    // downEvent lets this run once per fall, although the down flag may stay set for many ticks.
    // The play is ended only if he still holds the current ball, so a carrier who has lost it does
    // not end the play by sliding.
    if (work.downEvent == 0 && (player.flags & kPlayerDown) != 0 && ball != nullptr && BallHeldBy(&player) == ball) {
        work.downEvent = 1;
        const float position[2] = {ball->position.x, ball->position.y};
        IGStatePostAt(kEventSlideDown, position, 0, 0, player.Handle());
        RulesEndPlay();
    }
    // The release flag is consumed even when he no longer has the ball, so it cannot act on a
    // later tick.
    if (player.kind == EntityKind::Player && (player.flags & kPlayerReleaseEvent) != 0) {
        player.flags &= ~kPlayerReleaseEvent;
        if (BallRecord* held = BallHeldBy(&player))
            BallReleaseToState(*held, kBallDead, 0);
    }
    // The slide's clip names his pose on the ground as it ends. A clip that names none would leave him standing
    // after the action for ever, and this command, which no other may replace, would hold him: its end ends the fall.
    const bool slideOver = (player.flags & kPlayerAnimDone) != 0;
    if (player.posture == kPoseStanding && !slideOver)
        return 0;
    if (player.posture == kPoseMovingOn) {
        Request(player, player.movementDirection, player.movementDirection, SpeedFraction(player));
        return 1;
    }
    // Cleared so that the slide's end is not taken for the end of the get-up queued next.
    player.flags &= ~kPlayerAnimDone;
    QueueGetUp(player, 2);
    return 1;
}

}  // namespace match
