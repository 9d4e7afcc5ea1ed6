// The rated blocking contest: the power, position and shed scores of a blocker and a defender, the margins, push
// angle and facings that follow from them, the outcome move lists, and the release animations.
#pragma once

#include "core/math/vector.h"

#include <cstdint>
#include <span>

namespace match {

struct FieldPlayer;

/// One move of an outcome list; id 0xFFFF ends a list.
struct EngagementMove {
    uint16_t id;
    float duration;  ///< seconds
    int32_t angle;
    uint32_t flag;
};

inline constexpr uint16_t kEngagementMoveEnd = 0xFFFF;

/// The three scores of both players; counts of the rushers and of the blockers that stay in.
void ComputeContestScores(FieldPlayer& blocker, FieldPlayer& defender, int32_t rushers, int32_t blockers);
/// The contest, then advantage, margin, push angle and facings into both engagements.
void ResolveBlockContest(core::Vec2T aimPoint, int32_t rushers, int32_t blockers, FieldPlayer& blocker,
                         FieldPlayer& defender);
/// The point the defender tries to reach, and its x.
void BlockAimPoint(core::Vec2T& point, float& x);
/// The outcome list for the pair's engagement, ending at the terminator.
[[nodiscard]] std::span<const EngagementMove> BlockOutcomeMoves(const FieldPlayer& blocker,
                                                                const FieldPlayer& defender);
[[nodiscard]] int16_t PlainReleaseAnim(int32_t moveId);
[[nodiscard]] int16_t TurnReleaseAnim(const FieldPlayer& player, uint8_t& mirrorFlag, int32_t moveId);
[[nodiscard]] int16_t ThirdReleaseAnim(int32_t moveId);
[[nodiscard]] bool IsTurnReleaseAnim(int32_t id);
/// Points the player's animation cursor at the release event of his active release animation.
bool FindReleaseTrack(FieldPlayer& player);

}  // namespace match
