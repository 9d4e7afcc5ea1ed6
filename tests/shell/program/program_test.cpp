// The real program, run in this process with no picture: it boots through its front-end states to the main menu
// on keys pressed into its input devices, quits as the menu's quit choice does, and leaves every module stopped and
// every heap empty. A setting changed on the way is in the INI file and is read again at the next start.

#include "first_day_hand.h"
#include "office_people.h"
#include "road_steps.h"

#include "audio/movie/movie_display.h"
#include "core/module/module_base.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/settings/settings.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/job_offers.h"
#include "franchise/office/mail/mail_inbox.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/tasks/meeting_scene.h"
#include "kiv/runtime/extension.h"
#include "office/interaction/hotspot_handlers.h"
#include "office/rooms/environment.h"
#include "office/tasks/career_start.h"
#include "office/tasks/todo_tree.h"
#include "pending/match_frame.h"
#include "platform/graphics/recording_device.h"
#include "platform/paths.h"
#include "platform/window/instance_lock.h"
#include "platform/window/keyboard_state.h"
#include "platform/window/window_events.h"
#include "render/device/graphics_settings.h"
#include "render/figures/head_skivors.h"
#include "render/figures/skivor_figures.h"
#include "render/figures/skivor_pairs.h"
#include "saves/save_client.h"
#include "shell/app/entry.h"
#include "shell/app/game_app.h"
#include "shell/app/glue_services.h"
#include "shell/app/program.h"
#include "shell/flow/career_start.h"
#include "shell/flow/game_flow.h"
#include "shell/flow/groups.h"
#include "shell/flow/match_hooks.h"
#include "shell/input/input_contexts.h"
#include "shell/modules/module_catalogue.h"
#include "shell/modules/module_work.h"
#include "shell/modules/office_hooks.h"
#include "tdb/result.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/keyboard_popup.h"
#include "ui/screens/screen_manager.h"
#include "ui/widgets/office/office_hud_refresh.h"

#include <cctype>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using namespace core::literals;
using road::MovieText;
using shell::Group;
using shell::State;

/// Ticks that the office runs in one state before a test looks at it.
constexpr uint64_t kOfficeTicks = 120;
/// A run that has not reached its menu by then has hung.
constexpr auto kMostTime = std::chrono::seconds(30);
/// A whole first day, played at a hand's pace, takes longer.
constexpr auto kMostFirstDayTime = std::chrono::seconds(240);
constexpr int32_t kChangedVolume = 42;
constexpr franchise::FourCc kMusicVolume = "OVMS"_cc;
constexpr franchise::FourCc kMasterVolume = "OVMA"_cc;
constexpr franchise::FourCc kSystemOptions = "SOPT"_cc;
/// Entries of the display-mode table.
constexpr int32_t kDisplayMode800x600x32 = 1;
constexpr int32_t kDisplayMode1280x1024x32 = 11;

std::filesystem::path TestFolder(const char* name)
{
    const auto folder = std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

/// Drives the front end as a player would: start on the title, then leave from the main menu.
struct Player {
    std::vector<State> states;
    uint64_t ticks = 0;
    bool hung = false;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::seconds mostTime = kMostTime;
    uint64_t ticksInState = 0;
    uint64_t titleTicks = 0;
    int32_t menuVisits = 0;
    bool onMenu = false;
    std::function<void()> atMenu;
    /// The menu choices made on the menu's successive visits; the run quits after the last.
    std::vector<shell::MainMenuChoice> choices;
    std::vector<State> officeStates;
    uint64_t officeTicks = 0;
    /// Called once the office has run for a while in one state.
    std::function<void()> inOffice;
    /// Called on every tick that the office runs.
    std::function<void()> everyOfficeTick;

    void Tick()
    {
        const State state = shell::GetGroupState(Group::MainFE);
        if (states.empty() || states.back() != state) {
            states.push_back(state);
            ticksInState = 0;
        }
        ++ticksInState;
        ++ticks;
        if (std::chrono::steady_clock::now() - start > mostTime) {
            hung = true;
            shell::RequestQuit();
        }
        road::PressThroughTitle(titleTicks);
        if (shell::IsGroupActive(Group::OffField)) {
            const State office = shell::GetGroupState(Group::OffField);
            if (officeStates.empty() || officeStates.back() != office) {
                officeStates.push_back(office);
                officeTicks = 0;
            }
            if (++officeTicks == kOfficeTicks && inOffice)
                inOffice();
            if (everyOfficeTick)
                everyOfficeTick();
        }
        if (state != State::FeMainMenu)
            onMenu = false;
        if (state == State::FeMainMenu && !onMenu && ticksInState > 10) {
            onMenu = true;
            if (atMenu && menuVisits == 0)
                atMenu();
            const size_t visit = static_cast<size_t>(menuVisits++);
            EXPECT_TRUE(shell::MainMenuChoose(
                static_cast<int32_t>(visit < choices.size() ? choices[visit] : shell::MainMenuChoice::Quit)));
        }
    }
};

class ProgramRun : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("STRANDEL_QUIET", "1", 1);
        home_ = TestFolder("ProgramRun");
        dataDir_ = home_ / "strandel";
        setenv("XDG_DATA_HOME", home_.c_str(), 1);
        platform::SetHostFolders(std::nullopt, dataDir_);
    }
    void TearDown() override
    {
        platform::ClearInjectedKeys();
        std::filesystem::remove_all(home_);
    }

    int Run(Player& player)
    {
        return shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = [&] { player.Tick(); }});
    }

    std::filesystem::path home_;
    std::filesystem::path dataDir_;
};

/// The intro is four seconds with a key frame each second: a machine so slow that the player skips to each key frame
/// still shows those.
constexpr int64_t kIntroFrames = 4;

TEST_F(ProgramRun, BootsToTheMenuQuitsAndKeepsASetting)
{
    Player first;
    std::u16string saveMessage;
    first.atMenu = [&] {
        ASSERT_EQ(franchise::SettingsWriteInt(kSystemOptions, kMusicVolume, kChangedVolume), tdb::DbResult::Ok);
        // The device of a run with no picture offers modes up to 1024 x 768.
        EXPECT_FALSE(shell::SetDisplayModeByIndex(kDisplayMode1280x1024x32)) << "stored, but the default is applied";
        EXPECT_FALSE(shell::SetDisplayModeByIndex(render::kDisplayModeEntries)) << "no such entry";
        EXPECT_TRUE(shell::SetDisplayModeByIndex(kDisplayMode800x600x32));
        saveMessage = saves::LookupMessageText(saves::SaveMessage::SaveSucceeded);
    };
    const int64_t framesBefore = audio::MovieDisplayFramesGiven();
    ASSERT_EQ(Run(first), shell::kExitNormal) << shell::FatalMessage().value_or("");
    ASSERT_FALSE(first.hung) << "the front end never left its menu";
    EXPECT_GE(audio::MovieDisplayFramesGiven() - framesBefore, kIntroFrames) << "the intro plays to its end first";

    const std::vector<State> journey = {State::FeFirstStart, State::FeFirstStartComplete, State::FeLoadingFirstload,
                                        State::FePressStart, State::FeAutoLoadCareer,     State::FeMainMenuStart,
                                        State::FeMainMenu,   State::FeExitProgram};
    EXPECT_EQ(first.states, journey);
    EXPECT_EQ(saveMessage, u"Your career has been saved.") << "the save prompts' texts are loaded with the menus";

    for (size_t i = 0; i < shell::kModuleCount; ++i) {
        const auto id = static_cast<shell::ModuleId>(i);
        const shell::ModuleCounts counts = shell::ModuleStartsAndStops(id);
        EXPECT_EQ(counts.starts, counts.stops) << shell::ModuleName(id);
        EXPECT_FALSE(shell::IsModuleRunning(id)) << shell::ModuleName(id);
    }
    EXPECT_EQ(shell::ModuleStartsAndStops(shell::ModuleId::DbGame).starts, 1u);
    EXPECT_EQ(shell::ModuleStartsAndStops(shell::ModuleId::Curve).starts, 0u);
    EXPECT_EQ(shell::HeapBlocksLeftAtShutdown(), 0u);

    std::ifstream ini(dataDir_ / "skivor.ini");
    std::stringstream text;
    text << ini.rdbuf();
    EXPECT_NE(text.str().find("Music Volume [0-99] = 42"), std::string::npos);
    EXPECT_NE(text.str().find("Screen Width [640-2048] = 800"), std::string::npos);
    EXPECT_NE(text.str().find("Colour Depth [16/32] = 32"), std::string::npos);

    Player second;
    int32_t volumeAtStart = -1;
    int32_t heightAtStart = -1;
    second.atMenu = [&] {
        volumeAtStart = franchise::SettingsReadInt(kSystemOptions, kMusicVolume);
        heightAtStart = franchise::SettingsReadInt(kSystemOptions, "ORSV"_cc);
    };
    ASSERT_EQ(Run(second), shell::kExitNormal) << shell::FatalMessage().value_or("");
    EXPECT_EQ(volumeAtStart, kChangedVolume);
    EXPECT_EQ(heightAtStart, 600) << "the display mode chosen in the menus";
}

TEST_F(ProgramRun, NewCareerReachesTheOfficeAndItsFirstDay)
{
    Player player;
    player.choices = {shell::MainMenuChoice::NewCareer};
    bool roomLoaded = false;
    int32_t introStep = -1;
    franchise::TeamId startingTeam = franchise::kNoTeam;
    uint32_t figures = 0;
    uint32_t heads = 0;
    bool pairUp = false;
    player.inOffice = [&] {
        roomLoaded = office::GetCurrentOfficeEnv().IsLoaded();
        introStep = office::OfficeIntroStep();
        startingTeam = office::SkivorCreationTeam();
        figures = render::SkivorFigureCount();
        heads = render::HeadSkivorCount();
        pairUp = render::SkivorPairEnabled(0);
        shell::RequestQuit();
    };
    ASSERT_EQ(Run(player), shell::kExitNormal) << shell::FatalMessage().value_or("");
    ASSERT_FALSE(player.hung);
    EXPECT_EQ(player.menuVisits, 1);
    // The menu hands over to skivor creation, and the office stays up in it: its rooms are loaded and the first
    // day's script has moved past its start.
    const std::vector<State> office = {State::OfLoadingSkivorCreation, State::OfSkivorCreation};
    EXPECT_EQ(player.officeStates, office);
    EXPECT_TRUE(roomLoaded);
    EXPECT_GT(introStep, 0);
    // Creation draws its starting team from the franchise that the menus opened.
    EXPECT_NE(startingTeam, franchise::kNoTeam);
    // The user's figure pair that the creation pages dress, and the one head skivor character, stand in the room.
    EXPECT_EQ(figures, 2u);
    EXPECT_EQ(heads, 1u);
    EXPECT_TRUE(pairUp);
    EXPECT_FALSE(shell::MainMenuChoose(shell::kMainMenuChoiceCount));
    EXPECT_EQ(shell::HeapBlocksLeftAtShutdown(), 0u);
}

TEST_F(ProgramRun, ACareerLeftForTheMenusIsClosedAndTheNextOneOpensAfresh)
{
    using namespace tdb::literals;
    Player player;
    player.choices = {shell::MainMenuChoice::NewCareer, shell::MainMenuChoice::NewCareer};
    // Two careers open one after the other, each at the pace of a run of its own.
    player.mostTime = 2 * kMostTime;
    constexpr std::string_view kMark = "MARKED";
    int32_t officeVisits = 0;
    std::string secondName;
    franchise::TeamId marked = franchise::kNoTeam;
    player.inOffice = [&] {
        if (officeVisits++ == 0) {
            // A mark in the first career's first team, and back to the menus as the office's quit does.
            marked = franchise::LeagueTeams().front();
            EXPECT_EQ(tdb::DbExec("update TEAM set TSNA = ? where TGID = ?"_q, std::string(kMark), marked),
                      tdb::DbResult::Ok);
            EXPECT_TRUE(shell::SetGroupState(Group::Loading, State::LoadingOfToFe));
            EXPECT_TRUE(shell::SetGroupState(Group::OffField, State::OfExitToMainFeNormal));
            return;
        }
        EXPECT_EQ(tdb::DbExec("select TSNA into ? from TEAM where TGID = ?"_q, &secondName, marked), tdb::DbResult::Ok);
        shell::RequestQuit();
    };
    ASSERT_EQ(Run(player), shell::kExitNormal) << shell::FatalMessage().value_or("");
    ASSERT_FALSE(player.hung);
    EXPECT_EQ(officeVisits, 2);
    EXPECT_EQ(player.menuVisits, 2);
    EXPECT_FALSE(secondName.empty());
    EXPECT_NE(secondName, kMark) << "the second career is a fresh franchise";
    EXPECT_EQ(shell::HeapBlocksLeftAtShutdown(), 0u);
}

/// The user skivor's row as the office finds it.
struct SignedRow {
    franchise::TeamId team = franchise::kNoTeam;
    int32_t salary = 0;
    int32_t length = 0;
    std::string firstName;
    std::string shortName;
    bool milestonesBegun = false;
};

SignedRow UserRow()
{
    using namespace tdb::literals;
    SignedRow row;
    const franchise::SkivorId skivor = franchise::FranUserSkivorId();
    EXPECT_EQ(franchise::DbExec(
                  "select TGID into ?, CSAL into ?, CCLN into ?, CRFN into ?, CLNA into ? from SKVR where CCID = ?"_q,
                  &row.team, &row.salary, &row.length, &row.firstName, &row.shortName, skivor),
              franchise::DbResult::Ok);
    int32_t owner = 0;
    row.milestonesBegun =
        franchise::DbExec("select CCID into ? from CMIL where CCID = ?"_q, &owner, skivor) == franchise::DbResult::Ok;
    return row;
}

// The whole first day with nothing but keys: the skivor is made page by page and accepted, the phone call is
// answered, the welcome mail read on the computer, the first offer letter in the in-tray accepted, and the office
// proper comes up. The user's row then holds the offering team and the offer's terms.
TEST_F(ProgramRun, ANewUserGoesThroughHisFirstDayAndSignsTheFirstOffer)
{
    Player player;
    player.choices = {shell::MainMenuChoice::NewCareer};
    player.mostTime = kMostFirstDayTime;
    FirstDayHand hand;
    bool creationList = false;
    std::optional<franchise::JobOfferTeam> offer;
    std::optional<SignedRow> signedRow;
    // Once the office proper is up, the season manager runs it: a few steps later it has a calendar and a task.
    constexpr int32_t kOfficeSteps = 400;
    int32_t officeSteps = 0;
    bool seasonActive = false;
    std::string seasonFailure;
    franchise::TaskType task{};
    uint32_t openObjects = 0;
    // In the office the first task is the first year's orientation: its guide welcomes the user at once, so the bar
    // does not ask whether he is done with it before he has heard him.
    bool asked = false;
    bool welcomed = false;
    // What the HUD counts while the welcome mail waits unread.
    std::string countsWithMailWaiting;
    player.everyOfficeTick = [&] {
        if (signedRow) {
            asked = asked || (ui::GenPopBusy() && MovieText("_root.OVERLAY_4.popupTitle") == "ARE YOU SURE?");
            welcomed = welcomed || MovieText("_root.OVERLAY_2.lineText").starts_with("WELCOME TO YOUR OFFICE");
            if (++officeSteps < kOfficeSteps)
                return;
            seasonActive = franchise::Season().IsActive();
            seasonFailure = franchise::Season().FailedStep();
            task = franchise::Season().GetTaskType();
            openObjects = franchise::GetInteractionMask();
            ExpectTheMeetingsPeople("the new career's orientation");
            shell::RequestQuit();
            return;
        }
        if (!hand.readMail && ui::GenPopBusy() && franchise::MailInbox::UnreadCount() > 0)
            countsWithMailWaiting = MovieText("_root.OVERLAY_3.countText");
        hand.Tick();
        // The creation screen shows the new career's pages, which begin with the profile.
        if (MovieText("_root.OVERLAY_2.pageText").find("PROFILE") != std::string::npos)
            creationList = true;
        if (!offer && franchise::JobOfferCount() > 0)
            offer = *franchise::JobOfferAt(0);
        if (shell::GetGroupState(Group::OffField) == State::OfEnvironment && !signedRow)
            signedRow = UserRow();
    };
    ASSERT_EQ(Run(player), shell::kExitNormal) << shell::FatalMessage().value_or("");
    ASSERT_FALSE(player.hung);
    EXPECT_TRUE(creationList);
    EXPECT_TRUE(hand.readMail);
    EXPECT_EQ(hand.mailSubject, "WELCOME TO THE LEAGUE") << "the first day's mail tells where the offers are";
    EXPECT_NE(countsWithMailWaiting.find("MAIL 1"), std::string::npos)
        << "the HUD counts the unread welcome: " << countsWithMailWaiting;
    // The day's steps come in their order, each waiting for the user where it should, and the day ends.
    ASSERT_GE(hand.introSteps.size(), 2u);
    EXPECT_EQ(hand.introSteps[0], 0);
    EXPECT_EQ(hand.introSteps[1], 1);
    EXPECT_TRUE(std::ranges::is_sorted(hand.introSteps));
    EXPECT_EQ(hand.introSteps.back(), office::kIntroFinished);
    ASSERT_TRUE(offer);
    ASSERT_TRUE(signedRow);
    EXPECT_EQ(signedRow->team, offer->team);
    EXPECT_EQ(signedRow->salary, static_cast<int32_t>(std::lround(offer->amount * 100)));
    EXPECT_EQ(signedRow->length, offer->length);
    EXPECT_TRUE(signedRow->milestonesBegun) << "his first contract starts his career's milestones";
    EXPECT_EQ(hand.naming, FirstDayHand::Naming::Done);
    EXPECT_EQ(signedRow->firstName, "Rowan") << "the name he typed is his";
    ASSERT_GT(signedRow->shortName.size(), 2u);
    EXPECT_EQ(signedRow->shortName.substr(0, 2), "R.") << "his short name is his initial and his last name";
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(signedRow->shortName[2]))) << signedRow->shortName;
    EXPECT_TRUE(seasonActive);
    EXPECT_EQ(seasonFailure, "");
    EXPECT_EQ(task, franchise::TaskType::Orientation);
    EXPECT_NE(openObjects, 0u) << "the computer's programs open with the season's task";
    EXPECT_TRUE(welcomed) << "the guide's welcome is on the talk's screen";
    EXPECT_FALSE(asked) << "the orientation is not over before it has begun";
    EXPECT_FALSE(ui::OfficeTaskPromptShown());
    EXPECT_EQ(shell::HeapBlocksLeftAtShutdown(), 0u);
}

// The first day's call is held over the phone, on the talk's screen. Once the day is over the phone is the
// office's again: picked up, it opens its directory, not the screen of a call that has ended, and Escape hangs up
// and gives the office its bar back.
TEST_F(ProgramRun, AfterTheFirstDayThePhoneOpensItsDirectoryAndEscapeHangsUp)
{
    constexpr int32_t kPhoneHotspot = 3;
    constexpr int32_t kDirectoryScreen = 52;
    Player player;
    player.choices = {shell::MainMenuChoice::NewCareer};
    player.mostTime = kMostFirstDayTime;
    FirstDayHand hand;
    int32_t focusedAtPickUp = -1;
    bool directory = false;
    bool talk = false;
    bool hungUp = false;
    bool dayOver = false;
    const auto currentHotspot = [] { return office::GetCurrentOfficeEnv().CurrentHotspot(); };
    // The first year begins with the orientation: its guide's welcome is answered, the user asks to end the walk,
    // and the office's question whether he is done with it is answered yes, so that the office is his own; a notice
    // that comes up on the way is read.
    hand.aside = [&]() -> std::optional<road::Keys> {
        if (!dayOver || !ui::GenPopBusy() || road::MovieText("_root.OVERLAY_4.button0.label").empty())
            return std::nullopt;
        if (road::PopupTitle() == "ARE YOU SURE?")
            return road::Keys{road::kRightKey, road::kEnterKey};
        return road::Keys{road::kEnterKey};
    };
    hand.Add({
        {"the guide's welcome", [] { return road::Level2("lineText").starts_with("WELCOME TO YOUR OFFICE"); },
         [] { return road::Keys{road::kEnterKey}; }},
        // The walk asks nothing after its talks: the user asks to end it with the advance key.
        {"the walk, ended by the user",
         [] {
             return road::InOffice() && franchise::CurrentTaskType() == franchise::TaskType::Orientation &&
                    shell::GetInputContext() == shell::InputContext::Office && !ui::GenPopBusy();
         },
         [] { return road::Keys{road::kNextTaskKey}; }},
        // From the computer, the phone is the last object to the right.
        {"the phone",
         [] { return road::InOffice() && franchise::CurrentTaskType() != franchise::TaskType::Orientation; },
         [&] {
             if (currentHotspot() != kPhoneHotspot) {
                 hand.again = true;
                 return road::Keys{road::kRightKey};
             }
             focusedAtPickUp = currentHotspot();
             return road::Keys{road::kEnterKey};
         }},
        {"what the phone opens",
         [] {
             return ui::ScreenLevelsIdle() && ui::ScreenLevelStateOf(road::kScreenLevel) == ui::LevelState::Shown &&
                    !road::InOffice();
         },
         [&] {
             directory = road::ScreenShown(kDirectoryScreen);
             talk = road::ScreenShown(road::kTalkScreen);
             return road::Keys{road::kEscapeKey};
         }},
        {"the office after hanging up",
         [] { return road::InOffice() && shell::GetInputContext() == shell::InputContext::Office; },
         [&] {
             hungUp = true;
             shell::RequestQuit();
             return road::Keys{};
         }},
    });
    player.everyOfficeTick = [&] {
        // A key the day was pressing when it ended is let go.
        if (!dayOver && shell::GetGroupState(Group::OffField) == State::OfEnvironment) {
            dayOver = true;
            hand.LetGo();
        }
        hand.Tick();
    };
    ASSERT_EQ(Run(player), shell::kExitNormal) << shell::FatalMessage().value_or("");
    EXPECT_FALSE(player.hung) << "the road stopped short of its end";
    EXPECT_EQ(hand.introSteps.back(), office::kIntroFinished);
    EXPECT_EQ(focusedAtPickUp, kPhoneHotspot);
    EXPECT_TRUE(directory) << "the phone opens its directory";
    EXPECT_FALSE(talk) << "the first day's call is over";
    EXPECT_TRUE(hungUp) << "Escape hangs up and the office has its bar and input back";
    EXPECT_EQ(shell::HeapBlocksLeftAtShutdown(), 0u);
}

TEST_F(ProgramRun, TheSettingsScreenShowsTheCatalogueAndAKeyChangesAnOption)
{
    // The first option, in focus when the screen opens, is the master volume, which a press to the right raises by
    // five.
    const std::string label = "_root.OVERLAY_2.line1.label";
    const std::string value = "_root.OVERLAY_2.line1.value";
    int32_t before = -1;
    int32_t after = -1;
    std::string shownLabel;
    std::string shownBefore;
    std::string shownAfter;
    Player player;
    player.choices = {shell::MainMenuChoice::Settings};
    bool backOnMenu = false;
    road::Hand hand;
    hand.steps = {
        {"the settings", [&] { return ui::ScreenLevelsIdle() && !road::MovieText(label).empty(); },
         [&] {
             before = franchise::SettingsReadInt(kSystemOptions, kMasterVolume);
             shownLabel = road::MovieText(label);
             shownBefore = road::MovieText(value);
             return road::Keys{road::kRightKey};
         }},
        // Escape goes back to the menu, where the player quits.
        {"the raised volume", [] { return true; },
         [&] {
             after = franchise::SettingsReadInt(kSystemOptions, kMasterVolume);
             shownAfter = road::MovieText(value);
             return road::Keys{road::kEscapeKey};
         }},
        {"the menu again", [] { return true; },
         [&] {
             backOnMenu = !road::Level2("choiceTitle").empty();
             return road::ChooseOnMainMenu(shell::MainMenuChoice::Quit);
         }},
    };
    const auto settingsTick = [&] {
        player.Tick();
        if (player.menuVisits == 1)
            hand.Tick();
    };
    const int code = shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = settingsTick});
    ASSERT_EQ(code, shell::kExitNormal) << shell::FatalMessage().value_or("");
    EXPECT_EQ(shownLabel, "MASTER VOLUME") << "the label is the catalogue's, without its range";
    EXPECT_EQ(shownBefore, std::to_string(before));
    EXPECT_EQ(after, std::min(before + 5, 99));
    EXPECT_EQ(shownAfter, std::to_string(after)) << "the row shows the stored value";
    EXPECT_TRUE(backOnMenu) << "Escape goes back to the main menu";
    EXPECT_FALSE(player.hung);
}

int32_t promptAnswer = -1;
int32_t promptArgument = -1;

TEST_F(ProgramRun, TheLoadResultPromptOffersFourAnswersAndTheLastClosesIt)
{
    std::string title;
    std::string buttons;
    std::string expectedButtons;
    bool asked = false;
    bool answered = false;
    Player player;
    // The menu stays up behind the prompt: its first visit opens the settings, which leave the front end's state
    // as it is.
    player.choices = {shell::MainMenuChoice::Settings};
    const auto promptTick = [&] {
        player.Tick();
        if (player.menuVisits != 1 || answered)
            return;
        if (!asked) {
            asked = true;
            shell::LoadResultPrompt(
                [](int32_t answer, int32_t argument) {
                    promptAnswer = answer;
                    promptArgument = argument;
                },
                7);
            expectedButtons = franchise::LookupUiText("CC51") + "|" + franchise::LookupUiText("CC52") + "|" +
                              franchise::LookupUiText("CC53") + "|" + franchise::LookupUiText("GN06");
            return;
        }
        if (!ui::GenPopIsShowing())
            return;
        title = ui::GenPopCurrent().title;
        buttons = ui::GenPopCurrent().buttons;
        ui::GenPopAnswer(3);
        answered = true;
        EXPECT_TRUE(shell::MainMenuChoose(static_cast<int32_t>(shell::MainMenuChoice::Quit)));
    };
    const int code = shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = promptTick});
    ASSERT_EQ(code, shell::kExitNormal) << shell::FatalMessage().value_or("");
    EXPECT_FALSE(player.hung);
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(buttons, expectedButtons);
    EXPECT_EQ(promptAnswer, 4) << "the last button closes the prompt";
    EXPECT_EQ(promptArgument, 7);
}

// The menus draw their whole stage over the client area, so a click near a corner of the client lies near that corner
// of the stage: it lands on what is drawn under it, at the edges as in the middle. The points hold nothing to click.
TEST_F(ProgramRun, AClickLiesOnTheStageWhereTheMenusAreDrawnUnderIt)
{
    struct Point {
        double x;  // share of the client's width and height
        double y;
    };
    constexpr std::array kPoints{Point{0.05, 0.05}, Point{0.95, 0.95}, Point{0.05, 0.95}};
    constexpr uint64_t kTicksAPoint = 10;
    constexpr double kStageWidth = 854.0;
    constexpr double kStageHeight = 480.0;
    std::vector<std::pair<double, double>> seen;
    uint64_t titleTicks = 0;
    uint64_t menuTicks = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto hand = [&] {
        if (std::chrono::steady_clock::now() - start > std::chrono::minutes(2))
            shell::RequestQuit();
        road::PressThroughTitle(titleTicks);
        if (shell::GetGroupState(Group::MainFE) != State::FeMainMenu)
            return;
        // Point i is clicked at tick 10 (i + 1) of the menu and read half way to the next.
        const uint64_t at = ++menuTicks / kTicksAPoint;
        if (menuTicks % kTicksAPoint == kTicksAPoint / 2 && at >= 1 && at <= kPoints.size())
            seen.emplace_back(std::stod(MovieText("_root._xmouse")), std::stod(MovieText("_root._ymouse")));
        if (menuTicks % kTicksAPoint == 0 && at >= 1 && at <= kPoints.size())
            road::Click(kPoints[at - 1].x, kPoints[at - 1].y);
        if (at > kPoints.size())
            shell::RequestQuit();
    };
    ASSERT_EQ(shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = hand}), shell::kExitNormal)
        << shell::FatalMessage().value_or("");
    ASSERT_EQ(seen.size(), kPoints.size());
    for (size_t i = 0; i < kPoints.size(); ++i) {
        EXPECT_NEAR(seen[i].first, kPoints[i].x * kStageWidth, 2.0) << i;
        EXPECT_NEAR(seen[i].second, kPoints[i].y * kStageHeight, 2.0) << i;
    }
}

TEST_F(ProgramRun, EachPressOfTheScreenshotKeyOnTheMenuSavesOneBitmapOfTheFrame)
{
    constexpr uint32_t kScreenshotKey = 112;
    constexpr uint64_t kPressAt[] = {20, 60};
    constexpr uint64_t kQuitAt = 120;
    uint64_t titleTicks = 0;
    uint64_t menuTicks = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto hand = [&] {
        if (std::chrono::steady_clock::now() - start > std::chrono::minutes(2))
            shell::RequestQuit();
        road::PressThroughTitle(titleTicks);
        if (shell::GetGroupState(Group::MainFE) != State::FeMainMenu)
            return;
        ++menuTicks;
        for (const uint64_t at : kPressAt)
            if (menuTicks == at) {
                shell::HandleWindowEvent({.message = platform::WindowMessage::KeyDown, .key = kScreenshotKey});
                shell::HandleWindowEvent({.message = platform::WindowMessage::KeyUp, .key = kScreenshotKey});
            }
        if (menuTicks == kQuitAt)
            shell::RequestQuit();
    };
    // The shell's services to the franchise (the picture of the frame, the file manager) are bound as the office
    // first comes up and stay bound; bound here, so that the menu's own frames can be taken.
    shell::BindOfficeHooks();
    ASSERT_EQ(shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = hand}), shell::kExitNormal)
        << shell::FatalMessage().value_or("");
    std::vector<std::filesystem::path> shots;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home_))
        if (entry.is_regular_file() && entry.path().extension() == ".bmp")
            shots.push_back(entry.path());
    ASSERT_EQ(shots.size(), std::size(kPressAt)) << "one file a press, taken as a drawn frame ends";
    for (const std::filesystem::path& shot : shots) {
        std::ifstream file(shot, std::ios::binary);
        char magic[2] = {};
        file.read(magic, 2);
        EXPECT_EQ(std::string_view(magic, 2), "BM") << shot;
        EXPECT_EQ(shot.parent_path().filename(), "Scrnshots") << shot;
    }
}

TEST_F(ProgramRun, AQuickGameWithoutItsSceneIsNotPlayedAndWithItPlaysInTheWindowUntilTheMatchEnds)
{
    // Steps of the watched match after which it is ended by hand: enough to see it run, far short of a whole match.
    constexpr uint32_t kWatchedSteps = 30;
    constexpr int32_t kNotAvailableScreen = 4;
    int32_t menuVisits = 0;
    uint64_t menuTicks = 0;
    uint64_t titleTicks = 0;
    bool hung = false;
    bool noticeSeen = false;
    bool noticeAfterWatched = false;
    uint32_t stepsSeen = 0;
    size_t framesShown = 0;
    bool continuedWhileWatched = true;
    std::vector<std::vector<State>> matches;
    const auto start = std::chrono::steady_clock::now();
    const auto tick = [&] {
        if (std::chrono::steady_clock::now() - start > kMostTime) {
            hung = true;
            shell::RequestQuit();
        }
        road::PressThroughTitle(titleTicks);
        if (shell::IsGroupActive(Group::InGame)) {
            const State state = shell::GetGroupState(Group::InGame);
            if (matches.empty() || (state == State::IgLoading && matches.back().back() != State::IgLoading))
                matches.emplace_back();
            // The exit states are left in the tick that enters them: the one queued by the match's end is read.
            const core::GroupState queued = shell::GetModuleManager().PendingState(static_cast<size_t>(Group::InGame));
            for (const State seen : {state, static_cast<State>(queued)})
                if (seen != static_cast<State>(core::kNoGroupState) &&
                    (matches.back().empty() || matches.back().back() != seen))
                    matches.back().push_back(seen);
            if (state == State::IgDuringPlay && pending::MatchSceneAvailable()) {
                // The device of a run with no picture records its calls: the watched match's frames are shown.
                auto* device = dynamic_cast<platform::gfx::RecordingDevice*>(shell::TheGameApp().device.get());
                if (device != nullptr && stepsSeen == 0)
                    device->ClearCalls();
                stepsSeen = shell::MatchFrame().simulationSteps;
                if (stepsSeen >= kWatchedSteps && shell::MatchContinues()) {
                    framesShown = device != nullptr ? device->Count("Present") : 0;
                    shell::MatchContinuesClear();
                } else if (stepsSeen < kWatchedSteps) {
                    continuedWhileWatched = continuedWhileWatched && shell::MatchContinues();
                }
            }
        }
        if (shell::GetGroupState(Group::MainFE) != State::FeMainMenu || !shell::IsGroupActive(Group::MainFE)) {
            menuTicks = 0;
            return;
        }
        ++menuTicks;
        if (menuVisits == 0 && menuTicks > 10) {
            ++menuVisits;
            EXPECT_TRUE(shell::MainMenuChoose(static_cast<int32_t>(shell::MainMenuChoice::QuickGame)));
        } else if (menuVisits == 1 && road::ScreenShown(kNotAvailableScreen) &&
                   road::Level2("noticeText") == "NOT AVAILABLE YET") {
            noticeSeen = true;
            ++menuVisits;
            pending::SetMatchSceneAvailable(true);
            EXPECT_TRUE(shell::MainMenuChoose(static_cast<int32_t>(shell::MainMenuChoice::QuickGame)));
        } else if (menuVisits == 2 && menuTicks > 60) {
            ++menuVisits;
            noticeAfterWatched = road::ScreenShown(kNotAvailableScreen);
            EXPECT_TRUE(shell::MainMenuChoose(static_cast<int32_t>(shell::MainMenuChoice::Quit)));
        }
    };
    const int result = shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = tick});
    pending::SetMatchSceneAvailable(false);
    ASSERT_EQ(result, shell::kExitNormal) << shell::FatalMessage().value_or("");
    ASSERT_FALSE(hung) << "the menu visits reached: " << menuVisits;
    EXPECT_TRUE(noticeSeen) << "a match without its scene tells the user it cannot be played yet";
    EXPECT_FALSE(noticeAfterWatched) << "a match played in the window leaves no notice";
    // Unwatched, the match is over as it starts and counts as played to its end; watched, it runs step by step until
    // the match flow ends it, and its quarter then says how it was left (here in the first, so not to its end).
    const std::vector<std::vector<State>> expected = {{State::IgLoading, State::IgDuringPlay, State::IgExitNormal},
                                                      {State::IgLoading, State::IgDuringPlay, State::IgExitMainFe}};
    EXPECT_EQ(matches, expected);
    EXPECT_GE(stepsSeen, kWatchedSteps);
    EXPECT_GT(framesShown, 0u) << "the watched match draws and shows its frames";
    EXPECT_TRUE(continuedWhileWatched) << "the match goes on until it is ended";
    EXPECT_FALSE(shell::MatchContinues());
    EXPECT_EQ(shell::HeapBlocksLeftAtShutdown(), 0u);
}

TEST_F(ProgramRun, ASecondInstanceLeavesAtOnce)
{
    std::optional<platform::InstanceLock> first = platform::InstanceLock::Acquire(dataDir_ / "strandel.lock");
    ASSERT_TRUE(first);
    Player player;
    EXPECT_EQ(Run(player), shell::kExitNotStarted);
    EXPECT_EQ(player.ticks, 0u);
    first.reset();
    EXPECT_TRUE(platform::InstanceLock::Acquire(dataDir_ / "strandel.lock"));
}

}  // namespace
