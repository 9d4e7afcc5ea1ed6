// The owner facts that a match keeps: the match stadium's upgrades and both trainers, only in owner mode.
#include "core/memory/heap.h"
#include "franchise/data/on_demand.h"
#include "franchise/records/setup/owner_match.h"
#include "franchise/staff/owner/owner_match_state.h"
#include "support/franchise/franchise_fixture.h"

namespace {

using namespace franchise;
using test::FranchiseTest;

// Rows written into the database in the fixture's setup and in each test feed the start of a
// match's owner state, and the tests then read back what that start kept. OwnerModeStateInit has
// to run after the rows are in place, since the expected values are the ones inserted just before
// it. The state needs an open match group, so setup builds the registry, the group and then the
// rows, and teardown shuts the state down before the group goes. One test runs with owner mode off
// and one with it on.
constexpr uint32_t kArenaSize = 16 << 10;
constexpr TeamId kHome = 1;
constexpr TeamId kOneOffSlot = 1019;

/// A match's state group, open for blocks, as the in-game state module makes it.
class OwnerMatchStateTest : public FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(2));
        group = core::CreateStateBlockGroup(core::kMatchGroup, 8,
                                            {"STATE", core::MemHeapId::State, core::SystemMemory{}, kArenaSize, 16});
        ASSERT_NE(group, nullptr);
        core::OpenStateBlockGroup(*group);
        // Falls back to -1 if the home team has no row. The upgrade rows are keyed by stadium
        // rather than by team, so both tests insert with this id.
        stadium = DbValueOr(-1, "select SGID from TEAM where TGID = ?"_q, kHome);
        ASSERT_EQ(DbExec("update GINF set SGID = ?, GHTG = ?, GATG = ?"_q, stadium, kHome, kOneOffSlot), DbResult::Ok);
        // Clears the stadium's upgrades, so the one a test inserts is the only one that can be
        // found.
        ASSERT_EQ(DbExec("delete from OSUP where SGID = ?"_q, stadium), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from OWTS where TGID = ?"_q, kHome), DbResult::Ok);
        // Three different ratings, so two fields filled from each other's column would show up in
        // the checks.
        ASSERT_EQ(DbExec("insert into OWTS set TFID = 60, TGID = ?, TFRC = 71, TFPN = 62, TFKN = 53"_q, kHome),
                  DbResult::Ok);
    }
    void TearDown() override
    {
        OwnerModeStateShutdown();
        core::DestroyStateBlockGroup(*group);
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }

    int32_t UpgradeId(std::string_view name)
    {
        // The table is loaded only while this object lives. The query's result is taken before it
        // is destroyed, so the table is gone again on return, which the owner mode test relies on
        // when it asserts that OSUI is absent.
        const OnDemandTable upgrades("OSUI"_cc);
        return DbValueOr(-1, "select STID from OSUI where STUN = ?"_q, name);
    }

    core::StateBlockGroup* group = nullptr;
    int32_t stadium = 0;
};

TEST_F(OwnerMatchStateTest, WithoutOwnerModeEveryUpgradeReadsZeroAndNothingIsKept)
{
    // The upgrade is really there, so a zero flag can only come from owner mode being off.
    ASSERT_EQ(DbExec("insert into OSUP set SGID = ?, STID = ?"_q, stadium, UpgradeId("Clear Dome")), DbResult::Ok);
    ASSERT_EQ(DbExec("update GOPT set OOWN = 0"_q), DbResult::Ok);
    // An owners' record left by a match in owner mode before this one.
    ASSERT_EQ(OwnerMatchStart(true), DbResult::Ok);
    ASSERT_EQ(OwnerMatchFigures().home.team, kHome);
    ASSERT_TRUE(OwnerModeStateInit());
    EXPECT_EQ(OwnerMatchFigures().ownerMode, 0) << "the trainers' rolls must not read the match before";
    EXPECT_EQ(OwnerMatchFigures().home.team, kNoTeam);
    for (size_t slot = 0; slot < kMatchUpgradeCount; ++slot)
        EXPECT_EQ(OwnerModeUpgradeFlag(static_cast<MatchUpgrade>(slot)), 0) << slot;
    // Without owner mode the setter has no effect: the scene state is still 0 afterwards, though
    // the state object itself exists.
    OwnerModeSceneStateSet(2);
    ASSERT_NE(OwnerModeStateGet(), nullptr);
    EXPECT_EQ(OwnerModeStateGet()->sceneState, 0);
    EXPECT_EQ(OwnerModeStateGet()->homeTrainer.recovery, 0U);
}

TEST_F(OwnerMatchStateTest, InOwnerModeTheStadiumsUpgradesAndTheLeagueTeamsTrainersAreKept)
{
    ASSERT_EQ(DbExec("insert into OSUP set SGID = ?, STID = ?"_q, stadium, UpgradeId("Clear Dome")), DbResult::Ok);
    ASSERT_EQ(DbExec("update GOPT set OOWN = 1"_q), DbResult::Ok);
    ASSERT_FALSE(tdb::DbTableExists("OSUI"_cc)) << "the upgrades' names are not loaded before the match";
    ASSERT_TRUE(OwnerModeStateInit());
    EXPECT_FALSE(tdb::DbTableExists("OSUI"_cc)) << "what the start loaded it unloads";
    // "Clear Dome" belongs to slot 1, so that flag alone is 1.
    for (size_t slot = 0; slot < kMatchUpgradeCount; ++slot)
        EXPECT_EQ(OwnerModeUpgradeFlag(static_cast<MatchUpgrade>(slot)), slot == 1 ? 1 : 0) << slot;
    const OwnerModeState& state = *OwnerModeStateGet();
    EXPECT_EQ(state.homeTeam, static_cast<uint32_t>(kHome));
    EXPECT_EQ(state.homeTrainer.recovery, 71U);
    EXPECT_EQ(state.homeTrainer.prevention, 62U);
    EXPECT_EQ(state.homeTrainer.knowledge, 53U);
    EXPECT_EQ(state.awayTeam, static_cast<uint32_t>(kNoTeam)) << "a one-off game's slot is no league team";
    // The trainers' injury rolls read the owners' record, which the start fills for this match.
    EXPECT_EQ(OwnerMatchFigures().ownerMode, 1);
    EXPECT_EQ(OwnerMatchFigures().home.team, kHome);
    EXPECT_EQ(OwnerMatchFigures().home.recovery, 71U);
    EXPECT_EQ(OwnerMatchFigures().away.team, kNoTeam);
    EXPECT_EQ(state.awayTrainer.recovery + state.awayTrainer.prevention + state.awayTrainer.knowledge, 0U);
    // The reference taken above sees the new value, so the setter changes the same object that the
    // getter returned.
    OwnerModeSceneStateSet(2);
    EXPECT_EQ(state.sceneState, 2);
}

}  // namespace
