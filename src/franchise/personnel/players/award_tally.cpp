/*
 * Counts awards per player and category in one pass over AYPL, so that later lookups read memory;
 * before a build and after a free, every count is 0. The season rank keeps no state and scans its
 * table anew on each call.
 */
#include "franchise/personnel/players/award_tally.h"

#include "franchise/personnel/league/league_structure.h"

#include <array>
#include <map>

namespace franchise {
namespace {

using Counts = std::array<int32_t, kAwardCategoryCount>;

struct AwardTallyState {
    std::map<PlayerId, Counts> counts;
};

AwardTallyState state;

}  // namespace

DbResult AwardTallyBuild()
{
    state = {};
    PlayerId player = 0;
    int32_t category = 0;
    // All-star selections count whatever their conference, other categories where CGID is
    // kNoConference.
    DbScan rows("select PGID into ?, PAat into ? from AYPL where CGID = ? or PAat = ? order by PGID"_q, &player,
                &category, kNoConference, kAllStarSelection);
    while (rows.Next()) {
        // The category indexes a fixed array, so values outside it are dropped before the player
        // gets an entry.
        if (category < 0 || category >= kAwardCategoryCount)
            continue;
        ++state.counts[player][static_cast<size_t>(category)];
    }
    return rows.Result();
}

void AwardTallyFree()
{
    state = {};
}

int32_t AwardTallyCount(PlayerId player, int32_t category)
{
    const auto found = state.counts.find(player);
    if (found == state.counts.end() || category < 0 || category >= kAwardCategoryCount)
        return 0;
    return found->second[static_cast<size_t>(category)];
}

int32_t SeasonStatDenseRank(PlayerId player, int32_t season, FourCc table, FourCc field)
{
    DbScan rows(DbTableList(table), DbCol("SEYR"_cc) == season, {{field, DbDirection::Descending}});
    if (!rows.IsOpen())
        return 0;
    int32_t rank = 0;
    float previous = -1.0f;
    DbValueList fields{"PGID"_cc, field};
    while (rows.Next()) {
        if (rows.Read(fields) != DbResult::Ok)
            break;
        const float value = fields.Float(field);
        // Rows come highest first, and equal values share a rank without leaving a gap: 90, 90, 80
        // rank 1, 1, 2.
        if (!(value == previous)) {
            ++rank;
            previous = value;
        }
        if (fields.Int("PGID"_cc) == player)
            break;
    }
    return rank;
}

}  // namespace franchise
