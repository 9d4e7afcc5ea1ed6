// The seven module groups: the game's top-level state machines. All groups share one numbering of states, so a
// state alone says which group it belongs to. For each state a group names the modules that must run in it; the
// manager starts and stops them as states change, and each active group's update decides what comes next. The front
// end, the office and the match hand control to each other by deactivating themselves and activating the next group;
// the Loading group runs the loading screens of those hand-overs; the System group holds what lives for the whole
// run; the Online group drives the online front end; the Debug group, while active, freezes the front end and the
// match. Main thread only.
#pragma once

#include "core/module/module_manager.h"

#include <cstdint>
#include <span>

namespace shell {

enum class Group : uint8_t { System = 0, InGame, MainFE, OffField, Debug, Online, Loading };
inline constexpr size_t kGroupCount = 7;

/// The states of every group, by their stored numbers.
enum class State : int32_t {
    SystemBoot = 0,
    System = 1,
    IgLoading = 2,
    IgDuringPlay = 3,
    IgExitNormal = 4,
    IgExitMainFe = 5,
    FeFirstStart = 7,
    FeFirstStartComplete = 8,
    FeLoadingFirstload = 9,
    FeLoadingNoAutoload = 10,
    FeLoadingAutoload = 11,
    FeLoadingDoload = 12,
    FePressStart = 13,
    FeAutoLoadCareer = 14,
    FeLoadCareer = 15,
    FeLoadingCareerData = 16,
    FeResetCareer = 17,
    FeMainMenuStart = 18,
    FeMainMenu = 19,
    FeExitToInGame = 20,
    FeExitProgram = 21,
    FeExitToOffField = 22,
    FeExitToSkivorCreation = 23,
    FeExitToOnline = 24,
    OfLoadingSkivorCreation = 25,
    OfSkivorCreation = 26,
    OfSkivorCreationUnloadEnv = 27,
    OfLoading = 28,
    OfEnvironment = 29,
    OfUnloadEnv = 30,
    OfExitToInGame = 31,
    OfExitToMainFeNormal = 32,
    OfExitToMainFeToload = 33,
    OnlineInactive = 34,
    OnlineShutdown = 35,
    OnlineLoadingFrontEnd = 36,
    OnlineFrontEnd = 37,
    OnlineExitToInGame = 38,
    OnlineInGame = 39,
    DebugStage = 40,
    LoadingBootScreen = 41,
    LoadingInactive = 42,
    LoadingBootToFe = 43,
    LoadingFeToIg = 44,
    LoadingIgToFe = 45,
    LoadingFeToOf = 46,
    LoadingOfToFe = 47,
    LoadingFeToOnlineFe = 48,
    LoadingOnlineFeToFe = 49,
    LoadingOfToIg = 50,
    LoadingIgToOf = 51,
    LoadingOfToOf = 52,
    LoadingOnlineFeToOnlineGame = 53,
    LoadingOnlineGameToFe = 54,
};

/// The one manager, which knows the seven groups.
[[nodiscard]] core::ModuleManager& GetModuleManager();
[[nodiscard]] core::ModuleGroup& GetGroup(Group group);

// The manager's operations by group and state.
[[nodiscard]] bool IsGroupActive(Group group);
[[nodiscard]] State GetGroupState(Group group);
/// Queued; applied at the next tick. False for an inactive group.
bool SetGroupState(Group group, State state);
bool ActivateGroup(Group group);
bool ActivateGroup(Group group, State state);
bool DeactivateGroup(Group group);

/// Active, and the Debug group is not.
[[nodiscard]] bool IsInGameRunning();
[[nodiscard]] bool IsMainFERunning();
[[nodiscard]] bool IsOffFieldRunning();
/// The front end is running and in its first start (states 7 and 8).
[[nodiscard]] bool IsInFirstStart();

/// The module list of a state, for tests and the manager; empty for a number no group owns.
[[nodiscard]] core::ModuleList ModulesForState(int32_t state);

}  // namespace shell
