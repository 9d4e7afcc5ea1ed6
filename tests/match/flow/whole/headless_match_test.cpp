// The headless match from its pre-game on short quarters: every module starts in its order, the same seed plays the
// same frames, and the score by quarter, the final score and the scoring log tell one story.
#include "match/flow/phases/live_play.h"
#include "match/flow/standalone/headless_match.h"

#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "core/state/tick_clock.h"
#include "franchise/data/game_state.h"
#include "franchise/data/people_queries.h"
#include "franchise/personnel/league/game_info.h"
#include "franchise/records/stats/game_stats.h"
#include "match/assign/commands/play_result_sequence.h"
#include "match/assign/contact/field_injuries.h"
#include "match/assign/crew/referee_commands.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/environment.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/engine_services.h"
#include "match/engine/players/player_play_state.h"
#include "match/engine/players/skill_levels.h"
#include "match/flow/phases/breaks.h"
#include "match/flow/phases/play_phase.h"
#include "match/flow/phases/pre_play.h"
#include "match/flow/rules/challenge.h"
#include "match/flow/rules/game_clock.h"
#include "match/flow/rules/penalties.h"
#include "match/flow/state/match_state.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/entity.h"
#include "match/people/field_player.h"
#include "match/people/officials.h"
#include "match/people/play_selection.h"
#include "match/people/players_block.h"
#include "match/people/staff_roster.h"
#include "match/replay/replay_recorder.h"
#include "match/setup/custom_ai.h"
#include "match/setup/game_options.h"
#include "match/setup/match_teams.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"
#include "match/world/contact/big_hit.h"
#include "match/world/contact/collision.h"
#include "match/world/events/event_list.h"
#include "match/world/presnap/man_in_motion.h"
#include "support/franchise/franchise_fixture.h"
#include "support/match/scoring_log_check.h"
#include "tdb/query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <deque>
#include <numeric>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace match {
namespace {

/// One-minute quarters, and frames enough for the opening kick-off and the first plays.
HeadlessMatchOptions ShortMatch(uint32_t seed, int64_t frameLimit = 3000)
{
    HeadlessMatchOptions options;
    options.homeTeam = 1;
    options.awayTeam = 2;
    options.seed = seed;
    options.quarterOption = 0;
    options.frameLimit = frameLimit;
    return options;
}

class HeadlessMatchTest : public test::FranchiseTest {
protected:
    [[nodiscard]] bool OwnsRandomStreams() const override { return false; }  // the match's group holds them
    void SetUp() override
    {
        FranchiseTest::SetUp();
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
    }
    void TearDown() override
    {
        core::DestroyStateBlockRegistry();
        FranchiseTest::TearDown();
    }
};

TEST_F(HeadlessMatchTest, EveryModuleStartsAndTheScoreByQuarterAndTheScoringLogAddUpToTheFinalScore)
{
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(ShortMatch(3));
    EXPECT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    EXPECT_EQ(outcome.finished, outcome.stopReason.empty()) << outcome.stopReason;
    EXPECT_TRUE(outcome.finished || outcome.frames == ShortMatch(3).frameLimit) << outcome.stopReason;
    for (size_t side = 0; side < 2; ++side) {
        const auto& quarters = outcome.quarterPoints[side];
        EXPECT_EQ(std::accumulate(quarters.begin(), quarters.end(), 0), outcome.finalScore[side]) << "side " << side;
    }
    EXPECT_EQ(score_check::ScoringLogMismatch(outcome), "");
    if (!outcome.scoring.empty()) {
        EXPECT_EQ(outcome.scoring.back().scoreSide0, outcome.finalScore[0]);
        EXPECT_EQ(outcome.scoring.back().scoreSide1, outcome.finalScore[1]);
    } else {
        EXPECT_EQ(outcome.finalScore, (std::array<int32_t, 2>{0, 0})) << "points without a scoring entry";
    }
}

TEST_F(HeadlessMatchTest, ATackleLandsAHitWithItsForceOnPlayersWhoTireAndMayBeInjured)
{
    // What a hit needs to injure or strip anybody: the tackle's clip gives its hit a force, the players wear through
    // the match, and the injury block is there with injuries on.
    constexpr uint8_t kTackledCommand = 16;
    bool injuriesOn = false;
    bool tired = false;
    float hardestHit = 0;
    HeadlessMatchOptions options = ShortMatch(1, 6000);
    options.observer = [&](int64_t) {
        const InjuryBlock* injuries = InjuryBlockGet();
        injuriesOn = injuriesOn || (injuries != nullptr && injuries->enabled != 0);
        for (uint8_t side = 0; side < 2; ++side)
            for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
                const FieldPlayer* player = PlayerRecordAt(side, index);
                if (player == nullptr)
                    continue;
                tired = tired || PlayerFatigue(*player) > 0;
                if (player->script[0].Opcode() == kTackledCommand)
                    hardestHit = std::max(hardestHit, player->work.tackled.hitForce);
            }
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    EXPECT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    EXPECT_TRUE(injuriesOn);
    EXPECT_TRUE(tired) << "nobody's fatigue rose";
    EXPECT_GT(hardestHit, 0) << "no tackled player took a hit with a force";
}

TEST_F(HeadlessMatchTest, ABigHitAttemptStartedInLivePlayRunsOutWithinThePlay)
{
    // A defender's attempt holds for 30 ticks of the live play and is then spent: the play's own update counts it
    // down, so the entry never outlives its window while the ball is live.
    int64_t startedAt = -1;
    int64_t spentAt = -1;
    uint8_t attacker = 0;
    HeadlessMatchOptions options = ShortMatch(1, 6000);
    options.observer = [&](int64_t frame) {
        const RamholdBlock* block = RamholdBlockState();
        if (block == nullptr || CurrentPlayPhase() != PlayPhase::DuringPlay || spentAt >= 0)
            return;
        const auto defense = static_cast<uint8_t>(ScrimDefenseSide());
        if (startedAt < 0) {
            for (uint8_t index = 0; index < kPlayersPerSide && startedAt < 0; ++index) {
                RamholdTrigger(*PlayerRecordAt(defense, index));
                if (block->entries[defense][index].timer == 30) {
                    startedAt = frame;
                    attacker = index;
                }
            }
            return;
        }
        if (block->entries[defense][attacker].timer <= 0)
            spentAt = frame;
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    EXPECT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    ASSERT_GE(startedAt, 0) << "no defender could start an attempt";
    ASSERT_GE(spentAt, 0) << "the attempt never ran out";
    EXPECT_LE(spentAt - startedAt, 15) << "two ticks a frame: 15 frames at most";
}

TEST_F(HeadlessMatchTest, TheCollisionBroadPhasePassesOverNoPairThatWouldTouch)
{
    // The opening kick-off and the first plays from scrimmage, with every pair of people that the broad phase passes
    // over tested in full as well: not one of them would have found a contact.
    CldSetBroadPhase(CldBroadPhase::Checked);
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(ShortMatch(1, 9000));
    const CldBroadPhaseCounts counts = CldBroadPhaseCounted();
    CldSetBroadPhase(CldBroadPhase::On);
    EXPECT_GT(outcome.plays, 2);
    EXPECT_GT(counts.passedOver, 100'000u);
    EXPECT_EQ(counts.missed, 0u);
}

TEST_F(HeadlessMatchTest, TheQuarterTableTheGameInfoRowAndTheScoringLogTellTheSameScore)
{
    // Each quarter's row holds that quarter's points, so the rows summed up to a quarter give the score the log had
    // at its end; the game-info row holds the final score.
    using namespace tdb::literals;
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(ShortMatch(2, 12000));
    int32_t home = 0;
    int32_t away = 0;
    ASSERT_EQ(tdb::DbExec("select GHSC into ?, GASC into ? from GINF"_q, &home, &away), tdb::DbResult::Ok);
    EXPECT_EQ(home, outcome.finalScore[0]);
    EXPECT_EQ(away, outcome.finalScore[1]);
    int32_t quarter = 0;
    int32_t homePoints = 0;
    int32_t awayPoints = 0;
    std::array<int32_t, 2> total{};
    int32_t rows = 0;
    tdb::DbScan quarters("select GQTR into ?, GHSC into ?, GASC into ? from TWQS order by GQTR"_q, &quarter,
                         &homePoints, &awayPoints);
    while (quarters.Next()) {
        ++rows;
        total[0] += homePoints;
        total[1] += awayPoints;
        int32_t logged0 = 0;
        int32_t logged1 = 0;
        for (const ScoringLogEntry& entry : outcome.scoring) {
            if (entry.quarter > quarter)
                break;
            logged0 = entry.scoreSide0;
            logged1 = entry.scoreSide1;
        }
        EXPECT_EQ(total[0], logged0) << "home after quarter " << quarter;
        EXPECT_EQ(total[1], logged1) << "away after quarter " << quarter;
    }
    if (rows == 0)
        GTEST_SKIP() << "no quarter ended, so no quarter's row can be held to the log: " << outcome.stopReason;
    EXPECT_LE(total[0], home);
    EXPECT_LE(total[1], away);
}

/// The per-quarter table's rows of one game, summed.
struct QuarterRows {
    int32_t rows = 0;
    int32_t home = 0;
    int32_t away = 0;
};

QuarterRows QuarterRowsOf(int32_t game)
{
    using namespace tdb::literals;
    QuarterRows found;
    int32_t home = 0;
    int32_t away = 0;
    tdb::DbScan rows("select GHSC into ?, GASC into ? from TWQS where SGNM = ?"_q, &home, &away, game);
    while (rows.Next()) {
        ++found.rows;
        found.home += home;
        found.away += away;
    }
    EXPECT_EQ(rows.Result(), tdb::DbResult::Ok);
    return found;
}

TEST_F(HeadlessMatchTest, AMatchKeepsNoQuarterRowsOfAnEarlierPlayOfItsGameAndReportsARowTheTableCannotTake)
{
    // A match played again under the same game number (as every headless match of a program is) starts its
    // quarters afresh: the rows left by the play before are neither summed into its quarters nor left to fill the
    // table. Once the table is full of other games' rows, the quarter's row that it cannot take is reported, not
    // lost in silence.
    using namespace tdb::literals;
    constexpr int32_t kTableRows = 160;
    constexpr int32_t kStalePoints = 50;
    constexpr int32_t kGamesOfAWeek = 32;
    int32_t game = 0;
    ASSERT_EQ(tdb::DbExec("select SGNM into ? from GINF"_q, &game), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::AllowNoRow(tdb::DbExec("delete from TWQS"_q)), tdb::DbResult::Ok);
    for (int32_t quarter = 1; quarter <= 4; ++quarter)
        ASSERT_EQ(tdb::DbExec("insert into TWQS set GHSC = ?, GASC = ?, GQTR = ?, SGNM = ?"_q, kStalePoints,
                              kStalePoints, quarter, game),
                  tdb::DbResult::Ok);

    const HeadlessMatchOutcome replayed = PlayHeadlessMatch(ShortMatch(2, 12000));
    EXPECT_EQ(replayed.recordFailure, "");
    const QuarterRows kept = QuarterRowsOf(game);
    ASSERT_GE(kept.rows, 1) << "no quarter ended: " << replayed.stopReason;
    EXPECT_LE(kept.rows, 5);
    EXPECT_LE(kept.home, replayed.finalScore[0]);
    EXPECT_LE(kept.away, replayed.finalScore[1]);

    ASSERT_EQ(tdb::AllowNoRow(tdb::DbExec("delete from TWQS"_q)), tdb::DbResult::Ok);
    for (int32_t row = 0; row < kTableRows; ++row) {
        const int32_t other = (game + 1 + row % (kGamesOfAWeek - 1)) % kGamesOfAWeek;
        ASSERT_EQ(tdb::DbExec("insert into TWQS set GHSC = ?, GASC = ?, GQTR = ?, SGNM = ?"_q, 0, 0, 1, other),
                  tdb::DbResult::Ok);
    }
    const HeadlessMatchOutcome full = PlayHeadlessMatch(ShortMatch(2, 12000));
    EXPECT_NE(full.recordFailure.find("quarter 1"), std::string::npos) << full.recordFailure;
    EXPECT_NE(full.recordFailure.find("TWQS"), std::string::npos) << full.recordFailure;
    EXPECT_EQ(QuarterRowsOf(game).rows, 0);
    // The engine's strict mode saw the refused rows as well; they are this test's to expect.
    ASSERT_FALSE(faults.empty());
    for (const std::string& fault : faults)
        EXPECT_NE(fault.find("TWQS is full"), std::string::npos) << fault;
    faults.clear();
}

TEST_F(HeadlessMatchTest, TheOpeningKickOffIsKickedReturnedWhistledDeadAndTheBallIsSpottedForTheNextSnap)
{
    // The kicker carries the ball to the tee, lays it there and takes his set; both sides stand in their stances, the
    // computer snaps, the kicker sends the ball off the tee, a player of the other side gathers it in and runs until
    // the whistle; the post-play applies the result, an official other than the referee picks the ball up and sets it
    // on the new spot, and the next play is lined up and snapped.
    HeadlessMatchOptions options = ShortMatch(5, 6000);
    bool laidOnTee = false;
    bool kicked = false;
    bool fielded = false;
    bool whistled = false;
    bool nextPlay = false;
    bool fetchedByOfficial = false;
    bool spottedAfterPlay = false;
    bool secondSnapSeen = false;
    std::vector<uint16_t> idleOfficials;  // officials still where the pre-game left them at the second snap
    int32_t kickingSide = -1;
    options.observer = [&](int64_t) {
        const BallRecord* ball = CurrentBall();
        if (ball == nullptr)
            return;
        whistled |= fielded && CurrentPlayPhase() == PlayPhase::PostPlay;
        nextPlay |= whistled && CurrentPlayPhase() == PlayPhase::PrePlay;
        const FieldEntity* carrier = EntityFromHandle(ball->holder);
        if (whistled && ball->state == static_cast<int32_t>(BallState::Held) && carrier != nullptr)
            fetchedByOfficial |= carrier->kind == EntityKind::Referee && carrier->index != 0;
        spottedAfterPlay |= fetchedByOfficial && ball->state == static_cast<int32_t>(BallState::Spotted);
        if (nextPlay && CurrentPlayPhase() == PlayPhase::DuringPlay && !secondSnapSeen) {
            secondSnapSeen = true;
            for (uint16_t i = 0; i < RefereeCount(); ++i)
                if (RefereeAt(i).position.x == 0.0f && RefereeAt(i).position.y == 0.0f)
                    idleOfficials.push_back(i);
        }
        if (CurrentPlayPhase() == PlayPhase::PrePlay && ball->state == static_cast<int32_t>(BallState::Spotted)) {
            laidOnTee = true;
            kickingSide = ScrimOffenseSide();
        }
        for (int32_t e = 0; e < IGStateEventCount(); ++e)
            kicked |= IGStateEventAt(e)->code == static_cast<uint16_t>(EventCode::KickOffKicked);
        const FieldEntity* holder = EntityFromHandle(ball->holder);
        if (kicked && ball->state == static_cast<int32_t>(BallState::Held) && holder != nullptr)
            fielded |= holder->kind == EntityKind::Player && static_cast<int32_t>(holder->team) != kickingSide;
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    EXPECT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    EXPECT_TRUE(laidOnTee) << "the ball never rested on the tee before the snap";
    EXPECT_GE(outcome.plays, 1) << "the kick-off was never snapped";
    EXPECT_TRUE(kicked) << "the kick-off was snapped but never kicked";
    EXPECT_TRUE(fielded) << "nobody of the receiving side gathered the kick in";
    EXPECT_TRUE(whistled) << "the return was never whistled dead";
    EXPECT_TRUE(nextPlay) << "the next play was never lined up";
    EXPECT_TRUE(fetchedByOfficial) << "no official but the referee picked the dead ball up";
    EXPECT_TRUE(spottedAfterPlay) << "the fetched ball was never set on the new spot";
    EXPECT_TRUE(idleOfficials.empty()) << "official " << idleOfficials.front() << " never took his position";
    EXPECT_GE(outcome.plays, 2) << "the play after the kick-off was never snapped; " << outcome.frames << " frames, "
                                << outcome.stopReason;
}

TEST_F(HeadlessMatchTest, TheKickingSideCoversItsKickOffsAndAPlayerOfItTacklesTheReturner)
{
    // The kicking side runs down the field after the ball; once the returner has it, a coverage player who reaches
    // him tries his tackle and brings him down with a pair tackle: the returner on the tackled command, naming a
    // player of the kicking side, who is on the tackler's command naming him. Returns on these short quarters are
    // seldom more than a few, so this watches every kick-off of the match.
    constexpr uint8_t kTackledCommand = 16;
    constexpr uint8_t kTacklerCommand = 17;
    HeadlessMatchOptions options = ShortMatch(5, 20000);
    int32_t kickingSide = -1;
    bool kickOff = false;
    int32_t returns = 0;
    int32_t coverageTackles = 0;
    const FieldPlayer* returner = nullptr;
    options.observer = [&](int64_t) {
        if (CurrentPlayPhase() == PlayPhase::PrePlay) {
            kickOff = ScrimDown() == 0;
            kickingSide = ScrimOffenseSide();
            returner = nullptr;
            return;
        }
        if (!kickOff || CurrentPlayPhase() != PlayPhase::DuringPlay)
            return;
        const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
        if (returner == nullptr && holder != nullptr && static_cast<int32_t>(holder->team) != kickingSide) {
            returner = holder;
            ++returns;
        }
        if (returner == nullptr || returner->script[0].Opcode() != kTackledCommand)
            return;
        const FieldPlayer* tackler = PlayerRecordAt(static_cast<uint8_t>(kickingSide), returner->script[0].bytes[3]);
        if (tackler != nullptr && tackler->script[0].Opcode() == kTacklerCommand &&
            tackler->script[0].bytes[3] == returner->index) {
            ++coverageTackles;
            kickOff = false;  // one tackle a return
        }
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_GE(returns, 1) << "no kick-off was returned; " << outcome.stopReason;
    EXPECT_GE(coverageTackles, 1) << "no returner of " << returns << " was tackled by a coverage player; "
                                  << outcome.stopReason;
}

TEST_F(HeadlessMatchTest, APuntIsSnappedToThePunterAndKickedFromBehindTheLine)
{
    // The punt's line-up has no passer: the long snapper snaps the ball back to the punter in the quarterback slot,
    // and the punter kicks it from his hands well behind the line, so that it crosses the line in flight.
    constexpr float kPunterDepth = 5.0f;  // he stands some 14 yards deep, less near his end line
    bool punted = false;
    const FieldPlayer* lastHolder = nullptr;
    std::optional<uint8_t> kickedBy;  // the roster position of the last holder; the players go with the match
    float kickedFrom = 0;
    float line = 0;
    const auto watch = [&](int64_t) {
        const BallRecord* ball = CurrentBall();
        if (punted || ball == nullptr)
            return;
        if (ball->state == static_cast<int32_t>(BallState::Punt)) {
            punted = true;
            if (lastHolder != nullptr)
                kickedBy = lastHolder->rosterPosition;
            kickedFrom = ball->position.y;
            line = ScrimBallSpot().y;
            return;
        }
        if (CurrentPlayPhase() == PlayPhase::DuringPlay)
            lastHolder = AsPlayer(CurrentBallHolder()) != nullptr ? AsPlayer(CurrentBallHolder()) : lastHolder;
        else
            lastHolder = nullptr;
    };
    // Whether a short match comes to fourth down and kicks rests on the seed; the first match that punts is checked.
    std::string stopReasons;
    for (const uint32_t seed : {5u, 6u, 7u, 8u}) {
        HeadlessMatchOptions options = ShortMatch(seed, 20000);
        options.observer = watch;
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        stopReasons += outcome.stopReason + "; ";
        if (punted)
            break;
    }
    ASSERT_TRUE(punted) << "nobody punted: " << stopReasons;
    ASSERT_TRUE(kickedBy.has_value()) << "nobody held the ball before the punt";
    EXPECT_EQ(*kickedBy, static_cast<uint8_t>(PositionCode::P)) << "the punter had the ball";
    EXPECT_LT(kickedFrom, line - kPunterDepth) << "the punt left from behind the line";
}

TEST_F(HeadlessMatchTest, TheStarterKickOffLeavesTheTeeAsAKickOffAndCarriesAsFarAsBallisticsSays)
{
    // The call script picks the starter book's kick-off; the kicker's assignment in it makes the play a kick-off, not
    // one of the other kicks of command 45, so the ball leaves at about 50 degrees and flies deep into the other half.
    // The frame limit only bounds the test: played after another match in one process, the pre-game of this one
    // runs longer before the kick.
    HeadlessMatchOptions options = ShortMatch(5, 6000);
    constexpr float kG = 1.0f / 335.4037f;
    constexpr float kKickOffElevation = 50.0f;
    constexpr float kMostAimElevation = 1.5f;  // the planned height aim, at most 0.1, turns the kick 15 degrees each
    bool launched = false;
    bool cameDown = false;
    PlayKind kindInFlight = PlayKind::Scrimmage;
    Vec3T from{};
    Vec3T velocity{};
    float downAtY = 0;
    bool caught = false;  // the opening kick fielded in the air: later kicks are not this one
    options.observer = [&](int64_t) {
        const BallRecord* ball = CurrentBall();
        if (ball == nullptr || cameDown || caught)
            return;
        if (ball->state != static_cast<int32_t>(BallState::FreeKick)) {
            caught = launched;
            return;
        }
        if (!launched) {
            launched = true;
            kindInFlight = CurrentPlayKind();
            from = ball->position;
            velocity = ball->velocity;
            return;
        }
        if (ball->velocity.z < 0 && ball->position.z <= kBallLandingHeight) {
            cameDown = true;
            // Once the kick is away the field is seen from the receiving side, turned half round.
            const bool turned = ball->velocity.y * velocity.y < 0;
            downAtY = turned ? -ball->position.y : ball->position.y;
        }
    };
    static_cast<void>(PlayHeadlessMatch(options));
    ASSERT_TRUE(launched) << "the opening kick-off never left the tee";
    EXPECT_EQ(kindInFlight, PlayKind::KickOff);
    const float elevation = std::atan2(velocity.z, std::hypot(velocity.x, velocity.y)) * 180.0f / 3.14159265f;
    EXPECT_NEAR(elevation, kKickOffElevation, kMostAimElevation + 0.5f);
    // z(t) = z0 + vz t - g t^2 / 2 comes down to the landing height at t, by which the ball has gone vy t.
    const float dz = from.z - kBallLandingHeight;
    const float t = (velocity.z + std::sqrt(velocity.z * velocity.z + 2 * kG * dz)) / kG;
    const float reach = velocity.y * t;
    EXPECT_GT(std::fabs(reach), 50.0f) << "a kick-off from the 30 lands inside the other side's 20";
    if (cameDown) {
        EXPECT_NEAR(downAtY - from.y, reach, 2.0f);
    }
}

TEST_F(HeadlessMatchTest, TheRefereesSignalSceneWalksToItsMarkTurnsAndEndsSoThePostPlayGoesOn)
{
    // A foul announced once the opening kick-off is dead: the referee walks to his mark, 11.67 yards off the middle on
    // his own side, turns to face along the field, gives his signal and goes back to his work, and the next play is
    // lined up and snapped. The frames allow for a long return of the kick-off.
    HeadlessMatchOptions options = ShortMatch(5, 5000);
    constexpr float kMarkX = 11.666666f;
    constexpr float kArrival = 0.75f;
    constexpr core::Angle kFacingSlack = core::kFullTurn / 36;
    bool announced = false;
    bool ended = false;
    bool snappedAfter = false;
    core::Vec3T endedAt{};
    core::Angle endedFacing = 0;
    core::Angle wantedFacing = 0;
    options.observer = [&](int64_t) {
        snappedAfter |= ended && CurrentPlayPhase() == PlayPhase::DuringPlay;
        if (!announced && CurrentPlayPhase() == PlayPhase::PostPlay) {
            RefereeAnnouncePenalty();
            announced = true;
            wantedFacing = ScrimFieldMirrored() ? core::kHalfTurn : 0;
        }
        if (!announced || ended)
            return;
        if (RefereeSignalling()) {
            endedAt = RefereeAt(0).position;  // where he stands as the scene's last frame runs
            endedFacing = RefereeAt(0).heading;
        } else {
            ended = true;
        }
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_TRUE(announced) << "the kick-off never came to its post-play; " << outcome.stopReason;
    ASSERT_TRUE(ended) << "the referee never finished his signal scene; " << outcome.stopReason;
    EXPECT_NEAR(std::fabs(endedAt.x), kMarkX, kArrival) << "he signals from his mark";
    EXPECT_LT(core::AngleDistance(endedFacing, wantedFacing), kFacingSlack) << "he faces along the field";
    EXPECT_TRUE(snappedAfter) << "the post-play never went on to the next snap; " << outcome.stopReason;
}

TEST_F(HeadlessMatchTest, TheLeadOfficialSignalsEveryCalledFoulOnceAfterTheWhistleAndNoOther)
{
    // Two fouls are put to the officials at the first live frame of the first two plays from scrimmage: one rolled
    // at chance 0, which is never called and stays a candidate, and one at chance 1.0, which is. Every foul called in
    // the match, these and the detectors' own, gets the lead official's signal once, after the whistle and while
    // the foul is still held; a foul that was not called gets none.
    HeadlessMatchOptions options = ShortMatch(5, 20000);
    constexpr int64_t kPostPlayFrames = 600;  // a foul called this close to the last frame may not be signalled yet
    constexpr int32_t kNoChoiceFoul = static_cast<int32_t>(PenaltyKind::UnsportsmanlikeConduct);
    constexpr uint8_t kSignal = static_cast<uint8_t>(RefereeOpcode::Signal);
    constexpr uint8_t kPending = static_cast<uint8_t>(PenaltyStateFlag::Pending);
    struct Foul {
        int64_t calledAt = 0;
        int32_t signals = 0;
        bool signalledInPlay = false;
        bool signalledAfterDecided = false;
    };
    std::vector<Foul> fouls;
    int32_t strayedSignals = 0;  // given with no called foul waiting for one
    int32_t scrimmagePlays = 0;
    bool rolledUnseen = false;
    bool unseenCalled = false;
    bool forcedCalled = false;
    bool wasLive = false;
    bool wasPending = false;
    bool wasSignalling = false;
    options.observer = [&](int64_t frame) {
        const bool live = CurrentPlayPhase() == PlayPhase::DuringPlay;
        if (live && !wasLive && ScrimDown() >= 1 && ScrimDown() <= 4 && PenaltyCount() == 0) {
            ++scrimmagePlays;
            FieldPlayer* defender = PlayerRecordAt(static_cast<uint8_t>(1 - ScrimOffenseSide()), 0);
            if (defender != nullptr && scrimmagePlays <= 2) {
                const bool certain = scrimmagePlays == 2;
                CallPenalty(defender, kNoChoiceFoul, nullptr, certain ? 1.0f : 0.0f);
                (certain ? forcedCalled : unseenCalled) = PenaltyCount() == 1;
                rolledUnseen |= !certain;
            }
        }
        wasLive = live;
        const bool pending = (PenaltyFlags() & kPending) != 0;
        if (pending && !wasPending)
            fouls.push_back({.calledAt = frame});
        wasPending = pending;
        const bool signalling = RefereeCount() > 0 && RefereeAt(0).Script()[0].Opcode() == kSignal;
        if (signalling && !wasSignalling) {
            if (fouls.empty() || fouls.back().signals > 0) {
                ++strayedSignals;
            } else {
                Foul& foul = fouls.back();
                ++foul.signals;
                foul.signalledInPlay = live;
                foul.signalledAfterDecided = PenaltyCount() == 0;
            }
        }
        wasSignalling = signalling;
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_TRUE(rolledUnseen) << "the first play from scrimmage never came; " << outcome.stopReason;
    EXPECT_FALSE(unseenCalled) << "a foul rolled at chance 0 is not called";
    ASSERT_TRUE(forcedCalled) << "the second play's foul was not called; " << outcome.stopReason;
    EXPECT_EQ(strayedSignals, 0) << "a signal with no called foul waiting for it";
    for (size_t i = 0; i < fouls.size(); ++i) {
        if (!outcome.finished && fouls[i].calledAt > outcome.frames - kPostPlayFrames)
            continue;
        EXPECT_EQ(fouls[i].signals, 1) << "foul " << i << " of " << fouls.size();
        EXPECT_FALSE(fouls[i].signalledInPlay) << "foul " << i << " is signalled once the ball is dead";
        EXPECT_FALSE(fouls[i].signalledAfterDecided) << "foul " << i << " is signalled before its decision ends";
    }
}

TEST_F(HeadlessMatchTest, EveryPlayIsLinedUpWithItsBlockingClockAtZeroAndTheLastPlaysBlocksCleared)
{
    // Between the whistle and the next snap nobody blocks, and the blocking clock, which times a play's blocks from
    // its snap, stands at 0. A pre-play with the clock still running, or with a player who still holds a partner or
    // an engagement (or remembers a first man), carries the last play's blocks into the next one.
    HeadlessMatchOptions options = ShortMatch(2, 8000);
    int32_t blockedPlays = 0;
    bool blockedThisPlay = false;
    int32_t preplayFramesChecked = 0;
    int32_t clockLeftOver = 0;
    int32_t linksLeftOver = 0;
    options.observer = [&](int64_t) {
        const PlayPhase phase = CurrentPlayPhase();
        const bool check = phase == PlayPhase::PrePlay && blockedPlays > 0;
        for (uint8_t side = 0; side < 2; ++side) {
            for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
                FieldPlayer* player = PlayerRecordAt(side, index);
                if (player == nullptr)
                    continue;
                if (phase == PlayPhase::DuringPlay && PlayerEngagementState(*player) == EngagementState::Engaged)
                    blockedThisPlay = true;
                if (check && (PlayerEngagementState(*player) != EngagementState::None ||
                              EngagementOf(*player).firstPartner != kNoEntity))
                    ++linksLeftOver;
            }
        }
        if (check) {
            ++preplayFramesChecked;
            clockLeftOver += BlockClock() != 0 ? 1 : 0;
        }
        if (phase == PlayPhase::PostPlay && blockedThisPlay) {
            ++blockedPlays;
            blockedThisPlay = false;
        }
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_GE(blockedPlays, 1) << "no play locked up a block; " << outcome.stopReason;
    ASSERT_GT(preplayFramesChecked, 0) << "no pre-play followed a blocked play; " << outcome.stopReason;
    EXPECT_EQ(clockLeftOver, 0) << "pre-play frames with the last play's blocking clock";
    EXPECT_EQ(linksLeftOver, 0);
}

TEST_F(HeadlessMatchTest, AReturnerWhoSpinsComesOutOfHisSpinAndThePlayGoesOn)
{
    // A carrier spins away from a tackler: the spin finds a clip of its way round, plays it to its end and hands the
    // carrier back to his run, and the play is brought down and the next one snapped. Which seed's carrier spins
    // first moves with every change of the engine, so several are played until one does: a carrier spins in some
    // one short match in seventeen, so that 48 of them could all go without one.
    // A spin that begins in the last seconds before the frame limit has no time to end, and does not count.
    constexpr uint8_t kSpinCommand = 35;
    constexpr uint32_t kSeeds = 120;
    constexpr int64_t kFrameLimit = 6000;
    constexpr int64_t kFramesToComeOut = 600;
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        HeadlessMatchOptions options = ShortMatch(seed, kFrameLimit);
        bool cameOut = false;
        const FieldPlayer* spinner = nullptr;
        options.observer = [&](int64_t frame) {
            if (spinner == nullptr) {
                const FieldPlayer* holder = AsPlayer(CurrentBallHolder());
                if (holder != nullptr && holder->script[0].Opcode() == kSpinCommand &&
                    frame < kFrameLimit - kFramesToComeOut)
                    spinner = holder;
                return;
            }
            cameOut |= spinner->script[0].Opcode() != kSpinCommand;
        };
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        if (spinner == nullptr)
            continue;
        EXPECT_TRUE(cameOut) << "seed " << seed << ": the spin never ended; " << outcome.stopReason;
        EXPECT_GE(outcome.plays, 2) << "seed " << seed << ": " << outcome.stopReason;
        return;
    }
    FAIL() << "no carrier spun in " << kSeeds << " matches";
}

TEST_F(HeadlessMatchTest, EachSideTakesTheFieldWithElevenOfItsOwnPlayersAndScoresAreCreditedToThem)
{
    // The match copies the two teams and puts each play's personnel on the field from the depth chart, so every
    // field player is a player of his side's team, no player stands in two spots, and a score names its scorer.
    using namespace tdb::literals;
    HeadlessMatchOptions options = ShortMatch(2, 6000);
    std::array<std::set<int32_t>, 2> onField;
    bool checked = false;
    options.observer = [&](int64_t) {
        if (checked || CurrentPlayPhase() != PlayPhase::DuringPlay)
            return;
        checked = true;
        for (uint8_t side = 0; side < 2; ++side)
            for (uint8_t i = 0; i < kPlayersPerSide; ++i)
                onField[side].insert(PlayerRecordAt(side, i)->playerId);
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_TRUE(checked) << outcome.stopReason;
    const std::array<int32_t, 2> teams{options.homeTeam, options.awayTeam};
    for (size_t side = 0; side < 2; ++side) {
        EXPECT_EQ(onField[side].size(), kPlayersPerSide) << "side " << side << " has a player in two spots";
        for (const int32_t player : onField[side]) {
            int32_t team = -1;
            EXPECT_EQ(tdb::DbExec("select TGID into ? from PLGA where PGID = ?"_q, &team, player), tdb::DbResult::Ok)
                << "player " << player << " has no match copy";
            EXPECT_EQ(team, teams[side]) << "player " << player << " of side " << side;
        }
    }
    for (const ScoringLogEntry& entry : outcome.scoring) {
        int32_t team = -1;
        EXPECT_EQ(tdb::DbExec("select TGID into ? from PLGA where PGID = ?"_q, &team, int32_t{entry.player1}),
                  tdb::DbResult::Ok)
            << "the scorer " << entry.player1 << " is no player of the match";
    }
}

TEST_F(HeadlessMatchTest, EachSidesHeadSkivorStandsOnItsSidelineWhileTheMatchRunsAsAMatchOfItsGroup)
{
    // The talks, the coin toss and the reviews look the head skivors up in the staff roster, and the franchise reads
    // its game-day tables while the match's group runs: a headless match gives them both, and takes them back, with
    // the answers that the franchise kept for the match alone.
    using namespace tdb::literals;
    ASSERT_FALSE(franchise::IsInGameRunning());
    int32_t week = 0;
    ASSERT_EQ(tdb::DbExec("select SEWN into ? from SEAI"_q, &week), tdb::DbResult::Ok);
    HeadlessMatchOptions options = ShortMatch(3, 400);
    const std::array<int32_t, 2> teams{options.homeTeam, options.awayTeam};
    bool seen = false;
    options.observer = [&](int64_t) {
        if (seen)
            return;
        seen = true;
        EXPECT_TRUE(franchise::IsInGameRunning());
        EXPECT_EQ(franchise::GetSeasonWeekNumber(), week) << "read, and kept for the match";
        const StaffRoster* roster = GetStaffRoster();
        ASSERT_NE(roster, nullptr);
        EXPECT_EQ(roster->Total(), 2);
        for (uint8_t side = 0; side < 2; ++side) {
            const StaffCharacter* head = StaffFindByRole(side, 0);
            ASSERT_NE(head, nullptr) << "side " << side;
            EXPECT_EQ(head->RowId(),
                      franchise::FranSkivorByTeamRole(teams[side], franchise::StaffPost::Head).value_or(-2))
                << "side " << side << " is led by its own team's head skivor";
            EXPECT_TRUE(head->MadeInGame());
        }
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_TRUE(seen) << outcome.stopReason;
    EXPECT_FALSE(franchise::IsInGameRunning()) << "the match's end leaves the group as it found it";
    EXPECT_EQ(GetStaffRoster(), nullptr);
    ASSERT_EQ(tdb::DbExec("update SEAI set SEWN = ?"_q, week + 1), tdb::DbResult::Ok);
    EXPECT_EQ(franchise::GetSeasonWeekNumber(), week + 1) << "the next week is read afresh";
}

TEST_F(HeadlessMatchTest, EachSnapStartsAReplayRecordingWhoseEventsTheRulesRead)
{
    // The play's yards read the replay's events, so a match without a window records them as a watched one does:
    // from the snap on, the recorder records and holds the snap's event at the ball.
    constexpr int32_t kSnapEvent = 1;
    HeadlessMatchOptions options = ShortMatch(5, 3000);
    int32_t liveFrames = 0;
    int32_t recordedFrames = 0;
    options.observer = [&](int64_t) {
        if (CurrentPlayPhase() != PlayPhase::DuringPlay)
            return;
        ++liveFrames;
        const ReplayRecorder* recorder = CurrentReplayRecorder();
        if (ReplayRecorder::IsRecording(recorder) && HasReplayEvent(recorder, kSnapEvent))
            ++recordedFrames;
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_GE(outcome.plays, 1) << outcome.stopReason;
    EXPECT_GT(liveFrames, 0);
    EXPECT_EQ(recordedFrames, liveFrames) << "some live frames had no recording of their snap";
    EXPECT_EQ(CurrentReplayRecorder(), nullptr) << "the recorder goes with the match";
}

TEST_F(HeadlessMatchTest, ThePlayCallingReadsTheKickerFromTheDepthChart)
{
    // The play calling weighs a kick by the team's kicker, who is seldom on the field when it is called.
    using namespace tdb::literals;
    HeadlessMatchOptions options = ShortMatch(4, 6000);
    int32_t framesWithoutKicker = 0;
    std::string faults;
    options.observer = [&](int64_t frame) {
        if (CurrentPlayPhase() != PlayPhase::PrePlay)
            return;
        const auto offense = static_cast<uint8_t>(ScrimOffenseSide());
        if (PlayerFindByRole(offense, static_cast<uint8_t>(PositionCode::K), 0) != nullptr)
            return;
        ++framesWithoutKicker;
        int32_t kicker = 0;
        int32_t power = -1;
        if (tdb::DbExec("select PGID into ? from DCHT where TGID = ? and PPOS = 19 and ddep = 0"_q, &kicker,
                        TeamDbTeamId(offense)) != tdb::DbResult::Ok ||
            tdb::DbExec("select PKPR into ? from PLAY where PGID = ?"_q, &power, kicker) != tdb::DbResult::Ok)
            faults += "no starting kicker listed for side " + std::to_string(offense) + "\n";
        else if (KickerRating() != power || power <= 0)
            faults += "kicker rating " + std::to_string(KickerRating()) + " for a starter of " + std::to_string(power) +
                      " at frame " + std::to_string(frame) + "\n";
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_GE(outcome.plays, 3) << outcome.stopReason;
    EXPECT_GT(framesWithoutKicker, 0);
    EXPECT_EQ(faults.substr(0, 600), "");
    EXPECT_EQ(outcome.recordFailure, "");
}

TEST_F(HeadlessMatchTest, TheBallsOfAWetGameDayGripLessAndBounceByTheCold)
{
    // The first seed's game day is wet: a wet ball grips at 0.7 and bounces at 1.2 below freezing, 0.6 above.
    HeadlessMatchOptions options = ShortMatch(1, 2);
    bool seen = false;
    options.observer = [&](int64_t) {
        if (std::exchange(seen, true))
            return;
        const GameWeather* weather = GameWeatherRecord();
        ASSERT_NE(weather, nullptr);
        ASSERT_GT(weather->precipitation, 0.0f) << "the seed's game day was meant to be wet";
        ASSERT_EQ(weather->roof, 0) << "and under the open sky";
        const float bounce = weather->temperature < 32 ? 1.2f : 0.6f;
        for (uint8_t i = 0; i < kBallCount; ++i) {
            EXPECT_FLOAT_EQ(BallAt(i).gripFactor, 0.7f) << "ball " << int{i};
            EXPECT_FLOAT_EQ(BallAt(i).bounceFactor, bounce) << "ball " << int{i};
        }
    };
    (void)PlayHeadlessMatch(options);
    EXPECT_TRUE(seen);
}

TEST_F(HeadlessMatchTest, AMatchIsPlayedInItsGameDaysWeatherAtItsSkillLevelWithItsCelebrationsAndGivesThemBack)
{
    // The wind of the game day carries the kicks and drifts with the clock, the skill level shapes what a person's
    // side does, and the post-play sequence keeps its state in its own block: each is there while the match runs, and
    // goes with it.
    HeadlessMatchOptions options = ShortMatch(3, 400);
    bool seen = false;
    int32_t firstWind = 0;
    bool drifted = false;
    options.observer = [&](int64_t) {
        if (seen) {
            if (const GameWeather* weather = GameWeatherRecord())
                drifted = drifted || weather->windDirection != firstWind;
            return;
        }
        seen = true;
        EXPECT_TRUE(HasGameWeather());
        if (const GameWeather* weather = GameWeatherRecord())
            firstWind = weather->windDirection;
        ASSERT_NE(GetGameSkillState(), nullptr);
        EXPECT_EQ(GetGameSkillState()->level, kDefaultSkillLevel);
        ASSERT_NE(CelebrationBlockGet(), nullptr);
        EXPECT_EQ(CelebrationBlockGet()->running, 0);
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_TRUE(seen) << outcome.stopReason;
    EXPECT_TRUE(drifted) << "the wind kept its first direction through the match";
    EXPECT_FALSE(HasGameWeather());
    EXPECT_EQ(GetGameSkillState(), nullptr);
    EXPECT_EQ(CelebrationBlockGet(), nullptr);
}

TEST_F(HeadlessMatchTest, AMatchPlaysByTheGameOptionsSlidersAndStartsWithAnEmptyRouteMemory)
{
    // A memory left by an earlier match of the run: the defender of key 12 has seen kind 9 eight times.
    constexpr uint8_t kKey = 12;
    constexpr size_t kKind = 9;
    RouteMemoryReset();
    RouteMemoryFor(kKey)->counters[kKind][0] = 8;
    HeadlessMatchOptions options = ShortMatch(4, 200);
    bool seen = false;
    options.observer = [&](int64_t) {
        if (std::exchange(seen, true))
            return;
        for (int32_t side = 0; side < 2; ++side) {
            const uint8_t* sliders = CustomAiSliders(side);
            ASSERT_NE(sliders, nullptr) << "side " << side;
            // Two computers play: each side by the computer's set, which the game options hold at their defaults.
            for (int32_t slider = 0; slider < 15; ++slider) {
                EXPECT_EQ(sliders[slider], OptgGet(42 + slider)) << "slider " << slider;
                EXPECT_EQ(sliders[slider], 50) << "slider " << slider;
            }
        }
        const RouteMemoryRecord* record = RouteMemoryFor(kKey);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->counters[kKind][0], 0) << "the match remembers a route seen in the match before";
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_TRUE(seen) << outcome.stopReason;
    EXPECT_EQ(CustomAiSliders(0), nullptr) << "the sliders go with the match";
}

TEST_F(HeadlessMatchTest, EverySnapTossedBackToAQuarterbackStandingOffTheLineCountsAsAShotgunSnapOfItsTeam)
{
    // The centre tosses the snap (opcode 25, a spiral) to a quarterback who stands too deep for a hand-off; the
    // punter's long snap is no shotgun snap. Each team's game statistic counts its own.
    using namespace core::literals;
    constexpr uint8_t kTeamToss = 25;
    constexpr uint8_t kSpiral = 6;
    constexpr uint8_t kQuarterbackRole = 0;
    HeadlessMatchOptions options = ShortMatch(2, 12000);
    std::array<int32_t, 2> tossed{};
    PlayPhase before = PlayPhase::None;
    options.observer = [&](int64_t) {
        const PlayPhase now = CurrentPlayPhase();
        if (now == PlayPhase::DuringPlay && before != PlayPhase::DuringPlay && ScrimDown() != 0) {
            const auto offense = static_cast<uint8_t>(ScrimOffenseSide());
            const FieldPlayer* quarterback = PlayerFindByRole(offense, kQuarterbackRole, 0);
            for (uint8_t i = 0; quarterback != nullptr && i < kPlayersPerSide; ++i) {
                const AssignmentCommand& head = PlayerRecordAt(offense, i)->script[0];
                if (head.Opcode() == kTeamToss && head.bytes[1] == quarterback->index && head.bytes[2] == kSpiral)
                    ++tossed[offense];
            }
        }
        before = now;
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_GT(outcome.plays, 0) << outcome.stopReason;
    ASSERT_GT(tossed[0] + tossed[1], 0) << "the match's books snapped from no shotgun";
    const std::array<int32_t, 2> teams{options.homeTeam, options.awayTeam};
    for (size_t side = 0; side < 2; ++side) {
        int32_t counted = 0;
        if (franchise::StatGetTeamGameValue(teams[side], "tssg"_cc, counted) != franchise::DbResult::Ok)
            counted = 0;
        EXPECT_EQ(counted, tossed[side]) << "side " << side;
    }
}

TEST_F(HeadlessMatchTest, EveryPlayRunWithoutAHuddleCountsForItsOffense)
{
    // A post-play that goes straight to the line-up is the offense's no-huddle play, counted in its team's game. The
    // no-huddle is asked for as a user would, every other play once its post-play has the next play ready.
    using namespace core::literals;
    HeadlessMatchOptions options = ShortMatch(3, 20000);
    std::array<int32_t, 2> hurried{};
    PlayPhase before = PlayPhase::None;
    int32_t postPlays = 0;
    bool asked = false;
    options.observer = [&](int64_t) {
        const PlayPhase now = CurrentPlayPhase();
        if (now == PlayPhase::PostPlay && before != PlayPhase::PostPlay) {
            ++postPlays;
            asked = false;
        }
        if (now == PlayPhase::PostPlay && !asked && postPlays % 2 == 0 && PostPlayUsesPreviousSpot()) {
            PostPlayUserHurry();
            asked = true;
        }
        if (before == PlayPhase::PostPlay && now == PlayPhase::PrePlay)
            ++hurried[static_cast<size_t>(ScrimOffenseSide())];
        before = now;
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_GT(outcome.plays, 0) << outcome.stopReason;
    ASSERT_GT(hurried[0] + hurried[1], 0) << "no offense hurried to the line";
    const std::array<int32_t, 2> teams{options.homeTeam, options.awayTeam};
    for (size_t side = 0; side < 2; ++side) {
        int32_t counted = 0;
        if (franchise::StatGetTeamGameValue(teams[side], "hnst"_cc, counted) != franchise::DbResult::Ok)
            counted = -1;
        EXPECT_EQ(counted, hurried[side]) << "side " << side;
    }
}

TEST_F(HeadlessMatchTest, ASeasonGameOnTheFieldCreditsTheFranchisesGameTablesAndTellsWhyItCouldNotEnd)
{
    // The season's game of the game-info row is played on the field with the quarter length of the game options.
    // Its plays are credited to the game tables as they close; a game that cannot be played to its end leaves no
    // final result and says where it stood.
    using namespace tdb::literals;
    using namespace core::literals;
    ASSERT_EQ(tdb::DbExec("update GINF set GHTG = 1, GATG = 2"_q), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("update GOPT set OQLN = 0"_q), tdb::DbResult::Ok);
    int32_t game = 0;
    ASSERT_EQ(tdb::DbExec("select SGNM into ? from GINF"_q, &game), tdb::DbResult::Ok);
    SetFieldGameSeed(2 - static_cast<uint32_t>(game));  // the seed of the opening kick-off returned for a touchdown
    const franchise::DbResult played = PlayFieldGame();
    if (played == franchise::DbResult::Ok) {
        int32_t quarter = 0;
        ASSERT_EQ(tdb::DbExec("select GQTR into ? from GINF"_q, &quarter), tdb::DbResult::Ok);
        EXPECT_EQ(quarter, franchise::kQuarterMatchOver);
        return;
    }
    EXPECT_EQ(played, franchise::DbResult::ResourceMissing);
    EXPECT_NE(FieldGameFailure().find("stood"), std::string::npos) << FieldGameFailure();
    int32_t kickOffs = 0;
    for (const int32_t team : {1, 2}) {
        int32_t value = 0;
        if (franchise::StatGetTeamGameValue(team, "tsnk"_cc, value) == franchise::DbResult::Ok)
            kickOffs += value;
    }
    EXPECT_GE(kickOffs, 1) << "the opening kick-off was not credited to the kicking team";
}

TEST_F(HeadlessMatchTest, AMatchTellsItsPlaysAndAMatchBeforeItLeavesNothingInItsStatistics)
{
    // The play-by-play opens with the two teams and tells the opening kick-off; the same match played a second
    // time in the program credits its kick-off once, as the first did.
    using namespace tdb::literals;
    using namespace core::literals;
    const auto kickOffs = [] {
        int32_t value = 0;
        (void)franchise::StatGetTeamGameValue(1, "tsnk"_cc, value);
        int32_t other = 0;
        (void)franchise::StatGetTeamGameValue(2, "tsnk"_cc, other);
        return value + other;
    };
    // The frames allow for a pre-game that runs long: after a season's game in the same program it takes some 900
    // frames more before the kick-off.
    constexpr int64_t kFrames = 5000;
    const HeadlessMatchOutcome first = PlayHeadlessMatch(ShortMatch(5, kFrames));
    const int32_t firstKickOffs = kickOffs();
    const HeadlessMatchOutcome second = PlayHeadlessMatch(ShortMatch(5, kFrames));
    EXPECT_GE(firstKickOffs, 1) << first.stopReason;
    EXPECT_EQ(kickOffs(), firstKickOffs);
    std::string home;
    std::string away;
    ASSERT_EQ(tdb::DbExec("select TDNA into ? from TEAM where TGID = 1"_q, &home), tdb::DbResult::Ok);
    ASSERT_EQ(tdb::DbExec("select TDNA into ? from TEAM where TGID = 2"_q, &away), tdb::DbResult::Ok);
    ASSERT_FALSE(second.playByPlay.empty());
    EXPECT_EQ(second.playByPlay.front(), away.substr(0, 17) + " at " + home.substr(0, 17));
    const bool kickOffTold = std::ranges::any_of(second.playByPlay, [](const std::string& line) {
        return line.find(" kickoff ") != std::string::npos || line.ends_with(" onside kick");
    });
    EXPECT_TRUE(kickOffTold) << "the opening kick-off has no line";
}

TEST_F(HeadlessMatchTest, AMatchThatStandsStillIsCalledStuckWithoutWaitingForTheFrameLimit)
{
    // The pre-game holds its phase and the clock longer than a dozen frames; with so short a patience the match gives
    // up there and says where it stood.
    HeadlessMatchOptions options = ShortMatch(3);
    options.stallFrames = 12;
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    EXPECT_FALSE(outcome.finished);
    EXPECT_EQ(outcome.frames, options.stallFrames);
    EXPECT_NE(outcome.stopReason.find("stood still for 12 frames"), std::string::npos) << outcome.stopReason;
    EXPECT_NE(outcome.stopReason.find("phase 1"), std::string::npos) << outcome.stopReason;
}

// The second match runs in the process that the first has played in: what a module keeps outside the match's blocks
// (the first dive's variant, the players' momentum samples, the post-play actions) must not carry over. The frames
// reach past the first dives and tackles of a match, where a leftover first shows.
TEST_F(HeadlessMatchTest, TheSameSeedPlaysTheSameMatchFrameForFrame)
{
    constexpr int64_t kPastTheFirstDives = 16000;
    const HeadlessMatchOutcome first = PlayHeadlessMatch(ShortMatch(1, kPastTheFirstDives));
    const HeadlessMatchOutcome second = PlayHeadlessMatch(ShortMatch(1, kPastTheFirstDives));
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.plays, second.plays);
    EXPECT_EQ(first.checksum, second.checksum);
    EXPECT_EQ(first.playByPlay, second.playByPlay);
    EXPECT_EQ(first.finalScore, second.finalScore);
}

TEST_F(HeadlessMatchTest, TheMatchTickCountsEveryFrameOfEveryPhaseAsAWatchedMatchsDoes)
{
    // The tick count stamps a ball's release and alternates the blocking passes by its parity; a watched match feeds
    // one tick for every frame it plays, so a headless one that counted only the live frames would block otherwise.
    HeadlessMatchOptions options = ShortMatch(1, 6000);
    int64_t framesOutOfStep = 0;
    int64_t framesOutsideLivePlay = 0;
    options.observer = [&](int64_t frame) {
        if (core::TickClockElapsed() != static_cast<uint32_t>(frame))
            ++framesOutOfStep;
        if (CurrentPlayPhase() != PlayPhase::DuringPlay)
            ++framesOutsideLivePlay;
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    EXPECT_GT(outcome.plays, 1) << "the match reached no second snap";
    EXPECT_GT(framesOutsideLivePlay, 0) << "the match never left live play";
    EXPECT_EQ(framesOutOfStep, 0);
}

TEST_F(HeadlessMatchTest, APassIsBrokenUpOnceHoweverOftenADefendersHandsStayOnIt)
{
    // A defender's hands touch a pass on several ticks as it passes them; the first touch that keeps it from him
    // breaks it up, and the later ones post no more break-ups, or one pass would be credited as many passes defended.
    // Not every match breaks a pass up, so the matches of a few seeds are played until one has.
    constexpr std::array<uint32_t, 3> kSeeds = {42, 43, 44};
    int32_t mostInAPlay = 0;
    int32_t playsBrokenUp = 0;
    for (const uint32_t seed : kSeeds) {
        HeadlessMatchOptions options = ShortMatch(seed, 200000);
        options.quarterOption = 14;
        int32_t previous = 0;
        options.observer = [&](int64_t) {
            const int32_t count =
                IGStateListExists() ? IGStateCountCode(static_cast<int16_t>(EventCode::PassBrokenUp)) : 0;
            if (count > 0 && previous == 0)
                ++playsBrokenUp;
            mostInAPlay = std::max(mostInAPlay, count);
            previous = count;
        };
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        ASSERT_GT(outcome.plays, 20) << outcome.stopReason;
        if (playsBrokenUp > 0)
            break;
    }
    EXPECT_GE(playsBrokenUp, 1) << "no pass was broken up in the matches";
    EXPECT_EQ(mostInAPlay, 1);
}

TEST_F(HeadlessMatchTest, WhatTheSceneStreamDrawsForTheEyeAndEarNeverChangesTheMatch)
{
    // A watched match draws from the scene's stream for its sound and its pictures, as often as they ask and in no
    // order the rules know of; a headless one draws none of that. Every frame here the scene's stream is drawn as a
    // busy stadium's sound would draw it, and the match must still play draw for draw as the quiet one: the game's
    // draws and the match's state at every second, the play-by-play and the score.
    constexpr int64_t kFrames = 16000;
    constexpr int64_t kStateEvery = 30;
    const auto record = [](std::vector<uint32_t>& draws, std::vector<uint32_t>& states) {
        return [&draws, &states](int64_t frame) {
            draws.push_back(core::RandomDrawCountAndSeed());
            if (frame % kStateEvery == 0)
                states.push_back(MatchStateChecksum());
        };
    };
    std::vector<uint32_t> quietDraws;
    std::vector<uint32_t> quietStates;
    HeadlessMatchOptions quietOptions = ShortMatch(4, kFrames);
    quietOptions.observer = record(quietDraws, quietStates);
    const HeadlessMatchOutcome quiet = PlayHeadlessMatch(quietOptions);
    ASSERT_GT(quiet.plays, 4) << quiet.stopReason;

    std::vector<uint32_t> watchedDraws;
    std::vector<uint32_t> watchedStates;
    HeadlessMatchOptions watchedOptions = ShortMatch(4, kFrames);
    const auto recordWatched = record(watchedDraws, watchedStates);
    watchedOptions.observer = [&](int64_t frame) {
        recordWatched(frame);
        // A few draws a frame, more on some frames than on others, of ranges as the sound's own pickers ask.
        for (int64_t i = 0; i <= frame % 3; ++i)
            (void)core::RandomInRange(core::RandomStream::Scene, 2 + static_cast<int32_t>(frame % 11));
    };
    const HeadlessMatchOutcome watched = PlayHeadlessMatch(watchedOptions);

    const auto firstDifference = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        return std::distance(a.begin(), std::ranges::mismatch(a, b).in1);
    };
    EXPECT_EQ(firstDifference(watchedDraws, quietDraws), std::ssize(quietDraws))
        << "the first frame whose game draws differ";
    EXPECT_EQ(firstDifference(watchedStates, quietStates), std::ssize(quietStates))
        << "the first second whose state differs";
    EXPECT_EQ(watched.frames, quiet.frames);
    EXPECT_EQ(watched.checksum, quiet.checksum);
    EXPECT_EQ(watched.playByPlay, quiet.playByPlay);
    EXPECT_EQ(watched.finalScore, quiet.finalScore);
}

/// What a snapshot of the match's blocks leaves out and a restore by the tests must put back with it. The replay
/// recorder and the challenge record stay outside the blocks because the replays and the review restore the blocks
/// under them; the scenes of a play read the recorder's events, the snap starts its recording, and the challenge
/// detectors of the play's end read whether a challenge is pending. The play history stays outside them too, and a
/// restore leaves it with what the plays since have taught the computer: the end of a play writes its entry, and the
/// next run of the play reads the tendencies.
struct OutsideTheBlocks {
    ReplayRecorder recorder{};
    ChallengeStateCopy challenge;
    PlayHistory history;

    void Take()
    {
        recorder = *CurrentReplayRecorder();
        challenge = CopyChallengeState();
        history = *GetPlayHistory();
    }
    void PutBack() const
    {
        *CurrentReplayRecorder() = recorder;
        PutBackChallengeState(*challenge);
        *GetPlayHistory() = history;
    }
};

TEST_F(HeadlessMatchTest, ASnapshotInLivePlayRestoredRunsTheSameFramesAgain)
{
    // A snapshot of the match's state blocks taken in the middle of a play, the live frames after it, and a restore:
    // the same frames played again must come to the same states, or some of the play lives outside its blocks. The
    // frames stop short of the play's end, whose statistics go to the franchise's tables outside the blocks. A play
    // that ends before enough of its frames were seen is let go, and the snapshot is taken again in the next one.
    // What stays outside the blocks, as the replays and the review need, is put back with the snapshot.
    constexpr int32_t kSnapAt = 4;  ///< the first play whose live frames may be snapshotted
    constexpr int64_t kIntoThePlay = 20;
    constexpr size_t kMostFrames = 150;
    constexpr size_t kFewestFrames = 20;
    int32_t snaps = 0;
    bool live = false;
    int64_t liveSince = -1;
    bool taken = false;
    bool restored = false;
    std::vector<uint32_t> first;
    std::vector<uint32_t> again;
    OutsideTheBlocks outside;
    HeadlessMatchOptions options = ShortMatch(2, 9000);
    options.observer = [&](int64_t frame) {
        const bool nowLive = CurrentPlayPhase() == PlayPhase::DuringPlay;
        snaps += nowLive && !live;
        live = nowLive;
        liveSince = nowLive ? (liveSince < 0 ? frame : liveSince) : -1;
        if (!taken) {
            if (snaps >= kSnapAt && nowLive && frame - liveSince == kIntoThePlay) {
                ASSERT_NE(GetPlayHistory(), nullptr);
                ASSERT_TRUE(MatchSnapshotTake());
                outside.Take();
                taken = true;
            }
        } else if (!restored) {
            if (nowLive && first.size() < kMostFrames) {
                first.push_back(MatchStateChecksum());
                return;
            }
            if (first.size() < kFewestFrames) {
                taken = false;
                first.clear();
                return;
            }
            MatchSnapshotRestore();
            outside.PutBack();
            restored = true;
        } else if (again.size() < first.size()) {
            again.push_back(MatchStateChecksum());
        }
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    ASSERT_TRUE(restored) << "the play was never live that long";
    ASSERT_GE(first.size(), kFewestFrames);
    EXPECT_EQ(again, first);
}

/// What a frame of the match shows: its checksum, and where the ball and every player stand.
struct FrameLook {
    uint32_t checksum = 0;
    std::vector<float> places;
    bool operator==(const FrameLook&) const = default;
};

FrameLook LookAtFrame()
{
    FrameLook look{MatchStateChecksum(), {}};
    if (const BallRecord* ball = CurrentBall())
        look.places.insert(look.places.end(), {ball->position.x, ball->position.y, ball->position.z});
    for (uint8_t side = 0; side < 2; ++side)
        for (uint8_t index = 0; index < kPlayersPerSide; ++index)
            if (const FieldPlayer* player = PlayerRecordAt(side, index))
                look.places.insert(look.places.end(), {player->position.x, player->position.y});
    return look;
}

/// Every play of one match, each snapshotted early in its live play, run to the end of its post-play, restored and
/// run again: the plays whose frames came out otherwise the second time, how many plays were compared, and how many
/// the match ran.
struct RestoredPlays {
    int32_t compared = 0;
    int32_t due = 0;  ///< plays whose phase lasted to the snapshot point
    int32_t played = 0;
    std::vector<std::string> differing;
};

/// Where each play's snapshot is taken: so many frames into a phase of it. The frames after it run to the end of the
/// post-play of the play snapshotted, or over the next snap for a fixed count.
struct SnapshotPoint {
    PlayPhase phase = PlayPhase::DuringPlay;
    int64_t intoThePhase = 20;
    bool overTheNextSnap = false;
    bool (*onlyWhere)() = nullptr;  ///< when given, a phase is snapshotted only where it holds
};

/// One match's walk through its snapshot points, frame by frame: it waits for the point, takes the snapshot, records
/// the frames after it, restores the snapshot and records the same frames again. Walked without restoring, it takes no
/// snapshot and leaves the match its course, and only counts the points as the restoring walk would meet them: its
/// recordings skip the same frames, where the restoring walk would take the match back it goes on waiting, and it
/// counts the frames that the restoring walk would run again, so that it stops where that walk's frame limit would.
class SnapshotWalk {
public:
    enum class Restores : uint8_t { Compared, None };
    SnapshotWalk(SnapshotPoint point, Restores restores, int64_t frameLimit)
        : point_(point), restores_(restores), frameLimit_(frameLimit)
    {}

    void Frame(int64_t frame)
    {
        frame += framesRunAgain_;
        if (frame > frameLimit_)
            return;
        const PlayPhase phase = CurrentPlayPhase();
        if (stage_ == Stage::Recording) {
            const bool goesOn =
                point_.overTheNextSnap || phase == PlayPhase::DuringPlay || phase == PlayPhase::PostPlay;
            if (goesOn && recorded_ < kMostFrames) {
                ++recorded_;
                if (restores_ == Restores::Compared)
                    first_.push_back(LookAtFrame());
                return;
            }
            if (restores_ == Restores::None) {
                // The restoring walk would take the match back here and run the recorded frames again; the frame
                // after them is this one, which it then meets as waiting, in the phase it snapshotted.
                framesRunAgain_ += static_cast<int64_t>(recorded_) + 1;
                frame += static_cast<int64_t>(recorded_) + 1;
                if (frame - 1 > frameLimit_)
                    return;  // its last frame run again lies past the limit
                ++plays.compared;
                inPhase_ = true;
                stage_ = Stage::Waiting;
                if (frame > frameLimit_)
                    return;
            } else {
                MatchSnapshotRestore();
                outside_.PutBack();
                again_.clear();
                stage_ = Stage::Replaying;
                return;
            }
        }
        if (stage_ == Stage::Replaying) {
            again_.push_back(LookAtFrame());
            if (again_.size() < first_.size())
                return;
            if (again_ != first_)
                plays.differing.push_back("play " + std::to_string(plays.compared) + " (frame " +
                                          std::to_string(frame) + ")");
            ++plays.compared;
            inPhase_ = true;
            stage_ = Stage::Waiting;
            return;
        }
        const bool nowInPhase = phase == point_.phase;
        inPhaseSince_ = nowInPhase ? (inPhase_ ? inPhaseSince_ : frame) : -1;
        inPhase_ = nowInPhase;
        if (nowInPhase && frame - inPhaseSince_ == point_.intoThePhase &&
            (point_.onlyWhere == nullptr || point_.onlyWhere()) && GetPlayHistory() != nullptr) {
            ++plays.due;
            if (Take()) {
                recorded_ = 0;
                first_.clear();
                stage_ = Stage::Recording;
            }
        }
    }

    RestoredPlays plays;

private:
    static constexpr size_t kMostFrames = 600;
    enum class Stage : uint8_t { Waiting, Recording, Replaying };

    bool Take()
    {
        if (restores_ == Restores::None)
            return true;
        if (!MatchSnapshotTake())
            return false;
        outside_.Take();
        return true;
    }

    SnapshotPoint point_;
    Restores restores_;
    int64_t frameLimit_;
    int64_t framesRunAgain_ = 0;
    Stage stage_ = Stage::Waiting;
    bool inPhase_ = false;
    int64_t inPhaseSince_ = -1;
    size_t recorded_ = 0;
    OutsideTheBlocks outside_;
    std::vector<FrameLook> first_;
    std::vector<FrameLook> again_;
};

RestoredPlays SnapshotAndRestoreEachPlay(HeadlessMatchOptions options, SnapshotPoint point = {})
{
    SnapshotWalk walk(point, SnapshotWalk::Restores::Compared, options.frameLimit);
    options.observer = [&](int64_t frame) { walk.Frame(frame); };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    EXPECT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    walk.plays.played = outcome.plays;
    return walk.plays;
}

TEST_F(HeadlessMatchTest, EachPlaySnapshottedInLivePlayAndRestoredAfterItsPostPlayRunsTheSameFramesAgain)
{
    // Every play, a snapshot taken early in the live play, the frames to the end of its post-play, a restore and
    // the same frames again: each frame must show the same checksum, ball and players, or something that the play
    // changes lives outside the match's blocks. What stays outside them by design (the replay recorder, the challenge
    // record, the play history) is put back with the snapshot. What lies outside shows only on the plays that read
    // it, so several matches are played.
    // A play whose live frames end before the snapshot is due (a kneel, a spike) is not compared; every play that
    // reaches it is, but for the last one, which the frame limit may cut short.
    constexpr int32_t kFewestPlays = 20;  ///< of the some two dozen that the frames reach
    for (const uint32_t seed : {1u, 3u, 6u, 9u, 10u, 14u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const RestoredPlays plays = SnapshotAndRestoreEachPlay(ShortMatch(seed, 30000));
        EXPECT_GE(plays.played, kFewestPlays) << "the match ran too few plays";
        EXPECT_GE(plays.compared + 1, plays.due)
            << plays.compared << " of the " << plays.due << " plays that reached the snapshot were snapshotted";
        EXPECT_TRUE(plays.differing.empty()) << ::testing::PrintToString(plays.differing);
    }
}

TEST_F(HeadlessMatchTest, EachPlaySnapshottedBetweenPlaysAndRestoredAfterTheNextSnapRunsTheSameFramesAgain)
{
    // Between two plays the next one reads what the post-play holds (the result still to be applied, a foul's
    // decision) and what the pre-play starts (the recording of the snap). Every play, a snapshot early in its post-play
    // or late in the next pre-play, 600 frames over the next snap, a restore and the same frames again.
    constexpr int32_t kFewestPlays = 10;  ///< of the dozen or more that the frames reach
    constexpr uint32_t kSeed = 5;         ///< its fouls are decided while the results wait
    for (const SnapshotPoint point : {SnapshotPoint{PlayPhase::PostPlay, 10, true}, {PlayPhase::PrePlay, 60, true}}) {
        SCOPED_TRACE("phase " + std::to_string(static_cast<int32_t>(point.phase)));
        const RestoredPlays plays = SnapshotAndRestoreEachPlay(ShortMatch(kSeed, 30000), point);
        EXPECT_GE(plays.compared, kFewestPlays) << "too few plays were snapshotted";
        EXPECT_TRUE(plays.differing.empty()) << ::testing::PrintToString(plays.differing);
    }
}

/// A snapshot point that a search wants, and how many times one match must reach it.
struct WantedPoint {
    SnapshotPoint point;
    int32_t fewest;
};

/// For each point, the first seed from the given one on whose match, played through without snapshots, reaches it so
/// many times; none where no seed of so many did. The matches are played once each, for every point still wanted.
std::vector<std::optional<uint32_t>> FirstSeedsReaching(HeadlessMatchOptions options,
                                                        const std::vector<WantedPoint>& wanted, uint32_t seedsToTry)
{
    std::vector<std::optional<uint32_t>> seeds(wanted.size());
    for (uint32_t tried = 0; tried < seedsToTry; ++tried, ++options.seed) {
        std::deque<SnapshotWalk> walks;
        std::vector<size_t> walked;
        for (size_t i = 0; i < wanted.size(); ++i) {
            if (seeds[i].has_value())
                continue;
            walks.emplace_back(wanted[i].point, SnapshotWalk::Restores::None, options.frameLimit);
            walked.push_back(i);
        }
        if (walked.empty())
            break;
        options.observer = [&](int64_t frame) {
            for (SnapshotWalk& walk : walks)
                walk.Frame(frame);
        };
        const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
        EXPECT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
        for (size_t w = 0; w < walked.size(); ++w)
            if (walks[w].plays.compared >= wanted[walked[w]].fewest)
                seeds[walked[w]] = options.seed;
    }
    return seeds;
}

TEST_F(HeadlessMatchTest, EachBreakReviewAndOvertimeSnapshottedAndRestoredRunsTheSameFramesAgain)
{
    // The phases between the plays that no play's snapshot reaches: the breaks (the one before the kick-off, the
    // quarters' ends, the timeouts, the two-minute warnings, the half time), a challenge's review and the overtime's
    // set-up. Each is snapshotted, run for 600 frames over its end and the next snap, restored and run again. The
    // breaks last 900 frames and the half time 3,600. The officials' review is snapshotted while the referee walks to
    // it and again while he announces the ruling; a side's challenge, which the officials' own reviews must not stand
    // in for, as the referee walks.
    // A review or an overtime comes in some matches only, and which ones moves with every change of play: the
    // officials review a ruling only in the last two minutes of a half, in one match of one-minute quarters in seven
    // or so, and one in three is tied after the fourth quarter. So each search plays its seeds through first, without
    // snapshots, each seed once for all the points still wanted, until a match reaches each point (as often as the
    // restoring match would meet it); only the match found for a point is played again with its snapshots, and every
    // restore of it is compared. A played-through match of one-minute quarters costs a second or so, so the officials'
    // search may try a hundred and twenty seeds and still find its review if reviews became several times rarer. The
    // side's challenge that stands and costs a timeout is searched among matches of five-minute quarters.
    const HeadlessMatchOptions officials = ShortMatch(45, 60000);  // frames enough for the restores and the overtime
    HeadlessMatchOptions challenged = ShortMatch(26, 200000);
    challenged.quarterOption = 4;
    const auto aSideChallenged = [] {
        return (ChallengeEventFlags() & static_cast<uint8_t>(ChallengeEventFlag::Challengeable)) != 0;
    };
    struct Search {
        const HeadlessMatchOptions& match;
        uint32_t seedsToTry;
        std::vector<WantedPoint> points;  ///< each with the fewest of its phases that the match must reach
    };
    for (const Search& search :
         {Search{officials,
                 120,
                 {{{PlayPhase::Break, 860, true}, 6},
                  {{PlayPhase::Break, 3560, true}, 1},
                  {{PlayPhase::ChallengeReview, 20, true}, 1},
                  {{PlayPhase::ChallengeReview, 255, true}, 1},
                  {{PlayPhase::OvertimeSetup, 0, true}, 1}}},
          Search{challenged, 40, {{{PlayPhase::ChallengeReview, 20, true, aSideChallenged}, 1}}}}) {
        const std::vector<std::optional<uint32_t>> seeds =
            FirstSeedsReaching(search.match, search.points, search.seedsToTry);
        for (size_t i = 0; i < search.points.size(); ++i) {
            const WantedPoint& wanted = search.points[i];
            SCOPED_TRACE("from seed " + std::to_string(search.match.seed) + " of " +
                         std::to_string(search.match.quarterOption + 1) + "-minute quarters, phase " +
                         std::to_string(static_cast<int32_t>(wanted.point.phase)) + ", " +
                         std::to_string(wanted.point.intoThePhase) + " frames in");
            if (!seeds[i].has_value()) {
                ADD_FAILURE() << "no match of " << search.seedsToTry << " seeds reached it";
                continue;
            }
            HeadlessMatchOptions match = search.match;
            match.seed = *seeds[i];
            const RestoredPlays plays = SnapshotAndRestoreEachPlay(match, wanted.point);
            EXPECT_GE(plays.compared, wanted.fewest)
                << "seed " << match.seed << " reached it played through, but not with its restores";
            EXPECT_TRUE(plays.differing.empty())
                << "seed " << match.seed << ": " << ::testing::PrintToString(plays.differing);
        }
    }
}

/// A run of padding bytes in a block: from the end of one field to the start of the next.
struct PaddingGap {
    core::FourCc tag;
    size_t from;
    size_t to;
};

TEST_F(HeadlessMatchTest, TheMatchChecksumReadsTheFieldsOfItsBlocksAndNeverThePaddingBetweenThem)
{
    // Blocks whose records leave padding: a copy from a temporary may put any byte there, and a checksum that read it
    // would tell two equal matches apart. Mid-play every gap is scribbled over and the checksum must not move; a byte
    // of a field is changed and it must.
    using namespace core::literals;
    const std::vector<PaddingGap> gaps = {
        {"pzon"_cc, offsetof(PassZoneState, setUpDone) + 1, offsetof(PassZoneState, techniqueCodes)},
        {"pply"_cc, offsetof(PlayerPlayState, catchStarted) + 1, offsetof(PlayerPlayState, reactionSource)},
        {"pply"_cc, sizeof(PlayerPlayState) * 21 + offsetof(PlayerPlayState, catchStarted) + 1,
         sizeof(PlayerPlayState) * 21 + offsetof(PlayerPlayState, reactionSource)},
        {"mmot"_cc, offsetof(ManInMotion, computerPlayer) + 1, sizeof(ManInMotion)},
        {"psel"_cc, offsetof(PlaySelectionBlock, audibleNamesSet) + 1, sizeof(PlaySelectionBlock)},
    };
    bool checked = false;
    HeadlessMatchOptions options = ShortMatch(2, 4000);
    options.observer = [&](int64_t) {
        if (checked || CurrentPlayPhase() != PlayPhase::DuringPlay)
            return;
        checked = true;
        const uint32_t before = MatchStateChecksum();
        for (const PaddingGap& gap : gaps) {
            ASSERT_LT(gap.from, gap.to) << "no padding where the test expects it";
            core::CollForEach(*MatchStateGroup()->blocks, [&](const core::StateBlock& block) {
                if (block.tag != gap.tag)
                    return true;
                auto* bytes = static_cast<std::byte*>(block.data);
                std::vector<std::byte> kept(bytes + gap.from, bytes + gap.to);
                std::memset(bytes + gap.from, 0xA5, gap.to - gap.from);
                EXPECT_EQ(MatchStateChecksum(), before) << "padding of block " << gap.from << " to " << gap.to;
                std::memcpy(bytes + gap.from, kept.data(), kept.size());
                // The field just before the gap counts.
                bytes[gap.from - 1] ^= std::byte{0x5A};
                EXPECT_NE(MatchStateChecksum(), before) << "field before " << gap.from;
                bytes[gap.from - 1] ^= std::byte{0x5A};
                return false;
            });
        }
        EXPECT_EQ(MatchStateChecksum(), before);
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_EQ(outcome.stopReason.find("could not"), std::string::npos) << outcome.stopReason;
    EXPECT_TRUE(checked) << "no live play";
}

TEST_F(HeadlessMatchTest, AFieldGoalIsSnappedToTheHolderKickedOffHisHandsAndJudged)
{
    // The offense calls its field goal on every down (and kicks its try): the long snap reaches the holder, not the
    // kicker; the kicker's run-up brings his foot to the ball in the holder's hands, the kick is launched as a goal
    // kick and judged.
    HeadlessMatchOptions options = ShortMatch(6, 6000);
    options.offenseCall = [](int32_t down) {
        return down >= 1 && down <= 4 ? std::string("Field Goal") : std::string();
    };
    bool attempted = false;
    bool inFlight = false;
    bool judged = false;
    bool kickerTookSnap = false;
    int32_t seen = 0;
    options.observer = [&](int64_t) {
        const int32_t count = IGStateEventCount();
        if (count < seen)
            seen = 0;
        for (int32_t e = seen; e < count; ++e) {
            const uint16_t code = IGStateEventAt(e)->code;
            attempted |= code == static_cast<uint16_t>(EventCode::PlaceKickAttempt);
            judged |= attempted && (code == static_cast<uint16_t>(EventCode::KickGood) ||
                                    code == static_cast<uint16_t>(EventCode::KickNoGood));
        }
        seen = count;
        const BallRecord* ball = CurrentBall();
        if (ball == nullptr || CurrentPlayPhase() != PlayPhase::DuringPlay || ScrimDown() == kDownKickOff)
            return;
        inFlight |= ball->state == static_cast<int32_t>(BallState::GoalKick);
        const FieldPlayer* holder = AsPlayer(EntityFromHandle(ball->holder));
        kickerTookSnap |= holder != nullptr && holder->playingPosition == static_cast<uint8_t>(PositionCode::K);
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    EXPECT_FALSE(kickerTookSnap) << "the snap went to the kicker";
    EXPECT_TRUE(attempted) << "no field goal was attempted; " << outcome.stopReason;
    EXPECT_TRUE(inFlight) << "the ball never flew as a goal kick";
    EXPECT_TRUE(judged) << "the kick was never judged good or no good";
}

TEST_F(HeadlessMatchTest, AMatchOfOneMinuteQuartersPlaysFromThePreGameToTheFinalWhistle)
{
    // Seed 8 is tied at 7 after the fourth quarter and is decided in overtime: some 41,000 frames and 40 plays. The
    // limit leaves room for an overtime, so that only a match that cannot end fails here.
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(ShortMatch(8, 60000));
    ASSERT_TRUE(outcome.finished) << outcome.stopReason;
    EXPECT_GE(outcome.plays, 8);
    for (size_t side = 0; side < 2; ++side) {
        const auto& quarters = outcome.quarterPoints[side];
        EXPECT_EQ(std::accumulate(quarters.begin(), quarters.end(), 0), outcome.finalScore[side]) << "side " << side;
    }
    EXPECT_EQ(score_check::ScoringLogMismatch(outcome), "");
    if (outcome.finalScore[0] != outcome.finalScore[1]) {
        ASSERT_FALSE(outcome.scoring.empty());
        EXPECT_EQ(outcome.scoring.back().scoreSide0, outcome.finalScore[0]);
        EXPECT_EQ(outcome.scoring.back().scoreSide1, outcome.finalScore[1]);
    }
}

TEST_F(HeadlessMatchTest, WithTheClockRunningBetweenTheComputersPlaysEverySecondOfTheGameIsAnOffensesPossession)
{
    // The seconds that the clock runs off while the computers' teams huddle are the offense's as much as those of
    // the plays: the two teams' time of possession adds up to the game's time, quarter by quarter, overtime to where
    // its clock stood at the end.
    using namespace core::literals;
    constexpr int32_t kQuarterSeconds = 60;
    HeadlessMatchOptions options = ShortMatch(8, 60000);
    options.betweenPlays = BetweenPlaysClock::RunsOn;
    int32_t lastQuarter = 0;
    int32_t clockAtEnd = 0;
    options.observer = [&](int64_t) {
        if (ClockQuarter() >= 1 && ClockQuarter() <= kQuarterOvertime) {
            lastQuarter = ClockQuarter();
            clockAtEnd = ClockTimerCount(ClockTimer::GameClock);
        }
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_TRUE(outcome.finished) << outcome.stopReason;
    ASSERT_GE(lastQuarter, 4);
    int32_t possession = 0;
    for (const int32_t team : {1, 2}) {
        int32_t seconds = 0;
        ASSERT_EQ(franchise::StatGetTeamGameValue(team, "tspt"_cc, seconds), franchise::DbResult::Ok);
        possession += seconds;
    }
    const int32_t played = lastQuarter * kQuarterSeconds - (lastQuarter == kQuarterOvertime ? clockAtEnd : 0);
    EXPECT_EQ(possession, played) << "quarters " << lastQuarter << ", " << outcome.plays << " plays";
}

}  // namespace
}  // namespace match

namespace match {
namespace {

/// What became of one timeout the computer called, from the frame its side's count fell to the next snap.
struct TimeoutSeen {
    int32_t side = 0;
    int32_t spent = 0;
    int32_t clockAtCall = 0;
    bool clockStoppedAtCall = false;
    bool clockMovedBeforeSnap = false;
    bool breakSeen = false;
    int32_t breakHudKind = -1;
    bool anotherBeforeSnap = false;
    bool resumed = false;
};

TEST_F(HeadlessMatchTest, AComputersTimeoutLateInAHalfStopsTheClockForItsBreakAndPlayGoesOn)
{
    // Seed 2 on one-minute quarters has the computer call timeouts near the ends of its halves.
    HeadlessMatchOptions options = ShortMatch(2, 60000);
    std::array<int32_t, 2> left{-1, -1};
    std::vector<TimeoutSeen> seen;
    options.observer = [&](int64_t) {
        for (int32_t side = 0; side < 2; ++side) {
            const int32_t now = ClockTimeoutsLeft(side);
            if (left[static_cast<size_t>(side)] >= 0 && now < left[static_cast<size_t>(side)]) {
                if (!seen.empty() && !seen.back().resumed)
                    seen.back().anotherBeforeSnap = true;
                TimeoutSeen t;
                t.side = side;
                t.spent = left[static_cast<size_t>(side)] - now;
                t.clockAtCall = ClockTimerCount(ClockTimer::GameClock);
                t.clockStoppedAtCall = !ClockTimerIsRunning(ClockTimer::GameClock);
                seen.push_back(t);
            }
            left[static_cast<size_t>(side)] = now;
        }
        if (seen.empty() || seen.back().resumed)
            return;
        TimeoutSeen& t = seen.back();
        const PlayPhase phase = CurrentPlayPhase();
        if (phase == PlayPhase::Break && BreakPending() && !t.breakSeen) {
            t.breakSeen = true;
            t.breakHudKind = BreakHudKind();
        }
        if (phase == PlayPhase::DuringPlay)
            t.resumed = true;
        else if (ClockTimerCount(ClockTimer::GameClock) != t.clockAtCall)
            t.clockMovedBeforeSnap = true;
    };
    const HeadlessMatchOutcome outcome = PlayHeadlessMatch(options);
    ASSERT_TRUE(outcome.finished) << outcome.stopReason;
    ASSERT_FALSE(seen.empty()) << "no timeout was called";
    for (size_t i = 0; i < seen.size(); ++i) {
        const TimeoutSeen& t = seen[i];
        SCOPED_TRACE(testing::Message() << "timeout " << i << " of side " << t.side << " at " << t.clockAtCall);
        EXPECT_EQ(t.spent, 1);
        EXPECT_TRUE(t.clockStoppedAtCall) << "the clock stops as the timeout is called";
        EXPECT_FALSE(t.clockMovedBeforeSnap) << "and stays stopped until the next snap";
        EXPECT_FALSE(t.anotherBeforeSnap) << "one timeout a stoppage";
        EXPECT_TRUE(t.breakSeen) << "the timeout has its break";
        EXPECT_EQ(t.breakHudKind, 1) << "shown as a timeout's break";
        EXPECT_TRUE(t.resumed) << "play resumes after it";
    }
}

}  // namespace
}  // namespace match
