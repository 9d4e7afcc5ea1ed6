// The game camera: the camera of the match's 3D views, driven by the match. It follows a target (the ball, a person
// or a point) at an offset, looks at it or holds fixed angles, keeps inside the field, eases its motion, and hands
// what is particular to one use to its role's message handler. A camera has a view kind (free, orbit or direct), a
// role (the row of the role table chosen as it is made, fixed for its life) and a mode (which its role interprets).
// The rules read it too (the active camera's index and mode decide some snaps), so it runs with no window; drawing
// only reads it. A camera is a plain record held in the camera block; its handler is found through its role.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace match {

enum class CameraViewKind : int32_t { Free = 0, Orbit = 1, Direct = 5 };

enum class CameraFollowKind : int32_t { None = 0, Ball = 1, Entity = 2, Object3 = 3, Object4 = 4, Object5 = 5 };

enum class CameraFlag : uint32_t {
    Following = 0x1,
    FollowSet = 0x2,
    PlaceAtOnce = 0x4,
    Flipped = 0x8,
    FieldBounded = 0x10,
    FixedAngles = 0x20,
    AlternativeAngles = 0x40,
};

enum class CameraMessage : int32_t {
    LeaveMode = 0,
    EnterMode = 1,
    Flip = 2,
    Update = 3,
    Activated = 4,
    Unflip = 5,
    Placed = 11,
    Reset = 12,
};

inline constexpr int32_t kCameraRoles = 20;
/// 24-bit binary angles.
inline constexpr int32_t kAngleTurn = 0x1000000;
inline constexpr int32_t kAngleHalfTurn = 0x800000;
inline constexpr int32_t kAngleMask = 0xFFFFFF;

using CameraVec = std::array<float, 3>;
using CameraAngles = std::array<int32_t, 3>;  ///< pitch about x, roll about y, heading about z

/// The base camera's motion: where it is, where it goes, how fast, and how quickly it may change speed. A free camera
/// moves its position and its three angles toward their targets. An orbit camera moves its look-at point toward the
/// follow point, its distance toward the distance setting, and its pitch (angle 0) and heading (angle 2) toward their
/// targets, and stands at that distance from the look-at point, looking at it.
struct CameraMotion {
    CameraVec position;
    CameraAngles angles;
    CameraVec targetPosition;
    CameraAngles targetAngles;
    CameraVec velocity;
    CameraAngles angleVelocity;
    CameraVec rate;  ///< fractions of what is left that the speed may reach in one tick
    CameraVec acceleration;
    CameraAngles angleRate;  ///< fractions of 2^24
    CameraAngles angleAcceleration;
    float orbitDistance;  ///< the orbit's distance setting
    float fieldOfView;    ///< degrees
    float aspect;
    CameraVec lookAt;  ///< the orbit's current look-at point
    CameraVec lookAtVelocity;
    float distance;  ///< the orbit's current distance
    float distanceVelocity;
    float pointRate;
    float pointAcceleration;
    float distanceRate;
    float distanceAcceleration;
};

struct GameCamera {
    CameraMotion motion;
    uint32_t flags;
    CameraViewKind viewKind;
    int32_t role;
    int32_t mode;  ///< -1 while it is made, until its first enter
    int32_t previousMode;
    CameraFollowKind followKind;
    uint32_t followTarget;  ///< a ball index, an entity reference word, or an object index
    uint32_t followTargetCopy;
    int32_t followValue;
    CameraVec followPoint;
    CameraVec offset;
    CameraAngles offsetAngles;
    std::array<uint8_t, 128> roleWorkspace;
};

/// What a camera is made with.
struct CameraCreateRecord {
    CameraViewKind viewKind;
    int32_t role;
    uint32_t entity;  ///< an entity handle, none
    int32_t zero;
};

using CameraMessageHandler = void (*)(GameCamera& camera, CameraMessage message, void* argument);
/// A role's row: its enter installs the handler and the role's settings; its exit undoes them.
struct CameraRoleRow {
    void (*enter)(GameCamera& camera, const CameraCreateRecord& record) = nullptr;
    void (*exit)(GameCamera& camera) = nullptr;
    CameraMessageHandler handler = nullptr;
    CameraViewKind viewKind = CameraViewKind::Free;
};
/// The roles' handlers join their rows as the roles are built; until then a role has no handler.
void SetCameraRoleRow(int32_t role, const CameraRoleRow& row);
[[nodiscard]] const CameraRoleRow& CameraRoleRowOf(int32_t role);

void InitCameraCreateRecord(CameraCreateRecord& record);
[[nodiscard]] CameraViewKind CameraRoleViewKind(int32_t role);
void GameCameraInit(GameCamera& camera, const CameraCreateRecord& record);
/// Makes a game camera: its creation, then the pool's field of view of 45 degrees and the default 4:3 aspect.
void CameraCreate(GameCamera& camera, const CameraCreateRecord& record);
void GameCameraDestroy(GameCamera& camera);
/// Loads the view's matrix stack with the camera's transform (turned by its pitch, roll and heading, then moved by
/// minus its position); false, with the stack untouched, for a view kind that has no view or a stack not made.
[[nodiscard]] bool GameCameraBuildView(size_t viewStack, const GameCamera& camera);
/// Free and orbit views: the step toward the follow point (or straight onto it when asked) of each frame.
void GameCameraFollow(GameCamera& camera);
void GameCameraUpdate(GameCamera& camera);
void GameCameraPlaceNow(GameCamera& camera);
void GameCameraSetFollow(GameCamera& camera, CameraFollowKind kind, uint32_t target, int32_t value);
void GameCameraFollowBall(GameCamera& camera);
void GameCameraSetOffset(GameCamera& camera, const CameraVec& offset);
void GameCameraSetAngles(GameCamera& camera, const CameraAngles& angles, int32_t flagBit);
void GameCameraAddHeading(GameCamera& camera, int32_t delta);
void GameCameraAddPitch(GameCamera& camera, int32_t delta);
void GameCameraSetOneMode(GameCamera& camera, int32_t mode);
[[nodiscard]] int32_t GameCameraMode(const GameCamera& camera);
void GameCameraStop(GameCamera& camera);
void GameCameraSend(GameCamera& camera, CameraMessage message, void* argument);
void GameCameraApplyAngles(GameCamera& camera, const CameraAngles& angles, bool smooth);
[[nodiscard]] bool GameCameraIsFlipped(const GameCamera& camera);
[[nodiscard]] CameraVec GameCameraFollowPoint(GameCamera& camera);
[[nodiscard]] CameraVec GameCameraPlace(const GameCamera& camera, const CameraVec& followPoint);
[[nodiscard]] CameraAngles GameCameraLookAngles(GameCamera& camera);

/// The one point that every camera treats as the ball, which stays where the ball died while it is carried back.
/// The match keeps it in its camera block, so that a replay or a snapshot restores it with the cameras.
struct CameraBallPointState {
    CameraVec point;
    uint8_t ballIndex;  ///< 99 until the first refresh
    std::array<uint8_t, 3> spare;
};
void CameraBallPointRefresh();
[[nodiscard]] CameraVec CameraBallPoint();
[[nodiscard]] CameraVec ClampCameraBallPoint(const CameraVec& point);
void MirrorCameraBallPoint();
void ResetCameraBallPoint();

}  // namespace match
