// Set-up slots on the starter franchise: empty slots and their numbering, a slot applied by copying its team under a
// new id, a second apply that copies nothing, the slot's place taken from the team, and the copy removed again.
#include "franchise/records/setup/setup_slots.h"
#include "support/franchise/franchise_fixture.h"

namespace franchise {
namespace {

// Drives the set-up slots through their life on a real franchise: reset, team written, copied,
// cleared and restored. The calls under test keep their state in the STTM rows, one per slot
// number in SLNU, so the tests read outcomes back through Field and count copied players through
// Players. A slot needs a team and a load flag before it is applied. The last test leaves the
// slots aside and checks how the contexts behind team copies are numbered, shared and closed.
class SetupSlots : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        test::FranchiseTest::SetUp();
        // The query gives no order, so tests compare with this id and never assume a particular
        // team.
        ASSERT_EQ(DbExec("select TGID into ? from TEAM where TGID <= ?"_q, &team, kLastLeagueTeam), DbResult::Ok);
    }

    static int32_t Field(int32_t slot, FourCc field)
    {
        // A missing row or failed read gives -99, because -1 is a real empty value for TDRI and
        // UGID.
        return DbSelectOneValue("STTM"_cc, DbCol("SLNU"_cc) == slot, field).value_or(-99);
    }
    static int32_t Players(TeamId of) { return DbValueOr(-1, "select count(*) from PLAY where TGID = ?"_q, of); }

    TeamId team = kNoTeam;
};

TEST_F(SetupSlots, EmptySlotsAreNumberedAndFoundFree)
{
    // With no rows left there is no highest number to add one to.
    ASSERT_EQ(SetupSlotsReset(0), DbResult::Ok);
    int32_t slot = 0;
    EXPECT_EQ(SetupSlotAdd(slot), DbResult::NoRow) << "no highest slot to count from";
    EXPECT_EQ(slot, kNoSetupSlot);

    ASSERT_EQ(SetupSlotsReset(3), DbResult::Ok);
    // Slot 2 is the last of three, counted from 0. Most empty values are not zero, so a zeroed row
    // is not an empty slot.
    for (const auto& [field, empty] : {std::pair{"TGID"_cc, 1023},
                                       {"TOID"_cc, 1023},
                                       {"TTYP"_cc, 31},
                                       {"TDRI"_cc, -1},
                                       {"CGID"_cc, 3},
                                       {"DGID"_cc, 15},
                                       {"DISN"_cc, 7},
                                       {"UGID"_cc, -1},
                                       {"TDMA"_cc, 0},
                                       {"TLLD"_cc, 1}})
        EXPECT_EQ(Field(2, field), empty);
    // Slots 0 and 2 remain, so the next number is 2 + 1 = 3.
    ASSERT_EQ(SetupSlotDelete(1), DbResult::Ok);
    ASSERT_EQ(SetupSlotAdd(slot), DbResult::Ok);
    EXPECT_EQ(slot, 3) << "one above the highest, not the gap";

    ASSERT_EQ(SetupSlotFindFree(slot), DbResult::Ok);
    EXPECT_EQ(slot, 0);
    // These are all the slots that exist. The deleted number 1 does not count as free afterwards.
    for (const int32_t taken : {0, 2, 3})
        ASSERT_EQ(SetupSlotWriteTeam(taken, {.team = team, .source = team, .type = 0}), DbResult::Ok);
    EXPECT_EQ(SetupSlotFindFree(slot), kNoFreeSetupSlot);
    EXPECT_EQ(slot, kNoSetupSlot);
}

TEST_F(SetupSlots, AnAppliedSlotCopiesItsTeamOnceAndTakesItsPlace)
{
    ASSERT_EQ(SetupSlotsReset(1), DbResult::Ok);
    ASSERT_EQ(SetupSlotWriteTeam(0, {.team = team, .source = team, .type = 0}), DbResult::Ok);
    ASSERT_EQ(SetupSlotSetLoadFlag(0, SetupSource::CurrentDatabase), DbResult::Ok);
    const int32_t conference = DbValueOr(-1, "select CGID from TEAM where TGID = ?"_q, team);
    const int32_t players = Players(team);
    ASSERT_GT(players, 40);

    // The first mask picks the tables to copy, the second the ids to renew.
    const TeamCopyMasks masks{kTeamRow | kTeamPlayers, kNewTeamIds | kNewPlayerIds};
    ASSERT_EQ(SetupSlotCopyOne(0, masks), DbResult::Ok);
    const TeamId copy = Field(0, "TGID"_cc);
    EXPECT_NE(copy, team) << "a slot whose team is its source takes a free team id";
    EXPECT_EQ(Field(0, "TOID"_cc), team);
    EXPECT_EQ(Field(0, "TDMA"_cc), static_cast<int32_t>(masks.tables));
    EXPECT_EQ(Players(copy), players);
    EXPECT_EQ(Players(team), players);
    EXPECT_EQ(Field(0, "CGID"_cc), conference) << "the default conference is the team's own, written back";

    // TDMA already holds both table bits from the first apply. A repeated copy would show as a new
    // TGID or extra players.
    ASSERT_EQ(SetupSlotCopyOne(0, masks), DbResult::Ok);
    EXPECT_EQ(Field(0, "TGID"_cc), copy);
    EXPECT_EQ(Players(copy), players) << "the second apply copies nothing";

    // Clearing a mark also deletes the copied rows it stands for; the team row keeps its own bit.
    ASSERT_EQ(SetupSlotClearMarks(0, kTeamPlayers), DbResult::Ok);
    EXPECT_EQ(Players(copy), 0);
    EXPECT_EQ(Field(0, "TDMA"_cc), static_cast<int32_t>(kTeamRow));
    // The data goes first, while TGID still names the copy. Restoring the ids points the slot back
    // at the original team.
    ASSERT_EQ(SetupSlotsRemoveAllData(kAllTeamTables), DbResult::Ok);
    EXPECT_FALSE(DbExists("select * from TEAM where TGID = ?"_q, copy));
    ASSERT_EQ(SetupSlotsRestoreIds(), DbResult::Ok);
    EXPECT_EQ(Field(0, "TGID"_cc), team);
}

TEST_F(SetupSlots, SlotsOfTheNeverAppliedTypeCopyNothing)
{
    ASSERT_EQ(SetupSlotsReset(1), DbResult::Ok);
    // Type 5 instead of 0 is what keeps this slot from being copied, and skipping it still returns
    // Ok.
    ASSERT_EQ(SetupSlotWriteTeam(0, {.team = team, .source = team, .type = 5}), DbResult::Ok);
    ASSERT_EQ(SetupSlotSetLoadFlag(0, SetupSource::CurrentDatabase), DbResult::Ok);
    ASSERT_EQ(SetupSlotCopyAll({kTeamRow | kTeamPlayers, kNewTeamIds | kNewPlayerIds}), DbResult::Ok);
    EXPECT_EQ(Field(0, "TGID"_cc), team);
    EXPECT_EQ(Field(0, "TDMA"_cc), 0);
}

TEST_F(SetupSlots, HandlesOpenContextsUnderTheSmallestFreeIdAndCloseThem)
{
    TeamCopyHandle first;
    TeamCopyHandle second;
    ASSERT_EQ(TeamCopyHandleOpen(nullptr, first), DbResult::Ok);
    ASSERT_EQ(TeamCopyHandleOpen(nullptr, second), DbResult::Ok);
    EXPECT_EQ(first.context, 0);
    EXPECT_EQ(second.context, 1);
    TeamCopyContext* a = TeamCopyContextFind(first.context);
    TeamCopyContext* b = TeamCopyContextFind(second.context);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->ids, b->ids) << "contexts on one database share their ids";
    // Both contexts are on this database, and the search returns the one with id 0.
    EXPECT_EQ(TeamCopyContextFindByDatabase(a->database), a);

    // The lower id is closed first, leaving a gap below the open context 1, so 0 is the next free
    // id.
    TeamCopyHandleClose(first);
    EXPECT_EQ(first.context, kNoTeamCopyContext);
    EXPECT_EQ(TeamCopyContextFind(0), nullptr);
    EXPECT_EQ(TeamCopyContextFreeId(), 0);
    TeamCopyHandleClose(second);
    EXPECT_EQ(TeamCopyContextFindByDatabase(DbCurrentDatabase()), nullptr);
}

}  // namespace
}  // namespace franchise
