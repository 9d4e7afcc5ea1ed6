#include "ui/roster/roster_actions.h"

#include "franchise/data/rows/play_row.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/records/roster/roster_counts.h"
#include "ui/roster/roster_lists.h"

namespace ui {

franchise::DbResult RosterCanRelease(franchise::PlayerId player, franchise::TeamId team, bool& keepsMinimum)
{
    constexpr int32_t kOnePlayerFewer = -1;
    keepsMinimum = true;
    if (player == franchise::kNoPlayer)
        return franchise::DbResult::Ok;
    const franchise::PlayRow rows(team);
    const franchise::Position position = rows.Position(player);
    if (!franchise::IsPlayerPosition(position))
        return franchise::DbResult::Ok;
    return franchise::RosterPositionFull(team, franchise::PosScheme::Player, static_cast<int32_t>(position),
                                         kOnePlayerFewer, franchise::RosterMeasure::All, keepsMinimum);
}

bool PlayerIsInjured(franchise::PlayerId player)
{
    return RosterPlayerInjury(player) != 0;
}

std::string SlotOptionText(int32_t position)
{
    const std::string_view abbreviation = franchise::PosAbbrev(static_cast<franchise::Position>(position));
    return abbreviation.empty() ? std::string() : franchise::LookupUiText(abbreviation);
}

}  // namespace ui
