// A new user's first day in the real program, with nothing but keys: the hand that makes his head skivor page by
// page, answers the phone, reads the welcome mail and accepts the first offer in the in-tray, for the tests that go
// through a new career's first day.
#pragma once

#include "kiv/extension.h"
#include "office/hotspot_handlers.h"
#include "platform/window/keyboard_state.h"
#include "shell/app/game_app.h"
#include "ui/generic_popup.h"
#include "ui/keyboard_popup.h"
#include "ui/screen_manager.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A new user on his first day, with nothing but keys: he reads what is on the screen and takes the plain way on.
/// A question that offers NO before YES gets the arrow to YES first. Each key goes down and up over a few ticks,
/// with a pause after it, as a hand would press it.
struct FirstDayHand {
    /// The steps at which the first day waits for the user at the computer and at the in-tray.
    static constexpr int32_t kComputerStep = 11;
    static constexpr int32_t kInTrayStep = 13;
    static constexpr int32_t kScreenLevel = 2;
    static constexpr uint8_t kEnterKey = 0x1C;
    static constexpr uint8_t kRightKey = 0xCD;
    static constexpr uint8_t kUpKey = 0xC8;
    static constexpr uint8_t kDownKey = 0xD0;
    static constexpr uint8_t kEscapeKey = 0x01;
    /// The first name he types over the one he starts from: the old one is erased first.
    static constexpr std::string_view kTypedName = "\b\b\b\b\b\b\b\b\b\b\b\bRowan";
    enum class Naming { NotYet, Opened, Typed, Done };
    Naming naming = Naming::NotYet;
    static constexpr uint64_t kHold = 20;
    static constexpr uint64_t kPause = 40;
    std::vector<uint8_t> keys;
    uint64_t at = 0;
    std::vector<int32_t> steps;
    bool readMail = false;
    std::string mailSubject;
    /// What the screens showed him, in order, each once as it came up: the creation's pages, the popups' titles
    /// with their first button, and the mail.
    std::vector<std::string> seen;

    /// A script variable of the menus as text; empty when there is nothing at the path.
    static std::string Text(const char* path)
    {
        std::array<char, 512> buffer{};
        kiv::KivGetVariableText(path, buffer);
        return buffer.data();
    }
    /// Whether a script variable is there: a missing one reads as "undefined".
    static bool Present(const std::string& text) { return !text.empty() && text != "undefined"; }

    void Note(std::string what)
    {
        if (seen.empty() || seen.back() != what)
            seen.push_back(std::move(what));
    }

    void Plan()
    {
        // On the profile page he goes down to his first name, opens the keyboard on it and types his own; then he
        // goes back up, off the name, so that Enter turns the page.
        const std::string page = Text("_root.OVERLAY_2.pageText");
        if (Present(page) && ui::ScreenLevelStateOf(kScreenLevel) == ui::LevelState::Shown)
            Note("page " + page);
        if (naming == Naming::NotYet && page.find("PROFILE") != std::string::npos) {
            naming = Naming::Opened;
            keys = {kDownKey, kEnterKey};
            return;
        }
        if (naming == Naming::Opened) {
            if (ui::KeyboardPopupUp()) {
                naming = Naming::Typed;
                shell::QueueText(kTypedName);
                keys = {kEnterKey};
            }
            return;
        }
        if (naming == Naming::Typed) {
            if (!ui::KeyboardPopupUp()) {
                naming = Naming::Done;
                keys = {kUpKey};
            }
            return;
        }
        if (ui::GenPopBusy()) {
            const std::string buttons = Text("_root.OVERLAY_4.button0.label");
            if (Present(buttons))
                Note("popup " + Text("_root.OVERLAY_4.popupTitle") + " [" + buttons + "]");
            if (buttons == "NO")
                keys = {kRightKey, kEnterKey};
            else if (Present(buttons))
                keys = {kEnterKey};
            return;
        }
        // The welcome mail is open: it is read, and Escape goes back to the office.
        if (Present(Text("_root.OVERLAY_2.deleteKey"))) {
            readMail = true;
            mailSubject = Text("_root.OVERLAY_2.mailSubject");
            Note("mail " + mailSubject);
            keys = {kEscapeKey};
            return;
        }
        // A screen on the main level takes the Enter that goes on; in the room itself the day asks for the
        // computer and then for the in-tray, and otherwise the hand waits.
        const int32_t step = office::OfficeIntroStep();
        if (ui::ScreenLevelStateOf(kScreenLevel) == ui::LevelState::Shown || step == kComputerStep ||
            step == kInTrayStep)
            keys = {kEnterKey};
    }

    void Tick()
    {
        const int32_t step = office::OfficeIntroStep();
        if (steps.empty() || steps.back() != step)
            steps.push_back(step);
        const uint64_t phase = at % (kHold + kPause);
        if (phase == 0 && keys.empty())
            Plan();
        const bool down = !keys.empty() && phase < kHold;
        if (!keys.empty())
            platform::SetInjectedKey(keys.front(), down);
        if (!keys.empty() && phase == kHold)
            keys.erase(keys.begin());
        ++at;
    }
};
