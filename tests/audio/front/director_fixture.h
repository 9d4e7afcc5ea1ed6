// What the audio director's tests share: the memory, a state block group with the random streams (the director draws
// from the scene stream), a system clock that the test moves by ticks, a fresh sound-event channel and the front
// end's stand-in with nothing recorded.
#pragma once

#include "audio/front/sound_events.h"
#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "core/system.h"
#include "pending/audio_front.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace audio::testing {

class Director : public ::testing::Test {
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
        platform::FixMicroseconds(kStart);
        ASSERT_EQ(core::SysInit(), core::ErrorCode::Ok);
        pending::ResetFrontEnd();
        ASSERT_TRUE(SndEventChannelOpen());
    }
    void TearDown() override
    {
        SndEventChannelClose();
        (void)core::SysShutdown();
        platform::FixMicroseconds(std::nullopt);
        core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
        core::MemShutdown();
    }

    /// Moves the system clock on by whole ticks of 1/60 s.
    void Advance(uint32_t ticks)
    {
        ticks_ += ticks;
        // The clock counts whole milliseconds: round up, so that the tick has begun.
        const uint64_t milliseconds = (ticks_ * 1000 + core::kTicksPerSecond - 1) / core::kTicksPerSecond;
        platform::FixMicroseconds(kStart + milliseconds * 1000);
    }

    /// The cues played since the last call, in order.
    static std::vector<int32_t> TakeCues()
    {
        std::vector<int32_t> cues;
        for (const pending::CuePlay& play : pending::CuePlays())
            cues.push_back(play.cue);
        pending::CuePlays().clear();
        return cues;
    }

private:
    static constexpr uint64_t kStart = 1000000000ull;
    core::StateBlockGroup* group_ = nullptr;
    uint64_t ticks_ = 0;
};

}  // namespace audio::testing
