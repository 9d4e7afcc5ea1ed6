// Variant picks: the closest by matching attributes alone, the best with its small chance that never outweighs a
// better match, and the earlier entry on a tie.
#include "match/people/variant_pickers.h"

#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"

#include <gtest/gtest.h>

#include <vector>

namespace match {
namespace {

class VariantPickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 1 << 20}), core::ErrorCode::Ok);
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 4,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, 64 << 10, 16});
        ASSERT_NE(group_, nullptr);
        core::OpenStateBlockGroup(*group_);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 7), nullptr);
    }
    void TearDown() override
    {
        core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
        core::MemShutdown();
    }

    core::StateBlockGroup* group_ = nullptr;
};

TEST_F(VariantPickTest, TheClosestWeighsTheMatchesAndKeepsTheEarlierOnATie)
{
    const AnimVariant threeLater{{9, 2, 3, 4}};  // bytes 1 to 3: 9 + 8 + 7 = 24
    const AnimVariant firstOnly{{1, 0, 0, 0}};   // byte 0: 10
    const AnimVariant same{{9, 2, 3, 4}};
    const std::vector<VariantEntry> list = {{&firstOnly, 0}, {&threeLater, 0}, {&same, 0}};
    EXPECT_EQ(PickClosestVariant(list, {1, 2, 3, 4}), 1);
    EXPECT_EQ(PickClosestVariant(std::span(list).first(1), {5, 5, 5, 5}), 0) << "a lone entry with no match";
    EXPECT_EQ(PickClosestVariant({}, {1, 2, 3, 4}), kNoVariant);
    EXPECT_EQ(PickBestVariant({}, {1, 2, 3, 4}), kNoVariant);
}

TEST_F(VariantPickTest, TheBestsChanceNeverOutweighsABetterMatchAndOnlySplitsEqualOnes)
{
    const AnimVariant second{{0, 2, 0, 0}};  // 90
    const AnimVariant first{{1, 0, 0, 0}};   // 100
    const std::vector<VariantEntry> ranked = {{&first, 0}, {&second, 0}};
    const AnimVariant a{{1, 0, 0, 0}};
    const AnimVariant b{{1, 0, 0, 0}};
    const std::vector<VariantEntry> equal = {{&a, 0}, {&b, 0}};
    int32_t firstOfEqual = 0;
    for (int round = 0; round < 400; ++round) {
        // 90 and at most 10 is never strictly greater than 100 and at least 0.
        EXPECT_EQ(PickBestVariant(ranked, {1, 2, 9, 9}), 0);
        firstOfEqual += PickBestVariant(equal, {1, 9, 9, 9}) == 0 ? 1 : 0;
    }
    // The later of two equals wins only on a strictly greater draw: 55 of the 121 pairs of draws.
    EXPECT_NEAR(firstOfEqual, 400 * 66 / 121, 40);
}

}  // namespace
}  // namespace match
