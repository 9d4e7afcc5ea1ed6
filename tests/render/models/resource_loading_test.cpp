// Models and fonts loaded from a resource file the way the game loads them: an image refused for damage, a level
// set of placeholders and loaded levels, and a font by its item number.
#include "content/common/job.h"
#include "content/model/model.h"
#include "content/pack/pack.h"
#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "render/models/model_image.h"
#include "render/screen/bitmap_font.h"
#include "render/textures/textures.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace render;

// Packs a good figure, a damaged copy of it and a tiny font into a resource file in memory, then
// loads them by item number. These constants are the item numbers, so they have to match the order
// of the list given to WritePack in SetUp. The fixture starts the heap, the resource system and
// the chunk handlers before it opens the file, and the tests share the open handle. They go from a
// single image through a set of detail levels, picked by screen coverage, to a font that is
// created and measured.
constexpr uint32_t kFigure = 0;
constexpr uint32_t kDamaged = 1;
constexpr uint32_t kFont = 2;

// The header, the glyph record, the image header and two bytes of pixels follow one another
// without gaps, and the two offsets in the header count from the start of the file. Bytes that are
// not written stay zero, because the vector starts zeroed.
std::vector<std::byte> SmallFontFile()
{
    // One glyph 'a' of 1 x 1 at the image's corner, no kerning, a 2 x 2 image.
    std::vector<std::byte> out(kFontHeaderBytes + kFontGlyphBytes + kFontImageHeaderBytes + 2);
    // The type of the value sets the width of the field: uint16_t{1} writes two bytes and
    // int8_t{2} writes one. A plain int here would overwrite the neighbouring fields.
    auto put = [&](size_t at, auto value) { std::memcpy(out.data() + at, &value, sizeof value); };
    put(kFontGlyphCountOffset, uint16_t{1});
    put(kFontGlyphTableOffset, static_cast<int32_t>(kFontHeaderBytes));
    put(kFontImageOffset, static_cast<int32_t>(kFontHeaderBytes + kFontGlyphBytes));
    put(kFontHeaderBytes, uint16_t{'a'});
    put(kFontHeaderBytes + 2, uint8_t{1});
    put(kFontHeaderBytes + 3, uint8_t{1});
    put(kFontHeaderBytes + 8, int8_t{2});
    put(kFontHeaderBytes + kFontGlyphBytes + kFontImageWidthOffset, uint16_t{2});
    put(kFontHeaderBytes + kFontGlyphBytes + kFontImageHeightOffset, uint16_t{2});
    return out;
}

class ResourceLoadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 8 << 20}), core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({8, 0}), core::ErrorCode::Ok);
        ASSERT_EQ(RegisterStockChunkHandlers(kRendererChunkCapacity), ModelResult::Ok);
        const auto file = test::SourceTree() / "content/models/figure.model";
        std::vector<std::byte> figure = content::CompileModelText(content::ReadText(file), file).image;
        std::vector<std::byte> damaged = figure;
        // The rest of the image is intact, but the table now claims more chunks than the image has
        // room for, which the loader reports as TableOutside.
        damaged[kModelChunkCountOffset] = std::byte{250};
        // The packed bytes are a member, so they are still there when TearDown closes the file.
        pack_ = content::WritePack({{"figure", figure}, {"damaged", damaged}, {"font", SmallFontFile()}});
        resources = core::ResOpenMemory(pack_, "models.mem");
        ASSERT_NE(resources, nullptr);
    }
    // The file is closed before the resource system stops, and the heap goes last.
    void TearDown() override
    {
        (void)core::ResClose(resources);
        (void)core::ResShutdown();
        FreeChunkRegistry();
        core::MemShutdown();
    }
    std::vector<std::byte> pack_;
    core::ResFileT* resources = nullptr;
};

TEST_F(ResourceLoadingTest, AnImageLoadsOnlyWhenItHoldsTogether)
{
    ModelResult why = ModelResult::Ok;
    std::unique_ptr<ModelImage> image = LoadModelImage(resources, kFigure, &why);
    ASSERT_NE(image, nullptr) << ModelResultText(why);
    EXPECT_TRUE(image->geom.has_value());
    // The release names the file and the item, not the image, so it has to repeat the number used
    // for the load.
    ReleaseModelImage(resources, kFigure);
    EXPECT_EQ(LoadModelImage(resources, kDamaged, &why), nullptr);
    EXPECT_EQ(why, ModelResult::TableOutside);
    // The pack holds items 0 to 2. The reason tells an absent item apart from a damaged one.
    EXPECT_EQ(LoadModelImage(resources, 9, &why), nullptr);
    EXPECT_EQ(why, ModelResult::NoItem);
}

TEST_F(ResourceLoadingTest, ALevelSetLoadsItsLevelsSharesTheirMaterialsAndPicksByCoverage)
{
    // The thresholds fall from level to level, and the entry with kLodListEnd closes the list
    // without being counted.
    std::array<ModelLodEntry, 5> entries;
    entries[0] = {static_cast<int32_t>(kFigure), 0.3f, nullptr, {}};
    entries[1] = {kLodPlaceholder, 0.1f, nullptr, {}};
    entries[2] = {static_cast<int32_t>(kDamaged), 0.05f, nullptr, {}};
    entries[3] = {static_cast<int32_t>(kFigure), 0.01f, nullptr, {}};
    entries[4] = {kLodListEnd, 0, nullptr, {}};
    ModelLodSet set;
    // The load succeeds although the third level is damaged, so code that walks the levels has to
    // expect entries without an image.
    ASSERT_TRUE(ModelLodSetLoad(set, entries, "figure", 7, resources));
    EXPECT_EQ(set.count, 4u) << "placeholders and failed levels count";
    EXPECT_EQ(entries[2].image, nullptr) << "the damaged level stays without an image";
    ASSERT_NE(set.box, nullptr);
    MaterialTable shared;
    Model textures;
    ModelAlloc(textures, 1, 1, 0);
    // The part named "pic" is what the figure's material should find once this set is in the
    // directory.
    NameTableSetAt(textures.names, 0, "pic", &textures.parts[0]);
    // The directory has to exist before the materials are built, because the texture set is looked
    // up in it by name afterwards.
    ModelDirectoryInit(kModelDirectoryCapacity);
    EXPECT_EQ(ModelLodSetBuildMaterials(set, textures, shared), 4u);
    // Two levels load the same figure, yet the table gets one material: the second level reuses
    // the entry of the first.
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(ModelFindPart(nullptr, "model/pic"), &textures.parts[0])
        << "the materials find their textures in the set named \"model\"";
    ModelDirectoryFree();
    // The contexts point at the caller's table, so it has to last as long as the levels use it.
    EXPECT_EQ(entries[3].context.materials, &shared);

    // The box straddles the middle of the screen half a unit in front: it covers all of it.
    const core::Mat4 identity = core::Mat4Identity();
    core::Mat4 ahead = core::Mat4Identity();
    ahead[3][2] = 0.5f;
    ClipSetProjection(&identity);
    ClipSetModelView(&ahead);
    ModelLodInstance instance;
    ModelLodInstanceInit(instance, &set);
    uint32_t codes = 0;
    // False means that the set is in view; the same call returns true once the box lies at -5.
    EXPECT_FALSE(ModelLodSetPick(instance, &codes));
    EXPECT_EQ(instance.coverage, 1.0f);
    // A coverage of 1.0 is above the first threshold of 0.3, so the most detailed level is picked.
    EXPECT_EQ(instance.level, 0u);
    core::Mat4 behind = core::Mat4Identity();
    behind[3][2] = -5.0f;
    ClipSetModelView(&behind);
    EXPECT_TRUE(ModelLodSetPick(instance, &codes));
    ModelLodSetFree(set);
    EXPECT_EQ(set.count, 0u);
    // Freeing the set also clears the image pointers in the caller's own array.
    EXPECT_EQ(entries[0].image, nullptr);
}

TEST_F(ResourceLoadingTest, AFontLoadsByItsItemNumber)
{
    ASSERT_EQ(LLFontInit({}), core::ErrorCode::Ok);
    EXPECT_EQ(FontLoad(resources, kFont), core::ErrorCode::Ok);
    EXPECT_TRUE(LLFontIsLoaded(kFont));
    // The refused item is not registered either, as the next check shows.
    EXPECT_EQ(FontLoad(resources, kFigure), core::ErrorCode::FontDamaged) << "a model is no font";
    EXPECT_FALSE(LLFontIsLoaded(kFigure));
    std::unique_ptr<FontInstance> font = LLFontCreate(kFont);
    ASSERT_NE(font, nullptr);
    // Two glyphs give 4, which is twice the 2 stored at byte 8 of the glyph record and not twice
    // its width of 1.
    EXPECT_EQ(LLFontMeasure(*font, "aa", 0), 4);
    // The instance is dropped before the font it was created from is unloaded.
    font.reset();
    EXPECT_EQ(LLFontUnload(kFont), core::ErrorCode::Ok);
    EXPECT_EQ(FontShutdown(), core::ErrorCode::Ok);
}

}  // namespace
