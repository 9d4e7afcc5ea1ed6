// The views the game renders every frame: each a screen rectangle with a projection, a camera callback that places
// the camera on the view matrix stack, an optional object list to draw, and render callbacks in three stages
// (before the camera, after the transforms, after the list). Views render in ascending key order between the
// renderer's begin and end of frame; objects whose release is deferred during the frame are released after it.
//
// Views and callbacks come from tables sized at start, so rendering allocates nothing. A new view or callback goes
// before those already there with the same key. Main thread only.
#pragma once

#include "core/last_error.h"
#include "core/math/matrix.h"
#include "render/scene/game_objects.h"

#include <array>
#include <cstdint>

namespace render {

struct ViewT;
/// Places the camera on the view matrix stack.
using ViewCameraCallback = void (*)(ViewT* view, void* userValue);
using ViewRenderCallbackFn = void (*)(ViewT* view);

enum ViewFlag : uint32_t {
    kViewCreated = 0x1,
    kViewPerspective = 0x2,
    kViewOrthographic = 0x4,
    kViewHidden = 0x8,
};
constexpr uint32_t kViewStages = 3;
constexpr uint32_t kViewMaxValues = 3;

struct ViewT {
    uint32_t key = 0;
    float left = 0, top = 0;
    float width = 0, height = 0;  ///< the nominal size
    float right = 0, bottom = 0;  ///< the viewport is left .. right by top .. bottom
    uint32_t flags = 0;
    float ownerScale = 0;
    uint32_t ownerValues[2] = {0, 0};
    uint8_t valueCount = 0;
    uint8_t valueCountCopy = 0;
    std::array<uint32_t, kViewMaxValues> values{};
    ViewCameraCallback camera = nullptr;
    void* cameraUser = nullptr;
    bool cameraDone = false;
    uint8_t listStage = 0;
    GameObjList* list = nullptr;
    core::Mat4 viewMatrix = vektal::kIdentity;
    core::Mat4 projection = vektal::kIdentity;
    float fieldOfView = 0, aspect = 0;
    float orthoScale = 1.0f;
    float frustumLeft = 0, frustumRight = 0, frustumTop = 0, frustumBottom = 0;
    float nearPlane = 0, farPlane = 0;
    float zoom = 1.0f;
    uint32_t referenceWidth = 0, referenceHeight = 0;
    bool inUse = false;
};

struct ViewCreateParams {
    uint16_t key = 0;
    uint8_t unused = 0;
    uint8_t valueCount = 0;  ///< at most kViewMaxValues
    std::array<uint32_t, kViewMaxValues> values{};
    uint16_t height = 0;
    uint16_t width = 0;
};

struct ViewModuleConfig {
    uint32_t viewCount = 8;
    uint32_t callbackCount = 20;
    uint16_t deferredCount = 40;
    uint8_t matrixStack = 0;
    uint8_t matrixStackDepth = 40;
};

/// The vertex-program registers of the projection and of the view matrix.
constexpr uint32_t kProjectionRegister = 256;
constexpr uint32_t kViewMatrixRegister = 260;

[[nodiscard]] core::ErrorCode ViewModuleInit(const ViewModuleConfig& config);
/// Flushes the deferred releases first.
[[nodiscard]] core::ErrorCode ViewModuleShutdown();
/// Laid out for the current display: as wide as given from the left edge, centred in height; null when the table
/// is full or the module is not started.
[[nodiscard]] ViewT* ViewCreate(const ViewCreateParams& params);
/// Its render callbacks go with it.
void ViewDestroy(ViewT* view);
/// PoolEmpty when the callback table is full.
[[nodiscard]] core::ErrorCode ViewAddRenderCallback(ViewT* view, uint32_t stage, ViewRenderCallbackFn function,
                                                    uint32_t orderKey);
/// The first of the view's entries with that function; a null function matches any.
void ViewRemoveRenderCallback(ViewT* view, ViewRenderCallbackFn function);
void ViewSetCamera(ViewT* view, ViewCameraCallback callback, void* userValue);
void ViewClearCamera(ViewT* view);
[[nodiscard]] void* ViewUserData(const ViewT* view);
void ViewAttachList(ViewT* view, GameObjList* list, uint8_t stage);
[[nodiscard]] GameObjList* ViewGetList(const ViewT* view);
void ViewSetPosition(ViewT* view, float left, float top);
/// Moves the extent with the size while it matched the size, and makes the frustum the orthographic one of the
/// new size, whatever the projection.
void ViewSetSize(ViewT* view, float width, float height);
void ViewSetExtent(ViewT* view, float right, float bottom);
void ViewSetOwnerValues(ViewT* view, float scale, uint32_t first, uint32_t second);
/// A perspective frustum at the near plane; gives the half angle in 24-bit binary angle units.
core::Angle ViewSetProjection(ViewT* view, float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
/// The factor scaled by how much narrower or wider the view is than a 45-degree one.
void ViewSetZoom(ViewT* view, float factor);
[[nodiscard]] uint8_t ViewMatrixStack();
/// The top of the view matrix stack into the view matrix.
void ViewCaptureMatrix(ViewT* view);
/// The view being rendered; null outside rendering.
[[nodiscard]] ViewT* ViewCurrent();
void ViewSetCurrent(ViewT* view);
/// Runs the attached list at the frame mode and the view's list stage.
void ViewDrawList(ViewT* view);
/// Every view that is not hidden, in key order, inside one frame; a frame that cannot begin renders nothing.
void ViewRenderAll();
/// Held until the frame ends; destroyed at once when there is nowhere to hold it.
void DeferRelease(GameObj* object);
void DeferredReleaseFlush();

/// Row-major builders with the translation in elements 12 to 14.
void ViewportMatrix(core::Mat4& out, float x, float y, float width, float height);
void FrustumMatrix(core::Mat4& out, float left, float right, float bottom, float top, float nearPlane, float farPlane,
                   float scale);
void OrthoMatrix(core::Mat4& out, float left, float right, float bottom, float top, float nearPlane, float farPlane);
void PerspectiveMatrix(core::Mat4& out, float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);

}  // namespace render
