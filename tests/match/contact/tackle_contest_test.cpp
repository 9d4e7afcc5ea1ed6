// The tackle contest's terms: a knocked-down tackler halves his strength, a carrier in a spin takes a quarter off, no
// tackle is rolled outside live play, the strategy bonus is 20 below a full rating and 40 at it, and the last counted
// push fades frame by frame in the players' stage.
#include "match/assign/commands/assign_script.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/players_block.h"
#include "match/world/contact/tackle_contest.h"
#include "match/world/contact/tackle_measures.h"

#include "../world_fixture.h"

namespace match {
namespace {

class TackleContest : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_NE(ScrimmageInit(), nullptr);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        tackler_ = PlayerRecordAt(1, 2);
        carrier_ = PlayerRecordAt(0, 1);
        tackler_->position = {0, 0, 0};
        carrier_->position = {0, 1, 0};
    }
    void TearDown() override
    {
        ForgetPlayers();
        WorldFixture::TearDown();
    }
    void Head(FieldPlayer& player, uint8_t opcode) { player.script[0] = AssignmentCommand{{opcode, 0, 0, 0}}; }

    FieldPlayer* tackler_ = nullptr;
    FieldPlayer* carrier_ = nullptr;
};

TEST_F(TackleContest, TheTacklersAndTheCarriersStatesScaleTheStrength)
{
    EXPECT_EQ(TackleStateScale(*tackler_, *carrier_, 40), 40);
    Head(*tackler_, 10);
    EXPECT_EQ(TackleStateScale(*tackler_, *carrier_, 40), 20) << "a knocked-down tackler";
    Head(*tackler_, 0);
    Head(*carrier_, 35);
    // A carrier in his spin takes a quarter off, scaled by his side's skill: level 2 makes 10 into 11.
    EXPECT_EQ(TackleStateScale(*tackler_, *carrier_, 40), 29);
    EXPECT_EQ(TackleStateScale(*tackler_, *carrier_, -8), -8) << "a lost contest is left as it is";
}

TEST_F(TackleContest, NoTackleIsRolledOutsideLivePlay)
{
    EXPECT_EQ(TackleChance(tackler_, *carrier_, nullptr, 1), 0);
    TackleContact contact;
    contact.valid = 1;
    contact.other = tackler_->Handle();
    EXPECT_EQ(TackleChance(nullptr, *carrier_, &contact, 1), 0);
}

TEST_F(TackleContest, WithoutAnActiveStrategyThereIsNoBonus)
{
    EXPECT_EQ(TacklerStrategyBonus(*tackler_, 12), 12);
    EXPECT_EQ(CarrierStrategyBonus(*carrier_, *tackler_), 0);
}

TEST_F(TackleContest, TheLastCountedPushFadesFrameByFrameUntilAWeakerContactCountsAgain)
{
    static const std::array<AssignHandlerRow, 100> rows{};
    static const AssignTable table{100, kPlayerScriptSlots, rows.data()};
    AssignTablesCreate(kAssignKindCount);
    AssignRegisterTable(AssignKind::Player, &table);
    ASSERT_TRUE(ContactForceOk(*tackler_, 6.0f));
    // Twelve ticks of push at two ticks a frame: the record holds for six frames and is gone on the seventh.
    for (int32_t frame = 1; frame <= 6; ++frame) {
        PlayersThinkStage();
        EXPECT_NEAR(tackler_->tackle.pushValue, 6.0f - 0.5f * static_cast<float>(frame), 1e-4f) << "frame " << frame;
    }
    EXPECT_FALSE(ContactForceOk(*tackler_, 2.0f)) << "still above the faded push";
    PlayersThinkStage();
    EXPECT_EQ(tackler_->tackle.pushValue, 0.0f);
    EXPECT_TRUE(ContactForceOk(*tackler_, 2.0f)) << "the push has gone";
    AssignTablesDestroy();
}

}  // namespace
}  // namespace match
