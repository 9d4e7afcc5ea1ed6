// The intra-coded image codec: its header, its worked bitstream for a flat image, and the sizes it promises.
#include "codec_fixture.h"

#include "core/codec/image_codec.h"

namespace core::codec_test {
namespace {

using ImageTest = CodecTest;

constexpr uint8_t kImage = static_cast<uint8_t>(GcmpCodecId::Ipu1);

std::vector<uint32_t> Pixels(uint32_t width, uint32_t height, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint32_t> pixels(size_t{width} * height);
    // Every pixel is opaque. Two channels are ramps that wrap at 256 and the one in bits 8 to 15
    // is noise from 0 to 63, so there is fine detail for a coarse quantiser to lose.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            pixels[y * width + x] =
                0xFF000000 | ((x * 7 + y * 3) & 0xFF) << 16 | (random() & 0x3F) << 8 | (y * 5 & 0xFF);
    return pixels;
}

Bytes CompressImage(const std::vector<uint32_t>& pixels, int16_t width, int16_t height, int32_t quantiser,
                    ErrorCode expected = ErrorCode::Ok)
{
    GcmpBuffer input{.data = reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(pixels.data())),
                     .size = static_cast<uint32_t>(pixels.size() * 4),
                     .width = width,
                     .height = height,
                     .quantiser = quantiser};
    GcmpBuffer output{};
    EXPECT_EQ(GcmpCompressAll(kImage, input, output), expected);
    // The codec's buffer comes from the heap, so it is copied before it is freed here.
    Bytes packed(output.data, output.data + output.size);
    MemFree(output.data);
    return packed;
}

TEST_F(ImageTest, FlatGreyIsDcAloneAndImmediateEndsOfBlock)
{
    // Grey 128 gives luma samples of -1 and chroma of 0: the first luma DC is -1 (size 1, bits 00 0), the other
    // blocks repeat their predictor (luma size 0 is 100, chroma 00), and each block ends at once (10).
    const std::vector<uint32_t> grey(256, 0xFF808080);
    // The seven bits 01 00010, five for the first block, three times five for the other luma
    // blocks and twice four for chroma make 35 bits, or five bytes. With 8 bytes of header and 4
    // of end code that is 17, and 15 zeros fill it up to 32.
    const Bytes expected = {'G',  'M',  1,    1,    0x20, 0x00, 0x80, 0x00,  // 32 bytes, quantiser 2
                            0x44, 0x29, 0x4A, 0x44, 0x40,                    // 01 00010, then the six blocks
                            0x00, 0x00, 0x01, 0x34,                          // the end code
                            0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(CompressImage(grey, 16, 16, 2), expected);
}

TEST_F(ImageTest, HeaderCarriesSizesAndTheTotalIsAMultipleOfSixteen)
{
    // The sides are multiples of 16, so the header gives them back unchanged. Quantisers 1 and 31
    // are the ends of the range that BadParametersAreRefused shows.
    for (const auto& [width, height, quantiser] :
         {std::tuple{16, 16, 1}, std::tuple{64, 32, 8}, std::tuple{48, 80, 31}}) {
        const Bytes packed = CompressImage(Pixels(width, height, 5), static_cast<int16_t>(width),
                                           static_cast<int16_t>(height), quantiser);
        const std::optional<IpuHeader> header = IpuReadHeader(packed);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->width, static_cast<uint32_t>(width));
        EXPECT_EQ(header->height, static_cast<uint32_t>(height));
        EXPECT_EQ(header->totalSize, packed.size());
        EXPECT_EQ(header->quantiser, static_cast<uint32_t>(quantiser));
        EXPECT_FALSE(header->hasAlpha);
        EXPECT_EQ(packed.size() % 16, 0U);
        // The end code follows the last macroblock, before the zero padding.
        const auto end = std::ranges::find_end(packed, Bytes{0x00, 0x00, 0x01, 0x34});
        ASSERT_NE(end.begin(), packed.end());
        // Fewer than 16 bytes of padding: a whole extra row of zeros would be a mistake in
        // rounding up.
        EXPECT_LT(packed.end() - end.end(), 16);
        EXPECT_TRUE(std::all_of(end.end(), packed.end(), [](uint8_t b) { return b == 0; }));
    }
}

TEST_F(ImageTest, CoarserQuantiserGivesFewerBytes)
{
    const std::vector<uint32_t> pixels = Pixels(64, 64, 9);
    // The same pixels are used on both sides, so only the quantiser can make the difference.
    EXPECT_GT(CompressImage(pixels, 64, 64, 1).size(), CompressImage(pixels, 64, 64, 31).size());
}

TEST_F(ImageTest, SizesOffTheGridArePaddedToWholeMacroblocks)
{
    // 20 x 20 pixels in rows padded to 32: two macroblocks each way.
    const std::vector<uint32_t> padded = Pixels(32, 20, 4);
    const Bytes packed = CompressImage(padded, 20, 20, 4);
    const std::optional<IpuHeader> header = IpuReadHeader(packed);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 32U);
    EXPECT_EQ(header->height, 32U);
}

TEST_F(ImageTest, BadParametersAreRefused)
{
    const std::vector<uint32_t> pixels(256, 0);
    // 0 and 32 lie just outside the quantiser's range. The expected error is checked inside
    // CompressImage, so the bytes it returns are ignored.
    CompressImage(pixels, 16, 16, 0, ErrorCode::GcmpCorruptData);
    CompressImage(pixels, 16, 16, 32, ErrorCode::GcmpCorruptData);
    CompressImage(pixels, 0, 16, 2, ErrorCode::GcmpCorruptData);
    CompressImage(pixels, 32, 16, 2, ErrorCode::GcmpCorruptData);  // rows shorter than the width
}

TEST_F(ImageTest, HeaderIsFoundBehindAnEightBytePrefixOrAtTheStart)
{
    // 2 and 3 count macroblocks of 16, giving 32 by 48. The total is 0x0040 with the low byte
    // first. The last pair is 0x0840: 1 << 6 for the quantiser and 0x0800 for alpha. The total of
    // 64 is more than the bytes given, so reading a header doesn't depend on the image being
    // there.
    const Bytes bare = {'G', 'M', 2, 3, 0x40, 0x00, 0x40, 0x08};
    const Bytes prefixed = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 'G', 'M', 2, 3, 0x40, 0x00, 0x40, 0x08};
    for (const Bytes& data : {bare, prefixed}) {
        const std::optional<IpuHeader> header = IpuReadHeader(data);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->width, 32U);
        EXPECT_EQ(header->height, 48U);
        EXPECT_EQ(header->totalSize, 0x40U);
        EXPECT_EQ(header->quantiser, 1U);
        EXPECT_TRUE(header->hasAlpha);
    }
    // Three bytes are too few for a header, and sixteen zeros are enough for both places but have
    // the letters in neither.
    EXPECT_FALSE(IpuReadHeader(Bytes{'G', 'M', 1}));
    EXPECT_FALSE(IpuReadHeader(Bytes(16, 0)));
}

TEST_F(ImageTest, DecompressionReportsTheSizeAndProducesNothing)
{
    const Bytes packed = CompressImage(Pixels(32, 16, 1), 32, 16, 3);
    GcmpBuffer input{.data = const_cast<uint8_t*>(packed.data()), .size = static_cast<uint32_t>(packed.size())};
    // Begins with a size that isn't 0, so the 0 checked below must have been set by the call. A
    // caller gets Ok and the dimensions here, but no pixels.
    GcmpBuffer output{.size = 4096};
    ASSERT_EQ(GcmpDecompressAll(kImage, input, output), ErrorCode::Ok);
    EXPECT_EQ(output.width, 32);
    EXPECT_EQ(output.height, 16);
    EXPECT_EQ(output.size, 0U);
    MemFree(output.data);
}

}  // namespace
}  // namespace core::codec_test
