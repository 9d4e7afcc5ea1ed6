// Who gets a player off waivers: the worst team that wants him and has the money and the room.
// The user's claims are the rows of FWCL.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/calendar.h"

#include <vector>

namespace franchise {

DbResult ClaimListAdd(PlayerId player);
[[nodiscard]] bool ClaimListHas(PlayerId player);
DbResult ClaimListRemove(PlayerId player);

/// The league teams, worst record first; the user's comes first among equals.
DbResult ClaimOrder(std::vector<TeamId>& teams);
[[nodiscard]] bool TeamCanAfford(TeamId team, PlayerId player);
/// True when the team has a worse player at his position.
[[nodiscard]] bool TeamWouldUpgrade(PlayerId player, TeamId team);
[[nodiscard]] bool TeamWantsPlayer(PlayerId player, TeamId team);
/// The claiming team, or kFreeAgentTeam.
[[nodiscard]] TeamId ClaimResolve(PlayerId player);
/// When claims close for a player waived now: 1, 3 or 10 working days on, by the time of the year.
[[nodiscard]] Slot ClaimDeadlineSlot();

}  // namespace franchise
