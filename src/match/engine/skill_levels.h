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

}  // namespace match
