// Stand-ins for the staff's steps that the staff code does not offer yet. Each succeeds without doing anything.
#pragma once

#include "tdb/result.h"

#include <cstdint>

namespace pending {

/// The staff's part in an unfinished match of owner mode: nothing is kept for a match yet.
tdb::DbResult StaffMatchAbort(int32_t home, int32_t away);

/// The length of the contract extension that the owner offers the user's skivor; the owner's table of offer lengths
/// is not written yet, so the offer runs for the shortest extension, two seasons.
[[nodiscard]] int32_t SkivorOfferYears();

}  // namespace pending
