/*
 * Fits a catch move to the flight of the ball and judges whether a defender should look at his
 * man. The timing solution finds when the ball passes the hands, then the turn and stretch that
 * bring the move there, and leaves the turn in the shared catch state. A random skill share from
 * the game stream widens the limits for better catchers. Separate tests check a move's facing and
 * a catch near the sideline. The look step at the end relies on the sight test to choose between
 * filling and copying the coverage look fields.
 */
#include "match/engine/passing/catch_timing.h"

#include "core/math/angle.h"
#include "core/random/random_streams.h"
#include "match/engine/coverage/defense_presnap.h"
#include "match/engine/passing/catch_search.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/people/anim_services.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace match {
namespace {

using core::Angle;

constexpr float kHandHeightSlack = 0.03f;
// A full turn is 2^24 units, so 70 degrees is 16777216 * 70 / 360, cut to 3262236.
constexpr int32_t kMaxTurn = 3262236;  ///< 70 degrees
constexpr float kSidelineCatchX = 25.066666f;
constexpr Angle kHandoffTurn = 0x11C71C;  ///< 25 degrees
constexpr uint8_t kActionTurnLeft = 35;
constexpr uint8_t kActionTurnRight = 36;
constexpr float kReferenceTopSpeed = 0.17723578f;
constexpr float kSpeedToFraction = 5.6422014f;

/// A rating's skill share for the catch timing: high for alert, agile, sure-handed catchers.
float CatchSkillFactor(const FieldPlayer& player)
{
    const int32_t awareness = player.RatingOf(Rating::Awareness);
    const int32_t agility = player.RatingOf(Rating::Agility);
    const int32_t catching = player.RatingOf(Rating::Catching);
    // Integer division drops fractions, so three ratings of 255 give 63 + 127 + 255 = 445. Taking
    // off 222 leaves 223, and 223 * 0.0044843051 is 1, which cancels the random part: such a
    // catcher gets 1 whatever is drawn. A sum of 222 or less can fall as far as 0.35.
    const int32_t a = awareness / 4 + agility / 2 + catching;
    const int32_t h = std::max(a, 222) - 222;
    const float u = core::RandomUnit(core::RandomStream::Game);
    return 1.0f - u * (1.0f - static_cast<float>(h) * 0.0044843051f) * 0.65f;
}

Angle Direction(float x, float y)
{
    return core::AngleAtan2(y, x) & core::kAngleMask;
}

/// An angle brought into -half .. +half a turn.
Angle Signed(Angle angle)
{
    angle &= core::kAngleMask;
    // Exactly half a turn stays positive; 270 degrees becomes -90.
    return angle > core::kHalfTurn ? angle - core::kFullTurn : angle;
}

bool IsDiveFamilyType(int32_t type)
{
    return type == 6 || type == 7 || type == 10;
}

}  // namespace

float CatchTimingSolution(FieldPlayer& player, CatchMoveRef ref, const BallRecord& ball, float& timeScale,
                          int32_t& spare, float& reachRatio)
{
    reachRatio = 1.0f;
    timeScale = 1.0f;
    spare = 0;
    // Drawn before the null checks, so the game stream advances even when the function leaves
    // early with neutral outputs and an untouched catch state.
    const float f = CatchSkillFactor(player);
    const CatchMoveRecord* move = CatchMoveOf(ref);
    CatchState* state = GetCatchState();
    if (move == nullptr || state == nullptr)
        return 1.0f;
    const float scale = player.scale;
    const core::Vec2T start{move->startOffset[0], move->startOffset[1]};
    // Only the part beyond the start offset grows with the player's scale; the hand height is
    // scaled from the ground.
    core::Vec3T k{(move->catchOffset[0] - start.x) * scale + start.x,
                  (move->catchOffset[1] - start.y) * scale + start.y, move->catchOffset[2] * scale};
    const float tc = move->catchTime * kCatchFramesToTicks;

    core::Vec3T b{};
    core::Vec3T v{};
    core::Vec3T a{};
    BallGetPosition(&ball, b);
    BallGetVelocity(&ball, v);
    BallGetAccel(&ball, a);
    const float zc = b.z + v.z * tc - 0.5f * kBallGravity * tc * tc;

    float t = tc;
    if (v.y != 0.0f && v.z != 0.0f && std::fabs(zc - k.z) > kHandHeightSlack) {
        // Aims at the near edge of the slack band around the hands, so the time is shifted no more
        // than needed.
        const float target = zc > k.z ? k.z + kHandHeightSlack : k.z - kHandHeightSlack;
        // The larger root of the height equation is the ball on its way down. If the target lies
        // above the top of the flight the root term is held at zero, which gives the moment of the
        // peak.
        float later =
            (v.z + std::sqrt(std::max(0.0f, v.z * v.z + 2.0f * kBallGravity * (b.z - target)))) / kBallGravity;
        // A skill share of 1 may wait up to 1.4 times the move's own time, a share of 0.35 about
        // 1.24 times. Moves with the dive flag have no upper limit, but the lower one below still
        // holds for them.
        if (move->diveFlag != 1)
            later = std::min(later, (1.15f + 0.25f * f) * tc);
        later = std::max(later, (0.95f - 0.15f * f) * tc);
        timeScale = tc > 0.0f ? later / tc : 1.0f;
        t = later;
    }

    const core::Vec2T x{b.x + v.x * t + 0.5f * a.x * t * t, b.y + v.y * t + 0.5f * a.y * t * t};
    const core::Vec2T world{x.x - player.position.x, x.y - player.position.y};
    // Turning by minus the heading puts the ball in the player's own frame, where the move's
    // offsets are given.
    const core::SinCos turn = core::AngleSinCos((-player.heading) & core::kAngleMask);
    const core::Vec2T q{world.x * turn.cos - world.y * turn.sin, world.x * turn.sin + world.y * turn.cos};
    const float dq = std::hypot(q.x, q.y);
    const core::Vec2T reach{k.x - start.x, k.y - start.y};
    const float r = std::hypot(reach.x, reach.y);

    Angle bTurn = 0;
    float result = 1.0f;
    if (move->diveFlag == 1) {
        DivePlan(player, {k.x, k.y}, *move, x, t, bTurn);
        reachRatio = 1.0f;
    } else {
        // Solves a triangle: the start offset is stretched and turned, the reach keeps its length,
        // and together they must end at the ball. This is the angle between the two legs, and the
        // law of sines then gives the angle at the player.
        const Angle phi =
            (Direction(reach.x, reach.y) - Direction(start.x, start.y) - core::kHalfTurn) & core::kAngleMask;
        // Beyond 1 either way no such triangle exists, so the angle is pinned to a quarter turn. A
        // ball on the player's own spot takes this path through the value 2.
        const float ratio = dq > 0.0f ? r / dq * core::AngleSin(phi) : 2.0f;
        Angle psi = 0;
        if (ratio > 1.0f)
            psi = core::kQuarterTurn;
        else if (ratio < -1.0f)
            psi = core::kQuarterTurn * 3;
        else
            psi = core::AngleAsin(ratio) & core::kAngleMask;
        // With a start of (0, 1), a reach of (0, 1) and the ball at (0, 3), this is 3 - 1 = 2, so
        // the start offset must double and the turn is zero.
        const float along = dq * core::AngleCos(psi) + r * core::AngleCos(phi);
        const float startLength = std::hypot(start.x, start.y);
        // A move that starts at the player's own spot cannot be stretched: it keeps its own reach.
        const float rho = startLength > 0.0f ? along / startLength : 1.0f;
        bTurn = Signed(psi + Direction(q.x, q.y) - Direction(start.x, start.y));
        if (state->bankId != kCatchBankMode21) {
            // At a skill share of 1 the offense may stretch to 1.5 and the other side to 1.99,
            // while both may shrink to 0.05. reachRatio keeps the value before clamping, so the
            // two outputs differ when a limit was hit.
            const float hi = player.team == ScrimOffenseSide() ? 1.15f + 0.35f * f : 1.33f + 0.66f * f;
            const float lo = 0.66f - 0.61f * f;
            reachRatio = rho;
            result = std::clamp(rho, lo, hi);
            if (std::abs(bTurn) > kMaxTurn && !IsDiveFamilyType(move->type))
                bTurn = bTurn < 0 ? -kMaxTurn : kMaxTurn;
        } else {
            // This bank uses fixed limits without a turn cap, and reachRatio stays at 1.
            result = std::clamp(rho, 0.33f, 3.0f);
        }
    }

    state->animParameters[static_cast<size_t>(CatchParam::TurnTarget)] = (player.heading + bTurn) & core::kAngleMask;
    // The slot is an integer, so the float time goes in as raw bits and must be read back the same
    // way.
    std::memcpy(&state->animParameters[static_cast<size_t>(CatchParam::TurnLimit)], &t, sizeof t);
    // A turn of 70 degrees over 20 ticks gives 3262236 / 20 = 163111 units a tick. With no time
    // left the whole turn is one step.
    state->animParameters[static_cast<size_t>(CatchParam::TurnStep)] =
        t > 0.0f ? static_cast<int32_t>(static_cast<float>(bTurn) / t) : bTurn;
    return result;
}

bool CatchDirectionOk(const FieldPlayer& player, core::Vec2T vector, const CatchMoveRecord& move, int32_t* difference)
{
    // The vector is reversed before comparing: one pointing along -y fits a player who faces +y.
    const Angle a = (Direction(vector.x, vector.y) - core::kHalfTurn) & core::kAngleMask;
    Angle c = player.heading + move.turnAngle + move.extraAngle;
    const uint8_t pending = PlayStateOf(player).pendingAction;
    if (pending == kActionTurnRight)
        c -= kHandoffTurn;
    else if (pending == kActionTurnLeft)
        c += kHandoffTurn;
    else
        c += PlayerLookValue(player, 0);
    const Angle d = core::AngleDistance(a, c & core::kAngleMask);
    // Written before the verdict, so a caller also gets the difference for a move that fails.
    if (difference != nullptr)
        *difference = d;
    return d < move.tolerance;
}

bool SidelineCatchTest(CatchMoveRef ref, const BallRecord& ball)
{
    float height = 0.0f;
    switch (AnimTypeOf(ref)) {
    case 1:
        height = 0.4f;
        break;
    case 2:
        height = 1.48f;
        break;
    case 3:
        height = 2.0f;
        break;
    case 4:
        height = 2.6f;
        break;
    default:
        return false;
    }
    core::Vec2T point{};
    // A ball without a point at the type's height counts as no sideline catch.
    if (!BallPointAtHeight(ball, height, nullptr, point))
        return false;
    return point.x > kSidelineCatchX || point.x < -kSidelineCatchX;
}

bool IsType2CatchMove(CatchMoveRef ref)
{
    return AnimTypeOf(ref) == 2;
}

int32_t CatchStateRestore(CatchState& state, uint32_t flags)
{
    // Bit 0 alone triggers the rebuild; other flags leave the state as it is.
    if ((flags & 1u) != 0) {
        // Selecting again must rebuild the groups even though the stored id already names the bank.
        const int32_t mode = state.catchMode;
        state.bankId = 0;
        SelectCatchBank(mode);
    }
    return 0;
}

namespace {

constexpr uint8_t kCoverageCommand = 2;
constexpr uint8_t kNoLookAction = 1;
constexpr Angle kDegrees8Window = 0x355555;  ///< 75 degrees
constexpr Angle kTravelSplit = 0x471C71;     ///< 100 degrees
constexpr Angle kNarrowWindow = 0x18E38E;    ///< 35 degrees
constexpr Angle kWideWindow = 0x638E38;      ///< 140 degrees
constexpr Angle kStraightSlack = 0x155555;   ///< 30 degrees
constexpr Angle kFacingWindow = 0x5C71C7;    ///< 130 degrees
constexpr Angle kTravelApart = 0x2AAAAA;     ///< 60 degrees

bool IsPlainQuarterback(const FieldPlayer& player)
{
    return player.playingPosition == 0 && (player.flags & kPlayerLeftPocketByUser) == 0;
}

Angle DirectionBetween(const FieldPlayer& from, const FieldPlayer& to)
{
    return Direction(to.position.x - from.position.x, to.position.y - from.position.y);
}

/// Whether the target reaches the ball's aim point before the ball is there to be played.
bool TargetBeatsBall(const FieldPlayer& target, const BallRecord& ball)
{
    core::Vec3T aim{};
    BallAimPoint(&ball, aim);
    const float ballSpeed = std::hypot(ball.velocity.x, std::hypot(ball.velocity.y, ball.velocity.z));
    const float ballDistance =
        std::hypot(aim.x - ball.position.x, std::hypot(aim.y - ball.position.y, aim.z - ball.position.z));
    // A ball without speed is taken to have no time left.
    const float tb = ballSpeed > 0.0f ? ballDistance / ballSpeed : 0.0f;
    const float targetDistance = std::hypot(aim.x - target.position.x, aim.y - target.position.y);
    // A speed rating of 255 covers the full reference speed and a rating of 0 covers 30 percent of
    // it, so 10 units take about 56 or 188 ticks.
    const float tq = targetDistance /
                     ((0.3f + 0.7f * static_cast<float>(target.RatingOf(Rating::Speed)) / 255.0f) * kReferenceTopSpeed);
    if (tb - 2.5f > tq)
        return true;
    if (tq < 12.0f && tb < 12.0f)
        return true;
    if (targetDistance < 7.0f)
        return true;
    return tq >= tb;
}

}  // namespace

bool TargetSeesDefender(const FieldPlayer& defender, const FieldPlayer& target)
{
    // A plain quarterback is judged as looking straight up the field (+y), whatever his heading.
    const Angle look = IsPlainQuarterback(target) ? core::kQuarterTurn : target.heading;
    const Angle toDefender = DirectionBetween(target, defender);
    const Angle dl = core::AngleDistance(toDefender, look & core::kAngleMask);
    if (defender.position.y > 45.0f)
        return false;
    // Either the coverage command with a nonzero second byte or a user steering him qualifies;
    // pending action 1 rules out the steering case.
    const bool onCoverage = defender.script[0].Opcode() == kCoverageCommand && defender.script[0].bytes[1] != 0;
    const bool steering =
        (defender.flags & kPlayerUserSteered) != 0 && PlayStateOf(defender).pendingAction != kNoLookAction;
    if (!onCoverage && !steering)
        return false;
    const uint8_t targetCommand = target.script[0].Opcode();
    if (targetCommand == 53 || targetCommand == 55)
        return false;
    if (std::fabs(defender.position.y - target.position.y) > 8.0f ||
        std::fabs(defender.position.x - target.position.x) > 5.0f)
        return false;
    if (dl > kDegrees8Window)
        return false;
    if (core::AngleDistance(defender.heading & core::kAngleMask, defender.movementDirection & core::kAngleMask) >=
        kTravelSplit)
        return false;

    // The defender must lie within 35 degrees of straight upfield from the target. Behind the ball
    // spot this opens to 140 degrees for a plain quarterback or a target moving more than 30
    // degrees off that line.
    Angle window = kNarrowWindow;
    if (target.position.y < ScrimBallSpot().y && !PlayTypeOffenseIs21()) {
        if (core::AngleDistance(target.movementDirection & core::kAngleMask, core::kQuarterTurn) > kStraightSlack ||
            IsPlainQuarterback(target))
            window = kWideWindow;
    }
    if (core::AngleDistance(toDefender, core::kQuarterTurn) >= window)
        return false;

    bool seen = false;
    const Angle toTarget = DirectionBetween(defender, target);
    if (core::AngleDistance(defender.heading & core::kAngleMask, toTarget) < kFacingWindow &&
        core::AngleDistance(target.movementDirection & core::kAngleMask, core::kQuarterTurn * 3) > kStraightSlack) {
        if (core::AngleDistance(target.movementDirection & core::kAngleMask,
                                defender.movementDirection & core::kAngleMask) >= kTravelApart) {
            seen = true;
        } else {
            core::Vec2T qp{};
            core::Vec2T dp{};
            PredictPlayerPosition(target, qp, 60.0f);
            PredictPlayerPosition(defender, dp, 60.0f);
            // The signed change in the sideways gap over the prediction: from 2.0 to 2.5 is 0.5
            // and counts as seen, from 2.0 to 3.0 does not.
            const float change = (qp.x - dp.x) - (target.position.x - defender.position.x);
            seen = change < 0.6f;
        }
    }

    const BallRecord* ball = CurrentBall();
    // The flight check runs only after a positive result, so it can withdraw a sighting but not
    // create one.
    if (ball != nullptr && BallAboveGround(ball) && seen) {
        const int32_t state = BallStateNumber(ball);
        if (state == static_cast<int32_t>(BallState::Pass) || state == static_cast<int32_t>(BallState::Punt))
            return TargetBeatsBall(target, *ball);
    }
    return seen;
}

int32_t LookAtTargetStep(FieldPlayer& defender, const FieldPlayer* target, CommandWorkArea& work)
{
    switch (defender.script[0].Opcode()) {
    case 2:
    case 22:
    case 24:
    case 37:
    case 38:
    case 39:
    case 40:
        break;
    default:
        return 0;
    }
    const uint8_t pending = PlayStateOf(defender).pendingAction;
    // The null check comes first because the sight test dereferences the target. A speed of 0.46
    // of the reference is about 0.082 a tick; slower defenders copy the look fields.
    if (target != nullptr && defender.speed * kSpeedToFraction >= 0.46f && pending != 43 && pending != 44 &&
        TargetSeesDefender(defender, *target))
        CoverageLookState(work, defender, target);
    else
        CopyCoverageLookFields(work, defender);
    return 0;
}

}  // namespace match
