#include "match/steps/coverage/zone_coverage.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/player_routines.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/commands/strategy_conditions.h"
#include "match/assign/coverage/zone_coverage.h"
#include "match/assign/presnap/defensive_set.h"
#include "match/assign/rush/pocket.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/coverage/coverage_reads.h"
#include "match/engine/coverage/reactions.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/pass_targets.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/skill_levels.h"
#include "match/engine/players/steering.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_tendencies.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/staff_roster.h"
#include "match/steps/line/pass_rush.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/interaction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>

namespace match {
namespace {

using core::Angle;
using core::Vec2T;

constexpr float kSpeedFraction = 5.6422014f;
constexpr float kReferenceSpeed = 0.17723578f;
constexpr Angle kDownField = core::kQuarterTurn;
constexpr Angle kFacingLine = core::kQuarterTurn * 3;
constexpr uint8_t kSteerMode = 3;
/// What a spy's re-check counter drops by as it reloads.
constexpr int32_t kSpyReloadDrop = 56;
constexpr uint8_t kRushCommand = 2;
constexpr uint8_t kBallInAirCommand = 24;
constexpr uint8_t kBlitzLegCommand = 30;
constexpr uint8_t kBlockCommand = 33;
constexpr uint8_t kHookCommand = 38;
constexpr uint8_t kCurlFlatCommand = 39;
constexpr uint8_t kDeepCommand = 40;
constexpr uint8_t kPressCommand = 41;
constexpr uint8_t kSpyCommand = 84;
constexpr uint8_t kRushBehind = 1;
constexpr uint8_t kPursueRunner = 2;
constexpr uint8_t kPlayTheReceiver = 1;
constexpr int32_t kHookZone = 15;
constexpr uint32_t kEarlyBlockTicks = 120;
constexpr uint16_t kThrowAnim = 69;
constexpr uint16_t kJamAnim = 187;
constexpr uint16_t kStanceAnimA = 86;
constexpr uint16_t kStanceAnimB = 21;
constexpr float kFieldEdge = 24.67f;
constexpr int32_t kPunt = 3;

constexpr Angle Degrees(float degrees)
{
    return static_cast<Angle>(degrees * 46603.378f);
}

Angle Masked(Angle angle)
{
    return angle & core::kAngleMask;
}

bool Within(Angle a, Angle b, Angle slack)
{
    return core::AngleDistance(Masked(a), Masked(b)) <= slack;
}

Angle Bearing(Vec2T from, Vec2T to)
{
    return Masked(core::AngleAtan2(to.y - from.y, to.x - from.x));
}

Vec2T Where(const FieldEntity& person)
{
    return {person.position.x, person.position.y};
}

float Fraction(const FieldEntity& person)
{
    return person.speed * kSpeedFraction;
}

bool Active(FieldPlayer& player, int32_t code)
{
    return StrategyActive(player.strategy.codes, player, code);
}

bool UserSteered(const FieldPlayer& player)
{
    return (player.flags & kPlayerUserSteered) != 0;
}

/// Runs his reaction to an offensive event for this tick, toward the zone's headings; true while it steers him.
/// The reaction's own update is what counts its window down and ends it, so a zone step that only tested the flag
/// would leave a defender who once bit standing where he bit for the rest of the play.
bool Reacting(FieldPlayer& player, int32_t moveHeading, int32_t facingHeading)
{
    int32_t turnA = moveHeading;
    int32_t turnB = facingHeading;
    return ReactionUpdate(player, turnA, turnB) != 0;
}

/// How the four zone commands differ (the hook is the model).
struct ZoneRules {
    uint8_t opcode;
    bool hookTurnover;   ///< the hook's play-kind turnover test with its switch to man coverage
    uint8_t breakRead;   ///< the read that the break flag gives
    bool read4LookTest;  ///< read 4 also needs the ball in his look
    bool backpedalTurn;  ///< a standing defender more than 10 degrees off turns with a backpedal
    bool stopReversing;
    bool facesLine;       ///< the curl-flat's facing is always toward the line
    bool standsInStance;  ///< a standing defender already facing his way holds his stance with a request
};

constexpr ZoneRules kFlatRules{37, false, 5, false, true, true, false, false};
constexpr ZoneRules kHookRules{kHookCommand, true, 6, true, true, true, false, true};
constexpr ZoneRules kCurlFlatRules{39, false, 5, false, true, false, true, false};
/// The deep zone's request follows the flat's rules for a standing defender, and never stops a reversing one.
constexpr ZoneRules kDeepRules{40, false, 5, false, true, false, false, false};

/// The defending side has the ball after a turnover: he blocks.
bool TurnedOverToDefence(FieldPlayer& defender, AssignEntity& entity)
{
    if (PlayStateOf(defender).reactionAnimation != 0)
        return false;
    const FieldEntity* holder = CurrentBallHolder();
    if (holder == nullptr || holder->team != defender.team)
        return false;
    AssignReplace(AssignKind::Player, defender.script.data(), {{kBlockCommand, 0, 0, 0}}, entity);
    return true;
}

/// The hook's turnover test: on a punt the hook defender turns to man coverage on a receiver in his zone.
uint8_t HookTurnover(FieldPlayer& defender, AssignEntity& entity)
{
    if (static_cast<int32_t>(CurrentPlayKind()) != kPunt || CurrentPlayKindVariant() != 0)
        return 2;
    if (TurnedOverToDefence(defender, entity))
        return 0;
    if (SelectPassTargets(defender, kHookZone) == 0)
        return 2;
    FieldPlayer* receiver = ZoneReceiverByDepth(0, nullptr);
    if (receiver == nullptr)
        return 2;
    uint8_t flag = core::RandomUnit(core::RandomStream::Game) < 0.5f ? 1 : 0;
    if (Active(defender, 38))
        flag = 0;
    if (Active(defender, 39))
        flag = 1;
    return ZoneSwitchToMan(defender, *receiver, 100.0f, flag) ? 1 : 2;
}

bool DecisionDue(FieldPlayer& defender, int16_t& counter)
{
    counter = static_cast<int16_t>(counter - 2);
    if (counter >= 0)
        return false;
    const int32_t spread = (255 - defender.RatingOf(Rating::ZoneCoverage)) >> 5;
    counter = static_cast<int16_t>(counter + core::RandomInRange(core::RandomStream::Game, spread + 1) +
                                   SkillReactionTicks(defender.team));
    return true;
}

/// A quarter turn toward the ball's side of him, for the shuffle of a run read.
Angle TowardBall(const FieldPlayer& defender)
{
    const BallRecord* ball = CurrentBall();
    if (ball == nullptr)
        return defender.heading;
    const Angle toBall = Bearing(Where(defender), {ball->position.x, ball->position.y});
    const Angle apart = Masked(toBall - defender.heading);
    return Masked(defender.heading + (apart < core::kHalfTurn ? core::kQuarterTurn : -core::kQuarterTurn));
}

/// The blitz toward the run hole, or beside the ball, that an early run read may start.
void PushRunBlitz(FieldPlayer& defender, AssignEntity& entity, bool far)
{
    const FieldPoint spot = ScrimBallSpot();
    float x = PlayInfoRunHoleX();
    if (!PlanCacheRunClass())
        x = spot.x + (core::RandomUnit(core::RandomStream::Game) < 0.5f ? -3.5f : 3.5f);
    const Angle bearing = Bearing(Where(defender), {x, spot.y});
    const auto direction = static_cast<uint8_t>((bearing >> 17) & 0x7F);  // 128 steps a turn
    AssignPush(AssignKind::Player, defender.script.data(),
               {{kBlitzLegCommand, static_cast<uint8_t>(far ? 32 : 16), direction, 1}}, entity);
}

/// The read of the decision cycle, with the blocking-clock rules of the conditions: -1 when a blitz was pushed.
int32_t DecisionRead(FieldPlayer& defender, AssignEntity& entity, uint8_t pushFlag)
{
    int32_t read = static_cast<int32_t>(CoverageRead(defender, pushFlag != 0));
    if (BlockClock() < kEarlyBlockTicks) {
        if ((Active(defender, 56) || Active(defender, 50) || Active(defender, 44)) &&
            core::RandomUnit(core::RandomStream::Game) < 0.75f)
            read = 0;
        const bool far = Active(defender, 57);
        if ((far || Active(defender, 51) || Active(defender, 45)) &&
            core::RandomUnit(core::RandomStream::Game) < 0.75f) {
            PushRunBlitz(defender, entity, far);
            return -1;
        }
    }
    return read;
}

/// Reads 3, 5, 6 and 7 may turn him into a rusher: 1 when the script was replaced, 0 when a rush was pushed in
/// front (read 7), 2 when he stays.
uint8_t RushConversion(FieldPlayer& defender, AssignEntity& entity, int32_t read, float chance, bool forced,
                       uint8_t& pushFlag)
{
    if (read != 3 && read != 5 && read != 6 && read != 7)
        return 2;
    const PlayHistory* history = GetPlayHistory();
    if (history != nullptr && !SideHasController(defender.team))
        chance += history->CpuAdaptFactor() * chance;
    const auto roll = static_cast<float>(core::RandomInRange(core::RandomStream::Game, 256));
    if (read != 6 && !(roll < chance) && !forced)
        return 2;
    if (read == 7) {
        AssignPush(AssignKind::Player, defender.script.data(), {{kRushCommand, 0, kRushBehind, 0}}, entity);
        pushFlag = 1;
        return 0;
    }
    AssignReplace(AssignKind::Player, defender.script.data(), {{kRushCommand, 0, 0, 0}}, entity);
    return 1;
}

/// The request of the zone commands: mode 3 with the stored headings, backpedalling into a turn when standing.
void ZoneRequest(FieldPlayer& defender, int32_t& facing, int32_t& move, float speed, const ZoneRules& rules)
{
    PlayerPlayState& state = PlayStateOf(defender);
    if (speed != 0.0f) {
        if (speed == 1.0f && Within(defender.heading, move, Degrees(20)) &&
            Within(defender.movementDirection, move, Degrees(20)))
            state.pendingAction = 1;
        const bool backward =
            defender.speed * kSpeedFraction > 0.05f && Within(move, facing, Degrees(10)) &&
            core::AngleDistance(Masked(defender.movementDirection), Masked(defender.heading)) > Degrees(165) &&
            core::AngleDistance(Masked(defender.movementDirection), Masked(facing)) > Degrees(165);
        if (rules.stopReversing && backward)
            speed = 0.0f;
        RequestSteer(defender, kSteerMode, move, facing, speed);
        return;
    }
    if (Within(defender.heading, facing, Degrees(10))) {
        const uint16_t pending = defender.CurrentAnimId();
        if (rules.standsInStance && (pending == kStanceAnimA || pending == kStanceAnimB))
            RequestSteer(defender, kSteerMode, move, facing, 0.0f);
        return;
    }
    if (rules.backpedalTurn) {
        move = Masked(facing - core::kHalfTurn);
        RequestSteer(defender, kSteerMode, move, facing, 0.5f);
    }
}

/// The hook and curl-flat defenders' chase of the quarterback. A defender still in his zone starts chasing on a
/// decision update once the ball's holder on the other side is the quarterback and is marked out of the pocket (past
/// the line or wide of the spot); a runner with the ball is the pursuit's, not the chase's. He counts the ticks of his
/// chase from then, two an update as his tick counter does; the chase re-aim gives it up after 20 of them, or when no
/// one holds the ball, and he stays in his zone from then on.
void ChaseBookkeeping(FieldPlayer& defender, const ZoneRules& rules, bool decision)
{
    if (rules.opcode != kHookCommand && rules.opcode != kCurlFlatCommand)
        return;
    ZoneWork& zone = defender.work.zone;
    if (zone.chaseState == 1) {
        zone.chaseTicks = static_cast<uint8_t>(std::min(255, zone.chaseTicks + 2));
        return;
    }
    if (zone.chaseState != 0 || !decision)
        return;
    FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    if (holder != nullptr && holder->team != defender.team &&
        holder->playingPosition == static_cast<uint8_t>(PositionCode::QB) &&
        (holder->flags & kPlayerOutOfPocket) != 0) {
        zone.chaseState = 1;
        zone.chaseTicks = 0;
    }
}

/// The underneath zones' aiming on a decision update, by command.
void UnderneathAim(FieldPlayer& defender, const ZoneRules& rules)
{
    ZoneWork& zone = defender.work.zone;
    switch (rules.opcode) {
    case kHookCommand:
        HookZoneShift(defender);
        if (zone.chaseState == 1)
            HookZoneChase(defender);
        else
            HookZoneAim(defender);
        break;
    case kCurlFlatCommand:
        if (zone.chaseState == 1)
            CurlFlatZoneChase(defender);
        else
            CurlFlatZoneAim(defender);
        break;
    default:
        if (zone.readFlag == 0 || Active(defender, 42))
            FlatZoneAim(defender);
        break;
    }
}

/// The game plan's word on a zone: the defender's ratings of the snap back, then raised for the receivers due in his
/// zone by how often the offence has gone back to them.
void GamePlanZoneRatings(FieldPlayer& defender, int32_t zone)
{
    PlayHistory* history = GetPlayHistory();
    if (history == nullptr)
        return;
    RestoreDefenderRatings(*history, defender);
    BoostCoverageByZoneHistory(*history, defender, zone);
}

bool ReachedDrop(const FieldPlayer& defender)
{
    const ZoneWork& zone = defender.work.zone;
    return std::hypot(zone.dropPoint[0] - defender.position.x, zone.dropPoint[1] - defender.position.y) <= 1.5f;
}

uint8_t UnderneathZoneUpdate(AssignEntity& entity, const ZoneRules& rules)
{
    FieldPlayer* defender = AssignPlayer(entity);
    if (defender == nullptr)
        return 1;
    ZoneWork& zone = defender->work.zone;
    (void)QueueAfterPlayReaction(*defender, 1);  // queued only after the whistle
    GamePlanZoneRatings(*defender, rules.opcode == kHookCommand ? kHookZone : defender->script[0].bytes[1]);
    if (PlayStateOf(*defender).reactionAnimation == 0) {
        if (rules.hookTurnover) {
            const uint8_t turnover = HookTurnover(*defender, entity);
            if (turnover != 2)
                return turnover;
        } else if (TurnedOverToDefence(*defender, entity)) {
            return 0;
        }
    }
    zone.elapsed = static_cast<uint16_t>(zone.elapsed + 2);
    if (zone.elapsed > zone.runReadDelay && PlanCacheRunClass())
        zone.runReadFlag = 1;
    const uint8_t readBefore = zone.readFlag;
    bool decision = DecisionDue(*defender, zone.decisionCounter);
    FieldPlayer* entering = nullptr;
    if (UserSteered(*defender)) {
        zone.zoneState = 2;
    } else {
        if (zone.zoneState == 1)
            zone.settledTicks = static_cast<uint8_t>(std::min(255, zone.settledTicks + 2));
        ChaseBookkeeping(*defender, rules, decision);
        if (decision) {
            const int32_t zoneNumber = rules.opcode == kHookCommand ? kHookZone : defender->script[0].bytes[1];
            if (SelectPassTargets(*defender, zoneNumber) > 0)
                entering = ZoneReceiverByDepth(0, nullptr);
            if (zone.runReadFlag == 0 || Active(*defender, 42)) {
                UnderneathAim(*defender, rules);
                if (zone.zoneState == 0 && zone.readFlag == 0 && ReachedDrop(*defender) && !Active(*defender, 42)) {
                    zone.zoneState = 1;
                    zone.settledTicks = 0;
                }
                zone.facingHeading = rules.facesLine || zone.zoneSpeed != 1.0f ? kFacingLine : zone.moveHeading;
            } else {
                zone.zoneSpeed = 0.1f;
                zone.facingHeading = defender->heading;
                zone.moveHeading = TowardBall(*defender);
            }
            if (entering != nullptr && ZoneJam(*defender, *entering) != 0)
                return 0;
        }
        // The flat's pass read forces a decision at once.
        if (rules.opcode == kFlatRules.opcode && zone.readFlag != 0 && readBefore == 0)
            decision = true;
    }
    if (Reacting(*defender, zone.moveHeading, zone.facingHeading) || UserSteered(*defender))
        return 0;
    if (decision) {
        int32_t read = DecisionRead(*defender, entity, zone.rushPushFlag);
        if (read < 0)
            return 0;
        if (zone.readFlag != 0 && (rules.opcode != kFlatRules.opcode || !Active(*defender, 42)))
            read = rules.breakRead;
        if (read == 4) {
            const bool looks = !rules.read4LookTest || BallInLookCone(*defender, core::kQuarterTurn);
            if (DefenderReadsPass(*defender) && looks) {
                AssignReplace(AssignKind::Player, defender->script.data(), {{kBallInAirCommand, kPursueRunner, 0, 0}},
                              entity);
                return 1;
            }
        } else {
            const uint8_t rush = RushConversion(*defender, entity, read, defender->RatingOf(Rating::ZoneCoverage),
                                                false, zone.rushPushFlag);
            if (rush != 2)
                return rush;
        }
    }
    ZoneRequest(*defender, zone.facingHeading, zone.moveHeading, zone.zoneSpeed, rules);
    return 0;
}

}  // namespace

uint8_t FlatZoneUpdate(AssignEntity& entity)
{
    return UnderneathZoneUpdate(entity, kFlatRules);
}

uint8_t HookZoneUpdate(AssignEntity& entity)
{
    return UnderneathZoneUpdate(entity, kHookRules);
}

uint8_t CurlFlatZoneUpdate(AssignEntity& entity)
{
    return UnderneathZoneUpdate(entity, kCurlFlatRules);
}

namespace {

/// What the deep zone's positioning decided this decision update.
struct DeepAim {
    Vec2T point{};
    FieldPlayer* followed = nullptr;
    bool toldToFollow = false;  ///< the threat weights picked one receiver out
};

constexpr float kSidelineX = 26.67f;
constexpr float kGoalLineBreakSpot = 45.0f;
constexpr float kThreatAlone = 500.0f;
constexpr float kThreatShare = 0.8f;
constexpr float kFollowSpeed = 0.46f;
/// The conditions that hold a deep defender back from breaking on a holder near the goal line.
constexpr std::array<int32_t, 4> kNoGoalLineBreak = {47, 53, 59, 65};

bool ReleasedBackForSafety(FieldPlayer& defender)
{
    if (defender.playingPosition != 17 && defender.playingPosition != 18)
        return false;
    return ReleasedBackUncovered(defender, nullptr);
}

/// A receiver's depth lead for the deep zone: how far up the field he gets in the next second.
float DepthLead(const FieldPlayer& receiver)
{
    return 60.0f * receiver.speed * core::AngleSin(Masked(receiver.movementDirection));
}

bool RunsStraightUp(const FieldPlayer& receiver, Angle slack)
{
    return Within(receiver.movementDirection, kDownField, slack);
}

bool RunsUpOrDown(const FieldPlayer& receiver)
{
    return RunsStraightUp(receiver, Degrees(45)) || Within(receiver.movementDirection, kFacingLine, Degrees(45));
}

float Apart(const FieldEntity& a, const FieldEntity& b)
{
    return std::hypot(a.position.x - b.position.x, a.position.y - b.position.y);
}

/// Another offense player within 5 yards of the receiver.
bool MateNear(const FieldPlayer& receiver)
{
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* mate = PlayerRecordAt(receiver.team, index);
        if (mate != nullptr && mate != &receiver && Apart(*mate, receiver) <= 5.0f)
            return true;
    }
    return false;
}

/// The receivers that the last zone query left, deepest first.
int32_t ZoneReceivers(int32_t count, std::array<FieldPlayer*, kPlayersPerSide>& out)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < count && kept < static_cast<int32_t>(out.size()); ++i) {
        FieldPlayer* receiver = ZoneReceiverByDepth(i, nullptr);
        if (receiver != nullptr)
            out[static_cast<size_t>(kept++)] = receiver;
    }
    return kept;
}

/// With nobody in his zone a holder near the goal line who drifts out toward him draws the deep man off it.
bool GoalLineBreak(FieldPlayer& defender, FieldPoint spot)
{
    if (spot.y <= kGoalLineBreakSpot)
        return false;
    FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    if (holder == nullptr || (holder->flags & kPlayerOutOfPocket) == 0)
        return false;
    if ((holder->position.x < spot.x) != (defender.position.x < spot.x))
        return false;
    if (!BallHolderInPocket(*holder) && !BallHolderLeftPocket(*holder) && !ScrimFlag(0))
        return false;
    if (std::hypot(holder->position.x - spot.x, holder->position.y - spot.y) >= 8.0f ||
        !IsPathClear(defender, *holder, nullptr))
        return false;
    return std::none_of(kNoGoalLineBreak.begin(), kNoGoalLineBreak.end(),
                        [&](int32_t code) { return Active(defender, code); });
}

/// Nobody in the zone: lean across the box toward where the deep receivers are.
void EmptyZoneAim(FieldPlayer& player, const PassZoneBox& box, Vec2T centre, FieldPoint spot, DeepAim& aim)
{
    const PassTargetInfo* info = GetPassTargetInfo();
    float lean = 0.0f;
    int32_t leftCount = 0;
    int32_t rightCount = 0;
    int32_t inside = 0;
    const float depthRange = std::max(1.0f, player.position.y - spot.y - 2.0f);
    for (size_t slot = 0; info != nullptr && slot < kPassReceivers && slot < info->count; ++slot) {
        const FieldPlayer* r = PlayerRecordAt(static_cast<uint8_t>(ScrimOffenseSide()), info->receivers[slot]);
        if (r == nullptr || r->position.y <= spot.y + 2.0f)
            continue;
        const float depth = (r->position.y - spot.y) / depthRange;
        float weight = 0.0f;
        if (r->position.x < box.xMin || r->position.x > box.xMax) {
            ++(r->position.x < box.xMin ? leftCount : rightCount);
            weight = 0.05f * (kSidelineX - std::fabs(r->position.x)) / kSidelineX;
        } else {
            ++inside;
            weight = 0.5f * std::min(r->position.x - box.xMin, box.xMax - r->position.x) /
                     std::max(1.0f, box.xMax - box.xMin);
        }
        lean += (r->position.x < centre.x ? -1.0f : 1.0f) * depth * weight;
    }
    const int32_t counted = leftCount + rightCount + inside;
    if (counted == 0)
        aim.point.x = centre.x;
    else if (leftCount == counted)
        aim.point.x = box.xMin;
    else if (rightCount == counted)
        aim.point.x = box.xMax;
    else
        aim.point.x = centre.x + std::clamp(lean, -1.0f, 1.0f) * (box.xMax - box.xMin) * 0.5f;
    aim.point.y = spot.y + 17.0f;
    player.work.deepZone.zoneSpeed = 0.99999f;
    if (GoalLineBreak(player, spot))
        player.work.deepZone.breakFlag = 1;
}

/// The depth that keeps him over a receiver: where the receiver gets to in a second (by the share), the speed edge,
/// 3 yards; a defender already deeper over a receiver who runs straight at him only gives a little ground.
float OverTheTopDepth(const FieldPlayer& defender, const FieldPlayer& receiver, float share, float lead, float raise)
{
    float target = share * DepthLead(receiver) + lead + receiver.position.y + 3.0f;
    if (defender.position.y > target && RunsStraightUp(receiver, Degrees(30)) &&
        std::fabs(receiver.position.x - defender.position.x) < 8.0f)
        target = defender.position.y + raise;
    return target;
}

/// The speed of a defender staying over one receiver: flat out when he is level, easing off while well short.
float FollowSpeed(const FieldPlayer& defender, const FieldPlayer& receiver, Vec2T target, bool threatening,
                  FieldPoint spot)
{
    if (threatening)
        return 1.0f;
    if (receiver.position.y > defender.position.y && Within(receiver.movementDirection, defender.heading, Degrees(10)))
        return 0.8f;
    const float shortOf = target.y - defender.position.y;
    const float toTarget = std::hypot(target.x - defender.position.x, target.y - defender.position.y);
    float speed = 1.0f;
    if (shortOf >= 3.0f) {
        if (Apart(defender, receiver) <= 5.0f && toTarget > 8.0f)
            speed = 1.0f;
        else if (shortOf >= 7.0f && !RunsStraightUp(receiver, Degrees(45)))
            speed = 0.4f;
        else if (shortOf <= 12.0f)
            speed = 0.6f;
    } else if (defender.position.y - spot.y > 5.0f) {
        speed = 0.8f;
    }
    if (target.y > 50.0f && std::fabs(target.x - defender.position.x) > 1.0f)
        speed = 1.0f;
    return speed;
}

/// One receiver to stay over: shade him, or help over the top next door when someone else has him.
void FollowOne(FieldPlayer& player, FieldPlayer& receiver, float reach, FieldPoint spot, DeepAim& aim)
{
    DeepZoneWork& zone = player.work.deepZone;
    Vec2T help{};
    const bool follow =
        !MateNear(receiver) || !ReceiverCovered(player, receiver) || !DeepHelpOverTop(player, &receiver, zone, help);
    if (!follow) {
        aim.point = help;
        return;
    }
    float lead = 0.0f;
    const bool threatening = ReceiverSpeedEdge(nullptr, lead, receiver, player);
    aim.followed = &receiver;
    ZoneEdgeX(player, receiver, {receiver.position.x, receiver.position.y}, aim.point.x, reach);
    aim.point.y =
        MateNear(receiver) ? receiver.position.y - 1.0f : OverTheTopDepth(player, receiver, 1.0f, 2.0f * lead, 1.0f);
    zone.zoneSpeed = FollowSpeed(player, receiver, aim.point, threatening, spot);
}

/// The speed of a defender playing over several receivers, by how the deepest of them runs.
float SpreadSpeed(const FieldPlayer& defender, const FieldPlayer& deepest, Vec2T target, bool threatened)
{
    if (threatened)
        return 1.0f;
    const float ahead = target.y - defender.position.y;
    float speed = 0.8f;
    if (RunsStraightUp(deepest, Degrees(40))) {
        const bool slowOrAcross = Fraction(deepest) < kFollowSpeed || !RunsUpOrDown(deepest);
        if (std::fabs(ahead) < 3.0f && slowOrAcross)
            speed = 0.4f;
        else if (ahead >= 3.0f)
            speed = deepest.position.y > defender.position.y + 3.0f || defender.position.y > 50.0f ? 0.8f : 1.0f;
        else
            speed = 0.6f;
    } else if (ahead >= 0.0f && ahead <= 3.0f) {
        speed = 1.0f;
    }
    const float across = std::fabs(target.x - defender.position.x);
    if (target.y <= 50.0f && speed < 0.8f && across > 3.0f)
        speed = 0.8f;
    else if (target.y > 50.0f && across <= 1.0f && speed != 1.0f)
        speed = 0.8f;
    return speed;
}

/// Two or more receivers: follow the one who holds most of the threat, else play over them all.
void PlayOverSeveral(FieldPlayer& player, std::span<FieldPlayer* const> receivers, FieldPoint spot, DeepAim& aim)
{
    std::array<float, kPlayersPerSide> weights{};
    float total = 0.0f;
    size_t top = 0;
    bool flaggedTop = false;
    for (size_t i = 0; i < receivers.size(); ++i) {
        bool flag = false;
        weights[i] = DeepThreatScore(*receivers[i], player, static_cast<int32_t>(receivers.size()), flag);
        total += weights[i];
        if (weights[i] > weights[top] || i == 0) {
            top = i;
            flaggedTop = flag;
        }
    }
    if ((weights[top] >= kThreatShare * total || flaggedTop) && weights[top] >= kThreatAlone) {
        aim.toldToFollow = true;
        FollowOne(player, *receivers[top], 1.5f, spot, aim);
        return;
    }
    float low = receivers[0]->position.x;
    float high = low;
    for (const FieldPlayer* receiver : receivers) {
        low = std::min(low, receiver->position.x);
        high = std::max(high, receiver->position.x);
    }
    const float middle = (low + high) * 0.5f;
    float offset = 0.0f;
    for (size_t i = 0; i < receivers.size(); ++i)
        offset += weights[i] * (receivers[i]->position.x - middle);
    FieldPlayer& deepest = *receivers[0];
    float lead = 0.0f;
    const bool threatened = ReceiverSpeedEdge(nullptr, lead, deepest, player);
    aim.point.x = middle + (total > 0.0f ? offset / total : 0.0f);
    aim.point.y = OverTheTopDepth(player, deepest, 0.75f, lead, 1.5f);
    player.work.deepZone.zoneSpeed = SpreadSpeed(player, deepest, aim.point, threatened);
}

/// Keeps a cushion on a receiver who comes his way near the goal line, or whom the threat picked out.
void CushionOrRelease(FieldPlayer& player, DeepAim& aim)
{
    DeepZoneWork& zone = player.work.deepZone;
    FieldPlayer* r = aim.followed;
    const Angle sideways = r != nullptr && r->position.x < player.position.x ? 0 : core::kHalfTurn;
    const bool toward = r != nullptr && Within(r->movementDirection, sideways, Degrees(60));
    if (r == nullptr || !((toward && zone.goalLineFlag != 0) || aim.toldToFollow)) {
        zone.followingReceiver = 0;
        zone.followedReceiver = 0;
        zone.receiverLevel = 0;
        return;
    }
    DeepCushionPoint(*r, player, &aim.point);
    zone.followingReceiver = 1;
    zone.followedReceiver = r->Handle();
    if (std::fabs(r->position.y - player.position.y) <= 4.0f)
        zone.receiverLevel = 1;
}

}  // namespace

void DeepZonePosition(FieldPlayer& player, Vec2T& point)
{
    DeepZoneWork& zone = player.work.deepZone;
    const FieldPoint spot = ScrimBallSpot();
    const int32_t number = player.script[0].bytes[1];
    std::array<FieldPlayer*, kPlayersPerSide> receivers{};
    const int32_t count = ZoneReceivers(SelectPassTargets(player, number), receivers);
    Vec2T centre{};
    ZoneCentre(&player, number, centre);
    PassZoneBox box{0.0f, 0.0f, centre.x - 8.0f, centre.x + 8.0f};
    const PassTargetInfo* info = GetPassTargetInfo();
    if (info != nullptr && number >= 0 && number < static_cast<int32_t>(info->zones.size())) {
        box.xMin = std::min(info->zones[static_cast<size_t>(number)][2], info->zones[static_cast<size_t>(number)][3]);
        box.xMax = std::max(info->zones[static_cast<size_t>(number)][2], info->zones[static_cast<size_t>(number)][3]);
    }
    if (std::fabs(player.position.y - (spot.y + 15.0f)) <= 1.0f)
        zone.goalLineFlag = 1;
    DeepAim aim;
    if (count == 0)
        EmptyZoneAim(player, box, centre, spot, aim);
    else if (count == 1)
        FollowOne(player, *receivers[0], RunsUpOrDown(*receivers[0]) ? 1.5f : 6.0f, spot, aim);
    else
        PlayOverSeveral(player, std::span<FieldPlayer* const>(receivers.data(), static_cast<size_t>(count)), spot, aim);
    // The play's coverage mode word sets the depth: its first keyed coverage plays deeper, its second shallower.
    constexpr int32_t kDepthDeeper = 1;
    constexpr int32_t kDepthShallower = 2;
    const int32_t mode = CoverageMode();
    if (mode == kDepthDeeper)
        aim.point.y += 4.0f;
    else if (mode == kDepthShallower)
        aim.point.y -= 1.0f;
    CushionOrRelease(player, aim);
    point.x = std::clamp(aim.point.x, -kFieldEdge, kFieldEdge);
    point.y = std::clamp(aim.point.y, -50.0f, kEndLineY);
    zone.moveHeading = Bearing(Where(player), point);
    const bool stillFollowing = aim.followed != nullptr && Fraction(*aim.followed) > kFollowSpeed;
    if (std::hypot(point.x - player.position.x, point.y - player.position.y) <= 1.0f && !stillFollowing) {
        zone.zoneSpeed = 0.0f;
        zone.facingHeading = kFacingLine;
        zone.receiverLevel = 0;
    }
}

uint8_t DeepZoneUpdate(AssignEntity& entity)
{
    FieldPlayer* defender = AssignPlayer(entity);
    if (defender == nullptr)
        return 1;
    DeepZoneWork& zone = defender->work.deepZone;
    (void)QueueAfterPlayReaction(*defender, 1);  // queued only after the whistle
    GamePlanZoneRatings(*defender, defender->script[0].bytes[1]);
    if (TurnedOverToDefence(*defender, entity))
        return 0;
    // The zone ends, and the man coverage behind it takes the back it names.
    if (ReleasedBackForSafety(*defender))
        return 1;
    zone.elapsed = static_cast<uint16_t>(zone.elapsed + 2);
    if (zone.elapsed > zone.runReadDelay && PlanCacheRunClass())
        zone.runReadFlag = 1;
    const bool decision = DecisionDue(*defender, zone.decisionCounter);
    PlayStateOf(*defender).pendingAction = zone.actionOneFlag;
    if (UserSteered(*defender))
        return 0;
    if (decision) {
        if (zone.runReadFlag == 0) {
            Vec2T point{};
            DeepZonePosition(*defender, point);
            const bool level = zone.followingReceiver != 0 && zone.receiverLevel != 0;
            zone.facingHeading = zone.zoneSpeed == 1.0f || level ? zone.moveHeading : kFacingLine;
            zone.actionOneFlag = level && Within(defender->heading, zone.moveHeading, Degrees(20)) &&
                                         Within(defender->movementDirection, zone.moveHeading, Degrees(20))
                                     ? 1
                                     : 0;
        } else {
            zone.zoneSpeed = 0.0f;
            zone.facingHeading = defender->heading;
            zone.moveHeading = defender->heading;
        }
    }
    if (Reacting(*defender, zone.moveHeading, zone.facingHeading))
        return 0;
    if (decision) {
        int32_t read = DecisionRead(*defender, entity, zone.rushPushFlag);
        if (read < 0)
            return 0;
        if (zone.breakFlag != 0)
            read = 5;
        if (read == 4) {
            if (DefenderReadsPass(*defender)) {
                core::Vec3T aim{};
                BallAimPoint(CurrentBall(), aim);
                const bool across = std::fabs(aim.x - defender->position.x) >= 10.0f &&
                                    core::RandomInRange(core::RandomStream::Game, 100) > 49;
                AssignReplace(AssignKind::Player, defender->script.data(),
                              {{kBallInAirCommand, across ? kPlayTheReceiver : kPursueRunner, 0, 0}}, entity);
                return 1;
            }
        } else {
            const BallRecord* ball = CurrentBall();
            const FieldPoint spot = ScrimBallSpot();
            const bool forced =
                ball != nullptr && (ball->position.y > spot.y + 3.0f || std::fabs(ball->position.x - spot.x) > 3.0f);
            const uint8_t rush = RushConversion(
                *defender, entity, read, defender->RatingOf(Rating::ZoneCoverage) / 2.0f, forced, zone.rushPushFlag);
            if (rush != 2)
                return rush;
        }
    }
    if (zone.runReadFlag != 0 && decision)
        zone.zoneSpeed *= 0.5f;
    ZoneRequest(*defender, zone.facingHeading, zone.moveHeading, zone.zoneSpeed, kDeepRules);
    return 0;
}

namespace {

/// A pass thrown near the spy's man: he may stay on the passer rather than play the ball, the more likely the better
/// he covers, and always when it is falling to a receiver near his depth.
bool SpyKeepsMirror(const FieldPlayer& spy, const BallRecord& ball)
{
    core::Vec3T aim{};
    (void)BallAimPoint(&ball, aim);  // a ball no longer in flight gives its own position
    const int32_t chance = spy.RatingOf(Rating::ManCoverage) / 32 + 8;
    if (std::fabs(aim.x - ScrimBallSpot().x) > 8.0f)
        return core::RandomInRange(core::RandomStream::Game, 32) < chance;
    if (std::fabs(spy.position.y - aim.y) <= 12.0f && core::RandomInRange(core::RandomStream::Game, 100) < chance)
        return true;
    return ball.velocity.z < 0.0f;
}

}  // namespace

void ClearSpyFlags(FieldPlayer& player)
{
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* other = PlayerRecordAt(player.team, index);
        if (other == nullptr || other == &player || other->script[0].Opcode() != kSpyCommand)
            continue;
        other->work.zone.spyFlags = 0;
    }
}

uint8_t SpyUpdate(AssignEntity& entity)
{
    FieldPlayer* spy = AssignPlayer(entity);
    if (spy == nullptr)
        return 1;
    ZoneWork& work = spy->work.zone;
    PlayHistoryNoteCarrier(*spy);
    (void)QueueAfterPlayReaction(*spy, 1);  // queued only after the whistle
    work.elapsed = static_cast<uint16_t>(work.elapsed + 2);
    if (TurnedOverToDefence(*spy, entity))
        return 0;
    work.decisionCounter = static_cast<int16_t>(work.decisionCounter - 2);
    bool check = false;
    if (work.decisionCounter < 0) {
        // The reload stays below zero, so the spy re-checks on every update; the counter is held at its floor
        // rather than let it wrap round to a long wait in a long play.
        const int32_t spread = (255 - spy->RatingOf(Rating::ManCoverage)) >> 5;
        const int32_t reloaded =
            work.decisionCounter + core::RandomInRange(core::RandomStream::Game, spread + 1) - kSpyReloadDrop;
        work.decisionCounter = static_cast<int16_t>(std::max<int32_t>(reloaded, INT16_MIN));
        check = true;
    }
    SpyPairSide(*spy, work);
    FieldEntity* holder = CurrentBallHolder();
    const BallRecord* ball = CurrentBall();
    if (holder == nullptr && BallStateNumber(ball) == static_cast<int32_t>(BallState::Pass))
        holder = CurrentBallLastHolder();
    uint8_t result = 0;
    if (!UserSteered(*spy) && check && holder != nullptr && AsPlayer(holder) != nullptr) {
        if (SpyAttackQuarterback(work, *holder, *spy)) {
            if (work.spyFlags != 0)
                ClearSpyFlags(*spy);
            AssignReplace(AssignKind::Player, spy->script.data(), {{kRushCommand, 0, 0, 0}}, entity);
            return 1;
        }
        const FieldPoint spot = ScrimBallSpot();
        const Vec2T target{std::clamp(SpyMirrorX(work), -kFieldEdge, kFieldEdge), std::min(spot.y + 4.0f, 52.0f)};
        const float gap = std::fabs(target.x - spy->position.x);
        const float threshold = Fraction(*spy) > 0.0f ? 0.25f : 0.5f;
        const bool leaving = (holder->flags & kPlayerOutOfPocket) != 0 &&
                             core::AngleDistance(Masked(holder->movementDirection), kDownField) >= Degrees(45) &&
                             core::AngleDistance(Masked(holder->movementDirection), kDownField) <= Degrees(135);
        work.moveHeading = Bearing(Where(*spy), target);
        work.facingHeading = work.moveHeading;
        if ((gap > threshold && leaving) || gap > 2.0f * threshold || (gap > 0.5f && work.zoneSpeed >= 1.0f))
            work.zoneSpeed = 1.0f;
        else
            work.zoneSpeed = std::min(1.0f, gap);
    }
    if (check) {
        result = ReleasedBackUncovered(*spy, nullptr) ? 1 : 0;
        const int32_t read = static_cast<int32_t>(CoverageRead(*spy, work.rushPushFlag != 0));
        if (read == 4) {
            // A pass in flight to a receiver near him may leave him on the passer; anything else he goes to play.
            const bool flying = ball != nullptr && BallStateNumber(ball) == static_cast<int32_t>(BallState::Pass);
            const FieldEntity* target = flying ? BallTargetOf(ball) : nullptr;
            const bool near = target != nullptr && std::fabs(target->position.x - spy->position.x) <= 12.0f;
            if (!(near && SpyKeepsMirror(*spy, *ball)) && BallInLookCone(*spy, core::kQuarterTurn)) {
                AssignReplace(AssignKind::Player, spy->script.data(), {{kBallInAirCommand, kPursueRunner, 0, 0}},
                              entity);
                return 1;
            }
        } else if (read == 3 || read == 5 || read == 6 || read == 7) {
            const uint8_t rush =
                RushConversion(*spy, entity, read, spy->RatingOf(Rating::PlayRecognition), false, work.rushPushFlag);
            if (rush != 2)
                return rush;
        }
    }
    RequestSteer(*spy, kSteerMode, work.moveHeading, work.facingHeading, work.zoneSpeed);
    return result;
}

uint8_t ZoneJam(FieldPlayer& defender, FieldPlayer& receiver)
{
    const FieldPoint spot = ScrimBallSpot();
    const float threshold = Within(receiver.movementDirection, kDownField, Degrees(60)) ? 4.0f : 5.25f;
    const FieldEntity* holder = CurrentBallHolder();
    if (!ReceiverOnRoute(receiver) || std::fabs(receiver.position.x - defender.position.x) >= 3.0f ||
        receiver.position.y > defender.position.y ||
        core::AngleDistance(Masked(receiver.heading), Masked(defender.heading)) > Degrees(125) ||
        receiver.position.y - spot.y > threshold || holder == nullptr || holder->CurrentAnimId() == kThrowAnim)
        return 0;
    float chance = static_cast<float>(defender.RatingOf(Rating::Press) - receiver.RatingOf(Rating::PressAvoidance)) /
                       255.0f * 350.0f +
                   80.0f;
    if (PlayTypeOffenseIs21())
        chance += 50.0f;
    const uint8_t head = receiver.script[0].Opcode();
    if (head != 19 && head != 3 && head != 52 && head != 21)
        return 0;
    if (!(static_cast<float>(core::RandomInRange(core::RandomStream::Game, 100)) < chance))
        return 0;
    InteractionRequest request{};
    InteractionRequestInit(request);
    request.initiator = receiver.Handle();
    request.participants[0] = receiver.Handle();
    request.participants[1] = defender.Handle();
    request.classId = kJamAnim;
    InteractionOption& option = request.options[0];
    InteractionOptionInit(option);
    option.angleTolerance = Degrees(125);
    option.spotTolerance = 0.8f;
    request.optionCount = 1;
    if (!InteractionStart(request))
        return 0;
    receiver.flags &= ~kPlayerAnimDone;
    defender.flags &= ~kPlayerAnimDone;
    receiver.request.mode = 0;
    AssignEntity receiverEntity = AssignEntityOf(receiver);
    AssignEntity defenderEntity = AssignEntityOf(defender);
    // His leg goes back behind the jam as what is left of it, so that he runs on from where the jam leaves him.
    (void)MoveLegInterrupt(receiverEntity);
    const AssignmentCommand receiverHead = receiver.script[0];
    const AssignmentCommand defenderHead = defender.script[0];
    AssignReplaceHead(AssignKind::Player, receiver.script.data(), {{kPressCommand, 0, 0, 0}}, receiverEntity);
    if (receiverHead.Opcode() != 52)
        AssignInsertAfterHead(AssignKind::Player, receiver.script.data(), receiverHead, receiverEntity);
    AssignReplaceHead(AssignKind::Player, defender.script.data(), {{kPressCommand, receiver.index, 0, 0}},
                      defenderEntity);
    if (defenderHead.Opcode() != 52)
        AssignInsertAfterHead(AssignKind::Player, defender.script.data(), defenderHead, defenderEntity);
    return 1;
}

}  // namespace match
