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
DbResult RelocationCourtingClearAll();
/// The cities that may receive a team, have none and expect none.
DbResult RelocationCandidateCities(std::vector<CityId>& cities);

/// ORCO.
enum class RelocationOfferClass : int32_t { Unsolicited, Courting };

struct RelocationOffer {
    int32_t years = 0;
    int32_t yearlyIncome = 0;
};

/// Draws what a city of that size (CTMD) pays a team for coming, in today's money; nothing when no offer fits.
DbResult RelocationOfferDraw(int32_t citySize, RelocationOfferClass offerClass, RelocationOffer& offer);

/// Who pays for a plan: the team, the city, the public and a sponsor.
struct PlanShares {
    int64_t team = 0;
    int64_t city = 0;
    int64_t publicShare = 0;
    int64_t sponsor = 0;

    [[nodiscard]] int64_t Total() const { return team + city + publicShare; }
};
/// How keenly the city would take the team: 1 or more approves a move.
DbResult RelocationApprovalScore(CityId city, TeamId team, const PlanShares& shares, float& score);
enum class RelocationRequest { NewStadium, Relocation };
/// The city, or the public for a new stadium, judges the team's plan; a rejected plan loses its shares.
DbResult RelocationRequestDecide(TeamId team, RelocationRequest request, bool& approved);

/// On leaving the owner phase: the computer's owners plan moves and new stadiums, and the year's books are closed.
DbResult RelocationComputerPlans();
DbResult RelocationComputerMoves();
DbResult StadiumComputerNewBuilds();
/// The team pays that much of the plan; the city pays what the others leave.
DbResult RelocationShareTeamSet(TeamId team, int64_t amount);
/// The plan's new stadium and what it costs; a stadium that keeps its name is not renamed when the team moves in.
enum class KeepStadiumName { No, Yes };
DbResult RelocationPlanSet(TeamId team, StadiumId stadium, int64_t cost, int64_t upkeep, KeepStadiumName keep);
/// The public or a sponsor pays that much; the city pays what the others leave.
DbResult RelocationSharePublicSet(TeamId team, int64_t amount);
DbResult RelocationShareSponsorSet(TeamId team, int64_t amount);
DbResult RelocationSharesClear(TeamId team);
DbResult RelocationCityClear(TeamId team);
/// The plan's new stadium, if it was built, is removed.
DbResult RelocationStadiumDrop(TeamId team);
/// The plan keeps nothing: no city, offer, stadium or shares.
DbResult RelocationCancel(TeamId team);
/// The plan takes the city and its offer: the city's own when it courts the team, else one drawn for its size.
DbResult RelocationCityChoose(TeamId team, CityId city);

/// Identities for relocating teams (OCTT): stage one in the plan, pick one at random (using it up), apply the staged
/// one, and drop those that a league team carries already.
DbResult RelocationIdentityStage(TeamId team, int32_t identity);
DbResult RelocationIdentityPick(TeamId team);
DbResult RelocationIdentityApply(TeamId team);
DbResult IdentityTemplatesPrune();

/// What a move takes from the team's plan (OTRL); for a new stadium in the same city, the present city.
struct RelocationMove {
    TeamId team = kNoTeam;
    CityId city = kNoCity;
    StadiumId stadium = kNoStadium;
    int64_t cityYears = 0;
    int64_t cityIncome = 0;
    int64_t teamShare = 0;
    int64_t cityShare = 0;
    int64_t upkeep = 0;
    int64_t publicShare = 0;
    int32_t state = 0;
};
/// The team leaves its stadium (and any sharing) for the plan's new one, which is named and priced afresh.
DbResult RelocationStadiumMoveIn(const RelocationMove& move);
/// The team and its stadium are in the plan's city, at its prices.
DbResult RelocationCityMoveIn(const RelocationMove& move);
/// The city's yearly payment once the public's share is taken off the whole offer.
[[nodiscard]] int64_t RelocationInstallment(const RelocationMove& move);
/// The move's costs and incomes on the team's books; the second for a new stadium in the same city.
DbResult RelocationBooksWrite(const RelocationMove& move);
DbResult RelocationBooksWriteStadium(const RelocationMove& move);
DbResult RelocationMoveTeam(TeamId team);
DbResult RelocationMoveStadium(TeamId team);

/// On entering the owner phase: the approved plans are carried out, and every team has a plan row again.
DbResult OwnerPhaseRelocations();

}  // namespace franchise
