// Codec LZH1: LZ77 over a 32 KB window, in blocks of Huffman-coded symbols whose code lengths lead each block, and an
// end marker with the Adler-32 of the decoded bytes, which the decoder compares.
//
//   block       bit 0, 285 + 30 code lengths of 4 bits, the symbols, the end-of-block symbol
//   end marker  bit 1, the 32-bit check value, 0 bits to the next byte
//
// Each job keeps its working state in its own context, so jobs never wait on one another. The decoder takes its
// input in pieces of any size and stops at a symbol's edge when the input or the output runs out.
#include "core/codec/adler32.h"
#include "core/codec/block_codec_tables.h"
#include "core/codec/builtin_codecs.h"
#include "core/memory/heap.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <vector>

namespace core {
namespace {

using namespace block_codec;

// ---- Module state -------------------------------------------------------------------------------------------------

struct BlockCodecState {
    bool initialised = false;
    std::atomic<int32_t> openJobs = 0;
};

BlockCodecState state;

// ---- Compression ------------------------------------------------------------------------------------------------

constexpr uint32_t kWindowMask = kWindowSize - 1;
constexpr uint32_t kHashModulus = 16381;
constexpr uint16_t kNoHash = kHashModulus;  ///< the hash value of a window byte not yet entered; no real hash has it
constexpr uint16_t kNoPosition = 0x8000;
constexpr uint32_t kLookAhead = kLongestMatch + 2;
constexpr unsigned kMostCandidates = 16;
constexpr uint32_t kFarthestThreeByteMatch = 4096;
constexpr size_t kBlockTokens = 16384;
constexpr unsigned kBitsPerByte = 8;

constexpr auto kLengthSymbolOf = [] {
    std::array<uint16_t, kLongestMatch + 1> symbols{};
    for (size_t s = 0; s < kLengthSymbols.size(); ++s)
        for (uint32_t extra = 0; extra < 1U << kLengthSymbols[s].extraBits; ++extra)
            if (kLengthSymbols[s].base + extra <= kLongestMatch)
                symbols[kLengthSymbols[s].base + extra] = static_cast<uint16_t>(kFirstLengthSymbol + s);
    return symbols;
}();

constexpr auto kDistanceSymbolOf = [] {
    std::array<uint8_t, kLongestDistance + 1> symbols{};
    for (size_t s = 0; s < kDistanceCodes.size(); ++s)
        for (uint32_t extra = 0; extra < 1U << kDistanceCodes[s].extraBits; ++extra)
            symbols[kDistanceCodes[s].base + extra] = static_cast<uint8_t>(s);
    return symbols;
}();

// Whole bytes, most significant bit first; a byte is kept until all its bits are in.
class BitWriter {
public:
    void Put(uint32_t value, unsigned count)
    {
        pending_ = pending_ << count | value;
        pendingBits_ += count;
        while (pendingBits_ >= kBitsPerByte) {
            pendingBits_ -= kBitsPerByte;
            bytes_.push_back(static_cast<uint8_t>(pending_ >> pendingBits_));
        }
        pending_ &= (uint64_t{1} << pendingBits_) - 1;
    }

    void PadToByte()
    {
        if (pendingBits_ != 0)
            Put(0, kBitsPerByte - pendingBits_);
    }

    /// Moves finished bytes into the output as far as it has room; true when none are left.
    bool Deliver(GcmpBuffer& output)
    {
        const size_t room = output.size - std::min(output.pos, output.size);
        const size_t count = std::min(room, bytes_.size() - delivered_);
        if (count != 0)
            std::memcpy(output.data + output.pos, bytes_.data() + delivered_, count);
        output.pos += static_cast<uint32_t>(count);
        delivered_ += count;
        if (delivered_ < bytes_.size())
            return false;
        bytes_.clear();
        delivered_ = 0;
        return true;
    }

private:
    std::vector<uint8_t> bytes_;
    size_t delivered_ = 0;
    uint64_t pending_ = 0;
    unsigned pendingBits_ = 0;
};

enum class CompressPhase : uint8_t { BlockStart, Parsing, DeliverBlock, DeliverEnd, Done };

struct Compressor {
    std::array<uint8_t, kWindowSize> window{};
    std::array<uint16_t, kHashModulus> head{};
    std::array<uint16_t, kWindowSize> chain{};
    std::array<uint16_t, kWindowSize> hashOf{};
    std::array<uint8_t, kBlockTokens> tokenValue{};      ///< a literal, or a match's length
    std::array<uint16_t, kBlockTokens> tokenDistance{};  ///< 0 for a literal
    size_t tokenCount = 0;
    uint32_t position = 0;   ///< the next byte to code, counted from the start of the input
    uint32_t windowEnd = 0;  ///< bytes taken into the window
    uint32_t check = kAdler32Start;
    CompressPhase phase = CompressPhase::BlockStart;
    BitWriter writer;

    Compressor()
    {
        head.fill(kNoPosition);
        hashOf.fill(kNoHash);
    }

    uint8_t At(uint32_t p) const { return window[p & kWindowMask]; }

    uint16_t HashAt(uint32_t p) const
    {
        return static_cast<uint16_t>((uint32_t{At(p)} << 16 | uint32_t{At(p + 1)} << 8 | At(p + 2)) % kHashModulus);
    }

    void Enter(uint32_t p) { Enter(p, HashAt(p)); }
    /// With the hash of its three bytes known already.
    void Enter(uint32_t p, uint16_t hash)
    {
        const auto slot = static_cast<uint16_t>(p & kWindowMask);
        chain[slot] = head[hash];
        head[hash] = slot;
        hashOf[slot] = hash;
    }
};

struct Match {
    uint32_t length = 0;
    uint32_t distance = 0;
};

/// How many bytes from the two places agree, up to the limit. Where neither run crosses the window's end the bytes are
/// compared eight at a time, since most candidates that agree at all agree over many bytes.
uint32_t MatchLength(const Compressor& c, uint32_t from, uint32_t p, uint32_t limit)
{
    uint32_t length = 0;
    const uint32_t earlier = from & kWindowMask;
    const uint32_t later = p & kWindowMask;
    if (earlier + limit <= kWindowSize && later + limit <= kWindowSize) {
        const uint8_t* a = c.window.data() + earlier;
        const uint8_t* b = c.window.data() + later;
        for (; length + sizeof(uint64_t) <= limit; length += sizeof(uint64_t)) {
            uint64_t x = 0;
            uint64_t y = 0;
            std::memcpy(&x, a + length, sizeof x);
            std::memcpy(&y, b + length, sizeof y);
            if (x != y) {
                // The first byte that differs is the lowest one in memory order.
                const uint64_t differ = x ^ y;
                const int bits =
                    std::endian::native == std::endian::little ? std::countr_zero(differ) : std::countl_zero(differ);
                return length + static_cast<uint32_t>(bits) / kBitsPerByte;
            }
        }
    }
    while (length < limit && c.At(from + length) == c.At(p + length))
        ++length;
    return length;
}

Match FindMatch(const Compressor& c, uint16_t hash)
{
    const uint32_t p = c.position;
    const uint32_t limit = std::min(c.windowEnd - p, kLongestMatch);
    Match best;
    uint16_t candidate = c.head[hash];
    for (unsigned n = 0; n < kMostCandidates && candidate != kNoPosition && c.hashOf[candidate] == hash; ++n) {
        const uint32_t distance = (p - candidate) & kWindowMask;
        if (distance == 0)
            break;
        // Only a candidate that agrees at the best length so far can be longer; most are told apart by that one byte.
        if (best.length < limit && c.At(p - distance + best.length) == c.At(p + best.length)) {
            const uint32_t length = MatchLength(c, p - distance, p, limit);
            if (length > best.length)
                best = {length, distance};
        }
        if (best.length >= kLongestMatch)
            break;
        candidate = c.chain[candidate];
    }
    return best;
}

// Takes input into the window until the look-ahead is full or the input is used up: in at most two runs, one either
// side of the window's end.
void FillWindow(Compressor& c, GcmpBuffer& input)
{
    const uint32_t ahead = c.windowEnd - c.position;
    uint32_t wanted =
        ahead < kLookAhead ? std::min(kLookAhead - ahead, input.size - std::min(input.pos, input.size)) : 0;
    while (wanted > 0) {
        const uint32_t slot = c.windowEnd & kWindowMask;
        const uint32_t run = std::min(wanted, kWindowSize - slot);
        std::memcpy(c.window.data() + slot, input.data + input.pos, run);
        std::fill_n(c.hashOf.begin() + slot, run, kNoHash);
        input.pos += run;
        c.windowEnd += run;
        wanted -= run;
    }
}

// Collects tokens until the block is full or the input ends; NeedInput when more input may still come.
GcmpStatus Parse(Compressor& c, GcmpBuffer& input)
{
    const uint32_t taken = input.pos;
    const auto check = [&] { c.check = Adler32({input.data + taken, input.pos - taken}, c.check); };
    while (c.tokenCount < kBlockTokens) {
        FillWindow(c, input);
        const uint32_t lookAhead = c.windowEnd - c.position;
        if (lookAhead < kLookAhead && !input.complete) {
            check();
            return GcmpStatus::NeedInput;
        }
        if (lookAhead == 0)
            break;
        // The hash of the place is the same for its search and its entry: nothing enters the window between them.
        const uint16_t hash = c.HashAt(c.position);
        const Match match = lookAhead >= kShortestMatch ? FindMatch(c, hash) : Match{};
        const bool taken = match.length > kShortestMatch ||
                           (match.length == kShortestMatch && match.distance <= kFarthestThreeByteMatch);
        const uint32_t length = taken ? match.length : 1;
        c.tokenValue[c.tokenCount] = taken ? static_cast<uint8_t>(match.length) : c.At(c.position);
        c.tokenDistance[c.tokenCount] = taken ? static_cast<uint16_t>(match.distance) : 0;
        ++c.tokenCount;
        c.Enter(c.position++, hash);
        for (uint32_t n = 1; n < length; ++n)
            c.Enter(c.position++);
    }
    check();
    return GcmpStatus::Progress;
}

void PutSymbol(BitWriter& writer, std::span<const uint16_t> codes, std::span<const uint8_t> lengths, size_t symbol)
{
    writer.Put(codes[symbol], lengths[symbol]);
}

void CodeBlock(Compressor& c)
{
    std::array<uint32_t, kLiteralLengthSymbols> literalFrequency{};
    std::array<uint32_t, kDistanceSymbols> distanceFrequency{};
    for (size_t t = 0; t < c.tokenCount; ++t) {
        if (c.tokenDistance[t] == 0) {
            ++literalFrequency[c.tokenValue[t]];
        } else {
            ++literalFrequency[kLengthSymbolOf[c.tokenValue[t]]];
            ++distanceFrequency[kDistanceSymbolOf[c.tokenDistance[t]]];
        }
    }
    ++literalFrequency[kEndOfBlock];

    std::array<uint8_t, kLiteralLengthSymbols> literalLengths{};
    std::array<uint8_t, kDistanceSymbols> distanceLengths{};
    std::array<uint16_t, kLiteralLengthSymbols> literalCodes{};
    std::array<uint16_t, kDistanceSymbols> distanceCodes{};
    BuildCodeLengths(literalFrequency, literalLengths);
    BuildCodeLengths(distanceFrequency, distanceLengths);
    // Lengths within the longest code always make a prefix code, so these can't fail.
    (void)AssignCanonicalCodes(literalLengths, literalCodes);
    (void)AssignCanonicalCodes(distanceLengths, distanceCodes);

    for (const uint8_t length : literalLengths)
        c.writer.Put(length, kCodeLengthBits);
    for (const uint8_t length : distanceLengths)
        c.writer.Put(length, kCodeLengthBits);
    for (size_t t = 0; t < c.tokenCount; ++t) {
        if (c.tokenDistance[t] == 0) {
            PutSymbol(c.writer, literalCodes, literalLengths, c.tokenValue[t]);
            continue;
        }
        const uint16_t lengthSymbol = kLengthSymbolOf[c.tokenValue[t]];
        const SymbolRange& lengthRange = kLengthSymbols[lengthSymbol - kFirstLengthSymbol];
        PutSymbol(c.writer, literalCodes, literalLengths, lengthSymbol);
        c.writer.Put(c.tokenValue[t] - lengthRange.base, lengthRange.extraBits);
        const uint8_t distanceSymbol = kDistanceSymbolOf[c.tokenDistance[t]];
        const SymbolRange& distanceRange = kDistanceCodes[distanceSymbol];
        PutSymbol(c.writer, distanceCodes, distanceLengths, distanceSymbol);
        c.writer.Put(c.tokenDistance[t] - distanceRange.base, distanceRange.extraBits);
    }
    PutSymbol(c.writer, literalCodes, literalLengths, kEndOfBlock);
    c.tokenCount = 0;
}

GcmpStatus CompressBegin(GcmpBuffer&, GcmpBuffer&, GcmpContext& context)
{
    auto* compressor = MemNewInHeap<Compressor>(MemHeapId::Main);
    if (!compressor)
        return GcmpStatus::NoMemory;
    ++state.openJobs;
    context = compressor;
    return GcmpStatus::Progress;
}

GcmpStatus CompressPhases(Compressor& c, GcmpBuffer& input, GcmpBuffer& output)
{
    for (;;) {
        switch (c.phase) {
        case CompressPhase::BlockStart:
            if (input.pos < input.size || !input.complete || c.windowEnd != c.position) {
                c.writer.Put(0, 1);
                c.phase = CompressPhase::Parsing;
            } else {
                c.writer.Put(1, 1);
                c.writer.Put(c.check, kCheckValueBits);
                c.writer.PadToByte();
                c.phase = CompressPhase::DeliverEnd;
            }
            break;
        case CompressPhase::Parsing:
            if (Parse(c, input) == GcmpStatus::NeedInput)
                return GcmpStatus::NeedInput;
            CodeBlock(c);
            c.phase = CompressPhase::DeliverBlock;
            break;
        case CompressPhase::DeliverBlock:
            if (!c.writer.Deliver(output))
                return GcmpStatus::OutputFull;
            c.phase = CompressPhase::BlockStart;
            break;
        case CompressPhase::DeliverEnd:
            if (!c.writer.Deliver(output))
                return GcmpStatus::OutputFull;
            c.phase = CompressPhase::Done;
            break;
        case CompressPhase::Done:
            output.complete = true;
            return GcmpStatus::Finished;
        }
    }
}

GcmpStatus CompressStep(GcmpBuffer& input, GcmpBuffer& output, GcmpContext context)
{
    return CompressPhases(*static_cast<Compressor*>(context), input, output);
}

void CompressEnd(GcmpBuffer&, GcmpBuffer&, GcmpContext context)
{
    MemDelete(static_cast<Compressor*>(context));
    --state.openJobs;
}

// ---- Decompression ----------------------------------------------------------------------------------------------

constexpr unsigned kLiteralTableBits = 10;
constexpr unsigned kDistanceTableBits = 8;
constexpr unsigned kBlockHeaderBits = 1 + (kLiteralLengthSymbols + kDistanceSymbols) * kCodeLengthBits;
constexpr unsigned kLongestSymbolBits = 2 * kLongestCode + 5 + 13;  ///< a length and a distance with extra bits
constexpr size_t kStagingSize = 4096;
constexpr uint32_t kRingSize = 2 * kWindowSize;
constexpr uint32_t kRingMask = kRingSize - 1;
constexpr uint32_t kUndeliveredLimit = kWindowSize - kLongestMatch;
constexpr unsigned kBufferBits = 64;
constexpr unsigned kRefillLimit = kBufferBits - kBitsPerByte;

// An entry of a decoding table: a symbol and its code length, or a pointer to a second-level table of the codes
// longer than the first level, or 0 where no code leads.
constexpr uint32_t kSubTableFlag = 0x80000000;
constexpr unsigned kEntryValueShift = 8;
constexpr uint32_t kEntryLengthMask = 0xFF;
constexpr uint32_t kEntryValueMask = 0xFFFF;

template <size_t kSymbols, unsigned kFirstBits>
struct DecodeTable {
    static constexpr unsigned kSubBits = kLongestCode - kFirstBits;
    std::array<uint32_t, (size_t{1} << kFirstBits) + kSymbols*(size_t{1} << kSubBits)> entries{};

    bool Build(std::span<const uint8_t> lengths)
    {
        std::array<uint16_t, kSymbols> codes{};
        if (!AssignCanonicalCodes(lengths, codes))
            return false;
        std::fill_n(entries.begin(), size_t{1} << kFirstBits, 0);
        size_t nextSubTable = size_t{1} << kFirstBits;
        for (size_t symbol = 0; symbol < kSymbols; ++symbol) {
            const unsigned length = lengths[symbol];
            if (length == 0)
                continue;
            const uint32_t leaf = static_cast<uint32_t>(symbol) << kEntryValueShift | length;
            if (length <= kFirstBits) {
                const size_t first = size_t{codes[symbol]} << (kFirstBits - length);
                std::fill_n(entries.begin() + static_cast<ptrdiff_t>(first), size_t{1} << (kFirstBits - length), leaf);
                continue;
            }
            const size_t prefix = codes[symbol] >> (length - kFirstBits);
            if ((entries[prefix] & kSubTableFlag) == 0) {
                entries[prefix] = kSubTableFlag | static_cast<uint32_t>(nextSubTable) << kEntryValueShift;
                std::fill_n(entries.begin() + static_cast<ptrdiff_t>(nextSubTable), size_t{1} << kSubBits, 0);
                nextSubTable += size_t{1} << kSubBits;
            }
            const size_t base = entries[prefix] >> kEntryValueShift & kEntryValueMask;
            const size_t rest = codes[symbol] & ((1U << (length - kFirstBits)) - 1);
            const size_t first = base + (rest << (kLongestCode - length));
            std::fill_n(entries.begin() + static_cast<ptrdiff_t>(first), size_t{1} << (kLongestCode - length), leaf);
        }
        return true;
    }

    /// The entry for the code at the top of the bits; its length is 0 where no code leads.
    uint32_t Find(uint64_t bits) const
    {
        const uint32_t entry = entries[bits >> (kBufferBits - kFirstBits)];
        if ((entry & kSubTableFlag) == 0)
            return entry;
        const size_t base = entry >> kEntryValueShift & kEntryValueMask;
        return entries[base + (bits >> (kBufferBits - kLongestCode) & ((1U << kSubBits) - 1))];
    }
};

enum class DecodePhase : uint8_t { BlockStart, Symbols, Deliver, Done };

enum class DecodeMode : uint8_t {
    Direct,      ///< all input present and room for the whole result
    IntoOutput,  ///< input in pieces, decoded straight into an output with room for all of it
    Windowed,    ///< input in pieces, decoded into a window ring and delivered as the output has room
};

// Bits most significant first, the next at the top of a 64-bit buffer. Past the end of complete input it reads
// zeros, and counts them, so that a code reaching into them is seen as data cut short.
struct BitReader {
    uint64_t bits = 0;
    unsigned count = 0;
    uint32_t phantomBytes = 0;
    const uint8_t* next = nullptr;
    const uint8_t* end = nullptr;
    bool last = false;  ///< no byte follows `end`

    void Refill()
    {
        if (end - next >= 8) {
            uint64_t word = 0;
            std::memcpy(&word, next, sizeof(word));
            if constexpr (std::endian::native == std::endian::little)
                word = __builtin_bswap64(word);
            bits |= word >> count;
            const unsigned taken = (kBufferBits - 1 - count) / kBitsPerByte;
            next += taken;
            count += taken * kBitsPerByte;
            return;
        }
        while (count <= kRefillLimit && (next < end || last)) {
            uint64_t byte = 0;
            if (next < end)
                byte = *next++;
            else
                ++phantomBytes;
            bits |= byte << (kRefillLimit - count);
            count += kBitsPerByte;
        }
    }

    uint32_t Peek(unsigned n) const { return n == 0 ? 0 : static_cast<uint32_t>(bits >> (kBufferBits - n)); }

    void Skip(unsigned n)
    {
        bits <<= n;
        count -= n;
    }

    uint32_t Take(unsigned n)
    {
        const uint32_t value = Peek(n);
        Skip(n);
        return value;
    }

    bool Overran() const { return uint64_t{phantomBytes} * kBitsPerByte > count; }
    size_t Available() const { return count + kBitsPerByte * static_cast<size_t>(end - next); }
};

struct Decompressor {
    DecodeMode mode = DecodeMode::Direct;
    DecodePhase phase = DecodePhase::BlockStart;
    BitReader reader;
    DecodeTable<kLiteralLengthSymbols, kLiteralTableBits> literals;
    DecodeTable<kDistanceSymbols, kDistanceTableBits> distances;
    uint32_t check = kAdler32Start;  ///< over the bytes delivered so far (windowed mode)
    uint32_t storedCheck = 0;
    // Windowed mode: the ring of decoded bytes, of which the last kWindowSize are the history.
    std::vector<uint8_t> ring;
    uint32_t produced = 0;
    uint32_t delivered = 0;
    // Piece-by-piece input: bytes taken from the caller and not yet read.
    std::array<uint8_t, kStagingSize> staging{};
    size_t stagedFrom = 0;
    size_t stagedTo = 0;
};

// Moves what is left of the staged bytes to the front and tops them up from the input.
void Stage(Decompressor& d, GcmpBuffer& input)
{
    const size_t unread = static_cast<size_t>(d.reader.end - d.reader.next);
    std::memmove(d.staging.data(), d.reader.next, unread);
    const size_t room = kStagingSize - unread;
    const size_t count = std::min<size_t>(room, input.size - std::min(input.pos, input.size));
    if (count != 0)
        std::memcpy(d.staging.data() + unread, input.data + input.pos, count);
    input.pos += static_cast<uint32_t>(count);
    d.reader.next = d.staging.data();
    d.reader.end = d.staging.data() + unread + count;
    d.reader.last = input.complete && input.pos >= input.size;
}

// Whether the next item of `bits` bits can be read now; staging input as needed.
bool Ready(Decompressor& d, GcmpBuffer& input, unsigned bits)
{
    if (d.reader.last || d.reader.Available() >= bits)
        return true;
    if (d.mode == DecodeMode::Direct)
        return true;
    Stage(d, input);
    return d.reader.last || d.reader.Available() >= bits;
}

struct Sink {
    uint8_t* data;
    uint32_t pos;
    uint32_t size;
};

void Deliver(Decompressor& d, GcmpBuffer& output)
{
    while (d.delivered < d.produced && output.pos < output.size) {
        const uint32_t from = d.delivered & kRingMask;
        const uint32_t run = std::min({d.produced - d.delivered, kRingSize - from, output.size - output.pos});
        std::memcpy(output.data + output.pos, d.ring.data() + from, run);
        d.check = Adler32({d.ring.data() + from, run}, d.check);
        output.pos += run;
        d.delivered += run;
    }
}

GcmpStatus ReadBlockStart(Decompressor& d)
{
    BitReader& r = d.reader;
    r.Refill();
    if (r.Take(1) == 1) {
        r.Refill();
        d.storedCheck = r.Take(kCheckValueBits);
        r.Skip(r.count % kBitsPerByte);
        if (r.Overran())
            return GcmpStatus::Corrupt;
        d.phase = d.mode == DecodeMode::Windowed ? DecodePhase::Deliver : DecodePhase::Done;
        return GcmpStatus::Progress;
    }
    std::array<uint8_t, kLiteralLengthSymbols> literalLengths{};
    std::array<uint8_t, kDistanceSymbols> distanceLengths{};
    for (uint8_t& length : literalLengths) {
        r.Refill();
        length = static_cast<uint8_t>(r.Take(kCodeLengthBits));
    }
    for (uint8_t& length : distanceLengths) {
        r.Refill();
        length = static_cast<uint8_t>(r.Take(kCodeLengthBits));
    }
    if (r.Overran() || !d.literals.Build(literalLengths) || !d.distances.Build(distanceLengths))
        return GcmpStatus::Corrupt;
    d.phase = DecodePhase::Symbols;
    return GcmpStatus::Progress;
}

// The length and distance of a match, read after its length symbol. `history` is how far back the output reaches.
GcmpStatus ReadMatch(const Decompressor& d, BitReader& r, uint32_t symbol, uint32_t history, uint32_t& length,
                     uint32_t& distance)
{
    const SymbolRange& lengthRange = kLengthSymbols[symbol - kFirstLengthSymbol];
    length = lengthRange.base + r.Take(lengthRange.extraBits);
    const uint32_t distanceEntry = d.distances.Find(r.bits);
    const unsigned distanceCodeLength = distanceEntry & kEntryLengthMask;
    if (distanceCodeLength == 0)
        return GcmpStatus::Corrupt;
    r.Skip(distanceCodeLength);
    const SymbolRange& distanceRange = kDistanceCodes[distanceEntry >> kEntryValueShift & kEntryValueMask];
    distance = distanceRange.base + r.Take(distanceRange.extraBits);
    return r.Overran() || distance > history ? GcmpStatus::Corrupt : GcmpStatus::Progress;
}

// One literal, match or end of block. Nothing is consumed when the output has no room for the symbol's bytes.
GcmpStatus DecodeSymbol(Decompressor& d, BitReader& r, Sink& out)
{
    // Only near the output's end may a symbol have to be taken back.
    const bool roomy = out.size - out.pos >= kLongestMatch;
    BitReader before;
    if (!roomy)
        before = r;
    r.Refill();
    const uint32_t entry = d.literals.Find(r.bits);
    const unsigned codeLength = entry & kEntryLengthMask;
    if (codeLength == 0)
        return GcmpStatus::Corrupt;
    r.Skip(codeLength);
    const uint32_t symbol = entry >> kEntryValueShift & kEntryValueMask;
    if (symbol < kEndOfBlock) {
        if (out.pos >= out.size) {
            r = before;
            return GcmpStatus::OutputFull;
        }
        out.data[out.pos++] = static_cast<uint8_t>(symbol);
        return r.Overran() ? GcmpStatus::Corrupt : GcmpStatus::Progress;
    }
    if (symbol == kEndOfBlock) {
        d.phase = DecodePhase::BlockStart;
        return r.Overran() ? GcmpStatus::Corrupt : GcmpStatus::Progress;
    }
    uint32_t length = 0;
    uint32_t distance = 0;
    if (ReadMatch(d, r, symbol, out.pos, length, distance) != GcmpStatus::Progress)
        return GcmpStatus::Corrupt;
    if (out.size - out.pos < length) {
        r = before;
        return GcmpStatus::OutputFull;
    }
    uint8_t* to = out.data + out.pos;
    const uint8_t* from = to - distance;
    constexpr uint32_t kCopyStride = 8;
    if (distance >= kCopyStride && out.size - out.pos >= length + kCopyStride) {
        // Each stride reads bytes at least a stride behind, all written already; the last may overshoot the length
        // into room that the output has.
        for (uint32_t n = 0; n < length; n += kCopyStride)
            std::memcpy(to + n, from + n, kCopyStride);
    } else if (distance >= length) {
        std::memcpy(to, from, length);
    } else {
        for (uint32_t n = 0; n < length; ++n)
            to[n] = from[n];
    }
    out.pos += length;
    return GcmpStatus::Progress;
}

// The same, into the window ring, whose history reaches back over bytes already delivered.
GcmpStatus DecodeSymbolWindowed(Decompressor& d)
{
    BitReader& r = d.reader;
    r.Refill();
    const uint32_t entry = d.literals.Find(r.bits);
    const unsigned codeLength = entry & kEntryLengthMask;
    if (codeLength == 0)
        return GcmpStatus::Corrupt;
    r.Skip(codeLength);
    const uint32_t symbol = entry >> kEntryValueShift & kEntryValueMask;
    if (symbol < kEndOfBlock) {
        d.ring[d.produced++ & kRingMask] = static_cast<uint8_t>(symbol);
        return r.Overran() ? GcmpStatus::Corrupt : GcmpStatus::Progress;
    }
    if (symbol == kEndOfBlock) {
        d.phase = DecodePhase::BlockStart;
        return r.Overran() ? GcmpStatus::Corrupt : GcmpStatus::Progress;
    }
    uint32_t length = 0;
    uint32_t distance = 0;
    if (ReadMatch(d, r, symbol, d.produced, length, distance) != GcmpStatus::Progress)
        return GcmpStatus::Corrupt;
    for (uint32_t n = 0; n < length; ++n, ++d.produced)
        d.ring[d.produced & kRingMask] = d.ring[(d.produced - distance) & kRingMask];
    return GcmpStatus::Progress;
}

GcmpStatus DecodeSymbols(Decompressor& d, GcmpBuffer& input, GcmpBuffer& output)
{
    if (d.mode == DecodeMode::Windowed) {
        while (d.phase == DecodePhase::Symbols) {
            if (d.produced - d.delivered > kUndeliveredLimit) {
                Deliver(d, output);
                if (d.produced - d.delivered > kUndeliveredLimit)
                    return GcmpStatus::OutputFull;
            }
            if (!Ready(d, input, kLongestSymbolBits))
                return GcmpStatus::NeedInput;
            if (const GcmpStatus status = DecodeSymbolWindowed(d); status != GcmpStatus::Progress)
                return status;
        }
        return GcmpStatus::Progress;
    }
    // The reader is worked on as a local, which the compiler can keep in registers.
    Sink out{output.data, output.pos, output.size};
    BitReader r = d.reader;
    GcmpStatus status = GcmpStatus::Progress;
    while (d.phase == DecodePhase::Symbols) {
        if (!r.last && r.Available() < kLongestSymbolBits) {
            d.reader = r;
            const bool ready = Ready(d, input, kLongestSymbolBits);
            r = d.reader;
            if (!ready) {
                status = GcmpStatus::NeedInput;
                break;
            }
        }
        status = DecodeSymbol(d, r, out);
        if (status != GcmpStatus::Progress)
            break;
    }
    d.reader = r;
    output.pos = out.pos;
    return status;
}

GcmpStatus DecodePhases(Decompressor& d, GcmpBuffer& input, GcmpBuffer& output)
{
    for (;;) {
        switch (d.phase) {
        case DecodePhase::BlockStart:
            if (!Ready(d, input, kBlockHeaderBits))
                return GcmpStatus::NeedInput;
            if (const GcmpStatus status = ReadBlockStart(d); status != GcmpStatus::Progress)
                return status;
            break;
        case DecodePhase::Symbols:
            if (const GcmpStatus status = DecodeSymbols(d, input, output); status != GcmpStatus::Progress)
                return status;
            break;
        case DecodePhase::Deliver:
            Deliver(d, output);
            if (d.delivered < d.produced)
                return GcmpStatus::OutputFull;
            d.phase = DecodePhase::Done;
            break;
        case DecodePhase::Done: {
            const uint32_t check =
                d.mode == DecodeMode::Windowed ? d.check : Adler32({output.data, output.pos}, kAdler32Start);
            if (check != d.storedCheck)
                return GcmpStatus::Corrupt;
            output.complete = true;
            return GcmpStatus::Finished;
        }
        }
    }
}

GcmpStatus DecompressBegin(GcmpBuffer& input, GcmpBuffer& output, GcmpContext& context)
{
    auto* d = MemNewInHeap<Decompressor>(MemHeapId::Main);
    if (!d)
        return GcmpStatus::NoMemory;
    if (input.complete && output.complete)
        d->mode = DecodeMode::Direct;
    else
        d->mode = output.complete ? DecodeMode::IntoOutput : DecodeMode::Windowed;
    if (d->mode == DecodeMode::Windowed)
        d->ring.resize(kRingSize);
    d->reader.next = d->reader.end = d->staging.data();
    ++state.openJobs;
    context = d;
    return GcmpStatus::Progress;
}

GcmpStatus DecompressStep(GcmpBuffer& input, GcmpBuffer& output, GcmpContext context)
{
    auto& d = *static_cast<Decompressor*>(context);
    if (d.mode != DecodeMode::Direct)
        return DecodePhases(d, input, output);
    // The whole input is the caller's, read in place; the reader's place in it is input.pos.
    d.reader.next = input.data + std::min(input.pos, input.size);
    d.reader.end = input.data + input.size;
    d.reader.last = true;
    const GcmpStatus status = DecodePhases(d, input, output);
    input.pos = static_cast<uint32_t>(d.reader.next - input.data);
    // At the end, the bytes still held in the reader are not part of the stream.
    if (status == GcmpStatus::Finished)
        input.pos -= d.reader.count / kBitsPerByte - d.reader.phantomBytes;
    return status;
}

void DecompressEnd(GcmpBuffer&, GcmpBuffer&, GcmpContext context)
{
    MemDelete(static_cast<Decompressor*>(context));
    --state.openJobs;
}

ErrorCode CodecInit()
{
    if (state.initialised)
        return ErrorCode::GcmpAlreadyStarted;
    state.initialised = true;
    return ErrorCode::Ok;
}

ErrorCode CodecShutdown()
{
    if (!state.initialised || state.openJobs != 0)
        return ErrorCode::GcmpNotStarted;
    state.initialised = false;
    return ErrorCode::Ok;
}

constexpr GcmpCodec kBlock = {
    "LZH1"_cc,
    static_cast<uint8_t>(static_cast<uint8_t>(GcmpCodecFlag::BuiltIn) | static_cast<uint8_t>(GcmpCodecFlag::Streams)),
    CompressBegin,
    CompressStep,
    CompressEnd,
    DecompressBegin,
    DecompressStep,
    DecompressEnd,
    CodecInit,
    CodecShutdown};

}  // namespace

const GcmpCodec& BlockCodec()
{
    return kBlock;
}

}  // namespace core
