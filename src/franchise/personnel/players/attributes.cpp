#include "franchise/personnel/players/attributes.h"

#include <algorithm>

namespace franchise {
namespace {

/// The upper bounds of the tiers below the top one, from poor up.
constexpr std::array<int32_t, 4> kTierTops{21, 41, 61, 81};
constexpr int32_t kPoorestTier = -2;

}  // namespace

Ratings RatingAttributesUnknown()
{
    Ratings ratings;
    ratings.fill(kUnknownRating);
    return ratings;
}

Ratings RatingsOf(const DbValueList& row)
{
    Ratings ratings{};
    // Most lists hold the ratings in their order, either first or after a few fields of the player (his id, position
    // and overall): such a list is read by position, once no entry before the ratings holds any of their codes.
    constexpr size_t kMostLeading = 8;
    const auto isRating = [](const tdb::DbValueEntry& entry) {
        return std::ranges::find(kRatingFields.begin(), kRatingFields.begin() + kRatingAttributeCount,
                                 entry.field.code) != kRatingFields.begin() + kRatingAttributeCount;
    };
    const auto begin = row.begin();
    const size_t leading = static_cast<size_t>(
        std::find_if(begin, begin + static_cast<ptrdiff_t>(std::min(row.size(), kMostLeading)), isRating) - begin);
    const auto first = begin + static_cast<ptrdiff_t>(leading);
    const bool inOrder =
        row.size() >= leading + kRatingAttributeCount &&
        std::equal(kRatingFields.begin(), kRatingFields.begin() + kRatingAttributeCount, first,
                   [](FourCc code, const tdb::DbValueEntry& entry) { return entry.field.code == code; });
    for (size_t i = 0; i < kRatingAttributeCount; ++i)
        ratings[i] = inOrder ? row[leading + i].Int() : row.Int(kRatingFields[i]);
    return ratings;
}

DbResult RatingsRead(FourCc table, PlayerId player, Ratings& ratings)
{
    ratings = {};
    DbValueList row{std::span(kRatingFields)};
    DB_TRY(DbSelectFirst(table, DbCol("PGID"_cc) == player, row));
    ratings = RatingsOf(row);
    return DbResult::Ok;
}

int32_t RatingTier(int32_t rating)
{
    const auto low = static_cast<uint8_t>(rating);
    int32_t tier = kPoorestTier;
    for (const int32_t top : kTierTops) {
        if (low <= top)
            return tier;
        ++tier;
    }
    return tier;
}

}  // namespace franchise
