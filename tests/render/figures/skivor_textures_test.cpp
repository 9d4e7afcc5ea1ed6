// Skivor texture slots over two small texture files: slot sizes fixed by the first item, head skivor characters
// without clothes, the rules of a slot change, one read for each distinct item in the bulk load, streaming one read
// at a time, and items larger than their slot refused.
#include "anim/stream_pool.h"
#include "core/byte_view.h"
#include "core/file/file_system.h"
#include "core/image/image_record.h"
#include "core/image/memory_image.h"
#include "core/memory/heap.h"
#include "core/resource/item_codec.h"
#include "core/resource/resource_file.h"
#include "core/resource/resource_writer.h"
#include "render/figures/skivor_textures.h"
#include "render/models/materials.h"
#include "render/pipelines/shader_registry.h"
#include "render/textures/textures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

namespace {

using namespace render;

// Each test runs against real resource files: Picture makes a one-entry picture package filled
// with one byte value, WriteFile stores such packages under item numbers, and the fixture starts
// the memory, file, resource, texture, model and stream layers over them. A picture's shade is the
// low byte of its item number, so reading one pixel back tells which item a slot holds. BuildAll
// must come before any load; after it, slot calls request changes, and either the bulk load or the
// service and drain pair carries them out. The built textures are global state, so TearDown has to
// release them before the next test builds.
constexpr uint16_t kArrayVersion = 2;
constexpr uint32_t kPaletteBytes = 16 * 4;

/// A texture package of one side x side 32-bit picture with a 16-entry palette, every byte the given shade.
std::vector<std::byte> Picture(uint8_t shade, uint16_t side = 2)
{
    // Widening side first keeps the product unsigned; two uint16_t operands would promote to int,
    // where 65535 * 65535 overflows. A side of 2 gives 16 bytes, a side of 8 gives 256.
    const uint32_t pixelBytes = uint32_t{side} * side * 4;
    // The parts follow one another without gaps: header, texture, entry, palette, record, pixels,
    // palette colours. Each offset is the one before plus that part's size, so a new part must
    // join this chain and the size of the vector below.
    const uint32_t texturesAt = core::kMemImageHeaderSize;
    const uint32_t entriesAt = texturesAt + core::kMemImageTextureSize;
    const uint32_t palettesAt = entriesAt + core::kMemImageEntrySize;
    const uint32_t recordsAt = palettesAt + core::kMemImagePaletteSize;
    const uint32_t dataAt = recordsAt + core::kMemImageRecordSize;
    // The vector starts zeroed, so any field not written below reads as zero.
    std::vector<std::byte> bytes(dataAt + pixelBytes + kPaletteBytes);
    // The view refers to the vector's own storage, so the vector must not grow from here on.
    const core::ByteView view{std::span(bytes)};
    std::memcpy(bytes.data(), core::kTagMemoryImage.data(), 4);
    (void)view.SetU16(core::kMemImageVersionAt, kArrayVersion);
    for (uint8_t c = 0; c < 4; ++c)
        (void)view.SetU8(core::kMemImageChannelsAt + c, static_cast<uint8_t>(3 - c));
    (void)view.SetU16(core::kMemImageTextureCountAt, 1);
    (void)view.SetU16(core::kMemImageEntryCountAt, 1);
    (void)view.SetU16(core::kMemImagePaletteCountAt, 1);
    (void)view.SetU32(core::kMemImageTexturesAt, texturesAt);
    (void)view.SetU32(core::kMemImageEntriesAt, entriesAt);
    (void)view.SetU32(core::kMemImagePalettesAt, palettesAt);
    (void)view.SetU32(core::kMemImageRecordsAt, recordsAt);
    (void)view.SetU16(texturesAt, 1);
    (void)view.SetU16(texturesAt + 2, 1);
    (void)view.SetU16(entriesAt + core::kEntryWidthAt, side);
    (void)view.SetU16(entriesAt + core::kEntryHeightAt, side);
    (void)view.SetU16(entriesAt + core::kEntryFormatAt, static_cast<uint16_t>(TextureType::Argb32));
    (void)view.SetU32(entriesAt + core::kEntryStoredAt, pixelBytes);
    (void)view.SetU32(entriesAt + core::kEntryDataAt, dataAt);
    std::memset(bytes.data() + dataAt, shade, pixelBytes);
    (void)view.SetU16(palettesAt + core::kPaletteFormatAt, static_cast<uint16_t>(core::PaletteFormat::Bits32));
    (void)view.SetU32(palettesAt + core::kPaletteLengthAt, kPaletteBytes);
    (void)view.SetU32(palettesAt + core::kPaletteDataAt, dataAt + pixelBytes);
    // With all bytes alike, every palette colour starts out grey, which is what the tint test
    // checks before and after it recolours one figure.
    std::memset(bytes.data() + dataAt + pixelBytes, shade, kPaletteBytes);
    std::memcpy(bytes.data() + recordsAt, "PIC", 3);
    return bytes;
}

/// Items at their numbers, each a picture of its own shade (the item number); missing numbers are empty items.
void WriteFile(const std::filesystem::path& path, const std::map<uint32_t, std::pair<std::string, uint16_t>>& items)
{
    core::ResWriterDesc desc;
    // The map is ordered, so its last key is the highest number: the body file ends at 124 and
    // gets 125 items. The map must not be empty, as it would then have no last element.
    desc.itemCount = static_cast<uint16_t>(items.rbegin()->first + 1);
    desc.withNames = true;
    core::ResWriter writer = core::ResWriterCreate(desc);
    // The shade passed to Picture is n cut to a byte, so item 340 is written with shade 84, the
    // same as item 84.
    for (uint32_t n = 0; n < desc.itemCount; ++n) {
        const auto found = items.find(n);
        // The writer is given no item number, only the order of the calls. A gap must therefore be
        // added as an empty item, or all later items would move down.
        if (found == items.end()) {
            (void)core::ResWriterAddItem(writer, {}, {}, core::kStoredCodec);
            continue;
        }
        (void)core::ResWriterAddItem(writer, found->second.first,
                                     Picture(static_cast<uint8_t>(n), found->second.second), core::kStoredCodec);
    }
    const std::vector<std::byte> image = core::ResWriterFinish(writer);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the fixture opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

/// The shade of the slot's installed picture (its first pixel byte), read back from the figure's memory.
uint8_t Shade(uint32_t figure, uint32_t slot)
{
    const std::span<const std::byte> image = SkivorTextureSlotImage(figure, slot);
    const auto opened = core::MemoryImage::Open(core::ByteView::ReadOnly(image));
    // None of the shades the tests expect is 0, so a slot with no readable picture fails its
    // comparison instead of passing by chance.
    if (!opened)
        return 0;
    const auto entry = opened->Entry(0);
    return entry ? entry->data.U8(0) : 0;
}

// SetUp starts the layers from memory upwards and TearDown ends them in the reverse order. A
// failed ASSERT in SetUp skips the test body, but googletest still calls TearDown.
class SkivorTexturesTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        // The test name and process id keep test programs that run side by side out of each
        // other's files.
        folder = std::filesystem::temp_directory_path() / ("strandel-" + test + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::map<uint32_t, std::pair<std::string, uint16_t>> body;
        for (uint32_t item : {84u, 81u, 82u, 83u, 85u, 51u, 62u, 57u, 6u, 15u, 124u, 97u, 73u, 86u, 123u, 80u})
            body[item] = {"ITEM" + std::to_string(item), 2};
        // The same size as the other items, so this one fits wherever item 57 does and serves as
        // the replacement shirt.
        body[58] = {"OTHERSHIRT", 2};
        // Its pixels alone take 8 * 8 * 4 = 256 bytes, against 16 for a picture with a side of 2.
        body[59] = {"HUGESHIRT", 8};  // larger than the shirt slot's memory
        WriteFile(folder / "skivor_tx.dat", body);
        // The lookups by name and by number in the streaming test resolve against these entries.
        // Face number 2 is item 143, counted from FACE0 at 141; 142 stays an empty item.
        WriteFile(folder / "skivface.dat", {{0, {"SKIVORFACE_DEFAULT", 2}},
                                            {141, {"FACE0", 2}},
                                            {143, {"FACE2", 2}},
                                            {150, {"SKIVORFACE_SMITH", 2}},
                                            {187, {"SKIVORHAIR_DEFAULT", 2}},
                                            {190, {"SKIVORHAIR_SMITH", 2}},
                                            {340, {"EYEBROWS", 2}}});

        ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 8 << 20}), core::ErrorCode::Ok);
        core::FsConfig files;
        files.roots[0] = folder.string() + "/";
        files.handleCount = 8;
        ASSERT_EQ(core::FsInit(files), core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({16, 0}), core::ErrorCode::Ok);
        TextureSystemInit(kSlotGrowStep, kSlotPoolRecords);
        ModelDirectoryInit(kModelDirectoryCapacity);
        anim::StreamPoolsStart(2);
    }
    void TearDown() override
    {
        // The figure textures go first, while the layers they were built on are still running.
        SkivorTexturesRelease();
        SkivorTexturesFree();
        anim::StreamPoolsShutdown();
        ModelDirectoryFree();
        TextureSystemShutdown();
        (void)core::ResShutdown();
        (void)core::FsShutdown();
        core::MemShutdown();
        // Removed last, once the resource and file layers that read from this folder are shut
        // down.
        std::filesystem::remove_all(folder);
    }
    // Whole figures are numbered first and heads after them, so BuildAll(1, 1) makes figure 0
    // whole and figure 1 a head. A failed ASSERT here returns from this helper only; the calling
    // test goes on.
    void BuildAll(uint32_t figures, uint32_t heads)
    {
        ASSERT_EQ(SkivorTexturesBuild(figures, heads, kNoSlotItem), SkivorTextureResult::Ok);
        ASSERT_EQ(SkivorTexturesPlace(), SkivorTextureResult::Ok);
        ASSERT_EQ(SkivorTexturesCreate(SkivorTextureScene::Office), SkivorTextureResult::Ok);
    }
    std::filesystem::path folder;
};

TEST_F(SkivorTexturesTest, HeadCharactersKeepNoClothesAndSlotsReadFromTheirFile)
{
    BuildAll(1, 1);
    // Thirteen distinct body items read once; face, hair and eyebrows are read for each of the two.
    EXPECT_EQ(SkivorTexturesBulkLoad(), 13u + 2 * 3);
    const SkivorTextureSet* head = SkivorTextureSetOf(1);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->kind, SkivorTextureKind::HeadCharacter);
    for (uint32_t slot = 5; slot <= 10; ++slot) {
        EXPECT_EQ(head->slots[slot].item, kNoSlotItem) << slot;
        EXPECT_TRUE(SkivorTextureSlotImage(1, slot).empty()) << slot;
    }
    EXPECT_EQ(Shade(0, 7), 57);  // the shirt
    EXPECT_EQ(Shade(1, 12), 73);
    // 187 already fits in a byte; the mask repeats the narrowing that WriteFile applies to the
    // item number.
    EXPECT_EQ(Shade(1, kHairSlot), 187 & 0xFF);
    // The comparison relies on ResOpen giving the same handle for a file that is already open.
    // Slots 12 and 13 lie on either side of the change from the body file to the face file.
    EXPECT_EQ(SkivorTextureFileForSlot(12), core::ResOpen("skivor_tx.dat", core::kFsDefaultDevice));
    EXPECT_EQ(SkivorTextureFileForSlot(13), core::ResOpen("skivface.dat", core::kFsDefaultDevice));
    EXPECT_EQ(SkivorTextureSlotCapacity(7) % 32, 0u);
    EXPECT_GT(SkivorTextureSlotCapacity(7), core::ResGetItemSize(SkivorTextureFileForSlot(7), 57));
    // A second build without a release in between is refused.
    EXPECT_EQ(SkivorTexturesBuild(1, 1, kNoSlotItem), SkivorTextureResult::AlreadyBuilt);
}

TEST_F(SkivorTexturesTest, WhatASlotInstallsIsWhatItsTextureShows)
{
    BuildAll(2, 0);
    (void)SkivorTexturesBulkLoad();
    // Reads the pixel through the texture record behind the slot's model part, not through the
    // slot's memory as Shade does, so a record still tied to the old picture would show up here. A
    // missing link gives 0, which matches no expected shade.
    const auto shown = [](uint32_t figure, uint32_t slot) {
        const ModelPart* part = SkivorTextureSetOf(figure)->textures[slot].found;
        const TextureRecord* texture = part != nullptr ? ModelPartTexture(part) : nullptr;
        return texture != nullptr && texture->pixels != nullptr ? texture->pixels[0] : uint8_t{0};
    };
    EXPECT_EQ(shown(0, 7), 57);
    // Copied out before the change, because the set's own counter moves on when the new picture is
    // installed.
    const uint32_t before = SkivorTextureSetOf(0)->revision;
    SkivorTextureSlotSet(0, 7, 58, kNoColourRow, false);
    (void)SkivorTexturesBulkLoad();
    EXPECT_EQ(shown(0, 7), 58) << "the new shirt, not the one the texture was made over";
    EXPECT_EQ(shown(1, 7), 57) << "the other figure's shirt is its own";
    EXPECT_GT(SkivorTextureSetOf(0)->revision, before) << "materials bound to the old texture know to bind again";
    EXPECT_EQ(shown(0, 0), 84) << "a shared slot shows the shared picture";
}

TEST_F(SkivorTexturesTest, ASlotChangesOnlyWhenItsItemOrColourRowDoesOrWhenForced)
{
    BuildAll(1, 1);
    (void)SkivorTexturesBulkLoad();
    struct Case {
        int32_t item;
        int32_t row;
        bool force;
        bool needed;
        int32_t itemAfter;
        int32_t rowAfter;
    };
    constexpr Case kCases[] = {
        {57, kNoColourRow, false, false, 57, kNoColourRow},  // the same: nothing
        {57, kNoColourRow, true, true, 57, kNoColourRow},    // forced
        {58, kNoColourRow, false, true, 58, kNoColourRow},   // a new item
        {kNoSlotItem, 3, false, true, 57, 3},                // only the colour row: the item stays
    };
    for (const Case& c : kCases) {
        // Forcing item 57 back in and loading it gives each case the same start, with nothing
        // needed. Without this, the case after the change to 58 would begin from the wrong shirt.
        SkivorTextureSlotSet(0, 7, 57, kNoColourRow, true);
        (void)SkivorTexturesBulkLoad();
        SkivorTextureSlotSet(0, 7, c.item, c.row, c.force);
        const SkivorSlotState& state = SkivorTextureSetOf(0)->slots[7];
        EXPECT_EQ(state.needed, c.needed) << c.item << " " << c.row;
        EXPECT_EQ(state.item, c.itemAfter);
        EXPECT_EQ(state.colourRow, c.rowAfter);
    }
    // Even force does not get past this rule.
    SkivorTextureSlotSet(1, 7, 58, kNoColourRow, true);  // a head's empty clothes slot stays empty
    EXPECT_EQ(SkivorTextureSetOf(1)->slots[7].item, kNoSlotItem);
}

TEST_F(SkivorTexturesTest, TwoFiguresNeedingOneItemCauseOneRead)
{
    BuildAll(3, 0);
    // 13 shared body items plus face, hair and eyebrows for each of three figures make 22 reads.
    EXPECT_EQ(SkivorTexturesBulkLoad(), 13u + 3 * 3);
    SkivorTextureSlotSet(0, 7, 58, kNoColourRow, false);
    SkivorTextureSlotSet(2, 7, 58, kNoColourRow, false);
    // Two slots changed, but both want item 58, so it is read once and installed twice.
    EXPECT_EQ(SkivorTexturesBulkLoad(), 1u);
    EXPECT_EQ(Shade(0, 7), 58);
    EXPECT_EQ(Shade(1, 7), 57);
    EXPECT_EQ(Shade(2, 7), 58);
}

TEST_F(SkivorTexturesTest, StreamingInstallsOneReadAtATimeAndTellsWhenAFigureIsDone)
{
    // Static storage lets the hook's lambda use the list without a capture. It also outlives the
    // test, so it is cleared first in case the test is repeated in one process.
    static std::vector<uint32_t> done;
    done.clear();
    SkivorTexturesSetDoneHook([](uint32_t figure) { done.push_back(figure); });
    BuildAll(2, 0);
    (void)SkivorTexturesBulkLoad();
    // Resolves to item 150, SKIVORFACE_SMITH, although the name given has a second word.
    SkivorFaceTextureByName(0, "SMITH JOHN", false);
    SkivorHairTextureByName(0, "SMITH", false);
    SkivorFaceTextureByNumber(1, 2, false);
    // The slot records the new item as soon as it is requested; the picture itself only follows in
    // the loop below.
    EXPECT_EQ(SkivorTextureSetOf(0)->slots[kFaceSlot].item, 150);
    EXPECT_EQ(SkivorTextureSetOf(0)->slots[kHairSlot].item, 190);
    // The frame limit makes a stream that never finishes fail the checks below instead of hanging
    // the run.
    for (int frame = 0; frame < 1000 && done.size() < 2; ++frame) {
        SkivorTexturesService();
        // Checked between service and drain, where a read that was just started can still be in
        // flight.
        EXPECT_LE(SkivorTexturesInFlight(), 1u);
        SkivorTexturesDrain();
    }
    // Figure 0 had two slots pending but is reported once, and before figure 1.
    EXPECT_EQ(done, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(Shade(0, kFaceSlot), 150);
    EXPECT_EQ(Shade(0, kHairSlot), 190);
    EXPECT_EQ(Shade(1, kFaceSlot), 143);
    SkivorFaceTextureByName(1, "JONES", false);  // no face of its own: the default face
    EXPECT_EQ(SkivorTextureSetOf(1)->slots[kFaceSlot].item, kDefaultFaceItem);
    EXPECT_TRUE(SkivorHasHairTextureNamed("SMITH"));
    EXPECT_FALSE(SkivorHasHairTextureNamed("JONES"));
    EXPECT_TRUE(SkivorHasFaceTextureNamed("SMITH JOHN"));
    EXPECT_FALSE(SkivorHasFaceTextureNamed("JONES")) << "a person without his own face wears his numbered one";
}

TEST_F(SkivorTexturesTest, AnItemLargerThanItsSlotIsNeverInstalled)
{
    BuildAll(1, 0);
    (void)SkivorTexturesBulkLoad();
    SkivorTextureSlotSet(0, 7, 59, kNoColourRow, false);
    (void)SkivorTexturesBulkLoad();
    EXPECT_EQ(Shade(0, 7), 57);
    // The refused request is also cleared, so the slot does not stay pending with a picture that
    // can never fit.
    EXPECT_FALSE(SkivorTextureSetOf(0)->slots[7].needed);
    // The different colour row makes this count as a change even if the slot still records item 59
    // from the first attempt.
    SkivorTextureSlotSet(0, 7, 59, 1, false);
    for (int frame = 0; frame < 100 && SkivorTextureSetOf(0)->slots[7].needed; ++frame) {
        SkivorTexturesService();
        SkivorTexturesDrain();
    }
    EXPECT_EQ(Shade(0, 7), 57);  // the streaming buffer cannot take it either
    EXPECT_EQ(SkivorTexturesInFlight(), 0u);
}

TEST_F(SkivorTexturesTest, SkinAndEyeChangesMarkOnlyTheirSlotsAndFlushDropsUnrequestedChanges)
{
    BuildAll(1, 0);
    (void)SkivorTexturesBulkLoad();
    std::array<uint8_t, 8> outfit{};
    SkivorSkinToneApply(0, 0, outfit);  // unchanged: nothing
    const auto neededSlots = [] {
        std::vector<uint32_t> slots;
        for (const SkivorSlotState& state : SkivorTextureSetOf(0)->slots)
            if (state.needed)
                slots.push_back(state.slot);
        return slots;
    };
    EXPECT_TRUE(neededSlots().empty());
    SkivorSkinToneApply(0, 2, outfit);
    // Skin tone marks slots 0 to 2; the eye colour then adds slot 4 while those three are still
    // waiting.
    EXPECT_EQ(neededSlots(), (std::vector<uint32_t>{0, 1, 2}));
    SkivorEyeColourApply(0, 1, outfit);
    EXPECT_EQ(neededSlots(), (std::vector<uint32_t>{0, 1, 2, 4}));
    // Each changed slot is noted at its own index: 17 at 0 to 2 and 18 at 4, while the others stay
    // 0.
    EXPECT_EQ(outfit, (std::array<uint8_t, 8>{17, 17, 17, 0, 18, 0, 0, 0}));
    SkivorTexturesFlush();
    EXPECT_TRUE(neededSlots().empty());
    // A dropped change leaves its slot with no item, while slot 5, which had nothing pending,
    // keeps 51.
    EXPECT_EQ(SkivorTextureSetOf(0)->slots[0].item, kNoSlotItem);
    EXPECT_EQ(SkivorTextureSetOf(0)->slots[5].item, 51);
}

TEST_F(SkivorTexturesTest, ATintRecoloursOnlyThatFiguresPalettesAndTheGlassesOnce)
{
    BuildAll(2, 0);
    (void)SkivorTexturesBulkLoad();
    ASSERT_EQ(SkivorGlassesTextures().size(), 1u);
    ASSERT_NE(SkivorGlassesTextures()[0].found, nullptr);
    EXPECT_EQ(SkivorHeadsetTextures().size(), 1u);
    EXPECT_TRUE(SkivorEnvMapTextures().empty());  // none given at build
    // Compares the first three bytes of the first colour and leaves out the fourth. An empty
    // palette counts as not grey, so the ASSERT below also proves that each slot has a palette;
    // without it, the later EXPECT_FALSE could pass on a missing one.
    const auto grey = [](std::span<const std::byte> palette) {
        return !palette.empty() && palette[0] == palette[1] && palette[1] == palette[2];
    };
    for (uint32_t slot : {0u, 7u, kFaceSlot})
        ASSERT_TRUE(grey(SkivorTextureSlotPalette(0, slot))) << slot;
    SkivorTexturesTint(0, kNoSkivorTint);
    EXPECT_TRUE(grey(SkivorTextureSlotPalette(0, 7)));
    // Tint 0 is a real tint, distinct from kNoSkivorTint.
    SkivorTexturesTint(0, 0);
    for (uint32_t slot : {0u, 7u, kFaceSlot}) {
        EXPECT_FALSE(grey(SkivorTextureSlotPalette(0, slot))) << slot;  // a gold hue, no longer grey
        EXPECT_TRUE(grey(SkivorTextureSlotPalette(1, slot))) << slot;   // the shared image's other palette
    }
    MaterialList none;
    EXPECT_FALSE(SkivorWetTorsoApply(none));  // no wet torso outside a match
}

}  // namespace
