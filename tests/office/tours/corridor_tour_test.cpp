// The corridor tour through the corridor's own input and frame update: group moves along both sides with their
// wrap and facing, pedestal picks within a group, the case view and the way back, and the questions that leave.
#include "office/tours/corridor_tour.h"

#include "office/interaction/hotspot_handlers.h"
#include "office/rooms/environment.h"
#include "office/tours/corridor_people.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace office {
namespace {

// The hooks below are lambdas without captures, so what they record and what they answer has to
// live at namespace scope. By default every screen is ready and every level shown; a test clears a
// flag to make the tour wait.
struct TourLog {
    bool screenReady = true;
    bool levelShown = true;
    std::vector<uint32_t> environments;
    std::vector<int32_t> closed;
    std::vector<int32_t> contexts;
    std::vector<int32_t> sounds;
    std::vector<std::string> popups;
    PopupAnswer answer = nullptr;
};
TourLog tl;

std::vector<int32_t> LitPedestals()
{
    // Numbers are gathered in ascending order, so a test can compare the whole list and also catch
    // a pedestal lit by mistake.
    std::vector<int32_t> lit;
    for (int32_t n = 0; n < kCorridorCases; ++n)
        if (CorridorPedestalLit(n))
            lit.push_back(n);
    return lit;
}

class CorridorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log is renewed before the hooks go in, so no flag or popup answer survives from the
        // test before.
        tl = TourLog{};
        CorridorHooks hooks;
        hooks.tryScreen = [](int32_t, int32_t, int32_t) { return tl.screenReady; };
        hooks.levelShown = [](int32_t) { return tl.levelShown; };
        hooks.switchEnvironment = [](uint32_t mask) { tl.environments.push_back(mask); };
        OfficeSetCorridorHooks(hooks);
        OfficeScreenHooks screens;
        screens.closeLevel = [](int32_t level) { tl.closed.push_back(level); };
        screens.setInputContext = [](int32_t context) { tl.contexts.push_back(context); };
        screens.playSound = [](int32_t sound) { tl.sounds.push_back(sound); };
        screens.popup = [](std::string_view title, std::string_view text, std::string_view, PopupAnswer answer) {
            tl.popups.push_back(std::string(title) + "/" + std::string(text));
            tl.answer = answer;
        };
        OfficeSetScreenHooks(screens);
        Corridor().Enter();
        // Input contexts set while entering are dropped, so a test can expect the list to be empty
        // until its own actions add to it.
        tl.contexts.clear();
    }
    void TearDown() override
    {
        (void)Corridor().Leave();
        // Leaving still runs with the recording hooks; only then are they replaced by empty ones.
        OfficeSetCorridorHooks({});
        OfficeSetScreenHooks({});
    }
    static OfficeEnvironment& Corridor() { return OfficeRoomAt(RoomIndex::Corridor); }
    static void Act(int32_t action, float value = 1.0f) { Corridor().OnAction(0, action, value); }
    static void Frames(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            Corridor().Update();
    }
};

TEST_F(CorridorTest, GroupsWrapAroundTheCorridorAndFaceItsSide)
{
    EXPECT_EQ(CorridorTourState(), TourState::Groups);
    Act(5);
    EXPECT_EQ(CorridorGroup(), 4);
    EXPECT_EQ(Corridor().FocusedStop(), 2);
    EXPECT_EQ(tl.sounds, std::vector<int32_t>{84});
    EXPECT_EQ(LitPedestals(), (std::vector<int32_t>{4, 5, 6, 7})) << "the new group's pedestals light up";
    // Two steps back go from 4 to 0 and then to 28, the first pedestal of the last group of four
    // among 32.
    Act(4);
    Act(4);
    EXPECT_EQ(CorridorGroup(), 28) << "past the first group the walk wraps to the far end";
    EXPECT_FALSE(CorridorFacing());
    EXPECT_EQ(Corridor().FocusedStop(), 1) << "the far side's last group is seen from the first stop";

    // A target one past either end comes round to the other end. 15 and 16 stay as they are and
    // mark the border: numbers below 16 are on the facing side. A target is not rounded to the
    // first of its four.
    const std::pair<int32_t, int32_t> wraps[] = {{-1, 31}, {32, 0}, {15, 15}, {16, 16}};
    for (const auto& [target, group] : wraps) {
        CorridorGoToGroup(target);
        EXPECT_EQ(CorridorGroup(), group) << target;
        EXPECT_EQ(CorridorFacing(), group < 16) << target;
    }
    CorridorGoToGroup(0);
    Act(3);
    EXPECT_EQ(CorridorGroup(), 31) << "crossing goes to the case opposite";
}

TEST_F(CorridorTest, StickMovesWaitForTheEntryAndMoveCooldowns)
{
    Act(16, 1.0f);
    EXPECT_EQ(CorridorGroup(), 0) << "the entry cooldown holds the stick";
    // The cooldowns are counted in frame updates, so running that many frees the stick.
    Frames(kCorridorEnterCooldown);
    Act(16, 1.0f);
    EXPECT_EQ(CorridorGroup(), 4);
    Act(16, 1.0f);
    EXPECT_EQ(CorridorGroup(), 4) << "one move, then a pause";
    Frames(kCorridorMoveCooldown);
    Act(16, -1.0f);
    EXPECT_EQ(CorridorGroup(), 0);
    Frames(kCorridorMoveCooldown);
    // The cooldown has already run out here, so the half deflection is refused for its size and
    // not for coming too early.
    Act(16, 0.5f);
    EXPECT_EQ(CorridorGroup(), 0) << "only a full deflection moves";
}

TEST_F(CorridorTest, ACaseIsViewedItsPedestalsPickedWithinTheGroupAndLeftAgain)
{
    CorridorGoToGroup(4);
    Act(7);
    EXPECT_EQ(CorridorTourState(), TourState::WaitCaseScreen);
    EXPECT_EQ(Corridor().FocusedStop(), 6) << "the first case of a group on the facing side";
    // With the screen refused, one frame still brings the Case state, but no input context is set.
    tl.screenReady = false;
    Frames(1);
    EXPECT_EQ(CorridorTourState(), TourState::Case) << "the case state follows even when its screen waits";
    EXPECT_TRUE(tl.contexts.empty());

    // Action 5, which moved by whole groups before, now moves by one pedestal: 4 to 5 here, then
    // 6, 7 and 7 again at the end of the group.
    Act(5);
    EXPECT_EQ(CorridorPedestal(), 5);
    EXPECT_EQ(LitPedestals(), std::vector<int32_t>{5}) << "only the picked pedestal is lit";
    Act(5);
    Act(5);
    Act(5);
    EXPECT_EQ(CorridorPedestal(), 7) << "the pick stays within the group";
    // Pedestal 3 belongs to the group 0 to 3, so a direct pick from group 4 to 7 is ignored as
    // well.
    CorridorPickPedestal(3);
    EXPECT_EQ(CorridorPedestal(), 7);

    tl.levelShown = false;
    Act(6);
    EXPECT_EQ(CorridorTourState(), TourState::Case) << "nothing to close yet";
    tl.levelShown = true;
    Act(6);
    EXPECT_EQ(tl.closed, std::vector<int32_t>{3});
    EXPECT_EQ(CorridorTourState(), TourState::WaitCorridorScreen);
    // The way out differs from the way in: the state does not move on until the corridor's screen
    // is ready, however many frames pass.
    tl.screenReady = false;
    Frames(3);
    EXPECT_EQ(CorridorTourState(), TourState::WaitCorridorScreen);
    tl.screenReady = true;
    Frames(1);
    EXPECT_EQ(CorridorTourState(), TourState::Groups);
}

TEST_F(CorridorTest, TheQuestionsLeaveForTheOfficeOrTheHallOnlyOnYes)
{
    // The office's questions show NO, then YES.
    constexpr int32_t kNo = 0;
    Act(6);
    ASSERT_EQ(tl.popups, std::vector<std::string>{"HL55/HL61"});
    // The answer function is taken out of the log before it is called, so each reply needs a
    // question that has just been asked and cannot reuse an earlier one.
    std::exchange(tl.answer, nullptr)(kNo);
    EXPECT_EQ(CorridorTourState(), TourState::Groups);
    EXPECT_TRUE(tl.environments.empty());
    Act(6);
    std::exchange(tl.answer, nullptr)(kPopupAnswerYes);
    EXPECT_EQ(CorridorTourState(), TourState::Leaving);
    EXPECT_EQ(tl.environments, std::vector<uint32_t>{kEnvOffice | kEnvMeetingRoom | kEnvWarRoom});

    // The hook only records the switch and the corridor stays entered, so the state is set back by
    // hand before the second question.
    CorridorSetTourState(TourState::Groups);
    Act(8);
    EXPECT_EQ(tl.popups.back(), "00TU/HL59");
    std::exchange(tl.answer, nullptr)(kPopupAnswerYes);
    EXPECT_EQ(tl.environments.back(), kEnvHall);
}

TEST_F(CorridorTest, ATeamScreenIsWaitedForAndClosedBackToTheCloseUp)
{
    CorridorWaitForScreen(65);
    tl.screenReady = false;
    Frames(2);
    EXPECT_EQ(CorridorTourState(), TourState::WaitTeamScreen);
    tl.screenReady = true;
    Frames(1);
    EXPECT_EQ(CorridorTourState(), TourState::TeamScreen);
    Act(6);
    EXPECT_EQ(tl.closed, std::vector<int32_t>{2});
    EXPECT_EQ(CorridorTourState(), TourState::WaitCloseUpScreen);
    // The screen flag is still true from above, so a single frame completes the wait.
    Frames(1);
    EXPECT_EQ(CorridorTourState(), TourState::CloseUp);
}

}  // namespace
}  // namespace office
