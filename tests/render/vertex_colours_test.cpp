// Tints of vertex colours: the multiply's worked cases, the block kinds with their colour places, the hook that takes
// over, and blocks too short to hold their vertices.
#include "render/vertex_colours.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using namespace render;

// A coloured vertex takes 32 bytes, with its colour at byte 12, behind the position.
constexpr size_t kStride = 32;
constexpr size_t kColourAt = 12;

std::vector<std::byte> Block(size_t count, uint32_t colour)
{
    // The filler gives every byte outside the colours a known value, so a write to the wrong place
    // can be seen.
    std::vector<std::byte> bytes(count * kStride, std::byte{0x5A});
    for (size_t i = 0; i < count; ++i)
        std::memcpy(bytes.data() + i * kStride + kColourAt, &colour, sizeof colour);
    return bytes;
}

uint32_t ColourOf(const std::vector<std::byte>& bytes, size_t vertex)
{
    uint32_t colour = 0;
    std::memcpy(&colour, bytes.data() + vertex * kStride + kColourAt, sizeof colour);
    return colour;
}

TEST(VertexColours, ChannelsAreScaledTruncatedAndSaturated)
{
    struct Case {
        // Tints list red, green, blue, alpha, while the packed colour has alpha on top. In the
        // fourth case 0xFF40A010 loses its red, green goes from 160 to 40 (0x28), blue stays 0x10
        // and alpha 127.5 is cut to 0x7F, giving 0x7F002810.
        TintColour tint;
        uint32_t before;
        uint32_t after;  // alpha, red, green, blue from the top byte
    };
    constexpr std::array<Case, 5> kCases{{
        {{1, 1, 1, 1}, 0x80FF7F03, 0x80FF7F03},
        {{0.5f, 1, 1, 1}, 0xFFFFFFFF, 0xFF7FFFFF},  // 255 x 0.5 = 127.5 becomes 127
        {{2, 1, 1, 1}, 0xFF90FFFF, 0xFFFFFFFF},     // above 1 saturates
        {{0, 0.25f, 1, 0.5f}, 0xFF40A010, 0x7F002810},
        {{-1, 1, 1, 1}, 0xFF40A010, 0xFF00A010},  // below 0 stays at 0
    }};
    for (const Case& c : kCases) {
        std::vector<std::byte> block = Block(3, c.before);
        ASSERT_TRUE(TintVertexBlock(block, kColouredVertexKind, 3, c.tint));
        for (size_t v = 0; v < 3; ++v)
            EXPECT_EQ(ColourOf(block, v), c.after) << std::hex << c.before;
        EXPECT_EQ(block[0], std::byte{0x5A}) << "the position is not touched";
    }
}

TEST(VertexColours, TheLitKindHasItsColourAfterTheNormal)
{
    std::vector<std::byte> block(2 * 36, std::byte{0});
    const uint32_t white = 0xFFFFFFFF;
    // Only the second vertex is white. Its colour lies at 36 + 24 = 60, so a wrong stride or
    // colour place would leave it unchanged.
    std::memcpy(block.data() + 36 + 24, &white, sizeof white);
    ASSERT_TRUE(TintVertexBlock(block, kLitColouredVertexKind, 2, {0, 0, 0, 1}));
    uint32_t second = 0;
    std::memcpy(&second, block.data() + 36 + 24, sizeof second);
    EXPECT_EQ(second, 0xFF000000u);
    EXPECT_FALSE(TintVertexBlock(block, 0x999, 2, {}));
}

TEST(VertexColours, ShortBlocksAreRefusedWhole)
{
    std::vector<std::byte> block = Block(2, 0xFFFFFFFF);
    // Three vertices need 96 bytes and the block has 64. The tint of zeros would clear any colour
    // it reached, so an unchanged first vertex shows that the size is checked before the multiply
    // starts.
    EXPECT_FALSE(TintVertexBlock(block, kColouredVertexKind, 3, {0, 0, 0, 0}));
    EXPECT_EQ(ColourOf(block, 0), 0xFFFFFFFFu);
    // The source view starts at the first colour and still holds the second one at byte 32. The
    // destination ends at byte 32, so it is the side that has no room for two.
    const std::span<const std::byte> colours = std::span(block).subspan(kColourAt);
    std::vector<std::byte> destination(kStride);
    EXPECT_FALSE(VertexColourMultiply(colours, 2, destination, kStride, {}));
    EXPECT_TRUE(VertexColourMultiply(colours, 1, destination, kStride, {}));
}

size_t hookedCount = 0;

TEST(VertexColours, AnInstalledHookTakesOverTheMultiply)
{
    // The hook writes no colour at all. White left in the block therefore proves that the built-in
    // multiply did not run beside it.
    SetVertexColourHook([](std::span<std::byte>, std::span<const std::byte>, size_t count, size_t, const TintColour&) {
        hookedCount = count;
    });
    std::vector<std::byte> block = Block(2, 0xFFFFFFFF);
    ASSERT_TRUE(TintVertexBlock(block, kColouredVertexKind, 2, {0, 0, 0, 0}));
    EXPECT_EQ(hookedCount, 2u);
    EXPECT_EQ(ColourOf(block, 1), 0xFFFFFFFFu);
    // The hook outlasts a single call, so it is taken out here; otherwise later tests in this
    // process would get no tint.
    SetVertexColourHook(nullptr);
    ASSERT_TRUE(TintVertexBlock(block, kColouredVertexKind, 2, {0, 0, 0, 0}));
    EXPECT_EQ(ColourOf(block, 1), 0u);
}

}  // namespace
