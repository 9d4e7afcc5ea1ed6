// The controller mapping of a slot: its default row, the buttons forced on, a row suspended while its controller
// must not drive its player and put back afterwards, and a raw button moved to another logical button.
#include "core/input/remap_table.h"
#include "core/memory/heap.h"
#include "shell/input/controller_map.h"
#include "shell/input/input_devices.h"
#include "shell/input/pads.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr int32_t kSlot = shell::kReservedPad;
constexpr size_t kCodesPerControl = 2;
constexpr size_t kRawBytes = shell::kStateButtonOffset + 12;

/// A raw state with only the given button bits set.
std::array<uint8_t, kRawBytes> RawWith(std::initializer_list<int32_t> bits)
{
    std::array<uint8_t, kRawBytes> raw{};
    for (const int32_t bit : bits)
        raw[shell::kStateButtonOffset + static_cast<size_t>(bit / 8)] |= static_cast<uint8_t>(1u << (bit % 8));
    return raw;
}

class ControllerMap : public ::testing::Test {
protected:
    void SetUp() override
    {
        constexpr uint32_t kHeapBytes = 1 << 20;
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}),
                  core::ErrorCode::Ok);
        ASSERT_EQ(shell::PadInit(shell::kPadCount, shell::kPadControls), shell::PadStatus::Ok);
        ASSERT_EQ(core::RemapInit(shell::kPadCount, shell::kPadControls, kCodesPerControl), core::ErrorCode::Ok);
        shell::InitControllerRows();
        // A reserved device takes the shared controller row, which reads raw button 9 as logical button 0.
        ASSERT_EQ(shell::PadSetProperty(kSlot, shell::PadProperty::Device, {.number = shell::kReservedDevice}),
                  shell::PadStatus::Ok);
    }
    void TearDown() override
    {
        shell::FreeControllerRows();
        EXPECT_EQ(core::RemapShutdown(), core::ErrorCode::Ok);
        EXPECT_EQ(shell::PadShutdown(), shell::PadStatus::Ok);
        core::MemShutdown();
    }
    static uint16_t Buttons(std::initializer_list<int32_t> bits)
    {
        return shell::MapDeviceState(kSlot, RawWith(bits)).buttons;
    }
};

TEST_F(ControllerMap, ASuspendedRowDrivesNothingUntilItIsResumed)
{
    constexpr uint16_t kFirstButton = 1;
    // Before any suspension the row that waits maps nothing, so a resume leaves the slot driving nothing.
    shell::BindControllerRow(kSlot);
    shell::SuspendControllerRow(kSlot, shell::RowSuspension::Resume);
    EXPECT_EQ(Buttons({9}), 0);
    shell::BindControllerRow(kSlot);
    ASSERT_EQ(Buttons({9}), kFirstButton);
    shell::SuspendControllerRow(kSlot, shell::RowSuspension::Suspend);
    EXPECT_EQ(Buttons({9}), 0) << "a suspended row maps nothing, not the raw bits";
    shell::SuspendControllerRow(kSlot, shell::RowSuspension::Resume);
    EXPECT_EQ(Buttons({9}), kFirstButton);
}

TEST_F(ControllerMap, ARemappedButtonLeavesItsOldPlaceAndForcedButtonsStaySet)
{
    shell::BindControllerRow(kSlot);
    shell::RemapControllerButton(kSlot, 9, 5);
    EXPECT_EQ(Buttons({9}), 1u << 5);
    shell::RemapControllerButton(kSlot, 9, -1);
    EXPECT_EQ(Buttons({9}), 0) << "-1 only frees the raw button";
    constexpr uint16_t kForced = 0x8001;
    shell::SetForcedButtons(kSlot, kForced);
    EXPECT_EQ(Buttons({}), kForced);
    shell::SetForcedButtons(kSlot, 0);
}

}  // namespace
