// A match state group with what the on-field world needs beneath it: the heaps, the angle tables, the random
// streams, the tick clock, the record logs and the collision kinds. Tests of the balls, the event list and the play
// result build on it.
#pragma once

#include "core/math/angle.h"
#include "core/math/vector.h"
#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/state/record_log.h"
#include "core/state/state_blocks.h"
#include "core/state/tick_clock.h"
#include "match/world/contact/collision.h"

#include "match/flow/state/scrimmage.h"

#include <gtest/gtest.h>

namespace match {

class WorldFixture : public testing::Test {
protected:
    static constexpr size_t kArenaBytes = 1 << 20;

    void SetUp() override
    {
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, 4 << 20, 32}),
                  core::ErrorCode::Ok);
        ASSERT_EQ(core::AngleMathInit(), core::ErrorCode::Ok);
        (void)core::VecModuleInit();
        ASSERT_TRUE(core::CreateStateBlockRegistry(2));
        ASSERT_TRUE(core::RecordLogInit(8));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 32,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, kArenaBytes, 16});
        ASSERT_NE(group_, nullptr);
        core::OpenStateBlockGroup(*group_);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 11), nullptr);
        ASSERT_NE(core::TickClockRegister(1), nullptr);
        CldReset(0);
        CldKindsRegister();
        ASSERT_NE(ScrimmageInit(), nullptr) << "the scrimmage situation that the rules read";
    }

    void TearDown() override
    {
        CldKindsUnregister();
        core::DestroyStateBlockGroup(*group_);
        core::RecordLogShutdown();
        core::DestroyStateBlockRegistry();
        (void)core::VecModuleShutdown();
        (void)core::AngleMathShutdown();
        core::MemShutdown();
    }

    /// Advances the match's tick count as the frame loop does.
    static void Tick(int32_t ticks)
    {
        core::TickClockAddTime(ticks);
        while (core::TickClockStep() != 0) {
        }
    }

    core::StateBlockGroup* group_ = nullptr;
};

}  // namespace match
