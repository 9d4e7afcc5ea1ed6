/*
 * Runs the man-coverage command for a defender and the short press command it can push on top of
 * itself. ManCoverUpdate is the hub: it takes decisions on a counter, picks and follows a
 * technique, reads the play, considers a press and finally turns the headings and speed held in
 * the player's ManCoverWork into one steering request. Helpers pass results through that work
 * record and through the script, where a push or replace changes the head opcode. The update
 * therefore tests the head opcode after steps that may change it and stops when another command
 * has taken over. PressUpdate then steers at the receiver until the jam plays out or the chance is
 * gone.
 */
#include "match/steps/man_coverage.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/assign_person.h"
#include "match/assign/man_coverage.h"
#include "match/assign/steer_requests.h"
#include "match/assign/strategy_conditions.h"
#include "match/engine/block_state.h"
#include "match/engine/coverage_reads.h"
#include "match/engine/pass_zones.h"
#include "match/engine/play_kind.h"
#include "match/engine/player_flags.h"
#include "match/engine/player_play_state.h"
#include "match/engine/skill_levels.h"
#include "match/flow/play_info.h"
#include "match/flow/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/staff_roster.h"
#include "match/steps/check_handlers.h"
#include "match/steps/routes.h"
#include "match/world/ball/ball.h"
#include "pending/match_assign.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

using core::Angle;

// Multiplied with an entity's speed to give the fraction that the thresholds here use; a speed of
// about 0.177 gives 1.0.
constexpr float kSpeedFraction = 5.6422014f;
constexpr float kSlowFraction = 0.147f;
constexpr Angle kDownField = core::kQuarterTurn;
constexpr Angle kFacingLine = core::kQuarterTurn * 3;
constexpr int32_t kElapsedCap = 200;
constexpr uint8_t kCarryCommand = 1;
constexpr uint8_t kRushCommand = 2;
constexpr uint8_t kRouteLegCommand = 19;
constexpr uint8_t kRouteCutCommand = 20;
constexpr uint8_t kLookRouteCommand = 21;
constexpr uint8_t kBallInAirCommand = 24;
constexpr uint8_t kBlitzLegCommand = 30;
constexpr uint8_t kPassBlockCommand = 31;
constexpr uint8_t kBlockCommand = 33;
constexpr uint8_t kDeepZoneCommand = 40;
constexpr uint8_t kPressCommand = 41;
constexpr uint8_t kHaltCommand = 47;
constexpr uint8_t kSpyCommand = 84;
constexpr uint8_t kSpyDepthByte = 48;
constexpr uint8_t kPursueRunner = 2;
constexpr uint8_t kRushBehind = 1;
constexpr uint8_t kSteerMode = 3;
constexpr uint8_t kFreeMode = 1;
constexpr uint32_t kEarlyBlockTicks = 120;
constexpr uint32_t kEarlyRushTicks = 150;
constexpr uint8_t kMiddleLinebacker = 14;
constexpr uint8_t kCornerback = 16;
constexpr uint8_t kFreeSafety = 17;
constexpr uint8_t kStrongSafety = 18;
constexpr uint8_t kReactionRush = 11;
// Compared with the receiver's playingPosition in ReadThePlay, whereas kReactionRush is compared
// with the defender's reactionKind.
constexpr uint8_t kReactionQuarter = 3;

// A full turn is 2^24 angle units, so one degree is 16777216 / 360 = 46603.378 of them;
// Degrees(90) comes to about 4194304.
constexpr Angle Degrees(float degrees)
{
    return static_cast<Angle>(degrees * 46603.378f);
}

// Brings a sum or an arctangent result back into one turn. RequestCoverage compares the move and
// facing headings with ==, so both have to be stored in this same form.
Angle Masked(Angle angle)
{
    return angle & core::kAngleMask;
}

// The slack applies to either side and is inclusive, so Degrees(30) accepts a cone 60 degrees
// wide.
bool Within(Angle a, Angle b, Angle slack)
{
    return core::AngleDistance(Masked(a), Masked(b)) <= slack;
}

float Fraction(const FieldEntity& person)
{
    return person.speed * kSpeedFraction;
}

// The search ends at the first empty slot, so a command stored behind a gap is not found.
bool HasCommand(const FieldPlayer& player, uint8_t opcode)
{
    for (const AssignmentCommand& command : player.script) {
        if (command.Empty())
            return false;
        if (command.Opcode() == opcode)
            return true;
    }
    return false;
}

// True when first turns up before second, and also when second is not in the script at all. An
// empty slot ends the search with false.
bool HasBefore(const FieldPlayer& player, uint8_t first, uint8_t second)
{
    for (const AssignmentCommand& command : player.script) {
        if (command.Empty())
            return false;
        if (command.Opcode() == first)
            return true;
        if (command.Opcode() == second)
            return false;
    }
    return false;
}

bool Active(FieldPlayer& player, int32_t code)
{
    return StrategyActive(player.strategy.codes, player, code);
}

bool UserSteered(const FieldPlayer& player)
{
    return (player.flags & kPlayerUserSteered) != 0;
}

/// The defending side has taken the ball: the defender turns blocker.
bool TurnedOver(FieldPlayer& defender, AssignEntity& entity)
{
    // A reaction animation that is still playing holds the change back; the test runs again on the
    // next update.
    if (PlayStateOf(defender).reactionAnimation != 0)
        return false;
    const FieldEntity* holder = CurrentBallHolder();
    if (holder == nullptr || holder->team != defender.team)
        return false;
    AssignReplace(AssignKind::Player, defender.script.data(), {{kBlockCommand, 0, 0, 0}}, entity);
    return true;
}

/// Counts the decision counter down; true on a decision update, which reloads it.
bool DecisionDue(FieldPlayer& defender, int8_t& counter, Rating rating)
{
    // The counter drops by 2 per update and fires only below zero: 3 goes to 1, then to -1, which
    // is due. The reload is added to that negative remainder rather than overwriting it.
    counter = static_cast<int8_t>(counter - 2);
    if (counter >= 0)
        return false;
    // A higher rating narrows the random part of the delay: rating 255 gives a spread of 0, rating
    // 127 gives 128 >> 5 = 4, and rating 0 gives 7.
    const int32_t spread = (255 - defender.RatingOf(rating)) >> 5;
    const int32_t extra = static_cast<int32_t>(core::RandomInRange(core::RandomStream::Game, spread + 1));
    // The sum is clamped before the cast because the counter is only eight bits wide; a larger
    // value would wrap to a negative one and fire at once.
    counter = static_cast<int8_t>(std::clamp(counter + extra + SkillReactionTicks(defender.team), -128, 127));
    return true;
}

void Push(FieldPlayer& defender, AssignEntity& entity, AssignmentCommand command)
{
    AssignPush(AssignKind::Player, defender.script.data(), command, entity);
}

void Replace(FieldPlayer& defender, AssignEntity& entity, AssignmentCommand command)
{
    AssignReplace(AssignKind::Player, defender.script.data(), command, entity);
}

// Switches the man without changing the head opcode, so the running update carries on with the new
// one. Clearing the technique makes ManCoverUpdate choose again at once, and byte 1 of the script
// is kept in step because ManFollowStep reads it.
void CoverNewMan(FieldPlayer& defender, FieldPlayer& receiver)
{
    ManCoverWork& work = defender.work.manCover;
    work.receiver = receiver.Handle();
    work.technique = kManTechniqueNone;
    defender.script[0].bytes[1] = pending::ReceiverNumberOf(receiver);
}

/// The man stays in to block: pick someone else up, or drop, by the defender's position.
void PickUpAnother(FieldPlayer& defender, AssignEntity& entity)
{
    ManCoverWork& work = defender.work.manCover;
    FieldPlayer* other = ManFreeTarget(defender);
    switch (defender.playingPosition) {
    case kMiddleLinebacker:
        if (other != nullptr)
            CoverNewMan(defender, *other);
        else
            Push(defender, entity, {{kSpyCommand, kSpyDepthByte, 0, 0}});
        return;
    case kFreeSafety:
    case kStrongSafety:
        if (other != nullptr)
            CoverNewMan(defender, *other);
        else
            Push(defender, entity, {{kDeepZoneCommand, 3, 0, 0}});
        return;
    case kCornerback: {
        const float roll = core::RandomUnit(core::RandomStream::Game);
        // A cornerback ignores the free target. Below 0.33 he merely lets go of his man and stays
        // in this command, which leads later decisions to DecideWithoutReceiver; up to 0.66 he
        // drops to a deep zone, and above that he rushes.
        if (roll < 0.33f)
            work.receiver = kNoEntity;
        else if (roll < 0.66f)
            Push(defender, entity, {{kDeepZoneCommand, static_cast<uint8_t>(DefenderZoneOf(defender)), 0, 0}});
        else
            Push(defender, entity, {{kRushCommand, 0, 0, 0}});
        return;
    }
    default:
        if (other != nullptr) {
            CoverNewMan(defender, *other);
        } else {
            const PlayHistory* history = GetPlayHistory();
            const bool spy = pending::CoverageMode() == 2 || pending::CoverageMode() == 3 ||
                             (history != nullptr && history->CpuAdaptFactor() > 0.25f);
            Push(defender, entity,
                 spy ? AssignmentCommand{{kSpyCommand, kSpyDepthByte, 0, 0}}
                     : AssignmentCommand{{kRushCommand, 0, 0, 0}});
        }
        return;
    }
}

// Opcodes 11, 16 and 31 at the head count as a route only if a look-route command is also in the
// script. A carry or halt command never counts, and any other head does.
bool RunsRoute(const FieldPlayer& receiver)
{
    const uint8_t head = receiver.script[0].Opcode();
    if (head == kCarryCommand || head == kHaltCommand)
        return false;
    if (head == 11 || head == 16 || head == kPassBlockCommand)
        return HasCommand(receiver, kLookRouteCommand);
    return true;
}

/// The decision with a man to cover: keep him, or pick up another when he stays in to block.
void DecideWithReceiver(FieldPlayer& defender, FieldPlayer& receiver, AssignEntity& entity)
{
    ManCoverWork& work = defender.work.manCover;
    const FieldPoint spot = ScrimBallSpot();
    // The reaction delay is lifted early once the receiver is past the line of scrimmage and has
    // opened a gap of 5 or more; otherwise the defender would stay frozen while the man runs away
    // from him.
    if ((defender.flags & kPlayerReactionDelay) != 0 && receiver.position.y > spot.y &&
        std::hypot(receiver.position.x - defender.position.x, receiver.position.y - defender.position.y) >= 5.0f)
        defender.flags &= ~kPlayerReactionDelay;
    if (RunsRoute(receiver) && receiver.engagement.state == 0)
        return;
    // Being engaged is not enough to abandon the man. Only a script that puts pass blocking ahead
    // of a route leg releases the defender, who then follows the choice stored in blitzWhenBlocks.
    if (!HasBefore(receiver, kPassBlockCommand, kRouteLegCommand))
        return;
    if (work.blitzWhenBlocks == 0) {
        PickUpAnother(defender, entity);
        return;
    }
    Push(defender, entity, {{kRushCommand, 0, 0, 0}});
}

/// Without a man: on a pass he spies, else he drifts to pick up whoever comes free.
void DecideWithoutReceiver(FieldPlayer& defender, AssignEntity& entity)
{
    ManCoverWork& work = defender.work.manCover;
    if (PlanCachePass()) {
        Push(defender, entity, {{kSpyCommand, kSpyDepthByte, 0, 0}});
        return;
    }
    const FieldPoint spot = ScrimBallSpot();
    // He keeps his own x and settles 5 beyond the ball spot, but no deeper than y = 58: a spot at
    // 30 gives 35, a spot at 56 gives 58 instead of 61.
    const core::Vec2T aim{defender.position.x, std::min(spot.y + 5.0f, 58.0f)};
    work.moveHeading = Masked(core::AngleAtan2(aim.y - defender.position.y, aim.x - defender.position.x));
    work.facingHeading = kFacingLine;
    work.coverageSpeed = 0.7f;
    if (FieldPlayer* free = ManFreeTarget(defender)) {
        // A free man counts only once he is more than 3 past the ball spot. The pursuit is at full
        // speed if he is level with the defender or deeper, with 2 of tolerance, and at 0.65
        // otherwise.
        if (free->position.y > spot.y + 3.0f) {
            CoverNewMan(defender, *free);
            work.coverageSpeed = free->position.y > defender.position.y - 2.0f ? 1.0f : 0.65f;
        }
    }
    // This comes last so that it also overrides the speed chosen for a man just picked up; without
    // it the defender would jitter around the aim point.
    if (std::hypot(aim.x - defender.position.x, aim.y - defender.position.y) <= 0.5f)
        work.coverageSpeed = 0.0f;
}

/// The read that may turn a man defender into a runner chaser or a rusher; 1 when the command ended.
uint8_t ReadThePlay(FieldPlayer& defender, FieldPlayer* receiver, AssignEntity& entity)
{
    ManCoverWork& work = defender.work.manCover;
    CoverageReadCode read = CoverageRead(defender, work.rushPushFlag != 0);
    if (BlockClock() < kEarlyBlockTicks) {
        // The random draw is taken only when one of the codes is active, because the tests
        // short-circuit. Reordering them changes how many numbers are used from the Game stream.
        if ((Active(defender, 56) || Active(defender, 50) || Active(defender, 44)) &&
            core::RandomUnit(core::RandomStream::Game) < 0.75f)
            read = CoverageReadCode::Nothing;
        const bool far = Active(defender, 57);
        if ((far || Active(defender, 51) || Active(defender, 45)) &&
            core::RandomUnit(core::RandomStream::Game) < 0.75f) {
            const FieldPoint spot = ScrimBallSpot();
            float holeX = PlayInfoRunHoleX();
            // Without a run play in the plan there is no hole to aim at, so he picks a point 3.5
            // to the left or right of the ball with even odds.
            if (!PlanCacheRunClass())
                holeX = spot.x + (core::RandomUnit(core::RandomStream::Game) < 0.5f ? -3.5f : 3.5f);
            const Angle bearing = core::AngleAtan2(spot.y - defender.position.y, holeX - defender.position.x);
            // The heading is packed into one script byte by keeping the top 8 of its 24 bits,
            // which makes 256 steps per turn; a quarter turn becomes 64.
            const auto direction = static_cast<uint8_t>((Masked(bearing) >> 16) & 0xFF);
            Push(defender, entity, {{kBlitzLegCommand, static_cast<uint8_t>(far ? 32 : 16), direction, 1}});
            return 0;
        }
    }
    switch (read) {
    case CoverageReadCode::Pass:
        if (DefenderReadsPass(defender)) {
            Replace(defender, entity, {{kBallInAirCommand, kPursueRunner, 0, 0}});
            return 1;
        }
        return 0;
    case CoverageReadCode::ListFlagToss:
    case CoverageReadCode::Run:
    case CoverageReadCode::Over:
    case CoverageReadCode::RunByNonPasser:
        break;
    default:
        return 0;
    }
    // The chance is on the 0 to 255 scale of the ratings and is tested against a roll over 256.
    // For example, a cornerback rated 120 starts at 30; with 10 left to the goal line he gains
    // 127.5 for 157.5, and an adapt factor of 0.2 lifts that to 189.
    float chance = defender.RatingOf(Rating::PlayRecognition);
    const bool quartered = defender.playingPosition == kCornerback ||
                           (receiver != nullptr && receiver->playingPosition == kReactionQuarter);
    if (quartered)
        chance /= 4.0f;
    // Early in the play a receiver on a route leg wipes out the chance. The goal-line bonus is
    // added afterwards, so close to the goal the defender can still react.
    if ((PlayTypeOffenseIs14() || (receiver != nullptr && receiver->script[0].Opcode() == kRouteLegCommand)) &&
        BlockClock() < kEarlyRushTicks)
        chance = 0.0f;
    const float toGoal = kGoalLineY - ScrimBallSpot().y;
    // The bonus grows linearly from 1 at the edge of the last 20 to 255 on the goal line, where
    // the roll practically always succeeds.
    if (toGoal < 20.0f)
        chance += std::max(1.0f, (20.0f - toGoal) * 255.0f / 20.0f);
    const PlayHistory* history = GetPlayHistory();
    if (history != nullptr && !SideHasController(defender.team))
        chance += history->CpuAdaptFactor() * chance;
    const float roll = static_cast<float>(core::RandomInRange(core::RandomStream::Game, 256));
    const bool ballPast = CurrentBall() != nullptr && CurrentBall()->position.y > ScrimBallSpot().y + 5.0f;
    // A ball more than 5 beyond the spot makes him react whatever the roll says.
    if (!(roll < chance) && !ballPast)
        return 0;
    // This rush is pushed on top of the coverage, so the function returns 0 and the caller notices
    // the new head opcode. The flag is handed to CoverageRead on later reads.
    if (read == CoverageReadCode::RunByNonPasser) {
        Push(defender, entity, {{kRushCommand, 0, kRushBehind, 0}});
        work.rushPushFlag = 1;
        return 0;
    }
    Replace(defender, entity, {{kRushCommand, 0, 0, 0}});
    return 1;
}

/// The last request of every update: move, face, speed, and the action that the technique asked for.
void RequestCoverage(FieldPlayer& defender)
{
    ManCoverWork& work = defender.work.manCover;
    const bool running = work.moveHeading == work.facingHeading && Fraction(defender) > kSlowFraction;
    // He is asked to run almost straight against his present movement while still facing the line.
    // He is stopped first, and the counter of 2 brings the next decision on the second update from
    // now, unless the caller resets it to 0.
    if (running && core::AngleDistance(Masked(defender.movementDirection), Masked(work.moveHeading)) > Degrees(160) &&
        Within(defender.heading, kFacingLine, Degrees(60))) {
        work.coverageSpeed = 0.0f;
        work.decisionCounter = 2;
    }
    RequestSteer(defender, kSteerMode, work.moveHeading, work.facingHeading, std::max(work.coverageSpeed, 0.0f));
    PlayStateOf(defender).pendingAction = work.requestedAction;
}

}  // namespace

// Returns 1 when the command is over and 0 while the script should go on, including when a new
// command has been pushed. The turnover test comes first so that nothing below steers a man who
// has become a blocker.
uint8_t ManCoverUpdate(AssignEntity& entity)
{
    FieldPlayer* defender = AssignPlayer(entity);
    if (defender == nullptr)
        return 1;
    ManCoverWork& work = defender->work.manCover;
    if (TurnedOver(*defender, entity))
        return 0;
    const bool decision = DecisionDue(*defender, work.decisionCounter, Rating::ManCoverage);
    work.jamCooldown = static_cast<uint8_t>(std::max(0, work.jamCooldown - static_cast<int32_t>(MatchTimeStep())));
    FieldPlayer* receiver = AsPlayer(EntityFromHandle(work.receiver));
    // The read is taken once, on the first update that has a man, and CoverNewMan does not reset
    // it, so a later man inherits the result. The blitz chance falls with the coverage rating: 204
    // gives 1 - 204 / 255 = 0.2.
    if (receiver != nullptr && work.blockerReadDone == 0) {
        work.blockerReadDone = 1;
        if (HasBefore(*receiver, kPassBlockCommand, kRouteLegCommand)) {
            const float blitz = 1.0f - static_cast<float>(defender->RatingOf(Rating::ManCoverage)) / 255.0f;
            work.blitzWhenBlocks = core::RandomUnit(core::RandomStream::Game) < blitz ? 1 : 0;
        }
    }
    // A user-steered defender skips decisions, technique and following, yet still reaches the
    // press test and the steering request below.
    if (!UserSteered(*defender)) {
        work.elapsed = std::min(work.elapsed + 2, kElapsedCap);
        if (decision) {
            const uint8_t before = defender->script[0].Opcode();
            if (receiver != nullptr)
                DecideWithReceiver(*defender, *receiver, entity);
            else
                DecideWithoutReceiver(*defender, entity);
            // A decision that put another command at the head ends the update here, before
            // technique or steering can act for the old one.
            if (defender->script[0].Opcode() != before)
                return 0;
            // The decision may have swapped or dropped the man, so the pointer is fetched again
            // from the stored handle.
            receiver = AsPlayer(EntityFromHandle(work.receiver));
        }
        if (receiver != nullptr) {
            if (decision || work.technique == kManTechniqueNone)
                ManTechniqueSelect(*receiver, *defender);
            RouteBreakRead(*defender, *receiver);
            if (defender->script[0].Opcode() != kManCommand)
                return 0;
            ManFollowStep(*defender, *receiver);
        }
    }
    // While the reaction delay lasts he does not read the play; the only way out here is a run
    // play with the matching reaction kind, which turns him into a rusher.
    if ((defender->flags & kPlayerReactionDelay) != 0) {
        if (PlanCacheRunClass() && PlayStateOf(*defender).reactionKind == kReactionRush) {
            Replace(*defender, entity, {{kRushCommand, 0, 0, 0}});
            return 1;
        }
    } else if (!UserSteered(*defender)) {
        work.cycleCounter += 2;
        if (decision && ReadThePlay(*defender, receiver, entity) != 0)
            return 1;
        if (defender->script[0].Opcode() != kManCommand)
            return 0;
    }
    if (receiver != nullptr && PressDecision(*defender, *receiver))
        return 0;
    RequestCoverage(*defender);
    // Against a side with a controller the counter is left at 0, so it falls to -2 on the next
    // update and a decision is due straight away.
    if (receiver != nullptr && SideHasController(receiver->team))
        work.decisionCounter = 0;
    return 0;
}

void ManFollowStep(FieldPlayer& player, FieldPlayer& receiver)
{
    ManCoverWork& work = player.work.manCover;
    const uint8_t head = receiver.script[0].Opcode();
    // Heads 56 and 53 only stop him; the headings from the previous update stay in force.
    if (head == 56 || head == 53) {
        work.coverageSpeed = 0.0f;
        return;
    }
    if (work.technique == kManTechniqueNone)
        return;
    constexpr uint8_t kTrailTechnique = 4;
    if (work.technique == kTrailTechnique)
        TrailStep(player, receiver);
    else
        ManTechniqueRun(player, receiver);
    ManEndLineLimit(player);
    const uint8_t byte1 = player.script[0].bytes[1];
    // Early in the coverage an engaged receiver slows the defender to a fixed pace, replacing the
    // speed the technique just set. It applies to byte 1 values 2 to 4 and to four positions;
    // others keep their speed.
    if (work.elapsed <= 45 && byte1 >= 2 && byte1 <= 4 && receiver.engagement.state != 0) {
        if (player.playingPosition == 13 || player.playingPosition == 15)
            work.coverageSpeed = 0.65f;
        else if (player.playingPosition == kFreeSafety || player.playingPosition == kStrongSafety)
            work.coverageSpeed = 0.45f;
    }
    work.coverageSpeed = std::max(work.coverageSpeed, 0.0f);
}

void TrailAimAdjust(FieldPlayer& player, FieldPlayer& receiver)
{
    ManCoverWork& work = player.work.manCover;
    const FieldPoint spot = ScrimBallSpot();
    // With the spot at 30, a predicted y of 33 is too shallow, so the aim takes the defender's own
    // y and he only slides sideways; a predicted y of 36 becomes 40, which keeps him on the deep
    // side of the man.
    if (work.trailAim[1] < spot.y + 4.0f && CurrentPlayKindVariant() == 0) {
        work.trailAim[1] = player.position.y;
        return;
    }
    work.trailAim[1] += 4.0f;
    (void)receiver;
}

// Predicts where the receiver is heading, adjusts that aim, and compares its direction with the
// route to choose between giving ground, running, mirroring and trailing. The adjustments must
// precede toAim, which is computed from the final offset.
void TrailStep(FieldPlayer& player, FieldPlayer& receiver)
{
    ManCoverWork& work = player.work.manCover;
    core::Vec2T p{receiver.position.x, receiver.position.y};
    PredictPlayerPosition(receiver, p, 10.0f);
    work.trailAim = {p.x, p.y};
    TrailAimAdjust(player, receiver);
    core::Vec2T aim{work.trailAim[0] - player.position.x, work.trailAim[1] - player.position.y};
    ClampCoverOffset(player, aim);
    const FieldPoint spot = ScrimBallSpot();
    const float apart = std::hypot(receiver.position.x - player.position.x, receiver.position.y - player.position.y);
    // When the man is more than 5 away and heading downfield, the depth part is dropped and the
    // defender closes sideways only.
    if (apart > 5.0f && Within(receiver.movementDirection, kDownField, Degrees(30)) && player.position.y > spot.y)
        aim.y = 0.0f;
    const Angle toReceiver =
        Masked(core::AngleAtan2(receiver.position.y - player.position.y, receiver.position.x - player.position.x));
    const Angle route = Masked(RouteHeadingOf(receiver));
    const Angle toAim = Masked(core::AngleAtan2(aim.y, aim.x));
    // The receiver has almost stopped: back away from him while turning to face him, and stand
    // still once the heading is within 10 degrees.
    if (Fraction(receiver) < kSlowFraction) {
        work.facingHeading = toReceiver;
        work.moveHeading = Masked(toReceiver + core::kHalfTurn);
        work.coverageSpeed = Within(player.heading, toReceiver, Degrees(10)) ? 0.0f : 0.66f;
    } else if (Within(toAim, route, core::kQuarterTurn)) {
        work.moveHeading = toAim;
        work.facingHeading = toAim;
        work.coverageSpeed = 1.0f;
        work.techniqueFlag = Within(player.heading, toAim, Degrees(15)) ? 1 : 0;
    } else if (receiver.position.y - spot.y < 5.0f && Fraction(receiver) < 0.8f) {
        work.moveHeading = route;
        work.facingHeading = toReceiver;
        work.coverageSpeed = 1.0f;
    } else {
        work.moveHeading = route;
        // If he still faces the line he keeps doing so and backpedals along the route; once turned
        // further than 30 degrees he turns fully with it.
        work.facingHeading = Within(player.heading, kFacingLine, Degrees(30)) ? kFacingLine : route;
        work.coverageSpeed = 0.66f;
    }
}

void RouteBreakRead(FieldPlayer& player, FieldPlayer& receiver)
{
    // The break is read through the reaction delay that the technique chooser starts when the receiver cuts; the
    // break flag keeps it to one read per route.
    ManCoverWork& work = player.work.manCover;
    // A receiver who cuts behind the line leaves the flag unset, so the read can still happen when
    // he crosses it during the same cut.
    if (receiver.script[0].Opcode() != kRouteCutCommand || work.routeBreakFlag != 0 ||
        receiver.position.y < ScrimBallSpot().y)
        return;
    work.routeBreakFlag = 1;
    ManReactionDelay(work, player, receiver);
}

bool PressDecision(FieldPlayer& player, FieldPlayer& receiver)
{
    ManCoverWork& work = player.work.manCover;
    if (work.jamCooldown != 0)
        return false;
    // Stronger coverage raises the press chance and better route cutting lowers it. With coverage
    // 255 the limits are 0.95 and 0.5; a cut rating of 171 is halfway between 103 and 239 and
    // gives 0.725.
    float strength = std::min(1.0f, static_cast<float>(player.RatingOf(Rating::ManCoverage)) / 255.0f);
    const float p0 = 0.5f * strength;
    const float p1 = 0.95f * strength;
    const float release = receiver.RatingOf(Rating::RouteCuts);
    float probability = p1;
    if (release >= 239.0f)
        probability = p0;
    else if (release > 103.0f)
        probability = p1 + (p0 - p1) * (release - 103.0f) / 136.0f;
    // A faster receiver may be jammed from further off: 15 points of extra speed add 1.5, so the
    // allowed depth gap grows from 4 to 5.5. The addition stops at 2.
    const float headStart = std::min(
        2.0f,
        std::max(0.0f, static_cast<float>(receiver.RatingOf(Rating::Speed) - player.RatingOf(Rating::Speed)) / 10.0f));
    const uint8_t head = receiver.script[0].Opcode();
    const float apart = std::hypot(receiver.position.x - player.position.x, receiver.position.y - player.position.y);
    const bool considered = Within(receiver.movementDirection, kDownField, Degrees(25)) &&
                            Fraction(receiver) > kSlowFraction && Within(player.heading, kFacingLine, Degrees(25)) &&
                            apart <= 5.5f && receiver.position.y - player.position.y <= 4.0f + headStart &&
                            (head == kRouteLegCommand || head == 90 || head == 3) && player.position.y < 52.0f &&
                            !IsPlayKindSet() && BlockClock() >= 13;
    if (!considered)
        return false;
    // The cooldown starts before the roll, so a failed attempt also has to wait. Otherwise the
    // roll would repeat on every update and a press would become nearly certain.
    work.jamCooldown = 30;
    if (core::RandomUnit(core::RandomStream::Game) >= probability)
        return false;
    AssignEntity entity = AssignEntityOf(player);
    AssignPush(AssignKind::Player, player.script.data(), {{kPressCommand, receiver.index, 0, 0}}, entity);
    // True only if the press really reached the head of the script; the caller then skips its own
    // steering request.
    return player.script[0].Opcode() == kPressCommand;
}

uint8_t PressStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    player->work.press.pressFlag = 0;
    // PressUpdate ends at once while the reaction delay flag is set, so it has to be cleared
    // before the first update.
    player->flags &= ~kPlayerReactionDelay;
    return 0;
}

// Until the press flag is set the defender answers to the full input check; after that, only to
// the switch check.
uint8_t PressCheck(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player != nullptr && player->work.press.pressFlag != 0)
        return CheckDefenderSwitch(entity);
    return CheckDefenderInput(entity);
}

uint8_t PressUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    PressWork& work = player->work.press;
    const uint8_t index = player->script[0].bytes[1];
    if (index == 0 || index >= kPlayersPerSide)
        return 0;  // the receiver's half waits for the jam to take him
    FieldPlayer* receiver = PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), index);
    if (receiver == nullptr || (UserSteered(*player) && work.pressFlag == 0) ||
        (player->flags & kPlayerReactionDelay) != 0)
        return 1;
    work.receiverVector = {receiver->position.x - player->position.x, receiver->position.y - player->position.y};
    work.receiverDistance = std::hypot(work.receiverVector[0], work.receiverVector[1]);
    // With the flag set he waits for the animation to finish, consumes the done flag so that it
    // cannot end a later step, and carries his present motion over into free movement.
    if (work.pressFlag != 0) {
        if ((player->flags & kPlayerAnimDone) == 0)
            return 0;
        player->flags &= ~kPlayerAnimDone;
        RequestSteer(*player, kFreeMode, player->movementDirection, player->heading, Fraction(*player));
        return 1;
    }
    const FieldPoint spot = ScrimBallSpot();
    // The chance is gone when the man is more than 3 to the side, deeper than the defender, more
    // than 5.25 past the ball spot, or no longer on a route.
    if (std::fabs(work.receiverVector[0]) > 3.0f || receiver->position.y > player->position.y ||
        receiver->position.y - spot.y > 5.25f || !RunsRoute(*receiver))
        return 1;
    // The jam point: off the receiver's line toward the side that byte 2 names.
    const float side = player->script[0].bytes[2] == 0 ? (receiver->position.x > 0.0f ? -0.25f : 0.25f)
                                                       : (receiver->position.x > 0.0f ? 0.25f : -0.25f);
    const core::Vec2T aim{receiver->position.x + side, receiver->position.y};
    const Angle heading = core::AngleAtan2(aim.y - player->position.y, aim.x - player->position.x);
    RequestSteer(*player, kSteerMode, Masked(heading), kFacingLine, 1.0f);
    return 0;
}

// During a cut this is the heading he will leave it with, not the one he is moving in now.
int32_t ReceiverRouteHeading(const FieldPlayer& receiver)
{
    if (receiver.script[0].Opcode() == kRouteCutCommand)
        return receiver.work.routeCut.endHeading;
    return receiver.movementDirection;
}

int32_t RouteHeadingOf(const FieldPlayer& receiver)
{
    const int32_t heading = ReceiverRouteHeading(receiver);
    if (receiver.script[0].Opcode() != kRouteCutCommand)
        return heading;
    const uint8_t kind = receiver.script[0].bytes[2];
    const float total = static_cast<float>(RouteCutDuration(kind));
    // Progress is a percentage, and a cut without duration counts as complete, which also avoids
    // dividing by zero. With 30 of 50 left it is 40, so kinds 8 and 9 still report the opposite of
    // their end heading.
    const float progress = total > 0.0f ? 100.0f * (1.0f - RouteCutTimeLeft(receiver) / total) : 100.0f;
    if ((kind == 9 && progress < 52.0f) || (kind == 8 && progress < 56.0f))
        return Masked(heading + core::kHalfTurn);
    return heading;
}

}  // namespace match
