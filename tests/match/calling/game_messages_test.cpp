// The depth-chart edit message: built place by place, applied at once outside a linked match, and written into the
// match's depth chart only while a match runs: a place takes its new player, is emptied, or is added.
#include "match/flow/state/game_messages.h"

#include "franchise/data/game_state.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace match {
namespace {

using namespace tdb::literals;
using franchise::DbExec;
using tdb::DbResult;

constexpr int32_t kClub = 9;
constexpr int32_t kReceiver = 3;

class DepthChartMessages : public test::FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(tdb::AllowNoRow(DbExec("delete from DCGA where TGID = ? and PPOS = ?"_q, kClub, kReceiver)),
                  DbResult::Ok);
        for (int32_t depth = 0; depth < 2; ++depth)
            ASSERT_EQ(DbExec("insert into DCGA set TGID = ?, PPOS = ?, ddep = ?, PGID = ?"_q, kClub, kReceiver, depth,
                             100 + depth),
                      DbResult::Ok);
    }
    void TearDown() override
    {
        franchise::SetInGameRunning(false);
        FranchiseTest::TearDown();
    }
    /// The player at a place of the receivers' chart; -1 for an empty place.
    static int32_t At(int32_t depth)
    {
        int32_t player = -1;
        const DbResult read = DbExec("select PGID into ? from DCGA where TGID = ? and PPOS = ? and ddep = ?"_q, &player,
                                     kClub, kReceiver, depth);
        return read == DbResult::Ok ? player : -1;
    }
    /// Sends an edit of the receivers' places 0 to 3: a new player, emptied, added, and an empty one emptied again.
    static bool SendEdit()
    {
        std::unique_ptr<NetGameMessage> message = MakeGameMessageReceiver(GameMessageKind::DepthChart);
        EXPECT_NE(message, nullptr);
        if (message == nullptr)
            return false;
        EXPECT_EQ(message->PayloadSize(), 28u);
        DepthChartPayload payload(message->Payload());
        payload.Clear();
        payload.SetClub(kClub);
        payload.SetPosition(kReceiver);
        EXPECT_TRUE(payload.Add(0, 200));
        EXPECT_TRUE(payload.Add(1, kNoDepthPlayer));
        EXPECT_TRUE(payload.Add(2, 202));
        EXPECT_TRUE(payload.Add(3, kNoDepthPlayer));
        return message->Send();
    }
};

TEST_F(DepthChartMessages, AnEditReplacesEmptiesAndAddsPlacesOfTheMatchsChart)
{
    franchise::SetInGameRunning(true);
    ASSERT_TRUE(SendEdit()) << "outside a linked match the edit is applied as it is sent";
    EXPECT_EQ(At(0), 200);
    EXPECT_EQ(At(1), -1);
    EXPECT_EQ(At(2), 202);
    EXPECT_EQ(At(3), -1);
}

TEST_F(DepthChartMessages, NoMatchRunningLeavesTheChartAsItWas)
{
    ASSERT_TRUE(SendEdit());
    EXPECT_EQ(At(0), 100);
    EXPECT_EQ(At(1), 101);
    EXPECT_EQ(At(2), -1);
}

TEST_F(DepthChartMessages, AnEditHoldsSixPlacesAndAnEmptyOneChangesNothing)
{
    franchise::SetInGameRunning(true);
    std::array<std::byte, 28> bytes{};
    DepthChartPayload payload(bytes);
    payload.Clear();
    for (uint8_t depth = 0; depth < kDepthChartPlaces; ++depth)
        EXPECT_TRUE(payload.Add(depth, 300));
    EXPECT_FALSE(payload.Add(6, 300));
    EXPECT_EQ(ApplyDepthChartMessage(bytes), DbResult::Ok);
    EXPECT_EQ(At(0), 100) << "a payload with no club is empty";
    payload.SetClub(kClub);
    payload.SetPosition(kReceiver);
    EXPECT_EQ(ApplyDepthChartMessage(bytes), DbResult::Ok);
    for (int32_t depth = 0; depth < kDepthChartPlaces; ++depth)
        EXPECT_EQ(At(depth), 300) << depth;
}

}  // namespace
}  // namespace match
