// The development outlook of the development screen: for one attribute of a listed player, how many points it is
// expected to move at his next progression, read from the progression rules by his roster position, the attribute's
// rating band, his career stage and the points he has gathered in it. The rule tables are read on first use and kept
// until the screen is left.
#pragma once

#include "franchise/data/ids.h"

#include <cstdint>

namespace ui {

/// The signed change foreseen for attribute code 0..32; 0 for an attribute that does not develop, a player without
/// a row or a position, and when the rules can't be read.
[[nodiscard]] int32_t PlayerAttributeOutlook(franchise::PlayerId player, int32_t attribute);
/// Drops the rule tables.
void RosterOutlookFree();

}  // namespace ui
