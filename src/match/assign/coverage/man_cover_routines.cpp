// The man defender's geometry and timing: the offset he keeps from his receiver, how late he reacts to a break,
// the turn-and-run steering and the turn command that answers the receiver's route.
#include "match/assign/coverage/man_coverage.h"

#include "core/math/angle.h"
#include "match/assign/commands/assign_script.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * static_cast<float>(core::kFullTurn) / 360.0f);
}

constexpr uint8_t kOpRouteBreak = 20;
constexpr uint8_t kOpManTurn = 91;
constexpr uint8_t kTechniqueFollowBreak = 2;
constexpr uint8_t kTechniquePress = 7;
constexpr float kSmallOffset = 0.3f;
constexpr float kFieldHalfWidth = 22.666666f;
constexpr float kSideline = 26.666666f;
constexpr float kStandingSpeed = 0.02601626f;

core::Angle DirectionOf(Vec2 v)
{
    return core::AngleAtan2(v.y, v.x) & core::kAngleMask;
}

/// a lies within half a turn counter-clockwise of b.
bool CounterClockwiseOf(core::Angle a, core::Angle b)
{
    // The mask wraps the difference, so 10 degrees is counter-clockwise of 350. Equal angles give
    // true, exactly opposite ones false.
    return ((a - b) & core::kAngleMask) < core::kHalfTurn;
}

bool Standing(const FieldPlayer& player)
{
    return player.speed < kStandingSpeed;
}

}  // namespace

// Counts a running delay down by one per call, or works out a new one when it stands at 0. Nothing
// here remembers that a delay has run out, so a further call starts another.
void ManReactionDelay(ManCoverWork& state, FieldPlayer& defender, FieldPlayer& receiver)
{
    if (state.reactionDelay != 0) {
        --state.reactionDelay;
    } else {
        const int32_t own = std::clamp<int32_t>(defender.RatingOf(Rating::Awareness), 127, 239);
        const int32_t theirs = std::max<int32_t>(receiver.RatingOf(Rating::Awareness), 180);
        // Each product is taken before its integer division, or the fractions would be lost. With
        // release 0, own awareness 183 and a receiver at 180 or less this gives 10 - 15 + 30 - 10
        // = 15.
        int32_t delay = 10 - state.release * 10 / 200 + (127 - own) * 30 / 112 + 30;
        delay += (theirs - 180) * 25 / 75 - 10;
        delay = std::clamp(delay, 0, 30);
        // The skill adjustment comes after the 0 to 30 limit and may exceed it; the second clamp
        // only makes the result fit the byte.
        delay = std::clamp(SkillExtendDelay(defender.team, delay), 0, 255);
        state.reactionDelay = static_cast<uint8_t>(delay);
        // Spent once, so the same release does not shorten the next delay as well.
        state.release = 0;
        if (delay != 0)
            state.late = 1;
        state.technique = kTechniquePress;
    }
    // Also reached on the call that counts the delay down to 0, so a break is answered on that
    // very call.
    if (state.reactionDelay != 0)
        state.hold = 0;
    else if (receiver.script[0].Opcode() == kOpRouteBreak)
        state.technique = kTechniqueFollowBreak;
}

void ZeroSmallOffset(Vec2& offset)
{
    if (std::fabs(offset.x) < kSmallOffset)
        offset.x = 0;
    if (std::fabs(offset.y) < kSmallOffset)
        offset.y = 0;
}

void ClampCoverOffset(FieldPlayer& defender, Vec2& offset)
{
    const float spotY = ScrimBallSpot().y;
    float tx = defender.position.x + offset.x;
    float ty = defender.position.y + offset.y;
    // The cap of 55 is applied last and wins when the ball spot lies beyond 56, where std::clamp
    // would be given crossed limits.
    ty = std::min(std::max(ty, spotY - 1.0f), 55.0f);
    tx = std::clamp(tx, -kFieldHalfWidth, kFieldHalfWidth);
    offset = {tx - defender.position.x, ty - defender.position.y};
    // A target on the defender himself has no direction, so a unit step along his present movement
    // replaces it.
    if (std::fabs(offset.x) < 1.1920929e-7f && std::fabs(offset.y) < 1.1920929e-7f)
        offset = {core::AngleCos(defender.movementDirection), core::AngleSin(defender.movementDirection)};
}

// Sets only the depth part from the aim point; the sideways part must already be in the offset,
// since the final rounding acts on both axes.
void CoverDepthOffset(Vec2 aim, FieldPlayer& defender, FieldPlayer& receiver, Vec2& offset)
{
    const float dx = std::fabs(defender.position.x - receiver.position.x);
    const float dy = std::fabs(defender.position.y - receiver.position.y);
    // False only when the two are nearly in line, at most 0.5 apart sideways, and at least 0.75
    // apart in depth.
    const bool tight = dx > 0.5f || dy < 0.75f;
    const float y = defender.position.y;
    const float ex = receiver.position.x - defender.position.x;
    const float ey = receiver.position.y - defender.position.y;
    const bool far = ex * ex + ey * ey > 4.0f;
    const bool trail = (defender.script[0].bytes[2] & 2) != 0;
    if (!trail) {
        if (aim.y < ScrimBallSpot().y)
            offset.y = aim.y - y + 2.0f;
        else if (aim.y < y || far || tight)
            offset.y = aim.y - y + 1.0f;
        else
            offset.y = aim.y - y - 1.0f;
    } else if (aim.y > y) {
        // Stops 1 short of the aim and never steps back for it: from y 20, an aim of 24 gives 3
        // and an aim of 20.5 gives 0.
        offset.y = aim.y - y <= 1.0f ? 0.0f : aim.y - y - 1.0f;
    } else {
        offset.y = far || tight ? aim.y - y - 1.0f : aim.y - y + 1.0f;
    }
    ZeroSmallOffset(offset);
}

void CoverMirrorX(float aimX, FieldPlayer& defender, FieldPlayer& receiver, Vec2& offset)
{
    const float gap = std::fabs(defender.position.x - receiver.position.x);
    // The aim picks the side and the present gap the size: defender at 5, receiver at 3 and aim at
    // 8 give +2.
    offset.x = aimX > defender.position.x ? gap : -gap;
}

// Tries three special cases in order: a run to the near sideline, a defender already deep, and a
// standing receiver. True means the steering is filled in; false leaves it untouched. The offset
// is a copy, so the changes to it stay here.
bool CoverTurnAndRun(Vec2 offset, Vec2 toReceiver, CoverSteering& out, FieldPlayer& defender, FieldPlayer& receiver,
                     Vec2 relative)
{
    const float x = defender.position.x;
    const core::Angle motion = receiver.movementDirection;
    const bool rightSideline = x > 0 && kSideline - x <= 8.0f && core::AngleDistance(motion, 0) < Degrees(45);
    const bool leftSideline =
        x < 0 && x + kSideline <= 8.0f && core::AngleDistance(motion, core::kHalfTurn) < Degrees(45);
    if (rightSideline || leftSideline) {
        if (std::fabs(x) >= kFieldHalfWidth) {
            // This far out only the outward part is dropped and the depth is kept; further in,
            // half the sideways part remains and the depth goes.
            if ((rightSideline && offset.x > 0) || (leftSideline && offset.x < 0))
                offset.x = 0;
        } else {
            offset.x *= 0.5f;
            offset.y = 0;
        }
        const float length = std::hypot(relative.x, relative.y);
        out.target = DirectionOf(offset);
        // Speed grows with the distance: 0.25 up to 1.5 away, 0.625 at 3.25, and full from 5 on.
        out.speed = std::clamp((length - 1.5f) * 0.75f * 0.2857143f + 0.25f, 0.25f, 1.0f);
        out.wanted = DirectionOf(relative);
        out.cleared = 0;
        return true;
    }
    if (defender.position.y >= 55.0f && core::AngleDistance(defender.movementDirection, Degrees(90)) > Degrees(40) &&
        std::hypot(relative.x, relative.y) < 2.0f) {
        // Removes any further push downfield once he is at 55, the same depth limit that
        // ClampCoverOffset uses.
        offset.y = std::min(offset.y, 0.0f);
        out.target = DirectionOf(offset);
        out.wanted = Degrees(270);
        out.speed = 0.66f;
        out.cleared = 0;
        return true;
    }
    if (!Standing(receiver))
        return false;
    const core::Angle toward = DirectionOf(toReceiver);
    const float ex = receiver.position.x - defender.position.x;
    const float ey = receiver.position.y - defender.position.y;
    if (ex * ex + ey * ey <= 2.25f) {
        // Within 1.5 of the receiver he backs straight away while still wanting to face him, and
        // stops once his heading is within 25 degrees.
        out.target = (toward + core::kHalfTurn) & core::kAngleMask;
        out.speed = core::AngleDistance(defender.heading, toward) < Degrees(25) ? 0.0f : 0.25f;
    } else {
        out.target = core::AngleAtan2(ey, ex) & core::kAngleMask;
        out.speed = 0.5f;
    }
    out.wanted = toward;
    out.cleared = 0;
    return true;
}

bool ManTurnCommand(FieldPlayer& defender, FieldPlayer& receiver, int32_t direction, AssignmentCommand& out)
{
    // Cleared first, so each false return leaves a blank command.
    out = {};
    if (receiver.script[0].Opcode() != kOpRouteBreak)
        return false;
    const core::Angle facing = defender.heading;
    const core::Angle d = core::AngleDistance(facing, direction);
    // 1 is a counter-clockwise turn from his heading and 2 a clockwise one; later steps may swap
    // or replace it.
    uint8_t side = CounterClockwiseOf(direction, facing) ? 1 : 2;
    const bool squared = core::AngleDistance(facing, defender.movementDirection) < Degrees(90) &&
                         core::AngleDistance(defender.movementDirection, receiver.movementDirection) < Degrees(90);
    const uint8_t code = squared ? 1 : 9;
    const auto swapSide = [&] { side = side == 2 ? 1 : 2; };
    uint8_t type = 0;
    switch (receiver.script[0].bytes[2]) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 12:
    case 14:
        if (d < Degrees(10))
            return false;
        // With code 9 the smallest turn type reaches up to 112 degrees, so the 45 degree branch
        // below serves code 1 only.
        if (d < Degrees(22) || (d < Degrees(112) && code == 9)) {
            type = 3;
        } else if (d <= Degrees(45)) {
            type = 1;
        } else if (code == 9) {
            if (d <= Degrees(135)) {
                type = 1;
            } else if (d < Degrees(157)) {
                type = 4;
                // Leaves the switch itself, so type 4 keeps its side and skips the swap below.
                break;
            } else {
                type = 12;
            }
        } else {
            type = d < Degrees(155) ? 2 : 12;
        }
        // Type 12 is left out because its side is chosen afresh after the switch.
        if (code == 9 && type != 12)
            swapSide();
        break;
    case 5:
    case 11:
    case 17:
    case 18:
        type = 5;
        break;
    case 7:
    case 15:
        type = code == 1 ? 2 : 7;
        break;
    case 8:
    case 9:
        type = 2;
        if (code == 9)
            swapSide();
        break;
    default:
        return false;
    }
    // Near the ball's x he turns towards the receiver. Elsewhere his motion decides: moving up or
    // down the field he turns away from the ball's side, hence the opposite comparisons, and
    // moving sideways he turns downfield.
    if (type == 12) {
        const float ballX = ScrimBallSpot().x;
        const core::Angle motion = defender.movementDirection;
        if (std::fabs(defender.position.x - ballX) <= 5.0f) {
            const core::Angle toReceiver =
                core::AngleAtan2(receiver.position.y - defender.position.y, receiver.position.x - defender.position.x);
            side = CounterClockwiseOf(toReceiver, facing) ? 1 : 2;
        } else if (core::AngleDistance(motion, Degrees(90)) <= Degrees(45)) {
            side = defender.position.x <= ballX ? 1 : 2;
        } else if (core::AngleDistance(motion, Degrees(270)) > Degrees(45)) {
            side = core::AngleDistance(motion, 0) <= Degrees(45) ? 1 : 2;
        } else {
            side = ballX < defender.position.x ? 1 : 2;
        }
    }
    // A target 60 degrees counter-clockwise with code 1, on route break 1, gives type 2, side 1
    // and the command {91, 2, 1, 1}.
    out = {{kOpManTurn, type, side, code}};
    return true;
}

uint8_t ManCoverNothing()
{
    return 0;
}

}  // namespace match
