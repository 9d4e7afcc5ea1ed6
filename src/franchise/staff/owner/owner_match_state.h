// What a match in owner mode keeps of the owners' world: the upgrades of the match stadium and the ratings of both
// teams' trainers. The block lives in the match's state blocks from the start of the match; with owner mode off it
// stays zero and every question is answered with 0.
#pragma once

#include "core/state/state_blocks.h"
#include "franchise/data/db.h"

#include <array>

namespace franchise {

/// The stadium upgrades that play looks at, by slot.
enum class MatchUpgrade : int32_t {
    SplicedGrass,
    ClearDome,
    VirtualGoalPosts,
    HeatedGrass,
    MedicalFacility,
    LaserSurgery,
    OxygenTents,
};
inline constexpr size_t kMatchUpgradeCount = 7;

/// A team's trainer: TFRC, TFPN, TFKN; all 0 for a team that is not a league team or has no trainer.
struct MatchTrainer {
    uint32_t recovery = 0;
    uint32_t prevention = 0;
    uint32_t knowledge = 0;
};

struct OwnerModeState {
    uint32_t homeTeam = 0;  ///< kNoTeam for one that is not a league team
    MatchTrainer homeTrainer;
    uint32_t awayTeam = 0;
    MatchTrainer awayTrainer;
    int32_t sceneState = 0;  ///< as the stadium's scene objects report it, 0..2
    std::array<uint8_t, kMatchUpgradeCount> upgrades{};
    uint8_t ownerMode = 0;
};

/// The match module's start: registers the block in the match group and fills it from GINF, the stadium's upgrades
/// and the trainers. False when the block can't be registered.
[[nodiscard]] bool OwnerModeStateInit();
/// The module's stop. The block goes with the match's state blocks.
void OwnerModeStateShutdown();
/// Whether the match stadium has the upgrade; 0 without owner mode or a block.
[[nodiscard]] uint8_t OwnerModeUpgradeFlag(MatchUpgrade upgrade);
/// Kept only in owner mode.
void OwnerModeSceneStateSet(int32_t value);
/// The block, while a match has one.
[[nodiscard]] const OwnerModeState* OwnerModeStateGet();

}  // namespace franchise
