// The LZ77 and Huffman block codec: its worked bytes, the tokens its compressor chooses (read back by a plain decoder
// written here from the format, bit by bit), its check value against zlib's, and decoding in pieces.
#include "codec_fixture.h"

#include "core/codec/adler32.h"

#include <zlib.h>

#include <array>
#include <map>

namespace core::codec_test {
namespace {

using BlockTest = CodecTest;

constexpr uint8_t kBlock = static_cast<uint8_t>(GcmpCodecId::Lzh1);

// One decoded step: a byte value when the distance is 0, otherwise a match of that many bytes.
// Real distances start at 1, which leaves 0 free as the mark of a literal.
struct Token {
    uint32_t literalOrLength;
    uint32_t distance;  ///< 0 for a literal
};

// A decoder as slow and plain as the format's description: canonical codes looked up one bit at a time.
class PlainDecoder {
public:
    // Keeps a reference and not a copy, so Run must finish while the packed bytes still exist.
    // Afterwards the tokens, output and check stand on their own.
    explicit PlainDecoder(const Bytes& packed) : packed_(packed) {}

    std::vector<Token> tokens;
    Bytes output;
    uint32_t check = 0;

    // A 0 bit opens each block and a 1 bit ends the list of blocks. A block starts with 285 + 30
    // code lengths of four bits, 1260 bits in all, and its symbols follow with no alignment to
    // bytes.
    void Run()
    {
        while (Bit() == 0) {
            const std::vector<uint32_t> literalLengths = Lengths(285);
            const std::vector<uint32_t> distanceLengths = Lengths(30);
            const auto literals = Canonical(literalLengths);
            const auto distances = Canonical(distanceLengths);
            for (;;) {
                // Below 256 is a literal, 256 ends the block, and anything above begins a match.
                const uint32_t symbol = Symbol(literals);
                if (symbol == 256)
                    break;
                if (symbol < 256) {
                    tokens.push_back({symbol, 0});
                    output.push_back(static_cast<uint8_t>(symbol));
                    continue;
                }
                // The order of reading is fixed: length symbol, its extra bits, distance symbol,
                // its extra bits. That is why the length is finished before the distance code is
                // looked up.
                const uint32_t length = Length(symbol);
                const uint32_t distance = Distance(Symbol(distances));
                tokens.push_back({length, distance});
                // Copies one byte at a time from an end that moves, because a match may overlap
                // its own output: distance 1 and length 3 after a q gives qqq. A distance that
                // reaches before the start makes at() throw.
                for (uint32_t n = 0; n < length; ++n)
                    output.push_back(output.at(output.size() - distance));
            }
        }
        // The check value follows the closing 1 bit directly, wherever in a byte that falls.
        check = Bits(32);
    }

private:
    using Codes = std::map<std::pair<uint32_t, uint32_t>, uint32_t>;  // (length, code) -> symbol

    uint32_t Bit()
    {
        // Bits are taken from the top of each byte down: position 9 is byte 1 shifted right by 6.
        // Reading past the end throws from at(), so a stream that is cut short can't loop for
        // ever.
        const uint32_t bit = packed_.at(position_ / 8) >> (7 - position_ % 8) & 1;
        ++position_;
        return bit;
    }
    uint32_t Bits(unsigned count)
    {
        uint32_t value = 0;
        for (unsigned n = 0; n < count; ++n)
            value = value << 1 | Bit();
        return value;
    }
    std::vector<uint32_t> Lengths(size_t count)
    {
        std::vector<uint32_t> lengths(count);
        for (uint32_t& length : lengths)
            length = Bits(4);
        return lengths;
    }
    // Gives out codes by rising length and, within a length, by rising symbol. Lengths 1, 2, 2 for
    // symbols 0, 1, 2 give 0, 10 and 11. A symbol of length 0 gets no code. The length is part of
    // the key because 0 and 00 are the same number.
    static Codes Canonical(const std::vector<uint32_t>& lengths)
    {
        Codes codes;
        uint32_t code = 0;
        for (uint32_t length = 1; length <= 15; ++length) {
            for (uint32_t symbol = 0; symbol < lengths.size(); ++symbol)
                if (lengths[symbol] == length)
                    codes[{length, code++}] = symbol;
            code <<= 1;
        }
        return codes;
    }
    uint32_t Symbol(const Codes& codes)
    {
        uint32_t code = 0;
        // No code is the start of a longer one, so the first hit is the symbol. If 15 bits match
        // nothing the test fails, and for a literal code the 256 returned ends the block.
        for (uint32_t length = 1; length <= 15; ++length) {
            code = code << 1 | Bit();
            if (const auto found = codes.find({length, code}); found != codes.end())
                return found->second;
        }
        ADD_FAILURE() << "no code";
        return 256;
    }
    // Symbols 257 to 264 are lengths 3 to 10. Above them every four symbols add an extra bit: 265
    // has one and a base of (4 << 1) + 3 = 11, so it covers 11 and 12, while 283 has five and
    // covers 195 to 226. Symbol 284 is 227 with no extra bits.
    uint32_t Length(uint32_t symbol)
    {
        if (symbol == 284)
            return 227;
        if (symbol < 265)
            return symbol - 254;
        const uint32_t extra = (symbol - 261) / 4;
        const uint32_t base = ((4 + (symbol - 265) % 4) << extra) + 3;
        return base + Bits(extra);
    }
    // Symbols 0 to 3 are distances 1 to 4, then every two symbols add an extra bit. Symbol 4 has
    // one and a base of (2 << 1) + 1 = 5, so it covers 5 and 6; symbol 29 has 13 and reaches from
    // 24577 to 32768.
    uint32_t Distance(uint32_t symbol)
    {
        if (symbol < 4)
            return symbol + 1;
        const uint32_t extra = (symbol - 2) / 2;
        const uint32_t base = ((2 + symbol % 2) << extra) + 1;
        return base + Bits(extra);
    }

    const Bytes& packed_;
    size_t position_ = 0;
};

PlainDecoder Plain(const Bytes& packed)
{
    PlainDecoder decoder(packed);
    decoder.Run();
    return decoder;
}

TEST_F(BlockTest, EmptyInputIsTheEndMarkerAlone)
{
    // The first bit is the closing 1, the next 32 bits hold the value 1, which is the Adler-32 of
    // no data, and seven zero bits fill the last byte.
    EXPECT_EQ(Compress(GcmpCodecId::Lzh1, {}), (Bytes{0x80, 0x00, 0x00, 0x00, 0x80}));
    // Starts with a byte in it, to show that decoding nothing also empties the output.
    Bytes unpacked = {1};
    ASSERT_EQ(Decompress(GcmpCodecId::Lzh1, {0x80, 0x00, 0x00, 0x00, 0x80}, unpacked), ErrorCode::Ok);
    EXPECT_TRUE(unpacked.empty());
}

TEST_F(BlockTest, LongRunIsOneLiteralAndMatchesOfDistanceOne)
{
    const Bytes run(300, 'q');
    const PlainDecoder plain = Plain(Compress(GcmpCodecId::Lzh1, run));
    ASSERT_GE(plain.tokens.size(), 2U);
    EXPECT_EQ(plain.tokens[0].distance, 0U);
    EXPECT_EQ(plain.tokens[0].literalOrLength, 'q');
    for (size_t t = 1; t < plain.tokens.size(); ++t) {
        EXPECT_EQ(plain.tokens[t].distance, 1U);
        EXPECT_LE(plain.tokens[t].literalOrLength, 227U);
    }
    // Distance 1 needs one byte already written, so the run is a literal, then the longest match
    // of 227, which leaves 72 of the 300 bytes for what follows.
    EXPECT_EQ(plain.tokens[1].literalOrLength, 227U);
    EXPECT_EQ(plain.output, run);
    EXPECT_EQ(plain.check, adler32(1, run.data(), static_cast<uInt>(run.size())));
}

TEST_F(BlockTest, ThreeByteRepeatsMatchOnlyWithinFourThousandBytes)
{
    for (const auto& [gap, matched] : {std::pair{4000U, true}, std::pair{5000U, false}}) {
        // Bytes with no repeats of three but the one planted `gap` bytes back.
        Bytes data;
        for (uint32_t i = 0; data.size() < gap + 3; ++i) {
            data.push_back(static_cast<uint8_t>(i));
            data.push_back(static_cast<uint8_t>(i >> 8));
        }
        data.resize(gap);
        const Bytes planted = {'x', 'y', 'z'};
        // The front copy goes in before the data is cut to the gap, and the second is added after,
        // so they start at 0 and at the gap, exactly that distance apart.
        data.insert(data.begin(), planted.begin(), planted.end());
        data.resize(gap);
        data.insert(data.end(), planted.begin(), planted.end());
        const PlainDecoder plain = Plain(Compress(GcmpCodecId::Lzh1, data));
        EXPECT_EQ(plain.output, data);
        const bool found = std::ranges::any_of(
            plain.tokens, [&](const Token& token) { return token.distance == gap && token.literalOrLength == 3; });
        EXPECT_EQ(found, matched) << gap;
    }
}

TEST_F(BlockTest, CheckValueIsZlibsAdler32)
{
    // zlib sums at most 5552 bytes before it must reduce its 32-bit sums, so the sizes step over
    // that border.
    for (const size_t size : {size_t{0}, size_t{1}, size_t{5551}, size_t{5552}, size_t{5553}, size_t{200000}}) {
        const Bytes data = RandomBytes(size, static_cast<uint32_t>(size));
        const uint32_t expected = adler32(1, data.data(), static_cast<uInt>(data.size()));
        EXPECT_EQ(Adler32(data), expected) << size;
        // The check of the first third is the starting value for the rest, so summing in parts
        // must equal summing at once. For sizes 0 and 1 the first part is empty.
        EXPECT_EQ(Adler32(std::span(data).subspan(size / 3), Adler32(std::span(data).first(size / 3))), expected);
        EXPECT_EQ(Plain(Compress(GcmpCodecId::Lzh1, data)).check, expected) << size;
    }
    // The low half, 0x0398, is 920: the starting 1 plus 919, the sum of the nine letters.
    EXPECT_EQ(Adler32(FromText("Wikipedia")), 0x11E60398U);
}

TEST_F(BlockTest, CompressorAndPlainDecoderAgreeOnLargeData)
{
    const Bytes data = MixedBytes(400000, 31);
    const Bytes packed = Compress(GcmpCodecId::Lzh1, data);
    // Keeps the compressor from passing with literals alone; it has to find the repeats.
    EXPECT_LT(packed.size(), data.size() / 2);
    EXPECT_EQ(Plain(packed).output, data);
}

TEST_F(BlockTest, WrongCheckValueIsRefused)
{
    Bytes packed = {0x80, 0x00, 0x00, 0x00, 0x80};
    packed[3] = 0x01;  // the check value's second lowest bit: 3 in place of 1
    Bytes unpacked;
    EXPECT_EQ(Decompress(GcmpCodecId::Lzh1, packed, unpacked), ErrorCode::GcmpCorruptData);
}

TEST_F(BlockTest, NoSingleBitFlipGivesOtherData)
{
    const Bytes data = MixedBytes(20000, 11);
    const Bytes packed = Compress(GcmpCodecId::Lzh1, data);
    std::mt19937 random(5);
    for (int trial = 0; trial < 400; ++trial) {
        Bytes damaged = packed;
        const size_t bit = random() % (damaged.size() * 8);
        // Counts bits from the low end of the byte, while the stream is read from the high end:
        // bit 0 in a failure message is the eighth bit the decoder reads.
        damaged[bit / 8] ^= static_cast<uint8_t>(1 << (bit % 8));
        Bytes unpacked;
        const ErrorCode result = Decompress(GcmpCodecId::Lzh1, damaged, unpacked);
        // Some bits carry nothing: the padding, and a distance into a run of equal bytes changed to another.
        if (result == ErrorCode::Ok)
            EXPECT_EQ(unpacked, data) << "bit " << bit;
        else
            EXPECT_EQ(result, ErrorCode::GcmpCorruptData) << "bit " << bit;
    }
}

// Drives a job with input pieces and output room of the given sizes, draining the output whenever it is full.
Bytes Stepped(GcmpMode mode, const Bytes& input, size_t pieceSize, size_t outputSize, GcmpStatus& last)
{
    Bytes result;
    Bytes room(outputSize);
    // Starts with no input, so the pieces are handed over when the job asks. Both buffers are
    // declared before the job, so they outlive it, and changing them between steps is how the job
    // gets new input and room.
    GcmpBuffer in{.data = const_cast<uint8_t*>(input.data()), .size = 0};
    GcmpBuffer out{.data = room.data(), .size = static_cast<uint32_t>(room.size())};
    std::unique_ptr<GcmpJob, GcmpJobCloser> job(GcmpJobOpen(kBlock, mode, in, out));
    EXPECT_NE(job, nullptr);
    size_t offered = 0;
    // Ends the test even if the job never does. The last status is then not Finished, which the
    // callers check.
    for (int guard = 0; guard < 100000000; ++guard) {
        last = GcmpJobStep(*job);
        if (last == GcmpStatus::NeedInput) {
            EXPECT_LT(offered, input.size() + 1);
            const size_t piece = std::min(pieceSize, input.size() - offered);
            in.data = const_cast<uint8_t*>(input.data()) + offered;
            in.size = static_cast<uint32_t>(piece);
            in.pos = 0;
            offered += piece;
            // Set together with the last piece, so that the job can tell the end of the input from
            // a pause.
            in.complete = offered == input.size();
            continue;
        }
        // Finished drains too, since the last bytes seldom fill the room exactly. Setting pos back
        // to 0 makes the same room usable again.
        if (last == GcmpStatus::OutputFull || last == GcmpStatus::Finished) {
            result.insert(result.end(), room.begin(), room.begin() + out.pos);
            out.pos = 0;
        }
        if (last != GcmpStatus::OutputFull && last != GcmpStatus::Progress)
            break;
    }
    return result;
}

TEST_F(BlockTest, InputInPiecesOfAnySizeDecodesAsTheWhole)
{
    const Bytes data = MixedBytes(120000, 41);
    const Bytes packed = Compress(GcmpCodecId::Lzh1, data);
    for (const size_t piece : {size_t{1}, size_t{2}, size_t{7}, size_t{300}, size_t{32768}}) {
        // Room 1 stops the decoder after each byte, and 200000 holds all 120000 bytes at once.
        // Pieces of one byte cut through codes, extra bits and the check value.
        for (const size_t room : {size_t{1}, size_t{1000}, size_t{200000}}) {
            SCOPED_TRACE(testing::Message() << "pieces " << piece << ", room " << room);
            GcmpStatus last{};
            EXPECT_EQ(Stepped(GcmpMode::Decompress, packed, piece, room, last), data);
            EXPECT_EQ(last, GcmpStatus::Finished);
        }
    }
}

TEST_F(BlockTest, CompressingInPiecesGivesTheSameStream)
{
    const Bytes data = MixedBytes(60000, 42);
    const Bytes whole = Compress(GcmpCodecId::Lzh1, data);
    for (const size_t piece : {size_t{1}, size_t{229}, size_t{5000}}) {
        GcmpStatus last{};
        const Bytes stepped = Stepped(GcmpMode::Compress, data, piece, 333, last);
        EXPECT_EQ(last, GcmpStatus::Finished);
        Bytes unpacked;
        ASSERT_EQ(Decompress(GcmpCodecId::Lzh1, stepped, unpacked), ErrorCode::Ok) << piece;
        EXPECT_EQ(unpacked, data);
    }
}

TEST_F(BlockTest, FullOutputStopsAndGoesOnAfterItIsEnlarged)
{
    const Bytes data = MixedBytes(50000, 43);
    Bytes packed = Compress(GcmpCodecId::Lzh1, data);
    GcmpBuffer in{.data = packed.data(), .size = static_cast<uint32_t>(packed.size()), .complete = true};
    GcmpBuffer out{.data = static_cast<uint8_t*>(MemAlloc(1000)), .size = 1000, .complete = true};
    GcmpJob* job = GcmpJobOpen(kBlock, GcmpMode::Decompress, in, out);
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(GcmpJobStep(*job), GcmpStatus::OutputFull);
    EXPECT_LE(out.pos, 1000U);
    // The block may move, so both pointer and size are set again before the next step. Here pos is
    // left alone, unlike in Stepped, and decoding goes on behind the bytes already written.
    out.data = static_cast<uint8_t*>(MemRealloc(out.data, data.size()));
    out.size = static_cast<uint32_t>(data.size());
    EXPECT_EQ(GcmpJobStep(*job), GcmpStatus::Finished);
    EXPECT_TRUE(out.complete);
    GcmpJobClose(job);
    EXPECT_EQ(Bytes(out.data, out.data + out.pos), data);
    MemFree(out.data);
}

}  // namespace
}  // namespace core::codec_test
