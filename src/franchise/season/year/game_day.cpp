#include "franchise/season/year/game_day.h"

#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/session_ctl.h"
#include "franchise/office/office_clips.h"
#include "franchise/office/quick_sim/quick_sim.h"
#include "franchise/personnel/development/development.h"
#include "franchise/personnel/injuries/match_injuries.h"
#include "franchise/personnel/league/match_steps.h"
#include "franchise/personnel/league/week_engine.h"
#include "franchise/personnel/market/signing_sweeps.h"
#include "franchise/personnel/roster/all_star_rosters.h"
#include "franchise/records/stats/game_stats.h"
#include "franchise/season/goals/yearly_goals.h"
#include "franchise/season/hooks.h"
#include "franchise/season/manager/sim_reports.h"
#include "franchise/season/phases.h"
#include "franchise/season/progress_pump.h"
#include "franchise/season/schedule.h"
#include "franchise/season/season_manager.h"
#include "franchise/season/weeks.h"
#include "franchise/staff/carousel/staffing.h"
#include "franchise/staff/skivors/job_rating.h"
#include "franchise/staff/skivors/staff_model.h"
#include "franchise/staff/skivors/staff_posts.h"

#include <array>

namespace franchise {
namespace {

/// The game that is being played or settled, as its row of the game calendar has it.
struct CurrentGame {
    PeerTaskRow row;
    bool inProgress = false;  ///< the row is the calendar's, and its state is written back
    bool inPreGame = false;   ///< between the pre-game and the post-game step
};

struct GameDayState {
    CurrentGame game;
};

GameDayState state;

constexpr std::array<FourCc, 12> kGameDayTables{"OWSP"_cc, "OWCP"_cc, "OWFI"_cc, "OWFS"_cc, "OWFW"_cc, "OWCG"_cc,
                                                "OGAA"_cc, "OSAA"_cc, "OFAC"_cc, "OTVI"_cc, "OWAC"_cc, "OACI"_cc};

constexpr TeamId kFirstSpecialTeam = kLastLeagueTeam + 1;

bool IsLeagueTeam(TeamId team)
{
    return team < kFirstSpecialTeam;
}

bool UserPlays(const PeerTaskRow& row)
{
    const TeamId user = FranUserTeamId();
    return row.home == user || row.away == user;
}

/// The calendar's row keeps the game's state too, so that a saved franchise knows it.
DbResult SetState(GameState next)
{
    state.game.row.state = next;
    if (!state.game.inProgress)
        return DbResult::Ok;
    return Season().UpdatePeerTask(state.game.row);
}

DbResult LoadGame(const PeerTaskRow& row)
{
    state.game = {.row = row, .inProgress = true};
    DB_TRY(DbExec("select GHTG into ?, GATG into ? from SCHD where SEWN = ? and SGNM = ?"_q, &state.game.row.home,
                  &state.game.row.away, row.week, row.game));
    return DbResult::Ok;
}

/// A team that plays has a full staff: each vacant post is filled, and for the user's team it is marked as hired.
DbResult CompleteStaff(TeamId team)
{
    if (!IsLeagueTeam(team) || !SkivorStaffIncomplete(team))
        return DbResult::Ok;
    const bool user = team == FranUserTeamId();
    for (size_t number = 0; number < kStaffPostCount; ++number) {
        const auto post = static_cast<StaffPost>(number);
        SkivorId holder = kNoSkivor;
        DB_TRY(StaffPostHolder(team, post, holder));
        if (holder != kNoSkivor)
            continue;
        DB_TRY(StaffHireForPosition(team, post, holder));
        if (user)
            Session().posts[number].hired = true;
    }
    return DbResult::Ok;
}

/// The game's state in the season's whole schedule; a game that it lacks is not final, and is settled.
DbResult GameStatusOf(const PeerTaskRow& row, GameStatus& status)
{
    status = GameStatus::NoGame;
    return AllowNoRow(DbExec("select GSTA into ? from SCCO where SEWN = ? and SGNM = ? and SEWT = ?"_q, &status,
                             row.week, row.game, row.weekType));
}

/// A simulated game whose side's roster is not ready says so to the consistency check, and is played all the same.
void ReportSimStartFailure(TeamId home, TeamId away, int32_t homeStatus, int32_t awayStatus)
{
    const std::string text = SimStartFailureText(home, away, homeStatus, awayStatus);
    CheckConsistency(text.empty(), text);
}

/// The match that plays the season's games on the field, and which games it plays.
struct FieldGameBinding {
    FieldGameDriver driver = nullptr;
    FieldGames which = FieldGames::None;
};
FieldGameBinding fieldGames;

/// The match for a game of the field, else the quick simulation.
FieldGameDriver DriverFor(const PeerTaskRow& row)
{
    const bool onField = fieldGames.driver != nullptr && (fieldGames.which == FieldGames::All ||
                                                          (fieldGames.which == FieldGames::User && UserPlays(row)));
    return onField ? fieldGames.driver : QuickSimDriver;
}

/// Plays the game that the row stands for, without the user: on the field when asked, else by the quick simulation.
DbResult SettleGame(const PeerTaskRow& row)
{
    DB_TRY(GamePreGame());
    DB_TRY(LoadGameDayTables());
    SeasonWeek week{};
    DB_TRY(CalSeasonWeek(week));
    CheckConsistency(week.number == row.week, "WEEK NUM MISMATCH");
    // The loop settles the game through the quick simulation, or plays it on the field.
    SchedHooks hooks;
    SchedHooksZero(hooks);
    hooks.playGame = DriverFor(row);
    hooks.venue = hooks.playGame == QuickSimDriver ? MatchVenue::Simulation : MatchVenue::Field;
    SchedHooksSet(hooks);
    ProgressPump();
    if (row.game != kNoGameNumber)
        DB_TRY(ScheduledGamePlay(row.week, row.game, SimGameResultLine));
    ProgressPump();
    DB_TRY(GamePostGame());
    ProgressPump();
    // The result stands in the week's schedule; the season's copy learns of it only later.
    GameStatus status = GameStatus::NoGame;
    DB_TRY(SchedGameStatusOf(row.week, row.home, row.away, status));
    CheckConsistency(IsFinal(status), "UNFINISHED SIM GAME");
    return DbResult::Ok;
}

}  // namespace

void SetFieldGameDriver(FieldGameDriver driver, FieldGames which)
{
    fieldGames = {driver, which};
}

DbResult GamePreGame()
{
    CurrentGame& game = state.game;
    game.inPreGame = true;
    const PeerTaskRow& row = game.row;
    if (row.state == GameState::NotStarted) {
        if (row.weekType == WeekType::AllStar)
            DB_TRY(AllStarRostersBuild());
        // A game that is played keeps what it records, so its tables must start empty.
        DB_TRY(StatClearGame());
        DB_TRY(QueueGameDayClips(row.week, row.game, row.weekType));
        // The user's players develop by their practices' points on the day of their game, simulated or played.
        if (UserPlays(row) && IsLeagueTeam(FranUserTeamId()))
            DB_TRY(DevWeeklyUserTeam(FranUserTeamId()));
        DB_TRY(SetState(GameState::Prepared));
    }
    DB_TRY(CompleteStaff(row.home));
    DB_TRY(CompleteStaff(row.away));
    if (UserPlays(row))
        CheckConsistency(UserRosterAutoFix(RosterFix::CheckOnly) == DbResult::Ok, "INVALID PREGAME ROSTER");
    return DbResult::Ok;
}

DbResult GamePostGame()
{
    CurrentGame& game = state.game;
    game.inPreGame = false;
    const PeerTaskRow& row = game.row;
    if (row.state != GameState::Prepared)
        return DbResult::Ok;
    // The game's statistics were closed with its result: recording it tears the match down, which rolls the game's
    // lines into the season and career totals and archives its box score, so nothing of them is left open here.
    DB_TRY(QueueGameResultClips(row.week, row.game, row.weekType));
    // The game is recorded by now, so a failed goals pass still finishes it, lest it be recorded twice; the pass's
    // failure is the one reported.
    DbResult goals = DbResult::Ok;
    if (UserPlays(row)) {
        if (SkivorFiringDue(FranUserTeamId()))
            Session().ModeFromZero();
        CheckConsistency(UserRosterAutoFix(RosterFix::CheckOnly) == DbResult::Ok, "INVALID POSTGAME ROSTER");
        if (row.weekType == WeekType::Regular)
            goals = GoalsPassWins();
    }
    Office().RefreshRooms();
    return FirstFailure(goals, SetState(GameState::Finished));
}

DbResult GamePlayUserGame(const PeerTaskRow& row, bool& entered)
{
    entered = false;
    DB_TRY(LoadGame(row));
    DB_TRY(GamePreGame());
    DB_TRY(InjInGameClear());
    DB_TRY(DevWeeklyForGame(row.week, row.game));
    bool playable = false;
    SetSimStartCheck(ReportSimStartFailure);
    const DbResult setUp = ScheduledMatchSetUp(row.week, row.game, MatchRequest{}, playable);
    SetSimStartCheck(nullptr);
    DB_TRY(setUp);
    // A match that can't be played leaves the phases as they are; the day's task then settles the game.
    if (!playable)
        return DbResult::Ok;
    DB_TRY(PhaseAdvance());
    Shell().SetControllerSide(row.home == FranUserTeamId() ? ShellHooks::Side::Home : ShellHooks::Side::Away);
    DB_TRY(PhaseAdvance());
    Shell().StartMatch();
    entered = true;
    return DbResult::Ok;
}

DbResult GameHandlerRun(const PeerTaskRow& row)
{
    SetSimStartCheck(ReportSimStartFailure);
    DbResult result = LoadGame(row);
    GameStatus status = GameStatus::NoGame;
    if (result == DbResult::Ok)
        result = GameStatusOf(state.game.row, status);
    if (result == DbResult::Ok) {
        const bool played = IsFinal(status);
        if (played && UserPlays(state.game.row)) {
            // The user's game has been played on the field already.
        } else {
            CheckConsistency(!played, "GAME ALREADY SIMMED");
            result = SettleGame(state.game.row);
        }
    }
    state.game.inProgress = false;
    SetSimStartCheck(nullptr);
    return result;
}

DbResult LoadGameDayTables()
{
    for (const FourCc table : kGameDayTables) {
        if (!DbTableExists(table))
            DB_TRY(DbLoadTable(table));
    }
    return DbResult::Ok;
}

DbResult UnloadGameDayTables()
{
    DbResult result = DbResult::Ok;
    for (const FourCc table : kGameDayTables) {
        if (DbTableExists(table))
            result = FirstFailure(result, DbUnloadTable(table));
    }
    return result;
}

}  // namespace franchise
