/*
 * Rates a player at a depth slot: the slot must accept his position, one of his attributes may be
 * scaled for it, and then the slot's own formula or the general overall gives the number.
 * SlotOverall does all of this and changes the ratings it is given. RatedPlayer::Computed shields
 * its player from that with a copy, whereas RatingsRebuild relies on it to store the scaled
 * attributes.
 */
#include "franchise/records/roster/slot_rating.h"

#include "franchise/personnel/players/overall.h"
#include "franchise/personnel/roster/depth_tables.h"

#include <algorithm>

namespace franchise {
namespace {

using core::Real24;
using enum Attribute;

struct Term {
    Attribute attribute = None;
    float weight = 0;
};

// The rating is the weighted sum less `zeroPoint`, times `scale`. A returner with 70 in every
// attribute sums to 665; less 332.5 and times 0.18947369 that makes 63. Terms that a formula does
// not name keep the attribute None and are passed over.
struct RoleFormula {
    std::array<Term, 9> terms;
    float zeroPoint;
    float scale;
};

constexpr RoleFormula kReturner{
    {{{Acceleration, 1}, {Agility, 1}, {Awareness, 0.5f}, {Speed, 1}, {KickReturn, 6}}}, 332.5f, 0.18947369f};
constexpr RoleFormula kKickoffSpecialist{{{{KickAccuracy, 0.5f}, {KickPower, 6}}}, 390, 0.42307693f};
constexpr RoleFormula kLongSnapper{
    {{{Acceleration, 1}, {Agility, 1}, {Awareness, 2.5f}, {PassBlock, 2}, {Strength, 2}}}, 297.5f, 0.21975583f};
constexpr RoleFormula kThirdDownBack{{{{Acceleration, 1.5f},
                                       {Agility, 1.5f},
                                       {Awareness, 1},
                                       {BreakTackle, 1.5f},
                                       {Carrying, 1.5f},
                                       {Catching, 3.5f},
                                       {PassBlock, 0.5f},
                                       {Speed, 2.5f},
                                       {Strength, 0.5f}}},
                                     490,
                                     0.12857144f};

int32_t RoleOverall(const RoleFormula& formula, const Ratings& ratings)
{
    Real24 sum;
    for (const Term& term : formula.terms) {
        if (term.attribute != None)
            sum += Real24(term.weight) * ratings[term.attribute];
    }
    // Adding a half before the truncation rounds to the nearest whole number; the clamp then
    // catches sums below the zero point.
    return std::clamp(((sum - formula.zeroPoint) * formula.scale + 0.5f).Truncate(), kLowestOverall, kHighestRating);
}

/// Only the first attribute that the slot names is scaled.
void Adjust(Position position, Position slot, Ratings& ratings)
{
    for (const SlotAdjustment& adjustment : DepthSlotAdjustments(slot, position)) {
        if (IndexOf(adjustment.attribute) < ratings.size()) {
            ratings[adjustment.attribute] = ratings[adjustment.attribute] * adjustment.percent / 100;
            return;
        }
    }
}

}  // namespace

int32_t SlotOverall(Position position, Position slot, Ratings& ratings)
{
    // A refusal comes before any scaling, so the ratings are then unchanged.
    if (!DepthSlotAccepts(slot, position))
        return 0;
    Adjust(position, slot, ratings);
    switch (slot) {
    case Position::KR:
    case Position::PR:
        return RoleOverall(kReturner, ratings);
    case Position::KOS:
        return RoleOverall(kKickoffSpecialist, ratings);
    case Position::LS:
        return RoleOverall(kLongSnapper, ratings);
    case Position::ThirdDownBack:
        // The halfback's adjustment is applied on top of the slot's own, and both stay in
        // `ratings`.
        Adjust(position, Position::HB, ratings);
        return RoleOverall(kThirdDownBack, ratings);
    default:
        return IsPlayerPosition(slot) ? PlayerOverall(slot, ratings, OverallRange::Clamped) : kLowestOverall;
    }
}

int32_t RatedPlayer::Computed(Position slot) const
{
    Ratings adjusted = ratings;
    return SlotOverall(position, slot, adjusted);
}

DbValueList RatedPlayerFields()
{
    DbValueList fields{"PGID"_cc, "PPOS"_cc, "POVR"_cc};
    fields.Add(kRatingFields);
    return fields;
}

// Reads by name what RatedPlayerFields lists, so the two have to change together.
RatedPlayer RatedPlayerOf(const DbValueList& row)
{
    return {row.Int("PGID"_cc), row.Get<Position>("PPOS"_cc), row.Int("POVR"_cc), RatingsOf(row)};
}

DbResult RatedPlayerRead(FourCc table, PlayerId player, RatedPlayer& rated)
{
    DbValueList row = RatedPlayerFields();
    DB_TRY(DbSelectFirst(table, DbCol("PGID"_cc) == player, row));
    rated = RatedPlayerOf(row);
    return DbResult::Ok;
}

DbResult RatingsRebuild(FourCc table, const DbCond& where, Position slot)
{
    return AllowNoRow(DbUpdateByCallback(table, where, RatedPlayerFields(), [slot](DbValueList& row) {
        RatedPlayer player = RatedPlayerOf(row);
        // SlotOverall has to run before the attributes are written back, because it scales them.
        // Since the scaled values are stored, a second rebuild of the same rows would scale them
        // again.
        row.Set("POVR"_cc, SlotOverall(player.position, slot, player.ratings));
        for (size_t i = 0; i < kRatingFields.size(); ++i)
            row.Set(kRatingFields[i], player.ratings[i]);
        return true;
    }));
}

int32_t RatingGrade(int32_t rating, GradeRange& range)
{
    constexpr int32_t kLowestGraded = 60;
    constexpr int32_t kGood = 75;
    constexpr int32_t kFullScale = 97;
    if (rating < kLowestGraded) {
        range = {};
        return range.low;
    }
    // The full range of 1 to 7 stands for one not yet narrowed, and then only grades 2 and 3 are
    // given: 74 has grade 2, and 75 has grade 3.
    if (range == GradeRange{})
        return range.low + (rating >= kGood ? 2 : 1);
    // Adding half of the divisor rounds to the nearest step. In a range of 3 to 6, a rating of 80
    // gives (240 + 48) / 97 = 2 steps and so grade 4, while 99 gives 3 steps and grade 3.
    return range.high - (std::min(rating, kHighestRating) * (range.high - range.low) + kFullScale / 2) / kFullScale;
}

}  // namespace franchise
