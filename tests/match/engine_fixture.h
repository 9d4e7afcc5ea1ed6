// A state group of the match for the engine's tests: the memory heaps, the registry and one open group into which
// each test registers the blocks it needs, and the random streams seeded the same each time.
#pragma once

#include "core/math/angle.h"
#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "match/assign/commands/assign_script.h"
#include "match/flow/phases/play_phase.h"
#include "pending/match.h"

#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"

#include <gtest/gtest.h>

namespace match {

/// A player command table in which every command lets another be pushed in front of it: the engine's tests queue
/// the commands they exercise without the handlers of the real table.
inline const AssignTable& AgreeingAssignTable()
{
    static const std::array<AssignHandlerRow, 100> rows = [] {
        std::array<AssignHandlerRow, 100> all{};
        for (AssignHandlerRow& row : all)
            row.interrupt = [](AssignEntity&) -> uint8_t { return 1; };
        return all;
    }();
    static const AssignTable table{100, kPlayerScriptSlots, rows.data()};
    return table;
}

class EngineStateTest : public testing::Test {
protected:
    static constexpr size_t kArenaBytes = 4 << 20;
    static constexpr uint32_t kSeed = 1234;

    void SetUp() override
    {
        ASSERT_EQ(core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, 8 << 20, 32}),
                  core::ErrorCode::Ok);
        ASSERT_TRUE(core::CreateStateBlockRegistry(2));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 32,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, kArenaBytes, 16});
        ASSERT_NE(group_, nullptr);
        core::OpenStateBlockGroup(*group_);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, kSeed), nullptr);
        pending::MatchField() = {};
        ASSERT_NE(ScrimmageInit(), nullptr) << "the scrimmage situation that the rules read";
    }
    void TearDown() override
    {
        pending::MatchField() = {};
        core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
        core::MemShutdown();
    }
    /// Puts the match in live play, with phase objects that do nothing on the way in or out.
    void StartLivePlay()
    {
        ASSERT_TRUE(GamePlayPhasesStart());
        for (int32_t slot = 0; slot < kPhaseObjectSlots; ++slot)
            InstallPlayPhaseObject(static_cast<PhaseObjectSlot>(slot), &quiet_);
        SetPlayPhase(0, PlayPhase::DuringPlay);
        ASSERT_EQ(CurrentPlayPhase(), PlayPhase::DuringPlay);
    }
    void StopLivePlay()
    {
        for (int32_t slot = 0; slot < kPhaseObjectSlots; ++slot)
            InstallPlayPhaseObject(static_cast<PhaseObjectSlot>(slot), nullptr);
        GamePlayPhasesStop();
    }
    /// Side 0 played by a person (controller 0), side 1 by the computer; or both by the computer.
    static void PersonOnSide0(bool person)
    {
        pending::MatchField().firstController = {person ? uint8_t{0} : uint8_t{255}, 255};
    }

    core::StateBlockGroup* group_ = nullptr;
    PlayPhaseObject quiet_;
};

/// Two sides of players in live play, lined up across the field ten yards either side of the middle, with one ball
/// and the agreeing command table: the field on which a carrier's or a fielder's step is tried.
class LivePlayFieldTest : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        ownsAngleMath_ = core::AngleMathInit() == core::ErrorCode::Ok;
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &AgreeingAssignTable());
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(BallArrayRegister(1));
        ScrimSetOffenseSide(0);
        for (uint8_t side = 0; side < 2; ++side)
            for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
                FieldPlayer& player = *PlayerRecordAt(side, index);
                player.script = {};
                player.position = {-20.0f + 4.0f * index, side == 0 ? -10.0f : 10.0f, 0};
            }
        StartLivePlay();
    }
    void TearDown() override
    {
        StopLivePlay();
        ForgetPlayers();
        AssignTablesDestroy();
        if (ownsAngleMath_)
            (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }

    bool ownsAngleMath_ = false;
};

}  // namespace match
