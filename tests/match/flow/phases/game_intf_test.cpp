// The game interface's pass mode: its bits as a pass play starts and ends, the latch that only the live play sets,
// the forced mode of a linked match, and the receivers that the pass buttons name when the play names none.
#include "match/world/presnap/game_intf.h"

#include "../match_fixture.h"

namespace match {
namespace {

class GameIntf : public MatchFlowFixture {
protected:
    void SetUp() override
    {
        MatchFlowFixture::SetUp();
        ASSERT_NE(GameIntfRegister(), nullptr);
    }
    void TearDown() override
    {
        GameIntfRelease();
        MatchFlowFixture::TearDown();
    }
};

TEST_F(GameIntf, PassModeEndsAtTheThrowAndIsLatchedOnlyWhenItEndsInTheLivePlay)
{
    struct Case {
        PlayPhase phase;
        bool forced;
        bool latched;
    };
    const Case cases[] = {
        {PlayPhase::DuringPlay, false, true},
        {PlayPhase::DuringPlay, true, true},
        {PlayPhase::PostPlay, false, false},
        {PlayPhase::PrePlay, true, false},
    };
    for (const Case& c : cases) {
        GameIntfClearLatch();
        SetPlayPhase(0, c.phase);
        GameIntfPassModeSet(c.forced);
        EXPECT_TRUE(GameIntfPassModeOn());
        EXPECT_EQ(GameIntfPassModeForced(), c.forced);
        GameIntfPassModeEnd();
        EXPECT_FALSE(GameIntfPassModeOn());
        EXPECT_FALSE(GameIntfPassModeForced());
        EXPECT_EQ(GameIntfPassModeLatched(), c.latched) << static_cast<int32_t>(c.phase);
    }
    GameIntfPassModeEnd();
    EXPECT_FALSE(GameIntfPassModeLatched()) << "an end with the pass mode off latches nothing, and clears nothing";
}

TEST_F(GameIntf, OnTheLineUpAButtonOfAPlayWithoutReceiversNamesItsDefaultReceiver)
{
    // No play is called, so the play names no receiver for any button.
    SetPlayPhase(0, PlayPhase::PrePlay);
    const std::array<uint8_t, kPassButtons> defaults = {3, 5, 4, 2, 1};
    for (int32_t button = 0; button < kPassButtons; ++button) {
        EXPECT_EQ(GameIntfReceiverForButton(button, false), defaults[static_cast<size_t>(button)]) << button;
        EXPECT_EQ(ButtonForDefaultReceiver(defaults[static_cast<size_t>(button)]), button);
    }
    EXPECT_EQ(ButtonForDefaultReceiver(0), kPassButtons) << "the quarterback is nobody's default";
    EXPECT_EQ(GameIntfReceiverForButton(kPassButtons, false), kNoButtonReceiver);

    GameIntfPassModeSet(true);
    EXPECT_EQ(GameIntfReceiverForButton(0, false), kNoButtonReceiver) << "a forced pass mode names nobody unasked";
    EXPECT_EQ(GameIntfReceiverForButton(0, true), 3);

    GameIntfPassModeEnd();
    SetPlayPhase(0, PlayPhase::DuringPlay);
    EXPECT_EQ(GameIntfReceiverForButton(0, false), kNoButtonReceiver) << "a live pass play has its own receivers";
}

}  // namespace
}  // namespace match
