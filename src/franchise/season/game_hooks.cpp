#include "franchise/season/game_hooks.h"

#include "franchise/personnel/injuries/match_injuries.h"
#include "franchise/personnel/players/overall.h"
#include "franchise/records/league/team_records.h"
#include "franchise/season/franchise_open.h"
#include "franchise/season/schedule.h"
#include "franchise/season/steps/skivor_steps.h"
#include "franchise/season/weeks.h"
#include "pending/franchise_personnel.h"
#include "pending/franchise_records.h"
#include "pending/franchise_staff.h"

#include <array>

namespace franchise {
namespace {

constexpr int32_t kHeadSkivorPost = 0;
/// The ids under which the copies of the two head skivors lead the all-star teams.
constexpr std::array<SkivorId, 2> kAllStarSkivors = {497, 498};
constexpr std::array<TeamId, 2> kAllStarTeams = {kFirstAllStarTeam, kSecondAllStarTeam};

struct RivalryRecord {
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t ties = 0;
    int32_t streak = 0;  ///< wins above 0, losses below
};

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
    if (IsNoRow(found)) {
        status = GameStatus::NoGame;
        return DbResult::Ok;
    }
    return found;
}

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
    const DbResult found = find();
    if (!IsNoRow(found))
        return found;
    DB_TRY(pending::TeamEnsureHeadSkivor(team));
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
    while (found < 2 && games.Next()) {
        const TeamId loser = status == GameStatus::AwayWon ? home : away;
        DB_TRY(DbExec("select CGID into ? from TEAM where TGID = ?"_q, &conferences[found], loser));
        losers[found++] = loser;
    }
    DB_TRY(games.Result());
    if (found < 2)
        return DbResult::NoRow;
    if (conferences[1] < conferences[0])
        std::swap(losers[0], losers[1]);
    return DbResult::Ok;
}

}  // namespace

DbResult FranRivalryUpdate(int32_t awayScore, TeamId away, TeamId home, int32_t homeScore)
{
    int32_t rivals = 0;
    if (DbCountRows("TEAM"_cc,
                    DbCol("TGID"_cc) == home &&
                        (DbCol("TRV1"_cc) == away || DbCol("TRV2"_cc) == away || DbCol("TRV3"_cc) == away),
                    rivals) != DbResult::Ok ||
        rivals == 0)
        return DbResult::Ok;

    RivalryRecord homeRecord;
    RivalryRecord awayRecord;
    DB_TRY(AllowNoRow(ReadRivalry(home, away, homeRecord)));
    DB_TRY(AllowNoRow(ReadRivalry(away, home, awayRecord)));
    if (awayScore < homeScore) {
        CountWin(homeRecord, awayRecord);
    } else if (homeScore < awayScore) {
        CountWin(awayRecord, homeRecord);
    } else {
        ++homeRecord.ties;
        ++awayRecord.ties;
    }
    DB_TRY(AllowNoRow(WriteRivalry(home, away, homeRecord)));
    return AllowNoRow(WriteRivalry(away, home, awayRecord));
}

DbResult FranRivalryResult(TeamId home, TeamId away, int32_t homeScore, int32_t awayScore)
{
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
    if (type == WeekType::AllStar)
        DB_TRY(RemoveAllStarSkivors());
    GameStatus status = GameStatus::NoGame;
    DB_TRY(GameStatusNow(home, away, status));
    DB_TRY(SkivorGameRecord(status, home, away, homeScore, awayScore));
    return pending::StaffGoalsApplyResult(static_cast<int32_t>(status), home, away, homeScore, awayScore);
}

DbResult FranWeekStatsResult()
{
    int32_t week = 0;
    WeekType type = WeekType::Unknown;
    DB_TRY(ReadWeek(week, type));
    if (type == WeekType::Preseason)
        return pending::GameStatsPostGame(1, 0, 1);
    if (type == WeekType::Regular && !FranOpenedAsNew())
        return pending::GameStatsPostGame(1, 1, 1);
    return DbResult::Ok;
}

DbResult FranSeasonResult()
{
    int32_t week = 0;
    WeekType type = WeekType::Unknown;
    DB_TRY(ReadWeek(week, type));
    return type == WeekType::Regular ? pending::SeasonGameResultProcess() : DbResult::Ok;
}

DbResult FranInjuryPreGame(TeamId, TeamId, bool resumed)
{
    return resumed ? DbResult::Ok : pending::InjuryMatchListBuild();
}

DbResult FranInjuryPostGame()
{
    if (!FranOpenedAsNew())
        DB_TRY(InjAdvance(InjuryStage::FinalWhistle));
    return InjPostGame();
}

}  // namespace franchise
