// The game interface's pass mode: its bits as a pass play starts and ends, the latch that only the live play sets,
// the forced mode of a linked match, and the receivers that the pass buttons name when the play names none; and the
// listeners of the controllers' messages.
#include "match/world/presnap/game_intf.h"

#include "match/control/joy_messages.h"
#include "match/flow/state/match_state.h"

#include <vector>

#include "../match_fixture.h"

namespace match {
namespace {

using namespace core::literals;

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

/// What the listeners heard, each as its own mark followed by the message.
std::vector<int32_t> heard;
void ListenA(int32_t port, int32_t action, float value)
{
    heard.insert(heard.end(), {1, port, action, static_cast<int32_t>(value)});
}
void ListenB(int32_t port, int32_t action, float value)
{
    heard.insert(heard.end(), {2, port, action, static_cast<int32_t>(value)});
}
void ListenC(int32_t, int32_t, float)
{
    heard.push_back(3);
}
void ListenD(int32_t, int32_t, float)
{
    heard.push_back(4);
}

TEST_F(GameIntf, EveryListenerHearsAControllerMessageUntilItStopsListeningAndAFourthFindsNoRoom)
{
    heard.clear();
    JoyMsgBroadcast(0, 1, 2.0f);  // before the block: nobody to call, and no harm
    ASSERT_NE(JoyMsgBlockRegister(kJoyMsgListeners), nullptr);
    uint32_t empty = 0;
    ASSERT_TRUE(MatchBlockChecksum("jmsg"_cc, empty));
    JoyMsgListen(ListenA);
    JoyMsgListen(ListenB);
    uint32_t two = 0;
    ASSERT_TRUE(MatchBlockChecksum("jmsg"_cc, two));
    EXPECT_NE(two, empty) << "the listeners are part of the match's state";
    JoyMsgBroadcast(4, 7, 1.0f);
    EXPECT_EQ(heard, (std::vector<int32_t>{2, 4, 7, 1, 1, 4, 7, 1})) << "the newest listener hears it first";

    JoyMsgListen(ListenC);
    JoyMsgListen(ListenD);
    heard.clear();
    JoyMsgBroadcast(0, 0, 0.0f);
    EXPECT_EQ(heard, (std::vector<int32_t>{3, 2, 0, 0, 0, 1, 0, 0, 0})) << "three listeners fill the block";

    JoyMsgUnlisten(ListenB);
    JoyMsgUnlisten(ListenD);  // never listening: nothing happens
    heard.clear();
    JoyMsgBroadcast(1, 2, 3.0f);
    EXPECT_EQ(heard, (std::vector<int32_t>{3, 1, 1, 2, 3}));
    JoyMsgRelease();
}

}  // namespace
}  // namespace match
