/*
 * Drives the help browser, the first-help popups with their seen marks, and the idle counter
 * through their ui functions, with no movie running. The state behind them outlives a test, so the
 * browser tests begin with a reset and the popup tests share a fixture that clears the marks on
 * both sides. A popup test reads the request in GenPopCurrent, and ClosePopup then plays the
 * movie's part by running the callback. Expected texts are looked up by key rather than written
 * out.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "franchise/data/text/ui_text.h"
#include "match/flow/phases/play_phase.h"
#include "support/match/quiet_match_phases.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/help_topics.h"

namespace {

// Returning data() builds the string up to the first zero byte, so the unused tail of the buffer
// is left out.
std::string Title()
{
    std::array<char, ui::kHelpTitleBytes> buffer{};
    ui::TutorialTitleText(buffer);
    return buffer.data();
}

std::string Body()
{
    std::array<char, ui::kHelpBodyBytes> buffer{};
    ui::TutorialBodyText(buffer);
    return buffer.data();
}

TEST(HelpBrowser, WalksFromTheRootIntoAGroupAndItsTopicAndBack)
{
    ASSERT_TRUE(ui::HelpBrowserReset());
    EXPECT_EQ(ui::HelpBrowserChildCount(), 9);
    EXPECT_FALSE(ui::HelpBrowserBack()) << "the root has no parent";
    EXPECT_EQ(ui::HelpChildText(0, 64), franchise::LookupUiText("TU17"));
    // The root's nine links are numbered 0 to 8, so 9 is the first index out of range.
    EXPECT_EQ(ui::HelpChildText(9, 64), "") << "past the last link";

    // Showing a link fills the title and body without entering it: the browser stays at the root,
    // so HelpSelectChild(0) below still picks the root's first link and finds its 16 topics.
    ui::HelpShowChild(0);
    EXPECT_EQ(Title(), franchise::LookupUiText("TU17")) << "a link shows its own texts";
    EXPECT_EQ(Body(), franchise::LookupUiText("18TU"));

    ui::HelpSelectChild(0);
    EXPECT_EQ(ui::HelpBrowserChildCount(), 16);
    // Cleared first, so that the 1 read below can only come from selecting the topic.
    ui::TutorialSetTextChanged(0);
    ui::HelpSelectChild(0);
    EXPECT_EQ(Title(), franchise::LookupUiText("CR36"));
    EXPECT_EQ(Body(), franchise::LookupUiText("TU43"));
    EXPECT_EQ(ui::TutorialTextChanged(), 1);
    EXPECT_EQ(ui::TutorialItemNumber(), 0);

    ASSERT_TRUE(ui::HelpBrowserBack());
    EXPECT_EQ(ui::HelpBrowserChildCount(), 16) << "hiding the topic keeps the group";
    ASSERT_TRUE(ui::HelpBrowserBack());
    EXPECT_EQ(ui::HelpBrowserChildCount(), 9);

    // Each group holds the number of topics its link promises.
    const int32_t counts[] = {16, 6, 9, 9, 31, 23, 8, 4, 5};
    // Selecting descends, so without a reset in each pass link 1 would be picked inside group 0.
    for (int32_t link = 0; link < 9; ++link) {
        ASSERT_TRUE(ui::HelpBrowserReset());
        ui::HelpSelectChild(link);
        EXPECT_EQ(ui::HelpBrowserChildCount(), counts[link]) << link;
    }
}

TEST(HelpBrowser, OutputCopiesAreCutAndTerminated)
{
    ASSERT_TRUE(ui::HelpBrowserReset());
    ui::HelpShowChild(0);
    // The filler makes a missing terminator visible: three bytes hold two characters and the zero.
    std::array<char, 3> small{'x', 'x', 'x'};
    ui::TutorialTitleText(small);
    EXPECT_EQ(std::string(small.data()), Title().substr(0, 2));
    std::array<char, 4> label{};
    // The result is not the number of characters copied: it is 6, while four bytes take only "ROS"
    // and the zero.
    EXPECT_EQ(ui::FileTypeLabel(1, label), 6);
    EXPECT_EQ(std::string(label.data()), "ROS");
    EXPECT_EQ(ui::FileTypeLabel(4, label), 3) << "another type writes nothing";
}

TEST(FirstHelp, MapsKindsAndScreens)
{
    // 167 is the answer for no topic: kind 5 gets it, and so do 8 and -1.
    const std::pair<int32_t, int32_t> kinds[] = {{0, 25},  {1, 24}, {2, 21}, {3, 26},  {4, 23},
                                                 {5, 167}, {6, 27}, {7, 22}, {8, 167}, {-1, 167}};
    for (const auto& [kind, topic] : kinds)
        EXPECT_EQ(ui::FirstHelpKindTopic(kind), topic) << kind;
    const std::pair<int32_t, int32_t> screens[] = {{30, 1}, {18, 2}, {114, 24}, {0, 26}, {200, 26}};
    for (const auto& [screen, index] : screens)
        EXPECT_EQ(ui::ScreenHelpIndex(screen), index) << screen;
    EXPECT_FALSE(ui::FirstHelpTopicSeen(167));
}

// A test may end with a request still up, so the teardown cancels it and the next test finds the
// popup idle.
class FirstHelpPopup : public ::testing::Test {
protected:
    void SetUp() override { ui::FirstHelpSeenReset(); }
    void TearDown() override
    {
        ui::GenPopCancelRequest();
        ui::FirstHelpSeenReset();
    }
};

/// The popup's close as the movie gives it: its request's callback hears the answer, and the request is gone.
void ClosePopup(uint8_t answer)
{
    // Taken before the cancel, which gives up the request it is read from.
    const ui::GenPopResultCallback callback = ui::GenPopCurrent().callback;
    ui::GenPopCancelRequest();
    ASSERT_NE(callback, nullptr);
    callback(answer);
}

// Heard is a plain function with nowhere to keep state, so the answers collect here and a test
// must clear them before use.
std::vector<uint8_t> heard;
void Heard(uint8_t answer)
{
    heard.push_back(answer);
}

TEST_F(FirstHelpPopup, AFoldedTopicShowsItsCellAndCountsAsSeenOnceClosed)
{
    // Topic 160 folds into 23, so closing its popup marks 23, and the later plain request for 23
    // is turned down as seen.
    ui::FirstHelpShowTopic(160);
    EXPECT_EQ(ui::GenPopCurrent().state, ui::GenPopState::Requested);
    EXPECT_EQ(ui::GenPopCurrent().body, franchise::LookupUiText("05HP"));
    EXPECT_FALSE(ui::FirstHelpTopicSeen(23)) << "not before the popup closes";
    ClosePopup(0);
    EXPECT_TRUE(ui::FirstHelpTopicSeen(23));
    EXPECT_TRUE(ui::FirstHelpSeen(4)) << "kind 4 is topic 23";

    ui::FirstHelpShowTopic(23);
    EXPECT_EQ(ui::GenPopCurrent().state, ui::GenPopState::Idle) << "a seen topic shows nothing";
    ui::FirstHelpShowTopicAlways(23);
    EXPECT_EQ(ui::GenPopCurrent().state, ui::GenPopState::Requested) << "unless shown always";
}

TEST_F(FirstHelpPopup, ShowOnceMarksAtOnceAndHandsTheCloseToTheCaller)
{
    heard.clear();
    // The mark has to come with the request, because the close runs Heard, which marks nothing.
    ui::FirstHelpShowTopicOnce(30, Heard);
    EXPECT_TRUE(ui::FirstHelpTopicSeen(30));
    ClosePopup(0);
    EXPECT_EQ(heard, std::vector<uint8_t>{0});
    ui::FirstHelpShowTopicOnce(30, Heard);
    EXPECT_EQ(ui::GenPopCurrent().state, ui::GenPopState::Idle);
}

TEST_F(FirstHelpPopup, AnAskedTopicIsMarkedOnCloseAndTheMatchReturnsToItsPlayCall)
{
    // Closing an asked topic moves the match to its play call, so the phases must be up before the
    // popup is answered.
    const match::test::QuietMatchPhases phases;
    ASSERT_TRUE(phases.Ready());
    ui::FirstHelpAsk(5);
    EXPECT_EQ(ui::GenPopCurrent().state, ui::GenPopState::Idle) << "kind 5 has no topic";
    ui::FirstHelpAsk(0);
    EXPECT_EQ(ui::GenPopCurrent().body, franchise::LookupUiText("HP93"));
    ClosePopup(0);
    EXPECT_TRUE(ui::FirstHelpTopicSeen(25));
    EXPECT_EQ(match::CurrentPlayPhase(), match::PlayPhase::PlayCall);
    ui::FirstHelpAsk(0);
    EXPECT_EQ(ui::GenPopCurrent().state, ui::GenPopState::Idle);
}

TEST_F(FirstHelpPopup, SeenBitsSurviveTheGameStateAndAResetClearsThem)
{
    // Topics 7 and 8 lie on either side of a byte boundary when bits are packed eight to a byte.
    // Each call marks its topic at once, so no popup has to be closed in between.
    for (int32_t topic : {0, 7, 8, 100, 166})
        ui::FirstHelpShowTopicOnce(topic, nullptr);
    ui::GenPopCancelRequest();
    ui::ScreenHelpMark(114, true);
    ui::ScreenHelpMark(30, true);
    ui::ScreenHelpMark(0, true);  // no screen help: nothing
    std::array<uint8_t, ui::kFirstHelpStateBytes> saved{};
    ASSERT_EQ(ui::FirstHelpStateWrite(saved), ui::kFirstHelpStateBytes);
    std::array<uint8_t, 4> tooSmall{};
    EXPECT_EQ(ui::FirstHelpStateWrite(tooSmall), 0u);

    // Wiped before the read, so whatever is marked afterwards came out of the saved bytes.
    ui::FirstHelpSeenReset();
    EXPECT_FALSE(ui::FirstHelpTopicSeen(7));
    EXPECT_FALSE(ui::ScreenHelpNeeded(114));
    ASSERT_EQ(ui::FirstHelpStateRead(saved), ui::kFirstHelpStateBytes);
    for (int32_t topic = 0; topic < ui::kFirstHelpTopicCount; ++topic) {
        const bool marked = topic == 0 || topic == 7 || topic == 8 || topic == 100 || topic == 166;
        EXPECT_EQ(ui::FirstHelpTopicSeen(topic), marked) << topic;
    }
    EXPECT_TRUE(ui::ScreenHelpNeeded(114));
    EXPECT_TRUE(ui::ScreenHelpNeeded(30));
    EXPECT_FALSE(ui::ScreenHelpNeeded(18));
    EXPECT_FALSE(ui::ScreenHelpNeeded(0));
    ui::ScreenHelpMark(30, false);
    EXPECT_FALSE(ui::ScreenHelpNeeded(30));

    // As a career save carries them: one record of the state list.
    core::ListedRecord* const records[] = {&ui::FirstHelpRecord()};
    std::array<uint8_t, 64> blob{};
    // Written after screen 30 was unmarked, so reading it back must return topic 166 and screen
    // 114 but leave 30 off.
    ASSERT_TRUE(core::WriteRecordList(blob, records));
    ui::FirstHelpSeenReset();
    ASSERT_TRUE(core::ReadRecordList(blob, records));
    EXPECT_TRUE(ui::FirstHelpTopicSeen(166));
    EXPECT_TRUE(ui::ScreenHelpNeeded(114));
    EXPECT_FALSE(ui::ScreenHelpNeeded(30));
}

TEST(AttractIdle, The900thIdleFrameStartsTheAttractModeAndCountsAgain)
{
    ui::AttractIdleReset();
    for (int32_t frame = 0; frame < 900; ++frame)
        ui::AttractIdleTick();
    // The count stands at 900 after 900 ticks; the next tick takes it back to 0.
    EXPECT_EQ(ui::AttractIdleCount(), 900);
    ui::AttractIdleTick();
    EXPECT_EQ(ui::AttractIdleCount(), 0);
}

}  // namespace
