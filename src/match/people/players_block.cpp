#include "match/people/players_block.h"

namespace match {

void PlayerAnimSetup(pending::MatchPlayerRecord& player)
{
    pending::BlendStateSetup(player.entity, 0, {0, 1, 10});
    pending::BlendStateSetup(player.entity, 1, {2, 3, 4});
    pending::BlendStateSetup(player.entity, 2, {0, 4, 2});
    pending::BlendStateSetup(player.entity, 3, {0, 4, 2});
}

void PlayersRefreshFigures()
{
    constexpr uint16_t kPlaced = 0x01;
    for (pending::MatchPlayerRecord& player : pending::MatchPlayers()) {
        pending::EntityPushToFigure(player.entity);
        pending::FigureSetPlacement(player.entity);
        player.entity.figureFlags |= kPlaced;
    }
}

void PlayersSetFigureFlag(uint32_t bit, bool on)
{
    if (bit >= 16)
        return;  // the flag word has 16 bits
    const auto mask = static_cast<uint16_t>(1u << bit);
    for (pending::MatchPlayerRecord& player : pending::MatchPlayers()) {
        if (on)
            player.entity.figureFlags |= mask;
        else
            player.entity.figureFlags &= static_cast<uint16_t>(~mask);
    }
}

pending::MatchPlayerRecord* PlayerByDbId(int32_t playerId)
{
    for (pending::MatchPlayerRecord& player : pending::MatchPlayers()) {
        if (player.playerId == playerId)
            return &player;
    }
    return nullptr;
}

}  // namespace match
