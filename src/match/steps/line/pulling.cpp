/*
 * Steers a lineman who leaves his spot to lead a run or pass, then hands him over to an ordinary
 * block command. PullOrStay settles whether he goes at all, PullStart decodes the command into the
 * shared pull work (heading, distance, speed, target), and PullUpdate then runs per update. Until
 * the target is passed the heading is the decoded one; after that PullTurnUpfield rewrites it.
 * PullDodge bends the heading around bodies without storing the result. Once PullShouldBlock says
 * yes, or no run hole exists, PullToBlock replaces the command and the pull is over.
 */
#include "match/steps/line/pulling.h"
#include "match/assign/commands/player_routines.h"

#include "core/math/angle.h"
#include "match/assign/anim/second_layers.h"
#include "match/assign/commands/steer_requests.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/contest_factors.h"
#include "match/engine/blocking/engagements.h"
#include "match/engine/blocking/interaction_update.h"
#include "match/engine/coverage/pursuit.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/run_lanes.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/replay/replay_recorder.h"
#include "match/steps/check_handlers.h"
#include "match/steps/line/pass_block.h"
#include "match/world/ball/ball.h"
#include "match/world/people/anim_services.h"
#include "pending/match.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace match {
namespace {

// A full turn is 2 to the 24th units (360 times this factor), so Degrees(90) is about 4194304.
// Degrees truncates toward zero.
constexpr float kUnitsPerDegree = 46603.38f;
constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * kUnitsPerDegree);
}

// Headings count counterclockwise from plus x, so a quarter turn points along plus y, the way the
// offense advances.
constexpr core::Angle kDownfield = core::kQuarterTurn;
constexpr uint8_t kRunWithBallCommand = 1;
constexpr uint8_t kTakeHandOffCommand = 26;
constexpr uint8_t kPitchCommand = 25;
constexpr uint8_t kPivotCommand = 96;
constexpr uint8_t kExchangeCommand = 97;
constexpr uint8_t kFakeExchangeCommand = 98;
constexpr uint8_t kPassBlockCommand = 31;
constexpr uint8_t kStayInCommand = 32;
constexpr uint8_t kRunBlockCommand = 33;
constexpr uint8_t kPullCommand = 47;
constexpr uint8_t kPullOrStayCommand = 71;
constexpr uint16_t kAnimStanceThree = 85;
constexpr uint16_t kAnimStanceTwo = 86;
constexpr int32_t kBallStateToss = 3;
constexpr float kSidelineLimit = 24.666666f;
constexpr float kSlowMover = 0.0088617895f;
constexpr int32_t kBlockFlagProtectReceiver = 0x2;
/// Outside run holes are numbered above this.
constexpr int32_t kLastInsideHole = 5;
/// Below this turn from his facing the puller keeps his speed: 33 degrees, rounded up as the rule has it (33 whole
/// degrees would truncate to one unit less).
constexpr int32_t kFullSpeedTurn = 1537912;

PullWork& Work(FieldPlayer& player)
{
    return player.work.pull;
}

core::Vec2T Ground(const FieldEntity& entity)
{
    return {entity.position.x, entity.position.y};
}

core::Angle Direction(core::Vec2T from, core::Vec2T to)
{
    return core::AngleAtan2(to.y - from.y, to.x - from.x) & core::kAngleMask;
}

float Distance(core::Vec2T a, core::Vec2T b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The bound is strict and ignores the side of the difference. Both angles are masked first, so 359
// and 1 degrees are 2 degrees apart.
bool Within(core::Angle a, core::Angle b, float degrees)
{
    return core::AngleDistance(a & core::kAngleMask, b & core::kAngleMask) < Degrees(degrees);
}

// Overwrites the head of the player's script, so a reference to script[0] taken earlier shows the
// new command afterwards. True means the head now carries the requested opcode.
bool Replace(FieldPlayer& player, AssignmentCommand command)
{
    AssignEntity entity{player.script.data(), player.team, player.index, &player};
    AssignReplace(AssignKind::Player, player.script.data(), command, entity);
    return player.script[0].Opcode() == command.bytes[0];
}

bool ScriptHolds(const FieldPlayer& player, uint8_t opcode)
{
    return AssignFind(AssignKind::Player, player.script.data(), opcode, 0) != kAssignNotFound;
}

// Facing and direction get the same masked heading, so the player runs where he looks; a speed of
// zero makes it a turn toward that heading.
void Request(FieldPlayer& player, core::Angle heading, float speed)
{
    player.request.mode = static_cast<uint8_t>(RequestMode::TurnAndRun);
    player.request.direction = heading & core::kAngleMask;
    player.request.facing = heading & core::kAngleMask;
    player.request.speed = speed;
}

bool RunPlay()
{
    return PlanCacheRunClass();
}

bool OutsideRun()
{
    return RunPlay() && PlayInfoRunHole() > kLastInsideHole;
}

// Odd holes lie on the minus x side of the ball and even ones on the plus x side; the side tests
// below depend on this.
bool OddHole()
{
    return (PlayInfoRunHole() & 1) != 0;
}

bool Opponents(const FieldPlayer& a, const FieldPlayer& b)
{
    return a.team != b.team;
}

FieldPlayer* DefenderAhead(const FieldPlayer& player, core::Angle halfWidth, float& distance, bool skipEngaged)
{
    return NearestPlayerAhead(player, ScrimDefenseSide(), 0, kPlayersPerSide, static_cast<int32_t>(halfWidth), distance,
                              skipEngaged);
}

/// The x shading of a dodge around a lineman on an inside hole, by the hole and the lineman's position.
bool HoleShading(int32_t hole, uint8_t position, float& shift)
{
    using P = PositionCode;
    struct Shade {
        int32_t hole;
        P position;
        float shift;
    };
    // The rows for a hole pair the two sides of the gap with opposite signs. For hole 2 a right
    // guard at x 2 gives 3 and a right tackle at x 4 also gives 3, so both dodges lead into the
    // same gap.
    static constexpr Shade kShades[] = {
        {0, P::C, 1.0f},  {0, P::RG, -1.0f}, {0, P::RT, -1.5f}, {1, P::C, -1.0f},  {1, P::LG, 1.0f},
        {1, P::LT, 1.5f}, {2, P::RG, 1.0f},  {2, P::RT, -1.0f}, {3, P::LG, -1.0f}, {3, P::LT, 1.0f},
        {4, P::RT, 1.0f}, {4, P::TE, -1.0f}, {5, P::LT, -1.0f}, {5, P::TE, 1.0f},
    };
    // A position with no row for this hole leaves shift untouched and returns false, and the
    // caller then aims at the hole's own x.
    for (const Shade& shade : kShades) {
        if (shade.hole == hole && static_cast<uint8_t>(shade.position) == position) {
            shift = shade.shift;
            return true;
        }
    }
    return false;
}

/// The defender the pursuit ranks nearest the ball.
const FieldPlayer* PursuitLeader()
{
    const PursuitState* pursuit = PursuitBlock();
    // The first entry of the order is valid only while the count is positive, so an empty pursuit
    // gives no leader.
    if (pursuit == nullptr || pursuit->count <= 0)
        return nullptr;
    return PlayerRecordAt(ScrimDefenseSide(), pursuit->orderByDistance[0].index);
}

}  // namespace

// Mirrors the 7-bit heading across the y axis, as half a turn (64) minus the heading. 0 becomes
// 64, 16 becomes 48, and 32, straight downfield, stays 32. Applying it twice restores the byte.
void PullPrepare(AssignmentCommand& command)
{
    command.bytes[2] = static_cast<uint8_t>((-static_cast<int32_t>(command.bytes[2]) - 64) & 127);
}

// Queues a turn out of a stance and returns true when one was needed. The variant depends on
// whether command 71 is still anywhere in the script, not only at its head.
bool PullStanceTurn(FieldPlayer& player, int32_t heading)
{
    const bool stays = ScriptHolds(player, kPullOrStayCommand);
    const uint16_t anim = player.CurrentAnimId();
    if (anim == kAnimStanceTwo) {
        QueueBlockStanceTurn(player, stays ? 11 : 4, heading);
        return true;
    }
    // This stance turns only for chosen kind 5, and it passes heading 0 in place of the pull
    // heading.
    if (anim == kAnimStanceThree && StanceChosenKind(player) == 5) {
        QueueBlockStanceTurn(player, stays ? 10 : 7, 0);
        return true;
    }
    return false;
}

// Heading, speed and both flags are set before the stance check, because that check can end the
// start early with distance and target not yet written.
uint8_t PullStart(AssignEntity& entity)
{
    FieldPlayer& player = *PlayerRecordAt(entity.side, entity.index);
    PullWork& work = Work(player);
    const AssignmentCommand& command = player.script[0];
    // The byte counts 128 steps to a turn, so a shift by 17 scales it to angle units: 32 becomes
    // 4194304, a quarter turn.
    work.heading = static_cast<int32_t>(command.bytes[2]) << 17;
    work.speed = 1.0f;
    work.turned = 0;
    work.noHole = 0;
    if (PullStanceTurn(player, work.heading))
        return 0;
    const uint8_t byte1 = command.bytes[1];
    // The upper five bits are whole units and the lower three are sevenths. Byte 43 is 5 and 3/7,
    // about 5.43; the largest value, 255, is 31 + 1 = 32.
    work.distance = static_cast<float>(byte1 >> 3) + static_cast<float>(byte1 & 7) / 7.0f;
    work.speed = static_cast<float>(command.bytes[3]) / 255.0f;
    const core::SinCos leg = core::AngleSinCos(work.heading);
    work.target = {player.position.x + work.distance * leg.cos, player.position.y + work.distance * leg.sin};
    SetPlayerBlockMode(player, BlockMode::Third);
    Request(player, work.heading, work.speed);
    return 0;
}

// True means stay home. An opponent in the corridor ahead blocks the pull at once; otherwise the
// answer rests on the teammate beside him and on where both stand relative to the ball.
bool PullLaneBlocked(const FieldPlayer& player)
{
    const FieldPoint spot = ScrimBallSpot();
    const bool towardMinus = RunPlay() && OddHole();
    // Looks for the neighbour 1.5 units to the side the run goes: minus x for an odd hole, plus x
    // for an even one and for plays that are no run.
    const core::Vec2T shifted{player.position.x + (towardMinus ? -1.5f : 1.5f), player.position.y};
    float ahead = 0.0f;
    const FieldPlayer* inWay =
        NearestInCorridorEitherSide(player, ahead, Degrees(25), 2.75f, 0.5f, static_cast<int32_t>(player.heading));
    float apart = 0.0f;
    const FieldPlayer* neighbour = NearestTeamPlayer(shifted, &apart, player.team);
    // The nearest teammate to the shifted point may be the player himself, which means nobody
    // stands on that side. That, or a gap above 4 units, also counts as blocked.
    if ((inWay != nullptr && Opponents(*inWay, player)) || neighbour == nullptr || neighbour == &player || apart > 4.0f)
        return true;
    // No farther from the ball than his neighbour, he may go: with the ball at x 0, a player at 3
    // and a neighbour at 4.5 leave the lane open.
    if (std::fabs(player.position.x - spot.x) <= std::fabs(neighbour->position.x - spot.x))
        return false;
    // On a run, a player on the opposite side of the ball from the hole may still go, even when he
    // is the outer of the two.
    if (RunPlay() && (OddHole() ? player.position.x > spot.x : player.position.x < spot.x))
        return false;
    return true;
}

// Resolves the either-or command once: a blocked lane turns it into a pass or run block, an open
// one into a pull with the same three parameter bytes, which PullStart then decodes.
uint8_t PullOrStay(AssignEntity& entity)
{
    FieldPlayer& player = *PlayerRecordAt(entity.side, entity.index);
    // Copied by value, since Replace overwrites the script head that these bytes come from.
    const AssignmentCommand command = player.script[0];
    if (PullLaneBlocked(player)) {
        const bool pass = PlanCachePass() && !ScrimFlag(0);
        Replace(player, AssignmentCommand{{pass ? kPassBlockCommand : kRunBlockCommand, 0, 0, 0}});
    } else {
        Replace(player, AssignmentCommand{{kPullCommand, command.bytes[1], command.bytes[2], command.bytes[3]}});
    }
    return 0;
}

// Projects the remaining way onto the leg, so sideways drift doesn't matter. On heading 0 with
// distance 5 and target x 10, a player at 9 gives 5 (not passed) and one at 10.2 gives -1
// (passed). A zero distance counts as passed at once.
bool PullPassedPoint(const FieldPlayer& player)
{
    const PullWork& work = player.work.pull;
    const core::SinCos leg = core::AngleSinCos(work.heading);
    const float dx = work.target[0] - player.position.x;
    const float dy = work.target[1] - player.position.y;
    return dx * leg.cos * work.distance + dy * leg.sin * work.distance <= 0.0f;
}

// From 33 degrees up, the passed speed is dropped for the cosine of half the turn, floored at 0.8:
// 60 degrees gives 0.87, while 90 gives 0.71 and so 0.8.
float PullSpeed(int32_t turn, float speed)
{
    if (turn < kFullSpeedTurn)
        return speed;
    return std::max(core::AngleCos(turn / 2), 0.8f);
}

// Acts only on outside runs while he faces within 15 degrees of either sideline direction, when
// his body is turned away from downfield.
void PullLookDownfield(FieldPlayer& player)
{
    if (!OutsideRun())
        return;
    if (Within(player.heading, 0, 15) || Within(player.heading, core::kHalfTurn, 15))
        PlayerSetLookTurn(player, static_cast<int32_t>(kDownfield), core::kFullTurn, 2, 0);
}

// Runs on updates after the target was passed and rewrites the work heading and speed. Beyond the
// line of the ball he leads up the field, behind it he makes for the hole, and on a play that is
// no run he raises noHole so that PullUpdate ends the pull.
void PullTurnUpfield(FieldPlayer& player)
{
    PullWork& work = Work(player);
    const FieldPoint spot = ScrimBallSpot();
    const int32_t hole = PlayInfoRunHole();
    const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
    if (RunPlay() && player.position.y > spot.y) {
        // Defaults to the hole's x. On an outside hole the holder's x takes over, shifted one unit
        // toward the ball's side: a player right of the ball aims at holder x minus 1.
        float aim = PlayInfoRunHoleX();
        if (holder != nullptr && hole > kLastInsideHole)
            aim = holder->position.x + (player.position.x > spot.x ? -1.0f : 1.0f);
        else if (holder != nullptr && ScrimFlag(0))
            aim = holder->position.x;
        aim = std::clamp(aim, -kSidelineLimit, kSidelineLimit);
        work.speed = 1.0f;
        // Within one unit of the aim he goes straight downfield, which keeps small offsets from
        // swinging his heading. Beyond that he aims 2 units upfield, so an offset of 2 gives 45
        // degrees.
        if (std::fabs(aim - player.position.x) <= 1.0f)
            work.heading = static_cast<int32_t>(kDownfield);
        else
            work.heading = static_cast<int32_t>(Direction(Ground(player), {aim, player.position.y + 2.0f}));
        return;
    }
    if (!RunPlay()) {
        work.heading = static_cast<int32_t>(kDownfield);
        work.speed = 0.0f;
        work.noHole = 1;
        return;
    }
    // Behind the line the aim lies on the line itself; holes 0 and 1 use the ball's x instead of
    // the hole's.
    const core::Vec2T aim{hole < 2 ? spot.x : PlayInfoRunHoleX(), spot.y};
    const core::Angle toAim = Direction(Ground(player), aim);
    work.speed = 1.0f;
    if (hole > kLastInsideHole) {
        // Outside runs close half the remaining angle per call, which rounds the corner: heading 0
        // with the aim at 60 degrees gives 30.
        const core::Angle half = core::AngleDistance(player.heading, toAim) / 2;
        // The sign comes from his facing, not from the side the aim lies on. Facing the minus x
        // half he turns clockwise, otherwise counterclockwise, so facing either sideline he swings
        // toward downfield.
        const bool backward = player.heading > kDownfield && player.heading < kDownfield + core::kHalfTurn;
        const core::Angle heading = (backward ? player.heading - half : player.heading + half) & core::kAngleMask;
        player.movementDirection = heading;
        work.heading = static_cast<int32_t>(heading);
        return;
    }
    work.heading = static_cast<int32_t>(toAim);
}

// Returns the heading to run on this update and leaves the work heading as it was, so he falls
// back to his planned course once the way is clear.
int32_t PullDodge(FieldPlayer& player)
{
    PullWork& work = Work(player);
    const auto workHeading = static_cast<core::Angle>(work.heading) & core::kAngleMask;
    float d = 0.0f;
    const FieldPlayer* other =
        NearestInCorridorEitherSide(player, d, Degrees(60), 3.5f, 0.5f, static_cast<int32_t>(player.heading));
    if (other == nullptr)
        return static_cast<int32_t>(workHeading);
    const bool engaged = IsPlayerEngaged(other);
    // A free teammate matters only within 1.75 units, since he is likely to move along; opponents
    // and engaged players count out to 3.5.
    const float limit = !Opponents(*other, player) && !engaged ? 1.75f : 3.5f;
    if (d >= limit)
        return static_cast<int32_t>(workHeading);
    RequestStyle(player, 0);

    core::Vec2T aim = Ground(*other);
    if (!engaged) {
        // A free body is led by four times its velocity; an engaged one is replaced by the
        // midpoint of the pair, so the dodge goes around both.
        aim.x += 4.0f * other->motion.velocity.x;
        aim.y += 4.0f * other->motion.velocity.y;
    } else if (const FieldPlayer* partner = EngagementPartner(*other)) {
        aim = {(other->position.x + partner->position.x) * 0.5f, (other->position.y + partner->position.y) * 0.5f};
    }
    const core::Angle g = Direction(Ground(player), aim);
    // The turn grows as the gap shrinks and as the body lies more squarely ahead. Dead ahead at
    // 1.75 units the factor is 0.5 and the turn 30 degrees; at 3.5 it is zero.
    const float f = std::min(d / 3.5f, 1.0f);
    const core::Angle c = core::AngleDistance(g, player.heading);
    const auto turn = static_cast<core::Angle>(core::AngleCos(c / 2) *
                                               static_cast<float>(static_cast<core::Angle>((1.0f - f) * Degrees(60))));

    const FieldPoint spot = ScrimBallSpot();
    const uint8_t head = other->script[0].Opcode();
    // Players busy with a handoff or exchange are passed on a straight line to the ball's y. He
    // keeps his own x unless it is within 0.7 of theirs, then takes a track 0.5 to his side of
    // them.
    if (head == kTakeHandOffCommand || (head >= kPivotCommand && head <= kFakeExchangeCommand)) {
        float x = player.position.x;
        if (std::fabs(player.position.x - other->position.x) < 0.7f)
            x = other->position.x + (player.position.x > other->position.x ? 0.5f : -0.5f);
        return static_cast<int32_t>(Direction(Ground(player), {x, spot.y}));
    }
    const bool straightOn = Within(g, player.heading, 25);
    // Still more than 0.2 behind the line with a body straight ahead on a run, he heads for the
    // gap beside it, not for an angle off his course.
    if (RunPlay() && straightOn && player.position.y + 0.2f < spot.y) {
        float shift = 0.0f;
        const float x = HoleShading(PlayInfoRunHole(), other->playingPosition, shift) ? other->position.x + shift
                                                                                      : PlayInfoRunHoleX();
        return static_cast<int32_t>(Direction(Ground(player), {x, spot.y}));
    }
    // The turn starts from the planned heading when the body is straight ahead or he faces
    // backward; otherwise from his present heading, so he doesn't swing back across the body.
    const core::Angle base =
        straightOn || Within(player.heading, core::kQuarterTurn * 3, 80) ? workHeading : player.heading;
    // A difference below half a turn puts the body on his left, and he turns right. While the
    // block clock is at most 60 and he isn't right of the ball, he turns left whichever side the
    // body is on.
    const bool away =
        ((g - base) & core::kAngleMask) < core::kHalfTurn && (BlockClock() > 60 || player.position.x > spot.x);
    return static_cast<int32_t>((away ? base - turn : base + turn) & core::kAngleMask);
}

/// A holder who has still to hand the ball on or pitch it: the quarterback between the snap and the exchange.
bool StillToHandOn(const FieldPlayer& holder)
{
    // Searches the whole script, so an exchange queued behind other commands counts too. The fake
    // exchange is not in the list: a holder with only that one is treated as a carrier.
    for (const uint8_t opcode : {kTakeHandOffCommand, kPivotCommand, kExchangeCommand, kPitchCommand})
        if (ScriptHolds(holder, opcode))
            return true;
    return false;
}

// Tests run from certain reasons to leave the pull down to a search for a defender within reach,
// and the first match decides. It is more than a query: on a pass it may engage a defender before
// returning true.
bool PullShouldBlock(FieldPlayer& player)
{
    const FieldPoint spot = ScrimBallSpot();
    const PullWork& work = player.work.pull;
    const bool pass = PlanCachePass();
    if (pass) {
        if (ScrimFlag(14) || (ScrimFlag(1) && PlayTypeOffenseIs5()))
            return true;
        if (std::fabs(player.position.x - spot.x) > 4.0f) {
            float d = 0.0f;
            FieldPlayer* defender = DefenderAhead(player, Degrees(PlayTypeOffenseIs5() ? 180 : 45), d, true);
            // Depth is measured from the line or from himself, whichever is farther upfield, so a
            // defender deep beyond both isn't picked up.
            if (defender != nullptr && defender->position.y - std::max(spot.y, player.position.y) < 3.5f && d < 5.0f &&
                PlayerEngagementState(*defender) == EngagementState::None) {
                EngagePartner(player, *defender, EngagementState::SecondLevel);
                return true;
            }
        }
    }

    const FieldPlayer* carrier = AsPlayer(CurrentBallHolder());
    if (carrier == nullptr) {
        const BallRecord* ball = CurrentBall();
        // With nobody holding the ball, the target of a toss in flight stands in as the carrier;
        // without one there is nobody to lead.
        if (ball != nullptr && BallStateNumber(ball) == kBallStateToss)
            carrier = AsPlayer(EntityFromHandle(ball->target));
        if (carrier == nullptr)
            return false;
    } else if (pass && (carrier->flags & kPlayerOutOfPocket) == 0) {
        return false;
    }

    const uint8_t position = carrier->playingPosition;
    // Like the snapper, a quarterback who has yet to hand the ball on is no carrier to lead: a back who leads from
    // behind him would otherwise give up his lead at the snap.
    if (carrier != OffenseKeyPlayer() && position != static_cast<uint8_t>(PositionCode::C) &&
        position != static_cast<uint8_t>(PositionCode::LS) && !StillToHandOn(*carrier)) {
        // A puller behind the carrier can no longer lead him. The next two tests end the pull when
        // the two run nearly opposite ways, or when the carrier moves backward, between 215 and
        // 325 degrees.
        if (player.position.y < carrier->position.y)
            return true;
        if (core::AngleDistance(player.movementDirection, carrier->movementDirection) > Degrees(145))
            return true;
        const core::Angle travel = carrier->movementDirection & core::kAngleMask;
        if (travel > Degrees(215) && travel < Degrees(325))
            return true;
        if (OutsideRun() && Within(player.heading, kDownfield, 30) && player.position.y > spot.y - 1.5f &&
            work.turned != 0)
            return true;
        // Contact with an opponent who is neither Engaged nor LinkedA is reason enough to block
        // him now.
        if (CldRecordKind(player.contactRecord) != kNoInteraction) {
            const FieldPlayer* first = AsPlayer(EntityFromHandle(player.contactRecord.strongestOpponent));
            if (first != nullptr) {
                const EngagementState state = PlayerEngagementState(*first);
                if (state != EngagementState::Engaged && state != EngagementState::LinkedA)
                    return true;
            }
        }
    }

    // When the defender nearest the ball is already behind the puller, running on would leave him
    // unblocked.
    if (!DrillStandStill()) {
        const FieldPlayer* leader = PursuitLeader();
        if (leader != nullptr && leader->position.y < player.position.y)
            return true;
    }

    // A separation above 6 units on either axis alone ends the lead.
    if (RunPlay() && carrier->script[0].Opcode() == kRunWithBallCommand &&
        (std::fabs(player.position.x - carrier->position.x) > 6.0f ||
         std::fabs(player.position.y - carrier->position.y) > 6.0f))
        return true;

    // Without flag 0, the defender search goes on only for a run where he has already crossed to
    // the hole's side of the ball; until then he keeps pulling.
    if (!ScrimFlag(0) && !(RunPlay() && (OddHole() ? player.position.x < spot.x : player.position.x > spot.x)))
        return false;

    const core::Angle look =
        core::AngleDistance(static_cast<core::Angle>(PlayerLookValue(player, 0)) & core::kAngleMask, 0);
    // The half width widens with the size of his look turn: 95 degrees looking straight ahead, 125
    // with a 30 degree look.
    core::Angle cone = look + Degrees(95);
    float d = 0.0f;
    FieldPlayer* defender = DefenderAhead(player, cone, d, false);
    if (defender == nullptr)
        return false;
    // Before the turn on an inside run, a defender who is already taken up sends the search back
    // over half the cone, 47.5 degrees instead of 95.
    if (PlayerEngagementState(*defender) != EngagementState::None && work.turned == 0 && !OutsideRun()) {
        cone /= 2;
        defender = DefenderAhead(player, cone, d, false);
        if (defender == nullptr)
            return false;
    }
    if ((defender->flags & kPlayerDown) != 0)
        return false;
    const core::Angle h = Direction(Ground(player), Ground(*defender));

    const int32_t hole = PlayInfoRunHole();
    const EngagementState state = PlayerEngagementState(*defender);
    if (OutsideRun()) {
        static constexpr uint8_t kNearLine[] = {1, 2, 5, 6, 8, 9};
        const bool nearLine =
            std::find(std::begin(kNearLine), std::end(kNearLine), player.playingPosition) != std::end(kNearLine);
        if (nearLine && defender->position.y > spot.y + 2.0f && std::fabs(player.position.x - spot.x) < 4.0f)
            return false;
    }
    // If the defender's partner is nearer and within 25 degrees of the same line, he is in the
    // way, so the pull goes on.
    if (state == EngagementState::HasBlocker) {
        const FieldPlayer* partner = EngagementPartner(*defender);
        if (partner != nullptr && Within(Direction(Ground(player), Ground(*partner)), h, 25) &&
            Distance(Ground(player), Ground(*partner)) < d)
            return false;
    }

    // Reach grows with the hole number, by a third of it or in full once he is wider than an
    // outside hole. For hole 7 that is 3.5 + 2 = 5.5, or 3.5 + 6 = 9.5.
    float reach = 3.5f;
    if (RunPlay()) {
        const float holeX = PlayInfoRunHoleX();
        const bool outside = hole > kLastInsideHole;
        if (OddHole())
            reach += outside && holeX > player.position.x ? static_cast<float>(hole - 1)
                                                          : static_cast<float>(hole - 1) / 3.0f;
        else
            reach += outside && holeX < player.position.x ? static_cast<float>(hole) : static_cast<float>(hole) / 3.0f;
    }
    // A defender off to the side shortens the reach, more so on outside runs: at 60 degrees the
    // factor is 0.87 there and 0.97 inside. Upfield of the ball the reach doubles.
    const core::Angle off = core::AngleDistance(player.heading, h);
    float f = reach * core::AngleCos(OutsideRun() ? off / 2 : off / 4);
    if (player.position.y > spot.y)
        f *= 2.0f;
    if (d >= f)
        return false;
    // Against a defender on the stay-in command only the LinkedB state will do; for others
    // anything but Engaged is accepted.
    if (defender->script[0].Opcode() == kStayInCommand)
        return state == EngagementState::LinkedB;
    return state != EngagementState::Engaged;
}

// Ends the pull. Block mode and contact are cleared first, and the last movement request is built
// from the pull work before the command is replaced.
void PullToBlock(FieldPlayer& player)
{
    SetPlayerBlockMode(player, BlockMode::None);
    ReleaseContact(player);
    RequestStyle(player, 1);
    const int32_t heading = PullDodge(player);
    Request(player, static_cast<core::Angle>(heading), player.work.pull.speed);
    const bool type5 = PlayTypeOffenseIs5();
    // Run block is the default. Pass block needs a pass play with flags 14 and 0 clear, and not
    // flag 1 together with offense type 5.
    AssignmentCommand command{{kRunBlockCommand, 0, 0, 0}};
    if (!(ScrimFlag(14) || ScrimFlag(0) || !PlanCachePass() || (ScrimFlag(1) && type5))) {
        command.bytes[0] = kPassBlockCommand;
        if (type5)
            command.bytes[2] = 2;
    }
    if (type5 && !ScrimFlag(0))
        AddBlockFlags(player, kBlockFlagProtectReceiver);
    Replace(player, command);
}

// Order matters: holding the ball outranks everything, and a user-steered player leaves before a
// movement request could override his steering. The result is 1 after a replaced command, or when
// a pass pull reaches its point with another pull next in the script.
uint8_t PullUpdate(AssignEntity& entity)
{
    FieldPlayer& player = *PlayerRecordAt(entity.side, entity.index);
    PullWork& work = Work(player);
    if (BallHeldBy(&player) != nullptr) {
        SetPlayerBlockMode(player, BlockMode::None);
        ReleaseContact(player);
        Replace(player, AssignmentCommand{{kRunWithBallCommand, 0, 0, 0}});
        static_cast<void>(RecordPlayerReplayEvent(player));
        return 1;
    }
    if (TryBlockFinish(player))
        return 0;
    (void)QueueAfterPlayReaction(player, 1);
    PullLookDownfield(player);
    if ((player.flags & kPlayerUserSteered) != 0)
        return 0;
    if (PullShouldBlock(player)) {
        PullToBlock(player);
        return 1;
    }
    uint8_t answer = 0;
    if (work.turned == 0) {
        // Passing the point only sets the flag; the turn upfield starts with the next update.
        if (PullPassedPoint(player)) {
            work.turned = 1;
            if (PlanCachePass() && !ScrimFlag(14) && player.script[1].Opcode() == kPullCommand)
                answer = 1;
        }
    } else {
        PullTurnUpfield(player);
    }
    // PullTurnUpfield may have raised this just above, so it is tested before the zero speed it
    // left could feed an ordinary pull request.
    if (work.noHole != 0) {
        PullToBlock(player);
        return 1;
    }
    const auto dodge = static_cast<core::Angle>(PullDodge(player)) & core::kAngleMask;
    const float speed = PullSpeed(static_cast<int32_t>(core::AngleDistance(dodge, player.heading)), work.speed);
    const auto workHeading = static_cast<core::Angle>(work.heading) & core::kAngleMask;
    // When momentum carries him over 75 degrees off his facing and over 90 off the planned course,
    // he asks for zero speed on that course to brake first. The dodge is ignored for this update.
    if (player.speed > kSlowMover && core::AngleDistance(player.movementDirection, player.heading) > Degrees(75) &&
        core::AngleDistance(player.movementDirection, workHeading) > Degrees(90)) {
        Request(player, workHeading, 0.0f);
        return answer;
    }
    if (speed >= 0.8f)
        RequestStyle(player, 1);
    Request(player, dodge, speed);
    return answer;
}

}  // namespace match
