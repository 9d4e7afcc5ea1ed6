/*
 * Routes vibration requests from logical pads to per-device motor records, all held in one static
 * state. A request passes through Target, which maps the pad to a device by the bound query and
 * drops it unless that device is enabled and, for starting a motor, the global switch is on.
 * Set-up from the match fills the enabled flags but leaves that switch off, so
 * VibrationSetActive(true) must follow before a request takes hold. Both queries have to be bound
 * before that set-up, since the flags are not worked out again when one is bound later.
 */
#include "render/scene/vibration.h"

#include "tdb/query.h"

namespace render {
namespace {

constexpr uint16_t kWeakStrength = 1;
constexpr int32_t kHomeSide = 0;
constexpr int32_t kAwaySide = 1;
constexpr int32_t kVibrationSetting = 1;  ///< the per-side setting that switches a controller's motors
constexpr int32_t kNoTeam = 1023;

using tdb::literals::operator""_q;

struct VibrationState {
    std::array<VibrationDevice, kVibrationDevices> devices{};
    std::array<bool, kVibrationDevices> enabled{};
    bool active = false;
    PadDeviceQuery padDevice = nullptr;
    SideSettingQuery sideSetting = nullptr;
};

VibrationState& Vibration()
{
    static VibrationState state;
    return state;
}

int32_t PadDevice(int32_t pad)
{
    constexpr int32_t kNoDevice = -1;
    return Vibration().padDevice != nullptr ? Vibration().padDevice(pad) : kNoDevice;
}

uint16_t SideSetting(int32_t side, int32_t index)
{
    return Vibration().sideSetting != nullptr ? Vibration().sideSetting(side, index) : 0;
}

// The device of a pad when vibration may reach it.
VibrationDevice* Target(int32_t pad, bool needActive)
{
    VibrationState& v = Vibration();
    const int32_t device = PadDevice(pad);
    // The range tests come before the lookup in enabled, so a query answer of -1 or 4 ends here
    // and never indexes the arrays.
    if (device < 0 || static_cast<uint32_t>(device) >= kVibrationDevices || (needActive && !v.active) ||
        !v.enabled[static_cast<size_t>(device)])
        return nullptr;
    return &v.devices[static_cast<size_t>(device)];
}

}  // namespace

void VibrationReset()
{
    VibrationState& v = Vibration();
    for (uint32_t i = 0; i < kVibrationDevices; ++i)
        v.devices[i] = VibrationDevice{{}, {}, static_cast<int32_t>(i), 0, {}};
}

void VibrationSetupFromMatch()
{
    VibrationState& v = Vibration();
    // All flags start off, so a controller without an assignment, a team or a device stays
    // switched off.
    v.enabled.fill(false);
    int32_t home = kNoTeam;
    if (tdb::DbExec("select GHTG into ? from GINF"_q, &home) != tdb::DbResult::Ok)
        home = kNoTeam;
    // Each controller of the match drives the team of its set-up slot; a slot without a team leaves it off.
    int32_t slot = 0;
    int32_t controller = 0;
    tdb::DbScan assignments("select SLNU into ?, lgid into ? from TMCO"_q, &slot, &controller);
    while (assignments.Next()) {
        int32_t team = kNoTeam;
        if (tdb::DbExec("select TGID into ? from STTM where SLNU = ?"_q, &team, slot) != tdb::DbResult::Ok)
            continue;
        const int32_t device = PadDevice(controller);
        if (device >= 0 && static_cast<uint32_t>(device) < kVibrationDevices)
            v.enabled[static_cast<size_t>(device)] =
                SideSetting(team == home ? kHomeSide : kAwaySide, kVibrationSetting) != 0;
    }
    v.active = false;
    VibrationReset();
}

void VibrationEnableAll()
{
    Vibration().enabled.fill(true);
    Vibration().active = true;
    VibrationReset();
}

void VibrationDisableAll()
{
    // The motors must stop before the flags are cleared, because VibrationStopAll skips devices
    // that are not enabled.
    VibrationStopAll();
    Vibration().enabled.fill(false);
    Vibration().active = false;
}

void VibrationSetActive(bool on)
{
    Vibration().active = on;
}

bool VibrationActive()
{
    return Vibration().active;
}

bool VibrationDeviceEnabled(uint32_t device)
{
    return device < kVibrationDevices && Vibration().enabled[device];
}

void VibrateStrong(int32_t pad, uint16_t strength, uint16_t frames)
{
    // An equal strength also wins and replaces the frames, even with fewer: a motor at 5 with 10
    // frames left, asked for 5 over 3 frames, is left with 3.
    VibrationDevice* device = Target(pad, true);
    if (device != nullptr && strength >= device->strong.strength)
        device->strong = {strength, frames};
}

void VibrateWeak(int32_t pad, uint16_t frames)
{
    VibrationDevice* device = Target(pad, true);
    if (device != nullptr && device->weak.strength <= kWeakStrength)
        device->weak = {kWeakStrength, frames};
}

void VibrationStop(int32_t pad)
{
    // Passing false lets a stop through while the global switch is off; a disabled device is still
    // left alone.
    if (VibrationDevice* device = Target(pad, false)) {
        device->weak = {};
        device->strong = {};
    }
}

void VibrationStopAll()
{
    VibrationState& v = Vibration();
    for (uint32_t i = 0; i < kVibrationDevices; ++i)
        if (v.enabled[i]) {
            v.devices[i].weak = {};
            v.devices[i].strong = {};
        }
}

VibrationDevice& VibrationRecord(uint32_t device)
{
    // The index wraps, so 5 answers the record of device 1 and no value reaches past the array.
    return Vibration().devices[device % kVibrationDevices];
}

void VibrationSetPadDeviceQuery(PadDeviceQuery query)
{
    Vibration().padDevice = query;
}

void VibrationSetSideSettingQuery(SideSettingQuery query)
{
    Vibration().sideSetting = query;
}

}  // namespace render
