// An audit of the starter league as the game opens it: a believable league of invented teams, with every rule of
// rosters, pay and schedule kept, and no id that points nowhere.
#include "content/league/compile.h"
#include "franchise/data/databases/databases.h"
#include "franchise/data/ids.h"
#include "franchise/data/position_ids.h"
#include "franchise/staff/skivors/staff_posts.h"
#include "support/franchise/franchise_fixture.h"
#include "support/source_tree.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <ranges>
#include <set>

namespace {

using namespace franchise;
using test::FranchiseTest;

constexpr int32_t kTeams = 32;
constexpr int32_t kRosterSize = 53;
constexpr int32_t kStaffPerTeam = 14;
// Each game counts for two teams, so this figure is tied to the others: 32 teams with 16 games
// each make 512 places, or 256 games. A change to one of the three needs a change to the rest.
constexpr int32_t kRegularGames = 256;
constexpr int32_t kGamesEach = 16;

/// The values of one field of every row.
std::vector<int32_t> Values(FourCc table, FourCc field, const DbCond& where = {})
{
    std::vector<int32_t> values;
    // With the default, empty condition the scan takes in every row of the table.
    DbScan rows(DbTableList(table), where);
    while (rows.Next())
        values.push_back(rows.Int(field));
    // A scan that fails leaves the loop just as one that has run out of rows does, so the result
    // is looked at afterwards; a short list would otherwise pass for a full one. ASSERT cannot be
    // used in a function that returns a value, so the caller still gets what was read.
    EXPECT_EQ(rows.Result(), DbResult::Ok);
    return values;
}

TEST_F(FranchiseTest, ThirtyTwoTeamsInTwoConferencesOfFourDivisions)
{
    const std::vector<int32_t> teams = Values("TEAM"_cc, "TGID"_cc, DbCol("TGID"_cc) <= kLastLeagueTeam);
    ASSERT_EQ(teams.size(), static_cast<size_t>(kTeams));
    // Thirty-two different ids with 1 as the lowest and 32 as the highest can only be 1 to 32
    // without a gap. The tests below lean on this when they walk the teams from 1 to kTeams.
    EXPECT_EQ(std::set<int32_t>(teams.begin(), teams.end()).size(), teams.size());
    EXPECT_EQ(*std::ranges::min_element(teams), 1);
    EXPECT_EQ(*std::ranges::max_element(teams), kTeams);

    std::map<std::pair<int32_t, int32_t>, int32_t> divisions;
    std::set<std::string> names;
    DbScan rows(DbTableList("TEAM"_cc), DbCol("TGID"_cc) <= kLastLeagueTeam);
    while (rows.Next()) {
        // A division's count starts at 0 when its pair of ids is first met, so the map ends with
        // one entry for each division that some team names.
        ++divisions[{rows.Int("CGID"_cc), rows.Int("DGID"_cc)}];
        // Two teams may share one half of the name; only the two halves together must differ.
        names.insert(rows.Value("TLNA"_cc).Text() + " " + rows.Value("TDNA"_cc).Text());
        EXPECT_FALSE(rows.Value("TSNA"_cc).Text().empty());
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(kTeams));
    EXPECT_EQ(divisions.size(), 8u);
    for (const auto& [division, count] : divisions)
        EXPECT_EQ(count, 4) << division.first << "/" << division.second;
    for (const TeamId special : {kFreeAgentTeam, kFirstAllStarTeam, kSecondAllStarTeam, kDraftPoolTeam})
        EXPECT_TRUE(DbExists("select * from TEAM where TGID = ?"_q, special)) << special;
}

TEST_F(FranchiseTest, EveryRosterIsLegalAndItsPayrollFitsUnderTheCap)
{
    // The cap comes from the league's own data, so a league compiled with another cap is held to
    // that one. The check for more than 0 catches a cap that was never filled in.
    uint32_t cap = 0;
    ASSERT_EQ(DbExec("select SCAD into ? from SLRI"_q, &cap), DbResult::Ok);
    ASSERT_GT(cap, 0u);
    for (TeamId team = 1; team <= kTeams; ++team) {
        std::set<int32_t> jerseys;
        // The sum is signed and 64 bits wide, and the unsigned cap is cast to the same type below,
        // so the two compare without a wrap or a change of sign.
        int64_t payroll = 0;
        int32_t players = 0;
        std::vector<int32_t> starters;
        DbScan rows(DbTableList("PLAY"_cc), DbCol("TGID"_cc) == team);
        while (rows.Next()) {
            ++players;
            // The insert reports false for a number that is already in the set, so the second
            // wearer of a jersey is the one that fails.
            EXPECT_TRUE(jerseys.insert(rows.Int("PJEN"_cc)).second)
                << "team " << team << " jersey " << rows.Int("PJEN"_cc);
            payroll += rows.Int("PCSA"_cc);
            EXPECT_GT(rows.Int("PCON"_cc), 0) << "team " << team << " has a player without a contract";
            EXPECT_GE(rows.Int("PAGE"_cc), 21);
            EXPECT_LE(rows.Int("PAGE"_cc), 40);
            EXPECT_LE(rows.Int("POVR"_cc), 99);
        }
        EXPECT_EQ(rows.Result(), DbResult::Ok);
        EXPECT_EQ(players, kRosterSize) << "team " << team;
        EXPECT_LE(payroll, static_cast<int64_t>(cap)) << "team " << team;
        // Every slot of the depth chart names one of the team's own players.
        int32_t depth = 0;
        // Both ids are matched in the lookup, so a slot fails if its player does not exist and
        // also if he plays for another team. An empty chart would pass the loop unseen, which the
        // count after it rules out.
        DbScan chart(DbTableList("DCHT"_cc), DbCol("TGID"_cc) == team);
        while (chart.Next()) {
            ++depth;
            EXPECT_TRUE(DbExists("select * from PLAY where PGID = ? and TGID = ?"_q, chart.Int("PGID"_cc), team));
        }
        EXPECT_GE(depth, kRosterSize) << "team " << team;
    }
}

TEST_F(FranchiseTest, StartersAreRatedAbout70To90WithSpreadBetweenTeams)
{
    std::vector<double> teamMeans;
    for (TeamId team = 1; team <= kTeams; ++team) {
        std::vector<int32_t> overall = Values("PLAY"_cc, "POVR"_cc, DbCol("TGID"_cc) == team);
        // The best ratings must come first, as the resize keeps the front of the list. It would
        // also fill a list of fewer than 22 with zeros: 11 players rated 80 would give 880 / 22 =
        // 40 and fail the lower bound.
        std::ranges::sort(overall, std::greater<>());
        overall.resize(22);  // about the starters
        double sum = 0;
        for (const int32_t rating : overall)
            sum += rating;
        teamMeans.push_back(sum / static_cast<double>(overall.size()));
        EXPECT_GE(teamMeans.back(), 68.0) << "team " << team;
        EXPECT_LE(teamMeans.back(), 92.0) << "team " << team;
    }
    // The means of the teams must lie apart as well as in range: 72.5 for the weakest and 76 for
    // the strongest pass with 3.5, while a league of equals fails.
    const auto [weakest, strongest] = std::ranges::minmax_element(teamMeans);
    EXPECT_GE(*strongest - *weakest, 3.0);
}

TEST_F(FranchiseTest, EachTeamHasItsOwnerAndFourteenStaffAndTheMarketsArePeopled)
{
    for (TeamId team = 1; team <= kTeams; ++team) {
        EXPECT_EQ(DbCount("select * from OWNR where TGID = ?"_q, team), 1) << "team " << team;
        EXPECT_EQ(DbCount("select * from SKVR where TGID = ?"_q, team), kStaffPerTeam) << "team " << team;
        std::set<int32_t> posts;
        for (const int32_t post : Values("SKVR"_cc, "COPS"_cc, DbCol("TGID"_cc) == team))
            posts.insert(post);
        // The row count alone would let two people share a post and leave another empty. Fourteen
        // rows with fourteen different posts mean that each post is held once.
        EXPECT_EQ(posts.size(), static_cast<size_t>(kStaffPerTeam)) << "team " << team;
    }
    // The markets have only a lower bound, unlike the staff of a team, so their size may grow
    // without a change here.
    EXPECT_GE(DbCount("select * from PLAY where TGID = ?"_q, kFreeAgentTeam), 250);
    EXPECT_GE(DbCount("select * from PLAY where TGID = ?"_q, kDraftPoolTeam), 250);
    EXPECT_EQ(DbCount("select * from DRPK"_q), 224);
    EXPECT_GT(DbCount("select * from SKVR where TGID = ?"_q, kFreeAgentTeam), 0);
    EXPECT_GT(DbCount("select * from AGNT"_q), 0);
}

TEST_F(FranchiseTest, EveryoneWearsAShirtTrousersAndShoesAndNobodyAHat)
{
    // Garment types of the clothing table: shirts and jackets, trousers and shorts, shoes, hats.
    constexpr int32_t kLastShirtType = 10;
    constexpr int32_t kFirstLegsType = 11;
    constexpr int32_t kLastLegsType = 12;
    constexpr int32_t kShoesType = 13;
    std::map<int32_t, int32_t> typeOf;
    DbScan garments(DbTableList("COGR"_cc), DbCond{});
    while (garments.Next())
        typeOf[garments.Int("GPKY"_cc)] = garments.Int("GRTI"_cc);
    ASSERT_EQ(garments.Result(), DbResult::Ok);
    // An unknown key gives -1, which lies outside every range checked below. Indexing the map
    // without the test for the key would add it with type 0, and a garment that does not exist
    // would pass as a shirt.
    const auto type = [&](int32_t key) { return typeOf.contains(key) ? typeOf[key] : -1; };
    // The three tables use the same field codes for clothing, so one loop serves staff, owners and
    // agents.
    for (const FourCc table : {"SKVR"_cc, "OWNR"_cc, "AGNT"_cc}) {
        DbScan people(DbTableList(table), DbCond{});
        int32_t seen = 0;
        while (people.Next()) {
            ++seen;
            const int32_t shirt = people.Int("COSH"_cc);
            EXPECT_TRUE(type(shirt) >= 0 && type(shirt) <= kLastShirtType) << ToString(table) << " shirt " << shirt;
            const int32_t legs = type(people.Int("COLE"_cc));
            EXPECT_TRUE(legs >= kFirstLegsType && legs <= kLastLegsType) << ToString(table);
            EXPECT_EQ(type(people.Int("COSO"_cc)), kShoesType) << ToString(table);
            EXPECT_EQ(people.Int("CHTY"_cc), 0) << ToString(table);
        }
        EXPECT_EQ(people.Result(), DbResult::Ok);
        // A table without rows would pass every check in the loop, as none would run.
        EXPECT_GT(seen, 0) << ToString(table);
    }
}

TEST_F(FranchiseTest, EveryPersonHasLooksTheFiguresCanShowAndTheLeagueWearsThemAll)
{
    constexpr int32_t kHairType = 0;
    constexpr int32_t kEyebrowType = 2;
    constexpr int32_t kFirstOwnerFace = 41;
    // Hair and eyebrow styles share one table and are told apart by their type alone, so a
    // person's style number has to be looked up here before it can be called either.
    std::map<int32_t, int32_t> styleType;
    {
        DbScan rows(DbTableList("CHHR"_cc), DbCond{});
        while (rows.Next())
            styleType[rows.Int("HRPK"_cc)] = rows.Int("HRTD"_cc);
        ASSERT_EQ(rows.Result(), DbResult::Ok);
    }
    std::map<int32_t, int32_t> skinOfFace;
    {
        DbScan rows(DbTableList("CSTF"_cc), DbCond{});
        while (rows.Next())
            skinOfFace[rows.Int("CHFI"_cc)] = rows.Int("CSID"_cc);
        ASSERT_EQ(rows.Result(), DbResult::Ok);
    }
    const int32_t hairColours = DbCount("select * from CHHC"_q);
    ASSERT_GT(hairColours, 1);

    std::set<int32_t> hairs;
    std::set<int32_t> eyebrows;
    std::set<int32_t> skins;
    // The id field of each table serves only to name the person in a failure message.
    for (const auto& [table, id] : {std::pair{"SKVR"_cc, "CCID"_cc}, {"OWNR"_cc, "OWID"_cc}, {"AGNT"_cc, "AGID"_cc}}) {
        DbScan rows(DbTableList(table), DbCond{});
        while (rows.Next()) {
            const std::string who = ToString(table) + " " + std::to_string(rows.Int(id));
            const int32_t hair = rows.Int("CHHR"_cc);
            const int32_t brows = rows.Int("CHEB"_cc);
            // The key is tested before the map is indexed, because indexing adds a missing style
            // with type 0, which is kHairType: an unknown style would pass as hair and also raise
            // the number of hair styles counted at the end.
            EXPECT_TRUE(styleType.contains(hair) && styleType[hair] == kHairType) << who << " hair " << hair;
            EXPECT_TRUE(styleType.contains(brows) && styleType[brows] == kEyebrowType) << who << " brows " << brows;
            // A face number is the face table's id: its picture is painted in that row's skin.
            const int32_t face = rows.Int("CHFC"_cc);
            // This must stop the test, since the next line indexes the map: a missing face would
            // be added with skin 0, and that skin would then count among the painted ones.
            ASSERT_TRUE(skinOfFace.contains(face)) << who << " face " << face;
            EXPECT_EQ(rows.Int("CSKI"_cc), skinOfFace[face]) << who;
            // The equality works in both directions: an owner needs a face from 41 up, and
            // everyone else needs one below 41.
            EXPECT_EQ(face >= kFirstOwnerFace, table == "OWNR"_cc) << who << " face " << face;
            // Colours are numbered from 0, so the number of rows is one more than the highest
            // valid colour.
            EXPECT_LT(rows.Int("CHHC"_cc), hairColours) << who;
            EXPECT_LE(rows.Int("CHEC"_cc), 3) << who;
            EXPECT_GE(rows.Int("CHHT"_cc), 5) << who;
            EXPECT_LE(rows.Int("CHHT"_cc), 23) << who;
            hairs.insert(hair);
            eyebrows.insert(brows);
            skins.insert(rows.Int("CSKI"_cc));
        }
        ASSERT_EQ(rows.Result(), DbResult::Ok);
    }
    // Some six hundred people wear every style and every skin that the faces are painted in.
    EXPECT_EQ(hairs.size(), static_cast<size_t>(std::ranges::count(styleType | std::views::values, kHairType)));
    // Each style in the set has already been checked to be of its type, so equal sizes mean that
    // no style of that type goes unworn.
    EXPECT_EQ(eyebrows.size(), static_cast<size_t>(std::ranges::count(styleType | std::views::values, kEyebrowType)));
    std::set<int32_t> paintedSkins;
    for (const auto& [face, skin] : skinOfFace)
        paintedSkins.insert(skin);
    // Comparing whole sets catches both a painted skin that nobody has and a skin that no face is
    // painted in.
    EXPECT_EQ(skins, paintedSkins);
}

TEST_F(FranchiseTest, NoIdPointsNowhere)
{
    std::set<int32_t> teams;
    for (const int32_t team : Values("TEAM"_cc, "TGID"_cc))
        teams.insert(team);
    std::set<int32_t> agents;
    for (const int32_t agent : Values("AGNT"_cc, "AGID"_cc))
        agents.insert(agent);
    // A table is paired with its team field here; a new table that names teams needs only another
    // pair. The retired team is accepted by its id, whether or not it has a row of its own.
    for (const auto& [table, field] : {std::pair{"PLAY"_cc, "TGID"_cc},
                                       {"SKVR"_cc, "TGID"_cc},
                                       {"OWNR"_cc, "TGID"_cc},
                                       {"DCHT"_cc, "TGID"_cc},
                                       {"STTM"_cc, "TGID"_cc},
                                       {"TUNI"_cc, "TGID"_cc}}) {
        for (const int32_t team : Values(table, field))
            EXPECT_TRUE(teams.contains(team) || team == kRetiredTeam) << ToString(table) << " names team " << team;
    }
    for (const int32_t agent : Values("PLAY"_cc, "AGID"_cc))
        EXPECT_TRUE(agents.contains(agent) || agent == 255) << "agent " << agent;
    std::set<int32_t> players;
    // This loop both fills the set and proves the ids unique, and it has to run before the depth
    // chart is checked against that set.
    for (const int32_t player : Values("PLAY"_cc, "PGID"_cc))
        EXPECT_TRUE(players.insert(player).second) << "player " << player << " twice";
    for (const int32_t player : Values("DCHT"_cc, "PGID"_cc))
        EXPECT_TRUE(players.contains(player)) << "depth chart names player " << player;
    for (const int32_t team : Values("SCHD"_cc, "GHTG"_cc, DbCol("SEWT"_cc) == 25))
        EXPECT_TRUE(teams.contains(team)) << "schedule names team " << team;
}

TEST_F(FranchiseTest, TheSeasonIsOverAndTheFirstYearsScheduleIsThere)
{
    int32_t phase = 0;
    int32_t weekType = 0;
    EXPECT_EQ(DbExec("select MCSA into ? from MOIN"_q, &phase), DbResult::Ok);
    EXPECT_EQ(DbExec("select SEWT into ? from SEAI"_q, &weekType), DbResult::Ok);
    EXPECT_EQ(phase, 7);
    EXPECT_EQ(weekType, 175);
    EXPECT_EQ(DbCount("select * from SCHD where SEWT = 25"_q), kRegularGames);
    for (TeamId team = 1; team <= kTeams; ++team) {
        // The week type is repeated on both sides of the or, so that it limits the games in which
        // the team stands in either field.
        EXPECT_EQ(DbCount("select * from SCHD where SEWT = 25 and GHTG = ? or SEWT = 25 and GATG = ?"_q, team, team),
                  kGamesEach)
            << "team " << team;
    }
    // Last season's standings add up: every game has a winner and a loser, or two ties.
    int64_t wins = 0;
    int64_t losses = 0;
    DbScan standings(DbTableList("TEAM"_cc), DbCol("TGID"_cc) <= kLastLeagueTeam);
    while (standings.Next()) {
        wins += standings.Int("TSWI"_cc);
        losses += standings.Int("TSLO"_cc);
        EXPECT_EQ(standings.Int("TSWI"_cc) + standings.Int("TSLO"_cc) + standings.Int("TSTI"_cc), kGamesEach);
    }
    // Every win is some other team's loss, so the two sums agree whatever the number of ties.
    EXPECT_EQ(wins, losses);
    // A tied game marks two teams, so half the teams with a tie are the tied games, as long as no
    // team has more than one. With two such teams there is 1 tied game, leaving 255 wins and 255
    // losses.
    EXPECT_EQ(wins, kRegularGames - DbCount("select * from TEAM where TSTI > 0"_q) / 2);
}

// Each head skivor's past seasons are kept one by one, as the game keeps those it plays, and they add up to the career
// record of his row; so the league's ranking of its skivors, and its hall of their legends, rate a real past.
TEST_F(FranchiseTest, EveryHeadSkivorsPastSeasonsAddUpToHisCareerRecord)
{
    constexpr int32_t kLastSeason = 105;  ///< 2005, the season just over, as CHCA counts years from 1900
    struct Sum {
        FourCc seasons;
        FourCc career;
    };
    // Each pair sets a field of the yearly rows in CHCA against the field of the SKVR row that
    // must hold its total.
    const Sum sums[] = {{"CCRW"_cc, "CCWI"_cc}, {"CCRL"_cc, "CCLO"_cc}, {"CHPW"_cc, "CCPW"_cc},
                        {"CHPL"_cc, "CCPL"_cc}, {"CCSW"_cc, "CSBW"_cc}, {"CCSL"_cc, "CSBL"_cc}};
    // A year that is met for the first time starts with four zeros.
    std::map<int32_t, std::array<int32_t, 4>> finals;  ///< by year: titles, runners-up, conference finals won, lost
    for (TeamId team = 1; team <= kTeams; ++team) {
        const std::vector<int32_t> heads =
            Values("SKVR"_cc, "CCID"_cc, DbCol("TGID"_cc) == team && DbCol("COPS"_cc) == 0);
        ASSERT_EQ(heads.size(), 1u) << "team " << team;
        const int32_t head = heads.front();
        // One condition picks out all his yearly rows and also his single staff row, as both
        // tables carry CCID.
        const DbCond his = DbCol("CCID"_cc) == head;
        const std::vector<int32_t> years = Values("CHCA"_cc, "CCYR"_cc, his);
        ASSERT_FALSE(years.empty()) << "the head skivor of team " << team << " has a past";
        EXPECT_EQ(std::ranges::max(years), kLastSeason);
        EXPECT_EQ(std::set<int32_t>(years.begin(), years.end()).size(), years.size()) << "one row a season";
        // The starter league's past knows no change of team: every yearly row names the team that
        // he leads now.
        for (const int32_t led : Values("CHCA"_cc, "TGID"_cc, his))
            EXPECT_EQ(led, team);
        for (const Sum& sum : sums) {
            const std::vector<int32_t> seasons = Values("CHCA"_cc, sum.seasons, his);
            // Seasons of 10, 9 and 12 wins, for example, need a career figure of 31. The front
            // element exists because his id was itself read from SKVR.
            EXPECT_EQ(std::accumulate(seasons.begin(), seasons.end(), 0), Values("SKVR"_cc, sum.career, his).front())
                << "team " << team << ", " << ToString(sum.seasons);
        }
        DbScan rows(DbTableList("CHCA"_cc), his);
        while (rows.Next()) {
            auto& year = finals[rows.Int("CCYR"_cc)];
            year[0] += rows.Int("CCSW"_cc);
            year[1] += rows.Int("CCSL"_cc);
            // Conference finals are kept in two fields for wins and two for losses, so both are
            // added to get the league's total for the year.
            year[2] += rows.Int("CCNW"_cc) + rows.Int("CCAW"_cc);
            year[3] += rows.Int("CCNL"_cc) + rows.Int("CCAL"_cc);
            // CHWI covers the whole year, play-offs included, and so must equal the two separate
            // counts of wins.
            EXPECT_EQ(rows.Int("CHWI"_cc), rows.Int("CCRW"_cc) + rows.Int("CHPW"_cc));
        }
        EXPECT_EQ(rows.Result(), DbResult::Ok);
    }
    // Every head led his team in the season just over: its title game and its two conference finals are all there.
    EXPECT_EQ(finals[kLastSeason], (std::array<int32_t, 4>{1, 1, 2, 2}));
    // Only today's heads are counted, so an earlier year may show no title winner at all; two
    // winners in one year would contradict each other.
    for (const auto& [year, counts] : finals) {
        EXPECT_LE(counts[0], 1) << year;
        EXPECT_LE(counts[1], 1) << year;
    }
}

// This test needs no opened league: it compiles the content twice into separate folders and
// compares the results byte for byte.
TEST(StarterLeague, OneSeedGivesTheSameBytes)
{
    // The random number keeps runs that happen at the same time out of each other's folders.
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("strandel-league-twice-" + std::to_string(std::random_device()()));
    std::filesystem::remove_all(base);
    std::vector<std::string> images;
    for (const char* run : {"first", "second"}) {
        const content::Job job{test::SourceTree() / "content", base / run};
        content::league::CompileDatabases(job);
        // The order of the loops fixes the order of the images: templates and teams of the first
        // run at 0 and 1, those of the second at 2 and 3. Hence 0 is compared with 2 and 1 with 3.
        for (const char* file : {"db_templates.dat", "db_teams.dat"}) {
            std::ifstream in(job.out / file, std::ios::binary);
            images.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    ASSERT_EQ(images.size(), 4u);
    // A file that cannot be opened reads as an empty string, and two empty strings are equal, so
    // equality alone would prove nothing.
    EXPECT_FALSE(images[0].empty());
    // The comparison is made inside EXPECT_TRUE because EXPECT_EQ would print both binary images
    // when they differ.
    EXPECT_TRUE(images[0] == images[2]);
    EXPECT_TRUE(images[1] == images[3]);
    // When the runs differ, the folders stay behind so that the files can be compared by hand.
    if (images[0] == images[2] && images[1] == images[3])
        std::filesystem::remove_all(base);
}

TEST_F(FranchiseTest, SizesFitThePositionsAndEveryPostHasSpareSkivors)
{
    // All players of the listed positions go into one pool, so a position with more players weighs
    // more: ten at 200 and five at 190 give 2950 / 15, about 196.7, not 195. No players at all
    // give 0 rather than a division by zero.
    const auto mean = [](FourCc field, std::initializer_list<Position> positions) {
        double sum = 0;
        int32_t count = 0;
        for (const Position position : positions) {
            for (const int32_t value :
                 Values("PLAY"_cc, field, DbCol("PPOS"_cc) == position && DbCol("TGID"_cc) <= 32)) {
                sum += value;
                ++count;
            }
        }
        return count > 0 ? sum / count : 0.0;
    };
    const double linemen = mean("PWGT"_cc, {Position::LT, Position::LG, Position::C, Position::RG, Position::RT});
    const double receivers = mean("PWGT"_cc, {Position::WR, Position::CB});
    const double kickers = mean("PWGT"_cc, {Position::K, Position::P});
    EXPECT_GT(linemen, receivers + 60) << "linemen " << linemen << ", receivers " << receivers;
    // Receivers need not be heavier than kickers; they may be lighter by anything under 10.
    EXPECT_GT(receivers, kickers - 10);
    EXPECT_GT(mean("PSPD"_cc, {Position::WR, Position::CB}), mean("PSPD"_cc, {Position::LT, Position::DT}) + 15);
    EXPECT_GT(mean("PTHP"_cc, {Position::QB}), mean("PTHP"_cc, {Position::MLB}) + 20);
    EXPECT_GT(mean("PKPR"_cc, {Position::K, Position::P}), mean("PKPR"_cc, {Position::QB}) + 20);

    // The head count of each team says nothing about replacements, so every post is looked up
    // among the free agents on its own.
    for (const StaffPost post : kStaffPosts)
        EXPECT_GT(DbCount("select * from SKVR where TGID = ? and COPS = ?"_q, kFreeAgentTeam, post), 0)
            << "no spare skivor for post " << static_cast<int32_t>(post);
}

TEST_F(FranchiseTest, TheNextYearsPostSeasonWaitsForItsTeams)
{
    const franchise::DbTemplate schedule{std::string(kTemplateFile), TemplateItem::Schedule};
    // The template is attached under a name of its own, so its schedule can be read beside the one
    // of the open league, which has a table with the same code.
    ASSERT_EQ(schedule.Attach("NEXT"_cc, DbLoadMode::Replace), DbResult::Ok);
    const auto games = [](const DbCond& where) {
        int32_t count = 0;
        // Every count is limited to SESI 0 in addition to the condition passed in. A failed count
        // is reported here and leaves the 0 it started with.
        EXPECT_EQ(DbCountRows({"NEXT"_cc, "SCHD"_cc}, DbCol("SESI"_cc) == 0 && where, count), DbResult::Ok);
        return count;
    };
    constexpr int32_t kWaitingForTeams = 5;
    EXPECT_EQ(games(DbCol("SEWT"_cc) == 25), kRegularGames);
    for (const int32_t round : {50, 75, 100, 125}) {
        EXPECT_GT(games(DbCol("SEWT"_cc) == round), 0) << "round " << round;
        // This counts the games of the round that are in any other state, and there must be none.
        // The line before it makes sure that the round has games, since an empty round would pass
        // here too.
        EXPECT_EQ(games(DbCol("SEWT"_cc) == round && DbCol("GSTA"_cc) != kWaitingForTeams), 0) << "round " << round;
    }
    EXPECT_EQ(games(DbCol("SEWT"_cc) == 50), 4);
    EXPECT_EQ(games(DbCol("SEWT"_cc) == 125), 1);
    // The attached copy is closed again by its own name, which leaves the league's database open.
    EXPECT_EQ(DbClose("NEXT"_cc), DbResult::Ok);
}

}  // namespace
