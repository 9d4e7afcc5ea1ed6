// The rush steering that follows from geometry alone: the rated pace, the contain angle, the spread of the
// rushers across the field and the speed a turn or a close target allows.
#include "match/assign/pass_rush.h"

#include "core/math/angle.h"
#include "match/assign/pocket.h"
#include "match/flow/scrimmage.h"
#include "match/people/field_player.h"
#include "match/world/ball/ball.h"
#include "pending/match_assign.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

// The cast drops the fraction and nothing wraps the result, so callers that add or subtract it
// mask the sum themselves.
constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * static_cast<float>(core::kFullTurn) / 360.0f);
}

constexpr uint8_t kOpScramble = 35;
constexpr uint8_t kEngaged = 4;
constexpr int32_t kBallStateKicked = 6;
constexpr uint16_t kAnimStartRun = 33;
constexpr uint32_t kFlagHoldsAngle = 1u << 17;
constexpr uint32_t kFlagInPocket = 1u << 22;
constexpr uint32_t kFlagClosingTarget = 1u << 23;
constexpr float kRunPace = 0.46f;

bool Engaged(const FieldPlayer& player)
{
    return player.engagement.state == kEngaged;
}

core::Angle Toward(const FieldEntity& from, float x, float y)
{
    return core::AngleAtan2(y - from.position.y, x - from.position.x);
}

core::Angle Toward(const FieldEntity& from, const FieldEntity& to)
{
    return Toward(from, to.position.x, to.position.y);
}

// Without a ball the result is -1, which cannot equal the kicked state that RushSpeedByTurn
// compares it with.
int32_t BallStateNow()
{
    const BallRecord* ball = CurrentBall();
    return ball == nullptr ? -1 : ball->state;
}

}  // namespace

// Averages two ratings, inverts the average and keeps its upper four bits, so better ratings give
// a lower code. Ratings of 200 and 180 average 190, leaving 65, which gives code 4; two ratings of
// 255 give 0 and two of 0 give 15.
uint8_t RatedPaceCode(FieldPlayer& player)
{
    const int32_t sum = static_cast<int32_t>(player.RatingOf(Rating::ThrowShort)) +
                        static_cast<int32_t>(player.RatingOf(Rating::Agility));
    return static_cast<uint8_t>(static_cast<uint32_t>(255 - sum / 2) >> 4);
}

int32_t RushContainAngle(FieldPlayer& player, RushSteering& steering, FieldEntity& target, int32_t direction,
                         float spotY, float distance, uint8_t lane)
{
    const float px = player.position.x;
    const float tx = target.position.x;
    // The mode is set before the early returns below, so it can change even when the direction
    // comes back untouched.
    if (player.position.y < spotY || distance > 5.5f || target.sideMarker == 1 || std::fabs(px) > std::fabs(tx))
        steering.mode = 1;
    const FieldPlayer* targetPlayer = AsPlayer(&target);
    if (targetPlayer != nullptr && targetPlayer->script[0].Opcode() == kOpScramble &&
        pending::ScrambleInProgress(*targetPlayer) != 0)
        return direction;
    if (distance < 1.0f && BallHolderInPocket(target))
        return direction;
    const float depth = player.position.y - target.position.y;
    if (depth <= 1.0f)
        return direction;
    // The turn grows in proportion to the depth, up to 60 degrees at 35 and beyond. A depth of
    // 17.5 gives 1 - 17.5 / 35 = 0.5, so 30 degrees.
    const float dy = std::min(depth, 35.0f);
    const core::Angle turn = Degrees((1.0f - (35.0f - dy) * 0.028571429f) * 60.0f);
    // This test runs before its mirror below and wins when both hold: a target at a smaller x
    // subtracts the turn even in lane 6. The mask brings a negative difference back into one full
    // turn.
    if ((px > 3.08f && lane == 3) || lane == 5 || tx < px)
        return (direction - turn) & core::kAngleMask;
    if ((px < -3.08f && lane == 3) || lane == 6 || tx > px)
        return (direction + turn) & core::kAngleMask;
    return direction;
}

int32_t RushSpreadTarget(std::span<FieldPlayer* const> rushers, FieldPlayer& player, RushSteering& steering,
                         int32_t direction, float x, float distance)
{
    steering.mode = 1;
    if (distance <= 10.0f)
        return direction;
    // The place in the list decides the slot, so the order of the rushers must stay stable between
    // calls or players would swap slots. A player who is not listed keeps his direction.
    const auto at = std::find(rushers.begin(), rushers.end(), &player);
    if (at == rushers.end())
        return direction;
    const int32_t n = static_cast<int32_t>(rushers.size());
    const int32_t i = static_cast<int32_t>(at - rushers.begin());
    // Beyond 6.16 from the middle the spread narrows and its offset moves about 4 towards the side
    // of x. The step is 2/11 of the width, about 4.12 when wide and 4.85 otherwise.
    const bool wide = std::fabs(x) > 6.16f;
    const float width = wide ? 22.666666f : 26.666666f;
    const float offset = wide ? std::copysign(3.9999993f, x) : 0.0f;
    const float step = width * 0.18181819f;
    const float slot = offset + (i > n / 2 ? step * (0.5f - static_cast<float>(i - n / 2))
                                           : width - step * (static_cast<float>(i) + 0.5f));
    return Toward(player, slot, player.position.y - 10.0f);
}

void RushSpeedByTurn(FieldEntity* target, FieldPlayer& player, RushSteering& steering, int32_t direction,
                     int32_t targetDirection, float distance)
{
    if (player.CurrentAnimId() != kAnimStartRun) {
        const core::Angle off = core::AngleDistance(direction, player.heading);
        // Only a turn of more than 33 degrees costs speed here. The cosine of half the angle
        // scales it: at 90 degrees off the factor is about 0.71, so the 0.8 case yields about
        // 0.57.
        if (off > Degrees(33)) {
            const float half = core::AngleCos(off / 2);
            // The null test must stay first, because the other conditions and the branches below
            // dereference the target.
            if (target == nullptr || (target->flags & kFlagInPocket) != 0 || BallHolderInPocket(*target))
                steering.speed = half * 0.8f;
            else if (target->CurrentAnimId() == kAnimStartRun && distance <= 4.0f)
                steering.speed = half * kRunPace;
            else
                steering.speed =
                    half *
                    (core::AngleCos(core::AngleDistance(player.heading, targetDirection) / 2) * 0.34f + kRunPace);
            steering.mode = 0;
        }
    }
    if (target == nullptr)
        return;
    if (distance <= 4.25f &&
        ((target->flags & kFlagClosingTarget) != 0 || BallStateNow() == kBallStateKicked || ScrimFlag(2))) {
        // These settings replace the turn's mode and speed, and the later distance tests override
        // the earlier ones. At distance 3 the speed is 0.46, at 2 it is 0, and at 1.5 it is 0.23
        // unless the player is engaged.
        steering.mode = 8;
        steering.speed = kRunPace;
        if (distance <= 2.125f)
            steering.speed = 0;
        if (distance < 1.75f && !Engaged(player))
            steering.speed = 0.23f;
    }
    const FieldPlayer* scrambler = AsPlayer(target);
    if (scrambler != nullptr && scrambler->script[0].Opcode() == kOpScramble && distance <= 5.0f &&
        (player.flags & kFlagHoldsAngle) == 0 && player.position.y > target->position.y) {
        const core::Angle side = scrambler->script[0].bytes[2] == 2 ? core::kHalfTurn : 0;
        // All three angles must agree: the target heads within 85 degrees of falling y, and the
        // player moves more than 45 degrees off the line to him and more than 90 degrees off the
        // side taken from the script byte.
        if (core::AngleDistance(target->heading, Degrees(270)) < Degrees(85) &&
            core::AngleDistance(player.movementDirection, Toward(player, *target)) > Degrees(45) &&
            core::AngleDistance(player.movementDirection, side) > Degrees(90)) {
            steering.mode = 5;
            if (steering.speed > 0.8f)
                steering.speed = kRunPace;
        }
    }
}

}  // namespace match
