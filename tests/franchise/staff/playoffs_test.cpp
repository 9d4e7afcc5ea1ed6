// The play-offs: who has clinched what late in the season, and the pairings of every round from the standings.
#include "franchise/personnel/league/league_structure.h"
#include "franchise/staff/league/playoffs.h"
#include "support/franchise/franchise_fixture.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

using namespace franchise;
using test::FranchiseTest;

// Weeks count from 0, so a regular season of 17 weeks ends with week 16 and the play-offs begin in
// week 17.
constexpr int32_t kLastRegularWeek = 16;
constexpr int32_t kWildCardWeek = 17;

// SetUp empties the schedule and gives both conferences a standing that is known in advance, which
// it also keeps in memory. The tests work out their expected pairings from that copy and compare
// them with what the play-off functions write to SCHD and TEAM.
class PlayoffsTest : public FranchiseTest {
protected:
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_EQ(LeagueStructureLoad(), DbResult::Ok);
        ASSERT_EQ(DbExec("update SEAI set SEFP = ?, SERW = 17, SNWP = 4, SEWT = ?"_q, kWildCardWeek, WeekType::Regular),
                  DbResult::Ok);
        ASSERT_EQ(DbExec("update MOPT set ONWT = 4, MOEN = 0"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from SCHD"_q), DbResult::Ok);
        ASSERT_EQ(DbExec("delete from SCCO"_q), DbResult::Ok);
        // Each conference's standings in the order of its teams' ids; division places follow from them.
        for (const int32_t conference : LeagueConferences()) {
            // Sorting by id makes the order independent of how the league lists its teams, and the
            // position in the sorted list becomes the conference rank, starting at 0.
            std::vector<TeamId> teams = LeagueTeamsOfConf(conference);
            std::ranges::sort(teams);
            // Counts the places already given in each division. A new entry starts at 0, so the
            // best ranked team of a division gets place 0, the next one 1, and so on.
            std::map<int32_t, int32_t> placesTaken;
            for (size_t rank = 0; rank < teams.size(); ++rank) {
                const int32_t division = LeagueTeamDiv(teams[rank]);
                // The league rank interleaves the conferences: with ids 0 and 1, one gets 0, 2, 4
                // and the other 1, 3, 5, so no two teams share a rank. TMPS starts at 15 for every
                // team, which later shows whose status has been touched.
                ASSERT_EQ(DbExec("update TEAM set tscs = ?, TSDS = ?, tsns = ?, TMPS = 15 where TGID = ?"_q, rank,
                                 placesTaken[division]++, rank * 2 + static_cast<size_t>(conference), teams[rank]),
                          DbResult::Ok);
                standings[conference].push_back(teams[rank]);
            }
        }
    }

    void TearDown() override
    {
        LeagueStructureFree();
        FranchiseTest::TearDown();
    }

    /// The expected seeds of a conference: its division winners in standings order, then the best two others.
    std::vector<TeamId> Seeds(int32_t conference)
    {
        std::vector<TeamId> winners;
        std::vector<TeamId> others;
        std::map<int32_t, bool> divisionWon;
        for (const TeamId team : standings[conference]) {
            // The first team met from a division is its winner, because the standings are walked
            // from the top. The flag is set only after the team has been placed, since the placing
            // depends on its old value. If A and B share one division and C and D another, the
            // order A, B, C, D gives the seeds A, C, B, D.
            bool& won = divisionWon[LeagueTeamDiv(team)];
            (won ? others : winners).push_back(team);
            won = true;
        }
        // At least two teams must be left over after the division winners, or the range would run
        // past the end of the list.
        winners.insert(winners.end(), others.begin(), others.begin() + 2);
        return winners;
    }

    // Adds a game without teams to both SCHD and SCCO; the table name is bound like any other
    // value. The seeding functions are then expected to put teams into these rows, which Pairing()
    // finds by week and game number.
    void Placeholder(int32_t week, WeekType type, int32_t game)
    {
        for (const FourCc table : {"SCHD"_cc, "SCCO"_cc})
            ASSERT_EQ(DbExec("insert into ? set SEWN = ?, SEWT = ?, SGNM = ?, GSTA = 6, GHTG = ?, GATG = ?"_q, table,
                             week, type, game, kNoTeam, kNoTeam),
                      DbResult::Ok);
    }

    // The home team comes first. kNoTeam stands both for a side still open and for a game that
    // does not exist.
    std::pair<TeamId, TeamId> Pairing(int32_t week, int32_t game)
    {
        return {DbValueOr(kNoTeam, "select GHTG from SCHD where SEWN = ? and SGNM = ?"_q, week, game),
                DbValueOr(kNoTeam, "select GATG from SCHD where SEWN = ? and SGNM = ?"_q, week, game)};
    }

    /// The home team wins every game of the week, or the away team where `upsets` names the game.
    void Decide(int32_t week, std::vector<int32_t> upsets = {})
    {
        // Four games are tried in every round. The conference round has only two, so an update
        // that finds no row is accepted. The scores agree with the status: 24 to 10 for the home
        // team, 3 to 17 for an upset.
        for (int32_t game = 0; game < 4; ++game) {
            const bool upset = std::ranges::find(upsets, game) != upsets.end();
            ASSERT_EQ(AllowNoRow(DbExec("update SCHD set GSTA = ?, GHSC = ?, GASC = ? where SEWN = ? and SGNM = ?"_q,
                                        upset ? GameStatus::AwayWon : GameStatus::HomeWon, upset ? 3 : 24,
                                        upset ? 17 : 10, week, game)),
                      DbResult::Ok);
        }
    }

    /// The two teams of a conference, better ranked first.
    std::pair<TeamId, TeamId> Ranked(size_t conferenceIndex, TeamId a, TeamId b)
    {
        // The better team is the one nearer the front of the stored standings. The first argument
        // is a position in LeagueConferences(), not a conference id.
        const std::vector<TeamId>& order = standings[LeagueConferences()[conferenceIndex]];
        const bool aFirst = std::ranges::find(order, a) < std::ranges::find(order, b);
        return aFirst ? std::pair(a, b) : std::pair(b, a);
    }

    // Keyed by conference id, best team first; the index of a team equals the tscs written for it.
    std::map<int32_t, std::vector<TeamId>> standings;
};

TEST_F(PlayoffsTest, TheRoundsPairTheRightSeedsOverElevenGames)
{
    const std::span<const int32_t> conferences = LeagueConferences();
    ASSERT_EQ(conferences.size(), 2U);
    // The rows of all four rounds exist before anything is seeded: 4 + 4 + 2 + 1 = 11 games, the
    // number counted at the end.
    for (int32_t game = 0; game < 4; ++game) {
        Placeholder(kWildCardWeek, WeekType::WildCard, game);
        Placeholder(kWildCardWeek + 1, WeekType::Divisional, game);
    }
    for (int32_t game = 0; game < 2; ++game)
        Placeholder(kWildCardWeek + 2, WeekType::Conference, game);
    Placeholder(kWildCardWeek + 3, WeekType::Championship, 0);

    // Seeding the first round also reaches into the next: seeds 1 and 2 skip the wild card week
    // and already stand as hosts of divisional games whose visitors are still open.
    ASSERT_EQ(PlayoffFirstRoundSeed(kLastRegularWeek), DbResult::Ok);
    std::vector<std::vector<TeamId>> seeds;
    for (size_t k = 0; k < conferences.size(); ++k) {
        seeds.push_back(Seeds(conferences[k]));
        // Lets the pairings below be read with seeds counted from 1, as in 3 against 6.
        const auto s = [&](size_t n) { return seeds[k][n - 1]; };
        // The conferences alternate in the game numbers: the first has games 0 and 2, the second 1
        // and 3. The upsets passed to Decide() follow this.
        const auto game = static_cast<int32_t>(k);
        EXPECT_EQ(Pairing(kWildCardWeek, game), std::pair(s(3), s(6)));
        EXPECT_EQ(Pairing(kWildCardWeek, game + 2), std::pair(s(4), s(5)));
        EXPECT_EQ(Pairing(kWildCardWeek + 1, game), std::pair(s(1), kNoTeam));
        EXPECT_EQ(Pairing(kWildCardWeek + 1, game + 2), std::pair(s(2), kNoTeam));
    }

    // Survivors of a round are ordered by their conference rank: the lower ranked visits the first seed.
    Decide(kWildCardWeek, {0});
    ASSERT_EQ(PlayoffNextRoundSeed(kWildCardWeek), DbResult::Ok);
    // Game 0 is an upset, so seed 6 advances with seed 4 in the first conference, while seeds 3
    // and 4 advance in the second. Ranked() is needed because seeds do not follow the standings: a
    // wild card team can be ranked above a division winner.
    const std::array<std::pair<TeamId, TeamId>, 2> survivors{
        {Ranked(0, seeds[0][5], seeds[0][3]), Ranked(1, seeds[1][2], seeds[1][3])}};
    for (size_t k = 0; k < conferences.size(); ++k) {
        const auto game = static_cast<int32_t>(k);
        EXPECT_EQ(Pairing(kWildCardWeek + 1, game), std::pair(seeds[k][0], survivors[k].second));
        EXPECT_EQ(Pairing(kWildCardWeek + 1, game + 2), std::pair(seeds[k][1], survivors[k].first));
    }
    // The divisional games now have both teams, and their status has changed from the
    // placeholder's 6 to 1.
    EXPECT_EQ(DbCount("select * from SCHD where SEWN = ? and GSTA = 1"_q, kWildCardWeek + 1), 4);

    // The second seed falls in the first conference; the better ranked survivor is at home.
    Decide(kWildCardWeek + 1, {2});
    ASSERT_EQ(PlayoffNextRoundSeed(kWildCardWeek + 1), DbResult::Ok);
    // Game 2 was the second seed's home game, so its visitor, the better ranked survivor, goes on
    // to meet the first seed. In the other conference both hosts won, which leaves seeds 1 and 2.
    const std::pair<TeamId, TeamId> firstFinal = Ranked(0, seeds[0][0], survivors[0].first);
    EXPECT_EQ(Pairing(kWildCardWeek + 2, 0), firstFinal);
    EXPECT_EQ(Pairing(kWildCardWeek + 2, 1), std::pair(seeds[1][0], seeds[1][1]));

    // The champions of both conferences meet; the better league rank is at home.
    Decide(kWildCardWeek + 2, {0});
    ASSERT_EQ(PlayoffNextRoundSeed(kWildCardWeek + 2), DbResult::Ok);
    // The upset in game 0 sends the visitor of the first final through, while the other final went
    // to its host.
    const TeamId first = firstFinal.second;
    const TeamId second = seeds[1][0];
    // A lower tsns is the better rank. It is read from the table because the standings kept in
    // memory only order teams within a conference.
    const bool firstHosts = DbValueOr(99, "select tsns from TEAM where TGID = ?"_q, first) <
                            DbValueOr(99, "select tsns from TEAM where TGID = ?"_q, second);
    EXPECT_EQ(Pairing(kWildCardWeek + 3, 0), firstHosts ? std::pair(first, second) : std::pair(second, first));
    EXPECT_EQ(
        DbCount("select * from SCHD where GHTG != ? and GATG != ? and SEWT >= 50 and SEWT <= 125"_q, kNoTeam, kNoTeam),
        11);
}

TEST_F(PlayoffsTest, TheGameOfTheWeekWeighsTheStandingsOnceAThirdOfTheSeasonIsPlayed)
{
    // The conference leaders meet in game 0; two strong teams low in the standings meet in game 1.
    const std::span<const int32_t> conferences = LeagueConferences();
    const TeamId leaderA = standings[conferences[0]][0];
    const TeamId leaderB = standings[conferences[1]][0];
    // The last team in the standings gets the highest rating below, so ratings and standings point
    // to different games and the pick shows which of them decided.
    const TeamId strongA = standings[conferences[0]].back();
    const TeamId strongB = standings[conferences[1]].back();
    ASSERT_EQ(DbExec("update TEAM set TROV = 50, TSWI = 0 where TGID <= ?"_q, kLastLeagueTeam), DbResult::Ok);
    for (const TeamId strong : {strongA, strongB})
        ASSERT_EQ(DbExec("update TEAM set TROV = 99 where TGID = ?"_q, strong), DbResult::Ok);
    for (const int32_t week : {2, 10}) {
        ASSERT_EQ(DbExec("insert into SCHD set SEWN = ?, SEWT = ?, SGNM = 0, GSTA = 1, GHTG = ?, GATG = ?"_q, week,
                         WeekType::Regular, leaderA, leaderB),
                  DbResult::Ok);
        ASSERT_EQ(DbExec("insert into SCHD set SEWN = ?, SEWT = ?, SGNM = 1, GSTA = 1, GHTG = ?, GATG = ?"_q, week,
                         WeekType::Regular, strongA, strongB),
                  DbResult::Ok);
    }
    // SGOW is set to 31 before each pick, a number neither game has, so reading 31 back means that
    // nothing was picked.
    const auto pickedIn = [](int32_t week, WeekType type) {
        EXPECT_EQ(DbExec("update SEAI set SGOW = 31"_q), DbResult::Ok);
        EXPECT_EQ(GameOfWeekPickForWeek(week, type), DbResult::Ok);
        return DbValueOr(-1, "select SGOW from SEAI"_q);
    };
    // A third of 17 weeks is about 5.7. Week 2 is the third week played and lies below that; week
    // 10 is the eleventh and lies above.
    EXPECT_EQ(pickedIn(2, WeekType::Regular), 1) << "3 of 17 weeks: the ratings decide";
    EXPECT_EQ(pickedIn(10, WeekType::Regular), 0) << "11 of 17 weeks: the standings decide";
    EXPECT_EQ(pickedIn(2, WeekType::AllStar), 31) << "the all-star week has none";
    EXPECT_EQ(pickedIn(5, WeekType::Regular), 31) << "a week without games keeps what there was";
}

// Adds records and remaining games to the standings of the base fixture. SetUp leaves SCHD empty,
// so the games a team has left are exactly those given to it through Record().
class PlayoffRaceTest : public PlayoffsTest {
protected:
    /// Gives the team a record and that many games still to play.
    void Record(TeamId team, int32_t wins, int32_t gamesLeft)
    {
        // The wins are replaced, but the games below are added to those already there. Calling
        // this again with 0 games therefore changes only the wins; clearing the games takes a
        // delete from SCHD.
        ASSERT_EQ(DbExec("update TEAM set TSWI = ?, TSLO = 0, TSTI = 0 where TGID = ?"_q, wins, team), DbResult::Ok);
        for (int32_t game = 0; game < gamesLeft; ++game)
            ASSERT_EQ(DbExec("insert into SCHD set SEWN = ?, SEWT = 25, SGNM = ?, GSTA = 1, GHTG = ?, GATG = ?"_q,
                             kLastRegularWeek - game, nextGame++ % 31, team, kFreeAgentTeam),
                      DbResult::Ok);
    }

    PlayoffStatus Status(TeamId team)
    {
        return static_cast<PlayoffStatus>(DbValueOr(-1, "select TMPS from TEAM where TGID = ?"_q, team));
    }

    // Runs on across calls, so games of different teams in the same week get different numbers.
    // Taken modulo 31, they stay within 0 to 30.
    int32_t nextGame = 0;
};

TEST_F(PlayoffRaceTest, ALeaderClinchesWhenTheRunnerUpCannotCatchHim)
{
    const int32_t conference = LeagueConferences()[0];
    const std::vector<TeamId>& teams = standings[conference];
    for (const TeamId team : teams)
        Record(team, 0, 0);
    Record(teams[0], 10, 2);
    // Having no games left is a case of its own. The lead is 10 - 10 = 0, which is not more than
    // the 0 games left, and yet first place is expected to be clinched.
    Record(teams[1], 10, 0);
    ASSERT_EQ(PlayoffClinchCheck(teams[0]), DbResult::Ok);
    EXPECT_EQ(Status(teams[0]), PlayoffStatus::FirstSeed) << "a runner-up without games left is caught up";

    // Takes away the leader's two games as well; his 10 wins stay. The runner-up can now reach 8 +
    // 3 = 11. The first seed given above must be withdrawn, so the check also has to lower a
    // status it set earlier.
    ASSERT_EQ(DbExec("delete from SCHD"_q), DbResult::Ok);
    Record(teams[1], 8, 3);
    ASSERT_EQ(PlayoffClinchCheck(teams[0]), DbResult::Ok);
    EXPECT_NE(Status(teams[0]), PlayoffStatus::FirstSeed) << "3 games left, 2 wins behind";
    // The three games from the call above are still scheduled, so he can reach 7 + 3 = 10 and draw
    // level. With 6 wins further down he gets to 9 at most, and first place is safe.
    Record(teams[1], 7, 0);
    ASSERT_EQ(PlayoffClinchCheck(teams[0]), DbResult::Ok);
    EXPECT_NE(Status(teams[0]), PlayoffStatus::FirstSeed) << "3 games left, 3 wins behind: he can still tie";
    Record(teams[1], 6, 0);
    ASSERT_EQ(PlayoffClinchCheck(teams[0]), DbResult::Ok);
    EXPECT_EQ(Status(teams[0]), PlayoffStatus::FirstSeed) << "3 games left, 4 wins behind";

    ASSERT_EQ(DbExec("delete from SCHD"_q), DbResult::Ok);
    // Rank alone is not enough: teams[0] still leads the standings but has 9 wins against 10.
    Record(teams[0], 9, 1);
    Record(teams[1], 10, 1);
    ASSERT_EQ(PlayoffClinchCheck(teams[0]), DbResult::Ok);
    EXPECT_NE(Status(teams[0]), PlayoffStatus::FirstSeed) << "a leader with fewer wins has not clinched first place";
}

TEST_F(PlayoffRaceTest, WildCardPlacesAreClinchedByTheGamesLeft)
{
    const int32_t conference = LeagueConferences()[0];
    const std::vector<TeamId>& teams = standings[conference];
    // Everyone starts with 2 wins and no games, far enough back that only the three teams set
    // below matter to the race.
    for (size_t place = 0; place < teams.size(); ++place)
        Record(teams[place], 2, 0);
    Record(teams[2], 10, 2);
    Record(teams[3], 9, 2);
    Record(teams[4], 7, 2);
    // With 3 places, teams[2] holds the last one and teams[3] is the first outside. Both sides are
    // judged by the gap between them and the games left.
    ASSERT_EQ(PlayoffWildCardRace(conference, 3), DbResult::Ok);
    EXPECT_EQ(Status(teams[2]), PlayoffStatus::Alive) << "10 - 9 < 2";
    EXPECT_EQ(Status(teams[3]), PlayoffStatus::Alive) << "the first outside can still reach the third";
    EXPECT_EQ(Status(teams[4]), PlayoffStatus::Out) << "10 - 7 is beyond 2 games";

    // Only the wins change; the two games remain. The gap to teams[3] is now 12 - 9 = 3, more than
    // 2 games can close, which settles both teams at once.
    ASSERT_EQ(DbExec("update TEAM set TSWI = 12 where TGID = ?"_q, teams[2]), DbResult::Ok);
    ASSERT_EQ(PlayoffWildCardRace(conference, 3), DbResult::Ok);
    EXPECT_EQ(Status(teams[2]), PlayoffStatus::WildCard);
    EXPECT_EQ(Status(teams[3]), PlayoffStatus::Out);

    // Before three fifths of the season nobody's status moves.
    ASSERT_EQ(DbExec("update TEAM set TMPS = 15"_q), DbResult::Ok);
    // Week 9 is the tenth of 17, just short of three fifths, which is 10.2 weeks. Week 11 is the
    // twelfth and lies beyond it.
    ASSERT_EQ(DbExec("update SEAI set SEWN = 9"_q), DbResult::Ok);
    ASSERT_EQ(PlayoffRaceWeekly(), DbResult::Ok);
    EXPECT_EQ(DbCount("select * from TEAM where TMPS != 15 and TGID <= ?"_q, kLastLeagueTeam), 0);
    ASSERT_EQ(DbExec("update SEAI set SEWN = 11"_q), DbResult::Ok);
    ASSERT_EQ(PlayoffRaceWeekly(), DbResult::Ok);
    // Once the race is on, every league team gets a status, so none may still have the 15 set
    // above.
    EXPECT_EQ(DbCount("select * from TEAM where TMPS = 15 and TGID <= ?"_q, kLastLeagueTeam), 0);
}

}  // namespace
