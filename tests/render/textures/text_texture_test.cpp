// Text textures from a small atlas made here: the glyph scan, centring, half width, gaps and line feeds.
#include "render/textures/text_texture.h"

#include <gtest/gtest.h>

namespace {

using namespace render;

constexpr uint8_t kInk = 5;
constexpr uint8_t kBorder = 9;
constexpr uint32_t kRow = 4;

// Glyphs of widths 2, 3 and 1 in one band of an 12 x 8 atlas; index 0 is transparent.
IndexedImage Atlas()
{
    IndexedImage atlas{12, 8, std::vector<uint8_t>(12 * 8, 0)};
    auto ink = [&](uint32_t x, uint32_t y) { atlas.pixels[y * atlas.width + x] = kInk; };
    for (uint32_t x : {1u, 2u})
        ink(x, 1);
    for (uint32_t x : {4u, 5u, 6u})
        ink(x, 2);
    ink(8, 1);
    return atlas;
}

std::vector<std::array<uint8_t, 4>> Palette()
{
    std::vector<std::array<uint8_t, 4>> palette(16, {0, 0, 0, 0});
    palette[kInk] = {255, 255, 255, 255};
    return palette;
}

class TextTextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        atlas = Atlas();
        FontInit(font, {"ABC", kRow, 2, 1, kBorder, 0}, Palette(), atlas);
    }
    uint8_t At(const TextTexture& texture, uint32_t x, uint32_t y) const
    {
        return texture.image[y * texture.width + x];
    }
    IndexedImage atlas;
    TextFont font;
};

TEST_F(TextTextureTest, TheScanFindsEachGlyphByItsInkAndBordersItsTopAndBottom)
{
    ASSERT_EQ(font.glyphs.size(), 3u);
    EXPECT_EQ(font.glyphs[0].column, 1u);
    EXPECT_EQ(font.glyphs[0].width, 2u);
    EXPECT_EQ(font.glyphs[1].column, 4u);
    EXPECT_EQ(font.glyphs[1].width, 3u);
    EXPECT_EQ(font.glyphs[2].width, 1u);
    EXPECT_EQ(font.characterMap['B'], 1);
    EXPECT_EQ(font.characterMap['Z'], kNoTextGlyph);
    EXPECT_EQ(atlas.pixels[0 * 12 + 4], kBorder);
    EXPECT_EQ(atlas.pixels[3 * 12 + 4], kBorder);
    EXPECT_EQ(font.palette.size(), 16u);
    // max(width, space) + spacing: 3 + 4 + 3, and a missing character adds the space alone.
    EXPECT_EQ(TextWidth("ABC", font), 10u);
    EXPECT_EQ(TextWidth("AZB", font), 3u + 2u + 4u);
}

TEST_F(TextTextureTest, ATextIsCentredAndAGapIsLeftForAMissingCharacter)
{
    TextTexture texture{20, 8, 1, {}, false};
    EXPECT_EQ(TextRender(font, texture, "AZB"), 9u);
    // Start at 20/2 - 9/2 = 6: 'A' (2 wide) at 6, spacing, a gap of 2 for 'Z', then 'B' at 11.
    EXPECT_EQ(At(texture, 6, 1), kInk);
    EXPECT_EQ(At(texture, 7, 1), kInk);
    EXPECT_EQ(At(texture, 11, 2), kInk);
    EXPECT_EQ(At(texture, 9, 2), 0);
    EXPECT_TRUE(texture.rebuilt);
}

TEST_F(TextTextureTest, ATextAsWideAsTheTextureIsDrawnAtHalfWidth)
{
    TextTexture texture{10, 8, 1, {}, false};
    EXPECT_EQ(TextRender(font, texture, "ABC"), 10u);
    // Start 10/2 - 10/4 = 3; 'A' takes 1 column, then the 1-wide cell's rest of the halved space and spacing.
    EXPECT_EQ(At(texture, 3, 1), kInk) << "every second column of 'A'";
    EXPECT_EQ(At(texture, 4, 1), 0);
}

TEST_F(TextTextureTest, LineFeedsStartAgainAtOneAndAGlyphPastAnEdgeEndsTheText)
{
    TextTexture texture{12, 16, 1, {}, false};
    font.alignment = kTextAlignLeft;
    (void)TextRender(font, texture, "A\nB");
    EXPECT_EQ(At(texture, 1, 1), kInk);
    EXPECT_EQ(At(texture, 1, kRow + 2), kInk) << "the next row, at x = 1";

    TextTexture low{12, 6, 1, {}, false};
    (void)TextRender(font, low, "A\nB");
    EXPECT_EQ(At(low, 1, 1), kInk) << "the glyphs before stay";
    for (uint32_t x = 0; x < 12; ++x)
        EXPECT_NE(At(low, x, kRow + 1), kInk) << "the second row would cross the bottom edge at " << x;
}

TEST_F(TextTextureTest, LevelsHalveAndEachHasABorder)
{
    TextTexture texture{16, 8, 3, {}, false};
    (void)TextRender(font, texture, "A");
    ASSERT_EQ(texture.image.size(), 16u * 8 + 8 * 4 + 4 * 2);
    EXPECT_EQ(texture.image[0], kBorder);
    EXPECT_EQ(texture.image[16 * 8], kBorder) << "the second level's corner";
    EXPECT_EQ(texture.image[16 * 8 + 8 * 4 + 3], kBorder);
}

}  // namespace
