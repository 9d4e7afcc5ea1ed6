#include "match/assign/crew/referee_commands.h"

#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/command_tables.h"
#include "match/assign/commands/steer_requests.h"
#include "match/engine/kicking/play_kind.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "match/people/play_types.h"
#include "match/replay/replay_recorder.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/motion.h"
#include "match/world/sound_hooks.h"
#include "pending/match.h"
#include "pending/match_assign.h"
#include "pending/match_flow.h"
#include "pending/match_read.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace match {
namespace {

constexpr float kSpeedFraction = 5.6422014f;
constexpr uint32_t kFlagAnimEnded = 0x4;
constexpr uint16_t kAnimIdle = 24;
constexpr uint16_t kAnimSignal = 37;
constexpr uint8_t kModeWalkOn = 2;
constexpr float kThrowSpeedDivisor = 60.0f;

void StartAnim(FieldEntity& official, uint16_t animation)
{
    anim::AnimLayers* layers = official.Layers();
    anim::AnimTrackList* list = official.TrackList();
    if (layers != nullptr && list != nullptr)
        (void)anim::AnimLayersPlay(*layers, *list, official.Tracks(), animation, 1.0f, &official);
}

void Idle(FieldEntity& official)
{
    official.links = {0xFF, 0xFF, 0xFF, 0xFF};
    StartAnim(official, kAnimIdle);
}

bool AnimEnded(FieldEntity& official)
{
    if ((official.flags & kFlagAnimEnded) == 0)
        return false;
    official.flags &= ~kFlagAnimEnded;
    return true;
}

}  // namespace

float RefereeSpotDistance(FieldEntity& official, Vec3 point)
{
    const float dx = point.x - official.position.x;
    const float dy = point.y - official.position.y;
    const float dz = point.z - official.position.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) / kThrowSpeedDivisor;
}

// ---- Command 2: an animation after a walk delay.

uint8_t RefereeDelayedAnimation(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    const AssignmentCommand& command = entity.script[0];
    if (state.stage == 0) {
        state.stage = 1;
        state.delay = command.bytes[3];
        state.animationStarted = 0;
    }
    if (state.animationStarted == 0) {
        if (state.delay > 0) {
            RequestSteer(official, kModeWalkOn, official.heading, official.heading, official.speed * kSpeedFraction);
            state.delay -= 1;
            return 0;
        }
        official.links = {command.bytes[2], 0xFF, 0xFF, 0xFF};
        official.flags &= ~kFlagAnimEnded;
        // He stops walking for it, as the walk and gesture does: a walk still asked for would bring back the run
        // cycle over the animation, whose end this command waits for.
        RequestSteer(official, 0, official.heading, official.heading, 0.0f);
        StartAnim(official, command.bytes[1]);
        state.animationStarted = 1;
        return 0;
    }
    if (!AnimEnded(official))
        return 0;
    Idle(official);
    return 1;
}

uint8_t RefereeDelayedAnimationStart(AssignEntity& entity)
{
    AssignPerson(entity).work.referee = RefereeState{};
    return RefereeDelayedAnimation(entity);
}

// ---- Commands 3 and 21: the signal.

uint8_t RefereeSignalStart(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    const uint8_t opcode = entity.script[0].Opcode();
    if (opcode == static_cast<uint8_t>(RefereeOpcode::Signal) && !pending::PenaltySignalDue())
        return 1;
    official.work.referee = RefereeState{};
    official.links = {1, 0xFF, 0xFF, 0xFF};
    official.flags &= ~kFlagAnimEnded;
    StartAnim(official, kAnimSignal);
    RequestSteer(official, 0, official.heading, official.heading, 0.0f);
    return 0;
}

uint8_t RefereeSignal(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    if (!AnimEnded(official))
        return 0;
    Idle(official);
    return 1;
}

uint8_t RefereeSignalEvent(AssignEntity&, int32_t)
{
    return 1;
}

}  // namespace match

// ---- The ball between the officials: fetching, spotting, throwing and receiving it.

namespace match {
namespace {

constexpr uint16_t kAnimTakeBall = 33;
constexpr uint16_t kAnimSpotWait = 34;
constexpr uint16_t kAnimPlaceBall = 38;
constexpr uint16_t kAnimThrow = 29;
constexpr uint16_t kAnimReady = 27;
constexpr uint16_t kAnimCatch = 22;
constexpr uint16_t kAnimTurn = 35;  // the officials' turn in place
constexpr uint32_t kFlagAnimEvent = 0x1;
constexpr int32_t kBallSpotted = 9;
constexpr int32_t kBallThrown = 10;
constexpr int32_t kBallLoose = 5;
constexpr int32_t kThrowMode = 3;
constexpr int32_t kReplayStop = 3;
constexpr float kReach = 1.2f;
constexpr float kSpotReach = 0.65f;
constexpr float kThrowRange = 10.0f;
constexpr float kCatchTicks = 42.0f;
constexpr float kStillBallTicks = 43.0f;
constexpr core::Angle kTenDegrees = 466033;

core::Vec2T At(const FieldEntity& person)
{
    return {person.position.x, person.position.y};
}

core::Angle Toward(const FieldEntity& person, core::Vec2T point)
{
    return core::AngleAtan2(point.y - person.position.y, point.x - person.position.x) & core::kAngleMask;
}

bool Walk(FieldEntity& official, core::Vec2T point, core::Angle heading)
{
    const float target[2] = {point.x, point.y};
    return WalkToPoint(official, target, heading);
}

bool Fired(FieldEntity& official)
{
    if ((official.flags & kFlagAnimEvent) == 0)
        return false;
    official.flags &= ~kFlagAnimEvent;
    return true;
}

void PlayAction(FieldEntity& official, uint16_t animation, uint8_t link)
{
    official.links = {link, 0xFF, 0xFF, 0xFF};
    official.flags &= ~(kFlagAnimEvent | kFlagAnimEnded);
    RequestSteer(official, 0, official.heading, official.heading, 0.0f);
    StartAnim(official, animation);
}

BallRecord* BallOfIndex(uint32_t index)
{
    return index < kBallCount ? &BallAt(static_cast<uint8_t>(index)) : nullptr;
}

}  // namespace

uint8_t RefereeFetchBallStart(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    state = RefereeState{};
    state.ball = entity.script[0].bytes[1];
    return state.ball >= kBallCount || BallHeldBy(&official) != nullptr ? 1 : 0;
}

uint8_t RefereeFetchBallUpdate(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    BallRecord* ball = BallOfIndex(state.ball);
    if (ball == nullptr || CurrentPlayPhase() == PlayPhase::DuringPlay)
        return 1;
    const core::Vec2T ballAt = {ball->position.x, ball->position.y};
    if (state.stage == 1) {
        if (Fired(official))
            BallGiveTo(*ball, official);
        if (!AnimEnded(official))
            return 0;
        Idle(official);
        return 1;
    }
    const float distance = core::Vec2Distance(At(official), ballAt);
    if (const FieldEntity* holder = EntityFromHandle(ball->holder)) {
        if (holder->kind == EntityKind::BallBoy) {
            if (distance <= kReach) {
                PlayAction(official, kAnimTakeBall, 2);
                state.stage = 1;
            } else {
                (void)Walk(official, ballAt, Toward(official, ballAt));
            }
        } else {
            const core::Angle back = Toward(official, ballAt) + core::kHalfTurn;
            const core::Vec2T point = {ballAt.x + 5.0f * core::AngleCos(back), ballAt.y + 5.0f * core::AngleSin(back)};
            (void)Walk(official, point, Toward(official, ballAt));
        }
        return 0;
    }
    if (distance <= kReach) {
        if (!BallIsAtRest(*ball)) {
            (void)Walk(official, At(official), official.heading);
        } else {
            official.heading = Toward(official, ballAt);
            PlayAction(official, kAnimTakeBall, 1);
            state.stage = 1;
        }
        ReplayRecorder* recorder = CurrentReplayRecorder();
        if (!pending::SetupOption92() && ReplayRecorder::IsRecording(recorder))
            ReplayRecorder::Signal(recorder, kReplayStop);
        return 0;
    }
    (void)Walk(official, ballAt, Toward(official, ballAt));
    return 0;
}

uint8_t RefereeSpotWalkStart(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    state = RefereeState{};
    const AssignmentCommand& command = entity.script[0];
    state.target = {static_cast<float>(static_cast<int8_t>(command.bytes[1])) / 3.0f, ScrimDeadBallSpot().y};
    state.heading = OperandHeading(command.bytes[3]);
    return 0;
}

uint8_t RefereeSpotWalk(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    if (state.stage == 0) {
        if (!Walk(official, {state.target[0], state.target[1]}, state.heading))
            return 0;
        if (entity.script[0].bytes[2] == 0)
            PlayAction(official, kAnimSpotWait, 1);
        state.stage = 1;
        return 0;
    }
    const BallRecord* ball = CurrentBall();
    if (ball == nullptr || ball->state != kBallSpotted)
        return 0;
    Idle(official);
    return 1;
}

uint8_t RefereeSpotBallStart(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    official.work.referee = RefereeState{};
    return BallHeldBy(&official) == nullptr ? 1 : 0;
}

uint8_t RefereeSpotBall(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    const FieldPoint spot = ScrimBallSpot();
    if (state.stage == 0) {
        // The walk stops short of the reach when it counts itself arrived; he places the ball from there, or he
        // would stand beside the spot for ever.
        if (core::Vec2Distance(At(official), {spot.x, spot.y}) > kSpotReach &&
            !Walk(official, {spot.x, spot.y}, Toward(official, {spot.x, spot.y})))
            return 0;
        official.heading = Toward(official, {spot.x, spot.y});
        PlayAction(official, kAnimPlaceBall, 0xFF);
        state.stage = 1;
        return 0;
    }
    if (Fired(official))
        if (BallRecord* ball = BallHeldBy(&official)) {
            ball->holder = kNoEntity;
            BallSetState(*ball, kBallSpotted, 0);
            ball->position = {spot.x, spot.y, 0.0f};
            BallPlaceAtRest(*ball, 0, -core::kQuarterTurn, -core::kQuarterTurn);
        }
    if (!AnimEnded(official))
        return 0;
    Idle(official);
    return 1;
}

uint8_t RefereeThrowToPointStart(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    state = RefereeState{};
    const AssignmentCommand& command = entity.script[0];
    state.target = {static_cast<float>(static_cast<int8_t>(command.bytes[1])),
                    static_cast<float>(static_cast<int8_t>(command.bytes[2]))};
    return BallHeldBy(&official) == nullptr ? 1 : 0;
}

uint8_t RefereeThrowToPoint(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    const core::Vec2T point = {state.target[0], state.target[1]};
    if (state.stage == 0) {
        if (core::Vec2Distance(At(official), point) > kThrowRange) {
            (void)Walk(official, point, Toward(official, point));
            return 0;
        }
        official.heading = Toward(official, point);
        PlayAction(official, kAnimThrow, 1);
        state.stage = 1;
        return 0;
    }
    if (Fired(official))
        if (BallRecord* ball = BallHeldBy(&official)) {
            const core::Vec3T target = {point.x, point.y, 0.0f};
            ball->holder = kNoEntity;
            BallSetState(*ball, kBallThrown, 0);
            BallThrowTo(*ball, target, RefereeSpotDistance(official, target), kThrowMode, 0.0f, 0.0f);
        }
    if (!AnimEnded(official))
        return 0;
    Idle(official);
    return 1;
}

uint8_t RefereeReceiveStart(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    state = RefereeState{};
    const AssignmentCommand& command = entity.script[0];
    state.ball = command.bytes[1];
    state.target = {static_cast<float>(static_cast<int8_t>(command.bytes[2])) / 3.0f,
                    static_cast<float>(static_cast<int8_t>(command.bytes[3])) / 2.0f};
    state.heading = Toward(official, {state.target[0], state.target[1]});
    state.waitForBall = command.Opcode() == static_cast<uint8_t>(RefereeOpcode::ReceiveWait) ? 1 : 0;
    return state.ball >= kBallCount ? 1 : 0;
}

uint8_t RefereeReceiveWaitStart(AssignEntity& entity)
{
    return RefereeReceiveStart(entity);
}

uint8_t RefereeReceive(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    BallRecord* ball = BallOfIndex(state.ball);
    // A receive left behind another command when the ball was snapped waits for a throw that nobody will make: its
    // ball was spotted while it stood second in the script. Like a fetch, it ends once the ball is in play, or the
    // spot that follows it would keep the officials from fetching the next dead ball.
    if (ball == nullptr || CurrentPlayPhase() == PlayPhase::DuringPlay)
        return 1;
    const core::Vec2T ballAt = {ball->position.x, ball->position.y};
    const bool flying = ball->state == kBallThrown;
    switch (state.stage) {
    case 0: {
        const core::Vec2T point = {state.target[0], state.target[1]};
        const core::Angle wanted =
            state.waitForBall != 0 ? state.heading : core::AngleAtan2(ballAt.y - point.y, ballAt.x - point.x);
        const bool arrived = Walk(official, point, wanted);
        if (arrived)
            official.heading = Toward(official, ballAt);
        if (arrived || flying) {
            PlayAction(official, kAnimReady, 1);
            state.stage = 1;
        }
        break;
    }
    case 1:
        if (!flying) {
            const core::Angle toward = Toward(official, ballAt);
            if (core::AngleDistance(toward, official.heading) > kTenDegrees)
                RequestSteer(official, 6, toward, toward, 1.0f);
            if ((official.CurrentAnimId() & ~kAnimMirroredBit) == kAnimTurn && AnimEnded(official))
                Idle(official);
        } else if (BallAboveGround(ball)) {
            const float speed = core::Vec3Length(ball->velocity);
            const float ticks =
                speed > 0.0f ? (core::Vec2Distance(At(official), ballAt) + 0.3f) / speed : kStillBallTicks;
            if (ticks <= kCatchTicks) {
                PlayAction(official, kAnimCatch, 0xFF);
                state.stage = 2;
            }
        } else if (state.waitForBall != 0) {
            // The toss fell short of him: a waiting receive leaves the ball to whoever comes for it.
            state.flags = 1;
        } else {
            AssignEntity self = AssignEntityOf(official);
            AssignReplaceHead(
                AssignKind::Referee, official.Script(),
                {{static_cast<uint8_t>(RefereeOpcode::FetchBall), static_cast<uint8_t>(state.ball), 0, 0}}, self);
            return 0;
        }
        break;
    default:
        if (Fired(official))
            BallGiveTo(*ball, official);
        if (AnimEnded(official)) {
            Idle(official);
            return 1;
        }
        break;
    }
    if ((state.waitForBall != 0 && ball->state == kBallLoose) || ball->state == kBallSpotted)
        state.flags = 1;
    if (state.flags != 0) {
        Idle(official);
        return 1;
    }
    return 0;
}

}  // namespace match

// ---- Throwing to another official, the penalty flag, the gesture and the goal-post signal.

namespace match {
namespace {

constexpr uint16_t kAnimGesture = 36;
constexpr uint16_t kAnimPostSignal = 42;
constexpr uint32_t kFlagThrowFlag = 1u << 12;
constexpr float kThrowFar = 15.0f;
constexpr float kThrowNear = 7.0f;
constexpr float kSidelineThrowX = 31.666666f;
constexpr float kReceiverHeight = 1.5f;
constexpr float kFlagGravity = 0.0029814816f;
constexpr core::Angle kTwentyDegrees = 932067;
constexpr core::Angle kOneDegree = 46603;
constexpr int32_t kPostSignalTicks = 90;

RefereeRecord* RefereeOf(FieldEntity& person)
{
    for (uint16_t i = 0; i < RefereeCount(); ++i)
        if (&RefereeAt(i) == &person)
            return &RefereeAt(i);
    return nullptr;
}

/// The throw of the held ball toward a point at a height.
void ThrowHeldBall(FieldEntity& official, core::Vec3T target)
{
    BallRecord* ball = BallHeldBy(&official);
    if (ball == nullptr)
        return;
    ball->holder = kNoEntity;
    BallSetState(*ball, 10, 0);
    BallThrowTo(*ball, target, RefereeSpotDistance(official, target), 3, 0.0f, 0.0f);
}

}  // namespace

uint8_t RefereeThrowToOfficialStart(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    state = RefereeState{};
    const BallRecord* held = BallHeldBy(&official);
    if (held == nullptr || entity.script[0].bytes[1] >= RefereeCount())
        return 1;
    for (uint8_t i = 0; i < kBallCount; ++i)
        if (&BallAt(i) == held)
            state.ball = i;
    state.counter = entity.script[0].bytes[1];
    return 0;
}

uint8_t RefereeThrowToOfficial(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    if (static_cast<uint32_t>(state.counter) >= RefereeCount())
        return 1;
    RefereeRecord& receiver = RefereeAt(static_cast<size_t>(state.counter));
    const core::Vec2T to = {receiver.position.x, receiver.position.y};
    if (state.stage == 1) {
        if (Fired(official))
            ThrowHeldBall(official, {to.x, to.y, kReceiverHeight});
        if (!AnimEnded(official))
            return 0;
        Idle(official);
        return 1;
    }
    const float distance = core::Vec2Distance(At(official), to);
    const AssignmentCommand& head = receiver.script[0];
    const bool waiting = head.Opcode() == static_cast<uint8_t>(RefereeOpcode::Receive) &&
                         receiver.work.referee.stage == 1 && receiver.work.referee.ball == state.ball;
    if (distance > kThrowFar || (distance > kThrowNear && !waiting)) {
        (void)Walk(official, to, Toward(official, to));
        return 0;
    }
    if (distance > kThrowNear) {
        official.heading = Toward(official, to);
        PlayAction(official, kAnimThrow, 1);
        state.stage = 1;
        return 0;
    }
    // Close enough to hand it over: the receiver stops waiting, and this official spots or sends the ball himself.
    if (head.Opcode() == static_cast<uint8_t>(RefereeOpcode::Receive) && receiver.work.referee.ball == state.ball)
        receiver.work.referee.flags = 1;
    AssignEntity self = AssignEntityOf(official);
    const BallRecord* held = BallHeldBy(&official);
    if (held != nullptr && held == CurrentBall()) {
        AssignReplaceHead(AssignKind::Referee, official.Script(),
                          {{static_cast<uint8_t>(RefereeOpcode::SpotBall), 0, 0, 0}}, self);
    } else if (held != nullptr) {
        const float x = held->position.x >= 0.0f ? kSidelineThrowX : -kSidelineThrowX;
        const auto bx = static_cast<uint8_t>(static_cast<int8_t>(x));
        const auto by = static_cast<uint8_t>(static_cast<int8_t>(std::clamp(held->position.y, -127.0f, 127.0f)));
        AssignReplaceHead(AssignKind::Referee, official.Script(),
                          {{static_cast<uint8_t>(RefereeOpcode::ThrowToPoint), bx, by, 0}}, self);
    }
    return 0;
}

uint8_t RefereeThrowToOfficialInterrupt(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    const RefereeState& state = official.work.referee;
    if (static_cast<uint32_t>(state.counter) < RefereeCount()) {
        RefereeRecord& receiver = RefereeAt(static_cast<size_t>(state.counter));
        if (receiver.script[0].Opcode() == static_cast<uint8_t>(RefereeOpcode::Receive) &&
            receiver.work.referee.ball == state.ball)
            receiver.work.referee.flags = 1;
    }
    return 1;
}

void FlagThrowVelocity(FieldEntity& official, core::Vec2T target, core::Vec3T& velocity)
{
    const float degrees = 45.0f + static_cast<float>(core::RandomInRange(core::RandomStream::Game, 35));
    const core::Angle elevation = static_cast<core::Angle>(degrees * 46603.379f);
    const float distance = core::Vec2Distance(At(official), target);
    const float quotient = distance * kFlagGravity / (2.0f * core::AngleSin(2 * elevation));
    const float speed = quotient > 0.0f ? std::sqrt(quotient) : 0.0f;
    const core::Angle heading = Toward(official, target);
    const float flat = core::AngleCos(elevation);
    velocity = {flat * core::AngleCos(heading) * speed, flat * core::AngleSin(heading) * speed,
                core::AngleSin(elevation) * speed};
}

uint8_t RefereeFlagStart(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    state = RefereeState{};
    const AssignmentCommand& command = entity.script[0];
    state.target = {static_cast<float>(static_cast<int8_t>(command.bytes[1])),
                    static_cast<float>(static_cast<int8_t>(command.bytes[2]))};
    return RefereeOf(official) == nullptr ? 1 : 0;
}

uint8_t RefereeFlagUpdate(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeRecord* referee = RefereeOf(official);
    RefereeState& state = official.work.referee;
    if (referee == nullptr || state.flags != 0) {
        Idle(official);
        return 1;
    }
    const core::Vec2T point = {state.target[0], state.target[1]};
    if (state.stage == 0) {
        const core::Angle toward = Toward(official, point);
        // Standing on the point he has nothing to turn to, and the walk, arrived, turns him no more.
        if (core::AngleDistance(toward, official.heading) > kTwentyDegrees && !Walk(official, point, toward))
            return 0;
        official.flags &= ~kFlagThrowFlag;
        PlayAction(official, kAnimThrow, 2);
        state.stage = 1;
        return 0;
    }
    if (Fired(official))
        RefereeFlagSet(*referee, PenaltyFlagState::InHand);
    if ((official.flags & kFlagThrowFlag) != 0) {
        official.flags &= ~kFlagThrowFlag;
        core::Vec3T velocity{};
        FlagThrowVelocity(official, point, velocity);
        RefereeFlagThrow(*referee, velocity);
    }
    if (!AnimEnded(official))
        return 0;
    Idle(official);
    return 1;
}

uint8_t RefereeFlagInterrupt(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeRecord* referee = RefereeOf(official);
    if (referee == nullptr)
        return 1;
    switch (RefereeFlagState(*referee)) {
    case PenaltyFlagState::InHand:
        RefereeFlagSet(*referee, PenaltyFlagState::None);
        return 1;
    case PenaltyFlagState::InFlight:
        official.work.referee.flags = 1;
        return 0;
    default:
        return 1;
    }
}

uint8_t RefereeFlagMirror(AssignEntity& entity, int32_t event)
{
    if (event == 1) {
        RefereeState& state = AssignPerson(entity).work.referee;
        state.target = {-state.target[0], -state.target[1]};
    }
    return 0;
}

uint8_t RefereeWalkGestureStart(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    state = RefereeState{};
    const AssignmentCommand& command = entity.script[0];
    core::Vec2T point = {static_cast<float>(static_cast<int8_t>(command.bytes[1])) / 3.0f,
                         static_cast<float>(static_cast<int8_t>(command.bytes[2])) / 2.0f};
    uint8_t link = 2;
    switch (command.bytes[3]) {
    case 0:
        break;
    case 1:
        link = 1;
        break;
    case 2: {
        const core::Angle toward = Toward(official, point);
        point = {official.position.x + 2.0f * core::AngleCos(toward),
                 official.position.y + 2.0f * core::AngleSin(toward)};
        link = 8;
        break;
    }
    default: {
        const bool beyond = point.x > official.position.x;
        const bool ahead = ScrimBallSpot().y > official.position.y;
        point = {ScrimFieldMirrored() ? 26.666666f : -26.666666f, official.position.y};
        link = beyond == ahead ? 10 : 9;
        break;
    }
    }
    state.target = {point.x, point.y};
    state.heading = Toward(official, point);
    state.flags = link;
    return 0;
}

uint8_t RefereeWalkGesture(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    switch (state.stage) {
    case 0:
        if (!Walk(official, {state.target[0], state.target[1]}, state.heading))
            return 0;
        if (core::AngleDistance(official.heading, state.heading) > kTenDegrees) {
            official.flags &= ~kFlagAnimEnded;
            RequestSteer(official, 6, state.heading, state.heading, 1.0f);
            state.stage = 1;
            return 0;
        }
        [[fallthrough]];
    case 1:
        // The motion spends his steer request every tick, so the turn is asked for until he faces the point; once
        // the turn clip has played out he gestures as he stands, for the clip that ended is not started again.
        if (state.stage == 1 && core::AngleDistance(official.heading, state.heading) > kOneDegree &&
            !AnimEnded(official)) {
            RequestSteer(official, 6, state.heading, state.heading, 1.0f);
            return 0;
        }
        official.flags &= ~kFlagAnimEnded;
        official.links = {state.flags, 0xFF, 0xFF, 0xFF};
        StartAnim(official, kAnimGesture);
        RequestSteer(official, 0, official.heading, official.heading, 0.0f);
        state.stage = 2;
        return 0;
    default:
        if (!AnimEnded(official))
            return 0;
        Idle(official);
        return 1;
    }
}

uint8_t RefereeGoalPostSignalStart(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    state = RefereeState{};
    const bool mirrored = ScrimFieldMirrored();
    state.target = {mirrored ? -34.716667f : 34.716667f, mirrored ? -30.0f : 30.0f};
    state.heading = mirrored ? core::kHalfTurn : 0;
    return 0;
}

uint8_t RefereeGoalPostSignal(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    const auto signal = [&](uint8_t link, uint8_t next) {
        official.flags &= ~kFlagAnimEnded;
        official.links = {link, 0xFF, 0xFF, 0xFF};
        StartAnim(official, kAnimPostSignal);
        state.stage = next;
    };
    switch (state.stage) {
    case 0:
        if (!Walk(official, {state.target[0], state.target[1]}, state.heading))
            return 0;
        if (core::AngleDistance(official.heading, state.heading) > kTenDegrees) {
            // An earlier clip's end still marked would stop the turn clip from turning him at all.
            official.flags &= ~kFlagAnimEnded;
            RequestSteer(official, 6, state.heading, state.heading, 1.0f);
            state.stage = 1;
            return 0;
        }
        signal(1, 2);
        return 0;
    case 1:
        // The turn ends when he faces the post or when its clip has played out, as the walk and gesture's does: a
        // clip that stops short of the heading is not started again, and asked for until he faced it, the signal,
        // and the review that waits on it, would never come.
        if (core::AngleDistance(official.heading, state.heading) > kOneDegree && !AnimEnded(official)) {
            RequestSteer(official, 6, state.heading, state.heading, 1.0f);
            return 0;
        }
        signal(1, 2);
        return 0;
    case 2:
        if (!AnimEnded(official))
            return 0;
        signal(2, 3);
        state.counter = kPostSignalTicks;
        return 0;
    case 3:
        state.counter -= 2;
        if (state.counter > 0)
            return 0;
        signal(3, 4);
        return 0;
    case 4:
        if (!AnimEnded(official))
            return 0;
        RequestSteer(official, 2, official.heading, official.heading, 1.0f);
        state.stage = 5;
        return 1;
    default:
        return 1;
    }
}

}  // namespace match

// ---- Taking position: the five officials' spot rules.

namespace match {
namespace {

constexpr int32_t kBallPassState = 4;
constexpr int32_t kBallStateKick8 = 8;
constexpr int32_t kBallStateSet = 9;
constexpr float kSidelineOfficialX = 27.166666f;
constexpr float kDeepOfficialX = 29.666666f;
constexpr core::Angle kFifteenDegrees = 699050;

struct Spot {
    core::Vec2T position;
    core::Angle heading;
};

Spot Facing(core::Vec2T at, core::Vec2T look)
{
    return {at, core::AngleAtan2(look.y - at.y, look.x - at.x) & core::kAngleMask};
}

/// The focus of the play: the ball holder, or the ball when nobody holds it.
core::Vec2T Focus(const BallRecord& ball)
{
    if (const FieldEntity* holder = CurrentBallHolder())
        return {holder->position.x, holder->position.y};
    return {ball.position.x, ball.position.y};
}

float BallAside(float bx)
{
    constexpr float kAside = 4.7f;
    if (bx < kAside)
        return bx + kAside;
    if (bx > kAside)
        return bx - kAside;
    return bx > 0.0f ? -3.08f : 3.08f;
}

bool Live()
{
    const PlayPhase phase = CurrentPlayPhase();
    return phase == PlayPhase::DuringPlay || phase == PlayPhase::PostPlay;
}

Spot BackfieldSpot(const FieldEntity& official, const BallRecord& ball)
{
    const FieldPoint s = ScrimBallSpot();
    const core::Vec2T b = {ball.position.x, ball.position.y};
    if (ScrimDown() == 0) {
        const PlayPhase phase = CurrentPlayPhase();
        if (phase == PlayPhase::PreGame || phase == PlayPhase::OvertimeSetup)
            return Facing(pending::KickoffReferencePoint(0), {0, 0});
        if (phase == PlayPhase::DuringPlay) {
            if (ScrimEndsChangedThisPlay()) {
                if (ball.state == kBallStateKick8)
                    return Facing({official.position.x, official.position.y}, {0, b.y});
                return Facing({BallAside(b.x), b.y - 15.0f}, {0, b.y});
            }
            if (ball.state != kBallStateSet)
                return Facing({b.x, b.y + 15.0f}, b);
            return Facing({official.position.x, official.position.y}, {0, b.y});
        }
        return Facing({4.0f, 62.0f}, {0, s.y});
    }
    if (!Live())
        return Facing({s.x + 9.0f, s.y - 11.0f}, {s.x, s.y - 5.0f});
    const core::Vec2T f = Focus(ball);
    Spot spot = f.y > s.y ? Facing({f.x + 9.0f, f.y - 11.0f}, f) : Facing({s.x + 9.0f, s.y - 11.0f}, {s.x, s.y - 5.0f});
    if (f.y <= s.y && s.y - 11.0f > f.y + 3.0f)
        spot = Facing({s.x + 9.0f, f.y}, f);
    if (const FieldEntity* holder = CurrentBallHolder();
        holder != nullptr && core::Vec2Distance({holder->position.x, holder->position.y}, At(official)) < 4.0f)
        spot.position.y -= 4.0f;
    return spot;
}

Spot FieldSpotRule(const FieldEntity& official, const BallRecord& ball)
{
    const FieldPoint s = ScrimBallSpot();
    const core::Vec2T b = {ball.position.x, ball.position.y};
    const PlayPhase phase = CurrentPlayPhase();
    if (ScrimDown() == 0) {
        if (phase == PlayPhase::DuringPlay) {
            if (ScrimEndsChangedThisPlay())
                return Facing({BallAside(b.x), b.y + 15.0f}, {0, b.y});
            if (ScrimFlag(0))
                return Facing({b.x, b.y - 15.0f}, b);
            return Facing({official.position.x, official.position.y}, {0, s.y});
        }
        if (phase == PlayPhase::OvertimeSetup)
            return Facing({0, 50.0f}, {0, 0});
        return Facing({s.x + 1.0f, s.y - 9.8f}, {0, s.y});
    }
    const PlayKind kind = CurrentPlayKind();
    if (kind == PlayKind::PlaceKick)
        return {{-3.025f, 60.0f}, 3 * core::kQuarterTurn};
    if (kind == PlayKind::Punt) {
        if (ScrimFlag(0)) {
            const core::Vec2T f = Focus(ball);
            return Facing({f.x - 9.0f, f.y - 11.0f}, f);
        }
        return Facing({s.x - 9.0f, s.y - 11.0f}, {s.x, s.y - 5.0f});
    }
    if (phase == PlayPhase::PlayCall) {
        if (ball.state == kBallStateSet)
            return Facing({s.x, s.y + 1.0f}, {s.x, s.y});
        return Facing({s.x + 3.0f, s.y + 2.5f}, {s.x, s.y});
    }
    if (!Live()) {
        const int32_t code = pending::DefenseCurrentPlayCode();
        if (code == 98 || code == 124)
            return Facing({s.x + 2.0f, s.y + 10.0f}, {s.x, s.y});
        return Facing({s.x, s.y + 8.0f}, {s.x, s.y});
    }
    if (b.y > s.y + 12.7f)
        return Facing({BallAside(b.x), b.y - 4.7f}, b);
    if (b.y > s.y && std::fabs(b.x) <= 5.0f)
        return Facing({b.x < official.position.x ? b.x + 5.0f : b.x - 5.0f, b.y - 2.0f}, {s.x, s.y});
    core::Vec2T at = {s.x, s.y + (PlanCachePass() ? 4.0f : 8.0f)};
    // Step aside, once, for the last player standing on the spot or moving off it toward the official's side.
    const FieldPlayer* crowding = nullptr;
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* player = PlayerRecordAt(side, index);
            if (player == nullptr)
                continue;
            const float d = core::Vec2Distance({player->position.x, player->position.y}, at);
            const core::Angle toward = core::AngleAtan2(player->position.y - at.y, player->position.x - at.x);
            if (d < 2.0f || (d < 5.0f && core::AngleDistance(player->movementDirection, toward) < 1165084))
                crowding = player;
        }
    if (crowding != nullptr)
        at.x = official.position.x > crowding->position.x ? at.x + 3.5f : at.x - 3.5f;
    return Facing(at, {s.x, s.y});
}

Spot SidelineSpotRule(const FieldEntity& official, const BallRecord& ball, float sign)
{
    const FieldPoint s = ScrimBallSpot();
    const float x = (ScrimFieldMirrored() ? kSidelineOfficialX : -kSidelineOfficialX) * sign;
    const FieldEntity* holder = CurrentBallHolder();
    const core::Vec2T b = {ball.position.x, ball.position.y};
    const core::Vec2T a = {ball.aimPoint.x, ball.aimPoint.y};
    if (ScrimDown() == 0) {
        const PlayPhase phase = CurrentPlayPhase();
        if (sign > 0.0f && (phase == PlayPhase::PreGame || phase == PlayPhase::OvertimeSetup))
            return Facing(pending::KickoffReferencePoint(2), {0, 0});
        if (phase == PlayPhase::DuringPlay) {
            core::Vec2T look = holder != nullptr               ? core::Vec2T{holder->position.x, holder->position.y}
                               : ball.state == kBallStateKick8 ? a
                                                               : b;
            float y = look.y;
            if (sign < 0.0f)
                y = ScrimEndsChangedThisPlay() ? std::max(y, 0.0f) : std::min(y, 0.0f);
            return Facing({x, y}, look);
        }
        if (sign < 0.0f) {
            const float y = ScrimEndsChangedThisPlay() ? std::max(s.y, 0.0f) : std::min(s.y, 0.0f);
            return Facing({x, y}, {0, s.y});
        }
        return Facing({x, 40.0f}, {0, -x});
    }
    if (!Live())
        return Facing({x, s.y}, {0, s.y});
    if (holder != nullptr && (holder->position.y > s.y || sign < 0.0f))
        return Facing({x, holder->position.y}, {holder->position.x, holder->position.y});
    if (ball.state == kBallPassState)
        return Facing({x, a.y}, a);
    (void)official;
    return Facing({x, s.y}, {s.x, s.y});
}

Spot DeepSpotRule(const FieldEntity& official, const BallRecord& ball)
{
    const FieldPoint s = ScrimBallSpot();
    const PlayPhase phase = CurrentPlayPhase();
    const bool mirrored = ScrimFieldMirrored();
    if (ScrimDown() == 0) {
        const float x = mirrored ? -kDeepOfficialX : kDeepOfficialX;
        if (phase == PlayPhase::PreGame || phase == PlayPhase::OvertimeSetup)
            return Facing(pending::KickoffReferencePoint(4), {0, 0});
        if (phase == PlayPhase::DuringPlay) {
            const FieldEntity* holder = CurrentBallHolder();
            const core::Vec2T look = holder != nullptr ? core::Vec2T{holder->position.x, holder->position.y}
                                     : ball.state == kBallStateKick8 ? core::Vec2T{ball.aimPoint.x, ball.aimPoint.y}
                                                                     : core::Vec2T{ball.position.x, ball.position.y};
            const float y =
                ScrimEndsChangedThisPlay() ? std::clamp(look.y, -50.0f, -1.5f) : std::clamp(look.y, 1.5f, 50.0f);
            return Facing({x, y}, look);
        }
        return Facing({x, ScrimEndsChangedThisPlay() ? -1.5f : 1.5f}, {0, mirrored ? kDeepOfficialX : -kDeepOfficialX});
    }
    const PlayKind kind = CurrentPlayKind();
    if (kind == PlayKind::PlaceKick)
        return {{3.025f, 60.0f}, 3 * core::kQuarterTurn};
    if (phase != PlayPhase::DuringPlay) {
        if (kind == PlayKind::Punt)
            return Facing({s.x + 10.0f, s.y + 40.0f}, {s.x, s.y});
        return Facing({s.x, s.y + 25.0f}, {s.x, s.y});
    }
    const core::Vec2T f = Focus(ball);
    if (official.position.y > 60.0f)
        return Facing({f.x, 60.5f}, f);
    // A ball in flight has an aim point; otherwise the focus stands in for it.
    core::Vec3T aimPoint{};
    const bool aim = BallAimPoint(&ball, aimPoint);
    const core::Vec2T a = aim ? core::Vec2T{aimPoint.x, aimPoint.y} : f;
    core::Vec2T at = {a.x > official.position.x ? a.x - 10.0f : a.x + 10.0f,
                      aim ? (official.position.y < a.y ? a.y - 5.0f : a.y + 10.0f) : s.y + 25.0f};
    int32_t plus = 0;
    int32_t minus = 0;
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* player = PlayerRecordAt(side, index);
            if (player == nullptr)
                continue;
            const float d = core::Vec2Distance({player->position.x, player->position.y}, At(official));
            const core::Angle toward =
                core::AngleAtan2(official.position.y - player->position.y, official.position.x - player->position.x);
            if (d < 5.0f || (d < 15.0f && core::AngleDistance(player->movementDirection, toward) < 3495253)) {
                if (player->position.x > official.position.x)
                    ++plus;
                else
                    ++minus;
            }
        }
    if (plus < minus)
        at.x = official.position.x + 6.5f;
    else if (minus < plus)
        at.x = official.position.x - 6.5f;
    if (plus + minus > 0)
        at.y += 5.5f;
    return Facing(at, f);
}

Spot SpotOfRule(uint8_t opcode, const FieldEntity& official, const BallRecord& ball)
{
    Spot spot{};
    switch (static_cast<RefereeOpcode>(opcode)) {
    case RefereeOpcode::PositionBackfield:
        spot = BackfieldSpot(official, ball);
        spot.position = {std::clamp(spot.position.x, -10.08f, 10.08f), std::clamp(spot.position.y, -60.0f, 60.0f)};
        break;
    case RefereeOpcode::PositionField:
        spot = FieldSpotRule(official, ball);
        spot.position = {std::clamp(spot.position.x, -9.58f, 9.58f), std::clamp(spot.position.y, -60.0f, 60.0f)};
        break;
    case RefereeOpcode::PositionLeftSideline:
        spot = SidelineSpotRule(official, ball, 1.0f);
        spot.position.y = std::clamp(spot.position.y, -50.0f, 50.0f);
        break;
    case RefereeOpcode::PositionRightSideline:
        spot = SidelineSpotRule(official, ball, -1.0f);
        spot.position.y = std::clamp(spot.position.y, -50.0f, 50.0f);
        break;
    default:
        spot = DeepSpotRule(official, ball);
        spot.position = {std::clamp(spot.position.x, -27.666666f, 27.666666f),
                         std::clamp(spot.position.y, -60.5f, 60.5f)};
        if (spot.position.y > 59.0f) {
            const float sideOfBall = ScrimBallSpot().x >= 0.0f ? 1.0f : -1.0f;
            if (spot.position.x * sideOfBall < 1.0f)
                spot.position.x = sideOfBall;
        }
        break;
    }
    return spot;
}

bool OffsetRule(uint8_t opcode)
{
    return opcode >= static_cast<uint8_t>(RefereeOpcode::PositionField) &&
           opcode <= static_cast<uint8_t>(RefereeOpcode::PositionRightSideline);
}

/// The ready stance's variant at a post: the set stance before a snap, the plain one otherwise, and the plain one
/// for the field and deep officials before a place kick.
uint8_t ReadyStanceLink(uint8_t opcode, PlayPhase phase)
{
    const bool fieldOrDeep = opcode == static_cast<uint8_t>(RefereeOpcode::PositionField) ||
                             opcode == static_cast<uint8_t>(RefereeOpcode::PositionDeep);
    if (phase != PlayPhase::PrePlay || (fieldOrDeep && CurrentPlayKind() == PlayKind::PlaceKick))
        return 1;
    return 2;
}

}  // namespace

uint8_t RefereePositionStart(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    state = RefereeState{};
    const uint8_t opcode = entity.script[0].Opcode();
    state.target = OffsetRule(opcode) ? std::array<float, 2>{0.0f, 0.0f} : std::array<float, 2>{9999.0f, 9999.0f};
    state.heading = -1;
    const BallRecord* ball = CurrentBall();
    if (ball != nullptr && RefereesExist() && pending::ActivePracticeDrillId() == 0) {
        const Spot spot = SpotOfRule(opcode, official, *ball);
        official.position = {spot.position.x, spot.position.y, 0.0f};
        official.previousPosition = official.position;
        official.heading = spot.heading;
        official.speed = 0.0f;
    }
    RequestSteer(official, 2, official.heading, official.heading, 0.0f);
    return 0;
}

uint8_t RefereePositionUpdate(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    RefereeState& state = official.work.referee;
    const uint8_t opcode = entity.script[0].Opcode();
    const BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return 0;
    const PlayPhase phase = CurrentPlayPhase();
    if (phase == PlayPhase::PostPlay && !OffsetRule(opcode))
        state.target = {9999.0f, 9999.0f};
    Spot spot = SpotOfRule(opcode, official, *ball);
    if (OffsetRule(opcode)) {
        spot.position.x += state.target[0];
        spot.position.y += state.target[1];
    }
    const core::Angle tolerance = OffsetRule(opcode) ? kFifteenDegrees : kTenDegrees;
    switch (state.stage) {
    case 0: {
        if (!Walk(official, spot.position, spot.heading))
            return 0;
        if (phase != PlayPhase::PreGame && phase != PlayPhase::PrePlay && phase != PlayPhase::OvertimeSetup)
            return 0;
        if (core::AngleDistance(official.heading, spot.heading) > tolerance) {
            RequestSteer(official, 6, spot.heading, spot.heading, 1.0f);
            official.flags &= ~kFlagAnimEnded;
            if (OffsetRule(opcode))
                state.target = {spot.position.x, spot.position.y};
            state.stage = 1;
            return 0;
        }
        official.links = {ReadyStanceLink(opcode, phase), 0xFF, 0xFF, 0xFF};
        StartAnim(official, kAnimReady);
        state.stage = 2;
        return 0;
    }
    case 1:
        // The steer request lasts one tick, so the turn is asked for again on every tick until it is done.
        if (!AnimEnded(official)) {
            RequestSteer(official, 6, spot.heading, spot.heading, 1.0f);
            return 0;
        }
        // The spot the turn began from was kept as the offset; what the turn moved him from it becomes the offset,
        // so that he is not walked back to where the turn began. It is taken on both roads out of the turn: kept as
        // the whole spot, the next walk would aim at twice the spot.
        if (OffsetRule(opcode))
            state.target = {official.position.x - state.target[0], official.position.y - state.target[1]};
        if (phase == PlayPhase::PrePlay) {
            official.links = {ReadyStanceLink(opcode, phase), 0xFF, 0xFF, 0xFF};
            StartAnim(official, kAnimReady);
            state.stage = 2;
        } else {
            state.stage = 0;
        }
        return 0;
    default:
        if (phase == PlayPhase::DuringPlay) {
            Idle(official);
            state.stage = 0;
        } else if (phase == PlayPhase::PrePlay && ScrimDown() == 0 &&
                   core::Vec2Distance(At(official), spot.position) > 2.0f) {
            state.stage = 0;
        }
        return 0;
    }
}

// ---- Command 16: the scripted signal scene.

namespace {

constexpr float kSceneMarkX = 11.666666f;
constexpr uint8_t kNoSlot = 255;
constexpr uint8_t kLastSignalKind = 18;
constexpr uint16_t kAnimReadyStance = 27;
constexpr int32_t kSoundSignal = 24;
constexpr int32_t kSoundLastSignal = 38;
constexpr core::Angle kSceneTurnTolerance = core::kFullTurn / 36;
/// How far an official turns toward a scene's heading in a frame: a half turn takes him a little over half a second.
constexpr core::Angle kSceneTurnStep = core::kFullTurn / 72;
/// The actor scene of each signal kind.
constexpr std::array<uint8_t, kLastSignalKind + 1> kSignalScenes = {1, 3, 10, 10, 7,  15, 11, 0, 2, 16,
                                                                    5, 4, 13, 17, 12, 14, 6,  8, 9};

constexpr int32_t kSceneReplayStop = 3;

enum SceneStage : uint16_t {
    kSceneWalking = 0,
    kSceneTurning = 1,
    kSceneStarting = 2,
    kSceneLoading = 3,
    kScenePlaying = 4,
    kSceneReleasing = 5,
    kSceneEnding = 6,
};

}  // namespace

uint8_t RefereeSignalScene(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    const AssignmentCommand& command = entity.script[0];
    RefereeState& state = official.work.referee;
    state = RefereeState{};
    state.counter = command.bytes[1];
    state.delay = command.bytes[2];
    const float x = official.position.x < 0 ? -kSceneMarkX : kSceneMarkX;
    state.target = {x, official.position.y};
    state.heading = ScrimFieldMirrored() ? core::kHalfTurn : 0;
    if (official.kind == EntityKind::Referee) {
        auto& referee = static_cast<RefereeRecord&>(official);
        if (RefereeFlagState(referee) == PenaltyFlagState::InHand)
            RefereeFlagSet(referee, PenaltyFlagState::None);
    }
    state.stage = command.bytes[3] != kNoSlot ? kSceneReleasing : kSceneWalking;
    return 0;
}

uint8_t RefereeSignalStep(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    AssignmentCommand& command = entity.script[0];
    RefereeState& state = official.work.referee;
    const auto kind = static_cast<uint8_t>(std::min<int32_t>(state.counter, kLastSignalKind));
    switch (state.stage) {
    case kSceneWalking:
        if (!Walk(official, {state.target[0], state.target[1]}, state.heading))
            return 0;
        if (!pending::SetupOption92())
            ReplayRecorder::Signal(CurrentReplayRecorder(), kSceneReplayStop);
        state.stage = kSceneTurning;
        return 0;
    case kSceneTurning: {
        // The step itself turns him toward the heading, a share each frame: a standing request never turns an
        // official, and the scene, and the foul decision that waits on it, would never come.
        RequestSteer(official, 0, state.heading, state.heading, 0.0f);
        const int32_t turn = static_cast<int32_t>(((state.heading - official.heading) & core::kAngleMask) << 8) >> 8;
        const int32_t step =
            std::clamp(turn, -static_cast<int32_t>(kSceneTurnStep), static_cast<int32_t>(kSceneTurnStep));
        official.heading = (official.heading + step) & core::kAngleMask;
        EntityUpdateMatrices(official);
        if (core::AngleDistance(official.heading, state.heading) < kSceneTurnTolerance)
            state.stage = kSceneStarting;
        return 0;
    }
    case kSceneStarting: {
        const bool mirrored = (state.delay == ScrimDefenseSide()) != ScrimFieldMirrored();
        const uint8_t slot = pending::ActorSceneStart(kSignalScenes[kind], official, mirrored);
        if (slot == kNoSlot) {
            state.stage = kSceneEnding;
            return 0;
        }
        command.bytes[3] = slot;
        SoundEventPostValue(kind == kLastSignalKind ? kSoundLastSignal : kSoundSignal,
                            static_cast<int32_t>(official.Handle()));
        state.stage = kSceneLoading;
        return 0;
    }
    case kSceneLoading:
        if (pending::ActorSlotReady(command.bytes[3]))
            state.stage = kScenePlaying;
        return 0;
    case kScenePlaying:
        if (!pending::ActorSlotStep(command.bytes[3]))
            state.stage = kSceneReleasing;
        return 0;
    case kSceneReleasing:
        pending::ActorSlotRelease(command.bytes[3]);
        command.bytes[3] = kNoSlot;
        state.stage = kSceneEnding;
        return 0;
    default:
        if (kind != kLastSignalKind && pending::SharedPresentationValue() == -1)
            return 0;
        Idle(official);
        return 1;
    }
}

uint8_t RefereeSignalSceneInterrupt(AssignEntity& entity)
{
    FieldEntity& official = AssignPerson(entity);
    if (entity.script[0].bytes[3] != kNoSlot)
        return 1;
    official.links = {1, 0xFF, 0xFF, 0xFF};
    StartAnim(official, kAnimReadyStance);
    return 1;
}

}  // namespace match
