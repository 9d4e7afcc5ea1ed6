// Model slots and instances over the compiled figure, draw kinds, texture swaps between sets, and the frame's
// cluster records: their limit and their order.
#include "content/common/job.h"
#include "content/model/model.h"
#include "render/models/model_instances.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

namespace {

using namespace render;

// Exercises the model slot, instance and cluster batch calls on one figure that is compiled afresh
// for each test. The registries, pools and the cluster batch are global, so SetUp builds them and
// empties the batch, and TearDown gives them back in the reverse order. The instance tests resolve
// a ModelImage over the compiled bytes, bind it with InstanceSetModel and look at the parts and
// dirty bits. The batch test goes on from there: it attaches a material list, submits the instance
// and reads the records back. Draw kinds, record order and texture swaps are checked on values
// made by hand.
class ModelInstancesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_EQ(RegisterStockChunkHandlers(kRendererChunkCapacity), ModelResult::Ok);
        TextureSystemInit(kSlotGrowStep, kSlotPoolRecords);
        ModelDirectoryInit(kModelDirectoryCapacity);
        MaterialPoolInit(kMaterialPoolRecords);
        MaterialSlotClassInit(kRendererSlotClass, kSlotClassRecords);
        const auto file = test::SourceTree() / "content/models/figure.model";
        bytes = content::CompileModelText(content::ReadText(file), file).image;
        ClusterBatchReset();
    }
    void TearDown() override
    {
        // The batch goes first because its records point at materials and instances. The remaining
        // calls undo SetUp from its last step back to its first.
        ClusterBatchReset();
        MaterialSlotClassesFree();
        MaterialPoolFree();
        ModelDirectoryFree();
        TextureSystemShutdown();
        FreeChunkRegistry();
    }
    std::vector<std::byte> bytes;
};

TEST_F(ModelInstancesTest, CompiledModelsAreOfTheCurrentLayout)
{
    EXPECT_TRUE(ModelIsCurrent(bytes));
    EXPECT_FALSE(ModelIsStaticMesh(bytes));
    std::vector<std::byte> older = bytes;
    // Just the version byte differs from the good image, so the refusal below can rest on nothing
    // else.
    older[kModelVersionOffset] = std::byte{2};
    EXPECT_FALSE(ModelIsCurrent(older));
    EXPECT_FALSE(ModelIsCurrent(std::span(bytes).first(6)));  // too short to hold a version

    ModelImage current(bytes);
    EXPECT_EQ(ModelFixup(current), ModelResult::Ok);
    EXPECT_TRUE(current.Resolved());
    ModelImage old(older);
    // Ok does not mean that the image was resolved. An older layout also returns Ok, so a caller
    // has to ask Resolved() before using the contents.
    EXPECT_EQ(ModelFixup(old), ModelResult::Ok);
    EXPECT_FALSE(old.Resolved());  // left as it is
}

TEST_F(ModelInstancesTest, SlotsLoadCopiesAndRefuseDamagedImages)
{
    ModelSlot slot;
    ModelSlotInit(slot);
    EXPECT_EQ(slot.id, kNoModel);
    // A slot without a model gives an empty optional, not an empty span, so the two cases can be
    // told apart.
    EXPECT_FALSE(ModelSlotFirstEntry(slot).has_value());
    ASSERT_EQ(ModelSlotLoad(slot, bytes, 7), ModelResult::Ok);
    EXPECT_EQ(slot.id, 7);
    EXPECT_TRUE(slot.loaded);
    bytes[20] = std::byte{0x55};  // the slot keeps a copy of its own
    const std::optional<std::span<const std::byte>> first = ModelSlotFirstEntry(slot);
    ASSERT_TRUE(first.has_value());
    // The string is read up to its terminating zero, so this relies on the entry starting with a
    // zero-terminated name.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first->data())), "figure");  // the name of its "Info"

    // The cut keeps the whole header and eight bytes after it, so the header still describes
    // contents that are no longer there.
    std::vector<std::byte> damaged(bytes.begin(), bytes.begin() + kModelHeaderBytes + 8);
    EXPECT_NE(ModelSlotLoad(slot, damaged, 8), ModelResult::Ok);
    // A failed load does not bring back model 7, which the slot held before. The slot ends up as
    // it was after ModelSlotInit, and the release below then runs on an empty slot.
    EXPECT_EQ(slot.id, kNoModel);
    EXPECT_EQ(slot.image, nullptr);
    ModelSlotRelease(slot);
}

TEST_F(ModelInstancesTest, DrawKindsFollowTheLastMatchingFlag)
{
    struct Case {
        uint32_t flags;
        int32_t kind;
    };
    // Combined flags replace one another and do not add up: bit 0 alone gives 4, with bit 26 it
    // gives 3, and with bit 31 it gives 9. The larger kind does not win by itself, since bit 10
    // gives 5 but bits 10 and 15 give 1. Bit 19 matches nothing and ends at 0, like no flags at
    // all.
    const Case cases[] = {
        {0, 0},
        {1u << 14, 1},
        {1u << 10, 5},
        {1u << 10 | 1u << 15, 1},
        {1u << 23, 6},
        {1u << 7 | 1u << 5, 7},
        {1u << 0, 4},
        {1u << 25, 2},
        {1u << 26 | 1u << 0, 3},
        {1u << 0 | 1u << 31, 9},
        {1u << 19, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstanceDrawKind(c.flags), c.kind) << std::hex << c.flags;
}

TEST_F(ModelInstancesTest, InstancesTrackTheirModelPartsAndDirtyBits)
{
    ModelImage image(bytes);
    ASSERT_EQ(ResolveModelImage(image), ModelResult::Ok);
    ModelInstance instance;
    InstanceInit(instance);
    EXPECT_EQ(instance.flags, static_cast<uint32_t>(kInstanceCreated));
    EXPECT_EQ(instance.drawKind, kNoDrawKind);
    InstanceSetModel(instance, nullptr);
    EXPECT_EQ(instance.parts, nullptr);

    InstanceSetModel(instance, &image);
    ASSERT_NE(instance.parts, nullptr);
    // The part list points into the image's own geometry, so the image has to outlive the
    // instance's use of it.
    EXPECT_EQ(instance.parts->geom, &*image.geom);
    EXPECT_EQ(instance.dirty[0], static_cast<uint32_t>(kDirtyParts));
    EXPECT_EQ(instance.dirty[1], static_cast<uint32_t>(kDirtyParts));

    // Binding has just set both words. They are cleared so that the next checks see only what the
    // following calls add.
    instance.dirty = {};
    InstanceSetPartList(instance, instance.parts);  // the same list: nothing changes
    EXPECT_EQ(instance.dirty[0], 0u);
    // Only the address of the marker matters here, as a state that differs from the one set
    // before.
    const int marker = 0;
    InstanceSetState(instance, &marker);
    InstanceSetState(instance, &marker);
    // The second call with the same state leaves the bit set. The exact match also shows that
    // passing the same part list above did not mark this word.
    EXPECT_EQ(instance.dirty[1], static_cast<uint32_t>(kDirtyState));
    InstanceSetTint(instance, 0.5f, {1, 2, 3});
    EXPECT_NE(instance.flags & kInstanceTinted, 0u);

    std::vector<std::byte> staticMesh = bytes;
    const uint32_t tag = kStaticMeshTag;
    // Overwriting the first four bytes turns the figure into a static mesh with otherwise equal
    // contents. It still resolves, so the refusal to bind comes from the tag.
    std::memcpy(staticMesh.data(), &tag, sizeof(tag));
    ModelImage mesh(staticMesh);
    ASSERT_EQ(ResolveModelImage(mesh), ModelResult::Ok);
    InstanceSetModel(instance, &mesh);
    EXPECT_EQ(instance.model, &image);  // a static mesh is never bound
}

TEST_F(ModelInstancesTest, TheBatchHoldsItsLimitAndTakesEachSubMeshMaterial)
{
    ModelImage image(bytes);
    ASSERT_EQ(ResolveModelImage(image), ModelResult::Ok);
    ModelInstance instance;
    InstanceInit(instance);
    InstanceSetModel(instance, &image);
    MaterialList materials;
    // The list is first initialised from the model's materials and then built from them. The test
    // owns it and frees it at the end; the instance holds just a pointer.
    MaterialListInitFromMatl(materials, instance.parts->materials);
    MaterialListBuild(materials, *instance.parts->materials);
    instance.materials = &materials;

    const size_t clusters = image.geom->clusters.size();
    ASSERT_GT(clusters, 0u);
    // The return value is the number of records added, one for each cluster of the model.
    EXPECT_EQ(ClusterAddInstance(instance, {}, nullptr), clusters);
    const ClusterRecord& first = ClusterBatchRecords()[0];
    EXPECT_EQ(first.states, &DefaultClusterStates());
    EXPECT_FLOAT_EQ(first.look.brightness, 1.0f);
    EXPECT_EQ(first.material, MaterialListAt(materials, static_cast<size_t>(image.geom->clusters[0].material)));

    // This call differs from the ones that succeed below only in its missing material list.
    EXPECT_EQ(ClusterAdd(nullptr, instance.parts, nullptr, 0, nullptr, &instance, {}), nullptr);
    // Valid cluster indices run from 0 to clusters - 1, so this is the first one out of range.
    EXPECT_EQ(ClusterAdd(nullptr, instance.parts, &materials, static_cast<uint32_t>(clusters), nullptr, &instance, {}),
              nullptr);
    // The batch already holds the instance's own clusters, so the loop adds just the records that
    // are left up to the limit.
    while (ClusterBatchRecords().size() < kClusterBatchRecords)
        ASSERT_NE(ClusterAdd(nullptr, instance.parts, &materials, 0, nullptr, &instance, {}), nullptr);
    // A full batch answers with null and keeps its size, so callers have to check the returned
    // record.
    EXPECT_EQ(ClusterAdd(nullptr, instance.parts, &materials, 0, nullptr, &instance, {}), nullptr);
    EXPECT_EQ(ClusterBatchRecords().size(), kClusterBatchRecords);

    ClusterParameters dim;
    dim.brightness = 0.25f;
    // Without this reset the batch would still be full, and record 0 would be the one from the
    // first submit.
    ClusterBatchReset();
    ModelLodEntry level;
    ModelContextFill(level.context, image);
    EXPECT_EQ(ClusterSubmit(&dim, &instance, nullptr, level, -1, 3), clusters);
    EXPECT_FLOAT_EQ(ClusterBatchRecords()[0].look.brightness, 0.25f);
    // The last argument of the submit comes back as the sort key, and the first one as the look.
    EXPECT_EQ(ClusterBatchRecords()[0].sortKey, 3u);
    MaterialListFree(materials);
}

TEST_F(ModelInstancesTest, RecordsSortByKeyNameLayersThenTexture)
{
    MaterialEntry skin{"Skin", "OnePass", {}};
    MaterialEntry shirt{"shirt", "OnePass", {}};
    MaterialEntry shirtCaps{"SHIRT", "OnePass", {}};
    // Both textures lie in one array, which makes comparing their addresses well defined.
    std::array<TextureRecord, 2> textures{};
    std::array<MaterialSlot, 1> lowSlot{{{&textures[0], nullptr, -1, {}}}};
    std::array<MaterialSlot, 1> highSlot{{{&textures[1], nullptr, -1, {}}}};
    Material plain;
    plain.source = &shirt;
    Material low;
    low.source = &shirtCaps;
    low.slotCount = 1;
    low.slots = lowSlot.data();
    // The copy differs from low only in its slot array, so nothing but the texture can decide
    // between the two.
    Material high = low;
    high.slots = highSlot.data();
    Material skinned;
    skinned.source = &skin;

    const auto record = [](const Material* material, uint32_t key) {
        ClusterRecord r;
        r.material = material;
        r.sortKey = key;
        return r;
    };
    EXPECT_LT(ClusterCompare(record(&high, 0), record(&skinned, 1)), 0);  // the key first
    EXPECT_EQ(ClusterCompare(record(&low, 2), record(&low, 2)), 0);
    EXPECT_LT(ClusterCompare(record(&low, 0), record(&skinned, 0)), 0);  // "SHIRT" before "Skin", ignoring case
    // This also depends on ignoring case: compared byte by byte, "shirt" would come after "SHIRT"
    // and the name would decide before the layers are looked at.
    EXPECT_LT(ClusterCompare(record(&plain, 0), record(&low, 0)), 0);    // no layers before layers
    EXPECT_EQ(ClusterCompare(record(&plain, 0), record(&plain, 0)), 0);
    const bool lowFirst = &textures[0] < &textures[1];
    EXPECT_EQ(ClusterCompare(record(&low, 0), record(&high, 0)) < 0, lowFirst);  // by the first texture
    EXPECT_EQ(ClusterCompare(record(&high, 0), record(&low, 0)) < 0, !lowFirst);
}

TEST_F(ModelInstancesTest, TexturesAndPalettesSwapBetweenSetsOfTheSameSize)
{
    constexpr uint32_t kSide = 4;
    // The target starts as zeros and the source is filled with sevens, so one texel is enough to
    // tell whether a copy took place.
    std::array<uint8_t, kSide * kSide> targetPixels{};
    std::array<uint8_t, kSide * kSide> sourcePixels{};
    std::array<uint8_t, 2 * kSide * 2 * kSide> largePixels{};
    sourcePixels.fill(7);
    std::array<uint8_t, 256 * 4> targetEntries{};
    std::array<uint8_t, 16 * 4> sourceEntries{};
    sourceEntries.fill(9);

    TextureSet target;
    ModelAlloc(target.textures, 1, 1, 1);
    // The texture works on the caller's array: the replacement below shows up in targetPixels,
    // which therefore has to outlive the set.
    TextureInit(target.textures.textures[0], targetPixels.data(), kSide, kSide,
                static_cast<uint32_t>(TextureType::Palettized8), 1);
    ClutInit(target.textures.palettes[0], targetEntries.data(), 0, 256);
    Model source;
    ModelAlloc(source, 2, 2, 1);
    TextureInit(source.textures[0], sourcePixels.data(), kSide, kSide, static_cast<uint32_t>(TextureType::Palettized8),
                1);
    TextureInit(source.textures[1], largePixels.data(), 2 * kSide, 2 * kSide,
                static_cast<uint32_t>(TextureType::Palettized8), 1);
    ClutInit(source.palettes[0], sourceEntries.data(), 0, 16);

    EXPECT_FALSE(TextureReplace(target, 0, source, 1));  // another size
    // A refused swap of 8 x 8 into 4 x 4 leaves the target's texels as they were.
    EXPECT_EQ(targetPixels[0], 0);
    // The target was allocated with a single texture, so index 1 does not exist.
    EXPECT_FALSE(TextureReplace(target, 1, source, 0));
    ASSERT_TRUE(TextureReplace(target, 0, source, 0));
    EXPECT_EQ(targetPixels[kSide * kSide - 1], 7);

    // 16 entries of a small palette land from entry 250 on, cut at the target's end
    ASSERT_TRUE(PaletteReplace(target, 0, source, 0, 250));
    // An entry takes four bytes. Entry 249 ends before the copy, entry 250 starts at byte 1000,
    // and byte 1023 is the last of entry 255, so six of the sixteen entries land.
    EXPECT_EQ(targetEntries[249 * 4], 0);
    EXPECT_EQ(targetEntries[250 * 4], 9);
    EXPECT_EQ(targetEntries[255 * 4 + 3], 9);
    // A start just past the last entry is refused; it does not count as a successful copy of
    // nothing.
    EXPECT_FALSE(PaletteReplace(target, 0, source, 0, 256));
    EXPECT_FALSE(PaletteReplace(target, 0, source, 1, 0));
    ModelFreeArrays(source);
    ModelFreeArrays(target.textures);
}

}  // namespace
