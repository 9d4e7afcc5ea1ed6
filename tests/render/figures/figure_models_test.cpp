// The compiled figure models as the figures find and draw them: a hat for every head shape and hat kind, each in the
// hat's swap group so that a figure without a hat hides it, the empty hat and the default one at their numbers, and
// a body whose legs are trousers or shorts by its legs' group.
#include "core/file/file_system.h"
#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "core/resource/resource_loading.h"
#include "render/figures/figure_draw.h"
#include "render/figures/skivor_parts.h"
#include "render/models/lod_sets.h"
#include "render/models/mesh_drawing.h"
#include "render/models/model_image.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>

namespace {

using namespace render;

class FigureModels : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(RegisterStockChunkHandlers(kRendererChunkCapacity), ModelResult::Ok);
        ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 8 << 20}), core::ErrorCode::Ok);
        core::FsConfig files;
        // Joining an empty name adds the closing separator, so the root path ends in one.
        files.roots[0] = (std::filesystem::path(STRANDEL_DATA_DIR) / "").string();
        files.handleCount = 8;
        ASSERT_EQ(core::FsInit(files), core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({16, 0}), core::ErrorCode::Ok);
        ASSERT_TRUE(SkivorModelFilesOpen()) << "the figure models were not compiled";
        SkivorPartsStart(1, false, nullptr);
    }
    // Undoes SetUp from its end: the parts before the model files, the heap last of all. The test
    // framework also calls this when an assertion stops SetUp part way.
    void TearDown() override
    {
        SkivorPartsStop();
        SkivorModelFilesUnload();
        FreeChunkRegistry();
        (void)core::ResShutdown();
        (void)core::FsShutdown();
        core::MemShutdown();
    }

    /// The hat model of the item as figure 0 wears it.
    static const ModelContext* HatModel(uint16_t item)
    {
        // The bind comes first, because the set is then looked up for figure 0. A refused bind or
        // a missing set gives null, which the tests check before they use the model.
        if (SkivorPartBind(0, item, SkivorPartKind::Hat) != PartReadResult::Ok)
            return nullptr;
        const LodSet* set = SkivorPartSet(SkivorPartKind::Hat, 0);
        return set != nullptr ? LodEntryAt(*set, 0) : nullptr;
    }
};

TEST_F(FigureModels, EveryHeadShapeWearsEachKindOfHatInTheHatsGroup)
{
    constexpr std::array kShapes = {SkivorHeadShape::Base, SkivorHeadShape::Fat, SkivorHeadShape::Ogre,
                                    SkivorHeadShape::Oval, SkivorHeadShape::Square};
    std::set<uint16_t> items;
    for (const SkivorHeadShape shape : kShapes)
        for (const SkivorHatType hat : {SkivorHatType::Baseball, SkivorHatType::Fedora, SkivorHatType::Visor}) {
            const uint16_t item = SkivorHatItem("", hat, shape);
            const std::string which =
                "shape " + std::to_string(static_cast<int>(shape)) + ", hat " + std::to_string(static_cast<int>(hat));
            ASSERT_NE(item, kEmptyHatItem) << which;
            // A set drops repeats, so two shapes that shared a hat would leave fewer than 5 x 3 =
            // 15 items at the end.
            items.insert(item);
            const ModelContext* model = HatModel(item);
            ASSERT_TRUE(model != nullptr && model->geom != nullptr && model->swap != nullptr) << which;
            // Stops the test if the group is missing, since the checks below index the groups with
            // kHatSwapGroup.
            ASSERT_GT(model->swap->groups.size(), kHatSwapGroup) << which;
            // Every cluster of the hat is its group's one choice, so that hiding the group hides the whole hat.
            std::array<uint16_t, 64> listed{};
            EXPECT_EQ(model->swap->groups[kHatSwapGroup].choiceCount, 1) << which;
            EXPECT_EQ(SwapChoiceClusters(model->swap, listed, kHatSwapGroup, 0), model->geom->clusters.size()) << which;
        }
    EXPECT_EQ(items.size(), kShapes.size() * 3) << "each shape and kind has a hat of its own";
}

TEST_F(FigureModels, NoHatIsTheEmptyModelAndTheDefaultHatIsThere)
{
    EXPECT_EQ(SkivorHatItem("", SkivorHatType::None, SkivorHeadShape::Base), kEmptyHatItem);
    // The empty hat is a real model that binds and has geometry, only with no clusters in it, so
    // taking a hat off goes the same way as putting one on.
    const ModelContext* empty = HatModel(kEmptyHatItem);
    ASSERT_TRUE(empty != nullptr && empty->geom != nullptr) << "a figure taking off his hat binds the empty hat";
    EXPECT_TRUE(empty->geom->clusters.empty());
    const ModelContext* fallback = HatModel(SkivorPartDefaultItem(SkivorPartKind::Hat));
    ASSERT_TRUE(fallback != nullptr && fallback->geom != nullptr);
    EXPECT_FALSE(fallback->geom->clusters.empty());
}

TEST_F(FigureModels, TheBodysLegsAreTrousersOrShortsOverBareLegs)
{
    constexpr uint32_t kBodyItem = 1;
    // The body is item 1 of the file that the Hair kind gives.
    core::ResFileT* file = SkivorModelFile(SkivorPartKind::Hair);
    // The buffer gets the item's exact size; an item of size 0 shows as an empty buffer and stops
    // the test before the read.
    std::array<std::vector<std::byte>, 1> image{std::vector<std::byte>(core::ResGetItemSize(file, kBodyItem))};
    ASSERT_FALSE(image[0].empty());
    ASSERT_EQ(core::ResReadItem(file, kBodyItem, image[0]), core::ErrorCode::Ok);
    // Only the first entry is given an item; the second stays zeroed. The load's own result is
    // dropped, so the check on model below is what shows a failed load.
    std::array<LodEntry, 2> entries{};
    entries[0].item = kBodyItem;
    LodSet body;
    (void)LodSetLoadFrom(body, entries, "BODY", 0, file, nullptr, image, false);
    const ModelContext* model = LodEntryAt(body, 0);
    ASSERT_TRUE(model != nullptr && model->geom != nullptr && model->swap != nullptr && model->materials != nullptr);
    ASSERT_GT(model->swap->groups.size(), kBodyLegsGroup);
    ASSERT_EQ(model->swap->groups[kBodyLegsGroup].choiceCount, 2);
    // The materials each choice dresses its legs in.
    const auto materialsOf = [&](uint32_t choice) {
        // Room for 64 cluster numbers. Each number leads to a cluster, then to its material index
        // and that material's name; the set joins clusters that share a material.
        std::array<uint16_t, 64> listed{};
        std::set<std::string> names;
        const uint32_t count = SwapChoiceClusters(model->swap, listed, kBodyLegsGroup, choice);
        for (uint32_t i = 0; i < count; ++i)
            names.insert((*model->materials)[static_cast<size_t>(model->geom->clusters[listed[i]].material)].name);
        return names;
    };
    // The order of the choices is part of what is checked: 0 is the trousers, 1 is the shorts with
    // both bare legs.
    EXPECT_EQ(materialsOf(0), (std::set<std::string>{"pants"}));
    EXPECT_EQ(materialsOf(1), (std::set<std::string>{"shorts", "leg_Left", "leg_Rt"}));
    // The set is local to this test, so it is released here, before TearDown closes the heap.
    LodSetRelease(body);
}

}  // namespace
