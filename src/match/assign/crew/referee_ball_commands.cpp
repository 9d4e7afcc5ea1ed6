// The ball between the officials: fetching it, walking it to the spot and spotting it, throwing it to a point and
// receiving it.
#include "match/assign/crew/referee_commands.h"

#include "match/assign/crew/referee_moves.h"
#include "match/assign/presnap/snap.h"
#include "match/camera/camera_block.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/players_block.h"
#include "match/setup/game_options.h"

namespace match {

using namespace match::referee_moves;

namespace {

constexpr uint16_t kAnimTakeBall = 33;
constexpr uint16_t kAnimSpotWait = 34;
constexpr uint16_t kAnimPlaceBall = 38;
constexpr uint16_t kAnimCatch = 22;
constexpr uint16_t kAnimTurn = 35;  // the officials' turn in place
constexpr int32_t kBallSpotted = 9;
constexpr int32_t kBallThrown = 10;
constexpr int32_t kBallLoose = 5;
constexpr int32_t kThrowMode = 3;
constexpr int32_t kReplayStop = 3;
constexpr float kReach = 1.2f;
constexpr float kSpotReach = 0.65f;
constexpr float kThrowRange = 10.0f;
/// An official with the ball work to do keeps this far from the players while they are still about after the play.
constexpr float kKeepClear = 5.0f;
constexpr float kCatchTicks = 42.0f;
constexpr float kStillBallTicks = 43.0f;
/// While the game camera is in this mode a loose ball is left lying: the pick-up would play inside its shot.
constexpr int32_t kCameraModeNoPickUp = 14;

BallRecord* BallOfIndex(uint32_t index)
{
    return index < kBallCount ? &BallAt(static_cast<uint8_t>(index)) : nullptr;
}

/// Until the offense has been sent to its huddle the players of the play are still about the ball: the officials
/// keep clear of them. Once the teams are placed for the next play the ball work goes on whoever stands near, and a
/// side in possession that hurries up sends nobody to a huddle, so its ball work never waits.
bool PlayersStillAbout()
{
    const int32_t offense = ScrimOffenseSide();
    return !ScrimHurryUp(offense) && !TeamSentToHuddle(offense);
}

/// The visible player of either side nearest to the point; null when none is shown.
const FieldPlayer* NearestPlayerOfEitherSide(const core::Vec2T& point)
{
    float nearDistance = 0.0f;
    const FieldPlayer* nearest = NearestTeamPlayer(point, &nearDistance, 0);
    float otherDistance = 0.0f;
    const FieldPlayer* other = NearestTeamPlayer(point, &otherDistance, 1);
    if (other != nullptr && (nearest == nullptr || otherDistance < nearDistance))
        return other;
    return nearest;
}

bool WithinKeepClear(const FieldEntity& official, const FieldPlayer& player)
{
    return core::Vec2Distance(At(official), {player.position.x, player.position.y}) < kKeepClear;
}

/// He stands where he is, facing as he does, until the way is clear. His clip is left as it is: the wait is
/// checked every update, and the idle clip started anew each time would never play on.
void WaitWhereHeStands(FieldEntity& official)
{
    RequestSteer(official, 0, official.heading, official.heading, 0.0f);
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
                (void)Walk(official, ballAt, Toward(official, ballAt));  // arrival is judged by the distance, above
            }
        } else {
            const core::Angle back = Toward(official, ballAt) + core::kHalfTurn;
            const core::Vec2T point = {ballAt.x + 5.0f * core::AngleCos(back), ballAt.y + 5.0f * core::AngleSin(back)};
            (void)Walk(official, point, Toward(official, ballAt));  // arrival is judged by the distance, above
        }
        return 0;
    }
    if (distance <= kReach) {
        if (!BallIsAtRest(*ball)) {
            (void)Walk(official, At(official), official.heading);  // arrival is judged by the distance, above
        } else if (ActiveCameraMode() != kCameraModeNoPickUp) {
            official.heading = Toward(official, ballAt);
            PlayAction(official, kAnimTakeBall, 1);
            state.stage = 1;
        }
        ReplayRecorder* recorder = CurrentReplayRecorder();
        if (GetSetupOption92() == 0 && ReplayRecorder::IsRecording(recorder))
            ReplayRecorder::Signal(recorder, kReplayStop);
        return 0;
    }
    // A loose ball with a player over it after the play: he waits for the player to go rather than walk into him.
    if (const FieldPlayer* nearest = NearestPlayerOfEitherSide(ballAt);
        nearest != nullptr && WithinKeepClear(official, *nearest) && PlayersStillAbout()) {
        WaitWhereHeStands(official);
        return 0;
    }
    (void)Walk(official, ballAt, Toward(official, ballAt));  // arrival is judged by the distance, above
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
        // A defender close by while the players are still about: he waits for him to go before he spots the ball.
        float opponentDistance = 0.0f;
        if (NearestTeamPlayer(At(official), &opponentDistance, static_cast<uint8_t>(ScrimDefenseSide())) != nullptr &&
            opponentDistance < kKeepClear && PlayersStillAbout()) {
            WaitWhereHeStands(official);
            return 0;
        }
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
            (void)Walk(official, point, Toward(official, point));  // arrival is judged by the distance, above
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
            if (official.CurrentAnimId() == kAnimTurn && AnimEnded(official))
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
