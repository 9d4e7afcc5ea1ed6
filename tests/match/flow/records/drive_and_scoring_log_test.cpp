// The drive log and the scoring log: who a drive belongs to, what it counts and marks, and what a score and its try
// leave in the log.
#include "match/flow/records/scoring_log.h"
#include "match/people/entity.h"

#include "../match_fixture.h"

namespace match {
namespace {

using DriveLog = MatchFlowFixture;

// The log takes play kinds as plain integers, so the enum values are converted once here.
constexpr int32_t kRun = static_cast<int32_t>(PlayKindCode::Run);
constexpr int32_t kPenalty = static_cast<int32_t>(PlayKindCode::Penalty);

TEST_F(DriveLog, EitherSidesFirstPossessionBeginsADrive)
{
    for (const int32_t side : {0, 1}) {
        // Clearing must leave neither side as the owner. Otherwise DriveCheck would see no change
        // of possession for one of the two sides and begin no drive.
        DriveLogClearAll();
        ScrimSetOffenseSide(side);
        DriveCheck();
        EXPECT_EQ(DriveLogSide(), side);
    }
}

TEST_F(DriveLog, PenaltiesCountAsEntriesButNotAsPlays)
{
    ScrimSetOffenseSide(0);
    DriveCheck();
    DriveLogAdd(kRun, 10, 4, EntityRef{}, EntityRef{});
    // The penalty is stored as entry 1 with its 15 yards, yet only the run raises the play count,
    // so the two counts differ by the penalties.
    DriveLogAdd(kPenalty, 14, 15, EntityRef{}, EntityRef{});
    EXPECT_EQ(DriveLogCount(), 2);
    EXPECT_EQ(DriveLogPlayCount(), 1);
    EXPECT_EQ(DriveLogEntryField(1, DriveField::Yards), 15);
    EXPECT_EQ(DriveLogEntryField(2, DriveField::Yards), 0) << "past the count every field reads 0";
    // The empty reference is stored as kNoDriveSide, the same value that stands for a drive
    // without a side.
    EXPECT_EQ(DriveLogEntryField(0, DriveField::Player1), kNoDriveSide) << "a reference that is not a player";
}

TEST_F(DriveLog, AFullDriveDropsFurtherEntries)
{
    ScrimSetOffenseSide(1);
    DriveCheck();
    // One entry more than the log holds: the last one must be dropped without moving the count.
    for (int32_t i = 0; i < kDriveEntries + 1; ++i)
        DriveLogAdd(kRun, -20, 1, EntityRef{}, EntityRef{});
    EXPECT_EQ(DriveLogCount(), kDriveEntries);
}

TEST_F(DriveLog, TheRedZoneIsMarkedOnceAndNotOnAPlayThatChangedHands)
{
    ScrimSetOffenseSide(0);
    DriveCheck();
    // At 35 the ball is 15 yards from the goal line at 50, so the place alone would mark the red
    // zone. The state of 1, a play that changed hands, is what holds the mark back.
    ScrimSetState(1);
    DriveLogAdd(kRun, 35, 2, EntityRef{}, EntityRef{});
    EXPECT_FALSE(DriveLogRedZone());
    ScrimSetState(0);
    // 30 is exactly 20 yards out and still counts.
    DriveLogAdd(kRun, 30, 2, EntityRef{}, EntityRef{});
    EXPECT_TRUE(DriveLogRedZone());
}

TEST_F(DriveLog, AScoredDriveStaysCurrentUntilSomethingElseEndsIt)
{
    ScrimSetOffenseSide(0);
    DriveCheck();
    DriveLogAdd(kRun, 45, 5, EntityRef{}, EntityRef{});
    DriveLogMarkScored();
    ScrimSetOffenseSide(1);
    // The other side now has the ball, which would normally begin its drive, but the scored mark
    // keeps side 0's drive current.
    DriveCheck();
    EXPECT_EQ(DriveLogSide(), 0);
    // Ending the drive moves it to record 1 and leaves record 0, the current one, without a side.
    DriveEnd();
    EXPECT_EQ(DriveLogRecord(1).count, 1) << "the completed drive of side 0";
    EXPECT_EQ(DriveLogRecord(0).side, kNoDriveSide);
}

TEST_F(DriveLog, ADriveAcrossAQuarterLastsItsWholeTime)
{
    // Side 1's drive ends 80 seconds before the end of the first quarter; side 0's begins then.
    ScrimSetOffenseSide(1);
    DriveCheck();
    DriveLogAdd(kRun, 0, 3, EntityRef{}, EntityRef{});
    ClockSetQuarter(1);
    ClockSetTimer(ClockTimer::GameClock, 80);
    ScrimSetOffenseSide(0);
    // The change of possession begins side 0's drive here, so the quarter and the 80 seconds left
    // must be set before this call.
    DriveCheck();
    DriveLogAdd(kRun, 0, 3, EntityRef{}, EntityRef{});
    ClockSetQuarter(2);
    // Counting back from the timer's length makes 40 seconds gone whatever the quarter length is.
    // The drive then spans the 80 left in the first quarter and these 40, which is 120.
    ClockSetTimer(ClockTimer::GameClock, ClockTimerLength(ClockTimer::GameClock) - 40);
    ScrimNewPlay();
    EXPECT_EQ(DriveElapsed(), 120);
}

using ScoringLog = MatchFlowFixture;

TEST_F(ScoringLog, AScoreIsLoggedWithBothScoresAndItsTryFollows)
{
    ClockSetQuarter(2);
    ScrimSetOffenseSide(1);
    // The score is set before the entry is added, because the entry takes both sides' scores as
    // they stand at that moment.
    ScrimSetScore(1, 6, ScoreNotify::No);
    ScoringLogAdd(PlayKindCode::Run, 12, EntityRef{}, EntityRef{});
    ASSERT_EQ(ScoringLogCount(), 1);
    EXPECT_EQ(ScoringLogEntries()[0].tryKind, static_cast<uint8_t>(TryKind::NotRecorded));
    EXPECT_EQ(ScoringLogEntries()[0].quarter, 2);
    EXPECT_EQ(ScoringLogEntries()[0].scoreSide1, 6);
    EXPECT_TRUE(DriveLogScored());
    // The same order holds for the try: the point is on the board first, and recording the try
    // then brings the entry's score from 6 to 7.
    ScrimSetScore(1, 7, ScoreNotify::No);
    ScoringLogSetTry(TryKind::KickGood, 1, EntityRef{}, EntityRef{});
    EXPECT_EQ(ScoringLogEntries()[0].tryKind, static_cast<uint8_t>(TryKind::KickGood));
    EXPECT_EQ(ScoringLogEntries()[0].scoreSide1, 7);
    // The only entry belongs to quarter 2, so 1 gives 0 and 2 gives side 1's score with its try.
    EXPECT_EQ(ScoringLogLookupA(1), 0);
    EXPECT_EQ(ScoringLogLookupA(2), 7);
}

TEST_F(ScoringLog, ASafetyDoesNotMarkTheDriveScored)
{
    ScrimSetOffenseSide(0);
    DriveCheck();
    // Goes through the same call as a touchdown, which does mark the drive. The kind alone makes
    // the difference, and a marked drive would stay current when the ball changes hands.
    ScoringLogAdd(PlayKindCode::Safety, 0, EntityRef{}, EntityRef{});
    EXPECT_FALSE(DriveLogScored());
}

TEST_F(ScoringLog, TheFortyFirstScoreIsNotLogged)
{
    // One score more than the capacity, so the last add meets a full log and must leave the count
    // as it is.
    for (int32_t i = 0; i < kScoringLogCapacity + 1; ++i)
        ScoringLogAdd(PlayKindCode::FieldGoal, 30, EntityRef{}, EntityRef{});
    EXPECT_EQ(ScoringLogCount(), kScoringLogCapacity);
}

TEST_F(ScoringLog, AnOverturnedScoreLeavesTheLog)
{
    ScoringLogAdd(PlayKindCode::Pass, 20, EntityRef{}, EntityRef{});
    ScoringLogRemoveLast();
    EXPECT_EQ(ScoringLogCount(), 0);
}

}  // namespace
}  // namespace match
