/*
 * Renders a fixed pool of views in key order, each with its own camera, projection, callbacks and
 * object list. ViewRenderAll opens the device frame and takes each visible view through its stage
 * 0 callbacks, camera, transform set-up, stage 1 callbacks, list and stage 2 callbacks. The
 * module's functions share one static state, which ViewModuleInit has to fill before views or
 * callbacks can be added. Views are handed out as pointers into the pool, and a destroyed view's
 * slot is reused by a later ViewCreate. Objects given to DeferRelease normally wait in a separate
 * list until the frame has ended.
 */
#include "render/scene/views.h"

#include "core/math/angle.h"
#include "core/math/matrix_stack.h"
#include "render/device/device_layer.h"
#include "render/device/graphics.h"
#include "render/pipelines/shader_registry.h"

#include <algorithm>
#include <vector>

namespace render {
namespace {

using core::ErrorCode;

// 2^24 binary angle units to the full turn, over 360 degrees.
constexpr float kUnitsPerDegree = 46603.38f;
// A quarter of a right angle, 22.5 degrees: the half angle of the 45-degree view zoom is measured against.
constexpr core::Angle kReferenceHalfAngle = 1 << 20;

// The global matrix slots the transforms leave for the scene.
enum MatrixSlot : size_t {
    kSlotScreen = 1,
    kSlotProjection = 2,
    kSlotCamera = 3,
    kSlotCameraProjection = 4,
    kSlotCameraProjectionScreen = 5,
    kSlotProjectionScreen = 6,
};

// Entries of all views share a single table sorted by key, so within one stage of a view the lower
// keys run first.
struct CallbackEntry {
    uint32_t key = 0;
    uint32_t stage = 0;
    ViewRenderCallbackFn function = nullptr;
    ViewT* view = nullptr;
};

struct ViewState {
    // Sized at start-up and not resized until shutdown, because the order, the callbacks and the
    // callers hold pointers into it.
    std::vector<ViewT> pool;
    std::vector<ViewT*> order;  ///< by key, a new view before its equals
    std::vector<CallbackEntry> callbacks;
    std::vector<ViewT*> walk;  ///< the order a frame renders in, with room for every view
    size_t callbackCapacity = 0;
    GameObjList* deferred = nullptr;
    ViewT* current = nullptr;
    uint8_t stack = 0;
    bool rendering = false;
    bool started = false;
};

ViewState& Views()
{
    static ViewState state;
    return state;
}

// The matrix builders write only some of the elements and count on this for the zeros in the
// others.
void Zero(core::Mat4& m)
{
    std::fill(std::begin(m.m), std::end(m.m), 0.0f);
}

void RunStage(ViewT* view, uint32_t stage)
{
    // A callback may remove entries, so the walk goes by index over a table that only shrinks.
    std::vector<CallbackEntry>& entries = Views().callbacks;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Taken as a copy, since the callback may erase its own entry from the table while it
        // runs.
        const CallbackEntry entry = entries[i];
        if (entry.view == view && entry.stage == stage)
            entry.function(view);
    }
}

void RunCamera(ViewT* view)
{
    ViewState& s = Views();
    core::MatStackSelect(s.stack);
    core::MatStackReset();
    if (view->camera != nullptr)
        view->camera(view, view->cameraUser);
    view->cameraDone = true;
    // Selected again in case the callback switched to another stack; whatever is on top of this
    // one becomes the view matrix.
    core::MatStackSelect(s.stack);
    core::MatStackStore(view->viewMatrix);
}

// Scales the two edges by the display's change along one axis, in whole pixels.
void Relayout(float& low, float& high, uint32_t& reference, int32_t display)
{
    // An unknown or unchanged display size leaves the edges alone, and a zero reference only
    // adopts the size, which also keeps the divisions below from dividing by zero.
    if (display <= 0 || static_cast<uint32_t>(display) == reference || reference == 0) {
        reference = display > 0 ? static_cast<uint32_t>(display) : reference;
        return;
    }
    // The edges lose their fraction before scaling, and 64 bits hold the product: with a reference
    // of 640 and a display of 1280, an edge of 639.5 becomes 639 * 1280 / 640 = 1278.
    low = static_cast<float>(int64_t{display} * static_cast<int32_t>(low) / int64_t{reference});
    high = static_cast<float>(int64_t{display} * static_cast<int32_t>(high) / int64_t{reference});
    reference = static_cast<uint32_t>(display);
}

platform::gfx::Matrix4 DeviceMatrix(const core::Mat4& m)
{
    platform::gfx::Matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = m[r][c];
    return out;
}

void SetUpTransforms(ViewT* view)
{
    Relayout(view->left, view->right, view->referenceWidth, GfxScreenWidth());
    Relayout(view->top, view->bottom, view->referenceHeight, GfxScreenHeight());
    core::Mat4 screen;
    ViewportMatrix(screen, view->left, view->top, view->right, view->bottom);
    if ((view->flags & kViewOrthographic) != 0)
        OrthoMatrix(view->projection, view->frustumLeft, view->frustumRight, view->frustumBottom, view->frustumTop,
                    -view->nearPlane, -view->farPlane);
    else
        FrustumMatrix(view->projection, view->frustumLeft, view->frustumRight, view->frustumBottom, view->frustumTop,
                      view->nearPlane, view->farPlane, view->zoom);
    core::MatSlotSet(kSlotProjection, view->projection);
    core::MatSlotSet(kSlotScreen, screen);
    core::MatStackSelect(Views().stack);
    // The camera's matrix must still be on top of the stack here, as RunCamera leaves it. The push
    // then gives the products below an entry of their own to work in.
    core::MatStackStoreSlot(kSlotCamera);
    core::MatStackPush();
    core::MatStackLoadSlot(kSlotScreen);
    core::MatStackMulSlot(kSlotProjection);
    core::MatStackStoreSlot(kSlotProjectionScreen);
    core::MatStackLoadSlot(kSlotScreen);
    core::MatStackMulSlot(kSlotProjection);
    core::MatStackMulSlot(kSlotCamera);
    core::MatStackStoreSlot(kSlotCameraProjectionScreen);
    core::MatStackLoadSlot(kSlotProjection);
    core::MatStackMulSlot(kSlotCamera);
    core::MatStackStoreSlot(kSlotCameraProjection);
    core::MatStackPop();
    // Identity replaces the camera matrix on the stack, so the stage 1 callbacks and the list
    // start untransformed and find the camera in its slot instead.
    core::MatStackLoadIdentity();
    SetViewportRect(view->left, view->top, view->right - view->left, view->bottom - view->top);
    SetVertexShaderConstMatrix(kProjectionRegister, DeviceMatrix(view->projection));
    SetVertexShaderConstMatrix(kViewMatrixRegister, DeviceMatrix(view->viewMatrix));
}

void RenderView(ViewT* view)
{
    if ((view->flags & kViewHidden) != 0)
        return;
    ViewState& s = Views();
    s.current = view;
    // Stage 0 runs ahead of the camera and the transforms, so its callbacks can still change
    // either for this frame.
    RunStage(view, 0);
    if (!view->cameraDone)
        RunCamera(view);
    SetUpTransforms(view);
    RunStage(view, 1);
    ViewDrawList(view);
    // Cleared so that the camera runs again in the next frame.
    view->cameraDone = false;
    RunStage(view, 2);
    s.current = nullptr;
}

}  // namespace

ErrorCode ViewModuleInit(const ViewModuleConfig& config)
{
    ViewState& s = Views();
    if (s.started)
        return core::SetLastErrorCode(ErrorCode::ViewAlreadyStarted);
    // The step whose failure is reported comes first, so an error leaves the rest of the state as
    // it was.
    ErrorCode made = core::MatStackCreate(config.matrixStack, config.matrixStackDepth);
    if (made != ErrorCode::Ok)
        return made;
    s.pool.assign(config.viewCount, ViewT{});
    s.order.clear();
    s.order.reserve(config.viewCount);
    s.walk.reserve(config.viewCount);
    s.callbacks.clear();
    s.callbacks.reserve(config.callbackCount);
    s.callbackCapacity = config.callbackCount;
    s.stack = config.matrixStack;
    // A count of 0 means no list, and DeferRelease then destroys each object at once.
    s.deferred = config.deferredCount != 0
                     ? GameObjListMake(config.deferredCount, 0, nullptr, nullptr, 1, 0, kNoFixedStep)
                     : nullptr;
    s.current = nullptr;
    s.rendering = false;
    s.started = true;
    return ErrorCode::Ok;
}

ErrorCode ViewModuleShutdown()
{
    ViewState& s = Views();
    if (!s.started)
        return core::SetLastErrorCode(ErrorCode::ViewNotStarted);
    // The waiting objects go before their list does. Clearing the pool below ends every ViewT
    // pointer still held elsewhere.
    DeferredReleaseFlush();
    s.order.clear();
    s.callbacks.clear();
    s.pool.clear();
    core::MatStackDestroy(s.stack);
    if (s.deferred != nullptr)
        GameObjListDestroy(s.deferred);
    s.deferred = nullptr;
    s.current = nullptr;
    s.started = false;
    return ErrorCode::Ok;
}

ViewT* ViewCreate(const ViewCreateParams& params)
{
    ViewState& s = Views();
    auto free = std::find_if(s.pool.begin(), s.pool.end(), [](const ViewT& v) { return !v.inUse; });
    if (!s.started || free == s.pool.end())
        return nullptr;
    ViewT& view = *free;
    // A reused slot goes back to its defaults, so no camera, list or flag of its former view
    // carries over.
    view = ViewT{};
    view.inUse = true;
    view.key = params.key;
    view.valueCount = std::min<uint8_t>(params.valueCount, kViewMaxValues);
    view.valueCountCopy = view.valueCount;
    std::copy_n(params.values.begin(), view.valueCount, view.values.begin());
    // The top edge starts at half of the height left over: 480 on a screen of 720 gives 120.
    view.top = static_cast<float>((GfxScreenHeight() - params.height) / 2);
    view.width = view.right = params.width;
    view.height = view.bottom = params.height;
    view.flags = kViewCreated;
    view.referenceWidth = static_cast<uint32_t>(std::max(GfxScreenWidth(), 0));
    view.referenceHeight = static_cast<uint32_t>(std::max(GfxScreenHeight(), 0));
    auto at = std::lower_bound(s.order.begin(), s.order.end(), view.key,
                               [](const ViewT* v, uint32_t key) { return v->key < key; });
    s.order.insert(at, &view);
    return &view;
}

void ViewDestroy(ViewT* view)
{
    ViewState& s = Views();
    if (view == nullptr || !view->inUse)
        return;
    // The callbacks must go with the view, or they would run for the next view that gets this
    // slot. The attached list is left alone.
    std::erase_if(s.callbacks, [view](const CallbackEntry& e) { return e.view == view; });
    std::erase(s.order, view);
    if (s.current == view)
        s.current = nullptr;
    view->inUse = false;
}

ErrorCode ViewAddRenderCallback(ViewT* view, uint32_t stage, ViewRenderCallbackFn function, uint32_t orderKey)
{
    ViewState& s = Views();
    if (!s.started)
        return core::SetLastErrorCode(ErrorCode::ViewNotStarted);
    // A full table and bad arguments answer with the same code. The limit also keeps the insert
    // below within the reserved storage.
    if (s.callbacks.size() >= s.callbackCapacity || view == nullptr || function == nullptr || stage >= kViewStages)
        return core::SetLastErrorCode(ErrorCode::PoolEmpty);
    // The search stops at the first entry of an equal key, so the later addition runs first: A and
    // then B, both added with key 10, run as B, then A.
    auto at = std::lower_bound(s.callbacks.begin(), s.callbacks.end(), orderKey,
                               [](const CallbackEntry& e, uint32_t key) { return e.key < key; });
    s.callbacks.insert(at, CallbackEntry{orderKey, stage, function, view});
    return ErrorCode::Ok;
}

void ViewRemoveRenderCallback(ViewT* view, ViewRenderCallbackFn function)
{
    std::vector<CallbackEntry>& entries = Views().callbacks;
    // At most one entry goes per call: the first match in key order, or simply the view's first
    // entry when function is null.
    auto found = std::find_if(entries.begin(), entries.end(), [&](const CallbackEntry& e) {
        return e.view == view && (function == nullptr || e.function == function);
    });
    if (found != entries.end())
        entries.erase(found);
}

void ViewSetCamera(ViewT* view, ViewCameraCallback callback, void* userValue)
{
    view->camera = callback;
    view->cameraUser = userValue;
}

void ViewClearCamera(ViewT* view)
{
    ViewSetCamera(view, nullptr, nullptr);
}

void* ViewUserData(const ViewT* view)
{
    return view->cameraUser;
}

void ViewAttachList(ViewT* view, GameObjList* list, uint8_t stage)
{
    view->list = list;
    view->listStage = stage;
}

GameObjList* ViewGetList(const ViewT* view)
{
    return view->list;
}

void ViewSetPosition(ViewT* view, float left, float top)
{
    view->left = left;
    view->top = top;
}

void ViewSetSize(ViewT* view, float width, float height)
{
    // An edge follows the new size only while it still equals the old one, so these tests must
    // come before width and height change. From 640 to 800, a right edge of 640 becomes 800, while
    // one set to 600 stays.
    if (view->right == view->width)
        view->right = width;
    if (view->bottom == view->height)
        view->bottom = height;
    view->width = width;
    view->height = height;
    // These replace the edges that ViewSetProjection worked out, so a perspective view needs that
    // call after this one. Here bottom lies above top in value, which makes y grow down the
    // screen.
    view->frustumLeft = view->left;
    view->frustumRight = view->left + view->orthoScale * width;
    view->frustumTop = view->top;
    view->frustumBottom = view->top + view->orthoScale * height;
}

void ViewSetExtent(ViewT* view, float right, float bottom)
{
    view->right = right;
    view->bottom = bottom;
}

void ViewSetOwnerValues(ViewT* view, float scale, uint32_t first, uint32_t second)
{
    view->ownerScale = scale;
    view->ownerValues[0] = first;
    view->ownerValues[1] = second;
}

core::Angle ViewSetProjection(ViewT* view, float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane)
{
    view->flags = (view->flags | kViewPerspective) & ~kViewOrthographic;
    view->fieldOfView = fieldOfViewDegrees;
    view->aspect = aspect;
    view->nearPlane = nearPlane;
    view->farPlane = farPlane;
    // Half the field of view reaches from the axis to the top edge. For 90 degrees this is 2^21
    // units, or 45 degrees, whose tangent of 1 puts the top edge as far out as the near plane is
    // away.
    const core::Angle half = static_cast<core::Angle>(fieldOfViewDegrees * kUnitsPerDegree) / 2;
    view->frustumTop = core::AngleTan(half) * nearPlane;
    view->frustumBottom = -view->frustumTop;
    view->frustumLeft = -view->frustumTop * aspect;
    view->frustumRight = view->frustumTop * aspect;
    return half;
}

void ViewSetZoom(ViewT* view, float factor)
{
    // The divisor is the tangent of the half field of view, so the projection must be set first
    // and a later change of it does not update the zoom. With a factor of 1, a 45-degree view gets
    // a zoom of 1 and a 90-degree view about 0.414.
    view->zoom = factor * core::AngleTan(kReferenceHalfAngle) / (view->frustumTop / view->nearPlane);
}

uint8_t ViewMatrixStack()
{
    return Views().stack;
}

void ViewCaptureMatrix(ViewT* view)
{
    // This does not mark the camera as done, so the next render still runs the camera and
    // overwrites the matrix.
    core::MatStackSelect(Views().stack);
    core::MatStackStore(view->viewMatrix);
}

ViewT* ViewCurrent()
{
    return Views().current;
}

void ViewSetCurrent(ViewT* view)
{
    Views().current = view;
}

void ViewDrawList(ViewT* view)
{
    if (view->list != nullptr)
        GameObjListRunStage(view->list, GfxFrameMode(), view->listStage);
}

void ViewRenderAll()
{
    ViewState& s = Views();
    // The rendering flag turns away a callback that calls back into here, which would otherwise
    // start a frame inside the frame.
    if (!s.started || s.rendering)
        return;
    if (!GfxBeginFrame()) {
        // Without a frame nothing will draw the waiting objects, so they go now and do not pile up
        // until the list is full.
        DeferredReleaseFlush();
        return;
    }
    s.rendering = true;
    // A callback may destroy a view, so the order is walked from a copy.
    s.walk.assign(s.order.begin(), s.order.end());
    // The pool keeps its storage, so the flag of a view destroyed earlier in the walk can still be
    // read. A view created during the walk waits for the next frame unless it took the slot of one
    // still to come.
    for (ViewT* view : s.walk)
        if (view->inUse)
            RenderView(view);
    GfxEndFrame();
    // The flush follows the end of the frame, so objects released by a callback last until the
    // drawing is over.
    DeferredReleaseFlush();
    s.rendering = false;
}

void DeferRelease(GameObj* object)
{
    GameObjList* list = Views().deferred;
    if (list != nullptr && GameObjListAdd(list, object) == ErrorCode::Ok)
        return;
    if (list != nullptr) {
        // A full list is emptied early to make room, which lets the older objects go before the
        // frame ends; the new one is destroyed directly only if it still cannot be added.
        GameObjListClear(list);
        if (GameObjListAdd(list, object) == ErrorCode::Ok)
            return;
    }
    GameObjDestroy(object);
}

void DeferredReleaseFlush()
{
    if (Views().deferred != nullptr)
        GameObjListClear(Views().deferred);
}

void ViewportMatrix(core::Mat4& out, float x, float y, float width, float height)
{
    Zero(out);
    // Maps -1 .. 1 to pixels, with y turned over: for x = 0 and width = 640, -1 lands on 0 and 1
    // on 640, while a y of 1 lands on the upper edge.
    out.m[0] = width / 2;
    out.m[5] = -height / 2;
    out.m[10] = 1;
    out.m[12] = x + width / 2;
    out.m[13] = y + height / 2;
    out.m[15] = 1;
}

void FrustumMatrix(core::Mat4& out, float left, float right, float bottom, float top, float nearPlane, float farPlane,
                   float scale)
{
    Zero(out);
    out.m[0] = 2 * nearPlane / (right - left);
    out.m[5] = 2 * nearPlane / (top - bottom);
    out.m[8] = (left + right) / (right - left);
    // With a scale of 1, depth runs from 0 at the near plane to 1 at the far plane. For planes 1
    // and 101 both depth terms are -1.01: z = -1 gives 0, and z = -101 gives 101, divided by w =
    // 101. The scale changes only the constant term, not x or y.
    out.m[9] = (top + bottom) / (top - bottom);
    out.m[10] = -farPlane / (farPlane - nearPlane);
    out.m[11] = -1;
    out.m[14] = -(farPlane / (farPlane - nearPlane)) * nearPlane * scale;
}

void OrthoMatrix(core::Mat4& out, float left, float right, float bottom, float top, float nearPlane, float farPlane)
{
    // Depth runs from -1 to 1 along negative z: planes 1 and 3 take z = -1 to -1 and z = -3 to 1.
    // SetUpTransforms passes both planes negated, which turns the axis round, so z = 1 gives -1
    // and z = 3 gives 1. Equal opposite edges or planes would divide by zero.
    Zero(out);
    out.m[0] = 2 / (right - left);
    out.m[5] = 2 / (top - bottom);
    out.m[10] = -2 / (farPlane - nearPlane);
    out.m[12] = -(right + left) / (right - left);
    out.m[13] = -(top + bottom) / (top - bottom);
    out.m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    out.m[15] = 1;
}

void PerspectiveMatrix(core::Mat4& out, float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane)
{
    // A scratch view outside the pool holds the edges, so this works without the module being
    // started and leaves the real views alone.
    ViewT view;
    (void)ViewSetProjection(&view, fieldOfViewDegrees, aspect, nearPlane, farPlane);
    FrustumMatrix(out, view.frustumLeft, view.frustumRight, view.frustumBottom, view.frustumTop, nearPlane, farPlane,
                  1.0f);
}

}  // namespace render
