/*
 * Converts short hold times between ticks and a one-byte code, queues a blocker's turn in his
 * stance, and answers the interrupt and the check of a pass blocker. Both block handlers look the
 * player up from the entity and end an engagement the same way, by setting the block mode to None
 * and then releasing the contact.
 */
#include "match/steps/pass_block.h"

#include "anim/layers.h"
#include "core/math/angle.h"
#include "match/engine/block_state.h"
#include "match/engine/interaction_update.h"
#include "match/engine/player_flags.h"
#include "match/people/field_player.h"
#include "match/steps/check_handlers.h"
#include "pending/match_steps.h"

#include <algorithm>
#include <cmath>

namespace match {
namespace {

constexpr int32_t kTicksPerSecond = 60;
constexpr int32_t kThirtyFirsts = 31;
constexpr uint8_t kStanceTurnCommand = 52;
constexpr uint16_t kAnimSnapTurn = 47;
constexpr uint16_t kAnimSnap = 32;
constexpr float kStandingSpeed = 0.02601626f;
constexpr core::Angle kTurnedAway = 0x600000;  ///< 135 degrees

}  // namespace

int32_t HoldTimeTicks(uint8_t code, bool ignoreSeconds)
{
    // The top three bits hold whole seconds and the low five bits 31sts of a second: code 47 gives
    // 60 + 29 = 89 ticks, or 29 with the seconds ignored.
    const int32_t seconds = ignoreSeconds ? 0 : (code >> 5) * kTicksPerSecond;
    return seconds + static_cast<int32_t>(static_cast<float>(code & kThirtyFirsts) / 31.0f * 60.0f);
}

uint8_t HoldTimeCode(int32_t ticks)
{
    if (ticks < 1)
        return 0;
    const int32_t code = static_cast<int32_t>(static_cast<float>(ticks) / 60.0f * 32.0f);
    // The lower clamp keeps a hold of one tick from becoming 0, the code for no hold. 480 ticks
    // would give 256, which the upper clamp brings down to 255 so that the byte does not wrap.
    return static_cast<uint8_t>(std::clamp(code, 1, 255));
}

void QueueBlockStanceTurn(FieldPlayer& player, uint8_t variant, int32_t heading)
{
    const uint16_t current = player.CurrentAnimId();
    if (current != kAnimSnapTurn && current != kAnimSnap && player.speed >= kStandingSpeed)
        return;
    AssignEntity entity{player.script.data(), player.team, player.index};
    // Keeps the top 7 bits of a 24-bit angle: 135 degrees, 0x600000, becomes 48 of 128.
    const auto direction = static_cast<uint8_t>((heading >> 17) & 0x7F);
    AssignPush(AssignKind::Player, player.script.data(), AssignmentCommand{{kStanceTurnCommand, variant, direction, 0}},
               entity);
}

uint8_t PassBlockInterrupt(AssignEntity& entity)
{
    if (FieldPlayer* player = PlayerRecordAt(entity.side, entity.index)) {
        SetPlayerBlockMode(*player, BlockMode::None);
        ReleaseContact(*player);
    }
    return 1;
}

uint8_t PassBlockCheck(AssignEntity& entity)
{
    FieldPlayer* player = PlayerRecordAt(entity.side, entity.index);
    if (player == nullptr)
        return 0;
    if (!IsPlayerEngaged(player))
        return CheckPlayerInput(entity);
    if (PlayerEngagementState(*player) == EngagementState::Engaged) {
        UserControlInput input{};
        ReadUserControlInput(*player, input);
        UserSteering(*player, input);
        const FieldPlayer* partner = EngagementPartner(*player);
        // Steering more than 135 degrees away from the partner breaks the block.
        if (partner != nullptr &&
            core::AngleDistance(player->request.direction, EntityAngleTo(*player, *partner)) > kTurnedAway) {
            SetPlayerBlockMode(*player, BlockMode::None);
            ReleaseContact(*player);
            return 0;
        }
        if (input.Bit(96, 0))
            EngagementOf(*player).blockFlags |= kPassBlockEarlyShed;
    }
    return PollUserControl(entity);
}

}  // namespace match
