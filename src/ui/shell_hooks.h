// What the interface asks of the shell above it: which module group runs, the input context that holds the keys,
// the game mode of the match, the movies, the career start and the display mode. The interface sits below the shell,
// so it reaches these only through the hooks that the shell binds once at start. Unbound, no group runs, requests
// are dropped and queries answer their stated "none". The vocabulary that both sides speak (the input contexts, the
// game modes, the movie's skip rule, the chosen job offer) is defined here, and the shell's headers take it up.
#pragma once

#include "franchise/season/game_mode_type.h"

#include <cstdint>
#include <string_view>

namespace ui {

/// The input contexts, by their stored numbers: which code hears an input event.
enum class InputContext : int32_t {
    ScreenData = 0,
    ReplayCameraA = 1,
    ReplayCameraB = 2,
    FrontEnd = 3,
    Title = 4,
    Menu = 5,
    Preview = 6,
    Jumbotron = 7,
    GameDayPopup = 8,
    MatchPause = 9,
    PlayCall = 10,
    Sideline = 11,
    Office = 12,
    GameDay = 13,
    Conversation = 14,
    OfficeWalk = 15,
    OfficeNavigation = 16,
    ScreenNoBack = 17,
    HallOfFame = 18,
    OfficePause = 19,
    OfficeComputer = 20,
    SkivorCreation = 21,
    ScreenBack = 22,
    SimLog = 23,
    Idle = 24,
    Lookup = 25,
};
inline constexpr int32_t kInputContextCount = 26;

/// The callback of a context, as pads take it.
using InputCallback = void (*)(int32_t port, uint32_t type, float value);

enum class MovieSkip : bool { Unskippable, Skippable };

/// The job offer that the user took last, as the offer letters number them (from 1) with the flag byte of its kind.
struct ChosenJobOffer {
    uint8_t flag = 0;
    int32_t offer = 0;
};

/// The main menu's choices, in the order its movie lists them.
enum class MainMenuChoice : int32_t { Continue = 0, NewCareer, QuickGame, Online, Extras, Settings, Quit };
inline constexpr int32_t kMainMenuChoiceCount = 7;

/// The shell's answers; each default is the unbound behaviour.
class ShellHooks {
public:
    virtual ~ShellHooks() = default;

    // The module groups: active, and the Debug group is not.
    [[nodiscard]] virtual bool IsInGameRunning() { return false; }
    [[nodiscard]] virtual bool IsMainFERunning() { return false; }
    [[nodiscard]] virtual bool IsOffFieldRunning() { return false; }
    // The flags that the front end and the office keep while they run.
    [[nodiscard]] virtual bool IsFrontEndRunning() { return false; }
    [[nodiscard]] virtual bool IsOfficeRunning() { return false; }
    [[nodiscard]] virtual bool InSkivorCreation() { return false; }
    /// The room the office shows.
    [[nodiscard]] virtual int OfficeEnvCurrent() { return 0; }
    virtual void LeaveOfficeToFrontEnd() {}
    /// The front end's way into a match that it has set up: the menus' music fades and the match loads.
    virtual void LeaveFrontEndToMatch() {}
    /// A screen level has finished closing; the front end's first such close starts its music.
    virtual void LevelClosed() {}
    /// Sends the running group to the state that loads the picked career: the front end loads it at once, the
    /// office first leaves for the front end. False when neither runs, or a group refused the state.
    [[nodiscard]] virtual bool StartCareerLoad() { return false; }
    /// The game mode of the match being played or just ended.
    /// What the game mode says about the match that ends; asked by the InGame group when a match stops.
    [[nodiscard]] virtual franchise::GameModeType GetGameModeType() { return franchise::GameModeType::Exhibition; }

    // The input contexts.
    virtual void SetInputContext(InputContext) {}
    [[nodiscard]] virtual InputContext GetInputContext() { return InputContext::ScreenData; }
    /// Gives every pad the current context's callback again.
    virtual void ReinstallInputContext() {}
    [[nodiscard]] virtual InputCallback InputContextCallback(InputContext) { return nullptr; }
    /// Whether the screen flow holds the game's input back while it leaves its screens.
    [[nodiscard]] virtual bool InputBlocked() { return false; }

    // The pads and the input devices behind them.
    [[nodiscard]] virtual bool PadsStarted() { return false; }
    /// The number of the input device that the pad reads, as its property holds it; negative for none.
    [[nodiscard]] virtual int32_t PadDevice(int32_t /*pad*/) { return -1; }
    /// How many devices of the first kind (keyboard and mouse) there are.
    [[nodiscard]] virtual int32_t InputDeviceCount() { return 0; }
    [[nodiscard]] virtual bool InputDevicePresent(int32_t /*device*/) { return false; }
    [[nodiscard]] virtual uint32_t InputDeviceStatus(int32_t /*device*/) { return 0; }

    /// Plays a full-screen movie to its end (or a key, when skippable); false in every case, as the shell's player.
    virtual bool PlayMovie(std::string_view /*file*/, int32_t /*userValue*/, MovieSkip) { return false; }
    /// How the running session's career began: the kind (0, 1 or 2) of the last career start chosen, 0 before any.
    [[nodiscard]] virtual int32_t SessionStartKind() { return 0; }
    virtual void ChosenJobOfferStore(ChosenJobOffer) {}
    /// Carries out a main-menu choice; false for a number that names none.
    virtual bool MainMenuChoose(int32_t /*choice*/) { return false; }
    /// Applies that entry of the display-mode table; false when it could not be.
    [[nodiscard]] virtual bool SetDisplayModeByIndex(int32_t /*index*/) { return false; }
};

/// The shell binds its answers once at start; null puts the unbound ones back.
void SetShellHooks(ShellHooks* hooks);
[[nodiscard]] ShellHooks& Shell();

}  // namespace ui
