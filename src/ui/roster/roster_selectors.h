// The selectors above a roster screen's player list: which team, which positions, which sort and sort detail, and
// a few filters of single screens. Each of the eleven kinds is a small list of labelled items with a current item;
// the mode's configuration names the kind in each of the screen's four slots, and the widgets reach them by slot.
#pragma once

#include <cstdint>
#include <string>

namespace ui {

inline constexpr int32_t kRosterSelectorKinds = 11;

/// The label of the slot's selector; empty for a slot out of range or without a selector.
[[nodiscard]] std::string RosterSlotLabel(int32_t slot);
/// The slot's item count; 0 for a slot out of range. From the trade flow the team selector offers one team.
[[nodiscard]] int32_t RosterSlotCount(int32_t slot);
[[nodiscard]] int32_t RosterSlotCurrent(int32_t slot);
/// The shown text of one item; empty for an item outside the list.
[[nodiscard]] std::string RosterSlotItemText(int32_t slot, int32_t item);
/// Chooses an item of the slot's selector; true when the list must be built anew from the answer.
bool RosterSlotSelect(int32_t slot, int32_t item);

/// A selector widget's change: chooses the item in the slot (slots 4 and up only refresh) and builds the list
/// anew; 0 while a refresh or a build is pending, else 1.
int32_t RosterToggleChange(int32_t toggle, int32_t value);

/// The selector kind's own operations, for the callers that know the kind rather than the slot.
[[nodiscard]] std::string RosterSelectorItemText(int32_t kind, int32_t item);
bool RosterSelectorSelect(int32_t kind, int32_t item);

/// Makes the entry current and loads its team's depth chart; always false (the list follows the team by itself).
bool RosterSelectTeamEntry(int32_t entry);
/// Refuses a kind out of range or already current; else the answer of the new sort details.
bool RosterSelectSortKind(int32_t kind);
bool RosterSelectSortDetail(int32_t detail);
/// Opens the offence's (0) or the defence's (1) book of formations on its first formation and set; any other list is
/// refused with false.
bool RosterSelectFormationList(int32_t list);
/// The logo of the current team entry: the team's own, 15 for the special lists, 0 for none.
[[nodiscard]] int32_t RosterTeamEntryLogo();

}  // namespace ui
