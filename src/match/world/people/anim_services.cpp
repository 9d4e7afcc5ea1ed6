// The look turn of a person's head: the wanted turn of each of his two look slots, limited to either side of his
// facing, which the look update then follows.
#include "match/world/people/anim_services.h"

#include "match/people/entity.h"
#include "match/people/field_player.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace match {
namespace {

constexpr int32_t kLookSlots = 2;
constexpr int32_t kFixedPointShift = 24;
constexpr uint8_t kQuarterbackRole = 0;

/// A 24-bit angle difference as a signed value, -half a turn to half a turn.
int32_t SignedTurn(int32_t from, int32_t to)
{
    int32_t turn = (to - from) & core::kAngleMask;
    if (turn >= core::kHalfTurn)
        turn -= core::kFullTurn;
    return turn;
}

/// A joint turned by an applied look turn, with its share in 24-bit fixed point.
struct LookJoint {
    size_t joint;
    size_t turn;
    int64_t share;
};
constexpr std::array<LookJoint, 4> kLookJoints = {
    {{9, 0, 0xC00003}, {10, 0, 0x600001}, {11, 0, 0x300000}, {12, 1, 0x12AAAAC}}};
/// A binary angle (24 bits to the turn) as a joint angle (16 bits to the turn).
constexpr int32_t kJointAngleShift = 8;
/// The joint angle that a look turn moves: the second of the three.
constexpr size_t kLookAxis = 1;

}  // namespace

void ApplyLookTurns(const FieldEntity& person, std::span<int16_t> rotations)
{
    if (person.kind != EntityKind::Player)
        return;
    for (const LookJoint& j : kLookJoints) {
        const size_t at = j.joint * 3 + kLookAxis;
        if (at >= rotations.size())
            continue;
        const int64_t turned = (static_cast<int64_t>(person.lookValues[j.turn]) * j.share) >> kFixedPointShift;
        const auto angle = static_cast<int32_t>(turned >> kJointAngleShift);
        // Joint angles wrap round the turn, as the pose blends them.
        rotations[at] = static_cast<int16_t>(static_cast<uint16_t>(rotations[at] + angle));
    }
}

void LookTurnUpdate(FieldEntity& person)
{
    for (size_t slot = 0; slot < static_cast<size_t>(kLookSlots); ++slot) {
        const int32_t gap = person.lookTurns[slot] - person.lookValues[slot];
        const int32_t rate = person.lookRates[slot];
        person.lookValues[slot] += rate > 1 ? gap / rate : gap;
    }
}

void PlayerSetLookTurn(FieldPlayer& player, int32_t targetAngle, int32_t scale, int32_t value, int32_t slot)
{
    if (slot < 0 || slot >= kLookSlots)
        return;
    int32_t limit = kLookTurnLimit;
    const bool quarterbackSecond = slot == 1 && player.playingPosition == kQuarterbackRole;
    if (quarterbackSecond)
        limit = kQuarterbackLookLimit;
    int32_t turn = std::clamp(SignedTurn(player.heading, targetAngle), -limit, limit);
    if (quarterbackSecond && player.lookFlag != 0 && turn > -kQuarterbackLookLimit)
        turn = -kQuarterbackLookLimit;
    const auto wanted = static_cast<int64_t>(turn) * scale >> kFixedPointShift;
    player.lookTurns[static_cast<size_t>(slot)] = static_cast<int32_t>(wanted);
    player.lookRates[static_cast<size_t>(slot)] = value;
}

int32_t PlayerLookValue(const FieldPlayer& player, int32_t index)
{
    // The look state's words: the two applied turns, then each slot's wanted turn and value, then a spare word.
    switch (index) {
    case 0:
    case 1:
        return player.lookValues[static_cast<size_t>(index)];
    case 2:
        return player.lookTurns[0];
    case 3:
        return player.lookRates[0];
    case 4:
        return player.lookTurns[1];
    case 5:
        return player.lookRates[1];
    default:
        return 0;
    }
}

}  // namespace match
