// The office's interaction handlers as the user reaches them: a select press on a hotspot of the entered office
// starts the handler, which asks for its screens, hints, sounds and character camera; the end puts the office HUD
// back. The screens are recorded through the hooks the shell binds.
#include "office/interaction/hotspot_handlers.h"

#include "office/interaction/help_hints.h"
#include "office/interaction/help_texts.h"
#include "office/tasks/todo_tree.h"
#include "render/screen/screen_transitions.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace office {
namespace {

using Screen = std::tuple<int32_t, int32_t, int32_t>;  // screen, level, mode

// Drives the office's handlers through an entered room and checks what they ask of the shell. The
// hooks write each request into one global record and answer the handlers' questions from it, so a
// test sets some fields before it acts and reads others afterwards. SetUp binds the hooks,
// installs the handlers and enters the office, then moves what the entry recorded into entered_,
// so a test starts with an empty record. Select starts an interaction from its hotspot's own stop,
// and OfficeEnvActivateFocus ends the one that is running.
struct Recorded {
    std::vector<Screen> screens;
    std::vector<int32_t> closed;
    std::vector<std::string> popups;
    // The callback of the latest popup; a test calls it with 0 or 1 to answer as the user would.
    PopupAnswer answer = nullptr;
    std::vector<int32_t> contexts;
    std::vector<int32_t> sounds;
    int32_t reinstalled = 0;
    // Set by the test: the screen the shell names for an object, whichever object is asked about.
    int32_t objectScreen = 0;
    // Written by the handlers through the set and clear hooks and read back by them, so a test can
    // also change it in mid-interaction to pretend that another screen has come up.
    int32_t currentObjectScreen = 0;
    int32_t computerFlags = 0;
    // The tests use 26 for skivor creation; 29 stands for ordinary play here.
    int32_t offFieldState = 29;
    bool popupUp = false;
    bool levelsIdle = true;
    bool meetingCharacters = false;
    int32_t rankFlashes = 0;
};
// Global because the hooks capture nothing and still have to reach it.
Recorded rec;

OfficeScreenHooks RecordingHooks()
{
    OfficeScreenHooks h;
    h.requestScreen = [](int32_t s, int32_t l, int32_t m) { rec.screens.emplace_back(s, l, m); };
    h.closeLevel = [](int32_t l) { rec.closed.push_back(l); };
    h.popup = [](std::string_view title, std::string_view text, std::string_view, PopupAnswer answer) {
        // Title and text are copied into one string, because the views need not outlive the call.
        // A popup without text leaves a trailing slash, as in "OR24/".
        rec.popups.push_back(std::string(title) + "/" + std::string(text));
        rec.answer = answer;
    };
    h.popupUp = [] { return rec.popupUp; };
    h.levelsIdle = [] { return rec.levelsIdle; };
    h.objectScreen = [](int32_t) { return rec.objectScreen; };
    h.setObjectScreen = [](int32_t s) { rec.currentObjectScreen = s; };
    h.currentObjectScreen = [] { return rec.currentObjectScreen; };
    h.clearObjectScreen = [] { rec.currentObjectScreen = 0; };
    h.setComputerFlags = [] { ++rec.computerFlags; };
    h.setInputContext = [](int32_t c) { rec.contexts.push_back(c); };
    h.reinstallInputContext = [] { ++rec.reinstalled; };
    h.playSound = [](int32_t s) { rec.sounds.push_back(s); };
    h.offFieldState = [] { return rec.offFieldState; };
    h.seasonManagerExists = [] { return true; };
    h.meetingCharactersPresent = [] { return rec.meetingCharacters; };
    h.rankFlash = [] { ++rec.rankFlashes; };
    return h;
}

// Finds the request at any place in the list and ignores order and repeats; tests that care about
// those compare the whole vector.
bool Has(const std::vector<Screen>& screens, const Screen& screen)
{
    return std::ranges::find(screens, screen) != screens.end();
}

class HandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The record is renewed before the hooks are bound and the room entered, so nothing from
        // an earlier test reaches the handlers' questions.
        rec = Recorded{};
        OfficeSetScreenHooks(RecordingHooks());
        OfficeSetCharacterCamera(&director_, &user_);
        OfficeInstallGameHandlers();
        OfficeHandlersReset();
        OfficeHotspotsReset();
        OfficeTodoCreate();
        OfficeHudHelp() = HudHelp{};
        // Set directly and not through OfficeHudHelpSetExists, which would also choose a line for
        // the bar.
        OfficeHudHelp().exists = true;
        // The office with every select object of its table in the scene, entered at the desk (stop 4).
        OfficeEnvironment& room = Office();
        room.Scene().clear();
        // The names stand in the order of the hotspot indices the tests use: 0 computer, 1
        // in-tray, 2 chair, 3 phone, 4 trophy case, 5 television.
        for (std::string_view name :
             {"SELECT_PC", "SELECT_INBOX", "select_Conver", "SELECT_PHONE", "SELECT_TROPHY", "SELECT_TV"}) {
            SceneEntry& entry = room.Scene().emplace_back();
            entry.name = name;
            entry.object = std::make_unique<OfficeSceneObject>();
        }
        room.Enter();
        // Several tests rely on starting at the desk, from which the computer, in-tray and phone
        // are used but the television is not.
        ASSERT_EQ(room.FocusedStop(), 4);
        // Keeps the entry's requests for the one test that checks them and empties the record, so
        // that later checks see only what the test itself caused.
        entered_ = std::exchange(rec, Recorded{});
    }
    // The room is left while hooks, handlers and to-do list still exist. The character camera must
    // be unbound because it points at members of this fixture, and a transition still running
    // would carry over into the next test.
    void TearDown() override
    {
        Office().Leave();
        Office().Scene().clear();
        OfficeTodoDestroy();
        OfficeSetScreenHooks({});
        OfficeSetCharacterCamera(nullptr, nullptr);
        OfficeSetHandlers({});
        render::ScreenTransitionRelease();
    }

    static OfficeEnvironment& Office() { return OfficeRoomAt(RoomIndex::Office); }
    // Focuses a hotspot from its own stop and presses select, as the controller does.
    void Select(int32_t hotspot)
    {
        OfficeEnvironment& room = Office();
        room.SetHotspots(room.Hotspots(), hotspot);
        // The camera must stand at the hotspot's own stop, or the press starts nothing. A failed
        // assertion here returns from this helper only, not from the calling test.
        ASSERT_TRUE(room.GoToCameraStop(room.Hotspots()[static_cast<size_t>(hotspot)].cameraStop, true));
        room.OnAction(0, static_cast<int32_t>(RoomAction::Select), 1.0f);
    }
    // The frame loop runs a started close-up transition to its end.
    static void FinishTransition() { render::ScreenTransitionRelease(); }
    [[nodiscard]] bool Queued(int32_t kind, uint8_t column, uint8_t row) const
    {
        // A request counts only if it is meant for this fixture's user character; kind, column and
        // row alone are not enough.
        return std::ranges::any_of(director_.Requests(), [&](const AnimRequest& r) {
            return r.kind == kind && r.column == column && r.row == row && r.character == &user_;
        });
    }

    OfficeAnimDirector director_;
    OfficeCharacter user_;
    Recorded entered_;  ///< what entering the office asked for
};

TEST_F(HandlerTest, EnteringARoomBringsUpItsScreensAndInputButNotDuringSkivorCreation)
{
    // The order counts: the screen on level 3 is asked for before the one on level 2.
    EXPECT_EQ(entered_.screens, (std::vector<Screen>{{15, 3, 0}, {41, 2, 0}}));
    EXPECT_EQ(entered_.contexts, std::vector<int32_t>{12});
    EXPECT_EQ(Office().Hotspots().size(), 6u);

    EXPECT_EQ(entered_.rankFlashes, 1) << "the user's office tells how his ranking has moved since he last came in";

    // The room is entered a second time in state 26. The record was emptied after the first entry,
    // so anything in it now would come from this one.
    rec.offFieldState = 26;
    Office().Enter();
    EXPECT_TRUE(rec.screens.empty());
    EXPECT_TRUE(rec.contexts.empty());
    EXPECT_TRUE(Office().Hotspots().empty()) << "the first day installs its own hotspots";
}

// The bar that the room's entry brings up says at once what the object in focus is, without a move of the focus,
// or, while the view rests away from it, how to get to it.
TEST_F(HandlerTest, ANewBarOverTheRoomSaysWhatTheObjectInFocusIsFor)
{
    const struct {
        int32_t focus;
        const char* hint;
        HudObjectPrompt prompt;
    } cases[] = {{0, "HD82", HudObjectPrompt::Computer},
                 {1, "HD84", HudObjectPrompt::Reports},
                 {3, "HD83", HudObjectPrompt::Phone},
                 // The television is used from a stop of its own: from the desk the line says how to get there.
                 {5, "HD88", HudObjectPrompt::None}};
    for (const auto& c : cases) {
        Office().SetHotspots(Office().Hotspots(), c.focus);
        // Taking the bar down and up again makes it new for each case; only the focus index
        // differs, and the camera stays at the desk.
        OfficeHudHelpSetExists(false);
        OfficeHudHelpSetExists(true);
        EXPECT_EQ(OfficeHudHelp().main, c.hint) << c.focus;
        EXPECT_EQ(OfficeHudHelp().objectPrompt, c.prompt) << c.focus;
    }
    // The line follows the view: turned away from the computer in focus and back again.
    Office().SetHotspots(Office().Hotspots(), 0);
    OfficeHudHelpSetExists(true);
    ASSERT_TRUE(Office().GoToCameraStop(5, true));
    EXPECT_EQ(OfficeHudHelp().main, "HD88");
    EXPECT_EQ(OfficeHudHelp().objectPrompt, HudObjectPrompt::None);
    ASSERT_TRUE(Office().GoToCameraStop(4, true));
    EXPECT_EQ(OfficeHudHelp().main, "HD82");
    // This hint belongs to no hotspot, so the move to stop 5, which gave HD88 a moment ago, must
    // now leave HD60 in place.
    OfficeShowHint(4, 0, false);
    ASSERT_TRUE(Office().GoToCameraStop(5, true));
    EXPECT_EQ(OfficeHudHelp().main, "HD60") << "a hint of its own stays while the view moves";

    // The war room's clipboard is used as the in-tray is, and the bar says that it opens the draft notebook.
    std::vector<Hotspot> warRoom(Office().Hotspots().begin(), Office().Hotspots().end());
    // The change is made on a copy, so the room's own table keeps its in-tray context.
    warRoom[1].helpContext = kDraftClipboardContext;
    Office().SetHotspots(warRoom, 1);
    ASSERT_TRUE(Office().GoToCameraStop(warRoom[1].cameraStop, true));
    OfficeHudHelpSetExists(false);
    OfficeHudHelpSetExists(true);
    EXPECT_EQ(OfficeHudHelp().main, "HDCH");
    EXPECT_EQ(OfficeHudHelp().objectPrompt, HudObjectPrompt::Notebook);

    // Takes the local hotspots out of the room before the vector is destroyed, and gives the case
    // of a room with no objects.
    Office().SetHotspots({}, -1);
    OfficeHudHelpSetExists(true);
    EXPECT_TRUE(OfficeHudHelp().main.empty()) << "a room without objects starts the bar with no line";
    EXPECT_FALSE(OfficeHudHelp().objectPrompt);
}

TEST_F(HandlerTest, TheComputerOpensBehindTheDeskFrameAndItsEndBringsBackTheOfficeHud)
{
    // The shell names screen 17 for the computer. Whether that screen is still current at the end
    // decides which of the two ways back is taken.
    rec.objectScreen = 17;
    Select(0);
    EXPECT_EQ(Office().InteractionState(), 1);
    EXPECT_EQ(OfficeGameHandlers().computer->busy, 1);
    EXPECT_TRUE(Has(rec.screens, {105, 1, 0}));
    // Level 2 holds the office's HUD screen, 41, which has to go before the computer's screen
    // comes up.
    EXPECT_EQ(rec.closed, std::vector<int32_t>{2});
    EXPECT_EQ(rec.sounds, std::vector<int32_t>{68});
    EXPECT_EQ(rec.computerFlags, 1) << "screen 17 needs the two UI flags";
    EXPECT_EQ(rec.currentObjectScreen, 17);
    EXPECT_EQ(OfficeHudHelp().main, "HD43") << "the hint of the computer's screen";
    EXPECT_TRUE(Queued(5, 2, 12)) << "the camera turns to the screen";
    EXPECT_EQ(OfficeCloseUpMode(), 8);

    render::ScreenTransitionRelease();
    // Cleared so that the list below holds only the end's own calls, first level 2 and then level
    // 1.
    rec.closed.clear();
    // The same call that starts a focused object ends it while the interaction state is 1.
    EXPECT_TRUE(OfficeEnvActivateFocus(Office()));
    EXPECT_EQ(Office().InteractionState(), 0);
    EXPECT_EQ(OfficeGameHandlers().computer->busy, 0);
    EXPECT_EQ(rec.closed, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(rec.currentObjectScreen, 0) << "its own screen was current, so the UI clears it";
    EXPECT_EQ(OfficeCloseUpMode(), 4) << "the camera returns to the hotspot's stop";
    EXPECT_NE(render::ScreenTransitionType(), render::TransitionType::None) << "behind a close-up transition";
    // The entry asked for screen 41 with mode 0 and its records were moved away, so a request with
    // mode 2 could only come from this end.
    EXPECT_FALSE(Has(rec.screens, {41, 2, 2})) << "the transition's landing brings the office back";
    EXPECT_TRUE(Queued(0, 255, 255)) << "the character camera is reset";
    render::ScreenTransitionRelease();

    // Another screen current: the office view is restored at once and the HUD comes back.
    Select(0);
    render::ScreenTransitionRelease();
    // Any value other than 17 will do: the end then finds that its own screen is no longer current
    // and skips the transition.
    rec.currentObjectScreen = 99;
    ASSERT_TRUE(OfficeEnvActivateFocus(Office()));
    EXPECT_TRUE(Has(rec.screens, {41, 2, 2}));
    EXPECT_EQ(rec.contexts.back(), 12);
}

// The fade of the way back holds the room hidden until its screens have settled; then the room fades in, and the
// hold, which tells the office of its camera's arrival on every frame, ends.
TEST_F(HandlerTest, TheWayBackFromTheComputerFadesInOnceTheScreensHaveSettled)
{
    rec.objectScreen = 17;
    Select(0);
    render::ScreenTransitionRelease();
    ASSERT_TRUE(OfficeEnvActivateFocus(Office()));
    ASSERT_EQ(render::ScreenTransitionType(), render::TransitionType::FadeOutToColourAndHold);
    // The levels are idle and no popup is up, so the unfinished fade is the only thing that can
    // hold the room back here.
    rec.levelsIdle = true;
    OfficeFadeInWhenSettled();
    EXPECT_EQ(render::ScreenTransitionType(), render::TransitionType::FadeOutToColourAndHold)
        << "a fade that has not reached its colour runs on";

    // Twenty ticks are enough for the fade to reach its colour; after that only the shell's state
    // decides.
    for (int frame = 0; frame < 20; ++frame)
        render::ScreenTransitionTick();
    ASSERT_EQ(render::ScreenTransitionType(), render::TransitionType::FadeOutToColourAndHold) << "it holds";
    struct Case {
        bool levelsIdle;
        bool popupUp;
        render::TransitionType after;
    };
    // The order matters: the first two cases must leave the hold untouched, and the last one ends
    // it, so nothing could be checked against the hold after it.
    for (const Case& c : {Case{false, false, render::TransitionType::FadeOutToColourAndHold},
                          Case{true, true, render::TransitionType::FadeOutToColourAndHold},
                          Case{true, false, render::TransitionType::FadeInFromColour}}) {
        rec.levelsIdle = c.levelsIdle;
        rec.popupUp = c.popupUp;
        OfficeFadeInWhenSettled();
        EXPECT_EQ(render::ScreenTransitionType(), c.after) << "levels idle " << c.levelsIdle << ", popup " << c.popupUp;
    }
    for (int frame = 0; frame < 20; ++frame)
        render::ScreenTransitionTick();
    EXPECT_EQ(render::ScreenTransitionType(), render::TransitionType::None) << "the fade-in ends by itself";
}

TEST_F(HandlerTest, ThePhoneSpinsForCallsOrMessagesAndAnswersMessagesAsCalls)
{
    InteractionHandler& phone = *OfficeGameHandlers().phone;
    EXPECT_EQ(phone.Pending(0), 0);
    ASSERT_TRUE(OfficeTodo()->Add(2, 2, 1));
    EXPECT_EQ(phone.Pending(0), 1) << "a call waits";
    // The call is removed first, so the next count can only come from the messages.
    ASSERT_TRUE(OfficeTodo()->Remove(2, 2, 1));
    ASSERT_TRUE(OfficeTodo()->Add(2, 3, 2));
    EXPECT_GT(phone.Pending(0), 0) << "messages wait";

    // The shell answers 52, yet 51 becomes current: the phone handler replaces the screen while
    // messages wait.
    rec.objectScreen = 52;
    Select(3);
    EXPECT_EQ(rec.currentObjectScreen, 51) << "with messages waiting the phone opens on the calls";
    EXPECT_TRUE(Has(rec.screens, {106, 1, 0}));
    EXPECT_EQ(OfficeHudHelp().main, "HD53");
    EXPECT_TRUE(Queued(4, 3, 10));
    EXPECT_EQ(phone.busy, 1);
}

TEST_F(HandlerTest, ThePhoneRingsOnlyInFocusWithCallsWaitingAndIsBusyWhileInUse)
{
    constexpr int32_t kPhone = 3;
    constexpr int32_t kComputer = 0;
    ASSERT_TRUE(OfficeTodo()->Add(2, 3, 1));
    // Passing the room its own hotspots again changes nothing but the focus.
    Office().SetHotspots(Office().Hotspots(), kComputer);
    EXPECT_FALSE(OfficePhoneInFocus());
    EXPECT_FALSE(OfficePhoneRinging()) << "a phone out of focus is not the one that rings";
    Office().SetHotspots(Office().Hotspots(), kPhone);
    EXPECT_TRUE(OfficePhoneInFocus());
    EXPECT_TRUE(OfficePhoneRinging());
    EXPECT_FALSE(OfficePhoneBusy());
    // With the focus left on the phone, removing the one waiting item is enough to stop the
    // ringing; focus and waiting work are both required.
    ASSERT_TRUE(OfficeTodo()->Remove(2, 3, 1));
    EXPECT_FALSE(OfficePhoneRinging()) << "nothing waits on it any more";

    Select(kPhone);
    EXPECT_TRUE(OfficePhoneBusy()) << "picked up";
    // Ends the call through the room, which clears the busy mark again.
    ASSERT_TRUE(OfficeEnvActivateFocus(Office()));
    EXPECT_FALSE(OfficePhoneBusy()) << "put down";
}

TEST_F(HandlerTest, TheInTrayWithNothingToReadShowsAPopupAndStartsNothing)
{
    // The state is remembered and compared, so the check does not depend on which value an idle
    // room has.
    const int32_t before = Office().InteractionState();
    Select(1);
    EXPECT_EQ(rec.popups, std::vector<std::string>{"OR24/"});
    EXPECT_EQ(Office().InteractionState(), before) << "the room is as it was";
    EXPECT_EQ(rec.reinstalled, 1) << "a refused start gives the input back";
    EXPECT_TRUE(rec.screens.empty());

    // The same press now succeeds although the to-do list is still empty, because people in the
    // office are reason enough to open the mail.
    rec.meetingCharacters = true;
    Select(1);
    EXPECT_TRUE(Has(rec.screens, {60, 2, 2})) << "with people in the office the mail opens";
    EXPECT_EQ(Office().InteractionState(), 1);
}

TEST_F(HandlerTest, NoInteractionStartsUnderAPopupOrWhileTheOfficeForbidsIt)
{
    rec.popupUp = true;
    Select(5);
    EXPECT_EQ(OfficeGameHandlers().television->busy, 0);
    // The count runs on through the test: 1 after the popup's refusal, 2 after the forbidden
    // start.
    EXPECT_EQ(rec.reinstalled, 1);
    rec.popupUp = false;
    OfficeSetInteractionAllowed(false);
    Select(5);
    EXPECT_EQ(OfficeGameHandlers().television->busy, 0);
    EXPECT_EQ(rec.reinstalled, 2);
    // Lifting the ban also restores state that other tests share. The third press then shows that
    // the two blocks alone had stopped the television.
    OfficeSetInteractionAllowed(true);
    Select(5);
    FinishTransition();
    EXPECT_EQ(OfficeGameHandlers().television->busy, 1);
    EXPECT_TRUE(Has(rec.screens, {56, 2, 0}));
    EXPECT_EQ(OfficeHudHelp().main, "HD55");
}

TEST_F(HandlerTest, DuringSkivorCreationAnEndLeavesTheScreensAlone)
{
    // State 26 is set after the room was entered; entering in that state would have left the
    // office without hotspots to select.
    rec.offFieldState = 26;
    Select(5);
    FinishTransition();
    ASSERT_TRUE(OfficeEnvActivateFocus(Office()));
    EXPECT_FALSE(Has(rec.screens, {41, 2, 2}));
    EXPECT_TRUE(rec.contexts.empty());
    // The interaction itself still ends properly; only the screens and the input context stay
    // untouched.
    EXPECT_EQ(OfficeGameHandlers().television->busy, 0);
}

TEST_F(HandlerTest, TheFirstDayInTrayAsksBeforeTheOfferLettersOpen)
{
    Office().SetHotspots(OfficeHotspotTable(HotspotTable::OfficeFirstDay), 1);
    OfficeSetIntroStep(13);
    // With the question pending, the press only raises the popup; the interaction starts later,
    // from the answer's callback.
    OfficeSetIntroInTrayQuestion(true);
    const int32_t before = Office().InteractionState();
    Select(1);
    ASSERT_EQ(rec.popups, std::vector<std::string>{"CC83/CC81"});
    EXPECT_EQ(Office().InteractionState(), before);
    // Asserted because the next line calls it, and a null callback would crash the whole test run.
    ASSERT_NE(rec.answer, nullptr);
    rec.answer(0);
    EXPECT_EQ(OfficeIntroStep(), 13) << "NO keeps the first day waiting";
    // The same callback is called again after the NO, which shows that a refusal uses nothing up.
    // YES moves the step from 13 to 14 and opens the mail.
    rec.answer(1);
    FinishTransition();
    EXPECT_EQ(OfficeIntroStep(), 14);
    EXPECT_TRUE(Has(rec.screens, {60, 2, 2}));
    EXPECT_EQ(Office().InteractionState(), 1);

    rec.closed.clear();
    ASSERT_TRUE(OfficeEnvActivateFocus(Office()));
    EXPECT_EQ(rec.closed, std::vector<int32_t>{2});
    // The first day's way back asks for screen 41 with mode 0, where the ordinary one uses 2.
    EXPECT_TRUE(Has(rec.screens, {41, 2, 0}));
    EXPECT_EQ(OfficeGameHandlers().firstDayInTray->busy, 0);
}

TEST_F(HandlerTest, TheFirstDayPhoneRingsOnlyAtItsStep)
{
    InteractionHandler& phone = *OfficeGameHandlers().firstDayPhone;
    // The step just before the call and the call's own step: Pending goes from 0 at step 5 to 1 at
    // step 6.
    OfficeSetIntroStep(5);
    EXPECT_EQ(phone.Pending(0), 0);
    OfficeSetIntroStep(6);
    EXPECT_EQ(phone.Pending(0), 1);
}

TEST_F(HandlerTest, TheTrophyCloseUpOpensItsDetailAndClosesBackToTheCase)
{
    Select(4);  // the trophy case, used from stop 6
    ASSERT_TRUE(OfficeTrophyCloseUpOpen());
    EXPECT_EQ(Office().FocusedStop(), 15);
    EXPECT_EQ(rec.contexts, std::vector<int32_t>{16});
    EXPECT_EQ(OfficeCloseUpMode(), 15);
    EXPECT_EQ(OfficeHudHelp().main, "HD59");

    // Argument 1 opens the detail and 0 goes back one level, so leaving from the detail takes two
    // calls: mode 24 to 15, then 15 to -1.
    OfficeTrophySubView(1);
    EXPECT_TRUE(Has(rec.screens, {44, 2, 0}));
    EXPECT_EQ(OfficeCloseUpMode(), 24);
    OfficeTrophySubView(0);
    EXPECT_EQ(OfficeCloseUpMode(), 15) << "back from the detail to the case";
    EXPECT_TRUE(OfficeTrophyCloseUpOpen());
    OfficeTrophySubView(0);
    EXPECT_FALSE(OfficeTrophyCloseUpOpen()) << "a second step back ends the close-up";
    // Four steps were taken (open, detail, back, close) but only three sounds are expected, so one
    // of the steps is silent.
    EXPECT_EQ(rec.sounds, (std::vector<int32_t>{79, 81, 83}));
    // The case moved the view to stop 15, and its end returns it to stop 6, from which it was
    // selected.
    EXPECT_EQ(Office().FocusedStop(), 6);
    EXPECT_EQ(Office().InteractionState(), 0);
    EXPECT_EQ(OfficeGameHandlers().trophyCase->busy, 0);
    EXPECT_EQ(OfficeCloseUpMode(), -1);
}

TEST_F(HandlerTest, AChairWithoutAPartnerHasNothingWaiting)
{
    EXPECT_EQ(OfficeGameHandlers().chair->Pending(0), 0);
    Select(2);
    EXPECT_EQ(OfficeGameHandlers().chair->busy, 0) << "no partner, so the chair does not stay busy";
    // Nothing was closed either, so the office HUD stays as it was.
    EXPECT_TRUE(rec.closed.empty());
}

}  // namespace
}  // namespace office
