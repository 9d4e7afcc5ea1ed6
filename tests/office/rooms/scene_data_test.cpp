// The office's scene data: dressing documents read from their tag text, the choice among their operations, the
// locators of an object set turned into a room's scene list, and the list's draw order.
#include "office/rooms/scene_data.h"

#include "content/model/model.h"
#include "render/models/model_image.h"

#include "core/memory/heap.h"
#include "core/memory/named_heaps.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <string>

namespace office {
namespace {

// The transparent comparator lets Lookup search with a string_view without building a string
// first. The four numbers differ, so a test can tell from a resource number alone which name was
// looked up.
const std::map<std::string, int32_t, std::less<>> kModels{{"desk", 3}, {"phone", 4}, {"board_a", 7}, {"board_b", 8}};

// Stands in for the model table when a document is parsed. A name outside the map gives -1, and
// the parser turns such an operation into type None.
int32_t Lookup(std::string_view name)
{
    const auto found = kModels.find(name);
    return found == kModels.end() ? -1 : found->second;
}

// Wraps the operation tags in the same prolog and root, so that a test spells out just the tags it
// is about. Empty text still gives a well-formed document, one whose operations element has no
// children.
std::string Document(std::string_view ops)
{
    return "<?xml version=\"1.0\"?><xmlobjs version=\"2\"><operations>" + std::string(ops) + "</operations></xmlobjs>";
}

// Choosing among random operations draws from the game's random streams, and these need heaps, a
// block registry and an open block group beneath them. Tests whose documents hold no random
// operation do without this fixture.
class RandomFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(core::StartProgramHeaps(), core::ErrorCode::Ok);
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 4,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, 4096, 16});
        ASSERT_NE(group_, nullptr);
        core::OpenStateBlockGroup(*group_);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 77), nullptr);
    }
    void TearDown() override
    {
        // Taken down in the reverse of the setup order: the group was made on the State heap, so
        // it has to go while the heaps still stand.
        core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
        core::MemShutdown();
    }
    core::StateBlockGroup* group_ = nullptr;
};

TEST(DynDocument, AttributesSetTypeKindFlagsAndOrder)
{
    // One document carries the whole range of attributes. Tags that only describe the document,
    // and tags that turn out invalid, still take a slot in the list, so an operation's index is
    // its tag's position: seven tags, seven operations.
    const DynDocument doc = DynDocumentParse(
        Document("<op type=\"locatorname\" value=\"Desk_Locator_Long_Name\"/>"
                 "<op type=\"renderbin\" value=\"Dynamic\"/>"
                 "<op type=\"Default\" resource=\"desk ; the oak one\" renderorder=\"true\" alpha=\"ON\" "
                 "highlight=\"true\" zwrite=\"off\"/>"
                 "<op type=\"lightmap\" resource=\"phone\" islightmap=\"true\" usinglightmap=\"false\"/>"
                 "<op type=\"event\" value=\"practice\" resource=\"board_a\" renderorder=\"-2\"/>"
                 "<op type=\"random\" resource=\"no_such_model\"/>"
                 "<op type=\"spin\" resource=\"desk\"/>"),
        Lookup);
    EXPECT_EQ(doc.locator, "Desk_Locator_Lo") << "cut to 15 characters";
    // The renderbin tag sets the kind of the whole document, not of one operation, and its value
    // is read without regard to case: "dynamic" in a later test gives the same kind.
    EXPECT_EQ(doc.kind, SceneObjectKind::Dynamic);
    ASSERT_EQ(doc.operations.size(), 7u);
    // The locator name sits at index 0 and the render bin at 1, which puts the default operation
    // at 2.
    const DynOperation& desk = doc.operations[2];
    EXPECT_EQ(desk.type, DynOpType::Default);
    EXPECT_EQ(desk.resource, 3) << "only the first word of the resource names the model";
    EXPECT_EQ(desk.renderOrder, 1) << "\"true\" reads as 1";
    // The zwrite attribute works the other way round from its neighbours: "off" is what sets its
    // flag. Comparing the whole value also shows that reading the render order adds no flag.
    EXPECT_EQ(desk.flags, kRenderAlpha | kRenderHighlight | kRenderNoZWrite);
    EXPECT_EQ(doc.operations[3].type, DynOpType::Lightmap);
    EXPECT_EQ(doc.operations[3].flags, 0x100000Au | 0x2000000u);
    EXPECT_EQ(doc.operations[4].event, DynEventKind::Practice);
    // -2 + 256 = 254, so a negative order turns into a high number and not into one below zero.
    EXPECT_EQ(doc.operations[4].renderOrder, 254) << "the order is kept as an unsigned byte";
    EXPECT_EQ(doc.operations[5].type, DynOpType::None) << "an unknown model makes the operation invalid";
    EXPECT_EQ(doc.operations[6].type, DynOpType::None) << "an unknown type is never chosen";
    EXPECT_EQ(doc.operations[0].type, DynOpType::None);
}

// Without random operations the choice is settled by the tags alone. In the second document desk
// is the first candidate, the lightmap board_a replaces it, and the later default phone does not
// win it back, so the answer is 7 and not 4.
TEST(DynDocument, ALightmapWinsOverAnEarlierDefaultAndTheLastDefaultIsTheCandidate)
{
    const DynDocument doc = DynDocumentParse(Document("<op type=\"default\" resource=\"desk\"/>"
                                                      "<op type=\"default\" resource=\"phone\"/>"),
                                             Lookup);
    ASSERT_TRUE(DynDocumentChoose(doc));
    EXPECT_EQ(DynDocumentChoose(doc)->resource, 4);
    const DynDocument lit = DynDocumentParse(Document("<op type=\"default\" resource=\"desk\"/>"
                                                      "<op type=\"lightmap\" resource=\"board_a\"/>"
                                                      "<op type=\"default\" resource=\"phone\"/>"),
                                             Lookup);
    EXPECT_EQ(DynDocumentChoose(lit)->resource, 7);
    EXPECT_FALSE(DynDocumentChoose(DynDocumentParse(Document(""), Lookup)));
}

TEST_F(RandomFixture, RandomOperationsLeaveTheLocatorEmptyAtTheRateOfAllDrawsMissing)
{
    // Two random operations: each draws from 0..2, and the locator stays empty only when both draw 2: 1/9.
    const DynDocument doc = DynDocumentParse(Document("<op type=\"random\" resource=\"board_a\"/>"
                                                      "<op type=\"random\" resource=\"board_b\"/>"),
                                             Lookup);
    // 9000 divides evenly by nine: 1000 empty results and 4000 for each model are expected, which
    // adds up to all the trials. The tolerance of 300 is about ten standard deviations for the
    // first count and six for the others, wide enough that chance does not fail the test.
    constexpr int kTrials = 9000;
    std::map<int32_t, int> seen;
    for (int i = 0; i < kTrials; ++i) {
        const std::optional<DynOperation> op = DynDocumentChoose(doc);
        // -1 counts the trials that chose nothing; it collides with none of the model numbers.
        ++seen[op ? op->resource : -1];
    }
    EXPECT_NEAR(seen[-1], kTrials / 9, kTrials / 30);
    // The first draws 0 (1/3), or misses and the second draws 0 (1/9) or 1 (1/9, board_b).
    EXPECT_NEAR(seen[7], kTrials * 4 / 9, kTrials / 30);
    EXPECT_NEAR(seen[8], kTrials * 4 / 9, kTrials / 30);
}

// The first document matches the name, but its one operation names an unknown model and yields
// nothing, so the search must go on. The second differs in case and still matches, giving phone,
// 4. The third would give desk, 3, so a result of 4 shows both that the search continued and that
// it stopped in time.
TEST_F(RandomFixture, TheFirstMatchingDocumentThatYieldsWinsWithItsKind)
{
    std::vector<DynDocument> docs;
    docs.push_back(DynDocumentParse(Document("<op type=\"locatorname\" value=\"phone_spot\"/>"
                                             "<op type=\"random\" resource=\"missing\"/>"),
                                    Lookup));
    docs.push_back(DynDocumentParse(Document("<op type=\"locatorname\" value=\"PHONE_SPOT\"/>"
                                             "<op type=\"renderbin\" value=\"dynamic\"/>"
                                             "<op type=\"default\" resource=\"phone\"/>"),
                                    Lookup));
    docs.push_back(DynDocumentParse(Document("<op type=\"locatorname\" value=\"phone_spot\"/>"
                                             "<op type=\"default\" resource=\"desk\"/>"),
                                    Lookup));
    DynObjsSet(nullptr, std::move(docs));
    const std::optional<DynOperation> op = DynObjsChoose("Phone_Spot");
    ASSERT_TRUE(op);
    EXPECT_EQ(op->resource, 4);
    // The kind was read from the document's renderbin tag; the chosen operation carries it along,
    // so a caller need not find the document again.
    EXPECT_EQ(op->kind, SceneObjectKind::Dynamic);
    EXPECT_FALSE(DynObjsChoose("window"));
    // The set lives outside the fixture, so it is released here before another test can choose
    // from it.
    DynObjsFree();
    EXPECT_FALSE(DynObjsLoaded());
}

class LocatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(render::RegisterStockChunkHandlers(render::kRendererChunkCapacity), render::ModelResult::Ok);
        ASSERT_EQ(render::RegisterChunkHandler(render::ChunkTag("Loca"), nullptr, 0), render::ModelResult::Ok);
    }
    void TearDown() override { render::FreeChunkRegistry(); }

    // Compiles a real image from text and resolves it, so the locator records have the layout that
    // the content compiler writes. The single triangle gives the room some geometry, and the
    // locator lines follow it. The check is an EXPECT because a function that returns a value
    // cannot use ASSERT.
    static render::ModelImage Compile(std::string_view locators)
    {
        const std::string text = "model room\nmaterial wall\nbuffer b plain\n"
                                 "v 0 0 0 0 0 1 0 0\nv 1 0 0 0 0 1 0 0\nv 0 1 0 0 0 1 0 0\n"
                                 "cluster b material=wall\ni 0 1 2\n" +
                                 std::string(locators);
        render::ModelImage image(content::CompileModelText(text, "room.model").image);
        EXPECT_EQ(render::ResolveModelImage(image), render::ModelResult::Ok);
        return image;
    }
};

TEST_F(LocatorTest, LocatorsTurnTheFilesUpAxisIntoTheGamesAndKeepExtraEntriesEmpty)
{
    // A locator line gives a name, three coordinates and a heading in degrees. The file's x stays,
    // its negated z becomes the game's y, and its y becomes the game's z: (1.5, 2, -3) turns into
    // (1.5, 3, 2).
    const render::ModelImage image = Compile("locator SELECT_PHONE 1.5 2 -3 90\nlocator chair_left 0 0 4 -90\n");
    SceneList list;
    // The last argument asks for extra entries behind the locators: two locators and one extra
    // make three.
    ASSERT_TRUE(SceneListFromImage(list, image, 1));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "SELECT_PHONE");
    EXPECT_EQ(list[0].position, (std::array<float, 3>{1.5f, 3.0f, 2.0f}));
    // A full turn is 0x1000000, so 90 degrees is a quarter of it, 0x400000, and -90 is 0x1000000 -
    // 0x400000 = 0xC00000.
    EXPECT_EQ(list[0].heading, 0x400000) << "a quarter turn";
    EXPECT_EQ(list[1].heading, 0xC00000) << "a negative heading wraps to 24 bits";
    EXPECT_EQ(list[1].position, (std::array<float, 3>{0.0f, -4.0f, 0.0f}));
    EXPECT_TRUE(list[2].name.empty());
    // The result is the address of the entry inside the list, found without regard to case, so it
    // is good only while the list keeps its entries in place.
    EXPECT_EQ(OfficeFindEntry(list, "select_phone"), &list[0]);
    EXPECT_EQ(OfficeFindEntry(list, "sofa"), nullptr);
    SceneList none;
    EXPECT_EQ(OfficeFindEntry(none, "sofa"), nullptr);
}

// A damaged file's heading gives a heading of the turn, not an undefined conversion.
TEST(SceneList, HeadingsFarOutOfRangeOrNotANumberStayWithinTheTurn)
{
    // 360090 degrees is a thousand whole turns and a quarter, and a float holds that number
    // exactly, so dropping the turns must leave precisely the quarter.
    EXPECT_EQ(DegreesToBinaryAngle(90.0f + 360.0f * 1000.0f), 0x400000);
    EXPECT_EQ(DegreesToBinaryAngle(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(DegreesToBinaryAngle(std::numeric_limits<float>::infinity()), 0);
}

TEST_F(LocatorTest, AnImageWithoutLocatorsOrWithTooManyGivesAnEmptyRoom)
{
    SceneList list;
    EXPECT_FALSE(SceneListFromImage(list, Compile(""), 0));
    EXPECT_TRUE(list.empty());

    const render::ModelImage good = Compile("locator a 0 0 0 0\n");
    const render::ChunkEntry* chunk = render::FindChunk(good, render::ChunkTag("Loca"));
    ASSERT_NE(chunk, nullptr);
    // The damage is done to a copy of a good image, so the count is the one thing that differs
    // from an image that loads.
    std::vector<std::byte> bytes(good.Bytes().begin(), good.Bytes().end());
    const uint32_t tooMany = 1000;
    // The chunk starts with its locator count. Writing 1000 over the 1 makes the records claim far
    // more bytes than the image has. Resolving the image still succeeds, so it is
    // SceneListFromImage that has to compare the count with the size.
    std::memcpy(bytes.data() + chunk->offset, &tooMany, sizeof tooMany);
    render::ModelImage damaged(std::move(bytes));
    ASSERT_EQ(render::ResolveModelImage(damaged), render::ModelResult::Ok);
    EXPECT_FALSE(SceneListFromImage(list, damaged, 0)) << "records past the image's end are refused";
    EXPECT_TRUE(list.empty());
}

TEST(SceneList, EmptyEntriesComeFirstThenAscendingOrderAndEqualOrdersKeepTheirPlace)
{
    SceneList list(6);
    // -1 stands for an entry without an object. Entries 1 and 4 are empty and come first, then 5
    // with order 0, 2 with order 2, and 0 and 3, which share order 5 and keep their sequence:
    // 145203.
    const int32_t orders[] = {5, -1, 2, 5, -1, 0};
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].name = std::to_string(i);
        if (orders[i] >= 0) {
            list[i].object = std::make_unique<OfficeSceneObject>();
            list[i].object->renderOrder = static_cast<uint8_t>(orders[i]);
        }
    }
    SceneListSort(list);
    std::string order;
    for (const SceneEntry& entry : list)
        order += entry.name;
    EXPECT_EQ(order, "145203");
}

}  // namespace
}  // namespace office
