// Small operations on the owners' tables: a season's record rating, promotions, home attendances, the staff paid
// off, and the owner's trust as his head skivor's conversations see it.
#pragma once

#include "franchise/data/db.h"

#include <span>

namespace franchise {

inline constexpr int32_t kNoPromotion = 511;
/// OWTI.OWEC can hold no more.
inline constexpr int32_t kMostStaffPaidOff = 2047;

/// A season's record and the team's rating as one rating 1..99; a season without games rates 1.
[[nodiscard]] int32_t OwnerRecordRating(int32_t wins, int32_t losses, int32_t ties, int32_t teamRating);

DbResult OwnerPromotionSet(TeamId team, int32_t promotion, int32_t week);

/// Forgets both teams' attendance in that week. OwnerGameAttendanceReset does it for the present week, when it is a
/// week of the regular season or the play-offs.
DbResult OwnerWeekAttendanceClear(int32_t week, TeamId home, TeamId away);
/// The team's home attendances from this week back, newest first; the rest of `attendances` is 0.
DbResult OwnerRecentAttendances(std::span<int32_t> attendances, TeamId team);

/// Adds to what the team has paid off staff this season, up to what the books can hold.
DbResult OwnerStaffCostAdd(TeamId team, int32_t amount);
[[nodiscard]] bool TeamHasNoTrainer(TeamId team);

/// Whether the owner trusts his head skivor at most 32.
[[nodiscard]] bool OwnerTrustLow(TeamId team);

/// Whether a promotion may not be booked for the team in the present week: it looks at the week's game and never
/// holds a promotion back.
[[nodiscard]] bool OwnerPromotionGate(TeamId team);
/// Whether both the owner and the skivor think highly of each other; the conversations that would ask never count on
/// it, so it never holds.
[[nodiscard]] bool OwnerTrustBothHigh(TeamId team, SkivorId skivor);

}  // namespace franchise
