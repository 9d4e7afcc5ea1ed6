#include "match/steps/coverage/man_coverage.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/commands/strategy_conditions.h"
#include "match/assign/coverage/man_coverage.h"
#include "match/assign/coverage/spy_turn_getoff.h"
#include "match/assign/presnap/defensive_set.h"
#include "match/assign/presnap/positioning_moves.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/coverage/coverage_list.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/coverage/coverage_reads.h"
#include "match/engine/coverage/defense_presnap.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/run_lanes.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_tendencies.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/people/staff_roster.h"
#include "match/setup/custom_ai.h"
#include "match/steps/check_handlers.h"
#include "match/steps/receiving/routes.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/interaction.h"
#include "match/world/people/anim_services.h"
#include "match/world/presnap/hot_routes.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

using core::Angle;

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
constexpr uint8_t kPairedBlockCommand = 32;
constexpr uint8_t kBlockCommand = 33;
constexpr uint8_t kDeepZoneCommand = 40;
constexpr uint8_t kPressCommand = 41;
/// The man turn that opens a jam: byte 1 its style, byte 2 the side it is played to, byte 3 the press mark.
constexpr uint8_t kPressTurnCommand = 91;
constexpr uint8_t kPressFirm = 12;
constexpr uint8_t kPressLoose = 16;
constexpr uint8_t kPressSideLeft = 1;
constexpr uint8_t kPressSideRight = 2;
constexpr uint8_t kPressTurnMark = 9;
constexpr float kPressRoutePointFar = 6.0f;
/// A route leg's byte 2 is its direction in 128 steps of a turn.
constexpr int kLegDirectionShift = 17;
constexpr float kPressPredictTicks = 30.0f;
constexpr uint8_t kHaltCommand = 47;
/// The technique that follows the receiver's break once the defender's reaction to it is over.
constexpr uint8_t kFollowBreakTechnique = 2;
/// The press technique of the man routines (the reaction to a break holds him in it too).
constexpr uint8_t kPressTechnique = 7;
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
constexpr uint8_t kReactionQuarter = 3;

constexpr Angle Degrees(float degrees)
{
    return static_cast<Angle>(degrees * 46603.378f);
}

/// a turned toward b by at most the step.
Angle TurnToward(Angle from, Angle to, Angle step)
{
    Angle apart = (to - from) & core::kAngleMask;
    if (apart > core::kHalfTurn)
        apart -= core::kFullTurn;
    return (from + std::clamp(apart, -step, step)) & core::kAngleMask;
}

Angle Masked(Angle angle)
{
    return angle & core::kAngleMask;
}

bool Within(Angle a, Angle b, Angle slack)
{
    return core::AngleDistance(Masked(a), Masked(b)) <= slack;
}

float Fraction(const FieldEntity& person)
{
    return person.speed * kSpeedFraction;
}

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

/// The receiver stays in to block: his script holds a pass block before any route leg. A blocker who runs no route at
/// all stays in too, which the line's own test of the same words does not count.
bool StaysInToBlock(const FieldPlayer& player)
{
    for (const AssignmentCommand& command : player.script) {
        if (command.Empty())
            return false;
        if (command.Opcode() == kPassBlockCommand)
            return true;
        if (command.Opcode() == kRouteLegCommand)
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
    counter = static_cast<int8_t>(counter - 2);
    if (counter >= 0)
        return false;
    const int32_t spread = (255 - defender.RatingOf(rating)) >> 5;
    const int32_t extra = static_cast<int32_t>(core::RandomInRange(core::RandomStream::Game, spread + 1));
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

void CoverNewMan(FieldPlayer& defender, FieldPlayer& receiver)
{
    ManCoverWork& work = defender.work.manCover;
    work.receiver = receiver.Handle();
    work.technique = kManTechniqueNone;
    defender.script[0].bytes[1] = static_cast<uint8_t>(ReceiverSlotOf(receiver));
}

/// The man stays in to block: pick someone else up, or drop, by the defender's position. A safety's look for another
/// man is the strict one, which takes over only a receiver of the play's main route type.
void PickUpAnother(FieldPlayer& defender, const FieldPlayer& receiver, AssignEntity& entity)
{
    ManCoverWork& work = defender.work.manCover;
    constexpr bool kAnyRoute = false;
    constexpr bool kMainRouteOnly = true;
    switch (defender.playingPosition) {
    case kMiddleLinebacker:
        if (FieldPlayer* other = ChooseManTarget(defender, kAnyRoute))
            CoverNewMan(defender, *other);
        else
            Push(defender, entity, {{kSpyCommand, kSpyDepthByte, 0, 0}});
        return;
    case kFreeSafety:
    case kStrongSafety: {
        // Under the third scheme a safety whose man runs one of the scheme's route classes keeps to the deep middle.
        const bool keepDeep = DefensivePackage() == 3 && IsSchemeRoute(receiver);
        FieldPlayer* other = keepDeep ? nullptr : ChooseManTarget(defender, kMainRouteOnly);
        if (other != nullptr)
            CoverNewMan(defender, *other);
        else
            Push(defender, entity, {{kDeepZoneCommand, 3, 0, 0}});
        return;
    }
    case kCornerback: {
        const float roll = core::RandomUnit(core::RandomStream::Game);
        if (roll < 0.33f)
            work.receiver = kNoEntity;
        else if (roll < 0.66f)
            Push(defender, entity, {{kDeepZoneCommand, static_cast<uint8_t>(DefenderZoneOf(defender)), 0, 0}});
        else
            Push(defender, entity, {{kRushCommand, 0, 0, 0}});
        return;
    }
    default:
        if (FieldPlayer* other = ChooseManTarget(defender, kAnyRoute)) {
            CoverNewMan(defender, *other);
        } else {
            const PlayHistory* history = GetPlayHistory();
            // The defence's scheme, not the pass-coverage call, decides whether he spies.
            const int32_t scheme = DefensivePackage();
            const bool spy = scheme == 2 || scheme == 3 || (history != nullptr && history->CpuAdaptFactor() > 0.25f);
            Push(defender, entity,
                 spy ? AssignmentCommand{{kSpyCommand, kSpyDepthByte, 0, 0}}
                     : AssignmentCommand{{kRushCommand, 0, 0, 0}});
        }
        return;
    }
}

/// A receiver runs a route unless his head is one of the waiting or blocking commands with no look for the ball
/// after it.
bool RunsRoute(const FieldPlayer& receiver)
{
    const uint8_t head = receiver.script[0].Opcode();
    if (head == 11 || head == 16 || head == kPairedBlockCommand)
        return HasCommand(receiver, kLookRouteCommand);
    return true;
}

/// The decision with a man to cover: keep him, or pick up another when he stays in to block.
void DecideWithReceiver(FieldPlayer& defender, FieldPlayer& receiver, AssignEntity& entity)
{
    ManCoverWork& work = defender.work.manCover;
    const FieldPoint spot = ScrimBallSpot();
    if ((defender.flags & kPlayerReactionDelay) != 0 && receiver.position.y > spot.y &&
        std::hypot(receiver.position.x - defender.position.x, receiver.position.y - defender.position.y) >= 5.0f)
        defender.flags &= ~kPlayerReactionDelay;
    // While the defence reads the play, a defender on one of the middle receivers keeps a man who has come free of
    // his block into his route.
    const uint8_t slot = defender.script[0].bytes[1];
    const bool reading = PassReadFlag() && (defender.flags & kPlayerReactionDelay) == 0 && slot >= 2 && slot <= 4 &&
                         (PlanCachePass() || PlanCacheRunClass());
    if (reading && receiver.engagement.state == 0 && !HasCommand(receiver, kCarryCommand) &&
        !HasCommand(receiver, kHaltCommand) && RunsRoute(receiver))
        return;
    if (!StaysInToBlock(receiver))
        return;
    if (work.blitzWhenBlocks == 0) {
        PickUpAnother(defender, receiver, entity);
        return;
    }
    // The man command keeps its receiver for when the blitz gives way to it again.
    defender.script[0].bytes[1] = static_cast<uint8_t>(ReceiverSlotOf(receiver));
    Push(defender, entity, {{kRushCommand, 0, 0, 0}});
}

/// Without a man: on a pass that the defence has not read he spies; else he drifts to pick up whoever comes free,
/// first an unmarked receiver close across from him, then the most dangerous one left uncovered.
void DecideWithoutReceiver(FieldPlayer& defender, AssignEntity& entity)
{
    ManCoverWork& work = defender.work.manCover;
    if (PlanCachePass() && !PassReadFlag()) {
        Push(defender, entity, {{kSpyCommand, kSpyDepthByte, 0, 0}});
        return;
    }
    const FieldPoint spot = ScrimBallSpot();
    const core::Vec2T aim{defender.position.x, std::min(spot.y + 5.0f, 58.0f)};
    work.moveHeading = Masked(core::AngleAtan2(aim.y - defender.position.y, aim.x - defender.position.x));
    work.facingHeading = kFacingLine;
    work.coverageSpeed = 0.7f;
    FieldPlayer* near = UncoveredReceiverNear(defender);
    if (near != nullptr && (!IsPlayKindSet() || CurrentPlayKindVariant() != 0)) {
        CoverNewMan(defender, *near);
    } else if (FieldPlayer* free = ManFreeTarget(defender)) {
        if (free->position.y > spot.y + 3.0f) {
            CoverNewMan(defender, *free);
            work.coverageSpeed = free->position.y > defender.position.y - 2.0f ? 1.0f : 0.65f;
        }
    }
    if (std::hypot(aim.x - defender.position.x, aim.y - defender.position.y) <= 0.5f)
        work.coverageSpeed = 0.0f;
}

/// The read that may turn a man defender into a runner chaser or a rusher; 1 when the command ended.
uint8_t ReadThePlay(FieldPlayer& defender, FieldPlayer* receiver, AssignEntity& entity)
{
    ManCoverWork& work = defender.work.manCover;
    CoverageReadCode read = CoverageRead(defender, work.rushPushFlag != 0);
    if (BlockClock() < kEarlyBlockTicks) {
        if ((Active(defender, 56) || Active(defender, 50) || Active(defender, 44)) &&
            core::RandomUnit(core::RandomStream::Game) < 0.75f)
            read = CoverageReadCode::Nothing;
        const bool far = Active(defender, 57);
        if ((far || Active(defender, 51) || Active(defender, 45)) &&
            core::RandomUnit(core::RandomStream::Game) < 0.75f) {
            const FieldPoint spot = ScrimBallSpot();
            float holeX = PlayInfoRunHoleX();
            if (!PlanCacheRunClass())
                holeX = spot.x + (core::RandomUnit(core::RandomStream::Game) < 0.5f ? -3.5f : 3.5f);
            const Angle bearing = core::AngleAtan2(spot.y - defender.position.y, holeX - defender.position.x);
            const auto direction = static_cast<uint8_t>((Masked(bearing) >> 17) & 0x7F);  // 128 steps a turn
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
    float chance = defender.RatingOf(Rating::PlayRecognition);
    const bool quartered = defender.playingPosition == kCornerback ||
                           (receiver != nullptr && PlayStateOf(*receiver).reactionKind == kReactionQuarter);
    if (quartered)
        chance /= 4.0f;
    if ((PlayTypeOffenseIs14() || (receiver != nullptr && receiver->script[0].Opcode() == kRouteLegCommand)) &&
        BlockClock() < kEarlyRushTicks)
        chance = 0.0f;
    const float toGoal = kGoalLineY - ScrimBallSpot().y;
    if (toGoal < 20.0f)
        chance += std::max(1.0f, (20.0f - toGoal) * 255.0f / 20.0f);
    const PlayHistory* history = GetPlayHistory();
    if (history != nullptr && !SideHasController(defender.team))
        chance += history->CpuAdaptFactor() * chance;
    const float roll = static_cast<float>(core::RandomInRange(core::RandomStream::Game, 256));
    const bool ballPast = CurrentBall() != nullptr && CurrentBall()->position.y > ScrimBallSpot().y + 5.0f;
    if (!(roll < chance) && !ballPast)
        return 0;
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
    if (running && core::AngleDistance(Masked(defender.movementDirection), Masked(work.moveHeading)) > Degrees(160) &&
        Within(defender.heading, kFacingLine, Degrees(60))) {
        work.coverageSpeed = 0.0f;
        work.decisionCounter = 2;
    }
    RequestSteer(defender, kSteerMode, work.moveHeading, work.facingHeading, std::max(work.coverageSpeed, 0.0f));
    PlayStateOf(defender).pendingAction = work.requestedAction;
}

}  // namespace

uint8_t ManCoverUpdate(AssignEntity& entity)
{
    FieldPlayer* defender = AssignPlayer(entity);
    if (defender == nullptr)
        return 1;
    ManCoverWork& work = defender->work.manCover;
    // Whatever a zone of this play raised in him is put back: a man coverage takes the ratings of the snap.
    if (PlayHistory* history = GetPlayHistory())
        RestoreDefenderRatings(*history, *defender);
    (void)QueueAfterPlayReaction(*defender, 1);  // queued only after the whistle
    if (TurnedOver(*defender, entity))
        return 0;
    const bool decision = DecisionDue(*defender, work.decisionCounter, Rating::ManCoverage);
    work.jamCooldown = static_cast<uint8_t>(std::max(0, work.jamCooldown - static_cast<int32_t>(MatchTimeStep())));
    FieldPlayer* receiver = AsPlayer(EntityFromHandle(work.receiver));
    if (receiver != nullptr && CurrentPlayPhase() == PlayPhase::DuringPlay) {
        // The match-up goes into the defenders' memory of the routes run against them, and a computer defence
        // raises his ratings against a receiver whom the offence keeps throwing to.
        RouteMemoryNote(*receiver, *defender);
        if (PlayHistory* history = GetPlayHistory())
            BoostCoverageByReceiverHistory(*history, *defender, *receiver);
    }
    if (receiver != nullptr && work.blockerReadDone == 0) {
        work.blockerReadDone = 1;
        if (StaysInToBlock(*receiver)) {
            const float blitz = 1.0f - static_cast<float>(defender->RatingOf(Rating::ManCoverage)) / 255.0f;
            work.blitzWhenBlocks = core::RandomUnit(core::RandomStream::Game) < blitz ? 1 : 0;
        }
    }
    if (!UserSteered(*defender)) {
        work.elapsed = std::min(work.elapsed + 2, kElapsedCap);
        if (decision) {
            const uint8_t before = defender->script[0].Opcode();
            if (receiver != nullptr)
                DecideWithReceiver(*defender, *receiver, entity);
            else
                DecideWithoutReceiver(*defender, entity);
            if (defender->script[0].Opcode() != before)
                return 0;
            receiver = AsPlayer(EntityFromHandle(work.receiver));
            // A man who has got deep past him ends the cover, once the man-to-man switch has settled any trade
            // of men with a team-mate; while the two receivers still cross the switch splits them instead.
            if (receiver != nullptr && ManBeatenDeep(*receiver, *defender) && ManSwitchCheck(*defender, nullptr) == 1)
                return 1;
        }
        // The press and the technique steer him on a decision update; between them he runs on the headings and
        // speed that the last one left in his step state.
        if (decision && receiver != nullptr) {
            bool steered = false;
            if (work.techniqueBytes[kManPressActive] != 0 && work.techniqueBytes[kManPressLevel] != 0) {
                steered = PressTechniqueRun(*defender) != 0;
                if (!steered) {
                    // The press is over: he reads the play again at once. The level is cleared so that the
                    // finished press is not asked again on every update after it.
                    work.techniqueBytes[kManPressLevel] = 0;
                    work.decisionCounter = 0;
                }
            }
            if (!steered) {
                const uint8_t techniqueBefore = work.technique;
                ManTechniqueSelect(*receiver, *defender);
                if (work.technique == kFollowBreakTechnique && techniqueBefore != kFollowBreakTechnique &&
                    RouteBreakRead(*defender, *receiver, entity))
                    return 0;
                ManFollowStep(*defender, *receiver);
            }
        }
    }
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
    const BallRecord* ball = CurrentBall();
    const FieldEntity* target = BallTargetOf(ball);
    if (receiver != nullptr && target != nullptr && BallStateNumber(ball) == static_cast<int32_t>(BallState::Pass) &&
        std::hypot(target->position.x - defender->position.x, target->position.y - defender->position.y) <= 3.0f) {
        // The pass comes to his man: he turns his head round to play the ball as he runs with him.
        RequestSteer(*defender, kSteerMode, work.moveHeading, work.facingHeading, std::max(work.coverageSpeed, 0.0f));
        work.requestedAction = static_cast<uint8_t>(
            TurnAroundAnim(*defender, *receiver, CurrentBallIndex(), nullptr, work.requestedAction));
    }
    if (receiver != nullptr && PressDecision(*defender, *receiver))
        return 0;
    RequestCoverage(*defender);
    if (receiver != nullptr && SideHasController(receiver->team))
        work.decisionCounter = 0;
    return 0;
}

namespace {

void RunTechnique(FieldPlayer& player, FieldPlayer& receiver)
{
    ManCoverWork& work = player.work.manCover;
    if (work.technique == kManTechniqueNone)
        return;
    constexpr uint8_t kTrailTechnique = 4;
    if (work.technique == kTrailTechnique) {
        TrailStep(player, receiver);
    } else if (work.technique == kPressTechnique) {
        // While he reacts to the receiver's break he keeps going his own way and turns to where the receiver runs.
        work.moveHeading = Masked(player.heading);
        work.facingHeading = Masked(receiver.movementDirection);
    } else {
        ManTechniqueRun(player, receiver);
    }
}

}  // namespace

void ManFollowStep(FieldPlayer& player, FieldPlayer& receiver)
{
    ManCoverWork& work = player.work.manCover;
    const uint8_t head = receiver.script[0].Opcode();
    if (head == 56 || head == 53) {
        work.coverageSpeed = 0.0f;
        return;
    }
    // The leverage bits of his command are settled before the technique reads them: his own technique flags, the
    // split with a team-mate on the same man, and the underneath help of a deep defender.
    ManTechniqueFlags(player, work, receiver);
    ManDoubleSplit(player, receiver);
    ManUnderneathFromDeepHelp(player, receiver);
    // A switch of men with a team-mate is pending: it is resolved first (he may come out of it with the other man),
    // and while the two receivers still cross the split between them steers him instead of his technique.
    FieldPlayer* man = &receiver;
    const bool split = work.switchPartner != kNoEntity && ManSwitchCheck(player, nullptr) == 0;
    if (!split) {
        if (FieldPlayer* now = AsPlayer(EntityFromHandle(work.receiver)))
            man = now;
        RunTechnique(player, *man);
    }
    ManEndLineLimit(player);
    const uint8_t byte1 = player.script[0].bytes[1];
    if (work.elapsed <= 45 && byte1 >= 2 && byte1 <= 4 && IsPlayerEngaged(man)) {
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
    if (work.trailAim[1] < spot.y + 4.0f && CurrentPlayKindVariant() == 0) {
        work.trailAim[1] = player.position.y;
        return;
    }
    // Otherwise the aim's depth is the trail's cushion, with its extra depth on a wide receiver.
    constexpr bool kTrailCushion = true;
    const core::Vec2T predicted{work.trailAim[0], work.trailAim[1]};
    core::Vec2T offset{work.trailAim[0] - player.position.x, work.trailAim[1] - player.position.y};
    ManCushion(receiver, player, &offset, predicted, kTrailCushion);
    work.trailAim[1] = player.position.y + offset.y;
}

void TrailStep(FieldPlayer& player, FieldPlayer& receiver)
{
    ManCoverWork& work = player.work.manCover;
    core::Vec2T p{receiver.position.x, receiver.position.y};
    PredictPlayerPosition(receiver, p, 10.0f);
    work.trailAim = {p.x, p.y};
    TrailAimAdjust(player, receiver);
    core::Vec2T aim{work.trailAim[0] - player.position.x, work.trailAim[1] - player.position.y};
    CoverLateralOffset(player, receiver, p, aim);
    ClampCoverOffset(player, aim);
    const FieldPoint spot = ScrimBallSpot();
    const float apart = std::hypot(receiver.position.x - player.position.x, receiver.position.y - player.position.y);
    if (apart > 5.0f && Within(receiver.movementDirection, kDownField, Degrees(30)) && player.position.y > spot.y)
        aim.y = 0.0f;
    const Angle toReceiver =
        Masked(core::AngleAtan2(receiver.position.y - player.position.y, receiver.position.x - player.position.x));
    const Angle route = Masked(RouteHeadingOf(receiver));
    const Angle toAim = Masked(core::AngleAtan2(aim.y, aim.x));
    if (Fraction(receiver) < kSlowFraction) {
        work.facingHeading = toReceiver;
        work.moveHeading = Masked(toReceiver + core::kHalfTurn);
        work.coverageSpeed = Within(player.heading, toReceiver, Degrees(10)) ? 0.0f : 0.66f;
    } else if (Within(toAim, route, core::kQuarterTurn)) {
        work.moveHeading = toAim;
        work.facingHeading = toAim;
        work.coverageSpeed = 1.0f;
        work.techniqueBytes[kManFacingLock] = Within(player.heading, toAim, Degrees(15)) ? 1 : 0;
    } else if (receiver.position.y - spot.y < 5.0f && Fraction(receiver) < 0.8f) {
        work.moveHeading = route;
        work.facingHeading = toReceiver;
        work.coverageSpeed = 1.0f;
    } else {
        work.moveHeading = route;
        work.facingHeading = Within(player.heading, kFacingLine, Degrees(30)) ? kFacingLine : route;
        work.coverageSpeed = 0.66f;
    }
}

bool RouteBreakRead(FieldPlayer& player, FieldPlayer& receiver, AssignEntity& entity)
{
    // Once per route: the break flag keeps a defender from turning again on the same cut. The turn goes in front of
    // this command and takes over the step state, so the flag is set before the push, and the command's own byte
    // carries it over the restart that follows the turn.
    ManCoverWork& work = player.work.manCover;
    if (receiver.script[0].Opcode() != kRouteCutCommand || work.routeBreakFlag != 0 ||
        receiver.position.y < ScrimBallSpot().y)
        return false;
    AssignmentCommand turn{};
    if (!ManTurnCommand(player, receiver, RouteHeadingOf(receiver), turn))
        return false;
    work.routeBreakFlag = 1;
    player.script[0].bytes[2] |= kManBreakReadBit;
    Push(player, entity, turn);
    return true;
}

/// Whether a considered jam is tried: at once when the defender is far from the receiver's route point or the route
/// turns away from straight up next, else on a roll at or above the jam probability.
bool PressGoesAhead(const FieldPlayer& player, const FieldPlayer& receiver, float probability)
{
    core::Vec2T routePoint{};
    RouteTarget(receiver, routePoint);
    if (std::hypot(routePoint.x - player.position.x, routePoint.y - player.position.y) >= kPressRoutePointFar)
        return true;
    const AssignmentCommand& next = receiver.script[1];
    const uint8_t opcode = next.Opcode();
    if (opcode == kRouteLegCommand || opcode == 90 || opcode == 3) {
        const Angle legHeading = static_cast<Angle>(next.bytes[2]) << kLegDirectionShift;
        if (!Within(legHeading, kDownField, Degrees(30)))
            return true;
    } else if (opcode != kRouteCutCommand) {
        return true;
    }
    return core::RandomUnit(core::RandomStream::Game) >= probability;
}

bool PressDecision(FieldPlayer& player, FieldPlayer& receiver)
{
    ManCoverWork& work = player.work.manCover;
    if (work.jamCooldown != 0)
        return false;
    const float strength = std::min(1.0f, static_cast<float>(player.RatingOf(Rating::ManCoverage)) / 255.0f +
                                              SkillCoverageBias(player.team));
    const float p0 = 0.5f * strength;
    const float p1 = 0.95f * strength;
    const float release = receiver.RatingOf(Rating::RouteCuts);
    float probability = p1;
    if (release >= 239.0f)
        probability = p0;
    else if (release > 103.0f)
        probability = p1 + (p0 - p1) * (release - 103.0f) / 136.0f;
    const float headStart = std::min(
        2.0f,
        std::max(0.0f, static_cast<float>(receiver.RatingOf(Rating::Speed) - player.RatingOf(Rating::Speed)) / 10.0f));
    const uint8_t head = receiver.script[0].Opcode();
    const float apart = std::hypot(receiver.position.x - player.position.x, receiver.position.y - player.position.y);
    // A defender in the press technique may jam without being squared up to the line.
    const bool squared = Within(player.heading, kFacingLine, Degrees(25)) || work.technique == kPressTechnique;
    const bool considered = Within(receiver.movementDirection, kDownField, Degrees(25)) &&
                            Fraction(receiver) > kSlowFraction && squared && apart <= 5.5f &&
                            receiver.position.y - player.position.y <= 4.0f + headStart &&
                            (head == kRouteLegCommand || head == 90 || head == 3) && player.position.y < 52.0f &&
                            !IsPlayKindSet() && BlockClock() >= 13;
    if (!considered)
        return false;
    work.jamCooldown = 30;
    if (!PressGoesAhead(player, receiver, probability))
        return false;
    core::Vec2T predicted{};
    PredictPlayerPosition(receiver, predicted, kPressPredictTicks);
    // The jam side: across from where the receiver is heading, turned when the coverage plays him the other way.
    const bool towardMiddle = (player.script[0].bytes[2] & ~(kManRouteJumpedBit | kManBreakReadBit)) == 0;
    const bool leftOfHim = player.position.x <= predicted.x;
    const uint8_t side = leftOfHim == towardMiddle ? kPressSideLeft : kPressSideRight;
    const uint8_t style = core::RandomUnit(core::RandomStream::Game) < probability ? kPressFirm : kPressLoose;
    AssignEntity entity = AssignEntityOf(player);
    AssignPush(AssignKind::Player, player.script.data(), {{kPressTurnCommand, style, side, kPressTurnMark}}, entity);
    // The jam's set-up: the turn that its animation then makes.
    ManTurnMark(player);
    return player.script[0].Opcode() == kPressTurnCommand;
}

uint8_t PressStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    player->work.press.pressFlag = 0;
    player->flags &= ~kPlayerReactionDelay;
    return 0;
}

uint8_t PressCheck(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player != nullptr && player->work.press.pressFlag != 0)
        return CheckDefenderSwitch(entity);
    return CheckDefenderInput(entity);
}

namespace {

constexpr uint16_t kPressAnim = 186;
constexpr uint16_t kZoneJamAnim = 187;
constexpr float kPressFactor = 0.8f;

/// The receiver's half of a jam: he waits for the interaction's animation to play out.
uint8_t PressReceiverHalf(FieldPlayer& player)
{
    if ((player.flags & kPlayerAnimDone) == 0)
        return 0;
    player.flags &= ~kPlayerAnimDone;
    return 1;
}

/// The jam point: 60 degrees off the line from the defender to the receiver, as far from him as the receiver is, on
/// the receiver's side that the side rule gives (+1 toward larger x). Run at, it brings him in on the receiver from
/// that side, closing on the receiver himself as the two meet.
Vec2 JamPoint(const FieldPlayer& defender, const PressWork& work, float side)
{
    const Angle line = core::AngleAtan2(work.receiverVector[1], work.receiverVector[0]);
    const auto pointAt = [&](Angle turn) {
        const core::SinCos unit = core::AngleSinCos(Masked(line + turn));
        return Vec2{defender.position.x + unit.cos * work.receiverDistance,
                    defender.position.y + unit.sin * work.receiverDistance};
    };
    const Vec2 one = pointAt(Degrees(60));
    const Vec2 other = pointAt(-Degrees(60));
    return one.x * side >= other.x * side ? one : other;
}

/// Whether the press may still start: the receiver is in front of him, close across and near the line.
bool PressStillOn(const FieldPlayer& defender, const FieldPlayer& receiver)
{
    const FieldPoint spot = ScrimBallSpot();
    if (BlockClock() < 60 &&
        core::AngleDistance(Masked(defender.heading), Masked(receiver.heading + core::kHalfTurn)) > Degrees(125))
        return false;
    if (!RunsRoute(receiver))
        return false;
    return std::fabs(receiver.position.x - defender.position.x) <= 3.0f && receiver.position.y <= defender.position.y &&
           !(receiver.position.y - spot.y > 5.25f && !Within(receiver.heading, kFacingLine, core::kQuarterTurn));
}

}  // namespace

uint8_t PressUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    PressWork& work = player->work.press;
    const uint8_t index = player->script[0].bytes[1];
    if (index == 0 || index >= kPlayersPerSide)
        return PressReceiverHalf(*player);
    // A zone's jam plays out on its own; the press waits for it.
    const bool zoneJam = anim::AnimLayersPendingAnim(player->layers) == kZoneJamAnim;
    FieldPlayer* receiver = nullptr;
    if (!zoneJam) {
        receiver = PlayerRecordAt(static_cast<uint8_t>(ScrimSnapOffenseSide()), index);
        if ((UserSteered(*player) && work.pressFlag == 0) || (player->flags & kPlayerReactionDelay) != 0)
            return 1;
    }
    if (work.pressFlag != 0) {
        if ((player->flags & kPlayerAnimDone) == 0)
            return 0;
        if (player->CurrentAnimId() == kPressAnim)
            player->flags &= ~kPlayerAnimDone;
        RequestSteer(*player, kFreeMode, player->movementDirection, player->movementDirection, Fraction(*player));
        return 1;
    }
    if (zoneJam)
        return 0;
    if (receiver == nullptr)
        return 1;
    work.receiverVector = {receiver->position.x - player->position.x, receiver->position.y - player->position.y};
    work.receiverDistance = std::hypot(work.receiverVector[0], work.receiverVector[1]);
    if (!PressStillOn(*player, *receiver))
        return 1;
    // The jam point lies 60 degrees off the receiver's line, toward the field's middle (byte 2 = 0) or away from it.
    const bool towardMiddle = player->script[0].bytes[2] == 0;
    const float outside = receiver->position.x >= 0.0f ? 1.0f : -1.0f;
    const float side = towardMiddle ? -outside : outside;
    float chance = static_cast<float>(player->RatingOf(Rating::Press) - receiver->RatingOf(Rating::PressAvoidance)) /
                       255.0f * 350.0f +
                   30.0f;
    if (PlayTypeOffenseIs21())
        chance += 50.0f;
    const bool soft = chance < 20.0f;
    bool won = false;
    if (!soft) {
        won = static_cast<float>(core::RandomInRange(core::RandomStream::Game, 100)) < chance;
        if (SideHasController(receiver->team) && (receiver->flags & kPlayerUserSteered) == 0)
            won = true;
    }
    if (PlanCacheRunClass()) {
        const float lead = work.receiverDistance * 7.52f;
        const core::SinCos unit = core::AngleSinCos(Masked(receiver->movementDirection));
        const Vec2 aim{receiver->position.x + unit.cos * receiver->speed * lead + 0.25f * side,
                       receiver->position.y + unit.sin * receiver->speed * lead};
        RequestSteer(*player, kFreeMode,
                     Masked(core::AngleAtan2(aim.y - player->position.y, aim.x - player->position.x)), kFacingLine,
                     1.0f);
        return 0;
    }
    InteractionRequest request{};
    InteractionRequestInit(request);
    request.initiator = receiver->Handle();
    request.participants[0] = receiver->Handle();
    request.participants[1] = player->Handle();
    request.classId = kPressAnim;
    request.optionCount = 1;
    InteractionOption& option = request.options[0];
    InteractionOptionInit(option);
    option.spotTolerance = kPressFactor;
    const int32_t kind = (soft ? 5 : won ? 1 : 3) + (side > 0.0f ? 1 : 0);
    option.filters[0] = kind;
    if (!InteractionStart(request)) {
        const Vec2 jam = JamPoint(*player, work, side);
        const Angle toward = Masked(core::AngleAtan2(jam.y - player->position.y, jam.x - player->position.x));
        RequestSteer(*player, kFreeMode, toward, kFacingLine, 1.0f);
        return 0;
    }
    receiver->flags &= ~kPlayerAnimDone;
    player->flags &= ~kPlayerAnimDone;
    work.pressFlag = 1;
    player->heading = kFacingLine;
    receiver->request.mode = 0;
    const AssignmentCommand oldHead = receiver->script[0];
    AssignEntity receiverEntity = AssignEntityOf(*receiver);
    AssignReplaceHead(AssignKind::Player, receiver->script.data(), {{kPressCommand, 0, player->script[0].bytes[2], 0}},
                      receiverEntity);
    if (oldHead.Opcode() != 52)
        AssignInsertAfterHead(AssignKind::Player, receiver->script.data(), oldHead, receiverEntity);
    const float defenderRating = std::clamp<float>(player->RatingOf(Rating::Press), 179.0f, 255.0f);
    const float receiverRating = std::clamp<float>(receiver->RatingOf(Rating::PressAvoidance), 179.0f, 255.0f);
    const float factor = core::RandomUnit(core::RandomStream::Game) *
                             ((defenderRating - receiverRating) * 0.013157895f + 1.0f) * 0.5f * 0.2f +
                         0.9f;
    for (FieldPlayer* each : {player, receiver}) {
        for (anim::AnimTrack& track : each->Tracks()) {
            if (track.animId == kPressAnim)
                track.cursor.period = factor;
        }
    }
    return 0;
}

// ---- Holding the pre-snap alignment (42).

namespace {

constexpr uint8_t kTurnMode = 7;
constexpr uint8_t kStandMode = 0;
constexpr uint16_t kAnimDownStance = 86;
constexpr uint16_t kAnimThreePoint = 21;
constexpr uint16_t kAnimStandUp = 74;
constexpr uint16_t kAnimCrouch = 73;
constexpr uint16_t kAnimSet = 85;
constexpr uint16_t kAnimEngage = 100;
constexpr float kStillSpeed = 0.006f;
constexpr float kLineClearance = 1.35625f;
constexpr float kShuffleClearance = 1.15625f;
/// The corridor along his facing in which a defender who jumped offside looks for the man to charge.
constexpr float kJumpCorridorLength = 2.75f;
constexpr float kJumpCorridorHalfWidth = 0.1f;
/// How near his spot a man defender counts as in place, and the man of a hot route near the line.
constexpr float kManArrival = 1.0f;
constexpr float kHotManArrival = 0.25f;
constexpr float kHotManNearLine = 5.0f;
constexpr float kManAlignPace = 0.8f;
/// A speed in yards a tick as a fraction of the top running speed.
constexpr float kSpeedToFraction = 5.6422014f;
constexpr uint16_t kAnimFlinchEnd = 82;
constexpr uint16_t kAnimSignal = 109;
constexpr uint16_t kAnimShuffle = 28;
constexpr uint8_t kSettleKind = 8;
/// The positioning moves: a standing defender tries the long one this far from his spot, or nearer when the spot
/// lies nearly along his facing.
constexpr float kLongMoveReach = 8.0f;
constexpr float kDeepSpot = 2.0f;
/// A defender in his stance this near the ball and across from it settles rather than standing up.
constexpr float kSettleDepth = 2.5f;
constexpr float kSettleAcross = 8.0f;

void PlayAlignAnim(FieldPlayer& player, uint16_t animation)
{
    (void)anim::AnimLayersPlay(player.layers, player.trackList, player.Tracks(), animation, 1.0f, &player);
}

bool InDownStanceAnim(uint16_t animation)
{
    return animation == kAnimDownStance || animation == kAnimThreePoint;
}

/// The engagement clips of a set defender: the stand-up and the engage and hand-fight families.
bool IsEngageAnim(uint16_t animation)
{
    return animation == kAnimStandUp || (animation >= 207 && animation <= 209) ||
           (animation >= 218 && animation <= 220);
}

/// The clips from which a standing defender settles into his stance: an engagement, the flinch's end or the engage.
bool SettlesFrom(uint16_t animation)
{
    return IsEngageAnim(animation) || animation == kAnimFlinchEnd || animation == kAnimEngage;
}

/// The defender stands at his spot: face it, and settle into his stance.
void SettleAtSpot(FieldPlayer& player, AlignWork& work, int32_t facing, bool manTarget)
{
    const Angle tolerance = manTarget ? Degrees(5) : Degrees(20);
    if (work.shuffling != 0 || Within(player.heading, facing, tolerance)) {
        const uint16_t stance = PlayEntryStance(player);
        const uint16_t pending = anim::AnimLayersPendingAnim(player.layers);
        if (core::AngleDistance(Masked(player.heading), Masked(player.movementDirection)) > Degrees(65) &&
            Within(player.heading, kFacingLine, Degrees(35)) && (IsEngageAnim(pending) || pending == kAnimCrouch) &&
            !WantsStance86(player) && !WantsStance21(player)) {
            PlayAlignAnim(player, kAnimCrouch);
            PlayAlignAnim(player, kAnimSet);
        }
        if (stance != 0 && anim::AnimLayersPendingAnim(player.layers) != stance) {
            PlayAlignAnim(player, kAnimCrouch);
            PlayAlignAnim(player, stance);
        }
        // The stance he sets in holds him: no move is asked of him any more, or the walk's last request would carry
        // him on past his spot.
        RequestSteer(player, kStandMode, player.heading, player.heading, 0.0f);
        work.realignWanted = 0;
        return;
    }
    if (manTarget) {
        RequestSteer(player, kTurnMode, facing, facing, 1.0f);
    } else {
        RequestSteer(player, kFreeMode, facing, facing, 0.0f);
        player.speed = 0.0f;
    }
}

/// The receiver of his defensive hot route when it puts him on a man and his play's own assignment has none.
FieldPlayer* HotRouteOnlyMan(const FieldPlayer& player)
{
    const StoredScript* hot = DefenseHotRouteScriptOf(player);
    if (hot == nullptr || ((*hot)[0][0] & kAssignOpcodeMask) != kManCommand)
        return nullptr;
    for (const AssignmentCommand& command : PlayerAssignmentForPlay(player)) {
        if ((command.Opcode() & kAssignOpcodeMask) == kManCommand)
            return nullptr;
    }
    return ManCoverageReceiver(player, &(*hot)[0]);
}

/// Whether his man target still stands, and the recheck of where he aligns on it. A defender without one whose hot
/// route puts him on a man rechecks on that man, who does not become his target here.
void ManTargetRecheck(FieldPlayer& player)
{
    AlignWork& work = player.work.align;
    if (work.manTarget == kNoEntity) {
        if (const FieldPlayer* hot = HotRouteOnlyMan(player)) {
            work.manTarget = hot->Handle();
            ManTargetMotionCheck(player);
            work.manTarget = kNoEntity;
        }
        return;
    }
    const CoverageMatchups* area = GetCoverageMatchups();
    if (area != nullptr && player.index < kPlayersPerSide) {
        const std::span<const AssignmentCommand> own = PlayerAssignmentForPlay(player);
        constexpr bool kWithBlitz = true;
        const bool coverage = !own.empty() && IsAssignmentCoverage(own.data(), player.playingPosition, kWithBlitz);
        const uint8_t target = coverage ? area->secondaryTarget[player.index] : area->primaryTarget[player.index];
        if (target == kNoPlayerIndex) {
            work.manTarget = kNoEntity;
            return;
        }
    }
    ManTargetMotionCheck(player);
}

}  // namespace

uint8_t AlignStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    player->flags &= ~kPlayerAnimDone;
    AlignWork& work = player->work.align;
    // A set started again keeps the receiver it lined up on. The work area of any other command lies over these
    // bytes, so a word that names no receiver of the other side is left over from it and no man target.
    const FieldPlayer* receiver = AsPlayer(EntityFromHandle(work.manTarget));
    const uint32_t manTarget = receiver != nullptr && receiver->team != player->team ? work.manTarget : kNoEntity;
    const uint8_t realign = work.realignWanted;
    work = AlignWork{};
    work.manTarget = manTarget;
    work.realignWanted = realign;
    DefensiveSetInit(*player);
    work.jumpFlag = 0;
    work.jumpRollRequest = 0;
    work.flinched = 0;
    work.signalGiven = 0;
    return 0;
}

namespace {

/// A man defender keeps up with his man as the man moves, never slower than the pace he walks to a spot at, and
/// slows as he comes within twice his arrival tolerance.
void WalkToMan(FieldPlayer& player, const AlignWork& work, Angle heading, float distance, float tolerance)
{
    const FieldPlayer* man = AsPlayer(EntityFromHandle(work.manTarget));
    float speed = man != nullptr ? CarrierSpeedRatio(player, *man) : 0.0f;
    int32_t steer = heading;
    ShiftAvoid(player, steer, speed);
    speed = std::max(speed, kManAlignPace);
    if (distance < 2.0f * tolerance)
        speed *= distance / (2.0f * tolerance);
    PlayerSetLookTurn(player, kFacingLine, core::kFullTurn * 3 / 4, 2, 0);
    const Angle toward = Masked(steer);
    if (Within(toward, kDownField, Degrees(15)))
        RequestSteer(player, kSteerMode, toward, kFacingLine, speed);
    else
        RequestSteer(player, kFreeMode, toward, toward, speed);
    RequestStyle(player, 1);
}

/// A defender without a man walks to his spot: a standing one far off, or one whose spot lies nearly along his
/// facing, first tries a positioning move; true when one started.
bool WalkToSpot(FieldPlayer& player, AlignWork& work, Vec2 spot, int32_t facing, Angle heading, float distance)
{
    const bool still = player.speed < kStillSpeed;
    if (still && (distance > kLongMoveReach || Within(heading, facing, Degrees(25)))) {
        const bool setPose = (player.flags & kPlayerSetPose) != 0;
        int32_t move = -1;
        bool found = PositioningMoveFind(player, PositioningSearch::Long, spot, heading, setPose, move);
        if (!found && setPose)
            found = PositioningMoveFind(player, PositioningSearch::Long, spot, heading, false, move);
        if (found && PositioningMoveStart(player, move, spot, heading, false)) {
            work.longMoveStarted = 1;
            return true;
        }
    }
    if (distance > kLongMoveReach) {
        RequestSteer(player, kFreeMode, heading, heading, 0.8f);
    } else {
        const float speed = distance > 2.0f ? 0.75f : (Within(heading, facing, Degrees(35)) ? 0.2f : 0.4f);
        RequestSteer(player, kSteerMode, heading, facing, speed);
    }
    return false;
}

}  // namespace

bool AlignToSpot(FieldPlayer& player, Vec2 spot, int32_t facing)
{
    AlignWork& work = player.work.align;
    const FieldPoint ball = ScrimBallSpot();
    // A man target is met within a yard; the man of a hot route, taken up here, within a quarter near the line.
    float tolerance = kManArrival;
    if (const FieldPlayer* hot = HotRouteOnlyMan(player)) {
        work.manTarget = hot->Handle();
        if (player.position.y - ball.y < kHotManNearLine)
            tolerance = kHotManArrival;
    }
    const bool manTarget = work.manTarget != kNoEntity;
    const Vec2 d{spot.x - player.position.x, spot.y - player.position.y};
    const float distance = std::hypot(d.x, d.y);
    const Angle toSpot = Masked(core::AngleAtan2(d.y, d.x));
    if (player.speed > kStillSpeed && !manTarget) {
        const bool deep = spot.y > ball.y + kDeepSpot;
        int32_t move = -1;
        if (PositioningMoveFind(player, PositioningSearch::ShortFirst, spot, facing, false, move) ||
            PositioningMoveFind(player, PositioningSearch::ShortDeep, spot, facing, deep, move)) {
            if (PositioningMoveStart(player, move, spot, facing, deep)) {
                work.shortMoveStarted = 1;
                return true;
            }
        }
    }
    const uint16_t pending = anim::AnimLayersPendingAnim(player.layers);
    const float depthTolerance = InDownStanceAnim(pending) ? 0.65f : 0.3f;
    const bool inPlace =
        work.shuffling == 0 &&
        (manTarget ? distance <= tolerance
                   : distance <= 0.65f && (spot.y - ball.y >= 2.0f || std::fabs(d.y) <= depthTolerance));
    if (inPlace) {
        if (player.position.y - ball.y >= kLineClearance || manTarget) {
            SettleAtSpot(player, work, facing, manTarget);
        } else if (!InDownStanceAnim(pending)) {
            RequestSteer(player, kSteerMode, kDownField, facing, 0.2f);
        }
        return false;
    }
    (void)FlushLookRequests(0, player);
    if (StanceSidewaysTo(player, spot)) {
        const Angle toward = spot.x >= player.position.x ? 0 : core::kHalfTurn;
        ShuffleStep(toward, player, work, std::fabs(spot.x - player.position.x));
        return false;
    }
    if (work.shuffling != 0)
        return false;
    if (manTarget)
        WalkToMan(player, work, toSpot, distance, tolerance);
    else if (WalkToSpot(player, work, spot, facing, toSpot, distance))
        return true;
    player.flags &= ~kPlayerSetPose;
    return false;
}

namespace {

/// A positioning move runs until its clip signals the end; then a short move leaves him set on his spot, or facing
/// it, and a long one carries him on at the pace he ran it. False while the move still runs.
bool FinishPositioningMove(FieldPlayer& player, AlignWork& work)
{
    if ((player.flags & kPlayerAnimDone) == 0)
        return false;
    player.flags &= ~kPlayerAnimDone;
    if (work.shortMoveStarted != 0) {
        work.realignWanted = 0;
        if ((player.flags & kPlayerSetPose) != 0) {
            PlayAlignAnim(player, kAnimCrouch);
            PlayAlignAnim(player, kAnimSet);
        } else {
            RequestSteer(player, kFreeMode, player.heading, player.heading, 0.0f);
        }
    } else {
        RequestSteer(player, kFreeMode, player.movementDirection, player.movementDirection,
                     player.speed * kSpeedToFraction);
    }
    work.shortMoveStarted = 0;
    work.longMoveStarted = 0;
    return true;
}

/// A person steers him: the set only notes it, and he is put back on his spot once the computer has him again.
void SteeredSet(FieldPlayer& player, AlignWork& work)
{
    if (player.speed > 0.1f)
        player.flags &= ~kPlayerSetPose;
    if (anim::AnimLayersPendingAnim(player.layers) != kAnimSignal)
        work.signalGiven = 0;
    work.creepRunning = 0;
    work.userSteerMark = 1;
    work.realignWanted = 0;
}

/// The computer's defender: a jump at the count, the recheck of his man, then the charge of a jumper, the realign
/// or the looks and the creep. True when a positioning move started and the update ends there.
bool ComputerSet(FieldPlayer& player, AlignWork& work, Vec2 spot, int32_t facing)
{
    JumpOffsideRoll(player, work);
    PointAtOffender(player, work);
    ManTargetRecheck(player);
    if (work.jumpFlag != 0) {
        float distance = 0.0f;
        if (const FieldPlayer* ahead = NearestInCorridorEitherSide(player, distance, Degrees(20), kJumpCorridorLength,
                                                                   kJumpCorridorHalfWidth, player.heading)) {
            const Angle toward =
                Masked(core::AngleAtan2(ahead->position.y - player.position.y, ahead->position.x - player.position.x));
            RequestSteer(player, kFreeMode, toward, toward, 1.0f);
        }
    } else if (work.realignWanted != 0) {
        work.realignCountdown = static_cast<int8_t>(work.realignCountdown - 2);
        if (work.realignCountdown <= 0) {
            work.realignCountdown = 0;
            if (AlignToSpot(player, spot, facing))
                return true;
        }
    } else {
        DefensiveLookAround(player);
        if (work.creepRunning != 0 && work.lookActive == 0) {
            work.creepCountdown = static_cast<int16_t>(work.creepCountdown - 2);
            if (work.creepCountdown < 0) {
                if (work.creepSpotChosen == 0)
                    DefensiveShiftPoint(player);
                if (work.creepRunning != 0)
                    DefensiveShiftStep(player);
            }
        }
    }
    // A defender whom a person steered before is put back on his spot once the computer has him again: a lineman
    // always, anyone else when the defence lines up in a special set.
    if (work.userSteerMark != 0 &&
        (IsDefensiveLineman(player) || (player.team == ScrimDefenseSide() && FormationIsSpecialSet(player.team))))
        work.realignWanted = 1;
    return false;
}

/// A standing defender on his facing takes his stance: a down stance where his play wants one, the settle near the
/// ball, else the set.
void TakeStance(FieldPlayer& player, AlignWork& work, uint16_t current)
{
    const bool setPose = (player.flags & kPlayerSetPose) != 0;
    const bool want86 = WantsStance86(player);
    if (player.request.mode == kStandMode && (want86 || WantsStance21(player))) {
        if (!setPose) {
            if (current == kAnimEngage)
                PlayAlignAnim(player, kAnimStandUp);
            PlayAlignAnim(player, want86 ? kAnimDownStance : kAnimThreePoint);
        }
        return;
    }
    const FieldPoint ball = ScrimBallSpot();
    if (player.position.y - ball.y < kSettleDepth && std::fabs(player.position.x - ball.x) <= kSettleAcross) {
        work.creepState = 1;
        EnterStance(player, kSettleKind);
    } else if (!setPose) {
        if (current == kAnimEngage)
            PlayAlignAnim(player, kAnimStandUp);
        PlayAlignAnim(player, kAnimSet);
    } else if (current != kAnimSet && current != kAnimEngage) {
        PlayAlignAnim(player, kAnimSet);
    }
}

/// The stance of a defender neither creeping nor charging: back from a signal or a flinch, the stance or the turn of
/// a standing one, and the in-stance shuffle.
void SetStance(FieldPlayer& player, AlignWork& work, int32_t facing, bool steered)
{
    const uint16_t current = player.CurrentAnimId();
    if (work.signalGiven != 0 || work.flinched != 0) {
        if ((player.flags & kPlayerAnimDone) != 0) {
            player.flags &= ~kPlayerAnimDone;
            player.heading = facing;
            player.links = {0xFF, 0xFF, 0xFF, 0xFF};
            PlayAlignAnim(player, work.flinched != 0 ? kAnimFlinchEnd : kAnimSet);
            work.signalGiven = 0;
            work.flinched = 0;
        }
    } else if (work.shuffling == 0 && player.position.z == 0.0f && player.motion.velocity.x == 0.0f &&
               player.motion.velocity.y == 0.0f) {
        if (!SettlesFrom(current))
            return;
        if (Within(player.heading, facing, Degrees(15))) {
            TakeStance(player, work, current);
        } else if (work.manTarget == kNoEntity) {
            work.realignWanted = 0;
            if (steered)
                RequestSteer(player, kFreeMode, facing, facing, 0.0f);
            else
                RequestSteer(player, kTurnMode, facing, facing, 2.0f);
        } else {
            const FieldEntity* man = EntityFromHandle(work.manTarget);
            if (man != nullptr && man->motion.velocity.x == 0.0f && work.realignWanted == 0)
                RequestSteer(player, kTurnMode, facing, facing, 2.0f);
        }
    } else if (work.shuffling != 0) {
        work.realignWanted = 0;
        player.position.y = std::max(player.position.y, ScrimBallSpot().y + kShuffleClearance);
        if (current == kAnimShuffle) {
            if ((player.flags & kPlayerAnimDone) != 0) {
                PlayAlignAnim(player, PlayEntryStance(player));
                player.flags &= ~kPlayerAnimDone;
            }
        } else {
            player.heading = TurnToward(player.heading, facing, Degrees(2));
            if (Within(player.heading, facing, Degrees(2))) {
                player.heading = facing;
                work.shuffling = 0;
            }
        }
    }
}

}  // namespace

uint8_t AlignUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 0;
    AlignWork& work = player->work.align;
    const bool steered = UserSteered(*player);
    if (steered) {
        work.shortMoveStarted = 0;
        work.longMoveStarted = 0;
    }
    if ((work.shortMoveStarted != 0 || work.longMoveStarted != 0) && !FinishPositioningMove(*player, work))
        return 0;
    DefensiveSetAlign(*player);
    Vec2 spot{};
    int32_t facing = 0;
    DefensiveSetSpot(*player, spot, facing);
    // A stance whose entry on his layers were marked locked would hold him on his spot; the layers keep no lock
    // mark (their flags hold only the tick-handler bit and the catch's own), so no stance holds him here.
    if (std::fabs(player->position.x - spot.x) > 1.0f && (work.creepRunning == 0 || work.creepState == 0) &&
        work.manTarget == kNoEntity && (work.storedSpotFlag == 0 || !ReadFlag2()) && work.userSteerMark == 0)
        work.realignWanted = 1;
    QueueAfterPlayReactionNow(*player, 1);  // after the whistle he reacts as anyone does, his set notwithstanding
    if (CallOutAllowed(*player))
        DefensiveCallOut(*player);
    if (steered)
        SteeredSet(*player, work);
    else if (ComputerSet(*player, work, spot, facing))
        return 0;
    if (work.creepRunning == 0 && work.jumpFlag == 0) {
        SetStance(*player, work, facing, steered);
        work.creepState = 1;
    }
    if (work.shuffling == 0 && (player->flags & kPlayerAnimDone) != 0 && work.creepState == 1 &&
        anim::AnimLayersPendingAnim(player->layers) == kAnimShuffle) {
        player->flags &= ~kPlayerAnimDone;
        EnterStance(*player, kSettleKind);
    }
    return 0;
}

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
    const float progress = total > 0.0f ? 100.0f * (1.0f - RouteCutTimeLeft(receiver) / total) : 100.0f;
    if ((kind == 9 && progress < 52.0f) || (kind == 8 && progress < 56.0f))
        return Masked(heading + core::kHalfTurn);
    return heading;
}

}  // namespace match
