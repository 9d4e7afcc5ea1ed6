/*
 * Turns the pads' control values into event callbacks in two passes over one shared layer record.
 * The first pass runs each enabled pad's sampler, which refreshes the previous and current values;
 * the second shapes the control of every binding and calls the pad's callback for those that fire.
 * Sampling has to come before evaluation in a frame, because edge bindings compare the two sets of
 * values. PadInit sizes the record before pads can be set, sampled or evaluated, and attaching a
 * binding list computes the scales that the shaping multiplies by.
 */
#include "shell/input/pads.h"

#include "core/last_error.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace shell {
namespace {

enum PadFlag : uint32_t { kPadEnabled = 0x1, kPadExcluded = 0x100 };

struct Pad {
    uint32_t flags = 0;
    int32_t device = kNoDevice;
    // Borrowed, not owned: the list has to outlive its attachment, and several pads may share one.
    PadBinding* bindings = nullptr;
    PadEventCallback callback = nullptr;
    PadSampler sampler = nullptr;
};

struct PadLayer {
    bool started = false;
    int32_t controls = 0;
    std::vector<Pad> pads;
    std::vector<float> values;  ///< each pad's current values, then its previous ones
    std::mutex lock;
    /// Evaluations of the bindings so far: the events of one evaluation belong to one moment.
    uint64_t evaluations = 0;
};
PadLayer layer;

/// Values this close to a limit count as reaching it, so that a stick at its end gives the whole value.
constexpr float kFullScale = 0.99f;

// Ok is stored too, so a call that succeeds overwrites the code of an earlier failure.
PadStatus Report(PadStatus status)
{
    core::SetLastErrorCode(static_cast<core::ErrorCode>(status));
    return status;
}

std::span<float> Current(int32_t pad)
{
    // With 30 controls, pad 2 has its current values from index 120 and its previous ones from
    // 150.
    return std::span(layer.values)
        .subspan(static_cast<size_t>(pad * 2 * layer.controls), static_cast<size_t>(layer.controls));
}

std::span<float> Previous(int32_t pad)
{
    return std::span(layer.values)
        .subspan(static_cast<size_t>((pad * 2 + 1) * layer.controls), static_cast<size_t>(layer.controls));
}

void ClearValues(int32_t pad)
{
    std::ranges::fill(Current(pad), 0.0f);
    std::ranges::fill(Previous(pad), 0.0f);
}

bool IsPad(int32_t pad)
{
    return pad >= 0 && pad < static_cast<int32_t>(layer.pads.size());
}

PadStatus SetOne(int32_t index, PadProperty property, const PadValue& value)
{
    Pad& pad = layer.pads[static_cast<size_t>(index)];
    switch (property) {
    case PadProperty::Device:
        pad.device = value.number;
        // Both sets go to rest together, so the old device's values cannot look like a change on
        // the new one: an edge binding compares 0 with 0 and stays quiet.
        ClearValues(index);
        break;
    case PadProperty::Callback:
        pad.callback = value.callback;
        break;
    case PadProperty::Sampler:
        pad.sampler = value.sampler;
        break;
    case PadProperty::Bindings:
        pad.bindings = value.bindings;
        if (pad.bindings != nullptr) {
            size_t count = 0;
            // Only an entry whose flags are exactly kBindEnd stops this count, so every attached
            // list needs one.
            while (pad.bindings[count].flags != kBindEnd)
                ++count;
            PadBindingsPrepare(std::span(pad.bindings, count));
        }
        break;
    case PadProperty::Enabled:
        pad.flags = value.number != 0 ? pad.flags | kPadEnabled : pad.flags & ~kPadEnabled;
        ClearValues(index);
        break;
    case PadProperty::Excluded:
        pad.flags = value.number != 0 ? pad.flags | kPadExcluded : pad.flags & ~kPadExcluded;
        break;
    default:
        return PadStatus::BadArgument;
    }
    return PadStatus::Ok;
}

/// A flags word negative as a signed 16-bit value ends the walk.
bool EndsList(const PadBinding& binding)
{
    return static_cast<int16_t>(binding.flags) < 0;
}

void EvaluateOne(int32_t index)
{
    const Pad& pad = layer.pads[static_cast<size_t>(index)];
    if ((pad.flags & kPadEnabled) == 0 || pad.bindings == nullptr)
        return;
    // The walk stays on the list it began with: a callback that attaches another list changes the
    // next evaluation, not this one.
    for (const PadBinding* binding = pad.bindings; !EndsList(*binding); ++binding) {
        const ShapedValue now = PadAxisShape(*binding, Current(index));
        if (!now.fires)
            continue;
        // An edge binding fires when its shaped value differs from the previous one, or when the
        // previous one would not have fired. A button going 0, 1, 1, 0 raises 1 at the press,
        // nothing while held, and 0 at the release.
        if ((binding->flags & kBindEdge) != 0) {
            const ShapedValue before = PadAxisShape(*binding, Previous(index));
            if (before.fires && before.value == now.value)
                continue;
        }
        // The callback may change the pad's properties; it is read again for every binding.
        const PadEventCallback callback = layer.pads[static_cast<size_t>(index)].callback;
        if (callback != nullptr)
            callback(index, static_cast<uint32_t>(binding->event), now.value);
    }
}

constexpr float kStickDeadZone = 0.3f;
constexpr float kStickMultiplier = 2.0f;
// Raises 1 at the press and 0 at the release.
constexpr uint16_t kPressRelease = kBindDigital | kBindEdge;
// Raises 1 at every evaluation while the control is down, as there is no edge test.
constexpr uint16_t kHeld = kBindDigital | kBindFireNonZero;
// Raises 1 once at the press; the release shapes to 0, which kBindFireNonZero drops.
constexpr uint16_t kPressOnly = kBindDigital | kBindFireNonZero | kBindEdge;
// Raises 0 once, when the stick comes back inside its dead zone.
constexpr uint16_t kStickReturn = kBindFireZero | kBindEdge;

PadBinding Bind(int32_t event, uint16_t flags, int16_t control, float deadZone = 0, float multiplier = 1.0f)
{
    return {event, flags, control, deadZone, multiplier, 0};
}

std::vector<PadBinding> MakeDefaultBindings()
{
    // Controls 0 and 19 both raise event 0, each with its own edge, so pressing both raises it
    // twice. Controls 7 and 18 share event 7 in the same way.
    std::vector<PadBinding> list = {Bind(0, kPressRelease, 0), Bind(0, kPressRelease, 19)};
    for (int16_t control = 1; control <= 6; ++control)
        list.push_back(Bind(control, kPressRelease, control));
    list.push_back(Bind(7, kPressRelease, 7));
    list.push_back(Bind(7, kPressRelease, 18));
    for (int16_t control = 8; control <= 13; ++control)
        list.push_back(Bind(control, kPressRelease, control));
    // The four directions, then the two held sideways ones.
    constexpr std::pair<int32_t, int16_t> kDirections[] = {{138, 17}, {139, 14}, {140, 15}, {141, 16}};
    for (const auto& [event, control] : kDirections)
        list.push_back(Bind(event, kPressRelease, control));
    list.push_back(Bind(142, kHeld, 15));
    list.push_back(Bind(143, kHeld, 16));
    // Axes 25 to 28 raise events 16 to 19 at every evaluation outside the dead zone. A stick at
    // 0.65 gives (0.65 - 0.3) / 0.7 = 0.5, doubled to 1.0; a full push gives 2.0.
    for (int16_t axis = 0; axis < 4; ++axis)
        list.push_back(
            Bind(16 + axis, kBindFireNonZero, static_cast<int16_t>(25 + axis), kStickDeadZone, kStickMultiplier));
    // Controls 2 to 13 repeat as events 47 to 58 while held, besides their press and release
    // events above.
    for (int16_t control = 2; control <= 13; ++control)
        list.push_back(Bind(45 + control, kHeld, control));
    list.push_back(Bind(62, kPressOnly, 1));
    list.push_back(Bind(63, kPressOnly, 7));
    list.push_back(Bind(131, kPressRelease, 23));
    list.push_back(Bind(134, kStickReturn, 25, kStickDeadZone));
    list.push_back(Bind(135, kStickReturn, 26, kStickDeadZone));
    // Without flags there is no firing rule, so this event comes at every evaluation, even with
    // the control at 0.
    list.push_back(Bind(144, 0, 29));
    list.push_back(Bind(68, kPressOnly, 7));
    list.push_back(Bind(68, kPressOnly, 18));
    // Both the count at attachment and the walk at evaluation depend on this last entry.
    list.push_back(Bind(0, kBindEnd, 0));
    return list;
}

}  // namespace

// The list is built at the first call and shared by every pad that attaches it, so a change to an
// entry reaches all of them.
PadBinding* DefaultBindings()
{
    static std::vector<PadBinding> list = MakeDefaultBindings();
    return list.data();
}

PadStatus PadInit(int32_t count, int32_t controls)
{
    // A second start is refused before its arguments are looked at, and the running pads keep
    // their state.
    if (layer.started)
        return Report(PadStatus::AlreadyStarted);
    if (count <= 0 || controls <= 0)
        return Report(PadStatus::BadArgument);
    layer.pads.assign(static_cast<size_t>(count), Pad{});
    // Two sets for each pad: 19 pads of 30 controls take 1140 values.
    layer.values.assign(static_cast<size_t>(count * controls * 2), 0.0f);
    layer.controls = controls;
    layer.started = true;
    return Report(PadStatus::Ok);
}

PadStatus PadShutdown()
{
    if (!layer.started)
        return Report(PadStatus::NotStarted);
    const std::lock_guard guard(layer.lock);
    layer.pads = {};
    layer.values = {};
    layer.controls = 0;
    layer.started = false;
    return Report(PadStatus::Ok);
}

bool PadsStarted()
{
    return layer.started;
}

PadStatus PadSetProperty(int32_t pad, PadProperty property, const PadValue& value)
{
    if (!layer.started)
        return Report(PadStatus::NotStarted);
    // A pad that is named is set even when it is excluded; exclusion counts only for kAllPads.
    if (pad != kAllPads) {
        if (!IsPad(pad))
            return Report(PadStatus::BadArgument);
        return Report(SetOne(pad, property, value));
    }
    for (int32_t index = 0; index < static_cast<int32_t>(layer.pads.size()); ++index) {
        // This skip holds for the Excluded property as well, so a call for all pads cannot lift an
        // exclusion; the pad has to be named.
        if ((layer.pads[static_cast<size_t>(index)].flags & kPadExcluded) != 0)
            continue;
        if (const PadStatus status = SetOne(index, property, value); status != PadStatus::Ok)
            return Report(status);
    }
    return Report(PadStatus::Ok);
}

// Success leaves the last error as it was, unlike the setter, which reports every outcome.
PadValue PadGetProperty(int32_t pad, PadProperty property)
{
    if (!layer.started) {
        Report(PadStatus::NotStarted);
        return {};
    }
    if (!IsPad(pad)) {
        Report(PadStatus::BadArgument);
        return {};
    }
    const Pad& record = layer.pads[static_cast<size_t>(pad)];
    switch (property) {
    case PadProperty::Device:
        return {.number = record.device};
    case PadProperty::Callback:
        return {.callback = record.callback};
    case PadProperty::Sampler:
        return {.sampler = record.sampler};
    case PadProperty::Bindings:
        return {.bindings = record.bindings};
    case PadProperty::Enabled:
        return {.number = (record.flags & kPadEnabled) != 0 ? 1 : 0};
    case PadProperty::Excluded:
        return {.number = (record.flags & kPadExcluded) != 0 ? 1 : 0};
    }
    Report(PadStatus::BadArgument);
    return {};
}

PadStatus PadFireCallback(int32_t pad)
{
    if (!layer.started)
        return Report(PadStatus::NotStarted);
    if (pad != kAllPads && !IsPad(pad))
        return Report(PadStatus::BadArgument);
    // The answer is Ok even when the pad is disabled or has no sampler and nothing ran.
    if (pad != kAllPads) {
        PadFireOne(pad);
        return Report(PadStatus::Ok);
    }
    // A sampler may shut the layer down; the count is read again after each.
    for (int32_t index = 0; index < static_cast<int32_t>(layer.pads.size()); ++index)
        PadFireOne(index);
    return Report(PadStatus::Ok);
}

void PadFireOne(int32_t pad)
{
    if (!layer.started || !IsPad(pad))
        return;
    const Pad& record = layer.pads[static_cast<size_t>(pad)];
    if ((record.flags & kPadEnabled) != 0 && record.sampler != nullptr)
        record.sampler(pad, Previous(pad), Current(pad));
}

PadStatus PadEvaluateBindings(int32_t pad)
{
    if (!layer.started)
        return Report(PadStatus::NotStarted);
    if (pad != kAllPads && !IsPad(pad))
        return Report(PadStatus::BadArgument);
    // Counted once a call, not once a pad: all events of a kAllPads call share one number, while
    // evaluating pads one by one gives each its own.
    ++layer.evaluations;
    if (pad != kAllPads) {
        EvaluateOne(pad);
        return Report(PadStatus::Ok);
    }
    for (int32_t index = 0; layer.started && index < static_cast<int32_t>(layer.pads.size()); ++index)
        EvaluateOne(index);
    return Report(PadStatus::Ok);
}

uint64_t PadEvaluations()
{
    // Neither start nor shutdown resets the count, so it keeps rising across a restart.
    return layer.evaluations;
}

PadStatus PadClearValues(int32_t pad)
{
    if (!layer.started)
        return Report(PadStatus::NotStarted);
    if (pad == kAllPads) {
        // Excluded pads are cleared too, unlike in a property call for all pads.
        std::ranges::fill(layer.values, 0.0f);
        return Report(PadStatus::Ok);
    }
    if (!IsPad(pad))
        return Report(PadStatus::BadArgument);
    ClearValues(pad);
    return Report(PadStatus::Ok);
}

// The result is a view of the live values, not a copy: the next sampling changes what it shows,
// and it must not be kept past PadShutdown.
std::span<const float> PadCurrentValues(int32_t pad)
{
    if (!layer.started || !IsPad(pad))
        return {};
    return Current(pad);
}

void PadBindingsPrepare(std::span<PadBinding> bindings)
{
    // A dead zone of 0.3 gives 1 / 0.7, about 1.43, which stretches the remaining travel back to
    // the full range. The dead zone has to stay below 1.
    for (PadBinding& binding : bindings)
        binding.deadZoneScale = binding.deadZone == 0.0f ? 0.0f : 1.0f / (1.0f - binding.deadZone);
}

ShapedValue PadAxisShape(const PadBinding& binding, std::span<const float> values)
{
    ShapedValue shaped{.value = 0, .fires = true};
    // A control outside the pad's values never fires, whatever the flags say.
    if (binding.control < 0 || static_cast<size_t>(binding.control) >= values.size())
        return {.value = 0, .fires = false};
    float v = values[static_cast<size_t>(binding.control)];
    if (binding.deadZone > 0.0f) {
        if (std::fabs(v) <= binding.deadZone) {
            v = 0.0f;
        } else {
            // Taking the dead zone off first makes the value start from 0 at its edge instead of
            // jumping to 0.3. A list that was never prepared has a scale of 0 and would give 0
            // here at any deflection.
            v = (v > 0.0f ? v - binding.deadZone : v + binding.deadZone) * binding.deadZoneScale;
            if (v > kFullScale)
                v = 1.0f;
            else if (v < -kFullScale)
                v = -1.0f;
        }
    }
    // The sign is tested before the digital step, which turns -0.5 into 1 and loses it. A value of
    // 0 passes both halves.
    if ((binding.flags & kBindNoNegative) != 0) {
        if (v < 0.0f)
            shaped.fires = false;
    } else if ((binding.flags & kBindNoPositive) != 0 && v > 0.0f) {
        shaped.fires = false;
    }
    if ((binding.flags & kBindDigital) != 0 && v != 0.0f)
        v = 1.0f;
    // This follows the full-scale limit, so the result may go beyond 1.
    if (binding.multiplier != 1.0f)
        v *= binding.multiplier;
    // The firing rules look at the final value, so a stick inside its dead zone counts as zero
    // here.
    if ((binding.flags & kBindFireNonZero) != 0) {
        if (v == 0.0f)
            shaped.fires = false;
    } else if ((binding.flags & kBindFireZero) != 0 && v != 0.0f) {
        shaped.fires = false;
    }
    shaped.value = v;
    return shaped;
}

}  // namespace shell
