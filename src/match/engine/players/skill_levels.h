// The game's skill levels: the base level (0 to 3), an alternate level, and the effective level of each side as
// seen for a person's side and for a computer side, cached in 'gskl' and rebuilt when marked dirty.
#pragma once

#include <array>
#include <cstdint>

namespace match {

struct GameSkillState {
    int32_t level;
    int32_t alternate;  ///< -1: the default alternate of the base level
    std::array<int32_t, 2> userSide;
    std::array<int32_t, 2> cpuSide;
    uint8_t dirty;
    uint8_t pad[3];
};
static_assert(sizeof(GameSkillState) == 28);

inline constexpr int32_t kDefaultSkillLevel = 2;

void GameSkillRegister();
void GameSkillReload();
void RefreshSkillCaches();
[[nodiscard]] int32_t SkillLevelOfUserSide(int32_t side);
[[nodiscard]] int32_t SkillLevelOfCpuSide(int32_t side);
void ClearAlternateSkill();
void MarkSkillCachesDirty();
/// The block, or null while none is registered.
[[nodiscard]] GameSkillState* GetGameSkillState();

// The factors of the skill levels. Each refreshes the caches first; a level outside 0 to 3 takes the stated default.
// "Person" reads the person-side cache of the side, "computer" its computer-side cache.

/// A per-match game rating by the person-side level (before clamping to 1..255).
[[nodiscard]] int32_t SkillAdjustRating(int32_t side, int32_t ratingIndex, int32_t rating);
/// Adds random shares to the three floats of a contest record (kind: the blocker's block mode).
void SkillJitterContest(int32_t side, float (&record)[3], int32_t kind);
[[nodiscard]] float SkillScaleContest(int32_t side, float x);
[[nodiscard]] int32_t ScaleBySkillLevel(int32_t side, int32_t a);
[[nodiscard]] float SkillScaleDefenceThirds(float x);
[[nodiscard]] int32_t SkillScaleFifths(int32_t side, int32_t a);
[[nodiscard]] int32_t SkillCoverageLagShort(int32_t side);
[[nodiscard]] int32_t SkillCoverageLagLong(int32_t side);
[[nodiscard]] int32_t SkillReactionTicks(int32_t side);
[[nodiscard]] int32_t SkillReactionTicksFast(int32_t side);
[[nodiscard]] float SkillCoverageBias(int32_t side);
[[nodiscard]] float SkillScaleCpuPositive(int32_t side, float x);
[[nodiscard]] float SkillBoostVsCpu(int32_t side, float x);
[[nodiscard]] float SkillScaleByMatchup(int32_t side, float x);
[[nodiscard]] int32_t SkillAddDelay(int32_t side, int32_t a);
[[nodiscard]] int32_t SkillScaleCount(int32_t side, int32_t a);
[[nodiscard]] int32_t SkillScaleSixths(int32_t side, int32_t a);
[[nodiscard]] float SkillScaleOpponentCpu(int32_t side, float x);
void SkillScaleThirdsCpu(int32_t side, float& value);
[[nodiscard]] float SkillErrorFactor(int32_t side);
[[nodiscard]] int32_t SkillAngleSpread(int32_t side, int32_t a, int32_t b);
[[nodiscard]] float SkillDifferenceOffset(int32_t side, float x, bool subtract);
[[nodiscard]] float SkillDifferenceAdd(int32_t side, float x);
[[nodiscard]] float SkillCatchBias(int32_t side, float x);
[[nodiscard]] int32_t SkillExtendDelay(int32_t side, int32_t a);

}  // namespace match
