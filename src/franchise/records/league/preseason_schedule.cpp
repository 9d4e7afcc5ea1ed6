/*
 * Makes the preseason schedule, in which teams play four games against different opponents.
 * Pairings are drawn at random until a trial solve can spread them over the weeks; a full solve
 * then places them, and days and kick-offs are drawn as the rows are written. Teams are indices
 * into the context's lists until the insert turns them into team ids. SCHD is touched only after
 * both solves succeed, so a failed search leaves the old schedule.
 */
#include "franchise/records/league/schedule_support.h"

#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/league/week_search.h"
#include "franchise/season/fran_random.h"
#include "franchise/season/schedule.h"
#include "franchise/season/week_solver.h"

#include <algorithm>

namespace franchise {
namespace {

constexpr int32_t kHomeGames = 2;
constexpr int32_t kGamesPerTeam = 2 * kHomeGames;
constexpr int32_t kMaxAttempts = 2000;

/// Days count from Thursday. Monday has the week's first game and no other.
constexpr int32_t kThursday = 0;
constexpr int32_t kMonday = 4;
// Percentages from Thursday to Monday. They must add up to 100, the range of the draw in DrawDay,
// or its loop would run past the array.
constexpr std::array kDayWeights{20, 20, 50, 5, 5};
constexpr int32_t kHour = 60;
constexpr int32_t kMondayKickoff = 21 * kHour;
/// The earlier of a time zone's two kick-offs, which are an hour apart.
constexpr std::array kZoneKickoffs{22 * kHour, 21 * kHour, 20 * kHour, 19 * kHour};

// The first three lists run in parallel: one index means the same team in each, and the games'
// home and away are such indices.
struct PreseasonContext {
    std::vector<TeamId> teams;
    std::vector<uint8_t> stadiumShares;
    std::vector<size_t> timeZones;
    std::vector<SolverGame> games;

    [[nodiscard]] int32_t TeamCount() const { return static_cast<int32_t>(teams.size()); }
    [[nodiscard]] ptrdiff_t HomeGames(int32_t team) const { return std::ranges::count(games, team, &SolverGame::home); }
    [[nodiscard]] ptrdiff_t AwayGames(int32_t team) const { return std::ranges::count(games, team, &SolverGame::away); }

    // A team counts as paired with itself, so a host is never its own visitor. The order is
    // ignored: 3 at 7 also rules out 7 at 3.
    [[nodiscard]] bool Paired(int32_t a, int32_t b) const
    {
        return a == b || std::ranges::any_of(games, [&](const SolverGame& game) {
                   return std::minmax(game.home, game.away) == std::minmax(a, b);
               });
    }

    [[nodiscard]] SolverDescriptor Descriptor() const
    {
        // A team plays at most once a week, so a week holds half as many games as there are teams:
        // 16 for 32, 15 for 31.
        return {.games = games,
                .weekCount = PreseasonWeekCount(),
                .teamCount = TeamCount(),
                .defaultCapacity = static_cast<uint8_t>(TeamCount() / 2),
                .teamGroups = stadiumShares,
                .highestGroup = std::ranges::max(stadiumShares)};
    }
};

DbResult PreseasonContextBuild(PreseasonContext& context)
{
    for (const TeamId team : LeagueTeams()) {
        context.teams.push_back(team);
        DB_TRY(DbExec("select TAss into ?, CITY.CTIZ into ? from TEAM inner join STAD on STAD.SGID = TEAM.SGID "
                      "inner join CITY on CITY.CYID = STAD.CYID where TGID = ?"_q,
                      &context.stadiumShares.emplace_back(), &context.timeZones.emplace_back(), team));
    }
    return DbResult::Ok;
}

/// Those who still lack an away game or, failing that, any game.
std::vector<int32_t> PossibleVisitors(const PreseasonContext& context, int32_t host)
{
    std::vector<int32_t> lackingAway;
    std::vector<int32_t> lackingAny;
    for (int32_t team = 0; team < context.TeamCount(); ++team) {
        if (context.Paired(host, team))
            continue;
        // A team with two away games and one at home goes to the second list, since it has three
        // of its four games.
        if (context.AwayGames(team) < kHomeGames)
            lackingAway.push_back(team);
        else if (context.HomeGames(team) + context.AwayGames(team) < kGamesPerTeam)
            lackingAny.push_back(team);
    }
    return lackingAway.empty() ? lackingAny : lackingAway;
}

bool DrawPairings(PreseasonContext& context)
{
    context.games.clear();
    while (std::ssize(context.games) < kHomeGames * context.TeamCount()) {
        // The search ends inside the list: with fewer than two games per team drawn, some team
        // still lacks a home game.
        int32_t host = 0;
        while (context.HomeGames(host) >= kHomeGames)
            ++host;
        const std::vector<int32_t> visitors = PossibleVisitors(context, host);
        if (visitors.empty())
            return false;
        const int32_t visitor = visitors[FranRandom(0, static_cast<int32_t>(visitors.size()))];
        context.games.push_back({.home = host, .away = visitor});
        // A visitor from the second list now has a third away game; if the balance fails, the
        // whole draw is given up.
        if (context.AwayGames(visitor) > kHomeGames && !HomeAwayBalance(context.games, context.TeamCount()))
            return false;
    }
    return true;
}

/// Draws until the pairings are ones that the weeks can readily hold.
bool PreseasonPairTeams(PreseasonContext& context)
{
    // With 32 teams this is 64 games, and the trial solve is given 4096. On success the pairings
    // stay in the context for the full solve.
    const int32_t gameCount = kHomeGames * context.TeamCount();
    for (int32_t attempt = 0; attempt < kMaxAttempts; ++attempt) {
        WeekSolver solver;
        if (DrawPairings(context) && solver.SolverSetup(context.Descriptor()) &&
            WeekPlanSolveWithin(solver, gameCount * gameCount))
            return true;
    }
    return false;
}

// A draw of 45 loses 20 and 20, and the 5 left falls under 50, so it is day 2. Monday is drawn
// again, as is Thursday in week 0.
int32_t DrawDay(int32_t week)
{
    for (;;) {
        int32_t day = 0;
        for (int32_t draw = FranRandom(0, 100); draw >= kDayWeights[day]; ++day)
            draw -= kDayWeights[day];
        if (day != kMonday && (day != kThursday || week > 0))
            return day;
    }
}

// Zone 1 gives 21:00 or 22:00; a zone outside the table gets no kick-off time.
int32_t DrawKickoff(size_t timeZone)
{
    return timeZone < kZoneKickoffs.size() ? kZoneKickoffs[timeZone] + kHour * FranRandom(0, 2) : kNoKickoffTime;
}

// The games must come grouped by week, as a change of week marks the Monday game.
DbResult PreseasonWriteGames(const PreseasonContext& context, std::span<const SolverGame> games)
{
    DB_TRY(DbExec("delete from SCHD"_q));
    int32_t week = kNoWeek;
    for (const SolverGame& game : games) {
        const bool opensWeek = std::exchange(week, game.week) != game.week;
        const int32_t day = opensWeek ? kMonday : DrawDay(week);
        const int32_t kickoff = opensWeek ? kMondayKickoff : DrawKickoff(context.timeZones[game.home]);
        DB_TRY(DbExec(
            "insert into SCHD set SEWN = ?, SEWT = ?, SGNM = ?, GSTA = ?, GHTG = ?, GATG = ?, GTOD = ?, GDAT = ?"_q,
            week, WeekType::Preseason, kNoGameNumber, GameStatus::Scheduled, context.teams[game.home],
            context.teams[game.away], kickoff, day));
    }
    return SchedRenumberGames();
}

}  // namespace

DbResult PreseasonScheduleGenerate()
{
    // Four different opponents take at least five teams.
    if (LeagueTeamCount() <= kGamesPerTeam)
        return DbResult::BadArgument;
    PreseasonContext context;
    DB_TRY(PreseasonContextBuild(context));
    std::vector<SolverGame> placed;
    if (!PreseasonPairTeams(context) || !WeekPlanSolveAll(context.Descriptor(), placed))
        return DbResult::BadArgument;
    return PreseasonWriteGames(context, placed);
}

int32_t PreseasonWeekCount()
{
    // An odd count idles one team a week: 31 teams have 62 games at 15 a week, which four weeks
    // cannot hold but five can.
    return kGamesPerTeam + LeagueTeamCount() % 2;
}

}  // namespace franchise
