// Owner upgrades in a match: the trainers' chance by their ratings, which teams and stadiums they come from, and
// that nothing rolls without owner mode or against a team outside the league.
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "franchise/data/on_demand.h"
#include "franchise/records/setup/owner_match.h"
#include "support/franchise/franchise_fixture.h"

namespace franchise {
namespace {

// Checks the owner-mode figures that OwnerMatchStart loads for a game and the injury rolls made
// from them. The chance function is tested alone on fixed ratings. The fixture then writes one
// game row, a trainer row for each of the two teams and one upgrade in each of two stadiums, and
// opens the state group before it creates the random streams. The tests start the match, read the
// loaded figures and count rolls, so each change to the tables has to come before the start.
TEST(OwnerTrainerChance, RisesFromSixtyToAQuarter)
{
    struct Case {
        uint32_t main;
        uint32_t knowledge;
        float chance;
    };
    // No chance at 60, a quarter from 99 on. The two ratings don't weigh the same: 99 with 0 still
    // gives 0.03, while 0 with 99 gives nothing, so swapped arguments would fail here.
    const Case cases[] = {{50, 50, 0.0f},    {60, 60, 0.0f}, {80, 80, 0.12f}, {99, 99, 0.25f},
                          {100, 100, 0.25f}, {99, 0, 0.03f}, {0, 99, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(OwnerTrainerChance(c.main, c.knowledge), c.chance) << c.main << ", " << c.knowledge;
}

class OwnerMatch : public test::FranchiseTest {
protected:
    // SetUp below creates the random streams itself, inside a state group of its own.
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        ASSERT_EQ(DbExec("delete from GINF"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into GINF set GHTG = ?, GATG = ?, SGID = ?"_q, kHome, kAway, kStadium), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from OWTS"_q), DbResult::Ok);
        // The ratings differ between the columns and between the teams, so a swapped column or
        // side shows up in the figures.
        ASSERT_EQ(DbExec("insert into OWTS set TGID = ?, TFRC = 99, TFPN = 60, TFKN = 99"_q, kHome), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into OWTS set TGID = ?, TFRC = 70, TFPN = 99, TFKN = 99"_q, kAway), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from OSUP"_q), DbResult::Ok);
        const OnDemandTable upgrades("OSUI"_cc);
        ASSERT_EQ(upgrades.Result(), DbResult::Ok);
        ASSERT_EQ(DbExec("select STID into ? from OSUI where STUN = [Medical Facility]"_q, &medical), DbResult::Ok);
        ASSERT_EQ(DbExec("select STID into ? from OSUI where STUN = [Clear Dome]"_q, &dome), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into OSUP set SGID = ?, STID = ?"_q, kStadium, medical), DbResult::Ok);
        // The dome goes to stadium 6 while the game is played in stadium 5, so it must not count
        // in the match.
        ASSERT_EQ(DbExec("insert into OSUP set SGID = ?, STID = ?"_q, kStadium + 1, dome), DbResult::Ok);
        // The rolls draw from the match's game stream.
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group = core::CreateStateBlockGroup(core::kMatchGroup, 4,
                                            {"STATE", core::MemHeapId::State, core::SystemMemory{}, kArenaSize, 16});
        ASSERT_NE(group, nullptr);
        core::OpenStateBlockGroup(*group);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 31), nullptr);
    }

    void TearDown() override
    {
        // The group goes before the registry it was created under, and both before the base
        // fixture's own teardown.
        if (group) {
            core::DestroyStateBlockGroup(*group);
            core::DestroyStateBlockRegistry();
        }
        test::FranchiseTest::TearDown();
    }

    static constexpr TeamId kHome = 3;
    static constexpr TeamId kAway = 4;
    static constexpr int32_t kStadium = 5;
    static constexpr uint32_t kArenaSize = 64 << 10;
    int32_t medical = 0;
    int32_t dome = 0;
    core::StateBlockGroup* group = nullptr;
};

TEST_F(OwnerMatch, TheMatchTakesItsTeamsTrainersAndItsStadiumsUpgrades)
{
    ASSERT_EQ(OwnerMatchStart(true), DbResult::Ok);
    const OwnerMatchBlock& figures = OwnerMatchFigures();
    EXPECT_EQ(figures.home.team, kHome);
    EXPECT_EQ(figures.home.recovery, 99u);
    EXPECT_EQ(figures.away.prevention, 99u);
    EXPECT_TRUE(OwnerMatchUpgradeOn(StadiumUpgrade::MedicalFacility));
    EXPECT_FALSE(OwnerMatchUpgradeOn(StadiumUpgrade::ClearDome));  // another stadium's

    // The home trainers prevent nothing (60 and 99 make 79: a chance of 0.12), but shorten a quarter of injuries;
    // over many draws the shares show it.
    int32_t avoided = 0;
    int32_t shortened = 0;
    constexpr int32_t kDraws = 4000;
    for (int32_t i = 0; i < kDraws; ++i) {
        avoided += OwnerInjuryAvoided(0);
        shortened += OwnerInjuryShortened(0);
    }
    // Over 4000 draws a chance of 0.25 has a standard deviation of about 0.007, so a margin of
    // 0.03 is more than four of them.
    EXPECT_NEAR(avoided / double(kDraws), OwnerTrainerChance(60, 99), 0.03);
    EXPECT_NEAR(shortened / double(kDraws), 0.25, 0.03);

    OwnerMatchFigures().matchValue = 12;
    EXPECT_EQ(OwnerMatchValue(), 12);
    // The refresh has to bring the value written by hand above back to 0.
    ASSERT_EQ(OwnerMatchRefresh(), DbResult::Ok);
    EXPECT_EQ(OwnerMatchValue(), 0);
}

TEST_F(OwnerMatch, NoRollsWithoutOwnerModeOrAgainstAnOutsideTeam)
{
    ASSERT_EQ(OwnerMatchStart(false), DbResult::Ok);
    OwnerMatchFigures().matchValue = 3;
    EXPECT_EQ(OwnerMatchValue(), 0);
    for (int32_t i = 0; i < 200; ++i) {
        // With ratings of 99 and 99 the chance would be a quarter, and 200 misses in a row would
        // then be all but impossible, so one loop is enough to show that no roll is made.
        EXPECT_FALSE(OwnerInjuryAvoided(1));
        EXPECT_FALSE(OwnerInjuryShortened(1));
    }
    // The second start must pick up the changed row. The loop after it asks for side 0, the league
    // team, whose own rolls stop as well when its opponent is from outside.
    ASSERT_EQ(DbExec("update GINF set GATG = ?"_q, kFirstAllStarTeam), DbResult::Ok);
    ASSERT_EQ(OwnerMatchStart(true), DbResult::Ok);
    EXPECT_EQ(OwnerMatchFigures().away.team, kNoTeam);
    for (int32_t i = 0; i < 200; ++i)
        EXPECT_FALSE(OwnerInjuryShortened(0));
}

}  // namespace
}  // namespace franchise
