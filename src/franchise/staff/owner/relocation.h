// Moving a team to another city or into a new stadium. A plan (OTRL) is approved on leaving one owner phase and
// carried out on entering the next.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/owner/owner_model.h"

#include <vector>

namespace franchise {

/// ORPS and OBPS.
enum class PlanState : int32_t { None, Approved, Rejected, CarriedOut };

/// ORAD and ORBA, held from the franchise's open to its close; all 0 when they cannot be read.
struct RelocationConstants {
    float approvalBase = 0;        ///< ORCB
    float courtingThisTeam = 0;    ///< ORCT
    float courtingAnother = 0;     ///< ORTP
    uint32_t sponsorShare = 0;     ///< ORSL, base money
    float voteWithoutSupport = 0;  ///< ORCP
    float voteAtFullSupport = 0;   ///< OFRO
};

/// The open and close hooks.
DbResult RelocationConstantsLoad();
void RelocationConstantsClear();
[[nodiscard]] const RelocationConstants& RelocationConstantsGet();
/// A typical sponsor's share of a new stadium, in today's money.
[[nodiscard]] int32_t RelocationSponsorBase();

/// At the start of a preseason: no city courts a team any more.
DbResult RelocationCourtingReset();
/// The cities that may receive a team, have none and expect none.
DbResult RelocationCandidateCities(std::vector<CityId>& cities);

/// ORCO.
enum class RelocationOfferClass : int32_t { Unsolicited, Courting };

struct RelocationOffer {
    int32_t years = 0;
    int32_t yearlyIncome = 0;
};

/// Draws what a city of that size (CTMD) pays a team for coming.
DbResult RelocationOfferDraw(int32_t citySize, RelocationOfferClass offerClass, RelocationOffer& offer);

/// On leaving the owner phase: the computer's owners plan moves and new stadiums.
DbResult RelocationComputerPlans();
/// On entering it: the approved plans are carried out.
DbResult OwnerPhaseRelocations();

}  // namespace franchise
