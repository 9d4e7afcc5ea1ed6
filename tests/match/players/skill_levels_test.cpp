// The skill levels as each side sees them: a person against the computer plays at the alternate level on both
// caches that face each other, equal sides at the base level; and the factors read the right cache.
#include "match/engine/players/skill_levels.h"

#include "../engine_fixture.h"

namespace match {
namespace {

// Registers the skill state on top of the engine fixture. Tests write that state directly, so each
// write needs the caches marked dirty before the levels are read.
class SkillLevels : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        GameSkillRegister();
        ASSERT_NE(GetGameSkillState(), nullptr);
    }
    void SetBase(int32_t level)
    {
        GetGameSkillState()->level = level;
        MarkSkillCachesDirty();
    }
};

// With the computer on both sides no alternate comes into play, so all four cached levels are the
// base.
TEST_F(SkillLevels, EqualSidesReadTheBaseLevelEverywhere)
{
    PersonOnSide0(false);
    SetBase(3);
    for (int32_t side = 0; side < 2; ++side) {
        EXPECT_EQ(SkillLevelOfUserSide(side), 3);
        EXPECT_EQ(SkillLevelOfCpuSide(side), 3);
    }
}

// With no alternate set, a base of 3 gives 1. Only side 0's user level and side 1's computer level
// take it; the other two stay at the base.
TEST_F(SkillLevels, APersonAgainstTheComputerMeetsTheAlternateOnBothFacingCaches)
{
    PersonOnSide0(true);
    SetBase(3);
    EXPECT_EQ(SkillLevelOfUserSide(0), 1);
    EXPECT_EQ(SkillLevelOfCpuSide(1), 1);
    EXPECT_EQ(SkillLevelOfCpuSide(0), 3);
    EXPECT_EQ(SkillLevelOfUserSide(1), 3);
}

// For a base of 0 the default alternate is 2, so the 3 read first can only be the one set here.
TEST_F(SkillLevels, ASetAlternateWinsOverTheDefaultAndClearingItRestoresTheDefault)
{
    PersonOnSide0(true);
    SetBase(0);
    GetGameSkillState()->alternate = 3;
    MarkSkillCachesDirty();
    EXPECT_EQ(SkillLevelOfUserSide(0), 3);
    ClearAlternateSkill();
    MarkSkillCachesDirty();
    EXPECT_EQ(SkillLevelOfUserSide(0), 2);
}

TEST_F(SkillLevels, TheCachesAreRebuiltOnlyWhenMarkedDirty)
{
    PersonOnSide0(false);
    SetBase(1);
    // This read fills the cache, so the change of sides below leaves the old 1 in place until the
    // mark; then base 1 gives its default alternate, 2.
    EXPECT_EQ(SkillLevelOfUserSide(0), 1);
    PersonOnSide0(true);
    EXPECT_EQ(SkillLevelOfUserSide(0), 1);
    MarkSkillCachesDirty();
    EXPECT_EQ(SkillLevelOfUserSide(0), 2);
}

// At level 3 a rating of 0 becomes 85 while 255 stays put. Rating 2 is the one left alone, and
// level 0 lowers instead, 210 to 180.
TEST_F(SkillLevels, RatingsAtLevelThreeRiseTowardTheTopExceptSpeed)
{
    SetBase(3);
    EXPECT_EQ(SkillAdjustRating(0, 0, 0), 85);
    EXPECT_EQ(SkillAdjustRating(0, 0, 255), 255);
    EXPECT_EQ(SkillAdjustRating(0, 2, 120), 120);
    SetBase(0);
    EXPECT_EQ(SkillAdjustRating(0, 4, 210), 180);
}

// Level 7 has no row and takes the defaults. Less the 2 ticks, the reactions are 20, 10, 4 and 2,
// with 6 as the default.
TEST_F(SkillLevels, FactorsTakeTheirRowByLevelAndTheDefaultOutsideIt)
{
    struct Case {
        int32_t level;
        float contest;
        int32_t lagShort;
        int32_t reaction;
    };
    // Both sides are the computer's: the reaction ticks carry the 2 for a computer opponent.
    const Case cases[] = {{0, 0.75f, 30, 22}, {1, 0.85f, 15, 12}, {2, 1.15f, 8, 6}, {3, 1.25f, 0, 4}, {7, 1.0f, 12, 8}};
    PersonOnSide0(false);
    for (const Case& c : cases) {
        SetBase(c.level);
        EXPECT_FLOAT_EQ(SkillScaleContest(1, 2.0f), 2.0f * c.contest) << c.level;
        EXPECT_EQ(SkillCoverageLagShort(1), c.lagShort) << c.level;
        EXPECT_EQ(SkillReactionTicks(1), c.reaction) << c.level;
    }
}

// At level 0 the jitter only lowers: each 100 ends between 80 and 100. Unequal first and second
// values show that one draw is not shared by the whole record.
TEST_F(SkillLevels, TheContestJitterDrawsThreeTimesInOrder)
{
    SetBase(0);
    float record[3] = {100.0f, 100.0f, 100.0f};
    SkillJitterContest(0, record, 1);
    for (const float value : record) {
        EXPECT_LE(value, 100.0f);
        EXPECT_GE(value, 80.0f);
    }
    EXPECT_NE(record[0], record[1]);
}

}  // namespace
}  // namespace match
