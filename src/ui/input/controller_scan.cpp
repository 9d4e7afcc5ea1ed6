#include "ui/input/controller_scan.h"

#include "franchise/data/game_state.h"
#include "pending/online.h"
#include "ui/shell_hooks.h"

namespace ui {
namespace {

/// The device status of a controller that is acquired and so connected.
constexpr uint32_t kDeviceAcquired = 2;

ControllerScanState scan;

bool PadConnected(int32_t pad, int32_t firstKindDevices)
{
    const int32_t device = Shell().PadDevice(pad);
    // A pad with no device stands, in a linked match, for the other player's side.
    if (device < 0 && franchise::IsOnlineMatchMode() && pending::OnlinePeerLinkUp())
        return pending::RemoteSideCheck();
    if (device < 0)
        return false;
    if (device < firstKindDevices)
        return Shell().InputDevicePresent(device);
    return Shell().InputDeviceStatus(device) == kDeviceAcquired;
}

}  // namespace

void ControllerScan()
{
    const int32_t firstKindDevices = Shell().InputDeviceCount();
    scan.connectedCount = 0;
    for (int32_t pad = 0; pad < kScannedPads; ++pad) {
        const bool connected = Shell().PadsStarted() && PadConnected(pad, firstKindDevices);
        scan.connected[static_cast<size_t>(pad)] = connected;
        scan.connectedKept[static_cast<size_t>(pad)] = connected;
        if (connected)
            ++scan.connectedCount;
    }
    scan.loss = ControllerLoss::None;
    scan.pauseMenuController = kNoScannedController;
    scan.pauseMenuPrevious = kNoScannedController;
}

void InputSetScanMode(int32_t mode)
{
    if (mode == scan.scanMode)
        return;
    // The scan runs first, so that the new mode is the one kept: a match pause reads 3 while it is up.
    ControllerScan();
    scan.scanMode = mode;
    scan.pending = {};
}

int32_t InputScanMode()
{
    return scan.scanMode;
}

void ControllerScanSetLoss(ControllerLoss loss)
{
    scan.loss = loss;
}

const ControllerScanState& ControllerScanView()
{
    return scan;
}

void ControllerScanReset()
{
    scan = ControllerScanState{};
}

}  // namespace ui
