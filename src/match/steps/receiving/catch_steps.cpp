/*
 * Runs a player's scripted commands around a ball in his hands: catching, changing the carrying
 * arm, walking on and dropping the ball after the whistle, spiking, going down, and the route leg
 * with a look back. A command's Start sets up its state in player.work, so it must come before
 * that command's Update, Check or Interrupt reads it. Update counts by kStepTicks and answers 0 to
 * go on and 1 when the command is over. The steps move him through player.request and the
 * animation links, and read progress back from his flags and the pending clip.
 */
#include "match/steps/receiving/catch_steps.h"
#include "match/assign/commands/player_routines.h"
#include "match/flow/rules/penalties.h"

#include "anim/layers.h"
#include "core/four_cc.h"
#include "core/math/angle.h"
#include "match/assign/commands/player_commands.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/contact/knock_downs.h"
#include "match/assign/crew/scene_selection.h"
#include "match/assign/presnap/moves.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/catch_search.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/run_lanes.h"
#include "match/flow/phases/live_play.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity_ik.h"
#include "match/people/field_player.h"
#include "match/replay/replay_recorder.h"
#include "match/steps/carrier/evasive_moves.h"
#include "match/steps/check_handlers.h"
#include "match/steps/passing/pass_action.h"
#include "match/steps/receiving/routes.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/people/anim_services.h"
#include "match/world/people/motion.h"
#include "pending/match_steps.h"

#include <cmath>

namespace match {
namespace {

// A full turn is 2^24 angle units, and 16777216 / 360 gives 46603.38 units a degree; 90 degrees
// come to about 4194304.
constexpr float kUnitsPerDegree = 46603.38f;
constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kUnitsPerDegree);
}

constexpr uint8_t kArmSwitchCommand = 85;
constexpr uint8_t kRunStyleSwitchWalk = 23;
constexpr uint8_t kRunStyleSwitchRun = 24;
constexpr uint16_t kAnimArmSwitch = 218;
constexpr uint16_t kAnimDropBall = 36;
constexpr uint16_t kAnimKneel = 90;
constexpr uint8_t kLookStyleOver = 35;
constexpr uint8_t kLookStyleBack = 36;
/// The pose state: standing after an action, and moving on after a get-up; every other value is a pose on the ground.
constexpr uint8_t kPoseStanding = 1;
constexpr uint8_t kPoseMovingOn = 8;
constexpr uint16_t kEventKneel = 32;
constexpr uint16_t kEventDownByChoice = 11;
constexpr int32_t kReplayKneel = 75;
constexpr int32_t kBallStateToss = 3;
constexpr uint8_t kWalkMode = 10;
/// A fifth of full speed, in yards per tick.
constexpr float kSlowWalker = 0.2f * kReferenceTopSpeed;
constexpr size_t kButtonsA = 96;
constexpr size_t kButtonsB = 97;

FieldPlayer& PlayerOf(AssignEntity& entity)
{
    return *PlayerRecordAt(entity.side, entity.index);
}

// Turns his speed in yards per tick into the fraction of full speed that requests take, so RunOn
// with this value keeps him at his present pace.
float SpeedFraction(const FieldPlayer& player)
{
    return player.speed * kSpeedToFraction;
}

// Sets mode, direction, facing and speed together, so no heading or speed of an earlier request
// lives on. The mask brings a heading that has run past a full turn back into range.
void Request(FieldPlayer& player, uint8_t mode, core::Angle heading, float speed)
{
    player.request.mode = mode;
    player.request.direction = heading & core::kAngleMask;
    player.request.facing = heading & core::kAngleMask;
    player.request.speed = speed;
}

void RunOn(FieldPlayer& player, core::Angle heading, float speed)
{
    Request(player, static_cast<uint8_t>(RequestMode::TurnAndRun), heading, speed);
}

void Play(FieldPlayer& player, uint16_t animId)
{
    const anim::AnimTracks tracks{player.tracks.data(), player.tracks.size()};
    anim::AnimLayersPlay(player.layers, player.trackList, tracks, animId, 1.0f, &player);
}

uint16_t PendingAnim(const FieldPlayer& player)
{
    return anim::AnimLayersPendingAnim(player.layers);
}

// The null test must come first: with no current ball, a player who holds none would otherwise
// compare null with null and count as the holder. TakeKneeUpdate relies on a true answer when it
// dereferences CurrentBall.
bool HoldsCurrentBall(const FieldPlayer& player)
{
    const BallRecord* ball = CurrentBall();
    return ball != nullptr && BallHeldBy(&player) == ball;
}

/// Lets go of the ball he holds, thrown on at his own velocity toward nobody.
void LetGo(FieldPlayer& player)
{
    BallRecord* ball = BallHeldBy(&player);
    // AfterWhistleUpdate calls this at the clip's release event and again at its end, so a call
    // without a ball in hand must change nothing.
    if (ball == nullptr)
        return;
    BallReleaseToState(*ball, kBallStateToss, 0);
    ball->target = 0;
    BallSetVelocity(ball, player.motion.velocity);
}

/// The slowing ball holder drops the ball at once when the play's spot is the previous one. At the whistle only a
/// holder slower than a fifth of full speed drops it; once he walks, one who has slowed to it drops it too.
bool DropsAtOnce(const FieldPlayer& player, const AfterWhistleState& state, bool walking)
{
    const bool slow = walking ? player.speed <= kSlowWalker : player.speed < kSlowWalker;
    // A player cast in a scene with the ball keeps it, however slow he is.
    return slow && PostPlayUsesPreviousSpot() && state.inBallScene == 0;
}

void StartDrop(FieldPlayer& player, AfterWhistleState& state)
{
    EntityResetAnimation(player);
    // A pose of 6 or more names no variant: the reset link stands.
    const uint8_t pose = player.posture;
    // The links pick the variant of the drop clip, so they are set after the reset and before
    // Play. Pose 0 takes link 1, poses 1 and 2 fall through to link 2, and poses 3 to 5 take link
    // 5.
    if (pose == 0)
        player.links[0] = 1;
    else if (pose >= 3 && pose <= 5)
        player.links[0] = 5;
    else if (pose < 6)
        player.links[0] = 2;
    player.links[1] = player.sideMarker == 2 ? 6 : 3;
    Play(player, kAnimDropBall);
    // An end or release flag left by the clip before would make AfterWhistleUpdate let go of the
    // ball on its next step.
    player.flags &= ~(kPlayerAnimDone | kPlayerReleaseEvent);
    player.request.mode = static_cast<uint8_t>(RequestMode::Stand);
    state.dropStarted = 1;
}

constexpr float kGravity = 0.0029814816f;
constexpr int32_t kReplayLowCatch = 42;
constexpr int32_t kSoundTargetCatch = 49;
constexpr uint32_t kHandsFrames = 15;
constexpr uint32_t kHandsReleaseFrames = 8;
constexpr float kHandsLead = 90.0f;
constexpr float kAttachLead = 30.0f;
constexpr uint16_t kAnimFairCatch = 40;
constexpr uint16_t kAnimCatchHold = 67;
constexpr uint16_t kAnimCatchTurn = 70;

/// The command's byte 3 as a turn: 65536 units a step, the upper half turning the other way.
int32_t CatchTurn(uint8_t byte3)
{
    // One step is 1/256 of a full turn. Byte 64 gives 4194304, a quarter turn; byte 192 gives
    // 12582912 - 16777216 = -4194304, the same quarter turn the other way; 128 itself stays a
    // positive half turn.
    int32_t turn = static_cast<int32_t>(byte3) << 16;
    if (byte3 > 128)
        turn -= static_cast<int32_t>(core::kFullTurn);
    return turn;
}

void ReleaseHands(FieldPlayer& player, CatchMoveState& state)
{
    // handsReach runs from 0 (not yet decided) through 1 (to be released) to 2 (released). Update
    // and Interrupt may both come here, and the step to 2 keeps the release to a single request.
    if (state.handsReach == 1) {
        EntityIkRequestFlip(player, IkRequestSlot::RightArm, kHandsReleaseFrames);
        state.handsReach = 2;
    }
}

}  // namespace

// The catch move (28).

uint8_t CatchMoveStart(AssignEntity& entity)
{
    // Works out the time and point of the catch once, from the operand packed in the command's
    // bytes 1 and 2 and the ball's present flight. CatchMoveUpdate then only counts frames against
    // these values and does not aim again.
    FieldPlayer& player = PlayerOf(entity);
    CatchMoveState& state = player.work.catchMove;
    const AssignmentCommand& command = player.script[0];
    state.frames = 0;
    state.handsReach = 0;
    state.userSteeredAtStart = (player.flags & kPlayerUserSteered) != 0 ? 1 : 0;
    int32_t ballIndex = 0;
    CatchMoveRef ref = kNoCatchMove;
    DecodeAnimOperand(command.bytes[1], command.bytes[2], ballIndex, ref);
    const float t = CatchTimeTicks(ref);
    // A ball index beyond the balls in play names none.
    const BallRecord* ball =
        BallsExist() && ballIndex < BallIndexOf(nullptr) ? &BallAt(static_cast<uint8_t>(ballIndex)) : nullptr;
    if (ball != nullptr) {
        // The ball's place after t ticks of free flight: its velocity carries it on in a straight
        // line, and gravity takes half of g times t squared off the height.
        state.ballPoint = {ball->position.x + ball->velocity.x * t, ball->position.y + ball->velocity.y * t,
                           ball->position.z + ball->velocity.z * t - kGravity * t * t * 0.5f};
    }
    state.catchTime = static_cast<float>(static_cast<int32_t>(t));
    // The turn takes the first 60 percent of the time, so he faces the right way before the ball
    // arrives. With t = 40.5, catchTime is 40 and turnTime is 24, and a quarter turn becomes
    // 4194304 / 24 = 174762 units a tick.
    state.turnTime = static_cast<float>(static_cast<int32_t>(0.6f * t));
    const int32_t turn = CatchTurn(command.bytes[3]);
    state.turnPerTick = state.turnTime > 0.0f ? static_cast<int32_t>(static_cast<float>(turn) / state.turnTime) : turn;
    if (IsLowBallMove(ref))
        RecordReplayEvent(CurrentReplayRecorder(), kReplayLowCatch, &player, &player.position);
    if (ball != nullptr && BallTargetOf(ball) == &player)
        SoundEventPostPerson(kSoundTargetCatch, player);
    return 0;
}

uint8_t CatchMoveInterrupt(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    // A catch broken off gets the same clean-up as one that ends by itself in CatchMoveUpdate: the
    // arms are released and the catch is settled. Answering 1 lets the other command take over.
    ReleaseHands(player, player.work.catchMove);
    SettleAfterCatch(player);
    return 1;
}

uint8_t CatchMoveUpdate(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    CatchMoveState& state = player.work.catchMove;
    state.frames = static_cast<uint16_t>(state.frames + kStepTicks);
    const auto frames = static_cast<float>(state.frames);
    state.turnTime -= static_cast<float>(kStepTicks);
    // turnTime has already been lowered for this step, so a step that takes it below 0 no longer
    // turns him.
    if (state.turnTime >= 0.0f) {
        const auto turn = static_cast<core::Angle>(state.turnPerTick * kStepTicks);
        player.heading = (player.heading + turn) & core::kAngleMask;
        // The track list and the tracks carry headings of their own; without these copies the
        // running clips would keep the direction he had before the turn.
        player.trackList.heading = static_cast<int32_t>(player.heading);
        for (anim::AnimTrack& track : player.tracks)
            if (track.state == anim::TrackState::Active)
                track.heading = static_cast<int32_t>(player.heading);
    }
    const bool animDone = (player.flags & kPlayerAnimDone) != 0;
    // The reach is decided in the first update alone, since handsReach moves on whether or not a
    // reach began. With a catch time of 80 ticks the window of 90 is already open, and the arms
    // start at once.
    if (state.handsReach == 0) {
        if (!animDone && frames >= state.catchTime - kHandsLead && frames <= state.catchTime)
            static_cast<void>(StartArmReach(player, IkTargetKind::FixedPoint, true, kHandsFrames, 0));
        state.handsReach = 1;
    }
    if (state.handsReach == 1 && (animDone || frames > state.catchTime))
        ReleaseHands(player, state);
    // From 30 ticks before the catch the attachment is refreshed in each update, up to the end of
    // the move.
    if (frames >= state.catchTime - kAttachLead)
        BallAttachRefresh(player);
    const uint16_t pending = PendingAnim(player);
    if (frames > state.catchTime) {
        BallRecord* ball = CurrentBall();
        if (BallHeldBy(&player) == nullptr && IsPlayKindSet() && ball != nullptr)
            FootballNearFeet(player, *ball);
        // When the catch time has passed and another player holds the ball, there is nothing left
        // to catch and the move ends before its clip does. The three clips tested here are exempt
        // and play to their end.
        const FieldEntity* holder = CurrentBallHolder();
        if (holder != nullptr && holder != &player && !IsPlayKindSet() && pending != kAnimFairCatch &&
            pending != kAnimCatchHold && pending != kAnimCatchTurn)
            return 1;
    }
    if (pending == kAnimFairCatch) {
        FairCatchInterferenceCheck(player);
        KickCatchInterferenceCheck(player);
    }
    if (animDone) {
        player.flags &= ~(kPlayerAnimDone | kPlayerCatching);
        // Only an upright pose can run on at the present speed. From a pose on the ground he has
        // to get up first, so that command is queued instead.
        if (player.posture == kPoseMovingOn || player.posture == kPoseStanding)
            RunOn(player, player.heading, SpeedFraction(player));
        else
            QueueGetUp(player, 0);
        SettleAfterCatch(player);
        return 1;
    }
    return 0;
}

// The arm switch (85).

uint8_t ArmSwitchStart(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    ArmSwitchState& state = player.work.armSwitch;
    // Phase 0 waits for this timer, or for the switch clip if one appears; then the arm changes
    // and phase 1 holds the plain running style for 8 more ticks.
    state.timer = 15;
    state.targetSide = player.sideMarker == 2 ? 1 : 2;
    state.runStyle = MotionStyleOf(player) == 1 ? kRunStyleSwitchRun : kRunStyleSwitchWalk;
    state.requestSpeed = player.request.speed;
    state.phase = 0;
    RunOn(player, player.heading, state.requestSpeed);
    RequestStyle(player, state.runStyle);
    return 0;
}

uint8_t ArmSwitchUpdate(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    ArmSwitchState& state = player.work.armSwitch;
    // Without a controller nobody else renews the request, so it is repeated in each step. With
    // one, ArmSwitchCheck sets the style and steering from the input.
    if (player.controller == kNoController) {
        RunOn(player, player.heading, state.requestSpeed);
        RequestStyle(player, state.runStyle);
    }
    state.timer -= kStepTicks;
    // This comes after the countdown, so the timer cannot run out while the switch clip is
    // pending; the phase ends about 30 ticks after the clip was last seen.
    if (PendingAnim(player) == kAnimArmSwitch)
        state.timer = 30;
    if (state.phase == 1)
        PlayerSetCarryArm(player, state.targetSide);
    if (state.timer >= 1)
        return 0;
    // The end of phase 0 is the moment of the change: the arm is set, and style 24 goes back to 1
    // and style 23 to 0. Phase 1 then sets the same arm again in each step.
    if (state.phase == 0) {
        PlayerSetCarryArm(player, state.targetSide);
        state.runStyle = state.runStyle == kRunStyleSwitchRun ? 1 : 0;
        RequestStyle(player, state.runStyle);
        state.timer = 8;
        state.phase = 1;
        return 0;
    }
    RunOn(player, player.movementDirection, SpeedFraction(player));
    return 1;
}

uint8_t ArmSwitchCheck(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    ArmSwitchState& state = player.work.armSwitch;
    UserControlInput input;
    ReadUserControlInput(player, input);
    if (state.phase == 1) {
        // Side 0 means no button. Bit 1 stands for the side this switch moves the ball to, while
        // bits 2 and 3 name side 2 and side 1 outright; the lowest pressed bit wins.
        uint8_t side = 0;
        if (input.Bit(kButtonsB, 1))
            side = state.targetSide == 1 ? 1 : 2;
        else if (input.Bit(kButtonsB, 2))
            side = 2;
        else if (input.Bit(kButtonsB, 3))
            side = 1;
        // A press counts only if it names the present side marker and opcode 43 could be pushed.
        // The arm switch then leaves the script, and this check must not go on to the carrier
        // input. In the other cases the usual carrier input applies.
        if (side != 0 && side == player.sideMarker && AssignPushOpcode43(player, side)) {
            AssignRemoveOpcode(AssignKind::Player, player.script.data(), kArmSwitchCommand);
            return 0;
        }
        return CheckCarrierInput(entity);
    }
    // The slow style is requested first and bit 5 overrides it, so letting go of that button
    // brings the slow style back at the next check.
    RequestStyle(player, kRunStyleSwitchWalk);
    if (input.Bit(kButtonsB, 5)) {
        RequestStyle(player, kRunStyleSwitchRun);
        player.flags |= kPlayerUserSteered;
    }
    // The dive button takes the place of steering for this check, even when TryDive refuses.
    if (input.Bit(kButtonsA, 0)) {
        if (TryDive(player, 0))
            player.flags |= kPlayerUserSteered;
    } else {
        UserSteering(player, input);
    }
    return 0;
}

// The ball holder after the whistle (49).

uint8_t AfterWhistleStart(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    if (BallHeldBy(&player) == nullptr)
        return 1;
    AfterWhistleState& state = player.work.afterWhistle;
    state.dropStarted = 0;
    using namespace core::literals;
    state.inBallScene = PersonCastWithProp(player, static_cast<uint32_t>("BALL"_cc)) ? 1 : 0;
    if (DropsAtOnce(player, state, false)) {
        StartDrop(player, state);
        return 0;
    }
    float distance = 0.0f;
    const FieldPlayer* ahead =
        NearestInCorridorEitherSide(player, distance, Degrees(75), 5.0f, 0.5f, static_cast<int32_t>(player.heading));
    // The closer someone is in the corridor ahead, the faster he walks: 0.5 + 0.5 * (1 - 0.2 *
    // distance) gives 1.0 at 0 yards, 0.8 at 2 and 0.5 at 5, which meets the speed for an empty
    // corridor.
    state.walkSpeed = ahead != nullptr ? 0.5f + 0.5f * (1.0f - 0.2f * distance) : 0.5f;
    state.walkHeading = static_cast<int32_t>(player.heading);
    Request(player, kWalkMode, player.heading, state.walkSpeed);
    return 0;
}

uint8_t AfterWhistleInterrupt(AssignEntity&)
{
    return 0;
}

uint8_t AfterWhistleUpdate(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    AfterWhistleState& state = player.work.afterWhistle;
    // After the release he has no ball, but the drop clip still has to run out; only without both
    // is the command over.
    if (BallHeldBy(&player) == nullptr && player.CurrentAnimId() != kAnimDropBall)
        return 1;
    if (state.dropStarted == 0) {
        if (DropsAtOnce(player, state, true)) {
            // StartDrop changes nothing but the mode of the request, so the heading and low speed
            // set here stay in it during the drop.
            RunOn(player, player.heading, 0.2f);
            StartDrop(player, state);
        } else {
            Request(player, kWalkMode, static_cast<core::Angle>(state.walkHeading), state.walkSpeed);
        }
        return 0;
    }
    if ((player.flags & kPlayerReleaseEvent) != 0) {
        player.flags &= ~kPlayerReleaseEvent;
        LetGo(player);
    }
    if ((player.flags & kPlayerAnimDone) != 0) {
        player.flags &= ~kPlayerAnimDone;
        // If the clip brought no release event, the ball still leaves his hand at its end.
        LetGo(player);
        RunOn(player, player.movementDirection, SpeedFraction(player));
        return 1;
    }
    return 0;
}

// The spike and the fake spike (65).

uint8_t SpikeStart(AssignEntity& entity)
{
    PlayerOf(entity).work.takeKnee.timer = 4;
    return 0;
}

uint8_t SpikeUpdate(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    TakeKneeState& state = player.work.takeKnee;
    const int32_t before = state.timer;
    state.timer -= kStepTicks;
    // Testing the crossing from 0 or more to below 0 queues the action exactly once, though the
    // timer goes on falling. With steps of 2 ticks it runs 4, 2, 0, -2, and the third update
    // queues it.
    if (before >= 0 && state.timer < 0) {
        const bool fake = player.script[0].bytes[1] == 1;
        QueuePassAction(player, fake ? PassActionKind::FakeSpike : PassActionKind::Spike, 0xFF, 12);
    }
    return 0;
}

// Going down with the ball, or the quarterback's kneel (66).

uint8_t TakeKneeStart(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    TakeKneeState& state = player.work.takeKnee;
    state.kneel = player.playingPosition == static_cast<uint8_t>(PositionCode::QB) ? 1 : 0;
    state.eventPosted = 0;
    state.timer = 0;
    EntityResetAnimation(player);
    player.links[0] = state.kneel != 0 ? 3 : 1;
    Play(player, kAnimKneel);
    // The end of the clip before the kneel is no end of the kneel's.
    player.flags &= ~(kPlayerDown | kPlayerAnimDone);
    player.flags |= kPlayerHoldPosition;
    player.posture = kPoseStanding;
    player.request.mode = static_cast<uint8_t>(RequestMode::Stand);
    return 0;
}

uint8_t TakeKneeInterrupt(AssignEntity& entity)
{
    return PlayerOf(entity).work.takeKnee.kneel != 0 ? 1 : 0;
}

uint8_t TakeKneeUpdate(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    TakeKneeState& state = player.work.takeKnee;
    // The play is ended once, when he is down with the current ball in his hands. eventPosted
    // keeps later updates, with the down flag still set, from ending it again.
    if (state.eventPosted == 0 && (player.flags & kPlayerDown) != 0 && HoldsCurrentBall(player)) {
        state.eventPosted = 1;
        const BallRecord& ball = *CurrentBall();
        const float position[2] = {ball.position.x, ball.position.y};
        if (state.kneel != 0) {
            RecordReplayEvent(CurrentReplayRecorder(), kReplayKneel, &player, &ball.position);
            IGStatePostAt(kEventKneel, position, 0, 0, player.Handle());
        } else {
            IGStatePostAt(kEventDownByChoice, position, IsPlayKindSet() ? 1 : 0, 0, player.Handle());
        }
        RulesEndPlay();
    }
    // The kneel's clip names no pose of its own, so he would stay standing after the action, and a kneel that
    // nobody may interrupt would hold him for ever: the clip's end ends the kneel, and he gets up.
    const bool kneelOver = (player.flags & kPlayerAnimDone) != 0;
    if (player.posture == kPoseStanding && !kneelOver)
        return 0;
    // In this pose he is already on his feet and moving, so no get-up is queued.
    if (player.posture == kPoseMovingOn) {
        RunOn(player, player.movementDirection, SpeedFraction(player));
        return 1;
    }
    player.flags &= ~kPlayerAnimDone;
    QueueGetUp(player, 2);
    return 1;
}

// The look-back route leg (90).

uint8_t LookRouteStart(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    uint8_t& byte3 = player.script[0].bytes[3];
    // The style has to be read before byte 3 is overwritten with 0xFF, which is what RouteLegStart
    // then finds in the command. Style 2 selects one look; each other value selects the look back.
    const uint8_t style = byte3;
    byte3 = 0xFF;
    const uint8_t answer = RouteLegStart(entity);
    player.work.routeLeg.lookStyle = style == 2 ? kLookStyleOver : kLookStyleBack;
    return answer;
}

uint8_t LookRouteUpdate(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    const uint8_t style = player.work.routeLeg.lookStyle;
    const uint8_t answer = RouteLegUpdate(entity);
    // RouteLegUpdate requests a running style of its own, so the look's style must be requested
    // after it to be the last one.
    RequestStyle(player, style);
    return answer;
}

uint8_t LookRouteInterrupt(AssignEntity& entity)
{
    FieldPlayer& player = PlayerOf(entity);
    EntityIkRequestFlip(player, IkRequestSlot::Head, 8);
    EncodeMoveFromTarget(player);
    return 1;
}

void LookRoutePrepare(AssignmentCommand& command)
{
    // Looks 1 and 2 are the two sides of a look back and swap for a flipped play; any other value stays.
    uint8_t& style = command.bytes[3];
    if (style == 1 || style == 2)
        style = static_cast<uint8_t>(3 - style);
    command.bytes[2] = MirrorDirectionByte(command.bytes[2]);
}

}  // namespace match
