// The game's numbered random streams for a test that runs franchise code drawing from them outside a match: a state
// block group of their own, made for the scope and destroyed with it.
#pragma once

#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"

#include <gtest/gtest.h>

namespace test {

class RandomStreamsScope {
public:
    RandomStreamsScope() = default;
    RandomStreamsScope(const RandomStreamsScope&) = delete;
    RandomStreamsScope& operator=(const RandomStreamsScope&) = delete;
    ~RandomStreamsScope() { Close(); }

    /// Call inside ASSERT_NO_FATAL_FAILURE. The streams live in the main heap, which is made for them when the test
    /// has none.
    void Open(uint32_t seed)
    {
        Close();
        if (!core::MemFindHeap(core::MemHeapId::Main)) {
            ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kMainHeapSize, 32}),
                      core::ErrorCode::Ok);
            ownsHeap_ = true;
        }
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, kBlocks,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, kArenaSize, 16});
        ASSERT_NE(group_, nullptr);
        core::OpenStateBlockGroup(*group_);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, seed), nullptr);
    }
    void Close()
    {
        if (group_ != nullptr) {
            core::DestroyStateBlockGroup(*group_);
            core::DestroyStateBlockRegistry();
            group_ = nullptr;
        }
        if (ownsHeap_)
            core::MemShutdown();
        ownsHeap_ = false;
    }

private:
    static constexpr uint32_t kBlocks = 4;
    static constexpr size_t kArenaSize = 64 * 1024;
    static constexpr uint32_t kMainHeapSize = 8u << 20;
    core::StateBlockGroup* group_ = nullptr;
    bool ownsHeap_ = false;
};

}  // namespace test
