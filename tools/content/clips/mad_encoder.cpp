/*
 * Turns planar pictures into a byte stream of frame chunks closed by an end chunk. MadEncodeStream
 * picks the kind and motion hint of each picture, and MadEncoder::Encode plans each macroblock,
 * writes its bits and wraps them in a header. Blocks go out either as a copy from the reference
 * plus a brightness offset or as quantized DCT coefficients. Encode then decodes its own chunk and
 * keeps the result as the reference, so frames must be encoded in playing order, starting with a
 * key frame.
 */
#include "content/clips/mad_encoder.h"

#include "audio/movie/mad_decoder.h"
#include "audio/movie/mad_tables.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <stdexcept>

namespace content {
namespace {

using namespace audio;

// The middle of the byte range: colourless chroma, and the bias that makes samples signed before
// the transform.
constexpr int32_t kGrey = 128;
/// A predicted block is kept while its pixels differ from the picture by at most this much on average.
constexpr int32_t kPredictedMeanError = 3;
constexpr uint32_t kChunkAlignment = 4;
constexpr double kMsPerSecond = 1000.0;

/// Writes 16-bit little-endian words, the high bit of each first.
class BitWriter {
public:
    // Takes the low `bits` bits of the value, highest first, and ignores those above.
    void Put(uint32_t value, uint32_t bits)
    {
        for (uint32_t k = bits; k-- > 0;) {
            word_ = static_cast<uint16_t>(word_ << 1 | (value >> k & 1));
            if (++held_ == 16)
                Flush();
        }
    }
    // Two's complement cut to the field's width: -3 in 8 bits goes out as 0xFD.
    void PutSigned(int32_t value, uint32_t bits) { Put(static_cast<uint32_t>(value) & ((1u << bits) - 1), bits); }
    std::vector<std::byte> Finish()
    {
        // Bits of an unfinished word move up to its top, since that end is read first. With 5 bits
        // held the shift is 11, and zeros fill the rest.
        if (held_ > 0) {
            word_ = static_cast<uint16_t>(word_ << (16 - held_));
            Flush();
        }
        // The buffer is moved out, so the writer is finished with after this call.
        return std::move(bytes_);
    }

private:
    void Flush()
    {
        bytes_.push_back(static_cast<std::byte>(word_ & 0xFF));
        bytes_.push_back(static_cast<std::byte>(word_ >> 8));
        word_ = 0;
        held_ = 0;
    }
    std::vector<std::byte> bytes_;
    uint16_t word_ = 0;
    uint32_t held_ = 0;
};

// Zero costs one bit; other values take a sign prefix and a magnitude field. Positives are stored
// less 1, negatives as their distance from the lowest value, so with a lowest of -16, -1 is stored
// as 15. Callers must clamp to the range first, because Put would silently drop higher bits.
void PutSmall(BitWriter& bits, int32_t value)
{
    if (value == 0) {
        bits.Put(0, 1);
    } else if (value > 0) {
        bits.Put(0b10, 2);
        bits.Put(static_cast<uint32_t>(value - 1), kMadSmallBits);
    } else {
        bits.Put(0b11, 2);
        bits.Put(static_cast<uint32_t>(value - kMadSmallLowest), kMadSmallBits);
    }
}

// Indexes the AC code table by zero run and level for the encoder's lookups, built once on first
// use. Levels are looked up as magnitudes, and the sign travels as a separate bit.
const std::map<std::pair<int32_t, int32_t>, MadAcCode>& CodesByRunLevel()
{
    static const std::map<std::pair<int32_t, int32_t>, MadAcCode> codes = [] {
        std::map<std::pair<int32_t, int32_t>, MadAcCode> built;
        for (const MadAcCode& code : kMadAcCodes)
            built[{code.run, code.level}] = code;
        return built;
    }();
    return codes;
}

double Normal(int32_t k)
{
    return k == 0 ? 1.0 / std::numbers::sqrt2 : 1.0;
}

/// The basis: N(k) cos((2x + 1) k pi / 16) / 2, so that F = B f B^T is the orthonormal transform.
const std::array<double, kMadBlockArea>& Basis()
{
    static const std::array<double, kMadBlockArea> basis = [] {
        std::array<double, kMadBlockArea> b{};
        for (int32_t k = 0; k < 8; ++k) {
            for (int32_t x = 0; x < 8; ++x)
                b[static_cast<size_t>(k * 8 + x)] = 0.5 * Normal(k) * std::cos((2 * x + 1) * k * std::numbers::pi / 16);
        }
        return b;
    }();
    return basis;
}

/// The orthonormal forward DCT of a block of samples (pixels less 128): F(row frequency, column frequency).
std::array<double, kMadBlockArea> ForwardDct(const std::array<int32_t, kMadBlockArea>& samples)
{
    // The transform is separable: rows first into `rows`, then columns of that result, which takes
    // 16 products per coefficient instead of 64.
    const std::array<double, kMadBlockArea>& b = Basis();
    std::array<double, kMadBlockArea> rows{};
    for (size_t y = 0; y < 8; ++y) {
        for (size_t u = 0; u < 8; ++u) {
            double sum = 0;
            for (size_t x = 0; x < 8; ++x)
                sum += b[u * 8 + x] * samples[y * 8 + x];
            rows[y * 8 + u] = sum;
        }
    }
    std::array<double, kMadBlockArea> out{};
    for (size_t v = 0; v < 8; ++v) {
        for (size_t u = 0; u < 8; ++u) {
            double sum = 0;
            for (size_t y = 0; y < 8; ++y)
                sum += b[v * 8 + y] * rows[y * 8 + u];
            out[v * 8 + u] = sum;
        }
    }
    return out;
}

// Codes one block without the reference: the DC value, then run and level pairs in zigzag order,
// then the end-of-block code.
void PutIntra(BitWriter& bits, const std::array<int32_t, kMadBlockArea>& samples, int32_t quantizer)
{
    const std::array<double, kMadBlockArea> f = ForwardDct(samples);
    // With this basis f[0] is the sample sum over 8, so f[0] / 8 is the block's mean. A flat block
    // of pixels at 200 has samples of 72, f[0] = 576 and a DC of 72. The quantizer plays no part
    // here.
    const auto dc = static_cast<int32_t>(std::clamp(std::lround(f[0] / 8.0), -128L, 127L));
    bits.PutSigned(dc, kMadDcBits);
    int32_t run = 0;
    for (uint32_t n = 1; n < kMadBlockArea; ++n) {
        const uint32_t p = kMadZigzag[n];
        const uint32_t r = p / 8;
        const uint32_t c = p % 8;
        // The weight is read with row and column swapped relative to the coefficient: p = 10 is
        // row 1, column 2, and takes entry 17.
        const double weight = kMadIntraWeights[c * 8 + r];
        // A coefficient of 100 with quantizer 4 and weight 20 gives 800 / 80 = 10. A larger
        // quantizer turns more coefficients into zeros and shortens the stream.
        const auto level = static_cast<int32_t>(std::clamp(std::lround(8.0 * f[p] / (quantizer * weight)),
                                                           long{-kMadLargestLevel}, long{kMadLargestLevel}));
        // Zeros are just counted. A run that reaches the end of the block is not written, as the
        // end-of-block code implies it.
        if (level == 0) {
            ++run;
            continue;
        }
        const auto found = CodesByRunLevel().find({run, std::abs(level)});
        if (found != CodesByRunLevel().end()) {
            bits.Put(found->second.code, found->second.length);
            bits.Put(level < 0 ? 1 : 0, 1);
        } else {
            // Pairs absent from the table are spelled out, level before run. The level is signed
            // here, so no sign bit follows.
            bits.Put(kMadEscape.code, kMadEscape.length);
            bits.PutSigned(level, kMadEscapeLevelBits);
            bits.Put(static_cast<uint32_t>(run), kMadEscapeRunBits);
        }
        run = 0;
    }
    bits.Put(kMadEndOfBlock.code, kMadEndOfBlock.length);
}

// A borrowed view of one plane, valid while the picture lives and its vectors are not reallocated.
struct PlaneView {
    const uint8_t* pixels;
    uint32_t width;
    uint32_t height;
};

// Blocks 0 to 3 are luma, 4 is U and 5 is V; the chroma planes have half the width and height.
PlaneView PlaneOf(const YuvPicture& p, uint32_t block)
{
    if (block < 4)
        return {p.y.data(), p.width, p.height};
    return {block == 4 ? p.u.data() : p.v.data(), p.width / 2u, p.height / 2u};
}

// Bit 0 of a luma block's number picks the right half, bit 1 the lower half. Block 3 of the
// macroblock at column 2, row 1 starts at (40, 24), and its chroma blocks at (16, 8).
std::array<uint32_t, 2> BlockOrigin(uint32_t block, uint32_t column, uint32_t row)
{
    if (block < 4)
        return {column * 16 + (block & 1) * 8, row * 16 + (block >> 1) * 8};
    return {column * 8, row * 8};
}

// Does no bounds check; it relies on picture sides being multiples of 16, which keeps each 8x8
// block inside its plane.
std::array<int32_t, kMadBlockArea> Samples(const PlaneView& plane, uint32_t x, uint32_t y)
{
    std::array<int32_t, kMadBlockArea> s{};
    for (uint32_t j = 0; j < 8; ++j) {
        for (uint32_t i = 0; i < 8; ++i)
            s[j * 8 + i] = plane.pixels[size_t{y + j} * plane.width + x + i] - kGrey;
    }
    return s;
}

/// The best brightness offset for copying a block from the reference, and the error left with it.
struct Prediction {
    // Counted in steps of two pixel levels.
    int32_t offset = 0;
    // The sum of absolute differences over the block's 64 pixels.
    int32_t error = 0;
};

// Source coordinates are clamped to the plane, so vectors may point outside it and repeat the
// edge: x = 0 with dx = -3 reads columns 0, 0, 0, 0, 1, 2, 3, 4.
Prediction Predict(const PlaneView& cur, const PlaneView& ref, uint32_t x, uint32_t y, int32_t dx, int32_t dy)
{
    std::array<int32_t, kMadBlockArea> source{};
    int32_t difference = 0;
    for (uint32_t j = 0; j < 8; ++j) {
        const int32_t sy = std::clamp(static_cast<int32_t>(y + j) + dy, 0, static_cast<int32_t>(ref.height) - 1);
        for (uint32_t i = 0; i < 8; ++i) {
            const int32_t sx = std::clamp(static_cast<int32_t>(x + i) + dx, 0, static_cast<int32_t>(ref.width) - 1);
            source[j * 8 + i] = ref.pixels[static_cast<size_t>(sy) * ref.width + static_cast<size_t>(sx)];
            difference += cur.pixels[size_t{y + j} * cur.width + x + i] - source[j * 8 + i];
        }
    }
    Prediction p;
    // Dividing by 64 gives the mean difference and by 2 more the offset's step. A sum of 640 is a
    // mean of 10, so the offset is 5 and adds 10 to each pixel.
    p.offset = std::clamp(static_cast<int32_t>(std::lround(difference / 128.0)), kMadSmallLowest, kMadSmallHighest);
    for (uint32_t j = 0; j < 8; ++j) {
        for (uint32_t i = 0; i < 8; ++i) {
            const int32_t made = std::clamp(source[j * 8 + i] + 2 * p.offset, 0, 255);
            p.error += std::abs(cur.pixels[size_t{y + j} * cur.width + x + i] - made);
        }
    }
    return p;
}

// What to do with one macroblock. Bit n of the mask means block n is copied; the default mask of 0
// codes every block intra, which is what key frames use.
struct MacroblockPlan {
    uint8_t mask = 0;
    std::array<int32_t, 2> vector{};
    std::array<int32_t, kMadBlocksPerMacroblock> offsets{};
    int32_t error = 0;
};

MacroblockPlan Plan(const YuvPicture& cur, const YuvPicture& ref, uint32_t column, uint32_t row,
                    std::array<int32_t, 2> vector)
{
    MacroblockPlan plan;
    plan.vector = vector;
    for (uint32_t block = 0; block < kMadBlocksPerMacroblock; ++block) {
        const auto [x, y] = BlockOrigin(block, column, row);
        // Chroma has half the resolution, so its vector is halved, rounding down: 3 becomes 1 and
        // -3 becomes -2.
        const int32_t dx = block < 4 ? vector[0] : vector[0] >> 1;
        const int32_t dy = block < 4 ? vector[1] : vector[1] >> 1;
        const Prediction p = Predict(PlaneOf(cur, block), PlaneOf(ref, block), x, y, dx, dy);
        // The limit is 3 * 64 = 192 per block. Rejected blocks add nothing to plan.error, so the
        // errors of two plans compare fairly just when their masks are equal.
        if (p.error <= kPredictedMeanError * static_cast<int32_t>(kMadBlockArea)) {
            plan.mask = static_cast<uint8_t>(plan.mask | 1u << block);
            plan.offsets[block] = p.offset;
            plan.error += p.error;
        }
    }
    return plan;
}

void PutMacroblock(BitWriter& bits, const YuvPicture& cur, const MacroblockPlan& plan, uint32_t column, uint32_t row,
                   bool predicted, int32_t quantizer)
{
    // Key frames carry no macroblock header. In predicted frames the commonest cheap case, all
    // blocks copied, takes a single bit, and a mixed macroblock puts its mask below the prefix.
    if (predicted) {
        if (plan.mask == kMadBlockFlags) {
            bits.Put(kMadAllPredicted, 1);
        } else if (plan.mask == 0) {
            bits.Put(kMadNonePredicted, kMadHeaderPrefixBits);
        } else {
            bits.Put(kMadSomePredicted << (kMadBlockFlagBits - kMadHeaderPrefixBits) | plan.mask, kMadBlockFlagBits);
        }
        // The vector is shared by the copied blocks, so it is left out when there are none.
        if (plan.mask != 0) {
            PutSmall(bits, plan.vector[0]);
            PutSmall(bits, plan.vector[1]);
        }
    }
    for (uint32_t block = 0; block < kMadBlocksPerMacroblock; ++block) {
        if ((plan.mask >> block & 1) != 0) {
            PutSmall(bits, plan.offsets[block]);
            continue;
        }
        const auto [x, y] = BlockOrigin(block, column, row);
        PutIntra(bits, Samples(PlaneOf(cur, block), x, y), quantizer);
    }
}

// Gives the four-character tag that opens a chunk; kinds other than the three frame kinds throw.
const char* TagOf(MovieChunkKind kind)
{
    switch (kind) {
    case MovieChunkKind::MadKey:
        return "MADk";
    case MovieChunkKind::MadReference:
        return "MADm";
    case MovieChunkKind::MadPassing:
        return "MADe";
    default:
        throw std::invalid_argument("a MAD frame is a key frame or a predicted one");
    }
}

void Put16(std::vector<std::byte>& out, size_t at, uint16_t value)
{
    out[at] = static_cast<std::byte>(value & 0xFF);
    out[at + 1] = static_cast<std::byte>(value >> 8);
}

void Put32(std::vector<std::byte>& out, size_t at, uint32_t value)
{
    for (size_t k = 0; k < 4; ++k)
        out[at + k] = static_cast<std::byte>(value >> (8 * k) & 0xFF);
}

}  // namespace

// Zero luma with grey chroma makes a new picture black.
YuvPicture::YuvPicture(uint16_t w, uint16_t h)
    : width(w), height(h), y(size_t{w} * h, 0), u(size_t{w} * h / 4, kGrey), v(size_t{w} * h / 4, kGrey)
{}

void YuvPicture::SetRgb(uint32_t x, uint32_t row, uint8_t red, uint8_t green, uint8_t blue)
{
    // The inverse of the display's full-range transform.
    const double luma = 0.299 * red + 0.587 * green + 0.114 * blue;
    // Pure red has a luma of 76.245, stored as 76, with U at 85 and V at 255.
    y[size_t{row} * width + x] = static_cast<uint8_t>(std::clamp(std::lround(luma), 0L, 255L));
    // Chroma comes from the top left pixel of each 2x2 group; the other three set luma alone.
    if (x % 2 == 0 && row % 2 == 0) {
        const size_t at = size_t{row / 2} * (width / 2u) + x / 2;
        u[at] = static_cast<uint8_t>(std::clamp(std::lround((blue - luma) / 1.772 + kGrey), 0L, 255L));
        v[at] = static_cast<uint8_t>(std::clamp(std::lround((red - luma) / 1.402 + kGrey), 0L, 255L));
    }
}

MadEncoder::MadEncoder(uint16_t width, uint16_t height, int8_t quantizer)
    : width_(width), height_(height), quantizer_(quantizer), reference_(width, height), decoded_(width, height)
{
    // Whole macroblocks must tile the picture, as the block readers do no bounds checks.
    if (width % kMadMacroblock != 0 || height % kMadMacroblock != 0 || width == 0 || height == 0 ||
        width > kMadLargestEdge || height > kMadLargestEdge)
        throw std::invalid_argument("a MAD picture's sides are multiples of 16 up to 2048");
    if (quantizer < 1)
        throw std::invalid_argument("the quantizer scale is 1 to 127");
}

std::vector<std::byte> MadEncoder::Encode(const YuvPicture& picture, MovieChunkKind kind,
                                          std::array<int32_t, 2> motionHint)
{
    if (picture.width != width_ || picture.height != height_)
        throw std::invalid_argument("every picture of a stream has the stream's size");
    const bool predicted = kind != MovieChunkKind::MadKey;
    if (predicted && !haveReference_)
        throw std::invalid_argument("a predicted frame needs a key frame before it");
    // PutSmall can write no vector outside this range, so a larger hint is cut down rather than
    // refused.
    for (int32_t& m : motionHint)
        m = std::clamp(m, kMadSmallLowest, kMadSmallHighest);
    BitWriter bits;
    for (uint32_t row = 0; row < height_ / kMadMacroblock; ++row) {
        for (uint32_t column = 0; column < width_ / kMadMacroblock; ++column) {
            MacroblockPlan plan;
            if (predicted) {
                plan = Plan(picture, reference_, column, row, {0, 0});
                if (motionHint != std::array<int32_t, 2>{0, 0}) {
                    const MacroblockPlan moved = Plan(picture, reference_, column, row, motionHint);
                    // The moved plan wins by copying more blocks, or by a smaller error with the
                    // same mask. Ties keep the zero vector, which is also the shortest to write.
                    if (std::popcount(moved.mask) > std::popcount(plan.mask) ||
                        (moved.mask == plan.mask && moved.error < plan.error))
                        plan = moved;
                }
            }
            PutMacroblock(bits, picture, plan, column, row, predicted, quantizer_);
        }
    }
    std::vector<std::byte> stream = bits.Finish();
    std::vector<std::byte> chunk(kMadBitsOffset, std::byte{0});
    std::memcpy(chunk.data(), TagOf(kind), 4);
    // One frame lasts 1000 / 29.97, about 33.37 ms, stored as fixed point in units of 1 /
    // kMadDurationOne ms.
    const auto duration = static_cast<uint32_t>(std::lround(kMsPerSecond / kMadFramesPerSecond * kMadDurationOne));
    Put32(chunk, kMadDurationOffset, duration);
    Put16(chunk, kMadWidthOffset, width_);
    Put16(chunk, kMadHeightOffset, height_);
    chunk[kMadQuantizerOffset] = static_cast<std::byte>(quantizer_);
    chunk.insert(chunk.end(), stream.begin(), stream.end());
    // Rounds up to a multiple of 4, so 1021 bytes become 1024. This comes before the size is
    // stored, so that the size field counts the padding.
    chunk.resize((chunk.size() + kChunkAlignment - 1) / kChunkAlignment * kChunkAlignment, std::byte{0});
    if (chunk.size() > kMovieChunkSizeMask)
        throw std::runtime_error("a MAD frame came out larger than a chunk can be");
    Put32(chunk, 4, static_cast<uint32_t>(chunk.size()));

    // The decoder's picture, not the source, is what later frames are predicted from.
    const MadConstPlanes reference{reference_.y.data(), reference_.u.data(), reference_.v.data()};
    const MadPlanes out{decoded_.y.data(), decoded_.u.data(), decoded_.v.data()};
    if (!MadDecodePicture(chunk, width_, height_, predicted ? &reference : nullptr, out))
        throw std::logic_error("the decoder refused a frame that the encoder made");
    // A passing frame changes decoded_ but leaves reference_ alone, so the next frame is still
    // predicted from the earlier picture.
    if (kind != MovieChunkKind::MadPassing) {
        reference_ = decoded_;
        haveReference_ = true;
    }
    return chunk;
}

// All pictures must have the first one's size, or Encode throws. `motion` may be shorter than
// `pictures`; frames past its end get a zero hint.
std::vector<std::byte> MadEncodeStream(const std::vector<YuvPicture>& pictures, int8_t quantizer, uint32_t keyEvery,
                                       const std::vector<std::array<int32_t, 2>>& motion)
{
    if (pictures.empty())
        throw std::invalid_argument("a movie has at least one picture");
    MadEncoder encoder(pictures.front().width, pictures.front().height, quantizer);
    std::vector<std::byte> stream;
    size_t referenceAt = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        // With keyEvery = 6 the tags run MADk, MADm, MADe, MADm, MADe, MADm and then repeat. With
        // 0, the first picture is the sole key frame.
        const size_t phase = keyEvery == 0 ? i : i % keyEvery;
        const bool key = phase == 0;
        const MovieChunkKind kind = key              ? MovieChunkKind::MadKey
                                    : phase % 2 == 1 ? MovieChunkKind::MadReference
                                                     : MovieChunkKind::MadPassing;
        std::array<int32_t, 2> hint{};
        if (i < motion.size() && referenceAt < motion.size()) {
            // The content moved by the difference of offsets; a vector points back to where it was.
            hint = {motion[referenceAt][0] - motion[i][0], motion[referenceAt][1] - motion[i][1]};
        }
        const std::vector<std::byte> chunk = encoder.Encode(pictures[i], kind, hint);
        stream.insert(stream.end(), chunk.begin(), chunk.end());
        // Must follow the same rule as the encoder's own reference update, or hints would be
        // measured from the wrong picture.
        if (kind != MovieChunkKind::MadPassing)
            referenceAt = i;
    }
    // The end chunk is a bare header whose size field counts just itself.
    std::vector<std::byte> end(kMovieChunkHeaderBytes, std::byte{0});
    std::memcpy(end.data(), "MVen", 4);
    Put32(end, 4, kMovieChunkHeaderBytes);
    stream.insert(stream.end(), end.begin(), end.end());
    return stream;
}

}  // namespace content
