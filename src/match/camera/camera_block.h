// The match's four game cameras in the state block 'camg': slot 0 the main camera, slots 1 and 2 cinematic
// cameras, slot 3 the presentation camera. One is active, the one the match's view shows; the rules read which. The
// match flow, drills, side control, the ball, the actors and the replay steer the cameras through these operations.
// Slot 5 names the active slot.
#pragma once

#include "match/camera/game_camera.h"

#include <array>
#include <cstdint>

namespace core {
struct StateBlock;
}

namespace match {

inline constexpr int32_t kGameCameraSlots = 4;
inline constexpr int32_t kActiveCameraSlot = 5;
inline constexpr int32_t kPresentationCameraSlot = 3;

/// The 'camg' block.
struct CameraBlock {
    int32_t view;  ///< the match view's focus context, an index
    int32_t activeSlot;
    std::array<GameCamera, kGameCameraSlots> cameras;
    std::array<uint8_t, kGameCameraSlots> present;
    uint8_t flipPending;
    std::array<uint8_t, 3> spare;
    CameraBallPointState ballPoint;
};

[[nodiscard]] core::StateBlock* CameraBlockRegister(int32_t view);
void CameraBlockRelease();
[[nodiscard]] bool CameraBlockExists();
/// Null for an empty slot, or without the block.
[[nodiscard]] GameCamera* GameCameraAt(int32_t slot);
/// 0 without the block.
[[nodiscard]] int32_t GameCameraActiveIndex();
GameCamera* GameCameraSetActive(int32_t slot);
void GameCameraSetMode(int32_t mode);
void GameCameraSetFollowAll(CameraFollowKind kind, uint32_t target);
void GameCameraUpdateAll();
void GameCameraFlipAll();
void GameCameraUnflipAll();
/// Makes a new camera of the role in the slot (not the active-slot number 5); the view follows it when it is active.
void ReplaceSlotCamera(int32_t slot, int32_t role);
/// Attaches the active camera to the block's view, or to another view (a focus context) of the scene.
void SelectActiveCameraView();
void SelectActiveCameraOn(int32_t view);
void ApplyCameraAngleOption();
void CycleCameraAngle(int32_t direction);
[[nodiscard]] int32_t MainCameraHeading();
/// The camera ball point that the block keeps; null without the block.
[[nodiscard]] CameraBallPointState* CameraBlockBallPoint();
/// The active camera's mode, -1 without one.
[[nodiscard]] int32_t ActiveCameraMode();

}  // namespace match
