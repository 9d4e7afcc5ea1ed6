// The hand of the program's road tests: keys pressed as a user presses them, a road of steps that each wait for the
// screen to be ready and then say which keys come next, and what the hand looks at on the screen (the menus' texts,
// the levels' screens, the popup, the office and the object in focus).
#pragma once

#include "franchise/data/text/ui_text.h"
#include "franchise/office/conversation/conversation_session.h"
#include "kiv/extension.h"
#include "office/environment.h"
#include "office/help_texts.h"
#include "platform/window/keyboard_state.h"
#include "shell/app/program.h"
#include "shell/flow/groups.h"
#include "shell/input/input_contexts.h"
#include "ui/generic_popup.h"
#include "ui/pause_state.h"
#include "ui/screen_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace road {

constexpr uint8_t kSpaceKey = 0x39;
constexpr uint8_t kEnterKey = 0x1C;
constexpr uint8_t kEscapeKey = 0x01;
constexpr uint8_t kDownKey = 0xD0;
constexpr uint8_t kLeftKey = 0xCB;
constexpr uint8_t kRightKey = 0xCD;
constexpr uint8_t kTKey = 0x14;
constexpr uint8_t kNextTaskKey = 0x1B;
constexpr uint64_t kHold = 20;
constexpr uint64_t kPause = 30;
constexpr int32_t kScreenLevel = 2;
constexpr int32_t kPopupLevel = 4;
constexpr int32_t kQuickAccessScreen = 41;
constexpr int32_t kComputerScreen = 17;
constexpr int32_t kMenuLabels = 12;
/// The longest that the whole road may take, and that the hand may wait for one step to be ready.
constexpr auto kMostTime = std::chrono::seconds(600);
constexpr auto kMostWait = std::chrono::seconds(60);

using Keys = std::vector<uint8_t>;

inline std::string MovieText(const std::string& path)
{
    std::array<char, 512> buffer{};
    kiv::KivGetVariableText(path.c_str(), buffer);
    return buffer.data();
}

inline std::string Level2(const std::string& name)
{
    return MovieText("_root.OVERLAY_2." + name);
}

inline std::string PopupTitle()
{
    return MovieText("_root.OVERLAY_4.popupTitle");
}

inline std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

inline bool ScreenShown(int32_t screen, int32_t level = kScreenLevel)
{
    const ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    return manager && manager->IsScreenOnLevel(screen, level) && ui::ScreenLevelStateOf(level) == ui::LevelState::Shown;
}

inline bool PopupShown()
{
    return ui::GenPopBusy() && ui::ScreenLevelStateOf(kPopupLevel) == ui::LevelState::Shown;
}

/// The office room with its quick-access bar, and nothing over it.
inline bool InOffice()
{
    using shell::Group;
    return shell::IsGroupActive(Group::OffField) &&
           shell::GetGroupState(Group::OffField) == shell::State::OfEnvironment && ui::ScreenLevelsIdle() &&
           ScreenShown(kQuickAccessScreen) && !ui::PauseIsActive() && !ui::GenPopBusy();
}

/// The office's group runs its room, whatever is shown over it.
inline bool OfficeGroupRunning()
{
    using shell::Group;
    return shell::IsGroupActive(Group::OffField) &&
           shell::GetGroupState(Group::OffField) == shell::State::OfEnvironment;
}

inline bool OnMainMenu()
{
    using shell::Group;
    return !shell::IsGroupActive(Group::OffField) && shell::GetGroupState(Group::MainFE) == shell::State::FeMainMenu &&
           !MovieText("_root.OVERLAY_2.choiceTitle").empty();
}

/// Down to the menu line of that caption (as the menu shows it, in capitals), then Enter; nothing when the menu has
/// no such line, so that the road stops there and says where.
inline Keys ChooseLine(std::string_view caption)
{
    for (int32_t line = 0; line < kMenuLabels; ++line) {
        // A line that needs the user is marked with a star before its caption.
        std::string shown = Upper(Level2("label" + std::to_string(line)));
        if (shown.starts_with("* "))
            shown.erase(0, 2);
        if (shown == caption) {
            Keys keys(static_cast<size_t>(line), kDownKey);
            keys.push_back(kEnterKey);
            return keys;
        }
    }
    ADD_FAILURE() << "the menu has no line " << caption;
    return {};
}

/// What the screen shows, for a road that stopped to say where: the screen on each level and the popup's texts.
inline std::string SceneNow()
{
    std::string scene;
    if (const ui::ScreenLevelManager* manager = ui::GetScreenLevelManager())
        for (int32_t level = 1; level <= kPopupLevel; ++level)
            scene += "level " + std::to_string(level) + ": " + std::to_string(manager->ScreenIdOfLevel(level)) + "; ";
    if (ui::GenPopBusy())
        scene += "popup: " + PopupTitle() + " / " + MovieText("_root.OVERLAY_4.popupBody") + "; ";
    franchise::ConversationSession& talk = franchise::TheConversation();
    scene +=
        "talk: " + std::string(talk.IsBusy() ? "busy" : "idle") + " on topic " + std::to_string(talk.CurrentTopic());
    scene += "; office interaction " + std::to_string(office::GetCurrentOfficeEnv().InteractionState());
    return scene;
}

/// One step of the road: once `ready` holds (and the keys before have been let go), `act` looks at the screen and
/// names the keys that the hand presses next. A step that sets the hand's `again` is taken once more.
struct Step {
    const char* what;
    std::function<bool()> ready;
    std::function<Keys()> act;
};

/// Presses keys as a hand would, down and up over a few ticks with a pause after each, and takes the steps in turn.
struct Hand {
    std::vector<Step> steps;
    size_t next = 0;
    bool again = false;
    Keys keys;
    uint64_t at = 0;
    uint64_t titleTicks = 0;
    bool hung = false;
    std::string sceneAtStop;  ///< what the screen showed when the hand gave up
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastStep = start;

    void Tick()
    {
        using shell::Group;
        const auto now = std::chrono::steady_clock::now();
        if (!hung && (now - start > kMostTime || now - lastStep > kMostWait)) {
            hung = true;
            sceneAtStop = SceneNow() + "; line: " + Level2("lineText") + "; first reply: " + Level2("choice0");
            shell::RequestQuit();
        }
        if (shell::GetGroupState(Group::MainFE) == shell::State::FePressStart &&
            shell::GetInputContext() == shell::InputContext::Title)
            platform::SetInjectedKey(kSpaceKey, titleTicks++ % (2 * kHold) < kHold);
        const uint64_t phase = at++ % (kHold + kPause);
        if (!keys.empty()) {
            platform::SetInjectedKey(keys.front(), phase < kHold);
            if (phase == kHold)
                keys.erase(keys.begin());
            return;
        }
        if (phase == 0 && next < steps.size() && steps[next].ready()) {
            lastStep = now;
            again = false;
            keys = steps[next].act();
            if (!again)
                ++next;
        }
    }
    [[nodiscard]] const char* Waiting() const { return next < steps.size() ? steps[next].what : "nothing"; }
};

/// Turns along the office's objects to the one whose caption is that text's, and presses Enter on it: one way until
/// the end of the room stops the hand, then the other.
class OfficeTurn {
public:
    explicit OfficeTurn(Hand& hand) : hand_(hand) {}

    Keys To(std::string_view captionId)
    {
        const std::string caption = office::OfficeFocusedCaption();
        if (Upper(caption) == Upper(franchise::LookupUiText(captionId)))
            return {kEnterKey};
        if (caption == last_)
            turn_ = turn_ == kRightKey ? kLeftKey : kRightKey;
        last_ = caption;
        hand_.again = true;
        return {turn_};
    }
    [[nodiscard]] const std::string& LastCaption() const { return last_; }

private:
    Hand& hand_;
    uint8_t turn_ = kRightKey;
    std::string last_;
};

}  // namespace road
