/*
 * Builds and runs the franchise's schedule: the stage's games in SCHD, with a year table SCCO
 * beside it, and the current week in the season row SEAI. A template is copied into SCHD with
 * set-up slots in place of teams, the slots are then turned into teams, and later calls number the
 * games, set their teams, status and kick-off times, and flag those that the user plays. A game is
 * addressed by its week (SEWN) and its number in that week (SGNM). The stop flag, the hooks and
 * the note that the indexes are built live in memory only.
 */
#include "franchise/season/schedule.h"

#include "franchise/data/databases/databases.h"
#include "franchise/data/work_section.h"
#include "franchise/records/stats/game_stats.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/franchise_open.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

namespace franchise {
namespace {

/// The teams of every all-star game.
constexpr TeamId kAllStarHome = 1010;
constexpr TeamId kAllStarAway = 1011;
// Matches neither group of time zones in SchedPickKickoffTime, so an unset zone chooses no time.
constexpr int32_t kNoTimeZone = -1;

// Kick-off times, in minutes after midnight, and the two windows into which they fall.
constexpr int32_t kEarlyKickoff = 780;
// Indexed by FranRandom(0, 2), as is the list below, so a change of length has to change the bound
// of the draw with it.
constexpr int32_t kLateKickoffs[] = {965, 975};
constexpr int32_t kLateReplacements[] = {960, 975};
// Both ends of a window belong to it: 780, the early kick-off itself, is the early window's last
// minute.
constexpr int32_t kEarlyWindowFirst = 750;
constexpr int32_t kEarlyWindowLast = 780;
constexpr int32_t kLateWindowFirst = 960;
constexpr int32_t kLateWindowLast = 1097;
constexpr int32_t kPercent = 100;

/// The per-game indexes that the week's game loop needs, by table and field.
constexpr std::array<std::pair<FourCc, FourCc>, 4> kGameIndexes = {{
    {"PLGA"_cc, "PGID"_cc},
    {"PLGA"_cc, "TGID"_cc},
    {"DCGA"_cc, "PGID"_cc},
    {"DCGA"_cc, "TGID"_cc},
}};

struct ScheduleState {
    bool stopped = false;
    bool indexesBuilt = false;
    SchedHooks hooks;
};

ScheduleState state;

/// The team that a template's set-up slot stands for; NoRow for a slot that no team takes.
DbResult TeamOfSlot(TeamId slot, TeamId& team)
{
    return DbExec("select TGID into ? from STTM where SLNU = ?"_q, &team, slot);
}

/// The template's slots become teams, in the games of the given week types.
DbResult MapTemplateTeams(WeekType first, WeekType second)
{
    int32_t week = 0;
    int32_t game = 0;
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    // Before this pass GHTG and GATG hold slots, afterwards teams, so a row may go through it only
    // once: a second pass would look teams up as slots. The update leaves SEWT alone, so it does
    // not change which rows the scan selects.
    DbScan games("select SEWN into ?, SGNM into ?, GHTG into ?, GATG into ? from SCHD where SEWT = ? or SEWT = ?"_q,
                 &week, &game, &home, &away, first, second);
    while (games.Next()) {
        TeamId homeTeam = kNoTeam;
        TeamId awayTeam = kNoTeam;
        // A slot that no team takes would leave a game without its teams: the schedule is refused.
        DB_TRY(TeamOfSlot(home, homeTeam));
        DB_TRY(TeamOfSlot(away, awayTeam));
        DB_TRY(
            DbExec("update SCHD set GHTG = ?, GATG = ? where SEWN = ? and SGNM = ?"_q, homeTeam, awayTeam, week, game));
    }
    return games.Result();
}

DbResult SetAllStarTeams()
{
    int32_t games = 0;
    // A schedule without an all-star game is no failure, so the games are counted before the
    // update is tried.
    DB_TRY(DbExec("select count(*) into ? from SCHD where SEWT = ?"_q, &games, WeekType::AllStar));
    if (games == 0)
        return DbResult::Ok;
    return DbExec("update SCHD set GHTG = ?, GATG = ? where SEWT = ?"_q, kAllStarHome, kAllStarAway, WeekType::AllStar);
}

int32_t TemplateVariant(int32_t seasonsPlayed)
{
    // Variant 1 is for the first season of a franchise that was not opened as new. With 0 seasons
    // played such a franchise gets 1, with 3 played it gets 0; a new one gets 0 in each year.
    return !FranOpenedAsNew() && seasonsPlayed == 0 ? 1 : 0;
}

bool InWindow(int32_t time, int32_t first, int32_t last)
{
    return time >= first && time <= last;
}

/// The user runs the team when its head skivor is his.
DbResult UserRunsTeam(TeamId team, bool& user)
{
    user = false;
    // A team without a head skivor row counts as not the user's.
    return AllowNoRow(DbExec("select CFUC into ? from SKVR where TGID = ? and COPS = 0"_q, &user, team));
}

}  // namespace

DbResult SeasonSetScheduleSource(ScheduleStage stage, int32_t variant, int32_t seasonsPlayed)
{
    return DbExec("update SEAI set SEST = ?, SESI = ?, SSYE = ?"_q, stage, variant, seasonsPlayed);
}

DbResult SeasonWeekCount(int32_t& count)
{
    ScheduleStage stage = ScheduleStage::Season;
    int32_t preseasonWeeks = 0;
    int32_t regularWeeks = 0;
    int32_t playoffWeeks = 0;
    int32_t specialWeeks = 0;
    DB_TRY(DbExec("select SEST into ?, SBRW into ?, SERW into ?, SNPW into ?, SESW into ? from SEAI"_q, &stage,
                  &preseasonWeeks, &regularWeeks, &playoffWeeks, &specialWeeks));
    // The preseason stands alone, while the season's stage adds its three parts: 17 regular, 4
    // play-off and 1 special week give 22, numbered 0 to 21.
    count = stage == ScheduleStage::Preseason ? preseasonWeeks : regularWeeks + playoffWeeks + specialWeeks;
    return DbResult::Ok;
}

DbResult SeasonSetWeek(int32_t week)
{
    ScheduleStage stage = ScheduleStage::Season;
    DB_TRY(DbExec("select SEST into ? from SEAI"_q, &stage));
    int32_t count = 0;
    DB_TRY(SeasonWeekCount(count));
    WeekType type = WeekType::Unknown;
    if (week < count) {
        // The type comes from the week's games, so a week below the count needs at least one game
        // in SCHD. Without one the call fails here and SEAI keeps its old week.
        DB_TRY(DbExec("select SEWT into ? from SCHD where SEWN = ?"_q, &type, week));
    } else {
        // A stage without weeks stands at its first week rather than before it.
        week = std::max(count - 1, 0);
        // Past the end, the type and not the week number tells that the stage is over. With 22
        // weeks, a request for week 22 is stored as week 21 with SeasonOver.
        type = stage == ScheduleStage::Preseason ? WeekType::PreseasonOver : WeekType::SeasonOver;
    }
    return DbExec("update SEAI set SEWN = ?, SEWT = ?"_q, week, type);
}

WeekType SeasonGetWeekType()
{
    WeekType type = WeekType::Unknown;
    // Unknown answers for a franchise without its season row: no week of the schedule is of that type.
    (void)DbExec("select SEWT into ? from SEAI"_q, &type);
    return type;
}

DbResult SeasonSetSavedSlot(Slot slot)
{
    return DbExec("update SEAI set SECT = ?"_q, slot);
}

DbResult SeasonGetSavedSlot(Slot& slot)
{
    slot = 0;
    const DbResult result = DbExec("select SECT into ? from SEAI"_q, &slot);
    // Cleared again, so that a failed read leaves 0 whatever the query did to the variable.
    if (result != DbResult::Ok)
        slot = 0;
    return result;
}

DbResult SchedCopyTemplate(ScheduleStage stage, int32_t seasonsPlayed)
{
    const int32_t variant = TemplateVariant(seasonsPlayed);
    // The old games go first, so the mapping below meets only fresh template rows with slots in
    // them. The all-star week is of neither mapped type and gets its fixed teams last.
    DB_TRY(DbExec("delete from SCHD"_q));
    DB_TRY(ScheCopySchedule(kFranchiseDb, static_cast<int32_t>(stage), variant));
    DB_TRY(MapTemplateTeams(WeekType::Preseason, WeekType::Regular));
    return SetAllStarTeams();
}

DbResult SchedCopyTemplateRegular(int32_t seasonsPlayed)
{
    const int32_t variant = TemplateVariant(seasonsPlayed);
    DB_TRY(ScheCopySchedule(kFranchiseDb, static_cast<int32_t>(ScheduleStage::Season), variant));
    // Only regular weeks are mapped. Preseason games left in SCHD by SchedCopyTemplate already
    // hold teams, which must not be looked up as slots.
    DB_TRY(MapTemplateTeams(WeekType::Regular, WeekType::Regular));
    return SetAllStarTeams();
}

DbResult SchedRenumberGames()
{
    // Each game is numbered on its own row: games whose teams are not known yet share their teams, so a row can't be
    // found again by week and team. The rows are visited twice in the same order, once to read and once to write.
    struct Game {
        int32_t week;
        int32_t day;
        int32_t time;
        size_t visit;
    };
    std::vector<Game> games;
    const DbValueList fields{"SEWN"_cc, "GDAT"_cc, "GTOD"_cc, "SGNM"_cc};
    DB_TRY(AllowNoRow(DbUpdateByCallback(DbTableList("SCHD"_cc), {}, fields, [&](DbValueList& row) {
        // The size before the push is the row's own place in the visiting order. Returning false
        // leaves the row unwritten.
        games.push_back({row.Int("SEWN"_cc), row.Int("GDAT"_cc), row.Int("GTOD"_cc), games.size()});
        return false;
    })));
    std::vector<Game> order = games;
    // The sort is stable, so games of the same week, day and time keep the order in which they
    // were visited.
    std::ranges::stable_sort(order, [](const Game& a, const Game& b) {
        return std::tie(a.week, a.day, a.time) < std::tie(b.week, b.day, b.time);
    });
    std::vector<int32_t> numbers(games.size(), 0);
    int32_t previousWeek = kNoWeek;
    int32_t counter = 0;
    for (const Game& game : order) {
        // Numbers restart at 0 in each week: sorted games of weeks 1, 1 and 2 get 0, 1 and 0.
        counter = game.week == previousWeek ? counter + 1 : 0;
        previousWeek = game.week;
        // Stored by visit and not by sorted place, because the second pass meets the rows in
        // visiting order.
        numbers[game.visit] = counter;
    }
    size_t visit = 0;
    return AllowNoRow(DbUpdateByCallback(DbTableList("SCHD"_cc), {}, fields, [&](DbValueList& row) {
        if (visit >= numbers.size())
            return false;  // a row that the first pass did not see keeps its number
        row.Set("SGNM"_cc, numbers[visit++]);
        return true;
    }));
}

DbResult SchedSetGameTeams(int32_t week, int32_t game, TeamId home, TeamId away, GameStatus status, ScheduleTable table)
{
    // kNoTeam means that this side of the game stays as it is. With neither side given, nothing is
    // written, not even the status.
    if (home == kNoTeam && away == kNoTeam)
        return DbResult::Ok;
    const FourCc code = table == ScheduleTable::Stage ? "SCHD"_cc : "SCCO"_cc;
    if (home == kNoTeam)
        DB_TRY(DbExec("update ? set GSTA = ?, GATG = ? where SEWN = ? and SGNM = ?"_q, code, status, away, week, game));
    else if (away == kNoTeam)
        DB_TRY(DbExec("update ? set GSTA = ?, GHTG = ? where SEWN = ? and SGNM = ?"_q, code, status, home, week, game));
    else
        DB_TRY(DbExec("update ? set GSTA = ?, GHTG = ?, GATG = ? where SEWN = ? and SGNM = ?"_q, code, status, home,
                      away, week, game));
    bool user = false;
    if (home != kNoTeam)
        DB_TRY(UserRunsTeam(home, user));
    // The away team is asked only when the home team has not already settled the answer.
    if (!user && away != kNoTeam)
        DB_TRY(UserRunsTeam(away, user));
    if (!user)
        return DbResult::Ok;
    // The flag is only raised here. SchedSetUserFlag and SchedClearUserFlags are among the calls
    // that can lower it.
    return DbExec("update ? set GFHU = 1 where SEWN = ? and SGNM = ?"_q, code, week, game);
}

DbResult SchedSetGameTeamsBoth(int32_t week, int32_t game, TeamId home, TeamId away, GameStatus status)
{
    // The stage's table comes first; if it fails, the year's table is left untouched.
    DB_TRY(SchedSetGameTeams(week, game, home, away, status, ScheduleTable::Stage));
    return SchedSetGameTeams(week, game, home, away, status, ScheduleTable::Year);
}

DbResult SchedSetUserFlag(int32_t week, int32_t game, bool userPlays)
{
    return DbExec("update SCHD set GFHU = ? where SEWN = ? and SGNM = ?"_q, userPlays, week, game);
}

DbResult SchedSetTeamUserFlag(TeamId team, bool userPlays)
{
    return AllowNoRow(DbExec("update SCHD set GFHU = ? where GSTA = ? and GHTG = ? or GATG = ?"_q, userPlays,
                             GameStatus::Scheduled, team, team));
}

DbResult SchedClearUserFlags(int32_t week)
{
    // Two sweeps: the first takes games still to be played in any week, the second takes the given
    // week's games whatever their status.
    DB_TRY(AllowNoRow(DbExec("update SCHD set GFHU = 0 where GSTA = ?"_q, GameStatus::Scheduled)));
    return AllowNoRow(DbExec("update SCHD set GFHU = 0 where SEWN = ?"_q, week));
}

DbResult SchedPickKickoffTime(int32_t week, int32_t game, TeamId home, int32_t percentLimit, int32_t& time)
{
    // Set before any query, so a lookup that fails still leaves the caller a valid time beside the
    // error.
    time = kEarlyKickoff;
    int32_t games = 0;
    DB_TRY(DbExec("select count(*) into ? from SCHD where SEWN = ?"_q, &games, week));
    int32_t stadium = 0;
    int32_t city = 0;
    int32_t timeZone = kNoTimeZone;
    // The time zone is reached from the home team through its stadium and that stadium's city. A
    // missing row in the chain ends the call.
    DB_TRY(DbExec("select SGID into ? from TEAM where TGID = ?"_q, &stadium, home));
    DB_TRY(DbExec("select CYID into ? from STAD where SGID = ?"_q, &city, stadium));
    DB_TRY(DbExec("select CTIZ into ? from CITY where CYID = ?"_q, &timeZone, city));

    // Zones 0 and 1 draw a late time and zones 2 and 3 take the early one. Any other zone keeps
    // kNoKickoffTime.
    int32_t chosen = kNoKickoffTime;
    if (timeZone == 0 || timeZone == 1)
        chosen = kLateKickoffs[FranRandom(0, 2)];
    else if (timeZone == 2 || timeZone == 3)
        chosen = kEarlyKickoff;

    const bool early = InWindow(chosen, kEarlyWindowFirst, kEarlyWindowLast);
    const bool late = InWindow(chosen, kLateWindowFirst, kLateWindowLast);
    int32_t crowded = 0;
    if (early || late) {
        const int32_t first = early ? kEarlyWindowFirst : kLateWindowFirst;
        const int32_t last = early ? kEarlyWindowLast : kLateWindowLast;
        // This game is left out of the crowd, though it does count in the week's total above.
        DB_TRY(DbExec("select count(*) into ? from SCHD where SEWN = ? and SGNM != ? and GSTA = ? and GTOD >= ? and "
                      "GTOD <= ?"_q,
                      &crowded, week, game, GameStatus::Scheduled, first, last));
    }
    // The share is a whole percentage, rounded down. With 16 games in the week and 8 others in the
    // window it is 8 * 100 / 16 = 50, so a limit of 50 moves the game to the other window; with 7
    // others it is 43 and the time stands. The test for games above 0 guards the division. The
    // replacement is not checked for crowding in its turn.
    if (games > 0 && crowded * kPercent / games >= percentLimit)
        chosen = early ? kLateReplacements[FranRandom(0, 2)] : late ? kEarlyKickoff : chosen;
    time = chosen;
    return DbResult::Ok;
}

DbResult SchedSetKickoffTime(int32_t week, int32_t game, int32_t time)
{
    return DbExec("update SCHD set GTOD = ? where SEWN = ? and SGNM = ?"_q, time, week, game);
}

DbResult SchedGameStatusOf(int32_t week, TeamId home, TeamId away, GameStatus& status)
{
    // Stays the answer when no row matches, which counts as success.
    status = GameStatus::NoGame;
    // With both teams given, the sides have to agree as well: the same pair with home and away
    // exchanged is not found.
    if (home != kNoTeam && away != kNoTeam)
        return AllowNoRow(DbExec("select GSTA into ? from SCHD where SEWN = ? and GHTG = ? and GATG = ?"_q, &status,
                                 week, home, away));
    const TeamId team = home != kNoTeam ? home : away;
    return AllowNoRow(
        DbExec("select GSTA into ? from SCHD where SEWN = ? and GHTG = ? or GATG = ?"_q, &status, week, team, team));
}

DbResult SchedGameWinner(int32_t week, int32_t game, TeamId& winner)
{
    winner = kNoTeam;
    GameStatus status = GameStatus::NoGame;
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    DB_TRY(DbExec("select GSTA into ?, GHTG into ?, GATG into ? from SCHD where SEWN = ? and SGNM = ?"_q, &status,
                  &home, &away, week, game));
    // Any status other than the two wins gives kNoTeam with Ok, so a caller can't take Ok to mean
    // that there is a winner.
    winner = status == GameStatus::HomeWon ? home : status == GameStatus::AwayWon ? away : kNoTeam;
    return DbResult::Ok;
}

DbResult SchedFlaggedWeek(int32_t& week)
{
    week = kNoWeek;
    // With no flagged game the week stays kNoWeek and the call succeeds.
    return AllowNoRow(DbExec("select SEWN into ? from SCHD where GFTG = 1"_q, &week));
}

int32_t SchedOpenGameCount()
{
    int32_t week = 0;
    WeekType type = WeekType::Unknown;
    // A season row that can't be read answers 0, as does a failed count below, the same number as
    // for a week with no open games.
    if (DbExec("select SEWN into ?, SEWT into ? from SEAI"_q, &week, &type) != DbResult::Ok)
        return 0;
    int32_t open = 0;
    const DbResult result =
        DbExec("select count(*) into ? from SCHD where SEWN = ? and SEWT = ? and GSTA = ? or GSTA = ? or GSTA = ? or "
               "GSTA = ?"_q,
               &open, week, type, GameStatus::Empty, GameStatus::Scheduled, GameStatus::AwaitingOneTeam,
               GameStatus::AwaitingBothTeams);
    return result == DbResult::Ok ? open : 0;
}

DbResult SchedIndexesCreate()
{
    DbResult result = StatIndexesBuild();
    {
        const WorkSection section("ScheduleMan", core::MemHeapId::Main, core::MemFlags::HighEnd);
        for (const auto& [table, field] : kGameIndexes) {
            // The first failure, that of the stat indexes included, keeps the remaining indexes
            // from being made.
            if (result != DbResult::Ok)
                break;
            result = DbExec("create ? index on ? order by ?"_q, field, table, field);
        }
    }
    // Counted as built whatever failed, so that the drop takes down what was made.
    state.indexesBuilt = true;
    return result;
}

DbResult SchedIndexesDrop()
{
    DbResult result = DbResult::Ok;
    for (const auto& [table, field] : kGameIndexes) {
        // A build that stopped early leaves some of these missing, so each is looked for before it
        // is dropped. A failed drop does not end the loop: the rest are still tried, and the first
        // failure is the one reported.
        if (DbIndexExists(table, field))
            result = FirstFailure(result, DbDropIndex(table, field));
    }
    result = FirstFailure(result, StatIndexesDrop());
    state.indexesBuilt = false;
    return result;
}

bool SchedIndexesBuilt()
{
    return state.indexesBuilt;
}

void SchedHooksZero(SchedHooks& hooks)
{
    hooks = {};
}

void SchedHooksSet(const SchedHooks& hooks)
{
    // The struct is copied, so the caller's own need not outlive the call.
    state.hooks = hooks;
}

void SchedHooksClear()
{
    state.hooks = {};
}

const SchedHooks& SchedHooksGet()
{
    return state.hooks;
}

void SchedSetStopFlag(bool stopped)
{
    state.stopped = stopped;
}

bool SchedGetStopFlag()
{
    return state.stopped;
}

DbResult SchedInvokeHook(SchedPlainHook hook)
{
    // Called without a test, so the hook must not be null. It has no result to give, hence the
    // fixed Ok.
    hook(0, 0);
    return DbResult::Ok;
}

DbResult SchedModuleInit()
{
    return DbResult::Ok;
}

void SchedModuleShutdown()
{
    state.stopped = false;
}

}  // namespace franchise
