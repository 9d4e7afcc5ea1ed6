/*
 * Follows the play-off race during the regular season, fills the play-off bracket round by round
 * and picks the game of the week. The weekly race first settles division leads for every team and
 * then the wild-card places of each conference, and the second step relies on the statuses that
 * the first has written. The bracket functions work on the schedule: the first seeding writes two
 * rounds ahead, and each later call takes the winners of the week it is given and enters them in
 * the next. Nothing is kept in memory between calls; all state is in the database.
 */
#include "franchise/staff/league/playoffs.h"

#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/league/schedule_builder.h"
#include "franchise/records/league/schedule_support.h"
#include "franchise/records/news/story_events.h"
#include "franchise/season/schedule.h"

#include <array>
#include <vector>

namespace franchise {
namespace {

constexpr int32_t kPercent = 100;
/// The race is followed once this share of the regular season has been played.
constexpr int32_t kRaceFromPercent = 60;
/// The game of the week weighs the standings once a third of the regular season has been played.
constexpr int32_t kStandingsCountFromPercent = 33;
constexpr size_t kSeedsPerConference = 6;
/// Wild-card and divisional games of a conference are numbered k and k + 2.
constexpr int32_t kSecondGameOffset = 2;

struct RaceTeam {
    TeamId team = kNoTeam;
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t ties = 0;
    int32_t gamesLeft = 0;
};

DbResult GamesLeft(TeamId team, int32_t& games)
{
    // A game counts from either side, but only while its status is Scheduled, so one that still
    // awaits its teams is not among the games left.
    games = DbCount("select * from SCHD where GSTA = ? and GHTG = ? or GSTA = ? and GATG = ?"_q, GameStatus::Scheduled,
                    team, GameStatus::Scheduled, team);
    return DbResult::Ok;
}

DbResult RaceTeamRead(TeamId team, RaceTeam& entry)
{
    entry.team = team;
    DB_TRY(DbExec("select TSWI into ?, TSLO into ?, TSTI into ? from TEAM where TGID = ?"_q, &entry.wins, &entry.losses,
                  &entry.ties, team));
    return GamesLeft(team, entry.gamesLeft);
}

/// Whether no runner-up with those games left can catch the leader.
bool LeadSafe(int32_t leaderWins, int32_t runnerUpWins, int32_t runnerUpGamesLeft)
{
    // A leader with fewer wins than the runner-up (ahead on ties) has not clinched anything.
    return runnerUpGamesLeft == 0 || (leaderWins >= runnerUpWins && runnerUpGamesLeft < leaderWins - runnerUpWins);
}

/// Whether the team at the top of a ranking (by the field, among the teams that the condition names) is safe.
template <size_t N, class... Args>
DbResult RunnerUpBeaten(int32_t wins, bool& beaten, DbQuery<N> runnerUpQuery, const Args&... args)
{
    beaten = false;
    TeamId runnerUp = kNoTeam;
    const DbResult found = DbExec(runnerUpQuery, &runnerUp, args...);
    // With no runner-up there is nobody to catch the leader, so the lead counts as safe.
    if (IsNoRow(found)) {
        beaten = true;
        return DbResult::Ok;
    }
    DB_TRY(found);
    RaceTeam second;
    DB_TRY(RaceTeamRead(runnerUp, second));
    // A leader with 11 wins is safe from a team with 8 wins and 2 games left, since 2 is less than
    // 3. With 3 left that team could draw level, so the lead is still open.
    beaten = LeadSafe(wins, second.wins, second.gamesLeft);
    return DbResult::Ok;
}

DbResult ClinchNews(const RaceTeam& entry, PlayoffStatus status)
{
    int32_t news = 0;
    // A missing MOPT row leaves `news` at 0, which means no story and is not an error.
    DB_TRY(AllowNoRow(DbExec("select MOEN into ? from MOPT"_q, &news)));
    if (news != 1)
        return DbResult::Ok;
    return StoryEventDispatch(
        ClinchEvent{entry.team, static_cast<int32_t>(status), entry.wins, entry.losses, entry.ties});
}

/// The conference's teams that have not clinched a division, best first.
DbResult OpenTeams(int32_t conference, std::vector<RaceTeam>& teams)
{
    TeamId team = kNoTeam;
    PlayoffStatus status = PlayoffStatus::Out;
    std::vector<TeamId> ids;
    DbScan scan("select TGID into ?, TMPS into ? from TEAM where CGID = ? and TGID <= ? order by tscs asc, TWPC asc"_q,
                &team, &status, conference, kLastLeagueTeam);
    while (scan.Next()) {
        // This trusts the TMPS values of the current week, so PlayoffClinchCheck must have run for
        // the whole conference before.
        if (status != PlayoffStatus::FirstSeed && status != PlayoffStatus::Division)
            ids.push_back(team);
    }
    DB_TRY(AllowNoRow(scan.Result()));
    // The records are read only after the scan has ended, because RaceTeamRead runs queries of its
    // own.
    for (const TeamId id : ids) {
        RaceTeam entry;
        DB_TRY(RaceTeamRead(id, entry));
        teams.push_back(entry);
    }
    return DbResult::Ok;
}

DbResult StatusWrite(TeamId team, PlayoffStatus status)
{
    return DbExec("update TEAM set TMPS = ? where TGID = ?"_q, status, team);
}

/// The team that goes on from a game of the round. A play-off game that was left tied sends the home team, the
/// better seed, on; one without a result sends nobody (kNoTeam).
DbResult WeekWinner(int32_t week, int32_t game, TeamId& winner)
{
    DB_TRY(SchedGameWinner(week, game, winner));
    if (winner != kNoTeam)
        return DbResult::Ok;
    GameStatus status = GameStatus::Empty;
    TeamId home = kNoTeam;
    DB_TRY(
        DbExec("select GSTA into ?, GHTG into ? from SCHD where SEWN = ? and SGNM = ?"_q, &status, &home, week, game));
    if (status == GameStatus::Tied)
        winner = home;
    return DbResult::Ok;
}

}  // namespace

DbResult PlayoffClinchCheck(TeamId team)
{
    RaceTeam entry;
    DB_TRY(RaceTeamRead(team, entry));
    int32_t conference = 0;
    int32_t division = 0;
    int32_t conferenceRank = 0;
    int32_t divisionRank = 0;
    DB_TRY(DbExec("select CGID into ?, DGID into ?, tscs into ?, TSDS into ? from TEAM where TGID = ?"_q, &conference,
                  &division, &conferenceRank, &divisionRank, team));
    // Each check starts again from Out, so nothing carries over from the week before.
    PlayoffStatus status = PlayoffStatus::Out;
    bool clinched = false;
    // Ranks count from 0: the leader has rank 0 and the rival looked up below has rank 1.
    if (conferenceRank == 0) {
        DB_TRY(RunnerUpBeaten(entry.wins, clinched,
                              "select TGID into ? from TEAM where CGID = ? and tscs = 1 and TGID <= ?"_q, conference,
                              kLastLeagueTeam));
        if (clinched)
            status = PlayoffStatus::FirstSeed;
    }
    // Tried only if the first seed is not secured. A conference leader who can still be caught
    // from another division may already be safe in his own.
    if (!clinched && divisionRank == 0) {
        DB_TRY(RunnerUpBeaten(entry.wins, clinched,
                              "select TGID into ? from TEAM where CGID = ? and DGID = ? and TSDS = 1 and TGID <= ?"_q,
                              conference, division, kLastLeagueTeam));
        if (clinched)
            status = PlayoffStatus::Division;
    }
    // Written for Out as well, which replaces an older status and puts the team back among those
    // that OpenTeams returns.
    DB_TRY(StatusWrite(team, status));
    if (status == PlayoffStatus::FirstSeed || status == PlayoffStatus::Division)
        return ClinchNews(entry, status);
    return DbResult::Ok;
}

DbResult PlayoffWildCardRace(int32_t conference, int32_t places)
{
    std::vector<RaceTeam> teams;
    DB_TRY(OpenTeams(conference, teams));
    for (const RaceTeam& entry : teams)
        DB_TRY(StatusWrite(entry.team, PlayoffStatus::Out));
    // A negative number of places becomes 0, and one above the number of open teams is cut to it,
    // so the indexing below stays in range.
    const auto inside = std::min(static_cast<size_t>(std::max(places, 0)), teams.size());
    // With no team outside, nobody can take a place away.
    const int32_t firstOutsideWins = inside < teams.size() ? teams[inside].wins : INT32_MIN / 2;
    for (size_t place = 0; place < inside; ++place) {
        const RaceTeam& entry = teams[place];
        const bool alive = entry.gamesLeft > 0 && entry.wins - firstOutsideWins < entry.gamesLeft;
        const PlayoffStatus status = alive ? PlayoffStatus::Alive : PlayoffStatus::WildCard;
        DB_TRY(StatusWrite(entry.team, status));
        if (status == PlayoffStatus::WildCard)
            DB_TRY(ClinchNews(entry, status));
    }
    // Without this return, `inside - 1` would wrap around; the open teams all keep the Out written
    // above.
    if (inside == 0)
        return DbResult::Ok;
    const int32_t lastInsideWins = teams[inside - 1].wins;
    for (size_t place = inside; place < teams.size(); ++place) {
        // A team outside needs more games left than it is wins behind. If the last team inside has
        // 9 wins, one with 7 and 3 games left is alive (2 < 3), but with 2 left it could only draw
        // level and stays Out.
        if (lastInsideWins - teams[place].wins < teams[place].gamesLeft)
            DB_TRY(StatusWrite(teams[place].team, PlayoffStatus::Alive));
    }
    return DbResult::Ok;
}

DbResult PlayoffRaceWeekly()
{
    int32_t week = 0;
    int32_t regularWeeks = 0;
    WeekType type = WeekType::Unknown;
    int32_t wildCardGames = 0;
    DB_TRY(DbExec("select SEWN into ?, SERW into ?, SEWT into ?, SNWP into ? from SEAI"_q, &week, &regularWeeks, &type,
                  &wildCardGames));
    // The division is in whole numbers: of 17 weeks, week 10 gives 58 and is too early, week 11
    // gives 64 and passes. The test for zero weeks has to come before it.
    if (type != WeekType::Regular || regularWeeks <= 0 || week * kPercent / regularWeeks < kRaceFromPercent)
        return DbResult::Ok;
    // This loop must finish before the wild-card races start, as they leave out the teams that
    // hold a division or first seed by then.
    for (const TeamId team : LeagueTeams())
        DB_TRY(PlayoffClinchCheck(team));
    if (wildCardGames == 0)
        return DbResult::Ok;
    int32_t wildCardTeams = 0;
    DB_TRY(DbExec("select ONWT into ? from MOPT"_q, &wildCardTeams));
    // The number of wild-card teams is for the whole league, so each conference gets half: 4 gives
    // 2 places each.
    for (const int32_t conference : LeagueConferences())
        DB_TRY(PlayoffWildCardRace(conference, wildCardTeams / 2));
    return DbResult::Ok;
}

// `week` is the week before the play-offs: wild-card games go into the next week and divisional
// games into the one after.
DbResult PlayoffFirstRoundSeed(int32_t week)
{
    const std::span<const int32_t> conferences = LeagueConferences();
    for (size_t k = 0; k < conferences.size(); ++k) {
        const int32_t conference = conferences[k];
        const size_t divisions = LeagueDivisionsOfConf(conference).size();
        std::vector<TeamId> seeds;
        DB_TRY(ScheduleConfTeamsFirstTier(conference, divisions, seeds));
        std::vector<TeamId> rest;
        // The second tier fills up to six seeds: four divisions leave two places. The min keeps
        // the unsigned subtraction from wrapping if a conference had more than six divisions.
        DB_TRY(ScheduleConfTeamsSecondTier(conference, kSeedsPerConference - std::min(divisions, kSeedsPerConference),
                                           rest));
        seeds.insert(seeds.end(), rest.begin(), rest.end());
        // Padding with kNoTeam lets seeds 1 to 6 be read even when fewer teams were found; games
        // that lack a needed seed are skipped below.
        seeds.resize(kSeedsPerConference, kNoTeam);
        const auto seed = [&](size_t n) { return seeds[n - 1]; };
        const auto game = static_cast<int32_t>(k);
        // The two best seeds wait for their visitors; the four others meet in the wild-card round.
        const std::array<std::array<TeamId, 2>, 2> divisional{{{seed(1), kNoTeam}, {seed(2), kNoTeam}}};
        const std::array<std::array<TeamId, 2>, 2> wildCard{{{seed(3), seed(6)}, {seed(4), seed(5)}}};
        for (int32_t pairing = 0; pairing < 2; ++pairing) {
            // The first conference gets games 0 and 2, the second 1 and 3, so their numbers do not
            // collide.
            const int32_t number = game + pairing * kSecondGameOffset;
            const auto& host = divisional[static_cast<size_t>(pairing)];
            if (host[0] != kNoTeam)
                DB_TRY(SchedSetGameTeamsBoth(week + 2, number, host[0], kNoTeam, GameStatus::AwaitingBothTeams));
            const auto& pair = wildCard[static_cast<size_t>(pairing)];
            if (pair[0] != kNoTeam && pair[1] != kNoTeam)
                DB_TRY(SchedSetGameTeamsBoth(week + 1, number, pair[0], pair[1], GameStatus::Scheduled));
        }
    }
    return DbResult::Ok;
}

DbResult PlayoffNextRoundSeed(int32_t week)
{
    int32_t firstPlayoffWeek = 0;
    DB_TRY(DbExec("select SEFP into ? from SEAI"_q, &firstPlayoffWeek));
    const std::span<const int32_t> conferences = LeagueConferences();
    // The first two play-off weeks are handled per conference; the third brings the two champions
    // together.
    if (week == firstPlayoffWeek || week == firstPlayoffWeek + 1) {
        const bool wildCardRound = week == firstPlayoffWeek;
        for (size_t k = 0; k < conferences.size(); ++k) {
            std::vector<TeamId> winners;
            DB_TRY(ScheduleWeekWinners(wildCardRound ? WeekType::WildCard : WeekType::Divisional, conferences[k], 2,
                                       winners));
            // A conference with fewer than two winners is passed over, and the other one is still
            // seeded.
            if (winners.size() < 2)
                continue;
            const auto game = static_cast<int32_t>(k);
            // Seeds 1 and 2 were entered as hosts by PlayoffFirstRoundSeed, so after the wild-card
            // round only the visitors are given.
            if (wildCardRound) {
                // The weaker survivor visits the first seed.
                DB_TRY(SchedSetGameTeamsBoth(week + 1, game, kNoTeam, winners[1], GameStatus::Scheduled));
                DB_TRY(SchedSetGameTeamsBoth(week + 1, game + kSecondGameOffset, kNoTeam, winners[0],
                                             GameStatus::Scheduled));
            } else {
                // The conference final takes number k, which is why the champions are later looked
                // up as games 0 and 1.
                DB_TRY(SchedSetGameTeamsBoth(week + 1, game, winners[0], winners[1], GameStatus::Scheduled));
            }
        }
        return DbResult::Ok;
    }
    if (week != firstPlayoffWeek + 2)
        return DbResult::Ok;
    std::array<TeamId, 2> champions{kNoTeam, kNoTeam};
    std::array<int32_t, 2> leagueRanks{};
    for (int32_t game = 0; game < 2; ++game) {
        const auto side = static_cast<size_t>(game);
        DB_TRY(WeekWinner(week, game, champions[side]));
        // A final whose teams are not both known is left as it is.
        if (champions[side] == kNoTeam)
            return DbResult::Ok;
        DB_TRY(DbExec("select tsns into ? from TEAM where TGID = ?"_q, &leagueRanks[side], champions[side]));
    }
    // The lower league rank is the better one and takes the home side; equal ranks leave it to the
    // winner of game 0.
    const bool firstHosts = leagueRanks[0] <= leagueRanks[1];
    return SchedSetGameTeamsBoth(week + 1, 0, firstHosts ? champions[0] : champions[1],
                                 firstHosts ? champions[1] : champions[0], GameStatus::Scheduled);
}

DbResult GameOfWeekPick(WeekType type, int32_t week)
{
    int32_t regularWeeks = 0;
    DB_TRY(DbExec("select SERW into ? from SEAI"_q, &regularWeeks));
    // Play-off weeks use the standings whatever the share. Otherwise, of 17 weeks, week 4 gives
    // 500 / 17 = 29 and goes by ratings, while week 5 gives 35 and goes by standings.
    const bool weighStandings =
        IsPlayoffWeek(type) || (regularWeeks > 0 && (week + 1) * kPercent / regularWeeks > kStandingsCountFromPercent);
    int32_t game = kNoGameNumber;
    DB_TRY(FeaturedGamePick(week, weighStandings ? FeaturedBy::Standings : FeaturedBy::Ratings, game));
    // If no game is found, SGOW keeps its earlier value.
    if (game == kNoGameNumber)
        return DbResult::Ok;
    return DbExec("update SEAI set SGOW = ?"_q, game);
}

DbResult GameOfWeekPickForWeek(int32_t week, WeekType type)
{
    // An all-star week makes no pick and also leaves SGOW as it was.
    return type == WeekType::AllStar ? DbResult::Ok : GameOfWeekPick(type, week);
}

}  // namespace franchise
