#include "match/camera/game_camera.h"

#include "match/flow/phases/play_phase.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/replay/replay_recorder.h"
#include "match/world/ball/ball.h"

#include "core/math/angle.h"
#include "core/math/matrix_stack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace match {
namespace {

constexpr float kBallPointLimitX = 95.0f / 3.0f;
constexpr float kBallPointLimitY = 65.0f;
constexpr float kHeldPointReachSquared = 100.0f;
constexpr uint8_t kNoHeldBall = 99;
constexpr float kBoundedLimitX = 35.0f;
constexpr float kBoundedLimitY = 68.0f;
constexpr float kEndZoneEaseStart = 68.0f;
constexpr float kBaseRate = 0.1f;
constexpr float kBaseAcceleration = 0.05f;
constexpr int32_t kBaseAngleRate = 0x400000;
constexpr int32_t kBaseAngleAcceleration = 0x200000;
constexpr int32_t kFixedPitchLow = 0x805B05;
constexpr int32_t kFixedPitchHigh = 0xFFA4FA;
constexpr float kAngleUnitsPerTurn = 16777216.0f;

struct BallPointModule {
    CameraVec point{};
    uint8_t ballIndex = kNoHeldBall;
};
BallPointModule ballPoint;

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

int32_t Wrap(int32_t angle)
{
    return angle & kAngleMask;
}

/// The shorter signed way from a to b.
int32_t AngleDelta(int32_t from, int32_t to)
{
    int32_t d = Wrap(to - from);
    if (d > kAngleHalfTurn)
        d -= kAngleTurn;
    return d;
}

float DistanceSquared2(const CameraVec& a, const CameraVec& b)
{
    const float dx = a[0] - b[0];
    const float dy = a[1] - b[1];
    return dx * dx + dy * dy;
}

int32_t Atan2Angle(float y, float x)
{
    const double turns = std::atan2(static_cast<double>(y), static_cast<double>(x)) / (2.0 * 3.14159265358979323846);
    return Wrap(static_cast<int32_t>(turns * kAngleUnitsPerTurn));
}

double AngleRadians(int32_t angle)
{
    return static_cast<double>(angle) / kAngleUnitsPerTurn * 2.0 * 3.14159265358979323846;
}

/// One tick of the base approach on one value: the speed limit is the rate times what is left, the speed grows by
/// the acceleration times that limit, and a step that would pass the target lands on it and stops.
float ApproachStep(float& value, float target, float& velocity, float rate, float acceleration)
{
    const float left = target - value;
    const float limit = std::fabs(rate * left);
    velocity += (left >= 0 ? 1.0f : -1.0f) * acceleration * limit;
    velocity = std::clamp(velocity, -limit, limit);
    if (std::fabs(velocity) >= std::fabs(left)) {
        value = target;
        velocity = 0;
    } else {
        value += velocity;
    }
    return value;
}

void ApproachAngle(int32_t& angle, int32_t target, int32_t& velocity, int32_t rate, int32_t acceleration)
{
    const float left = static_cast<float>(AngleDelta(angle, target));
    const float limit = std::fabs(left * static_cast<float>(rate) / kAngleUnitsPerTurn);
    float speed = static_cast<float>(velocity) +
                  (left >= 0 ? 1.0f : -1.0f) * limit * static_cast<float>(acceleration) / kAngleUnitsPerTurn;
    speed = std::clamp(speed, -limit, limit);
    if (std::fabs(speed) >= std::fabs(left)) {
        angle = Wrap(target);
        velocity = 0;
    } else {
        angle = Wrap(angle + static_cast<int32_t>(speed));
        velocity = static_cast<int32_t>(speed);
    }
}

void BaseStep(GameCamera& camera)
{
    CameraMotion& m = camera.motion;
    for (size_t axis = 0; axis < 3; ++axis) {
        ApproachStep(m.position[axis], m.targetPosition[axis], m.velocity[axis], m.rate[axis], m.acceleration[axis]);
        ApproachAngle(m.angles[axis], m.targetAngles[axis], m.angleVelocity[axis], m.angleRate[axis],
                      m.angleAcceleration[axis]);
    }
}

void GameCameraSetBaseRates(GameCamera& camera)
{
    CameraMotion& m = camera.motion;
    if (camera.viewKind != CameraViewKind::Free && camera.viewKind != CameraViewKind::Direct &&
        camera.viewKind != CameraViewKind::Orbit)
        return;
    m.rate = {kBaseRate, kBaseRate, kBaseRate};
    m.acceleration = {kBaseAcceleration, kBaseAcceleration, kBaseAcceleration};
    m.angleRate = {kBaseAngleRate, kBaseAngleRate, kBaseAngleRate};
    m.angleAcceleration = {kBaseAngleAcceleration, kBaseAngleAcceleration, kBaseAngleAcceleration};
}

bool FieldMirrored()
{
    return ScrimBlockExists() && ScrimFieldMirrored();
}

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

CameraVec BallFollowPoint(uint32_t index)
{
    if (!BallsExist() || index >= kBallCount)
        return {};
    const PlayPhase phase = CurrentPlayPhase();
    const BallRecord* ball = &BallAt(static_cast<uint8_t>(index));
    if (phase == PlayPhase::PostPlay && !ReplayRecorder::IsBusy(CurrentReplayRecorder()) &&
        ballPoint.ballIndex < kBallCount) {
        ball = &BallAt(ballPoint.ballIndex);
        const CameraVec clamped = ClampCameraBallPoint(BallPosition(*ball));
        if (DistanceSquared2(clamped, ballPoint.point) > kHeldPointReachSquared)
            return ballPoint.point;
    }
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
    if (ScrimOffenseSideFlag() && (phase == PlayPhase::PostPlay || phase == PlayPhase::PrePlay)) {
        const FieldPoint spot = ScrimBallSpot();
        point = {spot.x, spot.y, 0};
    }
    return Mirrored(point);
}

}  // namespace

void SetCameraRoleRow(int32_t role, const CameraRoleRow& row)
{
    if (role >= 0 && role < kCameraRoles)
        CameraRoleTable()[static_cast<size_t>(role)] = row;
}

const CameraRoleRow& CameraRoleRowOf(int32_t role)
{
    return CameraRoleTable()[static_cast<size_t>(std::clamp(role, 0, kCameraRoles - 1))];
}

void InitCameraCreateRecord(CameraCreateRecord& record)
{
    record = {CameraViewKind::Free, 0, kNoEntity, 0};
}

CameraViewKind CameraRoleViewKind(int32_t role)
{
    if (role == 5)
        return CameraViewKind::Orbit;
    if ((role >= 0 && role <= 4) || role == 6 || role == 7 || role == 12)
        return CameraViewKind::Free;
    return CameraViewKind::Direct;
}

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
    GameCameraSend(camera, CameraMessage::LeaveMode, nullptr);
    camera.previousMode = camera.mode;
    camera.mode = 0;
    GameCameraSend(camera, CameraMessage::EnterMode, nullptr);
    SetFlag(camera, CameraFlag::PlaceAtOnce, true);
}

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

CameraVec GameCameraFollowPoint(GameCamera& camera)
{
    CameraVec point = camera.followPoint;
    switch (camera.followKind) {
    case CameraFollowKind::None:
        point = {};
        if (CurrentPlayPhase() == PlayPhase::PrePlay && BallsExist() && CurrentBall() != nullptr) {
            const CameraVec clamped = ClampCameraBallPoint(BallPosition(*CurrentBall()));
            point = DistanceSquared2(clamped, ballPoint.point) > kHeldPointReachSquared ? ballPoint.point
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
    default:
        // Object follows name a presentation object of the scene, which a match without one does not have.
        break;
    }
    camera.followPoint = point;
    return point;
}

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
        if (p[1] < -kEndZoneEaseStart)
            p[2] = std::max(p[2] - (-kEndZoneEaseStart - p[1]) * factor, floor);
        if (p[1] > kEndZoneEaseStart)
            p[2] = std::max(p[2] - (p[1] - kEndZoneEaseStart) * factor, floor);
    }
    p[0] = std::clamp(p[0], -kBoundedLimitX, kBoundedLimitX);
    p[1] = std::clamp(p[1], -kBoundedLimitY, kBoundedLimitY);
    return p;
}

CameraAngles GameCameraLookAngles(GameCamera& camera)
{
    const CameraAngles& offsets = camera.offsetAngles;
    if (Has(camera, CameraFlag::FixedAngles) || camera.followKind == CameraFollowKind::None) {
        CameraAngles angles = offsets;
        const bool flippedFlag = Has(camera, CameraFlag::Flipped);
        if (flippedFlag != FieldMirrored()) {
            if (camera.viewKind == CameraViewKind::Free)
                angles[2] = Wrap(angles[2] - kAngleHalfTurn);
            else
                angles[1] = Wrap(angles[1] + kAngleHalfTurn);
        }
        return {Wrap(angles[0]), Wrap(angles[1]), Wrap(angles[2])};
    }
    if (camera.viewKind == CameraViewKind::Orbit) {
        const int32_t heading = GameCameraIsFlipped(camera) ? -offsets[1] : offsets[1];
        return {Wrap(offsets[0]), 0, Wrap(heading)};
    }
    const CameraVec& t = camera.motion.targetPosition;
    const CameraVec f = GameCameraFollowPoint(camera);
    const int32_t heading = Wrap(Atan2Angle(f[0] - t[0], f[1] - t[1]) + offsets[2]);
    const double h = AngleRadians(heading);
    const auto along = static_cast<float>(std::cos(h) * (f[1] - t[1]) + std::sin(h) * (f[0] - t[0]));
    const int32_t pitch = Wrap(Atan2Angle(f[2] - t[2], along) + offsets[0]);
    return {pitch, Wrap(offsets[1]), heading};
}

void GameCameraPlaceNow(GameCamera& camera)
{
    if (camera.viewKind == CameraViewKind::Direct)
        return;
    CameraMotion& m = camera.motion;
    if (camera.viewKind == CameraViewKind::Free) {
        const CameraVec place = GameCameraPlace(camera, GameCameraFollowPoint(camera));
        m.position = place;
        m.targetPosition = place;
    }
    const CameraAngles angles = GameCameraLookAngles(camera);
    m.angles = angles;
    m.targetAngles = angles;
    m.velocity = {};
    m.angleVelocity = {};
    if (camera.viewKind == CameraViewKind::Free)
        GameCameraSend(camera, CameraMessage::Placed, nullptr);
}

/// A free camera heads for the place it keeps from its follow point, an orbit camera looks at that point; either
/// is put there at once when asked.
void GameCameraFollow(GameCamera& camera)
{
    // An orbit camera looks at its follow point, so the point is brought up to date before it is placed at once; a
    // free camera's placing takes the point itself.
    if (camera.viewKind == CameraViewKind::Orbit)
        (void)GameCameraFollowPoint(camera);  // the point is kept in the record, which is what the orbit reads
    if (Has(camera, CameraFlag::PlaceAtOnce)) {
        GameCameraPlaceNow(camera);
        SetFlag(camera, CameraFlag::PlaceAtOnce, false);
    } else if (camera.viewKind == CameraViewKind::Free) {
        camera.motion.targetPosition = GameCameraPlace(camera, GameCameraFollowPoint(camera));
    }
}

void GameCameraUpdate(GameCamera& camera)
{
    CameraBallPointRefresh();
    if (camera.viewKind == CameraViewKind::Free || camera.viewKind == CameraViewKind::Orbit)
        GameCameraFollow(camera);
    GameCameraSend(camera, CameraMessage::Update, nullptr);
    if (camera.viewKind == CameraViewKind::Free || camera.viewKind == CameraViewKind::Orbit) {
        const CameraAngles angles = GameCameraLookAngles(camera);
        camera.motion.targetAngles[0] = angles[0];
        camera.motion.targetAngles[2] = angles[2];
        if (camera.viewKind == CameraViewKind::Free)
            camera.motion.targetAngles[1] = angles[1];
        BaseStep(camera);
    }
}

void GameCameraSetFollow(GameCamera& camera, CameraFollowKind kind, uint32_t target, int32_t value)
{
    camera.followKind = kind;
    if (kind == CameraFollowKind::None) {
        camera.followTargetCopy = 0;
        camera.followValue = 0;
        SetFlag(camera, CameraFlag::Following, false);
        return;
    }
    if (static_cast<int32_t>(kind) > static_cast<int32_t>(CameraFollowKind::Object5))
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

void GameCameraSetOffset(GameCamera& camera, const CameraVec& offset)
{
    if (camera.viewKind == CameraViewKind::Orbit)
        camera.motion.orbitDistance = offset[0];
    else
        camera.offset = offset;
}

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

void GameCameraAddHeading(GameCamera& camera, int32_t delta)
{
    const size_t index = camera.viewKind == CameraViewKind::Orbit ? 1 : 2;
    camera.offsetAngles[index] = Wrap(camera.offsetAngles[index] + delta);
}

void GameCameraAddPitch(GameCamera& camera, int32_t delta)
{
    int32_t pitch = Wrap(camera.offsetAngles[0] + delta);
    if (Has(camera, CameraFlag::FixedAngles))
        pitch = std::clamp(camera.offsetAngles[0] + delta, kFixedPitchLow, kFixedPitchHigh);
    camera.offsetAngles[0] = pitch;
}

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

void GameCameraStop(GameCamera& camera)
{
    camera.motion.velocity = {};
    camera.motion.angleVelocity = {};
}

void GameCameraApplyAngles(GameCamera& camera, const CameraAngles& angles, bool smooth)
{
    CameraMotion& m = camera.motion;
    if (!smooth) {
        m.angles = {Wrap(angles[0]), Wrap(angles[1]), Wrap(angles[2])};
        m.targetAngles = m.angles;
        return;
    }
    for (size_t axis = 0; axis < 3; ++axis)
        ApproachAngle(m.angles[axis], Wrap(angles[axis]), m.angleVelocity[axis], m.angleRate[axis],
                      m.angleAcceleration[axis]);
}

bool GameCameraIsFlipped(const GameCamera& camera)
{
    return Has(camera, CameraFlag::Flipped) != FieldMirrored();
}

void CameraBallPointRefresh()
{
    if (!BallsExist() || CurrentBall() == nullptr)
        return;
    const CameraVec clamped = ClampCameraBallPoint(BallPosition(*CurrentBall()));
    if (CurrentPlayPhase() == PlayPhase::PostPlay && ballPoint.ballIndex != kNoHeldBall &&
        DistanceSquared2(clamped, ballPoint.point) >= kHeldPointReachSquared)
        return;
    ballPoint.ballIndex = CurrentBallIndex();
    ballPoint.point = clamped;
}

CameraVec CameraBallPoint()
{
    CameraBallPointRefresh();
    if (ballPoint.ballIndex >= kBallCount || !BallsExist())
        return ballPoint.point;
    const CameraVec clamped = ClampCameraBallPoint(BallPosition(BallAt(ballPoint.ballIndex)));
    if (DistanceSquared2(clamped, ballPoint.point) > kHeldPointReachSquared &&
        CurrentPlayPhase() == PlayPhase::PostPlay && !ReplayRecorder::IsBusy(CurrentReplayRecorder()))
        return ballPoint.point;
    return clamped;
}

CameraVec ClampCameraBallPoint(const CameraVec& point)
{
    return {std::clamp(point[0], -kBallPointLimitX, kBallPointLimitX),
            std::clamp(point[1], -kBallPointLimitY, kBallPointLimitY), point[2]};
}

void MirrorCameraBallPoint()
{
    ballPoint.point[0] = -ballPoint.point[0];
    ballPoint.point[1] = -ballPoint.point[1];
}

void ResetCameraBallPoint()
{
    ballPoint = BallPointModule{};
}

}  // namespace match
