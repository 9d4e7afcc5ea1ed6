/*
 * Answers each question about a team with one query on the TEAM table, after checking the id
 * against small fixed lists. A result other than Ok is replaced by a whole stock record, so the
 * caller never sees a half-filled one.
 */
#include "ui/team_queries.h"

#include "franchise/data/db.h"

namespace ui {

namespace {

using namespace tdb::literals;

constexpr int32_t kDefaultTeam = 1009;
/// Ids that stand for no team in particular and read as the default team.
constexpr int32_t kStandInTeams[] = {1015, 1023, -1};
constexpr int32_t kColourStandIn = 241;
constexpr int32_t kLastLeagueId = 1008;
constexpr int32_t kColouredSpecialTeams[] = {1018, 1019};
constexpr int32_t kFirstListedType = 0;
constexpr int32_t kLastListedType = 7;
constexpr int32_t kFreeAgentType = 1;
constexpr int32_t kShown = 1;

const TeamData kStockTeam{"Halvex", "HLVXSP", 15, {0, 0, 0}};
const TeamColours kStockColours{{11, 52, 102}, {220, 220, 220}, {143, 0, 22}};

// True for 0 to 1008 and for 1018 and 1019. Other ids, negative ones included, get the stock
// colours without a query.
bool ColouredId(int32_t team)
{
    if (team >= 0 && team <= kLastLeagueId)
        return true;
    for (int32_t special : kColouredSpecialTeams) {
        if (team == special)
            return true;
    }
    return false;
}

}  // namespace

TeamData QueryTeamData(int32_t team)
{
    for (int32_t standIn : kStandInTeams) {
        if (team == standIn)
            team = kDefaultTeam;
    }
    TeamData data;
    // The arguments follow the question marks in order, the six targets first and then the
    // filters, so text and arguments must change together.
    const tdb::DbResult read =
        tdb::DbExec("select TDNA into ?, TSNA into ?, TLGL into ?, TBCR into ?, TBCG into ?, TBCB into ? from TEAM "
                    "where TGID = ? and TTYP >= ? and TTYP <= ? and TVIS = ?"_q,
                    &data.displayName, &data.shortName, &data.logo, &data.colour[0], &data.colour[1], &data.colour[2],
                    team, kFirstListedType, kLastListedType, kShown);
    return read == tdb::DbResult::Ok ? data : kStockTeam;
}

TeamColours QueryTeamColors(int32_t team)
{
    if (team == kColourStandIn)
        team = kDefaultTeam;
    if (!ColouredId(team))
        return kStockColours;
    TeamColours colours;
    // Shown teams of types 0 to 7 qualify, except type 1.
    const tdb::DbResult read = tdb::DbExec(
        "select TBCR into ?, TBCG into ?, TBCB into ?, TB2R into ?, TB2G into ?, TB2B into ?, COL1 into ?, "
        "COL2 into ?, COL3 into ? from TEAM where TGID = ? and TTYP != ? and TTYP >= ? and TTYP <= ? and TVIS = ?"_q,
        &colours.primary[0], &colours.primary[1], &colours.primary[2], &colours.secondary[0], &colours.secondary[1],
        &colours.secondary[2], &colours.third[0], &colours.third[1], &colours.third[2], team, kFreeAgentType,
        kFirstListedType, kLastListedType, kShown);
    return read == tdb::DbResult::Ok ? colours : kStockColours;
}

}  // namespace ui
