// Who may cut sharply: the skill positions and the second level of the defense with agility of 206 or more.
#include "match/assign/anim/stop_turn.h"

#include "../world_fixture.h"
#include "match/people/field_player.h"
#include "match/world/people/motion.h"

#include <gtest/gtest.h>

#include <vector>

namespace match {
namespace {

TEST(StopTurn, SharpTurnsBelongToAgileSkillPlayers)
{
    struct Case {
        uint8_t position;
        int16_t agility;
        uint8_t head;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {1, 206, 0, true},     // halfback at the threshold
        {1, 205, 0, false},    // one short
        {4, 255, 19, true},    // tight end on his route
        {13, 230, 2, true},    // linebackers, corners and safeties
        {18, 230, 2, true},    //
        {0, 255, 0, false},    // not the quarterback
        {5, 255, 0, false},    // nor a lineman
        {12, 255, 2, false},   // nor a defensive tackle
        {16, 255, 51, false},  // never while releasing from a block
    };
    for (const Case& c : cases) {
        FieldPlayer player{};
        player.kind = EntityKind::Player;
        player.rosterPosition = c.position;
        player.playingPosition = 7;  // the line-up role does not count
        player.ratings[static_cast<size_t>(Rating::Agility)] = c.agility;
        player.script[0] = {{c.head, 0, 0, 0}};
        EXPECT_EQ(SharpTurnAllowed(player), c.allowed) << int{c.position} << " " << c.agility << " " << int{c.head};
    }
}

class StopTurnWorld : public WorldFixture {};

TEST_F(StopTurnWorld, APlayerGatheringPaceBelowHisRunSpeedStopsByTheSpeedTheStepMovedHimFrom)
{
    // Both choosers compare his speed with the speed the last position step moved him from, both in yards per tick;
    // the share of top speed he asks for takes no part. The carrier's ceiling is 0.4 of his run speed, the free
    // player's 0.2.
    constexpr uint16_t kRun = 74;
    constexpr uint16_t kStop = 208;
    struct Case {
        bool carrier;
        float speed;
        float stepSpeed;
        float asked;
        uint16_t chosen;
    };
    const std::vector<Case> cases = {
        {true, 0.05f, 0.03f, 1.0f, kStop},   // gathering pace at full effort
        {true, 0.05f, 0.05f, 0.0f, kRun},    // asked to stop but not yet slower than the step left him
        {true, 0.05f, 0.07f, 0.0f, kRun},    // slowing down
        {false, 0.02f, 0.01f, 1.0f, kStop},  // the halfback closing on his hand-off
        {false, 0.02f, 0.02f, 0.0f, kRun},   //
        {false, 0.02f, 0.03f, 0.0f, kRun},   //
    };
    for (const Case& c : cases) {
        FieldPlayer player{};
        player.kind = EntityKind::Player;
        player.rosterPosition = 1;
        player.ratings[static_cast<size_t>(Rating::Agility)] = 230;
        player.ratings[static_cast<size_t>(Rating::Speed)] = 200;
        MotionBytes bytes = MotionBytesOf(player);
        bytes.steerRequest = 1;
        SetMotionBytes(player, bytes);
        player.speed = c.speed;
        player.motion.previousSpeed = c.stepSpeed;
        player.request.speed = c.asked;
        player.previous.speed = c.asked;
        ASSERT_LE(player.speed, PlayerRunSpeed(player, c.carrier ? 0.4f : 0.2f, 1.0f));
        const uint16_t chosen = c.carrier ? CarrierStopTurnChoice(player, kRun) : FreeStopTurnChoice(player, kRun);
        EXPECT_EQ(chosen, c.chosen) << c.carrier << " " << c.speed << " " << c.stepSpeed << " " << c.asked;
    }
}

}  // namespace
}  // namespace match
