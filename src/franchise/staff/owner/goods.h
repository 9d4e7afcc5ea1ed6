// What a home game sells: seats in six classes and sixteen goods in three categories, each at the team's price
// (OTGO). A price's distance from its base, in steps, moves the crowd; the crowd decides what is sold.
#pragma once

#include "franchise/data/db.h"
#include "franchise/staff/owner/owner_model.h"

namespace franchise {

/// OWGT: 0..5 the seat classes, then the goods of the three categories.
inline constexpr int32_t kSeatClasses = 6;
inline constexpr int32_t kPriceItems = 22;
/// A team's own category of goods, and which week field takes its income.
enum class GoodsCategory : int32_t { Tickets, Concessions, Merchandise, Parking };

/// The category of an item; nullopt outside 0..21.
[[nodiscard]] std::optional<GoodsCategory> OwnerPriceItemCategory(int32_t item);

/// The item's base price in base money: of the stadium for seats, of the city for goods, the default row where the
/// team's own is missing (and always for a relocated team's seats).
DbResult OwnerBasePrice(int32_t item, StadiumId stadium, CityId city, int32_t teamType, int32_t& base);

/// Writes the team's price of the item when it differs; a team without the row is left alone.
DbResult OwnerPriceSet(TeamId team, int32_t item, int32_t price);
/// Seats at the stadium's base prices, in today's money.
DbResult OwnerTicketPricesDefault(TeamId team, StadiumId stadium);
/// Goods at the city's base prices, in today's money.
DbResult OwnerGoodsPricesDefault(TeamId team, CityId city);

/// The category's effect on the attendance, in points, from the team's prices and its fans' support. For the seats it
/// also books the game's ticket income. On a failure, what was summed before it.
DbResult OwnerGoodsDemand(TeamId team, GoodsCategory category, int32_t support, int32_t attendance, int32_t& points);
/// What one seat class takes at that attendance and adjustment.
DbResult OwnerSeatRevenue(int32_t seatClass, TeamId team, int32_t attendance, float adjustment, int64_t& revenue);
/// What the crowd (a share of the seats, 0..1) buys of every good, into the week's books.
DbResult OwnerGoodsRevenue(TeamId team, float crowd);
/// The week's ticket income grows by that much money; the week's row is made when missing.
DbResult OwnerWeekTicketIncomeAdd(TeamId team, int64_t revenue);
/// The week's income of the item's category grows by that much money, by at least one unit.
DbResult OwnerWeekGoodsIncomeAdd(int32_t item, TeamId team, int64_t revenue);

/// After a season: every league team's prices into their bands around today's base.
DbResult OwnerPriceBandsApply();
/// After a season: the computer's owners go back to the base prices.
DbResult OwnerComputerPricesReset();

}  // namespace franchise
