// What a player is worth at a depth slot other than his own position.
#pragma once

#include "franchise/data/position_ids.h"
#include "franchise/personnel/players/attributes.h"

namespace franchise {

/// 12..99, or 0 when his position may not fill the slot. The slot's adjustment stays in `ratings`.
[[nodiscard]] int32_t SlotOverall(Position position, Position slot, Ratings& ratings);

/// A player with all that is needed to rate him anywhere.
struct RatedPlayer {
    PlayerId id = kNoPlayer;
    Position position = Position::None;
    int32_t overall = 0;
    Ratings ratings{};

    /// By the slot's formula.
    [[nodiscard]] int32_t Computed(Position slot) const;
    /// The same, except that at his own position it is his stored overall.
    [[nodiscard]] int32_t At(Position slot) const { return slot == position ? overall : Computed(slot); }
};

/// The fields of a player table that RatedPlayerOf reads.
[[nodiscard]] DbValueList RatedPlayerFields();
[[nodiscard]] RatedPlayer RatedPlayerOf(const DbValueList& row);
DbResult RatedPlayerRead(FourCc table, PlayerId player, RatedPlayer& rated);

/// Rewrites the overall and the attributes of the matching rows of a working table as they count at the slot.
DbResult RatingsRebuild(FourCc table, const DbCond& where, Position slot);

/// Grades run from 1 to 7.
struct GradeRange {
    int32_t low = 1;
    int32_t high = 7;

    bool operator==(const GradeRange&) const = default;
};

/// Places a rating in the range, a better rating lower. A rating below 60 resets the range and has grade 1.
[[nodiscard]] int32_t RatingGrade(int32_t rating, GradeRange& range);

}  // namespace franchise
