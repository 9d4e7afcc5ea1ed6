// Small integer handles for objects that the table does not own. A handle holds until it is removed; 0 and all ones
// never name anything.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace core {

enum class Handle : uint32_t { None = 0xFFFFFFFF };

template <typename T>
struct HandleTable {
    std::vector<T*> entries = {nullptr};
};

/// The lowest free handle; None for a null object.
template <typename T>
[[nodiscard]] Handle HandleTableAdd(HandleTable<T>& table, T* object)
{
    if (!object)
        return Handle::None;
    auto& entries = table.entries;
    const auto index = static_cast<uint32_t>(std::find(entries.begin() + 1, entries.end(), nullptr) - entries.begin());
    entries.resize(std::max<size_t>(entries.size(), index + 1));
    entries[index] = object;
    return Handle{index};
}

/// Null for a handle that names nothing.
template <typename T>
[[nodiscard]] T* HandleTableGet(const HandleTable<T>& table, Handle handle)
{
    const auto index = static_cast<uint32_t>(handle);
    return index < table.entries.size() ? table.entries[index] : nullptr;
}

template <typename T>
[[nodiscard]] bool HandleTableIsValid(const HandleTable<T>& table, Handle handle)
{
    return HandleTableGet(table, handle) != nullptr;
}

/// False for a handle that was never given out.
template <typename T>
bool HandleTableRemove(HandleTable<T>& table, Handle handle)
{
    const auto index = static_cast<uint32_t>(handle);
    if (index == 0 || index >= table.entries.size())
        return false;
    table.entries[index] = nullptr;
    return true;
}

}  // namespace core
