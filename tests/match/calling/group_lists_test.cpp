// The team menu's lists: a bench group lists the side's best players of its positions who may play, leaving out those
// on the field and those holding out, at most twelve; the on-field group lists the eleven in player order; a group
// with nobody keeps the count of the list before.
#include "match/flow/state/group_lists.h"

#include "core/state/state_blocks.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/setup/match_teams.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace match {
namespace {

using namespace tdb::literals;
using franchise::DbExec;
using tdb::DbResult;

// Checks the menu lists against a small league built in the database for each test. SetUp opens a
// state group, registers the player records, loads the two teams and fills PLGA with players whose
// ratings are known. The tests then call BuildGroupList for a group and a side, and read the
// result back through GroupListPlayer and GroupListCount. The list and its count outlive a build,
// so the order of builds inside a test matters.
constexpr int32_t kHome = 9;
constexpr int32_t kAway = 6;
constexpr int32_t kWideReceiver = 3;
constexpr int32_t kTightEnd = 4;
constexpr int32_t kQuarterback = 0;
constexpr int32_t kFirstReceiverId = 2001;
constexpr int32_t kReceivers = 15;  ///< ids 2001..2015, rated 50..64
constexpr int32_t kTightEndId = 2020;
constexpr int32_t kHoldoutId = 2021;
constexpr int32_t kVisitorId = 2022;
constexpr int32_t kPasserId = 2023;
constexpr uint16_t kFirstOnFieldId = 3000;

class GroupLists : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }
    void SetUp() override
    {
        FranchiseTest::SetUp();
        // The registry is made before the group, and the group is opened before the players are
        // registered. TearDown drops the players and the teams first, then the group, then the
        // registry.
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 8,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, 4 << 20, 16});
        ASSERT_NE(group_, nullptr);
        core::OpenStateBlockGroup(*group_);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        // The table is emptied first so that the row inserted next is its only one. TeamDbLoad
        // runs after that, and the check on side 0 proves that the home club came from this row.
        ASSERT_EQ(DbExec("delete from GINF"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("insert into GINF set SGNM = 0, GHTG = ?, GATG = ?"_q, kHome, kAway), DbResult::Ok);
        ASSERT_EQ(TeamDbLoad(), DbResult::Ok);
        ASSERT_EQ(TeamDbTeamId(0), kHome);
        ASSERT_EQ(tdb::AllowNoRow(DbExec("delete from PLGA"_q)), DbResult::Ok);
        // Rating rises with the id: 2001 gets 50 and 2015 gets 64. The expected list can therefore
        // be written by counting ids down.
        for (int32_t n = 0; n < kReceivers; ++n)
            Add(kFirstReceiverId + n, kHome, kWideReceiver, 50 + n, 0);
        // The tight end outrates the receivers and must head their list. The holdout at 98 and the
        // visitor at 97 would come right behind him, so a missing filter shows up at the front of
        // the list.
        Add(kTightEndId, kHome, kTightEnd, 99, 0);
        Add(kHoldoutId, kHome, kWideReceiver, 98, 1);
        Add(kVisitorId, kAway, kWideReceiver, 97, 0);
        Add(kPasserId, kHome, kQuarterback, 96, 0);
        // The best receiver starts; the others on the field are no receivers of the table.
        for (uint8_t index = 0; index < kPlayersPerSide; ++index)
            PlayerRecordAt(0, index)->playerId = static_cast<uint16_t>(kFirstOnFieldId + index);
        // Index 0 becomes 2015, the best rated receiver, in place of id 3000. The other ten keep
        // ids from 3001 up, which have no row in PLGA.
        PlayerRecordAt(0, 0)->playerId = static_cast<uint16_t>(kFirstReceiverId + kReceivers - 1);
    }
    void TearDown() override
    {
        ForgetPlayers();
        TeamDbClear();
        core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }
    // Returns nothing because ASSERT_EQ can only be used in a function without a return value.
    static void Add(int32_t id, int32_t team, int32_t position, int32_t rating, int32_t holdout)
    {
        ASSERT_EQ(DbExec("insert into PLGA set PGID = ?, TGID = ?, PPOS = ?, POVR = ?, PFHO = ?"_q, id, team, position,
                         rating, holdout),
                  DbResult::Ok);
    }
    // Reads places until the first one without a player, so the result is in list order and its
    // length does not depend on GroupListCount.
    static std::vector<uint16_t> ListOf(int32_t side)
    {
        std::vector<uint16_t> ids;
        for (int32_t n = 0; GroupListPlayer(n, side) != kNoPlayerId; ++n)
            ids.push_back(GroupListPlayer(n, side));
        return ids;
    }

    core::StateBlockGroup* group_ = nullptr;
};

TEST_F(GroupLists, ABenchGroupListsItsTwelveBestWhoMayPlayAndAreNotOnTheField)
{
    BuildGroupList(static_cast<int32_t>(MenuGroup::Receivers), 0);
    std::vector<uint16_t> expected = {kTightEndId};
    // The start is 2001 + 15 - 2 = 2014, just below the starter. With the tight end already in,
    // eleven more fit, 2014 down to 2004, and 2003 is the thirteenth.
    for (int32_t id = kFirstReceiverId + kReceivers - 2; expected.size() < kBenchListLimit; --id)
        expected.push_back(static_cast<uint16_t>(id));
    EXPECT_EQ(ListOf(0), expected) << "no holdout, no starter, no visitor, and the thirteenth best left out";
    EXPECT_EQ(GroupListCount(), kBenchListLimit);
    EXPECT_EQ(GroupListPlayer(22, 0), kNoPlayerId);

    BuildGroupList(static_cast<int32_t>(MenuGroup::Passers), 0);
    EXPECT_EQ(ListOf(0), std::vector<uint16_t>{kPasserId});
    // Must follow the Passers build: the count of 1 expected below is the one that build left. An
    // empty list can thus stand beside a count that is not zero.
    BuildGroupList(static_cast<int32_t>(MenuGroup::Kickers), 0);
    EXPECT_TRUE(ListOf(0).empty());
    EXPECT_EQ(GroupListCount(), 1) << "a group with nobody keeps the count as it was";
}

TEST_F(GroupLists, ABenchListOutsideTheTeamMenuShowsThePlayersOnTheFieldAgain)
{
    // A height of 78 must give a scale of 78 / 72, about 1.083. The build is asked for side 0
    // only, yet both records must be updated.
    for (uint8_t side = 0; side < 2; ++side)
        PlayerRecordAt(side, 3)->height = 78.0f;
    BuildGroupList(static_cast<int32_t>(MenuGroup::Kickers), 0);
    for (uint8_t side = 0; side < 2; ++side)
        EXPECT_FLOAT_EQ(PlayerRecordAt(side, 3)->scale, 78.0f / 72.0f) << "both sides' figures, side " << int{side};
}

TEST_F(GroupLists, TheOnFieldGroupListsTheElevenInPlayerOrder)
{
    // The empty place is skipped and leaves no hole. Ten players remain, and the one at index 6,
    // id 3006, moves up to listed[5].
    PlayerRecordAt(0, 5)->playerId = kNoPlayerId;  // an empty place
    BuildGroupList(static_cast<int32_t>(MenuGroup::OnField), 0);
    const std::vector<uint16_t> listed = ListOf(0);
    ASSERT_EQ(listed.size(), kPlayersPerSide - 1u);
    EXPECT_EQ(listed[0], kFirstReceiverId + kReceivers - 1);
    EXPECT_EQ(listed[5], kFirstOnFieldId + 6);
    EXPECT_EQ(GroupListCount(), static_cast<int32_t>(kPlayersPerSide - 1));
    BuildGroupList(kMenuGroups, 0);
    EXPECT_EQ(ListOf(0).size(), kPlayersPerSide - 1u) << "another group leaves the list as it was";
}

}  // namespace
}  // namespace match
