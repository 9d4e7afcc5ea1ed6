// The icons over people's heads: how many slots and which kinds each scene has, how an icon looks through its fade,
// how it fades in, holds and goes, how its queue brings on the next icon, and how hiding one fades it out from as
// bright as it is.
#include "render/scene/info_icons.h"

#include "content/common/job.h"
#include "content/model/model.h"
#include "core/memory/heap.h"
#include "core/resource/item_codec.h"
#include "core/resource/resource_file.h"
#include "core/resource/resource_writer.h"
#include "render/models/materials.h"
#include "render/models/model_image.h"
#include "render/scene/game_objects.h"
#include "render/textures/textures.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace render;

// Steps the icons by hand and reads back their phase, progress, queue and the count of the object
// list that holds them. The base fixture makes the office scene without a data file, so icons go
// through their whole cycle with no model loaded. Every test shares this flow: put an icon in a
// slot, step time or hide it, then look at the slot and the list together, since an icon that is
// done must leave both. A second fixture adds the memory, resource, texture and model systems and
// a data file built in memory, to check which kinds get a model.
class InfoIconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(GameObjInit(kGameObjTypeCount), core::ErrorCode::Ok);
        list_ = GameObjListMake(32, 0, nullptr, nullptr, 1, 0, kNoFixedStep);
        ASSERT_NE(list_, nullptr);
        ASSERT_EQ(InfoIconsCreate(nullptr, list_, InfoIconScene::Office), core::ErrorCode::Ok);
    }
    void TearDown() override
    {
        // The icons are objects in the list, and the list belongs to the framework, so they are
        // taken down in that order.
        InfoIconsDestroy();
        GameObjListDestroy(list_);
        (void)GameObjShutdown();
    }
    uint32_t InList() const { return GameObjListCount(list_, GameObjCount::Used); }
    GameObjList* list_ = nullptr;
};

TEST_F(InfoIconTest, EachSceneHasItsSlotsAndItsKinds)
{
    struct Case {
        InfoIconScene scene;
        uint32_t slots;
        std::vector<uint32_t> kinds;
    };
    // The rows depend on their order: the last scene has no slot count of its own and reports 22
    // only because the drill ran just before it.
    const Case cases[] = {
        {InfoIconScene::Office, 16, {0, 1, 2, 3, 4, 7, 8, 9}},
        {InfoIconScene::Match, 11, {5, 7, 8}},
        {InfoIconScene::PracticeDrill, 22, {5, 7, 8}},
        {InfoIconScene::Elsewhere, 22, {7, 8}},  // the slots of the scene before
    };
    for (const Case& c : cases) {
        ASSERT_EQ(InfoIconsCreate(nullptr, list_, c.scene), core::ErrorCode::Ok);
        EXPECT_EQ(InfoIconSlots(), c.slots) << static_cast<int>(c.scene);
        // Asks for every kind, not just the listed ones, so a kind loaded by mistake fails as
        // well.
        for (uint32_t kind = 0; kind < kInfoIconKinds; ++kind)
            EXPECT_EQ(InfoIconKindLoaded(c.scene, kind), std::ranges::find(c.kinds, kind) != c.kinds.end())
                << static_cast<int>(c.scene) << " kind " << kind;
    }
    InfoIconsDestroy();
    EXPECT_EQ(GameObjCreate(kObjStaticInfoIcons, 0, nullptr), nullptr) << "the icons' type is gone";
}

TEST_F(InfoIconTest, AnIconBrightensSlowsAndRisesAsItFadesInAndDoesTheReverseAsItFadesOut)
{
    struct Case {
        InfoIconPhase phase;
        float progress;
        InfoIconLook look;
    };
    // Alpha is the progress while fading in and 1 - progress while fading out, so 0.75 out looks
    // like 0.25 in. The spin falls in a line with alpha, 38 - 34.2 * 0.25 = 29.45, while the drop
    // is already halved at a quarter. Holding ignores progress, as the row with 0.6 shows.
    const Case cases[] = {
        {InfoIconPhase::FadeIn, 0.0f, {0.0f, 38.0f, -0.279f}},
        {InfoIconPhase::FadeIn, 0.25f, {0.25f, 29.45f, -0.1395f}},
        {InfoIconPhase::FadeIn, 1.0f, {1.0f, 3.8f, 0.0f}},
        {InfoIconPhase::Hold, 0.6f, {1.0f, 3.8f, 0.0f}},
        {InfoIconPhase::FadeOut, 0.75f, {0.25f, 29.45f, -0.1395f}},
    };
    for (const Case& c : cases) {
        const InfoIconLook look = InfoIconLookAt(c.phase, c.progress);
        EXPECT_FLOAT_EQ(look.alpha, c.look.alpha) << c.progress;
        EXPECT_NEAR(look.spinDegrees, c.look.spinDegrees, 1e-5) << c.progress;
        EXPECT_NEAR(look.drop, c.look.drop, 1e-6) << c.progress;
    }
}

TEST_F(InfoIconTest, AnIconFadesInHoldsUntilHiddenAndThenLeavesItsSlot)
{
    InfoIcon* icon = InfoIconReplace(3, 2);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(InList(), 1u);
    EXPECT_EQ(icon->header.priority, 4) << "the office's icons come early in the list";
    // The two steps add up to exactly 60, which does not end the fade; a phase ends when its time
    // is exceeded, so one more unit is needed.
    InfoIconsStep(30);
    InfoIconsStep(30);
    EXPECT_EQ(icon->phase, InfoIconPhase::FadeIn) << "a fade of 60 units is not over at exactly 60";
    InfoIconsStep(1);
    EXPECT_EQ(icon->phase, InfoIconPhase::Hold);
    InfoIconsStep(100000);
    EXPECT_EQ(icon->phase, InfoIconPhase::Hold) << "with nothing queued it holds until hidden";
    InfoIconHide(3);
    EXPECT_EQ(icon->phase, InfoIconPhase::FadeOut);
    EXPECT_EQ(icon->progress, 0.0f);
    // One unit past the fade's 60 empties the slot and takes the object out of the list, so the
    // old pointer is not read after this.
    InfoIconsStep(61);
    EXPECT_EQ(InfoIconAt(3), nullptr);
    EXPECT_EQ(InList(), 0u);
}

TEST_F(InfoIconTest, HidingAnIconThatFadesInFadesItOutFromAsBrightAsItIs)
{
    InfoIcon* icon = InfoIconReplace(0, 1);
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(InfoIconQueueInsert(*icon, 0, {.kind = 4, .hold = 20}));
    // 18 of 60 units give progress 0.3 and alpha 0.3. Hiding turns this into a fade out at 1 - 0.3
    // = 0.7, whose alpha is again 0.3, so the brightness does not jump.
    InfoIconsStep(18);
    InfoIconHide(0);
    EXPECT_EQ(icon->phase, InfoIconPhase::FadeOut);
    EXPECT_NEAR(icon->progress, 0.7f, 1e-6);
    EXPECT_EQ(icon->queued, 0) << "hiding empties the queue";
    EXPECT_FLOAT_EQ(InfoIconLookAt(icon->phase, icon->progress).alpha, 0.3f);
    // Turning the progress over a second time would give 0.3 and raise alpha to 0.7, a visible
    // flash.
    InfoIconHide(0);
    EXPECT_NEAR(icon->progress, 0.7f, 1e-6) << "one fading out goes on";
}

TEST_F(InfoIconTest, TheQueueShowsEachIconForItsHoldAndTheLastWithoutOneStays)
{
    InfoIcon* first = InfoIconReplace(5, 0);
    ASSERT_NE(first, nullptr);
    // Offset and scale are given values that differ from one another, so the check on the next
    // icon can tell that they were carried over.
    first->display.offset = {1, 2, 3};
    first->scale = 0.5f;
    // Entry 0 gives the hold of the icon already showing; entry 1 is the icon that follows it.
    ASSERT_TRUE(InfoIconQueueInsert(*first, 0, {.kind = 0, .hold = 30}));
    ASSERT_TRUE(InfoIconQueueInsert(*first, 1, {.kind = 9, .hold = 0}));
    // The steps of 61, 31 and 61 each go one unit past their limit of 60, 30 and 60, moving the
    // icon on by exactly one phase at a time.
    InfoIconsStep(61);
    ASSERT_EQ(first->phase, InfoIconPhase::Hold);
    InfoIconsStep(31);
    ASSERT_EQ(first->phase, InfoIconPhase::FadeOut) << "the first entry's hold of 30 is over";
    InfoIconsStep(61);

    InfoIcon* next = InfoIconAt(5);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    EXPECT_EQ(next->kind, 9);
    EXPECT_EQ(next->phase, InfoIconPhase::FadeIn);
    EXPECT_EQ(next->queued, 0) << "an entry without a hold is taken off as it comes in";
    EXPECT_EQ(next->display.offset.y, 2.0f) << "the next icon shows where the first did";
    EXPECT_EQ(next->scale, 0.5f);
    EXPECT_EQ(InList(), 1u) << "the first icon left the list";
    InfoIconsStep(61);
    // With its entry taken off the queue, nothing limits the hold of the new icon.
    InfoIconsStep(100000);
    EXPECT_EQ(next->phase, InfoIconPhase::Hold);
}

TEST_F(InfoIconTest, QueueEntriesMoveUpAndDownAroundTheIndexAndTheQueueHoldsFour)
{
    InfoIcon* icon = InfoIconReplace(0, 0);
    ASSERT_NE(icon, nullptr);
    // An insert index may be at most the number of queued entries, so an empty queue takes only
    // index 0.
    EXPECT_FALSE(InfoIconQueueInsert(*icon, 1, {.kind = 1})) << "no gap may be left";
    for (const uint8_t kind : {1, 2, 3})
        ASSERT_TRUE(InfoIconQueueInsert(*icon, icon->queued, {.kind = kind}));
    // Entries from index 1 on move down one place: 1, 2, 3 becomes 1, 7, 2, 3 and the queue is
    // full.
    ASSERT_TRUE(InfoIconQueueInsert(*icon, 1, {.kind = 7}));
    EXPECT_FALSE(InfoIconQueueInsert(*icon, 0, {.kind = 8})) << "four is all it holds";
    const auto kinds = [&] {
        std::vector<int> out;
        for (uint32_t i = 0; i < icon->queued; ++i)
            out.push_back(icon->queue[i].kind);
        return out;
    };
    EXPECT_EQ(kinds(), (std::vector<int>{1, 7, 2, 3}));
    InfoIconQueueRemove(*icon, 0);
    EXPECT_EQ(kinds(), (std::vector<int>{7, 2, 3}));
    // Index 5 lies past the three entries left, so the call changes nothing.
    InfoIconQueueRemove(*icon, 5);
    EXPECT_EQ(icon->queued, 3);
}

TEST_F(InfoIconTest, ReplacingOutOfRangeMakesNothingAndTheDrawSpinsTheIcon)
{
    // The office's 16 slots are numbered 0 to 15, so 16 is the first refused, as is the first kind
    // past the last.
    EXPECT_EQ(InfoIconReplace(16, 0), nullptr);
    EXPECT_EQ(InfoIconReplace(0, kInfoIconKinds), nullptr);
    InfoIcon* icon = InfoIconReplace(2, 5);
    ASSERT_NE(icon, nullptr);
    // A kind without a model still gets its icon; only the model is absent.
    EXPECT_FALSE(InfoIconHasModel(5)) << "the office has no model of the match's kind";
    // A step of 0 adds no time, so the icon is still at progress 0, where its spin is greatest.
    GameObjListRunStage(list_, 1, 0);
    // At the start of its fade in an icon turns 38 degrees a frame, the first angle forward and the second back.
    const auto turn = static_cast<uint32_t>(38.0f * 46603.38f);
    // 46603.38 times 360 is about 2^24, so a full turn takes 24 bits and 38 degrees come to
    // 1770928 units.
    EXPECT_EQ(icon->spin[0], turn);
    // Turning back from 0 wraps around, and the mask keeps 24 bits: 16777216 - 1770928 = 15006288.
    EXPECT_EQ(icon->spin[1], (0u - turn) & 0xFFFFFF);
    InfoIconsClearAll();
    EXPECT_EQ(InList(), 0u);
    EXPECT_EQ(InfoIconAt(2), nullptr);
}

/// A scene data file whose icon items hold the compiled figure for kinds 1 and 5, bytes that are no model for kind
/// 0, and nothing for the rest.
class InfoIconModelsTest : public InfoIconTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, 8 << 20, 32}),
                  core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({4, 0}), core::ErrorCode::Ok);
        ASSERT_EQ(RegisterStockChunkHandlers(kRendererChunkCapacity), ModelResult::Ok);
        TextureSystemInit(kSlotGrowStep, kSlotPoolRecords);
        ModelDirectoryInit(kModelDirectoryCapacity);
        MaterialPoolInit(kMaterialPoolRecords);
        MaterialSlotClassInit(kRendererSlotClass, kSlotClassRecords);
        const auto source = test::SourceTree() / "content/models/figure.model";
        const std::vector<std::byte> figure = content::CompileModelText(content::ReadText(source), source).image;
        // Filled rather than empty, so this item is refused for its content, while kind 2 covers
        // the item with no bytes.
        const std::vector<std::byte> notAModel(64, std::byte{0x5A});
        // Kind k is stored in item kInfoIconFirstItem + k, so the items before it are written too,
        // as empty ones, to keep the numbering.
        core::ResWriter writer = core::ResWriterCreate({.itemCount = kInfoIconFirstItem + kInfoIconKinds});
        for (uint32_t item = 0; item < kInfoIconFirstItem + kInfoIconKinds; ++item) {
            // Below the first icon item this unsigned subtraction wraps to a huge number, which is
            // why the conditions test icon before kind.
            const uint32_t kind = item - kInfoIconFirstItem;
            const bool icon = item >= kInfoIconFirstItem;
            std::span<const std::byte> bytes;
            if (icon && (kind == 1 || kind == 5))
                bytes = figure;
            else if (icon && kind == 0)
                bytes = notAModel;
            (void)core::ResWriterAddItem(writer, {}, bytes, core::kStoredCodec);
        }
        // Held in a member so that the bytes last as long as the file opened over them.
        image_ = core::ResWriterFinish(writer);
        file_ = core::ResOpenMemory(image_, "scene.dat");
        ASSERT_NE(file_, nullptr);
        InfoIconTest::SetUp();
    }
    void TearDown() override
    {
        // The base fixture goes up last and comes down first, so the icons and their models are
        // gone before the systems under them stop.
        InfoIconTest::TearDown();
        (void)core::ResClose(file_);
        MaterialSlotClassesFree();
        MaterialPoolFree();
        ModelDirectoryFree();
        TextureSystemShutdown();
        FreeChunkRegistry();
        (void)core::ResShutdown();
        core::MemShutdown();
    }
    std::vector<std::byte> image_;
    core::ResFileT* file_ = nullptr;
};

TEST_F(InfoIconModelsTest, OnlyTheScenesKindsWithAModelInTheirItemHaveOne)
{
    // The base set-up already made this scene without a file; making it again with one is what
    // brings in the models.
    ASSERT_EQ(InfoIconsCreate(file_, list_, InfoIconScene::Office), core::ErrorCode::Ok);
    EXPECT_TRUE(InfoIconHasModel(1));
    EXPECT_FALSE(InfoIconHasModel(0)) << "its item is no model";
    EXPECT_FALSE(InfoIconHasModel(5)) << "the office does not load the match's kind";
    EXPECT_FALSE(InfoIconHasModel(2)) << "its item is empty";
    ASSERT_EQ(InfoIconsCreate(file_, list_, InfoIconScene::Match), core::ErrorCode::Ok);
    EXPECT_TRUE(InfoIconHasModel(5));
    EXPECT_FALSE(InfoIconHasModel(1));
    InfoIconsDestroy();
    EXPECT_FALSE(InfoIconHasModel(5)) << "the models go with the icons";
}

}  // namespace
