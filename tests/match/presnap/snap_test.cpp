// The snap's hand-off: the ball goes to the offense player nearest it, who hands it back to a quarterback close behind
// him and tosses it to one farther back; at a kick nobody gets it; every player who stands still, save the offense's
// men lined up behind the ball, waits a moment before he moves; and a side that snaps with no drive under way begins
// one.
#include "match/assign/presnap/snap.h"

#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/play_result_sequence.h"
#include "match/assign/presnap/moves.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/passing/vision_cone.h"
#include "match/flow/records/drive_log.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"
#include "match/world/events/play_result.h"
#include "match/world/presnap/strategies.h"

#include "anim/layers.h"
#include "core/random/random_streams.h"

#include "../engine_fixture.h"

namespace match {
namespace {

const AssignTable& kTable = AgreeingAssignTable();

constexpr uint8_t kQuarterbackRole = 0;
constexpr uint8_t kCentreRole = 7;
constexpr uint8_t kCornerRole = 16;
constexpr uint8_t kPunterRole = 20;

class Snap : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kTable);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(BallArrayRegister(kBallCount));
        ScrimSetOffenseSide(0);
        // Everybody stands still, wide apart; the centre is over the ball and the quarterback behind him.
        for (uint8_t side = 0; side < 2; ++side)
            for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
                FieldPlayer& player = *PlayerRecordAt(side, index);
                player.script = {};
                player.speed = 0;
                player.playingPosition = kCornerRole;
                player.position = {side == 0 ? 20.0f : -20.0f, side == 0 ? -1.0f - index : 1.0f + index, 0};
            }
        centre_ = PlayerRecordAt(0, 5);
        centre_->playingPosition = kCentreRole;
        centre_->position = {0, -0.5f, 0};
        quarterback_ = PlayerRecordAt(0, 0);
        quarterback_->playingPosition = kQuarterbackRole;
        quarterback_->rosterPosition = kQuarterbackRole;
        CurrentBall()->position = {0, 0, 0};
    }
    void TearDown() override
    {
        ForgetPlayers();
        AssignTablesDestroy();
        EngineStateTest::TearDown();
    }

    FieldPlayer* centre_ = nullptr;
    FieldPlayer* quarterback_ = nullptr;
};

TEST_F(Snap, TheCentreHandsTheBallBackToAQuarterbackCloseBehindAndTossesItToOneFarther)
{
    struct Case {
        float quarterbackY;
        AssignmentCommand centre;
    };
    // 2.4 yards apart is a hand-off, 2.5 a spiral toss; both name the quarterback by his index.
    const Case cases[] = {{-2.9f, {{99, 0, 0, 0}}}, {-3.0f, {{25, 0, 6, 0}}}};
    for (const Case& c : cases) {
        RulesSetDown(1);
        for (uint8_t index = 0; index < kPlayersPerSide; ++index)
            PlayerRecordAt(0, index)->script = {};
        quarterback_->position = {0, c.quarterbackY, 0};
        SnapHandOff();
        EXPECT_EQ(BallHeldBy(centre_), CurrentBall());
        EXPECT_EQ(centre_->script[0].bytes, c.centre.bytes) << c.quarterbackY;
        EXPECT_EQ(quarterback_->script[0].Opcode(), 56) << "the quarterback takes the snap";
        BallGiveTo(*CurrentBall(), *PlayerRecordAt(1, 0));  // take it back for the next case
    }
}

bool Linked(const FieldEntity& person, const FieldEntity& other)
{
    return person.partners[0] == other.Handle() || person.partners[1] == other.Handle();
}

TEST_F(Snap, TheSnapGoesToTheSetsQuarterbackOrElseItsPunterAndTheCentreTakesHimAsPartner)
{
    FieldPlayer* punter = PlayerRecordAt(0, 8);
    punter->position = {0, -14.0f, 0};
    struct Case {
        uint8_t quarterbackRole;
        uint8_t punterRole;
        int32_t partner;
    };
    // The holder of a place kick lines up as the set's quarterback; a punt set has none, and its punter takes it.
    const Case cases[] = {
        {kQuarterbackRole, kPunterRole, 0},
        {kCornerRole, kPunterRole, 8},
        {kCornerRole, kCornerRole, -1},
    };
    for (const Case& c : cases) {
        quarterback_->playingPosition = c.quarterbackRole;
        punter->playingPosition = c.punterRole;
        EXPECT_EQ(SnapPartnerIndex(0), c.partner);
        EXPECT_EQ(SnapPartnerIndex(2), -1) << "no side";
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            PlayerRecordAt(0, index)->script = {};
            PlayerRecordAt(0, index)->partners = {};
        }
        centre_->script[0].bytes = {86, 0, 0, 0};
        AssignEntity entity{centre_->script.data(), centre_->team, centre_->index, centre_};
        EXPECT_EQ(StanceStart(entity), 0);
        RulesSetDown(1);
        SnapHandOff();
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            const FieldPlayer& player = *PlayerRecordAt(0, index);
            const bool partner = index == c.partner;
            EXPECT_EQ(Linked(*centre_, player), partner) << int(index);
            EXPECT_EQ(Linked(player, *centre_), partner) << int(index);
            EXPECT_EQ(player.script[0].Opcode() == 56, partner) << "he takes the snap, nobody else: " << int(index);
        }
        BallGiveTo(*CurrentBall(), *PlayerRecordAt(1, 0));
    }
}

TEST_F(Snap, StandingPlayersWaitSaveTheOffensesMenLinedUpBehindTheBall)
{
    RulesSetDown(2);
    quarterback_->position = {0, -2.0f, 0};
    FieldPlayer& back = *PlayerRecordAt(0, 1);  // 4 yards behind the ball, 1 across: lined up behind it
    back.position = {1.0f, -4.0f, 0};
    FieldPlayer& wideout = *PlayerRecordAt(0, 2);  // level with the ball, far out
    wideout.position = {15.0f, -1.0f, 0};
    FieldPlayer& running = *PlayerRecordAt(1, 3);
    running.speed = 0.1f;
    FieldPlayer& defender = *PlayerRecordAt(1, 4);
    defender.ratings[static_cast<size_t>(Rating::Awareness)] = 255;
    defender.ratings[static_cast<size_t>(Rating::Acceleration)] = 255;
    SnapHandOff();
    EXPECT_TRUE(back.script[0].Empty());
    EXPECT_TRUE(running.script[0].Empty()) << "a player on the move at the snap does not wait";
    EXPECT_EQ(wideout.script[0].Opcode(), 51);
    EXPECT_EQ(wideout.script[0].bytes[2], 1);
    EXPECT_EQ(defender.script[0].Opcode(), 51);
    // The best ratings leave the draw and the defense's 0.1: 32 x (0.1 + r / 100) with r from 0 to 14.
    EXPECT_GE(defender.script[0].bytes[1], 3);
    EXPECT_LE(defender.script[0].bytes[1], 7);
    EXPECT_NE(centre_->script[0].Opcode(), 51);
    EXPECT_NE(quarterback_->script[0].Opcode(), 51);
}

TEST_F(Snap, AtAKickNobodyGetsTheBall)
{
    RulesSetDown(kDownKickOff);
    SnapHandOff();
    EXPECT_EQ(BallHeldBy(centre_), nullptr);
    EXPECT_TRUE(centre_->script[0].Empty());
    EXPECT_TRUE(PlayerRecordAt(1, 4)->script[0].Empty()) << "and nobody waits";
}

TEST_F(Snap, ASideGoesToTheHuddleOnceAPlayAndAgainAfterTheNextSnap)
{
    for (int play = 0; play < 2; ++play) {
        if (play == 1)
            SnapStart();
        for (uint8_t index = 0; index < kPlayersPerSide; ++index)
            PlayerRecordAt(0, index)->script = {};
        TeamToHuddle(0);
        EXPECT_EQ(centre_->script[0].Opcode(), 70) << "play " << play;
        centre_->script = {};
        TeamToHuddle(0);
        EXPECT_TRUE(centre_->script[0].Empty()) << "a second time in one play does nothing, play " << play;
    }
}

TEST_F(Snap, AHuddledManPlaysHisStanceAloneFromAPointTheGameDraws)
{
    // He walked off the field in his run cycle: at the huddle the stance is at once his only clip, at full weight,
    // not fading on beside the run; and its starting point is one of the game's draws for each of the eleven, since
    // the pose it gives is read by the rules.
    constexpr uint16_t kRunCycle = 74;
    constexpr uint16_t kHuddleStance = 82;
    FieldPlayer& walker = *PlayerRecordAt(0, 2);
    (void)anim::AnimLayersPlay(walker.layers, walker.trackList, walker.Tracks(), kRunCycle, 1.0f, &walker);
    anim::AnimLayersStopAll(walker.layers, walker.trackList, walker.Tracks(), &walker);
    ASSERT_EQ(anim::AnimLayersWeight(walker.layers, kRunCycle), 1.0f);
    const uint32_t drawsBefore = core::RandomDrawCountAndSeed();
    TeamToHuddleReset();
    TeamToHuddle(0);
    EXPECT_EQ(core::RandomDrawCountAndSeed() - drawsBefore, static_cast<uint32_t>(kPlayersPerSide));
    EXPECT_EQ(anim::AnimLayersPendingAnim(walker.layers), kHuddleStance);
    EXPECT_EQ(anim::AnimLayersWeight(walker.layers, kHuddleStance), 1.0f);
    EXPECT_EQ(anim::AnimLayersFind(walker.layers, kRunCycle), nullptr) << "the run goes with the huddle";
}

TEST_F(Snap, AManStillHoldingABallTheOfficialsReplacedLetsItGoAtTheHuddle)
{
    // The officials took a spare as the ball in play while he walked on with the old one: at the huddle he lets go of
    // it as he would of the ball in play, and does not take it into the next play.
    FieldPlayer& holder = *PlayerRecordAt(0, 3);
    BallRecord& old = BallAt(0);
    BallGiveTo(old, holder);
    BallSetCurrent(1);
    TeamToHuddleReset();
    TeamToHuddle(0);
    EXPECT_EQ(BallHeldBy(&holder), nullptr);
    EXPECT_EQ(old.holder, kNoEntity);
    EXPECT_EQ(old.state, static_cast<int32_t>(BallState::Dead));
    EXPECT_EQ(CurrentBallIndex(), 1) << "the spare stays the ball in play";
}

TEST_F(Snap, ALinemanWaitingToBlockIsPutInHisBlockModeAtTheSnap)
{
    // The block modes are read from the wait that the hand-off puts in front of each standing lineman's block; an
    // assignment run before the hand-off finds the block itself at the head and sets no mode.
    RulesSetDown(1);
    quarterback_->position = {0, -2.0f, 0};
    FieldPlayer& passBlocker = *PlayerRecordAt(0, 6);
    FieldPlayer& runBlocker = *PlayerRecordAt(0, 7);
    passBlocker.position = {-1.5f, -0.8f, 0};
    runBlocker.position = {1.5f, -0.8f, 0};
    passBlocker.script[0] = {{31, 0, 0, 0}};
    runBlocker.script[0] = {{33, 0, 0, 0}};
    SnapStart();
    ASSERT_EQ(passBlocker.script[0].Opcode(), 51);
    EXPECT_EQ(EngagementOf(passBlocker).blockMode, BlockMode::PassBlock);
    EXPECT_EQ(EngagementOf(runBlocker).blockMode, BlockMode::RunBlock);
}

TEST_F(Snap, ThePassersLookStartsWithTheFirstManOnThePassPlayOrElseWithPlayerZero)
{
    constexpr uint8_t kPassPlay = 18;
    CreateVisionCone();
    RulesSetDown(1);
    FieldPlayer& passer = *PlayerRecordAt(0, 3);
    passer.script[0] = {{kPassPlay, 0, 0, 0}};
    SnapStart();
    ASSERT_NE(GetVisionCone(), nullptr);
    EXPECT_EQ(GetVisionCone()->looker, passer.Handle());
    // A play on which nobody throws (a run, a kick) looks with player 0.
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t index = 0; index < kPlayersPerSide; ++index)
            PlayerRecordAt(side, index)->script = {};
    BallGiveTo(*CurrentBall(), *PlayerRecordAt(1, 0));
    CurrentBall()->position = {0, 0, 0};
    SnapStart();
    EXPECT_EQ(GetVisionCone()->looker, quarterback_->Handle());
    DestroyVisionCone();
}

TEST_F(Snap, TheSnapStartsAStoppedGameClockSaveAtAKickOffOrATry)
{
    constexpr int32_t kQuarterSeconds = 60;
    ASSERT_NE(ClockInit(kQuarterSeconds, kModuleClockTick), nullptr);
    struct Case {
        int32_t down;
        bool runs;
    };
    // A quarter opens with its clock stopped until the snap; the kicks and the try keep it stopped.
    for (const Case c : {Case{1, true}, Case{3, true}, Case{0, false}, Case{6, false}}) {
        ClockStopTimer(ClockTimer::GameClock);
        RulesSetDown(c.down);
        SnapStart();
        EXPECT_EQ(ClockTimerIsRunning(ClockTimer::GameClock), c.runs) << "down " << c.down;
        BallGiveTo(*CurrentBall(), *PlayerRecordAt(1, 0));  // take it back for the next case
    }
}

TEST_F(Snap, ASideThatSnapsWithNoDriveOfItsOwnBeginsOneAndKeepsItOnItsNextSnap)
{
    // After a turnover the drive of the side that lost the ball has ended; the new side's drive begins at its snap.
    constexpr int32_t kQuarterSeconds = 60;
    ASSERT_NE(ClockInit(kQuarterSeconds, kModuleClockTick), nullptr);
    DriveLogClearAll();
    DriveEnd();
    ASSERT_EQ(DriveLogRecord(0).side, kNoDriveSide);
    ScrimSetOffenseSide(1);
    RulesSetDown(1);
    SnapStart();
    EXPECT_EQ(DriveLogRecord(0).side, 1);
    const int32_t began = DriveLogStartTime();
    BallGiveTo(*CurrentBall(), *PlayerRecordAt(1, 0));
    SnapStart();
    EXPECT_EQ(DriveLogRecord(0).side, 1);
    EXPECT_EQ(DriveLogStartTime(), began) << "the second snap goes on with the drive";
}

// The snap hands each player the sideline instructions of his group: a game-long one stays for the next play, one
// given until the players have played a play is used up by this snap.
TEST_F(Snap, TheSnapGivesEachPlayerHisGroupsInstructionsAndUsesUpThoseForOnePlayOnTheField)
{
    constexpr int32_t kLineGroup = 8;
    constexpr int32_t kGuardRole = 6;
    FieldPlayer& guard = *PlayerRecordAt(0, 6);
    guard.playingPosition = kGuardRole;
    ASSERT_TRUE(StrategyAddGroup(0, static_cast<int32_t>(StrategyDuration::UntilPlayed), kLineGroup, 71));
    ASSERT_TRUE(StrategyAddGroup(0, static_cast<int32_t>(StrategyDuration::Game), kLineGroup, 72));
    RulesSetDown(1);
    SnapStart();
    EXPECT_EQ(guard.strategy.codes[0], 71);
    EXPECT_EQ(guard.strategy.codes[1], 72);
    EXPECT_EQ(guard.strategy.codes[2], kNoStrategy);
    EXPECT_EQ(StrategyDurationOfGroup(0, 71, kLineGroup), 255) << "used up at the snap";
    EXPECT_EQ(StrategyDurationOfGroup(0, 72, kLineGroup), static_cast<int32_t>(StrategyDuration::Game));
    StrategyResetGroup(0, 0, kLineGroup);
}

TEST_F(Snap, APlayIsOverForTheSidelinesAfterATurnoverThatDidNotScoreAndAtATryBeforeItsTurnoverIsApplied)
{
    // The last applied result's bit 9 marks a change of possession; a side change alone (a punt fielded, a try's
    // change of ends) is not a turnover.
    struct Case {
        const char* name;
        int32_t down;
        bool changedSides;
        bool turnover;
        int8_t resultType;
        bool over;
    };
    const Case cases[] = {
        {"an interception returned short", 2, true, true, 0, true},
        {"an interception returned for a touchdown", 2, true, true, 6, false},
        {"sides changed without a turnover", 2, true, false, 0, false},
        {"a turnover whose sides have not changed yet", 3, false, true, 0, false},
        {"a try after a turnover not applied yet", kDownTry, false, true, 0, true},
        {"a kick-off", kDownKickOff, false, false, 0, true},
    };
    // A new result is captured and not yet applied; the capture takes back the front end's mark that it showed the
    // last result's category.
    PlayResultCategoryFlagSet(true);
    PlayResult captured{};
    PlayResult copy{};
    PlayResultStart(captured, copy);
    ASSERT_FALSE(PlayResultApplied());
    EXPECT_FALSE(PlayResultCategoryFlag());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrimSetOffenseSide(0);
        ScrimNewPlay();  // the snap's offense is side 0
        ScrimSetOffenseSide(c.changedSides ? 1 : 0);
        RulesSetDown(c.down);
        PlayResult result{};
        result.flags = c.turnover ? kResultSnapSeen : 0;
        result.resultType = c.resultType;
        ScrimSetLastPlayResult(result);
        EXPECT_EQ(PlayOverForSidelines(), c.over);
    }
    PlayResultActionsClear();
}

}  // namespace
}  // namespace match
