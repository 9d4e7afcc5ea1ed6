#include "match/assign/referee_commands.h"

#include "match/assign/assign_person.h"
#include "match/assign/assign_script.h"
#include "match/assign/command_tables.h"
#include "match/assign/steer_requests.h"
#include "match/flow/play_phase.h"
#include "match/flow/scrimmage.h"
#include "match/people/entity.h"
#include "match/replay/replay_recorder.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/motion.h"
#include "pending/match_assign.h"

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
constexpr uint32_t kFlagAnimEvent = 0x1;
constexpr int32_t kBallHeld = 1;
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
        if (core::Vec2Distance(At(official), {spot.x, spot.y}) > kSpotReach) {
            (void)Walk(official, {spot.x, spot.y}, Toward(official, {spot.x, spot.y}));
            return 0;
        }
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
    if (ball == nullptr)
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
            if (ball->position.z <= 0.0f && ball->state != kBallHeld) {
                if (state.waitForBall != 0) {
                    state.flags = 1;
                } else {
                    AssignEntity self = AssignEntityOf(official);
                    AssignReplaceHead(
                        AssignKind::Referee, official.Script(),
                        {{static_cast<uint8_t>(RefereeOpcode::FetchBall), static_cast<uint8_t>(state.ball), 0, 0}},
                        self);
                    return 0;
                }
            }
        } else if (ball->position.z > 0.0f) {
            const float speed = core::Vec3Length(ball->velocity);
            const float ticks =
                speed > 0.0f ? (core::Vec2Distance(At(official), ballAt) + 0.3f) / speed : kStillBallTicks;
            if (ticks <= kCatchTicks) {
                PlayAction(official, kAnimCatch, 0xFF);
                state.stage = 2;
            }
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
