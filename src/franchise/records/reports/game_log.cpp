// The game log of a finished game: its settings, the score by quarter from the quarter-score rows, and both teams'
// statistics. Team names reach the file name only through ReportSafeFileName.
#include "franchise/records/reports/game_log.h"

#include "core/real24.h"
#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "franchise/records/reports/report_blocks.h"
#include "franchise/records/reports/report_sink.h"
#include "pending/match.h"

#include <array>
#include <ctime>

namespace franchise {

namespace {

// Writes the log of the game in GINF and keeps the points by quarter that its score table needs.
// The match binds its readings through SetFieldMatchReadings; MatchQuarterScoresRecord turns the
// running scores into TWQS rows, and GameLogWrite later adds those rows up in BoxScoreWrite. The
// rows must therefore be recorded before the log is written, or the table lacks their points. The
// bound readings and the armed flag are the state kept between calls; the options are read anew
// each time.
constexpr uint32_t kLogBytes = 4096;
constexpr int32_t kYearOfSeasonZero = 2005;
// Compared both with the clock of the match and with the quarter stored in GINF.
constexpr int32_t kGameOverQuarter = 6;
constexpr int32_t kQuarters = 4;
constexpr int32_t kFranchiseMode = 1;
constexpr size_t kRuleLength = 60;
constexpr std::string_view kVersion = "1.0";

enum class LogMode : int32_t { Off = 0, Text = 1, Html = 2 };

/// The sliders of the game options: the user's side's settings run from the first human one in this order, the
/// computer's from the first computer one.
constexpr int32_t kFirstHumanSlider = 16;
// Label i belongs to settings 16 + i and 31 + i: "Interceptions", at index 7, shows settings 23
// and 38. The 15 human settings end at 30, right before the computer's first, so a sixteenth label
// would read setting 31 as a human one.
constexpr int32_t kFirstComputerSlider = 31;
constexpr std::array<std::string_view, 15> kSliderLabels{
    "QB Accuracy",
    "Pass Blocking",
    "Receiver Catching",
    "Running Ability",
    "Offensive line Run Blocking",
    "Defensive Awareness",
    "Defensive line Knockdowns",
    "Interceptions",
    "Defensive Break Blocks",
    "Tackling",
    "Fieldgoal Length",
    "Fieldgoal Accuracy",
    "Punt Length",
    "Punt Accuracy",
    "Kickoff Length",
};
// Only the low 16 bits of a setting are printed, as an unsigned number: -1 would show as 65535.
constexpr uint32_t kSliderMask = 0xffff;

constexpr std::array<std::string_view, 4> kSkillLevels{"Rookie", "Pro", "All Ace", "All Brastow"};
constexpr std::array<std::string_view, 4> kForecasts{"Fair", "Windy", "Rain", "Snow"};
/// The weather record keeps the wind from 0 to 1; the log tells it in miles an hour.
constexpr float kWindMph = 20.0f;

int32_t Option(FourCc field)
{
    return SettingsReadInt(kGameOptions, field);
}

// A team that can't be read gives an empty name, and the log goes on with a blank in its place.
std::string Name(TeamId team)
{
    std::string name;
    if (DbExec("select TDNA into ? from TEAM where TGID = ?"_q, &name, team) != DbResult::Ok)
        name.clear();
    return name;
}

/// "hhmm" of the local time of day.
std::string TimeOfDayDigits()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return "0000";  // the clock could not be read as a time of day
    // Four digits and the closing zero fit with room to spare. Five past two in the afternoon
    // gives "1405".
    std::array<char, 8> text{};
    if (std::strftime(text.data(), text.size(), "%H%M", &local) == 0)
        return "0000";  // the clock could not be read as a time of day
    return text.data();
}

// The time is taken as the log is written, not from the game.
std::string GameTimeText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return "unknown time";
    std::array<char, 32> text{};
    if (std::strftime(text.data(), text.size(), "%a %b %e %H:%M:%S %Y", &local) == 0)
        return "unknown time";  // the date did not fit: better no time than a cut one
    return text.data();
}

/// The match on the field, as it binds itself.
FieldMatchReadings fieldMatch;

// The 0 of an unbound match never equals the game-over quarter, so MatchQuarterScoresRecord then
// writes nothing.
int32_t FieldClockQuarter()
{
    return fieldMatch.clockQuarter != nullptr ? fieldMatch.clockQuarter() : 0;
}

// This is the running total at the end of the quarter, not the points made in it.
int32_t FieldScoreAfterQuarter(int32_t side, int32_t quarter)
{
    return fieldMatch.scoreAfterQuarter != nullptr ? fieldMatch.scoreAfterQuarter(side, quarter) : 0;
}

void WeatherWrite()
{
    const std::optional<GameWeatherFigures> figures =
        fieldMatch.weather != nullptr ? fieldMatch.weather() : std::nullopt;
    if (!figures) {
        ReportPutText("Weather information is unavailable\n\n");
        return;
    }
    const GameWeatherFigures& weather = *figures;
    // A forecast that can't be read becomes -1, which fails the range check like any unknown code.
    // The line is then printed with nothing after "Forecast:".
    const int32_t forecast = DbValueOr(-1, "select GWTH from GINF"_q);
    const std::string_view shown = forecast >= 0 && forecast < std::ssize(kForecasts)
                                       ? kForecasts[static_cast<size_t>(forecast)]
                                       : std::string_view{};
    ReportPutText("Weather\n");
    ReportPrintf("Forecast: %s\n", std::string(shown).c_str());
    // The fraction is cut, not rounded: a wind of 0.33 makes 6.6 and prints as 6.
    ReportPrintf("Wind: %d mph\n", core::TruncateTo(weather.windSpeed * kWindMph));
    ReportPrintf("Temp: %d degrees\n\n", static_cast<int32_t>(weather.temperature));
}

struct Sides {
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    std::string homeName;
    std::string awayName;
    int32_t homeScore = 0;
    int32_t awayScore = 0;
    int32_t quarter = 0;
    int32_t game = 0;
};

// Adds the game's TWQS rows into five columns and prints the away team first. FINAL comes from the
// scores in sides, not from the sum of the columns. Names are printed as given, so the caller
// escapes them for HTML. A game without rows gets a table of zeros.
DbResult BoxScoreWrite(const Sides& sides)
{
    // Quarters 1..4 and every period after them as overtime.
    std::array<int32_t, kQuarters + 1> home{};
    std::array<int32_t, kQuarters + 1> away{};
    int32_t period = 0;
    int32_t h = 0;
    int32_t a = 0;
    DbScan periods("select GQTR into ?, GHSC into ?, GASC into ? from TWQS where SGNM = ?"_q, &period, &h, &a,
                   sides.game);
    while (periods.Next()) {
        // A period of 0 would give index -1, which turns into a huge value as size_t and falls
        // outside the arrays.
        if (period < 1)
            continue;
        // Period 3 goes to slot 2; periods 5 and 7 both go to slot 4, the overtime column. Rows
        // that share a slot add up.
        const auto slot = static_cast<size_t>(std::min(period, kQuarters + 1) - 1);
        home[slot] += h;
        away[slot] += a;
    }
    ReportPrintf("%-16s %4s %4s %4s %4s %4s %10s\n", "Team", "Q1", "Q2", "Q3", "Q4", "OT", "FINAL");
    ReportPrintf("%-16s %4d %4d %4d %4d %4d %10d\n", sides.awayName.c_str(), away[0], away[1], away[2], away[3],
                 away[4], sides.awayScore);
    ReportPrintf("%-16s %4d %4d %4d %4d %4d %10d\n", sides.homeName.c_str(), home[0], home[1], home[2], home[3],
                 home[4], sides.homeScore);
    return AllowNoRow(periods.Result());
}

// Tries three names in turn: the season path for a franchise game with the franchise reports on,
// the fixed "gamelog" if OGLF is set, or else the teams with the time of day. A franchise game
// whose season row can't be read falls through to the other two.
std::string LogName(const Sides& sides)
{
    if (SettingsReadInt(kGameOptions, "OFRG"_cc) != 0 && DbValueOr(0, "select MTYP from MOIN"_q) == kFranchiseMode) {
        int32_t season = 0;
        int32_t week = 0;
        WeekType type = WeekType::Regular;
        if (DbExec("select SEYR into ?, SEWN into ?, SEWT into ? from SEAI"_q, &season, &week, &type) == DbResult::Ok)
            return GameLogSeasonName(sides.homeName, sides.awayName, season, week, type);
    }
    if (Option("OGLF"_cc) != 0)
        return "gamelog";
    // Two games of the same teams logged at the same hour and minute get the same name.
    return ReportSafeFileName(sides.awayName + " at " + sides.homeName + " - " + TimeOfDayDigits());
}

}  // namespace

// The result points into constant text, so it stays valid after the call.
std::string_view SkillLevelName()
{
    const int32_t level = Option("OSLE"_cc);
    return level >= 0 && level < static_cast<int32_t>(kSkillLevels.size()) ? kSkillLevels[static_cast<size_t>(level)]
                                                                           : std::string_view{};
}

// The option counts from 0: a stored 4 means "5 minute(s)".
std::string QuarterLengthText()
{
    return std::to_string(Option("OQLN"_cc) + 1) + " minute(s)";
}

// With OFRF at 0, season 3 and week 4 of the regular season give "2008/Regular Season/Week 5/" and
// then "away at home" made safe. Only that last part passes through ReportSafeFileName; the
// folders are built from numbers and fixed words.
std::string GameLogSeasonName(std::string_view home, std::string_view away, int32_t season, int32_t week, WeekType type)
{
    std::string name;
    if (Option("OFRF"_cc) == 0)
        name = std::to_string(season + kYearOfSeasonZero) + "/";
    name += type == WeekType::Preseason ? "Preseason/" : "Regular Season/";
    name += "Week " + std::to_string(week + 1) + "/";
    name += ReportSafeFileName(std::string(away) + " at " + std::string(home));
    return name;
}

namespace {

struct QuarterScoreState {
    bool armed = false;
};

QuarterScoreState quarterScores;

constexpr int32_t kOvertimeQuarter = 5;
constexpr int32_t kHomeSide = 0;
constexpr int32_t kAwaySide = 1;

}  // namespace

// Any value but 0 turns the log on. One that is neither 0 nor 2, such as 3, gives a text log,
// because only 2 is compared for HTML.
bool GameLogEnabled()
{
    return !pending::PracticeDrillActive() && static_cast<LogMode>(Option("OGLG"_cc)) != LogMode::Off;
}

void MatchQuarterScoresArm()
{
    quarterScores.armed = true;
}

bool MatchQuarterScoresArmed()
{
    return quarterScores.armed;
}

// Replaces all three readings at once; a default FieldMatchReadings unbinds the match. Each
// pointer is checked before its use, so a match may leave some of them null.
void SetFieldMatchReadings(const FieldMatchReadings& readings)
{
    fieldMatch = readings;
}

// Does not ask whether the scores were armed; that is left to the caller through
// MatchQuarterScoresArmed, which has to be asked first, as this call clears the flag.
DbResult MatchQuarterScoresRecord()
{
    // Cleared before anything can return, so that an unfinished game or a failed query also leaves
    // the flag down.
    quarterScores.armed = false;
    int32_t game = 0;
    int32_t overtime = 0;
    // The clock is checked first, so an unfinished game runs no query. A GINF row that can't be
    // read counts as nothing to record, not as a failure.
    if (FieldClockQuarter() != kGameOverQuarter ||
        DbExec("select SGNM into ?, GFOT into ? from GINF"_q, &game, &overtime) != DbResult::Ok)
        return DbResult::Ok;  // only a game played to its end has a score by quarter
    for (int32_t quarter = 1; quarter <= kOvertimeQuarter; ++quarter) {
        // The match stored this quarter's row as the quarter ended: a second row would count its points twice.
        int32_t stored = 0;
        DB_TRY(DbExec("select count(*) into ? from TWQS where SGNM = ? and GQTR = ?"_q, &stored, game, quarter));
        if (stored != 0)
            continue;
        int32_t home = FieldScoreAfterQuarter(kHomeSide, quarter);
        int32_t away = FieldScoreAfterQuarter(kAwaySide, quarter);
        // An unplayed overtime still gets its row, with 0 points for both sides, whatever the
        // match reports for quarter 5.
        const bool overtimeUnplayed = quarter == kOvertimeQuarter && overtime == 0;
        if (overtimeUnplayed) {
            home = 0;
            away = 0;
        } else if (quarter > 1) {
            // The readings are running totals, so the total before is taken off: 7 after the first
            // quarter and 10 after the second store 3 for the second. Overtime is taken against
            // quarter 4 in the same way.
            home -= FieldScoreAfterQuarter(kHomeSide, quarter - 1);
            away -= FieldScoreAfterQuarter(kAwaySide, quarter - 1);
        }
        // A failure here leaves the rows already inserted in place; a later call would find them
        // and skip those quarters.
        DB_TRY(DbExec("insert into TWQS set GHSC = ?, GASC = ?, GQTR = ?, SGNM = ?"_q, static_cast<int16_t>(home),
                      static_cast<int16_t>(away), quarter, game));
    }
    return DbResult::Ok;
}

// Gathers the names and scores, prints the log into a sink and saves it. From the creation of the
// sink to its destruction nothing returns early: failures wait in result, and the file is saved
// even when some of its tables failed.
DbResult GameLogWrite()
{
    if (!GameLogEnabled())
        return DbResult::Ok;
    const auto mode = static_cast<LogMode>(Option("OGLG"_cc));
    // A game row that can't be read still gives its log, of teams 0 and with nothing known of the game.
    Sides sides;
    if (DbExec("select GHTG into ?, GATG into ?, GHSC into ?, GASC into ?, GQTR into ?, SGNM into ? from GINF"_q,
               &sides.home, &sides.away, &sides.homeScore, &sides.awayScore, &sides.quarter,
               &sides.game) != DbResult::Ok)
        sides = {.home = 0, .away = 0};
    sides.homeName = Name(sides.home);
    sides.awayName = Name(sides.away);

    const int32_t sink = ReportSinkCreate(kLogBytes, mode == LogMode::Html);
    if (sink == kNoReportSink)
        return DbResult::OutOfMemory;
    const bool html = mode == LogMode::Html;
    // Follows the mode of this log, and is used for names printed in it but not for the file name.
    const auto shown = [html](const std::string& text) { return html ? HtmlEscape(text) : text; };

    ReportHtmlOpen(HtmlTag::Pre);
    ReportPrintf("VELMORANT  PC v%s Game Log - %s at %s\n", std::string(kVersion).c_str(),
                 shown(sides.awayName).c_str(), shown(sides.homeName).c_str());
    ReportPrintf("Game Time: %s\n", GameTimeText().c_str());
    ReportPrintf("Skill Level: %s\n", std::string(SkillLevelName()).c_str());
    ReportPrintf("Quarter Length: %s\n", QuarterLengthText().c_str());
    ReportPrintf("\n%-30s %5s %5s\n", "Slider", "Human", "CPU");
    for (size_t i = 0; i < kSliderLabels.size(); ++i) {
        const auto offset = static_cast<int32_t>(i);
        const auto human = static_cast<uint32_t>(GetGameSetting(static_cast<Setting>(kFirstHumanSlider + offset)));
        const auto computer =
            static_cast<uint32_t>(GetGameSetting(static_cast<Setting>(kFirstComputerSlider + offset)));
        ReportPrintf("%-30s %5u %5u\n", std::string(kSliderLabels[i]).c_str(), human & kSliderMask,
                     computer & kSliderMask);
    }
    ReportPutChar('\n');
    WeatherWrite();

    // A second copy holds the escaped names for printing, while sides keeps the raw ones for the
    // file name.
    Sides named = sides;
    named.homeName = shown(sides.homeName);
    named.awayName = shown(sides.awayName);
    DbResult result = BoxScoreWrite(named);
    // Uses the quarter stored in GINF, not the clock. When that row could not be read the quarter
    // is 0, so the line is printed then too.
    if (sides.quarter != kGameOverQuarter)
        ReportPutText("\nGame was not completed.\n");
    ReportPutChar('\n');

    ReportPrintf("%-30s %10s %10s\n", "Game Statistics:", named.awayName.c_str(), named.homeName.c_str());
    const DbResult stats = TeamStatRowsWrite(GameTeamStatRows(), sides.home, sides.away, true);
    result = result != DbResult::Ok ? result : stats;
    // The home team's tables come first here, unlike the score table. A failure for one team does
    // not keep the other's tables out.
    for (const auto& [team, name] : {std::pair{sides.home, named.homeName}, {sides.away, named.awayName}}) {
        ReportPrintf("\nIndividual Stats: %s\n", name.c_str());
        const DbResult players = PlayerStatTablesWrite(team, 0, StatReportScope::Game);
        result = result != DbResult::Ok ? result : players;
    }
    ReportPutText("\nGame Log Ends\n");
    ReportPutText(std::string(kRuleLength, '-'));
    ReportPutChar('\n');
    ReportHtmlClose();

    std::string directory;
    if (SettingsReadText(kGameOptions, "OGLD"_cc, directory) != DbResult::Ok)
        directory.clear();
    // LogName takes the raw names from sides: the escaped ones would put HTML entities into the
    // file name.
    const int32_t saved = ReportSinkSaveIn(sink, html ? kGameLogHtml : kGameLogText, directory, LogName(sides));
    ReportSinkDestroy(sink);
    // A failed table is reported ahead of a failed save, as it came first.
    if (result != DbResult::Ok)
        return result;
    return saved == 0 ? DbResult::Ok : DbResult::StreamFailure;
}

}  // namespace franchise
