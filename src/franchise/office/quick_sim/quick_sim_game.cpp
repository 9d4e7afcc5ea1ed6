// The simulated game from the opening kickoff to the final whistle: steps, period ends, overtime, and the writing of
// the results.
#include "franchise/data/game_state.h"
#include "franchise/data/settings/settings.h"
#include "franchise/office/quick_sim/quick_sim.h"
#include "franchise/office/quick_sim/quick_sim_state.h"
#include "franchise/personnel/injuries/match_injuries.h"
#include "franchise/records/roster/depth_chart.h"
#include "franchise/records/roster/lineup.h"

namespace franchise {

namespace {

using enum QuickSimUnit;

/// Setting EPPN: whether flags are thrown.
constexpr auto kPenaltiesSetting = static_cast<Setting>(78);
// Written to GQTR when the results are stored, whether the game took four periods or went to
// overtime.
constexpr int32_t kGameOverQuarter = 6;

// Indexed by the numeric value of the play kind, so the order must follow the first five kinds.
// Kinds beyond them, such as the returns, credit nobody in QuickSimCreditPlayers.
constexpr std::array<QuickSimUnit, 5> kQuickSimOffenseUnit{O4, O2, O1, O0, O3};

struct DriverState {
    std::function<void()> stepHook;
};
DriverState driver;

void DeleteMatch(QuickSimMatch* match)
{
    delete match;
}

// Credits one team's eleven for the play that was just called. It must run between
// QuickSimCallPlay and QuickSimResolvePlay, because resolving overwrites match.play with what
// comes next.
void QuickSimCreditPlayers(QuickSimMatch& match, size_t index)
{
    const auto kind = static_cast<size_t>(match.play);
    if (kind >= kQuickSimOffenseUnit.size())
        return;
    const bool scrimmage = match.play == QuickSimPlayKind::Pass || match.play == QuickSimPlayKind::Run;
    QuickSimTeam& team = match.teams[index];
    const auto credit = [&](const QuickSimPlayer& player) {
        Credit<"ggmP"_cc>(match, player);
        if (scrimmage)
            Credit<"ggdp"_cc>(match, player);
    };
    if (index == match.offence) {
        for (const QuickSimPlayer& player : team.units[static_cast<size_t>(kQuickSimOffenseUnit[kind])])
            credit(player);
        return;
    }
    const auto& starters = team.units[static_cast<size_t>(team.threeFour ? D1 : D0)];
    for (size_t place = 0; place < kSimUnitSize; ++place) {
        const QuickSimPlayer& player =
            team.substitutes[place].id != kNoPlayer ? team.substitutes[place] : starters[place];
        const QuickSimPlayer* credited = &player;
        // Keeps a starter who also fills in elsewhere from being credited twice. If the starter of
        // place 3 substitutes at place 7, place 7 credits him and place 3 credits the starter of
        // place 7 instead.
        for (size_t other = 0; other < kSimUnitSize; ++other) {
            if (other != place && team.substitutes[other].id == player.id)
                credited = &starters[other];
        }
        credit(*credited);
    }
}

// Positions count yards from midfield and fall toward the goal that the offence attacks, so a
// change of sides is a change of sign: 20 for one team is -20 for the other. The drive start keeps
// the old sign, and is written after the reset so that it stands whatever the reset clears.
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
    // A failed read counts as no playoffs, so a tied overtime then ends the game instead of
    // starting another.
    if (DbExec("select SEWN into ?, SEFP into ? from SEAI"_q, &week, &firstPlayoff) != DbResult::Ok)
        return false;
    return week >= firstPlayoff;
}

// Goes through all the writes even after one has failed and returns the first failure. The yard
// totals are credited before the flush that stores them: 220 passing, 90 rushing and 60 return
// yards put 310 in tsoy and 370 in tsTy.
DbResult WriteResults(QuickSimMatch& match)
{
    DbResult result = FlushPlayerStats(match);
    for (QuickSimTeam& team : match.teams) {
        const int32_t scrimmage = team.passingYards + team.rushingYards;
        TeamCredit<"tspt"_cc>(team, team.possessionSeconds);
        TeamCredit<"tsop"_cc>(team, team.passingYards);
        TeamCredit<"tsor"_cc>(team, team.rushingYards);
        TeamCredit<"tsoy"_cc>(team, scrimmage);
        TeamCredit<"tsTy"_cc>(team, scrimmage + team.returnYards);
        const DbResult flushed = FlushTeamStats(team);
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

std::unique_ptr<QuickSimMatch, void (*)(QuickSimMatch*)> QuickSimCreate(DbResult& failure)
{
    // The deleter only frees the memory. The depth cursor opened below is closed by
    // QuickSimFinish, so a game that was created has to end there.
    std::unique_ptr<QuickSimMatch, void (*)(QuickSimMatch*)> match(nullptr, DeleteMatch);
    failure = DbResult::Ok;
    if (!QuickSimRandomReady()) {
        // Every draw of a game comes from this stream; without it no game can be played.
        failure = DbResult::ResourceMissing;
        return match;
    }
    TeamId home = kNoTeam;
    TeamId away = kNoTeam;
    int32_t gameNumber = 0;
    failure = DbExec("select GHTG into ?, GATG into ?, SGNM into ? from GINF"_q, &home, &away, &gameNumber);
    if (failure != DbResult::Ok)
        return match;
    if (home == kNoTeam || away == kNoTeam) {
        failure = DbResult::BadArgument;
        return match;
    }
    QuickSimForgetRatings();
    match.reset(new QuickSimMatch{});
    match->injuryFactor = SimDifficultyFactor();
    match->gameNumber = gameNumber;
    match->ownerMode = GetGameSetting(Setting::OwnerMode) != 0;
    // From here on a failure no longer stops the setup: it goes to QuickSimNote, and the caller
    // still gets a match.
    QuickSimNote(*match, DepthCursorOpen(home, away, kMatchDepth.depth));
    QuickSimNote(*match, QuickSimBuildTeam(*match, home, 0));
    QuickSimNote(*match, QuickSimBuildTeam(*match, away, 1));
    QuickSimBuildPickTables(*match);
    match->redZone = false;
    match->periodLength = kPeriodSeconds;
    match->period = 1;
    match->clock = kPeriodSeconds;
    match->position = kKickoffSpot;
    match->play = QuickSimPlayKind::Kickoff;
    match->down = kFirstDown;
    match->distance = kFirstDownDistance;
    ScoringRecordReset(match->scoring);
    match->penalties = GetGameSetting(kPenaltiesSetting) != 0;
    const auto kicking = static_cast<size_t>(QuickSimRand(2));
    match->offence = kicking;
    match->defence = kicking ^ 1;
    // SetUpHalfKickoff reads this and flips it at each kickoff that opens a half or overtime. If
    // team 1 opens the game, team 0 kicks after half time and team 1 kicks in overtime.
    match->nextKicker = kicking;
    return match;
}

bool QuickSimGame(QuickSimMatch& match)
{
    if (match.Stage() == QuickSimStage::GameOver)
        return true;
    InjPlayEnd();
    for (;;) {
        QuickSimCallPlay(match);
        QuickSimCreditPlayers(match, 0);
        QuickSimCreditPlayers(match, 1);
        QuickSimResolvePlay(match);
        // Read before the period end and the possession change, since both can reset the down.
        // While a return follows, the loop goes round again, so a kickoff and its return make one
        // step for the caller.
        const bool returnFollows = match.down >= kTurnover && match.play >= QuickSimPlayKind::FumbleReturn &&
                                   match.play <= QuickSimPlayKind::PuntReturn;
        QuickSimPeriodEnd(match);
        if (match.Stage() == QuickSimStage::GameOver)
            break;
        if (match.down >= kTurnover)
            ChangePossession(match);
        if (!returnFollows)
            break;
    }
    return match.Stage() == QuickSimStage::GameOver;
}

void QuickSimPeriodEnd(QuickSimMatch& match)
{
    // With the clock at zero, a try or one of these three returns is still played before the
    // period closes.
    const bool heldOpen = match.play == QuickSimPlayKind::Try || match.play == QuickSimPlayKind::InterceptionReturn ||
                          match.play == QuickSimPlayKind::KickoffReturn || match.play == QuickSimPlayKind::PuntReturn;
    // Overtime ends on the first score, with time left on the clock and before a try is played.
    const bool overtimeDecided =
        match.period == kOvertimePeriod && match.teams[0].periodPoints != match.teams[1].periodPoints;
    if (!((match.clock <= 0 && !heldOpen) || overtimeDecided))
        return;
    QuickSimNote(match, InjAdvance(match.period == 2 ? InjuryStage::HalfTime : InjuryStage::Quarter));
    // Outside Franchise mode this default stays, and a game tied after four periods then ends
    // without overtime.
    WeekType weekType = WeekType::Preseason;
    if (GetGameModeType() == GameModeType::Franchise) {
        weekType = GetSeasonWeekType();
        if (match.period == 2 && (weekType == WeekType::Preseason || weekType == WeekType::AllStar)) {
            for (const QuickSimTeam& team : match.teams)
                QuickSimNote(match, DepthChartRotate(team.id, kMatchDepth));
        }
    }
    QuickSimNote(match, SetupSimRosters(match));
    ResetSimFormations(match);

    QuickSimTeam& home = match.teams[0];
    QuickSimTeam& away = match.teams[1];
    QuickSimNote(match, DbExec("insert into TWQS set SGNM = ?, GQTR = ?, GHSC = ?, GASC = ?"_q, match.gameNumber,
                               match.period, home.periodPoints, away.periodPoints));
    const auto periodIndex = static_cast<size_t>(match.period - 1);
    match.periodPoints[periodIndex] = {home.periodPoints, away.periodPoints};
    // Score grows only here, and the points of the running period sit in periodPoints until then.
    // The period's row and array entry must be written before this clears them, and the tie test
    // below needs the totals that it makes.
    for (QuickSimTeam& team : match.teams) {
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
    const QuickSimStage next = match.Stage();
    if (next == QuickSimStage::SecondHalfKickoff || next == QuickSimStage::OvertimeKickoff ||
        next == QuickSimStage::GameOver) {
        // nextKicker is not flipped here, because SetUpHalfKickoff reads it again on the next call
        // and flips it then. The ends of the first and third periods skip this block, so ball,
        // down and spot carry over.
        match.offence = match.nextKicker;
        match.defence = match.offence ^ 1;
        match.position = kKickoffSpot;
        match.play = QuickSimPlayKind::Kickoff;
        match.down = kFirstDown;
        match.redZone = false;
    }
}

DbResult QuickSimFinish(QuickSimMatch* match)
{
    if (!match)
        return DbResult::Ok;
    // Takes ownership, so the memory is freed on each way out. A failure noted during play comes
    // before one from the writing.
    std::unique_ptr<QuickSimMatch> owned(match);
    DepthCursorClose();
    const DbResult written = WriteResults(*owned);
    return owned->failure != DbResult::Ok ? owned->failure : written;
}

DbResult QuickSimDriver()
{
    DbResult failure = DbResult::Ok;
    auto match = QuickSimCreate(failure);
    if (!match)
        return failure;
    // The hook runs between steps and not after the last one. Releasing the pointer below hands
    // the match to QuickSimFinish, which would otherwise free it a second time.
    while (!QuickSimGame(*match)) {
        if (driver.stepHook)
            driver.stepHook();
    }
    return QuickSimFinish(match.release());
}

void QuickSimInjuryRoll(QuickSimMatch& match, size_t team, PlayerId player, Position slot, bool likely)
{
    using enum Position;
    // Six rolls in 100, or two, go on to the injury check. There the severity is set against a
    // draw of 0 to 255, so 22 for a returner is about 9 in 100 for each round of that check.
    const int32_t bound = likely ? 6 : 2;
    if (QuickSimRand(100) >= bound)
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
    QuickSimPlayer record{.id = player, .slot = slot};
    QuickSimInjuryCheck(match, match.teams[team], record, severity);
}

}  // namespace franchise
