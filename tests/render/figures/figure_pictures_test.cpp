// The compiled figure pictures: every item of a file is the same size, so that any item fits the memory a slot takes
// from its first; the slots' defaults, the garments' pieces, the numbered faces and the hair table's pictures are
// where the figures look for them; and a face keeps the plain corner that the head's sides and back show.
#include "core/byte_view.h"
#include "core/image/memory_image.h"
#include "core/memory/heap.h"
#include "core/resource/resource_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Reads a whole data file into memory. One that cannot be opened gives an empty vector and no
// failure here; reporting it is left to the assertions in SetUp.
std::vector<std::byte> ReadData(const char* name)
{
    std::ifstream in(std::filesystem::path(STRANDEL_DATA_DIR) / name, std::ios::binary);
    const std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

class FigurePictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 8 << 20}), core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({4, 0}), core::ErrorCode::Ok);
        // The bytes are members, since the resource files are opened on them and are read until
        // TearDown closes them.
        bodyBytes_ = ReadData("skivor_tx.dat");
        faceBytes_ = ReadData("skivface.dat");
        body_ = core::ResOpenMemory(bodyBytes_, "skivor_tx.mem");
        faces_ = core::ResOpenMemory(faceBytes_, "skivface.mem");
        ASSERT_NE(body_, nullptr) << "skivor_tx.dat was not compiled";
        ASSERT_NE(faces_, nullptr) << "skivface.dat was not compiled";
    }
    void TearDown() override
    {
        (void)core::ResClose(faces_);
        (void)core::ResClose(body_);
        (void)core::ResShutdown();
        core::MemShutdown();
    }
    std::vector<std::byte> bodyBytes_, faceBytes_;
    core::ResFileT* body_ = nullptr;
    core::ResFileT* faces_ = nullptr;
};

TEST_F(FigurePictures, EveryItemOfAFileHasOneSizeSoThatAnyFitsItsSlot)
{
    for (core::ResFileT* file : {body_, faces_}) {
        // Collects the distinct sizes. A size of 0 is passed over as a number without a picture; a
        // file with no pictures at all would leave the set empty and fail too.
        std::set<uint32_t> sizes;
        for (uint32_t item = 0; item < core::ResItemCount(file); ++item)
            if (const uint32_t size = core::ResGetItemSize(file, item); size != 0)
                sizes.insert(size);
        EXPECT_EQ(sizes.size(), 1u);
    }
}

TEST_F(FigurePictures, TheFiguresFindTheirPicturesByNumberAndByName)
{
    // The slots' defaults and the extras all figures share, at their numbers.
    for (uint32_t item : {84u, 81u, 82u, 83u, 85u, 51u, 62u, 57u, 6u, 15u, 124u, 97u, 73u, 86u, 123u, 80u, 160u})
        EXPECT_NE(core::ResGetItemSize(body_, item), 0u) << "item " << item;
    for (uint32_t team = 0; team < 16; ++team) {
        // Decals lie at a base plus the team number: 87 to 102 for chests, 124 to 139 for sleeves.
        EXPECT_NE(core::ResGetItemSize(body_, 87 + team), 0u) << "chest decal " << team;
        EXPECT_NE(core::ResGetItemSize(body_, 124 + team), 0u) << "sleeve decal " << team;
    }
    // Item 0 counts as found, so the check is for 0 or more; a name that the file lacks gives -1.
    for (const char* name : {"SKIVORTEX_POLO_TSHIRT", "SKIVORTEX_SUIT_JACKET", "SKIVORTEX_BASE_SLEEVE",
                             "SKIVORTEX_SLACKS_PANTLEGS", "SKIVORTEX_CAP_HAT", "SKIVORTEX_SNEAKER_SHOES"})
        EXPECT_GE(core::ResFindItem(body_, name), 0) << name;
    EXPECT_EQ(core::ResFindItem(body_, "SKIVORTEX_NONE_SHORTS"), -1) << "a garment without a texture word has none";
    for (uint32_t item : {0u, 187u, 340u, 141u, 141u + 39u, 141u + 45u})
        EXPECT_NE(core::ResGetItemSize(faces_, item), 0u) << "item " << item;
    for (const char* name : {"SHORT", "BALD", "BROWTHIN", "BROWFAIR"})
        EXPECT_GE(core::ResFindItem(faces_, name), 0) << name;
}

TEST_F(FigurePictures, AFaceKeepsThePlainCornerThatTheHeadsSidesShow)
{
    for (uint32_t item : {0u, 141u, 160u}) {
        std::vector<std::byte> image(core::ResGetItemSize(faces_, item));
        ASSERT_EQ(core::ResReadItem(faces_, item, image), core::ErrorCode::Ok);
        // The image is relocated in place before it is opened, and the buffer has to stand for as
        // long as entry is read.
        ASSERT_EQ(core::RelocateMemoryImage(core::ByteView(std::span(image))), core::ErrorCode::Ok);
        const auto opened = core::MemoryImage::Open(core::ByteView(std::span(image)));
        ASSERT_TRUE(opened);
        const auto entry = opened->Entry(0);
        ASSERT_TRUE(entry);
        // The width serves for both measures: the picture is taken to be square, with one byte for
        // each pixel.
        const uint32_t side = entry->width;
        // The first pixel of the last row gives the value to compare with, so the test needs no
        // fixed number for the plain colour.
        const uint8_t plain = entry->data.U8((side - 1) * side);
        // The corner is the last eighth of the rows by the first eighth of the columns: with a
        // side of 128, rows 112 to 127 and columns 0 to 15, which is 256 pixels.
        for (uint32_t y = side - side / 8; y < side; ++y)
            for (uint32_t x = 0; x < side / 8; ++x)
                EXPECT_EQ(entry->data.U8(y * side + x), plain) << "face " << item << " at " << x << "," << y;
    }
}

}  // namespace
