/*
 * Runs a blocker's pass protection as a script step: start, update, interrupt and input check all
 * work on the player's PassBlockWork. The start picks a set point behind the ball and drops old
 * links; the update first tests whether the block must give way to another command, then picks
 * headings and a speed and passes them on as one steer request. Steering has two phases: the drop
 * to the set point while settingUp is set, then protection of a guard point, with a pocket spot as
 * goal when no defender is assigned. The second phase keeps its last headings between decisions,
 * so the work data must survive from one update to the next. The offence faces growing y, so
 * "behind the ball" means a smaller y.
 */
#include "match/steps/line/pass_block.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/commands/steer_requests.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/engagements.h"
#include "match/engine/blocking/interaction_update.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/run_lanes.h"
#include "match/engine/players/skill_levels.h"
#include "match/engine/players/steering.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/replay/replay_recorder.h"
#include "match/steps/check_handlers.h"
#include "match/world/ball/ball.h"
#include "match/world/match_services.h"
#include "match/world/people/anim_services.h"
#include "pending/match.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr int32_t kTicksPerSecond = 60;
constexpr int32_t kThirtyFirsts = 31;
constexpr uint8_t kStanceTurnCommand = 52;
constexpr uint16_t kAnimSnapTurn = 47;
constexpr uint16_t kAnimSnap = 32;
// Speeds below this count as standing still, for the blocker as well as for the defender he faces.
constexpr float kStandingSpeed = 0.02601626f;
constexpr core::Angle kTurnedAway = 0x600000;  ///< 135 degrees

// A full turn is 2^24 units, so one degree is 16777216 / 360 of them. Degrees(45) comes to
// 0x200000, an eighth of the turn.
constexpr float kUnitsPerDegree = 46603.38f;
constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kUnitsPerDegree);
}

constexpr uint8_t kRunWithBallCommand = 1;
constexpr uint8_t kPassRushCommand = 2;
constexpr uint8_t kFollowBallCommand = 18;
constexpr uint8_t kTakeHandOffCommand = 27;
constexpr uint8_t kPassBlockCommand = 31;
constexpr uint8_t kRunBlockCommand = 33;
constexpr int32_t kConditionToRunBlock = 72;
constexpr int32_t kConditionSetUpSteer = 73;
constexpr int32_t kConditionEarlyShed = 74;
constexpr int32_t kBallStatePunt = 6;
constexpr int32_t kBallStateKickLoose = 8;
constexpr uint16_t kAnimStanceThree = 85;
constexpr uint16_t kAnimStanceTwo = 86;
constexpr uint16_t kAnimStanceUp = 34;
constexpr uint16_t kAnimShed = 167;
// Creeping speed, used within one unit of the set point and as the lower end of the mirroring
// speed.
constexpr float kSlowStep = 0.14678898f;
constexpr float kSidelineLimit = 20.666666f;
constexpr int32_t kProtectedReceivers = 5;
constexpr uint8_t kNoReceiver = 255;

using core::Vec2T;

Vec2T Ground(const FieldEntity& entity)
{
    return {entity.position.x, entity.position.y};
}

core::Angle Direction(Vec2T from, Vec2T to)
{
    return core::AngleAtan2(to.y - from.y, to.x - from.x) & core::kAngleMask;
}

float Distance(Vec2T a, Vec2T b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Masks both sides first, so callers may pass sums that have run past a full turn or below zero,
// such as a heading plus a half turn.
core::Angle Apart(int32_t a, int32_t b)
{
    return core::AngleDistance(static_cast<core::Angle>(a) & core::kAngleMask,
                               static_cast<core::Angle>(b) & core::kAngleMask);
}

/// (a - b) mod a turn lies in the first half turn.
bool Counterclockwise(int32_t a, int32_t b)
{
    return ((a - b) & core::kAngleMask) < core::kHalfTurn;
}

bool Has(const FieldPlayer& player, int32_t condition)
{
    return ConditionHolds(player.strategy.codes, player, condition);
}

// Swaps the script's current command and tells whether the head opcode is now the new one. The
// callers here ignore that result and return 1 at once, since the work data belongs to the step
// just replaced.
bool Replace(FieldPlayer& player, AssignmentCommand command)
{
    AssignEntity entity{player.script.data(), player.team, player.index, &player};
    AssignReplace(AssignKind::Player, player.script.data(), command, entity);
    return player.script[0].Opcode() == command.bytes[0];
}

// Ends the block without touching the engagement state. ReleaseToNoPartner is the variant that
// also sets the state and clears the stored partner.
void ReleaseAll(FieldPlayer& player)
{
    SetPlayerBlockMode(player, BlockMode::None);
    ReleaseContact(player);
}

bool IsTackle(const FieldPlayer& player)
{
    return player.playingPosition == static_cast<uint8_t>(PositionCode::LT) ||
           player.playingPosition == static_cast<uint8_t>(PositionCode::RT);
}

// A range test, so it depends on the codes of the inside linemen lying next to each other from LG
// to RG.
bool IsInteriorLineman(const FieldPlayer& player)
{
    const uint8_t code = player.playingPosition;
    return code >= static_cast<uint8_t>(PositionCode::LG) && code <= static_cast<uint8_t>(PositionCode::RG);
}

bool IsBack(const FieldPlayer& player)
{
    return player.playingPosition == static_cast<uint8_t>(PositionCode::HB) ||
           player.playingPosition == static_cast<uint8_t>(PositionCode::FB);
}

// Headings from 180 degrees up to a full turn have no part along +y, so they lead away from the
// defence. Exactly 180 degrees, straight sideways, still counts as backward.
bool MovesBackward(const FieldPlayer& player)
{
    return (player.movementDirection & core::kAngleMask) >= core::kHalfTurn;
}

bool PuntHandling()
{
    return IsPlayKindSet() && CurrentPlayKind() == PlayKind::Punt;
}

// The variant is read only once a play kind is set; without one the answer is false, not "variant
// zero".
bool KindVariantZero()
{
    return IsPlayKindSet() && CurrentPlayKindVariant() == 0;
}

// The motion code steers by the steer request; a request mode written alone would leave the blocker standing while
// the rush walks past him.
void WriteRequest(FieldPlayer& player, const PassBlockWork& work)
{
    RequestSteer(player, static_cast<uint8_t>(RequestMode::Strafe), work.moveHeading, work.facingHeading, work.speed);
}

// Released with no partner, as the engagement link sets it for state 1: the old link is undone on both sides (so
// the defender is free to be matched again) and the stored partner goes. Setting the state alone would leave a
// released blocker still linked to his man, whom the matching then never links anew and whose block never starts.
void ReleaseToNoPartner(FieldPlayer& player)
{
    ReleaseContact(player);
    SetEngagementState(player, EngagementState::Released);
    EngagementOf(player).storedPartner = kNoEntity;
}

void NoSetPoint(PassBlockWork& work)
{
    work.setPoint = {kNoSetPoint, kNoSetPoint};
}

Vec2T SpotOf(const FieldPoint& spot)
{
    return {spot.x, spot.y};
}

}  // namespace

// The top three bits of the code are whole seconds and the low five are 31sts of a second. Code 80
// is 2 seconds and 16/31: 120 + 30 = 150 ticks. With ignoreSeconds only the 30 remain.
int32_t HoldTimeTicks(uint8_t code, bool ignoreSeconds)
{
    const int32_t seconds = ignoreSeconds ? 0 : (code >> 5) * kTicksPerSecond;
    return seconds + static_cast<int32_t>(static_cast<float>(code & kThirtyFirsts) / 31.0f * 60.0f);
}

// Inverse of HoldTimeTicks, but counting in 32nds of a second: 150 ticks give 2.5 * 32 = 80.
// Anything from 480 ticks up is held at 255.
uint8_t HoldTimeCode(int32_t ticks)
{
    if (ticks < 1)
        return 0;
    const int32_t code = static_cast<int32_t>(static_cast<float>(ticks) / 60.0f * 32.0f);
    // The lower bound of 1 matters: one tick would round down to 0, and PassBlockStart reads a
    // code of 0 as a block without a time limit.
    return static_cast<uint8_t>(std::clamp(code, 1, 255));
}

// Queues the turn out of the stance only for a player who stands or is still in one of the two
// snap animations; one already running gets none.
void QueueBlockStanceTurn(FieldPlayer& player, uint8_t variant, int32_t heading)
{
    const uint16_t current = player.CurrentAnimId();
    if (current != kAnimSnapTurn && current != kAnimSnap && player.speed >= kStandingSpeed)
        return;
    AssignEntity entity{player.script.data(), player.team, player.index, &player};
    // Keeps the top seven bits of the 24-bit heading, 128 steps to a turn, so that it fits a
    // command byte. A half turn, 0x800000, becomes 64.
    const auto direction = static_cast<uint8_t>((heading >> 17) & 0x7F);
    AssignPush(AssignKind::Player, player.script.data(), AssignmentCommand{{kStanceTurnCommand, variant, direction, 0}},
               entity);
}

// Fills the work data from the script command and the ball, sends the first steer request, then
// sets the block mode. Returns 1 without starting a block when the ball is not live.
uint8_t PassBlockStart(AssignEntity& entity)
{
    FieldPlayer& player = *PlayerRecordAt(entity.side, entity.index);
    PassBlockWork& work = player.work.passBlock;
    const uint8_t call = BlockSlideDirection();
    // Read before anything below can change the layers, since the stance turn at the end depends
    // on the animation he starts from.
    const uint16_t current = anim::AnimLayersPendingAnim(player.layers);
    // A reference into the script, not a copy. Its bytes are read before a stance turn is pushed
    // onto the same script.
    const AssignmentCommand& command = player.script[0];
    work.holdTicks = HoldTimeTicks(command.bytes[1], false);
    work.timed = work.holdTicks != 0 ? 1 : 0;
    core::Vec3T ball{};
    BallGetPosition(CurrentBall(), ball);
    work.guardPoint = {ball.x, ball.y};
    // Kept for the second-level test in PassBlockProtectSteer, which gives up a defender more than
    // 1.5 units to the side of this x.
    work.startX = player.position.x;
    work.moveHeading = static_cast<int32_t>(player.heading);
    work.facingHeading = static_cast<int32_t>(player.heading);
    work.guardCountdown = static_cast<int8_t>(ScaleBySkillLevel(ScrimOffenseSide(), 6));
    work.redecideCountdown = 0;
    work.flags = command.bytes[2];
    NoSetPoint(work);
    work.settingUp = 1;

    float formation[2] = {};
    PlayerFormationSpot(player, formation);
    const Vec2T spot = SpotOf(ScrimBallSpot());
    // The set point lies three quarters of the way out from the ball to his formation spot, which
    // counts for at most 3.33 units. A spot 2 units wide gives an x offset of 1.5.
    const float fx = std::clamp(formation[0], spot.x - 3.33f, spot.x + 3.33f);
    work.setPoint[0] = spot.x + 0.75f * (fx - spot.x);
    if (spot.y - player.position.y < 2.0f) {
        // Players on the line drop deeper the wider they stand: at 2 units wide the depth is 1.25
        // * 2 + 1 = 3.5 units behind the ball spot. They move against their heading while still
        // facing the same way, so they back off.
        work.setPoint[1] = spot.y - 1.25f * std::fabs(fx - spot.x) - 1.0f;
        work.moveHeading = static_cast<int32_t>((player.heading + core::kHalfTurn) & core::kAngleMask);
    } else {
        work.setPoint[1] = PlayTypeOffenseIs21() ? player.position.y : spot.y - 3.0f;
    }
    work.speed = 0.46f;
    if ((player.flags & kPlayerUserSteered) == 0)
        WriteRequest(player, work);
    if (IsBallNotLive()) {
        ReleaseAll(player);
        return 1;
    }
    // A second-level blocker keeps the man he was given; everyone else starts without a partner so
    // that he can be matched afresh.
    if (PlayerEngagementState(player) != EngagementState::SecondLevel)
        ReleaseToNoPartner(player);
    SetPlayerBlockMode(player, BlockMode::PassBlock);
    // Under slide calls 3 and 4 every player in one of the three stances turns. Under 5 and 6 the
    // centre does not, nor does a player in the upright stance.
    if (call == 3 || call == 4) {
        if (current == kAnimStanceThree)
            QueueBlockStanceTurn(player, 8, work.moveHeading);
        else if (current == kAnimStanceTwo || current == kAnimStanceUp)
            QueueBlockStanceTurn(player, 9, work.moveHeading);
    } else if ((call == 5 || call == 6) && player.playingPosition != static_cast<uint8_t>(PositionCode::C)) {
        if (current == kAnimStanceThree)
            QueueBlockStanceTurn(player, 8, work.moveHeading);
        else if (current == kAnimStanceTwo)
            QueueBlockStanceTurn(player, 9, work.moveHeading);
    }
    // Added on top of the flags from the command byte. PassBlockReleaseMark later turns this into
    // the mark on the engagement.
    if (Has(player, kConditionEarlyShed))
        work.flags |= kPassBlockEarlyShed;
    return 0;
}

// The exits come first and in order of weight, then the guard point, the steering and the hold
// time. Returns 1 on the paths that replace the command or let the time run out, and 0 while the
// block goes on.
uint8_t PassBlockUpdate(AssignEntity& entity)
{
    FieldPlayer& player = *PlayerRecordAt(entity.side, entity.index);
    PassBlockWork& work = player.work.passBlock;
    if (Has(player, kConditionToRunBlock)) {
        SetPlayerBlockMode(player, BlockMode::RunBlock);
        ReleaseContact(player);
        Replace(player, AssignmentCommand{{kRunBlockCommand, 0, 0, 0}});
        return 1;
    }
    if (AsPlayer(CurrentBallHolder()) == &player) {
        ReleaseAll(player);
        Replace(player, AssignmentCommand{{kRunWithBallCommand, 0, 0, 0}});
        static_cast<void>(RecordPlayerReplayEvent(player));
        return 1;
    }
    const int32_t ballState = BallGetState(CurrentBall(), nullptr);
    // No blocking for a player whose side is now the defence, or while a punted or loose kicked
    // ball has no holder: he goes after the ball carrier instead.
    if (player.team == ScrimDefenseSide() ||
        (CurrentBallHolder() == nullptr && (ballState == kBallStatePunt || ballState == kBallStateKickLoose))) {
        ReleaseAll(player);
        Replace(player, AssignmentCommand{{kPassRushCommand, 0, 0, 0}});
        return 1;
    }
    if (TryBlockFinish(player))
        return 0;
    if (PassBlockToRunBlock(player)) {
        // A blocker already engaged keeps his contact and carries it into the run block. Releasing
        // here would let his man go in the middle of the block.
        if (PlayerEngagementState(player) != EngagementState::Engaged)
            ReleaseAll(player);
        Replace(player, AssignmentCommand{{kRunBlockCommand, 0, 0, 0}});
        return 1;
    }
    const EngagementState state = PlayerEngagementState(player);
    if (IsBallNotLive()) {
        if (state != EngagementState::Engaged || core::RandomInRange(core::RandomStream::Game, 100) < 10)
            ReleaseAll(player);
    } else if (state == EngagementState::None) {
        ReleaseToNoPartner(player);
        SetPlayerBlockMode(player, BlockMode::PassBlock);
    }
    (void)QueueAfterPlayReaction(player, 1);
    // Stands before the user-steered exit so the guard point stays fresh and is current when the
    // player gets his own steering back.
    PassBlockGuardRefresh(work);
    if ((player.flags & kPlayerUserSteered) != 0)
        return 0;
    // The guard point is more than 15 units further upfield than he is, so there is nothing left
    // to protect here and he follows the ball.
    if (work.guardPoint[1] - player.position.y > 15.0f && !PlayTypeSideIs21()) {
        Replace(player, AssignmentCommand{{kFollowBallCommand, 2, 0, 0}});
        return 1;
    }
    const Vec2T spot = SpotOf(ScrimBallSpot());
    const FieldPlayer* defender = EngagementPartner(player);
    // Once engaged he gets no new headings; the request written below repeats those from before
    // the contact.
    if (PlayerEngagementState(player) == EngagementState::Engaged) {
        NoSetPoint(work);
    } else {
        const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
        if (work.settingUp != 0) {
            // Tackles must get 3 units deeper than the set point before their drop ends, which
            // matches the target PassBlockSetupSteer gives them. The others stop at the set
            // point's depth. A passer out of the pocket, a receiver to protect or a punt ends the
            // drop at once.
            const bool ends = (holder != nullptr && (holder->flags & kPlayerOutOfPocket) != 0) ||
                              (IsTackle(player) && work.setPoint[1] - 3.0f >= player.position.y) ||
                              (!IsTackle(player) && player.position.y <= work.setPoint[1]) ||
                              PassBlockSetupOver(player, defender) || (work.flags & kPassBlockProtectReceiver) != 0 ||
                              PuntHandling();
            if (ends)
                work.settingUp = 0;
        }
        if (work.settingUp != 0 || Has(player, kConditionSetUpSteer)) {
            PassBlockSetupSteer(defender, player, work, spot);
        } else if (pending::PracticeDrillActive() && DrillStandStill()) {
            work.speed = 0.0f;
            work.moveHeading = static_cast<int32_t>(player.heading);
            work.facingHeading = static_cast<int32_t>(player.heading);
        } else {
            PassBlockProtectSteer(work, defender, player, spot);
        }
        BlockerLookAtDefender(defender, player);
        // Must follow the steering, which can release a second-level partner, yet the defender
        // pointer passed here is the one fetched before it.
        PassBlockReleaseMark(defender, player, work);
    }
    // A back whose assigned man is still 5 or more units away in depth gets no new steer request
    // on this update.
    const bool holdBack = IsBack(player) && PlayerEngagementState(player) == EngagementState::Assigned &&
                          defender != nullptr && std::fabs(defender->position.y - player.position.y) >= 5.0f;
    if (!holdBack)
        WriteRequest(player, work);
    if (work.timed == 0)
        return 0;
    // Time runs only on updates that get this far; while the user steers the player, or when the
    // block finish takes over, the function has already returned.
    work.holdTicks -= kStepTicks;
    // The time left is written back into the command, so a start that reads the command again
    // takes up the remainder and not the full time.
    player.script[0].bytes[1] = HoldTimeCode(work.holdTicks);
    if (work.holdTicks > 0)
        return 0;
    ReleaseAll(player);
    return 1;
}

// Moves the guard point to a new random place around the ball each time the countdown runs down,
// so it stays put between refreshes.
void PassBlockGuardRefresh(PassBlockWork& work)
{
    const int8_t before = work.guardCountdown;
    work.guardCountdown = static_cast<int8_t>(before - kStepTicks);
    // Tests for exactly 2, not for zero or less. A change to the reload value of 6 or to the step
    // size must still let the countdown land on 2.
    if (before != 2)
        return;
    work.guardCountdown = 6;
    core::Vec3T ball{};
    BallGetPosition(CurrentBall(), ball);
    // Both numbers are drawn even when the holder or target replaces the point below, so the
    // game's random stream advances by the same amount for each play kind.
    const float u1 = core::RandomUnit(core::RandomStream::Game);
    const float u2 = core::RandomUnit(core::RandomStream::Game);
    // Up to 5 units to either side and 2 in depth. Draws of 0.8 and 0.25 put the point 3 units to
    // the side of the ball and 1 behind it.
    work.guardPoint = {ball.x + 10.0f * u1 - 5.0f, ball.y + 4.0f * u2 - 2.0f};
    if (KindVariantZero()) {
        const FieldEntity* holder = CurrentBallHolder();
        const FieldEntity* target = CurrentBallTarget();
        if (holder != nullptr)
            work.guardPoint = {holder->position.x, holder->position.y};
        else if (target != nullptr)
            work.guardPoint = {target->position.x, target->position.y};
        else
            work.guardPoint = {ball.x, ball.y};
    }
}

// Tells whether the defender's path makes the drop pointless; with no defender it goes on.
bool PassBlockSetupOver(const FieldPlayer& player, const FieldPlayer* defender)
{
    if (defender == nullptr)
        return false;
    const float d = Distance(Ground(player), Ground(*defender));
    // 0xE38E3 is 20 degrees. After 60 ticks, a man over 5 units away who is not heading within 20
    // degrees of the blocker is no reason to keep dropping.
    if (BlockClock() >= 61 && d > 5.0f &&
        core::AngleDistance(EntityAngleTo(*defender, player), defender->movementDirection) > 0xE38E3)
        return true;
    return d <= 3.0f && player.position.y < ScrimBallSpot().y - 4.0f;
}

// Steers the drop while facing the assigned man. With the man in front the goal is the set point;
// with none, or with one already behind the blocker, the goal is a spot deep behind the ball.
void PassBlockSetupSteer(const FieldPlayer* defender, FieldPlayer& player, PassBlockWork& work, Vec2T ballSpot)
{
    work.speed = 0.46f;
    if (defender != nullptr) {
        const Vec2T v{defender->position.x - player.position.x, defender->position.y - player.position.y};
        const float dist = std::hypot(v.x, v.y);
        work.facingHeading = static_cast<int32_t>(Direction(Ground(player), Ground(*defender)));
        if (v.y >= 0.0f) {
            const int32_t intercept =
                InterceptHeading(Ground(player), player.speed, Ground(*defender), 0, defender->speed,
                                 static_cast<int32_t>(defender->movementDirection), dist);
            const core::Angle ad = EntityAngleTo(*defender, player);
            Vec2T target{work.setPoint[0], work.setPoint[1]};
            if (IsTackle(player))
                target.y -= 3.0f;
            work.moveHeading = static_cast<int32_t>(Direction(Ground(player), target));
            const float dx = target.x - player.position.x;
            const float dy = target.y - player.position.y;
            const float q = dx * dx + dy * dy;
            float engage = 2.75f;
            // Compared as a square with q, which is the squared distance to the target. The limits
            // 1 and 9 used on q below therefore mean 1 and 3 units.
            float setRadius = 3.0f;
            if (ScriptHasCommand31Before19(&player))
                engage = 3.0f;
            if (IsInteriorLineman(player))
                engage = core::AngleDistance(ad, defender->movementDirection) > Degrees(45) ? 0.0f : 3.0f;
            if ((defender->flags & kPlayerUserSteered) != 0) {
                setRadius = 6.0f;
                engage *= 2.0f;
            }
            const core::Angle m = Apart(work.facingHeading, intercept);
            // Reacts to the rusher when he is near and the drop is nearly done, or in any case
            // after 75 ticks. Otherwise only the distance to the set point sets the speed.
            if (BlockClock() > 75 || (dist < engage && q < setRadius * setRadius)) {
                if (m < Degrees(45)) {
                    work.speed = q < 1.0f ? kSlowStep : 0.46f;
                } else if (m < Degrees(120)) {
                    // Steps sideways at a right angle to his facing, on the side where the
                    // interception lies. Facing 90 degrees with an interception at 20, he moves
                    // towards 0.
                    work.moveHeading = Counterclockwise(work.facingHeading, intercept)
                                           ? work.facingHeading - static_cast<int32_t>(core::kQuarterTurn)
                                           : work.facingHeading + static_cast<int32_t>(core::kQuarterTurn);
                    work.speed = 0.8f;
                } else {
                    work.speed = 0.8f;
                }
            } else {
                work.speed = q < 1.0f ? kSlowStep : (q <= 9.0f ? 0.46f : 0.8f);
            }
            return;
        }
        // The man has got past him, so the drop is over: the next update goes on to the protecting
        // phase unless the set-up condition holds.
        work.settingUp = 0;
    }
    Vec2T target{ballSpot.x, ballSpot.y - 9.0f};
    const uint8_t code = player.playingPosition;
    // A quarterback or back aims 3 units to his own side of the ball, not at the spot straight
    // behind it.
    if (code == static_cast<uint8_t>(PositionCode::QB) || IsBack(player))
        target.x = player.position.x < ballSpot.x ? ballSpot.x - 3.0f : ballSpot.x + 3.0f;
    // Faces along the line from the target to himself and moves the opposite way, which makes him
    // backpedal to the target.
    work.facingHeading = static_cast<int32_t>(Direction(target, Ground(player)));
    work.moveHeading = work.facingHeading + static_cast<int32_t>(core::kHalfTurn);
}

// True when the blocker stands between the defender and what he guards. hg and pg are the
// directions from the guard point to the defender and to the blocker.
bool PassBlockIsBetween(const FieldPlayer& defender, const FieldPlayer& player, const FieldPlayer* protectee,
                        Vec2T ballSpot, int32_t hg, int32_t pg)
{
    const core::Angle e =
        Apart(pg + static_cast<int32_t>(core::kHalfTurn), static_cast<int32_t>(EntityAngleTo(player, defender)));
    // Seen from the blocker, guard point and defender must lie more than 100 degrees apart; 180
    // would put him exactly on the line between them.
    if (e <= Degrees(100))
        return false;
    int32_t a = hg;
    int32_t c = pg;
    if (protectee != nullptr) {
        // While the protected player is still dropping back within 3.5 units of the ball spot, the
        // angle below is not asked for.
        if (protectee->position.y > ballSpot.y - 3.5f && MovesBackward(*protectee))
            return true;
    } else if (const FieldEntity* target = CurrentBallTarget()) {
        a = static_cast<int32_t>(EntityAngleTo(*target, defender));
        c = static_cast<int32_t>(EntityAngleTo(*target, player));
    }
    // With the defender at 80 degrees and the blocker at 95, the 15 degrees between them pass the
    // normal limit of 25 but fail the limit of 5 on punts.
    return Apart(c, a) < Degrees(PuntHandling() ? 5.0f : 25.0f);
}

// Chooses the protected player, then mirrors the defender if the blocker is between them or chases
// him if not. Decisions come only when the countdown runs below zero; until then the earlier
// headings and speed stand.
void PassBlockProtectSteer(PassBlockWork& work, const FieldPlayer* defender, FieldPlayer& player, Vec2T ballSpot)
{
    work.redecideCountdown = static_cast<int8_t>(work.redecideCountdown - kStepTicks);
    NoSetPoint(work);
    const bool userSteered = (player.flags & kPlayerUserSteered) != 0;
    const bool early = BlockClock() < 60 && anim::AnimLayersPendingAnim(player.layers) != kAnimShed &&
                       (userSteered || player.script[0].Opcode() != kFollowBallCommand);
    if (work.redecideCountdown >= 0)
        return;
    const int32_t ratings = (player.RatingOf(Rating::PassBlock) + player.RatingOf(Rating::Awareness)) / 2;
    // Better blockers decide again sooner: a rating average of 200 gives 55 >> 6 = 0, an average
    // of 40 gives 215 >> 6 = 3.
    work.redecideCountdown = static_cast<int8_t>(KindVariantZero() ? 1 : (255 - ratings) >> 6);

    // What he protects: the ball holder, or the nearest eligible receiver on that call, else the ball's target.
    const FieldPlayer* protectee = AsPlayer(CurrentBallHolder());
    if ((work.flags & kPassBlockProtectReceiver) != 0) {
        float best = 999999.0f;
        protectee = nullptr;
        for (int32_t n = 0; n < kProtectedReceivers; ++n) {
            uint8_t route = 0;
            const uint8_t index = PlayReceiverSlot(player.team, static_cast<size_t>(n), route);
            if (index == kNoReceiver || route == 0)
                continue;
            const FieldPlayer* receiver = PlayerRecordAt(player.team, index);
            // Only receivers less than 2.5 units past the ball spot, or holding the ball, can be
            // protected; a receiver far downfield is out of reach.
            if (receiver == nullptr || !(receiver->position.y < ballSpot.y + 2.5f || BallHeldBy(receiver) != nullptr))
                continue;
            const float dx = receiver->position.x - player.position.x;
            const float dy = receiver->position.y - player.position.y;
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                protectee = receiver;
            }
        }
    }
    if (protectee == nullptr)
        protectee = AsPlayer(CurrentBallTarget());
    Vec2T p{};
    if (protectee != nullptr) {
        p = Ground(*protectee);
    } else {
        core::Vec3T ball{};
        BallGetPosition(CurrentBall(), ball);
        p = {ball.x, ball.y};
    }
    Vec2T g{work.guardPoint[0], work.guardPoint[1]};
    // Early in the play the depth is fixed 8 units behind the ball spot, while x still follows the
    // guard point.
    if (early)
        g.y = ballSpot.y - 8.0f;

    if (defender != nullptr && PlayerEngagementState(player) == EngagementState::SecondLevel) {
        // A second-level block is given up when the man runs upfield, is more than 3 units past
        // the ball spot, has drifted from the blocker's starting x or has taken over 60 counts.
        // Contact already made keeps the block alive.
        const bool lost = (defender->motion.velocity.y > 0.08861789f) || defender->position.y - ballSpot.y > 3.0f ||
                          std::fabs(work.startX - defender->position.x) > 1.5f ||
                          EngagementOf(player).engageCounter > 60;
        if (lost && !IsInBlockContact(player)) {
            ReleaseToNoPartner(player);
            // Cleared so that the rest of this decision treats him as free and sends him to the
            // pocket.
            defender = nullptr;
        }
    }
    if (defender == nullptr) {
        if (protectee != nullptr)
            PassBlockPocketSteer(work, player, protectee, p, ballSpot);
        BlockerAvoidObstacle(player, work);
        return;
    }

    const Vec2T v{defender->position.x - player.position.x, defender->position.y - player.position.y};
    const int32_t h = static_cast<int32_t>(Direction(Ground(player), Ground(*defender)));
    const float dist = std::hypot(v.x, v.y);
    work.moveHeading = InterceptHeading(Ground(player), player.speed, Ground(*defender), 0, defender->speed,
                                        static_cast<int32_t>(defender->movementDirection), dist);
    const int32_t hg = static_cast<int32_t>(Direction(g, Ground(*defender)));
    const int32_t pg = static_cast<int32_t>(Direction(g, Ground(player)));
    const int32_t half = static_cast<int32_t>(core::kHalfTurn);

    if ((work.flags & kPassBlockProtectReceiver) == 0 &&
        PassBlockIsBetween(*defender, player, protectee, ballSpot, hg, pg)) {
        work.facingHeading = h;
        const bool defenderEngaged = PlayerEngagementState(*defender) == EngagementState::Engaged;
        // Stands still when the man is already engaged and the two face each other.
        if (defenderEngaged && Apart(h, static_cast<int32_t>(player.heading)) < Degrees(25) &&
            Apart(static_cast<int32_t>(defender->heading), static_cast<int32_t>(player.heading)) >= Degrees(160)) {
            work.speed = 0.0f;
        } else if (defender->position.y >= player.position.y &&
                   std::fabs(defender->position.x - player.position.x) <= 0.5f &&
                   Apart(static_cast<int32_t>(defender->heading), hg) <= Degrees(155)) {
            work.speed = 0.0f;
        } else {
            const int32_t k = early && Apart(hg, h) > Degrees(15) ? static_cast<int32_t>(Direction(Ground(player), g))
                                                                  : work.moveHeading;
            // Anything more than 8 degrees off the direct way to the man becomes a side step at a
            // right angle, which keeps the blocker in front. With the man at 90 degrees and the
            // wanted heading at 110, he slides towards 180.
            if (Apart(k, h) > Degrees(8))
                work.moveHeading = Counterclockwise(k, h) ? h + static_cast<int32_t>(core::kQuarterTurn)
                                                          : h - static_cast<int32_t>(core::kQuarterTurn);
            // Within 3.5 units the speed grows with the distance. At 1.75 units it is 0.9 if the
            // man is past him and the protected player is behind too, 0.73 if the man is past the
            // ball spot, and about 0.3 otherwise.
            if (dist < 3.5f) {
                const FacingCorridor corridor{&player, defender, static_cast<int32_t>(Degrees(45)), dist + 1.0f, 0.5f};
                if (defender->speed < kStandingSpeed && IsInFacingCorridor(corridor))
                    work.speed = 0.0f;
                else if (defender->position.y < player.position.y && protectee != nullptr &&
                         protectee->position.y < player.position.y)
                    work.speed = dist / 3.5f * 0.2f + 0.8f;
                else if (defender->position.y < ballSpot.y)
                    work.speed = dist / 3.5f * 0.54f + 0.46f;
                else
                    work.speed = dist / 3.5f * 0.31321102f + kSlowStep;
            } else {
                work.speed = defender->speed >= kStandingSpeed ? 0.46f : 0.0f;
            }
        }
        BlockerAvoidObstacle(player, work);
        return;
    }

    float ahead = 0.0f;
    const FieldPlayer* inWay = NearestInCorridorEitherSide(player, ahead, static_cast<int32_t>(Degrees(65)), dist,
                                                           0.35f, static_cast<int32_t>(player.heading));
    // Another player blocks the way, so he keeps the intercept heading at the slower speed.
    if (inWay != nullptr && inWay != defender) {
        work.speed = 0.46f;
    } else {
        const float dp = Distance(p, Ground(player));
        const float e = Distance(Ground(*defender), p);
        if (PuntHandling()) {
            // On a punt he steps out only to a man coming almost straight over him, nearer to the
            // blocker than to the protected point. Otherwise he holds his place until tick 60.
            if (dist > dp && e > dist && Apart(hg, pg) < Degrees(5)) {
                work.moveHeading = h;
                work.speed = 0.46f;
            } else {
                work.speed = BlockClock() < 60 ? 0.0f : 0.8f;
            }
        } else {
            work.speed = 0.8f;
            if (PlayTypeOffenseIs21()) {
                work.moveHeading = h;
                work.speed = 0.46f;
            } else if (dp < dist && dist < e && Apart(hg, pg) < Degrees(135)) {
                // The way from the blocker back to the guard point, since pg runs from the guard
                // point to him.
                const int32_t o = pg + half;
                const core::Angle oh = Apart(o, h);
                if (oh < Apart(work.moveHeading, h)) {
                    // Cuts an intercept course that swings wider than the way back to the guard
                    // point. With the man at 90 degrees, the guard point at 130 and the intercept
                    // at 150, the new heading is 90 + 0.75 * 40 = 120. If the two lie on different
                    // sides of the man, the intercept stays.
                    const auto turn = static_cast<int32_t>(static_cast<float>(oh) * 0.75f);
                    const bool firstA = ((pg - h - half) & core::kAngleMask) < core::kHalfTurn;
                    const bool firstB = ((work.moveHeading - h) & core::kAngleMask) < core::kHalfTurn;
                    if (firstA && firstB)
                        work.moveHeading = h + turn;
                    else if (!firstA && !firstB)
                        work.moveHeading = h - turn;
                }
            }
        }
    }
    // The man comes from quite another side of the guard point, so the blocker drops the angle and
    // goes straight for him.
    if (Apart(hg, pg) > Degrees(110))
        work.moveHeading = h;
    work.facingHeading = work.moveHeading;
    // Still moving backwards in relation to both his body and his new facing, he must stop and
    // turn to the man first. The countdown of 2 holds this for a moment before the next decision.
    if (player.speed > kStandingSpeed &&
        Apart(static_cast<int32_t>(player.movementDirection), static_cast<int32_t>(player.heading)) > Degrees(90) &&
        Apart(static_cast<int32_t>(player.movementDirection), work.facingHeading) > Degrees(90)) {
        work.facingHeading = h;
        work.speed = 0.0f;
        work.redecideCountdown = 2;
    }
    BlockerAvoidObstacle(player, work);
}

// Sends a blocker without a man to his place around the protected point p, facing upfield where he
// can.
void PassBlockPocketSteer(PassBlockWork& work, FieldPlayer& player, const FieldPlayer* protectee, Vec2T p,
                          Vec2T ballSpot)
{
    if (PlayTypeOffenseIs21()) {
        work.facingHeading = static_cast<int32_t>(core::kQuarterTurn);
        work.speed = 0.0f;
        return;
    }
    p.x = std::clamp(p.x, -kSidelineLimit, kSidelineLimit);
    const int32_t code = player.playingPosition;
    const auto lt = static_cast<int32_t>(PositionCode::LT);
    const auto rt = static_cast<int32_t>(PositionCode::RT);
    const auto centre = static_cast<int32_t>(PositionCode::C);
    Vec2T t{};
    if (code >= lt && code <= rt) {
        // Forms a cup around p that relies on the line's codes running in order around the
        // centre's. The centre stands 3 units in front of p, one code away is 2 to the side and 2
        // in front, two codes away is 4 and 1.
        t = {p.x + 2.0f * static_cast<float>(code - centre), p.y + 3.0f - static_cast<float>(std::abs(code - centre))};
        // Keeps his present depth when the cup would reach past the ball spot while the protected
        // player is still dropping back.
        if (ballSpot.y < t.y && protectee != nullptr && MovesBackward(*protectee))
            t.y = player.position.y;
    } else if (protectee != nullptr && (protectee->flags & kPlayerOutOfPocket) != 0) {
        t = {player.position.x < p.x ? p.x - 3.0f : p.x + 3.0f, p.y + 2.0f};
    } else if ((work.flags & kPassBlockProtectReceiver) != 0) {
        // His own position as target makes the distance 0, so the speed below becomes 0 and he
        // waits.
        t = Ground(player);
    } else {
        const bool left = player.position.x < ballSpot.x;
        // Closer to the middle while he is still in front of p, wider once he is level with it or
        // deeper.
        const float wide = player.position.y > p.y + 0.5f ? 1.5f : 3.0f;
        t = {left ? ballSpot.x - wide : ballSpot.x + wide, ballSpot.y - 4.5f};
    }
    work.facingHeading = static_cast<int32_t>(core::kQuarterTurn);
    work.moveHeading = static_cast<int32_t>(Direction(Ground(player), t));
    const float d = Distance(Ground(player), t);
    if (d > 3.0f) {
        work.speed = d < 6.0f ? d / 6.0f * 0.54f + 0.46f : 0.8f;
        // A target almost straight behind him is reached by backpedalling, still facing upfield;
        // for other targets he turns and runs.
        if (Apart(work.moveHeading, work.facingHeading) >= Degrees(155))
            work.speed = 0.46f;
        else
            work.facingHeading = work.moveHeading;
    } else if (d > 0.5f) {
        work.speed = 0.5f / d;
    } else {
        work.speed = 0.0f;
    }
}

// Turns his look to a defender within 4 units. The weight is full up to 1 unit and falls to a half
// at 3, and a full turn stands for weight 1.
void BlockerLookAtDefender(const FieldPlayer* defender, FieldPlayer& player)
{
    if (defender == nullptr)
        return;
    const float d = Distance(Ground(player), Ground(*defender));
    if (d >= 4.0f)
        return;
    const float weight = 1.0f - std::max(d - 1.0f, 0.0f) * 0.25f;
    PlayerSetLookTurn(player, static_cast<int32_t>(EntityAngleTo(player, *defender)),
                      static_cast<int32_t>(weight * static_cast<float>(core::kFullTurn)), 2, 0);
}

// Bends the heading around a player standing in the way to his assigned man. Without a partner
// there is no path to test, so it changes nothing.
void BlockerAvoidObstacle(FieldPlayer& player, PassBlockWork& work)
{
    const FieldPlayer* defender = EngagementPartner(player);
    if (defender == nullptr)
        return;
    FieldPlayer* obstacle = nullptr;
    if (IsPathClear(player, *defender, &obstacle) || obstacle == nullptr)
        return;
    const float d = Distance(Ground(player), Ground(*obstacle));
    if (d >= 4.5f)
        return;
    // Aims at where the obstacle will be, ten velocity steps ahead. If he is engaged the middle of
    // the pair is used, since they block the way together.
    Vec2T aim{obstacle->position.x + 10.0f * obstacle->motion.velocity.x,
              obstacle->position.y + 10.0f * obstacle->motion.velocity.y};
    if (PlayerEngagementState(*obstacle) == EngagementState::Engaged) {
        if (const FieldPlayer* partner = EngagementPartner(*obstacle))
            aim = {(obstacle->position.x + partner->position.x) * 0.5f,
                   (obstacle->position.y + partner->position.y) * 0.5f};
    }
    const auto toAim = static_cast<int32_t>(Direction(Ground(player), aim));
    // An obstacle 55 degrees or more off the course will be passed anyway.
    if (Apart(toAim, work.moveHeading) >= Degrees(55))
        return;
    // The nearer the obstacle, the sharper the turn away from it: at 2.25 units half of the 150
    // degrees, 75. An obstacle counterclockwise of the course turns him clockwise.
    const auto turn = static_cast<int32_t>((1.0f - d * 0.22222222f) * static_cast<float>(Degrees(150)));
    work.moveHeading = Counterclockwise(toAim, work.moveHeading) ? work.moveHeading - turn : work.moveHeading + turn;
    work.moveHeading &= static_cast<int32_t>(core::kAngleMask);
    work.facingHeading = work.moveHeading;
}

// Copies the early-shed wish to the engagement. It only sets the bit there and doesn't clear it.
void PassBlockReleaseMark(const FieldPlayer* defender, FieldPlayer& player, PassBlockWork& work)
{
    BlockEngagement& engagement = EngagementOf(player);
    if (defender != nullptr && ScrimFlag(14) && !ScrimFlag(0) && CurrentBallHolder() == nullptr &&
        PlayTypeOffenseIs5()) {
        if (defender->position.y - ScrimBallSpot().y < 2.5f)
            engagement.blockFlags |= kPassBlockEarlyShed;
        // Returns even when the defender is too far upfield for the mark, so in this case the
        // command's own flag is not looked at.
        return;
    }
    if ((work.flags & kPassBlockEarlyShed) != 0 && BlockClock() < 30)
        engagement.blockFlags |= kPassBlockEarlyShed;
}

// Decides whether the protection turns into a run block, from the play type and from what the ball
// holder's script is doing.
bool PassBlockToRunBlock(const FieldPlayer& player)
{
    if (ScrimFlag(0) || IsBallNotLive())
        return true;
    const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    if (!PlayTypeOffenseIs4or6() && !PlayListFlagIs1()) {
        if (!PlayTypeOffenseIs14() || holder == nullptr)
            return false;
        const uint8_t head = holder->script[0].Opcode();
        // For play type 14 it is enough that the holder's current command lies outside both 25 to
        // 27 and 96 to 98.
        return !(head >= 25 && head <= 27) && !(head >= 96 && head <= 98);
    }
    if (holder == nullptr || IsInteriorLineman(player))
        return false;
    const uint8_t head = holder->script[0].Opcode();
    // The holder must be at command 96 or taking a hand-off for the switch to be considered.
    if ((head != 96 && head != kTakeHandOffCommand) || ScriptHasCommand31Before19(&player))
        return false;
    if (AssignFind(AssignKind::Player, holder->script.data(), kRunWithBallCommand, 0) != kAssignNotFound)
        return true;
    // With no run in the holder's own script, a teammate with a hand-off still to take is enough.
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* mate = PlayerRecordAt(player.team, index);
        if (mate != nullptr &&
            AssignFind(AssignKind::Player, mate->script.data(), kTakeHandOffCommand, 0) != kAssignNotFound)
            return true;
    }
    return false;
}

// Drops the block mode and the contact so that neither outlives the step. It returns 1 even when
// there is no player at the index.
uint8_t PassBlockInterrupt(AssignEntity& entity)
{
    if (FieldPlayer* player = PlayerRecordAt(entity.side, entity.index)) {
        SetPlayerBlockMode(*player, BlockMode::None);
        ReleaseContact(*player);
    }
    return 1;
}

// Handles user input for a blocker. Unengaged he gets the ordinary input check; engaged, he can
// steer out of the block or ask for an early shed.
uint8_t PassBlockCheck(AssignEntity& entity)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    if (player == nullptr)
        return 0;
    if (!IsPlayerEngaged(player))
        return CheckPlayerInput(entity);
    if (PlayerEngagementState(*player) == EngagementState::Engaged) {
        UserControlInput input{};
        ReadUserControlInput(*player, input);
        UserSteering(*player, input);
        const FieldPlayer* partner = EngagementPartner(*player);
        // Comes after UserSteering so that the direction tested follows this update's input.
        // Steering more than 135 degrees away from the partner breaks the block.
        if (partner != nullptr &&
            core::AngleDistance(player->request.direction, EntityAngleTo(*player, *partner)) > kTurnedAway) {
            SetPlayerBlockMode(*player, BlockMode::None);
            ReleaseContact(*player);
            return 0;
        }
        if (input.Bit(96, 0))
            EngagementOf(*player).blockFlags |= kPassBlockEarlyShed;
    }
    return PollUserControl(entity);
}

}  // namespace match
