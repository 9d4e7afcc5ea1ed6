// The game's two sorts. Rules rely on where each leaves equal items, so no other sort can take their place.
#pragma once

#include "core/last_error.h"

#include <cstddef>
#include <span>
#include <utility>

namespace core {

enum class SortKind {
    Bubble,  ///< equal items keep their order
    Quick,
};

enum class SortOrder { Descending, Ascending };

ErrorCode SortInit();
ErrorCode SortShutdown();

template <typename T, typename Precedes>
void BubbleSort(std::span<T> items, Precedes precedes)
{
    bool swapped = true;
    for (size_t end = items.size(); swapped && end > 1; --end) {
        swapped = false;
        for (size_t i = 1; i < end; ++i) {
            if (precedes(items[i], items[i - 1])) {
                std::swap(items[i], items[i - 1]);
                swapped = true;
            }
        }
    }
}

template <typename T, typename Precedes>
void QuickSort(std::span<T> items, Precedes precedes)
{
    while (items.size() > 1) {
        std::swap(items[0], items[(items.size() - 1) / 2]);
        size_t lowCount = 0;
        for (size_t i = 1; i < items.size(); ++i)
            if (precedes(items[i], items[0]))
                std::swap(items[++lowCount], items[i]);
        std::swap(items[0], items[lowCount]);
        QuickSort(items.first(lowCount), precedes);
        items = items.subspan(lowCount + 1);
    }
}

/// `compare(a, b)` is negative when a is the lesser.
template <typename Range, typename Compare>
void SysSort(SortKind kind, Range&& range, Compare compare, SortOrder order)
{
    using T = std::remove_reference_t<decltype(*std::begin(range))>;
    const auto precedes = [&](const T& a, const T& b) {
        return (order == SortOrder::Ascending ? compare(a, b) : compare(b, a)) < 0;
    };
    if (kind == SortKind::Bubble)
        BubbleSort(std::span<T>(range), precedes);
    else
        QuickSort(std::span<T>(range), precedes);
}

}  // namespace core
