// The lists that a roster screen fills when it enters a mode: the teams it can step through, the position filter
// rows and the sort details, each chosen by a word of the mode's configuration row.
#pragma once

#include "franchise/data/db.h"
#include "ui/roster/roster_screen.h"

namespace ui {

/// The league's teams, then the special lists that the mode's list kind adds.
void RosterBuildTeamEntries();
/// Stores the screen's team; screens of one or two sides also put them into their team entries.
void RosterSetTeams(franchise::TeamId first, franchise::TeamId second);
void RosterBuildPositionFilters();
/// Chooses the sort details of the current sort kind; true when the scheme has details of its own.
bool RosterSetupSortDetails();
/// The contract screen's salary and bonus grades, grown from the league's first season to this one as salaries
/// grew; the first failure of the growth table is the answer, and the grades keep their first-season amounts.
[[nodiscard]] franchise::DbResult RosterDraftMoneyThresholds();
/// The injury code of the injury sorts: 0 healthy, 1 out, 2 to 4 playing hurt, the worse the higher.
[[nodiscard]] int32_t RosterPlayerInjury(franchise::PlayerId player);

}  // namespace ui
