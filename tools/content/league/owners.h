// What the owners' books make of the fans and the stadiums, as [owners] of league.toml lays it down: bands that
// together cover every value that the game looks up.
#pragma once

#include "content/league/rows.h"
#include "content/league/setting.h"

namespace content::league {

/// OWFS, OWFW, OWCG, OSAA, OTFI and the goods of a game day (OWGP, OWSP, OWCP, OGAA) in `tables`; the price index
/// and every team's prices (OWMI, OTGO) in `career`.
void AddOwnerTables(const Setting& figures, Tables& tables, Tables& career);

}  // namespace content::league
