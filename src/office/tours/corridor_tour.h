// The corridor tour: the user walks along the 32 team cases of the corridor in groups of four, picks a case's
// pedestal, looks at a case up close, and leaves for the office or the trophy hall. The tour is a small state
// machine that the corridor's input moves on and its frame update advances once the screen each state waits for
// could be brought up. Main thread only.
#pragma once

#include "franchise/data/ids.h"
#include "franchise/data/skivors/ranking.h"
#include "office/rooms/room_dressing.h"

#include <cstdint>

namespace office {

inline constexpr int32_t kCasesPerGroup = 4;
/// Frames during which group moves are ignored after entering the corridor.
inline constexpr int32_t kCorridorEnterCooldown = 55;
/// Frames during which a stick move is ignored after the last one.
inline constexpr int32_t kCorridorMoveCooldown = 8;

enum class TourState : int32_t {
    WaitCorridorScreen = 1,
    Groups = 2,
    WaitCaseScreen = 3,
    Case = 4,
    WaitCloseUpScreen = 5,
    CloseUp = 6,
    WaitTeamScreen = 7,
    TeamScreen = 8,
    Leaving = 9
};

/// What the tour asks of the screens and the office beyond the shared screen hooks.
struct CorridorHooks {
    /// Brings a screen up on a level; false while it cannot be yet.
    bool (*tryScreen)(int32_t screen, int32_t level, int32_t mode) = nullptr;
    bool (*levelShown)(int32_t level) = nullptr;
    /// The office asks for the rooms of an environment mask.
    void (*switchEnvironment)(uint32_t mask) = nullptr;
};
void OfficeSetCorridorHooks(const CorridorHooks& hooks);

/// The tour's start as the corridor is entered: group 0, facing, state Groups, the entry cooldown; the room's camera
/// stops, just loaded, are kept as the views of the first group and of the cases at either end, which the tour moves
/// along the corridor to the group or the case it shows.
void CorridorTourEnter();
/// The tour's end as the corridor is left.
void CorridorTourLeave();
/// One frame: the cooldown runs down and a waiting state moves on when its screen came up.
void CorridorTourUpdate();
/// The corridor's input.
void CorridorTourAction(int32_t action, float value);
/// Goes to a group (wrapped into 0 to 31) while the camera is settled.
void CorridorGoToGroup(int32_t target);
/// Picks a pedestal of the current group while the camera is settled.
void CorridorPickPedestal(int32_t target);
/// The answer to the tour's last question (0 the first button).
void CorridorDialogAnswer(int32_t answer);

[[nodiscard]] TourState CorridorTourState();
void CorridorSetTourState(TourState state);
/// The team screen (65 to 67) that state WaitTeamScreen waits to push on level 2.
void CorridorWaitForScreen(int32_t screen);
[[nodiscard]] int32_t CorridorGroup();
[[nodiscard]] int32_t CorridorPedestal();
[[nodiscard]] bool CorridorFacing();

/// Whether the corridor is the office's current room and entered.
[[nodiscard]] bool CorridorActive();
/// The head skivor standing in the chosen pedestal's case: the team's head skivor, else its assistant head;
/// kNoSkivor when the team has neither.
[[nodiscard]] franchise::SkivorId CorridorSelectedSkivor();
/// The ranking column the corridor's screens show: the corridor ranks its skivors by their whole career.
[[nodiscard]] franchise::RankColumn CorridorRankColumn();

}  // namespace office
