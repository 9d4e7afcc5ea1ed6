// Stand-ins for the staff's steps that the staff code does not offer yet. Each succeeds without doing anything.
#pragma once

#include "tdb/result.h"

#include <cstdint>
#include <string>

namespace pending {

/// The staff's part in an unfinished match of owner mode: nothing is kept for a match yet.
tdb::DbResult StaffMatchAbort(int32_t home, int32_t away);

/// The length of the contract extension that the owner offers the user's skivor; the owner's table of offer lengths
/// is not written yet, so the offer runs for the shortest extension, two seasons.
[[nodiscard]] int32_t SkivorOfferYears();

/// The user's hiring list and staff slots, and a skivor's rating for a role and its abbreviation: the hiring list
/// is not written yet, so it holds nobody and marks no team, every slot is open, ratings read 0 and roles have no
/// abbreviation.
[[nodiscard]] bool HiringListHas(int32_t skivor);
[[nodiscard]] bool HiringListMarksTeam(int32_t team);
[[nodiscard]] bool StaffSlotOpen(int32_t role);
[[nodiscard]] int32_t SkivorRoleRating(int32_t skivor, int32_t role);
[[nodiscard]] std::string SkvrRoleAbbrev(int32_t role);

/// The head-skivor creation's path (non-zero when the user starts as a coordinator), and the copy of a template
/// skivor's row over the user's (his id kept, marked as the user's, kind 2, style-2 looks): the creation flow and
/// the row copy are not written, so the path is 0 and nothing is copied.
[[nodiscard]] int32_t SkivorCreationPath();
void SkvrRowCopyOverUser(int32_t templateSkivor, int32_t user);

}  // namespace pending
