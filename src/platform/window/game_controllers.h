// The host's game controllers: every attached pad that the host knows how to lay out as a standard controller,
// opened as it arrives and let go as it leaves, so that pads may be plugged in and pulled out while the game runs.
// Each pad reads as buttons and axes in one fixed layout, whatever its maker's own. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

/// The buttons of a pad, in the order its state holds them.
enum class PadButton : uint8_t {
    West = 0,
    South = 1,
    North = 2,
    East = 3,
    LeftShoulder = 4,
    RightShoulder = 5,
    LeftTrigger = 6,  ///< the trigger read as a button: down past half its travel
    RightTrigger = 7,
    Back = 8,
    Start = 9,
    LeftStick = 10,
    RightStick = 11,
    Guide = 12,
    Up = 13,
    Down = 14,
    Left = 15,
    Right = 16,
};
inline constexpr size_t kPadButtons = 17;

/// The axes of a pad, in the order its state holds them. Sticks run from -32768 to 32767, down and right
/// positive; triggers from 0 to 32767. Axes 5 and 6 are held for sticks that no standard pad has.
enum class PadAxis : uint8_t { LeftX = 0, LeftY = 1, RightX = 2, LeftTrigger = 3, RightTrigger = 4, RightY = 7 };
inline constexpr size_t kPadAxes = 8;

/// A pad as the host names it while it stays attached; a pad plugged in again gets a new id.
using HostPadId = int32_t;
inline constexpr HostPadId kNoHostPad = -1;

struct HostPadState {
    std::array<bool, kPadButtons> buttons{};
    std::array<int16_t, kPadAxes> axes{};
    /// Bit n set when the pad has axis n.
    uint32_t axesOffered = 0;
};

/// Keeps the host's controller support up while it lives; the pads still open are let go at the end.
class ControllerSystem {
public:
    ControllerSystem();
    ~ControllerSystem();
    ControllerSystem(const ControllerSystem&) = delete;
    ControllerSystem& operator=(const ControllerSystem&) = delete;
    [[nodiscard]] bool Started() const { return started_; }

private:
    bool started_ = false;
};

/// Opens the pads that have arrived, lets go of those that have left, and takes in the pads' newest state.
void RefreshHostPads();
/// The open pads, in the order they arrived.
[[nodiscard]] std::vector<HostPadId> HostPads();
/// The pad's state at the last refresh; nothing once it has left.
[[nodiscard]] std::optional<HostPadState> ReadHostPad(HostPadId pad);
/// Runs the pad's two motors (0 stops one) for a while that the next call renews; false when the pad has left or
/// has no motors.
bool RumbleHostPad(HostPadId pad, uint8_t weak, uint8_t strong);

/// A pad made by the program rather than plugged in, with every button and axis of the layout: it arrives and
/// leaves as a real pad does. For tests, and for trying the controller handling with no pad at hand.
using VirtualPadHandle = int32_t;
/// Nothing when the host cannot make one.
[[nodiscard]] std::optional<VirtualPadHandle> AttachVirtualPad();
/// A trigger's button sets its axis to full travel or to rest; a trigger's axis takes 0..32767, as it reads. False
/// for a pad that is not attached.
bool SetVirtualPadButton(VirtualPadHandle pad, PadButton button, bool down);
bool SetVirtualPadAxis(VirtualPadHandle pad, PadAxis axis, int16_t value);
bool DetachVirtualPad(VirtualPadHandle pad);

}  // namespace platform
