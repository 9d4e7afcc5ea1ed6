// The summary of a play folded from its in-play events: the kind a play ends as, the pass's and the kick's words,
// the fumble that a recovery closes, a return's whole-yard gain behind the goal line, and the stadium's track when a
// punt is muffed.
#include "match/people/play_summary.h"

#include "match/assign/anim/second_layers.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/events/event_list.h"
#include "match/world/events/play_result.h"
#include "match/world/events/sound_hooks.h"

#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "support/franchise/franchise_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace match {
namespace {

// Names a player by side and index instead of by pointer, so the constants below can exist before
// SetUp registers the players. Handle turns it into an entity handle when a list is built.
struct Who {
    uint8_t side;
    uint8_t index;
};
// Any side above 1 makes Handle return kNoEntity, so this stands for an event without a subject.
constexpr Who kNobody{255, 0};
constexpr Who kQuarterback{0, 0};
constexpr Who kReceiver{0, 3};
constexpr Who kKicker{0, 9};
// Has the same index as kReceiver and differs only in side, so a fold that mixed up the sides
// would credit the wrong man.
constexpr Who kReturner{1, 3};
constexpr Who kDefender{1, 5};

// One event to post. What the two details mean depends on the code: for a tackle detailA is the
// tackler's handle, for a completion it is the catch kind, and for a throw detailB is the target's
// index.
struct Event {
    EventCode code;
    Who subject;
    float x;
    float y;
    uint32_t detailA = 0;
    uint32_t detailB = 0;
};

// Sets up the match state that the fold reads besides the events: offense side, playbook
// selections and registered players. Side 0 starts on offense, and tests that end with side 1 on
// the ball must change that before they build.
class PlaySummaryFold : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the match group holds them
    void SetUp() override
    {
        FranchiseTest::SetUp();
        // The registry comes first and goes last, after the match state, scrimmage, event list and
        // playbook block have been released in TearDown.
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        ASSERT_NE(MatchStateCreate(), nullptr);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 5), nullptr);
        ASSERT_NE(ScrimmageInit(), nullptr);
        ASSERT_TRUE(IGStateCreateList());
        ASSERT_NE(PlaybookBlockInit(), nullptr);
        PlaybookBlockReset();
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        // Index 0 gets position code 0 and everybody else code 3, so codes such as 7 or 30 belong
        // to nobody until a test hands them out.
        for (uint8_t side = 0; side < 2; ++side)
            for (uint8_t i = 0; i < kPlayersPerSide; ++i)
                PlayerRecordAt(side, i)->playingPosition = i == 0 ? 0 : 3;
        ScrimSetOffenseSide(0);
    }
    void TearDown() override
    {
        // Hooks are cleared before anything is torn down, so one that a test installed does not
        // carry over into the next.
        SetSoundHooks({});
        ForgetPlayers();
        PlaybookBlockRelease();
        IGStateFreeList();
        ScrimmageRelease();
        MatchStateDestroy();
        IGStateReleaseRegistry();
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }
    static EntityHandle Handle(Who who)
    {
        return who.side > 1 ? kNoEntity : PlayerRecordAt(who.side, who.index)->Handle();
    }
    // Replaces the event list with the given events, in order, and folds them. The result refers
    // to the one shared summary that PlaySummaryGet also returns, so a second Build overwrites
    // what an earlier reference shows; check the first play before building the next.
    static const PlaySummary& Build(const std::vector<Event>& events, PlayResult result = {})
    {
        IGStateClearEvents();
        for (const Event& e : events) {
            const float at[3] = {e.x, e.y, 0.0f};
            IGStatePostAt(static_cast<uint16_t>(e.code), at, e.detailA, e.detailB, Handle(e.subject));
        }
        return PlaySummaryBuild(result);
    }
};

TEST_F(PlaySummaryFold, AnEmptyListIsNoPlayOfTheSideInPossessionWithOnlyTheCallersFlags)
{
    ScrimSetOffenseSide(1);
    PlayResult result;
    // Two flags go in and only the turnover on downs comes out, while the result type is passed
    // through as resultCode.
    result.flags = kResultTurnoverOnDowns | kResultFirstDown;
    result.resultType = 6;
    const PlaySummary& s = Build({}, result);
    EXPECT_EQ(s.kind, SummaryPlayKind::NoPlay);
    EXPECT_EQ(s.playSide, 1);
    EXPECT_EQ(s.possessionSide, 1);
    EXPECT_EQ(s.flags, kSummaryTurnoverOnDowns) << "of the result's flags only 0x80 is read";
    EXPECT_EQ(s.resultCode, 6);
    EXPECT_EQ(&s, &PlaySummaryGet());
}

TEST_F(PlaySummaryFold, APassKeepsItsResultPasserTargetAndCatchAndTheMirrorTurnsTheCatchSpot)
{
    // Distances count from the snap at y -20: the catch at -5 is 15 deep, and the tackle at 1
    // makes a gain of 21. The throw itself, at -27, plays no part in either.
    const PlaySummary& s = Build({{EventCode::Snap, kNobody, 0.0f, -20.0f, 0},
                                  {EventCode::PassThrown, kQuarterback, 0.0f, -27.0f, 0, kReceiver.index},
                                  {EventCode::Completion, kReceiver, 4.0f, -5.0f, 3},
                                  {EventCode::Tackled, kReceiver, 5.0f, 1.0f, Handle(kDefender)}});
    EXPECT_EQ(s.kind, SummaryPlayKind::Pass);
    EXPECT_EQ(s.PassResult(), SummaryPassResult::Complete);
    EXPECT_EQ(s.Passer(), Handle(kQuarterback));
    EXPECT_EQ(s.Target(), Handle(kReceiver));
    EXPECT_FLOAT_EQ(s.CatchX(), 4.0f);
    EXPECT_FLOAT_EQ(s.catchDepth, 15.0f);
    EXPECT_EQ(s.catchKind, 3);
    EXPECT_FLOAT_EQ(s.gain, 21.0f);
    EXPECT_EQ(s.endValue, Handle(kDefender));
    EXPECT_EQ(s.holder, Handle(kReceiver));

    // The change of ends negates both coordinates of the catch, (4, -5) to (-4, 5), but leaves
    // snapY alone. Depths taken from the two after a change would therefore be wrong. From here on
    // s shows this play too.
    const PlaySummary& m = Build({{EventCode::Snap, kNobody, 0.0f, -20.0f, 0},
                                  {EventCode::PassThrown, kQuarterback, 0.0f, -27.0f, 0, kReceiver.index},
                                  {EventCode::Completion, kReceiver, 4.0f, -5.0f, 3},
                                  {EventCode::EndsChanged, kNobody, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(m.CatchX(), -4.0f);
    EXPECT_FLOAT_EQ(m.CatchY(), 5.0f);
    EXPECT_FLOAT_EQ(m.snapY, -20.0f) << "the record keeps the snap as it was";
}

TEST_F(PlaySummaryFold, ACarrierOfTheOtherSideLeavesNothingToTellUnlessTheKickDiedAtASpot)
{
    // The offense side is still 0, the kickers, while the last man on the ball is of side 1. That
    // mismatch, not the events, makes the first build a NoPlay.
    const std::vector<Event> returned = {{EventCode::Snap, kNobody, 0.0f, -20.0f, 0},
                                         {EventCode::PuntKicked, kKicker, 0.0f, -30.0f},
                                         {EventCode::PuntGained, kReturner, 0.0f, 10.0f},
                                         {EventCode::Tackled, kReturner, 0.0f, 15.0f}};
    const PlaySummary& s = Build(returned);
    EXPECT_EQ(s.kind, SummaryPlayKind::NoPlay) << "the receivers never got the ball, as the offense side stands";
    EXPECT_EQ(s.holder, kNoEntity);

    std::vector<Event> dead = returned;
    // Only the last event changes: the ball dies at a spot with no carrier, so there is no man of
    // the other side to contradict the offense side and the punt is told.
    dead.back() = {EventCode::BallDead, kNobody, 26.7f, 15.0f};
    EXPECT_EQ(Build(dead).kind, SummaryPlayKind::Punt);
    EXPECT_NE(PlaySummaryGet().flags & kSummaryKickDeadAtSpot, 0u);
    EXPECT_FLOAT_EQ(PlaySummaryGet().DeadBallY(), 15.0f);

    // The very same events as in the first build now give a punt, because the fold reads the
    // offense side when it runs.
    ScrimSetOffenseSide(1);
    EXPECT_EQ(Build(returned).kind, SummaryPlayKind::Punt) << "the receivers have the ball at the end";
    EXPECT_NE(PlaySummaryGet().flags & kSummarySideChanged, 0u) << "the play side is the kickers'";
}

TEST_F(PlaySummaryFold, ASecondFumbleAfterARecoveryChangesNothing)
{
    // The fold treats these codes as a fumble by the returner, a recovery by the defender and
    // another fumble by the receiver. The first two words keep the first pair, so the receiver's
    // later fumble must leave no trace in them.
    const PlaySummary& s = Build({{EventCode::Snap, kNobody, 0.0f, -20.0f, 0},
                                  {EventCode::PassBrokenUp, kReturner, 0.0f, -18.0f, 3},
                                  {EventCode::PassDropped, kDefender, 0.0f, -18.0f, 1},
                                  {EventCode::PassBrokenUp, kReceiver, 0.0f, -18.0f, 3}});
    EXPECT_EQ(s.deadBallWords[0], Handle(kReturner));
    EXPECT_EQ(s.deadBallWords[1], Handle(kDefender));
    EXPECT_EQ(s.flags & (kSummaryFumbleSeen | kSummaryFumbleByOther | kSummaryDropped),
              kSummaryFumbleSeen | kSummaryFumbleByOther | kSummaryDropped);
}

TEST_F(PlaySummaryFold, ABallKnockedLooseByAHitKeepsItsTacklerOnlyUntilSomebodyPicksItUp)
{
    // A completion hit so hard that the ball comes out: the hit is posted as a tackle, then the fumble.
    const std::vector<Event> hit = {{EventCode::Snap, kNobody, 0.0f, -20.0f, 0},
                                    {EventCode::PassThrown, kQuarterback, 0.0f, -27.0f, 0, kReceiver.index},
                                    {EventCode::Completion, kReceiver, 4.0f, -12.0f, 3},
                                    {EventCode::Tackled, kReceiver, 4.5f, -10.0f, Handle(kDefender)},
                                    {EventCode::Fumble, kDefender, 4.5f, -10.0f, 2}};
    // What follows the shared hit, with the tackler and the holder that the summary should end
    // with.
    struct Case {
        const char* what;
        std::vector<Event> after;
        EntityHandle tackler;
        EntityHandle holder;
    };
    // In the first case the dead ball carries the runner's own handle as its detail, yet no
    // tackler is expected: he ran out, and the recovery has wiped the earlier hit. In the second a
    // new tackle names the receiver. In the third nobody recovers, so the defender's hit stands.
    const std::vector<Case> cases = {
        {"the defence picks it up and runs out of bounds",
         {{EventCode::EndsChanged, kNobody, 0.0f, 0.0f},
          {EventCode::Recovery, kReturner, 20.0f, -5.0f},
          {EventCode::BallDead, kReturner, 26.7f, -4.0f, Handle(kReturner)}},
         kNoEntity,
         Handle(kReturner)},
        {"the defence picks it up and is tackled",
         {{EventCode::EndsChanged, kNobody, 0.0f, 0.0f},
          {EventCode::Recovery, kReturner, 20.0f, -5.0f},
          {EventCode::Tackled, kReturner, 22.0f, 1.0f, Handle(kReceiver)}},
         Handle(kReceiver),
         Handle(kReturner)},
        {"the ball rolls out with nobody on it",
         {{EventCode::BallDead, kNobody, 26.7f, -8.0f}},
         Handle(kDefender),
         kNoEntity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Event> events = hit;
        events.insert(events.end(), c.after.begin(), c.after.end());
        // The offense side must match who ends up with the ball, or the fold would find a carrier
        // of the other side and tell no play.
        ScrimSetOffenseSide(c.holder == Handle(kReturner) ? 1 : 0);
        const PlaySummary& s = Build(events);
        EXPECT_EQ(s.endValue, c.tackler);
        EXPECT_EQ(s.holder, c.holder);
        // Unlike endValue, firstTackler survives the recovery, so it is the same in all three
        // cases.
        EXPECT_EQ(s.firstTackler, Handle(kDefender)) << "the hit still forced the fumble";
        EXPECT_NE(s.flags & kSummaryBallLoose, 0u);
    }
}

TEST_F(PlaySummaryFold, AReturnDownedBehindTheGoalLineGainsWholeYardsAndIsATouchback)
{
    ScrimSetOffenseSide(1);
    // A kneel posts the carrier's own down; a returner's knee on a fielded kick posts the kick's downed code.
    for (const EventCode down : {EventCode::CarrierDownsHimself, EventCode::PuntDowned}) {
        const PlaySummary& s = Build({{EventCode::KickOffKicked, kKicker, 0.0f, -30.0f},
                                      {EventCode::KickOffGained, kReturner, 0.0f, -55.4f},
                                      {down, kReturner, 0.3f, -52.8f}});
        SCOPED_TRACE(static_cast<int>(down));
        EXPECT_EQ(s.kind, SummaryPlayKind::Kickoff);
        EXPECT_EQ(s.playSide, 1) << "the kickoff's receivers";
        // From -55.4 to -52.8 is 2.6 yards, which is told as 3 whole ones.
        EXPECT_FLOAT_EQ(s.gain, 3.0f);
        EXPECT_NE(s.flags & kSummaryTouchback, 0u);
        EXPECT_EQ(s.KickByte(KickCatchByte::Fielded), 1);
        EXPECT_TRUE(s.endSpotSet);
        EXPECT_FLOAT_EQ(s.endY, -52.8f) << "the play ends where he went down";
        EXPECT_EQ(s.KickByte(KickCatchByte::Landed), 0) << "a fielded ball never landed";
    }
}

TEST_F(PlaySummaryFold, APuntDownedByTheKickersLandsAndEndsNowhere)
{
    ScrimSetOffenseSide(1);
    // The same downed code as in the return above, but posted by a man of the kicking side. The
    // side decides: here the ball counts as landed, and there is neither an end spot nor a
    // touchback.
    const PlaySummary& s =
        Build({{EventCode::PuntKicked, kKicker, 0.0f, -30.0f}, {EventCode::PuntDowned, kReceiver, 2.0f, 40.0f}});
    EXPECT_EQ(s.kind, SummaryPlayKind::Punt);
    EXPECT_EQ(s.KickByte(KickCatchByte::Landed), 1);
    EXPECT_FLOAT_EQ(s.KickY(), 40.0f) << "the kick's spot moves to where it was downed";
    EXPECT_FALSE(s.endSpotSet);
    EXPECT_EQ(s.flags & kSummaryTouchback, 0u);
}

TEST_F(PlaySummaryFold, AMuffedPuntAsksTheStadiumForATrackForTheSideThatGetsTheBall)
{
    // Being static, the list can be used by the lambda without a capture. It also outlives the
    // test, so it is cleared first in case the test runs again in the same process.
    static std::vector<std::pair<int32_t, int32_t>> asked;
    asked.clear();
    SoundHooks hooks;
    hooks.stadiumMusicPlayType = [](int32_t type, int32_t side) { asked.emplace_back(type, side); };
    // The request is made while the events are folded, so the hook must be in place before Build.
    SetSoundHooks(hooks);
    const PlaySummary& s = Build({{EventCode::Snap, kNobody, 0.0f, -20.0f, 0},
                                  {EventCode::PuntKicked, kKicker, 0.0f, -30.0f},
                                  {EventCode::PuntMuffed, kReturner, 2.0f, 12.0f}});
    // Exactly one request: the snap and the kick ask for nothing, and the muff asks once, with
    // type 0 for side 1.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (std::pair<int32_t, int32_t>{0, 1}));
    EXPECT_NE(s.flags & kSummaryBallLoose, 0u);
    EXPECT_EQ(s.downedPlayer, Handle(kReturner));
    // The man who muffed it is kept as downedPlayer but is not the holder, since the ball is
    // loose.
    EXPECT_EQ(s.holder, kNoEntity);
    EXPECT_EQ(s.DownedByte(), 1);
    EXPECT_FLOAT_EQ(s.FieldingY(), 12.0f);
}

TEST_F(PlaySummaryFold, ThePlayersPositionIsFoundAtThePlaysNamedIndexFirst)
{
    // Two players share code 7, so the answer shows which rule chose: index 4 is the first in
    // order, and index 8 can only win by being named in the play.
    PlayerRecordAt(0, 4)->playingPosition = 7;
    PlayerRecordAt(0, 8)->playingPosition = 7;
    EXPECT_EQ(PlayerWithPosition(0, 7), PlayerRecordAt(0, 4));
    PlaybookSelectionOf(0, 0)->play.primaryReceiver = 8;
    EXPECT_EQ(PlayerWithPosition(0, 7), PlayerRecordAt(0, 8));
    // Index 2 still has code 3 from SetUp, so the named player fails the match and the search
    // falls back to the first in order.
    PlaybookSelectionOf(0, 0)->play.primaryReceiver = 2;
    EXPECT_EQ(PlayerWithPosition(0, 7), PlayerRecordAt(0, 4)) << "the named player lacks the code";
    EXPECT_EQ(PlayerWithPosition(0, 30), nullptr);
}

TEST_F(PlaySummaryFold, TheSpeakerStaysWhileAGestureEndIsUncountedByTheOtherCounters)
{
    // Starts the counters equal, since a speaker can be replaced only while they are.
    GestureCountersReset();
    FieldEntity* quarterback = PlayerRecordAt(kQuarterback.side, kQuarterback.index);
    TalkingPersonSet(quarterback);
    ASSERT_EQ(TalkingPersonGet(), quarterback);
    SpeakingGestureEnded();
    EXPECT_FALSE(GestureCountersEqual()) << "the end was counted";
    EXPECT_EQ(TalkingPersonGet(), quarterback) << "the counters differ, so the speaker stays";
    // This call is ignored without any error: the ended gesture has left the counters unequal, so
    // the quarterback remains the speaker.
    TalkingPersonSet(PlayerRecordAt(kReceiver.side, kReceiver.index));
    EXPECT_EQ(TalkingPersonGet(), quarterback);
    GestureCountersReset();  // a new play
    // Accepted now that the reset has made the counters equal again; passing null clears the
    // speaker.
    TalkingPersonSet(nullptr);
    EXPECT_EQ(TalkingPersonGet(), nullptr);
    EXPECT_TRUE(GestureCountersEqual());
}

}  // namespace
}  // namespace match
