// Filling one team's posts on the spot, without the rounds of bidding.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/skivors/skivor_value.h"

namespace franchise {

enum class CandidateRole { Matching, Any };

/// A random available skivor, of that post if possible; kNoSkivor when there is nobody at all.
DbResult SkivorCandidatePick(TeamId team, StaffPost post, CandidateRole role, SkivorId& candidate);

/// Hires him, unless he is an assistant whom the team cannot afford. Terms of 0 are filled in as by SkivorSign.
DbResult StaffHire(StaffTerms terms, bool& hired);
/// Keeps the post's holder or hires a candidate; `holder` is kNoSkivor when the post stays vacant.
DbResult StaffEnsurePost(TeamId team, StaffPost post, SkivorId& holder);
/// The same, but replaces the dearest assistants by cheaper ones if that is what it takes.
DbResult StaffHireForPosition(TeamId team, StaffPost post, SkivorId& holder);
/// Fires the team's highest-paid assistant and fills his post again.
DbResult StaffReplaceHighestPaid(TeamId team);
/// Gives a head skivor to every league team that has none.
DbResult HeadSkivorsEnsure();

}  // namespace franchise
