// Game logs and franchise reports as files on disk: a simulated game's log agrees with the game's own rows, team
// names never leave the report folder, markup is escaped, and a file that cannot be written is reported.
#include "franchise/data/position_ids.h"
#include "franchise/data/settings/setting_codes.h"
#include "franchise/data/settings/settings.h"
#include "franchise/records/reports/franchise_reports.h"
#include "franchise/records/reports/game_log.h"
#include "franchise/records/reports/report_sink.h"
#include "franchise/season/hooks.h"
#include "support/franchise/franchise_fixture.h"
#include "support/franchise/sim_league.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace franchise {
namespace {

namespace fs = std::filesystem;

constexpr TeamId kHome = 1;
constexpr TeamId kAway = 2;

/// Writes each report below a temporary folder, as the file manager would, and refuses any path that leaves it.
struct FolderWriter final : ShellHooks {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folders.
    FolderWriter() : root(fs::temp_directory_path() / ("reports_" + std::to_string(::getpid())))
    {
        // Removes what an earlier process with the same id may have left; a missing folder is no
        // error here.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~FolderWriter() override { fs::remove_all(root); }

    int32_t SaveReportFile(uint32_t type, std::string_view directory, std::string_view name,
                           std::span<const char> bytes) override
    {
        // Refuses before it touches the disk, so a failed save leaves neither a file nor an entry
        // in written. A result of 0 means saved, 3 means refused.
        if (fail)
            return 3;
        const bool html = type == kGameLogHtml || type == kFranchiseLogHtml || type == kStatReportHtml;
        // Dots in the path are resolved as text before the containment check, without needing the
        // folders to exist. The extension is appended and not replaced, so a team name with a dot
        // in it stays whole.
        const fs::path path = (root / directory / name).lexically_normal().concat(html ? ".html" : ".txt");
        // Compares whole path elements, so reports_12 is not taken for the start of reports_123.
        // With root/Logs/../../x the path resolves to a sibling of root, the comparison stops
        // before root's end and the save is refused.
        const auto [end, _] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
        if (end != root.end())
            return 3;
        // The reports name nested season, week and team folders, and opening a file does not
        // create them.
        fs::create_directories(path.parent_path());
        // Binary mode keeps the reports' own line ends, which the tests search for as \r\n.
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        written.push_back(path);
        return out ? 0 : 3;
    }

    bool ReportFileExists(uint32_t type, std::string_view directory, std::string_view name) override
    {
        // Must choose the extension by the same rule as SaveReportFile, or a report would find no
        // file where one was saved and leave out its link.
        const bool html = type == kGameLogHtml || type == kFranchiseLogHtml || type == kStatReportHtml;
        return fs::exists((root / directory / name).lexically_normal().concat(html ? ".html" : ".txt"));
    }

    [[nodiscard]] static std::string Read(const fs::path& path)
    {
        // Binary again, so that carriage returns reach the tests on platforms that would translate
        // them.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Tests build their expected paths from this folder.
    fs::path root;
    // The accepted paths in the order they were saved; tests rely on that order to find the newest
    // file and the league page.
    std::vector<fs::path> written;
    // Set by a test to make each later save report an error.
    bool fail = false;
};

// Puts a FolderWriter in place of the shell for as long as the object lives. The writer is held by
// address, so it must outlive this object.
class BoundWriter {
public:
    explicit BoundWriter(FolderWriter& writer) : previous_(BoundHooks().shell)
    {
        // The writer is in place before the sinks start, and the destructor goes the other way:
        // the sinks shut down while the writer is still bound, then the earlier shell returns.
        BoundHooks().shell = &writer;
        ReportSinksInit(4);
    }
    ~BoundWriter()
    {
        ReportSinksShutdown();
        BoundHooks().shell = previous_;
    }

private:
    // The shell that was bound before, which may be null; it is not owned.
    ShellHooks* previous_;
};

/// The numbers that follow a label at the start of a line.
std::vector<std::string> Fields(const std::string& text, std::string_view label)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // A reverse search limited to position 0 is a test for the start of the line, so a label
        // in the middle of a line does not count. The first line that matches decides the result.
        if (line.rfind(label, 0) != 0)
            continue;
        // The label is cut off before the split, since it may contain blanks itself. A line such
        // as "Rushing Yards  120  98" gives 120 and 98, and a trailing carriage return is skipped
        // as white space.
        std::istringstream rest(line.substr(label.size()));
        std::vector<std::string> fields;
        for (std::string field; rest >> field;)
            fields.push_back(field);
        return fields;
    }
    // No such line gives an empty list, so callers check the size before they index.
    return {};
}

// Plays games in a small simulated league and compares the log files with the rows the simulation
// left behind. Each test sets names and options first, plays, and then calls GameLogWrite, which
// takes the current game from the tables.
class GameLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        league_.AddTeam({kHome, 70, 11});
        league_.AddTeam({kAway, 70, 12});
        // OGLG chooses the log's form: 0 writes none, 1 a text file and 2 an HTML page.
        league_.SetOption("OGLG"_cc, 1);
        league_.SetOption("OGLF"_cc, 0);
        // At 0 the log is named as a single game; a later test raises it to get the season
        // folders.
        league_.SetOption("OFRG"_cc, 0);
        // The two tackling settings differ so that swapped columns in the log would show.
        league_.SetOption("OHTA"_cc, 7);
        league_.SetOption("OATA"_cc, 9);
    }
    void Name(TeamId team, std::string_view name)
    {
        // TDNA is the name that the reports print and build their file names from.
        ASSERT_EQ(DbExec("update TEAM set TDNA = ? where TGID = ?"_q, std::string(name), team), DbResult::Ok);
    }
    void Play(uint64_t seed, int32_t game)
    {
        // The rows of the game before must go first, or its quarters and statistics would mix with
        // those of the new one.
        league_.ClearGame();
        league_.SetGame(kHome, kAway, 5, 17, game);
        ASSERT_EQ(league_.PlayGame(seed), DbResult::Ok);
    }

    test::SimLeague league_;
    FolderWriter writer_;
    // Declared after writer_, so it is built after it and destroyed before it; the sinks never
    // outlive the writer they use.
    BoundWriter bound_{writer_};
};

TEST_F(GameLogTest, OffMeansNoFileAndAnUnfinishedMatchKeepsNoQuarters)
{
    // A finished game is on hand, so the missing file below can only come from the option.
    Play(5, 1);
    league_.SetOption("OGLG"_cc, 0);
    EXPECT_FALSE(GameLogEnabled());
    // Being switched off counts as success, not as a failed write.
    ASSERT_EQ(GameLogWrite(), DbResult::Ok);
    EXPECT_TRUE(writer_.written.empty());

    // No match has run on the field to its end: arming and recording adds no quarter and disarms.
    const int32_t before = DbValueOr(-1, "select count(*) from TWQS"_q);
    MatchQuarterScoresArm();
    EXPECT_TRUE(MatchQuarterScoresArmed());
    // Recording clears the armed flag even when it has nothing to store, so a later match has to
    // be armed again.
    ASSERT_EQ(MatchQuarterScoresRecord(), DbResult::Ok);
    EXPECT_FALSE(MatchQuarterScoresArmed());
    EXPECT_EQ(DbValueOr(-1, "select count(*) from TWQS"_q), before);
}

TEST_F(GameLogTest, ASimulatedGamesLogShowsItsQuartersScoreAndTeamStatistics)
{
    Name(kHome, "Harbor Owls");
    Name(kAway, "Ridge Foxes");
    for (const uint64_t seed : {3u, 41u, 977u}) {
        // Gives the rounds different game numbers: 3, 6 and 4.
        const int32_t game = static_cast<int32_t>(seed % 7);
        Play(seed, game);
        // Drops the file of the round before, so that entry 0 is this game's log.
        writer_.written.clear();
        ASSERT_EQ(GameLogWrite(), DbResult::Ok);
        ASSERT_EQ(writer_.written.size(), 1u);
        const std::string log = FolderWriter::Read(writer_.written[0]);
        EXPECT_NE(log.find("Game Log - Ridge Foxes at Harbor Owls\r\n"), std::string::npos);
        EXPECT_EQ(log.find("Game was not completed."), std::string::npos);
        const std::vector<std::string> slider = Fields(log, "Tackling");
        ASSERT_EQ(slider.size(), 2u);
        EXPECT_EQ(slider[0], "7");  // the user's tackling
        EXPECT_EQ(slider[1], "9");  // the computer's

        int32_t homeScore = 0;
        int32_t awayScore = 0;
        ASSERT_EQ(DbExec("select GHSC into ?, GASC into ? from GINF"_q, &homeScore, &awayScore), DbResult::Ok);
        // A period without a row reads as 0 to 0, because the map creates missing entries filled
        // with zeros.
        std::map<int32_t, std::array<int32_t, 2>> periods;  // home, away by period; overtime all in 5
        int32_t period = 0;
        int32_t h = 0;
        int32_t a = 0;
        DbScan rows("select GQTR into ?, GHSC into ?, GASC into ? from TWQS"_q, &period, &h, &a);
        while (rows.Next()) {
            // Overtime periods are added together, since the log has one column for them: points
            // of periods 5 and 6 both land in entry 5.
            periods[std::min(period, 5)][0] += h;
            periods[std::min(period, 5)][1] += a;
        }
        const std::vector<std::string> away = Fields(log, "Ridge Foxes");
        const std::vector<std::string> home = Fields(log, "Harbor Owls");
        // Five period columns and the total. The heading also holds both names but does not start
        // with either, so Fields passes over it.
        ASSERT_EQ(away.size(), 6u) << log;
        ASSERT_EQ(home.size(), 6u) << log;
        int32_t homeSum = 0;
        int32_t awaySum = 0;
        for (int32_t q = 1; q <= 5; ++q) {
            // Column q - 1 shows period q, so the fifth column is overtime.
            EXPECT_EQ(std::stoi(home[static_cast<size_t>(q - 1)]), periods[q][0]) << "quarter " << q;
            EXPECT_EQ(std::stoi(away[static_cast<size_t>(q - 1)]), periods[q][1]) << "quarter " << q;
            homeSum += std::stoi(home[static_cast<size_t>(q - 1)]);
            awaySum += std::stoi(away[static_cast<size_t>(q - 1)]);
        }
        EXPECT_EQ(std::stoi(home[5]), homeScore);
        EXPECT_EQ(std::stoi(away[5]), awayScore);
        // The printed quarters must add up to the final score from GINF, which ties the quarter
        // rows and the game row together.
        EXPECT_EQ(homeSum, homeScore);
        EXPECT_EQ(awaySum, awayScore);

        // Team lines: the away side first, as the heading says.
        for (const auto& [label, code] : {std::pair{"Rushing Yards", "tsor"_cc}, std::pair{"Passing Yards", "tsop"_cc},
                                          std::pair{"First Downs", "ts1d"_cc}}) {
            // A value of -1 stands for nothing read, so a select that leaves it alone cannot match
            // a real zero in the log.
            int32_t homeValue = -1;
            int32_t awayValue = -1;
            // The column itself is bound as a parameter, which lets one statement serve each of
            // the three statistics.
            ASSERT_EQ(DbExec("select ? into ? from TSGA where TGID = ?"_q, code, &homeValue, kHome), DbResult::Ok);
            ASSERT_EQ(DbExec("select ? into ? from TSGA where TGID = ?"_q, code, &awayValue, kAway), DbResult::Ok);
            const std::vector<std::string> line = Fields(log, label);
            ASSERT_EQ(line.size(), 2u) << label;
            EXPECT_EQ(line[0], std::to_string(awayValue)) << label;
            EXPECT_EQ(line[1], std::to_string(homeValue)) << label;
        }
        int32_t seconds = 0;
        ASSERT_EQ(DbExec("select tspt into ? from TSGA where TGID = ?"_q, &seconds, kAway), DbResult::Ok);
        char clock[16];
        // Minutes and seconds with two digits each: 1805 seconds give 30:05.
        std::snprintf(clock, sizeof clock, "%02d:%02d", seconds / 60, seconds % 60);
        // The checked access throws when the line is missing, which fails the test where a plain
        // index would be undefined.
        EXPECT_EQ(Fields(log, "TIME OF POSSESSION").at(0), clock);
    }
}

TEST_F(GameLogTest, TeamNamesNeverLeaveTheFolderAndFailuresAreReported)
{
    // OGLD names the folder for game logs below the writer's root.
    ASSERT_EQ(SettingsWriteText(kGameOptions, "OGLD"_cc, "Logs"), DbResult::Ok);
    // Left as it is, this name would climb two folders up; the slash in the other would add a
    // folder.
    Name(kHome, "../../Owls");
    Name(kAway, "Ridge/Foxes");
    Play(5, 0);
    ASSERT_EQ(GameLogWrite(), DbResult::Ok);
    ASSERT_EQ(writer_.written.size(), 1u);
    const fs::path& file = writer_.written[0];
    EXPECT_EQ(file.parent_path(), writer_.root / "Logs");
    // Each slash becomes an underscore while the dots stay, and without separators they are just
    // characters of the name. What follows the dash is left unchecked.
    EXPECT_EQ(file.filename().string().rfind("Ridge_Foxes at .._.._Owls - ", 0), 0u) << file;

    // In a franchise the log goes into the season's week folder, under the same safe name.
    league_.SetOption("OFRG"_cc, 1);
    league_.SetOption("OFRF"_cc, 0);
    ASSERT_EQ(DbExec("update MOIN set MTYP = 1"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SEAI set SEYR = 1"_q), DbResult::Ok);
    ASSERT_EQ(GameLogWrite(), DbResult::Ok);
    ASSERT_EQ(writer_.written.size(), 2u);
    // Season 1 is shown as 2006, and weeks are counted from 0 but shown from 1.
    EXPECT_EQ(writer_.written[1], writer_.root / "Logs/2006/Regular Season/Week 6/Ridge_Foxes at .._.._Owls.txt");

    league_.SetOption("OGLG"_cc, 2);
    ASSERT_EQ(GameLogWrite(), DbResult::Ok);
    const std::string html = FolderWriter::Read(writer_.written.back());
    EXPECT_EQ(writer_.written.back().extension(), ".html");
    // The page starts straight with the preformatted block, so the text layout keeps its columns.
    EXPECT_EQ(html.rfind("<pre>", 0), 0u);
    EXPECT_NE(html.find("</pre>"), std::string::npos);

    writer_.fail = true;
    // The refusal of the writer has to come back through the sink to the caller.
    EXPECT_NE(GameLogWrite(), DbResult::Ok);
    league_.SetOption("OGLG"_cc, 0);
    EXPECT_EQ(GameLogWrite(), DbResult::Ok);  // off: nothing to write, nothing failed
}

struct SafeCase {
    std::string_view team;
    std::string_view file;
};

TEST(GameLogNames, SeasonNamesKeepTeamNamesInOneFolder)
{
    constexpr SafeCase kCases[] = {
        {"Owls", "Foxes at Owls"},
        {"../Owls", "Foxes at .._Owls"},
        {"a/b\\c", "Foxes at a_b_c"},
        {"<Owls>", "Foxes at _Owls_"},
    };
    for (const SafeCase& c : kCases) {
        // Week 0 must appear as folder Week 1. The name has no extension yet, as the writer adds
        // it.
        const std::string name = GameLogSeasonName(c.team, "Foxes", 2, 0, WeekType::Preseason);
        const fs::path path(name);
        // Each slash, backslash or angle bracket turns into one underscore. If the slash in
        // "../Owls" survived, the file would be just "Owls" and its folder "Foxes at ..", and both
        // checks would fail.
        EXPECT_EQ(path.filename().string(), c.file) << c.team;
        EXPECT_EQ(path.parent_path().filename().string(), "Week 1") << c.team;
    }
}

// Writes the league's reports from the starter franchise. The writer is a member but is bound
// inside each test, so the hooks are in place only between SetUp and TearDown.
class FranchiseReports : public ::test::FranchiseTest {
protected:
    FolderWriter writer_;
};

TEST_F(FranchiseReports, EveryTeamGetsALogAndTheLeagueAPageThatLinksToThem)
{
    BoundWriter bound(writer_);
    // At 0 the reports are off: the call succeeds and saves nothing.
    ASSERT_EQ(SettingsWriteInt(kGameOptions, "OFRG"_cc, 0), DbResult::Ok);
    ASSERT_EQ(FranchiseReportsWrite(1, 3, WeekType::Regular), DbResult::Ok);
    EXPECT_TRUE(writer_.written.empty());

    int32_t teams = 0;
    TeamId team = kNoTeam;
    int32_t type = 0;
    DbScan scan("select TGID into ?, TTYP into ? from TEAM"_q, &team, &type);
    TeamId renamed = kNoTeam;
    while (scan.Next()) {
        // Teams of type 1 and 16 get no log, so they are left out of the expected count.
        if (type != 1 && type != 16) {
            ++teams;
            // Keeps the first team that qualifies, so the renamed one is sure to have a log.
            renamed = renamed == kNoTeam ? team : renamed;
        }
    }
    ASSERT_GT(teams, 1);
    // One name tries both dangers at once: a path that climbs and characters that mean something
    // in HTML.
    ASSERT_EQ(DbExec("update TEAM set TDNA = ? where TGID = ?"_q, std::string("../<R&D>"), renamed), DbResult::Ok);

    // OFRG 2 asks for HTML pages, where 1 gives text files.
    ASSERT_EQ(SettingsWriteInt(kGameOptions, "OFRG"_cc, 2), DbResult::Ok);
    ASSERT_EQ(SettingsWriteInt(kGameOptions, "OFRF"_cc, 0), DbResult::Ok);
    ASSERT_EQ(SettingsWriteText(kGameOptions, "OFRD"_cc, "Stats"), DbResult::Ok);
    ASSERT_EQ(FranchiseReportsWrite(1, 3, WeekType::Regular), DbResult::Ok);
    // One log per team and the league page on top.
    ASSERT_EQ(writer_.written.size(), static_cast<size_t>(teams) + 1);
    const fs::path season = writer_.root / "Stats/2006/Regular Season";
    EXPECT_EQ(writer_.written.back(), season / "league.html");
    // Stops one short of the end, because the last file is the league page and lies a folder
    // higher.
    for (size_t i = 0; i + 1 < writer_.written.size(); ++i)
        EXPECT_EQ(writer_.written[i].parent_path(), season / "Teams");

    const std::string league = FolderWriter::Read(season / "league.html");
    EXPECT_NE(league.find("&lt;R&amp;D&gt;"), std::string::npos);
    EXPECT_EQ(league.find("<R&D>"), std::string::npos);
    // Each link of the page names a file that was written.
    size_t links = 0;
    for (size_t at = league.find("href=\""); at != std::string::npos; at = league.find("href=\"", at + 1)) {
        // Six characters is the length of the attribute name, the equals sign and the opening
        // quote, so the target runs from there to the next quote.
        const size_t end = league.find('"', at + 6);
        std::string target = league.substr(at + 6, end - at - 6);
        // Inside an attribute an ampersand is written as an entity; it is turned back before the
        // target is compared with names on disk.
        for (size_t amp = target.find("&amp;"); amp != std::string::npos; amp = target.find("&amp;"))
            target.replace(amp, 5, "&");
        EXPECT_TRUE(fs::exists(season / target)) << target;
        ++links;
    }
    EXPECT_EQ(links, static_cast<size_t>(teams));

    // In this name the leading dots are gone and the characters / < & > each became an underscore,
    // so "../<R&D>" ends as "__R_D_".
    const std::string own = FolderWriter::Read(season / "Teams" / "__R_D_.html");
    // The arguments 1 and 3 are the season and week counted from 0, shown as 2006 and Week 4.
    EXPECT_NE(own.find("2006 Regular Season - Week 4"), std::string::npos);
    EXPECT_NE(own.find("*<a href="), std::string::npos);  // the log's own team is marked

    writer_.fail = true;
    EXPECT_NE(FranchiseReportsWrite(1, 3, WeekType::Regular), DbResult::Ok);
}

TEST_F(FranchiseReports, TheScheduleShowsResultsAndLinksToTheGameLogsThatExist)
{
    BoundWriter bound(writer_);
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    int32_t game = 0;
    // Takes one game of the first regular week; both teams and the game number are needed to tie
    // its schedule row to its log.
    ASSERT_EQ(DbExec("select GHTG into ?, GATG into ?, SGNM into ? from SCHD where SEWT = ? and SEWN = 0"_q, &home,
                     &away, &game, WeekType::Regular),
              DbResult::Ok);
    // Week and week type are part of the condition, since a game number alone may recur in other
    // weeks.
    ASSERT_EQ(DbExec("update SCHD set GSTA = ?, GHSC = 24, GASC = 17 where SGNM = ? and SEWT = ? and SEWN = 0"_q,
                     GameStatus::HomeWon, game, WeekType::Regular),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TDNA = ? where TGID = ?"_q, std::string("Owls/Two"), home), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TDNA = ? where TGID = ?"_q, std::string("Foxes"), away), DbResult::Ok);
    // Both kinds of report are set to HTML, and below to the same folder, so that a relative link
    // from a team page can reach a game log.
    for (const auto& [field, value] : {std::pair{"OFRG"_cc, 2}, std::pair{"OGLG"_cc, 2}, std::pair{"OFRF"_cc, 0}})
        ASSERT_EQ(SettingsWriteInt(kGameOptions, field, value), DbResult::Ok);
    ASSERT_EQ(SettingsWriteText(kGameOptions, "OFRD"_cc, "Stats"), DbResult::Ok);
    ASSERT_EQ(SettingsWriteText(kGameOptions, "OGLD"_cc, "Stats"), DbResult::Ok);

    // The game's log, written as a franchise game of that week.
    ASSERT_EQ(DbExec("update MOIN set MTYP = 1"_q), DbResult::Ok);
    ASSERT_EQ(DbExec("update SEAI set SEYR = 1, SEWN = 0, SEWT = ?"_q, WeekType::Regular), DbResult::Ok);
    // The current game gets the teams, number and score of the schedule row, so the log stands for
    // the same match.
    ASSERT_EQ(
        DbExec("update GINF set GHTG = ?, GATG = ?, SGNM = ?, GHSC = 24, GASC = 17, GQTR = 6"_q, home, away, game),
        DbResult::Ok);
    // The log has to be written before the reports, because the schedule links only to logs that
    // already exist.
    ASSERT_EQ(GameLogWrite(), DbResult::Ok);
    const fs::path season = writer_.root / "Stats/2006/Regular Season";
    EXPECT_EQ(writer_.written.at(0), season / "Week 1/Foxes at Owls_Two.html");

    ASSERT_EQ(FranchiseReportsWrite(1, 0, WeekType::Regular), DbResult::Ok);
    const std::string homeLog = FolderWriter::Read(season / "Teams/Owls_Two.html");
    const std::string awayLog = FolderWriter::Read(season / "Teams/Foxes.html");
    EXPECT_NE(homeLog.find("Foxes"), std::string::npos);
    // Each page puts its own team's points first, so the same game reads 24-17 here and 17-24 on
    // the other page. The closing tag shows that the result is the text of a link.
    EXPECT_NE(homeLog.find(">Won  24-17     </a>"), std::string::npos) << homeLog;
    // The page shows the name with its slash; only file names have it replaced.
    EXPECT_NE(awayLog.find("at Owls/Two"), std::string::npos);
    EXPECT_NE(awayLog.find(">Lost 17-24     </a>"), std::string::npos);
    for (const std::string* log : {&homeLog, &awayLog}) {
        // Team pages lie in Teams, next to the week folders, so their links first go one level up.
        const size_t at = log->find("href=\"../Week");
        ASSERT_NE(at, std::string::npos);
        const size_t end = log->find('"', at + 6);
        EXPECT_TRUE(fs::exists(season / "Teams" / log->substr(at + 6, end - at - 6))) << log->substr(at, end - at);
    }
}

TEST_F(FranchiseReports, TheRosterListsEachGroupWithHeightsAndWeightsAsStored)
{
    BoundWriter bound(writer_);
    TeamId withPlayers = kNoTeam;
    TeamId without = kNoTeam;
    // Two sides of one game are sure to be different teams, one to keep its players and one to
    // lose them.
    ASSERT_EQ(DbExec("select GHTG into ?, GATG into ? from SCHD where SEWT = ? and SEWN = 0"_q, &withPlayers, &without,
                     WeekType::Regular),
              DbResult::Ok);
    PlayerId player = kNoPlayer;
    ASSERT_EQ(DbExec("select PGID into ? from PLAY where TGID = ? and PPOS = ?"_q, &player, withPlayers, Position::QB),
              DbResult::Ok);
    // Height is stored in inches and weight as pounds above 160: 74 is 6 * 12 + 2, shown as 6'2\",
    // and 45 is shown as 205.
    ASSERT_EQ(DbExec("update PLAY set PHGT = 74, PWGT = 45, PJEN = 88, PFNA = ?, PLNA = ? where PGID = ?"_q,
                     std::string("Tomas"), std::string("Vell"), player),
              DbResult::Ok);
    // Leaves this team with no players, so each group of its roster has to show that it is empty.
    ASSERT_EQ(DbExec("delete from PLAY where TGID = ?"_q, without), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TDNA = ? where TGID = ?"_q, std::string("Full"), withPlayers), DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TDNA = ? where TGID = ?"_q, std::string("Empty"), without), DbResult::Ok);
    ASSERT_EQ(SettingsWriteInt(kGameOptions, "OFRG"_cc, 1), DbResult::Ok);
    ASSERT_EQ(SettingsWriteInt(kGameOptions, "OFRF"_cc, 1), DbResult::Ok);
    ASSERT_EQ(FranchiseReportsWrite(1, 31, WeekType::Regular), DbResult::Ok);

    const fs::path teams = writer_.root / "Regular Season/Teams";
    const std::string full = FolderWriter::Read(teams / "Full.txt");
    const std::string empty = FolderWriter::Read(teams / "Empty.txt");
    EXPECT_EQ(full.find("Week "), std::string::npos);  // week 31 is no week
    const size_t line = full.find("88   Tomas Vell        QB  ");
    ASSERT_NE(line, std::string::npos) << full;
    // Cuts out this one player's line, so that another player's height and weight cannot satisfy
    // the check.
    const std::string rest = full.substr(line, full.find('\r', line) - line);
    EXPECT_NE(rest.find("6'2\"   205"), std::string::npos) << rest;
    EXPECT_NE(full.find("    *=Injured player"), std::string::npos);
    size_t nones = 0;
    for (size_t at = empty.find("<none>"); at != std::string::npos; at = empty.find("<none>", at + 1))
        ++nones;
    // One mark for each of the three groups; the headings stay even when nobody is listed under
    // them.
    EXPECT_EQ(nones, 3u);
    for (const std::string_view group : {"Offensive Players", "Defensive Players", "Special Teams Players"})
        EXPECT_NE(empty.find(group), std::string::npos) << group;
}

TEST_F(FranchiseReports, TheIndividualStatsShowTheSeasonLinesOfTheDatabase)
{
    BoundWriter bound(writer_);
    TeamId team = kNoTeam;
    ASSERT_EQ(DbExec("select GHTG into ? from SCHD where SEWT = ? and SEWN = 0"_q, &team, WeekType::Regular),
              DbResult::Ok);
    ASSERT_EQ(DbExec("update TEAM set TDNA = ? where TGID = ?"_q, std::string("Ledger"), team), DbResult::Ok);
    std::vector<PlayerId> passers;
    PlayerId player = kNoPlayer;
    DbScan rows("select PGID into ? from PLAY where TGID = ? and PPOS = ?"_q, &player, team, Position::QB);
    while (rows.Next())
        passers.push_back(player);
    ASSERT_GE(passers.size(), 2u);
    // Two passers' seasons, and a line of an earlier season that must not show.
    for (const PlayerId passer : passers)
        ASSERT_EQ(DbDelete("PSOF"_cc, DbCol("PGID"_cc) == passer), DbResult::Ok);
    ASSERT_EQ(DbExec("insert into PSOF set PGID = ?, SEYR = 1, saat = 301, sacm = 190, saya = 2345, satd = 17, "
                     "sain = 8"_q,
                     passers[0]),
              DbResult::Ok);
    ASSERT_EQ(DbExec("insert into PSOF set PGID = ?, SEYR = 1, saat = 12, sacm = 5, saya = 61"_q, passers[1]),
              DbResult::Ok);
    // Season 0 with striking figures: if the report mixed seasons, the second passer would not
    // show his 61 yards.
    ASSERT_EQ(DbExec("insert into PSOF set PGID = ?, SEYR = 0, saat = 400, sacm = 250, saya = 9999"_q, passers[1]),
              DbResult::Ok);
    for (const PlayerId passer : passers)
        ASSERT_EQ(DbExec("insert into PSNG set PGID = ?, SEYR = 1, sgmp = 4"_q, passer), DbResult::Ok);
    ASSERT_EQ(SettingsWriteInt(kGameOptions, "OFRG"_cc, 1), DbResult::Ok);
    ASSERT_EQ(SettingsWriteInt(kGameOptions, "OFRF"_cc, 1), DbResult::Ok);
    ASSERT_EQ(FranchiseReportsWrite(1, 3, WeekType::Regular), DbResult::Ok);

    const std::string log = FolderWriter::Read(writer_.root / "Regular Season/Teams/Ledger.txt");
    const size_t section = log.find("INDIVIDUAL STATS");
    ASSERT_NE(section, std::string::npos);
    // The search starts at the section heading, so an earlier use of the word in the log is not
    // mistaken for the table.
    const size_t table = log.find("PASSING", section);
    ASSERT_NE(table, std::string::npos);
    EXPECT_NE(log.find("  YDS  PCT", table), std::string::npos);  // a season's yards are headed " YDS"
    // Each row's figures are the database's: completions, attempts, yards and the rating worked out from them.
    std::vector<std::string> lines;
    std::istringstream text(log.substr(table));
    // The table ends at the first blank line. Splitting at the line feed leaves the carriage
    // return behind, so a blank line arrives as "\r".
    for (std::string line; std::getline(text, line) && !line.empty() && line != "\r";)
        lines.push_back(line);
    // The heading row and one row for each of the two passers.
    ASSERT_EQ(lines.size(), 3u) << log.substr(table, 400);
    for (size_t i = 0; i < 2; ++i) {
        std::string first;
        std::string last;
        int32_t completions = 0;
        int32_t attempts = 0;
        int32_t yards = 0;
        ASSERT_EQ(DbExec("select PFNA into ?, PLNA into ? from PLAY where PGID = ?"_q, &first, &last, passers[i]),
                  DbResult::Ok);
        ASSERT_EQ(DbExec("select sacm into ?, saat into ?, saya into ? from PSOF where PGID = ? and SEYR = 1"_q,
                         &completions, &attempts, &yards, passers[i]),
                  DbResult::Ok);
        const std::string& line = lines[i + 1];  // by rating: the first passer's is the higher
        EXPECT_EQ(line.rfind(first + " " + last, 0), 0u) << line;
        // Reading starts at a fixed column past the name, because splitting the whole line would
        // turn the name into fields of its own.
        std::istringstream figures(line.substr(29));
        int32_t shownCompletions = 0;
        int32_t shownAttempts = 0;
        int32_t shownYards = 0;
        // The first three figures are completions, attempts and yards, in that order.
        figures >> shownCompletions >> shownAttempts >> shownYards;
        EXPECT_EQ(shownCompletions, completions) << line;
        EXPECT_EQ(shownAttempts, attempts) << line;
        EXPECT_EQ(shownYards, yards) << line;
    }
}

}  // namespace
}  // namespace franchise
