// The carrier's break value against a tackle: his ratings and weight against the tackler's, adjusted by his side's
// skill level, halved for every tackle he has already broken on the play, and nothing for a carrier running away
// from his goal.
#include "match/assign/contact/broken_tackles.h"

#include "core/math/angle.h"
#include "match/engine/players/skill_levels.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"

#include "../world_fixture.h"

namespace match {
namespace {

// Puts one carrier and one tackler with fixed ratings and weights into the registered player
// block, then checks what BreakStrength returns as one input at a time changes. The fixture builds
// a contest worth 43 at the skill level in force after registration, and the tests vary the level,
// the count of broken tackles or the carrier's direction from there. Both player pointers refer to
// records of the block, so they are usable only between its registration in SetUp and
// ForgetPlayers in TearDown.
class BrokenTackles : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        GameSkillRegister();
        ASSERT_NE(GetGameSkillState(), nullptr);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        carrier_ = PlayerRecordAt(0, 1);
        tackler_ = PlayerRecordAt(1, 2);
        carrier_->position = {0, 0, 0};
        // One yard ahead of the carrier, along the quarter-turn heading he faces and runs on.
        tackler_->position = {0, 1, 0};
        carrier_->heading = core::kQuarterTurn;  // downfield
        carrier_->movementDirection = core::kQuarterTurn;
        // The hand-worked 43 rests on these ratings and weights; changing one means working the
        // sum again.
        Rate(*carrier_, Rating::Agility, 200);
        Rate(*carrier_, Rating::Speed, 180);
        Rate(*carrier_, Rating::Strength, 120);
        Rate(*carrier_, Rating::BreakTackle, 160);
        carrier_->weight = 220;
        Rate(*tackler_, Rating::Strength, 100);
        Rate(*tackler_, Rating::Tackle, 128);
        tackler_->weight = 240;
    }
    void TearDown() override
    {
        ForgetPlayers();
        WorldFixture::TearDown();
    }
    static void Rate(FieldPlayer& player, Rating rating, int16_t value)
    {
        player.ratings[static_cast<size_t>(rating)] = value;
    }
    static void SetLevel(int32_t level)
    {
        GetGameSkillState()->level = level;
        // The level is written straight into the state, so the caches are marked stale before the
        // next break value is asked for.
        MarkSkillCachesDirty();
    }

    FieldPlayer* carrier_ = nullptr;
    FieldPlayer* tackler_ = nullptr;
};

// Worked by hand at a 40 % tackle chance: the carrier's 12 + 11 + 3 + 13 + 10 + 20 = 69 against the tackler's
// -3 - 15 - 8 = -26 leaves 43.
constexpr int32_t kWorkedValue = 43;
constexpr float kChance = 40;

TEST_F(BrokenTackles, TheBreakValueIsTheRatingsContestAdjustedForTheCarriersSkillLevel)
{
    EXPECT_EQ(BreakStrength(*carrier_, *tackler_, kChance), kWorkedValue) << "level 2 leaves the contest as it is";
    SetLevel(0);
    // Integer division: 43 / 4 gives 10.
    EXPECT_EQ(BreakStrength(*carrier_, *tackler_, kChance), kWorkedValue / 4)
        << "level 0 makes a computer carrier weak";
    SetLevel(3);
    // 43 x 1.15 is 49.45, and the cast cuts it to 49.
    EXPECT_EQ(BreakStrength(*carrier_, *tackler_, kChance), static_cast<int32_t>(kWorkedValue * 1.15f));
}

TEST_F(BrokenTackles, EachTackleBrokenOnThePlayHalvesTheNextAndTheSnapForgetsThem)
{
    carrier_->brokenTackles = 1;
    EXPECT_EQ(BreakStrength(*carrier_, *tackler_, kChance), kWorkedValue >> 1);
    carrier_->brokenTackles = 2;
    // The halvings add up as shifts: 43 becomes 21 after one broken tackle and 10 after two.
    EXPECT_EQ(BreakStrength(*carrier_, *tackler_, kChance), kWorkedValue >> 2);
    ResetPlayersForPlay();
    EXPECT_EQ(carrier_->brokenTackles, 0);
    EXPECT_EQ(BreakStrength(*carrier_, *tackler_, kChance), kWorkedValue);
}

TEST_F(BrokenTackles, ACarrierFacingAndRunningAwayFromHisGoalBreaksNothing)
{
    carrier_->heading = core::kQuarterTurn * 3;
    carrier_->movementDirection = core::kQuarterTurn * 3;
    EXPECT_EQ(BreakStrength(*carrier_, *tackler_, kChance), 0);
    // The heading stays turned back here; only the movement points downfield again, and the full
    // 43 returns.
    carrier_->movementDirection = core::kQuarterTurn;
    EXPECT_EQ(BreakStrength(*carrier_, *tackler_, kChance), kWorkedValue) << "running downfield is enough";
}

}  // namespace
}  // namespace match
