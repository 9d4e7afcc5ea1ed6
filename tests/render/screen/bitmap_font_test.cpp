// The font library on a small font made here, whose metrics the expected values are worked out from, and on the
// compiled starter fonts drawn by the OpenGL device into a screenshot.
#include "../gl_fixture.h"
#include "../hidden_app.h"
#include "../pipeline_fixture.h"

#include "content/font/font.h"
#include "render/device/app_framework.h"
#include "render/device/device_layer.h"
#include "render/pipelines/shader_registry.h"
#include "render/screen/bitmap_font.h"
#include "render/screen/primitive_batcher.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using namespace render;
using core::ErrorCode;
namespace gfx = platform::gfx;

// Builds a font of six glyphs in memory, so that the expected positions can be added up by hand,
// and runs measuring, kerning, alignment, wrapping and style checks on it without a device.
// SmallFont writes these glyph fields into the font's byte layout, which the library then decodes;
// most damaged fonts come from the same builder with one thing changed. The last test takes the
// full path with two compiled fonts: load, create, prepare textures, draw and read the pixels
// back. Loaded fonts and styles are library state, so instances are dropped before the library
// shuts down.
struct TestGlyph {
    uint16_t code;
    uint8_t width, height;
    int16_t u, v;
    int8_t advance, xOffset, yOffset;
};

constexpr uint8_t kLineHeight = 10;
constexpr uint16_t kImageSide = 8;

// Glyphs: space 3, 'A' 6, 'V' 6, 'a' 5 drawn one pixel right, 'b' 7, and the stand-in 181 of 4.
std::vector<std::byte> SmallFont(std::vector<TestGlyph> glyphs = {{' ', 0, 0, 0, 0, 3, 0, 0},
                                                                  {'A', 4, 6, 0, 0, 6, 0, 1},
                                                                  {'V', 4, 6, 4, 0, 6, 0, 1},
                                                                  {'a', 3, 4, 0, 4, 5, 1, 3},
                                                                  {'b', 3, 6, 3, 2, 7, 0, 1},
                                                                  {181, 2, 2, 6, 6, 4, 0, 2}},
                                 int32_t kerningCount = 2)
{
    // The parts lie back to back: header, glyph table, kerning table, image. The kerning table is
    // a 4-byte count followed by its pairs.
    const uint32_t glyphTable = kFontHeaderBytes;
    const uint32_t kerning = glyphTable + static_cast<uint32_t>(glyphs.size()) * kFontGlyphBytes;
    // There is room for two pairs whatever kerningCount says, so a count of -1 or 1000 contradicts
    // the real size and has to be caught.
    const uint32_t image = kerning + 4 + 2 * kFontKerningPairBytes;
    // The pixels take half a byte each, 8 * 8 / 2 = 32 bytes. The buffer starts zeroed, so fields
    // not written below read as 0.
    std::vector<std::byte> out(image + kFontImageHeaderBytes + kImageSide * kImageSide / 2);
    // Writes as many bytes as the argument's type has, which is why the callers spell out uint8_t
    // or int8_t. A plain 8 would be an int and overwrite the three bytes after its field.
    auto put = [&](size_t at, auto value) { std::memcpy(out.data() + at, &value, sizeof value); };
    put(kFontGlyphCountOffset, static_cast<uint16_t>(glyphs.size()));
    put(kFontMetricBOffset, uint8_t{8});
    put(kFontLineHeightOffset, kLineHeight);
    put(kFontGlyphTableOffset, static_cast<int32_t>(glyphTable));
    put(kFontKerningOffset, static_cast<int32_t>(kerning));
    put(kFontImageOffset, static_cast<int32_t>(image));
    // Records are written in the order given, and the decoder wants them ascending by code, so a
    // glyph added to the default list must go in its sorted place.
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const TestGlyph& g = glyphs[i];
        const size_t at = glyphTable + i * kFontGlyphBytes;
        put(at, g.code);
        put(at + 2, g.width);
        put(at + 3, g.height);
        put(at + 4, g.u);
        put(at + 6, g.v);
        put(at + 8, g.advance);
        put(at + 9, g.xOffset);
        put(at + 10, g.yOffset);
    }
    put(kerning, kerningCount);
    put(kerning + 4, uint16_t{'A'});
    put(kerning + 6, uint16_t{'V'});
    put(kerning + 8, int8_t{-2});
    // This pair's adjustment is left at 0, which gives the kerning test a pair without effect.
    put(kerning + 12, uint16_t{'a'});
    put(kerning + 14, uint16_t{'b'});
    put(image + kFontImageWidthOffset, kImageSide);
    put(image + kFontImageHeightOffset, kImageSide);
    return out;
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(LLFontInit({}), ErrorCode::Ok);
        ASSERT_EQ(FontLoadMemory(kId, SmallFont()), ErrorCode::Ok);
        instance = LLFontCreate(kId);
        ASSERT_NE(instance, nullptr);
    }
    void TearDown() override
    {
        // The instance goes before the library. One test has already shut the library down by this
        // point, so the result of the shutdown is ignored.
        instance.reset();
        (void)FontShutdown();
    }
    // A width of 0 means no line limit, so breaks then come only from newlines in the text.
    std::vector<GlyphQuad> Layout(std::string_view text, uint32_t flags = 0, int32_t width = 0)
    {
        std::vector<GlyphQuad> quads;
        (void)LLFontLayout(*instance, text, flags, width, quads);
        return quads;
    }
    static constexpr uint32_t kId = 7;
    std::unique_ptr<FontInstance> instance;
};

TEST_F(FontTest, KerningPullsPairsTogetherUnlessTurnedOff)
{
    // Two advances of 6 with the pair's -2 make 10; without kerning they stay 12.
    EXPECT_EQ(LLFontMeasure(*instance, "AV", 0), 10);
    EXPECT_EQ(LLFontMeasure(*instance, "AV", kLayoutNoKerning), 12);
    const std::vector<GlyphQuad> quads = Layout("AV");
    ASSERT_EQ(quads.size(), 2u);
    // V starts at 6 - 2 = 4, and its y is its own offset of 1.
    EXPECT_EQ(quads[1].x, 4);
    EXPECT_EQ(quads[1].u, 4);
    EXPECT_EQ(quads[1].y, 1);
    EXPECT_EQ(FontKerning(*instance->font, 'a', 'b'), 0);
    EXPECT_EQ(instance->font->kerning.size(), 1u) << "the pair of adjustment 0 is dropped at the first lookup";
}

TEST_F(FontTest, TextsPastTheLimitProduceNothing)
{
    // The limit is inclusive, and one character more gives no quads at all instead of a shortened
    // text.
    EXPECT_EQ(Layout(std::string(kFontTextLimit, 'a')).size(), kFontTextLimit);
    EXPECT_TRUE(Layout(std::string(kFontTextLimit + 1, 'a')).empty());
}

TEST_F(FontTest, UnknownCharactersDrawTheStandInAndCarriageReturnsNothing)
{
    const std::vector<GlyphQuad> quads = Layout("a#\rb");
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[1].u, 6) << "glyph 181";
    EXPECT_EQ(quads[2].x, 5 + 4) << "the return adds no width";
    EXPECT_EQ(LLFontAdvance(*instance, '\r'), 0);
    EXPECT_EQ(LLFontAdvance(*instance, '#'), 4);
}

TEST_F(FontTest, AlignmentShiftsEachLine)
{
    // Each line is shifted by its own width: "ab" is 5 + 7 = 12 wide, so it moves by 6 or 12, and
    // the a adds its offset of 1. The A below it is 6 wide and moves by 3 or 6.
    const std::pair<uint32_t, int32_t> cases[] = {{0, 1}, {kLayoutCentre, -6 + 1}, {kLayoutRight, -12 + 1}};
    for (const auto& [flags, x] : cases) {
        const std::vector<GlyphQuad> quads = Layout("ab\nA", flags);
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_EQ(quads[0].x, x) << flags;
        EXPECT_EQ(quads[2].y, kLineHeight + 1) << "the second line";
        EXPECT_EQ(quads[2].x, flags == kLayoutCentre ? -3 : (flags == kLayoutRight ? -6 : 0));
    }
}

TEST_F(FontTest, WrappingBreaksAtTheLastSpaceOrBeforeTheCharacterThatCrosses)
{
    std::string words = "ab ab ab";
    // "ab ab" is 12 + 3 + 12 = 27 wide, which just fits; the third word would start at 30, so the
    // space before it becomes the newline. The text is changed in place and keeps its length.
    WrapResult wrap = LLFontWrap(*instance, words, 0, 27);
    EXPECT_EQ(words, "ab ab\nab");
    EXPECT_EQ(wrap.lines, 2u);
    EXPECT_EQ(wrap.widest, 27) << "the first line, without its space";
    EXPECT_EQ(wrap.height, 2 * kLineHeight);

    std::string word = "abababab";
    // With no space to use, a newline is inserted. The characters start at 0, 5, 12, 17 and 24,
    // and 24 is the first start past 20, so the break goes before the fifth and the line itself is
    // 24 wide.
    wrap = LLFontWrap(*instance, word, 0, 20);
    EXPECT_EQ(word, "abab\nabab");
    EXPECT_EQ(wrap.lines, 2u);

    // The same starts apply when layout breaks the line itself, and here the text is left
    // unchanged.
    const std::vector<GlyphQuad> quads = Layout("ababab", 0, 20);
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_EQ(quads[4].y, kLineHeight + 3) << "layout starts a line once the width is passed";
}

TEST_F(FontTest, TheLibraryReportsItsState)
{
    EXPECT_EQ(LLFontInit({}), ErrorCode::FontAlreadyStarted);
    EXPECT_EQ(LLFontUnload(99), ErrorCode::FontNotFound);
    EXPECT_EQ(LLFontCreate(99), nullptr);
    EXPECT_EQ(core::GetLastErrorCode(), ErrorCode::FontNotFound);
    // Selector 0 is the main colour and 1 the second, so 2 is refused and both keep their
    // defaults.
    EXPECT_EQ(FontSetColours(2, 0, 0, 0, 0), ErrorCode::FontBadColour);
    EXPECT_EQ(FontStyle().main.r, 1.0f) << "a bad selector changes nothing";
    EXPECT_EQ(FontStyle().second.a, 0.5f);
    EXPECT_EQ(FontSetColours(1, 0.25f, 0, 0, 1), ErrorCode::Ok);
    EXPECT_EQ(FontStyle().second.r, 0.25f);
    // The font is unloaded while an instance of it is still held; the instance goes before the
    // shutdown below.
    EXPECT_EQ(LLFontUnload(kId), ErrorCode::Ok);
    EXPECT_FALSE(LLFontIsLoaded(kId));
    instance.reset();
    EXPECT_EQ(FontShutdown(), ErrorCode::Ok);
    EXPECT_EQ(FontShutdown(), ErrorCode::FontNotStarted);
    // An instance made by hand needs no running library; layout answers with 0 quads and sets the
    // last error.
    FontInstance orphan;
    std::vector<GlyphQuad> quads;
    EXPECT_EQ(LLFontLayout(orphan, "a", 0, 0, quads), 0u);
    EXPECT_EQ(core::GetLastErrorCode(), ErrorCode::FontNotStarted);
}

TEST_F(FontTest, ThePalettesRampAsTheirTablesSay)
{
    // An entry holds its colour bytes first and its alpha at index 3. The main alphas fit 17 per
    // entry: 7 * 17 = 119 and 15 * 17 = 255.
    EXPECT_EQ(MainClut().entries[7][3], 119);
    EXPECT_EQ(MainClut().entries[15][3], 255);
    EXPECT_EQ(OutlineClut().entries[3][3], 109);
    EXPECT_EQ(OutlineClut().entries[9][3], 255);
    EXPECT_EQ(InlineClut().entries[7][3], 0);
    EXPECT_EQ(InlineClut().entries[12][3], 145);
    EXPECT_EQ(InlineClut().entries[12][0], 255) << "colour bytes are all 255";
}

TEST_F(FontTest, DamagedFontsAreRefusedWhole)
{
    // Holds a function and not the bytes, so that decoding and loading each get a freshly made
    // font.
    struct Damage {
        const char* what;
        std::function<std::vector<std::byte>()> make;
    };
    const std::vector<Damage> damages{
        {"cut below its header", [] { return std::vector<std::byte>(20); }},
        {"a glyph outside the image",
         [] {
             // The glyph starts at column 6 and is 4 wide, so it would end at 10 in an image of 8;
             // its rows fit.
             return SmallFont({{'A', 4, 6, 6, 0, 6, 0, 0}});
         }},
        {"glyphs out of order",
         [] {
             return SmallFont({{'b', 1, 1, 0, 0, 1, 0, 0}, {'a', 1, 1, 0, 0, 1, 0, 0}});
         }},
        {"a negative kerning count",
         [] {
             return SmallFont({{'a', 1, 1, 0, 0, 1, 0, 0}}, -1);
         }},
        {"a kerning table past the end",
         [] {
             return SmallFont({{'a', 1, 1, 0, 0, 1, 0, 0}}, 1000);
         }},
        {"an image past the end",
         [] {
             std::vector<std::byte> font = SmallFont();
             // The pixels run to the very last byte, so cutting a single one is enough.
             font.resize(font.size() - 1);
             return font;
         }},
    };
    for (const Damage& damage : damages) {
        EXPECT_EQ(DecodeFont(damage.make()), nullptr) << damage.what;
        EXPECT_EQ(FontLoadMemory(50, damage.make()), ErrorCode::FontDamaged) << damage.what;
        // A refused font must not leave its id registered, not even half loaded.
        EXPECT_FALSE(LLFontIsLoaded(50));
    }
}

// World units are pixels: row 0 at the top, and the edges of a quad on the edges of its pixels.
gfx::Matrix4 ScreenProjection(uint32_t width, uint32_t height)
{
    gfx::Matrix4 m;
    // The terms of 1 / width and 1 / height shift everything by half a pixel: x = 0.5 lands on -1
    // and x = width + 0.5 on 1. The negative y scale puts row 0 at the top, and every depth
    // becomes 0.5.
    m.m[0][0] = 2.0f / width;
    m.m[1][1] = -2.0f / height;
    m.m[2][2] = 0;
    m.m[3][0] = -1.0f - 1.0f / width;
    m.m[3][1] = 1.0f + 1.0f / height;
    m.m[3][2] = 0.5f;
    return m;
}

// Adds the three colour bytes and ignores alpha, so the range is 0 to 765.
uint32_t Brightness(uint32_t argb)
{
    return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF);
}

TEST(FontDrawTest, TheStarterFontsDrawKernedReadableText)
{
    test::MakeGlDevice(1, 1);
    test::HiddenApp app{1024, 768};
    // The device has to exist before the buffers, shaders and batcher that are started on it, and
    // before the fonts prepare their textures.
    ASSERT_EQ(D3DAppCreate(app), kAppOk) << app.messages;
    DynamicBuffersEnable();
    DeviceLayerInit();
    RenderRegistryInit(kRegistryPool, kRegistryTables);
    VertexShaderSystemInit(kRegistryPool);
    PrimBatchInit();
    ASSERT_EQ(LLFontInit({}), ErrorCode::Ok);
    const auto where = test::SourceTree() / "content/fonts";
    // The recipes name their typefaces by absolute path, so the test needs these files installed
    // on the machine.
    const std::pair<uint32_t, content::FontRecipe> recipes[] = {
        {1, {"body", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 18, false}},
        {2, {"title", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 32, true}}};
    std::vector<std::unique_ptr<FontInstance>> fonts;
    for (const auto& [id, recipe] : recipes) {
        ASSERT_EQ(FontLoadMemory(id, content::CompileFont(recipe, where)), ErrorCode::Ok);
        fonts.push_back(LLFontCreate(id));
        ASSERT_TRUE(LLFontPrepareTextures(*fonts.back()));
    }
    FontInstance& body = *fonts[0];
    FontInstance& title = *fonts[1];
    // Only compared and not checked against a number, since the amounts depend on the typeface.
    const int32_t kerned = LLFontMeasure(body, "AVAWAY", 0);
    EXPECT_LT(kerned, LLFontMeasure(body, "AVAWAY", kLayoutNoKerning)) << "the face's pairs pull AV and AW together";

    const uint32_t width = app.backBuffer.width;
    const uint32_t height = app.backBuffer.height;
    DevSetTransform(gfx::TransformSlot::Projection, ScreenProjection(width, height));
    // The projection flips y, which also reverses the winding of the quads, so culling is turned
    // off to keep them visible. With lighting off the font's colours arrive unchanged.
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::Lighting), 0);
    SetRenderStateCached(static_cast<uint32_t>(gfx::RenderState::CullMode), static_cast<uint32_t>(gfx::Cull::None));
    SetClearColor(0xFF1C2A3A);
    ASSERT_EQ(DeviceClear(), gfx::Result::Ok);
    ASSERT_EQ(DeviceBeginScene(true), gfx::Result::Ok);
    (void)FontSetColours(0, 1.0f, 0.85f, 0.3f, 1);
    (void)FontSetColours(1, 0, 0, 0, 1);
    // Style colours are shared by all instances, so they are set just before the text they are
    // meant for and changed again for the body.
    ASSERT_EQ(LLFontDraw(title, "FRANCHISE OFFICE", kLayoutCentre, 0, width / 2.0f, 40, 0), ErrorCode::Ok);
    (void)FontSetColours(0, 1, 1, 1, 1);
    FontStyleSet(kStyleDropShadow);
    FontSetShadowOffset(1, 1, 0);
    std::string paragraph = "Week 7: the Harbor City Gulls travel to Pine Ridge. Kerned pairs: "
                            "AV, AW, To, Ty, LT, Yo. Cap room 4,215,000; two roster spots open; the draft "
                            "board is set and the scouts report on Friday.";
    // The line breaks are written into the paragraph, so the draw below passes a width of 0.
    // Wrapped at 600 and drawn from x 200, the text lies about in the columns 200 to 800 that are
    // scanned later.
    const WrapResult wrap = LLFontWrap(body, paragraph, 0, 600);
    EXPECT_GE(wrap.lines, 3u);
    ASSERT_EQ(LLFontDraw(body, paragraph, 0, 0, 200, 120, 0), ErrorCode::Ok);
    // The shadow is library state too and would otherwise carry over to the next line drawn.
    FontStyleClear(kStyleDropShadow);
    ASSERT_EQ(LLFontDraw(body, "Right-aligned: 12-4, 1st in the East", kLayoutRight, 0, 1000, 400, 0), ErrorCode::Ok);
    ASSERT_EQ(DeviceEndScene(), gfx::Result::Ok);
    const std::vector<uint32_t> pixels = test::ReadBack(*app.device);
    ASSERT_EQ(pixels.size(), size_t{width} * height);
    EXPECT_TRUE(test::SaveBmp(test::PictureFolder() / "font_sample.bmp", pixels, width, height));

    // Ink where the text lies, none in the margin; the body text is white on the dark ground.
    uint32_t brightest = 0;
    for (uint32_t y = 120; y < 120 + static_cast<uint32_t>(wrap.height); ++y)
        for (uint32_t x = 200; x < 800; ++x)
            brightest = std::max(brightest, Brightness(pixels[size_t{y} * width + x]));
    // White adds up to 765, so 720 asks for nearly full white. The title's yellow reaches only
    // about 548, so this also shows that the colour change took effect.
    EXPECT_GT(brightest, 3u * 240);
    // This area lies below and left of the text. The mask drops alpha, and what remains must be
    // exactly the clear colour set above.
    for (uint32_t y = 500; y < 700; ++y)
        for (uint32_t x = 0; x < 150; x += 7)
            ASSERT_EQ(pixels[size_t{y} * width + x] & 0xFFFFFF, 0x1C2A3Au);

    // The instances go first, while the font library and the device layer are still running.
    fonts.clear();
    EXPECT_EQ(FontShutdown(), ErrorCode::Ok);
    PrimBatchShutdown();
    RenderRegistryFree();
    DynamicBuffersShutdown();
    DeviceLayerShutdown();
}

}  // namespace
