// Pass protection without a man to block: the linemen keep their pocket spots around the passer while a back forms
// up beside a passer who has left the pocket; and how often a blocker re-decides follows his blocking ratings.
#include "match/steps/line/pass_block.h"

#include "core/math/angle.h"
#include "match/assign/commands/assign_script.h"
#include "match/assign/commands/command_state.h"
#include "match/engine/blocking/block_state.h"
#include "match/engine/blocking/interaction_update.h"
#include "match/engine/players/player_flags.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/world/ball/ball.h"

#include "../engine_fixture.h"

#include <cmath>

namespace match {
namespace {

class PassBlock : public EngineStateTest {
protected:
    void SetUp() override
    {
        EngineStateTest::SetUp();
        (void)core::AngleMathInit();  // a test before may have left the tables up
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        passer_ = PlayerRecordAt(0, 0);
        passer_->position = {2.0f, -8.0f, 0};
        passer_->movementDirection = core::kQuarterTurn;
    }
    void TearDown() override
    {
        ForgetPlayers();
        (void)core::AngleMathShutdown();
        EngineStateTest::TearDown();
    }
    /// Where the blocker heads: the point at his distance along the move heading.
    static core::Vec2T Target(const FieldPlayer& player, const PassBlockWork& work, float distance)
    {
        const float radians = static_cast<float>(work.moveHeading & core::kAngleMask) * core::kRadiansPerAngle;
        return {player.position.x + distance * std::cos(radians), player.position.y + distance * std::sin(radians)};
    }

    FieldPlayer* passer_ = nullptr;
};

TEST_F(PassBlock, LinemenKeepTheirPocketSpotsAndABackFormsUpBesideAScramblingPasser)
{
    passer_->flags |= kPlayerOutOfPocket;
    const core::Vec2T p{passer_->position.x, passer_->position.y};
    const core::Vec2T spot{0.0f, 0.0f};
    struct Case {
        PositionCode position;
        core::Vec2T start;
        core::Vec2T target;
    };
    const Case cases[] = {
        {PositionCode::C, {2.0f, -12.0f}, {2.0f, -5.0f}},   {PositionCode::LG, {-3.0f, -12.0f}, {0.0f, -6.0f}},
        {PositionCode::RG, {8.0f, -12.0f}, {4.0f, -6.0f}},  {PositionCode::LT, {-6.0f, -12.0f}, {-2.0f, -7.0f}},
        {PositionCode::RT, {10.0f, -12.0f}, {6.0f, -7.0f}}, {PositionCode::HB, {-4.0f, -12.0f}, {-1.0f, -6.0f}},
        {PositionCode::FB, {9.0f, -12.0f}, {5.0f, -6.0f}},
    };
    for (const Case& c : cases) {
        FieldPlayer& blocker = *PlayerRecordAt(0, 1);
        blocker.playingPosition = static_cast<uint8_t>(c.position);
        blocker.position = {c.start.x, c.start.y, 0};
        PassBlockWork work{};
        PassBlockPocketSteer(work, blocker, passer_, p, spot);
        const float distance = std::hypot(c.target.x - c.start.x, c.target.y - c.start.y);
        const core::Vec2T reached = Target(blocker, work, distance);
        EXPECT_NEAR(reached.x, c.target.x, 0.01f) << static_cast<int>(c.position);
        EXPECT_NEAR(reached.y, c.target.y, 0.01f) << static_cast<int>(c.position);
        EXPECT_GT(work.speed, 0.0f);
    }
}

TEST_F(PassBlock, TheApproachSlowsToAStopAtThePocketSpot)
{
    FieldPlayer& centre = *PlayerRecordAt(0, 1);
    centre.playingPosition = static_cast<uint8_t>(PositionCode::C);
    const core::Vec2T p{passer_->position.x, passer_->position.y};
    struct Case {
        float away;
        float speed;
    };
    // Far: a run scaled by the distance; within 3 yards: 0.5 / distance; within half a yard: stand.
    const Case cases[] = {{10.0f, 0.8f}, {4.5f, 4.5f / 6.0f * 0.54f + 0.46f}, {2.0f, 0.25f}, {0.4f, 0.0f}};
    for (const Case& c : cases) {
        centre.position = {p.x, p.y + 3.0f - c.away, 0};
        PassBlockWork work{};
        PassBlockPocketSteer(work, centre, passer_, p, {0.0f, 0.0f});
        EXPECT_NEAR(work.speed, c.speed, 1e-5f) << c.away;
    }
}

TEST_F(PassBlock, HowOftenABlockerRedecidesFollowsHisRatings)
{
    struct Case {
        int16_t rating;
        int32_t redecisions;  ///< in 12 updates
    };
    // The countdown is (255 - the average) >> 6 and falls by 2 an update.
    const Case cases[] = {{200, 12}, {150, 12}, {100, 6}, {50, 6}};
    for (const Case& c : cases) {
        FieldPlayer& blocker = *PlayerRecordAt(0, 1);
        blocker.playingPosition = static_cast<uint8_t>(PositionCode::LG);
        blocker.position = {-3.0f, -1.0f, 0};
        blocker.ratings[static_cast<size_t>(Rating::PassBlock)] = c.rating;
        blocker.ratings[static_cast<size_t>(Rating::Awareness)] = c.rating;
        PassBlockWork work{};
        work.redecideCountdown = 0;
        int32_t redecisions = 0;
        for (int32_t update = 0; update < 12; ++update) {
            const int8_t before = work.redecideCountdown;
            PassBlockProtectSteer(work, nullptr, blocker, {0.0f, 0.0f});
            if (work.redecideCountdown != before - 2)
                ++redecisions;
        }
        EXPECT_EQ(redecisions, c.redecisions) << c.rating;
    }
}

TEST_F(PassBlock, AHoldOf0x25EndsTheBlockAfterThirtyFiveUpdatesAndNeverShowsZeroBefore)
{
    StartLivePlay();
    ASSERT_TRUE(BallArrayRegister(1));
    ScrimSetOffenseSide(0);
    BallSetPosition(CurrentBall(), {0.0f, 0.0f, 0.0f});
    FieldPlayer& guard = *PlayerRecordAt(0, 1);
    guard.playingPosition = static_cast<uint8_t>(PositionCode::LG);
    guard.position = {-1.5f, -1.0f, 0};
    guard.heading = core::kQuarterTurn;
    guard.script = {};
    guard.script[0].bytes = {31, 0x25, 0, 0};
    AssignEntity entity{guard.script.data(), guard.team, guard.index, &guard};
    ASSERT_EQ(PassBlockStart(entity), 0);
    int updates = 0;
    uint8_t answer = 0;
    while (answer == 0 && updates < 100) {
        answer = PassBlockUpdate(entity);
        ++updates;
        if (answer == 0) {
            EXPECT_NE(guard.script[0].bytes[1], 0) << "time remains after update " << updates;
        }
    }
    EXPECT_EQ(updates, 35);
    EXPECT_EQ(answer, 1);
    StopLivePlay();
}

// A blocker matched to a rusher in the frames before his pass block starts lets the man go as it starts, so that the
// matching can link him anew; one paired at the snap keeps his man. A released blocker still linked to his rusher
// is never linked again and never blocks him.
TEST_F(PassBlock, TheBlockStartsWithNoPartnerUnlessThePairingCameAtTheSnap)
{
    StartLivePlay();
    ASSERT_TRUE(BallArrayRegister(1));
    ScrimSetOffenseSide(0);
    BallSetPosition(CurrentBall(), {0.0f, 0.0f, 0.0f});
    for (const EngagementState before : {EngagementState::Assigned, EngagementState::SecondLevel}) {
        FieldPlayer& guard = *PlayerRecordAt(0, 1);
        FieldPlayer& rusher = *PlayerRecordAt(1, 0);
        ClearEngagement(guard);
        ClearEngagement(rusher);
        guard.playingPosition = static_cast<uint8_t>(PositionCode::LG);
        guard.position = {-1.5f, -1.0f, 0};
        guard.heading = core::kQuarterTurn;
        rusher.position = {-1.5f, 1.0f, 0};
        guard.script = {};
        guard.script[0].bytes = {31, 0, 0, 0};
        EngagePartner(guard, rusher, before);
        EngagePlayer(rusher, guard, EngagementState::HasBlocker);
        AssignEntity entity{guard.script.data(), guard.team, guard.index, &guard};
        ASSERT_EQ(PassBlockStart(entity), 0);
        if (before == EngagementState::SecondLevel) {
            EXPECT_EQ(PlayerEngagementState(guard), EngagementState::SecondLevel);
            EXPECT_EQ(EngagementPartner(guard), &rusher);
        } else {
            EXPECT_EQ(PlayerEngagementState(guard), EngagementState::Released);
            EXPECT_EQ(EngagementPartner(guard), nullptr);
            EXPECT_EQ(EngagementOf(guard).storedPartner, kNoEntity);
            EXPECT_EQ(PlayerEngagementState(rusher), EngagementState::None);
            EXPECT_EQ(EngagementPartner(rusher), nullptr);
        }
    }
    StopLivePlay();
}

TEST_F(PassBlock, ABlockerStaysBetweenTheRusherAndThePasser)
{
    ASSERT_TRUE(BallArrayRegister(1));
    ScrimSetOffenseSide(0);
    ScrimSetBallSpot(0.0f, 0.0f);
    BallGiveTo(*CurrentBall(), *passer_);
    FieldPlayer& blocker = *PlayerRecordAt(0, 1);
    FieldPlayer& rusher = *PlayerRecordAt(1, 4);
    blocker.playingPosition = static_cast<uint8_t>(PositionCode::LT);
    blocker.ratings.fill(200);
    constexpr float kRusherSpeed = 0.1f;  // yards a tick
    constexpr float kTicks = 2.0f;        // an update
    // Rushers from the outside, straight on and across the blocker's face. A straight-on rusher from the line meets
    // the blocker before the check starts, so one also comes straight on from deeper.
    const core::Vec2T starts[] = {{8.0f, 1.0f}, {2.0f, 1.0f}, {-3.0f, 1.0f}, {2.0f, 5.0f}};
    for (const core::Vec2T start : starts) {
        blocker.position = {2.0f, -3.0f, 0};
        blocker.heading = core::kQuarterTurn;
        rusher.position = {start.x, start.y, 0};
        PassBlockWork work{};
        for (int update = 0; update < 60; ++update) {
            const float rx = passer_->position.x - rusher.position.x;
            const float ry = passer_->position.y - rusher.position.y;
            const float toPasser = std::hypot(rx, ry);
            const float toBlocker =
                std::hypot(blocker.position.x - rusher.position.x, blocker.position.y - rusher.position.y);
            if (toBlocker < 1.0f)
                break;
            // Between: beside the line from the rusher to the passer by less than a yard, and short of the passer.
            const float along =
                ((blocker.position.x - rusher.position.x) * rx + (blocker.position.y - rusher.position.y) * ry) /
                toPasser;
            const float off = std::fabs((blocker.position.x - rusher.position.x) * ry -
                                        (blocker.position.y - rusher.position.y) * rx) /
                              toPasser;
            if (update >= 12) {  // time to get across from where he set up
                EXPECT_GT(along, 0.0f) << start.x << " update " << update;
                EXPECT_LT(along, toPasser) << start.x << " update " << update;
                EXPECT_LT(off, 1.0f) << start.x << " update " << update;
            }
            rusher.movementDirection = core::AngleAtan2(ry, rx) & core::kAngleMask;
            rusher.heading = rusher.movementDirection;
            rusher.speed = kRusherSpeed;
            rusher.motion.velocity = {rx / toPasser * kRusherSpeed, ry / toPasser * kRusherSpeed, 0};
            rusher.position.x += rusher.motion.velocity.x * kTicks;
            rusher.position.y += rusher.motion.velocity.y * kTicks;
            PassBlockProtectSteer(work, &rusher, blocker, {0.0f, 0.0f});
            const float step = work.speed * 0.17723578f * kTicks;
            const float radians = static_cast<float>(work.moveHeading & core::kAngleMask) * core::kRadiansPerAngle;
            blocker.speed = work.speed * 0.17723578f;
            blocker.movementDirection = static_cast<core::Angle>(work.moveHeading) & core::kAngleMask;
            blocker.position.x += step * std::cos(radians);
            blocker.position.y += step * std::sin(radians);
            blocker.heading = static_cast<core::Angle>(work.facingHeading) & core::kAngleMask;
        }
    }
}

}  // namespace
}  // namespace match
