// The free-blocker lists of the blocker matching and the run-block target score. A list holds at most 11 records
// and a terminator whose player is empty; sorting moves whole records and keeps equal keys in order.
#pragma once

#include "core/math/vector.h"

#include <array>
#include <cstdint>

namespace match {

struct FieldPlayer;

/// One cached pair score of a blocker record against a defender (by the defender's index in his team).
struct PairCacheEntry {
    float score;
    uint8_t computed;
};

struct FreeBlockerRecord {
    int32_t choice;  ///< a blocker's wanted defender (his index in his team + 1), 0 none
    std::array<PairCacheEntry, 11> pairCache;
    FieldPlayer* player;  ///< null ends the list; valid for one frame only
    int32_t direction;    ///< binary angle toward the list's point
    float sortKey;
    float distance;
    uint8_t runBlocker;  ///< blocker: not pass blocking; defender: moving away from the aim point
};

inline constexpr size_t kFreeBlockerListSize = 12;
using FreeBlockerList = std::array<FreeBlockerRecord, kFreeBlockerListSize>;

/// The blockers who may still take a man, nearest to the point first; true when one stands wide of the middle.
uint8_t BuildFreeBlockerList(FreeBlockerList& list, core::Vec2T point);
void SortFreeBlockersAscending(FreeBlockerList& list);
void SortFreeBlockersDescending(FreeBlockerList& list);
/// The run-blocking score of the blocker taking on the defender, from the caller's score.
[[nodiscard]] float RunBlockTargetScore(const FreeBlockerRecord& blocker, const FreeBlockerRecord& defender,
                                        core::Vec2T aimPoint, core::Vec2T lineSpot, float score, bool scrimmageFlag0,
                                        bool specialPlay);
/// Inside triangle a, b, c or on its edges.
[[nodiscard]] bool PointInTriangle(core::Vec2T a, core::Vec2T b, core::Vec2T c, core::Vec2T p);

}  // namespace match
