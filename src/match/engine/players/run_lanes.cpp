/*
 * Judges the ground around a ball carrier in two ways. The sector functions add up how crowded the
 * eight directions about him are, while FindRunLanes turns the players ahead into pairs of left
 * and right edges, makes a lane of each gap between neighbouring edges, bends its heading, drops
 * blocked ones and scores the rest. These stages share one RunLaneMap and must run in that order,
 * because lanes point into the map's edge array and the scores read the bent headings. BestRunLane
 * then picks from the scored map. Angles run counter-clockwise from +x, with a quarter turn
 * pointing upfield.
 */
#include "match/engine/players/run_lanes.h"

#include "core/math/angle.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/steering.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/steps/passing/pass_play.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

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
    return state == EngagementState::Engaged || state == EngagementState::LinkedA || state == EngagementState::LinkedB;
}

// Sectors 0 and 4 also collect what falls in the sectors on either side of them, so a player in
// sector 1 counts in both 1 and 0.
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
    // An occupied defender counts half his depth inside the radius and skips the other factors.
    if (IsPlayerOccupied(q))
        return t * 0.5f;
    // With a depth of 4 a free defender counts 5, or 10 when he is the carrier's first partner.
    // Standing within 2 yards in the sector the carrier faces multiplies that by five, and being
    // lower on the field than he is halves it.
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
    // The doubling comes first, so it also carries into the engaged and the moving cases below.
    if (carrier.partners[1] == q.Handle())
        t *= 2.0f;
    if (IsEngagedState(PlayerEngagementState(q)))
        return m < 1.5f ? t * 2.0f : t;
    float v = t;
    // A teammate moving away from the carrier, within 45 degrees of the line between them, makes
    // room: his share turns negative and lowers the sector's weight.
    if (q.speed > kMovingFast && core::AngleDistance(q.movementDirection, g) < kSameWay)
        v = -0.75f * t;
    const bool shortRun = PlanCacheRunClass() && PlayInfoRunHole() <= 5;
    // On a short run a teammate in the Third block mode ahead of the carrier lowers the weight
    // further, by 4, or by 2 when scrimmage flag 0 is set.
    if (EngagementOf(q).blockMode == BlockMode::Third && shortRun &&
        core::AngleDistance(g, carrier.heading) < kSameWayNarrow)
        v = ScrimFlag(0) ? v - 2.0f : v - 4.0f;
    return v;
}

}  // namespace

// Adds to whatever the weights already hold, so the caller has to clear them first if it wants a
// fresh count. The field bias is taken last because it reads the finished weights.
float SectorWeightsCrowd(SectorWeightArray& weights, const FieldPlayer& carrier)
{
    const core::Vec2T p = {carrier.position.x, carrier.position.y};
    const bool early = ScrimState() == 0 && p.y < ScrimBallSpot().y + 5.0f;
    float r0 = 12.0f;
    float k = 0.6f;
    // Early in the play the reach is a plain circle of 8 or 10 yards; with k at 0 the heading
    // makes no difference.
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
            // The reach shrinks away from the heading: with 12 and 0.6 it is 12 yards straight
            // ahead, about 6.9 to the side and 4.8 behind.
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
    return static_cast<float>(SectorFieldBias(carrier, weights));
}

// Adds to the weights like the crowd count, but within a fixed circle and with no negative shares.
void SectorWeightsNear(SectorWeightArray& weights, const FieldPlayer& carrier)
{
    const int32_t defence = ScrimDefenseSide();
    const bool runningLeft = carrier.sideMarker == 1;
    // Directions close to this angle are taken at full weight below. It is the carrier's heading
    // once he has left the pocket by the user's choice, else the heading turned a quarter to one
    // side; the mask brings a sum past either end back into one turn.
    const core::Angle reference =
        (carrier.flags & kPlayerLeftPocketByUser) != 0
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
                // A teammate matters only when he is in the way: almost touching, or busy within 2
                // yards. A busy one at 1.5 yards adds 0.5.
                if (m < 0.6666667f || (m < 2.0f && busy))
                    value = 2.0f - m;
            } else {
                // Closeness counts up to 7, which is reached at 1.5 yards; a defender on the
                // ground then loses 3.
                float w = std::min(kNearRadius - m, 7.0f);
                if ((q->flags & kPlayerDown) != 0)
                    w -= 3.0f;
                if (core::AngleDistance(reference, g) >= kOffRunningSide && SpecialPassKind() != 3) {
                    // Awareness decides how much of a defender away from the reference the carrier
                    // takes in. A rating of 255 gives k = 0.25 and leaves w whole, while a rating
                    // of 0 gives k = 1.25 and leaves a fifth.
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
            value = std::max(value, 0.0f);
            const int32_t sector = SectorOf(g);
            weights[static_cast<size_t>(sector)] += value;
            // A close player also fills half his value into both neighbouring sectors; the mask
            // wraps the ring, so sector 0 has 7 and 1 beside it.
            if (m < 4.25f) {
                weights[static_cast<size_t>((sector + 1) & 7)] += value / 2;
                weights[static_cast<size_t>((sector + 7) & 7)] += value / 2;
            }
        }
    }
}

// Searches the indices from first up to but not including end, clipped to the side's players, for
// the nearest one less than halfWidth from the centre angle. When nobody fits, or the side is not
// 0 or 1, it returns null and a distance of about 181. On a tie the lower index stays.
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
    distance = std::sqrt(best);
    return nearest;
}

}  // namespace match

namespace match {
namespace {

// One degree in angle units: a full turn is 2^24 of them, so Deg(90) is about a quarter turn.
constexpr float kUnitsPerDegreeLanes = 46603.38f;
constexpr core::Angle Deg(float degrees)
{
    return static_cast<core::Angle>(degrees * kUnitsPerDegreeLanes);
}

// Half of the field's 53 1/3 yards, with x = 0 in the middle.
constexpr float kSideline = 26.666666f;
constexpr core::Angle kUp = core::kQuarterTurn;
constexpr std::array<int32_t, 3> kExtentBones = {4, 8, 13};

bool HasFlag(const LaneEdge& edge, uint32_t flag)
{
    return (edge.flags & flag) != 0;
}

// Compares the handles in order, so (A, B) and (B, A) are different pairs. Edges without handles
// match one another, which is why callers also test handleA against 0.
bool SamePair(const LaneEdge& a, const LaneEdge& b)
{
    return a.handleA == b.handleA && a.handleB == b.handleB;
}

core::Angle AngleBetween(float fromX, float fromY, float toX, float toY)
{
    return core::AngleAtan2(toY - fromY, toX - fromX) & core::kAngleMask;
}

bool IsTeammateOfCarrier(const FieldEntity& other, const FieldPlayer& carrier)
{
    return other.team == carrier.team;
}

// Engagement replaces the teammate or opponent flag instead of joining it, and the pulling flag
// goes to a teammate who is not engaged. The flag for lying on the ground is added in either case.
uint32_t ClassifyEdge(const FieldPlayer& x, const FieldPlayer& carrier)
{
    const bool engaged = IsPlayerEngaged(&x);
    const bool down = (x.flags & kPlayerDown) != 0;
    if (IsTeammateOfCarrier(x, carrier)) {
        uint32_t flags = engaged ? kEdgeEngaged
                                 : (x.script[0].Opcode() == 47 ? kEdgeTeammate | kEdgeTeammatePulling : kEdgeTeammate);
        if (down)
            flags |= kEdgeTeammateDown;
        return flags;
    }
    uint32_t flags = engaged ? kEdgeEngaged : kEdgeOpponent;
    if (down)
        flags |= kEdgeOpponentDown;
    return flags;
}

/// The y of an obstacle's edges: the shallower of its extent, or a point level with the carrier when he is inside it.
float EdgeY(float minY, float maxY, float carrierY)
{
    float y = minY;
    // With the carrier at y 10, an extent of 11..13 gives 11 and one of 8..12 gives (12 + 10) / 2
    // = 11. One of 8..9 gives 9, which is behind him, and BuildLaneEdges then drops the obstacle.
    if (y < carrierY) {
        y = maxY;
        if (y > carrierY)
            y = (y + carrierY) / 2;
    }
    return y;
}

// Angles and distanceToCarrier are measured from player A, the carrier's teammate where the pair
// has one. Despite its name pairDistance runs from the carrier to B and not from A to B. Without
// both positions the fields keep their defaults.
void FillPairAngles(LaneEdge& edge, const FieldPlayer& carrier)
{
    if (edge.positionA == nullptr || edge.positionB == nullptr)
        return;
    const core::Vec3T& a = *edge.positionA;
    const core::Vec3T& b = *edge.positionB;
    edge.angleToCarrier = AngleBetween(a.x, a.y, carrier.position.x, carrier.position.y);
    edge.distanceToCarrier = std::hypot(carrier.position.x - a.x, carrier.position.y - a.y);
    edge.pairAngle = AngleBetween(a.x, a.y, b.x, b.y);
    edge.pairDistance = std::hypot(carrier.position.x - b.x, carrier.position.y - b.y);
}

/// Turns the heading toward the point by the share k of the angle between them.
core::Angle Blend(core::Angle heading, core::Vec2T from, core::Vec2T point, float k)
{
    const core::Angle g = AngleBetween(from.x, from.y, point.x, point.y);
    const auto turn = static_cast<core::Angle>(static_cast<float>(core::AngleDistance(g, heading)) * k);
    // The masked difference tells which way round is shorter. Heading 80 degrees, point at 40 and
    // k = 0.35 make a turn of 14, and as the difference wraps to 320 it is taken off, giving 66.
    return ((g - heading) & core::kAngleMask) <= core::kHalfTurn ? (heading + turn) & core::kAngleMask
                                                                 : (heading - turn) & core::kAngleMask;
}

}  // namespace

// Sorts by x with neighbour swaps and stops after a pass without one. Edges of equal x keep their
// order, so an obstacle without width still has its left edge first.
void SortLaneEdges(RunLaneMap& map)
{
    const uint32_t count = std::min<uint32_t>(map.edgeCount, kLaneEdgeCapacity);
    if (count < 2)
        return;
    for (uint32_t pass = 0; pass < count; ++pass) {
        bool swapped = false;
        for (uint32_t i = 0; i + 1 < count; ++i) {
            if (map.edges[i + 1].x < map.edges[i].x) {
                std::swap(map.edges[i], map.edges[i + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

// Expects a sideline in the first and the last slot. After sorting, the edges of overlapping
// obstacles lie interleaved; the first loop brings the two edges of an obstacle together again,
// and the second drops obstacles hidden behind a neighbour.
void MergeLaneEdges(RunLaneMap& map)
{
    SortLaneEdges(map);
    uint32_t count = std::min<uint32_t>(map.edgeCount, kLaneEdgeCapacity);
    if (count > 4) {
        for (uint32_t i = 2; i + 2 <= count; ++i) {
            LaneEdge& previous = map.edges[i - 1];
            if (SamePair(previous, map.edges[i])) {
                if (previous.x > map.edges[i].x)
                    std::swap(previous, map.edges[i]);
                continue;
            }
            // Looks further on for the mate of the previous edge and swaps it into place, stopping
            // short of the closing sideline. Obstacles A at 0..2 and B at 1..3 sort to A B A B and
            // become A A B B.
            for (uint32_t j = i; j + 2 <= count; ++j) {
                const bool leftOk = j != i || map.edges[j].x < previous.x;
                if (SamePair(previous, map.edges[j]) && leftOk) {
                    std::swap(map.edges[i], map.edges[j]);
                    break;
                }
            }
        }
    }
    bool removed = true;
    while (removed && count >= 5) {
        removed = false;
        for (uint32_t i = 3; i + 1 < count; i += 2) {
            // From slot 3 on, odd slots hold left edges. One that starts before the previous
            // obstacle ends and lies deeper is covered by it: with A at 0..2, y 5 and B at 1..3, y
            // 7, B goes. An overlapping obstacle that is not deeper stays, and IsLaneOpen turns
            // down the reversed gap.
            if (map.edges[i].x < map.edges[i - 1].x && map.edges[i].y > map.edges[i - 1].y) {
                for (uint32_t k = i; k + 2 < count; ++k)
                    map.edges[k] = map.edges[k + 2];
                // Two edges leave at once, which keeps the left and right slots in step. The scan
                // starts again because the later obstacles have moved down.
                count -= 2;
                removed = true;
                break;
            }
        }
    }
    map.edgeCount = count;
}

void PlayerBoneExtent(core::Vec2T& minimum, core::Vec2T& maximum, const FieldPlayer& player)
{
    // The box starts from the player's own position, so it contains that point even when the bones
    // all lie to one side of it.
    minimum = {player.position.x, player.position.y};
    maximum = minimum;
    for (const int32_t bone : kExtentBones) {
        core::Vec3T point{};
        EntityBonePosition(player, bone, point, nullptr);
        minimum = {std::min(minimum.x, point.x), std::min(minimum.y, point.y)};
        maximum = {std::max(maximum.x, point.x), std::max(maximum.y, point.y)};
    }
}

bool SegmentsCross(core::Vec2T p1, core::Vec2T p2, core::Vec2T q1, core::Vec2T q2)
{
    const auto cross = [](core::Vec2T o, core::Vec2T a, core::Vec2T b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    const auto onSegment = [](core::Vec2T a, core::Vec2T b, core::Vec2T p) {
        return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
               p.y <= std::max(a.y, b.y);
    };
    const float d1 = cross(q1, q2, p1);
    const float d2 = cross(q1, q2, p2);
    const float d3 = cross(p1, p2, q1);
    const float d4 = cross(p1, p2, q2);
    // The segments cross when the ends of each lie on opposite sides of the other. For (0,0)-(2,2)
    // and (0,2)-(2,0) the products are -4, 4 and 4, -4. The zero cases after it make a mere touch
    // count too.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return (d1 == 0 && onSegment(q1, q2, p1)) || (d2 == 0 && onSegment(q1, q2, p2)) ||
           (d3 == 0 && onSegment(p1, p2, q1)) || (d4 == 0 && onSegment(p1, p2, q2));
}

// Takes the players ahead of the carrier within 5 or 8 yards as obstacles with two edges apiece,
// and closes the row with the sidelines. The edges keep pointers to the players' positions, so the
// map follows their movement and is good only as long as the records are.
void BuildLaneEdges(const FieldPlayer& carrier, RunLaneMap& map)
{
    const bool shortRun = PlanCacheRunClass() && PlayInfoRunHole() <= 5 && !ScrimFlag(0);
    const float window = shortRun ? 5.0f : 8.0f;
    std::array<const FieldPlayer*, kFieldPlayerCount> candidates{};
    size_t candidateCount = 0;
    for (uint8_t side = 0; side < 2; ++side) {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer* x = PlayerRecordAt(side, index);
            if (x != nullptr && x != &carrier && x->position.y > carrier.position.y &&
                x->position.y < carrier.position.y + window)
                candidates[candidateCount++] = x;
        }
    }
    uint32_t count = 1;
    // Slot 0 is kept for the left sideline, and the bound leaves one slot after the last obstacle
    // for the right one.
    for (size_t c = 0; c < candidateCount && count + 2 < kLaneEdgeCapacity; ++c) {
        const FieldPlayer* x = candidates[c];
        if (x == nullptr)
            continue;
        LaneEdge& left = map.edges[count];
        LaneEdge& right = map.edges[count + 1];
        // The slots may hold a dropped obstacle's data, since count stays put in that case.
        left = {};
        right = {};
        core::Vec2T minimum{};
        core::Vec2T maximum{};
        PlayerBoneExtent(minimum, maximum, *x);
        const FieldPlayer* partner = EngagementPartner(*x);
        const FieldPlayer* a = nullptr;
        const FieldPlayer* b = nullptr;
        uint32_t flags = ClassifyEdge(*x, carrier);
        // An engaged pair is one obstacle that faces the way its second man does; a lone player's edges face his way.
        const bool engagedPair = IsPlayerEngaged(x) && partner != nullptr;
        if (engagedPair) {
            core::Vec2T pMin{};
            core::Vec2T pMax{};
            PlayerBoneExtent(pMin, pMax, *partner);
            minimum = {std::min(minimum.x, pMin.x), std::min(minimum.y, pMin.y)};
            maximum = {std::max(maximum.x, pMax.x), std::max(maximum.y, pMax.y)};
            flags = ClassifyEdge(*partner, carrier) | ClassifyEdge(*x, carrier);
            a = IsTeammateOfCarrier(*x, carrier) ? x : partner;
            b = a == x ? partner : x;
            // The partner is now part of this obstacle, so he is struck from the rest of the list;
            // otherwise the same pair would enter twice.
            for (size_t k = c + 1; k < candidateCount; ++k) {
                if (candidates[k] == partner)
                    candidates[k] = nullptr;
            }
            left.handleA = right.handleA = x->Handle();
            left.handleB = right.handleB = partner->Handle();
        } else {
            left.handleA = right.handleA = x->Handle();
            // A partner who is not engaged with him yet gives the pair its handles, angles and
            // distances, but the edges and the facing stay those of x alone.
            if (partner != nullptr) {
                left.handleB = right.handleB = partner->Handle();
                a = IsTeammateOfCarrier(*x, carrier) ? x : partner;
                b = a == x ? partner : x;
            }
        }
        const float y = EdgeY(minimum.y, maximum.y, carrier.position.y);
        left.x = minimum.x;
        right.x = maximum.x;
        for (LaneEdge* edge : {&left, &right}) {
            edge->y = y;
            edge->flags = flags;
            edge->facing = engagedPair ? b->heading : x->heading;
            edge->positionA = a != nullptr ? &a->position : nullptr;
            edge->positionB = b != nullptr ? &b->position : nullptr;
        }
        if (y >= carrier.position.y) {
            if (a != nullptr && b != nullptr) {
                FillPairAngles(left, carrier);
                FillPairAngles(right, carrier);
            }
            count += 2;
        }
    }
    LaneEdge& leftSideline = map.edges[0];
    leftSideline = {};
    leftSideline.flags = kEdgeSideline;
    leftSideline.x = -kSideline;
    // The sideline has no depth of its own, so its edge is set at least 5 yards ahead of the
    // carrier, which gives the outer lanes a midpoint in front of him.
    leftSideline.y = std::max(carrier.position.y + 5.0f, count > 1 ? map.edges[1].y : carrier.position.y + 5.0f);
    LaneEdge& rightSideline = map.edges[count];
    rightSideline = {};
    rightSideline.flags = kEdgeSideline;
    rightSideline.x = kSideline;
    rightSideline.y =
        std::max(carrier.position.y + 5.0f, count > 1 ? map.edges[count - 1].y : carrier.position.y + 5.0f);
    map.edgeCount = count + 1;
    MergeLaneEdges(map);
}

// Starts from an empty map on each call. The lanes hold pointers into this map's edges, so the
// lanes of a copied map still refer to the original.
void FindRunLanes(const FieldPlayer& carrier, RunLaneMap& map, int32_t desiredAngle)
{
    map = {};
    BuildLaneEdges(carrier, map);
    BuildRunLanes(carrier, map, desiredAngle);
    ScoreRunLanes(map, carrier, desiredAngle);
}

void BuildRunLanes(const FieldPlayer& carrier, RunLaneMap& map, int32_t desiredAngle)
{
    map.laneCount = 0;
    const uint32_t edges = std::min<uint32_t>(map.edgeCount, kLaneEdgeCapacity);
    if (edges < 2)
        return;
    for (uint32_t i = 0; i + 1 < edges && map.laneCount < kRunLaneCapacity; ++i) {
        // The lane is written into the next free slot before it is known to be open; a rejected
        // one is overwritten by the next gap because laneCount has not moved. The heading is bent
        // first, as IsLaneOpen judges the bent one.
        RunLane& lane = map.lanes[map.laneCount];
        lane.left = &map.edges[i];
        lane.right = &map.edges[i + 1];
        lane.midX = (lane.left->x + lane.right->x) / 2;
        lane.midY = (lane.left->y + lane.right->y) / 2;
        lane.heading = AngleBetween(carrier.position.x, carrier.position.y, lane.midX, lane.midY);
        lane.distance = std::hypot(lane.midX - carrier.position.x, lane.midY - carrier.position.y);
        lane.width = std::hypot(lane.right->x - lane.left->x, lane.right->y - lane.left->y);
        lane.score = 0.0f;
        AdjustLaneHeading(carrier, lane, desiredAngle);
        if (IsLaneOpen(carrier, map, lane))
            ++map.laneCount;
    }
}

// Bends the straight line to the gap's midpoint according to what stands at its two edges. The
// kinds are tested in order and the first match decides. Some cases set the heading and return,
// others leave a pending blend that the last check may replace with the desired angle.
void AdjustLaneHeading(const FieldPlayer& carrier, RunLane& lane, int32_t desiredAngle)
{
    const LaneEdge& a = *lane.left;
    const LaneEdge& b = *lane.right;
    const core::Vec2T p = {carrier.position.x, carrier.position.y};
    const bool inside = a.x < p.x && p.x < b.x;
    const bool aEngaged = HasFlag(a, kEdgeEngaged);
    const bool bEngaged = HasFlag(b, kEdgeEngaged);
    const bool aMate = HasFlag(a, kEdgeTeammate) && !aEngaged;
    const bool bMate = HasFlag(b, kEdgeTeammate) && !bEngaged;
    const bool aFoe = HasFlag(a, kEdgeOpponent) && !aEngaged;
    const bool bFoe = HasFlag(b, kEdgeOpponent) && !bEngaged;
    const bool aSide = HasFlag(a, kEdgeSideline);
    const bool bSide = HasFlag(b, kEdgeSideline);
    const core::Angle d = desiredAngle & core::kAngleMask;
    std::optional<std::pair<core::Vec2T, float>> blend;
    bool finalCheck = false;
    // For a gap to one side whose far edge is deeper, the heading leans toward that far edge. The
    // share is 1 when the near edge lies straight back toward the carrier from the midpoint and 0
    // when it lies at a right angle to that line.
    if (!inside && !aSide && !bSide) {
        const core::Angle back = (lane.heading - core::kHalfTurn) & core::kAngleMask;
        if (p.x < a.x && b.y > a.y) {
            const float k = core::AngleCos(core::AngleDistance(AngleBetween(lane.midX, lane.midY, a.x, a.y), back));
            lane.heading = Blend(lane.heading, p, {b.x, b.y}, k);
        } else if (p.x > b.x && a.y > b.y) {
            const float k = core::AngleCos(core::AngleDistance(AngleBetween(lane.midX, lane.midY, b.x, b.y), back));
            lane.heading = Blend(lane.heading, p, {a.x, a.y}, k);
        }
        return;
    }
    if (aEngaged && bEngaged) {
        if (lane.distance <= 1.5f || lane.width >= 4.0f) {
            if ((lane.width > 8.0f && core::AngleDistance(lane.heading, d) >= Deg(55) &&
                 core::AngleDistance(lane.heading, carrier.heading) >= Deg(55)) ||
                (inside && p.y > 45.0f))
                lane.heading = d;
            finalCheck = true;
        } else {
            // Two blocks form a narrow gap further off. The more the line between them points
            // upfield, the more the heading goes to the deeper one: fully when they stand one
            // behind the other, not at all when they are level.
            const LaneEdge& deeper = a.y > b.y ? a : b;
            const LaneEdge& shallower = a.y > b.y ? b : a;
            const float k =
                core::AngleCos(core::AngleDistance(AngleBetween(shallower.x, shallower.y, deeper.x, deeper.y), kUp));
            blend = std::pair{core::Vec2T{deeper.x, deeper.y}, k};
            finalCheck = true;
        }
    } else if ((aEngaged && bMate) || (bEngaged && aMate)) {
        const LaneEdge& engaged = aEngaged ? a : b;
        const LaneEdge& mate = aEngaged ? b : a;
        if (engaged.y < mate.y) {
            const core::Angle back = (lane.heading - core::kHalfTurn) & core::kAngleMask;
            // Halving keeps the angle within 90 degrees, so the share cannot turn negative and
            // push the heading away from the teammate.
            const float k =
                core::AngleCos(core::AngleDistance(AngleBetween(lane.midX, lane.midY, engaged.x, engaged.y), back) / 2);
            lane.heading = Blend(lane.heading, p, {mate.x, mate.y}, k);
        }
        return;
    } else if ((aFoe && (bEngaged || bMate)) || (bFoe && (aEngaged || aMate))) {
        if (lane.distance <= 1.5f || lane.width <= 4.0f) {
            // Close to the gap the heading leans straight upfield, the more the nearer he is: at
            // 0.75 yards the share is 0.5 and at 1.5 it has fallen to 0.
            blend = std::pair{core::Vec2T{p.x, 60.0f}, 1.0f - lane.distance * 0.6666667f};
        } else {
            // The edge that is engaged or a teammate serves as the guide; the opponent's edge is
            // the one passed over.
            const LaneEdge& e = (!HasFlag(a, kEdgeEngaged) && !HasFlag(a, kEdgeTeammate)) ? b : a;
            const core::Angle u = (e.angleToCarrier - core::kHalfTurn) & core::kAngleMask;
            if (core::AngleDistance(u, lane.heading) > Deg(90) &&
                core::AngleDistance(lane.heading, carrier.heading) > Deg(45))
                lane.heading = d;
            else if (core::AngleDistance(u, lane.heading) > Deg(45) && std::fabs(p.x - e.x) > 0.55f)
                blend = std::pair{core::Vec2T{e.x, e.y}, 0.35f};
        }
        finalCheck = true;
    } else if ((aSide && (bEngaged || bMate)) || (bSide && (aEngaged || aMate))) {
        // A gap whose midpoint lies nearer the middle of the field than the carrier gets the
        // desired angle instead of a line toward the sideline. This holds for an opponent beside
        // the sideline as well.
        if (std::fabs(lane.midX) < std::fabs(p.x)) {
            lane.heading = d;
        } else if (lane.width > 4.0f) {
            const LaneEdge& e = (!HasFlag(a, kEdgeEngaged) && !HasFlag(a, kEdgeTeammate)) ? b : a;
            // The lean toward the blocker fades as the carrier reaches him: 0.35 at 2 yards, 0.175
            // at 1.
            if (e.distanceToCarrier < 2.0f)
                blend = std::pair{core::Vec2T{e.x, e.y}, e.distanceToCarrier * 0.5f * 0.35f};
        }
        finalCheck = true;
    } else if (aMate && bMate) {
        if (lane.midY - p.y < 2.0f) {
            const LaneEdge& nearer = std::fabs(a.x - p.x) <= std::fabs(b.x - p.x) ? a : b;
            blend = std::pair{core::Vec2T{nearer.x, nearer.y}, 0.35f};
        }
        finalCheck = true;
    } else if (aFoe && bFoe) {
        if (inside)
            lane.heading = d;
        finalCheck = inside;
    } else if ((aSide && bFoe) || (bSide && aFoe)) {
        if (std::fabs(lane.midX) < std::fabs(p.x)) {
            lane.heading = d;
        } else if (!HasFlag(a, kEdgeOpponentDown) && !HasFlag(b, kEdgeOpponentDown)) {
            if (inside && lane.width > 13.333333f) {
                const core::Angle toB = AngleBetween(p.x, p.y, b.x, b.y);
                const core::Angle toA = AngleBetween(p.x, p.y, a.x, a.y);
                // The desired angle is taken but held inside the gap, whose right edge has the
                // smaller angle. With 20 degrees desired, a lane heading of 70 and the right edge
                // at 30, the heading becomes 30 before the lean toward the midpoint.
                lane.heading = d < lane.heading ? std::max(toB, d) : std::min(toA, d);
                blend = std::pair{core::Vec2T{lane.midX, lane.midY}, 0.35f};
            }
        } else if (lane.width > 4.0f) {
            const LaneEdge& e = HasFlag(a, kEdgeOpponentDown) ? a : b;
            blend = std::pair{core::Vec2T{e.x, e.y}, 0.35f};
        }
        finalCheck = true;
    } else if (aSide && bSide) {
        lane.heading = d;
        return;
    }
    // When the carrier stands in front of a wide enough gap and the desired angle is roughly
    // upfield and passes between its edges, he may simply keep it. This return comes before the
    // blend, so a pending lean is dropped.
    if (finalCheck && inside && lane.width > 4.0f && core::AngleDistance(d, kUp) < Deg(50)) {
        const core::Angle toB = AngleBetween(p.x, p.y, b.x, b.y);
        const core::Angle toA = AngleBetween(p.x, p.y, a.x, a.y);
        if (toB < d && d < toA) {
            lane.heading = d;
            return;
        }
    }
    if (blend)
        lane.heading = Blend(lane.heading, p, blend->first, blend->second);
}

// Decides on the bent heading as well as on the line from the carrier to the midpoint, so it must
// run after AdjustLaneHeading. The first test drops the span of a single obstacle, reversed edges,
// gaps under 0.55 yards with no pulling teammate, and turns of more than 115 degrees.
bool IsLaneOpen(const FieldPlayer& carrier, const RunLaneMap& map, const RunLane& lane)
{
    const LaneEdge& a = *lane.left;
    const LaneEdge& b = *lane.right;
    const core::Vec2T p = {carrier.position.x, carrier.position.y};
    if ((SamePair(a, b) && a.handleA != 0) || b.x < a.x ||
        (lane.width < 0.55f && !HasFlag(a, kEdgeTeammatePulling) && !HasFlag(b, kEdgeTeammatePulling)) ||
        core::AngleDistance(carrier.heading, lane.heading) > Deg(115))
        return false;
    if (!(a.x < p.x && p.x < b.x)) {
        // For a gap to one side the near edge is in question: the left one when the heading points
        // right, else the right one. The heading must not be steeper than the line to that edge
        // and must clear it by 7 degrees: with the edge at 50 degrees, 45 is refused and 40
        // passes.
        const LaneEdge& e = lane.heading <= kUp ? a : b;
        const core::Angle g = AngleBetween(p.x, p.y, e.x, e.y);
        if (core::AngleDistance(lane.heading, kUp) < core::AngleDistance(g, kUp) ||
            core::AngleDistance(lane.heading, g) < Deg(7))
            return false;
    }
    const core::Vec2T mid = {lane.midX, lane.midY};
    const uint32_t edges = std::min<uint32_t>(map.edgeCount, kLaneEdgeCapacity);
    for (uint32_t i = 0; i + 1 < edges; ++i) {
        const LaneEdge& e = map.edges[i];
        const LaneEdge& f = map.edges[i + 1];
        if (&e == &a && &f == &b)
            continue;
        // The straight way to the midpoint may not cross another gap line or the line between two
        // engaged players. Touching counts as crossing.
        if (SegmentsCross(mid, p, {e.x, e.y}, {f.x, f.y}))
            return false;
        if (HasFlag(e, kEdgeEngaged) && e.positionA != nullptr && e.positionB != nullptr &&
            SegmentsCross(mid, p, {e.positionA->x, e.positionA->y}, {e.positionB->x, e.positionB->y}))
            return false;
    }
    // Covers obstacles whose two edges are not neighbours in the list, which the loop above does
    // not join. The sidelines have no handle and are left out.
    for (uint32_t i = 1; i < edges; ++i) {
        for (uint32_t j = 1; j < i; ++j) {
            const LaneEdge& e = map.edges[j];
            const LaneEdge& f = map.edges[i];
            if (!SamePair(e, f) || e.handleA == 0 || (&e == &a && &f == &b))
                continue;
            if (SegmentsCross(mid, p, {e.x, e.y}, {f.x, f.y}))
                return false;
        }
    }
    return true;
}

void ScoreRunLanes(RunLaneMap& map, const FieldPlayer& carrier, int32_t desiredAngle)
{
    for (uint32_t i = 0; i < map.laneCount; ++i) {
        RunLane& lane = map.lanes[i];
        // The base score falls from 1 on the desired angle to about 0.71 at 90 degrees and 0 at
        // the opposite one. Halving the angle keeps it from going negative before ScoreRunLane
        // adds its bonuses and penalties.
        lane.score = core::AngleCos(core::AngleDistance(lane.heading, desiredAngle & core::kAngleMask) / 2);
        ScoreRunLane(carrier, map, lane);
    }
}

// Tells whether A stands between the point and B: seen from A they lie more than 155 degrees
// apart, and A is nearer to the point. With a null point the stored angle and distances are used
// instead of computed ones.
bool EdgeFacesAway(core::Vec2T positionA, int32_t angleAToPoint, const core::Vec2T* point, core::Vec2T positionB,
                   int32_t pairAngle, float distanceB, float distanceA)
{
    const core::Angle toPoint =
        point != nullptr ? AngleBetween(positionA.x, positionA.y, point->x, point->y) : angleAToPoint;
    const float toA = point != nullptr ? std::hypot(point->x - positionA.x, point->y - positionA.y) : distanceA;
    const float toB = point != nullptr ? std::hypot(point->x - positionB.x, point->y - positionB.y) : distanceB;
    return core::AngleDistance(toPoint, pairAngle) > Deg(155) && toA < toB;
}

// Changes the score it finds, so the base must be set first. The kinds of the two edges decide
// three marks, which the later steps turn into bonuses: open for the blocking bonus, runSide for
// the pulling bonus and tight for the small one at the end.
void ScoreRunLane(const FieldPlayer& carrier, const RunLaneMap& map, RunLane& lane)
{
    const LaneEdge& a = *lane.left;
    const LaneEdge& b = *lane.right;
    const core::Vec2T p = {carrier.position.x, carrier.position.y};
    const bool inside = b.x + 0.25f > p.x && a.x - 0.25f < p.x;
    const bool nearHole = PlanCacheRunClass() && PlayInfoRunHole() < 6;
    // The order settles edges with several flags: a sideline first, then an engaged pair, then a
    // teammate, and what is left counts as an opponent.
    const auto kind = [](const LaneEdge& e) {
        if (HasFlag(e, kEdgeSideline))
            return 3;
        if (HasFlag(e, kEdgeEngaged))
            return 0;
        if (HasFlag(e, kEdgeTeammate))
            return 1;
        return 2;
    };
    const int32_t ka = kind(a);
    const int32_t kb = kind(b);
    const auto pairIs = [&](int32_t x, int32_t y) { return (ka == x && kb == y) || (ka == y && kb == x); };
    const bool pulling = HasFlag(a, kEdgeTeammatePulling) || HasFlag(b, kEdgeTeammatePulling);
    bool open = false;
    bool tight = false;
    bool runSide = false;
    const core::Angle facingOff = core::AngleDistance(carrier.heading, lane.heading);
    if (pairIs(0, 0)) {
        open = inside;
    } else if (pairIs(0, 1)) {
        open = true;
        runSide = pulling;
    } else if (pairIs(0, 2)) {
        const LaneEdge& defender = ka == 2 ? a : b;
        // Next to a lone defender the gap counts as open only when he faces more than 90 degrees
        // away from the carrier.
        if (inside)
            open = core::AngleDistance(AngleBetween(defender.x, defender.y, p.x, p.y), defender.facing) > Deg(90);
    } else if (pairIs(0, 3)) {
        if (!inside && (nearHole || ScrimFlag(0)))
            tight = true;
        else
            open = true;
        if (!nearHole && !ScrimFlag(0) && facingOff < Deg(45))
            lane.score += 1.0f;
    } else if (pairIs(1, 1)) {
        open = inside;
        tight = !inside;
        runSide = pulling;
    } else if (pairIs(1, 3)) {
        open = true;
        runSide = pulling;
        const LaneEdge& mate = ka == 1 ? a : b;
        if (mate.distanceToCarrier <= 5.0f || nearHole || ScrimFlag(0) || facingOff > Deg(45))
            tight = true;
        else
            lane.score += 1.0f;
    } else if (pairIs(2, 3)) {
        // With so few lanes left, the space between a defender and the sideline earns a point if
        // the carrier is already heading into it.
        if (inside && map.laneCount <= 2) {
            const core::Angle toB = AngleBetween(p.x, p.y, b.x, b.y);
            const core::Angle toA = AngleBetween(p.x, p.y, a.x, a.y);
            if (toB < carrier.heading && carrier.heading < toA)
                lane.score += 1.0f;
        }
    } else if (pairIs(2, 1)) {
        open = !inside;
    }
    // In a narrow gap a standing opponent more than a yard ahead costs up to half a point: nothing
    // when he faces the same way as the lane, the most when he faces straight against it.
    if ((HasFlag(a, kEdgeOpponent) || HasFlag(b, kEdgeOpponent)) && lane.width < 5.0f) {
        float t = 0.0f;
        if ((a.flags & (kEdgeOpponent | kEdgeOpponentDown)) == kEdgeOpponent && a.y - p.y > 1.0f)
            t = core::AngleSin(core::AngleDistance(a.facing, lane.heading) / 2) * 0.5f;
        if ((b.flags & (kEdgeOpponent | kEdgeOpponentDown)) == kEdgeOpponent && b.y - p.y > 1.0f)
            t += core::AngleSin(core::AngleDistance(b.facing, lane.heading) / 2) * 0.5f;
        if (HasFlag(a, kEdgeOpponent))
            t *= 0.5f;
        lane.score -= t;
    }
    // An open lane gains for a blocker who stands between his man and the carrier, or between his
    // man and the midpoint. One edge counts once even if both hold, and the gain shrinks from 1 to
    // about 0.71 as the carrier's heading turns 45 degrees away.
    if (open && lane.width > 3.0f && facingOff < Deg(45)) {
        const float c = std::max(0.0f, core::AngleCos(facingOff));
        const core::Vec2T mid = {lane.midX, lane.midY};
        for (const LaneEdge* e : {&a, &b}) {
            if (e->positionA == nullptr || e->positionB == nullptr)
                continue;
            if (core::AngleDistance(e->angleToCarrier, e->pairAngle) > Deg(155) &&
                e->distanceToCarrier < e->pairDistance)
                lane.score += c;
            else if (EdgeFacesAway({e->positionA->x, e->positionA->y}, e->angleToCarrier, &mid,
                                   {e->positionB->x, e->positionB->y}, e->pairAngle, e->pairDistance,
                                   e->distanceToCarrier))
                lane.score += c;
        }
    }
    const int32_t hole = PlayInfoRunHole();
    // A pulling teammate helps on the side of the called hole: from 6 up, an even hole needs him
    // on the left edge and an odd one on the right, while below 6 either edge will do.
    if (runSide && PlanCacheRunClass() &&
        (hole < 6 || ((hole & 1) == 0 && HasFlag(a, kEdgeTeammatePulling)) ||
         ((hole & 1) != 0 && HasFlag(b, kEdgeTeammatePulling))))
        lane.score += 1.0f;
    if (inside) {
        // The width sets both the bonus and the turn allowed for it: 6 yards give 0.5 within 45
        // degrees, 12 or more give 1 within 90.
        const float t = std::min(lane.width, 12.0f) * 0.083333336f;
        if (facingOff < Deg(std::floor(t * 90.0f)))
            lane.score += t;
    }
    if (tight && core::AngleDistance(carrier.heading, kUp) <= Deg(40)) {
        const core::Angle toB = AngleBetween(p.x, p.y, b.x, b.y);
        const core::Angle toA = AngleBetween(p.x, p.y, a.x, a.y);
        if (toB < carrier.heading && carrier.heading < toA)
            lane.score += 0.25f;
    }
}

// Null means there are no lanes at all. If none scores above zero the first lane is returned, so a
// caller with any lane gets an answer. Of equal scores the earlier lane, further left, stays.
const RunLane* BestRunLane(const RunLaneMap& map)
{
    if (map.laneCount == 0)
        return nullptr;
    const RunLane* best = nullptr;
    for (uint32_t i = 0; i < map.laneCount; ++i) {
        const RunLane& lane = map.lanes[i];
        if (lane.score > 0.0f && (best == nullptr || lane.score > best->score))
            best = &lane;
    }
    return best != nullptr ? best : &map.lanes[0];
}

FieldPlayer* NearestInCorridorEitherSide(const FieldPlayer& player, float& distance, int32_t maxAngle,
                                         float maxDistance, float halfWidth, int32_t direction)
{
    float first = 32767.0f;
    float second = 32767.0f;
    FieldPlayer* a = NearestPlayerInCorridor(player, 0, first, maxAngle, maxDistance, halfWidth, direction);
    FieldPlayer* b = NearestPlayerInCorridor(player, 1, second, maxAngle, maxDistance, halfWidth, direction);
    // Side 1 wins only when strictly nearer, so a tie goes to side 0. With nobody on either side
    // the result is null and the distance 32767.
    if (b != nullptr && (a == nullptr || second < first)) {
        distance = second;
        return b;
    }
    distance = a != nullptr ? first : 32767.0f;
    return a;
}

}  // namespace match
