// Part models of skivor figures found by name in their four files, with each part's fallback, and read into
// buffers of the parts' sizes.
#include "content/common/job.h"
#include "content/model/model.h"
#include "core/file/file_system.h"
#include "core/memory/heap.h"
#include "core/resource/item_codec.h"
#include "core/resource/resource_file.h"
#include "core/resource/resource_loading.h"
#include "core/resource/resource_writer.h"
#include "render/figures/skivor_parts.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include <unistd.h>

namespace {

using namespace render;

// At 40 characters this name outgrows the lookup's name buffer. Item 151 of the test file really
// carries it, so a failed lookup shows the length check at work and not a missing item.
const std::string kLongName(40, 'Q');

/// Writes a resource file whose items stand at the given numbers with the given names and sizes.
/// The compiled test figure, a part model of the current layout.
std::vector<std::byte> FigureModel()
{
    // The model is compiled from its text on each call, so the tests need no resource built
    // beforehand; only the finished image is kept.
    const auto file = test::SourceTree() / "content/models/figure.model";
    return content::CompileModelText(content::ReadText(file), file).image;
}

// Items are keyed by number, and an entry in models replaces the filler bytes of the item with
// that number. The items map must not be empty, because its last key gives the item count.
void WriteFile(const std::filesystem::path& path, const std::map<uint32_t, std::pair<std::string, size_t>>& items,
               const std::map<uint32_t, std::vector<std::byte>>& models = {})
{
    core::ResWriterDesc desc;
    // The count is the highest number plus one: a map holding items 5 and 6 makes a file of 7
    // items.
    desc.itemCount = static_cast<uint16_t>(items.rbegin()->first + 1);
    desc.withNames = true;
    core::ResWriter writer = core::ResWriterCreate(desc);
    for (uint32_t n = 0; n < desc.itemCount; ++n) {
        const auto found = items.find(n);
        // The writer takes items in order and is given no number, so each gap needs an empty,
        // nameless item. Without it, later items would slide down to lower numbers.
        if (found == items.end()) {
            (void)core::ResWriterAddItem(writer, {}, {}, core::kStoredCodec);
            continue;
        }
        const auto model = models.find(n);
        // Filler items repeat their own number, so item 3 of 100 bytes is one hundred bytes of
        // 0x03 and a read can be recognised by its content. When a model is given, the size in the
        // items map is not used, which is why those entries say 0.
        const std::vector<std::byte> bytes =
            model != models.end() ? model->second
                                  : std::vector<std::byte>(found->second.second, std::byte{static_cast<uint8_t>(n)});
        (void)core::ResWriterAddItem(writer, found->second.first, bytes, core::kStoredCodec);
    }
    const std::vector<std::byte> image = core::ResWriterFinish(writer);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is opened through the resource layer.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

// Each test gets its own folder with four small part files and freshly started memory, file and
// resource layers. The item numbers and names written here are the ones the tests expect back, so
// changing one means changing the expectations too.
class SkivorPartsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The test's name and the process id go into the folder name, so test processes running
        // side by side do not write over each other's files.
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(RegisterStockChunkHandlers(kRendererChunkCapacity), ModelResult::Ok);
        const std::vector<std::byte> figure = FigureModel();
        folder = std::filesystem::temp_directory_path() / ("strandel-" + test + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // Items 1 to 4 are the shared models and the left hand, found by name; there is no right
        // hand. Heads and hair follow, but only hairs 170 and 171 hold a real model. Head 150 is
        // 64 bytes of filler, which serves for name lookups and as an item that is refused as a
        // model.
        WriteFile(folder / "skivores.dat",
                  {{1, {"SKIVOR_BODY", 0}},
                   {2, {"SKIVOR_BASE_HEAD", 0}},
                   {3, {"SKIVORMODEL", 0}},
                   {4, {std::string(kSkivorHandNames[0]), 0}},
                   {150, {"SKIVORHEAD_SMITH_L1", 64}},
                   {151, {"SKIVORHEAD_" + kLongName + "_L1", 64}},
                   {166, {"SKIVORHAIR_DEFAULT_HAIR_L1", 64}},
                   {170, {"SKIVORHAIR_SMITH_HATHAIR_L1", 64}},
                   {171, {"SKIVORHAIR_GenericOval_Brown_HAIR_L1", 64}}},
                  {{1, figure}, {2, figure}, {3, figure}, {4, figure}, {170, figure}, {171, figure}});
        // Item 3 is small filler for plain reads, item 4 is larger than a headset buffer and must
        // be refused, and items 5 and 6 are real models that can be bound.
        WriteFile(folder / "headsets.dat",
                  {{3, {"SKIVORHEADSETS_SMITH_L1", 100}},
                   {4, {"SKIVORHEADSETS_BIG_L1", 22785}},
                   {5, {"SKIVORHEADSETS_PLAIN_L1", 0}},
                   {6, {"SKIVORHEADSETS_WIDE_L1", 0}}},
                  {{5, figure}, {6, figure}});
        // A hat's name joins the wearer's name, or Generic and a head shape, directly to the hat
        // type, with no separator between them.
        WriteFile(folder / "hats.dat",
                  {{5, {"SKIVORHAT_SMITHFedora_L1", 32}}, {6, {"SKIVORHAT_GenericFatBaseball_L1", 32}}});
        WriteFile(folder / "glasses.dat", {{2, {"SKIVORGLASSES_SMITH_L1", 32}}});

        // The heap holds 8 MiB and comes up first; the file system follows, then the resource
        // layer, and the model files are opened last because they need all three.
        ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 8 << 20}), core::ErrorCode::Ok);
        core::FsConfig files;
        // The root ends in a slash and points at the test's folder, so the model files are found
        // there by their plain names.
        files.roots[0] = folder.string() + "/";
        files.handleCount = 8;
        ASSERT_EQ(core::FsInit(files), core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({16, 0}), core::ErrorCode::Ok);
        ASSERT_TRUE(SkivorModelFilesOpen());
    }
    void TearDown() override
    {
        // Parts and model files are let go while the resource layer still runs; after that the
        // resource layer, the file system and the heap stop in the reverse of their start order.
        // The folder is deleted once nothing has its files open.
        SkivorPartsStop();
        SkivorModelFilesUnload();
        FreeChunkRegistry();
        (void)core::ResShutdown();
        (void)core::FsShutdown();
        core::MemShutdown();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(SkivorPartsTest, NamesFindTheirItemsByTheirFirstWordElseTheFallback)
{
    // Only the first word counts: "SMITH JOHN" is looked up as SKIVORHEAD_SMITH_L1, which is item
    // 150.
    EXPECT_EQ(SkivorHeadItemByName("SMITH JOHN"), 150);
    EXPECT_EQ(SkivorHeadItemByName("JONES"), kNoSkivorItem);
    EXPECT_EQ(SkivorHeadItemByName(kLongName), kNoSkivorItem);  // too long for its name buffer, never cut to fit
    EXPECT_EQ(SkivorHeadsetItemByName("SMITH"), 3);
    EXPECT_EQ(SkivorHeadsetItemByName("JONES"), kNoSkivorItem);

    // The fedora selects the under-hat variant, SMITH_HATHAIR, item 170. The file has no
    // bare-headed hair for SMITH, so the next lookup ends at the default hair, 166, and so does a
    // variant number that does not exist.
    EXPECT_EQ(SkivorHairItemByName("SMITH", SkivorHairVariant(SkivorHatType::Fedora)), 170);
    EXPECT_EQ(SkivorHairItemByName("SMITH", SkivorHairVariant(SkivorHatType::None)), 166);
    EXPECT_EQ(SkivorHairItemByName("SMITH", 9), 166);
    // Generic hair is named by head shape and the first word of the colour, so "Brown hair" gives
    // GenericOval_Brown. There is no such item for the fat shape, and the default hair is used.
    EXPECT_EQ(SkivorGenericHairItem(SkivorHeadShape::Oval, "Brown hair", 0), 171);
    EXPECT_EQ(SkivorGenericHairItem(SkivorHeadShape::Fat, "Brown", 0), 166);

    // Unlike hair, a hat falls back to an empty item. The visor case has neither a SMITH visor nor
    // a generic one for the fat shape, so nothing is worn.
    EXPECT_EQ(SkivorHatItem("SMITH", SkivorHatType::None, SkivorHeadShape::Base), kEmptyHatItem);
    EXPECT_EQ(SkivorHatItem("SMITH", SkivorHatType::Fedora, SkivorHeadShape::Base), 5);
    EXPECT_EQ(SkivorHatItem("", SkivorHatType::Baseball, SkivorHeadShape::Fat), 6);
    EXPECT_EQ(SkivorHatItem("SMITH", SkivorHatType::Visor, SkivorHeadShape::Fat), kEmptyHatItem);

    // The choice carries a flag beside the item, so a caller can tell a person without glasses
    // from one whose glasses were found.
    const GlassesChoice found = SkivorGlassesItemByName("SMITH");
    EXPECT_EQ(found.item, 2);
    EXPECT_TRUE(found.wearsGlasses);
    const GlassesChoice absent = SkivorGlassesItemByName("JONES");
    EXPECT_EQ(absent.item, kNoGlassesItem);
    EXPECT_FALSE(absent.wearsGlasses);
    EXPECT_FALSE(SkivorGlassesItemByName("").wearsGlasses);
}

TEST_F(SkivorPartsTest, PartModelsReadOnlyWhenTheyFitTheirBuffers)
{
    // The 0xEE fill marks untouched bytes. Item 3 is 100 bytes long, so index 99 is the last one
    // written and index 100 must still hold the mark.
    std::vector<std::byte> buffer(SkivorPartBufferSize(SkivorPartKind::Headset), std::byte{0xEE});
    ASSERT_EQ(SkivorPartRead(SkivorPartKind::Headset, 3, buffer), PartReadResult::Ok);
    EXPECT_EQ(buffer[99], std::byte{3});
    EXPECT_EQ(buffer[100], std::byte{0xEE});

    // The buffer is marked again because the first read changed it; a refused read must leave its
    // first byte alone.
    std::fill(buffer.begin(), buffer.end(), std::byte{0xEE});
    EXPECT_EQ(SkivorPartRead(SkivorPartKind::Headset, 4, buffer), PartReadResult::TooLarge);
    EXPECT_EQ(buffer[0], std::byte{0xEE});
    // The limit is also the buffer actually passed in: 100 bytes do not go into 50, even though
    // the item fits a full headset buffer.
    std::vector<std::byte> small(50);
    EXPECT_EQ(SkivorPartRead(SkivorPartKind::Headset, 3, small), PartReadResult::TooLarge);
    // Three ways to have no item: number 2 is an empty gap inside the file, 900 lies beyond its 7
    // items, and the last is the "no item" value itself.
    EXPECT_EQ(SkivorPartRead(SkivorPartKind::Headset, 2, buffer), PartReadResult::NoItem);
    EXPECT_EQ(SkivorPartRead(SkivorPartKind::Headset, 900, buffer), PartReadResult::NoItem);
    EXPECT_EQ(SkivorPartRead(SkivorPartKind::Headset, kNoSkivorItem, buffer), PartReadResult::NoItem);

    const std::array<std::pair<SkivorPartKind, uint16_t>, 4> defaults = {{{SkivorPartKind::Hair, 166},
                                                                          {SkivorPartKind::Headset, 115},
                                                                          {SkivorPartKind::Glasses, 1},
                                                                          {SkivorPartKind::Hat, 1}}};
    for (const auto& [kind, item] : defaults)
        EXPECT_EQ(SkivorPartDefaultItem(kind), item);
    EXPECT_EQ(SkivorPartBufferSize(SkivorPartKind::Glasses), 7904u);
}

// Completion callback that counts its calls. The argument is a test's local counter, which has to
// outlive the load because the call may come only in a later service step.
void Count(void* argument)
{
    ++*static_cast<int*>(argument);
}

TEST_F(SkivorPartsTest, RowsBindTheirItemsOnceAndKeepThemOnARefusal)
{
    // Three figure rows, numbered 0 to 2; each starts with no item bound and so gives no set.
    SkivorPartsStart(3, false, nullptr);
    EXPECT_EQ(SkivorPartFigures(), 3u);
    EXPECT_EQ(SkivorPartSet(SkivorPartKind::Headset, 0), nullptr);
    ASSERT_EQ(SkivorPartBind(0, 5, SkivorPartKind::Headset), PartReadResult::Ok);
    EXPECT_EQ(SkivorPartItem(SkivorPartKind::Headset, 0), 5);
    ASSERT_NE(SkivorPartSet(SkivorPartKind::Headset, 0), nullptr);
    EXPECT_NE(LodEntryAt(*SkivorPartSet(SkivorPartKind::Headset, 0), 0), nullptr);

    // Binding "no item" succeeds but does nothing, so the row keeps item 5. Emptying a row takes
    // SkivorPartReset.
    EXPECT_EQ(SkivorPartBind(0, kNoSkivorItem, SkivorPartKind::Headset), PartReadResult::Ok);
    EXPECT_EQ(SkivorPartItem(SkivorPartKind::Headset, 0), 5);
    EXPECT_EQ(SkivorPartBind(0, 4, SkivorPartKind::Headset), PartReadResult::TooLarge);
    EXPECT_EQ(SkivorPartItem(SkivorPartKind::Headset, 0), 5);  // the refusal changed nothing
    // Figure 7 is outside the three rows and is refused with the same result as a missing item.
    EXPECT_EQ(SkivorPartBind(7, 5, SkivorPartKind::Headset), PartReadResult::NoItem);

    // Asking for the held item calls back at once; another item is bound by the service step.
    int calls = 0;
    EXPECT_EQ(SkivorPartLoadAsync(SkivorPartKind::Headset, 0, 5, &calls, Count), PartReadResult::Ok);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(SkivorPartLoadAsync(SkivorPartKind::Headset, 1, 6, &calls, Count), PartReadResult::Ok);
    (void)core::ResWaitIdle(core::ResWaitMode::Wait);
    EXPECT_EQ(SkivorPartItem(SkivorPartKind::Headset, 1), kNoSkivorItem);  // not bound before the step
    SkivorPartLoadsService();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(SkivorPartItem(SkivorPartKind::Headset, 1), 6);
    // A second step finds nothing left to do: each finished load calls back once.
    SkivorPartLoadsService();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(SkivorPartLoadAsync(SkivorPartKind::Headset, 2, 4, &calls, Count), PartReadResult::TooLarge);
    EXPECT_EQ(calls, 3);  // refused at once, and told so

    SkivorPartReset(0, SkivorPartKind::Headset);
    EXPECT_EQ(SkivorPartItem(SkivorPartKind::Headset, 0), kNoSkivorItem);
}

TEST_F(SkivorPartsTest, ALoadThatCannotStartIsReportedAsAFailedRead)
{
    // One load request kept ready: while a held headset load owns it, the hair load cannot start.
    SkivorModelFilesClose();
    (void)core::ResShutdown();
    // The resource layer is restarted with different settings, so the model files had to be closed
    // before and are opened again after it.
    ASSERT_EQ(core::ResInit({16, 1}), core::ErrorCode::Ok);
    ASSERT_TRUE(SkivorModelFilesOpen());
    ASSERT_EQ(core::ResSetStreamTiming(SkivorModelFile(SkivorPartKind::Headset), 1, 1000, 1, 1000),
              core::ErrorCode::Ok);
    core::ResStreamPoll(1);  // a running clock holds the headset's completion until it is due
    SkivorPartsStart(1, false, nullptr);
    int calls = 0;
    EXPECT_EQ(SkivorPartLoadAsync(SkivorPartKind::Headset, 0, 5, &calls, Count), PartReadResult::Ok);
    // The call still returns Ok although the load cannot start. The failure reaches the caller
    // only through the callback in the service step, with nothing bound, so a caller has to check
    // the row's item and not just the callback.
    EXPECT_EQ(SkivorPartLoadAsync(SkivorPartKind::Hair, 0, 170, &calls, Count), PartReadResult::Ok);
    SkivorPartLoadsService();
    EXPECT_EQ(calls, 1);  // the hair's callback came, and nothing was bound
    EXPECT_EQ(SkivorPartItem(SkivorPartKind::Hair, 0), kNoSkivorItem);
    // Polling with this clock lets the held headset finish. The next service step then binds item
    // 5 and brings the count to 2.
    core::ResStreamPoll(core::kResEveryClock);
    (void)core::ResWaitIdle(core::ResWaitMode::Wait);
    SkivorPartLoadsService();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(SkivorPartItem(SkivorPartKind::Headset, 0), 5);
    // The headset has given the only request back, so the same hair load now goes through; the
    // earlier failure did not mark the item as loaded or pending.
    EXPECT_EQ(SkivorPartLoadAsync(SkivorPartKind::Hair, 0, 170, &calls, Count), PartReadResult::Ok);  // reads again
    (void)core::ResWaitIdle(core::ResWaitMode::Wait);
    SkivorPartLoadsService();
    EXPECT_EQ(SkivorPartItem(SkivorPartKind::Hair, 0), 170);
}

TEST_F(SkivorPartsTest, BatchedFiguresShareOneReadOfEachItem)
{
    SkivorPartsStart(3, false, nullptr);
    // Three figures ask for two different items, 171 once and 170 twice, in no particular figure
    // order; the batch therefore reports two reads.
    SkivorPartBatchAddHair(2, 171);
    SkivorPartBatchAddHair(0, 170);
    SkivorPartBatchAddHair(1, 170);
    EXPECT_EQ(SkivorPartBatchRead(), 2u);
    // Reading the batch does not fill the rows; each figure still binds its own item afterwards.
    for (const auto& [figure, item] : {std::pair{0u, 170}, {1u, 170}, {2u, 171}}) {
        ASSERT_EQ(SkivorPartBind(figure, static_cast<uint16_t>(item), SkivorPartKind::Hair), PartReadResult::Ok);
        EXPECT_EQ(SkivorPartItem(SkivorPartKind::Hair, figure), item);
    }
    SkivorPartsStop();
    EXPECT_EQ(SkivorPartFigures(), 0u);
}

TEST_F(SkivorPartsTest, SharedModelsLoadAndTheOnDemandBodyArrivesInTheServiceStep)
{
    ASSERT_TRUE(SkivorModelFilesLoad(nullptr));
    EXPECT_EQ(SkivorModelItem(SkivorModelKind::Body, 0, 0), kSkivorBodyItem);
    EXPECT_EQ(SkivorModelItem(SkivorModelKind::BaseHead, 0, 0), kSkivorBaseHeadItem);
    // The body has a single level, so asking for level 1 gives "no item".
    EXPECT_EQ(SkivorModelItem(SkivorModelKind::Body, 0, 1), kNoSkivorItem);
    // The shared sets carry their own names and the flags their drawing reads; the whole model is a plain one.
    for (const auto& [kind, name, flags] : {std::tuple{SkivorModelKind::Body, "SKIVOR_BODY", 6u},
                                            std::tuple{SkivorModelKind::BaseHead, "SKIVOR_BASE_HEAD", 6u}}) {
        const LodSet* set = SkivorModelSet(kind, 0);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->name, name);
        EXPECT_EQ(set->flags, flags);
    }
    // The whole model is not part of the shared load. It has its own load and free, and its set is
    // null outside that pair.
    EXPECT_EQ(SkivorModelSet(SkivorModelKind::WholeModel, 0), nullptr);
    ASSERT_TRUE(SkivorWholeModelLoad());
    EXPECT_EQ(SkivorModelSet(SkivorModelKind::WholeModel, 0)->name, "SKIVORMODEL");
    EXPECT_EQ(SkivorModelSet(SkivorModelKind::WholeModel, 0)->flags, 0u);
    EXPECT_EQ(SkivorModelItem(SkivorModelKind::WholeModel, 0, 0), kSkivorWholeModelItem);
    SkivorWholeModelFree();
    EXPECT_EQ(SkivorModelSet(SkivorModelKind::WholeModel, 0), nullptr);

    int calls = 0;
    // The body is asked for by item number, so a hair item serves here simply because it holds a
    // real model.
    EXPECT_EQ(SkivorBodyLoadAsync(170, &calls, Count), PartReadResult::Ok);
    (void)core::ResWaitIdle(core::ResWaitMode::Wait);
    // The read has finished, but the set appears only when the service step takes it over.
    EXPECT_EQ(SkivorModelSet(SkivorModelKind::OnDemandBody, 0), nullptr);
    SkivorPartLoadsService();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(SkivorModelItem(SkivorModelKind::OnDemandBody, 0, 0), 170);
    // With "no item" there is nothing to wait for, so the callback comes inside the call, without
    // a service step.
    EXPECT_EQ(SkivorBodyLoadAsync(kNoSkivorItem, &calls, Count), PartReadResult::Ok);
    EXPECT_EQ(calls, 2);
    // The blocking load needs no service step and replaces item 170, which was still held.
    EXPECT_EQ(SkivorBodyLoad(171), PartReadResult::Ok);
    EXPECT_EQ(SkivorModelItem(SkivorModelKind::OnDemandBody, 0, 0), 171);
    EXPECT_EQ(SkivorBodyLoad(150), PartReadResult::NoItem);  // not a model image
    SkivorBodyFree();
    EXPECT_EQ(SkivorModelSet(SkivorModelKind::OnDemandBody, 0), nullptr);
    // A kind outside the enumeration gives null.
    EXPECT_EQ(SkivorModelSet(static_cast<SkivorModelKind>(9), 0), nullptr);
}

// A hand is found by its name in the shared file, and a file without it gives none; a set's displays draw its
// levels' views, of the kind asked or 16; the on-demand body may stand for the base head without ever giving the
// head's item back to the file.
TEST_F(SkivorPartsTest, HandsDisplaysAndTheOnDemandBodySharingTheBaseHead)
{
    ASSERT_TRUE(SkivorModelFilesLoad(nullptr));
    const LodSet* left = SkivorHandSet(SkivorHand::Left);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->entries[0].item, 4u);
    EXPECT_EQ(SkivorHandSet(SkivorHand::Right), nullptr) << "this file has no right hand";

    // Three displays are offered but the set has one level, so one is filled and the others keep a
    // null view.
    std::array<SkivorPartDisplay, 3> displays{};
    EXPECT_EQ(SkivorPartSetsLoadAll(displays, *left, 3), 1u) << "the set has one level";
    EXPECT_EQ(displays[0].record.view, LodEntryAt(*left, 0));
    EXPECT_EQ(displays[0].kind, kSkivorPartDisplayKind);
    EXPECT_EQ(displays[1].record.view, nullptr);
    // The optional kinds are matched to levels by index and take the place of the default display
    // kind: level 0 gets 7.
    const std::array<uint32_t, 1> kinds{7};
    EXPECT_EQ(SkivorPartSetsLoadAll(displays, *left, 1, kinds), 1u);
    EXPECT_EQ(displays[0].kind, 7u);
    SkivorPartSetsFreeAll(displays, 3);
    EXPECT_EQ(displays[0].record.view, nullptr);
    EXPECT_EQ(displays[0].record.inUse, 0u);

    // Hair lives in the same file as the shared models, so asking for the hair's file gives the
    // one that holds the base head.
    core::ResFileT* shared = SkivorModelFile(SkivorPartKind::Hair);
    const ModelContext* head = LodEntryAt(*SkivorModelSet(SkivorModelKind::BaseHead, 0), 0);
    ASSERT_NE(head, nullptr);
    // A body of its own is loaded first, so that sharing the base head has to replace something
    // already held.
    EXPECT_EQ(SkivorBodyLoad(171), PartReadResult::Ok);
    SkivorBodyShareBaseHead();
    const LodSet* onDemand = SkivorModelSet(SkivorModelKind::OnDemandBody, 0);
    ASSERT_NE(onDemand, nullptr);
    EXPECT_EQ(SkivorModelItem(SkivorModelKind::OnDemandBody, 0, 0), kSkivorBaseHeadItem);
    // Equal geometry pointers show that both sets use the same memory and not a second copy of the
    // head.
    EXPECT_EQ(LodEntryAt(*onDemand, 0)->geom, head->geom) << "the body read on demand gave way to the base head";
    SkivorBodyFree();
    EXPECT_EQ(SkivorModelSet(SkivorModelKind::OnDemandBody, 0), nullptr);
    EXPECT_TRUE(core::ResIsItemLoaded(shared, kSkivorBaseHeadItem)) << "the base head is still the shared one";
    EXPECT_EQ(LodEntryAt(*SkivorModelSet(SkivorModelKind::BaseHead, 0), 0)->geom, head->geom);
}

TEST_F(SkivorPartsTest, MaterialTablesBindPassesAndSlotsForEachScene)
{
    // One expected row of a scene's material table; an empty second name means the material uses a
    // single slot.
    struct Case {
        SkivorScene scene;
        std::string_view material;
        std::string_view pass;
        std::string_view first;
        std::string_view second;
    };
    const Case cases[] = {
        {SkivorScene::Sideline, "shirt", "TwoPass", "SHIRT", "DMNullTex"},
        {SkivorScene::Sideline, "face", "OnePass", "FACE", ""},
        {SkivorScene::Sideline, "eye_Left", "OnePassTX", "EYE", ""},
        {SkivorScene::Office, "shirt", "offskivorenvmap", "SHIRT", "ENVMAP"},
        {SkivorScene::Office, "decal3", "offskivorenvmap", "DECAL3", "ENVMAP"},
        {SkivorScene::Office, "eye_Rt", "OnePassTX", "EYE", ""},
        {SkivorScene::Office, "shadow", "OnePass", "SHADOW", ""},
    };
    for (const Case& c : cases) {
        // The selection is shared state, and SkivorMaterialBindingFor looks only in the table
        // selected last, so the scene must be set before each lookup.
        SkivorMaterialTableSelect(c.scene);
        const SkivorMaterialBinding* row = SkivorMaterialBindingFor(c.material);
        ASSERT_NE(row, nullptr) << c.material;
        EXPECT_EQ(row->pass, c.pass) << c.material;
        EXPECT_EQ(row->slots[0], c.first);
        EXPECT_EQ(row->slots[1], c.second);
        // The expected count follows from the case: "shirt" has two names and two slots, "face"
        // has an empty second name and one slot.
        EXPECT_EQ(row->slotCount, c.second.empty() ? 1 : 2);
    }
    EXPECT_EQ(SkivorMaterialBindingFor("cape"), nullptr);
    // This looks a row up by position, so adding or moving rows ahead of number 20 in the office
    // table breaks it.
    EXPECT_EQ(SkivorMaterialTable(SkivorScene::Office)[20].material, "sleeve_Left");
    // Puts the selection back to the sideline table, so that the office table does not stay
    // selected for tests run later in the same process.
    SkivorMaterialTableSelect(SkivorScene::Sideline);
}

}  // namespace
