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

/// What the contract talks need of the staff code that it does not offer yet. The flag bits of the skivor's entry in
/// the staff candidate list (bit 1 locks the role to a coordinator post, bit 2 offers only his own post): no list is
/// kept yet, so none are set.
[[nodiscard]] int32_t StaffCandidateFlags(int32_t skivor);
/// The length that he asks for in a post; the standard staff contract, three seasons, until the rule is written.
[[nodiscard]] int32_t SkivorDemandLength(int32_t skivor, int32_t post);
/// His answer code to an offer (1 or 2 agree, 4 to 11 the reason he declines); until his judgement is written he
/// agrees to what meets his demand (1) and else asks for more money (6).
[[nodiscard]] int32_t SkivorOfferCode(int32_t skivor, int32_t post, int32_t salaryPerYear, int32_t length,
                                      int32_t demandPerYear);
/// The skivor's overall rating 0..99, which the skivor table does not keep yet: 50, as for a rating that can't be read.
[[nodiscard]] int32_t SkivorOverallRating(int32_t skivor);

}  // namespace pending
