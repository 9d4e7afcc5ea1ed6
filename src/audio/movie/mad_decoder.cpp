/*
 * Turns the chunks of a MAD stream into planar pictures. MadDecoder pulls chunks from its source,
 * drops those the clock has passed, and keeps one picture as the reference for later predicted
 * ones. A chunk to be shown goes to MadDecodePicture, which checks its header and hands it to a
 * PictureDecoder. That object walks the macroblocks with a single BitReader, so each field must be
 * read in stream order. Intra blocks pass through the code table, dequantization and inverse DCT,
 * while predicted blocks copy from the reference. Start must accept the first chunk before
 * GetFrame is called.
 */
#include "audio/movie/mad_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace audio {
namespace {

constexpr int32_t kOne = 65536;  ///< 1 in 16.16
constexpr int32_t kFractionBits = 16;
constexpr int32_t kGrey = 128;
constexpr int32_t kLowestPixel = 0;
constexpr int32_t kHighestPixel = 255;
constexpr int64_t kLowestSample = -256;
constexpr int64_t kHighestSample = 255;
constexpr int32_t kScaleOne = 8192;  ///< the factors a[k] are 8192 / (s(u) s(v))
constexpr int32_t kDcFactor = 8;
constexpr uint32_t kWordBits = 16;
constexpr uint32_t kWindowBits = 64;
// Skip refills below this level, so at least 32 bits stand in the window between calls and a Peek
// of 1 to 32 bits needs no check.
constexpr uint32_t kRefillBelow = 32;

// The inverse DCT's constants: sqrt(2)/2 as a 32-bit fraction that is doubled, and the rest as floating point.
constexpr int64_t kHalfRootTwoWord = 0x5A82799A;
constexpr double kC382 = 0.3826834;
constexpr double kC541 = 0.5411961;
constexpr double kC1306 = 1.3065630;

uint16_t Le16(const std::byte* p)
{
    return static_cast<uint16_t>(static_cast<uint16_t>(p[0]) | static_cast<uint16_t>(p[1]) << 8);
}

/// The bit stream: 16-bit little-endian words, the high bit of each first. Bits past the end read as 0 and mark
/// the stream as overrun.
class BitReader {
public:
    explicit BitReader(std::span<const std::byte> bytes)
        : data_(bytes.data()), words_(bytes.size() / 2), totalBits_(uint64_t{bytes.size() / 2} * kWordBits)
    {
        Refill();
    }

    [[nodiscard]] uint32_t Peek(uint32_t bits) const { return static_cast<uint32_t>(window_ >> (kWindowBits - bits)); }
    void Skip(uint32_t bits)
    {
        window_ <<= bits;
        held_ -= bits;
        consumed_ += bits;
        if (held_ < kRefillBelow)
            Refill();
    }
    uint32_t Read(uint32_t bits)
    {
        const uint32_t value = Peek(bits);
        Skip(bits);
        return value;
    }
    int32_t ReadSigned(uint32_t bits)
    {
        // Flipping the sign bit and subtracting its weight extends the sign: with 8 bits, 0xFF
        // becomes 127 - 128 = -1.
        const uint32_t value = Read(bits);
        const uint32_t sign = 1u << (bits - 1);
        return static_cast<int32_t>(value ^ sign) - static_cast<int32_t>(sign);
    }
    [[nodiscard]] bool Overrun() const { return consumed_ > totalBits_; }

private:
    void Refill()
    {
        while (held_ <= kWindowBits - kWordBits) {
            // Past the end next_ keeps counting while zero words come in, so the window never runs
            // dry. Sixteen zero bits match no entry of the code table, so a block's code loop
            // stops there.
            const uint64_t word = next_ < words_ ? Le16(data_ + 2 * next_) : 0;
            ++next_;
            window_ |= word << (kWindowBits - kWordBits - held_);
            held_ += kWordBits;
        }
    }

    const std::byte* data_;
    size_t words_;
    uint64_t totalBits_;
    size_t next_ = 0;
    uint64_t window_ = 0;
    uint32_t held_ = 0;
    uint64_t consumed_ = 0;
};

/// What the next 16 bits begin with.
enum class CodeKind : uint8_t { Invalid, Coefficient, EndOfBlock, Escape };
struct CodeEntry {
    CodeKind kind = CodeKind::Invalid;
    uint8_t run = 0;
    uint8_t level = 0;
    uint8_t length = 0;
};

// Enters a code under every 16-bit value that begins with it, so one lookup finds it. End of
// block, 10 with length 2, has 14 spare bits and fills 0x8000 to 0xBFFF. No code may begin with
// another, or a later Fill would overwrite an earlier one.
void Fill(std::vector<CodeEntry>& table, const MadAcCode& code, CodeKind kind)
{
    const uint32_t spare = kMadLongestCode - code.length;
    const uint32_t first = uint32_t{code.code} << spare;
    for (uint32_t tail = 0; tail < (1u << spare); ++tail)
        table[first | tail] = {kind, code.run, code.level, code.length};
}

const std::vector<CodeEntry>& CodeTable()
{
    static const std::vector<CodeEntry> table = [] {
        std::vector<CodeEntry> built(size_t{1} << kMadLongestCode);
        for (const MadAcCode& code : kMadAcCodes)
            Fill(built, code, CodeKind::Coefficient);
        Fill(built, kMadEndOfBlock, CodeKind::EndOfBlock);
        Fill(built, kMadEscape, CodeKind::Escape);
        return built;
    }();
    return table;
}

int32_t ReadSmall(BitReader& bits)
{
    if (bits.Read(1) == 0)
        return 0;
    const bool negative = bits.Read(1) == 1;
    const auto n = static_cast<int32_t>(bits.Read(kMadSmallBits));
    return negative ? n + kMadSmallLowest : n + 1;
}

// The scale of frequency i in one dimension. InverseStep does not apply these scales, so
// MadDequantTable builds the division by them into its factors.
double ScaleOf(int32_t i)
{
    return i == 0 ? 1.0 : std::numbers::sqrt2 * std::cos(i * std::numbers::pi / 16.0);
}

// Rounds halves away from zero, while HalfRootTwo rounds down before doubling. Swapping one for
// the other changes low bits of the result.
int64_t RoundedProduct(int64_t x, double c)
{
    return std::llround(static_cast<double>(x) * c);
}

// The product needs 128 bits because the largest coefficients times the constant pass 64. For x =
// 65536 the shift gives 23170 and the result is 46340; for -65536 it rounds down to -23171 and
// gives -46342.
int64_t HalfRootTwo(int64_t x)
{
    return static_cast<int64_t>((static_cast<__int128>(x) * kHalfRootTwoWord) >> 32) * 2;
}

/// One inverse step: the flow graph of the scaled forward transform, run backwards. in[k * stride] are the eight
/// inputs, written back in place.
void InverseStep(int64_t* v, size_t stride)
{
    int64_t y[8];
    for (size_t k = 0; k < 8; ++k)
        y[k] = v[k * stride];
    // With only y[0] set, the full graph would also give y[0] in each output, so this shortcut
    // does not change the result.
    if (y[1] == 0 && y[2] == 0 && y[3] == 0 && y[4] == 0 && y[5] == 0 && y[6] == 0 && y[7] == 0) {
        for (size_t k = 0; k < 8; ++k)
            v[k * stride] = y[0];
        return;
    }
    // Even part.
    const int64_t e10 = y[0] + y[4];
    const int64_t e11 = y[0] - y[4];
    const int64_t z1 = y[2] - y[6];
    const int64_t z1Scaled = HalfRootTwo(z1);
    const int64_t e13 = y[2] + y[6] + z1Scaled;
    const int64_t e12 = z1Scaled;
    const int64_t t0 = e10 + e13;
    const int64_t t3 = e10 - e13;
    const int64_t t1 = e11 + e12;
    const int64_t t2 = e11 - e12;
    // Odd part.
    const int64_t z11 = y[1] + y[7];
    const int64_t z4 = y[1] - y[7];
    const int64_t z13 = y[5] + y[3];
    const int64_t z2 = y[5] - y[3];
    const int64_t t7Direct = z11 + z13;
    const int64_t z3 = z11 - z13;
    const int64_t p11 = HalfRootTwo(z3);
    const int64_t z5 = z4 + z2;
    const int64_t z5Scaled = RoundedProduct(z5, kC382);
    const int64_t p10 = RoundedProduct(z2, kC541) + z5Scaled;
    const int64_t p12 = RoundedProduct(z4, kC1306) - z5Scaled;
    const int64_t t4 = p10;
    const int64_t t5 = p10 + p11;
    const int64_t t6 = p11 + p12;
    const int64_t t7 = t7Direct + p12;
    // Outputs k and 7 - k are the sum and difference of the same even and odd terms, by the
    // symmetry of the cosines.
    v[0 * stride] = t0 + t7;
    v[7 * stride] = t0 - t7;
    v[1 * stride] = t1 + t6;
    v[6 * stride] = t1 - t6;
    v[2 * stride] = t2 + t5;
    v[5 * stride] = t2 - t5;
    v[3 * stride] = t3 + t4;
    v[4 * stride] = t3 - t4;
}

uint8_t Pixel(int32_t value)
{
    return static_cast<uint8_t>(std::clamp(value, kLowestPixel, kHighestPixel));
}

// One colour plane of the output and the reference. Rows are packed, so the width is also the
// pitch of both buffers; the reference is null in a key picture.
struct Plane {
    uint8_t* out;
    const uint8_t* reference;
    uint32_t width;
    uint32_t height;
};

// Decodes one picture. The chunk must hold at least kMadBitsOffset bytes, as the constructor reads
// the quantizer byte and takes the bits behind the header; MadDecodePicture establishes this
// first.
class PictureDecoder {
public:
    PictureDecoder(std::span<const std::byte> chunk, uint16_t width, uint16_t height, const MadConstPlanes* reference,
                   const MadPlanes& out)
        : bits_(chunk.subspan(kMadBitsOffset)), width_(width), height_(height), reference_(reference), out_(out),
          quant_(MadDequantTable(static_cast<int8_t>(chunk[kMadQuantizerOffset])))
    {}

    // Overrun is tested after each macroblock because headers and predicted blocks read zeros past
    // the end without failing. On false the output may already hold part of the picture.
    bool Decode(bool predicted)
    {
        for (uint32_t row = 0; row < height_ / kMadMacroblock; ++row) {
            for (uint32_t column = 0; column < width_ / kMadMacroblock; ++column) {
                if (!Macroblock(predicted, column, row) || bits_.Overrun())
                    return false;
            }
        }
        return true;
    }

private:
    Plane PlaneOf(uint32_t block) const
    {
        const uint32_t w = block < 4 ? width_ : width_ / 2;
        const uint32_t h = block < 4 ? height_ : height_ / 2;
        if (block < 4)
            return {out_.y, reference_ != nullptr ? reference_->y : nullptr, w, h};
        if (block == 4)
            return {out_.u, reference_ != nullptr ? reference_->u : nullptr, w, h};
        return {out_.v, reference_ != nullptr ? reference_->v : nullptr, w, h};
    }

    // Reads the header, then the motion vector if a block uses it, then the six blocks in order. A
    // key picture has no header, so its mask stays 0 and all six are intra.
    bool Macroblock(bool predicted, uint32_t column, uint32_t row)
    {
        uint8_t mask = 0;
        if (predicted) {
            if (bits_.Peek(1) == kMadAllPredicted) {
                bits_.Skip(1);
                mask = kMadBlockFlags;
            } else if (bits_.Peek(kMadHeaderPrefixBits) == kMadSomePredicted) {
                // The bits 01000011 read as 0x43 and leave the mask 0x03: blocks 0 and 1 are
                // predicted, 2 to 5 are intra.
                mask = static_cast<uint8_t>(bits_.Read(kMadBlockFlagBits) & kMadBlockFlags);  // the prefix included
            } else {
                bits_.Skip(kMadHeaderPrefixBits);
            }
        }
        int32_t mvx = 0;
        int32_t mvy = 0;
        if (mask != 0) {
            mvx = ReadSmall(bits_);
            mvy = ReadSmall(bits_);
        }
        for (uint32_t block = 0; block < kMadBlocksPerMacroblock; ++block) {
            const bool luma = block < 4;
            const uint32_t x = luma ? column * kMadMacroblock + (block & 1) * kMadBlock : column * kMadBlock;
            const uint32_t y = luma ? row * kMadMacroblock + (block >> 1) * kMadBlock : row * kMadBlock;
            const Plane plane = PlaneOf(block);
            if ((mask >> block & 1) != 0) {
                // Chroma has half the resolution, so the vector is halved; the shift rounds down,
                // making 3 into 1 and -3 into -2.
                const int32_t dx = luma ? mvx : mvx >> 1;
                const int32_t dy = luma ? mvy : mvy >> 1;
                Predicted(plane, x, y, dx, dy, ReadSmall(bits_));
            } else if (!Intra(plane, x, y)) {
                return false;
            }
        }
        return true;
    }

    // Copies a block displaced by whole pixels and adds twice the offset, so brightness moves by
    // -32 to 32. The reference must be a different buffer from the output, or blocks written
    // earlier would be read back as source.
    static void Predicted(const Plane& plane, uint32_t x, uint32_t y, int32_t dx, int32_t dy, int32_t offset)
    {
        const auto lastX = static_cast<int32_t>(plane.width) - 1;
        const auto lastY = static_cast<int32_t>(plane.height) - 1;
        for (uint32_t j = 0; j < kMadBlock; ++j) {
            const int32_t sy = std::clamp(static_cast<int32_t>(y + j) + dy, 0, lastY);
            for (uint32_t i = 0; i < kMadBlock; ++i) {
                // The position is made signed before dx is added, as an unsigned sum would wrap.
                // With x = 0 and dx = -3 the eight columns read 0, 0, 0, 0, 1, 2, 3, 4.
                const int32_t sx = std::clamp(static_cast<int32_t>(x + i) + dx, 0, lastX);
                const int32_t source = plane.reference[static_cast<size_t>(sy) * plane.width + static_cast<size_t>(sx)];
                plane.out[size_t{y + j} * plane.width + x + i] = Pixel(source + 2 * offset);
            }
        }
    }

    bool Intra(const Plane& plane, uint32_t x, uint32_t y)
    {
        std::array<int64_t, kMadBlockArea> coefficients{};
        const int32_t dc = bits_.ReadSigned(kMadDcBits);
        coefficients[0] = int64_t{dc} * kOne;
        bool onlyFirst = true;
        uint32_t position = 0;
        const std::vector<CodeEntry>& codes = CodeTable();
        for (;;) {
            const CodeEntry& entry = codes[bits_.Peek(kMadLongestCode)];
            int32_t level = 0;
            uint32_t run = 0;
            if (entry.kind == CodeKind::Invalid)
                return false;
            bits_.Skip(entry.length);
            if (entry.kind == CodeKind::EndOfBlock)
                break;
            if (entry.kind == CodeKind::Escape) {
                level = bits_.ReadSigned(kMadEscapeLevelBits);
                run = bits_.Read(kMadEscapeRunBits);
            } else {
                run = entry.run;
                level = bits_.Read(1) == 1 ? -int32_t{entry.level} : int32_t{entry.level};
            }
            // The run counts zeros to step over: run 2 from position 0 gives 3, which the zigzag
            // maps to index 16, row 2, column 0.
            position += run + 1;
            // This test must come before the zigzag lookup, since an escape run of 63 alone adds
            // 64. A block filled to position 63 still needs its end code.
            if (position >= kMadBlockArea || bits_.Overrun())
                return false;
            const uint8_t at = kMadZigzag[position];
            // The factors are indexed by place in the block, not by scan order. The product is 64
            // bits wide because a large level times the largest factors does not fit in 32.
            coefficients[at] = int64_t{level} * quant_[at];
            onlyFirst = false;
        }
        uint8_t* out = plane.out + size_t{y} * plane.width + x;
        // A lone first coefficient would leave the transform as dc in each sample, so the block is
        // filled directly; dc = -20 gives 108.
        if (onlyFirst) {
            for (uint32_t j = 0; j < kMadBlock; ++j)
                std::fill_n(out + size_t{j} * plane.width, kMadBlock, Pixel(kGrey + dc));
            return true;
        }
        MadInverseDct(coefficients, out, plane.width);
        return true;
    }

    BitReader bits_;
    uint32_t width_;
    uint32_t height_;
    const MadConstPlanes* reference_;
    MadPlanes out_;
    std::array<int32_t, kMadBlockArea> quant_;
};

/// The decoder of one stream: the pool, the reference frame and the count of chunks taken.
class MadDecoder final : public MovieDecoder {
public:
    explicit MadDecoder(MovieChunkSource& source) : source_(source) {}

    ~MadDecoder() override
    {
        DropReference();
        source_.Release(first_);
    }

    // Owns the chunk from here on: a refused one is released at once, an accepted one is kept,
    // because it also holds the first picture.
    int32_t Start(MovieChunk first) override
    {
        const std::optional<MadStreamInfo> info = MadReadStreamInfo(first.Bytes());
        if (!info) {
            source_.Release(first);
            return 0;
        }
        info_ = *info;
        first_ = first;
        pool_.Allocate(MovieFrameKind::Mad, info_.width, info_.height, 0);
        return kMovieDecoderStarted;
    }

    MovieFrameAnswer GetFrame(int32_t wanted) override
    {
        // Noted before Take, which empties first_. The first chunk is never skipped, however late
        // the clock is.
        const bool first = static_cast<bool>(first_);
        MovieChunk chunk = Take();
        if (!first)
            chunk = SkipTowards(wanted, chunk);
        if (!chunk) {
            DropReference();
            return {MovieFrameResult::End, nullptr};
        }
        MovieFrame* frame = Decode(chunk);
        source_.Release(chunk);
        return frame != nullptr ? MovieFrameAnswer{MovieFrameResult::Frame, frame}
                                : MovieFrameAnswer{MovieFrameResult::Failed, nullptr};
    }

    int32_t LastFrameIndex() const override { return std::max(taken_ - 2, 0); }
    float FramesPerSecond() const override { return info_.framesPerSecond; }
    void ReleaseFrame(MovieFrame* frame) override { pool_.Release(frame); }

private:
    MovieChunk Take()
    {
        ++taken_;
        if (first_) {
            const MovieChunk chunk = first_;
            first_ = {};
            return chunk;
        }
        return source_.Pull();
    }

    /// Frames that the clock has passed are skipped: up to two frames behind, only those no later frame needs;
    /// further behind, everything up to the next key frame.
    MovieChunk SkipTowards(int32_t wanted, MovieChunk chunk)
    {
        // taken_ already includes the chunk in hand. With 10 wanted and 6 taken, behind is 4 and
        // the decoder moves to the next key frame or the end; at 2 it drops at most two passing
        // frames; at 0 or less it keeps the chunk.
        const int32_t behind = wanted - taken_;
        if (behind > 2) {
            while (chunk && chunk.Kind() != MovieChunkKind::MadKey) {
                source_.Release(chunk);
                chunk = Take();
            }
            return chunk;
        }
        for (int32_t k = 0; k < behind; ++k) {
            if (chunk && chunk.Kind() == MovieChunkKind::MadPassing) {
                source_.Release(chunk);
                chunk = Take();
            }
        }
        return chunk;
    }

    MovieFrame* Decode(MovieChunk chunk)
    {
        const MovieChunkKind kind = chunk.Kind();
        if (kind == MovieChunkKind::MadKey)
            DropReference();
        const bool predicted = kind != MovieChunkKind::MadKey;
        if (predicted && reference_ == nullptr)
            return nullptr;  // a predicted frame before any key frame, or after a damaged one, has nothing to build on
        // One count is for the caller, who returns it through ReleaseFrame; a key or reference
        // picture has a second for reference_, which DropReference returns.
        const int32_t references = kind == MovieChunkKind::MadPassing ? 1 : 2;
        MovieFrame* frame = pool_.Take(references);
        if (frame == nullptr)
            return nullptr;
        const MadConstPlanes reference = reference_ != nullptr
                                             ? MadConstPlanes{reference_->Y(), reference_->U(), reference_->V()}
                                             : MadConstPlanes{};
        const MadPlanes out{frame->Y(), frame->U(), frame->V()};
        if (!MadDecodePicture(chunk.Bytes(), info_.width, info_.height, predicted ? &reference : nullptr, out)) {
            for (int32_t k = 0; k < references; ++k)
                pool_.Release(frame);
            // What would have built on the damaged frame waits for the next key frame instead.
            if (kind != MovieChunkKind::MadPassing)
                DropReference();
            return nullptr;
        }
        // The old reference is dropped only now because the new picture was built from it; a key
        // frame dropped it before decoding.
        if (kind == MovieChunkKind::MadReference)
            DropReference();
        if (kind != MovieChunkKind::MadPassing)
            reference_ = frame;
        return frame;
    }

    void DropReference()
    {
        pool_.Release(reference_);
        reference_ = nullptr;
    }

    MovieChunkSource& source_;
    MovieFramePool pool_;
    MovieChunk first_;
    MadStreamInfo info_;
    MovieFrame* reference_ = nullptr;
    int32_t taken_ = 0;
};

}  // namespace

std::optional<MadStreamInfo> MadReadStreamInfo(std::span<const std::byte> chunk)
{
    if (chunk.size() < kMadBitsOffset)
        return std::nullopt;
    uint32_t duration = 0;
    std::memcpy(&duration, chunk.data() + kMadDurationOffset, sizeof duration);
    const uint16_t width = Le16(chunk.data() + kMadWidthOffset);
    const uint16_t height = Le16(chunk.data() + kMadHeightOffset);
    const auto fits = [](uint16_t edge) {
        return edge >= kMadMacroblock && edge <= kMadLargestEdge && edge % kMadMacroblock == 0;
    };
    // A zero duration would divide by zero below.
    if (!fits(width) || !fits(height) || duration == 0)
        return std::nullopt;
    // A duration of 2621400 is 40 * 65535, so 40 ms a frame and 25 frames a second.
    const float framesPerSecond = 1000.0f / (static_cast<float>(duration) / static_cast<float>(kMadDurationOne));
    return MadStreamInfo{framesPerSecond, width, height};
}

std::array<int32_t, kMadBlockArea> MadDequantTable(int32_t scale)
{
    std::array<int32_t, kMadBlockArea> table{};
    table[0] = kOne;  // the first coefficient is used as it is
    for (uint32_t p = 1; p < kMadBlockArea; ++p) {
        // The weight and the scale of the transposed position: picture (row r, column c) reads index 8c + r.
        const uint32_t r = p / kMadBlock;
        const uint32_t c = p % kMadBlock;
        // Position 4 is row 0, column 4, so t = 32 and the weight is 22, not the 26 at index 4.
        // Both its scales are 1, a is 8192, and at quantizer scale 1 the factor is 22 * 1024 =
        // 22528.
        const uint32_t t = c * kMadBlock + r;
        const double a = std::round(
            kScaleOne / (ScaleOf(static_cast<int32_t>(t / kMadBlock)) * ScaleOf(static_cast<int32_t>(t % kMadBlock))));
        const double q = static_cast<double>(kMadIntraWeights[t]) * scale * kScaleOne * a / kOne;
        table[p] = static_cast<int32_t>(std::floor(q + 0.5));
    }
    return table;
}

void MadInverseDct(std::span<const int64_t, kMadBlockArea> coefficients, uint8_t* out, uint32_t pitch)
{
    std::array<int64_t, kMadBlockArea> work;
    std::copy(coefficients.begin(), coefficients.end(), work.begin());
    for (size_t column = 0; column < kMadBlock; ++column)
        InverseStep(work.data() + column, kMadBlock);
    for (size_t row = 0; row < kMadBlock; ++row)
        InverseStep(work.data() + row * kMadBlock, 1);
    for (size_t j = 0; j < kMadBlock; ++j) {
        for (size_t i = 0; i < kMadBlock; ++i) {
            // Clamped while still 64 bits wide, so a huge sample cannot wrap when narrowed. The
            // shift rounds down: -0.5 becomes -1 and the pixel 127.
            const int64_t sample = std::clamp(work[j * kMadBlock + i] >> kFractionBits, kLowestSample, kHighestSample);
            out[j * pitch + i] = Pixel(kGrey + static_cast<int32_t>(sample));
        }
    }
}

bool MadDecodePicture(std::span<const std::byte> chunk, uint16_t width, uint16_t height,
                      const MadConstPlanes* reference, const MadPlanes& out)
{
    const std::optional<MadStreamInfo> info = MadReadStreamInfo(chunk);
    if (!info || info->width != width || info->height != height)
        return false;
    // The view only serves to read the chunk's kind; it is not released here, as the chunk stays
    // with the caller.
    MovieChunk view{const_cast<std::byte*>(chunk.data()), static_cast<uint32_t>(chunk.size())};
    const MovieChunkKind kind = view.Kind();
    if (kind != MovieChunkKind::MadKey && kind != MovieChunkKind::MadReference && kind != MovieChunkKind::MadPassing)
        return false;
    const bool predicted = kind != MovieChunkKind::MadKey;
    if (predicted && (reference == nullptr || reference->y == nullptr))
        return false;
    PictureDecoder decoder(chunk, width, height, predicted ? reference : nullptr, out);
    return decoder.Decode(predicted);
}

// The decoder keeps a reference to the source, so the source must outlive it.
std::unique_ptr<MovieDecoder> MadDecoderCreate(MovieChunkSource& source)
{
    return std::make_unique<MadDecoder>(source);
}

}  // namespace audio
