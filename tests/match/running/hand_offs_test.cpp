// Hand-offs and pitches on the players block: a plan whose runner has no take-the-hand-off step becomes a short
// drop-back, a pitch to a runner who has gone ahead of the giver is called off and the giver runs, the pending
// exchange type reads the hand-off before the fake, and a back sets off along his path as soon as his step starts.
#include "match/steps/carrier/hand_offs.h"

#include "content/anim/clip_template.h"
#include "core/math/angle.h"
#include "match/assign/anim/anim_banks.h"
#include "match/assign/commands/assign_script.h"
#include "match/engine/players/player_flags.h"
#include "match/flow/state/match_playbooks.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/steps/check_handlers.h"
#include "match/world/ball/ball.h"

#include "../engine_fixture.h"

#include <optional>
#include <vector>

namespace match {
namespace {

/// A player table whose commands all agree to be replaced and do nothing else, so that the steps' own script changes
/// show as they are made.
const AssignTable& kTable = AgreeingAssignTable();

class HandOffs : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        ownsAngleMath = core::AngleMathInit() == core::ErrorCode::Ok;  // a test before may have left the tables up
        AssignTablesCreate(kAssignKindCount);
        AssignRegisterTable(AssignKind::Player, &kTable);
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        for (uint8_t index = 0; index < kPlayersPerSide; ++index) {
            FieldPlayer& player = *PlayerRecordAt(0, index);
            player.script = {};
            player.position = {0, -5.0f - index, 0};
        }
    }
    void TearDown() override
    {
        (void)TossCatchVariantsRead({});
        ForgetPlayers();
        AssignTablesDestroy();
        if (ownsAngleMath)
            (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    bool ownsAngleMath = false;
    static bool Holds(const FieldPlayer& player, uint8_t opcode)
    {
        return AssignFind(AssignKind::Player, player.script.data(), opcode, 0) != kAssignNotFound;
    }
};

TEST_F(HandOffs, APivotWhoseRunnerTakesNoHandOffBecomesADropBack)
{
    FieldPlayer& giver = *PlayerRecordAt(0, 0);
    giver.script[0].bytes = {96, 2, 1, 64};
    giver.script[1].bytes = {97, 1, 3, 2};
    AssignEntity entity{giver.script.data(), giver.team, giver.index, &giver};
    EXPECT_EQ(PivotStart(entity), 0);
    EXPECT_EQ(PivotUpdate(entity), 1);
    EXPECT_FALSE(Holds(giver, 97));
    ASSERT_TRUE(Holds(giver, 3));
    const uint16_t at = AssignFind(AssignKind::Player, giver.script.data(), 3, 0);
    ASSERT_NE(at, kAssignNotFound);
    const std::array<uint8_t, 4> fourYardsStraightBack = {3, 32, 96, 255};
    EXPECT_EQ(giver.script[at].bytes, fourYardsStraightBack);
}

TEST_F(HandOffs, APitchToARunnerAheadOfTheGiverIsCalledOffAndTheGiverRuns)
{
    FieldPlayer& giver = *PlayerRecordAt(0, 0);
    FieldPlayer& runner = *PlayerRecordAt(0, 1);
    giver.position = {0, -5, 0};
    runner.position = {3, -2, 0};
    giver.script[0].bytes = {25, 1, 0, 0};
    AssignEntity entity{giver.script.data(), giver.team, giver.index, &giver};
    EXPECT_EQ(PitchStart(entity), 0);
    EXPECT_EQ(giver.script[0].Opcode(), 1);
}

TEST_F(HandOffs, APitchClipIsChosenByTheReceiversSideOrForTheArmSwitchByTheGiversHand)
{
    // Facing downfield (+y), a receiver behind and to the right (+x) takes a right-side pitch; the arm-switching kind
    // 4 is thrown with the giver's own hand wherever the receiver stands.
    // A quiet pitch (kinds 1 and 3) to a receiver who runs a path goes to the side of his path he stands on: behind
    // the giver and to his right, a receiver running to +x is on the right of his path and one running to -x on its
    // left, whichever side of the giver's facing he stands.
    struct Case {
        uint8_t kind;
        float receiverX;
        uint8_t handedness;
        uint8_t variant;
        uint8_t second;
        uint8_t path = 0;  ///< the receiver's carrying-pose path direction, 1/128 turn; 0 runs none
    };
    const Case cases[] = {
        {2, 3.0f, 0, 6, 2},      {2, -3.0f, 0, 3, 2},   {0, 3.0f, 0, 6, 1},     {5, -3.0f, 1, 3, 4},
        {4, 3.0f, 0, 2, 3},      {4, 3.0f, 1, 7, 3},    {4, -3.0f, 0, 2, 3},    {1, 3.0f, 0, 3, 1, 64},
        {3, -3.0f, 0, 3, 2, 64}, {1, 3.0f, 0, 6, 1, 1}, {2, 3.0f, 0, 6, 2, 64},
    };
    FieldPlayer& giver = *PlayerRecordAt(0, 0);
    FieldPlayer& receiver = *PlayerRecordAt(0, 1);
    for (const Case& c : cases) {
        giver.position = {0, -5, 0};
        giver.heading = core::kQuarterTurn;
        giver.handedness = c.handedness;
        receiver.position = {c.receiverX, -7, 0};
        receiver.script = {};
        if (c.path != 0)
            receiver.script[0].bytes = {67, 40, c.path, 255};
        giver.script = {};
        giver.script[0].bytes = {25, 1, c.kind, 0};
        AssignEntity entity{giver.script.data(), giver.team, giver.index, &giver};
        EXPECT_EQ(PitchStart(entity), 0);
        EXPECT_EQ(giver.links[0], c.variant) << "kind " << int{c.kind} << " at x " << c.receiverX;
        EXPECT_EQ(giver.links[1], c.second) << "kind " << int{c.kind};
    }
}

TEST_F(HandOffs, ThePendingExchangeTypeIsTheHandOffsThenTheFakesElseEight)
{
    FieldPlayer& giver = *PlayerRecordAt(0, 0);
    EXPECT_EQ(PendingExchangeType(giver), 8);
    giver.script[0].bytes = {98, 1, 3, 5};
    EXPECT_EQ(PendingExchangeType(giver), 5);
    giver.script[1].bytes = {97, 1, 3, 2};
    EXPECT_EQ(PendingExchangeType(giver), 2);
}

TEST_F(HandOffs, AnArmCodeTwoExchangeKeepsThePocketStepsUntilItsReceiverIsClose)
{
    // Facing the receiver, the approach runs at its full 0.5; the pocket's steps take 0.87 of it and face where he
    // goes, and from 2 yards in he runs the approach itself.
    FieldPlayer& giver = *PlayerRecordAt(0, 0);
    FieldPlayer& receiver = *PlayerRecordAt(0, 1);
    giver.position = {0, -5, 0};
    giver.heading = 0;
    giver.script[0].bytes = {97, 1, 2, 2};
    AssignEntity entity{giver.script.data(), giver.team, giver.index, &giver};
    struct Case {
        float receiverX;
        RequestMode mode;
        float speed;
    };
    for (const Case& c : {Case{4.0f, RequestMode::TurnAndRun, 0.87f * 0.5f}, Case{1.5f, RequestMode::Run, 0.5f}}) {
        receiver.position = {c.receiverX, -5, 0};
        EXPECT_EQ(ExchangeStart(entity), 0);
        EXPECT_EQ(ExchangeUpdate(entity), 0);
        EXPECT_EQ(giver.request.mode, static_cast<uint8_t>(c.mode)) << c.receiverX;
        EXPECT_NEAR(giver.request.speed, c.speed, 1e-5f) << c.receiverX;
    }
}

TEST_F(HandOffs, ABackSetsOffAlongHisPathAsHisHandOffOrPitchPathStarts)
{
    // Four yards at 45 degrees at full speed: the step asks for that run as it starts, not for whatever the step
    // before it left standing; the take of the hand-off runs without a turning stage, the pitch path turns into it.
    struct Case {
        uint8_t opcode;
        uint8_t (*start)(AssignEntity&);
        RequestMode mode;
    };
    const Case cases[] = {{27, TakeHandOffStart, RequestMode::Run}, {67, CarryPathStart, RequestMode::TurnAndRun}};
    FieldPlayer& runner = *PlayerRecordAt(0, 1);
    for (const Case& c : cases) {
        runner.position = {0, -9, 0};
        runner.request = {0.0f, 0, 0, static_cast<uint8_t>(RequestMode::Stand), 0};
        runner.script = {};
        runner.script[0].bytes = {c.opcode, 32, 16, 255};
        AssignEntity entity{runner.script.data(), runner.team, runner.index, &runner};
        EXPECT_EQ(c.start(entity), 0) << int{c.opcode};
        EXPECT_EQ(runner.request.mode, static_cast<uint8_t>(c.mode)) << int{c.opcode};
        EXPECT_EQ(runner.request.direction, core::kQuarterTurn / 2) << int{c.opcode};
        EXPECT_NEAR(runner.request.speed, 1.0f, 1e-5f) << int{c.opcode};
    }
}

TEST_F(HandOffs, ATossCatchTakesItsCatchPointAndTimeFromTheTossCatchTable)
{
    // The generated toss catch, as the banks' check reads it. A catcher facing downfield (+y) far from any holder
    // waits on variant 2, byte 2 forcing it too: his catch point is the variant's hand offset turned to his facing
    // (forward along +y, his left toward -x) and scaled to him, his catch time its catch frame at the clip's rate.
    const content::ClipBook book = content::BuildMatchClips();
    const content::ClipDef* toss = book.Find(content::ClipSet::Players, 37);
    ASSERT_NE(toss, nullptr);
    std::vector<anim::ClipData> records;
    for (const content::ClipVariant& variant : toss->variants)
        records.push_back(variant.data);
    ASSERT_TRUE(TossCatchVariantsRead(records));
    const auto recordOf = [&](uint8_t variant) -> const anim::ClipData* {
        for (const anim::ClipData& data : records)
            if (data.attributes[0] == variant)
                return &data;
        return nullptr;
    };
    const anim::ClipData* expected = recordOf(2);
    ASSERT_NE(expected, nullptr);
    ASSERT_GE(expected->points.size(), 2u);
    FieldPlayer& catcher = *PlayerRecordAt(0, 2);
    for (const uint8_t forced : {uint8_t{0}, uint8_t{1}}) {
        catcher.position = {4, -6, 0};
        catcher.heading = core::kQuarterTurn;
        catcher.scale = 1.1f;
        catcher.script = {};
        catcher.script[0].bytes = {56, 3, forced, 0};
        AssignEntity entity{catcher.script.data(), catcher.team, catcher.index, &catcher};
        EXPECT_EQ(CatchTossStart(entity), 0);
        const std::optional<TossCatchPlan> plan = TossCatchPlanOf(catcher);
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(records[plan->choice].attributes[0], 2) << "byte 2 " << int{forced};
        const float forward = expected->points[0].x * 1.1f;
        const float left = expected->points[0].y * 1.1f;
        EXPECT_NEAR(plan->point.x, 4.0f - left, 1e-4f);
        EXPECT_NEAR(plan->point.y, -6.0f + forward, 1e-4f);
        EXPECT_NEAR(plan->point.z, expected->points[1].x * 1.1f, 1e-4f);
        EXPECT_NEAR(plan->catchTime, expected->points[1].y / 1.09f, 1e-3f);
    }
    catcher.script[0].bytes = {25, 1, 2, 0};
    EXPECT_FALSE(TossCatchPlanOf(catcher).has_value()) << "only a player on the catch-a-toss step waits for a catch";
    records.front().points.pop_back();
    EXPECT_FALSE(TossCatchVariantsRead(records)) << "a toss catch without its catch point is refused";
    EXPECT_TRUE(TossCatchVariants().empty());
}

TEST_F(HandOffs, ATakerWaitingForATossWhoGetsTheBallByHandCatchesItAsHandedOver)
{
    // The holder stands too far off at the start for a ball handed over, so the taker waits for a toss; the ball
    // then reaches him by hand. No toss will come: he plays the handed-over catch and the step ends with its clip.
    ASSERT_TRUE(BallArrayRegister(kBallCount));
    FieldPlayer& holder = *PlayerRecordAt(0, 5);
    FieldPlayer& taker = *PlayerRecordAt(0, 0);
    holder.position = {0, 0, 0};
    taker.position = {0, -5, 0};
    BallGiveTo(*CurrentBall(), holder);
    taker.script = {};
    taker.script[0].bytes = {56, 0, 0, 0};
    AssignEntity entity{taker.script.data(), taker.team, taker.index, &taker};
    EXPECT_EQ(CatchTossStart(entity), 0);
    EXPECT_EQ(taker.work.toss.caught, 0) << "a holder 5 yards off tosses";
    taker.flags &= ~kPlayerAnimDone;
    EXPECT_EQ(CatchTossUpdate(entity), 0);
    EXPECT_EQ(taker.work.toss.caught, 0) << "no ball in his hands and no toss yet: he waits";

    BallGiveTo(*CurrentBall(), taker);
    taker.flags |= kPlayerAnimDone;  // a clip before the catch had ended; the catch must not count it
    EXPECT_EQ(CatchTossUpdate(entity), 0);
    EXPECT_EQ(taker.work.toss.caught, 1);
    EXPECT_EQ(taker.work.toss.variant, 1) << "the handed-over catch";
    taker.flags |= kPlayerAnimDone;  // the catch's clip ends
    EXPECT_EQ(CatchTossUpdate(entity), 1);
    EXPECT_EQ(BallHeldBy(&taker), CurrentBall());
}

TEST_F(HandOffs, AShovelCoversItsDistanceInTheCatchTimeAtMostAtItsTopSpeed)
{
    BallRecord ball{};
    ball.position = {0, 0, 1};
    struct Case {
        float distance;
        float catchTime;
        float speed;
    };
    // Yards per tick, 1.09 times the speed that covers the distance in the catch time, and never above 0.3259 before.
    for (const Case& c :
         {Case{3.0f, 20.0f, 0.15f * 1.09f}, Case{10.0f, 20.0f, 0.3259f * 1.09f}, Case{2.0f, 0.0f, 0.3259f * 1.09f}}) {
        EXPECT_NEAR(TossFlightTime(ball, {0, c.distance, 1.25f}, c.catchTime), c.speed, 1e-5f) << c.distance;
    }
}

TEST_F(HandOffs, AMirroredPlayNamesTheTeammateWhoRunsTheNamedSlot)
{
    // The play designer names the back by his play-list slot. In a mirrored play the offense player who runs a slot's
    // entry is found through the set's mirrored spots; the fullback's slot 9 is run by no one in this set.
    const int32_t offense = ScrimOffenseSide();
    ASSERT_TRUE(offense == 0 || offense == 1);
    ASSERT_NE(PlaybookBlockInit(), nullptr);
    FormationRecord* set = TeamPlaybook(offense);
    ASSERT_NE(set, nullptr);
    for (uint8_t index = 0; index < kPlayersPerSide; ++index)
        set->grid[0][index].mirroredSpot = index;
    constexpr uint8_t kHalfbackSlot = 10;
    constexpr uint8_t kFullbackSlot = 9;
    set->grid[0][7].mirroredSpot = kHalfbackSlot;
    set->grid[0][kHalfbackSlot].mirroredSpot = 7;
    set->grid[0][kFullbackSlot].mirroredSpot = 8;
    // Formation roles that equal the slots must not be read in their place.
    PlayerRecordAt(static_cast<uint8_t>(offense), 3)->playingPosition = kHalfbackSlot;

    AssignmentCommand pitch{{25, kHalfbackSlot, 4, 0}};
    PitchPrepare(pitch);
    EXPECT_EQ(pitch.bytes, (std::array<uint8_t, 4>{25, 7, 4, 0}));

    AssignmentCommand plan{{26, kHalfbackSlot, 5, 0}};
    HandOffPlanPrepare(plan);
    EXPECT_EQ(plan.bytes, (std::array<uint8_t, 4>{26, 7, 6, 0})) << "the side code swaps too";

    AssignmentCommand exchange{{97, kFullbackSlot, 3, 1}};
    ExchangePrepare(exchange);
    EXPECT_EQ(exchange.bytes[3], 0);
    EXPECT_EQ(exchange.bytes[1], 0x0F) << "a slot that no offense player runs names no one";

    AssignmentCommand withSecond{{98, static_cast<uint8_t>(1 << 4 | kHalfbackSlot), 3, 5}};
    ExchangePrepare(withSecond);
    EXPECT_EQ(withSecond.bytes[1], 1 << 4 | 7) << "the receiver's and the second player's slots map apart";
    PlaybookBlockRelease();

    // A pitch that names no one ends at once instead of holding the giver still with the ball.
    FieldPlayer& giver = *PlayerRecordAt(0, 0);
    giver.script[0].bytes = {25, 0xFF, 4, 0};
    AssignEntity entity{giver.script.data(), giver.team, giver.index, &giver};
    EXPECT_EQ(PitchStart(entity), 1);
}

}  // namespace
}  // namespace match
