/*
 * Gives the match's frame step empty hooks and fixed answers, so control returns at once with
 * nothing changed. Only the scene flag is kept state: SetMatchSceneAvailable writes it and
 * MatchSceneAvailable reads it back.
 */
#include "pending/match_frame.h"

namespace pending {

void MatchUiStartHooks() {}
void MatchUiStartOfMatch() {}
void MatchUiFrameHook() {}
void MatchUiOverlayStep() {}
void MatchUiLayerFlagClear() {}
void MatchUiCamerasRelease() {}
void MatchPresentationUpdate() {}

void SceneStepUpdates(SceneUpdateStage) {}
void CrowdSceneUpdate(float) {}
void SceneFrameUpdate() {}

void SelectTextureSet(int32_t) {}
void TextureAnimationUpdate() {}

bool CubeMapCaptureOnce()
{
    return true;
}

void MatchCameraStart() {}
void MatchViewRenderCallbackInstall() {}

void AudioStreamPoll() {}
void MatchAudioSceneStop() {}

namespace {
// Starts false and holds the last value set, so a caller that turns it on must also turn it off.
bool matchSceneAvailable = false;
}  // namespace

bool MatchSceneAvailable()
{
    return matchSceneAvailable;
}

void SetMatchSceneAvailable(bool available)
{
    matchSceneAvailable = available;
}

bool NetworkPadIsLocal(int32_t)
{
    return true;
}

}  // namespace pending
