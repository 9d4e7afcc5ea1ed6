// The goal posts and nets in the stadium's static collision set: a ball flying into an upright or the crossbar
// bounces back, one through the middle above the bar passes the posts and drops into the net behind them, and one
// wide of the posts flies on.
#include "match/world/goal_posts.h"

#include "match/assign/static_collision.h"
#include "match/world/ball/ball.h"
#include "match/world/ball/ball_flight.h"

#include "world_fixture.h"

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
    /// Flies the current ball from the point at the velocity for a second and a half.
    static BallRecord& Fly(Vec3T from, Vec3T velocity)
    {
        BallRecord& ball = *CurrentBall();
        BallPutStateNumber(&ball, static_cast<int32_t>(BallState::Free));
        ball.position = from;
        ball.prevPosition = from;
        BallLaunch(ball, velocity, static_cast<int32_t>(BallFlightMode::EndOverEnd), 0.2f, 1.0f);
        for (int32_t frame = 0; frame < 45; ++frame) {
            BallsApplyForces(2);
            BallsStep(2);
            BallsResolveContacts(2);
        }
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

}  // namespace
}  // namespace match
