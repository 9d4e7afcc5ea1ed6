// A new user's first day in the real program, with nothing but keys: the hand that makes his head skivor page by
// page, answers the phone, reads the welcome mail and accepts the first offer in the in-tray, for the tests that go
// through a new career's first day.
#pragma once

#include "kiv/runtime/extension.h"
#include "office/interaction/hotspot_handlers.h"
#include "platform/window/keyboard_state.h"
#include "road_steps.h"
#include "shell/app/game_app.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/keyboard_popup.h"
#include "ui/screens/screen_manager.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// A new user on his first day, with nothing but keys: he reads what is on the screen and takes the plain way on.
/// A question that offers NO before YES gets the arrow to YES first. The day is the first step of his road, taken
/// again and again until the office proper comes up; a test may add the steps that follow.
struct FirstDayHand : road::Hand {
    /// The steps at which the first day waits for the user at the computer and at the in-tray.
    static constexpr int32_t kComputerStep = 11;
    static constexpr int32_t kInTrayStep = 13;
    static constexpr uint64_t kDayPause = 40;
    /// The first name he types over the one he starts from: the old one is erased first.
    static constexpr std::string_view kTypedName = "\b\b\b\b\b\b\b\b\b\b\b\bRowan";
    enum class Naming { NotYet, Opened, Typed, Done };
    Naming naming = Naming::NotYet;
    /// The first day's steps as they came, each once.
    std::vector<int32_t> introSteps;
    bool readMail = false;
    std::string mailSubject;
    /// What the screens showed him, in order, each once as it came up: the creation's pages, the popups' titles
    /// with their first button, and the mail.
    std::vector<std::string> seen;
    /// The office HUD's task line, counts and help line as each popup came up, by the popup's title.
    std::vector<std::pair<std::string, std::string>> hudAtPopup;

    /// Whether a script variable is there: a missing one reads as "undefined".
    static bool Present(const std::string& text) { return !text.empty() && text != "undefined"; }

    FirstDayHand()
    {
        pause = kDayPause;
        steps = {{"the first day", [] { return true; }, [this] { return PlanDay(); }}};
    }
    FirstDayHand(const FirstDayHand&) = delete;
    FirstDayHand& operator=(const FirstDayHand&) = delete;

    void Note(std::string what)
    {
        if (seen.empty() || seen.back() != what)
            seen.push_back(std::move(what));
    }

    /// The keys that the day asks for now; none, and the road goes on, once the office proper is up.
    road::Keys PlanDay()
    {
        again = shell::GetGroupState(shell::Group::OffField) != shell::State::OfEnvironment;
        if (again)
            Plan();
        return std::exchange(keys, {});
    }

    void Plan()
    {
        // On the profile page he goes down past his first name to his last, and back up to the first (an arrow
        // pressed twice must move twice), opens the keyboard on it and types his own; then he goes back up, off the
        // name, so that Enter turns the page.
        const std::string page = road::MovieText("_root.OVERLAY_2.pageText");
        if (Present(page) && ui::ScreenLevelStateOf(road::kScreenLevel) == ui::LevelState::Shown)
            Note("page " + page);
        if (naming == Naming::NotYet && page.find("PROFILE") != std::string::npos) {
            naming = Naming::Opened;
            keys = {road::kDownKey, road::kDownKey, road::kUpKey, road::kEnterKey};
            return;
        }
        if (naming == Naming::Opened) {
            if (ui::KeyboardPopupUp()) {
                naming = Naming::Typed;
                road::Type(kTypedName);
                keys = {road::kEnterKey};
            }
            return;
        }
        if (naming == Naming::Typed) {
            if (!ui::KeyboardPopupUp()) {
                naming = Naming::Done;
                keys = {road::kUpKey};
            }
            return;
        }
        if (ui::GenPopBusy()) {
            const std::string buttons = road::MovieText("_root.OVERLAY_4.button0.label");
            if (Present(buttons)) {
                const std::string title = road::MovieText("_root.OVERLAY_4.popupTitle");
                if (seen.empty() || seen.back() != "popup " + title + " [" + buttons + "]")
                    hudAtPopup.emplace_back(title, road::MovieText("_root.OVERLAY_3.taskText") + " | " +
                                                       road::MovieText("_root.OVERLAY_3.countText") + " | " +
                                                       road::MovieText("_root.OVERLAY_3.helpText"));
                Note("popup " + title + " [" + buttons + "]");
            }
            if (buttons == "NO")
                keys = {road::kRightKey, road::kEnterKey};
            else if (Present(buttons))
                keys = {road::kEnterKey};
            return;
        }
        // The welcome mail is open: it is read, and Escape goes back to the office.
        if (Present(road::MovieText("_root.OVERLAY_2.deleteKey"))) {
            readMail = true;
            mailSubject = road::MovieText("_root.OVERLAY_2.mailSubject");
            Note("mail " + mailSubject);
            keys = {road::kEscapeKey};
            return;
        }
        // A screen on the main level takes the Enter that goes on; in the room itself the day asks for the
        // computer and then for the in-tray, and otherwise the hand waits.
        const int32_t step = office::OfficeIntroStep();
        if (ui::ScreenLevelStateOf(road::kScreenLevel) == ui::LevelState::Shown || step == kComputerStep ||
            step == kInTrayStep)
            keys = {road::kEnterKey};
    }

    void Tick()
    {
        const int32_t step = office::OfficeIntroStep();
        if (introSteps.empty() || introSteps.back() != step)
            introSteps.push_back(step);
        Hand::Tick();
    }
};
