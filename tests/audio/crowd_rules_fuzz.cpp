// Opens the fuzzer's bytes as the crowd's rule table and searches it with a few situations: a damaged table must be
// refused or searched cleanly, never read outside its bytes.
#include "audio/front/crowd.h"
#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

/// The chance keys draw from the scene stream, which lives in a state block group.
void StartOnce()
{
    static const bool started = [] {
        if (core::MemInit({"MAIN", core::MemHeapId::Main, core::SystemMemory{}, 8u << 20, 32}) != core::ErrorCode::Ok ||
            !core::CreateStateBlockRegistry(1))
            std::abort();
        core::StateBlockGroup* group = core::CreateStateBlockGroup(
            core::kMatchGroup, 4, {"STATE", core::MemHeapId::State, core::SystemMemory{}, 64 << 10, 16});
        if (group == nullptr)
            std::abort();
        core::OpenStateBlockGroup(*group);
        if (core::CreateRandomStreams(core::kRandomStreamCount, 1) == nullptr)
            std::abort();
        return true;
    }();
    (void)started;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartOnce();
    const std::optional<audio::CrowdRuleTable> table = audio::CrowdRuleTableOpen(std::as_bytes(std::span(data, size)));
    if (!table)
        return 0;
    for (int16_t fill : {int16_t{0}, int16_t{3}, int16_t{-60}, int16_t{4000}}) {
        audio::CrowdSituation situation{};
        situation.fill(fill);
        if (const std::optional<uint32_t> row = audio::CrowdRuleFind(*table, situation))
            for (size_t value = 0; value < audio::kRuleValuesRead; ++value)
                (void)audio::CrowdRuleValue(*table, *row, static_cast<audio::RuleValue>(value));
    }
    return 0;
}
