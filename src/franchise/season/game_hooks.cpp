/*
 * Carries a scheduled match through the franchise: a check of both rosters and payrolls before it,
 * and the updates of rivalries, team and staff records, statistics, awards and injuries after it.
 * The database is the shared state; the functions read the current week from SEAI and the rows of
 * the two teams, and write their results back. FranGameHooksSet and FranResultHooksSet put the
 * entry points into the match chain, while FranInjuryHooks, FranWeekHooks and FranStaffHooks
 * return theirs for the caller to install. A step that fails hands its status back at once, except
 * where two results are joined or a missing row is allowed.
 */
#include "franchise/season/game_hooks.h"

#include "franchise/personnel/contracts/salary_tables.h"
#include "franchise/personnel/injuries/match_injuries.h"
#include "franchise/personnel/market/signing_sweeps.h"
#include "franchise/personnel/players/overall.h"
#include "franchise/records/awards/awards.h"
#include "franchise/records/league/team_records.h"
#include "franchise/records/roster/roster_counts.h"
#include "franchise/records/stats/game_stats.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/schedule.h"
#include "franchise/season/steps/skivor_steps.h"
#include "franchise/season/weeks.h"
#include "franchise/staff/carousel/staffing.h"
#include "franchise/staff/skivors/job_rating.h"
#include "franchise/staff/steps/roster_steps.h"

#include <algorithm>
#include <array>
#include <optional>

namespace franchise {
namespace {

constexpr int32_t kHeadSkivorPost = 0;
/// The ids under which the copies of the two head skivors lead the all-star teams.
constexpr std::array<SkivorId, 2> kAllStarSkivors = {497, 498};
// Matched by index with kAllStarSkivors: the copy with id 497 leads the first of these teams and
// 498 the second.
constexpr std::array<TeamId, 2> kAllStarTeams = {kFirstAllStarTeam, kSecondAllStarTeam};

// One team's view of a rivalry, the TSRI row keyed by team and rival. A game between two rivals
// touches two such rows, one in each direction. The zeros stand when a row is not found.
struct RivalryRecord {
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t ties = 0;
    int32_t streak = 0;  ///< wins above 0, losses below
};

// The rows are directional, so swapping the two ids reads the other team's side of the same
// rivalry.
DbResult ReadRivalry(TeamId team, TeamId rival, RivalryRecord& record)
{
    return DbExec("select TCWI into ?, TCLO into ?, TCTI into ?, TCLS into ? from TSRI where TGID = ? and TRIV = ?"_q,
                  &record.wins, &record.losses, &record.ties, &record.streak, team, rival);
}

DbResult WriteRivalry(TeamId team, TeamId rival, const RivalryRecord& record)
{
    return DbExec("update TSRI set TCWI = ?, TCLO = ?, TCTI = ?, TCLS = ? where TGID = ? and TRIV = ?"_q, record.wins,
                  record.losses, record.ties, record.streak, team, rival);
}

/// The winner's streak goes on, or starts at 1 after losses; the loser's goes the other way.
void CountWin(RivalryRecord& winner, RivalryRecord& loser)
{
    ++winner.wins;
    ++loser.losses;
    // The winner's streak alone decides, because the two streaks mirror each other: with the
    // winner at -3 and the loser at 3 the result is 1 and -1, and with 2 and -2 it is 3 and -3. A
    // streak of 0 takes the second branch and becomes 1 and -1.
    if (winner.streak < 0) {
        winner.streak = 1;
        loser.streak = -1;
    } else {
        ++winner.streak;
        --loser.streak;
    }
}

DbResult ReadWeek(int32_t& week, WeekType& type)
{
    return DbExec("select SEWN into ?, SEWT into ? from SEAI"_q, &week, &type);
}

/// The status of this week's game between the two; NoGame when the schedule has none.
DbResult GameStatusNow(TeamId home, TeamId away, GameStatus& status)
{
    int32_t week = 0;
    WeekType type = WeekType::Unknown;
    DB_TRY(ReadWeek(week, type));
    status = GameStatus::NoGame;
    const DbResult found = SchedGameStatusOf(week, home, away, status);
    // A missing row is an answer here and not an error, so a match outside the schedule can still
    // pass through the steps that ask for a status.
    if (IsNoRow(found)) {
        status = GameStatus::NoGame;
        return DbResult::Ok;
    }
    return found;
}

// PRCO is emptied whole, since its rows are the links between the all-star copies and the skivors
// they were copied from.
DbResult RemoveAllStarSkivors()
{
    for (const TeamId team : kAllStarTeams)
        DB_TRY(DbExec("delete from SKVR where TGID = ?"_q, team));
    return DbExec("delete from PRCO"_q);
}

DbResult HeadSkivorOf(TeamId team, SkivorId& skivor)
{
    const auto find = [&] {
        return DbExec("select CCID into ? from SKVR where TGID = ? and COPS = ?"_q, &skivor, team, kHeadSkivorPost);
    };
    // Looks first, and fills the post only when no row is found; any other failure is returned as
    // it is. After StaffEnsurePost the same query runs again, so the id handed out is the one that
    // SKVR holds. NoRow can still come back if the post stayed empty.
    const DbResult found = find();
    if (!IsNoRow(found))
        return found;
    SkivorId head = kNoSkivor;
    DB_TRY(StaffEnsurePost(team, StaffPost::Head, head));
    return find();
}

/// The losers of the two conference championship games, by conference in ascending order.
DbResult ConferenceLosers(std::array<TeamId, 2>& losers)
{
    losers = {kNoTeam, kNoTeam};
    std::array<int32_t, 2> conferences{};
    int32_t found = 0;
    GameStatus status = GameStatus::Empty;
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    DbScan games("select GSTA into ?, GHTG into ?, GATG into ? from SCHD where SEWT = ?"_q, &status, &home, &away,
                 WeekType::Conference);
    // The count is tested before the next row is fetched, so neither two-element array can be
    // written past its end.
    while (found < 2 && games.Next()) {
        // The home team is the loser when the status is AwayWon; with another status it is the
        // away team.
        const TeamId loser = status == GameStatus::AwayWon ? home : away;
        DB_TRY(DbExec("select CGID into ? from TEAM where TGID = ?"_q, &conferences[found], loser));
        losers[found++] = loser;
    }
    DB_TRY(games.Result());
    // Without two games there are no two leaders to copy, and the NoRow makes FranAllStarStaff
    // stop before it has removed anything.
    if (found < 2)
        return DbResult::NoRow;
    // The order of the schedule doesn't matter: conferences 1 and 0 are swapped to 0 and 1, so
    // that the first all-star team gets the loser of the lower conference.
    if (conferences[1] < conferences[0])
        std::swap(losers[0], losers[1]);
    return DbResult::Ok;
}

// The roster states of a coming game. The away team's numbers follow the home team's, so that one number tells both
// the side and the trouble.
constexpr int32_t kShortOfRoster = 1;      ///< + the first position short of its roster need
constexpr int32_t kShortOfAvailable = 18;  ///< + the first position short of its need of healthy players
constexpr int32_t kNoFreeAgent = 35;       ///< + the position at which the free agents have nobody either
constexpr int32_t kDeadMoneyHigh = 53;
constexpr int32_t kFreeAgentsThere = 54;
constexpr int32_t kOverTheCap = 55;
// Equal to the highest home state, so the ranges don't meet: home uses 1 to 55 and away begins at
// 56. A roster shortage at position 3 is 1 + 3 = 4 for the home team and 55 + 4 = 59 for the away
// team.
constexpr int32_t kAwayOffset = 55;
// The two kinds of shortage lie side by side below kNoFreeAgent, so one range test covers both. A
// new state placed between them would count as a shortage.
constexpr int32_t kLastShortage = kNoFreeAgent - 1;
constexpr int32_t kDeadMoneyPercent = 30;
constexpr int32_t kPreseasonStage = 1;

// What the check knows of one team as it goes along. The default value means nothing to check and
// nothing to report, and GameCheck relies on that for teams it doesn't read and for those it
// resets.
struct CheckedTeam {
    TeamId team = kNoTeam;
    int32_t offset = 0;  ///< 0 for the home team
    int32_t payroll = 0;
    int32_t deadMoney = 0;
    // Both flags come from the TEAM row and decide whether the shortages are looked up; at the end
    // of the check they are written back from what was found.
    bool checkRoster = false;
    bool checkAvailable = false;
    bool userRuns = false;
    bool computerFills = false;
    // Holds the first position that is short, and position 0 is a real one, so emptiness must be
    // tested through the optional and not by comparing with 0.
    std::optional<int32_t> shortOfRoster;
    std::optional<int32_t> shortOfAvailable;
    int32_t state = 0;

    [[nodiscard]] bool Checked() const { return checkRoster || checkAvailable; }
    [[nodiscard]] bool InShortage() const
    {
        return state >= offset + kShortOfRoster && state <= offset + kLastShortage;
    }
    // Money trouble and shortage exclude each other, since both are read from the single state
    // number.
    [[nodiscard]] bool InMoneyTrouble() const
    {
        return state == offset + kOverTheCap || state == offset + kDeadMoneyHigh;
    }
    [[nodiscard]] std::optional<int32_t> FirstShort() const { return shortOfRoster ? shortOfRoster : shortOfAvailable; }
};

// Overwrites both results, so a second call after signings also clears a shortage that has gone.
DbResult FindShortages(CheckedTeam& side)
{
    RosterShortage shortage;
    DB_TRY(RosterShortages(side.team, PosScheme::Roster, {}, shortage));
    side.shortOfRoster = shortage.firstOfPlayers;
    side.shortOfAvailable = shortage.firstOfAvailable;
    return DbResult::Ok;
}

DbResult ReadCheckedTeam(CheckedTeam& side, bool capEnforced, int32_t cap)
{
    DB_TRY(DbExec("select TMSA into ?, TCP0 into ?, TFCR into ?, TFCA into ? from TEAM where TGID = ?"_q, &side.payroll,
                  &side.deadMoney, &side.checkRoster, &side.checkAvailable, side.team));
    // A team that can't be given a head skivor is checked as one that the computer runs.
    SkivorId head = kNoSkivor;
    DB_TRY(AllowNoRow(HeadSkivorOf(side.team, head)));
    DB_TRY(AllowNoRow(DbExec("select CFUC into ?, CFFR into ? from SKVR where CCID = ?"_q, &side.userRuns,
                             &side.computerFills, head)));
    // Done before the cap test below, which can return early: the flags written back at the end of
    // GameCheck need these results even for a team over the cap.
    if (side.Checked())
        DB_TRY(FindShortages(side));

    // Being over the cap outranks a shortage and concerns teams that a user runs, with the cap
    // switched on. A payroll exactly at the cap passes.
    if (side.userRuns && capEnforced && side.payroll > cap) {
        side.state = side.offset + kOverTheCap;
        return DbResult::Ok;
    }
    if (side.shortOfRoster)
        side.state = side.offset + kShortOfRoster + *side.shortOfRoster;
    else if (side.shortOfAvailable)
        side.state = side.offset + kShortOfAvailable + *side.shortOfAvailable;
    // The product is formed in 64 bits so that a large cap can't overflow it. With a cap of 1000
    // the limit is 300, and dead money of 301 is the first amount above it.
    const int64_t deadMoneyLimit = static_cast<int64_t>(static_cast<uint32_t>(cap)) * kDeadMoneyPercent / 100;
    // Replaces the shortage state, so the team then counts as in money trouble and no longer as
    // short. It applies where the computer would do the filling.
    if (side.InShortage() && side.computerFills && capEnforced && deadMoneyLimit < side.deadMoney)
        side.state = side.offset + kDeadMoneyHigh;
    return DbResult::Ok;
}

/// After the computer has filled what it could: who is still short, and whether the free agents could help.
DbResult AfterAutoFill(std::array<CheckedTeam, 2>& sides, bool& goOn)
{
    // Must come before the shortages are looked up again, because the second look is what shows
    // whether the signings helped.
    DB_TRY(UserTeamsRosterSteps());
    std::array<std::optional<int32_t>, 2> stillShort;
    for (size_t i = 0; i < sides.size(); ++i) {
        if (sides[i].InShortage()) {
            DB_TRY(FindShortages(sides[i]));
            stillShort[i] = sides[i].FirstShort();
        }
    }
    // Both teams are complete again: `goOn` is left as it was, and GameCheck makes the closing
    // report with two zeros.
    if (!stillShort[0] && !stillShort[1])
        return DbResult::Ok;

    RosterCounts freeAgents;
    DB_TRY(RosterCountByPosition(kFreeAgentTeam, PosScheme::Roster, freeAgents));
    for (size_t i = 0; i < sides.size(); ++i) {
        CheckedTeam& side = sides[i];
        // A team that is complete by now, or that no user runs, is reported as having no trouble,
        // so a computer team's shortage doesn't reach the hook.
        if (!stillShort[i] || !side.userRuns) {
            side.state = 0;
            continue;
        }
        if (side.computerFills) {
            const int32_t position = *stillShort[i];
            // For a home team short at position 3 the state is 54 when a free agent plays there
            // and 35 + 3 = 38 when none does; for the away team 109 and 93. A user's team without
            // computer help keeps its earlier state.
            side.state = freeAgents.players.at(static_cast<size_t>(position)) > 0
                             ? side.offset + kFreeAgentsThere
                             : side.offset + kNoFreeAgent + position;
        }
        goOn = false;
    }
    goOn = RosterReadyHookCall(sides[0].team, sides[1].team, sides[0].state, sides[1].state);
    return DbResult::Ok;
}

DbResult GameCheck(TeamId home, TeamId away, bool scheduled, bool& goOn)
{
    int32_t season = 0;
    int32_t stage = 0;
    bool checkOnce = false;
    bool capEnforced = false;
    int32_t cap = 0;
    DB_TRY(DbExec("select SEYR into ?, SEST into ? from SEAI"_q, &season, &stage));
    DB_TRY(DbExec("select OIMR into ? from MOPT"_q, &checkOnce));
    DB_TRY(DbExec("select OFSC into ? from GOPT"_q, &capEnforced));
    DB_TRY(SalaryCapUnits(cap));
    // The signings run once: OIMR is cleared after they succeed, so a failure leaves it set for
    // the next scheduled game. They come before the teams are read, so that the check sees the
    // rosters they leave.
    if (checkOnce && scheduled) {
        DB_TRY(CpuUpgradeSignings());
        DB_TRY(DbExec("update MOPT set OIMR = 0"_q));
    }

    std::array<CheckedTeam, 2> sides = {CheckedTeam{.team = home}, CheckedTeam{.team = away, .offset = kAwayOffset}};
    for (CheckedTeam& side : sides) {
        // Teams beyond the league's own, such as the all-star teams, keep the default state and
        // pass unchecked.
        if (side.team <= kLastLeagueTeam)
            DB_TRY(ReadCheckedTeam(side, capEnforced, cap));
    }
    // A franchise opened as New has its teams checked in the preseason stage alone. The reset also
    // drops the check flags, so nothing is written to TEAM below.
    if (FranOpenedAsNew() && stage != kPreseasonStage) {
        for (CheckedTeam& side : sides)
            side = CheckedTeam{.team = side.team, .offset = side.offset};
    }

    const auto report = [&](int32_t homeState, int32_t awayState) {
        goOn = RosterReadyHookCall(home, away, homeState, awayState);
    };
    if (sides[0].InMoneyTrouble() || sides[1].InMoneyTrouble())
        report(sides[0].state, sides[1].state);
    // A shortage is looked at after the money, and not at all once the first report has held the
    // game back.
    if (goOn && (sides[0].InShortage() || sides[1].InShortage())) {
        // The state is tested as well, so a side in no trouble doesn't bring on the computer's
        // signings just because its filling is switched on.
        const bool computerHelps =
            std::ranges::any_of(sides, [](const CheckedTeam& side) { return side.state != 0 && side.computerFills; });
        if (!computerHelps) {
            // When both teams are the computer's and neither gets help, no trouble is reported and
            // the game goes on with the short rosters.
            if (sides[0].userRuns || sides[1].userRuns)
                report(sides[0].state, sides[1].state);
        } else {
            DB_TRY(AfterAutoFill(sides, goOn));
        }
    }
    // Runs even when the game is held back. Each flag stays set while its shortage lasts and is
    // cleared once it is gone, which ends the look-ups for a complete team.
    for (const CheckedTeam& side : sides) {
        if (side.Checked())
            DB_TRY(DbExec("update TEAM set TFCR = ?, TFCA = ? where TGID = ?"_q, side.shortOfRoster.has_value(),
                          side.shortOfAvailable.has_value(), side.team));
    }
    // The hook also gets a call when nothing stands in the way, with 0 for both teams, and its
    // answer can still hold the game back.
    if (goOn)
        report(0, 0);
    return DbResult::Ok;
}

}  // namespace

DbResult FranGameCheck(TeamId home, TeamId away, bool scheduled, bool& goOn)
{
    // Has to be set first, because GameCheck reads it before it has reported anything.
    goOn = true;
    const DbResult result = GameCheck(home, away, scheduled, goOn);
    if (result != DbResult::Ok)
        goOn = false;
    return result;
}

// The parameters stand in another order than in the neighbouring functions, with the scores at the
// two ends; check each argument when calling it.
DbResult FranRivalryUpdate(int32_t awayScore, TeamId away, TeamId home, int32_t homeScore)
{
    int32_t rivals = 0;
    // The home team's three rival columns decide. A count that fails is treated like a count of 0,
    // and the result is Ok with nothing changed.
    if (DbCountRows("TEAM"_cc,
                    DbCol("TGID"_cc) == home &&
                        (DbCol("TRV1"_cc) == away || DbCol("TRV2"_cc) == away || DbCol("TRV3"_cc) == away),
                    rivals) != DbResult::Ok ||
        rivals == 0)
        return DbResult::Ok;

    RivalryRecord homeRecord;
    RivalryRecord awayRecord;
    // A side without a TSRI row starts from zeros, and its write below then finds no row to
    // change, which is allowed too. The other side is still counted.
    DB_TRY(AllowNoRow(ReadRivalry(home, away, homeRecord)));
    DB_TRY(AllowNoRow(ReadRivalry(away, home, awayRecord)));
    if (awayScore < homeScore) {
        CountWin(homeRecord, awayRecord);
    } else if (homeScore < awayScore) {
        CountWin(awayRecord, homeRecord);
    } else {
        // A tie leaves both streaks as they are.
        ++homeRecord.ties;
        ++awayRecord.ties;
    }
    DB_TRY(AllowNoRow(WriteRivalry(home, away, homeRecord)));
    return AllowNoRow(WriteRivalry(away, home, awayRecord));
}

DbResult FranRivalryResult(TeamId home, TeamId away, int32_t homeScore, int32_t awayScore)
{
    // The overalls are recomputed whether or not the rivalry update succeeded; of two failures the
    // rivalry's is returned.
    const DbResult result = FranRivalryUpdate(awayScore, away, home, homeScore);
    return FirstFailure(result, OverallRecompute("PLAY"_cc, {}, OverallRange::Clamped));
}

DbResult FranRecordResult(TeamId home, TeamId away, int32_t homeScore, int32_t awayScore)
{
    GameStatus status = GameStatus::NoGame;
    DB_TRY(GameStatusNow(home, away, status));
    return TeamSeasonRecordUpdate(status, home, away, homeScore, awayScore);
}

DbResult FranAllStarStaffSetUp(TeamId, TeamId, bool resumed)
{
    // A match under way was set up at its start, so the copies are not made a second time.
    if (resumed)
        return DbResult::Ok;
    int32_t week = 0;
    WeekType type = WeekType::Unknown;
    DB_TRY(ReadWeek(week, type));
    return type == WeekType::AllStar ? FranAllStarStaff() : DbResult::Ok;
}

DbResult FranAllStarStaff()
{
    std::array<TeamId, 2> losers{};
    DB_TRY(ConferenceLosers(losers));
    // Clears what an earlier set-up left, so that the ids 497 and 498 are free for the inserts
    // below. It follows the search for the losers, whose failure thus leaves the old rows alone.
    DB_TRY(RemoveAllStarSkivors());

    std::array<SkivorId, 2> heads{};
    std::array<DbValueList, 2> copies;
    for (size_t side = 0; side < heads.size(); ++side) {
        DB_TRY(HeadSkivorOf(losers[side], heads[side]));
        DB_TRY(DbBuildValueList("SKVR"_cc, copies[side]));
        DB_TRY(DbSelectFirst("SKVR"_cc, DbCol("CCID"_cc) == heads[side], copies[side]));
    }
    // Both copies are read before either is written, so one skivor can't end up copied from the other's copy.
    for (size_t side = 0; side < heads.size(); ++side) {
        copies[side].Set("CCID"_cc, kAllStarSkivors[side]);
        copies[side].Set("TGID"_cc, kAllStarTeams[side]);
        DB_TRY(DbInsertRow("SKVR"_cc, copies[side]));
        // Ties the copy to its origin: CORI keeps the real skivor's id and TOID the team he came
        // from.
        DB_TRY(DbExec("insert into PRCO set CCID = ?, CORI = ?, TGID = ?, TOID = ?"_q, kAllStarSkivors[side],
                      heads[side], kAllStarTeams[side], losers[side]));
    }
    return DbResult::Ok;
}

DbResult FranStaffResult(TeamId home, TeamId away, int32_t homeScore, int32_t awayScore)
{
    int32_t week = 0;
    WeekType type = WeekType::Unknown;
    DB_TRY(ReadWeek(week, type));
    // The copies go before the records are counted, so the two calls below no longer find them in
    // SKVR.
    if (type == WeekType::AllStar)
        DB_TRY(RemoveAllStarSkivors());
    GameStatus status = GameStatus::NoGame;
    DB_TRY(GameStatusNow(home, away, status));
    DB_TRY(SkivorGameRecord(status, home, away, homeScore, awayScore));
    return SkivorGameRemark(status, home, away);
}

DbResult FranWeekStatsResult()
{
    int32_t week = 0;
    WeekType type = WeekType::Unknown;
    DB_TRY(ReadWeek(week, type));
    // A preseason game adds to the season and team totals and leaves the careers alone. A regular
    // game also adds to the careers, but in a franchise opened as New it adds nothing here, and
    // the other week types add nothing either.
    if (type == WeekType::Preseason)
        return StatRollupGame({.season = true, .career = false, .team = true});
    if (type == WeekType::Regular && !FranOpenedAsNew())
        return StatRollupGame({.season = true, .career = true, .team = true});
    return DbResult::Ok;
}

DbResult FranSeasonResult()
{
    int32_t week = 0;
    WeekType type = WeekType::Unknown;
    DB_TRY(ReadWeek(week, type));
    // The owner weighs the play-off games too: his trust after a win grows with the round, and the championship
    // game closes his season's judgement.
    return type == WeekType::Regular || IsPlayoffWeek(type) ? MatchWinnerAward() : DbResult::Ok;
}

DbResult FranInjuryPreGame(TeamId, TeamId, bool resumed)
{
    // On a resumed match the load is skipped, so what the match already holds isn't replaced.
    return resumed ? DbResult::Ok : InjMatchLoad();
}

DbResult FranInjuryPostGame()
{
    // A franchise opened as New skips this advance but still has its injuries carried over by the
    // call below.
    if (!FranOpenedAsNew())
        DB_TRY(InjAdvance(InjuryStage::FinalWhistle));
    return InjPostGame();
}

namespace {

bool Resumed(MatchRequest request)
{
    return request.start == GameStart::UnderWay;
}

// The hook types pass teams and scores that these adapters don't need: the functions behind them
// read the week and the game's own rows.
DbResult WeekStatsAfterGame(TeamId, TeamId, int32_t, int32_t)
{
    return FranWeekStatsResult();
}

DbResult SeasonAfterGame(TeamId, TeamId, int32_t, int32_t)
{
    DB_TRY(FranSeasonResult());
    // The game's best players challenge the week's award holders, from the game's own lines.
    return AwardWeeklyStep();
}

DbResult InjuriesBeforeGame(TeamId home, TeamId away, MatchRequest request)
{
    return FranInjuryPreGame(home, away, Resumed(request));
}

DbResult InjuriesAfterGame(TeamId, TeamId, int32_t, int32_t)
{
    return FranInjuryPostGame();
}

}  // namespace

namespace {

/// A game of the schedule is checked with its record.
DbResult GameCheckBeforeMatch(TeamId home, TeamId away, MatchVenue, bool& ready)
{
    // The fixed `true` lets the one-time signings in GameCheck run.
    return FranGameCheck(home, away, true, ready);
}

}  // namespace

void FranGameHooksSet()
{
    // Before a game: whether both rosters may play it. After it: rivalries, then the teams' records; the staffs, the
    // statistics and the season's results come in through their own modules' hooks.
    MatchHooksSet({.copy = GameCheckBeforeMatch, .hooks = {.start = nullptr, .end = FranRivalryResult}});
    MatchHooksSetStatistics({.start = nullptr, .end = FranRecordResult});
}

void FranResultHooksSet()
{
    MatchHooksSetExtra({.start = nullptr, .end = SeasonAfterGame});
}

StatHooks FranWeekHooks()
{
    return {.beforeGame = nullptr, .afterGame = WeekStatsAfterGame};
}

SkivorRatingHooks FranStaffHooks()
{
    SkivorRatingHooks hooks;
    // This hook carries the resumed flag as an integer, and any value but 0 counts as resumed.
    hooks.allStar = [](TeamId home, TeamId away, int32_t resumed, int32_t) {
        return FranAllStarStaffSetUp(home, away, resumed != 0);
    };
    hooks.postGame = [](TeamId home, TeamId away, int32_t homeScore, int32_t awayScore) {
        return FranStaffResult(home, away, homeScore, awayScore);
    };
    return hooks;
}

// Also empties the staff slot, which neither FranGameHooksSet nor FranResultHooksSet fills.
void FranGameHooksClear()
{
    MatchHooksClear();
    MatchHooksSetStaff({});
    MatchHooksSetStatistics({});
    MatchHooksSetExtra({});
}

MatchHookPair FranInjuryHooks()
{
    return {.start = InjuriesBeforeGame, .end = InjuriesAfterGame};
}

}  // namespace franchise
