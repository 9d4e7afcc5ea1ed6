// Model images written by the content compiler, resolved by the renderer: what they decode to, what a damaged
// image is refused for, and the clip test and level choice that read their boxes.
#include "content/model/model.h"
#include "render/models/anim_block_callbacks.h"
#include "render/models/model_image.h"
#include "support/source_tree.h"

#include "content/anim/bank_writer.h"
#include "content/anim/clips.h"
#include "content/common/job.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using namespace render;

// Each call compiles the figure anew, so a test can damage its bytes without touching those of
// another test.
std::vector<std::byte> Figure()
{
    const auto file = test::SourceTree() / "content/models/figure.model";
    return content::CompileModelText(content::ReadText(file), file).image;
}

// The table entry of a tag in a written image, to damage it.
uint32_t EntryOf(const std::vector<std::byte>& image, const char* tag)
{
    // The header holds the chunk count and the table's offset as two-byte values. They are copied
    // out with memcpy, which needs no alignment in the byte vector.
    uint16_t count, table;
    std::memcpy(&count, image.data() + kModelChunkCountOffset, 2);
    std::memcpy(&table, image.data() + kModelChunkTableOffset, 2);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t stored;
        std::memcpy(&stored, image.data() + table + i * kChunkEntryBytes, 4);
        if (stored == ChunkTag(tag))
            return table + i * kChunkEntryBytes;
    }
    // This records a failure but does not stop the test, so the caller goes on with offset 0, the
    // start of the header.
    ADD_FAILURE() << "no chunk " << tag;
    return 0;
}

// In a table entry the tests use the word at 0 as the tag, at 4 as the chunk's offset, at 8 as its
// length and at 12 as its version. Offsets count from the start of the image, so a value read here
// can be passed straight back in as the next position.
uint32_t WordAt(const std::vector<std::byte>& image, uint32_t at)
{
    uint32_t value;
    std::memcpy(&value, image.data() + at, 4);
    return value;
}

void PutWord(std::vector<std::byte>& image, uint32_t at, uint32_t value)
{
    std::memcpy(image.data() + at, &value, 4);
}

// The handler registry is shared by the whole process. Emptying it after each test lets the next
// one register the stock handlers from scratch, and the capacity test depends on knowing how full
// it is.
class ModelImageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(RegisterStockChunkHandlers(kRendererChunkCapacity), ModelResult::Ok); }
    void TearDown() override { FreeChunkRegistry(); }
};

TEST_F(ModelImageTest, ClusterRecordsDecodeBoneParentAndWeight)
{
    std::vector<std::byte> bytes = Figure();
    const uint32_t chunk = WordAt(bytes, EntryOf(bytes, "Clst") + 4);
    // The chunk starts with the offset of its records and then their count. Each record takes four
    // bytes: one for the bone, one for the parent and two for the weight.
    const uint32_t records = WordAt(bytes, chunk);
    ASSERT_EQ(WordAt(bytes, chunk + 4), 2u);
    // Entry 1: bone 1, parent entry 0, half weight (2048 = 0x0800, little-endian).
    bytes[records + 4] = std::byte{1};
    bytes[records + 4 + 1] = std::byte{0};
    bytes[records + 4 + 2] = std::byte{0x00};
    bytes[records + 4 + 3] = std::byte{0x08};
    ModelImage image(std::move(bytes));
    ASSERT_EQ(ResolveModelImage(image), ModelResult::Ok);
    ASSERT_TRUE(image.clusterBones);
    ASSERT_EQ(image.clusterBones->size(), 2u);
    EXPECT_EQ((*image.clusterBones)[1].bone, 1);
    EXPECT_EQ((*image.clusterBones)[1].parent, 0);
    EXPECT_EQ((*image.clusterBones)[1].weight, 2048);
}

TEST_F(ModelImageTest, AWrittenFigureResolvesIntoItsChunks)
{
    ModelImage image(Figure());
    ASSERT_EQ(ResolveModelImage(image), ModelResult::Ok);
    ASSERT_TRUE(image.geom);
    ASSERT_EQ(image.geom->clusters.size(), 2u);
    EXPECT_EQ(image.geom->clusters[0].indexCount, 12);
    EXPECT_EQ(image.geom->clusters[0].morphTargets, 1);
    EXPECT_EQ(image.geom->buffers[0].layout, static_cast<uint16_t>(VertexLayout::Skinned));
    EXPECT_EQ(image.geom->buffers[1].count, 4);
    ASSERT_TRUE(image.materials);
    EXPECT_EQ((*image.materials)[0].name, "panel");
    EXPECT_EQ((*image.materials)[0].textures, std::vector<std::string>{"figure_panel"});
    ASSERT_TRUE(image.skeleton);
    EXPECT_EQ(image.skeleton->names, (std::vector<std::string>{"root", "arm"}));
    EXPECT_EQ(image.skeleton->bones[1].parent, 0);
    const BoundingBox* box = ExtnBox(&*image.extents, -1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->min[1], -1.0f);
    EXPECT_EQ(box->max[0], 1.0f);

    ModelContext context;
    ModelContextFill(context, image);
    // The context points into the image instead of holding its own geometry, so the image has to
    // outlive it.
    EXPECT_EQ(context.geom, &*image.geom);
    EXPECT_EQ(context.swap, nullptr) << "the figure has no swaps";
    ModelContextAllocOverrides(context);
    ASSERT_TRUE(context.overrides);
    EXPECT_EQ(context.overrides->size(), 2u);
    // Copying shares the pointers to the image's data but leaves the overrides behind, so a copy
    // that needs them must allocate its own.
    const ModelContext copy = context;
    EXPECT_EQ(copy.geom, context.geom);
    EXPECT_FALSE(copy.overrides) << "a copied context has no override array";

    // The source pointer is kept to show that resolving again does not work out the buffer
    // addresses a second time.
    const auto first = image.geom->buffers[0].source;
    EXPECT_EQ(ResolveModelImage(image), ModelResult::Ok);
    EXPECT_EQ(image.geom->buffers[0].source, first) << "a second resolve changes nothing";
}

TEST_F(ModelImageTest, ChunksOfAnotherVersionOrAnUnknownTagReadAsAbsent)
{
    std::vector<std::byte> bytes = Figure();
    // This changes the low byte of the entry's version. The chunk's data stays intact, and the
    // mismatch makes the resolver skip the chunk, not refuse the image.
    bytes[EntryOf(bytes, "Geom") + 12] = std::byte{1};
    PutWord(bytes, EntryOf(bytes, "Matl"), ChunkTag("Mat?"));
    ModelImage image(bytes);
    ASSERT_EQ(ResolveModelImage(image), ModelResult::Ok);
    EXPECT_FALSE(image.geom);
    EXPECT_FALSE(image.materials);
    EXPECT_EQ(FindChunk(image, ChunkTag("Geom")), nullptr);
    // The skeleton's entry was left alone, which shows that skipping two chunks does not hide the
    // others.
    EXPECT_NE(FindChunk(image, ChunkTag("Skel")), nullptr);
}

TEST_F(ModelImageTest, AnImageWithoutChunksOnlyResolves)
{
    // The vector's bytes start as zero, so the header announces no chunks at all.
    std::vector<std::byte> bytes(kModelHeaderBytes);
    ModelImage image(bytes);
    ASSERT_EQ(ResolveModelImage(image), ModelResult::Ok);
    EXPECT_TRUE(image.Resolved());
    // The odd starting value shows that a failed search still writes the index, setting it to 0.
    size_t index = 99;
    EXPECT_EQ(FindChunk(image, ChunkTag("Geom"), &index), nullptr);
    EXPECT_EQ(index, 0u);
    ModelContext context;
    ModelContextFill(context, image);
    EXPECT_EQ(context.geom, nullptr);
    // Without extents there is no box to test, and the model counts as visible.
    EXPECT_FALSE(ModelBoundsCulled(context, nullptr, false));
}

TEST_F(ModelImageTest, ImagesWhoseOffsetsCountsOrIndicesReachOutsideAreRefused)
{
    const std::vector<std::byte> good = Figure();
    // These offsets are read once from the undamaged image and hold for every copy, since the
    // copies have the same layout until they are damaged. The geometry chunk has its cluster
    // array's offset at 0, the cluster count at 4 and the buffer array's offset at 8. A cluster
    // record begins with the offset of its indices.
    const uint32_t geom = WordAt(good, EntryOf(good, "Geom") + 4);
    const uint32_t clusters = WordAt(good, geom);
    const uint32_t buffers = WordAt(good, geom + 8);
    const uint32_t firstIndices = WordAt(good, clusters);
    struct Damage {
        const char* what;
        std::function<void(std::vector<std::byte>&)> apply;
        ModelResult expected;
    };
    // Each entry breaks one field and names the result that the resolver must give. The cluster
    // count of 0x7FFFFFFF is large enough that multiplying it by the record size overflows 32
    // bits, so a bounds check has to hold up against that too. In a buffer record the vertex count
    // is at 4 and the layout at 6; in a cluster record the buffer's index is at 10 and the morph
    // target count at 15.
    const std::vector<Damage> damages{
        {"cut below its header", [](auto& b) { b.resize(10); }, ModelResult::TooShort},
        {"a table past the end", [](auto& b) { b[kModelChunkCountOffset] = std::byte{200}; },
         ModelResult::TableOutside},
        {"a chunk past the end", [&](auto& b) { PutWord(b, EntryOf(b, "Geom") + 8, static_cast<uint32_t>(b.size())); },
         ModelResult::ChunkOutside},
        {"a cluster count past its array", [&](auto& b) { PutWord(b, geom + 4, 0x7FFFFFFF); },
         ModelResult::ChunkDamaged},
        {"a vertex index past its buffer", [&](auto& b) { std::memcpy(b.data() + firstIndices, "\x08\x00", 2); },
         ModelResult::ChunkDamaged},
        {"a vertex count past the image", [&](auto& b) { std::memcpy(b.data() + buffers + 4, "\xFF\xFF", 2); },
         ModelResult::ChunkDamaged},
        {"an unknown vertex layout", [&](auto& b) { std::memcpy(b.data() + buffers + 6, "\x07\x00", 2); },
         ModelResult::ChunkDamaged},
        {"a cluster naming a missing buffer", [&](auto& b) { std::memcpy(b.data() + clusters + 10, "\x05\x00", 2); },
         ModelResult::ChunkDamaged},
        {"more morph targets than clusters", [&](auto& b) { b[clusters + 15] = std::byte{9}; },
         ModelResult::ChunkDamaged},
        {"a material name without its end",
         [&](auto& b) {
             const uint32_t matl = WordAt(b, EntryOf(b, "Matl") + 4);
             // The first material's name is moved to the last byte of the image, and the next line
             // makes that byte a letter. A search for the terminating zero then runs into the end
             // of the image.
             PutWord(b, WordAt(b, matl + 4), static_cast<uint32_t>(b.size() - 1));
             b.back() = std::byte{'x'};
         },
         ModelResult::ChunkDamaged},
        {"a bone whose parent does not exist",
         [&](auto& b) {
             const uint32_t skel = WordAt(b, EntryOf(b, "Skel") + 4);
             // Skipping one record reaches the second bone, whose parent becomes 5 in a skeleton
             // of two bones.
             std::memcpy(b.data() + WordAt(b, skel + 4) + kBoneRecordBytes + kBoneParentOffset, "\x05\x00", 2);
         },
         ModelResult::ChunkDamaged},
    };
    for (const Damage& damage : damages) {
        // A fresh copy for each case keeps one damage from adding to the next.
        std::vector<std::byte> bytes = good;
        damage.apply(bytes);
        ModelImage image(bytes);
        EXPECT_EQ(ResolveModelImage(image), damage.expected) << damage.what;
        EXPECT_FALSE(image.geom) << damage.what << ": a refused image keeps nothing";
    }
}

TEST_F(ModelImageTest, TheRegistryRefusesHandlersPastItsCapacity)
{
    // This depends on the stock handlers from SetUp leaving exactly one slot free; registering
    // another stock handler without raising the capacity would break it.
    EXPECT_EQ(RegisterChunkHandler(ChunkTag("Loca"), nullptr, 0), ModelResult::Ok) << "the sixteenth fits";
    EXPECT_EQ(RegisterChunkHandler(ChunkTag("More"), nullptr, 0), ModelResult::RegistryFull);
}

TEST_F(ModelImageTest, LevelsAreChosenByCoverageSteppingBackOverPlaceholders)
{
    std::array<ModelLodEntry, 3> levels;
    levels[0].item = 0;
    levels[0].threshold = 0.3f;
    levels[1].item = kLodPlaceholder;
    levels[1].threshold = 0.1f;
    levels[2].item = 2;
    levels[2].threshold = 0.01f;
    ModelLodSet set;
    set.levels = levels;
    set.count = 3;
    // Coverage has to exceed a level's threshold. 0.2 passes level 1, but that is a placeholder,
    // so the choice steps back to 0. 0.05 gives level 2, and 0.005 passes none and gives the
    // count, 3. A coverage equal to the last threshold, 0.01, also gives 3.
    const std::pair<float, uint32_t> cases[] = {{0.5f, 0}, {0.2f, 0}, {0.05f, 2}, {0.005f, 3}, {0.01f, 3}};
    for (const auto& [coverage, level] : cases) {
        EXPECT_EQ(ModelLodPickByCoverage(set, coverage), level) << coverage;
    }
    EXPECT_EQ(ModelLodSetEntry(set, 3), nullptr) << "no level is drawn past the last";
}

TEST_F(ModelImageTest, ClipCodesFollowTheProjectionAndABoxBehindTheEyeIsCulled)
{
    // A projection whose w is the depth in front of the eye (z) and whose z runs 0..w over near 1 to far 100.
    core::Mat4 projection{};
    projection[0][0] = 1;
    projection[1][1] = 1;
    // With w equal to z, the result is (z - 1) * 100 / 99: zero at the near distance of 1, and 100
    // at a depth of 100, where it equals w.
    projection[2][2] = 100.0f / 99.0f;
    projection[2][3] = 1;
    projection[3][2] = -100.0f / 99.0f;
    ClipSetProjection(&projection);
    const core::Mat4 identity = core::Mat4Identity();
    ClipSetModelView(&identity);

    // All depths are negative here, so z after projection is below zero at every corner.
    const BoundingBox behind{{-1, -1, -5}, {1, 1, -2}};
    uint32_t codes = ClipBox(behind, nullptr);
    EXPECT_NE(codes & kClipNear, 0u) << "every corner lies behind the near plane";
    const BoundingBox ahead{{-1, -1, 5}, {1, 1, 6}};
    ScreenBox screen;
    codes = ClipBox(ahead, &screen);
    EXPECT_EQ(codes & kClipAll, 0u);
    // The near face at depth 5 sets the screen extent, 1 / 5 = 0.2, since the far face at depth 6
    // only reaches 1 / 6.
    EXPECT_NEAR(screen.max[0], 1.0f / 5.0f, 1e-6f);
    EXPECT_NEAR(screen.min[1], -1.0f / 5.0f, 1e-6f);
    // Every corner has x of at least 10 and w of at most 6, so all eight share the right code and
    // no other.
    const BoundingBox right{{10, -1, 5}, {11, 1, 6}};
    EXPECT_EQ(ClipBox(right, nullptr) & kClipAll, kClipRight);
    const BoundingBox straddling{{-10, -1, 5}, {10, 1, 6}};
    codes = ClipBox(straddling, nullptr);
    EXPECT_EQ(codes & kClipAll, 0u);
    // The low bits keep the codes that all corners share, which is what allows culling; the bits
    // from kClipOrShift up gather the codes that at least one corner has. Here the left corners
    // and the right corners fail on different sides, so the box is not culled although both codes
    // show up in the upper part.
    EXPECT_EQ(codes >> kClipOrShift, uint32_t{kClipLeft | kClipRight});
}

TEST_F(ModelImageTest, RemappingFollowsNamesOntoSharedTables)
{
    ModelImage image(Figure());
    ASSERT_EQ(ResolveModelImage(image), ModelResult::Ok);
    ModelContext context;
    ModelContextFill(context, image);

    // The figure's only named material in use, panel, sits at 0 in its own table and at 1 in this
    // one.
    const MaterialTable shared{{"other", "", {}}, {"panel", "", {}}};
    ModelRemapMaterials(context, shared);
    // The new index is read from the image, so remapping a context rewrites the geometry it points
    // to, and other contexts of the same image see the change.
    EXPECT_EQ(image.geom->clusters[0].material, 1);
    EXPECT_EQ(context.materials, &shared);
    const MaterialTable none{{"other", "", {}}};
    ModelRemapMaterials(context, none);
    EXPECT_EQ(image.geom->clusters[0].material, -1) << "an index past the old table becomes -1";

    (*context.clusters)[0].bone = 0;
    (*context.clusters)[1].bone = 1;
    SkeletonChunk target;
    // The root moves from 0 to 2 and the arm stays at 1. The pelvis has no counterpart in the
    // figure.
    target.names = {"pelvis", "arm", "root"};
    ModelRemapSkeleton(context, target);
    EXPECT_EQ((*context.clusters)[0].bone, 2);
    EXPECT_EQ((*context.clusters)[1].bone, 1);
    // The bones are laid out again in the target's order, with a place for the pelvis too.
    ASSERT_EQ(context.skeleton->bones.size(), 3u);
    EXPECT_EQ(context.skeleton->bones[1].parent, 2) << "the arm's parent, the root, moved to 2";
    EXPECT_TRUE(context.skeleton->names.empty());
    // The first remap cleared the names, and without them there is nothing to match, so the
    // indices already translated are not translated again.
    ModelRemapSkeleton(context, target);
    EXPECT_EQ((*context.clusters)[0].bone, 2) << "a second remap finds no names and changes nothing";
}

}  // namespace

namespace {

TEST(AnimBlockCallbacks, ABlockNotLoadedIsCopiedPlainlyAndLeftUnresolved)
{
    using namespace render;
    const std::array<std::byte, 6> source{std::byte{1}, std::byte{2}, std::byte{3},
                                          std::byte{4}, std::byte{5}, std::byte{6}};
    std::array<std::byte, 4> destination{};
    AnimDataBlock block{kAnimBlockSeveralParts, source};
    // The loaded flag is not set, so the part number 3 selects nothing and the copy starts at the
    // source's first byte. It stops after four of the six bytes, the destination's size, and still
    // reports success.
    EXPECT_EQ(AnimBlockCopy(block, nullptr, destination, source, 3), AnimBlockResult::Ok);
    EXPECT_EQ(destination, (std::array<std::byte, 4>{std::byte{1}, std::byte{2}, std::byte{3}, std::byte{4}}))
        << "as many bytes as the destination holds";
    EXPECT_EQ(AnimBlockRelocate(block), AnimBlockResult::Unready);

    const AnimBlockCallbacks& set = ModelAnimBlockCallbacks();
    EXPECT_EQ(set.relocate, &AnimBlockRelocate);
    EXPECT_EQ(set.copy, &AnimBlockCopy);
    ASSERT_NE(set.spare, nullptr);
}

}  // namespace

namespace {

using namespace render;
namespace fs = std::filesystem;

/// The figure with the banks of two clips files in one animation block, written beside it in a folder of its own.
class ModelWithBank : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(RegisterStockChunkHandlers(kRendererChunkCapacity), ModelResult::Ok);
        // The process id keeps the folders of test runs going on at the same time apart.
        folder_ = fs::temp_directory_path() / ("ModelWithBank_" + std::to_string(getpid()));
        fs::create_directories(folder_);
        Write("stand.anim", kStand);
        Write("wave.anim", kWave);
        std::string model = content::ReadText(test::SourceTree() / "content/models/figure.model");
        // The leading line break puts the bank line on a line of its own even if the figure's text
        // does not end with one.
        model += "\nbank stand.anim wave.anim\n";
        Write("figure.model", model);
    }
    void TearDown() override
    {
        FreeChunkRegistry();
        fs::remove_all(folder_);
    }

    // The stream is a temporary, so it is flushed and closed by the end of the statement and the
    // compiler can read the whole file straight away. Writing an existing name replaces its
    // content.
    void Write(const char* name, std::string_view text) const { std::ofstream(folder_ / name) << text; }
    // The file's path goes along with the text so that the names on the bank line are found beside
    // the model.
    std::vector<std::byte> Compile() const
    {
        const fs::path file = folder_ / "figure.model";
        return content::CompileModelText(content::ReadText(file), file).image;
    }
    /// The key frames that the writer gives the clips, back to back.
    static std::vector<std::byte> WrittenFrames(std::string_view clips)
    {
        // The expected bytes come straight from the clip compiler and the key frame writer,
        // without passing through a model image, which makes them an independent check on what the
        // block gives back.
        std::vector<std::byte> frames;
        for (const content::KeyFrameDesc& frame : content::CompileClipText(clips, "clips.anim").keyFrames) {
            const std::vector<std::byte> bytes = content::WriteKeyFrame(frame);
            frames.insert(frames.end(), bytes.begin(), bytes.end());
        }
        return frames;
    }

    static constexpr std::string_view kStand = "clip idle id=1 keys=3 period=24\nheight 1.0\npose head y 10\n";
    static constexpr std::string_view kWave = "clip sit id=2 keys=4 period=16\nease relbow x 0 30\n";
    fs::path folder_;
};

TEST_F(ModelWithBank, TheBlocksPartsGiveBackTheFramesOfTheirClips)
{
    ModelImage image(Compile());
    ASSERT_EQ(ResolveModelImage(image), ModelResult::Ok);
    const std::vector<AnimDataBlock> blocks = ModelAnimBlocks(image, 0);
    ASSERT_EQ(blocks.size(), 1u);
    AnimDataBlock block = blocks[0];
    EXPECT_EQ(block.flags, kAnimBlockLoaded | kAnimBlockSeveralParts);
    EXPECT_TRUE(ModelAnimBlocks(image, 1).empty());
    // The block's table is checked here before the copies below read parts through it.
    ASSERT_EQ(AnimBlockRelocate(block), AnimBlockResult::Ok);

    // Parts are numbered in the order of the files on the bank line, so stand.anim is part 0 and
    // wave.anim part 1.
    for (const auto& [part, clips] : {std::pair{0u, kStand}, std::pair{1u, kWave}}) {
        const std::vector<std::byte> expected = WrittenFrames(clips);
        // The eight spare bytes begin as 0x5A, so a zero at the end proves that the copy clears
        // the room left over.
        std::vector<std::byte> destination(expected.size() + 8, std::byte{0x5A});
        ASSERT_EQ(AnimBlockCopy(block, nullptr, destination, {}, part), AnimBlockResult::Ok) << "part " << part;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), destination.begin())) << "part " << part;
        EXPECT_EQ(destination.back(), std::byte{0});
        // One byte too few makes the copy of a loaded part fail, unlike the plain copy of a block
        // not loaded, which is cut to fit.
        std::vector<std::byte> small(expected.size() - 1);
        EXPECT_EQ(AnimBlockCopy(block, nullptr, small, {}, part), AnimBlockResult::Failed) << "no room";
    }
    std::vector<std::byte> any(64);
    EXPECT_EQ(AnimBlockCopy(block, nullptr, any, {}, 2), AnimBlockResult::Failed) << "a part the block lacks";

    const std::vector<std::byte> plain = Figure();
    ModelImage without(plain);
    ASSERT_EQ(ResolveModelImage(without), ModelResult::Ok);
    EXPECT_TRUE(ModelAnimBlocks(without, 0).empty()) << "a model without banks has no section";
}

TEST_F(ModelWithBank, ADamagedBlockIsNotResolved)
{
    ModelImage image(Compile());
    ASSERT_EQ(ResolveModelImage(image), ModelResult::Ok);
    const std::span<const std::byte> original = ModelAnimBlocks(image, 0).at(0).bytes;
    struct Case {
        const char* what;
        uint32_t offset;  // in the block
        uint32_t value;
    };
    // The block opens with its part count, followed by an offset and a size for each part, four
    // bytes apiece. Part 0 therefore has its offset at 4 and its size at 8, and part 1 has them at
    // 12 and 16. A count of 0x10000000 would need a table of 2 GiB at eight bytes a part.
    const Case cases[] = {
        {"no parts", 0, 0},
        {"a table longer than the block", 0, 0x10000000},
        {"a part past the block's end", 4, 0x7FFFFFF0},
        {"a part longer than the block", 8, 0x7FFFFFF0},
        {"a part that is no bank", 12 + 4, 2},  // the second part cut to two bytes
    };
    for (const Case& c : cases) {
        // Each case patches its own copy, so the block in the image stays whole for the check
        // after the loop.
        std::vector<std::byte> bytes(original.begin(), original.end());
        std::memcpy(bytes.data() + c.offset, &c.value, 4);
        AnimDataBlock block{kAnimBlockLoaded | kAnimBlockSeveralParts, bytes};
        EXPECT_EQ(AnimBlockRelocate(block), AnimBlockResult::Failed) << c.what;
    }
    // These bytes are undamaged; only the flag for several parts is left out, so the count of two
    // contradicts the flags.
    AnimDataBlock single{kAnimBlockLoaded, original};
    EXPECT_EQ(AnimBlockRelocate(single), AnimBlockResult::Failed) << "two parts where one is promised";

    // The old text is read in full before Write opens the file and empties it. That text already
    // ends with a line break from SetUp, so the new bank line stands alone, and compiling fails on
    // the file it names.
    Write("figure.model", content::ReadText(folder_ / "figure.model") + "bank missing.anim\n");
    EXPECT_THROW((void)Compile(), content::Error);
}

}  // namespace
