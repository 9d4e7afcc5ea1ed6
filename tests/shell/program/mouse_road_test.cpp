// A new user's first day in the real program with the mouse, and the keys only where the mouse has nothing to point
// at: he makes his head skivor by clicking its lines, arrows and page buttons, names him in the keyboard popup and
// accepts the name with its button, answers the popups and the phone call by clicking, reads the welcome mail, asks
// to delete it with its DELETE button and keeps it, leaves it with its BACK button, and signs an offer letter with its
// ACCEPT. In the office proper he answers his guide, opens the calendar from the computer's menu, clicks a later task
// of the day (which chooses it and asks for its menu, which the calendar does not open this early in the year), goes
// back to the computer and leaves it with the foot's buttons, and moves on from the tour with the quick-access panel's
// line. In the room itself he presses Enter on the object that glows, as the office's bar tells him.

#include "franchise/data/people_queries.h"
#include "franchise/data/settings/settings.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/job_offers.h"
#include "kiv/runtime/extension.h"
#include "office/interaction/hotspot_handlers.h"
#include "office/tasks/career_start.h"
#include "program_home.h"
#include "road_steps.h"
#include "shell/app/entry.h"
#include "shell/flow/groups.h"
#include "shell/input/input_contexts.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/keyboard_popup.h"
#include "ui/screens/screen_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using road::Level2;
using road::MovieText;

class MouseRoad : public ProgramHome {};

/// The menus' stage, over which a click is given as a share of the window.
constexpr double kStageWidth = 854.0;
constexpr double kStageHeight = 480.0;
/// The first day's steps at which the room waits for the computer and for the in-tray.
constexpr int32_t kComputerStep = 11;
constexpr int32_t kInTrayStep = 13;
constexpr uint64_t kDayPause = 40;
constexpr auto kMostDayTime = std::chrono::seconds(300);
constexpr int32_t kCreationScreen = 58;
constexpr int32_t kOfferLetterScreen = 60;
constexpr int32_t kPopupButtons = 4;

/// Where the screens put what he clicks, on the stage.
struct Point {
    double x;
    double y;
};
// The creation's lines start at 108 and are 32 high; the arrows at a line's end and the page buttons at its foot.
constexpr Point kFirstNameLine{200, 156};
constexpr Point kAgeMore{450, 220};
constexpr Point kPreviousPage{110, 419};
constexpr Point kNextPage{389, 419};
constexpr Point kKeyboardAccept{351, 309};
/// The middle of a popup button, whose left edge the popup's script sets.
constexpr double kPopupButtonHalf = 68;
constexpr double kPopupButtonY = 310;
constexpr Point kFirstReply{250, 287};
constexpr Point kFootBack{800, 463};
constexpr Point kFootDelete{708, 463};
constexpr Point kOfferAccept{324, 425};
constexpr Point kTitle{427, 350};
// The computer's menu: its second line; the week's third task; the quick-access panel's next-task line.
constexpr Point kCalendarLine{150, 147};
constexpr int32_t kThirdTask = 2;
constexpr Point kThirdTaskLine{200, 237};
constexpr Point kNextTaskLine{721, 206};
constexpr int32_t kComputerMenuScreen = 17;
constexpr int32_t kComputerScreenOfTasks = 42;
constexpr int32_t kWeekScreen = 27;
constexpr Point kNewCareer{200, 160};

void ClickAt(Point at)
{
    road::Click(at.x / kStageWidth, at.y / kStageHeight);
}

road::Keys Clicked(Point at)
{
    ClickAt(at);
    return {};
}

bool Present(const std::string& text)
{
    return !text.empty() && text != "undefined";
}

/// The first day by mouse: each look at the screen gives one click, or Enter on the room's object.
struct MouseDayHand : road::Hand {
    static constexpr std::string_view kTypedName = "\b\b\b\b\b\b\b\b\b\b\b\bMarlow";
    enum class Naming { NotYet, Opened, Typed, Done };
    Naming naming = Naming::NotYet;
    std::string ageBefore;
    std::string ageAfter;
    bool turnedBack = false;
    std::string pageAfterBack;
    bool readMail = false;
    std::string deleteAsked;
    std::string mailsAfterNo;
    bool mailLeft = false;
    std::vector<std::string> pages;
    std::vector<std::string> popups;
    std::vector<uint8_t> keysPressed;

    MouseDayHand()
    {
        pause = kDayPause;
        steps = {{"the first day by mouse", [] { return true; }, [this] { return PlanDay(); }}};
    }
    MouseDayHand(const MouseDayHand&) = delete;
    MouseDayHand& operator=(const MouseDayHand&) = delete;

    road::Keys PlanDay()
    {
        again = shell::GetGroupState(shell::Group::OffField) != shell::State::OfEnvironment;
        road::Keys keys;
        if (again)
            keys = Plan();
        keysPressed.insert(keysPressed.end(), keys.begin(), keys.end());
        return keys;
    }

    road::Keys Plan()
    {
        if (ui::KeyboardPopupUp())
            return Name();
        if (ui::GenPopBusy())
            return Popup();
        const bool shown = ui::ScreenLevelStateOf(road::kScreenLevel) == ui::LevelState::Shown;
        const std::string page = Level2("pageText");
        if (shown && road::ScreenShown(kCreationScreen) && Present(page))
            return Create(page);
        // The welcome mail: the foot's DELETE asks whether to throw it away, which he does not; then it is left with
        // the foot's BACK, and the office's next step tells that it was.
        if (shown && Present(Level2("deleteKey"))) {
            if (deleteAsked.empty()) {
                ClickAt(kFootDelete);
                return {};
            }
            mailsAfterNo = Level2("count");
            readMail = true;
            ClickAt(kFootBack);
            return {};
        }
        if (shown && road::TalkShown()) {
            ClickAt(kFirstReply);
            return {};
        }
        if (shown && road::ScreenShown(kOfferLetterScreen)) {
            ClickAt(kOfferAccept);
            return {};
        }
        const int32_t step = office::OfficeIntroStep();
        mailLeft = mailLeft || (readMail && step == kInTrayStep);
        if (step == kComputerStep || step == kInTrayStep)
            return {road::kEnterKey};
        return {};
    }

    /// The creation's page: on the profile he names himself on the first name's line and makes himself older with
    /// the age's arrow; he turns to the second page and back once; then he turns the pages to the last and accepts.
    road::Keys Create(const std::string& page)
    {
        if (pages.empty() || pages.back() != page)
            pages.push_back(page);
        const bool profile = page.find("PROFILE") != std::string::npos;
        if (profile && naming == Naming::NotYet) {
            naming = Naming::Opened;
            ClickAt(kFirstNameLine);
            return {};
        }
        if (profile && naming == Naming::Done && ageBefore.empty()) {
            ageBefore = Level2("line3");
            ClickAt(kAgeMore);
            return {};
        }
        if (profile && !ageBefore.empty() && ageAfter.empty())
            ageAfter = Level2("line3");
        if (!profile && !turnedBack && !ageAfter.empty()) {
            turnedBack = true;
            ClickAt(kPreviousPage);
            return {};
        }
        if (profile && turnedBack && pageAfterBack.empty())
            pageAfterBack = page;
        ClickAt(kNextPage);
        return {};
    }

    road::Keys Name()
    {
        if (naming == Naming::Opened) {
            naming = Naming::Typed;
            road::Type(kTypedName);
            return {};
        }
        if (naming == Naming::Typed && MovieText("_root.OVERLAY_4.keyboardText").starts_with("Marlow")) {
            naming = Naming::Done;
            ClickAt(kKeyboardAccept);
        }
        return {};
    }

    /// A popup is answered with YES where it asks, else with its first button; but the mail is kept.
    road::Keys Popup()
    {
        const std::string title = MovieText("_root.OVERLAY_4.popupTitle");
        const std::string first = MovieText("_root.OVERLAY_4.button0.label");
        if (!Present(first))
            return {};
        if (popups.empty() || popups.back() != title)
            popups.push_back(title);
        // The mail's question whether to throw it away is answered NO.
        const bool aboutTheMail = Present(Level2("deleteKey"));
        if (aboutTheMail)
            deleteAsked = title;
        int32_t chosen = 0;
        for (int32_t button = 0; button < kPopupButtons; ++button)
            if (MovieText("_root.OVERLAY_4.button" + std::to_string(button) + ".label") ==
                (aboutTheMail ? "NO" : "YES"))
                chosen = button;
        const std::string left = MovieText("_root.OVERLAY_4.button" + std::to_string(chosen) + "._x");
        ClickAt({std::stod(left) + kPopupButtonHalf, kPopupButtonY});
        return {};
    }
};

bool ComputerMenuShown()
{
    return (road::ScreenShown(kComputerMenuScreen) || road::ScreenShown(kComputerScreenOfTasks)) && !road::PopupShown();
}

/// The office proper by mouse, after the first day: what each click led to.
struct OfficeByMouse {
    road::Hand hand;
    road::OfficeTurn turn{hand, road::kLeftKey};
    /// The question that the click on a task brought up, and the task then chosen.
    std::string weekAnswer;
    std::string weekChosen;
    std::string weekAnswerTitle;
    bool weekLeft = false;
    bool computerAgain = false;
    bool roomAgain = false;
    std::string askedOnNextTask;
    /// The title of the office's question whether a task is over, as the program reads it.
    std::string sureTitle;

    OfficeByMouse()
    {
        hand.pause = kDayPause;
        // The office's first-time help comes up on its own; it is closed with its button.
        hand.aside = [this]() -> std::optional<road::Keys> {
            if (!road::PopupShown() || !askedOnNextTask.empty() || roomAgain)
                return std::nullopt;
            if (road::ScreenShown(kWeekScreen) && weekAnswer.empty()) {
                weekAnswer = road::PopupTitle();
                weekChosen = Level2("selected");
                weekAnswerTitle = franchise::LookupUiText("E301");
            }
            const std::string left = MovieText("_root.OVERLAY_4.button0._x");
            if (Present(left))
                ClickAt({std::stod(left) + kPopupButtonHalf, kPopupButtonY});
            return road::Keys{};
        };
        hand.steps = {
            {"the guide's welcome", road::TalkShown, [] { return Clicked(kFirstReply); }},
            {"the room", road::InQuietOffice, [this] { return turn.To("HD01"); }},
            {"the computer's menu", ComputerMenuShown, [] { return Clicked(kCalendarLine); }},
            {"the week", [] { return road::ScreenShown(kWeekScreen) && Present(Level2("count")); },
             [] { return Clicked(kThirdTaskLine); }},
            {"the week after its answer",
             [this] { return road::ScreenShown(kWeekScreen) && !road::PopupShown() && !weekAnswer.empty(); },
             [this] {
                 weekLeft = true;
                 return Clicked(kFootBack);
             }},
            {"the computer again", ComputerMenuShown,
             [this] {
                 computerAgain = true;
                 return Clicked(kFootBack);
             }},
            // Back from the computer, the guide names the next stop of the tour.
            {"the guide's next stop", road::TalkShown, [] { return Clicked(kFirstReply); }},
            {"the room again", road::InQuietOffice,
             [this] {
                 roomAgain = true;
                 return Clicked(kNextTaskLine);
             }},
            {"the office's question", road::PopupShown,
             [this] {
                 askedOnNextTask = road::PopupTitle();
                 sureTitle = franchise::LookupUiText("SC18");
                 shell::RequestQuit();
                 return road::Keys{};
             }},
        };
    }
};

bool Seen(const std::vector<std::string>& seen, std::string_view part)
{
    for (const std::string& one : seen)
        if (one.find(part) != std::string::npos)
            return true;
    return false;
}

TEST_F(MouseRoad, ANewUserMakesHisSkivorReadsHisMailAndSignsAnOfferWithTheMouse)
{
    MouseDayHand hand;
    hand.mostTime = kMostDayTime;
    OfficeByMouse office;
    bool signedUp = false;
    bool chose = false;
    std::optional<franchise::JobOfferTeam> offer;
    franchise::TeamId signedTeam = franchise::kNoTeam;
    std::string firstName;
    uint64_t frontEndTicks = 0;
    const auto tick = [&] {
        // The title and the main menu by clicks too: anywhere on the title, then NEW CAREER's line.
        const bool title = shell::GetGroupState(shell::Group::MainFE) == shell::State::FePressStart &&
                           shell::GetInputContext() == shell::InputContext::Title;
        if ((title || (!chose && road::OnMainMenu())) && ++frontEndTicks % kDayPause == 0) {
            chose = !title;
            ClickAt(title ? kTitle : kNewCareer);
        }
        if (!shell::IsGroupActive(shell::Group::OffField))
            return;
        if (!offer && franchise::JobOfferCount() > 0)
            offer = *franchise::JobOfferAt(0);
        if (signedUp) {
            office.hand.Tick();
            return;
        }
        if (shell::GetGroupState(shell::Group::OffField) == shell::State::OfEnvironment) {
            hand.LetGo();
            signedUp = true;
            signedTeam = franchise::FranUserTeamId();
            using namespace tdb::literals;
            EXPECT_EQ(franchise::DbExec("select CRFN into ? from SKVR where CCID = ?"_q, &firstName,
                                        franchise::FranUserSkivorId()),
                      franchise::DbResult::Ok);
            return;
        }
        hand.Tick();
    };
    const int code = shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = tick});
    ASSERT_EQ(code, shell::kExitNormal) << shell::FatalMessage().value_or("");
    ASSERT_FALSE(hand.hung) << "the road stopped at " << hand.Waiting() << ": " << hand.sceneAtStop;
    ASSERT_FALSE(office.hand.hung) << "the office's road stopped at " << office.hand.Waiting() << ": "
                                   << office.hand.sceneAtStop;

    // The creation: named through the popup's button, made older by the arrow, a page turned back by its button,
    // and every page turned to the last, which accepts him.
    EXPECT_EQ(hand.naming, MouseDayHand::Naming::Done);
    EXPECT_EQ(firstName, "Marlow") << "the name accepted with the popup's button is his";
    ASSERT_FALSE(hand.ageBefore.empty());
    EXPECT_NE(hand.ageAfter, hand.ageBefore) << "the age's arrow changed it";
    EXPECT_TRUE(hand.ageAfter.starts_with("AGE:")) << "the click changed the age's line, not another";
    EXPECT_NE(hand.pageAfterBack.find("PAGE 1 OF"), std::string::npos) << "the previous page's button turned back";
    EXPECT_TRUE(Seen(hand.pages, "PAGE 11 OF 11")) << "the next page's button turned every page";
    EXPECT_TRUE(Seen(hand.popups, "ACCEPT SKIVOR"));
    // The mail was left by its button for the office, whose day went on to the in-tray, and the letter was signed.
    EXPECT_TRUE(hand.readMail);
    EXPECT_FALSE(hand.deleteAsked.empty()) << "the mail's DELETE asks first";
    EXPECT_EQ(hand.mailsAfterNo, "1") << "and the mail stays when the answer is no";
    EXPECT_TRUE(hand.mailLeft) << "the mail's BACK gave the room back";
    EXPECT_TRUE(Seen(hand.popups, "JOB OFFER"));
    ASSERT_TRUE(offer);
    EXPECT_EQ(signedTeam, offer->team) << "the offer accepted with the letter's ACCEPT";
    // In the office: a click on a task chooses it and asks for its menu at once, BACK leaves the week for the
    // computer, whose own BACK leaves for the room; the panel's line asks whether the tour is over, as ] does.
    EXPECT_EQ(office.weekChosen, std::to_string(kThirdTask));
    EXPECT_EQ(road::Upper(office.weekAnswer), road::Upper(office.weekAnswerTitle)) << "the calendar's answer";
    EXPECT_TRUE(office.weekLeft);
    EXPECT_TRUE(office.computerAgain);
    EXPECT_TRUE(office.roomAgain);
    EXPECT_EQ(road::Upper(office.askedOnNextTask), road::Upper(office.sureTitle));
    // Keys only where the mouse had nothing to point at: Enter on the room's glowing object.
    for (const uint8_t key : hand.keysPressed)
        EXPECT_EQ(key, road::kEnterKey);
}

// The settings from the main menu, by clicks alone: a click on a row's right arrow raises the music a step and
// chooses its row, the left arrow lowers it, a click on another row's name only chooses that row, and the foot's
// BACK goes back to the main menu.
TEST_F(MouseRoad, TheSettingsAreChangedByTheirArrowsAndLeftByTheFootsButton)
{
    using namespace core::literals;
    constexpr franchise::FourCc kSystemOptions = "SOPT"_cc;
    constexpr franchise::FourCc kMusicVolume = "OVMS"_cc;
    constexpr franchise::FourCc kEffectsVolume = "OVFX"_cc;
    constexpr int32_t kStep = 5;
    // The main menu's SETTINGS line; the music's row (the second option, 23 high from 142) and its arrows from 498
    // and 528; the effects' row below it.
    constexpr Point kSettingsLine{200, 340};
    constexpr Point kMusicMore{541, 153};
    constexpr Point kMusicLess{511, 153};
    constexpr Point kEffectsName{200, 176};
    int32_t before = -1;
    int32_t raised = -1;
    int32_t lowered = -1;
    int32_t effectsBefore = -1;
    int32_t effectsAfter = -1;
    std::string chosenAfterRaise;
    std::string chosenAfterName;
    bool backOnMenu = false;
    road::Hand hand;
    hand.pause = kDayPause;
    const auto settingsShown = [] { return ui::ScreenLevelsIdle() && Present(Level2("line2.value")); };
    const auto music = [&] { return franchise::SettingsReadInt(kSystemOptions, kMusicVolume); };
    hand.steps = {
        {"the main menu", road::OnMainMenu, [] { return Clicked(kSettingsLine); }},
        {"the settings", settingsShown,
         [&] {
             before = music();
             effectsBefore = franchise::SettingsReadInt(kSystemOptions, kEffectsVolume);
             return Clicked(kMusicMore);
         }},
        {"the raised music", settingsShown,
         [&] {
             raised = music();
             chosenAfterRaise = Level2("selected");
             ClickAt(kMusicLess);
             return Clicked(kMusicLess);
         }},
        {"the lowered music", settingsShown,
         [&] {
             lowered = music();
             return Clicked(kEffectsName);
         }},
        {"the effects chosen", settingsShown,
         [&] {
             chosenAfterName = Level2("selected");
             effectsAfter = franchise::SettingsReadInt(kSystemOptions, kEffectsVolume);
             return Clicked(kFootBack);
         }},
        {"the menu again", road::OnMainMenu,
         [&] {
             backOnMenu = true;
             return road::ChooseOnMainMenu(shell::MainMenuChoice::Quit);
         }},
    };
    uint64_t titleTicks = 0;
    const auto tick = [&] {
        const bool title = shell::GetGroupState(shell::Group::MainFE) == shell::State::FePressStart &&
                           shell::GetInputContext() == shell::InputContext::Title;
        if (title && ++titleTicks % kDayPause == 0)
            ClickAt(kTitle);
        hand.Tick();
    };
    const int code = shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = tick});
    ASSERT_EQ(code, shell::kExitNormal) << shell::FatalMessage().value_or("");
    ASSERT_FALSE(hand.hung) << "the road stopped at " << hand.Waiting() << ": " << hand.sceneAtStop;
    EXPECT_EQ(raised, std::min(before + kStep, 99)) << "the right arrow raised the music";
    EXPECT_EQ(chosenAfterRaise, "2") << "and chose its row";
    EXPECT_EQ(lowered, std::max(raised - 2 * kStep, 0)) << "the left arrow, twice, lowered it";
    EXPECT_EQ(chosenAfterName, "3") << "a click on the effects' name chose their row";
    EXPECT_EQ(effectsAfter, effectsBefore) << "and left their volume as it was";
    EXPECT_TRUE(backOnMenu) << "BACK went back to the main menu";
}

}  // namespace
