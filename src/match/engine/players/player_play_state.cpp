#include "match/engine/players/player_play_state.h"

#include "core/state/state_blocks.h"
#include "match/people/field_player.h"

namespace match {
namespace {

using namespace core::literals;
constexpr core::FourCc kPlayStateTag = "pply"_cc;

PlayerPlayStates* states = nullptr;
PlayerPlayState spare{};

PlayerPlayState RestState()
{
    PlayerPlayState rest{};
    rest.actionTimer = kActionTimerOff;
    rest.reactionHeading = -1;
    return rest;
}

void Fill(PlayerPlayStates& block)
{
    for (auto& side : block.sides)
        side.fill(RestState());
}

}  // namespace

void RegisterPlayerPlayStates()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, states, kPlayStateTag);
    if (block == nullptr)
        return;
    Fill(*static_cast<PlayerPlayStates*>(core::StateBlockData(*block)));
    core::CommitStateBlock(*block);
}

void ResetPlayerPlayStates()
{
    if (states != nullptr)
        Fill(*states);
}

PlayerPlayState& PlayStateOf(const FieldPlayer& player)
{
    if (states == nullptr || player.team > 1 || player.index >= kPlayersPerSide) {
        spare = RestState();
        return spare;
    }
    return states->sides[player.team][player.index];
}

}  // namespace match
