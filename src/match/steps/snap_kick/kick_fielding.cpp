#include "match/steps/snap_kick/kick_fielding.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/contact/static_collision.h"
#include "match/assign/presnap/moves.h"
#include "match/engine/passing/catch_search.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/kick_permissions.h"
#include "match/people/player_ratings.h"
#include "match/people/players_block.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/game_options.h"
#include "match/steps/check_handlers.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/injury_effects.h"
#include "match/world/presnap/critical_moments.h"
#include "match/world/presnap/man_in_motion.h"
#include "match/world/presnap/pre_snap.h"
#include "match/world/presnap/strategies.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace match {
namespace {

constexpr uint8_t kOpRunWithBall = 1;
constexpr uint8_t kActionRun = 1;
constexpr uint8_t kActionFairCatch = 5;
constexpr uint8_t kActionLookLeft = 35;
constexpr uint8_t kActionLookRight = 36;
constexpr int32_t kConditionLowCatch = 27;
constexpr int32_t kConditionHighCatch = 26;
constexpr float kCatchReach = 120.0f;

constexpr float kLetGoX = 29.67f;
constexpr float kOutsideX = 24.67f;
constexpr float kMoveInX = 23.67f;
constexpr float kCutX = 27.17f;
constexpr float kPullBack = 1.25f;
constexpr float kDeepestAimY = 59.25f;

constexpr float kMinimumFraction = 0.46f;
constexpr float kOverheadFraction = 0.8f;
constexpr float kUnderBallReach = 0.25f;
constexpr float kSlowdownReach = 10.0f;
constexpr float kSlowdownFar = 35.0f;
constexpr float kSlowdownRate = 0.028571429f;
constexpr float kSteadyRunFraction = 0.25f;

constexpr uint16_t kAnimGetUp = 74;
constexpr int32_t kReplayStop = 3;

constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * (static_cast<float>(core::kFullTurn) / 360.0f));
}

FieldPlayer* PlayerOf(AssignEntity& entity)
{
    return PlayerRecordAt(entity.side, entity.index);
}

core::Angle Bearing(core::Vec3T from, core::Vec3T to)
{
    return core::AngleAtan2(to.y - from.y, to.x - from.x);
}

core::Angle TurnBetween(core::Angle a, core::Angle b)
{
    const core::Angle d = (a - b) & core::kAngleMask;
    return d > core::kHalfTurn ? core::kFullTurn - d : d;
}

float Ground(core::Vec3T a, core::Vec3T b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool UserSteered(const FieldPlayer& player)
{
    return (player.flags & kPlayerUserSteered) != 0;
}

uint8_t& PendingAction(FieldPlayer& player)
{
    return PlayStateOf(player).pendingAction;
}

/// Keeps a computer fielder's aim on the field; false when the kick is going out and he is already wide, so he
/// lets it go.
bool KeepAimInField(const FieldPlayer& player, const core::Vec3T& ballPosition, core::Vec3T& aim)
{
    const float side = aim.x >= 0 ? 1.0f : -1.0f;
    const float aimOut = aim.x * side;
    const float playerOut = player.position.x * side;
    if (aimOut > kLetGoX && playerOut > kOutsideX)
        return false;
    if (aimOut > kMoveInX && playerOut < aimOut) {
        if (aimOut > kCutX) {
            // Back along the flight to where it crosses the cut line.
            const float share = (kCutX * side - ballPosition.x) / (aim.x - ballPosition.x);
            aim.y = ballPosition.y + (aim.y - ballPosition.y) * share;
            aim.x = kCutX * side;
        }
        const float toPlayer = Ground(aim, player.position);
        if (toPlayer > 0) {
            const float pull = std::min(kPullBack, toPlayer) / toPlayer;
            aim.x += (player.position.x - aim.x) * pull;
            aim.y += (player.position.y - aim.y) * pull;
        }
    }
    aim.y = std::min(aim.y, kDeepestAimY);
    return true;
}

/// Whether the player's strategies hold the condition and it applies now. The test alone only says whether a held
/// condition applies: asked of every player, it held conditions 26 and 27 for all of them.
bool Holds(const FieldPlayer& player, int32_t condition)
{
    return ConditionListHas(player.strategy.codes, condition) && ConditionTest(player, condition);
}

/// The speed fraction that gets him to the aim as the ball comes down, and whether he must run flat out.
float ArrivalFraction(const FieldPlayer& player, const BallRecord& ball, const core::Vec3T& aim, bool& flatOut)
{
    const float ticks = std::max(ball.timeToLand, 1.0f);
    const float needed = Ground(player.position, aim) / ticks;
    const float top = kReferenceTopSpeed * static_cast<float>(player.RatingOf(Rating::Speed)) / 255.0f;
    flatOut = top <= 0 || needed >= top;
    return flatOut ? 1.0f : needed / top;
}

/// Runs him to the aim so that he arrives as the ball does; answers the speed fraction that takes.
float RunUnderBall(FieldPlayer& player, const BallRecord& ball, const core::Vec3T& aim)
{
    bool flatOut = false;
    const float fraction = ArrivalFraction(player, ball, aim, flatOut);
    const core::Angle toAim = Bearing(player.position, aim);
    // An aim straight up the field from him is run at with more pace, so that he meets the ball moving upfield.
    const bool upField = TurnBetween(toAim, core::kQuarterTurn) < Degrees(45.0f);
    const float minimum = upField ? kOverheadFraction : kMinimumFraction;
    core::Angle facing = player.heading;
    if (fraction >= kSteadyRunFraction || flatOut) {
        if (TurnBetween(toAim, player.heading) < Degrees(15.0f))
            PendingAction(player) = kActionRun;
        facing = toAim;
        if (TurnBetween(toAim, player.heading) > Degrees(135.0f)) {
            facing = player.heading + Degrees(134.0f);
            if (TurnBetween(facing, toAim) > core::kQuarterTurn)
                facing -= core::kHalfTurn;
        }
    } else {
        const core::Angle toBall = Bearing(player.position, ball.position);
        if (TurnBetween(toBall, player.heading) >= Degrees(5.0f))
            facing = toBall;
    }
    // The steer request goes with the mode: a fielder who moves one way and watches the ball another is steered by
    // the motion step's turn-to-direction, which only a request that names it reaches.
    RequestSteer(player, static_cast<uint8_t>(RequestMode::Strafe), toAim, facing, std::max(fraction, minimum));
    return fraction;
}

}  // namespace

FieldCatchGroups FieldCatchGroupsOf(const FieldPlayer& player, const core::Vec3T& aim)
{
    const bool facingBack = TurnBetween(player.heading, Degrees(270.0f)) < Degrees(60.0f);
    const bool short_ = aim.y - ScrimBallSpot().y < 2.0f;
    FieldCatchGroups groups{0, facingBack || short_ ? 2 : 3};
    if (Holds(player, kConditionLowCatch))
        return {0, 1};
    if (Holds(player, kConditionHighCatch))
        groups = {2, 3};
    return groups;
}

uint8_t FieldKickStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    FieldKickWork& work = player->work.fieldKick;
    work.bestTime = std::numeric_limits<int32_t>::max();
    work.userSteeredLatch = 0;
    work.userSteeredNow = UserSteered(*player) ? 1 : 0;
    return 0;
}

uint8_t FieldKickUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    const uint8_t ballIndex = entity.script[0].bytes[1];
    if (player == nullptr || ballIndex >= kBallCount)
        return 1;
    BallRecord& ball = BallAt(ballIndex);
    core::Vec3T aim{};
    static_cast<void>(BallAimPoint(&ball, aim));
    FieldKickWork& work = player->work.fieldKick;
    const bool steered = UserSteered(*player);
    if (work.userSteeredNow != 0 && !steered)
        work.userSteeredLatch = 1;
    work.userSteeredNow = steered ? 1 : 0;
    if (!steered && !KeepAimInField(*player, ball.position, aim))
        return 1;
    if (ball.state != static_cast<int32_t>(BallState::Pass)) {
        if (BallHeldBy(player) != &ball) {
            player->request.mode = static_cast<uint8_t>(RequestMode::TurnAndRun);
            player->request.direction = player->movementDirection;
            player->request.facing = player->movementDirection;
            player->request.speed = player->speed * kSpeedToFraction;
            return 1;
        }
        // The catch or the pick-up that put the ball in his hands has already settled the possession and its
        // events; what is left to him is to run with it.
        AssignReplace(AssignKind::Player, player->script.data(), AssignmentCommand{{kOpRunWithBall, 0, 0, 0}}, entity);
        return 1;
    }
    const FieldCatchGroups groups = FieldCatchGroupsOf(*player, aim);
    const CatchMoveRef move = FindCatchMove(*player, ball, groups.first, groups.last, kCatchReach, nullptr,
                                            CatchContestLevel(*player), nullptr);
    if (move != kNoCatchMove && StartCatchAttempt(*player, move, ballIndex))
        return 0;
    uint8_t& action = PendingAction(*player);
    float fraction = 0;
    if (steered && action != kActionRun && action != kActionFairCatch && FairCatchAllowed() && FairCatchTest(*player)) {
        action = kActionFairCatch;
    } else {
        KickAimContactShift(*player, aim);
        // While the ball is still on its way he runs to meet it; once it comes down just ahead of him he steps to
        // the ball itself.
        if (KickBallAim(*player)) {
            fraction = RunUnderBall(*player, ball, aim);
        } else {
            player->request.mode = static_cast<uint8_t>(RequestMode::TurnAndRun);
            player->request.direction = Bearing(player->position, ball.position);
            player->request.facing = player->request.direction;
            player->request.speed = 0;
        }
        KickBallSlowdown(*player);
    }
    if (action != kActionFairCatch)
        KickReturnAction(*player, fraction);
    return 0;
}

uint8_t SnapperStart(AssignEntity& entity)
{
    return WaitForSignalUpdate(entity);
}

bool KickBallAim(FieldPlayer& player)
{
    const BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return true;
    core::Vec3T aim{};
    static_cast<void>(BallAimPoint(ball, aim));
    const core::Vec3T ground{ball->position.x, ball->position.y, 0};
    if (Ground(ground, aim) > kUnderBallReach)
        return true;
    const core::Angle ballToAim = Bearing(ground, aim);
    const core::Angle playerToBall = Bearing(player.position, ground);
    const bool inLine = TurnBetween(ballToAim, playerToBall) < Degrees(15.0f);
    const bool facing = TurnBetween(player.heading, playerToBall + core::kHalfTurn) < Degrees(25.0f);
    const bool ahead = Ground(player.position, aim) < Ground(player.position, ground);
    return !(inLine && facing && ahead);
}

void KickBallSlowdown(FieldPlayer& player)
{
    const BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return;
    core::Vec3T aim{};
    static_cast<void>(BallAimPoint(ball, aim));
    const core::Vec3T ground{ball->position.x, ball->position.y, 0};
    const float d = Ground(player.position, ground);
    const bool inView = TurnBetween(Bearing(player.position, ground), player.heading) < Degrees(160.0f);
    if (Ground(player.position, aim) < kSlowdownReach && inView && d < kSlowdownFar)
        player.request.speed = std::min(player.request.speed, 1.0f - d * kSlowdownRate);
}

void KickReturnAction(FieldPlayer& player, float fraction)
{
    const BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return;
    core::Vec3T aim{};
    static_cast<void>(BallAimPoint(ball, aim));
    const core::Angle toAim = Bearing(player.position, aim);
    const core::Angle flight = Bearing({0, 0, 0}, ball->velocity);
    uint8_t& action = PendingAction(player);
    // No fair catch is asked for here when the heading to the aim differs from the flight's: the two all but always
    // differ, so the request would wave off every ball a fielder runs to; a person asks for it in the update.
    const core::Angle offFacing = TurnBetween(flight, player.heading);
    if (offFacing > Degrees(35.6f) && ball->state == static_cast<int32_t>(BallState::Pass)) {
        const bool counterClockwise = ((flight - player.heading) & core::kAngleMask) < core::kHalfTurn;
        action = counterClockwise ? kActionLookLeft : kActionLookRight;
    }
    const bool moving = player.speed > 0;
    if (moving && TurnBetween(toAim, player.heading) < Degrees(15.0f) && fraction > 0.8f)
        action = kActionRun;
}

bool FairCatchTest(FieldPlayer& player)
{
    const BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return false;
    core::Vec3T aim{};
    static_cast<void>(BallAimPoint(ball, aim));
    const core::Angle flight = Bearing({0, 0, 0}, ball->velocity);
    if (TurnBetween(player.heading, flight + core::kHalfTurn) >= Degrees(25.0f))
        return false;
    if (TurnBetween(Bearing(ball->position, player.position), flight) >= Degrees(10.0f))
        return false;
    const float speedRating = static_cast<float>(player.RatingOf(Rating::Speed)) / 255.0f;
    const float t = Ground(player.position, aim) / ((speedRating * 0.7f + 0.3f) * kReferenceTopSpeed);
    const float ballSpeed = std::hypot(ball->velocity.x, ball->velocity.y, ball->velocity.z);
    const float h = ballSpeed > 0 ? Ground(ball->position, aim) / ballSpeed : 0.0f;
    return t < h - 2.5f || (t < 12.0f && h < 12.0f) || Ground(player.position, aim) < 7.0f;
}

void KickAimContactShift(FieldPlayer& player, core::Vec3T& aim)
{
    constexpr uint8_t kBallContact = 9;
    const CldContactRecord& record = ContactRecordOf(player);
    if (record.kinds[0] != kBallContact)
        return;
    // The record keeps where the contact touched him; the aim moves by that point's offset from him.
    aim.x += record.contactValues[0] - player.position.x;
    aim.y += record.contactValues[1] - player.position.y;
}

tdb::DbResult PlayerReset(FieldPlayer& player)
{
    if (GetSetupOption92() == 0)
        static_cast<void>(ReplayRecorder::Signal(CurrentReplayRecorder(), kReplayStop));
    // A failed load keeps the ratings he had and is reported; the rest of the reset still puts him back in play.
    const tdb::DbResult loaded = LoadPlayerRatings(player.playerId, player.ratings, player.baseRatings);
    if (loaded == tdb::DbResult::Ok)
        ComputePlayerGameRatings(player.ratings, player.team, player);
    InjuryTakeOffDone();
    PlayerPlaceAtSpot(player);
    // Placing him aborted his script; the pre-snap commands of his side give him his part in the play again.
    PlayerQueuePreSnapCommands(player);
    MotionManReset();
    const anim::AnimTracks tracks{player.tracks.data(), player.tracks.size()};
    anim::AnimLayersStopAll(player.layers, player.trackList, tracks, &player);
    anim::AnimLayersPlay(player.layers, player.trackList, tracks, kAnimGetUp, 1.0f, &player);
    return loaded;
}

}  // namespace match
