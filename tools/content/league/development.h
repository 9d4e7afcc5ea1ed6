// The rules by which players and skivors develop, as [development] of league.toml lays them down: the rule tables of
// games, practices and the year's end with the bounds of each rule, and the tables of classes and rates.
#pragma once

#include "content/league/positions.h"

namespace content::league {

/// PSPC, PPSC, PS00..PS05, PS36..PS41, PS72, the practice tables, PGLR, AGLR, PGLL and AGLL; and the skivors' CSPC,
/// PC01..PC85, PCLR and PCLL.
void AddDevelopmentTables(const Setting& figures, const Positions& positions, Tables& tables);

}  // namespace content::league
