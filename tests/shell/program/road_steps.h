// The hand of the program's road tests: keys pressed as a user presses them, text typed and clicks made, a road of
// steps that each wait for the screen to be ready (within a time bound) and then say which keys come next, and what
// the hand looks at on the screen (the menus' texts, the levels' screens, the popup, the office and the object in
// focus). Every road test drives the program through this one hand.
#pragma once

#include "franchise/data/text/ui_text.h"
#include "franchise/office/conversation/conversation_session.h"
#include "franchise/season/season_manager.h"
#include "kiv/runtime/extension.h"
#include "office/interaction/help_texts.h"
#include "office/interaction/hotspot_handlers.h"
#include "office/rooms/environment.h"
#include "platform/window/keyboard_state.h"
#include "platform/window/window_events.h"
#include "shell/app/entry.h"
#include "shell/app/game_app.h"
#include "shell/app/program.h"
#include "shell/flow/career_start.h"
#include "shell/flow/groups.h"
#include "shell/input/input_contexts.h"
#include "ui/input/pause_state.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/screen_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace road {

constexpr uint8_t kSpaceKey = 0x39;
constexpr uint8_t kEnterKey = 0x1C;
constexpr uint8_t kEscapeKey = 0x01;
constexpr uint8_t kDownKey = 0xD0;
constexpr uint8_t kUpKey = 0xC8;
constexpr uint8_t kLeftKey = 0xCB;
constexpr uint8_t kRightKey = 0xCD;
constexpr uint8_t kTKey = 0x14;
constexpr uint8_t kNextTaskKey = 0x1B;  // ]
constexpr uint8_t kMonthKey = 0x23;     // H
constexpr uint64_t kHold = 20;
constexpr uint64_t kPause = 30;
/// A key of a long walk down a list is held and let go this briskly.
constexpr uint64_t kBriskHold = 3;
constexpr uint64_t kBriskPause = 3;
constexpr int32_t kScreenLevel = 2;
constexpr int32_t kPopupLevel = 4;
constexpr int32_t kQuickAccessScreen = 41;
constexpr int32_t kComputerScreen = 17;
constexpr int32_t kTalkScreen = 59;
constexpr int32_t kMenuLabels = 14;
/// The handlers of the office's objects that a road walks to.
constexpr int32_t kChairHandler = 0;
constexpr int32_t kComputerHandler = 2;
/// The longest that the whole road may take, and that the hand may wait for one step to be ready. The whole road's
/// bound stays under the test runner's 600 s for a test: a road that hangs then stops itself and names its step,
/// rather than being cut off without a word.
constexpr auto kMostTime = std::chrono::seconds(540);
constexpr auto kMostWait = std::chrono::seconds(60);
/// The longest wait for a step behind a run ahead that plays the rest of a year.
constexpr auto kMostRunAheadWait = std::chrono::seconds(420);
/// How often a traced road that waits for a step says what the screen shows meanwhile.
constexpr auto kTraceEvery = std::chrono::seconds(10);

using Keys = std::vector<uint8_t>;

/// On the title, Space goes down and up again until the title lets the front end go on; `ticks` counts the title's
/// ticks for the press's rhythm.
inline void PressThroughTitle(uint64_t& ticks)
{
    using shell::Group;
    if (shell::GetGroupState(Group::MainFE) == shell::State::FePressStart &&
        shell::GetInputContext() == shell::InputContext::Title)
        platform::SetInjectedKey(kSpaceKey, ticks++ % (2 * kHold) < kHold);
}

/// Types the text into the screen that has the keyboard, as key presses would ("\b" rubs out a character).
inline void Type(std::string_view text)
{
    shell::QueueText(text);
}

/// Presses and lets go a key that reaches the menus as the window's message rather than through a pad (Page Up and
/// Page Down, Home, End, Delete).
inline void PressWindowKey(uint32_t key)
{
    for (const platform::WindowMessage message : {platform::WindowMessage::KeyDown, platform::WindowMessage::KeyUp})
        platform::PostWindowEvent({.message = message, .key = key});
}

/// Moves the mouse to a point of the window, given as a share of its width and height, and clicks there.
inline void Click(double x, double y)
{
    const platform::gfx::Rect client = shell::TheGameApp().clientRect;
    platform::WindowEvent event;
    event.x = static_cast<int32_t>(x * (client.right - client.left));
    event.y = static_cast<int32_t>(y * (client.bottom - client.top));
    for (const platform::WindowMessage message :
         {platform::WindowMessage::MouseMove, platform::WindowMessage::LeftDown, platform::WindowMessage::LeftUp}) {
        event.message = message;
        platform::PostWindowEvent(event);
    }
}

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

/// A row of the phone directory's list as it is shown: a team's line, or a player's or a skivor's columns joined by
/// three blanks. A player's row has a fifth column, his agent's trust, that a skivor's row leaves empty.
inline std::string DirectoryRow(int32_t row)
{
    constexpr int32_t kPlayerColumns = 5;
    std::string line = Level2("line" + std::to_string(row));
    if (!line.empty())
        return line;
    bool shown = false;
    for (int32_t column = 0; column < kPlayerColumns; ++column) {
        const std::string text = Level2("cells.c" + std::to_string(row * kPlayerColumns + column) + ".t");
        shown = shown || !text.empty();
        if (column == kPlayerColumns - 1 && text.empty())
            break;
        line += column == 0 ? text : "   " + text;
    }
    return shown ? line : std::string();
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

/// Whether the movie on a level has run its first frame. The root movie answers a level's load at once, so the level
/// reads shown from the next tick on, while the movie that arrives in it starts only on the next frame of the menus:
/// until then its texts are undefined and it listens for no key.
inline bool LevelMovieBegun(int32_t level)
{
    return std::atoi(MovieText("_root.OVERLAY_" + std::to_string(level) + "._currentframe").c_str()) > 0;
}

/// A screen on its level as the user sees it: shown, and its movie begun.
inline bool ScreenShown(int32_t screen, int32_t level = kScreenLevel)
{
    const ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
    return manager && manager->IsScreenOnLevel(screen, level) &&
           ui::ScreenLevelStateOf(level) == ui::LevelState::Shown && LevelMovieBegun(level);
}

/// The generic popup as the user sees it: asked for, its level shown and its movie begun.
inline bool PopupShown()
{
    return ui::GenPopBusy() && ui::ScreenLevelStateOf(kPopupLevel) == ui::LevelState::Shown &&
           LevelMovieBegun(kPopupLevel);
}

/// The office room with its quick-access bar, and nothing over it.
inline bool InOffice()
{
    using shell::Group;
    return shell::IsGroupActive(Group::OffField) &&
           shell::GetGroupState(Group::OffField) == shell::State::OfEnvironment && ui::ScreenLevelsIdle() &&
           ScreenShown(kQuickAccessScreen) && !ui::PauseIsActive() && !ui::GenPopBusy();
}

/// The office room with nothing over it, and no talk under way that has yet to show its screen.
inline bool InQuietOffice()
{
    return InOffice() && !franchise::TheConversation().IsBusy();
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

/// Up or down from the line the menu stands on to the line of that caption (as the menu shows it, in capitals), then
/// Enter; nothing when the menu has no such line, so that the road stops there and says where. The computer's menu
/// comes back on the program last opened from it, so the way there is counted from its cursor; the other menus open
/// on their first line.
inline Keys ChooseLine(std::string_view caption)
{
    const int32_t at = ScreenShown(kComputerScreen) ? std::atoi(Level2("selected").c_str()) : 0;
    for (int32_t line = 0; line < kMenuLabels; ++line) {
        // A line that needs the user is marked with a star before its caption.
        std::string shown = Upper(Level2("label" + std::to_string(line)));
        if (shown.starts_with("* "))
            shown.erase(0, 2);
        if (shown == caption) {
            Keys keys(static_cast<size_t>(std::abs(line - at)), line < at ? kUpKey : kDownKey);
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
    const franchise::SeasonManager& season = franchise::Season();
    scene += "; task " + std::to_string(static_cast<int32_t>(season.GetTaskType())) + ", run state " +
             std::to_string(static_cast<int32_t>(season.GetRunState())) + ", input " +
             std::to_string(static_cast<int32_t>(shell::GetInputContext()));
    return scene;
}

/// A team's record as the standings show it, and as a count of the schedule's games makes it.
struct Record {
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t ties = 0;
    int32_t scored = 0;
    int32_t allowed = 0;
    /// Counts one game of the team: its own score and the other side's.
    void Add(int32_t own, int32_t other)
    {
        wins += own > other ? 1 : 0;
        losses += own < other ? 1 : 0;
        ties += own == other ? 1 : 0;
        scored += own;
        allowed += other;
    }
    bool operator==(const Record&) const = default;
};

/// One step of the road: once `ready` holds (and the keys before have been let go), `act` looks at the screen and
/// names the keys that the hand presses next. A step that sets the hand's `again` is taken once more.
struct Step {
    const char* what;
    std::function<bool()> ready;
    std::function<Keys()> act;
};

/// Presses keys as a hand would, down and up over a few ticks with a pause after each, and takes the steps in turn.
/// Before each step `aside` may answer what comes up between the steps (a question, a log to close): the keys it
/// names are pressed first. A road that takes longer than `mostTime`, or waits longer than `mostWait` for one step to
/// be ready, has hung: the hand notes what the screen showed and asks the program to quit. With STRANDEL_ROAD_TRACE
/// set, each step is written to the error stream as it is taken. STRANDEL_ROAD_LAG plays the road as a busy machine
/// does: each pass of the main loop is held up by that many milliseconds, so that the program catches up with
/// several of its steps between two of the hand's looks.
struct Hand {
    std::vector<Step> steps;
    size_t next = 0;
    bool again = false;
    /// Set by a step whose keys walk a long list: each of them is pressed and let go within a few ticks.
    bool brisk = false;
    Keys keys;
    /// Ticks between letting one key go and pressing the next.
    uint64_t pause = kPause;
    std::chrono::seconds mostTime = kMostTime;
    std::chrono::seconds mostWait = kMostWait;
    std::function<std::optional<Keys>()> aside;
    /// Looks at the game on every tick, before the hand does anything.
    std::function<void()> watch;
    /// What a road tells of the game beyond the screen when the hand gives up, while the game still runs.
    std::function<std::string()> tellAtStop;
    uint64_t at = 0;
    uint64_t titleTicks = 0;
    bool hung = false;
    std::string sceneAtStop;  ///< what the screen showed when the hand gave up
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastStep = start;
    std::chrono::steady_clock::time_point lastNote = start;

    void Tick()
    {
        static const uint32_t lag = [] {
            const char* set = std::getenv("STRANDEL_ROAD_LAG");
            return set ? static_cast<uint32_t>(std::max(std::atoi(set), 0)) : 0u;
        }();
        if (lag > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(lag));
        if (watch)
            watch();
        const auto now = std::chrono::steady_clock::now();
        if (!hung && (now - start > mostTime || now - lastStep > mostWait))
            GiveUp();
        PressThroughTitle(titleTicks);
        const uint64_t hold = brisk ? kBriskHold : kHold;
        const uint64_t phase = at++ % (hold + (brisk ? kBriskPause : pause));
        if (!keys.empty()) {
            platform::SetInjectedKey(keys.front(), phase < hold);
            if (phase == hold)
                keys.erase(keys.begin());
            return;
        }
        if (phase != 0)
            return;
        if (aside) {
            if (std::optional<Keys> answer = aside()) {
                keys = std::move(*answer);
                brisk = false;
                return;
            }
        }
        const bool trace = std::getenv("STRANDEL_ROAD_TRACE") != nullptr;
        if (next < steps.size() && steps[next].ready()) {
            if (trace)
                std::fprintf(stderr, "road: %s (%s)\n", steps[next].what, SceneNow().c_str());
            lastStep = now;
            again = false;
            brisk = false;
            keys = steps[next].act();
            if (!keys.empty())
                at = 0;  // the keys start on a cycle of their own cadence
            if (!again)
                ++next;
        } else if (trace && next < steps.size() && now - lastNote > kTraceEvery) {
            // A step that is long in coming says, now and then, what the screen shows meanwhile.
            lastNote = now;
            std::fprintf(stderr, "road: waiting for %s (%s)\n", steps[next].what, SceneNow().c_str());
        }
    }
    /// Lets go of the key held now and forgets the ones still to come, for a road that changes course.
    void LetGo()
    {
        if (!keys.empty())
            platform::SetInjectedKey(keys.front(), false);
        keys.clear();
    }
    /// Stops the road where it is: notes what the screen shows and asks the program to quit.
    void GiveUp()
    {
        hung = true;
        sceneAtStop = SceneNow() + "; line: " + Level2("lineText") + "; first reply: " + Level2("choice0");
        if (tellAtStop)
            sceneAtStop += "; " + tellAtStop();
        shell::RequestQuit();
    }
    void Add(std::vector<Step> more) { steps.insert(steps.end(), more.begin(), more.end()); }
    [[nodiscard]] const char* Waiting() const { return next < steps.size() ? steps[next].what : "nothing"; }
};

/// Runs the whole program offscreen, the hand taking its road after every tick; the program must end normally, and
/// a fatal message it leaves is shown.
template <typename RoadHand>
void PlayRoad(RoadHand& hand)
{
    const int code =
        shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = [&] { hand.Tick(); }});
    ASSERT_EQ(code, shell::kExitNormal) << shell::FatalMessage().value_or("");
}

/// Plays the road as `PlayRoad` does, and fails when the hand gave up on it: the failure names the step that it
/// waited for, then what `where` tells of the game as it stopped, or else what the screen showed.
template <typename RoadHand>
void PlayRoadThrough(RoadHand& hand, const std::function<void(std::ostream&)>& where = {})
{
    ASSERT_NO_FATAL_FAILURE(PlayRoad(hand));
    if (!hand.hung)
        return;
    std::ostringstream told;
    if (where)
        where(told);
    else
        told << ": " << hand.sceneAtStop;
    FAIL() << "the road stopped at " << hand.Waiting() << told.str();
}

/// Makes the main menu's choice, as its line would on Enter.
inline Keys ChooseOnMainMenu(shell::MainMenuChoice choice)
{
    EXPECT_TRUE(shell::MainMenuChoose(static_cast<int32_t>(choice)));
    return {};
}

/// The first step of a road that starts a new career from the main menu.
inline Step NewCareerOnMainMenu()
{
    return {"the main menu", OnMainMenu, [] { return ChooseOnMainMenu(shell::MainMenuChoice::NewCareer); }};
}

/// The first step of a road that continues the saved career from the main menu.
inline Step ContinueOnMainMenu()
{
    return {"the main menu", OnMainMenu, [] { return ChooseOnMainMenu(shell::MainMenuChoice::Continue); }};
}

/// Runs the season ahead to the next task of the type, as the calendar's run ahead does.
inline Keys RunAheadTo(franchise::TaskType type)
{
    franchise::SeasonManager& season = franchise::Season();
    const std::optional<franchise::TaskRow> row = season.FindTaskAfter(type);
    EXPECT_TRUE(row && season.SimToTask(row->id)) << "the calendar holds task " << static_cast<int32_t>(type);
    return {};
}

/// The office's object where somebody waits to talk: a chair with something pending; none when nobody waits.
inline std::optional<int32_t> WaitingChair()
{
    const std::span<office::Hotspot> spots = office::GetCurrentOfficeEnv().Hotspots();
    const auto waiting = std::ranges::find_if(spots, [](const office::Hotspot& spot) {
        return spot.handlerId == kChairHandler && spot.handler && spot.handler->Pending(spot.argument) != 0;
    });
    return waiting == spots.end() ? std::nullopt : std::optional(static_cast<int32_t>(waiting - spots.begin()));
}

/// The office's first object with that handler; none when the room has none.
inline std::optional<int32_t> SpotOf(int32_t handler)
{
    const std::span<office::Hotspot> spots = office::GetCurrentOfficeEnv().Hotspots();
    const auto found = std::ranges::find(spots, handler, &office::Hotspot::handlerId);
    return found == spots.end() ? std::nullopt : std::optional(static_cast<int32_t>(found - spots.begin()));
}

/// Walks the office's focus from object to object to the one wanted, and presses Enter on it: one way, and the other
/// once the walk comes back to where it has been or the room's edge stops it.
class SpotWalk {
public:
    Keys To(int32_t spot)
    {
        const int32_t focus = office::GetCurrentOfficeEnv().CurrentHotspot();
        if (spot == focus) {
            visited_.clear();
            return {kEnterKey};
        }
        if (!visited_.insert({focus, way_}).second) {
            way_ = way_ == kLeftKey ? kRightKey : kLeftKey;
            visited_.clear();
        }
        return {way_};
    }

private:
    uint8_t way_ = kRightKey;
    std::set<std::pair<int32_t, uint8_t>> visited_;
};

/// A talk in the office's conversation view, with the replies to give.
inline bool TalkShown()
{
    return ScreenShown(kTalkScreen) && !Level2("choice0").empty();
}

/// Hears out whoever waits in the chair in focus: Enter on each line of his talks, and on his chair again while he
/// still has something to say, until the office asks whether the task is done. Each line heard is kept in `lines`.
inline Step HearOutTheChair(Hand& hand, std::vector<std::string>& lines)
{
    return {"the rest of the talks in the chair",
            [] {
                return PopupShown() || TalkShown() ||
                       (InOffice() && WaitingChair() == office::GetCurrentOfficeEnv().CurrentHotspot());
            },
            [&hand, &lines] {
                if (PopupShown())
                    return Keys{};
                hand.again = true;
                if (TalkShown())
                    lines.push_back(Level2("lineText"));
                return Keys{kEnterKey};
            }};
}

/// Where a turn along the office starts: with the object in focus, or with a look along the room, for a focus that
/// may sit on an object that the camera has not turned to.
enum class FirstLook : uint8_t { AtFocus, AlongTheRoom };

/// Turns along the office's objects to the one whose caption is that text's, and presses Enter on it: one way until
/// the end of the room stops the hand, then the other.
class OfficeTurn {
public:
    explicit OfficeTurn(Hand& hand, uint8_t firstWay = kRightKey, FirstLook look = FirstLook::AtFocus)
        : hand_(hand), turn_(firstWay), look_(look)
    {}

    Keys To(std::string_view captionId)
    {
        const std::string caption = office::OfficeFocusedCaption();
        const bool looked = looked_ || look_ == FirstLook::AtFocus;
        if (looked && Upper(caption) == Upper(franchise::LookupUiText(captionId))) {
            looked_ = false;
            return {kEnterKey};
        }
        if (looked && caption == last_)
            turn_ = turn_ == kRightKey ? kLeftKey : kRightKey;
        looked_ = true;
        last_ = caption;
        hand_.again = true;
        return {turn_};
    }
    [[nodiscard]] const std::string& LastCaption() const { return last_; }
    /// The arrow that the hand turned with last.
    [[nodiscard]] uint8_t Way() const { return turn_; }

private:
    Hand& hand_;
    uint8_t turn_;
    FirstLook look_;
    bool looked_ = false;
    std::string last_;
};

}  // namespace road
