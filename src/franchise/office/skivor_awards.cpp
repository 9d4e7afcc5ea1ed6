// Head skivors' honours: the award of the year, loyalty, the most improved, the statistical leaders, titles and the
// milestones of career wins. OWCA keeps every award of the user's skivor and of each other award its latest winner.
#include "franchise/office/skivor_awards.h"

#include "franchise/data/people_queries.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/records/stats/stat_queries.h"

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
// The seasons rise from entry to entry and SkvrAwardsSeasonEnd tries them all, so a user with ten
// seasons at his team and no loyalty award yet gets Loyalty5 and Loyalty10 in the same run.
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
    // The value runs from -1 with every game lost to 1 with every game won; a tie counts among the
    // games but moves the value neither way. 10 wins, 1 tie and 5 losses give (10 - 5) / 16 =
    // 0.3125.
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
        // A game with any other status has no winner to name, so the scan goes on to the next game
        // of the week type instead of stopping.
        if (status != GameStatus::HomeWon && status != GameStatus::AwayWon)
            continue;
        const TeamId winner = status == GameStatus::HomeWon ? home : away;
        // A negative conference accepts the first decided game. Otherwise the winner's own CGID
        // must match, which lets one conference's title be found while the other conference's game
        // is in the same week type.
        if (conference < 0 || DbValueOr(-1, "select CGID from TEAM where TGID = ?"_q, winner) == conference)
            return winner;
    }
    return kNoTeam;
}

}  // namespace

// The delete comes first and spares only the user's row, so it also removes an earlier row of the
// receiver when he is not the user. For such a skivor HasAward is then false and he gets a new row
// with CACT 1, even if he won last season too. The user's row survives: his second win takes CACT
// from 1 to 2 and moves SEYR to this season, so OWCA holds the season of his latest win only. The
// season is read before anything is changed, so a failure there leaves OWCA as it was.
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
    // This walks the enumerators by number and needs Loyalty5 to Loyalty25 to stay consecutive and
    // in rising order. With Loyalty5 and Loyalty20 held, the check of Loyalty5 tries 6, then finds
    // 7 and returns false.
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
    // No decided game and a winning team without a head skivor both end as Ok with no award, so
    // the caller can't tell them from an award given.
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
    // The season's team listing works out the yards allowed (TCya) the way the statistics screens show them, so the
    // award goes to the team that the rankings put first. The teams are the league's by id, as the rankings choose
    // them: a relocated team competes too.
    struct Leader {
        DbField sort;
        DbDirection direction;
        SkivorAward award;
    };
    constexpr std::array<Leader, 2> kLeaders{
        {{"tsoy"_cc, DbDirection::Descending, BestOffence}, {"TCya"_cc, DbDirection::Ascending, BestDefence}}};
    for (const Leader& leader : kLeaders) {
        StatListing listing;
        DB_TRY(TeamStatQuerySeason({DbCol("TEAM"_cc, "TGID"_cc) <= kLastLeagueTeam, leader.sort, leader.direction},
                                   listing));
        DbScan& rows = listing.Rows();
        // Next is false both for an empty listing and for a failed read; Result tells them apart.
        // A failure ends the function, while an empty listing only skips this award.
        if (!rows.Next()) {
            DB_TRY(rows.Result());
            continue;
        }
        const SkivorId skivor = HeadSkivorOf(rows.Int("TGID"_cc));
        if (skivor != kNoSkivor)
            DB_TRY(AwardGive(skivor, leader.award));
    }
    return DbResult::Ok;
}

// Two passes are needed: the points for offence and defence compare a team with the league's three
// best ratings, which are known only after every team has been read.
DbResult AwardCandidates(std::array<SkivorId, 3>& best)
{
    best.fill(kNoSkivor);
    struct Season {
        SkivorId skivor = kNoSkivor;
        int32_t offence = 0;
        int32_t defence = 0;
        int32_t wins = 0;
        int32_t losses = 0;
        int32_t lastWins = 0;
        int32_t playoffs = 0;
        int32_t conferenceRank = 0;
        int32_t divisionRank = 0;
    };
    // The three largest of each rating over the league, largest first; a value held by two teams counts twice.
    std::array<int32_t, 3> topOffence{};
    std::array<int32_t, 3> topDefence{};
    const auto keepTop = [](std::array<int32_t, 3>& top, int32_t value) {
        // The strict comparison puts a value behind its equals, and the last of the three drops
        // out. After 90, 95 and 90 the list is 95, 90, 90; a following 92 makes it 95, 92, 90.
        const auto place = std::ranges::find_if(top, [&](int32_t kept) { return value > kept; });
        if (place == top.end())
            return;
        std::shift_right(place, top.end(), 1);
        *place = value;
    };

    std::vector<Season> seasons;
    for (const TeamId team : LeagueTeams()) {
        Season season;
        DB_TRY(DbExec("select TROF into ?, TRDE into ?, TSWI into ?, TSLO into ?, TPSW into ?, TMPS into ?, tscs into "
                      "?, TSDS into ? from TEAM where TGID = ?"_q,
                      &season.offence, &season.defence, &season.wins, &season.losses, &season.lastWins,
                      &season.playoffs, &season.conferenceRank, &season.divisionRank, team));
        season.skivor = HeadSkivorOf(team);
        // Zero ratings keep a team without a head skivor from pushing others out of the three
        // best. Its wins and ranks still count for its score.
        if (season.skivor == kNoSkivor) {
            season.offence = 0;
            season.defence = 0;
        }
        keepTop(topOffence, season.offence);
        keepTop(topDefence, season.defence);
        seasons.push_back(season);
    }

    struct Kept {
        SkivorId skivor = kNoSkivor;
        // Starting below the lowest possible score lets a team with 0 points fill a free place.
        int32_t score = -1;
    };
    std::array<Kept, 3> kept{};
    for (const Season& season : seasons) {
        const bool inPlayoffs = season.playoffs >= 2 && season.playoffs <= 4;
        int32_t score = 0;
        score += season.wins > season.losses ? 1 : 0;
        score += inPlayoffs ? 1 : 0;
        score += season.wins > season.lastWins ? 1 : 0;
        // This comes on top of the point before: going from 4 wins to 9 earns both, from 4 to 8
        // only the first.
        score += season.wins >= season.lastWins + 5 ? 1 : 0;
        score += season.conferenceRank == 0 ? 1 : 0;
        score += season.divisionRank == 0 ? 1 : 0;
        // The best offence or defence also passes the next test and so earns two points. Leading
        // in both earns no more than leading in one, which makes 8 the highest score.
        score += season.offence == topOffence[0] || season.defence == topDefence[0] ? 1 : 0;
        score += season.offence >= topOffence[2] || season.defence >= topDefence[2] ? 1 : 0;
        // Only a team that reached the playoffs is a candidate, unless fewer than three did.
        if (!inPlayoffs)
            score = 0;
        // Among equal scores the later team goes first.
        const auto place = std::ranges::find_if(kept, [&](const Kept& each) { return score >= each.score; });
        // A playoff team has at least its playoff point, so a later team with 0 can't displace it
        // and can only replace another 0 or an empty place.
        if (place == kept.end())
            continue;
        std::shift_right(place, kept.end(), 1);
        *place = {season.skivor, score};
    }
    for (size_t i = 0; i < best.size(); ++i)
        best[i] = kept[i].skivor;
    return DbResult::Ok;
}

// The scan writes through the reference on each Next, so the caller's variable must outlive the
// scan.
DbScan OpenHeadSkivorsByWins(int32_t wins, SkivorId& skivor)
{
    return DbScan("select CCID into ? from SKVR where COPS = 0 and TGID >= 0 and TGID <= ? and CCWI = ? order by "
                  "CCID asc"_q,
                  &skivor, kLastLeagueTeam, wins);
}

// Only the user can receive these awards, though the scan covers the whole league. The wins must
// match exactly, so this has to run while the total stands at the milestone. HasAward stops a
// repeat: if the user stays at 300 wins for a second week, he is found again but gets nothing.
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
    // The size is tested first so that no row beyond the needed number is read. Rows come newest
    // first, so these are his latest seasons.
    while (static_cast<int32_t>(recent.size()) < seasons && history.Next())
        recent.push_back(past);
    DB_TRY(history.Result());
    // Without this test a short history would pass the check below: four rows with the present
    // team would earn the award for five seasons.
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
    // Starting at 0 means that a skivor whose team did not improve can't win, and that there may
    // be no winner at all.
    double greatest = 0;
    SkivorId skivor = kNoSkivor;
    TeamId team = kNoTeam;
    DbScan skivors("select CCID into ?, TGID into ? from SKVR where COPS = 0 and TGID <= ?"_q, &skivor, &team,
                   kLastLeagueTeam);
    while (skivors.Next()) {
        int32_t lastWon = -1;
        // Last season's winner is passed over. Having no row for this award is not Ok, and so
        // leaves the skivor in the running.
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
        // The first one read keeps the award among equals. A team going from 4-12 to 10-6 improves
        // by 0.25 - (-0.5) = 0.75.
        if (improvement > greatest) {
            greatest = improvement;
            winner = skivor;
        }
    }
    DB_TRY(skivors.Result());
    return winner == kNoSkivor ? DbResult::Ok : AwardGive(winner, MostImproved);
}

// The steps run in order and the first failure ends the run, leaving the awards already given in
// place.
DbResult SkvrAwardsSeasonEnd()
{
    for (const Loyalty& loyalty : kLoyalty)
        DB_TRY(SkvrAwardLoyalty(loyalty.seasons, loyalty.award));
    DB_TRY(SkvrAwardMostImproved());
    return AwardGiveStatLeaders();
}

}  // namespace franchise
