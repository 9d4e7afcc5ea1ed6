// The walk to the formation spot and the carry of the ball to its spot: a player allowed to side-step faces the line
// and steps across with the side-step clip, a wide player backing up to his spot keeps facing the line, the last leg
// turns round a player in the way, and the ball carrier's walk is the walker's, which can be finished at once.
#include "match/assign/commands/command_state.h"
#include "match/assign/presnap/moves.h"
#include "match/flow/state/scrimmage.h"
#include "match/people/field_player.h"
#include "match/people/players_block.h"
#include "match/steps/check_handlers.h"
#include "match/steps/snap_kick/snap_steps.h"

#include "../world_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>

namespace match {
namespace {

// Goes into the walk's entryFlags. The cases that pass 0 instead get no side-step clip, and on the
// same way across the player simply turns to face where he goes.
constexpr uint8_t kSideStepAllowed = 0x02;
// Opcode in byte 0 of the script's first command. The last test adds 1 to it to show that the
// finish checks the opcode.
constexpr uint8_t kSpotBallCommand = 79;

// Turns degrees into the engine's angle units, so 90 becomes a quarter of kFullTurn. The mask
// keeps the result within one turn, and the cast drops the fraction, which is why the angles are
// compared with a tolerance.
constexpr core::Angle Deg(float degrees)
{
    return static_cast<core::Angle>(degrees / 360.0f * static_cast<float>(core::kFullTurn)) & core::kAngleMask;
}

// Compares by the distance round the circle. Two cases expect a direction of 0, and a plain
// subtraction would reject an angle just below a full turn although it is almost the same way.
float DegreesOff(core::Angle a, core::Angle b)
{
    return static_cast<float>(core::AngleDistance(a, b)) * 360.0f / static_cast<float>(core::kFullTurn);
}

class FormationWalk : public WorldFixture {
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // The loop below dereferences every player record without a check, so a failed
        // registration has to end the set-up here.
        ASSERT_TRUE(RegisterPlayers(kFieldPlayerCount));
        // Walker() belongs to side 0, so this puts him on the offense.
        ScrimSetOffenseSide(0);
        ScrimSetBallSpot(0, 0);
        // Everybody stands far off the field, out of the walker's way, until a case places him.
        for (uint8_t side = 0; side < 2; ++side)
            for (uint8_t i = 0; i < kPlayersPerSide; ++i)
                PlayerRecordAt(side, i)->position = {80.0f + i * 3.0f, side * 10.0f, 0};
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the players go before the world they were
        // registered in.
        ForgetPlayers();
        WorldFixture::TearDown();
    }
    // The same record every time, so whatever one case leaves in it is there for the next unless
    // the case overwrites it.
    static FieldPlayer& Walker() { return *PlayerRecordAt(0, 0); }
    // The entity points at the player's own script and record, so a later change to
    // player.script[0] is seen through an entity built earlier.
    static AssignEntity EntityOf(FieldPlayer& player)
    {
        return {player.script.data(), player.team, player.index, &player};
    }
};

TEST_F(FormationWalk, EachWayToTheSpotHasItsHeadingFacingAndSpeed)
{
    struct Case {
        const char* what;
        core::Vec2T at;
        float heading;
        // The direction he is already moving in, kept apart from the heading because the player
        // backing up moves at 270 while he faces 90.
        float travel;
        core::Vec2T point;
        uint8_t flags;
        uint8_t sideStepped;
        std::optional<core::Vec2T> inTheWay;
        // From here on the fields are what the update must ask for. A speed of 0 goes with the
        // side-step clip.
        float direction;
        float facing;
        float speed;
        bool sideStepClip;
    };
    // The second and third cases differ only in the heading: with a side step already behind him,
    // 90 lets him walk on and 0 brings the clip again. In the last case the other player stands
    // 0.2 across and 1.5 ahead, at a bearing of atan2(1.5, 0.2) = 90 - 7.6 degrees, and the walker
    // must pass 45 degrees to the side of that bearing, at 127.4.
    const std::array<Case, 6> cases = {{
        {"across behind the line he faces the line and steps into it",
         {-4, -2},
         0,
         0,
         {1, -2},
         kSideStepAllowed,
         0,
         std::nullopt,
         0,
         90,
         0.0f,
         true},
        {"after the side step he goes on across facing the line",
         {-4, -2},
         90,
         0,
         {1, -2},
         kSideStepAllowed,
         1,
         std::nullopt,
         0,
         90,
         0.8f,
         false},
        {"turned across again after a side step he steps into the line again",
         {-4, -2},
         0,
         0,
         {1, -2},
         kSideStepAllowed,
         1,
         std::nullopt,
         0,
         90,
         0.0f,
         true},
        {"without the side step he faces his way", {-4, -2}, 0, 0, {1, -2}, 0, 0, std::nullopt, 0, 0, 0.8f, false},
        {"a wide player backing up keeps facing the line",
         {10, -3},
         90,
         270,
         {10, -6},
         0,
         0,
         std::nullopt,
         270,
         90,
         0.1468f,
         false},
        {"the last leg turns round a player in the way",
         {0, -8},
         90,
         90,
         {0, -4},
         0,
         0,
         core::Vec2T{0.2f, -6.5f},
         90 + 45 - 7.6f,
         90 + 45 - 7.6f,
         0.8f,
         false},
    }};
    for (const Case& c : cases) {
        FieldPlayer& player = Walker();
        player.position = {c.at.x, c.at.y, 0};
        player.heading = Deg(c.heading);
        player.movementDirection = Deg(c.travel);
        player.flags = 0;
        FieldPlayer& other = *PlayerRecordAt(1, 3);
        // Written in every case, so a player put in the way by one case cannot turn the walker
        // aside in another.
        other.position = c.inTheWay ? core::Vec3T{c.inTheWay->x, c.inTheWay->y, 0} : core::Vec3T{80, 40, 0};
        FormationWalkState& walk = player.work.formationWalk;
        walk = {};
        // Enters the walk stage directly, without the command's start, so the waypoints, facing
        // and speed below have to be filled in by hand.
        walk.stage = static_cast<uint8_t>(FormationWalkStage::Walk);
        walk.waypoints[0] = {c.point.x, c.point.y};
        // With a single waypoint the walk is on its last leg at once, which the case with a player
        // in the way depends on.
        walk.waypointCount = 1;
        walk.entryFlags = c.flags;
        walk.sideStepped = c.sideStepped;
        // Up the field, toward the line. Cases that expect a facing of 90 expect this value back.
        walk.setFacing = Deg(90);
        walk.walkSpeed = 0.8f;
        AssignEntity entity = EntityOf(player);
        // One update per case: 0 means the walk goes on, and the request checked below is the one
        // this single call made.
        EXPECT_EQ(FormationWalkUpdate(entity), 0) << c.what;
        EXPECT_EQ(player.request.mode, static_cast<uint8_t>(RequestMode::Strafe)) << c.what;
        EXPECT_LT(DegreesOff(player.request.direction, Deg(c.direction)), 0.5f) << c.what;
        EXPECT_LT(DegreesOff(player.request.facing, Deg(c.facing)), 0.5f) << c.what;
        EXPECT_NEAR(player.request.speed, c.speed, 1e-4f) << c.what;
        // The clip shows only through the stage, which leaves Walk to wait for the animation.
        const bool waits = walk.stage == static_cast<uint8_t>(FormationWalkStage::WaitAnimation);
        EXPECT_EQ(waits, c.sideStepClip) << c.what;
        // The clip raises the mark and a plain walk leaves it as it was, so the second case still
        // has it set afterwards.
        EXPECT_EQ(walk.sideStepped != 0, c.sideStepClip || c.sideStepped != 0) << c.what;
    }
}

TEST_F(FormationWalk, TheBallIsCarriedToItsSpotByTheWalkerWhichCanBeFinishedAtOnce)
{
    ScrimSetBallSpot(3, 20);
    FieldPlayer& player = Walker();
    player.position = {-10, 5, 0};
    player.script[0] = AssignmentCommand{{kSpotBallCommand, 0, 0, 0}};
    AssignEntity entity = EntityOf(player);
    ASSERT_EQ(SpotBallStart(entity), 0);
    // A reference to the live state, so the checks after the finish read the target as it stands
    // then.
    const WalkerState& walker = player.work.walker;
    // The player's point is a little off the ball: a spot of (3, 20) gives a target of (2.951,
    // 19.23).
    EXPECT_NEAR(walker.target[0], 3 - 0.049f, 1e-5f);
    EXPECT_NEAR(walker.target[1], 20 - 0.77f, 1e-5f);
    EXPECT_EQ(walker.finalFacing, core::kQuarterTurn) << "he sets the ball down facing up the field";
    EXPECT_FALSE(WalkerArrived(walker));

    SpotBallFinishNow(player);
    EXPECT_FLOAT_EQ(player.position.x, walker.target[0]);
    EXPECT_FLOAT_EQ(player.position.y, walker.target[1]);
    EXPECT_EQ(player.heading, core::kQuarterTurn);
    EXPECT_EQ(player.request.mode, static_cast<uint8_t>(RequestMode::Stand));
    // Standing on the point, the walker arrives at its next tick and he sets the ball down at the one after.
    EXPECT_EQ(SpotBallUpdate(entity), 0);
    EXPECT_EQ(SpotBallUpdate(entity), 0);
    EXPECT_EQ(player.request.mode, static_cast<uint8_t>(RequestMode::Stand));
    EXPECT_NE(walker.spotBallStage, 0) << "past the walk";

    // The walker state still holds its old target, so only the opcode can stop the finish. If it
    // ran, x would jump from 0 to 2.951.
    player.script[0] = AssignmentCommand{{kSpotBallCommand + 1, 0, 0, 0}};
    player.position = {0, 0, 0};
    SpotBallFinishNow(player);
    EXPECT_FLOAT_EQ(player.position.x, 0.0f) << "only a player carrying the ball to its spot is finished";
}

}  // namespace
}  // namespace match
