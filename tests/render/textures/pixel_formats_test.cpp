// Image conversion and the palette table, against the worked examples of the formats.
#include "render/textures/palette_table.h"
#include "render/textures/pixel_formats.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using namespace render;

// Describes a tightly packed image, with a row step of width times the pixel size. The result
// points at the vector's storage and at the format, so both must outlive it and the vector must
// not be resized meanwhile.
template <class T>
ImageDesc Image(std::vector<T>& pixels, int32_t width, int32_t height, const PixelFormat& format)
{
    return {width, height, static_cast<int32_t>(width * sizeof(T)), &format, pixels.data()};
}

// Gives each test a fresh palette table, which is why the tests can expect ids to start again at
// 1.
class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override { PaletteTableInit(); }
    void TearDown() override { PaletteTableFree(); }
};

TEST(PixelFormatTest, ChannelsAreShiftedNotReplicated)
{
    std::vector<uint16_t> source{0xFFFF};
    std::vector<uint32_t> dest{0};
    ASSERT_TRUE(ConvertImage(Image(source, 1, 1, kFormatRgb565), Image(dest, 1, 1, kFormatRgba32)));
    std::array<uint8_t, 4> bytes;
    std::memcpy(bytes.data(), dest.data(), 4);
    // Red and blue are 31 << 3 = 0xF8 and green is 63 << 2 = 0xFC, so full white does not reach
    // 0xFF. The source has no alpha bits, and the result is opaque.
    EXPECT_EQ(bytes, (std::array<uint8_t, 4>{0xF8, 0xFC, 0xF8, 0xFF}));
}

TEST(PixelFormatTest, FiveFiveFiveBecomesFiveSixFiveAndTransparentPixelsTakeTheKey)
{
    // The key is set on a copy, which leaves the shared format constant as it is for the other
    // tests.
    PixelFormat keyed = kFormatRgb565;
    keyed.flags |= kFormatColourKey;
    keyed.colourKey = 0x1234;
    std::vector<uint16_t> source{0x7FFF, 0xFFFF};
    std::vector<uint16_t> dest{0, 0};
    ASSERT_TRUE(ConvertImage(Image(source, 2, 1, kFormatArgb1555), Image(dest, 2, 1, keyed)));
    EXPECT_EQ(dest[0], 0x1234) << "the alpha bit is clear";
    // The five green bits move up into six, 31 << 1 = 62, so the lowest green bit stays 0: 31 <<
    // 11 | 62 << 5 | 31 = 0xFFDF.
    EXPECT_EQ(dest[1], 0xFFDF);
}

TEST(PixelFormatTest, OnlyTheSharedTopLeftRectangleIsConverted)
{
    std::vector<uint32_t> source{1, 2, 3, 4, 5, 6};  // 3 x 2
    std::vector<uint32_t> dest(4, 0xEEEEEEEE);
    ASSERT_TRUE(ConvertImage(Image(source, 3, 2, kFormatRgba32), Image(dest, 2, 2, kFormatRgba32)));
    // The third column, 3 and 6, is left out. The second row still starts at 4 because rows
    // advance by the source's own step of three pixels, not by the width copied.
    EXPECT_EQ(dest, (std::vector<uint32_t>{1, 2, 4, 5}));
}

TEST(PixelFormatTest, APairWithNoConversionIsAFailureNotASilentSuccess)
{
    // A layout of 4 bits a pixel stands for a destination with no conversion from the 8-bit one
    // below. The call must return false and leave the destination byte at 0x77.
    PixelFormat four{4, kFormatMasks, 0, 0, 0, 0x8, 0x4, 0x2, 0x1, -1};
    std::vector<uint8_t> source{0x12};
    std::vector<uint8_t> dest{0x77};
    PixelFormat eight{8, kFormatMasks, 0, 0, 0, 0xE0, 0x1C, 0x03, 0, -1};
    EXPECT_FALSE(ConvertImage(Image(source, 1, 1, eight), Image(dest, 1, 1, four)));
    EXPECT_EQ(dest[0], 0x77);
}

TEST(PixelFormatTest, FormatTextsNameChannelsFromTheHighestBits)
{
    PixelFormat f;
    // Lower case and spaces are accepted. The widths add up to the pixel size, 5 + 6 + 5 = 16, and
    // the masks are handed out from the top: red begins at bit 11, green at bit 5, blue at bit 0.
    ASSERT_TRUE(ParsePixelFormat(f, "r5 g6 b5"));
    EXPECT_EQ(f.bits, 16);
    EXPECT_EQ(f.redMask, 0xF800u);
    EXPECT_EQ(f.greenMask, 0x7E0u);
    EXPECT_EQ(f.blueMask, 0x1Fu);
    EXPECT_EQ(f.alphaMask, 0u);
    ASSERT_TRUE(ParsePixelFormat(f, "A8R8G8B8"));
    EXPECT_EQ(f.alphaMask, 0xFF000000u);
    EXPECT_EQ(f.blueMask, 0xFFu);
    // Both texts are refused: X is not taken as a channel letter, and R has no width after it.
    EXPECT_FALSE(ParsePixelFormat(f, "X8R8G8B8"));
    EXPECT_FALSE(ParsePixelFormat(f, "R G6"));
}

TEST(PixelFormatTest, BoxResizeWeighsEachSourcePixelByItsOverlap)
{
    // 3 pixels into 2: each destination pixel takes one whole source pixel and half of the middle one.
    std::vector<uint32_t> source{0xFF000000 | 30, 0xFF000000 | 90, 0xFF000000 | 210};
    std::vector<uint32_t> dest(2);
    ASSERT_TRUE(ConvertImageBox(Image(source, 3, 1, kFormatRgba32), Image(dest, 2, 1, kFormatRgba32)));
    EXPECT_EQ(dest[0] & 0xFF, 50u);   // (30 x 1 + 90 x 0.5) / 1.5
    EXPECT_EQ(dest[1] & 0xFF, 170u);  // (90 x 0.5 + 210 x 1) / 1.5
    std::vector<uint32_t> point(2);
    // Point sampling takes one source pixel for each destination pixel and mixes nothing, so the
    // third source pixel, 210, is not read at all.
    ASSERT_TRUE(ConvertImagePoint(Image(source, 3, 1, kFormatRgba32), Image(point, 2, 1, kFormatRgba32)));
    EXPECT_EQ(point[0], source[0]);
    EXPECT_EQ(point[1], source[1]) << "floor(1 x 1.5) is the middle pixel";
}

TEST(PixelFormatTest, FlatteningBlendsByAlphaAndMakesEveryPixelOpaque)
{
    std::vector<uint32_t> background{0xFF0000C8};  // red 200
    std::vector<uint32_t> image{0x80000064};       // red 100 at alpha 128
    FlattenOverBackground(Image(background, 1, 1, kFormatRgba32), Image(image, 1, 1, kFormatRgba32));
    // The two weights are 128 and 255 - 128 = 127, each divided by 256 and rounded down: 50 + 99 =
    // 149. The weights add up to 255 of 256, so a blend can come out slightly dark.
    EXPECT_EQ(image[0], 0xFF000000u | (100 * 128 / 256 + 200 * 127 / 256));
}

TEST_F(PaletteTest, IdsAreReusedAndEntriesAreBuiltFromAnyLayout)
{
    uint16_t white = 0xFFFF;
    // The masks come in the order red, green, blue, alpha, followed by the entry count and the
    // bits of each entry. An alpha mask of 0 makes the entries opaque.
    PaletteDesc desc{0xF800, 0x7E0, 0x1F, 0, 1, 16, &white};
    int32_t id = PaletteCreate(desc);
    EXPECT_EQ(id, 1);
    std::array<uint32_t, 1> entry{};
    ASSERT_TRUE(PaletteRead(id, 0, 1, entry));
    EXPECT_EQ(entry[0], 0xFFF8FCF8u);
    // Creation already holds one reference, so this makes two. The first release keeps the
    // palette, the second frees it, and a third finds nothing and returns false.
    PaletteAddRef(id);
    EXPECT_TRUE(PaletteRelease(id));
    EXPECT_NE(PaletteChecksum(id), -1) << "one reference is left";
    EXPECT_TRUE(PaletteRelease(id));
    EXPECT_EQ(PaletteChecksum(id), -1);
    EXPECT_FALSE(PaletteRelease(id));
    EXPECT_EQ(PaletteCreate(desc), 1) << "the freed id is used again";
    // Ids start at 1, so 0 and negative numbers name no palette.
    EXPECT_EQ(PaletteData(0), nullptr);
    EXPECT_EQ(PaletteData(-1), nullptr);
}

TEST_F(PaletteTest, PoolsServeTheUsualSizesFirstAndTakeTheirItemsBack)
{
    ASSERT_TRUE(PalettePoolsCreate(2, 1, 1));
    // The counts are, in order, palette records, buffers of 256 entries and buffers of 16 entries.
    EXPECT_EQ(PalettePoolsLeft(), (PalettePoolCounts{2, 1, 1}));
    std::array<uint32_t, 256> colours{};
    colours.fill(0xFF102030);
    const PaletteDesc large{0xFF0000, 0xFF00, 0xFF, 0xFF000000, 256, 32, colours.data()};
    const PaletteDesc small{0xFF0000, 0xFF00, 0xFF, 0xFF000000, 16, 32, colours.data()};
    const PaletteDesc odd{0xFF0000, 0xFF00, 0xFF, 0xFF000000, 5, 32, colours.data()};
    const int32_t a = PaletteCreate(large);
    const int32_t b = PaletteCreate(odd);
    EXPECT_EQ(PalettePoolsLeft(), (PalettePoolCounts{0, 0, 1})) << "a count of 5 takes a record, not a buffer";
    // The two records and the 256-entry buffer are gone by now, so this palette gets nothing from
    // the pools. The next one still takes the 16-entry buffer although no record is left: records
    // and buffers are drawn separately.
    const int32_t c = PaletteCreate(large);
    const int32_t d = PaletteCreate(small);
    EXPECT_EQ(PalettePoolsLeft(), (PalettePoolCounts{0, 0, 0})) << "past the pools the heap serves";
    for (int32_t id : {a, b, c, d}) {
        ASSERT_GT(id, 0);
        std::array<uint32_t, 1> entry{};
        ASSERT_TRUE(PaletteRead(id, 0, 1, entry));
        // Red is 0x10 and blue 0x30 in the source word 0xFF102030; with red in the lowest byte the
        // same colour reads 0xFF302010.
        EXPECT_EQ(entry[0], 0xFF302010u) << "ARGB words become red-lowest entries, wherever they live";
    }
    EXPECT_FALSE(PalettePoolsFree()) << "items are in use";
    for (int32_t id : {a, b, c, d})
        EXPECT_TRUE(PaletteRelease(id));
    EXPECT_EQ(PalettePoolsLeft(), (PalettePoolCounts{2, 1, 1}));
    EXPECT_EQ(PaletteCreate(large), a) << "the first id again, from the pool";
    PaletteTableFree();
    EXPECT_EQ(PalettePoolsLeft(), (PalettePoolCounts{2, 1, 1})) << "freeing the table gives its palettes back";
    EXPECT_TRUE(PalettePoolsFree());
    // TearDown frees the table again, so the test leaves it set up.
    PaletteTableInit();
}

TEST_F(PaletteTest, PalettizedImagesDecodeThroughTheirPaletteAndMatchTheNearestEntry)
{
    // Entries in RGBA words: 0 black, 1 and 2 both at the same distance from mid-grey, 3 white.
    std::array<uint32_t, 4> entries{0xFF000000, 0xFF606060, 0xFFA0A0A0, 0xFFFFFFFF};
    PaletteDesc desc{0xFF, 0xFF00, 0xFF0000, 0xFF000000, 4, 32, entries.data()};
    // The colour key is an index here, 3, and not a colour; the last field is the palette id.
    PixelFormat indexed{8, kFormatPalettized | kFormatColourKey, 3, 0, 0, 0, 0, 0, 0, PaletteCreate(desc)};
    std::vector<uint8_t> source{1, 3};
    std::vector<uint32_t> wide(2);
    ASSERT_TRUE(ConvertImage(Image(source, 2, 1, indexed), Image(wide, 2, 1, kFormatRgba32)));
    EXPECT_EQ(wide[0], 0xFF606060u);
    EXPECT_EQ(wide[1] >> 24, 0u) << "the key index is transparent";

    PixelFormat plain = indexed;
    plain.flags = kFormatPalettized;
    std::vector<uint32_t> grey{0xFF808080};
    std::vector<uint8_t> index{9};
    // Mid-grey 0x80 is 0x20 away from both 0x60 and 0xA0, a tie between entries 1 and 2. The index
    // starts at 9, which no entry has, so the result must have been written.
    ASSERT_TRUE(ConvertImage(Image(grey, 1, 1, kFormatRgba32), Image(index, 1, 1, plain)));
    EXPECT_EQ(index[0], 1) << "of two entries at equal distance the lower wins";
    PixelFormat missing = plain;
    missing.paletteId = 77;
    // No palette has id 77, and the conversion reports failure instead of matching against
    // nothing.
    EXPECT_FALSE(ConvertImage(Image(grey, 1, 1, kFormatRgba32), Image(index, 1, 1, missing)));
}

}  // namespace
