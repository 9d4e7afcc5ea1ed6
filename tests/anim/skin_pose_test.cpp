// Pose records for skinning: the reduced bone list and its keep map, and the palette blended from a pose.

#include "anim/figure_skeleton.h"
#include "anim/skin_pose.h"
#include "content/anim/bank_writer.h"

#include "core/math/angle.h"
#include "core/math/matrix_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace anim {
namespace {

// Two tests drive a pose through a view of reduced bones. The first checks which entries
// PoseKeepMapUpdate marks as repeats of an earlier one and that the same view is not worked out
// twice. The second adds a real skeleton, lets PoseEvaluateBones fill the palette and compares
// each blend with the bone matrices. The keep map has to be made before the bones are evaluated,
// and palette memory comes from a renderer hook.
TEST(SkinPose, EqualWeightsInARowAreComputedOnce)
{
    // The third number is the weight. Entry 2 repeats the 2048 of entry 1, so its keep is 1;
    // entries 4 and 5 also match, but at the full 4096 each keeps its own index.
    const std::vector<ReducedBone> clusters = {{0, 0, 4096}, {1, 0, 2048}, {2, 1, 2048}, {3, 2, 1024},
                                               {4, 3, 4096}, {5, 4, 4096}, {6, 5, 1024}, {7, 6, 1024}};
    const SkinView view{clusters, nullptr};
    CharacterPose pose;
    PoseInit(pose, kFigureBoneCount, 0);
    PoseKeepMapUpdate(pose, &view);
    ASSERT_EQ(pose.reduced.size(), clusters.size());
    const std::vector<uint8_t> keep(pose.keep.begin(), pose.keep.begin() + 8);
    EXPECT_EQ(keep, (std::vector<uint8_t>{0, 1, 1, 3, 4, 5, 6, 6}));
    std::vector<uint16_t> weights;
    for (const ReducedBone& entry : pose.reduced)
        weights.push_back(entry.weight);
    EXPECT_EQ(weights, (std::vector<uint16_t>{4096, 2048, kNotComputed, 1024, 4096, 4096, 1024, kNotComputed}));

    // A rebuild would put 2048 back, so the 7 surviving shows that the second call did nothing.
    pose.reduced[1].weight = 7;
    PoseKeepMapUpdate(pose, &view);  // the same view: no rebuild
    EXPECT_EQ(pose.reduced[1].weight, 7);
    PoseFree(pose);
}

// The hook below hands out the front of this vector, so a palette can never be longer than
// kMaxClusterEntries.
std::vector<core::Mat4> pool(kMaxClusterEntries);

TEST(SkinPose, ThePaletteBlendsEachBoneTowardItsLocalMatrix)
{
    (void)core::AngleMathInit();
    ASSERT_EQ(
        core::LoadMatrixLibrary(core::MatrixBuild::Release,
                                (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "data0").string()),
        std::nullopt);
    PoseSetRendererHooks([](uint32_t count) { return std::span(pool).first(count); }, nullptr);
    std::unique_ptr<Skeleton> skeleton = SkelLoad(content::WriteFigureSkeleton());
    ASSERT_TRUE(skeleton);
    // The weight picks the blend: 4096 gives the local matrix, 0 the world matrix, and 2048 the
    // halfway point between them.
    const std::vector<ReducedBone> clusters = {
        {0, 0, 4096}, {kBoneLeftKnee, 0, 4096}, {kBoneLeftElbow, 0, 0}, {kBoneHead, 0, 2048}};
    const SkinView view{clusters, skeleton.get()};
    CharacterPose pose;
    PoseInit(pose, kFigureBoneCount, 0);
    PoseKeepMapUpdate(pose, &view);
    std::vector<int16_t> rotations(kFigureBoneCount * 3, 0);
    rotations[kBoneLeftKnee * 3] = 16384;  // a quarter turn about X
    rotations[kBoneHead * 3 + 1] = 16384;
    // World matrices fill the first half and local ones the second.
    std::vector<core::Mat4> bones(2 * kFigureBoneCount);
    PoseEvaluateBones(&view, pose, rotations, bones);
    ASSERT_EQ(pose.paletteLength, 4u);
    const core::Mat4* world = bones.data();
    const core::Mat4* local = bones.data() + kFigureBoneCount;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_NEAR(pose.palette[1][row][column], local[kBoneLeftKnee][row][column], 1e-6f);
            EXPECT_NEAR(pose.palette[2][row][column], world[kBoneLeftElbow][row][column], 1e-6f);
            const float half = (world[kBoneHead][row][column] + local[kBoneHead][row][column]) / 2;
            EXPECT_NEAR(pose.palette[3][row][column], half, 1e-6f);
        }
    }
    EXPECT_EQ(core::Mat4Row(pose.palette[1], core::kRowPosition).y,
              core::Mat4Row(world[kBoneLeftKnee], core::kRowPosition).y);  // the position stays the source's
    PoseSetRendererHooks(nullptr, nullptr);
    core::UnloadMatrixLibrary();
}

}  // namespace
}  // namespace anim
