// The game's named heaps and their budgets. Each is made and destroyed by the module that uses it.
#pragma once

#include "core/memory/heap.h"

#include <optional>

namespace core {

/// Budgets are stated for 32-bit records; ours are wider, and our tables are sized for the longest career.
inline constexpr uint32_t kHeapBudgetScale = 4;

/// With its budget scaled. Nothing for an id that is not a named heap's.
[[nodiscard]] std::optional<MemHeapDesc> NamedHeap(MemHeapId heap);

/// Empty for an id that is not a named heap's.
[[nodiscard]] std::string_view HeapName(MemHeapId heap);

/// Starts the heap manager with the heaps that last as long as the program. MemShutdown ends them.
[[nodiscard]] ErrorCode StartProgramHeaps();

/// ExtraDb when it exists and has room to spare, else Main.
[[nodiscard]] MemHeapId ChooseHeapForSize(size_t size);
[[nodiscard]] void* AllocPreferExtra(size_t size);

}  // namespace core
