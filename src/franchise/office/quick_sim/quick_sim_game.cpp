// The simulated game from the opening kickoff to the final whistle: steps, period ends, overtime, and the writing of
// the results.
#include "franchise/data/game_state.h"
#include "franchise/data/settings/settings.h"
#include "franchise/office/quick_sim/quick_sim.h"
#include "franchise/office/quick_sim/quick_sim_state.h"
#include "franchise/records/roster/depth_chart.h"
#include "franchise/records/roster/lineup.h"
#include "pending/franchise_personnel.h"

namespace franchise {

namespace {

using enum SimUnit;

/// Setting EPPN: whether flags are thrown.
constexpr auto kPenaltiesSetting = static_cast<Setting>(78);
constexpr int32_t kGameOverQuarter = 6;

constexpr std::array<SimUnit, 5> kOffenceUnitByPlay{O4, O2, O1, O0, O3};

struct DriverState {
    std::function<void()> stepHook;
};
DriverState driver;

void DeleteMatch(QuickSimMatch* match)
{
    delete match;
}

void CreditOnField(QuickSimMatch& match, size_t index)
{
    const auto kind = static_cast<size_t>(match.play);
    if (kind >= kOffenceUnitByPlay.size())
        return;
    const bool scrimmage = match.play == SimPlay::Pass || match.play == SimPlay::Run;
    SimTeam& team = match.teams[index];
    const auto credit = [&](const SimPlayer& player) {
        Credit<"ggmP"_cc>(match, player);
        if (scrimmage)
            Credit<"ggdp"_cc>(match, player);
    };
    if (index == match.offence) {
        for (const SimPlayer& player : team.units[static_cast<size_t>(kOffenceUnitByPlay[kind])])
            credit(player);
        return;
    }
    const auto& starters = team.units[static_cast<size_t>(team.threeFour ? D1 : D0)];
    for (size_t place = 0; place < kSimUnitSize; ++place) {
        const SimPlayer& player = team.substitutes[place].id != kNoPlayer ? team.substitutes[place] : starters[place];
        const SimPlayer* credited = &player;
        for (size_t other = 0; other < kSimUnitSize; ++other) {
            if (other != place && team.substitutes[other].id == player.id)
                credited = &starters[other];
        }
        credit(*credited);
    }
}

void ChangePossession(QuickSimMatch& match)
{
    const int32_t before = match.position;
    match.down = kFirstDown;
    match.distance = kFirstDownDistance;
    std::swap(match.offence, match.defence);
    match.position = -match.position;
    match.redZone = false;
    ScoringRecordReset(match.scoring);
    match.scoring.driveStart = static_cast<int32_t>(before);
}

[[nodiscard]] bool InPlayoffs()
{
    int32_t week = 0;
    int32_t firstPlayoff = 0;
    if (DbExec("select SEWN into ?, SEFP into ? from SEAI"_q, &week, &firstPlayoff) != DbResult::Ok)
        return false;
    return week >= firstPlayoff;
}

DbResult WriteResults(QuickSimMatch& match)
{
    DbResult result = SimFlushPlayerStats(match);
    for (SimTeam& team : match.teams) {
        const int32_t scrimmage = team.passingYards + team.rushingYards;
        TeamCredit<"tspt"_cc>(team, team.possessionSeconds);
        TeamCredit<"tsop"_cc>(team, team.passingYards);
        TeamCredit<"tsor"_cc>(team, team.rushingYards);
        TeamCredit<"tsoy"_cc>(team, scrimmage);
        TeamCredit<"tsTy"_cc>(team, scrimmage + team.returnYards);
        const DbResult flushed = SimFlushTeamStats(team);
        result = result == DbResult::Ok ? flushed : result;
    }
    const DbResult game = DbExec("update GINF set GHSC = ?, GASC = ?, GQTR = ?, GFOT = ?"_q, match.teams[0].score,
                                 match.teams[1].score, kGameOverQuarter, match.overtime ? 1 : 0);
    return result == DbResult::Ok ? game : result;
}

}  // namespace

void QuickSimSetStepHook(std::function<void()> hook)
{
    driver.stepHook = std::move(hook);
}

std::unique_ptr<QuickSimMatch, void (*)(QuickSimMatch*)> QuickSimCreate()
{
    std::unique_ptr<QuickSimMatch, void (*)(QuickSimMatch*)> match(nullptr, DeleteMatch);
    if (!QuickSimRandomReady())
        return match;
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    int32_t gameNumber = 0;
    if (DbExec("select GHTG into ?, GATG into ?, SGNM into ? from GINF"_q, &home, &away, &gameNumber) != DbResult::Ok)
        return match;
    match.reset(new QuickSimMatch{});
    match->gameNumber = gameNumber;
    match->ownerMode = GetGameSetting(Setting::OwnerMode) != 0;
    SimNote(*match, DepthCursorOpen(home, away, kMatchDepth.depth));
    SimNote(*match, SimBuildTeam(*match, home, 0));
    SimNote(*match, SimBuildTeam(*match, away, 1));
    SimBuildPickTables(*match);
    match->redZone = false;
    match->periodLength = kPeriodSeconds;
    match->period = 1;
    match->clock = kPeriodSeconds;
    match->position = kKickoffSpot;
    match->play = SimPlay::Kickoff;
    match->down = kFirstDown;
    match->distance = kFirstDownDistance;
    ScoringRecordReset(match->scoring);
    match->penalties = GetGameSetting(kPenaltiesSetting) != 0;
    const auto kicking = static_cast<size_t>(SimRand(2));
    match->offence = kicking;
    match->defence = kicking ^ 1;
    match->nextKicker = kicking;
    return match;
}

bool QuickSimGame(QuickSimMatch& match)
{
    return SimGameStep(match);
}

bool SimGameStep(QuickSimMatch& match)
{
    if (match.Stage() == SimStage::GameOver)
        return true;
    pending::SimInjuryCountRoll();
    for (;;) {
        SimCallPlay(match);
        CreditOnField(match, 0);
        CreditOnField(match, 1);
        SimResolvePlay(match);
        const bool returnFollows =
            match.down >= kTurnover && match.play >= SimPlay::FumbleReturn && match.play <= SimPlay::PuntReturn;
        SimPeriodEnd(match);
        if (match.Stage() == SimStage::GameOver)
            break;
        if (match.down >= kTurnover)
            ChangePossession(match);
        if (!returnFollows)
            break;
    }
    return match.Stage() == SimStage::GameOver;
}

void SimPeriodEnd(QuickSimMatch& match)
{
    const bool heldOpen = match.play == SimPlay::Try || match.play == SimPlay::InterceptionReturn ||
                          match.play == SimPlay::KickoffReturn || match.play == SimPlay::PuntReturn;
    const bool overtimeDecided =
        match.period == kOvertimePeriod && match.teams[0].periodPoints != match.teams[1].periodPoints;
    if (!((match.clock <= 0 && !heldOpen) || overtimeDecided))
        return;
    SimNote(match, pending::SimInjuriesAdvance(match.period == 2));
    WeekType weekType = WeekType::Preseason;
    if (GetGameModeType() == GameModeType::Franchise) {
        weekType = GetSeasonWeekType();
        if (match.period == 2 && (weekType == WeekType::Preseason || weekType == WeekType::AllStar)) {
            for (const SimTeam& team : match.teams)
                SimNote(match, DepthChartRotate(team.id, kMatchDepth));
        }
    }
    for (SimTeam& team : match.teams)
        SimNote(match, SimFillUnits(team));
    SimClearSubstitutes(match);

    SimTeam& home = match.teams[0];
    SimTeam& away = match.teams[1];
    SimNote(match, DbExec("insert into TWQS set SGNM = ?, GQTR = ?, GHSC = ?, GASC = ?"_q, match.gameNumber,
                          match.period, home.periodPoints, away.periodPoints));
    const auto periodIndex = static_cast<size_t>(match.period - 1);
    match.periodPoints[periodIndex] = {home.periodPoints, away.periodPoints};
    for (SimTeam& team : match.teams) {
        team.score += team.periodPoints;
        team.periodPoints = 0;
    }
    match.clock = match.periodLength;

    bool overtime = false;
    if (home.score == away.score) {
        if (match.period == 4)
            overtime = weekType != WeekType::Preseason;
        else if (match.period == kOvertimePeriod)
            overtime = InPlayoffs();
    }
    if (match.period < kOvertimePeriod)
        ++match.period;
    ++match.stage;
    if (overtime) {
        match.period = kOvertimePeriod;
        match.stage = kOvertimeStage;
        match.overtime = true;
    }
    const SimStage next = match.Stage();
    if (next == SimStage::SecondHalfKickoff || next == SimStage::OvertimeKickoff || next == SimStage::GameOver) {
        match.offence = match.nextKicker;
        match.defence = match.offence ^ 1;
        match.position = kKickoffSpot;
        match.play = SimPlay::Kickoff;
        match.down = kFirstDown;
        match.redZone = false;
    }
}

DbResult QuickSimFinish(QuickSimMatch* match)
{
    if (!match)
        return DbResult::Ok;
    std::unique_ptr<QuickSimMatch> owned(match);
    DepthCursorClose();
    const DbResult written = WriteResults(*owned);
    return owned->failure != DbResult::Ok ? owned->failure : written;
}

DbResult QuickSimDriver()
{
    auto match = QuickSimCreate();
    if (!match)
        return DbResult::Ok;
    while (!QuickSimGame(*match)) {
        if (driver.stepHook)
            driver.stepHook();
    }
    return QuickSimFinish(match.release());
}

void QuickSimInjuryRoll(QuickSimMatch& match, size_t team, PlayerId player, Position slot, bool likely)
{
    using enum Position;
    const int32_t bound = likely ? 6 : 2;
    if (SimRand(100) >= bound)
        return;
    int32_t severity = 12;
    switch (slot) {
    case HB:
    case FB:
    case ThirdDownBack:
        severity = 7;
        break;
    case LT:
    case LG:
    case C:
    case RG:
    case RT:
    case K:
    case P:
        severity = 10;
        break;
    case KR:
    case PR:
        severity = 22;
        break;
    default:
        break;
    }
    SimPlayer record{.id = player, .slot = slot};
    SimInjuryCheck(match, match.teams[team], record, severity);
}

}  // namespace franchise
