// The menus on the real runtime with the compiled root movie: every screen of the table comes up and goes again,
// popups asked for while one is up are shown in turn, and the screen manager's handshake holds without a movie.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/office/contract_negotiation.h"
#include "kiv/memory/pool.h"
#include "kiv/runtime/extension.h"
#include "kiv/runtime/host_functions.h"
#include "kiv/values/value.h"
#include "office/interaction/help_hints.h"
#include "pending/audio.h"
#include "pending/match.h"
#include "shell/input/input_contexts.h"
#include "ui/input/controller_scan.h"
#include "ui/input/pause_state.h"
#include "ui/input/ui_input.h"
#include "ui/movie/font_library.h"
#include "ui/movie/text_layout.h"
#include "ui/movie/ui_host.h"
#include "ui/roster/roster_screen.h"
#include "ui/screens/generic_popup.h"
#include "ui/screens/overlay_bridge.h"
#include "ui/screens/screen_manager.h"
#include "ui/script/frame_listeners.h"
#include "ui/script/game_ui.h"
#include "ui/script/mode_objects.h"
#include "ui/script/msg_channel.h"
#include "ui/widgets/framework/widget_registry.h"

namespace {

using ui::LevelState;

// Runs the game UI on the real script runtime and checks it from both sides: the screen manager's
// states and the texts that the movies hold. The fixture starts memory, resources and the UI in
// that order and stops them in reverse. A typical test requests a screen or popup, runs frames
// until its level is Shown, waits until the movie in the level's clip has started, and then reads
// its variables or sends it keys. Popup answers land in shared vectors. Waits are bounded by this
// frame count, so a screen that never arrives fails its test instead of hanging it.
constexpr int32_t kFrameLimit = 20;

/// Starts the game UI on the compiled root movie.
class GameUi : public testing::Test {
protected:
    void SetUp() override
    {
        // 4 << 20 is 4,194,304 bytes, or 4 MiB.
        constexpr uint32_t kHeapBytes = 4 << 20;
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}),
                  core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({16, 0}), core::ErrorCode::Ok);
        ASSERT_TRUE(ui::StartGameUi()) << "the content build writes the root movie";
        // The pointer is borrowed: the UI owns the manager, and the pointer is of no use once the
        // UI has been stopped or reloaded.
        manager_ = ui::GetScreenLevelManager();
        ASSERT_NE(manager_, nullptr);
    }
    // Goes down in the reverse order of SetUp: the UI first, then the resources, then the heap.
    // The two null checks show that stopping the UI takes the manager and the host with it.
    void TearDown() override
    {
        ui::StopGameUi();
        EXPECT_EQ(ui::GetScreenLevelManager(), nullptr);
        EXPECT_EQ(ui::GetUiHost(), nullptr);
        (void)core::ResShutdown();
        core::MemShutdown();
    }
    /// Runs frames until the level reaches the state; false when it never does.
    bool FramesUntil(int32_t level, LevelState state)
    {
        for (int32_t frame = 0; frame < kFrameLimit; ++frame) {
            // The state is read before a frame is run, so a level that is already there costs no
            // frame. The flip side is that a wait for Shown returns at once when the level still
            // shows an earlier screen.
            if (manager_->StateOf(level) == state)
                return true;
            ui::GameUiFrame();
        }
        // One more look, because the last frame of the loop may have been the one that brought the
        // state.
        return manager_->StateOf(level) == state;
    }
    // Checks the state and the screen of each level, counted from 1 to kLevelCount inclusive. The
    // EXPECTs do not stop at the first failure, so one call reports all the levels that are still
    // in use.
    void ExpectAllLevelsEmpty(const std::string& after)
    {
        for (int32_t level = 1; level <= ui::kLevelCount; ++level) {
            EXPECT_EQ(manager_->StateOf(level), LevelState::Empty) << after << ", level " << level;
            EXPECT_EQ(manager_->LevelScreen(level), nullptr) << after << ", level " << level;
        }
    }
    ui::ScreenLevelManager* manager_ = nullptr;
};

// Takes each id from 1 to kMaxScreenId through a full round of request, Shown, close and Empty.
// All levels must be empty and no widget controller may live before the next id starts, so a
// leftover is reported against the screen that caused it.
TEST_F(GameUi, EveryScreenComesUpAndGoesWithNothingLeft)
{
    constexpr int32_t kMainMenuScreen = 2;
    std::set<std::string_view> seen;
    for (int32_t id = 1; id <= ui::kMaxScreenId; ++id) {
        // A screen whose table entry gives level 0 has no level of its own, so the test puts it on
        // level 2.
        const int32_t level = ui::ScreenTableLevel(id) ? ui::ScreenTableLevel(id) : 2;
        // Taken before the request, so that the comparison further down counts the movies that
        // this screen brought.
        const int32_t delivered = ui::GetUiHost()->DeliveredMovies();
        ASSERT_TRUE(manager_->RequestScreen(id, level, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
        EXPECT_TRUE(FramesUntil(level, LevelState::Shown)) << "screen " << id << " never came up";
        EXPECT_TRUE(ui::IsUiInputGateOpen()) << "screen " << id;
        ui::GameUiFrame();
        if (id == kMainMenuScreen) {
            // Shown does not mean that the movie has spawned its widgets yet, so the menu gets up
            // to kFrameLimit further frames to do it.
            for (int32_t frame = 0; frame < kFrameLimit && ui::LiveWidgetInstanceCount() == 0; ++frame)
                ui::GameUiFrame();
            EXPECT_NE(ui::WidgetInstanceController(ui::WidgetClass::SkivorMenu, "_level0.OVERLAY_2"), nullptr)
                << "the main menu's movie spawns its menu widget";
        }
        // The runtime keeps a movie that another screen loaded before.
        if (!ui::ScreenTableMovie(id).empty() && seen.insert(ui::ScreenTableMovie(id)).second) {
            EXPECT_GT(ui::GetUiHost()->DeliveredMovies(), delivered) << "screen " << id << " loaded no movie";
        }
        // A refused close is accepted for a screen that does not answer ready. The wait that
        // follows still demands that its level empties.
        EXPECT_TRUE(manager_->CloseLevel(level, nullptr) || !ui::ScreenTableEntry(id)->AnswersReady());
        EXPECT_TRUE(FramesUntil(level, LevelState::Empty)) << "screen " << id << " never went";
        ExpectAllLevelsEmpty("screen " + std::to_string(id));
        EXPECT_EQ(ui::LiveWidgetInstanceCount(), 0) << "screen " << id << " left a widget controller";
    }
    EXPECT_EQ(ui::UiFrameListenerList::Count(), 0u);
    EXPECT_EQ(ui::GetUiHost()->MissingMovies(), 0) << "every screen has a movie or the shared notice";
}

/// What the screens switch outside their movies, as the stand-ins keep it.
struct Switches {
    std::string help;
    // The defaults describe a state in which nothing is switched, so a row of the table below
    // names just the fields up to the last one that differs. Here -1 stands for a player list that
    // is not initialised, as Observe reports it.
    int32_t listMode = -1;
    bool listInMatch = true;
    int32_t pauseLocks = 0;
    bool playbook = false;
    int32_t scanMode = 0;
    // Compares all six fields at once, so a screen that disturbs a switch it has no business with
    // fails the test as well.
    bool operator==(const Switches&) const = default;
};
// Lets a failed EXPECT_EQ print the switches in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Switches& s)
{
    return out << "help '" << s.help << "' list " << s.listMode << (s.listInMatch ? "" : " out") << " locks "
               << s.pauseLocks << (s.playbook ? " playbook" : "") << " scan " << s.scanMode;
}
// Fills Switches by position, so the order here must follow the order of its fields. A new field
// has to be placed the same way in the struct, here and in the rows of the table.
Switches Observe()
{
    return {office::OfficeHudHelp().main,   ui::RosterState().initialised ? ui::RosterState().mode : -1,
            ui::RosterState().fatigueShown, ui::PauseLockCount(),
            pending::MatchPlaybookFlag(),   ui::InputScanMode()};
}

// Each row gives what must be switched while the screen is up and what must remain after it has
// gone. The two differ by screen: 37 brings list mode 10 and takes the list away again but leaves
// its help line standing, 76 clears the line as it goes, and 119 and 59 hold one pause lock just
// while they are up.
TEST_F(GameUi, ScreensSwitchTheirHelpLinePlayerListAndLocksAndLeaveThemAsTheyGo)
{
    // The hints that the office's HUD shows for the screens, and a mark for a line that a screen leaves as it was.
    constexpr size_t kHintLength = 63;
    const std::string kPickALine = franchise::LookupUiText("HD44", kHintLength);
    const std::string kGamePlan = franchise::LookupUiText("HD71", kHintLength);
    const std::string kDepthChart = franchise::LookupUiText("HD46", kHintLength);
    const std::string kUntouched = "UNTOUCHED";
    // The help lines are kept by the office's HUD, which does not run in this test, so it is
    // declared present by hand and withdrawn at the end.
    office::OfficeHudHelpSetExists(true);
    const struct {
        int32_t id;
        Switches shown;
        Switches gone;
    } cases[] = {
        {29, {kUntouched, 3}, {kUntouched, 3}},  // the roster's line is the office's, and no office runs here
        {82, {kPickALine}, {kPickALine}},
        {37, {kGamePlan, 10, false}, {kGamePlan, -1, true}},
        {18, {kUntouched, 2}, {kUntouched, 2}},
        {76, {kUntouched}, {""}},
        {119, {kUntouched, -1, true, 1}, {kUntouched}},
        {59, {kUntouched, -1, true, 1}, {kUntouched}},
        {39, {kDepthChart, -1, true, 0, true}, {kDepthChart}},
        {2, {kUntouched, -1, true, 0, false, 1}, {kUntouched, -1, true, 0, false, 1}},
    };
    // The pause machine starts with one lock of its own; lift it so that the table counts only the screens' locks.
    (void)ui::PauseInitReady();
    (void)ui::PauseLockRelease();
    // Line, list and scan mode are set back for each row, but the pause locks and the playbook
    // flag are not. A screen that failed to give those back would therefore also upset the rows
    // after it.
    for (const auto& c : cases) {
        office::OfficeHudHelp().main = kUntouched;
        ui::RosterStateReset();
        ui::InputSetScanMode(0);
        const int32_t level = ui::ScreenTableLevel(c.id);
        ASSERT_TRUE(manager_->RequestScreen(c.id, level, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
        ASSERT_TRUE(FramesUntil(level, LevelState::Shown)) << c.id;
        EXPECT_EQ(Observe(), c.shown) << "screen " << c.id << " shown";
        ASSERT_TRUE(manager_->CloseLevel(level, nullptr));
        ASSERT_TRUE(FramesUntil(level, LevelState::Empty)) << c.id;
        EXPECT_EQ(Observe(), c.gone) << "screen " << c.id << " gone";
    }
    office::OfficeHudHelpSetExists(false);
}

TEST_F(GameUi, AReloadStartsTheRootMovieAgainWithFreshScreensThatWork)
{
    const int32_t level = ui::ScreenTableLevel(2);
    ASSERT_TRUE(manager_->RequestScreen(2, level, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    ASSERT_TRUE(FramesUntil(level, LevelState::Shown));
    // The reload happens with a screen still up, so it has to clear a level in use and not merely
    // an idle manager.
    ASSERT_TRUE(ui::ReloadGameUi());
    EXPECT_TRUE(ui::GameUiLoadComplete());
    // The pointer has to be fetched again before it is used, since the reload starts the UI with a
    // new manager.
    manager_ = ui::GetScreenLevelManager();
    ASSERT_NE(manager_, nullptr);
    ExpectAllLevelsEmpty("a reload");
    ASSERT_TRUE(manager_->RequestScreen(2, level, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    EXPECT_TRUE(FramesUntil(level, LevelState::Shown)) << "the new root movie answers the screen manager";
}

TEST_F(GameUi, ScreenIdsAndLevelsOutOfRangeAreRefused)
{
    // Ids 0 and -1 lie below the range and 126 above it, each with a valid level; levels 0 and 7
    // lie on either side of the range, with a valid id.
    for (auto [id, level] : {std::pair{0, 2}, {126, 2}, {-1, 2}, {2, 0}, {2, 7}}) {
        EXPECT_FALSE(manager_->RequestScreen(id, level, ui::RequestMode::Normal, 0, nullptr)) << id << " " << level;
        EXPECT_FALSE(manager_->PushAndRequestScreen(id, level, ui::RequestMode::Normal, nullptr));
    }
    EXPECT_EQ(manager_->StackDepth(), 0) << "a refused push saves nothing";
    ExpectAllLevelsEmpty("refused requests");
}

// Shared by the popup tests because a receiver is a plain function that can carry no state of its
// own. A test that reads it has to clear it first.
std::vector<int> answers;
// Widens the byte to int so that failed comparisons print numbers rather than characters.
void Record(uint8_t answer)
{
    answers.push_back(answer);
}

// Follows the input gate along with the popups: shut while the first is on its way, open once it
// is up, still open when a second is queued, and open again at the end. The answers are given by
// direct calls here; the key path is tested further down.
TEST_F(GameUi, APopupAskedForWhileOneIsUpIsShownNextAndInputComesBack)
{
    answers.clear();
    ui::GenPopShowInfoTo("GN01", {}, Record);
    EXPECT_FALSE(ui::IsUiInputGateOpen()) << "no input while the popup is on its way";
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Shown));
    EXPECT_TRUE(ui::GenPopIsShowing());
    EXPECT_TRUE(ui::IsUiInputGateOpen());

    ui::GenPopAskYesNo(Record, "GN02");
    EXPECT_TRUE(ui::IsUiInputGateOpen()) << "the popup on screen still takes its keys";
    ui::GenPopAnswer(0);
    EXPECT_EQ(answers, std::vector<int>{0}) << "the first popup's receiver takes the first answer";
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Shown)) << "the second popup follows";
    // Both popups use the same level, so Shown by itself does not tell which one is up. The kind
    // does.
    EXPECT_EQ(ui::GenPopCurrent().kind, ui::GenPopKind::YesNo);
    EXPECT_TRUE(ui::IsUiInputGateOpen()) << "input is not locked for good";

    // Taking no answer counts as an answer: it reaches the receiver and uses the popup up, so the
    // 1 sent right after it is dropped.
    ui::GenPopAnswer(ui::kNoAnswer);
    ui::GenPopAnswer(1);
    EXPECT_EQ(answers, (std::vector<int>{0, ui::kNoAnswer})) << "each popup is answered once";
    EXPECT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Empty));
    EXPECT_FALSE(ui::GenPopBusy());
    EXPECT_TRUE(ui::IsUiInputGateOpen());
}

/// A script variable or a function's answer under the root, as text; empty when there is nothing at the path.
std::string MovieText(const char* path)
{
    // Zeroed beforehand, so that a path at which nothing is written reads as an empty text.
    std::array<char, 256> buffer{};
    kiv::KivGetVariableText(path, buffer);
    return buffer.data();
}
/// Runs frames until the movie of a level's clip has arrived and started; false when it never does.
bool FramesUntilStarted(int32_t level)
{
    // For level 2 this gives "_root.OVERLAY_2._currentframe".
    const std::string frame = "_root.OVERLAY_" + std::to_string(level) + "._currentframe";
    for (int32_t step = 0; step < kFrameLimit; ++step) {
        const std::string current = MovieText(frame.c_str());
        // These two texts mean that the clip has no running movie yet. The manager's Shown does
        // not cover this, which is why tests that read variables or send keys wait for both, Shown
        // first.
        if (current != "0" && current != "undefined")
            return true;
        ui::GameUiFrame();
    }
    return false;
}
std::string MovieAnswer(const char* target, const char* function)
{
    std::array<char, 64> buffer{};
    // A call that fails is recorded as a failure but does not end the test; the caller then
    // compares whatever text the buffer holds.
    EXPECT_TRUE(kiv::KivCallFunctionStr(function, buffer, target, {}));
    return buffer.data();
}

// Checks that calls and variables meet at the right clips: level 2 appears as OVERLAY_2 and the
// popup's level as OVERLAY_4. It first calls from the game into a screen's movie, then reads back
// what a popup's movie shows and how it changes the screen below.
TEST_F(GameUi, TheGameReachesAScreenAndItsPopupAtTheirLevelsClips)
{
    constexpr int32_t kPressStart = 1;
    constexpr int32_t kMainMenu = 2;
    constexpr int32_t kScreenLevel = 2;
    ASSERT_TRUE(
        manager_->RequestScreen(kPressStart, kScreenLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    ASSERT_TRUE(FramesUntil(kScreenLevel, LevelState::Shown));
    ASSERT_TRUE(FramesUntilStarted(kScreenLevel));
    const std::array<const char*, 1> prompt{"PRESS ENTER"};
    // The call names a clip inside the level, while the result shows up as a variable of the
    // level's own clip, which is read next.
    ui::CallMovieFunction("_root.OVERLAY_2.PressStartLabel", "ShowPressStart", prompt);
    EXPECT_EQ(MovieText("_root.OVERLAY_2.promptText"), "PRESS ENTER");
    ASSERT_TRUE(manager_->CloseLevel(kScreenLevel, nullptr));
    ASSERT_TRUE(FramesUntil(kScreenLevel, LevelState::Empty));

    ASSERT_TRUE(
        manager_->RequestScreen(kMainMenu, kScreenLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    ASSERT_TRUE(FramesUntil(kScreenLevel, LevelState::Shown));
    ASSERT_TRUE(FramesUntilStarted(kScreenLevel));
    EXPECT_EQ(MovieAnswer("_root.OVERLAY_2.screen", "IsMouseEnabled"), "true");

    ui::GenPopShowInfoTo("GN02", "GN01", Record);
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Shown));
    ASSERT_TRUE(FramesUntilStarted(ui::kPopupLevel));
    EXPECT_EQ(MovieAnswer("_root.OVERLAY_2.screen", "IsMouseEnabled"), "false") << "no mouse under the popup";
    EXPECT_EQ(shell::GetInputContext(), shell::InputContext::Menu) << "outside a match the popup takes the menu keys";
    // Copies, because GenPopChangeTexts replaces the popup's texts further down and the comparison
    // needs upper case, as the movie shows it.
    std::string title = ui::GenPopCurrent().title;
    std::string buttons = ui::GenPopCurrent().buttons;
    // The lambda takes an unsigned char because toupper is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    for (std::string* text : {&title, &buttons})
        std::transform(text->begin(), text->end(), text->begin(), [](unsigned char c) { return std::toupper(c); });
    EXPECT_EQ(MovieText("_root.OVERLAY_4.popupTitle"), title);
    // With a single button the whole buttons text is its label. Several labels are parted by a
    // bar, as in the change below.
    EXPECT_EQ(MovieText("_root.OVERLAY_4.button0.label"), buttons);
    EXPECT_EQ(MovieText("_root.OVERLAY_4.button0.lit._visible"), "true") << "the only button is in focus";
    EXPECT_EQ(MovieText("_root.OVERLAY_4.button1._visible"), "false");

    // The texts are shown as they are given and not looked up: "GN05|GN06" puts the labels GN05
    // and GN06 on two buttons, and the focus stays on the first.
    ui::GenPopChangeTexts("GN03", "GN04", "GN05|GN06");
    EXPECT_EQ(MovieText("_root.OVERLAY_4.button0.label"), "GN05") << "a change is shown at once";
    EXPECT_EQ(MovieText("_root.OVERLAY_4.button1.label"), "GN06");
    EXPECT_EQ(MovieText("_root.OVERLAY_4.button1._visible"), "true");
    EXPECT_EQ(MovieText("_root.OVERLAY_4.button1.lit._visible"), "false") << "only the focused button is lit";
    EXPECT_EQ(MovieText("_root.OVERLAY_4.button2._visible"), "false");
    // Compared as numbers, since as text "100" would sort before "20". The first button must stand
    // to the left of the second.
    EXPECT_LT(std::stod(MovieText("_root.OVERLAY_4.button0._x")), std::stod(MovieText("_root.OVERLAY_4.button1._x")));
    ui::GenPopAnswer(0);
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Empty));
    EXPECT_EQ(MovieAnswer("_root.OVERLAY_2.screen", "IsMouseEnabled"), "true");
}

// Escape answers a question with its NO (or CANCEL), wherever the question puts it: a question that asks NO before
// YES once took Escape for YES, and so accepted a job offer.
TEST_F(GameUi, EscapeAnswersAPopupWithItsNoOrCancelWhereverItStands)
{
    constexpr int32_t kBackCode = 301;  // the back key, as the menus send Escape
    // The expected answer is the position of the button in the list, counted from 0. With three
    // buttons, YES, NO and CANCEL, both NO at 1 and CANCEL at 2 would fit, and 2 is expected.
    const struct {
        const char* buttons;
        int expected;
    } cases[] = {
        {"GN04|GN03", 0},       // NO, YES
        {"GN03|GN04", 1},       // YES, NO
        {"GN05|GN06", 1},       // OK, CANCEL
        {"GN03|GN04|GN06", 2},  // YES, NO, CANCEL: the last of the two
        {"GN05", 0},            // the only button
        {"FIRE|KEEP", 1},       // neither: the last
    };
    for (const auto& c : cases) {
        answers.clear();
        ui::GenPopShowCustom(ui::GenPopKind::YesNo, "GN01", "GN02", c.buttons, Record, 0, 0);
        ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Shown)) << c.buttons;
        ASSERT_TRUE(FramesUntilStarted(ui::kPopupLevel)) << c.buttons;
        // Hands the key code straight to the host, past the translation of actions into codes, so
        // this test depends on the popup alone.
        ui::GetUiHost()->KeyInput(0, kBackCode, 1.0f);
        for (int32_t frame = 0; frame < kFrameLimit && answers.empty(); ++frame)
            ui::GameUiFrame();
        // Compares the whole list, so no answer at all fails just as a wrong one does.
        EXPECT_EQ(answers, std::vector<int>{c.expected}) << c.buttons;
        // The level has to be empty before the next round, or its wait for Shown could end on this
        // popup.
        ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Empty)) << c.buttons;
    }
}

/// Calls a native of a game object with integer or text arguments, as a movie would; its answer as text.
std::string CallNative(const char* object, const char* function, std::initializer_list<kiv::KivValue*> arguments)
{
    // One reference is taken on each argument before the call and dropped after it, so the values
    // stay alive for as long as the native may read them.
    std::vector<kiv::KivValue*> values;
    for (kiv::KivValue* argument : arguments)
        values.push_back(kiv::KivRef(argument));
    std::array<char, 64> answer{};
    EXPECT_TRUE(kiv::KivCallFunctionValues(function, answer, object, values));
    for (kiv::KivValue* value : values)
        kiv::KivUnref(value);
    return answer.data();
}

// Calls the natives in a UI with no mode and no franchise, which fixes their answers for missing
// state. Arguments of the wrong kind must be met with an ordinary answer and not with a failed
// call, since CallNative expects the call itself to succeed.
TEST_F(GameUi, TheGameObjectsAnswerAsTabledAndRefuseWhatIsIllTyped)
{
    // Outside every mode, with no franchise open.
    EXPECT_EQ(CallNative("_global.GameGlobal", "GetCurrentMode", {}), "-1");
    EXPECT_EQ(CallNative("_global.GameGlobal", "GetTeamIdByIndex", {kiv::KivNewInteger(0)}), "1023");
    // The text "0" is not taken as the number 0, yet the answer is the same as for a proper index
    // while no franchise is open.
    EXPECT_EQ(CallNative("_global.GameGlobal", "GetTeamIdByIndex", {kiv::KivNewString("0")}), "1023");
    EXPECT_EQ(CallNative("_global.GameGlobal", "GetCurrentProfileTeam", {}), "undefined");
    EXPECT_EQ(CallNative("_global.GameGlobal", "DoesScreenNeedFirstTimeHelp", {kiv::KivNewInteger(2)}), "true")
        << "a screen without a help entry always wants it";
    EXPECT_EQ(CallNative("_global.GameGlobal", "SimulateInput",
                         {kiv::KivNewInteger(0), kiv::KivNewInteger(65), kiv::KivNewInteger(1)}),
              "false")
        << "a key with no controller action";
    EXPECT_EQ(CallNative("_global.GameGlobal", "SimulateInput",
                         {kiv::KivNewInteger(0), kiv::KivNewString("up"), kiv::KivNewInteger(1)}),
              "false");

    EXPECT_EQ(CallNative("_global.GameSound", "Play", {kiv::KivNewString("loud")}), "true")
        << "an ill-typed sound plays nothing, and the script goes on";
    EXPECT_EQ(CallNative("_global.GameSound", "Play", {kiv::KivNewInteger(11)}), "true")
        << "true also with no sound system";
    // Play answers true whatever happens, so its answer proves nothing about the sound. The choice
    // of bank and sound is therefore checked directly.
    const ui::UiSoundChoice played = ui::ChooseUiSound(11);
    EXPECT_EQ(played.context, 27) << "the office's bank when no mode or room has its own";
    EXPECT_EQ(played.sound, 11) << "only a match plays 11 as 12";
}

TEST_F(GameUi, TheHostAnswersItsValuesByPrefixAndCase)
{
    // The name asked for runs on after StageWidth and is still answered, so the start of the name
    // decides. The lower-case form below finds nothing.
    kiv::KivValue* width = ui::GetHostGlobal("StageWidthX");
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->ToInteger(), 854);
    kiv::KivUnref(kiv::KivRef(width));
    EXPECT_EQ(ui::GetHostGlobal("stagewidth"), nullptr);
    // The leading "..\" is dropped and the forward slash becomes a backslash; the rest of the path
    // stays as it is.
    EXPECT_EQ(ui::MovieProjectName("..\\skivor\\screens\\frontend/mainmenu\\mainmenu"),
              "skivor\\screens\\frontend\\mainmenu\\mainmenu");
}

}  // namespace

namespace {

// Find matches name and size exactly: "body" exists at 18, but asking for 19 gives nothing rather
// than the nearest size.
TEST_F(GameUi, TheMenusFontsAreFoundByNameAndSize)
{
    const ui::FontLibrary& fonts = ui::GetUiHost()->Fonts();
    ASSERT_GT(fonts.Count(), 0u) << "the content build writes the font library";
    const std::optional<uint16_t> body = fonts.Find("body", 18);
    ASSERT_TRUE(body);
    EXPECT_FALSE(fonts.Find("Body", 18)) << "names match with case";
    EXPECT_FALSE(fonts.Find("body", 19));
    const ui::UiFontMetrics& metrics = fonts.Metrics(*body);
    EXPECT_GT(metrics.LineHeight(), 0);
    EXPECT_GT(metrics.TextWidth("MAIN MENU"), metrics.TextWidth("MAIN"));
}

TEST_F(GameUi, ATextFieldIsLaidOutInTheFontItNamesAtItsSize)
{
    const ui::FontLibrary& fonts = ui::GetUiHost()->Fonts();
    const kiv::KivUserFunctions& host = kiv::KivHost();
    ASSERT_NE(host.createTextLayout, nullptr);
    // The last three rows expect font 0, which takes over when the name and size are not found
    // together: a known name at a size it lacks, an unknown name, and no name at all.
    const struct {
        const char* name;
        float size;
        std::optional<uint16_t> font;
    } cases[] = {
        {"title", 32, fonts.Find("title", 32)},
        {"small", 13, fonts.Find("small", 13)},
        {"body", 18, fonts.Find("body", 18)},
        {"title", 18, uint16_t{0}},
        {"serif", 18, uint16_t{0}},
        {nullptr, 32, uint16_t{0}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.font) << c.name;
        kiv::KivTextLayoutRequest request;
        request.fontName = c.name;
        request.fontSize = c.size;
        request.xmax = 400;
        request.ymax = 100;
        request.text = "STRANDEL";
        // The runtime sees the layout as an untyped pointer, so the test casts it back to the UI's
        // type to read the chosen font.
        auto* layout = static_cast<ui::UiTextLayout*>(host.createTextLayout(request));
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->font, *c.font) << (c.name ? c.name : "no name") << " " << c.size;
        // The layout is handed back through the same host table that created it, once per round.
        host.destroyTextLayout(layout, 0);
    }
    // Shows that the fonts found really differ. If they all had the same index, the loop above
    // could pass without the name and size being used.
    EXPECT_NE(*fonts.Find("title", 32), *fonts.Find("small", 13));
}

TEST(FontDirectory, ADirectoryThatRunsPastItsItemIsRefused)
{
    // std::byte does not convert from int by itself, so this helper lets the directories below be
    // written as plain numbers and letters.
    const auto bytes = [](std::initializer_list<int> values) {
        std::vector<std::byte> out;
        for (int v : values)
            out.push_back(static_cast<std::byte>(v));
        return out;
    };
    // The first two bytes are the count, low byte first, so 2, 0 means two entries. Each entry is
    // a name length, the letters and a size: 1, 'a', 12 and then 2, 'b', 'c', 30.
    const std::vector<std::byte> good = bytes({2, 0, 1, 'a', 12, 2, 'b', 'c', 30});
    const std::vector<ui::FontDirectoryEntry> entries = ui::ReadFontDirectory(good);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, "bc");
    EXPECT_EQ(entries[1].size, 30);
    // The second entry claims five letters where one is left. The good first entry is not returned
    // either: a damaged directory gives nothing at all.
    EXPECT_TRUE(ui::ReadFontDirectory(bytes({2, 0, 1, 'a', 12, 5, 'b'})).empty()) << "a name cut off";
    EXPECT_TRUE(ui::ReadFontDirectory(bytes({3, 0, 1, 'a', 12})).empty()) << "fewer entries than counted";
    // A single byte cannot even hold the two-byte count.
    EXPECT_TRUE(ui::ReadFontDirectory(bytes({1})).empty());
}

}  // namespace

namespace {

// Both are written by EchoCall during a call from the script, so that the test can look at them
// after the call has returned.
uint32_t seenRequest = 0;
ui::GameCallArgs seenArguments;

// Takes the game's place at the far end of the channel: it notes the request and its arguments and
// gives back fixed results, so the test can check both directions.
void EchoCall(uint32_t request, const ui::GameCallArgs& arguments, ui::GameCallArgs& results)
{
    seenRequest = request;
    // A copy, since the test reads the arguments after this call has ended.
    seenArguments = arguments;
    // E9 is the single-byte form of an accented e. The script has to receive it as the two bytes
    // C3 A9.
    results.AddText("caf\xE9");
    results.AddInteger(static_cast<int32_t>(arguments.Count()));
}

// Works as CallNative does, with the target fixed to Msg. A request is made in three steps: start
// names it, send carries the arguments and end fetches a result.
std::string CallMsg(const char* function, std::initializer_list<kiv::KivValue*> arguments)
{
    std::vector<kiv::KivValue*> values;
    for (kiv::KivValue* value : arguments)
        values.push_back(kiv::KivRef(value));
    std::array<char, 64> result{};
    EXPECT_TRUE(kiv::KivCallFunctionValues(function, result, "Msg", values));
    for (kiv::KivValue* value : values)
        kiv::KivUnref(value);
    return result.data();
}

// Stands outside the fixture because StartGameUi must receive a delegate here, so it repeats the
// fixture's set-up and shut-down in the same order.
TEST(MsgChannel, RequestsReachTheGameAndResultsComeBackAsScriptValues)
{
    constexpr uint32_t kHeapBytes = 4 << 20;
    ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}),
              core::ErrorCode::Ok);
    ASSERT_EQ(core::ResInit({16, 0}), core::ErrorCode::Ok);
    ui::UiHostDelegate delegate;
    // Has to be set before StartGameUi, which is given the delegate.
    delegate.onGameCall = EchoCall;
    ASSERT_TRUE(ui::StartGameUi(delegate));
    (void)CallMsg("start", {kiv::KivNewInteger(3), kiv::KivNewInteger(0x12345)});
    (void)CallMsg("send", {kiv::KivNewInteger(4), kiv::KivNewFloat(0), kiv::KivNewFloat(1.5f), kiv::KivNewBoolean(true),
                           kiv::KivNewString("caf\xC3\xA9")});
    // The first number fills the upper half and the second the lower: 3 and 0x12345 make 0x32345,
    // with the leading 1 of the second cut off.
    EXPECT_EQ(seenRequest, (3u << 16) | 0x2345u) << "the second number keeps its low 16 bits";
    // All five values passed to send count, so the integer 4 is at index 0, the float 0 at 1, 1.5
    // at 2, the boolean at 3 and the text at 4. Index 5 lies past the end and reads as None.
    ASSERT_EQ(seenArguments.Count(), 5u);
    EXPECT_EQ(seenArguments.TypeAt(1), ui::GameCallType::Integer) << "a float of 0 goes as the integer 0";
    EXPECT_EQ(seenArguments.TypeAt(2), ui::GameCallType::Float);
    EXPECT_TRUE(seenArguments.BooleanAt(3));
    EXPECT_EQ(seenArguments.TextAt(4), "caf\xE9") << "texts reach the game as single bytes";
    EXPECT_EQ(seenArguments.TypeAt(5), ui::GameCallType::None);
    EXPECT_EQ(CallMsg("end", {kiv::KivNewString("name")}), "caf\xC3\xA9") << "and come back as UTF-8";
    EXPECT_EQ(CallMsg("end", {kiv::KivNewString("name")}), "undefined") << "the results are gone after an end";
    ui::StopGameUi();
    (void)core::ResShutdown();
    core::MemShutdown();
}

TEST(MsgChannel, AFullListTakesNoMore)
{
    ui::GameCallArgs list;
    // The list holds 20: the values 0 to 19 keep their places, and 20 to 24 are dropped without
    // disturbing them.
    for (int32_t i = 0; i < 25; ++i)
        list.AddInteger(i);
    EXPECT_EQ(list.Count(), ui::GameCallArgs::kCapacity);
    EXPECT_EQ(list.IntegerAt(19), 19);
    EXPECT_EQ(list.TypeAt(20), ui::GameCallType::None);
}

}  // namespace

namespace {

// Reaches the object by its bare name, where the calls further up go through _global. The
// references on the arguments are handled in the same way.
std::string CallGameGlobal(const char* function, std::initializer_list<kiv::KivValue*> arguments)
{
    std::vector<kiv::KivValue*> values;
    for (kiv::KivValue* value : arguments)
        values.push_back(kiv::KivRef(value));
    std::array<char, 64> result{};
    EXPECT_TRUE(kiv::KivCallFunctionValues(function, result, "GameGlobal", values));
    for (kiv::KivValue* value : values)
        kiv::KivUnref(value);
    return result.data();
}

// The button is pressed twice, the second time without an argument, while the first popup is still
// on its way. One answer must then leave nothing busy, which shows that the second press queued
// nothing.
TEST_F(GameUi, TheHelpButtonAsksForOnePopupAndATextAnswerStillClosesIt)
{
    answers.clear();
    CallGameGlobal("GenPopUpHelpButton", {kiv::KivNewString("HP01")});
    EXPECT_TRUE(ui::GenPopBusy());
    // The popup's data is set as soon as it is asked for, before any frame has run.
    EXPECT_EQ(ui::GenPopCurrent().title, "INFO");
    CallGameGlobal("GenPopUpHelpButton", {});
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Shown));
    CallGameGlobal("SetGenPopReturnResult", {kiv::KivNewString("x")});
    EXPECT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Empty)) << "a text answer still closes the popup";
    EXPECT_FALSE(ui::GenPopBusy());
    EXPECT_EQ(CallGameGlobal("GetTeamColors", {kiv::KivNewString("x")}), "true") << "an argument of the wrong kind";
}

}  // namespace

namespace {

/// Presses a button of the keyboard's controller as the pad system would, then lets the menus run a few frames.
void Press(int32_t action, float value = 1.0f)
{
    constexpr int32_t kKeyboardController = 0;
    // Keys and their effects are worked off in frames, so a test reads the movie after these few.
    // A press is not released here: callers send the same action with value 0, without which it
    // would count as held.
    constexpr int32_t kSettleFrames = 3;
    ui::ForwardInputToUi(kKeyboardController, action, value);
    for (int32_t frame = 0; frame < kSettleFrames; ++frame)
        ui::GameUiFrame();
}

// Walks through who gets the keys: the popup while it is up, then the menu again. It covers a
// question answered with the arrow and Enter, and a notice answered with Escape.
TEST_F(GameUi, APopupOverTheMenuIsAnsweredByItsKeysAndGivesTheMenuBackItsInput)
{
    constexpr int32_t kMainMenu = 2;
    constexpr int32_t kScreenLevel = 2;
    constexpr int32_t kBack = 0;
    constexpr int32_t kRight = 5;
    constexpr int32_t kAccept = 7;
    constexpr int32_t kDown = 3;
    ASSERT_TRUE(
        manager_->RequestScreen(kMainMenu, kScreenLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    ASSERT_TRUE(FramesUntil(kScreenLevel, LevelState::Shown));
    ASSERT_TRUE(FramesUntilStarted(kScreenLevel));
    // Remembered rather than assumed, so the checks below hold whichever choice the menu starts
    // on.
    const std::string menuChoice = MovieText("_root.OVERLAY_2.selected");

    answers.clear();
    ui::GenPopAskYesNo(Record, "GN02");
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Shown));
    ASSERT_TRUE(FramesUntilStarted(ui::kPopupLevel));
    ASSERT_TRUE(ui::IsUiInputGateOpen());
    // The question opens with its first button, 0, in focus. Right moves the focus to 1, which is
    // the answer that the accept key then gives.
    Press(kRight);
    Press(kRight, 0);
    EXPECT_EQ(MovieText("_root.OVERLAY_2.selected"), menuChoice) << "the menu under the popup takes no keys";
    Press(kAccept);
    Press(kAccept, 0);
    EXPECT_EQ(answers, std::vector<int>{1}) << "Enter answers with the button picked by the arrow";
    EXPECT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Empty)) << "the answered popup goes";
    EXPECT_FALSE(ui::GenPopBusy());
    EXPECT_TRUE(ui::IsUiInputGateOpen());
    EXPECT_EQ(MovieAnswer("_root.OVERLAY_2.screen", "IsMouseEnabled"), "true");

    ui::GenPopShowInfoTo("GN01", {}, Record);
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Shown));
    ASSERT_TRUE(FramesUntilStarted(ui::kPopupLevel));
    Press(kBack);
    Press(kBack, 0);
    EXPECT_EQ(answers, (std::vector<int>{1, 0})) << "Escape answers an information popup with its only button";
    EXPECT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Empty));

    Press(kDown);
    Press(kDown, 0);
    // The same variable that stayed put under the popup must move now, which shows that the menu
    // really hears the keys.
    EXPECT_NE(MovieText("_root.OVERLAY_2.selected"), menuChoice) << "the menu has its keys again";
}

// Three key events arrive with no frame between them. If they were merged or reordered, the accept
// key could meet the popup before the arrow had moved the focus, and the answer would be 0 instead
// of 1.
TEST_F(GameUi, KeysOfOneTickReachThePopupOneATickInTheOrderTheyCame)
{
    constexpr int32_t kKeyboardController = 0;
    constexpr int32_t kRight = 5;
    constexpr int32_t kAccept = 7;
    // In this question NO stands first, at 0, so YES is at 1.
    constexpr int32_t kNoYesYes = 1;
    answers.clear();
    ui::GenPopAskNoYes(Record, "GN02");
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Shown));
    ASSERT_TRUE(FramesUntilStarted(ui::kPopupLevel));
    // A quick Right and the Return after it: the arrow's press, its release and the Return in one tick.
    ui::ForwardInputToUi(kKeyboardController, kRight, 1.0f);
    ui::ForwardInputToUi(kKeyboardController, kRight, 0.0f);
    ui::ForwardInputToUi(kKeyboardController, kAccept, 1.0f);
    EXPECT_TRUE(ui::UiInputWaiting()) << "the keys after the first wait for their ticks";
    // Adds the release as a fourth event and runs the first frames since the keys came, so the
    // queue is worked off from here on.
    Press(kAccept, 0);
    EXPECT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Empty)) << "the question is answered";
    EXPECT_FALSE(ui::UiInputWaiting());
    EXPECT_EQ(answers, std::vector<int>{kNoYesYes}) << "Return answers once, with the button that the arrow picked";
}

/// A quick click at a point of the stage: its press and its release in one tick.
void Click(int32_t x, int32_t y)
{
    constexpr int32_t kPointerButton = 23;
    constexpr int32_t kSettleFrames = 3;
    // Press and release go in at the same point before a frame runs, so a click must survive both
    // ends falling into one tick.
    ui::ForwardPointerAndInputToUi(0, kPointerButton, 1.0f, x, y);
    ui::ForwardPointerAndInputToUi(0, kPointerButton, 0.0f, x, y);
    for (int32_t frame = 0; frame < kSettleFrames; ++frame)
        ui::GameUiFrame();
}

TEST_F(GameUi, AClickOnAMainMenuChoiceChoosesItUnlessAPopupIsUp)
{
    constexpr int32_t kMainMenu = 2;
    constexpr int32_t kScreenLevel = 2;
    constexpr int32_t kAccept = 7;
    // The rows as the menu lays them out: the first from 95, each 45 high, in the rail from 60 to 360.
    constexpr int32_t kRowX = 200;
    // Aims 20 units below the top of a 45-unit row, well inside it: row 4 gives 95 + 180 + 20 =
    // 295 and row 7 gives 430.
    constexpr auto RowY = [](int32_t row) { return 95 + row * 45 + 20; };
    ASSERT_TRUE(
        manager_->RequestScreen(kMainMenu, kScreenLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
    ASSERT_TRUE(FramesUntil(kScreenLevel, LevelState::Shown));
    ASSERT_TRUE(FramesUntilStarted(kScreenLevel));
    ASSERT_EQ(MovieText("_root.OVERLAY_2.selected"), "0");

    answers.clear();
    ui::GenPopShowInfoTo("GN01", {}, Record);
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Shown));
    ASSERT_TRUE(FramesUntilStarted(ui::kPopupLevel));
    // The same point that chooses an entry at the end of the test, so what stops it here is the
    // popup and not a miss.
    Click(kRowX, RowY(4));
    EXPECT_EQ(MovieText("_root.OVERLAY_2.selected"), "0") << "the menu under a popup takes no clicks";
    Press(kAccept);
    Press(kAccept, 0);
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Empty));

    Click(kRowX, RowY(7));
    EXPECT_EQ(MovieText("_root.OVERLAY_2.selected"), "0") << "below the last choice";
    // Choosing this row leads to another screen, so the test waits for the level to stop showing
    // the main menu instead of reading the selection.
    Click(kRowX, RowY(4));
    for (int32_t frame = 0;
         frame < kFrameLimit && manager_->LevelScreen(kScreenLevel) == ui::ScreenTableEntry(kMainMenu); ++frame)
        ui::GameUiFrame();
    EXPECT_NE(manager_->LevelScreen(kScreenLevel), ui::ScreenTableEntry(kMainMenu)) << "the click chose the extras";
}

TEST_F(GameUi, APopupOnScreenIsAnsweredByItsKeysWhileAnotherWaitsAndTheOtherFollows)
{
    constexpr int32_t kAccept = 7;
    answers.clear();
    ui::GenPopShowInfoTo("GN01", {}, Record);
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Shown));
    ASSERT_TRUE(FramesUntilStarted(ui::kPopupLevel));
    // A second question arrives while the first is up: the first must still hear Enter, or neither ever goes.
    ui::GenPopAskYesNo(Record, "GN02");
    Press(kAccept);
    Press(kAccept, 0);
    EXPECT_EQ(answers, std::vector<int>{0}) << "the notice on screen is answered by its key";
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Shown)) << "the waiting question follows";
    ASSERT_TRUE(FramesUntilStarted(ui::kPopupLevel));
    // The first popup used this level too, so the kind confirms that the question is the one on
    // screen.
    EXPECT_EQ(ui::GenPopCurrent().kind, ui::GenPopKind::YesNo);
    // No arrow is pressed, so the question is answered with the button it opens on, 0.
    Press(kAccept);
    Press(kAccept, 0);
    EXPECT_EQ(answers, (std::vector<int>{0, 0})) << "and it too is answered by its key";
    EXPECT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Empty));
    EXPECT_FALSE(ui::GenPopBusy());
    EXPECT_TRUE(ui::IsUiInputGateOpen());
}

/// The answers of a second asker, told apart from the first one's.
std::vector<int> otherAnswers;
void RecordOther(uint8_t answer)
{
    otherAnswers.push_back(answer);
}

// A question taken away unanswered (the screen under it went back) keeps no hold on the answers: each popup that
// follows is answered to its own receiver, or to none.
TEST_F(GameUi, APopupThatGoesUnansweredLeavesTheNextPopupsAnswerToTheNext)
{
    constexpr int32_t kAccept = 7;
    constexpr int32_t kOptionsScreen = 49;
    constexpr int32_t kScreenLevel = 2;
    answers.clear();
    otherAnswers.clear();
    // Pushed rather than just requested, so that a layout is saved and the step back further down
    // has somewhere to go.
    ASSERT_TRUE(manager_->PushAndRequestScreen(kOptionsScreen, kScreenLevel, ui::RequestMode::Normal, nullptr));
    ASSERT_TRUE(FramesUntil(kScreenLevel, LevelState::Shown));
    ui::GenPopAskYesNo(Record, "GN02");
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Shown));
    ASSERT_TRUE(FramesUntilStarted(ui::kPopupLevel));
    ASSERT_TRUE(ui::ScreenGoBack(ui::RequestMode::CloseOthers)) << "back, as a screen's back button asks";
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Empty)) << "the question goes with the screen";
    EXPECT_FALSE(ui::GenPopBusy());
    EXPECT_FALSE(ui::PopupReceiverSet()) << "the question that went waits for no answer";
    // Sent after the popup has gone and its receiver has been cleared, so it must reach nobody.
    ui::GenPopAnswer(0);
    EXPECT_TRUE(answers.empty()) << "a late key of the leaving popup answers nothing";

    // This notice is shown with no receiver at all. An OK that still found the earlier question's
    // receiver would add to answers.
    ui::GenPopShowInfo("GN01");
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Shown));
    ASSERT_TRUE(FramesUntilStarted(ui::kPopupLevel));
    Press(kAccept);
    Press(kAccept, 0);
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Empty));
    EXPECT_TRUE(answers.empty()) << "a notice's OK is no answer to the question that went";

    // A different receiver makes a mix-up visible: the answer must land in otherAnswers while
    // answers stays empty.
    ui::GenPopShowInfoTo("GN01", {}, RecordOther);
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Shown));
    ASSERT_TRUE(FramesUntilStarted(ui::kPopupLevel));
    Press(kAccept);
    Press(kAccept, 0);
    EXPECT_EQ(otherAnswers, std::vector<int>{0});
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(FramesUntil(ui::kPopupLevel, LevelState::Empty));
    EXPECT_FALSE(ui::PopupReceiverSet()) << "nothing is left waiting for an answer";
}

}  // namespace

namespace {

TEST_F(GameUi, TheConversationScreenShowsThePanesTitleAndNoRepliesWhileNoTopicPlays)
{
    constexpr int32_t kConversationScreen = 59;
    constexpr int32_t kScreenLevel = 2;
    ASSERT_TRUE(manager_->RequestScreen(kConversationScreen, kScreenLevel, ui::RequestMode::Normal,
                                        ui::kOrdinaryRequest, nullptr));
    ASSERT_TRUE(FramesUntil(kScreenLevel, LevelState::Shown));
    ASSERT_TRUE(FramesUntilStarted(kScreenLevel));
    // Read first because the checks after it expect empty texts, and MovieText is also empty when
    // a path leads nowhere. The title shows that the movie is there and has been filled.
    EXPECT_EQ(MovieText("_root.OVERLAY_2.titleText"), "CONVERSATION:") << "the pane's title outside the office";
    EXPECT_EQ(MovieText("_root.OVERLAY_2.lineText"), "");
    EXPECT_EQ(MovieText("_root.OVERLAY_2.choice0"), "");
    EXPECT_EQ(MovieText("_root.OVERLAY_2.hintText"), "") << "no reply to choose, so no hint to choose one";
    EXPECT_EQ(ui::LiveWidgetInstanceCount(), 2) << "the pane and the reply list";
    EXPECT_TRUE(manager_->CloseLevel(kScreenLevel, nullptr));
    EXPECT_TRUE(FramesUntil(kScreenLevel, LevelState::Empty));
    EXPECT_EQ(ui::LiveWidgetInstanceCount(), 0);
}

// Fills in a negotiation by hand, opens its screen and checks each key twice over where it moves
// the salary: in the text of the movie and in the session behind it.
TEST_F(GameUi, TheNegotiationScreenShowsTheOfferAndMovesItWithTheKeys)
{
    constexpr int32_t kStaffNegotiation = 114;
    constexpr int32_t kScreenLevel = 2;
    constexpr int32_t kRight = 5;
    constexpr int32_t kDown = 3;
    ui::CreateGameModeObjectFor(ui::GameMode::OffField);
    // Any session left from before is dropped, so the one created next starts afresh.
    franchise::ContractNegotiationDestroy();
    franchise::ContractNegotiationCreate();
    // A reference to the live session, not a copy: the screen reads what is set here, and the test
    // later sees the change that a key makes. It ends with the ContractNegotiationDestroy below.
    franchise::NegotiationSession& talk = *franchise::ContractNegotiationCurrent();
    talk.kind = franchise::NegotiationKind::Skivor;
    talk.person = 40;
    // The salary counts in steps of 0.01 million: 125 shows as $1.25M, and one press of Right
    // makes it 126, or $1.26M.
    talk.offerSalary = 125;
    talk.offerLength = 2;
    talk.roles = {1, 2};
    talk.roleCount = 2;
    talk.positionIndex = 0;
    ASSERT_TRUE(manager_->RequestScreen(kStaffNegotiation, kScreenLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest,
                                        nullptr));
    ASSERT_TRUE(FramesUntil(kScreenLevel, LevelState::Shown));
    ASSERT_TRUE(FramesUntilStarted(kScreenLevel));
    EXPECT_EQ(MovieText("_root.OVERLAY_2.title"), "STAFF CONTRACT");
    EXPECT_EQ(MovieText("_root.OVERLAY_2.term0"), "$1.25M");
    EXPECT_EQ(MovieText("_root.OVERLAY_2.term1"), "2 YEARS");
    EXPECT_EQ(MovieText("_root.OVERLAY_2.term2"), "OC");
    Press(kRight);
    Press(kRight, 0);
    EXPECT_EQ(MovieText("_root.OVERLAY_2.term0"), "$1.26M");
    EXPECT_EQ(talk.offerSalary, 126);
    // Each Down is released before the next, so the two count as separate presses and move from
    // the first row to the third.
    Press(kDown);
    Press(kDown, 0);
    Press(kDown);
    Press(kDown, 0);
    Press(kRight);
    Press(kRight, 0);
    // Two roles were offered and the index started at 0, so one step to the right takes the
    // second.
    EXPECT_EQ(MovieText("_root.OVERLAY_2.term2"), "DC") << "the third row changes the role";
    // The session and the mode object were made by this test and not by the fixture, so the test
    // removes them itself.
    franchise::ContractNegotiationDestroy();
    ui::ForgetGameModeObject();
}

}  // namespace

namespace {

TEST_F(GameUi, BackLeavesTheNotAvailableNoticeEvenWithNothingToGoBackTo)
{
    constexpr int32_t kScreenWithoutMovie = 39;  // the game plan, which belongs to the match and has no office page
    constexpr int32_t kScreenLevel = 2;
    constexpr int32_t kBack = 0;
    ASSERT_TRUE(manager_->RequestScreen(kScreenWithoutMovie, kScreenLevel, ui::RequestMode::Normal,
                                        ui::kOrdinaryRequest, nullptr));
    ASSERT_TRUE(FramesUntil(kScreenLevel, LevelState::Shown));
    ASSERT_TRUE(FramesUntilStarted(kScreenLevel));
    // The point of the test: with an empty stack there is no layout to bring back, so Back can
    // succeed here just by closing the level.
    ASSERT_EQ(manager_->StackDepth(), 0) << "no layout was pushed";
    Press(kBack);
    Press(kBack, 0);
    EXPECT_TRUE(FramesUntil(kScreenLevel, LevelState::Empty)) << "the notice goes";
}

}  // namespace

namespace {

/// A variable of the movie on the screens' level, as text.
std::string LevelText(const std::string& name)
{
    // Larger than the buffer of MovieText, and the name is taken relative to the level 2 clip, so
    // "line1.value" reads "_root.OVERLAY_2.line1.value".
    std::array<char, 512> buffer{};
    kiv::KivGetVariableText(("_root.OVERLAY_2." + name).c_str(), buffer);
    return buffer.data();
}

// The main menu's settings and the career's game-day page show one option alike: the quarter's length in minutes.
TEST_F(GameUi, BothSettingsPagesShowTheQuarterLengthInMinutes)
{
    constexpr int32_t kLevel = 2;
    struct Page {
        int32_t screen;
        const char* line;
    };
    std::vector<std::string> shown;
    for (const Page page : {Page{10, "line1.value"}, Page{113, "line7.value"}}) {
        ASSERT_TRUE(
            manager_->RequestScreen(page.screen, kLevel, ui::RequestMode::Normal, ui::kOrdinaryRequest, nullptr));
        ASSERT_TRUE(FramesUntil(kLevel, LevelState::Shown)) << page.screen;
        // Gives the page a few frames after Shown to fill in its lines.
        for (int32_t frame = 0; frame < 3; ++frame)
            ui::GameUiFrame();
        shown.push_back(LevelText(page.line));
        // Just the unit is fixed here, so the test does not depend on the length that is currently
        // set.
        EXPECT_TRUE(shown.back().ends_with(" MIN")) << page.screen << ": " << shown.back();
        ASSERT_TRUE(manager_->CloseLevel(kLevel, nullptr));
        ASSERT_TRUE(FramesUntil(kLevel, LevelState::Empty));
    }
    // Both entries exist at this point, since a page that failed to appear would have ended the
    // test inside the loop.
    EXPECT_EQ(shown[0], shown[1]);
}

}  // namespace
