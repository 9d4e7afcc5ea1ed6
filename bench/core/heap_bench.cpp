// The heap against the system's allocator on one mixed load: mostly small blocks, some large, freed in random order
// while a working set stays alive. Both run the very same sequence of requests.
#include "core/memory/heap.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace core {
namespace {

constexpr uint32_t kBenchHeapSize = 256U << 20;
constexpr size_t kRequests = 1U << 16;
constexpr size_t kLiveBlocks = 2000;

struct Request {
    uint32_t size;  ///< 0 frees the block in `slot`
    uint32_t slot;
};

// Sizes as a game asks for them: nine in ten under 256 bytes, a few up to 64 KB.
std::vector<Request> MixedLoad()
{
    std::mt19937 random(2024);
    std::vector<Request> requests;
    std::vector<bool> live(kLiveBlocks, false);
    while (requests.size() < kRequests) {
        const auto slot = static_cast<uint32_t>(random() % kLiveBlocks);
        if (live[slot]) {
            requests.push_back({0, slot});
            live[slot] = false;
            continue;
        }
        const uint32_t kind = random() % 100;
        uint32_t size = 16 + random() % 240;
        if (kind >= 90)
            size = 256 + random() % 4096;
        if (kind >= 99)
            size = 4096 + random() % 65536;
        requests.push_back({size, slot});
        live[slot] = true;
    }
    for (uint32_t slot = 0; slot < kLiveBlocks; ++slot)
        if (live[slot])
            requests.push_back({0, slot});
    return requests;
}

const std::vector<Request>& Load()
{
    static const std::vector<Request> load = MixedLoad();
    return load;
}

template <typename Allocate, typename Free>
void RunLoad(benchmark::State& state, Allocate allocate, Free free)
{
    const std::vector<Request>& load = Load();
    std::vector<void*> blocks(kLiveBlocks, nullptr);
    for (auto _ : state) {
        for (const Request& request : load) {
            if (request.size == 0) {
                free(blocks[request.slot]);
                continue;
            }
            blocks[request.slot] = allocate(request.size);
            benchmark::DoNotOptimize(blocks[request.slot]);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * load.size()));
}

void HeapMixedLoad(benchmark::State& state)
{
    // Another benchmark of this program may have made the heap already.
    const bool ownHeap = !MemFindHeap(MemHeapId::Main);
    if (ownHeap && MemInit({"MAIN", MemHeapId::Main, SystemMemory{}, kBenchHeapSize}) != ErrorCode::Ok) {
        state.SkipWithError("no heap");
        return;
    }
    RunLoad(
        state, [](uint32_t size) { return MemAllocInHeap(MemHeapId::Main, size); },
        [](void* block) { MemFree(block); });
    if (ownHeap)
        MemShutdown();
}

void MallocMixedLoad(benchmark::State& state)
{
    RunLoad(
        state, [](uint32_t size) { return std::malloc(size); }, [](void* block) { std::free(block); });
}

BENCHMARK(MallocMixedLoad);
BENCHMARK(HeapMixedLoad);

}  // namespace
}  // namespace core
