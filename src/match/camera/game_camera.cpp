/*
 * Turns a followed ball, entity or scene object into a camera's position and angles, one tick at a
 * time. Each update refreshes the shared ball point, finds the follow point, derives target place
 * from it, lets the role's handler react, then computes target angles and eases the motion toward
 * the targets. Flag PlaceAtOnce replaces the easing with a jump for one update. Roles plug in
 * through a table of rows, so what a mode means lives in their handlers. The ball point is one
 * state for all cameras, kept in the camera block when there is one and in a file-level record
 * otherwise.
 */
#include "match/camera/game_camera.h"
#include "match/camera/camera_block.h"

#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/replay/replay_recorder.h"
#include "match/world/ball/ball.h"

#include "core/math/angle.h"
#include "core/math/matrix_stack.h"
#include "pending/render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace match {
namespace {

constexpr float kBallPointLimitX = 95.0f / 3.0f;
constexpr float kBallPointLimitY = 65.0f;
// Ten units, kept squared so that the distance tests need no square root.
constexpr float kHeldPointReachSquared = 100.0f;
// Must stay at or above kBallCount, because the range tests on the held index are what turn it
// away as a real ball.
constexpr uint8_t kNoHeldBall = 99;
// The limits for the camera itself, wider than the ball limits above, so a bounded camera may
// stand a little outside the area that its ball point is held to.
constexpr float kBoundedLimitX = 35.0f;
constexpr float kBoundedLimitY = 68.0f;
constexpr float kEndZoneEaseStart = 68.0f;
// The base cameras' own rates, which the game cameras' free and direct views then set to their own.
constexpr float kFreeDefaultRate = 0.2f;
constexpr float kFreeDefaultAcceleration = 0.1f;
constexpr int32_t kDefaultAngleRate = 1677721;  // a tenth of the angle left
constexpr int32_t kDefaultAngleAcceleration = 838860;
constexpr float kOrbitDefaultDistance = 4.0f;
constexpr float kOrbitDefaultRate = 0.2f;
constexpr float kOrbitDefaultAcceleration = 0.1f;
constexpr float kBaseRate = 0.1f;
constexpr float kBaseAcceleration = 0.05f;
constexpr int32_t kBaseAngleRate = 0x400000;
constexpr int32_t kBaseAngleAcceleration = 0x200000;
constexpr float kDefaultFieldOfView = 45.0f;
constexpr float kDefaultAspect = 4.0f / 3.0f;
// Both ends lie in the upper half of the turn, which reads as a negative pitch: from just past
// minus half a turn to just short of level.
constexpr int32_t kFixedPitchLow = 0x805B05;
constexpr int32_t kFixedPitchHigh = 0xFFA4FA;
constexpr float kAngleUnitsPerTurn = 16777216.0f;

/// The held point of a camera used with no match camera block (the office scenes, the tests).
CameraBallPointState programBallPoint{{}, kNoHeldBall, {}};

// Looked up afresh at each call, since the camera block can come and go; a reference kept across
// that change would point to the wrong store.
CameraBallPointState& HeldBallPoint()
{
    CameraBallPointState* inBlock = CameraBlockBallPoint();
    return inBlock != nullptr ? *inBlock : programBallPoint;
}

// Built on first use, so a role can add its row whatever the order in which the program's static
// objects start. Rows begin with a view kind but no functions, which is why callers test each
// function pointer.
std::array<CameraRoleRow, kCameraRoles>& CameraRoleTable()
{
    static std::array<CameraRoleRow, kCameraRoles> roles = [] {
        std::array<CameraRoleRow, kCameraRoles> rows{};
        for (int32_t role = 0; role < kCameraRoles; ++role)
            rows[static_cast<size_t>(role)].viewKind = CameraRoleViewKind(role);
        return rows;
    }();
    return roles;
}

bool Has(const GameCamera& camera, CameraFlag flag)
{
    return (camera.flags & static_cast<uint32_t>(flag)) != 0;
}

void SetFlag(GameCamera& camera, CameraFlag flag, bool on)
{
    if (on)
        camera.flags |= static_cast<uint32_t>(flag);
    else
        camera.flags &= ~static_cast<uint32_t>(flag);
}

// The mask also brings negative sums into range: -0x400000, a quarter turn back, becomes 0xC00000.
int32_t Wrap(int32_t angle)
{
    return angle & kAngleMask;
}

/// The shorter signed way from a to b.
int32_t AngleDelta(int32_t from, int32_t to)
{
    // From 0xF00000 to 0x100000 the masked difference is 0x200000, an eighth of a turn forward
    // across zero. The reverse gives 0xE00000, which is over half a turn and so becomes -0x200000.
    // Exactly half a turn stays positive.
    int32_t d = Wrap(to - from);
    if (d > kAngleHalfTurn)
        d -= kAngleTurn;
    return d;
}

// Height is left out, so a ball high in the air above the held point still counts as near it.
float DistanceSquared2(const CameraVec& a, const CameraVec& b)
{
    const float dx = a[0] - b[0];
    const float dy = a[1] - b[1];
    return dx * dx + dy * dy;
}

// Callers pass the across-field difference as y and the up-field one as x, which makes heading 0
// look up the field. A result of minus a quarter turn wraps to 0xC00000, and two zero arguments
// give 0.
int32_t Atan2Angle(float y, float x)
{
    const double turns = std::atan2(static_cast<double>(y), static_cast<double>(x)) / (2.0 * 3.14159265358979323846);
    return Wrap(static_cast<int32_t>(turns * kAngleUnitsPerTurn));
}

double AngleRadians(int32_t angle)
{
    return static_cast<double>(angle) / kAngleUnitsPerTurn * 2.0 * 3.14159265358979323846;
}

/// One tick of the base approach of a value: the speed toward the target may reach the rate times what is left and
/// grows by the acceleration times that limit; a step that reaches or passes the target lands on it and stops.
bool CameraApproachScalar(float& current, float& velocity, float target, float rate, float acceleration)
{
    const float left = target - current;
    const float sign = left >= 0 ? 1.0f : -1.0f;
    const float limit = std::fabs(left) * rate;
    // The speed is measured along the way to the target, so one left over from an earlier target
    // on the other side counts as negative and is worked off gradually. From rest with 10 left,
    // rate 0.1 and acceleration 0.05, the limit is 1 and the first step 0.05; the next has 9.95
    // left and reaches 0.05 + 0.04975 = 0.09975.
    const float toward = std::min(velocity * sign + limit * acceleration, limit);
    velocity = toward * sign;
    current += velocity;
    if ((sign > 0 && current >= target) || (sign < 0 && current <= target)) {
        current = target;
        velocity = 0;
        return true;
    }
    return false;
}

/// The same for a 24-bit angle, the shorter way round, with the rate and the acceleration as fractions of 2^24.
bool CameraApproachAngle(int32_t& angle, int32_t& velocity, int32_t target, int32_t rate, int32_t acceleration)
{
    const auto left = static_cast<float>(AngleDelta(angle, target));
    const float sign = left >= 0 ? 1.0f : -1.0f;
    const float limit = std::fabs(left) * static_cast<float>(rate) / kAngleUnitsPerTurn;
    const float toward = std::min(
        static_cast<float>(velocity) * sign + limit * static_cast<float>(acceleration) / kAngleUnitsPerTurn, limit);
    // Arrival is tested before the step is taken, unlike in the scalar version: once the angle has
    // wrapped, comparing it with the target would no longer tell whether it was passed.
    if (toward >= std::fabs(left)) {
        angle = Wrap(target);
        velocity = 0;
        return true;
    }
    velocity = static_cast<int32_t>(toward * sign);
    angle = Wrap(angle + velocity);
    return false;
}

void FreeCameraStep(GameCamera& camera)
{
    CameraMotion& m = camera.motion;
    // Whether an axis has arrived is not needed: an arrived axis stays on its target in every later step.
    for (size_t axis = 0; axis < 3; ++axis) {
        (void)CameraApproachScalar(m.position[axis], m.velocity[axis], m.targetPosition[axis], m.rate[axis],
                                   m.acceleration[axis]);
        (void)CameraApproachAngle(m.angles[axis], m.angleVelocity[axis], m.targetAngles[axis], m.angleRate[axis],
                                  m.angleAcceleration[axis]);
    }
}

/// The orbit camera stands at its distance from the look-at point, back along the way that its pitch and heading
/// look (heading 0 looks up the field, a quarter turn across it; a pitch below zero looks down).
void OrbitCameraPlace(CameraMotion& m)
{
    // With pitch 0xE00000 (an eighth of a turn down), heading 0 and distance 10, the camera stands
    // about 7.07 behind the look-at point and 7.07 above it.
    const double pitch = AngleRadians(m.angles[0]);
    const double heading = AngleRadians(m.angles[2]);
    const double across = std::cos(pitch) * std::sin(heading);
    const double along = std::cos(pitch) * std::cos(heading);
    const double up = std::sin(pitch);
    m.position = {m.lookAt[0] - static_cast<float>(across * m.distance),
                  m.lookAt[1] - static_cast<float>(along * m.distance),
                  m.lookAt[2] - static_cast<float>(up * m.distance)};
}

void OrbitCameraStep(GameCamera& camera)
{
    CameraMotion& m = camera.motion;
    // Whether the look-at, the distance or an angle has arrived is not needed: the orbit is placed from them either
    // way.
    for (size_t axis = 0; axis < 3; ++axis)
        (void)CameraApproachScalar(m.lookAt[axis], m.lookAtVelocity[axis], camera.followPoint[axis], m.pointRate,
                                   m.pointAcceleration);
    (void)CameraApproachScalar(m.distance, m.distanceVelocity, m.orbitDistance, m.distanceRate, m.distanceAcceleration);
    // Angle 1, the roll, is skipped: an orbit's targets are written for pitch and heading only.
    for (const size_t axis : {size_t{0}, size_t{2}})
        (void)CameraApproachAngle(m.angles[axis], m.angleVelocity[axis], m.targetAngles[axis], m.angleRate[axis],
                                  m.angleAcceleration[axis]);
    // Placed last, so that the position agrees with the look-at point, distance and angles of this
    // same tick.
    OrbitCameraPlace(m);
}

/// The orbit camera is put on its targets at once.
void OrbitCameraSnap(GameCamera& camera)
{
    CameraMotion& m = camera.motion;
    // Takes the follow point as stored, so the caller must have refreshed it beforehand.
    m.lookAt = camera.followPoint;
    m.distance = m.orbitDistance;
    m.angles[0] = m.targetAngles[0];
    m.angles[2] = m.targetAngles[2];
    // Speeds left standing would push the next eased step away from the place just taken.
    m.lookAtVelocity = {};
    m.distanceVelocity = 0;
    m.angleVelocity = {};
    OrbitCameraPlace(m);
}

// Needs viewKind to be set already. Without these values a cleared camera would have zero rates,
// and the approach functions would then never start it moving from rest.
void GameCameraSetBaseRates(GameCamera& camera)
{
    CameraMotion& m = camera.motion;
    switch (camera.viewKind) {
    case CameraViewKind::Free:
    case CameraViewKind::Direct:
        m.rate = {kFreeDefaultRate, kFreeDefaultRate, kFreeDefaultRate};
        m.acceleration = {kFreeDefaultAcceleration, kFreeDefaultAcceleration, kFreeDefaultAcceleration};
        m.rate = {kBaseRate, kBaseRate, kBaseRate};
        m.acceleration = {kBaseAcceleration, kBaseAcceleration, kBaseAcceleration};
        m.angleRate = {kBaseAngleRate, kBaseAngleRate, kBaseAngleRate};
        m.angleAcceleration = {kBaseAngleAcceleration, kBaseAngleAcceleration, kBaseAngleAcceleration};
        return;
    case CameraViewKind::Orbit:
        m.orbitDistance = kOrbitDefaultDistance;
        m.pointRate = kOrbitDefaultRate;
        m.pointAcceleration = kOrbitDefaultAcceleration;
        m.distanceRate = kOrbitDefaultRate;
        m.distanceAcceleration = kOrbitDefaultAcceleration;
        m.angleRate = {kDefaultAngleRate, kDefaultAngleRate, kDefaultAngleRate};
        m.angleAcceleration = {kDefaultAngleAcceleration, kDefaultAngleAcceleration, kDefaultAngleAcceleration};
        return;
    }
}

// The block is tested first, so cameras used without a scrimmage block count the field as not
// mirrored.
bool FieldMirrored()
{
    return ScrimBlockExists() && ScrimFieldMirrored();
}

// Negating both x and y is a half turn about the field's centre, not a reflection, so left and
// right keep their relation; height is unaffected.
CameraVec Mirrored(CameraVec p)
{
    if (FieldMirrored()) {
        p[0] = -p[0];
        p[1] = -p[1];
    }
    return p;
}

CameraVec BallPosition(const BallRecord& ball)
{
    return {ball.position.x, ball.position.y, ball.position.z};
}

// Chooses which ball to show for the phase, then which point stands for it: its holder, its own
// clamped position, or the spot of the ball. An index out of range, or no balls, gives the field's
// centre.
CameraVec BallFollowPoint(uint32_t index)
{
    if (!BallsExist() || index >= kBallCount)
        return {};
    const PlayPhase phase = CurrentPlayPhase();
    const BallRecord* ball = &BallAt(static_cast<uint8_t>(index));
    // After the play the held ball takes the place of the requested one. With the point held at
    // (10, 20) and the ball now at (10, 31), the squared distance is 121 and the view stays on the
    // held point; at (10, 29) it is 81 and the ball is followed. A busy replay recorder turns this
    // off, so the requested ball is followed.
    if (phase == PlayPhase::PostPlay && !ReplayRecorder::IsBusy(CurrentReplayRecorder()) &&
        HeldBallPoint().ballIndex < kBallCount) {
        ball = &BallAt(HeldBallPoint().ballIndex);
        const CameraVec clamped = ClampCameraBallPoint(BallPosition(*ball));
        if (DistanceSquared2(clamped, HeldBallPoint().point) > kHeldPointReachSquared)
            return HeldBallPoint().point;
    }
    // Before the snap a ball lying on its spot is preferred to the requested one. The first such
    // ball wins, and if there is none the requested ball stays.
    if (phase == PlayPhase::PrePlay && ball->state != static_cast<int32_t>(BallState::Spotted))
        for (uint8_t i = 0; i < kBallCount; ++i)
            if (BallAt(i).state == static_cast<int32_t>(BallState::Spotted)) {
                ball = &BallAt(i);
                break;
            }
    CameraVec point{};
    if (const FieldEntity* holder = BallHolder(ball))
        point = {holder->position.x, holder->position.y, holder->position.z};
    else
        point = ClampCameraBallPoint(BallPosition(*ball));
    // Overrides holder and ball alike between plays, at ground height. It comes before the
    // mirroring, so the spot is turned with the field like the other points.
    if (ScrimOffenseSideFlag() && (phase == PlayPhase::PostPlay || phase == PlayPhase::PrePlay)) {
        const FieldPoint spot = ScrimBallSpot();
        point = {spot.x, spot.y, 0};
    }
    return Mirrored(point);
}

}  // namespace

// Replaces the whole row, including the view kind filled in at the start, so the new row must
// carry its own. A role out of range is ignored.
void SetCameraRoleRow(int32_t role, const CameraRoleRow& row)
{
    if (role >= 0 && role < kCameraRoles)
        CameraRoleTable()[static_cast<size_t>(role)] = row;
}

// Clamps instead of failing: role -1 reads row 0 and role 25 reads row 19, so the reference is
// always to a real row.
const CameraRoleRow& CameraRoleRowOf(int32_t role)
{
    return CameraRoleTable()[static_cast<size_t>(std::clamp(role, 0, kCameraRoles - 1))];
}

void InitCameraCreateRecord(CameraCreateRecord& record)
{
    record = {CameraViewKind::Free, 0, kNoEntity, 0};
}

// Numbers outside the table also come out as Direct.
CameraViewKind CameraRoleViewKind(int32_t role)
{
    if (role == 5)
        return CameraViewKind::Orbit;
    if ((role >= 0 && role <= 4) || role == 6 || role == 7 || role == 12)
        return CameraViewKind::Free;
    return CameraViewKind::Direct;
}

// The order matters. Base rates come before the role's enter, so that a role can replace them. The
// follow state is cleared after it, so a target chosen in enter is lost; the EnterMode handler,
// which runs later, is the place to choose one.
void GameCameraInit(GameCamera& camera, const CameraCreateRecord& record)
{
    std::memset(&camera, 0, sizeof(camera));
    camera.viewKind = record.viewKind;
    GameCameraSetBaseRates(camera);
    camera.role = record.role;
    camera.mode = -1;
    if (const CameraRoleRow& row = CameraRoleRowOf(camera.role); row.enter != nullptr)
        row.enter(camera, record);
    camera.followKind = CameraFollowKind::None;
    camera.followTargetCopy = 0;
    camera.followValue = 0;
    SetFlag(camera, CameraFlag::Following, false);
    // The handler sees mode -1 here, the sign that no mode was entered before; previousMode then
    // keeps that -1 for the EnterMode message.
    GameCameraSend(camera, CameraMessage::LeaveMode, nullptr);
    camera.previousMode = camera.mode;
    camera.mode = 0;
    GameCameraSend(camera, CameraMessage::EnterMode, nullptr);
    // Makes the first follow of a free or orbit camera jump to its place instead of gliding in
    // from the field's centre.
    SetFlag(camera, CameraFlag::PlaceAtOnce, true);
}

// The lens values must follow GameCameraInit, which clears the record. They also overwrite any
// field of view or aspect that the role set while it was entered.
void CameraCreate(GameCamera& camera, const CameraCreateRecord& record)
{
    GameCameraInit(camera, record);
    camera.motion.fieldOfView = kDefaultFieldOfView;
    camera.motion.aspect = kDefaultAspect;
}

// Runs the role's exit only; the record keeps its contents, and freeing or reusing the slot is up
// to the caller.
void GameCameraDestroy(GameCamera& camera)
{
    if (const CameraRoleRow& row = CameraRoleRowOf(camera.role); row.exit != nullptr)
        row.exit(camera);
}

bool GameCameraBuildView(size_t viewStack, const GameCamera& camera)
{
    if (camera.viewKind != CameraViewKind::Free && camera.viewKind != CameraViewKind::Orbit &&
        camera.viewKind != CameraViewKind::Direct)
        return false;
    if (core::MatStackSelect(viewStack) == nullptr || core::MatStackTop() == nullptr)
        return false;
    const CameraMotion& m = camera.motion;
    core::MatStackReset();
    core::MatStackRotX(m.angles[0]);
    core::MatStackRotY(m.angles[1]);
    core::MatStackRotZ(m.angles[2]);
    core::MatStackTranslate({-m.position[0], -m.position[1], -m.position[2]});
    return true;
}

void GameCameraSend(GameCamera& camera, CameraMessage message, void* argument)
{
    if (const CameraRoleRow& row = CameraRoleRowOf(camera.role); row.handler != nullptr)
        row.handler(camera, message, argument);
}

// Besides returning the point it stores it in the record, which orbit cameras then read as their
// look-at target. Starting from the stored point means that an entity or object that can't be
// found leaves the camera on its last one.
CameraVec GameCameraFollowPoint(GameCamera& camera)
{
    CameraVec point = camera.followPoint;
    switch (camera.followKind) {
    case CameraFollowKind::None:
        point = {};
        // With no target the camera still watches the current ball before the snap; in other
        // phases the point is the field's centre.
        if (CurrentPlayPhase() == PlayPhase::PrePlay && BallsExist() && CurrentBall() != nullptr) {
            const CameraVec clamped = ClampCameraBallPoint(BallPosition(*CurrentBall()));
            point = DistanceSquared2(clamped, HeldBallPoint().point) > kHeldPointReachSquared ? HeldBallPoint().point
                                                                                              : Mirrored(clamped);
        }
        break;
    case CameraFollowKind::Ball:
        point = BallFollowPoint(camera.followTarget);
        break;
    case CameraFollowKind::Entity:
        if (const FieldEntity* entity = EntityFromHandle(camera.followTarget))
            point = Mirrored({entity->position.x, entity->position.y, entity->position.z});
        break;
    case CameraFollowKind::Object3:
    case CameraFollowKind::Object4:
    case CameraFollowKind::Object5:
        // An object of the scene, whose position is not mirrored; one the scene does not know keeps the last point.
        if (const std::optional<CameraVec> at = pending::SceneObjectPosition(camera.followTarget))
            point = *at;
        break;
    default:
        break;
    }
    camera.followPoint = point;
    return point;
}

// Offsets x and y are relative to the follow point, but offset z is the height itself, so a ball
// in flight doesn't lift the camera.
CameraVec GameCameraPlace(const GameCamera& camera, const CameraVec& followPoint)
{
    CameraVec offset = camera.offset;
    if (GameCameraIsFlipped(camera)) {
        offset[0] = -offset[0];
        offset[1] = -offset[1];
    }
    CameraVec p = {followPoint[0] + offset[0], followPoint[1] + offset[1], offset[2]};
    if (!Has(camera, CameraFlag::FieldBounded))
        return p;
    if (camera.role != 3) {
        float factor = 20.0f / 29.0f;
        float floor = 3.3f;
        if (camera.role == 0 && camera.mode == 2) {
            factor = 0.5f;
        } else if (ScrimBlockExists() && ScrimDown() == kDownKickOff) {
            factor = 1.0f / 3.0f;
            floor = 5.0f;
        }
        // Lowers the camera by how far it would stand beyond the limit, so this must come before y
        // is clamped. With offset z 25 and y at 97, the overshoot of 29 times 20/29 takes off 20
        // and leaves 5. The floor also lifts a camera that was already below it.
        if (p[1] < -kEndZoneEaseStart)
            p[2] = std::max(p[2] - (-kEndZoneEaseStart - p[1]) * factor, floor);
        if (p[1] > kEndZoneEaseStart)
            p[2] = std::max(p[2] - (p[1] - kEndZoneEaseStart) * factor, floor);
    }
    p[0] = std::clamp(p[0], -kBoundedLimitX, kBoundedLimitX);
    p[1] = std::clamp(p[1], -kBoundedLimitY, kBoundedLimitY);
    return p;
}

// The order of the result depends on the view kind: pitch, roll, heading for a free camera, but
// pitch, heading for an orbit, whose callers must move element 1 into angle 2.
CameraAngles GameCameraLookAngles(GameCamera& camera)
{
    const CameraAngles& offsets = camera.offsetAngles;
    if (Has(camera, CameraFlag::FixedAngles) || camera.followKind == CameraFollowKind::None) {
        CameraAngles angles = offsets;
        const bool flippedFlag = Has(camera, CameraFlag::Flipped);
        // Flipped camera on a mirrored field: the two half turns cancel, so only a difference
        // between them turns the heading.
        if (flippedFlag != FieldMirrored()) {
            if (camera.viewKind == CameraViewKind::Free)
                angles[2] = Wrap(angles[2] - kAngleHalfTurn);
            else
                angles[1] = Wrap(angles[1] + kAngleHalfTurn);
        }
        return {Wrap(angles[0]), Wrap(angles[1]), Wrap(angles[2])};
    }
    // An orbit view's angles are its pitch and heading, in that order, as its record keeps them.
    if (camera.viewKind == CameraViewKind::Orbit) {
        int32_t base = 0;
        if (camera.followKind == CameraFollowKind::Object3)
            if (const std::optional<int32_t> facing = pending::SceneObjectFacing(camera.followTarget))
                base = *facing;
        // Flipping swings the camera to the other side of the object's facing: base 0 with offset
        // 0x200000 gives 0xE00000.
        const int32_t heading = GameCameraIsFlipped(camera) ? base - offsets[1] : base + offsets[1];
        return {Wrap(offsets[0]), Wrap(heading), 0};
    }
    // Aims from the target position rather than the current one, so the wanted angles don't shift
    // while the camera is still easing into place. That position must therefore be set first.
    const CameraVec& t = camera.motion.targetPosition;
    const CameraVec f = GameCameraFollowPoint(camera);
    const int32_t heading = Wrap(Atan2Angle(f[0] - t[0], f[1] - t[1]) + offsets[2]);
    const double h = AngleRadians(heading);
    // Distance to the point measured along the heading, which with a heading offset is less than
    // the straight distance. From (0, -10, 10) toward the origin with no offsets, heading is 0,
    // this is 10, and the pitch is 0xE00000, an eighth of a turn down.
    const auto along = static_cast<float>(std::cos(h) * (f[1] - t[1]) + std::sin(h) * (f[0] - t[0]));
    const int32_t pitch = Wrap(Atan2Angle(f[2] - t[2], along) + offsets[0]);
    return {pitch, Wrap(offsets[1]), heading};
}

// Leaves PlaceAtOnce as it is and does nothing for a direct view. The Placed message goes to free
// cameras only.
void GameCameraPlaceNow(GameCamera& camera)
{
    CameraMotion& m = camera.motion;
    if (camera.viewKind == CameraViewKind::Free) {
        const CameraVec place = GameCameraPlace(camera, GameCameraFollowPoint(camera));
        m.position = place;
        // Has to be written before the look angles are asked for, as they are measured from it.
        m.targetPosition = place;
        const CameraAngles angles = GameCameraLookAngles(camera);
        m.angles = angles;
        m.targetAngles = angles;
        m.velocity = {};
        m.angleVelocity = {};
        GameCameraSend(camera, CameraMessage::Placed, nullptr);
    } else if (camera.viewKind == CameraViewKind::Orbit) {
        // An orbit uses the follow point already in the record; GameCameraFollow refreshes it just
        // before calling here.
        const CameraAngles angles = GameCameraLookAngles(camera);
        m.targetAngles[0] = angles[0];
        m.targetAngles[2] = angles[1];
        OrbitCameraSnap(camera);
    }
}

/// A free camera heads for the place it keeps from its follow point, an orbit camera looks at that point; either
/// is put there at once when asked.
void GameCameraFollow(GameCamera& camera)
{
    if (camera.viewKind == CameraViewKind::Free) {
        if (!Has(camera, CameraFlag::PlaceAtOnce)) {
            camera.motion.targetPosition = GameCameraPlace(camera, GameCameraFollowPoint(camera));
        } else {
            GameCameraPlaceNow(camera);
            // Cleared after the placing, so a Placed handler that sets the flag again has no
            // effect.
            SetFlag(camera, CameraFlag::PlaceAtOnce, false);
        }
    } else if (camera.viewKind == CameraViewKind::Orbit) {
        // The orbit's look-at target is the follow point, which the call stores in the record; its copy is not needed.
        (void)GameCameraFollowPoint(camera);
        if (Has(camera, CameraFlag::PlaceAtOnce)) {
            GameCameraPlaceNow(camera);
            SetFlag(camera, CameraFlag::PlaceAtOnce, false);
        }
    }
}

// A direct view gets only the ball point refresh and its role's Update message; any motion must
// come from that handler.
void GameCameraUpdate(GameCamera& camera)
{
    CameraBallPointRefresh();
    if (camera.viewKind == CameraViewKind::Free || camera.viewKind == CameraViewKind::Orbit)
        GameCameraFollow(camera);
    // Sent between placing and aiming, so a handler's change to the target position or the angle
    // offsets counts in this same tick.
    GameCameraSend(camera, CameraMessage::Update, nullptr);
    CameraMotion& m = camera.motion;
    if (camera.viewKind == CameraViewKind::Free) {
        m.targetAngles = GameCameraLookAngles(camera);
        FreeCameraStep(camera);
    } else if (camera.viewKind == CameraViewKind::Orbit) {
        const CameraAngles angles = GameCameraLookAngles(camera);
        m.targetAngles[0] = angles[0];
        m.targetAngles[2] = angles[1];
        OrbitCameraStep(camera);
    }
    // The attached view's screen scale of 4 is the drawn scene's, set where the view is drawn.
}

// None keeps followTarget and FollowSet as they were and clears the rest, so FollowSet tells that
// a target was once given, Following that there is one now.
void GameCameraSetFollow(GameCamera& camera, CameraFollowKind kind, uint32_t target, int32_t value)
{
    camera.followKind = kind;
    if (kind == CameraFollowKind::None) {
        camera.followTargetCopy = 0;
        camera.followValue = 0;
        SetFlag(camera, CameraFlag::Following, false);
        return;
    }
    if (static_cast<int32_t>(kind) < static_cast<int32_t>(CameraFollowKind::Ball) ||
        static_cast<int32_t>(kind) > static_cast<int32_t>(CameraFollowKind::Object5))
        return;
    camera.followValue = value;
    camera.followTarget = target;
    camera.followTargetCopy = target;
    SetFlag(camera, CameraFlag::Following, true);
    SetFlag(camera, CameraFlag::FollowSet, true);
}

void GameCameraFollowBall(GameCamera& camera)
{
    GameCameraSetFollow(camera, CameraFollowKind::Ball, CurrentBallIndex(), 0);
}

// For an orbit the first element is the distance and the other two are ignored. The current
// distance isn't touched, so the change is eased in.
void GameCameraSetOffset(GameCamera& camera, const CameraVec& offset)
{
    if (camera.viewKind == CameraViewKind::Orbit)
        camera.motion.orbitDistance = offset[0];
    else
        camera.offset = offset;
}

// flagBit is a bit number, not a mask: 5 sets FixedAngles (0x20), 6 sets AlternativeAngles (0x40),
// and a negative number leaves both cleared. Other bits from 0 to 31 are set as given but aren't
// cleared first.
void GameCameraSetAngles(GameCamera& camera, const CameraAngles& angles, int32_t flagBit)
{
    SetFlag(camera, CameraFlag::FixedAngles, false);
    SetFlag(camera, CameraFlag::AlternativeAngles, false);
    if (flagBit >= 0 && flagBit < 32)
        camera.flags |= 1u << static_cast<uint32_t>(flagBit);
    if (camera.viewKind == CameraViewKind::Orbit) {
        camera.offsetAngles[0] = Wrap(angles[0]);
        camera.offsetAngles[1] = Wrap(angles[1]);
    } else {
        camera.offsetAngles = {Wrap(angles[0]), Wrap(angles[1]), Wrap(angles[2])};
    }
}

// An orbit keeps its heading in offset 1, the other kinds in offset 2.
void GameCameraAddHeading(GameCamera& camera, int32_t delta)
{
    const size_t index = camera.viewKind == CameraViewKind::Orbit ? 1 : 2;
    camera.offsetAngles[index] = Wrap(camera.offsetAngles[index] + delta);
}

void GameCameraAddPitch(GameCamera& camera, int32_t delta)
{
    int32_t pitch = Wrap(camera.offsetAngles[0] + delta);
    // Clamps the sum before wrapping. From 0xFFA000, adding 0x10000 gives 0x100A000, which stops
    // at the upper limit; wrapped first it would be 0xA000 and jump to the lower one.
    if (Has(camera, CameraFlag::FixedAngles))
        pitch = std::clamp(camera.offsetAngles[0] + delta, kFixedPitchLow, kFixedPitchHigh);
    camera.offsetAngles[0] = pitch;
}

// The handler leaves while mode still holds the old value and enters with the new one in place.
// Setting the mode it already has sends both messages too, and makes previousMode equal to mode.
void GameCameraSetOneMode(GameCamera& camera, int32_t mode)
{
    GameCameraSend(camera, CameraMessage::LeaveMode, nullptr);
    camera.previousMode = camera.mode;
    camera.mode = mode;
    GameCameraSend(camera, CameraMessage::EnterMode, nullptr);
}

int32_t GameCameraMode(const GameCamera& camera)
{
    return camera.mode;
}

// Targets stay, so the next update starts easing toward them again from rest.
void GameCameraStop(GameCamera& camera)
{
    CameraMotion& m = camera.motion;
    if (camera.viewKind == CameraViewKind::Free) {
        m.velocity = {};
        m.angleVelocity = {};
    } else if (camera.viewKind == CameraViewKind::Orbit) {
        m.lookAtVelocity = {};
        m.distanceVelocity = 0;
        m.angleVelocity = {};
    }
}

// The smooth turn doesn't write targetAngles, and a free camera's next update steps toward its own
// computed angles, so this holds only for a camera whose update doesn't turn it. The direct way
// keeps the angle speeds.
void GameCameraApplyAngles(GameCamera& camera, const CameraAngles& angles, bool smooth)
{
    CameraMotion& m = camera.motion;
    if (!smooth) {
        m.angles = {Wrap(angles[0]), Wrap(angles[1]), Wrap(angles[2])};
        m.targetAngles = m.angles;
        return;
    }
    // Whether an angle has arrived is not needed: the next turn steps on from wherever it stands.
    for (size_t axis = 0; axis < 3; ++axis)
        (void)CameraApproachAngle(m.angles[axis], m.angleVelocity[axis], Wrap(angles[axis]), m.angleRate[axis],
                                  m.angleAcceleration[axis]);
}

// True when exactly one of the two holds; a flipped camera on a mirrored field counts as not
// flipped.
bool GameCameraIsFlipped(const GameCamera& camera)
{
    return Has(camera, CameraFlag::Flipped) != FieldMirrored();
}

// In PostPlay each call compares the ball with the last held point: smaller moves carry the point
// along, while a jump of ten units or more, such as (0, 0) to (6, 8), leaves point and index
// alone. In other phases the current ball is taken every time.
void CameraBallPointRefresh()
{
    if (!BallsExist() || CurrentBall() == nullptr)
        return;
    const CameraVec clamped = ClampCameraBallPoint(BallPosition(*CurrentBall()));
    CameraBallPointState& held = HeldBallPoint();
    // A point never taken is not where a ball came to rest: the first refresh takes the ball, whatever the phase.
    if (CurrentPlayPhase() == PlayPhase::PostPlay && held.ballIndex != kNoHeldBall &&
        DistanceSquared2(clamped, held.point) >= kHeldPointReachSquared)
        return;
    held.ballIndex = CurrentBallIndex();
    held.point = clamped;
}

// Prefers the held ball's live position and falls back to the held point when that ball is far off
// after the play and no replay is busy. The result isn't mirrored.
CameraVec CameraBallPoint()
{
    CameraBallPointRefresh();
    if (HeldBallPoint().ballIndex >= kBallCount || !BallsExist())
        return HeldBallPoint().point;
    const CameraVec clamped = ClampCameraBallPoint(BallPosition(BallAt(HeldBallPoint().ballIndex)));
    if (DistanceSquared2(clamped, HeldBallPoint().point) > kHeldPointReachSquared &&
        CurrentPlayPhase() == PlayPhase::PostPlay && !ReplayRecorder::IsBusy(CurrentReplayRecorder()))
        return HeldBallPoint().point;
    return clamped;
}

CameraVec ClampCameraBallPoint(const CameraVec& point)
{
    return {std::clamp(point[0], -kBallPointLimitX, kBallPointLimitX),
            std::clamp(point[1], -kBallPointLimitY, kBallPointLimitY), point[2]};
}

// Turns the held point by half a turn in place; calling it twice restores the point.
void MirrorCameraBallPoint()
{
    HeldBallPoint().point[0] = -HeldBallPoint().point[0];
    HeldBallPoint().point[1] = -HeldBallPoint().point[1];
}

// The index 99 makes the next refresh take the current ball even in PostPlay, where the zeroed
// point would otherwise be held against any ball ten units or more from the centre.
void ResetCameraBallPoint()
{
    HeldBallPoint() = {{}, kNoHeldBall, {}};
}

}  // namespace match
