// The officials' blocks and their choices: who is nearest by weight, who can see a point, and the thrown flag.
#include "match/people/officials.h"

#include "core/math/angle.h"
#include "core/memory/heap.h"
#include "core/random/random_streams.h"
#include "core/state/state_blocks.h"
#include "pending/match.h"
#include "pending/match_people.h"

#include <gtest/gtest.h>

#include <cmath>

namespace match {
namespace {

// Builds a small world of referees, chain gang and ball boys on real state blocks, then checks
// their starting places, handle lookup, choice by weight, sight, thrown flag and the ball boys'
// steering. The fixture brings up memory, angle math and the state group before it registers the
// three crews, and takes them down in the opposite order. The tests place people by writing
// straight into the shared records, so each sets the positions and headings its result depends on.
class OfficialsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(core::MemInit({"main", core::MemHeapId::Main, core::SystemMemory{}, 16 << 20}), core::ErrorCode::Ok);
        ASSERT_EQ(core::AngleMathInit(), core::ErrorCode::Ok);
        ASSERT_TRUE(core::CreateStateBlockRegistry(1));
        group_ = core::CreateStateBlockGroup(core::kMatchGroup, 8,
                                             {"STATE", core::MemHeapId::State, core::SystemMemory{}, 2 << 20, 16});
        ASSERT_NE(group_, nullptr);
        // The group is opened before the random streams and the three crews are created, so all of
        // them start with an open state group.
        core::OpenStateBlockGroup(*group_);
        ASSERT_NE(core::CreateRandomStreams(core::kRandomStreamCount, 7), nullptr);
        pending::FiguresReset();
        ASSERT_TRUE(RegisterReferees(kRefereeCount));
        ASSERT_TRUE(RegisterChainGang());
        ASSERT_TRUE(RegisterBallBoys());
    }
    void TearDown() override
    {
        // The crews are forgotten while their state group still exists; the heap goes last, after
        // everything set up on top of it.
        ForgetReferees();
        ForgetChainGang();
        ForgetBallBoys();
        core::DestroyStateBlockGroup(*group_);
        core::DestroyStateBlockRegistry();
        core::AngleMathShutdown();
        core::MemShutdown();
    }
    core::StateBlockGroup* group_ = nullptr;
};

TEST_F(OfficialsTest, EveryoneStartsAtHisSpotAndResolvesByHandle)
{
    EXPECT_EQ(RefereeCount(), 5);
    EXPECT_FLOAT_EQ(RefereeAt(3).position.x, -27.0f);
    EXPECT_FLOAT_EQ(RefereeAt(3).position.y, 6.0f);
    EXPECT_FLOAT_EQ(ChainGangAt(5).position.x, -29.6667f);
    EXPECT_FLOAT_EQ(BallBoyAt(1).position.x, 31.6667f);
    EXPECT_EQ(ChainGangAt(0).flags, kEntityControlled) << "the sideline crews update every frame";
    // A handle built by hand from kind, team and index must lead back to the very same record, so
    // addresses are compared, not contents.
    EXPECT_EQ(EntityFromHandle(EntityRef{EntityKind::Referee, kRefereeTeam, 4}.Handle()), &RefereeAt(4));
    EXPECT_EQ(EntityFromHandle(EntityRef{EntityKind::ChainGang, kChainGangTeam, 2}.Handle()), &ChainGangAt(2));
    EXPECT_EQ(EntityFromHandle(EntityRef{EntityKind::BallBoy, kBallBoyTeam, 2}.Handle()), nullptr) << "past the two";
    const CldWorld bodies = CldWorldById(RefereeCollisionGroup());
    ASSERT_NE(bodies.header, nullptr);
    EXPECT_EQ(bodies.header->count, kRefereeCount);
    // The collision body carries its referee's handle as its value, which lets a body found in the
    // world be traced back to the official.
    EXPECT_EQ(bodies.objects[RefereeAt(1).collisionObject].value, RefereeAt(1).Handle());
}

TEST_F(OfficialsTest, TheNearestByWeightIsChosenAndTiesGoToTheLowerIndex)
{
    // With all five on one point the distances are equal, so only weight and index can decide the
    // next three checks.
    for (uint16_t i = 0; i < RefereeCount(); ++i)
        RefereeAt(i).position = {0.0f, 10.0f, 0.0f};
    EXPECT_FALSE(NearestEntity({0, 0}, {0, 0, 0, 0, 0}).has_value()) << "all excluded";
    EXPECT_EQ(NearestEntity({0, 0}, kAnyWeights), 0) << "equal scores: the lower index";
    EXPECT_EQ(NearestEntity({0, 0}, kFetchWeights), 2) << "the heavier weight wins at equal distance";
    // At 1 yard against 10 for the others, referee 1 now beats the heavier weight of referee 2:
    // nearness counts as well as weight.
    RefereeAt(1).position = {0.0f, 1.0f, 0.0f};
    EXPECT_EQ(NearestEntity({0, 0}, kFetchWeights), 1) << "referee 0 never fetches";
}

TEST_F(OfficialsTest, ARefereeSeesWhatIsAheadAndNear)
{
    RefereeRecord& referee = RefereeAt(0);
    referee.position = {0, 0, 0};
    referee.heading = kQuarterTurn;  // downfield
    EXPECT_TRUE(RefereeCanSee(referee, {0, 10}));
    EXPECT_FALSE(RefereeCanSee(referee, {0, 21})) << "20 yards or more is too far";
    // The point is about 10 yards off, well within range, but some 84 degrees from his heading, so
    // the angle alone rules it out.
    EXPECT_FALSE(RefereeCanSee(referee, {10, 1})) << "more than 50 degrees off his heading";
    EXPECT_FALSE(RefereeCanSee(referee, {0, -5})) << "behind him";
}

TEST_F(OfficialsTest, AThrownFlagFallsAndLandsOnce)
{
    RefereeRecord& referee = RefereeAt(2);
    referee.flag.position = {0, 0, 2.0f};
    RefereeFlagThrow(referee, {0.1f, 0.0f, 0.05f});
    int32_t steps = 0;
    // The bound of 1000 steps makes a flag that never comes down fail the test instead of hanging
    // it.
    while (referee.flag.position.z > 0.0f && steps < 1000) {
        RefereeFlagStep(referee, 2.0f);
        ++steps;
    }
    ASSERT_LT(steps, 1000);
    EXPECT_GT(referee.flag.position.x, 0.0f);
    RefereeFlagStep(referee, 2.0f);
    EXPECT_EQ(referee.flag.landed, 1);
    EXPECT_EQ(referee.flag.velocity.x, 0.0f) << "at rest on the ground";
    // A further step on a flag already down must leave the count at 1.
    RefereeFlagStep(referee, 2.0f);
    EXPECT_EQ(referee.flag.landed, 1);
    RefereeFlagsReset();
    EXPECT_EQ(RefereeFlagState(referee), PenaltyFlagState::None);
}

TEST_F(OfficialsTest, ABallBoyOnHisSpotTurnsIntoHisFacingBeforeHeIsDone)
{
    // (turn still to make, degrees; waiting animation on his lowest layer; done, locomotion mode, speed)
    struct Case {
        float turn;
        bool waiting;
        bool done;
        uint8_t mode;
        float speed;
    };
    // The turns of 3, 8 and 30 degrees fall into three bands: done, turning on the spot, and
    // walking round. At 8 degrees the waiting animation alone moves him from the second band to
    // the third.
    const Case cases[] = {{3.0f, false, true, 0, 0.0f},
                          {8.0f, false, false, 3, 0.0f},
                          {8.0f, true, false, 6, 1.0f},
                          {30.0f, false, false, 6, 1.0f}};
    constexpr uint16_t kWaitingAnim = 35;
    for (const Case& c : cases) {
        BallBoyRecord& boy = BallBoyAt(0);
        boy.position = {-31.6667f, 0.0f, 0.0f};
        boy.heading = 0;
        boy.layers.layers[0].animId = c.waiting ? kWaitingAnim : 0;
        const core::Angle facing = core::AngleFromDegrees(c.turn);
        // The target is only about 0.17 yard away, within his stopping distance, so the turn
        // decides the outcome.
        EXPECT_EQ(BallBoySteer(boy, {-31.5f, 0.0f}, facing), c.done) << c.turn;
        EXPECT_EQ(boy.request.mode, c.mode) << c.turn;
        EXPECT_FLOAT_EQ(boy.request.speed, c.speed) << c.turn;
        EXPECT_EQ(boy.request.facing, facing);
        EXPECT_EQ(boy.heading, 0) << "he turns by his walk, not at once";
    }
    // Farther than his stop he walks, slowing inside six yards.
    BallBoyRecord& boy = BallBoyAt(1);
    boy.position = {31.6667f, 0.0f, 0.0f};
    boy.layers.layers[0].animId = 0;
    EXPECT_FALSE(BallBoySteer(boy, {31.6667f, 1.5f}, 0));
    EXPECT_EQ(boy.request.mode, 2);
    // At 1.5 yards the speed is the root of 1.5 / 6, which is 0.5; a straight proportion would
    // give 0.25.
    EXPECT_FLOAT_EQ(boy.request.speed, std::sqrt(1.5f / 6.0f));
}

}  // namespace
}  // namespace match
