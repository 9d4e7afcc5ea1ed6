#include "franchise/season/goals/yearly_goals.h"

#include "franchise/data/on_demand.h"
#include "franchise/data/people_queries.h"
#include "franchise/data/rows/play_row.h"
#include "franchise/data/rows/yearly_goal_rows.h"
#include "franchise/personnel/contracts/contracts.h"
#include "franchise/personnel/players/positions.h"
#include "franchise/season/weeks.h"

#include <array>
#include <functional>

namespace franchise {
namespace {

constexpr int32_t kMostTrust = 99;
/// A roster this old can't keep its cap room goal.
constexpr float kOldRoster = 30.0f;
constexpr TeamId kFreeAgentTeam = 1009;

// Goal kinds that the passes know.
constexpr int32_t kWinsGoal = 0;
constexpr int32_t kPlayoffsGoal = 1;
constexpr int32_t kYoungCapRoomGoal = 16;
constexpr int32_t kDivisionGoal = 17;
constexpr int32_t kChampionshipGoal = 18;
constexpr int32_t kFinalGoal = 19;
constexpr int32_t kConferenceGoal = 20;
constexpr int32_t kCapRoomGoal = 21;
constexpr int32_t kFirstDraftedGoal = 22;
constexpr int32_t kFirstSignedGoal = 31;

/// The position groups of the drafted-player and signed-free-agent goals, in the order of their kinds.
constexpr std::array<PositionGroup, 7> kGoalGroups = {PositionGroup::QB, PositionGroup::RB, PositionGroup::WR,
                                                      PositionGroup::OL, PositionGroup::DL, PositionGroup::LB,
                                                      PositionGroup::DB};

// TEAM.TMPS.
constexpr int32_t kOut = 0;
constexpr int32_t kAlive = 1;
constexpr int32_t kWildCard = 2;
constexpr int32_t kTopSeed = 4;

struct Goal {
    int32_t kind = 0;
    int32_t target = 0;
};

Goal GoalAt(int32_t number)
{
    // A goal that can't be read keeps a kind that no pass judges, so it is left as it was.
    Goal goal{.kind = 43};
    (void)DbExec("select YGCT into ?, YGCV into ? from YRPG where YGGN = ?"_q, &goal.kind, &goal.target, number);
    return goal;
}

DbResult SetStatus(int32_t number, YearlyGoalStatus status)
{
    return DbExec("update YRPG set YGST = ? where YGGN = ?"_q, status, number);
}

/// Each goal of the pass's kinds gets the status that `judge` gives; nullopt leaves it as it is. The first status that
/// can't be stored ends the pass and is reported, as the goals after it would be judged on a table that failed.
DbResult EachGoal(const std::function<std::optional<YearlyGoalStatus>(int32_t number, const Goal& goal)>& judge)
{
    const int32_t count = GoalsCount();
    for (int32_t number = 0; number < count; ++number) {
        if (const std::optional<YearlyGoalStatus> status = judge(number, GoalAt(number)))
            DB_TRY(SetStatus(number, *status));
    }
    return DbResult::Ok;
}

YearlyGoalStatus Judged(bool holds)
{
    return holds ? YearlyGoalStatus::OnCourse : YearlyGoalStatus::Failing;
}

int32_t TeamField(FourCc field, TeamId team)
{
    // A team's figure that can't be read counts as none, which fails the goals that it decides.
    return DbValueOr(0, "select ? from TEAM where TGID = ?"_q, field, team);
}

/// The team's game of that week type; with `won`, only one that it won.
bool TeamWeekTypeGame(TeamId team, WeekType type, bool won)
{
    TeamId away = kNoTeam;
    TeamId home = kNoTeam;
    int32_t awayScore = 0;
    int32_t homeScore = 0;
    if (DbExec("select GATG into ?, GHTG into ?, GASC into ?, GHSC into ? from SCHD where SEWT = ? and (GHTG = ? or "
               "GATG = ?)"_q,
               &away, &home, &awayScore, &homeScore, type, team, team) != DbResult::Ok)
        return false;
    if (!won)
        return true;
    return away == team ? homeScore < awayScore : awayScore < homeScore;
}

/// The team lost its game of the wild-card round.
std::optional<bool> LostFirstRound(TeamId team)
{
    GameStatus status = GameStatus::NoGame;
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    if (DbExec("select GSTA into ?, GHTG into ?, GATG into ? from SCHD where SEWT = ? and (GHTG = ? or GATG = ?)"_q,
               &status, &home, &away, WeekType::WildCard, team, team) != DbResult::Ok)
        return std::nullopt;
    return home == team ? status != GameStatus::HomeWon : status != GameStatus::AwayWon;
}

/// A player of the group, taken by the query, who is as good as the target in the user's skivor's eyes.
bool GroupHasPlayer(PositionGroup group, int32_t target, const std::vector<std::pair<PlayerId, Position>>& players)
{
    const PlayRow rows;
    const SkivorId skivor = FranUserSkivorId();
    for (const auto& [player, position] : players) {
        if (PosConvert(PosRef(position), PosScheme::Group) != static_cast<int32_t>(group))
            continue;
        if (rows.SkivorHighOverall(player, skivor, {position, InjuryEffect::Ignored}) >= target)
            return true;
    }
    return false;
}

std::vector<std::pair<PlayerId, Position>> Drafted(TeamId team)
{
    std::vector<std::pair<PlayerId, Position>> players;
    PlayerId player = kNoPlayer;
    Position position{};
    DbScan rows("select PGID into ?, PPOS into ? from DRPL where DRTM = ?"_q, &player, &position, team);
    while (rows.Next())
        players.emplace_back(player, position);
    return rows.Result() == DbResult::Ok ? players : decltype(players){};
}

std::vector<std::pair<PlayerId, Position>> SignedFreeAgents(TeamId team)
{
    std::vector<std::pair<PlayerId, Position>> players;
    PlayerId player = kNoPlayer;
    Position position{};
    DbScan rows("select PGID into ?, PPOS into ? from PLAY where TGID = ? and PPTI = ?"_q, &player, &position, team,
                kFreeAgentTeam);
    while (rows.Next())
        players.emplace_back(player, position);
    return rows.Result() == DbResult::Ok ? players : decltype(players){};
}

DbResult GroupPass(int32_t firstKind, const std::vector<std::pair<PlayerId, Position>>& players)
{
    return EachGoal([&](int32_t, const Goal& goal) -> std::optional<YearlyGoalStatus> {
        const int32_t index = goal.kind - firstKind;
        if (index < 0 || index >= static_cast<int32_t>(kGoalGroups.size()))
            return std::nullopt;
        return Judged(GroupHasPlayer(kGoalGroups[static_cast<size_t>(index)], goal.target, players));
    });
}

/// The play-off goals by the week that has been reached.
std::optional<YearlyGoalStatus> PlayoffGoal(const Goal& goal, WeekType week, TeamId team)
{
    const int32_t status = TeamField("TMPS"_cc, team);
    const auto failedIfOut = [status]() -> std::optional<YearlyGoalStatus> {
        return status == kOut ? std::optional(YearlyGoalStatus::Failing) : std::nullopt;
    };
    switch (goal.kind) {
    case kPlayoffsGoal:
        if (week == WeekType::Regular)
            return failedIfOut();
        if (IsPlayoffWeek(week))
            return Judged(status != kOut);
        return std::nullopt;
    case kDivisionGoal:
        if (week == WeekType::Regular)
            return failedIfOut();
        if (week != WeekType::WildCard)
            return std::nullopt;
        if (status == kWildCard)
            return Judged(TeamField("TSDS"_cc, team) == 0);
        return Judged(status > kWildCard && status <= kTopSeed);
    case kChampionshipGoal:
        if (week != WeekType::AllStar)
            return std::nullopt;
        return Judged(TeamWeekTypeGame(team, WeekType::Championship, true));
    case kFinalGoal:
    case kConferenceGoal:
        if (week == WeekType::Regular || week == WeekType::WildCard)
            return failedIfOut();
        if (week == WeekType::Divisional) {
            const std::optional<bool> lost = LostFirstRound(team);
            return lost && *lost ? std::optional(YearlyGoalStatus::Failing) : std::nullopt;
        }
        if (week == WeekType::Conference) {
            const bool won = TeamWeekTypeGame(team, WeekType::Divisional, true);
            if (goal.kind == kConferenceGoal)
                return Judged(won);
            return won ? std::nullopt : std::optional(YearlyGoalStatus::Failing);
        }
        if (week == WeekType::Championship && goal.kind == kFinalGoal)
            return YearlyGoalStatus::OnCourse;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

/// The trust that a settled goal's kind adds, by how the staff's pay stands to the owner's budget: its columns are a
/// goal not made, one made and one made with room to spare.
int32_t GoalOutcomeTrust(const Goal& goal, TeamId team, YearlyGoalStatus status)
{
    constexpr std::array<std::array<int32_t, 3>, 3> kTrust = {{{-2, 5, 8}, {-4, 0, 5}, {-6, -2, 0}}};
    // A missed goal counts as one not made, as a goal still open does: taken as made it would earn up to 5 more than
    // it costs, and a year of missed goals would leave the owner trusting more.
    const bool made = status == YearlyGoalStatus::OnCourse;
    size_t column = made ? 1 : 0;
    const int32_t playoffStatus = TeamField("TMPS"_cc, team);
    switch (goal.kind) {
    case kWinsGoal:
        if (made && TeamField("TSWI"_cc, team) > goal.target)
            column = 2;
        break;
    case kPlayoffsGoal:
        if (made &&
            TeamWeekTypeGame(team, playoffStatus == kWildCard ? WeekType::Divisional : WeekType::Conference, false))
            column = 2;
        break;
    case kDivisionGoal:
        if (made && playoffStatus == kTopSeed)
            column = 2;
        break;
    case kChampionshipGoal:
        break;
    case kFinalGoal:
        if (TeamWeekTypeGame(team, WeekType::Championship, true))
            column = 2;
        break;
    case kConferenceGoal:
        if (TeamWeekTypeGame(team, WeekType::Conference, true))
            column = 2;
        break;
    default:
        return 0;
    }
    const StaffBudget budget = FranOwnerSalaryBudget(team);
    const auto payroll = static_cast<uint32_t>(FranTeamTcsa(team));
    const size_t row = payroll > static_cast<uint32_t>(budget.raised)   ? 2
                       : payroll >= static_cast<uint32_t>(budget.plain) ? 1
                                                                        : 0;
    return kTrust[row][column];
}

}  // namespace

DbResult GoalsStore(TeamId team, std::span<const int32_t> goals)
{
    DB_TRY(GoalsClear());
    const int32_t ownerKind = FranOwnerOwnm(FranOwnerOfTeam(team));
    if (ownerKind < 0 || ownerKind >= YrglRow::kOwnerKinds)
        return DbResult::BadArgument;
    const YrglRow catalogue(ownerKind);
    DB_TRY(catalogue.Result());
    for (const int32_t id : goals.first(std::min(goals.size(), kMaxYearlyGoals))) {
        const std::optional<CatalogueGoal> found = catalogue.ReadGoal(id);
        if (!found)
            return DbResult::NoRow;
        // The owner's two figures of the goal are the trust that it gains when met and loses when missed.
        YearlyGoal goal = found->goal;
        goal.credit = found->ownerSetText;
        goal.loss = found->ownerMetText;
        DB_TRY(FranGoalAdd(goal));
    }
    return DbResult::Ok;
}

int32_t GoalsCount()
{
    int32_t count = 0;
    count = DbValueOr(count, "select count(*) from YRPG"_q);
    return count;
}

int32_t GoalsCountNotNew()
{
    int32_t count = 0;
    count = DbValueOr(count, "select count(*) from YRPG where YGST != ?"_q, YearlyGoalStatus::New);
    return count;
}

YearlyGoalStatus GoalStatus(int32_t number)
{
    YearlyGoalStatus status = YearlyGoalStatus::Unknown;
    status = DbValueOr(status, "select YGST from YRPG where YGGN = ?"_q, number);
    return status;
}

DbResult GoalsClear()
{
    return DbExec("delete from YRPG"_q);
}

DbResult GoalsActivate()
{
    return AllowNoRow(DbExec("update YRPG set YGST = ?"_q, YearlyGoalStatus::Open));
}

bool GoalsAllMet()
{
    const int32_t count = GoalsCount();
    for (int32_t number = 0; number < count; ++number) {
        if (GoalStatus(number) != YearlyGoalStatus::Achieved)
            return false;
    }
    return true;
}

DbResult GoalSettle(int32_t number)
{
    const TeamId team = FranUserTeamId();
    const YearlyGoalStatus status = GoalStatus(number);
    const Goal goal = GoalAt(number);
    int32_t credit = 0;
    int32_t loss = 0;
    DB_TRY(DbExec("select YGSC into ?, YGFL into ? from YRPG where YGGN = ?"_q, &credit, &loss, number));
    int32_t change = 0;
    if (status == YearlyGoalStatus::OnCourse) {
        change = credit;
        DB_TRY(SetStatus(number, YearlyGoalStatus::Achieved));
    } else if (status == YearlyGoalStatus::Failing) {
        change = -loss;
        DB_TRY(SetStatus(number, YearlyGoalStatus::Missed));
    }
    change += GoalOutcomeTrust(goal, team, status);
    const OwnerId owner = FranOwnerOfTeam(team);
    return FranSetOwnerTrust(owner, std::clamp(FranOwnerTrust(owner) + change, 0, kMostTrust));
}

DbResult GoalsPassDrafted()
{
    return GroupPass(kFirstDraftedGoal, Drafted(FranUserTeamId()));
}

DbResult GoalsPassSignedFreeAgents()
{
    return GroupPass(kFirstSignedGoal, SignedFreeAgents(FranUserTeamId()));
}

DbResult GoalsPassCapRoom()
{
    const TeamId team = FranUserTeamId();
    int32_t room = 0;
    const bool known = TeamCapRoomPercent(team, room) == DbResult::Ok;
    const bool old = PlayRow().TeamMeanAge(team) >= kOldRoster;
    return EachGoal([&](int32_t, const Goal& goal) -> std::optional<YearlyGoalStatus> {
        if (goal.kind != kCapRoomGoal && goal.kind != kYoungCapRoomGoal)
            return std::nullopt;
        if (goal.kind == kYoungCapRoomGoal && old)
            return YearlyGoalStatus::Failing;
        return Judged(known && room > goal.target);
    });
}

DbResult GoalsPassWins()
{
    const TeamId team = FranUserTeamId();
    int32_t regularWeeks = 0;
    int32_t byes = 0;
    // Without the season's length the games left are unknown, and a goal could be judged failing on none.
    DB_TRY(DbExec("select SERW into ?, SERB into ? from SEAI"_q, &regularWeeks, &byes));
    const auto wins = static_cast<uint32_t>(TeamField("TSWI"_cc, team));
    const auto losses = static_cast<uint32_t>(TeamField("TSLO"_cc, team));
    const auto ties = static_cast<uint32_t>(TeamField("TSTI"_cc, team));
    const auto games = static_cast<uint32_t>(regularWeeks - byes);
    return EachGoal([&](int32_t number, const Goal& goal) -> std::optional<YearlyGoalStatus> {
        if (goal.kind != kWinsGoal || GoalStatus(number) != YearlyGoalStatus::Open)
            return std::nullopt;
        const auto target = static_cast<uint32_t>(goal.target);
        if (wins >= target)
            return YearlyGoalStatus::OnCourse;
        // Still open while the games left can bring the wins that are missing.
        if (games - (wins + losses + ties) + wins >= target)
            return std::nullopt;
        return YearlyGoalStatus::Failing;
    });
}

DbResult GoalsPassPlayoffs()
{
    const TeamId team = FranUserTeamId();
    WeekType week = WeekType::Unknown;
    DB_TRY(DbExec("select SEWT into ? from SEAI"_q, &week));
    return EachGoal([&](int32_t number, const Goal& goal) -> std::optional<YearlyGoalStatus> {
        if (GoalStatus(number) != YearlyGoalStatus::Open)
            return std::nullopt;
        return PlayoffGoal(goal, week, team);
    });
}

PlayoffClass TeamPlayoffClass(TeamId team)
{
    const int32_t status = TeamField("TMPS"_cc, team);
    if (status <= kAlive)
        return PlayoffClass::NoBerth;
    return status == kWildCard ? PlayoffClass::WildCard : PlayoffClass::DivisionWinner;
}

}  // namespace franchise
