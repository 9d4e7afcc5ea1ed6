/*
 * Answers most match calls with a fixed neutral result or an empty body, and keeps a few pieces of
 * state in static variables: the strategy screen, the practice drill, the playbook flag, the
 * breathing switch, the HUD target and the field state. Each is read back as it was last written,
 * or at its starting value before that. The pieces do not affect one another, and they last for
 * the whole run, so what one match or test leaves set is seen by the next.
 */
#include "pending/match.h"

#include "match/people/entity.h"
#include "pending/match_people.h"

#include <array>

namespace pending {

kiv::KivValue* MatchWidgetNative(kiv::KivValue*, int32_t)
{
    return kiv::KivUndefinedValue();
}

kiv::KivValue* MatchModeNative(kiv::KivValue*, int32_t)
{
    return kiv::KivUndefinedValue();
}

namespace {
struct StrategyScreen {
    // Empty while no strategy screen is entered, which differs from a screen entered with a list
    // of no items.
    std::optional<std::vector<StrategyMenuItem>> model;
    StrategyScreenSubject subject;
};
StrategyScreen strategyScreen;
}  // namespace

std::optional<std::vector<StrategyMenuItem>> StrategyMenuModel()
{
    // Hands out a copy of the whole list, so a caller's changes do not reach the stored screen.
    return strategyScreen.model;
}

StrategyScreenSubject StrategyScreenState()
{
    return strategyScreen.subject;
}

void StrategyScreenEnter(std::vector<StrategyMenuItem> model, StrategyScreenSubject subject)
{
    // Replaces model and subject together, so entering a second screen without leaving the first
    // simply overwrites it; there is no stack to return to.
    strategyScreen = {std::move(model), subject};
}

void StrategyScreenLeave()
{
    // Clears the model and returns the subject to its defaults.
    strategyScreen = {};
}

tdb::DbResult PracticeFieldEnter(int32_t, int32_t, int32_t, bool, bool& entered)
{
    // Ok here does not mean that the field was entered: callers must look at entered, which is
    // always written.
    entered = false;
    return tdb::DbResult::Ok;
}

// Ok comes back without the callback being run, so a caller can't count on it to learn that the
// drill ended.
tdb::DbResult PracticeDrillRun(int32_t, int32_t, int32_t, bool, void (*)(int32_t))
{
    return tdb::DbResult::Ok;
}

namespace {
/// The one practice drill that every reading answers from.
struct PracticeStandIn {
    // 0 means that no drill is active, so it can't serve as a drill's id.
    int32_t drill = 0;
};
PracticeStandIn practice;
}  // namespace

int32_t ActivePracticeDrillId()
{
    return practice.drill;
}

void SetActivePracticeDrill(int32_t drill)
{
    practice.drill = drill;
}

match::GameClass* ActivePracticeDrillClass()
{
    // Null even while a drill id is set, so callers must check the pointer and not infer a class
    // from PracticeDrillActive.
    return nullptr;
}

bool DrillListsPlayer(int32_t, const match::FieldPlayer&)
{
    return false;
}

bool PracticeDrillActive()
{
    return practice.drill != 0;
}

bool PracticeDrillActive(int32_t drill)
{
    // The first test matters for drill 0: with nothing active both sides would be 0 and match, yet
    // the answer must be false. With drill 5 set, 5 gives true and 3 gives false.
    return practice.drill != 0 && practice.drill == drill;
}

}  // namespace pending

namespace pending {

void MatchSceneModuleWork(std::string_view, bool) {}

void MatchSceneWeather(int32_t) {}

void MatchControlModuleWork(std::string_view, bool) {}

void GamePlanModuleWork(std::string_view, bool) {}

void SideSetupStrings() {}

void UniformDirtRegister() {}

void InjuryPresentationStart() {}

void InjuryPresentationStop() {}

void MatchHudModuleWork(std::string_view, bool) {}

void MatchObjectModuleWork(std::string_view, bool) {}

void CharacterAnimItemsLoad() {}

void StaDataPreload() {}

namespace {
struct MenuSwitches {
    // Stays as last set; nothing in this code clears it when a match ends.
    bool playbook = false;
};
MenuSwitches menuSwitches;
}  // namespace

void SetMatchPlaybookFlag(bool on)
{
    menuSwitches.playbook = on;
}

bool MatchPlaybookFlag()
{
    return menuSwitches.playbook;
}

void SetSidelineScreenOpen(bool) {}

void MatchPauseReturn() {}

void MatchApplyAudible(int32_t) {}

void MatchLeaveStatsScreen() {}

bool MatchLineupEditable()
{
    return false;
}

void MatchSaveLineup() {}

void MatchMessageBox(std::string_view, std::string_view, std::string_view) {}

void MatchSendDepthReorder(int32_t) {}

void MatchSendFormationChange(const FormationChange&) {}

void MatchOptionWaitClear(bool) {}

void HudOverlayClose() {}

void PlayerListMessageSend(int32_t) {}

int32_t PracticeDayCounter()
{
    return 0;
}

int32_t DrillSessionPlayer()
{
    return -1;
}

int32_t DrillSessionEvent()
{
    return 0;
}

std::optional<std::pair<int32_t, int32_t>> DrillSessionProgress()
{
    return std::nullopt;
}

}  // namespace pending

namespace pending {
void PlayCallOverlayOpened() {}

void PlayCallOverlayClosed() {}

void MatchInputEvent(int32_t, int32_t, uint32_t, float) {}

void GameCameraSetLetterbox(bool) {}

void MatchSceneCamera(uint8_t) {}

std::optional<std::array<float, 3>> StadiumObjectPosition(int32_t)
{
    // No object has a position, so callers need a path for the empty result.
    return std::nullopt;
}

bool SceneHelmetRequest(uint8_t, size_t)
{
    return false;
}

void SceneHelmetRelease(uint8_t, uint32_t) {}

uint32_t SceneHelmetBind(uint8_t, size_t)
{
    return 0;
}

bool SceneObjectsSpawn(uint8_t)
{
    // Reports success although nothing is spawned, while SceneHelmetRequest above reports false.
    return true;
}

void SceneObjectsRelease(uint8_t) {}

int32_t MatchLocalSide()
{
    // The local side is 0 even though GetUserSide says that there is no user side, so the two
    // answers can't stand in for each other.
    return 0;
}

int32_t GetUserSide()
{
    constexpr int32_t kNoUserSide = -1;
    return kNoUserSide;
}

int32_t SidelineCurrentGroup()
{
    constexpr int32_t kNoGroup = 255;
    return kNoGroup;
}

std::vector<int32_t> SidelineBuildList()
{
    return {};
}

int32_t SidelinePlayerKind(int32_t)
{
    return 0;
}

void SidelineChoose(int32_t) {}

void SidelineApplyMotivation(int32_t) {}

void SidelinePlayerListOpen(bool) {}

void SidelineSetInputAllowed(bool) {}

void VibrateStrong(int32_t, int32_t, int32_t) {}

int32_t MatchControllerSide(int32_t)
{
    return -1;
}

void MatchHudSetFlyOut(bool) {}

}  // namespace pending

namespace pending {

namespace {
bool breathingSwitch = true;
}  // namespace

bool MatchBreathingSwitch()
{
    return breathingSwitch;
}

// Returns the setting from before the call, so a caller can switch it for a while and then put it
// back by passing that value in again.
bool MatchBreathingSwitchSet(bool on)
{
    const bool previous = breathingSwitch;
    breathingSwitch = on;
    return previous;
}

void MotionContactMove(FieldEntity&, const std::array<uint8_t, 2>&) {}

// Only the overall index affects the figure; the other settings are ignored. When FigureForPerson
// finds none, the entity gets kNoFigure, so an earlier figure never stays in place.
void StaffFigureMake(FieldEntity& entity, uint8_t overallIndex, uint8_t, int32_t, bool, uint8_t)
{
    constexpr uint8_t kStaffKind = 6;
    entity.figure = FigureForPerson(kStaffKind, overallIndex).value_or(match::kNoFigure);
}

void BlendStateSetup(FieldEntity&, size_t, const std::array<uint8_t, 3>&) {}
void BlendStatesAdvance(FieldEntity&, float, bool) {}
void FigureIdleStep(FieldEntity&, float) {}
void FigureAttachmentsRefresh(FieldEntity&) {}
void FigureUpdate(FieldEntity&) {}
void FigureRefresh(FieldEntity&) {}
void FigureSetPlacement(FieldEntity&) {}
void StadiumSceneStart(const match::StadiumSetup&) {}
void LeanPoseApply(const match::FieldPlayer&, const match::LeanState&) {}

MatchFieldState& MatchField()
{
    // Built on the first call and shared by all callers through the reference, so a change made by
    // one is seen at once by NetNotLiveOnline and PlayerControlBlockExists.
    static MatchFieldState field;
    return field;
}

bool NetNotLiveOnline()
{
    return MatchField().netNotLiveOnline;
}

bool PlayerControlBlockExists()
{
    return MatchField().controlBlock;
}

namespace {
// Holds at most one target; an empty string means that the place is free.
std::string matchHudTarget;
}  // namespace

std::string MatchTickerNext()
{
    return {};
}

bool MatchHudTargetRegister(std::string_view path)
{
    // The first target keeps the place: a second registration fails, even with the same path,
    // until the first is unregistered.
    if (!matchHudTarget.empty())
        return false;
    matchHudTarget = std::string(path);
    return true;
}

void MatchHudTargetUnregister(std::string_view path)
{
    // Only the path that holds the place can free it, so a late call from a refused target leaves
    // the current one alone.
    if (matchHudTarget == path)
        matchHudTarget.clear();
}

std::string MatchHudTarget()
{
    return matchHudTarget;
}

}  // namespace pending
