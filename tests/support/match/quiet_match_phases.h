// The match's phases in a state arena of their own, for tests of what runs over a match without playing one.
#pragma once

#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/state/match_state.h"

#include <cstddef>
#include <cstdint>

namespace match::test {

/// The match's phases in a state arena of their own, with phase objects that do nothing on the way in or out.
class QuietMatchPhases {
public:
    QuietMatchPhases()
    {
        ownMemory_ = core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, kHeapBytes, kHeapAlignment}) ==
                     core::ErrorCode::Ok;
        ownRegistry_ = core::CreateStateBlockRegistry(1);
        ready_ = match::MatchStateCreate() != nullptr &&
                 core::CreateRandomStreams(core::kRandomStreamCount, kSeed) != nullptr && match::GamePlayPhasesStart();
        for (int32_t slot = 0; slot < match::kPhaseObjectSlots; ++slot)
            match::InstallPlayPhaseObject(static_cast<match::PhaseObjectSlot>(slot), &quiet_);
    }
    ~QuietMatchPhases()
    {
        for (int32_t slot = 0; slot < match::kPhaseObjectSlots; ++slot)
            match::InstallPlayPhaseObject(static_cast<match::PhaseObjectSlot>(slot), nullptr);
        match::GamePlayPhasesStop();
        match::MatchStateDestroy();
        if (ownRegistry_)
            core::DestroyStateBlockRegistry();
        if (ownMemory_)
            core::MemShutdown();
    }
    QuietMatchPhases(const QuietMatchPhases&) = delete;
    QuietMatchPhases& operator=(const QuietMatchPhases&) = delete;
    [[nodiscard]] bool Ready() const { return ready_; }

private:
    static constexpr size_t kHeapBytes = 64u << 20;
    static constexpr uint32_t kHeapAlignment = 32;
    static constexpr uint32_t kSeed = 1;
    match::PlayPhaseObject quiet_;
    bool ownMemory_ = false;
    bool ownRegistry_ = false;
    bool ready_ = false;
};

}  // namespace match::test
