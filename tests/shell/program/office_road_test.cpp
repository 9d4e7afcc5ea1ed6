// A user's road through the office's pause in the real program, with nothing but keys: a career that the career
// driver saved is continued from the main menu, which loads it, the computer is visited and left, Escape pauses the
// office, a setting is changed from the pause menu, the office is left for the main menu and the career continued
// again. Each step checks what the screen shows, and the end checks the database.

#include "audio/front/front_end.h"
#include "audio/front/music.h"
#include "driver_career.h"
#include "first_day_hand.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/session_ctl.h"
#include "franchise/data/settings/settings.h"
#include "franchise/season/manager/task_texts.h"
#include "franchise/season/season_manager.h"
#include "kiv/runtime/extension.h"
#include "office/interaction/hotspot_handlers.h"
#include "office/interaction/hotspots.h"
#include "office/rooms/environment.h"
#include "office/rooms/room_dressing.h"
#include "office/tours/corridor_people.h"
#include "office/tours/corridor_tour.h"
#include "office/tours/hall_tour.h"
#include "office_people.h"
#include "platform/paths.h"
#include "platform/window/keyboard_state.h"
#include "program_home.h"
#include "render/figures/head_skivors.h"
#include "render/figures/skivor_figures.h"
#include "render/figures/skivor_pairs.h"
#include "road_steps.h"
#include "shell/app/entry.h"
#include "shell/app/program.h"
#include "shell/flow/career_start.h"
#include "shell/flow/groups.h"
#include "shell/input/input_contexts.h"
#include "tdb/result.h"
#include "ui/input/pause_state.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_manager.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace road;
using namespace core::literals;
using namespace tdb::literals;

constexpr int32_t kRoomLevel = 1;
constexpr int32_t kPauseScreen = 53;
constexpr int32_t kSoundScreen = 7;
constexpr int32_t kDeskComputerScreen = 105;
constexpr int32_t kSimLogScreen = 93;
constexpr int32_t kVolumeStep = 5;
constexpr franchise::FourCc kSystemOptions = "SOPT"_cc;
constexpr franchise::FourCc kMasterVolume = "OVMA"_cc;
constexpr std::string_view kTaskEndQuestion = "ARE YOU SURE?";
constexpr auto kMostTime = std::chrono::seconds(120);
/// This road's hand takes its time between keys.
constexpr uint64_t kLongPause = 60;

/// The office's view rests on the computer on the desk, so that Enter uses it.
bool ComputerInView()
{
    office::OfficeEnvironment& room = office::GetCurrentOfficeEnv();
    const std::span<office::Hotspot> spots = room.Hotspots();
    const int32_t focused = room.CurrentHotspot();
    if (focused < 0 || static_cast<size_t>(focused) >= spots.size())
        return false;
    const office::Hotspot& spot = spots[static_cast<size_t>(focused)];
    return spot.handlerId == static_cast<int32_t>(office::HandlerId::Computer) &&
           spot.cameraStop == room.FocusedStop() && office::OfficeCameraIsSettled();
}

/// What the office has open in the career's tables: the user's team, its name, and the season's current task.
struct CareerMark {
    franchise::TeamId team = franchise::kNoTeam;
    std::string teamName;
    franchise::TaskType task = franchise::TaskType::None;
    bool operator==(const CareerMark&) const = default;
};

CareerMark ReadCareer()
{
    CareerMark mark;
    mark.team = franchise::FranUserTeamId();
    EXPECT_EQ(franchise::DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &mark.teamName, mark.team),
              franchise::DbResult::Ok);
    mark.task = franchise::Season().GetTaskType();
    return mark;
}

/// The office asks once whether a task with nothing left is done; the user is not yet, and says no.
std::optional<road::Keys> NotDoneYet()
{
    if (ui::GenPopBusy() && PopupTitle() == kTaskEndQuestion && MovieText("_root.OVERLAY_4.button0.label") == "NO")
        return road::Keys{kEnterKey};
    return std::nullopt;
}

class OfficeRoad : public ProgramHome {
protected:
    /// A career of the starter league, saved by the career driver where the user continues it.
    void SaveACareer() const { SaveDriverCareer(home_); }
};

TEST_F(OfficeRoad, ContinueLoadsTheSavedCareerEscapePausesItAndQuitLeavesItForTheMenu)
{
    SaveACareer();
    // The sound goes to the host's disk output that every program test has, so that the menus' and the office's
    // music can be heard.
    const auto musicPlays = [](const char* where) {
        const audio::MenuMusicStatus music = audio::MusicStatus();
        EXPECT_TRUE(audio::SndIsReady()) << where;
        EXPECT_TRUE(music.fileOpen) << where;
        EXPECT_FALSE(music.stopped) << where << ": the music is started";
        EXPECT_NE(music.state, audio::MusicState::Unset) << where;
    };
    Hand hand{.pause = kLongPause, .mostTime = kMostTime, .mostWait = kMostTime, .aside = NotDoneYet};
    CareerMark teamBefore;
    CareerMark teamAfter;
    int32_t volumeBefore = -1;
    int32_t volumeChanged = -1;
    std::string menuFirst;
    std::string taskAtDesk;
    std::string progressAtDesk;
    std::string progressOfTask;
    std::string computerCaption;
    std::string pauseDimmed;
    std::string pauseFirstChoosable;
    std::string pauseLast;
    std::string soundLabel;
    std::string soundShown;
    std::string backOnPause;
    std::string quitTitle;
    std::string quitYes;
    bool resumed = false;
    std::string noticeButton;
    std::string noticeSecondButton;
    std::string noticeBody;
    int32_t menuVisits = 0;
    const auto continueCareer = [&] {
        ++menuVisits;
        menuFirst = Level2("label0");
        musicPlays("the main menu");
        return ChooseOnMainMenu(shell::MainMenuChoice::Continue);
    };
    hand.steps = {
        {"the main menu", OnMainMenu, continueCareer},
        {"the office", [] { return InOffice(); },
         [&] {
             teamBefore = ReadCareer();
             ExpectTheMeetingsPeople("the loaded career's office");
             musicPlays("the office");
             // The room opens on the whole office; the arrows turn the view to the in-tray and back to the desk.
             return std::vector<uint8_t>{kRightKey, kLeftKey};
         }},
        // Enter, once the view rests on the desk's computer, sits the user down at it.
        {"the desk", [] { return ComputerInView(); },
         [&] {
             taskAtDesk = MovieText("_root.OVERLAY_3.taskText");
             progressAtDesk = MovieText("_root.OVERLAY_3.progressLine");
             progressOfTask = Upper(franchise::ProgressText());
             computerCaption = Upper(franchise::LookupUiText("HD01"));
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the computer", [] { return ScreenShown(kDeskComputerScreen, kRoomLevel); },
         [] { return std::vector<uint8_t>{kEscapeKey}; }},
        {"the office after the computer", [] { return InOffice(); }, [] { return std::vector<uint8_t>{kEscapeKey}; }},
        {"the pause menu", [] { return ScreenShown(kPauseScreen, kScreenLevel); },
         [&] {
             pauseDimmed = Level2("dimmed0");
             pauseFirstChoosable = Level2("label1");
             pauseLast = Level2("label4");
             volumeBefore = franchise::SettingsReadInt(kSystemOptions, kMasterVolume);
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the sound settings", [] { return ScreenShown(kSoundScreen, kScreenLevel); },
         [&] {
             soundLabel = Level2("line1.label");
             return std::vector<uint8_t>{kLeftKey};
         }},
        {"the lowered volume", [] { return true; },
         [&] {
             volumeChanged = franchise::SettingsReadInt(kSystemOptions, kMasterVolume);
             soundShown = Level2("line1.value");
             return std::vector<uint8_t>{kEscapeKey};
         }},
        {"the pause menu again", [] { return ScreenShown(kPauseScreen, kScreenLevel); },
         [&] {
             backOnPause = Level2("label1");
             return std::vector<uint8_t>{kEscapeKey};
         }},
        {"the office again", [] { return InOffice(); },
         [&] {
             resumed = !ui::PauseIsActive() && shell::GetInputContext() == shell::InputContext::Office;
             // What the in-tray says when it holds nothing for the task.
             office::OfficePopup("OR24", {}, {}, nullptr);
             return std::vector<uint8_t>{};
         }},
        {"the in-tray's notice", PopupShown,
         [&] {
             noticeButton = MovieText("_root.OVERLAY_4.button0.label");
             noticeSecondButton = MovieText("_root.OVERLAY_4.button1.label");
             noticeBody = MovieText("_root.OVERLAY_4.popupBody");
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the office, to pause", [] { return InOffice(); }, [] { return std::vector<uint8_t>{kEscapeKey}; }},
        {"the pause menu, to quit", [] { return ScreenShown(kPauseScreen, kScreenLevel); },
         [] {
             return std::vector<uint8_t>{kDownKey, kDownKey, kEnterKey};
         }},
        {"the quit question", PopupShown,
         [&] {
             quitTitle = MovieText("_root.OVERLAY_4.popupTitle");
             quitYes = MovieText("_root.OVERLAY_4.button0.label");
             return std::vector<uint8_t>{kEnterKey};
         }},
        {"the main menu after the office", OnMainMenu, continueCareer},
        {"the continued office", [] { return InOffice(); },
         [&] {
             teamAfter = ReadCareer();
             shell::RequestQuit();
             return std::vector<uint8_t>{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand));
    EXPECT_EQ(menuFirst, "CONTINUE");
    // The bar names the task in hand and, as the view has turned to the in-tray and back, the computer in focus now;
    // beside it stands how far the task has come.
    EXPECT_TRUE(taskAtDesk.starts_with("TO DO: ") || taskAtDesk.starts_with("DONE: ")) << taskAtDesk;
    EXPECT_TRUE(taskAtDesk.ends_with("NOW: " + computerCaption)) << taskAtDesk;
    EXPECT_FALSE(progressOfTask.empty());
    EXPECT_EQ(progressAtDesk, progressOfTask);
    // The office's pause menu: saving is not offered there, the sound settings come first and going back last.
    EXPECT_EQ(pauseDimmed, "SAVE / LOAD");
    EXPECT_EQ(pauseFirstChoosable, "SOUND");
    EXPECT_EQ(pauseLast, "BACK TO THE OFFICE");
    EXPECT_EQ(soundLabel, "MASTER VOLUME");
    EXPECT_EQ(volumeChanged, std::max(volumeBefore - kVolumeStep, 0));
    EXPECT_EQ(soundShown, std::to_string(volumeChanged));
    EXPECT_EQ(backOnPause, "SOUND") << "Escape on the settings goes back to the pause menu";
    EXPECT_TRUE(resumed) << "Escape on the pause menu gives the office its keys again";
    // A notice of the office that waits for no answer has one button: there is nothing to say yes or no to.
    EXPECT_EQ(noticeButton, "OK");
    EXPECT_FALSE(noticeSecondButton == "YES" || noticeSecondButton == "NO") << noticeSecondButton;
    EXPECT_EQ(noticeBody.substr(0, 22), "YOUR IN-TRAY IS EMPTY:");
    EXPECT_EQ(quitYes, "YES");
    EXPECT_EQ(menuVisits, 2) << "quitting the office leads to the main menu";
    // The database: the career continued is the one left, at the same task.
    EXPECT_NE(teamBefore.team, franchise::kNoTeam) << "CONTINUE opens the saved career, with the user's team";
    EXPECT_FALSE(teamBefore.teamName.empty());
    EXPECT_NE(teamBefore.task, franchise::TaskType::None);
    EXPECT_TRUE(teamAfter == teamBefore) << "the continued career is the one left";
}

// Delete in the mail asks whether to throw the mail in view away, and Escape keeps it.
TEST_F(OfficeRoad, DeleteInTheMailAsksWhetherToThrowTheMailAwayAndEscapeKeepsIt)
{
    constexpr int32_t kMailScreen = 19;
    SaveACareer();
    Hand hand{.pause = kLongPause, .mostTime = kMostTime, .mostWait = kMostTime, .aside = NotDoneYet};
    const auto mailUp = [] { return ScreenShown(kMailScreen) && !Level2("mailSubject").empty() && !ui::GenPopBusy(); };
    std::string positionBefore;
    std::string positionAfter;
    std::string subjectBefore;
    std::string subjectAfter;
    std::string question;
    std::string no;
    std::string yes;
    hand.steps = {
        {"the main menu", OnMainMenu, [] { return ChooseOnMainMenu(shell::MainMenuChoice::Continue); }},
        {"the office", [] { return InOffice(); },
         [] {
             return std::vector<uint8_t>{kRightKey, kLeftKey};
         }},
        {"the desk", [] { return ComputerInView(); }, [] { return std::vector<uint8_t>{kEnterKey}; }},
        {"the computer's menu", [] { return ScreenShown(kComputerScreen); }, [] { return ChooseLine("E-MAIL"); }},
        {"the mail", mailUp,
         [&] {
             positionBefore = Level2("positionText");
             subjectBefore = Level2("mailSubject");
             PressWindowKey(platform::kKeyDelete);
             return std::vector<uint8_t>{};
         }},
        {"the question", PopupShown,
         [&] {
             question = MovieText("_root.OVERLAY_4.popupBody");
             no = MovieText("_root.OVERLAY_4.button0.label");
             yes = MovieText("_root.OVERLAY_4.button1.label");
             return std::vector<uint8_t>{kEscapeKey};
         }},
        {"the mail kept", mailUp,
         [&] {
             positionAfter = Level2("positionText");
             subjectAfter = Level2("mailSubject");
             shell::RequestQuit();
             return std::vector<uint8_t>{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand));
    EXPECT_EQ(question, "DELETE THIS MAIL?");
    EXPECT_EQ(no, "NO");
    EXPECT_EQ(yes, "YES");
    EXPECT_EQ(positionAfter, positionBefore) << "no mail has gone";
    EXPECT_EQ(subjectAfter, subjectBefore);
}

// The day does not move on under the pause menu: the run to the next task that the office asks for while the game
// is paused waits, with the menu up, until the pause is over, and then goes on.
TEST_F(OfficeRoad, TheSeasonHoldsWhileThePauseMenuIsUpAndGoesOnWhenItCloses)
{
    // Looks at the paused game, one a key's cadence: long enough for a run to close every screen.
    constexpr uint64_t kLooksUnderPause = 4;
    SaveACareer();
    Hand hand{.pause = kLongPause, .mostTime = kMostTime, .mostWait = kMostTime, .aside = NotDoneYet};
    const auto taskId = [] { return franchise::Season().GetCurrentTaskRow().id; };
    franchise::RowId taskBefore = 0;
    franchise::RowId taskUnderPause = 0;
    bool menuHeld = false;
    bool movedOn = false;
    uint64_t looks = 0;
    hand.steps = {
        {"the main menu", OnMainMenu, [] { return ChooseOnMainMenu(shell::MainMenuChoice::Continue); }},
        {"the office", [] { return InOffice(); }, [] { return std::vector<uint8_t>{kEscapeKey}; }},
        {"the pause menu", [] { return ScreenShown(kPauseScreen, kScreenLevel); },
         [&] {
             taskBefore = taskId();
             franchise::Season().BeginTask();  // what ] asks for
             return std::vector<uint8_t>{};
         }},
        {"a while under the pause", [&] { return ++looks > kLooksUnderPause; },
         [&] {
             menuHeld = ScreenShown(kPauseScreen, kScreenLevel) && ui::PauseIsActive();
             taskUnderPause = taskId();
             return std::vector<uint8_t>{kEscapeKey};
         }},
        {"the next task after the pause", [&] { return !ui::PauseIsActive() && taskId() != taskBefore; },
         [&] {
             movedOn = true;
             shell::RequestQuit();
             return std::vector<uint8_t>{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand));
    EXPECT_TRUE(menuHeld) << "the pause menu stays up while the run waits";
    EXPECT_EQ(taskUnderPause, taskBefore) << "the calendar stands still under the pause";
    EXPECT_TRUE(movedOn);
}

// The week's change of clothes shows the four outfits alone, and the next-task key gets the office's answer there:
// the task is not one to skip, it ends once the clothes are kept.
TEST_F(OfficeRoad, TheWeeksChangeOfClothesShowsTheOutfitsAndTheNextTaskKeySaysItCannotBeSkipped)
{
    constexpr int32_t kClothingScreen = 58;
    constexpr auto kClothingWait = std::chrono::seconds(240);
    SaveACareer();
    Hand hand{.pause = kLongPause, .mostTime = kClothingWait, .mostWait = kClothingWait};
    const auto clothingUp = [] {
        return franchise::Season().GetTaskType() == franchise::TaskType::SelectClothing &&
               ScreenShown(kClothingScreen) && Level2("pageText").starts_with("PAGE") && !ui::GenPopBusy();
    };
    std::string page;
    std::string answer;
    std::string cannotSkip;
    bool stillDressing = false;
    hand.steps = {
        {"the main menu", OnMainMenu, [] { return ChooseOnMainMenu(shell::MainMenuChoice::Continue); }},
        {"the office", [] { return InOffice(); }, [] { return RunAheadTo(franchise::TaskType::SelectClothing); }},
        // The run's log and the first-time help are closed, and the clothes come up.
        {"the clothes", [&] { return clothingUp() || ScreenShown(kSimLogScreen, kScreenLevel) || PopupShown(); },
         [&] {
             if (!clothingUp()) {
                 hand.again = true;
                 return Keys{kEnterKey};
             }
             page = Level2("pageText");
             return Keys{kNextTaskKey};
         }},
        {"the office's answer", PopupShown,
         [&] {
             answer = Upper(MovieText("_root.OVERLAY_4.popupBody"));
             cannotSkip = Upper(franchise::LookupUiText("E303"));
             return Keys{kEnterKey};
         }},
        {"the clothes again", clothingUp,
         [&] {
             stillDressing = true;
             shell::RequestQuit();
             return Keys{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand));
    EXPECT_NE(page.find(" OF 4:  "), std::string::npos) << page << ": the four outfits' pages";
    EXPECT_EQ(answer, cannotSkip);
    EXPECT_TRUE(stillDressing);
}

// A new user's first day says on the office's bar what to do and what Enter does: once he has heard the call, the
// bar's task line asks him to read his mail and then to accept a letter in his in-tray, and with the computer in
// focus its prompt names the computer; once the mail is read the focus is on the in-tray, and the prompt follows it
// there. On the first day the help line is the office's own, whatever is in focus.
TEST_F(OfficeRoad, TheFirstDaysBarSaysWhatToDoAndWhatEnterDoesToTheObjectInFocus)
{
    struct Bar {
        std::string task;
        std::string prompt;
        std::string help;
    };
    const auto readBar = [] {
        return Bar{MovieText("_root.OVERLAY_3.taskText"), MovieText("_root.OVERLAY_3.promptText"),
                   MovieText("_root.OVERLAY_3.foot.helpText")};
    };
    // The bar as the user reads it at a step, with no question over it.
    const auto barAt = [](int32_t step) {
        return office::OfficeIntroStep() == step && !ui::GenPopBusy() && ui::ScreenLevelsIdle();
    };
    FirstDayHand hand;
    hand.steps.insert(hand.steps.begin(), road::NewCareerOnMainMenu());
    std::optional<Bar> atComputer;
    std::optional<Bar> atInTray;
    hand.watch = [&] {
        // The bar is read once it is up and prompts for the object in focus.
        if (!atComputer && barAt(FirstDayHand::kComputerStep) && FirstDayHand::Present(readBar().prompt))
            atComputer = readBar();
        if (!atInTray && barAt(FirstDayHand::kInTrayStep) && FirstDayHand::Present(readBar().prompt))
            atInTray = readBar();
        if (atComputer && atInTray)
            shell::RequestQuit();
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand));
    ASSERT_TRUE(atComputer) << "the computer waits with the bar up";
    ASSERT_TRUE(atInTray) << "the in-tray waits with the bar up";
    EXPECT_EQ(atComputer->task, "TO DO: READ YOUR MAIL, THEN ACCEPT AN OFFER LETTER IN YOUR IN-TRAY");
    EXPECT_EQ(atComputer->prompt, "ENTER  USE THE COMPUTER");
    EXPECT_EQ(atComputer->help, "PRESS ENTER OR CLICK TO USE WHAT IS IN FRONT OF YOU");
    EXPECT_EQ(atInTray->task, "TO DO: READ OFFER LETTERS");
    EXPECT_EQ(atInTray->prompt, "ENTER  READ YOUR IN-TRAY");
    EXPECT_EQ(atInTray->help, "PRESS ENTER OR CLICK TO USE WHAT IS IN FRONT OF YOU");
}

/// An out-of-work skivor is booked for an interview in the calendar's first open time, as an offer made to him on
/// the phone books him; returns him.
franchise::SkivorId BookAnInterview()
{
    constexpr uint8_t kCandidateMeeting = 4;
    const franchise::SkivorId skivor =
        tdb::DbValueOr(franchise::kNoSkivor, "select CCID from SKVR where TGID = ?"_q, franchise::kFreeAgentTeam);
    franchise::Slot slot = 0;
    EXPECT_EQ(franchise::Season().ScheduleTask(franchise::TaskType::InterviewSkivor, 0, skivor, &slot),
              franchise::DbResult::Ok);
    franchise::Session().AddPending(skivor, slot, kCandidateMeeting);
    return skivor;
}

// The run ahead from the calendar plays out the talks of the tasks it passes, with nobody to answer them; it stops at
// the day of an interview, and the candidate comes in: he sits drawn in the visitor's chair, and his greeting shows
// in the office's talk view all the same, so that the user can answer him.
TEST_F(OfficeRoad, AnInterviewThatARunAheadStopsAtShowsTheCandidatesTalk)
{
    SaveACareer();
    Hand hand;
    franchise::SkivorId candidate = franchise::kNoSkivor;
    std::string line;
    std::string reply;
    int32_t caller = -1;
    std::optional<OfficePerson> visitor;
    std::optional<OfficePerson> head;
    hand.steps = {
        ContinueOnMainMenu(),
        {"the office", InQuietOffice,
         [&] {
             candidate = BookAnInterview();
             return RunAheadTo(franchise::TaskType::InterviewSkivor);
         }},
        {"the run's log", [] { return ScreenShown(kSimLogScreen) && Level2("headingText") == "SIMULATION COMPLETE"; },
         [] { return Keys{kEnterKey}; }},
        {"the candidate's talk",
         [] { return franchise::Season().GetTaskType() == franchise::TaskType::InterviewSkivor && TalkShown(); },
         [&] {
             line = Level2("lineText");
             reply = Level2("choice0");
             caller = franchise::TheConversation().CallerId();
             constexpr uint8_t kHeadRole = 0;
             constexpr uint8_t kVisitingSide = 1;
             visitor = OfficeFigureOf(kHeadRole, kVisitingSide);
             head = OfficeFigureOf(kHeadRole);
             shell::RequestQuit();
             return Keys{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand));
    ASSERT_NE(candidate, franchise::kNoSkivor);
    EXPECT_EQ(caller, candidate) << "the talk is with the booked candidate";
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(reply, "LET'S TALK NUMBERS.");
    ASSERT_TRUE(visitor) << "the interview brings its candidate into the room";
    EXPECT_EQ(visitor->person, candidate);
    EXPECT_TRUE(visitor->shown && visitor->drawable) << "the candidate is drawn";
    ASSERT_TRUE(head);
    EXPECT_NE(visitor->at, head->at) << "he sits in the visitor's chair, not at the desk";
}

// The orientation is a walk of talks and screens: the office asks whether the user is done with it when he asks
// (the advance key) or once the walk is over, never after each of its talks; and after a NO it may still be ended.
TEST_F(OfficeRoad, TheTourAsksWhetherItIsDoneOnlyWhenAskedAndStaysEndable)
{
    using franchise::TaskType;
    FirstDayHand hand;
    hand.steps.insert(hand.steps.begin(), road::NewCareerOnMainMenu());
    const auto inTour = [] { return franchise::Season().GetTaskType() == TaskType::Orientation; };
    const auto questionShown = [] { return PopupShown() && PopupTitle() == kTaskEndQuestion; };
    std::string welcome;
    bool creationPairLeft = true;
    int32_t headFigures = -1;
    bool advanced = false;
    std::vector<std::string> popupsBeforeAsking;
    int32_t quietLooks = 0;
    constexpr int32_t kQuietLooks = 6;
    hand.watch = [&] {
        if (!advanced && inTour() && PopupShown() &&
            (popupsBeforeAsking.empty() || popupsBeforeAsking.back() != PopupTitle()))
            popupsBeforeAsking.push_back(PopupTitle());
    };
    TaskType after = TaskType::None;
    hand.Add({
        {"the guide's welcome", [&] { return inTour() && TalkShown() && !ui::GenPopBusy(); },
         [&] {
             welcome = Level2("lineText");
             // Skivor creation's people went with it: its pair of head figures is gone, and the office has one.
             constexpr uint32_t kCreationPair = 0;
             creationPairLeft = render::SkivorPairEnabled(kCreationPair);
             headFigures = 0;
             for (uint32_t i = 0; i < render::SkivorFigureCount(); ++i)
                 if (const render::SkivorFigure* figure = render::SkivorFigureAt(i);
                     figure != nullptr && figure->side == 0 && figure->role == 0)
                     ++headFigures;
             return Keys{kEnterKey};
         }},
        // The office stands idle a while after the talk, with the walk still ahead: nothing asks anything.
        {"the office after the welcome", [&] { return inTour() && InQuietOffice() && ++quietLooks > kQuietLooks; },
         [&] {
             advanced = true;
             return Keys{kNextTaskKey};
         }},
        {"the question asked for", questionShown, [] { return Keys{kEnterKey}; }},
        {"the office after NO", [&] { return inTour() && InQuietOffice(); }, [] { return Keys{kNextTaskKey}; }},
        {"the question again", questionShown,
         [] {
             return Keys{kRightKey, kEnterKey};
         }},
        {"the task after the tour", [&] { return !inTour() && OfficeGroupRunning(); },
         [&] {
             after = franchise::Season().GetTaskType();
             shell::RequestQuit();
             return Keys{};
         }},
    });
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand));
    EXPECT_NE(welcome.find("WELCOME TO YOUR OFFICE"), std::string::npos) << welcome;
    EXPECT_TRUE(popupsBeforeAsking.empty()) << "the tour asked of itself: " << popupsBeforeAsking.front();
    EXPECT_FALSE(creationPairLeft) << "skivor creation's figure pair is stopped with it";
    EXPECT_EQ(headFigures, 1) << "the office's own people, not creation's";
    EXPECT_NE(after, TaskType::Orientation);
}

// The tour's walk at the computer: the guide's "next, the phone" comes up while the computer is open, and the
// user's answer to it puts the computer down. The computer showed the guide's talk over itself that once; after the
// tour it opens on its own menu again, not on the talk that is over, where nothing could be answered or left.
TEST_F(OfficeRoad, AfterTheToursWalkTheComputerOpensOnItsMenu)
{
    using franchise::TaskType;
    FirstDayHand hand;
    hand.steps.insert(hand.steps.begin(), road::NewCareerOnMainMenu());
    const auto inTour = [] { return franchise::Season().GetTaskType() == TaskType::Orientation; };
    bool toured = false;
    bool tourDone = false;
    // The tour's help popups are put away; its end is asked for and answered YES.
    hand.aside = [&]() -> std::optional<Keys> {
        toured = toured || inTour();
        tourDone = toured && !inTour();
        if (!PopupShown() || !(inTour() || tourDone))
            return std::nullopt;
        return PopupTitle() == kTaskEndQuestion ? Keys{kRightKey, kEnterKey} : Keys{kEnterKey};
    };
    SpotWalk walk;
    const auto toComputer = [&] {
        const std::optional<int32_t> computer = SpotOf(kComputerHandler);
        hand.again = computer && *computer != office::GetCurrentOfficeEnv().CurrentHotspot();
        return computer ? walk.To(*computer) : Keys{};
    };
    const auto menuTo = [&](std::string_view wanted) {
        const int32_t selected = std::atoi(Level2("selected").c_str());
        constexpr int32_t kMenuLines = 14;
        for (int32_t i = 0; i < kMenuLines; ++i)
            if (Level2("label" + std::to_string(i)).find(wanted) != std::string::npos) {
                hand.again = i != selected;
                return Keys{i == selected ? kEnterKey : i < selected ? kUpKey : kDownKey};
            }
        return Keys{};
    };
    const auto computerMenu = [] { return ScreenShown(kComputerScreen) && !PopupShown(); };
    bool menuAfter = false;
    bool talkAfter = false;
    hand.Add({
        {"the guide's welcome", [&] { return inTour() && TalkShown() && !ui::GenPopBusy(); },
         [] { return Keys{kEnterKey}; }},
        {"to the computer", [&] { return inTour() && InQuietOffice(); }, toComputer},
        {"the computer's depth chart", computerMenu, [&] { return menuTo("DEPTH CHART"); }},
        {"back from the depth chart", [&] { return !ScreenShown(kComputerScreen) && !PopupShown() && !TalkShown(); },
         [] { return Keys{kEscapeKey}; }},
        {"the computer left", computerMenu, [] { return Keys{kEscapeKey}; }},
        {"the guide's next words", [] { return TalkShown() && !ui::GenPopBusy(); }, [] { return Keys{kEnterKey}; }},
        {"the tour ended", [&] { return inTour() && InQuietOffice(); }, [] { return Keys{kNextTaskKey}; }},
        {"to the computer after the tour", [&] { return tourDone && InQuietOffice(); }, toComputer},
        {"what the computer opens", [] { return ScreenShown(kComputerScreen) || ScreenShown(kTalkScreen); },
         [&] {
             menuAfter = ScreenShown(kComputerScreen);
             talkAfter = ScreenShown(kTalkScreen);
             shell::RequestQuit();
             return Keys{};
         }},
    });
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand));
    EXPECT_TRUE(menuAfter);
    EXPECT_FALSE(talkAfter) << "the computer opened the guide's talk that was over";
}

/// What the Hall of Legends showed of its people: how many figure slots it had, the busts that stood on their places
/// as their legends, and the size of the figure on the statue's plinth.
struct HallPeopleSeen {
    uint32_t slots = 0;
    int32_t bustsOfTheirLegends = 0;
    int32_t bustsShown = 0;
    float bustScale = 0;
    float statueScale = 0;
};

HallPeopleSeen LookAroundTheHall()
{
    HallPeopleSeen seen;
    seen.slots = render::HeadSkivorCount();
    constexpr uint32_t kBustSlotOffset = 3;
    for (int32_t k = 1; k <= office::kHallLegends; ++k) {
        const uint32_t slot = static_cast<uint32_t>(k) + kBustSlotOffset;
        const render::HeadSkivor* bust = render::HeadSkivorAt(slot);
        if (bust == nullptr)
            continue;
        if (office::HallHasLegend(k) && bust->person == office::HallLegend(k))
            ++seen.bustsOfTheirLegends;
        if (render::HeadSkivorVisible(slot))
            ++seen.bustsShown;
        seen.bustScale = bust->scale;
    }
    if (const render::SkivorFigure* statue = render::SkivorFigureAt(0))
        seen.statueScale = statue->scale;
    return seen;
}

// The hall is entered by a room change, with the office's rooms all loaded: its people are made as it is entered (a
// bust for each legend, the statue five times life size), and the office gets its own back when the user returns.
TEST_F(OfficeRoad, TheHallOfLegendsShowsItsLegendsAsBustsAndTheOfficeGetsItsPeopleBack)
{
    SaveACareer();
    Hand hand{.pause = kLongPause, .mostTime = kMostTime, .mostWait = kMostTime, .aside = NotDoneYet};
    uint32_t officeSlots = 0;
    HallPeopleSeen hall;
    uint32_t slotsBack = 0;
    float userScaleBack = 0;
    hand.steps = {
        {"the main menu", OnMainMenu, [] { return ChooseOnMainMenu(shell::MainMenuChoice::Continue); }},
        {"the office", [] { return InOffice(); },
         [&] {
             officeSlots = render::HeadSkivorCount();
             // As the link of the office's bar to the hall does.
             office::OfficeSwitchRoom(office::RoomIndex::Hall);
             return Keys{};
         }},
        {"the hall", [] { return office::HallActive() && office::OfficeCameraIsSettled(); },
         [&] {
             hall = LookAroundTheHall();
             return Keys{kEscapeKey};
         }},
        {"the question of leaving", [] { return PopupShown(); },
         [] {
             return Keys{kRightKey, kEnterKey};
         }},
        {"the office again", [] { return InOffice() && !office::HallActive(); },
         [&] {
             slotsBack = render::HeadSkivorCount();
             userScaleBack = render::SkivorFigureCharacter(0)->scale[0];
             ExpectTheMeetingsPeople("the office after the hall");
             shell::RequestQuit();
             return Keys{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand));
    EXPECT_LT(officeSlots, office::kHallFigureSlots) << "the premise: the office has fewer people than the hall";
    EXPECT_EQ(hall.slots, office::kHallFigureSlots);
    EXPECT_EQ(hall.bustsOfTheirLegends, office::kHallLegends) << "every case's bust shows its legend";
    EXPECT_GT(hall.bustsShown, 0) << "the busts near the camera are shown";
    EXPECT_FLOAT_EQ(hall.bustScale, 1.2f);
    EXPECT_FLOAT_EQ(hall.statueScale, 5.0f);
    EXPECT_EQ(slotsBack, officeSlots) << "the office's own people again";
    EXPECT_FLOAT_EQ(userScaleBack, 1.0f);
}

/// What the corridor showed of its people: how many figure slots it had, and the cases whose slot stood on its
/// locator as its team's head skivor.
struct CorridorPeopleSeen {
    uint32_t slots = 0;
    int32_t headsOnTheirCases = 0;
    int32_t teamsWithAHead = 0;
    float scale = 0;
};

CorridorPeopleSeen LookAlongTheCorridor()
{
    CorridorPeopleSeen seen;
    seen.slots = render::HeadSkivorCount();
    office::SceneList& scene = office::GetCurrentOfficeEnv().Scene();
    for (int32_t k = 0; k < office::kCorridorCases; ++k) {
        // The head as the league's tables name him now, apart from the corridor's own reading.
        const franchise::SkivorId head = franchise::DbValueOr(
            franchise::kNoSkivor, "select CCID from SKVR where TGID = ? and COPS = 0"_q, office::CorridorCaseTeam(k));
        if (head == franchise::kNoSkivor)
            continue;
        ++seen.teamsWithAHead;
        const render::HeadSkivor* figure =
            render::HeadSkivorAt(office::kCorridorFirstCaseSlot + static_cast<uint32_t>(k));
        const office::SceneEntry* place = office::OfficeFindEntry(scene, office::CorridorCaseLocator(k));
        if (figure == nullptr || place == nullptr)
            continue;
        if (figure->person == static_cast<int32_t>(head) &&
            std::array<float, 3>{figure->position.x, figure->position.y, figure->position.z} == place->position)
            ++seen.headsOnTheirCases;
        seen.scale = figure->scale;
    }
    return seen;
}

// The corridor is reached from the hall, by its `[` and a YES: its people are made as it is entered (each team's head
// skivor on his case), and the office gets its own back when the user goes back to it.
TEST_F(OfficeRoad, TheCorridorShowsEachTeamsHeadSkivorOnItsCaseAndTheOfficeGetsItsPeopleBack)
{
    SaveACareer();
    Hand hand{.pause = kLongPause, .mostTime = kMostTime, .mostWait = kMostTime, .aside = NotDoneYet};
    uint32_t officeSlots = 0;
    CorridorPeopleSeen corridor;
    uint32_t slotsBack = 0;
    constexpr uint8_t kHallLeaveKey = 0x1A;  // [
    hand.steps = {
        {"the main menu", OnMainMenu, [] { return ChooseOnMainMenu(shell::MainMenuChoice::Continue); }},
        {"the office", [] { return InOffice(); },
         [&] {
             officeSlots = render::HeadSkivorCount();
             office::OfficeSwitchRoom(office::RoomIndex::Hall);
             return Keys{};
         }},
        {"the hall", [] { return office::HallActive() && office::OfficeCameraIsSettled(); },
         [] { return Keys{kHallLeaveKey}; }},
        {"the question of the corridor", [] { return PopupShown(); },
         [] {
             return Keys{kRightKey, kEnterKey};
         }},
        {"the corridor", [] { return office::CorridorActive() && office::OfficeCameraIsSettled(); },
         [&] {
             corridor = LookAlongTheCorridor();
             return Keys{kEscapeKey};
         }},
        {"the question of leaving", [] { return PopupShown(); },
         [] {
             return Keys{kRightKey, kEnterKey};
         }},
        {"the office again", [] { return InOffice() && !office::CorridorActive(); },
         [&] {
             slotsBack = render::HeadSkivorCount();
             shell::RequestQuit();
             return Keys{};
         }},
    };
    ASSERT_NO_FATAL_FAILURE(PlayRoadThrough(hand));
    EXPECT_EQ(corridor.slots, office::kCorridorFigureSlots);
    EXPECT_EQ(corridor.teamsWithAHead, office::kCorridorCases) << "the premise: every team of the league has a head";
    EXPECT_EQ(corridor.headsOnTheirCases, office::kCorridorCases) << "every case shows its team's head skivor";
    EXPECT_FLOAT_EQ(corridor.scale, office::kCorridorFigureScale);
    EXPECT_EQ(slotsBack, officeSlots) << "the office's own people again";
}

}  // namespace
