// What stadiums and cities offer: upgrades, sponsors' deals, promotions, what a team is worth to a city and what a
// city offers for it, how keen each city is and what each stadium costs to keep.
#pragma once

#include "content/league/rows.h"
#include "content/league/setting.h"

namespace content::league {

/// OSUI, OSSI, OWFI, ORCA, ORPI, and from the career's cities and stadiums OWCI and OWSM, in `tables`.
void AddStadiumDeals(const Setting& figures, const Tables& career, Tables& tables);

}  // namespace content::league
