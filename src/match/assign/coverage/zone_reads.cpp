// The zone defender's reads of the ball holder and of his teammates' zones, and where he looks while the ball is
// in the air.
#include "match/assign/coverage/zone_coverage.h"

#include "core/math/angle.h"
#include "match/assign/commands/strategy_conditions.h"
#include "match/engine/coverage/coverage_reads.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/player_flags.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/world/ball/ball.h"
#include "match/world/people/anim_services.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

// The per-degree step is worked out first and then multiplied, so any rounding in it grows with
// the number of degrees.
constexpr core::Angle Degrees(int32_t degrees)
{
    return degrees * (core::kFullTurn / 360);
}

constexpr int32_t kBallStatePass = 4;

// Falls back to the last holder while the ball is in the pass state, so a read of the passer
// outlives the release. Null when neither applies.
const FieldEntity* HolderOrPasser()
{
    if (const FieldEntity* holder = CurrentBallHolder())
        return holder;
    const BallRecord* ball = CurrentBall();
    return ball != nullptr && ball->state == kBallStatePass ? CurrentBallLastHolder() : nullptr;
}

}  // namespace

bool HolderNotRetreating()
{
    const FieldEntity* holder = HolderOrPasser();
    if (holder == nullptr)
        return false;
    // This flag answers before speed and direction are looked at, so even a standing holder
    // counts.
    if ((holder->flags & kPlayerLeftPocketByUser) != 0)
        return true;
    if ((holder->flags & kPlayerOutOfPocket) == 0 || holder->speed <= 0)
        return false;
    const core::Angle motion = holder->movementDirection & core::kAngleMask;
    // Only the arc around 270 degrees, the negative y direction, counts as retreat: 270 gives
    // false, while 180 and 355 give true.
    return !(motion >= Degrees(190) && motion <= Degrees(350));
}

// Sides are told by the sign of x, and x = 0 goes with the positive side: a holder at 0 matches a
// defender at 6 but not one at -6.
bool HolderOnFlatSide(FieldPlayer& player)
{
    const FieldEntity* holder = CurrentBallHolder();
    if (!PlanCachePass() || holder == nullptr || (holder->flags & kPlayerOutOfPocket) == 0)
        return false;
    return (holder->position.x < 0) == (player.position.x < 0);
}

int32_t ZoneReadAllowed(FieldPlayer& player)
{
    // One active code out of the four is enough to refuse the read, whatever the engine would
    // answer.
    for (const int32_t code : {47, 53, 59, 65})
        if (StrategyActive(player.strategy.codes, player, code))
            return 0;
    // The engine's coverage read, with the push flag that the defender's zone update keeps for its rush conversion.
    return static_cast<int32_t>(CoverageRead(player, player.work.zone.rushPushFlag != 0));
}

bool ReceiverInTeammateZone(FieldPlayer& receiver, FieldPlayer& defender)
{
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* mate = PlayerRecordAt(defender.team, index);
        if (mate == nullptr || mate == &defender)
            continue;
        // Only the command at the head of the script is tested, so a mate whose zone waits lower
        // down is passed over.
        const uint8_t op = mate->script[0].Opcode();
        if (op < 37 || op > 40)
            continue;
        (void)SelectPassTargets(*mate,
                                ZoneOfPlayer(*mate));  // the zone result list is what is read; its count is not
        // Must directly follow the selection above, since the list is filled anew for each mate.
        if (InPassZoneList(receiver))
            return true;
    }
    return false;
}

int32_t BallWatchLook(FieldPlayer& defender, const BallInfo& ball)
{
    // An index outside the ball table falls back to the current ball.
    const BallRecord* record =
        ball.ball >= 0 && ball.ball < kBallCount ? &BallAt(static_cast<uint8_t>(ball.ball)) : CurrentBall();
    const FieldEntity* receiver = BallTargetOf(record);
    if (receiver == nullptr)
        return 0;
    const float ex = receiver->position.x - defender.position.x;
    const float ey = receiver->position.y - defender.position.y;
    const float d = std::hypot(ex, ey);
    core::Angle look = core::AngleAtan2(ey, ex) & core::kAngleMask;
    // A receiver 120 degrees or more off the heading is ignored from 3.5 away, but a nearer one is
    // still looked at.
    if (core::AngleDistance(look, defender.heading) >= Degrees(120) && d >= 3.5f)
        return 0;
    const float beyond = std::max(d - 1.0f, 0.0f);
    float weight = 0;
    if (defender.position.y <= receiver->position.y) {
        // Full weight up to a distance of 1, then a steep fall: 0.6 at 2, 0.4 at 2.5 and nothing
        // past that.
        if (d <= 2.5f)
            weight = 1.0f - beyond * 0.4f;
    } else {
        // With the receiver at a lower y the fall is gentler and reaches further: 0.5 at 5, 0.125
        // at 8.
        weight = d <= 8.0f ? 1.0f - beyond * 0.125f : 0.0f;
        // Only the direction moves to the aim point here; the weight still comes from the distance
        // to the receiver.
        if (core::AngleDistance(defender.heading, Degrees(90)) <= Degrees(45) && record != nullptr &&
            record->state == kBallStatePass)
            look =
                core::AngleAtan2(ball.aim.y - defender.position.y, ball.aim.x - defender.position.x) & core::kAngleMask;
    }
    if (weight == 0)
        return 0;
    PlayerSetLookTurn(defender, look, static_cast<int32_t>(weight * static_cast<float>(core::kFullTurn)), 2, 0);
    return look;
}

}  // namespace match
