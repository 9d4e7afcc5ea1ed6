// The running game under a storm of input: the program boots with no picture, goes from the main menu into the
// office, and then takes random keys, mouse moves, clicks and wheel turns as fast as it ticks. It must not crash,
// hang or end up deaf: once the storm stops and every key is let go, the menus take input again. The runs take two
// roads in turn, each with half the storm: a new career, whose office opens on the skivor's creation, and a career
// that the career driver saved, continued into an ordinary day of the office. The storm blows only in the office:
// when it leads out to the main menu the driver takes the road back in, and a run that the storm ends itself (a quit
// chosen by chance) is followed by another until every event is spent.
// Three events in five explore, so that the storm reaches the office's screens rather than beating on the first one:
// the keys the game reads, pressed one at a time as a hand presses them, the keys the movies read by code, typed names,
// and clicks aimed inside the buttons and rows that the screens show; a hand that finds nothing new for a while
// backs out of the screen it is on. The rest are drawn from everything a window can be given. The storm counts the
// screens and the office objects it reached, and must reach a share of them.
// Also, in the running office, every native of every script object the game has registered is called with missing,
// ill-typed and out-of-range arguments; and so is every native of every widget class and of every game mode, from
// their tables, first with no instance to serve and then, with each screen of the table open in turn, with the
// paths of the live widget instances before the bad arguments.
//
// The share run by the test suite is short; STRANDEL_RANDOM_EVENTS sets the number of events (100000 for the full
// soak, best under the address sanitizer) and STRANDEL_RANDOM_SEED the seed; with STRANDEL_RANDOM_TRACE set the storm
// says each change of the screens it stands on.

#include "driver_career.h"
#include "kiv/display/input_dispatch.h"
#include "kiv/runtime/extension.h"
#include "kiv/values/native_hash.h"
#include "kiv/values/objects.h"
#include "office/rooms/environment.h"
#include "platform/paths.h"
#include "platform/window/keyboard_state.h"
#include "platform/window/window_events.h"
#include "road_steps.h"
#include "shell/app/entry.h"
#include "shell/app/game_app.h"
#include "shell/app/program.h"
#include "shell/flow/career_start.h"
#include "shell/flow/groups.h"
#include "shell/input/input_contexts.h"
#include "shell/modules/module_work.h"
#include "ui/input/ui_input.h"
#include "ui/movie/ui_host.h"
#include "ui/screens/screen_manager.h"
#include "ui/screens/screen_state.h"
#include "ui/script/game_script_object.h"
#include "ui/script/mode_objects.h"
#include "ui/widgets/framework/widget_classes.h"
#include "ui/widgets/framework/widget_registry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace {

using shell::Group;
using shell::State;

/// Events of the share that the test suite runs.
constexpr uint64_t kSuiteEvents = 3000;
constexpr uint64_t kDefaultSeed = 20261229;
/// A storm at least this long must reach a fifth of the office's screens and a few of its objects; the suite's share
/// a few of its screens. (Storms of 100000 events reach between 15 and 25 of the 59, and 5 to 7 objects: the
/// creation and the first day's tour keep the new career's half on a short road.)
constexpr uint64_t kLongStorm = 50000;
constexpr size_t kLongStormObjects = 3;
constexpr int32_t kSuiteOfficeScreens = 4;
/// Events given to the game on one tick, so that a key can go down and up within one poll as well as across many.
constexpr uint64_t kMostEventsPerTick = 4;
/// Ticks that the office runs before the storm starts, so that its first screens are up.
constexpr uint64_t kOfficeSettleTicks = 120;
/// Ticks on the main menu before the driver chooses a new career.
constexpr uint64_t kMenuSettleTicks = 10;
/// Ticks that a run may spend out of the office, from the boot or from the storm's leaving it, before it is back in.
constexpr uint64_t kMostTicksOutside = 20000;
/// After the storm, the ticks within which the menus must take input again.
constexpr uint64_t kMostDeafTicks = 3000;
/// One tick that takes longer than this has hung (generous: the sanitizer slows a tick many times over).
constexpr auto kMostTickTime = std::chrono::seconds(120);
/// Runs that end before their storm is spent: more means that the program cannot be driven into the office.
constexpr int32_t kMostRuns = 200;
/// Client pixels that the mouse roams over, a little past each edge of the window.
constexpr int32_t kMouseLow = -40;
constexpr int32_t kMouseHighX = 1100;
constexpr int32_t kMouseHighY = 820;
constexpr int32_t kMostWheelNotches = 5;
/// PC key codes: all that the key table can name.
constexpr int32_t kLowestPcKey = 1;
constexpr int32_t kHighestPcKey = 0xDF;
/// Virtual keys that a window message can carry.
constexpr int32_t kHighestVirtualKey = 0xFE;

uint64_t EnvironmentNumber(const char* name, uint64_t fallback)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return end && *end == '\0' ? value : fallback;
}

std::filesystem::path TestFolder(const char* name)
{
    const auto folder = std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

/// Aborts the process when the game stops ticking, so that a hang fails the test instead of stalling it.
class TickWatchdog {
public:
    TickWatchdog() : thread_([this] { Watch(); }) {}
    ~TickWatchdog()
    {
        stop_ = true;
        thread_.join();
    }
    TickWatchdog(const TickWatchdog&) = delete;
    TickWatchdog& operator=(const TickWatchdog&) = delete;
    void Ticked() { lastTick_ = Now(); }

private:
    static int64_t Now()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void Watch()
    {
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const int64_t since = Now() - lastTick_;
            if (since > std::chrono::duration_cast<std::chrono::milliseconds>(kMostTickTime).count()) {
                std::fprintf(stderr, "the game has not ticked for %" PRId64 " ms: hung\n", since);
                std::abort();
            }
        }
    }
    std::atomic<int64_t> lastTick_{Now()};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

/// The keys that the game's menus and rooms read, as PC key codes: Enter, the arrows, Escape, T, Backspace, the
/// brackets, comma, full stop, H and J. Enter and the arrows are listed more than once, since they lead into screens
/// and along their lists. (Space and the number pad pause the room as Escape does, and are left to the random share.)
constexpr std::array<uint8_t, 21> kGameKeys{0x1C, 0x1C, 0x1C, 0x1C, 0xC8, 0xC8, 0xD0, 0xD0, 0xCB, 0xCB, 0xCD,
                                            0xCD, 0x01, 0x14, 0x0E, 0x1A, 0x1B, 0x33, 0x34, 0x23, 0x24};
constexpr uint8_t kEscapeKey = 0x01;
/// The quick-access bar, the screen of the office room itself.
constexpr int32_t kRoomScreen = 41;
/// After each this many game keys that bring up no screen it has not seen, the hand presses Escape to back out of
/// the screen it is on (never out of the room itself, where Escape pauses the game), so that a long list, the
/// pause menu's options or a screen that keeps its user does not hold the storm for the rest of its run.
constexpr uint64_t kDwellPresses = 16;
/// The keys that reach the movies as window messages by their key codes.
constexpr std::array<uint32_t, 5> kCodedKeys{platform::kKeyPageUp, platform::kKeyPageDown, platform::kKeyHome,
                                             platform::kKeyEnd, platform::kKeyDelete};
/// What a name is typed with: letters, digits, a blank and the backspace that rubs out.
constexpr std::string_view kTypedCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 \b";
/// Of every 100 events this many explore (the game's keys and clicks on the screens' buttons); the rest are drawn
/// from everything a window can be given.
constexpr int32_t kExploringShare = 60;
/// A game key is held this many ticks at most, and the next one waits this long after it is let go, so that the
/// menus see each press on its own.
constexpr uint64_t kMostGameKeyHold = 4;
constexpr uint64_t kGameKeyPause = 2;
/// A key that the fully random share puts down goes up again within this many ticks.
constexpr uint64_t kMostRandomKeyHold = 30;

/// The storm's source: one seeded generator, one draw a statement.
class RandomHand {
public:
    explicit RandomHand(uint64_t seed) : random_(seed) {}

    /// Gives the game one event: half the time one that explores, otherwise one drawn from everything.
    void Give()
    {
        if (Draw(0, 99) < kExploringShare && Explore())
            return;
        GiveAnything();
    }

    /// Lets go of a game key whose press has lasted; called once a tick.
    void Tick()
    {
        ++tick_;
        for (size_t key = 0; key < held_.size(); ++key) {
            if (held_[key] && tick_ >= heldUntil_[key]) {
                held_[key] = false;
                if (key != gameKey_)
                    platform::SetInjectedKey(static_cast<uint8_t>(key), false);
            }
        }
        if (gameKey_ != 0 && tick_ >= gameKeyUntil_) {
            platform::SetInjectedKey(gameKey_, held_[gameKey_]);
            gameKey_ = 0;
            nextGameKey_ = tick_ + kGameKeyPause;
        }
    }

    /// Lets go of every key and button the storm holds.
    void LetGo()
    {
        platform::ClearInjectedKeys();
        held_.fill(false);
        gameKey_ = 0;
        for (const platform::WindowMessage up : {platform::WindowMessage::LeftUp, platform::WindowMessage::RightUp})
            platform::PostWindowEvent({.message = up, .x = 320, .y = 240});
    }

    /// The screen that the user looks at now, and how many the storm has reached; one more starts the count of the
    /// keys pressed since anew.
    void Sees(int32_t screen, size_t screensReached)
    {
        if (screensReached != screensReached_)
            pressesSinceNew_ = 0;
        screensReached_ = screensReached;
        screen_ = screen;
    }

    /// Clicks aimed at the menus' buttons and rows, and how many of them found one to aim at.
    [[nodiscard]] uint64_t AimedClicks() const { return aimed_; }
    [[nodiscard]] uint64_t ClicksOnTargets() const { return onTarget_; }

private:
    int32_t Draw(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random_); }
    template <typename Table>
    auto Pick(const Table& table)
    {
        return table[static_cast<size_t>(Draw(0, static_cast<int32_t>(std::size(table)) - 1))];
    }

    /// One exploring event; false when the one drawn cannot be given now (a game key is still held).
    bool Explore()
    {
        const int32_t kind = Draw(0, 9);
        if (kind < 5)
            return PressGameKey();
        if (kind == 5) {
            for (const platform::WindowMessage message :
                 {platform::WindowMessage::KeyDown, platform::WindowMessage::KeyUp})
                platform::PostWindowEvent({.message = message, .key = Pick(kCodedKeys)});
            return true;
        }
        if (kind == 6) {
            const char character = Pick(kTypedCharacters);
            platform::PostWindowEvent({.message = platform::WindowMessage::KeyDown,
                                       .key = static_cast<uint32_t>(static_cast<unsigned char>(character)),
                                       .character = character});
            return true;
        }
        ClickATarget();
        return true;
    }
    bool PressGameKey()
    {
        if (gameKey_ != 0 || tick_ < nextGameKey_)
            return false;
        const bool backOut = ++pressesSinceNew_ >= kDwellPresses && screen_ != kRoomScreen && screen_ != 0;
        if (backOut)
            pressesSinceNew_ = 0;
        gameKey_ = backOut ? kEscapeKey : Pick(kGameKeys);
        gameKeyUntil_ = tick_ + static_cast<uint64_t>(Draw(1, static_cast<int32_t>(kMostGameKeyHold)));
        platform::SetInjectedKey(gameKey_, true);
        return true;
    }
    /// A left click (now and then a double one) at a point inside a button or row that the menus show, or, with
    /// none shown, anywhere in the window, which in the office picks the object under it.
    void ClickATarget()
    {
        ++aimed_;
        const platform::gfx::Rect client = shell::TheGameApp().clientRect;
        const auto width = static_cast<float>(std::max(1, client.right - client.left));
        const auto height = static_cast<float>(std::max(1, client.bottom - client.top));
        float x = static_cast<float>(Draw(0, static_cast<int32_t>(width) - 1));
        float y = static_cast<float>(Draw(0, static_cast<int32_t>(height) - 1));
        const std::vector<kiv::KivBounds> targets = kiv::KivPointerTargets();
        const ui::UiHost* host = ui::GetUiHost();
        if (!targets.empty() && host != nullptr) {
            ++onTarget_;
            const kiv::KivBounds target = Pick(targets);
            const ui::UiHostDelegate stage = host->Delegate();
            const auto share = [this](float low, float high) {
                return low + (high - low) * static_cast<float>(Draw(0, 1000)) / 1000.0f;
            };
            x = share(target.xmin, target.xmax) * width / stage.stageWidth;
            y = share(target.ymin, target.ymax) * height / stage.stageHeight;
        }
        platform::WindowEvent event{.x = static_cast<int32_t>(x), .y = static_cast<int32_t>(y)};
        const bool twice = Draw(0, 7) == 0;
        for (const platform::WindowMessage message :
             {platform::WindowMessage::MouseMove, platform::WindowMessage::LeftDown, platform::WindowMessage::LeftUp,
              twice ? platform::WindowMessage::LeftDoubleClick : platform::WindowMessage::MouseMove,
              platform::WindowMessage::LeftUp}) {
            event.message = message;
            platform::PostWindowEvent(event);
        }
    }

    void GiveAnything()
    {
        const int32_t kind = Draw(0, 9);
        switch (kind) {
        case 0:
        case 1:
            ToggleKey();
            return;
        case 2:
        case 3:
            PostKey();
            return;
        case 4:
        case 5:
            PostMouse(platform::WindowMessage::MouseMove);
            return;
        case 6:
            PostButton();
            return;
        case 7:
            PostMouse(Draw(0, 1) ? platform::WindowMessage::LeftDoubleClick
                                 : platform::WindowMessage::RightDoubleClick);
            return;
        default:
            PostWheel();
            return;
        }
    }
    /// Any key of the table goes down, or up when it is held; a key that it holds goes up of itself after a while,
    /// as a hand lets go, so that the keys held never pile up into a keyboard on which nothing can be pressed.
    void ToggleKey()
    {
        const auto key = static_cast<size_t>(Draw(kLowestPcKey, kHighestPcKey));
        held_[key] = !held_[key];
        heldUntil_[key] = tick_ + static_cast<uint64_t>(Draw(1, static_cast<int32_t>(kMostRandomKeyHold)));
        // A game key pressed by the exploring share stays down until its press ends.
        if (key != gameKey_)
            platform::SetInjectedKey(static_cast<uint8_t>(key), held_[key]);
    }
    void PostKey()
    {
        platform::WindowEvent event;
        event.message = Draw(0, 1) ? platform::WindowMessage::KeyDown : platform::WindowMessage::KeyUp;
        event.key = static_cast<uint32_t>(Draw(0, kHighestVirtualKey));
        event.character = static_cast<char>(Draw(0, CHAR_MAX));
        event.control = Draw(0, 7) == 0;
        event.shift = Draw(0, 3) == 0;
        event.alt = Draw(0, 15) == 0;
        platform::PostWindowEvent(event);
    }
    void PostMouse(platform::WindowMessage message)
    {
        platform::WindowEvent event;
        event.message = message;
        event.x = Draw(kMouseLow, kMouseHighX);
        event.y = Draw(kMouseLow, kMouseHighY);
        platform::PostWindowEvent(event);
    }
    void PostButton()
    {
        constexpr std::array kButtons = {platform::WindowMessage::LeftDown, platform::WindowMessage::LeftUp,
                                         platform::WindowMessage::RightDown, platform::WindowMessage::RightUp};
        PostMouse(Pick(kButtons));
    }
    void PostWheel()
    {
        platform::WindowEvent event;
        event.message = platform::WindowMessage::Wheel;
        event.wheel = Draw(-kMostWheelNotches, kMostWheelNotches) * platform::kWheelNotch;
        platform::PostWindowEvent(event);
    }

    std::mt19937_64 random_;
    std::array<bool, 256> held_{};
    std::array<uint64_t, 256> heldUntil_{};
    uint64_t tick_ = 0;
    uint8_t gameKey_ = 0;
    uint64_t gameKeyUntil_ = 0;
    uint64_t nextGameKey_ = 0;
    uint64_t aimed_ = 0;
    uint64_t onTarget_ = 0;
    int32_t screen_ = 0;
    size_t screensReached_ = 0;
    uint64_t pressesSinceNew_ = 0;
};

/// The movie folders of the office's screens: its room's bars and transitions, the computer's programs, the phone,
/// the reports and letters, the quick-access screens, the meetings, the talks, the hall of fame and the skivor's
/// own pages.
constexpr std::array<std::string_view, 9> kOffFieldFolders{"offfield\\",     "objcomputer\\", "objphone\\",
                                                           "objreport\\",    "qaioffice\\",   "meetings\\",
                                                           "conversation\\", "halloffame\\",  "sporadic\\"};

bool IsOffFieldScreen(int32_t screen)
{
    const std::string_view movie = ui::ScreenTableMovie(screen);
    return std::ranges::any_of(kOffFieldFolders,
                               [movie](std::string_view folder) { return movie.starts_with(folder); });
}

int32_t OffFieldScreenCount()
{
    int32_t count = 0;
    for (int32_t screen = 1; screen <= ui::kMaxScreenId; ++screen)
        count += IsOffFieldScreen(screen) ? 1 : 0;
    return count;
}

/// What the storm reached, over all its runs: the screens shown while the office ran, and the office's objects whose
/// interaction it started, as room and object name.
struct Reach {
    std::set<int32_t> screens;
    std::set<std::pair<int32_t, std::string>> objects;

    void Look()
    {
        if (const ui::ScreenLevelManager* manager = ui::GetScreenLevelManager()) {
            for (int32_t level = 1; level <= ui::kLevelCount; ++level) {
                if (manager->StateOf(level) == ui::LevelState::Shown && manager->ScreenIdOfLevel(level) != 0)
                    screens.insert(manager->ScreenIdOfLevel(level));
            }
        }
        if (shell::GetGroupState(Group::OffField) != State::OfEnvironment)
            return;
        const office::OfficeEnvironment& room = office::GetCurrentOfficeEnv();
        const std::span<office::Hotspot> spots = room.Hotspots();
        const int32_t spot = room.CurrentHotspot();
        if (room.InteractionState() == 1 && spot >= 0 && static_cast<size_t>(spot) < spots.size())
            objects.emplace(static_cast<int32_t>(office::OfficeCurrentRoomIndex()),
                            std::string(spots[static_cast<size_t>(spot)].selectName));
    }
    [[nodiscard]] int32_t OffFieldScreens() const
    {
        return static_cast<int32_t>(std::ranges::count_if(screens, IsOffFieldScreen));
    }
    [[nodiscard]] std::string Screens() const
    {
        std::string list;
        for (const int32_t screen : screens)
            list += (list.empty() ? "" : " ") + std::to_string(screen);
        return list;
    }
    [[nodiscard]] std::string Objects() const
    {
        std::string list;
        for (const auto& [room, name] : objects)
            list += (list.empty() ? "" : " ") + std::to_string(room) + ":" + name;
        return list;
    }
};

/// Drives one run: into the office by the road's choice on the main menu, a storm there, then the check that the
/// menus still listen. The storm blows only while the office runs; when it leads out to the main menu, the driver
/// takes the road back in, and the storm goes on once the office has settled again.
struct StormRun {
    RandomHand& hand;
    TickWatchdog& watchdog;
    Reach& reach;
    shell::MainMenuChoice road = shell::MainMenuChoice::NewCareer;
    uint64_t eventsLeft = 0;
    uint64_t eventsGiven = 0;
    uint64_t ticksInOffice = 0;
    uint64_t ticksOutside = 0;
    uint64_t menuTicks = 0;
    uint64_t titleTicks = 0;
    uint64_t deafTicks = 0;
    int32_t entries = 0;
    bool stormOver = false;
    bool listening = false;
    bool stranded = false;
    std::vector<State> officeStates;
    std::string lastScene;
    uint64_t lastTraced = 0;
    static constexpr uint64_t kTraceEvery = 1000;

    void Tick()
    {
        watchdog.Ticked();
        hand.Tick();
        if (!stormOver)
            DriveAndStorm();
        else
            AwaitListening();
    }

    void DriveAndStorm()
    {
        road::PressThroughTitle(titleTicks);
        // On the main menu (at the start, or after the storm led back to it) the driver takes the run's road.
        if (shell::GetGroupState(Group::MainFE) == State::FeMainMenu && !shell::IsGroupActive(Group::OffField)) {
            if (++menuTicks == kMenuSettleTicks) {
                EXPECT_TRUE(shell::MainMenuChoose(static_cast<int32_t>(road)));
            }
        } else {
            menuTicks = 0;
        }
        if (!shell::IsGroupActive(Group::OffField)) {
            // Out of the office, the storm holds nothing, so that the front end takes the driver's road alone.
            if (ticksInOffice > 0)
                hand.LetGo();
            ticksInOffice = 0;
            if (++ticksOutside > kMostTicksOutside) {
                stranded = true;
                shell::RequestQuit();
            }
            return;
        }
        ticksOutside = 0;
        const State office = shell::GetGroupState(Group::OffField);
        if (officeStates.empty() || officeStates.back() != office)
            officeStates.push_back(office);
        if (ticksInOffice++ == 0)
            ++entries;
        reach.Look();
        TraceScreens();
        if (const ui::ScreenLevelManager* manager = ui::GetScreenLevelManager())
            hand.Sees(manager->ScreenIdOfLevel(road::kScreenLevel), reach.screens.size());
        if (ticksInOffice < kOfficeSettleTicks)
            return;
        const uint64_t count = std::min<uint64_t>(eventsLeft, 1 + eventsGiven % kMostEventsPerTick);
        for (uint64_t i = 0; i < count; ++i)
            hand.Give();
        eventsGiven += count;
        eventsLeft -= count;
        if (eventsLeft == 0) {
            hand.LetGo();
            stormOver = true;
        }
    }

    /// With STRANDEL_RANDOM_TRACE set, says each change of the screens on the levels, to see where a storm goes.
    void TraceScreens()
    {
        static const bool trace = std::getenv("STRANDEL_RANDOM_TRACE") != nullptr;
        const ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
        if (!trace || manager == nullptr)
            return;
        std::string scene;
        for (int32_t level = 1; level <= ui::kLevelCount; ++level)
            scene += std::to_string(manager->ScreenIdOfLevel(level)) + " ";
        if (scene != lastScene || eventsGiven >= lastTraced + kTraceEvery) {
            std::fprintf(stderr, "event %" PRIu64 ": screens %s(%s)\n", eventsGiven, scene.c_str(),
                         road::SceneNow().c_str());
            lastScene = scene;
            lastTraced = eventsGiven;
        }
    }

    void AwaitListening()
    {
        if (ui::IsUiInputGateOpen()) {
            listening = true;
            shell::RequestQuit();
            return;
        }
        if (++deafTicks > kMostDeafTicks)
            shell::RequestQuit();
    }
};

class RandomInput : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("STRANDEL_QUIET", "1", 1);
        home_ = TestFolder("RandomInput");
        setenv("XDG_DATA_HOME", home_.c_str(), 1);
        platform::SetHostFolders(std::nullopt, home_ / "strandel");
    }
    void TearDown() override
    {
        platform::ClearInjectedKeys();
        std::filesystem::remove_all(home_);
    }
    /// A career of the starter league, saved by the career driver where the main menu's Continue finds it.
    void SaveACareer() const { SaveDriverCareer(home_); }

    std::filesystem::path home_;
};

TEST_F(RandomInput, TheGameTakesAStormOfInputWithoutCrashHangOrDeafness)
{
    const uint64_t events = EnvironmentNumber("STRANDEL_RANDOM_EVENTS", kSuiteEvents);
    const uint64_t seed = EnvironmentNumber("STRANDEL_RANDOM_SEED", kDefaultSeed);
    // Said first, so that a run that a sanitizer or the watchdog ends can still be replayed.
    std::fprintf(stderr, "a storm of %" PRIu64 " events, seed %" PRIu64 "\n", events, seed);
    SaveACareer();
    constexpr std::array kRoads{shell::MainMenuChoice::NewCareer, shell::MainMenuChoice::Continue};
    RandomHand hand(seed);
    TickWatchdog watchdog;
    Reach reach;
    uint64_t left = events;
    std::array<uint64_t, kRoads.size()> roadLeft{events / 2, events - events / 2};
    int32_t runs = 0;
    int32_t entries = 0;
    while (left > 0 && runs < kMostRuns) {
        const size_t road = static_cast<size_t>(runs) % kRoads.size();
        ++runs;
        if (roadLeft[road] == 0)
            continue;
        StormRun run{
            .hand = hand, .watchdog = watchdog, .reach = reach, .road = kRoads[road], .eventsLeft = roadLeft[road]};
        const int code =
            shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = [&] { run.Tick(); }});
        ASSERT_EQ(code, shell::kExitNormal)
            << "run " << runs << " seed " << seed << ": " << shell::FatalMessage().value_or("");
        EXPECT_EQ(shell::HeapBlocksLeftAtShutdown(), 0u) << "run " << runs;
        ASSERT_FALSE(run.stranded) << "run " << runs << " seed " << seed << " stayed out of the office for "
                                   << kMostTicksOutside << " ticks";
        if (run.eventsGiven == 0) {
            ASSERT_FALSE(run.officeStates.empty()) << "run " << runs << " never reached the office";
        }
        left -= run.eventsGiven;
        roadLeft[road] -= run.eventsGiven;
        entries += run.entries;
        std::fprintf(
            stderr, "run %d (%s): %" PRIu64 " events, %d office entries, %zu office states, %" PRIu64 " left\n", runs,
            road == 0 ? "new career" : "continued", run.eventsGiven, run.entries, run.officeStates.size(), left);
        if (run.stormOver) {
            EXPECT_TRUE(run.listening) << "the menus stayed closed to input for " << kMostDeafTicks
                                       << " ticks after the storm (seed " << seed << ")";
        }
    }
    std::fprintf(stderr,
                 "the storm reached %zu screens (%d of the office's %d) and %zu office objects in %d office entries: "
                 "screens %s; objects %s; %" PRIu64 " of %" PRIu64 " aimed clicks found a button\n",
                 reach.screens.size(), reach.OffFieldScreens(), OffFieldScreenCount(), reach.objects.size(), entries,
                 reach.Screens().c_str(), reach.Objects().c_str(), hand.ClicksOnTargets(), hand.AimedClicks());
    // A storm proves nothing about the screens it never reaches: a long one must reach a fifth of the office's and a
    // few of its objects, the suite's short share a few screens, and both must have clicked at the screens' buttons.
    const bool longStorm = events >= kLongStorm;
    EXPECT_GE(reach.OffFieldScreens(), longStorm ? OffFieldScreenCount() / 5 : kSuiteOfficeScreens) << "seed " << seed;
    if (longStorm) {
        EXPECT_GE(reach.objects.size(), kLongStormObjects) << "seed " << seed;
    }
    EXPECT_GT(hand.ClicksOnTargets(), 0u);
    EXPECT_EQ(left, 0u) << "the storm ended " << runs << " runs before its events were spent";
}

/// The argument sets of the native sweep, made anew for each call: the runtime lets go of arguments once a call
/// returns. Nothing, undefined and extreme integers, ill-typed values, numbers past any table, a text longer than any
/// field with numbers that are not numbers, arrays and objects where texts and numbers belong, and the most
/// arguments a call can carry.
constexpr int32_t kArgumentSets = 7;
constexpr size_t kLongText = 5000;
std::vector<kiv::KivValue*> ArgumentSet(int32_t set, uint32_t room = kiv::kMaxCallArguments)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    switch (set) {
    case 0:
        return {};
    case 1:
        return {kiv::KivExtObject::GetUndefinedValue(), kiv::KivNewInteger(-1), kiv::KivNewInteger(INT32_MIN)};
    case 2:
        return {kiv::KivNewString("_root"), kiv::KivNewString("x"), kiv::KivNewFloat(1e30f), kiv::KivNewBoolean(true)};
    case 3:
        return {kiv::KivNewInteger(7), kiv::KivNewInteger(INT32_MAX), kiv::KivNewInteger(999), kiv::KivNewInteger(-5)};
    case 4:
        return {kiv::KivNewString(std::string(kLongText, 'W')), kiv::KivNewFloat(std::nanf("")),
                kiv::KivNewFloat(-kInfinity), kiv::KivNewString(std::string(kLongText, '%'))};
    case 5: {
        std::vector<kiv::KivValue*> items{kiv::KivNewInteger(INT32_MAX), kiv::KivNewString("")};
        kiv::KivValue* object = kiv::KivExtObject::CreateNewKivObject();
        return {kiv::KivNewArray(items), object, kiv::KivNewArray(std::span<kiv::KivValue* const>{}),
                kiv::KivNewFloat(kInfinity)};
    }
    default: {
        std::vector<kiv::KivValue*> most;
        for (uint32_t n = 0; n < room; ++n)
            most.push_back(n % 2 ? kiv::KivNewInteger(-static_cast<int32_t>(n) * 1000003) : kiv::KivNewString(""));
        return most;
    }
    }
}

/// The same sets behind the path of a live widget instance, so that the native finds its controller and meets the
/// bad arguments there.
std::vector<kiv::KivValue*> InstanceArgumentSet(const std::string& path, int32_t set)
{
    std::vector<kiv::KivValue*> arguments{kiv::KivNewString(path)};
    const std::vector<kiv::KivValue*> rest = ArgumentSet(set, kiv::kMaxCallArguments - 1);
    arguments.insert(arguments.end(), rest.begin(), rest.end());
    return arguments;
}

/// Every native of every script object registered now, as (object, native) names. Gathered before any call, since
/// a call may register or drop script objects.
std::vector<std::pair<std::string, std::string>> RegisteredNatives()
{
    std::vector<std::pair<std::string, std::string>> natives;
    kiv::KivNativeHash* objects = kiv::KivGlobalExtensions()->GetNativeHash();
    for (kiv::KivHashItem* item = objects->FirstEntry(); item; item = objects->NextEntry(item)) {
        if (!item->value || !item->value->HasNativeHash())
            continue;
        const std::string object = item->key->Text();
        kiv::KivNativeHash* members = item->value->GetNativeHash();
        for (kiv::KivHashItem* member = members->FirstEntry(); member; member = members->NextEntry(member)) {
            if (dynamic_cast<kiv::KivNativeFunction*>(member->value))
                natives.emplace_back(object, member->key->Text());
        }
    }
    return natives;
}

/// Calls every native registered now with every argument set; the names of the objects swept and the calls made.
int32_t SweepNatives(std::vector<std::string>& objects)
{
    const auto natives = RegisteredNatives();
    for (const auto& [object, native] : natives) {
        if (std::find(objects.begin(), objects.end(), object) == objects.end())
            objects.push_back(object);
    }
    int32_t calls = 0;
    for (int32_t set = 0; set < kArgumentSets; ++set) {
        for (const auto& [object, native] : natives) {
            std::array<char, 512> answer{};
            (void)kiv::KivCallFunctionValues(native.c_str(), answer, object.c_str(), ArgumentSet(set));
            ++calls;
        }
        kiv::KivReleasePass();
    }
    return calls;
}

TEST_F(RandomInput, EveryNativeOfTheRunningGameTakesMissingIllTypedAndOutOfRangeArguments)
{
    // The natives are swept on the main menu, where the front end's objects are up, and again in the office.
    TickWatchdog watchdog;
    uint64_t officeTicks = 0;
    uint64_t menuTicks = 0;
    uint64_t titleTicks = 0;
    std::vector<std::string> objects;
    int32_t menuCalls = 0;
    int32_t officeCalls = 0;
    uint64_t ticksAfter = 0;
    constexpr uint64_t kTicksAfterCalls = 200;
    const auto tick = [&] {
        watchdog.Ticked();
        road::PressThroughTitle(titleTicks);
        const bool onMenu =
            shell::GetGroupState(Group::MainFE) == State::FeMainMenu && !shell::IsGroupActive(Group::OffField);
        menuTicks = onMenu ? menuTicks + 1 : 0;
        if (officeCalls == 0 && menuTicks == kMenuSettleTicks) {
            if (menuCalls == 0)
                menuCalls = SweepNatives(objects);
            // The sweep may have left the menu's screen; the choice is made through the shell, as the menu does.
            EXPECT_TRUE(shell::MainMenuChoose(static_cast<int32_t>(shell::MainMenuChoice::NewCareer)));
        }
        if (shell::IsGroupActive(Group::OffField))
            ++officeTicks;
        if (officeCalls == 0 && officeTicks == kOfficeSettleTicks)
            officeCalls = SweepNatives(objects);
        if (officeCalls > 0 && ++ticksAfter == kTicksAfterCalls)
            shell::RequestQuit();
    };
    const int code = shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = tick});
    ASSERT_EQ(code, shell::kExitNormal) << shell::FatalMessage().value_or("");
    for (const char* expected : {"ScreenManager", "ScreenFactory", "GameGlobal", "GameSound", "Options", "FrontEnd",
                                 "FrontEnd_GS", "OffField_GS"})
        EXPECT_NE(std::find(objects.begin(), objects.end(), expected), objects.end()) << expected;
    EXPECT_GT(menuCalls, 0);
    EXPECT_GT(officeCalls, 0);
    EXPECT_EQ(ticksAfter, kTicksAfterCalls) << "the game ran on after the calls";
    EXPECT_EQ(shell::HeapBlocksLeftAtShutdown(), 0u);
}

/// Calls each named native of the script object with every argument set; the calls made.
int32_t SweepObject(const std::string& object, const std::vector<std::string>& natives)
{
    int32_t calls = 0;
    for (int32_t set = 0; set < kArgumentSets; ++set) {
        for (const std::string& native : natives) {
            std::array<char, 512> answer{};
            (void)kiv::KivCallFunctionValues(native.c_str(), answer, object.c_str(), ArgumentSet(set));
            ++calls;
        }
        kiv::KivReleasePass();
    }
    return calls;
}

/// The names of a widget class's natives, from its table.
std::vector<std::string> WidgetNatives(ui::WidgetClass widgetClass)
{
    std::vector<std::string> natives;
    std::string_view names = ui::WidgetClassOf(widgetClass).natives;
    while (!names.empty()) {
        const size_t blank = names.find(' ');
        natives.emplace_back(names.substr(0, blank));
        names = blank == std::string_view::npos ? std::string_view{} : names.substr(blank + 1);
    }
    return natives;
}

/// The members of a registered script object that are natives.
std::vector<std::string> ObjectNatives(const char* object)
{
    std::vector<std::string> natives;
    for (const auto& [owner, native] : RegisteredNatives())
        if (owner == object)
            natives.push_back(native);
    return natives;
}

/// Every game mode's object, built in turn, its natives swept; the office's object is built last, so that it is the
/// one that stays.
int32_t SweepGameModes(std::vector<std::string>& swept)
{
    constexpr std::array kModes{std::pair{ui::GameMode::FrontEnd, "FrontEnd_GS"},
                                std::pair{ui::GameMode::OnField, "OnField_GS"},
                                std::pair{ui::GameMode::OffField, "OffField_GS"}};
    int32_t calls = 0;
    for (const auto& [mode, name] : kModes) {
        ui::CreateGameModeObjectFor(mode);
        const std::vector<std::string> natives = ObjectNatives(name);
        if (!natives.empty())
            swept.emplace_back(name);
        calls += SweepObject(name, natives);
    }
    return calls;
}

/// Every widget class's natives from its table, with its script object made for the sweep when no instance lives.
int32_t SweepWidgetClasses(std::vector<std::string>& swept)
{
    int32_t calls = 0;
    for (size_t index = 0; index < ui::kWidgetScriptClasses; ++index) {
        const auto widgetClass = static_cast<ui::WidgetClass>(index);
        ui::WidgetClassDescriptor* descriptor = ui::GetWidgetClassDescriptor(widgetClass);
        descriptor->Spawn();
        const std::string object(ui::WidgetClassOf(widgetClass).scriptName);
        if (ui::WidgetScriptObjectOf(widgetClass) != nullptr)
            swept.push_back(object);
        calls += SweepObject(object, WidgetNatives(widgetClass));
        descriptor->Kill();
    }
    return calls;
}

/// The paths that the movies have spawned widgets at. Most controllers keep no path of their own, and their natives
/// find them by the key of the path that the movie passes; the factory's spawn native is wrapped to learn them.
struct SpawnRecord {
    kiv::KivHostFunction spawn = nullptr;
    std::vector<std::string> paths;
};
SpawnRecord spawnRecord;

kiv::KivValue* RecordingSpawn(kiv::KivValue* self, int32_t count)
{
    constexpr size_t kPathLimit = 256;
    std::string path = ui::TextParam(0, kPathLimit);
    if (!path.empty() && std::find(spawnRecord.paths.begin(), spawnRecord.paths.end(), path) == spawnRecord.paths.end())
        spawnRecord.paths.push_back(std::move(path));
    return spawnRecord.spawn(self, count);
}

/// Wraps the screen factory's spawn native in the recorder; false when the factory has none.
bool RecordSpawns()
{
    kiv::KivNativeHash* objects = kiv::KivGlobalExtensions()->GetNativeHash();
    kiv::KivValue* factory = objects->Lookup(kiv::QvStringC("ScreenFactory"));
    auto* object = dynamic_cast<kiv::KivExtensionObject*>(factory);
    auto* spawn =
        object ? dynamic_cast<kiv::KivNativeFunction*>(object->Lookup(kiv::QvStringC("SpawnComponent"))) : nullptr;
    if (!spawn)
        return false;
    if (spawn->Function() != RecordingSpawn) {
        spawnRecord.spawn = spawn->Function();
        object->Set(kiv::QvStringC("SpawnComponent"), kiv::KivExtObject::CreateNewKivFunction(RecordingSpawn));
    }
    return true;
}

/// The live widget instances, as (class, path), gathered before any call: a call may end instances.
std::vector<std::pair<ui::WidgetClass, std::string>> LiveInstances()
{
    std::vector<std::pair<ui::WidgetClass, std::string>> live;
    for (size_t index = 0; index < ui::kWidgetScriptClasses; ++index) {
        const auto widgetClass = static_cast<ui::WidgetClass>(index);
        for (const std::string& path : spawnRecord.paths)
            if (ui::WidgetInstanceController(widgetClass, path) != nullptr)
                live.emplace_back(widgetClass, path);
    }
    return live;
}

/// Every native of every live instance's class, called with the instance's path and each argument set; the calls.
int32_t SweepLiveInstances(std::vector<std::string>& classesServed)
{
    int32_t calls = 0;
    for (const auto& [widgetClass, path] : LiveInstances()) {
        const std::string object(ui::WidgetClassOf(widgetClass).scriptName);
        if (std::find(classesServed.begin(), classesServed.end(), object) == classesServed.end())
            classesServed.push_back(object);
        for (int32_t set = 0; set < kArgumentSets; ++set) {
            for (const std::string& native : WidgetNatives(widgetClass)) {
                std::array<char, 512> answer{};
                (void)kiv::KivCallFunctionValues(native.c_str(), answer, object.c_str(),
                                                 InstanceArgumentSet(path, set));
                ++calls;
            }
            kiv::KivReleasePass();
        }
    }
    return calls;
}

/// Opens each screen of the table in the running office, sweeps the natives of its live widget instances, and
/// closes it again, one step a tick.
struct ScreenSweep {
    enum class Step { Request, AwaitShown, Settle, AwaitClosed, Done };
    Step step = Step::Request;
    int32_t screen = 1;
    uint64_t waited = 0;
    int32_t shown = 0;
    int32_t calls = 0;
    std::vector<std::string> classesServed;
    std::vector<int32_t> neverShown;
    std::vector<int32_t> neverClosed;

    /// Ticks that a screen has to come up or go, and ticks that it settles before the sweep.
    static constexpr uint64_t kMostWait = 240;
    static constexpr uint64_t kSettleTicks = 8;
    static constexpr int32_t kDefaultLevel = 2;

    [[nodiscard]] int32_t Level() const
    {
        const int32_t level = ui::ScreenTableLevel(screen);
        return level != 0 ? level : kDefaultLevel;
    }
    void Tick()
    {
        ui::ScreenLevelManager* manager = ui::GetScreenLevelManager();
        if (step == Step::Done || manager == nullptr)
            return;
        ++waited;
        switch (step) {
        case Step::Request:
            waited = 0;
            step = manager->RequestScreen(screen, Level(), ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr)
                       ? Step::AwaitShown
                       : Step::AwaitClosed;
            return;
        case Step::AwaitShown:
            if (manager->StateOf(Level()) == ui::LevelState::Shown) {
                ++shown;
                waited = 0;
                step = Step::Settle;
            } else if (waited > kMostWait) {
                neverShown.push_back(screen);
                Close(*manager);
            }
            return;
        case Step::Settle:
            if (waited >= kSettleTicks) {
                calls += SweepLiveInstances(classesServed);
                Close(*manager);
            }
            return;
        case Step::AwaitClosed:
            // The office may bring its own screen back on the level as soon as the swept one has gone.
            if (manager->StateOf(Level()) == ui::LevelState::Empty ||
                (manager->StateOf(Level()) == ui::LevelState::Shown &&
                 manager->LevelScreen(Level()) != ui::ScreenTableEntry(screen))) {
                Next();
            } else if (waited > kMostWait) {
                neverClosed.push_back(screen);
                Next();
            }
            return;
        case Step::Done:
            return;
        }
    }
    void Close(ui::ScreenLevelManager& manager)
    {
        (void)manager.CloseLevel(Level(), nullptr);
        waited = 0;
        step = Step::AwaitClosed;
    }
    void Next() { step = ++screen > ui::kMaxScreenId ? Step::Done : Step::Request; }
};

TEST_F(RandomInput, EveryWidgetAndGameModeNativeTakesBadArgumentsWithAndWithoutItsInstanceOnEveryScreen)
{
    TickWatchdog watchdog;
    uint64_t officeTicks = 0;
    uint64_t menuTicks = 0;
    uint64_t titleTicks = 0;
    std::vector<std::string> swept;
    int32_t modeCalls = 0;
    int32_t classCalls = 0;
    ScreenSweep screens;
    uint64_t ticksAfter = 0;
    bool listening = false;
    constexpr uint64_t kTicksAfterCalls = 200;
    const auto tick = [&] {
        watchdog.Ticked();
        road::PressThroughTitle(titleTicks);
        const bool onMenu =
            shell::GetGroupState(Group::MainFE) == State::FeMainMenu && !shell::IsGroupActive(Group::OffField);
        menuTicks = onMenu ? menuTicks + 1 : 0;
        if (classCalls == 0 && menuTicks == kMenuSettleTicks) {
            EXPECT_TRUE(shell::MainMenuChoose(static_cast<int32_t>(shell::MainMenuChoice::NewCareer)));
        }
        if (shell::IsGroupActive(Group::OffField))
            ++officeTicks;
        if (classCalls == 0 && officeTicks == kOfficeSettleTicks) {
            modeCalls = SweepGameModes(swept);
            classCalls = SweepWidgetClasses(swept);
            EXPECT_TRUE(RecordSpawns());
        }
        if (classCalls == 0)
            return;
        if (screens.step != ScreenSweep::Step::Done) {
            screens.Tick();
            return;
        }
        // The sweeps may have left input closed behind some screen; within the run's last ticks it must open.
        listening = listening || ui::IsUiInputGateOpen();
        if (++ticksAfter == kTicksAfterCalls)
            shell::RequestQuit();
    };
    const int code = shell::RunProgram({.commandLine = "nopicture", .noPicture = true, .afterTick = tick});
    ASSERT_EQ(code, shell::kExitNormal) << shell::FatalMessage().value_or("");
    for (const char* mode : {"FrontEnd_GS", "OnField_GS", "OffField_GS"})
        EXPECT_NE(std::find(swept.begin(), swept.end(), mode), swept.end()) << mode;
    EXPECT_EQ(swept.size(), 3 + ui::kWidgetScriptClasses) << "every widget class's script object was made and swept";
    EXPECT_GT(modeCalls, 0);
    EXPECT_GT(classCalls, 0);
    EXPECT_EQ(screens.step, ScreenSweep::Step::Done) << "the screens were swept up to " << screens.screen;
    EXPECT_GT(screens.shown, ui::kMaxScreenId / 2);
    EXPECT_GT(screens.classesServed.size(), ui::kWidgetScriptClasses / 3) << "widget classes met on the screens";
    std::fprintf(stderr, "%d screens shown, %zu never, %zu never closed, %zu classes served on them in %d calls\n",
                 screens.shown, screens.neverShown.size(), screens.neverClosed.size(), screens.classesServed.size(),
                 screens.calls);
    EXPECT_TRUE(listening) << "the menus stayed closed to input after the sweeps";
    EXPECT_EQ(ticksAfter, kTicksAfterCalls) << "the game ran on after the calls";
    EXPECT_EQ(shell::HeapBlocksLeftAtShutdown(), 0u);
}

}  // namespace
