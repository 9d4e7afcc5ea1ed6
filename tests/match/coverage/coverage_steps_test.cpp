// Coverage on the field: a man defender who is steered by his own requests stays over the top of a receiver who
// runs deep and goes with his break; five man defenders are given five different receivers at the snap, also on a
// mirrored play; a hook defender slides his aim with the passer, by half for a middle hook and by three quarters on the
// passer's side.
#include "match/assign/commands/assign_person.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/command_tables.h"
#include "match/assign/commands/player_commands.h"
#include "match/assign/coverage/man_coverage.h"
#include "match/assign/coverage/spy_turn_getoff.h"
#include "match/assign/coverage/zone_coverage.h"
#include "match/assign/presnap/defensive_set.h"
#include "match/assign/presnap/positioning_moves.h"
#include "match/assign/rush/pass_rush.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/coverage/coverage_assignment.h"
#include "match/engine/coverage/coverage_matchups.h"
#include "match/engine/coverage/coverage_presnap.h"
#include "match/engine/coverage/defense_presnap.h"
#include "match/engine/coverage/pursuit.h"
#include "match/engine/kicking/play_kind.h"
#include "match/engine/passing/pass_targets.h"
#include "match/engine/passing/pass_zones.h"
#include "match/engine/players/player_flags.h"
#include "match/engine/players/player_play_state.h"
#include "match/flow/state/match_playbooks.h"
#include "match/flow/state/play_info.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/play_selection.h"
#include "match/people/play_tendencies.h"
#include "match/people/play_types.h"
#include "match/people/players_block.h"
#include "match/people/presnap_setup.h"
#include "match/setup/playbook_records.h"
#include "match/steps/coverage/man_coverage.h"
#include "match/steps/coverage/zone_coverage.h"
#include "match/world/ball/ball.h"

#include "core/math/angle.h"

#include "../engine_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace match {
namespace {

uint8_t Agree(AssignEntity&)
{
    return 1;
}
const std::array<AssignHandlerRow, 100> kRows = [] {
    std::array<AssignHandlerRow, 100> rows{};
    for (AssignHandlerRow& row : rows)
        row.interrupt = Agree;
    return rows;
}();
const AssignTable kTable{100, kPlayerScriptSlots, kRows.data()};

constexpr float kSpotY = 0.0f;
constexpr float kReferenceTopSpeed = 0.17723578f;
constexpr uint8_t kCornerback = 16;
constexpr uint8_t kLineUpCommand = 86;  ///< the walk to his formation spot, which a defender holds until the snap
/// The flag word's pocket bit: a user's passer who has left the pocket, whom the zone reads take for a holder who is
/// not retreating.
constexpr uint32_t kLeftPocketByUser = 0x400000;

constexpr core::Angle Degrees(float degrees)
{
    return static_cast<core::Angle>(degrees * static_cast<float>(core::kFullTurn) / 360.0f);
}

class Coverage : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        (void)core::AngleMathInit();
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kTable);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        ASSERT_TRUE(BallArrayRegister(1));
        ASSERT_NE(PlayInfoInit(), nullptr);
        ASSERT_TRUE(RegisterPassZoneState());
        ScrimSetOffenseSide(0);
        ScrimSetBallSpot(0.0f, kSpotY);
        StartLivePlay();
        for (uint8_t side = 0; side < 2; ++side) {
            for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
                FieldPlayer& player = *PlayerRecordAt(side, index);
                player.script = {};
                player.position = {-25.0f + 4.0f * index, side == 0 ? -8.0f : 15.0f, 0.0f};
                player.ratings.fill(200);
                player.baseRatings.fill(200);
                player.heading = side == 0 ? core::kQuarterTurn : core::kQuarterTurn * 3;
            }
        }
        passer_ = PlayerRecordAt(0, 0);
        passer_->playingPosition = 0;
        passer_->position = {10.0f, kSpotY - 5.0f, 0.0f};
        passer_->flags |= kLeftPocketByUser;
        BallGiveTo(*CurrentBall(), *passer_);
    }
    void TearDown() override
    {
        StopLivePlay();
        ForgetPlayers();
        PlayInfoRelease();
        AssignTablesDestroy();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    /// The receivers of the five slots, spread across the field.
    void ListReceivers(const std::array<float, 5>& xs)
    {
        PassTargetInfo& info = *GetPassTargetInfo();
        info.count = 5;
        for (uint8_t slot = 0; slot < 5; ++slot) {
            FieldPlayer& receiver = *PlayerRecordAt(0, static_cast<uint8_t>(slot + 1));
            receiver.position = {xs[slot], kSpotY - 1.0f, 0.0f};
            receiver.playingPosition = 3;
            receiver.script[0].bytes = {19, 160, 64, 0};
            info.receivers[slot] = static_cast<uint8_t>(slot + 1);
        }
    }
    /// Moves a player as the motion code would on his request, for one update of two ticks: modes 1 and 3 run (3
    /// facing its own way), 7 turns on the spot, 0 stands.
    static void Step(FieldPlayer& player)
    {
        constexpr uint8_t kTurnOnTheSpot = 7;
        constexpr uint8_t kStand = 0;
        if (player.request.mode == kTurnOnTheSpot || player.request.mode == kStand) {
            player.previousPosition = player.position;
            player.speed = 0.0f;
            if (player.request.mode == kTurnOnTheSpot)
                player.heading = player.request.facing & core::kAngleMask;
            return;
        }
        const float top =
            kReferenceTopSpeed * (0.3f + 0.7f * static_cast<float>(player.RatingOf(Rating::Speed)) / 255.0f);
        const float speed = std::clamp(player.request.speed, 0.0f, 1.0f) * top;
        const core::SinCos unit = core::AngleSinCos(player.request.direction & core::kAngleMask);
        player.previousPosition = player.position;
        player.position.x += unit.cos * speed * 2.0f;
        player.position.y += unit.sin * speed * 2.0f;
        player.speed = speed;
        player.movementDirection = player.request.direction & core::kAngleMask;
        player.heading = player.request.facing & core::kAngleMask;
    }

    FieldPlayer* passer_ = nullptr;
};

TEST_F(Coverage, AManDefenderStaysWithAReceiverRunningAGoRoute)
{
    ListReceivers({-20.0f, -10.0f, 10.0f, 18.0f, 22.0f});
    FieldPlayer& receiver = *PlayerRecordAt(0, 3);
    FieldPlayer& defender = *PlayerRecordAt(1, 2);
    defender.playingPosition = kCornerback;
    defender.position = {receiver.position.x + 1.0f, kSpotY + 7.0f, 0.0f};
    defender.script[0].bytes = {22, 3, 0, 0};
    defender.work.manCover = {};
    defender.work.manCover.receiver = receiver.Handle();
    defender.work.manCover.technique = kManTechniqueNone;
    defender.work.manCover.blockerReadDone = 1;
    defender.work.manCover.decisionCounter = 2;
    AssignEntity entity{defender.script.data(), defender.team, defender.index, &defender};
    float worst = 0.0f;
    for (int update = 0; update < 120; ++update) {
        // The receiver runs straight up the field at 0.8 of his top speed, then breaks to the sideline.
        receiver.request.direction = update < 80 ? core::kQuarterTurn : 0;
        receiver.request.facing = receiver.request.direction;
        receiver.request.speed = 0.8f;
        Step(receiver);
        ASSERT_EQ(ManCoverUpdate(entity), 0) << "update " << update;
        ASSERT_EQ(defender.script[0].Opcode(), 22) << "he keeps his man through update " << update;
        Step(defender);
        const float apart =
            std::hypot(receiver.position.x - defender.position.x, receiver.position.y - defender.position.y);
        if (update >= 20)
            worst = std::max(worst, apart);  // from his starting cushion of 7.5 yards he closes in first
        EXPECT_GT(defender.position.y, receiver.position.y - 1.0f) << "never beaten deep, update " << update;
    }
    // He keeps his cushion of some five yards over the top, and follows the break to the sideline.
    EXPECT_LT(worst, 7.0f);
    EXPECT_LT(std::fabs(receiver.position.x - defender.position.x), 2.0f) << "he went with the break";
    EXPECT_GT(receiver.position.x, 16.0f) << "the route really broke outside";
}

TEST_F(Coverage, AMirroredRouteGivesTheManDefenderTheMirroredPathWithTheSameSeed)
{
    // The same go route with a break, once to the right of the field and once mirrored to the left, from the same
    // seed: the defender's path must be the same with x negated.
    ASSERT_TRUE(core::AllocStateBlockSnapshot(*group_, core::MemHeapId::Main));
    const auto run = [&](float side) {
        ListReceivers({-20.0f, -10.0f, 10.0f, 18.0f, 22.0f});
        passer_->position = {10.0f * side, kSpotY - 5.0f, 0.0f};
        FieldPlayer& receiver = *PlayerRecordAt(0, 3);
        receiver.position = {10.0f * side, kSpotY - 1.0f, 0.0f};
        receiver.previousPosition = receiver.position;
        FieldPlayer& defender = *PlayerRecordAt(1, 2);
        defender.playingPosition = kCornerback;
        defender.position = {(receiver.position.x + 1.0f * side), kSpotY + 7.0f, 0.0f};
        defender.previousPosition = defender.position;
        defender.heading = core::kQuarterTurn * 3;
        defender.movementDirection = defender.heading;
        defender.speed = 0.0f;
        defender.script = {};
        defender.script[0].bytes = {22, 3, 0, 0};
        defender.work.manCover = {};
        defender.work.manCover.receiver = receiver.Handle();
        defender.work.manCover.technique = kManTechniqueNone;
        defender.work.manCover.blockerReadDone = 1;
        defender.work.manCover.decisionCounter = 2;
        AssignEntity entity{defender.script.data(), defender.team, defender.index, &defender};
        std::vector<core::Vec3T> path;
        for (int update = 0; update < 100; ++update) {
            receiver.request.direction = update < 60 ? core::kQuarterTurn : (side > 0 ? 0 : core::kHalfTurn);
            receiver.request.facing = receiver.request.direction;
            receiver.request.speed = 0.8f;
            Step(receiver);
            EXPECT_EQ(ManCoverUpdate(entity), 0);
            Step(defender);
            path.push_back(defender.position);
        }
        return path;
    };
    const std::vector<core::Vec3T> right = run(1.0f);
    core::RestoreStateBlockGroup(*group_);  // the same random streams and records again
    const std::vector<core::Vec3T> left = run(-1.0f);
    core::FreeStateBlockSnapshot(*group_);
    ASSERT_EQ(right.size(), left.size());
    for (size_t i = 0; i < right.size(); ++i) {
        EXPECT_NEAR(left[i].x, -right[i].x, 0.05f) << "update " << i;
        EXPECT_NEAR(left[i].y, right[i].y, 0.05f) << "update " << i;
    }
}

// The snap makes the matchups before it hands out the play's commands, so they come from the called play's entries:
// the defenders' own scripts are still their line-up.
TEST_F(Coverage, FiveManDefendersTakeFiveDifferentReceiversAlsoOnAMirroredPlay)
{
    ListReceivers({-22.0f, -12.0f, -4.0f, 8.0f, 20.0f});
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookPushSelection(1, 1, 0, 0, 0);
    PlaybookSelection* called = PlaybookSelectionOf(1, 0);
    ASSERT_NE(called, nullptr);
    for (const uint8_t mirror : {uint8_t{0}, uint8_t{1}}) {
        SideSelectionOf(1)->mirror = mirror;
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            FieldPlayer& defender = *PlayerRecordAt(1, index);
            defender.script = {};
            defender.script[0].bytes = {kLineUpCommand, 0, 0, 0};
            defender.playingPosition = index < 5 ? kCornerback : 12;
            called->play.players[index].commands = {};
            if (index < 5)
                called->play.players[index].commands[0].bytes = {22 | 0x80, static_cast<uint8_t>(index + 1), 0, 0};
        }
        ResetCoverageAssignments();
        SortReceiversByX();
        AssignCoverageAtSnap();
        const CoverageMatchups& area = *GetCoverageMatchups();
        std::set<uint8_t> taken;
        for (uint8_t index = 0; index < 5; ++index) {
            const uint8_t slot = area.assignedSlot[index];
            EXPECT_GE(slot, 1) << "defender " << int{index} << (mirror ? " mirrored" : "");
            EXPECT_LE(slot, 5) << "defender " << int{index} << (mirror ? " mirrored" : "");
            taken.insert(slot);
        }
        EXPECT_EQ(taken.size(), 5u) << (mirror ? "mirrored" : "plain");
    }
    PlaybookBlockRelease();
}

TEST_F(Coverage, AHookDefenderSlidesWithThePasser)
{
    FieldPlayer& hook = *PlayerRecordAt(1, 4);
    hook.script[0].bytes = {38, 0, 0, 0};
    struct Case {
        float dropX;
        float aimX;
    };
    // A middle hook moves half the passer's x; one on the passer's side three quarters; one on the far side a quarter.
    constexpr std::array<Case, 3> kCases = {{{0.0f, 5.0f}, {8.0f, 15.5f}, {-8.0f, -5.5f}}};
    for (const Case& c : kCases) {
        hook.work.zone = {};
        hook.work.zone.dropPoint = {c.dropX, kSpotY + 6.0f};
        hook.work.zone.hookAimX = c.dropX;
        HookZoneShift(hook);
        EXPECT_NEAR(hook.work.zone.hookAimX, c.aimX, 1e-4f) << "drop at x " << c.dropX;
    }
}

TEST_F(Coverage, ADefenderPlayingThePassRunsToItsLandingAndPursuesOnceThePassIsOver)
{
    FieldPlayer& defender = *PlayerRecordAt(1, 6);
    defender.position = {-8.0f, 6.0f, 0.0f};
    defender.script = {};
    defender.script[0].bytes = {24, 0, 0, 0};
    BallRecord& ball = *CurrentBall();
    BallSetState(ball, static_cast<int32_t>(BallState::Pass), 0);
    ball.position = {10.0f, -5.0f, 2.0f};
    ball.velocity = {-0.25f, 0.25f, 0.08f};
    ball.accel = {0.0f, 0.0f, -0.0029814816f};
    ball.aimPoint = {0.0f, 15.0f, 1.3f};
    ball.flags |= kBallInFlight;
    AssignEntity entity{defender.script.data(), defender.team, defender.index, &defender};
    ASSERT_EQ(BallReactStart(entity), 0);
    ASSERT_EQ(BallReactUpdate(entity), 0);
    // Without a target he goes for the ball: toward where it comes down (about -4.7, 9.7), up and to his right.
    const core::Angle toward = defender.request.direction & core::kAngleMask;
    EXPECT_LT(toward, core::kQuarterTurn) << "he heads toward +x and +y";
    EXPECT_GT(defender.request.speed, 0.0f);

    BallGiveTo(ball, *PlayerRecordAt(0, 3));
    EXPECT_EQ(BallReactUpdate(entity), 1);
    EXPECT_EQ(defender.script[0].Opcode(), 2) << "the pass is over: he pursues";
}

TEST_F(Coverage, AnUndercutterRunningAwayFromHisPointGoesToTheLandingOfAPassToATargetStraightDownTheField)
{
    // A pass thrown straight up the field comes down near (0, 9.9) for a target running straight up it at (0, 12); a
    // defender just short of the landing undercuts. His undercut point lies behind him: what counts is the way he
    // runs (up the field), not the way he faces.
    FieldPlayer& target = *PlayerRecordAt(0, 3);
    target.position = {0.0f, 12.0f, 0.0f};
    target.movementDirection = core::kQuarterTurn;
    target.heading = core::kQuarterTurn;
    target.speed = 0.1f;
    target.script = {};
    target.script[0].bytes = {19, 160, 64, 0};
    FieldPlayer& defender = *PlayerRecordAt(1, 6);
    defender.strategy.codes.fill(kNoStrategy);
    defender.position = {0.5f, 9.0f, 0.0f};
    defender.movementDirection = core::kQuarterTurn;
    defender.heading = Degrees(230.0f);
    defender.speed = 0.1f;
    defender.script = {};
    defender.script[0].bytes = {24, 0, 0, 0};
    BallRecord& ball = *CurrentBall();
    BallSetState(ball, static_cast<int32_t>(BallState::Pass), 0);
    ball.position = {0.0f, -5.0f, 2.0f};
    ball.velocity = {0.0f, 0.25f, 0.08f};
    ball.accel = {0.0f, 0.0f, -0.0029814816f};
    ball.aimPoint = {0.0f, 15.0f, 1.3f};
    ball.flags |= kBallInFlight;
    BallSetTarget(&ball, &target);
    AssignEntity entity{defender.script.data(), defender.team, defender.index, &defender};
    ASSERT_EQ(BallReactStart(entity), 0);
    ASSERT_EQ(BallReactUpdate(entity), 0);
    const BallReactState& state = defender.work.ballReact;
    ASSERT_EQ(state.type, 2) << "he undercuts";
    EXPECT_EQ(state.undercut, 0) << "the landing itself, not a point short of it";
    EXPECT_GT(state.point[1], 9.5f);
}

TEST_F(Coverage, APressAtTheLineStopsAfterItsTimeAndSwitchedDefendersTradeReceivers)
{
    ListReceivers({-20.0f, -10.0f, 10.0f, 18.0f, 22.0f});
    FieldPlayer& receiver = *PlayerRecordAt(0, 3);
    FieldPlayer& defender = *PlayerRecordAt(1, 2);
    defender.script[0].bytes = {22, 3, 0, 3};
    defender.work.manCover = {};
    defender.work.manCover.receiver = receiver.Handle();
    receiver.position = {10.0f, kSpotY - 1.0f, 0.0f};
    defender.position = {11.0f, kSpotY + 3.0f, 0.0f};
    defender.work.manCover.elapsed = 60;
    EXPECT_EQ(PressJam3(defender), 1) << "within 4 yards across and 3 in front, up to 60 ticks";
    defender.work.manCover.elapsed = 62;
    EXPECT_EQ(PressJam3(defender), 0) << "never after 60 ticks";

    // Two man defenders whose receivers crossed, each now nearer the other's man, trade them.
    FieldPlayer& other = *PlayerRecordAt(1, 3);
    FieldPlayer& secondReceiver = *PlayerRecordAt(0, 4);
    other.script[0].bytes = {22, 4, 0, 0};
    other.work.manCover = {};
    other.work.manCover.receiver = secondReceiver.Handle();
    receiver.position = {14.0f, kSpotY + 8.0f, 0.0f};
    secondReceiver.position = {6.0f, kSpotY + 8.0f, 0.0f};
    receiver.previousPosition = receiver.position;
    secondReceiver.previousPosition = secondReceiver.position;
    defender.position = {7.0f, kSpotY + 10.0f, 0.0f};
    other.position = {13.0f, kSpotY + 10.0f, 0.0f};
    defender.work.manCover.switchPartner = other.Handle();
    defender.work.manCover.switchSide = 1;
    other.work.manCover.switchPartner = defender.Handle();
    other.work.manCover.switchSide = 2;
    EXPECT_EQ(ManSwitchCheck(defender, nullptr), 1);
    EXPECT_EQ(defender.work.manCover.receiver, secondReceiver.Handle());
    EXPECT_EQ(other.work.manCover.receiver, receiver.Handle());
    EXPECT_EQ(defender.work.manCover.switchPartner, kNoEntity) << "the switch is resolved once";
    EXPECT_EQ(other.work.manCover.switchSide, 0);

    // Both nearer the same receiver: the one on the smaller-x side takes the receiver heading for the smaller x,
    // whatever split sides they were given.
    receiver.position = {9.0f, kSpotY + 8.0f, 0.0f};
    secondReceiver.position = {11.0f, kSpotY + 8.0f, 0.0f};
    receiver.heading = core::kHalfTurn;  // his lead point is at x 4, the other's at 16
    secondReceiver.heading = 0;
    defender.position = {8.0f, kSpotY + 10.0f, 0.0f};
    other.position = {9.5f, kSpotY + 14.0f, 0.0f};
    defender.work.manCover.receiver = secondReceiver.Handle();
    other.work.manCover.receiver = receiver.Handle();
    defender.work.manCover.switchPartner = other.Handle();
    defender.work.manCover.switchSide = 2;
    other.work.manCover.switchPartner = defender.Handle();
    other.work.manCover.switchSide = 1;
    EXPECT_EQ(ManSwitchCheck(defender, nullptr), 1);
    EXPECT_EQ(defender.work.manCover.receiver, receiver.Handle()) << "he stands at the smaller x";
    EXPECT_EQ(other.work.manCover.receiver, secondReceiver.Handle());
}

TEST_F(Coverage, AManDefendersFollowStepSplitsADoubledManAndResolvesAPendingSwitchBeforeHisTechnique)
{
    ListReceivers({-20.0f, -10.0f, 10.0f, 18.0f, 22.0f});
    FieldPlayer& receiver = *PlayerRecordAt(0, 3);
    FieldPlayer& secondReceiver = *PlayerRecordAt(0, 4);
    FieldPlayer& defender = *PlayerRecordAt(1, 2);
    FieldPlayer& other = *PlayerRecordAt(1, 3);
    const auto cover = [](FieldPlayer& man, uint8_t slot, const FieldPlayer& target) {
        man.script = {};
        man.script[0].bytes = {22, slot, 0, 0};
        man.work.manCover = {};
        man.work.manCover.receiver = target.Handle();
        man.work.manCover.technique = 0;  // trailing his man
    };

    // Two men on one receiver, both within 5 yards of him: the other plays inside, this one underneath.
    cover(defender, 3, receiver);
    cover(other, 3, receiver);
    receiver.position = {10.0f, kSpotY + 6.0f, 0.0f};
    defender.position = {11.0f, kSpotY + 9.0f, 0.0f};
    other.position = {8.0f, kSpotY + 8.0f, 0.0f};
    ManFollowStep(defender, receiver);
    EXPECT_EQ(defender.script[0].bytes[2] & 0x3, 0x2);
    EXPECT_EQ(other.script[0].bytes[2] & 0x3, 0x1);

    // A pending switch whose receivers have crossed, each defender now nearer the other's man: the step trades them
    // before it runs his technique.
    cover(defender, 3, receiver);
    cover(other, 4, secondReceiver);
    receiver.position = {14.0f, kSpotY + 8.0f, 0.0f};
    secondReceiver.position = {6.0f, kSpotY + 8.0f, 0.0f};
    receiver.previousPosition = receiver.position;
    secondReceiver.previousPosition = secondReceiver.position;
    defender.position = {7.0f, kSpotY + 10.0f, 0.0f};
    other.position = {13.0f, kSpotY + 10.0f, 0.0f};
    defender.work.manCover.switchPartner = other.Handle();
    defender.work.manCover.switchSide = 1;
    other.work.manCover.switchPartner = defender.Handle();
    other.work.manCover.switchSide = 2;
    ManFollowStep(defender, receiver);
    EXPECT_EQ(defender.work.manCover.receiver, secondReceiver.Handle());
    EXPECT_EQ(other.work.manCover.receiver, receiver.Handle());
    EXPECT_EQ(defender.work.manCover.switchPartner, kNoEntity) << "the switch is resolved once";
}

TEST_F(Coverage, ATrailingDefenderKeepsHisLeverageOnASidelineReceiverOnEitherSide)
{
    // A receiver running straight up near the sideline with his man trailing a yard inside of him: the man runs up
    // the field with him and does not drift toward the middle.
    ListReceivers({-20.0f, -10.0f, 10.0f, 18.0f, 22.0f});
    FieldPlayer& receiver = *PlayerRecordAt(0, 4);
    FieldPlayer& defender = *PlayerRecordAt(1, 2);
    for (const float side : {1.0f, -1.0f}) {
        receiver.position = {18.0f * side, kSpotY + 4.0f, 0.0f};
        receiver.movementDirection = core::kQuarterTurn;
        receiver.heading = core::kQuarterTurn;
        receiver.speed = 0.12f;
        defender.position = {17.0f * side, kSpotY + 7.0f, 0.0f};
        defender.movementDirection = core::kQuarterTurn;
        defender.heading = core::kQuarterTurn;
        defender.speed = 0.12f;
        defender.script[0].bytes = {22, 2, 0, 0};
        defender.work.manCover = {};
        defender.work.manCover.receiver = receiver.Handle();
        defender.work.manCover.technique = 0;
        ManTechniqueRun(defender, receiver);
        const core::Angle move = defender.work.manCover.moveHeading & core::kAngleMask;
        EXPECT_EQ(move, core::kQuarterTurn) << "side " << side;
        EXPECT_EQ(defender.work.manCover.techniqueBytes[kManFacingLock], 1) << "he already runs that way";
    }
}

TEST_F(Coverage, AFreeManDefenderSkipsAReceiverTwoTeammatesAlreadyCover)
{
    ListReceivers({-20.0f, -10.0f, 10.0f, 18.0f, 22.0f});
    SortReceiversByX();  // numbered from the +x sideline: 22 is number 1, 18 number 2
    FieldPlayer& deep = *PlayerRecordAt(0, 4);
    deep.position = {18.0f, kSpotY + 12.0f, 0.0f};                  // score 36
    PlayerRecordAt(0, 5)->position = {22.0f, kSpotY + 8.0f, 0.0f};  // score 20
    PlayerRecordAt(0, 3)->position = {10.0f, kSpotY + 6.0f, 0.0f};  // score 10
    FieldPlayer& defender = *PlayerRecordAt(1, 6);
    defender.position = {18.0f, kSpotY + 15.0f, 0.0f};
    EXPECT_EQ(ManFreeTarget(defender), &deep) << "the deepest receiver near him scores highest";

    FieldPlayer& onHim = *PlayerRecordAt(1, 7);
    onHim.script[0].bytes = {22, 0, 0, 0};
    onHim.work.manCover.receiver = deep.Handle();
    EXPECT_EQ(ManFreeTarget(defender), &deep) << "one teammate on him is no double cover";

    // A second teammate whose man command waits behind his zone names him by his number across the field.
    FieldPlayer& later = *PlayerRecordAt(1, 8);
    later.script[0].bytes = {40, 5, 0, 0};
    later.script[1].bytes = {22, 2, 0, 0};
    EXPECT_EQ(ManFreeTarget(defender), PlayerRecordAt(0, 5));
}

TEST_F(Coverage, TheManCoverersOfAReceiverAreThoseWhoseCurrentCommandCoversHim)
{
    ListReceivers({-20.0f, -10.0f, 10.0f, 18.0f, 22.0f});
    SortReceiversByX();  // 18 is number 2
    FieldPlayer& receiver = *PlayerRecordAt(0, 4);
    FieldPlayer& first = *PlayerRecordAt(1, 3);
    first.script[0].bytes = {22, 2, 0, 0};
    FieldPlayer& second = *PlayerRecordAt(1, 9);
    second.script[0].bytes = {22, 2, 0, 0};
    // One whose man command on him waits behind a route jump, and one on another receiver, do not count.
    FieldPlayer& jumping = *PlayerRecordAt(1, 5);
    jumping.script[0].bytes = {41, 4, 0, 0};
    jumping.script[1].bytes = {22, 2, 0, 0};
    PlayerRecordAt(1, 6)->script[0].bytes = {22, 1, 0, 0};
    FieldPlayer* found = nullptr;
    EXPECT_EQ(SafetyHelpCount(receiver, &found), 2);
    EXPECT_EQ(found, &first) << "the first of them in index order";
    EXPECT_EQ(SafetyHelpCount(*PlayerRecordAt(0, 1), &found), 0);
    EXPECT_EQ(found, nullptr);
}

TEST_F(Coverage, AManDefenderJamsHisReceiverAtTheLineThroughAPressTurnOncePerCooldown)
{
    RegisterBlockState();
    GetBlockState()->clock = 20;
    // Without a running play's kind: the line's scrimmage play, with no kick or try set.
    SetPlayPhase(0, PlayPhase::PrePlay);
    ASSERT_FALSE(IsPlayKindSet());
    ListReceivers({-20.0f, -10.0f, 10.0f, 18.0f, 22.0f});
    FieldPlayer& receiver = *PlayerRecordAt(0, 3);
    FieldPlayer& defender = *PlayerRecordAt(1, 2);
    const auto reset = [&] {
        defender.script = {};
        defender.script[0].bytes = {22, 3, 0, 3};
        defender.work.manCover = {};
        defender.work.manCover.receiver = receiver.Handle();
        defender.heading = core::kQuarterTurn * 3;
        defender.position = {11.0f, kSpotY + 2.0f, 0.0f};
        receiver.position = {10.0f, kSpotY - 1.0f, 0.0f};
        receiver.movementDirection = core::kQuarterTurn;
        receiver.speed = 0.05f;
        receiver.script[0].bytes = {19, 160, 64, 0};
        receiver.work.routeLeg.leg.target[0] = 10.0f;
        receiver.work.routeLeg.leg.target[1] = kSpotY + 15.0f;  // far past him: the jam is tried at once
    };
    reset();
    // The players' own commands, so that the turn's start runs as the jam pushes it.
    AssignInstallPlayerTable(AssignKind::Player);
    ASSERT_TRUE(PressDecision(defender, receiver));
    AssignRegisterTable(AssignKind::Player, &kTable);
    const AssignmentCommand& turn = defender.script[0];
    EXPECT_EQ(turn.Opcode(), 91) << "a jam opens with the man turn, not the jam command";
    EXPECT_TRUE(turn.bytes[1] == 12 || turn.bytes[1] == 16);
    EXPECT_TRUE(turn.bytes[2] == 1 || turn.bytes[2] == 2);
    EXPECT_EQ(turn.bytes[3], 9);
    EXPECT_EQ(defender.links[2], 9) << "the turn has started";
    EXPECT_EQ(defender.work.manTurn.placed, 1) << "marked after the turn's start, which clears the mark, for its turn";
    EXPECT_FALSE(PressDecision(defender, receiver)) << "the attempt started a cooldown";

    // Not considered: a receiver cutting, or a defender not facing the line.
    reset();
    receiver.script[0].bytes = {20, 0, 0, 0};
    EXPECT_FALSE(PressDecision(defender, receiver));
    EXPECT_EQ(defender.work.manCover.jamCooldown, 0) << "only a considered jam costs the cooldown";
    reset();
    defender.heading = core::kQuarterTurn;
    EXPECT_FALSE(PressDecision(defender, receiver));
    // In the press technique he jams though he is not squared up to the line.
    reset();
    defender.heading = core::kQuarterTurn;
    defender.work.manCover.technique = 7;
    EXPECT_TRUE(PressDecision(defender, receiver));
}

TEST_F(Coverage, APressWhoseJamIsRefusedRunsAtTheJamPointSixtyDegreesOffTheLineToHisMan)
{
    RegisterBlockState();
    GetBlockState()->clock = 20;
    ListReceivers({-20.0f, -10.0f, 10.0f, 18.0f, 22.0f});
    FieldPlayer& receiver = *PlayerRecordAt(0, 3);
    FieldPlayer& defender = *PlayerRecordAt(1, 2);
    struct Case {
        float receiverX;
        uint8_t side;         ///< byte 2: 0 the jam point toward the field's middle, 1 away from it
        float towardLargerX;  ///< the sign of the run's x
    };
    for (const Case c : {Case{10.0f, 0, -1.0f}, Case{10.0f, 1, 1.0f}, Case{-10.0f, 0, 1.0f}, Case{-10.0f, 1, -1.0f}}) {
        receiver.position = {c.receiverX, kSpotY - 1.0f, 0.0f};
        receiver.heading = core::kQuarterTurn;
        defender.position = {c.receiverX + 1.0f, kSpotY + 2.0f, 0.0f};
        defender.heading = core::kQuarterTurn * 3;
        defender.script = {};
        defender.script[0].bytes = {41, 3, c.side, 0};
        defender.work.press = {};
        defender.request = {};
        AssignEntity entity = AssignEntityOf(defender);
        ASSERT_EQ(PressUpdate(entity), 0) << c.receiverX << " " << int{c.side};
        ASSERT_EQ(defender.work.press.pressFlag, 0) << "no jam starts without the pair's animation";
        const core::Angle line =
            core::AngleAtan2(receiver.position.y - defender.position.y, receiver.position.x - defender.position.x) &
            core::kAngleMask;
        EXPECT_EQ(defender.request.speed, 1.0f);
        EXPECT_NEAR(static_cast<float>(core::AngleDistance(defender.request.direction, line)),
                    static_cast<float>(Degrees(60)), static_cast<float>(Degrees(1)))
            << c.receiverX << " " << int{c.side};
        EXPECT_GT(core::AngleCos(defender.request.direction) * c.towardLargerX, 0.0f)
            << c.receiverX << " " << int{c.side};
    }
}

TEST_F(Coverage, ACurlFlatDefenderWithNoReceiverInHisZoneHoldsHisOwnSideOfTheField)
{
    // With the ball at x 10 the curl zones end 12 yards either side of a quarter of it, x -9.5 and 14.5, and a
    // curl-flat defender with nobody in his zone heads for the point 4 yards inside his zone's edge, at its middle
    // depth (the spot plus 18.5): x -13.5 on the left, 18.5 on the right. The middle of the field is not his.
    BuildPassZones();
    struct Case {
        uint8_t zone;
        float startX;
        float aimX;
    };
    constexpr std::array<Case, 2> kCases = {{{11, -8.0f, -13.5f}, {12, 12.0f, 18.5f}}};
    FieldPlayer& defender = *PlayerRecordAt(1, 5);
    for (const Case& c : kCases) {
        defender.position = {c.startX, kSpotY + 3.0f, 0.0f};
        defender.script = {};
        defender.script[0].bytes = {39, c.zone, 0, 0};
        defender.work.zone = {};
        CurlFlatZoneAim(defender);
        const core::Angle expected = core::AngleAtan2(kSpotY + 18.5f - defender.position.y, c.aimX - c.startX);
        EXPECT_LE(core::AngleDistance(defender.work.zone.moveHeading, expected & core::kAngleMask), Degrees(1.0f))
            << "zone " << int{c.zone};
    }
}

TEST_F(Coverage, AZoneDefenderWhoBitOnAnEventGoesToHisZoneOnceHisReactionIsOver)
{
    BuildPassZones();
    FieldPlayer& defender = *PlayerRecordAt(1, 5);
    defender.position = {-8.0f, kSpotY + 3.0f, 0.0f};
    defender.previousPosition = defender.position;
    defender.script = {};
    defender.script[0].bytes = {39, 11, 0, 0};
    AssignEntity entity = AssignEntityOf(defender);
    ASSERT_EQ(ZoneCurlFlatStart(entity), 0);
    // A reaction that only stops his turn, with 10 ticks left: five updates of two ticks.
    constexpr int16_t kStopReaction = 3;
    defender.flags |= kPlayerReactionDelay;
    PlayStateOf(defender).reactionKind = kStopReaction;
    PlayStateOf(defender).reactionTimer = 10;
    PlayStateOf(defender).reactionDuration = 10;
    for (int update = 0; update < 60; ++update) {
        ASSERT_EQ(CurlFlatZoneUpdate(entity), 0);
        Step(defender);
    }
    EXPECT_EQ(defender.flags & kPlayerReactionDelay, 0u) << "the reaction has ended";
    EXPECT_LT(defender.position.x, -10.0f) << "he made for the outside of his zone";
    EXPECT_GT(defender.position.y, kSpotY + 8.0f) << "and for its depth";
}

TEST_F(Coverage, AHookOrCurlFlatDefenderChasesAQuarterbackOutOfThePocketBrieflyAndThenKeepsToHisZone)
{
    // The chase starts on a decision update once the quarterback is marked out of the pocket, aims at where he is
    // going, and is given up once it has run more than 20 ticks; a passer still in the pocket, or a back who carries
    // the ball past the line, is never chased.
    BuildPassZones();
    struct Case {
        uint8_t opcode;
        uint8_t zone;
        bool outOfPocket;
        uint8_t holderPosition;
        bool chased;
    };
    constexpr std::array<Case, 4> kCases = {
        {{38, 0, true, 0, true}, {39, 12, true, 0, true}, {38, 0, false, 0, false}, {38, 0, true, 1, false}}};
    FieldPlayer& defender = *PlayerRecordAt(1, 5);
    for (const Case& c : kCases) {
        passer_->position = {10.0f, kSpotY - 5.0f, 0.0f};
        passer_->flags = c.outOfPocket ? static_cast<uint32_t>(kPlayerOutOfPocket) : 0u;
        passer_->playingPosition = c.holderPosition;
        defender.position = {6.0f, kSpotY + 6.0f, 0.0f};
        defender.previousPosition = defender.position;
        defender.script = {};
        defender.script[0].bytes = {c.opcode, c.zone, 0, 0};
        AssignEntity entity = AssignEntityOf(defender);
        ASSERT_EQ(c.opcode == 38 ? ZoneHookStart(entity) : ZoneCurlFlatStart(entity), 0);
        bool chased = false;
        for (int update = 0; update < 80 && defender.script[0].Opcode() == c.opcode; ++update) {
            (void)(c.opcode == 38 ? HookZoneUpdate(entity) : CurlFlatZoneUpdate(entity));
            chased |= defender.work.zone.chaseState == 1;
            Step(defender);
        }
        ASSERT_EQ(defender.script[0].Opcode(), c.opcode) << "he stayed on his zone";
        EXPECT_EQ(chased, c.chased) << "command " << int{c.opcode} << ", holder at " << int{c.holderPosition};
        EXPECT_EQ(defender.work.zone.chaseState, c.chased ? 2 : 0) << "command " << int{c.opcode};
    }
}

TEST_F(Coverage, AZoneDefenderJumpsARouteOnlyOnceThePlayIsPastItsFirst24Ticks)
{
    FieldPlayer& receiver = *PlayerRecordAt(0, 2);
    receiver.script[0].bytes = {19, 160, 64, 0};
    FieldPlayer& defender = *PlayerRecordAt(1, 5);
    struct Case {
        int32_t ticks;  ///< since the snap; negative before it
        bool jumps;
    };
    // A sure chance (above 1) still waits for the tick count to pass 24; before the snap only a punt lets him.
    constexpr std::array<Case, 4> kCases = {{{-1, false}, {0, false}, {24, false}, {26, true}}};
    for (const Case& c : kCases) {
        if (c.ticks < 0) {
            PlayTicksStop();
        } else {
            PlayTicksStart();
            PlayTicksAdvance(c.ticks);
        }
        defender.script = {};
        defender.script[0].bytes = {39, 11, 0, 0};
        EXPECT_EQ(ZoneSwitchToMan(defender, receiver, 2.0f, 1), c.jumps) << c.ticks << " ticks";
        if (c.jumps) {
            EXPECT_EQ(defender.script[0].bytes, (std::array<uint8_t, 4>{41, receiver.index, 1, 0}));
            EXPECT_EQ(defender.script[1].Opcode(), 39) << "his zone waits behind the jump";
        } else {
            EXPECT_EQ(defender.script[0].Opcode(), 39);
        }
    }
}

TEST_F(Coverage, TheCoverageModeOfThePlaysCallDecidesARouteJumpUntilTheNextPlaysSetUpClearsIt)
{
    FieldPlayer& receiver = *PlayerRecordAt(0, 2);
    receiver.script[0].bytes = {19, 160, 64, 0};
    FieldPlayer& defender = *PlayerRecordAt(1, 5);
    defender.strategy.codes.fill(kNoStrategy);
    PlayTicksStart();
    PlayTicksAdvance(26);
    struct Case {
        int32_t mode;
        float chance;
        bool jumps;
    };
    // Mode 1 asks for more than a sure chance, mode 2 makes any chance sure, other modes cap it at 1.
    constexpr std::array<Case, 6> kCases = {
        {{0, 1.0f, true}, {0, 0.0f, false}, {1, 1.0f, false}, {1, 2.0f, true}, {2, 0.0f, true}, {3, 0.0f, false}}};
    PassTargetInfo& info = *GetPassTargetInfo();
    for (const Case& c : kCases) {
        info.coverageMode = c.mode;
        defender.script = {};
        defender.script[0].bytes = {39, 11, 0, 0};
        EXPECT_EQ(ZoneSwitchToMan(defender, receiver, c.chance, 0), c.jumps) << "mode " << c.mode << ", " << c.chance;
    }
    info.coverageLocked = 1;
    info.coverageManFlag = 1;
    ClearPassTargetSetup();
    InitPassTargetsForPlay();
    EXPECT_EQ(CoverageMode(), 0);
    EXPECT_FALSE(PassInfoLocked());
    EXPECT_FALSE(PassInfoManFlag());
}

TEST_F(Coverage, AManDefenderPressesAWideReceiverByHowFarAcrossHeLinesUp)
{
    ListReceivers({-22.0f, -12.0f, -4.0f, 8.0f, 20.0f});
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    FormationRecord& offense = *TeamPlaybook(0);
    SortReceiversByX();
    FieldPlayer& receiver = *PlayerRecordAt(0, 5);  // receiver number 1, the one nearest the +x sideline
    FieldPlayer& defender = *PlayerRecordAt(1, 3);
    defender.playingPosition = kCornerback;
    defender.strategy.codes.fill(kNoStrategy);
    PlayTicksStop();  // lined up before the snap
    struct Case {
        uint8_t slotType;  ///< the line-up role of the receiver's formation entry
        float across;
        uint8_t press;
    };
    constexpr std::array<Case, 5> kCases = {{{3, 3.0f, 2}, {3, 5.0f, 1}, {3, 6.0f, 0}, {4, 3.0f, 0}, {1, 3.0f, 0}}};
    for (const Case& c : kCases) {
        offense.grid[0][receiver.index].depth = c.slotType;
        EXPECT_EQ(FormationSlotType(receiver), c.slotType);
        defender.position = {receiver.position.x + c.across, receiver.position.y + 6.0f, 0.0f};
        defender.script = {};
        defender.script[0].bytes = {22, 1, 0, 0};
        AssignEntity entity{defender.script.data(), defender.team, defender.index, &defender};
        EXPECT_EQ(ManCoverageStart(entity), 0);
        EXPECT_EQ(defender.script[0].bytes[3], c.press) << "type " << int{c.slotType} << " at " << c.across;
        EXPECT_EQ(defender.work.manCover.receiver, receiver.Handle());
    }
    PlaybookBlockRelease();
}

TEST_F(Coverage, UnderAKeyedCallAManCornerJumpsHisReceiversRouteUnlessHeIsAHelpDefender)
{
    ListReceivers({-22.0f, -12.0f, -4.0f, 8.0f, 20.0f});
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    SortReceiversByX();
    GetPassTargetInfo()->coverageMode = 2;
    FieldPlayer& defender = *PlayerRecordAt(1, 3);
    defender.playingPosition = kCornerback;
    defender.strategy.codes.fill(kNoStrategy);
    PlayTicksStart();
    PlayTicksAdvance(30);
    for (const bool helping : {false, true}) {
        ResetCoverageAssignments();
        GetCoverageMatchups()->helpDefender.fill(kNoPlayerIndex);
        if (helping)
            GetCoverageMatchups()->helpDefender[2] = defender.index;
        defender.script = {};
        defender.script[0].bytes = {22, 1, 0, 0};
        AssignEntity entity{defender.script.data(), defender.team, defender.index, &defender};
        EXPECT_EQ(ManCoverageStart(entity), helping ? 0 : 1);
        EXPECT_EQ(defender.script[0].Opcode(), helping ? 22 : 41) << (helping ? "helping" : "not helping");
    }
    PlaybookBlockRelease();
}

TEST_F(Coverage, AManDefenderWhoseReceiverStaysInToBlockRushesWhateverThePassCoverageCallSays)
{
    FieldPlayer& receiver = *PlayerRecordAt(0, 3);
    receiver.script = {};
    receiver.script[0].bytes = {31, 0, 0, 0};  // he stays in to block
    FieldPlayer& defender = *PlayerRecordAt(1, 2);
    defender.playingPosition = 13;  // a linebacker, who has nobody else to pick up
    defender.strategy.codes.fill(kNoStrategy);
    defender.position = {receiver.position.x, kSpotY + 5.0f, 0.0f};
    // Only the defence's scheme and the computer's adaptation send him to spy; a keyed call (modes 2 and 3) does not.
    for (const int32_t mode : {0, 1, 2, 3}) {
        GetPassTargetInfo()->coverageMode = mode;
        defender.script = {};
        defender.script[0].bytes = {22, 3, 0, 0};
        defender.work.manCover = {};
        defender.work.manCover.receiver = receiver.Handle();
        defender.work.manCover.technique = kManTechniqueNone;
        defender.work.manCover.blockerReadDone = 1;
        AssignEntity entity{defender.script.data(), defender.team, defender.index, &defender};
        EXPECT_EQ(ManCoverUpdate(entity), 0);
        EXPECT_EQ(defender.script[0].Opcode(), 2) << "mode " << mode;
    }
}

TEST_F(Coverage, AManDefenderWhoseReceiverStaysInToBlockPicksUpAnotherOnlyOfTheRouteTypesHisPositionLooksFor)
{
    // A linebacker takes over a free receiver of any of the pick-up route types; a safety only one of the main type,
    // and otherwise drops into the deep middle.
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookPushSelection(0, 1, 0, 0, 0);
    PlayRecord& play = PlaybookSelectionOf(0, 0)->play;
    play.typeCode = 1;  // a pass
    play.typeData = {};
    play.typeData.fill(kNoReceiverSpot);
    FieldPlayer& blocker = *PlayerRecordAt(0, 3);
    blocker.script = {};
    blocker.script[0].bytes = {31, 0, 0, 0};  // he stays in to block
    FieldPlayer& free = *PlayerRecordAt(0, 5);
    play.typeData[0] = free.index;  // the first receiver slot
    struct Case {
        uint8_t position;
        uint8_t route;
        bool picksUp;
    };
    constexpr uint8_t kLinebacker = 13;
    constexpr uint8_t kSafety = 17;
    for (const Case c :
         {Case{kLinebacker, 1, true}, Case{kLinebacker, 4, true}, Case{kSafety, 1, false}, Case{kSafety, 4, true}}) {
        play.typeData[1] = c.route;
        FieldPlayer& defender = *PlayerRecordAt(1, 2);
        defender.playingPosition = c.position;
        defender.strategy.codes.fill(kNoStrategy);
        defender.position = {free.position.x + 3.0f, kSpotY + 5.0f, 0.0f};
        defender.script = {};
        defender.script[0].bytes = {22, 3, 0, 0};
        defender.work.manCover = {};
        defender.work.manCover.receiver = blocker.Handle();
        defender.work.manCover.technique = kManTechniqueNone;
        defender.work.manCover.blockerReadDone = 1;
        AssignEntity entity{defender.script.data(), defender.team, defender.index, &defender};
        EXPECT_EQ(ManCoverUpdate(entity), 0);
        const std::string label = "position " + std::to_string(c.position) + " route " + std::to_string(c.route);
        if (c.picksUp) {
            EXPECT_EQ(defender.script[0].Opcode(), 22) << label;
            EXPECT_EQ(defender.work.manCover.receiver, free.Handle()) << label;
        } else {
            EXPECT_EQ(defender.script[0].Opcode(), 40) << label;
            EXPECT_EQ(defender.script[0].bytes[1], 3) << label;
        }
    }
    PlaybookBlockRelease();
}

TEST_F(Coverage, AManDefenderWithoutAReceiverOnAPassPicksUpAnUnmarkedReceiverCloseAcrossFromHim)
{
    // Nobody is his on a pass play: he takes over a listed receiver within ten yards across whom no teammate covers,
    // and stays without a man while the only one near him is covered or too far across, or while a kick without a
    // variant is the play. While the defence has not read the pass he spies instead.
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookPushSelection(0, 1, 0, 0, 0);
    PlayRecord& play = PlaybookSelectionOf(0, 0)->play;
    play.typeCode = 1;  // a pass
    play.typeData = {};
    play.typeData.fill(kNoReceiverSpot);
    ASSERT_TRUE(PlanCachePass());
    ListReceivers({-20.0f, -16.0f, 6.0f, 18.0f, 22.0f});
    FieldPlayer& near = *PlayerRecordAt(0, 3);  // list position 2
    GetPassTargetInfo()->readFlag = 1;
    struct Case {
        float nearX;
        bool mateCovers;
        bool kindSet;
        bool picksUp;
        bool read = true;
    };
    PassTargetInfo* targets = GetPassTargetInfo();
    ASSERT_NE(targets, nullptr);
    for (const Case c :
         {Case{6.0f, false, false, true}, Case{-9.5f, false, false, true}, Case{6.0f, true, false, false},
          Case{12.0f, false, false, false}, Case{6.0f, false, true, false}, Case{6.0f, false, false, false, false}}) {
        targets->readFlag = c.read ? 1 : 0;
        // Out of live play the line's scrimmage play is the kind; the fixture's live play has an after-play kind.
        SetPlayPhase(0, c.kindSet ? PlayPhase::DuringPlay : PlayPhase::PrePlay);
        ASSERT_EQ(IsPlayKindSet(), c.kindSet);
        near.position.x = c.nearX;
        FieldPlayer& mate = *PlayerRecordAt(1, 5);
        mate.script = {};
        mate.script[0].bytes = c.mateCovers ? std::array<uint8_t, 4>{22, 3, 0, 0} : std::array<uint8_t, 4>{2, 0, 0, 0};
        FieldPlayer& defender = *PlayerRecordAt(1, 2);
        defender.playingPosition = 13;
        defender.strategy.codes.fill(kNoStrategy);
        defender.position = {0.0f, kSpotY + 5.0f, 0.0f};
        defender.script = {};
        defender.script[0].bytes = {22, 0, 0, 0};
        defender.work.manCover = {};
        defender.work.manCover.receiver = kNoEntity;
        defender.work.manCover.technique = kManTechniqueNone;
        defender.work.manCover.blockerReadDone = 1;
        AssignEntity entity{defender.script.data(), defender.team, defender.index, &defender};
        EXPECT_EQ(ManCoverUpdate(entity), 0);
        const std::string label = "x " + std::to_string(c.nearX) + (c.mateCovers ? " covered" : " free") +
                                  (c.kindSet ? " kick" : " scrimmage") + (c.read ? "" : " unread");
        EXPECT_EQ(defender.script[0].Opcode(), c.read ? 22 : 84) << label << ": he spies only on an unread pass";
        EXPECT_EQ(defender.work.manCover.receiver, c.picksUp ? near.Handle() : kNoEntity) << label;
    }
    // A defence that has not read the pass keeps him home: he spies instead of drifting to pick a man up.
    GetPassTargetInfo()->readFlag = 0;
    near.position.x = 6.0f;
    FieldPlayer& defender = *PlayerRecordAt(1, 2);
    defender.position = {0.0f, kSpotY + 5.0f, 0.0f};
    defender.script = {};
    defender.script[0].bytes = {22, 0, 0, 0};
    defender.work.manCover = {};
    defender.work.manCover.receiver = kNoEntity;
    defender.work.manCover.technique = kManTechniqueNone;
    defender.work.manCover.blockerReadDone = 1;
    AssignEntity entity{defender.script.data(), defender.team, defender.index, &defender};
    EXPECT_EQ(ManCoverUpdate(entity), 0);
    EXPECT_EQ(defender.script[0].Opcode(), 84);
    EXPECT_EQ(defender.script[0].bytes[1], 48);
    EXPECT_EQ(defender.work.manCover.receiver, kNoEntity);
    targets->readFlag = 1;
    SetPlayPhase(0, PlayPhase::DuringPlay);
    PlaybookBlockRelease();
}

TEST_F(Coverage, AtHisReceiversBreakPastTheLineAManDefenderTurnsOnceByTheRoutesTypeAlsoOverTheRestartAfterTheTurn)
{
    FieldPlayer& receiver = *PlayerRecordAt(0, 3);
    FieldPlayer& defender = *PlayerRecordAt(1, 2);
    struct Case {
        uint8_t routeType;
        float receiverY;
        uint8_t turnType;  ///< 0: no turn pushed
    };
    // A comeback-style cut (5) always turns with type 5, a post (8) with type 2; a route type without a turn, or a
    // break short of the line, pushes nothing.
    for (const Case c :
         {Case{5, kSpotY + 6.0f, 5}, Case{8, kSpotY + 6.0f, 2}, Case{6, kSpotY + 6.0f, 0}, Case{5, kSpotY - 1.0f, 0}}) {
        receiver.script = {};
        receiver.script[0].bytes = {20, 0, c.routeType, 0};
        receiver.position = {10.0f, c.receiverY, 0.0f};
        receiver.movementDirection = 0;
        receiver.work.routeCut.endHeading = 0;  // breaking to the sideline
        defender.script = {};
        defender.script[0].bytes = {22, 3, 0, 0};
        defender.work.manCover = {};
        defender.position = {10.0f, c.receiverY + 5.0f, 0.0f};
        defender.heading = core::kQuarterTurn * 3;
        defender.movementDirection = core::kQuarterTurn * 3;
        AssignEntity entity{defender.script.data(), defender.team, defender.index, &defender};
        const std::string label = "route " + std::to_string(c.routeType) + " y " + std::to_string(c.receiverY);
        EXPECT_EQ(RouteBreakRead(defender, receiver, entity), c.turnType != 0) << label;
        if (c.turnType == 0) {
            EXPECT_EQ(defender.script[0].Opcode(), 22) << label;
            continue;
        }
        EXPECT_EQ(defender.script[0].Opcode(), 91) << label;
        EXPECT_EQ(defender.script[0].bytes[1], c.turnType) << label;
        EXPECT_EQ(defender.script[1].Opcode(), 22) << label << ": the coverage waits behind the turn";
        EXPECT_FALSE(RouteBreakRead(defender, receiver, entity)) << label << ": one turn per route";
        // The turn takes over the step state; when it is over the man command heads the script again and starts
        // afresh, and the same cut is still not read a second time.
        defender.work = {};
        defender.script[0] = defender.script[1];
        defender.script[1] = {};
        ASSERT_EQ(ManCoverageStart(entity), 0) << label;
        EXPECT_FALSE(RouteBreakRead(defender, receiver, entity)) << label << ": one turn per route after the restart";
        EXPECT_EQ(defender.script[0].Opcode(), 22) << label;
    }
}

TEST_F(Coverage, OnAPuntAManDefenderWhoseManHasGotDeepPastHimEndsHisCover)
{
    // Beaten deep: on a punt, the man deeper than him, running the other way within 3 yards across, and nobody
    // jamming him. Anything short of that keeps the cover going.
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookPushSelection(0, 1, 0, 0, 0);
    PlayRecord& play = PlaybookSelectionOf(0, 0)->play;
    FieldPlayer& receiver = *PlayerRecordAt(0, 3);
    FieldPlayer& defender = *PlayerRecordAt(1, 2);
    struct Case {
        bool punt;
        float receiverY;
        core::Angle receiverHeading;
        float across;
        bool ends;
    };
    constexpr core::Angle kUpField = core::kQuarterTurn;
    constexpr core::Angle kDownField = core::kQuarterTurn * 3;
    for (const Case c :
         {Case{true, kSpotY + 9.0f, kUpField, 2.0f, true}, Case{false, kSpotY + 9.0f, kUpField, 2.0f, false},
          Case{true, kSpotY + 7.0f, kUpField, 2.0f, false}, Case{true, kSpotY + 9.0f, kDownField, 2.0f, false},
          Case{true, kSpotY + 9.0f, kUpField, 3.5f, false}}) {
        play.players[0].commands = {};
        play.players[0].commands[0].bytes = {static_cast<uint8_t>(c.punt ? 55 : 19), 0, 0, 0};
        ASSERT_EQ(PlayBallRole() == PlayKind::Punt, c.punt);
        receiver.script = {};
        receiver.script[0].bytes = {19, 160, 64, 0};
        receiver.position = {10.0f + c.across, c.receiverY, 0.0f};
        receiver.heading = c.receiverHeading;
        receiver.movementDirection = c.receiverHeading;
        defender.playingPosition = kCornerback;
        defender.strategy.codes.fill(kNoStrategy);
        defender.position = {10.0f, kSpotY + 8.0f, 0.0f};
        defender.heading = kDownField;
        defender.movementDirection = kDownField;
        defender.script = {};
        defender.script[0].bytes = {22, 3, 0, 0};
        defender.work.manCover = {};
        defender.work.manCover.receiver = receiver.Handle();
        defender.work.manCover.technique = kManTechniqueNone;
        defender.work.manCover.blockerReadDone = 1;
        AssignEntity entity{defender.script.data(), defender.team, defender.index, &defender};
        const std::string label = std::string(c.punt ? "punt" : "scrimmage") + " y " + std::to_string(c.receiverY) +
                                  " across " + std::to_string(c.across);
        EXPECT_EQ(ManCoverUpdate(entity), c.ends ? 1 : 0) << label;
    }
    PlaybookBlockRelease();
}

TEST_F(Coverage, ADefenderLeftBehindByABreakawayIsTheOneWhoGetsUpSlowly)
{
    PursuitRegister(kPlayersPerSide);
    FieldPlayer& defender = *PlayerRecordAt(1, 4);
    defender.script = {};
    // Well behind the ball and far from its holder, so that only his pursuit role decides.
    defender.position = {-20.0f, passer_->position.y - 10.0f, 0.0f};
    PursuitState& pursuit = *PursuitBlock();
    struct Case {
        PursuitRole role;
        uint16_t animation;
    };
    constexpr uint16_t kQuick = 99;
    constexpr uint16_t kSlow = 42;
    constexpr std::array<Case, 4> kCases = {{{PursuitRole::BreakawayRest, kSlow},
                                             {PursuitRole::None, kQuick},
                                             {PursuitRole::Chase, kQuick},
                                             {PursuitRole::Trail, kQuick}}};
    for (const Case& c : kCases) {
        pursuit.roles[defender.index] = c.role;
        EXPECT_EQ(GetUpAnimationId(defender), c.animation) << "role " << static_cast<int>(c.role);
    }
    PursuitUnregister();
}

TEST_F(Coverage, AComputerDefencesShiftCallLinesItsGroupUpOnTheVariantOfThatName)
{
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    FormationRecord& defence = *TeamPlaybook(1);
    SideSelectionOf(1)->mirror = 0;
    constexpr uint16_t kShiftLeft = 7;
    defence.variants[0].id = kShiftLeft;
    std::memcpy(defence.variants[0].name.data(), "LB_L", 4);
    defence.variantCount = 1;
    constexpr uint8_t kLinebacker = 6;
    for (AlignmentEntry& entry : defence.grid[0])
        entry.variantId = kNoAlignmentVariant;
    defence.grid[0][kLinebacker].x = 2.0f;
    defence.grid[0][kLinebacker].y = 5.0f;
    defence.grid[1][kLinebacker] = defence.grid[0][kLinebacker];
    defence.grid[1][kLinebacker].x = -4.0f;
    defence.grid[1][kLinebacker].variantId = kShiftLeft;
    FieldPlayer& linebacker = *PlayerRecordAt(1, kLinebacker);
    linebacker.script = {};
    linebacker.position = {2.0f, kSpotY + 5.0f, 0.0f};
    SetDefenseShift(ShiftGroup::Line, 2);  // the line has no "DL_L": nobody moves
    EXPECT_EQ(defence.grid[0][kLinebacker].x, 2.0f);
    SetDefenseShift(ShiftGroup::Linebackers, 2);
    EXPECT_EQ(AudibleName(2), "LB_L");
    EXPECT_EQ(defence.grid[0][kLinebacker].x, -4.0f) << "his shifted spot is now his spot";
    constexpr uint8_t kWalk = 7;
    EXPECT_NE(AssignFind(AssignKind::Player, linebacker.script.data(), kWalk, 0), kAssignNotFound)
        << "and he walks to it";
    ResetAudibleNames();
    PlaybookBlockRelease();
}

TEST_F(Coverage, AQuarterbackSpyReChecksOnEveryUpdateAndHisCounterNeverWraps)
{
    FieldPlayer& spy = *PlayerRecordAt(1, 6);
    spy.position = {10.0f, kSpotY + 6.0f, 0.0f};
    for (const int16_t start : {int16_t{0}, int16_t{INT16_MIN + 20}}) {
        spy.script = {};
        spy.script[0].bytes = {84, 0, 0, 0};
        spy.work.zone = {};
        spy.work.zone.decisionCounter = start;
        AssignEntity entity = AssignEntityOf(spy);
        (void)SpyUpdate(entity);
        EXPECT_LT(spy.work.zone.decisionCounter, 0) << "from " << start << ": the reload stays below zero";
        EXPECT_LE(spy.work.zone.decisionCounter, std::max(start - 2 + 7 - 56, static_cast<int>(INT16_MIN)));
    }
}

TEST_F(Coverage, AQuarterbackSpyStartsOnTheWayHeRunsAndTheWayHeFacesWithHisLastSpeedAndDepth)
{
    FieldPlayer& spy = *PlayerRecordAt(1, 6);
    spy.script = {};
    spy.script[0].bytes = {84, 0x2B, 0, 0};  // 5 yards and 3 sevenths
    spy.work.zone = {};
    spy.movementDirection = core::kQuarterTurn;
    spy.heading = core::kQuarterTurn * 3;  // backpedalling, facing the line
    spy.previous.speed = 0.6f;
    AssignEntity entity = AssignEntityOf(spy);
    ASSERT_EQ(QbSpyStart(entity), 0);
    EXPECT_EQ(spy.work.zone.moveHeading, static_cast<int32_t>(core::kQuarterTurn));
    EXPECT_EQ(spy.work.zone.facingHeading, static_cast<int32_t>(core::kQuarterTurn * 3));
    EXPECT_FLOAT_EQ(spy.work.zone.zoneSpeed, 0.6f);
    EXPECT_NEAR(spy.work.zone.spyDepth, 5.0f + 3.0f / 7.0f, 1e-5f);
    EXPECT_EQ(spy.work.zone.spyEnable, 1);
}

TEST_F(Coverage, ADefenderBeforeTheSnapWalksToHisSpotAndStaysThere)
{
    FieldPlayer& defender = *PlayerRecordAt(1, 8);
    defender.position = {12.0f, 10.0f, 0.0f};
    defender.previousPosition = defender.position;
    defender.script = {};
    defender.script[0].bytes = {42, 0, 0, 0};
    AssignEntity entity{defender.script.data(), defender.team, defender.index, &defender};
    // His spot in the defence's formation: 5 yards right of the ball and 6 off it, facing the line.
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    FormationRecord* formation = TeamPlaybook(1);
    ASSERT_NE(formation, nullptr);
    formation->grid[0][8].x = 5.0f;
    formation->grid[0][8].y = 6.0f;
    formation->grid[0][8].facing = core::kQuarterTurn * 3;
    SideSelectionOf(1)->mirror = 0;  // the defence's play is not mirrored
    ASSERT_EQ(AlignStart(entity), 0);
    AlignWork& work = defender.work.align;
    work.realignCountdown = 0;
    for (int update = 0; update < 200; ++update) {
        ASSERT_EQ(AlignUpdate(entity), 0) << "the set never ends by itself";
        Step(defender);
    }
    EXPECT_LT(std::hypot(defender.position.x - 5.0f, defender.position.y - 6.0f), 0.7f) << "he stands on his spot";
    EXPECT_EQ(work.realignWanted, 0);
    const core::Vec3T settled = defender.position;
    for (int update = 0; update < 30; ++update) {
        ASSERT_EQ(AlignUpdate(entity), 0);
        Step(defender);
    }
    EXPECT_LT(std::hypot(defender.position.x - settled.x, defender.position.y - settled.y), 0.05f) << "and stays there";
}

TEST_F(Coverage, ADefenderHoldingHisSetAfterTheWhistleGetsTheAfterPlayReactionButNotBeforeTheSnap)
{
    constexpr uint8_t kAfterPlay = 62;
    FieldPlayer& defender = *PlayerRecordAt(1, 8);
    defender.position = {5.0f, 6.0f, 0.0f};
    defender.previousPosition = defender.position;
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    for (const PlayPhase phase : {PlayPhase::PrePlay, PlayPhase::PostPlay}) {
        SCOPED_TRACE(static_cast<int>(phase));
        defender.script = {};
        defender.script[0].bytes = {42, 0, 0, 0};
        defender.pendingAction = {};
        AssignEntity entity{defender.script.data(), defender.team, defender.index, &defender};
        SetPlayPhase(0, phase);
        ASSERT_EQ(AlignStart(entity), 0);
        ASSERT_EQ(AlignUpdate(entity), 0);
        EXPECT_EQ(defender.pendingAction.Opcode() == kAfterPlay, phase == PlayPhase::PostPlay);
    }
}

TEST_F(Coverage, AStandingDefenderWhoseFittingMoveHasNoClipWalksTheLastYardInsteadOfWaitingForItsEnd)
{
    // These banks hold no positioning clips. A move that fits but cannot play would never raise the end that the
    // set waits on, so the start answers false, leaves him as he was, and he walks onto his spot.
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    FormationRecord* formation = TeamPlaybook(1);
    ASSERT_NE(formation, nullptr);
    formation->grid[0][8].x = 5.0f;
    formation->grid[0][8].y = kSpotY + 3.0f;
    formation->grid[0][8].facing = core::kQuarterTurn * 3;
    SideSelectionOf(1)->mirror = 0;
    FieldPlayer& defender = *PlayerRecordAt(1, 8);
    defender.script = {};
    defender.script[0].bytes = {42, 0, 0, 0};
    defender.work.align = {};
    Vec2 spot{};
    int32_t facing = 0;
    DefensiveSetSpot(defender, spot, facing);
    defender.position = {spot.x, spot.y + 1.0f, 0.0f};  // a yard short of it, facing it
    defender.heading = facing;
    defender.speed = 0.0f;
    defender.flags &= ~(kPlayerAnimDone | kPlayerSetPose);
    defender.links = {7, 7, 7, 7};
    defender.request = {};
    int32_t move = -1;
    ASSERT_TRUE(PositioningMoveFind(defender, PositioningSearch::Long, spot, facing, false, move));
    EXPECT_FALSE(PositioningMoveStart(defender, move, spot, facing, false));
    EXPECT_FALSE(PositioningMoveStart(defender, static_cast<int32_t>(PositioningMoves().size()), spot, facing, false));
    EXPECT_EQ(defender.links, (std::array<uint8_t, 4>{7, 7, 7, 7})) << "nothing of the move is left on him";
    EXPECT_FALSE(AlignToSpot(defender, spot, facing));
    EXPECT_EQ(defender.work.align.longMoveStarted, 0);
    EXPECT_EQ(defender.request.mode, 3);
    EXPECT_FLOAT_EQ(defender.request.speed, 0.2f) << "the slow walk of the last yards";
}

TEST_F(Coverage, AManDefenderNearTheLineIsInPlaceWithinAYardAndKeepsUpWithHisMovingMan)
{
    // Aligned on his man (no hot route), he counts as in place within a yard of his spot even close to the ball;
    // farther off he walks there at 0.8, or as fast as his man moves when that is faster.
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    FormationRecord* formation = TeamPlaybook(1);
    ASSERT_NE(formation, nullptr);
    formation->grid[0][8].x = 5.0f;
    formation->grid[0][8].y = kSpotY + 2.0f;
    formation->grid[0][8].facing = core::kQuarterTurn * 3;
    SideSelectionOf(1)->mirror = 0;
    FieldPlayer& receiver = *PlayerRecordAt(0, 3);
    receiver.position = {5.0f, kSpotY - 1.0f, 0.0f};
    receiver.motion.velocity = {};
    FieldPlayer& defender = *PlayerRecordAt(1, 8);
    defender.script = {};
    defender.script[0].bytes = {42, 0, 0, 0};
    struct Case {
        float offX;
        float manSpeed;
        bool inPlace;
        float speed;  ///< the walk's speed when he is not in place
    };
    for (const Case c : {Case{0.6f, 0.0f, true, 0.0f}, Case{2.5f, 0.0f, false, 0.8f}, Case{2.5f, 1.0f, false, 1.0f}}) {
        defender.work.align = {};
        defender.work.align.manTarget = receiver.Handle();
        Vec2 spot{};
        int32_t facing = 0;
        DefensiveSetSpot(defender, spot, facing);
        defender.position = {spot.x + c.offX, spot.y, 0.0f};
        defender.heading = facing;
        defender.speed = 0.0f;
        defender.request = {};
        defender.request.speed = 0.8f;
        receiver.speed = c.manSpeed;
        defender.work.align.realignWanted = 1;
        (void)AlignToSpot(defender, spot, facing);
        const std::string label = "off " + std::to_string(c.offX) + " man speed " + std::to_string(c.manSpeed);
        EXPECT_EQ(defender.work.align.realignWanted == 0, c.inPlace) << label;
        if (!c.inPlace) {
            EXPECT_FLOAT_EQ(defender.request.speed, c.speed) << label;
        }
    }
}

TEST_F(Coverage, AManDefenderWalkingToHisManStepsRoundATeamMateInHisWay)
{
    // Walking across to his man, a defender with a team-mate a yard ahead on his way turns off toward his own deep
    // side and goes at 0.8, even though his man moves faster; with the way clear he heads straight for his spot.
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    FormationRecord* formation = TeamPlaybook(1);
    ASSERT_NE(formation, nullptr);
    formation->grid[0][8].x = 5.0f;
    formation->grid[0][8].y = kSpotY + 6.0f;
    formation->grid[0][8].facing = core::kQuarterTurn * 3;
    SideSelectionOf(1)->mirror = 0;
    FieldPlayer& receiver = *PlayerRecordAt(0, 3);
    receiver.position = {5.0f, kSpotY - 1.0f, 0.0f};
    receiver.motion.velocity = {};
    receiver.speed = 1.0f;
    FieldPlayer& defender = *PlayerRecordAt(1, 8);
    FieldPlayer& mate = *PlayerRecordAt(1, 9);
    for (const bool blocked : {false, true}) {
        defender.script = {};
        defender.script[0].bytes = {42, 0, 0, 0};
        defender.work.align = {};
        defender.work.align.manTarget = receiver.Handle();
        Vec2 spot{};
        int32_t facing = 0;
        DefensiveSetSpot(defender, spot, facing);
        defender.position = {spot.x + 4.0f, spot.y, 0.0f};
        defender.heading = facing;
        defender.speed = 0.0f;
        defender.request = {};
        mate.position = blocked ? core::Vec3T{defender.position.x - 1.0f, defender.position.y + 0.1f, 0.0f}
                                : core::Vec3T{defender.position.x, defender.position.y + 10.0f, 0.0f};
        (void)AlignToSpot(defender, spot, facing);
        const core::Angle straight = core::kHalfTurn;
        const core::Angle off = core::AngleDistance(defender.request.direction & core::kAngleMask, straight);
        if (blocked) {
            EXPECT_GT(off, core::kFullTurn / 36) << "he turns more than 10 degrees off his way";
            EXPECT_LT(defender.request.direction & core::kAngleMask, straight) << "toward +y, away from the line";
            EXPECT_FLOAT_EQ(defender.request.speed, 0.8f);
        } else {
            EXPECT_LT(off, core::kFullTurn / 360) << "the way is clear";
        }
    }
}

TEST_F(Coverage, WithBothSafetiesHelpingAndOneOutsideReceiverTheSafetyAcrossFromHimTakesNoMan)
{
    // Each safety helps on an outside pick, but only the +x one has a receiver: the +x safety takes him and helps on
    // him, the other is settled with no man, and no safety-help flag is raised.
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    FormationRecord* defence = TeamPlaybook(1);
    FormationRecord* offence = TeamPlaybook(0);
    ASSERT_NE(defence, nullptr);
    ASSERT_NE(offence, nullptr);
    SideSelectionOf(0)->mirror = 0;
    SideSelectionOf(1)->mirror = 0;
    constexpr uint8_t kRightSafety = 9;
    constexpr uint8_t kLeftSafety = 10;
    constexpr uint8_t kReceiver = 1;
    PlayerRecordAt(1, kRightSafety)->playingPosition = 17;
    PlayerRecordAt(1, kLeftSafety)->playingPosition = 18;
    defence->grid[0][kRightSafety].x = 8.0f;
    defence->grid[0][kLeftSafety].x = -8.0f;
    offence->grid[0][kReceiver].x = 15.0f;
    CoverageMatchups& area = *GetCoverageMatchups();
    area.receiverSlots = {kReceiver, kNoPlayerIndex, kNoPlayerIndex, kNoPlayerIndex, kNoPlayerIndex};
    area.picks.fill(kNoPlayerIndex);
    area.picks[static_cast<size_t>(ReceiverPick::LargestX)] = kReceiver;
    area.helpDefender.fill(kNoPlayerIndex);
    area.helpDefender[static_cast<size_t>(ReceiverPick::LargestX)] = kRightSafety;
    area.helpDefender[static_cast<size_t>(ReceiverPick::SmallestX)] = kLeftSafety;
    CoverageMarks marks{};
    AssignSafetyHelp(marks, false);
    EXPECT_EQ(area.assignedSlot[kRightSafety], 1);
    EXPECT_EQ(area.helpDefender[static_cast<size_t>(ReceiverPick::LargestX)], kRightSafety);
    EXPECT_EQ(area.assignedSlot[kLeftSafety], kSlotNoManCoverage);
    EXPECT_EQ(marks[kRightSafety], 1);
    EXPECT_EQ(marks[kLeftSafety], 1);
    EXPECT_EQ(area.safetyHelp, 0);
}

TEST_F(Coverage, ADefenderInHisSetKeepsHisManTargetOnlyWhileTheMatchupsNameOneForHim)
{
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    FieldPlayer& receiver = *PlayerRecordAt(0, 3);
    receiver.position = {5.0f, kSpotY - 1.0f, 0.0f};
    FieldPlayer& defender = *PlayerRecordAt(1, 8);
    defender.script = {};
    defender.script[0].bytes = {42, 0, 0, 0};
    AssignEntity entity{defender.script.data(), defender.team, defender.index, &defender};
    CoverageMatchups& area = *GetCoverageMatchups();
    for (const bool named : {true, false}) {
        defender.work.align = {};
        defender.work.align.manTarget = receiver.Handle();
        defender.position = {5.0f, kSpotY + 6.0f, 0.0f};
        area.primaryTarget[defender.index] = named ? receiver.index : kNoPlayerIndex;
        ASSERT_EQ(AlignUpdate(entity), 0);
        EXPECT_EQ(defender.work.align.manTarget, named ? receiver.Handle() : kNoEntity) << (named ? "named" : "none");
    }
    area.primaryTarget.fill(kNoPlayerIndex);
}

TEST_F(Coverage, ADefenderWhoJumpedOffsideChargesTheManInFrontOfHimInsteadOfGoingToHisSpot)
{
    FieldPlayer& defender = *PlayerRecordAt(1, 8);
    defender.position = {12.0f, 1.0f, 0.0f};
    defender.heading = core::kQuarterTurn * 3;
    defender.script = {};
    defender.script[0].bytes = {42, 0, 0, 0};
    AssignEntity entity{defender.script.data(), defender.team, defender.index, &defender};
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    FormationRecord* formation = TeamPlaybook(1);
    ASSERT_NE(formation, nullptr);
    formation->grid[0][8].x = 5.0f;  // his spot lies far to his left
    formation->grid[0][8].y = 6.0f;
    formation->grid[0][8].facing = core::kQuarterTurn * 3;
    SideSelectionOf(1)->mirror = 0;
    ASSERT_EQ(AlignStart(entity), 0);
    AlignWork& work = defender.work.align;
    work.realignCountdown = 0;
    FieldPlayer& lineman = *PlayerRecordAt(0, 6);
    lineman.position = {12.3f, -1.0f, 0.0f};  // two yards in front of him, slightly to one side
    for (const bool jumped : {false, true}) {
        work.jumpFlag = jumped ? 1 : 0;
        work.jumpRollRequest = 0;
        ASSERT_EQ(AlignUpdate(entity), 0);
        const core::Angle toLineman =
            core::AngleAtan2(lineman.position.y - defender.position.y, lineman.position.x - defender.position.x) &
            core::kAngleMask;
        const bool charges =
            defender.request.speed == 1.0f &&
            core::AngleDistance(defender.request.direction & core::kAngleMask, toLineman) < Degrees(1.0f);
        EXPECT_EQ(charges, jumped) << (jumped ? "he jumped" : "he did not jump");
    }
}

TEST_F(Coverage, ACountCalledAtTheLineAsksEveryDefenderInHisSetToRollForAJumpAndNoOtherDefender)
{
    ASSERT_EQ(ScrimDefenseSide(), 1);
    FieldPlayer& set = *PlayerRecordAt(1, 8);
    set.script = {};
    set.script[0].bytes = {42, 0, 0, 0};
    AssignEntity entity{set.script.data(), set.team, set.index, &set};
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    ASSERT_EQ(AlignStart(entity), 0);
    ASSERT_EQ(set.work.align.jumpRollRequest, 0);
    // A rusher's work area lies over the same bytes: the count must leave them as they are.
    FieldPlayer& rusher = *PlayerRecordAt(1, 2);
    rusher.script = {};
    rusher.script[0].bytes = {2, 0, 0, 0};
    rusher.work.align = {};
    rusher.work.align.jumpRollRequest = 7;
    CadenceCallReactions(*PlayerRecordAt(0, 0));
    EXPECT_EQ(set.work.align.jumpRollRequest, 1);
    EXPECT_EQ(rusher.work.align.jumpRollRequest, 7);
    ASSERT_EQ(AlignUpdate(entity), 0);
    EXPECT_EQ(set.work.align.jumpRollRequest, 0) << "his next update rolls and the request is spent";
}

TEST_F(Coverage, ADefenderWhoseSetStartsOverAnotherCommandsBytesFollowsHisSpotWhenThePlayIsMirrored)
{
    // The work area that a set starts on still holds the bytes of the command before it. A word there that names no
    // receiver is no man target: a zone defender set on his spot moves to the mirrored spot when his side's play is
    // mirrored after he lined up. Held as a man target, it kept the whole line set on the old side.
    FieldPlayer& defender = *PlayerRecordAt(1, 2);
    defender.playingPosition = 12;  // a tackle of the line, in no man coverage
    defender.position = {5.0f, 1.0f, 0.0f};
    defender.previousPosition = defender.position;
    defender.heading = core::kQuarterTurn * 3;
    defender.script = {};
    defender.script[0].bytes = {42, 0, 0, 0};
    AssignEntity entity{defender.script.data(), defender.team, defender.index, &defender};
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    FormationRecord* formation = TeamPlaybook(1);
    ASSERT_NE(formation, nullptr);
    AlignmentEntry& entry = formation->grid[0][2];
    entry.x = 5.0f;
    entry.y = 1.0f;
    entry.mirroredX = -5.0f;
    entry.mirroredY = 1.0f;
    entry.facing = core::kQuarterTurn * 3;
    entry.mirroredFacing = core::kQuarterTurn * 3;
    SideSelectionOf(1)->mirror = 0;
    defender.work.align.manTarget = 0x00C00000;  // a word of the previous command: kind 0, nobody
    ASSERT_EQ(AlignStart(entity), 0);
    EXPECT_EQ(defender.work.align.manTarget, kNoEntity);
    for (int update = 0; update < 60; ++update) {
        ASSERT_EQ(AlignUpdate(entity), 0);
        Step(defender);
    }
    SideSelectionOf(1)->mirror = 1;
    for (int update = 0; update < 400; ++update) {
        ASSERT_EQ(AlignUpdate(entity), 0);
        Step(defender);
    }
    EXPECT_LT(std::hypot(defender.position.x + 5.0f, defender.position.y - 1.0f), 1.0f)
        << "he stands at (" << defender.position.x << ", " << defender.position.y << ")";
    SideSelectionOf(1)->mirror = 0;
}

TEST_F(Coverage, ADeepDefenderWithAnEmptyZoneBreaksOnAHolderOutOfThePocketNearTheGoalLine)
{
    // Nobody in his deep zone: the holder who has left the pocket on the defender's side of the ball, less than 8
    // yards from the spot and in his sight, draws him off the zone once the spot is past the 45.
    struct Case {
        float spotY;
        bool outOfPocket;
        float holderX;
        uint8_t breaks;
    };
    constexpr std::array<Case, 4> kCases = {{
        {46.0f, true, 4.0f, 1},
        {46.0f, false, 4.0f, 0},
        {46.0f, true, -4.0f, 0},  // on the other side of the ball from him
        {40.0f, true, 4.0f, 0},   // not yet near the goal line
    }};
    FieldPlayer& defender = *PlayerRecordAt(1, 5);
    for (const Case& c : kCases) {
        ScrimSetBallSpot(0.0f, c.spotY);
        ScrimSetFlag(0, true);
        BuildPassZones();
        ListReceivers({-20.0f, -10.0f, 10.0f, 18.0f, 22.0f});
        for (uint8_t slot = 0; slot < 5; ++slot)
            PlayerRecordAt(0, static_cast<uint8_t>(slot + 1))->position.y = c.spotY - 1.0f;
        passer_->position = {c.holderX, c.spotY - 4.0f, 0.0f};
        passer_->flags = c.outOfPocket ? static_cast<uint32_t>(kPlayerOutOfPocket) : 0u;
        defender.position = {3.0f, c.spotY + 10.0f, 0.0f};
        defender.script = {};
        defender.script[0].bytes = {40, 13, 0, 0};
        defender.work.deepZone = {};
        ASSERT_EQ(SelectPassTargets(defender, 13), 0) << "his zone is empty";
        core::Vec2T point{};
        DeepZonePosition(defender, point);
        EXPECT_EQ(defender.work.deepZone.breakFlag, c.breaks)
            << "spot " << c.spotY << ", bit " << c.outOfPocket << ", holder x " << c.holderX;
    }
}

TEST_F(Coverage, TheCoverageModeWordPlaysADeepZoneFourYardsDeeperOrAYardShallower)
{
    FieldPlayer& defender = *PlayerRecordAt(1, 5);
    const auto aimFor = [&](int32_t mode) {
        GetPassTargetInfo()->coverageMode = mode;
        GetPassTargetInfo()->flags = 0x3;  // the read flags beside it are not a depth
        BuildPassZones();
        ListReceivers({-20.0f, -10.0f, 10.0f, 18.0f, 22.0f});
        defender.position = {3.0f, kSpotY + 12.0f, 0.0f};
        defender.script = {};
        defender.script[0].bytes = {40, 13, 0, 0};
        defender.work.deepZone = {};
        core::Vec2T point{};
        DeepZonePosition(defender, point);
        return point;
    };
    const core::Vec2T asWritten = aimFor(0);
    EXPECT_FLOAT_EQ(aimFor(1).y, asWritten.y + 4.0f);
    EXPECT_FLOAT_EQ(aimFor(2).y, asWritten.y - 1.0f);
    EXPECT_FLOAT_EQ(aimFor(3).y, asWritten.y);
    EXPECT_FLOAT_EQ(aimFor(1).x, asWritten.x);
}

TEST_F(Coverage, ADeepSafetyLeavesHisZoneForTheManCoverageBehindItWhenItsBackIsReleasedUncovered)
{
    // A safety whose script holds a man coverage of the back after his deep zone: once that back runs his route with
    // nobody on him, in front of the safety and nearer than the holder, the zone ends and the coverage behind it,
    // with the back it names, is what the script goes on with.
    constexpr uint8_t kSafety = 17;
    constexpr uint8_t kHalfback = 1;
    constexpr uint8_t kLookRoute = 21;
    constexpr uint8_t kBackSlot = 1;
    FieldPlayer& back = *PlayerRecordAt(0, 1);
    back.playingPosition = kHalfback;
    back.position = {0.0f, kSpotY + 2.0f, 0.0f};
    back.script = {};
    back.script[0].bytes = {kLookRoute, 0, 0, 0};
    GetCoverageMatchups()->receiverSlots = {back.index, 0, 0, 0, 0};
    FieldPlayer& safety = *PlayerRecordAt(1, 5);
    safety.playingPosition = kSafety;
    safety.ratings.fill(255);
    safety.position = {3.0f, kSpotY + 10.0f, 0.0f};
    safety.heading = core::kQuarterTurn * 3;
    safety.script = {};
    safety.script[0].bytes = {40, 13, 0, 0};
    safety.script[1].bytes = {22, kBackSlot, 0, 0};
    safety.work.deepZone = {};
    AssignEntity entity = AssignEntityOf(safety);
    EXPECT_EQ(DeepZoneUpdate(entity), 1) << "the zone ends";
    EXPECT_EQ(safety.script[0].Opcode(), 40) << "the script itself moves on past the finished zone";
    EXPECT_EQ(safety.script[1].bytes, (std::array<uint8_t, 4>{22, kBackSlot, 0, 0})) << "the coverage keeps its back";
}

TEST_F(Coverage, ADeepDefenderKeepsHisCushionOnTheOneReceiverWhoHoldsTheThreatOfHisZone)
{
    // Two receivers deep in his zone, ten yards apart. When the one running straight at him is fast and nobody else
    // has him, he holds nearly all of the threat: the defender takes him alone and aims for his cushion, a yard on
    // his own side of him and a yard short. When both are slow, he plays over the pair and follows nobody.
    struct Case {
        float fastSpeed;
        uint8_t following;
    };
    constexpr std::array<Case, 2> kCases = {{{0.16f, 1}, {0.0f, 0}}};
    FieldPlayer& defender = *PlayerRecordAt(1, 5);
    FieldPlayer& fast = *PlayerRecordAt(0, 2);
    FieldPlayer& other = *PlayerRecordAt(0, 4);
    for (const Case& c : kCases) {
        BuildPassZones();
        ListReceivers({-20.0f, 2.0f, 10.0f, -8.0f, 22.0f});
        for (uint8_t slot = 0; slot < 5; ++slot)
            GetPassTargetInfo()->slotFlags[slot] = 1;
        fast.position = {2.0f, kSpotY + 24.0f, 0.0f};
        fast.movementDirection = fast.heading = core::kQuarterTurn;
        fast.speed = c.fastSpeed;
        fast.script = {};
        other.position = {-8.0f, kSpotY + 22.0f, 0.0f};
        other.movementDirection = other.heading = core::kQuarterTurn;
        other.speed = 0.0f;
        other.script = {};
        defender.position = {0.0f, kSpotY + 30.0f, 0.0f};
        defender.heading = core::kQuarterTurn * 3;
        defender.script = {};
        defender.script[0].bytes = {40, 13, 0, 0};
        defender.work.deepZone = {};
        ASSERT_EQ(SelectPassTargets(defender, 13), 2) << "both are in his zone";
        core::Vec2T point{};
        DeepZonePosition(defender, point);
        const DeepZoneWork& zone = defender.work.deepZone;
        EXPECT_EQ(zone.followingReceiver, c.following) << "speed " << c.fastSpeed;
        if (c.following == 0)
            continue;
        EXPECT_EQ(zone.followedReceiver, fast.Handle());
        EXPECT_FLOAT_EQ(point.x, 1.0f);
        EXPECT_FLOAT_EQ(point.y, kSpotY + 23.0f);
        const core::Angle toCushion = core::AngleAtan2(point.y - defender.position.y, point.x - defender.position.x);
        EXPECT_LE(core::AngleDistance(static_cast<core::Angle>(zone.moveHeading), toCushion & core::kAngleMask),
                  Degrees(0.5f));
    }
}

TEST_F(Coverage, AStillDeepDefenderFacingTheLinePausesToReadOnlyWhileTheReadWouldHoldHim)
{
    // A deep defender standing in his zone, facing the offence, his look-around wait run out: he is given the read
    // pause when he neither moves nor asks to, and the read that keeps him in it would hold. A passer already in his
    // throwing action, or a run still asked of him, leaves him in his zone.
    constexpr uint8_t kReadPause = 93;
    constexpr uint8_t kPocketPass = 15;
    struct Case {
        uint8_t passerCommand;
        float requestedSpeed;
        bool pauses;
    };
    constexpr std::array<Case, 3> kCases = {{{18, 0.0f, true}, {kPocketPass, 0.0f, false}, {18, 1.0f, false}}};
    FieldPlayer& defender = *PlayerRecordAt(1, 5);
    for (const Case& c : kCases) {
        passer_->script = {};
        passer_->script[0].bytes = {c.passerCommand, 0, 0, 0};
        defender.script = {};
        defender.script[0].bytes = {40, 3, 0, 0};
        defender.position = {0.0f, kSpotY + 15.0f, 0.0f};
        defender.speed = 0.0f;
        defender.request.speed = c.requestedSpeed;
        defender.heading = core::kQuarterTurn * 3;
        GetPassTargetInfo()->lookAround.fill(0);
        ZoneLookAround();
        EXPECT_EQ(defender.script[0].Opcode(), c.pauses ? kReadPause : 40)
            << "passer on " << int{c.passerCommand} << ", asked speed " << c.requestedSpeed;
    }
}

TEST_F(Coverage, AnEndWhoDropsOntoTheKeyBackCoversHimThoughTheSnapTablesHoldHimAsARusher)
{
    // At the snap the tables gave the end the rush; when he later drops onto the key back, the man coverage he takes
    // up is on that back, not handed straight back to the rush his table entry names.
    constexpr uint8_t kHalfback = 1;
    constexpr uint8_t kLeftEnd = 10;
    constexpr uint8_t kRushNumber = 253;
    std::array<AssignHandlerRow, 100> rows = kRows;
    rows[22].start = ManCoverageStart;
    const AssignTable table{100, kPlayerScriptSlots, rows.data()};
    AssignRegisterTable(AssignKind::Player, &table);
    ListReceivers({-22.0f, -12.0f, -4.0f, 8.0f, 20.0f});
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    SortReceiversByX();
    FieldPlayer& back = *PlayerRecordAt(0, 3);
    back.playingPosition = kHalfback;
    PlaybookPushSelection(0, 1, 0, 0, 0);
    PlayRecord& play = PlaybookSelectionOf(0, 0)->play;
    play.typeCode = 1;  // a pass
    play.verticalPosition = back.index;
    FieldPlayer& end = *PlayerRecordAt(1, 9);
    end.playingPosition = kLeftEnd;
    end.strategy.codes.fill(kNoStrategy);
    end.ratings[static_cast<size_t>(Rating::ManCoverage)] = 255;
    CoverageMatchups& area = *GetCoverageMatchups();
    area.assignmentMade = 1;
    area.assignedSlot[end.index] = kRushNumber;
    PlayTicksStart();
    PlayTicksAdvance(30);
    bool switched = false;
    for (int32_t attempt = 0; attempt < 200 && !switched; ++attempt) {
        end.script = {};
        end.script[0].bytes = {2, 0, 0, 0};
        RushSteering steering;
        switched = RushManSwitch(steering, end);
    }
    ASSERT_TRUE(switched) << "a 35 percent roll comes up in 200 tries";
    EXPECT_EQ(end.script[0].Opcode(), 22);
    EXPECT_EQ(end.work.manCover.receiver, back.Handle());
    EXPECT_TRUE(ManTablesValid()) << "the tables read as valid again for everyone else";
    PlaybookBlockRelease();
}

TEST_F(Coverage, AKeyBacksRouteAwayFromTheSideOfABracketCallLetsTheEndStayInTheRush)
{
    // The bracket calls of a man audible: 10 sets the flag when the back's leg leans to +x of straight down the
    // field, 11 when it leans to -x; only on a play of type 5, and for no other call.
    constexpr uint8_t kHalfback = 1;
    constexpr uint8_t kRightLean = 16;  // 45 degrees
    constexpr uint8_t kLeftLean = 48;   // 135 degrees
    struct Case {
        uint8_t call;
        uint8_t leg;
        int32_t playType;
        uint8_t flag;
    };
    constexpr std::array<Case, 6> kCases = {{{10, kRightLean, 5, 1},
                                             {10, kLeftLean, 5, 0},
                                             {11, kLeftLean, 5, 1},
                                             {11, kRightLean, 5, 0},
                                             {10, kRightLean, 1, 0},
                                             {12, kRightLean, 5, 0}}};
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    FieldPlayer& back = *PlayerRecordAt(0, 3);
    back.playingPosition = kHalfback;
    PlaybookPushSelection(0, 1, 0, 0, 0);
    PlayRecord& play = PlaybookSelectionOf(0, 0)->play;
    play.verticalPosition = back.index;
    for (const Case& c : kCases) {
        play.typeCode = c.playType;
        back.script = {};
        back.script[0].bytes = {19, 40, c.leg, 255};
        StoredScript audible{};
        audible[0] = {22, 3, c.call, 0};
        RushSteering steering;
        HotRouteReadFlag(audible, steering);
        EXPECT_EQ(steering.flag, c.flag) << "call " << int{c.call} << ", leg " << int{c.leg} << ", type " << c.playType;
    }
    PlaybookBlockRelease();
}

TEST_F(Coverage, AComputerZoneDefenderIsRaisedForTheReceiverTheOffenceKeepsGoingBackToAndPutBackAfter)
{
    // The snap keeps the defenders' ratings as the play found them. A deep defender whose zone holds the receiver of
    // the slot that the offence has gone back to seven times gets the top coverage boost; the next update starts from
    // the kept ratings again, so the boost does not grow, and once the receiver has left the zone it is gone.
    constexpr uint8_t kSlot = 2;
    ListReceivers({-22.0f, -12.0f, -4.0f, 8.0f, 20.0f});
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    PlaybookPushSelection(0, 1, 0, 0, 0);
    PlayRecord& play = PlaybookSelectionOf(0, 0)->play;
    play.typeCode = 1;  // a pass
    FieldPlayer& receiver = *PlayerRecordAt(0, 4);
    play.typeData[4 * kSlot] = receiver.index;  // the spot of the slot's receiver
    PlayHistory& history = CreatePlayHistory();
    history.Reset();
    PlayHistorySnapStep();
    for (int32_t call = 0; call < 8; ++call) {
        PlayHistoryEntry& entry = history.Push(0);
        entry.formationPair = {1, 2};
        entry.routeBytes[kSlot] = 5;
    }
    history.CountRepeats();
    ASSERT_EQ(history.RepeatCounter(kSlot), 7);
    BuildPassZones();
    for (uint8_t slot = 0; slot < 5; ++slot)
        GetPassTargetInfo()->slotFlags[slot] = 1;
    FieldPlayer& defender = *PlayerRecordAt(1, 5);
    defender.script = {};
    defender.script[0].bytes = {40, 13, 0, 0};
    defender.position = {0.0f, kSpotY + 30.0f, 0.0f};
    defender.work.deepZone = {};
    AssignEntity entity = AssignEntityOf(defender);
    const auto rating = [&](Rating r) { return defender.ratings[static_cast<size_t>(r)]; };
    struct Case {
        float receiverY;
        int16_t awareness;
        int16_t speed;
    };
    constexpr std::array<Case, 3> kCases = {
        {{kSpotY + 20.0f, 255, 230}, {kSpotY + 20.0f, 255, 230}, {-1.0f, 200, 200}}};
    for (const Case& c : kCases) {
        receiver.position = {0.0f, c.receiverY, 0.0f};
        receiver.speed = 0.0f;
        (void)DeepZoneUpdate(entity);
        EXPECT_EQ(rating(Rating::Awareness), c.awareness) << "receiver at " << c.receiverY;
        EXPECT_EQ(rating(Rating::Speed), c.speed) << "receiver at " << c.receiverY;
    }
    PlayHistory::Destroy();
    PlaybookBlockRelease();
}

}  // namespace
}  // namespace match
