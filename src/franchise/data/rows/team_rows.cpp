/*
 * Sets up the selections, orders and joins for team and season statistics rows, and leaves all
 * reading and walking to TableRow. The group constructor chains two joins, the second of which
 * reads the temporary table made by the first.
 */
#include "franchise/data/rows/team_rows.h"

namespace franchise {
namespace {

/// A team outside the divisions, which the standings leave out.
constexpr int32_t kNoDivision = 31;
constexpr FourCc kTeamId = "TGID"_cc;

}  // namespace

void TeamRow::OpenWhereOrdered(FourCc field, int32_t value, FourCc orderField, DbDirection direction)
{
    // The id comes last in the order, so teams that tie on orderField still have a fixed sequence.
    Open("TEAM"_cc, {kId}, {{orderField, direction}, {kId, direction}}, DbCol(field) == value);
}

TsseRow::TsseRow(TeamId low, TeamId high, const DbOrderKey& order)
    : TableRow("TSSE"_cc, {kId}, {order}, DbBetween(DbCol(kId), low, high))
{}

TsseRow::TsseRow(FourCc teamTable, FourCc groupField, int32_t group, FourCc orderField)
{
    const RowJoin withTeams{
        .first = "TSSE"_cc,
        .second = teamTable,
        .field = kTeamId,
        .on = DbCol(teamTable, kTeamId) == DbCol("TSSE"_cc, kTeamId) && DbCol(teamTable, groupField) == group &&
              DbCol(teamTable, "DGID"_cc) != kNoDivision,
        .kind = DbJoinKind::Inner,
        .order = {{DbField{"TSSE"_cc, orderField}, DbDirection::Descending}},
        .secondColumns = std::vector<FourCc>{"TDNA"_cc, "LGID"_cc, "CGID"_cc, "DGID"_cc},
    };
    OpenJoined(withTeams, {kId});
    if (Result() != DbResult::Ok)
        return;
    // Table() now names the first join's temporary table. The order is given again because this
    // join fills a new table, and the outer join keeps teams without a TCAL row.
    const RowJoin withCalendar{
        .first = Table().table,
        .second = "TCAL"_cc,
        .field = kTeamId,
        .on = DbCol("TCAL"_cc, kTeamId) == DbCol(Table().table, kTeamId),
        .kind = DbJoinKind::LeftOuter,
        .order = {{DbField{Table().table, orderField}, DbDirection::Descending}},
    };
    OpenJoined(withCalendar, {kId});
}

}  // namespace franchise
