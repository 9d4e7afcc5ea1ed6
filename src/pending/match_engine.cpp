/*
 * Keeps one shared list: each build replaces it, and the getter reads whichever was built last.
 */
#include "pending/match_engine.h"

#include "match/people/field_player.h"

#include <array>

namespace pending {
namespace {

constexpr int32_t kOnFieldGroup = 8;

struct GroupList {
    std::array<uint16_t, match::kPlayersPerSide> ids{};
    int32_t count = 0;
};
GroupList groupList;

}  // namespace

void BuildGroupList(int32_t side, int32_t group)
{
    // Cleared before the checks, so a refused side or group leaves an empty list.
    groupList = {};
    if (group != kOnFieldGroup || side < 0 || side > 1)
        return;
    for (uint8_t index = 0; index < match::kPlayersPerSide; ++index) {
        // Skipped players leave no gap: with only index 2 empty, index 3 lands in ids[2].
        const match::FieldPlayer* player = match::PlayerRecordAt(static_cast<uint8_t>(side), index);
        if (player != nullptr && player->playerId != match::kNoPlayerId)
            groupList.ids[static_cast<size_t>(groupList.count++)] = player->playerId;
    }
}

uint16_t GroupListPlayer(int32_t n)
{
    // Unused slots hold 0, so count decides where the list ends.
    return n >= 0 && n < groupList.count ? groupList.ids[static_cast<size_t>(n)] : match::kNoPlayerId;
}

}  // namespace pending
