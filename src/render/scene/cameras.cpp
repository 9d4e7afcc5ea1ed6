/*
 * Runs cameras as game objects whose kind, an index into the module's table, selects their
 * operations. CameraModuleInit must come first, as it registers the object type and fills that
 * table. Attaching a camera makes CameraOnView the view's callback; through it CameraRenderHook
 * runs the kind's pre-render and render steps, which for the library kinds end in CameraApply
 * writing the view matrix. Free and follow states live in a byte buffer inside the camera and move
 * one step per update call, so an update belongs before the render that is to show it.
 */
#include "render/scene/cameras.h"

#include "core/math/matrix_stack.h"
#include "render/scene/views.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace render {
namespace {

using core::Angle;

constexpr Angle kTurn = core::kFullTurn;
constexpr Angle kHalf = core::kHalfTurn;
constexpr int kFixedShift = 24;

struct CameraModule {
    bool up = false;
    uint32_t type = kObjCamera;
    std::vector<CameraKind> kinds;
    float defaultAspect = kDefaultAspect;
};

CameraModule& Module()
{
    static CameraModule module;
    return module;
}

// Null for an index past the table, which includes every index once shutdown has emptied it;
// callers then skip the kind's operations.
const CameraKind* KindOf(const Camera& camera)
{
    const auto& kinds = Module().kinds;
    return camera.header.value < kinds.size() ? &kinds[camera.header.value] : nullptr;
}

void CommonInit(GameObj* object, void* argument)
{
    auto* camera = reinterpret_cast<Camera*>(object);
    if (const CameraKind* kind = KindOf(*camera); kind != nullptr && kind->operations && kind->operations->init)
        kind->operations->init(*camera, argument);
    // Set after the kind's init, so anything it put in these three fields is replaced.
    camera->fieldOfView = kDefaultFieldOfView;
    camera->aspect = Module().defaultAspect;
    camera->view = nullptr;
}

void CommonDestroy(GameObj* object)
{
    auto* camera = reinterpret_cast<Camera*>(object);
    if (const CameraKind* kind = KindOf(*camera); kind != nullptr && kind->operations && kind->operations->destroy)
        kind->operations->destroy(*camera);
}

ViewT* AsView(void* view)
{
    return static_cast<ViewT*>(view);
}

// The view's camera callback: the attached camera renders the view.
void CameraOnView(ViewT* view, void* camera)
{
    CameraRenderHook(view, camera);
}

// The far plane is the view's own, passed back to it. Without a view nothing happens, and the
// camera's stored values wait for the next attach.
void Rebuild(Camera* camera, float nearPlane)
{
    if (camera->view != nullptr)
        (void)ViewSetProjection(AsView(camera->view), camera->fieldOfView, camera->aspect, nearPlane,
                                AsView(camera->view)->farPlane);
}

Angle Wrap(int64_t angle)
{
    // The remainder of a negative number is negative or zero in C++, so a turn is added before the
    // second remainder: -1 becomes kTurn - 1.
    return static_cast<Angle>(((angle % kTurn) + kTurn) % kTurn);
}

// Multiplies by a factor with 24 fractional bits: 0x800000 is one half, so a value of 100 gives
// 50. The product is formed in 64 bits because it can outgrow 32 before the shift.
int32_t Fixed(int32_t factor, int32_t value)
{
    return static_cast<int32_t>((int64_t{factor} * value) >> kFixedShift);
}

void InitFree(Camera& camera, void*)
{
    new (camera.state) FreeCamState;
}

void InitFollow(Camera& camera, void*)
{
    new (camera.state) FollowCamState;
}

void RenderLibraryCamera(Camera& camera, void*)
{
    CameraApply(&camera);
}

constexpr CameraOperations kFreeOperations{InitFree, nullptr, RenderLibraryCamera};
constexpr CameraOperations kFollowOperations{InitFollow, nullptr, RenderLibraryCamera};
// The order matters: CameraApply takes kind 1 for the follow camera and any other for the free
// one, so in the table given to CameraModuleInit the follow kind has to sit at index 1.
constexpr CameraKind kLibraryKinds[] = {{&kFreeOperations, sizeof(FreeCamState), nullptr},
                                        {&kFollowOperations, sizeof(FollowCamState), nullptr}};

}  // namespace

std::span<const CameraKind> LibraryCameraKinds()
{
    return kLibraryKinds;
}

core::ErrorCode CameraModuleInit(uint32_t objectCount, std::span<const CameraKind> kinds, uint32_t type)
{
    CameraModule& m = Module();
    if (m.up)
        return core::SetLastErrorCode(kCameraAlreadyUp);
    size_t largest = 0;
    for (const CameraKind& kind : kinds)
        largest = std::max(largest, kind.stateBytes);
    // Every kind's state goes into the same fixed buffer inside Camera, so a kind needing more is
    // refused before anything is registered.
    if (largest > kCameraStateBytes)
        return core::SetLastErrorCode(core::ErrorCode::MathBadArgument);
    const core::ErrorCode registered =
        GameObjTypeRegister(type, sizeof(Camera), objectCount, CommonInit, CommonDestroy);
    if (registered != core::ErrorCode::Ok)
        return registered;
    // The table is copied, but the operations it points to are not, and they must stay alive while
    // the module is up.
    m.kinds.assign(kinds.begin(), kinds.end());
    m.type = type;
    m.defaultAspect = kDefaultAspect;
    m.up = true;
    return core::SetLastErrorCode(core::ErrorCode::Ok);
}

core::ErrorCode CameraModuleShutdown()
{
    CameraModule& m = Module();
    if (!m.up)
        return core::SetLastErrorCode(kCameraNotUp);
    (void)GameObjTypeUnregister(m.type);
    m.up = false;
    // Emptied only after the type is unregistered: CommonDestroy looks kinds up here and would
    // skip their destroy operations with the table empty.
    m.kinds.clear();
    return core::SetLastErrorCode(core::ErrorCode::Ok);
}

bool CameraModuleIsUp()
{
    return Module().up;
}

void CameraSetDefaultAspect(float aspect)
{
    Module().defaultAspect = aspect;
}

float CameraDefaultAspect()
{
    return Module().defaultAspect;
}

Camera* CameraCreate(uint32_t kind, void* argument)
{
    if (!Module().up || kind >= Module().kinds.size())
        return nullptr;
    return reinterpret_cast<Camera*>(GameObjCreate(Module().type, static_cast<uint8_t>(kind), argument));
}

// The view is not told: an attached camera stays its callback data, so CameraDetachView has to
// come before this.
void CameraDestroy(Camera* camera)
{
    GameObjDestroy(reinterpret_cast<GameObj*>(camera));
}

void CameraAttach(void* view, Camera* camera)
{
    if (view == nullptr || camera == nullptr)
        return;
    ViewSetCamera(AsView(view), CameraOnView, camera);
    // Needed before Rebuild, which does nothing for a camera without a view.
    camera->view = view;
    Rebuild(camera, AsView(view)->nearPlane);
}

void CameraAttachView(void* view, Camera* camera)
{
    if (view == nullptr || camera == nullptr)
        return;
    camera->aspect = AsView(view)->aspect;
    CameraAttach(view, camera);
}

Camera* CameraOfView(void* view)
{
    // The callback is compared before the user data is read as a Camera, since a view with another
    // callback may hold something else there.
    if (view == nullptr || AsView(view)->camera != CameraOnView)
        return nullptr;
    return static_cast<Camera*>(ViewUserData(AsView(view)));
}

void CameraDetachView(void* view, Camera* camera)
{
    if (view == nullptr)
        return;
    // A null camera means whichever is attached; one that is not the view's current camera changes
    // nothing.
    Camera* current = CameraOfView(view);
    if (camera == nullptr)
        camera = current;
    if (camera == nullptr || camera != current)
        return;
    ViewClearCamera(AsView(view));
    camera->view = nullptr;
}

void CameraSetProjection(Camera* camera, float fieldOfView, float aspect)
{
    camera->fieldOfView = fieldOfView;
    camera->aspect = aspect;
    if (camera->view != nullptr)
        Rebuild(camera, AsView(camera->view)->nearPlane);
}

// The camera stores no near plane, so a call while detached has no effect.
void CameraSetNear(Camera* camera, float nearPlane)
{
    Rebuild(camera, nearPlane);
}

void CameraSetFovNear(Camera* camera, float nearPlane, float fieldOfView)
{
    camera->fieldOfView = fieldOfView;
    Rebuild(camera, nearPlane);
}

void CameraSetViewScale(Camera* camera, float factor)
{
    if (camera->view != nullptr)
        ViewSetZoom(AsView(camera->view), factor);
}

void CameraRenderHook(void* view, void* data)
{
    auto* camera = static_cast<Camera*>(data);
    const CameraKind* kind = camera != nullptr ? KindOf(*camera) : nullptr;
    if (kind == nullptr)
        return;
    if (kind->preRender != nullptr)
        kind->preRender(*camera, view);
    if (kind->operations != nullptr && kind->operations->render != nullptr)
        kind->operations->render(*camera, view);
}

void CameraApply(Camera* camera)
{
    const core::Vec3T position = camera->header.value == 1 ? FollowCam(camera).position : FreeCam(camera).position;
    const Angle* angles = FreeCam(camera).angles;
    Angle x = 0, y = 0, z = 0;
    if (camera->header.value != 1) {
        x = angles[0];
        y = angles[1];
        z = angles[2];
    } else {
        x = FollowCam(camera).angleX;
        z = FollowCam(camera).angleZ;
    }
    (void)core::MatStackSelect(ViewMatrixStack());
    if (core::MatStackTop() == nullptr)
        return;
    // Builds the inverse of the camera's placement, hence the negated position. The view stack is
    // left selected afterwards.
    core::MatStackReset();
    core::MatStackRotX(x);
    core::MatStackRotY(y);
    core::MatStackRotZ(z);
    core::MatStackTranslate(core::Vec3Scale(position, -1));
}

// Eases value towards target, one step per call; 1 means it has arrived. Speed is capped at k
// times the distance left and grows by a times that cap. From 0 to 10 with k and a both 0.5, the
// first call has cap 5 and step 2.5 and reaches 2.5; the second has cap 3.75, which cuts 4.375,
// and reaches 6.25.
int32_t SmoothApproach(float& value, float& velocity, float target, float k, float a)
{
    const float d = target - value;
    if (d == 0) {
        velocity = 0;
        return 1;
    }
    const float limit = std::fabs(d) * k;
    const float step = limit * a;
    if (d > 0) {
        velocity = std::min(velocity + step, limit);
        value += velocity;
        if (value > target) {
            value = target;
            velocity = 0;
            return 1;
        }
        return 0;
    }
    velocity = std::max(velocity - step, -limit);
    value += velocity;
    if (value < target) {
        value = target;
        velocity = 0;
        return 1;
    }
    return 0;
}

int32_t AngleApproach(Angle& angle, Angle& velocity, Angle target, int32_t k, int32_t a)
{
    // The difference is wrapped into one turn, and more than half a turn means the way back is
    // shorter. If a turn were 360, going from 350 to 10 gives 20, so the angle moves forward
    // through zero.
    const Angle b = Wrap(int64_t{target} - angle);
    const bool negative = b > kHalf;
    const Angle c = negative ? kTurn - b : b;
    if (c == 0) {
        angle = target;
        velocity = 0;
        return 1;
    }
    const int32_t limit = Fixed(k, c);
    const int32_t step = Fixed(a, c);
    if (negative) {
        velocity = std::max(velocity - step, -limit);
        angle = Wrap(int64_t{angle} + velocity);
        // Still more than half a turn ahead means the target has not been reached from this side;
        // otherwise it was met or passed, and the angle snaps to it below. The forward branch
        // tests the opposite.
        if (Wrap(int64_t{target} - angle) > kHalf)
            return 0;
    } else {
        velocity = std::min(velocity + step, limit);
        angle = Wrap(int64_t{angle} + velocity);
        if (Wrap(int64_t{target} - angle) <= kHalf)
            return 0;
    }
    angle = target;
    velocity = 0;
    return 1;
}

FreeCamState& FreeCam(Camera* camera)
{
    // The state was made by placement new in a byte buffer, hence the launder. The kind is not
    // checked, so the camera must be one that InitFree set up.
    return *std::launder(reinterpret_cast<FreeCamState*>(camera->state));
}

void FreeCamSetPosition(Camera* camera, float x, float y, float z)
{
    FreeCam(camera).position = {x, y, z};
    // With the target equal to the position, the next update finds no distance and clears any
    // leftover velocity.
    FreeCam(camera).target = {x, y, z};
}

void FreeCamSetTarget(Camera* camera, float x, float y, float z)
{
    FreeCam(camera).target = {x, y, z};
}

void FreeCamSetAngles(Camera* camera, Angle a, Angle b, Angle c)
{
    FreeCamState& s = FreeCam(camera);
    s.angles[0] = s.angleTargets[0] = a;
    s.angles[1] = s.angleTargets[1] = b;
    s.angles[2] = s.angleTargets[2] = c;
}

void FreeCamSetTargetAngles(Camera* camera, Angle a, Angle b, Angle c)
{
    FreeCamState& s = FreeCam(camera);
    s.angleTargets[0] = a;
    s.angleTargets[1] = b;
    s.angleTargets[2] = c;
}

// The targets stay, so the next FreeCamUpdate starts moving towards them again from rest.
void FreeCamStop(Camera* camera)
{
    FreeCamState& s = FreeCam(camera);
    for (int i = 0; i < 3; ++i) {
        s.velocity[i] = 0;
        s.angleVelocity[i] = 0;
    }
}

void FreeCamUpdate(Camera* camera)
{
    FreeCamState& s = FreeCam(camera);
    (void)SmoothApproach(s.position.x, s.velocity[0], s.target.x, kPositionK, kPositionA);
    (void)SmoothApproach(s.position.y, s.velocity[1], s.target.y, kPositionK, kPositionA);
    (void)SmoothApproach(s.position.z, s.velocity[2], s.target.z, kPositionK, kPositionA);
    for (int i = 0; i < 3; ++i)
        (void)AngleApproach(s.angles[i], s.angleVelocity[i], s.angleTargets[i], kAngleK, kAngleA);
}

FollowCamState& FollowCam(Camera* camera)
{
    return *std::launder(reinterpret_cast<FollowCamState*>(camera->state));
}

void FollowCamSetTarget(Camera* camera, const core::Vec3T* point)
{
    // The pointer is kept and read at each update, so the point must outlive its use here. Null
    // freezes the camera, as both update and snap then return early.
    FollowCam(camera).followed = point;
}

void FollowCamSetAngles(Camera* camera, Angle aboutX, Angle aboutZ)
{
    FollowCam(camera).targetX = aboutX;
    FollowCam(camera).targetZ = aboutZ;
}

// Leaves position as it was; FollowCamUpdate has to run before a render shows the snapped place.
void FollowCamSnap(Camera* camera)
{
    FollowCamState& s = FollowCam(camera);
    if (s.followed == nullptr)
        return;
    s.lookAt = *s.followed;
    s.distance = s.distanceTarget;
    s.angleX = s.targetX;
    s.angleZ = s.targetZ;
    s.lookVelocity[0] = s.lookVelocity[1] = s.lookVelocity[2] = 0;
    s.distanceVelocity = 0;
    s.velocityX = s.velocityZ = 0;
}

void FollowCamUpdate(Camera* camera)
{
    FollowCamState& s = FollowCam(camera);
    if (s.followed == nullptr)
        return;
    (void)SmoothApproach(s.lookAt.x, s.lookVelocity[0], s.followed->x, kPositionK, kPositionA);
    (void)SmoothApproach(s.lookAt.y, s.lookVelocity[1], s.followed->y, kPositionK, kPositionA);
    (void)SmoothApproach(s.lookAt.z, s.lookVelocity[2], s.followed->z, kPositionK, kPositionA);
    (void)SmoothApproach(s.distance, s.distanceVelocity, s.distanceTarget, kPositionK, kPositionA);
    (void)AngleApproach(s.angleX, s.velocityX, s.targetX, kAngleK, kAngleA);
    (void)AngleApproach(s.angleZ, s.velocityZ, s.targetZ, kAngleK, kAngleA);
    (void)core::MatStackSelect(ViewMatrixStack());
    if (core::MatStackTop() == nullptr)
        return;
    // Works out the position on a pushed matrix, so the stack's top is as before after the pop.
    // The rotations are those of CameraApply with order and signs reversed, which undoes them.
    // With both angles 0, a look-at point of (1, 2, 3) and distance 10 put the camera at (1, 2,
    // 13), and CameraApply then brings that point to (0, 0, -10).
    core::MatStackPushIdentity();
    core::MatStackTranslate(s.lookAt);
    core::MatStackRotZ(-s.angleZ);
    core::MatStackRotX(-s.angleX);
    s.position = core::MatStackTransformPoint({0, 0, s.distance});
    core::MatStackPop();
}

}  // namespace render
