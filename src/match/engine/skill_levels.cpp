/*
 * Derives an effective skill level for each side, as a person's side and as a computer side, from
 * a base level, an alternate and the sides' controllers. The results sit in a registered state
 * block, and the two readers rebuild them first when the dirty mark is set. Without a block the
 * readers give the default level.
 */
#include "match/engine/skill_levels.h"

#include "core/state/state_blocks.h"
#include "pending/match_steps.h"

#include <cstring>

namespace match {
namespace {

using namespace core::literals;
constexpr core::FourCc kSkillTag = "gskl"_cc;
constexpr int32_t kNoAlternate = -1;
constexpr int32_t kLevelCount = 4;
/// The alternate level of each base level when none is set.
constexpr std::array<int32_t, kLevelCount> kDefaultAlternate = {2, 2, 2, 1};

GameSkillState* skill = nullptr;

bool SideHasController(int32_t side)
{
    return PctlSideController(side) != kNoSideController;
}

}  // namespace

void GameSkillRegister()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, skill, kSkillTag);
    if (block == nullptr)
        return;
    auto& fresh = *static_cast<GameSkillState*>(core::StateBlockData(*block));
    std::memset(&fresh, 0, sizeof(fresh));
    fresh.level = kDefaultSkillLevel;
    fresh.alternate = kNoAlternate;
    // The caches were just zeroed, so the mark makes the first reader fill them before it returns
    // a level.
    fresh.dirty = 1;
    core::CommitStateBlock(*block);
}

void GameSkillReload()
{
    if (skill != nullptr)
        skill->level = kDefaultSkillLevel;
}

GameSkillState* GetGameSkillState()
{
    return skill;
}

void RefreshSkillCaches()
{
    if (skill == nullptr || skill->dirty == 0)
        return;
    int32_t alternate = skill->alternate;
    if (alternate == kNoAlternate) {
        // A level outside 0 to 3 has no table entry and serves as its own alternate, which keeps
        // the index in bounds.
        const bool known = skill->level >= 0 && skill->level < kLevelCount;
        alternate = known ? kDefaultAlternate[static_cast<size_t>(skill->level)] : skill->level;
    }
    for (int32_t side = 0; side < 2; ++side) {
        // The alternate counts only when exactly one side has a controller. With level 3, no
        // alternate set and a controller on side 0 alone, the alternate is 1, so userSide becomes
        // {1, 3} and cpuSide {3, 1}.
        const bool own = SideHasController(side);
        const bool other = SideHasController(1 - side);
        skill->userSide[static_cast<size_t>(side)] = own && !other ? alternate : skill->level;
        skill->cpuSide[static_cast<size_t>(side)] = !own && other ? alternate : skill->level;
    }
    skill->dirty = 0;
}

int32_t SkillLevelOfUserSide(int32_t side)
{
    RefreshSkillCaches();
    if (skill == nullptr || side < 0 || side > 1)
        return kDefaultSkillLevel;
    return skill->userSide[static_cast<size_t>(side)];
}

int32_t SkillLevelOfCpuSide(int32_t side)
{
    RefreshSkillCaches();
    if (skill == nullptr || side < 0 || side > 1)
        return kDefaultSkillLevel;
    return skill->cpuSide[static_cast<size_t>(side)];
}

void ClearAlternateSkill()
{
    if (skill != nullptr)
        skill->alternate = kNoAlternate;
}

void MarkSkillCachesDirty()
{
    if (skill != nullptr)
        skill->dirty = 1;
}

}  // namespace match
