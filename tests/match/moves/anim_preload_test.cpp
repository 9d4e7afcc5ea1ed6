// The animation preload keeps the items of its order resident until the next one would pass the 7 MB budget: an
// item that alone passes it ends the preload at once, however small the items after it. It leaves its file counting
// the gets of its items.
#include "content/pack/pack.h"
#include "core/memory/heap.h"
#include "core/resource/resource_file.h"
#include "match/world/people/anim_preload.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace match {
namespace {

constexpr uint32_t kMegabyte = 1u << 20;

class AnimPreload : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 48 * kMegabyte}),
                  core::ErrorCode::Ok);
        ASSERT_EQ(core::ResInit({8, 0}), core::ErrorCode::Ok);
    }
    void TearDown() override
    {
        if (file_ != nullptr)
            (void)core::ResClose(file_);
        (void)core::ResShutdown();
        core::MemShutdown();
    }
    /// A file of 40 items of 16 bytes, but for the sizes given.
    core::ResFileT* FileOf(const std::map<uint32_t, uint32_t>& sizes)
    {
        std::vector<content::PackItem> items;
        for (uint32_t i = 0; i < 40; ++i) {
            const auto size = sizes.contains(i) ? sizes.at(i) : 16u;
            items.push_back({"item" + std::to_string(i), std::vector<std::byte>(size, std::byte{1})});
        }
        image_ = content::WritePack(items);
        file_ = core::ResOpenMemory(image_, "animdata.mem");
        return file_;
    }
    std::vector<std::byte> image_;
    core::ResFileT* file_ = nullptr;
};

TEST_F(AnimPreload, StopsAtTheFirstItemThatWouldPassTheBudget)
{
    struct Case {
        const char* what;
        std::map<uint32_t, uint32_t> sizes;
        uint32_t items;
        uint32_t bytes;
    };
    // The order begins 26, 32, 34, 22; the last of the 22 is item 0.
    const std::vector<Case> cases = {
        {"the first item alone passes the budget", {{26, 8 * kMegabyte}}, 0, 0},
        {"exactly the budget still loads",
         {{26, 4 * kMegabyte}, {32, 3 * kMegabyte - 16 * 20}},
         22,
         kAnimPreloadBudget},
        {"the third would pass it", {{26, 3 * kMegabyte}, {32, 3 * kMegabyte}, {34, 2 * kMegabyte}}, 2, 6 * kMegabyte},
        {"everything fits", {}, 22, 22 * 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(FileOf(c.sizes), nullptr);
        const AnimPreloadResult result = SystemPreloadAnims(file_);
        EXPECT_FALSE(result.failed.has_value());
        EXPECT_EQ(result.items, c.items);
        EXPECT_EQ(result.bytes, c.bytes);
        (void)core::ResClose(file_);
        file_ = nullptr;
    }
}

TEST_F(AnimPreload, LeavesItsFileCountingTheGetsOfEveryItem)
{
    // Item 1 is not preloaded: once the preload has marked the file's items counted, a second get of it keeps it
    // loaded through one release, and only the last release unloads it.
    constexpr uint32_t kLeftOut = 1;
    ASSERT_NE(FileOf({}), nullptr);
    const AnimPreloadResult result = SystemPreloadAnims(file_);
    ASSERT_FALSE(result.refused);
    ASSERT_NE(core::ResGetItem(file_, kLeftOut, core::MemHeapId::Main), nullptr);
    ASSERT_NE(core::ResGetItem(file_, kLeftOut, core::MemHeapId::Main), nullptr);
    ASSERT_EQ(core::ResReleaseItem(file_, kLeftOut), core::ErrorCode::Ok);
    EXPECT_TRUE(core::ResIsItemLoaded(file_, kLeftOut));
    ASSERT_EQ(core::ResReleaseItem(file_, kLeftOut), core::ErrorCode::Ok);
    EXPECT_FALSE(core::ResIsItemLoaded(file_, kLeftOut));
}

}  // namespace
}  // namespace match
