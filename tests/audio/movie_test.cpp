/*
 * Checks movie playback from single bit codes up to whole movies. The decoder tests build chunks
 * bit by bit and compare the pixels with values worked out by hand or by an exact transform. The
 * display tests convert small rows of luma and chroma and check bytes, refusals and texture sizes.
 * The player tests queue a movie's bytes in a stream ring, then either run the play loop with a
 * display watch that records the frames, or ask a decoder or a clock directly. They run on a fixed
 * clock, which has to be set before the system starts.
 */
#include "audio/movie/mad_decoder.h"
#include "audio/movie/mad_tables.h"
#include "audio/movie/movie_display.h"
#include "audio/movie/movie_player.h"
#include "audio/movie/vp6_decoder.h"
#include "content/clips/mad_encoder.h"
#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "core/system.h"
#include "office/tasks/career_start.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>
#include <set>
#include <vector>

namespace audio {
namespace {

/// Hand-made bit streams, written apart from the encoder so that the decoder is held to the format itself.
class Bits {
public:
    // Appends the low `count` bits of the value, highest first, so Put(0b10, 2) adds 1 and then 0.
    // Higher bits are dropped, and a count of zero adds nothing.
    Bits& Put(uint32_t value, uint32_t count)
    {
        for (uint32_t k = count; k-- > 0;)
            bits_.push_back((value >> k & 1) != 0);
        return *this;
    }
    /// A frame chunk of the tag with a 16 x 16 (or given) picture at quantizer `scale`.
    std::vector<std::byte> Chunk(const char (&tag)[5], uint16_t width = 16, uint16_t height = 16, int8_t scale = 4)
    {
        // The header starts out as zeros, so the fields not written below read as zero; the bit
        // data follows at kMadBitsOffset.
        std::vector<std::byte> chunk(kMadBitsOffset, std::byte{0});
        std::memcpy(chunk.data(), tag, 4);
        const uint32_t duration = 2186713;  // 33.3667 ms in 16.16
        std::memcpy(chunk.data() + kMadDurationOffset, &duration, 4);
        std::memcpy(chunk.data() + kMadWidthOffset, &width, 2);
        std::memcpy(chunk.data() + kMadHeightOffset, &height, 2);
        chunk[kMadQuantizerOffset] = static_cast<std::byte>(scale);
        std::vector<bool> padded = bits_;
        // The bits are stored in whole 16-bit words, so the tail is filled with zeros: the 60 bits
        // of a flat key frame become 64, or eight bytes. The padding goes into a copy, which
        // leaves the collected bits as they were.
        padded.resize((padded.size() + 15) / 16 * 16, false);
        // The first bit of a word is its highest, but the word is stored low byte first. A lone 1
        // bit gives the word 0x8000 and so the bytes 00 80.
        for (size_t w = 0; w < padded.size(); w += 16) {
            uint16_t word = 0;
            for (size_t b = 0; b < 16; ++b)
                word = static_cast<uint16_t>(word << 1 | (padded[w + b] ? 1 : 0));
            chunk.push_back(static_cast<std::byte>(word & 0xFF));
            chunk.push_back(static_cast<std::byte>(word >> 8));
        }
        // The size counts the header as well as the bits, so it can be written only after the last
        // word is in place.
        const auto size = static_cast<uint32_t>(chunk.size());
        std::memcpy(chunk.data() + 4, &size, 4);
        return chunk;
    }

private:
    std::vector<bool> bits_;
};

struct Picture {
    // Chroma has half the luma's width and height, so a 16 x 16 picture holds 256 luma bytes and
    // 64 in each chroma plane. All start at zero.
    explicit Picture(uint32_t w = 16, uint32_t h = 16) : y(w * h), u(w * h / 4), v(w * h / 4) {}
    // The returned pointers lead into this picture's vectors, so the picture has to outlive their
    // use.
    MadPlanes Planes() { return {y.data(), u.data(), v.data()}; }
    MadConstPlanes Const() const { return {y.data(), u.data(), v.data()}; }
    std::vector<uint8_t> y, u, v;
};

/// Six blocks holding only their first coefficient.
Bits FlatKeyFrame(int32_t dc)
{
    Bits bits;
    // A 16 x 16 picture is coded as six blocks, four of luma and two of chroma. Each here is an
    // 8-bit two's complement value and the two-bit end code: -5 is written as 0xFB and then 10.
    for (int block = 0; block < 6; ++block)
        bits.Put(static_cast<uint32_t>(dc) & 0xFF, 8).Put(0b10, 2);
    return bits;
}

TEST(MadDecoder, AFirstCoefficientAloneFillsItsBlockFromBlackToWhite)
{
    // A block with nothing but its first coefficient d has the one value 128 + d, so -5 gives 123.
    // The ends -128 and 127 reach exactly 0 and 255, and the quantizer of 4 has no effect.
    for (const auto& [dc, expected] : {std::pair{-128, 0}, {127, 255}, {0, 128}, {-5, 123}}) {
        Picture out;
        const std::vector<std::byte> chunk = FlatKeyFrame(dc).Chunk("MADk");
        ASSERT_TRUE(MadDecodePicture(chunk, 16, 16, nullptr, out.Planes())) << dc;
        // A set with one element shows that all pixels of the plane agree, not just the first.
        EXPECT_EQ(std::set<uint8_t>(out.y.begin(), out.y.end()), std::set<uint8_t>{static_cast<uint8_t>(expected)});
        EXPECT_EQ(std::set<uint8_t>(out.v.begin(), out.v.end()), std::set<uint8_t>{static_cast<uint8_t>(expected)});
    }
}

TEST(MadDecoder, DequantizationFactorsFollowTheScaledWeights)
{
    // Factors are in 16.16 fixed point. Entry 0 is exactly 1.0, because the first coefficient
    // takes neither a weight nor the quantizer.
    const std::array<int32_t, 64> q = MadDequantTable(1);
    EXPECT_EQ(q[0], 65536);
    // Position 1 (row 0, column 1) reads the weight and the scale at index 8: W = 16, a = 5906.
    EXPECT_EQ(q[1], static_cast<int32_t>(std::floor(16.0 * 8192 * 5906 / 65536 + 0.5)));
    // The last entry lies on the diagonal, so swapping row and column leaves its index alone: 83 x
    // 107619 / 8 is 1116547.125, which rounds to 1116547.
    EXPECT_EQ(q[63], static_cast<int32_t>(std::floor(83.0 * 8192 * 107619 / 65536 + 0.5)));
    // Position 9 is also on the diagonal, and the quantizer of 2 doubles its factor: 2 x 16 x 4258
    // / 8 = 17032.
    EXPECT_EQ(MadDequantTable(2)[9], static_cast<int32_t>(std::floor(2.0 * 16 * 8192 * 4258 / 65536 + 0.5)));
}

/// The pixel the exact formula gives: f(x, y) = 1/4 sum N(u) N(v) F(v, u) cos cos, F(0, 0) = 8d and the others
/// level x Q x W(c, r) / 8.
std::array<int32_t, 64> ReferencePixels(int32_t dc, const std::array<int32_t, 64>& levels, int32_t scale)
{
    // The first coefficient is set apart from the loop, which applies weights and quantizer from
    // position 1 on. The weight index swaps row and column: position 1 reads weight 8.
    std::array<double, 64> f{};
    f[0] = 8.0 * dc;
    for (int p = 1; p < 64; ++p)
        f[p] = levels[p] * scale * kMadIntraWeights[(p % 8) * 8 + p / 8] / 8.0;
    std::array<int32_t, 64> pixels{};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            double sum = 0;
            for (int v = 0; v < 8; ++v) {
                for (int u = 0; u < 8; ++u) {
                    // The zero frequency is scaled by 1/sqrt 2 in each direction. For d = 10
                    // alone, f[0] is 80, the sum is 80 / 2 = 40, and a quarter of that puts the
                    // pixel at 128 + 10 = 138.
                    const double n =
                        (u == 0 ? 1 / std::numbers::sqrt2 : 1.0) * (v == 0 ? 1 / std::numbers::sqrt2 : 1.0);
                    sum += n * f[v * 8 + u] * std::cos((2 * x + 1) * u * std::numbers::pi / 16) *
                           std::cos((2 * y + 1) * v * std::numbers::pi / 16);
                }
            }
            // Values are rounded down and then clamped, as large levels can push a pixel below 0
            // or above 255.
            pixels[y * 8 + x] = std::clamp(static_cast<int32_t>(std::floor(128 + sum / 4)), 0, 255);
        }
    }
    return pixels;
}

TEST(MadDecoder, TheFixedPointInverseDctAgreesWithTheExactTransform)
{
    // The fixed seed gives the same 200 trials on each run, so a failing trial number can be
    // reproduced.
    std::mt19937 random(7);
    for (int trial = 0; trial < 200; ++trial) {
        const int32_t scale = 1 + static_cast<int32_t>(random() % 12);
        const auto dc = static_cast<int32_t>(random() % 200) - 100;
        // Levels range from -20 to 20 and go to positions 1 to 63, which keeps them off the first
        // coefficient. A position drawn twice keeps its later level.
        std::array<int32_t, 64> levels{};
        for (int k = 0; k < 1 + static_cast<int>(random() % 10); ++k)
            levels[1 + random() % 63] = static_cast<int32_t>(random() % 41) - 20;
        const std::array<int32_t, 64> q = MadDequantTable(scale);
        std::array<int64_t, 64> coefficients{};
        // The factor 65536 is entry 0 of the table, so the first coefficient ends up on the same
        // 16.16 scale as the products below.
        coefficients[0] = int64_t{dc} * 65536;
        for (int p = 1; p < 64; ++p)
            coefficients[p] = int64_t{levels[p]} * q[p];
        std::array<uint8_t, 64> out{};
        MadInverseDct(coefficients, out.data(), 8);
        const std::array<int32_t, 64> expected = ReferencePixels(dc, levels, scale);
        // A difference of one is allowed, since the reference rounds down from doubles while the
        // decoder rounds in fixed point.
        for (int p = 0; p < 64; ++p)
            ASSERT_NEAR(out[p], expected[p], 1) << "trial " << trial << " pixel " << p;
    }
}

TEST(MadDecoder, TheCoefficientCodesAreAPrefixCode)
{
    // The end and escape codes share the bit stream with the coefficient codes, so they have to
    // join the comparison; a clash with either would make a block ambiguous.
    std::vector<MadAcCode> codes(kMadAcCodes.begin(), kMadAcCodes.end());
    codes.push_back(kMadEndOfBlock);
    codes.push_back(kMadEscape);
    for (size_t a = 0; a < codes.size(); ++a) {
        for (size_t b = 0; b < codes.size(); ++b) {
            // Only a code at least as long can begin with code a. Both orders of a pair come up in
            // the loops, so no pair is missed, and codes of equal length are compared whole.
            if (a == b || codes[a].length > codes[b].length)
                continue;
            // Shifting drops the tail of the longer code: for the end code 10 against the escape
            // 000001, a shift of 4 leaves 00, which differs from 10.
            const uint32_t prefix = codes[b].code >> (codes[b].length - codes[a].length);
            EXPECT_NE(prefix, codes[a].code) << "code " << a << " begins code " << b;
        }
    }
}

TEST(MadDecoder, AnEscapePlacesItsLevelSixStepsOnAndRunsPastTheBlockFail)
{
    // Block 0: d = 0, the escape with level -3 and run 5, then the end; the other blocks are flat.
    Bits bits;
    // After the 6-bit escape come the level in 10 bits of two's complement, where -3 is 0x3FD, and
    // then the run in 6 bits.
    bits.Put(0, 8).Put(0b000001, 6).Put(static_cast<uint32_t>(-3) & 0x3FF, 10).Put(5, 6).Put(0b10, 2);
    for (int block = 1; block < 6; ++block)
        bits.Put(0, 8).Put(0b10, 2);
    Picture out;
    ASSERT_TRUE(MadDecodePicture(bits.Chunk("MADk", 16, 16, 2), 16, 16, nullptr, out.Planes()));
    std::array<int32_t, 64> levels{};
    // A run of 5 passes over scan positions 1 to 5, so the level lands on scan position 6. The
    // zigzag table turns that into its place in the block.
    levels[kMadZigzag[6]] = -3;
    const std::array<int32_t, 64> expected = ReferencePixels(0, levels, 2);
    // Block 0 is the upper left quarter of a luma plane 16 wide, so pixel 9 of the block, row 1
    // and column 1, is byte 17 of the plane.
    for (int p = 0; p < 64; ++p)
        ASSERT_NEAR(out.y[(p / 8) * 16 + p % 8], expected[p], 1) << p;

    // A run of 63 after the first coefficient passes the last one.
    Bits past;
    // The level would land on position 0 + 63 + 1 = 64, while the last one is 63. The decoder has
    // to fail here rather than write beyond the block.
    past.Put(0, 8).Put(0b000001, 6).Put(1, 10).Put(63, 6).Put(0b10, 2);
    EXPECT_FALSE(MadDecodePicture(past.Chunk("MADk"), 16, 16, nullptr, out.Planes()));
}

TEST(MadDecoder, PredictedBlocksCopyTheReferenceAndStayInsideIt)
{
    // Each of the 256 luma pixels holds its own index, so a copied value tells which reference
    // pixel was read.
    Picture reference;
    for (uint32_t k = 0; k < reference.y.size(); ++k)
        reference.y[k] = static_cast<uint8_t>(k);
    std::fill(reference.u.begin(), reference.u.end(), 100);
    std::fill(reference.v.begin(), reference.v.end(), 200);
    // "1": all six predicted; vector (-16, 16) points off the picture; offsets +1 for luma, -1 for chroma.
    Bits bits;
    // A signed value is 10 and four bits n for n + 1, or 11 and four bits n for n - 16. So 11 0000
    // is -16 and 10 1111 is 16; the leading 1 marks all six blocks as predicted.
    bits.Put(1, 1).Put(0b11, 2).Put(0, 4).Put(0b10, 2).Put(15, 4);
    for (int block = 0; block < 4; ++block)
        bits.Put(0b10, 2).Put(0, 4);
    // The two chroma blocks carry 11 1111, which is 15 - 16 = -1.
    bits.Put(0b11, 2).Put(15, 4).Put(0b11, 2).Put(15, 4);
    Picture out;
    const MadConstPlanes source = reference.Const();
    ASSERT_TRUE(MadDecodePicture(bits.Chunk("MADm"), 16, 16, &source, out.Planes()));
    // Every luma read clamps to column 0 and row 15: reference pixel 240, plus 2.
    EXPECT_EQ(std::set<uint8_t>(out.y.begin(), out.y.end()), std::set<uint8_t>{242});
    // The reference plane is 100 throughout, so the clamped vector changes nothing and an offset
    // of -1 shows as 100 - 2 = 98.
    EXPECT_EQ(std::set<uint8_t>(out.u.begin(), out.u.end()), std::set<uint8_t>{98});

    // "00": nothing predicted and no vector read, so the blocks follow at once.
    Picture intra;
    Bits none;
    // With no predicted block, each of the six is coded as in a key frame; -128 makes them black,
    // so nothing of the reference can show through.
    none.Put(0b00, 2);
    for (int block = 0; block < 6; ++block)
        none.Put(static_cast<uint32_t>(-128) & 0xFF, 8).Put(0b10, 2);
    ASSERT_TRUE(MadDecodePicture(none.Chunk("MADe"), 16, 16, &source, intra.Planes()));
    EXPECT_EQ(std::set<uint8_t>(intra.y.begin(), intra.y.end()), std::set<uint8_t>{0});
    // These bits name no predicted block, yet the frame is refused: the chunk's tag decides that a
    // reference is needed, not its contents.
    EXPECT_FALSE(MadDecodePicture(none.Chunk("MADe"), 16, 16, nullptr, intra.Planes()))
        << "a predicted frame without a reference";

    // Eight bits "01" 000101: blocks 0 and 2 predicted (vector 0, 0; offset +1), the others white intra blocks.
    Picture some;
    Bits part;
    // The six flag bits are read from the lowest up, so 000101 marks blocks 0 and 2. Each
    // component of the vector is then a single 0 bit, the short form for zero.
    part.Put(0b01000101, 8).Put(0, 1).Put(0, 1);
    for (int block = 0; block < 6; ++block) {
        if (block == 0 || block == 2)
            part.Put(0b10, 2).Put(0, 4);
        else
            part.Put(127, 8).Put(0b10, 2);
    }
    ASSERT_TRUE(MadDecodePicture(part.Chunk("MADm"), 16, 16, &source, some.Planes()));
    // Blocks 0 and 2 are the upper and lower left quarters of the luma, so the left eight columns
    // come from the reference. The highest value there is 247 + 2 = 249, so none saturates.
    for (uint32_t p = 0; p < some.y.size(); ++p) {
        const bool left = p % 16 < 8;
        ASSERT_EQ(some.y[p], left ? reference.y[p] + 2 : 255) << p;
    }
    EXPECT_EQ(std::set<uint8_t>(some.u.begin(), some.u.end()), std::set<uint8_t>{255});
}

TEST(MadDecoder, DamagedChunksFailTheirFrame)
{
    Picture out;
    // The whole chunk is shown to decode first, so that the failures below come from the damage
    // and not from the chunk.
    const std::vector<std::byte> good = FlatKeyFrame(3).Chunk("MADk");
    ASSERT_TRUE(MadDecodePicture(good, 16, 16, nullptr, out.Planes()));
    // Two bytes of bits remain: 16 of the 60 needed, enough for the first block and part of the
    // second. The size field still gives the full length, so the span's own length has to stop the
    // reader.
    const std::vector<std::byte> cut(good.begin(), good.begin() + kMadBitsOffset + 2);
    EXPECT_FALSE(MadDecodePicture(cut, 16, 16, nullptr, out.Planes())) << "bits past the chunk's end";
    EXPECT_FALSE(MadDecodePicture(FlatKeyFrame(3).Chunk("MADk", 24, 16), 24, 16, nullptr, out.Planes()))
        << "a width that is no multiple of 16";
    EXPECT_FALSE(MadDecodePicture(FlatKeyFrame(3).Chunk("MADk", 32, 16), 16, 16, nullptr, out.Planes()))
        << "a size other than the stream's";
    EXPECT_FALSE(MadDecodePicture(FlatKeyFrame(3).Chunk("MADx"), 16, 16, nullptr, out.Planes()));
    Bits invalid;
    invalid.Put(0, 8).Put(0, 16);  // sixteen zero bits are no code
    EXPECT_FALSE(MadDecodePicture(invalid.Chunk("MADk"), 16, 16, nullptr, out.Planes()));
    // Twenty bytes are too few for the picture fields, and the answer is an empty optional.
    EXPECT_FALSE(MadReadStreamInfo(std::span(good).first(20)).has_value());
}

// The conversion and the display.

TEST(MovieDisplay, FullRangeConversionGivesTheT871Colours)
{
    const uint8_t y[2] = {128, 255};
    // Chroma of 128 is neutral, so a pixel's three colours equal its luma. One chroma sample
    // serves both pixels of the row.
    const uint8_t grey = 128;
    const uint8_t high = 255;
    // The 8-byte alignment matters: a four-byte-pixel output that is only 4-aligned loses its
    // first pixel.
    alignas(8) std::array<uint8_t, 8> out{};
    ASSERT_EQ(YuvToRgbConvert(y, &grey, &grey, 2, 2, 1, out.data(), 8, 1), YuvConvertResult::Ok);
    EXPECT_EQ(out, (std::array<uint8_t, 8>{128, 128, 128, 255, 255, 255, 255, 255}));
    ASSERT_EQ(YuvToRgbConvert(y, &grey, &high, 2, 2, 1, out.data(), 8, 1), YuvConvertResult::Ok);
    // Blue, green, red, alpha: red saturates, green is 255 + round(-0.7141 x 127) = 164.
    EXPECT_EQ((std::array<uint8_t, 4>{out[4], out[5], out[6], out[7]}), (std::array<uint8_t, 4>{255, 164, 255, 255}));
}

TEST(MovieDisplay, SixteenBitOutputRoundsBySaturatingHalfASteps)
{
    // Half a step is added before the low bits are dropped: 4 for a five-bit field, 2 for the
    // six-bit green. Without saturation 253 + 4 = 257 would no longer fit its byte, and white
    // would come out wrong.
    const uint8_t y[2] = {253, 253};
    const uint8_t grey = 128;
    alignas(8) std::array<uint16_t, 2> out{};
    ASSERT_EQ(YuvToRgbConvert(y, &grey, &grey, 2, 2, 1, reinterpret_cast<uint8_t*>(out.data()), 4, 3),
              YuvConvertResult::Ok);
    EXPECT_EQ(out[0], 31u << 11 | 63u << 5 | 31u) << "253 + 4 saturates to 255 and packs as 31";
    ASSERT_EQ(YuvToRgbConvert(y, &grey, &grey, 2, 2, 1, reinterpret_cast<uint8_t*>(out.data()), 4, 2),
              YuvConvertResult::Ok);
    // Kind 2 gives green five bits as well, so white is 0x7FFF and the top bit stays clear; kind 3
    // gives 0xFFFF.
    EXPECT_EQ(out[0], 31u << 10 | 31u << 5 | 31u);
}

TEST(MovieDisplay, RefusedConversionsLeaveTheDestination)
{
    const uint8_t y[4] = {1, 2, 3, 4};
    const uint8_t c[2] = {128, 128};
    alignas(8) std::array<uint8_t, 24> out{};
    // The filler 7 is none of the luma values, so a stray write would show.
    out.fill(7);
    struct Case {
        uint32_t yPitch, pitch, kind, offset;
        YuvConvertResult expected;
    };
    // Each case breaks one rule. Kind 1 accepts a destination pitch of 8 but not 12, kind 3
    // accepts 4 but not 6, and an offset of 1 or 2 bytes spoils the alignment while the pitch is
    // good.
    for (const Case& k : {Case{2, 8, 8, 0, YuvConvertResult::BadKind}, Case{3, 8, 1, 0, YuvConvertResult::OddLumaPitch},
                          Case{2, 12, 1, 0, YuvConvertResult::BadDestinationPitch},
                          Case{2, 6, 3, 0, YuvConvertResult::BadDestinationPitch},
                          Case{2, 8, 1, 2, YuvConvertResult::MisalignedDestination},
                          Case{2, 4, 2, 1, YuvConvertResult::MisalignedDestination}}) {
        EXPECT_EQ(YuvToRgbConvert(y, c, c, k.yPitch, 2, 1, out.data() + k.offset, k.pitch, k.kind), k.expected);
    }
    EXPECT_EQ(std::set<uint8_t>(out.begin(), out.end()), std::set<uint8_t>{7});
    // A start 4-aligned but not 8-aligned skips its first pixel; the width left is then made even.
    ASSERT_EQ(YuvToRgbConvert(y, c, c, 4, 4, 1, out.data() + 4, 8, 1), YuvConvertResult::Ok);
    // Neutral chroma makes a pixel's first byte equal its luma, so the byte tells which source
    // pixel it came from: 2 at byte 8 and 3 at byte 12.
    EXPECT_EQ(out[4], 7) << "the first pixel is skipped";
    EXPECT_EQ(out[8], 2) << "the next pixel is the second of the row";
    EXPECT_EQ(out[12], 3);
    EXPECT_EQ(out[16], 7) << "three pixels left, made two";
}

TEST(MovieDisplay, TextureSizesAreRoundedUpAndRefusedWhenTheDeviceIsTooSmall)
{
    // Each side goes up to a power of two: 640 to 1024 and 480 to 512.
    EXPECT_EQ(MovieTextureSize(640, 480, 2048, 2048), (std::array<uint32_t, 2>{1024, 512}));
    // A height of 512 would fit, but the width needs 1024, and one side that does not fit turns
    // both into zero.
    EXPECT_EQ(MovieTextureSize(640, 480, 512, 512), (std::array<uint32_t, 2>{0, 0}));
    EXPECT_EQ(MovieTextureSize(320, 240, 4096, 4096), (std::array<uint32_t, 2>{512, 256}));
}

// The player.

/// A ring fed from memory with a movie's bytes, the sound track routed to channel 1 and the video to channel 2.
struct MovieRing {
    // The movie is copied, so callers can pass a temporary and the bytes last as long as the ring.
    // The checks are EXPECT because a constructor cannot use the fatal ASSERT forms.
    explicit MovieRing(const std::vector<std::byte>& movie, size_t bytes = 4u << 20)
        : memory(core::StreamRingOverhead(2, 2, 2) + bytes), data(movie)
    {
        ring = core::StreamRingCreate(2, 2, 2, memory);
        EXPECT_TRUE(core::StreamRouteSet(ring, 1, kMovieSoundTagMask, kMovieSoundTagValue, 1));
        // A zero mask and a zero value fit any tag, so this route takes the chunks that are not
        // sound.
        EXPECT_TRUE(core::StreamRouteSet(ring, 2, 0, 0, 2));
        EXPECT_NE(core::StreamQueueMemory(ring, data, kMovieEndTag), 0u);
    }
    // The ring lives inside `memory`; a destructor's body runs before the members go, so the ring
    // is closed while its storage still exists.
    ~MovieRing() { core::StreamRingDestroy(ring); }
    core::StreamChannelT* Video() { return core::StreamChannel(ring, 2); }
    core::StreamChannelT* Sound() { return core::StreamChannel(ring, 1); }

    std::vector<std::byte> memory;
    std::vector<std::byte> data;
    core::StreamChannelT* ring = nullptr;
};

// Runs each test on a stopped clock that moves when something sleeps on it, so frame times do not
// depend on the machine's speed.
class MoviePlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::FixMicroseconds(1'000'000);
        ASSERT_EQ(core::SysInit(), core::ErrorCode::Ok);
        MovieSetMadFactory(MadDecoderCreate);
    }
    void TearDown() override
    {
        // The watch is cleared because the tests install lambdas that capture their own locals by
        // reference, and those are gone by now.
        MovieDisplayWatch({});
        (void)core::SysShutdown();
        // An empty value takes the fixed time away again, so later tests get the running clock
        // back.
        platform::FixMicroseconds(std::nullopt);
    }
    static void Advance(uint32_t ms) { platform::Sleep(ms); }
};

/// Pictures of a flat grey level each, so that a shown frame tells which picture it was.
std::vector<content::YuvPicture> Levels(const std::vector<uint8_t>& levels)
{
    // The pictures are 32 x 16, two blocks of 16 x 16 side by side, which keeps both sides a
    // multiple of 16.
    std::vector<content::YuvPicture> pictures;
    for (const uint8_t level : levels) {
        content::YuvPicture p(32, 16);
        std::fill(p.y.begin(), p.y.end(), level);
        pictures.push_back(p);
    }
    return pictures;
}

TEST_F(MoviePlayer, AnEncodedMoviePlaysEveryFrameAsTheEncoderDecodedIt)
{
    std::vector<content::YuvPicture> pictures;
    std::vector<std::array<int32_t, 2>> motion;
    // The pattern moves three pixels to the left with each frame, and `motion` records the running
    // total, 3f.
    for (int f = 0; f < 12; ++f) {
        content::YuvPicture p(64, 48);
        for (uint32_t y = 0; y < 48; ++y) {
            for (uint32_t x = 0; x < 64; ++x)
                p.SetRgb(x, y, static_cast<uint8_t>((x + 3 * f) * 4), static_cast<uint8_t>(y * 5), 90);
        }
        pictures.push_back(p);
        motion.push_back({3 * f, 0});
    }
    // A second encoder repeats the stream's settings and choices of kind, and its own decoded
    // pictures become the expected output. Coding loses detail, so the source pictures could not
    // be compared byte for byte.
    content::MadEncoder check(64, 48, 3);
    std::vector<std::vector<uint8_t>> expected;
    const std::vector<MovieChunkKind> kinds = {MovieChunkKind::MadKey, MovieChunkKind::MadReference,
                                               MovieChunkKind::MadPassing};
    size_t referenceAt = 0;
    for (size_t f = 0; f < pictures.size(); ++f) {
        // Six frames make a group: phase 0 is the key frame, odd phases are reference frames and
        // phases 2 and 4 are passing ones, which gives k m e m e m.
        const size_t phase = f % 6;
        const MovieChunkKind kind = phase == 0 ? kinds[0] : kinds[1 + (phase + 1) % 2];
        // The hint is the shift from the latest reference frame, not from the frame before. Frame
        // 3 refers to frame 1, so its hint is 3 - 9 = -6.
        const std::array<int32_t, 2> hint = {motion[referenceAt][0] - motion[f][0], 0};
        (void)check.Encode(pictures[f], kind, hint);
        expected.push_back(check.Decoded().y);
        if (kind != MovieChunkKind::MadPassing)
            referenceAt = f;
    }
    MovieRing ring(content::MadEncodeStream(pictures, 3, 6, motion));
    std::vector<std::vector<uint8_t>> shown;
    MovieDisplayWatch([&](const uint8_t* y, const uint8_t*, const uint8_t*, uint32_t w, uint32_t h) {
        shown.emplace_back(y, y + w * h);
    });
    const MoviePlayReport report = MoviePlayLoop(ring.Video(), ring.Sound(), 0, nullptr, 0);
    EXPECT_EQ(report.framesFailed, 0);
    ASSERT_EQ(shown.size(), pictures.size()) << "one frame a clock step: none skipped";
    // The comparison is exact: if the player's decoder strayed from the encoder by even one level,
    // the error would build up through the predicted frames.
    for (size_t f = 0; f < shown.size(); ++f)
        EXPECT_EQ(shown[f], expected[f]) << "frame " << f;
    // The picture is close to what was drawn.
    int64_t error = 0;
    // The mean is an integer division over 3072 pixels, so the limit of 4 means a total error
    // below 12288.
    for (size_t k = 0; k < pictures[5].y.size(); ++k)
        error += std::abs(shown[5][k] - pictures[5].y[k]);
    EXPECT_LT(error / static_cast<int64_t>(pictures[5].y.size()), 4);
}

TEST_F(MoviePlayer, TheDecoderSkipsOnlyPassingFramesUnlessFarBehind)
{
    // k m e m e m | k m e ...: each picture its own level.
    std::vector<uint8_t> levels;
    // The levels run from 20 to 196 in steps of 16, far enough apart to stay distinct. The group
    // length of 6 puts key frames at 0 and 6.
    for (uint8_t k = 0; k < 12; ++k)
        levels.push_back(static_cast<uint8_t>(20 + 16 * k));
    MovieRing ring(content::MadEncodeStream(Levels(levels), 2, 6));
    MovieChunkSource source(ring.Video(), ring.Sound());
    ASSERT_TRUE(source.MakeDecoder());
    MovieDecoder& decoder = *source.Decoder();
    const auto level = [&](int32_t wanted) {
        const MovieFrameAnswer a = decoder.GetFrame(wanted);
        EXPECT_EQ(a.result, MovieFrameResult::Frame);
        // The pixel is read before the frame is released. Zero stands for no frame and cannot be
        // taken for a picture, as the lowest level is 20.
        const uint8_t seen = a.frame != nullptr ? a.frame->Y()[0] : 0;
        decoder.ReleaseFrame(a.frame);
        return seen;
    };
    EXPECT_EQ(level(0), levels[0]);
    EXPECT_EQ(level(1), levels[1]) << "taken 2, wanted 1: nothing skipped";
    // Frame 2 can be dropped because no other frame is predicted from it; frame 3 still finds its
    // reference in frame 1.
    EXPECT_EQ(level(4), levels[3]) << "taken 3, one behind: the passing frame 2 is skipped";
    // Frame 5 is a reference frame, but it can go too, because the key frame 6 needs nothing that
    // came before it.
    EXPECT_EQ(level(10), levels[6]) << "taken 5, five behind: frames 4 and 5 give way to the next key frame";
    EXPECT_EQ(decoder.LastFrameIndex(), 5);
}

TEST_F(MoviePlayer, WithoutSoundAStallResumesTwoFramesAfterTheLastShown)
{
    MovieClock clock;
    clock.Start({});
    Advance(1000);
    // The factor is 29.97 frames a second expressed per millisecond: 1033 x 0.02997 is 30.96,
    // which truncates to 30.
    EXPECT_EQ(clock.CurrentFrame(), static_cast<int32_t>((1000 + 33) * 0.02997));
    int32_t frame = 0;
    Advance(1000);  // a second's stall with frame 30 the last shown
    // Elapsed time alone would give 2033 x 0.02997, or frame 60. The clock answers 30 + 2 instead,
    // so a stall does not throw away a second of frames.
    EXPECT_TRUE(clock.FrameDue(30, frame));
    EXPECT_EQ(frame, 32);
    EXPECT_FALSE(clock.FrameDue(32, frame));
}

TEST_F(MoviePlayer, TheClockFollowsTheSoundOnceItsDriftPassesTheLimit)
{
    int64_t heard = 0;
    MovieClock clock;
    // The callback reports the track's position in milliseconds. It captures `heard` by reference,
    // so the test moves the sound by setting the variable.
    clock.Start([&heard]() -> std::optional<int64_t> { return heard; });
    const int64_t started = clock.StartMs();
    Advance(100);
    heard = 350;  // the track is 250 ms ahead: within the limit
    (void)clock.CurrentFrame();
    // The drift starts at zero, and each reading gains the sound's lead over the clock: 350 - 100
    // = 250.
    EXPECT_EQ(clock.Drift(), 250);
    EXPECT_EQ(clock.StartMs(), started);
    Advance(100);
    heard = 500;  // now 300 ms ahead: drift = 250 - 31 - 200 + 500
    (void)clock.CurrentFrame();
    EXPECT_EQ(clock.Drift(), 0);
    // An eighth of the old drift fades first, 250 / 8 = 31 in integers, which leaves 519 after the
    // new lead of 300. Passing the limit moves the start back by 519 / 8 = 64 ms, so frames fall
    // due earlier, and clears the drift.
    EXPECT_EQ(clock.StartMs(), started - (250 - 250 / 8 - 200 + 500) / 8);
}

TEST_F(MoviePlayer, DamagedMoviesEndCleanly)
{
    const std::vector<std::byte> good = content::MadEncodeStream(Levels({40, 80, 120, 160}), 2, 0);
    struct Case {
        const char* what;
        std::vector<std::byte> movie;
        int32_t shown;
    };
    std::vector<Case> cases;
    cases.push_back({"no chunk a decoder knows", FlatKeyFrame(0).Chunk("XXXX"), 0});
    std::vector<std::byte> predictedFirst = good;
    // The tag alone changes, so the chunk still has a valid size and its refusal comes from the
    // missing reference.
    std::memcpy(predictedFirst.data(), "MADm", 4);
    cases.push_back({"a predicted frame first, with no key", predictedFirst, 0});
    std::vector<std::byte> huge = good;
    const uint16_t wide = 4096;
    std::memcpy(huge.data() + kMadWidthOffset, &wide, 2);
    cases.push_back({"a size past the largest", huge, 0});
    std::vector<std::byte> garbled = good;
    uint32_t first = 0;
    // Bytes 4 to 7 of a chunk hold its whole size, which is also the offset of the second chunk.
    std::memcpy(&first, good.data() + 4, 4);
    // Eight zero bytes read as no predicted block, a first coefficient of 0 and then a run of
    // zeros that matches no code. One frame has been shown by then, and the frames after the
    // damage are not shown either.
    for (size_t k = first + kMadBitsOffset; k < first + kMadBitsOffset + 8; ++k)
        garbled[k] = std::byte{0};  // the second frame's first blocks become no code
    cases.push_back({"a damaged predicted frame", garbled, 1});
    cases.push_back({"a stream cut off", std::vector<std::byte>(good.begin(), good.begin() + first + 30), 1});
    for (const Case& c : cases) {
        MovieRing ring(c.movie);
        int32_t calls = 0;
        // The continue test is a lambda without captures, so it reaches the count through a static
        // pointer, set anew for each case.
        static int32_t* counter = nullptr;
        counter = &calls;
        const MoviePlayReport report = MoviePlayLoop(
            ring.Video(), ring.Sound(), 0,
            [](int32_t) {
                ++*counter;
                return true;
            },
            0);
        EXPECT_EQ(report.framesShown, c.shown) << c.what;
        EXPECT_GE(calls, 1) << c.what << ": the continue test is called at least once";
    }
}

TEST_F(MoviePlayer, TheContinueTestEndsTheMovie)
{
    MovieRing ring(content::MadEncodeStream(Levels({40, 80, 120, 160, 200, 220}), 2, 0));
    // The last argument is handed to the test as `user`. It is 1 here, so the first call already
    // answers false and five of the six frames stay unshown.
    const MoviePlayReport report = MoviePlayLoop(
        ring.Video(), ring.Sound(), 0, [](int32_t user) { return user != 1; }, 1);
    EXPECT_EQ(report.framesShown, 1) << "the first frame shows before the loop asks";
}

// The first day asks its movie for the arrival in either variant, then for the desk in the variant's part: every
// clip it can ask for is in the built file, each is a clip of its own, and each plays its few seconds to the end
// with every frame decoded.
TEST_F(MoviePlayer, TheFirstDaysMovieHoldsEveryClipItsScriptPlays)
{
    const std::filesystem::path path = std::filesystem::path(STRANDEL_DATA_DIR) / office::kFirstDayMovie;
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is not built";
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::byte> image(bytes.size());
    std::memcpy(image.data(), bytes.data(), bytes.size());
    // The resource layer reads its items into the main heap, which no other movie test needs.
    constexpr uint32_t kHeapBytes = 8u << 20;
    // The heap may already exist when other tests share the process. It is shut down at the end
    // only if this test made it.
    const bool ownsMemory = !core::MemFindHeap(core::MemHeapId::Main);
    if (ownsMemory) {
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, 32}),
                  core::ErrorCode::Ok);
    }
    ASSERT_EQ(core::ResInit({4, 0}), core::ErrorCode::Ok);
    core::ResFileT* file = core::ResOpenMemory(image, "first day");
    ASSERT_NE(file, nullptr);
    const std::array clips = {
        office::IntroMovieClip(office::kIntroPart, 0), office::IntroMovieClip(office::kIntroPart, 1),
        office::IntroMovieClip(office::kSecondPart, 0), office::IntroMovieClip(office::kSecondPartAlternate, 0)};
    // A set drops duplicates, so equal sizes mean that the four clip numbers differ.
    EXPECT_EQ(std::set(clips.begin(), clips.end()).size(), clips.size()) << "each call of the day plays its own clip";
    constexpr int32_t kFewestFrames = 60;  // two seconds
    std::set<std::vector<uint8_t>> lastFrames;
    for (const int32_t clip : clips) {
        ASSERT_LT(static_cast<uint32_t>(clip), core::ResItemCount(file)) << "clip " << clip;
        MovieRing ring(core::ResReadItemCopy(file, static_cast<uint32_t>(clip)));
        std::vector<uint8_t> last;
        MovieDisplayWatch([&](const uint8_t* y, const uint8_t*, const uint8_t*, uint32_t w, uint32_t h) {
            // Each frame overwrites the one before, so after the loop `last` holds the luma of the
            // clip's final frame.
            last.assign(y, y + size_t{w} * h);
        });
        const MoviePlayReport report = MoviePlayLoop(ring.Video(), ring.Sound(), 0, nullptr, 0);
        EXPECT_EQ(report.framesFailed, 0) << "clip " << clip;
        EXPECT_GE(report.framesShown, kFewestFrames) << "clip " << clip;
        lastFrames.insert(last);
    }
    EXPECT_EQ(lastFrames.size(), clips.size()) << "each clip ends on a title of its own";
    // Teardown reverses the setup: the file first, then the resource layer, and last the heap that
    // the layer reads into.
    EXPECT_EQ(core::ResClose(file), core::ErrorCode::Ok);
    EXPECT_EQ(core::ResShutdown(), core::ErrorCode::Ok);
    if (ownsMemory)
        core::MemShutdown();
}

/// A VP6 kit of the test's own: a payload's first byte is the picture's grey level, and 0xFF is refused.
class FlatKit final : public platform::Vp6Kit {
public:
    bool Create(uint16_t width, uint16_t height) override
    {
        y_.assign(size_t{width} * height, 0);
        // Both chroma planes share this one buffer, since neutral chroma is the same for U and V.
        c_.assign(size_t{width} * height / 4, 128);
        width_ = width;
        return true;
    }
    bool Decode(std::span<const std::byte> payload) override
    {
        // The empty test has to come first, as there is no first byte to read otherwise. A refusal
        // leaves the previous picture in the planes.
        if (payload.empty() || payload[0] == std::byte{0xFF})
            return false;
        std::fill(y_.begin(), y_.end(), static_cast<uint8_t>(payload[0]));
        return true;
    }
    platform::Vp6Planes Planes() const override { return {y_.data(), c_.data(), c_.data(), width_, width_ / 2}; }

private:
    std::vector<uint8_t> y_, c_;
    std::ptrdiff_t width_ = 0;
};

std::unique_ptr<MovieDecoder> FlatVp6(MovieChunkSource& source)
{
    return Vp6DecoderCreateWithKit(source, std::make_unique<FlatKit>());
}

std::vector<std::byte> Vp6Chunk(const char (&tag)[5], uint8_t level)
{
    // The chunk is filled with the level before the tag and size overwrite the first eight bytes,
    // so the four payload bytes all hold it.
    std::vector<std::byte> chunk(12, std::byte{level});
    std::memcpy(chunk.data(), tag, 4);
    const uint32_t size = 12;
    std::memcpy(chunk.data() + 4, &size, 4);
    return chunk;
}

/// A header of 32 x 16 at 15 frames a second, then the frames of the levels, a key frame where the level is a
/// multiple of 100.
std::vector<std::byte> Vp6Stream(const std::vector<uint8_t>& levels)
{
    std::vector<std::byte> movie(32, std::byte{0});
    std::memcpy(movie.data(), "MVhd", 4);
    const uint32_t size = 32;
    // The frame rate is the rate divided by the scale: 30 / 2 = 15.
    const uint16_t width = 32, height = 16, scale = 2;
    const uint32_t rate = 30;
    std::memcpy(movie.data() + 4, &size, 4);
    std::memcpy(movie.data() + kVp6WidthOffset, &width, 2);
    std::memcpy(movie.data() + kVp6HeightOffset, &height, 2);
    std::memcpy(movie.data() + kVp6RateOffset, &rate, 4);
    std::memcpy(movie.data() + kVp6ScaleOffset, &scale, 2);
    for (const uint8_t level : levels) {
        const std::vector<std::byte> chunk = Vp6Chunk(level % 100 == 0 ? "MV0K" : "MV0F", level);
        movie.insert(movie.end(), chunk.begin(), chunk.end());
    }
    // The end chunk closes the stream, so a reader gets an end after the last frame.
    const std::vector<std::byte> end = Vp6Chunk("MVen", 0);
    movie.insert(movie.end(), end.begin(), end.end());
    return movie;
}

TEST_F(MoviePlayer, AVp6StreamSkipsToAKeyFrameOnlyWhenFarBehind)
{
    MovieSetVp6Factory(FlatVp6);
    // Levels 100, 200 and none between become key frames; 0xFF is an ordinary frame that the kit
    // refuses.
    std::vector<uint8_t> levels = {100, 1, 2, 3, 0xFF, 5};
    for (uint8_t k = 6; k < 24; ++k)
        levels.push_back(k);
    levels.push_back(200);
    levels.push_back(201);
    MovieRing ring(Vp6Stream(levels));
    MovieChunkSource source(ring.Video(), ring.Sound());
    ASSERT_TRUE(source.MakeDecoder());
    MovieDecoder& decoder = *source.Decoder();
    const auto next = [&](int32_t wanted) {
        const MovieFrameAnswer a = decoder.GetFrame(wanted);
        // Level 0 would be a valid picture, so -1 marks the lack of a frame.
        const int32_t seen = a.frame != nullptr ? a.frame->Y()[0] : -1;
        decoder.ReleaseFrame(a.frame);
        return std::pair{a.result, seen};
    };
    EXPECT_EQ(next(0), std::pair(MovieFrameResult::Frame, 100)) << "the header, then the first frame";
    EXPECT_FLOAT_EQ(decoder.FramesPerSecond(), 15.0f);
    EXPECT_EQ(next(5), std::pair(MovieFrameResult::Frame, 2)) << "taken 3, two behind: one frame decoded unseen";
    EXPECT_EQ(next(0), std::pair(MovieFrameResult::Frame, 3));
    EXPECT_EQ(next(0), std::pair(MovieFrameResult::Failed, -1)) << "a refused frame is not shown as new";
    EXPECT_EQ(next(0), std::pair(MovieFrameResult::Frame, 5));
    // Frames 6 to 23 are passed over, as none of them is a key frame. Decoding resumes at level
    // 200, and 201 then follows in order.
    EXPECT_EQ(next(40), std::pair(MovieFrameResult::Frame, 200)) << "more than 16 behind: on to the key frame";
    EXPECT_EQ(next(0), std::pair(MovieFrameResult::Frame, 201));
    EXPECT_EQ(next(0).first, MovieFrameResult::End);

    // A stream that opens with a frame rather than its header gets no decoder.
    std::vector<std::byte> headless = Vp6Chunk("MV0K", 100);
    const std::vector<std::byte> end = Vp6Chunk("MVen", 0);
    headless.insert(headless.end(), end.begin(), end.end());
    MovieRing bare(headless);
    MovieChunkSource none(bare.Video(), bare.Sound());
    EXPECT_FALSE(none.MakeDecoder());
    // The factory outlives the test, and the fixture's TearDown does not reset it, so it is
    // cleared here.
    MovieSetVp6Factory(nullptr);
}

}  // namespace
}  // namespace audio
