// The office camera's modes and its free flight. In the normal mode the camera follows the goals that the rooms'
// camera stops give it; in the free mode one input port steers it directly, its events going to the free camera's
// input instead of the callback that the port had, which comes back when the mode ends. The view is built from the
// camera's angles and position in either mode. Main thread only.
#pragma once

#include "office/rooms/environment.h"

#include <array>
#include <cstdint>

namespace office {

/// What the office asks of the input layer: whether a port has a device, and the event callback a port has or is
/// given (false when the port takes none). Unbound, no port has a device and nothing is installed.
struct OfficeInputPorts {
    bool (*hasDevice)(int32_t port) = nullptr;
    PortCallback (*callback)(int32_t port) = nullptr;
    bool (*install)(int32_t port, PortCallback callback) = nullptr;
};
void OfficeSetInputPorts(const OfficeInputPorts& ports);

inline constexpr int32_t kFreeCameraPorts = 19;
/// A mode whose view, like the normal and free ones, comes from the camera's angles.
inline constexpr int32_t kCameraAngles = 5;

/// Changes the camera's mode. Into the free mode it takes the first port from 0 to 18 that has a device (port 0
/// when none has) and starts with the move set; out of it the port gets back the callback the free camera replaced.
void OfficeCameraSetMode(int32_t mode);
[[nodiscard]] int32_t OfficeCameraMode();
/// The next update jumps to the goals instead of moving toward them.
void OfficeCameraSetSnap();
/// Gives the chosen port the free camera's input, keeping the callback found there; what the update does in the free
/// mode.
void OfficeFreeCameraInstall();
/// The free camera's input on its port: channel (event type) and value; nothing outside the free mode.
void OfficeFreeCameraInput(int32_t port, uint32_t channel, float value);
/// A stick value past the dead zone of ±0.2, spread again over the whole range; values inside come as they are.
[[nodiscard]] float FreeCameraRemap(float value);

/// The pitch and heading (binary angles) that look from one point to another, as the camera stops aim: heading 0
/// looks along +y, pitch 0 straight down; the roll is 0.
[[nodiscard]] std::array<int32_t, 3> OfficeAimAngles(const std::array<float, 3>& from, const std::array<float, 3>& to);
/// Aims the camera at its look point; a look point on the camera keeps the angles it has.
void OfficeCameraAim(OfficeCamera& camera);
/// The unit direction the camera's angles look along.
[[nodiscard]] std::array<float, 3> OfficeCameraForward(const OfficeCamera& camera);
/// The level direction to the right of the camera's heading; it stays level whatever the pitch.
[[nodiscard]] std::array<float, 3> OfficeCameraRight(const OfficeCamera& camera);
/// Whether the camera's view is built from its angles in its current mode.
[[nodiscard]] bool OfficeCameraViewsByAngles(const OfficeCamera& camera);

}  // namespace office
