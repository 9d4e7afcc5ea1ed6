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
    // A list that opens with the ratings in their order, as most do, is read by position: no earlier entry can
    // hold any of their codes.
    const auto begin = row.begin();
    const bool inOrder =
        row.size() >= kRatingAttributeCount &&
        std::equal(kRatingFields.begin(), kRatingFields.begin() + kRatingAttributeCount, begin,
                   [](FourCc code, const tdb::DbValueEntry& entry) { return entry.field.code == code; });
    for (size_t i = 0; i < kRatingAttributeCount; ++i)
        ratings[i] = inOrder ? row[i].Int() : row.Int(kRatingFields[i]);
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
