// Codec IPU1. The compressor turns each macroblock into four luma and two chroma blocks of 8 x 8 samples, transforms
// them with the Arai-Agui-Nakajima DCT in single precision, quantises them with the default intra matrix and codes
// them with the variable-length codes of MPEG-2 intra macroblocks. Every compression has its own state.
#include "core/codec/image_codec.h"

#include "core/codec/builtin_codecs.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

namespace core {
namespace {

constexpr size_t kBlockSide = 8;
constexpr size_t kBlockSamples = kBlockSide * kBlockSide;
// The header stores the column and row counts in one byte each.
constexpr uint32_t kMostMacroblocks = 255;
// The header's size field has 20 bits. Sizes are multiples of 16, so the largest that passes is
// 1048560.
constexpr uint32_t kLargestImageBytes = (1U << 20) - 1;
constexpr uint32_t kOutputAlignment = 16;
constexpr uint32_t kEndCode = 0x00000134;
constexpr unsigned kBitsPerByte = 8;
constexpr unsigned kQuantiserBits = 5;
constexpr unsigned kQuantiserShift = 22;
constexpr unsigned kEscapeRunBits = 6;
constexpr int32_t kLargestShortLevel = 127;
constexpr int32_t kLargestLevel = 255;
constexpr uint8_t kMark0 = 'G';
constexpr uint8_t kMark1 = 'M';
// The header's second word holds the size in bits 0-19, the alpha format in bits 20-21, the
// quantiser in bits 22-26 and the alpha flag in bit 27. The compressor fills in the size and the
// quantiser and leaves the alpha bits zero.
constexpr uint32_t kSizeMask = (1U << 20) - 1;
constexpr unsigned kAlphaFormatShift = 20;
constexpr uint32_t kAlphaFormatMask = 3;
constexpr uint32_t kQuantiserMask = (1U << kQuantiserBits) - 1;
constexpr uint32_t kAlphaFlag = 1U << 27;

// Variable-length codes, written as their bits.
struct Vlc {
    // Right-aligned. Leading zeros of a code exist only through its length, so the two must always
    // travel together.
    uint32_t code;
    unsigned length;
};

// Evaluated at compile time: "0101" gives code 5 and length 4. Any character other than '1' counts
// as a zero bit.
consteval Vlc Bits(std::string_view bits)
{
    Vlc vlc{0, 0};
    for (const char bit : bits) {
        vlc.code = vlc.code << 1 | (bit == '1' ? 1U : 0U);
        ++vlc.length;
    }
    return vlc;
}

constexpr Vlc kFirstMacroblock = Bits("01");  ///< intra with quantiser
constexpr Vlc kNextMacroblock = Bits("11");   ///< address increment 1, intra
constexpr Vlc kEndOfBlock = Bits("10");
constexpr Vlc kEscape = Bits("000001");
// Written between the run and the low eight bits of an escaped level whose magnitude exceeds 127,
// where those eight bits alone would not tell the sign.
constexpr Vlc kLongPositiveLevel = Bits("00000000");
constexpr Vlc kLongNegativeLevel = Bits("10000000");

// DC size codes by size, for luma and for chroma.
constexpr std::array<Vlc, 12> kLumaDcSizes = {Bits("100"),     Bits("00"),       Bits("01"),        Bits("101"),
                                              Bits("110"),     Bits("1110"),     Bits("11110"),     Bits("111110"),
                                              Bits("1111110"), Bits("11111110"), Bits("111111110"), Bits("111111111")};
constexpr std::array<Vlc, 12> kChromaDcSizes = {
    Bits("00"),     Bits("01"),      Bits("10"),       Bits("110"),       Bits("1110"),       Bits("11110"),
    Bits("111110"), Bits("1111110"), Bits("11111110"), Bits("111111110"), Bits("1111111110"), Bits("1111111111")};

// The run counts the zero coefficients passed over in zigzag order before this one; the level is a
// magnitude, so one entry serves both signs.
struct CoefficientCode {
    uint8_t run;
    uint8_t level;
    Vlc vlc;  ///< without the sign bit
};

// DCT coefficients, table zero, as used for every coefficient after the DC of an intra block.
constexpr CoefficientCode kCoefficientCodes[] = {
    {0, 1, Bits("11")},
    {1, 1, Bits("011")},
    {0, 2, Bits("0100")},
    {2, 1, Bits("0101")},
    {0, 3, Bits("00101")},
    {3, 1, Bits("00111")},
    {4, 1, Bits("00110")},
    {1, 2, Bits("000110")},
    {5, 1, Bits("000111")},
    {6, 1, Bits("000101")},
    {7, 1, Bits("000100")},
    {0, 4, Bits("0000110")},
    {2, 2, Bits("0000100")},
    {8, 1, Bits("0000111")},
    {9, 1, Bits("0000101")},
    {0, 5, Bits("00100110")},
    {0, 6, Bits("00100001")},
    {1, 3, Bits("00100101")},
    {3, 2, Bits("00100100")},
    {10, 1, Bits("00100111")},
    {11, 1, Bits("00100011")},
    {12, 1, Bits("00100010")},
    {13, 1, Bits("00100000")},
    {0, 7, Bits("0000001010")},
    {1, 4, Bits("0000001100")},
    {2, 3, Bits("0000001011")},
    {4, 2, Bits("0000001111")},
    {5, 2, Bits("0000001001")},
    {14, 1, Bits("0000001110")},
    {15, 1, Bits("0000001101")},
    {16, 1, Bits("0000001000")},
    {0, 8, Bits("000000011101")},
    {0, 9, Bits("000000011000")},
    {0, 10, Bits("000000010011")},
    {0, 11, Bits("000000010000")},
    {1, 5, Bits("000000011011")},
    {2, 4, Bits("000000010100")},
    {3, 3, Bits("000000011100")},
    {4, 3, Bits("000000010010")},
    {6, 2, Bits("000000011110")},
    {7, 2, Bits("000000010101")},
    {8, 2, Bits("000000010001")},
    {17, 1, Bits("000000011111")},
    {18, 1, Bits("000000011010")},
    {19, 1, Bits("000000011001")},
    {20, 1, Bits("000000010111")},
    {21, 1, Bits("000000010110")},
    {0, 12, Bits("0000000011010")},
    {0, 13, Bits("0000000011001")},
    {0, 14, Bits("0000000011000")},
    {0, 15, Bits("0000000010111")},
    {1, 6, Bits("0000000010110")},
    {1, 7, Bits("0000000010101")},
    {2, 5, Bits("0000000010100")},
    {3, 4, Bits("0000000010011")},
    {5, 3, Bits("0000000010010")},
    {9, 2, Bits("0000000010001")},
    {10, 2, Bits("0000000010000")},
    {22, 1, Bits("0000000011111")},
    {23, 1, Bits("0000000011110")},
    {24, 1, Bits("0000000011101")},
    {25, 1, Bits("0000000011100")},
    {26, 1, Bits("0000000011011")},
    {0, 16, Bits("00000000011111")},
    {0, 17, Bits("00000000011110")},
    {0, 18, Bits("00000000011101")},
    {0, 19, Bits("00000000011100")},
    {0, 20, Bits("00000000011011")},
    {0, 21, Bits("00000000011010")},
    {0, 22, Bits("00000000011001")},
    {0, 23, Bits("00000000011000")},
    {0, 24, Bits("00000000010111")},
    {0, 25, Bits("00000000010110")},
    {0, 26, Bits("00000000010101")},
    {0, 27, Bits("00000000010100")},
    {0, 28, Bits("00000000010011")},
    {0, 29, Bits("00000000010010")},
    {0, 30, Bits("00000000010001")},
    {0, 31, Bits("00000000010000")},
    {0, 32, Bits("000000000011000")},
    {0, 33, Bits("000000000010111")},
    {0, 34, Bits("000000000010110")},
    {0, 35, Bits("000000000010101")},
    {0, 36, Bits("000000000010100")},
    {0, 37, Bits("000000000010011")},
    {0, 38, Bits("000000000010010")},
    {0, 39, Bits("000000000010001")},
    {0, 40, Bits("000000000010000")},
    {1, 8, Bits("000000000011111")},
    {1, 9, Bits("000000000011110")},
    {1, 10, Bits("000000000011101")},
    {1, 11, Bits("000000000011100")},
    {1, 12, Bits("000000000011011")},
    {1, 13, Bits("000000000011010")},
    {1, 14, Bits("000000000011001")},
    {1, 15, Bits("0000000000010011")},
    {1, 16, Bits("0000000000010010")},
    {1, 17, Bits("0000000000010001")},
    {1, 18, Bits("0000000000010000")},
    {6, 3, Bits("0000000000010100")},
    {11, 2, Bits("0000000000011010")},
    {12, 2, Bits("0000000000011001")},
    {13, 2, Bits("0000000000011000")},
    {14, 2, Bits("0000000000010111")},
    {15, 2, Bits("0000000000010110")},
    {16, 2, Bits("0000000000010101")},
    {27, 1, Bits("0000000000011111")},
    {28, 1, Bits("0000000000011110")},
    {29, 1, Bits("0000000000011101")},
    {30, 1, Bits("0000000000011100")},
    {31, 1, Bits("0000000000011011")},
};

// Array extents, one past the longest run (31) and the largest level (40) in the list. An entry
// beyond them would fail to compile while kCodeOf is built.
constexpr size_t kLongestTableRun = 32;
constexpr size_t kLongestTableLevel = 41;

// The code of each (run, level) pair that has one; length 0 where it must be escaped.
constexpr auto kCodeOf = [] {
    std::array<std::array<Vlc, kLongestTableLevel>, kLongestTableRun> codes{};
    for (const CoefficientCode& entry : kCoefficientCodes)
        codes[entry.run][entry.level] = entry.vlc;
    return codes;
}();

// Maps a place in the coding order to an index in the 8 x 8 block: place 2 is index 8, the first
// coefficient of the second row. Low frequencies come first, which gathers the zeros of high
// frequencies into long runs.
constexpr std::array<uint8_t, kBlockSamples> kZigZag = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                                        12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                                        35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                                        58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The default intra quantiser matrix, in natural order.
constexpr std::array<int32_t, kBlockSamples> kIntraWeights = {
    8,  16, 19, 22, 26, 27, 29, 34, 16, 16, 22, 24, 27, 29, 34, 37, 19, 22, 26, 27, 29, 34,
    34, 38, 22, 22, 26, 27, 29, 34, 37, 40, 22, 26, 27, 29, 32, 35, 40, 48, 26, 27, 29, 32,
    35, 40, 48, 58, 26, 27, 29, 34, 38, 46, 56, 69, 27, 29, 35, 38, 46, 56, 69, 83};

using Block = std::array<float, kBlockSamples>;
using Coefficients = std::array<int32_t, kBlockSamples>;

// The fast transform leaves each frequency multiplied by a factor of its own. The scale array
// holds the corrections for one direction, so Forward applies it twice, once for the row and once
// for the column.
struct Transform {
    float cos4 = 0;       ///< cos(pi/4)
    float cos6 = 0;       ///< cos(3pi/8)
    float cos2Less6 = 0;  ///< cos(pi/8) - cos(3pi/8)
    float cos2Plus6 = 0;  ///< cos(pi/8) + cos(3pi/8)
    std::array<float, kBlockSide> scale{};

    Transform()
    {
        constexpr double kPi = std::numbers::pi;
        cos4 = static_cast<float>(std::cos(kPi / 4));
        cos6 = static_cast<float>(std::cos(3 * kPi / 8));
        cos2Less6 = static_cast<float>(std::cos(kPi / 8) - std::cos(3 * kPi / 8));
        cos2Plus6 = static_cast<float>(std::cos(kPi / 8) + std::cos(3 * kPi / 8));
        // This is 1 / sqrt(8). Frequency 0 needs its own value, as the formula in the loop would
        // give 1/4 for it.
        scale[0] = 0.35355338f;
        for (size_t k = 1; k < kBlockSide; ++k)
            scale[k] = static_cast<float>(1 / (4 * std::cos(static_cast<double>(k) * kPi / 16)));
    }

    // One 8-point pass over the samples `stride` apart.
    void Pass(float* d, size_t stride) const
    {
        // A stride of 8 walks down a column and a stride of 1 along a row. All eight samples are
        // read into sums and differences before the first is overwritten, which lets the pass work
        // in place.
        const auto at = [&](size_t i) -> float& { return d[i * stride]; };
        const float t0 = at(0) + at(7);
        const float t7 = at(0) - at(7);
        const float t1 = at(1) + at(6);
        const float t6 = at(1) - at(6);
        const float t2 = at(2) + at(5);
        const float t5 = at(2) - at(5);
        const float t3 = at(3) + at(4);
        const float t4 = at(3) - at(4);

        // The even half: frequencies 0, 4, 2 and 6 come from the sums of mirrored samples.
        const float e10 = t0 + t3;
        const float e13 = t0 - t3;
        const float e11 = t1 + t2;
        const float e12 = t1 - t2;
        at(0) = e10 + e11;
        at(4) = e10 - e11;
        const float z1 = (e12 + e13) * cos4;
        at(2) = e13 + z1;
        at(6) = e13 - z1;

        // The odd half: frequencies 5, 3, 1 and 7 come from the differences. Both z2 and z4 use
        // z5, which keeps the whole pass at five multiplications.
        const float o10 = t4 + t5;
        const float o11 = t5 + t6;
        const float o12 = t6 + t7;
        const float z5 = (o10 - o12) * cos6;
        const float z2 = cos2Less6 * o10 + z5;
        const float z4 = cos2Plus6 * o12 + z5;
        const float z3 = o11 * cos4;
        const float z11 = t7 + z3;
        const float z13 = t7 - z3;
        at(5) = z13 + z2;
        at(3) = z13 - z2;
        at(1) = z11 + z4;
        at(7) = z11 - z4;
    }

    // Takes the block by value because the passes overwrite it. In a flat block of 40s the columns
    // give 320 each, the first row then gives 2560 at index 0, and scaling by 1/8 leaves 320; the
    // other coefficients are 0.
    Coefficients Forward(Block block) const
    {
        for (size_t column = 0; column < kBlockSide; ++column)
            Pass(block.data() + column, kBlockSide);
        for (size_t row = 0; row < kBlockSide; ++row)
            Pass(block.data() + row * kBlockSide, 1);
        Coefficients out{};
        for (size_t v = 0; v < kBlockSide; ++v)
            for (size_t u = 0; u < kBlockSide; ++u)
                out[v * kBlockSide + u] = static_cast<int32_t>(block[v * kBlockSide + u] * scale[v] * scale[u] + 0.5f);
        return out;
    }
};

const Transform& TheTransform()
{
    // Built once on first use, even with several threads compressing, and constant afterwards, so
    // all encoders can share it by reference.
    static const Transform transform;
    return transform;
}

class BitWriter {
public:
    // Appends the low `count` bits of the value, highest first: Put(5, 4) adds 0101. Higher bits
    // of the value are ignored, and a count of 0 adds nothing.
    void Put(uint32_t value, unsigned count)
    {
        for (unsigned n = count; n-- > 0;) {
            pending_ = static_cast<uint8_t>(pending_ << 1 | (value >> n & 1));
            if (++pendingBits_ == kBitsPerByte) {
                bytes.push_back(pending_);
                pending_ = 0;
                pendingBits_ = 0;
            }
        }
    }
    void Put(Vlc vlc) { Put(vlc.code, vlc.length); }
    void PadToByte()
    {
        // With 3 bits pending, 5 zeros follow. On a byte boundary the test is needed, since 8 - 0
        // would add a whole zero byte.
        if (pendingBits_ != 0)
            Put(0, kBitsPerByte - pendingBits_);
    }

    // Open to CompressStep for the header and the final resize. Up to seven bits may still wait in
    // pending_, so the size is exact only before the first Put or after PadToByte.
    std::vector<uint8_t> bytes;

private:
    uint8_t pending_ = 0;
    unsigned pendingBits_ = 0;
};

// The values index dcPredictor, so they have to stay 0 to 2.
enum class Component : uint8_t { Luma, Cb, Cr };

// The state of one compression. The predictors start at zero and run on through the whole image
// without a reset, so blocks must be coded in stream order and each image needs a fresh Encoder.
struct Encoder {
    const Transform& transform = TheTransform();
    BitWriter writer;
    std::array<int32_t, 3> dcPredictor{};
    int32_t quantiser = 0;
};

// The number of bits in the magnitude: 0 gives 0, 5 gives 3 and -8 gives 4.
unsigned SizeOf(int32_t value)
{
    unsigned size = 0;
    for (uint32_t magnitude = static_cast<uint32_t>(std::abs(value)); magnitude != 0; magnitude >>= 1)
        ++size;
    return size;
}

void PutDc(Encoder& e, Component component, int32_t dc)
{
    int32_t& predictor = e.dcPredictor[static_cast<size_t>(component)];
    // Only the change from the previous block of the same component is coded. The quantised DC is
    // about the mean of samples that lie within 128 of zero, so the change stays below 256 and its
    // size at 8 or less, inside the 12 entries of the tables.
    const int32_t difference = dc - predictor;
    predictor = dc;
    const unsigned size = SizeOf(difference);
    e.writer.Put(component == Component::Luma ? kLumaDcSizes[size] : kChromaDcSizes[size]);
    // A negative change is shifted up so that its first bit is 0, while a positive one starts with
    // 1. With size 3, a change of 5 is written 101 and -5 becomes -5 + 8 - 1 = 2, written 010.
    // Size 0 needs no bits, as the size code says it all.
    if (size != 0)
        e.writer.Put(static_cast<uint32_t>(difference < 0 ? difference + (1 << size) - 1 : difference), size);
}

void PutCoefficient(Encoder& e, uint32_t run, int32_t level)
{
    const auto magnitude = static_cast<uint32_t>(std::abs(level));
    // The bounds come before the lookup, since runs go up to 62 and levels to 255. Level -2 after
    // no zeros is 0100 followed by the sign bit 1.
    if (run < kLongestTableRun && magnitude < kLongestTableLevel && kCodeOf[run][magnitude].length != 0) {
        e.writer.Put(kCodeOf[run][magnitude]);
        e.writer.Put(level < 0 ? 1 : 0, 1);
        return;
    }
    // The escape spells out run and level. After 3 zeros, level -5 gives 000001, 000011 and
    // 11111011. Level 200 puts 00000000 before 11001000, and -200 puts 10000000 before 00111000.
    e.writer.Put(kEscape);
    e.writer.Put(run, kEscapeRunBits);
    if (level > kLargestShortLevel)
        e.writer.Put(kLongPositiveLevel);
    else if (level < -kLargestShortLevel)
        e.writer.Put(kLongNegativeLevel);
    e.writer.Put(static_cast<uint32_t>(level) & 0xFF, kBitsPerByte);
}

int32_t QuantiseDc(int32_t f)
{
    // Rounds to the nearest multiple of 8, with halves going away from zero: 20 gives 3, -20 gives
    // -3 and -3 gives 0. The negative branch mirrors the positive one because integer division
    // truncates towards zero.
    constexpr int32_t kDcStep = 8;
    return f >= 0 ? (f + kDcStep / 2) / kDcStep : -((kDcStep / 2 - f) / kDcStep);
}

int32_t QuantiseAc(int32_t f, int32_t weight, int32_t quantiser)
{
    // The quantiser must be positive, as it is part of the divisor. With f = 100, weight 16 and
    // quantiser 2, m is 4 and the level is (3 + 200) / 8 = 25. The added 3 is less than half of 8,
    // so a remainder has to reach 5 to round up, and weak coefficients tend to become 0. The cap
    // at 255 keeps levels within what the escape can express.
    const int32_t m = 2 * quantiser;
    const int32_t level =
        std::min(((3 * m + 2) / 4 + (32 * std::abs(f) + weight / 2) / weight) / (2 * m), kLargestLevel);
    return f < 0 ? -level : level;
}

void PutBlock(Encoder& e, Component component, const Block& samples)
{
    const Coefficients f = e.transform.Forward(samples);
    PutDc(e, component, QuantiseDc(f[0]));
    // Zeros are only counted until a level follows them. A run still open after the last
    // coefficient is never written, since the end-of-block code implies it.
    uint32_t run = 0;
    for (size_t i = 1; i < kBlockSamples; ++i) {
        // The transform's output and the weights are in natural order, so both are read through
        // the same mapped index.
        const size_t natural = kZigZag[i];
        const int32_t level = QuantiseAc(f[natural], kIntraWeights[natural], e.quantiser);
        if (level == 0) {
            ++run;
            continue;
        }
        PutCoefficient(e, run, level);
        run = 0;
    }
    e.writer.Put(kEndOfBlock);
}

// The image as the compressor reads it: pixels outside the rows and columns given read as zero.
struct Image {
    const uint8_t* data;
    size_t size;
    size_t pitch;
    uint32_t height;

    uint32_t Pixel(uint32_t x, uint32_t y) const
    {
        const size_t at = y * pitch + size_t{x} * 4;
        // The second test stops a macroblock that reaches past the right edge from reading the
        // start of the next row. The last one covers data that ends inside a row. The zero
        // returned is a black pixel.
        if (y >= height || size_t{x} * 4 >= pitch || at + 4 > size)
            return 0;
        return data[at] | uint32_t{data[at + 1]} << 8 | uint32_t{data[at + 2]} << 16 | uint32_t{data[at + 3]} << 24;
    }
};

// One macroblock after colour conversion, with chroma still at full resolution; ChromaBlock halves
// it later.
struct Samples {
    std::array<float, kIpuMacroblockSize * kIpuMacroblockSize> luma;
    std::array<float, kIpuMacroblockSize * kIpuMacroblockSize> cb;
    std::array<float, kIpuMacroblockSize * kIpuMacroblockSize> cr;
};

Samples ConvertMacroblock(const Image& image, uint32_t left, uint32_t top)
{
    Samples s{};
    for (uint32_t y = 0; y < kIpuMacroblockSize; ++y) {
        for (uint32_t x = 0; x < kIpuMacroblockSize; ++x) {
            // Blue is in the lowest byte, then green and red. The fourth byte takes no part in the
            // conversion.
            const uint32_t pixel = image.Pixel(left + x, top + y);
            const auto b = static_cast<float>(pixel & 0xFF);
            const auto g = static_cast<float>(pixel >> 8 & 0xFF);
            const auto r = static_cast<float>(pixel >> 16 & 0xFF);
            const float luma = 0.299f * r + 0.587f * g + 0.114f * b;
            const size_t at = y * kIpuMacroblockSize + x;
            // Scales luma by 219/256, adds the offset of video range and moves the result down by
            // 128 to centre it near zero. White, 255, gives 107, which is 235 - 128.
            s.luma[at] = static_cast<float>(static_cast<int32_t>(luma * 0.85546875f + 16.5f - 128.0f + 0.5f));
            // Chroma is already centred on zero, so it gets no offset: grey gives 0, and pure blue
            // gives 112.
            s.cb[at] = static_cast<float>(static_cast<int32_t>((b - luma) * 0.5643341f * 0.875f + 0.5f));
            s.cr[at] = static_cast<float>(static_cast<int32_t>((r - luma) * 0.71326673f * 0.875f + 0.5f));
        }
    }
    return s;
}

Block LumaBlock(const Samples& s, uint32_t quarter)
{
    // Quarters go left to right, then top to bottom: quarter 1 starts at column 8 of row 0 and
    // quarter 2 at column 0 of row 8.
    const uint32_t left = quarter % 2 * kBlockSide;
    const uint32_t top = quarter / 2 * kBlockSide;
    Block block{};
    for (size_t y = 0; y < kBlockSide; ++y)
        for (size_t x = 0; x < kBlockSide; ++x)
            block[y * kBlockSide + x] = s.luma[(top + y) * kIpuMacroblockSize + left + x];
    return block;
}

Block ChromaBlock(const std::array<float, kIpuMacroblockSize * kIpuMacroblockSize>& chroma)
{
    Block block{};
    for (size_t y = 0; y < kBlockSide; ++y) {
        for (size_t x = 0; x < kBlockSide; ++x) {
            // The top left of a 2 x 2 group of samples, whose mean becomes one chroma sample. Row
            // 1, column 3 of the block averages rows 2-3 and columns 6-7.
            const size_t at = 2 * y * kIpuMacroblockSize + 2 * x;
            block[y * kBlockSide + x] =
                (chroma[at] + chroma[at + 1] + chroma[at + kIpuMacroblockSize] + chroma[at + kIpuMacroblockSize + 1]) *
                0.25f;
        }
    }
    return block;
}

void PutMacroblock(Encoder& e, const Image& image, uint32_t column, uint32_t row, bool first)
{
    // The quantiser is written once, in the first macroblock, and holds for all the others.
    if (first) {
        e.writer.Put(kFirstMacroblock);
        e.writer.Put(static_cast<uint32_t>(e.quantiser), kQuantiserBits);
    } else {
        e.writer.Put(kNextMacroblock);
    }
    const Samples s = ConvertMacroblock(image, column * kIpuMacroblockSize, row * kIpuMacroblockSize);
    // The block order is fixed, four luma blocks, then Cb, then Cr: nothing in the bits says which
    // component a block belongs to.
    for (uint32_t quarter = 0; quarter < 4; ++quarter)
        PutBlock(e, Component::Luma, LumaBlock(s, quarter));
    PutBlock(e, Component::Cb, ChromaBlock(s.cb));
    PutBlock(e, Component::Cr, ChromaBlock(s.cr));
}

// Serves both directions. Each step does its whole job in one call, so there is nothing to keep in
// a context or for End to release.
GcmpStatus Begin(GcmpBuffer&, GcmpBuffer&, GcmpContext& context)
{
    context = nullptr;
    return GcmpStatus::Progress;
}

void End(GcmpBuffer&, GcmpBuffer&, GcmpContext) {}

GcmpStatus CompressStep(GcmpBuffer& input, GcmpBuffer& output, GcmpContext)
{
    // Unusable parameters are reported as Corrupt too. The height has to be checked before it
    // divides the size below.
    if (input.width <= 0 || input.height <= 0 || input.quantiser < kIpuFinestQuantiser ||
        input.quantiser > kIpuCoarsestQuantiser)
        return GcmpStatus::Corrupt;
    // Rounded up, so a partly covered macroblock is still coded: a width of 20 gives (20 + 15) /
    // 16 = 2 columns.
    const uint32_t columns = (static_cast<uint32_t>(input.width) + kIpuMacroblockSize - 1) / kIpuMacroblockSize;
    const uint32_t rows = (static_cast<uint32_t>(input.height) + kIpuMacroblockSize - 1) / kIpuMacroblockSize;
    // The buffer has no pitch field, so the pitch is the size divided by the height: 1228800 bytes
    // for 640 x 480 give 2560. It may exceed four bytes per pixel of width but not fall short of
    // it.
    const Image image{input.data, input.size, input.size / static_cast<uint32_t>(input.height),
                      static_cast<uint32_t>(input.height)};
    if (columns > kMostMacroblocks || rows > kMostMacroblocks || image.pitch < size_t{4} * input.width)
        return GcmpStatus::Corrupt;

    Encoder e;
    e.quantiser = input.quantiser;
    // Holds the place of the header, which can be written only when the final size is known.
    e.writer.bytes.resize(kIpuHeaderSize);
    // Macroblocks run down each column before the next one starts. The DC prediction follows this
    // order, so swapping the loops would change the stream.
    for (uint32_t column = 0; column < columns; ++column)
        for (uint32_t row = 0; row < rows; ++row)
            PutMacroblock(e, image, column, row, column == 0 && row == 0);
    // Fills the last byte so that the end code starts on a byte boundary.
    e.writer.PadToByte();
    e.writer.Put(kEndCode, 32);
    // Zero bytes round the total up to a multiple of 16, header included: 100 becomes 112.
    e.writer.bytes.resize((e.writer.bytes.size() + kOutputAlignment - 1) / kOutputAlignment * kOutputAlignment);

    std::vector<uint8_t>& bytes = e.writer.bytes;
    // Tested before the header word is built, because a larger size would spill into the bits
    // above its field.
    if (bytes.size() > kLargestImageBytes)
        return GcmpStatus::Corrupt;
    const uint32_t word = static_cast<uint32_t>(bytes.size()) | static_cast<uint32_t>(input.quantiser)
                                                                    << kQuantiserShift;
    const std::array<uint8_t, kIpuHeaderSize> header = {kMark0,
                                                        kMark1,
                                                        static_cast<uint8_t>(columns),
                                                        static_cast<uint8_t>(rows),
                                                        static_cast<uint8_t>(word),
                                                        static_cast<uint8_t>(word >> 8),
                                                        static_cast<uint8_t>(word >> 16),
                                                        static_cast<uint8_t>(word >> 24)};
    std::copy(header.begin(), header.end(), bytes.begin());
    // The image goes to the start of the output, over anything written there before.
    output.pos = 0;
    if (!GcmpWriteBytes(output, bytes))
        return GcmpStatus::NoMemory;
    // From here on the size tells the bytes produced and no longer the capacity.
    output.size = output.pos;
    input.pos = input.size;
    return GcmpStatus::Finished;
}

// Reports the image's size in the output's fields; no pixels are produced.
GcmpStatus DecompressStep(GcmpBuffer& input, GcmpBuffer& output, GcmpContext)
{
    // Needs the header within the data at hand; too little data is Corrupt here, not NeedInput.
    const std::optional<IpuHeader> header = IpuReadHeader({input.data, input.size});
    if (!header)
        return GcmpStatus::Corrupt;
    // The header counts whole macroblocks, so an image 20 pixels wide reads back as 32. A caller
    // that knows the exact size sets it on the input, where it takes precedence. The largest
    // header value, 255 macroblocks of 16 pixels, is 4080 and fits the field.
    output.width = input.width != 0 ? input.width : static_cast<int16_t>(header->width);
    output.height = input.height != 0 ? input.height : static_cast<int16_t>(header->height);
    output.bitsPerPixel = input.bitsPerPixel;
    input.pos = input.size;
    return GcmpStatus::Finished;
}

// Without the Streams flag, GcmpCanStream answers false for this codec. The two nulls mean that it
// needs no start or stop, and FirstFailure passes over them.
constexpr GcmpCodec kImage = {"IPU1"_cc,
                              static_cast<uint8_t>(GcmpCodecFlag::BuiltIn),
                              Begin,
                              CompressStep,
                              End,
                              Begin,
                              DecompressStep,
                              End,
                              nullptr,
                              nullptr};

}  // namespace

std::optional<IpuHeader> IpuReadHeader(std::span<const uint8_t> data)
{
    // Looks for the marks one header's length into the data first and at its very start second, so
    // an image is found with or without eight bytes in front of it.
    for (const size_t offset : {size_t{kIpuHeaderSize}, size_t{0}}) {
        // The length test comes first and guards the two reads after it. Eight bytes of data fail
        // it at offset 8 and can still match at offset 0.
        if (data.size() < offset + kIpuHeaderSize || data[offset] != kMark0 || data[offset + 1] != kMark1)
            continue;
        const std::span<const uint8_t> h = data.subspan(offset, kIpuHeaderSize);
        // Put together byte by byte from the lowest, matching the order in which CompressStep
        // writes it, whatever the byte order of the machine.
        const uint32_t word = h[4] | uint32_t{h[5]} << 8 | uint32_t{h[6]} << 16 | uint32_t{h[7]} << 24;
        return IpuHeader{h[2] * kIpuMacroblockSize,
                         h[3] * kIpuMacroblockSize,
                         word & kSizeMask,
                         word >> kAlphaFormatShift & kAlphaFormatMask,
                         word >> kQuantiserShift & kQuantiserMask,
                         (word & kAlphaFlag) != 0};
    }
    return std::nullopt;
}

const GcmpCodec& ImageCodec()
{
    return kImage;
}

}  // namespace core
