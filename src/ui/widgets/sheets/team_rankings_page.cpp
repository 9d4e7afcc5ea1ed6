/*
 * Ranks the teams of a group by one figure of the chosen category and lets the user mark rows.
 * Group, category and sort together decide the query that Reorder runs, and each change to one of
 * them ends there; Reorder needs the sort to stand on a figure column, so a new category resets
 * the sort first. Marks live apart from the ranked lines: they are read from TEAM in Initialize,
 * flipped in memory by SelectCell and written back in Shutdown. They are looked up by team, not by
 * row, so a new order does not move them to another team.
 */
#include "ui/widgets/sheets/team_rankings_page.h"

#include <array>
#include <cstdio>

#include "franchise/data/text/display_format.h"
#include "franchise/data/text/ui_text.h"
#include "franchise/records/league/team_lookups.h"
#include "tdb/condition.h"
#include "tdb/query.h"

namespace ui {

namespace {

using core::FourCc;
using namespace core::literals;
using namespace tdb::literals;
using tdb::DbCol;

constexpr int32_t kLeagueTeamType = 0;
using franchise::kRelocatedTeamType;
constexpr int32_t kFirstFigureColumn = 2;
constexpr int32_t kMostColumns = 12;
constexpr int32_t kFirstConferenceGroup = 1;
constexpr int32_t kFirstDivisionGroup = 3;

struct RankColumn {
    const char* heading;
    FourCc field;
    SortDirection firstSort = SortDirection::Descending;  ///< fewest first where fewer is better
    bool tenths = false;
};

// The column count must be the number of figures listed plus 2, and at most 12. Entries past it
// are empty, and FigureColumn relies on the count to keep them out of reach.
struct RankCategory {
    const char* name;
    int32_t columns;  ///< the rank and the name included
    std::array<RankColumn, kMostColumns - kFirstFigureColumn> figures;
};

constexpr SortDirection kFewest = SortDirection::Ascending;
// clang-format off
constexpr std::array<RankCategory, TeamRankingsPage::kCategories> kCategoryTable{{
    {"TR21", 12, {{{"TR41", "tsTy"_cc}, {"TR42", "ts1d"_cc}, {"TR44", "ts3c"_cc}, {"TR45", "ts3d"_cc},
                   {"TR46", "TCtd"_cc}, {"TR47", "ts4c"_cc}, {"TR48", "ts4d"_cc}, {"TR49", "TCfd"_cc},
                   {"TR50", "tspe"_cc, kFewest}, {"TR51", "tsPy"_cc, kFewest}}}},
    {"OB18", 10, {{{"PG02", "tsrt"_cc}, {"TE90", "tsPt"_cc}, {"BS22", "TTtd"_cc}, {"TR66", "ts2a"_cc},
                   {"TR54", "tsoz"_cc}, {"TR84", "tsot"_cc}, {"TR85", "tsof"_cc}, {"TR55", "TCrz"_cc}}}},
    {"BS24", 6, {{{"BS25", "tsra"_cc}, {"BS21", "tsor"_cc}, {"TE20", "TCra"_cc, SortDirection::Descending, true},
                  {"BS22", "tsrt"_cc}}}},
    {"BS19", 10, {{{"BS25", "tspa"_cc}, {"TR75", "tspc"_cc}, {"TR76", "TCpp"_cc}, {"BS21", "tsop"_cc},
                   {"TR79", "TCpa"_cc, SortDirection::Descending, true}, {"BS22", "tsPt"_cc},
                   {"BS23", "tspi"_cc, kFewest}, {"TR80", "tssa"_cc, kFewest}}}},
    {"BS27", 6, {{{"TR77", "tspc"_cc}, {"BS21", "tsop"_cc}, {"BS38", "TCpa"_cc, SortDirection::Descending, true},
                  {"BS22", "tsPt"_cc}}}},
    {"TR26", 9, {{{"TR86", "tsta"_cc}, {"TR65", "tsDi"_cc}, {"TR57", "tsfr"_cc}, {"TR58", "tsga"_cc, kFewest},
                  {"TR59", "tspi"_cc, kFewest}, {"TR60", "tsfl"_cc, kFewest}, {"TR95", "TCto"_cc}}}},
    {"PST5", 12, {{{"TR54", "tsdr"_cc}, {"TR84", "tsdt"_cc, kFewest}, {"TR85", "tsdf"_cc, kFewest},
                   {"TR55", "TCdz"_cc, kFewest}, {"TR65", "tsDi"_cc}, {"PS43", "tsfr"_cc},
                   {"TR70", "TCya"_cc, kFewest}, {"TR68", "tsdp"_cc, kFewest}, {"TR69", "tsdy"_cc, kFewest},
                   {"TR73", "tssk"_cc}}}},
}};
// clang-format on

struct RankGroup {
    const char* name;
    FourCc field;  ///< None for the whole league
    int32_t value;
};
// The position gives the toggle's order and the value is what the field must equal. The two do not
// run in step: position 3 holds DGID 3 and position 4 holds DGID 0.
constexpr std::array<RankGroup, TeamRankingsPage::kGroups> kGroupTable{{
    {"TR10", FourCc::None, 0},
    {"WN08", "CGID"_cc, 0},
    {"WN07", "CGID"_cc, 1},
    {"TR17", "DGID"_cc, 3},
    {"TR19", "DGID"_cc, 0},
    {"TR20", "DGID"_cc, 1},
    {"TR18", "DGID"_cc, 2},
    {"TR13", "DGID"_cc, 7},
    {"TR15", "DGID"_cc, 4},
    {"TR16", "DGID"_cc, 5},
    {"TR14", "DGID"_cc, 6},
}};

const RankCategory& CategoryOf(int32_t category)
{
    return kCategoryTable[static_cast<size_t>(category)];
}

// Null for the rank, the name and columns past the category's end. In a category of 6 columns,
// column 5 gives figures[3] and column 6 gives null.
const RankColumn* FigureColumn(int32_t category, int32_t column)
{
    if (column < kFirstFigureColumn || column >= CategoryOf(category).columns)
        return nullptr;
    return &CategoryOf(category).figures[static_cast<size_t>(column - kFirstFigureColumn)];
}

tdb::DbCond GroupCondition(int32_t group)
{
    const RankGroup& row = kGroupTable[static_cast<size_t>(group)];
    // A team that has moved to another city plays on in the league and is ranked with the rest.
    tdb::DbCond where =
        DbCol("TEAM"_cc, "TTYP"_cc) == kLeagueTeamType || DbCol("TEAM"_cc, "TTYP"_cc) == kRelocatedTeamType;
    if (row.field != FourCc::None)
        where = where && DbCol("TEAM"_cc, row.field) == row.value;
    return where;
}

std::string Text(const char* id)
{
    return franchise::LookupUiText(id, kSheetTextLimit);
}

}  // namespace

void TeamRankingsPage::Initialize()
{
    // Old marks go first, or a second Initialize would list each team twice.
    tags_.clear();
    int32_t team = 0;
    int32_t marked = 0;
    // Each Next fills the two bound variables, so they have to outlive the scan. No team type is
    // filtered out, so the marks do not depend on the chosen group.
    tdb::DbScan rows("select TGID into ?, THIG into ? from TEAM"_q, &team, &marked);
    while (rows.Next())
        tags_.push_back({team, marked != 0});
    if (rows.Result() != tdb::DbResult::Ok)
        std::fprintf(stderr, "The teams' highlight marks could not be read.\n");
    group_ = 0;
    category_ = 0;
    SelectCategory();
}

void TeamRankingsPage::Shutdown()
{
    // Every mark is written, changed or not, and a failed update does not stop the others. Until
    // this runs, a flipped mark exists only in memory.
    for (const Tag& tag : tags_)
        if (tdb::DbExec("update TEAM set THIG = ? where TGID = ?"_q, tag.marked ? 1 : 0, tag.team) != tdb::DbResult::Ok)
            std::fprintf(stderr, "The highlight mark of team %d could not be kept.\n", tag.team);
    teams_.clear();
}

std::string TeamRankingsPage::ToggleTitle(int32_t toggle)
{
    return Text(toggle == 0 ? "TR01" : "TR03");
}

std::string TeamRankingsPage::ToggleValue(int32_t toggle)
{
    return toggle == 0 ? Text(kGroupTable[static_cast<size_t>(group_)].name) : Text(CategoryOf(category_).name);
}

void TeamRankingsPage::StepGroup(int32_t step)
{
    // Adding kGroups before the remainder lets a step of -1 from group 0 wrap to the last group.
    // The sort is kept, since the columns do not depend on the group.
    group_ = (group_ + kGroups + step) % kGroups;
    Reorder();
}

void TeamRankingsPage::StepCategory(int32_t step)
{
    category_ = (category_ + kCategories + step) % kCategories;
    SelectCategory();
}

void TeamRankingsPage::ToggleLeft(int32_t toggle)
{
    if (toggle == 0)
        StepGroup(-1);
    else if (toggle == 1)
        StepCategory(-1);
}

void TeamRankingsPage::ToggleRight(int32_t toggle)
{
    if (toggle == 0)
        StepGroup(1);
    else if (toggle == 1)
        StepCategory(1);
}

void TeamRankingsPage::SelectCategory()
{
    // SetSort rather than TakeSort, which would flip the direction if column 2 were already
    // sorted. The reset is needed because categories differ in width: a sort on column 11 of a
    // 12-column category has no figure in one of 10 columns, and Reorder would follow a null
    // pointer.
    SetSort(kFirstFigureColumn, FigureColumn(category_, kFirstFigureColumn)->firstSort);
    Reorder();
}

bool TeamRankingsPage::SortByColumn(int32_t column, int32_t)
{
    // The lookup doubles as the range test, so the rank and the name cannot be sorted and a
    // refused column changes nothing.
    const RankColumn* figure = FigureColumn(category_, column);
    if (figure == nullptr)
        return false;
    TakeSort(column, figure->firstSort);
    Reorder();
    return true;
}

void TeamRankingsPage::Reorder()
{
    // Cleared before the query, so a failed one leaves an empty list, not the former teams under
    // new toggles.
    teams_.clear();
    const RankColumn* sort = FigureColumn(category_, SortColumn());
    franchise::StatListRequest request{
        .where = GroupCondition(group_),
        .sort = sort->field,
        .direction =
            Direction() == SortDirection::Ascending ? tdb::DbDirection::Ascending : tdb::DbDirection::Descending,
    };
    franchise::StatListing listing;
    // Every team of the group is ranked, one on a bye that has no figures yet among them with its zeros.
    if (const tdb::DbResult result =
            franchise::TeamStatQuerySeason(request, listing, franchise::TeamStatRows::EveryTeam);
        result != tdb::DbResult::Ok) {
        std::fprintf(stderr, "The team rankings could not be read (%.*s).\n",
                     static_cast<int>(tdb::ToString(result).size()), tdb::ToString(result).data());
        return;
    }
    const RankCategory& category = CategoryOf(category_);
    tdb::DbScan& rows = listing.Rows();
    while (rows.Next()) {
        TeamLine line{.team = rows.Int("TGID"_cc), .name = {}, .figures = {}};
        // Figures are stored in column order without the first two columns, which is why CellText
        // subtracts 2: column 4 reads figures[2].
        for (int32_t column = kFirstFigureColumn; column < category.columns; ++column)
            line.figures.push_back(rows.Int(FigureColumn(category_, column)->field));
        teams_.push_back(std::move(line));
    }
    // A name that cannot be read costs only the name: the team keeps its place and figures.
    for (TeamLine& line : teams_)
        if (tdb::DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &line.name, line.team) != tdb::DbResult::Ok)
            line.name = "DB ERROR";
}

int32_t TeamRankingsPage::NumColumns()
{
    return CategoryOf(category_).columns;
}

std::string TeamRankingsPage::CellText(int32_t row, int32_t column)
{
    if (column < 0 || column >= NumColumns())
        return {};
    if (row == 0) {
        if (column == 0)
            return Text("TR33");
        if (column == 1)
            return Text("NC06");
        return Text(FigureColumn(category_, column)->heading);
    }
    if (column == 0) {
        // The rank counts from the best, whichever way the column is turned.
        const bool reversed = Direction() != FigureColumn(category_, SortColumn())->firstSort;
        // With 32 teams NumRows is 33, so in reversed order row 1 shows 32 and row 32 shows 1.
        return std::to_string(reversed ? NumRows() - row : row);
    }
    if (row < 1 || row > static_cast<int32_t>(teams_.size()))
        return "DB ERROR";
    const TeamLine& line = teams_[static_cast<size_t>(row - 1)];
    if (column == 1)
        return line.name;
    const int32_t value = line.figures[static_cast<size_t>(column - kFirstFigureColumn)];
    return FigureColumn(category_, column)->tenths ? franchise::FormatTenths(value) : std::to_string(value);
}

TeamRankingsPage::Tag* TeamRankingsPage::TagOf(int32_t row)
{
    // The title row, a row past the list and an empty set of marks all give null, which both
    // callers test. Any other result points into tags_, so it holds only until that list changes.
    if (row < 1 || row > static_cast<int32_t>(teams_.size()) || tags_.empty())
        return nullptr;
    const int32_t team = teams_[static_cast<size_t>(row - 1)].team;
    for (Tag& tag : tags_)
        if (tag.team == team)
            return &tag;
    return &tags_.front();
}

bool TeamRankingsPage::IsRowTagged(int32_t row)
{
    const Tag* tag = TagOf(row);
    return tag != nullptr && tag->marked;
}

void TeamRankingsPage::SelectCell(int32_t row, int32_t)
{
    Tag* tag = TagOf(row);
    if (tag == nullptr)
        return;
    // The column plays no part, so any cell of a row flips its team's mark. The flip comes before
    // the refresh call, so that a redraw finds the new mark.
    tag->marked = !tag->marked;
    (void)Call("RefreshSpreadsheetData");
}

}  // namespace ui
