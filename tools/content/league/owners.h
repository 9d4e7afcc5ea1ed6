// What the owners' books make of the fans and the stadiums, as [owners] of league.toml lays it down: bands that
// together cover every value that the game looks up.
#pragma once

#include "content/league/rows.h"
#include "content/league/setting.h"

namespace content::league {

/// OWFS, OWFW, OWCG, OSAA, OTFI, OSIN, the goods of a game day (OWGP, OWSP, OWCP, OGAA), advertising's effect and
/// the computer owners' marks (OTAI, OACI, OFAC) and the media deals (OTVI) in `tables`; the price index, every
/// team's prices and the advertising rates (OWMI, OTGO, OADI) in `career`.
void AddOwnerTables(const Setting& figures, Tables& tables, Tables& career);

}  // namespace content::league
