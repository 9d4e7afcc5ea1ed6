// What the owners' books make of the fans and the stadiums, as [owners] of league.toml lays it down: bands that
// together cover every value that the game looks up.
#pragma once

#include "content/league/rows.h"
#include "content/league/setting.h"

namespace content::league {

/// OWFS, OWFW, OWCG and OSAA.
void AddOwnerTables(const Setting& figures, Tables& tables);

}  // namespace content::league
