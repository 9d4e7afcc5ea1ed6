// Image libraries over real resource files: pictures made on first use and dropped after the last release, every
// item made at open, background reads whose pictures appear only on the next poll, and one item of a pack opened
// as a library of its own; and the menus' compiled picture files, opened as the running parts of the game open them.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/image/memory_image.h"
#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "core/resource/resource_writer.h"
#include "support/franchise/franchise_fixture.h"
#include "ui/movie/image_library.h"

namespace {

// Copies the characters without a terminator, so "red" becomes three bytes. Zero bytes inside the
// text are kept, which lets ReadDataFile pass binary contents through here.
std::vector<std::byte> Bytes(const std::string& text)
{
    std::vector<std::byte> bytes(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        bytes[i] = static_cast<std::byte>(text[i]);
    return bytes;
}

// Builds a resource file in memory. An item's number is its position in the list, and a result of
// 0 from the writer counts as a failed add.
std::vector<std::byte> ResourceFile(const std::vector<std::vector<std::byte>>& items)
{
    core::ResWriter writer = core::ResWriterCreate({static_cast<uint16_t>(items.size())});
    for (const auto& item : items)
        EXPECT_GT(core::ResWriterAddItem(writer, {}, item, 0), 0u);
    return core::ResWriterFinish(writer);
}

// Gives each test a fresh heap, resource system and set of in-memory files, with one closed
// library to open.
class ImageLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 8 << 20}), core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({8, 0}), core::ErrorCode::Ok);
        files_["pics.dat"] = ResourceFile({Bytes("red"), Bytes("green"), Bytes("blue")});
        // The whole of pics.dat becomes item 1 of the pack, so it must be built first. Item 0 is
        // plain text, which serves as the item that cannot be opened as a library.
        files_["pack.dat"] = ResourceFile({Bytes("other"), files_["pics.dat"]});
    }
    void TearDown() override
    {
        // The member is destroyed only after TearDown, when the heap is gone, so its pictures are
        // dropped here while the resource system and heap still run.
        library_.Close();
        (void)core::ResShutdown();
        core::MemShutdown();
    }
    // The reader holds a pointer to the fixture and hands out copies, so the stored files are
    // never changed by a library.
    ui::UiFileReader Reader()
    {
        return [this](std::string_view name) -> std::optional<std::vector<std::byte>> {
            // A lookup with [] would add an empty file under the missing name instead of reporting
            // that there is none.
            const auto it = files_.find(std::string(name));
            if (it == files_.end())
                return std::nullopt;
            return it->second;
        };
    }
    // Gives an empty string when the picture is not made, so tests that care about absence ask
    // Image for null instead.
    std::string ImageText(uint32_t item) const
    {
        const ui::UiLibraryImage* image = library_.Image(item);
        if (!image)
            return "";
        return std::string(reinterpret_cast<const char*>(image->bytes.data()), image->bytes.size());
    }

    std::map<std::string, std::vector<std::byte>> files_;
    ui::UiImageLibrary library_;
    // Library number and item of each picture made, in order, filled by the load hook of the first
    // test.
    std::vector<std::pair<int32_t, uint32_t>> loaded_;
};

TEST_F(ImageLibraryTest, APictureIsMadeOnFirstUseAndDroppedAfterTheLastRelease)
{
    const auto hook = [this](int32_t number, uint32_t item, const ui::UiLibraryImage&) {
        loaded_.emplace_back(number, item);
    };
    // The number 4 is only a label for the library here; it comes back in the hook's pair {4, 1}.
    ASSERT_TRUE(library_.Open(4, "pics.dat", ui::UiImageLibraryKind::OnFirstUse, 0, Reader(), hook));
    EXPECT_EQ(library_.ItemCount(), 3u);
    EXPECT_EQ(library_.Image(1), nullptr);
    // Two uses of one item: the count goes 2, 1, 0 over the releases below, and the picture lasts
    // until it reaches 0.
    library_.Acquire(1);
    library_.Acquire(1);
    EXPECT_EQ(ImageText(1), "green");
    EXPECT_EQ(loaded_, (std::vector<std::pair<int32_t, uint32_t>>{{4, 1}})) << "made once, for the first use";
    library_.Release(1);
    EXPECT_EQ(ImageText(1), "green") << "one use is left";
    library_.Release(1);
    EXPECT_EQ(library_.Image(1), nullptr);
    // The count stays at 0 rather than falling to -1, so a later acquire would still start from
    // nothing.
    library_.Release(1);
    EXPECT_EQ(library_.Uses(1), 0) << "a release past zero does nothing";
    library_.Acquire(7);
    EXPECT_EQ(library_.Uses(7), 0) << "an item past the file is not there";
}

TEST_F(ImageLibraryTest, KindsDecideWhenPicturesAreMade)
{
    // Nothing is acquired in this part: the pictures are there, each with a use of 1, because
    // opening took that use itself.
    ASSERT_TRUE(library_.Open(0, "pics.dat", ui::UiImageLibraryKind::AllAtOpen, 0, Reader()));
    EXPECT_EQ(ImageText(0) + ImageText(1) + ImageText(2), "redgreenblue");
    EXPECT_EQ(library_.Uses(2), 1);

    ASSERT_TRUE(library_.Open(1, "pics.dat", ui::UiImageLibraryKind::Background, 0, Reader()));
    EXPECT_EQ(library_.Image(0), nullptr) << "reopening closed the earlier file and its pictures";
    // The acquire only starts the read. The item stays in Loading, without a picture, until Poll
    // finishes it.
    library_.Acquire(2);
    EXPECT_EQ(library_.Image(2), nullptr) << "a background read does not make the picture in the acquire";
    EXPECT_EQ(library_.LoadState(2), ui::UiImageLoadState::Loading);
    library_.Poll();
    EXPECT_EQ(ImageText(2), "blue");
    EXPECT_EQ(library_.LoadState(2), ui::UiImageLoadState::Idle);
    // The use is back at 0 before the poll, so the completed read has nobody to serve and makes no
    // picture.
    library_.Acquire(0);
    library_.Release(0);
    library_.Poll();
    EXPECT_EQ(library_.Image(0), nullptr) << "a read released before it completed is abandoned";

    // For this kind the argument before the reader picks the item inside the pack; item 1 is the
    // copy of pics.dat.
    ASSERT_TRUE(library_.Open(2, "pack.dat", ui::UiImageLibraryKind::PackItem, 1, Reader()));
    EXPECT_EQ(library_.ItemCount(), 3u) << "the pack's item is itself a file of pictures";
    library_.Acquire(0);
    EXPECT_EQ(ImageText(0), "red");
}

TEST_F(ImageLibraryTest, AMissingFileOrItemLeavesTheLibraryClosed)
{
    // Three ways to fail: no such file, item 9 of a pack that has two, and an item holding only
    // the text "other". None may leave a half-open library behind.
    EXPECT_FALSE(library_.Open(3, "absent.dat", ui::UiImageLibraryKind::OnFirstUse, 0, Reader()));
    EXPECT_FALSE(library_.Open(3, "pack.dat", ui::UiImageLibraryKind::PackItem, 9, Reader()));
    EXPECT_FALSE(library_.Open(3, "pack.dat", ui::UiImageLibraryKind::PackItem, 0, Reader()))
        << "an item that is not a resource file";
    EXPECT_EQ(library_.Kind(), ui::UiImageLibraryKind::Closed);
    EXPECT_EQ(library_.Number(), ui::kNoLibraryNumber);
}

/// The compiled data files beside the game.
std::optional<std::vector<std::byte>> ReadDataFile(std::string_view name)
{
    // Binary mode keeps the bytes exactly as stored, with no translation of line ends on platforms
    // that do it.
    std::ifstream in(test::DataDir() / name, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    return Bytes(text);
}

// Pixels are stored row by row from the top left, so in a picture 4 wide At(1, 2) reads word 9.
// The caller must keep x and y inside the picture, and must not ask an empty one.
struct Pixels {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint32_t> argb;
    [[nodiscard]] uint32_t At(uint32_t x, uint32_t y) const { return argb[size_t{y} * width + x]; }
};

/// The single texture of a library picture, as 0xAARRGGBB words; empty when it is not one texture of 32-bit pixels.
Pixels PictureOf(const ui::UiImageLibrary& library, uint32_t item)
{
    const ui::UiLibraryImage* image = library.Image(item);
    if (!image)
        return {};
    const std::optional<core::MemoryImage> package = core::MemoryImage::Open(core::ByteView::ReadOnly(image->bytes));
    constexpr uint16_t kArgb32 = 32;
    if (!package || package->TextureCount() != 1)
        return {};
    const std::optional<core::MemImageEntry> entry = package->Entry(0);
    // The length must match exactly, which also makes the copy below fit: 64 by 32 pixels need
    // 8192 bytes, or 2048 words.
    if (!entry || entry->pixelFormat != kArgb32 || entry->storedLength != 4u * entry->width * entry->height)
        return {};
    Pixels pixels{entry->width, entry->height, std::vector<uint32_t>(size_t{entry->width} * entry->height)};
    // The pixels are copied out, so the result stays usable after the library drops the picture or
    // opens another file.
    std::memcpy(pixels.argb.data(), entry->data.Address(), entry->storedLength);
    return pixels;
}

TEST_F(ImageLibraryTest, TheMenusPictureFilesOpenAsEachPartOfTheGameOpensThem)
{
    // The four libraries of the shared file, each a file of pictures inside one item.
    for (uint32_t item = 0; item < 4; ++item) {
        // Each pass reopens the same library, which closes the one before, so the pictures
        // acquired in the loop need no release.
        ASSERT_TRUE(library_.Open(0, "ui_all.dat", ui::UiImageLibraryKind::PackItem, item, ReadDataFile)) << item;
        ASSERT_GT(library_.ItemCount(), 0u) << item;
        for (uint32_t picture = 0; picture < library_.ItemCount(); ++picture) {
            library_.Acquire(picture);
            EXPECT_FALSE(PictureOf(library_, picture).argb.empty()) << "library " << item << ", picture " << picture;
        }
    }
    EXPECT_FALSE(library_.Open(0, "ui_all.dat", ui::UiImageLibraryKind::PackItem, 4, ReadDataFile))
        << "only four libraries";
    // The front end holds two libraries of the one file at once.
    ui::UiImageLibrary other;
    // Both libraries must stay open together here, which is why a second object is used instead of
    // reopening the first.
    ASSERT_TRUE(library_.Open(0, "ui_all.dat", ui::UiImageLibraryKind::PackItem, 0, ReadDataFile));
    ASSERT_TRUE(other.Open(1, "ui_all.dat", ui::UiImageLibraryKind::PackItem, 1, ReadDataFile))
        << "the second library is given its own item, not the first one's";
    // The counts tell the two items apart: had the second open been served item 0 again, they
    // would be equal.
    EXPECT_NE(other.ItemCount(), library_.ItemCount()) << "the shared and front-end libraries differ";
    other.Close();

    // The team files: an item for no team, then one for each of the league's 32 team ids.
    constexpr uint32_t kTeamItems = 33;
    for (const char* file : {"ui_sliv.dat", "ui_tmlo.dat", "ui_hlmt.dat"}) {
        ASSERT_TRUE(library_.Open(3, file, ui::UiImageLibraryKind::OnFirstUse, 0, ReadDataFile)) << file;
        EXPECT_EQ(library_.ItemCount(), kTeamItems) << file;
        // Item 0 belongs to no team, so items 1 and 2 are the first two that carry team colours.
        library_.Acquire(1);
        library_.Acquire(2);
        const Pixels first = PictureOf(library_, 1);
        const Pixels second = PictureOf(library_, 2);
        // An unreadable first picture would be empty and so still differ from the second, letting
        // the comparison below pass for the wrong reason.
        ASSERT_FALSE(first.argb.empty()) << file;
        EXPECT_NE(first.argb, second.argb) << file << ": teams of other colours look different";
    }
    // The badge and the helmet are round, so their corners are clear and their middles are not.
    for (const char* file : {"ui_tmlo.dat", "ui_hlmt.dat"}) {
        ASSERT_TRUE(library_.Open(3, file, ui::UiImageLibraryKind::OnFirstUse, 0, ReadDataFile));
        library_.Acquire(5);
        const Pixels picture = PictureOf(library_, 5);
        // Stops before At would index an empty picture.
        ASSERT_FALSE(picture.argb.empty()) << file;
        // The top byte is alpha: 0 is fully clear, 0xFF fully opaque.
        EXPECT_EQ(picture.At(0, 0) >> 24, 0u) << file;
        // The sample is on the middle column, a third of the way down: (32, 21) in a picture of 64
        // by 64.
        EXPECT_EQ(picture.At(picture.width / 2, picture.height / 3) >> 24, 0xFFu) << file;
    }
}

}  // namespace
