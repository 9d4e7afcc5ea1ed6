// The personal values that the user's head skivor carries as a character in the office and beside the field, by the
// kind numbers that the conversations use: kinds 1 to 5 are his five personal ratings (motivation, strategy, play
// evaluation, work ethic and knowledge), kinds 15 to 18 the four tendencies of his game plan (offense run and pass,
// defense run and pass). They live in his skivor row, so a change stays with the career.
#pragma once

#include "tdb/result.h"

#include <cstdint>

namespace franchise {

inline constexpr int32_t kFirstHeadRatingKind = 1;
inline constexpr int32_t kLastHeadRatingKind = 5;
inline constexpr int32_t kFirstHeadTendencyKind = 15;
inline constexpr int32_t kLastHeadTendencyKind = 18;

/// The value of that kind; 0 for another kind, or while the user has no skivor.
[[nodiscard]] int32_t HeadSkivorValue(int32_t kind);
/// Writes the value's low byte. BadArgument for another kind, NoRow while the user has no skivor.
tdb::DbResult SetHeadSkivorValue(int32_t kind, int32_t value);

}  // namespace franchise
