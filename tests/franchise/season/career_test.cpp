// Whole franchise years played by the career driver, in processes of their own, and judged by the tables that it
// writes once each year's all-star game is over.

#include "career_tables.h"
#include "franchise/data/ids.h"
#include "franchise/records/goals/career_milestones.h"
#include "franchise/season/phases.h"
#include "franchise/season/weeks.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace franchise {
namespace {

namespace fs = std::filesystem;

/// Three years show the roll-over twice; STRANDEL_CAREER_YEARS asks for another number, and 0 plays none.
constexpr int kDefaultCareerYears = 3;

/// How many years a run plays.
int CareerYears()
{
    const char* years = std::getenv("STRANDEL_CAREER_YEARS");
    return years != nullptr ? std::max(0, std::atoi(years)) : kDefaultCareerYears;
}

class CareerTest : public testing::Test {
protected:
    void SetUp() override
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        root_ =
            fs::temp_directory_path() / ("strandel-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    /// Runs the driver to its end; its exit code, and what it printed.
    int Run(const std::string& name, int seed, int years, std::string& printed, const std::string& resume = {},
            const std::string& more = {}) const
    {
        const fs::path out = root_ / name;
        std::string command = (test::DataDir() / "strandel-sim").string() + " --seed " + std::to_string(seed) +
                              " --years " + std::to_string(years) + " --out " + out.string();
        if (!resume.empty())
            command += " --resume " + (root_ / resume).string();
        if (!more.empty())
            command += " " + more;
        command += " > " + (root_ / (name + ".out")).string() + " 2> " + (root_ / (name + ".err")).string();
        const int status = std::system(command.c_str());
        printed = Slurp(root_ / (name + ".out")) + Slurp(root_ / (name + ".err"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path Tables(const std::string& name, int year) const { return root_ / name / "tables" / std::to_string(year); }

    fs::path root_;
};

bool IsPlayoffGame(int64_t type)
{
    return type >= static_cast<int64_t>(WeekType::WildCard) && type <= static_cast<int64_t>(WeekType::Championship);
}

/// Every game of the regular season and the play-offs is final, each team plays sixteen, one team wins the title, and
/// the coming draft has its picks.
void ExpectAWholeSeason(const fs::path& tables, int year)
{
    constexpr size_t kRegularGames = 256;
    constexpr int kGamesPerTeam = 16;
    constexpr size_t kPlayoffGames = 11;
    const CsvTable schedule(tables / "SCHD.csv");
    size_t regular = 0;
    size_t playoffs = 0;
    size_t finals = 0;
    std::map<int64_t, int> gamesOfTeam;
    for (size_t row = 0; row < schedule.Size(); ++row) {
        const int64_t type = schedule.Int(row, "SEWT");
        const auto status = static_cast<GameStatus>(schedule.Int(row, "GSTA"));
        if (type == static_cast<int64_t>(WeekType::Regular)) {
            ++regular;
            EXPECT_TRUE(IsFinal(status)) << "year " << year << ", regular game in week " << schedule.Int(row, "SEWN");
            ++gamesOfTeam[schedule.Int(row, "GHTG")];
            ++gamesOfTeam[schedule.Int(row, "GATG")];
        } else if (IsPlayoffGame(type)) {
            ++playoffs;
            EXPECT_TRUE(status == GameStatus::HomeWon || status == GameStatus::AwayWon)
                << "year " << year << ", play-off game in week " << schedule.Int(row, "SEWN");
            finals += type == static_cast<int64_t>(WeekType::Championship);
        }
    }
    EXPECT_EQ(regular, kRegularGames) << "year " << year;
    EXPECT_EQ(playoffs, kPlayoffGames) << "year " << year;
    EXPECT_EQ(finals, 1u) << "year " << year;
    for (const auto& [team, games] : gamesOfTeam) {
        EXPECT_LE(team, kLastLeagueTeam) << "year " << year;
        EXPECT_EQ(games, kGamesPerTeam) << "year " << year << ", team " << team;
    }

    // The coming draft: seven rounds of one pick a team, numbered without a gap.
    constexpr int64_t kPicks = 224;
    const CsvTable picks(tables / "DRPK.csv");
    std::vector<int> seen(kPicks, 0);
    for (size_t row = 0; row < picks.Size(); ++row) {
        const int64_t number = picks.Int(row, "DPNM");
        ASSERT_TRUE(number >= 0 && number < kPicks) << "year " << year << ", pick " << number;
        ++seen[static_cast<size_t>(number)];
    }
    EXPECT_EQ(picks.Size(), static_cast<size_t>(kPicks)) << "year " << year;
    EXPECT_EQ(std::ranges::count(seen, 1), kPicks) << "year " << year;
}

/// What the driver printed after `prefix` on the line that starts with it; empty when there is no such line.
std::string LineAfter(const std::string& printed, const std::string& prefix)
{
    size_t at = printed.find(prefix);
    while (at != std::string::npos && at != 0 && printed[at - 1] != '\n')
        at = printed.find(prefix, at + 1);
    if (at == std::string::npos)
        return {};
    const size_t from = at + prefix.size();
    return printed.substr(from, printed.find('\n', from) - from);
}

/// Every step from one phase to the next that a year may take: the year's round from the preseason through the
/// off-season to the next, and the way through a match of the preseason or the season and back.
constexpr std::array<std::pair<Phase, Phase>, 20> kPhaseSteps{{
    {Phase::Preseason, Phase::PreseasonEnd}, {Phase::PreseasonEnd, Phase::Season},
    {Phase::Season, Phase::OwnerMode},       {Phase::Season, Phase::Offseason},
    {Phase::OwnerMode, Phase::Offseason},    {Phase::Offseason, Phase::ResignStart},
    {Phase::ResignStart, Phase::Resign},     {Phase::Resign, Phase::FreeAgency},
    {Phase::FreeAgency, Phase::Draft},       {Phase::Draft, Phase::LateSigning},
    {Phase::LateSigning, Phase::NewSeason},  {Phase::NewSeason, Phase::Preseason},
    {Phase::Preseason, Phase::MatchSetup},   {Phase::PreseasonEnd, Phase::MatchSetup},
    {Phase::Season, Phase::MatchSetup},      {Phase::MatchSetup, Phase::Match},
    {Phase::Match, Phase::Preseason},        {Phase::Match, Phase::PreseasonEnd},
    {Phase::Match, Phase::Season},           {Phase::FranchiseStart, Phase::FranchiseSetup},
}};

/// The phases of a printed line, by their names.
std::vector<Phase> ParsePhases(const std::string& line)
{
    std::vector<Phase> phases;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        Phase found = Phase::Between;
        for (int32_t number = 0; number <= static_cast<int32_t>(Phase::NewSeason); ++number) {
            if (PhaseName(static_cast<Phase>(number)) == word)
                found = static_cast<Phase>(number);
        }
        EXPECT_NE(found, Phase::Between) << "no phase is called " << word;
        phases.push_back(found);
    }
    return phases;
}

/// The phases of every year follow one another by the year's steps, from where the last year stopped; each year runs
/// from its off-season through one season, and ends as the roll-over leaves that season for the owner's work or the
/// next off-season.
void ExpectPhasesInOrder(const std::string& printed, int years)
{
    std::optional<Phase> last;
    for (int year = 1; year <= years; ++year) {
        const std::vector<Phase> phases = ParsePhases(LineAfter(printed, "year " + std::to_string(year) + " phases:"));
        ASSERT_GE(phases.size(), 2u) << "year " << year << "\n" << printed;
        for (const Phase phase : phases) {
            if (last) {
                EXPECT_TRUE(std::ranges::count(kPhaseSteps, std::pair{*last, phase}) == 1)
                    << "year " << year << ": " << PhaseName(*last) << " -> " << PhaseName(phase);
            }
            last = phase;
        }
        EXPECT_EQ(std::ranges::count(phases, Phase::Season), 1) << "year " << year;
        EXPECT_EQ(std::ranges::count(phases, Phase::NewSeason), 1) << "year " << year;
        EXPECT_TRUE(phases.front() == Phase::Offseason || phases.front() == Phase::Resign)
            << "year " << year << " begins in " << PhaseName(phases.front());
        // The career's last year ends with its final, and no roll-over follows.
        const bool lastYear =
            printed.find("the career is over after year " + std::to_string(year) + "\n") != std::string::npos;
        EXPECT_TRUE(lastYear ? phases.back() == Phase::Season
                             : phases.back() == Phase::OwnerMode || phases.back() == Phase::ResignStart)
            << "year " << year << " ends in " << PhaseName(phases.back());
    }
}

/// The user's record as the driver prints it is his team's regular season in the year's schedule.
void ExpectUsersRegularRecord(const std::string& printed, const fs::path& tables, int year)
{
    const std::string line = LineAfter(printed, "year " + std::to_string(year) + ": champion ");
    const std::string marker = "the user's team ";
    const size_t at = line.find(marker);
    ASSERT_NE(at, std::string::npos) << line;
    int64_t team = 0;
    int wins = -1;
    int losses = -1;
    int ties = -1;
    ASSERT_EQ(std::sscanf(line.c_str() + at + marker.size(), "%ld %d-%d-%d", &team, &wins, &losses, &ties), 4) << line;
    const CsvTable schedule(tables / "SCHD.csv");
    std::array<int, 3> record{};  // won, lost, tied
    for (size_t row = 0; row < schedule.Size(); ++row) {
        if (schedule.Int(row, "SEWT") != static_cast<int64_t>(WeekType::Regular))
            continue;
        const bool home = schedule.Int(row, "GHTG") == team;
        if (!home && schedule.Int(row, "GATG") != team)
            continue;
        const auto status = static_cast<GameStatus>(schedule.Int(row, "GSTA"));
        const GameStatus won = home ? GameStatus::HomeWon : GameStatus::AwayWon;
        ++record[status == won ? 0 : status == GameStatus::Tied ? 2 : 1];
    }
    EXPECT_EQ(wins + losses + ties, 16) << line;
    EXPECT_EQ((std::array{wins, losses, ties}), record) << "year " << year << ": " << line;
}

/// The head skivors' rows of the season count its games: each regular game once as a win and once as a loss (or
/// twice as a tie), every play-off game, the final and both conference finals.
void ExpectTheHeadsSeasonRows(const fs::path& tables, int year)
{
    constexpr int64_t kSeasonZeroSince1900 = 105;  // CHCA.CCYR of the season whose SEAI.SEYR is 0
    const CsvTable season(tables / "SEAI.csv");
    ASSERT_EQ(season.Size(), 1u) << tables;
    const int64_t stored = season.Int(0, "SEYR") + kSeasonZeroSince1900;
    const CsvTable schedule(tables / "SCHD.csv");
    int64_t regularGames = 0;
    int64_t regularTies = 0;
    int64_t playoffGames = 0;
    for (size_t row = 0; row < schedule.Size(); ++row) {
        const int64_t type = schedule.Int(row, "SEWT");
        const bool tied = static_cast<GameStatus>(schedule.Int(row, "GSTA")) == GameStatus::Tied;
        if (type == static_cast<int64_t>(WeekType::Regular)) {
            ++regularGames;
            regularTies += tied;
        }
        playoffGames += IsPlayoffGame(type);
    }
    std::map<std::string, int64_t> sums;
    const CsvTable careers(tables / "CHCA.csv");
    for (size_t row = 0; row < careers.Size(); ++row) {
        if (careers.Int(row, "CCYR") != stored)
            continue;
        for (const char* field : {"CHWI", "CCRW", "CCRL", "CCRT", "CHPW", "CHPL", "CCSW", "CCSL", "CCNW", "CCAW"})
            sums[field] += careers.Int(row, field);
    }
    EXPECT_EQ(sums["CCRW"], regularGames - regularTies) << "year " << year;
    EXPECT_EQ(sums["CCRL"], regularGames - regularTies) << "year " << year;
    EXPECT_EQ(sums["CCRT"], 2 * regularTies) << "year " << year;
    EXPECT_EQ(sums["CHPW"], playoffGames) << "year " << year;
    EXPECT_EQ(sums["CHPL"], playoffGames) << "year " << year;
    EXPECT_EQ(sums["CHWI"], regularGames - regularTies + playoffGames) << "year " << year;
    EXPECT_EQ(sums["CCSW"], 1) << "year " << year;
    EXPECT_EQ(sums["CCSL"], 1) << "year " << year;
    EXPECT_EQ(sums["CCNW"] + sums["CCAW"], 2) << "year " << year << ": a conference final in each conference";
}

/// The new career's milestones are one row, the user's own, that holds the career's start from the first year on.
void ExpectTheUsersMilestoneRow(const fs::path& tables)
{
    const CsvTable milestones(tables / "CMIL.csv");
    ASSERT_EQ(milestones.Size(), 1u) << tables;
    const CsvTable skivors(tables / "SKVR.csv");
    constexpr int64_t kUserMade = 2;  // SKVR.COTY of the skivor that the user plays
    std::vector<int64_t> users;
    for (size_t row = 0; row < skivors.Size(); ++row)
        if (skivors.Int(row, "COTY") == kUserMade)
            users.push_back(skivors.Int(row, "CCID"));
    EXPECT_EQ(users, std::vector<int64_t>{milestones.Int(0, "CCID")});
    // He has a name, as skivor creation gives him one, and the lists' short name is made of it.
    for (size_t row = 0; row < skivors.Size(); ++row) {
        if (skivors.Int(row, "COTY") != kUserMade)
            continue;
        const std::string& first = skivors.Text(row, "CRFN");
        const std::string& last = skivors.Text(row, "CRLN");
        ASSERT_FALSE(first.empty() || last.empty()) << "the user's skivor has no name";
        EXPECT_EQ(skivors.Text(row, "CLNA"), first.substr(0, 1) + "." + last);
        EXPECT_GT(skivors.Int(row, "CAGE"), 0) << "the user's skivor has no age";
    }
    // The set is stored as bytes, in hexadecimal: the career's start is bit 2 of the fourth byte.
    const std::string& set = milestones.Text(0, "CMSF");
    constexpr size_t kStartByte = static_cast<size_t>(CareerMilestone::CareerStart) / 8;
    ASSERT_GT(set.size(), kStartByte * 2 + 1) << set;
    const int byte = std::stoi(set.substr(kStartByte * 2, 2), nullptr, 16);
    EXPECT_NE(byte & (1 << (static_cast<int>(CareerMilestone::CareerStart) % 8)), 0) << set;
}

/// Every table of one folder, byte for byte in the other.
void ExpectSameTables(const fs::path& tables, const fs::path& twins)
{
    size_t compared = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(tables)) {
        const fs::path twin = twins / file.path().filename();
        ASSERT_TRUE(fs::exists(twin)) << twin;
        EXPECT_EQ(Slurp(file.path()), Slurp(twin)) << file.path().filename();
        ++compared;
    }
    EXPECT_GT(compared, 100u) << tables;
}

TEST_F(CareerTest, EveryYearIsAWholeSeasonTheSameSeedGivesTheSameTablesAndASaveLoadsAsItWasMade)
{
    const int years = CareerYears();
    if (years == 0)
        GTEST_SKIP() << "STRANDEL_CAREER_YEARS is 0";
    std::string first;
    ASSERT_EQ(Run("first", 7, years, first), 0) << first;
    for (int year = 1; year <= years; ++year) {
        EXPECT_NE(first.find("year " + std::to_string(year) + ": champion"), std::string::npos) << first;
        ExpectAWholeSeason(Tables("first", year), year);
        ExpectUsersRegularRecord(first, Tables("first", year), year);
        ExpectTheHeadsSeasonRows(Tables("first", year), year);
    }
    ExpectPhasesInOrder(first, years);
    ExpectTheUsersMilestoneRow(Tables("first", 1));

    std::string again;
    ASSERT_EQ(Run("again", 7, 1, again), 0) << again;
    ExpectSameTables(Tables("first", 1), Tables("again", 1));

    // The save of the first run's last year, loaded in a new process, stands where it was saved; and plays on.
    std::string resumed;
    ASSERT_EQ(Run("resumed", 7, 1, resumed, "first"), 0) << resumed;
    const std::string savedAt = "saved at ";
    const size_t saved = first.rfind(savedAt);
    ASSERT_NE(saved, std::string::npos) << first;
    const size_t from = saved + savedAt.size();
    const std::string position = first.substr(from, first.find('\n', from) - from);
    EXPECT_NE(resumed.find("loaded at " + position + "\n"), std::string::npos) << position << "\n" << resumed;
    ExpectSameTables(root_ / "first" / "tables" / "saved", root_ / "resumed" / "tables" / "loaded");
    EXPECT_NE(resumed.find("year 1: champion"), std::string::npos) << resumed;
    ExpectAWholeSeason(Tables("resumed", 1), years + 1);
}

// A saved career stands where the staff pool is open; the driver hands the user another team there, and the year is
// played with it.
TEST_F(CareerTest, AResumedCareerHandedAnotherTeamPlaysItsYearWithThatTeam)
{
    constexpr int kOtherTeam = 5;
    std::string first;
    ASSERT_EQ(Run("first", 3, 1, first), 0) << first;
    std::string resumed;
    ASSERT_EQ(Run("resumed", 3, 1, resumed, "first", "--team " + std::to_string(kOtherTeam)), 0) << resumed;
    EXPECT_NE(resumed.find("the user's team " + std::to_string(kOtherTeam) + " "), std::string::npos) << resumed;
}

/// The user's team by the line the driver prints for the year.
int64_t UsersTeam(const std::string& printed, int year)
{
    const std::string line = LineAfter(printed, "year " + std::to_string(year) + ": champion ");
    const std::string marker = "the user's team ";
    const size_t at = line.find(marker);
    return at == std::string::npos ? -1 : std::stoll(line.substr(at + marker.size()));
}

// The user's games are played on the field, with one-minute quarters, and everything else by the quick simulation:
// the year holds all the checks of a quick one, and the user's team's statistics are those of the short games on the
// field, which no quick game of fifteen-minute quarters could give.
TEST_F(CareerTest, AYearWithTheUsersGamesOnTheFieldIsAWholeSeasonWhoseStatisticsAreTheFieldsOwn)
{
    constexpr int64_t kQuarterSeconds = 60;
    constexpr int64_t kMostQuartersAGame = 5;
    std::string printed;
    ASSERT_EQ(Run("field", 1, 1, printed, {}, "--field user --quarter-minutes 1"), 0) << printed;
    const fs::path tables = Tables("field", 1);
    ExpectAWholeSeason(tables, 1);
    ExpectUsersRegularRecord(printed, tables, 1);
    ExpectTheHeadsSeasonRows(tables, 1);
    ExpectPhasesInOrder(printed, 1);

    const int64_t user = UsersTeam(printed, 1);
    ASSERT_GT(user, 0) << printed;
    int64_t games = 0;
    const CsvTable schedule(tables / "SCHD.csv");
    for (size_t row = 0; row < schedule.Size(); ++row) {
        // Every game of his counts, the preseason's and the play-offs' too, whichever the statistics hold.
        games += schedule.Int(row, "GHTG") == user || schedule.Int(row, "GATG") == user;
    }
    ASSERT_GT(games, 0);
    const CsvTable teamStats(tables / "TSSE.csv");
    bool found = false;
    for (size_t row = 0; row < teamStats.Size(); ++row) {
        if (teamStats.Int(row, "TGID") != user)
            continue;
        found = true;
        EXPECT_GT(teamStats.Int(row, "tspa") + teamStats.Int(row, "tsra"), 0) << "the user's team ran its plays";
        EXPECT_GT(teamStats.Int(row, "tspt"), 0) << "and held the ball";
        EXPECT_LE(teamStats.Int(row, "tspt"), games * kMostQuartersAGame * kQuarterSeconds)
            << "the possession of " << games << " games of one-minute quarters";
    }
    EXPECT_TRUE(found) << "the user's team has its season's statistics";
}

}  // namespace
}  // namespace franchise
