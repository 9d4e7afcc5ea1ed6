// Team statistics lines and division standings for the reports. Team names inside links are escaped; a link's
// target is the team's safe file name.
#include "franchise/records/reports/report_blocks.h"

#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "franchise/records/reports/game_log.h"
#include "franchise/records/reports/report_sink.h"
#include "franchise/season/calendar.h"
#include "franchise/season/hooks.h"

#include <array>
#include <string>

namespace franchise {

namespace {

using K = TeamStatKind;
constexpr FourCc kNone{};
constexpr double kHundred = 100.0;
constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kStandingsWidth = 86;
constexpr size_t kShownNameWidth = 20;
// The stored percentage is in thousandths: 563 is shown as 0.563.
constexpr double kPerMille = 0.001;
constexpr int32_t kFirstConference = 0;

// The values are those of TMPS in the team's row; another number there puts no letter before the
// name.
enum class ClinchMark : int32_t { Playoffs = 2, Division = 3, HomeField = 4 };

// A row names up to three fields by code. Percent is the first of the second, SumPercent is the
// first two together of the third, Average is the first per second, and Count and Clock use the
// first alone. The End row closes the list and must stay last, since writing stops at it and
// SeasonRows copies the last row as its own end.
constexpr std::array kGameRows{
    TeamStatRow{K::Count, "ts1d"_cc, kNone, kNone, "First Downs"},
    TeamStatRow{K::Count, "ts3c"_cc, kNone, kNone, "Third Down Conversions"},
    TeamStatRow{K::Count, "ts3d"_cc, kNone, kNone, "Third Downs"},
    TeamStatRow{K::Percent, "ts3c"_cc, "ts3d"_cc, kNone, "Third Down Percentage"},
    TeamStatRow{K::Count, "ts4c"_cc, kNone, kNone, "Forth Down Conversions"},
    TeamStatRow{K::Count, "ts4d"_cc, kNone, kNone, "Fourth Downs"},
    TeamStatRow{K::Percent, "ts4c"_cc, "ts4d"_cc, kNone, "Fourth Down Percentage"},
    TeamStatRow{K::Count, "ts2c"_cc, kNone, kNone, "Two Pt Conversions Made"},
    TeamStatRow{K::Count, "ts2a"_cc, kNone, kNone, "Two Pt Conversions Attempted"},
    TeamStatRow{K::Percent, "ts2c"_cc, "ts2a"_cc, kNone, "Two Pt Conversion Percentage"},
    TeamStatRow{K::Count, "tsoz"_cc, kNone, kNone, "Offense Redzone Num"},
    TeamStatRow{K::Count, "tsot"_cc, kNone, kNone, "Offense Redzone TDs"},
    TeamStatRow{K::Count, "tsof"_cc, kNone, kNone, "Offense Redzone FGs"},
    TeamStatRow{K::SumPercent, "tsot"_cc, "tsof"_cc, "tsoz"_cc, "Offense Redzone Percentage"},
    TeamStatRow{K::Count, "tsra"_cc, kNone, kNone, "Rushing Attempts"},
    TeamStatRow{K::Count, "tsor"_cc, kNone, kNone, "Rushing Yards"},
    TeamStatRow{K::Average, "tsor"_cc, "tsra"_cc, kNone, "Rushing Average"},
    TeamStatRow{K::Count, "tsrt"_cc, kNone, kNone, "Rushing TDs"},
    TeamStatRow{K::Count, "tsop"_cc, kNone, kNone, "Passing Yards"},
    TeamStatRow{K::Count, "tspc"_cc, kNone, kNone, "Passing Completions"},
    TeamStatRow{K::Count, "tspa"_cc, kNone, kNone, "Passing Attempts"},
    TeamStatRow{K::Percent, "tspc"_cc, "tspa"_cc, kNone, "Completion Percentage"},
    TeamStatRow{K::Average, "tsop"_cc, "tspa"_cc, kNone, "Passing Average"},
    TeamStatRow{K::Count, "tsPt"_cc, kNone, kNone, "Passing TDs"},
    TeamStatRow{K::Count, "tspi"_cc, kNone, kNone, "Offensive Pass Interceptions"},
    TeamStatRow{K::Count, "tsoy"_cc, kNone, kNone, "TOTAL OFFENSE"},
    TeamStatRow{K::Count, "tsDi"_cc, kNone, kNone, "Defensive Pass Interceptions"},
    TeamStatRow{K::Count, "tspr"_cc, kNone, kNone, "Punt Return Yards"},
    TeamStatRow{K::Count, "tskr"_cc, kNone, kNone, "Kick Return Yards"},
    TeamStatRow{K::Count, "tspu"_cc, kNone, kNone, "Punts"},
    TeamStatRow{K::Average, "tsPd"_cc, "tspu"_cc, kNone, "Punt Avg"},
    TeamStatRow{K::Count, "tsfu"_cc, kNone, kNone, "Fumbles"},
    TeamStatRow{K::Count, "tsfl"_cc, kNone, kNone, "Fumbles Lost"},
    TeamStatRow{K::Count, "tspe"_cc, kNone, kNone, "Penalties"},
    TeamStatRow{K::Count, "tsPy"_cc, kNone, kNone, "Penalty Yds"},
    TeamStatRow{K::Count, "tsga"_cc, kNone, kNone, "Turnovers"},
    TeamStatRow{K::Clock, "tspt"_cc, kNone, kNone, "TIME OF POSSESSION"},
    TeamStatRow{K::End, kNone, kNone, kNone, ""},
};

// Each label must be spelled exactly as in kGameRows, since the text is the key. One that matches
// no row would leave a counted row without name or code, printed as a blank label and 0.
constexpr std::array kSeasonLabels{
    "First Downs",
    "Third Down Conversions",
    "Third Downs",
    "Third Down Percentage",
    "Forth Down Conversions",
    "Fourth Downs",
    "Fourth Down Percentage",
    "Two Pt Conversions Made",
    "Two Pt Conversions Attempted",
    "Two Pt Conversion Percentage",
    "Offense Redzone Num",
    "Offense Redzone TDs",
    "Offense Redzone FGs",
    "Offense Redzone Percentage",
    "Rushing Yards",
    "Rushing TDs",
    "Passing Yards",
    "Passing TDs",
    "Offensive Pass Interceptions",
    "TOTAL OFFENSE",
    "Defensive Pass Interceptions",
    "Fumbles Lost",
    "Penalties",
    "Penalty Yds",
    "Turnovers",
};

/// The season's rows are the game's, picked by label in the season's order.
consteval std::array<TeamStatRow, kSeasonLabels.size() + 1> SeasonRows()
{
    std::array<TeamStatRow, kSeasonLabels.size() + 1> rows{};
    for (size_t i = 0; i < kSeasonLabels.size(); ++i) {
        for (const TeamStatRow& row : kGameRows) {
            if (row.label == kSeasonLabels[i])
                rows[i] = row;
        }
    }
    rows.back() = kGameRows.back();
    return rows;
}
constexpr auto kSeasonRows = SeasonRows();

struct StatValue {
    bool counted = true;
    int32_t count = 0;
    std::string text;
};

// A team without a row in the table has 0 and no failure, so a report can be written before any
// statistics exist. Other failures are passed on, also with 0. An unused operand is answered with
// 0 before any query is made.
DbResult ReadStat(FourCc table, FourCc code, TeamId team, int32_t& value)
{
    value = 0;
    if (code == kNone)
        return DbResult::Ok;
    const DbResult read = DbExec("select ? into ? from ? where TGID = ?"_q, code, &value, table, team);
    if (read != DbResult::Ok)
        value = 0;
    return read == DbResult::NoRow ? DbResult::Ok : read;
}

std::string Formatted(const char* format, double value)
{
    std::array<char, 32> text{};
    (void)std::snprintf(text.data(), text.size(), format, value);
    return text.data();
}

// All three operands are read even when the first fails, and the earliest failure is returned,
// with 0 standing in for what could not be read. Examples: 5 of 12 gives 41.7%, 3 and 1 of 5 give
// 80.0%, 130 by 30 gives 4.3, and 1865 seconds give 31:05. A divisor of 0 gives 0.0 and is never
// divided by.
DbResult Value(const TeamStatRow& row, FourCc table, TeamId team, StatValue& out)
{
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    DbResult first = ReadStat(table, row.first, team, a);
    const DbResult second = ReadStat(table, row.second, team, b);
    const DbResult third = ReadStat(table, row.third, team, c);
    first = first != DbResult::Ok ? first : second != DbResult::Ok ? second : third;
    out.counted = row.kind == K::Count;
    out.count = a;
    switch (row.kind) {
    case K::Percent:
        out.text = Formatted("%.1f%%", b == 0 ? 0.0 : a * kHundred / b);
        break;
    case K::SumPercent:
        out.text = Formatted("%.1f%%", c == 0 ? 0.0 : (a + b) * kHundred / c);
        break;
    case K::Average:
        out.text = Formatted("%.1f", b == 0 ? 0.0 : static_cast<double>(a) / b);
        break;
    case K::Clock: {
        std::array<char, 32> text{};
        (void)std::snprintf(text.data(), text.size(), "%02d:%02d", a / kSecondsPerMinute, a % kSecondsPerMinute);
        out.text = text.data();
        break;
    }
    default:
        break;
    }
    return first;
}

std::string Record(int32_t wins, int32_t losses)
{
    return std::to_string(wins) + "-" + std::to_string(losses);
}

struct StandingsLine {
    std::string name;
    int32_t wins = 0, losses = 0, ties = 0, percent = 0, pointsFor = 0, pointsAgainst = 0;
    int32_t homeWins = 0, homeLosses = 0, roadWins = 0, roadLosses = 0;
    int32_t confWins = 0, confLosses = 0, otherWins = 0, otherLosses = 0, divWins = 0, divLosses = 0;
    int32_t streak = 0, mark = 0, conference = 0;
};

// Season numbers count from 0, so season 3 is 2008.
constexpr int32_t kYearOfSeasonZero = 2005;
constexpr int32_t kDaysPerWeek = 7;
constexpr int32_t kLastDayOffset = 6;
constexpr int32_t kMinutesPerHour = 60;
constexpr int32_t kNoon = 12;
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The week's base day is the preseason or kickoff day plus seven days a week, with weeks counted
// from 0. An offset of 1 to 6 moves on from there; others are ignored. With a kickoff on day 250,
// week 2 and offset 3 give day 267.
std::string DateText(int32_t season, WeekType type, int32_t week, int32_t dayOffset)
{
    const int32_t year = season + kYearOfSeasonZero;
    int32_t day = (type == WeekType::Preseason ? CalPreseasonDay(year) : CalKickoffDay(year)) + kDaysPerWeek * week;
    if (dayOffset >= 1 && dayOffset <= kLastDayOffset)
        day += dayOffset;
    const MonthDay date = CalDayOfYearToMonthDay(day);
    const std::string_view month =
        date.month >= 1 && date.month <= static_cast<int32_t>(kMonths.size()) ? kMonths[date.month - 1] : "";
    return std::string(month) + " " + std::to_string(date.day);
}

// Minutes count from midnight. 780 gives 1:00pm, while 0 and 720 both come out as hour 0 and are
// shown as 12:00am and 12:00pm.
std::string KickoffText(int32_t minutes)
{
    const int32_t hour = minutes / kMinutesPerHour;
    int32_t shown = hour < kNoon ? hour : hour - kNoon;
    shown = shown == 0 ? kNoon : shown;
    std::array<char, 16> text{};
    (void)std::snprintf(text.data(), text.size(), "%d:%02d%s", shown, minutes % kMinutesPerHour,
                        hour < kNoon ? "am" : "pm");
    return text.data();
}

// The team's own score comes first, whether it was home or away, so a 17-24 home loss reads Lost
// 17-24 for the home team and Won 24-17 for the visitor. A status that is neither a tie nor this
// team's win is written as lost, so only final games may be passed.
std::string ResultText(GameStatus status, bool home, int32_t homeScore, int32_t awayScore)
{
    const int32_t own = home ? homeScore : awayScore;
    const int32_t other = home ? awayScore : homeScore;
    std::array<char, 32> text{};
    const bool won = (status == GameStatus::AwayWon && !home) || (status == GameStatus::HomeWon && home);
    if (status == GameStatus::Tied)
        (void)std::snprintf(text.data(), text.size(), "Tied %d-%d", homeScore, awayScore);
    else
        (void)std::snprintf(text.data(), text.size(), won ? "Won  %d-%d" : "Lost %d-%d", own, other);
    return text.data();
}

}  // namespace

// Writes one line a week: a bye, the kickoff time of a game still to come, or the result of a
// final one. A database failure ends the schedule where it stands, and weeks has been set by then,
// unless it was the count itself that could not be read.
DbResult ScheduleWrite(TeamId team, int32_t season, WeekType type, int32_t& weeks)
{
    weeks = 0;
    DB_TRY(DbExec(type == WeekType::Preseason ? "select SBRW into ? from SEAI"_q : "select SERW into ? from SEAI"_q,
                  &weeks));
    ReportPrintf("%-4s  %-7s  %-18s  %-15s\n", "WEEK", "DATE", "OPPONENT", "TIME/RESULT");
    std::string logFolder;
    // Without the folder setting the schedule is still written; the name of the folder is just
    // empty in the search for logs.
    if (SettingsReadText(kGameOptions, "OGLD"_cc, logFolder) != DbResult::Ok)
        logFolder.clear();
    for (int32_t week = 0; week < weeks; ++week) {
        GameStatus status = GameStatus::Empty;
        int32_t kickoff = 0;
        int32_t dayOffset = 0;
        TeamId home = kNoTeam;
        TeamId away = kNoTeam;
        int32_t homeScore = 0;
        int32_t awayScore = 0;
        const DbResult game =
            DbExec("select GSTA into ?, GTOD into ?, GDAT into ?, GHTG into ?, GATG into ?, "
                   "GHSC into ?, GASC into ? from SCHD where SEWT = ? and SEWN = ? and "
                   "(GHTG = ? or GATG = ?)"_q,
                   &status, &kickoff, &dayOffset, &home, &away, &homeScore, &awayScore, type, week, team, team);
        // No game with the team on either side in this week is a bye, not a failure.
        if (game == DbResult::NoRow) {
            ReportPrintf("%-4d  %-7s  %-18s  %-15s\n", week + 1, "n/a", "BYE", "n/a");
            continue;
        }
        DB_TRY(game);
        const bool atHome = home == team;
        std::string opponent;
        DB_TRY(AllowNoRow(DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &opponent, atHome ? away : home)));
        const std::string date = DateText(season, type, week, dayOffset);
        const std::string shown = ReportIsHtml() ? HtmlEscape(opponent) : opponent;
        // The word at and its blank take 3 characters, so the name gets 15 and both forms fill 18.
        if (atHome)
            ReportPrintf("%-4d  %-7s  %-18s  ", week + 1, date.c_str(), shown.c_str());
        else
            ReportPrintf("%-4d  %-7s  at %-15s  ", week + 1, date.c_str(), shown.c_str());
        if (!IsFinal(status)) {
            ReportPrintf("%-15s\n", KickoffText(kickoff).c_str());
            continue;
        }
        std::string homeName;
        std::string awayName;
        DB_TRY(AllowNoRow(DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &homeName, home)));
        DB_TRY(AllowNoRow(DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &awayName, away)));
        const std::string log = GameLogSeasonName(homeName, awayName, season, week, type);
        const bool linked = ReportIsHtml() && Shell().ReportFileExists(kGameLogHtml, logFolder, log);
        if (linked) {
            // From the Teams folder to the season part's week folders.
            ReportHtmlOpen(HtmlTag::Anchor, "href=\"../" + HtmlEscape(log.substr(log.find("Week "))) + ".html\"");
        }
        ReportPrintf("%-15s", ResultText(status, atHome, homeScore, awayScore).c_str());
        if (linked)
            ReportHtmlClose();
        ReportPutChar('\n');
    }
    return DbResult::Ok;
}

std::span<const TeamStatRow> GameTeamStatRows()
{
    return kGameRows;
}

std::span<const TeamStatRow> SeasonTeamStatRows()
{
    return kSeasonRows;
}

// Both teams' values for a row come from the same table, and a failed read counts as 0 while the
// rest of the rows are still written.
DbResult TeamStatRowsWrite(std::span<const TeamStatRow> rows, TeamId teamA, TeamId teamB, bool game)
{
    const FourCc table = game ? "TSGA"_cc : "TSSE"_cc;
    DbResult result = DbResult::Ok;
    for (const TeamStatRow& row : rows) {
        if (row.kind == K::End)
            break;
        StatValue a;
        StatValue b;
        const DbResult readA = Value(row, table, teamA, a);
        result = result != DbResult::Ok ? result : readA;
        if (teamB == kNoSecondTeam) {
            // The label is copied into a string because %s needs an ending zero, which a
            // string_view does not promise.
            if (a.counted)
                ReportPrintf("%-30s %10d\n", std::string(row.label).c_str(), a.count);
            else
                ReportPrintf("%-30s %10s\n", std::string(row.label).c_str(), a.text.c_str());
            continue;
        }
        const DbResult readB = Value(row, table, teamB, b);
        result = result != DbResult::Ok ? result : readB;
        if (a.counted)
            ReportPrintf("%-30s %10d %10d\n", std::string(row.label).c_str(), b.count, a.count);
        else
            ReportPrintf("%-30s %10s %10s\n", std::string(row.label).c_str(), b.text.c_str(), a.text.c_str());
    }
    return result;
}

// The letters are the prefixes that DivisionStandingsWrite puts before a name, so the two must be
// changed together.
void StandingsLegendWrite()
{
    ReportPutText("    x=Clinched playoff birth\n");
    ReportPutText("    y=Clinched divisional title\n");
    ReportPutText("    z=Clinched home-field advantage\n");
}

// Reads the division's teams in TSDS order and writes each as it is read. Nothing is written when
// the division's own row can't be read.
DbResult DivisionStandingsWrite(int32_t division, TeamId logTeam)
{
    std::string name;
    DB_TRY(DbExec("select DNAM into ? from DIVI where DGID = ?"_q, &name, division));
    ReportCenter(name, kStandingsWidth);
    ReportPutChar('\n');
    // The blank at the front stands over the mark of the log team. The 18 characters of TEAM and
    // the 2 blanks after it match kShownNameWidth in the rows.
    ReportPrintf("%s%-18s  %-4s %-6s %-4s %-5s  %-3s %-3s  %-4s %-4s  %-4s %-4s  %-3s  %-7s\n", " ", "TEAM", "WINS",
                 "LOSSES", "TIES", "PCT", "PF", "PA", "HOME", "ROAD", "DRV", "LMQ", "DIV", "STREAK");
    TeamId team = kNoTeam;
    StandingsLine s;
    // The scan writes into team and s on every step, so the pointers must follow the order of the
    // fields in the query, and both variables have to outlive it.
    DbScan teams(
        "select TGID into ?, TDNA into ?, TSWI into ?, TSLO into ?, TSTI into ?, TWPC into ?, TSPF into ?, TSPA into ?, "
        "tshw into ?, tshl into ?, tsaw into ?, tsal into ?, tscw into ?, tscl into ?, TNCW into ?, TNCL into ?, "
        "tsdw into ?, tsdl into ?, TSCS into ?, TMPS into ?, CGID into ? from TEAM where DGID = ? order by TSDS"_q,
        &team, &s.name, &s.wins, &s.losses, &s.ties, &s.percent, &s.pointsFor, &s.pointsAgainst, &s.homeWins,
        &s.homeLosses, &s.roadWins, &s.roadLosses, &s.confWins, &s.confLosses, &s.otherWins, &s.otherLosses, &s.divWins,
        &s.divLosses, &s.streak, &s.mark, &s.conference, division);
    while (teams.Next()) {
        // DRV and LMQ depend on the conference. With 8-4 in confWins and confLosses and 3-1 in the
        // other pair, a team of conference 0 shows 8-4 then 3-1, and a team of another conference
        // 3-1 then 8-4.
        const bool firstConference = s.conference == kFirstConference;
        const std::string drv = firstConference ? Record(s.confWins, s.confLosses) : Record(s.otherWins, s.otherLosses);
        const std::string lmq = firstConference ? Record(s.otherWins, s.otherLosses) : Record(s.confWins, s.confLosses);
        // A losing streak is stored as a negative number: -3 is shown as Lost 3, and 0 as Won 0.
        const std::string streak =
            s.streak >= 0 ? "Won " + std::to_string(s.streak) : "Lost " + std::to_string(-s.streak);
        // The prefix goes on a copy, because the link below is made from the bare name.
        std::string shown = s.name;
        switch (static_cast<ClinchMark>(s.mark)) {
        case ClinchMark::Playoffs:
            shown = "x-" + shown;
            break;
        case ClinchMark::Division:
            shown = "y-" + shown;
            break;
        case ClinchMark::HomeField:
            shown = "z-" + shown;
            break;
        }
        ReportPutChar(team == logTeam ? '*' : ' ');
        // Made a file name first and then escaped, since it stands inside a quoted attribute.
        const std::string file = HtmlEscape(ReportSafeFileName(s.name));
        ReportHtmlOpen(HtmlTag::Anchor,
                       logTeam == kLeaguePage ? "href=\"Teams/" + file + ".html\"" : "href=\"" + file + ".html\"");
        ReportPutText(ReportIsHtml() ? HtmlEscape(shown) : shown);
        ReportHtmlClose();
        // The blanks come after the closed link and are counted from the unescaped name: x- and a
        // name of 6 letters get 12. A name of 20 characters or more gets none.
        if (shown.size() < kShownNameWidth)
            ReportPutText(std::string(kShownNameWidth - shown.size(), ' '));
        ReportPrintf("%-4d %-6d %-4d %-1.3f  %-3d %-3d  %-4s %-4s  %-4s %-4s  %-3s  %-7s\n", s.wins, s.losses, s.ties,
                     s.percent * kPerMille, s.pointsFor, s.pointsAgainst, Record(s.homeWins, s.homeLosses).c_str(),
                     Record(s.roadWins, s.roadLosses).c_str(), drv.c_str(), lmq.c_str(),
                     Record(s.divWins, s.divLosses).c_str(), streak.c_str());
        // Assigning clears the fields in place, so the scan's pointers stay good and a field that
        // the next row leaves unset cannot show this team's value.
        s = StandingsLine{};
    }
    return AllowNoRow(teams.Result());
}

}  // namespace franchise
