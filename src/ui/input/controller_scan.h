// The controller scan of the pause: which of the sixteen pads has a controller behind it, so that a pause entered
// after a controller was lost can be handed to that controller's owner. The scan runs when the UI input's scan mode
// changes (the menus set mode 1, a match pause 3) and clears a lost controller's state. Main thread only.
#pragma once

#include <array>
#include <cstdint>

namespace ui {

inline constexpr int32_t kScannedPads = 16;
/// No controller: the pause menu's pair when nobody holds it.
inline constexpr uint8_t kNoScannedController = 255;

/// Whether a controller is lost: set when one goes away, cleared by the scan.
enum class ControllerLoss : int32_t { None = 0, Lost = 1, LostInPause = 2 };

struct ControllerScanState {
    int32_t scanMode = 0;
    ControllerLoss loss = ControllerLoss::None;
    std::array<bool, kScannedPads> connected{};
    std::array<bool, kScannedPads> connectedKept{};  ///< the copy that the pause compares against
    int32_t connectedCount = 0;
    std::array<uint8_t, 2> pending{};
    uint8_t pauseMenuController = kNoScannedController;
    uint8_t pauseMenuPrevious = kNoScannedController;
};

/// Finds which pads have a controller: a pad driven by one of the devices found at start-up when that device is
/// present, another device when it is acquired, and a pad without a device only for the peer of an online match.
void ControllerScan();
/// A change of mode stores it and scans again; the same mode does nothing.
void InputSetScanMode(int32_t mode);
[[nodiscard]] int32_t InputScanMode();
/// Marks a controller as lost (the pause then looks for it).
void ControllerScanSetLoss(ControllerLoss loss);
[[nodiscard]] const ControllerScanState& ControllerScanView();
/// Back to the state of a fresh run.
void ControllerScanReset();

}  // namespace ui
