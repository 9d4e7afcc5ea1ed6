/*
 * Copies the teams of one group from the TEAM table into rows of ready-made text, which CellText
 * then hands out without reading the table again. Group changes and accepted sorts all end in
 * Build, which reads the group and the sort state, so both must be set before it runs. Group
 * numbers fall into three ranges, 0 for the league, 1 and 2 for the conferences and 3 to 10 for
 * the divisions, and the names, the filter and the tie-break field must all follow that split.
 */
#include "ui/widgets/sheets/standings_page.h"

#include <cstdio>

#include "franchise/data/text/ui_text.h"
#include "franchise/records/league/team_lookups.h"
#include "tdb/condition.h"
#include "tdb/query.h"

namespace ui {

namespace {

using tdb::DbCol;
using tdb::DbCond;
using tdb::FourCc;
using namespace core::literals;

constexpr int32_t kLeagueTeamType = 0;
using franchise::kRelocatedTeamType;
constexpr int32_t kFirstDivisionGroup = 3;
constexpr int32_t kUnknownPoints = 4080;
constexpr int32_t kLastSortable = StandingsPage::kColumns - 1;

struct StandingsColumn {
    FourCc field;
    const char* heading;
    SortDirection firstSort;
};
// The index is the column number, so the entries must keep the order in which Build fills a row.
// Wins start descending and losses ascending, which puts the better teams on top at the first
// sort.
constexpr StandingsColumn kColumnsTable[StandingsPage::kColumns] = {
    {"TDNA"_cc, "RO35", SortDirection::Ascending},  {"TMPS"_cc, "PL16", SortDirection::Descending},
    {"TSWI"_cc, "PL11", SortDirection::Descending}, {"TSLO"_cc, "PL12", SortDirection::Ascending},
    {"TSTI"_cc, "PL13", SortDirection::Ascending},  {"TSPF"_cc, "PL14", SortDirection::Descending},
    {"TSPA"_cc, "PL15", SortDirection::Ascending},
};
constexpr const char* kGroupNames[StandingsPage::kGroups] = {"RO05", "WN08", "WN07", "TR19", "TR20", "TR18",
                                                             "TR17", "TR15", "TR16", "TR14", "TR13"};
constexpr const char* kStatusTexts[] = {"RO14", "PO07", "PO08", "PO09", "PO10"};
constexpr int32_t kStatusCount = static_cast<int32_t>(std::size(kStatusTexts));

std::string Number(int32_t value)
{
    return std::to_string(value);
}

/// The standings' own order within the group: teams level on the sorted column stand as the tie-breaks ranked them.
FourCc RankField(int32_t group)
{
    if (group >= kFirstDivisionGroup)
        return "TSDS"_cc;
    return group >= 1 ? "tscs"_cc : "tsns"_cc;
}

DbCond GroupCondition(int32_t group)
{
    // A team that has moved to another city plays on in the league and stands in its table.
    DbCond where = DbCol("TTYP"_cc) == kLeagueTeamType || DbCol("TTYP"_cc) == kRelocatedTeamType;
    // Group 2 becomes CGID 1, and group 5 becomes DGID 2. The two team types are already joined in
    // one condition, so the group narrows both of them.
    if (group >= 1 && group < kFirstDivisionGroup)
        where = where && DbCol("CGID"_cc) == group - 1;
    else if (group >= kFirstDivisionGroup)
        where = where && DbCol("DGID"_cc) == group - kFirstDivisionGroup;
    return where;
}

}  // namespace

void StandingsPage::Initialize()
{
    group_ = 0;
    (void)SortByColumn(2, 0);
}

void StandingsPage::Shutdown()
{
    rows_.clear();
}

std::string StandingsPage::ToggleTitle(int32_t)
{
    return franchise::LookupUiText("NC19", kSheetTextLimit);
}

std::string StandingsPage::ToggleValue(int32_t)
{
    return franchise::LookupUiText(kGroupNames[group_], kSheetTextLimit);
}

void StandingsPage::ToggleLeft(int32_t)
{
    // Adding kGroups first keeps the remainder from going negative: from group 0, (0 + 11 - 1) %
    // 11 gives 10, where -1 % 11 would give -1 and index outside the names.
    group_ = (group_ + kGroups - 1) % kGroups;
    Build();
}

void StandingsPage::ToggleRight(int32_t)
{
    group_ = (group_ + 1) % kGroups;
    Build();
}

bool StandingsPage::SortByColumn(int32_t column, int32_t)
{
    const bool repeat = IsSorted() && column == SortColumn();
    // The range test stands before TakeSort, so a refused column leaves the order alone and never
    // indexes the table.
    if (!repeat && (column < 0 || column > kLastSortable))
        return false;
    TakeSort(column, kColumnsTable[column].firstSort);
    Build();
    return true;
}

void StandingsPage::Build()
{
    rows_.clear();
    tdb::DbOrder order{{"TGID"_cc, tdb::DbDirection::Ascending}};
    if (IsSorted()) {
        const auto direction =
            Direction() == SortDirection::Descending ? tdb::DbDirection::Descending : tdb::DbDirection::Ascending;
        // The tie-break rank stays ascending even when the column is flipped, and TGID comes last
        // to give teams that are still level a fixed order.
        order = {{kColumnsTable[SortColumn()].field, direction},
                 {RankField(group_), tdb::DbDirection::Ascending},
                 {"TGID"_cc, tdb::DbDirection::Ascending}};
    }
    tdb::DbScan teams(tdb::DbTableList("TEAM"_cc), GroupCondition(group_), order);
    while (teams.Next()) {
        std::array<std::string, kColumns> row;
        row[0] = teams.Value("TDNA"_cc).Text();
        const int32_t status = teams.Int("TMPS"_cc);
        row[1] = franchise::LookupUiText(status >= 0 && status < kStatusCount ? kStatusTexts[status] : "BS52",
                                         kSheetTextLimit);
        row[2] = Number(teams.Int("TSWI"_cc));
        row[3] = Number(teams.Int("TSLO"_cc));
        row[4] = Number(teams.Int("TSTI"_cc));
        const int32_t scored = teams.Int("TSPF"_cc);
        const int32_t allowed = teams.Int("TSPA"_cc);
        // One total with this value is enough to replace both cells with the text.
        if (scored == kUnknownPoints || allowed == kUnknownPoints) {
            row[5] = row[6] = franchise::LookupUiText("BS52", kSheetTextLimit);
        } else {
            row[5] = Number(scored);
            row[6] = Number(allowed);
        }
        rows_.push_back(std::move(row));
    }
    // Rows read before a failure stay in the grid; only stderr tells of it.
    if (teams.Result() != tdb::DbResult::Ok)
        std::fprintf(stderr, "The standings could not be read (%.*s).\n",
                     static_cast<int>(tdb::ToString(teams.Result()).size()), tdb::ToString(teams.Result()).data());
}

std::string StandingsPage::CellText(int32_t row, int32_t column)
{
    if (column < 0 || column >= kColumns)
        return "-";
    if (row == 0)
        return franchise::LookupUiText(kColumnsTable[column].heading, kSheetTextLimit);
    if (row < 1 || row > static_cast<int32_t>(rows_.size()))
        return "-";
    return rows_[static_cast<size_t>(row - 1)][static_cast<size_t>(column)];
}

}  // namespace ui
