// The match's state arena with the blocks of its rules, clock, phases and cameras, as a match starts them, for tests
// that need the match's flow without the field's people.
#pragma once

#include "match/camera/camera_block.h"
#include "match/control/side_control.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/records/drive_log.h"
#include "match/flow/records/stat_log.h"
#include "match/flow/rules/challenge.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"

#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"

#include <gtest/gtest.h>

namespace match {

// Builds, for each test, a heap, a state registry and the match's blocks on top of them, then
// takes them down in reverse. The order matters: the heap comes first and goes last, and the
// registry must stand before the match state and the blocks that follow. A fatal assertion in the
// set-up skips the test's body.
class MatchFlowFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, 64u << 20, 32}),
                  core::ErrorCode::Ok);
        ASSERT_TRUE(core::CreateStateBlockRegistry(2));
        ASSERT_NE(MatchStateCreate(), nullptr);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 7), nullptr);
        ASSERT_NE(ClockInit(QuarterLengthFromOption(14), kModuleClockTick), nullptr);
        ASSERT_NE(ScrimmageInit(), nullptr);
        ASSERT_NE(PenaltyInit(), nullptr);
        ASSERT_NE(PlayInfoInit(), nullptr);
        ASSERT_NE(CameraBlockRegister(0), nullptr);
        ASSERT_NE(SideControlStart(), nullptr);
        ASSERT_TRUE(GamePlayPhasesStart());
        // These four have no counterpart in TearDown, so clearing them here is what gives a test
        // empty logs to begin with.
        ChallengeInit();
        DriveLogClearAll();
        ScoringLogReset();
        StatLogClear();
    }
    // GoogleTest runs this even when SetUp stopped at a failed assertion, so the releases can
    // follow a partial start.
    void TearDown() override
    {
        GamePlayPhasesStop();
        SideControlStop();
        CameraBlockRelease();
        PlayInfoRelease();
        PenaltyRelease();
        ScrimmageRelease();
        MatchStateDestroy();
        core::DestroyStateBlockRegistry();
        core::MemShutdown();
    }
};

}  // namespace match
