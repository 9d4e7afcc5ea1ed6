// Challenges: a computer side challenges a disputed spot, the review overturns it and the snap's situation comes
// back with the corrected spot; a ruling that stands costs a timeout; the counts are kept.
#include "anim/ramp.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/command_tables.h"
#include "match/assign/crew/referee_commands.h"
#include "match/assign/presnap/presnap_motion.h"
#include "match/engine/passing/catch_state.h"
#include "match/engine/players/fatigue.h"
#include "match/flow/phases/breaks.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/records/game_info_copy.h"
#include "match/flow/rules/challenge.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"
#include "match/world/events/play_result.h"
#include "pending/match_flow.h"
#include "pending/match_people.h"

#include "../match_fixture.h"

#include <optional>
#include <string_view>

namespace match {
namespace {

using namespace core::literals;

/// Gives the player a catch layer (his only layer) in that state, at full weight.
void StageCatchLayer(FieldPlayer& player, anim::LayerState state)
{
    // Clearing every layer first leaves the catch as the player's sole animation, so nothing else
    // he was playing can take part in the check. Value and target are both 1, so no fade is under
    // way; a test that wants one restarts the ramp afterwards.
    player.layers = {};
    anim::AnimLayer& layer = player.layers.layers[0];
    layer.animId = static_cast<uint16_t>(kCatchBank);
    layer.state = state;
    layer.ramp.value = layer.ramp.target = 1.0f;
}

/// Hands the current ball to the player with its down byte as given: 0 a ball that is up (the catch made, the
/// carrier on his feet), 1 a catch not yet complete.
void HandBall(FieldPlayer& player, uint32_t downByte = 0)
{
    // The ball changes hands first and the down byte is written last, so the byte asked for is the
    // one that stands, whatever the hand-over itself puts there.
    BallGiveTo(*CurrentBall(), player);
    CurrentBall()->exchangeCode = downByte;
}

// Stages one disputed play and drives the review that follows it. Offense is side 0 throughout, so
// side 1 is the defence and the usual challenger. The numbers are chosen so that every outcome can
// be told apart: snap at the 10 on second down, line to gain at the 20, event at the 14, ruling at
// the 25. A final spot of 14 means overturned, 25 means the ruling stood.
class Challenges : public MatchFlowFixture {
protected:
    /// A play from the offense's 10 whose tackle spot at 14 is recorded as disputable.
    void PlayWithDisputedSpot(int32_t kind)
    {
        // The whole situation is in place before ChallengeOnSnap, because a reversal works from
        // the situation of the snap. Tests that need another quarter or time must set them after
        // this helper, which otherwise puts back the first quarter with 600 on the clock.
        ClockSetQuarter(1);
        ClockSetTimer(ClockTimer::GameClock, 600);
        ClockTimeoutsSet(3, 3);
        ScrimSetOffenseSide(0);
        ScrimSetBallSpot(0, 10);
        RulesSetDown(2);
        ScrimSetLineToGain(20);
        ChallengeOnSnap();
        // The event is recorded inside the live play; the phase moves to PostPlay only afterwards,
        // as it would once the tackle is over.
        SetPlayPhase(0, PlayPhase::DuringPlay);
        RecordChallengeableEvent(kind, nullptr, 1, 14, 0, 10);
        SetPlayPhase(0, PlayPhase::PostPlay);
        // This is the ruling on the field: 25 is past the line to gain at 20, while the recorded
        // 14 is four yards from the snap and short of it.
        ScrimSetBallSpot(0, 25);
    }

    static void Review()
    {
        // Enters the review phase directly, so a challenge has to have been taken beforehand, as
        // ComputerChallengeDue does. The frame limit turns a review that never ends into a failed
        // phase check in the caller instead of an endless loop.
        SetPlayPhase(0, PlayPhase::ChallengeReview);
        for (int32_t frame = 0; frame < 20 && CurrentPlayPhase() == PlayPhase::ChallengeReview; ++frame)
            (void)UpdatePlayPhaseFrame(2);
    }
};

TEST_F(Challenges, TheDefenceChallengesAGainAndTheReviewPutsTheBallBack)
{
    PlayWithDisputedSpot(44);
    EXPECT_EQ(ChallengeEventKind(), 44);
    // The result matches the staged ruling: the 25 lies beyond the line to gain at 20, hence a
    // first down.
    PlayResult result{};
    result.resultType = 1;
    result.spotY = 25;
    result.down = 1;
    // Judges the recorded event against the play's result, so it comes after both exist. Only from
    // here on does the event carry the flag that lets a side challenge it.
    ChallengeAfterPlay(result);
    EXPECT_EQ(ChallengeEventFlags(), static_cast<uint8_t>(ChallengeEventFlag::Challengeable));
    SetPlayPhase(0, PlayPhase::PrePlay);
    // The call is more than a question: when it returns true the challenge has been taken, and the
    // review below depends on that.
    ASSERT_TRUE(ComputerChallengeDue()) << "the defence challenges a positive result at once or at the line-up";
    Review();
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::PostPlay);
    EXPECT_FLOAT_EQ(ScrimBallSpot().y, 14) << "the spot of the event stands instead of the ruling";
    // An overturned ruling still uses up one of the side's challenges; what it spares is the
    // timeout.
    EXPECT_EQ(ChallengesLeft(1), kChallengesPerGame - 1);
    EXPECT_EQ(ClockTimeoutsLeft(1), 3) << "an overturned ruling costs no timeout";
    ChallengeOnSnap();
    EXPECT_EQ(ChallengeEventFlags(), 0) << "the next snap clears them";
}

TEST_F(Challenges, AReversedRulingTakesUpTheBallSpottedForItAndOneThatStandsLeavesItThere)
{
    // The officials spotted the ball at the ruling's 25 before the review. The next snap waits for a spotted ball, so
    // a ruling reversed to the 14 must not leave that ball standing for it, or the snap is taken at the 25.
    struct Case {
        int32_t kind;
        float spotY;
        // Whether the ball spotted for the ruling still counts as ready for the next snap once the
        // review is over.
        bool ballInPlace;
    };
    // Kinds 44 and 45 are staged alike and differ in the outcome: 44 is overturned to the 14, 45
    // leaves the ruling's 25 in force.
    constexpr Case kCases[] = {{44, 14, false}, {45, 25, true}};
    ASSERT_TRUE(BallArrayRegister(kBallCount));
    BallModuleStart();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind);
        PlayWithDisputedSpot(c.kind);
        BallRecord& ball = *CurrentBall();
        // Puts the ball down at y 25, the same value the helper gave the scrimmage spot, so it is
        // in place for the ruling.
        BallSetState(ball, static_cast<int32_t>(BallState::Spotted), 0);
        ball.position = {0, 25, 0};
        // Checked before the review as well; otherwise a ball that had never been in place would
        // satisfy the expectation for kind 44 without any reversal.
        ASSERT_TRUE(SnapBallInPlace());
        SetPlayPhase(0, PlayPhase::PlayCall);
        // Without the popup the request opens the review at once, so the loop below only runs
        // frames and does not call Review(), which would enter the phase a second time.
        ASSERT_TRUE(RequestChallenge(1, 0, false));
        for (int32_t frame = 0; frame < 20 && CurrentPlayPhase() == PlayPhase::ChallengeReview; ++frame)
            (void)UpdatePlayPhaseFrame(2);
        ASSERT_EQ(CurrentPlayPhase(), PlayPhase::PostPlay);
        EXPECT_FLOAT_EQ(ScrimBallSpot().y, c.spotY);
        EXPECT_EQ(SnapBallInPlace(), c.ballInPlace);
    }
    BallModuleStop();
}

TEST_F(Challenges, AReviewThatCannotKeepTheGameInfoRowInStepLeavesTheFailureForTheMatchsEnd)
{
    PlayWithDisputedSpot(44);
    PlayResult result{};
    result.resultType = 1;
    result.spotY = 25;
    result.down = 1;
    ChallengeAfterPlay(result);
    SetPlayPhase(0, PlayPhase::PrePlay);
    ASSERT_TRUE(ComputerChallengeDue());
    // This fixture opens no database, so no game-info row can take the counts or the scores the review writes.
    GameInfoCopyReset();
    // The failure record was emptied just before this call, so whatever it holds afterwards comes
    // from the review and not from staging the play.
    Review();
    ASSERT_EQ(CurrentPlayPhase(), PlayPhase::PostPlay);
    EXPECT_NE(GameInfoCopyFailure(), tdb::DbResult::Ok);
    // The record keeps the earliest failure: later writes that fail do not replace its field name,
    // which is why one definite field can be expected here.
    EXPECT_EQ(GameInfoCopyFailedField(), "GHCH"_cc) << "the first write that failed, the home side's challenges";
    EXPECT_FLOAT_EQ(ScrimBallSpot().y, 14) << "the match plays on from its own state";
    GameInfoCopyReset();
    EXPECT_EQ(GameInfoCopyFailure(), tdb::DbResult::Ok);
}

TEST_F(Challenges, TheReviewGivesThePlayersTheirBreathBackAsATimeoutDoes)
{
    // The fatigue state may already be registered, so it is created only when absent; the
    // assertion below then covers both ways.
    if (GetFatigueState() == nullptr)
        FatigueRegister();
    ASSERT_NE(GetFatigueState(), nullptr);
    PlayWithDisputedSpot(45);
    SetPlayPhase(0, PlayPhase::PlayCall);
    ASSERT_TRUE(RequestChallenge(1, 0, false));
    // Tired as the review begins, after the play call's own recovery.
    FatigueState& state = *GetFatigueState();
    // One record is enough. It is filled only after the request has opened the review, so any drop
    // below 0.3 was caused by the review's own frames.
    state.count = 1;
    state.records[0] = {};
    state.records[0].playerId = 7;
    state.records[0].fatigue = 0.3f;
    for (int32_t frame = 0; frame < 20 && CurrentPlayPhase() == PlayPhase::ChallengeReview; ++frame)
        (void)UpdatePlayPhaseFrame(2);
    // Only the direction is checked: a lower value is a more rested player, and the amount
    // recovered is left open.
    EXPECT_LT(state.records[0].fatigue, 0.3f);
}

TEST_F(Challenges, ARulingThatStandsCostsATimeout)
{
    PlayWithDisputedSpot(45);
    // A request is accepted in the play call, and the helper leaves the phase at PostPlay, so the
    // phase has to be moved on first.
    SetPlayPhase(0, PlayPhase::PlayCall);
    RequestChallenge(1, 0, false);
    ASSERT_EQ(CurrentPlayPhase(), PlayPhase::ChallengeReview);
    for (int32_t frame = 0; frame < 20 && CurrentPlayPhase() == PlayPhase::ChallengeReview; ++frame)
        (void)UpdatePlayPhaseFrame(2);
    EXPECT_FLOAT_EQ(ScrimBallSpot().y, 25) << "the ruling on the field stands";
    // ResultB is the flag left behind when the ruling stands; the referee test further down
    // expects it for the same kind.
    EXPECT_TRUE(ChallengeFlagSet(ChallengeFlag::ResultB));
    EXPECT_LT(ClockTimeoutsLeft(1), 3) << "the timeouts are read back from the game-info row, which has none here";
    EXPECT_EQ(ChallengesLeft(1), kChallengesPerGame - 1);
}

TEST_F(Challenges, TheOfficialsReviewTheLastTwoMinutesWithoutCostingAChallenge)
{
    PlayWithDisputedSpot(44);
    // Overrides the quarter and the clock from the helper: second quarter with 100 seconds left,
    // inside the last 120.
    ClockSetQuarter(2);
    ClockSetTimer(ClockTimer::GameClock, 100);
    ClockRunoffSetFlags(static_cast<uint32_t>(RunoffBit::WarningGiven));  // the half's warning came at two minutes
    PlayResult result{};
    result.resultType = 1;
    result.spotY = 25;
    result.down = 1;
    ChallengeAfterPlay(result);
    // Same play and result as in the first test, where the event became challengeable. The late
    // clock and the given warning alone make the difference.
    EXPECT_EQ(ChallengeEventFlags(), 0) << "nothing for a side to challenge";
    SetPlayPhase(0, PlayPhase::PrePlay);
    ASSERT_TRUE(ComputerChallengeDue()) << "the officials take the spot up themselves";
    Review();
    EXPECT_FLOAT_EQ(ScrimBallSpot().y, 14);
    // Neither side asked for this review, so both counts stay full even though the ruling was
    // overturned, and the defence keeps its timeouts.
    EXPECT_EQ(ChallengesLeft(0), kChallengesPerGame);
    EXPECT_EQ(ChallengesLeft(1), kChallengesPerGame);
    EXPECT_EQ(ClockTimeoutsLeft(1), 3);
}

TEST_F(Challenges, AChallengeForTheLineUpIsTakenInThePlayCallOnceTheGameClockRuns)
{
    // The computer waits for the line-up or for the play call with even chance; over a few plays both come up.
    int32_t takenInThePlayCall = 0;
    // With an even chance on each play, sixteen plays that all wait for the line-up come up once
    // in 65536 runs, so the final check on the count is practically certain to hold.
    for (int32_t play = 0; play < 16; ++play) {
        PlayWithDisputedSpot(44);
        PlayResult result{};
        result.resultType = 1;
        result.spotY = 25;
        result.down = 1;
        ChallengeAfterPlay(result);
        SetPlayPhase(0, PlayPhase::PlayCall);
        // The waiting state needs both parts: a game clock that stands still and a play clock with
        // plenty left. Starting the game clock below changes just one of them, so a challenge that
        // then falls due can be put down to it.
        ClockStopTimer(ClockTimer::GameClock);
        ClockSetTimer(ClockTimer::PlayClock, 25);
        ASSERT_FALSE(UserTimedChallengeDue()) << "with the clocks stopped and time left it waits for the line-up";
        ClockStartTimer(ClockTimer::GameClock, 0);
        // False here means this play drew the line-up instead, which is equally valid, so nothing
        // is asserted on that path.
        if (UserTimedChallengeDue()) {
            ++takenInThePlayCall;
            EXPECT_FALSE(UserTimedChallengeDue()) << "a challenge is taken once";
            EXPECT_FALSE(ComputerChallengeDue()) << "and not again at the line-up";
        }
        // Stops the clock and drops the challenge state, so the next round draws afresh and is not
        // held back by a challenge already taken in this one. No review is run in this test.
        ClockStopTimer(ClockTimer::GameClock);
        ChallengeStateClear();
    }
    EXPECT_GT(takenInThePlayCall, 0);
}

TEST_F(Challenges, EachKindAsksItsOwnQuestion)
{
    // Has to come before the first staged play, since the text is empty only while no event is
    // recorded.
    EXPECT_FALSE(ChallengeText().has_value()) << "nothing is asked before an event is recorded";
    struct Case {
        int32_t kind;
        std::string_view text;
    };
    for (const Case c :
         {Case{40, "CHA0"}, Case{41, "CHA0"}, Case{42, "CHA1"}, Case{44, "CHA3"}, Case{45, "CHA3"}, Case{46, "CHA2"},
          Case{47, "CHA2"}, Case{48, "CHA1"}, Case{53, "CHA1"}, Case{54, "CHA2"}, Case{56, "CHA2"}}) {
        // Each round stages a new snap, which clears the previous kind, so the text read below
        // belongs to this row.
        PlayWithDisputedSpot(c.kind);
        ASSERT_EQ(ChallengeEventKind(), c.kind);
        EXPECT_EQ(ChallengeText(), std::optional<std::string_view>(c.text)) << c.kind;
    }
}

TEST_F(Challenges, APersonsRequestWithThePopupWaitsForHisAnswer)
{
    PlayWithDisputedSpot(44);
    // The helper ends in PostPlay, so this first request meets the wrong phase and is refused; the
    // same request succeeds once the play call is entered.
    EXPECT_FALSE(RequestChallenge(1, 0, true)) << "not outside the play call";
    SetPlayPhase(0, PlayPhase::PlayCall);
    EXPECT_TRUE(RequestChallenge(1, 0, true));
    // True means the request was accepted, not that a review has begun: with the popup the phase
    // stays where it was. The same call without the popup goes straight to ChallengeReview.
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::PlayCall) << "the review waits for the yes";
    ChallengeFlags(static_cast<uint32_t>(ChallengeFlag::BlockA), true);
    EXPECT_FALSE(CanChallenge(1)) << "a blocking flag refuses a challenge";
}

TEST_F(Challenges, AQuarterEndsTheChanceToChallengeThePlayBeforeItAndTheWarningDoesNot)
{
    // The same break is run twice. The warning flag alone decides whether it passes for a
    // quarter's end (false) or for the two-minute warning (true).
    for (const bool warning : {false, true}) {
        PlayWithDisputedSpot(44);
        if (warning)
            ClockRunoffSetFlags(static_cast<uint32_t>(RunoffBit::WarningGiven));
        SetPlayPhase(0, PlayPhase::Break);
        ASSERT_EQ(CurrentPlayPhase(), PlayPhase::Break);
        // Cuts the break short so that it ends within the ten frames allowed below; the phase
        // check afterwards catches one that did not.
        BreakSkip();
        for (int32_t frame = 0; frame < 10 && CurrentPlayPhase() == PlayPhase::Break; ++frame)
            (void)UpdatePlayPhaseFrame(2);
        ASSERT_EQ(CurrentPlayPhase(), PlayPhase::PlayCall);
        // The warning itself refuses a side's challenge; it goes here so that only the break's own clearing counts.
        ClockRunoffClearFlags(static_cast<uint32_t>(RunoffBit::WarningGiven));
        // The expected answer is the loop variable itself: after a quarter's end the event is gone
        // and the request fails, after the warning it is still there and the request succeeds.
        EXPECT_EQ(RequestChallenge(1, 0, false), warning)
            << (warning ? "the two-minute warning's break" : "a quarter's end");
        ChallengeStateClear();
    }
}

TEST_F(Challenges, NoChallengeInOvertimeAndNoneWithoutAnEvent)
{
    EXPECT_FALSE(CanChallenge(0)) << "no event recorded";
    ClockSetQuarter(kQuarterOvertime);
    // In overtime the count reads 0 although no challenge has been spent.
    EXPECT_EQ(ChallengesLeft(0), 0);
    // 255 names neither side 0 nor side 1, and the query has to answer false for it.
    EXPECT_FALSE(CanChallenge(255));
}

TEST_F(Challenges, TheReviewWaitsOnTheHeadRefereeButNotPastItsLimit)
{
    // The referee signals, goes to the replay and comes back to announce; the ruling waits for each, and for the
    // announcement no longer than its limit of 450 counts, two an update.
    pending::FiguresReset();
    // The tables come first, then the referee's commands, then the referees, whose scripts rely on
    // them. The teardown at the end goes the other way round.
    AssignTablesCreate(kAssignKindCount);
    AssignInstallRefereeTable(AssignKind::Referee);
    ASSERT_TRUE(RegisterReferees(kRefereeCount));
    PlayWithDisputedSpot(45);
    SetPlayPhase(0, PlayPhase::PlayCall);
    ASSERT_TRUE(RequestChallenge(1, 0, false));
    RefereeRecord& referee = RefereeAt(0);
    // Stops as soon as the review is left, so a generous count cannot run on into the frames of
    // the next phase.
    const auto frames = [](int32_t count) {
        for (int32_t frame = 0; frame < count && CurrentPlayPhase() == PlayPhase::ChallengeReview; ++frame)
            (void)UpdatePlayPhaseFrame(2);
    };
    const auto head = [&referee] { return static_cast<RefereeOpcode>(referee.script[0].Opcode()); };
    // Taking the command out of his script stands for the referee having completed it. The review
    // moves on only when the step it waits for is no longer in the script.
    const auto finish = [&referee](RefereeOpcode opcode) {
        AssignRemoveOpcode(AssignKind::Referee, referee.Script(), static_cast<uint8_t>(opcode));
    };
    frames(10);
    ASSERT_EQ(CurrentPlayPhase(), PlayPhase::ChallengeReview);
    // Ten frames have passed and he still holds the first command, which shows that the review
    // waits for the act itself and not for a number of frames.
    EXPECT_EQ(head(), RefereeOpcode::SignalNoChecks) << "he signals the review first";
    finish(RefereeOpcode::SignalNoChecks);
    frames(10);
    ASSERT_EQ(CurrentPlayPhase(), PlayPhase::ChallengeReview);
    EXPECT_EQ(head(), RefereeOpcode::GoalPostSignal) << "then goes to the replay";
    finish(RefereeOpcode::GoalPostSignal);
    frames(10);
    ASSERT_EQ(head(), RefereeOpcode::SignalScene) << "and comes back to announce";
    EXPECT_EQ(referee.script[0].bytes[1], 18);
    // The announcement carries the side on offense as its second argument.
    EXPECT_EQ(referee.script[0].bytes[2], ScrimOffenseSide());
    EXPECT_EQ(ChallengeRuling(), 0);
    // However many updates a frame takes, fifty frames stay short of the limit, and three hundred pass it.
    frames(50);
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::ChallengeReview) << "the announcement holds the ruling";
    // Traced at one update a frame: the 10 and 50 frames before give at most 120 counts, well
    // under 450, and these 250 bring the total to 620, which is past it. The announcement is
    // deliberately never finished, so only the limit can end the review.
    frames(250);
    EXPECT_EQ(CurrentPlayPhase(), PlayPhase::PostPlay) << "but not past the limit";
    EXPECT_TRUE(ChallengeFlagSet(ChallengeFlag::ResultB));
    ForgetReferees();
    AssignTablesDestroy();
}

TEST_F(Challenges, AnOverturnedSpotSendsTheOfficialsForTheBallThatLiesOnTheRulingsSpot)
{
    // The officials spotted the ball for the ruling on the field; the review moves the spot back to the event's, and
    // the post-play after a review sends nobody for the ball, so the reversal itself must: a ball left on the old
    // spot would be snapped from there, by whoever of the offense stood nearest to it.
    pending::FiguresReset();
    AssignTablesCreate(kAssignKindCount);
    AssignInstallRefereeTable(AssignKind::Referee);
    ASSERT_TRUE(RegisterReferees(kRefereeCount));
    ASSERT_TRUE(BallArrayRegister(kBallCount));
    BallSetCurrent(0);
    PlayWithDisputedSpot(44);
    // The ball lies spotted at the ruling's 25, so the reversal to the 14 leaves it 11 yards away
    // from where the next snap belongs.
    BallRecord& ball = *CurrentBall();
    BallSetState(ball, static_cast<int32_t>(BallState::Spotted), 0);
    ball.position = {0, 25, 0};
    // Lines the officials up 8 yards apart from x -20 at y 30, five yards beyond the ball, so none
    // of them starts on it and someone has to be sent.
    for (uint16_t i = 0; i < RefereeCount(); ++i)
        RefereeAt(i).position = {-20.0f + 8.0f * i, 30.0f, 0};
    SetPlayPhase(0, PlayPhase::PlayCall);
    ASSERT_TRUE(RequestChallenge(1, 0, false));
    RefereeRecord& referee = RefereeAt(0);
    // The head referee's signals and walks end at once, so that the review runs straight to its ruling.
    for (int32_t frame = 0; frame < 400 && CurrentPlayPhase() == PlayPhase::ChallengeReview; ++frame) {
        for (const RefereeOpcode held :
             {RefereeOpcode::SignalNoChecks, RefereeOpcode::GoalPostSignal, RefereeOpcode::SignalScene})
            AssignRemoveOpcode(AssignKind::Referee, referee.Script(), static_cast<uint8_t>(held));
        (void)UpdatePlayPhaseFrame(2);
    }
    ASSERT_EQ(CurrentPlayPhase(), PlayPhase::PostPlay);
    ASSERT_FLOAT_EQ(ScrimBallSpot().y, 14) << "the ruling was overturned";
    bool fetched = false;
    // Which official is sent and which slot of his script takes the command is left open, so every
    // slot of every official is searched. The second byte must name this very ball, not just any
    // ball.
    for (uint16_t i = 0; i < RefereeCount(); ++i)
        for (const AssignmentCommand& command : RefereeAt(i).script)
            fetched = fetched || (command.Opcode() == static_cast<uint8_t>(RefereeOpcode::FetchBall) &&
                                  command.bytes[1] == BallIndexOf(&ball));
    EXPECT_TRUE(fetched) << "an official goes for the ball to spot it anew";
    ForgetReferees();
    AssignTablesDestroy();
}

TEST_F(Challenges, ARunnerOnlyJustOutIsSometimesRuledInAndATackledRunnerRarelyLosesTheBall)
{
    ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
    ASSERT_TRUE(BallArrayRegister(kBallCount));
    BallModuleStart();
    BallSetCurrent(0);
    struct Case {
        // Half the field's width is about 26.67 and the end line is at 60; a runner ruled in is
        // put half a yard inside, at 26.17 or 59.5. So 26.9 and 27.1, out by 0.23 and 0.43, may
        // move, 27.3, out by 0.63, may not, and 26.5 was never out.
        FieldPoint point;
        bool mayMove;
        FieldPoint inside;
    };
    const Case cases[] = {
        {{26.9f, 10}, true, {26.17f, 10}}, {{-27.1f, -20}, true, {-26.17f, -20}}, {{27.3f, 10}, false, {27.3f, 10}},
        {{26.5f, 10}, false, {26.5f, 10}}, {{0, 60.3f}, true, {0, 59.5f}},        {{10, 61}, false, {10, 61}},
    };
    FieldPlayer& runner = *PlayerRecordAt(0, 3);
    HandBall(runner);
    // At one chance in four, 400 tries give about 100 moves. The tolerance of 0.07 allows 72 to
    // 128, a little over three standard deviations either way.
    constexpr int32_t kTries = 400;
    for (const Case& c : cases) {
        int32_t moved = 0;
        for (int32_t i = 0; i < kTries; ++i) {
            // A new snap for each try clears the event of the try before, so the kind checked
            // below comes from this call alone.
            ChallengeOnSnap();
            SetPlayPhase(0, PlayPhase::DuringPlay);
            // The detector moves the point it is given, so each try works on its own copy of the
            // row's point.
            FieldPoint point = c.point;
            if (ChallengeSidelineSpot(&runner, point)) {
                ++moved;
                EXPECT_FLOAT_EQ(point.x, c.inside.x);
                EXPECT_FLOAT_EQ(point.y, c.inside.y);
                EXPECT_EQ(ChallengeEventKind(), 51);
            } else {
                EXPECT_EQ(point.x, c.point.x);
                EXPECT_EQ(ChallengeEventKind(), 0);
            }
        }
        if (c.mayMove)
            EXPECT_NEAR(moved / double(kTries), 0.25, 0.07) << c.point.x << ", " << c.point.y;
        else
            EXPECT_EQ(moved, 0) << c.point.x << ", " << c.point.y;
    }

    // A runner held in a tackle between the goal lines: five in a thousand come loose; none past a goal line or
    // outside the tackle.
    runner.script[0].bytes = {16, 0, 0, 0};
    // Counts how many of 8000 snaps jar the ball loose at that y. Five in a thousand makes 40
    // expected, and the bounds of 20 and 60 below are about three standard deviations away on each
    // side.
    const auto taken = [&](float y) {
        runner.position.y = y;
        int32_t count = 0;
        for (int32_t i = 0; i < 8000; ++i) {
            ChallengeOnSnap();
            SetPlayPhase(0, PlayPhase::DuringPlay);
            count += ChallengeTackleTrigger(runner) ? 1 : 0;
        }
        return count;
    };
    const int32_t field = taken(20);
    EXPECT_GT(field, 20);
    EXPECT_LT(field, 60);
    // The goal lines are at 50 and -50, so half a yard beyond is enough to rule the trigger out
    // altogether.
    EXPECT_EQ(taken(50.5f), 0);

    // Neither detector rules on a ball that is not up: a catch not yet complete, or a runner already down.
    for (const uint32_t downByte : {1u, 4u}) {
        SCOPED_TRACE(downByte);
        CurrentBall()->exchangeCode = downByte;
        EXPECT_EQ(taken(20), 0);
        for (int32_t i = 0; i < kTries; ++i) {
            ChallengeOnSnap();
            SetPlayPhase(0, PlayPhase::DuringPlay);
            FieldPoint point = cases[0].point;
            EXPECT_FALSE(ChallengeSidelineSpot(&runner, point));
        }
        EXPECT_EQ(ChallengeEventKind(), 0);
    }
    // The ball is up again, so the zero count below is due to the command alone: 1 in place of the
    // tackle's 16.
    CurrentBall()->exchangeCode = 0;
    runner.script[0].bytes = {1, 0, 0, 0};
    EXPECT_EQ(taken(20), 0);
    BallModuleStop();
    ForgetPlayers();
}

TEST_F(Challenges, ARunnerOnlyJustInIsSometimesRuledOutAndRecordedWhereHeWas)
{
    struct Case {
        FieldPoint point;
        bool mayMove;
        // Half a yard beyond the line: 26.67 becomes 27.17 and 60 becomes 60.5. At {26.4, 59.8}
        // both lines are close, and both coordinates move.
        FieldPoint outside;
    };
    // The reach is half a yard inward, with the edge included: 59.5 may move and 59.4 may not,
    // 26.3 may and 25.9 may not. The sideline row at y 55 may move while the one at -55 may not,
    // so the two end zones are treated differently. At 26.9 the runner is already out, which is
    // the other detector's case.
    const Case cases[] = {
        {{26.3f, 10}, true, {27.17f, 10}}, {{-26.4f, 30}, true, {-27.17f, 30}},
        {{10, 59.7f}, true, {10, 60.5f}},  {{10, 59.5f}, true, {10, 60.5f}},
        {{26.4f, 55}, true, {27.17f, 55}}, {{26.4f, 59.8f}, true, {27.17f, 60.5f}},
        {{25.9f, 10}, false, {}},          {{10, 59.4f}, false, {}},
        {{26.4f, -55}, false, {}},         {{26.9f, 10}, false, {}},
    };
    ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
    ASSERT_TRUE(BallArrayRegister(kBallCount));
    BallModuleStart();
    BallSetCurrent(0);
    FieldPlayer& runner = *PlayerRecordAt(0, 3);
    HandBall(runner);
    constexpr int32_t kTries = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        int32_t moved = 0;
        for (int32_t i = 0; i < kTries; ++i) {
            ChallengeOnSnap();
            SetPlayPhase(0, PlayPhase::DuringPlay);
            FieldPoint point = c.point;
            // On a refusal both the point and the event must be left untouched, since the caller
            // goes on using the point it passed in.
            if (ChallengeRunnerJustIn(&runner, point)) {
                ++moved;
                EXPECT_FLOAT_EQ(point.x, c.outside.x);
                EXPECT_FLOAT_EQ(point.y, c.outside.y);
                EXPECT_EQ(ChallengeEventKind(), 48);
            } else {
                EXPECT_EQ(point.x, c.point.x);
                EXPECT_EQ(point.y, c.point.y);
                EXPECT_EQ(ChallengeEventKind(), 0);
            }
        }
        if (c.mayMove)
            EXPECT_NEAR(moved / double(kTries), 0.25, 0.07);
        else
            EXPECT_EQ(moved, 0);
    }
    BallModuleStop();
    ForgetPlayers();
}

TEST_F(Challenges, ADeadBallAtTheBoundaryIsRecordedByItsDownByteAndItsDistanceFromTheLines)
{
    struct Case {
        uint32_t downByte;
        FieldPoint point;
        int32_t kind;
    };
    // With down byte 0 or 4 the distance from the sideline at 26.67 decides: 26.9 and 26.3 are
    // within half a yard and give 49, 28.0 and 25.0 are within two yards and give 50, 29.0 is too
    // far. Bytes 1 to 3 count only near the end line at 60, so y 55 gives nothing, and byte 5
    // gives nothing even close to the sideline.
    constexpr Case kCases[] = {
        {0, {26.9f, 10}, 49}, {4, {-26.3f, 10}, 49}, {0, {28.0f, 10}, 50}, {4, {25.0f, -30}, 50}, {0, {29.0f, 10}, 0},
        {1, {26.8f, 59}, 52}, {3, {-26.5f, 61}, 52}, {2, {20, 61.5f}, 53}, {1, {26.8f, 55}, 0},   {5, {26.8f, 10}, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.downByte << " at " << c.point.x << ", " << c.point.y);
        ChallengeOnSnap();
        SetPlayPhase(0, PlayPhase::DuringPlay);
        // The check takes the ball and the point as arguments, so a plain local record with its
        // down byte set will do and no ball array is registered.
        BallRecord ball{};
        ball.exchangeCode = c.downByte;
        ChallengeDeadBallCheck(ball, c.point);
        EXPECT_EQ(ChallengeEventKind(), c.kind);
    }
    // Outside the live play nothing is recorded.
    ChallengeOnSnap();
    SetPlayPhase(0, PlayPhase::PostPlay);
    // The same point with down byte 0 gave kind 49 in the first row above; only the phase differs.
    ChallengeDeadBallCheck(BallRecord{}, {26.9f, 10});
    EXPECT_EQ(ChallengeEventKind(), 0);
}

TEST_F(Challenges, ACatchAtTheSidelineIsWatchedUntilTheHoldSlipsOrTheWatchEnds)
{
    ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
    ASSERT_TRUE(BallArrayRegister(kBallCount));
    BallModuleStart();
    BallSetCurrent(0);
    RegisterCatchState();
    FieldPlayer& receiver = *PlayerRecordAt(0, 3);
    using anim::LayerState;
    struct Case {
        const char* what;
        std::optional<LayerState> catchLayer;  ///< none: no catch layer at all
        FieldPoint at;
        int32_t slipAfter;  ///< updates before the catch clip hands him over to his next animation (0: never)
        int32_t kind;
        uint32_t downByte = 0;
        float holdAtCatch = 1.0f;  ///< the catch layer's weight as the ball reaches him
        float fadedTo = 0.1f;      ///< the catch layer's weight as it fades after the hand-over; below 0: gone
    };
    // The sideline is at about 26.67, so 26.2 is a catch just inside it and 26.8 one just beyond.
    // A pending catch inside is watched for 60 updates and recorded as 40 once its weight falls
    // below 0.18; 0.18 itself still holds. A catch beyond the line that is not pending is recorded
    // as 41 straight away. At y 49.5 the goal line is too near and no watch starts.
    const Case kCases[] = {
        {"a catch still pending at the sideline, slipping on the 10th update",
         LayerState::Pending,
         {26.2f, 20},
         10,
         40},
        {"slipping on the 60th update, the watch's last", LayerState::Pending, {26.2f, 20}, 60, 40},
        {"slipping past the watch's end", LayerState::Pending, {26.2f, 20}, 61, 0},
        {"pending at the goal line, not watched", LayerState::Pending, {26.2f, 49.5f}, 10, 0},
        {"a catch whose layer already plays on, beyond the sideline", LayerState::Playing, {26.8f, 20}, 10, 41},
        {"no catch layer, beyond the sideline", std::nullopt, {26.8f, 20}, 10, 41},
        {"no catch layer, inside", std::nullopt, {26.5f, 20}, 10, 0},
        {"a catch not yet complete is not ruled on", LayerState::Pending, {26.2f, 20}, 10, 0, 1},
        {"nor one out of bounds before it was", std::nullopt, {26.8f, 20}, 10, 0, 2},
        {"a catch that has barely begun to fade in as the ball comes",
         LayerState::Pending,
         {26.2f, 20},
         0,
         40,
         0,
         0.1f},
        {"a catch at 0.18 holds", LayerState::Pending, {26.2f, 20}, 0, 0, 0, 0.18f},
        {"handed over, its layer already gone", LayerState::Pending, {26.2f, 20}, 5, 40, 0, 1.0f, -1.0f},
        {"handed over, still fading above 0.18 as the watch ends",
         LayerState::Pending,
         {26.2f, 20},
         5,
         0,
         0,
         1.0f,
         0.5f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ChallengeOnSnap();
        SetPlayPhase(0, PlayPhase::DuringPlay);
        receiver.position = {c.at.x, c.at.y, 0};
        HandBall(receiver, c.downByte);
        receiver.layers = {};
        if (c.catchLayer) {
            StageCatchLayer(receiver, *c.catchLayer);
            // Restarts the ramp from the row's weight towards full. At 0.1 the hold is already
            // under 0.18, so the watch records a slip without any hand-over.
            anim::RampLinear(receiver.layers.layers[0].ramp, c.holdAtCatch, 1.0f, 10);
        }
        ChallengeCatchCheck(receiver);
        // Runs ten updates more than the watch lasts, so that its end can be checked below. The
        // loop ticks only the watch and does not advance the animation, so a weight set to 0.5
        // stays above 0.18 to the end.
        for (int32_t update = 1; update <= 70; ++update) {
            // 3 is what a layer staged as Pending reports, so the hand-over happens only to a
            // catch still in that state. Updates count from 1, so a slipAfter of 0 never matches.
            // The hand-over comes before the tick, which is why a slip on update 60 is still seen
            // and one on 61 is not.
            if (update == c.slipAfter && CatchLayerState(receiver) == 3) {
                // The clip hands him over: its layer is released and fades out, or has already gone.
                if (c.fadedTo < 0) {
                    receiver.layers = {};
                } else {
                    SetCatchLayerState(receiver, static_cast<int32_t>(LayerState::Released));
                    anim::RampLinear(receiver.layers.layers[0].ramp, c.fadedTo, 0.0f, 10);
                }
            }
            ChallengeCatchWatchTick();
        }
        EXPECT_EQ(ChallengeEventKind(), c.kind);
        EXPECT_FALSE(ChallengeFlagSet(ChallengeFlag::SidelineWatch)) << "the watch has ended";
        // The row whose layer has gone altogether is left out, as there is no layer to read a
        // state or a weight from.
        if (c.kind == 40 && c.fadedTo >= 0) {
            EXPECT_EQ(receiver.layers.layers[0].state, LayerState::Playing) << "the officials rule the catch not made";
            EXPECT_EQ(CatchLayerValue(receiver), 0.0f) << "and its weight drops";
        }
    }
    FreeCatchState();
    BallModuleStop();
    ForgetPlayers();
}

TEST_F(Challenges, AFumbleIsRecordedByTheTackledRunnersFumbleFactor)
{
    ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
    ASSERT_TRUE(BallArrayRegister(kBallCount));
    BallModuleStart();
    BallSetCurrent(0);
    FieldPlayer& runner = *PlayerRecordAt(0, 3);
    FieldPlayer& tackler = *PlayerRecordAt(1, 5);
    struct Case {
        const char* what;
        uint8_t command;
        float fumbleFactor;
        int32_t kind;
    };
    // The mark is 0.75 and a factor has to be above it to give 55: 0.76 does, 0.75 does not. The
    // last row keeps the full 1.0 but holds command 20 instead of the tackle's 16, so the factor
    // does not count and the kind is 56.
    constexpr Case kCases[] = {
        {"a runner in a tackle with his factor untouched", 16, 1.0f, 55},
        {"his factor just above the mark", 16, 0.76f, 55},
        {"at the mark", 16, 0.75f, 56},
        {"lowered by the tackle's clip", 16, 0.5f, 56},
        {"a runner in no tackle", 20, 1.0f, 56},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ChallengeOnSnap();
        SetPlayPhase(0, PlayPhase::DuringPlay);
        runner.position = {3, 20, 0};
        // ChallengeFumbleCheck takes no argument, so the runner has to be the one holding the
        // current ball before it is called.
        BallGiveTo(*CurrentBall(), runner);
        // The last byte of the tackle command names the other man by his player index, here the
        // tackler from side 1.
        runner.script[0] = AssignmentCommand{{c.command, 0, 0, tackler.index}};
        runner.work.tackled.fumbleFactor = c.fumbleFactor;
        ChallengeFumbleCheck();
        EXPECT_EQ(ChallengeEventKind(), c.kind);
    }
    BallModuleStop();
    ForgetPlayers();
}

TEST_F(Challenges, TheComputerChallengesACatchOrASidelineRulingAndTheReviewGivesTheEventsSpot)
{
    // From the offense's 10, second down and ten: each ruling is made by its detector, the defence (or the offense,
    // whose runner was ruled out) challenges it, and the review puts the ball where the event was.
    ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
    ASSERT_TRUE(BallArrayRegister(kBallCount));
    BallModuleStart();
    BallSetCurrent(0);
    RegisterCatchState();
    FieldPlayer& runner = *PlayerRecordAt(0, 3);
    struct Case {
        int32_t kind;
        FieldPoint at;
        // What the officials ruled, handed to ChallengeAfterPlay. Its spot differs from spotY in
        // each row, so the final spot shows whether the ruling or the event prevailed.
        PlayResult ruled;
        int32_t challenger;
        float spotY;
        int32_t down;
    };
    PlayResult longGain{};
    longGain.spotY = 40;
    longGain.down = 1;
    PlayResult ruledOut{};
    ruledOut.spotY = 30;
    ruledOut.down = 1;
    PlayResult ruledIn{};
    ruledIn.resultType = 1;
    ruledIn.spotY = 35;
    ruledIn.down = 1;
    const Case cases[] = {
        {40, {26.2f, 25}, longGain, 1, 25, 1},  // the catch was lost at the 25: first down there
        {48, {26.3f, 17}, ruledOut, 0, 17, 3},  // the runner was still in at the 17, short of the line to gain
        {51, {26.9f, 35}, ruledIn, 1, 10, 3},   // he was out: the ball goes back to the spot, third down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each row starts with no challenge pending and full counts; otherwise the exact count
        // expected at the end would depend on the rows before it.
        ChallengeStateClear();
        SetChallengesLeft(kChallengesPerGame, kChallengesPerGame);
        ClockSetQuarter(1);
        ClockSetTimer(ClockTimer::GameClock, 600);
        ClockTimeoutsSet(3, 3);
        ScrimSetOffenseSide(0);
        ScrimSetBallSpot(0, 10);
        RulesSetDown(2);
        ScrimSetLineToGain(20);
        // Called once for each row, outside the loop of tries: the review must come back to this
        // snap at the 10 on second down.
        ChallengeOnSnap();
        ChallengeSnapDraw();
        SetPlayPhase(0, PlayPhase::DuringPlay);
        runner.position = {c.at.x, c.at.y, 0};
        HandBall(runner);
        // The two sideline detectors fire about once in four tries, so 200 misses in a row are out
        // of the question in practice. The loop ends at the first event, which keeps a later try
        // from disturbing it.
        for (int32_t tries = 0; tries < 200 && ChallengeEventKind() == 0; ++tries) {
            FieldPoint point = c.at;
            if (c.kind == 40) {
                StageCatchLayer(runner, anim::LayerState::Pending);
                ChallengeCatchCheck(runner);
                // Drops the hold to 0.1, under the 0.18 a catch needs, so the tick that follows
                // records the slip.
                SetCatchLayerValue(runner, 0.1f);
                ChallengeCatchWatchTick();
            } else if (c.kind == 48) {
                (void)ChallengeRunnerJustIn(&runner, point);
            } else {
                (void)ChallengeSidelineSpot(&runner, point);
            }
        }
        ASSERT_EQ(ChallengeEventKind(), c.kind);
        SaveChallengeEvents();
        SetPlayPhase(0, PlayPhase::PostPlay);
        // The scrimmage spot takes the ruling's value before the result is judged, as it would
        // after a real play; the review then has something to move away from.
        ScrimSetBallSpot(0, c.ruled.spotY);
        ChallengeAfterPlay(c.ruled);
        SetPlayPhase(0, PlayPhase::PrePlay);
        ASSERT_TRUE(ComputerChallengeDue()) << "the computer always challenges this kind";
        Review();
        ASSERT_EQ(CurrentPlayPhase(), PlayPhase::PostPlay);
        EXPECT_FLOAT_EQ(ScrimBallSpot().y, c.spotY);
        // Each down is worked out anew from second down at the 10 with the line at 20: the 25 is
        // past it and gives first down, the 17 is short and gives third, and a return to the 10
        // also uses up the down and gives third.
        EXPECT_EQ(ScrimDown(), c.down);
        EXPECT_EQ(ChallengesLeft(c.challenger), kChallengesPerGame - 1) << "the challenger's";
        EXPECT_EQ(ClockTimeoutsLeft(c.challenger), 3) << "an overturned ruling costs no timeout";
        if (c.kind == 40) {
            EXPECT_FALSE(ClockTimerIsRunning(ClockTimer::GameClock)) << "a catch given on review stops the clock";
        }
    }
    FreeCatchState();
    BallModuleStop();
    ForgetPlayers();
}

}  // namespace
}  // namespace match
