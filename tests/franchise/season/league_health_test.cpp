// The health of a league over a whole career, judged from the tables that the career driver writes: as each regular
// season kicks off (rosters, payrolls, depth charts, staff) and once its all-star game is over (the schedule with its
// scores). A career takes too long for every run of the tests, so the careers to judge are named by the environment:
// STRANDEL_CAREER_DIRS holds the driver's --out folders, separated by colons.

#include "career_tables.h"
#include "franchise/data/ids.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/season/weeks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace franchise {
namespace {

namespace fs = std::filesystem;

/// The league's rules and the bounds of a healthy league.
constexpr int64_t kMostPlayers = 55;
constexpr double kYoungestMeanAge = 25.0;
constexpr double kOldestMeanAge = 29.0;
/// An injury of this length code or more keeps a player out for a week at least; shorter ones let him play.
constexpr int64_t kOutForWeeks = 24;
/// The starters' mean rating may drift this far from the first year's.
constexpr double kStarterRatingDrift = 5.0;
/// Points a team scores in a game may drift this share of the first year's.
constexpr double kScoringDrift = 0.2;
/// A player of this age or more who leaves the league has ended his career.
constexpr int64_t kVeteranAge = 30;
/// A career this long crowns this many different champions.
constexpr int kChampionsCareerYears = 25;
constexpr size_t kLeastChampions = 10;
constexpr int64_t kNoTeamInSchedule = 1023;
/// The staffs' mean skill may drift this far from the first year's, and so many of their skills may have sunk to
/// nothing.
constexpr double kSkivorSkillDrift = 5.0;
constexpr double kMostSkivorSkillsAtNothing = 0.01;

/// A player or a skivor as the same person from one year to the next: ids are given again once their holders have
/// gone, so the name goes with the id.
using Person = std::tuple<int64_t, std::string, std::string>;

struct YearFigures {
    int year = 0;
    int64_t champion = kNoTeamInSchedule;
    int64_t smallestRoster = 0;
    int64_t largestRoster = 0;
    int shortTeams = 0;         ///< teams without the healthy players that some position needs
    double highestPayroll = 0;  ///< as a share of the cap
    double points = 0;          ///< a team's points in a regular-season game
    double starterRating = 0;
    double meanAge = 0;
    int careersEnded = 0;  ///< veterans who left the league since the year before
    int rookieStarters = 0;
    int staffMoves = 0;                ///< skivors on a team other than the year before's
    double skivorSkill = 0;            ///< the mean skill of the league's skivors whose posts develop
    double skivorSkillsAtNothing = 0;  ///< the share of their skills at 0
    int skivorsRose = 0;               ///< of those who were there the year before, with more skill in all
    int skivorsFell = 0;
};

struct KickoffPeople {
    std::map<Person, int64_t> playerAges;
    std::map<Person, int64_t> skivorTeams;
    std::map<Person, int64_t> skivorSkills;  ///< the sum of every skill of those whose posts develop
};

bool IsLeagueTeam(int64_t team)
{
    return team >= 0 && team <= kLastLeagueTeam;
}

/// Rosters against the positions' needs and the most players, payrolls against the cap, the starters and the ages.
KickoffPeople ReadKickoff(const fs::path& folder, YearFigures& figures)
{
    const CsvTable players(folder / "PLAY.csv");
    const CsvTable positions(folder / "PLPS.csv");
    const CsvTable rosterPositions(folder / "DRPS.csv");
    const CsvTable injuries(folder / "INJY.csv");
    const CsvTable depth(folder / "DCHT.csv");
    const CsvTable salaries(folder / "SLRI.csv");
    const CsvTable skivors(folder / "SKVR.csv");
    EXPECT_GT(players.Size(), 0u) << folder;
    EXPECT_EQ(salaries.Size(), 1u) << folder;

    std::map<int64_t, int64_t> rosterPositionOf;
    std::map<int64_t, int64_t> startersAt;
    for (size_t row = 0; row < positions.Size(); ++row) {
        rosterPositionOf[positions.Int(row, "PPOS")] = positions.Int(row, "PDRP");
        startersAt[positions.Int(row, "PPOS")] = positions.Int(row, "PPSG");
    }
    // A legal roster carries the players that each position needs, and enough of them healthy.
    std::map<int64_t, std::pair<int64_t, int64_t>> needed;  // roster position: players, healthy players
    for (size_t row = 0; row < rosterPositions.Size(); ++row)
        needed[rosterPositions.Int(row, "PDRP")] = {rosterPositions.Int(row, "PPIR"), rosterPositions.Int(row, "PPIA")};
    std::set<int64_t> onReserve;
    std::set<int64_t> injured;  // out for the coming game
    for (size_t row = 0; row < injuries.Size(); ++row) {
        if (injuries.Int(row, "INJL") >= kOutForWeeks)
            injured.insert(injuries.Int(row, "PGID"));
        if (injuries.Int(row, "INIR") == 1)
            onReserve.insert(injuries.Int(row, "PGID"));
    }
    const double cap = salaries.Size() == 1
                           ? static_cast<double>(salaries.Int(0, "SCAD")) / static_cast<double>(salaries.Int(0, "SAMU"))
                           : 1.0;

    KickoffPeople people;
    std::map<int64_t, std::map<int64_t, int64_t>> countByTeam;    // team, roster position: players
    std::map<int64_t, std::map<int64_t, int64_t>> healthyByTeam;  // team, roster position: healthy players
    std::map<int64_t, int64_t> rosterOf;
    std::map<int64_t, int64_t> payrollOf;
    std::map<int64_t, size_t> rowOfPlayer;
    int64_t ages = 0;
    for (size_t row = 0; row < players.Size(); ++row) {
        const int64_t team = players.Int(row, "TGID");
        const int64_t player = players.Int(row, "PGID");
        rowOfPlayer[player] = row;
        if (!IsLeagueTeam(team))
            continue;
        ++rosterOf[team];
        ++countByTeam[team][rosterPositionOf[players.Int(row, "PPOS")]];
        if (!injured.contains(player))
            ++healthyByTeam[team][rosterPositionOf[players.Int(row, "PPOS")]];
        if (!onReserve.contains(player))
            payrollOf[team] += players.Int(row, "PCSA");
        ages += players.Int(row, "PAGE");
        people.playerAges[{player, players.Text(row, "PFNA"), players.Text(row, "PLNA")}] = players.Int(row, "PAGE");
    }
    EXPECT_FALSE(rosterOf.empty()) << folder;
    figures.smallestRoster = kMostPlayers + 1;
    for (const auto& [team, size] : rosterOf) {
        figures.smallestRoster = std::min(figures.smallestRoster, size);
        figures.largestRoster = std::max(figures.largestRoster, size);
        const bool shortOfSome = std::ranges::any_of(needed, [&](const auto& need) {
            return countByTeam[team][need.first] < need.second.first ||
                   healthyByTeam[team][need.first] < need.second.second;
        });
        figures.shortTeams += shortOfSome ? 1 : 0;
        figures.highestPayroll = std::max(figures.highestPayroll, static_cast<double>(payrollOf[team]) / cap);
    }
    figures.meanAge = static_cast<double>(ages) / static_cast<double>(std::max<size_t>(1, people.playerAges.size()));

    int64_t ratings = 0;
    int64_t starters = 0;
    for (size_t row = 0; row < depth.Size(); ++row) {
        const int64_t slot = depth.Int(row, "PPOS");
        if (!startersAt.contains(slot) || depth.Int(row, "ddep") >= startersAt[slot] ||
            !IsLeagueTeam(depth.Int(row, "TGID")) || !rowOfPlayer.contains(depth.Int(row, "PGID")))
            continue;
        const size_t player = rowOfPlayer[depth.Int(row, "PGID")];
        ratings += players.Int(player, "POVR");
        ++starters;
        figures.rookieStarters += players.Int(player, "PYRP") == 0 ? 1 : 0;
    }
    EXPECT_GT(starters, 0) << folder;
    figures.starterRating = static_cast<double>(ratings) / static_cast<double>(std::max<int64_t>(1, starters));

    int64_t skills = 0;
    int64_t skillsAtNothing = 0;
    for (size_t row = 0; row < skivors.Size(); ++row) {
        const Person skivor{skivors.Int(row, "CCID"), skivors.Text(row, "CRFN"), skivors.Text(row, "CRLN")};
        people.skivorTeams[skivor] = skivors.Int(row, "TGID");
        if (!IsLeagueTeam(skivors.Int(row, "TGID")) ||
            skivors.Int(row, "COPS") > static_cast<int64_t>(StaffPost::DefensiveBacks))
            continue;
        int64_t sum = 0;
        for (const FourCc field : kSkivorSkillFields) {
            const int64_t skill = skivors.Int(row, ToString(field));
            sum += skill;
            skillsAtNothing += skill == 0 ? 1 : 0;
        }
        people.skivorSkills[skivor] = sum;
        skills += sum;
    }
    const auto skillCount =
        static_cast<double>(std::max<size_t>(1, people.skivorSkills.size() * kSkivorSkillFields.size()));
    figures.skivorSkill = static_cast<double>(skills) / skillCount;
    figures.skivorSkillsAtNothing = static_cast<double>(skillsAtNothing) / skillCount;
    return people;
}

/// The champion and the points of the regular season, from the schedule once the all-star game is over.
void ReadSeason(const fs::path& folder, YearFigures& figures)
{
    const CsvTable schedule(folder / "SCHD.csv");
    int64_t points = 0;
    int64_t teamGames = 0;
    for (size_t row = 0; row < schedule.Size(); ++row) {
        const int64_t type = schedule.Int(row, "SEWT");
        if (type == static_cast<int64_t>(WeekType::Regular)) {
            points += schedule.Int(row, "GHSC") + schedule.Int(row, "GASC");
            teamGames += 2;
        } else if (type == static_cast<int64_t>(WeekType::Championship)) {
            const auto status = static_cast<GameStatus>(schedule.Int(row, "GSTA"));
            figures.champion = status == GameStatus::HomeWon   ? schedule.Int(row, "GHTG")
                               : status == GameStatus::AwayWon ? schedule.Int(row, "GATG")
                                                               : kNoTeamInSchedule;
        }
    }
    EXPECT_GT(teamGames, 0) << folder;
    figures.points = static_cast<double>(points) / static_cast<double>(std::max<int64_t>(1, teamGames));
}

int CountCareersEnded(const KickoffPeople& before, const KickoffPeople& now)
{
    int ended = 0;
    for (const auto& [player, age] : before.playerAges)
        ended += age >= kVeteranAge && !now.playerAges.contains(player) ? 1 : 0;
    return ended;
}

void CountSkivorChanges(const KickoffPeople& before, const KickoffPeople& now, YearFigures& figures)
{
    for (const auto& [skivor, skill] : now.skivorSkills) {
        const auto earlier = before.skivorSkills.find(skivor);
        if (earlier == before.skivorSkills.end())
            continue;
        figures.skivorsRose += skill > earlier->second ? 1 : 0;
        figures.skivorsFell += skill < earlier->second ? 1 : 0;
    }
}

int CountStaffMoves(const KickoffPeople& before, const KickoffPeople& now)
{
    int moves = 0;
    for (const auto& [skivor, team] : now.skivorTeams) {
        if (!IsLeagueTeam(team))
            continue;
        const auto earlier = before.skivorTeams.find(skivor);
        moves += earlier == before.skivorTeams.end() || earlier->second != team ? 1 : 0;
    }
    return moves;
}

std::vector<YearFigures> ReadCareer(const fs::path& out)
{
    std::vector<YearFigures> years;
    KickoffPeople before;
    for (int year = 1; fs::exists(out / "tables" / std::to_string(year) / "SCHD.csv"); ++year) {
        YearFigures figures{.year = year};
        const KickoffPeople people = ReadKickoff(out / "tables" / "kickoff" / std::to_string(year), figures);
        ReadSeason(out / "tables" / std::to_string(year), figures);
        if (year > 1) {
            // Veterans counted here may also have left a team as free agents nobody wanted: either way their
            // careers are over.
            figures.careersEnded = CountCareersEnded(before, people);
            figures.staffMoves = CountStaffMoves(before, people);
            CountSkivorChanges(before, people, figures);
        }
        before = people;
        years.push_back(figures);
    }
    return years;
}

std::string FiguresTable(const std::vector<YearFigures>& years)
{
    std::ostringstream text;
    text << "year champion roster short payroll points starters age ended rookies staff skivors at-0 rose fell\n";
    for (const YearFigures& y : years) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "%4d %8lld %3lld-%-3lld %5d %6.0f%% %6.1f %8.1f %4.1f %5d %7d %5d %7.1f %4.1f%% %4d %4d\n",
                      y.year, static_cast<long long>(y.champion), static_cast<long long>(y.smallestRoster),
                      static_cast<long long>(y.largestRoster), y.shortTeams, 100.0 * y.highestPayroll, y.points,
                      y.starterRating, y.meanAge, y.careersEnded, y.rookieStarters, y.staffMoves, y.skivorSkill,
                      100.0 * y.skivorSkillsAtNothing, y.skivorsRose, y.skivorsFell);
        text << line;
    }
    return text.str();
}

void ExpectHealthyCareer(const fs::path& out)
{
    const std::vector<YearFigures> years = ReadCareer(out);
    ASSERT_FALSE(years.empty()) << "no year's tables under " << out;
    std::cout << out.string() << "\n" << FiguresTable(years);
    const YearFigures& first = years.front();
    std::set<int64_t> champions;
    for (const YearFigures& y : years) {
        const std::string where = out.string() + ", year " + std::to_string(y.year);
        EXPECT_LE(y.largestRoster, kMostPlayers) << where;
        EXPECT_EQ(y.shortTeams, 0) << where << ": teams short of a position's needs";
        EXPECT_LE(y.highestPayroll, 1.0) << where << ": a payroll over the cap at kickoff";
        EXPECT_LE(std::abs(y.points - first.points), kScoringDrift * first.points) << where << ": points a game";
        EXPECT_LE(std::abs(y.starterRating - first.starterRating), kStarterRatingDrift) << where << ": starters";
        EXPECT_GE(y.meanAge, kYoungestMeanAge) << where;
        EXPECT_LE(y.meanAge, kOldestMeanAge) << where;
        EXPECT_GT(y.rookieStarters, 0) << where;
        // The staffs' skills move both ways from year to year, but the league's staff stays as good on the whole.
        EXPECT_LE(std::abs(y.skivorSkill - first.skivorSkill), kSkivorSkillDrift) << where << ": skivors' skills";
        EXPECT_LE(y.skivorSkillsAtNothing, kMostSkivorSkillsAtNothing) << where << ": skivors' skills at 0";
        if (y.year > 1) {
            EXPECT_GT(y.careersEnded, 0) << where;
            EXPECT_GT(y.staffMoves, 0) << where;
            EXPECT_GT(y.skivorsRose, 0) << where << ": no skivor's skills rose";
            EXPECT_GT(y.skivorsFell, 0) << where << ": no skivor's skills fell";
        }
        EXPECT_TRUE(IsLeagueTeam(y.champion)) << where;
        champions.insert(y.champion);
    }
    if (static_cast<int>(years.size()) >= kChampionsCareerYears) {
        EXPECT_GE(champions.size(), kLeastChampions) << out;
    }
}

std::vector<fs::path> CareerFolders()
{
    std::vector<fs::path> folders;
    const char* named = std::getenv("STRANDEL_CAREER_DIRS");
    std::istringstream list(named != nullptr ? named : "");
    std::string folder;
    while (std::getline(list, folder, ':')) {
        if (!folder.empty())
            folders.emplace_back(folder);
    }
    return folders;
}

TEST(LeagueHealth, RostersPayrollsScoringRatingsAgesCareersAndStaffsStayHealthyToTheEnd)
{
    const std::vector<fs::path> folders = CareerFolders();
    if (folders.empty())
        GTEST_SKIP() << "set STRANDEL_CAREER_DIRS to the folders of careers played by strandel-sim";
    for (const fs::path& folder : folders)
        ExpectHealthyCareer(folder);
}

}  // namespace
}  // namespace franchise
