// The LZ77 token codec: the compressor's worked bytes, and the same tokens in all four layouts decoding alike. The
// other layouts are written here from their description, so that the decoder is checked against something it did
// not make.
#include "codec_fixture.h"

#include <variant>

namespace core::codec_test {
namespace {

using TokenTest = CodecTest;

// A run of bytes copied as they are. The count has seven bits in every layout, so a run holds at
// most 127, and an empty run is valid and serves as filler between chunks.
struct Literals {
    Bytes bytes;
};
// Repeats `length` bytes starting `distance` bytes back in the output. The two may overlap: length
// 6 at distance 1 writes the last byte six more times.
struct Copy {
    uint32_t length;
    uint32_t distance;
};
using Token = std::variant<Literals, Copy>;

// Reads the plain byte layout, skipping the layout byte at the front and stopping at the zero
// token. With the top bit set, the low seven bits count the literals that follow; otherwise the
// token is a match length followed by its distance, low byte first. So 82 61 61 06 01 00 gives two
// literals and Copy{6, 1}.
std::vector<Token> ParseByteTokens(const Bytes& packed)
{
    std::vector<Token> tokens;
    size_t at = 1;
    while (packed.at(at) != 0) {
        const uint8_t token = packed[at++];
        if (token & 0x80) {
            const size_t count = token & 0x7F;
            tokens.push_back(Literals{Bytes(packed.begin() + static_cast<ptrdiff_t>(at),
                                            packed.begin() + static_cast<ptrdiff_t>(at + count))});
            at += count;
        } else {
            tokens.push_back(Copy{token, packed.at(at) | uint32_t{packed.at(at + 1)} << 8});
            at += 2;
        }
    }
    return tokens;
}

// Packs values with their highest bit first, filling each byte from the top: Put(5, 3) on an empty
// writer gives the byte 0xA0.
class BitWriter {
public:
    void Put(uint32_t value, unsigned count)
    {
        for (unsigned n = count; n-- > 0;) {
            // A fresh zero byte has to be there before the bit is set in it, so it is added just
            // as the previous one has filled up.
            if (bits_ % 8 == 0)
                bytes.push_back(0);
            bytes.back() |= static_cast<uint8_t>((value >> n & 1) << (7 - bits_ % 8));
            ++bits_;
        }
    }
    size_t Bits() const { return bits_; }
    void PadTo(size_t bits)
    {
        while (bits_ < bits)
            Put(0, 1);
    }

    Bytes bytes;

private:
    size_t bits_ = 0;
};

// One token's bits in the bit-packed layouts; `produced` is the bytes output before it.
void PutBitToken(BitWriter& w, const Token& token, uint32_t produced)
{
    if (const auto* literals = std::get_if<Literals>(&token)) {
        w.Put(1, 1);
        w.Put(static_cast<uint32_t>(literals->bytes.size()), 7);
        for (const uint8_t byte : literals->bytes)
            w.Put(byte, 8);
        return;
    }
    const Copy& copy = std::get<Copy>(token);
    // The length less 2 is written as k zeros, a one, and the k bits below its highest bit. Length
    // 6 gives 4, so k is 2 and the bits are 00100. The length has to be at least 3, since zero has
    // no highest bit.
    unsigned k = 0;
    while ((2U << k) <= copy.length - 2)
        ++k;
    w.Put(0, 1);
    w.Put(1, k + 1);
    w.Put(copy.length - 2 - (1U << k), k);
    // From 65536 bytes of output on, the distance has a fixed 16 bits; before that its width
    // depends on how much output there is to reach back into.
    if (produced >= 65536) {
        w.Put(copy.distance, 16);
        return;
    }
    // Codes the distance as one of the values 0 to `produced`, giving the smallest ones a bit
    // less. With 5 bytes produced, b is 3 and shortCodes 2: distance 1 takes the two bits 01,
    // while 2 becomes 4 and 5 becomes 7, in three bits each. No long code begins with a short one.
    unsigned b = 0;
    while ((1U << b) <= produced)
        ++b;
    const uint32_t shortCodes = (1U << b) - produced - 1;
    if (copy.distance < shortCodes)
        w.Put(copy.distance, b - 1);
    else
        w.Put(copy.distance + shortCodes, b);
}

size_t BitTokenSize(const Token& token, uint32_t produced)
{
    // Measured by writing to a scratch writer. The same token can differ in size from one place to
    // another, so `produced` has to be the value it will really be written with.
    BitWriter w;
    PutBitToken(w, token, produced);
    return w.Bits();
}

uint32_t Produces(const Token& token)
{
    const auto* literals = std::get_if<Literals>(&token);
    return literals ? static_cast<uint32_t>(literals->bytes.size()) : std::get<Copy>(token).length;
}

// The chunk size is stored high byte first, unlike the match distances in the byte layouts.
Bytes ChunkHeader(uint8_t layout, uint32_t chunkSize)
{
    return {layout, static_cast<uint8_t>(chunkSize >> 24), static_cast<uint8_t>(chunkSize >> 16),
            static_cast<uint8_t>(chunkSize >> 8), static_cast<uint8_t>(chunkSize)};
}

// Writes layout 2, one unbroken run of bits, when chunkSize is 0, and layout 3 otherwise. The five
// header bytes count as part of the first chunk. A chunk has to be at least as large as the
// longest token, 128 bytes for a full literal run, or the wait for room would never end.
Bytes BitLayout(const std::vector<Token>& tokens, uint32_t chunkSize)
{
    BitWriter w;
    size_t chunkStart = 0;
    const size_t chunkBits = size_t{chunkSize} * 8;
    if (chunkSize == 0) {
        w.Put(2, 8);
    } else {
        for (const uint8_t byte : ChunkHeader(3, chunkSize))
            w.Put(byte, 8);
    }
    uint32_t produced = 0;
    // A chunk's last bits, fewer than a byte, are skipped; a token that would cross its end waits behind empty runs.
    const auto nextChunkIfShort = [&] {
        if (chunkSize != 0 && chunkStart + chunkBits - w.Bits() < 8) {
            chunkStart += chunkBits;
            w.PadTo(chunkStart);
        }
    };
    const auto put = [&](size_t size, const auto& write) {
        while (chunkSize != 0 && w.Bits() + size > chunkStart + chunkBits) {
            // An empty run takes 8 bits, and nextChunkIfShort leaves no fewer than that in the
            // chunk, so the filler itself never crosses the end.
            PutBitToken(w, Literals{}, produced);
            nextChunkIfShort();
        }
        write();
        nextChunkIfShort();
    };
    for (const Token& token : tokens) {
        put(BitTokenSize(token, produced), [&] { PutBitToken(w, token, produced); });
        // Counted only after the token is written, because its distance is coded against the
        // output before it.
        produced += Produces(token);
    }
    // The end is a match flag and eight zeros. No match can look like it: the longest length, 127,
    // puts only six zeros before its one.
    put(9, [&] { w.Put(0, 9); });
    // Chunks are filled up to a chunk's end; the unbroken layout only to a whole byte, so that 17
    // bits become 24.
    w.PadTo(chunkSize != 0 ? chunkStart + chunkBits : (w.Bits() + 7) / 8 * 8);
    return w.bytes;
}

// Writes layout 1, byte tokens in chunks that no token may cross. The header takes the first five
// bytes of the first chunk.
Bytes ByteChunkLayout(const std::vector<Token>& tokens, uint32_t chunkSize)
{
    Bytes out = ChunkHeader(1, chunkSize);
    size_t chunkStart = 0;
    const auto room = [&] { return chunkStart + chunkSize - out.size(); };
    const auto put = [&](const Bytes& token) {
        // A token that doesn't fit leaves the rest of its chunk to 0x80 bytes, each a literal run
        // of no bytes, which the decoder passes over without output.
        if (token.size() > room())
            while (room() != 0)
                out.push_back(0x80);
        if (room() == 0)
            chunkStart += chunkSize;
        out.insert(out.end(), token.begin(), token.end());
        // A token that ends right at the chunk's end moves the start on at once, so the next one
        // finds a whole chunk free and not zero bytes.
        if (room() == 0)
            chunkStart += chunkSize;
    };
    for (const Token& token : tokens) {
        if (const auto* literals = std::get_if<Literals>(&token)) {
            Bytes bytes = {static_cast<uint8_t>(0x80 | literals->bytes.size())};
            bytes.insert(bytes.end(), literals->bytes.begin(), literals->bytes.end());
            put(bytes);
        } else {
            const Copy& copy = std::get<Copy>(token);
            put({static_cast<uint8_t>(copy.length), static_cast<uint8_t>(copy.distance),
                 static_cast<uint8_t>(copy.distance >> 8)});
        }
    }
    put({0});
    // Zeros after the end token fill the last chunk: with chunks of 4096, 4097 bytes become 8192.
    out.resize((out.size() + chunkSize - 1) / chunkSize * chunkSize, 0);
    return out;
}

TEST_F(TokenTest, GivesTheWorkedBytes)
{
    // The layout byte 0, two literals, a match of 6 at distance 1 that feeds on its own output,
    // and the end token.
    EXPECT_EQ(Compress(GcmpCodecId::Lzm1, Bytes(8, 0x61)), (Bytes{0x00, 0x82, 0x61, 0x61, 0x06, 0x01, 0x00, 0x00}));
    EXPECT_EQ(Compress(GcmpCodecId::Lzm1, {}), (Bytes{0x00, 0x00}));

    Bytes counting(200);
    for (size_t i = 0; i < counting.size(); ++i)
        counting[i] = static_cast<uint8_t>(i);
    Bytes expected = {0x00, 0xFF};
    expected.insert(expected.end(), counting.begin(), counting.begin() + 127);
    // 200 literals exceed the limit of 127 for one run, so 73 are left over, and 0x80 | 73 is
    // 0xC9.
    expected.push_back(0xC9);
    expected.insert(expected.end(), counting.begin() + 127, counting.end());
    expected.push_back(0x00);
    EXPECT_EQ(Compress(GcmpCodecId::Lzm1, counting), expected);
}

TEST_F(TokenTest, MatchesReachAtMostAWindowBack)
{
    Bytes data = RandomBytes(140000, 3);
    // The first repeat lies 69990 bytes after its source, more than two bytes of distance can
    // hold; the second lies 60000 after it, which fits.
    std::copy_n(data.begin() + 10, 500, data.begin() + 70000);
    std::copy_n(data.begin() + 20000, 500, data.begin() + 80000);
    for (const Token& token : ParseByteTokens(Compress(GcmpCodecId::Lzm1, data))) {
        if (const auto* copy = std::get_if<Copy>(&token)) {
            EXPECT_LE(copy->length, 127U);
            EXPECT_GE(copy->length, 3U);
            EXPECT_GE(copy->distance, 1U);
        }
    }
}

TEST_F(TokenTest, AllFourLayoutsOfTheSameTokensDecodeAlike)
{
    const Bytes data = MixedBytes(150000, 21);
    const Bytes bytes = Compress(GcmpCodecId::Lzm1, data);
    // All four layouts are made from this one list of tokens, so a difference in the output comes
    // from the layout and not from other matches.
    const std::vector<Token> tokens = ParseByteTokens(bytes);
    const std::pair<const char*, Bytes> kLayouts[] = {
        {"bytes", bytes},
        {"byte chunks", ByteChunkLayout(tokens, 4096)},
        {"bits", BitLayout(tokens, 0)},
        {"bit chunks", BitLayout(tokens, 2048)},
    };
    for (const auto& [name, packed] : kLayouts) {
        SCOPED_TRACE(name);
        Bytes unpacked;
        ASSERT_EQ(Decompress(GcmpCodecId::Lzm1, packed, unpacked), ErrorCode::Ok);
        EXPECT_EQ(unpacked, data);
    }
}

TEST_F(TokenTest, FirstByteAboveThreeIsReadAsATokenItself)
{
    Bytes unpacked;
    // With no layout byte, 0x83 is at once a run of three literals. The match of 4 at distance 3
    // then gives "abca", the last byte being one it wrote itself.
    ASSERT_EQ(Decompress(GcmpCodecId::Lzm1, {0x83, 'a', 'b', 'c', 0x04, 0x03, 0x00, 0x00}, unpacked), ErrorCode::Ok);
    EXPECT_EQ(unpacked, FromText("abcabca"));
}

TEST_F(TokenTest, DamagedStreamsAreRefused)
{
    const Bytes kDamaged[] = {
        {},
        {0x00, 0x03, 0x01, 0x00, 0x00},             // a match before anything is output
        {0x00, 0x81, 'a', 0x03, 0x00, 0x00, 0x00},  // distance 0
        {0x00, 0x81, 'a', 0x03, 0x02, 0x00, 0x00},  // further back than the output
        {0x00, 0x85, 'a', 'b'},                     // literals cut short
        {0x00, 0x81, 'a'},                          // no end
        {0x01, 0x00, 0x00, 0x00, 0x02, 0x81, 'a'},  // chunks smaller than their header
        {0x02, 0x55},                               // bits cut short
    };
    for (const Bytes& packed : kDamaged) {
        Bytes unpacked;
        EXPECT_EQ(Decompress(GcmpCodecId::Lzm1, packed, unpacked), ErrorCode::GcmpCorruptData);
    }
}

}  // namespace
}  // namespace core::codec_test
