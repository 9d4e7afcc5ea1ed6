#include "franchise/season/steps/skivor_steps.h"

#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/skivor_row.h"
#include "franchise/data/session_ctl.h"
#include "franchise/data/settings/settings.h"
#include "franchise/data/skivors/career_history.h"
#include "franchise/data/skivors/ranking.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/season/calendar.h"
#include "franchise/season/fran_random.h"
#include "franchise/staff/skivors/free_ids.h"
#include "franchise/staff/skivors/hall_of_fame.h"
#include "franchise/staff/skivors/job_rating.h"
#include "franchise/staff/skivors/skivor_contracts.h"
#include "franchise/staff/skivors/skivor_preferences.h"
#include "franchise/staff/skivors/staff_posts.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace franchise {
namespace {

constexpr int32_t kMostTrust = 99;
constexpr int32_t kMostRating = 100;
constexpr int32_t kPercent = 100;
/// A candidate must score above this to enter the hall of fame.
constexpr int32_t kHallOfFameScore = 50;
/// The ranking's best, whom the hall of fame takes first.
constexpr size_t kTopRanked = 10;

/// COCT: the kinds of remark that an owner makes to his head skivor.
enum class Remark : int32_t {
    PlayoffsOver = 2,
    Farewell = 3,
    Bye = 7,
    WonDivision = 10,
    InPlayoffs = 11,
    MissedPlayoffs = 12,
    StillInPlayoffs = 13,
    PreseasonOver = 25,
    PreseasonBye = 29,
};

/// TEAM.TMPS: 2 a wild card, 3 and 4 a division's title.
constexpr int32_t kWildCard = 2;
constexpr int32_t kDivisionWinner = 3;
constexpr int32_t kTopSeed = 4;

/// The owner's trust after a win of the user's team, by the week's type; a regular-season loss costs 2, a tie 1.
struct TrustAfterWin {
    WeekType type;
    int32_t change;
};

constexpr std::array kTrustAfterWins = {
    TrustAfterWin{WeekType::Regular, 2},       TrustAfterWin{WeekType::WildCard, 5},
    TrustAfterWin{WeekType::Divisional, 10},   TrustAfterWin{WeekType::Conference, 15},
    TrustAfterWin{WeekType::Championship, 20},
};
constexpr int32_t kTrustAfterRegularLoss = -2;
constexpr int32_t kTrustAfterRegularTie = -1;

int32_t Clamp(int32_t value, int32_t high)
{
    return std::clamp(value, 0, high);
}

DbResult ReadWeek(int32_t& week, WeekType& type)
{
    return DbExec("select SEWN into ?, SEWT into ? from SEAI"_q, &week, &type);
}

int32_t TrustChange(WeekType type, int32_t score, int32_t opponentScore)
{
    if (score > opponentScore) {
        const auto found = std::ranges::find(kTrustAfterWins, type, &TrustAfterWin::type);
        return found == kTrustAfterWins.end() ? 0 : found->change;
    }
    if (type != WeekType::Regular)
        return 0;
    return score < opponentScore ? kTrustAfterRegularLoss : kTrustAfterRegularTie;
}

/// The head skivors of the league's teams.
DbResult HeadSkivors(std::vector<std::pair<SkivorId, TeamId>>& skivors)
{
    SkivorId skivor = kNoSkivor;
    TeamId team = kNoTeam;
    DbScan rows("select CCID into ?, TGID into ? from SKVR where COPS = 0 and TGID <= ?"_q, &skivor, &team,
                kLastLeagueTeam);
    while (rows.Next())
        skivors.emplace_back(skivor, team);
    return rows.Result();
}

/// Keeps each head skivor's place in the ranking of all skivors, as the season ends.
DbResult HeadSkivorRanksStore()
{
    std::vector<std::pair<SkivorId, TeamId>> skivors;
    DB_TRY(HeadSkivors(skivors));
    DB_TRY(FranSkivorRankingBuild(kNoSkivor));
    // Every place is read before any is written: a change to the skivors' rows has the ranking built again.
    std::vector<std::pair<SkivorId, int32_t>> places;
    for (const auto& [skivor, team] : skivors)
        places.emplace_back(skivor, FranSkivorRankPosition(skivor));
    DbResult result = FranSkivorRankingRelease();
    for (const auto& [skivor, place] : places) {
        if (result != DbResult::Ok)
            break;
        result = DbExec("update SKVR set PAOC = ? where CCID = ?"_q, place, skivor);
    }
    return result;
}

/// Writes the remark with one of its wordings, drawn at random.
DbResult SetRemark(SkivorId skivor, Remark remark)
{
    int32_t wordings = 0;
    // A remark that the table gives no count of wordings has its first one.
    (void)DbExec("select COCC into ? from OWCC where COCT = ?"_q, &wordings, remark);
    const int32_t wording = FranRandom(0, wordings);
    return DbExec("update SKVR set COCT = ?, COCI = ? where CCID = ?"_q, remark, wording, skivor);
}

/// A team's play-off status, TEAM.TMPS.
DbResult ReadPlayoffStatus(TeamId team, int32_t& status)
{
    status = 0;
    return DbExec("select TMPS into ? from TEAM where TGID = ?"_q, &status, team);
}

DbResult RemarkByPlayoffStatus(TeamId team, std::optional<Remark>& remark)
{
    int32_t status = 0;
    DB_TRY(ReadPlayoffStatus(team, status));
    if (status == kWildCard)
        remark = Remark::WonDivision;
    else
        remark = status == kDivisionWinner || status == kTopSeed ? Remark::InPlayoffs : Remark::MissedPlayoffs;
    return DbResult::Ok;
}

DbResult TeamPlaysInWeek(TeamId team, int32_t week, bool& plays)
{
    int32_t games = 0;
    DB_TRY(
        DbExec("select count(*) into ? from SCHD where SEWN = ? and GHTG = ? or GATG = ?"_q, &games, week, team, team));
    plays = games > 0;
    return DbResult::Ok;
}

struct WeekCounts {
    int32_t preseason = 0;
    int32_t regular = 0;
};

DbResult ReadWeekCounts(WeekCounts& counts)
{
    return DbExec("select SBRW into ?, SERW into ? from SEAI"_q, &counts.preseason, &counts.regular);
}

/// The remark for a week's end; none when the week changes nothing.
DbResult WeekRemark(SkivorId skivor, TeamId team, WeekType type, int32_t week, const WeekCounts& weeks,
                    std::optional<Remark>& remark)
{
    remark.reset();
    const int32_t weeksPlayed = week + 1;
    const bool lastRegular = weeksPlayed == weeks.regular;
    bool plays = false;
    DB_TRY(TeamPlaysInWeek(team, week, plays));
    if (plays) {
        if (type == WeekType::Preseason && weeksPlayed == weeks.preseason)
            remark = Remark::PreseasonOver;
        else if (type == WeekType::Regular && lastRegular)
            return RemarkByPlayoffStatus(team, remark);
        return DbResult::Ok;
    }
    if (type == WeekType::Regular) {
        const JobRatingTuning& limits = SkivorRatingTuning();
        int32_t rating = 0;
        DB_TRY(DbExec("select CRAT into ? from SKVR where CCID = ?"_q, &rating, skivor));
        const bool weakRating = limits.warningMark >= rating && limits.firingMark >= rating;
        if (weakRating && weeks.regular > 0 && weeksPlayed * kPercent / weeks.regular >= limits.firingFromPercent)
            return DbResult::Ok;
        if (lastRegular)
            return RemarkByPlayoffStatus(team, remark);
        remark = Remark::Bye;
    } else if (IsPlayoffWeek(type)) {
        remark = type == WeekType::Championship ? Remark::PlayoffsOver : Remark::StillInPlayoffs;
    } else if (type == WeekType::Preseason) {
        remark = weeksPlayed == weeks.preseason ? Remark::PreseasonOver : Remark::PreseasonBye;
    }
    return DbResult::Ok;
}

// A head skivor's record after a game.

struct SkivorRecord {
    int32_t rating = 0;
    int32_t regularFinishes = 0;  ///< seasons that ended in the play-offs
    std::array<int32_t, 4> playoffRounds{};
    int32_t streak = 0;
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t ties = 0;
    int32_t widestWin = 0;
    int32_t widestLoss = 0;
    int32_t longestWinning = 0;
    int32_t longestLosing = 0;
    int32_t pointsFor = 0;
    int32_t pointsAgainst = 0;
    int32_t careerWins = 0;
    int32_t careerLosses = 0;
    int32_t careerTies = 0;
    int32_t careerWidestWin = 0;
    int32_t careerWidestLoss = 0;
    int32_t careerLongestWinning = 0;
    int32_t careerLongestLosing = 0;
    int32_t playoffWins = 0;
    int32_t playoffLosses = 0;
    int32_t titles = 0;
    int32_t lostFinals = 0;
    int32_t careerPointsFor = 0;
    int32_t careerPointsAgainst = 0;
};

DbResult ReadRecord(SkivorId skivor, SkivorRecord& r)
{
    DB_TRY(DbExec("select CRAT into ?, CRWS into ?, CWWS into ?, CDWS into ?, CPWS into ?, CSBS into ?, CWST into ?, "
                  "CSWI into ?, CSLO into ?, CSTI into ?, CSWM into ?, CSLM into ?, CSWS into ?, CSLS into ?, "
                  "CSPF into ?, CSPA into ? from SKVR where CCID = ?"_q,
                  &r.rating, &r.regularFinishes, &r.playoffRounds[0], &r.playoffRounds[1], &r.playoffRounds[2],
                  &r.playoffRounds[3], &r.streak, &r.wins, &r.losses, &r.ties, &r.widestWin, &r.widestLoss,
                  &r.longestWinning, &r.longestLosing, &r.pointsFor, &r.pointsAgainst, skivor));
    return DbExec("select CCWI into ?, CCLO into ?, CCTI into ?, CBWM into ?, CBLM into ?, CCWS into ?, CCLS into ?, "
                  "CCPW into ?, CCPL into ?, CSBW into ?, CSBL into ?, CCPR into ?, CPAG into ? from SKVR "
                  "where CCID = ?"_q,
                  &r.careerWins, &r.careerLosses, &r.careerTies, &r.careerWidestWin, &r.careerWidestLoss,
                  &r.careerLongestWinning, &r.careerLongestLosing, &r.playoffWins, &r.playoffLosses, &r.titles,
                  &r.lostFinals, &r.careerPointsFor, &r.careerPointsAgainst, skivor);
}

DbResult WriteRecord(SkivorId skivor, const SkivorRecord& r)
{
    DB_TRY(DbExec("update SKVR set CRAT = ?, CRWS = ?, CWWS = ?, CDWS = ?, CPWS = ?, CSBS = ?, CWST = ?, CSWI = ?, "
                  "CSLO = ?, CSTI = ?, CSWM = ?, CSLM = ?, CSWS = ?, CSLS = ?, CSPF = ?, CSPA = ? where CCID = ?"_q,
                  r.rating, r.regularFinishes, r.playoffRounds[0], r.playoffRounds[1], r.playoffRounds[2],
                  r.playoffRounds[3], r.streak, r.wins, r.losses, r.ties, r.widestWin, r.widestLoss, r.longestWinning,
                  r.longestLosing, r.pointsFor, r.pointsAgainst, skivor));
    return DbExec("update SKVR set CCWI = ?, CCLO = ?, CCTI = ?, CBWM = ?, CBLM = ?, CCWS = ?, CCLS = ?, CCPW = ?, "
                  "CCPL = ?, CSBW = ?, CSBL = ?, CCPR = ?, CPAG = ? where CCID = ?"_q,
                  r.careerWins, r.careerLosses, r.careerTies, r.careerWidestWin, r.careerWidestLoss,
                  r.careerLongestWinning, r.careerLongestLosing, r.playoffWins, r.playoffLosses, r.titles, r.lostFinals,
                  r.careerPointsFor, r.careerPointsAgainst, skivor);
}

enum class Outcome { Win, Loss, Tie };

/// Counts one game in the record: totals, streaks, margins and play-off rounds; the rating moves by the result.
void CountGame(SkivorRecord& r, Outcome outcome, int32_t pointsFor, int32_t pointsAgainst, WeekType type)
{
    r.pointsFor += pointsFor;
    r.pointsAgainst += pointsAgainst;
    r.careerPointsFor += pointsFor;
    r.careerPointsAgainst += pointsAgainst;
    const int32_t margin = pointsFor - pointsAgainst;
    switch (outcome) {
    case Outcome::Win:
        ++r.wins;
        ++r.careerWins;
        r.streak = r.streak > 0 ? r.streak + 1 : 1;
        r.widestWin = std::max(r.widestWin, margin);
        r.careerWidestWin = std::max(r.careerWidestWin, margin);
        r.longestWinning = std::max(r.longestWinning, r.streak);
        r.careerLongestWinning = std::max(r.careerLongestWinning, r.streak);
        r.rating = Clamp(r.rating + SkivorResultChange(type, true), kMostRating);
        break;
    case Outcome::Loss:
        ++r.losses;
        ++r.careerLosses;
        r.streak = r.streak < 0 ? r.streak - 1 : -1;
        r.widestLoss = std::max(r.widestLoss, -margin);
        r.careerWidestLoss = std::max(r.careerWidestLoss, -margin);
        r.longestLosing = std::max(r.longestLosing, -r.streak);
        r.careerLongestLosing = std::max(r.careerLongestLosing, -r.streak);
        r.rating = Clamp(r.rating + SkivorResultChange(type, false), kMostRating);
        break;
    case Outcome::Tie:
        ++r.ties;
        ++r.careerTies;
        r.streak = 0;
        break;
    }
    if (!IsPlayoffWeek(type))
        return;
    const auto round =
        static_cast<size_t>((static_cast<int32_t>(type) - static_cast<int32_t>(WeekType::WildCard)) /
                            (static_cast<int32_t>(WeekType::Divisional) - static_cast<int32_t>(WeekType::WildCard)));
    ++r.playoffRounds[round];
    if (outcome == Outcome::Win)
        ++r.playoffWins;
    else if (outcome == Outcome::Loss)
        ++r.playoffLosses;
    if (type == WeekType::Championship) {
        if (outcome == Outcome::Win)
            ++r.titles;
        else if (outcome == Outcome::Loss)
            ++r.lostFinals;
    }
}

/// The counters of a season row that one kind of game fills: a win, a loss and, where games can end level, a tie.
struct CareerCounters {
    CareerCount win;
    CareerCount loss;
    std::optional<CareerCount> tie;
};
constexpr CareerCounters kEveryGame{CareerCount::Wins, CareerCount::Losses, CareerCount::Ties};
constexpr CareerCounters kRegularGame{CareerCount::RegularWins, CareerCount::RegularLosses, CareerCount::RegularTies};
constexpr CareerCounters kPlayoffGame{CareerCount::PlayoffWins, CareerCount::PlayoffLosses, std::nullopt};
constexpr CareerCounters kFinal{CareerCount::ChampionshipWins, CareerCount::ChampionshipLosses, std::nullopt};
constexpr CareerCounters kFirstConferenceFinal{CareerCount::FirstConferenceWins, CareerCount::FirstConferenceLosses,
                                               std::nullopt};
constexpr CareerCounters kSecondConferenceFinal{CareerCount::SecondConferenceWins, CareerCount::SecondConferenceLosses,
                                                std::nullopt};

void CountCareer(SkivorCareerRecord& season, const CareerCounters& counters, Outcome outcome)
{
    if (outcome == Outcome::Win)
        ++season[counters.win];
    else if (outcome == Outcome::Loss)
        ++season[counters.loss];
    else if (counters.tie)
        ++season[*counters.tie];
}

/// Adds the game to the head skivor's row of the season: every game, and by the week the regular season, the
/// play-offs, the final and the conference final of his team's conference. A head who took the team over without a
/// row of the season gets one.
DbResult CountCareerSeason(SkivorId skivor, TeamId team, Outcome outcome, WeekType type)
{
    const int32_t year = CalSeasonBaseYear();
    SkivorCareerRecord season;
    DbResult read = FranCareerReadSeason(skivor, year, season);
    if (IsNoRow(read)) {
        DB_TRY(FranCareerNewSeason(skivor, team, year));
        read = FranCareerReadSeason(skivor, year, season);
    }
    DB_TRY(read);
    CountCareer(season, kEveryGame, outcome);
    if (type == WeekType::Regular)
        CountCareer(season, kRegularGame, outcome);
    if (type >= WeekType::WildCard && type <= WeekType::Championship)
        CountCareer(season, kPlayoffGame, outcome);
    if (type == WeekType::Championship)
        CountCareer(season, kFinal, outcome);
    if (type == WeekType::Conference) {
        const bool firstConference = LeagueConfIndexOf(LeagueTeamConf(team)) == 0;
        CountCareer(season, firstConference ? kFirstConferenceFinal : kSecondConferenceFinal, outcome);
    }
    return FranCareerWriteSeason(season);
}

DbResult RecordSide(TeamId team, Outcome outcome, int32_t pointsFor, int32_t pointsAgainst, WeekType type,
                    bool lastRegularWeek)
{
    SkivorId skivor = kNoSkivor;
    if (AllowNoRow(DbExec("select CCID into ? from SKVR where TGID = ? and COPS = 0"_q, &skivor, team)) !=
            DbResult::Ok ||
        skivor == kNoSkivor)
        return DbResult::Ok;
    SkivorRecord record;
    DB_TRY(ReadRecord(skivor, record));
    CountGame(record, outcome, pointsFor, pointsAgainst, type);
    if (lastRegularWeek) {
        int32_t status = 0;
        DB_TRY(ReadPlayoffStatus(team, status));
        if (status >= kWildCard && status <= kTopSeed)
            ++record.regularFinishes;
    }
    DB_TRY(WriteRecord(skivor, record));
    return CountCareerSeason(skivor, team, outcome, type);
}

/// A new skivor's ratings come from a role pattern: the values 1 to 20 in five groups of four, one group of which,
/// drawn, is raised by a drawn bonus; each rating draws one value of the pattern, in steps of five rating points.
constexpr int32_t kPatternGroups = 5;
constexpr int32_t kPatternGroupSize = 4;
constexpr int32_t kPatternSize = kPatternGroups * kPatternGroupSize;
constexpr int32_t kLeastBonus = 6;
constexpr int32_t kMostBonus = 10;
constexpr int32_t kRatingPerPatternValue = 5;
constexpr int32_t kMostSkivorRating = 99;
/// The ratings that the pattern fills, in the order of the draws.
constexpr std::array kCreatedRatings = {"CMOT"_cc, "CHSG"_cc, "CHPE"_cc, "CETH"_cc, "CCHM"_cc, "CKNW"_cc,
                                        "CRQB"_cc, "CRRB"_cc, "CRWR"_cc, "CHTE"_cc, "CROL"_cc, "CRDL"_cc,
                                        "CRLB"_cc, "CRDB"_cc, "CRSA"_cc, "CHST"_cc, "CRKS"_cc};
/// What a new skivor starts with: his team's default philosophies, an unset job security, the computer
/// at every task and even tendencies.
constexpr int32_t kTeamDefaultStyle = SkvrRow::kTeamDefaultStyle;
constexpr int32_t kUnsetRating = 127;
constexpr int32_t kEvenTendency = 50;

std::array<int32_t, kPatternSize> RolePattern()
{
    std::array<int32_t, kPatternSize> pattern{};
    for (int32_t i = 0; i < kPatternSize; ++i)
        pattern[static_cast<size_t>(i)] = i + 1;
    const int32_t favoured = FranRandom(0, kPatternGroups);
    const int32_t bonus = FranRandom(kLeastBonus, kMostBonus + 1);
    for (int32_t i = 0; i < kPatternGroupSize; ++i)
        pattern[static_cast<size_t>(favoured * kPatternGroupSize + i)] += bonus;
    return pattern;
}

}  // namespace

DbResult SkivorGameRecord(GameStatus status, TeamId home, TeamId away, int32_t homeScore, int32_t awayScore)
{
    int32_t week = 0;
    WeekType type = WeekType::Unknown;
    DB_TRY(ReadWeek(week, type));
    if (type == WeekType::Preseason || type == WeekType::AllStar)
        return DbResult::Ok;
    WeekCounts weeks;
    DB_TRY(ReadWeekCounts(weeks));
    const bool lastRegularWeek = type == WeekType::Regular && week + 1 == weeks.regular;
    if (status == GameStatus::Tied) {
        DB_TRY(RecordSide(away, Outcome::Tie, awayScore, homeScore, type, lastRegularWeek));
        return RecordSide(home, Outcome::Tie, homeScore, awayScore, type, lastRegularWeek);
    }
    const bool homeWon = status == GameStatus::HomeWon;
    DB_TRY(RecordSide(homeWon ? home : away, Outcome::Win, homeWon ? homeScore : awayScore,
                      homeWon ? awayScore : homeScore, type, lastRegularWeek));
    return RecordSide(homeWon ? away : home, Outcome::Loss, homeWon ? awayScore : homeScore,
                      homeWon ? homeScore : awayScore, type, lastRegularWeek);
}

DbResult GameTrustUpdate(TeamId team, int32_t score, int32_t opponentScore)
{
    if (team != FranUserTeamId())
        return DbResult::Ok;
    int32_t week = 0;
    WeekType type = WeekType::Unknown;
    DB_TRY(ReadWeek(week, type));
    int32_t trust = 0;
    DB_TRY(DbExec("select TRUS into ? from OWNR where TGID = ?"_q, &trust, team));
    const int32_t changed = Clamp(trust + TrustChange(type, score, opponentScore), kMostTrust);
    DB_TRY(DbExec("update OWNR set TRUS = ? where TGID = ?"_q, changed, team));
    if (type == WeekType::Championship)
        Session().SetMode(CareerMode::Resigned);

    if (score == opponentScore)
        return DbResult::Ok;
    const int32_t staffChange = score > opponentScore ? 1 : -1;
    SkivorId skivor = kNoSkivor;
    int32_t staffTrust = 0;
    std::vector<std::pair<SkivorId, int32_t>> staff;
    {
        DbScan rows("select CCID into ?, TRUS into ? from SKVR where TGID = ? and CFUC = 0"_q, &skivor, &staffTrust,
                    team);
        while (rows.Next())
            staff.emplace_back(skivor, staffTrust);
        DB_TRY(rows.Result());
    }
    for (const auto& [member, memberTrust] : staff)
        DB_TRY(
            DbExec("update SKVR set TRUS = ? where CCID = ?"_q, Clamp(memberTrust + staffChange, kMostTrust), member));
    return DbResult::Ok;
}

DbResult SkivorWeekStatus(WeekType type, int32_t week)
{
    const OnDemandTable wordings("OWCC"_cc);
    DB_TRY(wordings.Result());
    WeekCounts weeks;
    DB_TRY(ReadWeekCounts(weeks));
    std::vector<std::pair<SkivorId, TeamId>> skivors;
    DB_TRY(HeadSkivors(skivors));
    for (const auto& [skivor, team] : skivors) {
        std::optional<Remark> remark;
        DB_TRY(WeekRemark(skivor, team, type, week, weeks, remark));
        if (remark)
            DB_TRY(SetRemark(skivor, *remark));
    }
    return DbResult::Ok;
}

DbResult SkivorWeekStatusAtEnd(int32_t week, WeekType type)
{
    WeekCounts weeks;
    DB_TRY(ReadWeekCounts(weeks));
    if (type == WeekType::Regular && weeks.regular == week + 1)
        DB_TRY(SkivorPlayoffRatingBonus());
    return SkivorWeekStatus(type, week);
}

DbResult SkivorPhaseStatus(int32_t season)
{
    ScheduleStage stage = ScheduleStage::Season;
    DB_TRY(DbExec("select SEST into ? from SEAI"_q, &stage));
    if (stage == ScheduleStage::Preseason)
        return DbResult::Ok;
    DB_TRY(HeadSkivorRanksStore());
    // Without the franchise's length every season would look like its last, and each head skivor would say farewell.
    int32_t seasons = 0;
    DB_TRY(DbExec("select MNSE into ? from MOPT"_q, &seasons));
    if (season < seasons - 1)
        return DbResult::Ok;
    const OnDemandTable wordings("OWCC"_cc);
    DB_TRY(wordings.Result());
    std::vector<std::pair<SkivorId, TeamId>> skivors;
    DB_TRY(HeadSkivors(skivors));
    for (const auto& [skivor, team] : skivors)
        DB_TRY(SetRemark(skivor, Remark::Farewell));
    return DbResult::Ok;
}

DbResult SkivorHallOfFameCheck()
{
    const int32_t season = CalSeasonIndex();
    if (!SkivorHofYearOpen(season))
        return DbResult::Ok;
    std::vector<SkivorId> candidates;
    DB_TRY(SkivorHofCandidates(candidates));
    DB_TRY(FranSkivorRankingBuild(FranUserSkivorId()));
    const std::span<const SkivorId> ranked = FranSkivorRankedIds();
    const std::vector<SkivorId> top(ranked.begin(), ranked.begin() + std::min(ranked.size(), kTopRanked));
    DB_TRY(FranSkivorRankingRelease());

    SkivorId best = kNoSkivor;
    int32_t bestScore = kHallOfFameScore;
    for (const SkivorId candidate : candidates) {
        const int32_t score = SkivorHofScore(candidate, top);
        if (score > bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    if (best == kNoSkivor)
        return DbResult::Ok;
    return DbExec("insert into CHOF set CCID = ?, SEYR = ?"_q, best, season);
}

DbResult SkivorCreate(SkivorId& skivor)
{
    if (skivor == kNoSkivor) {
        std::vector<int32_t> ids;
        DB_TRY(FreeSkivorIds("SKVR"_cc, 1, ids));
        if (ids.empty())
            return DbResult::TableFull;
        skivor = ids.front();
    }
    // A new skivor has chosen neither philosophies nor playbooks: he takes his team's when he becomes its head.
    DB_TRY(DbExec("insert into SKVR set CCID = ?, TGID = ?, CLCT = ?, CLTF = ?, CLTR = ?, AUQQ = ?, AUQB = ?, "
                  "CPID = ?, CDID = ?, CRAT = ?"_q,
                  skivor, kFreeAgentTeam, kNoTeam, kNoTeam, kNoTeam, kTeamDefaultStyle, kTeamDefaultStyle,
                  kTeamDefaultStyle, kTeamDefaultStyle, kUnsetRating));
    DB_TRY(DbExec("update SKVR set CFRP = 1, CFFA = 1, CFDA = 1, CFDP = 1, CFRR = 1, CFFR = 1, CFEX = 1, CFCO = 1, "
                  "CDTY = ?, COTR = ?, COTA = ?, CDTR = ? where CCID = ?"_q,
                  kEvenTendency, kEvenTendency, kEvenTendency, kEvenTendency, skivor));
    const std::array<int32_t, kPatternSize> pattern = RolePattern();
    for (const FourCc rating : kCreatedRatings) {
        const int32_t value = pattern[static_cast<size_t>(FranRandom(0, kPatternSize))];
        DB_TRY(DbExec("update SKVR set ? = ? where CCID = ?"_q, rating,
                      std::min(value * kRatingPerPatternValue, kMostSkivorRating), skivor));
    }
    return DbResult::Ok;
}

DbResult SkivorMoveTeam(SkivorId skivor, TeamId team)
{
    PlaybookPrefs prefs{};
    DB_TRY(DbExec("select CPID into ?, CDID into ?, CDTY into ? from SKVR where CCID = ?"_q, &prefs.offense,
                  &prefs.defense, &prefs.front, skivor));
    if (team != kNoTeam) {
        // The playbooks he left to his team become the ones his new team uses.
        DB_TRY(SkivorPlaybookPrefsResolve(team, prefs));
        // In owner mode the owner decides who leads his team, so the head he has stays on.
        if (GetGameSetting(Setting::OwnerMode) == 0) {
            if (const auto head = FranSkivorByTeamRole(team, StaffPost::Head); head && *head != skivor)
                DB_TRY(DbExec("update SKVR set TGID = ? where CCID = ?"_q, kNoTeam, *head));
        }
    }
    // A team that can't be weighed against the league gives its new head the rating of the best team's.
    int32_t rating = 0;
    DB_TRY(SkivorInitialRating(team, rating));
    // He takes the head's post as well as the team, or a team whose head was moved off would be left without one.
    // The staff's count is read from the skivors' rows, so moving the row is what changes it.
    DB_TRY(DbExec("update SKVR set TGID = ?, COPS = ?, CRAT = ?, CPID = ?, CDID = ?, CDTY = ? where CCID = ?"_q, team,
                  StaffPost::Head, rating, prefs.offense, prefs.defense, prefs.front, skivor));
    // A new head's share of carries for his starting back follows the backs he finds.
    if (team != kNoTeam)
        DB_TRY(SkivorRunningBackShare(team, BackShareUpdate::Always));
    return DbResult::Ok;
}

DbResult NewSeasonCareerRows()
{
    const int32_t year = CalCalendarYear();
    for (const TeamId team : LeagueTeams()) {
        SkivorId head = kNoSkivor;
        const DbResult found =
            DbExec("select CCID into ? from SKVR where TGID = ? and COPS = ?"_q, &head, team, StaffPost::Head);
        if (IsNoRow(found))
            continue;
        DB_TRY(found);
        DB_TRY(FranCareerNewSeason(head, team, year));
    }
    return DbResult::Ok;
}

}  // namespace franchise
