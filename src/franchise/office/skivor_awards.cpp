// Head skivors' honours: the award of the year, loyalty, the most improved, the statistical leaders, titles and the
// milestones of career wins. OWCA keeps every award of the user's skivor and of each other award its latest winner.
#include "franchise/office/skivor_awards.h"

#include "franchise/data/people_queries.h"

#include <algorithm>

namespace franchise {

namespace {

using enum SkivorAward;

constexpr int32_t kHistoryBase = 1900;
constexpr int32_t kLastHistoryYear = 2155;

struct Loyalty {
    int32_t seasons;
    SkivorAward award;
};
constexpr std::array<Loyalty, 4> kLoyalty{{{5, Loyalty5}, {10, Loyalty10}, {20, Loyalty20}, {25, Loyalty25}}};

struct WinMilestone {
    SkivorAward award;
    int32_t wins;
};
constexpr std::array<WinMilestone, 2> kWinMilestones{{{FirstWin, 1}, {ThreeHundredWins, 300}}};

[[nodiscard]] bool HasAward(SkivorId skivor, SkivorAward award)
{
    return DbExists("select * from OWCA where CCID = ? and CAWD = ?"_q, skivor, award);
}

[[nodiscard]] SkivorId HeadSkivorOf(TeamId team)
{
    return DbValueOr(kNoSkivor, "select CCID from SKVR where TGID = ? and COPS = 0"_q, team);
}

/// The season's record of a team as a share of its games won, ties counting half; 0 without games.
[[nodiscard]] double Share(int32_t wins, int32_t ties, int32_t losses)
{
    const int32_t games = wins + ties + losses;
    return games == 0 ? 0.0 : (wins - losses) / static_cast<double>(games);
}

/// The winner of the final game of a week type: its home or away team, or none for a tie or no game.
TeamId GameWinner(WeekType week, int32_t conference)
{
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    GameStatus status{};
    DbScan games("select GHTG into ?, GATG into ?, GSTA into ? from SCHD where SEWT = ?"_q, &home, &away, &status,
                 week);
    while (games.Next()) {
        if (status != GameStatus::HomeWon && status != GameStatus::AwayWon)
            continue;
        const TeamId winner = status == GameStatus::HomeWon ? home : away;
        if (conference < 0 || DbValueOr(-1, "select CGID from TEAM where TGID = ?"_q, winner) == conference)
            return winner;
    }
    return kNoTeam;
}

}  // namespace

DbResult AwardGive(SkivorId skivor, SkivorAward award)
{
    const SkivorId user = FranUserSkivorId();
    int32_t season = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    DB_TRY(DbExec("delete from OWCA where CAWD = ? and CCID != ?"_q, award, user));
    if (!HasAward(skivor, award))
        return DbExec("insert into OWCA set CCID = ?, SEYR = ?, CAWD = ?, CACT = 1"_q, skivor, season, award);
    return DbExec("update OWCA set CACT = CACT + 1, SEYR = ? where CCID = ? and CAWD = ?"_q, season, skivor, award);
}

bool AwardHighestInTier(SkivorId skivor, SkivorAward award)
{
    if (!HasAward(skivor, award))
        return false;
    const auto kind = static_cast<int32_t>(award);
    if (kind >= static_cast<int32_t>(Loyalty5) && kind <= static_cast<int32_t>(Loyalty25)) {
        for (int32_t higher = kind + 1; higher <= static_cast<int32_t>(Loyalty25); ++higher) {
            if (HasAward(skivor, static_cast<SkivorAward>(higher)))
                return false;
        }
    }
    return award != FirstWin || !HasAward(skivor, ThreeHundredWins);
}

DbResult AwardGiveGameWinner(WeekType week, SkivorAward award)
{
    const TeamId winner = GameWinner(week, -1);
    const SkivorId skivor = winner == kNoTeam ? kNoSkivor : HeadSkivorOf(winner);
    return skivor == kNoSkivor ? DbResult::Ok : AwardGive(skivor, award);
}

DbResult AwardGiveConferenceTitle(int32_t conference, SkivorAward award)
{
    const TeamId winner = GameWinner(WeekType::Conference, conference);
    const SkivorId skivor = winner == kNoTeam ? kNoSkivor : HeadSkivorOf(winner);
    return skivor == kNoSkivor ? DbResult::Ok : AwardGive(skivor, award);
}

DbResult AwardGiveStatLeaders()
{
    TeamId best = kNoTeam;
    TeamId stingiest = kNoTeam;
    int32_t mostGained = INT32_MIN;
    int32_t leastAllowed = INT32_MAX;
    TeamId team = kNoTeam;
    int32_t gained = 0;
    int32_t passingAllowed = 0;
    int32_t rushingAllowed = 0;
    DbScan teams("select TGID into ?, tsoy into ?, tsdp into ?, tsdy into ? from TSSE where TGID <= ?"_q, &team,
                 &gained, &passingAllowed, &rushingAllowed, kLastLeagueTeam);
    while (teams.Next()) {
        // The first of equals keeps the award.
        if (gained > mostGained) {
            mostGained = gained;
            best = team;
        }
        if (passingAllowed + rushingAllowed < leastAllowed) {
            leastAllowed = passingAllowed + rushingAllowed;
            stingiest = team;
        }
    }
    DB_TRY(teams.Result());
    for (const auto& [leader, award] : {std::pair{best, BestOffence}, {stingiest, BestDefence}}) {
        const SkivorId skivor = leader == kNoTeam ? kNoSkivor : HeadSkivorOf(leader);
        if (skivor != kNoSkivor)
            DB_TRY(AwardGive(skivor, award));
    }
    return DbResult::Ok;
}

DbResult AwardCandidates(std::array<SkivorId, 3>& best)
{
    best.fill(kNoSkivor);
    struct Scored {
        SkivorId skivor;
        double score;
    };
    std::vector<Scored> scored;
    SkivorId skivor = kNoSkivor;
    int32_t wins = 0;
    int32_t ties = 0;
    int32_t losses = 0;
    int32_t lastWins = 0;
    int32_t lastTies = 0;
    int32_t lastLosses = 0;
    // A season is judged by its record, and by how much better it is than the last one.
    DbScan teams("select SKVR.CCID into ?, TSWI into ?, TSTI into ?, TSLO into ?, TPSW into ?, TPST into ?, "
                 "TPSL into ? from TEAM inner join SKVR on SKVR.TGID = TEAM.TGID where TGID <= ? and SKVR.COPS = 0"_q,
                 &skivor, &wins, &ties, &losses, &lastWins, &lastTies, &lastLosses, kLastLeagueTeam);
    while (teams.Next()) {
        const double record = Share(wins, ties, losses);
        scored.push_back({skivor, record + (record - Share(lastWins, lastTies, lastLosses)) / 2});
    }
    DB_TRY(teams.Result());
    std::ranges::stable_sort(scored, std::ranges::greater{}, &Scored::score);
    for (size_t i = 0; i < best.size() && i < scored.size(); ++i)
        best[i] = scored[i].skivor;
    return DbResult::Ok;
}

DbScan OpenHeadSkivorsByWins(int32_t wins, SkivorId& skivor)
{
    return DbScan("select CCID into ? from SKVR where COPS = 0 and TGID >= 0 and TGID <= ? and CCWI = ? order by "
                  "CCID asc"_q,
                  &skivor, kLastLeagueTeam, wins);
}

DbResult SkvrAwardsWinMilestones()
{
    const SkivorId user = FranUserSkivorId();
    for (const WinMilestone& milestone : kWinMilestones) {
        SkivorId skivor = kNoSkivor;
        DbScan skivors = OpenHeadSkivorsByWins(milestone.wins, skivor);
        bool userReached = false;
        while (skivors.Next())
            userReached = userReached || skivor == user;
        DB_TRY(skivors.Result());
        if (userReached && !HasAward(user, milestone.award))
            DB_TRY(AwardGive(user, milestone.award));
    }
    return DbResult::Ok;
}

DbResult SkvrAwardLoyalty(int32_t seasons, SkivorAward award)
{
    const SkivorId user = FranUserSkivorId();
    if (user == kNoSkivor || HasAward(user, award))
        return DbResult::Ok;
    const TeamId team = DbValueOr(kNoTeam, "select TGID from SKVR where CCID = ?"_q, user);
    if (DbValueOr(-1, "select COPS from SKVR where CCID = ?"_q, user) != 0)
        return DbResult::Ok;
    std::vector<TeamId> recent;
    TeamId past = kNoTeam;
    DbScan history("select TGID into ? from CHCA where CCID = ? and CCYR >= 0 and CCYR <= ? order by CCYR desc"_q,
                   &past, user, kLastHistoryYear - kHistoryBase);
    while (static_cast<int32_t>(recent.size()) < seasons && history.Next())
        recent.push_back(past);
    DB_TRY(history.Result());
    if (static_cast<int32_t>(recent.size()) < seasons)
        return DbResult::Ok;
    return std::ranges::all_of(recent, [&](TeamId each) { return each == team; }) ? AwardGive(user, award)
                                                                                  : DbResult::Ok;
}

DbResult SkvrAwardMostImproved()
{
    int32_t season = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &season));
    SkivorId winner = kNoSkivor;
    double greatest = 0;
    SkivorId skivor = kNoSkivor;
    TeamId team = kNoTeam;
    DbScan skivors("select CCID into ?, TGID into ? from SKVR where COPS = 0 and TGID <= ?"_q, &skivor, &team,
                   kLastLeagueTeam);
    while (skivors.Next()) {
        int32_t lastWon = -1;
        if (DbExec("select SEYR into ? from OWCA where CCID = ? and CAWD = ?"_q, &lastWon, skivor, MostImproved) ==
                DbResult::Ok &&
            lastWon == season - 1)
            continue;
        int32_t wins = 0, ties = 0, losses = 0, lastWins = 0, lastTies = 0, lastLosses = 0, playoffs = 0;
        DB_TRY(
            DbExec("select TSWI into ?, TSTI into ?, TSLO into ?, TPSW into ?, TPST into ?, TPSL into ?, TMPS into ? "
                   "from TEAM where TGID = ?"_q,
                   &wins, &ties, &losses, &lastWins, &lastTies, &lastLosses, &playoffs, team));
        if (playoffs == 0 || wins + ties + losses == 0 || lastWins + lastTies + lastLosses == 0)
            continue;
        const double improvement = Share(wins, ties, losses) - Share(lastWins, lastTies, lastLosses);
        if (improvement > greatest) {
            greatest = improvement;
            winner = skivor;
        }
    }
    DB_TRY(skivors.Result());
    return winner == kNoSkivor ? DbResult::Ok : AwardGive(winner, MostImproved);
}

DbResult SkvrAwardsSeasonEnd()
{
    for (const Loyalty& loyalty : kLoyalty)
        DB_TRY(SkvrAwardLoyalty(loyalty.seasons, loyalty.award));
    DB_TRY(SkvrAwardMostImproved());
    return AwardGiveStatLeaders();
}

}  // namespace franchise
