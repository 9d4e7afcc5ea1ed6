// Levels of detail by screen area, swap selections and the sub-meshes they show, part-draw records handing their
// sub-meshes to the batch, and the frame's assignment of levels to candidates.
#include "content/common/job.h"
#include "content/model/model.h"
#include "core/math/angle.h"
#include "core/math/matrix_stack.h"
#include "core/memory/heap.h"
#include "render/models/lod_sets.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

using namespace render;

// Compiles one small figure model with swap groups and runs level choice, swap lists and part
// drawing on it against values worked out by hand. A swap selection becomes a list of sub-meshes,
// a part record submits that list to the shared cluster batch, and candidates take their level
// from the projected area of their box. The batch and the candidate lists outlive a single test,
// so the fixture empties them both before and after it.
constexpr size_t kProjectionSlot = 4;
constexpr size_t kViewSlot = 3;

class LodSetsTest : public testing::Test {
protected:
    void SetUp() override
    {
        (void)core::AngleMathInit();
        ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 1 << 20}), core::ErrorCode::Ok);
        ASSERT_EQ(core::MatStacksInit(1), core::ErrorCode::Ok);
        ASSERT_EQ(RegisterStockChunkHandlers(kRendererChunkCapacity), ModelResult::Ok);
        const auto file = test::SourceTree() / "content/models/figure.model";
        // The figure with swap groups: group 0 shows cluster 0 or 1, group 2 cluster 1; group 1 has no choice.
        const std::string text = content::ReadText(file) + "\nchoice 0 0\nchoice 0 1\nchoice 2 1\n";
        bytes = content::CompileModelText(text, file).image;
        // With projection and view both identity, a box's x and y are already screen units, so the
        // areas expected below are plain width times height.
        core::MatSlotSet(kProjectionSlot, core::Mat4Identity());
        core::MatSlotSet(kViewSlot, core::Mat4Identity());
        LodCandidatesClear();
        // Clears the mark that a frame has been assigned; while it stands, LodAssignFrame(true)
        // leaves the levels as they are.
        LodFrameDone(false);
        ClusterBatchReset();
    }
    void TearDown() override
    {
        ClusterBatchReset();
        // Candidates are listed by the address of test locals, which are gone by now, so no entry
        // may stay for the next test.
        LodCandidatesClear();
        // From here the services close in the reverse of the order in which SetUp opened them.
        FreeChunkRegistry();
        (void)core::MatStacksShutdown();
        core::MemShutdown();
        (void)core::AngleMathShutdown();
    }

    /// Three levels with thresholds 0.5, 0.2 and 0.05, then the end of the list.
    void MakeLevels(bool firstHasImage = true)
    {
        const std::array<float, 3> thresholds = {0.5f, 0.2f, 0.05f};
        for (size_t i = 0; i < thresholds.size(); ++i) {
            entries[i].threshold = thresholds[i];
            entries[i].item = static_cast<uint32_t>(10 + i);
            if (i > 0 || firstHasImage)
                LodEntryAttach(entries[i], std::make_unique<ModelImage>(bytes), nullptr);
        }
        // The end mark sits in a fourth entry that the count of 3 leaves out, which is why
        // LodEntryAt(set, 3) is null.
        entries[3].item = kLodListEndItem;
        // The set refers to the fixture's array, so detaching entries[0] later changes what
        // LodSelect finds through the set.
        set.entries = entries;
        set.count = 3;
    }

    std::vector<std::byte> bytes;
    std::array<LodEntry, 4> entries;
    LodSet set;
};

TEST_F(LodSetsTest, LevelsFollowTheAreaDownToTheLastRealOne)
{
    MakeLevels();
    ASSERT_NE(LodEntryAt(set, 0), nullptr);
    EXPECT_EQ(LodEntryAt(set, 3), nullptr);
    // The first level whose threshold lies strictly below the area wins: 0.6 is above 0.5 and
    // gives 0, while exactly 0.5 is not and falls to level 1. An area below all three thresholds
    // keeps the last level.
    const std::pair<float, uint32_t> cases[] = {{0.6f, 0}, {0.5f, 1}, {0.3f, 1}, {0.1f, 2}, {0.01f, 2}, {0.0f, 2}};
    for (const auto& [area, level] : cases)
        EXPECT_EQ(LodSelect(set, area), level) << area;

    LodEntryDetach(entries[0]);
    EXPECT_EQ(LodSelect(set, 0.6f), 1u);  // a level without an image is passed over
}

TEST_F(LodSetsTest, OnlyCurrentModelImagesGetAView)
{
    LodEntry entry;
    std::vector<std::byte> older = bytes;
    // Changing the first byte is enough for the image to stop counting as current; it is still
    // attached, but without a view.
    older[0] = std::byte{0};
    LodEntryAttach(entry, std::make_unique<ModelImage>(older), nullptr);
    EXPECT_FALSE(entry.hasView);
    LodEntryAttach(entry, std::make_unique<ModelImage>(bytes), nullptr);
    EXPECT_TRUE(entry.hasView);
    EXPECT_NE(entry.view.geom, nullptr);
}

TEST_F(LodSetsTest, SelectionsMarkTheirGroupsAndShowTheirVariants)
{
    SwapSelection selection;
    // Group 40 falls in the second 32-bit word, as bit 40 - 32 = 8, so the first word stays clear.
    EXPECT_EQ(DisplayMaterialSetByte(selection, 40, 3), 1u << 8);
    EXPECT_EQ(selection.dirty[0], 0u);
    selection.dirty = {};
    EXPECT_EQ(DisplayMaterialSetByte(selection, 40, 3), 0u);  // the same value marks nothing

    LodEntry entry;
    LodEntryAttach(entry, std::make_unique<ModelImage>(bytes), nullptr);
    ASSERT_NE(entry.view.swap, nullptr);
    std::array<uint16_t, 8> list{};
    SwapSelectionReset(selection);
    EXPECT_EQ(SwapListBuild(list, entry.view, selection), 0u);
    (void)DisplayMaterialSetByte(selection, 0, 1);
    (void)DisplayMaterialSetByte(selection, 2, 0);
    // Group 0 with variant 1 and group 2 with variant 0 both name cluster 1; the list follows
    // group order and keeps the duplicate.
    ASSERT_EQ(SwapListBuild(list, entry.view, selection), 2u);
    EXPECT_EQ(list[0], 1);
    EXPECT_EQ(list[1], 1);
    (void)DisplayMaterialSetByte(selection, 0, 2);  // group 0 has two variants only
    (void)DisplayMaterialSetByte(selection, 1, 0);  // group 1 none
    EXPECT_EQ(SwapListBuild(list, entry.view, selection), 1u);
}

TEST_F(LodSetsTest, APartsSelectionChangesOnlyThatPart)
{
    std::array<PartDrawRecord, 3> parts{};
    for (PartDrawRecord& part : parts)
        PartDrawInit(part);
    // Cleared after the init so that a bit found below can only come from the one selection call.
    for (PartDrawRecord& part : parts)
        part.swap.dirty = {};
    EXPECT_EQ(SwapSelectionSetForPart(parts, 2, 9, 1), 1u << 9);
    EXPECT_EQ(parts[2].swap.variants[9], 1);
    EXPECT_EQ(parts[1].swap.variants[9], kNoVariant);
    EXPECT_EQ(parts[1].swap.dirty[0], 0u);
    EXPECT_EQ(SwapSelectionSetForPart(parts, 3, 9, 1), 0u) << "a part the character lacks";
}

TEST_F(LodSetsTest, PartRecordsSubmitTheirListedSubMeshes)
{
    LodEntry entry;
    LodEntryAttach(entry, std::make_unique<ModelImage>(bytes), nullptr);
    MaterialList materials;
    PartDrawRecord record;
    PartDrawInit(record);
    EXPECT_EQ(record.inUse, 1u);
    EXPECT_EQ(record.flags[0], kPartDrawFresh);
    EXPECT_EQ(PartDrawSubmit(nullptr, record, nullptr, 0), 0u);  // no view yet

    // Only the address of this int matters: the record carries the pose as a pointer and the batch
    // must hand back the same one.
    const int pose = 0;
    record.pose = &pose;
    record.materials = &materials;
    PartDrawSetView(record, &entry.view);
    (void)DisplayMaterialSetByte(record.swap, 0, 0);
    (void)DisplayMaterialSetByte(record.swap, 2, 0);
    PartDrawParameters parameters{};
    parameters[2] = std::bit_cast<uint32_t>(0.5f);
    // The parameters are raw 32-bit words: word 2 holds the bits of a float, and word 4 packs two
    // flag bytes, low byte first, so 0x0201 arrives as {1, 2}.
    parameters[4] = 0x0201;
    EXPECT_EQ(PartDrawSubmit(&parameters, record, nullptr, 9), 2u);
    // Submitting uses up the dirty bits that the two selection calls had set.
    EXPECT_EQ(record.swap.dirty, (std::array<uint32_t, 2>{0, 0}));
    ASSERT_EQ(ClusterBatchRecords().size(), 2u);
    const ClusterRecord& first = ClusterBatchRecords()[0];
    EXPECT_EQ(first.subMesh, 0u);
    EXPECT_EQ(ClusterBatchRecords()[1].subMesh, 1u);
    EXPECT_EQ(first.pose, &pose);
    EXPECT_EQ(first.sortKey, 9u);
    EXPECT_FLOAT_EQ(first.look.brightness, 0.5f);
    EXPECT_EQ(first.look.flags, (std::array<uint8_t, 2>{1, 2}));
}

TEST_F(LodSetsTest, TheFrameAssignsLevelsByProjectedArea)
{
    MakeLevels();
    const core::Mat4 world = core::Mat4Identity();
    LodCandidate near;
    near.set = &set;
    near.world = &world;
    near.box = BoundingBox{{-0.4f, -0.4f, 0.1f}, {0.4f, 0.4f, 0.2f}};  // 0.64 of the screen's area units
    // The copy keeps near's set and world, so the candidates differ only in what is changed after
    // it.
    LodCandidate far = near;
    far.box = BoundingBox{{0.0f, 0.0f, 0.1f}, {0.5f, 0.5f, 0.2f}};  // 0.25
    LodCandidate aside = near;
    aside.box = BoundingBox{{0.85f, 0.5f, 0.1f}, {0.95f, 0.6f, 0.2f}};
    LodCandidate locked = near;
    // The box equals near's and would earn level 0; the lock keeps the 2 given by hand.
    locked.locked = true;
    locked.level = 2;
    LodCandidateAdd(&near);
    LodCandidateAdd(&far, LodList::People);
    LodCandidateAdd(&aside);
    LodCandidateAdd(&locked);

    LodAssignFrame(true);
    EXPECT_NEAR(near.area, 0.64f, 1e-5f);
    EXPECT_EQ(near.level, 0u);
    EXPECT_NEAR(far.area, 0.25f, 1e-5f);
    EXPECT_EQ(far.level, 1u);
    EXPECT_EQ(aside.clip, static_cast<uint32_t>(kClipAll));  // outside the middle of the screen
    EXPECT_FLOAT_EQ(aside.area, 0.0f);
    EXPECT_EQ(aside.level, 2u);
    EXPECT_EQ(locked.level, 2u);

    // An area of 0.01 lies below every threshold, so near staying at level 0 proves that the
    // second call assigned nothing.
    near.box = BoundingBox{{0.0f, 0.0f, 0.1f}, {0.1f, 0.1f, 0.2f}};
    LodAssignFrame(true);
    EXPECT_EQ(near.level, 0u);  // the frame's assignment is done
    LodFrameDone(false);
    LodAssignFrame(false);
    EXPECT_EQ(near.level, 2u);

    LodCandidateRemove(&near);
    // Four were added and one removed, but far went to the People list, which leaves aside and
    // locked here.
    EXPECT_EQ(LodCandidateCount(LodList::Players), 2u);
    std::vector<LodCandidate> many(kLodCandidates);
    for (LodCandidate& c : many)
        LodCandidateAdd(&c);
    EXPECT_EQ(LodCandidateCount(LodList::Players), kLodCandidates);  // a full list ignores the rest
}

}  // namespace
