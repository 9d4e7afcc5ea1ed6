/*
 * Runs a kicker from his set through the kick, and a returner under the ball until he catches it
 * or signals a fair catch. Each step is a group of start, update and interrupt handlers on an
 * AssignEntity: start clears the step's state in the player's work area, update advances it a
 * stage at a time and returns 1 when finished, and interrupt returns 0 to refuse. The set and the
 * kicks share one KickState and its stage field, each with its own stage numbering. Animation
 * flags drive the kick: the event flag marks foot on ball, the done flag ends a clip.
 */
#include "match/steps/snap_kick/kicking_steps.h"

#include "match/assign/commands/steer_requests.h"
#include "match/assign/contact/knock_downs.h"
#include "match/world/people/motion.h"

#include "anim/figure_skeleton.h"
#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "franchise/data/game_state.h"
#include "match/assign/anim/second_layers.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/contact/static_collision.h"
#include "match/engine/blocking/interaction_update.h"
#include "match/engine/kicking/kick_launch.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/catch_search.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/steering.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/rules/penalty_rules.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/people/staff_roster.h"
#include "match/steps/check_handlers.h"
#include "match/steps/snap_kick/snap_steps.h"
#include "match/world/ball/ball.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/presnap/pre_snap.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace match {
namespace {

constexpr uint8_t kOpKickerSet = 44;
constexpr uint8_t kOpKickOff = 45;
constexpr uint8_t kOpHolder = 53;
constexpr uint8_t kOpFieldLooseBall = 57;
constexpr uint8_t kOpDive = 12;
constexpr uint8_t kOpAfterWhistle = 49;
constexpr uint8_t kOpWait = 51;
constexpr uint8_t kOpCarryToTee = 79;
constexpr uint8_t kOpStance = 9;
constexpr uint8_t kOpStanceAlt = 86;
constexpr uint8_t kWaitBeforeStance = 22;  ///< 0.7 seconds

constexpr uint16_t kAnimKickerSet = 26;
constexpr uint16_t kAnimKick = 39;
constexpr uint16_t kAnimTurn = 100;
constexpr uint16_t kSecondLayerKick = 6;
constexpr uint16_t kSecondLayerKickVariant = 3;

constexpr uint8_t kSetVariantPose = 2;
constexpr uint8_t kSetVariantReady = 1;
constexpr uint8_t kSetVariantIdle = 3;
constexpr uint8_t kSetVariantWave = 4;
constexpr uint8_t kIdlePoseVariant = 4;
constexpr uint8_t kMaxIdleGestures = 3;
constexpr int32_t kIdleGestureOdds = 360;

constexpr uint32_t kFlagKickSet = 0x10;
constexpr float kDeepKickerY = -59.0f;
constexpr float kWalkUpSpeed = 0.3f;
constexpr float kTeeTolerance = 0.3f;
constexpr float kFootReach = 0.6f;
constexpr float kHolderAimDrop = 0.1f;
constexpr int32_t kSoundFakeKick = 42;
constexpr float kRoughingForce = 8916.83f;
constexpr float kRunningIntoForce = 2972.28f;

constexpr int32_t kCatchSearchLimit = 120;
constexpr int16_t kWaveTicks = 60;
constexpr uint8_t kStyleWaveMoving = 30;
constexpr uint8_t kStyleWaveStanding = 29;
constexpr uint8_t kStyleSignalMoving = 32;
constexpr uint8_t kStyleSignalStanding = 31;
constexpr uint8_t kStyleMoving = 1;

constexpr float kReturnSidelineX = 26.1667f;
constexpr float kFieldLimitY = 58.0f;
constexpr float kReturnerInsideX = 26.67f;
constexpr float kDeepPuntY = -40.0f;

// Begin must stay 0: KickStartAs sets no stage and relies on the cleared KickState to start there.
enum class KickStage : uint8_t { Begin = 0, Start = 1, RunUp = 2, FollowThrough = 3, Settle = 4 };
// Stored in the same field as KickStage, so a value means something only together with the step
// that is running: 2 is Ready in the set but RunUp in a kick.
enum class SetStage : uint8_t { Walk = 1, Ready = 2, Posed = 3, Idle = 4 };

FieldPlayer* PlayerOf(AssignEntity& entity)
{
    return PlayerRecordAt(entity.side, entity.index);
}

// Builds the handle the script calls need for code that starts from a player and was not handed an
// entity, such as PrepareKickOffBall.
AssignEntity EntityOf(FieldPlayer& player)
{
    return {player.script.data(), player.team, player.index, &player};
}

// Reads the last result, not the current down, so it stays true through the set and the free kick
// that follow until another result replaces it.
bool AfterSafety()
{
    constexpr int8_t kSafetyResultKind = -2;
    return ScrimLastResultKind() == kSafetyResultKind;
}

// Both links are written after the reset and before the clip starts, so the clip starts with them
// in place. Keep that order.
void Play(FieldPlayer& player, uint16_t animId, uint8_t variant, uint8_t second)
{
    EntityResetAnimation(player);
    player.links[0] = variant;
    player.links[1] = second;
    const anim::AnimTracks tracks{player.tracks.data(), player.tracks.size()};
    anim::AnimLayersPlay(player.layers, player.trackList, tracks, animId, 1.0f, &player);
}

void KickerTakeSetPose(FieldPlayer& player, uint8_t poseVariant)
{
    Play(player, kAnimKickerSet, kSetVariantPose, poseVariant);
    const anim::AnimTracks tracks{player.tracks.data(), player.tracks.size()};
    const int32_t track = anim::AnimTrackStrongest(kAnimKickerSet, tracks, player.trackList);
    // A negative track means none was found; without the test the cast to size_t would turn it
    // into a huge index.
    if (track >= 0)
        anim::AnimTrackSetEnabled(tracks[static_cast<size_t>(track)], SideSpotRemapActive(player.team));
    player.flags &= ~kPlayerAnimDone;
    player.flags |= kPlayerSetPose;
}

/// The request's mode is the steer request too: the motion steps him by it whatever clip the locomotion picks, a
/// side-step or a cut as much as the run.
void Request(FieldPlayer& player, RequestMode mode, core::Angle direction, float speed)
{
    RequestSteerMode(player, static_cast<uint8_t>(mode));
    player.request.direction = direction;
    player.request.facing = direction;
    player.request.speed = speed;
}

// Only mode and speed change; the direction and facing of the last request stay in place.
void Stand(FieldPlayer& player)
{
    player.request.mode = static_cast<uint8_t>(RequestMode::Stand);
    player.request.speed = 0.0f;
}

float Distance2(core::Vec3T a, core::Vec3T b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

core::Angle Bearing(core::Vec3T from, core::Vec3T to)
{
    return core::AngleAtan2(to.y - from.y, to.x - from.x);
}

/// The unsigned turn between two headings, 0..half a turn.
core::Angle TurnBetween(core::Angle a, core::Angle b)
{
    // The mask wraps a negative difference into one full turn. For 10 and 350 degrees, a - b is
    // -340 and wraps to 20; the other way round gives 340, which the next line folds back to 20.
    const core::Angle d = (a - b) & core::kAngleMask;
    return d > core::kHalfTurn ? core::kFullTurn - d : d;
}

constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * (static_cast<float>(core::kFullTurn) / 360.0f));
}

/// The holder of a place kick: the kicking side's player in the quarterback slot.
FieldPlayer* KickHolder(const FieldPlayer& kicker)
{
    // The result can be null, so callers test it before use.
    return PlayerFindByRole(kicker.team, static_cast<uint8_t>(PositionCode::QB), 0);
}

PlayKind KickKindFromBallRole(const FieldPlayer& player)
{
    // A safety outranks the ball role. After that only a kick from behind or an onside kick keeps
    // its own kind, and any other role counts as a plain kick-off.
    if (AfterSafety())
        return PlayKind::SafetyFreeKick;
    const PlayKind role = PlayerBallRole(player);
    if (role == PlayKind::KickBehind || role == PlayKind::OnsideKick)
        return role;
    return PlayKind::KickOff;
}

uint8_t KickStartAs(AssignEntity& entity, PlayKind kind, uint8_t fake)
{
    FieldPlayer* player = PlayerOf(entity);
    // Returning 1 here leaves KickState untouched, so a second scrimmage kick cannot begin once
    // one is away.
    if (player == nullptr || ScrimFlag(ScrimBit::ScrimmageKickAway))
        return 1;
    KickState& state = player->work.kick;
    state = {};
    state.kind = static_cast<uint8_t>(kind);
    state.fake = fake;
    return 0;
}

// ---- the kick's stages

void StartKickAnimation(FieldPlayer& player, KickState& state)
{
    const auto kind = static_cast<PlayKind>(state.kind);
    Play(player, kAnimKick, KickRoleTable(state.kind), state.fake != 0 ? 1 : 2);
    PlayerPlayAnimWith(player, kSecondLayerKick, kSecondLayerKickVariant);
    // RunUp waits for the event flag and FollowThrough for the done flag. One left over from the
    // previous clip would strike the ball on the first run-up step or end the follow-through at
    // once.
    player.flags &= ~(kPlayerAnimEvent | kPlayerAnimDone);
    Stand(player);
    // Other kinds keep a zero velocity here: a place kicker gets his from ReaimAtHeldBall, and a
    // punter is not carried toward the ball by RunUp at all.
    const bool runsAtBall = kind == PlayKind::KickOff || kind == PlayKind::KickBehind || kind == PlayKind::OnsideKick;
    state.runUpVelocity = {0, 0, 0};
    const BallRecord* ball = CurrentBall();
    // The time must be positive because it is the divisor below. A ball 6 yards ahead of the start
    // with a time of 30 gives 0.2, which RunUp adds to the position on each update.
    if (runsAtBall && ball != nullptr && state.runUpTime > 0) {
        for (size_t axis = 0; axis < 3; ++axis) {
            const float to = axis == 0 ? ball->position.x : axis == 1 ? ball->position.y : ball->position.z;
            state.runUpVelocity[axis] = (to - state.runUpStart[axis]) / state.runUpTime;
        }
    }
}

/// The holder's ball moves as he takes the snap, so the run-up keeps aiming at it for the time that is left.
void ReaimAtHeldBall(FieldPlayer& player, KickState& state)
{
    // The clock runs even while the holder has no ball. Until he holds it the velocity stays as it
    // was, zero from the start, so the kicker waits; once the time is used up the last velocity is
    // kept and the division is skipped.
    state.runUpTime -= static_cast<float>(kStepTicks);
    const BallRecord* ball = CurrentBall();
    FieldPlayer* holder = KickHolder(player);
    if (state.runUpTime <= 0 || ball == nullptr || holder == nullptr || BallHeldBy(holder) != ball)
        return;
    const core::Vec3T target{ball->position.x, ball->position.y, ball->position.z - kHolderAimDrop};
    // Measured from where the kicker is now, not from the start of the run: 3 yards left with a
    // time of 15 gives 0.2.
    state.runUpVelocity = {(target.x - player.position.x) / state.runUpTime,
                           (target.y - player.position.y) / state.runUpTime,
                           (target.z - player.position.z) / state.runUpTime};
}

void FootMeetsBall(FieldPlayer& player, KickState& state)
{
    const auto kind = static_cast<PlayKind>(state.kind);
    // A fake plays its sound and leaves the ball alone; RunUp still moves on to the
    // follow-through, so the clip ends in the normal way.
    if (state.fake != 0) {
        SoundEventPostPerson(kSoundFakeKick, player);
        return;
    }
    FieldPlayer* holder = kind == PlayKind::PlaceKick ? KickHolder(player) : nullptr;
    // A holder whose current command is no longer the hold has gone on to something else, so the
    // ball is not kicked. For kinds without a holder the pointer is null and this test is passed
    // over.
    if (holder != nullptr && holder->script[0].Opcode() != kOpHolder)
        return;
    BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return;
    // KickContact answers true for a miss, hence the negation. Without a holder it answers false,
    // so punts and tee kicks launch here every time, and only a missed place kick leaves the ball
    // to the holder.
    if (!KickContact(state, *ball, player, holder))
        LaunchKick(player, kind);
    else if (holder != nullptr)
        static_cast<void>(HolderTakesBall(*holder));
}

uint8_t RunUp(FieldPlayer& player, KickState& state)
{
    if (static_cast<PlayKind>(state.kind) == PlayKind::PlaceKick)
        ReaimAtHeldBall(player, state);
    // The run-up is aimed at the ball in three dimensions, but the kicker runs on the ground: rising toward a held
    // ball, or sinking toward one on the tee, would leave him floating or buried for the rest of the match.
    player.position.x += state.runUpVelocity[0];
    player.position.y += state.runUpVelocity[1];
    // The event is used once: clearing it and changing the stage together keep the ball from being
    // struck twice. From the next update on, the run-up velocity is no longer applied.
    if ((player.flags & kPlayerAnimEvent) != 0) {
        FootMeetsBall(player, state);
        player.flags &= ~kPlayerAnimEvent;
        state.stage = static_cast<uint8_t>(KickStage::FollowThrough);
    }
    return 0;
}

// Called on each follow-through update until one contact has been judged. It weighs the kicker's
// strongest opposing contact and calls for roughing, running into the kicker, or nothing.
void KickerContactCheck(FieldPlayer& kicker, KickState& state)
{
    if (state.fake != 0 || state.contactChecked != 0)
        return;
    const BallRecord* ball = CurrentBall();
    const int32_t ballState = ball != nullptr ? ball->state : -1;
    const bool kicked =
        ballState == static_cast<int32_t>(BallState::Punt) || ballState == static_cast<int32_t>(BallState::GoalKick);
    // The ball must be in flight as a punt or a goal kick from scrimmage; kick-offs get no such
    // check, and neither does a punt on a try.
    if (!kicked || ScrimDown() == kDownKickOff)
        return;
    if (ballState == static_cast<int32_t>(BallState::Punt) && ScrimDown() == kDownTry)
        return;
    CldContactRecord& record = ContactRecordOf(kicker);
    FieldPlayer* partner = AsPlayer(EntityFromHandle(record.strongestOpponent));
    const uint8_t contactKind = record.kinds[0];
    // Contact kinds 2, 4, 6 and anything above 7 do not count. These returns come before
    // contactChecked is set, so a later contact can still be judged.
    if (partner == nullptr || contactKind == 2 || contactKind == 4 || contactKind == 6 || contactKind > 7)
        return;
    if (kicker.team != ScrimOffenseSide())
        return;
    // Set before the force is weighed, so the first contact that gets this far is the only one
    // judged, even if it is too light for a penalty.
    state.contactChecked = 1;
    const float force = record.largest;
    const bool dives = partner->script[0].Opcode() == kOpDive && (partner->flags & kPlayerDown) == 0;
    // A dive by a player still on his feet is roughing at any force. Otherwise 9000 is roughing,
    // 5000 is running into the kicker and 2000 is nothing.
    if (dives || force > kRoughingForce) {
        if (PushKnockDownFromContact(kicker, *partner))
            state.hitReactionQueued = 1;
        RoughingKickerCheck(*partner);
    } else if (force > kRunningIntoForce) {
        RunningIntoKickerCheck(*partner);
    }
}

}  // namespace

// ---- the kicker's set (44)

uint8_t KickerSetStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    // The set can only begin before the play; in any other phase the step ends without touching
    // the player.
    if (player == nullptr || CurrentPlayPhase() != PlayPhase::PrePlay)
        return 1;
    const uint8_t role = player->script[0].bytes[1];
    if (role == static_cast<uint8_t>(PlayKind::PlaceKick))
        player->flags |= kFlagKickSet;
    KickState& state = player->work.kick;
    state = {};
    state.poseVariant = KickRoleTable(role);
    // Variant 3 has no set pose of its own here and shares that of 2.
    if (state.poseVariant == 3)
        state.poseVariant = 2;
    state.stage = static_cast<uint8_t>(SetStage::Walk);
    // A kicker whose set clip is already pending, or whose command has 1 in its third byte, skips
    // the walk and goes straight to the pose.
    if (anim::AnimLayersPendingAnim(player->layers) == kAnimKickerSet || player->script[0].bytes[2] == 1) {
        KickerTakeSetPose(*player, state.poseVariant);
        state.stage = static_cast<uint8_t>(SetStage::Posed);
    }
    return 0;
}

uint8_t KickerSetUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    static_cast<void>(QueueAfterPlayReaction(*player, 1));  // queued only after the whistle
    KickState& state = player->work.kick;
    switch (static_cast<SetStage>(state.stage)) {
    case SetStage::Walk: {
        const BallRecord* ball = CurrentBall();
        // After a safety PrepareKickOffBall puts the ball in the kicker's hands, so waiting for it
        // to be spotted would keep him walking up.
        const bool ballReady =
            (ball != nullptr && ball->state == static_cast<int32_t>(BallState::Spotted)) || AfterSafety();
        // A kicker too deep walks upfield first: at y = -62 he moves at 0.3 toward positive y
        // until he passes -59. Only then is the ball looked at, and on a kick-off he also waits
        // for his whole side to be set.
        if (player->position.y < kDeepKickerY) {
            Request(*player, RequestMode::TurnAndRun, core::kQuarterTurn, kWalkUpSpeed);
        } else if (ballReady && (ScrimDown() != kDownKickOff || OffenseAllPlayersSet())) {
            Play(*player, kAnimKickerSet, kSetVariantReady, 0xFF);
            Stand(*player);
            state.stage = static_cast<uint8_t>(SetStage::Ready);
        }
        break;
    }
    // Both stages play one clip and then go to the set pose, so they share the wait for its end.
    case SetStage::Ready:
    case SetStage::Idle:
        player->flags &= ~kFlagKickSet;
        if ((player->flags & kPlayerAnimDone) != 0) {
            KickerTakeSetPose(*player, state.poseVariant);
            state.stage = static_cast<uint8_t>(SetStage::Posed);
        }
        break;
    case SetStage::Posed:
        // The random draw stands last so that the Game stream advances only for a kicker who may
        // still gesture. The chance is about one in 360 on each update, with at most three
        // gestures in a set.
        if (state.poseVariant == kIdlePoseVariant && state.idleGestures < kMaxIdleGestures &&
            core::RandomInRange(core::RandomStream::Game, kIdleGestureOdds) == 0) {
            ++state.idleGestures;
            Play(*player, kAnimKickerSet, kSetVariantIdle, 0xFF);
            // The Idle stage ends on this flag; left set, it would cut the gesture off on the next
            // update.
            player->flags &= ~kPlayerAnimDone;
            state.stage = static_cast<uint8_t>(SetStage::Idle);
        }
        break;
    }
    return 0;
}

uint8_t KickerSetInterrupt(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    // A kicker caught in the middle of a gesture goes back to his pose first, so the next step
    // takes over from the set.
    if (player->work.kick.stage == static_cast<uint8_t>(SetStage::Idle))
        KickerTakeSetPose(*player, player->work.kick.poseVariant);
    player->flags &= ~kFlagKickSet;
    return 1;
}

// ---- the kicks (45, 54, 55)

uint8_t KickOffStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    // Tested here because the kind is worked out from the player before KickStartAs makes its own
    // null test.
    if (player == nullptr)
        return 1;
    return KickStartAs(entity, KickKindFromBallRole(*player), 0);
}

uint8_t PlaceKickStart(AssignEntity& entity)
{
    // Byte 1 of this command is the fake flag, and so it is for the punt; in the set command the
    // same byte is the kick's role.
    return KickStartAs(entity, PlayKind::PlaceKick, entity.script[0].bytes[1]);
}

uint8_t PuntStart(AssignEntity& entity)
{
    return KickStartAs(entity, PlayKind::Punt, entity.script[0].bytes[1]);
}

uint8_t KickUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    KickState& state = player->work.kick;
    switch (static_cast<KickStage>(state.stage)) {
    case KickStage::Begin:
        // Uses one update without moving or animating him. Until it has run, KickInterrupt can
        // drop the kick at once.
        state.stage = static_cast<uint8_t>(KickStage::Start);
        return 0;
    case KickStage::Start:
        StartKickAnimation(*player, state);
        state.stage = static_cast<uint8_t>(KickStage::RunUp);
        return 0;
    case KickStage::RunUp:
        return RunUp(*player, state);
    case KickStage::FollowThrough:
        KickerContactCheck(*player, state);
        if ((player->flags & kPlayerAnimDone) != 0)
            state.stage = static_cast<uint8_t>(KickStage::Settle);
        return 0;
    // An unknown stage also ends here, so a bad value finishes the step instead of holding the
    // player in it.
    case KickStage::Settle:
    default:
        PlayerSettleAnimation(*player);
        Request(*player, RequestMode::TurnAndRun, player->heading, 0.0f);
        return 1;
    }
}

uint8_t KickInterrupt(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    KickState& state = player->work.kick;
    // A kick under way is not dropped: it is sent to Settle and the interrupt refused, and the
    // next update settles the animation and ends the step. A kick not yet begun, or one with a
    // knock-down queued, gives way now.
    if (state.stage != static_cast<uint8_t>(KickStage::Begin) && state.hitReactionQueued == 0) {
        state.stage = static_cast<uint8_t>(KickStage::Settle);
        return 0;
    }
    PlayerSettleAnimation(*player);
    return 1;
}

bool KickContact(KickState& state, BallRecord& ball, FieldPlayer& kicker, FieldPlayer* holder)
{
    if (static_cast<PlayKind>(state.kind) != PlayKind::PlaceKick || holder == nullptr)
        return false;
    const int32_t bone = kicker.handedness != 0 ? anim::kBoneLeftBall : anim::kBoneRightBall;
    core::Vec3T foot{};
    EntityBonePosition(kicker, bone, foot, nullptr);
    // The test is a box, not a sphere: off by 0.5 on all three axes still hits, though that is
    // 0.87 in a straight line, while 0.6 on a single axis misses.
    const bool hits = std::fabs(foot.x - ball.position.x) < kFootReach &&
                      std::fabs(foot.y - ball.position.y) < kFootReach &&
                      std::fabs(foot.z - ball.position.z) < kFootReach;
    return !hits;
}

void PrepareKickOffBall(FieldPlayer& player)
{
    if (ScrimDown() != kDownKickOff)
        return;
    BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return;
    const FieldPoint spot = ScrimBallSpot();
    // Within 0.3 yard of the spot counts as resting: off by 0.2 both ways is 0.28 and stays, off
    // by 0.3 and 0.1 is 0.32 and is placed again.
    const bool resting = ball->state == static_cast<int32_t>(BallState::Spotted) &&
                         std::hypot(ball->position.x - spot.x, ball->position.y - spot.y) <= kTeeTolerance;
    if (resting)
        return;
    AssignEntity entity = EntityOf(player);
    if (AfterSafety()) {
        BallGiveTo(*ball, player);
        if (player.handedness != 0)
            PlayerSetCarryArm(player, 1);
        return;
    }
    // Taking the command off the head uncovers one that has not been started, so the new head is
    // started before anything else is added to the script.
    if (player.script[0].Opcode() == kOpAfterWhistle) {
        AssignRemoveOpcode(AssignKind::Player, player.script.data(), kOpAfterWhistle);
        AssignStartHead(AssignKind::Player, player.script.data(), entity);
    }
    // With a controller on either side the ball goes straight onto the tee; otherwise the kicker
    // is given a command to carry it there.
    if (SideHasController(0) || SideHasController(1)) {
        PlaceBallOnTee();
        return;
    }
    AssignPush(AssignKind::Player, player.script.data(), AssignmentCommand{{kOpCarryToTee, 0, 0, 0}}, entity);
    for (size_t slot = 0; slot < player.script.size(); ++slot) {
        const uint8_t op = player.script[slot].Opcode();
        if (op == kOpStance || op == kOpStanceAlt) {
            AssignInsertAt(AssignKind::Player, player.script.data(),
                           AssignmentCommand{{kOpWait, kWaitBeforeStance, 0, 0}}, entity, static_cast<uint16_t>(slot));
            // One wait is enough, and the loop has to stop: the insertion moves the stance a slot
            // further on, where the next pass would find it again.
            break;
        }
    }
}

// ---- the returner (46)

namespace {

BallRecord* ReturnBall(const AssignEntity& entity)
{
    // The index comes from the command, so it is checked against kBallCount; null makes the
    // returner's update end the step.
    const uint8_t index = entity.script[0].bytes[1];
    return index < kBallCount ? &BallAt(index) : nullptr;
}

bool Waving(const ReturnKickState& state)
{
    // Only the two signal styles count, not the wave styles 29 and 30 that run on waveTimer.
    return state.pendingRunStyle == kStyleSignalStanding || state.pendingRunStyle == kStyleSignalMoving;
}

void ClearStyleUnlessWaving(ReturnKickState& state)
{
    if (!Waving(state))
        state.pendingRunStyle = 0;
}

bool IsPuntInFlight(const BallRecord& ball)
{
    // A punt used as the free kick on a kick-off down is left out, so it does not get the
    // scrimmage punt rules in AdjustReturnSpot.
    return ball.state == static_cast<int32_t>(BallState::Punt) && ScrimDown() != kDownKickOff;
}

bool MovingStyle(const FieldPlayer& player)
{
    // Looks at the requested style as well as the current one, so a change to moving counts before
    // the motion has caught up.
    return RequestedStyle(player) == kStyleMoving || MotionStyleOf(player) == kStyleMoving;
}

/// The ball's landing value: the ticks until it comes down.
float LandingValue(const BallRecord& ball)
{
    return ball.timeToLand;
}

void ApplyPendingStyle(FieldPlayer& player, const ReturnKickState& state)
{
    RequestStyle(player, state.pendingRunStyle);
}

/// Marks a fair catch the first time it is signalled, and shows the wave once or starts the wave timer.
void ReturnerSignalsFairCatch(FieldPlayer& player, ReturnKickState& state)
{
    if (state.fairCatchSignalled != 0)
        return;
    SignalFairCatch(player);
    state.fairCatchSignalled = 1;
    if (state.fairCatchShown == 0) {
        state.fairCatchShown = 1;
        Play(player, kAnimKickerSet, kSetVariantWave, kSetVariantWave);
    } else {
        state.waveTimer = kWaveTicks;
    }
}

void WaveStep(FieldPlayer& player, ReturnKickState& state, const BallRecord& ball, core::Vec3T aim)
{
    if (state.fairCatchSignalled != 0 && state.steady == 0)
        state.waveTimer = 0;
    if (state.waveTimer > 0) {
        state.waveTimer = static_cast<int16_t>(state.waveTimer - kStepTicks);
        state.pendingRunStyle = MovingStyle(player) ? kStyleWaveMoving : kStyleWaveStanding;
    }
    // Needs the ball close to landing and the returner close to the spot: 30 ticks and 6 yards
    // qualify, 40 ticks or 9 yards do not.
    if (state.waveTimer == 0 && state.steady == 0 && LandingValue(ball) < 35.0f &&
        Distance2(player.position, aim) < 8.0f)
        state.pendingRunStyle = MovingStyle(player) ? kStyleSignalMoving : kStyleSignalStanding;
}

// Tells whether some teammate other than the returner, and not tied up in a block, is nearer to
// the opponent than the given distance and so could pick him up.
bool TeammateFreeAndNearer(const FieldPlayer& returner, const FieldPlayer& opponent, float distance)
{
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* mate = PlayerRecordAt(returner.team, index);
        if (mate == nullptr || mate == &returner || IsInBlockContact(*mate))
            continue;
        if (Distance2(mate->position, opponent.position) < distance)
            return true;
    }
    return false;
}

bool OpponentForcesFairCatch(const FieldPlayer& returner, const FieldPlayer& opponent, const BallRecord& ball,
                             core::Vec3T aim, float nearest)
{
    const float d = Distance2(opponent.position, returner.position);
    const float ballDistance = Distance2(ball.position, returner.position);
    const bool freeKick = ball.state == static_cast<int32_t>(BallState::FreeKick);
    const bool safetyPunt = ball.state == static_cast<int32_t>(BallState::Punt) && AfterSafety();
    if (freeKick || safetyPunt) {
        // On these kicks an aim point within 13 yards of the reference line and an opponent within
        // 18 are enough: a free kick coming down at y = -12 with a man 17 away forces the signal,
        // whatever blockers are near.
        const float referenceY = freeKick ? 0.0f : 10.0f;
        if (std::fabs(aim.y - referenceY) < 13.0f && d < 18.0f)
            return true;
        // Uses the nearest opponent, not this one, so a player who is not a regular returner
        // signals as soon as anyone is within 10 yards.
        if (returner.playingPosition != static_cast<uint8_t>(PositionCode::KR) && nearest < 10.0f)
            return true;
    }
    FieldPlayer* blocker = nullptr;
    // The opponent must arrive about with the ball: at 10 yards he counts if the ball is 8 away
    // over the ground, since 10 < 11, but not if it is 5 away. The teammate loop runs last, when
    // the cheaper tests have passed.
    return d < ballDistance + 3.0f && d < 13.0f && IsPathClear(opponent, returner, &blocker) &&
           !TeammateFreeAndNearer(returner, opponent, d);
}

void FairCatchDecision(FieldPlayer& player, ReturnKickState& state, const BallRecord& ball, core::Vec3T aim)
{
    // No decision while the ball has not begun to fall, is dead or under 2 yards high, when it
    // comes down well out of the field, or once a signal is given.
    if (CurrentPlayKind() == PlayKind::KickBehind || state.ballFalling == 0 ||
        ball.state == static_cast<int32_t>(BallState::Dead) || ball.position.z < 2.0f || std::fabs(aim.x) > 27.67f ||
        std::fabs(aim.y) > 50.0f || state.fairCatchSignalled != 0)
        return;
    const auto opponents = static_cast<uint8_t>(1 - player.team);
    // The nearest distance is needed before any opponent is judged, hence two passes. Starting
    // from the largest float lets empty slots be skipped.
    float nearest = std::numeric_limits<float>::max();
    for (uint8_t index = 0; index < kPlayersPerSide; ++index)
        if (const FieldPlayer* opponent = PlayerRecordAt(opponents, index))
            nearest = std::min(nearest, Distance2(opponent->position, player.position));
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* opponent = PlayerRecordAt(opponents, index);
        if (opponent != nullptr && OpponentForcesFairCatch(player, *opponent, ball, aim, nearest)) {
            ReturnerSignalsFairCatch(player, state);
            return;
        }
    }
}

void MoveUnderBall(FieldPlayer& player, ReturnKickState& state, const BallRecord& ball, core::Vec3T aim)
{
    const float distance = Distance2(player.position, aim);
    // Full speed beyond 2 yards, then slowing with the distance: 1 yard gives 0.5, and 0.2 would
    // give 0.1 but is raised to 0.1468 so he does not stall short of the spot.
    const float speed = distance > 2.0f ? 1.0f : std::max(distance * 0.5f, 0.1468f);
    const core::Angle toBall = Bearing(player.position, ball.position);
    // After a signal he sidesteps with his face to the ball, then turns on the spot, and is steady
    // once he is on the point and within 5 degrees of the ball. WaveStep reads steady and stops
    // choosing a signal style.
    if (state.fairCatchSignalled != 0) {
        if (distance > 0.5f) {
            RequestSteerMode(player, static_cast<uint8_t>(RequestMode::Strafe));
            player.request.direction = Bearing(player.position, aim);
            player.request.facing = toBall;
            player.request.speed = speed;
            return;
        }
        if (distance < 0.05f && TurnBetween(player.heading, toBall) < Degrees(5.0f)) {
            Stand(player);
            state.steady = 1;
            return;
        }
        // A turn still playing is left to finish; a new one is requested only when it is done or
        // another clip is showing.
        const bool turning = player.CurrentAnimId() == kAnimTurn && (player.flags & kPlayerAnimDone) == 0;
        if (!turning) {
            RequestSteerMode(player, static_cast<uint8_t>(RequestMode::TurnOnSpotAlt));
            player.request.facing = toBall;
            player.request.direction = toBall;
            player.request.speed = 4.2f;
        }
        return;
    }
    if (distance < 0.05f) {
        // On the point there is no way toward it left: he waits facing where the ball comes from, as a returner does.
        state.arrived = 1;
        Request(player, RequestMode::TurnAndRun, toBall, 0.0f);
        return;
    }
    Request(player, RequestMode::TurnAndRun, Bearing(player.position, aim), speed);
}

}  // namespace

void SignalFairCatch(FieldPlayer& player)
{
    static_cast<void>(player);
    const BallRecord* ball = CurrentBall();
    // With no current ball nothing counts as handled, so the flag is still set. The flag belongs
    // to the situation and not to the player, who plays no part here.
    const bool secondary = ball != nullptr && (ball->flags & kBallGroundHandled) != 0;
    if (!ScrimFlag(ScrimBit::PossessionEndsPlay) && !secondary)
        ScrimSetFlag(ScrimBit::PossessionEndsPlay, true);
}

void AdjustReturnSpot(core::Vec3T& aim, FieldPlayer& returner, core::Angle ballHeading, const BallRecord& ball,
                      ReturnKickState& state)
{
    const core::SinCos along = core::AngleSinCos(ballHeading);
    // Shifts the point 0.6 yard along the ball's flight, then 0.2 sideways, before any of the
    // cases below look at it.
    aim.x += along.cos * 0.6f;
    aim.y += along.sin * 0.6f;
    const bool reversed = ScrimState() == 1 && TurnBetween(ballHeading, returner.heading) > core::kQuarterTurn;
    aim.x += reversed ? -0.2f : 0.2f;
    // A punt coming down deeper than -40 is met 10 yards further upfield: -45 becomes -35. If it
    // is falling and he is between the sidelines he also signals, and the cases below are skipped.
    if (IsPuntInFlight(ball) && aim.y < kDeepPuntY) {
        aim.y += 10.0f;
        ClearStyleUnlessWaving(state);
        if (state.fairCatchSignalled == 0 && std::fabs(returner.position.x) < kReturnerInsideX && ball.velocity.z < 0)
            ReturnerSignalsFairCatch(returner, state);
        return;
    }
    const FieldClass where = ClassifyFieldPosition({aim.x, aim.y}, nullptr);
    // Relies on the order of FieldClass: every value from OverSideline up is handled as off the
    // field. Keep that when adding a value.
    if (static_cast<int32_t>(where) >= static_cast<int32_t>(FieldClass::OverSideline)) {
        aim.x = std::clamp(aim.x, -kReturnSidelineX, kReturnSidelineX);
        aim.y = std::clamp(aim.y, -kFieldLimitY, kFieldLimitY);
        return;
    }
    {
        const bool freeKick = ball.state == static_cast<int32_t>(BallState::FreeKick);
        if (freeKick && std::fabs(aim.x) > kReturnSidelineX) {
            // With a fair catch signalled, or on a kick from behind, the point stays where the
            // ball comes down, even past the line.
            if (state.fairCatchSignalled != 0 || CurrentPlayKind() == PlayKind::KickBehind)
                return;
            // A kick-off heading out of bounds: wait for it on the sideline, not in mid-field.
            aim.x = aim.x > 0 ? kReturnSidelineX : -kReturnSidelineX;
            ClearStyleUnlessWaving(state);
        } else if (CurrentPlayKind() == PlayKind::OnsideKick && (ball.flags & kBallGroundHandled) == 0) {
            // He keeps his own depth and only follows the ball sideways until it has been handled
            // on the ground.
            aim.y = returner.position.y;
        } else if (LandingValue(ball) < 1.5f) {
            // With the ball about to land more than 10 yards away he cannot get there, so he aims
            // 10 yards deeper.
            if (Distance2(aim, returner.position) > 10.0f) {
                aim.y -= 10.0f;
                ClearStyleUnlessWaving(state);
            }
        } else if (IsPuntInFlight(ball) && ball.velocity.z <= 0.15f &&
                   TurnBetween(ballHeading, returner.heading) < Degrees(45.0f) && Waving(state)) {
            // A quarter turn from the ball's path points to its side: for a ball moving along x he
            // heads 5 yards along y from where he stands. The point is taken from his own
            // position, so it moves with him while the case holds.
            const core::Angle side = Bearing({0, 0, 0}, ball.velocity) + core::kQuarterTurn;
            const core::SinCos offset = core::AngleSinCos(side);
            aim.x = returner.position.x + offset.cos * 5.0f;
            aim.y = returner.position.y + offset.sin * 5.0f;
            state.pendingRunStyle = 0;
        }
    }
}

uint8_t ReturnKickStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 1;
    ReturnKickState& state = player->work.returnKick;
    state = {};
    // Comes after the clearing, which would wipe it out. FindCatchMove receives this value as its
    // first choice and updates it from one update to the next.
    state.searchState = std::numeric_limits<int32_t>::max();
    return 0;
}

uint8_t ReturnKickInterrupt(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    // Once a catch has been tried the step always gives way. Before that it refuses only while a
    // free kick from behind is in the air.
    if (player == nullptr || player->work.returnKick.catchAttempted != 0)
        return 1;
    const BallRecord* ball = ReturnBall(entity);
    const bool freeKickBehind = ball != nullptr && ball->state == static_cast<int32_t>(BallState::FreeKick) &&
                                CurrentPlayKind() == PlayKind::KickBehind;
    return freeKickBehind ? 0 : 1;
}

uint8_t ReturnKickUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    BallRecord* ball = ReturnBall(entity);
    if (player == nullptr || ball == nullptr)
        return 1;
    ReturnKickState& state = player->work.returnKick;
    // The style is chosen afresh on each update, so a wave or signal ends as soon as its
    // conditions do.
    state.pendingRunStyle = 0;
    core::Vec3T aim{};
    // Without an aim point there is nothing to run under, so the command is replaced by fielding
    // the loose ball, with the same ball index handed on.
    if (!BallAimPoint(ball, aim)) {
        AssignReplace(AssignKind::Player, player->script.data(),
                      AssignmentCommand{{kOpFieldLooseBall, entity.script[0].bytes[1], 0, 0}}, entity);
        ApplyPendingStyle(*player, state);
        return 0;
    }
    WaveStep(*player, state, *ball, aim);
    if (ball->velocity.z < 0)
        state.ballFalling = 1;
    CatchChoice choice{};
    // The choice is kept as raw bytes in an integer field, and memcpy moves it without breaking
    // the aliasing rules. CatchChoice must not outgrow searchState, or the copy back would
    // overwrite what lies after it.
    std::memcpy(&choice, &state.searchState, sizeof choice);
    const CatchMoveRef move =
        FindCatchMove(*player, *ball, 0, 3, static_cast<float>(kCatchSearchLimit), &choice, CatchHeight::Any, nullptr);
    std::memcpy(&state.searchState, &choice, sizeof choice);
    if (move != kNoCatchMove) {
        // Set before the attempt is tried, so even one that fails to start lets the step be
        // interrupted from now on. If it does start, the rest of the update is skipped.
        state.catchAttempted = 1;
        if (StartCatchAttempt(*player, move, entity.script[0].bytes[1]))
            return 0;
    }
    const bool computerRun = player->controller == kNoController;
    // Decided on the true landing point, before AdjustReturnSpot shifts it. A signal given here
    // already changes how MoveUnderBall moves him in this update.
    if (computerRun)
        FairCatchDecision(*player, state, *ball, aim);
    if (computerRun) {
        AdjustReturnSpot(aim, *player, Bearing({0, 0, 0}, ball->velocity), *ball, state);
        MoveUnderBall(*player, state, *ball, aim);
    }
    // The interference checks run for user and computer returners alike, unlike the steering
    // above.
    FairCatchInterferenceCheck(*player);
    KickCatchInterferenceCheck(*player);
    // Stays last, because the wave, the fair catch and the spot adjustment may each change the
    // pending style before it is requested.
    ApplyPendingStyle(*player, state);
    return 0;
}

uint8_t ReturnKickCheck(AssignEntity& entity)
{
    FieldPlayer* player = PlayerOf(entity);
    if (player == nullptr)
        return 0;
    UserControlInput input{};
    ReadUserControlInput(*player, input);
    constexpr size_t kButtonByte = 96;
    constexpr uint8_t kFairCatchBit = 2;
    // Without the fair-catch button the input is handled as for any receiver. With it the receiver
    // check is skipped, even when the signal was already given or an online match keeps it from
    // being given here.
    if (!input.Bit(kButtonByte, kFairCatchBit))
        return ReceiverInputCheck(*player, input);
    ReturnKickState& state = player->work.returnKick;
    if (state.fairCatchSignalled == 0 && !franchise::IsOnlineMatchMode())
        ReturnerSignalsFairCatch(*player, state);
    return 0;
}

}  // namespace match
