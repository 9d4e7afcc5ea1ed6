/*
 * Answers calls about screens, camera, controllers and drills without keeping state or reading an
 * argument, so the order of calls makes no difference here. Actions have empty bodies and queries
 * return constants; ScreenLevelsIdle and DrillPlayCallReady are the two that return true.
 */
#include "pending/match_flow.h"

#include "match/people/field_player.h"

#include <cstdint>

namespace pending {

void DepthDisplaysRefresh() {}

void DataValueSet(int32_t) {}

void DataValueUpdate(int32_t, int32_t, int32_t) {}

void DataQueryUpdate(int32_t, std::span<const int32_t, 4>) {}

void ScreenFlowMessage(int32_t) {}

std::optional<int32_t> HomeShownStaff()
{
    // An empty optional rather than 0, so that no number can be taken for a shown staff member.
    return std::nullopt;
}

void PlayerListMarkersRequest(std::span<const core::Vec2T>) {}

void PlayerListScreenRequest() {}

void DefensePlayCallOverlayClose() {}

void HudInterruptShow(int32_t, int32_t) {}

void HudInterruptHide(int32_t) {}

void HudRefresh() {}

// The pointer is neither stored nor called, so clearing has nothing to undo.
void PauseMenuSetCallback(void (*)(int32_t)) {}

void PauseMenuClearCallback() {}

void MatchStatsScreenRequest() {}

void OnlineConnectionScreenRequest() {}

void DeferredGameActionClear() {}

void SceneFinishCollisionEffects() {}

void PlayCallMenuLoadingItem(int32_t) {}

int32_t GameCameraPreSnapState()
{
    return 0;
}

void GameCameraEndHeldShot() {}

void PlayCallGlueSendSnap() {}

void GameCameraMarkCut() {}

bool DrillWantsKickOffSetUp()
{
    return false;
}

bool DrillSide0UsesFirstPlaybook()
{
    return false;
}

bool DrillSide1UsesSecondPlaybook()
{
    return false;
}

bool DrillCountsPlayer(int32_t, int32_t)
{
    return false;
}

void CatchSound(const match::FieldPlayer&, const match::BallRecord&) {}
void NoteCatchForPresentation(const match::FieldPlayer&) {}

void PenaltySignalSound(const match::FieldEntity&) {}

bool DrillReportsUserSide()
{
    return false;
}

// The span of blocks is writable but left untouched, so the caller's blocks keep the values they
// came with.
void ReadRouteArtCounts(int32_t, core::FourCc, int32_t, std::span<match::RouteArtBlock>, int32_t) {}

void GameCameraPreSnapReset() {}

void AssignAllControllers() {}

void ReleaseAllControllers() {}

// Null for each controller number, in range or not, so a caller has to test the result before
// using it.
match::FieldPlayer* ControllerPlayer(int32_t)
{
    return nullptr;
}

void LoadControllerSides() {}

void DeferredGameActionRun() {}

void OnlineScreenPlayFieldClear() {}

bool DrillScreenReady()
{
    return false;
}

bool ScreenLevelsIdle()
{
    // True is the idle answer here: no screen level is reported as busy.
    return true;
}

void DrillScreensStartDrill() {}

void DrillPlaceBall(const core::Vec3T&) {}

void DrillBallPlacementEnd(int32_t) {}

bool GenericPopupUp()
{
    return false;
}

void RefreshPhaseCamera(int32_t) {}

void ClearControllerActions() {}

// Ready even though DrillScreenReady answers false; the two constants are independent.
bool DrillPlayCallReady()
{
    return true;
}

void DrillPlayCallScreenRequest() {}

void InstantReplayViewerClose() {}

void HudCallClockWarning() {}

void SuggestPlaysFromGamePlan() {}

void FieldMarkersAndOverlaysShow(bool) {}

void OnlineScreenPreSnapFrame() {}

}  // namespace pending
