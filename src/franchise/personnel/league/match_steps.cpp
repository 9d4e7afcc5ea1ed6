#include "franchise/personnel/league/match_steps.h"

#include "franchise/data/on_demand.h"
#include "franchise/personnel/development/development.h"
#include "franchise/personnel/development/skivor_development.h"
#include "franchise/personnel/injuries/match_injuries.h"
#include "franchise/personnel/league/game_info.h"
#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/player_records.h"
#include "franchise/records/roster/depth_fill.h"
#include "franchise/records/roster/jerseys.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/steps/skivor_steps.h"
#include "franchise/season/weeks.h"
#include "franchise/staff/owner/owner_week.h"

namespace franchise {
namespace {

/// MTGI.MTGT of a match of the franchise's own schedule.
constexpr int32_t kScheduleMatch = 7;
constexpr PlayerId kNoMatchup = 0x7FFF;
constexpr int32_t kNoStadium = 127;
constexpr int32_t kNoSeasonStage = 15;
/// A tie goes to either side on an even draw out of this.
constexpr int32_t kPercentDraw = 100;

struct MatchState {
    FranchiseMatchHooks franchise;
    MatchHookPair extra;
    MatchHookPair statistics;
    MatchHookPair staff;
    RosterReadyHook rosterReady = nullptr;
    SimStartCheck simStartCheck = nullptr;
    bool copiesMade = false;
};

MatchState state;

/// The league's own result of a game (SCRE), which a franchise opened as new takes in place of the one played; a
/// game that the results leave out keeps its played score.
DbResult PresetGameResult(int32_t week, int32_t game, int32_t& homeScore, int32_t& awayScore, int32_t& overtime)
{
    const OnDemandTable results("SCRE"_cc);
    DB_TRY(results.Result());
    int32_t home = 0;
    int32_t away = 0;
    int32_t extra = 0;
    const DbResult read = DbExec("select GHSC into ?, GASC into ?, GFOT into ? from SCRE where SEWN = ? and SGNM = ?"_q,
                                 &home, &away, &extra, week, game);
    if (IsNoRow(read))
        return DbResult::Ok;
    DB_TRY(read);
    homeScore = home;
    awayScore = away;
    overtime = extra;
    return DbResult::Ok;
}

/// Tells the installed check of the two teams' rosters before their game is set up.
DbResult RunSimStartCheck(TeamId home, TeamId away)
{
    if (state.simStartCheck == nullptr)
        return DbResult::Ok;
    int32_t homeStatus = 0;
    int32_t awayStatus = 0;
    // A side without a team row has no roster of its own to wait for.
    DB_TRY(AllowNoRow(DbExec("select TFRI into ? from TEAM where TGID = ?"_q, &homeStatus, home)));
    DB_TRY(AllowNoRow(DbExec("select TFRI into ? from TEAM where TGID = ?"_q, &awayStatus, away)));
    state.simStartCheck(home, away, homeStatus, awayStatus);
    return DbResult::Ok;
}

DbResult OwnerMode(bool& on)
{
    on = false;
    return AllowNoRow(DbExec("select OOWN into ? from GOPT"_q, &on));
}

/// The match's teams from GINF; a missing stadium becomes the home team's own.
DbResult MatchTeamsRead(TeamId& home, TeamId& away)
{
    DB_TRY(DbExec("select GHTG into ?, GATG into ? from GINF"_q, &home, &away));
    int32_t stadium = kNoStadium;
    DB_TRY(GameInfoStadium(stadium));
    if (stadium != kNoStadium)
        return DbResult::Ok;
    DB_TRY(DbExec("select SGID into ? from TEAM where TGID = ?"_q, &stadium, home));
    return GameInfoSetStadium(stadium);
}

DbResult MatchCopyTeams(TeamId home, TeamId away, MatchVenue venue)
{
    DB_TRY(DbExec("delete from DCGA"_q));
    DB_TRY(DbExec("delete from PLGA"_q));
    DB_TRY(MatchCopyPlayers(home, away));
    DB_TRY(MatchCopyDepthCharts(home, away));
    if (venue == MatchVenue::Field) {
        DB_TRY(TeamShortNames(home, "PLGA"_cc));
        DB_TRY(TeamShortNames(away, "PLGA"_cc));
        DB_TRY(MatchCopyToMlas());
    }
    state.copiesMade = true;
    return DbResult::Ok;
}

DbResult StartHook(const MatchHookPair& pair, TeamId home, TeamId away, MatchRequest request)
{
    return pair.start != nullptr ? pair.start(home, away, request) : DbResult::Ok;
}

DbResult EndHook(const MatchHookPair& pair, TeamId home, TeamId away, int32_t homeScore, int32_t awayScore)
{
    return pair.end != nullptr ? pair.end(home, away, homeScore, awayScore) : DbResult::Ok;
}

DbResult MatchStartChain(TeamId home, TeamId away, MatchRequest request)
{
    DB_TRY(StartHook(state.franchise.hooks, home, away, request));
    DB_TRY(InjMatchStart(home, away, request));
    DB_TRY(StatGameHook(home, away, request.start));
    DB_TRY(StartHook(state.extra, home, away, request));
    DB_TRY(StartHook(state.statistics, home, away, request));
    return StartHook(state.staff, home, away, request);
}

/// GSTA of a finished match: a forced result decides, else the score.
GameStatus ResultStatus(int32_t homeScore, int32_t awayScore, GameStatus forced)
{
    if (awayScore < homeScore || forced == GameStatus::HomeWon)
        return GameStatus::HomeWon;
    if (homeScore < awayScore || forced == GameStatus::AwayWon)
        return GameStatus::AwayWon;
    return GameStatus::Tied;
}

}  // namespace

void SetSimStartCheck(SimStartCheck check)
{
    state.simStartCheck = check;
}

void MatchHooksSet(const FranchiseMatchHooks& hooks)
{
    state.franchise = hooks;
}

void MatchHooksClear()
{
    state.franchise = {};
}

void MatchHooksSetExtra(const MatchHookPair& hooks)
{
    state.extra = hooks;
}

void MatchHooksSetStatistics(const MatchHookPair& hooks)
{
    state.statistics = hooks;
}

void MatchHooksSetStaff(const MatchHookPair& hooks)
{
    state.staff = hooks;
}

void RosterReadyHookSet(RosterReadyHook hook)
{
    state.rosterReady = hook;
}

bool RosterReadyHookCall(TeamId home, TeamId away, int32_t homeState, int32_t awayState)
{
    return state.rosterReady == nullptr || state.rosterReady(home, away, homeState, awayState);
}

void MatchCopiesMadeClear()
{
    state.copiesMade = false;
}

DbResult ScheduledMatchSetUp(int32_t week, int32_t game, MatchRequest request, bool& ready)
{
    ready = false;
    if (request.start == GameStart::Fresh) {
        WeekType type = WeekType::Unknown;
        DB_TRY(DbExec("select SEWT into ? from SEAI"_q, &type));
        TeamId home = kNoTeam;
        TeamId away = kNoTeam;
        int32_t time = kNoKickoffTime;
        DB_TRY(DbExec("select GHTG into ?, GATG into ?, GTOD into ? from SCHD where SEWN = ? and SGNM = ?"_q, &home,
                      &away, &time, week, game));
        DB_TRY(DbExec("update GINF set SGNM = ?, GHTG = ?, GATG = ?, GTOD = ?"_q, game, home, away, time));
        DB_TRY(DbExec("update SCHD set GFAT = 1 where SEWN = ? and SGNM = ?"_q, week, game));
        DB_TRY(RunSimStartCheck(home, away));
        if (request.venue == MatchVenue::Field && type == WeekType::Championship) {
            int32_t stadium = kNoStadium;
            DB_TRY(ChampionshipStadium(stadium));
            DB_TRY(GameInfoSetStadium(stadium));
        }
    }
    return MatchSetUp(request, ready);
}

DbResult MatchSetUp(MatchRequest request, bool& ready)
{
    ready = false;
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    bool ownerMode = false;
    DB_TRY(OwnerMode(ownerMode));
    // Teams that cannot be read leave the match not ready, which is no failure: a one-off game is set up before the
    // teams that stand in its slots have rows of their own.
    bool teamsReady = true;
    if (request.start == GameStart::UnderWay)
        DB_TRY(DbExec("select GHTG into ?, GATG into ? from GINF"_q, &home, &away));
    else if (MatchTeamsRead(home, away) != DbResult::Ok)
        teamsReady = false;

    // Once copies exist, the franchise's hook takes the place of the copying and decides whether the match may go
    // on. A match under way keeps the copies that it is played with; a new one, which the hook does not copy, gets
    // its own teams copied afresh, so that it is not played with the copies of the match before it.
    const bool hookCopies = state.copiesMade && state.franchise.copy != nullptr;
    if (hookCopies)
        DB_TRY(state.franchise.copy(home, away, request.venue, teamsReady));
    if (!teamsReady)
        return DbResult::Ok;
    if (!hookCopies || request.start == GameStart::Fresh)
        DB_TRY(MatchCopyTeams(home, away, request.venue));

    DB_TRY(MatchStartChain(home, away, request));
    if (ownerMode) {
        const bool fresh = request.start == GameStart::Fresh;
        DB_TRY(OwnerGameStart(home, away, fresh ? MatchStart::New : MatchStart::Resumed));
        if (fresh)
            DB_TRY(GameAttendance(away, home));
    }
    ready = true;
    return DbResult::Ok;
}

DbResult MatchCopyDepthCharts(TeamId home, TeamId away)
{
    for (const TeamId team : {home, away}) {
        if (team == kNoTeam)
            continue;
        DB_TRY(DbExec("insert into DCGA * select * from DCHT where TGID = ?"_q, team));
    }
    for (const TeamId team : {home, away})
        if (team != kNoTeam)
            DB_TRY(DepthChartAutoFill(team, kMatchDepth, DepthOrder::TeamView));
    return DbResult::Ok;
}

DbResult MatchCopyToMlas()
{
    // A copy left from the match before must not stay beside this one's.
    DB_TRY(AllowNoRow(DbExec("delete from MLAS"_q)));
    DB_TRY(DbExec("insert into MLAS * select * from PLGA"_q));
    return AllowNoRow(DbExec("update MLAS set PMID = ?, MLTP = 0"_q, kNoMatchup));
}

DbResult MatchTearDown()
{
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    int32_t homeScore = 0;
    int32_t awayScore = 0;
    DB_TRY(DbExec("select GHTG into ?, GATG into ?, GHSC into ?, GASC into ? from GINF"_q, &home, &away, &homeScore,
                  &awayScore));
    bool ownerMode = false;
    DB_TRY(OwnerMode(ownerMode));
    DB_TRY(EndHook(state.franchise.hooks, home, away, homeScore, awayScore));
    DB_TRY(EndHook(state.staff, home, away, homeScore, awayScore));
    DB_TRY(EndHook(state.statistics, home, away, homeScore, awayScore));
    DB_TRY(StatPostGameHook(home, away, homeScore, awayScore));
    DB_TRY(EndHook(state.extra, home, away, homeScore, awayScore));
    DB_TRY(InjMatchEnd(home, away, homeScore, awayScore));
    if (ownerMode)
        DB_TRY(OwnerGameEnd(home, away));
    return DbResult::Ok;
}

DbResult MatchRecordResult()
{
    // Without a game outside the schedule put aside, MTGI may hold no row.
    int32_t matchType = kScheduleMatch;
    DB_TRY(AllowNoRow(DbExec("select MTGT into ? from MTGI"_q, &matchType)));
    if (matchType != kScheduleMatch)
        return GameInfoReset();

    int32_t game = 0;
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    int32_t homeScore = 0;
    int32_t awayScore = 0;
    GameStatus forced = GameStatus::Empty;
    int32_t quarter = 0;
    int32_t overtime = 0;
    DB_TRY(DbExec("select SGNM into ?, GHTG into ?, GATG into ?, GHSC into ?, GASC into ?, GFSI into ?, GQTR into ?, "
                  "GFOT into ? from GINF"_q,
                  &game, &home, &away, &homeScore, &awayScore, &forced, &quarter, &overtime));
    bool ownerMode = false;
    DB_TRY(OwnerMode(ownerMode));
    WeekType type = WeekType::Unknown;
    int32_t week = kNoWeek;
    int32_t stage = kNoSeasonStage;
    DB_TRY(DbExec("select SEWT into ?, SEWN into ?, SEST into ? from SEAI"_q, &type, &week, &stage));
    // A franchise opened as new takes its season's results as they stand.
    if (FranOpenedAsNew())
        quarter = kQuarterMatchOver;

    if (quarter != kQuarterMatchOver) {
        // The staff keeps nothing of a match before its end (the all-star staff is made afresh at each start), so
        // only the owner's books have anything to take back.
        if (ownerMode)
            DB_TRY(OwnerGameAbort(home, away));
        return GameInfoReset();
    }
    if (FranOpenedAsNew() && stage != static_cast<int32_t>(ScheduleStage::Preseason))
        DB_TRY(PresetGameResult(week, game, homeScore, awayScore, overtime));
    const GameStatus status = ResultStatus(homeScore, awayScore, forced);
    DB_TRY(DbExec("update SCHD set GHSC = ?, GASC = ?, GSTA = ?, GFOT = ? where SEWN = ? and SGNM = ?"_q, homeScore,
                  awayScore, status, overtime, week, game));
    // The year's copy keeps the result too: the calendar and the league pages read the stages that SCHD no longer
    // holds (the preseason, once the regular season has replaced it) from there. A match outside the schedule has no
    // row in it.
    if (type < WeekType::SeasonOver || type > WeekType::LastSpecial)
        DB_TRY(
            AllowNoRow(DbExec("update SCCO set GHSC = ?, GASC = ?, GSTA = ?, GFOT = ? where SEWT = ? and SEWN = ? and "
                              "SGNM = ?"_q,
                              homeScore, awayScore, status, overtime, type, week, game)));
    DB_TRY(MatchTearDown());
    // The game's statistics are stored by the tear-down; the players and the staffs develop by them.
    DB_TRY(DevAfterGame(week, game));
    DB_TRY(MatchSkivorProgress(week, game));
    return GameInfoReset();
}

DbResult MatchSkivorProgress(int32_t week, int32_t game)
{
    std::optional<DevTeamGameRecord> record;
    DB_TRY(DevTeamGameRecordLoad(week, game, record));
    if (!record)
        return DbResult::Ok;
    // Each staff earns its points by the strength of the side it faced, then its ratings move by them.
    DbResult result = DevSkivorGamePoints(*record, MatchSide::Home);
    if (result == DbResult::Ok)
        result = DevSkivorGamePoints(*record, MatchSide::Away);
    for (const MatchSide side : {MatchSide::Home, MatchSide::Away}) {
        if (result == DbResult::Ok && IsLeagueTeamId(record->Own(side).team))
            result = DevSkivorYearEnd(record->Own(side).team);
    }
    DevTeamGameRecordFree(record);
    return result;
}

DbResult MatchWinnerAward()
{
    if (FranOpenedAsNew())
        return DbResult::Ok;
    GameStatus forced = GameStatus::Empty;
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    int32_t homeScore = 0;
    int32_t awayScore = 0;
    DB_TRY(DbExec("select GFSI into ?, GHTG into ?, GATG into ?, GHSC into ?, GASC into ? from GINF"_q, &forced, &home,
                  &away, &homeScore, &awayScore));
    // A result decided off the field earns nobody anything.
    if (forced == GameStatus::AwayWon || forced == GameStatus::HomeWon)
        return DbResult::Ok;
    bool homeWins = awayScore < homeScore;
    if (homeScore == awayScore)
        homeWins = FranRandom(0, kPercentDraw) < kPercentDraw / 2;
    // Both sides are handed on, the winner first: the trust step weighs a loss or a tie as well as a win, and given
    // only the winner the owner of a losing team would never lose faith in his skivor.
    const TeamId first = homeWins ? home : away;
    const TeamId second = homeWins ? away : home;
    const int32_t firstScore = homeWins ? homeScore : awayScore;
    const int32_t secondScore = homeWins ? awayScore : homeScore;
    DB_TRY(GameTrustUpdate(first, firstScore, secondScore));
    return GameTrustUpdate(second, secondScore, firstScore);
}

DbResult ChampionshipStadium(int32_t& stadium)
{
    stadium = kNoStadium;
    int32_t year = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &year));
    const int32_t sites = DbCount("select * from SSTE"_q);
    // Past the listed years the sites come round again, all but the flagged first ones, which were used once.
    if (year >= sites) {
        const int32_t once = DbCount("select * from SSTE where SSAE = 1"_q);
        // With no site left to come round there is no site.
        if (sites - once <= 0)
            return DbResult::Ok;
        year = once + (year + 1) % (sites - once);
    }
    int32_t found = kNoStadium;
    DB_TRY(DbExec("select SGID into ? from SSTE where SEYR = ?"_q, &found, year));
    stadium = found;
    return DbResult::Ok;
}

}  // namespace franchise
