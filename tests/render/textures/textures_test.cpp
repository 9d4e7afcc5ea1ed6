// Texture records, their per-palette device variants, the slot pool's overflow to the heap, and texture sets found
// by name and path through the directory.
#include "render/textures/textures.h"

#include "../layer_fixture.h"
#include "core/byte_view.h"
#include "core/image/image_record.h"
#include "core/image/memory_image.h"
#include "core/memory/heap.h"
#include "render/textures/palette_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace render;

constexpr uint16_t kSide = 4;
constexpr uint32_t kRows32 = static_cast<uint32_t>(TextureType::Argb32);

// Brings up the device, then the texture system, then the model directory, and takes them down in
// the reverse order, so device textures can still be released while the device exists.
class TexturesTest : public test::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        TextureSystemInit(kSlotGrowStep, kSlotPoolRecords);
        ModelDirectoryInit(kModelDirectoryCapacity);
        texels.fill(0xFF336699);
    }
    void TearDown() override
    {
        ModelDirectoryFree();
        TextureSystemShutdown();
        LayerTest::TearDown();
    }
    // Every record made here points at the same texels but starts without a slot, so records count
    // as separate textures however alike their pixels are.
    TextureRecord Texture()
    {
        TextureRecord record;
        TextureInit(record, reinterpret_cast<uint8_t*>(texels.data()), kSide, kSide, kRows32, 1);
        return record;
    }
    // No palette is created: the textures here are 32-bit and need no colours from it. The slot
    // number serves as the key that tells one variant from another.
    static ClutRecord Palette(uint32_t slot)
    {
        ClutRecord clut;
        clut.paletteSlot = slot;
        return clut;
    }
    std::array<uint32_t, kSide * kSide> texels{};
};

TEST_F(TexturesTest, EachPaletteKeepsItsOwnVariantAndRebindingBuildsNothingNew)
{
    TextureRecord record = Texture();
    std::array<ClutRecord, 3> cluts{Palette(5), Palette(6), Palette(7)};
    for (ClutRecord& clut : cluts)
        EXPECT_EQ(TextureBind(0, record, &clut), TextureResult::Ok);
    // Binding without a palette makes a fourth variant, stored under kNoPaletteKey beside the
    // three keyed by palette.
    EXPECT_EQ(TextureBind(0, record, nullptr), TextureResult::Ok);
    const TextureSlot* slot = TextureSlotAt(record.slot);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->used, 4u);
    for (uint16_t key : {uint16_t{5}, uint16_t{6}, uint16_t{7}, kNoPaletteKey})
        EXPECT_NE(TextureSlotFind(record.slot, key), nullptr) << key;
    EXPECT_NE(TextureSlotFind(record.slot, 5), TextureSlotFind(record.slot, 6));

    // This pair of texture and palette was bound before, so the existing variant is found and the
    // count stays at 4. All the variants share the record's one slot.
    EXPECT_EQ(TextureBind(0, record, &cluts[1]), TextureResult::Ok);
    EXPECT_EQ(slot->used, 4u);
    EXPECT_EQ(TextureSlotsLive(), 1u);

    // Releasing the slot drops its variants together and also clears the handle in the record, so
    // the record can be bound afresh.
    TextureReleaseSlot(record);
    EXPECT_EQ(record.slot, kNoSlot);
    EXPECT_EQ(TextureSlotsLive(), 0u);
}

TEST_F(TexturesTest, TheSixtyFifthPaletteIsRefusedAndTheStageKeepsItsTexture)
{
    TextureRecord record = Texture();
    // The keys 0 to kSlotVariants - 1 fill each place of the slot, which makes kSlotVariants
    // itself the first key with no room.
    for (uint32_t key = 0; key < kSlotVariants; ++key) {
        ClutRecord clut = Palette(key);
        ASSERT_EQ(TextureBind(0, record, &clut), TextureResult::Ok) << key;
    }
    ClutRecord extra = Palette(kSlotVariants);
    // The log is cleared so that the counts below belong to the refused bind alone.
    device().ClearCalls();
    EXPECT_EQ(TextureBind(0, record, &extra), TextureResult::NoVariantFree);
    EXPECT_EQ(TextureSlotAt(record.slot)->used, kSlotVariants);
    EXPECT_EQ(TextureSlotFind(record.slot, kSlotVariants), nullptr);
    // The variant's place is looked for after the device texture is built, so the refusal comes
    // before the stage is touched: one creation, no SetTexture.
    EXPECT_EQ(device().Count("SetTexture"), 0u);
    EXPECT_EQ(device().Count("CreateTexture"), 1u) << "built, then given back";
    TextureReleaseSlot(record);
}

TEST_F(TexturesTest, TexturesThatCannotBeBuiltBindNothingAndTakeNoSlot)
{
    TextureRecord palettized = Texture();
    // A palettized type bound without a palette cannot be turned into texels, which makes the
    // build fail.
    palettized.type = static_cast<uint32_t>(TextureType::Palettized8);
    TextureRecord good = Texture();
    // Something has to be bound first, or emptying the stage could not be told from leaving it
    // alone.
    ASSERT_EQ(TextureBind(0, good, nullptr), TextureResult::Ok);
    device().ClearCalls();
    EXPECT_EQ(TextureBind(0, palettized, nullptr), TextureResult::BuildFailed);
    EXPECT_EQ(palettized.slot, kNoSlot);
    // This differs from a full slot, where the stage keeps its texture: a failed build makes one
    // SetTexture call. Nothing was created on the device, and the record takes no slot.
    EXPECT_EQ(device().Count("SetTexture"), 1u) << "the stage is emptied";
    EXPECT_EQ(device().Count("CreateTexture"), 0u);
    // Null for both texture and palette is a valid request and returns Ok, not an error.
    EXPECT_EQ(TextureBindWithClut(0, nullptr, nullptr), TextureResult::Ok);
    TextureReleaseSlot(good);
}

TEST_F(TexturesTest, SlotsOutgrowingThePoolComeFromTheHeapAndHandlesAreReused)
{
    // SetUp has already started the system with the default sizes, so it is shut down before it is
    // started again with a pool of two records.
    TextureSystemShutdown();
    TextureSystemInit(2, 2);
    std::array<TextureRecord, 3> records{Texture(), Texture(), Texture()};
    for (TextureRecord& record : records)
        ASSERT_EQ(TextureBind(0, record, nullptr), TextureResult::Ok);
    // Handles count up from 1. The third texture is past the pool, so its slot record comes from
    // the heap while its handle simply follows on.
    EXPECT_EQ(records[0].slot, 1);
    EXPECT_EQ(records[2].slot, 3);
    EXPECT_EQ(TextureSlotsFromHeap(), 1u);
    EXPECT_EQ(TextureSlotHighWater(), 3);

    // Handle 1 is freed while 2 and 3 are live, which leaves a gap below the high-water mark for
    // the next bind to fill.
    TextureReleaseSlot(records[0]);
    TextureRecord again = Texture();
    ASSERT_EQ(TextureBind(0, again, nullptr), TextureResult::Ok);
    EXPECT_EQ(again.slot, 1) << "the lowest free handle";
    TextureReleaseSlot(again);
    TextureReleaseSlot(records[1]);
    TextureReleaseSlot(records[2]);
    // The heap record belonged to the third texture, so its release brings the heap count back to
    // 0.
    EXPECT_EQ(TextureSlotsFromHeap(), 0u);
    EXPECT_EQ(TextureSlotsLive(), 0u);
}

TEST_F(TexturesTest, PastThePoolSlotsComeFromTheChosenHeapAndAFullHeapRefusesTheBind)
{
    constexpr uint32_t kMainBytes = 1 << 20;
    // The main heap has to exist before it can be chosen for slot records, and before the small
    // heap below can be made inside it.
    ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kMainBytes, 32}),
              core::ErrorCode::Ok);
    TextureSystemShutdown();
    // With one record in the pool, the second and third textures must take theirs from the heap.
    TextureSystemInit(2, 1);
    // Sets the heap for slot records and returns the one chosen before; nullopt stands for the
    // system's memory.
    EXPECT_EQ(TextureSlotHeap(core::MemHeapId::Main), std::nullopt) << "the system's memory until one is chosen";
    // The block count is taken before any bind, so the difference below is made by slot records:
    // three textures less one in the pool gives 2.
    const core::MemHeapStats before = core::MemStats(core::MemHeapId::Main);
    std::array<TextureRecord, 3> records{Texture(), Texture(), Texture()};
    for (TextureRecord& record : records)
        ASSERT_EQ(TextureBind(0, record, nullptr), TextureResult::Ok);
    EXPECT_EQ(core::MemStats(core::MemHeapId::Main).usedBlocks, before.usedBlocks + 2) << "two past the pool";
    EXPECT_EQ(TextureSlotsFromHeap(), 2u);
    for (TextureRecord& record : records)
        TextureReleaseSlot(record);
    EXPECT_EQ(core::MemStats(core::MemHeapId::Main).usedBlocks, before.usedBlocks) << "each record went home";

    // A heap with no room for a slot record: the bind builds nothing that stays and the stage is left as it was.
    const core::MemHeapId small = core::MemNextFreeHeapId();
    ASSERT_EQ(core::MemHeapCreate({"SMALL", small, core::MemHeapId::Main, 4096, 16}), core::ErrorCode::Ok);
    std::vector<void*> fillers;
    // Allocates until the heap returns null. After that not even a block the size of one variant
    // fits.
    while (void* block = core::MemAllocInHeap(small, sizeof(TextureVariant)))
        fillers.push_back(block);
    EXPECT_EQ(TextureSlotHeap(small), core::MemHeapId::Main);
    // The previous records are released, so the pool's single record is free again. This texture
    // takes it and forces the next one to the full heap.
    TextureRecord pooled = Texture();
    ASSERT_EQ(TextureBind(0, pooled, nullptr), TextureResult::Ok);
    TextureRecord refused = Texture();
    device().ClearCalls();
    // Only failure is required, not a particular result code; what matters is that the record, the
    // stage and the live count show no trace of the attempt.
    EXPECT_NE(TextureBind(0, refused, nullptr), TextureResult::Ok);
    EXPECT_EQ(refused.slot, kNoSlot);
    EXPECT_EQ(device().Count("SetTexture"), 0u) << "the stage keeps what it had";
    EXPECT_EQ(TextureSlotsLive(), 1u);
    TextureReleaseSlot(pooled);
    // The order matters from here on: the slot heap is set back to the system's memory, the
    // texture system is shut down, the filler blocks are freed, and only then does the small heap
    // go, followed by the main one it was made from.
    EXPECT_EQ(TextureSlotHeap(std::nullopt), small);
    TextureSystemShutdown();
    for (void* block : fillers)
        core::MemFree(block);
    core::MemHeapDestroy(small);
    core::MemShutdown();
}

TEST(TextureSizes, PixelBytesSumEveryLevelAtTheTypesBits)
{
    struct Case {
        uint16_t width;
        uint16_t height;
        TextureType type;
        uint8_t levels;
        size_t bytes;
    };
    // At 4 bits a texel, 16 x 16 is 256 texels in 128 bytes. The last case asks for more levels
    // than a 2 x 2 picture has: each further level still counts one texel, (4 + 1 + 1 + 1) x 4 =
    // 28 bytes.
    constexpr std::array<Case, 4> kCases{{
        {8, 4, TextureType::Argb32, 3, (32 + 8 + 2) * 4},  // 8x4, 4x2, 2x1
        {16, 16, TextureType::Palettized4, 1, 128},
        {4, 1, TextureType::Palettized8, 3, 4 + 2 + 1},  // the short side stays at 1
        {2, 2, TextureType::Argb32, 4, (4 + 1 + 1 + 1) * 4},
    }};
    for (const Case& c : kCases) {
        TextureRecord record;
        // The pixels may be null, since the size follows from the sides, the type and the level
        // count alone.
        TextureInit(record, nullptr, c.width, c.height, static_cast<uint32_t>(c.type), c.levels);
        EXPECT_EQ(TexturePixelBytes(record), c.bytes) << c.width << "x" << c.height;
    }
}

// Two sets in the directory, "model" and "crowd", with a texture "sign" in both and "seat" only in the crowd.
class TextureSetsTest : public TexturesTest {
protected:
    void SetUp() override
    {
        // The base fixture sets up the directory, so it has to run before the sets are added at
        // the end.
        TexturesTest::SetUp();
        Fill(model, {"sign", "grass"});
        Fill(crowd, {"sign", "seat", "flag"});
        // Only "flag" gets a palette; the other parts keep a count that makes a palette lookup
        // come back null.
        crowd.parts[2].paletteCount = 1;
        ASSERT_TRUE(ModelDirectoryAdd("model", &model));
        ASSERT_TRUE(ModelDirectoryAdd("crowd", &crowd));
    }
    // Names lead to parts and not straight to textures: the table entry at place i points to part
    // i, whose index selects texture i. The names are string literals here, so the stored pointers
    // stay valid.
    void Fill(Model& set, std::vector<const char*> names)
    {
        ModelAlloc(set, names.size(), names.size(), 1);
        for (size_t i = 0; i < names.size(); ++i) {
            set.parts[i].name = names[i];
            set.parts[i].texture = static_cast<int16_t>(i);
            NameTableSetAt(set.names, static_cast<int32_t>(i), names[i], &set.parts[i]);
        }
    }
    Model model;
    Model crowd;
};

TEST_F(TextureSetsTest, PathsFindTexturesBySetAndBareNamesInTheFirstSetThatHasThem)
{
    // "model" was added to the directory first, which decides which of the two "sign" textures a
    // bare name finds.
    EXPECT_EQ(ModelFindTexture(nullptr, "sign"), &model.textures[0]);
    EXPECT_EQ(ModelFindTexture(nullptr, "model/sign"), &model.textures[0]);
    EXPECT_EQ(ModelFindTexture(nullptr, "crowd/sign"), &crowd.textures[0]);
    EXPECT_EQ(ModelFindTexture(nullptr, "seat"), &crowd.textures[1]);
    // A path with a set name does not go on to other sets, although "seat" exists in the crowd.
    EXPECT_EQ(ModelFindTexture(nullptr, "model/seat"), nullptr);
    EXPECT_EQ(ModelFindTexture(nullptr, "cr*/flag"), &crowd.textures[2]);
    EXPECT_EQ(ModelFindTexture(nullptr, "x*/flag"), nullptr);
    // With a set given, the directory is not consulted: "grass" is in "model" alone and is not
    // found from the crowd.
    EXPECT_EQ(ModelFindTexture(&crowd, "grass"), nullptr);
    EXPECT_EQ(ModelFindTexture(&crowd, NameRef::Index(2)), &crowd.textures[2]);
}

TEST_F(TextureSetsTest, APartsPalettesEndAtItsCountAndAFullDirectoryRefusesMore)
{
    const ModelPart* flag = ModelFindPart(&crowd, "flag");
    // The part's count of 1 is the limit: index 0 gives the first palette and index 1 gives null
    // instead of running past the end.
    EXPECT_EQ(ModelPartClut(flag, 0), &crowd.palettes[0]);
    EXPECT_EQ(ModelPartClut(flag, 1), nullptr);
    EXPECT_EQ(ModelFindClut(nullptr, "model/sign", 0), nullptr);

    std::array<Model, kModelDirectoryCapacity> more;
    // The strings are all in place before the first c_str() is taken, since a growing vector would
    // move them and their characters.
    std::vector<std::string> names;
    for (size_t i = 0; i < more.size(); ++i)
        names.push_back("extra" + std::to_string(i));
    size_t added = 0;
    // A full directory returns false and takes nothing, so the successes counted here are the
    // places that were left.
    for (size_t i = 0; i < more.size(); ++i)
        added += ModelDirectoryAdd(names[i].c_str(), &more[i]) ? 1 : 0;
    EXPECT_EQ(added, more.size() - 2) << "two places were taken";

    // Removal goes by the set's address, not its name. The extra sets are empty, so wherever they
    // stand in the directory, the crowd is now the first set with a "sign".
    ModelDirectoryRemove(&model);
    EXPECT_EQ(ModelFindTexture(nullptr, "sign"), &crowd.textures[0]);
}

// A texture package of one 2 x 2 32-bit picture with a 16-entry palette, records each followed by its data.
std::vector<std::byte> OnePicturePackage(uint8_t shade)
{
    // Each offset is the one before plus the size of what lies there: header, picture record,
    // entry record, 16 bytes of pixels, palette record, 64 bytes of entries. Changing one size
    // moves everything after it and the total length with it.
    constexpr uint32_t kPictureAt = core::kMemImageHeaderSize;
    constexpr uint32_t kEntryAt = kPictureAt + core::kMemImageTextureSize;
    constexpr uint32_t kPixelsAt = kEntryAt + core::kMemImageEntrySize;
    constexpr uint32_t kPixelBytes = 2 * 2 * 4;
    constexpr uint32_t kPaletteAt = kPixelsAt + kPixelBytes;
    constexpr uint32_t kEntriesAt = kPaletteAt + core::kMemImagePaletteSize;
    constexpr uint32_t kPaletteBytes = 16 * 4;
    std::vector<std::byte> bytes(kEntriesAt + kPaletteBytes);
    const core::ByteView view{std::span(bytes)};
    // The tag goes in at the very start of the header; the bytes that are not written stay 0,
    // since the vector clears them.
    std::memcpy(bytes.data(), core::kTagMemoryImage.data(), 4);
    for (uint8_t c = 0; c < 4; ++c)
        (void)view.SetU8(core::kMemImageChannelsAt + c, static_cast<uint8_t>(3 - c));
    (void)view.SetU16(core::kMemImageTextureCountAt, 1);
    (void)view.SetU16(core::kMemImageEntryCountAt, 1);
    (void)view.SetU16(core::kMemImagePaletteCountAt, 1);
    (void)view.SetU32(core::kMemImageTexturesAt, kPictureAt);
    (void)view.SetU16(kPictureAt, 1);      // has a palette
    (void)view.SetU16(kPictureAt + 2, 1);  // one level
    (void)view.SetU32(core::kMemImageEntriesAt, kEntryAt);
    (void)view.SetU16(kEntryAt + core::kEntryWidthAt, 2);
    (void)view.SetU16(kEntryAt + core::kEntryHeightAt, 2);
    (void)view.SetU16(kEntryAt + core::kEntryFormatAt, static_cast<uint16_t>(TextureType::Argb32));
    (void)view.SetU32(kEntryAt + core::kEntryStoredAt, kPixelBytes);
    (void)view.SetU32(kEntryAt + core::kEntryDataAt, kPixelsAt);
    // Every pixel byte has the same shade, so a single byte is enough to tell which package the
    // pixels came from.
    std::memset(bytes.data() + kPixelsAt, shade, kPixelBytes);
    (void)view.SetU32(core::kMemImagePalettesAt, kPaletteAt);
    (void)view.SetU16(kPaletteAt + core::kPaletteFormatAt, static_cast<uint16_t>(core::PaletteFormat::Bits32));
    (void)view.SetU32(kPaletteAt + core::kPaletteLengthAt, kPaletteBytes);
    (void)view.SetU32(kPaletteAt + core::kPaletteDataAt, kEntriesAt);
    return bytes;
}

TEST_F(TexturesTest, ASetReadsItsPackageInPlaceAndARefreshCopiesTheNewPixels)
{
    // The set reads its pixels from this buffer, so the buffer must stay alive and unmoved until
    // the set is freed.
    std::vector<std::byte> package = OnePicturePackage(0x40);
    Model set;
    ASSERT_TRUE(ModelInit(set, package));
    ASSERT_EQ(set.textures.size(), 1u);
    ASSERT_EQ(set.palettes.size(), 1u);
    // A reference into the set's vector: the checks after the refresh read the same record and
    // depend on it staying where it is.
    const TextureRecord& record = set.textures[0];
    EXPECT_EQ(record.width, 2);
    EXPECT_EQ(record.type, kRows32);
    // The two bounds together show that the pixel pointer lies inside the package, so nothing was
    // copied at load.
    EXPECT_GE(reinterpret_cast<std::byte*>(record.pixels), package.data());
    EXPECT_LT(reinterpret_cast<std::byte*>(record.pixels), package.data() + package.size());
    EXPECT_EQ(set.palettes[0].count, 16) << "64 bytes of entries are below the 128 of a large palette";
    EXPECT_EQ(ModelPartClut(&set.parts[0], 0), &set.palettes[0]);
    // Gives the record a slot, without which the refresh would have no device texture to let go.
    ASSERT_EQ(TextureBind(0, set.textures[0], nullptr), TextureResult::Ok);

    std::vector<std::byte> newer = OnePicturePackage(0x80);
    ASSERT_TRUE(ModelRefresh(set, newer));
    EXPECT_EQ(record.slot, kNoSlot) << "the device texture goes and is rebuilt at the next bind";
    EXPECT_EQ(record.pixels[0], 0x80) << "copied over the pixels the set reads, in the first package";
    // Freed before the same set is loaded again below.
    ModelFree(set);

    std::vector<std::byte> damaged = OnePicturePackage(0);
    (void)core::ByteView{std::span(damaged)}.SetU32(core::kMemImageEntriesAt, 0xFFFF);
    // The entry offset was overwritten with 0xFFFF, which points outside the package. Loading
    // fails and leaves the set without textures, not half filled.
    EXPECT_FALSE(ModelInit(set, damaged));
    EXPECT_TRUE(set.textures.empty());
    // An empty package is not an error: loading it succeeds.
    EXPECT_TRUE(ModelInit(set, {}));
}

}  // namespace
