// Stand-ins for the services that the watched match's frame step and its start and stop hooks call and that are
// not written yet: the match UI's hooks, the scene layer's per-frame work, the renderer's cube-map capture and
// texture sets, the match camera, the audio's stream poll and match stop, and the resource library's poll. Until
// they exist each does nothing, and the match runs, steps and stops without them; and whether the match has a
// scene at all, without which the window does not play it.
#pragma once

#include <cstdint>

namespace pending {

// The match UI.
/// The UI's hooks of a match's start and its start-of-match step.
void MatchUiStartHooks();
void MatchUiStartOfMatch();
/// Once a due frame, after the simulation steps; and once an overlay step while a menu is open over the match.
void MatchUiFrameHook();
void MatchUiOverlayStep();
/// The UI layer's match flag, and the match UI's camera objects, let go as the match stops.
void MatchUiLayerFlagClear();
void MatchUiCamerasRelease();
/// The presentation's update with its current record.
void MatchPresentationUpdate();

// The scene layer.
/// The per-frame groups of the scene's step updates.
enum class SceneUpdateStage : uint8_t { PostStep, EndOfFrame };
void SceneStepUpdates(SceneUpdateStage stage);
void CrowdSceneUpdate(float value);
void SceneFrameUpdate();

// The renderer.
void SelectTextureSet(int32_t set);
void TextureAnimationUpdate();
/// Captures the match view's cube map the first time it is asked; true once it has been captured, and true when
/// there is nothing to capture.
bool CubeMapCaptureOnce();
/// The match camera and the match view's render callback.
void MatchCameraStart();
void MatchViewRenderCallbackInstall();

// The audio.
void AudioStreamPoll();
/// The audio and scene layer's match stop.
void MatchAudioSceneStop();

/// Whether the match has a scene to show in the window: its stadium, its people and the cameras that film them.
/// The match's scene answers this once its modules start it; until it is written nothing is drawn during a match,
/// so the window's match is not played and ends as it starts. A test sets it to play the match in the window.
[[nodiscard]] bool MatchSceneAvailable();
void SetMatchSceneAvailable(bool available);

/// Whether the pad is played on this machine in a network game; every pad is, until the network game exists.
[[nodiscard]] bool NetworkPadIsLocal(int32_t pad);

}  // namespace pending
