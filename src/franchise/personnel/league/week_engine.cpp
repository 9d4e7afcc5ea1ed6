/*
 * Lays out the season's schedules, carries the season from week to week and plays scheduled games
 * one at a time or in a run. SimulateUntil lists the games still to play, steps weeks with
 * WeekAdvance when the next game lies in a later one, and hands each game to ScheduledGamePlay.
 * WeekAdvance closes the old week, stores the new number and opens the new week, in that order.
 * State passes between the functions mostly through database rows in SEAI and SCHD, and a shared
 * stop flag tells the run to end early.
 */
#include "franchise/personnel/league/week_engine.h"

#include "franchise/data/game_state.h"
#include "franchise/personnel/development/development.h"
#include "franchise/personnel/injuries/match_injuries.h"
#include "franchise/personnel/league/game_info.h"
#include "franchise/personnel/league/match_steps.h"
#include "franchise/personnel/league/owner_comments.h"
#include "franchise/personnel/league/schedule_builder.h"
#include "franchise/personnel/market/resigning.h"
#include "franchise/records/awards/all_stars.h"
#include "franchise/records/league/schedule_support.h"
#include "franchise/records/league/standings.h"
#include "franchise/records/league/team_records.h"
#include "franchise/records/reports/franchise_reports.h"
#include "franchise/records/setup/special_game.h"
#include "franchise/season/calendar.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/progress_pump.h"
#include "franchise/season/schedule.h"
#include "franchise/season/steps/draft_order.h"
#include "franchise/season/steps/skivor_steps.h"
#include "franchise/season/steps/team_steps.h"
#include "franchise/staff/league/playoffs.h"
#include "franchise/staff/league/season_records.h"
#include "franchise/staff/owner/owner_books.h"
#include "franchise/staff/owner/owner_week.h"
#include "franchise/staff/skivors/job_rating.h"
#include "franchise/staff/steps/schedule_choice.h"

#include <vector>

namespace franchise {
namespace {

/// The game numbers that mean "after the last game" to a simulation hook.
constexpr int32_t kLoopEnd = kNoWeek;

// A failed read gives 0, so owner mode then counts as off.
bool OwnerModeOn()
{
    return DbValueOr(0, "select OOWN from GOPT"_q) == 1;
}

// Relies on the order of the WeekType values. The championship is left out because no further
// round is seeded after it.
bool IsPlayoffRound(WeekType type)
{
    return type >= WeekType::WildCard && type < WeekType::Championship;
}

/// Holds the tables that playing games needs for as long as it lives, unless they are held already.
class TablesHold {
public:
    // Whether this object owns the tables is settled once, here. When SimulateUntil already holds
    // them, the hold inside ScheduledGamePlay finds them built, so its Take and Release do nothing
    // and the tables last for the whole run.
    TablesHold() : taken_(!SchedIndexesBuilt()) {}
    TablesHold(const TablesHold&) = delete;
    TablesHold& operator=(const TablesHold&) = delete;
    /// Every path that goes on releases them itself and reports how; one left early already reports a failure,
    /// which is the one to report.
    ~TablesHold() { (void)Release(); }

    DbResult Take()
    {
        if (!taken_)
            return DbResult::Ok;
        return SchedIndexesCreate();
    }
    DbResult Release()
    {
        // The second test makes a repeated release harmless: after an explicit Release the
        // destructor finds nothing built and drops nothing. Ownership is kept, so Take may follow
        // Release on the same object.
        if (!taken_ || !SchedIndexesBuilt())
            return DbResult::Ok;
        return SchedIndexesDrop();
    }

private:
    bool taken_;
};

DbResult ClearHoldFlags(int32_t lastWeek)
{
    return AllowNoRow(DbExec("update SCHD set GFHU = 0 where SEWN <= ?"_q, lastWeek));
}

// A game in any other status is passed over by SimulateUntil.
bool StillToPlay(GameStatus status)
{
    return status == GameStatus::Empty || status == GameStatus::Scheduled || status == GameStatus::AwaitingOneTeam ||
           status == GameStatus::AwaitingBothTeams;
}

}  // namespace

// Builds both stages in turn and collects them in SCCO, then leaves only the preseason's rows in
// SCHD. ScheduleBuildPhase chooses by the stage stored in SEAI, so the stage must be set before
// each build.
DbResult SeasonSchedulesBuild(int32_t year)
{
    const int32_t season = year - kFirstSeasonYear;
    DB_TRY(DbExec("delete from SCCO"_q));
    DB_TRY(SeasonSetScheduleSource(ScheduleStage::Preseason, 0, season));
    DB_TRY(ScheduleBuildPhase(season));
    DB_TRY(DbExec("insert into SCCO * select * from SCHD"_q));
    DB_TRY(SeasonSetScheduleSource(ScheduleStage::Season, 0, season));
    DB_TRY(ScheduleBuildPhase(season));
    DB_TRY(DbExec("insert into SCCO * select * from SCHD"_q));
    DB_TRY(DbExec("delete from SCHD"_q));
    // The stage goes back to the preseason, since the build above left it at the regular season.
    DB_TRY(SeasonSetScheduleSource(ScheduleStage::Preseason, 0, season));
    DB_TRY(DbExec("insert into SCHD * select * from SCCO where SEWT = ?"_q, WeekType::Preseason));
    // The season's counts follow the schedule that now stands, the preseason's.
    return SeasonWeekCounts();
}

// A stage other than these two builds nothing, but GFOT is still cleared. An empty SCHD is no
// failure.
DbResult ScheduleBuildPhase(int32_t season)
{
    ScheduleStage stage = ScheduleStage::Season;
    DB_TRY(DbExec("select SEST into ? from SEAI"_q, &stage));
    if (stage == ScheduleStage::Preseason)
        DB_TRY(ScheduleChoosePreseason(season));
    else if (stage == ScheduleStage::Season)
        DB_TRY(ScheduleChooseRegular(season));
    return AllowNoRow(DbExec("update SCHD set GFOT = 0"_q));
}

DbResult WeekStartSteps(int32_t week, WeekType type)
{
    ScheduleStage stage = ScheduleStage::Season;
    DB_TRY(DbExec("select SEST into ? from SEAI"_q, &stage));
    const bool ownerMode = OwnerModeOn();
    DB_TRY(DbExec("delete from TWQS"_q));
    InjSetWeekType(type);
    DB_TRY(SkivorHookRelayC(week, static_cast<int32_t>(type)));
    DB_TRY(DbExec("delete from TRST"_q));
    if (ownerMode) {
        DB_TRY(OwnerWeekRowsThenPromotions(week, type));
    }
    if (stage == ScheduleStage::Season && type != WeekType::AllStar)
        return GameOfWeekPick(type, week);
    return DbResult::Ok;
}

// Closes a week while SEAI still names it, so it must run before the week number moves on. The
// standings are updated ahead of the playoff race and the seeding.
DbResult WeekEndSteps(int32_t week, WeekType type)
{
    int32_t regularWeeks = 0;
    int32_t playoffWeeks = 0;
    ScheduleStage stage = ScheduleStage::Season;
    DB_TRY(DbExec("select SERW into ?, SEST into ?, SNPW into ? from SEAI"_q, &regularWeeks, &stage, &playoffWeeks));
    const bool ownerMode = OwnerModeOn();
    const bool season = stage == ScheduleStage::Season;
    // Weeks count from 0: with 17 regular weeks, week 16 is the last, as 16 + 1 = 17.
    const bool lastRegularWeek = type == WeekType::Regular && regularWeeks == week + 1;

    if (type == WeekType::Preseason || type == WeekType::Regular)
        DB_TRY(StandingsUpdate());
    if (type == WeekType::Regular && season) {
        DB_TRY(PlayoffRaceWeekly());
        // A season set up with no playoff weeks seeds no first round.
        if (lastRegularWeek && playoffWeeks != 0)
            DB_TRY(PlayoffFirstRoundSeed(week));
    }
    if (IsPlayoffRound(type) && season)
        DB_TRY(PlayoffNextRoundSeed(week));

    DB_TRY(InjWeekly());
    DB_TRY(InactiveListWeek(week, type));
    DB_TRY(TeamOffDefRanksForWeek(type));
    DB_TRY(AllStarSelectCheck(week, type));
    if (lastRegularWeek)
        DB_TRY(SkivorPlayoffRatingBonus());

    DB_TRY(WeekDraftOrderUpdate(week, type));
    DB_TRY(SkivorWeekStatus(type, week));

    if (ownerMode) {
        // Preseason, all-star and championship weeks draw no owner comments; advertising and fan
        // support still run in them.
        const bool gameWeek = type == WeekType::Regular || IsPlayoffRound(type);
        DB_TRY(OwnerWeekAdvertising(week, type));
        DB_TRY(FanSupportWeek());
        if (gameWeek)
            DB_TRY(OwnerCommentsForWeekType(type));
    }
    // The user's reports of the week, once its standings and records are final.
    int32_t seasonNumber = 0;
    DB_TRY(DbExec("select SEYR into ? from SEAI"_q, &seasonNumber));
    return FranchiseReportsWrite(seasonNumber, week, type);
}

DbResult WeekAdvance()
{
    int32_t week = 0;
    WeekType type = WeekType::Unknown;
    DB_TRY(DbExec("select SEWN into ?, SEWT into ? from SEAI"_q, &week, &type));
    int32_t weeks = 0;
    DB_TRY(SeasonWeekCount(weeks));
    DB_TRY(WeekEndSteps(week, type));
    DB_TRY(SeasonSetWeek(week + 1));
    // After the last week the number still moves on, but no week is opened. With 4 weeks, closing
    // week 3 stores 4 and returns here.
    if (week + 1 >= weeks)
        return DbResult::Ok;
    // The type read earlier belongs to the week just closed, so the new week's type is read
    // afresh.
    DB_TRY(DbExec("select SEWT into ? from SEAI"_q, &type));
    return WeekStartSteps(week + 1, type);
}

DbResult ScheduledGamePlay(int32_t week, int32_t game, const GameHook& afterGame)
{
    WeekType type = WeekType::Unknown;
    GameStatus status = GameStatus::Empty;
    DB_TRY(
        DbExec("select SEWT into ?, GSTA into ? from SCHD where SEWN = ? and SGNM = ?"_q, &type, &status, week, game));
    TablesHold tables;
    DB_TRY(tables.Take());

    ProgressPump();
    DB_TRY(DevWeeklyForGame(week, game));
    bool ready = false;
    const DbResult setUp = ScheduledMatchSetUp(week, game, {GameStart::Fresh, SchedHooksGet().venue}, ready);
    if (setUp != DbResult::Ok || !ready) {
        // A game that is not ready returns Ok, so the stop flag is the only sign to the caller
        // that nothing was played.
        SchedSetStopFlag(true);
        return setUp;
    }
    ProgressPump();
    // Outside the preseason the hook is skipped for a franchise opened as new. The result is
    // recorded below either way, as it is when no hook is set.
    if (!FranOpenedAsNew() || type == WeekType::Preseason) {
        const SchedHooks& hooks = SchedHooksGet();
        if (hooks.playGame != nullptr) {
            if (const DbResult played = hooks.playGame(); played != DbResult::Ok) {
                SchedSetStopFlag(true);
                return played;
            }
        }
    }
    ProgressPump();
    DB_TRY(MatchRecordResult());
    ProgressPump();
    if (afterGame)
        DB_TRY(afterGame(week, game));
    return tables.Release();
}

// Unlike ScheduledGamePlay, this takes no tables, leaves the stop flag alone and fixes the venue.
// A game that is not ready returns Ok with nothing recorded.
DbResult GamePlayDirect(int32_t week, int32_t game)
{
    DB_TRY(DevWeeklyForGame(week, game));
    bool ready = false;
    DB_TRY(ScheduledMatchSetUp(week, game, {GameStart::Fresh, MatchVenue::Field}, ready));
    if (!ready)
        return DbResult::Ok;
    // The match that the hook plays arms, records its points by quarter and writes its log as it starts and ends.
    const SchedHooks& hooks = SchedHooksGet();
    if (hooks.playGameAlternative != nullptr)
        DB_TRY(hooks.playGameAlternative());
    return MatchRecordResult();
}

// Plays up to the given game of the given week. The game number limits the last week only: for
// week 5, game 3, every open game of earlier weeks is listed, but in week 5 only numbers up to 3,
// even if a higher number has an earlier date. A target week already past returns Ok without
// calling the hook.
DbResult SimulateUntil(int32_t week, int32_t game, UserGames userGames, const GameHook& afterGame)
{
    // A stop left over from an earlier run would otherwise end this one after its first game.
    SchedSetStopFlag(false);
    int32_t current = 0;
    DB_TRY(DbExec("select SEWN into ? from SEAI"_q, &current));
    if (week < current)
        return DbResult::Ok;
    const bool clearAll = userGames == UserGames::Simulate;
    TablesHold tables;
    DB_TRY(tables.Take());
    if (week > current || clearAll)
        DB_TRY(AllowNoRow(DbExec("update SCHD set GFHU = 0 where SEWN = ?"_q, current)));

    // The games to walk, in the order in which they are played; each is looked at again when its turn comes.
    struct Pending {
        int32_t week, game;
    };
    // The list is complete before the first game is played, so no scan of SCHD is open while games
    // and week steps change its rows.
    std::vector<Pending> games;
    {
        Pending entry{};
        GameStatus status = GameStatus::Empty;
        DbScan scan("select SEWN into ?, SGNM into ?, GSTA into ? from SCHD where SEWN >= ? and SEWN <= ? order by "
                    "SEWN, GDAT, GTOD, SGNM"_q,
                    &entry.week, &entry.game, &status, current, week);
        while (scan.Next())
            if (StillToPlay(status) && (entry.week < week || entry.game <= game))
                games.push_back(entry);
        DB_TRY(scan.Result());
    }

    int32_t previousWeek = current;
    for (const Pending& next : games) {
        if (next.week != previousWeek) {
            DB_TRY(tables.Release());
            // Weeks with nothing left to play are stepped through too: from week 3 to a game in
            // week 5, WeekAdvance runs twice, closing 3 and then 4. The week of the last game
            // played is not closed here.
            for (int32_t step = previousWeek; step < next.week; ++step)
                DB_TRY(WeekAdvance());
            DB_TRY(tables.Take());
            // Held games in the target week stay held unless user games are simulated; in the
            // weeks before it they are released and played.
            if (next.week < week || clearAll)
                DB_TRY(ClearHoldFlags(next.week));
            previousWeek = next.week;
        }
        GameStatus status = GameStatus::Empty;
        bool held = false;
        DB_TRY(DbExec("select GSTA into ?, GFHU into ? from SCHD where SEWN = ? and SGNM = ?"_q, &status, &held,
                      next.week, next.game));
        if (held || !StillToPlay(status))
            continue;
        DB_TRY(ScheduledGamePlay(next.week, next.game));
        // The game that raised the stop gets no hook call of its own, but the closing call after
        // the loop is still made.
        if (SchedGetStopFlag())
            break;
        // The hook is not passed to ScheduledGamePlay, so it runs once for each game.
        if (afterGame)
            DB_TRY(afterGame(next.week, next.game));
        ProgressPump();
    }
    if (afterGame)
        DB_TRY(afterGame(kLoopEnd, kNoGameNumber));
    return tables.Release();
}

DbResult ExhibitionGameSetup(ExhibitionSide away, ExhibitionSide home)
{
    int32_t stage = 0;
    int32_t weekType = 0;
    int32_t week = kNoWeek;
    DB_TRY(DbExec("select SEST into ?, SEWT into ?, SEWN into ? from SEAI"_q, &stage, &weekType, &week));
    // The season's own stage and week type come back from here when the one-off game is removed.
    if (!DbExists("select * from MTGI"_q))
        DB_TRY(DbExec("insert into MTGI set MTGT = ?"_q, SpecialGame{}.gameType));
    DB_TRY(DbExec("update MTGI set SEST = ?, SEWT = ?"_q, stage, weekType));
    int32_t game = kNoGameNumber;
    DB_TRY(OneOffGameInsert(week, game));
    DB_TRY(AllStarTeamsSet(home.team, away.team, home.fromLeagueFile, away.fromLeagueFile));
    // The uniforms chosen for the game outlast the reset of the game's row; an unchosen one reads 15 or above.
    constexpr int32_t kNoUniform = 15;
    int32_t awayUniform = kNoUniform;
    int32_t homeUniform = kNoUniform;
    // Must be read before GameInfoReset. With away 3 and home 15, only the away uniform is written
    // back.
    DB_TRY(DbExec("select GAUN into ?, GHUN into ? from GINF"_q, &awayUniform, &homeUniform));
    DB_TRY(GameInfoReset());
    if (awayUniform < kNoUniform)
        DB_TRY(DbExec("update GINF set GAUN = ?"_q, awayUniform));
    if (homeUniform < kNoUniform)
        DB_TRY(DbExec("update GINF set GHUN = ?"_q, homeUniform));
    bool ready = false;  // the phase that plays the game sets it up again, and refuses it there when it is not ready
    return ScheduledMatchSetUp(week, game, MatchRequest{}, ready);
}

}  // namespace franchise
