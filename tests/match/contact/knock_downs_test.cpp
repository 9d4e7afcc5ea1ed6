// A tackle made without a pair animation, as when the pair catalogue has none for the contact: the carrier is knocked
// down with his run kept behind the reaction, and marked as tackled.
#include "match/assign/contact/knock_downs.h"
#include "match/engine/players/player_flags.h"

#include "core/math/angle.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/contact/static_collision.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"
#include "match/world/contact/tackle_contest.h"
#include "match/world/events/event_list.h"

#include "../engine_fixture.h"

namespace match {
namespace {

// SetUp registers this table by address, so it has to stay alive until TearDown destroys the
// assignment tables.
const AssignTable& kTable = AgreeingAssignTable();

constexpr uint8_t kRunWithBall = 1;
constexpr uint8_t kKnockDown = 10;

class TackleWithoutPair : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        // Init answers something other than Ok when the angle tables are already up. Keeping the
        // answer lets TearDown shut down just what this fixture started.
        ownsAngleMath_ = core::AngleMathInit() == core::ErrorCode::Ok;
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kTable);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(BallArrayRegister(1));
        ScrimSetOffenseSide(0);
        for (uint8_t side = 0; side < 2; ++side)
            for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
                FieldPlayer& player = *PlayerRecordAt(side, index);
                player.script = {};
                // Players stand 4 apart in x and the two sides 20 apart in y, so index 0 is at x =
                // -20 and index 1 at -16. The pair a test moves to the middle then has nobody else
                // near enough to confuse the contact.
                player.position = {-20.0f + 4.0f * index, side == 0 ? -10.0f : 10.0f, 0};
            }
        StartLivePlay();
        ASSERT_TRUE(IGStateCreateList());
    }
    // Undoes SetUp roughly from its last step back, with the base fixture last because the rest
    // was built on it.
    void TearDown() override
    {
        IGStateFreeList();
        IGStateReleaseRegistry();
        StopLivePlay();
        ForgetPlayers();
        AssignTablesDestroy();
        if (ownsAngleMath_)
            (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }

    bool ownsAngleMath_ = false;
};

TEST_F(TackleWithoutPair, TheCarrierIsKnockedDownKeepingHisRunAndMarkedTackled)
{
    FieldPlayer& carrier = *PlayerRecordAt(0, 1);
    carrier.position = {0, 0, 0};
    carrier.heading = core::kQuarterTurn;
    carrier.movementDirection = core::kQuarterTurn;
    // Byte 0 is the opcode and byte 2 the variant. The variant is 3 rather than 0 so that a run
    // rebuilt from a cleared command would fail the check on slot 1.
    carrier.script[0].bytes = {kRunWithBall, 0, 3, 0};
    BallGiveTo(*CurrentBall(), carrier);
    FieldPlayer& tackler = *PlayerRecordAt(1, 0);
    tackler.position = {0, 1.0f, 0};
    // The contact stage books the hit on the carrier's record, which names the tackler.
    ContactApply({0, -400.0f}, &tackler, carrier);
    // The contact alone credits nobody, so the tackler found after TackleMade must have been set
    // by that call.
    ASSERT_EQ(ScrimTacklerRef(), kNoEntity);

    TackleMade(carrier, carrier.playingPosition);

    EXPECT_EQ(ScrimTackler(), &tackler) << "the play credits the tackle to the opponent who made the contact";

    EXPECT_EQ(carrier.script[0].Opcode(), kKnockDown);
    // The knock-down goes in front of the run, which moves from slot 0 to slot 1 instead of being
    // overwritten.
    EXPECT_EQ(carrier.script[1].Opcode(), kRunWithBall) << "he runs on if he is not down";
    EXPECT_EQ(carrier.script[1].bytes[2], 3) << "with the variant his run had";
    EXPECT_NE(carrier.tackled, 0) << "marked tackled, which ends the play once he is down";
    EXPECT_EQ(carrier.flags & kPlayerLeftPocketByUser, 0u) << "a tackle says nothing of the pocket";
    EXPECT_EQ(BallHeldBy(&carrier), CurrentBall()) << "a knock-down is no fumble by itself";
}

TEST_F(TackleWithoutPair, AMissedTackleNamesTheOpponentTheCarrierLastTouched)
{
    FieldPlayer& carrier = *PlayerRecordAt(0, 1);
    carrier.position = {0, 0, 0};
    carrier.script[0].bytes = {kRunWithBall, 0, 0, 0};
    BallGiveTo(*CurrentBall(), carrier);
    FieldPlayer& tackler = *PlayerRecordAt(1, 0);
    tackler.position = {0, 1.0f, 0};
    ContactApply({0, -400.0f}, &tackler, carrier);
    // Drops whatever the set-up and the contact logged, so that the count of 1 below belongs to
    // TackleMissed.
    IGStateClearEvents();

    // No tackler is passed in. He has to be found through the contact that ContactApply booked on
    // the carrier.
    TackleMissed(carrier, carrier.playingPosition);

    ASSERT_EQ(IGStateCountCode(static_cast<int16_t>(EventCode::BrokenTackle)), 1);
    // Events are indexed from 0, so the newest one is at count - 1. The count asserted above
    // guarantees that the list is not empty here.
    const IGStateEvent* missed = IGStateEventAt(IGStateEventCount() - 1);
    ASSERT_NE(missed, nullptr);
    EXPECT_EQ(missed->detailA, carrier.Handle());
    EXPECT_EQ(missed->detailB, tackler.Handle()) << "the statistics credit the miss to the man who missed";
}

}  // namespace
}  // namespace match
