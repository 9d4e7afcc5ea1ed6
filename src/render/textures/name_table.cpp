/*
 * Implements a fixed-capacity table of name and value pointers, searched in order from the front.
 * Places below count may be nulled ones in a non-compacting table, and searches by name pass over
 * them. NameTableFind turns a name or an index into a place; lookup and removal by name build on
 * it and check the range afterwards. A hierarchical table holds pointers to other tables as its
 * values, and NameTableLookupPath follows them one level down.
 */
#include "render/textures/name_table.h"

#include <cstring>
#include <string>

namespace render {

void NameTableInit(NameTable& table, int32_t capacity, bool compact, bool hierarchical)
{
    table.capacity = capacity;
    table.entries.assign(static_cast<size_t>(std::max(capacity, 0)), NameTableEntry{});
    table.compact = compact;
    table.hierarchical = hierarchical;
    table.count = 0;
}

bool NameTableAdd(NameTable& table, const char* name, void* value)
{
    int32_t found = NameTableFind(table, name);
    if (found >= 0 && found < table.count) {
        table.entries[static_cast<size_t>(found)].value = value;
        return true;
    }
    if (table.count >= table.capacity)
        return false;
    // New names go in at count, so places nulled by removal in a non-compacting table are not
    // refilled here.
    table.entries[static_cast<size_t>(table.count++)] = {name, value};
    return true;
}

void NameTableSetAt(NameTable& table, int32_t index, const char* name, void* value)
{
    if (index < 0 || index >= table.capacity)
        return;
    table.entries[static_cast<size_t>(index)] = {name, value};
    // Setting index 5 of a new table makes count 6; places 0 to 4 stay nulled.
    table.count = std::max(table.count, index + 1);
}

int32_t NameTableFind(const NameTable& table, NameRef name)
{
    // The index is passed on unchecked and may lie beyond count, so callers test the range
    // themselves.
    if (name.IsIndex())
        return name.index;
    if (name.text == nullptr)
        return -1;
    for (int32_t i = 0; i < table.count; ++i) {
        const char* held = table.entries[static_cast<size_t>(i)].name;
        if (held != nullptr && NameEqual(held, name.text))
            return i;
    }
    return -1;
}

void* NameTableLookup(const NameTable& table, NameRef name)
{
    int32_t index = NameTableFind(table, name);
    return NameTableValueAt(table, index);
}

void* NameTableLookupPath(const NameTable& table, NameRef path)
{
    if (path.IsIndex() || path.text == nullptr)
        return nullptr;
    // "a/b" splits into set "a" and name "b", a bare "b" into "*" and "b". Only the first slash
    // splits, so "a/b/c" looks for the name "b/c" in set "a".
    std::string_view text(path.text);
    size_t slash = text.find('/');
    std::string set = slash == std::string_view::npos ? "*" : std::string(text.substr(0, slash));
    std::string name(slash == std::string_view::npos ? text : text.substr(slash + 1));
    if (set.size() > kPathPartLength || name.size() > kPathPartLength)
        return nullptr;
    if (!table.hierarchical)
        return NameTableLookup(table, name.c_str());
    for (int32_t i = 0; i < table.count; ++i) {
        const NameTableEntry& entry = table.entries[static_cast<size_t>(i)];
        if (entry.name == nullptr || entry.value == nullptr || !NameWildcardEqual(set.c_str(), entry.name))
            continue;
        // A matching set without the name does not end the search; the next matching set is tried.
        if (void* found = NameTableLookup(*static_cast<const NameTable*>(entry.value), name.c_str()))
            return found;
    }
    return nullptr;
}

void NameTableRemoveAt(NameTable& table, int32_t index)
{
    if (index < 0 || index >= table.count)
        return;
    if (table.compact) {
        // The last entry fills the hole, which changes that entry's index. Removing the last one
        // copies it onto itself before it is cleared.
        table.entries[static_cast<size_t>(index)] = table.entries[static_cast<size_t>(table.count - 1)];
        table.entries[static_cast<size_t>(--table.count)] = {};
    } else {
        // count stays as it is, so the other entries keep their indices.
        table.entries[static_cast<size_t>(index)] = {};
    }
}

bool NameTableRemove(NameTable& table, const char* name)
{
    int32_t index = NameTableFind(table, name);
    if (index < 0 || index >= table.count)
        return false;
    NameTableRemoveAt(table, index);
    return true;
}

bool NameTableRemoveValue(NameTable& table, const void* value)
{
    // Only named entries are considered, so a search for a null value does not stop at a nulled
    // place.
    for (int32_t i = 0; i < table.count; ++i)
        if (table.entries[static_cast<size_t>(i)].value == value && table.entries[static_cast<size_t>(i)].name) {
            NameTableRemoveAt(table, i);
            return true;
        }
    return false;
}

void* NameTableValueAt(const NameTable& table, int32_t index)
{
    return index >= 0 && index < table.count ? table.entries[static_cast<size_t>(index)].value : nullptr;
}

const char* NameTableNameAt(const NameTable& table, int32_t index)
{
    return index >= 0 && index < table.count ? table.entries[static_cast<size_t>(index)].name : nullptr;
}

int32_t NameTableCount(const NameTable& table)
{
    return table.count;
}

void NameTableReset(NameTable& table)
{
    for (NameTableEntry& entry : table.entries)
        entry = {};
    // A compacting table is empty again; a flat one keeps every place, now nulled, as its entries are set by index.
    table.count = table.compact ? 0 : table.capacity;
}

void NameTableFree(NameTable& table)
{
    table.entries = {};
    table.count = 0;
    table.capacity = 0;
}

size_t NameTableCollect(const NameTable& table, const char* pattern, std::span<void*> out)
{
    size_t n = 0;
    // A result equal to out.size() can mean that further matches were left out.
    for (int32_t i = 0; i < table.count && n < out.size(); ++i) {
        const NameTableEntry& entry = table.entries[static_cast<size_t>(i)];
        if (entry.name != nullptr && NameWildcardEqual(pattern, entry.name))
            out[n++] = entry.value;
    }
    return n;
}

bool NameEqual(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

bool NameWildcardEqual(const char* pattern, const char* name)
{
    if (pattern == nullptr || name == nullptr)
        return false;
    // "ab*" matches "abcd" and "ab", but "ab" does not match "abcd". Whatever follows the "*" in
    // the pattern is ignored, so "a*c" matches "axx".
    size_t i = 0;
    while (pattern[i] != '\0' && pattern[i] == name[i])
        ++i;
    return pattern[i] == name[i] || pattern[i] == '*';
}

}  // namespace render
