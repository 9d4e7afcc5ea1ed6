// Texture upload over the recording device: padding, level drops by device size and by the detail bias, the
// format chosen by settings and palette alpha, palettized uploads kept or expanded, and two textures composed.
#include "../layer_fixture.h"

#include "render/textures/palette_table.h"
#include "render/textures/texture_upload.h"
#include "render/textures/textures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace render;
namespace gfx = platform::gfx;

// SetUp is emptied so that the device does not start with the base fixture's settings: each test
// calls StartDevice first, with its own size limit and choice of palette support.
class TextureUploadTest : public test::LayerTest {
protected:
    void SetUp() override {}
    void StartDevice(uint32_t maxSide, bool palettes = false)
    {
        // The limits and formats go in through the callback given to Start, ahead of the texture
        // system's own set-up below.
        Start([&](gfx::RecordingDevice& d) {
            d.caps.maxTextureWidth = maxSide;
            d.caps.maxTextureHeight = maxSide;
            d.textureFormats.insert(gfx::Format::Dxt1);
            d.textureFormats.insert(gfx::Format::Dxt3);
            if (palettes)
                d.textureFormats.insert(gfx::Format::P8);
        });
        PaletteTableInit();
        TextureSystemInit(kSlotGrowStep, kSlotPoolRecords);
        // These settings are not held in the fixture, so a test that changes one would pass it on
        // to the next. They are put back here, and reduced mode in TearDown.
        TextureSetLevelBias(0);
        SetTextureDepthMode(TextureDepthMode::Automatic);
        SetTextureCompression(false);
    }
    void TearDown() override
    {
        // The texture system goes down before the palette table, and the base fixture comes last.
        TextureSystemShutdown();
        PaletteTableFree();
        TextureSetReducedMode(false);
        LayerTest::TearDown();
    }
    // Every level of a 32-bit texture, each texel its level number.
    static std::vector<uint8_t> Levels32(uint32_t side, uint32_t levels)
    {
        std::vector<uint8_t> bytes(ChainPixelCount(side, side, levels) * 4);
        // The running offset crosses level boundaries without a reset, because the levels lie one
        // after another. Only the first byte of a texel carries the level number; the other three
        // stay 0.
        size_t at = 0;
        for (uint32_t level = 0; level < levels; ++level, side = std::max(side / 2, 1u))
            for (size_t i = 0; i < size_t{side} * side; ++i, at += 4)
                bytes[at] = static_cast<uint8_t>(level);
        return bytes;
    }
    // The record is given a bare pointer to the caller's vector, which has to live as long as the
    // record is used.
    TextureRecord Record32(std::vector<uint8_t>& pixels, uint16_t width, uint16_t height, uint8_t levels)
    {
        TextureRecord record;
        TextureInit(record, pixels.data(), width, height, static_cast<uint32_t>(TextureType::Argb32), levels);
        return record;
    }
};

TEST_F(TextureUploadTest, ASideThatIsNoPowerOfTwoIsPaddedWithZerosBelowAndRight)
{
    StartDevice(2048);
    std::vector<uint8_t> pixels(100 * 60 * 4, 0xAB);
    TextureRecord record = Record32(pixels, 100, 60, 1);
    std::optional<UploadPixels> up = TextureConvertForUpload(record, nullptr, 0, UploadFit::On);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->width, 128u);
    EXPECT_EQ(up->height, 64u);
    EXPECT_EQ(up->levels, 1u);
    EXPECT_EQ(up->code, kUploadArgb8888);
    // Reads the first byte of a texel, with rows 128 texels long, which is the padded width and
    // not the picture's 100.
    auto texel = [&](uint32_t x, uint32_t y) { return up->bytes[(size_t{y} * 128 + x) * 4]; };
    EXPECT_EQ(texel(99, 59), 0xAB);
    // Column 100 is the first past the picture and row 60 the first below it, so these two texels
    // catch a copy that is off by one.
    EXPECT_EQ(texel(100, 0), 0);
    EXPECT_EQ(texel(0, 60), 0);
}

TEST_F(TextureUploadTest, TopLevelsAreDroppedForTheDeviceAndTheDetailBias)
{
    StartDevice(512);
    // The stored levels are 1024, 512 and 256 wide. The device takes 512, so the first is dropped
    // and two remain.
    std::vector<uint8_t> big = Levels32(1024, 3);
    TextureRecord record = Record32(big, 1024, 1024, 3);
    std::optional<UploadPixels> up = TextureConvertForUpload(record, nullptr, 0, UploadFit::On);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->width, 512u);
    EXPECT_EQ(up->levels, 2u);
    EXPECT_EQ(up->bytes[0], 1) << "the first level is the stored second";
    // A drop limit of 0 forbids leaving out levels, so the size limit of the device no longer has
    // an effect on this record.
    TextureSetDropLimit(record, 0);
    up = TextureConvertForUpload(record, nullptr, 0, UploadFit::On);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->width, 1024u) << "too large, and left so";

    // With a bias of 2 the stored widths 256, 128, 64 and 32 lose their first two, although 256 is
    // well within the device's 512.
    TextureSetLevelBias(2);
    std::vector<uint8_t> mid = Levels32(256, 4);
    TextureRecord detailed = Record32(mid, 256, 256, 4);
    up = TextureConvertForUpload(detailed, nullptr, 0, UploadFit::On);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->width, 64u);
    EXPECT_EQ(up->levels, 2u);
    std::vector<uint8_t> one = Levels32(256, 1);
    TextureRecord single = Record32(one, 256, 256, 1);
    up = TextureConvertForUpload(single, nullptr, 0, UploadFit::On);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->width, 256u) << "a single level is never reduced by the bias";
}

TEST_F(TextureUploadTest, AOneLevelTextureTooLargeIsResampled)
{
    StartDevice(2048);
    // The device would take 512, so the reduction to 256 comes from reduced mode. With one level
    // there is no smaller one to fall back on and the pixels are resampled; they are uniform, so
    // the value survives any filter.
    TextureSetReducedMode(true);
    std::vector<uint8_t> pixels(512 * 512 * 4, 0x40);
    TextureRecord record = Record32(pixels, 512, 512, 1);
    std::optional<UploadPixels> up = TextureConvertForUpload(record, nullptr, 0, UploadFit::On);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->width, 256u);
    EXPECT_EQ(up->bytes[0], 0x40);
}

TEST_F(TextureUploadTest, CompressionFollowsThePaletteAlphaAndTheRecordFlag)
{
    StartDevice(2048);
    SetTextureCompression(true);
    // The entries are opaque in every case, so a different result can only come from the palette's
    // declared alpha flags, the texture type or the record's flag, not from the colours.
    std::vector<uint32_t> entries(256, 0xFF336699);
    std::vector<uint8_t> indices(16 * 16, 3);
    struct Case {
        int32_t clutFormat;  ///< -1: a 32-bit texture
        uint32_t flags;
        uint32_t conversion;
    };
    // A palette without alpha flags leads to DXT1 and either alpha flag to DXT3. A 32-bit texture
    // has no palette to tell, and gets DXT3. The record's own flag overrides the global setting
    // and leaves no conversion.
    const Case cases[] = {
        {32, 0, kConvertToDxt1}, {32 | kClutOneBitAlpha, 0, kConvertToDxt3}, {32 | kClutFullAlpha, 0, kConvertToDxt3},
        {-1, 0, kConvertToDxt3}, {32, kTextureFlagNoCompression, 0},
    };
    for (const Case& c : cases) {
        ClutRecord clut;
        ClutInit(clut, reinterpret_cast<uint8_t*>(entries.data()), c.clutFormat, 256);
        ClutCreate(clut);
        TextureRecord record;
        std::vector<uint8_t> rgba(16 * 16 * 4);
        if (c.clutFormat < 0)
            record = Record32(rgba, 16, 16, 1);
        else
            TextureInit(record, indices.data(), 16, 16, static_cast<uint32_t>(TextureType::Palettized8), 1);
        record.flags = c.flags;
        std::optional<UploadPixels> up =
            TextureConvertForUpload(record, c.clutFormat < 0 ? nullptr : &clut, 0, UploadFit::On);
        ASSERT_TRUE(up.has_value()) << c.clutFormat;
        EXPECT_EQ(record.conversion, c.conversion) << c.clutFormat << " " << c.flags;
        // The choice is only noted in the record; the pixels handed back are still uncompressed
        // 32-bit ones.
        EXPECT_EQ(up->code, kUploadArgb8888);
        // The clut lives for one pass of the loop, so its slot is given back before it goes out of
        // scope.
        ClutReleaseSlot(clut);
    }
}

TEST_F(TextureUploadTest, PalettizedTexturesStayIndexedOrAreExpandedThroughTheirPalette)
{
    // Registering the 8-bit palette format with the device is what lets this texture stay indexed
    // below.
    StartDevice(2048, true);
    std::vector<uint32_t> entries(256, 0);
    entries[3] = 0xFFFF0000;  // red, in the clut's own layout: red in the lowest byte, then green, blue, alpha
    std::vector<uint8_t> indices(8 * 8, 3);
    ClutRecord clut;
    ClutInit(clut, reinterpret_cast<uint8_t*>(entries.data()), 32, 256);
    ClutCreate(clut);
    ASSERT_NE(clut.paletteSlot, kNoPaletteSlot);
    TextureRecord record;
    TextureInit(record, indices.data(), 8, 8, static_cast<uint32_t>(TextureType::Palettized8), 1);
    ASSERT_TRUE(PalettizedTexturesInUse());
    std::optional<UploadPixels> up = TextureConvertForUpload(record, &clut, 0, UploadFit::On);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->code, kUploadPalette8);
    EXPECT_EQ(up->bytes[0], 3) << "indices as they are";

    // The 16-bit depth mode ends the indexed path even though the device still supports it: the
    // same record and clut now give expanded texels.
    SetTextureDepthMode(TextureDepthMode::Bits16);
    up = TextureConvertForUpload(record, &clut, 0, UploadFit::On);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->code, kUploadArgb1555) << "a palette format without alpha bits";
    uint16_t texel = 0;
    std::memcpy(&texel, up->bytes.data(), 2);
    // The bits are 1 << 15 for alpha and 31 for blue, with red and green 0.
    EXPECT_EQ(texel, 0x801F) << "opaque blue: the entry's top byte is alpha, its third byte blue";
    // Only the clut's format changes, not its entries. Full alpha asks for four bits a channel:
    // alpha 15 << 12 and blue 15 give 0xF00F.
    clut.format = 32 | kClutFullAlpha;
    up = TextureConvertForUpload(record, &clut, 0, UploadFit::On);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->code, kUploadArgb4444);
    std::memcpy(&texel, up->bytes.data(), 2);
    EXPECT_EQ(texel, 0xF00F);

    TextureRecord orphan;
    TextureInit(orphan, indices.data(), 8, 8, static_cast<uint32_t>(TextureType::Palettized8), 1);
    // Without a palette the indices have no colours, so there is no result at all.
    EXPECT_FALSE(TextureConvertForUpload(orphan, nullptr, 0, UploadFit::On).has_value());
    // Type 7 is not a known texture type, and having a clut does not help.
    orphan.type = 7;
    EXPECT_FALSE(TextureConvertForUpload(orphan, &clut, 0, UploadFit::On).has_value());
    ClutReleaseSlot(clut);
}

TEST_F(TextureUploadTest, ComposingBlendsTheSecondOverTheFirstByItsAlpha)
{
    StartDevice(2048);
    std::vector<uint8_t> under(4 * 4 * 4);
    std::vector<uint8_t> over(4 * 4 * 4);
    for (size_t i = 0; i < under.size(); i += 4) {
        const uint32_t white = 0xFFFFFFFF;
        // Black with an alpha of 128; as the second argument of the compose call it is the layer
        // on top.
        const uint32_t halfBlack = 0x80000000;
        std::memcpy(&under[i], &white, 4);
        std::memcpy(&over[i], &halfBlack, 4);
    }
    TextureRecord a = Record32(under, 4, 4, 1);
    TextureRecord b = Record32(over, 4, 4, 1);
    std::optional<UploadPixels> up = TextureCompose(a, nullptr, b, nullptr);
    ASSERT_TRUE(up.has_value());
    uint32_t texel = 0;
    std::memcpy(&texel, up->bytes.data(), 4);
    // 0 x 128 / 256 + 255 x 127 / 256 = 126 in each channel, alpha 255.
    EXPECT_EQ(texel, 0xFF7E7E7Eu);
}

TEST(TextureLevelsTest, ChainArithmetic)
{
    // The longer side sets the count: 256 halves eight times before it reaches 1, which makes nine
    // levels. The short side stays at 1 once it gets there.
    EXPECT_EQ(FullChainLevels(256, 64), 9u);
    EXPECT_EQ(FullChainLevels(1, 1), 1u);
    // A level count of 0 means the full chain, here 4 x 2, 2 x 1 and 1 x 1. A count of 2 stops
    // early: 16 + 4 = 20.
    EXPECT_EQ(ChainPixelCount(4, 2, 0), 8u + 2u + 1u);
    EXPECT_EQ(ChainPixelCount(4, 4, 2), 20u);
    EXPECT_EQ(NextPowerOfTwo(100), 128u);
    // A power of two is returned unchanged and not moved to the next one.
    EXPECT_EQ(NextPowerOfTwo(64), 64u);
    for (uint32_t type : {5u, 9u, 11u, 19u})
        EXPECT_TRUE(IsPalettizedType(type)) << type;
    EXPECT_FALSE(IsPalettizedType(7));
    EXPECT_FALSE(IsPalettizedType(32));
}

}  // namespace
