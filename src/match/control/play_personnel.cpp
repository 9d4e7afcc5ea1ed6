#include "match/control/match_control_setup.h"

#include "match/flow/match_playbooks.h"
#include "match/people/field_player.h"
#include "match/world/critical_moments.h"

#include "franchise/data/ids.h"
#include "franchise/records/roster/lineup.h"

namespace match {

tdb::DbResult PlayPersonnel(int32_t side, std::array<int32_t, 11>& ids)
{
    ids.fill(franchise::kNoPlayer);
    const PlaybookSelection* selection = side == 0 || side == 1 ? PlaybookSelectionOf(side, 0) : nullptr;
    if (selection == nullptr)
        return tdb::DbResult::NoRow;
    // The formation names each spot's role; a role's depth slot is how many spots of that role come before it, so
    // the second receiver of a set is the second receiver of the chart.
    PlayPersonnelPairs personnel;
    std::array<uint8_t, kPositionCodeCount> seen{};
    for (size_t place = 0; place < personnel.pairs.size(); ++place) {
        const uint8_t role = selection->formation.grid[0][place].depth;
        const uint8_t depth = role < seen.size() ? ++seen[role] : 1;
        personnel.pairs[place] = {role, depth};
    }
    SubPackageApply(side, personnel);
    bool any = false;
    for (size_t place = 0; place < ids.size(); ++place) {
        ids[place] = franchise::RankListLookup(place);
        any = any || ids[place] != franchise::kNoPlayer;
    }
    franchise::DepthCursorClose();
    franchise::RankListReset();
    return any ? tdb::DbResult::Ok : tdb::DbResult::NoRow;
}

}  // namespace match
