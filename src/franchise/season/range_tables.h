// The shortest and longest contracts, in years, that players (COPO) and staff (COCO) of each position ask for.
// They are in memory while a franchise is open; a position without a row has the range 0 to 0.
#pragma once

#include "franchise/data/db.h"

namespace franchise {

struct YearRange {
    int32_t low = 0;
    int32_t high = 0;
};

/// The part of a player's career that a range is for.
enum class RangeKind : int32_t { Improving, Prime, Declining };

DbResult RangeTablesInit();
void RangeTablesShutdown();

/// `position` is a PPOS, 0 to 20.
[[nodiscard]] YearRange PositionRange(int32_t position, RangeKind kind);
/// `staffPosition` is a COPS.
[[nodiscard]] YearRange StaffRange(int32_t staffPosition);

}  // namespace franchise
