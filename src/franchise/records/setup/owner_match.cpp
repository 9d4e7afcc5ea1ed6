/*
 * Answers, during a match, whether a side's trainers prevent or shorten an injury and which
 * stadium upgrades count, all from one record held for the running match. The record is filled
 * from the database at the start and on a refresh; the questions then read memory alone.
 * OwnerMatchStart comes first, as it clears the record and sets the owner mode that the trainer
 * and match value questions depend on.
 */
#include "franchise/records/setup/owner_match.h"

#include "core/random/random_streams.h"
#include "franchise/data/on_demand.h"

#include <algorithm>

namespace franchise {

namespace {

// In the order of StadiumUpgrade: the index that finds a name here is also the index of its flag
// in the record.
constexpr std::array<std::string_view, kStadiumUpgradeCount> kUpgradeNames{
    "Gene-Spliced Grass",     "Clear Dome",  "Virtual Goal Posts", "Heated Grass", "Medical Facility",
    "Laser Surgery Facility", "Oxygen Tents"};

constexpr int32_t kHomeSide = 0;
constexpr float kKnowledgeWeight = 0.333f;
constexpr float kMainWeight = 0.667f;
constexpr int32_t kTrainerFloor = 60;
constexpr int32_t kTrainerSteps = 25;
constexpr int32_t kTrainerSpan = 39;
constexpr float kPercent = 0.01f;

OwnerMatchBlock block;

DbResult ReadTrainers(TeamId team, OwnerMatchTrainers& trainers)
{
    trainers = {};
    if (team < 0 || team > kLastLeagueTeam)
        return DbResult::Ok;
    DB_TRY(DbExec("select TFRC into ?, TFPN into ?, TFKN into ? from OWTS where TGID = ?"_q, &trainers.recovery,
                  &trainers.prevention, &trainers.knowledge, team));
    // Set last, so a failed query leaves kNoTeam and TrainersOf then gives neither side any
    // trainers.
    trainers.team = team;
    return DbResult::Ok;
}

/// The trainers of the side, when owner mode is on and both teams are of the league.
[[nodiscard]] const OwnerMatchTrainers* TrainersOf(int32_t side)
{
    if (block.ownerMode == 0 || block.home.team == kNoTeam || block.away.team == kNoTeam)
        return nullptr;
    return side == kHomeSide ? &block.home : &block.away;
}

[[nodiscard]] bool Roll(float chance)
{
    return core::RandomUnit(core::RandomStream::Game) < chance;
}

}  // namespace

OwnerMatchBlock& OwnerMatchFigures()
{
    return block;
}

DbResult OwnerMatchStart(bool ownerMode)
{
    block = {};
    block.ownerMode = ownerMode ? 1 : 0;
    if (!ownerMode)
        return DbResult::Ok;
    DB_TRY(OwnerMatchUpgradesLoad());
    return OwnerMatchStaffLoad();
}

DbResult OwnerMatchStaffLoad()
{
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    if (DbExec("select GHTG into ?, GATG into ? from GINF"_q, &home, &away) != DbResult::Ok) {
        // The failure isn't passed on: both sides fall back to no team, and the calls below clear
        // their trainers and return Ok.
        home = kNoTeam;
        away = kNoTeam;
    }
    DB_TRY(ReadTrainers(home, block.home));
    return ReadTrainers(away, block.away);
}

DbResult OwnerMatchUpgradesLoad()
{
    int32_t stadium = 0;
    DB_TRY(DbExec("select SGID into ? from GINF"_q, &stadium));
    const OnDemandTable upgrades("OSUI"_cc);
    DB_TRY(upgrades.Result());
    for (size_t i = 0; i < kUpgradeNames.size(); ++i) {
        int32_t upgrade = 0;
        DB_TRY(DbExec("select STID into ? from OSUI where STUN = ?"_q, &upgrade, kUpgradeNames[i]));
        int32_t owned = 0;
        const DbResult counted =
            DbExec("select count(*) into ? from OSUP where SGID = ? and STID = ?"_q, &owned, stadium, upgrade);
        // An upgrade that can't be counted is not in effect; the walk stops there.
        block.upgrades[i] = counted == DbResult::Ok && owned > 0 ? 1 : 0;
        DB_TRY(counted);
    }
    return DbResult::Ok;
}

DbResult OwnerMatchRefresh()
{
    block.matchValue = 0;
    if (block.ownerMode == 0)
        return DbResult::Ok;
    DB_TRY(OwnerMatchUpgradesLoad());
    return OwnerMatchStaffLoad();
}

int32_t OwnerMatchValue()
{
    return block.ownerMode != 0 ? block.matchValue : 0;
}

bool OwnerMatchUpgradeOn(StadiumUpgrade upgrade)
{
    return block.upgrades[static_cast<size_t>(upgrade)] != 0;
}

// Knowledge counts about a third and the main rating two thirds, cut to a whole level of at least
// 60. Integer division then gives whole percents: main 90 and knowledge 75 make level 85, 25 * 25
// / 39 = 16, so 0.16. Level 61 still gives 0.
float OwnerTrainerChance(uint32_t main, uint32_t knowledge)
{
    const auto level = std::max(
        static_cast<int32_t>(static_cast<float>(knowledge) * kKnowledgeWeight + static_cast<float>(main) * kMainWeight),
        kTrainerFloor);
    const int32_t steps = (level - kTrainerFloor) * kTrainerSteps / kTrainerSpan;
    return static_cast<float>(steps) * kPercent;
}

bool OwnerInjuryAvoided(int32_t side)
{
    const OwnerMatchTrainers* trainers = TrainersOf(side);
    // Without trainers the test ends before the roll, so nothing is drawn from the game stream; a
    // chance of 0 still draws.
    return trainers != nullptr && Roll(OwnerTrainerChance(trainers->prevention, trainers->knowledge));
}

bool OwnerInjuryShortened(int32_t side)
{
    const OwnerMatchTrainers* trainers = TrainersOf(side);
    return trainers != nullptr && Roll(OwnerTrainerChance(trainers->recovery, trainers->knowledge));
}

}  // namespace franchise
