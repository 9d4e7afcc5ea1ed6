// The pads: logical controller slots that turn control values into input events. Each pad is attached to one input
// device, keeps this frame's and the previous frame's 30 control values, has a sampler that fills them, a list of
// bindings that says which change of which control raises which event, and the event callback of the current input
// context. Every frame the game samples all pads, then evaluates their bindings; the events of one pad come in the
// order of its binding list. Main thread only.
#pragma once

#include <cstdint>
#include <span>

namespace shell {

/// Status codes of the pad layer.
enum class PadStatus : uint32_t { Ok = 0, AlreadyStarted = 0x1A0001, NotStarted = 0x1A0002, BadArgument = 0x1A0003 };

inline constexpr int32_t kAllPads = -1;
inline constexpr int32_t kPadCount = 19;
inline constexpr int32_t kPadControls = 30;
/// The pad that no device drives, kept for the game's own use.
inline constexpr int32_t kReservedPad = 8;
inline constexpr int32_t kNoDevice = -1;
inline constexpr int32_t kReservedDevice = static_cast<int32_t>(0x80000000u);

/// Receives (port, event type, value).
using PadEventCallback = void (*)(int32_t port, uint32_t type, float value);
/// Copies the current values into the previous ones and reads new current values from the device.
using PadSampler = void (*)(int32_t pad, std::span<float> previous, std::span<float> current);

enum BindingFlags : uint16_t {
    kBindDigital = 0x01,
    kBindFireNonZero = 0x02,
    kBindFireZero = 0x04,  ///< ignored with kBindFireNonZero
    kBindEdge = 0x08,
    kBindNoNegative = 0x10,  ///< wins over kBindNoPositive
    kBindNoPositive = 0x20,
    kBindEnd = 0x8000,
};

struct PadBinding {
    int32_t event = 0;
    uint16_t flags = 0;
    int16_t control = 0;
    float deadZone = 0;
    float multiplier = 1.0f;
    float deadZoneScale = 0;  ///< written when the list is attached
};

enum class PadProperty : int32_t { Device = 0, Callback = 1, Sampler = 2, Bindings = 3, Enabled = 4, Excluded = 5 };

/// What a pad property holds; one of the members, by the property.
struct PadValue {
    int32_t number = 0;
    PadEventCallback callback = nullptr;
    PadSampler sampler = nullptr;
    PadBinding* bindings = nullptr;
};

PadStatus PadInit(int32_t count, int32_t controls);
PadStatus PadShutdown();
[[nodiscard]] bool PadsStarted();
/// kAllPads applies to every pad that is not excluded, stopping at the first failure. Device and Enabled clear both
/// value arrays; Bindings computes the list's dead-zone scales.
PadStatus PadSetProperty(int32_t pad, PadProperty property, const PadValue& value);
/// Nothing, with the status as the last error, on failure.
[[nodiscard]] PadValue PadGetProperty(int32_t pad, PadProperty property);
/// Runs the sampler of the pad, or of every enabled pad.
PadStatus PadFireCallback(int32_t pad);
/// Runs one pad's sampler with its previous and current values, when the pad is enabled and has one.
void PadFireOne(int32_t pad);
/// Raises the events of the pad's bindings, or of every pad's.
PadStatus PadEvaluateBindings(int32_t pad);
/// How many times the bindings have been evaluated: events of the same evaluation came at the same moment.
[[nodiscard]] uint64_t PadEvaluations();
PadStatus PadClearValues(int32_t pad);
[[nodiscard]] std::span<const float> PadCurrentValues(int32_t pad);

/// The dead-zone scale of every binding up to the end: 1 / (1 - dead zone), 0 without a dead zone.
void PadBindingsPrepare(std::span<PadBinding> bindings);
struct ShapedValue {
    float value = 0;
    bool fires = false;
};
/// One binding's value from the control values: dead zone, the halves, digital, multiplier, then the firing rules.
[[nodiscard]] ShapedValue PadAxisShape(const PadBinding& binding, std::span<const float> values);

/// The list every pad gets at start; writable, as attaching it writes its scales.
[[nodiscard]] PadBinding* DefaultBindings();

}  // namespace shell
