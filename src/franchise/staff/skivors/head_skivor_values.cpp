/*
 * Maps a kind number to a field of the skivor row, then reads or writes that field for the user's
 * skivor. Both functions go through the same mapping, so a kind that can be read can also be
 * written.
 */
#include "franchise/staff/skivors/head_skivor_values.h"

#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"

#include <optional>

namespace franchise {
namespace {

std::optional<FourCc> FieldOfKind(int32_t kind)
{
    constexpr std::array<FourCc, 5> kRatings{"CMOT"_cc, "CHSG"_cc, "CHPE"_cc, "CETH"_cc, "CKNW"_cc};
    constexpr std::array<FourCc, 4> kTendencies{"COTR"_cc, "COTA"_cc, "CDTR"_cc, "CDTA"_cc};
    // The position in each array is the kind less the first of its range: kind 3 gives CHPE, kind
    // 16 gives COTA. Reordering an array would change what the kinds mean.
    if (kind >= kFirstHeadRatingKind && kind <= kLastHeadRatingKind)
        return kRatings[static_cast<size_t>(kind - kFirstHeadRatingKind)];
    if (kind >= kFirstHeadTendencyKind && kind <= kLastHeadTendencyKind)
        return kTendencies[static_cast<size_t>(kind - kFirstHeadTendencyKind)];
    return std::nullopt;
}

}  // namespace

int32_t HeadSkivorValue(int32_t kind)
{
    const std::optional<FourCc> field = FieldOfKind(kind);
    if (!field || !FranHasUserSkivor())
        return 0;
    SkvrRow row;
    return row.Field(FranUserSkivorId(), *field);
}

tdb::DbResult SetHeadSkivorValue(int32_t kind, int32_t value)
{
    const std::optional<FourCc> field = FieldOfKind(kind);
    // The kind is checked first, so an unknown one gives BadArgument even without a user skivor.
    if (!field)
        return tdb::DbResult::BadArgument;
    if (!FranHasUserSkivor())
        return tdb::DbResult::NoRow;
    constexpr int32_t kLowByte = 0xFF;
    SkvrRow row;
    // Only the low eight bits are kept: 300 is stored as 44, and -1 as 255.
    return row.SetField(FranUserSkivorId(), *field, value & kLowByte);
}

}  // namespace franchise
