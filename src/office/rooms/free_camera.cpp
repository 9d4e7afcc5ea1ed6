/*
 * Steers the office camera from one input port and converts between its angles, of which 2^24
 * units make a full turn, and directions in the room. OfficeCameraSetMode picks the port,
 * OfficeFreeCameraInstall puts the input callback on it, and from then on the port's events turn
 * or move the camera directly. The chosen port and the callback it had live in the shared
 * OfficeCamera; the bound input layer is a static here.
 */
#include "office/rooms/free_camera.h"

#include "office/rooms/scene_data.h"

#include <cmath>
#include <numbers>

namespace office {

namespace {

constexpr float kDeadZone = 0.2f;
// Equals 1 / (1 - kDeadZone), so that a full stick still gives 1: (1 - 0.2) * 1.25 = 1. The two
// change together.
constexpr float kDeadZoneSpread = 1.25f;
// The steps and turns count per input event; no frame time enters, so the speed follows how often
// events arrive.
constexpr float kMoveStep = 0.22f;
constexpr float kRiseStep = 0.08f;
constexpr float kTurnDegrees = 4.0f;
constexpr float kPitchDegrees = 2.0f;
constexpr int32_t kQuarterTurn = 0x400000;
constexpr float kDegreesPerTurn = 360.0f;
constexpr float kBinaryTurn = 16777216.0f;

/// The channels of the free camera's input.
enum Channel : uint32_t {
    kStickX = 16,
    kStickY = 17,
    kTurnStickX = 18,
    kTurnStickY = 19,
    kDown = 43,
    kUp = 44,
    kForward = 47,
    kBack = 48,
    kLeft = 49,
    kRight = 50,
    kToggleSet = 54,
    kDownAlt = 55,
    kUpAlt = 56,
};

OfficeInputPorts& Ports()
{
    static OfficeInputPorts ports;
    return ports;
}

// The sum comes in as 64 bits, so that two large 32-bit angles cannot overflow before the mask is
// applied.
int32_t Wrap(int64_t angle)
{
    return static_cast<int32_t>(angle & kBinaryAngleMask);
}

int32_t DegreesToBinary(float degrees)
{
    return static_cast<int32_t>(degrees * kBinaryAnglePerDegree);
}

float BinaryToRadians(int32_t angle)
{
    return static_cast<float>(angle) * 2 * std::numbers::pi_v<float> / kBinaryTurn;
}

// Turns the goal by the same amount, so the gap between the current and the goal heading stays as
// it was.
void TurnHeading(OfficeCamera& camera, float degrees)
{
    const int32_t d = DegreesToBinary(degrees);
    camera.angles[1] = Wrap(int64_t{camera.angles[1]} + d);
    camera.goalAngles[1] = Wrap(int64_t{camera.goalAngles[1]} + d);
}

void TurnPitch(OfficeCamera& camera, float degrees)
{
    camera.angles[0] = Wrap(int64_t{camera.angles[0]} + DegreesToBinary(degrees));
}

/// Moves the camera and its goal by a step across (x) and ahead (y), turned by the camera's heading, and up (z).
void Move(OfficeCamera& camera, float across, float ahead, float up)
{
    // The heading angle turns the other way from the compass heading the stops give (see OfficeAimAngles).
    const float h = -BinaryToRadians(camera.angles[1]);
    // At a heading angle of 0x400000, a quarter turn, h is -π/2 and ahead = 1 becomes (1, 0):
    // ahead runs along +x, across along -y. This has to agree with OfficeCameraForward and
    // OfficeCameraRight, or the flight would not follow the view.
    const std::array<float, 3> step{across * std::cos(h) - ahead * std::sin(h),
                                    across * std::sin(h) + ahead * std::cos(h), up};
    for (size_t axis = 0; axis < 3; ++axis) {
        camera.position[axis] += step[axis];
        camera.goal[axis] += step[axis];
    }
}

}  // namespace

void OfficeSetInputPorts(const OfficeInputPorts& ports)
{
    Ports() = ports;
}

void OfficeCameraSetMode(int32_t mode)
{
    OfficeCamera& camera = OfficeCameraState();
    // Setting the current mode again must not run the rest, which would hand the callback back or
    // reset turnSet in mid-flight.
    if (mode == camera.mode)
        return;
    const OfficeInputPorts& ports = Ports();
    // If the free input never went in, keptCallback holds nothing from this port, so nothing is
    // given back.
    if (camera.mode == kCameraFree && camera.installed) {
        // Installing succeeded on this port once, so it takes the kept callback back as well.
        if (ports.install != nullptr)
            (void)ports.install(camera.freePort, camera.keptCallback);
        camera.installed = false;
        camera.keptCallback = nullptr;
    }
    if (mode == kCameraFree) {
        camera.freePort = 0;
        if (ports.hasDevice != nullptr)
            for (int32_t port = 0; port < kFreeCameraPorts; ++port)
                if (ports.hasDevice(port)) {
                    camera.freePort = port;
                    break;
                }
        camera.turnSet = false;
    }
    camera.mode = mode;
}

int32_t OfficeCameraMode()
{
    return OfficeCameraState().mode;
}

void OfficeCameraSetSnap()
{
    OfficeCameraState().snap = true;
}

void OfficeFreeCameraInstall()
{
    OfficeCamera& camera = OfficeCameraState();
    const OfficeInputPorts& ports = Ports();
    if (camera.mode != kCameraFree || ports.callback == nullptr || ports.install == nullptr)
        return;
    // The update installs every frame; what stands there once the free input is in is not kept, or leaving the
    // mode would hand the port the free input again. A context change in between puts its own callback there,
    // and that one is kept instead.
    const PortCallback found = ports.callback(camera.freePort);
    if (found == &OfficeFreeCameraInput)
        return;
    // A port that refuses the callback keeps its own; the next update tries again.
    if (!ports.install(camera.freePort, &OfficeFreeCameraInput))
        return;
    camera.keptCallback = found;
    camera.installed = true;
}

float FreeCameraRemap(float value)
{
    if (value > kDeadZone)
        return (value - kDeadZone) * kDeadZoneSpread;
    if (value < -kDeadZone)
        return (value + 1) * kDeadZoneSpread - 1;
    return value;
}

void OfficeFreeCameraInput(int32_t /*port*/, uint32_t channel, float value)
{
    OfficeCamera& camera = OfficeCameraState();
    if (camera.mode != kCameraFree)
        return;
    const float v = FreeCameraRemap(value);
    // These channels act the same whichever set is on, so they are handled and return before
    // turnSet is looked at.
    switch (channel) {
    case kTurnStickX:
        TurnHeading(camera, kTurnDegrees * v);
        return;
    case kTurnStickY:
        TurnPitch(camera, -kPitchDegrees * v);
        return;
    case kDown:
    case kDownAlt:
        Move(camera, 0, 0, -v * kRiseStep);
        return;
    case kUp:
    case kUpAlt:
        Move(camera, 0, 0, v * kRiseStep);
        return;
    case kToggleSet:
        // Tests the raw value, as the remapped one carries rounding. Only an exact 1 flips the
        // set, so an event of 0 does not flip it back.
        if (value == 1.0f)
            camera.turnSet = !camera.turnSet;
        return;
    default:
        break;
    }
    if (camera.turnSet) {
        switch (channel) {
        case kStickX:
            TurnHeading(camera, -kTurnDegrees * v);
            break;
        case kStickY:
            TurnPitch(camera, kPitchDegrees * v);
            break;
        case kForward:
            TurnPitch(camera, kPitchDegrees);
            break;
        case kBack:
            TurnPitch(camera, -kPitchDegrees);
            break;
        case kLeft:
            TurnHeading(camera, kTurnDegrees);
            break;
        case kRight:
            TurnHeading(camera, -kTurnDegrees);
            break;
        default:
            break;
        }
        return;
    }
    // A stick at 0.6 is remapped to 0.5 and moves 0.11; a channel that sends 1 moves the whole
    // 0.22.
    const float step = v * kMoveStep;
    switch (channel) {
    case kStickX:
    case kRight:
        Move(camera, step, 0, 0);
        break;
    case kStickY:
    case kForward:
        Move(camera, 0, step, 0);
        break;
    case kBack:
        Move(camera, 0, -step, 0);
        break;
    case kLeft:
        Move(camera, -step, 0, 0);
        break;
    default:
        break;
    }
}

// Looking along +x gives a heading of -90 degrees, which is negated into about a quarter turn. A
// level look has pitch 0 and lands a quarter turn below zero, wrapped; straight down has pitch
// -90, whose negation cancels the quarter turn and leaves 0.
std::array<int32_t, 3> OfficeAimAngles(const std::array<float, 3>& from, const std::array<float, 3>& to)
{
    const float dx = to[0] - from[0];
    const float dy = to[1] - from[1];
    const float dz = to[2] - from[2];
    const float toDegrees = kDegreesPerTurn / (2 * std::numbers::pi_v<float>);
    const float heading = std::atan2(-dx, dy) * toDegrees;
    const float pitch = std::atan2(dz, std::hypot(dx, dy)) * toDegrees;
    // The same binary angles a camera stop of that heading and pitch gives.
    return {Wrap(int64_t{DegreesToBinary(-pitch)} - kQuarterTurn), Wrap(DegreesToBinary(-heading)), 0};
}

void OfficeCameraAim(OfficeCamera& camera)
{
    // With no direction between the points, atan2 would give 0 and swing the camera to a level
    // look along +y.
    if (camera.look == camera.position)
        return;
    camera.angles = OfficeAimAngles(camera.position, camera.look);
    if (camera.lookGoal != camera.goal)
        camera.goalAngles = OfficeAimAngles(camera.goal, camera.lookGoal);
}

std::array<float, 3> OfficeCameraForward(const OfficeCamera& camera)
{
    const float h = -BinaryToRadians(camera.angles[1]);
    // Undoes the quarter turn that OfficeAimAngles takes off: a pitch angle of 0 gives p = -π/2
    // and the direction (0, 0, -1), straight down.
    const float p = -BinaryToRadians(camera.angles[0]) - std::numbers::pi_v<float> / 2;
    return {-std::cos(p) * std::sin(h), std::cos(p) * std::cos(h), std::sin(p)};
}

std::array<float, 3> OfficeCameraRight(const OfficeCamera& camera)
{
    const float h = -BinaryToRadians(camera.angles[1]);
    return {std::cos(h), std::sin(h), 0};
}

bool OfficeCameraViewsByAngles(const OfficeCamera& camera)
{
    return camera.mode == kCameraNormal || camera.mode == kCameraFree || camera.mode == kCameraAngles;
}

}  // namespace office
