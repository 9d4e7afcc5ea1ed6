// Allocation groups, which say on whose behalf memory is taken, and the heaps' diagnostic mode.
// Every heap keeps a stack of five group names; they reach the blocks only when debug records are on.
#pragma once

#include "core/memory/heap.h"

#include <functional>
#include <optional>
#include <string>

namespace core {

/// These three take All. 15 characters of a name are kept; a push onto a full stack does nothing.
void MemSetGroupName(MemHeapId heap, std::string_view name);
void MemPushGroup(MemHeapId heap);
void MemPopGroup(MemHeapId heap);

/// Counts a scope's allocations under a name.
class ScopedMemGroup {
public:
    ScopedMemGroup(MemHeapId heap, std::string_view name);
    ~ScopedMemGroup() { MemPopGroup(heap_); }
    ScopedMemGroup(const ScopedMemGroup&) = delete;
    ScopedMemGroup& operator=(const ScopedMemGroup&) = delete;

private:
    MemHeapId heap_;
};

/// Nothing for a block without a debug record.
[[nodiscard]] std::optional<std::string> MemBlockGroupName(const void* block);

struct MemConfig {
    // For heaps made from now on:
    bool fillFreed = false;
    bool debugRecords = false;
    bool tracking = false;  ///< run the checks at every allocation, free and resize

    // For all heaps:
    bool checks = false;
    bool breakdownOnError = false;
    std::function<void(std::string_view line)> output;  ///< an empty line ends a report; unset keeps the last output
};

void MemConfigure(MemConfig config);

/// MemCheckSentinelAll, when checks are configured.
void MemCheck(MemHeapId heap);

/// Walks a heap's blocks, and returns what is wrong with the first damaged one. It is also reported as an error.
std::optional<std::string> MemCheckSentinelAll(MemHeapId heap);

enum class BreakdownDetail { Summary, FreeList, LargeBlocks, Everything };

/// Writes a heap's figures and blocks to the configured output. Takes All.
void MemHeapBreakdown(MemHeapId heap, BreakdownDetail detail);

}  // namespace core
