// The goal posts in the stadium's static collision set: a ball flying into an upright or the crossbar bounces back,
// and one through the middle above the bar flies on.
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

TEST_F(GoalPosts, AKickIntoAnUprightOrTheBarBouncesBackAndOneBetweenThemFliesOn)
{
    struct Case {
        const char* name;
        Vec3T from;
        bool bounces;
    };
    const Case cases[] = {
        {"right upright", {3.025f, 52.0f, 9.0f}, true},
        {"left upright of the other end", {-3.025f, -52.0f, 9.0f}, true},
        {"the crossbar", {0.0f, 52.0f, 1.33f}, true},
        {"between the uprights", {0.0f, 52.0f, 9.0f}, false},
        {"wide of the posts", {6.0f, 52.0f, 9.0f}, false},
    };
    for (const Case& c : cases) {
        const float toward = c.from.y > 0 ? 0.4f : -0.4f;
        // Rising 2 yards over the 8 to the plane of the posts.
        const BallRecord& ball = Fly(c.from, {0, toward, 0.13f});
        const bool bounced = ball.velocity.y * toward < 0 || std::fabs(ball.position.y) < 60.0f;
        EXPECT_EQ(bounced, c.bounces) << c.name << " at y " << ball.position.y;
    }
}

}  // namespace
}  // namespace match
