/*
 * Runs the walk along the corridor's cases as a state machine held in one shared record, tour.
 * Input arrives through CorridorTourAction, which moves between groups or pedestals, asks a leave
 * question, or closes a screen and enters a wait state. CorridorTourUpdate then asks the bound
 * hooks for the screen that the wait state stands for and moves the state on. CorridorTourEnter
 * resets the record but keeps the hooks, and a yes to a leave question ends in the Leaving state,
 * which neither updates nor actions move on.
 */
#include "office/corridor_tour.h"

#include "office/environment.h"
#include "office/hotspot_handlers.h"
#include "tdb/query.h"

#include <array>
#include <string_view>
#include <utility>

namespace office {
namespace {

using namespace tdb::literals;

// Codes are cast straight from the caller's integer, so the values are part of the interface. A
// code not listed here, such as 1, matches no case and is ignored.
enum class Action : int32_t {
    Start = 0,
    CrossLeft = 2,
    CrossRight = 3,
    Left = 4,
    Right = 5,
    Back = 6,
    Accept = 7,
    Leave = 8,
    Stick = 16,
    CrossStick = 17
};

enum class Dialog : int32_t { None = 0, LeaveForOffice = 1, LeaveForHall = 2 };

constexpr int32_t kLevelFront = 3;
constexpr int32_t kLevelOverlay = 2;
constexpr int32_t kModeDefault = 0;
constexpr int32_t kModeModal = 1;
constexpr int32_t kScreenCorridor = 116;
constexpr int32_t kScreenCase = 14;
constexpr int32_t kScreenCloseUp = 64;
constexpr int32_t kContextTour = 14;
constexpr int32_t kSoundGroupMove = 84;
constexpr int32_t kGroupViewStop = 5;
constexpr int32_t kFacingCaseStop = 6;
constexpr int32_t kAwayCaseStop = 10;
constexpr int32_t kHalfCorridor = 16;
constexpr int32_t kGroupsPerSide = 8;
/// Who stands in a team's case: its head skivor, else the assistant head.
constexpr std::array<int32_t, 2> kCaseRoles{0, 1};
constexpr uint32_t kOfficeRooms = kEnvOffice | kEnvMeetingRoom | kEnvWarRoom;

struct TourStateData {
    CorridorHooks hooks;
    TourState state = TourState::Groups;
    // A case index, not a group number: moves add or subtract kCasesPerGroup. It may point inside
    // a group, so code that needs the first case goes through GroupStart.
    int32_t group = 0;
    int32_t pedestal = 0;
    bool facing = true;
    // Counted in updates, and checked only for stick input; the button actions ignore it.
    int32_t cooldown = 0;
    int32_t waitScreen = 0;
    Dialog dialog = Dialog::None;
};
TourStateData tour;

// An unbound hook counts as success, so the wait states still pass without a shell.
bool TryScreen(int32_t screen, int32_t level, int32_t mode)
{
    return tour.hooks.tryScreen == nullptr || tour.hooks.tryScreen(screen, level, mode);
}

// An unbound hook counts as not shown, so every step that must first close a screen does nothing.
bool LevelShown(int32_t level)
{
    return tour.hooks.levelShown != nullptr && tour.hooks.levelShown(level);
}

void ShowPedestals(int32_t first, int32_t count)
{
    if (tour.hooks.showPedestals != nullptr)
        tour.hooks.showPedestals(first, count);
}

// Integer division drops the place within the group: with groups of four, case 6 gives 6 / 4 * 4 =
// 4.
int32_t GroupStart(int32_t group)
{
    return group / kCasesPerGroup * kCasesPerGroup;
}

void Ask(Dialog dialog, std::string_view title, std::string_view text)
{
    // CorridorDialogAnswer receives only the answer, so the question it belongs to has to be
    // recorded before the popup opens.
    tour.dialog = dialog;
    OfficePopup(title, text, {}, CorridorDialogAnswer);
}

void CaseView()
{
    const int32_t place = tour.pedestal % kCasesPerGroup;
    // Each side has its own run of stops, one for each place in the group: place 1 is stop 7 on
    // the facing side and 11 on the other.
    const int32_t stop = (tour.facing ? kFacingCaseStop : kAwayCaseStop) + place;
    OfficeRoomAt(RoomIndex::Corridor).RequestCameraStop(stop, 0, nullptr);
}

void GroupView()
{
    OfficeRoomAt(RoomIndex::Corridor).RequestCameraStop(kGroupViewStop, 0, nullptr);
}

bool Exactly(float value, float wanted)
{
    return value == wanted;
}

void OnBack()
{
    switch (tour.state) {
    case TourState::Groups:
        Ask(Dialog::LeaveForOffice, "HL55", "HL61");
        return;
    case TourState::Case:
        // Back is dropped while the screen is not up yet; the state stays as it was and the user
        // can press again.
        if (!LevelShown(kLevelFront))
            return;
        OfficeCloseLevel(kLevelFront);
        tour.state = TourState::WaitCorridorScreen;
        GroupView();
        return;
    case TourState::CloseUp:
        if (!LevelShown(kLevelFront))
            return;
        OfficeCloseLevel(kLevelFront);
        tour.state = TourState::WaitCaseScreen;
        OfficeRoomAt(RoomIndex::Corridor).RequestCameraStop(kGroupViewStop, 0, nullptr);
        return;
    case TourState::TeamScreen:
        if (!LevelShown(kLevelOverlay))
            return;
        OfficeCloseLevel(kLevelOverlay);
        tour.state = TourState::WaitCloseUpScreen;
        return;
    default:
        return;
    }
}

void OnAccept()
{
    if (tour.state == TourState::Groups) {
        tour.state = TourState::WaitCaseScreen;
        CaseView();
    } else if (tour.state == TourState::Case && LevelShown(kLevelFront)) {
        OfficeCloseLevel(kLevelFront);
        tour.state = TourState::WaitCloseUpScreen;
    } else {
        return;
    }
    // Asks for the whole group again, since CorridorPickPedestal may have narrowed the display to
    // one pedestal.
    ShowPedestals(GroupStart(tour.group), kCasesPerGroup);
}

void OnStick(Action action, float value)
{
    // Only a full push counts: 0.9 is ignored. The cooldown keeps a held stick from stepping on
    // every report.
    if (tour.cooldown != 0 || (!Exactly(value, 1.0f) && !Exactly(value, -1.0f)))
        return;
    const int32_t step = value > 0 ? 1 : -1;
    if (tour.state == TourState::Case && action == Action::Stick) {
        tour.cooldown = kCorridorMoveCooldown;
        CorridorPickPedestal(tour.pedestal + step);
    } else if (tour.state == TourState::Groups) {
        tour.cooldown = kCorridorMoveCooldown;
        // Crossing ignores the direction of the push, as there is only one opposite side.
        if (action == Action::CrossStick)
            CorridorGoToGroup(kCorridorCases - 1 - tour.group);
        else
            CorridorGoToGroup(tour.group + step * kCasesPerGroup);
    }
}

}  // namespace

void OfficeSetCorridorHooks(const CorridorHooks& hooks)
{
    tour.hooks = hooks;
}

void CorridorTourEnter()
{
    // The reset below would wipe the hooks, which are bound separately from entering.
    const CorridorHooks hooks = tour.hooks;
    tour = TourStateData{};
    tour.hooks = hooks;
    tour.cooldown = kCorridorEnterCooldown;
}

void CorridorTourLeave()
{
    tour.state = TourState::Groups;
    tour.waitScreen = 0;
    tour.dialog = Dialog::None;
}

// The corridor, close-up and team waits keep their state while the hook refuses, so the same
// screen is asked for again on the next update.
void CorridorTourUpdate()
{
    if (tour.cooldown > 0)
        --tour.cooldown;
    switch (tour.state) {
    case TourState::WaitCorridorScreen:
        if (TryScreen(kScreenCorridor, kLevelFront, kModeModal))
            tour.state = TourState::Groups;
        return;
    case TourState::WaitCaseScreen:
        if (TryScreen(kScreenCase, kLevelFront, kModeModal))
            OfficeSetInputContext(kContextTour);
        tour.state = TourState::Case;
        return;
    case TourState::WaitCloseUpScreen:
        if (TryScreen(kScreenCloseUp, kLevelFront, kModeDefault))
            tour.state = TourState::CloseUp;
        return;
    case TourState::WaitTeamScreen:
        if (TryScreen(tour.waitScreen, kLevelOverlay, kModeModal))
            tour.state = TourState::TeamScreen;
        return;
    default:
        return;
    }
}

void CorridorTourAction(int32_t action, float value)
{
    const bool one = Exactly(value, 1.0f);
    // Left, Right and the crossings do not test this here because the functions they call check
    // the camera themselves.
    const bool settled = OfficeCameraIsSettled();
    switch (static_cast<Action>(action)) {
    case Action::CrossLeft:
    case Action::CrossRight:
        if (tour.state == TourState::Groups && one)
            CorridorGoToGroup(kCorridorCases - 1 - tour.group);
        return;
    case Action::Left:
    case Action::Right: {
        if (!one)
            return;
        const int32_t step = static_cast<Action>(action) == Action::Left ? -1 : 1;
        if (tour.state == TourState::Groups)
            CorridorGoToGroup(tour.group + step * kCasesPerGroup);
        else if (tour.state == TourState::Case)
            CorridorPickPedestal(tour.pedestal + step);
        return;
    }
    case Action::Start:  // Escape, which the corridor's hints offer as the way back
    case Action::Back:
        if (one && settled)
            OnBack();
        return;
    case Action::Accept:
        if (one && settled)
            OnAccept();
        return;
    case Action::Leave:
        if (settled && (tour.state == TourState::Groups || tour.state == TourState::Case))
            Ask(Dialog::LeaveForHall, "00TU", "HL59");
        return;
    case Action::Stick:
    case Action::CrossStick:
        OnStick(static_cast<Action>(action), value);
        return;
    }
}

// Does nothing while the camera is moving. It does not check the tour state, so callers must.
void CorridorGoToGroup(int32_t target)
{
    if (!OfficeCameraIsSettled())
        return;
    // Wraps at both ends. The added kCorridorCases is needed because % keeps the sign in C++: -1
    // becomes kCorridorCases - 1.
    const int32_t group = ((target % kCorridorCases) + kCorridorCases) % kCorridorCases;
    tour.group = group;
    tour.pedestal = GroupStart(group);
    OfficePlaySound(kSoundGroupMove);
    ShowPedestals(GroupStart(group), kCasesPerGroup);
    tour.facing = group < kHalfCorridor;
    // The far half counts backwards, so opposite groups share a stop. With 32 cases in groups of
    // four, case 0 has place 0, and its opposite, 31, has 7 - 31 / 4 = 0; both use stop 1.
    const int32_t place = tour.facing ? group / kCasesPerGroup : kGroupsPerSide - 1 - group / kCasesPerGroup;
    OfficeRoomAt(RoomIndex::Corridor).RequestCameraStop(place + 1, 0, nullptr);
}

// Unlike groups, pedestals do not wrap: a target outside the current group is refused and the
// selection stays. The camera is not moved.
void CorridorPickPedestal(int32_t target)
{
    if (target < 0 || target >= kCorridorCases || GroupStart(target) != GroupStart(tour.group) ||
        !OfficeCameraIsSettled())
        return;
    tour.pedestal = target;
    ShowPedestals(target, 1);
}

void CorridorDialogAnswer(int32_t answer)
{
    // Clearing the question first means that a second answer finds None and changes nothing.
    const Dialog dialog = std::exchange(tour.dialog, Dialog::None);
    if (answer != kPopupAnswerYes)
        return;
    if (dialog == Dialog::LeaveForOffice) {
        tour.state = TourState::Leaving;
        if (tour.hooks.switchEnvironment != nullptr)
            tour.hooks.switchEnvironment(kOfficeRooms);
    } else if (dialog == Dialog::LeaveForHall) {
        tour.state = TourState::Leaving;
        if (tour.hooks.switchEnvironment != nullptr)
            tour.hooks.switchEnvironment(kEnvHall);
        // Checked after the hook has run, so a hall that is loaded by then is entered at once.
        if (OfficeRoomAt(RoomIndex::Hall).IsLoaded())
            OfficeSwitchRoom(RoomIndex::Hall);
    }
}

TourState CorridorTourState()
{
    return tour.state;
}

// Sets the bare state; no screen is opened or closed and the camera stays put.
void CorridorSetTourState(TourState state)
{
    tour.state = state;
}

// The next update asks for this screen on the overlay level, and the state becomes TeamScreen once
// it is accepted.
void CorridorWaitForScreen(int32_t screen)
{
    tour.waitScreen = screen;
    tour.state = TourState::WaitTeamScreen;
}

int32_t CorridorGroup()
{
    return tour.group;
}

int32_t CorridorPedestal()
{
    return tour.pedestal;
}

bool CorridorFacing()
{
    return tour.facing;
}

bool CorridorActive()
{
    return OfficeCurrentRoomIndex() == RoomIndex::Corridor && OfficeRoomAt(RoomIndex::Corridor).IsActive();
}

// Tries the roles in the order of kCaseRoles and returns the first one found. A case without a
// team, or a team with neither role filled, gives kNoSkivor.
franchise::SkivorId CorridorSelectedSkivor()
{
    const int32_t team = CorridorCaseTeam(tour.pedestal);
    if (team < 0)
        return franchise::kNoSkivor;
    for (const int32_t role : kCaseRoles) {
        franchise::SkivorId skivor = franchise::kNoSkivor;
        if (tdb::DbExec("select CCID into ? from SKVR where TGID = ? and COPS = ?"_q, &skivor, team, role) ==
            tdb::DbResult::Ok)
            return skivor;
    }
    return franchise::kNoSkivor;
}

franchise::RankColumn CorridorRankColumn()
{
    return franchise::RankColumn::Total;
}

}  // namespace office
