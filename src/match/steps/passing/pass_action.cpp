/*
 * Carries a passer's throw, spike or fake from the queued command until he stands again, and works
 * out where a thrown ball is aimed. QueuePassAction packs the kind, target and style into an
 * assignment command; PassActionStart unpacks it into the shared PassChoice and the player's
 * passAction work, which the later steps read. PassActionUpdate splits on possession: with the
 * ball in hand it waits for animation events, without it it watches for hits. The remaining
 * functions are the arithmetic of the throw: posture, speed and ratings give qualities and range,
 * and PlaceThrow combines these with random draws to move the target point.
 */
#include "match/steps/passing/pass_action.h"
#include "match/assign/contact/knock_downs.h"
#include "match/assign/contact/static_collision.h"
#include "match/camera/camera_block.h"
#include "match/flow/rules/penalties.h"
#include "match/steps/receiving/routes.h"
#include "match/world/presnap/game_intf.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/anim/second_layers.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/coverage/reactions.h"
#include "match/engine/passing/pass_lead.h"
#include "match/engine/players/engine_services.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/state/play_info.h"
#include "match/people/field_player.h"
#include "match/people/presnap_setup.h"
#include "match/setup/custom_ai.h"
#include "match/steps/check_handlers.h"
#include "match/steps/passing/pass_release.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr uint8_t kPassActionCommand = 15;
/// The game camera's mode while a thrown pass is in the air.
constexpr int32_t kThrowCameraMode = 3;
// Fraction of full speed up to which RunThrowPenalty treats the passer as standing still.
constexpr float kSlowFraction = 0.1468f;
constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;
constexpr int32_t kLateHitTicks = 7;

// One degree is 46603.38 units, so a full turn is about 2^24 units and a masked angle comes out
// between 0 and 360.
float Degrees(core::Angle angle)
{
    return static_cast<float>(angle) / 46603.38f;
}

core::Angle AngleOfDegrees(float degrees)
{
    return static_cast<core::Angle>(degrees * 46603.38f);
}

float GroundDistance(const core::Vec3T& a, const core::Vec3T& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

constexpr uint16_t kThrowAnimation = 69;
constexpr uint16_t kThrowSecondLayer = 6;
constexpr uint8_t kOpDive = 12;
constexpr float kHardHitForce = 8916.83f;
// Separate from kSlowFraction: at a speed fraction of 0.25 ThrowVariant may still pick the
// standing variant while RunThrowPenalty already charges for running.
constexpr float kStandingThrower = 0.35f;
constexpr uint8_t kTuckThrowKind = 14;
constexpr int32_t kReactionPumpFake = 2;
constexpr int32_t kLeadKindLob = 16;
constexpr int32_t kLeadKindBullet = 17;

bool Has(const FieldPlayer& player, int32_t condition)
{
    return ConditionHolds(player.strategy.codes, player, condition);
}

// Kinds outside this list get no lead receiver in PassActionStart, and their aim and release
// qualities are set to 1.
bool ThrowsAtTarget(PassActionKind kind)
{
    return kind == PassActionKind::Throw || kind == PassActionKind::CpuThrow || kind == PassActionKind::TouchThrowA ||
           kind == PassActionKind::TouchThrowB;
}

/// The throwing animation's variant by where the passer moves and which arm holds the ball.
uint8_t ThrowVariant(FieldPlayer& player, PassActionKind kind)
{
    if (kind == PassActionKind::Spike || kind == PassActionKind::FakeSpike)
        return 1;
    const bool left = player.handedness != 0;
    // This is the direction of movement on the field, not relative to the passer's heading, so
    // turning the body alone does not change the variant.
    const float d = Degrees(player.movementDirection & core::kAngleMask);
    const uint8_t forehand = left ? 7 : 8;
    const uint8_t backhand = left ? 8 : 7;
    // Here neither speed nor sideMarker matters. With handedness 0, moving at 30 degrees gives 8,
    // at 200 degrees 7 and at 270 degrees 9.
    if (BallHolderLeftPocket(player)) {
        if (d < 45.0f || d > 315.0f)
            return forehand;
        if (d < 135.0f)
            return 6;
        if (d < 225.0f)
            return backhand;
        return 9;
    }
    if (player.speed * kSpeedToFraction <= kStandingThrower)
        return 2;
    // A sideMarker of 1 in the first quadrant, or of 2 in the opposite one, gives variant 4
    // whatever the handedness; otherwise the handed variants apply.
    const uint8_t arm = player.sideMarker;
    if (d < 45.0f || d > 315.0f)
        return arm == 1 ? 4 : forehand;
    if (d < 135.0f)
        return 6;
    if (d < 225.0f)
        return arm == 2 ? 4 : backhand;
    return 3;
}

// Direction and facing are both set to the current heading, so the zero-speed request does not ask
// him to turn as he stops.
void StandAndSettle(FieldPlayer& player)
{
    player.request.mode = static_cast<uint8_t>(RequestMode::TurnAndRun);
    player.request.direction = player.heading;
    player.request.facing = player.heading;
    player.request.speed = 0.0f;
    PlayerSettleAnimation(player);
}

/// After the release: a hit on the passer that comes too late is the rules' to judge.
void WatchLateHit(FieldPlayer& player, PassActionWork& work)
{
    // A contact of a kind outside this list is ignored, however hard it was.
    constexpr std::array<int32_t, 3> kHitKinds = {0, 5, 7};
    // Time is added before the early returns, so it keeps running through updates without a hit.
    // It starts from zero because PassActionStart clears the work.
    work.framesSinceRelease += kStepTicks;
    // The hit is the one the collisions booked on the passer, as the kicker's contact check reads it.
    const CldContactRecord& contact = ContactRecordOf(player);
    FieldPlayer* hitter = AsPlayer(EntityFromHandle(contact.strongestOpponent));
    const int32_t kind = contact.kinds[0];
    if (hitter == nullptr || std::find(kHitKinds.begin(), kHitKinds.end(), kind) == kHitKinds.end())
        return;
    // A diving hitter counts at any force; everyone else must exceed the hard-hit force.
    if (hitter->script[0].Opcode() != kOpDive && contact.largest <= kHardHitForce)
        return;
    // The comparison is strict: with a threshold of 7, a count of 7 is still in time and 8 is
    // late. A hit that is in time skips the rules check but can still knock the passer down.
    if (LateHitThreshold(player) < work.framesSinceRelease)
        LateHitCheck(*hitter);
    // The mark goes up before the knock-down is pushed and is taken back if the push fails.
    // PassActionInterrupt reads it to decide whether a passer still holding the ball may be
    // interrupted.
    work.hitTested = 1;
    if (PushKnockDownFromContact(player, *hitter)) {
        const float position[2] = {player.position.x, player.position.y};
        IGStatePostAt(static_cast<uint16_t>(EventCode::LateHitOnPasser), position, player.Handle(), 0,
                      hitter->Handle());
    } else {
        work.hitTested = 0;
    }
}

}  // namespace

// The byte order is a contract with PassActionStart: 1 is the kind, 2 the target's index on his
// own side, 3 the style that becomes the starting touch. The two fakes leave the camera alone; the
// other kinds, a spike included, switch it to the throw mode.
void QueuePassAction(FieldPlayer& player, PassActionKind kind, uint8_t target, uint8_t style)
{
    player.request.mode = static_cast<uint8_t>(RequestMode::Stand);
    const AssignmentCommand command{{kPassActionCommand, static_cast<uint8_t>(kind), target, style}};
    AssignEntity entity{player.script.data(), player.team, player.index, &player};
    if (kind == PassActionKind::PumpFake) {
        AssignPush(AssignKind::Player, player.script.data(), command, entity);
    } else if (kind == PassActionKind::FakeSpike) {
        AssignReplaceHead(AssignKind::Player, player.script.data(), command, entity);
    } else {
        GameCameraSetMode(kThrowCameraMode);
        AssignReplace(AssignKind::Player, player.script.data(), command, entity);
    }
}

// Returns 1 without touching the choice or the player when the play is not running or he no longer
// holds the ball. Returns 0 once the throw is set up.
uint8_t PassActionStart(AssignEntity& entity)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    PassChoice* choice = GetPassChoice();
    if (player == nullptr || choice == nullptr || CurrentPlayPhase() != PlayPhase::DuringPlay ||
        CurrentBallHolder() != player)
        return 1;
    const AssignmentCommand& command = player->script[0];
    const auto kind = static_cast<PassActionKind>(command.bytes[1]);
    // A release or finished mark left from an earlier animation would make the first
    // PassActionUpdate throw the ball or end the action at once.
    player->flags &= ~static_cast<uint32_t>(kPlayerAnimDone | kPlayerReleaseEvent);
    ResetPassLead();
    // The lob condition is tested first and wins when both hold. With neither, the kind stays as
    // ResetPassLead left it.
    if (Has(*player, kLeadKindLob))
        SetPassKind(kLeadKindLob);
    else if (Has(*player, kLeadKindBullet))
        SetPassKind(kLeadKindBullet);
    choice->touch = command.bytes[3];
    choice->pending = 1;
    choice->target = command.bytes[2];
    choice->passType = command.bytes[1];
    choice->deviation = 0;
    choice->underThrow = 0.0f;
    choice->throwKind = 0;
    PassActionWork& work = player->work.passAction;
    // Clears the release timer and the hit mark of the previous pass, so it has to come before
    // userTouch is set.
    work = {};
    // Style 0 means the touch is not fixed in advance: it starts at 0 and PassActionCheck adds to
    // it while the button is held.
    work.userTouch = command.bytes[3] == 0 ? 1 : 0;
    EntityResetAnimation(*player);
    player->links[0] = ThrowVariant(*player, kind);
    (void)anim::AnimLayersPlay(player->layers, player->trackList, player->Tracks(), kThrowAnimation, 1.0f, player);
    PlayerPlayAnimWith(*player, kThrowSecondLayer, kThrowSecondLayer);
    // An index outside the side, as used for a throw without a receiver, gives a null target
    // instead of a lookup.
    const FieldPlayer* target =
        command.bytes[2] < kPlayersPerSide ? PlayerRecordAt(player->team, command.bytes[2]) : nullptr;
    if (ThrowsAtTarget(kind) && target != nullptr) {
        // Both qualities are written straight into the shared choice. The passer stands between
        // them in the argument list, so the two floats are easy to swap.
        ThrowPostureFactors(target->position, choice->aimQuality, *player, choice->releaseQuality);
        SetLeadReceiver(target);
    } else {
        // Nobody to throw at, or a throw that goes nowhere near a receiver: nothing about the posture spoils it.
        choice->aimQuality = 1.0f;
        choice->releaseQuality = 1.0f;
    }
    return 0;
}

// Returns 0 and changes nothing while the passer has the ball and no knock-down is marked.
// Otherwise it drops the pending throw, settles the animation and returns 1; the request to stand
// is made just when the ball is already gone.
uint8_t PassActionInterrupt(AssignEntity& entity)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    if (player == nullptr)
        return 1;
    const bool holding = BallHeldBy(player) != nullptr;
    if (holding && player->work.passAction.hitTested == 0)
        return 0;
    player->flags &= ~static_cast<uint32_t>(kPlayerThrowPending);
    if (!holding) {
        player->request.mode = static_cast<uint8_t>(RequestMode::TurnAndRun);
        player->request.direction = player->heading;
        player->request.facing = player->heading;
        player->request.speed = 0.0f;
    }
    PlayerSettleAnimation(*player);
    return 1;
}

// Returns 0 while the action goes on and 1 when it is over. A pump fake can finish within one
// call: the release event sets the finished flag, the defenders react, and he is settled.
uint8_t PassActionUpdate(AssignEntity& entity)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    PassChoice* choice = GetPassChoice();
    if (player == nullptr || choice == nullptr)
        return 1;
    const auto kind = static_cast<PassActionKind>(player->script[0].bytes[1]);
    if (BallHeldBy(player) != nullptr) {
        if (CurrentPlayPhase() != PlayPhase::DuringPlay) {
            PlayerSettleAnimation(*player);
            return 1;
        }
        // The release event is consumed here, so one event leads to one throw. The choice stays
        // pending until ThrowPass has returned.
        if ((player->flags & kPlayerReleaseEvent) != 0) {
            if (kind == PassActionKind::PumpFake) {
                // The fake is cut short at the release point instead of playing the
                // follow-through, provided the throw animation is still the current one.
                if (player->CurrentAnimId() == kThrowAnimation)
                    player->flags |= kPlayerAnimDone;
            } else if (kind != PassActionKind::FakeSpike) {
                ThrowPass(*player);
            }
            player->flags &= ~static_cast<uint32_t>(kPlayerReleaseEvent | kPlayerThrowPending);
            choice->pending = 0;
        } else if (choice->throwKind == kTuckThrowKind) {
            PlayerSetCarryArm(*player, player->handedness != 0 ? 2 : 1);
            CarryStyleKeep(*player);
        }
        if ((player->flags & kPlayerAnimDone) == 0)
            return 0;
        if (kind == PassActionKind::PumpFake) {
            // Sides are numbered 0 and 1, so the exclusive or picks the other team. Slots without
            // a player are skipped.
            for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
                if (FieldPlayer* defender = PlayerRecordAt(static_cast<uint8_t>(player->team ^ 1), index))
                    (void)TriggerReaction(kReactionPumpFake, player, defender);
            }
            if ((player->flags & kPlayerUserSteered) != 0)
                GameIntfPassModeSet(false);
            player->flags &= ~static_cast<uint32_t>(kPlayerThrowPending);
        }
        player->flags &= ~static_cast<uint32_t>(kPlayerAnimDone);
        StandAndSettle(*player);
        return 1;
    }
    // From here on the ball is out of his hands; the action lasts until the animation ends, which
    // keeps the hit watch running during the follow-through.
    WatchLateHit(*player, player->work.passAction);
    if ((player->flags & kPlayerAnimDone) != 0) {
        player->flags &= ~static_cast<uint32_t>(kPlayerAnimDone);
        StandAndSettle(*player);
        return 1;
    }
    return 0;
}

// Returns 0 on every path, so its effect lies in the touch count, the lead stick and the user
// control poll.
uint8_t PassActionCheck(AssignEntity& entity)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    PassChoice* choice = GetPassChoice();
    if (player == nullptr || choice == nullptr)
        return 0;
    const auto kind = static_cast<PassActionKind>(player->script[0].bytes[1]);
    // While the touch is being measured, the input goes to the throw and PollUserControl is not
    // reached.
    if (player->work.passAction.userTouch != 0 && choice->target != kNoPassTarget && CurrentBallHolder() != nullptr) {
        UserControlInput input{};
        ReadUserControlInput(*player, input);
        // Looks up which read position belongs to the target and stops at the first match. If the
        // target is second in the order, the position is 1 and bit 1 of the receiver buttons is
        // tested; with no match the button counts as not held.
        int32_t readPosition = -1;
        for (int32_t position = 0; position < static_cast<int32_t>(kReceiverSlots) && readPosition < 0; ++position) {
            const int32_t slot = PrePlayReceiverAt(position);
            uint8_t route = 0;
            if (slot != kCheckDownSlot &&
                PlayReceiverSlot(player->team, static_cast<size_t>(slot), route) == choice->target)
                readPosition = position;
        }
        ReadLeadStick(input.bytes.data());
        constexpr size_t kReceiverButtons = 104;
        constexpr size_t kTouchButtons = 105;
        constexpr uint8_t kTouchBit = 6;
        const bool touchThrow = kind == PassActionKind::TouchThrowA || kind == PassActionKind::TouchThrowB;
        const bool held = touchThrow
                              ? input.Bit(kTouchButtons, kTouchBit)
                              : readPosition >= 0 && input.Bit(kReceiverButtons, static_cast<uint8_t>(readPosition));
        // Counts in ticks rather than calls, so the touch grows with the time the button is held.
        if (held)
            choice->touch = static_cast<int16_t>(choice->touch + kStepTicks);
        return 0;
    }
    if (kind != PassActionKind::PumpFake && kind != PassActionKind::FakeSpike)
        (void)PollUserControl(entity);
    return 0;
}

int32_t LateHitThreshold(const FieldPlayer& player)
{
    (void)player;
    // 17 - 20 x (setting - 0.5) with the late-hit setting read as 1.0.
    return kLateHitTicks;
}

// Gives 0 for no penalty up to 1 for the worst. At a speed fraction of 0.8 with a rating of 204,
// the skill term is 0.2 and the penalty 0.16. Just above the slow limit the whole speed counts,
// not the part over the limit.
float RunThrowPenalty(const FieldPlayer& player)
{
    float speed = std::clamp(player.speed * kSpeedToFraction, 0.0f, 1.0f);
    if (speed <= kSlowFraction)
        speed = 0.0f;
    const float skill =
        std::clamp(1.0f - static_cast<float>(player.RatingOf(Rating::ThrowingRun)) / 255.0f, 0.0f, 1.0f);
    return speed * skill;
}

float ThrowRange(const FieldPlayer& player, float aimQuality, bool pending)
{
    // Power of 180 or less gives 40 and 255 gives 80; 210 gives 56. While the throw is pending, an
    // aim quality of 0.9 cuts that 56 to 50.4.
    const float range = 40.0f + static_cast<float>(std::max(180, EffectiveThrowPower(player)) - 180) * 40.0f / 75.0f;
    return pending ? range * aimQuality : range;
}

// The blended bands must be tested first, because the plain limits overlap them. In effect: short
// below 12, blend to 18, mid to 25, blend to 35, deep to 200, and 1 beyond that. At 15, a short
// rating of 200 and a mid rating of 150 give 80 + 90 = 170.
int32_t PassAccuracyRating(const FieldPlayer& player, float distance)
{
    const auto shortAcc = static_cast<float>(player.RatingOf(Rating::ShortAccuracy));
    const auto midAcc = static_cast<float>(player.RatingOf(Rating::MidAccuracy));
    const auto deepAcc = static_cast<float>(player.RatingOf(Rating::DeepAccuracy));
    float rating = 1.0f;
    if (distance >= 12.0f && distance <= 18.0f)
        rating = 0.4f * shortAcc + 0.6f * midAcc;
    else if (distance >= 25.0f && distance <= 35.0f)
        rating = 0.5f * midAcc + 0.5f * deepAcc;
    else if (distance <= 15.0f)
        rating = shortAcc;
    else if (distance <= 30.0f)
        rating = midAcc;
    else if (distance <= 200.0f)
        rating = deepAcc;
    return std::clamp(static_cast<int32_t>(rating), 1, 255);
}

float PassAccuracyFactor(const FieldPlayer& player, float distance)
{
    // The running penalty becomes up to 100 rating points, taken from accuracy and awareness
    // alike.
    const auto penalty = static_cast<int32_t>(100.0f * RunThrowPenalty(player));
    const int32_t a = std::clamp(PassAccuracyRating(player, distance) - penalty, 1, 255);
    const int32_t w = std::clamp(player.RatingOf(Rating::Awareness) - penalty, 1, 255);
    // Awareness weighs twice as much as accuracy. Values of 200 and 180 give 280 x 0.0026178,
    // about 0.73; two full ratings come out slightly above 1, hence the clamp.
    return std::clamp((static_cast<float>(a) / 2.0f + static_cast<float>(w)) * 0.002617801f, 0.0f, 1.0f);
}

void ThrowPostureFactors(core::Vec3T target, float& aimQuality, const FieldPlayer& passer, float& releaseQuality)
{
    const core::Angle toTarget =
        core::AngleAtan2(target.y - passer.position.y, target.x - passer.position.x) & core::kAngleMask;
    const bool leftHanded = passer.handedness != 0;
    // The reference is a quarter turn from the heading, on the side set by handedness. A target in
    // line with it costs nothing; one straight ahead is 90 degrees off, so c is 0.5 and a standing
    // passer gets about 0.944 aim and 0.9375 release.
    const core::Angle shoulder =
        (leftHanded ? passer.heading - core::kQuarterTurn : passer.heading + core::kQuarterTurn) & core::kAngleMask;
    const float c = Degrees(core::AngleDistance(toTarget, shoulder)) / 180.0f;
    if (RunThrowPenalty(passer) >= 0.1f) {
        float f = Degrees(core::AngleDistance(toTarget, passer.movementDirection & core::kAngleMask));
        float k = 1.0f;
        // Past 90 degrees just the excess is kept, at double weight: 150 degrees becomes 60 with k
        // = 2 and takes 0.2 off the aim.
        if (f > 90.0f) {
            k = 2.0f;
            f -= 90.0f;
        }
        aimQuality = 1.0f - c * 0.14f - k * (f / 180.0f) * 0.3f;
        const float m = std::min(1.0f, k * std::sin(f * kRadiansPerDegree)) * 0.6f;
        const bool ahead =
            core::AngleDistance(passer.movementDirection & core::kAngleMask, passer.heading) <= AngleOfDegrees(45.0f);
        // Running within 45 degrees of the heading costs a quarter as much. For a target square to
        // the run m is 0.6, so release is 0.85 when running ahead and 0.4 otherwise.
        releaseQuality = ahead ? 1.0f - m / 4.0f : 1.0f - m;
        return;
    }
    aimQuality = 1.0f - c * 0.1111111f;
    releaseQuality = 1.0f - c * 0.125f;
}

// The result is false on every path; the effect is in the two qualities. With release 0.9 and a
// rating of 204, the random part must reach 0.7 for the reduction to apply.
bool HurryEffect(float& aimQuality, const FieldPlayer& passer, float& releaseQuality, float distance)
{
    if (PlayerFatigue(passer) < 0.5f) {
        const float draw = core::RandomUnit(core::RandomStream::Game) + (1.0f - releaseQuality);
        const float rated = std::min(1.0f, static_cast<float>(PassAccuracyRating(passer, distance)) / 255.0f);
        if (draw >= rated) {
            releaseQuality *= 0.75f;
            aimQuality *= 0.9f;
        }
    }
    return false;
}

void MissSize(const FieldPlayer& passer, float& radius, float& limit, float extraError, float releaseQuality,
              float distance)
{
    const float q = 1.0f - releaseQuality;
    // Even a perfect throw keeps an error limit of 5 percent of the distance. With factor 0.8,
    // release 0.9, no extra error and distance 20, it is (0.06 + 0.05 + 0.02) x 20 = 2.6, before
    // the custom setting adjusts it.
    limit = ((1.0f - PassAccuracyFactor(passer, distance)) * 0.3f + extraError + 0.05f + q * 0.2f) * distance;
    limit = CustomAiQbAccuracy(passer.team, limit);
    // The miss is drawn from at least 35 percent of the limit, and from a higher floor once
    // release quality falls below 0.65.
    radius = std::min(core::RandomFloatBetween(core::RandomStream::Game, std::max(q, 0.35f), 1.0f) * limit, limit);
}

int32_t MissDirection(const FieldPlayer& passer, float distance, const FieldPlayer* target)
{
    if (target == nullptr)
        return core::RandomInRange(core::RandomStream::Game, static_cast<int32_t>(core::kFullTurn));
    const float factor = PassAccuracyFactor(passer, distance);
    // The spread shrinks as accuracy rises: a factor of 167/255 gives 270 degrees, 211/255 gives
    // 135, and 1 gives none, which puts the miss directly behind the receiver's movement.
    const float spreadDegrees = std::max(1.0f - (factor * 255.0f - 167.0f) * 0.011363637f, 0.0f) * 270.0f;
    const auto spread = static_cast<int32_t>(AngleOfDegrees(spreadDegrees));
    const auto behind = static_cast<int32_t>((target->movementDirection + core::kHalfTurn) & core::kAngleMask);
    const FieldPlayer* defender = NearestDefenderAssignedTo(*target);
    int32_t angle = 0;
    for (int draw = 0; draw < 5; ++draw) {
        const int32_t offset = spread > 0 ? core::RandomInRange(core::RandomStream::Game, spread) : 0;
        // The sum can be negative or exceed a full turn; the mask wraps it back into range.
        angle = (behind - spread / 2 + offset) & static_cast<int32_t>(core::kAngleMask);
        if (defender == nullptr)
            break;
        const core::Angle toDefender = EntityAngleTo(*target, *defender);
        // A draw is accepted when it lies within 100 degrees of the direction from receiver to
        // defender. After five tries the last one stands, so the loop ends even if none fits.
        if (core::AngleDistance(static_cast<core::Angle>(angle), toDefender) <= AngleOfDegrees(100.0f))
            break;
    }
    return angle;
}

void PlaceThrow(const FieldPlayer& passer, core::Vec3T& target, core::Vec3T offset, float& releaseQuality,
                float& aimQuality, const FieldPlayer* receiver, bool pending)
{
    float distance = GroundDistance(target, passer.position);
    // Range is taken before HurryEffect, so a hurried aim does not shorten this throw. The lowered
    // release quality does count, since MissSize runs afterwards.
    const float range = ThrowRange(passer, aimQuality, pending);
    const float reach = range * (1.0f + static_cast<float>(core::RandomInRange(core::RandomStream::Game, 7)) * 0.01f);
    static_cast<void>(HurryEffect(aimQuality, passer, releaseQuality, distance));
    float extra = 0.0f;
    // Moves the target along its line to the passer until it is at the given distance. It measures
    // afresh on each call, and a target on top of the passer is left alone, which avoids a
    // division by zero.
    auto pullIn = [&](float to) {
        const float d = GroundDistance(target, passer.position);
        if (d <= to || d <= 0.0f)
            return;
        target.x = passer.position.x + (target.x - passer.position.x) / d * to;
        target.y = passer.position.y + (target.y - passer.position.y) / d * to;
    };
    // With range 50 and target 60, the target is pulled in and 0.15 of the distance is added to
    // the error limit; a target at 47 stays put and adds 0.05.
    if (range > 0.0f && distance / range > 1.0f) {
        extra = 0.15f;
        pullIn(reach);
        distance = reach;
    } else if (range > 0.0f && distance / range > 0.9f) {
        extra = 0.05f;
    }
    float radius = 0.0f;
    float limit = 0.0f;
    MissSize(passer, radius, limit, extra, releaseQuality, distance);
    const core::SinCos direction = core::AngleSinCos(MissDirection(passer, distance, receiver));
    core::Vec2T miss{direction.cos * radius, direction.sin * radius};
    const core::Vec2T combined{miss.x + offset.x, miss.y + offset.y};
    const float combinedLength = std::hypot(combined.x, combined.y);
    // Shortens the miss so that miss and offset together have the limit's length. With limit 3,
    // radius 2, offset (1.5, 0) and miss (2, 0), the sum 3.5 is too long and the miss becomes
    // (1.5, 0). An offset as long as the radius or longer leaves the miss as drawn.
    if (combinedLength > limit && std::hypot(offset.x, offset.y) < radius && combinedLength > 0.0f)
        miss = {combined.x / combinedLength * limit - offset.x, combined.y / combinedLength * limit - offset.y};
    target.x += miss.x;
    target.y += miss.y;
    // The miss may have pushed the target beyond reach again, so the cap is applied a second time.
    pullIn(reach);
}

// The check-down slot, empty slots and players who may not receive are passed over; if nobody is
// left the result is 0.
float FarthestReceiverDistance(const FieldPlayer& passer)
{
    float farthest = 0.0f;
    for (int32_t position = 0; position < static_cast<int32_t>(kReceiverSlots); ++position) {
        const int32_t slot = PrePlayReceiverAt(position);
        if (slot == kCheckDownSlot)
            continue;
        uint8_t route = 0;
        const uint8_t index = PlayReceiverSlot(passer.team, static_cast<size_t>(slot), route);
        const FieldPlayer* receiver =
            index < kPlayersPerSide ? PlayerRecordAt(static_cast<uint8_t>(passer.team), index) : nullptr;
        if (receiver != nullptr && PlayerMayReceive(receiver))
            farthest = std::max(farthest, GroundDistance(receiver->position, passer.position));
    }
    return farthest;
}

}  // namespace match
