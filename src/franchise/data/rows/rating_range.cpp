/*
 * Turns a rating and its spreads into the range that scouts report. Both ends split the grade
 * alike, so callers must pass them the same grade and upward share. An attribute without spread
 * fields keeps both spreads at 0.
 */
#include "franchise/data/rows/rating_range.h"

namespace franchise {

RatingRange RatingRange::Of(const DbValueList& row, const AttributeInfo& attribute)
{
    RatingRange range{row.Int(attribute.value)};
    if (attribute.lowSpread != FourCc::None) {
        range.below = row.Int(attribute.lowSpread);
        range.above = row.Int(attribute.highSpread);
    }
    return range;
}

void RatingRange::AddFields(DbValueList& row, const AttributeInfo& attribute)
{
    row.Add(attribute.value);
    if (attribute.lowSpread != FourCc::None) {
        row.Add(attribute.lowSpread);
        row.Add(attribute.highSpread);
    }
}

int32_t RatingRange::ScoutedLow(int32_t grade, int32_t upward) const
{
    if (grade <= 0)
        return Low();
    const int32_t up = std::clamp(upward, 0, grade);
    const int32_t down = grade - up;
    if (down > Low())
        return 0;
    // If High() is 2 short of the top and 5 points go up, the excess of 3 lowers this end by 3
    // more.
    int32_t low = Low() - down;
    const int32_t excess = High() + up - kHighestRating;
    if (excess > 0)
        low = low > excess ? low - excess : 0;
    return std::min(low, kHighestRating);
}

int32_t RatingRange::ScoutedHigh(int32_t grade, int32_t upward) const
{
    if (grade <= 0)
        return High();
    const int32_t up = std::clamp(upward, 0, grade);
    const int32_t down = grade - up;
    int32_t high = High() + up;
    // With Low() at 3 and 5 points going down, the 2 that don't fit raise this end.
    if (down > Low())
        high += down - Low();
    return std::min(high, kHighestRating);
}

}  // namespace franchise
