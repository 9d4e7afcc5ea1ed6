/*
 * Turns player positions into headings and sector choices. Sector builders add weight to eight
 * 45-degree sectors, numbered from +x towards +y, so 2 faces +y and 6 faces -y; SectorFieldBias
 * adds offsets for field position and the run hole, and LeastCrowdedSector takes the lowest total,
 * so a negative weight attracts. The path and corridor searches share one distance-to-segment test
 * on ground positions, ignoring height. Players are read afresh through PlayerRecordAt on each
 * call, and null records are skipped. The last two functions serve passing: a receiver's read
 * status, and the catch point held inside the field limits.
 */
#include "match/engine/players/steering.h"

#include "core/math/angle.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/run_lanes.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/presnap_setup.h"
#include "match/steps/passing/pass_release.h"
#include "match/world/ball/ball.h"
#include "pending/match.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

// Bound that the nearest-player search starts from, about 181 yards once the root is taken.
// LeastCrowdedSector uses the same number as a plain weight bound and NearestPlayerInCorridor as
// an unsquared distance, so changing it affects all three.
constexpr float kSearchLimitSquared = 32767.0f;
// A player closer than about 0.71 yards to the line blocks it, since the comparison is between
// squares.
constexpr float kPathBlockSquared = 0.5f;
constexpr float kPathSearchStart = 1000.0f;
constexpr core::Angle kPathCone = 3495252;  ///< 75 degrees
constexpr float kCrowdRadius = 15.0f;
constexpr float kOpponentRadius = 8.0f;
constexpr std::array<float, kPlayersPerSide> kIndexRadius = {3.0f, 3.0f, 1.5f, 1.5f, 3.0f, 0, 0, 0, 0, 0, 0};
// Starts 2.5 yards inside the 26.67-yard half width that limits catch points.
constexpr float kSidelineBand = 24.166666f;
constexpr float kBehindSpot = 1.5f;
constexpr float kHoleDepth = 2.25f;
constexpr float kHoleAcross = 1.5f;
constexpr float kInterceptRange = 30.0f;
constexpr float kSlowTarget = 0.017723579f;

/// The field-position rows added to a carrier's sector weights.
enum BiasRow : size_t {
    Default = 0,
    HoleRight = 1,
    HoleLeft = 2,
    NearPlusSideline = 3,
    NearMinusSideline = 4,
    AtLine = 5
};
// Indexed by BiasRow, so the rows must keep the order of the enum. Each column is a sector and
// lower values attract: the row for the plus sideline favours sector 3, back infield, with -8.
// Sector 6, straight towards -y, is the dearest in every row.
constexpr std::array<SectorWeightArray, 6> kSectorBiasTable = {{
    {24, -2, -3, -2, 24, 30, 40, 30},
    {0, 0, 4, 15, 45, 45, 60, 45},
    {45, 15, 4, 0, 0, 45, 60, 45},
    {20, 15, -4, -8, -4, 45, 60, 45},
    {-4, -8, -4, 15, 20, 45, 60, 45},
    {0, -5, -6, -5, 0, 85, 200, 85},
}};

core::Vec2T Ground(const FieldEntity& entity)
{
    return {entity.position.x, entity.position.y};
}

float DistanceSquared(core::Vec2T a, core::Vec2T b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return dx * dx + dy * dy;
}

core::Angle AngleFrom(core::Vec2T from, core::Vec2T to)
{
    return core::AngleAtan2(to.y - from.y, to.x - from.x) & core::kAngleMask;
}

/// The squared distance from the point to the segment a-b.
float SegmentDistanceSquared(core::Vec2T a, core::Vec2T b, core::Vec2T p)
{
    // The projection is clamped to the segment, so a point past an end is measured to that end:
    // for a (0,0), b (10,0) and p (12,1), t becomes 1 and the result is 4 + 1 = 5. A segment of no
    // length keeps t at 0 and measures to a.
    const core::Vec2T ab = {b.x - a.x, b.y - a.y};
    const float length = ab.x * ab.x + ab.y * ab.y;
    float t = 0.0f;
    if (length > 0.0f)
        t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length, 0.0f, 1.0f);
    return DistanceSquared({a.x + ab.x * t, a.y + ab.y * t}, p);
}

// Visits side 0 before side 1 and indices in rising order. PathClear compares strictly, so of two
// blockers at the same distance the first one visited is kept.
template <typename Visit>
void ForEachPlayer(Visit visit)
{
    for (uint8_t side = 0; side < 2; ++side) {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            if (FieldPlayer* player = PlayerRecordAt(side, index))
                visit(*player);
        }
    }
}

void AddToSector(SectorWeightArray& weights, int32_t sector, float amount)
{
    // The mask wraps round the circle, so callers may pass sector + 1 or sector + 7 for the two
    // neighbours: 7 + 1 lands in sector 0.
    weights[static_cast<size_t>(sector & 7)] += amount;
}

/// The common path search from a to the target within reach, by the candidate test and the blocking distance.
template <typename Candidate>
bool PathClear(const FieldPlayer& from, core::Vec2T target, float extraReach, float blockSquared, FieldPlayer** blocker,
               Candidate candidate)
{
    const core::Vec2T a = Ground(from);
    const core::Angle line = AngleFrom(a, target);
    // The extra reach only admits players standing farther out than the target. The line itself
    // still ends at the target, so such a player blocks only when he is within the blocking
    // distance of that end point.
    const float length = std::sqrt(DistanceSquared(a, target)) + extraReach;
    float best = kPathSearchStart;
    bool clear = true;
    if (blocker != nullptr)
        *blocker = nullptr;
    ForEachPlayer([&](FieldPlayer& other) {
        if (&other == &from || !candidate(other))
            return;
        const core::Vec2T p = Ground(other);
        // Somebody level with the starting player or behind him does not block, even when he is
        // close enough to the start of the line to pass the distance test.
        if (core::AngleDistance(line, AngleFrom(a, p)) > kPathCone)
            return;
        const float distance = std::sqrt(DistanceSquared(a, p));
        // Once a blocker is known, only a nearer one is of interest, so the blocker reported is
        // the one closest to the start rather than the one closest to the line.
        if (distance >= length || distance >= best)
            return;
        if (SegmentDistanceSquared(a, target, p) < blockSquared) {
            clear = false;
            best = distance;
            if (blocker != nullptr)
                *blocker = &other;
        }
    });
    return clear;
}

}  // namespace

void SectorWeights(SectorWeightArray& weights, SectorKind kind, const FieldPlayer& player)
{
    // The builders only add, so the array has to start from zero. Calling a builder directly
    // stacks its weights on whatever the array already holds.
    weights.fill(0.0f);
    switch (kind) {
    case SectorKind::AllWithin15:
        SectorWeightsAllWithin15(weights, player);
        break;
    case SectorKind::Crowd:
        SectorWeightsCrowd(weights, player);
        break;
    case SectorKind::AllByIndex:
        SectorWeightsAllByIndex(weights, player);
        break;
    case SectorKind::Opponents:
        SectorWeightsOpponents(weights, player);
        break;
    case SectorKind::Near:
        SectorWeightsNear(weights, player);
        break;
    }
}

void SectorWeightsAllWithin15(SectorWeightArray& weights, const FieldPlayer& player)
{
    const core::Vec2T a = Ground(player);
    ForEachPlayer([&](FieldPlayer& other) {
        // The player himself is not skipped: at distance 0 he adds the full 15 to sector 0. Others
        // add more the nearer they are, so a man 5 yards off adds 10 to his sector.
        const core::Vec2T p = Ground(other);
        const float d = std::sqrt(DistanceSquared(a, p));
        if (d < kCrowdRadius)
            AddToSector(weights, &other == &player ? 0 : SectorOf(AngleFrom(a, p)), kCrowdRadius - d);
    });
}

void SectorWeightsAllByIndex(SectorWeightArray& weights, const FieldPlayer& player)
{
    const core::Vec2T a = Ground(player);
    // Each player crowds the sector by the radius of his own index, so only the first five of a side count.
    ForEachPlayer([&](FieldPlayer& other) {
        const float radius = other.index < kIndexRadius.size() ? kIndexRadius[other.index] : 0.0f;
        const core::Vec2T p = Ground(other);
        const float d = std::sqrt(DistanceSquared(a, p));
        if (d < radius)
            AddToSector(weights, &other == &player ? 0 : SectorOf(AngleFrom(a, p)), radius - d);
    });
}

void SectorWeightsOpponents(SectorWeightArray& weights, const FieldPlayer& player)
{
    const core::Vec2T a = Ground(player);
    // Relies on the team being 0 or 1.
    const auto other = static_cast<uint8_t>(1 - player.team);
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        const FieldPlayer* opponent = PlayerRecordAt(other, index);
        if (opponent == nullptr)
            continue;
        const core::Vec2T p = Ground(*opponent);
        const float d = std::sqrt(DistanceSquared(a, p));
        if (d >= kOpponentRadius)
            continue;
        // An opponent also presses on the sectors beside his own: at 2 yards he adds 6 to his
        // sector and 3 to each neighbour, which makes slipping just past him less attractive.
        const int32_t sector = SectorOf(AngleFrom(a, p));
        AddToSector(weights, sector, kOpponentRadius - d);
        AddToSector(weights, sector + 1, (kOpponentRadius - d) / 2);
        AddToSector(weights, sector + 7, (kOpponentRadius - d) / 2);
    }
}

int32_t SectorFieldBias(const FieldPlayer& carrier, SectorWeightArray& weights)
{
    const float x = carrier.position.x;
    const float y = carrier.position.y;
    const FieldPoint spot = ScrimBallSpot();
    size_t row = Default;
    // The tests run in order of priority: a sideline outranks the line of scrimmage, and both
    // outrank the run hole. A carrier near the sideline therefore gets no pull towards the hole.
    if (x < -kSidelineBand)
        row = NearMinusSideline;
    else if (x > kSidelineBand)
        row = NearPlusSideline;
    else if (spot.y - kBehindSpot < y || ScrimState() != 0)
        row = AtLine;
    else if (PlanCacheRunClass() && spot.y - y > kHoleDepth && !ScrimFlag(0)) {
        // Reached only more than 2.25 yards behind the spot on a run. A carrier between 1.5 and
        // 2.25 yards behind it keeps the default row.
        const core::Vec2T hole = {PlayInfoRunHoleX(), spot.y};
        const int32_t n = PlayInfoRunHole();
        // Holes outside 6 to 13 keep the default row and only shade single sectors towards the
        // hole. With the hole more than 1.5 yards across, the forward sectors on its side get 1 or
        // 2 less; closer than that, the sector pointing at it gets 10 less.
        if (n < 6 || n > 13) {
            if (std::fabs(hole.x - x) > kHoleAcross) {
                if (hole.x > x) {
                    weights[2] -= 1.0f;
                    weights[1] -= 2.0f;
                } else {
                    weights[3] -= 2.0f;
                }
            } else {
                AddToSector(weights, SectorOf(AngleFrom(Ground(carrier), hole)), -10.0f);
            }
        } else if ((n & 1) != 0) {
            // Odd holes lie towards -x and even ones towards +x. While the hole is still on that
            // side of the carrier the whole row pulls him sideways; once he has reached or passed
            // it, only the forward diagonal on that side is favoured.
            if (hole.x < x)
                row = HoleLeft;
            else
                weights[3] -= 5.0f;
        } else {
            if (hole.x > x)
                row = HoleRight;
            else
                weights[1] -= 5.0f;
        }
    }
    // Added on top of the weights already present, so crowding can still outweigh the field
    // position.
    for (size_t s = 0; s < weights.size(); ++s)
        weights[s] += kSectorBiasTable[row][s];
    return static_cast<int32_t>(row);
}

int32_t LeastCrowdedSector(const SectorWeightArray& weights, int32_t preferredAngle)
{
    // Breaks ties between equal sectors: the one whose two neighbours are emptier gives the
    // carrier more room to drift.
    const auto neighbours = [&](int32_t s) {
        return weights[static_cast<size_t>((s + 7) & 7)] + weights[static_cast<size_t>((s + 1) & 7)];
    };
    int32_t best = 0;
    // If no weight is below this bound, sector 0 is returned.
    float bestWeight = kSearchLimitSquared;
    for (int32_t s = 0; s < 8; ++s) {
        const float w = weights[static_cast<size_t>(s)];
        if (w < bestWeight) {
            best = s;
            bestWeight = w;
            continue;
        }
        if (w != bestWeight)
            continue;
        const float candidate = neighbours(s);
        const float kept = neighbours(best);
        if (candidate < kept) {
            best = s;
        } else if (candidate == kept && preferredAngle != -1) {
            // Reached when the weights and the neighbour sums both tie; each sector's centre is
            // its number times 45 degrees. With all weights equal and a preferred angle of
            // 0x400000, sectors 0, 1 and 2 are 90, 45 and 0 degrees off, so 2 wins. Without a
            // preference the lowest number stays. Since -1 means none, pass angles already masked
            // to be non-negative.
            const core::Angle toCandidate = core::AngleDistance(preferredAngle, s * 0x200000);
            const core::Angle toBest = core::AngleDistance(preferredAngle, best * 0x200000);
            if (toCandidate < toBest)
                best = s;
        }
    }
    return best;
}

// Returns a weight and not a sector number, because sorting loses which sector it came from. Rank
// 0 is the emptiest and 7 the most crowded; ranks outside that range are clamped.
float SortedSectorWeight(const FieldPlayer& player, SectorKind kind, int32_t rank)
{
    SectorWeightArray weights{};
    SectorWeights(weights, kind, player);
    std::stable_sort(weights.begin(), weights.end());
    return weights[static_cast<size_t>(std::clamp(rank, 0, 7))];
}

// Searches the indices from first up to but not including end, cut to the valid range. An invalid
// side or an empty range gives null.
FieldPlayer* NearestPlayerOfSide(const FieldPlayer& player, int32_t side, int32_t first, int32_t end, float& distance)
{
    float best = kSearchLimitSquared;
    FieldPlayer* nearest = nullptr;
    if (side >= 0 && side <= 1) {
        for (int32_t index = std::max(first, 0); index < std::min<int32_t>(end, kPlayersPerSide); ++index) {
            FieldPlayer* other = PlayerRecordAt(static_cast<uint8_t>(side), static_cast<uint8_t>(index));
            if (other == nullptr || other == &player)
                continue;
            const float squared = DistanceSquared(Ground(player), Ground(*other));
            if (squared < best) {
                best = squared;
                nearest = other;
            }
        }
    }
    // Stays at about 181 when nobody was found, so it then reads as far away and not as zero.
    distance = std::sqrt(best);
    return nearest;
}

bool IsPathClear(const FieldPlayer& from, const FieldPlayer& to, FieldPlayer** blocker)
{
    return IsPathClearWithin(from, to, blocker, 0.0f);
}

bool IsPathClearWithin(const FieldPlayer& from, const FieldPlayer& to, FieldPlayer** blocker, float margin)
{
    // The margin is added to the squared distance and is not itself in yards: a margin of 1.75
    // gives 2.25, which widens the blocking distance from about 0.71 to 1.5 yards.
    return PathClear(from, Ground(to), 0.0f, margin + kPathBlockSquared, blocker,
                     [&](const FieldPlayer& other) { return &other != &to; });
}

bool IsPathToPointClear(const FieldPlayer& from, core::Vec3T target, FieldPlayer** blocker, float extraReach,
                        const uint8_t* opcodes, int32_t opcodeCount)
{
    return PathClear(from, {target.x, target.y}, extraReach, kPathBlockSquared, blocker, [&](const FieldPlayer& other) {
        // Without a list everybody can block. With one, only players whose current script starts
        // with a listed opcode count, so a list with a count of 0 makes every path clear.
        if (opcodes == nullptr)
            return true;
        const uint8_t head = other.script[0].Opcode();
        for (int32_t i = 0; i < opcodeCount; ++i) {
            if (opcodes[i] == head)
                return true;
        }
        return false;
    });
}

bool IsPathToPointClearAll(const FieldPlayer& from, core::Vec3T target, FieldPlayer** blocker, float extraReach)
{
    return IsPathToPointClear(from, target, blocker, extraReach, nullptr, 0);
}

namespace {

/// Whether the other player stands in the corridor from the player along the direction.
bool InCorridor(const FieldPlayer& player, const FieldPlayer& other, int32_t direction, int32_t maxAngle,
                float maxDistance, float halfWidth, float& distance)
{
    const core::Vec2T a = Ground(player);
    const core::Vec2T p = Ground(other);
    if (core::AngleDistance(AngleFrom(a, p), direction) >= maxAngle)
        return false;
    // Written before the later tests, so the value means something only when the result is true.
    distance = std::sqrt(DistanceSquared(a, p));
    if (distance >= maxDistance)
        return false;
    const core::SinCos way = core::AngleSinCos(direction);
    const core::Vec2T end = {a.x + way.cos * maxDistance, a.y + way.sin * maxDistance};
    // Compared with a squared distance, so halfWidth is half the square of the sideways reach: 2
    // admits players under 2 yards from the centre line and 4.5 those under 3.
    return 2.0f * halfWidth > SegmentDistanceSquared(a, end, p);
}

}  // namespace

bool IsInFacingCorridor(const FacingCorridor& corridor)
{
    if (corridor.player == nullptr || corridor.other == nullptr || corridor.player == corridor.other)
        return false;
    float distance = 0.0f;
    return InCorridor(*corridor.player, *corridor.other, corridor.player->heading, corridor.maxAngle,
                      corridor.maxDistance, corridor.halfWidth, distance);
}

FieldPlayer* NearestPlayerInCorridor(const FieldPlayer& player, int32_t side, float& distance, int32_t maxAngle,
                                     float maxDistance, float halfWidth, int32_t direction)
{
    // Left at 32767 when nobody is found, unlike NearestPlayerOfSide, which then reports about
    // 181.
    distance = kSearchLimitSquared;
    FieldPlayer* nearest = nullptr;
    if (side < 0 || side > 1)
        return nullptr;
    for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
        FieldPlayer* other = PlayerRecordAt(static_cast<uint8_t>(side), index);
        if (other == nullptr || other == &player)
            continue;
        float d = 0.0f;
        if (InCorridor(player, *other, direction, maxAngle, maxDistance, halfWidth, d) && d < distance) {
            distance = d;
            nearest = other;
        }
    }
    return nearest;
}

int32_t InterceptHeading(core::Vec2T pursuer, float pursuerSpeed, core::Vec2T target, int32_t unused, float targetSpeed,
                         int32_t targetHeading, float distance)
{
    (void)unused;
    // The bearing from the target to the pursuer; turning it by half a circle gives the straight
    // chase.
    const core::Angle a = AngleFrom(target, pursuer);
    const core::Angle direct = (a - core::kHalfTurn) & core::kAngleMask;
    // The straight chase also covers a pursuer at rest, which keeps the division below from
    // dividing by zero. The distance is the caller's figure and is not worked out from the two
    // points.
    if (distance > kInterceptRange || targetSpeed < kSlowTarget || pursuerSpeed == 0.0f)
        return direct;
    core::Angle t = (targetHeading - a) & core::kAngleMask;
    // Mirrors a heading that points away from the pursuer into the half facing him. The sine stays
    // the same: 150 degrees becomes 30, and both give 0.5.
    if (((t + core::kQuarterTurn) & core::kAngleMask) > core::kHalfTurn)
        t = (-core::kHalfTurn - t) & core::kAngleMask;
    // The lead makes the pursuer's speed across the line of sight equal the target's, so that the two close along
    // it: sin u = (st / sp) sin t. The tangent form, atan(st/sp tan t), reaches a quarter turn whatever the speeds
    // as the target runs square to that line, which sends the pursuer level with him on a parallel course. A target
    // too fast across to be cut off gets the parallel course, the most that keeps him from gaining.
    const float crossing = std::clamp(targetSpeed / pursuerSpeed * core::AngleSin(t), -1.0f, 1.0f);
    // With the pursuer on the +x side of the target, a is 0. If the target runs towards +y at half
    // his speed, t is 90 degrees, crossing 0.5 and u 30, so the heading is 150 degrees instead of
    // the direct 180.
    const core::Angle u = core::AngleAsin(crossing);
    return (a - u - core::kHalfTurn) & core::kAngleMask;
}

}  // namespace match

namespace match {
namespace {

constexpr uint8_t kDefaultStatus = 2;
constexpr int32_t kOpenDrill = 7;
constexpr int16_t kMaxLeadTicks = 20;
constexpr float kFieldHalfWidth = 26.666666f;
constexpr float kFieldDeepest = 60.0f;

}  // namespace

// Gives the status stored for the read slot that names this player, and 2 whenever there is none.
// Slots are matched by index alone, so the player should belong to the offence.
int32_t ReceiverTargetStatus(const FieldPlayer& player)
{
    if (pending::PracticeDrillActive() && pending::ActivePracticeDrillId() == kOpenDrill)
        return 0;
    const PassZoneState* state = GetPassZoneState();
    if (state == nullptr || CurrentPlayPhase() != PlayPhase::DuringPlay)
        return kDefaultStatus;
    for (size_t slot = 0; slot < kPassReceivers; ++slot) {
        if (state->readIndices[slot] != player.index)
            continue;
        uint8_t route = 0;
        // An index of 255 means that the slot has no receiver in the play, so its stored read is
        // not used.
        const uint8_t index = PlayReceiverSlot(ScrimOffenseSide(), slot, route);
        return index != 255 ? state->reads[slot] : kDefaultStatus;
    }
    return kDefaultStatus;
}

float PassCatchPoint(core::Vec3T& point, const FieldPlayer& passer, const FieldPlayer& receiver, int16_t leadTicks)
{
    // A lead of 3 ticks counts as 5 and one of 40 as 20.
    int16_t touch = std::clamp<int16_t>(leadTicks, 5, kMaxLeadTicks);
    const float speed = PassSpeed(passer, receiver, 0.9f, touch, kMaxLeadTicks);
    uint8_t passType = static_cast<uint8_t>(PassType::AlongRoute);
    // The aim is worked out on a local copy of the ball. Without a current ball, the copy starts
    // as a zeroed record at the passer's position.
    BallRecord ball{};
    if (const BallRecord* current = CurrentBall())
        ball = *current;
    else
        ball.position = passer.position;
    PassAimPoint(ball, passer, receiver, speed, point, passType);
    // Holds the point between the sidelines and no deeper than y = 60. There is no lower limit on
    // y, so a catch point behind the passer is kept.
    point.x = std::clamp(point.x, -kFieldHalfWidth, kFieldHalfWidth);
    point.y = std::min(point.y, kFieldDeepest);
    // Measured to where the receiver stands now, not to the catch point.
    return std::hypot(receiver.position.x - passer.position.x, receiver.position.y - passer.position.y);
}

}  // namespace match
