// Running lanes: the edges of the obstacles around a ball carrier (players, engaged pairs, the sidelines) ordered
// across the field, the open lanes between neighbouring edges, and their scores; with the sector builders and
// nearest-player searches that the carrier's run uses.
#pragma once

#include "core/math/vector.h"
#include "match/engine/players/steering.h"

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

inline constexpr uint32_t kEdgeEngaged = 0x01;
inline constexpr uint32_t kEdgeTeammate = 0x02;
inline constexpr uint32_t kEdgeTeammatePulling = 0x04;
inline constexpr uint32_t kEdgeOpponent = 0x08;
inline constexpr uint32_t kEdgeOpponentDown = 0x10;
inline constexpr uint32_t kEdgeTeammateDown = 0x20;
inline constexpr uint32_t kEdgeSideline = 0x40;

struct LaneEdge {
    const core::Vec3T* positionA;  ///< the edge's own player; null for a sideline
    const core::Vec3T* positionB;  ///< the other player of the same obstacle
    float x;
    float y;
    int32_t facing;
    int32_t angleToCarrier;
    int32_t pairAngle;
    float distanceToCarrier;
    float pairDistance;
    uint32_t flags;
    uint32_t handleA;
    uint32_t handleB;
};

struct RunLane {
    const LaneEdge* left;
    const LaneEdge* right;
    float midX;
    float midY;
    int32_t heading;
    float distance;
    float width;
    float score;
};

inline constexpr int32_t kLaneEdgeCapacity = 46;
inline constexpr int32_t kRunLaneCapacity = 45;

/// One analysis; cleared before each. Valid for the frame that built it.
struct RunLaneMap {
    std::array<LaneEdge, kLaneEdgeCapacity> edges;
    uint32_t edgeCount;
    std::array<RunLane, kRunLaneCapacity> lanes;
    uint32_t laneCount;
};

void BuildLaneEdges(const FieldPlayer& carrier, RunLaneMap& map);
/// Clears the map, builds the edges, the lanes and their scores.
void FindRunLanes(const FieldPlayer& carrier, RunLaneMap& map, int32_t desiredAngle);
float SectorWeightsCrowd(SectorWeightArray& weights, const FieldPlayer& carrier);
void SectorWeightsNear(SectorWeightArray& weights, const FieldPlayer& carrier);
[[nodiscard]] FieldPlayer* NearestInCone(const FieldPlayer& player, int32_t side, int32_t first, int32_t end,
                                         int32_t centre, int32_t halfWidth, float& distance, bool skipEngaged);
[[nodiscard]] FieldPlayer* NearestInCorridorEitherSide(const FieldPlayer& player, float& distance, int32_t maxAngle,
                                                       float maxDistance, float halfWidth, int32_t direction);

void SortLaneEdges(RunLaneMap& map);
void MergeLaneEdges(RunLaneMap& map);
void PlayerBoneExtent(core::Vec2T& minimum, core::Vec2T& maximum, const FieldPlayer& player);
[[nodiscard]] bool SegmentsCross(core::Vec2T p1, core::Vec2T p2, core::Vec2T q1, core::Vec2T q2);
void BuildRunLanes(const FieldPlayer& carrier, RunLaneMap& map, int32_t desiredAngle);
void AdjustLaneHeading(const FieldPlayer& carrier, RunLane& lane, int32_t desiredAngle);
[[nodiscard]] bool IsLaneOpen(const FieldPlayer& carrier, const RunLaneMap& map, const RunLane& lane);
void ScoreRunLanes(RunLaneMap& map, const FieldPlayer& carrier, int32_t desiredAngle);
void ScoreRunLane(const FieldPlayer& carrier, const RunLaneMap& map, RunLane& lane);
/// Whether the point lies round A from B by more than 155 degrees and nearer to A than to B; without a point the
/// given angle from A and the two distances stand for it.
[[nodiscard]] bool EdgeFacesAway(core::Vec2T positionA, int32_t angleAToPoint, const core::Vec2T* point,
                                 core::Vec2T positionB, int32_t pairAngle, float distanceB, float distanceA);
/// The best-scored lane above 0, else the first; null when none was kept.
[[nodiscard]] const RunLane* BestRunLane(const RunLaneMap& map);

}  // namespace match
