// The texture slot table: the order slots are handed out in, the hint after releases, a full table, the records
// made for images and palettes, and indices that are no slot.
#include "render/textures/vram_slots.h"

#include "render/textures/textures.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace render;

// Each test gets a fresh table of 12 slots and shuts it down afterwards. The pixels belong to the
// fixture and so outlive the table, which matters because a loaded record points straight at them.
class VramSlotsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(VramInit(kSlots), core::ErrorCode::Ok); }
    void TearDown() override { (void)VramShutdown(); }
    int32_t Image(VramFormat format = VramFormat::Argb8888)
    {
        // The array holds one 32-bit word for each of the 64 x 32 pixels, enough for the widest
        // format used here. The 7 is the owner, which the load test reads back from the slot.
        return VramAllocTexture(
            7, VramImageDesc{64, 32, 0, static_cast<uint32_t>(format), reinterpret_cast<uint8_t*>(pixels.data())});
    }
    static constexpr uint16_t kSlots = 12;
    std::array<uint32_t, 64 * 32> pixels{};
};

TEST_F(VramSlotsTest, SlotsComeInOrderAndAReleasedSlotIsTakenFirst)
{
    // Slots 0 to 10 are taken, which leaves 11 as the only free one. After 3 is released and taken
    // again, the search has to pass 4 to 10 before it gets there.
    for (int32_t i = 0; i < 11; ++i)
        ASSERT_EQ(Image(), i);
    VramRelease(3);
    EXPECT_EQ(Image(), 3);
    EXPECT_EQ(Image(), 11);  // the hint went back past the slots in use
}

TEST_F(VramSlotsTest, EverySlotIsHandedOutAndMinusOneIsNoSlot)
{
    for (int32_t i = 0; i < kSlots; ++i)
        ASSERT_EQ(Image(), i);
    EXPECT_EQ(Image(), kNoVramSlot);
    EXPECT_EQ(VramSlot(kNoVramSlot), nullptr);
    // Valid indices are 0 to 11, so 12 is the first one past the end.
    EXPECT_EQ(VramSlot(kSlots), nullptr);
    EXPECT_FALSE(VramLoad(kNoVramSlot));
    VramRelease(kNoVramSlot);
    EXPECT_EQ(Image(), kNoVramSlot);  // nothing was freed by it
    VramRelease(kSlots - 1);
    EXPECT_EQ(Image(), kSlots - 1);
}

TEST_F(VramSlotsTest, LoadMakesTheRecordTheFormatNames)
{
    struct Case {
        VramFormat format;
        int32_t type;
    };
    const Case cases[] = {{VramFormat::Palettized4, 5},
                          {VramFormat::Palettized8, 9},
                          {VramFormat::Argb1555, 144},
                          {VramFormat::RendererType4, 4},
                          {VramFormat::Argb8888, 32}};
    for (const Case& c : cases) {
        int32_t slot = Image(c.format);
        ASSERT_NE(slot, kNoVramSlot);
        // Allocating only claims the slot. The record appears with VramLoad, and a release puts
        // the slot back to unloaded.
        EXPECT_TRUE(VramIsUnloaded(slot));
        ASSERT_TRUE(VramLoad(slot));
        EXPECT_FALSE(VramIsUnloaded(slot));
        const TextureRecord* record = *VramSlotObject(slot);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->type, static_cast<uint32_t>(c.type));
        EXPECT_EQ(record->width, 64);
        EXPECT_EQ(record->height, 32);
        EXPECT_EQ(record->levels, 1);
        EXPECT_EQ(record->pixels, reinterpret_cast<uint8_t*>(pixels.data()));
        EXPECT_EQ(VramSlot(slot)->owner, 7);
        VramRelease(slot);
        EXPECT_TRUE(VramIsUnloaded(slot));
    }
    EXPECT_EQ(Image(VramFormat{5}), kNoVramSlot);
}

TEST_F(VramSlotsTest, PalettesTakeTheirFixedShapeAndAPaletteRecord)
{
    std::array<uint32_t, 256> entriesStore{};
    auto* entries = reinterpret_cast<uint8_t*>(entriesStore.data());
    // The third value picks the shape: 0 gives 8 x 2 for 16 entries, 1 gives 16 x 16 for 256. The
    // last number picks the entry format: 1 leads to 144 and 3 to 32, the types that Argb1555 and
    // Argb8888 images get. A shape of 2 and a format of 4 are refused below.
    int32_t small = VramAllocPalette(2, VramPaletteDesc{0, 0, 0, 0, 1, entries});
    int32_t large = VramAllocPalette(2, VramPaletteDesc{0, 0, 1, 0, 3, entries});
    EXPECT_EQ(VramAllocPalette(2, VramPaletteDesc{0, 0, 2, 0, 1, entries}), kNoVramSlot);
    EXPECT_EQ(VramAllocPalette(2, VramPaletteDesc{0, 0, 0, 0, 4, entries}), kNoVramSlot);
    ASSERT_EQ(small, 0);
    ASSERT_EQ(large, 1);
    EXPECT_EQ(VramSlot(small)->kind, VramKind::Palette16);
    EXPECT_EQ(VramSlot(small)->width, 8);
    EXPECT_EQ(VramSlot(small)->height, 2);
    EXPECT_EQ(VramSlot(large)->width, 16);
    EXPECT_EQ(VramSlot(large)->height, 16);
    ASSERT_TRUE(VramLoad(small));
    ASSERT_TRUE(VramLoad(large));
    EXPECT_EQ(*VramSlotObject(small), nullptr);  // palettes hold no texture record
    const ClutRecord* clut = VramSlot(large)->palette;
    ASSERT_NE(clut, nullptr);
    EXPECT_EQ(clut->format, 32 | 2);
    // The count is not the number of entries: this palette has 16 x 16 = 256 of them.
    EXPECT_EQ(clut->count, 16);
    EXPECT_EQ(clut->entries, entries);
    EXPECT_EQ(VramSlot(small)->palette->format, 144 | 2);
}

// Stands outside the fixture because it starts and stops the module itself; after SetUp even the
// first VramInit here would be refused.
TEST(VramSlotsModule, StartingTwiceAndStoppingTwiceAreRefused)
{
    ASSERT_EQ(VramInit(4), core::ErrorCode::Ok);
    EXPECT_EQ(VramInit(4), core::ErrorCode::ViewAlreadyStarted);
    EXPECT_EQ(core::GetLastErrorCode(), core::ErrorCode::ViewAlreadyStarted);
    EXPECT_EQ(VramShutdown(), core::ErrorCode::Ok);
    EXPECT_EQ(VramShutdown(), core::ErrorCode::ViewNotStarted);
    EXPECT_EQ(VramAllocTexture(0, VramImageDesc{}), kNoVramSlot);
}

}  // namespace
