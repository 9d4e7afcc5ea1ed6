// The goal posts and nets in the stadium's static collision set: a ball flying into an upright or the crossbar
// bounces back, one through the middle above the bar passes the posts and drops into the net behind them, and one
// wide of the posts flies on.
#include "match/world/contact/goal_posts.h"

#include "match/assign/contact/static_collision.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"

#include "../world_fixture.h"

namespace match {
namespace {

class GoalPosts : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        GoalPostsRegister();
        ASSERT_NE(ScolRegister(), nullptr);
        ASSERT_TRUE(BallArrayRegister(kBallCount));
        BallModuleStart();
    }
    static void Step(int32_t frames)
    {
        for (int32_t frame = 0; frame < frames; ++frame) {
            BallsApplyForces(2);
            BallsStep(2);
            BallsResolveContacts(2);
        }
    }
    /// Flies the current ball from the point at the velocity for a second and a half.
    static BallRecord& Fly(Vec3T from, Vec3T velocity, BallState state = BallState::Free)
    {
        BallRecord& ball = *CurrentBall();
        BallPutStateNumber(&ball, static_cast<int32_t>(state));
        ball.position = from;
        ball.prevPosition = from;
        BallLaunch(ball, velocity, static_cast<int32_t>(BallFlightMode::EndOverEnd), 0.2f, 1.0f);
        Step(45);
        return ball;
    }
};

TEST_F(GoalPosts, AKickIntoAnUprightOrTheBarBouncesBackOneBetweenThemDropsIntoTheNetAndOneWideFliesOn)
{
    enum class Outcome { Bounces, IntoTheNet, FliesOn };
    struct Case {
        const char* name;
        Vec3T from;
        Outcome outcome;
    };
    const Case cases[] = {
        {"right upright", {3.025f, 52.0f, 9.0f}, Outcome::Bounces},
        {"left upright of the other end", {-3.025f, -52.0f, 9.0f}, Outcome::Bounces},
        {"the crossbar", {0.0f, 52.0f, 1.33f}, Outcome::Bounces},
        {"between the uprights", {0.0f, 52.0f, 9.0f}, Outcome::IntoTheNet},
        {"between the uprights of the other end", {0.0f, -52.0f, 9.0f}, Outcome::IntoTheNet},
        {"wide of the posts", {6.0f, 52.0f, 9.0f}, Outcome::FliesOn},
    };
    constexpr float kPostsPlane = 60.1f;
    constexpr float kNetFoot = kPostsPlane + kNetBehind + 0.5f;
    for (const Case& c : cases) {
        const float toward = c.from.y > 0 ? 0.4f : -0.4f;
        // Rising 2 yards over the 8 to the plane of the posts.
        const BallRecord& ball = Fly(c.from, {0, toward, 0.13f});
        const float depth = std::fabs(ball.position.y);
        const bool bounced = ball.velocity.y * toward < 0 && depth < kPostsPlane;
        switch (c.outcome) {
        case Outcome::Bounces:
            EXPECT_TRUE(bounced) << c.name << " at y " << ball.position.y;
            break;
        case Outcome::IntoTheNet:
            EXPECT_GT(depth, kPostsPlane) << c.name << " never passed the posts";
            EXPECT_LT(depth, kNetFoot) << c.name << " went through the net";
            break;
        case Outcome::FliesOn:
            EXPECT_GT(depth, kNetFoot) << c.name << " was stopped";
            break;
        }
    }
}

// A ball that the net stops, high or low, slides down its face to the ground at its foot, where an official can
// pick it up: held up on the net, it was never fetched and the next play never snapped.
TEST_F(GoalPosts, ABallStoppedByTheNetDropsToRestAtItsFoot)
{
    constexpr float kPostsPlane = 60.1f;
    constexpr float kNetFoot = kPostsPlane + kNetBehind + 0.5f;
    struct Case {
        Vec3T from;
        Vec3T velocity;
    };
    const Case cases[] = {
        {{0.0f, 52.0f, 5.0f}, {0, 0.4f, 0.13f}},
        {{0.0f, 52.0f, 9.0f}, {0, 0.4f, 0.13f}},
        {{1.0f, 58.3f, 12.0f}, {0, 0.26f, -0.2f}},  // a long kick coming down on the net's upper half
    };
    for (const Case& c : cases) {
        const float height = c.from.z;
        BallRecord& ball = Fly(c.from, c.velocity, BallState::GoalKick);
        // The whistle has blown by the time the ball meets the net: it falls as a dead ball.
        BallSetState(ball, static_cast<int32_t>(BallState::Dead), static_cast<int32_t>(BallDeadSub::Dead));
        Step(300);
        EXPECT_GT(ball.position.y, kPostsPlane) << "from " << height;
        EXPECT_LT(ball.position.y, kNetFoot) << "from " << height;
        EXPECT_LT(ball.position.z, 2 * kBallRadius) << "from " << height << " it hangs on the net";
        EXPECT_TRUE(BallIsAtRest(ball)) << "from " << height;
    }
}

}  // namespace
}  // namespace match
