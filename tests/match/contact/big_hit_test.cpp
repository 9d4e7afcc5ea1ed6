// Big-hit control: the pair query between tackler and carrier, the side's factor after repeated attempts, and the
// expiry of an attempt into a whiff that is then cleared.
#include "match/people/field_player.h"
#include "match/world/contact/big_hit.h"

#include "../world_fixture.h"

namespace match {
namespace {

class BigHit : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_TRUE(RamholdInit());
        for (uint8_t side = 0; side < 2; ++side)
            for (uint8_t i = 0; i < kPlayersPerSide; ++i) {
                FieldPlayer& p = players_[side][i];
                p.kind = EntityKind::Player;
                p.team = side;
                p.index = i;
            }
    }
    std::array<std::array<FieldPlayer, kPlayersPerSide>, 2> players_{};
};

TEST_F(BigHit, APairQueryAnswersForBothAndDrawsBetweenAHitAndAMove)
{
    FieldPlayer& tackler = players_[1][3];
    FieldPlayer& carrier = players_[0][1];
    EXPECT_EQ(RamholdPairState(nullptr, &carrier), RamholdState::NoPair);
    EXPECT_EQ(RamholdPairState(&tackler, nullptr), RamholdState::None);
    RamholdTrigger(tackler);  // nothing within reach: the defender whiffs
    EXPECT_EQ(RamholdPairState(&tackler, nullptr), RamholdState::DefenderWhiffs);
}

TEST_F(BigHit, TheFifthAttemptOfASideIsTheFirstToMoveItsFactor)
{
    for (uint8_t i = 0; i < 4; ++i)
        RamholdTrigger(players_[1][i]);
    RamholdTrigger(players_[1][3]);  // his attempt still runs: refused, and not counted
    ASSERT_NE(RamholdBlockState(), nullptr);
    EXPECT_EQ(RamholdBlockState()->uses[1], 4u);
    EXPECT_FLOAT_EQ(RamholdBlockState()->factor[1], 1.0f);
    RamholdTrigger(players_[1][4]);
    EXPECT_FLOAT_EQ(RamholdBlockState()->factor[1], 0.9f);
    for (uint8_t i = 0; i < 5; ++i)
        RamholdTrigger(players_[0][i]);
    EXPECT_FLOAT_EQ(RamholdBlockState()->factor[0], 1.0f) << "an offense's factor rises, and stops at 1";
}

TEST_F(BigHit, AnAttemptExpiresIntoAWhiffThatIsCleared)
{
    RamholdTrigger(players_[1][2]);
    const RamholdEntry& entry = RamholdBlockState()->entries[1][2];
    EXPECT_EQ(entry.timer, 30);
    for (int32_t frame = 0; frame < 14; ++frame)
        RamholdTick();
    EXPECT_EQ(entry.timer, 2);
    RamholdUpdate();
    EXPECT_EQ(entry.timer, 0);
    EXPECT_EQ(entry.state, 0) << "the whiff was resolved in the tick it expired";
    RamholdReset();
    EXPECT_EQ(RamholdBlockState()->uses[1], 0u);
}

}  // namespace
}  // namespace match
