// Who may cut sharply: the skill positions and the second level of the defense with agility of 206 or more.
#include "match/assign/anim/stop_turn.h"

#include "match/people/field_player.h"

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

}  // namespace
}  // namespace match
