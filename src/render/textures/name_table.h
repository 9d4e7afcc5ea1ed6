// The generic name table of the renderer's by-name registries: entries of a name and a value, looked up exactly,
// by wildcard, or by a two-level path "set/name" through a table whose values are tables themselves. Names are
// not copied: their owner keeps them alive. A name may instead stand for an index, which selects that entry.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace render {

/// A name, or an index that stands for one (the form that tables of numbered textures use).
struct NameRef {
    const char* text = nullptr;
    int32_t index = -1;

    NameRef() = default;
    NameRef(const char* name) : text(name) {}  // NOLINT: a plain name is the usual form
    [[nodiscard]] static NameRef Index(int32_t i)
    {
        NameRef ref;
        ref.index = i;
        return ref;
    }
    [[nodiscard]] bool IsIndex() const { return index >= 0; }
};

struct NameTableEntry {
    const char* name = nullptr;
    void* value = nullptr;
};

struct NameTable {
    int32_t capacity = 0;
    int32_t count = 0;
    std::vector<NameTableEntry> entries;
    bool compact = false;       ///< removal moves the last entry into the hole
    bool hierarchical = false;  ///< values are tables themselves
};

constexpr size_t kPathPartLength = 63;

void NameTableInit(NameTable& table, int32_t capacity, bool compact, bool hierarchical);
/// Replaces the value of a name already there, else appends; false when the table is full.
bool NameTableAdd(NameTable& table, const char* name, void* value);
void NameTableSetAt(NameTable& table, int32_t index, const char* name, void* value);
/// An index stands for itself; -1 for a name not there.
[[nodiscard]] int32_t NameTableFind(const NameTable& table, NameRef name);
[[nodiscard]] void* NameTableLookup(const NameTable& table, NameRef name);
/// "set/name", with a wildcard set pattern, or a bare name in every set; exactly two levels.
[[nodiscard]] void* NameTableLookupPath(const NameTable& table, NameRef path);
bool NameTableRemove(NameTable& table, const char* name);
bool NameTableRemoveValue(NameTable& table, const void* value);
void NameTableRemoveAt(NameTable& table, int32_t index);
[[nodiscard]] void* NameTableValueAt(const NameTable& table, int32_t index);
[[nodiscard]] const char* NameTableNameAt(const NameTable& table, int32_t index);
[[nodiscard]] int32_t NameTableCount(const NameTable& table);
/// Every entry nulled; a compacting table is then empty, another keeps its count.
void NameTableReset(NameTable& table);
void NameTableFree(NameTable& table);
/// The values of the entries whose names match the pattern, at most out.size(); gives how many.
size_t NameTableCollect(const NameTable& table, const char* pattern, std::span<void*> out);
[[nodiscard]] bool NameEqual(const char* a, const char* b);
/// Equal, or the pattern has "*" where the two first differ.
[[nodiscard]] bool NameWildcardEqual(const char* pattern, const char* name);

}  // namespace render
