// Teams (TEAM) and their season statistics (TSSE). For a team that is not in the selection, numbers are 0 and texts
// are empty.
#pragma once

#include "franchise/data/rows/table_row.h"

namespace franchise {

class TeamRow : public TableRow {
public:
    explicit TeamRow(const DbCond& where = {}) : TableRow("TEAM"_cc, {kId}, {}, where) {}

    /// The teams with that value, by the order field and then by id.
    void OpenWhereOrdered(FourCc field, int32_t value, FourCc orderField, DbDirection direction);
    bool Select(TeamId team) { return SelectWhere({{kId, team}}); }

    [[nodiscard]] int32_t Field(TeamId team, FourCc field) const { return IntWhere({{kId, team}}, field); }
    DbResult SetField(TeamId team, FourCc field, int32_t value) { return WriteWhere({{kId, team}}, {{field, value}}); }

    [[nodiscard]] std::string LongName(TeamId team) const { return TextWhere({{kId, team}}, "TLNA"_cc); }
    [[nodiscard]] std::string DisplayName(TeamId team) const { return TextWhere({{kId, team}}, "TDNA"_cc); }
    [[nodiscard]] std::string ShortName(TeamId team) const { return TextWhere({{kId, team}}, "TSNA"_cc); }
    [[nodiscard]] int32_t Conference(TeamId team) const { return Field(team, "CGID"_cc); }
    [[nodiscard]] int32_t SeasonWins(TeamId team) const { return Field(team, "TSWI"_cc); }
    [[nodiscard]] int32_t SeasonLosses(TeamId team) const { return Field(team, "TSLO"_cc); }
    [[nodiscard]] int32_t SeasonTies(TeamId team) const { return Field(team, "TSTI"_cc); }
    [[nodiscard]] int32_t LogoIndex(TeamId team) const { return Field(team, "TLGL"_cc); }

private:
    static constexpr FourCc kId = "TGID"_cc;
};

class TsseRow : public TableRow {
public:
    TsseRow() : TableRow("TSSE"_cc, {kId}) {}
    /// The teams from `low` to `high`.
    TsseRow(TeamId low, TeamId high, const DbOrderKey& order);
    /// The teams of one group (LGID, CGID or DGID) that have a division, best first, with their names and TCAL.
    TsseRow(FourCc teamTable, FourCc groupField, int32_t group, FourCc orderField);

    bool Select(TeamId team) { return SelectWhere({{kId, team}}); }

private:
    static constexpr FourCc kId = "TGID"_cc;
};

}  // namespace franchise
