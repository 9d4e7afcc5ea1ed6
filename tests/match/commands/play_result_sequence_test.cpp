// The play's result as it is applied, and the celebration that follows it: points go to the side that scored them, a
// safety's to the other side with its play-log event, a score stops at 255, a change of possession counts a drive,
// a celebration whose replay never becomes idle ends after 900 frames, and post-play action 0 is that celebration.
#include "match/assign/commands/play_result_sequence.h"

#include "core/state/record_log.h"
#include "core/state/state_blocks.h"
#include "match/flow/records/drive_log.h"
#include "match/flow/records/scoring_log.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/world/events/event_list.h"
#include "match/world/events/play_result.h"

#include "../engine_fixture.h"

namespace match {
namespace {

class PlayResultSequence : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        ASSERT_TRUE(core::RecordLogInit(8));
        ASSERT_TRUE(IGStateCreateList());
    }
    void TearDown() override
    {
        IGStateFreeList();
        core::RecordLogShutdown();
        EngineStateTest::TearDown();
    }
};

TEST_F(PlayResultSequence, PointsGoToTheScorerAndASafetysToTheOtherSide)
{
    constexpr uint16_t kSafetyEvent = 9;
    struct Case {
        uint8_t offense;
        int8_t points;
        bool quiet;
        std::array<uint16_t, 2> before;
        std::array<uint16_t, 2> after;
        int32_t safetyEvents;
    };
    const Case cases[] = {
        {0, 6, false, {0, 0}, {6, 0}, 0},
        {1, 3, false, {7, 0}, {7, 3}, 0},
        {0, kSafetyPoints, false, {0, 0}, {0, 2}, 1},
        {1, kSafetyPoints, true, {0, 0}, {2, 0}, 0},  // a quiet update posts nothing
        {0, 7, false, {250, 0}, {255, 0}, 0},         // the score stops at 255
    };
    for (const Case& c : cases) {
        IGStateClearEvents();
        ScrimSetScore(0, c.before[0], ScoreNotify::No);
        ScrimSetScore(1, c.before[1], ScoreNotify::No);
        PlayResult result{};
        result.subject = kNoEntity;
        result.offenseSide = c.offense;
        result.resultType = c.points;
        PlayResultScore(result, c.quiet);
        EXPECT_EQ(ScrimScore(0), c.after[0]) << int{c.points};
        EXPECT_EQ(ScrimScore(1), c.after[1]) << int{c.points};
        EXPECT_EQ(IGStateCountCode(kSafetyEvent), c.safetyEvents) << int{c.points};
    }
}

TEST_F(PlayResultSequence, ApplyingAResultScoresItWritesTheSituationAndClosesThePlaysEvents)
{
    ScrimSetScore(0, 0, ScoreNotify::No);
    ScrimSetScore(1, 0, ScoreNotify::No);
    const float at[2] = {0, 0};
    IGStatePostAt(48, at, 0, 0, 0);
    PlayResult result{};
    result.offenseSide = 1;
    result.possessionSide = 1;
    result.down = 3;
    result.spotX = 2.0f;
    result.spotY = -12.0f;
    result.resultType = 6;
    PlayResult other = result;
    PlayResultApply(result, other);
    EXPECT_EQ(ScrimScore(1), 6);
    EXPECT_EQ(ScrimDown(), 3);
    EXPECT_FLOAT_EQ(ScrimBallSpot().y, -12.0f);
    EXPECT_EQ(IGStateCountCode(48), 0) << "the play's events are cleared as it closes";
    EXPECT_TRUE(PlayResultApplied());
}

TEST_F(PlayResultSequence, AChangeOfPossessionKeepsItsResultAndAPlainPlayClearsTheKickMarker)
{
    // The situation keeps the other record of a play that changed possession (by its flag or by its event), so that
    // the kick after a safety knows it is one; a plain play clears the kept kind.
    constexpr int16_t kPossessionEvent = 3;
    struct Case {
        const char* name;
        int32_t flags;
        bool possessionEvent;
        int8_t keptKind;
        float keptYards;
        uint8_t hurryUp = 0;  ///< of side 1, which keeps the kind too
    };
    const Case cases[] = {
        {"the possession flag", kResultSnapSeen, false, kSafetyPoints, 12.0f},
        {"the possession event", 0, true, kSafetyPoints, 12.0f},
        {"a plain play", 0, false, 0, 4.0f},
        {"a plain play of a side in its hurry-up", 0, false, kSafetyPoints, 4.0f, 1},
    };
    for (const Case& c : cases) {
        PlayResult before{};
        before.resultType = kSafetyPoints;
        before.yardsGained = 4.0f;
        ScrimSetLastPlayResult(before);
        IGStateClearEvents();
        if (c.possessionEvent) {
            const float at[2] = {0, 0};
            IGStatePostAt(kPossessionEvent, at, 0, 0, 0);
        }
        ScrimSetHurryUp(1, c.hurryUp);
        PlayResult result{};
        result.possessionSide = 0;
        result.down = 2;
        result.flags = c.flags;
        PlayResult other = result;
        other.resultType = kSafetyPoints;
        other.yardsGained = 12.0f;
        PlayResultApply(result, other);
        EXPECT_EQ(ScrimLastResultKind(), c.keptKind) << c.name;
        EXPECT_FLOAT_EQ(ScrimLastPlayResult().yardsGained, c.keptYards) << c.name;
    }
}

TEST_F(PlayResultSequence, AChangeOfPossessionCountsADriveAndHandsTheBallOverWhileThePlayKeepsItsSnapSide)
{
    // Both kinds of change (a plain one, and one through the kick-off's down 0) hand the ball to the other side on
    // first down and count one drive each; the play's statistics, credited after, still read the side that snapped.
    constexpr int32_t kPossessionThroughZero = 0x2;
    struct Case {
        const char* name;
        int32_t flags;
        int32_t drives;
        int32_t side;
    };
    const Case cases[] = {
        {"a plain play", 0, 0, 0},
        {"a change of possession", kResultPossessionChanges, 1, 1},
        {"a change through down 0", kPossessionThroughZero, 1, 1},
    };
    for (const Case& c : cases) {
        DriveLogClearAll();
        ScrimSetOffenseSide(0);
        ScrimNewPlay();
        ASSERT_EQ(ScrimSnapOffenseSide(), 0);
        PlayResult result{};
        result.possessionSide = 0;
        result.down = 3;
        result.flags = c.flags;
        PlayResult other = result;
        PlayResultApply(result, other);
        EXPECT_EQ(DriveCount(), c.drives) << c.name;
        EXPECT_EQ(ScrimOffenseSide(), c.side) << c.name;
        EXPECT_EQ(ScrimSnapOffenseSide(), 0) << c.name;
        EXPECT_EQ(ScrimDown(), c.flags != 0 ? 1 : 3) << c.name;
    }
}

TEST_F(PlayResultSequence, ADriveThatItsResultHandsOverKeepsItsLength)
{
    // Side 0's drive began as the first quarter did; 80 seconds in, the result of its fourth down hands the ball to
    // side 1, and the completed drive of side 0 lasted those 80 seconds.
    constexpr int32_t kQuarterLength = 900;
    constexpr int32_t kElapsed = 80;
    ASSERT_NE(ClockInit(kQuarterLength, kModuleClockTick), nullptr);
    ClockSetQuarter(1);
    ClockSetTimer(ClockTimer::GameClock, kQuarterLength);
    DriveLogClearAll();
    ScrimSetOffenseSide(0);
    DriveCheck();
    ScrimNewPlay();
    DriveLogAdd(static_cast<int32_t>(PlayKindCode::Run), -20, 4, EntityRef{}, EntityRef{});
    ClockSetTimer(ClockTimer::GameClock, kQuarterLength - kElapsed);
    PlayResult result{};
    result.possessionSide = 0;
    result.down = 4;
    result.flags = kResultPossessionChanges;
    PlayResult other = result;
    PlayResultApply(result, other);
    ASSERT_EQ(ScrimOffenseSide(), 1);
    ASSERT_EQ(DriveLogRecord(1).count, 1) << "side 0's drive is its last completed one";
    EXPECT_EQ(DriveLogRecord(1).time, kElapsed);
    EXPECT_EQ(ClockTimerCount(ClockTimer::GameClock), kQuarterLength - kElapsed)
        << "the quarter's clock goes on as it was";
}

TEST_F(PlayResultSequence, ACelebrationWhoseReplayNeverGoesIdleEndsAfter900Frames)
{
    ASSERT_NE(CelebrationRegister(), nullptr);
    CelebrationBlock& block = *CelebrationBlockGet();
    EXPECT_EQ(block.entry, kNoCelebrationEntry);
    block.entry = 0;
    block.running = 1;
    int frames = 0;
    while (block.running != 0 && frames < 2000) {
        (void)CelebrationStep(block);
        ++frames;
    }
    EXPECT_EQ(frames, kCelebrationFrameLimit);
    EXPECT_EQ(block.entry, kNoCelebrationEntry);
    CelebrationStop();
}

TEST_F(PlayResultSequence, PostPlayActionZeroIsTheCelebrationThatTheFlowTicksUntilItEnds)
{
    ASSERT_NE(CelebrationRegister(), nullptr);
    const CelebrationBlock& block = *CelebrationBlockGet();
    CelebrationBegin();
    ASSERT_TRUE(PostPlayActionRunning(0));
    EXPECT_FALSE(PostPlayActionRunning(1)) << "no other action runs";
    EXPECT_EQ(block.entry, 0);
    int frames = 0;
    while (PostPlayActionRunning(0) && frames < 2000) {
        CelebrationTick();
        ++frames;
    }
    EXPECT_EQ(frames, kCelebrationFrameLimit) << "no replay is ever idle here, so the limit ends it";
    EXPECT_EQ(block.entry, kNoCelebrationEntry);

    // A mode of stop ends a running sequence at the next frame, and an arming that finds the action may not run
    // (the replay offer refuses: no situation is chosen) resets it.
    CelebrationBegin();
    SetCelebrationMode(CelebrationMode::Stop);
    CelebrationTick();
    EXPECT_FALSE(PostPlayActionRunning(0));
    CelebrationBegin();
    PlayResult snapped{};
    snapped.flags = kResultSnapSeen;
    PostPlayActionsArm(snapped);
    EXPECT_FALSE(PostPlayActionRunning(0));
    EXPECT_FALSE(PostPlayActionStarted());
    EXPECT_EQ(block.entry, kNoCelebrationEntry);

    // The arming clears the running flag before it looks at the result, so a play that arms nothing (no snap) does
    // not leave an earlier sequence running.
    CelebrationBegin();
    PostPlayActionsArm(PlayResult{});
    EXPECT_FALSE(PostPlayActionRunning(0));
    CelebrationStop();
}

}  // namespace
}  // namespace match
