/*
 * Holds one play record for each side and index, hands it out by reference through PlayStateOf,
 * and puts them all to rest at registration and on ResetPlayerPlayStates. The block's checksum is
 * summed from the fields, so two blocks with equal values agree whatever their padding holds.
 */
#include "match/engine/players/player_play_state.h"

#include "core/state/state_blocks.h"
#include "match/flow/state/match_state.h"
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
    // Zero would be a legal timer and a legal heading, so these two need their own off value of
    // -1.
    rest.actionTimer = kActionTimerOff;
    rest.reactionHeading = -1;
    return rest;
}

void Fill(PlayerPlayStates& block)
{
    for (auto& side : block.sides)
        side.fill(RestState());
}

/// The block's checksum field by field: a state copied from a temporary may carry any byte in the padding after
/// its first bytes.
uint32_t PlayStatesSum(const PlayerPlayStates& block)
{
    FieldChecksum c;
    for (const auto& side : block.sides) {
        for (const PlayerPlayState& s : side) {
            c.Add(s.pendingAction).Add(s.actionInEffect).Add(s.actionTimer).Add(s.role).Add(s.reactionAnimation);
            c.Add(s.catchStarted).Add(s.reactionSource).Add(s.reactionHeading).Add(s.reactionTurnSpeed);
            c.Add(s.reactionTimer).Add(s.reactionKind).Add(s.reactionDuration).Add(s.closingTurnStarted);
            c.Add(s.turnMode).Add(s.turnTargets).Add(s.turnSpeed);
        }
    }
    return c.Value();
}

}  // namespace

void RegisterPlayerPlayStates()
{
    core::StateBlock* block = core::RegisterStateBlock(core::kMatchGroup, states, kPlayStateTag);
    if (block == nullptr)
        return;
    // The records are put to rest before the commit.
    Fill(*static_cast<PlayerPlayStates*>(core::StateBlockData(*block)));
    core::StateBlockSetCallbacks(*block, {.compareOrChecksum = ChecksumCallback<PlayerPlayStates, PlayStatesSum>});
    core::CommitStateBlock(*block);
}

void ResetPlayerPlayStates()
{
    if (states != nullptr)
        Fill(*states);
}

PlayerPlayState& PlayStateOf(const FieldPlayer& player)
{
    // A side above 1 or an index of 11 and more also gets the spare. It is reset on each such
    // call, so what a caller writes there is lost at the next one.
    if (states == nullptr || player.team > 1 || player.index >= kPlayersPerSide) {
        spare = RestState();
        return spare;
    }
    return states->sides[player.team][player.index];
}

}  // namespace match
