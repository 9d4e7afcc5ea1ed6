// Playing the pass in the air (command 24): the defender re-reads the flight, picks one of four reactions (go to
// the ball, play the receiver, undercut, over the top), steers to its point and decides whether to go for the ball.
// When the ball is no longer a pass in flight the command becomes pursuit.
#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/steer_requests.h"
#include "match/assign/commands/strategy_conditions.h"
#include "match/assign/coverage/man_coverage.h"
#include "match/assign/coverage/zone_coverage.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/passing/catch_search.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_tendencies.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/people/anim_services.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace match {
namespace {

using core::Angle;

// Plays a defender through a pass in the air, with everything remembered between updates in
// player.work.ballReact. BallReactStart clears that state, takes the first reaction from the
// script and rolls one random number. BallReactUpdate ends the command once the ball is no longer
// a pass; otherwise, when the reread counter runs out, it classifies the positions, chooses a
// reaction, finds its point, and sets speed and facing. BallReactApply then sends the requests on
// every update that gets that far, and BallPlayDecide may start a catch attempt, but only after a
// re-read. The order matters, since each step uses fields the one before has just written.
constexpr uint8_t kPursuitCommand = 2;
constexpr uint8_t kCatchCommand = 28;
constexpr uint8_t kSteerMode = 3;
constexpr uint8_t kStyleBackpedal = 8;
constexpr uint8_t kStyleSprint = 1;
constexpr uint8_t kStyleBraceForBall = 42;
constexpr uint8_t kStyleCatchLeft = 35;
constexpr uint8_t kStyleCatchRight = 36;
constexpr uint16_t kTurnAnim = 33;
// One past the last reaction, so a test of previousType against a real reaction fails until the
// first change.
constexpr uint8_t kNoPreviousType = 4;
constexpr int32_t kNoChoice = INT_MAX;
constexpr float kLandingHeight = 1.5f;
// kSpeedFraction below is the reciprocal of this, so a speed times kSpeedFraction is a share of
// this top speed, and kSlowFraction is compared with that share.
constexpr float kReferenceTopSpeed = 0.17723578f;
constexpr float kSlowFraction = 0.14678898f;
constexpr float kSpeedFraction = 5.6422014f;
constexpr float kDeepY = 48.0f;
constexpr int32_t kCatchableFlag = 12;
constexpr int32_t kSlowedFlag = 13;
constexpr Angle kDownField = core::kQuarterTurn;
constexpr Angle kFacingLine = core::kQuarterTurn * 3;
/// A target runs straight down the field within a hair of it, in binary-angle units.
constexpr Angle kStraightDownFieldSlack = 35;

// The numbers matter: the first reaction comes straight from a script byte, and one test below
// compares it with the bare number 1.
enum ReactionType : uint8_t { kGoToBall = 0, kPlayReceiver = 1, kUndercut = 2, kOverTop = 3 };

constexpr Angle Degrees(float degrees)
{
    // A full turn is 2^24 units, which makes about 46603.378 to a degree; 45 degrees comes to
    // 2097152.
    return static_cast<Angle>(degrees * 46603.378f);
}

Angle Masked(Angle angle)
{
    // Also brings a negative difference back into one turn, which the half-turn side tests rely
    // on.
    return angle & core::kAngleMask;
}

Angle Bearing(Vec2 from, Vec2 to)
{
    return Masked(core::AngleAtan2(to.y - from.y, to.x - from.x));
}

Vec2 Where(const FieldEntity& person)
{
    return {person.position.x, person.position.y};
}

float Distance(Vec2 a, Vec2 b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool Within(Angle a, Angle b, Angle slack)
{
    return core::AngleDistance(Masked(a), Masked(b)) <= slack;
}

float Reach(const FieldPlayer& player)
{
    // A rating of 0 still gives 30 percent of the top speed, about 0.053 yards a tick, and 255
    // gives all of it. The result therefore stays above zero, and TimeTo can divide by it.
    return kReferenceTopSpeed * (0.3f + 0.7f * static_cast<float>(player.RatingOf(Rating::Speed)) / 255.0f);
}

float TimeTo(const FieldPlayer& player, Vec2 point)
{
    // A straight run at full reach that ignores his present speed and direction; 10 yards take a
    // player rated 255 about 56 ticks.
    return Distance(Where(player), point) / Reach(player);
}

bool Active(FieldPlayer& player, int32_t code)
{
    return StrategyActive(player.strategy.codes, player, code);
}

bool OnCatch(const FieldPlayer* player)
{
    // False for null and for a player who already holds the ball, so a true result also tells the
    // callers that the pointer can be used.
    return player != nullptr && player->script[0].Opcode() == kCatchCommand &&
           static_cast<const FieldEntity*>(player) != CurrentBallHolder();
}

float CatchTicksLeft(const FieldPlayer& target)
{
    const CatchMoveState& state = target.work.catchMove;
    // catchMove is meaningful while the target runs the catch command, so callers check that
    // first. A catch past its time gives 0, not a negative count.
    return std::max(0.0f, state.catchTime - static_cast<float>(state.frames));
}

float CatchProgress(const FieldPlayer& target)
{
    const CatchMoveState& state = target.work.catchMove;
    // A catch with no time set counts as finished, which also avoids dividing by zero.
    return state.catchTime > 0.0f ? static_cast<float>(state.frames) / state.catchTime : 1.0f;
}

Vec2 CatchPoint(const FieldPlayer& target)
{
    return {target.work.catchMove.ballPoint[0], target.work.catchMove.ballPoint[1]};
}

BallInfo ReadBall()
{
    BallInfo info{};
    const BallRecord* ball = CurrentBall();
    info.ball = CurrentBallIndex();
    if (ball == nullptr)
        return info;
    (void)BallAimPoint(ball, info.aim);  // a ball that no longer flies keeps its own position as its aim
    BallGetPosition(ball, info.position);
    BallGetVelocity(ball, info.velocity);
    float ticks = 0.0f;
    // The landing is where the ball passes a height of 1.5. If the flight has no such point, the
    // aim stands in for it and time stays 0.
    if (BallPointAtHeight(*ball, kLandingHeight, &ticks, info.landing))
        info.time = ticks;
    else
        info.landing = {info.aim.x, info.aim.y};
    return info;
}

float BallSpeed(const BallInfo& info)
{
    // Speed over the ground only, which is zero for a ball going straight up or down; callers that
    // divide by it raise it to a small minimum first.
    return std::hypot(info.velocity.x, info.velocity.y);
}

/// The class of a point against the flight: 0 short of the aim point, 1 beyond it, 2 and 3 to the sides, 4 at it.
int32_t FlightClass(Vec2 q, const BallInfo& info)
{
    const Vec2 aim{info.aim.x, info.aim.y};
    if (Distance(q, aim) <= 2.0f)
        return 4;
    const Angle flight = Bearing({info.position.x, info.position.y}, aim);
    const Angle toAim = Bearing(q, aim);
    // Compares the flight with the way from the point to the aim. For a ball flying from (0,0) to
    // (0,30), a point at (0,20) looks the same way and is short of it, (0,40) looks back and is
    // beyond it, and (10,30) gives class 3.
    const Angle e = core::AngleDistance(flight, toAim);
    if (e < Degrees(45))
        return 0;
    if (e > Degrees(135))
        return 1;
    return Masked(flight - toAim) >= core::kHalfTurn ? 3 : 2;
}

FieldPlayer* Target()
{
    return AsPlayer(CurrentBallTarget());
}

void BallReadGeometry(FieldPlayer& player)
{
    BallReactState& state = player.work.ballReact;
    const BallInfo info = ReadBall();
    const FieldPlayer* target = Target();
    // Without a target the target's class reads as beyond the aim point.
    state.targetClass = target != nullptr ? FlightClass(Where(*target), info) : 1;
    state.defenderClass = FlightClass(Where(player), info);
}

bool Aggressive(FieldPlayer& player)
{
    // These are the codes BallPlayDecide splits in two: 41, 55 and 48 to intercept, and 40, 54 and
    // 49 to knock the ball down.
    for (const int32_t code : {41, 55, 48, 40, 54, 49}) {
        if (Active(player, code))
            return true;
    }
    return false;
}

/// The ball drops toward the target: a defender close enough jumps the catch.
void BallTargetRead(const BallInfo& info, FieldPlayer& target, FieldPlayer& player, BallReactState& state)
{
    const bool close = Distance(Where(player), Where(target)) <= 2.5f;
    const bool catching = target.script[0].Opcode() == kCatchCommand;
    const float progress = catching ? CatchProgress(target) : 0.0f;
    const Vec2 landing = info.landing;
    const bool descending = info.velocity.z < 0.0f;
    // The defender must be near the target or the catch well under way, the ball must be falling,
    // and it must be low or due to land nearer to him than to the target.
    if (!((close || (catching && progress > 0.6f)) && descending &&
          (info.position.z < 5.0f || Distance(Where(player), landing) < Distance(Where(target), landing))))
        return;
    const Angle toPlayer = Bearing(Where(target), Where(player));
    const Angle toBall = Bearing(Where(player), {info.position.x, info.position.y});
    const Angle a = core::AngleDistance(toPlayer, toBall);
    // A small angle means he stands between target and ball: with the target at (0,0), him at
    // (0,2) and the ball at (0,10) it is 0. The wider limit is for a defender deeper than a
    // receiver who is past half of his catch.
    if (a < Degrees(35) ||
        (player.position.y > target.position.y + 1.0f && catching && progress > 0.5f && a < Degrees(45)))
        state.jump = 1;
}

// What remains after a first choice: nothing, the over-the-top check, or the depth check. Top has
// to be handled before Depth, because OverTopCheck can itself ask for Depth.
enum class After { End, Top, Depth };

/// A teammate already plays the ball over the top near the target, deeper than this defender: then this one goes
/// for the ball or undercuts, and an undercut goes on to the depth check.
After OverTopCheck(FieldPlayer& player, const FieldPlayer& target, uint8_t& type)
{
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* mate = PlayerRecordAt(player.team, index);
        // The opcode is tested before the teammate's ballReact is read, since that state belongs
        // to command 24.
        if (mate == nullptr || mate == &player || mate->script[0].Opcode() != 24 ||
            mate->work.ballReact.type != kOverTop || mate->position.y <= player.position.y)
            continue;
        const float d = Distance(Where(*mate), Where(target));
        // 20.25 is 4.5 yards squared; a teammate farther than that from the target does not count
        // as covering him.
        if (d * d >= 20.25f)
            continue;
        if (Aggressive(player) && Distance(Where(player), Where(target)) < 4.5f) {
            type = kGoToBall;
            return After::End;
        }
        type = kUndercut;
        return After::Depth;
    }
    // Nobody deeper has the top, so this defender takes it.
    type = kOverTop;
    return After::End;
}

void DepthCheck(FieldPlayer& player, const FieldPlayer& target, uint8_t& type)
{
    // Undercut stands unless he is deeper than the target and a shallower teammate within 3.5
    // yards of the target already undercuts or is his nearest assigned defender.
    type = kUndercut;
    if (player.position.y <= target.position.y)
        return;
    const uint8_t r = player.work.ballReact.random;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* mate = PlayerRecordAt(player.team, index);
        if (mate == nullptr || mate == &player || mate->script[0].Opcode() != 24 ||
            mate->position.y >= player.position.y || target.position.y >= kDeepY)
            continue;
        const float d = Distance(Where(*mate), Where(target));
        if (d * d >= 12.25f)
            continue;
        if (mate->work.ballReact.type == kUndercut || NearestDefenderAssignedTo(target) == mate) {
            // Shares the work by the stored roll: 70 sends an aggressive defender to the ball and
            // leaves another undercutting, while 10 sends either of them over the top.
            type = Aggressive(player) && r > 60 ? kGoToBall : (r < 25 ? kOverTop : kUndercut);
            return;
        }
    }
}

After DeepRule(const FieldPlayer& target, uint8_t& type)
{
    // Past y = 48 there is too little field left to play behind the target, so he goes for the
    // ball.
    if (target.position.y <= kDeepY) {
        type = kOverTop;
        return After::Top;
    }
    type = kGoToBall;
    return After::End;
}

/// The reaction by where defender and target stand against the flight.
After ChooseByClasses(FieldPlayer& player, FieldPlayer& target, const BallInfo& info, uint8_t& type, float tp, float tt,
                      float tb)
{
    const BallReactState& state = player.work.ballReact;
    const int32_t cP = state.defenderClass;
    const int32_t cT = state.targetClass;
    // The ball arrives at least 5 ticks before the defender: with the ball at 30 ticks, a defender
    // who needs 35 is late and one who needs 34 is not.
    const bool late = tb <= tp - 5.0f;
    const bool jump = state.jump != 0;
    const bool catching = target.script[0].Opcode() == kCatchCommand;
    const float d = Distance(Where(player), Where(target));
    const float ty = target.position.y;
    // Sets the reaction together with the check that has to follow it, so the two cannot disagree.
    const auto setTopOrDepth = [&](bool deep) {
        type = deep ? kOverTop : kUndercut;
        return deep ? After::Top : After::Depth;
    };
    if (cP == 0) {
        if (late) {
            if (tp >= tt || state.firstType == 1 || catching) {
                // type still holds the reaction of the last read here, so a defender who was over
                // the top tends to stay there.
                if ((catching && (state.previousType == kOverTop || type == kOverTop)) ||
                    ty + 1.5f < player.position.y || type == kOverTop)
                    return DeepRule(target, type);
                type = kUndercut;
                return After::Depth;
            }
            type = kGoToBall;
            return After::End;
        }
        if (cT == 0) {
            // The target gets there first or at the same time: go over the top only if already
            // deeper than him or already playing the top, and if the target is short of y = 48.
            if (tp >= tt)
                return setTopOrDepth((ty + 1.5f < player.position.y || type == kOverTop) && ty < kDeepY);
            const Angle atTarget = core::AngleDistance(Bearing(Where(target), Where(player)),
                                                       Bearing(Where(target), {info.position.x, info.position.y}));
            // The defender is far from the ball's point and not almost directly opposite the ball
            // as seen from the target, so he cuts underneath.
            if (tp > 40.0f && atTarget < Degrees(160))
                return setTopOrDepth(false);
            // The target runs across the field toward the defender's side, and he can step in
            // front of him.
            if ((Within(target.movementDirection, 0, Degrees(25)) && player.position.x > target.position.x) ||
                (Within(target.movementDirection, core::kHalfTurn, Degrees(25)) &&
                 player.position.x < target.position.x))
                return setTopOrDepth(false);
            if (ty + 1.5f > player.position.y)
                return setTopOrDepth(false);
            return setTopOrDepth(ty <= kDeepY);
        }
        if (cT == 1 || cT == 4) {
            // The roll is made once a play, so a defender who gets under 80 keeps going for the
            // ball here on later reads.
            if (state.random < 80 || ty > kDeepY) {
                type = kGoToBall;
                return After::End;
            }
            return setTopOrDepth(true);
        }
        if (jump && ty < kDeepY)
            return setTopOrDepth(true);
        type = kGoToBall;
        return After::End;
    }
    if (cP == 1) {
        // He is already beyond the aim point and the target is not, so he stays on top.
        if (cT == 0 || cT == 4)
            return setTopOrDepth(true);
        if (tp < tt && !jump) {
            type = kGoToBall;
            return After::End;
        }
        return DeepRule(target, type);
    }
    if (cP == 2 || cP == 3) {
        if (cT == 0) {
            const Angle flight = Bearing({info.position.x, info.position.y}, {info.aim.x, info.aim.y});
            // The target runs with the flight while the defender runs against it, or he is already
            // going for a falling ball. A defender deeper than the target then keeps coming to the
            // ball; another undercuts.
            if ((core::AngleDistance(flight, Masked(target.movementDirection)) < core::kQuarterTurn &&
                 core::AngleDistance(flight, Masked(player.movementDirection)) > core::kQuarterTurn && d > 2.0f) ||
                (type == kGoToBall && info.velocity.z < 0.0f)) {
                if (ty < player.position.y) {
                    type = kGoToBall;
                    return After::End;
                }
                return setTopOrDepth(false);
            }
            const bool deep = ty <= kDeepY;
            // He beats the ball to the point, so half the rolls let him risk the undercut.
            if (tp < tb && state.random < 50)
                return setTopOrDepth(false);
            return setTopOrDepth(deep);
        }
        if (cT == 1) {
            if (tp < tt || ty <= kDeepY) {
                type = kGoToBall;
                return After::End;
            }
            return setTopOrDepth(false);
        }
        if (cT == 2 || cT == 3) {
            // The only choice here that gives up the ball for the receiver: too late to reach it
            // and 5 yards or more from the man.
            if (late && d >= 5.0f) {
                type = kPlayReceiver;
                return After::End;
            }
            // On the same side of the flight he can step in front, unless he has been told to jump
            // the catch.
            if (cT == cP)
                return jump ? DeepRule(target, type) : setTopOrDepth(false);
            if (tp < tt)
                return setTopOrDepth(false);
            return setTopOrDepth(ty <= kDeepY);
        }
        return DeepRule(target, type);
    }
    // At the aim point.
    if (cT == 0)
        return setTopOrDepth(ty <= kDeepY);
    if (cT == 1) {
        type = kGoToBall;
        return After::End;
    }
    if (cT == 2 || cT == 3) {
        if (jump && ty < kDeepY)
            return setTopOrDepth(true);
        type = kGoToBall;
        return After::End;
    }
    // Both defender and target are at the aim point, so he fights for the front.
    return setTopOrDepth(false);
}

void BallReactionChoose(FieldPlayer& player, BallReactState& state, const BallInfo& info)
{
    FieldPlayer* target = Target();
    // Without a target the previous reaction stays in place.
    if (target == nullptr)
        return;
    float tt = 0.0f;
    float tb = 0.0f;
    float tp = 0.0f;
    const float ballSpeed = std::max(BallSpeed(info), 1e-4f);
    // For a receiver already catching, the times run to his catch point. If his catch time has run
    // out, all three stay 0.
    if (OnCatch(target)) {
        if (CatchTicksLeft(*target) > 0.0f) {
            const Vec2 l = CatchPoint(*target);
            tt = CatchTicksLeft(*target);
            tb = Distance(l, {info.position.x, info.position.y}) / ballSpeed;
            tp = TimeTo(player, l);
        }
    } else {
        const Vec2 l = info.landing;
        tt = TimeTo(*target, l);
        tb = Distance(l, {info.position.x, info.position.y}) / ballSpeed;
        tp = TimeTo(player, l);
    }
    uint8_t type = state.type;
    // The chooser starts from the previous reaction, and its follow-up checks may then replace its
    // answer with a teammate's position in mind.
    After after = ChooseByClasses(player, *target, info, type, tp, tt, tb);
    if (after == After::Top)
        after = OverTopCheck(player, *target, type);
    if (after == After::Depth)
        DepthCheck(player, *target, type);
    const float ty = target->position.y;
    // Turns other reactions into going for the ball unless he is more than 5 ticks ahead of the
    // target. Undercut and over the top need a roll above 30, playing the receiver one above 60.
    if (Aggressive(player) && tp >= tt - 5.0f && ty < kDeepY) {
        if (type == kPlayReceiver && state.random > 60)
            type = kGoToBall;
        else if ((type == kUndercut || type == kOverTop) && state.random > 30)
            type = kGoToBall;
    }
    // Deep and close there is no room behind the target: with the target at 50 and the defender at
    // 51, over the top becomes undercut.
    if (ty >= kDeepY && Distance(Where(player), Where(*target)) < 6.0f) {
        if (type == kOverTop && ty + 2.0f > player.position.y)
            type = kUndercut;
        else if (type == kPlayReceiver)
            type = ty + 2.0f <= player.position.y ? kGoToBall : kUndercut;
    }
    // Only a real change updates previousType, so it names the last different reaction and not
    // merely the last read.
    if (type != state.type) {
        state.previousType = state.type;
        state.type = type;
    }
}

Vec2 BallGoToLanding(const FieldPlayer& player, const BallInfo& info)
{
    const FieldPlayer* target = Target();
    Vec2 point = info.landing;
    if (OnCatch(target)) {
        point = CatchPoint(*target);
    } else if (Distance(Where(player), point) <= 8.0f) {
        const float d = std::max(Distance(Where(player), point), 1e-4f);
        // Puts the point 5 yards from him in the landing's direction, even when the ball lands
        // nearer: 2 yards away still gives 5. He runs through the ball instead of slowing down at
        // it.
        point = {player.position.x + (point.x - player.position.x) * 5.0f / d,
                 player.position.y + (point.y - player.position.y) * 5.0f / d};
    }
    // Never sends him behind the line of scrimmage spot.
    point.y = std::max(point.y, ScrimBallSpot().y);
    return point;
}

Vec2 BallUndercut(FieldPlayer& player, const BallInfo& info, Vec2& second)
{
    BallReactState& state = player.work.ballReact;
    const FieldPlayer* target = Target();
    Vec2 point = info.landing;
    second = point;
    if (target == nullptr)
        return point;
    Vec2 v{};
    // v points from the ball to the target, and only when he runs roughly down the field.
    // Otherwise it stays zero, and the offsets below vanish.
    if (Within(target->movementDirection, kDownField, Degrees(45))) {
        const Vec2 off{target->position.x - info.position.x, target->position.y - info.position.y};
        const float length = std::max(std::hypot(off.x, off.y), 1e-4f);
        v = {off.x / length, off.y / length};
    }
    if (OnCatch(target)) {
        if (CatchTicksLeft(*target) > 0.0f) {
            const Vec2 c = CatchPoint(*target);
            // Half a yard back from the catch point toward the ball, so he arrives in front of the
            // receiver.
            point = {c.x - v.x * 0.5f, c.y - v.y * 0.5f};
        }
        return point;
    }
    // A target moving backward against his own facing is hard to read from the landing point, so
    // he is played where he stands.
    if (core::AngleDistance(Masked(target->heading), Masked(target->movementDirection)) > core::kQuarterTurn) {
        point = Where(*target);
        second = {player.position.x - v.x * 3.0f, player.position.y - v.y * 3.0f};
        return point;
    }
    if (target->position.y > kDeepY && Distance(info.landing, Where(player)) <= 4.0f) {
        point = Where(*target);
        second = {player.position.x - v.x * 3.0f, player.position.y - v.y * 3.0f - 3.0f};
        return point;
    }
    // This flag makes BallReactSteer pace the run by the defender's own time to the point, not by
    // the ball's.
    state.undercut = 1;
    state.reread = 0;
    point = {info.landing.x - v.x * 1.5f, info.landing.y - v.y * 1.5f};
    // Cutting in front would need a turn of more than 100 degrees, so a run straight down the
    // field is answered at the landing point, and a shared run by going along beside the target in
    // half-yard steps.
    if (core::AngleDistance(Bearing(Where(player), point), Masked(player.movementDirection)) > Degrees(100)) {
        if (core::AngleDistance(Masked(target->movementDirection), kDownField) <= kStraightDownFieldSlack) {
            point = info.landing;
            state.undercut = 0;
        } else if (Within(target->movementDirection, player.movementDirection, Degrees(30)) &&
                   player.position.y < second.y && TimeTo(player, second) < TimeTo(*target, second) / 2.0f) {
            const core::SinCos along = core::AngleSinCos(Masked(target->movementDirection));
            point = {player.position.x + along.cos * 0.5f, player.position.y + along.sin * 0.5f};
        }
    }
    return point;
}

Vec2 BallOverTop(FieldPlayer& player, const BallInfo& info, Vec2& second)
{
    BallReactState& state = player.work.ballReact;
    const FieldPlayer* target = Target();
    Vec2 point{info.aim.x, info.aim.y};
    bool moved = false;
    // The ball is still high and comes down roughly down the field from him: aim two yards past
    // the landing, so that he stays behind the play.
    if (info.position.z > 3.0f && Within(Bearing(Where(player), info.landing), kDownField, Degrees(25)) &&
        (player.position.y < info.landing.y || player.position.y > info.aim.y)) {
        point = {info.landing.x, info.landing.y + 2.0f};
        moved = true;
    }
    if (OnCatch(target)) {
        Angle h = Masked(target->movementDirection);
        const bool running = CatchTicksLeft(*target) > 0.0f;
        if (running && target->speed * kSpeedFraction < kSlowFraction)
            h = kDownField;
        else if (h < Degrees(80) || h > Degrees(100))
            h = core::AngleBlend(
                h, kDownField,
                std::min(1.0f, static_cast<float>(Degrees(10)) /
                                   std::max(1.0f, static_cast<float>(core::AngleDistance(h, kDownField)))));
        const core::SinCos along = core::AngleSinCos(h);
        const Vec2 base = running ? CatchPoint(*target) : Where(*target);
        // One yard beyond the catch point while the catch runs, two beyond the target himself when
        // its time is up.
        const float step = running ? 1.0f : 2.0f;
        point = {base.x + along.cos * step, base.y + along.sin * step};
        moved = true;
    }
    point.y = std::max(point.y, ScrimBallSpot().y);
    second = point;
    if (target == nullptr)
        return point;
    if (Within(player.movementDirection, target->movementDirection, Degrees(30))) {
        state.runningWith = 1;
    } else if (Distance(Where(player), Where(*target)) <= 10.0f && !OnCatch(target) &&
               Distance(Where(player), info.landing) <= 5.0f) {
        const core::SinCos unit = core::AngleSinCos(Masked(target->movementDirection));
        const Vec2 velocity{target->speed * unit.cos, target->speed * unit.sin};
        const float t = InterceptTime(Where(*target), velocity, Where(player), Reach(player));
        const float lead = std::max(t - 0.25f, 0.1f);
        second = {target->position.x + velocity.x * lead, target->position.y + velocity.y * lead};
        moved = true;
    }
    if (!moved && target->speed * kSpeedFraction < kSlowFraction)
        second.y += 2.0f;
    return point;
}

/// The facing of a defender who jumps the catch: back along the ball's flight, turned at most some 134 degrees from
/// where he looks. One beyond the aim point who faces down the field while the ball still flies turns from the way to
/// the aim point instead.
Angle JumpFacing(const FieldPlayer& player, const BallInfo& info)
{
    const Vec2 aim{info.aim.x, info.aim.y};
    const Angle facing = Masked(Bearing(aim, {info.position.x, info.position.y}));
    Angle from = Masked(player.heading);
    const BallRecord* ball = CurrentBall();
    const bool flies = ball != nullptr && (ball->flags & kBallInFlight) != 0;
    if (Within(from, kDownField, Degrees(45)) && player.position.y > aim.y && flies)
        from = Bearing(Where(player), aim);
    // Up to 135 degrees he turns all the way. Beyond it he takes the shorter way round and stops
    // early: from 90 toward 250 he ends at about 224.
    if (core::AngleDistance(facing, from) <= Degrees(135))
        return facing;
    constexpr Angle kMostTurn = 0x5F49F5;
    return Masked(from + (Masked(facing - from) < core::kHalfTurn ? kMostTurn : -kMostTurn));
}

void BallReactSteer(FieldPlayer& player, Vec2 point, FieldPlayer* target, const BallInfo& info)
{
    BallReactState& state = player.work.ballReact;
    const float ballSpeed = std::max(BallSpeed(info), 1e-4f);
    const float tb = Distance({info.position.x, info.position.y}, point) / ballSpeed;
    float tp = TimeTo(player, point);
    float tt = 0.0f;
    if (target != nullptr) {
        tt = TimeTo(*target, point);
        if (OnCatch(target)) {
            tt = CatchTicksLeft(*target);
            tp = TimeTo(player, CatchPoint(*target));
        }
    }
    // The budget is the time he allows himself for the distance, and a longer one means a slower
    // run. By default he arrives together with the ball.
    float budget = tb;
    switch (state.type) {
    case kPlayReceiver:
        // Doubling the last few ticks slows him as he closes: 3 ticks to go gives a budget of 6,
        // which is half speed.
        budget = tp < 4.0f ? tp * 2.0f : tp;
        break;
    case kUndercut:
        // He is beside the target and ahead of him, so he asks for more than his top speed, and
        // the cap below makes that a full sprint.
        if (target != nullptr && tp < tt && Distance(Where(player), Where(*target)) <= 2.0f &&
            Distance(Where(player), point) < Distance(Where(*target), point))
            budget = tp * 2.0f / 3.0f;
        else if (state.undercut != 0)
            budget = tp;
        break;
    default:
        break;
    }
    state.point = {point.x, point.y};
    const float distance = Distance(Where(player), point);
    const float needed = budget > 0.0f ? distance / budget : 0.0f;
    const float top = Reach(player);
    // Speed is a share of his own reach, held to 1; a budget of zero gives no speed at all.
    float speed = top == 0.0f ? 0.0f : (needed <= top ? needed / top : 1.0f);
    const float toBall = Distance(Where(player), {info.position.x, info.position.y});
    if ((ScrimFlag(kCatchableFlag) || ScrimFlag(kSlowedFlag)) && toBall > 6.0f)
        speed /= 3.0f;
    state.move = Bearing(Where(player), point);
    if (state.jump != 0) {
        state.facing = JumpFacing(player, info);
    } else {
        bool watch =
            target != nullptr &&
            ((tp < tt - 2.5f) || (tp < 12.0f && tt < 12.0f) || target->position.y < player.position.y - 1.5f) &&
            distance <= 7.0f;
        watch =
            watch || (player.position.y > kDeepY && distance <= 4.0f && std::fabs(point.x - player.position.x) < 2.0f);
        if (watch && target != nullptr) {
            const float apart = Distance(Where(player), Where(*target));
            // Sprinting down the field with the target close, he keeps his eyes ahead, as turning
            // to look would cost him his speed.
            if (Within(player.movementDirection, kDownField, Degrees(40)) && speed > 0.9f && apart <= 5.0f &&
                player.position.y - target->position.y < 5.0f && Within(player.heading, kDownField, Degrees(40)))
                watch = false;
            if (apart > 10.0f)
                watch = false;
            // A target who runs away from the line to the defender takes the defender's eyes off the ball.
            if (!Within(target->movementDirection, Bearing(Where(*target), Where(player)), Degrees(30)) &&
                player.position.y < kDeepY)
                watch = false;
        }
        if (watch) {
            // The reactions that aim for the ball watch the ball; the other two watch the
            // receiver.
            state.facing = state.type == kGoToBall || state.type == kUndercut
                               ? Bearing(Where(player), {info.position.x, info.position.y})
                               : Bearing(Where(player), Where(*target));
        } else {
            state.facing = state.move;
            const Angle apart = core::AngleDistance(Masked(state.move), Masked(player.heading));
            if (apart > core::kQuarterTurn && player.CurrentAnimId() != kTurnAnim) {
                // A turn of more than a quarter costs speed: at 120 degrees off he gets 0.4, at
                // 180 nothing. Clearing lean also keeps BallReactApply from choosing the sprint
                // style.
                speed = 0.8f * core::AngleCos(apart / 2);
                state.lean = 0;
            }
        }
    }
    // Rounds a trace of speed to an exact zero, because BallReactApply compares it with 0.0.
    state.speed = speed < 1.1920929e-7f ? 0.0f : speed;
}

void BallReactFinish(FieldPlayer& player, FieldPlayer* target, const BallInfo& info)
{
    BallReactState& state = player.work.ballReact;
    if (target == nullptr)
        return;
    if (state.type == kOverTop) {
        state.catchStyle = 1;
        // He moves slowly and almost straight away from the target, which asks for the backpedal
        // style if move and facing agree.
        if (state.speed <= 0.8f && core::AngleDistance(Bearing(Where(player), Where(*target)),
                                                       Masked(player.movementDirection)) > Degrees(170))
            state.turn = 1;
        // choseToPlay is not cleared on a re-read, so once he has settled on the receiver he keeps
        // this behavior until the command starts again.
        if (state.choseToPlay != 0 ||
            (state.runningWith != 0 && state.jump != 0 && Distance(Where(*target), info.landing) < 2.0f)) {
            state.choseToPlay = 1;
            const Angle toPlayer = Bearing(Where(*target), Where(player));
            state.facing = toPlayer;
            // The facing runs from the target through the defender. If he already looks that way
            // he backpedals; if not, he closes on the target.
            if (Within(player.heading, toPlayer, Degrees(15)))
                state.style = kStyleBackpedal;
            else
                state.move = Bearing(Where(player), Where(*target));
        }
    }
    if (OnCatch(target) && Within(Bearing(Where(*target), Where(player)), player.heading, Degrees(100)))
        state.catchStyle = 1;
}

void BallReactApply(FieldPlayer* target, FieldPlayer& player, const BallInfo& info)
{
    BallReactState& state = player.work.ballReact;
    const bool flying = BallStateNumber(CurrentBall()) == static_cast<int32_t>(BallState::Pass);
    if (state.speed != 0.0f) {
        // The angles are compared exactly, which works because facing is copied from move when he
        // looks where he runs.
        if (state.turn != 0 && state.move == state.facing)
            state.style = kStyleBackpedal;
        if (state.lean != 0 && state.speed >= 0.8f && state.move == state.facing &&
            Within(player.heading, state.move, Degrees(25)) &&
            Within(player.movementDirection, state.move, Degrees(25)))
            state.style = kStyleSprint;
        // Comes after the other style choices, so that close to the target the turn-around pick
        // has the last word.
        if (flying && target != nullptr && Distance(Where(player), Where(*target)) <= 3.0f)
            state.style = static_cast<uint8_t>(TurnAroundAnim(player, *target, info.ball, nullptr, state.style));
    }
    RequestSteer(player, kSteerMode, state.move, state.facing, state.speed);
    // Counts how long he has had the ball in view or played a catch style; BallPlayBreak waits on
    // this count.
    if (flying && (state.style == kStyleCatchLeft || state.style == kStyleCatchRight ||
                   BallInLookCone(player, core::kQuarterTurn)))
        state.ticks = static_cast<int16_t>(state.ticks + 2);
    RequestStyle(player, state.style);
    // He is running with his front to the line, but the new direction is over 40 degrees away, so
    // a second request stops him first. A reread of 2 makes the next update skip the re-read, and
    // the one after it choose again.
    if (state.move == state.facing && player.speed > 0.0088617895f &&
        core::AngleDistance(Masked(player.movementDirection), Masked(state.move)) > Degrees(40) &&
        Within(player.heading, kFacingLine, Degrees(60))) {
        state.speed = 0.0f;
        RequestSteer(player, kSteerMode, state.move, state.facing, 0.0f);
        state.reread = 2;
    }
    if (state.catchStyle != 0)
        (void)BallWatchLook(player, info);  // it sets the head turn itself; the angle it hands back is not used here
}

/// 0 leave the ball, 1 go for it, 2 not now.
int32_t BallPlayBreak(FieldPlayer& player, BallReactState& state, const BallInfo& info, FieldPlayer* target)
{
    int32_t result = 1;
    const uint8_t position = player.playingPosition;
    const int32_t man = player.RatingOf(Rating::ManCoverage);
    // A defender who did not see the ball at the start and still does not may lose it, except in
    // positions 16 to 18. With a rating of 240 the roll must be under 80 during a catch, or under
    // 48 while the ball falls.
    if (state.facingBall == 0 && (position < 16 || position > 18) && !BallInLookCone(player, core::kQuarterTurn)) {
        if (OnCatch(target)) {
            if (CatchProgress(*target) > SkillErrorFactor(player.team) &&
                core::RandomInRange(core::RandomStream::Game, 255) < man / 3)
                result = 0;
        } else if (info.velocity.z < 0.0f && core::RandomInRange(core::RandomStream::Game, 255) < man / 5) {
            result = 0;
        }
    }
    if (target == nullptr)
        return 0;
    const Vec2 ballAt{info.position.x, info.position.y};
    // The target is well ahead on both counts, so the defender goes for it regardless of the roll
    // above.
    if (TimeTo(player, info.landing) > TimeTo(*target, info.landing) + 5.0f &&
        Distance(Where(player), ballAt) > Distance(Where(*target), ballAt))
        return 1;
    // The catching receiver stands in line with the ball as the defender sees it, so he waits for
    // a later read.
    if (OnCatch(target) && target != &player && !ScrimFlag(kCatchableFlag) &&
        core::AngleDistance(Bearing(Where(player), ballAt), Bearing(Where(player), Where(*target))) < Degrees(10) &&
        CatchTicksLeft(*target) > 0.0f)
        return 2;
    if (!BallInLookCone(player, core::kQuarterTurn)) {
        const uint8_t applied = RequestedStyle(player);
        // Without sight of the ball he needs a catch style held long enough: 10 ticks at a rating
        // of 255, 60 at 155.
        if (!((applied == kStyleCatchLeft || applied == kStyleCatchRight) && state.ticks >= (255 - man) / 2 + 10))
            return 2;
    }
    return result;
}

/// Half the size of the window about a catching receiver's catch point in which a defender contests his catch.
constexpr float kContestWindow = 0.4f;
/// Ticks by which a receiver must beat the defender or the ball to where it comes down to have it to himself.
constexpr float kReceiverLead = 15.0f;

/// Whether an eligible receiver gets to where the ball comes down well before the defender or the ball does, and
/// the defender cannot see that receiver beside the ball: the defender then only plays the ball as it comes.
bool ReceiverFirstToLanding(const FieldPlayer& player, const BallInfo& info)
{
    const Vec2 ballAt{info.position.x, info.position.y};
    // Includes the vertical speed, unlike BallSpeed, so a steep ball gets a shorter time here.
    const float ballSpeed = std::hypot(info.velocity.x, info.velocity.y, info.velocity.z);
    const float ballTime = ballSpeed > 0.0f ? Distance(ballAt, info.landing) / ballSpeed : 0.0f;
    const float playerTime = TimeTo(player, info.landing);
    const Angle toBall = Bearing(Where(player), ballAt);
    const Angle look = Masked(player.heading + static_cast<Angle>(PlayerLookValue(player, 0)));
    const bool facesBall = core::AngleDistance(look, toBall) < Degrees(95);
    const auto offense = static_cast<uint8_t>(ScrimOffenseSide());
    for (size_t slot = 0; slot < kReceiverSlots; ++slot) {
        uint8_t route = 0;
        const uint8_t index = PlayReceiverSlot(offense, slot, route);
        FieldPlayer* receiver = index < kPlayersPerSide ? PlayerRecordAt(offense, index) : nullptr;
        if (receiver == nullptr || route == 0)
            continue;
        // The lead comes off the receiver's time: one who needs 40 ticks counts as 25, and so is
        // ahead of a defender who needs 30.
        const float receiverTime = TimeTo(*receiver, info.landing) - kReceiverLead;
        if (receiverTime >= playerTime && receiverTime >= ballTime)
            continue;
        if (facesBall && core::AngleDistance(Bearing(Where(player), Where(*receiver)), toBall) > Degrees(45))
            continue;
        return true;
    }
    return false;
}

void BallPlayDecide(FieldPlayer& player, const BallInfo& info)
{
    BallReactState& state = player.work.ballReact;
    FieldPlayer* target = Target();
    const int32_t decided = BallPlayBreak(player, state, info, target);
    if (decided == 2)
        return;
    bool intercept = decided == 1;
    bool knockDown = false;
    if (Active(player, 41) || Active(player, 55) || Active(player, 48))
        intercept = true;
    if (Active(player, 40) || Active(player, 54) || Active(player, 49))
        knockDown = true;
    // Intercepting outranks knocking down in the level, but knockDown stays set and still selects
    // the searches further down.
    int32_t level = intercept ? 4 : knockDown ? 1 : static_cast<int32_t>(CatchContestLevel(player));
    CatchWindow contest{};
    const CatchWindow* window = nullptr;
    if (!ScrimFlag(kCatchableFlag)) {
        if (level != 2 && level != 3 && ReceiverFirstToLanding(player, info))
            level = 0;
        // A receiver already catching with the defender off to his side is contested at his own catch point.
        if (OnCatch(target) && CatchTicksLeft(*target) > 0.0f) {
            const Vec2 ballAt{info.position.x, info.position.y};
            const Angle toBall = Bearing(Where(*target), ballAt);
            // He comes from the side, more than 75 degrees off the ball's direction as seen by the
            // receiver, so the search is tied to the receiver's catch point.
            if (core::AngleDistance(toBall, Bearing(Where(*target), Where(player))) > Degrees(75)) {
                contest = {{CatchPoint(*target).x, CatchPoint(*target).y}, 0, kContestWindow};
                window = &contest;
                player.work.ballReact.catchChoice = kNoCatchMove;
            }
        }
    } else {
        if (level == 4)
            return;
        level = static_cast<int32_t>(CatchContestLevel(player));
    }
    const Angle toBall = Bearing(Where(player), {info.position.x, info.position.y});
    // Facing the ball gives 1 and facing away gives 0, shifted by the skill level. At 90 degrees
    // off, level 0 has a chance of 0.25 and level 1 of 0.75.
    float chance = 1.0f - static_cast<float>(core::AngleDistance(Masked(player.heading), toBall)) /
                              static_cast<float>(core::kHalfTurn);
    static constexpr std::array<float, 4> kSkillShift = {-0.25f, 0.25f, 0.75f, 1.0f};
    chance += kSkillShift[static_cast<size_t>(std::clamp(SkillLevelOfUserSide(player.team), 0, 3))];
    BallRecord* ball = CurrentBall();
    if (ball != nullptr && core::RandomUnit(core::RandomStream::Game) <= chance) {
        const float limit = player.controller != kNoController ? 17.0f : 120.0f;
        const int32_t lastGroup = (player.flags & kPlayerUserSteered) != 0 ? 2 : 3;
        CatchMoveRef found = kNoCatchMove;
        const auto search = [&](int32_t height) {
            // The first move found wins; later calls do nothing, so the order of the searches sets
            // their priority.
            if (found == kNoCatchMove)
                found = FindCatchMove(player, *ball, 0, lastGroup, limit, nullptr, static_cast<CatchHeight>(height),
                                      window);
        };
        // Going for the ball tries a dive first, then the catch of his contest level.
        if (level == 4) {
            search(4);
            level = static_cast<int32_t>(CatchContestLevel(player));
        }
        if (knockDown) {
            search(1);
            search(2);
            search(3);
        } else {
            search(level);
        }
        // If no move is found or the attempt does not start, he goes on and may still brace for
        // the ball.
        if (found != kNoCatchMove && StartCatchAttempt(player, found, CurrentBallIndex()))
            return;
    }
    const Angle flight = Bearing({info.position.x, info.position.y}, {info.aim.x, info.aim.y});
    // Bracing is for a ball coming almost straight at him, so the flight and his line to the ball
    // must be nearly opposite.
    if (core::AngleDistance(flight, toBall) < Degrees(170))
        return;
    if (Within(player.heading, toBall, core::kQuarterTurn) &&
        Distance(Where(player), {info.position.x, info.position.y}) <= 6.0f && player.position.y >= info.position.y)
        RequestStyle(player, kStyleBraceForBall);
}

}  // namespace

uint8_t BallReactStart(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    BallReactState& state = player->work.ballReact;
    state = BallReactState{};
    state.firstType = player->script[0].bytes[1];
    state.type = state.firstType;
    state.previousType = kNoPreviousType;
    // Rolled once for the whole command and reused on each re-read, so that his choices do not
    // flicker from one update to the next.
    state.random = static_cast<uint8_t>(core::RandomInRange(core::RandomStream::Game, 100));
    state.lean = 1;
    // Only the first look is stored; BallPlayBreak uses it to tell whether he saw the ball from
    // the beginning.
    state.facingBall = BallInLookCone(*player, Degrees(80)) ? 1 : 0;
    BallReadGeometry(*player);
    state.catchChoice = kNoChoice;
    return 0;
}

uint8_t BallReactUpdate(AssignEntity& entity)
{
    FieldPlayer* player = AssignPlayer(entity);
    if (player == nullptr)
        return 1;
    BallReactState& state = player->work.ballReact;
    // The pass has been caught or has come down, so the script's first command is replaced by
    // pursuit, and the 1 ends this one.
    if (BallStateNumber(CurrentBall()) != static_cast<int32_t>(BallState::Pass)) {
        AssignReplace(AssignKind::Player, player->script.data(), {{kPursuitCommand, 0, 0, 0}}, entity);
        PlayHistoryNoteCarrier(*player);
        return 1;
    }
    // A person steers this defender, so the command stays alive but sends no requests.
    if ((player->flags & kPlayerUserSteered) != 0)
        return 0;
    const BallInfo info = ReadBall();
    // The ball is going out of bounds on his side and he is already near that edge, so he gives
    // the play up.
    if (std::fabs(info.aim.x) > 29.6667f && std::fabs(player->position.x) > 24.6667f &&
        (info.aim.x > 0.0f) == (player->position.x > 0.0f)) {
        PlayHistoryNoteCarrier(*player);
        return 1;
    }
    // Counts down by two an update. A re-read leaves 0 behind, so the next update normally reads
    // again, and a value of 2 skips one.
    state.reread = static_cast<int16_t>(state.reread - 2);
    bool reacted = false;
    if (state.reread < 0) {
        reacted = true;
        state.turn = 0;
        state.catchStyle = 0;
        state.jump = 0;
        state.undercut = 0;
        state.runningWith = 0;
        state.chosen = 0;
        state.style = 0;
        state.lean = 1;
        const bool catchable = ScrimFlag(kCatchableFlag);
        FieldPlayer* target = Target();
        if (target != nullptr) {
            BallGeometry geometry{};
            BallReactionTarget(*player, geometry, *target, info);
            // The classes must be fresh and the jump decided before the choice, which reads both.
            BallReadGeometry(*player);
            BallTargetRead(info, *target, *player, state);
            BallReactionChoose(*player, state, info);
        } else {
            state.type = kGoToBall;
        }
        Vec2 point{};
        Vec2 second{};
        bool known = true;
        switch (state.type) {
        case kGoToBall:
            point = BallGoToLanding(*player, info);
            break;
        case kPlayReceiver:
            BallReactionPlayReceiver(point, info, second, target, *player);
            if (!catchable)
                state.catchChoice = kNoChoice;
            break;
        case kUndercut:
            point = BallUndercut(*player, info, second);
            break;
        case kOverTop:
            point = BallOverTop(*player, info, second);
            break;
        default:
            known = false;
            break;
        }
        if (known) {
            state.reread = 0;
            state.lean = 1;
            // Keeps the point inside the field limits before any speed or bearing is worked out
            // from it.
            point.x = std::clamp(point.x, -25.6667f, 25.6667f);
            point.y = std::clamp(point.y, -59.0f, 59.0f);
        }
        BallReactSteer(*player, point, target, info);
        // Must follow BallReactSteer, because it tests the new speed and may override move and
        // facing.
        BallReactFinish(*player, target, info);
        const int32_t cpuLevel = SkillLevelOfCpuSide(player->team);
        // At the higher skill levels, a defender undercutting side by side with a target matches
        // his speed and leans slightly toward his own side, instead of running to the point.
        if ((cpuLevel == 2 || cpuLevel == 3) && state.type == kUndercut && target != nullptr && !OnCatch(target) &&
            Within(target->movementDirection, player->heading, Degrees(30)) &&
            Distance(Where(*player), Where(*target)) <= 2.0f) {
            const float d = std::max(Distance(Where(*target), {info.position.x, info.position.y}), 1e-4f);
            const Vec2 shortOf{target->position.x + (info.position.x - target->position.x) / d,
                               target->position.y + (info.position.y - target->position.y) / d};
            const Angle lean =
                core::AngleBlend(Masked(target->movementDirection), Bearing(shortOf, Where(*player)), 0.05f);
            state.facing = lean;
            state.move = lean;
            state.speed = SpeedMatchFactor(*player, *target);
        }
        if (state.chosen != 0 && state.type != kGoToBall && !catchable)
            state.catchChoice = kNoChoice;
    }
    BallReactApply(Target(), *player, info);
    // Comes after BallReactApply, which has just requested the style and counted the ticks that
    // the decision looks at.
    if (reacted)
        BallPlayDecide(*player, info);
    return 0;
}

}  // namespace match
