// The stadiums of owner mode: seats by class, sections and their options, upgrades, naming, sponsorship deals, the
// stadiums that two teams share, and their year. A stadium's seats always add up to its capacity (SCAP), its rating
// never passes 99, and two teams that share a stadium keep two rows alike.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/owner/owner_model.h"

#include <array>
#include <string_view>

namespace franchise {

inline constexpr int32_t kHighestStadiumRating = 99;
using SeatCounts = std::array<uint32_t, 6>;

/// All six classes of the team's stadium.
DbResult StadiumSeatTotal(uint32_t& seats, TeamId team);
/// The class's part of the stadium's seats; 0 outside the six classes or without seats.
[[nodiscard]] float StadiumSeatShare(TeamId team, int32_t seatClass);
DbResult StadiumSeatsSet(StadiumId stadium, const SeatCounts& seats);

/// What a stadium's sections add up to: seats by class, and its cost and yearly upkeep in today's money.
struct StadiumFigures {
    SeatCounts seats{};
    int64_t cost = 0;
    int64_t upkeep = 0;
};
/// On a failure, what the sections before it gave (the money in today's terms all the same).
DbResult StadiumSectionsSum(StadiumId stadium, StadiumFigures& figures);

/// Copies the stadium's row of one table into another under a free id; NoRow when every id is taken.
DbResult StadiumCopy(FourCc destination, FourCc source, StadiumId stadium, StadiumId& copy);
DbResult StadiumCreate(StadiumId& stadium, int32_t modelKind, int32_t modelLook);
/// The row and its upgrades.
DbResult StadiumDelete(StadiumId stadium);
DbResult StadiumNameSet(StadiumId stadium, std::string_view name, std::string_view teamName);
/// "<name> Dome", "<name> Field" or "<name> Stadium", when stadiums are named after their teams.
DbResult StadiumNameWithKind(StadiumId stadium, std::string_view name);

/// Installs the upgrade, books its cost and upkeep, and raises the rating; a tenant's row follows.
DbResult StadiumUpgradeBuy(TeamId team, StadiumId stadium, int32_t upgrade);
DbResult StadiumUpgradeToTenant(int32_t sharingKey, int32_t upgrade, int32_t rating);

/// Three deals on offer to every stadium without one, none offered twice; fewer when the pool runs out.
DbResult StadiumDealOffers();
DbResult StadiumDealsClearAll();
/// A year older; the computer's stadiums lose a point less.
DbResult StadiumSeasonAge();
/// The sharing ends with the owner, or the tenant, leaving; the one who stays takes over the costs.
DbResult SharedStadiumOwnerLeaves(int32_t sharingKey);
DbResult SharedStadiumTenantLeaves(int32_t sharingKey);

/// After a season: the offers go, running deals lose a year, and a deal that ends gives back the stadium's name.
DbResult StadiumDealsCountDown();
/// After a season: each computer owner who can afford it buys one upgrade that the stadium lacks.
DbResult StadiumComputerUpgrade(int32_t season);
/// The first preseason: no deals, and every team's upkeep on the books.
DbResult StadiumFirstSeasonReset(int32_t season);
DbResult StadiumMaintenanceInit();
/// A deal of kNoStadiumDeal pays nothing; the stadium takes the sponsor's name.
DbResult StadiumDealSet(StadiumId stadium, int32_t deal, int64_t bonus, int32_t years);
/// A new stadium from a design drawn at random, its cost and upkeep in the team's plan.
DbResult StadiumNewForRelocation(TeamId team);
/// Computer owners without a deal take one of their offers, when they need money or feel like it.
DbResult StadiumComputerDeals();

}  // namespace franchise
