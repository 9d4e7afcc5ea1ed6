// The two heaps that the franchise keeps its memory in, and work sections: stretches of long database work during
// which the engine allocates from a chosen heap. Sections may nest; each end restores what its own begin found.
#pragma once

#include "core/memory/heap.h"

#include <string_view>

namespace franchise {

enum class DbPool { Main, Top };

void DbSetPools(core::MemHeapId main, core::MemHeapId top);
[[nodiscard]] core::MemHeapId DbHeapMain();
[[nodiscard]] core::MemHeapId DbHeapTop();

/// The top pool is for small things that live long, and is carved from its heap's high end. Null when it is full.
[[nodiscard]] void* DbAlloc(size_t size, DbPool pool);
void DbFree(void* block);

/// A section with a name has its memory counted as a group of its own.
void DbSectionBegin(std::string_view name, core::MemHeapId heap, core::MemFlags flags);
/// Does nothing when no section is open.
void DbSectionEnd();

/// A section for the length of a scope.
class WorkSection {
public:
    explicit WorkSection(std::string_view name = {}, core::MemHeapId heap = core::MemHeapId::Main,
                         core::MemFlags flags = core::MemFlags::HighEnd)
    {
        DbSectionBegin(name, heap, flags);
    }
    WorkSection(const WorkSection&) = delete;
    WorkSection& operator=(const WorkSection&) = delete;
    ~WorkSection() { DbSectionEnd(); }
};

}  // namespace franchise
