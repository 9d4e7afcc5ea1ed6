#include "pending/match_flow.h"

#include "match/people/field_player.h"

#include <cstdint>

namespace pending {

int32_t UserControllerSide()
{
    return 255;
}

int32_t ControllerPlayerSide(int32_t)
{
    return -1;
}

void SetFieldSideFlag(bool) {}

void PlayClockStopMark() {}

void DepthDisplaysRefresh() {}

void MatchTossFlagSet() {}

bool MatchTossSkip()
{
    return false;
}

void DataValueSet(int32_t) {}

void DataValueUpdate(int32_t, int32_t, int32_t) {}

void DataQueryUpdate(int32_t, std::span<const int32_t, 4>) {}

void ScreenFlowMessage(int32_t) {}

int32_t PlayerRatingForStaff(int32_t, int32_t)
{
    return 0;
}

std::optional<int32_t> HomeShownStaff()
{
    return std::nullopt;
}

void PlayerListMarkersRequest(std::span<const core::Vec2T>) {}

void PlayerListScreenRequest() {}

void OffensePlayCallRefresh() {}

void DefensePlayCallOverlayClose() {}

void HudInterruptShow(int32_t, int32_t) {}

void HudInterruptHide(int32_t) {}

void HudRefresh() {}

void PauseMenuSetCallback(void (*)(int32_t)) {}

void PauseMenuClearCallback() {}

void MatchStatsScreenRequest() {}

bool MatchSetupForcesDecidedEnd()
{
    return false;
}

void DeferredGameActionClear() {}

void InGameSideReset(int32_t) {}

void SceneFinishCollisionEffects() {}

void PlayCallMenuLoadingItem(int32_t) {}

int32_t GameCameraPreSnapState()
{
    return 0;
}

void GameCameraEndHeldShot() {}

void PlayCallGlueSendSnap() {}

void MatchScreenTransitionStart(int32_t, int32_t) {}

void GameCameraMarkCut() {}

bool DrillWantsKickOffSetUp()
{
    return false;
}

void AiTimeoutNotice(int32_t, int32_t) {}

void DefensiveLineShiftTowards(int32_t, int32_t) {}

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

bool DrillReportsUserSide()
{
    return false;
}

void ReadRouteArtCounts(int32_t, core::FourCc, int32_t, std::span<match::RouteArtBlock>, int32_t) {}

void GameCameraPreSnapReset() {}

void AssignAllControllers() {}

void CadenceCallReactions() {}

void PlayEngineDefenseRefill() {}

void PlayEnginePerPlayBytesClear() {}

void BallHolderStart(const match::FieldEntity&) {}

void OnlineScreenPlayFieldClear() {}

void ScreenLevelClose(int32_t) {}

}  // namespace pending
