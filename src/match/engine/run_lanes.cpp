/*
 * Weighs the sectors around a ball carrier by who stands in them, how close he is and whether he
 * is tied up in a block, and finds the nearest player within a cone. Both weight builders skip the
 * carrier and only add to the array, so it must be cleared first, as SectorWeights does.
 * SectorWeightsCrowd finishes by adding the field bias, while SectorWeightsNear leaves it out and
 * draws on the carrier's awareness instead. Teammates can lower a weight in the first but not in
 * the second.
 */
#include "match/engine/run_lanes.h"

#include "core/math/angle.h"
#include "match/engine/block_state.h"
#include "match/engine/player_flags.h"
#include "match/engine/player_play_state.h"
#include "match/engine/steering.h"
#include "match/flow/play_info.h"
#include "match/flow/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/steps/pass_play.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

/// The squared distance a search starts from: about 181 yards.
constexpr float kSearchLimitSquared = 32767.0f;

float DistanceSquared(const FieldEntity& a, const FieldEntity& b)
{
    const float dx = b.position.x - a.position.x;
    const float dy = b.position.y - a.position.y;
    return dx * dx + dy * dy;
}

constexpr float kMovingFast = 0.08152846f;
constexpr core::Angle kSameWay = 0x200000;        ///< 45 degrees
constexpr core::Angle kSameWayNarrow = 0x1FFFFF;  ///< just under 45 degrees
constexpr core::Angle kOffRunningSide = 2330169;  ///< 50 degrees
constexpr float kNearRadius = 8.5f;
constexpr uint8_t kStayInCommand = 32;
constexpr uint8_t kHoldCommand = 11;

bool IsEngagedState(EngagementState state)
{
    // HasBlocker is left out: such a player counts as still free to move.
    return state == EngagementState::Engaged || state == EngagementState::LinkedA || state == EngagementState::LinkedB;
}

// A diagonal sector also puts its full value on the sideways sector next to it, 0 or 4, but not on
// straight ahead or back. Negative values spread in the same way. The sector must already be 0 to
// 7, as SectorOf gives it.
void AddCrowd(SectorWeightArray& weights, int32_t sector, float value)
{
    weights[static_cast<size_t>(sector)] += value;
    if (sector == 1 || sector == 7)
        weights[0] += value;
    if (sector == 3 || sector == 5)
        weights[4] += value;
}

/// What one defender adds to the carrier's crowd.
float CrowdOfDefender(const FieldPlayer& carrier, const FieldPlayer& q, float t, float m, int32_t sector)
{
    if (IsPlayerOccupied(q))
        return t * 0.5f;
    // The factors multiply. With t = 4 a free defender adds 5; less than 2 yards away in the
    // sector the carrier faces he adds 25, and if his y is lower than the carrier's, 12.5.
    float v = t * 1.25f;
    if (carrier.partners[0] == q.Handle())
        v *= 2.0f;
    const EngagementState state = PlayerEngagementState(q);
    if ((state == EngagementState::None || state == EngagementState::HasBlocker) && m < 2.0f &&
        sector == SectorOf(carrier.heading))
        v *= 5.0f;
    if (q.position.y < carrier.position.y)
        v *= 0.5f;
    return v;
}

/// What one teammate adds to (or takes from) the carrier's crowd.
float CrowdOfTeammate(const FieldPlayer& carrier, const FieldPlayer& q, float t, float m, core::Angle g)
{
    // Changes t itself, so the doubling carries into every result below.
    if (carrier.partners[1] == q.Handle())
        t *= 2.0f;
    if (IsEngagedState(PlayerEngagementState(q)))
        return m < 1.5f ? t * 2.0f : t;
    float v = t;
    // A teammate running away from the carrier along the line between them opens a lane, so he
    // attracts: with t = 4 he gives -3.
    if (q.speed > kMovingFast && core::AngleDistance(q.movementDirection, g) < kSameWay)
        v = -0.75f * t;
    const bool shortRun = PlanCacheRunClass() && PlayInfoRunHole() <= 5;
    // Taken off after the lane value, so both can apply: -3 becomes -7, or -5 while ScrimFlag(0)
    // is set.
    if (EngagementOf(q).blockMode == BlockMode::Third && shortRun &&
        core::AngleDistance(g, carrier.heading) < kSameWayNarrow)
        v = ScrimFlag(0) ? v - 2.0f : v - 4.0f;
    return v;
}

}  // namespace

float SectorWeightsCrowd(SectorWeightArray& weights, const FieldPlayer& carrier)
{
    const core::Vec2T p = {carrier.position.x, carrier.position.y};
    // Until the carrier is 5 yards past the spot, the radius is the same all round. Later it
    // shrinks towards his back: 12 yards straight ahead, about 6.9 at a right angle and 4.8
    // directly behind.
    const bool early = ScrimState() == 0 && p.y < ScrimBallSpot().y + 5.0f;
    float r0 = 12.0f;
    float k = 0.6f;
    if (early) {
        r0 = PlanCacheRunClass() && PlayInfoRunHole() < 6 ? 8.0f : 10.0f;
        k = 0.0f;
    }
    const int32_t defence = ScrimDefenseSide();
    for (uint8_t side = 0; side < 2; ++side) {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* q = PlayerRecordAt(side, index);
            if (q == nullptr || q == &carrier)
                continue;
            const float m = std::sqrt(DistanceSquared(carrier, *q));
            const core::Angle g = EntityAngleTo(carrier, *q);
            const core::Angle h = core::AngleDistance(carrier.heading, g);
            const float r = (1.0f - core::AngleSin(h / 2) * k) * r0;
            if (m >= r)
                continue;
            const float t = r - m;
            const int32_t sector = SectorOf(g);
            const float v =
                side == defence ? CrowdOfDefender(carrier, *q, t, m, sector) : CrowdOfTeammate(carrier, *q, t, m, g);
            AddCrowd(weights, sector, v);
        }
    }
    // The result is the bias row that was used, not a weight.
    return static_cast<float>(SectorFieldBias(carrier, weights));
}

void SectorWeightsNear(SectorWeightArray& weights, const FieldPlayer& carrier)
{
    const int32_t defence = ScrimDefenseSide();
    const bool runningLeft = PlayStateOf(carrier).carryingSide == 1;
    // Defenders are judged by their angle to this direction: the heading itself in the pocket,
    // otherwise a quarter turn to one side of it, chosen by carryingSide.
    const core::Angle reference =
        (carrier.flags & kPlayerInPocket) != 0
            ? carrier.heading
            : (carrier.heading + (runningLeft ? -core::kQuarterTurn : core::kQuarterTurn)) & core::kAngleMask;
    for (uint8_t side = 0; side < 2; ++side) {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* q = PlayerRecordAt(side, index);
            if (q == nullptr || q == &carrier)
                continue;
            const float m = std::sqrt(DistanceSquared(carrier, *q));
            if (m >= kNearRadius)
                continue;
            const core::Angle g = EntityAngleTo(carrier, *q);
            const uint8_t command = q->script[0].Opcode();
            const bool busy = IsPlayerEngaged(q) || command == kStayInCommand || command == kHoldCommand;
            float value = 0.0f;
            if (side != defence) {
                // A teammate matters only as an obstacle: within 2 yards if busy, otherwise only
                // when nearly touching.
                if (m < 0.6666667f || (m < 2.0f && busy))
                    value = 2.0f - m;
            } else {
                // Capped at 7, so all defenders within 1.5 yards weigh the same.
                float w = std::min(kNearRadius - m, 7.0f);
                if ((q->flags & kPlayerDown) != 0)
                    w -= 3.0f;
                if (core::AngleDistance(reference, g) >= kOffRunningSide && SpecialPassKind() != 3) {
                    // Defenders 50 degrees or more off the reference are noticed according to
                    // awareness: a rating of 255 gives k = 0.25 and leaves w whole, while 0 gives
                    // k = 1.25 and divides it by 5.
                    const float awareness = static_cast<float>(carrier.RatingOf(Rating::Awareness)) / 255.0f;
                    const float k = std::max(1.25f - awareness, 0.25f);
                    w = w / (4.0f * k);
                }
                if (busy)
                    value = m < 4.0f ? w - 4.0f : w - 9.0f;
                else if (PlayerEngagementState(*q) == EngagementState::HasBlocker && !IsPathClear(*q, carrier, nullptr))
                    value = w * 0.4f;
                else
                    value = w;
            }
            // Keeps the deductions above from turning a defender into an attraction.
            value = std::max(value, 0.0f);
            const int32_t sector = SectorOf(g);
            weights[static_cast<size_t>(sector)] += value;
            if (m < 4.25f) {
                weights[static_cast<size_t>((sector + 1) & 7)] += value / 2;
                weights[static_cast<size_t>((sector + 7) & 7)] += value / 2;
            }
        }
    }
}

// The half width is an angle to each side of the centre, and a player exactly on the edge is
// outside. The end index is not included.
FieldPlayer* NearestInCone(const FieldPlayer& player, int32_t side, int32_t first, int32_t end, int32_t centre,
                           int32_t halfWidth, float& distance, bool skipEngaged)
{
    float best = kSearchLimitSquared;
    FieldPlayer* nearest = nullptr;
    if (side >= 0 && side <= 1) {
        const int32_t last = std::min<int32_t>(end, kPlayersPerSide);
        for (int32_t index = std::max(first, 0); index < last; ++index) {
            FieldPlayer* other = PlayerRecordAt(static_cast<uint8_t>(side), static_cast<uint8_t>(index));
            if (other == nullptr || other == &player)
                continue;
            if (skipEngaged && IsPlayerEngaged(other))
                continue;
            if (core::AngleDistance(EntityAngleTo(player, *other), centre) >= halfWidth)
                continue;
            const float squared = DistanceSquared(player, *other);
            if (squared < best) {
                best = squared;
                nearest = other;
            }
        }
    }
    // About 181 yards when nobody qualifies, so test the returned pointer to tell whether anyone
    // was found.
    distance = std::sqrt(best);
    return nearest;
}

}  // namespace match
