// The clock of a match as its phases drive it: the seconds of the live play and between plays, the two-minute
// warning, a timeout's stoppage, the end of regulation with a tie, and the quarter length of the game option.
#include "match/flow/phases/live_play.h"

#include "match/engine/players/player_flags.h"
#include "match/flow/phases/breaks.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/setup/game_options.h"
#include "match/world/ball/ball.h"
#include "match/world/events/event_list.h"

#include "../match_fixture.h"
#include "pending/match.h"

namespace match {
namespace {

class GameClockRules : public MatchFlowFixture {
protected:
    /// Puts the match into a phase without the phase's own work: the clock's rules read only its code.
    static void InPhase(PlayPhase phase) { SetPlayPhase(0, phase); }

    static void Frames(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            ClockTick(2);
    }

    static void StartQuarter(int32_t quarter, int32_t seconds)
    {
        ClockSetQuarter(quarter);
        ClockSetTimer(ClockTimer::GameClock, seconds);
        ClockStartTimer(ClockTimer::GameClock, 0);
    }
};

TEST_F(GameClockRules, ThreeSecondsAre180StepsLiveAnd201BetweenPlays)
{
    StartQuarter(1, 600);
    InPhase(PlayPhase::DuringPlay);
    Frames(89);
    EXPECT_EQ(ClockTimerCount(ClockTimer::GameClock), 598) << "the third second is not over after 178 steps";
    Frames(1);
    EXPECT_EQ(ClockTimerCount(ClockTimer::GameClock), 597);
    InPhase(PlayPhase::PlayCall);
    // The second under way ends after its full tick; the next two last 67 steps each.
    Frames(30);
    EXPECT_EQ(ClockTimerCount(ClockTimer::GameClock), 596);
    ClockTick(133);
    EXPECT_EQ(ClockTimerCount(ClockTimer::GameClock), 595) << "two seconds of 60 steps would have passed";
    ClockTick(1);
    EXPECT_EQ(ClockTimerCount(ClockTimer::GameClock), 594);
}

TEST_F(GameClockRules, TheQuarterLengthComesFromTheGameOption)
{
    EXPECT_EQ(QuarterLengthFromOption(14), 900);
    EXPECT_EQ(QuarterLengthFromOption(0), 60);
    // The clock module reads the option cache once it is filled, and the option's default before.
    OptgTableBuild();
    OptgSet(0, 4);
    EXPECT_EQ(ClockModuleQuarterLength(), 300);
    OptgReadyClear();
    EXPECT_EQ(ClockModuleQuarterLength(), 900);
    // A quarter of the option's length reaches the two-minute warning, which a 120-second quarter starts inside of.
    EXPECT_EQ(ClockTimerLength(ClockTimer::GameClock), 900);
    ClockSetQuarter(1);
    InPhase(PlayPhase::PostPlay);
    QuarterChange();
    EXPECT_EQ(ClockTimerCount(ClockTimer::GameClock), 900);
    EXPECT_FALSE(ClockRunoffHas(RunoffBit::WarningGiven)) << "the second quarter's warning is still to come";
}

TEST_F(GameClockRules, TheTwoMinuteWarningComesOnceAHalf)
{
    StartQuarter(2, 125);
    InPhase(PlayPhase::PlayCall);
    Frames(300);
    EXPECT_TRUE(ClockRunoffHas(RunoffBit::WarningGiven));
    EXPECT_FALSE(ClockTimerIsRunning(ClockTimer::GameClock));
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::PostPlay) << "the warning stops the play";
    const int32_t left = ClockTimerCount(ClockTimer::GameClock);
    EXPECT_LE(left, 120);
    InPhase(PlayPhase::PlayCall);
    ClockStartTimer(ClockTimer::GameClock, 0);
    Frames(60);
    EXPECT_TRUE(ClockTimerIsRunning(ClockTimer::GameClock)) << "no second warning in the half";
    // A new half starts without it; the third quarter has none, the fourth has its own.
    ClockRunoffClearFlags(static_cast<uint32_t>(RunoffBit::WarningGiven) | static_cast<uint32_t>(RunoffBit::KeepTick));
    StartQuarter(3, 100);
    InPhase(PlayPhase::PlayCall);
    Frames(60);
    EXPECT_FALSE(ClockRunoffHas(RunoffBit::WarningGiven));
    StartQuarter(4, 125);
    Frames(300);
    EXPECT_TRUE(ClockRunoffHas(RunoffBit::WarningGiven));
}

TEST_F(GameClockRules, AQuarterThatStartsInsideTwoMinutesHasNoWarning)
{
    InPhase(PlayPhase::PostPlay);
    ClockSetQuarter(1);
    ClockSetQuarterLength(100);
    QuarterChange();
    EXPECT_EQ(ClockQuarter(), 2);
    EXPECT_TRUE(ClockRunoffHas(RunoffBit::WarningGiven));
    EXPECT_TRUE(ClockRunoffHas(RunoffBit::KeepTick));
}

TEST_F(GameClockRules, ATimeoutStopsTheClockForItsStoppage)
{
    StartQuarter(1, 600);
    ClockTimeoutsSet(3, 3);
    InPhase(PlayPhase::PostPlay);
    ASSERT_TRUE(CallTimeout(1));
    EXPECT_EQ(ClockTimeoutsLeft(1), 2);
    EXPECT_TRUE(ClockRunoffHas(RunoffBit::TimeoutCalled));
    (void)TimeoutStart();
    EXPECT_FALSE(ClockTimerIsRunning(ClockTimer::GameClock));
    EXPECT_EQ(ClockTimerCount(ClockTimer::PlayClock), kPlayClockAfterTimeout);
    EXPECT_TRUE(ClockRunoffHas(RunoffBit::TimeoutStoppage));
    EXPECT_FALSE(CanCallTimeout(255)) << "a stoppage of 240 steps runs";
    Frames(120);
    EXPECT_EQ(ClockTimerCount(ClockTimer::GameClock), 600);
}

TEST_F(GameClockRules, TheBallSpottedForTheNextSnapArmsAStoppedPlayClockUnlessATimeoutsStoppageRuns)
{
    if (CurrentBall() == nullptr) {
        ASSERT_TRUE(BallArrayRegister(kBallCount));
    }
    BallRecord& ball = *CurrentBall();
    StartQuarter(1, 600);
    ClockTimeoutsSet(3, 3);
    InPhase(PlayPhase::PostPlay);
    ClockStopTimer(ClockTimer::PlayClock);
    BallSetState(ball, static_cast<int32_t>(BallState::Spotted), 0);
    EXPECT_TRUE(ClockTimerIsRunning(ClockTimer::PlayClock));
    EXPECT_EQ(ClockTimerCount(ClockTimer::PlayClock), kPlayClockNormal);
    // A timeout stops it for its stoppage; a ball spotted meanwhile leaves it stopped, for the ready signal to arm.
    ASSERT_TRUE(CallTimeout(1));
    (void)TimeoutStart();
    ClockStopTimer(ClockTimer::PlayClock);
    BallSetState(ball, static_cast<int32_t>(BallState::Dead), 0);
    BallSetState(ball, static_cast<int32_t>(BallState::Spotted), 0);
    EXPECT_FALSE(ClockTimerIsRunning(ClockTimer::PlayClock));
    ClockResetStoppage();
    ClockRunoffClearFlags(static_cast<uint32_t>(RunoffBit::TimeoutStoppage));
    BallSetState(ball, static_cast<int32_t>(BallState::Dead), 0);
    BallSetState(ball, static_cast<int32_t>(BallState::Spotted), 0);
    EXPECT_TRUE(ClockTimerIsRunning(ClockTimer::PlayClock));
    EXPECT_EQ(ClockTimerCount(ClockTimer::PlayClock), kPlayClockAfterTimeout);
}

TEST_F(GameClockRules, AnInjuryStopsTheRunningClockUntilTheReadySignalOnceAPlayAndNeverInADrill)
{
    StartQuarter(1, 600);
    InPhase(PlayPhase::DuringPlay);
    InjuryClockStop();
    EXPECT_FALSE(ClockTimerIsRunning(ClockTimer::GameClock));
    InPhase(PlayPhase::PrePlay);
    ClockAtReady();
    EXPECT_TRUE(ClockTimerIsRunning(ClockTimer::GameClock)) << "the ready signal ends the injury's stoppage";
    // A play whose end stops the clock until the snap keeps it stopped, injury or not.
    ClockStopTimer(ClockTimer::GameClock);
    ClockRunoffSetFlags(static_cast<uint32_t>(RunoffBit::StoppedUntilSnap));
    ClockAtReady();
    EXPECT_FALSE(ClockTimerIsRunning(ClockTimer::GameClock));
    ClockRunoffClearFlags(static_cast<uint32_t>(RunoffBit::StoppedUntilSnap));
    // Started again within the play (as by a rule of its own), a second injury of the same play does not stop it.
    ClockStartTimer(ClockTimer::GameClock, 0);
    InjuryClockStop();
    EXPECT_TRUE(ClockTimerIsRunning(ClockTimer::GameClock)) << "once a play";
    InjuryClockReset();
    InjuryClockStop();
    EXPECT_FALSE(ClockTimerIsRunning(ClockTimer::GameClock)) << "the next play's injury";

    InjuryClockReset();
    ClockStartTimer(ClockTimer::GameClock, 0);
    pending::SetActivePracticeDrill(1);
    InjuryClockStop();
    pending::SetActivePracticeDrill(0);
    EXPECT_TRUE(ClockTimerIsRunning(ClockTimer::GameClock)) << "a drill keeps its own clock";
}

TEST_F(GameClockRules, ASideWithoutTimeoutsCannotCallOne)
{
    ClockTimeoutsSet(0, 1);
    EXPECT_FALSE(CallTimeout(0));
    EXPECT_TRUE(CallTimeout(1));
    EXPECT_FALSE(CallTimeout(1));
}

TEST_F(GameClockRules, ATieAfterTheFourthQuarterGoesToOvertime)
{
    InPhase(PlayPhase::PostPlay);
    ClockSetQuarter(4);
    ScrimSetScore(0, 17, ScoreNotify::No);
    ScrimSetScore(1, 17, ScoreNotify::No);
    QuarterChange();
    EXPECT_EQ(ClockQuarter(), kQuarterOvertime);
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::Break);
    EXPECT_TRUE(ClockRunoffHas(RunoffBit::OvertimeMark)) << "overtime starts with its own toss and kick-off";
    EXPECT_EQ(ClockTimerCount(ClockTimer::GameClock), ClockTimerLength(ClockTimer::GameClock));
}

TEST_F(GameClockRules, AnyOtherScoreEndsTheGameAfterTheFourthQuarter)
{
    InPhase(PlayPhase::PostPlay);
    ClockSetQuarter(4);
    ScrimSetScore(0, 20, ScoreNotify::No);
    ScrimSetScore(1, 17, ScoreNotify::No);
    QuarterChange();
    EXPECT_EQ(ClockQuarter(), kQuarterGameOver);
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::GameEnd);
}

TEST_F(GameClockRules, AScoreInOvertimeEndsItAtOnce)
{
    StartQuarter(kQuarterOvertime, 600);
    InPhase(PlayPhase::DuringPlay);
    ScrimSetScore(0, 23, ScoreNotify::No);
    ScrimSetScore(1, 20, ScoreNotify::No);
    EXPECT_NE(ClockAdvance(2) & kClockGameOut, 0);
}

// What each way a play ends does to the clock: the play's events stop it until the snap, let it start again at the
// ready signal, or leave it running, by the quarter and the time left.
TEST_F(GameClockRules, APlaysEndStopsTheClockOrRestartsItAtTheReadySignalByItsKindAndTheTimeLeft)
{
    constexpr EntityHandle kCarrier = 0x0101;
    enum class After { Runs, RestartsAtReady, StoppedUntilSnap };
    struct Case {
        const char* name;
        int32_t quarter;
        int32_t secondsLeft;
        EventCode end;
        EntityHandle subject;
        After after;
    };
    const Case cases[] = {
        {"a tackle in bounds", 1, 600, EventCode::Tackled, kCarrier, After::Runs},
        {"a tackle in bounds late in the game", 4, 60, EventCode::Tackled, kCarrier, After::Runs},
        {"an incompletion", 1, 600, EventCode::Incomplete, kNoEntity, After::StoppedUntilSnap},
        {"an interception", 3, 600, EventCode::Interception, kNoEntity, After::StoppedUntilSnap},
        {"a kick-off fielded", 1, 900, EventCode::KickOffGained, kNoEntity, After::StoppedUntilSnap},
        {"a punt downed", 3, 400, EventCode::PuntDowned, kNoEntity, After::StoppedUntilSnap},
        {"the carrier out of bounds early", 1, 600, EventCode::BallDead, kCarrier, After::RestartsAtReady},
        {"the carrier out of bounds before the warning", 2, 300, EventCode::BallDead, kCarrier, After::RestartsAtReady},
        {"the carrier out of bounds after the warning", 2, 100, EventCode::BallDead, kCarrier, After::StoppedUntilSnap},
        {"the carrier out of bounds with six minutes left", 4, 360, EventCode::BallDead, kCarrier,
         After::RestartsAtReady},
        {"the carrier out of bounds with four minutes left", 4, 240, EventCode::BallDead, kCarrier,
         After::StoppedUntilSnap},
        {"a loose ball out of bounds", 1, 600, EventCode::BallDead, kNoEntity, After::StoppedUntilSnap},
    };
    ASSERT_TRUE(IGStateCreateList());
    RulesSetDown(2);
    for (const Case& c : cases) {
        ClockRunoffClearFlags(~0u);
        IGStateClearEvents();
        StartQuarter(c.quarter, c.secondsLeft);
        InPhase(PlayPhase::DuringPlay);
        IGStatePostAt(static_cast<uint16_t>(EventCode::Snap), nullptr, 0, 0, kNoEntity);
        IGStatePostAt(static_cast<uint16_t>(c.end), nullptr, 0, 0, c.subject);
        ClockStopRulesFromEvents();
        EXPECT_EQ(ClockTimerIsRunning(ClockTimer::GameClock), c.after == After::Runs) << c.name << ", after the play";
        EXPECT_FALSE(ClockTimerIsRunning(ClockTimer::PlayClock)) << c.name;
        InPhase(PlayPhase::PrePlay);
        ClockAtReady();
        EXPECT_EQ(ClockTimerIsRunning(ClockTimer::GameClock), c.after != After::StoppedUntilSnap)
            << c.name << ", at the ready signal";
        EXPECT_EQ(ClockTimerCount(ClockTimer::PlayClock), kPlayClockNormal) << c.name;
    }
    IGStateFreeList();
}

// Between the plays of two computers the clock runs on as it would while the teams huddle, with the accelerated
// clock's option: 15 seconds off a running clock and the play clock at 25, nothing off a stopped one, and no run-off
// inside the last two minutes of a half.
TEST_F(GameClockRules, TheComputersRunOffTakesFifteenSecondsOffARunningClockBetweenPlays)
{
    struct Case {
        const char* name;
        uint16_t option;
        int32_t quarter;
        int32_t secondsLeft;
        bool running;
        int32_t afterwards;
        int32_t playClock;
    };
    const Case cases[] = {
        {"a running clock", 1, 1, 600, true, 585, kPlayClockRunoff},
        {"a running clock with 14 seconds left in the first quarter", 1, 1, 14, true, 1, kPlayClockRunoff},
        {"a running clock inside the last two minutes of the half", 1, 2, 100, true, 100, kPlayClockNormal},
        {"a stopped clock", 1, 3, 600, false, 600, kPlayClockRunoff},
        {"without the option", 0, 1, 600, true, 600, kPlayClockNormal},
    };
    for (const Case& c : cases) {
        OptgSet(kAcceleratedClockOption, c.option);
        StartQuarter(c.quarter, c.secondsLeft);
        if (!c.running)
            ClockStopTimer(ClockTimer::GameClock);
        ClockSetTimer(ClockTimer::PlayClock, kPlayClockNormal);
        InPhase(PlayPhase::PostPlay);
        InPhase(PlayPhase::PlayCall);
        EXPECT_EQ(ClockTimerCount(ClockTimer::GameClock), c.afterwards) << c.name;
        EXPECT_EQ(ClockTimerCount(ClockTimer::PlayClock), c.playClock) << c.name;
    }
    OptgSet(kAcceleratedClockOption, 0);
}

// The play call starts the play clock where it stopped, but one that ran out before the snap starts afresh: at 0 it
// would never run out again, and the offense never snapped.
TEST_F(GameClockRules, ThePlayCallStartsAPlayClockThatRanOutAfresh)
{
    RulesSetDown(2);
    for (const int32_t stoppedAt : {0, 23}) {
        ClockSetTimer(ClockTimer::PlayClock, stoppedAt);
        ClockStopTimer(ClockTimer::PlayClock);
        InPhase(PlayPhase::PostPlay);
        InPhase(PlayPhase::PlayCall);
        EXPECT_TRUE(ClockTimerIsRunning(ClockTimer::PlayClock)) << "stopped at " << stoppedAt;
        EXPECT_EQ(ClockTimerCount(ClockTimer::PlayClock), stoppedAt == 0 ? kPlayClockNormal : stoppedAt);
    }
}

// The next play starts from the players' per-play reset, whether the play call comes next or a hurry-up goes
// straight to the line: a player taken down is on his feet in his flags, and his contact record is his still.
TEST_F(GameClockRules, ThePostPlayLeavesEveryPlayerResetForTheNextPlay)
{
    ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
    FieldPlayer& kneeler = *PlayerRecordAt(0, 0);
    kneeler.flags |= kPlayerDown;
    kneeler.engagement.state = 3;
    kneeler.contact.word = 0x00050000;
    InPhase(PlayPhase::PostPlay);
    InPhase(PlayPhase::PlayCall);
    EXPECT_EQ(kneeler.flags & kPlayerDown, 0u) << "he stays down into the next play";
    EXPECT_EQ(kneeler.engagement.state, 0);
    EXPECT_EQ(kneeler.contact.word, 0x00050000u);
    ForgetPlayers();
}

TEST_F(GameClockRules, TheElapsedTimeWrapsAfterADay)
{
    ClockSetTimer(ClockTimer::Elapsed, 86399);
    ClockStartTimer(ClockTimer::Elapsed, 0);
    ClockTimerCountSteps(ClockTimer::Elapsed, 60, ClockPhase::InPlay);
    EXPECT_EQ(ClockTimerCount(ClockTimer::Elapsed), 0);
}

}  // namespace
}  // namespace match

namespace match {
namespace {

using QuarterEnds = MatchFlowFixture;

TEST_F(QuarterEnds, AQuarterWhoseClockRunsOutGoesToItsBreakAndTheNextQuarter)
{
    // The clock ran out during the play; the quarter ends once the play is over.
    ClockSetQuarter(1);
    ClockSetTimer(ClockTimer::GameClock, 0);
    ClockStartTimer(ClockTimer::GameClock, 0);
    SetPlayPhase(0, PlayPhase::PostPlay);
    PostPlayHurryCheck();
    EXPECT_EQ(ClockMode(), 0) << "the scoreboard shows the quarter's time";
    for (int32_t frame = 0; frame < 200 && CurrentPlayPhase() == PlayPhase::PostPlay; ++frame)
        (void)UpdatePlayPhaseFrame(2);
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::Break);
    EXPECT_EQ(ClockQuarter(), 2);
    EXPECT_EQ(ClockTimerCount(ClockTimer::GameClock), ClockTimerLength(ClockTimer::GameClock));
    EXPECT_EQ(ClockMode(), 1) << "and the break's through the break";
}

TEST_F(QuarterEnds, TheFourthQuarterRunningOutWithALeadEndsTheGame)
{
    ClockSetQuarter(4);
    ScrimSetScore(0, 10, ScoreNotify::No);
    ClockSetTimer(ClockTimer::GameClock, 0);
    ClockStartTimer(ClockTimer::GameClock, 0);
    ClockRunoffSetFlags(static_cast<uint32_t>(RunoffBit::WarningGiven));
    SetPlayPhase(0, PlayPhase::PostPlay);
    PostPlayHurryCheck();
    for (int32_t frame = 0; frame < 200 && CurrentPlayPhase() == PlayPhase::PostPlay; ++frame)
        (void)UpdatePlayPhaseFrame(2);
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::GameEnd);
    EXPECT_EQ(ClockQuarter(), kQuarterGameOver);
    EXPECT_EQ(ClockMode(), 2) << "no time once the game is over";
    for (int32_t frame = 0; frame < 20 && CurrentPlayPhase() == PlayPhase::GameEnd; ++frame)
        (void)UpdatePlayPhaseFrame(2);
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::None) << "the game's end tears the match down";
}

TEST_F(QuarterEnds, ATiedFourthQuarterRunningOutGoesThroughItsBreakToOvertime)
{
    ClockSetQuarter(4);
    ScrimSetScore(0, 10, ScoreNotify::No);
    ScrimSetScore(1, 10, ScoreNotify::No);
    ClockSetTimer(ClockTimer::GameClock, 0);
    ClockStartTimer(ClockTimer::GameClock, 0);
    ClockRunoffSetFlags(static_cast<uint32_t>(RunoffBit::WarningGiven));
    SetPlayPhase(0, PlayPhase::PostPlay);
    PostPlayHurryCheck();
    for (int32_t frame = 0; frame < 200 && CurrentPlayPhase() == PlayPhase::PostPlay; ++frame)
        (void)UpdatePlayPhaseFrame(2);
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::Break);
    EXPECT_EQ(ClockQuarter(), kQuarterOvertime);
    EXPECT_EQ(ClockTimerCount(ClockTimer::GameClock), ClockTimerLength(ClockTimer::GameClock));
    for (int32_t frame = 0; frame < 3000 && CurrentPlayPhase() == PlayPhase::Break; ++frame)
        (void)UpdatePlayPhaseFrame(2);
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::OvertimeSetup) << "overtime starts with its own toss and kick-off";
}

}  // namespace
}  // namespace match

namespace match {
namespace {

using OvertimeEnds = MatchFlowFixture;

TEST_F(OvertimeEnds, AScoreInOvertimeEndsTheGameOnceThePlayIsOver)
{
    ClockSetQuarter(kQuarterOvertime);
    ClockSetTimer(ClockTimer::GameClock, 400);
    ClockStartTimer(ClockTimer::GameClock, 0);
    ScrimSetScore(1, 3, ScoreNotify::No);
    SetPlayPhase(0, PlayPhase::PostPlay);
    PostPlayHurryCheck();
    for (int32_t frame = 0; frame < 200 && CurrentPlayPhase() == PlayPhase::PostPlay; ++frame)
        (void)UpdatePlayPhaseFrame(2);
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::GameEnd);
    EXPECT_EQ(ClockQuarter(), kQuarterGameOver);
}

}  // namespace
}  // namespace match

namespace match {
namespace {

using WarningBetweenPlays = MatchFlowFixture;

TEST_F(WarningBetweenPlays, TheWarningDuringTheLineUpLeadsToItsBreakAndBack)
{
    ClockSetQuarter(2);
    ClockSetTimer(ClockTimer::GameClock, 121);
    ClockStartTimer(ClockTimer::GameClock, 0);
    SetPlayPhase(0, PlayPhase::PrePlay);
    std::vector<PlayPhase> seen{PlayPhase::PrePlay};
    for (int32_t frame = 0; frame < 3000 && seen.size() < 5; ++frame) {
        (void)UpdatePlayPhaseFrame(2);
        if (seen.empty() || seen.back() != CurrentPlayPhase())
            seen.push_back(CurrentPlayPhase());
    }
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[1], PlayPhase::PostPlay);
    EXPECT_EQ(seen[2], PlayPhase::Break) << "the warning's stoppage";
    EXPECT_EQ(seen[3], PlayPhase::PlayCall) << "after the warning the next play is called";
    EXPECT_EQ(ClockQuarter(), 2);
    EXPECT_TRUE(ClockRunoffHas(RunoffBit::WarningGiven));
}

}  // namespace
}  // namespace match

namespace match {
namespace {

class QuarterEndBetweenPlays : public MatchFlowFixture {
protected:
    /// Runs the match from the given phase, one second before the quarter's end, until the quarter changes.
    static void RunOutFrom(int32_t quarter, PlayPhase phase)
    {
        ClockSetQuarter(quarter);
        ClockRunoffSetFlags(static_cast<uint32_t>(RunoffBit::WarningGiven));
        RulesSetDown(2);
        // The last play is over and its result applied: the next play may be got ready.
        SetPlayPhase(0, PlayPhase::PostPlay);
        PostPlayHurryCheck();
        SetPlayPhase(0, phase);
        ClockSetTimer(ClockTimer::GameClock, 1);
        ClockStartTimer(ClockTimer::GameClock, 0);
        for (int32_t frame = 0; frame < 3000 && ClockQuarter() == quarter; ++frame)
            (void)UpdatePlayPhaseFrame(2);
        EXPECT_EQ(ClockQuarter(), quarter + 1);
        EXPECT_EQ(CurrentPlayPhase(), PlayPhase::Break);
        EXPECT_EQ(ClockTimerCount(ClockTimer::GameClock), ClockTimerLength(ClockTimer::GameClock));
        EXPECT_FALSE(ClockRunoffHas(RunoffBit::QuarterEndTaken));
    }
};

// The clock may run out between plays, at the line or in the huddle, as the computers' run-off takes its seconds:
// the quarter ends there, through its break, and no further play starts at 0:00.
TEST_F(QuarterEndBetweenPlays, AClockThatRunsOutAtTheLineEndsTheHalf)
{
    RunOutFrom(2, PlayPhase::PrePlay);
}

TEST_F(QuarterEndBetweenPlays, AClockThatRunsOutInTheHuddleEndsTheHalf)
{
    RunOutFrom(2, PlayPhase::PlayCall);
}

// A break that holds the phases (a timeout's) lets no post-play begin: the quarter's end waits for the break's end
// instead of being taken and lost.
TEST_F(QuarterEndBetweenPlays, AClockThatRunsOutDuringABreakEndsTheQuarterAfterIt)
{
    ClockSetQuarter(1);
    SetPlayPhase(0, PlayPhase::PostPlay);
    PostPlayHurryCheck();
    ClockBreakStart();
    ASSERT_TRUE(BreakPending());
    ClockSetTimer(ClockTimer::GameClock, 1);
    ClockStartTimer(ClockTimer::GameClock, 0);
    for (int32_t frame = 0; frame < 6000 && ClockQuarter() == 1; ++frame)
        (void)UpdatePlayPhaseFrame(2);
    EXPECT_EQ(ClockQuarter(), 2);
    EXPECT_FALSE(ClockRunoffHas(RunoffBit::QuarterEndTaken));
}

// A stoppage asked for in the same post-play as the quarter's end (a timeout, a warning) yields to the end.
TEST_F(QuarterEndBetweenPlays, AStoppageAskedForAsTheClockRunsOutYieldsToTheQuarterEnd)
{
    ClockSetQuarter(2);
    ClockRunoffSetFlags(static_cast<uint32_t>(RunoffBit::WarningGiven));
    ClockSetTimer(ClockTimer::GameClock, 0);
    ClockStartTimer(ClockTimer::GameClock, 0);
    SetPlayPhase(0, PlayPhase::PostPlay);
    PostPlayHurryCheck();
    PostPlayTimeoutRequested();
    for (int32_t frame = 0; frame < 6000 && ClockQuarter() == 2; ++frame)
        (void)UpdatePlayPhaseFrame(2);
    EXPECT_EQ(ClockQuarter(), 3);
    EXPECT_FALSE(ClockRunoffHas(RunoffBit::QuarterEndTaken));
}

}  // namespace
}  // namespace match
