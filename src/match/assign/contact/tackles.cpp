/*
 * Runs both sides of a tackle (commands 16 and 17) and the paired block (command 32) as start,
 * update and interrupt steps on the player's current command. A start links the opponent, takes
 * the action byte, plays the pair animation and resets the command's state in the player's work
 * area. The update then runs each tick. In a tackle it reads the pending hit, which supplies the
 * force and zone used for fumbles, penalties and injuries. An action ends in one of two ways, by
 * the action byte leaving its own value or by the animation-done flag, and each tackle state's
 * done mark keeps the partner release and injury roll from running twice. Updates return 0 while
 * the command goes on and 1 when it is over.
 */
#include "match/assign/contact/tackles.h"

#include "match/engine/players/helmet.h"

#include "anim/script.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/anim/second_layers.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/contact/field_injuries.h"
#include "match/assign/contact/static_collision.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/blocking/engagements.h"
#include "match/engine/players/engine_services.h"
#include "match/engine/players/fatigue.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/phases/play_end.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/rules/catches.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/replay/replay_recorder.h"
#include "match/steps/check_handlers.h"
#include "match/steps/passing/pass_release.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/big_hit.h"
#include "match/world/contact/collision.h"
#include "match/world/events/event_list.h"
#include "match/world/events/sound_hooks.h"
#include "match/world/people/motion.h"
#include "pending/match_assign.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

// Factor applied to the player's current speed when a finished tackle hands him back to steering
// along his heading.
constexpr float kSpeedFraction = 5.6422014f;
// Scales a hit force for the spoiling of a popped throw: kImpulseCap gives 1.0 and kBigHit gives
// 0.75.
constexpr float kForcePerImpulse = 0.00005607373f;
// Fumble chance per unit of hit force, before the weight factors: a force at kImpulseCap gives
// 0.3, one at kBigHit 0.225.
constexpr float kFumblePerForce = 0.000016822121f;
constexpr float kBigHit = 13375.246f;
constexpr float kHeavierPartnerInjury = 5350.0986f;
constexpr float kLighterPartnerInjury = 3566.7324f;
constexpr float kHeavierTacklerInjury = 1783.3662f;
constexpr float kPocketFumbleChance = 0.3f;
constexpr int16_t kCountdownStep = 2;  ///< what the hit's countdown falls by in a tick
// Set by the two tackle starts and cleared on their end paths, so an added way out of a tackle has
// to clear it as well.
constexpr uint32_t kFlagPaired = 1u << 3;
constexpr uint32_t kFlagPaired13 = 1u << 13;
constexpr uint32_t kFlagSixteen = 1u << 16;
constexpr uint32_t kFlagHolderPaired = 1u << 20;
constexpr uint8_t kOpTackled = 16;
constexpr uint8_t kOpPairedBlock = 32;
constexpr uint8_t kOpInjured = 72;
// The start functions write this value. The updates treat any other value in the action byte as
// the end of the paired action.
constexpr uint8_t kActionOwn = 1;
constexpr uint8_t kActionContinues = 8;
// Means that no hit has landed yet. It lies above kZoneLimit, so InjuryAtEnd makes no roll for a
// tackle that ends without a hit.
constexpr uint8_t kNoZone = 255;
constexpr uint8_t kZoneLimit = 11;
constexpr uint16_t kAnimThrowRun = 69;
constexpr int32_t kBallPass = 4;
constexpr int32_t kBallDead = 5;
constexpr int32_t kEventBallPop = 35;
constexpr int32_t kReplayBigHit = 43;
constexpr int32_t kReplayHelmet = 44;
constexpr int32_t kSoundBigHit = 46;
constexpr int32_t kSoundHit = 10;
constexpr uint8_t kSecondLayerBrace = 6;
constexpr uint16_t kSecondLayerVariant = 5;
constexpr int32_t kBallHeadBone = 12;

uint8_t Action(const FieldPlayer& player)
{
    return ActionByte(player);
}

void SetAction(FieldPlayer& player, uint8_t action)
{
    SetActionByte(player, action);
}

/// The pair animation that the contact chose for him: the interaction leaves the catalogue class in the command's
/// bytes and the animation of the matched entry in his pending pair action, which is what he plays. Without a
/// pending pair action the command's own animation plays.
void StartPairAnimation(FieldPlayer& player)
{
    // The command holds its animation id high byte first: bytes 1 and 44 give 1 * 256 + 44 = 300.
    constexpr uint16_t kNoPairAction = 0xFFFF;
    const AssignmentCommand& command = player.script[0];
    const auto own = static_cast<uint16_t>(command.bytes[1] << 8 | command.bytes[2]);
    const uint16_t animation = player.pairActionId != kNoPairAction ? player.pairActionId : own;
    (void)anim::AnimLayersPlay(player.layers, player.trackList, player.Tracks(), animation, 1.0f, &player);
}

/// The opponent that byte 3 names (0-10 of the other side); null when the byte is out of range.
FieldPlayer* OpponentOf(FieldPlayer& player)
{
    const uint8_t index = player.script[0].bytes[3];
    if (index >= kPlayersPerSide)
        return nullptr;
    // The other side is found as 1 - team, so team has to be 0 or 1.
    return PlayerRecordAt(static_cast<uint8_t>(1 - player.team), index);
}

void Request(FieldPlayer& player, uint8_t mode, core::Angle direction, float speed)
{
    RequestSteer(player, mode, direction, direction, speed);
}

void Unlink(FieldPlayer& player, uint32_t partner)
{
    // The partner is kept as a handle and looked up at the time of use. When the handle yields no
    // entity, there is nothing to unlink.
    if (FieldEntity* other = EntityFromHandle(partner))
        PlayerUnlinkPartner(player, *other);
}

float WeightRatio(const FieldPlayer& a, const FieldEntity* b)
{
    // Partner's weight over the player's own, so a value above 1 means a heavier partner. A
    // missing partner or a player weight of zero gives 1.0, which falls between the 0.9 and 1.1
    // limits and leaves forces and chances unchanged.
    return b != nullptr && a.motion.weight > 0.0f ? b->motion.weight / a.motion.weight : 1.0f;
}

/// The injury roll at the end of a pair action; true when the script became the injured command.
bool InjuryAtEnd(FieldPlayer& player, int32_t zone, float force)
{
    // The zone is compared as a wide integer before it is narrowed to a byte, so kNoZone is turned
    // away here.
    if (zone >= kZoneLimit)
        return false;
    const uint8_t code = InjuryRollOnContact(player, static_cast<uint8_t>(zone), force);
    if (code == kNoInjury)
        return false;
    AssignEntity entity = AssignEntityOf(player);
    // This replaces the running command, so callers clear their flags, unlink the partner and set
    // done beforehand, and return 1 straight after a true result.
    AssignReplace(AssignKind::Player, player.script.data(), {{kOpInjured, code, 255, 0}}, entity);
    return true;
}

/// Whether a hit in the zone falls on the arm that holds the ball.
bool BallSideZone(const FieldPlayer& player, int32_t zone)
{
    // Zone 0 counts for either arm. Zones 1 and 2 go with side marker 1, zones 3 and 4 with side
    // marker 2, and the rest, kNoZone included, count as away from the ball.
    if (zone == 0)
        return true;
    if (zone == 1 || zone == 2)
        return player.sideMarker == 1;
    if (zone == 3 || zone == 4)
        return player.sideMarker == 2;
    return false;
}

}  // namespace

// ---- The tackled player (16).

namespace {

/// The force that the injury roll of a tackled player takes: his strongest hit, harder from a heavier partner
/// (unless he is the passer), softer from a lighter one.
float TackledInjuryForce(const FieldPlayer& player, const TackledState& state)
{
    // With a hit of 10000, a partner at ratio 1.2 gives about 15350 and one at ratio 0.8 about
    // 6433. For playing position 0 a heavier partner leaves the 10000 as it is.
    float force = state.hitForce;
    const float ratio = WeightRatio(player, EntityFromHandle(state.partner));
    if (ratio > 1.1f && player.playingPosition != 0)
        force += kHeavierPartnerInjury;
    else if (ratio < 0.9f)
        force -= kLighterPartnerInjury;
    return force;
}

}  // namespace

// The tackled state has meaning only while command 16 is the current one, so each of these
// accessors checks the opcode first. Otherwise getters give a neutral value and setters do
// nothing.
uint8_t TackleStageGet(FieldPlayer& player)
{
    return player.script[0].Opcode() == kOpTackled ? player.work.tackled.stage : 0;
}

void TackleStageSet(FieldPlayer& player, uint8_t stage)
{
    if (player.script[0].Opcode() == kOpTackled)
        player.work.tackled.stage = stage;
}

// Also true for a player who is not being tackled. TackledStart sets stage 1, so the answer turns
// false only once the stage is raised to 2 or more.
bool TackleStageBelow2(FieldPlayer& player)
{
    return player.script[0].Opcode() != kOpTackled || player.work.tackled.stage < 2;
}

// Gives 0 for a player who is not being tackled, but 0 is a real zone too, so a caller that must
// tell them apart has to check the command. Between the start and the first hit it gives kNoZone.
int32_t TackleZoneGet(FieldPlayer& player)
{
    return player.script[0].Opcode() == kOpTackled ? player.work.tackled.hitZone : 0;
}

void TackleZoneSet(FieldPlayer& player, int32_t zone)
{
    if (player.script[0].Opcode() == kOpTackled)
        player.work.tackled.hitZone = zone;
}

float TackleForceGet(FieldPlayer& player)
{
    return player.script[0].Opcode() == kOpTackled ? player.work.tackled.hitForce : 0.0f;
}

// The stored force is also the mark that a later hit must beat in TackledHit, so raising it here
// makes weaker hits leave force and zone alone. The fumble chance and the injury roll read it as
// well.
void TackleForceSet(FieldPlayer& player, float force)
{
    if (player.script[0].Opcode() == kOpTackled)
        player.work.tackled.hitForce = force;
}

// Calls multiply: 50 percent twice leaves a quarter of the factor. TackledStart sets the factor
// back to 1.0, so scaling has to come after the start to count.
void TackleScaleFumble(FieldPlayer& player, int32_t percent)
{
    if (player.script[0].Opcode() == kOpTackled)
        player.work.tackled.fumbleFactor *= static_cast<float>(percent) * 0.01f;
}

float TackleFumbleFactorGet(const FieldPlayer& player)
{
    return player.script[0].Opcode() == kOpTackled ? player.work.tackled.fumbleFactor : 0.0f;
}

namespace {

/// A passer caught in his throw may have the ball popped out by the hit: only while the play's chosen pass waits for
/// its release, and only for a pass that launches a ball in flight (not a spike, nor a style alone).
bool PassMayPop()
{
    const PassChoice* choice = GetPassChoice();
    if (choice == nullptr || choice->pending == 0)
        return false;
    switch (static_cast<PassType>(choice->passType)) {
    case PassType::ToMotion:
    case PassType::AlongRoute:
    case PassType::ThrowAway:
    case PassType::ToMotionOther:
    case PassType::AlongRouteOther:
    case PassType::EndZoneHeave:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Links the player to his opponent and prepares hit, fumble and ball-pop state. Without a valid
// opponent it returns 1 before anything on the player has changed.
uint8_t TackledStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    FieldPlayer* partner = OpponentOf(*player);
    if (partner == nullptr)
        return 1;
    SetAction(*player, kActionOwn);
    TackledState& state = player->work.tackled;
    state = TackledState{};
    state.partner = partner->Handle();
    player->flags |= kFlagPaired;
    (void)PlayerLinkPartner(*player, *partner);
    state.hitZone = kNoZone;
    state.hitForce = 0.0f;
    // Drops a hit left from before this tackle, so that TackledHit measures only what arrives from
    // here on.
    PendingHitClear(player->pendingHit);
    state.fumbleFactor = 1.0f;
    // A negative countdown means that none is running; the next pending hit then starts one.
    state.hitCountdown = -1;
    state.bigHitPair = RamholdPairState(player, partner) == static_cast<RamholdState>(9) ? 1 : 0;
    state.carryType = MotionStyleOf(*player);
    state.stage = 1;
    // Remembers a release event that is already raised, because the flag itself is cleared below
    // once the new animation has started. TackledBallPop accepts either the flag or this copy.
    state.releasePending = (player->flags & kPlayerReleaseEvent) != 0 ? 1 : 0;
    if (BallRecord* ball = BallHeldBy(player)) {
        // The pending animation has to be read before StartPairAnimation puts another one on the
        // layers. Peak and start height begin equal, and the peak then rises with the arm.
        if (anim::AnimLayersPendingAnim(player->layers) == kAnimThrowRun && PassMayPop()) {
            state.ballPopPending = 1;
            state.ballPopStartHeight = ball->position.z;
            state.ballPopPeakHeight = ball->position.z;
        }
    }
    StartPairAnimation(*player);
    player->flags &= ~(kPlayerAnimDone | kPlayerReleaseEvent);
    RequestSteerMode(*player, 0);
    // While the hit may still pop the ball out of his throw, the arm that holds it stays as it is.
    if (state.ballPopPending != 0)
        CarryStyleKeep(*player);
    return 0;
}

namespace {

/// Ends the ball pop of his throw: the remembered animation is forgotten, so that the next carry-style choice takes
/// the arm afresh.
void EndBallPop(FieldPlayer& player, TackledState& state)
{
    player.actionWord = anim::kNoPending;
    state.ballPopPending = 0;
}

// Watches the ball of a passer hit in his throw. Each tick it waits and tracks the peak height,
// gives up because the ball or the throwing animation is gone, or lets the ball go when the
// release comes.
void TackledBallPop(FieldPlayer& player, TackledState& state)
{
    BallRecord* ball = BallHeldBy(&player);
    if (ball == nullptr) {
        state.ballPopPending = 0;
        return;
    }
    const bool release = (player.flags & kPlayerReleaseEvent) != 0 || state.releasePending != 0;
    // The release needs both the event and kFlagPaired13. Until both hold, the pop stays open as
    // long as some track still plays the throw, and it ends quietly once none does.
    if (!release || (player.flags & kFlagPaired13) == 0) {
        bool throwing = false;
        for (const anim::AnimTrack& track : player.Tracks())
            throwing = throwing || (track.animId == kAnimThrowRun && track.state == anim::TrackState::Active);
        if (throwing)
            state.ballPopPeakHeight = std::max(state.ballPopPeakHeight, ball->position.z);
        else
            EndBallPop(player, state);
        return;
    }
    core::Vec3T bone{};
    EntityBonePosition(player, kBallHeadBone, bone, nullptr);
    PassChoice* choice = GetPassChoice();
    // The spoiled throw needs a ball more than 0.3 below its start height yet still above the bone
    // height less 0.15. With a start at 2.0 and the bone at 1.5, that is a ball between 1.35 and
    // 1.7; outside this band the weak release is used.
    if (ball->position.z >= state.ballPopStartHeight - 0.3f || ball->position.z <= bone.z - 0.15f) {
        // The arm had not brought the ball through, or it is already down at his side: it goes with the velocity it
        // has, as the early release of a hit passer.
        ReleaseWeakPass(player);
    } else {
        // When no pass is pending any more, nothing is thrown here, but the release event is still
        // used up and the pop still ends below.
        if (choice != nullptr && choice->pending != 0) {
            // The drop from the peak is held at zero or more, since the peak was last raised in an
            // earlier tick and the ball may have climbed past it since.
            const core::Angle base = core::AngleAtan2(0.2f, std::max(0.0f, state.ballPopPeakHeight - ball->position.z));
            const int32_t spread = core::RandomInRange(core::RandomStream::Game, 20 * 46603);
            const int32_t angle = base + spread;
            const float factor = state.hitForce * kForcePerImpulse;
            // The hit spoils the throw: the launch angle shortens it by its cosine, the touch comes nearer the
            // window's start, and the two qualities fall by as much as the hit was hard.
            choice->deviation = angle;
            // Integer division pulls the touch to a third of its distance from 5: 14 becomes 8,
            // and 6 becomes 5.
            choice->touch = static_cast<int16_t>((choice->touch - 5) / 3 + 5);
            // A better quality loses the larger share. At a factor of 0.75, a quality of 0.9
            // becomes 0.9 * (1 - 0.9 * 0.75 / 3) = 0.6975. The factor is 0 while no hit has been
            // measured, which can happen because the pop runs before TackledHit in a tick; the
            // launch angle then sets the loss.
            auto spoil = [&](float value) {
                return value * (factor != 0.0f ? 1.0f - value * factor / 3.0f
                                               : 1.0f - static_cast<float>(angle) * 2.3841858e-7f / 3.0f);
            };
            choice->aimQuality = spoil(choice->aimQuality);
            choice->releaseQuality = spoil(choice->releaseQuality);
            // Comes after the changes to the pass choice, so that the throw is made with the
            // spoiled values.
            ThrowPass(player);
            const FieldEntity* partner = EntityFromHandle(state.partner);
            IGStatePostAt(kEventBallPop, &player.position.x, partner != nullptr ? partner->Handle() : 0,
                          player.Handle(), partner != nullptr ? partner->Handle() : 0);
        }
    }
    // Using up the event here also keeps the dead-ball release later in the same update from
    // acting on it.
    player.flags &= ~kPlayerReleaseEvent;
    EndBallPop(player, state);
}

// Handles one pending hit over several ticks: the first tick sets the countdown and measures the
// force, the tick in which the countdown runs out makes the fumble test, and the hit is then
// cleared so that the next one starts afresh. Code -1 means that no hit is pending.
void TackledHit(FieldPlayer& player, TackledState& state)
{
    PendingHit& hit = player.pendingHit;
    if (hit.code == -1)
        return;
    // The delay is worked out once per hit. Later ticks find the countdown at zero or above and
    // leave it alone.
    if (state.hitCountdown < 0) {
        TackleTiming timing{};
        state.hitCountdown = static_cast<int16_t>(TackleHitDelay(player, timing));
        state.delay = timing.delay;
        state.ratio = timing.ratio;
        state.firstHitPending = 1;
    }
    if (state.firstHitPending != 0) {
        const float force = PendingHitForce(hit);
        // Only a hit harder than the strongest so far changes force and zone or causes the effects
        // below. After 9000, a hit of 6000 leaves 9000 in place, yet its countdown still leads to
        // a fumble test, made with the 9000.
        if (force > state.hitForce) {
            state.hitForce = force;
            state.hitZone = PendingHitZone(hit);
            AddHitFatigue(player, 8);
            if (state.hitForce > kBigHit) {
                FieldEntity* partner = EntityFromHandle(state.partner);
                RecordReplayEvent(CurrentReplayRecorder(), kReplayBigHit, partner,
                                  partner != nullptr ? &partner->position : nullptr);
                if (BallHeldBy(&player) != nullptr)
                    SoundEventPostPerson(kSoundBigHit, player);
            }
            if (HelmetPopAllowed(player, state)) {
                if (const FieldPlayer* hitter = AsPlayer(EntityFromHandle(state.partner)))
                    KnockHelmetOff(player, *hitter);
                RecordReplayEvent(CurrentReplayRecorder(), kReplayHelmet, &player, &player.position);
            }
            const FieldPlayer* hitter = AsPlayer(EntityFromHandle(state.partner));
            if (BallHeldBy(&player) != nullptr && hitter != nullptr)
                ForwardProgressContact(player, *hitter);
            // The effort's sound follows the force of the hit, in the units of the contact's impulse.
            SoundEventPostPerson(kSoundHit, player, static_cast<int32_t>(state.hitForce), hit.code);
        }
        state.firstHitPending = 0;
    }
    // The countdown falls by 2 a tick from a delay that may be odd: it reaches 0 in the tick that starts it at 0 or
    // 1, so that an odd delay tests the hit like an even one instead of stepping past 0 untested.
    if (state.hitCountdown >= 0 && state.hitCountdown < kCountdownStep) {
        AddPlayerFatigue(player, FatigueEvent::ImpactHeavy);
        // Holding a ball is not enough: it has to be the current ball of the play.
        if (BallHeldBy(&player) != nullptr && BallHeldBy(&player) == CurrentBall()) {
            float chance = 0.0f;
            // In the pocket the chance is flat; force, zone, carrying rating and weight play no
            // part.
            if (BallHolderInPocket(player)) {
                chance = kPocketFumbleChance;
            } else {
                // A carrying rating above 127 limits the risk to hits on the ball side; with a
                // lower rating every zone counts. A force of 8000 gives about 0.135, which becomes
                // 0.202 against a heavier partner and 0.101 against a lighter one.
                const bool carries = player.RatingOf(Rating::Carrying) > 127;
                if (!carries || BallSideZone(player, state.hitZone))
                    chance = state.hitForce * kFumblePerForce;
                const float ratio = WeightRatio(player, EntityFromHandle(state.partner));
                if (ratio > 1.1f)
                    chance *= 1.5f;
                else if (ratio < 0.9f)
                    chance *= 0.75f;
            }
            HitFumbleCheck(player, chance, state.fumbleFactor, state.bigHitPair);
        }
    }
    // A delay of 5 runs 5, 3, 1 and is tested at 1; a delay of 4 runs 4, 2, 0 and is tested at 0.
    // Either way the next value is negative and the hit is cleared in the tick of its test.
    state.hitCountdown = static_cast<int16_t>(state.hitCountdown - kCountdownStep);
    if (state.hitCountdown < 0)
        PendingHitClear(hit);
}

}  // namespace

// The order matters: the ball is dropped or popped first, so that the fumble test in TackledHit
// sees who holds it now, and the end of the action comes last, so that a hit from this tick still
// counts in the injury roll.
uint8_t TackledUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    TackledState& state = player->work.tackled;
    BallRecord* ball = CurrentBall();
    // Applies to a ball that came to him from a pass and has been held for more than 6 ticks.
    if (state.caughtPassCheck != 0 && CurrentBallHolder() == player && ball != nullptr && ball->heldTicks > 6 &&
        ball->prevState == kBallPass) {
        DropBall(*player, *ball);
        // He has let the ball go, so the pop and its remembered release are closed before the next
        // step would look at them.
        state.ballPopPending = 0;
        state.releasePending = 0;
        state.caughtPassCheck = 0;
    }
    if (state.ballPopPending != 0)
        TackledBallPop(*player, state);
    TackledHit(*player, state);
    // Once the ball is dead, a release event just lets go of the held ball and leaves it dead,
    // with no throw.
    if (ball != nullptr && ball->state == kBallDead && (player->flags & kPlayerReleaseEvent) != 0) {
        player->flags &= ~kPlayerReleaseEvent;
        if (BallRecord* held = BallHeldBy(player))
            BallReleaseToState(*held, kBallDead, 0);
    }
    // The action byte has moved on, so the paired part is over. Setting done keeps this block from
    // running again in later ticks.
    if (state.done == 0 && Action(*player) != kActionOwn) {
        player->flags &= ~(kFlagPaired | kFlagPaired13 | kFlagHolderPaired);
        Unlink(*player, state.partner);
        state.done = 1;
        const float force = TackledInjuryForce(*player, state);
        if (InjuryAtEnd(*player, state.hitZone, force))
            return 1;
        // Returning 0 keeps the command current while he gets up; the animation-done branch below
        // ends it in a later tick.
        QueueGetUp(*player, 2);
        return 0;
    }
    if ((player->flags & kPlayerAnimDone) != 0) {
        // The clip that ends on the ground ends the action here, so the hit's injury roll is made here too, once
        // he has let go of his partner as at the action's end.
        if (state.done == 0) {
            player->flags &= ~(kFlagPaired | kFlagPaired13 | kFlagHolderPaired);
            Unlink(*player, state.partner);
            state.done = 1;
            if (InjuryAtEnd(*player, state.hitZone, TackledInjuryForce(*player, state)))
                return 1;
        }
        // Clears the flags of the tackle together with the down flag, so that he returns to
        // steering as a standing man.
        player->flags &=
            ~(kPlayerAnimDone | kFlagPaired | kPlayerDown | kFlagPaired13 | kFlagSixteen | kFlagHolderPaired);
        Unlink(*player, state.partner);
        Request(*player, 1, player->heading, player->speed * kSpeedFraction);
        return 1;
    }
    return 0;
}

// Refuses while the paired action runs. It lets go once done is set and the action byte has moved
// on; by then the update has already unlinked the partner, so only flags and the pending hit
// remain to be cleared.
uint8_t TackledInterrupt(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    if (player->work.tackled.done == 0 || Action(*player) == kActionOwn)
        return 0;
    player->flags &= ~(kFlagPaired | kFlagPaired13);
    PendingHitClear(player->pendingHit);
    return 1;
}

// ---- The tackler (17).

uint8_t TacklerStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    FieldPlayer* partner = OpponentOf(*player);
    if (partner == nullptr)
        return 1;
    SetAction(*player, kActionOwn);
    TacklerState& state = player->work.tackler;
    // No zone, no force, not done. If no hit follows, the missing zone rules out an injury roll at
    // the end.
    state = {partner->Handle(), kNoZone, 0.0f, 0};
    (void)PlayerLinkPartner(*player, *partner);
    player->flags |= kFlagPaired;
    AddPlayerFatigue(*player, FatigueEvent::ImpactLight);
    PendingHitClear(player->pendingHit);
    StartPairAnimation(*player);
    player->flags &= ~kPlayerAnimDone;
    RequestSteerMode(*player, 0);
    PlayerPlayAnimWith(*player, kSecondLayerBrace, kSecondLayerVariant);
    return 0;
}

namespace {

/// The force that the tackler's injury roll takes: his hit, softer when he outweighs the carrier, harder when he
/// is the lighter man.
float TacklerInjuryForce(const FieldPlayer& player, const FieldPlayer* partner, const TacklerState& state)
{
    float force = state.hitForce;
    // The ratio is turned the other way from WeightRatio: the tackler's own weight over the
    // partner's. A hit of 10000 becomes about 8217 when he is at 1.2 and about 13567 at 0.8.
    const float ratio =
        partner != nullptr && partner->motion.weight > 0.0f ? player.motion.weight / partner->motion.weight : 1.0f;
    if (ratio > 1.1f)
        force -= kHeavierTacklerInjury;
    else if (ratio < 0.9f)
        force += kLighterPartnerInjury;
    return force;
}

/// A held tackle may draw a flag: the pending penalty kind of the tackler's hit.
void TacklerPenalty(FieldPlayer& player, FieldPlayer* partner, PendingHit& hit)
{
    if (hit.penaltyKind == 255)
        return;
    const uint8_t kind = hit.penaltyKind;
    // The kind is used up before the conditions are checked, so one hit gets one chance at a flag
    // even when the partner has no ball or the half chance fails.
    hit.penaltyKind = 255;
    if (partner == nullptr || BallHeldBy(partner) == nullptr || core::RandomUnit(core::RandomStream::Game) >= 0.5f)
        return;
    constexpr auto kFaceMask = static_cast<int32_t>(PenaltyKind::FaceMask);
    constexpr auto kIncidentalFaceMask = static_cast<int32_t>(PenaltyKind::IncidentalFaceMask);
    const bool live = CurrentPlayPhase() == PlayPhase::DuringPlay;
    // Kind 1 depends on the phase. During the play a roll of 75 or more calls the face mask and a
    // lower one the incidental kind; outside the play a roll under 20 calls the face mask, and
    // other rolls call nothing. Kinds 2 and 3 each have one fixed call.
    if (kind == 1 && live) {
        const int32_t code = core::RandomInRange(core::RandomStream::Game, 100) > 74 ? kFaceMask : kIncidentalFaceMask;
        CallPenalty(&player, code, partner, 1.0f);
    } else if (kind == 1) {
        if (core::RandomInRange(core::RandomStream::Game, 100) < 20)
            CallPenalty(&player, kFaceMask, partner, 0.0f);
    } else if (kind == 2) {
        CallPenalty(&player, kIncidentalFaceMask, partner, 1.0f);
    } else if (kind == 3) {
        CallPenalty(&player, kFaceMask, partner, 1.0f);
    }
}

}  // namespace

uint8_t TacklerUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    TacklerState& state = player->work.tackler;
    PendingHit& hit = player->pendingHit;
    // Unlike the tackled player, the tackler keeps his latest hit and not his strongest, and takes
    // it in a single tick with no countdown.
    if (hit.code != -1) {
        state.hitZone = PendingHitZone(hit);
        state.hitForce = PendingHitForce(hit);
        AddHitFatigue(*player, 7);
        // Resets just the code. The penalty kind stays in the hit for TacklerPenalty below, so a
        // full clear should not move up to this place.
        hit.code = -1;
    }
    FieldPlayer* partner = AsPlayer(EntityFromHandle(state.partner));
    TacklerPenalty(*player, partner, hit);
    if (state.done == 0 && Action(*player) != kActionOwn) {
        player->flags &= ~kFlagPaired;
        Unlink(*player, state.partner);
        state.done = 1;
        if (InjuryAtEnd(*player, state.hitZone, TacklerInjuryForce(*player, partner, state)))
            return 1;
        // A tackler whose action goes on leaves the command at once and runs on. Otherwise a
        // get-up is queued, and the command stays until its animation is done.
        if (Action(*player) == kActionContinues) {
            Request(*player, 1, player->heading, player->speed * kSpeedFraction);
            PlayerSettleAnimation(*player);
            return 1;
        }
        QueueGetUp(*player, 2);
        return 0;
    }
    if ((player->flags & kPlayerAnimDone) != 0) {
        // The clip that ends on the ground ends the action here, so the hit's injury roll is made here too, once
        // he has let go of his partner as at the action's end.
        if (state.done == 0) {
            player->flags &= ~kFlagPaired;
            Unlink(*player, state.partner);
            state.done = 1;
            if (InjuryAtEnd(*player, state.hitZone, TacklerInjuryForce(*player, partner, state)))
                return 1;
        }
        player->flags &= ~(kPlayerAnimDone | kFlagPaired | kPlayerDown);
        Unlink(*player, state.partner);
        Request(*player, 1, player->heading, player->speed * kSpeedFraction);
        PlayerSettleAnimation(*player);
        return 1;
    }
    return 0;
}

// Waits for the same two conditions as the tackled player's interrupt, done set and the action
// byte moved on, and also settles the animation.
uint8_t TacklerInterrupt(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    if (player->work.tackler.done == 0 || Action(*player) == kActionOwn)
        return 0;
    player->flags &= ~kFlagPaired;
    PendingHitClear(player->pendingHit);
    PlayerSettleAnimation(*player);
    return 1;
}

// ---- The paired block (32).

namespace {

/// The paired-block animations, in the order the contact time is looked for: the engagement moves and the engaged
/// push, the releases with the range of the block pair animations, then the wider block pairs, the block clips
/// and the two sheds, which the block classes play on both men.
constexpr std::array<uint16_t, 11> kEngagementPairAnims = {108, 49, 50, 66, 59, 106, 57, 51, 58, 53, 107};
constexpr uint16_t kFirstRangedPairAnim = 190;
constexpr uint16_t kLastRangedPairAnim = 217;
constexpr uint16_t kFirstWidePairAnim = 222;
constexpr uint16_t kLastWidePairAnim = 263;
constexpr std::array<uint16_t, 14> kBlockClassPairAnims = {146, 147, 148, 149, 150, 151, 168,
                                                           169, 170, 173, 273, 274, 158, 161};
// Adds up to 11 + 28 + 42 + 14 = 95 ids. Both ranges include their last id, hence the + 1.
constexpr size_t kPairedBlockAnimCount = kEngagementPairAnims.size() +
                                         (kLastRangedPairAnim - kFirstRangedPairAnim + 1) +
                                         (kLastWidePairAnim - kFirstWidePairAnim + 1) + kBlockClassPairAnims.size();
// Filled at compile time, so a count that is too small fails to build. One that is too large would
// leave zeros at the end, which the search would treat as animation id 0.
constexpr std::array<uint16_t, kPairedBlockAnimCount> kPairedBlockAnims = [] {
    std::array<uint16_t, kPairedBlockAnimCount> ids{};
    size_t at = 0;
    for (const uint16_t id : kEngagementPairAnims)
        ids[at++] = id;
    for (uint16_t id = kFirstRangedPairAnim; id <= kLastRangedPairAnim; ++id)
        ids[at++] = id;
    for (uint16_t id = kFirstWidePairAnim; id <= kLastWidePairAnim; ++id)
        ids[at++] = id;
    for (const uint16_t id : kBlockClassPairAnims)
        ids[at++] = id;
    return ids;
}();

// Both men's updates come through here, so the roles are sorted out by side: the man of the
// offense is the blocker, whichever of the two is being updated.
void PairedBlockPancake(FieldPlayer& player)
{
    FieldPlayer* partner = AsPlayer(EntityFromHandle(player.work.pairedBlock.partner));
    if (partner == nullptr)
        return;
    FieldPlayer& blocker = player.team == ScrimOffenseSide() ? player : *partner;
    FieldPlayer& defender = &blocker == &player ? *partner : player;
    if (blocker.script[0].Opcode() != kOpPairedBlock || defender.script[0].Opcode() != kOpPairedBlock)
        return;
    PairedBlockState& blockerState = blocker.work.pairedBlock;
    // The pancake mark sits in the blocker's state and is set once per paired block, so a defender
    // who stays down is not counted again in later ticks.
    if ((defender.flags & kPlayerDown) != 0 && blockerState.pancake == 0 && IsPancake(blocker, defender)) {
        blockerState.pancake = 1;
        blockerState.finishPending = 1;
    }
    PairedBlockState& own = player.work.pairedBlock;
    // The event goes out when the man being updated has the pending mark, which only the blocker
    // gets. If the defender's update notices the pancake, the event waits for the blocker's own
    // update.
    if (own.finishPending != 0) {
        own.finishPending = 0;
        PostPancakeEvent(blocker, defender);
    }
}

/// The time of the pair animation's contact event, else its length.
int16_t PairContactTime(const anim::AnimTrack& track)
{
    constexpr uint16_t kContactEvent = 49156;
    const anim::AnimScript* script = track.cursor.script;
    if (script == nullptr)
        return 0;
    anim::AnimCursor cursor{};
    // A clip without the contact event counts with its full length, and a track without a script
    // gives 0. The clamp below keeps the result within the 16-bit field.
    const float time = anim::AnimEventSeek(cursor, script, kContactEvent) ? anim::AnimEventTime(script, kContactEvent)
                                                                          : anim::AnimScriptDuration(script);
    return static_cast<int16_t>(std::clamp(time, 0.0f, 32767.0f));
}

void EndPairedBlock(FieldPlayer& player)
{
    player.motion.rateLimit = 1.0f;
    EndBlockingAction(player);
    Unlink(player, player.work.pairedBlock.partner);
}

}  // namespace

uint8_t PairedBlockStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    FieldPlayer* partner = OpponentOf(*player);
    if (partner == nullptr)
        return 1;
    SetAction(*player, kActionOwn);
    StartPairAnimation(*player);
    player->flags &= ~kPlayerAnimDone;
    RequestSteerMode(*player, 0);
    PlayerPlayAnimWith(*player, kSecondLayerBrace, kSecondLayerVariant);
    PairedBlockState& state = player->work.pairedBlock;
    state = PairedBlockState{};
    state.partner = partner->Handle();
    (void)PlayerLinkPartner(*player, *partner);
    // Means that no track was found. PairedBlockInterrupt compares the value with the track count
    // before using it as an index.
    state.track = 0xFFFF;
    state.contactTime = 0;
    const auto tracks = player->Tracks();
    // The outer loop runs over the ids, so list order decides when several tracks are active: id
    // 108 on a later track wins over id 49 on the first. The inner break leaves just the track
    // loop, hence the second check.
    for (const uint16_t animation : kPairedBlockAnims) {
        for (size_t at = 0; at < tracks.size(); ++at)
            if (tracks[at].animId == animation && tracks[at].state == anim::TrackState::Active) {
                state.track = static_cast<uint16_t>(at);
                state.contactTime = PairContactTime(tracks[at]);
                break;
            }
        if (state.track != 0xFFFF)
            break;
    }
    return 0;
}

uint8_t PairedBlockUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    PairedBlockState& state = player->work.pairedBlock;
    // Tells PairedBlockCheck that the block has run for at least one update.
    state.started = 1;
    if (player->engagement.state == 6)
        state.done = 1;
    // Runs before the down flag can be cleared further on, because the pancake test looks for that
    // flag on the defender.
    PairedBlockPancake(*player);
    if ((player->flags & kPlayerDown) != 0) {
        // While he is down, done is taken back, so the interrupt holds out again unless the
        // engagement is in state 6.
        state.done = 0;
        EndBlockingAction(*player);
    }
    // The link is renewed in both directions each tick, but only while the partner is in a paired
    // block with this same player; a partner who has moved on is left alone.
    if (FieldPlayer* partner = AsPlayer(EntityFromHandle(state.partner));
        partner != nullptr && partner->script[0].Opcode() == kOpPairedBlock &&
        partner->work.pairedBlock.partner == player->Handle()) {
        (void)PlayerLinkPartner(*player, *partner);
        (void)PlayerLinkPartner(*partner, *player);
    }
    // Unlike a tackle, the command ends in the same tick in which the action byte moves on, with
    // the get-up already queued.
    if (Action(*player) != kActionOwn) {
        EndPairedBlock(*player);
        state.done = 1;
        QueueGetUp(*player, 2);
        PlayerSettleAnimation(*player);
        return 1;
    }
    if ((player->flags & kPlayerAnimDone) == 0)
        return 0;
    player->flags &= ~kPlayerAnimDone;
    player->motion.rateLimit = 1.0f;
    // The charge is passed as one byte, so a contact time of 300 is charged as 255.
    ChargeBlockTime(static_cast<uint8_t>(std::clamp<int32_t>(state.contactTime, 0, 255)), *player);
    player->flags &= ~kPlayerDown;
    Unlink(*player, state.partner);
    if (player->engagement.state == 5) {
        player->engagement.state = 6;
        state.done = 1;
    }
    // When a finishing move takes over, the command goes on. The animation-done flag was cleared
    // above, so this branch waits for the next clip to end.
    if (TryBlockFinish(*player))
        return 0;
    player->engagement.opponent = state.partner;
    EndBlockingAction(*player);
    Request(*player, 1, player->heading, 0.46f);
    PlayerSettleAnimation(*player);
    return 1;
}

uint8_t PairedBlockInterrupt(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    PairedBlockState& state = player->work.pairedBlock;
    // Gives way once the block is done or the engagement has reached state 6; until then the block
    // holds.
    if (state.done == 0 && player->engagement.state != 6)
        return 0;
    // Charges the part of the contact time that had not yet played: a contact at 40 with the timer
    // at 25 leaves 15. A timer past the contact, or no known track, leaves 0.
    const float left =
        state.track < player->Tracks().size()
            ? std::max(0.0f, static_cast<float>(state.contactTime) -
                                 anim::AnimLayersTimer(player->layers, player->Tracks()[state.track].animId))
            : 0.0f;
    ChargeBlockTime(static_cast<uint8_t>(std::clamp(left, 0.0f, 255.0f)), *player);
    EndPairedBlock(*player);
    PlayerSettleAnimation(*player);
    return 1;
}

uint8_t PairedBlockCheck(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 0;
    // Only a defender can have a ball action of his user hold off the control poll, and only after
    // the first update has set started. For the offense the poll is made straight away.
    if (player->team != ScrimOffenseSide()) {
        UserControlInput input;
        ReadUserControlInput(*player, input);
        if (player->work.pairedBlock.started != 0 && pending::UserBallAction(input, *player))
            return 0;
    }
    return PollUserControl(entity);
}

}  // namespace match
