// Defender reactions: a fake that a defender takes costs the kind its chance for later plays, the chance recovers a
// little each play, a defender already reacting ignores further events until his reaction ends, and a defender bites
// for certain on a route that he has learnt from the routes run against him.
#include "match/engine/coverage/reactions.h"

#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/flow/state/match_playbooks.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/setup/custom_ai.h"
#include "match/setup/playbook_records.h"

#include "../engine_fixture.h"

namespace match {
namespace {

class Reactions : public EngineStateTest {
protected:
    static constexpr int32_t kFake = 2;
    static constexpr int32_t kStop = 3;

    void SetUp() override
    {
        EngineStateTest::SetUp();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(RegisterReactionCounters());
        RegisterPlayerPlayStates();
        for (uint8_t side = 0; side < 2; ++side) {
            for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
                FieldPlayer& player = *PlayerRecordAt(side, index);
                player.position = {side == 0 ? -30.0f : 30.0f, 0, 0};
                player.script = {};
                player.ratings.fill(100);
            }
        }
    }
    void TearDown() override
    {
        ForgetPlayers();
        EngineStateTest::TearDown();
    }
    /// The passer faking at the line and a linebacker in zone coverage facing him, level with the faked receiver.
    static void StageFake()
    {
        FieldPlayer& passer = *PlayerRecordAt(0, 0);
        passer.position = {0, -5, 0};
        FieldPlayer& receiver = *PlayerRecordAt(0, 1);
        receiver.position = {2, -4, 0};
        FieldPlayer& backer = *PlayerRecordAt(1, 0);
        backer.position = {0, 3, 0};
        backer.heading = 0xC00000;
        backer.playingPosition = static_cast<uint8_t>(PositionCode::MLB);
        backer.script[0].bytes = {38, 0, 0, 0};
    }
    static uint16_t Chance(int32_t kind) { return (*DefenceReactionCounters())[static_cast<size_t>(kind)].chance; }
};

TEST_F(Reactions, ATakenFakeCostsItsChanceAndAPlayGivesSomeBack)
{
    StageFake();
    EXPECT_EQ(Chance(kFake), 100);
    TriggerReaction(kFake, PlayerRecordAt(0, 0), PlayerRecordAt(0, 1));
    EXPECT_EQ(Chance(kFake), 70);
    EXPECT_EQ((*DefenceReactionCounters())[kFake].count, 1);
    RecoverReactionCounters();
    EXPECT_EQ(Chance(kFake), 80);
    EXPECT_EQ((*DefenceReactionCounters())[kFake].count, 0);
    for (int32_t play = 0; play < 3; ++play)
        RecoverReactionCounters();
    EXPECT_EQ(Chance(kFake), 100);
}

TEST_F(Reactions, AnEventNobodyCanSeeCostsNothing)
{
    StageFake();
    PlayerRecordAt(1, 0)->heading = 0x400000;  // turned away from the passer
    TriggerReaction(kFake, PlayerRecordAt(0, 0), PlayerRecordAt(0, 1));
    EXPECT_EQ(Chance(kFake), 100);
    EXPECT_EQ((*DefenceReactionCounters())[kFake].count, 1);
}

TEST_F(Reactions, ADefenderAlreadyReactingIgnoresFurtherEvents)
{
    StageFake();
    FieldPlayer& backer = *PlayerRecordAt(1, 0);
    backer.flags |= kPlayerReactionDelay;
    EXPECT_FALSE(StartReaction(*PlayerRecordAt(0, 0), backer, kStop, PlayerRecordAt(0, 1)));
    backer.flags &= ~kPlayerReactionDelay;
    // A stop reaction needs a window's probability; without one the defender is not taken in.
    EXPECT_FALSE(StartReaction(*PlayerRecordAt(0, 0), backer, kStop, PlayerRecordAt(0, 1)));
}

TEST_F(Reactions, ADefenderBitesForCertainOnARouteHeHasLearnt)
{
    constexpr int32_t kRouteReadKind = 12;
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookPushSelection(0, 1, 0, 0, 0);
    FieldPlayer& receiver = *PlayerRecordAt(0, 1);
    PlaybookSelectionOf(0, 0)->play.players[receiver.index].role = 2;  // a route type of kind 1
    RouteMemoryReset();
    FieldPlayer& backer = *PlayerRecordAt(1, 0);
    backer.script[0].bytes = {22, 1, 0, 0};
    EXPECT_FALSE(StartReaction(receiver, backer, kRouteReadKind, nullptr)) << "a route he has not seen";
    // Run against him seven times, a route is known for certain to a defender of his recognition.
    for (int32_t play = 0; play < 7; ++play) {
        RouteMemoryNote(receiver, backer);
        RouteMemoryCommit();
    }
    EXPECT_TRUE(StartReaction(receiver, backer, kRouteReadKind, nullptr));
    RouteMemoryReset();
    PlaybookBlockRelease();
}

TEST_F(Reactions, AReactionEndsWhenItsCommandIsNoLongerAReactingOne)
{
    FieldPlayer& backer = *PlayerRecordAt(1, 0);
    backer.flags |= kPlayerReactionDelay;
    backer.script[0].bytes = {38, 0, 0, 0};
    CancelReactionIfIdle(backer);
    EXPECT_NE(backer.flags & kPlayerReactionDelay, 0u);
    backer.script[0].bytes = {16, 0, 0, 0};
    CancelReactionIfIdle(backer);
    EXPECT_EQ(backer.flags & kPlayerReactionDelay, 0u);
}

}  // namespace
}  // namespace match
