// The face command: a person near the heading turns in place, one far from it turns by animation at the command's
// turn value, a person already faced by an earlier command is done at once, and the other kinds finish at the first
// update.
#include "match/assign/commands/face_commands.h"

#include "match/assign/commands/assign_person.h"
#include "match/people/field_player.h"
#include "match/world/people/motion.h"

#include <gtest/gtest.h>

namespace match {
namespace {

constexpr uint32_t kFaced = 1u << 18;

struct Faced {
    FieldPlayer player{};
    AssignEntity entity{};
    Faced(int32_t heading, uint8_t target, uint8_t turn, uint32_t flags = 0)
    {
        player.kind = EntityKind::Player;
        player.heading = heading;
        player.flags = flags;
        player.parts.script = EntityPartOffset(player, player.script.data());
        player.script[0] = {{6, target, 0, turn}};
        entity = AssignEntityOf(player);
    }
};

TEST(FaceCommand, ATurnFarFromTheHeadingPlaysATurnAtTheTurnValueAndANearOneTurnsInPlace)
{
    struct Case {
        int32_t heading;
        uint8_t target;
        uint8_t turn;
        uint8_t mode;
        float speed;
        uint8_t byAnimation;
    };
    const std::vector<Case> cases = {
        {0, 0x40, 0, 6, 1.0f, 1},        // a quarter turn away, away from the spot at a kick-off: the big turn
        {0, 0x40, 5, 6, 0.5f, 1},        // byte 3 in tenths
        {0x40000, 0x00, 0, 3, 0.0f, 0},  // 5.6 degrees off: in place
    };
    for (const Case& c : cases) {
        Faced face(c.heading, c.target, c.turn);
        EXPECT_EQ(FaceStart(face.entity), 0);
        EXPECT_EQ(MotionBytesOf(face.player).steerRequest, c.mode) << int{c.target} << " " << c.heading;
        EXPECT_EQ(face.player.request.mode, c.mode);
        EXPECT_FLOAT_EQ(face.player.request.speed, c.speed);
        EXPECT_EQ(face.player.request.facing, c.target << 16);
        EXPECT_EQ(face.player.work.face.turningByAnimation, c.byAnimation);
    }
}

TEST(FaceCommand, AFacedPersonIsDoneAtOnceAndTheUpdateEndsOnTheHeading)
{
    Faced faced(0, 0, 0, kFaced);
    EXPECT_EQ(FaceStart(faced.entity), 1) << "faced by an earlier command";

    Faced near(0x1000, 0, 0);
    ASSERT_EQ(FaceStart(near.entity), 0);
    EXPECT_EQ(FaceUpdate(near.entity), 0) << "not there yet";
    near.player.heading = 0;
    EXPECT_EQ(FaceUpdate(near.entity), 1);

    FieldEntity official{};
    official.kind = EntityKind::Referee;
    AssignmentCommand script[8] = {{{1, 0x40, 0, 0}}};
    AssignEntity entity{script, 2, 0, &official};
    (void)FaceStart(entity);
    EXPECT_EQ(FaceUpdate(entity), 1) << "the other kinds finish at the first update";
}

TEST(ScriptedAnim, ProgressAndHoldAreReadOnlyFromTheScriptedCommand)
{
    Faced faced(0, 0, 0);
    FieldPlayer& player = faced.player;
    player.work.scriptedAnim.elapsed = 12.5f;
    player.work.scriptedAnim.duration = 40.0f;
    player.work.scriptedAnim.hold = 1;
    float elapsed = 0, duration = 0;
    EXPECT_FALSE(ScriptedAnimProgress(player, elapsed, duration));  // the face command is at the head
    EXPECT_EQ(ScriptedAnimHeld(player), 0);
    player.script[0] = {{50, 2, 1, 1}};
    ASSERT_TRUE(ScriptedAnimProgress(player, elapsed, duration));
    EXPECT_FLOAT_EQ(elapsed, 12.5f);
    EXPECT_FLOAT_EQ(duration, 40.0f);
    EXPECT_EQ(ScriptedAnimHeld(player), 1);
    player.script[0] = {{17, 2, 1, 1}};  // a referee's opcode means nothing for a player
    EXPECT_FALSE(ScriptedAnimProgress(player, elapsed, duration));
}

}  // namespace
}  // namespace match
