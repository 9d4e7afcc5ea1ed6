/*
 * Draws the static surroundings into a sharp cube target, makes a blurred cube from that picture
 * and offers both to the renderer by name or texture stage. EnvMapStart makes the cubes and adds
 * the reset callback; EnvMapRenderIfNeeded then draws them through EnvMapRender and DrawFaces, and
 * not again until the rendered flag is cleared. The state behind Env() pairs each device target
 * with a system-memory copy, from which EnvMapOnReset refills it. EnvTexture hands the cubes out
 * only between EnvTexturesRegister and EnvTexturesUnregister. RenderCacheStart and RenderCacheStop
 * are separate: they add and remove a list object that draws queued transparent surfaces.
 */
#include "render/lighting/env_map.h"

#include "core/math/matrix.h"
#include "core/math/matrix_stack.h"
#include "pending/render.h"
#include "render/device/device_layer.h"
#include "render/device/graphics.h"
#include "render/device/surface_capture.h"
#include "render/lighting/scene_lights.h"
#include "render/models/render_context.h"
#include "render/pipelines/shader_registry.h"
#include "render/scene/game_objects.h"
#include "render/scene/views.h"

#include <array>
#include <cmath>

namespace render {
namespace {

namespace gfx = platform::gfx;

constexpr const char* kCubemapName = "Cubemap";
constexpr const char* kBlurryName = "BlurryCubemap";
constexpr uint32_t kCubemapStage = 1;
constexpr uint32_t kBlurryStage = 7;
constexpr float kNearPlane = 0.1f;
constexpr float kFarPlane = 1000.0f;
constexpr float kBlurBoost = 0;
// The matrix slots that the per-frame constants read the projection and the view from.
constexpr size_t kProjectionSlot = 2;
constexpr size_t kViewSlot = 3;
constexpr int32_t kFrameValue = 1;

struct FaceCamera {
    core::Vec3T direction;
    core::Vec3T up;
};
constexpr core::Vec3T kEye{0, 0, -20};
// DrawFaces casts the index to CubeFace, so the order must be that of the enumeration. A look-at
// view needs an up vector that is not parallel to its direction, which is why the two faces along
// y take theirs from z.
constexpr std::array<FaceCamera, gfx::kCubeFaceCount> kFaces{{
    {{1, 0, 0}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}},
    {{0, -1, 0}, {0, 0, -1}},
    {{0, 0, -1}, {0, 1, 0}},
    {{0, 0, 1}, {0, 1, 0}},
}};
// The surroundings drawn into the cube: static miscellany, stadium, field, sky and jumbotron.
constexpr std::array<uint8_t, 5> kCubeObjects{kObjStaticMisc, kObjStaticStadium, kObjStaticField, kObjStaticSky,
                                              kObjStaticJumbotron};

struct Cube {
    gfx::CubeTexture* target = nullptr;
    gfx::CubeTexture* copy = nullptr;  // system memory
};

struct EnvMapState {
    EnvMapOptionQuery option = nullptr;
    bool registered = false;
    Cube sharp;
    Cube blurry;
    bool enabled = false;
    // Set once both cubes exist and the reset callback is added; the stop and the callback go by
    // it.
    bool started = false;
    bool rendered = false;
    bool copiesKept = false;  // the system-memory copies hold the last picture drawn
    bool rendering = false;
};

EnvMapState& Env()
{
    static EnvMapState state;
    return state;
}

// A copy that outlived a lost device decides the format, so that the new target matches the
// picture it is refilled from. Without a copy the back buffer's format is taken.
gfx::Format CubeFormat(const Cube& cube)
{
    if (cube.copy != nullptr)
        return cube.copy->LevelDesc(0).format;
    return BackBufferFormat();
}

// Overwrites the target pointer, so an old target has to be released first. An existing copy is
// kept, because it holds the picture for the refill. The answer speaks for the target alone: a
// copy that could not be made stays null and the result is still true.
bool MakeCube(Cube& cube)
{
    const gfx::Format format = CubeFormat(cube);
    cube.target = DevCreateCubeTexture(kEnvMapEdge, true, gfx::kUsageRenderTarget, format, gfx::Pool::Default);
    if (cube.target == nullptr)
        return false;
    if (cube.copy == nullptr)
        cube.copy = DevCreateCubeTexture(kEnvMapEdge, true, 0, format, gfx::Pool::SystemMem);
    return true;
}

// Filter for GameObjListCopy. The copy gets the same object pointers as the view's own list, not
// new objects.
bool KeepSurroundings(GameObj* const& slot, void* copy, void*)
{
    for (uint8_t type : kCubeObjects)
        if (slot->type == type) {
            (void)GameObjListAdd(static_cast<GameObjList*>(copy), slot);
            break;
        }
    return true;
}

// A projection with depth 0 at the near plane and 1 at the far one, rows as points are transformed.
core::Mat4 Perspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane)
{
    const float radians = fieldOfViewDegrees * 3.14159265f / 180.0f;
    const float yScale = 1.0f / std::tan(radians / 2);
    core::Mat4 m{};
    m[0][0] = yScale / aspect;
    m[1][1] = yScale;
    // With near 0.1 and far 1000 this is about 1.0001 and the offset below about -0.1. A point at
    // z 0.1 gets 0.1 - 0.1 = 0, and one at z 1000 gets about 1000 / 1000 = 1 after the division by
    // w, which is z itself.
    m[2][2] = farPlane / (farPlane - nearPlane);
    m[2][3] = 1;
    m[3][2] = -nearPlane * farPlane / (farPlane - nearPlane);
    return m;
}

core::Mat4 FaceView(const FaceCamera& face)
{
    core::Mat4 view = core::Mat4Identity();
    core::MatLookAt(view, kEye, core::Vec3Add(kEye, face.direction), face.up);
    // Flips x, y and z of the view-space result and leaves w alone. Perspective takes w from
    // positive z, so what lies ahead must have a positive z: a point that the look-at matrix puts
    // at (1, 2, -5) comes out as (-1, -2, 5).
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            view[row][column] = -view[row][column];
    return view;
}

// Draws the list anew for each face and each mip level, so the smaller levels are rendered and not
// filtered down from the large one. The caller has set the projection slot and restores both
// matrix slots and the render target afterwards.
void DrawFaces(void* view, GameObjList* list, gfx::Surface* depth)
{
    const uint32_t levels = Env().sharp.target->LevelCount();
    for (uint32_t face = 0; face < gfx::kCubeFaceCount; ++face)
        for (uint32_t level = 0; level < levels; ++level) {
            gfx::Surface* surface = CubeFaceSurface(Env().sharp.target, static_cast<gfx::CubeFace>(face), level);
            if (surface == nullptr)
                continue;
            // A face that cannot be made the target, cleared or begun is drawn where the device allows; the copy
            // kept for a lost device is what the next render replaces.
            (void)SetRenderTargetPair(surface, depth);
            // What sizes itself by the screen sizes itself by the face while it is drawn.
            const int32_t screenWidth = GfxScreenWidth();
            const int32_t screenHeight = GfxScreenHeight();
            const gfx::SurfaceDesc size = surface->Desc();
            GfxSetScreenWidth(static_cast<int32_t>(size.width));
            GfxSetScreenHeight(static_cast<int32_t>(size.height));
            VSSetWorldMatrix(nullptr);
            (void)DeviceClear();
            (void)DeviceBeginScene(true);
            VertexShaderReset();
            // The view slot must be filled before the frame constants are set, since they are read
            // from it; the other way round a face would be drawn with the view of the one before.
            core::MatSlotSet(kViewSlot, FaceView(kFaces[face]));
            SetFrameShaderConstants(pending::SceneMatrix(0), nullptr);
            GameObjListRunStage(list, kFrameValue, static_cast<ViewT*>(view)->listStage);
            (void)DeviceEndScene();
            GfxSetScreenWidth(screenWidth);
            GfxSetScreenHeight(screenHeight);
            surface->Release();
        }
}

}  // namespace

void EnvMapSetOptionQuery(EnvMapOptionQuery query)
{
    Env().option = query;
}

void EnvTexturesRegister()
{
    Env().registered = true;
}

void EnvTexturesUnregister()
{
    Env().registered = false;
}

// Null is an ordinary answer: nothing registered, an unknown name, or a cube that is not there at
// the moment, as between the loss and the restore of the device. No reference is added for the
// caller.
gfx::BaseTexture* EnvTexture(std::string_view name)
{
    const EnvMapState& e = Env();
    if (!e.registered)
        return nullptr;
    if (name == kCubemapName)
        return e.sharp.target;
    if (name == kBlurryName)
        return e.blurry.target;
    return nullptr;
}

bool CreateCubemap()
{
    if (!MakeCube(Env().sharp))
        return false;
    pending::SetSceneEnvTexture(Env().sharp.target);
    return true;
}

bool CreateBlurryCubemap()
{
    if (!CheckTextureFormat(CubeFormat(Env().blurry)))
        return false;  // the device cannot draw into cubes of this format
    return MakeCube(Env().blurry);
}

void ReleaseCubemap()
{
    // The scene gives up its pointer before the texture is released, so that it is not left with a
    // dead one.
    pending::SetSceneEnvTexture(nullptr);
    ReleaseAndClear(Env().sharp.target);
}

void ReleaseBlurryCubemap()
{
    ReleaseAndClear(Env().blurry.target);
}

void EnvMapStart()
{
    EnvMapState& e = Env();
    ReleaseAndClear(e.sharp.target);
    ReleaseAndClear(e.blurry.target);
    e.rendered = false;
    // The query is called only when one is bound, and the device's cube support is asked last.
    e.enabled = e.option != nullptr && e.option() && DeviceCapFlag(kCapCubeTextures);
    if (!e.enabled || e.started)
        return;
    // Both cubes are tried before the results are tested, so a failure of the first does not skip
    // the second.
    const bool sharp = CreateCubemap();
    const bool blurry = CreateBlurryCubemap();
    if (sharp && blurry) {
        DeviceResetCallbackAdd(EnvMapOnReset);
        e.started = true;
    }
}

void EnvMapStop()
{
    EnvMapState& e = Env();
    if (e.started) {
        ReleaseCubemap();
        ReleaseBlurryCubemap();
        DeviceResetCallbackRemove(EnvMapOnReset);
    }
    // The copies are released here and not on a lost device, because they have to outlive a reset.
    ReleaseAndClear(e.sharp.copy);
    ReleaseAndClear(e.blurry.copy);
    e.rendered = false;
    e.started = false;
}

void EnvMapOnReset(bool lost)
{
    EnvMapState& e = Env();
    if (!e.started)
        return;
    if (lost) {
        ReleaseAndClear(e.sharp.target);
        ReleaseAndClear(e.blurry.target);
        return;
    }
    // Starts from whether the copies hold the last picture and stays true only if each copy made
    // here succeeds. The copy stands left of the &&, so the second cube is refilled even when the
    // first was not. The rendered flag is only ever lowered here: cubes not yet drawn stay due.
    bool refilled = e.copiesKept;
    if (CreateCubemap())
        refilled = CopyCubeTexture(e.sharp.target, e.sharp.copy, true) && refilled;
    if (CreateBlurryCubemap())
        refilled = CopyCubeTexture(e.blurry.target, e.blurry.copy, true) && refilled;
    // Cubes that the copies could not refill are drawn again at the next request.
    if (!refilled)
        e.rendered = false;
}

void EnvMapRenderIfNeeded(void* view)
{
    EnvMapState& e = Env();
    if (!e.enabled || e.rendered)
        return;
    // The flag is put to 0 for the cube's drawing and gets its former value back, so the frame
    // that follows sees no change.
    const uint8_t flag = pending::HudPresentationFlag();
    pending::SetHudPresentationFlag(0);
    EnvMapRender(view);
    pending::SetHudPresentationFlag(flag);
    e.rendered = true;
}

void EnvMapRender(void* view)
{
    EnvMapState& e = Env();
    if (e.sharp.target == nullptr || LayerDevice() == nullptr)
        return;
    const bool fog = FogEnable(false);
    const gfx::PresentParams& screen = LayerDevice()->Presentation();
    // The faces are drawn with the screen's depth surface, so a back buffer under 128 pixels in
    // either direction ends the render before anything else is touched; just the fog has to be put
    // back.
    if (screen.backBufferWidth < kEnvMapEdge || screen.backBufferHeight < kEnvMapEdge) {
        (void)FogEnable(fog);
        return;
    }
    // Both surfaces are held until the end, to be made the target again and then released.
    gfx::Surface* colour = GetRenderTargetSurface();
    gfx::Surface* depth = CurrentDepthStencil();
    GameObjList* own = ViewGetList(static_cast<ViewT*>(view));
    GameObjList* copy = GameObjListCopy(own, KeepSurroundings);
    e.rendering = true;
    // The main scene's matrices are saved because the slots are shared with it, and both are put
    // back as soon as the faces are drawn.
    const core::Mat4 projection = core::MatSlotGet(kProjectionSlot);
    const core::Mat4 sceneView = core::MatSlotGet(kViewSlot);
    core::MatSlotSet(kProjectionSlot, Perspective(kEnvMapFieldOfView, 1.0f, kNearPlane, kFarPlane));
    if (copy != nullptr)
        DrawFaces(view, copy, depth);
    core::MatSlotSet(kProjectionSlot, projection);
    core::MatSlotSet(kViewSlot, sceneView);
    // The copies in system memory refill the cubes after a lost device; when one could not be made, the restore
    // asks for the cubes to be drawn again instead.
    e.copiesKept = CopyCubeTexture(e.sharp.copy, e.sharp.target, false);
    if (e.blurry.copy != nullptr && e.blurry.target != nullptr) {
        // The blur works on the blurred cube's own copy, so the sharp copy keeps the clear picture
        // that a restore needs.
        const bool blurred = CopyCubeTexture(e.blurry.copy, e.sharp.target, false) &&
                             CubeTextureBlur(e.blurry.copy, kEnvMapBlurTaps, kBlurBoost);
        e.copiesKept = e.copiesKept && blurred;
        // A blurred cube that cannot take its copy shows its last picture until the next render.
        (void)CopyCubeTexture(e.blurry.target, e.blurry.copy, true);
    }
    e.rendered = true;
    (void)SetRenderTargetPair(colour, depth);
    ReleaseIfAny(colour);
    ReleaseIfAny(depth);
    e.rendering = false;
    // The walk goes over the view's own list because the copy loses entries during it. Objects
    // that the filter left out are asked for as well, and the result is ignored.
    if (copy != nullptr) {
        // The copy holds the objects as well: take them out, so that its destruction leaves them alive.
        GameObjListForEach(
            own,
            [](GameObj* const& slot, void* list, void*) {
                (void)GameObjListRemove(static_cast<GameObjList*>(list), slot);
                return true;
            },
            copy, nullptr);
        GameObjListDestroy(copy);
    }
    (void)FogEnable(fog);
}

namespace {

struct RenderCacheState {
    GameObjList* list = nullptr;
    GameObj* object = nullptr;
};

RenderCacheState& Cache()
{
    static RenderCacheState state;
    return state;
}

int32_t DrawRenderCache(GameObj*, int32_t)
{
    pending::DrawTransparentSurfaces();
    return 0;
}

}  // namespace

// A null list or a failed registration leaves the cache as it was. The list is remembered for the
// stop, so it must live until RenderCacheStop has run.
void RenderCacheStart(GameObjList* list)
{
    RenderCacheState& c = Cache();
    if (list == nullptr || GameObjTypeRegister(kObjRenderCache, sizeof(GameObj), kRenderCacheObjects, nullptr,
                                               nullptr) != core::ErrorCode::Ok)
        return;
    GameObjListSetHandler(list, kObjRenderCache, 0, DrawRenderCache);
    c.list = list;
    c.object = GameObjCreate(kObjRenderCache, 0, nullptr);
    if (c.object == nullptr)
        return;
    // Set before the add, so that the object enters the list with its priority.
    c.object->priority = kRenderCachePriority;
    (void)GameObjListAdd(list, c.object);
}

// Takes the object out of the list before its type is unregistered, so that the list holds no
// object of a pool that is gone. After a start that made no object the removal is skipped.
void RenderCacheStop()
{
    RenderCacheState& c = Cache();
    if (c.object != nullptr) {
        GameObjListRemoveDestroy(c.list, c.object);
        c.object = nullptr;
    }
    DeferredReleaseFlush();
    (void)GameObjTypeUnregister(kObjRenderCache);
    c.list = nullptr;
}

// Draws nothing itself: the cubes keep their old picture until the next EnvMapRenderIfNeeded.
void EnvMapInvalidate()
{
    Env().rendered = false;
}

void EnvMapBind()
{
    if (!HardwareVertexShaders())
        return;
    SetTextureCached(kCubemapStage, EnvTexture(kCubemapName));
    SetTextureCached(kBlurryStage, EnvTexture(kBlurryName));
}

bool EnvMapRendering()
{
    return Env().rendering;
}

bool EnvMapStarted()
{
    return Env().started;
}

bool EnvMapRendered()
{
    return Env().rendered;
}

}  // namespace render
