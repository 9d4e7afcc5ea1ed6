// The players of a side's play: its formation names a role for each of the eleven places, the match's depth chart
// gives the player for each, and each player's attributes and game ratings are read from the match's copy of him.
#include "match/control/match_control_setup.h"

#include "franchise/data/ids.h"
#include "franchise/records/roster/lineup.h"
#include "match/flow/state/match_playbooks.h"
#include "match/people/field_player.h"
#include "match/people/player_ratings.h"
#include "match/world/presnap/substitutions.h"

#include <algorithm>

namespace match {
namespace {

/// The personnel of the side's current formation. The formation gives each place its role; the first place of a
/// role asks for the role's starter, the next for the player behind him, and so on.
PersonnelRecord PersonnelOf(int32_t side)
{
    PersonnelRecord personnel;
    const PlaybookSelection* selection = PlaybookSelectionOf(side, 0);
    if (selection == nullptr)
        return personnel;
    const auto& entries = selection->formation.grid[0];
    for (size_t place = 0; place < personnel.places.size(); ++place) {
        const uint8_t role = entries[place].depth;
        const auto before = std::count_if(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(place),
                                          [role](const AlignmentEntry& entry) { return entry.depth == role; });
        personnel.places[place] = {role, static_cast<uint8_t>(before + 1)};
    }
    return personnel;
}

/// The line-up of the side's personnel, place by place; the depth chart is closed again whatever the outcome.
tdb::DbResult LineupOfSide(int32_t side, std::array<int32_t, kPlayersPerSide>& ids)
{
    ids.fill(franchise::kNoPlayer);
    const tdb::DbResult applied = SubPackageApply(side, PersonnelOf(side));
    if (applied == tdb::DbResult::Ok)
        for (size_t place = 0; place < ids.size(); ++place)
            ids[place] = franchise::RankListLookup(place);
    franchise::DepthCursorClose();
    franchise::RankListReset();
    return applied;
}

}  // namespace

tdb::DbResult PlayPersonnel(int32_t side, std::array<int32_t, 11>& ids, std::unique_ptr<SidePlayerRows>& rows)
{
    rows.reset();
    if (side != 0 && side != 1)
        return tdb::DbResult::BadArgument;
    DB_TRY(LineupOfSide(side, ids));
    rows = SidePlayerRowsOpen(ids, side);
    return tdb::DbResult::Ok;
}

tdb::DbResult PlayerReloadAttributes(int32_t side, int32_t index)
{
    if ((side != 0 && side != 1) || index < 0 || index >= kPlayersPerSide)
        return tdb::DbResult::BadArgument;
    std::array<int32_t, kPlayersPerSide> ids{};
    DB_TRY(LineupOfSide(side, ids));
    FieldPlayer* player = PlayerRecordAt(static_cast<uint8_t>(side), static_cast<uint8_t>(index));
    if (player == nullptr)
        return tdb::DbResult::NoRow;
    const int32_t id = ids[static_cast<size_t>(index)];
    DB_TRY(LoadPlayerAppearance(*player, id));
    DB_TRY(LoadPlayerRatings(id, player->ratings, player->baseRatings));
    player->motion.weight = player->weight;
    ComputePlayerGameRatings(player->ratings, side, *player);
    return tdb::DbResult::Ok;
}

}  // namespace match
