// The blocker assignment on the players block: every free blocker proposes the rusher he scores best, a rusher
// goes to one blocker only, and the pair is linked (the blocker assigned, the rusher marked as blocked).
#include "match/engine/blocking/blocker_assignment.h"

#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/interaction_update.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"

#include "../engine_fixture.h"

#include <algorithm>
#include <set>

namespace match {
namespace {

class BlockerAssignment : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        RegisterBlockState();
        ResetInteractionLinks();
    }
    void TearDown() override
    {
        ForgetPlayers();
        EngineStateTest::TearDown();
    }
    /// Places the player and gives him one command at the head of his script.
    static FieldPlayer& Place(uint8_t side, uint8_t index, float x, float y, uint8_t command, uint8_t position)
    {
        FieldPlayer& player = *PlayerRecordAt(side, index);
        player.position = {x, y, 0};
        player.heading = side == 0 ? 0x400000 : 0xC00000;
        player.movementDirection = player.heading;
        player.script = {};
        player.script[0].bytes = {command, 0, 0, 0};
        player.playingPosition = position;
        player.rosterPosition = position;
        player.ratings.fill(150);
        return player;
    }
    /// Five linemen who pass block against the given rushers, the rest of both sides far away and idle.
    static void LineUp(int32_t rushers)
    {
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            Place(0, index, -20.0f + index, -30.0f, 0, static_cast<uint8_t>(PositionCode::WR));
            Place(1, index, 20.0f - index, 30.0f, 0, static_cast<uint8_t>(PositionCode::CB));
        }
        for (uint8_t index = 0; index < 5; ++index) {
            FieldPlayer& blocker = Place(0, index, -4.0f + 2.0f * index, -1.0f, 31, static_cast<uint8_t>(5 + index));
            SetPlayerBlockMode(blocker, BlockMode::PassBlock);
            SetEngagementState(blocker, EngagementState::Released);
        }
        for (int32_t index = 0; index < rushers; ++index)
            Place(1, static_cast<uint8_t>(index), -2.0f + 2.0f * static_cast<float>(index), 1.0f, 2, 12);
    }
};

TEST_F(BlockerAssignment, NoTwoBlockersTakeTheSameRusher)
{
    for (const int32_t rushers : {1, 3, 5, 7}) {
        ResetInteractionLinks();
        LineUp(rushers);
        AssignBlockersFrame();
        std::set<uint32_t> taken;
        int32_t linked = 0;
        for (uint8_t index = 0; index < 5; ++index) {
            const FieldPlayer& blocker = *PlayerRecordAt(0, index);
            if (PlayerEngagementState(blocker) != EngagementState::Assigned)
                continue;
            ++linked;
            EXPECT_TRUE(taken.insert(blocker.engagement.opponent).second) << rushers << " rushers, blocker " << +index;
            const FieldPlayer* rusher = EngagementPartner(blocker);
            ASSERT_NE(rusher, nullptr);
            EXPECT_EQ(PlayerEngagementState(*rusher), EngagementState::HasBlocker);
            EXPECT_EQ(rusher->engagement.opponent, blocker.Handle());
        }
        // A rusher too far across from every free blocker scores 0 for all of them and stays free.
        EXPECT_GE(linked, 1) << rushers << " rushers";
        EXPECT_LE(linked, std::min(rushers, 5)) << rushers << " rushers";
    }
}

TEST_F(BlockerAssignment, EachBlockerTakesTheRusherInFrontOfHim)
{
    LineUp(5);
    for (uint8_t index = 0; index < 5; ++index)
        PlayerRecordAt(1, index)->position = {-4.0f + 2.0f * index, 1.0f, 0};
    AssignBlockersFrame();
    for (uint8_t index = 0; index < 5; ++index)
        EXPECT_EQ(PlayerRecordAt(0, index)->engagement.opponent, PlayerRecordAt(1, index)->Handle()) << +index;
}

TEST_F(BlockerAssignment, AGuardOfTheNearestReceiverStillSplitsTheRushAtThePlaysAimPoint)
{
    // A blocker told to protect the nearest receiver measures the rushers from that receiver, but a lineman across
    // the play's aim point from him, more than three yards over, stays the other side's man: the receiver far out to
    // his side must not take the aim point's place in that test.
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookPushSelection(0, 1, 0, 0, 0);
    PlayRecord& play = PlaybookSelectionOf(0, 0)->play;
    play.typeCode = 1;     // a pass
    play.typeData[0] = 5;  // the first receiver slot holds player 5
    MarkPlayClassCacheDirty();
    constexpr uint8_t kProtectReceiver = 0x02;
    constexpr float kAimX = 0.0f;
    struct Case {
        float rusherX;
        bool acrossTheAim;
    };
    for (const Case c : {Case{1.5f, true}, Case{-5.5f, false}}) {
        ResetInteractionLinks();
        LineUp(0);
        Place(0, 5, -12.0f, -1.0f, 0, static_cast<uint8_t>(PositionCode::WR));
        FieldPlayer& guard = *PlayerRecordAt(0, 1);  // the left guard at x -2
        guard.script[0].bytes[2] = kProtectReceiver;
        // A steered rusher is listed whatever his script, which the list would otherwise read from the tables.
        Place(1, 0, c.rusherX, 1.0f, 2, static_cast<uint8_t>(PositionCode::DT)).flags |= kPlayerUserSteered;
        FreeBlockerList blockers{};
        FreeBlockerList defenders{};
        (void)BuildFreeBlockerList(blockers, {kAimX, ScrimBallSpot().y});
        BuildRusherList(defenders, kAimX, ScrimBallSpot().y, false);
        const auto find = [](const FreeBlockerList& list, const FieldPlayer& player) {
            return std::find_if(list.begin(), list.end(),
                                [&](const FreeBlockerRecord& r) { return r.player == &player; });
        };
        const auto blocker = find(blockers, guard);
        const auto rusher = find(defenders, *PlayerRecordAt(1, 0));
        ASSERT_NE(blocker, blockers.end());
        ASSERT_NE(rusher, defenders.end());
        const FieldPoint spot = ScrimBallSpot();
        const float score = PassProPairScore(*blocker, *rusher, kAimX, spot.y, spot.x, spot.y, 80.0f, false, false);
        if (c.acrossTheAim)
            EXPECT_EQ(score, 0.0f) << "a rusher at x " << c.rusherX;
        else
            EXPECT_GT(score, 0.0f) << "a rusher at x " << c.rusherX;
    }
}

}  // namespace
}  // namespace match
