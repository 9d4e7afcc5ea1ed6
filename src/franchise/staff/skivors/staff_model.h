// What all the staff rules share: their constants, the length of contracts, the payroll and the holders of posts.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/skivors/staff_posts.h"

#include "core/real24.h"

namespace franchise {

/// OCIN; all zero while no franchise is open.
struct StaffConstants {
    core::Real24 valuePerTitle;  ///< added to a skivor's market value
    core::Real24 valuePerLostFinal;
    core::Real24 valuePerPlayoffSeason;
    int32_t recentSeasons = 0;  ///< seasons that count towards his value whatever post he held
    int32_t retirementAge = 0;
};

/// The open and close hooks of the staff rules.
DbResult StaffConstantsLoad();
void StaffConstantsClear();
[[nodiscard]] const StaffConstants& StaffConstantsGet();

/// In seasons.
struct StaffContractYears {
    int32_t standard;
    int32_t shortest;
    int32_t longest;
};

[[nodiscard]] StaffContractYears SkivorContractYearsRange(StaffPost post);
/// Any length that a head skivor's contract may have.
[[nodiscard]] int32_t SkivorHeadContractYearsRandom();
/// Sets both the length of his contract and the seasons left.
DbResult SkivorSetContractYears(SkivorId skivor, int32_t years);

/// The holder of a post, under contract or not; kNoSkivor when it is vacant.
DbResult StaffPostHolder(TeamId team, StaffPost post, SkivorId& holder);
/// The same, but only a holder with seasons left on his contract.
DbResult StaffPostHolderUnderContract(TeamId team, StaffPost post, SkivorId& holder);
/// Whether the team may hire for the post: it has made no standing offer for it, and nobody holds it with seasons
/// left, or its holder has a standing offer from a team. A holder whose contract has run out leaves the post open
/// though he sits in it until the carousel ends. False when the staff can't be read.
[[nodiscard]] bool StaffSlotOpen(TeamId team, StaffPost post);
/// True unless the team has exactly fourteen skivors under contract.
[[nodiscard]] bool SkivorStaffIncomplete(TeamId team);

/// What the owner's budget for assistants leaves after their payroll, in money units; never negative.
DbResult StaffBudgetRoom(TeamId team, int32_t& room);

/// Whether the off-season carousel is running.
DbResult StaffPoolIsOpen(bool& open);
/// The indexes that the carousel's lookups need. They count as made, and must be dropped, even after a failure.
DbResult StaffIndexesCreate();
DbResult StaffIndexesDrop();

}  // namespace franchise
