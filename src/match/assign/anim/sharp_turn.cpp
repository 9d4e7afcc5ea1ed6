// Who may cut sharply or stop hard: the skill positions and the second level of the defense, agile enough.
#include "match/assign/anim/stop_turn.h"

#include "match/people/field_player.h"

namespace match {
namespace {

/// Waiting to block (command 51): he stands, so no sharp cut.
constexpr uint8_t kOpWaitThenBlock = 51;

}  // namespace

bool SharpTurnAllowed(FieldPlayer& player)
{
    const uint8_t role = player.rosterPosition;
    const bool skill = (role >= 1 && role <= 4) || (role >= 13 && role <= 18);
    return skill && player.RatingOf(Rating::Agility) >= 206 && player.script[0].Opcode() != kOpWaitThenBlock;
}

}  // namespace match
