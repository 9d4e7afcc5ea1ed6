// Small questions behind the player actions of the roster screens: whether a release leaves the team short at the
// player's position, whether a player is hurt, and the option names of the roster grid's position toggles.
#pragma once

#include "franchise/data/db.h"
#include "franchise/data/ids.h"

#include <string>

namespace ui {

/// Whether the team still holds its minimum at the player's position once he is gone; no player leaves it as it
/// is. The first failure of the count is the answer.
[[nodiscard]] franchise::DbResult RosterCanRelease(franchise::PlayerId player, franchise::TeamId team,
                                                   bool& keepsMinimum);
/// Out or playing hurt, by the injury code of the roster lists.
[[nodiscard]] bool PlayerIsInjured(franchise::PlayerId player);
/// The shown name of a depth position: its abbreviation's text, or the abbreviation itself where it has none.
[[nodiscard]] std::string SlotOptionText(int32_t position);

}  // namespace ui
