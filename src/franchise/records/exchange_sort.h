// The sort by which standings, goals and depth charts are ordered. It is not stable, and where entries are level the
// order that it leaves them in decides, so no other sort can take its place.
#pragma once

#include <iterator>
#include <utility>

namespace franchise {

/// Each place in turn is exchanged with every later entry that is strictly better than the one it then holds.
template <class Range, class Better>
void ExchangeSort(Range& entries, Better better)
{
    for (auto place = std::begin(entries); place != std::end(entries); ++place) {
        for (auto later = std::next(place); later != std::end(entries); ++later) {
            if (better(*later, *place))
                std::swap(*place, *later);
        }
    }
}

}  // namespace franchise
