// Letterings found by name in a texture image: the compiled jersey letterings give a font whose glyphs are the
// description's characters and which draws a name; a name that is absent, or a picture that is not indexed, gives
// no font; and a names block whose name runs off its end names nothing.
#include "content/common/texture_image.h"
#include "core/image/memory_image.h"
#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "render/textures/text_texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using render::IndexedImage;
using render::TextFont;
using render::TextFontDescription;

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector rather than an
// error, so the caller has to notice it.
std::vector<std::byte> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::byte> bytes(text.size());
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

class Lettering : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 8 << 20}), core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({8, 0}), core::ErrorCode::Ok);
        // The bytes are kept in a member so that they outlive the pack opened over them.
        file_ = ReadFile(std::filesystem::path(STRANDEL_DATA_DIR) / "lettering.dat");
        pack_ = core::ResOpenMemory(file_, "lettering.dat");
        ASSERT_NE(pack_, nullptr) << "the content build writes lettering.dat";
        pictures_ = Item(0);
    }
    void TearDown() override
    {
        // gtest runs TearDown even when SetUp stopped at a failed assertion, so the pack may still
        // be null here.
        if (pack_)
            (void)core::ResClose(pack_);
        (void)core::ResShutdown();
        core::MemShutdown();
    }
    // Copies one item of the pack into a buffer of exactly its size. A failed load is reported
    // with EXPECT, since ASSERT cannot be used in a function that returns a value, and the zeroed
    // buffer is returned.
    std::vector<std::byte> Item(uint32_t item)
    {
        std::vector<std::byte> bytes(core::ResGetItemSize(pack_, item));
        EXPECT_NE(core::ResLoadItemInto(pack_, item, bytes), nullptr);
        return bytes;
    }
    /// The description item: the characters, then row height, space, spacing, border and alignment.
    TextFontDescription Description(uint32_t item)
    {
        const std::vector<std::byte> bytes = Item(item);
        std::istringstream text(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        TextFontDescription description;
        // The characters take the whole first line, so a space among them would be kept. The
        // numbers after it are separated by white space.
        std::getline(text, description.characters);
        // The border is read through a wider type because a stream extracts a uint8_t as a
        // character: the text 7 would give 55, the code of that digit.
        uint32_t border = 0;
        text >> description.rowHeight >> description.spaceWidth >> description.spacing >> border >>
            description.alignment;
        description.borderIndex = static_cast<uint8_t>(border);
        return description;
    }
    std::vector<std::byte> file_;
    core::ResFileT* pack_ = nullptr;
    // The images opened in the tests are views of these bytes, so the fixture keeps them for the
    // length of the test.
    std::vector<std::byte> pictures_;
};

TEST_F(Lettering, TheJerseyNameIsFoundByNameAndDrawsAName)
{
    const std::optional<core::MemoryImage> image = core::MemoryImage::Open(core::ByteView::ReadOnly(pictures_));
    ASSERT_TRUE(image);
    // The lower-case spelling is deliberate test input, and the index shows that this lettering is
    // the second texture in the image.
    EXPECT_EQ(image->FindTexture("jerseynumber"), 1u) << "names are matched ignoring case";
    const TextFontDescription description = Description(1);
    ASSERT_EQ(description.characters, "ABCDEFGHIJKLMNOPQRSTUVWXYZ.-'");
    TextFont font;
    IndexedImage atlas;
    ASSERT_TRUE(render::FontByName(font, description, *image, "JerseyName", atlas));
    // The 26 letters and three marks must give 29 glyphs. A glyph missed or split in the atlas
    // would change the number.
    EXPECT_EQ(font.glyphs.size(), description.characters.size()) << "every character's glyph is found by its ink";
    EXPECT_NE(font.characterMap['W'], render::kNoTextGlyph);
    // The description has capitals only, and a small letter is not mapped to its capital. That is
    // why the name drawn below is in capitals.
    EXPECT_EQ(font.characterMap['a'], render::kNoTextGlyph);
    render::TextTexture texture{128, 32, 1, {}, false};
    EXPECT_GT(render::TextRender(font, texture, "SMITH"), 0u);
    EXPECT_TRUE(std::ranges::any_of(texture.image, [](uint8_t index) { return index >= 8; }))
        << "the name's ink is in the texture";
}

TEST_F(Lettering, AnAbsentNameOrAFullColourPictureGivesNoFont)
{
    const std::optional<core::MemoryImage> image = core::MemoryImage::Open(core::ByteView::ReadOnly(pictures_));
    ASSERT_TRUE(image);
    TextFont font;
    IndexedImage atlas;
    // The description is the one that works in the test above, so the absent name is the one thing
    // that can cause the refusal.
    EXPECT_FALSE(render::FontByName(font, Description(1), *image, "SHOULDERNAME", atlas));
    EXPECT_TRUE(atlas.pixels.empty()) << "the atlas is left untouched";

    // The pixels are given as ARGB colours, which makes this a full-colour picture and not an
    // indexed one.
    const content::Picture colour{2, 1, {0xFF000000, 0xFFFFFFFF}, {}, {}};
    const std::vector<std::string> names{"PLAIN"};
    const std::vector<std::byte> bytes = content::TextureImage(std::span(&colour, 1), names);
    const std::optional<core::MemoryImage> plain = core::MemoryImage::Open(core::ByteView::ReadOnly(bytes));
    ASSERT_TRUE(plain);
    // Shows that the name itself can be read, so the refusal on the next line comes from the kind
    // of picture and not from a failed search.
    EXPECT_EQ(plain->TextureName(0), "PLAIN");
    EXPECT_FALSE(render::FontByName(font, Description(1), *plain, "PLAIN", atlas));
}

// The image is built in memory, so this test needs neither the heap nor the pack of the fixture.
TEST(TextureNames, ANameThatRunsOffItsBlockNamesNothing)
{
    const content::Picture colour{1, 1, {0xFF000000}, {}, {}};
    const std::vector<std::string> names{"EDGE"};
    std::vector<std::byte> bytes = content::TextureImage(std::span(&colour, 1), names);
    ASSERT_EQ(bytes.back(), std::byte{0}) << "the names block ends the image, with the name's terminator";
    // Overwrites the terminator, so the name now reads EDGEX up to the last byte of the image with
    // nothing to end it.
    bytes.back() = std::byte{'X'};
    const std::optional<core::MemoryImage> image = core::MemoryImage::Open(core::ByteView::ReadOnly(bytes));
    // The damaged name does not stop the image from opening; it is the lookups that must refuse
    // it.
    ASSERT_TRUE(image);
    EXPECT_EQ(image->TextureName(0), std::nullopt);
    // Searching for the very letters that stand there must also fail, since a name without an end
    // within its block does not count as a name.
    EXPECT_EQ(image->FindTexture("EDGEX"), std::nullopt);
    EXPECT_EQ(image->TextureName(1), std::nullopt) << "past the count";
}

}  // namespace
