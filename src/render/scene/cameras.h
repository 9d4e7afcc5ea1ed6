// Camera objects: pooled game objects of one type, each of a kind that supplies its own init, destroy and per-view
// render and its own state. The library's two kinds are a free camera, which eases its position and angles toward
// targets, and a follow camera, which orbits a point at a distance. Attaching a camera to a view makes it the
// view's render hook and rebuilds the view's projection from the camera's field of view and aspect.
#pragma once

#include "core/math/angle.h"
#include "core/math/vector.h"
#include "render/scene/game_objects.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace render {

constexpr auto kCameraAlreadyUp = static_cast<core::ErrorCode>(0xB0001);
constexpr auto kCameraNotUp = static_cast<core::ErrorCode>(0xB0002);
constexpr uint32_t kCameraObjects = 13;
constexpr uint32_t kCameraKinds = 6;
constexpr float kDefaultFieldOfView = 45.0f;
constexpr float kDefaultAspect = 4.0f / 3.0f;
constexpr size_t kCameraStateBytes = 256;

struct Camera;
struct CameraOperations {
    void (*init)(Camera& camera, void* argument) = nullptr;
    void (*destroy)(Camera& camera) = nullptr;
    void (*render)(Camera& camera, void* view) = nullptr;
};
struct CameraKind {
    const CameraOperations* operations = nullptr;
    size_t stateBytes = 0;
    void (*preRender)(Camera& camera, void* view) = nullptr;
};

struct Camera {
    GameObj header;  ///< its value is the camera's kind
    float fieldOfView = kDefaultFieldOfView;
    float aspect = kDefaultAspect;
    void* view = nullptr;
    alignas(16) std::byte state[kCameraStateBytes];
};

/// Proportional and step factors of an approach; angles use 8.24 fixed point.
constexpr float kPositionK = 0.2f;
constexpr float kPositionA = 0.1f;
constexpr int32_t kAngleK = 0x199999;
constexpr int32_t kAngleA = 0xCCCCC;
constexpr float kFollowDistance = 4.0f;

struct FreeCamState {
    core::Vec3T position, target;
    core::Angle angles[3] = {0, 0, 0};
    core::Angle angleTargets[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    core::Angle angleVelocity[3] = {0, 0, 0};
};
struct FollowCamState {
    core::Vec3T position;
    core::Angle angleX = 0, angleZ = 0, targetX = 0, targetZ = 0;
    const core::Vec3T* followed = nullptr;
    float distance = kFollowDistance, distanceTarget = kFollowDistance;
    core::Vec3T lookAt;
    float lookVelocity[3] = {0, 0, 0};
    float distanceVelocity = 0;
    core::Angle velocityX = 0, velocityZ = 0;
};
static_assert(sizeof(FreeCamState) <= kCameraStateBytes && sizeof(FollowCamState) <= kCameraStateBytes);

/// The library's kinds: 0 free, 1 follow. The game adds its own at 2 to 4.
[[nodiscard]] std::span<const CameraKind> LibraryCameraKinds();

core::ErrorCode CameraModuleInit(uint32_t objectCount, std::span<const CameraKind> kinds, uint32_t type);
core::ErrorCode CameraModuleShutdown();
[[nodiscard]] bool CameraModuleIsUp();
void CameraSetDefaultAspect(float aspect);
[[nodiscard]] float CameraDefaultAspect();

/// Null when the pool is empty or the kind is unknown.
[[nodiscard]] Camera* CameraCreate(uint32_t kind, void* argument);
void CameraDestroy(Camera* camera);
/// Takes the view's aspect.
void CameraAttachView(void* view, Camera* camera);
/// Keeps the camera's aspect.
void CameraAttach(void* view, Camera* camera);
/// Null means the view's current camera.
void CameraDetachView(void* view, Camera* camera);
/// The camera that places the view; null when none does.
[[nodiscard]] Camera* CameraOfView(void* view);
void CameraSetProjection(Camera* camera, float fieldOfView, float aspect);
void CameraSetNear(Camera* camera, float nearPlane);
void CameraSetFovNear(Camera* camera, float nearPlane, float fieldOfView);
void CameraSetViewScale(Camera* camera, float factor);
/// The view's hook: the kind's pre-render, then its render.
void CameraRenderHook(void* view, void* camera);
/// The view's matrix stack becomes the camera's view: rotations about X, Y and Z, then the negated position.
void CameraApply(Camera* camera);

/// 1 once the value has passed (or is at) the target, which it then takes with the velocity 0.
int32_t SmoothApproach(float& value, float& velocity, float target, float k, float a);
/// The same for binary angles, the shorter way round; k and a in 8.24 fixed point.
int32_t AngleApproach(core::Angle& angle, core::Angle& velocity, core::Angle target, int32_t k, int32_t a);

[[nodiscard]] FreeCamState& FreeCam(Camera* camera);
void FreeCamSetPosition(Camera* camera, float x, float y, float z);
void FreeCamSetTarget(Camera* camera, float x, float y, float z);
void FreeCamSetAngles(Camera* camera, core::Angle a, core::Angle b, core::Angle c);
void FreeCamSetTargetAngles(Camera* camera, core::Angle a, core::Angle b, core::Angle c);
void FreeCamStop(Camera* camera);
void FreeCamUpdate(Camera* camera);

[[nodiscard]] FollowCamState& FollowCam(Camera* camera);
void FollowCamSetTarget(Camera* camera, const core::Vec3T* point);
void FollowCamSetAngles(Camera* camera, core::Angle aboutX, core::Angle aboutZ);
void FollowCamSnap(Camera* camera);
void FollowCamUpdate(Camera* camera);

}  // namespace render
