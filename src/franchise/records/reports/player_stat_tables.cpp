// The individual statistics of one team's players, group by group, in fixed columns: a game's for the game log, a
// season's for the franchise log. Each group is one of the statistics lists, sorted by its own column.
#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/reports/report_blocks.h"
#include "franchise/records/reports/report_sink.h"
#include "franchise/records/stats/stat_queries.h"

#include <array>
#include <string>
#include <vector>

namespace franchise {

namespace {

/// How a column shows its value.
enum class ColumnKind { Text = 0, Count = 2, Tenths = 4 };

struct StatColumn {
    std::string_view name;
    std::string_view code;  ///< as in a game; a season's has "s" for the leading "g"
    ColumnKind kind = ColumnKind::Count;
};

// Columns are written in the order listed here, and sortColumn is an index into them, counted from
// 0 with the player's column included. For passing, 10 is RATING. It is used unchecked, so it must
// stay below the number of columns, and it has to be moved along when a column is inserted before
// it.
struct StatGroup {
    StatCategory builder;
    std::vector<StatColumn> columns;  ///< the first is the player's
    size_t sortColumn;
    bool seasonYardsBlank = false;  ///< a season's yards column is headed " YDS"
};

constexpr auto kTenths = ColumnKind::Tenths;
constexpr int32_t kCountWidth = 4;
constexpr int32_t kTenthsWidth = 5;
constexpr int32_t kTextWidth = 28;
// Tenths columns hold whole numbers ten times the value shown: 987 prints as 98.7.
constexpr float kTenth = 0.1f;

// The position of a group in this list is the group number that PlayerStatTableWrite takes, so
// reordering changes what a caller's number means. Kick and punt returns share one builder and
// differ in their columns and in the column they are sorted by. The list is built on the first
// call and the same one is returned afterwards, so references to it stay good.
const std::vector<StatGroup>& Groups()
{
    static const std::vector<StatGroup> groups{
        {StatCategory::Passing,
         {{"PASSING", "PGID", ColumnKind::Text},
          {"CMP", "gacm"},
          {"ATT", "gaat"},
          {"YDS", "gaya"},
          {"PCT", "pcpp"},
          {"YPA", "pcpt", kTenths},
          {"SACK", "gasa"},
          {"TD", "gatd"},
          {"INT", "gain"},
          {"LONG", "galN"},
          {"RATING", "pcpr", kTenths}},
         10,
         true},
        {StatCategory::Rushing,
         {{"RUSHING", "PGID", ColumnKind::Text},
          {"ATT", "guat"},
          {"YDS", "guya"},
          {"AVG", "pcsc", kTenths},
          {"LONG", "gulN"},
          {"TD", "gutd"},
          {"FUM", "gufu"}},
         2,
         true},
        {StatCategory::Receiving,
         {{"RECEIVING", "PGID", ColumnKind::Text},
          {"REC", "gcca"},
          {"YDS", "gcya"},
          {"AVG", "pcra", kTenths},
          {"LONG", "gcrL"},
          {"TD", "gctd"},
          {"DROP", "gcdr"},
          {"YAC", "gcyc"}},
         2,
         true},
        {StatCategory::Kicking,
         {{"KICKING", "PGID", ColumnKind::Text},
          {"FGM", "gkfm"},
          {"FGA", "gkfa"},
          {"PCT", "pcfp"},
          {"FGSBLOCKED", "gkfb"},
          {"XPA", "gkea"},
          {"XPM", "gkem"},
          {"PCT", "pcxp"},
          {"XPSBLOCKED", "gkeb"},
          {"KICKOFFS", "gknk"},
          {"TOUCHBACKS", "gktb"}},
         1},
        {StatCategory::Punting,
         {{"PUNTING", "PGID", ColumnKind::Text},
          {"ATT", "gpat"},
          {"YDS", "gpya"},
          {"AVG", "pcua", kTenths},
          {"LONG", "gplN"},
          {"BLOCKS", "gpbl"},
          {"IN20", "gppt"},
          {"TOUCHBACKS", "gptb"}},
         3,
         true},
        {StatCategory::Returns,
         {{"KICK RETURNS", "PGID", ColumnKind::Text},
          {"ATT", "grka"},
          {"YDS", "grky"},
          {"AVG", "pcka", kTenths},
          {"TD", "grkt"},
          {"LONG", "grkL"}},
         3,
         true},
        {StatCategory::Returns,
         {{"PUNT RETURNS", "PGID", ColumnKind::Text},
          {"ATT", "grpa"},
          {"YDS", "grpy"},
          {"AVG", "pcpa", kTenths},
          {"LONG", "grpL"},
          {"TD", "grpt"}},
         3,
         true},
        {StatCategory::Defensive,
         {{"DEFENSE", "PGID", ColumnKind::Text},
          {"TOT", "gdta"},
          {"LOSS", "gdtl"},
          {"SACK", "glsk"},
          {"FF", "glff"},
          {"FREC", "glfr"},
          {"YDS", "glfy"},
          {"TD", "pcdt"},
          {"INT", "gsin"},
          {"RET", "gsiy"},
          {"AVG", "pcia", kTenths},
          {"DEFLECTIONS", "gdpd"},
          {"SAFETIES", "glsa"}},
         1},
        {StatCategory::Blocking,
         {{"BLOCKING", "PGID", ColumnKind::Text}, {"PANCAKES", "gopa"}, {"SACKS ALLOWED", "gosa"}},
         1},
    };
    return groups;
}

/// The code of a column in a game's or a season's table.
FourCc CodeOf(const StatColumn& column, StatReportScope scope)
{
    std::string code(column.code);
    // Codes that start with anything but a small g are the same in both scopes: gacm becomes sacm
    // for a season, while pcpp and PGID stay as they are.
    if (scope == StatReportScope::Season && code.front() == 'g')
        code.front() = 's';
    return core::ParseFourCc(code).value_or(FourCc::None);
}

// The name passed has to be the heading as shown, and the same one for the heading and the rows
// under it, or the column would not line up. A count column is 4 wide, but under TOUCHBACKS it is
// 10.
[[nodiscard]] int32_t WidthOf(const StatColumn& column, std::string_view name)
{
    int32_t width = kTextWidth;
    if (column.kind == ColumnKind::Count)
        width = kCountWidth;
    if (column.kind == ColumnKind::Tenths)
        width = kTenthsWidth;
    return std::max(width, static_cast<int32_t>(name.size()));
}

/// A cell of width + 1 characters; a text is made safe for HTML, its padding counted on what shows.
void Cell(std::string_view text, int32_t width, ColumnKind kind)
{
    const ReportAlign align = kind == ColumnKind::Text ? ReportAlign::Left : ReportAlign::Right;
    // Padding by ReportPadField is right whenever escaping would change nothing. Otherwise the
    // escaped text is longer than what the browser shows, so the blanks are counted here from the
    // plain text: A&B in a column of 28 gets 26 blanks, though seven characters are written for
    // it.
    if (!ReportIsHtml() || text.find_first_of("&<>\"") == std::string_view::npos) {
        ReportPadField(text, width, align);
        return;
    }
    const std::string padding(static_cast<size_t>(std::max(width + 1 - static_cast<int32_t>(text.size()), 0)), ' ');
    if (align == ReportAlign::Right)
        ReportPutText(padding);
    ReportPutText(HtmlEscape(text));
    if (align == ReportAlign::Left)
        ReportPutText(padding);
}

// Writes the heading line, then one line for each row of the listing, in the order the query gave.
// The statistics come from the listing, but the names are looked up in PLAY one player at a time.
void TableWrite(const StatGroup& group, StatReportScope scope, StatListing& listing)
{
    std::vector<std::string> names;
    for (const StatColumn& column : group.columns) {
        const bool blank = scope == StatReportScope::Season && group.seasonYardsBlank && column.name == "YDS";
        names.emplace_back(blank ? " YDS" : std::string(column.name));
    }
    for (size_t c = 0; c < group.columns.size(); ++c)
        Cell(names[c], WidthOf(group.columns[c], names[c]), group.columns[c].kind);
    ReportPutChar('\n');
    DbScan& rows = listing.Rows();
    if (rows.RowCount() == 0) {
        ReportPutText("No stats.\n");
        return;
    }
    while (rows.Next()) {
        const PlayerId player = rows.Int("PGID"_cc);
        // Declared inside the loop, so that a failed lookup leaves both names empty instead of
        // repeating the player before.
        std::string first;
        std::string last;
        // A player who can't be read is listed without a name.
        (void)DbExec("select PLNA into ?, PFNA into ? from PLAY where PGID = ?"_q, &last, &first, player);
        for (size_t c = 0; c < group.columns.size(); ++c) {
            const StatColumn& column = group.columns[c];
            const int32_t width = WidthOf(column, names[c]);
            if (column.kind == ColumnKind::Text) {
                Cell(first + " " + last, width, column.kind);
                continue;
            }
            const int32_t value = rows.Int(CodeOf(column, scope));
            char text[32];
            if (column.kind == ColumnKind::Tenths)
                std::snprintf(text, sizeof text, "%3.1f", static_cast<double>(static_cast<float>(value) * kTenth));
            else
                std::snprintf(text, sizeof text, "%d", value);
            Cell(text, width, column.kind);
        }
        ReportPutChar('\n');
    }
}

}  // namespace

DbResult PlayerStatTableWrite(size_t group, TeamId team, int32_t season, StatReportScope scope)
{
    const std::vector<StatGroup>& groups = Groups();
    if (group >= groups.size())
        return DbResult::BadArgument;
    const StatGroup& g = groups[group];
    // The sort code goes through CodeOf with the same scope as the cells, so the listing is
    // ordered by the very column the table shows, highest first.
    const StatListRequest request{DbCol("PLAY"_cc, "TGID"_cc) == team, CodeOf(g.columns[g.sortColumn], scope),
                                  DbDirection::Descending};
    StatListing listing;
    const StatListScope listScope = scope == StatReportScope::Game ? StatListScope::Game : StatListScope::Season;
    // A listing without rows passes as success, so TableWrite can say so in the report; a real
    // failure returns before the heading is written.
    DB_TRY(
        AllowNoRow(StatQuery(listScope, g.builder, request, {.season = season}, StatTeamFilter::AnyPlayer, listing)));
    TableWrite(g, scope, listing);
    return listing.Rows().Result();
}

DbResult PlayerStatTablesWrite(TeamId team, int32_t season, StatReportScope scope)
{
    // Holds the first failure. Later groups are still tried, and what they return cannot replace
    // it.
    DbResult first = DbResult::Ok;
    for (size_t group = 0; group < Groups().size(); ++group) {
        // A group that can't be listed is left out, and the others still are.
        const DbResult written = PlayerStatTableWrite(group, team, season, scope);
        if (first == DbResult::Ok)
            first = written;
        ReportPutChar('\n');
    }
    return first;
}

// Passing the team as the log team as well is what puts the mark on its line and gives links
// without the Teams folder.
DbResult TeamDivisionStandingsWrite(TeamId team)
{
    return DivisionStandingsWrite(LeagueTeamDiv(team), team);
}

}  // namespace franchise
