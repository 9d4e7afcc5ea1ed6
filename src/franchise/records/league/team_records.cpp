/*
 * Keeps the teams' season records in TEAM and derives their yardage ranks. A final result is
 * viewed once from each side; for each view the code picks the record groups that the game belongs
 * to, adds it to the stored counts and gathers the new values in a list, which is written at the
 * end. The yardage ranks are worked out separately, from the TSSE totals divided by the games in
 * those records. A last step copies ranks and records to the previous-season columns.
 */
#include "franchise/records/league/team_records.h"

#include "franchise/personnel/league/league_structure.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/records/league/record_fields.h"
#include "franchise/season/tie_breaks.h"

#include <algorithm>

namespace franchise {
namespace {

// These three groups leave the percentage and points fields at None, which makes CountGame stop
// after wins, losses and ties.
constexpr RecordFields kHomeRecord{"tshw"_cc, "tshl"_cc, "tsht"_cc};
constexpr RecordFields kAwayRecord{"tsaw"_cc, "tsal"_cc, "tsat"_cc};
constexpr RecordFields kOutsideConferenceRecord{"TNCW"_cc, "TNCL"_cc, "TNCT"_cc};
constexpr int32_t kHalfPercentage = 500;

enum class Outcome { Win, Loss, Tie };

/// A game as one of its teams saw it.
struct SideResult {
    TeamId team;
    TeamId opponent;
    const RecordFields& venue;
    Outcome outcome;
    int32_t score;
    int32_t opponentScore;
};

/// The team's conference and division, as the league's team list gives them; kNoConference and kNoDivision for a
/// team outside it.
struct Grouping {
    int32_t conference = kNoConference;
    int32_t division = kNoDivision;
};

Grouping GroupingOf(TeamId team)
{
    return {LeagueTeamConf(team), LeagueTeamDiv(team)};
}

std::vector<RecordFields> RecordsOf(const SideResult& side)
{
    // A game enters at least three groups: the venue, all games, and either conference or outside
    // conference. The division is a fourth when both teams share it.
    std::vector records{side.venue, kRecordFields[IndexOf(GameScope::All)]};
    const Grouping own = GroupingOf(side.team);
    const Grouping other = GroupingOf(side.opponent);
    records.push_back(own.conference == other.conference ? kRecordFields[IndexOf(GameScope::Conference)]
                                                         : kOutsideConferenceRecord);
    if (own.division == other.division)
        records.push_back(kRecordFields[IndexOf(GameScope::Division)]);
    return records;
}

void CountGame(DbScan& team, const RecordFields& fields, const SideResult& side, DbValueList& changes)
{
    const int32_t wins = team.Int(fields.wins) + (side.outcome == Outcome::Win);
    const int32_t losses = team.Int(fields.losses) + (side.outcome == Outcome::Loss);
    const int32_t ties = team.Int(fields.ties) + (side.outcome == Outcome::Tie);
    changes.Add(fields.wins, wins);
    changes.Add(fields.losses, losses);
    changes.Add(fields.ties, ties);
    if (fields.percentage == FourCc::None)
        return;
    // In thousandths, with a tie as half a win: 10 wins, 5 losses and 1 tie give 21 * 500 / 16 =
    // 656, rounded down. The game just counted keeps the divisor above 0.
    changes.Add(fields.percentage, (2 * wins + ties) * kHalfPercentage / (wins + losses + ties));
    changes.Add(fields.pointsFor, team.Int(fields.pointsFor) + side.score);
    changes.Add(fields.pointsAgainst, team.Int(fields.pointsAgainst) + side.opponentScore);
}

int32_t NextStreak(int32_t streak, Outcome outcome)
{
    if (outcome == Outcome::Tie)
        return 0;
    // Positive values count wins in a row, negative ones losses. Clamping at 0 drops the opposite
    // run first: 3 becomes -1 on a loss, and -2 becomes 1 on a win.
    return outcome == Outcome::Win ? std::max(streak, 0) + 1 : std::min(streak, 0) - 1;
}

DbResult WorkOutRecord(const SideResult& side, WeekType weekType, DbValueList& changes)
{
    DbScan team("select * from TEAM where TGID = ?"_q, side.team);
    // A missing team is a failure, so that the caller stops before writing either side.
    if (!team.Next())
        return FirstFailure(team.Result(), DbResult::NoRow);

    for (const RecordFields& fields : RecordsOf(side))
        CountGame(team, fields, side, changes);
    // Preseason results enter the records and margins but leave the streaks alone.
    if (weekType != WeekType::Preseason) {
        const int32_t streak = NextStreak(team.Int("TSCS"_cc), side.outcome);
        changes.Add("TSCS"_cc, streak);
        // Losing streaks are negative and so can't raise the longest winning streak.
        changes.Add("TSLW"_cc, std::max(team.Int("TSLW"_cc), streak));
    }
    if (side.outcome != Outcome::Tie) {
        const FourCc widest = side.outcome == Outcome::Win ? "tsbw"_cc : "tsbl"_cc;
        changes.Add(widest, std::max(team.Int(widest), std::abs(side.score - side.opponentScore)));
    }
    return team.Result();
}

struct YardsPerGame {
    TeamId team;
    core::Real24 gained;
    core::Real24 allowed;
};

DbResult ReadYardsPerGame(std::vector<YardsPerGame>& all)
{
    DbScan teams("select * from TSSE inner join TEAM on TEAM.TGID = TSSE.TGID where TGID <= ?"_q, kLastLeagueTeam);
    while (teams.Next()) {
        const RecordFields& record = kRecordFields[IndexOf(GameScope::All)];
        int32_t games = 0;
        for (const FourCc field : {record.wins, record.losses, record.ties})
            games += teams.Int({"TEAM"_cc, field});
        const auto perGame = [&](FourCc passing, FourCc rushing) {
            // Before its first game a team gets a default value, which avoids dividing by 0.
            return games == 0 ? core::Real24() : core::Real24(teams.Int(passing) + teams.Int(rushing)) / games;
        };
        all.push_back({teams.Int("TGID"_cc), perGame("tsop"_cc, "tsor"_cc), perGame("tsdp"_cc, "tsdy"_cc)});
    }
    return teams.Result();
}

}  // namespace

DbResult TeamSeasonRecordUpdate(GameStatus status, TeamId home, TeamId away, int32_t homeScore, int32_t awayScore)
{
    WeekType weekType{};
    DB_TRY(DbExec("select SEWT into ? from SEAI"_q, &weekType));
    if (!IsFinal(status) || IsPlayoffWeek(weekType) || weekType == WeekType::AllStar)
        return DbResult::Ok;

    // Called with the status that means a win for the side in question; HomeWon is thus a loss for
    // the away side.
    const auto outcome = [status](GameStatus win) {
        if (status == GameStatus::Tied)
            return Outcome::Tie;
        return status == win ? Outcome::Win : Outcome::Loss;
    };
    DbValueList homeRecord;
    DbValueList awayRecord;
    // Both sides are worked out before either is written, so a failed read leaves both teams'
    // records as they were.
    DB_TRY(WorkOutRecord({home, away, kHomeRecord, outcome(GameStatus::HomeWon), homeScore, awayScore}, weekType,
                         homeRecord));
    DB_TRY(WorkOutRecord({away, home, kAwayRecord, outcome(GameStatus::AwayWon), awayScore, homeScore}, weekType,
                         awayRecord));
    DB_TRY(DbUpdate("TEAM"_cc, DbCol("TGID"_cc) == home, homeRecord));
    return DbUpdate("TEAM"_cc, DbCol("TGID"_cc) == away, awayRecord);
}

DbResult TeamOffDefRanks()
{
    std::vector<YardsPerGame> all;
    DB_TRY(ReadYardsPerGame(all));
    std::vector<TeamId> teams;
    TeamId each = kNoTeam;
    DbScan league("select TGID into ? from TEAM where TGID <= ? order by TORD"_q, &each, kLastLeagueTeam);
    while (league.Next())
        teams.push_back(each);
    DB_TRY(league.Result());
    for (const TeamId team : teams) {
        const auto own = std::ranges::find(all, team, &YardsPerGame::team);
        int32_t offence = 1;
        int32_t defence = 1;
        for (const YardsPerGame& other : all) {
            // The rank is 1 plus the number of better teams, so ties share a rank: 400, 380, 380
            // and 350 yards gained give 1, 2, 2 and 4. Fewer yards allowed is better. A team
            // without a TSSE row is placed behind every team that has one, and the check also
            // keeps `own` from being dereferenced at the end.
            offence += own == all.end() || other.gained > own->gained;
            defence += own == all.end() || other.allowed < own->allowed;
        }
        DB_TRY(DbExec("update TEAM set TOFR = ?, TDER = ? where TGID = ?"_q, offence, defence, team));
    }
    return DbResult::Ok;
}

DbResult TeamOffDefRanksForWeek(WeekType type)
{
    return type == WeekType::Preseason || type == WeekType::Regular ? TeamOffDefRanks() : DbResult::Ok;
}

DbResult TeamSeasonToPrevious()
{
    // The empty condition selects all of TEAM, and an empty table is no failure. This has to run
    // before the season's columns are cleared or ranked anew.
    return AllowNoRow(DbUpdateExpressions("TEAM"_cc, {},
                                          {{"TPNS"_cc, DbCol("tsns"_cc)},
                                           {"TPCS"_cc, DbCol("tscs"_cc)},
                                           {"TPDS"_cc, DbCol("TSDS"_cc)},
                                           {"TPSW"_cc, DbCol("TSWI"_cc)},
                                           {"TPSL"_cc, DbCol("TSLO"_cc)},
                                           {"TPST"_cc, DbCol("TSTI"_cc)}}));
}

}  // namespace franchise
