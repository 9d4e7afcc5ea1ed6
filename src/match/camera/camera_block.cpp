/*
 * Owns the match's game cameras in one registered state block and routes mode, follow, flip and
 * update requests to the slots that hold a camera. CameraBlockRegister must run first; until then,
 * and again after CameraBlockRelease, the public functions do nothing or return a fallback. One
 * slot is active and is what the match view shows, so changes to it are also passed to the view.
 * The camera-angle functions work through the stored option: cycling writes it, and applying it
 * rebuilds the camera when the role differs.
 */
#include "match/camera/camera_block.h"
#include "match/people/entity.h"
#include "match/people/staff_roster.h"

#include "match/engine/kicking/play_kind.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/match_state.h"
#include "match/setup/game_options.h"
#include "match/world/ball/ball.h"

#include "core/four_cc.h"
#include "core/state/state_blocks.h"
#include "pending/match.h"
#include "pending/match_flow.h"
#include "pending/render.h"

#include <algorithm>
#include <cstring>

namespace match {
namespace {

using namespace core::literals;

constexpr core::FourCc kCameraTag = "camg"_cc;
constexpr std::array<int32_t, kGameCameraSlots> kSlotRoles = {1, 7, 7, 11};
constexpr std::array<int32_t, 7> kNormalCycle = {13, 14, 8, 1, 16, 15, 19};
constexpr std::array<int32_t, 6> kPracticeCycle = {18, 13, 14, 8, 1, 16};
/// The camera-angle options: the normal match's and the practice field's.
constexpr int32_t kCameraAngleOption = 15;
constexpr int32_t kPracticeCameraAngleOption = 16;
// Serves both as the role when no camera is active and as the exclusive upper limit for an option
// value that may be applied.
constexpr int32_t kNoRole = 20;
constexpr float kUnflipDelay = 60.0f;

struct CameraModule {
    CameraBlock* block = nullptr;
};
CameraModule cameras;

// Feeds the state field by field. A field added to the block, the camera or its motion must be
// added here too, or a difference in it will not show in the checksum. Empty slots are summed as
// well.
uint32_t CameraSum(const CameraBlock& b)
{
    FieldChecksum c;
    c.Add(b.view).Add(b.activeSlot).Add(b.present).Add(b.flipPending);
    c.Add(b.ballPoint.point).Add(b.ballPoint.ballIndex);
    for (const GameCamera& camera : b.cameras) {
        const CameraMotion& m = camera.motion;
        c.Add(m.position).Add(m.angles).Add(m.targetPosition).Add(m.targetAngles).Add(m.velocity);
        c.Add(m.angleVelocity).Add(m.rate).Add(m.acceleration).Add(m.angleRate).Add(m.angleAcceleration);
        c.Add(m.orbitDistance).Add(m.fieldOfView).Add(m.aspect).Add(m.lookAt).Add(m.lookAtVelocity);
        c.Add(m.distance).Add(m.distanceVelocity).Add(m.pointRate).Add(m.pointAcceleration).Add(m.distanceRate);
        c.Add(m.distanceAcceleration);
        c.Add(camera.flags).Add(camera.viewKind).Add(camera.role).Add(camera.mode).Add(camera.previousMode);
        c.Add(camera.followKind).Add(camera.followTarget).Add(camera.followTargetCopy).Add(camera.followValue);
        c.Add(camera.followPoint).Add(camera.offset).Add(camera.offsetAngles);
        c.AddBytes(camera.roleWorkspace.data(), camera.roleWorkspace.size());
    }
    return c.Value();
}

// Expects an existing block and a slot in range, and checks neither. A camera already in the slot
// must be destroyed first, as ReplaceSlotCamera does.
void Create(int32_t slot, int32_t role)
{
    GameCamera& camera = cameras.block->cameras[static_cast<size_t>(slot)];
    const CameraCreateRecord record{CameraRoleViewKind(role), role, kNoEntity, 0};
    CameraCreate(camera, record);
    cameras.block->present[static_cast<size_t>(slot)] = 1;
}

void Destroy(int32_t slot)
{
    // The present mark makes a repeated call harmless and keeps the destroy call away from a slot
    // that was never filled.
    if (cameras.block->present[static_cast<size_t>(slot)] == 0)
        return;
    GameCameraDestroy(cameras.block->cameras[static_cast<size_t>(slot)]);
    cameras.block->present[static_cast<size_t>(slot)] = 0;
}

template <typename Visit>
void ForEachCamera(Visit visit)
{
    if (cameras.block == nullptr)
        return;
    for (int32_t slot = 0; slot < kGameCameraSlots; ++slot)
        if (cameras.block->present[static_cast<size_t>(slot)] != 0)
            visit(cameras.block->cameras[static_cast<size_t>(slot)]);
}

// Either argument is enough: the state covers a kick in progress, the sub-state a kicked ball that
// is lying.
bool KickStateBall(int32_t state, int32_t sub)
{
    return state == static_cast<int32_t>(BallState::Punt) || state == static_cast<int32_t>(BallState::FreeKick) ||
           sub == static_cast<int32_t>(BallDeadSub::PuntLying) ||
           sub == static_cast<int32_t>(BallDeadSub::FreeKickLying);
}

}  // namespace

core::StateBlock* CameraBlockRegister(int32_t view)
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, cameras.block, kCameraTag);
    if (block == nullptr)
        return nullptr;
    core::StateBlockSetCallbacks(*block, {.compareOrChecksum = ChecksumCallback<CameraBlock, CameraSum>});
    core::CommitStateBlock(*block);
    // The clearing must come before the view and the cameras are stored, since it wipes the whole
    // block, including the present marks that Create sets.
    std::memset(cameras.block, 0, sizeof(*cameras.block));
    cameras.block->view = view;
    ResetCameraBallPoint();
    for (int32_t slot = 0; slot < kGameCameraSlots; ++slot)
        Create(slot, kSlotRoles[static_cast<size_t>(slot)]);
    cameras.block->activeSlot = 0;
    pending::MatchViewSelectCamera(cameras.block->view, 0);
    return block;
}

void CameraBlockRelease()
{
    if (cameras.block == nullptr)
        return;
    // The view lets go of the active camera before the slots are destroyed. The pointer is cleared
    // last, because Destroy still reads the block through it.
    pending::MatchViewReleaseCamera(cameras.block->view, cameras.block->activeSlot);
    for (int32_t slot = 0; slot < kGameCameraSlots; ++slot)
        Destroy(slot);
    cameras.block = nullptr;
}

bool CameraBlockExists()
{
    return cameras.block != nullptr;
}

GameCamera* GameCameraAt(int32_t slot)
{
    if (cameras.block == nullptr)
        return nullptr;
    // The alias for the active slot is resolved before the range check, which then tests the real
    // index.
    if (slot == kActiveCameraSlot)
        slot = cameras.block->activeSlot;
    if (slot < 0 || slot >= kGameCameraSlots || cameras.block->present[static_cast<size_t>(slot)] == 0)
        return nullptr;
    return &cameras.block->cameras[static_cast<size_t>(slot)];
}

int32_t GameCameraActiveIndex()
{
    return cameras.block != nullptr ? cameras.block->activeSlot : 0;
}

GameCamera* GameCameraSetActive(int32_t slot)
{
    if (cameras.block == nullptr)
        return nullptr;
    // Choosing the slot that is already active returns its camera without a new Activated message
    // or a view change.
    if (slot == kActiveCameraSlot || slot == cameras.block->activeSlot)
        return GameCameraAt(kActiveCameraSlot);
    if (slot < 0 || slot >= kGameCameraSlots)
        return nullptr;
    pending::MatchViewReplaceCamera(cameras.block->view, cameras.block->activeSlot, slot);
    cameras.block->activeSlot = slot;
    GameCamera* camera = GameCameraAt(slot);
    if (camera != nullptr) {
        // The active index already holds the new slot here, so the message carries the new value.
        // The update follows so that it runs on a camera that has been told of its activation.
        GameCameraSend(*camera, CameraMessage::Activated, &cameras.block->activeSlot);
        GameCameraUpdate(*camera);
    }
    return camera;
}

void GameCameraSetMode(int32_t mode)
{
    ForEachCamera([&](GameCamera& camera) { GameCameraSetOneMode(camera, mode); });
}

void GameCameraSetFollowAll(CameraFollowKind kind, uint32_t target)
{
    ForEachCamera([&](GameCamera& camera) { GameCameraSetFollow(camera, kind, target, 0); });
}

void GameCameraUpdateAll()
{
    ForEachCamera([](GameCamera& camera) { GameCameraUpdate(camera); });
}

void GameCameraFlipAll()
{
    if (cameras.block == nullptr)
        return;
    const bool controlled = SideHasController(0) || SideHasController(1);
    // The mark makes the next GameCameraUnflipAll consider a pause; it is set only when a side has
    // a controller and the play is running.
    if (controlled && CurrentPlayPhase() == PlayPhase::DuringPlay)
        cameras.block->flipPending = 1;
    MirrorCameraBallPoint();
    ForEachCamera([](GameCamera& camera) {
        GameCameraSend(camera, CameraMessage::Flip, nullptr);
        // The bit toggles, so a second flip clears it and GameCameraUnflipAll will then skip that
        // camera. The message goes out before the bit changes.
        camera.flags ^= static_cast<uint32_t>(CameraFlag::Flipped);
    });
}

void GameCameraUnflipAll()
{
    if (cameras.block == nullptr)
        return;
    if (cameras.block->flipPending != 0) {
        // A pending flip pauses the phase by default, also when there is no ball. A current or
        // previous punt or free-kick state lifts the pause, unless the play kind is KickBehind,
        // which pauses regardless.
        bool hold = true;
        if (const BallRecord* ball = CurrentBall()) {
            if (KickStateBall(ball->state, ball->subState) || KickStateBall(ball->prevState, ball->prevSubState))
                hold = false;
        }
        if (CurrentPlayKind() == PlayKind::KickBehind || hold)
            PausePlayPhase(kUnflipDelay);
        cameras.block->flipPending = 0;
    }
    ForEachCamera([](GameCamera& camera) {
        // Only cameras still flipped are told to turn back, so calling this twice does not send a
        // second Unflip.
        if ((camera.flags & static_cast<uint32_t>(CameraFlag::Flipped)) == 0)
            return;
        GameCameraSend(camera, CameraMessage::Unflip, nullptr);
        camera.flags &= ~static_cast<uint32_t>(CameraFlag::Flipped);
    });
}

void ReplaceSlotCamera(int32_t slot, int32_t role)
{
    if (cameras.block == nullptr || slot < 0 || slot >= kGameCameraSlots)
        return;
    Destroy(slot);
    Create(slot, role);
    // The view is refreshed only when its own camera was rebuilt; the same index goes in as old
    // and new because the slot did not change.
    if (slot == cameras.block->activeSlot)
        pending::MatchViewReplaceCamera(cameras.block->view, slot, slot);
}

void SelectActiveCameraView()
{
    if (cameras.block != nullptr)
        SelectActiveCameraOn(cameras.block->view);
}

// Shows the active camera on the given view without changing the view stored in the block.
void SelectActiveCameraOn(int32_t view)
{
    if (cameras.block != nullptr)
        pending::MatchViewSelectCamera(view, cameras.block->activeSlot);
}

void ApplyCameraAngleOption()
{
    if (cameras.block == nullptr)
        return;
    const GameCamera* active = GameCameraAt(kActiveCameraSlot);
    // Role and mode are copied out now, because the replacement below can rebuild the very camera
    // this pointer refers to.
    const int32_t role = active != nullptr ? active->role : kNoRole;
    const int32_t mode = active != nullptr ? active->mode : 0;
    const int32_t wanted = OptgGet(pending::PracticeDrillActive() ? kPracticeCameraAngleOption : kCameraAngleOption);
    if (wanted < kNoRole && wanted != role) {
        ReplaceSlotCamera(0, wanted);
        // A new camera does not inherit the old mode, so the saved one is applied again, to each
        // camera present.
        GameCameraSetMode(mode);
    }
    GameCameraUpdateAll();
    if (GameCamera* camera = GameCameraAt(kActiveCameraSlot))
        GameCameraPlaceNow(*camera);
}

void CycleCameraAngle(int32_t direction)
{
    const GameCamera* active = GameCameraAt(kActiveCameraSlot);
    if (active == nullptr)
        return;
    const bool practice = pending::PracticeDrillActive();
    const std::span<const int32_t> cycle =
        practice ? std::span<const int32_t>(kPracticeCycle) : std::span<const int32_t>(kNormalCycle);
    const auto found = std::find(cycle.begin(), cycle.end(), active->role);
    // A camera whose role is outside the cycle stays as it is, and neither the option nor the
    // notice is touched.
    if (found == cycle.end())
        return;
    const auto index = static_cast<size_t>(found - cycle.begin());
    // Zero steps back and any other direction steps forward, both wrapping. Adding the size before
    // taking 1 keeps the unsigned index from underflowing: in the normal cycle, back from role 13
    // at index 0 gives (0 + 7 - 1) % 7 = 6, which is role 19.
    const size_t next = direction == 0 ? (index + cycle.size() - 1) % cycle.size() : (index + 1) % cycle.size();
    // The option has to be stored first, since ApplyCameraAngleOption reads the wanted role back
    // from it.
    OptgSet(practice ? kPracticeCameraAngleOption : kCameraAngleOption, static_cast<uint16_t>(cycle[next]));
    ApplyCameraAngleOption();
    constexpr int32_t kCameraAngleNotice = 7;
    pending::HudInterruptShow(kCameraAngleNotice, pending::GetUserSide());
}

// Reads slot 0 whichever slot is active. A result of 0 can mean a heading of 0 or no camera.
int32_t MainCameraHeading()
{
    const GameCamera* camera = GameCameraAt(0);
    return camera != nullptr ? camera->motion.angles[2] : 0;
}

// The pointer refers into the block itself, so it must not be kept past CameraBlockRelease.
CameraBallPointState* CameraBlockBallPoint()
{
    return cameras.block != nullptr ? &cameras.block->ballPoint : nullptr;
}

int32_t ActiveCameraMode()
{
    const GameCamera* camera = GameCameraAt(kActiveCameraSlot);
    return camera != nullptr ? camera->mode : -1;
}

}  // namespace match
