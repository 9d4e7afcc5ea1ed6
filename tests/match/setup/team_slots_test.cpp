/*
 * Checks how the two team slots pull on each other when one of them is changed. A side or a source
 * set on one slot can also change the other, while the teams stay independent. The slots are
 * global state, so each test builds on the start that SetUp gives them.
 */
#include "match/flow/standalone/team_slots.h"

#include "franchise/data/databases/databases.h"

#include <gtest/gtest.h>

namespace match {
namespace {

/// The slots live as long as the program; each test starts them from the league's template on sides 0 and 1.
class TeamSlots : public testing::Test {
protected:
    void SetUp() override
    {
        // Both sources are set by hand, because a slot left on the franchise by an earlier test
        // does not follow the other one. The side needs one call, since slot 1 then takes side 1.
        SetTeamSlotSource(1, TeamSource::League, 0);
        SetTeamSlotSource(0, TeamSource::League, 0);
        SetTeamSlotSide(0, 0);
    }
};

TEST_F(TeamSlots, SidesAlwaysDiffer)
{
    SetTeamSlotSide(1, 0);
    EXPECT_EQ(TeamSlotSide(1), 0);
    EXPECT_EQ(TeamSlotSide(0), 1);

    SetTeamSlotSide(0, 5);  // not a side: nothing changes
    EXPECT_EQ(TeamSlotSide(0), 1);
    EXPECT_EQ(TeamSlotSide(1), 0);
}

TEST_F(TeamSlots, ASavedFileCarriesTheOtherSlotAlong)
{
    SetTeamSlotSource(0, TeamSource::SavedFile, 4);
    EXPECT_EQ(TeamSlotSource(1), TeamSource::SavedFile);
    EXPECT_EQ(TeamSlotSavedIndex(), 4);
}

TEST_F(TeamSlots, TheFranchiseSlotKeepsItsSource)
{
    SetTeamSlotSource(1, TeamSource::Franchise, 0);
    SetTeamSlotSource(0, TeamSource::SavedFile, 4);
    EXPECT_EQ(TeamSlotSource(1), TeamSource::Franchise);
    EXPECT_EQ(TeamSlotSavedIndex(), 4);
    EXPECT_EQ(TeamSlotDatabase(1), franchise::kFranchiseDb);
    EXPECT_EQ(TeamSlotDatabase(0), franchise::kLeagueDb);
}

TEST_F(TeamSlots, ChoosingTheFranchiseChangesNothingElse)
{
    SetTeamSlotSource(0, TeamSource::SavedFile, 7);
    // The 9 is ignored, as the index belongs to a saved file. Slot 1 still uses that file, so the
    // 7 stays.
    SetTeamSlotSource(0, TeamSource::Franchise, 9);
    EXPECT_EQ(TeamSlotSource(1), TeamSource::SavedFile);
    EXPECT_EQ(TeamSlotSavedIndex(), 7);
}

TEST_F(TeamSlots, NoSavedFileWhileNeitherSlotUsesOne)
{
    EXPECT_FALSE(TeamSlotSavedIndex().has_value());
    SetTeamSlotSource(0, TeamSource::SavedFile, 3);
    // Slot 1 had followed slot 0 to the saved file and must follow it back, or the index would
    // remain.
    SetTeamSlotSource(0, TeamSource::League, 0);
    EXPECT_FALSE(TeamSlotSavedIndex().has_value());
}

TEST_F(TeamSlots, TeamsStayPerSlot)
{
    SetTeamSlotTeam(0, 12);
    SetTeamSlotTeam(1, 3);
    SetTeamSlotTeam(2, 5);  // no such slot
    EXPECT_EQ(TeamSlotTeam(0), 12);
    EXPECT_EQ(TeamSlotTeam(1), 3);
    EXPECT_EQ(TeamSlotTeam(2), franchise::kNoTeam);
}

}  // namespace
}  // namespace match
