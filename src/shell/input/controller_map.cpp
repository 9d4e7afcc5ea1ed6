/*
 * Turns the bytes polled from a device into logical pad input, through per-slot rows kept in the
 * one `slots` object. InitControllerRows has to run first, as slots start out disabled;
 * BindControllerRow then copies a default row into a slot and fills that slot's part of the remap
 * table. ReadPadControls joins the steps: it reads the device, maps the bytes with MapDeviceState,
 * writes the logical result over them and lets the remap table work out the control values. The
 * rumble update at the end shares none of this state and works on the vibration records.
 */
#include "shell/input/controller_map.h"

#include "core/input/remap_table.h"
#include "render/scene/vibration.h"
#include "shell/app/program.h"
#include "shell/input/input_devices.h"
#include "shell/input/pads.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

namespace shell {
namespace {

// None has to stay the zero value: a value-initialised MapRow relies on it to map nothing.
enum class EntryKind : uint8_t { None = 0, RawButton = 1, RawAxis = 2 };
enum class Direction : uint8_t { Plain = 0, Inverted = 1, AbovePositive = 2, BelowNegative = 3 };

// One source for one logical input. `code` is a raw button bit or the index of a data byte,
// depending on `kind`, so the same number can name either; `direction` matters for axes alone.
struct MapEntry {
    EntryKind kind = EntryKind::None;
    uint16_t code = 0;
    Direction direction = Direction::Plain;
};

// A row is 16 button entries followed by 4 axis entries, so this must stay the sum of the two
// counts below.
constexpr size_t kRowEntries = 20;
constexpr size_t kLogicalButtons = 16;
constexpr size_t kLogicalAxes = 4;
using MapRow = std::array<MapEntry, kRowEntries>;

// Scales a signed data byte so that 127 becomes 1.0. With the threshold below, an axis presses a
// button from byte 39 (0.307) upwards, while 38 (0.299) does not reach it; the negative side
// mirrors this.
constexpr float kAxisUnit = 1.0f / 127.0f;
constexpr float kAxisButtonThreshold = 0.3f;

/// A button of the keyboard row, by its PC key code.
MapEntry Key(uint8_t pcKeyCode)
{
    return {EntryKind::RawButton, static_cast<uint16_t>(KeyBitOf(pcKeyCode)), Direction::Plain};
}

// Escape, T, the arrows, Backspace, Enter, the brackets, comma, full stop, H and J.
MapRow KeyboardRow()
{
    constexpr uint8_t kKeys[] = {0x01, 0x14, 0xC8, 0xD0, 0xCB, 0xCD, 0x0E, 0x1C, 0x1A, 0x1B, 0x33, 0x34, 0x23, 0x24};
    // The position in kKeys is the logical button: Escape drives button 0, the arrows 2 to 5,
    // Enter 7. Buttons 14 and 15 and the four axes keep the empty entry, so a keyboard slot
    // reports its axes as 0.
    MapRow row{};
    for (size_t button = 0; button < std::size(kKeys); ++button)
        row[button] = Key(kKeys[button]);
    return row;
}

MapEntry Button(uint16_t raw)
{
    return {EntryKind::RawButton, raw, Direction::Plain};
}

/// A button that an axis drives, past +0.3 or below -0.3.
MapEntry AxisAbove(uint16_t axis)
{
    return {EntryKind::RawAxis, axis, Direction::AbovePositive};
}

MapEntry AxisBelow(uint16_t axis)
{
    return {EntryKind::RawAxis, axis, Direction::BelowNegative};
}

MapEntry Axis(uint16_t axis, bool inverted = false)
{
    return {EntryKind::RawAxis, axis, inverted ? Direction::Inverted : Direction::Plain};
}

/// A controller row: up to 14 buttons (an unset one stays unmapped), then up to four axes.
MapRow ControllerRow(std::initializer_list<MapEntry> buttons, std::initializer_list<MapEntry> axes)
{
    // Starting from an empty row is what leaves short lists unmapped. The copies check no bounds:
    // more than 16 buttons would run into the axis entries, and more than four axes past the end
    // of the row.
    MapRow row{};
    std::ranges::copy(buttons, row.begin());
    std::ranges::copy(axes, row.begin() + kLogicalButtons);
    return row;
}

constexpr MapEntry kUnmapped{};

/// The default rows of the controller types by their raw layouts; the rows of type 10 and of the shared types
/// choose their third and fourth axes from the device when they are fetched, and keep the choice.
struct DefaultRows {
    // The place in the first list is the logical button and the number is the raw source. Here raw
    // button 9 drives logical button 0, and axis 5 drives two of them: button 2 above the
    // threshold and button 3 below its negative.
    MapRow type4 =
        ControllerRow({Button(9), Button(8), AxisAbove(5), AxisBelow(5), AxisAbove(3), AxisBelow(3), Button(3),
                       Button(1), Button(0), Button(2), Button(4), Button(5), Button(6), Button(7)},
                      {Axis(0), Axis(1, true), Axis(7), Axis(2, true)});
    // With two axes listed, the third and fourth logical axes stay unmapped and read 0.
    MapRow type5 =
        ControllerRow({Button(9), Button(8), AxisAbove(5), AxisBelow(5), AxisAbove(4), AxisBelow(4), Button(4),
                       Button(1), Button(0), Button(2), Button(6), Button(7), Button(3), Button(5)},
                      {Axis(0), Axis(1, true)});
    MapRow type6 = ControllerRow({Button(8), Button(9), Button(13), Button(14), Button(15), Button(16), Button(4),
                                  Button(1), Button(0), Button(2), Button(6), Button(7), Button(3), Button(5)},
                                 {Axis(0), Axis(1, true), Axis(7), Axis(3, true)});
    // The four kUnmapped entries hold the places of logical buttons 2 to 5; without them every
    // later button would move down by four.
    MapRow type7 = ControllerRow({Button(8), Button(9), kUnmapped, kUnmapped, kUnmapped, kUnmapped, Button(4),
                                  Button(1), Button(0), Button(2), Button(6), Button(7), Button(3), Button(5)},
                                 {Axis(0), Axis(1, true)});
    MapRow type8 = ControllerRow({Button(12), Button(9), Button(13), Button(14), Button(15), Button(16), Button(5),
                                  Button(7), Button(4), Button(6), Button(0), Button(2), Button(10), Button(11)},
                                 {Axis(0), Axis(1, true), Axis(7), Axis(3, true)});
    MapRow type9 = ControllerRow({Button(8), Button(12), Button(13), Button(14), Button(15), Button(16), Button(3),
                                  Button(0), Button(1), Button(2), Button(4), Button(6), Button(9), Button(10)},
                                 {Axis(0), Axis(1, true), Axis(7), Axis(3, true)});
    MapRow type10 = ControllerRow({Button(9), Button(8), Button(13), Button(14), Button(15), Button(16), Button(3),
                                   Button(1), Button(0), Button(2), Button(4), Button(5), Button(6), Button(7)},
                                  {Axis(0), Axis(1, true), Axis(2), Axis(7, true)});
    MapRow shared = ControllerRow({Button(9), Button(8), Button(13), Button(14), Button(15), Button(16), Button(3),
                                   Button(1), Button(0), Button(2), Button(4), Button(5), Button(6), Button(7)},
                                  {Axis(0), Axis(1, true), Axis(3), Axis(7, true)});
};
// Handed out by mutable reference because the axis choosers below write into type10 and shared.
// The object lives until the program ends, so what was chosen for one device is the starting point
// for the next.
DefaultRows& Defaults()
{
    static DefaultRows rows;
    return rows;
}

// Entries 18 and 19 of a row.
constexpr size_t kThirdAxisEntry = kLogicalButtons + 2;
constexpr size_t kFourthAxisEntry = kLogicalButtons + 3;
constexpr uint16_t kThirdAxisChoices[] = {3, 7, 2, 5, 4, 6};
constexpr uint16_t kFourthAxisChoices[] = {6, 4, 2, 7, 3, 5};

/// The third stick axis of a type-10 row: its axis while the device has it, else the first that the device offers,
/// looking no further than the fourth axis's own; none gives axis 0.
void ChooseTenthTypeAxes(MapRow& row, int32_t device)
{
    // A reference into the default row itself, so the assignment at the end alters the default and
    // not a copy.
    MapEntry& third = row[kThirdAxisEntry];
    if (InputDeviceHasInput(device, third.code))
        return;
    uint16_t chosen = 0;
    for (uint16_t axis : kThirdAxisChoices) {
        // With the fourth axis at its default of 7, the search ends after trying axis 3: a device
        // without axis 2 gets axis 3 if it has it, otherwise axis 0.
        if (axis == row[kFourthAxisEntry].code)
            break;
        if (InputDeviceHasInput(device, axis)) {
            chosen = axis;
            break;
        }
    }
    third.code = chosen;
}

/// The shared row's third axis is the first the device offers; its fourth the first that is the third's or that
/// the device offers.
void ChooseSharedAxes(MapRow& row, int32_t device)
{
    // Worked example: a device that offers axes 2 and 3 of the six gets 3 as its third axis, and
    // its fourth becomes 2, after 6 and 4 are refused. Both lists hold the numbers 2 to 7, so the
    // fourth search stops at the third's axis at the latest, and the fourth is 0 only when the
    // third is.
    uint16_t third = 0;
    for (uint16_t axis : kThirdAxisChoices) {
        if (InputDeviceHasInput(device, axis)) {
            third = axis;
            break;
        }
    }
    uint16_t fourth = 0;
    for (uint16_t axis : kFourthAxisChoices) {
        if (axis == third || InputDeviceHasInput(device, axis)) {
            fourth = axis;
            break;
        }
    }
    // Only the codes change; the row's directions stay, so the fourth axis remains inverted
    // whichever axis is chosen.
    row[kThirdAxisEntry].code = third;
    row[kFourthAxisEntry].code = fourth;
}

/// The default row of a slot type for the device, or none for a slot with no device.
std::optional<MapRow> DefaultMappingRow(int32_t type, int32_t device)
{
    // Rows are returned by value, so a later remap of a slot's row leaves the defaults as they
    // are. For type 10 and the shared types the axes must be chosen before the copy is made.
    DefaultRows& rows = Defaults();
    switch (type) {
    case kSlotTypeKeyboard:
    case kSlotTypeKeyboardMouse:
        return KeyboardRow();
    case 4:
        return rows.type4;
    case 5:
        return rows.type5;
    case 6:
        return rows.type6;
    case 7:
        return rows.type7;
    case 8:
        return rows.type8;
    case 9:
        return rows.type9;
    case 10:
        ChooseTenthTypeAxes(rows.type10, device);
        return rows.type10;
    case kSlotTypeNone:
        return std::nullopt;
    default:  // types 2, 3, 11 and the reserved slot
        ChooseSharedAxes(rows.shared, device);
        return rows.shared;
    }
}

// All the mapping state of the slots. A slot can be without a row, which MapDeviceState treats
// differently from a row that maps nothing: the first passes the raw state through, the second
// silences it. `enabled` starts false, so until InitControllerRows runs each slot reports an empty
// state.
struct Slots {
    std::array<std::optional<MapRow>, kPadCount> rows;
    std::array<uint16_t, kPadCount> forced{};
    std::array<bool, kPadCount> enabled{};
    /// The one row put aside while a slot is suspended; a row that maps nothing until a first suspension.
    MapRow suspended{};
};
Slots slots;

bool IsSlot(int32_t slot)
{
    return slot >= 0 && slot < kPadCount;
}

// The standard control table: up to two codes a control, which multiply. Axis codes read the data bytes.
constexpr core::RemapCode kSignedAxis = core::kRemapSignedAxis;

core::RemapCode ButtonCode(int32_t bit)
{
    return static_cast<core::RemapCode>(bit);
}

// Builds a flat table of two cells per control, so control 22 sits in cells 44 and 45. Because the
// codes multiply, control 22 needs logical buttons 10 and 11 together, and control 23 needs 12 and
// 13. Bits 0 to 13 mean logical buttons here, which holds only after WritePadStateToRaw has
// replaced the raw ones. Controls that are not set keep two zero codes.
std::vector<core::RemapCode> StandardControlTable()
{
    constexpr size_t kCodesPerControl = 2;
    std::vector<core::RemapCode> table(static_cast<size_t>(kPadControls) * kCodesPerControl, 0);
    auto set = [&table](size_t control, core::RemapCode first, core::RemapCode second = 0) {
        table[control * kCodesPerControl] = first;
        table[control * kCodesPerControl + 1] = second;
    };
    // Codes of 0 end a cell, so logical button 0 is read through the code for bit 0 with a flag that keeps it apart.
    for (size_t button = 0; button < 14; ++button)
        set(button, ButtonCode(static_cast<int32_t>(button)) | core::kRemapPositiveOnly);
    constexpr uint8_t kNumpadKeys[] = {0x50, 0x4B, 0x4D, 0x48};  // 2, 4, 6, 8
    for (size_t key = 0; key < std::size(kNumpadKeys); ++key)
        set(14 + key, ButtonCode(KeyBitOf(kNumpadKeys[key])) | core::kRemapPositiveOnly);
    set(18, ButtonCode(KeyBitOf(0x9C)) | core::kRemapPositiveOnly);
    set(19, ButtonCode(KeyBitOf(0x39)) | core::kRemapPositiveOnly);
    set(22, ButtonCode(10) | core::kRemapPositiveOnly, ButtonCode(11) | core::kRemapPositiveOnly);
    set(23, ButtonCode(12) | core::kRemapPositiveOnly, ButtonCode(13) | core::kRemapPositiveOnly);
    set(24, ButtonCode(0) | core::kRemapPositiveOnly);
    // These codes read data bytes 0 to 3, where WritePadStateToRaw has put the logical axes, and
    // feed controls 25 to 28.
    for (size_t axis = 0; axis < kLogicalAxes; ++axis)
        set(25 + axis, static_cast<core::RemapCode>(axis) | kSignedAxis);
    return table;
}

}  // namespace

// kNoDevice is tested before the general negative case, so that an empty slot is not taken for a
// reserved one. The high half of the device kind picks out the keyboards; otherwise the low half
// must be exactly one bit: 0x20 is bit 5 and gives type 7. A low half of zero, or with several
// bits set, falls through to type 11.
int32_t ControllerSlotType(int32_t slot)
{
    const int32_t device = PadGetProperty(slot, PadProperty::Device).number;
    if (device == kNoDevice)
        return kSlotTypeNone;
    if (device < 0)
        return kSlotTypeReserved;
    constexpr uint32_t kKeyboardClass = 2;
    constexpr uint32_t kKeyboardMouseClass = 4;
    constexpr int32_t kFirstSubtypeType = 2;
    constexpr int32_t kSubtypes = 9;  // 1, 2, 4 ... 256
    constexpr int32_t kOtherDevice = 11;
    const uint32_t kind = InputDeviceType(device);
    if (kind >> 16 == kKeyboardClass)
        return kSlotTypeKeyboard;
    if (kind >> 16 == kKeyboardMouseClass)
        return kSlotTypeKeyboardMouse;
    const uint32_t subtype = kind & 0xFFFF;
    for (int32_t bit = 0; bit < kSubtypes; ++bit) {
        if (subtype == 1u << bit)
            return kFirstSubtypeType + bit;
    }
    return kOtherDevice;
}

void InitControllerRows()
{
    slots.rows.fill(std::nullopt);
    slots.forced.fill(0);
    slots.enabled.fill(true);
}

// Once its row is gone, an enabled slot falls back to the unmapped reading in MapDeviceState, and
// its forced buttons no longer apply.
void FreeControllerRows()
{
    slots.rows.fill(std::nullopt);
}

void BindControllerRow(int32_t slot)
{
    if (!IsSlot(slot))
        return;
    // A slot with no device keeps whatever row it had, but its control table is still set below.
    const int32_t type = ControllerSlotType(slot);
    if (type != kSlotTypeNone)
        slots.rows[static_cast<size_t>(slot)] =
            DefaultMappingRow(type, PadGetProperty(slot, PadProperty::Device).number);
    // Built on the first call and shared by all slots, since the table names logical inputs and
    // does not depend on the device.
    static const std::vector<core::RemapCode> table = StandardControlTable();
    // Without its row in the remap table the slot's controls would reach nothing: the log says so.
    if (const core::ErrorCode mapped = core::RemapSet(static_cast<size_t>(slot), 0, table);
        mapped != core::ErrorCode::Ok)
        LogNote(Joined({"the controls of slot ", std::to_string(slot), " could not be mapped"}));
}

// Replaces the whole row, so button remaps made since the last bind are lost. Slots with no device
// keep their rows, and neither the forced buttons nor the remap table is touched.
void ReloadControllerRows()
{
    for (int32_t slot = 0; slot < kPadCount; ++slot) {
        const int32_t type = ControllerSlotType(slot);
        if (type != kSlotTypeNone)
            slots.rows[static_cast<size_t>(slot)] =
                DefaultMappingRow(type, PadGetProperty(slot, PadProperty::Device).number);
    }
}

// There is one waiting place for all slots, so a suspension must be resumed before the next one
// begins: a second suspension overwrites the row that waits. Resuming copies the waiting row
// without clearing it, and leaves the slot with a row even if it had none before.
void SuspendControllerRow(int32_t slot, RowSuspension suspension)
{
    if (!IsSlot(slot))
        return;
    std::optional<MapRow>& row = slots.rows[static_cast<size_t>(slot)];
    if (suspension == RowSuspension::Suspend) {
        // A slot without a row puts aside a row that maps nothing, as an empty row is what it gets back.
        slots.suspended = row.value_or(MapRow{});
        row = MapRow{};
        return;
    }
    row = slots.suspended;
}

void RemapControllerButton(int32_t slot, uint16_t code, int32_t entry)
{
    if (!IsSlot(slot) || !slots.rows[static_cast<size_t>(slot)])
        return;
    // The old entries are cleared before the new one is set; the other way round, the loop would
    // erase the assignment just made.
    MapRow& row = *slots.rows[static_cast<size_t>(slot)];
    for (size_t button = 0; button < kLogicalButtons; ++button)
        if (row[button].code == code)
            row[button] = kUnmapped;
    if (entry >= 0 && static_cast<size_t>(entry) < kLogicalButtons)
        row[static_cast<size_t>(entry)] = Button(code);
}

void SetForcedButtons(int32_t slot, uint16_t mask)
{
    if (IsSlot(slot))
        slots.forced[static_cast<size_t>(slot)] = mask;
}

// Both keyboard kinds share pad 0; for other devices the device number is the pad index.
int32_t PadIndexForDevice(int32_t device)
{
    const uint32_t kind = InputDeviceType(device);
    return kind == kKeyboardKind || kind == kKeyboardMouseKind ? 0 : device;
}

// Three outcomes: a disabled slot gives an all-zero state, forced buttons included; a slot number
// out of range or a slot without a row passes the first 16 raw buttons and four data bytes
// straight through; otherwise each logical input is looked up in the row.
PadState MapDeviceState(int32_t slot, std::span<const uint8_t> raw)
{
    PadState state;
    if (IsSlot(slot) && !slots.enabled[static_cast<size_t>(slot)])
        return state;
    // Data bytes are signed, and an index past the end of the buffer reads as 0, so a row may name
    // an axis that the state does not hold.
    auto dataByte = [&raw](size_t index) {
        return kStateDataOffset + index < raw.size() ? static_cast<int8_t>(raw[kStateDataOffset + index]) : int8_t{0};
    };
    if (!IsSlot(slot) || !slots.rows[static_cast<size_t>(slot)]) {
        for (int32_t bit = 0; bit < static_cast<int32_t>(kLogicalButtons); ++bit) {
            if (StateButton(raw, bit))
                state.buttons |= static_cast<uint16_t>(1u << bit);
        }
        for (size_t axis = 0; axis < kLogicalAxes; ++axis)
            state.axes[axis] = dataByte(axis);
        return state;
    }
    const MapRow& row = *slots.rows[static_cast<size_t>(slot)];
    for (size_t button = 0; button < kLogicalButtons; ++button) {
        const MapEntry& entry = row[button];
        bool down = false;
        if (entry.kind == EntryKind::RawButton)
            down = StateButton(raw, entry.code);
        else if (entry.kind == EntryKind::RawAxis) {
            const float value = static_cast<float>(dataByte(entry.code)) * kAxisUnit;
            down = entry.direction == Direction::AbovePositive ? value > kAxisButtonThreshold
                                                               : value < -kAxisButtonThreshold;
        }
        if (down)
            state.buttons |= static_cast<uint16_t>(1u << button);
    }
    // Forced buttons are added to the mapped ones, so a mask can press a button but not release
    // one. They also get through while the row is suspended, as that row exists and is merely
    // empty.
    state.buttons |= slots.forced[static_cast<size_t>(slot)];
    for (size_t axis = 0; axis < kLogicalAxes; ++axis) {
        const MapEntry& entry = row[kLogicalButtons + axis];
        if (entry.kind != EntryKind::RawAxis)
            continue;
        const int8_t value = dataByte(entry.code);
        state.axes[axis] = entry.direction == Direction::Inverted ? static_cast<int8_t>(-value) : value;
    }
    return state;
}

// Buttons are stored low byte first: logical button 9 is bit 1 of the second byte. Later button
// bits keep their raw values, which lets the control table still read keys from them. A buffer too
// short for the two button bytes is left unchanged.
void WritePadStateToRaw(std::span<uint8_t> raw, const PadState& state)
{
    if (raw.size() < kStateButtonOffset + 2)
        return;
    raw[kStateButtonOffset] = static_cast<uint8_t>(state.buttons & 0xFF);
    raw[kStateButtonOffset + 1] = static_cast<uint8_t>(state.buttons >> 8);
    for (size_t axis = 0; axis < kLogicalAxes; ++axis)
        raw[kStateDataOffset + axis] = static_cast<uint8_t>(state.axes[axis]);
}

bool ReadPadControls(int32_t pad, std::span<float> values)
{
    const int32_t device = PadGetProperty(pad, PadProperty::Device).number;
    std::vector<uint8_t> raw(InputDeviceStateSize(), 0);
    // The tests run in this order: the device is polled only if the pad has one, and read only
    // after a good poll. `values` is not touched before all of them pass.
    if (device < 0 || raw.empty() || InputDevicePoll(device) != DeviceStatus::Ok ||
        InputDeviceRead(device, raw) != DeviceStatus::Ok)
        return false;
    // The mapping finishes reading `raw` before the write starts, so overwriting the same buffer
    // is sound. The evaluation below has to come after it, because the table's low codes mean
    // logical inputs.
    WritePadStateToRaw(raw, MapDeviceState(pad, raw));
    const std::span<const uint8_t> bytes(raw);
    // Both spans look into `raw` and own nothing, so the buffer must outlive the evaluation loop.
    const core::ControllerState controller{
        .axes = std::span(reinterpret_cast<const int8_t*>(bytes.data() + kStateDataOffset), kDeviceDataBytes),
        .buttons = bytes.subspan(kStateButtonOffset)};
    for (size_t control = 0; control < values.size(); ++control)
        values[control] = core::RemapEvaluate(static_cast<size_t>(pad), control, controller);
    return true;
}

namespace {

// The strength survives the step that takes the frames to 0 and is cleared one update later: a
// motor set to 3 frames is sent at strength three times, then as 0.
void CountDown(render::Motor& motor)
{
    if (motor.frames > 0)
        --motor.frames;
    else
        motor.strength = 0;
}

}  // namespace

// A device that is not enabled is skipped before the countdown, so its motors keep their remaining
// frames.
void InputRumbleUpdate()
{
    constexpr uint8_t kLowByte = 0xFF;
    for (uint32_t index = 0; index < render::kVibrationDevices; ++index) {
        if (!render::VibrationDeviceEnabled(index))
            continue;
        // The record is held by reference so that the countdown carries over to the next frame.
        render::VibrationDevice& record = render::VibrationRecord(index);
        CountDown(record.weak);
        CountDown(record.strong);
        // The block starts zeroed, so the bytes other than the two strengths go out as 0.
        std::array<uint8_t, kRumbleBlockSize> block{};
        block[kRumbleWeakByte] = static_cast<uint8_t>(record.weak.strength & kLowByte);
        block[kRumbleStrongByte] = static_cast<uint8_t>(record.strong.strength & kLowByte);
        record.sent = {block[kRumbleWeakByte], block[kRumbleStrongByte]};
        // A device that has gone refuses the block; the motors have been counted down all the same.
        (void)InputDeviceWrite(record.device, block);
    }
}

}  // namespace shell
