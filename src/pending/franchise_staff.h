// Stand-ins for the owner-mode steps of the year's end that the staff code does not offer yet. Each succeeds
// without doing anything.
#pragma once

#include "tdb/result.h"

#include <cstdint>

namespace pending {

tdb::DbResult OwnerModeReview();

/// Whether the user's owner has lost all trust in him, as far as the owner's judgement is switched on. Never yet.
bool OwnerTrustExhausted(int32_t team);

/// The open steps of a franchise that the staff code does not offer yet.
tdb::DbResult StaffGoalsStart();
tdb::DbResult OwnerHookReset();

/// The staff settings by which a head skivor's job security moves: a bye week leaves a skivor of at most both
/// ratings alone once that share of the season has passed, and a result moves him by the week type's weight.
struct ByeWeekThresholds {
    int32_t first = 0;
    int32_t second = 0;
    int32_t share = 0;
};
ByeWeekThresholds StaffByeWeekThresholds();
int32_t StaffRatingWeight(int32_t weekType);

/// A result counted towards the staffs' goals of the season; the goals code does not follow games yet.
tdb::DbResult StaffGoalsApplyResult(int32_t status, int32_t home, int32_t away, int32_t homeScore, int32_t awayScore);

/// The staff's part in an unfinished match of owner mode: nothing is kept for a match yet.
tdb::DbResult StaffMatchAbort(int32_t home, int32_t away);

/// The owners' weekly remarks at the season's start: none of it is kept yet.
tdb::DbResult OwnerRemarksStep();

}  // namespace pending
