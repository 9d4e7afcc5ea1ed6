#include "franchise/staff/owner/owner_match_state.h"

#include "franchise/data/on_demand.h"
#include "franchise/records/setup/owner_match.h"

#include <string_view>

namespace franchise {
namespace {

inline constexpr core::FourCc kBlockTag = "frst"_cc;
constexpr int32_t kOwnerModeOn = 1;

/// Each upgrade is found by its name in OSUI.
constexpr std::array<std::string_view, kMatchUpgradeCount> kUpgradeNames{
    "Gene-Spliced Grass",     "Clear Dome",   "Virtual Goal Posts", "Heated Grass", "Medical Facility",
    "Laser Surgery Facility", "Oxygen Tents",
};

/// The match's block, or null while no match holds one.
struct OwnerMatchModule {
    OwnerModeState* block = nullptr;
};
OwnerMatchModule module;

/// A read that fails leaves the later flags at 0, as they were.
void UpgradesFill(OwnerModeState& state)
{
    int32_t stadium = 0;
    if (DbExec("select SGID into ? from GINF"_q, &stadium) != DbResult::Ok)
        return;
    for (size_t slot = 0; slot < kUpgradeNames.size(); ++slot) {
        int32_t upgrade = 0;
        if (DbExec("select STID into ? from OSUI where STUN = ?"_q, &upgrade, kUpgradeNames[slot]) != DbResult::Ok)
            return;
        state.upgrades[slot] = DbCount("select * from OSUP where SGID = ? and STID = ?"_q, stadium, upgrade) > 0;
    }
}

/// A side that is not a league team, or whose trainer can't be read, keeps ratings 0.
void SideFill(uint32_t& team, MatchTrainer& trainer, TeamId side)
{
    trainer = {};
    if (side < 0 || side > kLastLeagueTeam) {
        team = kNoTeam;
        return;
    }
    team = static_cast<uint32_t>(side);
    int32_t recovery = 0;
    int32_t prevention = 0;
    int32_t knowledge = 0;
    if (DbExec("select TFRC into ?, TFPN into ?, TFKN into ? from OWTS where TGID = ?"_q, &recovery, &prevention,
               &knowledge, side) != DbResult::Ok)
        return;
    trainer = {static_cast<uint32_t>(recovery), static_cast<uint32_t>(prevention), static_cast<uint32_t>(knowledge)};
}

void TeamsFill(OwnerModeState& state)
{
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    // The block reports nothing: a side that can't be read stays kNoTeam, with ratings 0.
    (void)DbExec("select GHTG into ? from GINF"_q, &home);
    away = DbValueOr(away, "select GATG from GINF"_q);
    SideFill(state.homeTeam, state.homeTrainer, home);
    SideFill(state.awayTeam, state.awayTrainer, away);
}

}  // namespace

bool OwnerModeStateInit()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, module.block, kBlockTag);
    if (block == nullptr)
        return false;
    core::CommitStateBlock(*block);
    OwnerModeState& state = *module.block;
    int32_t ownerMode = 0;
    const bool on = DbExec("select OOWN into ? from GOPT"_q, &ownerMode) == DbResult::Ok && ownerMode == kOwnerModeOn;
    // The trainers' injury rolls read the owners' record of this match, never one left from the match before. A read
    // that fails only ends its walk there, with the later figures as they were; the match goes on without them.
    (void)OwnerMatchStart(on);
    if (!on)
        return true;
    state.ownerMode = 1;
    {
        // A table that was loaded before the match stays loaded.
        const OnDemandTable upgrades("OSUI"_cc);
        if (upgrades.Result() == DbResult::Ok)
            UpgradesFill(state);
    }
    TeamsFill(state);
    state.sceneState = 0;
    return true;
}

void OwnerModeStateShutdown() {}

uint8_t OwnerModeUpgradeFlag(MatchUpgrade upgrade)
{
    const auto slot = static_cast<size_t>(upgrade);
    if (module.block == nullptr || module.block->ownerMode == 0 || slot >= kMatchUpgradeCount)
        return 0;
    return module.block->upgrades[slot];
}

void OwnerModeSceneStateSet(int32_t value)
{
    if (module.block != nullptr && module.block->ownerMode != 0)
        module.block->sceneState = value;
}

const OwnerModeState* OwnerModeStateGet()
{
    return module.block;
}

}  // namespace franchise
