// Injury effects: every kind has its type and a kind beyond the list has none, the quarter's factor holds past the
// fourth quarter, the hit zones give their kinds, and a presentation holds the match for two steps while the counts
// of the play live in the injuries' block, with the game's pause locked for as long as it is shown.
#include "match/flow/rules/game_clock.h"
#include "match/people/field_player.h"
#include "match/setup/side_setup.h"
#include "match/world/contact/injury_effects.h"

#include "match/assign/contact/field_injuries.h"

#include "../world_fixture.h"

namespace match {
namespace {

class InjuryEffects : public WorldFixture {
protected:
    void TearDown() override
    {
        MatchSetupSetHooks({});
        WorldFixture::TearDown();
    }
    static inline int32_t locks = 0;
};

TEST_F(InjuryEffects, EveryKindHasItsTypeAndNoOtherHasOne)
{
    constexpr int32_t kTypes[kInjuryKindCount] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 10, 10, 11};
    for (int32_t kind = 0; kind < kInjuryKindCount; ++kind)
        EXPECT_EQ(InjuryTypeOfKind(kind), kTypes[kind]) << kind;
    EXPECT_EQ(InjuryTypeOfKind(21), 255);
    EXPECT_EQ(InjuryTypeOfKind(-1), 255);
}

TEST_F(InjuryEffects, TheQuartersFactorHoldsInOvertimeAndAfterTheGame)
{
    ASSERT_NE(ClockInit(kModuleQuarterLength, kModuleClockTick), nullptr);
    EXPECT_FLOAT_EQ(InjuryRateOfQuarter(), 1.0f) << "before the game, as the first quarter";
    struct Case {
        int32_t quarter;
        float factor;
    };
    for (const Case c :
         {Case{2, 1.03f}, Case{4, 1.01f}, Case{kQuarterOvertime, 1.01f}, Case{kQuarterGameOver, 1.01f}}) {
        ClockSetQuarter(c.quarter);
        EXPECT_FLOAT_EQ(InjuryRateOfQuarter(), c.factor) << c.quarter;
    }
}

TEST_F(InjuryEffects, EachHitZoneGivesOneOfItsKinds)
{
    FieldPlayer player;
    player.kind = EntityKind::Player;
    struct Zone {
        int32_t zone;
        std::array<int32_t, 3> kinds;
    };
    const Zone zones[] = {{1, {5, 18, 18}}, {5, {15, 13, 11}}, {8, {8, 1, 1}}};
    for (const Zone& z : zones)
        for (int32_t draw = 0; draw < 20; ++draw) {
            const int32_t kind = InjuryKindOfHit(z.zone, player);
            EXPECT_TRUE(kind == z.kinds[0] || kind == z.kinds[1] || kind == z.kinds[2]) << z.zone << " " << kind;
        }
    for (int32_t draw = 0; draw < 20; ++draw) {
        const int32_t kind = InjuryKindOfHit(0, player);
        EXPECT_TRUE(kind == 17 || kind == 20) << kind;
    }
}

TEST_F(InjuryEffects, APresentationHoldsTheMatchForTwoStepsAndTheCountsLiveInTheBlock)
{
    ASSERT_NE(InjuryRegister(), nullptr);
    InjuryBlock& block = *InjuryBlockGet();
    FieldPlayer player;
    player.kind = EntityKind::Player;
    player.playerId = 77;
    InjuryPresentation record{};
    InjuryEventFill(record, player, 1, 6, 0);
    EXPECT_EQ(record.shortInjury, 1);
    EXPECT_EQ(record.injuryType, 6);
    EXPECT_EQ(record.stage, 0);
    EXPECT_EQ(record.playerId, 77);
    block.stage = record.stage;
    block.presentationsPending = 1;
    block.injuriesThisPlay = 1;
    block.toTakeOff = 1;
    locks = 0;
    MatchSetupSetHooks({.pauseLockAdd = [] { ++locks; }, .pauseLockRelease = [] { --locks; }});
    EXPECT_TRUE(InjuryPresentationStep()) << "the first step takes the hold";
    EXPECT_EQ(locks, 1) << "the game may not be paused while the injury is shown";
    EXPECT_TRUE(InjuryPresentationStep()) << "the second ends it";
    EXPECT_EQ(locks, 1);
    EXPECT_FALSE(InjuryPresentationStep()) << "and the third lets the match go on";
    EXPECT_EQ(locks, 0) << "its lock is given back";
    EXPECT_EQ(block.presentationsPending, 0);
    EXPECT_EQ(block.stage, -1);
    EXPECT_EQ(InjuriesThisPlay(), 1);
    EXPECT_TRUE(InjuryTakeOffPending());
    InjuryTakeOffDone();
    InjuryTakeOffDone();
    EXPECT_EQ(block.toTakeOff, 0) << "never below none";

    // The next snap turns this play's count into the previous play's, which keeps injuries off for one more play.
    InjuryPlayStart();
    EXPECT_EQ(block.injuriesPreviousPlay, 1);
    EXPECT_EQ(InjuriesThisPlay(), 0);
    InjuryPlayStart();
    EXPECT_EQ(block.injuriesPreviousPlay, 0);
}

}  // namespace
}  // namespace match
