// What a new year does to the players: they age, some retire, and the pool of unsigned ones is cut back.
#pragma once

#include "franchise/data/db.h"
#include "franchise/season/calendar.h"

#include <functional>

namespace franchise {

/// Everybody grows a year older and moves a season on in his contract.
DbResult PlayerYearAdvance();

/// The open and close hooks.
DbResult RetirementAgesLoad();
void RetirementAgesClear();

/// Told of every coming retirement, with the slot at which it is to be announced; a failure stops the step.
using RetirementHook = std::function<DbResult(PlayerId player, Slot slot)>;
void RetirementSetNotify(RetirementHook hook);

/// Lists the player in PRTS, for one of the year's first days.
DbResult RetirementAnnounceAdd(PlayerId player);
/// Replaces PRTS by this year's retirements.
DbResult RetirementChoose();
/// Deletes the players who have retired (PLRT).
DbResult RetiredPlayersRemove();

/// Deletes the weakest free agents, keeping the positions in proportion, until the league is of its usual size.
DbResult FreeAgentPoolTrim();

}  // namespace franchise
