// Keeps the coming draft's order (DRPK) in step with the season, the weakest team first. A traded pick moves with the
// team that it first belonged to. A franchise that was opened as new has no draft order.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/weeks.h"

namespace franchise {

/// After a week's games: by team rating in the season's first third, then by the standings, then by the play-offs.
DbResult WeekDraftOrderUpdate(int32_t week, WeekType type);

enum class DraftOrderKey { Rating, Standings };
DbResult DraftOrderByTeamField(DraftOrderKey key);

/// The teams that missed the play-offs, then those that lost up to that week, then those still in.
DbResult DraftOrderFromPlayoffs(int32_t week);

}  // namespace franchise
