// What the owners bought has effects in a match of owner mode: each team's trainers may spare a player an injury or
// shorten one, and the stadium's upgrades are in effect where the match is played. The figures are kept in one
// record of plain values that the match's state can hold; they are read from the franchise when the match starts.
#pragma once

#include "franchise/data/db.h"

#include <array>

namespace franchise {

/// OSUI.STUN of each upgrade, by flag.
enum class StadiumUpgrade : size_t {
    GeneSplicedGrass,
    ClearDome,
    VirtualGoalPosts,
    HeatedGrass,
    MedicalFacility,
    LaserSurgeryFacility,
    OxygenTents,
};
inline constexpr size_t kStadiumUpgradeCount = 7;

/// A team's trainers (OWTS): recovery, prevention and knowledge.
struct OwnerMatchTrainers {
    TeamId team = kNoTeam;  ///< kNoTeam for a team outside the league
    uint32_t recovery = 0;
    uint32_t prevention = 0;
    uint32_t knowledge = 0;
};

struct OwnerMatchBlock {
    OwnerMatchTrainers home;
    OwnerMatchTrainers away;
    int32_t matchValue = 0;
    std::array<uint8_t, kStadiumUpgradeCount> upgrades{};
    uint8_t ownerMode = 0;
};

/// The running match's record.
[[nodiscard]] OwnerMatchBlock& OwnerMatchFigures();

/// Starts the record of a new match: with owner mode on, the stadium's upgrades and then the trainers are read.
DbResult OwnerMatchStart(bool ownerMode);
/// The trainers of the match's two teams (GINF); a team outside the league gets none.
DbResult OwnerMatchStaffLoad();
/// Which upgrades the match's stadium (GINF.SGID) has. A failed read stops the walk, the later flags left as they
/// were.
DbResult OwnerMatchUpgradesLoad();
/// With owner mode on, reads both again; the match value is cleared in every case.
DbResult OwnerMatchRefresh();
/// 0 with owner mode off.
[[nodiscard]] int32_t OwnerMatchValue();
[[nodiscard]] bool OwnerMatchUpgradeOn(StadiumUpgrade upgrade);

/// The chance that the trainers' two ratings give: nothing up to 60, rising to a quarter at 99.
[[nodiscard]] float OwnerTrainerChance(uint32_t main, uint32_t knowledge);
/// The trainers of the side (0 home, 1 away) spare the player his injury, or shorten it by one unit. Never with owner
/// mode off or a team outside the league in the match. Each draws once from the match's game stream.
[[nodiscard]] bool OwnerInjuryAvoided(int32_t side);
[[nodiscard]] bool OwnerInjuryShortened(int32_t side);

}  // namespace franchise
