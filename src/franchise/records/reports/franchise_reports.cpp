// The franchise reports of one week: each league team's log and the league's standings page, in a folder per
// season. A team's file is named by its display name made safe; a file that fails is lost alone, and the first
// failure is reported.
#include "franchise/records/reports/franchise_reports.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/position_ids.h"
#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "franchise/data/text/display_format.h"
#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/injuries/injury_queries.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/records/reports/report_blocks.h"
#include "franchise/records/reports/report_sink.h"
#include "franchise/season/hooks.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace franchise {

namespace {

// Turns the tables of one week into a log for each listed team and one standings page, each built
// in a report sink and saved under a path made from the season. FranchiseReportsWrite reads the
// options into one ReportContext, loads the teams with their head skivors and hands both to the
// writers. The printing calls take no sink, so a writer creates its sink first, prints its
// sections in order and ends with Save, which also destroys the sink. A failed section does not
// stop a log: the first failure is kept and returned once the file has been saved.
constexpr uint32_t kReportBytes = 8192;
// Seasons count from 0, so season 3 is shown and filed as 2008.
constexpr int32_t kYearOfSeasonZero = 2005;
constexpr int32_t kNoReportWeek = 31;
constexpr int32_t kHtmlReports = 2;
constexpr int32_t kAllStarTeamType = 16;
constexpr int32_t kFreeAgentTeamType = 1;
constexpr int32_t kHeadSkivorPost = 0;
constexpr std::string_view kLogTitle = "VELMORANT  Weekly Franchise Log";
constexpr std::string_view kEquals = "====================================================================\n\n";

// Filled once per run, by position, in FranchiseReportsWrite: a field added or moved here needs
// the same change there. fileType and html come from the same option and must agree, as html
// shapes the text and fileType goes with the saved file.
struct ReportContext {
    int32_t season = 0;
    int32_t week = 0;
    WeekType type = WeekType::Regular;
    uint32_t fileType = kFranchiseLogText;
    bool html = false;
    std::string directory;  ///< the franchise-log folder, given with every file
};

// One TEAM row and the name of its head skivor. The scan binds nothing to skivor, so "None" stays
// until the later lookup finds a name.
struct TeamReport {
    TeamId team = kNoTeam;
    int32_t division = 0;
    std::string displayName;
    std::string placeName;
    std::string skivor = "None";
    // Must be in the units of the salary cap, as the log subtracts it from the cap.
    int32_t payroll = 0;
};

// Asks the report layer which kind of report is being written, so it is for use between the
// creation of a sink and Save.
std::string Shown(const std::string& text)
{
    return ReportIsHtml() ? HtmlEscape(text) : text;
}

// With OFRF at 0, season 3, a regular week, folder "Teams" and name "Foxes" give "2008/Regular
// Season/Teams/" and then the name made safe. The week is not part of the path, so the weeks of
// one season part share their file names.
std::string ReportSeasonPath(const ReportContext& context, std::string_view folder, std::string_view name)
{
    std::string path;
    // Any other value drops the year folder, and then the seasons share their paths too.
    if (SettingsReadInt(kGameOptions, "OFRF"_cc) == 0)
        path = std::to_string(context.season + kYearOfSeasonZero) + "/";
    path += context.type == WeekType::Preseason ? "Preseason/" : "Regular Season/";
    if (!folder.empty())
        path.append(folder).append("/");
    path += ReportSafeFileName(name);
    return path;
}

void ReportSectionHeading(std::string_view title)
{
    ReportHtmlOpen(HtmlTag::H3);
    ReportPutText(title);
    ReportHtmlClose();
    ReportPutChar('\n');
    // Plain text has no rule tag, so a row of equals signs takes its place. Both ways leave an
    // empty line before the section's text.
    if (ReportIsHtml()) {
        ReportHtmlVoidTag(HtmlTag::Rule);
        ReportPutText("\n\n");
    } else {
        ReportPutText(kEquals);
    }
}

// Destroys the sink whether or not the saving worked, so the caller must not use it afterwards.
// Any status other than 0 becomes StreamFailure.
DbResult Save(int32_t sink, const ReportContext& context, const std::string& name)
{
    const int32_t saved = ReportSinkSaveIn(sink, context.fileType, context.directory, name);
    ReportSinkDestroy(sink);
    return saved == 0 ? DbResult::Ok : DbResult::StreamFailure;
}

struct RosterRow {
    PlayerId player = kNoPlayer;
    int32_t number = 0;
    Position position = Position::None;
    int32_t salary = 0;
    int32_t overall = 0;
    int32_t years = 0;
    int32_t age = 0;
    int32_t height = 0;
    int32_t weight = 0;
    std::string first;
    std::string last;
};

// PWGT holds the weight less 160: a stored 45 is printed as 205.
constexpr int32_t kStoredWeightBase = 160;
constexpr size_t kRosterNameLength = 17;
constexpr int32_t kInchesPerFoot = 12;
constexpr int32_t kRosterTitleWidth = 60;

/// The three groups of the roster by their first position; special teams run to the end.
struct RosterGroup {
    std::string_view word;
    Position first;
    Position end;
};
// Each range takes its first position and stops before its end, so neighbours share a bound
// without listing a player twice. This rests on the order of the Position enumerators; a player
// outside all three ranges is not printed.
constexpr std::array<RosterGroup, 3> kRosterGroups{{
    {"Offensive", Position::QB, Position::LE},
    {"Defensive", Position::LE, Position::K},
    {"Special Teams", Position::K, Position::KR},
}};

// 74 inches give 6 feet (74 / 12) and 2 inches (74 % 12), written 6'2".
std::string FormatHeightFeetInches(int32_t inches)
{
    return std::to_string(inches / kInchesPerFoot) + "'" + std::to_string(inches % kInchesPerFoot) + "\"";
}

/// The team's players, by position.
DbResult ReportRosterCursorOpen(TeamId team, std::vector<RosterRow>& roster)
{
    roster.clear();
    RosterRow row;
    // Every row lands in the same bound fields, so it is copied into the roster before the next is
    // read. The targets must stand in the order of the select list, with the team last for the
    // condition.
    DbScan scan("select PGID into ?, PJEN into ?, PPOS into ?, PTSA into ?, POVR into ?, PCON into ?, PAGE into ?, "
                "PHGT into ?, PWGT into ?, PFNA into ?, PLNA into ? from PLAY where TGID = ? order by PPOS"_q,
                &row.player, &row.number, &row.position, &row.salary, &row.overall, &row.years, &row.age, &row.height,
                &row.weight, &row.first, &row.last, team);
    while (scan.Next())
        roster.push_back(row);
    // Next returns false at the end of the rows and on a failure alike; the scan's result tells
    // the two apart.
    return AllowNoRow(scan.Result());
}

// Reads the roster once, then passes over it for each group, keeping the players whose position
// falls in the group's range. A failed read returns before anything of the section but its heading
// is printed.
DbResult RosterWrite(TeamId team)
{
    std::vector<RosterRow> roster;
    DB_TRY(ReportRosterCursorOpen(team, roster));
    for (const RosterGroup& group : kRosterGroups) {
        ReportCenter(std::string(group.word) + " Players", kRosterTitleWidth);
        ReportPrintf("\n %-3s  %-16s  %-4s  %-3s  %-6s  %-3s  %-3s  %-5s  %-4s\n", "NO", "PLAYER", "POS", "OVR", "SAL",
                     "YRL", "AGE", "HT", "WT");
        bool any = false;
        for (const RosterRow& player : roster) {
            if (player.position < group.first || player.position >= group.end)
                continue;
            // The cut comes before the escaping: done afterwards, it could split an escaped
            // character and would count its extra letters as part of the name.
            std::string name = player.first + " " + player.last;
            if (name.size() > kRosterNameLength)
                name.resize(kRosterNameLength);
            if (ReportIsHtml())
                name = HtmlEscape(name);
            // The mark takes the one column that the heading line fills with its leading space, so
            // the numbers stay lined up.
            ReportPutChar(InjIsInjured(player.player) ? '*' : ' ');
            ReportPrintf("%-3d  %-16s  %-4s  %-3d  %-6s  %-3d  %-3d  %-5s  %-4d\n", player.number, name.c_str(),
                         std::string(PosAbbrev(player.position)).c_str(), player.overall,
                         FormatMoney(player.salary).c_str(), player.years, player.age,
                         FormatHeightFeetInches(player.height).c_str(), player.weight + kStoredWeightBase);
            any = true;
        }
        if (!any)
            ReportPutText("<none>\n");
        ReportPutChar('\n');
    }
    ReportPutText("    *=Injured player\n\n\n");
    return DbResult::Ok;
}

// Once the sink exists nothing returns early, because only Save at the end destroys it. Failures
// are gathered in result instead, and a log with a failed section is still saved with its other
// sections.
DbResult FranchiseLogWrite(const ReportContext& context, const TeamReport& team)
{
    const int32_t sink = ReportSinkCreate(kReportBytes, context.html);
    if (sink == kNoReportSink)
        return DbResult::OutOfMemory;
    ReportHtmlDocBegin(kLogTitle);
    // Pre stays open around all the sections, so that columns padded with spaces also line up in
    // HTML. The close just before the end of the document belongs to it.
    ReportHtmlOpen(HtmlTag::Pre);
    ReportHtmlOpen(HtmlTag::H2);
    ReportPutText(kLogTitle);
    ReportHtmlClose();
    ReportPutChar('\n');
    if (context.html) {
        ReportHtmlVoidTag(HtmlTag::Rule);
        ReportPutText("\n\n");
    } else {
        ReportPutText(kEquals);
    }

    ReportSectionHeading("GENERAL INFO");
    if (context.week != kNoReportWeek)
        ReportPrintf("%d %s - Week %d\n\n", context.season + kYearOfSeasonZero,
                     context.type == WeekType::Preseason ? "Preseason" : "Regular Season", context.week + 1);
    ReportPrintf("Team:   %s %s\n", Shown(team.placeName).c_str(), Shown(team.displayName).c_str());
    ReportPrintf("Skivor:  %s\n\n", Shown(team.skivor).c_str());
    int32_t cap = 0;
    // If the cap can't be read, the failure becomes the log's result while the salary line is
    // still printed. A payroll above the cap gives a negative cap room.
    DbResult result = SalaryCapUnits(cap);
    ReportPrintf("Salary: %s   Cap Room: %s\n\n\n", FormatMoney(team.payroll).c_str(),
                 FormatMoney(cap - team.payroll).c_str());

    ReportSectionHeading("SCHEDULE INFO");
    int32_t weeks = 0;
    const DbResult schedule = ScheduleWrite(team.team, context.season, context.type, weeks);
    result = result != DbResult::Ok ? result : schedule;
    ReportPutText("\n\n");

    ReportSectionHeading("DIVISION STANDINGS");
    const DbResult standings = DivisionStandingsWrite(team.division, team.team);
    result = result != DbResult::Ok ? result : standings;
    ReportPutChar('\n');
    StandingsLegendWrite();
    ReportPutText("\n\n");

    ReportSectionHeading("TEAM STATS");
    const DbResult stats = TeamStatRowsWrite(SeasonTeamStatRows(), team.team, kNoSecondTeam, false);
    result = result != DbResult::Ok ? result : stats;
    ReportPutText("\n\n");

    ReportSectionHeading("ROSTER BREAKDOWN");
    const DbResult roster = RosterWrite(team.team);
    result = result != DbResult::Ok ? result : roster;

    ReportSectionHeading("INDIVIDUAL STATS");
    const DbResult players = PlayerStatTablesWrite(team.team, context.season, StatReportScope::Season);
    result = result != DbResult::Ok ? result : players;
    ReportHtmlClose();
    ReportPutChar('\n');
    ReportHtmlDocEnd();

    // The raw display name goes into the path, not the one escaped for HTML.
    const DbResult saved = Save(sink, context, ReportSeasonPath(context, "Teams", team.displayName));
    return result != DbResult::Ok ? result : saved;
}

// Prints the standings of each division in the order of DGID, with kLeaguePage in the place where
// a team's log passes its own team. Without divisions the page still has its heading and legend.
DbResult LeagueStandingsReportWrite(const ReportContext& context)
{
    std::vector<int32_t> divisions;
    int32_t division = 0;
    DbScan rows("select DGID into ? from DIVI order by DGID"_q, &division);
    while (rows.Next())
        divisions.push_back(division);
    // The divisions are read before the sink is created, so this early return has no sink to
    // destroy.
    DB_TRY(AllowNoRow(rows.Result()));

    const int32_t sink = ReportSinkCreate(kReportBytes, context.html);
    if (sink == kNoReportSink)
        return DbResult::OutOfMemory;
    ReportSectionHeading("LEAGUE STANDINGS");
    ReportHtmlOpen(HtmlTag::Pre);
    DbResult result = DbResult::Ok;
    for (const int32_t d : divisions) {
        const DbResult written = DivisionStandingsWrite(d, kLeaguePage);
        result = result != DbResult::Ok ? result : written;
        ReportPutChar('\n');
    }
    StandingsLegendWrite();
    ReportHtmlClose();
    const DbResult saved = Save(sink, context, ReportSeasonPath(context, {}, "league"));
    return result != DbResult::Ok ? result : saved;
}

/// The teams that have a log, in the league's order, each with its head skivor's name.
DbResult ReportTeamCursorOpen(std::vector<TeamReport>& teams)
{
    teams.clear();
    TeamReport row;
    // The two excluded team types, all-star and free-agent, get no log. TORD sets the order in
    // which the logs are written, and so which failure counts as the first.
    DbScan scan(
        "select TGID into ?, DGID into ?, TDNA into ?, TLNA into ?, TMSA into ? from TEAM where TTYP != ? and TTYP != ? "
        "order by TORD"_q,
        &row.team, &row.division, &row.displayName, &row.placeName, &row.payroll, kAllStarTeamType, kFreeAgentTeamType);
    while (scan.Next())
        teams.push_back(row);
    DB_TRY(AllowNoRow(scan.Result()));
    // The skivors are looked up in a second pass, after the scan has ended, with one query for
    // each team.
    for (TeamReport& team : teams) {
        std::string skivor;
        // NoRow is no failure here: a team without a head skivor keeps "None".
        const DbResult head =
            DbExec("select CLNA into ? from SKVR where TGID = ? and COPS = ?"_q, &skivor, team.team, kHeadSkivorPost);
        if (head == DbResult::Ok && !skivor.empty())
            team.skivor = skivor;
        else if (head != DbResult::NoRow)
            return head;
    }
    return DbResult::Ok;
}

/// OFRG as a byte; the reports are written, as plain text, when it can't be read.
int32_t ReportsOption()
{
    constexpr int32_t kUnreadOption = 1;
    constexpr int32_t kByte = 0xFF;
    // Only the low byte counts: 258 (0x102) gives 2 and so HTML, while 256 gives 0 and turns the
    // reports off.
    return DbSelectOneValue(DbTableList(kSettingsDb, kGameOptions), {}, "OFRG"_cc).value_or(kUnreadOption) & kByte;
}

/// Keeps the busy indicator up over the run with its own text, and gives back what was up before.
class BusyWhileWriting {
public:
    BusyWhileWriting()
    {
        // The text has to be fetched before the indicator is lowered and raised again with the new
        // one.
        if (Screens().UiBusyActive()) {
            saved_ = Screens().UiBusyText();
            Screens().UiBusyLower();
        }
        Screens().UiBusyRaise("Writing Franchise Reports");
    }
    ~BusyWhileWriting()
    {
        // Runs on every way out of the scope. With nothing saved the indicator simply stays down.
        Screens().UiBusyLower();
        if (saved_)
            Screens().UiBusyRaise(*saved_);
    }
    // A copy would lower the indicator a second time when it is destroyed.
    BusyWhileWriting(const BusyWhileWriting&) = delete;
    BusyWhileWriting& operator=(const BusyWhileWriting&) = delete;

private:
    // Empty when no indicator was up, which differs from one that was up with an empty text.
    std::optional<std::string> saved_;
};

}  // namespace

// Option 0 writes nothing and is Ok, 2 writes HTML, and any other value writes plain text.
DbResult FranchiseReportsWrite(int32_t season, int32_t week, WeekType type)
{
    const int32_t option = ReportsOption();
    if (option == 0)
        return DbResult::Ok;
    std::string directory;
    // A folder setting that can't be read does not stop the run; an empty folder is handed on with
    // each file.
    if (SettingsReadText(kGameOptions, "OFRD"_cc, directory) != DbResult::Ok)
        directory.clear();
    const ReportContext context{
        season,   week, type, option == kHtmlReports ? kFranchiseLogHtml : kFranchiseLogText, option == kHtmlReports,
        directory};

    std::vector<TeamReport> teams;
    // A failure returned here ends the run before any file is written, the league page included.
    DB_TRY(ReportTeamCursorOpen(teams));
    // A file that fails is lost alone: the others are still written, and the first failure is told.
    DbResult result = DbResult::Ok;
    {
        // Optional, so that the indicator is raised only when there are team logs to write. The
        // enclosing block ends its life once the league page is done.
        std::optional<BusyWhileWriting> busy;
        if (!teams.empty())
            busy.emplace();
        // The writer is called as an argument and so runs for every team, even after an earlier
        // failure.
        for (const TeamReport& team : teams)
            result = FirstFailure(result, FranchiseLogWrite(context, team));
        result = FirstFailure(result, LeagueStandingsReportWrite(context));
    }
    return result;
}

}  // namespace franchise
