// The attribute columns of a roster screen's selected player: which attributes a position is judged by, their
// names, values and scouted ranges as the user's team sees them, and the match-day adjustment of the values.
#pragma once

#include "franchise/data/ids.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

inline constexpr int32_t kNoRatingValue = 127;
inline constexpr int32_t kDepthPositionCount = 26;

/// The attribute codes that a depth position is judged by, the overall first; none for a position out of range.
[[nodiscard]] std::vector<int32_t> AttributeColumnsForPosition(int32_t position);
/// The columns of the current screen state, rebuilt on every call.
[[nodiscard]] std::vector<int32_t> AttributeColumns();
[[nodiscard]] int32_t AttributeColumnCount();
/// "127" for no player; empty for a column past the list.
[[nodiscard]] std::string AttributeShortName(franchise::PlayerId player, int32_t column);
[[nodiscard]] std::string AttributeFullName(franchise::PlayerId player, int32_t column);
/// The true value as the user's team rates him; 127 for no player or a column past the list.
[[nodiscard]] int32_t AttributeValue(franchise::PlayerId player, int32_t column);
/// Whether a column shows a development outlook: only on the development list while the progression task (or a
/// special task) runs; with `skipOverall` never for the overall column.
[[nodiscard]] bool ShowsDevelopment(int32_t column, bool skipOverall);
/// The outlook of one attribute of a listed player, worked out once per list row; 127 for no player, 0 where no
/// outlook is shown or the player is not listed.
[[nodiscard]] int32_t DevelopmentValue(franchise::PlayerId player, int32_t column);
/// The colour grade of a contract screen row by its sort: 2 the best (or highest-paid) down to 0 or -1, and 3 for a
/// row the sort does not grade.
[[nodiscard]] int32_t RowGrade(franchise::PlayerId player);
/// A value moved by a player's condition on match day, within 0..99; a condition of 0 leaves it as it is.
[[nodiscard]] int32_t MatchAdjustedValue(int32_t value, int32_t condition);
/// Forgets the development values worked out for the list, and the rules they came from.
void DevelopmentCacheFree();

struct AttributeBounds {
    int32_t low = kNoRatingValue;
    int32_t high = kNoRatingValue;
};
/// The ends of the scouted range; 127 and 127 for no player or a column past the list.
[[nodiscard]] AttributeBounds AttributeRange(franchise::PlayerId player, int32_t column);

}  // namespace ui
