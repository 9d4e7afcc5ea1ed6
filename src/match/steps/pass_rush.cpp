#include "match/steps/pass_rush.h"

#include "core/math/angle.h"
#include "match/flow/scrimmage.h"
#include "match/people/field_player.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr uint8_t kBearingLegCommand = 3;
constexpr uint8_t kRouteLegCommand = 19;
constexpr float kEighthsPerYard = 8.0f;

}  // namespace

uint8_t MoveLegInterrupt(AssignEntity& entity)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    if (player == nullptr)
        return 1;
    AssignmentCommand& head = player->script[0];
    if (head.Opcode() != kBearingLegCommand && head.Opcode() != kRouteLegCommand)
        return 1;
    // What is left of the leg goes back into the command, so that it starts again from here toward the same point.
    const MoveByState& leg = player->work.moveBy;
    const float dx = leg.target[0] - player->position.x;
    const float dy = leg.target[1] - player->position.y;
    const float left = std::hypot(dx, dy);
    head.bytes[1] = static_cast<uint8_t>(std::lround(std::clamp(left * kEighthsPerYard, 0.0f, 255.0f)));
    core::Angle bearing = core::AngleAtan2(dy, dx) & core::kAngleMask;
    if (ScrimEndsChangedThisPlay())
        bearing = (bearing - core::kHalfTurn) & core::kAngleMask;
    head.bytes[2] = static_cast<uint8_t>((bearing >> 17) & 0x7F);
    return 1;
}

}  // namespace match
