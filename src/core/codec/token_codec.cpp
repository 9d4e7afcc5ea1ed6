// Codec LZM1: literal runs and matches over a 64 KB window, with no entropy coding. The first byte names the layout:
//
//   0  byte tokens: 0x80|n and n literals; n (1-127) and a 16-bit little-endian distance; 0 ends
//   1  byte tokens in chunks of the 32-bit big-endian size in bytes 1-4; no token crosses a chunk's end
//   2  bit-packed tokens, most significant bit first
//   3  bit-packed tokens in chunks
//
// A first byte above 3 is no layout: the data is then byte tokens from its first byte. The compressor writes
// layout 0; the decompressor reads all four. Each Step converts the whole input, with all its state its own.
#include "core/codec/builtin_codecs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <vector>

namespace core {
namespace {

enum class Layout : uint8_t { Bytes = 0, ByteChunks = 1, Bits = 2, BitChunks = 3 };

constexpr uint8_t kLiteralRunFlag = 0x80;
constexpr uint32_t kLongestRun = 127;
constexpr uint32_t kLongestByteMatch = 127;
constexpr uint32_t kShortestMatch = 3;
constexpr uint8_t kEndToken = 0;
constexpr uint32_t kWindowSize = 65536;
constexpr uint32_t kMatchTokenBytes = 3;
constexpr uint32_t kChunkHeaderBytes = 5;
constexpr unsigned kBitsPerByte = 8;
constexpr unsigned kRunCountBits = 7;
constexpr unsigned kEndLengthPrefix = 7;  ///< as many 0 bits before a length's 1 bit mean the end
constexpr unsigned kWordBits = 32;
constexpr unsigned kFullDistanceBits = 16;

GcmpStatus Begin(GcmpBuffer&, GcmpBuffer&, GcmpContext& context)
{
    context = nullptr;
    return GcmpStatus::Progress;
}

void End(GcmpBuffer&, GcmpBuffer&, GcmpContext) {}

// ---- Compression ------------------------------------------------------------------------------------------------

// The window's positions in a balanced tree ordered by the bytes that follow each (at most a match's length), so the
// longest earlier match of a position is next to it in the tree.
class MatchTree {
public:
    explicit MatchTree(std::span<const uint8_t> data) : data_(data), tree_(Order{data}), slots_(kWindowSize) {}

    struct Match {
        uint32_t length = 0;
        uint32_t distance = 0;
    };

    /// Enters the position, dropping the one a window older, and gives the longest match among those before it.
    Match Enter(uint32_t position)
    {
        std::optional<Tree::iterator>& slot = slots_[position % kWindowSize];
        if (slot) {
            tree_.erase(*slot);
            slot.reset();
        }
        const auto [place, entered] = tree_.insert(position);
        Match best;
        if (!entered) {
            // The same bytes as an earlier position, as far as a match reaches: the newer one takes its place.
            best = {KeyLength(position), position - *place};
            slots_[*place % kWindowSize].reset();
            const auto hint = tree_.erase(place);
            slot = tree_.insert(hint, position);
            return best;
        }
        slot = place;
        if (place != tree_.begin())
            best = Better(best, position, *std::prev(place));
        if (std::next(place) != tree_.end())
            best = Better(best, position, *std::next(place));
        return best;
    }

private:
    struct Order {
        std::span<const uint8_t> data;

        bool operator()(uint32_t a, uint32_t b) const
        {
            const auto keyA = Key(data, a);
            const auto keyB = Key(data, b);
            return std::lexicographical_compare(keyA.begin(), keyA.end(), keyB.begin(), keyB.end());
        }
    };
    using Tree = std::set<uint32_t, Order>;

    static std::span<const uint8_t> Key(std::span<const uint8_t> data, uint32_t position)
    {
        return data.subspan(position, std::min<size_t>(kLongestByteMatch, data.size() - position));
    }

    uint32_t KeyLength(uint32_t position) const { return static_cast<uint32_t>(Key(data_, position).size()); }

    Match Better(Match best, uint32_t position, uint32_t earlier) const
    {
        const auto key = Key(data_, position);
        const auto other = Key(data_, earlier);
        const auto [mismatch, unused] = std::ranges::mismatch(key, other);
        const auto length = static_cast<uint32_t>(mismatch - key.begin());
        const uint32_t distance = position - earlier;
        if (length > best.length || (length == best.length && length != 0 && distance < best.distance))
            return {length, distance};
        return best;
    }

    std::span<const uint8_t> data_;
    Tree tree_;
    std::vector<std::optional<Tree::iterator>> slots_;
};

class TokenWriter {
public:
    explicit TokenWriter(GcmpBuffer& output) : output_(output) {}

    void Byte(uint8_t value) { output_.data[output_.pos++] = value; }

    void LiteralRun(std::span<const uint8_t> literals)
    {
        Byte(static_cast<uint8_t>(kLiteralRunFlag | literals.size()));
        for (const uint8_t literal : literals)
            Byte(literal);
    }

    void Match(uint32_t length, uint32_t distance)
    {
        Byte(static_cast<uint8_t>(length));
        Byte(static_cast<uint8_t>(distance));
        Byte(static_cast<uint8_t>(distance >> kBitsPerByte));
    }

private:
    GcmpBuffer& output_;
};

GcmpStatus CompressStep(GcmpBuffer& input, GcmpBuffer& output, GcmpContext)
{
    const std::span<const uint8_t> data(input.data, input.size);
    // Every byte a literal costs one run byte for each 127, besides the layout byte and the end.
    const size_t worstCase = data.size() + data.size() / kLongestRun + 3;
    if (!GcmpReserve(output, worstCase))
        return GcmpStatus::NoMemory;
    TokenWriter writer(output);
    writer.Byte(static_cast<uint8_t>(Layout::Bytes));
    MatchTree tree(data);
    uint32_t runStart = 0;
    uint32_t position = 0;
    const auto flushRun = [&] {
        if (position > runStart)
            writer.LiteralRun(data.subspan(runStart, position - runStart));
    };
    while (position < data.size()) {
        // The first byte is never entered, so no match reaches back to the start.
        const MatchTree::Match match = position == 0 ? MatchTree::Match{} : tree.Enter(position);
        if (match.length >= kShortestMatch) {
            flushRun();
            writer.Match(match.length, match.distance);
            for (uint32_t covered = position + 1; covered < position + match.length; ++covered)
                (void)tree.Enter(covered);
            position += match.length;
            runStart = position;
            continue;
        }
        ++position;
        if (position - runStart == kLongestRun) {
            flushRun();
            runStart = position;
        }
    }
    flushRun();
    writer.Byte(kEndToken);
    input.pos = input.size;
    output.size = output.pos;
    return GcmpStatus::Finished;
}

// ---- Decompression ----------------------------------------------------------------------------------------------

// The bytes produced, growing the output as needed; matches may only reach back over bytes produced.
class Producer {
public:
    explicit Producer(GcmpBuffer& output) : output_(output), start_(output.pos) {}

    uint32_t Produced() const { return output_.pos - start_; }

    GcmpStatus Literals(std::span<const uint8_t> literals)
    {
        return GcmpWriteBytes(output_, literals) ? GcmpStatus::Progress : GcmpStatus::NoMemory;
    }

    GcmpStatus Literal(uint8_t value) { return Literals(std::span(&value, 1)); }

    GcmpStatus Match(uint32_t length, uint32_t distance)
    {
        if (distance == 0 || distance > Produced())
            return GcmpStatus::Corrupt;
        if (!GcmpReserve(output_, length))
            return GcmpStatus::NoMemory;
        uint8_t* to = output_.data + output_.pos;
        const uint8_t* from = to - distance;
        for (uint32_t n = 0; n < length; ++n)
            to[n] = from[n];
        output_.pos += length;
        return GcmpStatus::Progress;
    }

private:
    GcmpBuffer& output_;
    uint32_t start_;
};

// Where each chunk of a chunked layout starts, and how much of it may be used (bytes or bits, as the layout counts).
class Chunks {
public:
    Chunks(uint32_t chunkSize, size_t inputSize, unsigned unitsPerByte)
        : size_(chunkSize), inputSize_(inputSize), unitsPerByte_(unitsPerByte)
    {
        const uint64_t wholeBits = uint64_t{inputSize} * kBitsPerByte;
        budget_ = chunkSize < inputSize ? uint64_t{chunkSize} * unitsPerByte
                                        : (wholeBits / kWordBits + 1) * kWordBits / (kBitsPerByte / unitsPerByte);
    }

    uint64_t Start() const { return start_ * unitsPerByte_; }
    uint64_t Budget() const { return budget_; }

    /// False when the data would go back to a chunk already read.
    bool Next()
    {
        const uint64_t next = (uint64_t{index_} + 2) * size_ <= inputSize_
                                  ? (uint64_t{index_} + 1) * size_
                                  : inputSize_ - std::min<uint64_t>(size_, inputSize_);
        if (next <= start_)
            return false;
        ++index_;
        start_ = next;
        budget_ = uint64_t{size_} * unitsPerByte_;
        return true;
    }

private:
    uint64_t size_;
    uint64_t inputSize_;
    unsigned unitsPerByte_;
    uint64_t start_ = 0;
    uint64_t budget_ = 0;
    uint32_t index_ = 0;
};

std::optional<uint32_t> ReadChunkSize(std::span<const uint8_t> data)
{
    if (data.size() < kChunkHeaderBytes)
        return std::nullopt;
    uint32_t size = 0;
    for (size_t i = 1; i < kChunkHeaderBytes; ++i)
        size = size << kBitsPerByte | data[i];
    return size;
}

GcmpStatus DecodeByteTokens(std::span<const uint8_t> data, size_t start, std::optional<Chunks> chunks, Producer& out)
{
    size_t at = start;
    for (;;) {
        if (at >= data.size())
            return GcmpStatus::Corrupt;
        const uint8_t token = data[at++];
        GcmpStatus status = GcmpStatus::Progress;
        if (token == kEndToken)
            return GcmpStatus::Finished;
        if (token & kLiteralRunFlag) {
            const size_t count = token & ~kLiteralRunFlag;
            if (data.size() - at < count)
                return GcmpStatus::Corrupt;
            status = out.Literals(data.subspan(at, count));
            at += count;
        } else {
            if (data.size() - at < kMatchTokenBytes - 1)
                return GcmpStatus::Corrupt;
            status = out.Match(token, data[at] | uint32_t{data[at + 1]} << kBitsPerByte);
            at += kMatchTokenBytes - 1;
        }
        if (status != GcmpStatus::Progress)
            return status;
        if (!chunks)
            continue;
        const uint64_t used = at - chunks->Start();
        if (used > chunks->Budget())
            return GcmpStatus::Corrupt;
        if (used == chunks->Budget()) {
            if (!chunks->Next())
                return GcmpStatus::Corrupt;
            at = chunks->Start();
        }
    }
}

// Most significant bit first. Reads past the data give zeros up to the end of the last 32-bit word, as a reader of
// whole words sees; further is data cut short.
class BitSource {
public:
    explicit BitSource(std::span<const uint8_t> data)
        : data_(data), limit_((uint64_t{data.size()} * kBitsPerByte / kWordBits + 1) * kWordBits)
    {}

    uint32_t Take(unsigned count)
    {
        uint32_t value = 0;
        for (unsigned n = 0; n < count; ++n, ++position_) {
            const size_t byte = position_ / kBitsPerByte;
            const uint32_t bit =
                byte < data_.size() ? data_[byte] >> (kBitsPerByte - 1 - position_ % kBitsPerByte) & 1 : 0;
            value = value << 1 | bit;
        }
        return value;
    }

    bool Overran() const { return position_ > limit_; }
    uint64_t Position() const { return position_; }
    void Seek(uint64_t position) { position_ = position; }

private:
    std::span<const uint8_t> data_;
    uint64_t limit_;
    uint64_t position_ = 0;
};

// A distance in a truncated binary code over 0 .. the bytes produced (16 plain bits once a window is produced).
uint32_t TakeDistance(BitSource& bits, uint32_t produced)
{
    if (produced >= kWindowSize)
        return bits.Take(kFullDistanceBits);
    unsigned width = 0;
    while ((1U << width) <= produced)
        ++width;
    const uint32_t shortCodes = (1U << width) - produced - 1;
    const uint32_t value = bits.Take(width - 1);
    return value < shortCodes ? value : 2 * value + bits.Take(1) - shortCodes;
}

GcmpStatus DecodeBitToken(BitSource& bits, Producer& out)
{
    if (bits.Take(1) == 1) {
        const uint32_t count = bits.Take(kRunCountBits);
        for (uint32_t n = 0; n < count; ++n)
            if (const GcmpStatus status = out.Literal(static_cast<uint8_t>(bits.Take(kBitsPerByte)));
                status != GcmpStatus::Progress)
                return status;
        return bits.Overran() ? GcmpStatus::Corrupt : GcmpStatus::Progress;
    }
    unsigned prefix = 0;
    while (prefix < kEndLengthPrefix && bits.Take(1) == 0)
        ++prefix;
    if (prefix == kEndLengthPrefix) {
        (void)bits.Take(1);
        return bits.Overran() ? GcmpStatus::Corrupt : GcmpStatus::Finished;
    }
    const uint32_t length = 2 + ((1U << prefix) + bits.Take(prefix));
    if (out.Produced() == 0)
        return GcmpStatus::Corrupt;
    const uint32_t distance = TakeDistance(bits, out.Produced());
    if (bits.Overran())
        return GcmpStatus::Corrupt;
    return out.Match(length, distance);
}

GcmpStatus DecodeBitTokens(std::span<const uint8_t> data, unsigned startBit, std::optional<Chunks> chunks,
                           Producer& out)
{
    BitSource bits(data);
    bits.Seek(startBit);
    for (;;) {
        const GcmpStatus status = DecodeBitToken(bits, out);
        if (status != GcmpStatus::Progress)
            return status;
        if (!chunks)
            continue;
        const uint64_t used = bits.Position() - chunks->Start();
        if (used > chunks->Budget())
            return GcmpStatus::Corrupt;
        if (chunks->Budget() - used < kBitsPerByte) {
            if (!chunks->Next())
                return GcmpStatus::Corrupt;
            bits.Seek(chunks->Start());
        }
    }
}

GcmpStatus DecompressStep(GcmpBuffer& input, GcmpBuffer& output, GcmpContext)
{
    const std::span<const uint8_t> data(input.data, input.size);
    Producer out(output);
    if (data.empty())
        return GcmpStatus::Corrupt;
    GcmpStatus status = GcmpStatus::Corrupt;
    const std::optional<uint32_t> chunkSize = ReadChunkSize(data);
    switch (data[0]) {
    case static_cast<uint8_t>(Layout::Bytes):
        status = DecodeByteTokens(data, 1, std::nullopt, out);
        break;
    case static_cast<uint8_t>(Layout::ByteChunks):
        if (chunkSize && *chunkSize > kChunkHeaderBytes)
            status = DecodeByteTokens(data, kChunkHeaderBytes, Chunks(*chunkSize, data.size(), 1), out);
        break;
    case static_cast<uint8_t>(Layout::Bits):
        status = DecodeBitTokens(data, kBitsPerByte, std::nullopt, out);
        break;
    case static_cast<uint8_t>(Layout::BitChunks):
        if (chunkSize && *chunkSize > kChunkHeaderBytes)
            status = DecodeBitTokens(data, kChunkHeaderBytes * kBitsPerByte,
                                     Chunks(*chunkSize, data.size(), kBitsPerByte), out);
        break;
    default:
        status = DecodeByteTokens(data, 0, std::nullopt, out);
        break;
    }
    input.pos = input.size;
    output.size = output.pos;
    return status;
}

constexpr GcmpCodec kToken = {"LZM1"_cc,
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

const GcmpCodec& TokenCodec()
{
    return kToken;
}

}  // namespace core
