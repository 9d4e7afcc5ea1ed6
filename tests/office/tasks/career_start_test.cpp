// The first day's script walked as the user meets it: the movie and its popup, the call, the offers and the
// in-tray's question, up to the signing.
#include "office/tasks/career_start.h"

#include "core/memory/heap.h"
#include "office/interaction/help_hints.h"
#include "office/rooms/draw_layers.h"
#include "office/rooms/environment.h"

#include "office/interaction/hotspot_handlers.h"
#include "office/tasks/todo_tree.h"
#include "render/scene/game_objects.h"
#include "render/screen/screen_transitions.h"
#include "support/franchise/random_streams_scope.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace office {
namespace {

// Collects what the script asks of its services, and holds the replies that the services give
// back. It is a single object outside the fixture because the hooks are lambdas without captures,
// and SetUp replaces it with a fresh one.
struct Log {
    std::vector<std::string> movies;
    std::vector<std::string> popups;
    // The reply function of the latest popup, kept so that a test can answer at a moment of its
    // own choosing.
    PopupAnswer answer = nullptr;
    std::vector<std::pair<int32_t, int32_t>> screens;  // screen, level
    std::vector<int32_t> conversations;
    bool conversationBusy = false;
    bool hudShown = false;
    std::optional<int32_t> chosen;
    int32_t offField = 26;
};
Log logged;

class FirstDayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        logged = Log{};
        OfficeScreenHooks screens;
        screens.requestScreen = [](int32_t s, int32_t l, int32_t) { logged.screens.emplace_back(s, l); };
        screens.popup = [](std::string_view title, std::string_view text, std::string_view, PopupAnswer answer) {
            // Title and text are joined with a slash, so one string comparison covers both.
            logged.popups.push_back(std::string(title) + "/" + std::string(text));
            logged.answer = answer;
        };
        screens.offFieldState = [] { return logged.offField; };
        OfficeSetScreenHooks(screens);
        IntroServices intro;
        intro.playMovie = [](std::string_view file, int32_t part, int32_t, bool) {
            logged.movies.push_back(std::string(file) + ":" + std::to_string(part));
        };
        intro.startConversation = [](int32_t topic) { logged.conversations.push_back(topic); };
        intro.conversationBusy = [] { return logged.conversationBusy; };
        intro.hudShown = [] { return logged.hudShown; };
        intro.chosenTeam = [] { return logged.chosen; };
        OfficeSetIntroServices(intro);
        OfficeInstallGameHandlers();
        OfficeHandlersReset();
        OfficeIntroReset();
        OfficeTodoCreate();
        OfficeHudHelp() = HudHelp{};
        OfficeHudHelp().exists = true;
        OfficeEnvironment& room = OfficeRoomAt(RoomIndex::Office);
        // The room outlives a single test, so its scene is emptied before the test's objects go
        // in.
        room.Scene().clear();
        // The scene order does not give the hotspot numbers. The phone is third here, yet the
        // tests meet it as hotspot 3, with the computer as 0 and the in-tray as 1.
        for (std::string_view name : {"SELECT_PC", "SELECT_INBOX", "SELECT_PHONE", "NOTHING"}) {
            SceneEntry& entry = room.Scene().emplace_back();
            entry.name = name;
            entry.object = std::make_unique<OfficeSceneObject>();
        }
        // The room is entered after its scene has been filled, so that the objects are there when
        // it starts up.
        room.Enter();
    }
    void TearDown() override
    {
        render::ScreenTransitionRelease();
        OfficeRoomAt(RoomIndex::Office).Leave();
        OfficeRoomAt(RoomIndex::Office).Scene().clear();
        OfficeTodoDestroy();
        OfficeSetIntroServices({});
        OfficeSetScreenHooks({});
        OfficeSetHandlers({});
        // Tests that did not open the streams have no heap to shut down. Where there is one, the
        // streams close first, because they live in it.
        if (heapOpen) {
            streams.Close();
            core::MemShutdown();
        }
    }
    /// The offers draw their teams and terms from the game's streams, which live in the main heap. It is made only
    /// from here on, for without it the screen transitions, which cannot capture a window, end at once.
    void OpenRandomStreams()
    {
        constexpr uint32_t kMainHeapSize = 8u << 20;
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kMainHeapSize, 32}),
                  core::ErrorCode::Ok);
        // Set before the streams open, so that a failure there still leaves TearDown to shut the
        // heap down.
        heapOpen = true;
        ASSERT_NO_FATAL_FAILURE(streams.Open(5));
    }
    test::RandomStreamsScope streams;
    bool heapOpen = false;
    // Runs the script's frames until it stops moving on by itself.
    static void RunUntilWaiting()
    {
        for (int frame = 0; frame < 8; ++frame) {
            const int32_t step = OfficeIntroStep();
            OfficeIntroduction();
            if (OfficeIntroStep() == step)
                return;
        }
    }
    // The stored reply is emptied before it is called. A reply that brings up another popup can
    // then store a new one without losing it, and the same popup cannot be answered twice.
    static void Answer(int32_t answer)
    {
        ASSERT_NE(logged.answer, nullptr);
        std::exchange(logged.answer, nullptr)(answer);
    }
    // Releasing the transition also runs what was waiting for its end, which is how the script
    // gets from step 10 to 11 without a frame of its own.
    static void EndTransition() { render::ScreenTransitionRelease(); }
};

// Walks one script from start to signing, so each check relies on the state left by the ones
// before it and the blocks cannot be reordered.
TEST_F(FirstDayTest, TheMovieTheCallAndTheOffersLeadToTheInTraysQuestion)
{
    RunUntilWaiting();
    EXPECT_EQ(OfficeIntroStep(), 1);
    EXPECT_EQ(logged.movies, std::vector<std::string>{"TOVIKMOV.DAT:1"});
    // With no window to capture the cross-fade ends at once, and its end brings the welcome.
    ASSERT_EQ(logged.popups, std::vector<std::string>{"CC71/CC03"});
    EXPECT_EQ(std::ranges::find(logged.screens, std::pair{58, 2}), logged.screens.end())
        << "skivor creation waits behind the welcome";
    Answer(1);
    EXPECT_NE(std::ranges::find(logged.screens, std::pair{58, 2}), logged.screens.end())
        << "the welcome's answer brings up skivor creation";
    RunUntilWaiting();
    EXPECT_EQ(OfficeIntroStep(), 1) << "the first day waits while the skivor is made";
    (void)SkivorCreationDressed();  // the creation screen's accept; no database holds a skivor here
    EXPECT_EQ(OfficeIntroStep(), 2);

    RunUntilWaiting();  // the second movie, the phone focused, then the second popup
    EXPECT_EQ(logged.movies.back(), "TOVIKMOV.DAT:2");
    EXPECT_EQ(OfficeIntroStep(), 4);
    EXPECT_EQ(logged.popups.back(), "1tp0/1TP3");
    EXPECT_EQ(GetCurrentOfficeEnv().CurrentHotspot(), 3) << "the phone rings";
    Answer(1);

    // The popup's answer lets the script start the call, and it then stops at 6 until the
    // conversation reports that it is busy.
    RunUntilWaiting();
    EXPECT_EQ(logged.conversations, std::vector<int32_t>{32});
    EXPECT_EQ(OfficeIntroStep(), 6) << "waits for the call to start";
    // Hotspot 0 is the computer, which stands here for the objects shut off during the call.
    EXPECT_EQ(GetCurrentOfficeEnv().Hotspots()[0].disabled, 1) << "only the phone may be used";
    // The script has to see the conversation busy before it may take idle as finished. Otherwise a
    // call that has not yet begun would pass for one that is over. Busy moves 6 to 7, and idle
    // again moves 7 on to 10.
    logged.conversationBusy = true;
    RunUntilWaiting();
    EXPECT_EQ(OfficeIntroStep(), 7) << "and then for it to end";
    logged.conversationBusy = false;
    RunUntilWaiting();
    EXPECT_EQ(OfficeIntroStep(), 10);
    EndTransition();
    EXPECT_EQ(OfficeIntroStep(), 11);
    EXPECT_EQ(GetCurrentOfficeEnv().CurrentHotspot(), 0) << "the computer is focused";

    // Opened at the last moment before the offers are drawn, when the transitions that had to end
    // at once are already behind.
    ASSERT_NO_FATAL_FAILURE(OpenRandomStreams());
    logged.hudShown = true;
    RunUntilWaiting();
    EXPECT_NE(std::ranges::find(logged.screens, std::pair{15, 3}), logged.screens.end());
    EXPECT_EQ(logged.popups.back(), "CC81/CC82");
    // The waiting entry appears with the offers and is gone again once the script moves on, where
    // the same count must be 0.
    EXPECT_EQ(OfficeTodoCount8(1, 19), 1) << "the computer has the offers waiting";
    EXPECT_EQ(OfficeIntroStep(), 11) << "until the offers' screen asks to go on";
    // Once the bar is up it names the computer in focus; on the first day every object gives the office's own help.
    EXPECT_EQ(OfficeHudHelp().main, "HD85");
    EXPECT_EQ(OfficeHudHelp().objectPrompt, HudObjectPrompt::Computer);
    // Asks for the next step without taking it: the step changes in the frames that follow, from
    // 11 to 13.
    OfficeIntroRequestAdvance();
    RunUntilWaiting();
    EXPECT_EQ(OfficeIntroStep(), 13);
    EXPECT_EQ(OfficeTodoCount8(1, 19), 0);
    EXPECT_EQ(GetCurrentOfficeEnv().CurrentHotspot(), 1) << "the in-tray holds the letters";
    EXPECT_EQ(OfficeHudHelp().main, "HD85") << "the office's own help, with the in-tray in focus";
    EXPECT_EQ(OfficeHudHelp().objectPrompt, HudObjectPrompt::Reports);
    OfficeShowHint(6, 0, false);
    EXPECT_FALSE(OfficeHudHelp().objectPrompt) << "a hint of its own leaves the object's prompt as it was";

    // The in-tray's question, through the handler: YES moves the first day on to the signing.
    ASSERT_TRUE(GetCurrentOfficeEnv().GoToCameraStop(4, true));
    GetCurrentOfficeEnv().OnAction(0, 7, 1.0f);
    EXPECT_EQ(logged.popups.back(), "CC83/CC81");
    Answer(1);
    EXPECT_EQ(OfficeIntroStep(), 14);

    RunUntilWaiting();
    EXPECT_EQ(OfficeIntroStep(), 14) << "no team chosen yet";
    // A choice alone is not enough to leave step 14. No league is loaded in this fixture, so the
    // signing reports an error, which stays readable through OfficeIntroFailure.
    logged.chosen = 3;
    OfficeIntroduction();
    EXPECT_EQ(OfficeIntroStep(), 14) << "without a league the signing fails and the day waits";
    EXPECT_NE(OfficeIntroFailure(), franchise::DbResult::Ok);
}

TEST_F(FirstDayTest, TheLastStepsEndCreationAndBringTheOfficeUp)
{
    // Static so that the lambdas can count without captures. Static values survive a repeated run
    // of the test, hence the separate reset to 0 below.
    static int32_t ended = 0;
    static int32_t up = 0;
    ended = 0;
    up = 0;
    // Replaces the services from SetUp completely. Apart from these two hooks they are empty, so
    // the closing steps must run without a movie, a conversation or a chosen team.
    IntroServices intro;
    intro.creationEnd = [] { ++ended; };
    intro.officeManagerUp = [] { ++up; };
    OfficeSetIntroServices(intro);
    OfficeSetIntroStep(15);
    // Starts at 15 and goes on to 18, where the script stays until a request to advance arrives.
    RunUntilWaiting();
    EXPECT_EQ(OfficeIntroStep(), 18) << "the closing text waits for the screens";
    OfficeIntroRequestAdvance();
    RunUntilWaiting();
    EXPECT_EQ(OfficeIntroStep(), kIntroFinished);
    // Each hook must have run once, although RunUntilWaiting calls the script again after the step
    // that ends it.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(up, 1);
    OfficeIntroduction();
    EXPECT_EQ(ended, 1) << "nothing runs past the last step";
}

}  // namespace
}  // namespace office

namespace office {
namespace {

// Keeps the manager's calls as one list of words, so that a comparison checks their order as well
// as their presence.
struct ManagerLog {
    std::vector<std::string> calls;
    std::optional<int32_t> eventRoom;
    // Chooses between the two ways of loading: true reports the rooms ready within the call, false
    // leaves the start unfinished until OfficeManagerRoomsLoaded is called.
    bool loadsAtOnce = false;
};
ManagerLog ml;

TEST(OfficeManager, StartsAfterTheRoomsLoadAndRunsTheSeasonUnlessItsEventRoomIsUp)
{
    ml = ManagerLog{};
    ManagerHooks hooks;
    // The rooms count as not loaded throughout, so both starts below have to go through loadRooms.
    hooks.roomsLoaded = [] { return false; };
    hooks.loadRooms = [] {
        ml.calls.push_back("load");
        return ml.loadsAtOnce;
    };
    hooks.environmentBit = [](uint32_t bit) { ml.calls.push_back("bit " + std::to_string(bit)); };
    hooks.seasonEventRoom = [](uint32_t) { return ml.eventRoom; };
    hooks.seasonRun = [] { ml.calls.push_back("season runs"); };
    hooks.teamColours = [] { ml.calls.push_back("colours"); };
    hooks.directorFollow = [] { ml.calls.push_back("director"); };
    OfficeSetManagerHooks(hooks);
    static std::vector<int32_t> contexts;
    contexts.clear();
    OfficeScreenHooks screens;
    screens.setInputContext = [](int32_t c) { contexts.push_back(c); };
    OfficeSetScreenHooks(screens);

    // The input context is set at once, while the rest of the start waits: so far the list holds
    // nothing but the load.
    OfficeManagerStart(kEnvOffice);
    EXPECT_EQ(contexts, std::vector<int32_t>{14});
    EXPECT_EQ(ml.calls, std::vector<std::string>{"load"}) << "waits for the background load";
    // Finishes the start that was left waiting. The room's bit comes first, then the season, the
    // team's colours and the director.
    OfficeManagerRoomsLoaded();
    EXPECT_EQ(ml.calls, (std::vector<std::string>{"load", "bit 1", "season runs", "colours", "director"}));

    ml.calls.clear();
    ml.loadsAtOnce = true;
    // The event room is the same room that is started next, and in that case the season must not
    // run. Since loading now completes within the call, the remaining steps follow without a
    // second call.
    ml.eventRoom = static_cast<int32_t>(RoomIndex::MeetingRoom);
    OfficeManagerStart(kEnvMeetingRoom);
    EXPECT_EQ(ml.calls, (std::vector<std::string>{"load", "bit 2", "colours", "director"}))
        << "the season manager's event room resumes its task instead";
    OfficeSetManagerHooks({});
    OfficeSetScreenHooks({});
}

// The manager's start puts the room's two passes into the scene's list around its people: the opaque pass before
// whoever stands at the people's priority, the see-through pass after; the rooms' shutdown takes them out again.
struct LayerLog {
    // The layer hooks and the person's handler write to one list, so the order between them can be
    // compared.
    std::vector<std::string> drawn;
    render::GameObjList* list = nullptr;
};
LayerLog layerLog;

TEST(OfficeLayers, TheRoomsPassesFrameThePeopleOfTheSceneAndGoWithTheRooms)
{
    layerLog = LayerLog{};
    ASSERT_EQ(render::GameObjInit(render::kGameObjTypeCount), core::ErrorCode::Ok);
    layerLog.list = render::GameObjListMake(8, 0, nullptr, nullptr, 1, 0, render::kNoFixedStep);
    ASSERT_NE(layerLog.list, nullptr);
    constexpr uint32_t kPersonType = render::kObjSkivor;
    ASSERT_EQ(render::GameObjTypeRegister(kPersonType, sizeof(render::GameObj), 1, nullptr, nullptr),
              core::ErrorCode::Ok);
    // The person is handled in the same stage as the two passes. What is tested is therefore their
    // order within one stage, not the order of separate stages.
    render::GameObjListSetHandler(layerLog.list, kPersonType, kOfficeLayerStage, [](render::GameObj*, int32_t) {
        layerLog.drawn.emplace_back("person");
        return 0;
    });
    render::GameObj* person = render::GameObjListCreate(layerLog.list, kPersonType, 0, nullptr);
    ASSERT_NE(person, nullptr);
    OfficeLayerHooks between;
    between.afterOpaque = [] { layerLog.drawn.emplace_back("after the opaque pass"); };
    between.beforeSeeThrough = [] { layerLog.drawn.emplace_back("before the see-through pass"); };
    OfficeSetLayerHooks(between);

    ManagerHooks hooks;
    // With the rooms reported as loaded, the start runs to its end without a loadRooms hook.
    hooks.roomsLoaded = [] { return true; };
    OfficeSetManagerHooks(hooks);
    // No hook supplies a scene list yet. The start must get through this, and it must not put up
    // layers that have nowhere to go.
    OfficeManagerStart(kEnvOffice);
    EXPECT_FALSE(OfficeLayersUp()) << "no scene list, no layers";

    hooks.sceneObjects = [] { return layerLog.list; };
    OfficeSetManagerHooks(hooks);
    OfficeManagerStart(kEnvOffice);
    ASSERT_TRUE(OfficeLayersUp());
    // A repeated start must find the layers already up. The list then holds the person and the two
    // passes, three objects; a second pair would make five.
    OfficeManagerStart(kEnvOffice);
    EXPECT_EQ(render::GameObjListCount(layerLog.list, render::GameObjCount::Used), 3u) << "one pair, however often";
    // Runs the stage once by hand, so each entry appears a single time in the result.
    render::GameObjListRunStage(layerLog.list, 1, kOfficeLayerStage);
    EXPECT_EQ(layerLog.drawn,
              (std::vector<std::string>{"after the opaque pass", "person", "before the see-through pass"}));

    // Removes the two layer objects and leaves what others put into the list, so the count falls
    // from three to one.
    OfficeShutdownRooms();
    EXPECT_FALSE(OfficeLayersUp());
    EXPECT_EQ(render::GameObjListCount(layerLog.list, render::GameObjCount::Used), 1u) << "the person stays";
    // Registering the type anew works as a probe: it succeeds only if the shutdown gave the type
    // back, without which a later start could not register it.
    EXPECT_EQ(render::GameObjTypeRegister(kOfficeLayerOpaque, sizeof(render::GameObj), 1, nullptr, nullptr),
              core::ErrorCode::Ok)
        << "its types are free again";

    OfficeSetLayerHooks({});
    OfficeSetManagerHooks({});
    // The list is destroyed while the object system is still running, and the system is shut down
    // after it.
    render::GameObjListDestroy(layerLog.list);
    (void)render::GameObjShutdown();
}

}  // namespace
}  // namespace office
