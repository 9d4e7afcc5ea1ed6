/*
 * Builds small memory image packages byte by byte and checks how they are opened, read, relocated,
 * refused when damaged, turned into images and copied. PackageBuilder collects textures, levels
 * and palettes in flat lists, and Build writes them out as one block whose offsets count from its
 * start. The tests open that block through MemoryImage or pass it to the Img functions, after
 * patching single fields where a case needs it. A ByteView looks into the vector's storage, so it
 * has to be made again once the vector has grown. The fixture starts the image module before each
 * test and shuts it down afterwards.
 */
#include "core/image/image_record.h"

#include "core/codec/codec_registry.h"

#include "core/image/memory_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace core {
namespace {

/// Lays out a package by hand: header, texture records, entries and palettes, each entry's data after it.
class PackageBuilder {
public:
    // One entry of the package. The builder does not compare the data with the width, height and
    // format, so a test can store an empty level or a compressed stream.
    struct Level {
        uint16_t width;
        uint16_t height;
        uint16_t format;
        std::vector<std::byte> data;
    };

    PackageBuilder(ChunkTag tag, uint16_t version) : tag_(tag), version_(version) {}

    void AddTexture(std::vector<Level> levels, std::optional<std::vector<std::byte>> palette = std::nullopt)
    {
        // The indices are taken before the lists grow, so they name the first item about to be
        // added. After a texture with two levels, the next one gets first = 2. Without a palette
        // the palette index means nothing, and hasPalette is false.
        textures_.push_back({static_cast<uint16_t>(levels_.size()), static_cast<uint16_t>(levels.size()),
                             palette.has_value(), static_cast<uint16_t>(palettes_.size())});
        for (Level& level : levels)
            levels_.push_back(std::move(level));
        if (palette)
            palettes_.push_back(std::move(*palette));
    }

    // Writes the header, the texture table, the entries and the palettes in that order. Each
    // table's offset goes into the header just before the table is appended, when the current size
    // of the block is its position.
    std::vector<std::byte> Build() const
    {
        std::vector<std::byte> bytes(kMemImageHeaderSize);
        // Usable only until the first Grow below, which may move the storage; later header writes
        // make a new view.
        ByteView view(bytes);
        std::memcpy(bytes.data(), tag_.data(), 4);
        view.SetU16(kMemImageVersionAt, version_);
        // Stores the channel order 3, 2, 1, 0, which the tests expect back from Channels() and
        // from a created image.
        for (uint8_t c = 0; c < 4; ++c)
            view.SetU8(kMemImageChannelsAt + c, static_cast<uint8_t>(3 - c));
        view.SetU16(kMemImageTextureCountAt, static_cast<uint16_t>(textures_.size()));
        view.SetU16(kMemImageEntryCountAt, static_cast<uint16_t>(levels_.size()));
        view.SetU16(kMemImagePaletteCountAt, static_cast<uint16_t>(palettes_.size()));
        view.SetU32(kMemImageTexturesAt, static_cast<uint32_t>(bytes.size()));
        for (const Texture& texture : textures_) {
            // Grow has to run before the view is taken, since the record does not exist until
            // then.
            const size_t at = Grow(bytes, kMemImageTextureSize);
            const ByteView record = ByteView(bytes).Sub(at, kMemImageTextureSize);
            record.SetU16(0, texture.hasPalette);
            record.SetU16(2, texture.levels);
            record.SetU16(4, texture.first);
            record.SetU16(8, texture.palette);
        }
        // Packages with the fixed tag, and others from version 2 on, keep their records side by
        // side as an array. The rest are chains in which each record is followed by its own data.
        const bool array = tag_ == kTagFixedMemoryImage || version_ >= 2;
        ByteView(bytes).SetU32(kMemImageEntriesAt, static_cast<uint32_t>(bytes.size()));
        // The callback fills in one record and returns the bytes that belong to it; WriteData
        // calls it twice for each record.
        WriteRecords(bytes, levels_.size(), kMemImageEntrySize, array, [&](size_t i, ByteView record, uint32_t data) {
            record.SetU16(kEntryWidthAt, levels_[i].width);
            record.SetU16(kEntryHeightAt, levels_[i].height);
            record.SetU16(kEntryFormatAt, levels_[i].format);
            record.SetU32(kEntryStoredAt, static_cast<uint32_t>(levels_[i].data.size()));
            record.SetU32(kEntryDataAt, data);
            return std::span<const std::byte>(levels_[i].data);
        });
        ByteView(bytes).SetU32(kMemImagePalettesAt, static_cast<uint32_t>(bytes.size()));
        WriteRecords(bytes, palettes_.size(), kMemImagePaletteSize, array,
                     [&](size_t i, ByteView record, uint32_t data) {
                         record.SetU16(kPaletteFormatAt, static_cast<uint16_t>(PaletteFormat::Bits32));
                         record.SetU32(kPaletteLengthAt, static_cast<uint32_t>(palettes_[i].size()));
                         record.SetU32(kPaletteDataAt, data);
                         return std::span<const std::byte>(palettes_[i]);
                     });
        return bytes;
    }

private:
    struct Texture {
        uint16_t first;
        uint16_t levels;
        bool hasPalette;
        uint16_t palette;
    };

    /// Records one after another with their data behind them all (arrays), or each record followed by its data.
    template <typename Fill>
    static void WriteRecords(std::vector<std::byte>& bytes, size_t count, uint32_t size, bool array, Fill fill)
    {
        // Holds offsets rather than pointers, because the vector may move whenever it grows. For
        // two levels a chain gives record 0, data 0, record 1, data 1, while an array gives record
        // 0, record 1, data 0, data 1.
        std::vector<size_t> records;
        for (size_t i = 0; i < count; ++i) {
            records.push_back(Grow(bytes, size));
            if (!array)
                WriteData(bytes, i, records[i], size, fill);
        }
        for (size_t i = 0; array && i < count; ++i)
            WriteData(bytes, i, records[i], size, fill);
    }

    template <typename Fill>
    static void WriteData(std::vector<std::byte>& bytes, size_t i, size_t record, uint32_t size, Fill fill)
    {
        // The first call serves to learn the data, with 0 standing in for its offset. Once the
        // data has its place, the second call writes the record again with the real offset,
        // through a new view because Grow may have moved the bytes.
        const std::span<const std::byte> data = fill(i, ByteView(bytes).Sub(record, size), 0);
        // Rounds the space up to a multiple of four: 6 bytes take 8, 12 stay 12. The stored length
        // in the record remains the unrounded one. Empty data takes no space, and its offset is
        // then the current end of the block.
        const size_t at = Grow(bytes, (data.size() + 3) / 4 * 4);
        std::ranges::copy(data, bytes.begin() + static_cast<ptrdiff_t>(at));
        (void)fill(i, ByteView(bytes).Sub(record, size), static_cast<uint32_t>(at));
    }

    // Appends zeroed bytes and returns the offset of the first one. Views and pointers into the
    // vector made earlier must not be used afterwards.
    static size_t Grow(std::vector<std::byte>& bytes, size_t count)
    {
        const size_t at = bytes.size();
        bytes.resize(at + count);
        return at;
    }

    ChunkTag tag_;
    uint16_t version_;
    std::vector<Texture> textures_;
    std::vector<Level> levels_;
    std::vector<std::vector<std::byte>> palettes_;
};

// The values climb by 7 and wrap at 256, so neighbouring bytes differ and a shifted copy is
// noticed. Pattern(48, 1) begins 1, 8, 15, 22, 29.
std::vector<std::byte> Pattern(size_t count, uint8_t start)
{
    std::vector<std::byte> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::byte>(start + i * 7);
    return bytes;
}

// Variables in a test body are destroyed before TearDown runs, so the images made there are gone
// when the module shuts down.
class MemoryImageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(ImgInit(MemHeapId::Main, 1), ErrorCode::Ok); }
    void TearDown() override { ASSERT_EQ(ImgShutdown(), ErrorCode::Ok); }
};

TEST_F(MemoryImageTest, ChainedEntriesAreFoundAndRead)
{
    // Version 0 with this tag gives the chained layout, where finding entry 1 means getting past
    // the data of entry 0.
    PackageBuilder builder(kTagMemoryImage, 0);
    builder.AddTexture({{4, 4, 3, Pattern(48, 1)}, {2, 2, 3, Pattern(12, 2)}});
    builder.AddTexture({{8, 2, 1, Pattern(16, 3)}, {0, 0, 1, {}}}, Pattern(1024, 4));
    std::vector<std::byte> bytes = builder.Build();
    const std::optional<MemoryImage> package = MemoryImage::Open(ByteView(bytes));
    ASSERT_TRUE(package);
    EXPECT_EQ(package->TextureCount(), 2);
    EXPECT_EQ(package->EntryCount(), 4);
    const MemImageEntry second = *package->Entry(1);
    EXPECT_EQ(second.width, 2);
    EXPECT_TRUE(std::ranges::equal(second.data.Bytes(), Pattern(12, 2)));
    EXPECT_EQ(package->Entry(3)->data.Size(), 0u) << "an entry of stored length 0 has no data";
    // The four entries have the indices 0 to 3.
    EXPECT_FALSE(package->Entry(4));
    EXPECT_FALSE(package->Record16(0)) << "version 0 has no records";
    EXPECT_EQ(package->Channels(), (std::array<uint8_t, 4>{3, 2, 1, 0}));
}

TEST_F(MemoryImageTest, RelocatingMarksOnceAndChangesNothingElse)
{
    PackageBuilder builder(kTagFixedMemoryImage, 1);
    builder.AddTexture({{4, 4, 3, Pattern(48, 1)}});
    std::vector<std::byte> bytes = builder.Build();
    std::vector<std::byte> before = bytes;
    ASSERT_EQ(RelocateMemoryImage(ByteView(bytes)), ErrorCode::Ok);
    EXPECT_EQ(ByteView(bytes).U16(kMemImageFlagsAt), kMemImageRelocated);
    // The expected block is the original with only the flag set by hand, so comparing whole
    // vectors shows that no other byte changed. The second relocation has to leave the same bytes.
    ByteView(before).SetU16(kMemImageFlagsAt, kMemImageRelocated);
    EXPECT_EQ(bytes, before);
    ASSERT_EQ(RelocateMemoryImage(ByteView(bytes)), ErrorCode::Ok);
    EXPECT_EQ(bytes, before);

    std::vector<std::byte> other = bytes;
    // With a foreign tag the call still reports Ok but does not touch the block; the flag seen
    // below was already set in the copy.
    other[0] = std::byte{'Z'};
    EXPECT_EQ(RelocateMemoryImage(ByteView(other)), ErrorCode::Ok);
    EXPECT_EQ(ByteView(other).U16(kMemImageFlagsAt), kMemImageRelocated) << "left as it was";
}

TEST_F(MemoryImageTest, FixedEntriesOfLengthZeroLeadToTheirSubTable)
{
    PackageBuilder builder(kTagFixedMemoryImage, 1);
    builder.AddTexture({{4, 4, 3, Pattern(48, 1)}, {0, 0, 3, {}}});
    std::vector<std::byte> bytes = builder.Build();
    // A sub-table with two offsets, both to the first level's data.
    const uint32_t table = static_cast<uint32_t>(bytes.size());
    // Makes room for the count and the two offsets. The view on the next line is taken only after
    // this resize.
    bytes.resize(bytes.size() + 64);
    ByteView view(bytes);
    view.SetU32(table, 2);
    const uint32_t firstData = MemoryImage::Open(view)->Entry(0)->record.U32(kEntryDataAt);
    // The first target is the start of the level's data and the second lies four bytes further on,
    // so byte 0 of target 1 must be Pattern(48, 1)[4], which is 1 + 4 * 7 = 29.
    view.SetU32(table + kSubTableFirstOffsetAt, firstData);
    view.SetU32(table + kSubTableFirstOffsetAt + kSubTableStep, firstData + 4);
    const uint32_t entries = view.U32(kMemImageEntriesAt);
    // This layout keeps the entries in an array, so entry 1 lies one record size after entry 0.
    // Its stored length is 0, and its data offset is therefore read as the place of the sub-table.
    view.SetU32(entries + kMemImageEntrySize + kEntryDataAt, table);

    const std::optional<MemoryImage> package = MemoryImage::Open(view);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->SubTableCount(1), 2u);
    EXPECT_EQ(package->SubTableTarget(1, 1)->U8(0), static_cast<uint8_t>(Pattern(48, 1)[4]));
    EXPECT_FALSE(package->SubTableTarget(1, 2));

    // One bad offset in a sub-table is enough for the whole package to be refused on opening.
    view.SetU32(table + kSubTableFirstOffsetAt + kSubTableStep, 0x7FFFFFFF);
    EXPECT_FALSE(MemoryImage::Open(view)) << "a sub-table offset past the block";
}

TEST_F(MemoryImageTest, DamagedPackagesAreRefused)
{
    PackageBuilder builder(kTagMemoryImage, 0);
    builder.AddTexture({{4, 4, 3, Pattern(48, 1)}, {2, 2, 3, Pattern(12, 2)}});
    const std::vector<std::byte> good = builder.Build();
    // Every damaged copy has the same layout as the good block, so this offset is valid in all of
    // them.
    const uint32_t entries = ByteView::ReadOnly(good).U32(kMemImageEntriesAt);
    struct Damage {
        const char* what;
        std::function<void(ByteView)> apply;
    };
    // Each case changes one field. In the chained layout an entry's data offset also leads to the
    // next entry, so 0 sends the chain back to the header. With a texture count of 2, the second
    // texture record is read from the bytes where the entries begin.
    const Damage damages[] = {
        {"data past the end", [&](ByteView v) { v.SetU32(entries + kEntryStoredAt, 0x10000); }},
        {"a chain that goes back", [&](ByteView v) { v.SetU32(entries + kEntryDataAt, 0); }},
        {"too many entries", [](ByteView v) { v.SetU16(kMemImageEntryCountAt, 900); }},
        {"levels past the entries", [](ByteView v) { v.SetU16(kMemImageTextureCountAt, 2); }},
        {"a table past the end", [](ByteView v) { v.SetU32(kMemImageTexturesAt, 0xFFFFFFF0); }},
    };
    for (const Damage& damage : damages) {
        // A fresh copy for each case, so the damage does not add up.
        std::vector<std::byte> bytes = good;
        damage.apply(ByteView(bytes));
        EXPECT_FALSE(MemoryImage::Open(ByteView(bytes))) << damage.what;
        EXPECT_NE(RelocateMemoryImage(ByteView(bytes)), ErrorCode::Ok) << damage.what;
    }
    // Twenty bytes end before the header does.
    std::vector<std::byte> shortHeader(good.begin(), good.begin() + 20);
    EXPECT_FALSE(MemoryImage::Open(ByteView(shortHeader)));
}

TEST_F(MemoryImageTest, ImagesAreMadeFromPackagesAndRawRecords)
{
    // Version 2 gives the array layout. Five textures are added, with the indices 0 to 4, so
    // asking for texture 5 is the first request past the end.
    PackageBuilder builder(kTagMemoryImage, 2);
    builder.AddTexture({{8, 2, 1, Pattern(16, 3)}}, Pattern(1024, 4));
    for (int i = 0; i < 4; ++i)
        builder.AddTexture({{1, 1, 4, Pattern(4, 9)}});
    std::vector<std::byte> bytes = builder.Build();
    ImageT image;
    ASSERT_EQ(ImgCreate(ByteView(bytes), image), ErrorCode::Ok);
    EXPECT_TRUE(image.ready);
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.pixelFormat, 1);
    // One byte per pixel in this format: 8 * 2 = 16. The size and pixels come from texture 0,
    // which is what ImgCreate takes.
    ASSERT_EQ(image.pixelBytes, 16u);
    EXPECT_TRUE(std::equal(image.pixels.get(), image.pixels.get() + 16, Pattern(16, 3).begin()));
    ASSERT_EQ(image.paletteBytes, 1024u);
    EXPECT_TRUE(std::equal(image.palette.get(), image.palette.get() + 1024, Pattern(1024, 4).begin()));
    EXPECT_EQ(image.channels, (std::array<uint8_t, 4>{3, 2, 1, 0}));
    EXPECT_EQ(ImgFill(ByteView(bytes), image, 5), ErrorCode::ImgMissingPart) << "texture 5 of 5";

    // A chunk is a tag and a length of four bytes each, followed by its payload, and the length
    // includes those eight bytes. IMGD starts at 0 with length 8 + 6 = 14, so ENDD starts at 14
    // with its length at 18. The remaining eight bytes stay zero.
    std::vector<std::byte> chunks(2 * 8 + 6 + 8);
    ByteView stream(chunks);
    std::memcpy(chunks.data(), "IMGD", 4);
    stream.SetU32(4, 8 + 6);
    std::ranges::copy(Pattern(6, 5), chunks.begin() + 8);
    std::memcpy(chunks.data() + 14, "ENDD", 4);
    stream.SetU32(18, 8);
    // Three pixels of two bytes make up the six payload bytes. The record refers to the chunks
    // through a view, so the vector must outlive it.
    const RawImage raw{3, 1, static_cast<uint16_t>(PixelFormat::Rgb16), 0, {0, 1, 2, 3}, stream};
    ImageT fromRaw;
    ASSERT_EQ(ImgCreate(&raw, fromRaw), ErrorCode::Ok);
    EXPECT_TRUE(std::equal(fromRaw.pixels.get(), fromRaw.pixels.get() + 6, Pattern(6, 5).begin()));
    // A raw record holds a single texture, so index 1 is already missing.
    EXPECT_EQ(ImgFill(&raw, fromRaw, 1), ErrorCode::ImgMissingPart);

    std::vector<std::byte> lookalike(16);
    std::memcpy(lookalike.data(), "RAW1", 4);
    ImageT none;
    EXPECT_EQ(ImgCreate(ByteView(lookalike), none), ErrorCode::ImgNoHandler) << "bytes are not a raw image record";
}

TEST_F(MemoryImageTest, AnIntraCodedLevelIsTakenAsSixteenBitPixels)
{
    // The codec registry is shared by the process and may already be running, so the test shuts it
    // down at the end only if it started it.
    const bool ownRegistry = !GcmpIsInitialised();
    if (ownRegistry) {
        ASSERT_EQ(GcmpInit(), ErrorCode::Ok);
    }
    std::vector<uint8_t> pixels = std::vector<uint8_t>(64 * 32 * 4, 0x80);
    GcmpBuffer input{.data = pixels.data(), .size = static_cast<uint32_t>(pixels.size()), .width = 64, .height = 32};
    input.quantiser = 4;
    GcmpBuffer output{};
    ASSERT_EQ(GcmpCompressAll(static_cast<uint8_t>(GcmpCodecId::Ipu1), input, output), ErrorCode::Ok);
    // Takes ownership of the compressed buffer, so it is released even when an assertion below
    // leaves the test early.
    const MemPtr<std::byte[]> stream(reinterpret_cast<std::byte*>(output.data));
    const std::byte* compressed = stream.get();
    PackageBuilder builder(kTagMemoryImage, 2);
    builder.AddTexture({{64, 32, static_cast<uint16_t>(PixelFormat::Rgba32),
                         std::vector<std::byte>(compressed, compressed + output.size)}});
    std::vector<std::byte> bytes = builder.Build();
    // The builder leaves the codec field at 0. Without this mark the compressed stream would be
    // taken for plain pixels.
    ByteView(bytes).SetU16(ByteView(bytes).U32(kMemImageEntriesAt) + kEntryCodecAt, kImageCodecIntra);

    ImageT image;
    ASSERT_EQ(ImgCreate(ByteView(bytes), image), ErrorCode::Ok);
    // The entry declares Rgba32, but the decoder delivers sixteen bits per pixel, so the image
    // reports Rgb16 and 64 * 32 * 2 = 4096 bytes.
    EXPECT_EQ(image.pixelFormat, static_cast<uint16_t>(PixelFormat::Rgb16));
    EXPECT_EQ(image.pixelBytes, 4096u);
    const std::optional<MemoryImage> package = MemoryImage::Open(ByteView(bytes));
    ASSERT_TRUE(package);
    // The accessor already reports the decoded format, although it has decoded nothing.
    EXPECT_EQ(package->Entry(0)->pixelFormat, static_cast<uint16_t>(PixelFormat::Rgb16));
    EXPECT_EQ(package->Entry(0)->storedLength, output.size) << "the stored length still measures the stored bytes";
    if (ownRegistry) {
        EXPECT_EQ(GcmpShutdown(), ErrorCode::Ok);
    }
}

TEST_F(MemoryImageTest, PaddingToPowersOfTwoKeepsEachRowAtItsStart)
{
    ImageT image;
    ASSERT_EQ(ImgAlloc(image, 16, 8, static_cast<uint16_t>(PixelFormat::Rgb24), 0), ErrorCode::Ok);
    ASSERT_EQ(ImgPadToPow2(image), ErrorCode::Ok);
    EXPECT_EQ(image.pixelBytes, 16u * 8 * 3) << "16 x 8 needs no padding";

    // Rows of 20 pixels take 60 bytes; padded to 32 pixels they take 96, and the height goes from
    // 3 to 4.
    ASSERT_EQ(ImgAlloc(image, 20, 3, static_cast<uint16_t>(PixelFormat::Rgb24), 0), ErrorCode::Ok);
    // The values start at 1, so no pixel byte is 0 and each can be told apart from the zero
    // padding.
    for (size_t i = 0; i < image.pixelBytes; ++i)
        image.pixels[i] = static_cast<std::byte>(i % 251 + 1);
    ASSERT_EQ(ImgPadToPow2(image), ErrorCode::Ok);
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 4);
    ASSERT_EQ(image.pixelBytes, 96u * 4);
    for (size_t row = 0; row < 4; ++row)
        for (size_t x = 0; x < 96; ++x) {
            // The offset of this byte before padding. For row 1, x = 5 it is 65, so the byte now
            // at 101 must hold 66. From x = 60 on, and in row 3, only zeros are expected.
            const size_t old = row * 60 + x;
            const auto expected = row < 3 && x < 60 ? static_cast<std::byte>(old % 251 + 1) : std::byte{0};
            ASSERT_EQ(image.pixels[row * 96 + x], expected) << row << ", " << x;
        }
}

TEST_F(MemoryImageTest, TexturesAndPackagesCopy)
{
    PackageBuilder a(kTagMemoryImage, 2);
    a.AddTexture({{4, 4, 3, Pattern(48, 1)}, {2, 2, 3, Pattern(12, 2)}});
    PackageBuilder b(kTagMemoryImage, 2);
    // Level 0 matches the target in size, format and length, while level 1 differs in format, so
    // only level 0 may be overwritten.
    b.AddTexture({{4, 4, 3, Pattern(48, 100)}, {2, 2, 4, Pattern(16, 50)}});
    std::vector<std::byte> first = a.Build();
    std::vector<std::byte> second = b.Build();
    const MemoryImage target = *MemoryImage::Open(ByteView(first));
    const MemoryImage source = *MemoryImage::Open(ByteView(second));
    // Writes through the target's view straight into the vector `first`.
    ImgCopyTexture(target, 0, source, 0);
    EXPECT_TRUE(std::ranges::equal(target.Entry(0)->data.Bytes(), Pattern(48, 100)));
    EXPECT_TRUE(std::ranges::equal(target.Entry(1)->data.Bytes(), Pattern(12, 2))) << "shapes differ: kept";

    std::vector<std::byte> copy(second.size());
    ASSERT_EQ(ImgCopyImage(copy, source), ErrorCode::Ok);
    // The copy opens on its own because the offsets inside a package count from the start of its
    // block.
    const std::optional<MemoryImage> moved = MemoryImage::Open(ByteView(copy));
    ASSERT_TRUE(moved);
    EXPECT_TRUE(std::ranges::equal(moved->Entry(1)->data.Bytes(), Pattern(16, 50)));
    // Masked, so other flags in the field do not matter; the copy comes out already marked as
    // relocated.
    EXPECT_EQ(ByteView(copy).U16(kMemImageFlagsAt) & kMemImageRelocated, kMemImageRelocated);
}

}  // namespace
}  // namespace core
