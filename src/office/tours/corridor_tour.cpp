/*
 * Runs the walk along the corridor's cases as a state machine over one shared record.
 * CorridorTourEnter resets that record and keeps a copy of the room's camera stops, from which
 * later views are computed. CorridorTourAction turns input into moves, questions and level
 * closings; a closing leads to a waiting state, which CorridorTourUpdate works on each frame by
 * trying to bring a screen up. Moves light pedestals and rewrite a camera stop in the room before
 * requesting it, so the copy must be taken before the first move.
 */
#include "office/tours/corridor_tour.h"

#include "office/interaction/hotspot_handlers.h"
#include "office/rooms/environment.h"
#include "office/tours/corridor_people.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace office {
namespace {

// Input arrives as a plain number and is cast to this type; a number not listed here matches no
// case in CorridorTourAction and does nothing.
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

// The question that is open, so that one answer function can serve both ways out.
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
// Cases 0 to 15 are on the facing side and 16 to 31 on the other, numbered back again: case 31 - k
// is the partner of case k across the corridor.
constexpr int32_t kHalfCorridor = 16;
constexpr int32_t kGroupsPerSide = 8;
/// The group-change views, one for each place along the corridor; they look at the side the tour faces.
constexpr int32_t kFirstWalkStop = 1;
constexpr int32_t kLastWalkStop = 4;
/// The case that the away side's case views were made for: the first of the last group.
constexpr int32_t kAwayReferenceCase = 28;
// Stops 1 to 4 are the walk views, 5 the group view, 6 to 9 the case views of the facing side and
// 10 to 13 those of the other side; with stop 0 that makes 14.
constexpr size_t kCorridorStops = 14;
constexpr uint32_t kOfficeRooms = kEnvOffice | kEnvMeetingRoom | kEnvWarRoom;

struct TourStateData {
    CorridorHooks hooks;
    TourState state = TourState::Groups;
    // A case index inside the current group, not a group number. Crossing from 0 gives 31, so it
    // need not be the group's first case; GroupStart finds that one.
    int32_t group = 0;
    int32_t pedestal = 0;
    bool facing = true;
    // Counted down once per CorridorTourUpdate and tested by OnStick; button presses do not look
    // at it.
    int32_t cooldown = 0;
    int32_t waitScreen = 0;
    Dialog dialog = Dialog::None;
    // The stops as they were on entry. Views are always worked out from these, never from the
    // room's list, which the tour overwrites.
    std::vector<CameraRecord> savedStops;
};
TourStateData tour;

// A missing hook counts as success, so a waiting state then moves on at its next update.
bool TryScreen(int32_t screen, int32_t level, int32_t mode)
{
    return tour.hooks.tryScreen == nullptr || tour.hooks.tryScreen(screen, level, mode);
}

// A missing hook counts as not shown, so the steps that must first close a level do nothing.
bool LevelShown(int32_t level)
{
    return tour.hooks.levelShown != nullptr && tour.hooks.levelShown(level);
}

OfficeEnvironment& Room()
{
    return OfficeRoomAt(RoomIndex::Corridor);
}

// The lighting is set first because dressing the scene reads it.
void ShowPedestals(int32_t first, int32_t count)
{
    CorridorLightPedestals(first, count);
    CorridorDressPedestals(Room().Scene());
}

// Integer division drops the place within the group: 14 / 4 * 4 = 12, and 31 gives 28.
int32_t GroupStart(int32_t group)
{
    return group / kCasesPerGroup * kCasesPerGroup;
}

void Ask(Dialog dialog, std::string_view title, std::string_view text)
{
    // CorridorDialogAnswer learns from this field what was asked, so it is set before the popup
    // opens.
    tour.dialog = dialog;
    OfficePopup(title, text, {}, CorridorDialogAnswer);
}

// The place of a case's locator; none when the scene lacks it.
const SceneEntry* CaseEntry(int32_t index)
{
    return OfficeFindEntry(Room().Scene(), CorridorCaseLocator(index));
}

// A saved stop turned to look at the other side: its place and the point it looks at mirrored across the corridor's
// centre line, so that a view of one side's cases becomes the view of the cases opposite.
CameraRecord Mirrored(CameraRecord stop)
{
    const float centre = CorridorCentreLine();
    // With the centre at 3, a first coordinate of 1 becomes 5. Mirroring the place and the look
    // point alike keeps the view's distance and height.
    stop.position[0] = 2.0f * centre - stop.position[0];
    stop.look[0] = 2.0f * centre - stop.look[0];
    return stop;
}

// Stop i becomes the saved stop moved by the way from one case to another (on the corridor's floor plan only);
// nothing moves where a case is missing.
void PlaceStop(size_t i, const CameraRecord& saved, int32_t from, int32_t to, bool across)
{
    std::vector<CameraRecord>& stops = Room().CameraStops();
    if (i >= stops.size())
        return;
    // Starting again from the saved stop keeps the shifts of earlier moves from adding up.
    stops[i] = saved;
    const SceneEntry* a = CaseEntry(from);
    const SceneEntry* b = CaseEntry(to);
    if (a == nullptr || b == nullptr)
        return;
    constexpr size_t kAcross = 0;
    constexpr size_t kAlong = 1;
    for (const size_t axis : {kAcross, kAlong}) {
        if (axis == kAcross && !across)
            continue;
        // Place and look point move by the same amount, so the direction of view stays as it was.
        // With the reference case at 10 and the chosen one at 34, both move by 24.
        const float by = b->position[axis] - a->position[axis];
        stops[i].position[axis] += by;
        stops[i].look[axis] += by;
    }
}

bool HasSaved(int32_t stop)
{
    return static_cast<size_t>(stop) < tour.savedStops.size();
}

// The case view of the chosen case: a view of the matching case of the first group (facing) or of the last group
// (not facing), moved to the chosen one.
void CaseView()
{
    // Case 9 on the facing side has place 1, so stop 7 is moved from case 1 to case 9. Case 17 on
    // the other side also has place 1, so stop 11 is moved from case 29 to case 17.
    const int32_t place = tour.pedestal % kCasesPerGroup;
    const int32_t stop = (tour.facing ? kFacingCaseStop : kAwayCaseStop) + place;
    const int32_t reference = (tour.facing ? 0 : kAwayReferenceCase) + place;
    if (HasSaved(stop))
        PlaceStop(static_cast<size_t>(stop), tour.savedStops[static_cast<size_t>(stop)], reference, tour.pedestal,
                  true);
    Room().RequestCameraStop(stop, 0, nullptr);
}

// The group view: the first group's view moved along the corridor to the group, from its first case on the facing
// side and from its last case on the other, where it looks across.
void GroupView()
{
    if (HasSaved(kGroupViewStop)) {
        const CameraRecord& saved = tour.savedStops[kGroupViewStop];
        const int32_t start = GroupStart(tour.group);
        // The move across is left out because Mirrored has already changed sides; adding it would
        // shift the view twice. For group 28 the way runs from case 0 to case 31, its partner
        // opposite.
        PlaceStop(kGroupViewStop, tour.facing ? saved : Mirrored(saved), 0,
                  tour.facing ? start : start + kCasesPerGroup - 1, false);
    }
    Room().RequestCameraStop(kGroupViewStop, 0, nullptr);
}

// The group-change views look at the side the tour faces.
void FaceWalkStops()
{
    std::vector<CameraRecord>& stops = Room().CameraStops();
    for (int32_t i = kFirstWalkStop; i <= kLastWalkStop; ++i) {
        const auto n = static_cast<size_t>(i);
        if (n < stops.size() && n < tour.savedStops.size())
            stops[n] = tour.facing ? tour.savedStops[n] : Mirrored(tour.savedStops[n]);
    }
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
        GroupView();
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
    ShowPedestals(GroupStart(tour.group), kCasesPerGroup);
}

void OnStick(Action action, float value)
{
    // Only a full deflection counts; values between -1 and 1 are ignored without starting the
    // cooldown.
    if (tour.cooldown != 0 || (!Exactly(value, 1.0f) && !Exactly(value, -1.0f)))
        return;
    const int32_t step = value > 0 ? 1 : -1;
    if (tour.state == TourState::Case && action == Action::Stick) {
        // Set before the move is tried, so a move refused because the camera is still travelling
        // uses up the cooldown too.
        tour.cooldown = kCorridorMoveCooldown;
        CorridorPickPedestal(tour.pedestal + step);
    } else if (tour.state == TourState::Groups) {
        tour.cooldown = kCorridorMoveCooldown;
        // The direction of the cross stick does not matter, since there is just one other side.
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
    // The hooks are set apart from entering, so they are carried over the reset that clears
    // everything else.
    const CorridorHooks hooks = tour.hooks;
    tour = TourStateData{};
    tour.hooks = hooks;
    tour.cooldown = kCorridorEnterCooldown;
    const std::vector<CameraRecord>& stops = Room().CameraStops();
    // A room with fewer stops gives a shorter copy, which is why HasSaved and FaceWalkStops check
    // the index before they read it.
    tour.savedStops.assign(stops.begin(),
                           stops.begin() + static_cast<std::ptrdiff_t>(std::min(stops.size(), kCorridorStops)));
    FaceWalkStops();
}

void CorridorTourLeave()
{
    tour.state = TourState::Groups;
    tour.waitScreen = 0;
    tour.dialog = Dialog::None;
}

void CorridorTourUpdate()
{
    if (tour.cooldown > 0)
        --tour.cooldown;
    switch (tour.state) {
    case TourState::WaitCorridorScreen:
        // While the screen cannot come up the state stays, and the next frame tries again.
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
        // Going back and accepting wait for a settled camera, so a press during a camera move is
        // dropped, not kept for later.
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

void CorridorGoToGroup(int32_t target)
{
    if (!OfficeCameraIsSettled())
        return;
    // The remainder of a negative number is negative in C++, hence the added 32: -4 becomes 28,
    // and 32 becomes 0.
    const int32_t group = ((target % kCorridorCases) + kCorridorCases) % kCorridorCases;
    tour.group = group;
    tour.pedestal = GroupStart(group);
    OfficePlaySound(kSoundGroupMove);
    ShowPedestals(GroupStart(group), kCasesPerGroup);
    // The side must be updated before the stop is chosen below, and the walk stops are rewritten
    // only when it changes.
    if (const bool facing = group < kHalfCorridor; facing != tour.facing) {
        tour.facing = facing;
        FaceWalkStops();
    }
    // Both sides share four places, counted from the same end: group 4 and group 27 both give
    // place 1, so stop 2.
    const int32_t place = tour.facing ? group / kCasesPerGroup : kGroupsPerSide - 1 - group / kCasesPerGroup;
    Room().RequestCameraStop(place + kFirstWalkStop, 0, nullptr);
}

void CorridorPickPedestal(int32_t target)
{
    // The test for negative targets is needed on its own: division rounds toward zero, so
    // GroupStart(-1) is 0 and -1 would pass as part of the first group.
    if (target < 0 || target >= kCorridorCases || GroupStart(target) != GroupStart(tour.group) ||
        !OfficeCameraIsSettled())
        return;
    tour.pedestal = target;
    ShowPedestals(target, 1);
    // The case seen up close follows the pick.
    if (tour.state == TourState::Case)
        CaseView();
}

void CorridorDialogAnswer(int32_t answer)
{
    // Taking the question out clears it whatever the answer, so a second answer finds None and
    // does nothing.
    const Dialog dialog = std::exchange(tour.dialog, Dialog::None);
    if (answer != kPopupAnswerYes)
        return;
    if (dialog == Dialog::LeaveForOffice) {
        // In this state no input handled by CorridorTourAction moves the tour; CorridorTourLeave
        // puts it back to Groups.
        tour.state = TourState::Leaving;
        if (tour.hooks.switchEnvironment != nullptr)
            tour.hooks.switchEnvironment(kOfficeRooms);
    } else if (dialog == Dialog::LeaveForHall) {
        tour.state = TourState::Leaving;
        if (tour.hooks.switchEnvironment != nullptr)
            tour.hooks.switchEnvironment(kEnvHall);
        // The answer comes from the popup's own script, which the corridor's leave closes: the move is made next
        // step.
        if (OfficeRoomAt(RoomIndex::Hall).IsLoaded())
            OfficeRequestSwitchRoom(RoomIndex::Hall);
    }
}

TourState CorridorTourState()
{
    return tour.state;
}

void CorridorSetTourState(TourState state)
{
    tour.state = state;
}

void CorridorWaitForScreen(int32_t screen)
{
    // CorridorTourUpdate tries this screen each frame until it comes up; going back from it leads
    // to the close-up screen again.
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

franchise::SkivorId CorridorSelectedSkivor()
{
    return CorridorReadCaseSkivor(tour.pedestal);
}

franchise::RankColumn CorridorRankColumn()
{
    return franchise::RankColumn::Total;
}

}  // namespace office
