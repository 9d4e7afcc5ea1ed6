// A rating together with how far it may lie below and above, and the range that scouts report of it.
#pragma once

#include "franchise/personnel/players/attributes.h"

#include <algorithm>

namespace franchise {

struct RatingRange {
    int32_t value = 0;
    int32_t below = 0;
    int32_t above = 0;

    /// From a row that was read with the fields that AddFields names.
    [[nodiscard]] static RatingRange Of(const DbValueList& row, const AttributeInfo& attribute);
    static void AddFields(DbValueList& row, const AttributeInfo& attribute);

    [[nodiscard]] constexpr int32_t Exact() const { return std::min(value, kHighestRating); }
    [[nodiscard]] constexpr int32_t Low() const { return std::clamp(value - below, 0, kHighestRating); }
    [[nodiscard]] constexpr int32_t High() const { return std::min(value + above, kHighestRating); }

    /// The range made wider by `grade` points, `upward` of them at the top. What would pass one end of the scale
    /// pushes the other end out instead.
    [[nodiscard]] int32_t ScoutedLow(int32_t grade, int32_t upward) const;
    [[nodiscard]] int32_t ScoutedHigh(int32_t grade, int32_t upward) const;
};

}  // namespace franchise
